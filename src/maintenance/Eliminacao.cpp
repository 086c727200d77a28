/*
 * Permanently removes rows that already carry the deletion mark: journal entries, chart accounts
 * or batch covers, within a chosen scope. Executa checks rights and scope, asks for confirmation
 * and then runs one of the three passes with the company held exclusively. Each pass walks its
 * table in index order inside a single transaction, and for each marked row either deletes it with
 * its dependent rows or keeps it, most kept rows being listed in the error report. The passes
 * share the count, the report flag and the list of released entries, so each resets what it uses
 * at its start. A pass answers false only after an exception undid its work; finding nothing to do
 * still answers true.
 */
#include "maintenance/Eliminacao.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "chart/SomatoriaPendente.h"
#include "core/Direitos.h"
#include "core/LancamentoAposApuracao.h"
#include "core/MesFechado.h"
#include "core/Numeros.h"
#include "core/Retencao.h"
#include "core/RetencaoNaGravacao.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "maintenance/ExecucaoExclusiva.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/text/Formato.h"

namespace ledra {

using db::Tabela;
using db::Valor;
namespace C = db::campos;

namespace {

// New messages of the removal.
constexpr int kMsgCabecalhoContabilizados = 5240;
constexpr int kMsgLancamentoMantido = 5241;
constexpr int kMsgNadaAlterado = 5242;
constexpr int kMsgNadaMarcado = 5801;
constexpr int kMsgSoltosDaRetencao = 6007;

// Goes out as the text of message 204, at most once per pass over the entries.
constexpr const char* kAvisoFechado =
    "Lançamentos marcados para deleção em período Fechado\n              NÃO serão eliminados.";

// A missing or closed table becomes a database error here, so a pass that needs it inside its
// transaction ends in Falha instead of using a null pointer.
Tabela& Aberta(const TabelaPtr& t) {
    if (!t || !t->Aberta()) throw db::ErroBanco(db::ERRO_FECHADO, "Tabela não aberta");
    return *t;
}

// These readers take the value from the row the table stands on at that moment, so whatever is
// needed after a move or a deletion has to be copied first.
std::string Texto(const Tabela& t, int pos) { return t.Campo(pos).ComoTexto(); }
long Numero(const Tabela& t, int pos) { return static_cast<long>(t.Campo(pos).ComoLong()); }
double Dobro(const Tabela& t, int pos) { return t.Campo(pos).ComoDouble(); }
std::string Valor2(double v) { return Format(v, "#,##0.00"); }

// A session without a message catalogue still gets its text, built directly from the number and
// the three arguments.
std::string TextoMsg(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "",
                     const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, t3) : MontaTextoMensagem(numero, t1, t2, t3);
}

// "dd/mm/yyyy" of a day and month of the active year.
std::string DataDoAno(long dia, long mes, int ano) {
    // Day 5, month 3 and year 2024 give "05/03/2024".
    return Format(dia, "00/") + Format(mes, "00/") + std::to_string(ano);
}

// The slot is the month number itself. A month outside 1 to 12 counts as open, which keeps an odd
// value in a row from indexing the array out of bounds.
bool MesFechado(const Sessao& s, long mes) {
    return mes >= 1 && mes <= 12 && s.MesesFechados[static_cast<size_t>(mes)];
}

// The report is closed whatever happens after it was opened.
struct RelatorioAberto {
    Sessao& s;
    explicit RelatorioAberto(Sessao& x) : s(x) { AbreRelatorioErros(s); }
    // Closing may fail while an exception is already unwinding the pass, and an exception leaving
    // a destructor would end the program, so it is swallowed here. Being an object, the guard also
    // covers the early returns of the passes.
    ~RelatorioAberto() {
        try {
            FechaRelatorioErros(s);
        } catch (...) {
        }
    }
};

}  // namespace

// The batch range serves two tabs, entries and covers; the other options belong to one tab each.
// An unknown option is disabled on every tab.
bool OpcaoHabilitada(int opcao, int aba) {
    switch (opcao) {
        case OpcaoMesAtivo:
        case OpcaoAnoAtivo:
        case OpcaoPeriodo: return aba == EliminarLancamentos;
        case OpcaoTodasContas:
        case OpcaoContas: return aba == EliminarContas;
        case OpcaoTodosLotes: return aba == EliminarCapas;
        case OpcaoLotes: return aba == EliminarLancamentos || aba == EliminarCapas;
        default: return false;
    }
}

