/*
 * These helpers act on a workbook the caller passes in and keep no state of their own. A selection
 * is read into parallel lists of range bounds, which the clearing and restoring helpers then use.
 * Copying and pasting first turn their ranges into ordered, full-size bounds, and a cell copy
 * travels between them as a small workbook of its own. Find next gathers the matching cells and
 * steps through them with wrap-around, while replace all hands one cell after another to the
 * single-cell replacement. The sort and colouring helpers drive the live grid, and the last group
 * swaps characters of symbol fonts for Unicode signs at drawing time.
 */
#include "platform/workbook/AjudantesPlanilha.h"

#include "platform/text/Codificacao.h"

#include <algorithm>
#include <cstdlib>

namespace ledra::planilha {

// ------------------------------------------------------------------ zoom

int PassoZoom(int zoomAtual, std::string_view sinal) {
    // Any sign other than "+", an empty one included, zooms out by 10. A step past either limit
    // stops at that limit.
    int z = zoomAtual + (sinal == "+" ? 10 : -10);
    return std::clamp(z, ZoomMinimo, ZoomMaximo);
}

// ------------------------------------------------------------------ selection

SelecaoPlanilha LeSelecaoPlanilha(const Pasta& grade, long& quantidade) {
    // The total is reset here and counts rows, range by range: rows 2 to 4 and row 7 give 3 + 1 =
    // 4. A row held by two ranges counts twice.
    quantidade = 0;
    SelecaoPlanilha s;
    int n = grade.SelectionCount();
    // This is the index of the last range, not the number of ranges: three ranges give 2 and no
    // selection gives -1. Loops over it therefore run up to and including it, and restoring does
    // nothing when it is negative.
    s.QtdFaixas = n - 1;
    s.FaixaInicio.resize(n);
    s.FaixaColunaInicio.resize(n);
    s.FaixaFim.resize(n);
    s.FaixaColunaFim.resize(n);
    int maxLinha = grade.MaxRow();
    for (int i = 0; i < n; ++i) {
        Faixa f = grade.GetSelection(i);
        // Only the rows are brought within the sheet's current rows. Columns are stored as the
        // grid gives them, so a user of the lists has to bound them itself, as
        // LimpaSelecaoPlanilha does.
        int r1 = f.r1 < 1 ? 1 : f.r1;
        int r2 = f.r2 > maxLinha ? maxLinha : f.r2;
        s.FaixaInicio[i] = r1;
        s.FaixaColunaInicio[i] = f.c1;
        s.FaixaFim[i] = r2;
        s.FaixaColunaFim[i] = f.c2;
        quantidade += std::labs(long(r2) - long(r1)) + 1;
    }
    return s;
}

void LimpaSelecaoPlanilha(Pasta& grade) {
    long quantidade = 0;
    const SelecaoPlanilha s = LeSelecaoPlanilha(grade, quantidade);
    for (int i = 0; i <= s.QtdFaixas; ++i) {
        const size_t k = static_cast<size_t>(i);
        const int c1 = std::max(1, static_cast<int>(s.FaixaColunaInicio[k]));
        const int c2 = std::min(MaxColunas, static_cast<int>(s.FaixaColunaFim[k]));
        // A range wholly below the last row comes out reversed and is skipped: with 5 rows, a
        // selection of rows 8 to 9 is read as 8 to 5.
        if (s.FaixaFim[k] >= s.FaixaInicio[k] && c2 >= c1)
            grade.ClearRange(s.FaixaInicio[k], c1, s.FaixaFim[k], c2, LimpaValores);
    }
}

void RestauraSelecaoPlanilha(Pasta& grade, int n, const std::vector<int32_t>& primeirasLinhas,
                             const std::vector<int32_t>& primeirasColunas, const std::vector<int32_t>& ultimasLinhas,
                             const std::vector<int32_t>& ultimasColunas) {
    // The shortest list decides how many ranges can be read, so lists of unequal length are never
    // read past their end. As n is a last index, n = 5 with lists of three entries becomes 2.
    size_t tamanho = std::min({primeirasLinhas.size(), primeirasColunas.size(), ultimasLinhas.size(), ultimasColunas.size()});
    if (n < 0 || tamanho == 0) return;
    n = std::min<int>(n, int(tamanho) - 1);
    // The first range goes through SetSelection and the others are added to it, so this call has
    // to come before the loop.
    grade.SetSelection(primeirasLinhas[0], primeirasColunas[0], ultimasLinhas[0], ultimasColunas[0]);
    for (int i = 1; i <= n; ++i)
        grade.AddSelection(primeirasLinhas[i], primeirasColunas[i], ultimasLinhas[i], ultimasColunas[i]);
}

void RestauraSelecaoPlanilha(Pasta& grade, const SelecaoPlanilha& s) {
    RestauraSelecaoPlanilha(grade, s.QtdFaixas, s.FaixaInicio, s.FaixaColunaInicio, s.FaixaFim, s.FaixaColunaFim);
}

// ------------------------------------------------------------------ sort tool

int OrdenaPlanilha(Pasta& grade, int idJanela, int coluna, int linhaAtual) {
    int ultima = grade.MaxRow();
    // With fewer than two rows there is nothing to sort; the caller gets its own row back, or 1
    // when it had none.
    if (ultima <= 1) return linhaAtual > 0 ? linhaAtual : 1;
    grade.SetRepaint(false);
    // The mark is put inside the sorted range so that it moves with its row. If row 3 ends up as
    // row 7, the "#" is found in row 7 and that is the row returned.
    if (linhaAtual > 0) grade.SetTextRC(linhaAtual, ColunaMarcaOrdenacao, "#");
    grade.Sort(1, 1, ultima, ColunaMarcaOrdenacao, true, coluna);
    const Folha& f = grade.FolhaN(grade.Sheet());
    // Heights are set after the sort because they depend on the text each row holds now: one
    // character in column 4 gives 356, anything else 285.
    if (idJanela >= 33 && idJanela <= 35)
        for (int r = 1; r <= ultima; ++r)
            grade.SetRowHeight(r, texto::Comprimento(grade.TextRC(r, 4)) == 1 ? 356 : 285);
    int nova = 0;
    f.Visita(1, ColunaMarcaOrdenacao, ultima, ColunaMarcaOrdenacao, [&](int r, const Celula& c) {
        if (nova == 0 && c.tipo == TipoCelula::Texto && c.texto == "#") nova = r;
    });
    // No mark is found when the caller had no current row, and the cursor then goes to row 1.
    if (nova == 0) nova = 1;
    // The whole mark column is cleared, not just the one cell, so nothing meant to last may be
    // kept there. It is left alone when no mark was written.
    if (linhaAtual > 0) grade.ClearRange(1, ColunaMarcaOrdenacao, ultima, ColunaMarcaOrdenacao, LimpaValores);
    // The column reaches Sort with its sign, but the cursor needs a real column, so -4 puts it in
    // column 4.
    int colunaCursor = std::clamp(std::abs(coluna), 1, MaxColunas);
    grade.SetActiveCell(nova, colunaCursor);
    grade.ShowActiveCell();
    grade.SetRepaint(true);
    return nova;
}

// ------------------------------------------------------------------ colouring

void CorLinhasPlanilha(Pasta& grade, int n, int32_t cor) {
    // With n above 1, sheets 1 to n are coloured by making each one active in turn, and the sheet
    // active before is set again at the end. Each step catches its own errors, so a sheet that
    // fails stops neither the others nor the return of the active sheet and of repainting. With n
    // of 1 or less only the active sheet is coloured.
    if (n > 1) {
        try {
            grade.SetRepaint(false);
        } catch (...) {
        }
        int ativa = grade.Sheet();
        for (int i = 1; i <= n; ++i) {
            if (i > grade.NumSheets()) continue;  // never created here
            try {
                grade.SetSheet(i);
                grade.SetSheetBackColor(cor);
            } catch (...) {
            }
        }
        try {
            grade.SetSheet(ativa);
        } catch (...) {
        }
        try {
            grade.SetRepaint(true);
        } catch (...) {
        }
    } else {
        try {
            grade.SetSheetBackColor(cor);
        } catch (...) {
        }
    }
}

// ------------------------------------------------------------------ clipboard

Faixa FaixaInteira(Faixa f) {
    // The bounds are ordered first so that the tests below need look only at the smaller one. A
    // start below 1 then means the full extent, whatever the end was: rows -1 to -1 become 1 to
    // MaxLinhas, and so do rows 0 to 5.
    if (f.r1 > f.r2) std::swap(f.r1, f.r2);
    if (f.c1 > f.c2) std::swap(f.c1, f.c2);
    if (f.r1 < 1) f.r1 = 1, f.r2 = MaxLinhas;
    if (f.c1 < 1) f.c1 = 1, f.c2 = MaxColunas;
    f.r2 = std::clamp(f.r2, f.r1, MaxLinhas);
    f.c2 = std::clamp(f.c2, f.c1, MaxColunas);
    f.r1 = std::min(f.r1, MaxLinhas);
    f.c1 = std::min(f.c1, MaxColunas);
    return f;
}

RecortePlanilha CopiaRecorte(const Pasta& origem, int folha, const Faixa& faixa) {
    Faixa x = FaixaInteira(faixa);
    // The new workbook is sized to the range and filled from its cell 1,1 on sheet 1, which is
    // where ColaRecorte reads it. Rows 3 to 4 by columns 2 to 4 give 2 lines and 3 columns.
    auto copia = std::make_shared<Pasta>();
    int h = x.r2 - x.r1 + 1, w = x.c2 - x.c1 + 1;
    copia->SetMaxRow(h);
    copia->SetMaxCol(w);
    copia->CopyRangeEx(1, 1, 1, h, w, origem, folha, x.r1, x.c1, x.r2, x.c2);
    RecortePlanilha r;
    r.celulas = std::move(copia);
    r.linhas = h;
    r.colunas = w;
    return r;
}

bool ColaRecorte(Pasta& destino, int folha, const Faixa& alvo, const RecortePlanilha& recorte) {
    if (recorte.Vazio() || recorte.linhas < 1 || recorte.colunas < 1) return false;
    Faixa t = FaixaInteira(alvo);
    int H = t.r2 - t.r1 + 1, W = t.c2 - t.c1 + 1;
    // The copy fills the whole target only when the target is larger in some direction and an
    // exact multiple in both. A 2 by 1 copy repeats over a 4 by 2 target, but over a 5 by 2 target
    // it is pasted once from the first cell.
    bool repete = (H > recorte.linhas || W > recorte.colunas) && H % recorte.linhas == 0 && W % recorte.colunas == 0;
    Faixa d = t;
    if (!repete) {
        d.r2 = std::min(MaxLinhas, t.r1 + recorte.linhas - 1);
        d.c2 = std::min(MaxColunas, t.c1 + recorte.colunas - 1);
    }
    // the copy is cut to what fits from the target's first cell
    int sr2 = std::min(recorte.linhas, d.r2 - d.r1 + 1), sc2 = std::min(recorte.colunas, d.c2 - d.c1 + 1);
    if (!repete) d.r2 = d.r1 + sr2 - 1, d.c2 = d.c1 + sc2 - 1;
    destino.CopyRangeEx(folha, d.r1, d.c1, d.r2, d.c2, *recorte.celulas, 1, 1, 1, repete ? recorte.linhas : sr2,
                        repete ? recorte.colunas : sc2);
    return true;
}

std::string TextoRecorte(const Pasta& origem, int folha, const Faixa& faixa) {
    Faixa x = FaixaInteira(faixa);
    const Folha& f = origem.FolhaN(folha);
    int ultimaLinha = 0, ultimaColuna = 0;
    // The range may span whole columns, so the text ends at the last row and column that hold
    // something. Blanks before them are kept: with x in the first cell and y two rows down and one
    // column right, the result is three lines of two fields.
    f.Visita(x.r1, x.c1, x.r2, x.c2, [&](int r, const Celula& c) {
        if (c.tipo == TipoCelula::Vazia) return;
        ultimaLinha = std::max(ultimaLinha, r);
        ultimaColuna = std::max(ultimaColuna, int(c.coluna));
    });
    // a single cell, or a range with nothing in it, still gives its first cell's text
    if (ultimaLinha == 0) return origem.TextSRC(folha, x.r1, x.c1) + "\n";
    std::string t;
    for (int r = x.r1; r <= ultimaLinha; ++r) {
        for (int c = x.c1; c <= ultimaColuna; ++c) {
            if (c > x.c1) t += '\t';
            t += origem.TextSRC(folha, r, c);
        }
        t += '\n';
    }
    return t;
}

bool ColaTexto(Pasta& destino, int folha, const Faixa& alvo, std::string_view texto) {
    if (texto.empty()) return false;
    Faixa t = FaixaInteira(alvo);
    // A single target cell lets the text spread to the sheet's edges, while a larger target cuts
    // it: three lines pasted into two rows lose the third. Text smaller than the target is not
    // repeated.
    bool umaCelula = t.r1 == t.r2 && t.c1 == t.c2;
    int limiteLinha = umaCelula ? MaxLinhas : t.r2, limiteColuna = umaCelula ? MaxColunas : t.c2;
    std::vector<std::string> linhas = texto::DivideLinhas(texto);
    if (linhas.empty()) return false;
    // The repaint state found here is put back on both ways out, so a caller that had it off keeps
    // it off. After an exception, cells already written stay written.
    bool repaint = destino.Repaint();
    destino.SetRepaint(false);  // one refresh for the whole paste
    try {
        for (size_t i = 0; i < linhas.size(); ++i) {
            int r = t.r1 + int(i);
            if (r > limiteLinha) break;
            std::string_view l = linhas[i];
            int c = t.c1;
            size_t inicio = 0;
            for (;;) {
                size_t fim = l.find('\t', inicio);
                // An empty field still takes its column, so "a", two tabs and "b" write to three
                // cells. The last field has no tab after it and runs to the end of the line.
                std::string_view campo = l.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio);
                if (c > limiteColuna) break;
                try {
                    destino.SetEntrySRC(folha, r, c, campo);
                } catch (const ErroFormula&) {
                    destino.SetTextSRC(folha, r, c, campo);  // a formula we cannot read stays as its text
                }
                ++c;
                if (fim == std::string_view::npos) break;
                inicio = fim + 1;
            }
        }
    } catch (...) {
        destino.SetRepaint(repaint);
        throw;
    }
    destino.SetRepaint(repaint);
    return true;
}

