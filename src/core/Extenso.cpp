#include "core/Extenso.h"

#include "core/Numeros.h"
#include "core/Textos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

#include <array>
#include <cmath>
#include <string_view>

namespace ledra {

namespace {

// Slot i holds message 912 + i: 1-9 the hundreds before tens or units ("Cento".."Novecentos"),
// 12-19 the tens 20-90, 21-29 the units 1-9, 30-39 the numbers 10-19. Slots 10, 11 and 20 are
// read with the others and never used.
constexpr int PrimeiraMensagemPalavras = 912;
constexpr int QuantidadePalavras = 39;
using Palavras = std::array<std::string, QuantidadePalavras + 1>;

constexpr const char* Conector = " e ";

// The words of one group of three digits. A group without hundreds begins with " e ", and so
// does a group of whole hundreds; the clean-up of the whole text removes what is left over.
std::string PalavrasGrupo(const Palavras& p, int n) {
    if (n == 100) return "e Cem";
    const int h = n / 100, t = n / 10 % 10, u = n % 10;
    std::string w;
    if (h > 0) {
        w = p[h];
        if (t == 0 && u == 0) w = Conector + w;
    }
    if (t == 1) return w + Conector + p[n % 100 + 20];
    if (t > 1) w += Conector + p[t + 10];
    if (u > 0) w += Conector + p[u + 20];
    return w;
}

bool ComecaCom(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Bytes taken by the first `caracteres` characters of a UTF-8 text (all of it when shorter).
std::size_t BytesDosCaracteres(std::string_view s, std::size_t caracteres) {
    std::size_t i = 0;
    while (i < s.size() && caracteres > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --caracteres;
    }
    return i;
}

std::size_t ContaCaracteres(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// A group of the picture read as a number; blanks count as nothing.
int LeGrupo(std::string_view s) {
    int n = 0;
    for (char c : s)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return n;
}

}  // namespace

std::string ValorExtenso(Sessao& sessao, double valor) {
    Palavras p;
    // The words are catalogue texts: a session without a message service still has them.
    for (int i = 1; i <= QuantidadePalavras; ++i)
        p[i] = sessao.Mensagens ? sessao.Mensagens->TextoMensagem(PrimeiraMensagemPalavras + i)
                                : MontaTextoMensagem(PrimeiraMensagemPalavras + i);
    const std::string& singular = sessao.TextosMoeda[1];
    const std::string& plural = sessao.TextosMoeda[2];
    const std::string& centavo = sessao.TextosMoeda[3];
    const std::string& centavos = sessao.TextosMoeda[4];

    // Suppressed cents are dropped toward zero, so -1234.56 is written as 1234 units, never 1235.
    if (sessao.Opcionais[2])
        valor = std::trunc(valor);
    else
        Arredonda(valor, 2);
    const double a = std::fabs(valor);

    if (a >= 1e15) return "( Estouro )";
    if (a == 0) return "( Zero " + plural + " )";

    // The picture: trillions at 1-3, billions 5-7, millions 9-11, thousands 13-15, units 17-19,
    // cents 21-22. An amount just below 10^15 that the pattern writes as 10^15 does not fit.
    std::string figura = Format(a, "#,##0.00");
    if (figura.size() > 22) return "( Estouro )";
    figura.insert(0, 22 - figura.size(), ' ');
    const int T = LeGrupo(figura.substr(0, 3));
    const int B = LeGrupo(figura.substr(4, 3));
    const int M = LeGrupo(figura.substr(8, 3));
    const int K = LeGrupo(figura.substr(12, 3));
    const int U = LeGrupo(figura.substr(16, 3));
    const int C = LeGrupo(figura.substr(20, 2));

    std::string s;
    if (T > 0) s = PalavrasGrupo(p, T) + (T > 1 ? " Trilhões," : " Trilhão,");
    if (B > 0) s += " " + PalavrasGrupo(p, B) + (B > 1 ? " Bilhões," : " Bilhão,");
    if (M > 0) s += " " + PalavrasGrupo(p, M) + (M > 1 ? " Milhões," : " Milhão,");
    if (K > 0) s += " " + PalavrasGrupo(p, K) + " Mil";
    if (U > 0) s += Conector + PalavrasGrupo(p, U);
    s += " " + (a > 1.99 ? plural : singular);
    if (C != 0) s += " " + PalavrasGrupo(p, C) + " " + (C == 1 ? centavo : centavos);

    // Clean-up, step by step in this order; a step acts on the first occurrence unless it says
    // otherwise.
    s = TiraEspacos(s);
    while (ComecaCom(s, "e")) {
        s.erase(0, 1);
        s = TiraEspacos(s);
    }
    if (ComecaCom(s, "Um")) s.replace(0, 1, "Hu");
    if (auto i = s.find(','); i != std::string::npos && s.compare(i + 1, 2, " e") == 0) s.erase(i + 1, 2);
    s = TiraEspacosDuplos(s);
    // A doubled connector ("Mil e e Um", "e e Cem") keeps one "e"; the "e e" inside "Vinte e Um"
    // stays. Every occurrence, not only the first: with the first alone, "Vinte e Um Mil e e Um"
    // kept its doubled connector behind the "Vinte e" that came first.
    for (auto i = s.find("e e"); i != std::string::npos; i = s.find("e e", i + 1))
        if (!(i >= 4 && s.compare(i - 4, 5, "Vinte") == 0)) s.erase(i, 2);
    if (auto i = s.find("ee"); i != std::string::npos) s.erase(i, 1);
    // A connector left after a scale's comma goes, for every scale: "Dois Bilhões, e Um Milhão, e
    // Um Mil" becomes "Dois Bilhões, Um Milhão, Um Mil".
    for (auto i = s.find(", e"); i != std::string::npos; i = s.find(", e", i + 1)) s.erase(i + 1, 2);
    if (auto i = s.find(", " + plural); i != std::string::npos) s.replace(i, 1, " de");
    // A round last group is joined by "e": "Hum Milhão e Quinhentos Mil Reais". The comma taken is
    // the one before that last group; with two scales the first comma gave "Hum Bilhão e Cem
    // Milhões, Cem Reais".
    if (T + B + M > 0 && ((K != 0) != (U != 0)))
        if (auto i = s.rfind(", "); i != std::string::npos) s.replace(i, 1, " e");
    if (a < 1) {
        // The text starts with the unit's name and its connector: "Real e Cinquenta Centavos".
        s.erase(0, BytesDosCaracteres(s, ContaCaracteres(singular) + 3));
        s += " de " + singular;
    }
    if (valor < 0) s += " (Negativo)";
    s.erase(s.find_last_not_of(' ') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();

    return "( " + s + " )";
}

}  // namespace ledra
