#pragma once
// The auxiliary-table picker `SelectVts` ("Tabela Auxiliar - " and the table's title) over the
// official code tables kept as workbooks under the product data folder: "Basico/Tbl_CNAE.Vts"
// (economic activities), "Basico/Tbl_MUNI.Vts" (municipalities) and "Basico/Tbl_NAJU.Vts" (legal
// natures). The caller hands the table id and its current code in RetornoSelecao ("MUNI" +
// "12-00013") and gets back the picked code (exactly the table's code length) followed at once by
// the description, or an empty text.
//
// A row is selectable only when its code, trimmed and without a leading "'", has exactly the
// table's code length; rows with other codes are titles (a state above its municipalities).
//
// The tables come with the program as tab-separated texts in the resources folder
// ("Basico/Tbl_<id>.tsv", UTF-8, "#" lines are notes) and are written into a data root in the
// workbook format by InstalaTabelasReferencia when they are missing.
#include "platform/workbook/Pasta.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

struct DefTabelaVts {
    std::string_view id;
    std::string_view titulo;  // in the caption
    int colunaCodigo;
    int colunaDescricao;
    int tamanhoCodigo;
    int larguraGrade;  // twips
};

// The table of an id ("CNAE", "MUNI", "NAJU"); nullptr for any other.
const DefTabelaVts* ProcuraTabelaVts(std::string_view id);

// "Basico/Tbl_" + id + ".Vts" under PastaDados (existing names matched without regard to case).
std::filesystem::path CaminhoTabelaVts(const Sessao& sessao, std::string_view id);

// The resources folder: "resources" beside the program when it is there, else the source tree's.
std::filesystem::path PastaRecursos(const Sessao& sessao);

// The workbook of a table from its tab-separated text: sheet 1, one row per line, every cell a
// text as written, the column widths and headings of the table.
planilha::Pasta MontaTabelaReferencia(std::string_view id, std::string_view textoTsv);

// Writes each reference table that the data root lacks, from the resources. Returns how many
// were written; a table that cannot be made goes to the error reporter and the others go on.
int InstalaTabelasReferencia(Sessao& sessao);

// The engine of one opening of the picker; the window shows `Pasta()` in its grid.
class SeletorVts {
public:
    explicit SeletorVts(Sessao& sessao);

    enum class Abertura { Aberta, Falha };
    // The opening: table id and caller's code from RetornoSelecao, the workbook read (a missing
    // file: message 24 with its path; any other failure: the error reporter), the cursor on the
    // caller's code (columns 5 and 6 for a 9-character code, else 1 and 2), RetornoSelecao
    // emptied. On Falha the picker closes at once with nothing picked.
    Abertura Abre();

    planilha::Pasta& Pasta() { return *pasta_; }
    const planilha::Pasta& Pasta() const { return *pasta_; }
    // The same workbook, for the grid that shows it.
    std::shared_ptr<planilha::Pasta> PastaCompartilhada() const { return pasta_; }
    const DefTabelaVts* Tabela() const { return tabela_; }
    // "Tabela Auxiliar - " + the table's title.
    std::string Titulo() const;
    // The grid's height in twips: heading height + 30 (+ 240 with a horizontal scroll bar), then
    // whole rows while the sum stays at most 5500.
    int AlturaGrade(bool barraHorizontal) const;
    int LinhaCursor() const;

    // Picking the row `linha` (OK, Enter, Alt+K, a double click): a title row shows "Código de
    // título não pode ser selecionado." and answers false (the picker stays open); otherwise
    // RetornoSelecao = code + description and true (the picker closes).
    bool Seleciona(int linha);
    // Localizar (F5): asks for the text (prompt 103, "Código/Texto", offering the last search),
    // searches below the cursor, then from row 1; message 101 when nothing is found. True when
    // the cursor moved.
    bool Localiza();
    // Cancel or Esc: RetornoSelecao empty.
    void Cancela();

private:
    Sessao& sessao_;
    std::shared_ptr<planilha::Pasta> pasta_;
    const DefTabelaVts* tabela_ = nullptr;

    bool ProcuraPrimeira(std::string_view texto, int r1, int c1, int r2, int c2);
};

// The code of a cell as the picker compares it: trimmed, one leading "'" dropped.
std::string CodigoDaCelula(std::string_view texto);

// A code typed beside the picker, looked up in its table: the selectable row whose code has the
// same letters and digits as `digitado` once the marks are gone ("3143906" and "31-43906" both
// find "31-43906"). `Lida` is false when the table's file is missing or cannot be read (nothing is
// shown).
struct CodigoProcuradoVts {
    bool Lida = false;
    bool Achado = false;
    std::string Codigo, Descricao;  // as the picker gives them
};
CodigoProcuradoVts ProcuraCodigoVts(const Sessao& sessao, std::string_view id, std::string_view digitado);

}  // namespace ledra
