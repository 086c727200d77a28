/*
 * Converts text between UTF-8 and single-byte code pages, measures, cuts and changes case by
 * character, and reads and writes whole files. The character-level functions walk the text through
 * one decoder, which steps over a malformed byte singly, so lengths, offsets and conversions agree
 * on what counts as a character. Reading loads the bytes, decodes them by code page and splits
 * them into lines. Writing goes through an atomic writer whose calls run in order: open, any
 * number of appends or copies, then conclude. Its descriptor, temporary name, buffer and first
 * error are shared by those steps, and dropping it early discards the temporary file.
 */
#include "platform/text/Codificacao.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace ledra::texto {

namespace {

// Windows-1252, bytes 0x80 to 0x9F (the rest is Latin-1). The five bytes Windows leaves undefined
// map to the C1 controls of the same value, as Windows itself decodes them.
constexpr std::array<char32_t, 32> kWin1252Alto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// IBM code page 860 (DOS Portuguese), bytes 0x80 to 0xFF.
constexpr std::array<char32_t, 128> kCp860Alto = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E3, 0x00E0, 0x00C1, 0x00E7, 0x00EA, 0x00CA, 0x00E8, 0x00CD, 0x00D4,
    0x00EC, 0x00C3, 0x00C2, 0x00C9, 0x00C0, 0x00C8, 0x00F4, 0x00F5, 0x00F2, 0x00DA, 0x00F9, 0x00CC, 0x00D5,
    0x00DC, 0x00A2, 0x00A3, 0x00D9, 0x20A7, 0x00D3, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00D2, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Built from the decoding table on the first call and kept for later ones, so the two directions
// cannot drift apart. Table index 0 becomes byte 0x80.
const std::unordered_map<char32_t, unsigned char>& InversoCp860() {
    static const auto mapa = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (size_t i = 0; i < kCp860Alto.size(); ++i) m.emplace(kCp860Alto[i], static_cast<unsigned char>(0x80 + i));
        return m;
    }();
    return mapa;
}

// Decodes one UTF-8 character at i and moves i past it; malformed input gives U+FFFD and one byte.
char32_t ProximoCodigo(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    size_t n;
    char32_t c;
    // The lead byte gives the length and the top bits. 0xC0 and 0xC1 could only start overlong
    // forms, and bytes above 0xF4 only values past U+10FFFF, so both fall to the error branch with
    // stray continuation bytes. Example: E2 82 AC starts with 2, becomes 0x82, then 0x20AC, the
    // euro sign.
    if (b0 >= 0xC2 && b0 <= 0xDF) { n = 2; c = b0 & 0x1F; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { n = 3; c = b0 & 0x0F; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { n = 4; c = b0 & 0x07; }
    else { ++i; return 0xFFFD; }
    // A character cut off by the end of the text is caught here, before the loop below reads its
    // continuation bytes.
    if (i + n > s.size()) { ++i; return 0xFFFD; }
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Moving one byte, not n, lets decoding resume at the next byte, which may itself start a
        // good character.
        if ((b & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += n;
    return c;
}

// Byte offset of the character number `k` (0-based), or s.size() past the end.
size_t DeslocamentoDe(std::string_view s, size_t k) {
    // Counts with the same decoder as Comprimento, so a malformed byte is one character in both
    // and the offset lands on a boundary the decoder recognises.
    size_t i = 0;
    while (k > 0 && i < s.size()) {
        ProximoCodigo(s, i);
        --k;
    }
    return i;
}

// Applies f to each character and copies the source bytes when f changes nothing. A malformed byte
// reaches f as U+FFFD, so f must return that value unchanged for the original byte to survive.
template <typename F>
std::string MapeiaCodigos(std::string_view s, F f) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t ini = i;
        const char32_t c = ProximoCodigo(s, i);
        const char32_t d = f(c);
        if (d == c) r.append(s.substr(ini, i - ini));  // malformed bytes stay as they were
        else AcrescentaUtf8(r, d);
    }
    return r;
}

}  // namespace

void AcrescentaUtf8(std::string& r, char32_t c) {
    if (c < 0x80) {
        r.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        r.push_back(static_cast<char>(0xC0 | (c >> 6)));
        r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        r.push_back(static_cast<char>(0xE0 | (c >> 12)));
        r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c <= 0x10FFFF) {
        r.push_back(static_cast<char>(0xF0 | (c >> 18)));
        r.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // The recursion ends after one step, because U+FFFD takes the three-byte branch above.
        AcrescentaUtf8(r, 0xFFFD);
    }
}

std::u32string ParaCodigos(std::string_view s) {
    std::u32string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size();) r.push_back(ProximoCodigo(s, i));
    return r;
}

