#pragma once
// The currency picker "Seleção de Moedas" on screen: the ten slots in a grid with a whole-row
// cursor, Selecionar and close. Every rule is the engine's SelecaoMoeda.
#include <QDialog>

#include <string>

#include "shell/SelecaoMoeda.h"

class QFrame;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class SelectMoeda : public QDialog {
    Q_OBJECT
public:
    explicit SelectMoeda(Sessao& sessao, QWidget* pai = nullptr);

    SelecaoMoeda& Regras() { return sel_; }
    GradePlanilha* Grade() const { return grade_; }
    QPushButton* BotaoSelecionar() const { return ok_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Conclui(SelecaoMoeda::Resultado r);
    void TeclaGrade(int& codigo, int& shift);

    Sessao& s_;
    SelecaoMoeda sel_;
    GradePlanilha* grade_ = nullptr;
    QFrame* moldura_ = nullptr;
    QPushButton *ok_ = nullptr, *fechar_ = nullptr;
    bool ativado_ = false;
    bool descarregado_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the currency picker modally (RetornoSelecao emptied first) and returns RetornoSelecao:
// symbol, "¯" and description of the picked slot (IndiceSelecao = the slot), or the empty text.
std::string MostraSelectMoeda(Sessao& sessao, QWidget* pai = nullptr);
}  // namespace ledra
