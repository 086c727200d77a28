#pragma once
// The DIRF account list of one cost centre: the listed accounts in a grid (or a note that there
// are none), accounts added from the account picker and removed by selection.
#include "registry/ContasDirf.h"
#include "shell/ui/JanelaSeletor.h"

class QLabel;
class QPushButton;

namespace ledra::ui {

class frmDirf : public JanelaSeletor {
    Q_OBJECT
public:

    // The centre comes in `centro` (the register passes its current row's code).
    frmDirf(Sessao& sessao, const std::string& centro, QWidget* pai = nullptr);

    QPushButton* BotaoInserir() const { return inserir_; }
    QPushButton* BotaoDeletar() const { return deletar_; }
    QLabel* RotuloVazio() const { return vazio_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CarregaContasDirf();
    void Insere();
    void Deleta();

    Sessao& s_;
    ContasDirf dirf_;
    QPushButton* inserir_ = nullptr;
    QPushButton* deletar_ = nullptr;
    QPushButton* fechar_ = nullptr;
    QLabel* vazio_ = nullptr;
    bool recarregar_ = true;
};

// Shows the list of `centro` modally.
void MostraFrmDirf(Sessao& sessao, const std::string& centro, QWidget* dono);

}  // namespace ledra::ui
