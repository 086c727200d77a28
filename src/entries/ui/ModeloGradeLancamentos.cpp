/*
 * Presents one page of a GradeLancamentos as a Qt table and manages the editing of its cells. The
 * model turns Qt's indexes from 0 into lines and columns from 1, and setData passes typed text to
 * the GravaEdicao callback. The view asks PodeEditar before an editor opens, remembers what is
 * typed, and reopens the item with that text when the save is refused or given up. That relies on
 * the commit coming before closeEditor, and on flags shared by edit, closeEditor and
 * currentChanged. Two free functions add the find dialogs and the context menu.
 */
#include "entries/ui/ModeloGradeLancamentos.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/frmLocalizar.h"
#include "shell/ui/frmProcurar.h"
#include "platform/ui/EdicaoDeItens.h"
#include "platform/ui/EsperaGravacaoQt.h"

namespace ledra::ui {

using namespace ledra::grade;

namespace {
// The lowest byte is red, then green, then blue: 255 gives pure red and 16711680 (0xFF0000) pure
// blue.
QColor CorDoValor(long valor) {
    return QColor(static_cast<int>(valor & 0xFF), static_cast<int>((valor >> 8) & 0xFF), static_cast<int>((valor >> 16) & 0xFF));
}
}  // namespace

ModeloGradeLancamentos::ModeloGradeLancamentos(GradeLancamentos& grade, QObject* pai)
    : QAbstractTableModel(pai), grade_(grade) {
    // The count is cached: it is what the view was told, and may differ from the grid's until a
    // reset. Change it only between beginResetModel and endResetModel.
    linhas_ = static_cast<int>(grade_.LinhasPagina(pagina_));
}

void ModeloGradeLancamentos::DefinePagina(int pagina) {
    beginResetModel();
    pagina_ = pagina;
    linhas_ = static_cast<int>(grade_.LinhasPagina(pagina_));
    endResetModel();
}

void ModeloGradeLancamentos::Recarrega() {
    beginResetModel();
    // The page shown may have gone when the grid got shorter; the first one is shown instead.
    if (pagina_ > grade_.Paginas()) pagina_ = 1;
    linhas_ = static_cast<int>(grade_.LinhasPagina(pagina_));
    endResetModel();
}

// Takes lines counted from 1, both ends included. When the page's line count has changed, a
// repaint is not enough, because the view would keep its old number of rows, so the model is
// reset.
void ModeloGradeLancamentos::LinhasAlteradas(long primeira, long ultima) {
    const int n = static_cast<int>(grade_.LinhasPagina(pagina_));
    if (n != linhas_) {
        Recarrega();
        return;
    }
    if (n == 0) return;
    // Cuts the lines to the page. With 10 lines, 8 to 15 becomes rows 7 to 9; 12 to 15 gives 11
    // and 9, and nothing is signalled.
    const int a = std::max(0, static_cast<int>(primeira) - 1), b = std::min(n - 1, static_cast<int>(ultima) - 1);
    if (a <= b) emit dataChanged(index(a, 0), index(b, GradeLancamentos::COLUNAS - 1));
}

int ModeloGradeLancamentos::rowCount(const QModelIndex& pai) const {
    if (pai.isValid()) return 0;
    // An empty page still shows one row. It has no line behind it, so data answers nothing for it
    // and flags keeps it from being edited.
    return linhas_ == 0 ? 1 : linhas_;
}

int ModeloGradeLancamentos::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : GradeLancamentos::COLUNAS;
}

QVariant ModeloGradeLancamentos::data(const QModelIndex& indice, int papel) const {
    // Must come before grade_.Linha, which would otherwise be asked for a line the empty page does
    // not have.
    if (!indice.isValid() || linhas_ == 0) return {};
    const long linha = indice.row() + 1;
    const int coluna = indice.column() + 1;
    const LinhaLancamento& l = grade_.Linha(pagina_, linha);
    switch (papel) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            QString t = QString::fromStdString(grade_.Texto(pagina_, linha, coluna));
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // The value is edited without its dots: 1.234,56 opens as 1234,56.
            if (papel == Qt::EditRole && coluna == 9) t.remove(QLatin1Char('.'));
            return t;
        }
        case Qt::ForegroundRole:
            // The style arrays are indexed by the column counted from 1, not by Qt's.
            return CorDoValor(l.Estilo.Cor[coluna]);
        case Qt::FontRole: {
            QFont f;
            f.setPointSize(9);
            if (coluna == 9 && l.Estilo.NegritoValor) f.setBold(true);
            if (l.Estilo.Tachado[coluna]) f.setStrikeOut(true);
            return f;
        }
        case Qt::TextAlignmentRole:
            if (coluna == 9) return int(Qt::AlignRight | Qt::AlignVCenter);
            if (coluna >= 6 && coluna <= 8) return int(Qt::AlignLeft | Qt::AlignVCenter);
            // Column 5 is centred in a Lote grid and left-aligned in the other types.
            if (coluna == 5 && grade_.Tipo() != TipoGrade::Lote) return int(Qt::AlignLeft | Qt::AlignVCenter);
            return int(Qt::AlignCenter);
        case Qt::BackgroundRole:
            // even lines carry the second template's solid fill
            if (linha % 2 == 0) return QColor(235, 240, 250);
            return {};
        default:
            return {};
    }
}

