#pragma once
// The bytes the process's heap holds now (blocks handed out and not yet freed), for the tests of
// what a run keeps in memory: read at the run's own reports, the largest growth over the start
// is what the run held at once. Under the address sanitizer its allocator tells it (freed blocks
// waiting in its quarantine are not held); otherwise the C library's.
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
// the sanitizer's runtime (its header is not installed with every compiler)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ledra::teste {

inline long long MemoriaEmUso() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
#endif
}

// The largest growth of the heap over its size at construction, sampled at `Amostra`, which a run
// calls as it goes (every call of a long run costs little: one in `intervalo` reads the heap).
// `fora`, when given, is what not to count of the heap at each reading (the database engine's page
// caches, bounded per file, when the run's own holdings are measured).
class PicoMemoriaEmUso {
public:
    explicit PicoMemoriaEmUso(int intervalo = 256, std::function<long long()> fora = {})
        : intervalo_(intervalo), fora_(std::move(fora)), inicio_(Agora()) {}
    void Amostra() {
        if (++chamadas_ % intervalo_ == 0) Le();
    }
    // Bytes, the last reading included.
    long long Pico() {
        Le();
        return pico_;
    }

private:
    long long Agora() const { return MemoriaEmUso() - (fora_ ? fora_() : 0); }
    void Le() { pico_ = std::max(pico_, Agora() - inicio_); }
    int intervalo_;
    std::function<long long()> fora_;
    long long chamadas_ = 0;
    long long inicio_;
    long long pico_ = 0;
};

}  // namespace ledra::teste
