#pragma once
// The ECF file (Escrituração Contábil Fiscal) of the active company and year: blocks 0, J, K, Q,
// Y and 9 from the window's settings (taxfiles/ConfiguracaoEcf.h), the company register, the
// chart, the centre balances and the posted journal, written through the SPED writer
// (taxfiles/Sped.h) with five-field 9900 lines. The file is produced whole or not at all: a stop
// (Esc answered Yes, message 2319) or a failure leaves an earlier file of the same name as it was.
#include <filesystem>
#include <string>
#include <vector>

#include "taxfiles/ConfiguracaoEcf.h"

namespace ledra {

class Sessao;
struct ControleExecucao;

// The layout year of the ECF's "0005" version.
inline constexpr int kAnoLeiauteEcf = 2018;

// Block K with data and periods whose last month has no closing of the result (batch 992) while
// a result account that K355 writes holds a balance at that month's end; %1 names the periods.
// Quarterly periods (%2 the closings of the year, to be undone first), and the year. K355 carries,
// for each period, what every closing inside its months recorded, summed.
inline constexpr int kMensagemTrimestresSemApuracao = 5475;
inline constexpr int kMensagemAnoSemApuracao = 5476;

// The chart's mapping to the authority's referential chart (J051), which the authority requires
// for the analytic accounts of natures 01 to 04: each such account with a balance or a movement in
// the year and no referential account is a line of the run's error report (5567, %1 its
// description, %2 its nature), and the file, still written, is reported by 5566 (%1 how many) in
// place of 1220. Only a file that carries the chart (J050) looks for them.
inline constexpr int kMensagemEcfSemReferencial = 5566;
inline constexpr int kMensagemContaSemReferencial = 5567;

// The result accounts that K355 files (declared 04) and that keep a balance at the end of a
// closing's day of the year, as the ECD names them (taxfiles/SaldosNaApuracao.h): a line each in
// the run's error report; the file is still written, and the run ends with
// kMensagemEcfResultadoComSaldo in place of 1220 or 5566 (%1 empty, or, when accounts lack their
// referential account too, two line breaks and kMensagemEcfSaldoSemReferencial with their number).
inline constexpr int kMensagemEcfResultadoComSaldo = 5815;
inline constexpr int kMensagemEcfSaldoSemReferencial = 5816;
// The balances K155 writes, added up in each period of block K as written (the accounts declared
// 01 against those declared 02 and 03, at the period's end and at its start; taxfiles/BalancoSped.h),
// do not close: a line each in the run's error report with the totals, the difference and the
// result accounts left with a balance by batch 995 after the closing; the file is still written,
// and the run ends with kMensagemEcfResultadoComSaldo when result accounts hold a balance on a
// closing's day (their lines give the cause), else with this one in place of 1220 or 5566 (%1 as
// kMensagemEcfResultadoComSaldo's).
inline constexpr int kMensagemEcfK155NaoFecha = 5848;

// The end date of 0000 for an event date D (ddmmyyyy) of situation 8 or 9: the day before it;
// "" when D is 1 January (refused by the run, message 5211).
std::string DiaAnteriorEcf(const std::string& data);

// The cash accounts of a "[PLANO]" list file: its reduced codes, each once, in the order of their
// first appearance; none when the file is missing or has another header.
std::vector<std::string> LeContasCaixa(const std::filesystem::path& lista);

// Every field of the file that a person fills (taxfiles/CamposInformadosSped.h) is checked before
// anything is written: the empty required ones are told by 5415, a CPF or CNPJ of the signatory's
// or the accountant's box the authority refuses by 5416, a field of another form by 5471, each
// named where the person fills it, all told in the same run.

struct ResultadoEcf {
    int Mensagem = 0;      // the last message of the run (1220, or why it ended)
    bool Gerado = false;
    int Problemas = 0;     // lines of the error report (the chart check, the cash book's histories, and
                           // in a file written, the accounts without a referential account and the
                           // result accounts with a balance on a closing's day)
    std::filesystem::path Arquivo;
    long long Linhas = 0;
};

// The run of the window's "Executar": saves the settings first, then the checks of the start (a
// posted, unmarked entry in the year 1191, the fields a person fills: empty 5415, a signatory's
// CPF or CNPJ 5416, another form 5471; 1219, the company 114, the year 5212, the event 5211),
// the chart check of the ECD (parents, natures) and the cash book's lines without a history (each
// problem a line of the error report, 5214 and no file; the accounts without a referential
// account and the result accounts with a balance at the end of a closing's day, lines of the same
// report that do not stop the file), the closings that block K reports (5475 quarterly, 5476 yearly; no file) and the file. `controle` (may be null) is the window's stop request. From the chart
// check on, the run reads a copy of the company's files taken under the company's writer lock (as
// the ECD's run does; data/CopiaEmpresa.h). A file written over a year that holds
// closings or entries of a way back ends with 5887 (its own end's words, its success left out,
// then what is held and the way).
ResultadoEcf GeraEcf(Sessao& sessao, const ConfiguracaoEcf& configuracao, ControleExecucao* controle = nullptr);

}  // namespace ledra
