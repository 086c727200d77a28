#pragma once
// The field-code picker "Seleção de Código" on screen: the nine tabs over the vocabulary grid,
// "&Selecionar" and close. Every rule is the engine's SelecaoCodigo; the window only turns tab
// clicks, cursor moves and the pick gestures (the button, a double click, Enter, releasing the
// right button) into its calls.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "shell/SelecaoCodigo.h"

class QFrame;
class QPushButton;
class QTabBar;

namespace ledra::ui {

class GradePlanilha;

class SelectCodigo : public QDialog {
    Q_OBJECT
public:
    // Reads the tab mask from RetornoSelecao (and import mode from CodigoParaImportacao).
    explicit SelectCodigo(Sessao& sessao, QWidget* pai = nullptr);
    ~SelectCodigo() override;

    SelecaoCodigo& Regras() { return sel_; }
    QTabBar* Abas() const { return abas_; }
    GradePlanilha* Grade() const { return grade_; }
    QPushButton* BotaoSelecionar() const { return selecionar_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Escolhe();
    void MudaAba(int indice);
    void TeclaGrade(int& codigo, int& shift);
    void MouseGrade(int& botao, int shift, long x, long y);
    bool Tecla(QKeyEvent* e);

    Sessao& s_;
    SelecaoCodigo sel_;
    QTabBar* abas_ = nullptr;
    QFrame* moldura_ = nullptr;
    GradePlanilha* grade_ = nullptr;
    QPushButton *selecionar_ = nullptr, *fechar_ = nullptr;
    bool fechado_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the field-code picker modally with `mascara` (nine characters, "X" disables a tab) and
// returns RetornoSelecao; the picks stay in ItensSelecionados.
std::string MostraSelectCodigo(Sessao& sessao, const std::string& mascara, QWidget* pai = nullptr);
}  // namespace ledra
