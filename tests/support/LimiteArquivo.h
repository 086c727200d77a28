#pragma once
// The files this process writes limited to a size, as a folder without more room leaves them: a
// write past the limit fails (the engine reports a full disk). The limit goes with the object.
#include <signal.h>
#include <sys/resource.h>

namespace ledra::teste {

class LimiteArquivo {
public:
    explicit LimiteArquivo(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &antes_);
        sinal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit l = antes_;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~LimiteArquivo() {
        ::setrlimit(RLIMIT_FSIZE, &antes_);
        ::signal(SIGXFSZ, sinal_);
    }
    LimiteArquivo(const LimiteArquivo&) = delete;
    LimiteArquivo& operator=(const LimiteArquivo&) = delete;

private:
    rlimit antes_{};
    sighandler_t sinal_ = SIG_DFL;
};

}  // namespace ledra::teste
