#pragma once
// Another station holding a write on the company of a session: a session of its own on the same
// data root, company, year and currency slot, its write transaction begun (nothing written yet)
// for as long as the object lives, undone when it goes. Meanwhile every write of this station
// waits for the company as long as the engine waits, then fails to start. With `geral`, the
// station opens no company and holds the general set's write instead (the company register).
#include <functional>

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::db {
class Tabela;
}

namespace ledra::teste {

class EscritaOutraEstacao {
public:
    explicit EscritaOutraEstacao(const Sessao& como, bool geral = false);
    ~EscritaOutraEstacao();
    EscritaOutraEstacao(const EscritaOutraEstacao&) = delete;
    EscritaOutraEstacao& operator=(const EscritaOutraEstacao&) = delete;
    // Whether it holds the write.
    bool Segura() const { return segura_; }

    Sessao s;
    ServicoMensagensRoteiro mensagens;

private:
    bool segura_ = false;
};

// Another station (a session of its own on the data root, company, year and slot of `como`) writes
// the company's journal: a line added and taken away again in one write. Answers how many times its
// commit found the files still read by another station before it went in (0: at once), or -1 when
// it did not go in (given up after about two seconds of tries, or failed).
int OutraEstacaoEscreveODiario(const Sessao& como);

// The same station's write of the journal with `muda` done on its journal recordset inside that
// one write (a change that goes in whole or not at all); answered the same way.
int OutraEstacaoMudaODiario(const Sessao& como, const std::function<void(db::Tabela&)>& muda);

}  // namespace ledra::teste
