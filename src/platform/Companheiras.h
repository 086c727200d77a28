#pragma once
// Companion windows and marker cells: the rules behind MostraOcultaME and DesenhaCelula.
//
// A companion (the balance viewer beside the chart editor, a batch's entry card beside its batch
// window) is shown only while its owner is the active child of the main window. The window layer
// keeps the windows and the state below and asks these rules what to do; nothing here draws or
// touches a window.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace ledra {

// The state of one companion window.
struct EstadoJanela {
    bool Aberta = false;      // loaded
    bool Visivel = false;     // shown
    std::string Formularios;  // the three-digit ids of the owner windows, side by side ("033_")
};

// Companion kinds, the indexes of JanelasAuxiliares.
constexpr int CompanheiraVisorSaldo = 1;
constexpr int CompanheiraFicha = 2;

struct EstadoCompanheiras {
    std::array<EstadoJanela, 6> JanelasAuxiliares{};  // 0 to 5, by kind
    std::map<int, EstadoJanela> FichasVisiveis;       // per batch number: that batch's entry card
    int LoteAtual = 0;                                // the batch of the active batch window
};

// Step 1 of MostraOcultaME: whether the companion is to be seen. Not when the active child is
// minimised; yes when the active window's id, in three digits, occurs in the owner list;
// otherwise the caller's flag decides.
bool CompanheiraAparece(bool filhaAtivaMinimizada, int idJanelaAtiva, std::string_view formularios, bool flag);

enum class AcaoJanela { Nenhuma, Mostra, Oculta };
// Step 3: a loaded, hidden companion to be seen is shown; a loaded, shown one not to be seen is
// hidden; the state follows. A companion that is not loaded is never loaded here.
AcaoJanela AplicaVisibilidade(EstadoJanela& estado, bool aparece);

// The state a call of MostraOcultaME works on: element 1 for the viewer, the card of batch
// LoteAtual for kind 2 (whose owners are those of element 2), the element of any other kind
// (only its flag). Null for a kind outside 0 to 5.
EstadoJanela* EstadoDaCompanheira(EstadoCompanheiras& estado, int tipo);

// A marker cell drawn by DesenhaCelula: its top-left corner in pixels and its flags.
struct MarcaCelula {
    int32_t Esquerda = 0;
    int32_t Topo = 0;
    bool Marcada = false;
    bool Exibida = false;
    bool Ativa = false;
    int16_t Reserva = 0;
};

enum class GlifoMarca { Apagado, Inativo, Marcado, Desmarcado };
// What DesenhaCelula draws: nothing (erased) when not shown, the inactive glyph when not active,
// otherwise the marked or unmarked glyph.
GlifoMarca GlifoDe(const MarcaCelula& m);

}  // namespace ledra
