#pragma once
// The signal of a write that waits for a company's files (the shared lock on "EsperaGravacao.lock"
// in the company's folder, held while the write waits for the write locks), seen from a test: the
// event a test of a waiting write waits for, instead of a fixed time. Seen by any thread or process
// (the lock belongs to the descriptor that took it).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace ledra::teste {

// Whether a write holds the signal now: it cannot be taken alone. Taken alone for an instant only,
// as a run's look takes it.
inline bool EscritaEsperando(const std::filesystem::path& pastaEmpresa) {
    const int fd = ::open((pastaEmpresa / "EsperaGravacao.lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool livre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return !livre;
}

// Waits, `limite` at most, until a write holds the signal, or `desiste` answers yes. Whether it was
// seen.
inline bool EsperaEscritaEsperando(const std::filesystem::path& pastaEmpresa,
                                   std::chrono::milliseconds limite = std::chrono::seconds(5),
                                   const std::function<bool()>& desiste = nullptr) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    while (!EscritaEsperando(pastaEmpresa)) {
        if ((desiste && desiste()) || std::chrono::steady_clock::now() >= fim) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace ledra::teste
