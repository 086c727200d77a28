/*
 * Writes numbers, dates and times by interpreting a pattern. Format and FormatTexto lead to
 * SecaoFormato, which picks the section by the sign of the value and asks PadraoDeData whether it
 * is a date. A date goes to FormatDataHora, which walks the pattern and writes as it goes. A
 * number takes two steps: AnalisaSecao turns the section into a list of items with totals, and
 * AplicaSecao rounds the decimal digits and fills the items. The number path works on the absolute
 * value, and SecaoFormato adds the sign last. The tables are constant and no state is kept between
 * calls.
 */
#include "platform/text/Formato.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ledra {

namespace {

// Length of the UTF-8 sequence that starts with byte c (1 for a stray continuation byte).
size_t TamanhoUtf8(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    // Bytes from 0xF8 up start no valid sequence and count as one byte, like a stray continuation
    // byte.
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

// The character (whole UTF-8 sequence) that starts at i.
std::string_view CaractereEm(std::string_view p, size_t i) {
    // i must lie inside p. A sequence cut short by the end of the pattern is limited to the bytes
    // left, so a caller that advances by the returned size lands on p.size(), not past it.
    return p.substr(i, std::min(TamanhoUtf8(static_cast<unsigned char>(p[i])), p.size() - i));
}

// The cast matters: std::tolower is undefined for the negative values that bytes of accented
// letters have where char is signed.
char Minuscula(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// i must not exceed p.size(), because the unsigned subtraction would wrap round to a huge length.
bool ComecaSemCaixa(std::string_view p, size_t i, std::string_view palavra) {
    if (p.size() - i < palavra.size()) return false;
    for (size_t k = 0; k < palavra.size(); ++k)
        if (Minuscula(p[i + k]) != Minuscula(palavra[k])) return false;
    return true;
}

// Splits a pattern into its sections at ";" outside quotes, brackets and escapes.
std::vector<std::string_view> Secoes(std::string_view p) {
    // The result holds views into p, so the text behind p must outlive it. Empty sections are
    // kept: "0;;" gives "0", "" and "".
    std::vector<std::string_view> r;
    size_t ini = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '"') {
            size_t f = p.find('"', i + 1);
            // With no closing quote the rest of the pattern belongs to the current section,
            // whatever ";" it holds.
            i = f == std::string_view::npos ? p.size() : f;
        } else if (c == '[') {
            size_t f = p.find(']', i + 1);
            i = f == std::string_view::npos ? p.size() : f;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next byte is never a section mark (a multi-byte character has no ";")
        } else if (c == ';') {
            r.push_back(p.substr(ini, i - ini));
            ini = i + 1;
        }
    }
    // The last section is added even when empty, so the result has at least one element; callers
    // read element 0 without a check.
    r.push_back(p.substr(std::min(ini, p.size())));
    return r;
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a value, from its 15-significant-digit text.

struct Digitos15 {
    std::string digitos;  // 15 digits, the first not zero (empty for zero)
    int expoente = 0;     // value = d.ddd... x 10^expoente
};

Digitos15 DigitosDe(double v) {
    Digitos15 d;
    v = std::fabs(v);
    if (v == 0) return d;
    char buf[64];
    // One digit before the point and 14 after it make the 15. 1234.5 prints as
    // 1.23450000000000e+03, which gives the digits 123450000000000 and expoente 3; buf + 2 skips
    // the first digit and the point.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    d.digitos.push_back(buf[0]);
    d.digitos.append(buf + 2, 14);
    d.expoente = std::atoi(std::strchr(buf, 'e') + 1);
    return d;
}

// Adds one to a string of decimal digits ("" counts as 0); may grow by one digit.
void SomaUm(std::string& s) {
    // Carries from the right: "129" becomes "130", while "99" turns to "00" and then gets a "1" in
    // front.
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] != '9') {
            ++s[i];
            return;
        }
        s[i] = '0';
    }
    s.insert(s.begin(), '1');
}

