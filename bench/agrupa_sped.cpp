// The merge of SPED files (AgrupaSped) of two halves of a year: the digital bookkeeping files
// (ECD) of January to June and of July to November of the posting benchmark's company
// (bench/DadosPostagem.h: 5,000 accounts, 500 cost centres, N entries over the year, every one
// posted), in book form G (the complete journal) and B (the daily balances). The halves are
// written once per N, the company is then closed, and each merge runs on its own in the process:
// `pico_mb` is the process's peak resident memory during the merge, `inicio_mb` its resident
// memory when the merge began (so `pico_mb - inicio_mb` is what the merge took), `origens_mb`
// the size of the two halves, `linhas` the merged file's.
//
// N is 100,000. With LEDRA_BENCH_AGRUPA_MILHAO=1 the 1,000,000-entry year runs too (the halves
// take a few minutes to write: posting the year and two ECD runs). With LEDRA_BENCH_AGRUPA_PASTA
// the halves are written into <that folder>/<N> and kept there.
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
#include "platform/messages/ServicoMensagens.h"
#include "taxfiles/AgrupaSped.h"
#include "taxfiles/Ecd.h"

namespace fs = std::filesystem;

namespace {

using namespace ledra::bench;

// The halves of one N, in forms G and B, in a folder of their own.
struct Metades {
    fs::path pasta;
    bool guarda = false;
    std::map<char, std::pair<fs::path, fs::path>> livros;
    ~Metades() {
        std::error_code ec;
        if (!guarda) fs::remove_all(pasta, ec);
    }
};

std::unique_ptr<Metades> Escreve(long n) {
    auto m = std::make_unique<Metades>();
    if (const char* guarda = getenv("LEDRA_BENCH_AGRUPA_PASTA"); guarda && *guarda) {
        m->pasta = fs::path(guarda) / std::to_string(n);
        m->guarda = true;
        fs::create_directories(m->pasta);
    } else {
        std::string modelo = "/tmp/ledra-bench-agrupa-XXXXXX";
        m->pasta = mkdtemp(modelo.data());
    }
    Dados dados("agrupa", n);
    EmpresaSped empresa{dados};
    ledra::Sessao& s = empresa.s;
    for (char livro : {'G', 'B'}) {
        auto metade = [&](int de, int ate) {
            return EscreveEcd(s, livro, de, ate, m->pasta / (std::string(1, livro) + "_" + std::to_string(de) + ".txt"));
        };
        m->livros[livro] = {metade(1, 6), metade(7, 11)};
    }
    return m;
}

Metades& Base(long n) {
    static std::map<long, std::unique_ptr<Metades>> porN;
    auto& m = porN[n];
    if (!m) m = Escreve(n);
    return *m;
}

void Agrupa(benchmark::State& estado, char livro) {
    const long n = estado.range(0);
    Metades* m = BaseOuErro(estado, [n]() -> Metades& { return Base(n); });
    if (!m) return;
    const auto& [primeira, segunda] = m->livros.at(livro);
    const fs::path destino = m->pasta / "agrupado.txt";
    ledra::ServicoMensagensRoteiro mensagens;
    mensagens.respostaPadrao = ledra::RespostaSim;
    ledra::Sessao s;
    s.Mensagens = &mensagens;
    for (auto _ : estado) {
        const ledra::ResultadoSped r = ExecucaoMedida(estado, [&] {
            return ledra::AgrupaSped(s, {fs::path(), primeira, segunda, fs::path(), fs::path()}, destino);
        });
        if (!r.Gerado) {
            estado.SkipWithError(("no file, message " + std::to_string(r.Mensagem)).c_str());
            break;
        }
        estado.counters["linhas"] = static_cast<double>(r.Linhas);
        estado.counters["origens_mb"] =
            static_cast<double>(fs::file_size(primeira) + fs::file_size(segunda)) / (1024.0 * 1024.0);
        estado.counters["destino_mb"] = static_cast<double>(fs::file_size(destino)) / (1024.0 * 1024.0);
        fs::remove(destino);
    }
    estado.counters["lancamentos"] = static_cast<double>(n);
}

void AgrupaG(benchmark::State& e) { Agrupa(e, 'G'); }
void AgrupaB(benchmark::State& e) { Agrupa(e, 'B'); }

void Registra() {
    const char* milhao = getenv("LEDRA_BENCH_AGRUPA_MILHAO");
    const bool comMilhao = milhao && *milhao && std::string(milhao) != "0";
    for (auto [nome, f] : {std::pair{"AgrupaSped/G", &AgrupaG}, std::pair{"AgrupaSped/B", &AgrupaB}}) {
        auto* b = benchmark::RegisterBenchmark(nome, f)->Arg(100000);
        if (comMilhao) b->Arg(1000000);
        b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    }
}

const bool registrado = (Registra(), true);

}  // namespace
