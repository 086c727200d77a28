#pragma once
// The start of a window's write. The write's transaction waits for the company's write lock as
// long as the engine waits (db::kEsperaOutraEstacao); when another station holds it longer, the
// start fails before anything is written, and the same write confirmed again goes through once
// that station is done. That failure is the write's own failed save: the window stays with what
// was typed, and the person is told that another station is writing, not that something broke.
// Which to use: a window's write takes `db::Transacao t(con, IniciaEscrita);` (its handler reports
// a failure by RelataFalhaEscrita), or ComecaEscrita to tell the person at once and return; a long
// run under the writer lock (data/TravaEscrita.h) and a step inside a write begun take `db::Transacao t(con);`.
#include <exception>

#include "platform/db/Conexao.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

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
// leaves the connection as it was and comes out as EscritaNaoIniciada. The start of the scope
// transaction of a window's write: `db::Transacao t(con, IniciaEscrita);`.
void IniciaEscrita(db::Conexao& con);

// Whether `e` is a write that did not start because another station holds the company's write.
bool OutraEstacaoGravando(const std::exception& e);
// Whether `e` is a write refused because a run of this station lets events through inside its own
// transaction (db::ERRO_EXECUCAO_DA_ESTACAO): its own message, not another station's.
bool ExecucaoDaEstacao(const std::exception& e);

// Begins the write of a window: 0 when it began. When another station holds the company's write,
// `mensagemOcupada` is shown (a contention, not an error: nothing goes to the error log), and when
// a run of this station is under way in another window, its own message (5822, nothing logged);
// a start the person gave up in its waiting window (db::ERRO_CANCELADO) tells nothing more; any
// other failure of the start goes to the error reporter, then `mensagemFalha` is shown (0: nothing
// more). Either way the failure's number is answered (db::ERRO_BLOQUEADO for the other station)
// with no transaction begun, and the caller returns its failed write with the window as it was.
int ComecaEscrita(Sessao& s, db::Conexao& con, int mensagemOcupada = MsgEmpresaOcupada, int mensagemFalha = 0);

// The failure of a window's write, caught once its transaction is undone: a start refused by
// another station's write shows MsgEmpresaOcupada, one refused by a run of this station 5822
// (nothing logged, as ComecaEscrita); a wait given up (db::ERRO_CANCELADO) nothing more; any other
// failure goes to the error reporter (which logs it and tells the person).
void RelataFalhaEscrita(Sessao& s, const std::exception& e);

}  // namespace ledra
