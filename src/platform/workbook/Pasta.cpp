/*
 * Stores a workbook as sheets whose rows sit in an ordered map, each row a vector of cells sorted
 * by column, and each cell naming its style by an id into one shared table. Writing a value raises
 * the sheet's versao, which makes its formulas stale; ResultadoFormula computes them when they are
 * next read. Typed input enters through SetEntrySRC, and EntrySRC turns a cell back into typed
 * form. The selection, format, row and column setters act on the active sheet, so SetSheet must
 * come before them. Changes to cells, layout and selection are announced to the registered
 * observers.
 */
#include "platform/workbook/Pasta.h"
#include "platform/workbook/MedidaTexto.h"

#include "platform/text/Codificacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/text/Formato.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

namespace ledra::planilha {

namespace {

// Rows and columns count from 1. Callers that have only a row or only a column pass 1 for the
// other, so the same check serves both.
void ChecaCelula(int r, int c) {
    if (r < 1 || r > MaxLinhas || c < 1 || c > MaxColunas)
        throw std::out_of_range("Célula fora da planilha: linha " + std::to_string(r) + ", coluna " + std::to_string(c));
}

bool EhDigito(char c) { return c >= '0' && c <= '9'; }

// "d/m/yyyy" or "dd/mm/yyyy" and nothing else
bool FormaDeData(std::string_view s) {
    // Only the shape is checked: "99/99/2024" passes here, and whether such a day exists is left
    // to DataSerial.
    size_t i = 0, n;
    for (n = 0; i < s.size() && EhDigito(s[i]); ++i) ++n;
    if (n < 1 || n > 2 || i >= s.size() || s[i] != '/') return false;
    ++i;
    for (n = 0; i < s.size() && EhDigito(s[i]); ++i) ++n;
    if (n < 1 || n > 2 || i >= s.size() || s[i] != '/') return false;
    ++i;
    for (n = 0; i < s.size() && EhDigito(s[i]); ++i) ++n;
    return n == 4 && i == s.size();
}

// 0 stands for "not a date", so callers must test for a result above 0.
long SerialDeTexto(std::string_view s) { return FormaDeData(s) ? ledra::DataSerial(s) : 0; }

// Whether a text stored as text would read as something else when typed.
bool TextoAmbiguo(const std::string& t) {
    if (t.empty()) return false;
    // SetEntrySRC gives a leading apostrophe or "=" a meaning of its own, so a stored text that
    // begins with one cannot be typed back as it is.
    if (t[0] == '\'' || t[0] == '=') return true;
    double v;
    return LeNumeroEstrito(t, v) || SerialDeTexto(t) > 0;
}

// Gives a formula being evaluated its view of one sheet. Formula cells are read through
// ResultadoFormula, which has brought the stale ones up to date before it calls Avalia, so these
// reads return kept results instead of nesting evaluations. It holds references only and must not
// outlive the workbook or the sheet.
class LeitorFolha : public LeitorValores {
public:
    LeitorFolha(const Pasta& p, const Folha& f) : p_(p), f_(f) {}
    Valor Celula(int linha, int coluna) const override {
        const auto* c = f_.Busca(linha, coluna);
        if (!c) return {};
        switch (c->tipo) {
        case TipoCelula::Vazia: return {};
        case TipoCelula::Numero: return Valor::Num(c->numero);
        case TipoCelula::Texto: return Valor::Txt(c->texto);
        case TipoCelula::Formula: return p_.ResultadoFormula(f_, linha, *c);
        }
        return {};
    }
    void Faixa(int r1, int c1, int r2, int c2, const std::function<void(const Valor&)>& fn) const override {
        // Visita passes over cells that are not stored, and the Vazia case drops those kept just
        // for their style, so blanks do not reach fn. The cell type is written with its namespace
        // because the method Celula hides the name inside this class.
        f_.Visita(r1, c1, r2, c2, [&](int r, const ledra::planilha::Celula& c) {
            switch (c.tipo) {
            case TipoCelula::Vazia: break;
            case TipoCelula::Numero: fn(Valor::Num(c.numero)); break;
            case TipoCelula::Texto: fn(Valor::Txt(c.texto)); break;
            case TipoCelula::Formula: fn(p_.ResultadoFormula(f_, r, c)); break;
            }
        });
    }

private:
    const Pasta& p_;
    const Folha& f_;
};

// Colours are 0x00BBGGRR, with red in the low byte, so "red" is 0x0000FF and "blue" 0xFF0000. An
// unknown or empty name gives CorAutomatica, which CorTexto takes as "the format names no colour".
int32_t CorDoNome(const std::string& nome) {
    if (nome == "red") return 0x0000FF;
    if (nome == "blue") return 0xFF0000;
    if (nome == "green") return 0x00FF00;
    if (nome == "black") return 0x000000;
    if (nome == "white") return 0xFFFFFF;
    if (nome == "yellow") return 0x00FFFF;
    if (nome == "magenta") return 0xFF00FF;
    if (nome == "cyan") return 0xFFFF00;
    return CorAutomatica;
}

// Corners are put in order before clamping: rows 5 to 0 become 0 to 5 and then 1 to 5. Numbers
// below 1 lose any special meaning here, which is why NaSelecao turns them into whole rows or
// columns before the range gets this far.
Faixa Normaliza(Faixa f) {
    if (f.r1 > f.r2) std::swap(f.r1, f.r2);
    if (f.c1 > f.c2) std::swap(f.c1, f.c2);
    f.r1 = std::clamp(f.r1, 1, MaxLinhas);
    f.r2 = std::clamp(f.r2, 1, MaxLinhas);
    f.c1 = std::clamp(f.c1, 1, MaxColunas);
    f.c2 = std::clamp(f.c2, 1, MaxColunas);
    return f;
}

} // namespace

// Accepts an optional sign, digits, and a decimal comma followed by at least one digit; blanks,
// points, thousands separators and exponents are refused. "-1,5" is rebuilt as "-1.5" for
// from_chars, which knows only the point. `valor` is written only on success.
bool LeNumeroEstrito(std::string_view s, double& valor) {
    size_t i = 0;
    std::string t;
    // The plus sign is skipped without being copied, because from_chars does not accept one.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') t += '-';
        ++i;
    }
    size_t d0 = i;
    while (i < s.size() && EhDigito(s[i])) t += s[i++];
    // At least one digit must come before the comma, so ",5" is not a number. The limit of 300
    // digits keeps the integer part below the largest double, about 1.8e308.
    if (i == d0 || i - d0 > 300) return false;
    if (i < s.size() && s[i] == ',') {
        t += '.';
        ++i;
        size_t d1 = i;
        while (i < s.size() && EhDigito(s[i])) t += s[i++];
        // "12," is refused: a comma needs a digit after it.
        if (i == d1) return false;
    }
    if (i != s.size()) return false;
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // A value out of range leaves an error in `ec`, and the text is then treated as no number at
    // all.
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    valor = v;
    return true;
}

