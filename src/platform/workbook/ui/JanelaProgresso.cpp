#include "platform/workbook/ui/JanelaProgresso.h"

#include "platform/ui/FerramentaPropria.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/workbook/ui/CaixaDesenho.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace ledra::ui {

JanelaProgresso::JanelaProgresso(QWidget* dono) : QDialog(dono, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Processando..."));
    MarcaTrabalhoEmCurso(this);
    setModal(false);
    // shown in front without taking the focus: Esc stays with the window whose run it stops
    setAttribute(Qt::WA_ShowWithoutActivating);
    // and where the window system gives it the focus all the same, a cell left in edit is not left
    MarcaFerramentaPropria(this);
    rotulo_ = new QLabel(QStringLiteral("Aguarde um momento..."), this);
    barra_ = new CaixaDesenho(this);
    barra_->setObjectName(QStringLiteral("picBarra"));
    barra_->setFixedSize(320, 22);
    barra_->SetCorFundo(Qt::white);
    auto* l = new QVBoxLayout(this);
    l->addWidget(rotulo_);
    l->addWidget(barra_);
    setFixedSize(sizeHint());
}

void JanelaProgresso::closeEvent(QCloseEvent* e) {
    // the process that opened it closes it, not the person
    e->ignore();
}

void JanelaProgresso::keyPressEvent(QKeyEvent* e) {
    // Esc is the window under way's to handle (its stop question), never a close of this one
    e->ignore();
}

}  // namespace ledra::ui
