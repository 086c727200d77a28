#pragma once
// The start of a window's write. The write's transaction waits for the company's write lock as
// long as the engine waits (db::kEsperaOutraEstacao); when another station holds it longer, the
// start fails before anything is written, and the same write confirmed again goes through once
// that station is done. That failure is the write's own failed save: the window stays with what
// was typed, and the person is told that another station is writing, not that something broke.
#include <exception>

#include "platform/db/Conexao.h"
#include "platform/db/ErroBanco.h"

namespace ledra {

class Sessao;

// The company is in use by another station and could not be written now: nothing saved, try again
// shortly (the message the error reporter shows for any write another station kept out).
inline constexpr int MsgEmpresaOcupada = 5295;

// The failed start of a write's transaction: nothing begun, nothing written. The number is the
// engine's (db::ERRO_BLOQUEADO when another station held the write past the wait), so every
// handler of a failed write (catching db::ErroBanco) takes it as one.
class EscritaNaoIniciada : public db::ErroBanco {
public:
    using db::ErroBanco::ErroBanco;
};

// Begins the write transaction of `con` (a savepoint inside one already open). A start that fails
// leaves the connection as it was and comes out as EscritaNaoIniciada.
void IniciaEscrita(db::Conexao& con);

// A write transaction started by IniciaEscrita and undone unless confirmed, as db::Transacao.
class TransacaoEscrita {
public:
    explicit TransacaoEscrita(db::Conexao& con) : con_(con) { IniciaEscrita(con_); }
    ~TransacaoEscrita() {
        if (!aberta_) return;
        try {
            con_.Rollback();
        } catch (...) {
            // the failure that brought us here is the one worth reporting
        }
    }
    TransacaoEscrita(const TransacaoEscrita&) = delete;
    TransacaoEscrita& operator=(const TransacaoEscrita&) = delete;

    void Confirma() {
        con_.CommitTrans();
        aberta_ = false;
    }

private:
    db::Conexao& con_;
    bool aberta_ = true;
};

// Whether `e` is a write that did not start because another station holds the company's write.
bool OutraEstacaoGravando(const std::exception& e);

// Begins the write of a window: 0 when it began. When another station holds the company's write,
// `mensagemOcupada` is shown (a contention, not an error: nothing goes to the error log); any
// other failure of the start goes to the error reporter, then `mensagemFalha` is shown (0: nothing
// more). Either way the failure's number is answered (db::ERRO_BLOQUEADO for the other station)
// with no transaction begun, and the caller returns its failed write with the window as it was.
int ComecaEscrita(Sessao& s, db::Conexao& con, int mensagemOcupada = MsgEmpresaOcupada, int mensagemFalha = 0);

// The failure of a window's write, caught once its transaction is undone: a start refused by
// another station's write shows MsgEmpresaOcupada (nothing logged, as ComecaEscrita); any other
// failure goes to the error reporter (which logs it and tells the person).
void RelataFalhaEscrita(Sessao& s, const std::exception& e);

}  // namespace ledra
