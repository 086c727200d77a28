#pragma once
// The vocabulary of field codes: one list per record kind, as the field-code picker shows it and
// the report, import and export models take it. A field code is one capital letter and three
// digits; the letter names the record kind (E company, P account, L entry, R draft entry, G generic
// values, M user message, F user formula, T batch cover, C cost centre), the number one value of it.
//
// The picker's workbook has thirteen sheets of three columns: the code, the caption and the width
// (the length of the value written as text; import and export models take it as the field
// length). A heading row holds its text in the code column, an empty caption and no width. A row
// whose width is 0 cannot be picked. Sheets 6 (messages) and 7 (formulas) are built from the
// company's tables at each opening (SelecaoCodigo.h); the others are the fixed lists below.
#include <span>
#include <string_view>

#include "platform/workbook/Pasta.h"

namespace ledra {

struct LinhaVocabulario {
    std::string_view codigo;   // the code, or the heading text on a heading row
    std::string_view legenda;  // empty on a heading row
    int largura;               // 0 on a heading row
    bool titulo;               // a heading row
};

constexpr int FolhasVocabulario = 13;
constexpr int FolhaMensagens = 6;
constexpr int FolhaFormulas = 7;

// "Emp", "Plc", "Lan", "Ras", "Gen", "Msg", "Fma", "Cpl", "Ccu", "Importa PLC", "Importa LAN",
// "Importa CPL", "Importa CCU" for sheets 1 to 13; "" for any other number.
std::string_view NomeFolhaVocabulario(int folha);

// The fixed rows of a sheet, in order; empty for sheets 6 and 7 and for any number outside 1..13.
std::span<const LinhaVocabulario> LinhasVocabulario(int folha);

// Builds the picker's workbook: thirteen named sheets, the fixed rows written from row 1 (code and
// caption as text, the width as a number; nothing in the width cell of a heading), MaxRow the
// number of rows and MaxCol 3. Sheets 6 and 7 are left with one empty row.
void MontaPastaVocabulario(planilha::Pasta& pasta);

}  // namespace ledra
