#pragma once
// The conversion of the active month of currency slot 0 into another currency slot of the same
// company and year, every amount divided by the destination currency's rate (of its day, or one of
// the month's two averages): the chart (opening balances on request, budgets, new accounts
// created) and the month's covers and entries of batches 0 to 990, copied unposted.
//
// One transaction covers the company's and the destination's databases; the destination is
// attached only while the run lasts. The destination month is emptied first (its entries and
// covers of every batch; 5172 asks first when batches above 990 would go) and the month's debit,
// credit and closing columns of every destination account and centre row become 0, and so do its
// month's budget and, when the openings are converted, its opening: a second run of the month
// leaves nothing of the first in a row the source no longer holds (an account deleted there, a
// centre taken off an account: listed, 5640 and 5641, with what they held), nor adds its rounding
// on "00.000" to an earlier run's. What the source gained since reaches the destination: a centre
// row its account lacks there is added and converted (5710), an account that started keeping
// centres starts keeping them there (5711), and one that stopped keeping them stops there, its
// centre rows gone (5747); these are listed under a heading of their own, after the run's
// problems. A description is the destination's own and stays: each account whose description
// there differs from the source's is listed with both texts under another heading (5749).
// An account found there by its reduced code only is left out, "não alterado": it keeps what it
// held. Each copied
// entry follows the destination chart: a side whose account has cost centres carries its split
// completed on "00.000", a side whose account has none carries no split; an entry the destination
// could not post (an account missing there, synthetic or marked for deletion, a centre without a
// balance row) is left out and reported (5173). A split row never comes out negative, nor at zero
// (a row that converts to nothing is dropped). A batch whose written lines agreed in the source
// (a line converting to nothing counting among them at 0,00) has converted sides that agree,
// under every method: each side equals its source total converted
// as a whole (the rounding on the side's largest line and its split), and where lines on days of
// different rates, or a side converting to nothing, still leave them apart, they are brought
// together on one side's largest line (a line brought to 0,00 is not written) and the batch is
// reported (5480, 5572), or, where no line can take the difference, listed as open (5575); a batch
// left with no line is named (5577) and keeps its cover. A copied cover's control value is the
// sum of its converted entries plus what the destination batch still waits for, converted at the cover's rate: what
// the source batch waited for and the lines left out for want of a rate, converting to nothing (in
// a batch whose sides were not brought together) or refused (on a cover's day without a rate, at the nearest earlier day's rate; none: no control,
// reported with 5420). With the opening balances, analytic openings that balanced in the source
// balance in the destination (each side's rounding on its largest opening, and on that account's
// "00.000" row), an account's centre openings that agreed with it in the source are brought to its
// converted opening on "00.000", and every synthetic opening is the sum of the accounts below it.
// The openings are converted at the rate of 1 January or, without one, at the nearest earlier
// rate; with none on or before that day the run is refused (5520) before anything is written.
// Each account's month budget is converted by itself, its centre budgets that agreed with it in
// the source are brought to it on "00.000", and every synthetic budget (and each of its centre
// rows) is the sum of the accounts below it, as the openings are.
// Problems go to the company's error report. The entries are written as they are converted: the
// run keeps no more of a batch in memory than its totals and its largest lines.
#include <array>
#include <string>
#include <vector>