// ------------------------------------------------------------------ Folha

Folha::Folha()
    : alturas(MaxLinhas + 1, -1), linhasOcultas(MaxLinhas + 1, 0), larguras(MaxColunas + 1, -1),
      colunasOcultas(MaxColunas + 1, 0) {}

// The binary search depends on each row staying sorted by column, which Obtem keeps up when it
// inserts. The pointer is good only until a cell is added to or removed from the same row; null
// means nothing is stored there.
const Celula* Folha::Busca(int linha, int coluna) const {
    auto it = linhas.find(linha);
    if (it == linhas.end()) return nullptr;
    auto& v = it->second;
    auto c = std::lower_bound(v.begin(), v.end(), coluna, [](const Celula& x, int col) { return x.coluna < col; });
    return (c != v.end() && c->coluna == coluna) ? &*c : nullptr;
}

// Visits the stored cells row by row and, inside a row, from left to right. The callback must not
// add or remove cells, since the loop holds iterators into the map and the row. A reversed range
// visits nothing.
void Folha::Visita(int r1, int c1, int r2, int c2, const std::function<void(int, const Celula&)>& f) const {
    for (auto it = linhas.lower_bound(r1); it != linhas.end() && it->first <= r2; ++it) {
        auto& v = it->second;
        auto c = std::lower_bound(v.begin(), v.end(), c1, [](const Celula& x, int col) { return x.coluna < col; });
        for (; c != v.end() && c->coluna <= c2; ++c) f(it->first, *c);
    }
}

// Counts stored cells, including those of type Vazia that remain only to carry a style.
size_t Folha::NumCelulas() const {
    size_t n = 0;
    for (auto& [r, v] : linhas) n += v.size();
    return n;
}

// ------------------------------------------------------------------ Pasta: life

Pasta::Pasta() {
    // A workbook starts with one sheet, and SetNumSheets does not go below one, so the active
    // number has a sheet to point to.
    folhas_.push_back(std::make_unique<Folha>());
    folhas_.back()->nome = "Planilha1";
}

Pasta::Pasta(const Pasta& outra) { Copia(outra); }

Pasta& Pasta::operator=(const Pasta& outra) {
    if (this != &outra) {
        // The observers are not copied: they stay with the workbook they registered with, and for
        // that reason have to be told that its whole content was replaced.
        Copia(outra);
        NotificaEstrutura();
    }
    return *this;
}

Pasta::~Pasta() = default;

void Pasta::Copia(const Pasta& o) {
    // The sheets are cloned into a separate list first, so if a copy runs out of memory this
    // workbook still has its old sheets.
    std::vector<std::unique_ptr<Folha>> novas;
    novas.reserve(o.folhas_.size());
    for (auto& f : o.folhas_) novas.push_back(std::make_unique<Folha>(*f));
    folhas_ = std::move(novas);
    ativa_ = o.ativa_;
    estilos_ = o.estilos_;
    titulo_ = o.titulo_;
    tag_ = o.tag_;
    barraEdicao_ = o.barraEdicao_;
    edicaoNaCelula_ = o.edicaoNaCelula_;
    // A text measurer already installed here is kept, and the other workbook's is taken only when
    // there is none. The line counter below follows the same rule.
    if (!medidor_) medidor_ = o.medidor_;
    if (!contador_) contador_ = o.contador_;
}

// Takes the other workbook's content by moving it, which leaves `o` without sheets. Unlike the
// assignment operator it notifies nobody, and it leaves the measurer, the line counter and the
// observers of this workbook as they are.
void Pasta::Assume(Pasta&& o) {
    folhas_ = std::move(o.folhas_);
    ativa_ = o.ativa_;
    estilos_ = std::move(o.estilos_);
    titulo_ = std::move(o.titulo_);
    tag_ = std::move(o.tag_);
    barraEdicao_ = o.barraEdicao_;
    edicaoNaCelula_ = o.edicaoNaCelula_;
}

// ------------------------------------------------------------------ sheets

const Folha& Pasta::FolhaN(int folha) const {
    // Sheet numbers count from 1 while the vector counts from 0.
    if (folha < 1 || folha > int(folhas_.size())) throw std::out_of_range("Planilha inexistente: " + std::to_string(folha));
    return *folhas_[folha - 1];
}

Folha& Pasta::FolhaMut(int folha) {
    if (folha < 1 || folha > int(folhas_.size())) throw std::out_of_range("Planilha inexistente: " + std::to_string(folha));
    return *folhas_[folha - 1];
}

void Pasta::SetNumSheets(int n) {
    // Out-of-range counts are clamped, not refused: 0 gives one sheet and 300 gives 255.
    n = std::clamp(n, 1, 255);
    if (n == NumSheets()) return;
    while (NumSheets() > n) folhas_.pop_back();
    while (NumSheets() < n) {
        folhas_.push_back(std::make_unique<Folha>());
        // The size is read after the push, so the third sheet is named "Planilha3".
        folhas_.back()->nome = "Planilha" + std::to_string(folhas_.size());
    }
    // The active sheet may be among those just dropped: with sheet 5 active and three left, sheet
    // 3 becomes active.
    ativa_ = std::min(ativa_, n);
    NotificaEstrutura();
}

void Pasta::SetSheet(int n) {
    // Called only for its range check, which throws before the active number changes.
    FolhaN(n);
    if (n == ativa_) return;
    ativa_ = n;
    NotificaEstrutura();
}

std::string Pasta::SheetName(int folha) const { return FolhaN(folha).nome; }

void Pasta::SetSheetName(int folha, std::string_view nome) {
    FolhaMut(folha).nome = std::string(nome.substr(0, 255));
    NotificaEstrutura();
}

int Pasta::MaxRowS(int folha) const { return FolhaN(folha).maxLinha; }
int Pasta::MaxColS(int folha) const { return FolhaN(folha).maxColuna; }

// Shrinking an extent deletes the cells beyond it, while growing it only records the new number.
// The callers send the notification.
void Pasta::SetExtents(Folha& f, int maxLinha, int maxColuna) {
    maxLinha = std::clamp(maxLinha, 1, MaxLinhas);
    maxColuna = std::clamp(maxColuna, 1, MaxColunas);
    bool mudou = false;
    if (maxLinha < f.maxLinha) {
        // With a new limit of 5, upper_bound stops at the first stored row after 5, and everything
        // from there on is erased.
        auto it = f.linhas.upper_bound(maxLinha);
        if (it != f.linhas.end()) mudou = true;
        f.linhas.erase(it, f.linhas.end());
    }
    if (maxColuna < f.maxColuna) {
        for (auto it = f.linhas.begin(); it != f.linhas.end();) {
            auto& v = it->second;
            // The first cell right of the new last column; the row is sorted, so the rest of it
            // goes too.
            auto c = std::upper_bound(v.begin(), v.end(), maxColuna, [](int col, const Celula& x) { return col < x.coluna; });
            if (c != v.end()) mudou = true;
            v.erase(c, v.end());
            // A row left without cells is taken out of the map, as RemoveCelula also does, so that
            // the last key of the map is a row that really holds something.
            it = v.empty() ? f.linhas.erase(it) : std::next(it);
        }
    }
    // Formulas may have read the deleted cells, so their kept results must count as stale. If
    // nothing was deleted, the results still hold.
    if (mudou) ++f.versao;
    f.maxLinha = maxLinha;
    f.maxColuna = maxColuna;
}

