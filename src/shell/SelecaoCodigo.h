#pragma once
// The field-code picker `SelectCodigo` ("Seleção de Código"): the rules of the window, kept apart
// from it so that they run headless. The window shows the workbook held here (one sheet per tab)
// and turns its tab clicks, cursor moves and pick gestures into the calls below.
//
// One picker serves the whole session: its last tab (`Sessao::AbaCodigos`), the current row of
// each sheet (`Sessao::LinhaAbaCodigos`) and the row height (`Sessao::AlturaLinhaCodigos`) live
// in the session, so it reopens where it was left.
//
// Hand-over: the caller puts the tab mask in `RetornoSelecao` (nine characters, one per tab; "X"
// disables the tab, a shorter mask is padded with "X"), sets `CodigoParaImportacao` for import
// fields, and reads the result: `RetornoSelecao` empty when nothing was picked, otherwise the
// code of the first pick followed by its caption; `ItensSelecionados` every pick in order as the
// code, the width in three digits and the caption ("E004040Nome da Empresa (40 Caracteres)"),
// left as it was when nothing was picked. `AbertoParaEdicao` makes the picker browse only.
//
// Tabs 1 to 9 show sheets 1 to 9; in import mode tab 2 shows sheet 10 ("Importa PLC"), tab 3
// sheet 11, tab 8 sheet 12 and tab 9 sheet 13.
#include <array>
#include <memory>
#include <string>

#include "platform/workbook/Pasta.h"

namespace ledra {

class Sessao;

constexpr int AbasCodigos = 9;
// Selections of this many rows or more are refused with message 1350.
constexpr long LimiteLinhasCodigos = 900;

// The sheet a tab shows: its own number, or in import mode the import sheet of tabs 2, 3, 8, 9.
int FolhaDaAbaCodigos(int aba, bool importacao);
// The tab of a sheet shown: sheets 10 to 13 give tabs 2, 3, 8 and 9; any other its own number.
int AbaDaFolhaCodigos(int folha);

// Fills a sheet from Mensagens (sheet 6) or Fórmulas (sheet 7) in key order: code "M" or "F"
// with the number in three digits, the text as caption, width 50; MaxRow the number of records,
// and one empty row (which cannot be picked) when there is none.
void MontaFolhaTextosCodigos(Sessao& sessao, planilha::Pasta& pasta, int folha);

class SelecaoCodigo {
public:
    // Holds the session; the workbook is built by Abre.
    explicit SelecaoCodigo(Sessao& sessao);

    // The opening: builds the vocabulary and the message and formula sheets, restores each
    // sheet's row, chooses the tab (the one last shown, or the first enabled one when the mask
    // disables it), reads the mask from RetornoSelecao and empties it. Steps that fail are passed
    // over.
    void Abre();

    planilha::Pasta& Pasta() { return *pasta_; }
    std::shared_ptr<planilha::Pasta> PastaCompartilhada() const { return pasta_; }

    bool Importacao() const { return importacao_; }
    bool SomenteConsulta() const;  // opened browse only: Selecionar hidden, no gesture picks
    bool AbaHabilitada(int aba) const { return aba >= 1 && aba <= AbasCodigos && habilitada_[aba]; }
    int AbaAtual() const;          // the tab selected
    int FolhaMostrada() const;     // the sheet shown

    // A tab change, by the person or by the picker itself: shows the tab's sheet. A disabled or
    // unknown tab changes nothing.
    void MudaAba(int aba);
    // The cursor moved on the sheet shown: its row is remembered for that sheet.
    void CursorMudou();

    // Picks the selected rows (Selecionar, double click, Enter, right button). Returns true when
    // something was picked and the window is to close; false leaves it open (browse only, the
    // cursor on a heading or a row of width 0, message 1350 for 900 rows or more).
    bool Escolhe();

    // The window unloads, whatever the way: the tab of the sheet shown is remembered.
    void Fecha();

private:
    Sessao& sessao_;
    std::shared_ptr<planilha::Pasta> pasta_;
    bool importacao_ = false;
    std::array<bool, AbasCodigos + 1> habilitada_{};
    int aba_ = 1;
};

}  // namespace ledra
