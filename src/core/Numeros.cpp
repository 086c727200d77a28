/*
 * Reads and writes amounts in Brazilian notation. The typed-amount path goes from FormataValor,
 * which normalises the marks and rounds, through ValorDigitado, which strips them again, to
 * NumeroInicial. ValorTexto takes the other path, PontoDecimal and then NumeroInicial, where a
 * comma is the decimal mark wherever it stands. FormataNumero goes the opposite way, from a double
 * to a fixed-width field. No state is shared between calls.
 */
#include "core/Numeros.h"

#include <cmath>
#include <stdexcept>

#include "core/Textos.h"
#include "platform/text/Formato.h"

namespace ledra {

// Copies only a sign, digits and one point into `n`, so strtod never sees an exponent or a word
// such as "inf": "1e5" gives 1 and "12.5.3" gives 12.5.
double NumeroInicial(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    std::string n;
    if (i < t.size() && t[i] == '-') {
        n.push_back('-');
        ++i;
    } else if (i < t.size() && t[i] == '+') {
        ++i;
    }
    bool ponto = false, digito = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            n.push_back(c);
            digito = true;
        } else if (c == '.' && !ponto) {
            n.push_back(c);
            ponto = true;
        } else {
            break;
        }
    }
    // A lone "-" or "." gets this far without a digit and counts as 0.
    if (!digito) return 0;
    return std::strtod(n.c_str(), nullptr);
}

std::string FormataValor(std::string_view texto, std::uint8_t decimais) {
    std::string t = TrocaTexto(texto, ".", ",");
    while (ContaCaracter(t, ",") >= 2) t.erase(t.find(','), 1);
    if (t.empty()) return t;

    // The text read as a number with the comma as decimal mark: it must be one whole number,
    // blanks around it allowed.
    std::string pontos = TrocaTexto(t, ",", ".");
    size_t a = pontos.find_first_not_of(' ');
    size_t b = pontos.find_last_not_of(' ');
    if (a == std::string::npos) return t;
    std::string n = pontos.substr(a, b - a + 1);
    size_t i = 0;
    if (n[i] == '-' || n[i] == '+') ++i;
    bool digito = false;
    for (; i < n.size(); ++i) {
        // One point at most can be left here, since the loop above kept only the last mark:
        // "1.234.567,89" became "1,234,567,89", then "1234567,89".
        if (n[i] >= '0' && n[i] <= '9') digito = true;
        else if (n[i] != '.') return t;
    }
    if (!digito) return t;
    double v = std::strtod(n.c_str(), nullptr);
    std::string padrao = decimais == 0 ? "#,##0.00" : "#,##0." + std::string(decimais, '0');
    return Format(v, padrao);
}

double ValorDigitado(std::string_view texto, std::uint8_t decimais) {
    std::string t = FormataValor(texto, decimais);
    size_t menos = t.find('-');
    if (menos != std::string::npos) t = t.substr(menos);
    // The thousands points must go before the comma turns into a point: "1.234,56" becomes
    // "1234,56", then "1234.56". The other way round, the decimal mark would be deleted too and
    // give 123456.
    t = TrocaTexto(t, ".", "");
    t = TrocaTexto(t, ",", ".");
    return NumeroInicial(t);
}

bool ValorDigitadoAceito(std::string_view texto) {
    std::string t;
    for (char c : texto)
        if (c != ' ' && c != '\t') t += c;
    if (t.empty()) return true;
    if (t.front() == '-' || t.front() == '+') t.erase(0, 1);
    else if (t.back() == '-' || t.back() == '+') t.pop_back();
    int virgulas = 0;
    bool digito = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') digito = true;
        else if (c == ',') ++virgulas;
        else if (c != '.') return false;
    }
    return digito && virgulas <= 1;
}

std::string PontoDecimal(std::string_view texto) {
    std::string t(texto);
    size_t a = t.find_first_not_of(' ');
    t = a == std::string::npos ? std::string() : t.substr(a);
    if (t.find(',') != std::string::npos) {
        size_t p;
        while ((p = t.find('.')) != std::string::npos) t.erase(p, 1);
        // Only points were erased, so the comma found above is still there. A second comma stays
        // in the text, and NumeroInicial stops at it.
        t[t.find(',')] = '.';
    }
    return t;
}

double ValorTexto(std::string_view texto, int decimais) {
    try {
        double v = NumeroInicial(PontoDecimal(texto));
        if (decimais >= 0) Arredonda(v, decimais);
        return std::isfinite(v) ? v : 0;  // a number past the range of a double is a failure too
    } catch (...) {
        return 0;
    }
}

std::string FormataNumero(double valor, int largura, int decimais, bool mostraZero) {
    const size_t w = largura > 0 ? static_cast<size_t>(largura) : 0;
    if (valor == 0 && !mostraZero) return std::string(w, ' ');
    std::string padrao = "0,0";
    if (decimais != 0) padrao += "." + std::string(static_cast<size_t>(std::max(decimais, 0)), '0');
    std::string t = Format(std::fabs(valor), padrao);
    // The pattern asks for two integer digits, so 5 with 2 decimals starts as "05,00" and loses
    // one zero to become "5,00".
    if (!t.empty() && t[0] == '0') t.erase(0, 1);
    bool sinal = false;
    if (valor < 0) {
        // A negative amount whose shown digits are all zero gets no sign: -0.001 with 2 decimals
        // is "0,00", or blanks without mostraZero.
        if (t.find_first_not_of("0.,") == std::string::npos) {
            if (!mostraZero) t.clear();
        } else {
            t.insert(0, "-");
            sinal = true;
        }
    }
    if (t.size() <= w) return std::string(w - t.size(), ' ') + t;
    // "1,23E+09" takes 8 characters and a minus makes it 9, so a narrower field gets asterisks.
    if (largura < (sinal ? 9 : 8)) return std::string(w, '*');
    t = Format(valor, "0.00E+00");
    if (t.size() < w) t.insert(0, w - t.size(), ' ');
    return t;
}

}  // namespace ledra
