#pragma once
// The groups of the balance sheet, which its builder lists and its parameters dialog shows ticked.
#include <array>

namespace ledra {

class Sessao;

// The groups of the balance sheet by their digit (1 to 9; element 0 unused): 'A' on the assets'
// side, 'P' on the liabilities' and equity's, 0 for a group the balance sheet leaves out. They are
// the company's asset and liability groups (the first two digits of Fontes.Grupos; `ativo` is the
// first, 0 when it is no digit) and each group whose root account the company declared asset,
// liability or equity (SPED 01, 02 or 03), as equity kept as a group of its own. Positions Fontes
// on the active company. A read another station's save keeps out (db::LeituraRecusada) reaches the
// caller: it is no company without groups.
struct GruposBalanco {
    std::array<char, 10> lados{};
    int ativo = 0;
};
GruposBalanco GruposDoBalanco(Sessao& sessao);

}  // namespace ledra
