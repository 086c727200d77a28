/*
 * Enters the periodic windows in the main window's catalogue by name: one child window, built with
 * the parent the catalogue gives, and eight modal ones, shown by their own functions with an
 * owner. Nothing is built here; a window comes into being when the catalogue calls its lambda.
 */
#include "periodic/ui/JanelasPeriodicas.h"

#include "periodic/ui/EditarPeriodicos.h"
#include "periodic/ui/frmReposicionar.h"
#include "periodic/ui/pcsApuracao.h"
#include "periodic/ui/pcsLote995.h"
#include "periodic/ui/pcsMoedaFator.h"
#include "periodic/ui/pcsMoedaTabela.h"
#include "periodic/ui/pcsPatrimonio.h"
#include "periodic/ui/pcsProvisaoI.h"
#include "periodic/ui/pcsResultados.h"
#include "shell/ui/CatalogoJanelas.h"

namespace ledra::ui {

void RegistraJanelasPeriodicas(CatalogoJanelas& catalogo, Sessao& sessao) {
    // The lambdas run after this call has returned, so they copy a pointer to the session; the
    // session must live as long as the catalogue can open windows.
    Sessao* s = &sessao;
    catalogo.RegistraJanela("EditarPeriodicos", [s](int, QWidget* pai) { return new EditarPeriodicos(*s, pai); });
    catalogo.RegistraModal("pcsApuracao", [s](QWidget* dono) { MostraPcsApuracao(*s, dono); });
    catalogo.RegistraModal("pcsLote995", [s](QWidget* dono) { MostraPcsLote995(*s, dono); });
    catalogo.RegistraModal("pcsPatrimonio", [s](QWidget* dono) { MostraPcsPatrimonio(*s, dono); });
    catalogo.RegistraModal("pcsMoedaFator", [s](QWidget* dono) { MostraPcsMoedaFator(*s, dono); });
    catalogo.RegistraModal("pcsMoedaTabela", [s](QWidget* dono) { MostraPcsMoedaTabela(*s, dono); });
    catalogo.RegistraModal("pcsProvisaoI", [s](QWidget* dono) { MostraPcsProvisaoI(*s, dono); });
    catalogo.RegistraModal("pcsResultados", [s](QWidget* dono) { MostraPcsResultados(*s, dono); });
    catalogo.RegistraModal("frmReposicionar", [s](QWidget* dono) { MostraFrmReposicionar(*s, dono); });
}

}  // namespace ledra::ui
