/*
 * Builds a tree of option groups and lets clicks, double clicks or the space bar switch the
 * options in `edicao_`, whose state each option's icon shows. The constructor fills the tree from
 * `GruposOpcionais`, and the first show queues `Ativa`, which opens the groups and ends the
 * loading state. `Confirma` closes the reports that depend on option 15, has `edicao_` take the
 * changes and only then accepts the dialog; cancelling never reaches that step.
 */
#include "registry/ui/frmOpcionais.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/InicioEscrita.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "shell/ui/JanelaSeletor.h"
#include "shell/ui/MDISistema.h"

namespace ledra::ui {

namespace {

// Groups and options both keep their key text under this role; `Alterna` tells an option by the
// number its key gives, 0 meaning nothing to switch.
constexpr int kPapelChave = Qt::UserRole;

// Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor Cor(long bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The cost-centre report windows built for one value of option 15, by their window ids
// (results, statement, entries by centre).
constexpr int kJanelasOpcao15[] = {119, 129, 132};

// The first main window among the top-level widgets; with none, `Confirma` skips closing the
// reports and goes on to store.
MDISistema* Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MDISistema*>(w)) return m;
    return nullptr;
}

}  // namespace

frmOpcionais::frmOpcionais(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao), edicao_(sessao) {
    setWindowTitle(QStringLiteral("Opcionais do Sistema"));
    QApplication::setOverrideCursor(Qt::WaitCursor);

    arvore_ = new QTreeWidget(this);
    arvore_->setHeaderHidden(true);
    arvore_->setColumnCount(1);
    const auto& grupos = GruposOpcionais();
    for (size_t g = 0; g < grupos.size(); ++g) {
        auto* no = new QTreeWidgetItem(arvore_, QStringList(QString::fromUtf8(grupos[g].legenda)));
        no->setData(0, kPapelChave, QString::fromUtf8(grupos[g].chave));
        QFont f = no->font(0);
        f.setBold(true);
        no->setFont(0, f);
        no->setForeground(0, Cor(grupos[g].cor));
        no->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    }
    // The groups were added in list order, so index g names the same group in the tree and in
    // `grupos`.
    for (size_t g = 0; g < grupos.size(); ++g) {
        QTreeWidgetItem* grupo = arvore_->topLevelItem(static_cast<int>(g));
        for (int n : grupos[g].opcoes) {
            auto* no = new QTreeWidgetItem(grupo, QStringList(QString::fromStdString(LegendaOpcao(n))));
            no->setData(0, kPapelChave, QString::fromStdString(ChaveOpcao(n)));
            MostraFiguraOpcao(no);
        }
    }
    QApplication::restoreOverrideCursor();

    ok_ = new QPushButton(this);
    ok_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok_->setToolTip(QStringLiteral("OK"));
    // In a dialog Enter would press an auto-default button; both are switched off so that Enter in
    // the tree does not confirm or cancel.
    ok_->setAutoDefault(false);
    cancelar_ = new QPushButton(this);
    cancelar_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancelar_->setToolTip(QStringLiteral("Cancelar"));
    cancelar_->setAutoDefault(false);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(arvore_);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar_);
    raiz->addLayout(botoes);
    resize(520, 440);

    connect(ok_, &QPushButton::clicked, this, &frmOpcionais::Confirma);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(arvore_, &QTreeWidget::itemClicked, this, [this] { AoClicar(); });
    connect(arvore_, &QTreeWidget::itemDoubleClicked, this, [this] { Alterna(); });
    connect(arvore_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* no) {
        if (!carregando_ && !no->parent()) no->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    });
    connect(arvore_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* no) {
        if (!no->parent()) no->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    });
    arvore_->installEventFilter(this);
    installEventFilter(this);
    // Keys go first to the widget with the focus, so each child needs the filter for the Alt
    // shortcuts. This runs after all are created; installing it again on the tree does not make it
    // run twice.
    for (QObject* filho : findChildren<QWidget*>()) filho->installEventFilter(this);
}

