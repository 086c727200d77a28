#pragma once
// The report windows of the books and statements in the main window's catalogue, each with its
// built-in model and its builder (reports/Livros.h).
namespace ledra {
class Sessao;
}

namespace ledra::ui {

class CatalogoJanelas;

void RegistraJanelasLivros(CatalogoJanelas& catalogo, Sessao& sessao);

}  // namespace ledra::ui
