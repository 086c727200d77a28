#include "taxfiles/ui/JanelaExecucao.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

void JanelaExecucao::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_F) {
        if (!executando_) QDialog::reject();
        return;
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() != Qt::NoModifier) return;
    QDialog::keyPressEvent(e);
}

void JanelaExecucao::reject() {
    if (executando_) {
        if (sessaoExecucao_.Mensagens && sessaoExecucao_.Mensagens->MostraMensagem(2059) == RespostaSim)
            controle_.Parar = true;
        return;
    }
    QDialog::reject();
}

void JanelaExecucao::closeEvent(QCloseEvent* e) {
    if (executando_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

}  // namespace ledra::ui
