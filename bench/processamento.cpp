// Posting and unposting a year of entries through the processing run, against the bare posting
// core on the same data. The data are those of the posting benchmark (bench/contabiliza.cpp): a
// chart of five levels with 5,000 accounts (505 synthetic), 500 cost centres, a tenth of the
// analytic accounts with centres, N entries over twelve months, a fifth of them split.
//
// N is 1,000,000 unless the environment variable LEDRA_BENCH_LANCAMENTOS says otherwise.
//
// "ProcessoContabiliza" / "ProcessoDescontabiliza": ContabilizaLancamentos over the active year,
// every entry checked by the shared check and posted whole in its chunks (report, progress
// cadence and all). "NucleoContabiliza" / "NucleoDescontabiliza": ExecucaoSaldos alone walking the
// journal by number in chunks of 10,000, as the posting benchmark's "Camada" does; the ratio of
// the processing run to it is "razao_nucleo". "NucleoNaOrdem...": the core walking the journal in
// the processing run's order (month, day, batch) in the run's chunks; "razao_nucleo_mesma_ordem"
// is the processing run's own cost over it. "ProcessoBlocos/B": the processing run as on a shared
// company (its transactions lock the company's folder) in chunks of B entries, posting and then
// unposting the year. "ProcessoRecuperaSaldos": the reset of the year's balances, one transaction.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "data/CatalogoTabelas.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "posting/Processamento.h"
#include "DadosPostagem.h"

namespace fs = std::filesystem;
using ledra::db::Valor;

