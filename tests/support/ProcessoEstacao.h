#pragma once
// Another station as a process of its own, driven by one-letter commands: the child runs `corpo`
// with a channel to read the commands from and to answer on, then ends; the parent sends commands
// and waits for answers. The child is killed when the object goes, whatever it was doing. Nothing
// of the parent's databases may be open across the fork (SQLite's own state would be copied).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

namespace ledra::teste {

class ProcessoEstacao {
public:
    // The child's side: the commands in, the answers out.
    class Canal {
    public:
        Canal(int entrada, int saida) : entrada_(entrada), saida_(saida) {}
        // The next command; 0 when the parent is gone.
        char Le() {
            char c = 0;
            return ::read(entrada_, &c, 1) == 1 ? c : 0;
        }
        void Escreve(char c) {
            if (::write(saida_, &c, 1) != 1) ::_exit(4);
        }

    private:
        int entrada_, saida_;
    };

    explicit ProcessoEstacao(const std::function<void(Canal&)>& corpo) {
        int comandos[2], respostas[2];
        if (::pipe(comandos) != 0 || ::pipe(respostas) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(comandos[1]);
            ::close(respostas[0]);
            Canal canal(comandos[0], respostas[1]);
            int saida = 0;
            try {
                corpo(canal);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "estação: %s\n", e.what());
                saida = 3;
            } catch (...) {
                saida = 3;
            }
            ::_exit(saida);
        }
        ::close(comandos[0]);
        ::close(respostas[1]);
        comandos_ = comandos[1];
        respostas_ = respostas[0];
    }
    ~ProcessoEstacao() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int st = 0;
            ::waitpid(pid_, &st, 0);
        }
        ::close(comandos_);
        ::close(respostas_);
    }
    ProcessoEstacao(const ProcessoEstacao&) = delete;
    ProcessoEstacao& operator=(const ProcessoEstacao&) = delete;

    // Sends a command; false when the child is gone.
    bool Manda(char c) { return ::write(comandos_, &c, 1) == 1; }
    // The child's next answer within `espera`; none when nothing came or it ended.
    std::optional<char> Resposta(std::chrono::milliseconds espera) {
        pollfd p{respostas_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(espera.count())) <= 0) return std::nullopt;
        char c = 0;
        if (::read(respostas_, &c, 1) != 1) return std::nullopt;
        return c;
    }

private:
    pid_t pid_ = -1;
    int comandos_ = -1, respostas_ = -1;
};

}  // namespace ledra::teste
