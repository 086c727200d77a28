// The digital bookkeeping file (ECD) and the MANAD file of a year on the posting benchmark's company
// (bench/DadosPostagem.h: 5,000 accounts, 500 cost centres, a tenth of the analytic accounts kept
// by centre, N entries, a fifth of them split over three centres), after the whole year has been
// posted. "Ecd/G" writes the complete journal (book form G), "Ecd/B" the daily balances (form B),
// "Manad" the MANAD file of the year (its pre-check walk included).
// Each reports the run's time, the file's size and lines, and the time of writing the same bytes
// with a plain buffered write (std::ofstream) beside it: `razao` is the run over that write.
//
// "CopiaEmpresa" takes the copy of the company's files the runs read, and lets it go.
//
// "In86" writes the four IN 86 files of the same year (chart, balances, entries, cost centres):
// its time, the records of each file, and the bytes written.
//
// N (the year's entries) is 1,000,000 unless LEDRA_BENCH_LANCAMENTOS says otherwise, for example
// LEDRA_BENCH_LANCAMENTOS=100000 for a quick look.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DadosPostagem.h"
#include "EmpresaSped.h"
#include "data/CopiaEmpresa.h"
#include "data/TravaEscrita.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/In86.h"
#include "taxfiles/Manad.h"

namespace fs = std::filesystem;

namespace {

using namespace ledra::bench;

// The benchmark's company made ready for the SPED files (EmpresaSped.h).
struct Empresa {
    Dados dados{"ecd"};
    EmpresaSped sped{dados};
    ledra::ServicoMensagensRoteiro& mensagens = sped.mensagens;
    ledra::Sessao& s = sped.s;
};

Empresa& Base() {
    static Empresa e;
    return e;
}

// The same bytes through a plain buffered write, for the ratio.
double EscritaSimples(const fs::path& origem, const fs::path& destino) {
    std::ifstream in(origem, std::ios::binary);
    std::vector<char> bloco(1 << 20);
    const auto t0 = std::chrono::steady_clock::now();
    {
        std::ofstream out(destino, std::ios::binary | std::ios::trunc);
        while (in.read(bloco.data(), static_cast<std::streamsize>(bloco.size())) || in.gcount() > 0)
            out.write(bloco.data(), in.gcount());
    }
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    fs::remove(destino);
    return t;
}

void Ecd(benchmark::State& estado, char livro) {
    Empresa& e = Base();
    for (auto _ : estado) {
        e.mensagens.Limpa();
        const auto t0 = std::chrono::steady_clock::now();
        const ledra::ResultadoEcd r = ledra::GeraEcd(e.s, ConfiguracaoSped(livro, 1, 11));
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(segundos);
        if (!r.Gerado) {
            estado.SkipWithError(("no file, message " + std::to_string(r.Mensagem)).c_str());
            break;
        }
        const double bytes = static_cast<double>(fs::file_size(r.Arquivo));
        const double simples = EscritaSimples(r.Arquivo, r.Arquivo.string() + ".copia");
        estado.counters["segundos"] = segundos;
        estado.counters["MiB"] = bytes / (1024.0 * 1024.0);
        estado.counters["linhas"] = static_cast<double>(r.Linhas);
        estado.counters["escrita_simples_s"] = simples;
        estado.counters["razao"] = simples > 0 ? segundos / simples : 0;
        fs::remove(r.Arquivo);
    }
    estado.counters["lancamentos"] = static_cast<double>(e.dados.lancamentos);
}

void Manad(benchmark::State& estado) {
    Empresa& e = Base();
    ledra::PedidoManad p;
    p.MesInicial = 1;
    p.MesFinal = 12;
    for (auto _ : estado) {
        e.mensagens.Limpa();
        const auto t0 = std::chrono::steady_clock::now();
        const ledra::ResultadoManad r = ledra::GeraManad(e.s, p);
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(segundos);
        if (!r.Gerado) {
            estado.SkipWithError(("no file, message " + std::to_string(r.Mensagem)).c_str());
            break;
        }
        estado.counters["segundos"] = segundos;
        estado.counters["MiB"] = static_cast<double>(fs::file_size(r.Arquivo)) / (1024.0 * 1024.0);
        estado.counters["linhas"] = static_cast<double>(r.Linhas);
        fs::remove(r.Arquivo);
    }
    estado.counters["lancamentos"] = static_cast<double>(e.dados.lancamentos);
}

void EcdG(benchmark::State& e) { Ecd(e, 'G'); }
void EcdB(benchmark::State& e) { Ecd(e, 'B'); }

void In86(benchmark::State& estado) {
    Empresa& e = Base();
    for (auto _ : estado) {
        e.mensagens.Limpa();
        const auto t0 = std::chrono::steady_clock::now();
        const ledra::ResultadoIn86 r = ledra::GeraArquivosIn86(e.s, ledra::OpcoesIn86{});
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(segundos);
        if (r.Mensagem != 1309) {
            estado.SkipWithError(("no files, message " + std::to_string(r.Mensagem)).c_str());
            break;
        }
        double bytes = 0;
        for (int k = 1; k <= 4; ++k) {
            const fs::path f = ledra::CaminhoArquivoIn86(e.s, k);
            bytes += static_cast<double>(fs::file_size(f));
            fs::remove(f);
        }
        estado.counters["segundos"] = segundos;
        estado.counters["MiB"] = bytes / (1024.0 * 1024.0);
        estado.counters["plano"] = static_cast<double>(r.Registros[ledra::kIn86Plano]);
        estado.counters["saldos"] = static_cast<double>(r.Registros[ledra::kIn86Saldos]);
        estado.counters["registros_lancamentos"] = static_cast<double>(r.Registros[ledra::kIn86Lancamentos]);
        estado.counters["centros"] = static_cast<double>(r.Registros[ledra::kIn86Centros]);
    }
    estado.counters["lancamentos"] = static_cast<double>(e.dados.lancamentos);
}

// The copy of the company's books the files are read from (data/CopiaEmpresa.h): the time it takes
// (the only time a run holds the books read, and so the longest a save of another station waits
// for a file being written: well inside the engine's 5 s), the time of pointing the session back
// and removing it, and the size of the files copied.
void Copia(benchmark::State& estado) {
    Empresa& e = Base();
    e.s.Conexao->LiberaLeituras();
    for (auto _ : estado) {
        ledra::TravaEscrita trava = ledra::TomaTravaEscrita(e.s);
        if (!trava) {
            estado.SkipWithError("writer lock not obtained");
            break;
        }
        const auto t0 = std::chrono::steady_clock::now();
        auto copia = std::make_unique<ledra::CopiaEmpresa>(e.s, trava);
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double bytes = 0;
        for (const auto& f : fs::directory_iterator(copia->Pasta())) bytes += static_cast<double>(f.file_size());
        const auto t1 = std::chrono::steady_clock::now();
        copia.reset();
        estado.SetIterationTime(segundos);
        estado.counters["segundos"] = segundos;
        estado.counters["volta_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        estado.counters["MiB"] = bytes / (1024.0 * 1024.0);
    }
    estado.counters["lancamentos"] = static_cast<double>(e.dados.lancamentos);
}

}  // namespace

BENCHMARK(Copia)->Name("CopiaEmpresa")->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(In86)->Name("In86")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(EcdG)->Name("Ecd/G")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(EcdB)->Name("Ecd/B")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Manad)->Name("Manad")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
