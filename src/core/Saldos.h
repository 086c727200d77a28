#pragma once
// Month balances of one balance row: the stored month columns of a chart row (`Plano`) or of an
// account x cost-centre row (`SaldoCentros`) turned into the month figures that reports, the
// balance viewer, the code expander and the processes read.
//
// Both loaders fill the six month arrays of the session (Sessao::SaldoAcumuladoMes, DebitoMes,
// CreditoMes, SaldoMes, PrevistoMes, MovimentoMes; indexes 0 to 12) and overwrite them on every
// call, so a reader takes what it needs before the next load:
// - SaldoAcumuladoMes[0] is the opening balance of the year; [m] the balance at the end of month m,
//   positive on the side of the account's nature. The result-closing amount never enters it.
// - DebitoMes, CreditoMes, SaldoMes (result-closing amount), PrevistoMes (budget): the stored
//   figures of month m. Index 0 is not written.
// - MovimentoMes[m]: the nature side less the other side, rounded to 2 decimals; in a month
//   with neither debits nor credits, that month's result-closing amount.
// Months 1 to n hold the row's figures; months n + 1 to 12 hold zero in every array.
//
// The nature (`Plano.Natureza`, "D" or "C") orders the sides; any other nature makes both sides
// zero in every month (the stored figures are still copied into their arrays).
//
// The loaders read the current rows and move nothing. They report nothing: a field that cannot
// be read (no current row, a failed read) or that holds Null counts as zero. A read another
// station's save kept out (db::LeituraRecusada) reaches the caller instead: it is no zero balance;
// the arrays then hold zero, never a figure of the row loaded before.
namespace ledra {

class Sessao;
namespace db {
class Tabela;
}

// The current row of the session's chart (Fonte.TabPlano). n is the last month to load, 0 meaning
// 12 (above 12 is taken as 12, below 0 loads no month). Yes when the account has something to
// show: an opening balance greater than zero, a month whose debits plus credits are greater than
// zero, or an account number of one character (the top account of a group), whatever its values.
bool CarregaMesesConta(Sessao& sessao, int n);

// The current row of the session's centre balances (Fonte.TabSaldosCentro), with the nature of
// the current chart row, which must be the account the centre row belongs to. Yes when the
// opening balance is greater than zero or a month has a debit or credit other than zero. Unlike
// the chart's, the balance at the end of a month is not rounded again after the month's movement
// is added (only the movement is rounded).
bool ValoresCentro(Sessao& sessao, int n);

// The same over other recordsets (the destination set's, for processes that work on another
// company or year). A null recordset counts as one without a current row.
bool CarregaMesesConta(Sessao& sessao, int n, const db::Tabela* plano);
bool ValoresCentro(Sessao& sessao, int n, const db::Tabela* saldosCentro, const db::Tabela* plano);

}  // namespace ledra
