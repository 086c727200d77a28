#pragma once
// Amounts in Portuguese words, in the active currency, for the texts of report models:
// 1234.56 -> "( Hum Mil e Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos )".
#include <string>

namespace ledra {

class Sessao;

// The amount in words, always starting with "( " and ending with " )". The number words are
// messages 913 to 951 of the session's message service, read at every call; the currency names
// are TextosMoeda 1 to 4 (one unit, several units, one hundredth, several hundredths). With
// Opcionais[2] ("Suprimir centavos dos extensos.") the cents are dropped toward zero; otherwise
// the amount is rounded to the cent. Zero gives "( Zero " plural " )"; 10^15 or more gives
// "( Estouro )"; a negative amount ends in " (Negativo)".
std::string ValorExtenso(Sessao& sessao, double valor);

}  // namespace ledra
