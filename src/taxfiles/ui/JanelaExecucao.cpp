/*
 * Keeps a dialog open while executando_ is true and turns attempts to leave into a request to
 * stop. The code here reads that flag and never sets it; the run is expected to look at
 * controle_.Parar. SalvaEContinua stores settings without losing the typist's place.
 */
#include "taxfiles/ui/JanelaExecucao.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/SelecaoAoEntrar.h"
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

bool JanelaExecucao::SalvaEContinua(QWidget* salvar, const std::function<bool()>& grava) {
    // A guarded pointer, because the check or the save could destroy the box.
    const QPointer<QWidget> caixa = focusWidget();
    auto* linha = qobject_cast<QLineEdit*>(caixa.data());
    const QString texto = linha ? linha->text() : QString();
    const int cursor = linha ? linha->cursorPosition() : 0;
    // The check comes first: when it refuses, grava is not called.
    if (RecusaAoDeixar(sessaoExecucao_, salvar) || !grava()) return false;
    // No place to return to, yet the settings are stored, so the answer is still true.
    if (!caixa || caixa == salvar || caixa == focusWidget() || !caixa->isEnabled() || !caixa->isVisible()) return true;
    caixa->setFocus(Qt::OtherFocusReason);
    if (linha) {
        // the box's check may have changed its text: the caret at its end then
        linha->deselect();
        linha->setCursorPosition(linha->text() == texto ? cursor : static_cast<int>(linha->text().size()));
    }
    return true;
}

void JanelaExecucao::reject() {
    if (executando_) {
        // The window stays open even on Yes; it can close once executando_ is false again.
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
