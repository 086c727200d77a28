#include "maintenance/ui/JanelaManutencao.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

void JanelaManutencao::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_F) {
        close();
        return;
    }
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F10) {
        JanelaSeletor::MostraCalculadora(this);
        return;
    }
    QDialog::keyPressEvent(e);
}

void JanelaManutencao::reject() {
    if (Executando()) return;
    QDialog::reject();
}

void JanelaManutencao::closeEvent(QCloseEvent* e) {
    if (Executando()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

}  // namespace ledra::ui
