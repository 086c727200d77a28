/*
 * Runs a change on the calling thread while a second station, on its own thread, already has a
 * write transaction open. The promise tells whether the action took place inside that transaction;
 * comecou then lets the thread watch for a waiting write, and terminou ends the watch when the
 * change is over. The thread is joined before the result is handed out, so esperava is final when
 * it is read.
 */
#include "support/GravacaoNaEspera.h"

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "data/Abertura.h"
#include "platform/db/Db.h"
#include "support/OutraEstacao.h"
#include "support/SinalEscritaEmEspera.h"

namespace ledra::teste {

bool OutraGravaNaEspera(const RaizTemporaria& raiz, int empresa, int ano, int moeda,
                        const std::function<bool(Sessao&)>& acao, const std::function<bool()>& mudanca,
                        bool* naEspera) {
    std::promise<bool> pronta;
    std::atomic<bool> comecou{false}, terminou{false};
    bool esperava = false;
    // The other station lives on a thread of its own: this one is blocked in the change's wait.
    std::thread outra([&] {
        OutraEstacao b(raiz, empresa, ano, moeda);
        db::Conexao* con = nullptr;
        bool ok = b.Aberta() && AbreFonte(b.s, false);
        if (ok) {
            con = b.s.Conexao.get();
            try {
                con->BeginTrans();
                ok = acao(b.s);
                if (!ok) con->Rollback();
            } catch (...) {
                ok = false;
                try {
                    if (con->NivelTransacao() > 0) con->Rollback();
                } catch (...) {
                }
            }
        }
        if (ok) con->LiberaLeituras();
        pronta.set_value(ok);
        if (!ok) return;
        while (!comecou) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Either condition ends the polling: without terminou, a change that never waits would
        // leave this loop, and the join below, running for ever.
        while (!terminou && !EscritaEsperando(con->PastaReservada()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        esperava = !terminou;
        try {
            con->CommitTrans();
        } catch (...) {
            esperava = false;
            try {
                con->Rollback();
            } catch (...) {
            }
        }
    });
    const bool agiu = pronta.get_future().get();
    EXPECT_TRUE(agiu) << "the other station did not act inside its write";
    bool r = false;
    if (agiu) {
        comecou = true;
        try {
            r = mudanca();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the change threw: " << e.what();
        }
    }
    // Set after a caught exception too, and before the join, since the thread may still be polling
    // for it.
    terminou = true;
    outra.join();
    if (naEspera) *naEspera = esperava;
    return r;
}

}  // namespace ledra::teste