// The digits of d x 10^desloc rounded half away from zero to m decimals: the integer digits
// without leading zeros ("" for none) and exactly m decimal digits.
void ArredondaDecimal(const Digitos15& d, int desloc, int m, std::string& inteiro, std::string& fracao) {
    std::string mantidos;
    if (!d.digitos.empty()) {
        // The count of leading digits that survive, integer and decimal together. For 1.005 with m
        // = 2 it is 0 + 0 + 1 + 2 = 3: "100" is kept, the next digit is 5, so it becomes "101",
        // that is "1" and "01".
        const long manter = static_cast<long>(d.expoente) + desloc + 1 + m;  // digits kept
        bool sobe = false;
        if (manter <= 0) {
            // With nothing kept, the first digit still decides when it stands right after the cut:
            // 0.6 to no decimals gives 1. A negative count means the value is below a tenth of the
            // last unit shown, too small to round up.
            sobe = manter == 0 && d.digitos[0] >= '5';
        } else if (manter >= static_cast<long>(d.digitos.size())) {
            mantidos = d.digitos + std::string(static_cast<size_t>(manter) - d.digitos.size(), '0');
        } else {
            mantidos = d.digitos.substr(0, static_cast<size_t>(manter));
            sobe = d.digitos[static_cast<size_t>(manter)] >= '5';
        }
        if (sobe) SomaUm(mantidos);
    }
    // Leading zeros make sure there are m digits to cut off as decimals: 0.05 with m = 2 keeps
    // only "5", which becomes "05". Zero, which has no digits at all, becomes m zeros here.
    if (mantidos.size() < static_cast<size_t>(m)) mantidos.insert(0, static_cast<size_t>(m) - mantidos.size(), '0');
    fracao = mantidos.substr(mantidos.size() - static_cast<size_t>(m));
    inteiro = mantidos.substr(0, mantidos.size() - static_cast<size_t>(m));
    size_t nz = inteiro.find_first_not_of('0');
    inteiro = nz == std::string::npos ? std::string() : inteiro.substr(nz);
}

// ---------------------------------------------------------------------------------------------
// Number sections.

enum class Zona { Inteira, Fracao, Expoente };

// One piece of a parsed section, kept in the order it is written; tipo decides which of the other
// fields mean something.
struct Item {
    enum Tipo { Digito, Ponto, Literal, MarcaExpoente, Geral } tipo;
    char marcador = 0;  // '0', '#', '?' for a digit; 'E'/'e' for the exponent mark
    bool sinalSempre = false;  // "E+"
    std::string texto;  // literal
    Zona zona = Zona::Inteira;
};

// A parsed section. The totals are needed before the first item can be written, since rounding
// depends on how many decimals follow and on the whole scale: "0.0%" gives escala 2, "0,," gives
// -6.
struct SecaoNumero {
    std::vector<Item> itens;
    std::string cor;
    bool milhares = false;
    int escala = 0;  // power of ten applied to the value (% and trailing commas)
    int nInteira = 0, nFracao = 0, nExpoente = 0;
    bool temPonto = false, temExpoente = false, temDigito = false, geral = false;
};

bool EhMarcador(char c) { return c == '0' || c == '#' || c == '?'; }

