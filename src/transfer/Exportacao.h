#pragma once
// Export of company records (accounts, journal entries, batch covers, cost centres) as lines of
// a text file, one field per column of the export model: row 2 of its structure sheet holds the
// field's codes ("{P003}") and literal text, row 3 its width. With option 25 each record is
// followed by its cost-centre lines: "[CENTRO]" lines of an account, "DCENTRO"/"CCENTRO" lines of
// an entry, whose amount always carries its decimal point (two decimals with ".", 14 characters),
// as the import reads such a line without a mark as having five decimals.
//
// The run keeps every line it builds. The report sheets show them page by page (at most ten
// pages of the report row limit); the file written by `GravaArquivoExportacao` has every line,
// in Windows-1252 with CR LF, through a temporary file renamed when complete.
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ParametrosRelatorio.h"

namespace ledra {

class Sessao;
namespace planilha {
class Pasta;
}

inline constexpr int kColunasModeloExportacao = 250;
inline constexpr int kMaiorLarguraExportacao = 99;
inline constexpr int kPaginasExportacao = 10;  // report pages shown: sheet 2, then sheets 4 to 12

struct ColunaExportacao {
    std::string Codigo;  // row 2
    int Largura = 0;     // row 3
};

// Columns 1 to 250 of sheet 1 of the model.
std::vector<ColunaExportacao> ColunasModeloExportacao(const planilha::Pasta& pasta);

// An amount in `largura` characters: with `zeros` padded with zeros (a negative value carries
// its "-" after the zeros), otherwise right-aligned in blanks; two decimals, with "." when
// `ponto`, implied otherwise. No, and nothing written, when its digits or sign need more room.
bool FormataValorExportacao(double valor, int largura, bool zeros, bool ponto, std::string& texto);

enum class FimExportacao { Concluida, SemRegistros, Parada, ValorLargo, Falha };

// One line as the report shows it: the cells of the used columns (each but the last followed by
// the separator), or the cells of a cost-centre line. The file line joins them.
using LinhaExportacao = std::vector<std::string>;
std::string TextoLinhaExportacao(const LinhaExportacao& linha);

struct ResultadoExportacao {
    FimExportacao Fim = FimExportacao::Falha;
    std::vector<LinhaExportacao> Linhas;  // UTF-8
};

// The run over the records the parameters select. `tipo`: 2 accounts, 3 entries, 8 batch covers,
// 9 cost centres. `continua` is asked before every record (no: the person stopped it, 1213).
// Shows 2069 when nothing was selected or written, 5188 for an amount wider than its column.
ResultadoExportacao MontaLinhasExportacao(Sessao& sessao, int tipo, const std::vector<ColunaExportacao>& colunas,
                                          const ParametrosRelatorio& parametros,
                                          const std::function<bool()>& continua = {});

// The lines on the report pages: sheet 2 and from sheet 4 on, `linhasPorPagina` rows each; at most ten pages (message 65 when lines are left out of the display). Sheets
// after the third are dropped first. Answers the pages written.
int EscrevePaginasExportacao(Sessao& sessao, planilha::Pasta& pasta, const std::vector<LinhaExportacao>& linhas,
                             int linhasPorPagina);

// Every line in Windows-1252 ("?" for a character it lacks) followed by CR LF.
bool GravaArquivoExportacao(const std::filesystem::path& caminho, const std::vector<LinhaExportacao>& linhas,
                            std::error_code* erro = nullptr);

}  // namespace ledra
