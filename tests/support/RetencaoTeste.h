#pragma once
// The hold a way back's run leaves (core/Retencao.h), written directly for the tests of its
// readers: the closings undone and the entries of batch 995 held, recorded in one transaction on
// the session's open journal. The test leaves the journal as the run would (the closings' batch-992
// entries gone, the held entries unposted in batch 995, the months open).
#include <vector>

#include "core/Retencao.h"

namespace ledra {
class Sessao;
}

namespace ledra::teste {

void Retem(Sessao& sessao, const std::vector<ApuracaoRetida>& apuracoes,
           const std::vector<LancamentoRetido>& lancamentos = {});
// The hold of the session's year forgotten, month by month (as the closings made again leave it).
void SoltaRetencao(Sessao& sessao);

}  // namespace ledra::teste
