/*
 * Answers a request to view errors with one message through the session's service.
 */
#include "shell/ui/JanelasIndisponiveis.h"

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/Despachante.h"

namespace ledra::ui {

void VisorErrosIndisponivel::MostraVerErros(Sessao& sessao) {
    // Exceptions from the message stop here; without a service nothing is shown.
    try {
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(kMensagemNaoDisponivel);
    } catch (...) {
    }
}

}  // namespace ledra::ui
