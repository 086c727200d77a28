/*
 * Converts a field value between the kinds a recordset can hold: Null, whole number, double and
 * text. The conversions of Valor branch on its kind. A text goes through InterpretaNumero, which
 * yields a whole number or a double, and the same conversion is then applied to that result. In
 * the other direction, ComoTexto hands doubles to TextoDeNumero, which writes a decimal comma, and
 * InterpretaNumero accepts that comma when the text is read back. None of the conversions raises
 * an error for a text that is not a number: it simply counts as zero.
 */
#include "platform/db/Valor.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ledra::db {

namespace {

// Rounds a double to a whole number, ties going to the even neighbour: 2.5 gives 2, 3.5 gives 4
// and -2.5 gives -2. NaN gives 0, and a value out of range gives the nearest limit of long long.
long long ArredondaPar(double d) {
    // NaN compares false with both limits below, so it would reach the cast, whose result is
    // undefined for it.
    if (std::isnan(d)) return 0;
    const double r = std::nearbyint(d);  // the default rounding mode rounds half to even
    // The literal is 2^63 as a double. The largest long long is 2^63 - 1, which a double cannot
    // hold, so the test has to be >= : a value equal to the literal is already one too large for
    // the cast. Positive infinity ends here too.
    if (r >= 9.2233720368547758e18) return std::numeric_limits<long long>::max();
    // -2^63 does fit in a long long and is the limit returned, so including it in the test changes
    // no result.
    if (r <= -9.2233720368547758e18) return std::numeric_limits<long long>::min();
    // Both limits have been dealt with, so the cast is within range.
    return static_cast<long long>(r);
}

}  // namespace

// Whole values below 1e15 are written in plain digits, the others in the general format with up to
// 15 significant digits. So 1234.0 gives "1234", 0.1 gives "0,1" and 1e20 gives "1E+20". The
// result does not depend on the locale of the process.
std::string TextoDeNumero(double d) {
    // The limit keeps the cast within long long and the value within 15 digits. 1e15 itself takes
    // the other path and comes out as "1E+15". The isfinite test keeps infinities and NaN away
    // from the cast.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
        // Going through a whole number also turns a negative zero into "0".
        return std::to_string(static_cast<long long>(d));
    }
    // Ample room: a sign, 15 digits, a separator, a few leading zeros and an exponent take far
    // less than 64 characters.
    char buf[64];
    // Fifteen digits leave out the noise of binary fractions: the sum 0.1 + 0.2 is written as 0.3,
    // not as 0.30000000000000004. to_chars puts no terminating zero, so the text is taken up to
    // r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    std::string s(buf, r.ptr);
    // to_chars writes a point and a small e. Infinities and NaN contain neither and keep the
    // spelling to_chars gives them.
    for (char& c : s) {
        if (c == '.') c = ',';
        else if (c == 'e') c = 'E';
    }
    return s;
}

