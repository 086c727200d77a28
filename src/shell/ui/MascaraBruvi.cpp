/*
 * Asks for one value in a modal, frameless, single-line box, laid over a grid cell or centred. The
 * session's RetornoSelecao carries data both ways: the constructor reads the request from it, and
 * Enter writes the typed text back. MostraMascaraBruvi runs the whole exchange, so the box must be
 * built before that field is cleared. An empty answer stands for a cancelled box or a model that
 * gave no valid mask.
 */
#include "shell/ui/MascaraBruvi.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/Sessao.h"

namespace ledra::ui {

MascaraBruvi::MascaraBruvi(Sessao& sessao, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::FramelessWindowHint), s_(sessao) {
    setModal(true);
    entrada_ = LeEntradaMascara(s_.RetornoSelecao);
    // With no field to sit over (no cell given) the box opens centred over the window that asked
    // for it, on that window's screen, as a centred box does, not at the primary screen's corner.
    if (!entrada_.centrado) {
        const RetanguloMascara r = RetanguloCelulaMascara(s_);
        // An empty rectangle means there is no cell to cover, so the placement below must already
        // see the box as centred.
        if (r.largura <= 0 || r.altura <= 0) entrada_.centrado = true;
    }
    mascara_ = TraduzMascara(entrada_.modelo);

    caixa_ = new QLineEdit(this);
    caixa_->setObjectName(QStringLiteral("mskBox"));
    caixa_->installEventFilter(this);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(caixa_);

    if (entrada_.centrado) {
        // Room for the model plus four wide letters, never under 160 pixels: a 10-character model
        // is measured as 14 W's.
        resize(qMax(160, caixa_->fontMetrics().horizontalAdvance(QString(entrada_.modelo.size() + 4, QChar('W')))),
               caixa_->sizeHint().height());
    } else {
        const RetanguloMascara r = RetanguloCelulaMascara(s_);
        setGeometry(r.esquerda, r.topo, qMax(1, r.largura), qMax(1, r.altura));
        caixa_->setFrame(false);
        caixa_->setStyleSheet(QStringLiteral("QLineEdit { background: red; color: white; }"));
    }
    if (mascara_.valida) {
        caixa_->setInputMask(QString::fromStdString(mascara_.mascara));
        caixa_->setCursorPosition(mascara_.cursor);
    }
}

void MascaraBruvi::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // As the box opens; shown again by the window system (restored), the cursor stays where the
    // person left it.
    if (e->spontaneous()) return;
    if (entrada_.centrado) {
        // Subtracting the box's own centre turns the screen's centre into a top-left corner.
        if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    }
    caixa_->setFocus();
    caixa_->setCursorPosition(mascara_.cursor);
}

bool MascaraBruvi::Tecla(QKeyEvent* e) {
    // The keypad flag is left out of the test, so the keypad's Enter counts as a plain one.
    const bool semModificador = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    const int k = e->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (semModificador) {
            s_.RetornoSelecao = caixa_->text().toStdString();
            accept();
        }
        // Enter with a modifier is consumed too, without closing the box.
        return true;
    }
    if (k == Qt::Key_Escape) {
        if (semModificador) {
            s_.RetornoSelecao.clear();
            QDialog::reject();
        }
        return true;
    }
    return false;
}

bool MascaraBruvi::eventFilter(QObject* o, QEvent* e) {
    // The filter runs before the line edit handles the key, so Enter and Escape never reach it.
    if (o == caixa_ && e->type() == QEvent::KeyPress && Tecla(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void MascaraBruvi::keyPressEvent(QKeyEvent* e) {
    if (Tecla(e)) return;
    QDialog::keyPressEvent(e);
}

}  // namespace ledra::ui

namespace ledra {

std::string MostraMascaraBruvi(Sessao& sessao, QWidget* pai) {
    ui::MascaraBruvi janela(sessao, pai);
    if (!janela.Valida()) {
        sessao.RetornoSelecao.clear();
        return {};
    }
    // The request was already read by the constructor; clearing it now keeps it from being
    // returned as an answer.
    sessao.RetornoSelecao.clear();
    if (janela.exec() != QDialog::Accepted) sessao.RetornoSelecao.clear();
    return sessao.RetornoSelecao;
}

}  // namespace ledra
