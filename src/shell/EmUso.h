#pragma once
// The launcher's hand-off file "EmUso.Txt" in the program folder: who is signed on, where the
// data lie and what the user may do. The launcher writes it before it starts the program; the
// program reads it at start-up and deletes it when it ends.
//
// Lines (1-based; line 1 and lines 6 to 13 are not used): 2 the data root, ending in the
// separator; 3 the user code (first four characters, padded with blanks); 4 the user's name;
// 5 the rights text, taken as BYTES (no code page: positions 201 to 1,199 are the release bytes
// of companies 1 to 999, any value 0 to 255 but 10 and 13); 14 the user's slot "1" to "8".
// Lines 2 to 4 are Windows-1252 (the system's text files), turned into UTF-8. Lines end in CR LF
// or LF.
//
// The rights text is never shown or logged.
#include <filesystem>
#include <string>

namespace ledra {

class Sessao;

inline constexpr const char* kArquivoEmUso = "EmUso.Txt";
inline constexpr std::size_t kTamanhoDireitos = 1199;

struct DadosEmUso {
    std::string pastaRaiz;  // UTF-8, ends in "/"
    std::string codigoUsuario;  // four characters
    std::string nomeUsuario;
    std::string direitos;   // kTamanhoDireitos bytes, may hold bytes of value 0
    std::string bitUsuario; // "1".."8"
    // The file read (device and inode), set once it is known to be the user's own (Aceito and
    // Invalido alike), so that the end deletes only this file.
    unsigned long long dispositivo = 0, inode = 0;
};

enum class ResultadoEmUso {
    Aceito,     // the user's own file, read whole
    Ausente,    // there is no such file
    Estranho,   // not the user's own: a link, not a regular file, owned by someone else, or
                // writable by group or others; it must be left where it is
    Invalido,   // the user's own file, but short or unreadable (fewer than 14 lines, line 2 not
                // ending in the separator, line 14 not "1".."8", a byte of value 0 outside the
                // rights line, too large)
};

// Reads `arquivo` without following a link and checks the OPENED file (regular, owned by the
// running user, not writable by group or others) before it reads a byte. `dados` is filled only
// on Aceito.
ResultadoEmUso LeArquivoEmUso(const std::filesystem::path& arquivo, DadosEmUso& dados);

// The rights text as the session keeps it: the first 1,199 bytes of `linha`, padded with no
// access (blanks up to position 200, bytes of value 0 for the companies).
std::string DireitosCompletos(std::string linha);

// A data root the start-up can go on with: an absolute path to a folder, not the file system's
// own root, that holds the "Geral" or the "Ledra" folder (found without regard to case).
bool EhRaizDeDados(const std::filesystem::path& raiz);

// Puts the user and the folders into the session: PastaRaiz, PastaDados (PastaRaiz + "Ledra/"),
// CodigoUsuario, NomeUsuario, DireitosUsuario, BitUsuario.
void AplicaEmUso(Sessao& sessao, const DadosEmUso& dados);

// ---- the launcher's side
// Why a hand-off file cannot be written: "" when it can.
std::string ValidaEmUso(const DadosEmUso& dados);
// Writes the file for `dados` (rights padded with DireitosCompletos): into a temporary file of
// mode 0600 in the same folder, flushed, then renamed over `arquivo`. Throws std::runtime_error
// (with the reason) when `dados` is refused or the file cannot be written; nothing is left
// behind then.
void GravaArquivoEmUso(const std::filesystem::path& arquivo, const DadosEmUso& dados);

}  // namespace ledra
