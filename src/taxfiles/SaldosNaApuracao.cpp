/*
 * Finds which of the given accounts still hold a balance when a closing is done, or after entries
 * of the batch kLoteAposApuracao moved them, and words the messages about them. Each search
 * returns SaldoNaApuracao records; the text functions take those records, choose a message by file
 * and position, and fill in accounts, date and amounts. The searches share the session's journal
 * and chart of accounts cursors, whose index and position they change, and take monthly balances
 * from SaldoAcumuladoMes. A caller walking either table must therefore reposition its cursor
 * afterwards.
 */
#include "taxfiles/SaldosNaApuracao.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/CaminhoDeVolta.h"
#include "core/Centavos.h"
#include "core/DiarioApuracoes.h"
#include "core/GrupoApuracao.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/ConfiguracaoProcesso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/Formato.h"
#include "taxfiles/BalancoSped.h"
#include "taxfiles/Ecd.h"

namespace ledra {

namespace {

namespace cp = db::campos;

// Null and "N" both mean unmarked; any other stored text counts as a mark.
bool Marca(const db::Valor& v) { return !v.Nulo() && v.ComoTexto() != "N"; }

struct Conta {
    long codigo = 0;
    std::string conta, natureza;
    std::array<double, 13> acum{};  // the balance at each month's end, [0] the opening
};

// The accounts above the destination `conta` that hold no account the day's closing closed.
std::vector<SuperiorDoDestino> SuperioresLivres(Sessao& s, const std::string& conta, const GrupoDaApuracao& a) {
    std::vector<SuperiorDoDestino> r;
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("Conta");
    for (std::string pai = conta; pai.find('.') != std::string::npos;) {
        pai.erase(pai.rfind('.'));
        const std::string prefixo = pai + ".";
        const auto c = a.Fechadas.lower_bound(pai);
        if (c != a.Fechadas.end() && (*c == pai || c->compare(0, prefixo.size(), prefixo) == 0)) break;
        p.Seek("=", {db::Valor(pai)});
        // A level missing from the chart is left out, but the levels above it are still tried.
        if (p.NoMatch()) continue;
        const db::Valor n = p.Campo(cp::Plano::NaturezaSped);
        // The null test is kept beside the number so that a superior with no declared nature is
        // not confused with one whose nature is zero.
        r.push_back({pai, !n.Nulo(), n.ComoDouble()});
    }
    return r;
}

std::string Data(int dia, int mes, int ano) { return Format(dia, "00") + "/" + Format(mes, "00") + "/" + Format(ano, "0000"); }

std::string Texto(Sessao& s, int numero, const std::string& t1, const std::string& t2, const std::string& t3 = "") {
    // A session without a message service still gets the wording, so the text functions do not
    // depend on a window.
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, t3) : MontaTextoMensagem(numero, t1, t2, t3);
}

}  // namespace

