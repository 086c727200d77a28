#pragma once
// Turning draft entries (Rascunho, splits in CentroRas) into journal entries of their batches
// (the "&Gerar lotes do rascunho" tab of the processing window, opened by the draft editor).
//
// The company databases are reopened for this session alone for the run and shared again at its
// end, so no window may keep a statement or a position on the company tables across the call.
//
// Each draft becomes its entry in one savepoint (cover when missing, entry, split rows, removal
// of the draft and of its split rows), inside transactions committed every few hundred drafts:
// a draft is turned whole or not at all, and a failure never writes an entry twice. A refused
// draft stays as it was (a catch-all row added for its judgement goes with the rollback) and gets
// one line (or two, a side problem and 1396) in the error report.
//
// Splits: a side flagged "S" is judged by the split rules of the entry card (code and value of
// each row; the remainder to "00.000" with the difference option, 1335 without it; 1336 for a
// side left wholly on "00.000" unless the catch-all-only option is on), a side flagged "S" with no
// rows counting as wholly on "00.000"; every centre must be in the register and have a balance
// row of the side's account (1129). A side flagged "N" whose account has centres gets its
// "00.000" row with the whole value (as the entry writers do).
//
// Outcome in Sessao::ValorRetorno: 0.001 problem lines and at least one entry written (1405);
// -0.001 entries written and no problem (1216 with the count); 0 otherwise (1405 without entries,
// 1216 "0" for a selection that turned nothing, no message for a period that turned nothing).
#include <functional>

#include "entries/ConfiguracaoUsuario.h"
#include "posting/Processamento.h"

namespace ledra {

class Sessao;

// `aposLancamento`, for the tests: called after a draft's entry was written and before the draft
// is removed (a failure injected there must leave nothing of that draft).
ResultadoProcesso GeraLotesRascunho(Sessao& sessao, const ParametrosProcesso& parametros, const OpcoesFicha& opcoes,
                                    ControleExecucao* controle = nullptr,
                                    const std::function<void()>& aposLancamento = {});

}  // namespace ledra