// Each answer is an option that OpcaoHabilitada accepts for that tab, so the two have to be
// changed together.
int OpcaoPadrao(int aba) {
    return aba == EliminarContas ? OpcaoTodasContas : aba == EliminarCapas ? OpcaoTodosLotes : OpcaoMesAtivo;
}

// ---- the account range fields ---------------------------------------------------------------------------

std::string SaiDaConta(Sessao& s, const std::string& texto, const std::string& anterior) {
    // Blank text is left as typed. Text with a dot is searched as kind 1 and text without one as
    // kind 2; when found, the field takes the account text of the chart row the search stopped on,
    // so the range ends up in the form the pass compares with. When not found, the previous
    // content comes back.
    const std::string t = TiraEspacos(texto);
    if (t.empty()) return texto;
    const int tipo = t.find('.') != std::string::npos ? 1 : 2;
    if (!LocalizaConta(s, Valor(t), tipo, false)) return anterior;
    return TiraEspacos(Texto(*s.Fonte.TabPlano, C::Plano::Conta));
}

// ---- the run ------------------------------------------------------------------------------------

Eliminacao::Eliminacao(Sessao& sessao) : s_(sessao) {}

// Any access level below full is a refusal.
bool Eliminacao::PodeExecutar() const { return AcessoOpcao(s_, kComandoEliminar) == AcessoTotal; }

// Answers the number of the message that explains the refusal, or 0 when the scope can run. Equal
// bounds are accepted as a range of one.
int Eliminacao::EscopoRecusado(int tipo, const EscopoEliminacao& e) const {
    if (tipo == EliminarLancamentos) {
        // Dates are compared as serials because their text sorts by day first: "05/02/2024" is
        // below "10/01/2024" as text although it is the later date.
        if (e.Opcao == OpcaoPeriodo && DataSerial(e.DataAte) < DataSerial(e.DataDe)) return 1167;
        if (e.Opcao == OpcaoLotes && e.LoteDe > e.LoteAte) return 1194;
    } else if (tipo == EliminarContas) {
        // An account row holds the amounts of all twelve months, so one closed month anywhere in
        // the year refuses the removal, and it does so before the range is looked at.
        for (int m = 1; m <= 12; ++m)
            if (MesFechado(s_, m)) return 1463;
        if (e.Opcao == OpcaoContas && e.ContaDe > e.ContaAte) return 1174;
    } else if (tipo == EliminarCapas) {
        // Only the active month matters here, since the pass over the covers never leaves it.
        if (MesFechado(s_, s_.MesAtual)) return 1463;
        if (e.Opcao == OpcaoLotes && e.LoteDe > e.LoteAte) return 1194;
    }
    return 0;
}

ResultadoManutencao Eliminacao::Executa(int tipo, const EscopoEliminacao& escopo) {
    // Stays 0 when the refusal comes from the rights, a run under way or the person's answer; it
    // holds a number only when the scope itself was refused.
    Recusa = 0;
    if (emExecucao_ || !PodeExecutar()) return ResultadoManutencao::Recusado;
    // The choice of pass below sends whatever is neither entries nor accounts to the covers, so
    // this range check is what keeps an unknown kind from deleting covers.
    if (tipo < EliminarLancamentos || tipo > EliminarCapas) return ResultadoManutencao::Recusado;
    // A scope the pass would refuse is refused before the question and before any window closes.
    Recusa = EscopoRecusado(tipo, escopo);
    if (Recusa == 1463) {
        // The closed months named, and the way to open them.
        MostraMensagemMesesFechadosAno(s_, tipo == EliminarCapas ? s_.MesAtual : 0);
        return ResultadoManutencao::Recusado;
    }
    if (Recusa) {
        apoio::Mostra(s_, Recusa);
        return ResultadoManutencao::Recusado;
    }
    // Anything but a yes stops here, before the results of the previous run are reset.
    if (apoio::Mostra(s_, 188) != RespostaSim) return ResultadoManutencao::Recusado;
    QuantidadeEliminada = 0;
    HouveRelatorio = false;
    // The lambda answers whether the pass got through without failing, not whether it removed
    // something.
    const ResultadoManutencao r = ExecutaComEmpresaExclusiva(s_, emExecucao_, FechaJanelas, [&] {
        return tipo == EliminarLancamentos ? EliminaLancamentos(escopo)
               : tipo == EliminarContas    ? EliminaContas(escopo)
                                           : EliminaCapasLote(escopo);
    });
    return r;
}