// Reads the section once from left to right. The zone only moves forward, from integer to decimals
// to exponent or straight from integer to exponent, so a second "." finds the integer zone closed
// and becomes a literal.
SecaoNumero AnalisaSecao(std::string_view p) {
    SecaoNumero s;
    Zona zona = Zona::Inteira;
    // Commas met in the integer zone: their index among the items, kept until we know whether a
    // digit placeholder follows them (thousands) or not (scaling by 1000).
    int virgulasPendentes = 0;
    // Neighbouring literals of the same zone are joined into one item.
    auto literal = [&](std::string_view t) {
        if (!s.itens.empty() && s.itens.back().tipo == Item::Literal && s.itens.back().zona == zona)
            s.itens.back().texto.append(t);
        else
            s.itens.push_back(Item{Item::Literal, 0, false, std::string(t), zona});
    };
    auto fechaVirgulas = [&](bool digitoSegue) {
        if (virgulasPendentes == 0) return;
        // nInteira does not yet count the placeholder being read, so it tells whether a digit
        // stood before the commas. "#,##0" sets milhares, "0," scales by 1000, and commas before
        // any digit are written as text unless a placeholder follows at once, in which case they
        // are dropped.
        if (digitoSegue && s.nInteira > 0) s.milhares = true;
        else if (!digitoSegue && s.temDigito) s.escala -= 3 * virgulasPendentes;
        else if (!digitoSegue) for (int k = 0; k < virgulasPendentes; ++k) literal(",");
        virgulasPendentes = 0;
    };
    for (size_t i = 0; i < p.size();) {
        char c = p[i];
        if (EhMarcador(c)) {
            fechaVirgulas(zona == Zona::Inteira);
            s.itens.push_back(Item{Item::Digito, c, false, {}, zona});
            s.temDigito = true;
            if (zona == Zona::Inteira) ++s.nInteira;
            else if (zona == Zona::Fracao) ++s.nFracao;
            else ++s.nExpoente;
            ++i;
            continue;
        }
        if (c == ',' && zona != Zona::Expoente) {
            if (zona == Zona::Inteira) ++virgulasPendentes;
            else if (s.temDigito) s.escala -= 3;  // after the decimals: scaling, as spreadsheets do
            ++i;
            continue;
        }
        // Pending commas must be settled before the zone changes, or the comma of "0,.0" would not
        // be taken as scaling.
        fechaVirgulas(false);
        if (c == '.' && zona == Zona::Inteira && !s.temExpoente) {
            s.itens.push_back(Item{Item::Ponto, 0, false, {}, zona});
            s.temPonto = true;
            zona = Zona::Fracao;
            // Without an earlier digit, a sign and a placeholder after the sign, the letter is
            // plain text. Only the letter and sign are consumed here; the placeholder is read on
            // the next turn, already in the exponent zone.
            ++i;
        } else if ((c == 'E' || c == 'e') && zona != Zona::Expoente && s.temDigito && i + 2 < p.size() &&
                   (p[i + 1] == '+' || p[i + 1] == '-') && EhMarcador(p[i + 2])) {
            s.itens.push_back(Item{Item::MarcaExpoente, c, p[i + 1] == '+', {}, zona});
            s.temExpoente = true;
            zona = Zona::Expoente;
            i += 2;
        } else if (c == '%') {
            // The scale moves the decimal exponent instead of multiplying the double, so no binary
            // error creeps in: 0.125 in "0.0%" gives "12,5%".
            s.escala += 2;
            literal("%");
            ++i;
        } else if (c == '"') {
            size_t f = p.find('"', i + 1);
            if (f == std::string_view::npos) f = p.size();
            literal(p.substr(i + 1, f - i - 1));
            i = f + 1;
        } else if (c == '\\') {
            if (i + 1 < p.size()) {
                auto ch = CaractereEm(p, i + 1);
                literal(ch);
                i += 1 + ch.size();
            } else {
                ++i;
            }
        } else if (c == '_') {
            // "_x" leaves the room of x blank; "_" before a digit or at the end is itself.
            if (i + 1 < p.size() && !EhMarcador(p[i + 1])) {
                literal(" ");
                i += 1 + CaractereEm(p, i + 1).size();
            } else {
                literal("_");
                ++i;
            }
        } else if (c == '*') {
            i += i + 1 < p.size() ? 1 + CaractereEm(p, i + 1).size() : 1;
        } else if (c == '[') {
            size_t f = p.find(']', i + 1);
            if (f == std::string_view::npos) f = p.size();
            std::string_view dentro = p.substr(i + 1, f - i - 1);
            // In "[$R$-416]" the inner text is "$R$-416" with "-" at index 3, so two characters
            // from index 1 are written: "R$". Without a "-" everything after the first "$" is
            // written.
            if (!dentro.empty() && dentro[0] == '$') {
                literal(dentro.substr(1, dentro.find('-') == std::string_view::npos ? std::string_view::npos
                                                                                      : dentro.find('-') - 1));
            } else if (!dentro.empty() && std::isalpha(static_cast<unsigned char>(dentro[0]))) {
                // A later name replaces an earlier one. Brackets that start with neither "$" nor a
                // letter, such as "[>100]", are skipped without effect.
                s.cor.clear();
                for (char x : dentro) s.cor.push_back(Minuscula(x));
            }
            // With no closing bracket f is p.size() and i ends one past it; the loop test "<"
            // copes with that.
            i = f + 1;
        } else if (ComecaSemCaixa(p, i, "general") || ComecaSemCaixa(p, i, "geral")) {
            s.itens.push_back(Item{Item::Geral, 0, false, {}, zona});
            s.geral = true;
            i += ComecaSemCaixa(p, i, "general") ? 7 : 5;
        } else {
            auto ch = CaractereEm(p, i);
            literal(ch);
            i += ch.size();
        }
    }
    fechaVirgulas(false);
    return s;
}

