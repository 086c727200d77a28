/*
 * Adds the stored closed months to the session first, so that MensagemMesFechado judges with both.
 */
#include "core/MesFechadoEscrita.h"

#include "core/MesFechado.h"
#include "data/Empresa.h"

namespace ledra {

int MesFechadoNaEscrita(Sessao& sessao, bool soEsteMes, int mes) {
    AcrescentaMesesFechadosGravados(sessao);
    return MensagemMesFechado(sessao, soEsteMes, mes);
}

}  // namespace ledra
