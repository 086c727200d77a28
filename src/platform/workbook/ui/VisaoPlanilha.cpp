/*
 * Joins a Qt table to the grid that owns its behaviour. Each viewport event is offered to the grid
 * first and reaches QTableView only if the grid does not take it, while key presses go to the grid
 * alone. MovePorTecla works out where a cursor key would lead but moves nothing, and the delegate
 * has the grid paint the cells.
 */
#include "platform/workbook/ui/VisaoPlanilha.h"

#include "platform/workbook/ui/GradePlanilha.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace ledra::ui {

VisaoPlanilha::VisaoPlanilha(GradePlanilha* grade, QWidget* pai)
    : QTableView(pai ? pai : grade), grade_(grade) {
    // setItemDelegate takes no ownership; the view, as parent, deletes the delegate.
    setItemDelegate(new DelegadoPlanilha(grade, this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAutoScroll(false);  // only the person's moves and ShowActiveCell scroll
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setTabKeyNavigation(true);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        // Qt's own minimum comes from the style and would keep rows and columns from being made
        // narrower.
        h->setMinimumSectionSize(1);
        h->setSectionResizeMode(QHeaderView::Interactive);
        h->setHighlightSections(false);
        h->setSectionsClickable(true);
    }
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

bool VisaoPlanilha::AcaoDaTecla(int tecla, CursorAction& acao) {
    switch (tecla) {
    case Qt::Key_Up: acao = MoveUp; return true;
    case Qt::Key_Down: acao = MoveDown; return true;
    case Qt::Key_Left: acao = MoveLeft; return true;
    case Qt::Key_Right: acao = MoveRight; return true;
    case Qt::Key_PageUp: acao = MovePageUp; return true;
    case Qt::Key_PageDown: acao = MovePageDown; return true;
    case Qt::Key_Home: acao = MoveHome; return true;
    case Qt::Key_End: acao = MoveEnd; return true;
    case Qt::Key_Tab: acao = MoveNext; return true;
    case Qt::Key_Backtab: acao = MovePrevious; return true;
    default: return false;
    }
}

bool VisaoPlanilha::TeclaDeCursor(int tecla) {
    CursorAction acao;
    return AcaoDaTecla(tecla, acao);
}

// moveCursor only returns an index, so the caller has to apply the move.
QModelIndex VisaoPlanilha::MovePorTecla(int tecla, Qt::KeyboardModifiers m) {
    CursorAction acao;
    if (!AcaoDaTecla(tecla, acao)) return {};
    return moveCursor(acao, m);
}

bool VisaoPlanilha::viewportEvent(QEvent* e) {
    // After SoltaGrade the pointer is null, and events take the table's normal path.
    if (grade_ && grade_->EventoVisao(e, this)) return true;
    return QTableView::viewportEvent(e);
}

void VisaoPlanilha::keyPressEvent(QKeyEvent* e) {
    if (grade_) grade_->TeclaVisao(e);
}

void DelegadoPlanilha::paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const {
    // Model indices start at 0 and the grid's cells at 1: index (0, 0) is painted as row 1, column
    // 1.
    grade_->PintaCelulaVisao(*p, opcao.rect, indice.row() + 1, indice.column() + 1);
}

}  // namespace ledra::ui
