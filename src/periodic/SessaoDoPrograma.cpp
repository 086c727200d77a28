#include "periodic/SessaoDoPrograma.h"

#include "periodic/CaminhoRetido.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"

namespace ledra {

void PreparaSessaoDoPrograma(Sessao& s) {
    // One for the program's whole life: it holds nothing, and every session's end reaches it.
    static TerminadorProcesso fim;
    s.Fim = &fim;
    InstalaOfertaCaminho(s);
}

}  // namespace ledra
