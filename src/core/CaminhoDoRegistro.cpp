#include "core/CaminhoDoRegistro.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "core/CaminhoDeVolta.h"
#include "core/DiarioApuracoes.h"
#include "core/RegistroCaminhos.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/Empresa.h"
#include "data/RelatorioErros.h"
#include "platform/Sessao.h"

namespace ledra {

std::string DescreveRestoRegistro(const RestoRegistro& resto, int ano) {
    std::vector<std::string> partes;
    // Each entry by its number, day and amount, as the list's lines name it: the blocks that
    // listed it may list others of its month typed again already.
    if (!resto.ADigitar.empty()) {
        const bool um = resto.ADigitar.size() == 1;
        partes.push_back(NomeiaLancamentos(resto.ADigitar, ano) + ", do lote 995 (após apuração), " +
                         (um ? "tirado e ainda não digitado de novo" : "tirados e ainda não digitados de novo"));
    }
    if (!resto.SemContabilizar.empty()) {
        std::vector<LancamentoAposApuracao> copias;
        for (const CopiaSemContabilizar& k : resto.SemContabilizar) copias.push_back(k.Copia);
        partes.push_back(NomeiaLancamentos(copias, ano) +
                         (copias.size() == 1 ? " digitado de novo sem contabilizar" : " digitados de novo sem contabilizar"));
    }
    if (!resto.ARefazer.empty()) {
        const std::vector<ApuracaoLote992> invertidas(resto.ARefazer.rbegin(), resto.ARefazer.rend());
        const std::string datas = DatasApuracoesADesfazer(invertidas, ano);
        partes.push_back(resto.ARefazer.size() == 1
                             ? "a apuração de " + datas + " desfeita e ainda não feita de novo"
                             : "as apurações de " + datas + " desfeitas e ainda não feitas de novo");
    }
    return ListaComE(partes);
}

CaminhoDeVolta CaminhoDoRegistro(Sessao& s, int mensagem, const RestoRegistro& resto) {
    return CaminhoDoRegistro(s, mensagem, s.FonteAtual, s.AnoAtual, s.MoedaAtual, resto);
}

CaminhoDeVolta CaminhoDoRegistro(Sessao& s, int mensagem, int empresa, int ano, int moeda, const RestoRegistro& resto) {
    const bool daSessao = empresa == s.FonteAtual && ano == s.AnoAtual && moeda == s.MoedaAtual;
    std::array<bool, 13> fechados = s.MesesFechados;
    if (!daSessao) {
        fechados.fill(false);
        for (int m : MesesFechadosAno(s, empresa, ano, moeda))
            if (m >= 1 && m <= 12) fechados[static_cast<size_t>(m)] = true;
    }
    std::vector<int> meses;
    for (const LancamentoAposApuracao& l : resto.ADigitar) meses.push_back(l.Mes);
    for (const ApuracaoLote992& a : resto.ARefazer) meses.push_back(a.Mes);
    std::vector<int> abrir;
    if (!meses.empty())
        for (int m = std::max(*std::min_element(meses.begin(), meses.end()), 1); m <= 12; ++m)
            if (fechados[static_cast<size_t>(m)]) abrir.push_back(m);
    if (!abrir.empty()) {
        // The closed months keep their entries and closings behind the padlock: the way in is the
        // one every refusal of a closed month gives, which lists those entries again to type.
        const std::string quais = abrir.size() == 1 ? "o mês " + ListaMesesAno(abrir, ano)
                                                    : "os meses " + ListaMesesAno(abrir, ano);
        if (daSessao) return CaminhoDeVoltaSessao(s, mensagem, abrir, quais, "");
        std::vector<ApuracaoLote992> apuracoes;
        try {
            apuracoes = ApuracoesLote992(s, empresa, ano, moeda);
        } catch (const std::exception&) {
            // Left out: the padlock then names them itself.
        }
        return MontaCaminhoDeVolta(s, mensagem, empresa, ano, moeda, fechados, apuracoes, abrir, quais, "");
    }
    // Nothing closed: the entries stand listed under the blocks that listed them, and the closings
    // are made again in order, each month's entries right after its closing.
    CaminhoDeVolta c;
    c.ARefazer = resto.ARefazer;
    c.SemContabilizar = resto.SemContabilizar;
    c.Nomeados = resto.ADigitar;
    std::vector<std::string> blocos;
    for (const LancamentoAposApuracao& l : resto.ADigitar) {
        if (c.ADigitar.empty() || c.ADigitar.back().first != l.Mes) {
            c.ADigitar.emplace_back(l.Mes, 1);
        } else {
            ++c.ADigitar.back().second;
        }
        // Each keeps the batch its listing gave it: an ordinary one before its month's closing.
        if (l.LoteComum) {
            if (c.AComum.empty() || c.AComum.back().first != l.Mes) c.AComum.emplace_back(l.Mes, 1);
            else ++c.AComum.back().second;
        }
        if (std::find(blocos.begin(), blocos.end(), l.ListadoSob) == blocos.end()) blocos.push_back(l.ListadoSob);
    }
    std::string onde;
    if (!resto.ADigitar.empty()) {
        c.Listados = true;
        c.Escrito = true;  // listed already, under the blocks that named them
        c.Arquivo = CaminhoListaAposApuracao(s, empresa).string();
        c.Sob = ListaComE(blocos);
        const bool um = resto.ADigitar.size() == 1;
        onde = NomeiaLancamentos(resto.ADigitar, ano) + ", do lote 995 (após apuração), " +
               (um ? "já tirado, está listado em " : "já tirados, estão listados em ") + c.Arquivo + ", sob " + c.Sob +
               ", para digitar de novo";
        // Beside a standing entry of its day and accounts with another amount: the pair.
        if (const std::string pares = TextoComOutroValor(resto.ComOutroValor, ano); !pares.empty()) onde += "; " + pares;
    }
    CaminhoDeVolta semLista = c;
    semLista.Listados = false;
    const std::string fazer = FazerDeNovo({}, ano, c);
    c.Texto = onde.empty() ? fazer : fazer.empty() ? onde : onde + "; " + fazer;
    const std::string fazerSemLista = FazerDeNovo({}, ano, semLista);
    c.TextoSemLista = fazerSemLista;
    return c;
}

void MostraCaminhoDoRegistro(Sessao& s, int numero, CaminhoDeVolta& caminho,
                             const std::function<std::array<std::string, 3>(const std::string& via)>& textos) {
    GravaListaAposApuracao(s, caminho, [&](const std::string& via) {
        const std::array<std::string, 3> t = textos(via);
        return TextoDaMensagem(s, numero, t[0], t[1], t[2]);
    });
    const std::array<std::string, 3> t = textos(caminho.Texto);
    apoio::Mostra(s, numero, t[0], t[1], t[2]);
    MostraRelatorioAposApuracao(s, caminho);
}

bool RecusaNoCaminho(Sessao& s, int numero, int empresa, int ano, int moeda, const std::string& onde) {
    const RestoRegistro resto = RestoDoRegistro(s, empresa, ano, moeda);
    if (!resto.Algum()) return false;
    CaminhoDeVolta c = CaminhoDoRegistro(s, numero, empresa, ano, moeda, resto);
    const std::string descricao = DescreveRestoRegistro(resto, ano);
    MostraCaminhoDoRegistro(s, numero, c, [&](const std::string& via) {
        return std::array<std::string, 3>{descricao, onde + via, resto.Arquivo.string()};
    });
    return true;
}

namespace {

// `final`, then paragraph `paragrafo` (what is left, the way, the record's file), as 5887.
bool MostraFimNoCaminho(Sessao& s, const std::string& final, int paragrafo) {
    const RestoRegistro resto = RestoDoRegistro(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    if (!resto.Algum()) return false;
    CaminhoDeVolta c = CaminhoDoRegistro(s, kMsgArquivoGeradoNoCaminho, resto);
    const std::string descricao = DescreveRestoRegistro(resto, s.AnoAtual);
    MostraCaminhoDoRegistro(s, kMsgArquivoGeradoNoCaminho, c, [&](const std::string& via) {
        return std::array<std::string, 3>{final, TextoDaMensagem(s, paragrafo, descricao, via, resto.Arquivo.string()),
                                          ""};
    });
    return true;
}

}  // namespace

bool MostraArquivoNoCaminho(Sessao& s, const std::string& final) {
    return MostraFimNoCaminho(s, final, kMsgArquivoNoCaminho);
}

bool MostraRecusaArquivoNoCaminho(Sessao& s, const std::string& recusa) {
    return MostraFimNoCaminho(s, recusa, kMsgRecusaArquivoNoCaminho);
}

}  // namespace ledra
