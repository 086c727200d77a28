#pragma once
// The currency picker "Seleção de Moedas" on screen: the ten slots in a grid with a whole-row
// cursor, Selecionar and close. Every rule is the engine's SelecaoMoeda.
#include <string>

#include "shell/SelecaoMoeda.h"
#include "shell/ui/JanelaSeletor.h"

class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class SelectMoeda : public JanelaSeletor {
    Q_OBJECT
public:
    explicit SelectMoeda(Sessao& sessao, QWidget* pai = nullptr);

    SelecaoMoeda& Regras() { return sel_; }
    QPushButton* BotaoSelecionar() const { return ok_; }
    QPushButton* BotaoFechar() const { return fechar_; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Conclui(SelecaoMoeda::Resultado r);
    void TeclaGrade(int& codigo, int& shift);
    void Descarrega() override;

    Sessao& s_;
    SelecaoMoeda sel_;
    QPushButton *ok_ = nullptr, *fechar_ = nullptr;
    bool ativado_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the currency picker modally (RetornoSelecao emptied first) and returns RetornoSelecao:
// symbol, "¯" and description of the picked slot (IndiceSelecao = the slot), or the empty text.
std::string MostraSelectMoeda(Sessao& sessao, QWidget* pai = nullptr);
}  // namespace ledra