// ------------------------------------------------------------------ find next and replace

namespace {

// Each code becomes exactly one code, so a position in the folded text is the same position in the
// original. SubstituiCelula depends on this.
std::u32string Dobra(std::u32string s) {
    for (auto& c : s) c = texto::MaiusculaDe(c);
    return s;
}

// Unless the flags ask for matching case, the searched text must arrive already in capitals, since
// only the cell's text is converted here. Bit 8 asks for a whole-cell match just as
// ProcuraCelulaInteira does.
bool Confere(const Pasta& p, int folha, int r, int c, const std::string& procurado, int flags) {
    bool maiusculas = flags & ProcuraMaiusculas;
    bool inteira = (flags & ProcuraCelulaInteira) || (flags & 8);
    std::string t = p.TextSRC(folha, r, c);
    if (!maiusculas) t = texto::Maiusculas(t);
    return inteira ? t == procurado : t.find(procurado) != std::string::npos;
}

}  // namespace

bool ProcuraProxima(const Pasta& pasta, int folha, std::string_view texto, int flags, int& linha, int& coluna,
                    bool paraTras) {
    if (texto.empty()) return false;
    std::string procurado = (flags & ProcuraMaiusculas) ? std::string(texto) : texto::Maiusculas(texto);
    const Folha& f = pasta.FolhaN(folha);
    std::vector<std::pair<int, int>> hits;
    // The binary searches below need the hits in ascending order of row and then column, so they
    // rely on the visit going in that order.
    f.Visita(1, 1, MaxLinhas, MaxColunas, [&](int r, const Celula& c) {
        if (c.tipo != TipoCelula::Vazia && Confere(pasta, folha, r, c.coluna, procurado, flags))
            hits.emplace_back(r, c.coluna);
    });
    if (hits.empty()) return false;
    std::pair<int, int> atual{linha, coluna};
    if (!paraTras) {
        // The current cell is passed over and the search wraps. With hits at (2,1), (2,4) and
        // (5,1), going on from (2,4) gives (5,1), and from there (2,1). A lone hit on the current
        // cell is found again.
        auto it = std::upper_bound(hits.begin(), hits.end(), atual);
        if (it == hits.end()) it = hits.begin();
        linha = it->first, coluna = it->second;
    } else {
        // Going back takes the hit just before the current cell, so from (2,1) in the same example
        // it wraps to (5,1).
        auto it = std::lower_bound(hits.begin(), hits.end(), atual);
        if (it == hits.begin()) it = hits.end();
        --it;
        linha = it->first, coluna = it->second;
    }
    return true;
}

