/*
 * Keeps the state of each registered tool and sets it from the user's rights, option 15, the
 * journal and the participants setting. The setters tell AoMudar about a tool when its value
 * really changes, and the free routines end by handing the whole set to the main window, if there
 * is one. In HabilitaMenus the loop over the commands can only disable, and the lines after it
 * decide a few tools anew, so they must stay after it.
 */
#include "shell/Ferramentas.h"

#include "core/Direitos.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "shell/Comandos.h"
#include "shell/JanelaPrincipal.h"

namespace ledra {

Ferramentas::Ferramentas() {
    // An id found in both tables ends up as a single entry with the default state.
    for (const Comando& c : Comandos()) estados_[c.id] = {};
    for (const FerramentaMenu& m : FerramentasMenu()) estados_[m.id] = {};
}

EstadoFerramenta Ferramentas::Estado(const std::string& id) const {
    auto it = estados_.find(id);
    if (it == estados_.end()) return {false, false, false};
    return it->second;
}

bool Ferramentas::Habilita(const std::string& id, bool habilitada) {
    auto it = estados_.find(id);
    if (it == estados_.end()) return false;
    if (it->second.habilitada != habilitada) {
        it->second.habilitada = habilitada;
        Avisa(id);
    }
    return true;
}

bool Ferramentas::Mostra(const std::string& id, bool visivel) {
    auto it = estados_.find(id);
    if (it == estados_.end()) return false;
    if (it->second.visivel != visivel) {
        it->second.visivel = visivel;
        Avisa(id);
    }
    return true;
}

bool Ferramentas::Marca(const std::string& id, bool marcada) {
    auto it = estados_.find(id);
    if (it == estados_.end()) return false;
    if (it->second.marcada != marcada) {
        it->second.marcada = marcada;
        Avisa(id);
    }
    return true;
}

bool Ferramentas::Inclui(const std::string& id, EstadoFerramenta estado) {
    if (!estados_.emplace(id, estado).second) return false;
    Avisa(id);
    return true;
}

bool Ferramentas::Remove(const std::string& id) {
    if (estados_.erase(id) == 0) return false;
    // Told after the erase, so a listener that asks for Estado now reads the tool as disabled and
    // invisible.
    Avisa(id);
    return true;
}

namespace {

void Avisa(Sessao& s) {
    if (s.Principal && s.FerramentasPrincipal) s.Principal->AtualizaFerramentas(*s.FerramentasPrincipal);
}

}  // namespace

void HabilitaMenus(Sessao& s) {
    if (!s.FerramentasPrincipal) return;
    Ferramentas& f = *s.FerramentasPrincipal;
    for (int n = 1; n <= 199; ++n)
        if (AcessoOpcao(s, n) == SemAcesso) f.Habilita(IdFerramenta(n), false);
    // Overrides what the loop decided for "ID_037", and needs the loop to have dealt with "ID_038"
    // first.
    f.Habilita("ID_037", f.Habilitada("ID_038"));
    f.Habilita("ID_028", true);
    f.Habilita("ID_172", true);
    const bool opcao15 = s.Opcionais[15];
    // These three are written both ways, so a new value of option 15 takes effect on the next
    // call. With all three rights granted and the option on, "ID_132" is enabled and the other two
    // are disabled.
    f.Habilita("ID_132", AcessoOpcao(s, 132) > 0 && opcao15);
    f.Habilita("ID_129", AcessoOpcao(s, 129) > 0 && !opcao15);
    f.Habilita("ID_119", AcessoOpcao(s, 119) > 0 && !opcao15);
    Avisa(s);
}

void AtualizaMenuAposApuracao(Sessao& s) {
    if (!s.FerramentasPrincipal) return;
    bool achou = false;
    if (AcessoOpcao(s, 56) > 0 && s.Fonte.TabLancamentos) {
        try {
            // One seek of (992, month) on "LoteMêsDia": any day of the month.
            achou = LocalizaLancamento(s, 4, 0, s.MesAtual, 0, 992, true);
        } catch (...) {
            // A seek that fails counts as no entry found: the tool is disabled and the caller goes
            // on.
            achou = false;
        }
    }
    s.FerramentasPrincipal->Habilita("ID_056", achou);
    Avisa(s);
}

void AtualizaMenuParticipantes(Sessao& s) {
    if (!s.FerramentasPrincipal) return;
    s.FerramentasPrincipal->Mostra("ID_178", s.PossuiParticipante);
    Avisa(s);
}

}  // namespace ledra
