#pragma once
// One field value as the recordset layer hands it over: Null, a whole number, a double or a text.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace ledra::db {

enum class TipoValor { Nulo, Inteiro, Real, Texto };

class Valor {
public:
    Valor() noexcept = default;  // Null

    // Whole numbers of any width. bool and char are refused on purpose: a flag is written as
    // "S"/"N" and a character as a text, never as a number that happens to convert.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
                 !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
    Valor(T n) noexcept : v_(static_cast<long long>(n)) {}
    Valor(double d) noexcept : v_(d) {}
    Valor(float d) noexcept : v_(static_cast<double>(d)) {}
    Valor(std::string s) noexcept : v_(std::move(s)) {}
    Valor(std::string_view s) : v_(std::string(s)) {}
    Valor(const char* s) : v_(std::string(s ? s : "")) {}
    Valor(bool) = delete;
    Valor(char) = delete;

    TipoValor Tipo() const noexcept { return static_cast<TipoValor>(v_.index()); }
    bool Nulo() const noexcept { return v_.index() == 0; }

    // Null gives 0; a double is rounded half to even; a text that reads as a number gives that
    // number, any other text 0.
    long long ComoLong() const;
    // Null gives 0.0; a text that reads as a number gives that number, any other text 0.0.
    double ComoDouble() const;
    // Null gives ""; numbers as the system writes them into text fields (decimal comma).
    std::string ComoTexto() const;

    // Same kind and same value (1 and 1.0 differ; Null equals Null).
    bool operator==(const Valor& o) const noexcept { return v_ == o.v_; }

    // Makes this a text, reusing the memory of a text already held.
    void Atribui(std::string_view texto) {
        if (auto* t = std::get_if<std::string>(&v_)) t->assign(texto.data(), texto.size());
        else v_ = std::string(texto);
    }

    // Direct access for the layer; the kind must match.
    long long Inteiro() const { return std::get<1>(v_); }
    double Real() const { return std::get<2>(v_); }
    const std::string& Texto() const { return std::get<3>(v_); }

private:
    std::variant<std::monostate, long long, double, std::string> v_;
};

// A number written as a text field receives it: whole numbers in plain digits, others with up to
// 15 significant digits and a decimal comma ("0,1", "1E+20").
std::string TextoDeNumero(double d);

// Reads a text as a number: blanks around, an optional sign, digits with at most one decimal
// separator ("." or ","), an optional exponent. Whole numbers that fit come back as Inteiro.
// false when the text is not a number.
bool InterpretaNumero(std::string_view texto, Valor& numero);

}  // namespace ledra::db
