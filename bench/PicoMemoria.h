#pragma once
// The process's peak resident memory for the benchmarks that report one: a counter reset before
// the measured run, read after it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <string>

namespace ledra::bench {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when it cannot be read.
inline long CampoStatusKb(const std::string& nome) {
    std::ifstream f("/proc/self/status");
    for (std::string linha; std::getline(f, linha);)
        if (linha.rfind(nome + ":", 0) == 0) return std::stol(linha.substr(nome.size() + 1));
    return -1;
}

// Starts a new peak: what the allocator keeps of freed memory goes back first, then the kernel's
// high-water mark is set to the resident size of now. False when the mark cannot be reset.
inline bool ZeraPico() {
    malloc_trim(0);
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return static_cast<bool>(f);
}

// The peak resident memory in MB since ZeraPico (since the process began when it was not reset).
inline double PicoMB() {
    long kb = CampoStatusKb("VmHWM");
    if (kb < 0) {
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        kb = uso.ru_maxrss;  // Linux gives kilobytes
    }
    return static_cast<double>(kb) / 1024.0;
}

// One measured run: `execucao` timed as the iteration's time, with the process's peak resident
// memory during it (`pico_mb`) and its resident memory when it began (`inicio_mb`). Answers what
// `execucao` answered.
template <class F>
auto ExecucaoMedida(benchmark::State& estado, F&& execucao) {
    ZeraPico();
    const double inicio = static_cast<double>(CampoStatusKb("VmRSS")) / 1024.0;
    const auto t0 = std::chrono::steady_clock::now();
    auto r = execucao();
    estado.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    estado.counters["pico_mb"] = PicoMB();
    estado.counters["inicio_mb"] = inicio;
    return r;
}

// The data of a benchmark built on first use; null, with the benchmark ended as an error, when
// they cannot be built.
template <class F>
auto BaseOuErro(benchmark::State& estado, F&& monta) -> decltype(&monta()) {
    try {
        return &monta();
    } catch (const std::exception& e) {
        estado.SkipWithError(e.what());
        for (auto _ : estado) {
        }
        return nullptr;
    }
}

}  // namespace ledra::bench
