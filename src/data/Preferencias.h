#pragma once
// The user preference file: one per user in the data root's "Usuarios" folder, named with the
// product word, the first character of the user code, "." and its last three characters (user
// ABCD: "Usuarios/LedraA.BCD"). It keeps the session key (the month, year and company last worked
// in), the folders of text files and of the report models, the currency slot, the thirty options,
// the report row limit and each command's default model: 200 lines of Windows-1252 text, CR LF.
#include <filesystem>

namespace ledra {

class Sessao;

std::filesystem::path ArquivoPreferencias(const Sessao& sessao);

// Start-up: sets every preference to its default, reads the file when there is one, makes sure
// the company of the session key is released to the user (the lowest released company takes its
// place; when none is released the program ends with the message "Não há empresas disponíveis
// liberadas para este usuário!!!"), and reads the currency file.
//
// Never fails: a missing, unreadable, short or damaged file leaves the defaults for whatever it
// does not supply well. A malformed session key (not MM/YYYY-NNN with month 1 to 12) and a row
// limit below 1 keep their defaults. Lines may end in CR LF, LF or CR.
void LePreferencias(Sessao& sessao);

// Writes the file whole from the current values: into a temporary file in "Usuarios" first,
// renamed over the old one, so that a failure never leaves a cut file behind. Errors (no
// "Usuarios" folder, a read-only folder, a full disk) reach the caller as exceptions; the old
// file is then unchanged. So is it when a text holds a character Windows-1252 lacks (a
// std::system_error of errc::illegal_byte_sequence naming the text): the file would hold a "?"
// nobody typed; the boxes that take these texts refuse such a one first.
void GravaPreferencias(Sessao& sessao);

}  // namespace ledra
