#pragma once
// The one routine every long process of the system takes the active company's writer lock with
// (posting, unposting, resetting balances, drafts into batches, closing, provision, conversion,
// import, the electronic files, maintenance): a process that writes the company in chunks takes it
// once, before its first write, and keeps it for the whole run; its chunks still commit whole.
//
//     TravaEscrita trava = TomaTravaEscrita(sessao, &controle->Parar);
//     if (!trava) return;   // refused or given up: the routine has said so, nothing was written
//     ... the run ...       // the lock goes with `trava`, however the run ends
//
// While another station holds the lock, the routine waits: the progress window (opened by the
// routine when the caller has not opened it) says who holds it, or that another station does,
// and the run's stop flag (set by Esc or the stop button while the routine pumps the window's
// events) gives up with message 5294. A session without a
// progress window (no one could stop the wait) and a caller that asks not to wait are refused at
// once with 5293. A process run inside another one of the same session takes the lock again at
// once. Short writes (an entry, a cover, a register row) never take it.
//
// While the lock is held, a commit of the run that finds another station still reading the
// company (the engine lets a commit wait only so long) waits for the reads to end instead of
// failing: the progress window says that another station is reading the company (5300, or 5396
// without the Esc sentence where Esc cannot give up: a run without a stop flag, or one already
// stopped), and the stop flag, set during that wait, gives up with 5294, the transaction undone
// and nothing of it written, or with 5395 when earlier commits of the run stay written (the commit
// fails with db::ERRO_CANCELADO, which the error reporter passes over). A session without a
// progress window keeps the engine's limit.
#include <memory>
#include <string>

namespace ledra {

class Sessao;
namespace db {
class TravaEscritor;
}

class TravaEscrita {
public:
    TravaEscrita() = default;
    bool Obtida() const { return static_cast<bool>(trava_); }
    explicit operator bool() const { return Obtida(); }
    // Lets go before the object goes (a nested holder lets go of its share only).
    void Libera() { trava_.reset(); }
    // Not obtained: the message the routine showed (5293, 5294), 0 after an error report.
    int Mensagem() const { return mensagem_; }

private:
    friend TravaEscrita TomaTravaEscrita(Sessao&, const bool*, bool);
    std::shared_ptr<db::TravaEscritor> trava_;
    int mensagem_ = 0;
};

// Takes the writer lock of the active company (FonteAtual). `parar`: the run's stop flag (none: the
// wait cannot be stopped). `espera`: wait while another station holds it (see above); no: refuse
// at once. An empty result means the process must not start; the
// message was shown. A lock file that cannot be made goes to the error reporter.
TravaEscrita TomaTravaEscrita(Sessao& sessao, const bool* parar = nullptr, bool espera = true);

// Who holds the active company's writer lock, as the messages name them ("Ana (usuário 0002,
// estação CAIXA1)", or "outra estação"); empty when nobody does.
std::string TitularTravaEscrita(Sessao& sessao);

}  // namespace ledra
