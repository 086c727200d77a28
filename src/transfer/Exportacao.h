#pragma once
// Export of company records (accounts, journal entries, batch covers, cost centres) as lines of
// a text file, one field per column of the export model: row 2 of its structure sheet holds the
// field's codes ("{P003}") and literal text, row 3 its width. With option 25 each record is
// followed by its cost-centre lines: "[CENTRO]" lines of an account, "DCENTRO"/"CCENTRO" lines of
// an entry, whose amount always carries its decimal point (two decimals with ".", 14 characters),
// as the import reads such a line without a mark as having five decimals.
//
// The run keeps only the lines the report sheets show (page by page, at most ten pages of the report
// row limit); every line goes, as it is built, into an `ArquivoExportacao`: the file's bytes in
// Windows-1252 with CR LF, in a work file from which "Salvar Como" writes the text file. So an
// export of a whole journal holds no more than its pages in memory.
#include <cstdio>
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

// Every line of a run as its text file carries it: in Windows-1252 ("?" for a character it lacks),
// each followed by CR LF, in a work file of its own. The work file is taken off its folder as soon
// as it is made, so no one sees it and it goes with the object (or with the program, however it
// ends).
class ArquivoExportacao {
public:
    ArquivoExportacao() = default;
    ~ArquivoExportacao();
    ArquivoExportacao(const ArquivoExportacao&) = delete;
    ArquivoExportacao& operator=(const ArquivoExportacao&) = delete;

    // Starts again without lines, with a new work file made in `pasta` (in the system's temporary
    // folder when it cannot be made there). False, with the reason in Erro(), when none can be.
    bool Abre(const std::filesystem::path& pasta);
    // Drops the lines and the work file.
    void Limpa();
    bool Aberto() const { return arquivo_ != nullptr; }
    // False once a write has failed (Erro() tells why); later lines are not written.
    bool Acrescenta(const LinhaExportacao& linha);
    long long Linhas() const { return linhas_; }
    const std::error_code& Erro() const { return erro_; }
    // The text file with every line, through a temporary file renamed when complete. False (the
    // reason in `erro`) when it cannot be written; an earlier file of that name is then left as it was.
    bool Grava(const std::filesystem::path& caminho, std::error_code* erro = nullptr);

private:
    bool Falha(int e);
    std::FILE* arquivo_ = nullptr;
    std::string bytes_;  // the line being written
    long long linhas_ = 0, tamanho_ = 0;
    bool falhou_ = false;
    std::error_code erro_;
};

struct ResultadoExportacao {
    FimExportacao Fim = FimExportacao::Falha;
    // The first lines of the run, as many as the report pages show (`kPaginasExportacao` pages of
    // the session's row limit); UTF-8.
    std::vector<LinhaExportacao> Linhas;
    long long Total = 0;  // the lines of the run
};

// The run over the records the parameters select. `tipo`: 2 accounts, 3 entries, 8 batch covers,
// 9 cost centres. `continua` is asked before every record (no: the person stopped it, 1213).
// Shows 2069 when nothing was selected or written, 5188 for an amount wider than its column.
// With `arquivo`, opened anew, every line goes there; a run that does not end with its lines
// leaves it empty. A work file that cannot be made or written ends the run as a failure.
ResultadoExportacao MontaLinhasExportacao(Sessao& sessao, int tipo, const std::vector<ColunaExportacao>& colunas,
                                          const ParametrosRelatorio& parametros,
                                          const std::function<bool()>& continua = {},
                                          ArquivoExportacao* arquivo = nullptr);

// The lines on the report pages: sheet 2 and from sheet 4 on, `linhasPorPagina` rows each (never
// more than a sheet's 16,384 rows); at most ten pages (message 65 with the rows a page holds when
// lines are left out of the display: of `total` lines, or of the lines given when it is below 0).
// Sheets after the third are dropped first. Answers the pages written.
int EscrevePaginasExportacao(Sessao& sessao, planilha::Pasta& pasta, const std::vector<LinhaExportacao>& linhas,
                             int linhasPorPagina, long long total = -1);

}  // namespace ledra
