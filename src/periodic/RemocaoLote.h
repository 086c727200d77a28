#pragma once
// The removal of a batch that a periodic process generated in a month (the tax provision's 993,
// the equity correction's 994, the conversion by a divisor's 998): one routine that every such
// window calls with its own batch, showing its own question and closing message around it.
//
// In one transaction, for each entry of the batch and month: the entry is taken out of the
// balances through the posting unit in its quiet mode (when posted), its split rows and the entry
// are deleted; then the month's cover of the batch is deleted. A refusal of the posting unit or a
// database failure rolls everything back: the books, the journal and the cover stay as they were.
// The caller opens the company for exclusive use before and shared after, as every process that
// rewrites balances does.
#include <functional>
#include <string>

#include "core/Contabiliza.h"

namespace ledra {

class Sessao;

struct ResultadoRemocaoLote {
    bool ok = false;
    long removidos = 0;        // entries deleted
    bool capaRemovida = false;
    // When !ok: the unit's refusal (mensagem 1390 or 1391 with its texts) or the database
    // error's number and text.
    FalhaSaldos falha;
};

// What the month holds of the batch (the cover, entries), read quietly.
struct ConteudoLote {
    bool capa = false;
    bool lancamentos = false;
    bool Vazio() const { return !capa && !lancamentos; }
};
ConteudoLote ConteudoLoteMes(Sessao& sessao, int mes, int lote);

// `progresso(feitos, total)` is called after each entry.
ResultadoRemocaoLote RemoveLoteGerado(Sessao& sessao, int mes, int lote,
                                      const std::function<void(long, long)>& progresso = {});

// The removal as the correction and conversion windows run it: its progress, then message 1216
// with the number of entries removed ("Zero" for none), or the failure after the rollback. Yes
// when it committed.
bool ExecutaRemocaoLoteGerado(Sessao& sessao, int lote);

// Shows the failure of a run that was rolled back: the unit's message (1390 or 1391) with its
// texts, or any other error to the error reporter.
void MostraFalhaExecucao(Sessao& sessao, const FalhaSaldos& falha);

// Deletes the current entry of the session's journal (its number `registro`) and every split row
// it has.
void ApagaLancamentoComCentros(Sessao& sessao, long registro);

}  // namespace ledra
