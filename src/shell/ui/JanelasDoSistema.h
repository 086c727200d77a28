#pragma once
// The windows of the system that exist in this version, registered in the main window's
// catalogue by the names of the command table.
namespace ledra {
class Sessao;
}

namespace ledra::ui {

class CatalogoJanelas;

void RegistraJanelasDoSistema(CatalogoJanelas& catalogo, Sessao& sessao);

}  // namespace ledra::ui
