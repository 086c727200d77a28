#include "shell/ui/JanelasIndisponiveis.h"

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/Despachante.h"

namespace ledra::ui {

namespace {

void NaoDisponivel(Sessao& s) {
    try {
        if (s.Mensagens) s.Mensagens->MostraMensagem(kMensagemNaoDisponivel);
    } catch (...) {
    }
}

}  // namespace

void SeletorContaIndisponivel::MostraSelectConta(Sessao& sessao) {
    NaoDisponivel(sessao);
    sessao.RetornoSelecao.clear();
    sessao.ItensSelecionados.clear();
}

void VisorErrosIndisponivel::MostraVerErros(Sessao& sessao) { NaoDisponivel(sessao); }

}  // namespace ledra::ui
