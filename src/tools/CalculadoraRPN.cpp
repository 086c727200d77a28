/*
 * Implements a key-driven stack calculator with trigonometric and financial functions. Tecla takes
 * one key at a time: digits build the text entrada_, which ValorEntrada turns into x_, and the
 * other keys move values between x_ and the four-level stack through Levanta and TomaOperandos. An
 * empty entrada_ means that nothing is being typed, and most stack moves depend on that. The
 * financial keys read five registers and solve one equation for the missing one. A key that fails,
 * or leaves a value that is not finite, clears the entry and the stack and returns false.
 */
#include "tools/CalculadoraRPN.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/Numeros.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

// Counts characters, not digits: a point or a minus sign takes one of the 15 places. It limits
// typing alone; texts made by TextoNumero can be longer, and then further digits are refused.
constexpr std::size_t kMaximoEntrada = 15;
// At a quarter turn the tangent comes out of floating point as a huge number rather than infinity,
// so Finitos would let it pass; this limit catches it.
constexpr double kLimiteTangente = 1e12;
// Stands for "no answer" in TaxaPeriodo and Financeira, which test for it before using a result.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A key without a finite result: the calculator is cleared.
struct FalhaTecla {};

// "#,##0" followed by "." and the decimal zeros.
std::string PadraoNumero(int decimais) {
    if (decimais <= 0) return "#,##0";
    return "#,##0." + std::string(static_cast<std::size_t>(decimais), '0');
}

// The length includes separators and decimals. With 2 decimals, 1234567890123 takes 20 characters
// (13 digits, 4 separators, the decimal mark and 2 decimals): it fits the 22 of the display but
// not the 16 of a register, which shows the exponent form.
std::string FormataLimitado(double v, int decimais, std::size_t limite) {
    std::string t = Format(v, PadraoNumero(decimais));
    if (texto::Comprimento(t) > limite) t = Format(v, "0.00E+00");
    return t;
}

}  // namespace

// ---- number texts ---------------------------------------------------------------------------------