namespace {

using namespace ledra::bench;


Dados& Base() {
    static Dados d("proc");
    return d;
}

using SessaoBench = SessaoPostagem;

double segundosProcesso = 0, segundosNucleo = 0, segundosNaOrdem = 0;

// The processing run over the whole year of the benchmark's entries.
ledra::ParametrosProcesso AnoDosDados() {
    ledra::ParametrosProcesso p;
    p.OpcaoPeriodo = 1;
    p.DataInicial = ledra::DataSerial("01/01/2024");
    p.DataFinal = ledra::DataSerial("31/12/2024");
    return p;
}

void Processo(benchmark::State& estado, bool contabilizar) {
    Dados& d = Base();
    for (auto _ : estado) {
        SessaoBench b(d);
        ledra::ParametrosProcesso p = AnoDosDados();
        p.Modo = contabilizar ? ledra::ModoContabilizar : ledra::ModoDescontabilizar;
        const auto t0 = std::chrono::steady_clock::now();
        const ledra::ResultadoProcesso r = ledra::ContabilizaLancamentos(b.s, p, contabilizar);
        const double seg = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(seg);
        if (contabilizar) segundosProcesso = seg;
        if (r.Processados != d.lancamentos || r.Erros != 0) estado.SkipWithError("entries refused");
    }
    estado.counters["lancamentos"] = static_cast<double>(d.lancamentos);
    estado.counters["por_segundo"] = static_cast<double>(d.lancamentos) / segundosProcesso;
    estado.counters["montagem_s"] = d.segundosMontagem;
}

// `indice`: the order of the walk ("PrimaryKey": as typed, chunks of 10,000; "MêsDiaLote": the
// processing run's order and chunks).
void Nucleo(benchmark::State& estado, bool contabilizar, const char* indice) {
    const bool naOrdem = std::string(indice) != "PrimaryKey";
    Dados& d = Base();
    for (auto _ : estado) {
        SessaoBench b(d);
        ledra::db::Tabela& lan = *b.s.Fonte.TabLancamentos;
        lan.Index(indice);
        long falhas = 0;
        const auto t0 = std::chrono::steady_clock::now();
        {
            ledra::ExecucaoSaldos run(b.s, naOrdem ? 50000 : 10000);
            ledra::FalhaSaldos falha;
            for (lan.MoveFirst(); !lan.Eof(); lan.MoveNext())
                if (!run.Contabiliza(contabilizar, ledra::ModoSaldos::Silencioso, &falha)) ++falhas;
            run.Conclui();
        }
        const double seg = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(seg);
        if (contabilizar) (naOrdem ? segundosNaOrdem : segundosNucleo) = seg;
        if (falhas) estado.SkipWithError("entries refused");
    }
    const double nucleo = naOrdem ? segundosNaOrdem : segundosNucleo;
    estado.counters["por_segundo"] = static_cast<double>(d.lancamentos) / nucleo;
    if (nucleo > 0) estado.counters[naOrdem ? "razao_nucleo_mesma_ordem" : "razao_nucleo"] = segundosProcesso / nucleo;
}

// The run as a station runs it on a shared company: its transactions lock the company's folder
// (the files of the benchmark's folder), and between two chunks it looks whether another station's
// write waits for them (nobody does here). Posting then unposting the year in chunks of `range(0)`
// entries, each timed; the small chunks show what each chunk's look costs the run alone.
void ProcessoBlocos(benchmark::State& estado) {
    Dados& d = Base();
    const long bloco = estado.range(0);
    double contabiliza = 0, descontabiliza = 0;
    for (auto _ : estado) {
        SessaoBench b(d);
        b.s.Conexao->DefinePastaReservada(d.pasta);
        ledra::ParametrosProcesso p = AnoDosDados();
        for (const bool contabilizar : {true, false}) {
            const auto t0 = std::chrono::steady_clock::now();
            const ledra::ResultadoProcesso r = ledra::ContabilizaLancamentos(b.s, p, contabilizar, nullptr, bloco);
            (contabilizar ? contabiliza : descontabiliza) =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (r.Processados != d.lancamentos || r.Erros != 0) estado.SkipWithError("entries refused");
        }
        estado.SetIterationTime(contabiliza);
    }
    estado.counters["contabiliza_s"] = contabiliza;
    estado.counters["descontabiliza_s"] = descontabiliza;
}

// The pump of the reset, which runs once after each month's commit: the longest time between two
// of them (or from the start to the first) is the longest the reset holds the company at once.
class MesesDoReset : public ledra::Progresso {
public:
    std::chrono::steady_clock::time_point ultimo = std::chrono::steady_clock::now();
    double maior = 0;
    void Abre(std::string_view) override { aberto_ = true; }
    void Atualiza(double, std::string_view) override {}
    void Fecha() override { aberto_ = false; }
    bool Aberto() const override { return aberto_; }
    void ProcessaEventos() override {
        const auto agora = std::chrono::steady_clock::now();
        maior = std::max(maior, std::chrono::duration<double>(agora - ultimo).count());
        ultimo = agora;
    }

private:
    bool aberto_ = false;
};

// How long the reset of the year's balances takes and holds the company: the year posted first (not
// timed), then RecuperaSaldos over the twelve months, a transaction per month ("maior_mes_s": the
// longest of them, with the look before it).
void ProcessoRecuperaSaldos(benchmark::State& estado) {
    Dados& d = Base();
    double maiorMes = 0;
    for (auto _ : estado) {
        SessaoBench b(d);
        b.s.Conexao->DefinePastaReservada(d.pasta);
        ledra::ParametrosProcesso p = AnoDosDados();
        ledra::ContabilizaLancamentos(b.s, p, true);
        MesesDoReset meses;
        b.s.BarraProgresso = &meses;
        const auto t0 = std::chrono::steady_clock::now();
        meses.ultimo = t0;
        const ledra::ResultadoProcesso r = ledra::RecuperaSaldos(b.s, p);
        estado.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        b.s.BarraProgresso = nullptr;
        maiorMes = meses.maior;
        if (r.Mensagem != 1308) estado.SkipWithError("reset refused");
    }
    estado.counters["maior_mes_s"] = maiorMes;
}

void ProcessoContabiliza(benchmark::State& e) { Processo(e, true); }
void ProcessoDescontabiliza(benchmark::State& e) { Processo(e, false); }
void NucleoContabiliza(benchmark::State& e) { Nucleo(e, true, "PrimaryKey"); }
void NucleoDescontabiliza(benchmark::State& e) { Nucleo(e, false, "PrimaryKey"); }
void NucleoNaOrdemContabiliza(benchmark::State& e) { Nucleo(e, true, "MêsDiaLote"); }
void NucleoNaOrdemDescontabiliza(benchmark::State& e) { Nucleo(e, false, "MêsDiaLote"); }

}  // namespace

BENCHMARK(ProcessoContabiliza)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(ProcessoDescontabiliza)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(NucleoContabiliza)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(NucleoDescontabiliza)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(NucleoNaOrdemContabiliza)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(NucleoNaOrdemDescontabiliza)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(ProcessoBlocos)->Arg(2000)->Arg(50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(ProcessoRecuperaSaldos)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
