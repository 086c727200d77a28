#pragma once
// Older layouts that a company's databases may still hold, dealt with when the company opens, and
// the check of the newest fields that the windows run before they allow changes.
#include <string>

namespace ledra {

class Sessao;

namespace db {
class Banco;
class Tabela;
}

// When the LALUR table still holds rows of the older layout (its first row has no book letter),
// writes them to "Lalur.Txt" in the company folder (fixed-width lines, Windows-1252, CR LF) and
// deletes them from the table. The rows are deleted, in one transaction, only after the whole
// file was written and flushed; when the file cannot be written the table stays as it was. Shows
// and reports nothing.
void ImportaLalurTxt(Sessao& sessao);

// The line of "Lalur.Txt" for the current row of `lalur` (without the line end): date (10), description
// (50), the two amounts and the balance (18 each, right-aligned, "#,##0.00") and the side.
std::string LinhaLalurTxt(const db::Tabela& lalur);

// The split rows of the journal's entries held percentages in the older layout: each becomes the
// entry's value times the percentage / 100, rounded to 2 decimals (Arredonda); a row whose entry
// no longer exists is deleted, as the diagnosis deletes such rows. Works on the
// journal database of the company set (its tables need not be open), inside the caller's
// transaction; any failure throws and the caller rolls back.
void ConverteRateios(Sessao& sessao);

// Yes when the journal database still has the older layout: its split table "Centros" calls its
// amount field "Rateio" (the amounts are percentages).
bool DiarioLeiauteAntigo(const db::Banco& lancamentos);

// When the journal's split table "Centros" still calls its amount field "Rateio", asks (message
// 1003), renames it to "Valor" and turns its percentages into amounts (ConverteRateios) in one
// transaction, shows the conversion notes and sets BancoConvertido. Yes when
// the journal may be used (nothing to convert, or converted); no when the person refused or the
// rename failed (that failure goes to the error reporter). A read that another station's save kept
// out (db::LeituraRecusada) reaches the caller: the journal is neither used nor refused.
bool ConverteVersao6(Sessao& sessao);

// Yes when the newest fields of the journal (participant, text 19) or of the company parameters
// (participant flag, auxiliary bookkeeping) hold no value in their first row (message 1004), or
// when the check itself failed (silently). Whatever the answer, TabFontes is left on the active
// company's row (PosicionaFonte).
bool VerificaEstruturaBanco(Sessao& sessao);

}  // namespace ledra
