#pragma once
// The rules of the currency picker `SelectMoeda` ("Seleção de Moedas"), window id 3: the ten
// currency slots of the currency file, the active one highlighted, and the pick of a registered
// slot. The window shows the workbook `Grade()` in its grid and calls these operations from its
// events; tests drive them headless.
#include <array>
#include <memory>
#include <string>

#include "platform/workbook/Pasta.h"

namespace ledra {

class Sessao;

inline constexpr int ID_SELECT_MOEDA = 3;
inline constexpr const char* TEXTO_MOEDA_SEM_SIGLA = "???";
inline constexpr const char* TEXTO_MOEDA_NAO_CADASTRADA = "Não cadastrada no Tarvelon.";
// Row colours (0x00BBGGRR).
inline constexpr int32_t COR_MOEDA_ATIVA = 0xC0FFFF;       // light yellow fill
inline constexpr int32_t COR_MOEDA_CADASTRADA = 0x800000;  // dark blue text
inline constexpr int32_t COR_MOEDA_AUSENTE = 0x0000FF;     // red text

// The six lines of each of the ten slots of the currency file, read in one pass. A missing file
// is first created with its default contents (LeMoedas, messages 24 and 224). MoedaAtual and
// TextosMoeda are as they were afterwards. A file that cannot be read, or has fewer than sixty
// lines, throws std::system_error.
std::array<std::array<std::string, 6>, 10> LeTodasMoedas(Sessao& sessao);

class SelecaoMoeda {
public:
    enum class Resultado { Fica, Fecha };

    explicit SelecaoMoeda(Sessao& sessao);

    // Ten rows (row i + 1 for slot i): 1 "Cdg" the slot, 2 "Sigla" the symbol or "???", 3
    // "Descrição" the description or "Não cadastrada no Tarvelon.".
    planilha::Pasta& Grade() { return *grade_; }
    std::shared_ptr<planilha::Pasta> GradeCompartilhada() const { return grade_; }

    // Loads the slots. A failure is reported, MoedaAtual and TextosMoeda are put back, and the
    // window closes at its first activation.
    void Carrega();
    bool FechaAoAtivar() const { return fechaAoAtivar_; }
    // Query-only (or no) access: the Selecionar button is disabled and nothing picks.
    bool PodeSelecionar() const { return nivel_ == 1; }

    int LinhaCursor() const { return linha_; }
    int ColunaCursor() const { return coluna_; }
    void AoMudarSelecao();
    void PosicionaCursor();
    // A digit 0..9 of the main keyboard row: the cursor goes to that slot's row.
    void Digito(int slot);

    // Selecionar: a slot that is not registered shows message 152 and the window stays.
    Resultado Seleciona();
    // A double click on a cell of the list.
    Resultado DuploClique(int linha, int coluna);
    // The right button (row as the grid's hit test gives it): the cursor moves there and the
    // pick runs; nothing when the window was opened for editing.
    Resultado CliqueDireito(int linha, int coluna);
    void Fecha();
    void Descarrega();

private:
    Sessao& s_;
    std::shared_ptr<planilha::Pasta> grade_;
    bool edicao_ = false;
    bool fechaAoAtivar_ = false;
    int nivel_ = 0;
    int linha_ = 1, coluna_ = 3;
};

}  // namespace ledra
