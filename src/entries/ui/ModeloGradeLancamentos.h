#pragma once
// The entry grids on screen: an item model that reads one page of a row model (GradeLancamentos)
// in place, and the table view the three entry windows share. Nothing is copied into widgets: a
// page paints the rows in sight, with the texts and the style worked out as they are painted.
#include <QAbstractTableModel>
#include <QTabBar>
#include <QTableView>

class QMenu;

#include <functional>
#include <vector>

#include "entries/ComandosGrade.h"
#include "entries/GradeLancamentos.h"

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
class VisaoLancamentos : public QTableView {
    Q_OBJECT
public:
    explicit VisaoLancamentos(QWidget* pai = nullptr);
    // `explicito`: the window opened the edit itself (double click), not a key typed on the cell.
    std::function<bool(long linha, int coluna, bool explicito)> PodeEditar;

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