bool SubstituiCelula(Pasta& pasta, int folha, int linha, int coluna, std::string_view de, std::string_view para,
                     int flags) {
    if (de.empty()) return false;
    TipoCelula tipo = pasta.TipoSRC(folha, linha, coluna);
    // Only text and number cells are changed; cells of other types are left as they are and
    // reported as not replaced.
    if (tipo != TipoCelula::Texto && tipo != TipoCelula::Numero) return false;
    bool maiusculas = flags & ProcuraMaiusculas;
    bool inteira = (flags & ProcuraCelulaInteira) || (flags & 8);
    std::string entrada = pasta.EntrySRC(folha, linha, coluna);
    // the apostrophe that keeps a text from reading as a number is not part of what is searched
    if (tipo == TipoCelula::Texto && !entrada.empty() && entrada[0] == '\'') entrada.erase(0, 1);
    std::u32string e = texto::ParaCodigos(entrada), d = texto::ParaCodigos(de), pa = texto::ParaCodigos(para);
    std::u32string eb = maiusculas ? e : Dobra(e), db = maiusculas ? d : Dobra(d);
    std::u32string novo;
    if (inteira) {
        if (eb != db) return false;
        novo = pa;
    } else {
        size_t pos = 0, achou;
        bool algum = false;
        // Matches are looked for in the folded text but the pieces between them are copied from
        // the original, which keeps its capitals. The search resumes after the match and never
        // reads the replacement, so "a" to "aa" comes to an end, and "aa" to "b" turns "aaa" into
        // "ba".
        while ((achou = eb.find(db, pos)) != std::u32string::npos) {
            novo.append(e, pos, achou - pos);
            novo += pa;
            pos = achou + d.size();
            algum = true;
        }
        if (!algum) return false;
        novo.append(e, pos, std::u32string::npos);
    }
    std::string resultado = texto::DeCodigos(novo);
    // A text cell is written back as text even when the result looks like a number, as when "1a"
    // loses its "a". A number cell is entered afresh, so its new content is interpreted again.
    if (tipo == TipoCelula::Texto) pasta.SetTextSRC(folha, linha, coluna, resultado);
    else {
        try {
            pasta.SetEntrySRC(folha, linha, coluna, resultado);
        } catch (const ErroFormula&) {
            pasta.SetTextSRC(folha, linha, coluna, resultado);
        }
    }
    return true;
}

