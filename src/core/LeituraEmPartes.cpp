#include "core/LeituraEmPartes.h"

#include "data/CamposTabelas.h"
#include "platform/db/Db.h"

namespace ledra {

namespace lan = db::campos::Lancamentos;

DiasEmPartes::DiasEmPartes(Sessao& sessao, db::Tabela& diario) : sessao_(sessao), t_(diario) {
    if (t_.Eof() || t_.NoMatch()) return;
    mes_ = t_.Campo(lan::Mes).ComoLong();
    dia_ = t_.Campo(lan::Dia).ComoLong();
}

bool DiasEmPartes::NovoDia() const {
    return t_.Campo(lan::Mes).ComoLong() != mes_ || t_.Campo(lan::Dia).ComoLong() != dia_;
}

bool DiasEmPartes::Recomeca() {
    const long long mes = t_.Campo(lan::Mes).ComoLong(), dia = t_.Campo(lan::Dia).ComoLong();
    CedeLeiturasSessao(sessao_);
    t_.Seek(">=", {db::Valor(mes), db::Valor(dia)});
    if (t_.NoMatch() || t_.Eof()) return false;
    mes_ = t_.Campo(lan::Mes).ComoLong();
    dia_ = t_.Campo(lan::Dia).ComoLong();
    return true;
}

}  // namespace ledra