void Pasta::SetMaxRowS(int folha, int n) {
    Folha& f = FolhaMut(folha);
    SetExtents(f, n, f.maxColuna);
    NotificaLayout(folha);
}

void Pasta::SetMaxColS(int folha, int n) {
    Folha& f = FolhaMut(folha);
    SetExtents(f, f.maxLinha, n);
    NotificaLayout(folha);
}

// ------------------------------------------------------------------ cell storage

Celula* Pasta::BuscaMut(Folha& f, int r, int c) { return const_cast<Celula*>(f.Busca(r, c)); }

// Finds the cell or inserts an empty one at its sorted place. An insertion can move the other
// cells of the row, so references and pointers to them must not be used afterwards. Callers check
// the row and column first, because the column is narrowed to 16 bits here. Neither the extents
// nor versao are touched.
Celula& Pasta::Obtem(Folha& f, int r, int c) {
    auto& v = f.linhas[r];
    auto it = std::lower_bound(v.begin(), v.end(), c, [](const Celula& x, int col) { return x.coluna < col; });
    if (it != v.end() && it->coluna == c) return *it;
    Celula nova;
    nova.coluna = uint16_t(c);
    return *v.insert(it, std::move(nova));
}

// Removing a cell that is not stored does nothing. The caller raises versao.
void Pasta::RemoveCelula(Folha& f, int r, int c) {
    auto lin = f.linhas.find(r);
    if (lin == f.linhas.end()) return;
    auto& v = lin->second;
    auto it = std::lower_bound(v.begin(), v.end(), c, [](const Celula& x, int col) { return x.coluna < col; });
    if (it != v.end() && it->coluna == c) v.erase(it);
    if (v.empty()) f.linhas.erase(lin);
}

// ------------------------------------------------------------------ formulas

Valor Pasta::ResultadoFormula(const Folha& f, int r, const Celula& cel) const {
    // A result is valid while its versao equals the sheet's. This early return also serves the
    // reads LeitorFolha makes during an evaluation.
    if (cel.versao == f.versao) return cel.Resultado();
    // Evaluates with an explicit stack, so that a long chain of formulas cannot exhaust the
    // call stack; a cell met again while it is being computed closes a cycle and gets an error.
    struct Quadro {
        // One formula cell waiting on the stack, with the stale formula cells it reads and the
        // index of the next one to look at. The row is kept beside the pointer because a cell
        // stores only its column.
        int linha;
        const Celula* celula;
        std::vector<std::pair<int, const Celula*>> deps;
        size_t proxima = 0;
    };
    // Lists what the formula needs computed first and marks the cell as being computed; the caller
    // pushes the frame right away.
    auto prepara = [&](int linha, const Celula* c) {
        Quadro q{linha, c, {}, 0};
        c->formula->Dependencias(linha, c->coluna, [&](int r1, int c1, int r2, int c2) {
            // References can point outside the grid, so they are cut to it, and those wholly
            // outside are dropped.
            r1 = std::max(r1, 1), c1 = std::max(c1, 1), r2 = std::min(r2, MaxLinhas), c2 = std::min(c2, MaxColunas);
            if (r1 > r2 || c1 > c2) return;
            f.Visita(r1, c1, r2, c2, [&](int rr, const Celula& d) {
                // Constants and formulas already up to date need no frame: the reader fetches them
                // directly.
                if (d.tipo == TipoCelula::Formula && d.versao != f.versao) q.deps.emplace_back(rr, &d);
            });
        });
        c->emCalculo = true;
        return q;
    };
    LeitorFolha leitor(*this, f);
    std::vector<Quadro> pilha;
    pilha.push_back(prepara(r, &cel));
    while (!pilha.empty()) {
        // This reference dies when push_back moves the stack, so after a push the code goes back
        // to the outer loop and fetches the top again.
        Quadro& topo = pilha.back();
        bool empilhou = false;
        while (topo.proxima < topo.deps.size()) {
            // The pair is copied and the index advanced before any push, while `topo` is still
            // valid. On return to this frame the search resumes at the next dependency.
            auto [rr, d] = topo.deps[topo.proxima++];
            // It may have been computed since the list was made, when two formulas share a
            // dependency.
            if (d->versao == f.versao) continue;
            // A stale cell already marked is lower in the stack or is the top itself, so the chain
            // has come back to it. With A1 "=B1" and B1 "=A1", reading A1 pushes A1, then B1,
            // which finds A1 marked. A1 gets the cycle error and the current versao, so B1 can be
            // evaluated by reading that error instead of starting over.
            if (d->emCalculo) {
                d->GuardaResultado(Valor::Err(erro::Ciclo));
                d->versao = f.versao;
                continue;
            }
            pilha.push_back(prepara(rr, d));
            empilhou = true;
            break;
        }
        if (empilhou) continue;
        const Celula* c = topo.celula;
        // A cell that closed a cycle already has its error and the current versao; evaluating it
        // now would overwrite that error.
        if (c->versao != f.versao) {
            c->GuardaResultado(c->formula->Avalia(topo.linha, c->coluna, leitor));
            c->versao = f.versao;
        }
        // The mark has to go before the frame does, or the next evaluation would take this cell
        // for part of a cycle.
        c->emCalculo = false;
        pilha.pop_back();
    }
    return cel.Resultado();
}

void Pasta::Recalc() {
    // Formulas whose results are current return at once, so this computes only the stale ones.
    // Each sheet has its own versao, and a formula is given a reader of its own sheet.
    for (auto& f : folhas_)
        for (auto& [r, v] : f->linhas)
            for (auto& c : v)
                if (c.tipo == TipoCelula::Formula) ResultadoFormula(*f, r, c);
}

// ------------------------------------------------------------------ cell values

Valor Pasta::ValorSRC(int folha, int r, int c) const {
    // A cell that is not stored and one kept only for its style both read as the empty value.
    // Reading a stale formula computes it here.
    const Folha& f = FolhaN(folha);
    const Celula* cel = f.Busca(r, c);
    if (!cel) return {};
    switch (cel->tipo) {
    case TipoCelula::Vazia: return {};
    case TipoCelula::Numero: return Valor::Num(cel->numero);
    case TipoCelula::Texto: return Valor::Txt(cel->texto);
    case TipoCelula::Formula: return ResultadoFormula(f, r, *cel);
    }
    return {};
}

