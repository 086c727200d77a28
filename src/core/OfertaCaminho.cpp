#include "core/OfertaCaminho.h"

#include <vector>

#include "platform/Sessao.h"

namespace ledra {

bool OfereceCaminho(Sessao& sessao, const std::vector<int>& abrir, int mesAlterar) {
    return sessao.OfertaCaminho && sessao.OfertaCaminho(sessao, abrir, mesAlterar);
}

}  // namespace ledra