// Drops the sign, which SecaoFormato puts back. "%.15g" leaves out trailing zeros and turns to an
// exponent for large or tiny values: 1234.5 gives "1234,5" and 1e20 gives "1E+20".
std::string TextoGeral(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", std::fabs(v));
    std::string r;
    for (char* q = buf; *q; ++q) {
        if (*q == '.') r.push_back(',');
        else if (*q == 'e') r.push_back('E');
        else r.push_back(*q);
    }
    return r;
}

// The text of the integer placeholders, one string per placeholder, for the digits of inteiro.
std::vector<std::string> DistribuiInteiros(const SecaoNumero& s, const std::string& inteiro) {
    // Works from the last placeholder to the first, as digits align on the right. 1234567 in
    // "#,##0" puts 7, 6 and 5 in the last three and "1.234." in the first. One string per
    // placeholder lets literals between placeholders stay in place.
    std::vector<char> marcadores;
    for (const auto& it : s.itens)
        if (it.tipo == Item::Digito && it.zona == Zona::Inteira) marcadores.push_back(it.marcador);
    const int n = static_cast<int>(marcadores.size());
    std::vector<std::string> saida(static_cast<size_t>(n));
    int restantes = static_cast<int>(inteiro.size());
    int emitidos = 0;
    auto poe = [&](std::string& alvo, char dig) {
        // The point is inserted before the digit that goes in front of it, so it ends up to that
        // digit's right, in the same string.
        if (s.milhares && emitidos > 0 && emitidos % 3 == 0) alvo.insert(alvo.begin(), '.');
        alvo.insert(alvo.begin(), dig);
        ++emitidos;
    };
    for (int k = n - 1; k >= 0; --k) {
        std::string& alvo = saida[static_cast<size_t>(k)];
        if (restantes > 0) {
            poe(alvo, inteiro[static_cast<size_t>(--restantes)]);
            if (k == 0)
                while (restantes > 0) poe(alvo, inteiro[static_cast<size_t>(--restantes)]);
        } else if (marcadores[static_cast<size_t>(k)] == '0') {
            // Padding zeros count for the grouping too: 5 in "0,000" gives "0.005".
            poe(alvo, '0');
        } else if (marcadores[static_cast<size_t>(k)] == '?') {
            alvo = " ";
        }
    }
    return saida;
}

std::string Agrupa(const std::string& inteiro, bool milhares) {
    if (!milhares) return inteiro;
    std::string r;
    for (size_t i = 0; i < inteiro.size(); ++i) {
        if (i > 0 && (inteiro.size() - i) % 3 == 0) r.push_back('.');
        r.push_back(inteiro[i]);
    }
    return r;
}

