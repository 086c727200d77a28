#pragma once
// The notes panel of the correction and conversion windows: the texts of the message service in
// their order and colours (navy notes, the red warning of the removal tab, the dark-red footer).
#include <QString>

namespace ledra {
class Sessao;
}

namespace ledra::ui {

// `remocao`: the removal tab's warning (11511, 11532, `segunda` and "no período ativo.") before
// the notes (11517, 11518) and the footer (11512).
QString NotasProcesso(Sessao& sessao, bool remocao, int segunda);

}  // namespace ledra::ui
