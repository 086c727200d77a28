#pragma once
// The demo company's result closed and undone through the closing window's routines, with the
// fields typed as a person would type them.
#include <map>
#include <string>

#include "support/SessaoDemoTeste.h"

namespace ledra::teste {

// The closing of `mes` undone ("Desapuração"), every result account from "3" to the chart's last.
void DesapuraDemo(SessaoDemo& demo, int mes);
// The result closed on each quarter's last day, "Apuração do resultado do trimestre", into the
// demo's "Resultado do exercício".
void ApuraTrimestresDemo(SessaoDemo& demo);

// What the closings of batch 992 of month `mes` (of its day `dia` alone, when not 0) took out of
// each result account, by account number, the result account aside: its debits less its credits
// (a credit balance is taken out by a debit, and is positive here).
std::map<std::string, double> ApuradoNoMes(Sessao& s, int mes, const std::string& contaResultado, int dia = 0);

// Each account's declared amount (a credit balance positive) checked against what the closings
// took out of it (an account the closings left alone declared at zero, or not at all); answers
// the total taken.
double ConfereApurado(const std::map<std::string, double>& declarado, const std::map<std::string, double>& apurado);

}  // namespace ledra::teste
