// Range operations of the workbook: clear, insert and delete with shifting, copy, sort, find.
// Each walks the stored cells only, so that its cost follows the data and not the area.

#include "platform/workbook/Pasta.h"

#include "platform/text/Codificacao.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace ledra::planilha {

namespace {

// Corners may come in any order and beyond the sheet: (5,3)-(2,1) becomes rows 2..5, columns 1..3.
// The result holds at least one cell, since a range wholly past an edge collapses onto the last
// row or column there. Callers rely on r1 <= r2 and c1 <= c2 when they compute sizes.
Faixa Ordena(int r1, int c1, int r2, int c2) {
    Faixa f{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    f.r1 = std::clamp(f.r1, 1, MaxLinhas);
    f.r2 = std::clamp(f.r2, 1, MaxLinhas);
    f.c1 = std::clamp(f.c1, 1, MaxColunas);
    f.c2 = std::clamp(f.c2, 1, MaxColunas);
    return f;
}

// Lets lower_bound search a row by a bare column number. It is valid only while the row stays
// sorted by column, which each operation below has to preserve.
auto PorColuna = [](const Celula& x, int col) { return x.coluna < col; };

// Removes and returns the cells of columns [c1, c2] of a row.
std::vector<Celula> Extrai(LinhaCelulas& v, int c1, int c2) {
    // Searching for c2 + 1 makes c2 inclusive. The row may be left empty, and it is the caller
    // that removes it from the map.
    auto a = std::lower_bound(v.begin(), v.end(), c1, PorColuna);
    auto b = std::lower_bound(a, v.end(), c2 + 1, PorColuna);
    std::vector<Celula> r(std::make_move_iterator(a), std::make_move_iterator(b));
    v.erase(a, b);
    return r;
}

// Puts cells (sorted, of columns not present in the row) back into a row.
void Insere(LinhaCelulas& v, std::vector<Celula>&& cs) {
    if (cs.empty()) return;
    // The cells go in as one block at the place of the first, so the row must hold nothing between
    // the first and last column of cs. Callers ensure this by extracting or clearing that span
    // beforehand; otherwise the order by column would break.
    auto a = std::lower_bound(v.begin(), v.end(), int(cs.front().coluna), PorColuna);
    v.insert(a, std::make_move_iterator(cs.begin()), std::make_move_iterator(cs.end()));
}

// A span [a, b] of rows or columns after n of them were inserted before p, or deleted from p
// on, as a spreadsheet moves a range reference; false when the whole span was deleted.
bool DeslocaIntervalo(int& a, int& b, int p, int n, bool inserir, int limite) {
    // Inserting 2 at 4 turns [3, 6] into [3, 8], as only the end is at or after p. Inserting 2 at
    // 3 moves both ends, giving [5, 8]. Ends pushed beyond the sheet stop at limite.
    if (inserir) {
        if (a >= p) a = std::min(a + n, limite);
        if (b >= p) b = std::min(b + n, limite);
        return true;
    }
    const int fim = p + n;  // the first row or column after the deleted ones
    // An end inside the deleted part snaps to its border: the start to p, the end to p - 1.
    // Deleting 2 at 2 turns [3, 6] into [2, 4]; deleting 4 at 5 turns it into [3, 4].
    a = a < p ? a : (a >= fim ? a - n : p);
    b = b < p ? b : (b >= fim ? b - n : p - 1);
    // When both ends were inside, they became p and p - 1, and this crossing is how a fully
    // deleted span is recognised.
    return b >= a;
}

// The print area and the print titles follow whole rows or columns inserted or deleted; a
// print area wholly deleted leaves the sheet printing its extents, titles wholly deleted none.
void DeslocaImpressao(ConfiguracaoImpressao& cfg, bool linhas, int p, int n, bool inserir) {
    const int limite = linhas ? MaxLinhas : MaxColunas;
    if (!cfg.area.Vazia()) {
        // References into cfg, so DeslocaIntervalo updates the stored area in place.
        int& a = linhas ? cfg.area.r1 : cfg.area.c1;
        int& b = linhas ? cfg.area.r2 : cfg.area.c2;
        if (!DeslocaIntervalo(a, b, p, n, inserir, limite)) cfg.area = Faixa{};
    }
    int& t1 = linhas ? cfg.tituloLinha1 : cfg.tituloColuna1;
    int& t2 = linhas ? cfg.tituloLinha2 : cfg.tituloColuna2;
    // Titles that start below 1 or are reversed count as not set and are not shifted. The zeros
    // written after a full deletion lead to that same state.
    if (t1 >= 1 && t2 >= t1 && !DeslocaIntervalo(t1, t2, p, n, inserir, limite)) t1 = t2 = 0;
}

} // namespace

// ------------------------------------------------------------------ clear

void Pasta::ClearRangeS(int folha, int r1, int c1, int r2, int c2, int tipo) {
    Folha& f = FolhaMut(folha);
    Faixa x = Ordena(r1, c1, r2, c2);
    bool valores = false;
    // The iterator advances at the end of the body, because a row left without cells is erased
    // from the map there.
    for (auto it = f.linhas.lower_bound(x.r1); it != f.linhas.end() && it->first <= x.r2;) {
        auto& v = it->second;
        auto a = std::lower_bound(v.begin(), v.end(), x.c1, PorColuna);
        auto b = std::lower_bound(a, v.end(), x.c2 + 1, PorColuna);
        if (a != b) {
            // Clearing values keeps a formatted cell as an empty one, and clearing formats keeps a
            // cell that has a value. A tipo other than these two removes the cells whole.
            if (tipo == LimpaValores) {
                for (auto c = a; c != b; ++c) {
                    if (c->tipo != TipoCelula::Vazia) valores = true;
                    c->tipo = TipoCelula::Vazia;
                    c->texto.clear();
                    c->texto.shrink_to_fit();
                    c->formula.reset();
                }
                // a cell with neither value nor format is not kept
                v.erase(std::remove_if(a, b, [](const Celula& c) { return c.estilo == 0; }), b);
            } else if (tipo == LimpaFormatos) {
                for (auto c = a; c != b; ++c) c->estilo = 0;
                v.erase(std::remove_if(a, b, [](const Celula& c) { return c.tipo == TipoCelula::Vazia; }), b);
            } else {
                for (auto c = a; c != b; ++c)
                    if (c->tipo != TipoCelula::Vazia) valores = true;
                v.erase(a, b);
            }
        }
        it = v.empty() ? f.linhas.erase(it) : std::next(it);
    }
    // The version rises only if a non-empty cell lost its content. Clearing formats alone leaves
    // it unchanged, but observers are notified in either case.
    if (valores) ++f.versao;
    NotificaCelulas(folha, x);
}

// ------------------------------------------------------------------ insert and delete

bool Pasta::EditInsert(int codigo) {
    const auto& s = Ativa().selecao;
    // Only the first area of the selection is used; with no selection nothing is changed and the
    // result is false.
    if (s.empty()) return false;
    return InsertRange(ativa_, s[0].r1, s[0].c1, s[0].r2, s[0].c2, codigo);
}

bool Pasta::EditDelete(int codigo) {
    const auto& s = Ativa().selecao;
    if (s.empty()) return false;
    return DeleteRangeS(ativa_, s[0].r1, s[0].c1, s[0].r2, s[0].c2, codigo);
}

bool Pasta::InsertRange(int folha, int r1, int c1, int r2, int c2, int codigo) {
    return Desloca(folha, Ordena(r1, c1, r2, c2), codigo, true);
}

bool Pasta::DeleteRangeS(int folha, int r1, int c1, int r2, int c2, int codigo) {
    return Desloca(folha, Ordena(r1, c1, r2, c2), codigo, false);
}

// Shared by insert and delete. The order matters: overflow check, cell move, formula adjustment,
// print settings, then notices, so that observers see the finished sheet. False means a refused
// insert that changed nothing.
bool Pasta::Desloca(int folha, const Faixa& x, int codigo, bool inserir) {
    Folha& f = FolhaMut(folha);
    Deslocamento d;
    // The fields are axis, first position, count, and the span on the other axis that takes part.
    // For rows 3..4 and columns 2..3, DeslocaVertical gives position 3, count 2, span 2..3, while
    // DeslocaLinhas widens the span to all columns.
    switch (codigo) {
    case DeslocaLinhas: d = {true, x.r1, x.r2 - x.r1 + 1, 1, MaxColunas}; break;
    case DeslocaVertical: d = {true, x.r1, x.r2 - x.r1 + 1, x.c1, x.c2}; break;
    case DeslocaColunas: d = {false, x.c1, x.c2 - x.c1 + 1, 1, MaxLinhas}; break;
    case DeslocaHorizontal: d = {false, x.c1, x.c2 - x.c1 + 1, x.r1, x.r2}; break;
    default: throw std::invalid_argument("Código de deslocamento inválido: " + std::to_string(codigo));
    }
    const int n = d.quantidade;
    const int limite = d.linhas ? MaxLinhas : MaxColunas;

    // An insert never drops data: it is refused when a stored cell would leave the sheet.
    if (inserir) {
        bool transborda = false;
        if (d.linhas) {
            // Row limite - n still fits, as it lands on limite, so the check starts just after it.
            // The range is clamped, hence posicao is at most limite - n + 1 and the rows seen here
            // all belong to the moving part. Cells holding only a format count too.
            for (auto it = f.linhas.upper_bound(limite - n); it != f.linhas.end() && !transborda; ++it)
                for (auto& c : it->second)
                    if (c.coluna >= d.faixa1 && c.coluna <= d.faixa2) {
                        transborda = true;
                        break;
                    }
        } else {
            for (auto it = f.linhas.lower_bound(d.faixa1); it != f.linhas.end() && it->first <= d.faixa2; ++it)
                if (!it->second.empty() && it->second.back().coluna > limite - n) {
                    transborda = true;
                    break;
                }
        }
        if (transborda) return false;
    }

    // move the cells
    if (d.linhas) {
        // Decided by the span, not by the code: a vertical shift over all columns is also treated
        // as whole rows, and so moves heights, hidden flags and breaks.
        bool inteira = d.faixa1 == 1 && d.faixa2 == MaxColunas;
        if (inteira) {
            if (inserir) {
                // Rows are taken out first and put back afterwards, because a new number may still
                // belong to a row waiting to move. All keys left are below posicao and movidas is
                // ascending, so the end is the right hint.
                std::vector<std::pair<int, LinhaCelulas>> movidas;
                for (auto it = f.linhas.lower_bound(d.posicao); it != f.linhas.end();) {
                    movidas.emplace_back(it->first + n, std::move(it->second));
                    it = f.linhas.erase(it);
                }
                for (auto& [r, v] : movidas) f.linhas.emplace_hint(f.linhas.end(), r, std::move(v));
            } else {
                // The deleted rows go first, which frees the numbers that the following rows take
                // over.
                f.linhas.erase(f.linhas.lower_bound(d.posicao), f.linhas.lower_bound(d.posicao + n));
                std::vector<std::pair<int, LinhaCelulas>> movidas;
                for (auto it = f.linhas.lower_bound(d.posicao + n); it != f.linhas.end();) {
                    movidas.emplace_back(it->first - n, std::move(it->second));
                    it = f.linhas.erase(it);
                }
                for (auto& [r, v] : movidas) f.linhas.emplace_hint(f.linhas.end(), r, std::move(v));
            }
            // row sizes, hidden flags and breaks move with their rows
            auto gira = [&](auto& vet, auto padrao) {
                if (inserir) {
                    std::move_backward(vet.begin() + d.posicao, vet.end() - n, vet.end());
                    std::fill(vet.begin() + d.posicao, vet.begin() + d.posicao + n, padrao);
                } else {
                    std::move(vet.begin() + d.posicao + n, vet.end(), vet.begin() + d.posicao);
                    std::fill(vet.end() - n, vet.end(), padrao);
                }
            };
            gira(f.alturas, int32_t(-1));
            gira(f.linhasOcultas, uint8_t(0));
            // Inserting 2 at 5 moves a break at 7 to 9, and one pushed past the last row is
            // dropped. Deleting 2 at 5 discards breaks at 5 and 6 and moves 7 to 5.
            std::set<int> quebras;
            for (int q : f.quebrasLinha) {
                if (q < d.posicao) quebras.insert(q);
                else if (inserir) {
                    if (q + n <= MaxLinhas) quebras.insert(q + n);
                } else if (q >= d.posicao + n) quebras.insert(q - n);
            }
            f.quebrasLinha = std::move(quebras);
        } else {
            // cells of columns faixa1..faixa2 only
            std::vector<std::pair<int, std::vector<Celula>>> blocos;
            for (auto it = f.linhas.lower_bound(d.posicao); it != f.linhas.end();) {
                // On a delete, the cells of the deleted rows are extracted as well but not added
                // to blocos, and that is what removes them.
                auto cs = Extrai(it->second, d.faixa1, d.faixa2);
                int destino = inserir ? it->first + n : it->first - n;
                if (!cs.empty() && (inserir || it->first >= d.posicao + n)) blocos.emplace_back(destino, std::move(cs));
                it = it->second.empty() ? f.linhas.erase(it) : std::next(it);
            }
            // Done after the whole walk: each destination row is at or after posicao, so its
            // columns faixa1..faixa2 have been emptied and Insere finds the gap it needs. Rows
            // that do not exist yet are created by the index.
            for (auto& [r, cs] : blocos) Insere(f.linhas[r], std::move(cs));
        }
    } else {
        for (auto it = f.linhas.lower_bound(d.faixa1); it != f.linhas.end() && it->first <= d.faixa2;) {
            auto& v = it->second;
            // Deleted columns must go before the renumbering, or shifted cells would share a
            // column number with them.
            if (!inserir) {
                auto a = std::lower_bound(v.begin(), v.end(), d.posicao, PorColuna);
                auto b = std::lower_bound(a, v.end(), d.posicao + n, PorColuna);
                v.erase(a, b);
            }
            // Cells from the threshold on move by the same amount, so the row stays sorted without
            // a new sort. Deleting 2 at 5 takes column 7 to 5.
            for (auto& c : v)
                if (c.coluna >= (inserir ? d.posicao : d.posicao + n)) c.coluna = uint16_t(inserir ? c.coluna + n : c.coluna - n);
            it = v.empty() ? f.linhas.erase(it) : std::next(it);
        }
        if (d.faixa1 == 1 && d.faixa2 == MaxLinhas) {
            auto gira = [&](auto& vet, auto padrao) {
                if (inserir) {
                    std::move_backward(vet.begin() + d.posicao, vet.end() - n, vet.end());
                    std::fill(vet.begin() + d.posicao, vet.begin() + d.posicao + n, padrao);
                } else {
                    std::move(vet.begin() + d.posicao + n, vet.end(), vet.begin() + d.posicao);
                    std::fill(vet.end() - n, vet.end(), padrao);
                }
            };
            gira(f.larguras, int32_t(-1));
            gira(f.colunasOcultas, uint8_t(0));
        }
    }

    // adjust every formula of the sheet: the one in a moved cell and the ones that point into
    // the moved area
    Deslocamento dd = d;
    // A negative count is how the formula's Desloca is told of a deletion.
    if (!inserir) dd.quantidade = -n;
    auto emFaixa = [&](int perp) { return perp >= d.faixa1 && perp <= d.faixa2; };
    for (auto& [r, v] : f.linhas)
        for (auto& c : v) {
            if (c.tipo != TipoCelula::Formula) continue;
            // l1 and c1 are where the cell is now; l0 and c0 become where it was before the move.
            // The cells have already moved, so the old position is worked back: after inserting 2
            // at 5, row 8 was row 6; after deleting 2 at 5, row 5 was row 7.
            int l1 = r, c1 = c.coluna, l0 = r, c0 = c.coluna;
            int& coord0 = d.linhas ? l0 : c0;
            int perp = d.linhas ? c1 : l1;
            // A cell outside the span did not move, so its old and new positions stay equal,
            // though its formula may still point into the moved area.
            if (emFaixa(perp)) {
                if (inserir && coord0 >= d.posicao + n) coord0 -= n;
                else if (!inserir && coord0 >= d.posicao) coord0 += n;
            }
            // An empty result leaves the present formula in place.
            if (auto nova = c.formula->Desloca(dd, l0, c0, l1, c1)) c.formula = std::move(nova);
        }
    ++f.versao;
    // A partial shift leaves the print area and titles alone, as whole rows or columns did not
    // move.
    if (d.linhas ? d.faixa1 == 1 && d.faixa2 == MaxColunas : d.faixa1 == 1 && d.faixa2 == MaxLinhas)
        DeslocaImpressao(f.impressao, d.linhas, d.posicao, n, inserir);

    if (d.linhas && d.faixa1 == 1 && d.faixa2 == MaxColunas)
        Notifica([&](ObservadorPasta& o) {
            inserir ? o.LinhasInseridas(folha, d.posicao, n) : o.LinhasExcluidas(folha, d.posicao, n);
        });
    else if (!d.linhas && d.faixa1 == 1 && d.faixa2 == MaxLinhas)
        Notifica([&](ObservadorPasta& o) {
            inserir ? o.ColunasInseridas(folha, d.posicao, n) : o.ColunasExcluidas(folha, d.posicao, n);
        });
    else if (d.linhas)
        NotificaCelulas(folha, {d.posicao, d.faixa1, MaxLinhas, d.faixa2});
    else
        NotificaCelulas(folha, {d.faixa1, d.posicao, d.faixa2, MaxColunas});
    return true;
}

// ------------------------------------------------------------------ copy

void Pasta::CopyRange(int r1, int c1, int r2, int c2, const Pasta& origem, int sr1, int sc1, int sr2, int sc2) {
    CopyRangeEx(ativa_, r1, c1, r2, c2, origem, origem.Sheet(), sr1, sc1, sr2, sc2);
}

void Pasta::CopyRangeEx(int folhaDestino, int r1, int c1, int r2, int c2, const Pasta& origem, int folhaOrigem,
                        int sr1, int sc1, int sr2, int sc2) {
    Folha& fd = FolhaMut(folhaDestino);
    const Folha& fo = origem.FolhaN(folhaOrigem);
    Faixa s = Ordena(sr1, sc1, sr2, sc2), dst = Ordena(r1, c1, r2, c2);
    int h = s.r2 - s.r1 + 1, w = s.c2 - s.c1 + 1;
    int H = dst.r2 - dst.r1 + 1, W = dst.c2 - dst.c1 + 1;
    int vezesL = 1, vezesC = 1;
    // The source is repeated only if both sizes divide evenly: 3 x 2 into 6 x 4 gives two copies
    // each way. Otherwise one copy is placed at the top left corner in the source's own size, even
    // when the destination is smaller.
    if (H % h == 0 && W % w == 0) vezesL = H / h, vezesC = W / w;

    // the source first, so that a source overlapping the destination reads as it was
    struct Item {
        int dr;
        Celula c;
    };
    std::vector<Item> itens;
    // Style numbers belong to one workbook. From another workbook each style is interned here once
    // and its new number reused; style 0 is kept as it is.
    std::unordered_map<uint32_t, uint32_t> mapa;
    fo.Visita(s.r1, s.c1, s.r2, s.c2, [&](int r, const Celula& c) {
        Item it{r - s.r1, c};
        // Rows and columns are held relative to the source corner, so that the same items serve
        // each repetition.
        it.c.coluna = uint16_t(c.coluna - s.c1);
        it.c.versao = 0;
        it.c.emCalculo = false;
        if (&origem != this && c.estilo != 0) {
            auto m = mapa.find(c.estilo);
            if (m == mapa.end()) m = mapa.emplace(c.estilo, estilos_.Interna(origem.estilos_[c.estilo])).first;
            it.c.estilo = m->second;
        }
        itens.push_back(std::move(it));
    });

    // The area really written, cut at the sheet edges; it can differ from the given destination
    // when the source is not repeated evenly.
    Faixa alterada{dst.r1, dst.c1, std::min(MaxLinhas, dst.r1 + h * vezesL - 1), std::min(MaxColunas, dst.c1 + w * vezesC - 1)};
    bool repaint = repaint_;
    repaint_ = false;  // one notice for the whole copy
    // Everything must go, formats included: a formatted empty cell left behind would clash with
    // the one Insere puts in the same column. Source cells in an overlap are lost here, but itens
    // already holds them.
    ClearRangeS(folhaDestino, alterada.r1, alterada.c1, alterada.r2, alterada.c2, LimpaTudo);
    repaint_ = repaint;
    for (int tl = 0; tl < vezesL; ++tl)
        for (int tc = 0; tc < vezesC; ++tc) {
            int baseL = dst.r1 + tl * h, baseC = dst.c1 + tc * w;
            size_t i = 0;
            // Each run of items with the same dr becomes one row. This depends on Visita giving
            // the cells row by row with columns ascending.
            while (i < itens.size()) {
                int r = baseL + itens[i].dr;
                size_t j = i;
                std::vector<Celula> linha;
                while (j < itens.size() && itens[j].dr == itens[i].dr) {
                    int c = baseC + itens[j].c.coluna;
                    // Cells beyond the sheet are skipped. A row with none left is not touched, so
                    // no empty row enters the map.
                    if (r <= MaxLinhas && c <= MaxColunas) {
                        // Copied and not moved out, because the next repetition reads the same
                        // item.
                        Celula cel = itens[j].c;
                        cel.coluna = uint16_t(c);
                        linha.push_back(std::move(cel));
                    }
                    ++j;
                }
                if (!linha.empty()) Insere(fd.linhas[r], std::move(linha));
                i = j;
            }
        }
    // Needed besides the clear, which raises the version only when it removed values.
    ++fd.versao;
    NotificaCelulas(folhaDestino, alterada);
}

void Pasta::CopyAll(const Pasta& origem) {
    if (&origem == this) return;
    Copia(origem);
    NotificaEstrutura();
}

// ------------------------------------------------------------------ sort

namespace {

// The kind is compared first; numero matters only between numbers, texto only between texts or
// between errors.
struct Chave {
    int ordem = 0;  // 0 empty, 1 number, 2 text, 3 error
    double numero = 0;
    std::string texto;  // upper case
};

// Three-way result. Different kinds are settled by ordem alone, so the number 99 comes before the
// text "1"; two empties are equal.
int Compara(const Chave& a, const Chave& b) {
    if (a.ordem != b.ordem) return a.ordem < b.ordem ? -1 : 1;
    if (a.ordem == 1) return a.numero < b.numero ? -1 : (a.numero > b.numero ? 1 : 0);
    if (a.ordem >= 2) return a.texto.compare(b.texto) < 0 ? -1 : (a.texto == b.texto ? 0 : 1);
    return 0;
}

Chave ChaveDe(const Valor& v) {
    Chave k;
    switch (v.tipo) {
    case Valor::Tipo::Vazio: k.ordem = 0; break;
    case Valor::Tipo::Numero: k.ordem = 1, k.numero = v.numero; break;
    // Upper case makes text compare without regard to case.
    case Valor::Tipo::Texto: k.ordem = 2, k.texto = ledra::texto::Maiusculas(v.texto); break;
    case Valor::Tipo::Erro: k.ordem = 3, k.texto = v.texto; break;
    }
    return k;
}

} // namespace

void Pasta::Sort(int r1, int c1, int r2, int c2, bool porLinhas, int chave) { Sort3(r1, c1, r2, c2, porLinhas, chave, 0, 0); }

// A key is a sheet column when rows are sorted, or a sheet row when columns are, not an offset
// into the range. Its sign gives the direction and 0 means unused: -3 with porLinhas sorts the
// rows by column 3, descending.
void Pasta::Sort3(int r1, int c1, int r2, int c2, bool porLinhas, int chave1, int chave2, int chave3) {
    Folha& f = Ativa();
    Faixa x = Ordena(r1, c1, r2, c2);
    std::vector<int> chaves;
    for (int k : {chave1, chave2, chave3})
        if (k != 0) chaves.push_back(k);
    if (chaves.empty()) return;
    int n = porLinhas ? x.r2 - x.r1 + 1 : x.c2 - x.c1 + 1;
    // keys are read (formulas computed) before anything moves
    std::vector<std::vector<Chave>> valores(n, std::vector<Chave>(chaves.size()));
    for (size_t k = 0; k < chaves.size(); ++k) {
        int pos = std::abs(chaves[k]);
        for (int i = 0; i < n; ++i) {
            int r = porLinhas ? x.r1 + i : pos, c = porLinhas ? pos : x.c1 + i;
            // A key beyond the sheet leaves the default empty entries, so it ties everywhere and
            // decides nothing.
            if (r >= 1 && r <= MaxLinhas && c >= 1 && c <= MaxColunas) valores[i][k] = ChaveDe(ValorSRC(ativa_, r, c));
        }
    }
    std::vector<int> ordem(n);
    std::iota(ordem.begin(), ordem.end(), 0);
    // Stable, so that full ties keep their present order. ordem[i] is the old index that ends up
    // at position i: values 30, 10, 20 ascending give 1, 2, 0.
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        for (size_t k = 0; k < chaves.size(); ++k) {
            int c = Compara(valores[a][k], valores[b][k]);
            // A negative key reverses the whole comparison, kinds included, so errors come first
            // and empties last.
            if (c != 0) return chaves[k] > 0 ? c < 0 : c > 0;
        }
        return false;
    });
    bool mudou = false;
    for (int i = 0; i < n; ++i) mudou |= ordem[i] != i;
    // An already sorted range raises no version and sends no notice.
    if (!mudou) return;

    if (porLinhas) {
        // All rows of the range are emptied before any is refilled, as a target row may be the
        // source of another. Rows without stored cells leave an empty block.
        std::vector<std::vector<Celula>> blocos(n);
        for (auto it = f.linhas.lower_bound(x.r1); it != f.linhas.end() && it->first <= x.r2;) {
            blocos[it->first - x.r1] = Extrai(it->second, x.c1, x.c2);
            it = it->second.empty() ? f.linhas.erase(it) : std::next(it);
        }
        for (int i = 0; i < n; ++i) {
            auto& b = blocos[ordem[i]];
            // Skipping empty blocks keeps the index below from creating rows without cells.
            if (b.empty()) continue;
            for (auto& c : b) c.versao = 0;
            Insere(f.linhas[x.r1 + i], std::move(b));
        }
    } else {
        // columns of the range move: rewrite the column numbers row by row
        std::vector<int> destino(n);
        // The inverse of ordem, from old index to new column. With ordem 1, 2, 0 and c1 = 5, old
        // columns 5, 6, 7 become 7, 5, 6.
        for (int i = 0; i < n; ++i) destino[ordem[i]] = x.c1 + i;
        for (auto it = f.linhas.lower_bound(x.r1); it != f.linhas.end() && it->first <= x.r2; ++it) {
            auto cs = Extrai(it->second, x.c1, x.c2);
            for (auto& c : cs) c.coluna = uint16_t(destino[c.coluna - x.c1]), c.versao = 0;
            // The new numbers are out of order, and Insere needs them ascending.
            std::sort(cs.begin(), cs.end(), [](const Celula& a, const Celula& b) { return a.coluna < b.coluna; });
            Insere(it->second, std::move(cs));
        }
    }
    ++f.versao;
    NotificaCelulas(ativa_, x);
}

