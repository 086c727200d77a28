/*
 * Adds journal entries into one running sum per side code, then turns those sums into rounded
 * debit and credit totals. One batch or a whole month is walked in index order through the same
 * two helpers. The closed rule then compares the finished totals.
 */
#include "entries/TotaisLote.h"

#include <array>

#include "core/Numeros.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace ledra {

namespace {

namespace lan = db::campos::Lancamentos;

constexpr int kOpcaoStatusValor = 10;

// One sum per side code: 0 "D", 1 "C", 2 "A".
using SomasLado = std::array<double, 3>;

void Acumula(db::Tabela& t, SomasLado& somas) {
    const db::Valor deletado = t.Campo(lan::Deletado);
    // A null mark is not "N" either, so that entry is left out.
    if (deletado.Nulo() || deletado.ComoTexto() != "N") return;
    const std::string lado = t.Campo(lan::DebCred).ComoTexto();
    int i = -1;
    if (lado == "D") i = 0;
    else if (lado == "C") i = 1;
    else if (lado == "A") i = 2;
    if (i < 0) return;
    somas[static_cast<size_t>(i)] += t.Campo(lan::Valor).ComoDouble();
}

TotaisLote Totais(const SomasLado& somas) {
    TotaisLote r;
    // Sums of D 100, C 70 and A 30 give debits 130 and credits 100.
    r.Debito = Arredondado(somas[0] + somas[2], 2);
    r.Credito = Arredondado(somas[1] + somas[2], 2);
    return r;
}

}  // namespace

TotaisLote SomaLote(Sessao& sessao, int mes, int lote) {
    db::Tabela& t = *sessao.Fonte.TabLancamentos;
    SomasLado somas{};
    t.Index("LoteMêsDia");
    t.Seek("=", {db::Valor(lote), db::Valor(mes)});
    if (!t.NoMatch()) {
        for (; !t.Eof(); t.MoveNext()) {
            // Index order runs on into other batches, so the first row with a different key ends
            // the walk.
            if (t.Campo(lan::Lote).ComoLong() != lote || t.Campo(lan::Mes).ComoLong() != mes) break;
            Acumula(t, somas);
        }
    }
    return Totais(somas);
}

std::map<int, TotaisLote> SomaLotesMes(Sessao& sessao, int mes) {
    db::Tabela& t = *sessao.Fonte.TabLancamentos;
    std::map<int, SomasLado> porLote;
    t.Index("MêsLoteDia");
    t.Seek("=", {db::Valor(mes)});
    if (!t.NoMatch()) {
        SomasLado* atual = nullptr;
        long loteAtual = -1;
        for (; !t.Eof(); t.MoveNext()) {
            if (t.Campo(lan::Mes).ComoLong() != mes) break;
            const long lote = t.Campo(lan::Lote).ComoLong();
            if (!atual || lote != loteAtual) {
                // A new key starts with zeroed sums, and later insertions in a std::map leave this
                // pointer valid. The key is made before Acumula filters, so a batch with only
                // marked entries still appears, with zeros.
                atual = &porLote[static_cast<int>(lote)];
                loteAtual = lote;
            }
            Acumula(t, *atual);
        }
    }
    std::map<int, TotaisLote> r;
    for (const auto& [lote, somas] : porLote) r.emplace(lote, Totais(somas));
    return r;
}

bool LoteFechado(const TotaisLote& totais, double valorControle, bool opcao10) {
    // Exact comparison of doubles works because Totais rounds both sides alike; totals from
    // elsewhere need the same rounding.
    if (totais.Debito != totais.Credito) return false;
    if (!opcao10) return true;
    return totais.Debito == Arredondado(valorControle, 2);
}

std::string SituacaoLote(const Sessao& sessao, const TotaisLote& totais, double valorControle) {
    return LoteFechado(totais, valorControle, sessao.Opcionais[kOpcaoStatusValor]) ? "F" : "A";
}

}  // namespace ledra
