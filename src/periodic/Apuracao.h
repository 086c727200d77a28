#pragma once
// The closing of the result (batch 992) and its undo, with the checks that come before them and
// the window's "&Executar" step around them.
//
// The closing moves, for every analytic account of a range of the chart, its balance at the end
// of month m onto the result account, one posted entry per account (two for some accounts with
// cost centres), records for every account of the range (and its centre rows) that balance in
// `ApuracaoMM` of the month, brings cover 992 up to date and marks months 1 to m closed. Every
// synthetic account above an account of the range, and each synthetic account of it, then holds in
// `ApuracaoMM` (and each of its centre rows) the signed sum, by its nature, of what its analytic
// accounts hold there, after a closing and after an undo alike (the synthetic sums never touch
// that column). A closing is dated on a day of its month; while posted entries dated after that
// day in the month move an account of the range (batch 992 apart) it is refused (5630), by the
// checks and again inside the run. Without
// option 12 the result account takes the entries without cost-centre detail; with it, every
// entry carries its centres onto the same centres of the result account (an account without
// centres onto the result account's "00.000", when the result account has centres).
//
// Every change of a run is one transaction: the chart, the journal, the covers and (for the
// closing) the `Fechamento` row, written last. Entries are posted and unposted through the
// posting unit in its quiet mode; a failure of the unit, of a check inside the run (5483: centre
// rows that do not add up to the account's balance, signed as the account's, or an account with
// centres without centre rows) or of the database rolls the whole run back and is
// shown once; 5483 names the figure that disagrees (the opening balance, or a month's debits or
// credits) and its way out. After a rollback for 5483 the sums of the synthetic accounts are
// marked pending (stored).
// `MesesFechados` changes only after the commit. The undo changes no month flag.
#include <string>
#include <string_view>