// Takes the closings in the order listed and reports an account once, at the first one where its
// balance is not zero. That balance is the previous month's end plus the month's posted movement
// up to the closing day.
std::vector<SaldoNaApuracao> SaldosNoDiaDaApuracao(Sessao& s, int mesInicial, int mesFinal, const std::vector<long>& codigos,
                                                   const std::function<void()>& pulso) {
    std::vector<SaldoNaApuracao> r;
    if (codigos.empty()) return r;
    const std::vector<std::pair<int, int>> apuracoes = ApuracoesDoPeriodoEcd(s, mesInicial, mesFinal);
    if (apuracoes.empty()) return r;
    std::vector<Conta> contas;
    std::unordered_map<long, std::size_t> indice;
    {
        db::Tabela& p = *s.Fonte.TabPlano;
        p.Index("PrimaryKey");
        for (long codigo : codigos) {
            // A repeated code is taken once and a code absent from the chart is dropped, so indice
            // and contas stay one to one.
            if (indice.count(codigo)) continue;
            p.Seek("=", {db::Valor(codigo)});
            if (p.NoMatch()) continue;
            Conta c;
            c.codigo = codigo;
            c.conta = TiraEspacos(p.Campo(cp::Plano::Conta).ComoTexto());
            c.natureza = p.Campo(cp::Plano::Natureza).ComoTexto();
            // The call is given no account, so the Seek above must already have placed the chart's
            // cursor on it. The result is copied at once because the session's array is reused for
            // the next account; all twelve months are loaded so that any closing of the period can
            // use them.
            CarregaMesesConta(s, 12);
            c.acum = s.SaldoAcumuladoMes;
            indice[codigo] = contas.size();
            contas.push_back(std::move(c));
        }
    }
    std::set<long> apontadas;
    const FaixaDigitada digitada = LeFaixaDigitada(s);
    db::Tabela& t = *s.Fonte.TabLancamentos;
    for (const auto& [mes, dia] : apuracoes) {
        // Each account's balance at the end of the day, signed by its nature.
        std::unordered_map<long, double> movimento;
        t.Index("MêsDiaLote");
        t.Seek(">=", {db::Valor(mes)});
        for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
            if (pulso) pulso();
            // only what the balance needs of the entry: no history is read
            const long m = t.Campo(cp::Lancamentos::Mes).ComoLong(), d = t.Campo(cp::Lancamentos::Dia).ComoLong();
            // Entries come by month and then day, so the first one past the closing day ends the
            // walk.
            if (m != mes || d > dia) break;
            const long lote = t.Campo(cp::Lancamentos::Lote).ComoLong();
            // Entries that are not posted or are marked deleted do not count. Batch
            // kLoteAposApuracao is skipped only on the closing day itself, where it comes after
            // the closing; on an earlier day of the month it is part of the balance.
            if (t.Campo(cp::Lancamentos::Contabilizado).ComoTexto() != "S" || Marca(t.Campo(cp::Lancamentos::Deletado)) ||
                (lote == kLoteAposApuracao && d == dia))
                continue;
            const std::string lado = t.Campo(cp::Lancamentos::DebCred).ComoTexto();
            const double valor = t.Campo(cp::Lancamentos::Valor).ComoDouble();
            for (const char x : {'D', 'C'}) {
                // Side "A" passes both rounds, since such an entry debits one account and credits
                // another; "D" and "C" pass only their own.
                if (x == 'D' ? lado != "D" && lado != "A" : lado != "C" && lado != "A") continue;
                const long codigo =
                    static_cast<long>(t.Campo(x == 'D' ? cp::Lancamentos::Debite : cp::Lancamentos::Credite).ComoLong());
                const auto it = indice.find(codigo);
                if (it == indice.end()) continue;
                // A movement on the side of the account's nature adds, the other subtracts: on an
                // account of nature "C", a credit of 100 and a debit of 30 leave 70.
                movimento[codigo] += (x == 'D') == (contas[it->second].natureza == "D") ? valor : -valor;
            }
        }
        std::optional<GrupoDaApuracao> apuracao;
        for (const Conta& c : contas) {
            if (apontadas.count(c.codigo)) continue;
            const auto it = movimento.find(c.codigo);
            // A closing in March starts from acum[2], the end of February, and one in January from
            // acum[0], the opening. Rounding to the cent clears the residue of adding doubles,
            // without which the comparison with zero below could report a settled account.
            const double v = Arredondado(c.acum[static_cast<std::size_t>(mes - 1)] + (it == movimento.end() ? 0 : it->second), 2);
            if (v == 0) continue;
            // The closing's group is read at most once per closing, and only if some account has a
            // balance. It is given the same journal table, which is free by now because the walk
            // above has ended.
            if (!apuracao) apuracao = LeGrupoDaApuracao(*s.Fonte.TabLancamentos, *s.Fonte.TabPlano, mes, dia, digitada, pulso);
            apontadas.insert(c.codigo);
            SaldoNaApuracao a;
            a.codigo = c.codigo;
            a.conta = c.conta;
            a.natureza = c.natureza;
            a.mes = mes;
            a.dia = dia;
            a.saldo = v;
            // Being a destination is tested first, so an account that is also inside the closed
            // range is reported as a destination, with its superiors.
            if (apuracao->Destinos.count(c.codigo)) {
                a.posicao = PosicaoNaApuracao::Destino;
                a.superiores = SuperioresLivres(s, c.conta, *apuracao);
            } else if (apuracao->Contem(c.conta)) {
                a.posicao = PosicaoNaApuracao::DentroDaFaixa;
            }
            r.push_back(std::move(a));
        }
    }
    return r;
}

namespace {

// The accounts above a destination declared SPED 04, from its parent up.
std::vector<std::string> SuperioresDeResultado(const SaldoNaApuracao& a) {
    std::vector<std::string> r;
    for (const SuperiorDoDestino& x : a.superiores)
        if (x.declarada && x.naturezaSped == 4) r.push_back(x.conta);
    return r;
}

}  // namespace

