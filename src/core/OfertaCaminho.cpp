/*
 * Hands the offer to the session's hook, so that core does not depend on the run answering it.
 */
#include "core/OfertaCaminho.h"

#include <vector>

#include "platform/Sessao.h"

namespace ledra {

bool OfereceCaminho(Sessao& sessao, const std::vector<int>& abrir, int mesAlterar, bool* perguntou) {
    // Cleared first, so it is false even without a hook.
    if (perguntou) *perguntou = false;
    return sessao.OfertaCaminho && sessao.OfertaCaminho(sessao, abrir, mesAlterar, perguntou);
}

}  // namespace ledra
