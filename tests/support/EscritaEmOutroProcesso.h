#pragma once
// Another station as a process of its own that holds the company's write on command: forked when
// the object is made (nothing of this process may be open then: its session closed first), it opens
// a session of its own on the data root, company, year and currency slot of `como`, with the
// general set and the company's files. `Segura` has it begin its write transaction (nothing written)
// and answers once it holds the company's write: every write of another station then waits for the
// company as long as the engine waits, and fails to start. `Solta` has it undo that transaction.
// The process ends with the object.
#include <memory>

#include "platform/Sessao.h"

namespace ledra::teste {

class ProcessoEstacao;

class EscritaEmOutroProcesso {
public:
    explicit EscritaEmOutroProcesso(const Sessao& como);
    ~EscritaEmOutroProcesso();
    EscritaEmOutroProcesso(const EscritaEmOutroProcesso&) = delete;
    EscritaEmOutroProcesso& operator=(const EscritaEmOutroProcesso&) = delete;

    // Whether its session opened the company.
    bool Pronta() const { return pronta_; }
    // Begins its write; whether it holds the company's write now.
    bool Segura();
    // Undoes its write; whether it let go.
    bool Solta();

private:
    std::unique_ptr<ProcessoEstacao> processo_;
    bool pronta_ = false;
};

}  // namespace ledra::teste
