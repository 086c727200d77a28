#pragma once
// The state picker "Seleção de UF" on screen: the states in a grid, Selecionar and the close
// button. Every rule is the engine's SelecaoUF.
#include <string>

#include "shell/SelecaoUF.h"
#include "shell/ui/JanelaSeletor.h"

class QLabel;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class SelectUF : public JanelaSeletor {
    Q_OBJECT
public:
    explicit SelectUF(Sessao& sessao, QWidget* pai = nullptr);

    SelecaoUF& Regras() { return sel_; }
    QPushButton* BotaoSelecionar() const { return selecionar_; }
    QPushButton* BotaoFechar() const { return fechar_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Escolhe();
    void AoPressionarMouse(int botao, int shift, long x, long y);

    Sessao& s_;
    SelecaoUF sel_;
    QPushButton *selecionar_ = nullptr, *fechar_ = nullptr;
    bool ativado_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the state picker modally on the state `atual` (the caller's cell text; its first two
// characters count) and returns the pick ("BA - Bahia"), or the empty text.
std::string MostraSelectUF(Sessao& sessao, const std::string& atual, QWidget* pai = nullptr);
}  // namespace ledra
