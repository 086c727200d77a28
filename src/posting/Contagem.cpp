/*
 * Walks the journal to count entries by state, and the batch covers to tell which months still
 * have open batches. ContaLancamentos picks an index to suit the batch option, filters the entries
 * and lets EstadoContagem classify each one. VerificaLotesAbertos sums a month's entries first and
 * then compares each cover with its batch's sums. The walks stop early by relying on index order,
 * so the index and the stop conditions must change together. Both functions let go of the
 * session's reads before reporting 100%.
 */
#include "posting/Contagem.h"

#include <cmath>
#include <map>

#include "core/Datas.h"
#include "core/LeituraEmPartes.h"
#include "core/Numeros.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "entries/TotaisLote.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "posting/VerificaLancamento.h"

namespace ledra {

namespace {

namespace lan = db::campos::Lancamentos;
namespace capa = db::campos::CapaLote;

// Takes characters 3 and 4 of a dd/mm/yyyy text, so "15/03/2024" gives 3. A text of any other
// length gives 0.
int MesDe(long serial) {
    const std::string t = DataDeSerial(serial);
    return t.size() == 10 ? std::stoi(t.substr(3, 2)) : 0;
}

std::string Dois(long long n) {
    std::string t = std::to_string(n);
    return t.size() < 2 ? "0" + t : t;
}

}  // namespace

// The order of the tests decides: an entry both posted and marked counts as posted, and accounts
// are looked up only for entries that pass the first three tests. Only the sides named by debCred
// are checked, so a "D" entry may carry any credit account.
int EstadoContagem(const std::string& contabilizado, const std::string& deletado, double valor,
                   const std::string& debCred, long debite, long credite, ConsultaContas& contas) {
    if (contabilizado == "S") return ContagemLancamentos::Contabilizados;
    if (deletado == "S") return ContagemLancamentos::Marcados;
    if (valor == 0) return ContagemLancamentos::Incompletos;
    auto falha = [&](long codigo) {
        const ContaVerificada* c = contas.Procura(codigo);
        return !c || c->Tipo == "S";
    };
    if ((debCred == "D" || debCred == "A") && falha(debite)) return ContagemLancamentos::Incompletos;
    if ((debCred == "C" || debCred == "A") && falha(credite)) return ContagemLancamentos::Incompletos;
    return ContagemLancamentos::NaoContabilizados;
}

int ContaLancamentos(Sessao& s, const ParametrosProcesso& p, ContagemLancamentos& c) {
    c = {};
    db::Tabela& lan = *s.Fonte.TabLancamentos;
    if (lan.Vazia()) {
        apoio::Mostra(s, 202);
        return 202;
    }
    const double total = static_cast<double>(lan.RecordCount());  // once per run
    ContasEmMemoria contas(s);
    Cadencia cadencia;
    auto visita = [&]() {
        ++c.Visitados;
        // The percentage is of the whole journal, not of the selection: 250 entries visited out of
        // 1000 show 25. A partial count therefore ends below 100 until the closing call.
        if (cadencia.Vez()) AtualizaProgresso(s, std::floor(c.Visitados * 100.0 / total), "");
        const std::string debCred = lan.Campo(lan::DebCred).ComoTexto();
        const int estado = EstadoContagem(lan.Campo(lan::Contabilizado).ComoTexto(), lan.Campo(lan::Deletado).ComoTexto(),
                                          lan.Campo(lan::Valor).ComoDouble(), debCred,
                                          static_cast<long>(lan.Campo(lan::Debite).ComoLong()),
                                          static_cast<long>(lan.Campo(lan::Credite).ComoLong()), contas);
        auto& k = c.Contadores[static_cast<size_t>(estado)];
        // An "A" entry has both sides and raises all three counters, so the two side counts can
        // add up to more than the entries.
        ++k[0];
        if (debCred == "D" || debCred == "A") ++k[1];
        if (debCred == "C" || debCred == "A") ++k[2];
    };
    // Each entry is counted by itself: the walk lets go of its reads every so many entries
    // (core/LeituraEmPartes.h), and ends holding none.
    LeituraEmPartes partes(s);
    if (p.OpcaoLotes == 2) {
        lan.Index("LoteMêsDia");
        for (int lote : p.LotesSelecionados) {
            // The key starts with batch and month, so a batch's entries for the active month lie
            // together and the loop can end at the first row that differs.
            lan.Seek("=", {db::Valor(lote), db::Valor(s.MesAtual)});
            if (lan.NoMatch()) continue;
            while (!lan.Eof() && lan.Campo(lan::Lote).ComoLong() == lote && lan.Campo(lan::Mes).ComoLong() == s.MesAtual) {
                visita();
                partes.Linha();
                lan.MoveNext();
            }
        }
    } else {
        // Only entries inside the period count, so the walk covers the period's months alone.
        const int m1 = MesDe(p.DataInicial), m2 = MesDe(p.DataFinal);
        lan.Index("MêsDiaLote");
        // Starts at the first entry of month m1 or later. Days before the period's start are still
        // read and are left out by the date test below.
        lan.Seek(">=", {db::Valor(m1)});
        if (!lan.NoMatch()) {
            const std::string ano = std::to_string(s.AnoAtual);
            for (; !lan.Eof(); lan.MoveNext()) {
                const long long mes = lan.Campo(lan::Mes).ComoLong();
                if (mes > m2) break;
                // An entry gives only day and month, so the active year completes the date. Both
                // parts are padded to two digits: day 5 of month 3 in 2024 becomes "05/03/2024".
                const long serial = DataSerial(Dois(lan.Campo(lan::Dia).ComoLong()) + "/" + Dois(mes) + "/" + ano);
                const long long lote = lan.Campo(lan::Lote).ComoLong();
                if (serial >= p.DataInicial && serial <= p.DataFinal && lote >= p.LoteInicial && lote <= p.LoteFinal)
                    visita();
                // Entries outside the range were read too, so they also count towards the part.
                partes.Linha();
            }
        }
    }
    CedeLeiturasSessao(s);
    AtualizaProgresso(s, 100, "");
    return 0;
}

SituacaoLotesAbertos VerificaLotesAbertos(Sessao& s, const ParametrosProcesso& p, bool gravar) {
    SituacaoLotesAbertos r;
    const int m1 = MesDe(p.DataInicial), m2 = MesDe(p.DataFinal);
    db::Tabela& capa = *s.Fonte.TabCapaLote;
    const bool opcao10 = s.Opcionais[10];
    // Limits the months to 1 to 12, which also absorbs a 0 from MesDe. Meses has 13 places so that
    // the month number is the index; place 0 stays empty.
    for (int m = std::max(m1, 1); m <= std::min(m2, 12); ++m) {
        // each month stands alone (its batches' sums and covers), read from one state of the books
        CedeLeiturasSessao(s);
        r.Meses[static_cast<size_t>(m)] = "Ok";
        // The covers are summed by the one batch-totals rule, here for batches 1 to 999 and
        // with no closed-month guard.
        const std::map<int, TotaisLote> somas = SomaLotesMes(s, m);
        capa.Index("PrimaryKey");
        // Starting at batch 1 passes over the month's batch 0. A month with no covers from there
        // on keeps its "Ok".
        capa.Seek(">=", {db::Valor(m), db::Valor(1)});
        if (capa.NoMatch()) continue;
        for (; !capa.Eof(); capa.MoveNext()) {
            if (capa.Campo(capa::Mes).ComoLong() != m) break;
            const long long lote = capa.Campo(capa::Lote).ComoLong();
            if (lote < 1) continue;
            if (lote > 999) break;
            auto it = somas.find(static_cast<int>(lote));
            // A cover whose batch has no sums is judged, and stored, with a default TotaisLote.
            const TotaisLote totais = it == somas.end() ? TotaisLote{} : it->second;
            const double deb = totais.Debito, cred = totais.Credito;
            const std::string situacao =
                LoteFechado(totais, capa.Campo(capa::Valor).ComoDouble(), opcao10) ? "F" : "A";
            if (gravar) {
                // Only totals and status are written; month and batch, which the walk is ordered
                // by, stay as they are, so the cover keeps its place.
                capa.Edit();
                capa.Define(capa::TotalDebito, db::Valor(deb));
                capa.Define(capa::TotalCredito, db::Valor(cred));
                capa.Define(capa::Situacao, db::Valor(situacao));
                capa.Update();
                ++r.CapasAtualizadas;
            }
            // One open batch is enough to mark the month, and later closed ones do not set it
            // back.
            if (situacao == "A") r.Meses[static_cast<size_t>(m)] = "Aberto";
        }
    }
    CedeLeiturasSessao(s);
    AtualizaProgresso(s, 100, "");
    return r;
}

}  // namespace ledra
