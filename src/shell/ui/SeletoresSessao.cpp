/*
 * Routes a request for the company, period or currency picker to the function that shows it,
 * passing on the session and the parent widget.
 */
#include "shell/ui/SeletoresSessao.h"

#include "shell/ui/SelectEmpresa.h"
#include "shell/ui/SelectMoeda.h"
#include "shell/ui/SelectPeriodo.h"

namespace ledra {

void MostraSeletorSessao(Sessao& sessao, Seletor seletor, QWidget* pai) {
    switch (seletor) {
    case Seletor::Empresa: MostraSelectEmpresa(sessao, pai); break;
    case Seletor::Periodo: MostraSelectPeriodo(sessao, "", pai); break;
    case Seletor::Moeda: MostraSelectMoeda(sessao, pai); break;
    }
}

}  // namespace ledra
