#include "data/RelatorioErros.h"

#include <cerrno>
#include <system_error>

#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {
namespace fs = std::filesystem;

RelatorioErros::~RelatorioErros() { Fecha(); }

void RelatorioErros::Abre(const fs::path& caminho) {
    Fecha();
    std::FILE* f = std::fopen(caminho.c_str(), "wb");
    if (!f) throw std::system_error(errno, std::generic_category(), caminho.string());
    arquivo_ = f;
    caminho_ = caminho;
}

void RelatorioErros::GravaLinha(std::string_view texto) {
    if (!arquivo_) throw std::system_error(EBADF, std::generic_category(), "relatório de erros fechado");
    // One call, one line: a line break inside the text would split it.
    std::string linha(texto);
    for (char& c : linha)
        if (c == '\r' || c == '\n') c = ' ';
    std::string bytes = texto::ParaWindows1252(linha);
    bytes += "\r\n";
    if (std::fwrite(bytes.data(), 1, bytes.size(), arquivo_) != bytes.size() || std::fflush(arquivo_) != 0)
        throw std::system_error(errno ? errno : EIO, std::generic_category(), caminho_.string());
}

void RelatorioErros::Fecha() {
    if (arquivo_) {
        std::fclose(arquivo_);
        arquivo_ = nullptr;
    }
}

fs::path CaminhoRelatorioErros(const Sessao& sessao) {
    return ResolveCaminho(sessao.PastaDados, "Fonte" + Format(sessao.FonteAtual, "000") + "\\Relatorio de Erros.Txt");
}

void AbreRelatorioErros(Sessao& sessao, const std::string& caminho) {
    fs::path arquivo = caminho.empty() ? CaminhoRelatorioErros(sessao) : ResolveCaminho(caminho);
    if (sessao.ArquivoErros)
        sessao.ArquivoErros->Fecha();
    else
        sessao.ArquivoErros = std::make_shared<RelatorioErros>();
    sessao.ArquivoErros->Abre(arquivo);
}

void GravaLinhaErros(Sessao& sessao, std::string_view texto) {
    if (!sessao.ArquivoErros) throw std::system_error(EBADF, std::generic_category(), "relatório de erros fechado");
    sessao.ArquivoErros->GravaLinha(texto);
}

void GravaMensagemErros(Sessao& sessao, int numero, const std::string& t1, const std::string& t2,
                        const std::string& t3) {
    std::string texto = sessao.Mensagens ? sessao.Mensagens->TextoMensagem(numero, t1, t2, t3)
                                         : MontaTextoMensagem(numero, t1, t2, t3);
    GravaLinhaErros(sessao, texto);
}

void FechaRelatorioErros(Sessao& sessao) {
    if (sessao.ArquivoErros) sessao.ArquivoErros->Fecha();
}

void MostraRelatorioErros(Sessao& sessao, const std::string& caminho) {
    sessao.RetornoSelecao = caminho.empty() ? CaminhoRelatorioErros(sessao).string() : caminho;
    if (sessao.VisorErros) sessao.VisorErros->MostraVerErros(sessao);
}

}  // namespace ledra