QTreeWidgetItem* frmOpcionais::NoDaOpcao(int numero) const {
    const QString chave = QString::fromStdString(ChaveOpcao(numero));
    for (int g = 0; g < arvore_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* grupo = arvore_->topLevelItem(g);
        for (int i = 0; i < grupo->childCount(); ++i)
            if (grupo->child(i)->data(0, kPapelChave).toString() == chave) return grupo->child(i);
    }
    return nullptr;
}

void frmOpcionais::MostraFiguraOpcao(QTreeWidgetItem* no) {
    int n = OpcaoDaChave(no->data(0, kPapelChave).toString().toStdString());
    no->setIcon(0, style()->standardIcon(edicao_.Opcao(n) ? QStyle::SP_DialogYesButton : QStyle::SP_DialogNoButton));
}

// The zero timer leaves the opening of the groups to the event loop, after this show event has
// been handled.
void frmOpcionais::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (carregando_) QTimer::singleShot(0, this, &frmOpcionais::Ativa);
}

// Runs its body once: a second queued call finds `carregando_` false and leaves the groups as the
// person set them. The flag falls only after the loop, so the expanded signal leaves the icons to
// this method meanwhile.
void frmOpcionais::Ativa() {
    if (!carregando_) return;
    arvore_->setCurrentItem(arvore_->topLevelItem(0));
    for (int g = 0; g < arvore_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* grupo = arvore_->topLevelItem(g);
        // `GrupoAberto` counts groups from 1, the tree from 0.
        const bool aberto = edicao_.GrupoAberto(g + 1);
        grupo->setExpanded(aberto);
        grupo->setIcon(0, style()->standardIcon(aberto ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    }
    carregando_ = false;
    arvore_->setFocus();
}

void frmOpcionais::Alterna() {
    QTreeWidgetItem* no = arvore_->currentItem();
    if (!no) return;
    int n = OpcaoDaChave(no->data(0, kPapelChave).toString().toStdString());
    if (n == 0) return;
    // The icon is redrawn only when the switch was taken; a refused one leaves it as it was.
    if (edicao_.Alterna(n)) MostraFiguraOpcao(no);
}

// The first click on a node only selects it, a further click on the same node switches it: clicks
// on A, A, B select A, switch A, select B.
void frmOpcionais::AoClicar() {
    QTreeWidgetItem* no = arvore_->currentItem();
    if (no && no == ultimoNo_) Alterna();
    ultimoNo_ = no;
}

bool frmOpcionais::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is dropped before the exact comparison; with Shift held as well, Alt+C
        // and Alt+K do not match.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_C && m == Qt::AltModifier) {
            reject();
            return true;
        }
        if (k->key() == Qt::Key_K && m == Qt::AltModifier) {
            Confirma();
            return true;
        }
        // Limited to the tree, so that Space on a focused button still presses that button.
        if (o == arvore_ && k->key() == Qt::Key_Space && m == Qt::NoModifier) {
            Alterna();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmOpcionais::Confirma() {
    // The cost-centre reports that option 15 switches close first, all or none: one that stays
    // (a changed model whose question was answered "Cancelar") keeps the options unchanged and
    // this window open.
    if (edicao_.Opcao15Alterada()) {
        if (MDISistema* m = Principal()) {
            // Only the windows that are open are gathered; a `QPointer` turns null if its window
            // is deleted during the closing.
            std::vector<QPointer<QWidget>> relatorios;
            for (int id : kJanelasOpcao15)
                if (QMdiSubWindow* j = m->JanelaFilha(id)) relatorios.emplace_back(j);
            if (m->FechaTodasOuNenhuma(relatorios)) return;
        }
    }
    try {
        edicao_.Confirma();
    } catch (const std::exception& e) {
        // a failed write told as such (a wait the person gave up tells nothing), the window kept
        RelataFalhaEscrita(s_, e);
        return;
    }
    accept();
}

void MostraFrmOpcionais(Sessao& sessao, QWidget* dono) {
    frmOpcionais janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