TipoCelula Pasta::TipoSRC(int folha, int r, int c) const {
    const Celula* cel = FolhaN(folha).Busca(r, c);
    return cel ? cel->tipo : TipoCelula::Vazia;
}

// Texts and errors are shown as they are; a number without a format of its own is written as
// "General".
std::string Pasta::TextoFormatado(const Estilo& e, const Valor& v) const {
    switch (v.tipo) {
    case Valor::Tipo::Vazio: return {};
    case Valor::Tipo::Texto:
    case Valor::Tipo::Erro: return v.texto;
    case Valor::Tipo::Numero: return ledra::Format(v.numero, e.formato.empty() ? std::string_view("General") : e.formato);
    }
    return {};
}

std::string Pasta::TextSRC(int folha, int r, int c) const {
    const Folha& f = FolhaN(folha);
    const Celula* cel = f.Busca(r, c);
    if (!cel || cel->tipo == TipoCelula::Vazia) return {};
    // A stored text is returned unformatted. Numbers and formula results go on to the cell's
    // format.
    if (cel->tipo == TipoCelula::Texto) return cel->texto;
    return TextoFormatado(estilos_[cel->estilo], ValorSRC(folha, r, c));
}

// Text is read the way typed input would be: "1234,5" gives 1234.5 and a date gives its serial
// number. Other texts, errors and blanks give 0.
double Pasta::NumberSRC(int folha, int r, int c) const {
    Valor v = ValorSRC(folha, r, c);
    if (v.tipo == Valor::Tipo::Numero) return v.numero;
    if (v.tipo == Valor::Tipo::Texto) {
        double d;
        if (LeNumeroEstrito(v.texto, d)) return d;
        return double(SerialDeTexto(v.texto));
    }
    return 0;
}

std::string Pasta::EntrySRC(int folha, int r, int c) const {
    const Folha& f = FolhaN(folha);
    const Celula* cel = f.Busca(r, c);
    if (!cel) return {};
    switch (cel->tipo) {
    case TipoCelula::Vazia: return {};
    // A text that would be read as a number, a date or a formula gets an apostrophe, which
    // SetEntrySRC strips again: the text "123" comes back as "'123" and stays text when typed in.
    case TipoCelula::Texto: return TextoAmbiguo(cel->texto) ? "'" + cel->texto : cel->texto;
    case TipoCelula::Formula: return "=" + cel->formula->TextoLocal(r, cel->coluna);
    case TipoCelula::Numero: {
        const std::string& fmt = estilos_[cel->estilo].formato;
        // Only whole serials within the accepted range are written as dates. One with a fraction
        // falls through to the plain number, since a date alone would lose the time.
        if (!fmt.empty() && ledra::PadraoDeData(fmt) && cel->numero >= 1 && cel->numero == std::floor(cel->numero) &&
            cel->numero <= ledra::kUltimoSerialAceito)
            return ledra::DataDeSerial(long(cel->numero));
        // The cell's own format is left out on purpose, so that an edit starts from the value and
        // not from its display.
        return ledra::Format(cel->numero, "General");
    }
    }
    return {};
}

std::string Pasta::FormulaLocalSRC(int folha, int r, int c) const {
    const Celula* cel = FolhaN(folha).Busca(r, c);
    if (!cel || cel->tipo != TipoCelula::Formula) return {};
    // Returned without the leading "=", which EntrySRC adds itself.
    return cel->formula->TextoLocal(r, c);
}

namespace {
// The limit is in bytes, not characters.
constexpr size_t TamanhoMaximoTexto = 65536;
std::string_view CortaTexto(std::string_view t) {
    if (t.size() <= TamanhoMaximoTexto) return t;
    // t[n] is the first byte to be cut off; while it continues a character, n steps back. For a
    // two-byte letter at 65535 and 65536, n drops to 65535 and the whole letter is left out.
    size_t n = TamanhoMaximoTexto;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;  // not inside a character
    return t.substr(0, n);
}
} // namespace

// An empty text clears the cell.
void Pasta::SetTextSRC(int folha, int r, int c, std::string_view t) {
    ChecaCelula(r, c);
    Folha& f = FolhaMut(folha);
    if (t.empty()) {
        Celula* cel = BuscaMut(f, r, c);
        if (cel) {
            // A cell with the default style holds nothing worth keeping and is removed. One with a
            // style stays as Vazia, so that clearing a value does not lose its formatting.
            if (cel->estilo == 0) RemoveCelula(f, r, c);
            else cel->tipo = TipoCelula::Vazia, cel->texto.clear(), cel->formula.reset();
        }
    } else {
        Celula& cel = Obtem(f, r, c);
        cel.tipo = TipoCelula::Texto;
        cel.texto.assign(CortaTexto(t));
        cel.formula.reset();
    }
    // One counter serves the whole sheet: any change of value makes all its formulas stale,
    // whether or not they read this cell, and each is computed again when next read.
    ++f.versao;
    NotificaCelulas(folha, {r, c, r, c});
}

void Pasta::SetNumberSRC(int folha, int r, int c, double v) {
    ChecaCelula(r, c);
    // Infinity and NaN are refused before the sheet is touched.
    if (!std::isfinite(v)) throw std::invalid_argument("Número inválido para a célula");
    Folha& f = FolhaMut(folha);
    Celula& cel = Obtem(f, r, c);
    cel.tipo = TipoCelula::Numero;
    cel.numero = v;
    cel.texto.clear();
    cel.formula.reset();
    ++f.versao;
    NotificaCelulas(folha, {r, c, r, c});
}

void Pasta::SetFormulaLocalSRC(int folha, int r, int c, std::string_view texto) {
    ChecaCelula(r, c);
    Folha& f = FolhaMut(folha);
    // Parsed before the cell is fetched, so a formula that is refused by an exception leaves the
    // old content in place. The row and column are those of the cell the formula is entered in.
    FormulaPtr fp = Formula::Analisa(texto, r, c);
    Celula& cel = Obtem(f, r, c);
    cel.tipo = TipoCelula::Formula;
    cel.formula = std::move(fp);
    cel.texto.clear();
    cel.versao = 0;
    ++f.versao;
    NotificaCelulas(folha, {r, c, r, c});
}

