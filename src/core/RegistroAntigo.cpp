#include "core/RegistroAntigo.h"

namespace ledra {

void AssumeRegistroAntigo(Sessao&, int, int, int) {}

}  // namespace ledra