namespace ledra {

class Sessao;

inline constexpr int kMensagemDestinoFechado = 5171;
inline constexpr int kMensagemDestinoComLotesReservados = 5172;
inline constexpr int kMensagemLancamentoNaoConvertido = 5173;
inline constexpr int kMensagemCapaSemCotacao = 5420;
// The error report's block of a batch balanced in the source whose lines on days of different
// rates left its converted sides apart: its number; then both sides and the difference put on the
// credit side's largest line (or, too large for it, on the debit side's).
inline constexpr int kMensagemLoteCotacoesDiferentes = 5480;
inline constexpr int kMensagemDiferencaNoCredito = 5481;
inline constexpr int kMensagemDiferencaNoDebito = 5482;
// The block of a batch balanced in the source whose one side converted to nothing or to too
// little to take its rounding: its number; then both sides and the difference taken off the other
// side's largest line, which it brought to 0,00, so that the line is not written.
inline constexpr int kMensagemLoteLadoConvertidoEmNada = 5572;
inline constexpr int kMensagemDebitoZerado = 5573;
inline constexpr int kMensagemCreditoZerado = 5574;
// A batch balanced in the source whose converted sides no line could bring together without going
// below 0,00: its number, then both sides and the difference; the batch stays open.
inline constexpr int kMensagemLoteAberto = 5575;
inline constexpr int kMensagemLadosDoLoteAberto = 5576;
// A batch with lines in the source none of which is left in the destination (its cover is kept).
inline constexpr int kMensagemLoteSemLancamentos = 5577;
// A row of the destination chart that the source no longer holds, which the run set to 0 in what
// it writes (the month's budget; the opening when it converts the openings): an analytic account
// without an account of its number in the source (its number, its reduced code, what it held), and
// a centre row of an analytic account that the source account lacks (the account, the centre, what
// it held). Listed in the error report as problems of the run.
inline constexpr int kMensagemContaSemOrigem = 5640;
inline constexpr int kMensagemCentroSemOrigem = 5641;
// The other way round: a centre row of a source account that its destination account lacks (a
// centre given to the account after an earlier run), added to it and converted (the account, the
// centre); and a destination account without centres whose source account now keeps them, marked
// as keeping them, its "00.000" row taking what the account holds there that the run does not
// write (the account). Listed in the error report, which the window then offers; not problems of
// the run, which leaves nothing out.
inline constexpr int kMensagemCentroIncluidoNoDestino = 5710;
inline constexpr int kMensagemContaPassouATerCentros = 5711;
// The mirror of 5711: a destination account keeping centres whose source account keeps none, no
// longer keeping them and its centre rows deleted (the account).
inline constexpr int kMensagemContaDeixouDeTerCentros = 5747;
// The heading in the error report of the rows converted with an adjustment in the destination
// (5710, 5711, 5747 and the accounts of the other nature, 5495), apart from the heading of what
// was not converted.
inline constexpr int kMensagemTituloAjustes = 5746;
// The heading of the accounts whose description in the destination differs from the source's,
// which the destination keeps; and its line: the account, the source's description and the
// destination's, as read (blanks at both ends aside).
inline constexpr int kMensagemTituloDescricoes = 5748;
inline constexpr int kMensagemDescricaoDiferente = 5749;
// The opening balances are to be converted and the destination currency has no rate on or before
// 1 January: the currency and the date.
inline constexpr int kMensagemSemCotacaoInicial = 5520;

struct ParametrosConversaoMoeda {
    int MoedaDestino = 1;   // 1 to 9
    int Metodo = 1;         // 1 the day's rate, 2 the average of the days with a rate, 3 of the month's days
    bool SaldosIniciais = false;  // convert the opening balances by the rate of 1 January (or the last before it)
};

// The month's rates of the destination currency. A stored rate of 0 (or one that rounds to 0 at
// 5 decimals) is no rate, wherever a rate is read: its day has none, and it counts in neither the
// number of rated days nor their sum.
struct CotacoesMes {
    std::array<double, 32> dia{};  // rounded to 5 decimals; 0 for a day without a rate
    long quantidade = 0;           // rows of the month with a rate
    double soma = 0;               // their rates as stored
    double mediaCotados = 0, mediaMes = 0;
    // The rate of the openings: of 1 January or, without one, of the nearest earlier day that has
    // one (as stored, not rounded); 1 when the openings are not converted or no such rate exists.
    double inicial = 1;
    long dataInicial = 0;  // the day serial of that rate; 0 for none
    // The rate of an entry or a cover of day `d`, and the monthly rate of the budgets.
    double Taxa(int metodo, int d) const;
    double Mensal(int metodo) const;
};
CotacoesMes LeCotacoesMes(Sessao& sessao, int moeda, bool saldosIniciais);

// The destination slots of the window's list: "s - " symbol ": " sixth text, slots 1 to 9, read
// from the currency file without changing the session's slot.
std::vector<std::string> ListaMoedasConversao(const Sessao& sessao);

struct ResultadoConversaoMoeda {
    bool concluida = false;      // committed
    bool mostraErros = false;    // the error report holds problems
    long inconsistencias = 0;
    long convertidos = 0;
};

// "&Executar" of the currency-slot conversion window, from the closed-month check and the
// question 1199 to the shared reopening of the company.
ResultadoConversaoMoeda ConverteMoeda(Sessao& sessao, const ParametrosConversaoMoeda& p);

}  // namespace ledra