bool Utf8Valido(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t ini = i;
        // A malformed byte decodes as U+FFFD and moves one byte; the character itself takes three.
        if (ProximoCodigo(s, i) == 0xFFFD && i - ini != 3) return false;
    }
    return true;
}

std::string DeCodigos(std::u32string_view c) {
    std::string r;
    r.reserve(c.size());
    for (char32_t x : c) AcrescentaUtf8(r, x);
    return r;
}

char32_t CodigoWindows1252(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kWin1252Alto[b - 0x80];
    return b;
}

int ByteWindows1252(char32_t c) {
    // Code points U+0080 to U+009F are left out here because those byte values mean other
    // characters. U+0081 is still found by the scan below and gives 0x81, while U+0080 is not in
    // the table and gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (size_t i = 0; i < kWin1252Alto.size(); ++i)
        if (kWin1252Alto[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

char32_t CodigoCp860(unsigned char b) { return b < 0x80 ? b : kCp860Alto[b - 0x80]; }

std::string DeWindows1252(std::string_view bytes) {
    std::string r;
    // Accented letters take two bytes in UTF-8, so an eighth is added as a first guess; the string
    // still grows if that is too little.
    r.reserve(bytes.size() + bytes.size() / 8);
    for (char b : bytes) AcrescentaUtf8(r, CodigoWindows1252(static_cast<unsigned char>(b)));
    return r;
}

std::string ParaWindows1252(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const int b = ByteWindows1252(ProximoCodigo(s, i));
        r.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return r;
}

std::string ForaDoWindows1252(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        // a byte that is no UTF-8 comes back as U+FFFD, which the code page lacks too
        const char32_t c = ProximoCodigo(s, i);
        if (ByteWindows1252(c) < 0) return DeCodigos(std::u32string(1, c));
    }
    return {};
}

std::string DeIso88591(std::string_view bytes) {
    std::string r;
    r.reserve(bytes.size() + bytes.size() / 8);
    for (char b : bytes) AcrescentaUtf8(r, static_cast<unsigned char>(b));
    return r;
}

std::string ParaIso88591(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const char32_t c = ProximoCodigo(s, i);
        // Only code points whose Latin-1 byte has the same value and lies outside 0x80 to 0x9F
        // pass straight through; the rest go to the substitutions below, where one character may
        // become three bytes.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            r.push_back(static_cast<char>(c));
            continue;
        }
        switch (c) {
            case 0x201C: case 0x201D: case 0x201E: r.push_back(' '); break;
            case 0x2018: case 0x2019: case 0x201A: r.push_back('\''); break;
            case 0x2013: case 0x2014: r.push_back('-'); break;
            case 0x2026: r.append("..."); break;
            default: r.push_back('?');
        }
    }
    return r;
}

std::string DeIso88591OuWindows1252(std::string_view bytes) {
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // One such byte decides for the whole text, not just for itself. The bytes from 0xA0 up
        // decode alike in both code pages, so the choice changes nothing else.
        if (u >= 0x80 && u <= 0x9F) return DeWindows1252(bytes);
    }
    return DeIso88591(bytes);
}

std::string DeCp860(std::string_view bytes) {
    std::string r;
    r.reserve(bytes.size() + bytes.size() / 8);
    for (char b : bytes) AcrescentaUtf8(r, CodigoCp860(static_cast<unsigned char>(b)));
    return r;
}

