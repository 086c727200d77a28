#include "taxfiles/AgrupaSped.h"

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <map>

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "taxfiles/Sped.h"

namespace ledra {

using sped::CampoSped;
using sped::TipoLinhaSped;

namespace {

bool LeLinha(std::istream& in, std::string& linha) {
    if (!std::getline(in, linha)) return false;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    return true;
}

std::string Digitos(std::string_view t) {
    std::string r;
    for (char c : t)
        if (c >= '0' && c <= '9') r.push_back(c);
    return r;
}

// The CNPJ of a file's first 0000 line ("" when it has none).
std::string CnpjArquivo(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string linha;
    while (LeLinha(in, linha))
        if (TipoLinhaSped(linha) == "0000") return Digitos(CampoSped(linha, 6));
    return {};
}

std::string Vinte(std::string_view codigo) {
    std::string r(codigo.substr(0, 20));
    r.resize(20, ' ');
    return r;
}

// The 8 characters after the last bar before the line's final character (J900's end date).
std::size_t InicioDataFinal(const std::string& l) {
    if (l.size() < 2) return std::string::npos;
    const std::size_t u = l.rfind('|', l.size() - 2);
    return u == std::string::npos ? u : u + 1;
}

struct Grupo {
    std::string grupo, subchave;
    bool sempre = false;
    bool descarta = false;
};

Grupo Classifica(const std::string& tipo, const std::string& linha, std::string& emVigor, std::string& ultimaConta) {
    Grupo g;
    auto uma = [&](const char* grupo, std::string sub) {
        g.grupo = grupo;
        g.subchave = std::move(sub);
    };
    auto sempre = [&](const char* grupo) {
        g.grupo = grupo;
        g.sempre = true;
    };
    if (tipo == "0000") uma("A", "0000");
    else if (tipo == "0001" || tipo == "0150" || tipo == "0180" || tipo == "0990") uma("B", tipo);
    else if (tipo == "0007") uma("B", "0007" + (linha.size() > 6 ? linha.substr(6, 30) : std::string()));
    else if (tipo == "I001" || tipo == "I010" || tipo == "I012" || tipo == "I015" || tipo == "I030") uma("C", tipo);
    else if (tipo == "I050") {
        ultimaConta = Vinte(CampoSped(linha, 6));
        uma("D", "I050" + ultimaConta + "A");
    } else if (tipo == "I051") uma("D", "I050" + ultimaConta + "B");
    else if (tipo == "I052") uma("D", "I050" + ultimaConta + "C");
    else if (tipo == "I100") uma("E", "I100" + std::string(CampoSped(linha, 3)));
    else if (tipo == "I150" || tipo == "I155") sempre("E");
    else if (tipo == "I200" || tipo == "I250") sempre("F");
    else if (tipo == "I300") uma("G", "I300");
    else if (tipo == "I350" || tipo == "I355") sempre("G");
    else if (tipo == "I990") uma("H", "I990");
    else if (tipo == "J001") uma("P", "J001");
    else if (tipo == "J005" || tipo == "J100" || tipo == "J150") sempre("Q");
    else if (tipo == "J900") uma("S", "J900");
    else if (tipo == "J930") {
        const std::size_t q = sped::BarraSped(linha, 4);
        uma("S", "J930" + (q == std::string::npos ? std::string() : linha.substr(q + 1, 30)));
    } else if (tipo == "J990") uma("U", "J990");
    else if (!tipo.empty() && tipo[0] == '9' && (tipo == "9001" || tipo == "9900" || tipo == "9990" || tipo == "9999")) {
        // block 9 is rebuilt from the lines written
        g.grupo = "W";
        g.descarta = true;
    } else {
        g.grupo = emVigor;
        g.subchave = tipo;
        return g;
    }
    emVigor = g.grupo;
    return g;
}

}  // namespace

ResultadoSped AgrupaSped(Sessao& s, const std::array<std::filesystem::path, 5>& origens,
                         const std::filesystem::path& destino, const sped::AcompanhamentoSped& a) {
    ResultadoSped r;
    auto conta = [&](int contador, long long valor) {
        if (a.Contador) a.Contador(contador, valor);
    };
    // One company: the files' CNPJ must agree (a file without a 0000 line says nothing).
    std::string cnpj;
    int primeira = 0;
    for (int i = 1; i <= 4; ++i) {
        if (origens[static_cast<size_t>(i)].empty()) continue;
        const std::string c = CnpjArquivo(origens[static_cast<size_t>(i)]);
        if (c.empty()) continue;
        if (cnpj.empty()) {
            cnpj = c;
            primeira = i;
        } else if (c != cnpj) {
            r.Mensagem = 5213;
            if (s.Mensagens)
                s.Mensagens->MostraMensagem(5213, std::to_string(primeira), std::to_string(i));
            return r;
        }
    }

    sped::TabelaSped tabela;
    std::string emVigor, ultimaConta(20, ' ');
    char letra = 'A';
    for (int i = 1; i <= 4; ++i) {
        const std::filesystem::path& origem = origens[static_cast<size_t>(i)];
        if (origem.empty()) continue;
        std::ifstream in(origem, std::ios::binary);
        if (!in) {
            sped::MostraErroProcessoSped(s, 53, "Arquivo não encontrado: " + origem.string());
            return r;
        }
        long long sequencia = 0, lidas = 0;
        std::string linha;
        while (LeLinha(in, linha)) {
            conta(i, ++lidas);
            const std::string tipo = TipoLinhaSped(linha);
            const Grupo g = Classifica(tipo, linha, emVigor, ultimaConta);
            if (g.descarta) continue;
            if (g.sempre) {
                char seq[16];
                std::snprintf(seq, sizeof seq, "%07lld", ++sequencia);
                tabela.Acrescenta(g.grupo + letra + seq, linha);
                continue;
            }
            const std::string chave = g.grupo + "A0000000" + g.subchave;
            std::string* guardada = tabela.Procura(chave);
            if (!guardada) {
                tabela.Acrescenta(chave, linha);
            } else if (tipo == "0000") {
                *guardada = sped::TrocaCampoSped(*guardada, 4, CampoSped(linha, 4));
            } else if (tipo == "J900") {
                const std::size_t de = InicioDataFinal(linha), para = InicioDataFinal(*guardada);
                if (de != std::string::npos && para != std::string::npos)
                    guardada->replace(para, std::min<std::size_t>(8, guardada->size() - para), linha.substr(de, 8));
            }
        }
        ++letra;
    }

    sped::EscritorSped e(sped::FormaLinha::Delimitada, sped::Forma9900::TresCampos);
    if (!e.Abre(destino)) {
        sped::MostraErroProcessoSped(s, 75, e.Erro().message() + ": " + destino.string());
        return r;
    }
    long long escritas = 0;
    for (const auto& [chave, linha] : tabela) {
        const std::string tipo = TipoLinhaSped(linha);
        if (tipo == "0990" || tipo == "I990" || tipo == "J990") e.FechaBloco(tipo[0]);
        else if (tipo == "I030") e.LinhaCopiada(tipo, linha, 5);
        else if (tipo == "J900") e.LinhaCopiada(tipo, linha, 6);
        else if (!tipo.empty() && std::string_view("0IJ9M").find(tipo[0]) != std::string_view::npos && !linha.empty() &&
                 linha[0] == '|')
            e.LinhaCopiada(tipo, linha);
        else
            continue;
        conta(5, ++escritas);
    }
    e.GravaBloco9();
    r.Linhas = e.TotalLinhas();
    if (e.Falhou() || !e.Conclui()) {
        sped::MostraErroProcessoSped(s, 61, e.Erro().message() + ": " + destino.string());
        e.Descarta();
        return r;
    }
    conta(5, r.Linhas);
    r.Gerado = true;
    return r;
}

}  // namespace ledra
