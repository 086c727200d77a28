#pragma once
// The frame of a maintenance run that needs the company alone: once the person has confirmed,
// the other windows are closed (a window that stays open stops the run), the company's databases
// are reopened for this session alone (message 216 and a shared reopening when another station
// has them), the run's body goes, and the databases are opened shared again whatever happened.
// While it lasts `emExecucao` is set, so the window refuses a second run and its closing.
#include <functional>
#include <string>

namespace ledra {

class Sessao;

// How a maintenance run ended.
enum class ResultadoManutencao {
    Concluido,     // the body ran and answered yes
    Recusado,      // nothing ran: no rights, a run under way, a refusal or No to the question
    Interrompido,  // a window stayed open, or the company could not be held alone: nothing ran
    Falhou,        // the body answered no or threw (the error has been reported)
};

// A progress bar the window lends: percent 0 to 100 and its text.
using BarraProgresso = std::function<void(int percentual, const std::string& texto)>;
// Draws `feitos` of `total` (nothing without a bar or a total).
void DesenhaBarra(const BarraProgresso& barra, long feitos, long total, const std::string& texto);

// Never answers Recusado.
ResultadoManutencao ExecutaComEmpresaExclusiva(Sessao& sessao, bool& emExecucao, const std::function<bool()>& fechaJanelas,
                                        const std::function<bool()>& corpo);

}  // namespace ledra
