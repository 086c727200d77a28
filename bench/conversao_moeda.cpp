// The conversion of a month into another currency slot on the posting benchmark's company
// (bench/DadosPostagem.h: 5,000 accounts, 500 cost centres, a tenth of the analytic accounts kept
// by centre), with every entry of the year in January: N entries, a fifth of them split over
// three centres. A rate for every day of the month, the day's rate used (method 1), opening
// balances converted.
//
// "ConverteMoeda/Nova": the destination slot has no files yet, so the run creates its chart (every
// account with its centre rows) before it copies the month. "ConverteMoeda/Repetida": the same
// month converted again, the destination month emptied first (the N copies of the run before
// with their splits). Each reports the run's time, the entries it converted and the peak resident
// memory of the run ("pico_MB": the kernel's high-water mark, reset just before the run; where it
// cannot be reset, "pico_zerado" 0, the peak of the whole process so far). Every entry is in one
// batch, so the peak shows whether the run keeps a batch's entries in memory: it should be about
// the same for 100,000 entries as for 1,000,000.
//
// N is 100,000 unless LEDRA_BENCH_LANCAMENTOS says otherwise, for example
// LEDRA_BENCH_LANCAMENTOS=10000 for a quick look.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <string>

#include "DadosPostagem.h"
#include "EmpresaPostagem.h"
#include "PicoMemoria.h"
#include "data/CamposTabelas.h"
#include "periodic/correction/ConversaoMoeda.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"

using ledra::db::Valor;
namespace cp = ledra::db::campos;

namespace {

using ledra::bench::PicoMB;
using ledra::bench::ZeraPico;

using namespace ledra::bench;

// The company with the rates of slot 1 for every day of January and 1 January's rate for the
// opening balances.
struct Empresa {
    Dados dados{"conversao", Lancamentos(100000), 1};
    EmpresaPostagem base{dados, 1, 31};

    Empresa() {
        ledra::db::Tabela& m = *base.s.TabMoedas;
        for (int d = 1; d <= 31; ++d) {
            m.AddNew();
            m.Define(cp::Moedas::Data, Valor(ledra::SerialDeDia(2024, 1, d)));
            m.Define(cp::Moedas::Moeda, Valor("1"));
            m.Define(cp::Moedas::Cotacao, Valor(4.9 + d / 100.0));
            m.Update();
        }
    }
};

Empresa& Base() {
    static Empresa e;
    return e;
}

void Converte(benchmark::State& estado) {
    Empresa& e = Base();
    for (auto _ : estado) {
        e.base.mensagens.Limpa();
        ledra::ParametrosConversaoMoeda p;
        p.MoedaDestino = 1;
        p.Metodo = 1;
        p.SaldosIniciais = true;
        const bool zerado = ZeraPico();
        const auto t0 = std::chrono::steady_clock::now();
        const ledra::ResultadoConversaoMoeda r = ledra::ConverteMoeda(e.base.s, p);
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(segundos);
        if (!r.concluida) {
            const auto n = e.base.mensagens.Numeros();
            estado.SkipWithError(("not converted, last message " + std::to_string(n.empty() ? 0 : n.back())).c_str());
            break;
        }
        estado.counters["segundos"] = segundos;
        estado.counters["convertidos"] = static_cast<double>(r.convertidos);
        estado.counters["inconsistencias"] = static_cast<double>(r.inconsistencias);
        estado.counters["pico_MB"] = PicoMB();
        estado.counters["pico_zerado"] = zerado ? 1 : 0;
    }
    estado.counters["lancamentos"] = static_cast<double>(e.dados.lancamentos);
}

}  // namespace

// Registered in this order: the second finds the month the first wrote.
BENCHMARK(Converte)->Name("ConverteMoeda/Nova")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Converte)->Name("ConverteMoeda/Repetida")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
