#include "platform/workbook/ui/ProgressoQt.h"

#include "platform/workbook/ui/CaixaDesenho.h"
#include "platform/workbook/ui/JanelaProgresso.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

namespace ledra::ui {

ProgressoQt::ProgressoQt(QWidget* janelaPrincipal) : principal_(janelaPrincipal) {
    ultimo_ = new QTimer(this);
    ultimo_->setSingleShot(true);
    ultimo_->setInterval(50);
    connect(ultimo_, &QTimer::timeout, this, [this] {
        if (pendente_) Pinta();
    });
}

ProgressoQt::~ProgressoQt() { Fecha(); }

void ProgressoQt::Abre(std::string_view texto) {
    if (!janela_) {
        janela_ = new JanelaProgresso(principal_);
        qApp->installEventFilter(this);
    }
    janela_->show();
    ProcessaEventos();
    percentual_ = 0;
    texto_ = QString::fromUtf8(texto.data(), qsizetype(texto.size()));
    Pinta();
    janela_->raise();
    ProcessaEventos();
}

void ProgressoQt::Atualiza(double percentual, std::string_view texto) {
    if (!janela_) return;
    percentual_ = percentual;
    texto_ = QString::fromUtf8(texto.data(), qsizetype(texto.size()));
    if (pintura_.Vez()) Pinta();
    else {
        pendente_ = true;
        if (!ultimo_->isActive()) ultimo_->start();
    }
}

void ProgressoQt::Pinta() {
    pendente_ = false;
    if (janela_) DesenhaProgresso(janela_->picBarra(), percentual_, texto_);
}

void ProgressoQt::Fecha() {
    ultimo_->stop();
    pendente_ = false;
    if (!janela_) return;
    qApp->removeEventFilter(this);
    delete janela_.data();
    pintura_.Reinicia();
    bomba_.Reinicia();
}

void ProgressoQt::ProcessaEventos() {
    if (bombeando_ || !bomba_.Vez()) return;
    bombeando_ = true;
    if (pendente_) Pinta();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    bombeando_ = false;
}

bool ProgressoQt::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu: break;
    default: return false;
    }
    if (!janela_) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) {
        // A click as the window system hands it, to a window: refused there, before the widget
        // under it could take the focus from the one that has it. A release goes on to the window
        // (its widget refuses it below): the press that opened the run (a double click that
        // starts it) would otherwise keep the window's mouse grab, and every later click of the
        // person would go to that widget.
        const bool clique = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
                            e->type() == QEvent::Wheel;
        if (!clique || !o->isWindowType() || o == janela_->windowHandle()) return false;
        QWidget* modal = QApplication::activeModalWidget();
        return !(modal && o == modal->windowHandle());
    }
    if (janela_->isAncestorOf(w) || w == janela_) return false;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && (modal == w || modal->isAncestorOf(w))) return false;
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease || e->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        return false;  // the stop question of the window under way
    return true;
}

}  // namespace ledra::ui