// A pass that failed has been rolled back: nothing was removed.
void Eliminacao::Falha(const std::exception& e) {
    // The count grew with each deletion, but the rollback brought those rows back, so it must not
    // survive. The transaction object lives inside the try block of each pass, so it is already
    // gone when the handler calls this.
    QuantidadeEliminada = 0;
    apoio::Registra(s_, apoio::NumeroErro(e));
    apoio::Mostra(s_, kMsgNadaAlterado);
}

// Works on the current row of the entries table, so it has to be called before that row is
// deleted. Only entries of batch kLoteAposApuracao that the session holds as retained are
// released; for the others it does nothing.
void Eliminacao::SoltaDaRetencao() {
    Tabela& l = Aberta(s_.Fonte.TabLancamentos);
    if (Numero(l, C::Lancamentos::Lote) != kLoteAposApuracao) return;
    const long registro = Numero(l, C::Lancamentos::Registro);
    if (!LancamentoRetidoNaSessao(s_, registro)) return;
    SoltaLancamentoRetido(s_, registro);
    // The name is composed now because the row with its day, month and value no longer exists when
    // MostraSoltos shows the list.
    soltos_.push_back(NomeDoRetido(registro, static_cast<int>(Numero(l, C::Lancamentos::Dia)),
                                   static_cast<int>(Numero(l, C::Lancamentos::Mes)), s_.AnoAtual,
                                   Dobro(l, C::Lancamentos::Valor)));
}

// Joins the collected names with "; " into one message. The list is emptied before the message is
// shown, so the same names are not announced twice.
void Eliminacao::MostraSoltos() {
    if (soltos_.empty()) return;
    std::string nomes;
    for (const std::string& n : soltos_) nomes += (nomes.empty() ? "" : "; ") + n;
    soltos_.clear();
    apoio::Mostra(s_, kMsgSoltosDaRetencao, nomes);
}

// Deletes the split rows of an entry (one seek, then the walk of its key range); answers how
// many.
long Eliminacao::RemoveDivisoes(long registro) {
    long n = 0;
    // An entry without splits is normal and counts as zero.
    if (!LocalizaCentroLancamento(s_, 1, registro, "", "", true)) return 0;
    Tabela& c = Aberta(s_.Fonte.TabCentrosLancamento);
    // Relies on the search leaving the table on the first split of the entry, with the others
    // right behind it in index order; the first row of another entry ends the walk.
    while (!c.Eof() && Numero(c, C::CentrosLan::Lancamento) == registro) {
        c.Delete();
        ++n;
        c.MoveNext();
    }
    return n;
}

// ---- entries ------------------------------------------------------------------------------------

