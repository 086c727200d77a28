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

bool EntradasVistas::Marca(long registro) {
    if (registro < 0 || registro >= kFaixa) return foraDaFaixa_.insert(registro).second;
    const auto numero = static_cast<unsigned long>(registro);
    const size_t bloco = numero / kBitsPorBloco;
    const size_t bit = numero % kBitsPorBloco;
    if (bloco >= blocos_.size()) blocos_.resize(bloco + 1);
    auto& b = blocos_[bloco];
    if (!b) b = std::make_unique<std::uint64_t[]>(kBitsPorBloco / 64);  // zeroed
    std::uint64_t& palavra = b[bit / 64];
    const std::uint64_t mascara = std::uint64_t{1} << (bit % 64);
    if (palavra & mascara) return false;
    palavra |= mascara;
    return true;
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