// Copies the text into s in the form from_chars accepts, checking it character by character, and
// then converts s. `numero` is assigned just before returning true, so after false it still has
// its earlier value. A point or a comma is taken as the decimal separator, never as a thousands
// mark: "1.234" reads as 1.234, and "1.234,56" is refused for its second separator.
bool InterpretaNumero(std::string_view t, Valor& numero) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    // An empty text, or one made of blanks, is not a number. The test also makes the access to
    // t[i] below valid.
    if (t.empty()) return false;
    // Holds the number with a point as separator and a small e, whatever the text used: "+1,5E3"
    // becomes "1.5e3".
    std::string s;
    s.reserve(t.size());
    size_t i = 0;
    // One sign at most is accepted; a second one falls into the refusal inside the loop.
    if (t[i] == '+' || t[i] == '-') {
        // from_chars does not accept a leading plus, so it is skipped and just the minus is
        // copied.
        if (t[i] == '-') s += '-';
        ++i;
    }
    // What has been seen so far: a digit, the decimal separator, the exponent mark. They make the
    // loop refuse a second separator, a separator inside the exponent, and an exponent with no
    // digit before it.
    bool digitos = false, separador = false, expoente = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            s += c;
            digitos = true;
        } else if ((c == '.' || c == ',') && !separador && !expoente) {
            // The separator may come before any digit, so ",5" is accepted and read as 0.5.
            s += '.';
            separador = true;
        } else if ((c == 'e' || c == 'E') && digitos && !expoente) {
            // From here on just digits may follow, apart from the sign taken below.
            s += 'e';
            expoente = true;
            // Takes the exponent's sign together with the mark, moving i past it, because the loop
            // refuses a sign anywhere else.
            if (i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-')) s += t[++i];
            // An exponent needs at least one character after its mark and sign, so "1e" and "1e+"
            // are refused here. If that character is not a digit, the next turn of the loop
            // refuses it.
            if (i + 1 >= t.size()) return false;
        } else {
            // Blanks between digits, letters and currency signs end here, so a text is refused as
            // a whole rather than read up to the first odd character.
            return false;
        }
    }
    // Refuses a text with just a sign or a separator, such as "-" or ",".
    if (!digitos) return false;
    // A text of digits alone is tried as a whole number first, which keeps all its digits:
    // 9007199254740993 would lose its last unit as a double.
    if (!separador && !expoente) {
        long long n = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), n);
        // When the digits do not fit in a long long, as with 9223372036854775808, this test fails
        // and the same text is converted as a double below.
        if (r.ec == std::errc() && r.ptr == s.data() + s.size()) {
            numero = Valor(n);
            return true;
        }
    }
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    // The conversion must use the whole of s, not just the start of it.
    if (r.ptr != s.data() + s.size()) return false;
    if (r.ec == std::errc::result_out_of_range) d = (s[0] == '-') ? -HUGE_VAL : HUGE_VAL;
    else if (r.ec != std::errc()) return false;
    // A text with a separator or an exponent gives a Real even when its value is whole: "1e3"
    // comes back as the double 1000, not as an Inteiro.
    numero = Valor(d);
    return true;
}

// The text case can go through two steps: "2,5" is read as the double 2.5, which is then rounded
// to 2. No error is raised in any case, so a caller who must tell "0" from a text that is not a
// number has to use InterpretaNumero directly.
long long Valor::ComoLong() const {
    switch (Tipo()) {
        case TipoValor::Nulo:
            return 0;
        case TipoValor::Inteiro:
            return Inteiro();
        case TipoValor::Real:
            // A double beyond the range of long long gives the nearest limit, not a wrapped value.
            return ArredondaPar(Real());
        case TipoValor::Texto: {
            Valor n;
            if (!InterpretaNumero(Texto(), n)) return 0;
            // n is an Inteiro or a Real here, since InterpretaNumero produces no text, so the call
            // goes one level deep and ends.
            return n.ComoLong();
        }
    }
    // Reached just if the kind is none of the four above.
    return 0;
}

// Follows the same pattern as ComoLong, but without rounding: the text "2,5" gives 2.5 here and 2
// there.
double Valor::ComoDouble() const {
    switch (Tipo()) {
        case TipoValor::Nulo:
            return 0.0;
        case TipoValor::Inteiro:
            // Above 2^53 a double cannot hold every whole number: 9007199254740993 comes out as
            // 9007199254740992.
            return static_cast<double>(Inteiro());
        case TipoValor::Real:
            return Real();
        case TipoValor::Texto: {
            Valor n;
            if (!InterpretaNumero(Texto(), n)) return 0.0;
            // As in ComoLong, n is already a number, so this second call does not parse again.
            return n.ComoDouble();
        }
    }
    return 0.0;
}

// A text is returned as it is stored, without being read as a number: the text "1.5" stays "1.5",
// while the double 1.5 gives "1,5". Null and an empty text both give "", so the result does not
// tell them apart.
std::string Valor::ComoTexto() const {
    switch (Tipo()) {
        case TipoValor::Nulo:
            return {};
        case TipoValor::Inteiro:
            // Whole numbers are written with all their digits, without the 15-digit limit that
            // applies to doubles.
            return std::to_string(Inteiro());
        case TipoValor::Real:
            return TextoDeNumero(Real());
        case TipoValor::Texto:
            return Texto();
    }
    return {};
}

}  // namespace ledra::db
