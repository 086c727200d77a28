#pragma once
// Helpers of the window tests (header only: the engine tests that share this folder are built
// without Qt).
#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ledra::teste {

// Runs `f` on the modal window as soon as it is up (and active).
inline void QuandoModal(std::function<void(QWidget*)> f) {
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            w->activateWindow();
            (void)QTest::qWaitForWindowActive(w);
            f(w);
        }
    });
    t->start();
}

// Closes a window left open by a failed check, so that a modal loop never hangs the run.
struct FechaAoSair {
    QDialog* janela;
    ~FechaAoSair() {
        if (janela && janela->isVisible()) janela->reject();
    }
};

}  // namespace ledra::teste
