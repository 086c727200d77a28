#pragma once
// The parameters of the report being run: which report, in which mode, over which period, cost
// centres, batches and accounts, with which groups and levels, from which page, with which free
// texts and options. The report window sets `Relatorio` and `Modo`, the model framework fills the
// rest from the parameters stored in the model or from the report's defaults
// (models/Parametros.h), the parameters dialog lets the user change them, and the builders, the
// code expander (page number and period) and the selection of report rows read them. The session
// holds the one record of the run under way (Sessao::ParametrosRelatorio).
//
// The fields keep their declaration order; each is stored in the model's "Auxiliar" sheet,
// column 2, in the row named beside it (models/Parametros.h). Element 0 of the arrays is unused.
// "Integer" fields hold 16-bit values and are clamped to that range when read from a model.
#include <array>
#include <string>
#include <vector>

namespace ledra {

struct ParametrosRelatorio {
    int Relatorio = 0;            // row 49: the report id, the command number of the window that runs
    std::string TextoExtra;       // row 50: kept with the parameters, read by nobody
    int Modo = 0;                 // row 48 (never read back): kind of the run (2 accounts, 3 entries,
                                  // 8 batch covers, 9 cost centres), set by the caller
    std::string DataInicial;      // row 10: "dd/mm/yyyy", start of the period
    std::string DataFinal;        // row 9: end of the period
    std::string DataAcumulado;    // row 11: start of the accumulated period
    long SerialInicial = 0;       // day serials of the three dates (not stored; 0 for no date)
    long SerialFinal = 0;
    long SerialAcumulado = 0;
    std::string CentroInicial;    // row 2: a cost-centre range, "NN.NNN"
    std::string CentroFinal;      // row 1
    std::string CentroExtra;      // row 3: emptied by every writer, read by none
    std::string ListaCentros;     // row 59: the "[CENTROS]" list file
    int SelecaoCentros = 1;       // row 58: 1 all, 2 list file, 3 range (0 when not offered)
    int LoteInicial = 0;          // row 52: a batch range
    int LoteFinal = 0;            // row 51
    int LoteExtra = 0;            // row 53: set to 0 by every writer, read by none
    std::string ListaLotes;       // row 57: the "[LOTES]" list file
    int SelecaoLotes = 1;         // row 56: 1 all, 2 list file, 3 range (0 when not offered)
    std::string ContaInicial;     // row 5: account numbers (with their dots) bounding a range
    std::string ContaFinal;       // row 4
    std::string ContaResultado;   // row 8: the result account
    std::string ListaContas;      // row 6: the "[PLANO]" list file
    int SelecaoContas = 1;        // row 7: 1 all, 2 list file, 3 range, 4 marked accounts, 5 groups
    std::array<int, 10> GrupoMarcado{};  // rows 39..47 (38 + g): 1 when chart group g is chosen
    // rows 30..38 (29 + g) and 21..29 (20 + g): lowest and highest account level of group g
    std::array<int, 10> GrauInicial{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int, 10> GrauFinal{9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    std::array<int, 10> SaldoAntesApuracao{};  // rows 12..20 (11 + g): balances before the closing
    long PaginaOficial = 0;       // row 55: the company's official page number, read by nobody
    long PaginaInicial = 1;       // row 54: the first page number of the report (code G005)
    std::array<std::string, 11> Textos{};    // rows 61..70 (60 + n): free texts, stored as entries
    std::array<int, 51> OpcoesRelatorio{};   // rows 71..120 (70 + n): option n on (1) or off (0)
};

}  // namespace ledra

namespace ledra {

// The template bookkeeping of the report being built, set by IniciaRelatorio
// (models/ExecucaoRelatorio.h) and valid until the next run: how many rows at the top of the
// structure sheet form the template (row 1 the headings), how many columns, their heights and
// widths (twips, index 1 up; element 0 unused), and whether the builder wrote report lines (the
// run clears it before the builder; the builder sets it, and clears it again when stopped).
struct ModeloEmExecucao {
    long LinhaInicialModelo = 0;
    long ColunasModelo = 0;
    std::vector<long> AlturasLinhaModelo;
    std::vector<long> LargurasColunaModelo;
    bool RelatorioComLinhas = false;
    // FinalizaRelatorio finished a report with lines (cleared by IniciaRelatorio): a run that was
    // stopped, failed or never reached FinalizaRelatorio is not stamped as generated.
    bool RelatorioFinalizado = false;
};

}  // namespace ledra