namespace ledra {

class Sessao;
class ExecucaoSaldos;

// With option 12, a result account with centres whose synthetic parent (named) has no "00.000"
// row: the closing is refused until the sums give it one.
inline constexpr int kMensagemPaiSemCentros = 5321;

// A closing stopped by an account whose centres do not add up to its balance: the account and
// the first of its figures that its centre rows do not add up to (one of the three below, with
// the account's figure, the centres' sum and the way to mend it).
inline constexpr int kMensagemCentrosNaoSomam = 5483;
// The opening balance (the account's and its centres'): the summing takes it from the rows.
inline constexpr int kFiguraSaldoInicial = 5525;
// A month's debits or credits (the month's name, the account's and its centres'): the posting's
// figures, mended by recovering the balances and posting the year again.
inline constexpr int kFiguraDebitosMes = 5526;
inline constexpr int kFiguraCreditosMes = 5527;

enum ModoApuracao : int { ModoApurar = 1, ModoDesapurar = 2 };

// A box of the range of accounts left empty; %1 names the box ("Inicial", "Final").
inline constexpr int kMsgFaixaContaVazia = 5400;

// The closing met closed months from its own on (%1 its month "MM/AAAA", %2 the months named, %3 the
// way to open them: the closings to undo first, by date, and the padlock).
inline constexpr int kMsgMesesFechadosApuracao = 5620;
// The undo of a month without a closing (%1 the month, %2 the way into the month: the closings to
// undo, from the last, and the padlock; or the year's closings when nothing from the month on is
// closed).
inline constexpr int kMsgSemApuracaoADesfazer = 5621;
// A closing dated before its month's last day while posted entries dated after that day in the
// month move an account of the range (%1 the closing's date, %2 how many, %3 the first one's
// batch and date).
inline constexpr int kMsgApuracaoAntesDoFimDoMes = 5630;

// The undo of a closing whose entries (batch 992 of the month) closed accounts outside the range
// in the window, which the undo would leave (%1 the closing's date, %2 and %3 the first and last
// account its entries closed: the range to type).
inline constexpr int kMsgDesapuracaoForaDaFaixa = 5736;

// The values of the closing window.
struct ParametrosApuracao {
    int Modo = ModoApurar;
    int Mes = 1;                  // month of the closing or the undo
    std::string Dia;              // text of the day box
    std::string Historico;        // the history as typed
    std::string ContaResultado;   // account numbers
    std::string ContaInicial, ContaFinal;
    // Character i "1" when month i has the cover of batch 992 (PeriodosApurados).
    std::string PeriodosApurados;
    // Set by the checks: the box of the range where the window puts the focus (4 the first
    // account, 5 the last): the box refused as empty, or the first account when an undo's range
    // leaves entries of its closing out (kMsgDesapuracaoForaDaFaixa); 0 for any other outcome.
    int CaixaRecusada = 0;
};

// "MM/YYYY" of a month of the active year (the window's lblMesAno).
std::string MesAnoApuracao(const Sessao& sessao, int mes);
// The entries' history: as typed, followed with option 9 by a blank and MesAnoApuracao; trimmed.
std::string HistoricoApuracao(const Sessao& sessao, const ParametrosApuracao& p);
// The twelve characters of the months that have the cover of batch 992 ("1") or not ("0").
std::string PeriodosApurados(Sessao& sessao);

// The checks before a closing (Modo 1) or an undo (Modo 2), in order, then the question 1177 or
// 1178. The first refusal shows its message and answers no. A closing refused for its closed
// months (5620) or a later closing (1472) names the way: the closings to undo by date, the latest
// first, the padlock, and the closings undone made again, the earliest first, this one among them;
// the program then offers to undo them itself, holding their months' entries of batch 995 until
// each closing made again brings its month's back. An undo says first that its month has no
// closing of its own (5621, with the way into the month), then that a later closing must go first
// (1472, those closings by date), then that batch 995 holds entries of the month no way holds (204,
// with the same offer). A range typed in reverse order is swapped in `p` (and stays swapped after a
// later refusal). Also refused, before a closing: an analytic account of the range marked for
// deletion that has a balance at the end of the month (158); with option 12, an account of the
// range whose centre the result account lacks (1471 with the centre), or a result account with
// centres but without "00.000" while the range holds an analytic account without centres (1471
// "00.000"); a closing dated before its month's last day while posted entries dated after it in
// the month move an account of the range (5630).
bool ValidaApuracao(Sessao& sessao, ParametrosApuracao& p);

// The runs. Each takes the company as it is open (the caller has opened it exclusively), shows
// its progress, its closing message 1216 (the entries written or removed, "Zero" for none) and
// its failures, brings the main window's after-closing tool up to date, and answers yes when it
// committed.
bool ApuraResultado(Sessao& sessao, const ParametrosApuracao& p);         // without cost centres
bool ApuraResultadoCentros(Sessao& sessao, const ParametrosApuracao& p);  // with cost centres
bool DesfazApuracao(Sessao& sessao, const ParametrosApuracao& p);
// The undo of the closing of month `mes` over the range `inicial`..`final`, written inside the
// caller's transaction and posting run (a way back undoes several closings in one transaction).
// A refusal of the range (5736) or any failure throws, its text in what(). Answers how many
// entries of batch 992 were deleted.
long DesfazApuracaoDoMes(Sessao& sessao, ExecucaoSaldos& run, int mes, const std::string& inicial,
                         const std::string& final);

// The window's "&Executar": the company's writer lock (5293 and no at once while another
// station's process holds it, before any check or question), the checks, the exclusive opening of the company (216 and no when
// another station has it), the run of the mode (the closing by option 12), after a closing the
// settings file "Apuracao.Txt" (result account, first and last account, history; 5153 when it
// cannot be written, the closing stays), then the company opened shared again. Yes when the run
// committed.
bool ExecutaApuracao(Sessao& sessao, ParametrosApuracao& p);

// ---- the closing window's fields (each answers the text the box then shows)
// The day typed for month `mes`: 1 to the month's last day in two digits ("5" -> "05"); outside,
// message 84 and `anterior`.
std::string DiaApuracaoDigitado(Sessao& sessao, std::string_view texto, int mes, const std::string& anterior);
// The day the window proposes once month `mes` is chosen: the day the person typed in this
// opening of the window (`diaDigitado`, empty when none), cut down to the month's last day;
// without one, the month's last day. A closing dated before its month's end would leave the
// month's last days out of it, in the books and in the tax files alike.
std::string DiaAoMudarMes(const Sessao& sessao, std::string_view diaDigitado, int mes);
// An account typed: looked up as an account number when it holds a "." or is one character
// long, as a reduced code otherwise (the lookup's message when missing): the account number, or
// `anterior` when there is none.
std::string ContaApuracaoDigitada(Sessao& sessao, std::string_view texto, const std::string& anterior);
// The history typed, trimmed; empty: message 1241 and `anterior`.
std::string HistoricoApuracaoDigitado(Sessao& sessao, std::string_view texto, const std::string& anterior);

// The settings of the closing window as stored in "Apuracao.Txt" (empty texts when the file is
// missing or short; the history only when its line is not empty).
struct ConfiguracaoApuracao {
    std::string ContaResultado, ContaInicial, ContaFinal, Historico;
};
ConfiguracaoApuracao LeConfiguracaoApuracao(const Sessao& sessao);

}  // namespace ledra
