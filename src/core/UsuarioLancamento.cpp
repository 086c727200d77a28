#include "core/UsuarioLancamento.h"

namespace ledra {

long NumeroUsuario(std::string_view codigo) {
    long n = 0;
    for (char c : codigo) {
        if (c < '0' || c > '9') break;
        if (n > 99999999) break;  // a user code holds four characters; never overflow on a longer one
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace ledra
