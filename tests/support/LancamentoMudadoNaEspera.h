#pragma once
// Another station that changes an entry of the journal while this station reads it in parts: a
// session of its own, on a thread of its own, changes the entry in one write whose commit waits
// for this station's reads; the object is made at the moment the read holds the books, and returns
// once that commit waits (or after about ten seconds), so that the read goes on with the save
// waiting behind it: the save goes in at the read's next let-go.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/db/Db.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {

class LancamentoMudadoNaEspera {
public:
    // `muda` edits the entry's row (the recordset on it, in Edit) on the other station's journal.
    LancamentoMudadoNaEspera(const RaizTemporaria& raiz, int empresa, int ano, long registro,
                             std::function<void(db::Tabela&)> muda);
    ~LancamentoMudadoNaEspera();
    LancamentoMudadoNaEspera(const LancamentoMudadoNaEspera&) = delete;
    LancamentoMudadoNaEspera& operator=(const LancamentoMudadoNaEspera&) = delete;

    // Waits for the save to end (this station's reads let go meanwhile by the caller's read).
    void Termina();
    // Whether the commit waited for this station's reads.
    bool Esperou() const { return esperou_; }
    // "" when stored, else the failure.
    const std::string& Falha() const { return falha_; }

private:
    std::atomic<bool> esperou_{false};
    std::string falha_ = "the other station did not save";
    std::thread outra_;
};

}  // namespace ledra::teste
