#pragma once
// The demo company's result closed and undone through the closing window's routines, with the
// fields typed as a person would type them.
#include "support/SessaoDemoTeste.h"

namespace ledra::teste {

// The closing of `mes` undone ("Desapuração"), every result account from "3" to the chart's last.
void DesapuraDemo(SessaoDemo& demo, int mes);
// The result closed on each quarter's last day, "Apuração do resultado do trimestre", into the
// demo's "Resultado do exercício".
void ApuraTrimestresDemo(SessaoDemo& demo);

}  // namespace ledra::teste
