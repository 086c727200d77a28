/*
 * Records or forgets the held closings and entries through the core's own routines, with one
 * transaction confirmed after the last write, so the whole set goes in together.
 */
#include "support/RetencaoTeste.h"

#include "platform/Sessao.h"
#include "platform/db/Transacao.h"

namespace ledra::teste {

void Retem(Sessao& s, const std::vector<ApuracaoRetida>& apuracoes, const std::vector<LancamentoRetido>& lancamentos) {
    db::Transacao t(*s.Conexao);
    for (const ApuracaoRetida& a : apuracoes) GravaApuracaoRetida(s, a);
    for (const LancamentoRetido& l : lancamentos) GravaLancamentoRetido(s, l);
    t.Confirma();
}

void SoltaRetencao(Sessao& s) {
    db::Transacao t(*s.Conexao);
    for (int m = 1; m <= 12; ++m) SoltaMesRetido(s, m);
    t.Confirma();
}

}  // namespace ledra::teste
