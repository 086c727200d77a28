/*
 * Opens a second session on its own thread, changes one journal entry in a transaction and keeps
 * the commit waiting while this station reads. The constructor returns once the atomic esperou_
 * tells that the commit is retrying, and Termina joins the thread.
 */
#include "support/LancamentoMudadoNaEspera.h"

#include <chrono>
#include <utility>

#include "data/Abertura.h"
#include "platform/db/Transacao.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {

LancamentoMudadoNaEspera::LancamentoMudadoNaEspera(const RaizTemporaria& raiz, int empresa, int ano, long registro,
                                                   std::function<void(db::Tabela&)> muda) {
    // The thread runs on after the constructor returns and holds raiz by reference, so raiz must
    // live until Termina has joined it.
    outra_ = std::thread([this, &raiz, empresa, ano, registro, muda = std::move(muda)] {
        OutraEstacao b(raiz, empresa, ano);
        if (!b.Aberta() || !AbreFonte(b.s, false)) return;
        b.s.Conexao->LiberaLeituras();
        // the commit's wait, given up after about ten seconds
        b.s.Conexao->DefineEsperaLeitores([this](int tentativa) {
            if (tentativa > 0) esperou_ = true;
            return tentativa < 1000;
        });
        try {
            db::Transacao t(*b.s.Conexao);
            db::Tabela& l = *b.s.Fonte.TabLancamentos;
            l.Index("PrimaryKey");
            l.Seek("=", {db::Valor(registro)});
            l.Edit();
            muda(l);
            l.Update();
            t.Confirma();
            falha_.clear();
        } catch (const std::exception& e) {
            falha_ = e.what();
        }
        b.s.Conexao->DefineEsperaLeitores({});
    });
    // 2000 turns of 5 ms make the ten seconds, spent in full when the other station ends without
    // having waited.
    for (int i = 0; i < 2000 && !esperou_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

LancamentoMudadoNaEspera::~LancamentoMudadoNaEspera() { Termina(); }

void LancamentoMudadoNaEspera::Termina() {
    // falha_ is a plain string the thread writes, so Falha() is to be read only after this join.
    if (outra_.joinable()) outra_.join();
}

}  // namespace ledra::teste
