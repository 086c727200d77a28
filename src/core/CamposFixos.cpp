/*
 * Builds fixed-width fields by padding a text with more characters than needed and then cutting it
 * to the width, so padding and truncation need no separate cases. A width of zero or less gives an
 * empty field.
 */
#include "core/CamposFixos.h"

#include <cmath>
#include <cstdio>

#include "core/Textos.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

std::string CampoNumerico(double valor, int largura, bool ponto, bool decimais) {
    if (largura <= 0) return {};
    std::string t;
    if (decimais) {
        t = Format(valor, "0.00");
    } else {
        char buf[512];
        // The largest double has 309 digits, so 512 bytes hold any finite value.
        std::snprintf(buf, sizeof buf, "%.0f", std::floor(valor));
        t = buf;
        if (t == "-0") t = "0";
    }
    // The sign is noted before the punctuation goes: "-12,30" becomes "1230", then "-1230".
    const bool negativo = t.find('-') != std::string::npos;
    if (ponto) {
        t = TrocaTexto(t, ",", ".");
    } else {
        t = TiraPontuacao(t);
        if (negativo) t.insert(0, "-");
    }
    const size_t w = static_cast<size_t>(largura);
    if (t.size() < w) t.insert(0, w - t.size(), '0');
    return t.substr(t.size() - w);
}

std::string CampoDireita(std::string_view texto, int largura) {
    if (largura <= 0) return {};
    // "AB" in 4: four blanks plus "AB", of which the last four characters remain.
    return texto::Direita(std::string(static_cast<size_t>(largura), ' ') + TiraEspacos(texto), largura);
}

std::string CampoEsquerda(std::string_view texto, int largura) {
    if (largura <= 0) return {};
    return texto::Esquerda(TiraEspacos(texto) + std::string(static_cast<size_t>(largura), ' '), largura);
}

std::string TiraAspas(std::string_view texto) { return TrocaTexto(texto, "\"", " "); }

std::string SoNumeros(std::string_view texto) { return SoDigitos(TiraEspacos(texto)); }

}  // namespace ledra