std::string ParaCp860(std::string_view s) {
    const auto& inverso = InversoCp860();
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const char32_t c = ProximoCodigo(s, i);
        if (c < 0x80) {
            r.push_back(static_cast<char>(c));
            continue;
        }
        auto it = inverso.find(c);
        r.push_back(it == inverso.end() ? '?' : static_cast<char>(it->second));
    }
    return r;
}

std::size_t Comprimento(std::string_view s) {
    std::size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        ProximoCodigo(s, i);
        ++n;
    }
    return n;
}

// The second offset is measured from the start of the cut, then added to it. For "março", 3, 2: a
// is 2, the two characters "rç" take 3 bytes, b is 5, and bytes 2 to 4 are returned.
std::string Meio(std::string_view s, long inicio, long quantidade) {
    if (inicio < 1) inicio = 1;
    const size_t a = DeslocamentoDe(s, static_cast<size_t>(inicio - 1));
    if (quantidade < 0) return std::string(s.substr(a));
    const size_t b = a + DeslocamentoDe(s.substr(a), static_cast<size_t>(quantidade));
    return std::string(s.substr(a, b - a));
}

std::string Esquerda(std::string_view s, long quantidade) {
    if (quantidade <= 0) return {};
    return std::string(s.substr(0, DeslocamentoDe(s, static_cast<size_t>(quantidade))));
}

std::string Direita(std::string_view s, long quantidade) {
    if (quantidade <= 0) return {};
    // The length is needed to turn a count from the right into an offset from the left: "março"
    // with 2 has 5 characters, so 3 are skipped and "ço" remains.
    const long n = static_cast<long>(Comprimento(s));
    if (quantidade >= n) return std::string(s);
    return std::string(s.substr(DeslocamentoDe(s, static_cast<size_t>(n - quantidade))));
}

char32_t MaiusculaDe(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c < 0x80) return c;
    // 0xF7 is the division sign, which sits among the lowercase letters without being one. The
    // letter 0xFF is handled apart below, since its capital lies outside Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // In these ranges capitals are even and their small letters follow, so 0x101 gives 0x100. The
    // gaps leave out code points that do not pair this way, such as the dotted and dotless i at
    // 0x130 and 0x131.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? c - 1 : c;
    // Here the parity is reversed: capitals are odd, so 0x13A gives 0x139.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    return c;
}

char32_t MinusculaDe(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c < 0x80) return c;
    // 0xD7 is the multiplication sign and stays as it is. The range stops at 0xDE because 0xDF,
    // the sharp s, is already a small letter.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? c : c + 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    return c;
}

std::string Maiusculas(std::string_view s) { return MapeiaCodigos(s, MaiusculaDe); }
std::string Minusculas(std::string_view s) { return MapeiaCodigos(s, MinusculaDe); }

// Scanning bytes is enough, since CR and LF cannot occur inside a multi-byte UTF-8 character.
// "a\r\n\nb" gives "a", an empty line and "b": the LF after the CR is skipped as part of the same
// line end, and the second LF closes an empty line.
std::vector<std::string> DivideLinhas(std::string_view t) {
    std::vector<std::string> linhas;
    size_t ini = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' || t[i] == '\n') {
            linhas.emplace_back(t.substr(ini, i - ini));
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            ini = i + 1;
        }
    }
    if (ini < t.size()) linhas.emplace_back(t.substr(ini));
    return linhas;
}

// Replaces byte for byte, so the length is kept and a CR LF pair becomes two blanks.
std::string UmaLinha(std::string_view t) {
    std::string r(t);
    for (char& c : r)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return r;
}

