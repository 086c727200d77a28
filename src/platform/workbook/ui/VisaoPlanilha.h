#pragma once
// The table view inside a grid. It draws each visible cell straight from the workbook (through
// the grid's painter) and leaves every mouse and key event to the grid, which keeps the
// selection, the cursor and the edits in the workbook itself.
#include <QStyledItemDelegate>
#include <QTableView>

namespace ledra::ui {

class GradePlanilha;

class VisaoPlanilha : public QTableView {
    Q_OBJECT
public:
    // The table of a grid; `pai` is another parent for the frozen panes laid over the table.
    explicit VisaoPlanilha(GradePlanilha* grade, QWidget* pai = nullptr);
    // The cell a cursor key (Qt key code) moves the current cell to, hidden rows and columns
    // skipped, as the view computes it; invalid for any other key.
    QModelIndex MovePorTecla(int tecla, Qt::KeyboardModifiers m);
    // Whether the view answers the key (Qt key code), whatever the modifiers held, with a move of
    // its cursor: the arrows, Home, End, the Page keys, Tab and Shift+Tab.
    static bool TeclaDeCursor(int tecla);
    // The grid is going: the events its own destruction still sends here (hiding the children)
    // no longer reach it.
    void SoltaGrade() { grade_ = nullptr; }

protected:
    bool viewportEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    static bool AcaoDaTecla(int tecla, CursorAction& acao);
    GradePlanilha* grade_;
};

class DelegadoPlanilha : public QStyledItemDelegate {
    Q_OBJECT
public:
    DelegadoPlanilha(GradePlanilha* grade, QObject* pai) : QStyledItemDelegate(pai), grade_(grade) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;

private:
    GradePlanilha* grade_;
};

}  // namespace ledra::ui