QVariant ModeloGradeLancamentos::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (papel != Qt::DisplayRole) return {};
    if (orientacao == Qt::Horizontal) return QString::fromStdString(GradeLancamentos::Titulo(grade_.Tipo(), secao + 1));
    return secao + 1;
}

Qt::ItemFlags ModeloGradeLancamentos::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // ColunasEditaveis holds columns counted from 1, hence the + 1.
    if (indice.isValid() && linhas_ > 0 &&
        std::find(ColunasEditaveis.begin(), ColunasEditaveis.end(), indice.column() + 1) != ColunasEditaveis.end())
        f |= Qt::ItemIsEditable;
    return f;
}

// Saves through GravaEdicao and answers whether it was accepted. Without that callback the model
// is read-only in effect.
bool ModeloGradeLancamentos::setData(const QModelIndex& indice, const QVariant& valor, int papel) {
    if (papel != Qt::EditRole || !indice.isValid() || !GravaEdicao) return false;
    const bool ok = GravaEdicao(indice.row() + 1, indice.column() + 1, valor.toString());
    // Sent even when the save failed, so the view reads the stored values again; the whole line,
    // because a save may touch other columns. This also rewrites the open editor, which is why the
    // view keeps its own copy of the typed text.
    emit dataChanged(index(indice.row(), 0), index(indice.row(), GradeLancamentos::COLUNAS - 1));
    return ok;
}

// ---- the view

VisaoLancamentos::VisaoLancamentos(QWidget* pai) : QTableView(pai) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // F2 or typing opens an editor, a double click does not. edit() tests these same triggers to
    // know whether to ask PodeEditar.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    MantemEdicaoDeItens(this);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Room for two lines of text, as a cell's text may hold a line break.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() * 2 + 6);
    horizontalHeader()->setHighlightSections(false);
    // Qt's striping is off because the model colours the even lines itself.
    setAlternatingRowColors(false);
}

std::vector<FaixaLinhas> VisaoLancamentos::Faixas() const {
    std::vector<FaixaLinhas> f;
    if (!selectionModel()) return f;
    for (const QItemSelectionRange& r : selectionModel()->selection()) f.push_back({r.top() + 1L, r.bottom() + 1L});
    // With nothing selected, the current line counts as the selection.
    if (f.empty() && currentIndex().isValid()) f.push_back({LinhaAtual(), LinhaAtual()});
    return f;
}

// Gives the history column the width the others leave; with `divide` the next column shares it.
// The constants here are Qt's indexes, so 6 and 7 are columns 7 and 8 of the grid.
void VisaoLancamentos::EstendeHistorico(bool divide) {
    if (!model()) return;
    constexpr int kHistorico = 6, kComplemento = 7;
    constexpr int kMinimo = 10;  // 150 twips
    int outras = 0;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (c != kHistorico && !(divide && c == kComplemento) && !isColumnHidden(c)) outras += columnWidth(c);
    // the scroll bar counts whether it shows or not, so the columns do not jump when it comes
    int livre = width() - 2 * frameWidth() - outras - verticalScrollBar()->sizeHint().width() - 2;
    if (verticalHeader()->isVisible()) livre -= verticalHeader()->width();
    // A view 1000 wide with a frame of 1, 600 in other columns, a scroll bar of 16 and a row
    // header of 30 leaves 350, or 175 each when divided. A negative rest falls back to kMinimo.
    if (divide) {
        livre /= 2;
        setColumnWidth(kComplemento, std::max(kMinimo, livre));
    }
    setColumnWidth(kHistorico, std::max(kMinimo, livre));
}

