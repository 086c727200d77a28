#pragma once
// What the maintenance windows share: Alt+F closes the window, F10 (no shift key) shows the
// calculator, and while a run is under way the window refuses to close (the close button, Esc,
// Alt+F and the window system alike); the buttons of the bottom row and the run's bar.
#include <QDialog>

#include "maintenance/ExecucaoExclusiva.h"

class QProgressBar;
class QPushButton;
class QToolButton;

namespace ledra::ui {

class JanelaManutencao : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

public slots:
    void reject() override;

protected:
    virtual bool Executando() const = 0;
    // A button of the bottom row; Enter never presses it (it moves between the fields).
    QPushButton* Botao(const QString& texto, const QString& nome);
    // A picker button beside a field ("...", no focus of its own; F3 in the field presses it).
    static QToolButton* BotaoPasta(QWidget* pai, const QString& nome, const char* dica);
    // The run's bar, hidden outside a run ("picProgresso").
    QProgressBar* BarraExecucao();
    // The engines' progress drawn on `barra`; events are pumped at the engine's cadence.
    static BarraProgresso DesenhaEm(QProgressBar* barra);
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace ledra::ui