// Writes |v| with a number section. zero tells the caller whether every digit shown is zero.
std::string AplicaSecao(const SecaoNumero& s, double v, bool& zero) {
    zero = true;
    // No placeholder means nothing to round: literals are copied and General writes the number
    // itself. zero stays true unless a General item shows a value other than 0.
    if (!s.temDigito) {
        std::string r;
        for (const auto& it : s.itens) {
            if (it.tipo == Item::Literal) r += it.texto;
            else if (it.tipo == Item::Geral) {
                std::string g = TextoGeral(v);
                if (v != 0) zero = false;
                r += g;
            } else if (it.tipo == Item::Ponto) r += ',';
        }
        return r;
    }

    std::string inteiro, fracao, expoente;
    bool expNegativo = false;
    Digitos15 d = DigitosDe(v);
    if (s.temExpoente) {
        // The exponent leaves as many integer digits as there are integer placeholders, and at
        // least one: 123456 in "00.0E+0" has nInt 2, so e = 5 - 1 = 4 and the text is "12,3E+4".
        const int nInt = std::max(s.nInteira, 1);
        int e = 0;
        if (!d.digitos.empty()) {
            e = d.expoente + s.escala - (nInt - 1);
            Digitos15 m = d;
            m.expoente = nInt - 1;  // mantissa with nInt integer digits
            ArredondaDecimal(m, 0, s.nFracao, inteiro, fracao);
            // Rounding may add a digit. 9.999 in "0.00E+00" first gives "10" and "00"; with e
            // raised to 1 and the mantissa taken as 0.9999, the second rounding gives "1" and
            // "00", so "1,00E+01".
            if (static_cast<int>(inteiro.size()) > nInt) {  // 9,999 rounded up to 10,00
                ++e;
                m.expoente -= 1;
                ArredondaDecimal(m, 0, s.nFracao, inteiro, fracao);
            }
        } else {
            fracao.assign(static_cast<size_t>(s.nFracao), '0');
        }
        expNegativo = e < 0;
        expoente = std::to_string(std::abs(e));
        int zerosExp = 0;
        for (const auto& it : s.itens)
            if (it.tipo == Item::Digito && it.zona == Zona::Expoente && it.marcador == '0') ++zerosExp;
        // Only "0" placeholders pad the exponent: 5 becomes "005" for "E+000" but stays "5" for
        // "E+##".
        if (static_cast<int>(expoente.size()) < zerosExp)
            expoente.insert(0, static_cast<size_t>(zerosExp) - expoente.size(), '0');
    } else {
        ArredondaDecimal(d, s.escala, s.nFracao, inteiro, fracao);
    }
    // Judged after rounding, so -0.001 in "0.00" counts as zero and SecaoFormato writes no "-".
    zero = inteiro.empty() && fracao.find_first_not_of('0') == std::string::npos;

    std::vector<std::string> inteiros = DistribuiInteiros(s, inteiro);
    const size_t ultimoSignificativo = fracao.find_last_not_of('0');
    std::string r;
    size_t kInt = 0, kFrac = 0;
    bool expoenteEscrito = false;
    for (const auto& it : s.itens) {
        switch (it.tipo) {
            case Item::Literal:
                r += it.texto;
                break;
            case Item::Geral:
                r += TextoGeral(v);
                break;
            case Item::Ponto:
                // With no integer placeholder the integer digits would have nowhere to go, so they
                // are written before the comma: 12.5 in ".00" gives "12,50".
                if (s.nInteira == 0) r += Agrupa(inteiro, s.milhares);
                r += ',';
                break;
            case Item::MarcaExpoente:
                if (s.nInteira == 0 && !s.temPonto) r += Agrupa(inteiro, s.milhares);
                r += it.marcador;
                if (expNegativo) r += '-';
                else if (it.sinalSempre) r += '+';
                break;
            case Item::Digito:
                if (it.zona == Zona::Inteira) {
                    // inteiros was filled in item order, so a running index pairs each string with
                    // its placeholder.
                    r += inteiros[kInt++];
                } else if (it.zona == Zona::Fracao) {
                    const size_t j = kFrac++;
                    // Zeros before the last significant decimal are kept whatever the marker,
                    // later ones only for "0". 1.05 in "0.###" gives "1,05"; 2 gives "2,", as the
                    // comma is written regardless.
                    if (it.marcador == '0' || (ultimoSignificativo != std::string::npos && j <= ultimoSignificativo))
                        r += fracao[j];
                    else if (it.marcador == '?')
                        r += ' ';
                } else if (!expoenteEscrito) {
                    r += expoente;  // every exponent digit goes where the first placeholder stands
                    expoenteEscrito = true;
                }
                break;
        }
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Dates.

const char* const kMeses[12] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char* const kMesesAbrev[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                     "jul", "ago", "set", "out", "nov", "dez"};
// Starts at Sunday, so DiaDaSemana(serial) - 1 is the index.
const char* const kDias[7] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                              "quinta-feira", "sexta-feira",   "sábado"};
// Separate texts, because a cut after three bytes would lose the "b" of "sáb", whose "á" takes two
// bytes in UTF-8.
const char* const kDiasAbrev[7] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

std::string DoisDigitos(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// These letters must match the cases of the switch in FormatDataHora: a letter accepted here
// without a case there would vanish from the output.
bool EhLetraData(char c) {
    c = Minuscula(c);
    return c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's';
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TextoFormatado SecaoFormato(double valor, std::string_view padrao) {
    TextoFormatado r;
    // Infinity and NaN have no digits or day to work with, so they leave here with a fixed text
    // and no colour, whatever the pattern.
    if (!std::isfinite(valor)) {
        r.texto = std::isnan(valor) ? "NaN" : (valor < 0 ? "-Infinito" : "Infinito");
        return r;
    }
    auto secoes = Secoes(padrao);
    size_t indice = 0;
    // The choice uses the value before rounding: -0.001 in "0.00;(0.00);-" takes the negative
    // section and gives "(0,00)". With two sections a zero uses the first.
    if (secoes.size() >= 2 && valor < 0) indice = 1;
    if (secoes.size() >= 3 && valor == 0) indice = 2;
    std::string_view texto = secoes[indice];
    // Only a wholly empty pattern means General. An empty section in a longer pattern, as the
    // second one of "0;", writes nothing.
    if (indice == 0 && padrao.empty()) texto = "General";

    if (PadraoDeData(texto)) {
        SecaoNumero s = AnalisaSecao(texto);  // only for the colour
        r.cor = s.cor;
        // The negative section receives the absolute value, for dates as for numbers.
        r.texto = FormatDataHora(indice == 1 ? -valor : valor, texto);
        return r;
    }
    SecaoNumero s = AnalisaSecao(texto);
    r.cor = s.cor;
    bool zero = true;
    std::string corpo = AplicaSecao(s, valor, zero);
    // The sign goes before any leading text: -5 in "R$ 0" gives "-R$ 5". A section of literals
    // alone gets none.
    if (secoes.size() == 1 && valor < 0 && !zero && (s.temDigito || s.geral)) corpo.insert(0, "-");
    r.texto = std::move(corpo);
    return r;
}

std::string Format(double valor, std::string_view padrao) { return SecaoFormato(valor, padrao).texto; }

std::string FormatTexto(std::string_view texto, std::string_view padrao) {
    std::string t(texto);
    size_t a = t.find_first_not_of(' ');
    size_t b = t.find_last_not_of(' ');
    if (a == std::string::npos) return t;
    std::string n = t.substr(a, b - a + 1);
    char* fim = nullptr;
    double v = std::strtod(n.c_str(), &fim);
    bool soNumero = fim && *fim == '\0' && !n.empty();
    // std::strtod also reads forms such as "1e5", "0x10" and "inf"; this test rejects them, so a
    // code that merely looks like one comes back unchanged. Texts such as "1-2" already fail
    // because strtod stops before their end.
    for (char c : n)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+')) soNumero = false;
    if (!soNumero) return t;
    return Format(v, padrao);
}

bool PadraoDeData(std::string_view padrao) {
    std::string_view p = Secoes(padrao)[0];
    bool letra = false;
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '"') {
            size_t f = p.find('"', i + 1);
            i = f == std::string_view::npos ? p.size() : f;
        } else if (c == '[') {
            size_t f = p.find(']', i + 1);
            i = f == std::string_view::npos ? p.size() : f;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (EhMarcador(c)) {
            // A placeholder outweighs date letters already seen, so "d 0" is a number pattern.
            return false;
        } else if (ComecaSemCaixa(p, i, "general")) {
            // Must be tested before the date letters are reached, because the "n" of "General"
            // would make it a date.
            return false;
        } else if (ComecaSemCaixa(p, i, "geral")) {
            return false;
        } else if (EhLetraData(c)) {
            letra = true;
        }
    }
    return letra;
}

// Does not check the date: a day past the month's end runs on, so 31/02/2024 gives the serial of
// 02/03/2024. Callers with typed dates must check first, as DataSerial does.
long SerialDeDia(int ano, int mes, int dia) {
    // Days from the civil date (H. Hinnant's algorithm), moved so that 30/12/1899 is 0.
    const long y = static_cast<long>(ano) - (mes <= 2);
    // Division in C++ truncates toward zero; the adjustment makes it round down for negative
    // years, so yoe stays within 0 to 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // The year is counted from March, which puts the leap day last. For 15/03/2024, doy is 14, yoe
    // 24 and doe 8780, so the days since 1970 are 5 * 146097 + 8780 - 719468 = 19797, and the
    // serial is 45366.
    const long doy = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long dias1970 = era * 146097 + doe - 719468;
    return dias1970 + 25569;  // 01/01/1970 is serial 25569
}

// The inverse of SerialDeDia, with the same year from March and eras of 400 years, or 146097 days.
// Serial 45366 gives z = 739265, era 5, doe 8780, yoe 24, doy 14 and mp 0, which is 15/03/2024.
void DiaDeSerial(long serial, int& ano, int& mes, int& dia) {
    const long z = serial - 25569 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes out the leap days gathered so far before dividing by 365; the last term keeps the
    // final day of an era in year 399.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = yoe + era * 400;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    dia = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the year that began the March before, so they belong to the next
    // calendar year.
    ano = static_cast<int>(y + (mes <= 2));
}

int DiaDaSemana(long serial) {
    // Serial 1 (31/12/1899) was a Sunday.
    long r = (serial - 1) % 7;
    // The remainder keeps the sign of a negative number: serial 0 gives -1, then 6, and so 7, a
    // Saturday.
    if (r < 0) r += 7;
    return static_cast<int>(r) + 1;
}

std::string NomeMesPortugues(int mes, bool abreviado) {
    if (mes < 1 || mes > 12) return {};
    return abreviado ? kMesesAbrev[mes - 1] : kMeses[mes - 1];
}

std::string NomeDiaSemanaPortugues(int diaSemana, bool abreviado) {
    if (diaSemana < 1 || diaSemana > 7) return {};
    return abreviado ? kDiasAbrev[diaSemana - 1] : kDias[diaSemana - 1];
}

std::string FormatData(long serial, std::string_view padrao) {
    return FormatDataHora(static_cast<double>(serial), padrao);
}

std::string FormatDataHora(double serial, std::string_view padrao) {
    if (!std::isfinite(serial)) return {};
    double inteiro = std::trunc(serial);
    long dias = static_cast<long>(inteiro);
    // The size of the fraction is the time of day even for negative serials: -1.25 is day -1 at
    // 06:00.
    long segundos = std::lround(std::fabs(serial - inteiro) * 86400.0);
    // Rounding can reach a full day: 45366.999999 gives 86400 seconds and is shown as 00:00:00 of
    // day 45367, never as hour 24. Below zero the carry goes to the day before.
    if (segundos >= 86400) {
        segundos -= 86400;
        dias += serial < 0 ? -1 : 1;
    }
    int ano, mes, dia;
    DiaDeSerial(dias, ano, mes, dia);
    const int hora = static_cast<int>(segundos / 3600), minuto = static_cast<int>(segundos / 60 % 60),
              segundo = static_cast<int>(segundos % 60);

    std::string_view p = Secoes(padrao)[0];
    std::string r;
    bool aposHora = false;  // "m" right after an hour means minutes
    for (size_t i = 0; i < p.size();) {
        char c = p[i];
        char lc = Minuscula(c);
        // A run of the same letter, in either case, is one field, and its length n chooses the
        // form.
        if (EhLetraData(c)) {
            size_t n = 1;
            while (i + n < p.size() && Minuscula(p[i + n]) == lc) ++n;
            switch (lc) {
                case 'd':
                    // Five or more "d" write the whole date, such as 15/03/2024.
                    if (n == 1) r += std::to_string(dia);
                    else if (n == 2) r += DoisDigitos(dia);
                    else if (n == 3) r += kDiasAbrev[DiaDaSemana(dias) - 1];
                    else if (n == 4) r += kDias[DiaDaSemana(dias) - 1];
                    else r += DoisDigitos(dia) + "/" + DoisDigitos(mes) + "/" + std::to_string(ano);
                    aposHora = false;
                    break;
                case 'm':
                    // Only another letter field clears aposHora, so the ":" of "hh:mm" does not
                    // disturb it. In "mm:ss", with no hour before it, "mm" is the month; "n" means
                    // minutes anywhere. Three or more "m" are a month name even after an hour.
                    if (aposHora && n <= 2) r += n == 1 ? std::to_string(minuto) : DoisDigitos(minuto);
                    else if (n == 1) r += std::to_string(mes);
                    else if (n == 2) r += DoisDigitos(mes);
                    else if (n == 3) r += kMesesAbrev[mes - 1];
                    else r += kMeses[mes - 1];
                    aposHora = false;
                    break;
                case 'y':
                    // Adding 100 keeps the two digits positive for years below zero.
                    if (n <= 2) r += DoisDigitos(((ano % 100) + 100) % 100);
                    else {
                        char buf[16];
                        std::snprintf(buf, sizeof buf, "%04d", ano);
                        r += buf;
                    }
                    aposHora = false;
                    break;
                case 'h':
                    r += n == 1 ? std::to_string(hora) : DoisDigitos(hora);
                    aposHora = true;
                    break;
                case 'n':
                    r += n == 1 ? std::to_string(minuto) : DoisDigitos(minuto);
                    aposHora = false;
                    break;
                case 's':
                    r += n == 1 ? std::to_string(segundo) : DoisDigitos(segundo);
                    aposHora = false;
                    break;
            }
            i += n;
        } else if (c == '"') {
            size_t f = p.find('"', i + 1);
            if (f == std::string_view::npos) f = p.size();
            r += p.substr(i + 1, f - i - 1);
            i = f + 1;
        } else if (c == '\\') {
            if (i + 1 < p.size()) {
                auto ch = CaractereEm(p, i + 1);
                r += ch;
                i += 1 + ch.size();
            } else {
                ++i;
            }
        } else if (c == '[') {
            size_t f = p.find(']', i + 1);
            // Brackets write nothing here, not even the text of a currency tag, unlike in number
            // sections.
            i = f == std::string_view::npos ? p.size() : f + 1;
        } else if (c == '_' && i + 1 < p.size()) {
            // A "_" or "*" that ends the pattern fails these tests and is written as itself by the
            // last branch.
            r += ' ';
            i += 1 + CaractereEm(p, i + 1).size();
        } else if (c == '*' && i + 1 < p.size()) {
            i += 1 + CaractereEm(p, i + 1).size();
        } else {
            auto ch = CaractereEm(p, i);
            r += ch;
            i += ch.size();
        }
    }
    return r;
}

}  // namespace ledra
