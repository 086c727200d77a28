/*
 * Turns the text of a cell formula into a tree and works on that tree: it prints it back, moves
 * its references when rows or columns are inserted or deleted, lists the cells it reads and
 * computes its value. Analisa runs the recursive parser, and the other methods walk the resulting
 * nodes. Relative references are kept as offsets from the formula's cell, so each walk must be
 * given the cell it stands for. A finished tree is not modified; Desloca edits a copy. Evaluation
 * hands errors back as values, while parsing throws ErroFormula.
 */
#include "platform/workbook/Formula.h"

#include "platform/text/Arredondamento.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace ledra::planilha {

std::string LetrasColuna(int coluna) {
    std::string s;
    if (coluna < 1) return s;
    // Letters run from 1 to 26 with no zero, hence the -1 before each division. For 28: 27 % 26 is
    // 1, giving B, then 27 / 26 is 1, giving A in front, so "AB".
    while (coluna > 0) {
        int resto = (coluna - 1) % 26;
        s.insert(s.begin(), char('A' + resto));
        coluna = (coluna - 1) / 26;
    }
    return s;
}

// The values index the two name tables in Escreve, so the order must match there.
enum class Funcao : uint8_t { Soma, Arred, Abs, Se };

// One node of the tree. The tipo decides which fields count: a for Ref, a and b for Faixa, op and
// two children for Binario, funcao and the arguments for Funcao, and a single child for signs,
// percent and parentheses. The walkers index filhos without checking, so a node must be built with
// the right number.
struct Formula::No {
    enum class Tipo : uint8_t { Numero, Texto, Ref, Faixa, RefInvalida, Negativo, Positivo, Percentual, Parenteses, Binario, Funcao };
    Tipo tipo = Tipo::Numero;
    char op = 0;  // binary: + - * / ^ = < > l(<=) g(>=) n(<>)
    Funcao funcao = Funcao::Soma;
    double numero = 0;
    std::string texto;  // string literal, or the function name as written
    Referencia a, b;
    std::vector<std::unique_ptr<No>> filhos;

    // Copies the whole subtree, so that a shift can edit it without touching a tree that other
    // holders share.
    std::unique_ptr<No> Clona() const {
        auto n = std::make_unique<No>();
        n->tipo = tipo;
        n->op = op;
        n->funcao = funcao;
        n->numero = numero;
        n->texto = texto;
        n->a = a;
        n->b = b;
        for (auto& f : filhos) n->filhos.push_back(f->Clona());
        return n;
    }
};

Formula::Formula(std::unique_ptr<No> raiz) : raiz_(std::move(raiz)) {}
// Defined here because the unique_ptr can only delete a No where that type is complete.
Formula::~Formula() = default;

// ---------------------------------------------------------------- parsing

