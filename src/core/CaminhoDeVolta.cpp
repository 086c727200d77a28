#include "core/CaminhoDeVolta.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "core/DiarioApuracoes.h"
#include "core/GrupoApuracao.h"
#include "core/RegistroCaminhos.h"
#include "core/Retencao.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/RelatorioErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

std::string MesAno(int mes, int ano) { return Format(mes, "00") + "/" + std::to_string(ano); }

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

std::string TextoTirarAposApuracao(long quantidade, const std::vector<int>& meses, int ano, const std::string& arquivo,
                                   const std::string& sob) {
    const bool um = quantidade == 1;
    const std::string o = um ? "o" : "os";
    const std::string lista = ListaMesesAno(meses, ano);
    const std::string quais = um ? "o lançamento" : "os " + std::to_string(quantidade) + " lançamentos";
    const std::string mes = meses.size() == 1 ? "escolha " + lista + " em Seleção > Período de lançamento, "
                                              : "para cada um desses meses, escolha-o em Seleção > Período de "
                                                "lançamento, ";
    const std::string onde = sob.empty() ? std::string()
                                         : std::string(um ? ", listado" : ", listados") + " em " + arquivo +
                                               ", sob " + sob;
    // The batch window opens read-only: its tools are grey until "Editar" is pressed.
    return "tire antes " + quais + " do lote 995 (após apuração) de " + lista + onde + ": " + mes +
           "abra o lote 995 (Processo > Lançamentos após apuração, linha do lote 995, Abrir lote), pressione Editar, "
           "descontabilize-" + o + " e marque-" + o + " para exclusão (ferramentas Contabilizar e Deleção) e elimine-" +
           o + " em Ferramentas > Manutenção de arquivos > Eliminar registros (aba Lançamentos, Mês ativo)";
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

// "o lançamento listado", "os 2 lançamentos tirados".
std::string QuaisLancamentos(long n, bool listados) {
    if (n == 1) return listados ? "o lançamento listado" : "o lançamento tirado";
    return "os " + std::to_string(n) + (listados ? " lançamentos listados" : " lançamentos tirados");
}

std::string DataApuracao(const ApuracaoLote992& a, int ano) { return DatasApuracoesADesfazer({a}, ano); }

// How many of `porMes` are of month `mes`.
long Quantos(const std::vector<std::pair<int, long>>& porMes, int mes) {
    for (const auto& [m, n] : porMes)
        if (m == mes) return n;
    return 0;
}

// "digite de novo num lote comum de 12/2026 o lançamento listado, com a data listada".
std::string NumLoteComum(long n, bool listados, int mes, int ano) {
    return "digite de novo num lote comum de " + MesAno(mes, ano) + " " + QuaisLancamentos(n, listados) +
           (n == 1 ? ", com a data listada" : ", com as datas listadas");
}

// The entries of month `mes` that `c` names one by one (CaminhoDeVolta::Nomeados), those to go into
// an ordinary batch (`comum`) or into batch 995.
std::vector<LancamentoAposApuracao> NomeadosDoMes(const CaminhoDeVolta& c, int mes, bool comum) {
    std::vector<LancamentoAposApuracao> r;
    for (const LancamentoAposApuracao& l : c.Nomeados)
        if (l.Mes == mes && l.LoteComum == comum) r.push_back(l);
    return r;
}
// "o lançamento listado de 12/2026", or for a way that names them one by one "o lançamento 000123
// de 31/12/2026 no valor de 1.000,00".
std::string QuaisDoMes(const CaminhoDeVolta& c, long n, int mes, int ano) {
    const std::vector<LancamentoAposApuracao> nomeados = NomeadosDoMes(c, mes, false);
    if (!nomeados.empty()) return NomeiaLancamentos(nomeados, ano);
    return QuaisLancamentos(n, c.Listados) + " de " + MesAno(mes, ano);
}
std::string NumLoteComumDoMes(const CaminhoDeVolta& c, long n, int mes, int ano) {
    const std::vector<LancamentoAposApuracao> nomeados = NomeadosDoMes(c, mes, true);
    if (nomeados.empty()) return NumLoteComum(n, c.Listados, mes, ano);
    return "digite de novo num lote comum de " + MesAno(mes, ano) + " " + NomeiaLancamentos(nomeados, ano) +
           (nomeados.size() == 1 ? ", com a data listada" : ", com as datas listadas");
}

// The copies of `c` typed again unposted that closing `a` would leave out, to post before it.
std::string PostarAntes(const CaminhoDeVolta& c, const ApuracaoLote992& a, int ano) {
    std::vector<LancamentoAposApuracao> copias;
    for (const CopiaSemContabilizar& k : c.SemContabilizar)
        if (k.Antes.Mes == a.Mes) copias.push_back(k.Copia);
    return TextoSemContabilizar(copias, a, ano);
}

// The closings of the journal of `empresa`, `ano`, `moeda` a way back undid and that are not made
// again (the hold, core/Retencao.h): named to make again in their place (`r.ARefazer`). The
// entries of batch 995 of the closings to undo are not taken out by the person: the way's run
// holds them where they stand and each closing made again brings its month's back
// (periodic/CaminhoRetido.h), so no way lists any. A hold that cannot be read names nothing.
void AposApuracaoDosMeses(Sessao& s, int /*mensagem*/, int empresa, int ano, int moeda,
                          const std::vector<ApuracaoLote992>& /*apuracoes*/, CaminhoDeVolta& r) {
    r.Listados = false;
    try {
        for (const ApuracaoRetida& a : LeRetencao(s, empresa, ano, moeda).Apuracoes) r.ARefazer.push_back({a.Mes, a.Dia});
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
}

// The way's text `texto` after the record's warning, when the record could not be read.
std::string ComAviso(const CaminhoDeVolta& c, const std::string& texto) {
    if (c.Aviso.empty()) return texto;
    return texto.empty() ? c.Aviso : c.Aviso + "; " + texto;
}

}  // namespace

// For a way whose entries were all taken out already: where they are listed, to type again.
std::string TextoJaTirados(long quantidade, const std::vector<int>& meses, int ano, const std::string& arquivo,
                           const std::string& sob) {
    const std::string lista = ListaMesesAno(meses, ano);
    if (quantidade == 1)
        return "o lançamento do lote 995 (após apuração) de " + lista + " já tirado está listado em " + arquivo +
               ", sob " + sob + ", para digitar de novo";
    return "os " + std::to_string(quantidade) + " lançamentos do lote 995 (após apuração) de " + lista +
           " já tirados estão listados em " + arquivo + ", sob " + sob + ", para digitar de novo";
}

CaminhoDeVolta TirarAposApuracao(Sessao& s, int mensagem, int ano, const std::vector<ApuracaoLote992>& apuracoes) {
    return TirarAposApuracao(s, mensagem, s.FonteAtual, ano, s.MoedaAtual, apuracoes);
}

CaminhoDeVolta TirarAposApuracao(Sessao& s, int mensagem, int empresa, int ano, int moeda,
                                 const std::vector<ApuracaoLote992>& apuracoes) {
    CaminhoDeVolta r;
    AposApuracaoDosMeses(s, mensagem, empresa, ano, moeda, apuracoes, r);
    if (!NomeiaAposApuracao(r)) {
        r.Texto = r.TextoSemLista = r.Aviso;
        return r;
    }
    // An entry to type again beside a standing one of its day and accounts with another amount:
    // the pair, named after where they are.
    const std::string pares = TextoComOutroValor(r.ComOutroValor, ano);
    auto comPares = [&](const std::string& t) { return pares.empty() ? t : t.empty() ? pares : t + "; " + pares; };
    if (r.AposApuracao > 0) {
        std::vector<int> meses;
        for (const auto& [mes, n] : r.PorMes) meses.push_back(mes);
        r.TextoSemLista = comPares(ComAviso(r, TextoTirarAposApuracao(r.AposApuracao, meses, ano, "", "")));
        r.Texto = r.Listados ? comPares(ComAviso(r, TextoTirarAposApuracao(r.AposApuracao, meses, ano, r.Arquivo, r.Sob)))
                             : r.TextoSemLista;
        return r;
    }
    // Nothing left to take out: the text names where those to type again are listed.
    std::vector<int> meses;
    for (const auto& [mes, n] : r.ADigitar) meses.push_back(mes);
    r.TextoSemLista = comPares(r.Aviso);
    r.Texto = comPares(
        ComAviso(r, r.Listados ? TextoJaTirados(LancamentosADigitar(r), meses, ano, r.Arquivo, r.Sob) : std::string()));
    return r;
}

CaminhoDeVolta DesfazerApuracoes(Sessao& s, int mensagem, int ano, const std::vector<ApuracaoLote992>& desfazer,
                                 const std::string& menu) {
    return DesfazerApuracoes(s, mensagem, s.FonteAtual, ano, s.MoedaAtual, desfazer, menu);
}

CaminhoDeVolta DesfazerApuracoes(Sessao& s, int mensagem, int empresa, int ano, int moeda,
                                 const std::vector<ApuracaoLote992>& desfazer, const std::string& menu) {
    if (desfazer.empty()) return {};
    CaminhoDeVolta r = TirarAposApuracao(s, mensagem, empresa, ano, moeda, desfazer);
    const std::string datas = DatasApuracoesADesfazer(desfazer, ano);
    const std::string lista = desfazer.size() == 1 ? " a apuração de " + datas : ", nesta ordem, as apurações de " + datas;
    auto junta = [&](const std::string& antes) {
        if (r.AposApuracao > 0) return antes + "; depois desfaça" + lista + " (" + menu + ")";
        return (antes.empty() ? std::string() : antes + "; ") + "desfaça antes" + lista + " (" + menu + ")";
    };
    r.Texto = junta(r.Texto);
    r.TextoSemLista = junta(r.TextoSemLista);
    return r;
}

std::string FazerDeNovo(const std::vector<ApuracaoLote992>& pedidas, int ano, const CaminhoDeVolta& c) {
    // The closings a way given before had undone go in their place among those asked for.
    const std::vector<ApuracaoLote992> refazer = Juntas(pedidas, c.ARefazer);
    const bool nomeia = NomeiaAposApuracao(c);
    // Those to type again in batch 995 right after their closing; those the digital bookkeeping
    // condemns there go into an ordinary batch before it (comum).
    auto comum = [&](int mes) -> long { return nomeia ? Quantos(c.AComum, mes) : 0; };
    auto quantos = [&](int mes) -> long { return nomeia ? Quantos(c.ADigitar, mes) - comum(mes) : 0; };
    auto faca = [&](const std::vector<ApuracaoLote992>& grupo) {
        const std::vector<ApuracaoLote992> invertidas(grupo.rbegin(), grupo.rend());
        return (grupo.size() == 1 ? std::string("faça de novo a apuração de ")
                                  : std::string("faça de novo, nesta ordem, as apurações de ")) +
               DatasApuracoesADesfazer(invertidas, ano) + " (Processo > Apuração de resultado)";
    };
    // The closings in runs, each run ending at a closing whose month had entries of batch 995:
    // those go back before the next closing, which would otherwise leave them unclosed.
    std::string r;
    std::vector<ApuracaoLote992> grupo;
    std::vector<int> devolvidos;
    std::vector<int> comuns;
    for (size_t i = 0; i < refazer.size(); ++i) {
        // Entries typed again unposted that this closing would leave out: posted before it.
        if (const std::string postar = PostarAntes(c, refazer[i], ano); !postar.empty()) {
            if (!grupo.empty()) r += (r.empty() ? "" : "; depois ") + faca(grupo);
            grupo.clear();
            r += (r.empty() ? "" : "; ") + postar;
        }
        if (const long k = comum(refazer[i].Mes); k > 0) {
            if (!grupo.empty()) r += (r.empty() ? "" : "; depois ") + faca(grupo);
            grupo.clear();
            comuns.push_back(refazer[i].Mes);
            r += (r.empty() ? "" : "; depois ") + NumLoteComumDoMes(c, k, refazer[i].Mes, ano) +
                 ", antes de fazer de novo a apuração de " + DataApuracao(refazer[i], ano);
        }
        grupo.push_back(refazer[i]);
        const long n = quantos(refazer[i].Mes);
        const bool ultima = i + 1 == refazer.size();
        if (n == 0 && !ultima) continue;
        r += (r.empty() ? "" : "; depois ") + faca(grupo);
        grupo.clear();
        if (n == 0) continue;
        devolvidos.push_back(refazer[i].Mes);
        r += "; logo depois da apuração de " + DataApuracao(refazer[i], ano) + (ultima ? "" : " e antes da seguinte") +
             ", digite de novo no lote 995 " + QuaisDoMes(c, n, refazer[i].Mes, ano);
    }
    // Entries of a month that has no closing to make again go back once the closings are made.
    for (const auto& [mes, n] : nomeia ? c.ADigitar : std::vector<std::pair<int, long>>{}) {
        if (const long k = comum(mes); k > 0 && std::find(comuns.begin(), comuns.end(), mes) == comuns.end())
            r += std::string(r.empty() ? "" : "; depois ") + NumLoteComumDoMes(c, k, mes, ano);
        if (quantos(mes) > 0 && std::find(devolvidos.begin(), devolvidos.end(), mes) == devolvidos.end())
            r += std::string(r.empty() ? "" : "; depois ") + "digite de novo no lote 995 " +
                 QuaisDoMes(c, quantos(mes), mes, ano);
    }
    return r;
}

namespace {

// The entries of `c` to type again each right after its month's closing, made again as the
// refusal's own text asks (no date named).
std::string DigitarDepoisDaApuracao(const CaminhoDeVolta& c, int ano) {
    if (!NomeiaAposApuracao(c) || c.ADigitar.empty()) return {};
    // Those condemned in batch 995 go into an ordinary batch of their month before its closing.
    std::string antes;
    std::vector<std::pair<int, long>> lote995;
    for (const auto& [mes, n] : c.ADigitar) {
        const long k = Quantos(c.AComum, mes);
        if (k > 0)
            antes += "; " + NumLoteComum(k, c.Listados, mes, ano) + ", antes de fazer de novo a apuração desse mês";
        if (n - k > 0) lote995.emplace_back(mes, n - k);
    }
    if (lote995.empty()) return antes;
    if (!antes.empty()) {
        CaminhoDeVolta resto = c;
        resto.ADigitar = lote995;
        resto.AComum.clear();
        return antes + DigitarDepoisDaApuracao(resto, ano);
    }
    if (c.ADigitar.size() == 1) {
        const auto& [mes, n] = c.ADigitar.front();
        return "; digite de novo no lote 995 " + QuaisLancamentos(n, c.Listados) + " de " + MesAno(mes, ano) +
               " logo depois de feita de novo a apuração desse mês" + (mes < 12 ? ", antes da seguinte" : "");
    }
    return "; digite de novo no lote 995 " + std::string(c.Listados ? "os lançamentos listados" : "os lançamentos tirados") +
           " de cada mês logo depois de feita de novo a apuração desse mês, antes da seguinte";
}

}  // namespace

std::string DigitarDeNovo(const CaminhoDeVolta& c, int ano) {
    // The closings an earlier way had undone are named in their place, each with its month's
    // entries right after it, whether or not there are entries at all; the entries of the other
    // months go back after their own closing, which the refusal's text has made again.
    CaminhoDeVolta outros = c, refazer = c;
    outros.ADigitar.clear();
    refazer.ADigitar.clear();
    outros.AposApuracao = refazer.AposApuracao = 0;
    if (NomeiaAposApuracao(c))
        for (const auto& [mes, n] : c.ADigitar) (TemMes(c.ARefazer, mes) ? refazer : outros).ADigitar.emplace_back(mes, n);
    std::string r = DigitarDepoisDaApuracao(outros, ano);
    if (!c.ARefazer.empty()) r += "; " + FazerDeNovo({}, ano, refazer);
    return r;
}

std::string ComDigitarDeNovo(const std::string& via, const CaminhoDeVolta& c, int ano) {
    const std::string resto = DigitarDeNovo(c, ano);
    if (via.empty() && resto.rfind("; ", 0) == 0) return resto.substr(2);
    return via + resto;
}

std::string FeitaDeNovo(const ApuracaoLote992& essa, int ano, const CaminhoDeVolta& c) {
    // This closing's own entries right after it; the rest of the way as every text gives it.
    CaminhoDeVolta resto = c;
    long n = 0;
    resto.ADigitar.clear();
    resto.AComum.clear();
    for (const auto& [mes, quantos] : NomeiaAposApuracao(c) ? c.ADigitar : std::vector<std::pair<int, long>>{}) {
        if (mes == essa.Mes) n = quantos;
        else resto.ADigitar.emplace_back(mes, quantos);
    }
    for (const auto& [mes, quantos] : c.AComum)
        if (mes != essa.Mes) resto.AComum.emplace_back(mes, quantos);
    if (resto.ADigitar.empty()) resto.AposApuracao = 0;
    // Those the digital bookkeeping condemns in batch 995 go into an ordinary batch before it.
    const long k = NomeiaAposApuracao(c) ? Quantos(c.AComum, essa.Mes) : 0;
    n -= k;
    const std::string antes =
        k > 0 ? "; antes de fazê-la de novo, " + NumLoteComum(k, c.Listados, essa.Mes, ano) : std::string();
    std::vector<ApuracaoLote992> depois;
    for (const ApuracaoLote992& a : c.ARefazer)
        if (a.Mes != essa.Mes) depois.push_back(a);
    resto.ARefazer = depois;
    const std::string seguinte = FazerDeNovo({}, ano, resto);
    if (n == 0 && seguinte.empty()) return antes;
    std::string r = antes + "; quando a fizer de novo, ";
    if (n > 0)
        r += "digite de novo no lote 995 " + QuaisLancamentos(n, c.Listados) + " de " + MesAno(essa.Mes, ano) +
             (seguinte.empty() ? "" : "; depois ");
    return r + seguinte;
}

CaminhoDeVolta MontaCaminhoDeVolta(Sessao& s, int mensagem, int ano, const std::array<bool, 13>& fechados,
                                   const std::vector<ApuracaoLote992>& apuracoes, const std::vector<int>& abrir,
                                   const std::string& quais, const std::string& feito, const ApuracaoLote992* aFazer) {
    return MontaCaminhoDeVolta(s, mensagem, s.FonteAtual, ano, s.MoedaAtual, fechados, apuracoes, abrir, quais, feito,
                               aFazer);
}

CaminhoDeVolta MontaCaminhoDeVolta(Sessao& s, int mensagem, int empresa, int ano, int moeda,
                                   const std::array<bool, 13>& fechados, const std::vector<ApuracaoLote992>& apuracoes,
                                   const std::vector<int>& abrir, const std::string& quais, const std::string& feito,
                                   const ApuracaoLote992* aFazer) {
    CaminhoDeVolta r;
    const std::string cadeado = " pelo cadeado do período (Seleção > Período de lançamento)";
    if (abrir.empty()) {
        r.Texto = r.TextoSemLista = "abra " + quais + cadeado;
        return r;
    }
    const int ultimo = *std::max_element(abrir.begin(), abrir.end());
    const std::vector<ApuracaoLote992> prendem = ApuracoesQuePrendem(apuracoes, ultimo);
    // Without a closing to undo, the record alone may still have closings to make again and
    // entries to type again.
    r = prendem.empty() ? TirarAposApuracao(s, mensagem, empresa, ano, moeda, {})
                        : DesfazerApuracoes(s, mensagem, empresa, ano, moeda, prendem, kMenuDesapuracao);
    if (prendem.empty() && r.ARefazer.empty() && !NomeiaAposApuracao(r)) {
        r.Texto = r.TextoSemLista = ComAviso(r, "abra " + quais + cadeado);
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
    const std::string abra = "abra " + nomeados + cadeado + " e" + feito + " ";
    auto junta = [&](const std::string& antes) {
        if (antes.empty()) return abra;
        return antes + (prendem.empty() ? "; " : "; depois ") + abra;
    };
    CaminhoDeVolta semLista = r;
    semLista.Listados = false;
    r.TextoSemLista = junta(r.TextoSemLista) + FazerDeNovo(refazer, ano, semLista);
    r.Texto = junta(r.Texto) + FazerDeNovo(refazer, ano, r);
    return r;
}

CaminhoDeVolta CaminhoDeVoltaSessao(Sessao& s, int mensagem, const std::vector<int>& abrir, const std::string& quais,
                                    const std::string& feito, const ApuracaoLote992* aFazer) {
    return MontaCaminhoDeVolta(s, mensagem, s.AnoAtual, s.MesesFechados, ApuracoesDaSessao(s), abrir, quais, feito,
                               aFazer);
}

CaminhoDeVolta CaminhoDeVoltaDestino(Sessao& s, int mensagem, int empresa, int ano, int moeda,
                                     const std::vector<int>& fechados, const std::string& feito) {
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
    return MontaCaminhoDeVolta(s, mensagem, empresa, ano, moeda, padlocks, apuracoes, abrir, quais, feito);
}

std::string TextoAposApuracaoBloqueia(const std::string& onde, const CaminhoDeVolta& caminho) {
    const int numero = caminho.AposApuracao > 0       ? kMsgAposApuracaoBloqueia
                       : NomeiaAposApuracao(caminho) ? kMsgAposApuracaoADigitar
                       : !caminho.ARefazer.empty()   ? kMsgApuracoesARefazer
                                                      : kMsgCaminhoRegistroIlegivel;
    return MontaTextoMensagem(numero, onde, caminho.Texto);
}

void MostraRecusaComCaminho(Sessao& s, int numero, const std::string& t1, const std::string& t2, const std::string& t3,
                            const std::string& onde, CaminhoDeVolta caminho) {
    GravaListaAposApuracao(s, caminho, [&](const std::string& texto) {
        CaminhoDeVolta c = caminho;
        c.Texto = texto;
        return TextoDaMensagem(s, kMsgRecusaComAposApuracao, MontaTextoMensagem(numero, t1, t2, t3),
                               TextoAposApuracaoBloqueia(onde, c));
    });
    if (!CaminhoAlemDaRecusa(caminho)) {
        apoio::Mostra(s, numero, t1, t2, t3);
        return;
    }
    apoio::Mostra(s, kMsgRecusaComAposApuracao, MontaTextoMensagem(numero, t1, t2, t3),
                  TextoAposApuracaoBloqueia(onde, caminho));
    MostraRelatorioAposApuracao(s, caminho);
}

}  // namespace ledra
