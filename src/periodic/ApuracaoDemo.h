#pragma once
// The demonstration company's closing of its year, so that the demo starts as a company whose
// books are ready for the year's ECD: the layout wants the closing of the result (batch 992) on
// the last day of the fiscal year the file covers.
namespace ledra {

class Sessao;

// December's result closing on the 31st, of every account from "3" to the last of the chart into
// "Resultado do exercício", by the rules of the closing window (with cost centres by option 12).
// The run's own questions are answered yes and its closing message is kept quiet; a refusal or a
// failure is shown on the session's message service and answers false.
bool ApuraExercicioDemo(Sessao& sessao);

}  // namespace ledra
