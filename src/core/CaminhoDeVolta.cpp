#include "core/CaminhoDeVolta.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/DiarioApuracoes.h"
#include "core/Retencao.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

namespace {

// The closings of the session's own year, for a message: one that cannot be read leaves the
// message without them (it still names the months and the padlock; the padlock then names the
// closings itself).
std::vector<ApuracaoLote992> ApuracoesDaSessao(Sessao& s) {
    try {
        return ApuracoesLote992(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

std::vector<ApuracaoLote992> ApuracoesQuePrendem(const std::vector<ApuracaoLote992>& apuracoes, int mes) {
    if (apuracoes.empty() || apuracoes.front().Mes > mes) return {};
    return apuracoes;
}

namespace {

// `pedidas` and `mais` in month order, each month once (`pedidas`' own where both have it).
std::vector<ApuracaoLote992> Juntas(std::vector<ApuracaoLote992> pedidas, const std::vector<ApuracaoLote992>& mais) {
    for (const ApuracaoLote992& a : mais)
        if (!TemMes(pedidas, a.Mes)) pedidas.push_back(a);
    std::stable_sort(pedidas.begin(), pedidas.end(),
                     [](const ApuracaoLote992& a, const ApuracaoLote992& b) { return a.Mes < b.Mes; });
    return pedidas;
}

}  // namespace

CaminhoDeVolta ApuracoesRetidas(Sessao& s, int ano) { return ApuracoesRetidas(s, s.FonteAtual, ano, s.MoedaAtual); }

CaminhoDeVolta ApuracoesRetidas(Sessao& s, int empresa, int ano, int moeda) {
    // The entries of batch 995 of those closings are not named: the way's run holds them where
    // they stand and each closing made again brings its month's back (periodic/CaminhoRetido.h).
    CaminhoDeVolta r;
    try {
        for (const ApuracaoRetida& a : LeRetencao(s, empresa, ano, moeda).Apuracoes) r.ARefazer.push_back({a.Mes, a.Dia});
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
    return r;
}

CaminhoDeVolta DesfazerApuracoes(Sessao& s, int ano, const std::vector<ApuracaoLote992>& desfazer,
                                 const std::string& menu) {
    return DesfazerApuracoes(s, s.FonteAtual, ano, s.MoedaAtual, desfazer, menu);
}

CaminhoDeVolta DesfazerApuracoes(Sessao& s, int empresa, int ano, int moeda,
                                 const std::vector<ApuracaoLote992>& desfazer, const std::string& menu) {
    if (desfazer.empty()) return {};
    CaminhoDeVolta r = ApuracoesRetidas(s, empresa, ano, moeda);
    const std::string datas = DatasApuracoesADesfazer(desfazer, ano);
    // Undone there while batch 995 of its month holds entries, the program offers to hold them (and
    // a closing undone while a hold stands joins it): they come back with the closing made again.
    r.Texto = "desfaça antes" +
              (desfazer.size() == 1 ? " a apuração de " + datas : ", nesta ordem, as apurações de " + datas) + " (" +
              menu + ")" +
              (desfazer.size() == 1
                   ? ", retendo os lançamentos do lote 995 (após apuração) do seu mês quando o programa oferecer"
                   : ", retendo os lançamentos do lote 995 (após apuração) dos seus meses quando o programa oferecer");
    return r;
}

std::string FazerDeNovo(const std::vector<ApuracaoLote992>& pedidas, int ano, const CaminhoDeVolta& c) {
    // The closings a way given before had undone go in their place among those asked for.
    const std::vector<ApuracaoLote992> refazer = Juntas(pedidas, c.ARefazer);
    if (refazer.empty()) return {};
    const std::vector<ApuracaoLote992> invertidas(refazer.rbegin(), refazer.rend());
    return (refazer.size() == 1 ? std::string("faça de novo a apuração de ")
                                : std::string("faça de novo, nesta ordem, as apurações de ")) +
           DatasApuracoesADesfazer(invertidas, ano) + " (Processo > Apuração de resultado)";
}

std::string RefazerRetidas(const CaminhoDeVolta& c, int ano) {
    // The closings an earlier way had undone, by date and in their place: their entries come back
    // with them.
    const std::string refazer = FazerDeNovo({}, ano, c);
    return refazer.empty() ? refazer : "; " + refazer;
}

bool CaminhoSeraOferecido(const Sessao& s) {
    // Without the hook no offer follows the refusal, so its text must not promise one.
    return s.Mensagens && s.Conexao && s.Conexao->NivelTransacao() == 0 && static_cast<bool>(s.OfertaCaminho);
}

std::string DesfazerOferecido(const std::vector<ApuracaoLote992>& desfazer, int ano) {
    const std::string datas = DatasApuracoesADesfazer(desfazer, ano);
    return desfazer.size() == 1
               ? "o programa oferece a seguir desfazer a apuração de " + datas +
                     ", retendo os lançamentos do lote 995 (após apuração) do seu mês"
               : "o programa oferece a seguir desfazer, da última para a primeira, as apurações de " + datas +
                     ", retendo os lançamentos do lote 995 (após apuração) dos seus meses";
}

CaminhoDeVolta MontaCaminhoDeVolta(Sessao& s, int ano, const std::array<bool, 13>& fechados,
                                   const std::vector<ApuracaoLote992>& apuracoes, const std::vector<int>& abrir,
                                   const std::string& quais, const std::string& feito, const ApuracaoLote992* aFazer,
                                   bool oferecido) {
    return MontaCaminhoDeVolta(s, s.FonteAtual, ano, s.MoedaAtual, fechados, apuracoes, abrir, quais, feito, aFazer,
                               oferecido);
}

CaminhoDeVolta MontaCaminhoDeVolta(Sessao& s, int empresa, int ano, int moeda,
                                   const std::array<bool, 13>& fechados, const std::vector<ApuracaoLote992>& apuracoes,
                                   const std::vector<int>& abrir, const std::string& quais, const std::string& feito,
                                   const ApuracaoLote992* aFazer, bool oferecido) {
    CaminhoDeVolta r;
    const std::string cadeado = " pelo cadeado do período (Seleção > Período de lançamento)";
    if (abrir.empty()) {
        r.Texto = "abra " + quais + cadeado;
        return r;
    }
    const int ultimo = *std::max_element(abrir.begin(), abrir.end());
    const std::vector<ApuracaoLote992> prendem = ApuracoesQuePrendem(apuracoes, ultimo);
    // Without a closing to undo, the hold alone may still keep closings undone, to make again.
    r = prendem.empty() ? ApuracoesRetidas(s, empresa, ano, moeda)
                        : DesfazerApuracoes(s, empresa, ano, moeda, prendem, kMenuDesapuracao);
    if (prendem.empty() && r.ARefazer.empty()) {
        r.Texto = "abra " + quais + cadeado;
        return r;
    }
    // Made again, the earliest first: the closings undone (now, or on a way given before), and the
    // one asked for in its month.
    std::vector<ApuracaoLote992> refazer = Juntas(prendem, r.ARefazer);
    if (aFazer) {
        auto mesmo = std::find_if(refazer.begin(), refazer.end(),
                                  [&](const ApuracaoLote992& a) { return a.Mes == aFazer->Mes; });
        if (mesmo != refazer.end()) *mesmo = *aFazer;
        else refazer.push_back(*aFazer);
        std::sort(refazer.begin(), refazer.end(),
                  [](const ApuracaoLote992& a, const ApuracaoLote992& b) { return a.Mes < b.Mes; });
    }
    // A closing needs its month and every later one open.
    std::vector<int> meses = abrir;
    if (!refazer.empty())
        for (int m = std::max(refazer.front().Mes, 1); m <= 12; ++m)
            if (fechados[static_cast<size_t>(m)] && std::find(meses.begin(), meses.end(), m) == meses.end())
                meses.push_back(m);
    std::sort(meses.begin(), meses.end());
    std::vector<int> pedidos = abrir;
    std::sort(pedidos.begin(), pedidos.end());
    const std::string nomeados = meses == pedidos ? quais
                                 : meses.size() == 1 ? "o mês " + ListaMesesAno(meses, ano)
                                                     : "os meses " + ListaMesesAno(meses, ano);
    if (oferecido && !prendem.empty()) {
        // The run undoes the closings and opens the months itself: the person makes the change
        // and the closings again.
        r.Texto = DesfazerOferecido(prendem, ano) + ", e abrir " + nomeados + "; depois" + (feito.empty() ? std::string(",") : feito) + " " +
                  FazerDeNovo(refazer, ano, r) + ": cada uma traz de volta os lançamentos retidos do seu mês";
        return r;
    }
    const std::string abra = "abra " + nomeados + cadeado + " e" + feito + " ";
    r.Texto = (prendem.empty() ? abra : r.Texto + "; depois " + abra) + FazerDeNovo(refazer, ano, r);
    return r;
}

CaminhoDeVolta CaminhoDeVoltaSessao(Sessao& s, const std::vector<int>& abrir, const std::string& quais,
                                    const std::string& feito, const ApuracaoLote992* aFazer, bool oferecido) {
    return MontaCaminhoDeVolta(s, s.AnoAtual, s.MesesFechados, ApuracoesDaSessao(s), abrir, quais, feito, aFazer,
                               oferecido);
}

CaminhoDeVolta CaminhoDeVoltaDestino(Sessao& s, int empresa, int ano, int moeda, const std::vector<int>& fechados,
                                     const std::string& feito) {
    std::vector<ApuracaoLote992> apuracoes;
    try {
        apuracoes = ApuracoesLote992(s, empresa, ano, moeda);
    } catch (const std::exception&) {
        return {};
    }
    std::array<bool, 13> padlocks{};
    std::vector<int> abrir;
    for (int m : fechados)
        if (m >= 1 && m <= 12) {
            padlocks[static_cast<size_t>(m)] = true;
            abrir.push_back(m);
        }
    const std::string quais = abrir.size() == 1 ? "o mês " + ListaMesesAno(abrir, ano) : "os meses " + ListaMesesAno(abrir, ano);
    return MontaCaminhoDeVolta(s, empresa, ano, moeda, padlocks, apuracoes, abrir, quais, feito);
}

std::string TextoAposApuracaoBloqueia(const std::string& onde, const CaminhoDeVolta& caminho) {
    return MontaTextoMensagem(kMsgApuracoesARefazer, onde, caminho.Texto);
}

void MostraRecusaComCaminho(Sessao& s, int numero, const std::string& t1, const std::string& t2, const std::string& t3,
                            const std::string& onde, CaminhoDeVolta caminho) {
    if (!CaminhoAlemDaRecusa(caminho)) {
        apoio::Mostra(s, numero, t1, t2, t3);
        return;
    }
    apoio::Mostra(s, kMsgRecusaComAposApuracao, MontaTextoMensagem(numero, t1, t2, t3),
                  TextoAposApuracaoBloqueia(onde, caminho));
}

}  // namespace ledra
