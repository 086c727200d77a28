/*
 * Lets the user tick target months in two twelve-row tables that show the state of one
 * EscolhaMeses object. A gesture on either table ends in AcionaMes or AcionaPredefinicao, which
 * changes escolha_ and then has Desenha repaint both lists from it, so a preset also shows in the
 * months it marks. The chosen text is taken from escolha_ only when "&Executar" is clicked.
 * MostraFrmMultiplicar runs the dialog and passes that text on through the session and its return
 * value.
 */
#include "entries/ui/frmMultiplicar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

namespace {

// The blank entry at 0 lets a month number index the table directly: kMeses[3] is "Março". The
// text is UTF-8, hence fromUtf8 where it is used.
const char* const kMeses[13] = {"",      "Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",    "Junho",
                                "Julho", "Agosto",  "Setembro",  "Outubro", "Novembro", "Dezembro"};

QTableWidget* Lista(QWidget* pai, const QString& nome) {
    auto* t = new QTableWidget(12, 2, pai);
    t->setObjectName(nome);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setColumnWidth(0, 24);
    t->horizontalHeader()->setStretchLastSection(true);
    // Both objects need the filter: mouse events reach the viewport, key events the table itself.
    // `pai` has to be the dialog, whose eventFilter handles them.
    t->viewport()->installEventFilter(pai);
    t->installEventFilter(pai);
    return t;
}

}  // namespace

frmMultiplicar::frmMultiplicar(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setObjectName(QStringLiteral("frmMultiplicar"));
    setWindowTitle(QStringLiteral("Copiar lançamento rascunho"));
    setModal(true);
    meses_ = Lista(this, QStringLiteral("Meses"));
    presets_ = Lista(this, QStringLiteral("Predefinicoes"));
    // Desenha uses item() without a null test, so both cells of each row must exist before its
    // first call below.
    for (int r = 1; r <= 12; ++r) {
        meses_->setItem(r - 1, 0, new QTableWidgetItem);
        meses_->setItem(r - 1, 1, new QTableWidgetItem(QString::fromUtf8(kMeses[r])));
        presets_->setItem(r - 1, 0, new QTableWidgetItem);
        presets_->setItem(r - 1, 1, new QTableWidgetItem(QString::fromUtf8(EscolhaMeses::Legenda(r))));
    }
    connect(meses_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { AcionaMes(r + 1); });
    connect(presets_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { AcionaPredefinicao(r + 1); });
    executar_ = new QPushButton(QStringLiteral("&Executar"), this);
    executar_->setObjectName(QStringLiteral("ssExecutar"));
    fechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    fechar_->setObjectName(QStringLiteral("ssFechar"));
    executar_->setAutoDefault(false);
    fechar_->setAutoDefault(false);
    // The result is copied before accept(). Closing by reject() never touches resultado_, which
    // stays empty as constructed.
    connect(executar_, &QPushButton::clicked, this, [this] {
        resultado_ = escolha_.Resultado();
        accept();
    });
    connect(fechar_, &QPushButton::clicked, this, &QDialog::reject);
    // The caption "Fechar" carries no "&" mnemonic, so Alt+F is supplied by this shortcut.
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+F")), this), &QShortcut::activated, this, &QDialog::reject);

    auto* listas = new QHBoxLayout;
    listas->addWidget(meses_);
    listas->addWidget(presets_);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(executar_);
    botoes->addWidget(fechar_);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(listas);
    lay->addLayout(botoes);
    resize(420, 360);

    // The first marking: the months after the reference month.
    escolha_.Inicia(EscolhaMeses::MesReferencia(s_.ParametroForm, s_.RetornoSelecao, s_.MesAtual));
    Desenha();
}

// Repaints the twelve rows of both lists from escolha_ and changes nothing in it, so it can be
// called after any change. Since Preset() is a single number, at most one preset row is red:
// preset 3 lights row index 2.
void frmMultiplicar::Desenha() {
    for (int r = 1; r <= 12; ++r) {
        const bool m = escolha_.Marcado(r);
        const QColor cor = m ? QColor(Qt::blue) : QColor(Qt::black);
        meses_->item(r - 1, 0)->setText(m ? QStringLiteral("✔") : QString());
        meses_->item(r - 1, 0)->setCheckState(m ? Qt::Checked : Qt::Unchecked);
        for (int c = 0; c < 2; ++c) meses_->item(r - 1, c)->setForeground(cor);
        const bool p = escolha_.Preset() == r;
        presets_->item(r - 1, 0)->setCheckState(p ? Qt::Checked : Qt::Unchecked);
        for (int c = 0; c < 2; ++c) presets_->item(r - 1, c)->setForeground(p ? QColor(Qt::red) : QColor(Qt::black));
    }
}

// `r` counts from 1, one more than the table's row; a value outside 1..12 is ignored.
void frmMultiplicar::AcionaMes(int r) {
    if (r < 1 || r > 12) return;
    escolha_.Alterna(r);
    Desenha();
}

void frmMultiplicar::AcionaPredefinicao(int r) {
    if (r < 1 || r > 12) return;
    // A preset chosen by hand takes the active month as its reference.
    escolha_.Aplica(r, s_.MesAtual);
    Desenha();
    // Moves the months list's cursor to the active month: for April, month 4, that is row 3.
    meses_->setCurrentCell(s_.MesAtual - 1, 1);
}

bool frmMultiplicar::eventFilter(QObject* o, QEvent* e) {
    for (QTableWidget* t : {meses_, presets_}) {
        // The filter is installed while the constructor is still running, when one or both
        // pointers may be null.
        if (!t) continue;
        const bool ehMeses = t == meses_;
        if (o == t->viewport() && e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            // Other buttons go on to the table untouched, which keeps its own selection and the
            // double clicks connected in the constructor.
            if (m->button() != Qt::RightButton) return false;
            int r = t->rowAt(m->position().toPoint().y());
            // rowAt answers -1 when the release falls on no row. A point above the viewport then
            // counts as the first row, anything else as the last: y = -5 gives row 0, the blank
            // space below December row 11.
            if (r < 0) r = m->position().toPoint().y() < 0 ? 0 : 11;
            t->setCurrentCell(r, 1);
            ehMeses ? AcionaMes(r + 1) : AcionaPredefinicao(r + 1);
            return true;
        }
        if (o == t && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Only the bare space bar acts. It is consumed even with no current row, so the table
            // never handles it itself.
            if (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier) {
                const int r = t->currentRow();
                if (r >= 0) ehMeses ? AcionaMes(r + 1) : AcionaPredefinicao(r + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Keys not taken by the filter keep QDialog's handling; Escape therefore rejects and leaves the
// result empty.
void frmMultiplicar::keyPressEvent(QKeyEvent* e) {
    QDialog::keyPressEvent(e);
}

std::string MostraFrmMultiplicar(Sessao& sessao, QWidget* dono) {
    frmMultiplicar j(sessao, dono);
    j.exec();
    // Written on a cancel too: RetornoSelecao was an input of the constructor, and its old text
    // would otherwise pass for a choice.
    sessao.RetornoSelecao = j.Resultado();
    return j.Resultado();
}

}  // namespace ledra::ui
