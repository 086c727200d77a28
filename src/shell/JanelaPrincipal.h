#pragma once
// The main window as the engine sees it. The start-up, the dispatcher and the changes of company,
// period and currency (shell/Inicializacao.h, shell/Despachante.h, shell/TrocaSessao.h) talk to
// the windows only through this interface: the Qt main window `MDISistema` implements it, tests
// use a scripted fake. The session points at it (`Sessao::Principal`).
//
// Conventions: every call returns when the window's part is done (a modal window has closed);
// a call that opens a window returns false when that window does not exist in this version, and
// the engine then tells the person so (message 5000). Failures inside the window are the window's
// to pass over; these calls do not throw.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace ledra {

struct Comando;
class Ferramentas;

// The three pickers of the session changes. Each is shown modally and leaves its result in the
// session's hand-over variables, as the pickers always do: RetornoSelecao (empty when cancelled)
// and, for the currency picker, IndiceSelecao = the slot.
enum class Seletor { Empresa, Periodo, Moeda };

class JanelaPrincipal {
public:
    virtual ~JanelaPrincipal() = default;

    // ---- start-up and shutdown
    // The about box, shown without blocking and owned by the main window (the splash at start-up,
    // command 191). The window sets Sessao::SobreAberto while it is loaded.
    virtual void MostraSobre() = 0;
    // The focus to the about box's OK button (when it is loaded).
    virtual void FocaSobre() = 0;
    // The background colour of the child-window area, as red + 256 green + 65536 blue.
    virtual void DefineCorFundo(long cor) = 0;
    virtual long CorFundo() const = 0;
    // The colour dialog preset with `atual`; the colour chosen, or nothing when cancelled.
    virtual std::optional<long> EscolheCor(long atual) = 0;
    // The five status-bar panels (1 company, 2 company name, 3 user, 4 currency, 5 period).
    virtual void DefineBarraStatus(const std::array<std::string, 5>& paineis) = 0;
    // Shows the main window itself (start-up steps 20 to 23: the strip, the window, the batch
    // window arrays with their element 0), pumping events as it goes.
    virtual void MostraJanela() = 0;
    // The conversion notes `frmVersao6`, modally.
    virtual void MostraNotasConversao() = 0;
    // The diagnosis `frmDiagnostico`, without blocking, owned by the main window (after a
    // conversion at start-up). False when the window does not exist in this version.
    virtual bool AbreDiagnostico() = 0;
    // One pass of the event pump.
    virtual void ProcessaEventos() = 0;
    // Asks the main window to close (command 28): the window runs its close question
    // (ConfirmaEncerramento) and, on Yes, the shutdown (EncerraPrincipal).
    virtual void FechaJanelaPrincipal() = 0;
    // Unloads every window but the main one, all or none: every window is asked first (its own
    // question, its refusals) and each then runs its own unload. False when one stays open
    // ("Cancelar", a save not done, busy): then no window has been closed.
    virtual bool UnloadTudo() = 0;
    // Closes the help viewer's windows (shutdown).
    virtual void FechaAjuda() = 0;

    // ---- commands
    // Shows the command's modal window (`comando.janela`) and returns when it has closed; the
    // dispatcher has set the hand-over values of the table before.
    virtual bool AbreModal(const Comando& comando) = 0;
    // Shows the command's window without blocking, owned by the main window (calendar 183,
    // calculator 184).
    virtual bool AbreNaoBloqueante(const Comando& comando) = 0;
    // The child-window openers: n is a command or window id as the dispatcher passes it
    // (33, 37..40, 50..56 and batch windows 901..1899 to AbreEditor; 100..159 to AbreRelatorio;
    // 181 to AbreVisualizadorTexto). Each creates the window on first use, restores a minimised
    // one, brings it forward and lists it in "Janelas".
    virtual bool AbreEditor(int n) = 0;
    virtual bool AbreRelatorio(int n) = 0;
    virtual bool AbreVisualizadorTexto(int n) = 0;
    // A child window is active (the arrange commands do nothing without one).
    virtual bool TemJanelaAtiva() const = 0;
    // Arranges the child windows (ArranjoJanelas).
    virtual void Organiza(int arranjo) = 0;
    // Opens the help file in the help viewer (it exists: the engine has checked).
    virtual void AbreAjuda(const std::filesystem::path& arquivo) = 0;

    // ---- pickers of the session changes
    virtual void MostraSeletor(Seletor seletor) = 0;

    // ---- tools: the state changed (also told per tool through Ferramentas::AoMudar)
    virtual void AtualizaFerramentas(const Ferramentas& ferramentas) = 0;
};

}  // namespace ledra
