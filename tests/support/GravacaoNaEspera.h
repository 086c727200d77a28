#pragma once
// Another station's write that comes while a write of this station waits for the company: the
// other station changes something inside its own transaction, begun before this station's write
// checks what it writes about, and commits only once this station's write waits for the company.
// What the check read is then no longer what the write finds.
#include <functional>

#include "platform/Sessao.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {

// Another station (a session of its own on company `empresa`, year `ano`, slot `moeda`) begins its
// write on the company and runs `acao` inside it (false: it could not act; its write is undone);
// then `mudanca` runs here. The other station commits as soon as a write of this station waits for
// the company's files (the company's wait signal, "EsperaGravacao.lock", is held), or once
// `mudanca` is over when none ever waited. Answers what `mudanca` answered; `naEspera` (when given)
// tells whether the other station's commit came while this station's write waited.
bool OutraGravaNaEspera(const RaizTemporaria& raiz, int empresa, int ano, int moeda,
                        const std::function<bool(Sessao&)>& acao, const std::function<bool()>& mudanca,
                        bool* naEspera = nullptr);

}  // namespace ledra::teste