// The order of the tests decides the type: apostrophe, "=", number, date, and plain text for what
// remains.
void Pasta::SetEntrySRC(int folha, int r, int c, std::string_view e) {
    ChecaCelula(r, c);
    if (e.empty()) return SetTextSRC(folha, r, c, "");
    if (e[0] == '\'') {
        // What follows the apostrophe is stored as text without looking at it, so "'0123" keeps
        // its zero. An apostrophe alone clears the cell.
        e.remove_prefix(1);
        if (e.empty()) return SetTextSRC(folha, r, c, "");
        return SetTextSRC(folha, r, c, e);
    }
    if (e[0] == '=') return SetFormulaLocalSRC(folha, r, c, e);
    double v;
    if (LeNumeroEstrito(e, v)) return SetNumberSRC(folha, r, c, v);
    if (long serial = SerialDeTexto(e); serial > 0) {
        SetNumberSRC(folha, r, c, double(serial));
        Folha& f = FolhaMut(folha);
        Celula& cel = Obtem(f, r, c);
        // A typed date gets a date format only where the cell has none; a format chosen before is
        // kept. The style is copied and interned under its own id, because other cells may share
        // the old one.
        if (estilos_[cel.estilo].formato.empty()) {
            Estilo est = estilos_[cel.estilo];
            est.formato = "dd/mm/yyyy";
            cel.estilo = estilos_.Interna(est);
        }
        return;
    }
    SetTextSRC(folha, r, c, e);
}

// Tries out an entry without storing it. Only a formula can be refused, since anything else is at
// least a text.
bool Pasta::EntradaAceita(int r, int c, std::string_view e) {
    if (e.empty() || e[0] != '=') return true;
    try {
        Formula::Analisa(e, r, c);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ------------------------------------------------------------------ repaint and observers

void Pasta::SetRepaint(bool b) {
    if (b == repaint_) return;
    repaint_ = b;
    {
        // An observer may add or remove observers while it is called. The loop therefore runs over
        // a copy and skips those that have left the real list in the meantime.
        auto lista = observadores_;
        for (auto* o : lista)
            if (std::find(observadores_.begin(), observadores_.end(), o) != observadores_.end()) o->RepaintAlterado(b);
    }
    // Changes held back while repainting was off are announced as one full reset. The flag is
    // cleared first, so a change made during the calls can set it again.
    if (b && pendente_) {
        pendente_ = false;
        auto lista = observadores_;
        for (auto* o : lista)
            if (std::find(observadores_.begin(), observadores_.end(), o) != observadores_.end()) o->PastaRedefinida();
    }
}

void Pasta::AdicionaObservador(ObservadorPasta* o) {
    // Null and repeated registrations are ignored, so one RemoveObservador is enough to undo any
    // number of them.
    if (o && std::find(observadores_.begin(), observadores_.end(), o) == observadores_.end()) observadores_.push_back(o);
}

void Pasta::RemoveObservador(ObservadorPasta* o) {
    // The list holds plain pointers, so an observer has to be removed before it is destroyed.
    // Removing an unknown one does nothing.
    observadores_.erase(std::remove(observadores_.begin(), observadores_.end(), o), observadores_.end());
}

void Pasta::NotificaCelulas(int folha, const Faixa& faixa) {
    Notifica([&](ObservadorPasta& o) { o.CelulasAlteradas(folha, faixa); });
}
void Pasta::NotificaLayout(int folha) {
    Notifica([&](ObservadorPasta& o) { o.LayoutAlterado(folha); });
}
void Pasta::NotificaEstrutura() {
    Notifica([&](ObservadorPasta& o) { o.PastaRedefinida(); });
}
void Pasta::NotificaSelecao(int folha) {
    // Walks the list itself instead of using Notifica and does not look at repaint_, so selection
    // changes are sent even while repainting is off.
    auto lista = observadores_;
    for (auto* o : lista)
        if (std::find(observadores_.begin(), observadores_.end(), o) != observadores_.end()) o->SelecaoAlterada(folha);
}

void Pasta::SetShowEditBar(bool b) {
    if (b == barraEdicao_) return;
    barraEdicao_ = b;
    NotificaLayout(ativa_);
}
void Pasta::SetAllowInCellEditing(bool b) {
    if (b == edicaoNaCelula_) return;
    edicaoNaCelula_ = b;
    NotificaLayout(ativa_);
}

// ------------------------------------------------------------------ selection

void Pasta::SetSelection(int r1, int c1, int r2, int c2) {
    Folha& f = Ativa();
    // The corners are put in order but not clamped: numbers below 1 are kept, as NaSelecao reads
    // them as whole rows or columns. The active cell does not move.
    f.selecao.assign(1, Faixa{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)});
    NotificaSelecao(ativa_);
}

void Pasta::AddSelection(int r1, int c1, int r2, int c2) {
    Ativa().selecao.push_back(Faixa{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)});
    NotificaSelecao(ativa_);
}

int Pasta::SelectionCount() const { return int(Ativa().selecao.size()); }

Faixa Pasta::GetSelection(int indice) const {
    const auto& s = Ativa().selecao;
    // Selection indices count from 0, unlike sheets, rows and columns.
    if (indice < 0 || indice >= int(s.size())) throw std::out_of_range("Seleção inexistente");
    return s[indice];
}

void Pasta::SetActiveCell(int r, int c) {
    ChecaCelula(r, c);
    Folha& f = Ativa();
    f.linhaAtiva = r;
    f.colunaAtiva = c;
    // Moving the active cell replaces the whole selection with that one cell.
    f.selecao.assign(1, Faixa{r, c, r, c});
    NotificaSelecao(ativa_);
}

void Pasta::ShowActiveCell() {
    // The number is taken once, so the observers are all given the same sheet even if one of them
    // switches sheets.
    int folha = ativa_;
    Notifica([&](ObservadorPasta& o) { o.MostraCelulaAtiva(folha); });
}

void Pasta::GetActiveCell(int& r, int& c) const {
    r = Ativa().linhaAtiva;
    c = Ativa().colunaAtiva;
}

// ------------------------------------------------------------------ formats

void Pasta::AplicaEstilo(int folha, const Faixa& faixa, const std::function<void(Estilo&)>& muda) {
    // Changes the style of each cell in the range through `muda` and makes cells where none are
    // stored. Cells share styles, so the work is done on ids and no style in the table is altered.
    Folha& f = FolhaMut(folha);
    Faixa x = Normaliza(faixa);
    // A format given to whole rows or columns reaches the used part of the sheet, not the
    // whole grid: four million cells would be made for nothing.
    if (x.r1 <= 1 && faixa.r2 >= MaxLinhas) {
        // Cells can be stored below maxLinha, because writing one does not widen the extents. With
        // maxLinha at 50 and a stored cell in row 80, the format reaches row 80.
        int ultima = f.linhas.empty() ? 1 : f.linhas.rbegin()->first;
        x.r2 = std::max(f.maxLinha, ultima);
    }
    if (x.c1 <= 1 && faixa.c2 >= MaxColunas) {
        int ultima = 1;
        // Rows are sorted, so the last cell of each row has its highest column.
        for (auto& [r, v] : f.linhas)
            if (!v.empty()) ultima = std::max(ultima, int(v.back().coluna));
        x.c2 = std::max(f.maxColuna, ultima);
    }
    // `muda` runs once for each style found, not once per cell: ten thousand cells in three styles
    // call it three times. It must therefore depend only on the style it is given.
    std::unordered_map<uint32_t, uint32_t> mapa;
    auto novo = [&](uint32_t antigo) {
        auto it = mapa.find(antigo);
        if (it != mapa.end()) return it->second;
        Estilo e = estilos_[antigo];
        muda(e);
        uint32_t id = estilos_.Interna(e);
        mapa.emplace(antigo, id);
        return id;
    };
    for (int r = x.r1; r <= x.r2; ++r)
        for (int c = x.c1; c <= x.c2; ++c) {
            Celula* cel = BuscaMut(f, r, c);
            // A cell that is not stored starts from style 0, and it is created only if the change
            // leads to another style. Setting bold off on blank cells thus stores nothing.
            uint32_t id = novo(cel ? cel->estilo : 0);
            if (cel) cel->estilo = id;
            else if (id != 0) Obtem(f, r, c).estilo = id;
        }
    // versao stays as it is: formulas read values and not styles, so their results remain valid.
    NotificaCelulas(folha, x);
}

