#pragma once
// The entry grids on screen: an item model that reads one page of a row model (GradeLancamentos)
// in place, and the table view the three entry windows share. Nothing is copied into widgets: a
// page paints the rows in sight, with the texts and the style worked out as they are painted.
#include <QAbstractTableModel>
#include <QTabBar>
#include <QTableView>

class QMenu;

#include <functional>
#include <utility>
#include <vector>

#include "entries/ComandosGrade.h"
#include "entries/GradeLancamentos.h"
#include "platform/ui/EdicoesAbertas.h"

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class ModeloGradeLancamentos : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloGradeLancamentos(grade::GradeLancamentos& grade, QObject* pai = nullptr);

    void DefinePagina(int pagina);
    int Pagina() const { return pagina_; }
    // Rows shown: the page's rows; an empty batch shows one row (hidden by the view).
    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;

    // The rows were loaded again (or rows added): the whole model is read again.
    void Recarrega();
    // Rows a command redrew.
    void LinhasAlteradas(long primeira, long ultima);

    // The typed text of an in-grid edit (row and column from 1): true when stored.
    std::function<bool(long linha, int coluna, const QString& texto)> GravaEdicao;
    // Columns that can be edited in place (the batch window's day, document and value).
    std::vector<int> ColunasEditaveis;

private:
    grade::GradeLancamentos& grade_;
    int pagina_ = 1;
    int linhas_ = 0;
};

// The table of an entry window. An edit asks `PodeEditar` before it opens (the window shows its
// refusal); the double click is the window's (signal), never an edit trigger of its own.
class VisaoLancamentos : public QTableView, public EdicaoDeItensComRegra {
    Q_OBJECT
public:
    explicit VisaoLancamentos(QWidget* pai = nullptr);
    // `explicito`: the window opened the edit itself (double click), not a key typed on the cell.
    std::function<bool(long linha, int coluna, bool explicito)> PodeEditar;
    // The window's end of an item's edit for a command (its tools, its frame's close, the
    // program's questions): false when the entry's rule refused what was typed, the item in edit
    // again with it.
    std::function<bool()> EncerraEdicao;
    bool EncerraEdicaoDeItem() override { return !Editando() || !EncerraEdicao || EncerraEdicao(); }
    // Told by the window's write of an item when its rule refuses what was typed (its message
    // shown): Enter, which leaves the cursor where it is, closes the edit; but a key that moves the
    // cursor off the item (the arrows, Tab, Shift+Tab, the Page keys) or a click on another item
    // keeps the cursor on it with the edit open on the text typed, so that what is typed next goes
    // there and not into the entry the key would have moved to.
    void RecusaEdicao() { recusada_ = true; }
    // Whether the last item ended was refused (the answer is spent).
    bool EdicaoRecusada() { return std::exchange(recusada_, false); }
    // Whether a refused item may open again (the entry still typed into), asked without a word.
    std::function<bool(long linha, int coluna)> PodeReabrir;

    // The selected ranges of rows, in the order they were selected (never merged), clipped to the
    // page's rows.
    std::vector<grade::FaixaLinhas> Faixas() const;
    long LinhaAtual() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }
    int ColunaAtual() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }
    // Moves the cursor to a cell (row and column from 1) and scrolls it into view.
    void PosicionaCelula(long linha, int coluna);
    bool Editando() const { return state() == EditingState; }
    // The history column (7) takes the width the other columns leave; with `divide` it shares it
    // with the complement column (8). Neither gets less than 150 twips.
    void EstendeHistorico(bool divide);
    using QTableView::edit;

protected:
    bool edit(const QModelIndex& indice, EditTrigger gatilho, QEvent* evento) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica) override;
    void currentChanged(const QModelIndex& atual, const QModelIndex& anterior) override;

private:
    // Opens the edit of `item` again with `texto`, the cursor back on it.
    void ReabreRecusado(const QModelIndex& item, const QString& texto);
    bool recusada_ = false;
    // The item's save waited for another station and the person gave it up: the edit opens again
    // with what was typed, whatever key or click ended it.
    bool desistida_ = false;
    bool mudandoItem_ = false;  // inside currentChanged, which commits the item the cursor leaves
    QPersistentModelIndex editado_;  // the item whose edit is open
    // What was typed in it: the commit of a refused value puts the entry's own back into the
    // editor (the row changed) before the editor closes.
    QString digitado_;
    // The item whose edit the focus leaving ended (a click on another item, or a command), for
    // the move of the cursor that follows in the same event.
    QPersistentModelIndex deixado_;
    QString textoDeixado_;
};

// The find (`avancada` false) or the advanced find over the page shown: the windows of the finds
// search a copy of the page's cells as written (columns 1 to 10), and the cursor goes where they
// left it. `idJanela` 37 (batch window) or 40 (month window).
void BuscaNaGrade(Sessao& sessao, const grade::GradeLancamentos& grade, int pagina, VisaoLancamentos* visao,
                  QWidget* janela, bool avancada, long idJanela);

// The grid's pop-up menu: shown by the right button over the rows and by Shift+F10 at the
// cursor's cell (an action of `janela`); not while `ocupada` says a load or a command runs.
void InstalaMenuContexto(QWidget* janela, QTableView* visao, QMenu* menu, std::function<bool()> ocupada = {});

}  // namespace ledra::ui
