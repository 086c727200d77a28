#pragma once
// The rules of the cost-centre register (table Centros of the company's management database,
// recordset TabCentros): kinds of code, the next code the insertion dialog proposes, the insertion
// itself, the writes of the registry's edits, and the deletion with its check of every use of a
// centre in the company's files.
//
// Codes: a title is two digits ("01"), an analytic centre the group, a point and a three-digit
// number ("01.001"). Group "00" belongs to the system and is never deleted.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledra {

class Sessao;

// Six characters: an analytic centre (the only ones picked, tested for uses, given registration data).
bool CentroAnalitico(std::string_view codigo);
// Codes beginning with "00": the system's default centres.
bool CentroDoSistema(std::string_view codigo);
// The registration sheet opens only on an analytic centre whose group and number are above 0.
bool CentroComCadastro(std::string_view codigo);

// ---- proposals of the insertion dialog
// The code proposed at the first activation, from the highest code of the register (`vazio`: the
// register holds nothing -> "01.001"). "03.017" -> "03.018", the title "04" -> "04.001". A group
// that is full (number 999) or the system's group "00" gives an empty proposal: the user types one.
std::string PropostaCentro(std::string_view maiorCodigo, bool vazio);
// The same, reading the register's highest code.
std::string PropostaCentro(Sessao& sessao);
// The code proposed after inserting `inserido` ("Inserir + 1"): the title "07" -> "07.001",
// "07.009" -> "07.010"; empty after number 999.
std::string ProximoCentroApos(std::string_view inserido);

// ---- insertion
// The most centres the registry's list takes.
inline constexpr long long kMaximoCentros = 16300;
// Inserts the centre `codigo` (already formatted) named `nome` (unchanged), with empty
// registration fields, and leaves TabCentros on the new record. An empty code: no. A full
// register: message 90. An existing code: message 1115. Other failures throw.
bool InsereCentro(Sessao& sessao, const std::string& codigo, const std::string& nome);

// ---- edits of the registry
// The declared size of field `posicao` of the register (characters).
int TamanhoCampoCentro(int posicao);
// An edited text as it is stored: one leading apostrophe dropped and the rest trimmed.
std::string LimpaTextoEditado(std::string_view texto);
// "BA - Bahia" for the state whose code is the first two characters of the trimmed text in upper
// case; empty when the state table does not hold it (no message).
std::string DescricaoUF(Sessao& sessao, std::string_view texto);
// Writes `texto` into field `posicao` (1 the name, 2 to 12 the registration data; 8 the state,
// looked up with DescricaoUF) of centre `centro`: the apostrophe rule, then the text cut to the
// field's size. Answers the text the cell shows afterwards for the registration sheet (the value
// stored, or the state's description for the state); nullopt when the centre is missing (message
// 1129 shown, nothing written). Positions 0 (the code) and outside 1..12 throw.
std::optional<std::string> GravaCampoCentro(Sessao& sessao, const std::string& centro, int posicao,
                                            std::string_view texto);

// The registration sheet of the centre register: row r (1 to 13) shows field r - 1 of the
// centre (row 9 the state's description). `CampoDaLinhaCentro` answers the field a typed cell
// writes: on sheet 1 the name, on sheet 2 the field of the row when it is one of the editable
// ones (the name to the collection code); -1 for a cell that writes nothing.
inline constexpr int kLinhasFichaCentro = 13;
int CampoDaLinhaCentro(int folha, int linha);
// The registration sheet's texts of the register's current centre, rows 1 to 13.
std::vector<std::string> FichaCentro(Sessao& sessao);

// ---- deletion
// The first use found of one of the centres being deleted.
struct UsoCentro {
    std::string centro;   // the centre's code
    std::string onde;     // the account number, "Lançamento nnnnnn", "Rascunho nnnnnn" or "Padrão nnnn"
    std::string arquivo;  // "P_s_yyyy" / "L_s_yyyy" when the use lies in a file not the session's
};
// Progress of the check: percentage and text, once per file and per centre of the standard entries.
using ProgressoCentros = std::function<void(double percentual, const std::string& texto)>;

// Looks for a use of any analytic centre of `centros`: standard-entry splits (CentrosPad), then the
// splits of entries and drafts in each journal file ("L_") and the balance rows in each chart file
// ("P_") of the company's folder, of every year and currency slot that exists, the session's own
// first. Each file is opened once for all the centres and closed again before the next (the
// session's own stay open); no file or table is created. One indexed seek per centre per table.
std::optional<UsoCentro> ProcuraUsoCentros(Sessao& sessao, const std::vector<std::string>& centros,
                                           const ProgressoCentros& progresso = {});

// Deletes the centres `centros` (codes as listed): refused as a whole with message 1322 (the
// centre, the use, the file) while any analytic one is still used; otherwise, in one transaction,
// the DIRF account relations (CentrosCta) of every code and the register records of every code
// not beginning with "00". Yes when deleted. A failure rolls back everything and throws.
bool DeletaCentros(Sessao& sessao, const std::vector<std::string>& centros,
                   const ProgressoCentros& progresso = {});

// ---- the picker's list of an account's centres ("da Conta")
// Walks the balance rows of account `conta` (SaldoCentros, in key order) and calls `linha` for each
// centre the register holds, with TabCentros on its record. A centre the register lacks is left
// out; message 1129 is shown once after the walk when any was. Answers how many were listed (0
// when the account has no balance row: nothing shown).
int ListaCentrosDaConta(Sessao& sessao, long conta, const std::function<void()>& linha);

}  // namespace ledra
