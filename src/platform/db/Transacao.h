#pragma once
// A transaction undone unless confirmed: whatever leaves the block early, an exception included,
// rolls back the work done since it began. How it begins is its second argument: the connection's
// own BeginTrans unless told otherwise; a window's write begins through the write start of the
// data layer (data/InicioEscrita.h), `db::Transacao t(con, IniciaEscrita);`, which says there
// which start to use when.
#include "platform/db/Conexao.h"

namespace ledra::db {

class Transacao {
public:
    // Begins the transaction on the connection, or raises with nothing begun.
    using Inicio = void (*)(Conexao&);
    static void InicioDireto(Conexao& con) { con.BeginTrans(); }

    explicit Transacao(Conexao& con, Inicio inicio = &InicioDireto) : con_(con) {
        inicio(con_);
        nivel_ = con_.NivelTransacao();
    }
    ~Transacao() {
        // An outermost commit that failed because the engine had undone the transaction ended it.
        if (!aberta_ || con_.NivelTransacao() < nivel_) return;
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
    int nivel_ = 0;  // the connection's level once this one began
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
