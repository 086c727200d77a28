// The selection of the journal lines of a report run over a year of 1,000,000 lines (5,000
// accounts, 50 batches a month): the whole year with an account filter of 500 marked accounts
// (every line is read and about a fifth admitted), the whole year with a batch filter of five
// batches, and one month without filters. Reports lines walked per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/SelecaoRelatorio.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/ParametrosRelatorio.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"

namespace campos = ledra::db::campos;

namespace fs = std::filesystem;
using namespace ledra;

namespace {

constexpr int kContas = 5000;
constexpr int kLinhas = 1000000;
constexpr int kLotes = 50;

// Temporary year of data and the open session that reads it. The constructor opens both files and
// fills plan, batch covers and journal in one transaction, so the million rows share a single
// commit.
struct Dados {
    fs::path pasta;
    Sessao s;
    Dados() {
        // A writable array, because mkdtemp replaces the X's in place with the name it created.
        char modelo[] = "/tmp/ledra-bench-selecao-XXXXXX";
        pasta = mkdtemp(modelo);
        s.Conexao = std::make_shared<db::Conexao>(pasta);
        s.Fonte.BancoPlano = s.Conexao->AbreBanco(pasta / "P_0_2024.Mdb", true);
        s.Fonte.TabPlano = s.Fonte.BancoPlano->AbreTabela(db::CAT_PLANO, "Plano");
        s.Fonte.BancoLancamentos = s.Conexao->AbreBanco(pasta / "L_0_2024.Mdb", true);
        s.Fonte.TabLancamentos = s.Fonte.BancoLancamentos->AbreTabela(db::CAT_LANCAMENTOS, "Lançamentos");
        s.Fonte.TabCapaLote = s.Fonte.BancoLancamentos->AbreTabela(db::CAT_CAPALOTE, "CapaLote");
        s.AnoAtual = 2024;
        s.MaxLinhasRelatorio = 32767;

        s.Conexao->BeginTrans();
        db::Tabela& plano = *s.Fonte.TabPlano;
        for (int c = 1; c <= kContas; ++c) {
            plano.AddNew();
            plano.Define(campos::Plano::Codigo, c);
            plano.Define(campos::Plano::Reduzido, Format(c, "00000"));
            plano.Define(campos::Plano::Conta, "1.1.01." + Format(c, "0000"));
            plano.Define(campos::Plano::Descricao, "Conta");
            plano.Define(campos::Plano::Tipo, "A");
            plano.Define(campos::Plano::Selecionado, c % 10 == 0 ? "S" : "N");  // 500 marked
            plano.Update();
        }
        db::Tabela& capas = *s.Fonte.TabCapaLote;
        // One cover row for each month and batch, 12 x 50 = 600 in all, numbered 0 to 49 like the
        // batches the journal lines carry below.
        for (int m = 1; m <= 12; ++m)
            for (int l = 0; l < kLotes; ++l) {
                capas.AddNew();
                capas.Define(campos::CapaLote::Mes, m);
                capas.Define(campos::CapaLote::Lote, l);
                capas.Update();
            }
        db::Tabela& t = *s.Fonte.TabLancamentos;
        for (int i = 0; i < kLinhas; ++i) {
            t.AddNew();
            // The month changes fastest and the day moves on every 12 lines: i = 0 is 1 January, i
            // = 12 is 2 January, i = 336 is 1 January again. Stopping at 28 keeps the day valid in
            // every month.
            t.Define(campos::Lancamentos::Mes, 1 + i % 12);
            t.Define(campos::Lancamentos::Dia, 1 + (i / 12) % 28);
            t.Define(campos::Lancamentos::Lote, i % kLotes);
            t.Define(campos::Lancamentos::DebCred, "A");
            t.Define(campos::Lancamentos::Debite, 1 + i % kContas);
            // Marked accounts are multiples of 10. The debit is one when i ends in 9 (i = 9 gives
            // 10), the credit when i ends in 8 (i = 8 gives 1 + 59 = 60). The two never meet on a
            // line, so 200,000 lines touch a marked account. This holds while kContas is a
            // multiple of 10.
            t.Define(campos::Lancamentos::Credite, 1 + (i * 7 + 3) % kContas);
            t.Define(campos::Lancamentos::Valor, 10.0);
            t.Update();
        }
        s.Conexao->CommitTrans();
    }
    ~Dados() {
        // The tables and files are let go before the connection, and the connection before the
        // folder is deleted.
        s.Fonte = {};
        s.Conexao.reset();
        std::error_code e;
        fs::remove_all(pasta, e);
    }
};

// Built on the first call and shared by the three benchmarks; Executa calls it ahead of its loop,
// so the load is not timed.
Dados& Base() {
    static Dados dados;
    return dados;
}

void Executa(benchmark::State& state, bool contas, bool lotes, const char* inicio, const char* fim) {
    Dados& d = Base();
    ParametrosRelatorio& p = d.s.ParametrosRelatorio;
    // The session outlives each benchmark, so what the previous one set is cleared first.
    p = {};
    p.DataInicial = inicio;
    p.DataFinal = fim;
    // Characters 3 and 4 of dd/mm/yyyy are the month. Both serials fall on the first of their
    // month: "31/12/2024" gives 1 December.
    p.SerialInicial = SerialDeDia(2024, std::stoi(p.DataInicial.substr(3, 2)), 1);
    p.SerialFinal = SerialDeDia(2024, std::stoi(p.DataFinal.substr(3, 2)), 1);
    p.SelecaoContas = 4;
    p.SelecaoLotes = 3;
    // Batches 1 to 5 are 5 of 50, a tenth of the lines. The settings are the same in every case;
    // the two flags passed to the selection differ.
    p.LoteInicial = 1;
    p.LoteFinal = 5;
    std::vector<long> registros;
    long n = 0;
    for (auto _ : state) {
        n = SelecionaLancamentosRelatorio(d.s, contas, lotes, registros);
        benchmark::DoNotOptimize(n);
    }
    state.counters["admitidos"] = static_cast<double>(n);
    // Without filters one month is counted, 1,000,000 / 12 = 83,333 in whole numbers, so an
    // unfiltered case over a longer period would need another figure here.
    state.counters["linhas/s"] =
        benchmark::Counter(static_cast<double>(contas || lotes ? kLinhas : kLinhas / 12) * state.iterations(),
                           benchmark::Counter::kIsRate);
}

void AnoFiltroContas(benchmark::State& state) { Executa(state, true, false, "01/01/2024", "31/12/2024"); }
void AnoFiltroLotes(benchmark::State& state) { Executa(state, false, true, "01/01/2024", "31/12/2024"); }
void MesSemFiltro(benchmark::State& state) { Executa(state, false, false, "01/03/2024", "31/03/2024"); }

BENCHMARK(AnoFiltroContas)->Unit(benchmark::kMillisecond);
BENCHMARK(AnoFiltroLotes)->Unit(benchmark::kMillisecond);
BENCHMARK(MesSemFiltro)->Unit(benchmark::kMillisecond);

}  // namespace
