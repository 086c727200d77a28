#pragma once
// Texts are UTF-8 inside the system. This file holds the code pages of the files the system
// reads and writes (Windows-1252 and the DOS Portuguese code page 860), by tables of our own, and
// the character-level helpers that lengths, positions and case changes need: a position or a
// length always counts characters, never bytes.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ledra::texto {

// ---- code points
// A UTF-8 text as code points; a byte that is not valid UTF-8 becomes U+FFFD.
std::u32string ParaCodigos(std::string_view utf8);
std::string DeCodigos(std::u32string_view codigos);
void AcrescentaUtf8(std::string& destino, char32_t codigo);
// True when every byte belongs to a well-formed UTF-8 character.
bool Utf8Valido(std::string_view bytes);

// ---- code pages. Decoding never fails: every byte has a character. Encoding writes "?" for a
// character the code page does not have and always goes on to the end.
// Windows-1252: the five bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// decode to U+0081 ... U+009D and encode back to the same bytes, so every byte round-trips.
std::string DeWindows1252(std::string_view bytes);
std::string ParaWindows1252(std::string_view utf8);
// The Windows-1252 byte of a character, or -1 when the code page has none.
int ByteWindows1252(char32_t codigo);
char32_t CodigoWindows1252(unsigned char byte);
// The first character of `utf8` that Windows-1252 lacks (an emoji, a letter of another script),
// as UTF-8: what ParaWindows1252 would write as "?". Empty when the code page holds every one.
std::string ForaDoWindows1252(std::string_view utf8);

// ISO-8859-1 (Latin-1), as the authority's electronic files require. Decoding maps each byte to
// the code point of the same value. Encoding never writes a byte from 0x80 to 0x9F: the typographic
// quotes “ ” „ become a blank, ‘ ’ and ‚ an apostrophe, – and — a hyphen, … three points, and any
// other character outside Latin-1 (the C1 controls U+0080 to U+009F included) "?".
std::string DeIso88591(std::string_view bytes);
std::string ParaIso88591(std::string_view utf8);
// A file's bytes written in Latin-1, or in Windows-1252 when it holds a byte from 0x80 to 0x9F
// (those bytes are Windows-1252 characters there, never Latin-1 ones).
std::string DeIso88591OuWindows1252(std::string_view bytes);

std::string DeCp860(std::string_view bytes);
std::string ParaCp860(std::string_view utf8);
char32_t CodigoCp860(unsigned char byte);

// ---- characters
std::size_t Comprimento(std::string_view utf8);  // in characters
// Mid, Left and Right by characters: inicio counts from 1; quantidade < 0 takes the rest. A start
// past the end, or below 1, gives what lies from there (nothing, or from the first character).
std::string Meio(std::string_view utf8, long inicio, long quantidade = -1);
std::string Esquerda(std::string_view utf8, long quantidade);
std::string Direita(std::string_view utf8, long quantidade);

// Case changes of the Latin letters (ASCII, Latin-1 and Latin Extended-A), built in and
// independent of the host locale: "março" -> "MARÇO". Other characters stay as they are.
char32_t MaiusculaDe(char32_t c);
char32_t MinusculaDe(char32_t c);
std::string Maiusculas(std::string_view utf8);
std::string Minusculas(std::string_view utf8);

// ---- lines and text files
// The lines of a text, with CR LF, LF or CR as line ends; a line end at the very end does not
// start another (empty) line.
std::vector<std::string> DivideLinhas(std::string_view texto);
// A text as one value of a settings file that keeps one value a line: its CR, LF and tab turned
// into blanks (as the electronic files write them), so that a line break pasted into a box cannot
// move every later value onto the line of the one before it.
std::string UmaLinha(std::string_view texto);

enum class CodigoPagina { Windows1252, Cp860, Utf8 };

enum class EstadoLeitura { Lido, Ausente, Ilegivel };
struct LeituraTexto {
    EstadoLeitura estado = EstadoLeitura::Ausente;
    std::vector<std::string> linhas;  // UTF-8
    std::error_code erro;             // why it could not be read (Ilegivel)
    bool ok() const { return estado == EstadoLeitura::Lido; }
};

// Reads a text file in the given code page. A file that does not exist (or a folder of that name
// missing from the path) is Ausente; any other failure, a folder in its place included, Ilegivel.
LeituraTexto LeArquivoTexto(const std::filesystem::path& caminho,
                            CodigoPagina codigo = CodigoPagina::Windows1252);

// Writes the lines in Windows-1252, each ended by CR LF, atomically: the text goes to a temporary
// file in the same folder, which is flushed to disk and then renamed over the old file, so a
// crash or a full disk leaves the old file whole. A character outside the code page is written
// as "?". Returns false (with the reason in erro, when given) and leaves the old file untouched
// on any failure.
bool GravaArquivoTexto(const std::filesystem::path& caminho, const std::vector<std::string>& linhas,
                       std::error_code* erro = nullptr);
// The same for bytes already encoded.
bool GravaArquivoBytes(const std::filesystem::path& caminho, std::string_view bytes, std::error_code* erro = nullptr);

// A file written in chunks and put in place whole: the bytes go through a large buffer into a
// temporary file beside the destination (same folder, so the rename cannot cross devices); Conclui
// flushes it to disk and renames it over the destination. A failed write, a Descarta or the
// destructor before Conclui removes the temporary file and leaves any earlier file of the
// destination's name untouched. For files too large to hold in memory (the electronic files).
class GravadorAtomico {
public:
    explicit GravadorAtomico(std::size_t tamanhoBuffer = std::size_t{1} << 20);
    ~GravadorAtomico();
    GravadorAtomico(const GravadorAtomico&) = delete;
    GravadorAtomico& operator=(const GravadorAtomico&) = delete;

    // Creates the temporary file for `destino`. False (reason in Erro()) when it cannot.
    bool Abre(const std::filesystem::path& destino);
    // Appends bytes; false once any write has failed (later calls do nothing).
    bool Escreve(std::string_view bytes);
    // Appends the bytes of [inicio, inicio + quantidade) of an open file descriptor (the kernel
    // copies where it can). False on a failure or a short source.
    bool Copia(int fd, long long inicio, long long quantidade);
    // Flushes, syncs and renames over the destination. False (the temporary file removed, the
    // destination untouched) on any failure.
    bool Conclui();
    // Removes the temporary file; the destination stays as it was.
    void Descarta();

    bool Aberto() const { return fd_ >= 0; }
    bool Falhou() const { return falhou_; }
    const std::error_code& Erro() const { return erro_; }
    long long Escritos() const { return escritos_; }  // bytes appended so far
    const std::filesystem::path& Temporario() const { return temporario_; }

private:
    bool Descarrega();
    bool EscreveTudo(std::string_view bytes);
    bool Falha(int e);
    std::filesystem::path destino_, temporario_;
    std::string buffer_;
    std::size_t capacidade_;
    int fd_ = -1;
    bool falhou_ = false;
    long long escritos_ = 0;
    std::error_code erro_;
};

}  // namespace ledra::texto
