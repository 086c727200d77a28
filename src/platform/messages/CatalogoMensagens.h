#pragma once
// The catalogue behind the message service, exposed so that it can be listed as a whole.
#include <span>

#include "platform/messages/ServicoMensagens.h"

namespace ledra {

// Every entry of the catalogue, sorted by number without repeats.
std::span<const DefMensagem> ListaMensagens();

}  // namespace ledra
