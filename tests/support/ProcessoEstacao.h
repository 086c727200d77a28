#pragma once
// Another station as a process of its own, driven by one-letter commands: the child runs `corpo`
// with a channel to read the commands from and to answer on (a letter, or a line), then ends; the
// parent sends commands and waits for answers. The child is killed when the object goes, whatever
// it was doing, unless it was ended before (`Encerra`). Nothing of the parent's databases may be
// open across the fork (SQLite's own state would be copied). The one fork, pipe and kill of the
// tests' stations: EstacaoEmProcesso, EscritaEmOutroProcesso and ArquivosRetidos are built on it.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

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
        void Escreve(char c) { Envia(std::string(1, c)); }
        // A line (its line breaks made blanks), ended by a line break.
        void EscreveLinha(std::string linha) {
            for (char& ch : linha)
                if (ch == '\n') ch = ' ';
            Envia(linha + "\n");
        }

    private:
        void Envia(const std::string& t) {
            if (::write(saida_, t.data(), t.size()) != static_cast<ssize_t>(t.size())) ::_exit(4);
        }
        int entrada_, saida_;
    };

    explicit ProcessoEstacao(const std::function<void(Canal&)>& corpo) {
        int comandos[2], respostas[2];
        if (::pipe(comandos) != 0) throw std::runtime_error("pipe");
        if (::pipe(respostas) != 0) {
            ::close(comandos[0]);
            ::close(comandos[1]);
            throw std::runtime_error("pipe");
        }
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
    // The child's next answer (a letter) within `espera`; none when nothing came or it ended.
    std::optional<char> Resposta(std::chrono::milliseconds espera) {
        if (buffer_.empty() && !Recebe(espera)) return std::nullopt;
        const char c = buffer_.front();
        buffer_.erase(0, 1);
        return c;
    }
    // The child's next line within `espera`, without its line break; none when no whole line came
    // or it ended.
    std::optional<std::string> Linha(std::chrono::milliseconds espera) {
        const auto limite = Relogio::now() + espera;
        for (;;) {
            if (const size_t fim = buffer_.find('\n'); fim != std::string::npos) {
                std::string l = buffer_.substr(0, fim);
                buffer_.erase(0, fim + 1);
                return l;
            }
            // what came already is looked at even when the time is over
            const auto resta = std::max(std::chrono::milliseconds(0),
                                        std::chrono::duration_cast<std::chrono::milliseconds>(limite - Relogio::now()));
            if (!Recebe(resta)) return std::nullopt;
        }
    }
    // Tells the child `fim` and waits up to `espera` for it to end by itself (a station still
    // waiting for another's reads is not waited for longer): then it is killed.
    void Encerra(char fim, std::chrono::milliseconds espera) {
        if (pid_ <= 0) return;
        Manda(fim);
        const auto limite = Relogio::now() + espera;
        int st = 0;
        while (::waitpid(pid_, &st, WNOHANG) == 0) {
            if (Relogio::now() > limite) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &st, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
    }

private:
    using Relogio = std::chrono::steady_clock;
    // What the child wrote within `espera`, added to the buffer; false when nothing came.
    bool Recebe(std::chrono::milliseconds espera) {
        pollfd p{respostas_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(espera.count())) <= 0) return false;
        char b[256];
        const ssize_t n = ::read(respostas_, b, sizeof b);
        if (n <= 0) return false;
        buffer_.append(b, static_cast<size_t>(n));
        return true;
    }
    pid_t pid_ = -1;
    int comandos_ = -1, respostas_ = -1;
    std::string buffer_;
};

}  // namespace ledra::teste
