#include "platform/ui/EsperaGravacaoQt.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledra::ui {

namespace {

// Esc and the close button give the wait up as Cancelar does; the window itself goes when the
// wait ends, not before.
class DialogoEspera : public QDialog {
public:
    DialogoEspera(QWidget* dono, bool& cancelada) : QDialog(dono), cancelada_(cancelada) {}
    void reject() override { cancelada_ = true; }

private:
    bool& cancelada_;
};

}  // namespace

EsperaGravacaoQt::~EsperaGravacaoQt() { Fecha(); }

void EsperaGravacaoQt::Abre(std::string_view texto) {
    const QString t = QString::fromUtf8(texto.data(), qsizetype(texto.size()));
    if (janela_) {
        texto_->setText(t);
        return;
    }
    cancelada_ = false;
    auto* janela = new DialogoEspera(principal_, cancelada_);
    janela->setObjectName("EsperaGravacao");
    janela->setWindowTitle(QStringLiteral("Aguardando para gravar"));
    janela->setWindowModality(Qt::ApplicationModal);
    texto_ = new QLabel(t, janela);
    texto_->setObjectName("Texto");
    texto_->setWordWrap(true);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), janela);
    cancelar->setObjectName("CmdCancelar");
    QObject::connect(cancelar, &QPushButton::clicked, janela, [this] { cancelada_ = true; });
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cancelar);
    auto* corpo = new QVBoxLayout(janela);
    corpo->addWidget(texto_);
    corpo->addLayout(botoes);
    janela->setMinimumWidth(360);
    janela_ = janela;
    janela->show();
    janela->raise();
    janela->activateWindow();
    cancelar->setFocus();
}

bool EsperaGravacaoQt::Cancelada() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return cancelada_;
}

void EsperaGravacaoQt::Fecha() {
    // Deleted at once: the focus goes back to the window that saved before its next step.
    if (janela_) delete janela_.data();
    texto_ = nullptr;
}

}  // namespace ledra::ui
