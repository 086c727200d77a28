#include "entries/ui/LanFicha.h"

namespace ledra::ui {

// The window itself follows; until then the batch window can already call the card's interface.
void AbreFichaCompanheira(Sessao&, int, LoteFicha*, QWidget*) {}
bool AbreFichaInsercao(Sessao&, int, LoteFicha*, QWidget*) { return false; }
void AtualizaFicha(int) {}
void MostraOcultaFicha(int, bool) {}
void FechaFicha(int) {}
bool FichaAberta(int) { return false; }

}  // namespace ledra::ui
