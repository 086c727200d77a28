#pragma once
// The three pickers of the session changes behind the main window's MostraSeletor: the main
// window calls this with the picker asked for, and the picker leaves its result in the session's
// hand-over variables (RetornoSelecao, and IndiceSelecao for the currency slot).
#include "shell/JanelaPrincipal.h"

class QWidget;

namespace ledra {

class Sessao;

// Company: the list released to the user. Period: both lists free (the change-period command).
// Currency: RetornoSelecao emptied first.
void MostraSeletorSessao(Sessao& sessao, Seletor seletor, QWidget* pai = nullptr);

}  // namespace ledra
