/*
 * Answers which split rows belong to a journal entry, reusing the place where the shared cursor
 * last stopped. Le tries the known gap of entry numbers without rows first, then the marked row if
 * the cursor still stands there, and seeks only when neither serves. Any order of calls works, but
 * rising entry numbers save the most seeks.
 */
#include "taxfiles/RateiosLancamento.h"

#include "core/Numeros.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace ledra {

namespace cp = db::campos;

RateioLancamento LeRateioLancamento(const db::Tabela& cen) {
    RateioLancamento r;
    const std::string lado = cen.Campo(cp::CentrosLan::Lado).ComoTexto();
    r.lado = lado.empty() ? ' ' : lado[0];
    r.centro = cen.Campo(cp::CentrosLan::Centro).ComoTexto();
    r.valor = Arredondado(cen.Campo(cp::CentrosLan::Valor).ComoDouble(), 2);
    return r;
}

RateiosDoLancamento::RateiosDoLancamento(Sessao& sessao) : cen_(*sessao.Fonte.TabCentrosLancamento) {
    cen_.Index("PrimaryKey");
    temRateio_ = !cen_.Vazia();
}

const std::vector<RateioLancamento>& RateiosDoLancamento::Le(long lancamento) {
    rateios_.clear();
    if (!temRateio_) return rateios_;
    // After entry 5 had rows and the read stopped on entry 9, the gap is 6 to 8: those return
    // empty here, 9 is read in place, and 5 asked again seeks.
    if (conhecido_ && lancamento >= semDe_ && (fim_ || lancamento < ate_)) return rateios_;
    // The entry whose first row the last read stopped on is read from there, while the cursor
    // still stands on that row; any other from a seek.
    const bool noLugar = conhecido_ && !fim_ && lancamento == ate_ && cen_.Index() == "PrimaryKey" && !cen_.Eof() &&
                         !cen_.Bof() && cen_.Bookmark() == marcador_;
    if (!noLugar) {
        cen_.Index("PrimaryKey");
        cen_.Seek(">=", {db::Valor(static_cast<long long>(lancamento))});
        // No row at or after this number leaves the gap open to the end, so later calls with
        // higher numbers need no query.
        if (cen_.NoMatch()) {
            conhecido_ = fim_ = true;
            semDe_ = lancamento;
            return rateios_;
        }
    }
    for (; !cen_.Eof(); cen_.MoveNext()) {
        const long long chave = cen_.Campo(cp::CentrosLan::Lancamento).ComoLong();
        if (chave != lancamento) {
            conhecido_ = true;
            fim_ = false;
            semDe_ = rateios_.empty() ? lancamento : lancamento + 1;
            ate_ = chave;
            marcador_ = cen_.Bookmark();
            return rateios_;
        }
        rateios_.push_back(LeRateioLancamento(cen_));
    }
    conhecido_ = fim_ = true;
    semDe_ = rateios_.empty() ? lancamento : lancamento + 1;
    return rateios_;
}

}  // namespace ledra
