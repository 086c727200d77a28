#pragma once
// The wait of the session's saves for other stations' reads of the company.
//
// Another station may hold the company's files read for a while: a run taking its copy of the
// books (data/CopiaEmpresa.h), a report reading one state of them. A save's commit (the entry
// card's, a grid cell's, every window's Ok: each outermost commit no run's wait covers, see
// TravaEscrita.h) then waits for those reads to end instead of failing after the engine's 5 s: it
// tries again in short steps, and after a second of waiting a window says so (message 5770) with a
// "Cancelar" button. The start of a save that finds another station writing (its transaction open,
// or its save waiting at its commit, which keeps new reads out) waits the same way, with the same
// window and a text of its own (message 5821: another station is writing). Cancelar gives up: the
// commit fails with db::ERRO_CANCELADO, the transaction still open for the save's own rollback (a
// start given up has begun nothing), so nothing is written and the window that saved keeps
// what was typed (the error reporter passes the failure over: the person chose it). A session
// without that window (a headless run) keeps the engine's limit: after it the commit fails with
// db::ERRO_BLOQUEADO, as before.
namespace ledra {

class Sessao;
namespace db {
class Conexao;
}

// The wait shown before the window opens (ms).
inline constexpr int kAtrasoJanelaEsperaGravacao = 1000;
// The window's text: a commit waiting for other stations' reads, a start for another station's write.
inline constexpr int MsgAguardandoGravacao = 5770;
inline constexpr int MsgAguardandoOutraEscrita = 5821;

// Sets that wait on `con`, the connection of `sessao`, for the connection's life.
void InstalaEsperaGravacao(Sessao& sessao, db::Conexao& con);

}  // namespace ledra
