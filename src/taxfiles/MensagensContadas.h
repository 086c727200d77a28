#pragma once
// A message service that counts what a check would have shown, and shows nothing: the settings
// readers run the windows' own checks on what a file holds and keep a value only when none of
// them would have complained.
#include <string>

#include "platform/messages/ServicoMensagens.h"

namespace ledra {

class MensagensContadas : public ServicoMensagens {
public:
    int n = 0;
    int MostraMensagem(int, const std::string&, const std::string&, const std::string&) override {
        ++n;
        return RespostaOk;
    }
    std::string PedeTexto(int, const std::string&, const std::string&, const std::string&, const std::string&,
                          int) override {
        ++n;
        return {};
    }
    int MostraTextoFixo(const std::string&, TipoMensagem, BotoesMensagem, const std::string&, int) override {
        ++n;
        return RespostaOk;
    }
};

}  // namespace ledra
