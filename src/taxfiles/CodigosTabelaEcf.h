#pragma once
// The codes of 0030 that the ECF window takes from the official tables beside their pickers (F3):
// the municipality (MUNI) and the legal nature (NAJU). A person may also type the code, with or
// without its marks ("3143906" or "31-43906"): it is the same code.
#include <string>

namespace ledra {

class Sessao;

struct CodigoTabelaEcf {
    bool Aceito = false;  // false: the box gets `anterior` back and keeps its description
    std::string Codigo, Descricao;
};

// The box `quadro` (0 the municipality, 1 the legal nature) when it is left with `texto`. A blank
// box: accepted, empty. A code the table has: accepted in the table's form, with its description.
// A code the table lacks: message 5560 (the code as typed, the table) and `anterior`. Without the
// table's file, a code of the table's digits (7, 4) is accepted as typed, with no description;
// anything else 5362 and `anterior`.
CodigoTabelaEcf ConfereCodigoTabelaEcf(Sessao& sessao, int quadro, const std::string& texto,
                                       const std::string& anterior);

// A code typed beside a picker that its table lacks: %1 the code, %2 the table.
inline constexpr int kMensagemCodigoForaDaTabela = 5560;

}  // namespace ledra
