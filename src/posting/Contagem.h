#pragma once
// Counting the journal's entries by state, and recomputing the batch covers of a period (the
// count and open-batches tabs of the processing window, opened from the batch covers window).
#include <array>
#include <cstdint>
#include <string>

#include "posting/Processamento.h"

namespace ledra {

class Sessao;

// Twelve counters, three per state (entries, with a debit side, with a credit side), states in
// the order: marked for deletion, incomplete, posted, not posted.
struct ContagemLancamentos {
    enum Estado { Marcados = 0, Incompletos = 1, Contabilizados = 2, NaoContabilizados = 3 };
    std::array<std::array<std::int32_t, 3>, 4> Contadores{};
    long Visitados = 0;
};

// The state of one entry, by the first rule that matches: posted ("S"), marked ("S"), value 0,
// a debit side ("D"/"A") whose account is missing or synthetic, the same for a credit side
// ("C"/"A"), otherwise not posted. Exposed for the tests of the rule.
class ConsultaContas;
int EstadoContagem(const std::string& contabilizado, const std::string& deletado, double valor,
                   const std::string& debCred, long debite, long credite, ConsultaContas& contas);

// The count of the period's entries of the batch range, or, with the selection option, of the
// listed batches in the active month (a batch listed twice counts twice). 202 (shown) when the
// journal is empty; 0 otherwise.
int ContaLancamentos(Sessao& sessao, const ParametrosProcesso& parametros, ContagemLancamentos& contagem);

// Month status of the open-batches run: "" for the months outside the period, "Ok" or "Aberto".
struct SituacaoLotesAbertos {
    std::array<std::string, 13> Meses{};
    int CapasAtualizadas = 0;
};

// Recomputes the totals and status of every existing cover of batches 1 to 999 of the period's
// months (batch 0 untouched, no cover created, marked entries left out, marked covers recomputed)
// from one ordered walk per month. `gravar` (full rights) stores them; without it they are only
// computed and the month status told.
SituacaoLotesAbertos VerificaLotesAbertos(Sessao& sessao, const ParametrosProcesso& parametros, bool gravar);

// Row and columns of month m on the open-batches sheet: row 2m up to June, 2(m-6) after; mark
// column 2 or 7, status column 5 or 10.
inline int LinhaMesLotes(int mes) { return mes <= 6 ? 2 * mes : 2 * (mes - 6); }
inline int ColunaMarcaLotes(int mes) { return mes <= 6 ? 2 : 7; }
inline int ColunaSituacaoLotes(int mes) { return mes <= 6 ? 5 : 10; }

}  // namespace ledra
