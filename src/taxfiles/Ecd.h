#pragma once
// The digital bookkeeping file (ECD) of the active company, year and currency slot: blocks 0, I,
// J and 9, written through the SPED writer (taxfiles/Sped.h) from the chart, the centre balances
// and the posted journal of a range of months, and the window's settings (taxfiles/ConfiguracaoEcd.h).
//
// Before anything is written the run checks the period, the journal and the chart (VerificaEcd):
// every problem that would make the authority refuse the file is one line of the company's error
// report, and the run then ends with message 5191 and no file. The file is produced whole or not
// at all: a stop (Esc answered Yes, message 2319) or a failure leaves an earlier file of the same
// name as it was.
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "taxfiles/ConfiguracaoEcd.h"

namespace ledra {

class Sessao;
class RelatorioProcesso;
struct ControleExecucao;

// The batch of the result closing (that of the entries made after it: kLoteAposApuracao).
inline constexpr int kLoteApuracaoEcd = 992;
// A line of the run's error report: an account filed as a result account (04) that holds a
// balance (%2) at the end of a closing's day, that day's closing lines in and its after-closing
// entries left out, outside every closing of that day (%1 the account); the file is still
// written. The closing's destination and an account inside its range have lines of their own
// (taxfiles/SaldosNaApuracao.h). The run then ends with kMensagemArquivoComProblemasEcd (%1 what
// the report holds) in place of 1220 or 5200.
inline constexpr int kMensagemResultadoNaoEncerrado = 5781;
inline constexpr int kMensagemArquivoComProblemasEcd = 5782;
// %1 the account, %2 the nature declared, %3 the nature to declare.
inline constexpr int kMensagemContaAcimaDoBalanco = 5842;

// Lines of the error reports of the ECD, the ECF and the MANAD: an account or a centre whose
// description the file would carry empty; a participant that 0150 would carry against its rules.
inline constexpr int kMensagemContaSemDescricao = 5510;
inline constexpr int kMensagemCentroSemDescricao = 5511;
inline constexpr int kMensagemParticipanteEcd = 5513;
// A run that would write the synthetic accounts' stored figures while the year's sums are pending
// (read from the stored mark once the run holds the company): nothing is written. %1 names what
// the file takes from them.
inline constexpr int kMensagemSomatoriaPendenteSped = 5514;
// Lines of an error report (the MANAD's 0000 from the company register, the ECF's cash-book
// document): a field the file requires and would carry empty, and one it would carry otherwise
// than typed ("?" for a character its code page lacks); %1 names it.
inline constexpr int kMensagemCampoVazioSped = 5515;
inline constexpr int kMensagemCampoFormaSped = 5516;
// The layout the file follows (its I010 version is the year less 2011 from 2013 on).
inline constexpr int kAnoLeiauteEcd = 2018;

// The output path: company folder / kind "_" first three letters of the last month's name, year,
// ".Txt" (G "DiarioCompleto", R "DiarioResumido", A "DiarioAuxiliar", B "Balancete",
// S "Escrituracao", any other letter nothing).
std::filesystem::path CaminhoArquivoEcd(const Sessao& sessao, char livro, int mesFinal);
// The user income-statement file of a period: company folder / YYYYMM_NNN_slot_DRE.TXT.
std::filesystem::path CaminhoArquivoDRE(const Sessao& sessao, int ano, int mes);

// The company's databases lack the fields of the digital bookkeeping (a Null Aglutinacao or
// ReferenciaPLC on the chart's first account, or a Null EscrituracaoAuxiliar or
// PossuiParticipante in Fontes).
bool BaseSemCamposSped(Sessao& sessao);
// Batch 992 has its cover and at least one entry in the month.
bool ExisteApuracaoEcd(Sessao& sessao, int mes);
// The result closings of a range of months: each distinct date (month, day) of a posted, unmarked
// batch-992 entry, in date order.
std::vector<std::pair<int, int>> ApuracoesDoPeriodoEcd(Sessao& sessao, int mesInicial, int mesFinal);

// Checks one "_DRE.TXT" line (already decoded): ten fields in the J150 form, "J150", kind "T" or
// "D", level "1" or "2", an amount "0,00", "D" or "C", "D" or "R", and an empty tenth field.
bool LinhaDREValida(const std::string& linha);

// ---- the pre-check, one routine of its own (the MANAD uses its journal part)
// A side's history as the ECD writes it (I250): both lines, without quotes, trimmed, one blank
// between them.
std::string HistoricoEcd(const std::string& linha1, const std::string& linha2);
// The check of every file that writes an entry's history, which the layouts require: a history
// the file would write empty (sped::VazioNoArquivo of the text as that file composes it, so that
// one of bars, tabs or line breaks alone counts as empty) is a line of the run's error report,
// 1132 for a debit side and 1134 for a credit side, with the entry and the side's account.
// Answers whether it was.
bool ApontaHistoricoVazio(Sessao& sessao, RelatorioProcesso& relatorio, char lado, const std::string& historico,
                          long registro, int lote, int mes, int dia, const std::string& conta);
struct OpcoesVerificacaoEcd {
    int MesInicial = 1, MesFinal = 12;
    char Livro = 'G';
    bool Plano = true;        // the chart's rules too (parents, natures, levels)
    bool Lancamentos = true;  // the journal of the range (false: the chart alone)
    // The ECD's own rules of an entry's sides (negative named centre, centre-kept accounts);
    // without them a side is checked for the shared entry check and for split rows naming a
    // centre the register lacks (1101) only.
    bool RegrasEcd = true;
    // A side's history as the file composes it from the entry's two history lines (the ECD's
    // by default); a side whose history the file would write empty is a line 1132/1134
    // (ApontaHistoricoVazio). Null: the file writes no history, and none is checked.
    std::string (*Historico)(const std::string& linha1, const std::string& linha2) = HistoricoEcd;
    // The names the file carries: every unmarked account's description (its chart record) and,
    // when any account keeps centre balances, every registered centre's (its centre record). One
    // empty once written is a line naming it and where it is filled (5510, 5511).
    bool DescricoesContas = true;
    bool DescricoesCentros = true;
    // An account of level 1 or 2 declared outside the balance sheet (04, 05 or 09) above accounts
    // declared in it (01, 02 or 03): the balance sheet (J100) leaves it out, and what the accounts
    // below it hold out of its level-1 totals when it is a root. A line of the report naming it
    // with the nature to declare (kMensagemContaAcimaDoBalanco); it does not stop the ECD, whose
    // last text then says so. A root declared 02 above equity (03) is the usual chart and silent.
    bool ContasAcimaDoBalanco = false;
};
// Amount moved to the other side for an account (or account and centre row) in a month: a
// negative split row on "00.000", written with the other indicator and its absolute value.
// Key: internal account code, centre ("" for an account not kept by centre), month.
using InversoesEcd = std::map<std::tuple<long, std::string, int>, double>;
// Walks the posted, unmarked entries of the range and the chart; writes each problem through
// `relatorio` (opened by the caller) and answers how many there were; fills `inversoes`.
int VerificaEcd(Sessao& sessao, const OpcoesVerificacaoEcd& opcoes, RelatorioProcesso& relatorio,
                InversoesEcd* inversoes = nullptr);

// The signatory tabs: "J930-S" (0, the company's signatory, boxes 0 to 4 and 10 to 14) and
// "J930-C" (1, the accountant, boxes 5 to 9 and 15 to 19). A tab whose boxes are all blank is not
// written.
bool SignatarioEmBrancoEcd(const ConfiguracaoEcd& c, int aba);
// The substitute signatory (J932, boxes 20 to 29) is given: one of its boxes is not blank.
bool SubstitutoInformadoEcd(const ConfiguracaoEcd& c);
// The book replaces one already filed: 0000's purpose indicator (from 2013, not in the FCONT mode)
// on "1 = Substituta". Such a book names the hash of the book it replaces and the signatories of
// its verification term (J932, every box the other signatory tabs require); the term itself
// (J801) is made outside the program, which the run says where it reports the file written
// (kMensagemSubstitutaSemTermoEcd).
bool SubstitutaEcd(const ConfiguracaoEcd& c, int ano);
// The report of a substitute book written: %1 the report of any book written (1220 or 5200), then
// that its verification term (J801) is still to be added where the book is signed.
inline constexpr int kMensagemSubstitutaSemTermoEcd = 5565;
// The auditors (J935, boxes 30 to 32) are given: one of their boxes is not blank.
bool AuditorInformadoEcd(const ConfiguracaoEcd& c);
// Every field of the file that a person fills (taxfiles/CamposInformadosSped.h) is checked before
// anything is written: the empty required ones are told by 5311, a CPF or CNPJ of a signatory's
// box the authority refuses (not 11 or 14 digits, wrong check digits, one digit repeated) by 5411
// (leaving such a box only warns, messages 86 and 94), a field of another form by 5470, each named
// where the person fills it, all told in the same run.

// The book form "S" (the SCP's own book) and 0000's TIP_ECD 2 ("ECD da SCP") go together: true
// when they agree (or the year's 0000 has no TIP_ECD).
bool TipoEcdConfereEcd(const ConfiguracaoEcd& c, int ano);
// 0000's NIRE indicator (from 2013) against the NIRE of I030: true when they agree.
bool NireConfereEcd(const ConfiguracaoEcd& c, int ano);

struct ResultadoEcd {
    int Mensagem = 0;           // the last message of the run (1220, 5200, 5887, or why it ended)
    bool Gerado = false;        // the file was put in place
    // lines of the error report (the pre-check's, the accounts above the balance sheet's, the
    // unbalanced days, the result accounts not closed, the balance sheet that does not close)
    int Problemas = 0;
    std::filesystem::path Arquivo;
    long long Linhas = 0;
};

// The question of 0000's IDENT_MF, asked by the run before the file is opened. Yes ends the run
// with message 5410: the system keeps no balances in a functional currency.
inline constexpr const char* kPerguntaMoedaFuncional = "Identificação de Moeda Funcional (S/N) ?";

// The run of the window's "Executar": saves the settings first, then the checks of the start
// (1004, 1167, 1191, the fields a person fills: empty 5311, a refused CPF/CNPJ 5411, another form
// 5470, all told when found together, the book form against TIP_ECD 5361, the NIRE 5312, 1219, 5197), then under the
// lock the statements over pending sums (5514), the fiscal year's closing date without its closing (5360) and the income-statement file
// (24/5196), the pre-check (5191), the months without balances (5195), the functional-currency
// question (5410 after Yes), and the file (5315 when it cannot be written). `controle` (may be
// null) is the window's stop request, read at every record. The file is one state of the books:
// after the questions the run takes the company's writer lock (waiting with the progress window
// when it has a stop request, refused at once with 5293 otherwise; 5294 when the wait is given
// up), copies the company's files (data/CopiaEmpresa.h), lets the lock go and reads the copy.
// A file written with days whose debits and credits differ ends with 5200; with result accounts
// left with a balance on a closing's day (kMensagemResultadoNaoEncerrado), with accounts of level
// 1 or 2 above the balance sheet's accounts (OpcoesVerificacaoEcd::ContasAcimaDoBalanco), or with
// a balance sheet whose level-1 lines do not close, with kMensagemArquivoComProblemasEcd naming
// each; all are lines of the error report and counted in Problemas. The balance sheet is added up
// from the J100 lines as written (whole cents, each signed by its D/C indicator), the assets'
// against the liabilities' and equity's, at the end of J005's period, and at its start when the
// period starts in January or the month before holds a closing (else the result of the months
// before is still open there); a line (kMensagemBalancoNaoFecha) gives both totals, the
// difference and the cause found: such an account above the balance sheet's, or result accounts
// left with a balance by batch 995 after the month's closing (SaldosDoLote995). Over a year that
// holds closings undone by a way back and not made again, or entries held with them
// (core/Retencao.h), the file is written all the same and the run ends with 5887 instead: its own
// last words (its success left out), then what is held and the way.
ResultadoEcd GeraEcd(Sessao& sessao, const ConfiguracaoEcd& configuracao, ControleExecucao* controle = nullptr);

}  // namespace ledra
