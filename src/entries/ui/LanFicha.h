#pragma once
// The entry card of a batch: what the batch window (EditarLance) calls, and what the card needs of
// the batch window.
//
// One card per batch number, created the first time it is used. It has two roles:
// - the companion card, modeless, beside its batch window: it shows the entry at the batch grid's
//   current line, follows the cursor (AtualizaFicha), is shown while the batch window is the
//   active child and hidden otherwise (MostraOcultaFicha) and is closed with it (FechaFicha);
// - the insertion card, modal (AbreFichaInsercao): it takes new entries one after another and
//   appends each saved entry as a new line of the batch grid.
#include <memory>

class QWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

// What the card needs of its batch window. The batch window implements it and hands it to the
// card when it opens it; the pointer must stay valid until the card is closed (FechaFicha).
class LoteFicha {
public:
    virtual ~LoteFicha() = default;

    // The entry number of the grid's current line (column 4); 0 when the line holds no entry
    // (an empty batch, or a row without a number).
    virtual long RegistroAtual() const = 0;
    // The pressed state of the tool "ID_Edicao".
    virtual bool ModoEdicao() const = 0;
    // The enabled state of the tool "ID_01" (new entry), read and set by the card.
    virtual bool NovoHabilitado() const = 0;
    virtual void HabilitaNovo(bool habilitado) = 0;
    // The grid's row count (MaxRow); an empty batch shows one hidden row and answers 1.
    virtual long Linhas() const = 0;
    // Row 1 is the hidden placeholder of an empty batch.
    virtual bool SemLancamentos() const = 0;
    // The grid's current row, and moving the cursor to a row (made current and scrolled into view,
    // the card is then reloaded through AtualizaFicha by the batch window's own selection handling).
    virtual long LinhaAtual() const = 0;
    virtual void MoveLinha(long linha) = 0;
    // Draws row `linha` from the stored entry `registro` (FormaLinhaLan). A row past the last one
    // adds that row; row 1 of an empty batch is the placeholder, which is then shown.
    virtual void FormaLinhaLan(long linha, long registro) = 0;
    // The insertion card saved at least one entry (the batch window reads the sign when the
    // modal card has closed: it moves to the last line and fits its columns).
    virtual void LancamentosInseridos() = 0;
    // The grid takes the focus (the card was closed).
    virtual void FocoGrade() = 0;
};

// The companion card of batch `lote` (tool "ID_13" or a double click on an entry row): shown
// without blocking (created and loaded on first use), owned by `dono`; it shows the current line
// and disables "ID_01".
void AbreFichaCompanheira(Sessao& sessao, int lote, LoteFicha* janela, QWidget* dono);

// The insertion card of batch `lote` (tool "ID_01"): closes the companion card of the batch when
// it is open, then, when the grid has fewer than 16,300 rows, shows the card modally and returns
// when it has closed; with 16,300 rows or more shows message 92 "16.300" and opens nothing.
// Answers whether any entry was inserted (the card has also called LancamentosInseridos).
bool AbreFichaInsercao(Sessao& sessao, int lote, LoteFicha* janela, QWidget* dono);

// The batch grid's current line changed, or its edit mode was switched: the open companion card
// reloads (asking first when it holds changes not saved). Nothing when no companion card is open.
void AtualizaFicha(int lote);

// The batch window became the active child (true) or lost that place or was minimised (false):
// an open companion card is shown or hidden. Never touches an insertion card.
void MostraOcultaFicha(int lote, bool mostra);

// Whether the card of the batch may close: a companion card holding changes not saved asks
// 5590 ("Sim" saves them first, and a save refused keeps the card; "Não" drops them; "Cancelar"
// keeps the card). The answer is kept for the close that follows (FechaFicha), or until
// EsqueceRespostaFicha. True when no card is open.
bool PerguntaFechaFicha(int lote);
void EsqueceRespostaFicha(int lote);

// The batch window closes: the card of the batch (and its split windows) closes too, without a
// question (PerguntaFechaFicha asks it before).
void FechaFicha(int lote);

// The batch has an open companion card (FichasVisiveis(lote).Aberta).
bool FichaAberta(int lote);

}  // namespace ledra::ui
