/*
 * Walks the journal by day on the caller's cursor, letting go of reads between parts, and
 * separately keeps a bitmap of entry numbers already met. Within a day the order is Linha, move
 * the cursor, MesmoEstado: the state is captured before the first let-go and compared after the
 * move. A mismatch calls for RecomecaDia, which counts the reread, while Recomeca starts the count
 * afresh.
 */
#include "core/LeituraEmPartes.h"

#include "data/CamposTabelas.h"
#include "platform/db/Db.h"

namespace ledra {

namespace lan = db::campos::Lancamentos;

DiasEmPartes::DiasEmPartes(Sessao& sessao, db::Tabela& diario, long linhasPorParte)
    : sessao_(sessao), t_(diario), porParte_(linhasPorParte) {
    if (t_.Eof() || t_.NoMatch()) return;
    mes_ = t_.Campo(lan::Mes).ComoLong();
    dia_ = t_.Campo(lan::Dia).ComoLong();
}

bool DiasEmPartes::NovoDia() const {
    return t_.Campo(lan::Mes).ComoLong() != mes_ || t_.Campo(lan::Dia).ComoLong() != dia_;
}

// Number 70000 falls in block 1, bit 4464, which is word 69, bit 48.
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

void EntradasVistas::Desmarca(long registro) {
    if (registro < 0 || registro >= kFaixa) {
        foraDaFaixa_.erase(registro);
        return;
    }
    const auto numero = static_cast<unsigned long>(registro);
    const size_t bloco = numero / kBitsPorBloco;
    const size_t bit = numero % kBitsPorBloco;
    // A block never created holds no marks, so there is nothing to clear.
    if (bloco >= blocos_.size() || !blocos_[bloco]) return;
    blocos_[bloco][bit / 64] &= ~(std::uint64_t{1} << (bit % 64));
}

bool DiasEmPartes::Recomeca() {
    // The date is copied before Busca lets go and moves the cursor.
    const long long mes = t_.Campo(lan::Mes).ComoLong(), dia = t_.Campo(lan::Dia).ComoLong();
    releituras_ = 0;
    return Busca(mes, dia);
}

bool DiasEmPartes::RecomecaDia() {
    ++releituras_;
    return Busca(mes_, dia_);
}

bool DiasEmPartes::Busca(long long mes, long long dia) {
    Cede();
    t_.Seek(">=", {db::Valor(mes), db::Valor(dia)});
    lidas_ = 0;
    // A captured state belongs to the reading just abandoned; the new one must capture its own.
    cedeuNoDia_ = aConferir_ = false;
    if (t_.NoMatch() || t_.Eof()) return false;
    mes_ = t_.Campo(lan::Mes).ComoLong();
    dia_ = t_.Campo(lan::Dia).ComoLong();
    // Landing on another day means the old one has no lines left, so its rereads must not count
    // against this one.
    if (mes_ != mes || dia_ != dia) releituras_ = 0;
    return true;
}

void DiasEmPartes::Linha() {
    // Rereads 1 and 2 still go in parts; at 3 this returns early and the day is read whole.
    if (porParte_ <= 0 || releituras_ > kReleiturasEmPartes || ++lidas_ < porParte_) return;
    lidas_ = 0;
    // The state the day's first part was read in, taken while that read is still held.
    if (!cedeuNoDia_) {
        versao_ = t_.VersaoExterna();
        geracao_ = t_.Geracao();
        cedeuNoDia_ = true;
    }
    aConferir_ = true;
    Cede();
}

bool DiasEmPartes::MesmoEstado() {
    // Without a let-go since the last check there is nothing new to compare.
    if (!aConferir_) return true;
    aConferir_ = false;
    // Read while the walk holds the read it moved on with: the state of the lines it reads next.
    return t_.VersaoExterna() == versao_ && t_.Geracao() == geracao_;
}

void DiasEmPartes::Cede() {
    CedeLeiturasSessao(sessao_);
    if (aoCeder) aoCeder();
}

}  // namespace ledra
