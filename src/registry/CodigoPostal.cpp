/*
 * Two independent checks on address data, neither keeping state: one turns a typed postal code
 * into its stored form or refuses it, the other reads a country code.
 */
#include "registry/CodigoPostal.h"

#include "core/Textos.h"
#include "platform/text/Codificacao.h"

namespace ledra {

std::optional<std::string> CepDigitado(std::string_view digitado, bool doExterior) {
    const std::string t = TiraEspacos(digitado);
    if (t.empty()) return t;
    if (t.find_first_not_of("0123456789-. ") == std::string::npos) {
        const std::string digitos = SoDigitos(t);
        if (digitos.size() != static_cast<size_t>(kTamanhoCep)) return std::nullopt;
        return digitos;
    }
    // Digits alone never get here, so doExterior does not relax their count.
    if (!doExterior || texto::Comprimento(t) > static_cast<size_t>(kTamanhoCep)) return std::nullopt;
    return t;
}

bool PaisDoExterior(std::string_view codigoPais) {
    const std::string t = TiraEspacos(codigoPais);
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return false;
    // Leading zeros go first: "01058" compares as "1058".
    const size_t inicio = t.find_first_not_of('0');
    return inicio != std::string::npos && t.substr(inicio) != "1058";
}

}  // namespace ledra
