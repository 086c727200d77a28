#pragma once
// The tools of a batch's entry window: their table (id, caption and tip, in tool-bar order) and
// which of them may be used. The window shows this state and changes nothing of it by itself.
//
// The state is worked out again on every change that matters (the window's first activation, the
// edit mode switched, the first line written into an empty batch) from what it was and from the
// batch:
// - an empty batch leaves only "Editar" and "Fechar" (and, with full access, "Inserir" in edit mode,
//   which an empty batch turns on for a user with full access); a month from the active one on
//   closed (message 1460) keeps the edit mode and "Inserir" as they were, except in batch 995;
// - a batch with lines enables the tools that only read it; with full access "Marca", "Contabiliza"
//   and "Participante" follow the edit mode and "Inserir" too, while the batch's card is closed;
//   without full access "Editar" is disabled and the writing tools stay as they were (off, as the
//   window opens them).
#include <array>
#include <span>

namespace ledra {

class Sessao;

namespace grade {

enum class FerramentaLote {
    Editar,         // ID_04
    Inserir,        // ID_01
    Ficha,          // ID_13
    Marca,          // ID_05
    Participante,   // ID_14
    Contabiliza,    // ID_06
    Localizar,      // ID_02
    BuscaAvancada,  // ID_03
    Atualizar,      // ID_11
    Somatoria,      // ID_08
    Ordenar,        // ID_07
    Complemento,    // ID_12
    ZoomMenos,      // ID_22
    ZoomMais,       // ID_21
    Fechar,         // ID_20
    Grade,          // ID_09: the grid lines, by its key only (on neither the bar nor the pop-up menu)
};
inline constexpr int kFerramentasLote = 16;

struct DefFerramentaLote {
    FerramentaLote ferramenta;
    const char* id;
    const char* legenda;
    const char* dica;
    const char* curta;  // the caption on the tool bar, short enough for every tool to fit
    bool naBarra = true;  // placed on the tool bar (and in the pop-up menu)
};
// Every tool, in tool-bar order; the ones off the bar come last.
std::span<const DefFerramentaLote> TabelaFerramentasLote();

struct EstadoFerramentasLote {
    std::array<bool, kFerramentasLote> habilitada{};
    bool emEdicao = false;             // the sign "(em edição)": the batch is open for changes
    bool participanteVisivel = false;  // the company keeps participants

    bool Habilitada(FerramentaLote f) const { return habilitada[static_cast<size_t>(f)]; }
    void Habilita(FerramentaLote f, bool h) { habilitada[static_cast<size_t>(f)] = h; }
};

// What the tools depend on.
struct LoteFerramentas {
    int lote = 0;
    int nivelAcesso = 0;  // to the batch commands: 1 full access
    bool vazio = false;   // the batch has no line
    bool fichaAberta = false;  // the batch's card is open
    bool possuiParticipante = false;
};

// The state as the window opens: every tool enabled but "Inserir", "Marca", "Contabiliza" and
// "Participante"; not in edit mode.
EstadoFerramentasLote FerramentasIniciais(bool possuiParticipante);

// Works the state out again for the batch as it is (see the top of this file). The closed months
// are looked at only for an empty batch; 1460 is shown when one is closed.
void HabilitaFerramentasLote(Sessao& sessao, EstadoFerramentasLote& estado, const LoteFerramentas& lote);

// The edit mode switched by the tool "Editar": switching it on is refused (1460 shown) while a
// month from the active one on is closed, except in batch 995. Then the tools are worked out again.
// False when the switch was refused.
bool AlternaEdicaoLote(Sessao& sessao, EstadoFerramentasLote& estado, const LoteFerramentas& lote, bool ligar);

}  // namespace grade
}  // namespace ledra