namespace {
// Applies a change to each range of the selection. A first row below 1 means all rows and a first
// column below 1 all columns, so rows -1 to -1 of columns 2 to 3 become those two columns in full,
// which AplicaEstilo then cuts to the used part.
template <class F>
void NaSelecao(Pasta& p, F&& muda) {
    for (const Faixa& s : p.Ativa().selecao) {
        Faixa x = s;
        if (x.r1 < 1) x.r1 = 1, x.r2 = MaxLinhas;
        if (x.c1 < 1) x.c1 = 1, x.c2 = MaxColunas;
        p.AplicaEstilo(p.Sheet(), x, muda);
    }
}
} // namespace

const Estilo& Pasta::EstiloSRC(int folha, int r, int c) const { return estilos_[EstiloIdSRC(folha, r, c)]; }

uint32_t Pasta::EstiloIdSRC(int folha, int r, int c) const {
    const Celula* cel = FolhaN(folha).Busca(r, c);
    return cel ? cel->estilo : 0;
}

void Pasta::SetNumberFormat(std::string_view formato) {
    std::string fmt(formato.substr(0, 255));
    // The general format is stored as an empty string. SetEntrySRC relies on that to tell whether
    // a typed date may set its own format.
    if (fmt == "General" || fmt == "Geral") fmt.clear();
    NaSelecao(*this, [&](Estilo& e) { e.formato = fmt; });
}
std::string Pasta::NumberFormat() const {
    // The format getters look at the active cell alone, while the setters change the whole
    // selection.
    const Estilo& e = EstiloSRC(ativa_, Ativa().linhaAtiva, Ativa().colunaAtiva);
    return e.formato.empty() ? "General" : e.formato;
}
void Pasta::SetFontBold(bool b) { NaSelecao(*this, [&](Estilo& e) { e.negrito = b; }); }
bool Pasta::FontBold() const { return EstiloSRC(ativa_, Ativa().linhaAtiva, Ativa().colunaAtiva).negrito; }
void Pasta::SetFontItalic(bool b) { NaSelecao(*this, [&](Estilo& e) { e.italico = b; }); }
void Pasta::SetFontUnderline(bool b) { NaSelecao(*this, [&](Estilo& e) { e.sublinhado = b; }); }
void Pasta::SetFontStrikeout(bool b) { NaSelecao(*this, [&](Estilo& e) { e.riscado = b; }); }
bool Pasta::FontStrikeout() const { return EstiloSRC(ativa_, Ativa().linhaAtiva, Ativa().colunaAtiva).riscado; }
void Pasta::SetFontColor(int32_t cor) { NaSelecao(*this, [&](Estilo& e) { e.corFonte = cor; }); }
int32_t Pasta::FontColor() const { return EstiloSRC(ativa_, Ativa().linhaAtiva, Ativa().colunaAtiva).corFonte; }

void Pasta::SetFont(std::string_view nome, double tamanho, bool negrito, bool italico, bool sublinhado, bool riscado,
                    int32_t cor) {
    std::string n(nome.substr(0, 64));
    NaSelecao(*this, [&](Estilo& e) {
        // An empty name or a size outside 0 to 409 leaves that property alone. The four flags and
        // the colour are always overwritten.
        if (!n.empty()) e.fonte = n;
        if (tamanho > 0 && tamanho <= 409) e.tamanho = tamanho;
        e.negrito = negrito;
        e.italico = italico;
        e.sublinhado = sublinhado;
        e.riscado = riscado;
        e.corFonte = cor;
    });
}

void Pasta::SetPattern(int padrao, int32_t corFrente, int32_t corFundo) {
    NaSelecao(*this, [&](Estilo& e) {
        e.padrao = int8_t(std::clamp(padrao, 0, 18));
        e.corFrente = corFrente;
        e.corFundo = corFundo;
    });
}

void Pasta::SetBorder(int contorno, int esquerda, int direita, int superior, int inferior, int /*sombra*/,
                      int32_t corContorno, int32_t corEsquerda, int32_t corDireita, int32_t corSuperior,
                      int32_t corInferior) {
    // A negative type leaves both the line and its colour unchanged, so a caller can set one side
    // without knowing the others.
    auto lado = [](Borda& b, int tipo, int32_t cor) {
        if (tipo < 0) return;
        b.tipo = int8_t(std::clamp(tipo, 0, 13));
        b.cor = cor;
    };
    for (const Faixa& s0 : Ativa().selecao) {
        Faixa s = Normaliza(s0);
        // The four sides go to each cell of the range first and the outline after them, so the
        // outline wins on the outer edge. For B2:D4 with left 1 and outline 2, all nine cells get
        // left 1, then B2 to B4 get left 2.
        AplicaEstilo(ativa_, s, [&](Estilo& e) {
            lado(e.esquerda, esquerda, corEsquerda);
            lado(e.direita, direita, corDireita);
            lado(e.superior, superior, corSuperior);
            lado(e.inferior, inferior, corInferior);
        });
        if (contorno >= 0) {
            AplicaEstilo(ativa_, {s.r1, s.c1, s.r2, s.c1}, [&](Estilo& e) { lado(e.esquerda, contorno, corContorno); });
            AplicaEstilo(ativa_, {s.r1, s.c2, s.r2, s.c2}, [&](Estilo& e) { lado(e.direita, contorno, corContorno); });
            AplicaEstilo(ativa_, {s.r1, s.c1, s.r1, s.c2}, [&](Estilo& e) { lado(e.superior, contorno, corContorno); });
            AplicaEstilo(ativa_, {s.r2, s.c1, s.r2, s.c2}, [&](Estilo& e) { lado(e.inferior, contorno, corContorno); });
        }
    }
}

