#pragma once
// The catalogue behind the message service, exposed so that it can be listed as a whole.
#include <span>

#include "platform/messages/ServicoMensagens.h"

namespace ledra {

// Every entry of the catalogue, sorted by number without repeats.
std::span<const DefMensagem> ListaMensagens();

// The default button of a numbered message, by its answer: RespostaNao for the questions whose
// safe answer is No, so that Enter never accepts what the question warns against (replacing an
// existing file, a mask too short for the digital books); 0 keeps the first button.
int BotaoPadraoMensagem(int numero);

}  // namespace ledra
