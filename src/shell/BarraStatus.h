#pragma once
// The main window's status bar: five panels from the session, refreshed at start-up and after
// every change of company, period or currency; every refresh saves the preference file.
#include <array>
#include <string>

namespace ledra {

class Sessao;

// Panel texts: 1 "Fonte" + FonteAtual in three digits ("Fonte007"), 2 NomeEmpresa, 3 NomeUsuario,
// 4 "Moeda " + MoedaAtual + " : " + the currency symbol ("Moeda 0 : R$"), 5 PeriodoAtual.
std::array<std::string, 5> PaineisBarraStatus(const Sessao& sessao);

// Writes the panels to the main window (when there is one), then saves the preference file
// (GravaPreferencias). A failure to save goes to the error reporter and the run goes on.
void AtualizaBarraStatus(Sessao& sessao);

}  // namespace ledra
