/*
 * Turns session values into the five status bar texts, and on each refresh writes them to the main
 * window before saving the preferences.
 */
#include "shell/BarraStatus.h"

#include <cstdio>
#include <exception>

#include "data/Preferencias.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "shell/JanelaPrincipal.h"

namespace ledra {

std::array<std::string, 5> PaineisBarraStatus(const Sessao& s) {
    char fonte[16];
    std::snprintf(fonte, sizeof fonte, "%03d", s.FonteAtual);
    return {std::string("Fonte") + fonte, s.NomeEmpresa, s.NomeUsuario,
            "Moeda " + std::to_string(s.MoedaAtual) + " : " + s.TextosMoeda[0], s.PeriodoAtual};
}

void AtualizaBarraStatus(Sessao& s) {
    if (s.Principal) s.Principal->DefineBarraStatus(PaineisBarraStatus(s));
    // The panels are already written here, so a failed save leaves the bar up to date; without an
    // error reporter the failure is dropped.
    try {
        GravaPreferencias(s);
    } catch (const std::exception& e) {
        if (s.Erros) s.Erros->RegistraErro(75, std::string("Preferências do usuário: ") + e.what());
    } catch (...) {
        if (s.Erros) s.Erros->RegistraErro(75, "Preferências do usuário");
    }
}

}  // namespace ledra