LeituraTexto LeArquivoTexto(const std::filesystem::path& caminho, CodigoPagina codigo) {
    LeituraTexto r;
    std::error_code ec;
    const auto estado = std::filesystem::status(caminho, ec);
    // A missing file may be reported through the status alone or through the error code as well,
    // so both forms count as absent. Other errors, such as a refused folder, keep their own code.
    if (ec || !std::filesystem::exists(estado)) {
        const bool ausente = !ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
        r.estado = ausente ? EstadoLeitura::Ausente : EstadoLeitura::Ilegivel;
        r.erro = ausente ? std::make_error_code(std::errc::no_such_file_or_directory) : ec;
        return r;
    }
    // Checked before opening, because on Linux a folder can be opened for reading and fail only at
    // the read.
    if (std::filesystem::is_directory(estado)) {
        r.estado = EstadoLeitura::Ilegivel;
        r.erro = std::make_error_code(std::errc::is_a_directory);
        return r;
    }
    std::ifstream f(caminho, std::ios::binary);
    if (!f) {
        r.estado = EstadoLeitura::Ilegivel;
        // The stream does not promise to set errno, so a zero there is replaced by a real error
        // code.
        r.erro = std::error_code(errno ? errno : EACCES, std::generic_category());
        return r;
    }
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) {
        r.estado = EstadoLeitura::Ilegivel;
        r.erro = std::make_error_code(std::errc::io_error);
        return r;
    }
    std::string texto;
    switch (codigo) {
        case CodigoPagina::Windows1252: texto = DeWindows1252(bytes); break;
        case CodigoPagina::Cp860: texto = DeCp860(bytes); break;
        case CodigoPagina::Utf8: texto = std::move(bytes); break;
    }
    r.linhas = DivideLinhas(texto);
    r.estado = EstadoLeitura::Lido;
    return r;
}

// The capacity is only stored here; memory is reserved in Abre. With 0, nothing is held back and
// each Escreve goes straight to the file.
GravadorAtomico::GravadorAtomico(std::size_t tamanhoBuffer) : capacidade_(tamanhoBuffer) {}

GravadorAtomico::~GravadorAtomico() { Descarta(); }

// Keeps the first error, since later ones are often its consequences, and returns false so that
// callers can fail in one statement.
bool GravadorAtomico::Falha(int e) {
    if (!falhou_) erro_ = std::error_code(e, std::generic_category());
    falhou_ = true;
    return false;
}

bool GravadorAtomico::Abre(const std::filesystem::path& destino) {
    // An unfinished earlier file is dropped first, so the same object can be opened again; the
    // error state and byte count then start afresh.
    Descarta();
    falhou_ = false;
    erro_.clear();
    escritos_ = 0;
    destino_ = destino;
    std::filesystem::path pasta = destino.parent_path();
    std::string modelo = (pasta / ("." + destino.filename().string() + ".tmpXXXXXX")).string();
    // mkstemp replaces the six X in place, so modelo holds the real name afterwards. A destination
    // "a.txt" gives a name starting with ".a.txt.tmp" in the same folder.
    fd_ = ::mkstemp(modelo.data());
    if (fd_ < 0) return Falha(errno);
    temporario_ = modelo;
    // The new file keeps the permissions of the one it replaces (rw-r--r-- for a new one).
    struct stat st {};
    // The mask drops the file type bits. mkstemp creates the file for its owner alone, and fchmod
    // ignores the umask, so the mode must be set here explicitly.
    mode_t modo = ::stat(destino.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd_, modo);
    buffer_.clear();
    buffer_.reserve(capacidade_);
    return true;
}

bool GravadorAtomico::Descarrega() {
    if (!EscreveTudo(buffer_)) return false;
    buffer_.clear();
    return true;
}

// A single write may take only part of the bytes, so the loop goes on from where it stopped; an
// interruption by a signal is simply retried.
bool GravadorAtomico::EscreveTudo(std::string_view bytes) {
    const char* p = bytes.data();
    size_t resta = bytes.size();
    while (resta > 0) {
        ssize_t n = ::write(fd_, p, resta);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Falha(errno);
        }
        p += n;
        resta -= static_cast<size_t>(n);
    }
    return true;
}

bool GravadorAtomico::Escreve(std::string_view bytes) {
    if (fd_ < 0 || falhou_) return false;
    // Counts the bytes as accepted, whether they are still in the buffer or on their way to the
    // file.
    escritos_ += static_cast<long long>(bytes.size());
    // The buffer is emptied before a large piece is written directly, which keeps the bytes in
    // order. With capacity 10 and 8 bytes held, 5 more cause a flush and are then buffered, while
    // 12 more cause a flush and go straight to the file.
    if (buffer_.size() + bytes.size() > capacidade_) {
        if (!Descarrega()) return false;
        if (bytes.size() >= capacidade_) return EscreveTudo(bytes);
    }
    buffer_.append(bytes);
    return true;
}

