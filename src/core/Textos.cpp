/*
 * Stateless text helpers: ApagaTexto and InsereTexto change the caller's text in place, the others
 * hand back a result. Searches for ASCII characters or whole UTF-8 sequences walk the bytes, since
 * no byte of a multibyte character equals an ASCII one. Where letters are swapped one by one, the
 * text becomes code points first and is encoded again afterwards, so an accented letter counts as
 * one character.
 */
#include "core/Textos.h"

#include <cstdio>
#include <cstring>

#include "platform/text/Codificacao.h"

namespace ledra {

std::string JuntaLinhas(const std::vector<std::string>& linhas) {
    std::string t;
    for (const auto& l : linhas) t += (t.empty() ? "" : "\n") + l;
    return t;
}

std::string ListaComE(const std::vector<std::string>& itens) {
    std::string r;
    for (size_t i = 0; i < itens.size(); ++i) r += (i == 0 ? "" : i + 1 == itens.size() ? " e " : ", ") + itens[i];
    return r;
}

namespace {

bool EhPontuacao(char c) {
    // strchr also finds the null that ends its list, so a null character must be ruled out first
    // or TiraPontuacao would drop it.
    return c != '\0' && std::strchr("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", c) != nullptr;
}

}  // namespace

std::string TiraEspacos(std::string_view t) {
    size_t a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = t.find_last_not_of(' ');
    return std::string(t.substr(a, b - a + 1));
}

// Trimming comes before the punctuation goes, so a blank that only punctuation kept from the edge
// stays: "(a) -" gives "a ".
std::string TiraPontuacao(std::string_view texto) {
    std::string t = TiraEspacos(texto);
    std::string r;
    r.reserve(t.size());
    for (char c : t)
        if (!EhPontuacao(c)) r.push_back(c);
    return r;
}

std::string SoDigitos(std::string_view texto) {
    std::string r;
    for (char c : texto)
        if (c >= '0' && c <= '9') r.push_back(c);
    return r;
}

void ApagaTexto(std::string& t, int posicao, int quantidade) {
    if (posicao <= 0 || quantidade <= 0) return;
    t = texto::Esquerda(t, posicao - 1) + texto::Meio(t, static_cast<long>(posicao) + quantidade);
}

void InsereTexto(std::string& t, int posicao, std::string_view insercao) {
    if (posicao <= 0) return;
    // The result is built apart from t, so `insercao` may be a view into t itself: t is replaced
    // only after the last read.
    std::string r = texto::Esquerda(t, posicao - 1);
    r += insercao;
    r += texto::Meio(t, posicao);
    t = std::move(r);
}

std::string TrocaTexto(std::string_view t, std::string_view procurado, std::string_view substituto) {
    // An empty search text would match at i without moving it on, and the loop below would never
    // end.
    if (procurado.empty()) return std::string(t);
    std::string r;
    r.reserve(t.size());
    size_t i = 0;
    while (i < t.size()) {
        size_t p = t.find(procurado, i);
        if (p == std::string_view::npos) break;
        r.append(t.substr(i, p - i));
        r.append(substituto);
        i = p + procurado.size();
    }
    r.append(t.substr(i));
    return r;
}

long ContaCaracter(std::string_view t, std::string_view procurado) {
    if (procurado.empty()) return 0;
    long n = 0;
    // The search resumes after the whole match, so matches do not overlap: "aa" in "aaa" counts
    // once.
    for (size_t p = t.find(procurado); p != std::string_view::npos; p = t.find(procurado, p + procurado.size())) ++n;
    return n;
}

std::string ConverteCaixa(std::string_view t, int tipo) {
    switch (tipo) {
        case 1: return texto::Maiusculas(t);
        case 2: return texto::Minusculas(t);
        case 3: return NomeProprio(t);
        case 4: {
            std::u32string u = texto::ParaCodigos(t);
            bool inicio = true;
            for (char32_t& c : u) {
                // Unlike NomeProprio, no word is exempt here: "maria DOS anjos" becomes "Maria Dos
                // Anjos".
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0) {
                    inicio = true;
                } else {
                    c = inicio ? texto::MaiusculaDe(c) : texto::MinusculaDe(c);
                    inicio = false;
                }
            }
            return texto::DeCodigos(u);
        }
        case 5: {
            std::u32string u = texto::ParaCodigos(t);
            for (size_t i = 0; i < u.size(); ++i) u[i] = i == 0 ? texto::MaiusculaDe(u[i]) : texto::MinusculaDe(u[i]);
            return texto::DeCodigos(u);
        }
        default: return std::string(t);
    }
}

