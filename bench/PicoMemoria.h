#pragma once
// The process's peak resident memory for the benchmarks that report one: a counter reset before
// the measured run, read after it.
#include <malloc.h>
#include <sys/resource.h>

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

}  // namespace ledra::bench