void VisaoLancamentos::PosicionaCelula(long linha, int coluna) {
    if (!model() || linha < 1 || coluna < 1) return;
    const QModelIndex i = model()->index(static_cast<int>(linha - 1), coluna - 1);
    // Qt gives an invalid index for a row or column beyond the model, so such a request is
    // ignored.
    if (!i.isValid()) return;
    setCurrentIndex(i);
    scrollTo(i);
}

bool VisaoLancamentos::edit(const QModelIndex& indice, EditTrigger gatilho, QEvent* evento) {
    // only an edit that would open asks: the view also calls this for gestures that open nothing
    const bool explicito = gatilho == QAbstractItemView::AllEditTriggers;
    const bool abriria = explicito || (editTriggers() & gatilho);
    // An editor already open is not asked about again.
    if (abriria && state() != EditingState && indice.isValid() && (model()->flags(indice) & Qt::ItemIsEditable)) {
        // Refused before the base class runs, so no editor appears. `explicito` tells the callback
        // whether code asked for the edit or a key did.
        if (PodeEditar && !PodeEditar(indice.row() + 1, indice.column() + 1, explicito)) return false;
    }
    const bool abriu = QTableView::edit(indice, gatilho, evento);
    if (abriu && state() == EditingState) {
        editado_ = indice;
        recusada_ = false;  // a refusal of an earlier edit, unasked, is no answer for this one
        if (auto* linha = qobject_cast<QLineEdit*>(indexWidget(indice))) {
            // Kept apart from the editor because closeEditor runs after the commit, when the
            // editor may already show the stored value again.
            digitado_ = linha->text();
            connect(linha, &QLineEdit::textChanged, this, [this, linha] {
                // the refusal's own refresh of the editor, inside the commit, is no typing
                if (!recusada_) digitado_ = linha->text();
            });
        }
    }
    return abriu;
}

void VisaoLancamentos::ReabreRecusado(const QModelIndex& item, const QString& texto) {
    // once the view is done with the key or the click that moved it
    QTimer::singleShot(0, this, [this, item = QPersistentModelIndex(item), texto] {
        // The persistent index follows the item while the model changes and turns invalid on a
        // reset; in that case, or if another edit has begun, the text is dropped.
        if (!item.isValid() || state() == EditingState) return;
        setCurrentIndex(item);
        // Asked with the cursor already back on the item, so a refusal here still leaves the
        // person there.
        if (PodeReabrir && !PodeReabrir(item.row() + 1, item.column() + 1)) return;
        // Counts as an explicit edit, so PodeEditar is asked too. If it refuses there is no
        // editor, and the cast below gives null.
        edit(item);
        if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(item))) {
            // Replaces the stored value the editor opened with; the textChanged handler then
            // records it as typed, ready for another refusal.
            editor->setText(texto);
            editor->setFocus();
        }
    });
}

// Learns whether the person gave up the save by comparing the counter before and after the commit;
// closeEditor, which follows, acts on the flag.
void VisaoLancamentos::commitData(QWidget* editor) {
    const unsigned desistidas = GravacoesDesistidas();
    QTableView::commitData(editor);
    if (GravacoesDesistidas() != desistidas) desistida_ = true;
}

void VisaoLancamentos::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica) {
    const QModelIndex item = editado_.isValid() ? QModelIndex(editado_) : currentIndex();
    // Copied now, because reopening the item later changes digitado_.
    const QString texto = digitado_;
    // exchange clears the flag as it reads it, so one abandoned save affects one closing.
    if (std::exchange(desistida_, false)) {
        // Nothing was stored, as the person chose: the item stays in edit with what was typed,
        // the caret at its end, for them to save it again or drop it with Esc.
        recusada_ = false;
        // Forgotten here so that currentChanged does not reopen the same item a second time.
        deixado_ = QPersistentModelIndex();
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        ReabreRecusado(item, texto);
        return;
    }
    if (mudandoItem_ || dica == QAbstractItemDelegate::NoHint) {
        // The cursor moving off the item (judged once it moved), or the focus leaving it: a click
        // on another item (judged as the cursor moves, in the same event) or a command, which asks
        // about the refusal itself.
        deixado_ = item;
        textoDeixado_ = texto;
        // Runs once the current event is over, so a currentChanged within that event still finds
        // the item left.
        QTimer::singleShot(0, this, [this] {
            // nothing moved: the refusal, unasked, goes with the event
            deixado_ = QPersistentModelIndex();
            recusada_ = false;
        });
        QTableView::closeEditor(editor, dica);
        return;
    }
    // Tab and Shift+Tab commit the item, then close it moving on: a refusal stays on it. Enter
    // leaves the cursor where it is and closes the edit (a command that ended it so asks about
    // the refusal itself).
    const bool move = dica == QAbstractItemDelegate::EditNextItem || dica == QAbstractItemDelegate::EditPreviousItem;
    if (move && EdicaoRecusada()) {
        // NoHint in place of the Tab's own hint, so the base class does not move to the next item.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        ReabreRecusado(item, texto);
        return;
    }
    QTableView::closeEditor(editor, dica);
}