bool Eliminacao::EliminaLancamentos(const EscopoEliminacao& e) {
    QuantidadeEliminada = 0;
    HouveRelatorio = false;
    RelatorioAberto relatorio(s_);
    // The starting values describe the whole active month: days 1 to 31, batches 0 to 999. Each
    // option below changes only the bounds it concerns, and an option not named there runs with
    // these.
    long mesDe = s_.MesAtual, diaDe = 1, loteDe = 0, mesAte = s_.MesAtual, diaAte = 31, loteAte = 999;
    if (e.Opcao == OpcaoAnoAtivo) {
        mesDe = 1;
        mesAte = 12;
    } else if (e.Opcao == OpcaoPeriodo) {
        // Executa has already refused such a scope; the test is repeated so that the pass keeps
        // the rule whoever calls it. It answers true because nothing failed.
        if (DataSerial(e.DataAte) < DataSerial(e.DataDe)) {
            apoio::Mostra(s_, 1167);
            return true;
        }
        // The dates have to be in "dd/mm/yyyy" form, as day and month are cut out by position:
        // "10/03/2024" gives day 10 and month 3. The year is not used.
        diaDe = static_cast<long>(NumeroInicial(e.DataDe.substr(0, 2)));
        mesDe = static_cast<long>(NumeroInicial(e.DataDe.substr(3, 2)));
        diaAte = static_cast<long>(NumeroInicial(e.DataAte.substr(0, 2)));
        mesAte = static_cast<long>(NumeroInicial(e.DataAte.substr(3, 2)));
    } else if (e.Opcao == OpcaoLotes) {
        loteDe = e.LoteDe;
        loteAte = e.LoteAte;
        if (loteDe > loteAte) {
            apoio::Mostra(s_, 1194);
            return true;
        }
    }
    Tabela& l = Aberta(s_.Fonte.TabLancamentos);
    if (l.Vazia()) {
        apoio::Mostra(s_, 202);
        return true;
    }
    long marcados = 0;  // entries of the scope marked for deletion, eliminated or not
    soltos_.clear();
    try {
        db::Transacao t(*s_.Conexao);
        // The order of this index, month then day then batch, is what allows the walk to start at
        // the lower bound and stop early at the upper one.
        l.Index("MêsDiaLote");
        l.Seek(">=", {Valor(mesDe), Valor(diaDe), Valor(loteDe)});
        // Returning here leaves the transaction unconfirmed, which costs nothing as no row has
        // been touched.
        if (l.NoMatch()) {
            apoio::Mostra(s_, 202);
            return true;
        }
        const long total = static_cast<long>(l.RecordCount());
        long feitos = 0;
        bool avisar = true, cabecalho = false;
        Cadencia cadencia;
        ProcessaEventos(s_);
        while (!l.Eof()) {
            const long registro = Numero(l, C::Lancamentos::Registro);
            const long mes = Numero(l, C::Lancamentos::Mes);
            // Months ascend along the index, so no later row can belong to the scope.
            if (mes > mesAte) break;
            bool remove = false;
            if (Texto(l, C::Lancamentos::Deletado) == "S") {
                const long dia = Numero(l, C::Lancamentos::Dia);
                const long lote = Numero(l, C::Lancamentos::Lote);
                // In the last month the days ascend too: with an end of 15/04, a marked entry of
                // 16/04 ends the walk. The test sits among the marked rows only, so unmarked ones
                // past the limit are merely stepped over.
                if (e.Opcao == OpcaoPeriodo && mes == mesAte && dia > diaAte) break;
                // The seek bounds the batch only for its first day: starting from month 3, day 1,
                // batch 50, the row of day 2, batch 10 still comes along. The batch is therefore
                // tested on each marked row.
                const bool pedido = e.Opcao != OpcaoLotes || (lote >= loteDe && lote <= loteAte);
                // Counted before the verdict, so that three marked entries kept back by a closed
                // month do not end in the message that nothing was marked.
                if (pedido) ++marcados;
                if (!pedido) {
                    // outside the batches asked for
                } else if (lote != kLoteAposApuracao && MesFechado(s_, mes)) {
                    if (avisar) {
                        apoio::Mostra(s_, 204, kAvisoFechado);
                        avisar = false;
                    }
                } else if (Texto(l, C::Lancamentos::Contabilizado) == "S") {
                    // A posted entry stays: its balances would no longer match the postings.
                    if (!cabecalho) {
                        // The heading is written with the first entry kept for being posted, so a
                        // run without such entries leaves no heading in the report.
                        GravaMensagemErros(s_, kMsgCabecalhoContabilizados);
                        GravaMensagemErros(s_, 10999);
                        cabecalho = true;
                    }
                    GravaMensagemErros(s_, kMsgLancamentoMantido, Format(registro, "000000"),
                                       DataDoAno(dia, mes, s_.AnoAtual),
                                       Format(lote, "000") + ", valor " + Valor2(Dobro(l, C::Lancamentos::Valor)));
                    HouveRelatorio = true;
                } else {
                    remove = true;
                }
            }
            ++feitos;
            if (cadencia.Vez()) {
                DesenhaBarra(DesenhaProgresso, feitos, total, "Lançamento " + Format(registro, "000000"));
                ProcessaEventos(s_);
            }
            if (remove) {
                // The order matters: the release reads the entry row, the splits are found by its
                // number, and only then does the row go, so no split is left behind without its
                // entry.
                SoltaDaRetencao();
                RemoveDivisoes(registro);
                l.Delete();
                ++QuantidadeEliminada;
            }
            l.MoveNext();
        }
        // Commits all removals at once; the messages come after it, so the count shown is of rows
        // really gone.
        t.Confirma();
    } catch (const std::exception& ex) {
        // The names gathered so far belong to deletions that were undone and must not be
        // announced.
        soltos_.clear();
        Falha(ex);
        return false;
    }
    if (QuantidadeEliminada > 0) {
        apoio::Mostra(s_, 219, std::to_string(QuantidadeEliminada));
        MostraSoltos();
    } else if (marcados == 0) {
        // A run that found nothing to eliminate says so: a person taking entries out (unposted,
        // then marked, then eliminated) sees that a step was left undone.
        const std::string mes = Format(s_.MesAtual, "00") + "/" + std::to_string(s_.AnoAtual);
        // The message names the scope that was searched: "2024" for the year, "10/03/2024 a
        // 15/04/2024" for a period, "03/2024 (lotes 5 a 20)" for batches, "03/2024" for the active
        // month.
        apoio::Mostra(s_, kMsgNadaMarcado,
                      e.Opcao == OpcaoAnoAtivo ? std::to_string(s_.AnoAtual)
                      : e.Opcao == OpcaoPeriodo ? e.DataDe + " a " + e.DataAte
                      : e.Opcao == OpcaoLotes   ? mes + " (lotes " + std::to_string(loteDe) + " a " + std::to_string(loteAte) + ")"
                                                : mes);
    }
    return true;
}