namespace {

using No = Formula::No;

constexpr size_t TamanhoMaximoFormula = 8192;
// Counts grammar levels, not parentheses. One pair of parentheses goes through six levels, so nine
// nested pairs pass and the tenth fails. A chain such as 1+1+1 deepens the tree without deepening
// the parser's recursion; there the length limit is the bound.
constexpr int ProfundidadeMaxima = 64;

bool EhLetra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool EhDigito(char c) { return c >= '0' && c <= '9'; }
char Maiuscula(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Has one method for each level of precedence, from the loosest to the tightest: comparison, sum,
// product, power, sign, percent, then single operands. Each parses its operands with the next
// level down. p_ is the next unread byte, and linha_ and coluna_ are the formula's cell, needed to
// store relative references as offsets.
class Analisador {
public:
    Analisador(std::string_view t, int linha, int coluna) : t_(t), linha_(linha), coluna_(coluna) {}

    std::unique_ptr<No> Tudo() {
        auto n = Comparacao(0);
        Espacos();
        // Without this check "1 2" would be accepted as 1 and the rest silently lost.
        if (p_ != t_.size()) Falha("caractere inesperado");
        return n;
    }

private:
    std::string_view t_;
    size_t p_ = 0;
    int linha_, coluna_;

    [[noreturn]] void Falha(const char* motivo) const {
        // The position counts bytes from 1, after the leading "=" that Analisa has removed.
        throw ErroFormula(std::string("Fórmula inválida (") + motivo + ") na posição " + std::to_string(p_ + 1));
    }
    void Espacos() {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t')) ++p_;
    }
    bool Ve(char c) {
        // Blanks are consumed even when the character does not match, which does no harm between
        // tokens.
        Espacos();
        if (p_ < t_.size() && t_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }
    void Profundidade(int d) const {
        if (d > ProfundidadeMaxima) Falha("aninhamento excessivo");
    }

    static std::unique_ptr<No> Bin(char op, std::unique_ptr<No> a, std::unique_ptr<No> b) {
        auto n = std::make_unique<No>();
        n->tipo = No::Tipo::Binario;
        n->op = op;
        n->filhos.push_back(std::move(a));
        n->filhos.push_back(std::move(b));
        return n;
    }

    std::unique_ptr<No> Comparacao(int d) {
        Profundidade(d);
        auto a = Aditiva(d + 1);
        for (;;) {
            Espacos();
            if (p_ >= t_.size()) return a;
            char op = 0;
            // The two-character operators must be tried first, otherwise "<=" would be taken as
            // "<" and the "=" would break the next operand. They are stored as the single letters
            // l, g and n.
            if (t_.substr(p_, 2) == "<=") op = 'l', p_ += 2;
            else if (t_.substr(p_, 2) == ">=") op = 'g', p_ += 2;
            else if (t_.substr(p_, 2) == "<>") op = 'n', p_ += 2;
            else if (t_[p_] == '<' || t_[p_] == '>' || t_[p_] == '=') op = t_[p_++];
            else return a;
            // The result so far becomes the left operand, so operators of one level group from the
            // left: 1<2<3 is (1<2)<3, and the sums and products below work alike.
            a = Bin(op, std::move(a), Aditiva(d + 1));
        }
    }
    std::unique_ptr<No> Aditiva(int d) {
        Profundidade(d);
        auto a = Termo(d + 1);
        for (;;) {
            if (Ve('+')) a = Bin('+', std::move(a), Termo(d + 1));
            else if (Ve('-')) a = Bin('-', std::move(a), Termo(d + 1));
            else return a;
        }
    }
    std::unique_ptr<No> Termo(int d) {
        Profundidade(d);
        auto a = Potencia(d + 1);
        for (;;) {
            if (Ve('*')) a = Bin('*', std::move(a), Potencia(d + 1));
            else if (Ve('/')) a = Bin('/', std::move(a), Potencia(d + 1));
            else return a;
        }
    }
    std::unique_ptr<No> Potencia(int d) {
        Profundidade(d);
        // Operands come from Unaria, so a sign binds tighter than the power: -2^2 is (-2)^2, or 4.
        // The loop groups from the left: 2^3^2 is 64.
        auto a = Unaria(d + 1);
        while (Ve('^')) a = Bin('^', std::move(a), Unaria(d + 1));
        return a;
    }
    std::unique_ptr<No> Unaria(int d) {
        Profundidade(d);
        if (Ve('-')) {
            auto n = std::make_unique<No>();
            n->tipo = No::Tipo::Negativo;
            n->filhos.push_back(Unaria(d + 1));
            return n;
        }
        if (Ve('+')) {
            auto n = std::make_unique<No>();
            n->tipo = No::Tipo::Positivo;
            n->filhos.push_back(Unaria(d + 1));
            return n;
        }
        auto a = Primaria(d + 1);
        // Percent is read after its operand and may repeat, so 50%% is 0.005. It binds tighter
        // than a sign: -5% is the negative of 5%.
        while (Ve('%')) {
            auto n = std::make_unique<No>();
            n->tipo = No::Tipo::Percentual;
            n->filhos.push_back(std::move(a));
            a = std::move(n);
        }
        return a;
    }

    // Reads "$A$1" at the current position into r; false (position unchanged) when it is not a reference.
    bool LeRef(Referencia& r) {
        size_t q = p_;
        bool absC = false, absL = false;
        if (q < t_.size() && t_[q] == '$') absC = true, ++q;
        int col = 0;
        size_t inicioLetras = q;
        while (q < t_.size() && EhLetra(t_[q]) && q - inicioLetras < 3) col = col * 26 + (Maiuscula(t_[q]) - 'A' + 1), ++q;
        // A fourth letter means a name, which is how "SOMA" is told from a column. Likewise a
        // digit, letter or "(" right after the row number below makes it no reference.
        if (q == inicioLetras || (q < t_.size() && EhLetra(t_[q]))) return false;
        if (q < t_.size() && t_[q] == '$') absL = true, ++q;
        size_t inicioDigitos = q;
        long lin = 0;
        while (q < t_.size() && EhDigito(t_[q]) && q - inicioDigitos < 6) lin = lin * 10 + (t_[q] - '0'), ++q;
        if (q == inicioDigitos || (q < t_.size() && (EhDigito(t_[q]) || EhLetra(t_[q]) || t_[q] == '('))) return false;
        // Text in the form of a reference but beyond the sheet is an error, not a function name,
        // hence the throw instead of false.
        if (col < 1 || col > MaxColunas || lin < 1 || lin > MaxLinhas) Falha("referência fora da planilha");
        r.absColuna = absC;
        r.absLinha = absL;
        // In a formula at C5, "A$1" is stored as column offset -2 and absolute row 1.
        r.coluna = absC ? col : col - coluna_;
        r.linha = absL ? int(lin) : int(lin) - linha_;
        p_ = q;
        return true;
    }

    std::unique_ptr<No> Primaria(int d) {
        Profundidade(d);
        Espacos();
        if (p_ >= t_.size()) Falha("fim inesperado");
        char c = t_[p_];
        if (c == '(') {
            ++p_;
            auto n = std::make_unique<No>();
            n->tipo = No::Tipo::Parenteses;
            n->filhos.push_back(Comparacao(d + 1));
            if (!Ve(')')) Falha("falta ')'");
            return n;
        }
        if (c == '"') {
            ++p_;
            std::string s;
            for (;;) {
                if (p_ >= t_.size()) Falha("texto sem aspas de fechamento");
                // A doubled quote inside a text stands for one quote: "a""b" gives a"b. A single
                // one ends the text.
                if (t_[p_] == '"') {
                    if (p_ + 1 < t_.size() && t_[p_ + 1] == '"') {
                        s += '"';
                        p_ += 2;
                        continue;
                    }
                    ++p_;
                    break;
                }
                s += t_[p_++];
            }
            auto n = std::make_unique<No>();
            n->tipo = No::Tipo::Texto;
            n->texto = std::move(s);
            return n;
        }
        // Both comma and point are taken as the decimal mark, if a digit follows, and stored as a
        // point because from_chars reads nothing else. The comma is free for this because
        // arguments are separated by semicolons.
        if (EhDigito(c) || ((c == ',' || c == '.') && p_ + 1 < t_.size() && EhDigito(t_[p_ + 1]))) {
            std::string s;
            while (p_ < t_.size() && EhDigito(t_[p_])) s += t_[p_++];
            if (p_ < t_.size() && (t_[p_] == ',' || t_[p_] == '.') && p_ + 1 < t_.size() && EhDigito(t_[p_ + 1])) {
                s += '.';
                ++p_;
                while (p_ < t_.size() && EhDigito(t_[p_])) s += t_[p_++];
            }
            if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
                size_t q = p_ + 1;
                if (q < t_.size() && (t_[q] == '+' || t_[q] == '-')) ++q;
                // The exponent is taken only if it has digits. In "2e" the letter stays unread and
                // the test below rejects the number.
                if (q < t_.size() && EhDigito(t_[q])) {
                    s += 'e';
                    s.append(t_.substr(p_ + 1, q - p_ - 1));
                    p_ = q;
                    while (p_ < t_.size() && EhDigito(t_[p_])) s += t_[p_++];
                }
            }
            if (p_ < t_.size() && EhLetra(t_[p_])) Falha("número inválido");
            double v = 0;
            auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            // A value too large for a double, such as 1e999, is rejected here, so constants in the
            // tree are finite.
            if (ec != std::errc() || !std::isfinite(v)) Falha("número inválido");
            auto n = std::make_unique<No>();
            n->tipo = No::Tipo::Numero;
            n->numero = v;
            return n;
        }
        // Escreve prints lost references this way, so the parser has to read them back.
        if (c == '#' && t_.substr(p_, 5) == "#REF!") {
            p_ += 5;
            auto n = std::make_unique<No>();
            n->tipo = No::Tipo::RefInvalida;
            return n;
        }
        if (EhLetra(c) || c == '$') {
            Referencia a;
            // A reference is tried first. When LeRef returns false it has left p_ alone, so the
            // name is read from the same place.
            if (LeRef(a)) {
                auto n = std::make_unique<No>();
                n->a = a;
                n->tipo = No::Tipo::Ref;
                if (Ve(':')) {
                    Espacos();
                    Referencia b;
                    if (!LeRef(b)) Falha("faixa inválida");
                    n->b = b;
                    n->tipo = No::Tipo::Faixa;
                }
                return n;
            }
            size_t q = p_;
            std::string nome;
            while (q < t_.size() && (EhLetra(t_[q]) || EhDigito(t_[q]))) nome += Maiuscula(t_[q++]);
            p_ = q;
            Funcao f;
            if (nome == "SOMA") f = Funcao::Soma;
            else if (nome == "ARRED") f = Funcao::Arred;
            else if (nome == "ABS") f = Funcao::Abs;
            else if (nome == "SE") f = Funcao::Se;
            else Falha("função desconhecida");
            if (!Ve('(')) Falha("falta '(' após a função");
            auto n = std::make_unique<No>();
            n->tipo = No::Tipo::Funcao;
            n->funcao = f;
            if (!Ve(')')) {
                do {
                    n->filhos.push_back(Comparacao(d + 1));
                    if (n->filhos.size() > 255) Falha("argumentos demais");
                } while (Ve(';'));
                if (!Ve(')')) Falha("falta ')'");
            }
            size_t na = n->filhos.size();
            // Avalia reads its arguments by index and relies on these counts: SOMA takes one or
            // more, ARRED two, ABS one, SE two or three. An empty "()" also ends here, as a wrong
            // count.
            bool ok = (f == Funcao::Soma && na >= 1) || (f == Funcao::Arred && na == 2) || (f == Funcao::Abs && na == 1) ||
                      (f == Funcao::Se && (na == 2 || na == 3));
            if (!ok) Falha("número de argumentos");
            return n;
        }
        Falha("caractere inesperado");
    }
};

// ---------------------------------------------------------------- printing

std::string Numero(double v, bool local) {
    char buf[64];
    // Gives the shortest text that reads back as the same double, so printing and parsing again
    // loses nothing.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, ptr);
    if (local)
        for (char& c : s)
            if (c == '.') c = ',';
    return s;
}

// Resolves the reference for the given cell first, since an offset can point off the sheet when
// the formula is printed for another cell; it then prints as #REF!.
std::string TextoRef(const Referencia& r, int linha, int coluna) {
    int l = r.Linha(linha), c = r.Coluna(coluna);
    if (l < 1 || l > MaxLinhas || c < 1 || c > MaxColunas) return "#REF!";
    std::string s;
    if (r.absColuna) s += '$';
    s += LetrasColuna(c);
    if (r.absLinha) s += '$';
    s += std::to_string(l);
    return s;
}

// Adds no parentheses of its own. Those of the source text are nodes in the tree, so the printed
// text parses back to the same grouping. With local set it uses the Portuguese names, decimal
// commas and semicolons, otherwise the names and commas of the XLSX format.
void Escreve(const No& n, int linha, int coluna, bool local, std::string& s) {
    switch (n.tipo) {
    case No::Tipo::Numero: s += Numero(n.numero, local); break;
    case No::Tipo::Texto:
        s += '"';
        for (char c : n.texto) {
            if (c == '"') s += '"';
            s += c;
        }
        s += '"';
        break;
    case No::Tipo::Ref: s += TextoRef(n.a, linha, coluna); break;
    case No::Tipo::Faixa: {
        std::string a = TextoRef(n.a, linha, coluna), b = TextoRef(n.b, linha, coluna);
        // One lost corner invalidates the whole range, since "#REF!:B5" could not be parsed again.
        if (a == "#REF!" || b == "#REF!") s += "#REF!";
        else s += a + ":" + b;
        break;
    }
    case No::Tipo::RefInvalida: s += "#REF!"; break;
    case No::Tipo::Negativo: s += '-'; Escreve(*n.filhos[0], linha, coluna, local, s); break;
    case No::Tipo::Positivo: s += '+'; Escreve(*n.filhos[0], linha, coluna, local, s); break;
    case No::Tipo::Percentual: Escreve(*n.filhos[0], linha, coluna, local, s); s += '%'; break;
    case No::Tipo::Parenteses: s += '('; Escreve(*n.filhos[0], linha, coluna, local, s); s += ')'; break;
    case No::Tipo::Binario: {
        Escreve(*n.filhos[0], linha, coluna, local, s);
        switch (n.op) {
        case 'l': s += "<="; break;
        case 'g': s += ">="; break;
        case 'n': s += "<>"; break;
        default: s += n.op;
        }
        Escreve(*n.filhos[1], linha, coluna, local, s);
        break;
    }
    case No::Tipo::Funcao: {
        static const char* locais[] = {"SOMA", "ARRED", "ABS", "SE"};
        static const char* xlsx[] = {"SUM", "ROUND", "ABS", "IF"};
        s += (local ? locais : xlsx)[int(n.funcao)];
        s += '(';
        for (size_t i = 0; i < n.filhos.size(); ++i) {
            if (i) s += local ? ';' : ',';
            Escreve(*n.filhos[i], linha, coluna, local, s);
        }
        s += ')';
        break;
    }
    }
}

// ---------------------------------------------------------------- shifting

// Moves one coordinate; false when it was deleted or pushed off the sheet.
bool MoveCoord(int& t, const Deslocamento& d, int limite, int lado /*0 single, 1 start, 2 end*/) {
    // A positive quantity inserts before posicao: with 2 inserted at 5, 5 becomes 7 and 4 stays.
    if (d.quantidade > 0) {
        if (t >= d.posicao) t += d.quantidade;
        return t <= limite;
    }
    // A negative quantity deletes m lines from posicao on. With 5 to 7 deleted, 8 becomes 5, while
    // a single reference to 6 is lost. A range end inside the gap moves to its edge: a start of 6
    // becomes 5, an end of 6 becomes 4, so 6:10 turns into 5:7.
    int m = -d.quantidade;
    if (t < d.posicao) return true;
    if (t >= d.posicao + m) {
        t -= m;
        return true;
    }
    if (lado == 1) {
        t = d.posicao;
        return true;
    }
    if (lado == 2) {
        t = d.posicao - 1;
        return true;
    }
    return false;
}

// l0 and c0 are the formula's cell before the change, l1 and c1 after it; they differ when the
// formula itself moves. The Deslocamento is held by reference and must outlive the walk.
struct Contexto {
    const Deslocamento& d;
    int l0, c0, l1, c1;
};

// Returns true when the node changed.
bool DeslocaNo(No& n, const Contexto& x) {
    // References are resolved from the old cell, moved, and stored again relative to the new one.
    // With a row inserted at 5, a formula moving from row 10 to 11 whose target goes from 8 to 9
    // keeps its offset of -2 and counts as unchanged. Inserted at 9, only the formula moves and
    // the offset becomes -3.
    bool mudou = false;
    auto ajusta = [&](Referencia& r, int tLin, int tCol, bool* valido, int lado) {
        int limite = x.d.linhas ? MaxLinhas : MaxColunas;
        int t = x.d.linhas ? tLin : tCol;
        if (!MoveCoord(t, x.d, limite, lado)) {
            *valido = false;
            return;
        }
        int nl = x.d.linhas ? t : tLin, nc = x.d.linhas ? tCol : t;
        Referencia novo = r;
        novo.linha = r.absLinha ? nl : nl - x.l1;
        novo.coluna = r.absColuna ? nc : nc - x.c1;
        if (novo.linha != r.linha || novo.coluna != r.coluna) {
            r = novo;
            mudou = true;
        }
    };
    // A shift may cover only part of the sheet: when rows move, only references whose column lies
    // between faixa1 and faixa2 follow, and the other way round for columns.
    auto naFaixa = [&](int perp) { return perp >= x.d.faixa1 && perp <= x.d.faixa2; };
    if (n.tipo == No::Tipo::Ref) {
        int tl = n.a.Linha(x.l0), tc = n.a.Coluna(x.c0);
        bool valido = true;
        // A target already off the sheet is left as it is, and still prints and evaluates as a
        // lost reference.
        if (tl < 1 || tl > MaxLinhas || tc < 1 || tc > MaxColunas) return false;
        int perp = x.d.linhas ? tc : tl;
        if (naFaixa(perp)) ajusta(n.a, tl, tc, &valido, 0);
        else {
            // the target stays where it is, only the formula cell may have moved
            Referencia novo = n.a;
            novo.linha = n.a.absLinha ? tl : tl - x.l1;
            novo.coluna = n.a.absColuna ? tc : tc - x.c1;
            if (novo.linha != n.a.linha || novo.coluna != n.a.coluna) n.a = novo, mudou = true;
        }
        if (!valido) {
            n.tipo = No::Tipo::RefInvalida;
            return true;
        }
        return mudou;
    }
    if (n.tipo == No::Tipo::Faixa) {
        int al = n.a.Linha(x.l0), ac = n.a.Coluna(x.c0), bl = n.b.Linha(x.l0), bc = n.b.Coluna(x.c0);
        if (al < 1 || bl < 1 || ac < 1 || bc < 1 || al > MaxLinhas || bl > MaxLinhas || ac > MaxColunas || bc > MaxColunas)
            return false;
        // keep the corners ordered so that start and end are the low and high ends
        if (al > bl) std::swap(al, bl), std::swap(n.a.linha, n.b.linha), std::swap(n.a.absLinha, n.b.absLinha);
        // The absolute marks travel with their coordinates: "B$9:A2" becomes "A2:B$9".
        if (ac > bc) std::swap(ac, bc), std::swap(n.a.coluna, n.b.coluna), std::swap(n.a.absColuna, n.b.absColuna);
        // The ends move only if the range lies wholly inside the shifted strip. One that reaches
        // beyond it keeps its targets, and only its offsets are corrected for the formula's own
        // move.
        bool dentro = x.d.linhas ? (naFaixa(ac) && naFaixa(bc)) : (naFaixa(al) && naFaixa(bl));
        if (dentro) {
            int s = x.d.linhas ? al : ac, e = x.d.linhas ? bl : bc;
            int limite = x.d.linhas ? MaxLinhas : MaxColunas;
            bool okS = MoveCoord(s, x.d, limite, 1), okE = MoveCoord(e, x.d, limite, 2);
            // A range deleted entirely ends up with its start after its end: with 5 to 7 deleted,
            // 5:6 gives a start of 5 and an end of 4.
            if (!okS || !okE || s > e) {
                n.tipo = No::Tipo::RefInvalida;
                return true;
            }
            if (x.d.linhas) al = s, bl = e;
            else ac = s, bc = e;
        }
        auto fixa = [&](Referencia& r, int tl, int tc) {
            Referencia novo = r;
            novo.linha = r.absLinha ? tl : tl - x.l1;
            novo.coluna = r.absColuna ? tc : tc - x.c1;
            if (novo.linha != r.linha || novo.coluna != r.coluna) r = novo, mudou = true;
        };
        fixa(n.a, al, ac);
        fixa(n.b, bl, bc);
        return mudou;
    }
    // The |= calls DeslocaNo for every child; a short-circuit || would stop shifting after the
    // first change.
    for (auto& f : n.filhos) mudou |= DeslocaNo(*f, x);
    return mudou;
}

// Calls f with a rectangle for each reference, low corner first. Both branches of SE are reported,
// whichever one evaluation takes. Targets are not tested against the sheet here, so f can receive
// coordinates outside it.
void Deps(const No& n, int linha, int coluna, const std::function<void(int, int, int, int)>& f) {
    if (n.tipo == No::Tipo::Ref) {
        int l = n.a.Linha(linha), c = n.a.Coluna(coluna);
        f(l, c, l, c);
    } else if (n.tipo == No::Tipo::Faixa) {
        int al = n.a.Linha(linha), ac = n.a.Coluna(coluna), bl = n.b.Linha(linha), bc = n.b.Coluna(coluna);
        f(std::min(al, bl), std::min(ac, bc), std::max(al, bl), std::max(ac, bc));
    }
    for (auto& x : n.filhos) Deps(*x, linha, coluna, f);
}

// ---------------------------------------------------------------- evaluation

bool Dentro(int l, int c) { return l >= 1 && l <= MaxLinhas && c >= 1 && c <= MaxColunas; }

// The narrow number reading used when a text meets arithmetic.
bool TextoNumero(const std::string& s, double& v) {
    // Accepts an optional sign, digits, and a comma with more digits: "-1,5" is read, while "1.5",
    // ",5", "1," and anything with blanks are not.
    size_t i = 0;
    std::string t;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) t += s[i++];
    size_t d0 = i;
    while (i < s.size() && EhDigito(s[i])) t += s[i++];
    if (i == d0) return false;
    if (i < s.size() && s[i] == ',') {
        t += '.';
        ++i;
        size_t d1 = i;
        while (i < s.size() && EhDigito(s[i])) t += s[i++];
        if (i == d1) return false;
    }
    if (i != s.size()) return false;
    // from_chars refuses a leading plus, so it is skipped. Digits were required above, so t[0]
    // exists.
    auto r = std::from_chars(t.data() + (t[0] == '+'), t.data() + t.size(), v);
    return r.ec == std::errc();
}

// The conversion that arithmetic applies to its operands: empty is 0, and a text must pass
// TextoNumero or becomes an error. Errors come back unchanged, so callers test EhErro before using
// numero.
Valor ComoNumero(const Valor& v) {
    switch (v.tipo) {
    case Valor::Tipo::Vazio: return Valor::Num(0);
    case Valor::Tipo::Numero: return v;
    case Valor::Tipo::Erro: return v;
    case Valor::Tipo::Texto: {
        double d;
        if (TextoNumero(v.texto, d)) return Valor::Num(d);
        return Valor::Err(erro::ValorInvalido);
    }
    }
    return v;
}

// Overflow and undefined results, such as a negative number to the power 0.5, become an error
// value and do not spread as infinity or NaN.
Valor Finito(double d) { return std::isfinite(d) ? Valor::Num(d) : Valor::Err(erro::Num); }

// Ignores case for unaccented letters only and compares other bytes as they are. When one text
// begins the other, the shorter comes first.
int ComparaTexto(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = Maiuscula(a[i]), y = Maiuscula(b[i]);
        if (x != y) return (unsigned char)x < (unsigned char)y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

Valor Avalia(const No& n, int linha, int coluna, const LeitorValores& le) {
    switch (n.tipo) {
    case No::Tipo::Numero: return Valor::Num(n.numero);
    case No::Tipo::Texto: return Valor::Txt(n.texto);
    case No::Tipo::RefInvalida: return Valor::Err(erro::Ref);
    case No::Tipo::Ref: {
        int l = n.a.Linha(linha), c = n.a.Coluna(coluna);
        if (!Dentro(l, c)) return Valor::Err(erro::Ref);
        return le.Celula(l, c);
    }
    case No::Tipo::Faixa: {
        int al = n.a.Linha(linha), ac = n.a.Coluna(coluna), bl = n.b.Linha(linha), bc = n.b.Coluna(coluna);
        if (!Dentro(al, ac) || !Dentro(bl, bc)) return Valor::Err(erro::Ref);
        // A range of one cell, such as A1:A1, still counts as a single value.
        if (al == bl && ac == bc) return le.Celula(al, ac);
        return Valor::Err(erro::ValorInvalido);  // a range where one value is expected
    }
    case No::Tipo::Parenteses:
    case No::Tipo::Positivo: {
        Valor v = Avalia(*n.filhos[0], linha, coluna, le);
        // A plus sign forces a number, so +"3" is 3, while parentheses pass a text through as it
        // is.
        return n.tipo == No::Tipo::Positivo ? ComoNumero(v) : v;
    }
    case No::Tipo::Negativo: {
        Valor v = ComoNumero(Avalia(*n.filhos[0], linha, coluna, le));
        return v.EhErro() ? v : Valor::Num(-v.numero);
    }
    case No::Tipo::Percentual: {
        Valor v = ComoNumero(Avalia(*n.filhos[0], linha, coluna, le));
        return v.EhErro() ? v : Valor::Num(v.numero / 100);
    }
    case No::Tipo::Binario: {
        Valor a = Avalia(*n.filhos[0], linha, coluna, le);
        Valor b = Avalia(*n.filhos[1], linha, coluna, le);
        // Both sides are computed first; when both fail, the left error is the one returned.
        if (a.EhErro()) return a;
        if (b.EhErro()) return b;
        if (std::strchr("=<>lgn", n.op)) {
            int cmp;
            bool ta = a.tipo == Valor::Tipo::Texto, tb = b.tipo == Valor::Tipo::Texto;
            // An empty cell compared with a text counts as "", so A1="" holds for an empty A1.
            // Compared with a number it counts as 0 below.
            if (a.tipo == Valor::Tipo::Vazio && tb) a = Valor::Txt("");
            if (b.tipo == Valor::Tipo::Vazio && ta) b = Valor::Txt("");
            ta = a.tipo == Valor::Tipo::Texto, tb = b.tipo == Valor::Tipo::Texto;
            if (ta && tb) cmp = ComparaTexto(a.texto, b.texto);
            else if (ta) cmp = 1;  // texts after numbers
            else if (tb) cmp = -1;
            else {
                double x = a.tipo == Valor::Tipo::Vazio ? 0 : a.numero, y = b.tipo == Valor::Tipo::Vazio ? 0 : b.numero;
                cmp = x < y ? -1 : (x > y ? 1 : 0);
            }
            bool r = false;
            switch (n.op) {
            case '=': r = cmp == 0; break;
            case '<': r = cmp < 0; break;
            case '>': r = cmp > 0; break;
            case 'l': r = cmp <= 0; break;
            case 'g': r = cmp >= 0; break;
            case 'n': r = cmp != 0; break;
            }
            // There is no logical type: a comparison yields 1 or 0, which can go straight into
            // arithmetic.
            return Valor::Num(r ? 1 : 0);
        }
        a = ComoNumero(a);
        b = ComoNumero(b);
        if (a.EhErro()) return a;
        if (b.EhErro()) return b;
        switch (n.op) {
        case '+': return Finito(a.numero + b.numero);
        case '-': return Finito(a.numero - b.numero);
        case '*': return Finito(a.numero * b.numero);
        case '/':
            // Tested before dividing, because the infinity would otherwise be reported by Finito
            // as a different error.
            if (b.numero == 0) return Valor::Err(erro::DivZero);
            return Finito(a.numero / b.numero);
        case '^': return Finito(std::pow(a.numero, b.numero));
        }
        return Valor::Err(erro::ValorInvalido);
    }
    case No::Tipo::Funcao: {
        switch (n.funcao) {
        case Funcao::Soma: {
            double total = 0;
            Valor erroAchado;
            for (auto& f : n.filhos) {
                if (f->tipo == No::Tipo::Faixa) {
                    int al = f->a.Linha(linha), ac = f->a.Coluna(coluna), bl = f->b.Linha(linha), bc = f->b.Coluna(coluna);
                    if (!Dentro(al, ac) || !Dentro(bl, bc)) return Valor::Err(erro::Ref);
                    le.Faixa(std::min(al, bl), std::min(ac, bc), std::max(al, bl), std::max(ac, bc), [&](const Valor& v) {
                        // Texts in a range are skipped, even "3", while a text written as an
                        // argument is converted: SOMA("3") is 3. The callback cannot leave the
                        // outer function, so it keeps the first error for the test after the walk.
                        if (v.tipo == Valor::Tipo::Numero) total += v.numero;
                        else if (v.EhErro() && !erroAchado.EhErro()) erroAchado = v;
                    });
                    if (erroAchado.EhErro()) return erroAchado;
                } else if (f->tipo == No::Tipo::Ref) {
                    // A lone reference follows the rule for ranges: a text in the cell adds
                    // nothing and causes no error.
                    Valor v = Avalia(*f, linha, coluna, le);
                    if (v.EhErro()) return v;
                    if (v.tipo == Valor::Tipo::Numero) total += v.numero;
                } else {
                    Valor v = ComoNumero(Avalia(*f, linha, coluna, le));
                    if (v.EhErro()) return v;
                    total += v.numero;
                }
            }
            return Finito(total);
        }
        case Funcao::Arred: {
            Valor x = ComoNumero(Avalia(*n.filhos[0], linha, coluna, le));
            if (x.EhErro()) return x;
            Valor c = ComoNumero(Avalia(*n.filhos[1], linha, coluna, le));
            if (c.EhErro()) return c;
            // Decimal places lose their fraction toward zero, so 2.9 means 2. Beyond 15 places x
            // comes back unrounded, and below -15 the result is 0; the two tests also keep the
            // conversion to int in range.
            double casas = std::trunc(c.numero);
            if (casas > 15) return x;
            if (casas < -15) return Valor::Num(0);
            try {
                return Finito(ledra::Arredondado(x.numero, int(casas)));
            } catch (const std::exception&) {
                return Valor::Err(erro::Num);
            }
        }
        case Funcao::Abs: {
            Valor x = ComoNumero(Avalia(*n.filhos[0], linha, coluna, le));
            return x.EhErro() ? x : Valor::Num(std::fabs(x.numero));
        }
        case Funcao::Se: {
            Valor c = Avalia(*n.filhos[0], linha, coluna, le);
            if (c.EhErro()) return c;
            if (c.tipo == Valor::Tipo::Texto) return Valor::Err(erro::ValorInvalido);
            // An empty condition counts as false; a text was already refused above, even one that
            // looks like a number.
            bool verdade = c.tipo == Valor::Tipo::Numero && c.numero != 0;
            // Only the chosen branch is evaluated, so SE(A1=0;0;1/A1) gives no division error when
            // A1 is 0. A missing third argument gives 0.
            if (verdade) return Avalia(*n.filhos[1], linha, coluna, le);
            if (n.filhos.size() > 2) return Avalia(*n.filhos[2], linha, coluna, le);
            return Valor::Num(0);
        }
        }
    }
    }
    return Valor::Err(erro::ValorInvalido);
}

} // namespace

// The cell given is the one relative references are measured from. Throws ErroFormula for text
// that is too long, blank or malformed. The result is const, so it can be shared between holders.
FormulaPtr Formula::Analisa(std::string_view texto, int linha, int coluna) {
    if (texto.size() > TamanhoMaximoFormula) throw ErroFormula("Fórmula longa demais");
    if (!texto.empty() && texto[0] == '=') texto.remove_prefix(1);
    size_t i = 0;
    while (i < texto.size() && texto[i] == ' ') ++i;
    if (i == texto.size()) throw ErroFormula("Fórmula vazia");
    Analisador a(texto, linha, coluna);
    return std::make_shared<const Formula>(a.Tudo());
}

// The text has no leading "=". Relative references follow the cell passed in: "A1" analysed in B2
// prints as "B2" for C3.
std::string Formula::TextoLocal(int linha, int coluna) const {
    std::string s;
    Escreve(*raiz_, linha, coluna, true, s);
    return s;
}

std::string Formula::TextoXlsx(int linha, int coluna) const {
    std::string s;
    Escreve(*raiz_, linha, coluna, false, s);
    return s;
}

FormulaPtr Formula::Desloca(const Deslocamento& d, int l0, int c0, int l1, int c1) const {
    auto copia = raiz_->Clona();
    Contexto x{d, l0, c0, l1, c1};
    // Null means that nothing changed and the caller can keep the formula it has. A reference that
    // became invalid counts as a change.
    if (!DeslocaNo(*copia, x)) return nullptr;
    return std::make_shared<const Formula>(std::move(copia));
}

void Formula::Dependencias(int linha, int coluna, const std::function<void(int, int, int, int)>& f) const {
    Deps(*raiz_, linha, coluna, f);
}

Valor Formula::Avalia(int linha, int coluna, const LeitorValores& leitor) const {
    // The qualified name is needed, since a plain Avalia here would find this method and not the
    // function that walks the tree.
    return ledra::planilha::Avalia(*raiz_, linha, coluna, leitor);
}

} // namespace ledra::planilha
