#include "shell/ui/MsgWaita.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/Sessao.h"
#include "platform/ui/FerramentaPropria.h"
#include "platform/ui/TeclasDaJanela.h"

namespace ledra::ui {

MsgWaita::MsgWaita(Sessao& sessao, const TextosAguarde& textos, QWidget* dono)
    : QDialog(dono, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint), s_(sessao) {
    setObjectName("MsgWaita");
    MarcaTrabalhoEmCurso(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // In front of the main window without taking the focus from the window the person works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // and where the window system gives it the focus all the same, a cell left in edit is not left
    MarcaFerramentaPropria(this);
    s_.AguardeAberto = true;
    setWindowTitle(QString::fromStdString(textos.titulo));

    auto* figura = new QLabel(this);
    figura->setObjectName("Picture1");
    figura->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    label01_ = new QLabel(QString::fromStdString(textos.subtitulo), this);
    label01_->setObjectName("Label01");
    QFont negrito = label01_->font();
    negrito.setBold(true);
    label01_->setFont(negrito);
    label02_ = new QLabel(QString::fromStdString(textos.rodape), this);
    label02_->setObjectName("Label02");

    auto* textosLayout = new QVBoxLayout;
    textosLayout->addWidget(label01_);
    textosLayout->addWidget(label02_);
    auto* linha = new QHBoxLayout;
    linha->addWidget(figura, 0, Qt::AlignTop);
    linha->addLayout(textosLayout, 1);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(linha);
    if (textos.cancelar) {
        cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
        cancelar_->setObjectName("CmdCancelar");
        cancelar_->setAutoDefault(false);
        auto* botoes = new QHBoxLayout;
        botoes->addStretch(1);
        botoes->addWidget(cancelar_);
        corpo->addLayout(botoes);
        connect(cancelar_, &QPushButton::clicked, this, [this] {
            cancelamento_ = true;
            emit CancelamentoSolicitado();
        });
    }
    setMinimumWidth(320);
}

MsgWaita::~MsgWaita() { s_.AguardeAberto = false; }

void MsgWaita::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

AguardeQt::~AguardeQt() { Fecha(); }

void AguardeQt::Abre(const TextosAguarde& textos) {
    Fecha();
    auto* janela = new MsgWaita(s_, textos, dono_);
    janela_ = janela;
    janela->show();
    janela->raise();
}

void AguardeQt::Fecha() {
    // Deleted at once, not later: the next texts must find the pop-up gone and the flag down.
    if (janela_) delete janela_.data();
    s_.AguardeAberto = false;
}

bool AguardeQt::CancelamentoPedido() const { return janela_ && janela_->CancelamentoPedido(); }

}  // namespace ledra::ui
