#include "data/Arquivos.h"

#include <cerrno>
#include <optional>
#include <system_error>

#include "core/Textos.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"

namespace ledra {
namespace fs = std::filesystem;

namespace {


// Position of the file name in a path: after its last "/" or "\".
size_t InicioNome(const std::string& caminho) {
    size_t p = caminho.find_last_of("/\\");
    return p == std::string::npos ? 0 : p + 1;
}

// Extension of a kind: without punctuation, at most three characters, in name case.
std::string ExtensaoDoTipo(const std::string& tipo) {
    return ConverteCaixa(texto::Esquerda(TiraPontuacao(tipo), 3), 3);
}

}  // namespace

bool ArquivoFalta(Sessao& sessao, const std::string& caminho, bool semMensagem) {
    if (caminho.empty()) return true;
    auto falta = [&] {
        if (!semMensagem && sessao.Mensagens) sessao.Mensagens->MostraMensagem(24, caminho);
        return true;
    };
    fs::path real = ResolveCaminho(caminho);
    std::error_code ec;
    fs::file_status st = fs::status(real, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return falta();
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(151);
        return true;
    }
    std::string nome = real.filename().string();
    if (!fs::is_regular_file(st) || nome.empty() || nome[0] == '.') return falta();
    return false;
}

bool EscolheConta(Sessao& sessao, bool escolhe, bool sinteticas, bool soComCentros, bool deletadas,
                  bool marcaLalur, bool comCentros) {
    std::string opcoes;
    for (bool b : {escolhe, sinteticas, soComCentros, deletadas, marcaLalur, comCentros}) opcoes += b ? 'S' : 'N';
    sessao.RetornoSelecao = opcoes;
    if (sessao.Seletor)
        sessao.Seletor->MostraSelectConta(sessao);
    else
        sessao.RetornoSelecao.clear();
    return !sessao.RetornoSelecao.empty();
}

std::optional<NomeArquivoRecusado> NomeArquivoInvalido(const std::string& caminho) {
    // the deepest folder of the path that exists: the dialog shows folders that exist, so what
    // lies below it is the name the person typed
    fs::path pasta = fs::path(caminho).parent_path();
    std::error_code ec;
    while (!pasta.empty() && !fs::is_directory(pasta, ec)) {
        const fs::path acima = pasta.parent_path();
        if (acima == pasta) break;
        pasta = acima;
    }
    std::string nome = caminho;
    const std::string& prefixo = pasta.native();
    if (!prefixo.empty() && caminho.compare(0, prefixo.size(), prefixo) == 0) nome = caminho.substr(prefixo.size());
    while (!nome.empty() && nome.front() == '/') nome.erase(0, 1);
    for (const char c : nome)
        if (c == '/' || c == '\0') return NomeArquivoRecusado{nome, c};
    return std::nullopt;
}

bool RecusaNomeArquivo(Sessao& sessao, const std::string& caminho) {
    const std::optional<NomeArquivoRecusado> r = NomeArquivoInvalido(caminho);
    if (!r) return false;
    if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(5925, r->nome, std::string(1, r->caractere));
    return true;
}

std::string EscolheArquivoModelo(Sessao& sessao, bool abrir, const std::string& caminhoAtual,
                                 const std::string& tipo) {
    try {
        const std::string nomeAtual = caminhoAtual.substr(InicioNome(caminhoAtual));

        // 1. The extension: from the kind, or else from the current file name's own extension.
        std::string extensao;
        if (!tipo.empty()) {
            extensao = ExtensaoDoTipo(tipo);
        } else {
            size_t ponto = nomeAtual.rfind('.');
            if (ponto != std::string::npos) extensao = ExtensaoDoTipo(nomeAtual.substr(ponto + 1));
        }

        // 3. Description and starting folder by the kind of file.
        std::string descricao, pasta;
        const std::string chave = texto::Maiusculas(extensao);
        auto pastaModelos = [&] { return (ResolveCaminho(sessao.PastaPrograma, "Modelos") / "").string(); };
        if (chave == "EXP") {
            descricao = "Exportação";
            pasta = pastaModelos();
        } else if (chave == "LST") {
            descricao = "Lista de Impressão";
            pasta = pastaModelos();
        } else if (chave == "TXT") {
            descricao = "Arquivo Texto";
            pasta = sessao.PreferenciasUsuario[2];
        } else if (chave == "PRV") {
            descricao = "Provisão de Impostos";
            pasta = pastaModelos();
        } else if (chave == "FOL") {
            descricao = "Arquivo MANAD (FOLHA)";
            pasta = ResolveCaminho(sessao.PastaRaiz, "FOLHA\\TEXTOS").string();
            extensao = "TXT";
        }

        // 4. The dialog.
        PedidoArquivo pedido;
        pedido.abrir = abrir;
        if (!abrir && !(nomeAtual.size() > 0 && nomeAtual[0] == '.')) pedido.nomeArquivo = nomeAtual;
        pedido.extensaoPadrao = extensao;
        pedido.filtro = descricao + "|*." + extensao;
        pedido.pastaInicial = pasta;
        pedido.titulo = descricao + " do Usuário";
        pedido.arquivoDeveExistir = abrir;
        if (!sessao.Dialogo) return {};
        std::string escolhido = sessao.Dialogo->Mostra(pedido);

        // 5. Nothing new chosen counts as cancelled.
        if (escolhido.empty() || MesmoNomeArquivo(escolhido, nomeAtual)) return {};

        // 6. The extension of the file name (never a "." in a folder name).
        const size_t inicio = InicioNome(escolhido);
        std::string pastaEscolhida = escolhido.substr(0, inicio);
        std::string nome = escolhido.substr(inicio);
        size_t ponto = nome.find('.');
        if (ponto == std::string::npos) {
            nome += "." + extensao;
        } else {
            std::string depois = nome.substr(ponto + 1);
            nome = nome.substr(0, ponto + 1) + texto::Maiusculas(texto::Esquerda(depois, 3)) + texto::Meio(depois, 4);
            // The last three characters of the name, in capitals, must occur in the extension.
            if (texto::Maiusculas(extensao).find(texto::Maiusculas(texto::Direita(nome, 3))) == std::string::npos)
                nome = nome.substr(0, ponto + 1) + extensao;
        }

        // 7. Only the first of several names; no final ".".
        size_t pv = nome.find(';');
        if (pv != std::string::npos) nome.erase(pv);
        if (!nome.empty() && nome.back() == '.') nome.pop_back();
        return pastaEscolhida + nome;
    } catch (...) {
        return {};
    }
}

}  // namespace ledra
