/*
 * Shows a tree that mirrors the nodes of a QuadroStatus, which decides what each click or key
 * does. The constructor builds the items once; from then on a node index ties the two sides
 * together, through itens_ one way and PapelNo the other. Clicks and key releases go to quadro_,
 * then Sincroniza copies icons, expansion and path back to the widgets. MostraFrmStatus runs the
 * window modally from the stack, so the session must outlive that call.
 */
#include "shell/ui/frmStatus.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/Sessao.h"

namespace ledra::ui {

namespace {

constexpr int PapelNo = Qt::UserRole + 1;

QIcon IconeDe(int icone) {
    QStyle* e = QApplication::style();
    switch (icone) {
    case IconePastaFechada:
        return e->standardIcon(QStyle::SP_DirClosedIcon);
    case IconePastaAberta:
        return e->standardIcon(QStyle::SP_DirOpenIcon);
    case IconeModeloPadrao:
        return e->standardIcon(QStyle::SP_DialogApplyButton);
    default:
        return e->standardIcon(QStyle::SP_FileIcon);
    }
}

}  // namespace

frmStatus::frmStatus(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao), quadro_(sessao) {
    setModal(true);
    setWindowTitle(QStringLiteral("Quadro de Status"));

    arvore_ = new QTreeWidget(this);
    arvore_->setHeaderHidden(true);
    arvore_->setColumnCount(1);
    // Double clicks go to quadro_.DuploClique, and Sincroniza applies the outcome; the tree's own
    // toggling would compete with it.
    arvore_->setExpandsOnDoubleClick(false);
    arvore_->installEventFilter(this);

    auto* rotulo = new QLabel(QStringLiteral("Padrão:"), this);
    rotulo->setToolTip(QStringLiteral("Indica qual modelo está selecionado"));
    caminho_ = new QLineEdit(this);
    caminho_->setReadOnly(true);
    caminho_->setToolTip(QStringLiteral("Caminho completo do modelo"));
    fechar_ = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar_->setAutoDefault(false);

    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(caminho_, 1);
    linha->addWidget(fechar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(arvore_, 1);
    raiz->addLayout(linha);
    resize(520, 420);

    quadro_.Constroi();
    const auto& nos = quadro_.Nos();
    itens_.reserve(nos.size());
    // A parent must come before its children in Nos(), because itens_[pai] is read while the
    // vector is still being filled. For example, node 0 with pai -1 becomes a top-level item, and
    // node 1 with pai 0 hangs under itens_[0].
    for (size_t i = 0; i < nos.size(); ++i) {
        QTreeWidgetItem* item = nos[i].pai < 0 ? new QTreeWidgetItem(arvore_) : new QTreeWidgetItem(itens_[nos[i].pai]);
        item->setText(0, QString::fromStdString(nos[i].texto));
        item->setData(0, PapelNo, static_cast<int>(i));
        itens_.push_back(item);
    }
    Sincroniza();

    connect(fechar_, &QPushButton::clicked, this, &QDialog::accept);
    connect(arvore_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        quadro_.Clique(NoDe(item));
        Sincroniza();
    });
    connect(arvore_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        quadro_.DuploClique(NoDe(item));
        Sincroniza();
    });
    connect(arvore_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!sincronizando_) quadro_.DefineExpandido(NoDe(item), true);
    });
    connect(arvore_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!sincronizando_) quadro_.DefineExpandido(NoDe(item), false);
    });
}

// Gives -1 when there is no item, as when a key is released while the tree has no current one.
int frmStatus::NoDe(QTreeWidgetItem* item) const { return item ? item->data(0, PapelNo).toInt() : -1; }

void frmStatus::Sincroniza() {
    // setExpanded emits itemExpanded or itemCollapsed at once; the flag stops those handlers from
    // sending the engine's own state back to it as if the user had changed it.
    sincronizando_ = true;
    const auto& nos = quadro_.Nos();
    for (size_t i = 0; i < nos.size() && i < itens_.size(); ++i) {
        itens_[i]->setIcon(0, IconeDe(nos[i].icone));
        if (itens_[i]->childCount() > 0 && itens_[i]->isExpanded() != nos[i].expandido)
            itens_[i]->setExpanded(nos[i].expandido);
    }
    caminho_->setText(QString::fromStdString(quadro_.Caminho()));
    sincronizando_ = false;
}

bool frmStatus::eventFilter(QObject* o, QEvent* e) {
    // Handled on release, when the tree has already acted on the press, so the current item is the
    // one the key left selected.
    if (o == arvore_ && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        QuadroStatus::Tecla t = QuadroStatus::Tecla::Outra;
        if (k->key() == Qt::Key_Left)
            t = QuadroStatus::Tecla::Esquerda;
        else if (k->key() == Qt::Key_Right)
            t = QuadroStatus::Tecla::Direita;
        else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            t = QuadroStatus::Tecla::Enter;
        quadro_.TeclaSolta(NoDe(arvore_->currentItem()), t);
        Sincroniza();
    }
    // Enter belongs to the tree, not to the dialog's default button
    if (o == arvore_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Swallowing the press keeps it from reaching QDialog; the release still arrives above and
        // is passed on as Tecla::Enter.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace ledra::ui

namespace ledra {

void MostraFrmStatus(Sessao& sessao, QWidget* pai) {
    ui::frmStatus janela(sessao, pai);
    janela.exec();
}

}  // namespace ledra
