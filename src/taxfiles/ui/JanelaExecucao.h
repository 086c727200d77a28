#pragma once
// The electronic-file windows whose run works inside the click of "Executar": Esc during the run
// asks 2059 and, on Yes, asks the run to stop; the window does not close while the run works;
// Alt+F closes it when idle; F10 shows the calculator when idle (the program's rule).
#include <QDialog>

#include <functional>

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

    // "Salvar": the settings stored and the window left open. Started by its access key the save
    // leaves the box being typed in as a click does (the box's check runs, the focus goes to
    // `salvar`); once `grava` has stored them the typing goes on in that box, its caret where it
    // was, so that the keys typed on after the save are the box's, not the button's, which takes
    // no letter. Answers whether the settings were stored.
    bool SalvaEContinua(QWidget* salvar, const std::function<bool()>& grava);

    bool executando_ = false;
    ControleExecucao controle_;

private:
    Sessao& sessaoExecucao_;
};

}  // namespace ledra::ui
