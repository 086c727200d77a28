#pragma once
// The session key "MM/YYYY-NNN" (month, year, company) and the period texts derived from it.
#include <string>

namespace ledra {

class Sessao;

// Whether `chave` is a session key: eleven characters "MM/YYYY-NNN", month 1 to 12, a year
// of four digits from 1000 on, a company 1 to 999.
bool ChaveSessaoValida(const std::string& chave);

// From the key: PeriodoAtual (first seven characters), AnoAtual, MesAtual, PeriodoMMAAAA,
// PeriodoAAAAMM, DiasMesAtual, PrimeiroDiaPeriodo, UltimoDiaPeriodo. The company part is not
// read (see FonteDaChave). An invalid key throws std::invalid_argument and changes nothing.
// Example: "03/2024-007" -> 03/2024, 2024, 3, "032024", "202403", 31, "01/03/2024", "31/03/2024".
void DerivaPeriodo(Sessao& sessao, const std::string& chave);

// The company number of the key (its last three characters); 0 when they are no number.
int FonteDaChave(const std::string& chave);

}  // namespace ledra
