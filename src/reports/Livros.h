#pragma once
// The builders of the books and statements and their windows' built-in models. Each builder is
// the `MontaRelatorio` of its report window (reports/JanelaRelatorio.h): it reads the run's
// parameters from the model (the parameters step stored them there), selects, writes its lines
// into the report sheet of the window's workbook and sets `linhas` to its result (the last row
// of a finished report, 0 otherwise). They run in the frame of reports/QuadroLivro.h.
//
// The journal is read per account through its account indexes ("DebiMêsDia", "CredMêsDia"):
// a walk from (account, month, day) gives that side's entries by date and then by entry number.
// Where a book lists a day in the journal's order ("MêsDiaLote": batch, then entry), the two
// sides' walks of the day are merged on (batch, entry); an entry with the account on both sides
// gives its debit line first.
#include <memory>

namespace ledra {

class ShellRelatorio;
namespace planilha {
class Pasta;
}

// Journal (111, "Diário"): every posted entry of the period, a line per side. At the row limit
// the closing line takes the limit row and the report is finished.
void MontaDiario(ShellRelatorio& shell, long& linhas);
// Ledger (112, "Razão").
void MontaRazao(ShellRelatorio& shell, long& linhas);
// Account statement (114, "Extrato de contas").
void MontaExtrato(ShellRelatorio& shell, long& linhas);
// Periodic trial balance (116, "Balancete periódico").
void MontaBalancete(ShellRelatorio& shell, long& linhas);
// Cash book (113, "Livro caixa"). The balance of a credit-nature account moves by the day's
// outflows less its inflows, as its opening balance is signed.
void MontaLivroCaixa(ShellRelatorio& shell, long& linhas);

// Balance sheet (117, "Balanço patrimonial"): the groups of reports/Balanco.h (the company's asset
// and liability groups, and a group whose root is declared asset, liability or equity), message
// 1227 when the group accounts' balances of the assets' side and of the other differ.
void MontaBalanco(ShellRelatorio& shell, long& linhas);
// Profit and loss statement (118, "Lucros x Prejuízos").
void MontaLucroPrejuizo(ShellRelatorio& shell, long& linhas);

// Analytical listing of entries (121): the selected entries, each with its debit and credit lines
// and their cost-centre splits. At the row limit the report is finished with the rows written.
void MontaAnalitico(ShellRelatorio& shell, long& linhas);

// LALUR, part A (115): the accounts the chart marks for the LALUR and the summary of the real
// profit. At the row limit the report is finished with the rows written.
void MontaLalur(ShellRelatorio& shell, long& linhas);

// Trial balance by cost centre (130, "Balancete em centros"): the trial balance with, under each
// account that carries centre balances, a line per centre.
void MontaCcuBalancete(ShellRelatorio& shell, long& linhas);

// Budget against actual by cost centre (141), for the active month. Options 6 and 18 leave out an
// account or a centre row only when its debits, credits and month balance are all 0.
void MontaCcuPrevisao(ShellRelatorio& shell, long& linhas);

// Entries by cost centre (132, "Lançamentos em centros"): per selected centre the posted entries
// of the period split to it, a line per split row (the credit row of an entry before its debit
// row), the centre's running balance, day totals (option 36) and period totals. With an account
// selection only entries that touch a chosen account, with all their split rows.
void MontaCcuLancamento(ShellRelatorio& shell, long& linhas);

// Result by cost centre (119, "Resultado em centros"): per selected centre a line per split row of
// the period (option 14: per account, the amounts of a second split added into its line), the
// line's result and the running result as formulas, the centre's totals. Only accounts of the
// ticked groups.
void MontaCcuResultado(ShellRelatorio& shell, long& linhas);

// Ledger by account and cost centre (128, "Razão em centros"): per selected analytic account that
// carries centres and per selected centre of it, the posted entries of the period whose side on
// the account was split to the centre, with the openings, the centre's running balance, centre
// totals (option 37) and the account's totals. Options 6 and 7 of a stored model leave out an
// account only when every month's figures of the period are 0, or when it has no debits and
// credits.
void MontaCcuRazao(ShellRelatorio& shell, long& linhas);

// Twelve-month statement by cost centre (129, "Demonstrativo em centros"): per selected centre its
// analytic accounts (by internal code) with the net movement of each month of the period and a row
// sum formula; the centre's heading row carries its result per month. Column 6 (opening balance)
// only with option 31; months outside the period hidden. At the row limit the last centre still
// gets its results and the columns are hidden.
void MontaCcuDemonstra(ShellRelatorio& shell, long& linhas);

// Management report by cost centre (131, "Relatório gerencial"): per selected centre, group by
// group in chart order (option 13: "ContaDes"), the accounts with a balance row in the centre,
// their figures for the period and their shares in the group's closing balance.
void MontaCcuGerencial(ShellRelatorio& shell, long& linhas);

// Withholding report by cost centre (127, "Informe de recolhimento"): per selected centre its
// header block (the register's codes expanded), and per related account with a balance row in the
// centre its debit-side then credit-side split lines of the period, signed by the account's
// nature; account totals as sum formulas (option 38) and the payment total (option 37).
void MontaCcuDirf(ShellRelatorio& shell, long& linhas);

// The built-in models (sheets "Estrutura", "Relatório", "Auxiliar"; the title names the factory
// copy).
std::shared_ptr<planilha::Pasta> ModeloInternoDiario();
std::shared_ptr<planilha::Pasta> ModeloInternoRazao();
std::shared_ptr<planilha::Pasta> ModeloInternoExtrato();
std::shared_ptr<planilha::Pasta> ModeloInternoBalancete();
std::shared_ptr<planilha::Pasta> ModeloInternoLivroCaixa();
std::shared_ptr<planilha::Pasta> ModeloInternoBalanco();
std::shared_ptr<planilha::Pasta> ModeloInternoLucroPrejuizo();
std::shared_ptr<planilha::Pasta> ModeloInternoAnalitico();
std::shared_ptr<planilha::Pasta> ModeloInternoLalur();
std::shared_ptr<planilha::Pasta> ModeloInternoCcuBalancete();
std::shared_ptr<planilha::Pasta> ModeloInternoCcuPrevisao();
std::shared_ptr<planilha::Pasta> ModeloInternoCcuLancamento();
std::shared_ptr<planilha::Pasta> ModeloInternoCcuResultado();
std::shared_ptr<planilha::Pasta> ModeloInternoCcuRazao();
std::shared_ptr<planilha::Pasta> ModeloInternoCcuDemonstra();
std::shared_ptr<planilha::Pasta> ModeloInternoCcuGerencial();
std::shared_ptr<planilha::Pasta> ModeloInternoCcuDirf();

}  // namespace ledra
