#pragma once
// The parameters of the report being run: filled by the report parameters dialog, stored in and
// reloaded from the "Auxiliar" sheet of the model, and read by the code expander (page number and
// report period) and the selection of report rows. The session holds the one record of the run
// under way (Sessao::ParametrosRelatorio).
#include <array>
#include <string>

namespace ledra {

struct ParametrosRelatorio {
    int IdRelatorio = 0;          // the report id (its command number); 118 profit and loss
    std::string DataInicial;      // "dd/mm/yyyy": start and end of the report period
    std::string DataFinal;
    long DataInicialSerial = 0;   // the same two dates as day serials
    long DataFinalSerial = 0;
    std::string CentroInicial;    // a cost-centre range
    std::string CentroFinal;
    std::string ArquivoCentros;   // the cost-centre list file
    int ModoCentros = 1;          // 1 all, 2 list file, 3 range
    int LoteInicial = 0;          // a batch range
    int LoteFinal = 0;
    std::string ArquivoLotes;     // the batch list file
    int ModoLotes = 1;            // 1 all, 2 list file, 3 range
    std::string ContaInicial;     // account numbers (with their dots) bounding an account range
    std::string ContaFinal;
    std::string ArquivoContas;    // the account list file
    int ModoContas = 1;           // 1 all, 2 list file, 3 range, 4 marked accounts, 5 chart groups
    std::array<int, 10> GrupoMarcado{};  // 1 when chart group g is chosen
    // Lowest and highest account level admitted in group g; 1 and 9 where the user set none.
    std::array<int, 10> NivelInicial{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int, 10> NivelFinal{9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    long PaginaInicial = 1;       // the first page number of the report
    std::array<int, 51> OpcoesRelatorio{};  // report options; 13: accounts in description order
};

}  // namespace ledra