// ------------------------------------------------------------------ find

bool Pasta::Find(std::string_view texto, int folha, int r1, int c1, int r2, int c2, int flags, long& encontrados,
                 const EventoAchou& achou) {
    encontrados = 0;
    const Folha& f = FolhaN(folha);
    // An empty search text counts as a completed search with no hits.
    if (texto.empty()) return true;
    Faixa x = Ordena(r1, c1, r2, c2);
    bool maiusculas = flags & ProcuraMaiusculas;
    bool inteira = (flags & ProcuraCelulaInteira) || (flags & 8);
    std::string procurado = maiusculas ? std::string(texto) : ledra::texto::Maiusculas(texto);
    // the hits are gathered first: the handler may write into the sheet
    std::vector<std::pair<int, int>> hits;
    f.Visita(x.r1, x.c1, x.r2, x.c2, [&](int r, const Celula& c) {
        if (c.tipo == TipoCelula::Vazia) return;
        // The search compares what TextSRC returns for the cell, not the stored texto field.
        std::string t = TextSRC(folha, r, c.coluna);
        if (!maiusculas) t = ledra::texto::Maiusculas(t);
        bool ok = inteira ? t == procurado : t.find(procurado) != std::string::npos;
        if (ok) hits.emplace_back(r, c.coluna);
    });
    for (auto [r, c] : hits) {
        // Counted before the handler runs, so a hit on which it stops is included. False means the
        // handler stopped the search; having no hits still gives true.
        ++encontrados;
        bool parar = false;
        if (achou) achou(folha, r, c, parar);
        if (parar) return false;
    }
    return true;
}

} // namespace ledra::planilha
