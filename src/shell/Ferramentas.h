#pragma once
// The state of the main window's tools (enabled, visible, checked) kept by the engine, and the
// routines that set it from the user's rights, the options and the active company and month.
//
// The window layer keeps one action per tool id and mirrors this state: it listens through
// `AoMudar` (called once per tool whose state changed) or reads `Estado` whenever it likes.
// Tools the table does not name (window-list tools the window adds) can be registered with
// `Inclui` and dropped with `Remove`.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ledra {

class Sessao;

struct EstadoFerramenta {
    bool habilitada = true;
    bool visivel = true;
    bool marcada = false;
};

class Ferramentas {
public:
    // Every command of the table and every menu/sub-menu tool, enabled and visible.
    Ferramentas();

    // The state of a tool; an id not registered reads as disabled, invisible, unchecked.
    EstadoFerramenta Estado(const std::string& id) const;
    bool Existe(const std::string& id) const { return estados_.count(id) != 0; }
    bool Habilitada(const std::string& id) const { return Estado(id).habilitada; }
    bool Visivel(const std::string& id) const { return Estado(id).visivel; }

    // Setters; an id not registered is passed over (answer no). AoMudar runs only on a change.
    bool Habilita(const std::string& id, bool habilitada);
    bool Mostra(const std::string& id, bool visivel);
    bool Marca(const std::string& id, bool marcada);

    // A tool added at run time (a window-list tool): false when the id exists already.
    bool Inclui(const std::string& id, EstadoFerramenta estado = {});
    bool Remove(const std::string& id);

    const std::map<std::string, EstadoFerramenta>& Todas() const { return estados_; }

    // Told the id of each tool whose state changed.
    std::function<void(const std::string& id)> AoMudar;

private:
    void Avisa(const std::string& id) {
        if (AoMudar) AoMudar(id);
    }
    std::map<std::string, EstadoFerramenta> estados_;
};

// The routines below act on `sessao.FerramentasPrincipal`; they do nothing when it is empty.

// Tools by rights and option 15 (at start-up, at a change of company, on the OK of the options):
// 1. each command 1..199 whose AcessoOpcao is 0 is disabled (never enabled here);
// 2. "ID_037" takes the enabled state of "ID_038";
// 3. "ID_028" and "ID_172" are enabled;
// 4. "ID_132" enabled when AcessoOpcao(132) > 0 and option 15 is on;
// 5. "ID_129" and "ID_119" each enabled when its AcessoOpcao > 0 and option 15 is off.
void HabilitaMenus(Sessao& sessao);

// "ID_056" enabled when the journal holds an entry of batch 992 in MesAtual (one quiet seek on
// "LoteMêsDia") and AcessoOpcao(56) > 0; disabled otherwise (also when the journal is not open).
// Runs at start-up, after every change that reopens the journal or changes the month, and after
// the result closing closes or undoes a closing.
void AtualizaMenuAposApuracao(Sessao& sessao);

// "ID_178" visible when PossuiParticipante, invisible otherwise.
void AtualizaMenuParticipantes(Sessao& sessao);

}  // namespace ledra
