#pragma once
// The financial calculator with reverse Polish entry ("Calculadora"): a four-level stack, one
// memory, the scientific keys and five financial registers (present value, future value, payment,
// rate, periods) with a calculation for each, in months or in days.
//
// The state belongs to one calculator instance and outlives its window: a calculator closed and
// opened again keeps its value, stack, memory, registers and decimal places. Each key is known by
// its index on the face (the TeclaHP constants); the window maps keyboard keys and clicks to them.
//
// `Entrada` is the text typed since the last operation, always with "." as its decimal mark (the
// displays use the Brazilian format). While it is not empty the next operation takes `X` as a
// typed value not yet on the stack. While it is empty, X is the value on top of the stack (S1):
// a result or an entered value. +/- acts on the one that is there: the number being typed, or
// the value in place (X and S1 together), after which the next digit starts a new number.
//
// A key that gives no finite result (a division by zero, an overflow, a logarithm of a value not
// above zero, a power without a result, a tangent above 10^12, a failed calculation of a register)
// clears the calculator: the stack, W, X and Entrada go to zero; the memory, the registers and the
// decimal places stay. A failed calculation of a register shows message 38 first.
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace ledra {

class ServicoMensagens;

// The indexes of the face: keys, displays and indicators.
enum TeclaHP : int {
    HpDigito0 = 0,  // 0 to 9: the digits
    HpPonto = 10,
    HpTrocaSinal = 11,
    HpSeno = 12,
    HpCosseno = 13,
    HpTangente = 14,
    HpRaiz = 15,
    HpGrausRadianos = 16,
    HpDivide = 17,
    HpMultiplica = 18,
    HpSoma = 19,
    HpSubtrai = 20,
    HpPi = 21,
    HpLogaritmo = 22,
    HpPotencia = 23,
    HpApaga = 24,
    HpCLX = 25,
    HpSTO = 26,
    HpRCL = 27,
    HpEnter = 28,
    HpIndicadorAngulo = 29,
    HpCopia = 30,
    HpMenosDecimais = 31,
    HpMaisDecimais = 32,
    HpGuardaVa = 33,  // 33 to 37: store Va, Vf, Pr, Taxa, Prazo
    HpGuardaVf = 34,
    HpGuardaPr = 35,
    HpGuardaTaxa = 36,
    HpGuardaPrazo = 37,
    HpMesesDias = 38,
    HpCalculaVa = 39,  // 39 to 43: calculate Va, Vf, Pr, Taxa, Prazo
    HpCalculaVf = 40,
    HpCalculaPr = 41,
    HpCalculaTaxa = 42,
    HpCalculaPrazo = 43,
    HpUnidadePrazo = 44,
    HpVisorVa = 45,  // 45 to 49: the displays of the five registers
    HpVisorPrazo = 49,
    HpCola = 50,
    HpQuantidadeTeclas = 51,
};

inline constexpr double kValorPiCalculadora = 3.1415926535897;
inline constexpr int kMensagemErroCalculo = 38;

// What a key may need of the world around it.
struct ServicosCalculadora {
    ServicoMensagens* mensagens = nullptr;
    // Writes the clipboard; false when it failed.
    std::function<bool(const std::string& texto)> copia;
    // The clipboard's text; empty when it could not be read.
    std::function<std::optional<std::string>()> cola;
};

class CalculadoraRPN {
public:
    // Loading a window of this instance: on the first load pi is set and the decimal places
    // become 2; at every load degrees, months, the empty angle indicator and "0,00" in the five
    // register displays.
    void Carrega();

    // The action of key `indice`. True when the key acted (the window flashes it), false when it
    // failed and cleared the calculator, or when the index is not a key.
    bool Tecla(int indice, const ServicosCalculadora& servicos = {});

    // ---- what the face shows
    std::string TextoVisor() const;                 // the main display
    const std::string& TextoRegistro(int i) const;  // display 45 + i, i from 0 (Va) to 4 (Prazo)
    std::string IndicadorAngulo() const { return radianos_ ? "Rad" : ""; }
    std::string UnidadePrazo() const { return fatorPrazo_ == 1 ? "Meses" : "Dias"; }

    // ---- the state
    double X() const { return x_; }
    double S(int nivel) const { return s_[static_cast<size_t>(nivel - 1)]; }  // 1 to 4
    double W() const { return w_; }
    double M() const { return m_; }
    const std::string& Entrada() const { return entrada_; }
    int Decimais() const { return decimais_; }
    bool Radianos() const { return radianos_; }
    int FatorPrazo() const { return fatorPrazo_; }
    double Va() const { return reg_[0]; }
    double Vf() const { return reg_[1]; }
    double Pr() const { return reg_[2]; }
    double Taxa() const { return reg_[3]; }
    double Prazo() const { return reg_[4]; }

    // The text of a number as Entrada keeps it: up to 15 significant digits, "." as the decimal
    // mark, no grouping, "1.23E+25" beyond; what the copy key puts into the clipboard is the same
    // text with a decimal comma.
    static std::string TextoNumero(double v);
    // The value of a typed text: its leading number with "." as decimal mark; 0 when none.
    static double ValorEntrada(const std::string& texto);
    // A number in the main display's format (and in scientific form when longer than 22
    // characters) or in a register display's (16 characters).
    static std::string FormataVisor(double v, int decimais);
    static std::string FormataRegistro(double v, int decimais);

private:
    void Digita(char c);
    void TrocaSinal();      // +/-
    void Levanta();         // Enter
    void TomaOperandos();   // first step of the two-operand keys
    void Limpa();           // the failure's clearing
    bool Financeira(int indice);
    bool Finitos() const;

    double x_ = 0, w_ = 0, m_ = 0;
    std::array<double, 4> s_{};
    std::string entrada_;
    int decimais_ = 2;
    double valorPi_ = 0;  // 0 until the first load
    double fatorAngulo_ = 0;
    bool radianos_ = false;
    int fatorPrazo_ = 1;
    std::array<double, 5> reg_{};            // Va, Vf, Pr, Taxa, Prazo
    std::array<std::string, 5> textosReg_{};  // their displays
};

// The financial functions, payments at the end of each period; q = (1 + r)^n. Each gives NaN or
// an infinity where it has no result.
double ValorFuturo(double r, double n, double p, double v);    // FV
double ValorPresente(double r, double n, double p, double f);  // PV
double Pagamento(double r, double n, double v, double f);      // PMT
double Periodos(double r, double p, double v, double f);       // NPER
// RATE: the rate r (above -1) that makes v·q + p·(q − 1)/r + f zero; NaN when none is found.
double TaxaPeriodo(double n, double p, double v, double f);

}  // namespace ledra
