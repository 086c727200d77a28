#pragma once
// The value an entry stores in `Lançamentos.Usuario`: the user who wrote it, as a number.
#include <string_view>

namespace ledra {

// The leading digits of the user code as a number ("12AB" -> 12, "0007" -> 7); 0 when the code
// does not start with a digit ("AB12", "", " 12").
long NumeroUsuario(std::string_view codigoUsuario);

}  // namespace ledra
