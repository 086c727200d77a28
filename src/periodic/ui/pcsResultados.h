#pragma once
// The results view of a reserved batch (ParametroForm: 992, 993, 994, 998): for the account in the
// box (proposed by the batch's settings file), a row per month with the day of the batch's cover
// and the account's balance at the end of the month. It only reads.
#include "shell/ui/JanelaSeletor.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class pcsResultados : public JanelaSeletor {
    Q_OBJECT
public:
    explicit pcsResultados(Sessao& sessao, QWidget* pai = nullptr);

    int Lote() const { return lote_; }
    QLineEdit* Conta() const { return txtConta_; }
    QLabel* Descricao() const { return txtDescricao_; }
    QToolButton* Pasta() const { return cmdPasta_; }

    // The grid for the account in the box.
    void MostraResultados();
    // The account check (the focus leaves the box, or Enter): a text other than the one checked
    // last is looked up.
    void VerificaConta();
    void EscolheContaResultado();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Sessao& s_;
    int lote_ = 0;
    QLineEdit* txtConta_ = nullptr;
    QLabel* txtDescricao_ = nullptr;
    QToolButton* cmdPasta_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    std::string verificado_;  // the text checked last, or the one the box had when it got the focus
};

void MostraPcsResultados(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
