#pragma once
// What the maintenance windows share: Alt+F closes the window, F10 (no shift key) shows the
// calculator, and while a run is under way the window refuses to close (the close button, Esc,
// Alt+F and the window system alike).
#include <QDialog>

namespace ledra::ui {

class JanelaManutencao : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

public slots:
    void reject() override;

protected:
    virtual bool Executando() const = 0;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace ledra::ui
