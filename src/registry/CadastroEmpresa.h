#pragma once
// The rules of the company registry: the record of the active company (Empresas) and its book
// parameters (Fontes) shown as 38 labelled rows, the treatment of a typed value row by row, and
// the save of both records in one transaction. The window keeps the texts of column 2; this code
// knows what each row means.
#include <array>
#include <string>

namespace ledra {

class Sessao;

namespace cadastro {

inline constexpr int ID_CADASTRO_EMPRESA = 31;
inline constexpr int LINHAS_EMPRESA = 38;
inline constexpr int LINHA_NOME = 4;
inline constexpr int LINHA_CEP = 9;
inline constexpr int LINHA_UF = 11;
inline constexpr int LINHA_CNPJ = 17;
inline constexpr int LINHA_INTERNET = 21;
inline constexpr int LINHA_EMAIL = 22;
inline constexpr int LINHA_TITULO_FONTES = 28;
inline constexpr int LINHA_DATA_REGISTRO = 34;
inline constexpr int LINHA_LIVRO = 35;
inline constexpr int LINHA_FOLHA = 36;
inline constexpr int LINHA_PARTICIPANTE = 37;
inline constexpr int LINHA_AUXILIAR = 38;

// The texts of column 2, rows 1 to 38 (element 0 unused), without the grid's leading apostrophe.
using ValoresEmpresa = std::array<std::string, LINHAS_EMPRESA + 1>;

// The caption of a row (column 1); "" outside 1 to 38.
std::string LegendaLinhaEmpresa(int linha);

// Rows whose value may be typed: not 1 (the company code), not 28 (a heading), not 11 (the state
// comes from the state picker).
bool LinhaDigitavel(int linha);

// Rows on which the letter-case key works: 1 to 27 and 29 to 33.
bool LinhaConverteCaixa(int linha);

// The start row from the remembered one: brought into 2 to 38.
int LinhaInicialEmpresa(long lembrada);

// Seeks the active company (TabEmpresas, primary key) and fills the values as the window shows
// them: row 1 the code, rows 2 to 27 the Empresas fields, 29 to 33 the Fontes fields, 34 the
// registration date "dd/mm/yyyy" (empty for a serial below 1), 35 and 36 the book and page
// numbers as "00000", 37 and 38 "Sim" or "Não". TabFontes must stand on the company's row. No
// company: message 202, answer false and nothing is filled.
bool CarregaEmpresa(Sessao& sessao, ValoresEmpresa& valores);

// The end of a cell edit: the typed text as the row keeps it. `anterior` is the cell's value
// before the edit. Answers false when the text is refused and the cell keeps `anterior` (a
// registration date no calendar has, a day or a month typed that no date has included, after
// message 215; a CEP that is none, after message 5595, as the participants' register refuses it;
// a book or page number that is not digits only, or beyond what the field holds); in that case
// nothing changed.
bool TrataFimEdicaoEmpresa(Sessao& sessao, int linha, std::string& texto, const std::string& anterior);

// "Sim" or "Não" swapped (rows 37 and 38): a value beginning with "S" becomes "Não".
std::string AlternaSimNao(const std::string& valor);

// The address a double-click on row 21 or 22 opens: row 21 "http://" + the value unless it
// already starts with "http://" or "https://" (any case), row 22 "mailto:" + the value. Empty
// when there is nothing to open or the value is not a plain address (blanks inside, control
// characters, quotes or angle brackets, or another scheme on row 21).
std::string EnderecoParaAbrir(int linha, const std::string& valor);

// Saves rows 2 to 27 into Empresas and 29 to 38 into Fontes in one transaction. Answers:
enum class ResultadoGravacao {
    Gravado,
    SemRegistro,  // the company or its parameters row is missing: message 112, nothing written
    Falhou        // the database refused: nothing written, `erro` tells why
};
ResultadoGravacao GravaEmpresa(Sessao& sessao, const ValoresEmpresa& valores, std::string& erro);

// The session's company name and the status bar back from the stored record (used when the
// window is left without its edits after a failed save).
void RestauraNomeEmpresa(Sessao& sessao);

// Row 4's name into the session and the status bar at once.
void DefineNomeEmpresa(Sessao& sessao, const std::string& nome);

// F3 on row 4 at full access: asks for the 80-character name (message 1402) and, when the answer
// is not empty and differs from RazaoSocial80, writes it at once into Empresas.Nome80. Answers
// whether it wrote.
bool EditaNome80(Sessao& sessao);

}  // namespace cadastro
}  // namespace ledra