std::string NomeProprio(std::string_view t) {
    if (t.empty()) return {};
    std::u32string s = texto::ParaCodigos(t);
    for (size_t i = 0; i < s.size(); ++i) s[i] = i == 0 ? texto::MaiusculaDe(s[i]) : texto::MinusculaDe(s[i]);
    // Searched for the three characters that follow a separator: "do ", "da " and "de " match with
    // their blank, "dos" and "das" without one, which is why those two stand joined. "san" of
    // "santos" is not found and gets its capital.
    static const std::u32string kMinusculas = U"do da de dosdas";
    const size_t n = s.size();
    // 0-based here: position i of the loop is index i - 1.
    for (size_t i = 0; i + 1 < n;) {
        const char32_t c = s[i];
        const char32_t prox = s[i + 1];
        const bool temTerceiro = i + 2 < n;
        const char32_t m = temTerceiro ? s[i + 2] : 0;
        // A one-letter word between blanks is raised here and kept out of the lookup below, where
        // its three characters could match across two listed words: "e d" of "maria e dora" lies
        // inside "de dos".
        if (c == U' ' && temTerceiro && m == U' ' && prox != U' ') s[i + 1] = texto::MaiusculaDe(prox);
        if ((c == U' ' || c == U'\\' || c == U'.') && s[i + 1] != U' ' && !(temTerceiro && m == U' ')) {
            const std::u32string tres = s.substr(i + 1, 3);
            if (kMinusculas.find(tres) == std::u32string::npos) {
                s[i + 1] = texto::MaiusculaDe(s[i + 1]);
                i += 3;
                continue;
            }
        }
        i += 1;
    }
    return texto::DeCodigos(s);
}

std::string TiraEspacosDuplos(std::string_view texto) {
    std::string t = TiraEspacos(texto);
    std::string r;
    r.reserve(t.size());
    for (char c : t) {
        if (c == ' ' && !r.empty() && r.back() == ' ') continue;
        r.push_back(c);
    }
    return r;
}

std::string ComZeros(long numero, int digitos) {
    char b[32];
    // The width counts the minus sign (-7 with 3 digits gives "-07"), and the buffer limits the
    // text to 31 characters.
    std::snprintf(b, sizeof b, "%0*ld", digitos, numero);
    return b;
}

std::string ByteBinario(int valor) {
    if (valor < 1) return "00000000";
    if (valor > 255) return {};
    std::string r(8, '0');
    // k = 0 tests bit 7, so the highest bit lands leftmost: 5 gives "00000101".
    for (int k = 0; k < 8; ++k)
        if (valor & (1 << (7 - k))) r[static_cast<size_t>(k)] = '1';
    return r;
}

std::string TiraAcentos(std::string_view t) {
    // Byte of code page 860 -> the letter it stands for, in the order of "ãáâàÃÁÂÀéêÉÊíÍõóôÕÓÔúüÚÜçÇ".
    static const unsigned char kBytes[26] = {0x84, 0xA0, 0x83, 0x85, 0x8E, 0x86, 0x8F, 0x91, 0x82,
                                             0x88, 0x90, 0x89, 0xA1, 0x8B, 0x94, 0xA2, 0x93, 0x99,
                                             0x9F, 0x8C, 0xA3, 0x81, 0x96, 0x9A, 0x87, 0x80};
    // Runs parallel to kBytes: the letter at k replaces byte k, so both must keep the same order
    // and the length of 26 that the search uses.
    static const std::u32string kLetras = U"ãáâàÃÁÂÀéêÉÊíÍõóôÕÓÔúüÚÜçÇ";
    std::u32string u = texto::ParaCodigos(t);
    bool mudou = false;
    for (char32_t& c : u) {
        const int b = texto::ByteWindows1252(c);
        if (b < 0x80) continue;
        for (int k = 0; k < 26; ++k) {
            if (kBytes[k] == b) {
                c = kLetras[static_cast<size_t>(k)];
                mudou = true;
                break;
            }
        }
    }
    return mudou ? texto::DeCodigos(u) : std::string(t);
}

std::string SemAcentos(std::string_view t) {
    static const std::u32string kCom = U"ÁÀÂÃÄÅáàâãäåÉÈÊËéèêëÍÌÎÏíìîïÓÒÔÕÖóòôõöÚÙÛÜúùûüÇçÑñÝýÿ";
    // Pairs with kCom by index: a letter added to one needs its partner at the same place in the
    // other.
    static const std::u32string kSem = U"AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy";
    std::u32string u = texto::ParaCodigos(t);
    bool mudou = false;
    for (char32_t& c : u) {
        // 0xC0 is the lowest code in kCom, so plain letters skip the search.
        if (c < 0xC0) continue;
        const size_t k = kCom.find(c);
        if (k == std::u32string::npos) continue;
        c = kSem[k];
        mudou = true;
    }
    return mudou ? texto::DeCodigos(u) : std::string(t);
}

}  // namespace ledra