void VisaoLancamentos::currentChanged(const QModelIndex& atual, const QModelIndex& anterior) {
    // the cursor moved off an item in edit (an arrow, a Page key, a click): the view commits it
    mudandoItem_ = true;
    // The base class commits and closes the editor inside this call, so closeEditor sees
    // mudandoItem_ set and leaves the verdict to the test below.
    QTableView::currentChanged(atual, anterior);
    mudandoItem_ = false;
    // Reopens the item just when it is the one the cursor has left and its save was refused.
    if (deixado_.isValid() && deixado_ == anterior && EdicaoRecusada()) ReabreRecusado(anterior, textoDeixado_);
    deixado_ = QPersistentModelIndex();
}

// Copies the page into a hidden sheet, because the find dialogs work on a GradePlanilha, and then
// moves the view to the cell where the dialog left the copy. Changes made to the copy do not reach
// the grid.
void BuscaNaGrade(Sessao& sessao, const GradeLancamentos& grade, int pagina, VisaoLancamentos* visao, QWidget* janela,
                  bool avancada, long idJanela) {
    GradePlanilha copia(janela);
    copia.hide();
    planilha::Pasta& p = copia.SS();
    const long n = grade.LinhasPagina(pagina);
    p.SetRepaint(false);
    p.SetMaxCol(GradeLancamentos::COLUNAS);
    // An empty page still gets one row, so the copy has a cell to be active.
    p.SetMaxRow(static_cast<int>(std::max(1L, n)));
    for (long r = 1; r <= n; ++r)
        for (int c = 1; c <= GradeLancamentos::COLUNAS; ++c) {
            double v = 0;
            // Cells with a number are copied as numbers, the others as text.
            if (grade.Numero(pagina, r, c, v)) p.SetNumberRC(static_cast<int>(r), c, v);
            else p.SetTextRC(static_cast<int>(r), c, grade.Texto(pagina, r, c));
        }
    // The search starts from the view's current cell, or from the first when there is none.
    p.SetActiveCell(static_cast<int>(std::max(1L, visao->LinhaAtual())), std::max(1, visao->ColunaAtual()));
    p.SetRepaint(true);
    // The session fields are set before the dialog opens, as it is given this session.
    sessao.IndiceSelecao = idJanela;
    if (avancada) {
        sessao.RetornoSelecao = "SSSSS";
        MostraProcurar(janela, copia, sessao);
    } else {
        MostraLocalizar(janela, copia, sessao);
    }
    int linha = 0, coluna = 0;
    copia.GetActiveCell(linha, coluna);
    // On an empty page n is 0, so the copy's single row is no line and the cursor stays put.
    if (linha >= 1 && linha <= n) visao->PosicionaCelula(linha, std::max(1, coluna));
    visao->setFocus();
}

void InstalaMenuContexto(QWidget* janela, QTableView* visao, QMenu* menu, std::function<bool()> ocupada) {
    // Captures by value, because the handlers that use it outlive this function.
    auto abre = [menu, ocupada](const QPoint& global) {
        // An empty `ocupada` means the menu is never held back.
        if (ocupada && ocupada()) return;
        menu->popup(global);
    };
    visao->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(visao, &QWidget::customContextMenuRequested, janela,
                     [visao, abre](const QPoint& p) { abre(visao->viewport()->mapToGlobal(p)); });
    auto* menuTeclado = new QAction(QStringLiteral("Shift F10"), janela);
    menuTeclado->setObjectName(QStringLiteral("ID_ShiftF10"));
    menuTeclado->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    // The shortcut works while the focus is in the window or in a widget inside it.
    menuTeclado->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(menuTeclado, &QAction::triggered, janela, [visao, abre] {
        const QRect r = visao->visualRect(visao->currentIndex());
        // Opens at the middle of the current cell, or at the corner of the list when there is no
        // current cell to show.
        abre(visao->viewport()->mapToGlobal(r.isValid() ? r.center() : QPoint(0, 0)));
    });
    // The shortcut takes effect only once the action belongs to a widget.
    janela->addAction(menuTeclado);
}

}  // namespace ledra::ui
