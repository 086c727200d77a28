#pragma once
// The window a save shows while its commit waits for other stations' reads of the company (when
// and with which text: data/EsperaGravacao.h): the text, a "Cancelar" button, and the event pump
// of the wait. The window layer refuses clicks on the program's other windows while it is shown,
// so that nothing else of the program starts while the save's transaction is open, and holds the
// keys typed meanwhile for after the save (platform/ui/EsperaGravacaoQt.h); tests replace it.
#include <string_view>

namespace ledra {

class JanelaEsperaGravacao {
public:
    virtual ~JanelaEsperaGravacao() = default;
    // Shows the window with this text (an open one takes the new text).
    virtual void Abre(std::string_view texto) = 0;
    // The same window for the reopening of the company, whose give-up ends the program: only
    // "Cancelar" itself, or Esc and Alt+C on the window once the person has activated it, give it
    // up; a key typed as it comes up does not (the person typing on would end the program unawares).
    virtual void AbreReabertura(std::string_view texto) { Abre(texto); }
    // One pass of the event pump; whether Cancelar was pressed since Abre.
    virtual bool Cancelada() = 0;
    // Closes it; harmless when closed.
    virtual void Fecha() = 0;
};

}  // namespace ledra