// ---- accounts -----------------------------------------------------------------------------------

bool Eliminacao::EliminaContas(const EscopoEliminacao& e) {
    QuantidadeEliminada = 0;
    HouveRelatorio = false;
    for (int m = 1; m <= 12; ++m)
        if (MesFechado(s_, m)) {
            MostraMensagemMesesFechadosAno(s_);
            return true;
        }
    RelatorioAberto relatorio(s_);
    // Account bounds are compared as text, and "0" to "Z" takes in every account that begins with
    // a digit. With text order an upper bound of "1.1" leaves out "1.1.01", because the longer
    // text sorts after its own beginning.
    const std::string de = e.Opcao == OpcaoContas ? e.ContaDe : "0";
    const std::string ate = e.Opcao == OpcaoContas ? e.ContaAte : "Z";
    // Indexed by the reason 1 to 6 for which an account was kept; slot 0 is not used.
    std::vector<long> porUso(7, 0);
    bool ok = true;
    bool somatoria = false;  // a removed account carried an amount
    // Being a lambda, the step can return early without leaving the method: the commit and the
    // closing message still follow, with a count of zero.
    auto passo = [&] {
        if (de > ate) {
            apoio::Mostra(s_, 1174);
            return;
        }
        Tabela& p = Aberta(s_.Fonte.TabPlano);
        if (p.Vazia()) {
            apoio::Mostra(s_, 202);
            return;
        }
        // Text order also places the accounts below a synthetic one right behind it, which the
        // test for subaccounts further down depends on.
        p.Index("Conta");
        p.Seek(">=", {Valor(de)});
        if (p.NoMatch()) {
            apoio::Mostra(s_, 202);
            return;
        }
        // Taken before the loop, so a table that is not open stops the run before the first
        // deletion. The searches below leave these tables on the row found, from which the details
        // of the report are read.
        Tabela& lanc = Aberta(s_.Fonte.TabLancamentos);
        Tabela& pad = Aberta(s_.Fonte.TabLancaPad);
        Tabela& ras = Aberta(s_.Fonte.TabRascunho);
        Tabela& cta = Aberta(s_.Fonte.TabCentrosCta);
        Tabela& saldos = Aberta(s_.Fonte.TabSaldosCentro);
        const long total = static_cast<long>(p.RecordCount());
        long feitos = 0;
        bool cabecalho = false;
        Cadencia cadencia;
        ProcessaEventos(s_);
        while (!p.Eof()) {
            const std::string conta = Texto(p, C::Plano::Conta);
            if (conta > ate) break;
            bool remove = false;
            if (Texto(p, C::Plano::Deletado) == "S") {
                const long codigo = Numero(p, C::Plano::Codigo);
                // The reason the account must stay, 0 while none is found: 1 an entry, 2 a row of
                // LancaPad, 3 a draft row, 4 a centre link, 5 an amount, 6 accounts below it. The
                // first reason found wins, as each later test runs only while this is still 0. The
                // same number picks the report messages, so the values cannot be rearranged
                // freely.
                int k = 0;
                std::string t1, t2, t3;
                const double inicial = Dobro(p, C::Plano::SaldoInicial);
                if (std::fabs(inicial) > 0) {
                    k = 5;
                    t1 = Valor2(inicial);
                    t2 = t3 = Valor2(0);
                } else {
                    // Stops at the first month with an amount, whose debit and credit go to the
                    // report.
                    for (int m = 1; m <= 12 && !k; ++m) {
                        const double d = Dobro(p, db::PosicaoMesPlano(m, db::ColunaMes::Debito));
                        const double c = Dobro(p, db::PosicaoMesPlano(m, db::ColunaMes::Credito));
                        const double a = Dobro(p, db::PosicaoMesPlano(m, db::ColunaMes::Apuracao));
                        // Absolute values keep opposite amounts from cancelling: a debit of 100
                        // with a credit of -100 gives 200, not 0. The budget column is left out on
                        // purpose of this test, so a budget alone does not hold an account.
                        if (std::fabs(d) + std::fabs(c) + std::fabs(a) > 0) {
                            k = 5;
                            t1 = Valor2(inicial);
                            t2 = Valor2(d);
                            t3 = Valor2(c);
                        }
                    }
                }
                // A synthetic account has accounts below it when the next one in text order begins
                // with its own text, as "1.1.01" does after "1.1". The walk meets the parent
                // first, so a parent whose subaccounts are marked as well stays in this run and
                // can go in a later one.
                if (!k && Texto(p, C::Plano::Tipo) == "S") {
                    const long long marca = p.Bookmark();
                    p.MoveNext();
                    if (!p.Eof()) {
                        const std::string proxima = Texto(p, C::Plano::Conta);
                        if (proxima.compare(0, conta.size(), conta) == 0) {
                            k = 6;
                            // The table now stands on the next account, so the three details
                            // describe that one and not the account being judged.
                            t1 = Texto(p, C::Plano::Reduzido);
                            t2 = proxima;
                            t3 = TiraEspacos(Texto(p, C::Plano::Descricao));
                        }
                    }
                    // Without this return the later tests, the deletion and the next move would
                    // work from the neighbouring account.
                    p.IrPara(marca);
                }
                // One hit by either search is enough to keep the account.
                if (!k && !lanc.Vazia() &&
                    (LocalizaLancamentoConta(s_, 1, codigo, 0, 0, true) ||
                     LocalizaLancamentoConta(s_, 2, codigo, 0, 0, true))) {
                    k = 1;
                    t1 = Format(Numero(lanc, C::Lancamentos::Registro), "000000");
                    t2 = Format(Numero(lanc, C::Lancamentos::Lote), "000");
                    t3 = DataDoAno(Numero(lanc, C::Lancamentos::Dia), Numero(lanc, C::Lancamentos::Mes), s_.AnoAtual);
                }
                if (!k && !pad.Vazia() &&
                    (LocalizaLancaPad(s_, 2, codigo, true) || LocalizaLancaPad(s_, 3, codigo, true))) {
                    k = 2;
                    t1 = std::to_string(Numero(pad, C::LancaPad::Registro));
                }
                if (!k && !ras.Vazia() &&
                    (LocalizaRascunho(s_, 3, 0, 0, 0, 0, codigo, 0, true) ||
                     LocalizaRascunho(s_, 4, 0, 0, 0, 0, 0, codigo, true))) {
                    k = 3;
                    t1 = Format(Numero(ras, C::Rascunho::Registro), "000000");
                    t2 = Format(Numero(ras, C::Rascunho::Lote), "000");
                    t3 = DataDoAno(Numero(ras, C::Rascunho::Dia), Numero(ras, C::Rascunho::Mes), s_.AnoAtual);
                }
                if (!k && !cta.Vazia() && LocalizaCentroConta(s_, 2, "", codigo, true)) {
                    k = 4;
                    t1 = TiraEspacos(Texto(cta, C::CentrosCta::Centro));
                    // The description stays empty when the linked centre is not found in the table
                    // of centres.
                    if (LocalizaCentro(s_, t1, true))
                        t2 = TiraEspacos(Texto(*s_.Fonte.TabCentros, C::Centros::Descricao));
                }
                if (k) {
                    if (!cabecalho) {
                        GravaMensagemErros(s_, 10997);
                        GravaMensagemErros(s_, 10999);
                        cabecalho = true;
                    }
                    // The reason is the offset into three message groups: an account kept for an
                    // amount, reason 5, is written with 10985 and 10995 and later summed up with
                    // 10965.
                    GravaMensagemErros(s_, 10980 + k, TiraEspacos(conta));
                    GravaMensagemErros(s_, 10990 + k, t1, t2, t3);
                    HouveRelatorio = true;
                    ++porUso[static_cast<size_t>(k)];
                } else {
                    // An account with no balance may still carry budgets: its parents hold them
                    // until the next summing.
                    for (int m = 1; m <= 12; ++m)
                        if (Dobro(p, db::PosicaoMesPlano(m, db::ColunaMes::Previsto)) != 0) somatoria = true;
                    // The centre balances are keyed by the account's code and go with it;
                    // otherwise rows would remain for a code that the chart no longer has.
                    if (LocalizaSaldoCentro(s_, 1, codigo, "", true))
                        while (!saldos.Eof() && Numero(saldos, C::SaldoCentros::Codigo) == codigo) {
                            saldos.Delete();
                            saldos.MoveNext();
                        }
                    remove = true;
                }
            }
            ++feitos;
            if (cadencia.Vez()) {
                DesenhaBarra(DesenhaProgresso, feitos, total, "Verificando conta: ");
                ProcessaEventos(s_);
            }
            if (remove) {
                p.Delete();
                ++QuantidadeEliminada;
            }
            p.MoveNext();
        }
    };
    try {
        db::Transacao t(*s_.Conexao);
        passo();
        // The parents still hold the removed budgets: the sums are pending from the very commit
        // that removes them, or the removal does not happen.
        if (somatoria) GravaSomatoriaPendenteNaTransacao(s_);
        t.Confirma();
    } catch (const std::exception& ex) {
        Falha(ex);
        ok = false;
    }
    if (!ok) return false;
    // Set only once the commit has succeeded; a run that failed has already returned, leaving the
    // session flag as it was.
    if (somatoria) s_.SomatoriaPendente = true;
    // The end step: the summary of the kept accounts, then the count.
    try {
        // The removal is already committed, so trouble in writing this summary is only registered
        // and does not turn the run into a failure.
        if (HouveRelatorio) {
            GravaMensagemErros(s_, 10999);
            for (int k = 1; k <= 6; ++k) GravaMensagemErros(s_, 10960 + k, std::to_string(porUso[static_cast<size_t>(k)]));
            GravaMensagemErros(s_, 10999);
            GravaMensagemErros(s_, 219, std::to_string(QuantidadeEliminada));
        }
    } catch (const std::exception& ex) {
        apoio::Registra(s_, apoio::NumeroErro(ex));
    }
    apoio::Mostra(s_, 219, QuantidadeEliminada == 0 ? std::string("Zero") : std::to_string(QuantidadeEliminada));
    return true;
}

