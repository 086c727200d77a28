/*
 * Removes a generated batch of a month, entries, centre rows and cover together, in one
 * transaction. The entries are listed first; then each posted one is unposted through a single
 * balance run before it is deleted, and the cover goes last. RemoveLoteGerado hands failures back
 * in its result, and ExecutaRemocaoLoteGerado puts the progress window and the messages around it.
 */
#include "periodic/RemocaoLote.h"

#include <exception>
#include <vector>

#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/CapasLote.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"

namespace ledra {

namespace {

namespace L = db::campos::Lancamentos;
using db::Valor;

struct EntradaLote {
    long registro = 0;
    bool contabilizado = false;
    long long marcador = 0;
};

// The batch's entries of the month, collected before anything is deleted.
std::vector<EntradaLote> EntradasDoLote(Sessao& s, int mes, int lote) {
    std::vector<EntradaLote> lista;
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("LoteMêsDia");
    t.Seek("=", {Valor(lote), Valor(mes)});
    if (t.NoMatch()) return lista;
    for (; !t.Eof(); t.MoveNext()) {
        // The index runs by batch, then month, so the first entry that differs in either ends the
        // batch.
        if (t.Campo(L::Lote).ComoLong() != lote || t.Campo(L::Mes).ComoLong() != mes) break;
        lista.push_back({static_cast<long>(t.Campo(L::Registro).ComoLong()),
                         t.Campo(L::Contabilizado).ComoTexto() == "S", t.Bookmark()});
    }
    return lista;
}

// Carries the whole FalhaSaldos, message number and texts included, out of the transaction's
// scope. It does not derive from std::exception, so the general handler cannot take it and reduce
// it to a number and a text.
struct RecusaUnidade {
    FalhaSaldos falha;
};

}  // namespace

// The journal must already stand on the entry: Delete acts on the current record, and `registro`
// serves only to find the centre rows.
void ApagaLancamentoComCentros(Sessao& s, long registro) {
    s.Fonte.TabLancamentos->Delete();
    db::Tabela& c = *s.Fonte.TabCentrosLancamento;
    c.Index("PrimaryKey");
    // Each pass seeks anew by the entry's number, as the row found before is gone. An entry split
    // over three centres takes four seeks, the last finding none.
    for (;;) {
        c.Seek("=", {Valor(registro)});
        if (c.NoMatch()) break;
        c.Delete();
    }
}

ConteudoLote ConteudoLoteMes(Sessao& s, int mes, int lote) {
    ConteudoLote c;
    c.capa = LeCapa(s, mes, lote).has_value();
    c.lancamentos = LocalizaLancamento(s, 4, 0, mes, 0, lote, true);
    return c;
}

ResultadoRemocaoLote RemoveLoteGerado(Sessao& s, int mes, int lote, const std::function<void(long, long)>& progresso) {
    ResultadoRemocaoLote r;
    try {
        db::Transacao tr(*s.Conexao);
        ExecucaoSaldos run(s, s.BlocoContabilizacao);
        const std::vector<EntradaLote> lista = EntradasDoLote(s, mes, lote);
        db::Tabela& lan = *s.Fonte.TabLancamentos;
        long feitos = 0;
        for (const EntradaLote& e : lista) {
            lan.IrPara(e.marcador);
            if (e.contabilizado) {
                FalhaSaldos falha;
                if (!run.Contabiliza(false, ModoSaldos::Silencioso, &falha)) throw RecusaUnidade{falha};
                // Unposting may have moved the journal, and the delete that follows would then
                // take another entry.
                lan.IrPara(e.marcador);
            }
            ApagaLancamentoComCentros(s, e.registro);
            ++feitos;
            if (progresso) progresso(feitos, static_cast<long>(lista.size()));
            ProcessaEventos(s);
        }
        db::Tabela& capa = *s.Fonte.TabCapaLote;
        capa.Index("PrimaryKey");
        capa.Seek("=", {Valor(mes), Valor(lote)});
        if (!capa.NoMatch()) {
            capa.Delete();
            r.capaRemovida = true;
        }
        // Concluded while the transaction is still open, so that the run's work is confirmed or
        // dropped together with the deletions.
        run.Conclui();
        tr.Confirma();
        r.removidos = feitos;
        r.ok = true;
    } catch (const RecusaUnidade& f) {
        // Starts the result afresh: capaRemovida may already be true for a cover whose deletion
        // was not confirmed.
        r = ResultadoRemocaoLote{};
        r.falha = f.falha;
    } catch (const std::exception& e) {
        r = ResultadoRemocaoLote{};
        r.falha.numero = apoio::NumeroErro(e);
        r.falha.texto = e.what();
    }
    return r;
}

bool ExecutaRemocaoLoteGerado(Sessao& s, int lote) {
    AbreProgresso(s, 0, "Analisando informações...");
    const ResultadoRemocaoLote r = RemoveLoteGerado(s, s.MesAtual, lote, [&s](long feitos, long total) {
        AtualizaProgresso(s, total > 0 ? static_cast<double>(feitos) * 100.0 / static_cast<double>(total) : 0,
                          "Lançamento: " + std::to_string(feitos) + "...");
    });
    if (r.ok) AtualizaProgresso(s, 100, "Fim do processo....");
    FechaProgresso(s);
    if (!r.ok) {
        MostraFalhaExecucao(s, r.falha);
        return false;
    }
    apoio::Mostra(s, 1216, r.removidos > 0 ? std::to_string(r.removidos) : std::string("Zero"));
    return true;
}

void MostraFalhaExecucao(Sessao& s, const FalhaSaldos& f) {
    // A refusal with a message of its own comes first, then a disk failure. What remains is
    // logged, under the general error when it has no number.
    if (f.mensagem) {
        apoio::Mostra(s, f.mensagem, f.texto1, f.texto2);
        return;
    }
    // The run is one transaction: a failure of the disk is told with that nothing was stored.
    if (apoio::MostraParadaPorFalha(s, f.numero, f.texto, false)) return;
    apoio::Registra(s, f.numero ? f.numero : db::ERRO_GERAL, "");
}

}  // namespace ledra
