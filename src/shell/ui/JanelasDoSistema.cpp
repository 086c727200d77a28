#include "shell/ui/JanelasDoSistema.h"

#include "shell/ui/CatalogoJanelas.h"

namespace ledra::ui {

// Each window joins this list when it is built, under the name the command table gives it:
//   catalogo.RegistraModal("CadastroEmp", [&sessao](QWidget* dono) { CadastroEmp j(sessao, dono); j.exec(); });
//   catalogo.RegistraJanela("EditarPlano", [&sessao](int id, QWidget* pai) { return new EditarPlano(sessao, id, pai); });
// The main window's own pop-ups (the about box, the wait pop-up, the conversion notes, the help
// viewer) are not listed: the main window opens them itself.
void RegistraJanelasDoSistema(CatalogoJanelas& catalogo, Sessao& sessao) {
    (void)catalogo;
    (void)sessao;
}

}  // namespace ledra::ui