void Pasta::SetAlignment(int horizontal, bool quebra, int vertical, int rotacao) {
    NaSelecao(*this, [&](Estilo& e) {
        // An alignment outside its range keeps the current one, but wrapping and rotation are
        // overwritten by each call.
        if (horizontal >= 1 && horizontal <= 7) e.horizontal = AlinhamentoH(horizontal);
        if (vertical >= 1 && vertical <= 3) e.vertical = AlinhamentoV(vertical);
        e.quebraTexto = quebra;
        e.rotacao = int16_t(std::clamp(rotacao, -90, 255));
    });
}

void Pasta::FormatPercent() {
    Folha& f = Ativa();
    // Acts on the active cell only, not on the selection.
    AplicaEstilo(ativa_, {f.linhaAtiva, f.colunaAtiva, f.linhaAtiva, f.colunaAtiva}, [](Estilo& e) { e.formato = "0%"; });
}

// ------------------------------------------------------------------ rows and columns

int Pasta::RowHeight(int r) const {
    ChecaCelula(r, 1);
    return Ativa().Altura(r);
}

void Pasta::SetRowHeight(int r1, int r2, int altura) {
    if (r1 > r2) std::swap(r1, r2);
    ChecaCelula(r1, 1);
    ChecaCelula(r2, 1);
    // Clamping at 0 also keeps out -1, the value the height list starts with for rows that were
    // given no height.
    altura = std::clamp(altura, 0, 32767);
    Folha& f = Ativa();
    for (int r = r1; r <= r2; ++r) f.alturas[r] = altura;
    NotificaLayout(ativa_);
}

bool Pasta::RowHidden(int r) const {
    ChecaCelula(r, 1);
    return Ativa().LinhaOculta(r);
}

void Pasta::SetRowHidden(int r1, int r2, bool oculta) {
    if (r1 > r2) std::swap(r1, r2);
    ChecaCelula(r1, 1);
    ChecaCelula(r2, 1);
    Folha& f = Ativa();
    // Hiding is kept apart from the height, so a row shown again has the height it had before.
    for (int r = r1; r <= r2; ++r) f.linhasOcultas[r] = oculta;
    NotificaLayout(ativa_);
}

int Pasta::ColWidth(int c) const {
    ChecaCelula(1, c);
    return Ativa().Largura(c);
}

void Pasta::SetColWidth(int c1, int c2, int largura) {
    if (c1 > c2) std::swap(c1, c2);
    ChecaCelula(1, c1);
    ChecaCelula(1, c2);
    // Widths may go up to 65535 while heights stop at 32767.
    largura = std::clamp(largura, 0, 65535);
    Folha& f = Ativa();
    for (int c = c1; c <= c2; ++c) f.larguras[c] = largura;
    NotificaLayout(ativa_);
}

bool Pasta::ColHidden(int c) const {
    ChecaCelula(1, c);
    return Ativa().ColunaOculta(c);
}

void Pasta::SetColHidden(int c1, int c2, bool oculta) {
    if (c1 > c2) std::swap(c1, c2);
    ChecaCelula(1, c1);
    ChecaCelula(1, c2);
    Folha& f = Ativa();
    for (int c = c1; c <= c2; ++c) f.colunasOcultas[c] = oculta;
    NotificaLayout(ativa_);
}

int Pasta::LarguraTexto(std::string_view linha, const Estilo& estilo) const {
    // An installed measurer comes first; without one the built-in Arial widths answer.
    return medidor_ ? medidor_(linha, estilo) : LarguraTextoArial(linha, estilo);
}

int Pasta::LinhasQuebradas(std::string_view texto, int largura, const Estilo& estilo) const {
    // An installed counter lays the text out itself. Otherwise the lines are counted by
    // LinhasAoQuebrar, which still measures through LarguraTexto and so uses an installed
    // measurer.
    if (contador_) return contador_(texto, largura, estilo);
    return LinhasAoQuebrar(texto, largura, [&](std::string_view t) { return LarguraTexto(t, estilo); });
}

void Pasta::SetColWidthAuto(int r1, int c1, int r2, int c2, bool padrao) {
    Faixa x = Normaliza({r1, c1, r2, c2});
    Folha& f = Ativa();
    auto medida = [&](std::string_view t, const Estilo& e) -> int {
        if (medidor_) return medidor_(t, e);
        // without font metrics: an average character of the font size, bold a little wider
        size_t maior = 0, inicio = 0;
        for (;;) {
            size_t fim = t.find('\n', inicio);
            maior = std::max(maior, ledra::texto::Comprimento(t.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio)));
            if (fim == std::string_view::npos) break;
            inicio = fim + 1;
        }
        // Ten characters at 10 points give 10 * 10 * 20 * 0.55 = 1100 twips, and about 1210 in
        // bold. The longest line of the text decides.
        double largura = double(maior) * e.tamanho * 20 * 0.55 * (e.negrito ? 1.1 : 1.0);
        return int(std::ceil(largura));
    };
    // -1 marks a column where no text was found, which differs from a measured width of 0.
    std::vector<int> maior(MaxColunas + 1, -1);
    f.Visita(x.r1, x.c1, x.r2, x.c2, [&](int r, const Celula& c) {
        // This may compute a formula, but it adds no cells, so the visit under way stays valid.
        std::string t = TextSRC(ativa_, r, c.coluna);
        if (t.empty()) return;
        maior[c.coluna] = std::max(maior[c.coluna], medida(t, estilos_[c.estilo]));
    });
    for (int c = x.c1; c <= x.c2; ++c) {
        // The 120 twips are room beside the text, so the 1100 above becomes 1220. Columns without
        // text keep their width unless `padrao` asks for the default, stored as -1.
        if (maior[c] >= 0) f.larguras[c] = std::min(maior[c] + 120, 65535);
        else if (padrao) f.larguras[c] = -1;
    }
    NotificaLayout(ativa_);
}

// ------------------------------------------------------------------ headings and view

void Pasta::SetHdrWidth(int t) { Ativa().larguraCabecalho = std::clamp(t, 0, 65535); NotificaLayout(ativa_); }
void Pasta::SetHdrHeight(int t) { Ativa().alturaCabecalho = std::clamp(t, 0, 32767); NotificaLayout(ativa_); }

std::string Pasta::RowText(int r) const {
    // Gives only a text set for the row, and an empty string where there is none; the row's number
    // is not filled in here.
    auto& m = Ativa().textosLinha;
    auto it = m.find(r);
    return it == m.end() ? std::string() : it->second;
}
void Pasta::SetRowText(int r, std::string_view t) {
    ChecaCelula(r, 1);
    // An empty text deletes the entry, so the row has no heading text of its own any more.
    if (t.empty()) Ativa().textosLinha.erase(r);
    else Ativa().textosLinha[r] = std::string(CortaTexto(t));
    NotificaLayout(ativa_);
}
std::string Pasta::ColText(int c) const {
    auto& m = Ativa().textosColuna;
    auto it = m.find(c);
    return it == m.end() ? std::string() : it->second;
}
void Pasta::SetColText(int c, std::string_view t) {
    ChecaCelula(1, c);
    if (t.empty()) Ativa().textosColuna.erase(c);
    else Ativa().textosColuna[c] = std::string(CortaTexto(t));
    NotificaLayout(ativa_);
}

