#pragma once
// A transaction undone unless confirmed: whatever leaves the block early, an exception included,
// rolls back the work done since it began.
#include "platform/db/Conexao.h"

namespace ledra::db {

class Transacao {
public:
    explicit Transacao(Conexao& con) : con_(con) { con_.BeginTrans(); }
    ~Transacao() {
        if (!aberta_) return;
        try {
            con_.Rollback();
        } catch (...) {
            // the failure that brought us here is the one worth reporting
        }
    }
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    // Makes the work durable; a failing commit still leaves the transaction to be rolled back.
    void Confirma() {
        con_.CommitTrans();
        aberta_ = false;
    }

private:
    Conexao& con_;
    bool aberta_ = true;
};

// A read transaction (Conexao::BeginLeitura) that ends with the block, however it is left: what
// the block read is one state of the books.
class TransacaoLeitura {
public:
    explicit TransacaoLeitura(Conexao& con) : con_(con) { con_.BeginLeitura(); }
    ~TransacaoLeitura() {
        try {
            con_.CommitTrans();
        } catch (...) {
        }
    }
    TransacaoLeitura(const TransacaoLeitura&) = delete;
    TransacaoLeitura& operator=(const TransacaoLeitura&) = delete;

private:
    Conexao& con_;
};

}  // namespace ledra::db
