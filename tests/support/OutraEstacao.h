#pragma once
// What another station does in the tests of two stations on one data root, and the child process
// of the tests of a write cut short.
#include <functional>
#include <string>

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {

// Another station: a session of its own on the data root (its own connection and scripted
// messages, Yes to every question), on a company, year and currency slot, with the general set
// open (Aberta). What it opened is closed when it goes.
class OutraEstacao {
public:
    OutraEstacao(const RaizTemporaria& raiz, int empresa, int ano, int moeda = 0);
    ~OutraEstacao();
    OutraEstacao(const OutraEstacao&) = delete;
    OutraEstacao& operator=(const OutraEstacao&) = delete;
    bool Aberta() const { return aberta_; }

    Sessao s;
    ServicoMensagensRoteiro mensagens;

private:
    bool aberta_ = false;
};

// Another station (a session of its own on the data root, with the general set open) stores the
// padlocks of company `empresa`, year `ano` and currency slot `moeda` as `meses` (12 characters,
// "S" closed), as its period picker does, and ends. The caller lets its own session's reads go
// first, as the window does when it waits.
void GravaMesesOutraEstacao(const RaizTemporaria& raiz, int empresa, int ano, int moeda, const std::string& meses);

// Runs `prepara` in a child process (its exit status 1 when it answers no), then `corpo` with no
// byte allowed to be written to a file (a file-size limit of 0, as a full disk or a kill in a
// first write leaves it), and answers the child's exit status: what `corpo` answered (0 when it
// threw), -1 when the child did not end by itself. Nothing of this process may be open across the
// fork.
int EmFilhoSemEscrita(const std::function<bool()>& prepara, const std::function<int()>& corpo);

// Another station holds the write of company `empresa`, year `ano` (slot 0) while `mudanca` runs
// on this thread: once `mudanca`'s write is seen waiting for the company (the signal of a waiting
// write, 5 s at most) or `mudanca` has returned, the other station does `acao` on its own session
// inside that write and commits, so that `mudanca` meets
// what it did as soon as its own transaction holds the company. A failure of `acao` fails the test.
void OutraEstacaoGravaNaEspera(const RaizTemporaria& raiz, int empresa, int ano,
                               const std::function<void(Sessao&)>& acao, const std::function<void()>& mudanca);

// A message service that does `aoMostrar` with the number of each message before it is shown:
// another station acting while a question is open.
template <class Base = ServicoMensagensRoteiro>
class MensagensComAcao : public Base {
public:
    std::function<void(int)> aoMostrar;
    int MostraMensagem(int numero, const std::string& t1 = "", const std::string& t2 = "",
                       const std::string& t3 = "") override {
        if (aoMostrar) aoMostrar(numero);
        return Base::MostraMensagem(numero, t1, t2, t3);
    }
};

}  // namespace ledra::teste