int MensagemSaldoNaApuracao(const SaldoNaApuracao& a, ArquivoDoSaldo arquivo) {
    const bool manad = arquivo == ArquivoDoSaldo::Manad;
    // For the MANAD file a missing nature outranks the position, so this test must stay ahead of
    // the switch.
    if (manad && a.semNatureza) return kMensagemResultadoSemNaturezaManad;
    switch (a.posicao) {
        case PosicaoNaApuracao::Destino:
            if (manad) return kMensagemDestinoDeResultadoManad;
            return SuperioresDeResultado(a).empty() ? kMensagemDestinoDeResultado : kMensagemDestinoComSuperiores;
        case PosicaoNaApuracao::DentroDaFaixa: return manad ? kMensagemSaldoAposApuracaoManad : kMensagemSaldoAposApuracao;
        case PosicaoNaApuracao::ForaDaFaixa: break;
    }
    if (manad) return kMensagemResultadoNaoEncerradoManad;
    return arquivo == ArquivoDoSaldo::Ecd ? kMensagemResultadoNaoEncerrado : kMensagemResultadoNaoEncerradoData;
}

std::string TextoSaldoNaApuracao(Sessao& s, const SaldoNaApuracao& a, ArquivoDoSaldo arquivo) {
    // The balance is signed by nature, so the sign has to be turned back into a side: nature "C"
    // with -50 is shown as 50 on side "D".
    const std::string saldo = Format(std::fabs(a.saldo), "#,##0.00") + " " +
                              ((a.natureza == "D") == (a.saldo >= 0) ? "D" : "C");
    const int numero = MensagemSaldoNaApuracao(a, arquivo);
    // This message takes only the account and the balance; the others also take the closing date
    // between them, so the order of the arguments differs.
    if (numero == kMensagemResultadoNaoEncerrado) return Texto(s, numero, a.conta, saldo);
    const std::string texto = Texto(s, numero, a.conta, Data(a.dia, a.mes, s.AnoAtual), saldo);
    if (numero != kMensagemDestinoComSuperiores) return texto;
    return texto + " " + Texto(s, kMensagemCaminhosDestinoComSuperiores, ListaComE(SuperioresDeResultado(a)), "");
}

// Works in two passes: the journal tells which of the given accounts the batch moved in the month,
// then the chart gives their balances at the month's end. A month without a closing yields
// nothing.
std::vector<SaldoNaApuracao> SaldosDoLote995(Sessao& s, int mes, const std::vector<long>& codigos,
                                             const std::function<void()>& pulso) {
    std::vector<SaldoNaApuracao> r;
    if (codigos.empty() || mes < 1 || mes > 12) return r;
    const std::vector<std::pair<int, int>> apuracoes = ApuracoesDoPeriodoEcd(s, mes, mes);
    if (apuracoes.empty()) return r;
    const std::unordered_set<long> resultado(codigos.begin(), codigos.end());
    std::unordered_set<long> movidas;
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("LoteMêsDia");
    if (!t.Vazia()) {
        t.Seek(">=", {db::Valor(kLoteAposApuracao), db::Valor(mes)});
        for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
            if (pulso) pulso();
            // The index keeps the batch's entries of one month together, so the first row of
            // another batch or month ends the walk.
            if (t.Campo(cp::Lancamentos::Lote).ComoLong() != kLoteAposApuracao || t.Campo(cp::Lancamentos::Mes).ComoLong() != mes)
                break;
            if (t.Campo(cp::Lancamentos::Contabilizado).ComoTexto() != "S" || Marca(t.Campo(cp::Lancamentos::Deletado))) continue;
            const std::string lado = t.Campo(cp::Lancamentos::DebCred).ComoTexto();
            for (const char x : {'D', 'C'}) {
                if (x == 'D' ? lado != "D" && lado != "A" : lado != "C" && lado != "A") continue;
                const long codigo =
                    static_cast<long>(t.Campo(x == 'D' ? cp::Lancamentos::Debite : cp::Lancamentos::Credite).ComoLong());
                if (resultado.count(codigo)) movidas.insert(codigo);
            }
        }
    }
    if (movidas.empty()) return r;
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("PrimaryKey");
    for (const long codigo : codigos) {
        // Erasing both tests and consumes the code, so a code repeated in the list is reported
        // once and the result follows the caller's order.
        if (!movidas.erase(codigo)) continue;
        p.Seek("=", {db::Valor(codigo)});
        if (p.NoMatch()) continue;
        CarregaMesesConta(s, mes);
        const double saldo = Arredondado(s.SaldoAcumuladoMes[static_cast<std::size_t>(mes)], 2);
        if (saldo == 0) continue;
        SaldoNaApuracao a;
        a.codigo = codigo;
        a.conta = TiraEspacos(p.Campo(cp::Plano::Conta).ComoTexto());
        a.natureza = p.Campo(cp::Plano::Natureza).ComoTexto();
        a.mes = mes;
        // With several closings in the month, the last one listed gives the date.
        a.dia = apuracoes.back().second;
        a.saldo = saldo;
        r.push_back(std::move(a));
    }
    return r;
}