std::string CalculadoraRPN::TextoNumero(double v) {
    if (v == 0 || !std::isfinite(v)) return "0";
    char buf[64];
    // Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 gives "0.3". The text
    // uses a point whatever the locale, as ValorEntrada expects when it reads it back.
    auto [fim, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    if (ec != std::errc()) return "0";
    std::string t(buf, fim);
    for (char& c : t)
        if (c == 'e') c = 'E';
    return t;
}

// Reads half-typed text without failing: "", "-" and "." give 0, and "5." gives 5. Characters
// after a valid number are ignored.
double CalculadoraRPN::ValorEntrada(const std::string& texto) {
    std::size_t i = texto.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    const char* inicio = texto.data() + i;
    const char* fim = texto.data() + texto.size();
    // Only what a typed number can hold: a sign, digits, a point and an exponent.
    const char* p = inicio;
    if (p < fim && *p == '-') ++p;
    // Also keeps out words such as "inf" and "nan", which from_chars would accept.
    if (p == fim || !((*p >= '0' && *p <= '9') || *p == '.')) return 0;
    double v = 0;
    auto [ate, ec] = std::from_chars(inicio, fim, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double: an exponent above its range overflows, one below it is zero.
        const std::size_t e = texto.find_first_of("Ee", i);
        // Recalling 1E+30 and typing 5 twice makes "1E+3055": the exponent has no minus sign, so
        // the value becomes infinity and Tecla clears the calculator. "1E-400" counts as 0
        // instead.
        const bool grande = e != std::string::npos && e + 1 < texto.size() && texto[e + 1] != '-';
        if (!grande) return 0;
        return texto[i] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (ec != std::errc()) return 0;
    return v;
}

std::string CalculadoraRPN::FormataVisor(double v, int decimais) { return FormataLimitado(v, decimais, 22); }

std::string CalculadoraRPN::FormataRegistro(double v, int decimais) { return FormataLimitado(v, decimais, 16); }

// ---- financial functions ----------------------------------------------------------------------

double ValorFuturo(double r, double n, double p, double v) {
    if (r == 0) return -(v + p * n);
    const double q = std::pow(1 + r, n);
    return -(v * q + p * (q - 1) / r);
}

double ValorPresente(double r, double n, double p, double f) {
    if (r == 0) return -(f + p * n);
    const double q = std::pow(1 + r, n);
    return -(f + p * (q - 1) / r) / q;
}

// With n = 0 both branches divide by zero; the result is infinite or NaN, which Financeira turns
// into a calculation error. For r = 0.01, n = 12, v = 1000 and f = 0 the payment is about -88.85.
double Pagamento(double r, double n, double v, double f) {
    if (r == 0) return -(v + f) / n;
    const double q = std::pow(1 + r, n);
    return -(f + v * q) * r / (q - 1);
}

// From the same equation, q = (p − f·r)/(p + v·r), and n is its logarithm in base 1 + r. For r =
// 0.01, p = -100, v = 1000 and f = 0, q is 100/90 and n about 10.59. A negative quotient has no
// logarithm and gives NaN.
double Periodos(double r, double p, double v, double f) {
    if (r == 0) return -(v + f) / p;
    return std::log((p - f * r) / (p + v * r)) / std::log(1 + r);
}

// The rate has no closed form, so it is searched for: Newton's method first, then bisection if
// Newton leaves the allowed range or does not settle. Returns a fraction per period, or NaN if no
// root is found.
double TaxaPeriodo(double n, double p, double v, double f) {
    if (!std::isfinite(n) || !std::isfinite(p) || !std::isfinite(v) || !std::isfinite(f)) return kNaN;
    // g(r) = v·q + p·(q − 1)/r + f, with its limit v + p·n + f at r = 0.
    auto g = [&](double r) {
        if (std::fabs(r) < 1e-12) return v + p * n + f;
        const double q = std::pow(1 + r, n);
        return v * q + p * (q - 1) / r + f;
    };
    auto derivada = [&](double r) {
        const double dq = n * std::pow(1 + r, n - 1);
        // Near zero the general form divides two tiny differences and loses its digits, so the
        // limit of the payment term is used: for n = 12 it is 66·p.
        if (std::fabs(r) < 1e-8) return v * dq + p * n * (n - 1) / 2;
        const double q = std::pow(1 + r, n);
        return v * dq + p * (dq * r - (q - 1)) / (r * r);
    };
    constexpr double kTolerancia = 1e-10;
    constexpr double kMaiorTaxa = 1e6;

    // Newton from 1 %, while it stays within the rates that make sense.
    double r = 0.01;
    for (int passo = 0; passo < 100; ++passo) {
        const double gr = g(r), d = derivada(r);
        if (!std::isfinite(gr) || !std::isfinite(d) || d == 0) break;
        const double novo = r - gr / d;
        // A rate of -1 or less would make the base 1 + r zero or negative. Leaving the loop here
        // is not a failure: the ladder below takes over.
        if (!std::isfinite(novo) || novo <= -1 || novo > kMaiorTaxa) break;
        if (std::fabs(novo - r) < kTolerancia) return novo;
        r = novo;
    }

    // Bisection over the bracket nearest to 1 % among a ladder of rates.
    static constexpr double kDegraus[] = {-0.999999, -0.99, -0.9, -0.5, -0.2, -0.05, -0.01, -0.001, 0,
                                          0.001,     0.01,  0.05, 0.1, 0.2,  0.5,   1,     2,      5,
                                          10,        100,   1e3,  1e4, 1e5,  1e6};
    double a = kNaN, b = kNaN, melhor = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < std::size(kDegraus); ++i) {
        const double ga = g(kDegraus[i]), gb = g(kDegraus[i + 1]);
        if (!std::isfinite(ga) || !std::isfinite(gb)) continue;
        if (ga == 0) return kDegraus[i] <= -1 ? kNaN : kDegraus[i];
        // Equal signs at both ends show no crossing, so the step is passed over. Among the steps
        // with a crossing, the one whose middle lies nearest to 0.01 wins, which favours an
        // ordinary rate when the equation has several roots.
        if ((ga < 0) == (gb < 0)) continue;
        const double distancia = std::fabs((kDegraus[i] + kDegraus[i + 1]) / 2 - 0.01);
        if (distancia < melhor) {
            melhor = distancia;
            a = kDegraus[i];
            b = kDegraus[i + 1];
        }
    }
    if (std::isnan(a)) return kNaN;
    double ga = g(a);
    for (int passo = 0; passo < 300 && b - a > kTolerancia; ++passo) {
        const double m = (a + b) / 2;
        const double gm = g(m);
        if (gm == 0) return m;
        // The half whose ends differ in sign is kept, so the root stays between a and b; ga moves
        // along with a.
        if ((gm < 0) == (ga < 0)) {
            a = m;
            ga = gm;
        } else {
            b = m;
        }
    }
    if (b - a > kTolerancia) return kNaN;
    const double raiz = (a + b) / 2;
    return raiz <= -1 ? kNaN : raiz;
}

// ---- the calculator -------------------------------------------------------------------------------

void CalculadoraRPN::Carrega() {
    // A zero valorPi_ marks a calculator not yet loaded. A later call keeps the chosen decimals
    // but goes back to degrees, to months and to the initial register texts.
    if (valorPi_ == 0) {
        valorPi_ = kValorPiCalculadora;
        decimais_ = 2;
    }
    fatorAngulo_ = valorPi_ / 180;
    radianos_ = false;
    fatorPrazo_ = 1;
    textosReg_.fill("0,00");
}

const std::string& CalculadoraRPN::TextoRegistro(int i) const {
    static const std::string vazio;
    // An index outside 0 to 4 returns a static empty text, so the reference stays valid.
    if (i < 0 || i > 4) return vazio;
    return textosReg_[static_cast<std::size_t>(i)];
}

std::string CalculadoraRPN::TextoVisor() const { return FormataVisor(x_, decimais_); }

void CalculadoraRPN::Digita(char c) {
    // The checks run before the character is added, so a refused key changes nothing. A lone zero
    // gives way to the next digit: "0" then 5 is "5", and "-0" then 5 is "-5"; a point keeps it,
    // as in "0.".
    if (entrada_.size() >= kMaximoEntrada) return;
    if (c == '.' && entrada_.find('.') != std::string::npos) return;
    if (c != '.' && entrada_ == "0") entrada_.clear();
    if (c != '.' && entrada_ == "-0") entrada_ = "-";
    entrada_.push_back(c);
    x_ = ValorEntrada(entrada_);
}

// Three cases: a number being typed changes in its text, a value that is also the top of the stack
// changes in both places, and one that is not on the stack becomes a typed number.
void CalculadoraRPN::TrocaSinal() {
    if (!entrada_.empty()) {
        // A number being typed: only it changes, and its text keeps the sign even while it is
        // still "0", so that 0 +/- 5 is -5. The operand waiting above stays: 3 Enter 5 +/- + is -2.
        if (entrada_.front() == '-') entrada_.erase(0, 1);
        else entrada_.insert(0, 1, '-');
        x_ = ValorEntrada(entrada_);
        return;
    }
    if (x_ == s_[0]) {
        // A result or an entered value is also the top of the stack: both change in place, and
        // nothing is being typed, so the next digit starts a new number (3 Enter 5 Enter +/- + is
        // -2).
        x_ = -x_;
        s_[0] = x_;
        return;
    }
    // X is off the stack (its typed digits all erased, a register's calculation): it becomes a
    // number being typed, as it would have been before.
    entrada_ = x_ == 0 ? "-0" : TextoNumero(-x_);
    x_ = ValorEntrada(entrada_);
}

// Puts x_ on the stack. A typed number pushes the others up and the oldest is lost; a result
// already on top is just replaced. So 3 Enter 4 Enter leaves 4 over 3, and a second Enter in a row
// adds no copy.
void CalculadoraRPN::Levanta() {
    if (!entrada_.empty()) {
        s_[3] = s_[2];
        s_[2] = s_[1];
        s_[1] = s_[0];
    }
    s_[0] = x_;
    entrada_.clear();
}

// Prepares w_ and s_[0] for a two-operand key. In 8 Enter 2 divide, w_ takes the 8 and the typed 2
// goes to s_[0]. With nothing typed, w_ takes the top, the stack drops by one and s_[0] is the
// value that was below.
void CalculadoraRPN::TomaOperandos() {
    w_ = s_[0];
    if (!entrada_.empty()) {
        s_[0] = x_;
    } else {
        s_[0] = s_[1];
        s_[1] = s_[2];
        s_[2] = s_[3];
        s_[3] = 0;
    }
    entrada_.clear();
}

// The memory m_, the financial registers, the decimals and the angle unit are left as they are.
void CalculadoraRPN::Limpa() {
    s_.fill(0);
    w_ = 0;
    x_ = 0;
    entrada_.clear();
}

bool CalculadoraRPN::Finitos() const {
    if (!std::isfinite(x_) || !std::isfinite(w_)) return false;
    return std::all_of(s_.begin(), s_.end(), [](double v) { return std::isfinite(v); });
}

// Solves for one register from the others. Nothing is stored until the result has passed its
// checks, so a false return leaves the registers as they were.
bool CalculadoraRPN::Financeira(int indice) {
    const double t = fatorPrazo_;
    double& va = reg_[0];
    double& vf = reg_[1];
    double& pr = reg_[2];
    double& taxa = reg_[3];
    double& prazo = reg_[4];
    // The rate register is a percentage: 3 with a factor of 30 gives 3 / 30 / 100 = 0.001 per day.
    const double r = taxa / t / 100;
    double v = kNaN;
    switch (indice) {
        // Va keeps the sign of its result, while the other keys store a magnitude.
        case HpCalculaVa: v = -ValorPresente(r, prazo, pr, vf); break;
        case HpCalculaVf: v = std::fabs(ValorFuturo(r, prazo, pr, va)); break;
        case HpCalculaPr: v = std::fabs(Pagamento(r, prazo, va, vf)); break;
        // In days the rate of a period is a thirtieth of the monthly rate and Prazo counts days,
        // as for the other registers: the rate found per period is brought back to a month.
        case HpCalculaTaxa: v = std::fabs(TaxaPeriodo(prazo, pr, -va, vf) * t * 100); break;
        case HpCalculaPrazo: v = std::fabs(Periodos(r, pr, va, vf)); break;
        default: return true;
    }
    if (!std::isfinite(v)) return false;
    try {
        // Prazo is rounded to whole periods and the others to the decimals on display. The rounded
        // value goes into the register, so later calculations use it and not the full one.
        Arredonda(v, indice == HpCalculaPrazo ? 0 : decimais_);
    } catch (const std::exception&) {
        return false;
    }
    if (!std::isfinite(v)) return false;
    // Relies on the calculation keys being numbered one after another in the order of the
    // registers: Va, Vf, Pr, Taxa, Prazo.
    const auto i = static_cast<std::size_t>(indice - HpCalculaVa);
    reg_[i] = v;
    x_ = v;
    textosReg_[i] = FormataRegistro(v, decimais_);
    return true;
}

// Handles one key from start to finish. False means either an index out of range, with nothing
// touched, or a failed key, after which the calculator has been cleared.
bool CalculadoraRPN::Tecla(int indice, const ServicosCalculadora& servicos) {
    if (indice < 0 || indice >= HpQuantidadeTeclas) return false;
    if (valorPi_ == 0) Carrega();
    try {
        if (indice <= 9) {
            Digita(static_cast<char>('0' + indice));
        } else {
            switch (indice) {
                case HpPonto: Digita('.'); break;
                case HpTrocaSinal: TrocaSinal(); break;
                // The function is worked out first and Levanta then stores its result. In degrees,
                // 3 Enter 30 sine leaves about 0.5 over 3, so a following plus gives about 3.5.
                case HpSeno: x_ = std::sin(x_ * fatorAngulo_), Levanta(); break;
                case HpCosseno: x_ = std::cos(x_ * fatorAngulo_), Levanta(); break;
                case HpTangente:
                    x_ = std::tan(x_ * fatorAngulo_);
                    if (std::fabs(x_) > kLimiteTangente) throw FalhaTecla{};
                    Levanta();
                    break;
                // The root is taken of the magnitude, so -9 gives 3 rather than an error.
                case HpRaiz: x_ = std::sqrt(std::fabs(x_)), Levanta(); break;
                case HpLogaritmo:
                    if (!(x_ > 0)) throw FalhaTecla{};
                    x_ = std::log(x_);
                    Levanta();
                    break;
                case HpGrausRadianos:
                    radianos_ = !radianos_;
                    // The factor and the flag have to change together: 1 goes with radians and
                    // pi/180 with degrees. The number on display is not converted.
                    fatorAngulo_ = fatorAngulo_ == 1 ? valorPi_ / 180 : 1;
                    break;
                case HpDivide:
                case HpMultiplica:
                case HpSoma:
                case HpSubtrai:
                case HpPotencia:
                    TomaOperandos();
                    switch (indice) {
                        case HpDivide:
                            if (s_[0] == 0) throw FalhaTecla{};
                            x_ = w_ / s_[0];
                            break;
                        case HpMultiplica: x_ = w_ * s_[0]; break;
                        case HpSoma: x_ = w_ + s_[0]; break;
                        case HpSubtrai: x_ = w_ - s_[0]; break;
                        default: x_ = std::pow(w_, s_[0]); break;
                    }
                    // The result becomes the top of the stack, and since TomaOperandos has emptied
                    // the entry, the next digit starts a new number.
                    s_[0] = x_;
                    break;
                case HpPi:
                    // Levanta comes first so that a number being typed is kept: 2 then pi puts 2
                    // on the stack and leaves pi as the typed entry, and multiply then gives 2
                    // times pi.
                    Levanta();
                    x_ = valorPi_;
                    entrada_ = TextoNumero(x_);
                    break;
                case HpApaga:
                    if (!entrada_.empty()) entrada_.pop_back();
                    // With the entry empty x_ becomes 0, even if it was a result; the stack itself
                    // is not touched.
                    x_ = ValorEntrada(entrada_);
                    break;
                case HpCLX:
                    // Emptying the entry first makes TomaOperandos drop the stack instead of
                    // storing x_ there; the register keys below do the same.
                    entrada_.clear();
                    TomaOperandos();
                    x_ = s_[0];
                    break;
                case HpSTO: m_ = x_; break;
                case HpRCL:
                    x_ = m_;
                    // The recalled number replaces whatever was being typed and counts as typed
                    // itself, so Enter or an operation will put it on the stack.
                    entrada_ = TextoNumero(x_);
                    break;
                case HpEnter: Levanta(); break;
                case HpCopia: {
                    if (!servicos.copia) break;
                    std::string t = TextoNumero(x_);
                    // The copy carries up to 15 significant digits, not the rounded display, and a
                    // decimal comma instead of the internal point.
                    std::replace(t.begin(), t.end(), '.', ',');
                    if (!servicos.copia(t)) throw FalhaTecla{};
                    break;
                }
                case HpMenosDecimais:
                    if (decimais_ > 0) --decimais_;
                    break;
                case HpMaisDecimais:
                    if (decimais_ < 9) ++decimais_;
                    break;
                case HpGuardaVa:
                case HpGuardaVf:
                case HpGuardaPr:
                case HpGuardaTaxa:
                case HpGuardaPrazo: {
                    const auto i = static_cast<std::size_t>(indice - HpGuardaVa);
                    reg_[i] = x_;
                    // The text is made with the decimals in force now; changing them later does
                    // not rewrite it.
                    textosReg_[i] = FormataRegistro(x_, decimais_);
                    entrada_.clear();
                    TomaOperandos();
                    x_ = s_[0];
                    break;
                }
                case HpMesesDias: fatorPrazo_ = fatorPrazo_ == 1 ? 30 : 1; break;
                case HpCalculaVa:
                case HpCalculaVf:
                case HpCalculaPr:
                case HpCalculaTaxa:
                case HpCalculaPrazo:
                    if (!Financeira(indice)) {
                        // The message comes before the throw, since the handler below clears the
                        // calculator without saying why.
                        if (servicos.mensagens) servicos.mensagens->MostraMensagem(kMensagemErroCalculo);
                        throw FalhaTecla{};
                    }
                    break;
                case HpCola: {
                    if (!servicos.cola) break;
                    const std::optional<std::string> t = servicos.cola();
                    if (!t) throw FalhaTecla{};
                    x_ = ValorDigitado(*t, static_cast<std::uint8_t>(decimais_));
                    // The pasted number becomes the typed entry, so it can be edited or raised
                    // onto the stack like one keyed in.
                    entrada_ = TextoNumero(x_);
                    break;
                }
                default: break;  // the indicators and the register displays only flash
            }
        }
        // One check after the key covers results that overflow: 1E+200 times 1E+200 is infinite
        // and clears the calculator.
        if (!Finitos()) throw FalhaTecla{};
        return true;
    } catch (...) {
        // Reached for any exception, whether FalhaTecla or one from a service, so that no
        // half-finished stack move is left behind.
        Limpa();
        return false;
    }
}

}  // namespace ledra
