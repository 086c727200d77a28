/*
 * Writes one journal entry built by a process, with its split by centre, and posts it through the
 * balance run the caller hands in. It opens no transaction of its own: a refused posting leaves as
 * an exception after the rows are written, so the caller's transaction has to cover the call.
 */
#include "periodic/LancamentoGerado.h"

#include "core/Numeros.h"
#include "data/CamposTabelas.h"
#include "periodic/Periodicos.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace ledra {

namespace L = db::campos::Lancamentos;
namespace CL = db::campos::CentrosLan;
using db::Valor;

long EscreveLancamentoGerado(Sessao& s, ExecucaoSaldos& run, const LancamentoGerado& e) {
    db::Tabela& lan = *s.Fonte.TabLancamentos;
    lan.AddNew();
    lan.Define(L::Mes, Valor(e.mes));
    lan.Define(L::Dia, Valor(e.dia));
    lan.Define(L::Lote, Valor(e.lote));
    lan.Define(L::Documento, Valor(e.documento));
    lan.Define(L::DebCred, Valor("A"));
    lan.Define(L::Debite, Valor(e.debite));
    lan.Define(L::HstDebi1, Valor(e.historicoDebito));
    lan.Define(L::HstDebi2, Valor(""));
    lan.Define(L::CentroDebi, Valor(e.centroDebito));
    lan.Define(L::Credite, Valor(e.credite));
    lan.Define(L::HstCred1, Valor(e.historicoCredito));
    lan.Define(L::HstCred2, Valor(""));
    lan.Define(L::CentroCred, Valor(e.centroCredito));
    lan.Define(L::Valor, Valor(Arredondado(e.valor, 2)));
    lan.Define(L::Contabilizado, Valor("N"));
    DefineCamposNovoLancamento(s, lan);
    lan.Update();
    const long registro = static_cast<long>(lan.UltimoContador());
    const long long marcador = lan.UltimoIncluido();
    db::Tabela& c = *s.Fonte.TabCentrosLancamento;
    // Each part is rounded on its own to two decimals, and none is adjusted to the entry's amount:
    // 33.333 is stored as 33.33.
    for (const DivisaoGerada& d : e.divisao) {
        c.AddNew();
        c.Define(CL::Lancamento, Valor(registro));
        c.Define(CL::Lado, Valor(d.lado));
        c.Define(CL::Centro, Valor(d.centro));
        c.Define(CL::Valor, Valor(Arredondado(d.valor, 2)));
        c.Update();
    }
    // Contabiliza is given no entry number, so the journal has to stand on the entry just added.
    // The bookmark was taken right after its Update.
    lan.IrPara(marcador);
    FalhaSaldos falha;
    if (!run.Contabiliza(true, ModoSaldos::Silencioso, &falha)) throw falha;
    ProcessaEventos(s);
    return registro;
}

}  // namespace ledra
