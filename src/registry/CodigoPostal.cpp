#include "registry/CodigoPostal.h"

#include "core/Textos.h"
#include "platform/text/Codificacao.h"

namespace ledra {

std::optional<std::string> CepDigitado(std::string_view digitado) {
    const std::string t = TiraEspacos(digitado);
    if (t.empty()) return t;
    if (t.find_first_not_of("0123456789-. ") == std::string::npos) {
        const std::string digitos = SoDigitos(t);
        if (digitos.size() != static_cast<size_t>(kTamanhoCep)) return std::nullopt;
        return digitos;
    }
    if (texto::Comprimento(t) > static_cast<size_t>(kTamanhoCep)) return std::nullopt;
    return t;
}

}  // namespace ledra
