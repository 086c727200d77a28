#pragma once
// Formulas of the workbook, written in the local language: SOMA, ARRED, ABS, SE,
// arithmetic, comparisons, cell references and ranges, ";" between arguments and
// "," as the decimal separator. A formula is parsed once into an immutable tree whose
// relative references are kept as offsets from the formula's own cell, so that copying
// a template row to another row shares the same tree and its references follow it.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ledra::planilha {

constexpr int MaxLinhas = 16384;
constexpr int MaxColunas = 256;

// "A" for 1, "AA" for 27, "IV" for 256.
std::string LetrasColuna(int coluna);

struct Valor {
    enum class Tipo : uint8_t { Vazio, Numero, Texto, Erro };
    Tipo tipo = Tipo::Vazio;
    double numero = 0;
    std::string texto;  // the text, or the error's name ("#DIV/0!", "#REF!", ...)

    static Valor Num(double v) { return Valor{Tipo::Numero, v, {}}; }
    static Valor Txt(std::string s) { return Valor{Tipo::Texto, 0, std::move(s)}; }
    static Valor Err(std::string s) { return Valor{Tipo::Erro, 0, std::move(s)}; }
    bool EhErro() const { return tipo == Tipo::Erro; }
};

namespace erro {
inline constexpr const char* DivZero = "#DIV/0!";
inline constexpr const char* Ref = "#REF!";
inline constexpr const char* ValorInvalido = "#VALOR!";
inline constexpr const char* Num = "#NÚM!";
inline constexpr const char* Ciclo = "#CICLO!";
} // namespace erro

class ErroFormula : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference: an absolute coordinate when marked with "$", otherwise an offset from
// the formula's cell.
struct Referencia {
    int linha = 0;
    int coluna = 0;
    bool absLinha = false;
    bool absColuna = false;
    int Linha(int base) const { return absLinha ? linha : base + linha; }
    int Coluna(int base) const { return absColuna ? coluna : base + coluna; }
};

// How rows or columns moved: `quantidade` > 0 inserted before `posicao`, < 0 deleted
// starting at `posicao`. Only cells whose other coordinate lies in [faixa1, faixa2]
// moved (the whole sheet for row and column inserts).
struct Deslocamento {
    bool linhas = true;
    int posicao = 1;
    int quantidade = 0;
    int faixa1 = 1;
    int faixa2 = MaxColunas;
};

// Reads the values of other cells while a formula is evaluated.
class LeitorValores {
public:
    virtual ~LeitorValores() = default;
    virtual Valor Celula(int linha, int coluna) const = 0;
    // Calls `f` for every non-empty cell of the range (empty cells count 0 and may be skipped).
    virtual void Faixa(int r1, int c1, int r2, int c2, const std::function<void(const Valor&)>& f) const = 0;
};

class Formula {
public:
    struct No;

    // Parses the local text (a leading "=" is allowed) written in cell (linha, coluna).
    // Throws ErroFormula for anything outside the accepted language.
    static std::shared_ptr<const Formula> Analisa(std::string_view texto, int linha, int coluna);

    // The formula as it reads in cell (linha, coluna), without "=": "SOMA(F12:R12)".
    std::string TextoLocal(int linha, int coluna) const;
    // The same in the spreadsheet's own language, without "=": "SUM(F12:R12)".
    std::string TextoXlsx(int linha, int coluna) const;

    // The formula after rows or columns moved, for a cell that moved from (l0, c0) to
    // (l1, c1); nullptr when nothing in it changes.
    std::shared_ptr<const Formula> Desloca(const Deslocamento& d, int l0, int c0, int l1, int c1) const;

    // Every cell or range the formula reads, as (r1, c1, r2, c2), for a formula in (linha, coluna).
    void Dependencias(int linha, int coluna, const std::function<void(int, int, int, int)>& f) const;

    Valor Avalia(int linha, int coluna, const LeitorValores& leitor) const;

    ~Formula();
    Formula(std::unique_ptr<No> raiz);

private:
    std::unique_ptr<No> raiz_;
};

using FormulaPtr = std::shared_ptr<const Formula>;

} // namespace ledra::planilha