// ---- batch covers -------------------------------------------------------------------------------

bool Eliminacao::EliminaCapasLote(const EscopoEliminacao& e) {
    QuantidadeEliminada = 0;
    HouveRelatorio = false;
    // Tested before the report is opened, so a refusal leaves the existing report alone.
    if (MesFechado(s_, s_.MesAtual)) {
        MostraMensagemMesesFechadosAno(s_, s_.MesAtual);
        return true;
    }
    RelatorioAberto relatorio(s_);
    long loteDe = 0, loteAte = 999;
    if (e.Opcao == OpcaoLotes) {
        loteDe = e.LoteDe;
        loteAte = e.LoteAte;
        if (loteDe > loteAte) {
            apoio::Mostra(s_, 1194);
            return true;
        }
    }
    long lancamentos = 0, divisoes = 0;
    soltos_.clear();
    try {
        db::Transacao t(*s_.Conexao);
        Tabela& c = Aberta(s_.Fonte.TabCapaLote);
        Tabela& l = Aberta(s_.Fonte.TabLancamentos);
        // The key is month then batch, so the covers of the active month lie together in batch
        // order.
        c.Index("PrimaryKey");
        c.Seek(">=", {Valor(s_.MesAtual), Valor(loteDe)});
        // The seek can succeed on a later month: asking for month 3 from batch 900 may land on
        // month 4, batch 1, which means the active month has nothing in the range.
        if (c.NoMatch() || Numero(c, C::CapaLote::Mes) > s_.MesAtual) {
            apoio::Mostra(s_, 202);
            return true;
        }
        const long total = static_cast<long>(c.RecordCount());
        long feitos = 0;
        bool cabecalho = false;
        std::string texto;
        Cadencia cadencia;
        ProcessaEventos(s_);
        while (!c.Eof()) {
            const long mes = Numero(c, C::CapaLote::Mes);
            if (mes > s_.MesAtual) break;
            const long lote = Numero(c, C::CapaLote::Lote);
            bool remove = false;
            if (Texto(c, C::CapaLote::Deletado) == "S" &&
                !(e.Opcao == OpcaoLotes && (lote < loteDe || lote > loteAte))) {
                texto = "Verificando mês " + Format(mes, "00") + " - lote " + Format(lote, "000");
                bool contabilizado = false;
                // Only reads: the whole batch is searched for a posted entry before anything is
                // deleted, so a cover that must stay keeps all its entries. The first posted entry
                // settles it and is the one reported.
                if (LocalizaLancamento(s_, 4, 0, mes, 0, lote, true))
                    while (!l.Eof() && Numero(l, C::Lancamentos::Lote) == lote && Numero(l, C::Lancamentos::Mes) == mes) {
                        if (Texto(l, C::Lancamentos::Contabilizado) == "S") {
                            if (!cabecalho) {
                                GravaMensagemErros(s_, 10998);
                                GravaMensagemErros(s_, 10999);
                                cabecalho = true;
                            }
                            GravaMensagemErros(s_, 10917, Format(lote, "000") + " ", Texto(c, C::CapaLote::Descricao));
                            GravaLinhaErros(s_, std::string(5, ' ') +
                                                    TextoMsg(s_, 10918, Format(Numero(l, C::Lancamentos::Registro), "000000"),
                                                             std::to_string(Numero(l, C::Lancamentos::Dia)),
                                                             Valor2(Dobro(l, C::Lancamentos::Valor))));
                            GravaMensagemErros(s_, 10999);
                            HouveRelatorio = true;
                            contabilizado = true;
                            break;
                        }
                        l.MoveNext();
                    }
                if (!contabilizado) {
                    // Entries go with their cover whether or not they are marked themselves. The
                    // search is repeated from the start after each deletion, so the loop does not
                    // depend on where the table stands after the events are processed, and it ends
                    // when the batch has no entry left.
                    while (LocalizaLancamento(s_, 4, 0, mes, 0, lote, true)) {
                        SoltaDaRetencao();
                        divisoes += RemoveDivisoes(Numero(l, C::Lancamentos::Registro));
                        l.Delete();
                        ++lancamentos;
                        ProcessaEventos(s_);
                    }
                    // A batch without entries loses its cover as well.
                    remove = true;
                }
            }
            ++feitos;
            if (cadencia.Vez()) {
                DesenhaBarra(DesenhaProgresso, feitos, total, texto);
                ProcessaEventos(s_);
            }
            if (remove) {
                // The cover goes last, after its entries and their splits, all within the same
                // transaction.
                c.Delete();
                ++QuantidadeEliminada;
            }
            c.MoveNext();
        }
        t.Confirma();
    } catch (const std::exception& ex) {
        soltos_.clear();
        Falha(ex);
        return false;
    }
    // Gives three separate counts: covers, entries removed with them, and split rows of those
    // entries.
    if (QuantidadeEliminada > 0)
        apoio::Mostra(s_, 1310, std::to_string(QuantidadeEliminada), std::to_string(lancamentos), std::to_string(divisoes));
    MostraSoltos();
    return true;
}

}  // namespace ledra
