#pragma once
// The electronic-file windows whose run works inside the click of "Executar": Esc during the run
// asks 2059 and, on Yes, asks the run to stop; the window does not close while the run works;
// Alt+F closes it when idle; F10 shows the calculator when idle (the program's rule).
#include <QDialog>

#include "posting/Processamento.h"

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class JanelaExecucao : public QDialog {
public:
    bool Executando() const { return executando_; }

protected:
    JanelaExecucao(Sessao& sessao, QWidget* pai) : QDialog(pai), sessaoExecucao_(sessao) {}
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    bool executando_ = false;
    ControleExecucao controle_;

private:
    Sessao& sessaoExecucao_;
};

}  // namespace ledra::ui
