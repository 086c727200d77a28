#pragma once
// The MANAD file of the social-security authority for the active company, year and currency slot:
// block 0 (the company), block I (chart, cost centres, monthly balances, the posted journal of a
// range of months, the result accounts at each closing of the result inside the range) and block
// 9, one record per line in the MANAD form ("0000|f1|f2": no bar before the kind or after the last
// field), Windows-1252, CR LF, written through the SPED writer (taxfiles/Sped.h) with its counts.
//
// Before anything is written the run checks the company register's fields that 0000 carries (the
// name, the CNPJ or CPF with its check digits and the state required), walks the chart (every
// account the file lists needs a MANAD nature 1 to 5) and the posted, unmarked entries of the
// range (the shared entry check, split rows naming a centre the register lacks, and a side whose
// history I200 would write empty): each problem is a line of the company's error report and the
// run then ends with message 5223 and no file. The file is produced whole or not at all; an
// earlier file of the same name stays as it was after a failure.
//
// When asked, the file is then merged with the MANAD file of the payroll program
// (taxfiles/ManadMescla.h) into a third file.
#include <array>
#include <filesystem>
#include <string>

namespace ledra {

class Sessao;

// The names the window shows. The file of the run, relative to the data folder:
// "FONTE007\IN12_Jan06_a_Jun06.TXT" (company 7, 2006, January to June).
std::string NomeArquivoManad(const Sessao& sessao, int mesInicial, int mesFinal);
// The run's file in the company folder as it exists.
std::filesystem::path CaminhoArquivoManad(const Sessao& sessao, int mesInicial, int mesFinal);
// The default merged file, a whole path in the company folder:
// ".../Fonte007/Manad_LedraFolha_JanJun2006.TXT" (one month: "..._Mar2006.TXT").
std::string NomeMescladoManad(const Sessao& sessao, int mesInicial, int mesFinal);

// The payroll box's text when the window opens (no file chosen yet).
inline constexpr const char* kTextoFolhaManad = "<-- Selecione arquivo TXT da Folha de Pagamento a agrupar [F3]";

struct PedidoManad {
    int MesInicial = 1, MesFinal = 1;
    bool Mescla = false;           // merge with the payroll program's MANAD file
    std::string ArquivoFolha{};     // the payroll box as typed
    std::string ArquivoMesclado{};  // the destination box as typed ("" takes the default name)
};

// The result accounts that I250 files and that keep a balance at the end of a closing's day of the
// range (taxfiles/SaldosNaApuracao.h): a line each in the run's error report, told beside the
// problems of the check; the file is still written, and the run ends with this message in place
// of 1309 (%1 "Arquivo magnético do LEDRA gerado", or "Arquivo magnético e agrupamento gerados").
inline constexpr int kMensagemManadResultadoComSaldo = 5817;

struct ResultadoManad {
    int Mensagem = 0;        // the last message of the run (1309 when it ended well, or why it stopped)
    bool Gerado = false;     // the MANAD file is in place
    bool Mesclado = false;   // the merged file is in place
    int Problemas = 0;       // lines of the error report (the check's and the result accounts')
    std::filesystem::path Arquivo, ArquivoMesclado;
    long long Linhas = 0;    // lines of the MANAD file
    // The merge frame (1 "Contabilidade :", 2 "Folha de Pagamento :", 3 "Contabilidade+Folha :",
    // 4 "Registros Duplicados :", 5 "Total de Registros :"); index 0 unused.
    std::array<long long, 6> Contagens{};
};

// The run of the window's "&Executar": the checks (1167; with the merge 204 for an empty payroll
// box, 24 for a missing payroll file, 5319 for a damaged one (FolhaManadCompleta), 5220 for a
// merged file that is one of the other two, 204 for one that cannot be written), question 1219,
// the company (114), the writer lock and the copy of the company's files read from then on
// (data/CopiaEmpresa.h), the pre-check (5223), the file (204 when it cannot be
// written), the merge (its own message when it fails: the MANAD file stays), and the end message
// 1309 (kMensagemManadResultadoComSaldo when the report names result accounts); over a year that
// holds closings or entries of a way back, 5887 with that end's words (its success left out), what
// is held and the way.
ResultadoManad GeraManad(Sessao& sessao, const PedidoManad& pedido);

}  // namespace ledra
