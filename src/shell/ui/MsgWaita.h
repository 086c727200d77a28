#pragma once
// The wait pop-up `MsgWaita`: a small tool window owned by the main window that says what a long
// step is doing. It takes its three texts when it is created; the engine's MsgWaitMDI changes
// them by closing the pop-up and opening a new one. Kind 9 (printing) adds a cancel button: the
// run that asked for it reads the request between pages and asks its stop question.
//
// `AguardeQt` is the session's JanelaAguarde (shell/Aguarde.h) on screen.
#include <QDialog>
#include <QPointer>

#include "shell/Aguarde.h"

class QLabel;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class MsgWaita : public QDialog {
    Q_OBJECT
public:
    // Loading sets Sessao::AguardeAberto; the destructor (the unload, however caused) clears it.
    MsgWaita(Sessao& sessao, const TextosAguarde& textos, QWidget* dono);
    ~MsgWaita() override;

    QLabel* Label01() const { return label01_; }
    QLabel* Label02() const { return label02_; }
    // Null unless the pop-up was opened with its cancel button.
    QPushButton* Cancelar() const { return cancelar_; }
    bool CancelamentoPedido() const { return cancelamento_; }

signals:
    void CancelamentoSolicitado();

protected:
    // The pop-up is closed by the step that opened it, not by Esc.
    void keyPressEvent(QKeyEvent* e) override;

private:
    Sessao& s_;
    QLabel* label01_;
    QLabel* label02_;
    QPushButton* cancelar_ = nullptr;
    bool cancelamento_ = false;
};

class AguardeQt : public JanelaAguarde {
public:
    AguardeQt(Sessao& sessao, QWidget* dono) : s_(sessao), dono_(dono) {}
    ~AguardeQt() override;

    void Abre(const TextosAguarde& textos) override;
    void Fecha() override;
    bool CancelamentoPedido() const override;

    MsgWaita* Janela() const { return janela_; }

private:
    Sessao& s_;
    QPointer<QWidget> dono_;
    QPointer<MsgWaita> janela_;
};

}  // namespace ledra::ui
