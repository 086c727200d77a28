#pragma once
// Another station closes months of a company while this session waits at a question: the test of
// a recheck that a run makes after its question (or after it holds the company alone) changes the
// world when the recheck guards, not before the run starts, where the first check would refuse.
#include <functional>
#include <memory>
#include <string>

#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "support/OutraEstacao.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {

// For `MensagensComAcao::aoMostrar`: the first time message `numero` is shown to `sessao`, another
// station stores the padlocks of company `empresa`, year `ano` and slot `moeda` as `meses` (12
// characters, "S" closed). The session's reads go first, as the window lets them go while a box
// waits for the person. `feito`, when given, says whether it happened.
inline std::function<void(int)> FechaMesesAoMostrar(Sessao& sessao, const RaizTemporaria& raiz, int numero,
                                                    int empresa, int ano, int moeda, std::string meses,
                                                    std::shared_ptr<bool> feito = std::make_shared<bool>(false)) {
    return [&sessao, &raiz, numero, empresa, ano, moeda, meses = std::move(meses), feito](int n) {
        if (n != numero || *feito) return;
        *feito = true;
        if (sessao.Conexao) sessao.Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, empresa, ano, moeda, meses);
    };
}

}  // namespace ledra::teste