long SubstituiTudo(Pasta& pasta, int folha, std::string_view de, std::string_view para, int flags) {
    if (de.empty()) return 0;
    // The cells are listed before any is changed, so the visit never walks a sheet that is being
    // written to.
    std::vector<std::pair<int, int>> celulas;
    pasta.FolhaN(folha).Visita(1, 1, MaxLinhas, MaxColunas, [&](int r, const Celula& c) {
        if (c.tipo == TipoCelula::Texto || c.tipo == TipoCelula::Numero) celulas.emplace_back(r, c.coluna);
    });
    long n = 0;
    // The count is of cells changed, not of matches: a cell with two matches adds 1.
    for (auto [r, c] : celulas)
        if (SubstituiCelula(pasta, folha, r, c, de, para, flags)) ++n;
    return n;
}

// ------------------------------------------------------------------ symbol fonts

namespace {

enum class Simbolos { Nenhuma, Symbol, Webdings, Wingdings2 };

// The font name is compared without regard to case or trailing spaces, but otherwise has to match
// in full.
Simbolos QualFonte(std::string_view fonte) {
    std::string f = texto::Maiusculas(fonte);
    while (!f.empty() && f.back() == ' ') f.pop_back();
    if (f == "SYMBOL") return Simbolos::Symbol;
    if (f == "WEBDINGS") return Simbolos::Webdings;
    if (f == "WINGDINGS 2") return Simbolos::Wingdings2;
    return Simbolos::Nenhuma;
}

// A null result means the font has no substitute for this character, and TextoDesenhado then keeps
// the character itself.
const char32_t* Sinal(Simbolos fonte, char32_t c) {
    switch (fonte) {
    case Simbolos::Symbol:
        if (c == U'\u00B4') return U"\u00D7";  // multiplication sign
        if (c == U'S') return U"\u03A3";       // capital sigma
        if (c == U'\u00B0') return U"\u00B0";  // degree sign
        if (c == U'\u00DE') return U"\u21D2";  // arrow
        break;
    case Simbolos::Webdings:
        if (c == U'\u00D1') return U"\u25A3";  // closed (padlock): a sign the usual fonts carry
        if (c == U'a') return U"\u2713";           // check mark
        break;
    case Simbolos::Wingdings2:
        if (c == U'T') return U"\u2612";       // marked box
        if (c == U'\u00A3') return U"\u2610";  // empty box
        break;
    case Simbolos::Nenhuma: break;
    }
    return nullptr;
}

}  // namespace

bool FonteSimbolos(std::string_view fonte) { return QualFonte(fonte) != Simbolos::Nenhuma; }

std::string TextoDesenhado(std::string_view fonte, std::string_view t) {
    // Text in an ordinary font comes back unchanged. In Webdings, "a1" becomes a check mark
    // followed by 1, because only the listed characters are swapped.
    Simbolos s = QualFonte(fonte);
    if (s == Simbolos::Nenhuma || t.empty()) return std::string(t);
    std::u32string codigos = texto::ParaCodigos(t), saida;
    for (char32_t c : codigos) {
        if (const char32_t* sinal = Sinal(s, c)) saida += sinal;
        else saida += c;
    }
    return texto::DeCodigos(saida);
}

}  // namespace ledra::planilha