// These view settings belong to the active sheet, and each call notifies, even when the value
// stays the same.
void Pasta::SetShowRowHeading(bool b) { Ativa().mostraCabecalhoLinhas = b; NotificaLayout(ativa_); }
void Pasta::SetShowColHeading(bool b) { Ativa().mostraCabecalhoColunas = b; NotificaLayout(ativa_); }
void Pasta::SetFixedRows(int n) { Ativa().linhasFixas = std::clamp(n, 0, MaxLinhas); NotificaLayout(ativa_); }
void Pasta::SetFixedCols(int n) { Ativa().colunasFixas = std::clamp(n, 0, MaxColunas); NotificaLayout(ativa_); }
void Pasta::SetShowGridLines(bool b) { Ativa().mostraGrade = b; NotificaLayout(ativa_); }
void Pasta::SetShowZeroValues(bool b) { Ativa().mostraZeros = b; NotificaLayout(ativa_); }
void Pasta::SetSheetBackColor(int32_t cor) { Ativa().corFundo = cor; NotificaLayout(ativa_); }
void Pasta::SetViewScale(int p) { Ativa().zoom = std::clamp(p, 10, 400); NotificaLayout(ativa_); }
void Pasta::SetRowMode(bool b) { Ativa().modoLinha = b; NotificaLayout(ativa_); }
void Pasta::SetShowHScrollBar(int v) { Ativa().barraHorizontal = v; NotificaLayout(ativa_); }

long Pasta::Prop(int numero) const {
    auto& m = Ativa().props;
    auto it = m.find(numero);
    // A number that was never set reads as 0, so it cannot be told from one set to 0.
    return it == m.end() ? 0 : it->second;
}
void Pasta::SetProp(int numero, long valor) {
    Ativa().props[numero] = valor;
    NotificaLayout(ativa_);
}

std::string Pasta::TextoVisivel(int folha, int r, int c) const {
    const Folha& f = FolhaN(folha);
    if (!f.mostraZeros) {
        Valor v = ValorSRC(folha, r, c);
        // The value is tested, not its text: a formula giving 0 is hidden, but 0.001 shown as
        // "0,00" is not, nor is a stored text "0".
        if (v.tipo == Valor::Tipo::Numero && v.numero == 0) return {};
    }
    return TextSRC(folha, r, c);
}

// A colour named in the part of the number format that applies to the value wins over the font's.
// If the negative part names red, -5 is red whatever corFonte says.
int32_t Pasta::CorTexto(int folha, int r, int c) const {
    const Estilo& e = EstiloSRC(folha, r, c);
    if (!e.formato.empty()) {
        Valor v = ValorSRC(folha, r, c);
        if (v.tipo == Valor::Tipo::Numero) {
            int32_t cor = CorDoNome(ledra::SecaoFormato(v.numero, e.formato).cor);
            if (cor != CorAutomatica) return cor;
        }
    }
    return e.corFonte;
}

// ------------------------------------------------------------------ page breaks and print settings

void Pasta::AddRowPageBreak(int r) {
    // Row 1 and rows outside the grid are ignored without an error.
    if (r >= 2 && r <= MaxLinhas) Ativa().quebrasLinha.insert(r);
}
void Pasta::RemoveRowPageBreak(int r) { Ativa().quebrasLinha.erase(r); }
int Pasta::NextRowPageBreak(int r) const {
    auto& q = Ativa().quebrasLinha;
    // Strictly after r, so passing each answer back in walks through all the breaks; 0 means there
    // are no more.
    auto it = q.upper_bound(r);
    return it == q.end() ? 0 : *it;
}
void Pasta::AddColPageBreak(int c) {
    if (c >= 2 && c <= MaxColunas) Ativa().quebrasColuna.insert(c);
}
void Pasta::RemoveColPageBreak(int c) { Ativa().quebrasColuna.erase(c); }
void Pasta::AddPageBreak() {
    // With the active cell in row 5 and column 1 only the row break is added, since both calls
    // ignore position 1.
    AddRowPageBreak(Ativa().linhaAtiva);
    AddColPageBreak(Ativa().colunaAtiva);
}

ConfiguracaoImpressao& Pasta::ImpressaoS(int folha) { return FolhaMut(folha).impressao; }

void Pasta::SetPrintAreaFromSelection() {
    // Only the first range of the selection counts, and cell A1 stands in when there is none.
    Faixa s = Ativa().selecao.empty() ? Faixa{1, 1, 1, 1} : Ativa().selecao.front();
    Impressao().area = Normaliza(s);
}

void Pasta::SetPrintTitlesFromSelection() {
    Faixa s = Ativa().selecao.empty() ? Faixa{1, 1, 1, 1} : Ativa().selecao.front();
    bool linhasInteiras = s.c1 <= 1 && s.c2 >= MaxColunas;
    bool colunasInteiras = s.r1 <= 1 && s.r2 >= MaxLinhas;
    s = Normaliza(s);
    auto& imp = Impressao();
    // Only a selection of whole columns that is not the entire sheet sets title columns. Anything
    // else sets title rows: B2:D4 repeats rows 2 to 4. The other kind is cleared, so one call does
    // not leave both set.
    if (colunasInteiras && !linhasInteiras) {
        imp.tituloColuna1 = s.c1, imp.tituloColuna2 = s.c2;
        imp.tituloLinha1 = imp.tituloLinha2 = 0;
    } else {
        imp.tituloLinha1 = s.r1, imp.tituloLinha2 = s.r2;
        imp.tituloColuna1 = imp.tituloColuna2 = 0;
    }
}

void Pasta::GetPrintScale(int& escala, bool& ajusta, int& altura, int& largura) const {
    const auto& i = Impressao();
    escala = i.escala;
    ajusta = i.ajustaPaginas;
    altura = i.paginasAltura;
    largura = i.paginasLargura;
}

void Pasta::SetPrintScale(int escala, bool ajusta, int altura, int largura) {
    auto& i = Impressao();
    // The scale is stored even when fitting to pages is on, so it is still there once fitting is
    // turned off. The height in pages comes before the width, here and in GetPrintScale.
    i.escala = std::clamp(escala, 10, 400);
    i.ajustaPaginas = ajusta;
    i.paginasAltura = std::clamp(altura, 0, 32767);
    i.paginasLargura = std::clamp(largura, 0, 32767);
}

} // namespace ledra::planilha
