#pragma once
// Progress of a long process, and the event pump it runs while it works.
//
// Every process runs on the windows' thread. It tells the person how far it has gone through a
// `Progresso`: `Abre` shows the progress window with its first text, `Atualiza` moves the bar once
// per record, `Fecha` closes the window, and `ProcessaEventos` is the one pass of the event pump
// that the process runs per record (that is when a window's handlers, its Esc handler above all,
// get to run; the process reads the window's run flag afterwards).
//
// The window side implements it (a bar that paints at most every 50 ms plus the last state, a
// pump that runs at most every 50 ms, no input to other windows while the bar is open, no pump
// inside a pump); a headless run leaves the session's pointer empty, and tests use
// `ProgressoRoteiro`. Processes call the session functions below, which do nothing without one.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace ledra {

class Sessao;

class Progresso {
public:
    virtual ~Progresso() = default;
    // Shows the progress window with the bar at 0 % and this text; an open one starts again.
    virtual void Abre(std::string_view texto) = 0;
    // Moves the bar: a percent above 100 is 100, below 0 or not a number 0. An empty text shows
    // the percent (see TextoProgresso).
    virtual void Atualiza(double percentual, std::string_view texto) = 0;
    // Closes the window; harmless when none is open.
    virtual void Fecha() = 0;
    // The progress window is open (ProgressoAberto).
    virtual bool Aberto() const = 0;
    // One pass of the event pump.
    virtual void ProcessaEventos() = 0;
};

// ---- the routines processes call (each does nothing when the session has no progress)
// Opens the bar with `texto`, or with the text of message n when `texto` is empty.
void AbreProgresso(Sessao& sessao, int mensagem, std::string_view texto);
void AtualizaProgresso(Sessao& sessao, double percentual, std::string_view texto);
void FechaProgresso(Sessao& sessao);
bool ProgressoAberto(const Sessao& sessao);
// Inside a transaction of the session's connection, a write that a handler starts during the pass
// is refused as one kept out by another station (db::Conexao::MarcaEventosDaExecucao): it would
// otherwise go into the run's transaction and share its fate.
void ProcessaEventos(Sessao& sessao);
// Whether a run is in one of its passes of the event pump (ProcessaEventos, or a window's own pump
// marked by PassagemDaBomba): an event handled now comes in the middle of the run.
bool NaBombaDaExecucao();
// A pass of a run's event pump that does not go through ProcessaEventos (a window drawing a run's
// progress on its own bar), marked while it lasts.
class PassagemDaBomba {
public:
    PassagemDaBomba();
    ~PassagemDaBomba();
    PassagemDaBomba(const PassagemDaBomba&) = delete;
    PassagemDaBomba& operator=(const PassagemDaBomba&) = delete;
};

// ---- the arithmetic of the bar
// The percent drawn: above 100 is 100; below 0 or not a number is 0; otherwise the whole part.
int PercentualProgresso(double percentual);
// The text on the bar: the given text, or when empty the percent in the pattern "###" followed by
// "%" (so 0 gives only "%").
std::string TextoProgresso(double percentual, std::string_view texto);

// At most one "yes" per interval: the bar and the pump ask it before they paint or pump. The
// first question is always yes.
class Cadencia {
public:
    using Relogio = std::chrono::steady_clock;
    explicit Cadencia(std::chrono::milliseconds intervalo = std::chrono::milliseconds(50)) : intervalo_(intervalo) {}
    bool Vez(Relogio::time_point agora);
    bool Vez() { return Vez(Relogio::now()); }
    void Reinicia() { primeira_ = true; }

private:
    std::chrono::milliseconds intervalo_;
    Relogio::time_point ultima_{};
    bool primeira_ = true;
};

// A recording stand-in for tests.
class ProgressoRoteiro : public Progresso {
public:
    struct Passo {
        char tipo;  // 'A' Abre, 'U' Atualiza, 'F' Fecha, 'E' ProcessaEventos
        double percentual = 0;
        std::string texto;
    };
    std::vector<Passo> passos;
    bool aberto = false;

    void Abre(std::string_view texto) override;
    void Atualiza(double percentual, std::string_view texto) override;
    void Fecha() override;
    bool Aberto() const override { return aberto; }
    void ProcessaEventos() override { passos.push_back({'E', 0, {}}); }
};

}  // namespace ledra
