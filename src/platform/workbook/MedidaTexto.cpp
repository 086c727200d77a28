#include "platform/workbook/MedidaTexto.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/workbook/Pasta.h"

namespace ledra::planilha {

namespace {

// Advance widths in thousandths of an em of the printable ASCII characters, 32 to 126.
constexpr uint16_t kNormal[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   // sp to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ to O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P to _
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // ` to o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};       // p to ~
constexpr uint16_t kNegrito[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};

// The letter an accented Latin-1 letter is drawn as wide as ("ç" as "c"), 0 for none.
char LetraBase(char32_t c) {
    static const char* const maiusculas = "AAAAAA CEEEEIIIIDNOOOOO OUUUUY  ";  // 0xC0 to 0xDF
    static const char* const minusculas = "aaaaaa ceeeeiiiidnooooo ouuuuy y";  // 0xE0 to 0xFF
    if (c >= 0xC0 && c <= 0xDF) return maiusculas[c - 0xC0] == ' ' ? 0 : maiusculas[c - 0xC0];
    if (c >= 0xE0 && c <= 0xFF) return minusculas[c - 0xE0] == ' ' ? 0 : minusculas[c - 0xE0];
    return 0;
}

int Unidades(char32_t c, bool negrito) {
    const uint16_t* tabela = negrito ? kNegrito : kNormal;
    if (c >= 32 && c <= 126) return tabela[c - 32];
    if ((c >= 0xEC && c <= 0xEF) || (c >= 0xCC && c <= 0xCF)) return 278;  // accented i and I
    if (char base = LetraBase(c)) return tabela[static_cast<unsigned char>(base) - 32];
    switch (c) {
        case 0xA0: return 278;                                // no-break space
        case 0xAA: return 370;                                // ª
        case 0xBA: return 365;                                // º
        case 0xB0: return 400;                                // °
        case 0xC6: return 1000;                               // Æ
        case 0xE6: return 889;                                // æ
        case 0xD7: case 0xF7: return 584;                     // × ÷
        case 0xDF: return 611;                                // ß
        case 0x2022: return 350;                              // •
        case 0x2013: return 556;                              // –
        default: return c < 0x100 ? 556 : 1000;
    }
}

// The next code point of a UTF-8 text; an invalid byte counts as one character.
char32_t Proximo(std::string_view t, size_t& i) {
    const auto b = static_cast<unsigned char>(t[i]);
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (n <= 0 || i + static_cast<size_t>(n) >= t.size()) {
        ++i;
        return n == 0 ? b : 0xFFFD;
    }
    char32_t c = b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) c = (c << 6) | (static_cast<unsigned char>(t[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(n) + 1;
    return c;
}

bool Monoespacada(const std::string& fonte) {
    std::string f;
    for (char c : fonte) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return f.find("courier") != std::string::npos || f.find("mono") != std::string::npos;
}

}  // namespace

int LarguraTextoArial(std::string_view linha, const Estilo& estilo) {
    const bool mono = Monoespacada(estilo.fonte);
    long unidades = 0;
    for (size_t i = 0; i < linha.size();) {
        const char32_t c = Proximo(linha, i);
        unidades += mono ? 600 : Unidades(c, estilo.negrito);
    }
    const double pontos = estilo.tamanho > 0 ? estilo.tamanho : 10;
    return static_cast<int>(std::ceil(static_cast<double>(unidades) / 1000.0 * pontos * 20.0));
}

namespace {

// The size in bytes of the UTF-8 character at `i`.
size_t TamanhoProximo(std::string_view t, size_t i) {
    size_t j = i + 1;
    while (j < t.size() && (static_cast<unsigned char>(t[j]) & 0xC0) == 0x80) ++j;
    return j - i;
}

}  // namespace

int LinhasAoQuebrar(std::string_view texto, int largura, const std::function<int(std::string_view)>& mede) {
    int linhas = 0;
    size_t inicio = 0;
    for (;;) {
        const size_t fim = texto.find('\n', inicio);
        std::string_view paragrafo = texto.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio);
        if (!paragrafo.empty() && paragrafo.back() == '\r') paragrafo.remove_suffix(1);
        // greedy: as many words on a line as fit, blanks at a break dropped; the blanks a
        // paragraph starts with (an indented description) take their room on its first line; a
        // word wider than a line alone is broken where the line is full
        ++linhas;
        size_t p = paragrafo.find_first_not_of(' ');
        if (p == std::string_view::npos) p = paragrafo.size();
        size_t linhaDe = 0;
        bool vazia = true;
        while (p < paragrafo.size()) {
            size_t fimPalavra = paragrafo.find(' ', p);
            if (fimPalavra == std::string_view::npos) fimPalavra = paragrafo.size();
            if (!vazia && mede(paragrafo.substr(linhaDe, fimPalavra - linhaDe)) > largura) {
                ++linhas;
                linhaDe = p;
            }
            vazia = false;
            // the line holding paragrafo[linhaDe, fimPalavra) broken where it is full, each new
            // line holding at least one character
            while (mede(paragrafo.substr(linhaDe, fimPalavra - linhaDe)) > largura) {
                size_t corte = linhaDe + TamanhoProximo(paragrafo, linhaDe);
                while (corte < fimPalavra) {
                    const size_t proximo = corte + TamanhoProximo(paragrafo, corte);
                    if (mede(paragrafo.substr(linhaDe, proximo - linhaDe)) > largura) break;
                    corte = proximo;
                }
                if (corte >= fimPalavra) break;
                ++linhas;
                linhaDe = corte;
            }
            p = paragrafo.find_first_not_of(' ', fimPalavra);
            if (p == std::string_view::npos) break;
        }
        if (fim == std::string_view::npos) break;
        inicio = fim + 1;
    }
    return linhas;
}

namespace {

// A text of a style, and the width it is wrapped into (0 where only its width is asked).
struct ChaveTexto {
    uint32_t estilo = 0;
    int largura = 0;
    std::string texto;
    bool operator==(const ChaveTexto&) const = default;
};
struct HashChaveTexto {
    size_t operator()(const ChaveTexto& k) const {
        return std::hash<std::string>{}(k.texto) ^ (static_cast<size_t>(k.estilo) * 0x9E3779B97F4A7C15ull) ^
               (static_cast<size_t>(k.largura) << 20);
    }
};

}  // namespace

int QuebraTextosLongos(Pasta& pasta, int folha, int r1, int r2, int c1, int c2) {
    const int ativa = pasta.Sheet();
    if (folha != ativa) pasta.SetSheet(folha);
    const Folha& f = pasta.FolhaN(folha);
    // a report under way has not yet set its extents: the range is taken as given
    r2 = std::min(r2, MaxLinhas);
    c2 = std::min(c2, MaxColunas);
    // the printing's margins inside a cell, and a little room for the font the machine gives
    constexpr int kMargens = 60;
    // A journal's histories repeat: each text is measured once in each style, and its lines are
    // counted once in each style and width.
    std::unordered_map<ChaveTexto, int, HashChaveTexto> larguras, linhas;
    const auto maiorLinha = [&](const std::string& texto, uint32_t id, const Estilo& e) {
        auto [it, nova] = larguras.try_emplace(ChaveTexto{id, 0, texto}, 0);
        if (!nova) return it->second;
        int maior = 0;
        for (size_t i = 0;;) {
            const size_t j = texto.find('\n', i);
            const std::string_view linha = std::string_view(texto).substr(i, j == std::string::npos ? std::string::npos : j - i);
            maior = std::max(maior, static_cast<int>(std::ceil(pasta.LarguraTexto(linha, e) * 1.03)));
            if (j == std::string::npos) break;
            i = j + 1;
        }
        return it->second = maior;
    };
    const auto linhasQuebradas = [&](const std::string& texto, uint32_t id, int largura, const Estilo& e) {
        auto [it, nova] = linhas.try_emplace(ChaveTexto{id, largura, texto}, 0);
        if (nova) it->second = pasta.LinhasQuebradas(texto, largura, e);
        return it->second;
    };
    const auto vazia = [&](int r, int c) { return pasta.TextoVisivel(folha, r, c).empty(); };
    int cresceram = 0;
    for (int r = std::max(r1, 1); r <= r2; ++r) {
        if (f.LinhaOculta(r)) continue;
        int linhasDaLinha = 1, linhasPrecisas = 0;
        for (int c = std::max(c1, 1); c <= c2; ++c) {
            if (f.ColunaOculta(c)) continue;
            const Celula* cel = f.Busca(r, c);
            if (!cel || cel->tipo == TipoCelula::Vazia) continue;
            if (pasta.ValorSRC(folha, r, c).tipo != Valor::Tipo::Texto) continue;
            const std::string texto = pasta.TextoVisivel(folha, r, c);
            if (texto.empty()) continue;
            const uint32_t id = cel->estilo;
            const Estilo estilo = pasta.EstiloSRC(folha, r, c);
            // a cell that wraps already (the model's own, or wrapped before) keeps the row it has
            if (estilo.quebraTexto || estilo.rotacao != 0 || estilo.horizontal == AlinhamentoH::Preencher) continue;
            const int explicitas = 1 + static_cast<int>(std::count(texto.begin(), texto.end(), '\n'));
            linhasDaLinha = std::max(linhasDaLinha, explicitas);
            // a text spills into the empty cells beside it, as the printing draws it
            int largura = f.Largura(c) - kMargens;
            const int maior = maiorLinha(texto, id, estilo);
            if (estilo.horizontal == AlinhamentoH::Geral || estilo.horizontal == AlinhamentoH::Esquerda)
                for (int d = c + 1; d <= c2 && maior > largura; ++d) {
                    if (f.ColunaOculta(d)) continue;
                    if (!vazia(r, d)) break;
                    largura += f.Largura(d);
                }
            if (maior <= largura) continue;
            const int precisas = linhasQuebradas(texto, id, f.Largura(c) - kMargens, estilo);
            pasta.AplicaEstilo(folha, {r, c, r, c}, [](Estilo& e) { e.quebraTexto = true; });
            linhasPrecisas = std::max(linhasPrecisas, precisas);
        }
        if (linhasPrecisas <= linhasDaLinha) continue;
        const int altura = f.Altura(r);
        const int porLinha = (altura + linhasDaLinha - 1) / linhasDaLinha;
        pasta.SetRowHeight(r, std::min(porLinha * linhasPrecisas, 8192));
        ++cresceram;
    }
    if (folha != ativa) pasta.SetSheet(ativa);
    return cresceram;
}

}  // namespace ledra::planilha
