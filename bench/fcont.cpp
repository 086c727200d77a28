// The FCONT derived from the digital bookkeeping file (ECD) of January to November of the posting
// benchmark's company (bench/DadosPostagem.h: 5,000 accounts, 500 cost centres, N entries over the
// year, every one posted), in book form G (the complete journal), with "Enviar registros I200 e
// I250" ("Fcont/I200": every entry of the book carried) and without it ("Fcont/SemI200"). The ECD
// is written once per N; the company stays open, as the FCONT reads the active chart.
// `pico_mb` is the process's peak resident memory during the derivation, `inicio_mb` its resident
// memory when the derivation began (so `pico_mb - inicio_mb` is what it took), `origem_mb` the
// size of the ECD, `destino_mb` and `linhas` the FCONT's.
//
// N is 100,000. With LEDRA_BENCH_FCONT_MILHAO=1 the 1,000,000-entry year runs too (the ECD takes
// a few minutes to write: posting the year and the ECD run).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "DadosPostagem.h"
#include "EmpresaSped.h"
#include "PicoMemoria.h"
#include "platform/Sessao.h"
#include "taxfiles/Fcont.h"

namespace fs = std::filesystem;

namespace {

using namespace ledra::bench;

// The company of one N, open, and its ECD.
struct Base {
    Dados dados;
    EmpresaSped empresa{dados};
    fs::path ecd;
    explicit Base(long n) : dados("fcont", n) {
        ecd = EscreveEcd(empresa.s, 'G', 1, 11, dados.pasta / "ecd.txt");
        empresa.mensagens.Limpa();
    }
};

Base& DoN(long n) {
    static std::map<long, std::unique_ptr<Base>> porN;
    auto& b = porN[n];
    if (!b) b = std::make_unique<Base>(n);
    return *b;
}

void Fcont(benchmark::State& estado, bool i200) {
    const long n = estado.range(0);
    Base* b = BaseOuErro(estado, [n]() -> Base& { return DoN(n); });
    if (!b) return;
    ledra::OpcoesFcont opcoes;
    opcoes.I200 = i200;
    const fs::path destino = b->dados.pasta / "fcont.txt";
    for (auto _ : estado) {
        const ledra::ResultadoSped r =
            ExecucaoMedida(estado, [&] { return ledra::GeraFcont(b->empresa.s, b->ecd, destino, opcoes); });
        if (!r.Gerado) {
            estado.SkipWithError(("no file, message " + std::to_string(r.Mensagem)).c_str());
            break;
        }
        estado.counters["linhas"] = static_cast<double>(r.Linhas);
        estado.counters["origem_mb"] = static_cast<double>(fs::file_size(b->ecd)) / (1024.0 * 1024.0);
        estado.counters["destino_mb"] = static_cast<double>(fs::file_size(destino)) / (1024.0 * 1024.0);
        fs::remove(destino);
    }
    estado.counters["lancamentos"] = static_cast<double>(n);
}

void ComI200(benchmark::State& e) { Fcont(e, true); }
void SemI200(benchmark::State& e) { Fcont(e, false); }

void Registra() {
    const char* milhao = getenv("LEDRA_BENCH_FCONT_MILHAO");
    const bool comMilhao = milhao && *milhao && std::string(milhao) != "0";
    for (auto [nome, f] : {std::pair{"Fcont/I200", &ComI200}, std::pair{"Fcont/SemI200", &SemI200}}) {
        auto* b = benchmark::RegisterBenchmark(nome, f)->Arg(100000);
        if (comMilhao) b->Arg(1000000);
        b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    }
}

const bool registrado = (Registra(), true);

}  // namespace