namespace {

// A balance signed by its account's nature, in the balance sheet's terms: cents, a debit positive.
long long CentavosDoSaldo(const SaldoNaApuracao& a) {
    // The amount is converted without its sign, which is applied afterwards: 10.50 gives 1050 for
    // nature "D" and -1050 for nature "C".
    const long long c = Centavos(std::fabs(a.saldo));
    return ((a.natureza == "D") == (a.saldo >= 0)) ? c : -c;
}

}  // namespace

long long TotalSaldosDoLote995(const std::vector<SaldoNaApuracao>& saldos) {
    // Summing whole cents keeps the total exact; 10.50 debit and 4.00 credit give 650, a debit of
    // 6.50.
    long long total = 0;
    for (const SaldoNaApuracao& a : saldos) total += CentavosDoSaldo(a);
    return total;
}

namespace {

// The way into the closed month `mes` of the session's year while an earlier closing stands (the
// padlock opens no month with a closing in it or before it): every closing undone, the padlock,
// the closings made again in order, as a closed month's refusal gives it (the entries of batch 995
// are held by the way's run and come back with their closings). Empty when the month is open or no
// earlier closing holds it.
std::string CaminhoPeloCadeado(Sessao& s, int mes) {
    if (mes < 1 || mes > 12 || !s.MesesFechados[static_cast<size_t>(mes)]) return {};
    std::vector<ApuracaoLote992> apuracoes;
    try {
        apuracoes = ApuracoesLote992(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    } catch (const std::exception&) {
        // If the closings cannot be read the way is left empty, and the caller falls back to the
        // message without it.
        return {};
    }
    // A closing in the month itself is not enough; only one in an earlier month calls for this
    // way.
    if (std::none_of(apuracoes.begin(), apuracoes.end(), [&](const ApuracaoLote992& a) { return a.Mes < mes; })) return {};
    std::vector<int> fechados;
    // The list runs from this month to December, so with months 3 to 5 closed it holds all three.
    // It is never empty, since the month itself was found closed above.
    for (int m = mes; m <= 12; ++m)
        if (s.MesesFechados[static_cast<size_t>(m)]) fechados.push_back(m);
    const std::string quais =
        fechados.size() == 1 ? "o mês " + ListaMesesAno(fechados, s.AnoAtual) : "os meses " + ListaMesesAno(fechados, s.AnoAtual);
    return MontaCaminhoDeVolta(s, s.AnoAtual, s.MesesFechados, apuracoes, fechados, quais, "").Texto;
}

}  // namespace

std::string TextoSaldosDoLote995(Sessao& s, const std::vector<SaldoNaApuracao>& saldos) {
    if (saldos.empty()) return {};
    std::vector<std::string> contas;
    for (const SaldoNaApuracao& a : saldos) contas.push_back(a.conta + " (" + sped::QuantiaComLado(CentavosDoSaldo(a)) + ")");
    // One date serves the whole text, so the balances must come from a single SaldosDoLote995
    // call, which gives them all the same day and month.
    const std::string data = Data(saldos.front().dia, saldos.front().mes, s.AnoAtual);
    const std::string total = sped::QuantiaComLado(TotalSaldosDoLote995(saldos));
    // Its closing words give the whole way when an earlier closing keeps the month closed.
    if (const std::string caminho = CaminhoPeloCadeado(s, saldos.front().mes); !caminho.empty())
        return Texto(s, kMensagemSaldosDoLote995Fechado, data, ListaComE(contas) + "; somam " + total, caminho);
    // Here the total has an argument of its own; in the message above the way takes that place, so
    // the total is joined to the list of accounts.
    return Texto(s, kMensagemSaldosDoLote995, data, ListaComE(contas), total);
}

}  // namespace ledra
