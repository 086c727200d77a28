/*
 * Lets the user pick a folder from a tree under one of up to two roots and hands the choice to the
 * session. The constructor asks the engine how to open, and the first show either closes the
 * window again or puts the cursor on the starting folder. A root chosen by hand clears that
 * cursor, while a root set by code must not, so a flag tells the two apart. The pick reaches the
 * engine before the window closes, and the caller reads the session's text after exec().
 */
#include "shell/ui/SelectDiretorio.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/Sessao.h"

namespace ledra::ui {

SelectDiretorio::SelectDiretorio(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setModal(true);
    setWindowTitle(QStringLiteral("Selecionar pasta de trabalho"));
    inicio_ = AbreSelecaoDiretorio(s_);

    drive_ = new QComboBox(this);
    drive_->addItem(QStringLiteral("/"), QStringLiteral("/"));
    const QString casa = QDir::homePath();
    // A home folder of "/" is left out, since the list would then hold the same root twice.
    if (!casa.isEmpty() && casa != QStringLiteral("/")) drive_->addItem(casa, casa);

    modelo_ = new QFileSystemModel(this);
    modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    modelo_->setRootPath(QStringLiteral("/"));
    dir_ = new QTreeView(this);
    dir_->setModel(modelo_);
    for (int c = 1; c < modelo_->columnCount(); ++c) dir_->hideColumn(c);
    dir_->header()->hide();
    dir_->setSelectionMode(QAbstractItemView::SingleSelection);

    selecionar_ = new QPushButton(QStringLiteral("&Selecionar"), this);
    fechar_ = new QPushButton(QStringLiteral("&Fechar"), this);
    // Without auto-default buttons, Enter in the tree presses neither of them.
    selecionar_->setAutoDefault(false);
    fechar_->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(selecionar_);
    botoes->addWidget(fechar_);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(drive_);
    raiz->addWidget(dir_, 1);
    raiz->addLayout(botoes);
    resize(380, 360);

    // the folders come in while the tree is shown: keep the cursor's folder in sight meanwhile
    connect(modelo_, &QFileSystemModel::directoryLoaded, this, [this] {
        if (dir_->currentIndex().isValid()) dir_->scrollTo(dir_->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    // Connected after the roots are added, so filling the list does not run MudaUnidade.
    connect(drive_, &QComboBox::currentIndexChanged, this, &SelectDiretorio::MudaUnidade);
    connect(selecionar_, &QPushButton::clicked, this, &SelectDiretorio::Seleciona);
    connect(fechar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(dir_, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) { dir_->setCurrentIndex(i); });
    // Alt+F is the close button's own access key

    if (!inicio_.centrado) move(static_cast<int>(inicio_.esquerda / 15), static_cast<int>(inicio_.topo / 15));
}

QString SelectDiretorio::PastaAtual() const {
    const QModelIndex i = dir_->currentIndex();
    // No cursor means the root itself: after MudaUnidade the pick is the root shown until the
    // cursor lands on a folder.
    if (!i.isValid()) return drive_->currentData().toString();
    return modelo_->filePath(i);
}

void SelectDiretorio::MostraPasta(const QString& pasta) {
    QString p = QDir::cleanPath(pasta);
    const std::string raiz = RaizDaPasta(p.toStdString(), QDir::homePath().toStdString());
    const int indice = drive_->findData(QString::fromStdString(raiz));
    // setCurrentIndex signals at once, and without the flag MudaUnidade would run in the middle of
    // this placing.
    mudandoUnidade_ = true;
    // A root that is not in the list gives -1 and falls back to the first entry, "/".
    drive_->setCurrentIndex(indice < 0 ? 0 : indice);
    mudandoUnidade_ = false;
    dir_->setRootIndex(modelo_->index(drive_->currentData().toString()));
    // the nearest folder that exists (the model folder itself may be missing)
    while (!QFileInfo(p).isDir() && p != QStringLiteral("/")) p = QFileInfo(p).absolutePath();
    // With only /a present, a path of /a/b/c has been cut to /a here.
    const QModelIndex i = modelo_->index(p);
    if (i.isValid()) {
        for (QModelIndex a = i.parent(); a.isValid(); a = a.parent()) dir_->expand(a);
        dir_->setCurrentIndex(i);
        dir_->expand(i);
        dir_->scrollTo(i, QAbstractItemView::PositionAtCenter);
    }
}

void SelectDiretorio::MudaUnidade(int indice) {
    if (mudandoUnidade_) return;
    const QString raiz = drive_->itemData(indice).toString();
    if (!QFileInfo(raiz).isDir()) {
        // a root that cannot be shown: back to the data root
        MostraPasta(QString::fromStdString(s_.PastaRaiz.string()));
        return;
    }
    const QModelIndex i = modelo_->index(raiz);
    dir_->setRootIndex(i);
    dir_->setCurrentIndex(QModelIndex());
}

void SelectDiretorio::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (ativado_) return;
    ativado_ = true;
    if (!AtivaSelecaoDiretorio(s_, inicio_)) {
        // exec() starts its event loop only after the show, so a reject() made here would have no
        // loop to end; the timer runs it inside the loop.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    if (inicio_.centrado) {
        // A window of 380 by 360 on a free area of 1920 by 1080 goes to x = 959 - 189 = 770 and y
        // = 539 - 179 = 360.
        if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    }
    MostraPasta(QString::fromStdString(inicio_.pastaInicial));
    dir_->setFocus();
}

void SelectDiretorio::Seleciona() {
    EscolhePasta(s_, PastaAtual().toStdString());
    accept();
}

}  // namespace ledra::ui

namespace ledra {

std::string MostraSelectDiretorio(Sessao& sessao, QWidget* pai) {
    ui::SelectDiretorio janela(sessao, pai);
    janela.exec();
    return sessao.RetornoSelecao;
}

}  // namespace ledra
