/*
 * Turns a path written with either separator and in any letter case into one that fits the disk.
 * The path is walked part by part, each directory being searched with MesmoNomeArquivo only when
 * the exact spelling is absent.
 */
#include "platform/Caminhos.h"

#include <string>
#include <system_error>

namespace ledra {
namespace fs = std::filesystem;

namespace {

// Folds one UTF-8 character at s[i] to a comparable code: ASCII letters and the two-byte Latin-1
// letters (U+00C0..U+00FE) to lower case. Advances i.
unsigned Dobra(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    }
    if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
        unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        i += 2;
        // "É" (C3 89) gives 0xC9 and becomes 0xE9, the code of "é". 0xD7 is the multiplication
        // sign, which has no lower case.
        if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) cp += 0x20;
        return cp;
    }
    ++i;
    // Other bytes are compared one by one, above the Latin-1 codes.
    return 0x100u + c;
}

std::string Normaliza(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c == '\\') c = '/';
    return r;
}

}  // namespace

bool MesmoNomeArquivo(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
        if (Dobra(a, i) != Dobra(b, j)) return false;
    // Both names must end together: "abc" against "abcd" stops with j at 3 of 4 and is unequal.
    return i == a.size() && j == b.size();
}

fs::path ResolveCaminho(const fs::path& base, std::string_view relativo) {
    fs::path rel(Normaliza(relativo));
    fs::path atual = rel.is_absolute() ? rel.root_path() : base;
    bool procurando = true;
    for (const auto& parte : rel.relative_path()) {
        std::string nome = parte.string();
        if (nome.empty() || nome == ".") continue;
        if (procurando) {
            std::error_code ec;
            fs::path exato = atual / parte;
            // The exact spelling wins when several cases exist side by side.
            if (fs::exists(exato, ec)) {
                atual = exato;
                continue;
            }
            bool achou = false;
            // A directory that cannot be read ends the loop at once and counts as holding no
            // match.
            for (fs::directory_iterator it(atual.empty() ? fs::path(".") : atual, ec), fim; !ec && it != fim;
                 it.increment(ec)) {
                std::string candidato = it->path().filename().string();
                if (MesmoNomeArquivo(candidato, nome)) {
                    atual = atual / candidato;
                    achou = true;
                    break;
                }
            }
            if (achou) continue;
            // Nothing can exist below a missing part, so the remaining parts are appended without
            // searching.
            procurando = false;
        }
        atual /= parte;
    }
    return atual;
}

fs::path ResolveCaminho(std::string_view caminho) {
    fs::path p(Normaliza(caminho));
    if (p.is_absolute()) return ResolveCaminho(fs::path(), std::string_view(Normaliza(caminho)));
    // Normalising drops the "./" that the base put in front.
    return ResolveCaminho(fs::path("."), Normaliza(caminho)).lexically_normal();
}

}  // namespace ledra
