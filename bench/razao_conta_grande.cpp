// The ledger of a bank's year: the posting benchmark's company (bench/DadosPostagem.h) with 250,000
// entries (LEDRA_BENCH_LANCAMENTOS says otherwise), every second one without a centre split
// debiting one account (100,000 lines of that account at 250,000 entries, 400,000 at a million, and
// its few credits), every entry posted. The ledger of that account over the year:
// - Razao/ContaGrande/Limite1000: with a row limit of 1,000 rows (the run stops in January);
// - Razao/ContaGrande/SemLimite: with no row limit of the person's below the sheet's: as many rows
//   as a report's sheet holds (16,384; the account's 100,000 lines never fit in one).
// The counter `paginas` is the pages the run asked for (bench of what is read).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "DadosPostagem.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "models/ExecucaoRelatorio.h"
#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"

namespace {

using namespace ledra::bench;
using ledra::db::Valor;

Dados& Base() {
    static std::unique_ptr<Dados> d;
    if (d) return *d;
    d = std::make_unique<Dados>("razao-conta-grande", Lancamentos(250000), 12, false, 2);
    SessaoPostagem b(*d);
    ContabilizaTodos(b.s);
    return *d;
}

class Acoes : public ledra::AcoesJanelaRelatorio {};

void RazaoContaGrande(benchmark::State& e, long limite) {
    Dados& d = Base();
    long linhas = 0;
    unsigned paginas = 0;
    for (auto _ : e) {
        SessaoPostagem b(d);
        b.s.MesAtual = 12;
        b.s.PastaPrograma = d.pasta;
        b.s.MaxLinhasRelatorio = limite;
        b.s.Fonte.TabCapaLote = b.s.Fonte.BancoLancamentos->AbreTabela(ledra::db::CAT_CAPALOTE, "CapaLote");
        ledra::db::Tabela& plano = *b.s.Fonte.TabPlano;
        plano.Index("PrimaryKey");
        plano.Seek("=", {Valor(d.contaGrande)});
        const std::string numero = plano.Campo(ledra::db::campos::Plano::Conta).ComoTexto();
        ledra::JanelaModelo janela(112, "Livro - [", ledra::ModeloInternoRazao());
        Acoes acoes;
        ledra::ShellRelatorio shell(b.s, janela, *ledra::TipoJanelaRelatorioDe(112), acoes);
        ledra::ParametrosRelatorio& p = b.s.ParametrosRelatorio;
        p.Relatorio = 112;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoLotes = 1;
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = numero;
        p.DataInicial = "01/01/2024";
        p.DataFinal = "31/12/2024";
        p.SerialInicial = ledra::DataSerial(p.DataInicial);
        p.SerialFinal = ledra::DataSerial(p.DataFinal);
        ledra::TrocaOpcoesModelo(b.s, false, janela.Grade());
        b.s.Conexao->LiberaLeituras();
        const unsigned antes = b.s.Conexao->PaginasLidas();
        const auto t0 = std::chrono::steady_clock::now();
        ledra::MontaRazao(shell, linhas);
        e.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        paginas = b.s.Conexao->PaginasLidas() - antes;
    }
    e.counters["linhas"] = static_cast<double>(linhas);
    e.counters["paginas"] = static_cast<double>(paginas);
}

void Limite1000(benchmark::State& e) { RazaoContaGrande(e, 1000); }
void SemLimite(benchmark::State& e) { RazaoContaGrande(e, ledra::kUltimaLinhaPlanilha); }

}  // namespace

BENCHMARK(Limite1000)->Name("Razao/ContaGrande/Limite1000")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SemLimite)->Name("Razao/ContaGrande/SemLimite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