bool GravadorAtomico::Copia(int fd, long long inicio, long long quantidade) {
    if (fd_ < 0 || falhou_) return false;
    // The copy below writes directly at the file's current position, so buffered bytes must reach
    // the file first or they would land after the copied ones.
    if (!Descarrega()) return false;
    // The source is read through this separate offset, so the caller's descriptor keeps its own
    // position. Both loops advance it, which lets the second continue exactly where the first
    // stopped.
    off_t origem = static_cast<off_t>(inicio);
    long long resta = quantidade;
    while (resta > 0) {
        ssize_t n = ::copy_file_range(fd, &origem, fd_, nullptr, static_cast<size_t>(resta), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // not supported here, or the end of the source: plain reads below
        resta -= n;
        escritos_ += n;
    }
    std::string pedaco(std::min<long long>(resta, 1 << 20), '\0');
    while (resta > 0) {
        ssize_t n = ::pread(fd, pedaco.data(), static_cast<size_t>(std::min<long long>(resta, static_cast<long long>(pedaco.size()))), origem);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Falha(errno);
        // The source ended before the requested amount was copied; this counts as an error, so a
        // shortened file cannot be concluded.
        if (n == 0) return Falha(EIO);
        origem += n;
        resta -= n;
        escritos_ += n;
        if (!EscreveTudo(std::string_view(pedaco.data(), static_cast<size_t>(n)))) return false;
    }
    return true;
}

bool GravadorAtomico::Conclui() {
    if (fd_ < 0) return Falha(EBADF);
    // The order matters: the contents must be on disk before the rename makes them visible under
    // the final name. Write failures have already recorded their error, so only a failed fsync
    // still needs errno taken, and that before Descarta makes further system calls.
    if (falhou_ || !Descarrega() || ::fsync(fd_) != 0) {
        if (!falhou_) Falha(errno);
        Descarta();
        return false;
    }
    const int fd = fd_;
    // Cleared before closing, so that no later Descarta closes the same descriptor number again.
    fd_ = -1;
    if (::close(fd) != 0) {
        Falha(errno);
        ::unlink(temporario_.c_str());
        temporario_.clear();
        return false;
    }
    if (::rename(temporario_.c_str(), destino_.c_str()) != 0) {
        Falha(errno);
        ::unlink(temporario_.c_str());
        temporario_.clear();
        return false;
    }
    // The name no longer belongs to this object; clearing it keeps the destructor from trying to
    // remove it.
    temporario_.clear();
    // Make the rename itself durable.
    std::filesystem::path pasta = destino_.parent_path();
    // A destination without a folder part lies in the current one. The new file is already in
    // place by now, so a folder that cannot be opened does not turn the result into a failure.
    int dfd = ::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Can be called repeatedly, since each resource is marked as released. The failure flag, error and
// byte count are left alone, so Erro() still tells the reason after a failed Conclui.
void GravadorAtomico::Descarta() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporario_.empty()) {
        ::unlink(temporario_.c_str());
        temporario_.clear();
    }
    buffer_.clear();
}

bool GravaArquivoBytes(const std::filesystem::path& caminho, std::string_view bytes, std::error_code* erro) {
    GravadorAtomico g(0);
    // The chain stops at the first failing step, and the writer's destructor then removes any
    // temporary file left behind. Capacity 0 avoids copying bytes that are already in memory.
    const bool ok = g.Abre(caminho) && g.Escreve(bytes) && g.Conclui();
    if (erro) *erro = ok ? std::error_code() : g.Erro();
    return ok;
}

bool GravaArquivoTexto(const std::filesystem::path& caminho, const std::vector<std::string>& linhas,
                       std::error_code* erro) {
    // The whole text is encoded in memory before any file is touched. An empty list of lines
    // produces an empty file.
    std::string bytes;
    for (const auto& l : linhas) {
        bytes += ParaWindows1252(l);
        bytes += "\r\n";
    }
    return GravaArquivoBytes(caminho, bytes, erro);
}

}  // namespace ledra::texto
