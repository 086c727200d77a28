#pragma once
// The company picker "Seleção de Empresas" on screen: the list of the companies the user may
// open in a grid, the code box, and the Selecionar, Ordenar, Localizar and close buttons. Every
// rule is the engine's SelecaoEmpresa; the window turns clicks and keys into its calls.
#include <string>

#include "shell/SelecaoEmpresa.h"
#include "shell/ui/JanelaSeletor.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class SelectEmpresa : public JanelaSeletor {
    Q_OBJECT
public:
    explicit SelectEmpresa(Sessao& sessao, QWidget* pai = nullptr);

    // The find dialog over the picker's grid. Until another one is installed the system's find
    // dialog (frmLocalizar) serves.
    static void DefineLocalizador(Localizador l);

    SelecaoEmpresa& Regras() { return sel_; }
    QLineEdit* CaixaCodigo() const { return registro_; }
    QPushButton* BotaoSelecionar() const { return ok_; }
    QPushButton* BotaoOrdenar() const { return ordenar_; }
    QPushButton* BotaoLocalizar() const { return localizar_; }
    QPushButton* BotaoFechar() const { return fechar_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Seleciona();
    void Ordena();
    void Localiza();
    void Fecha();
    void ValidaCodigo();
    void AoMudarSelecao();
    void TeclaGrade(int& codigo, int& shift);
    void MouseGrade(int botao, int shift, long x, long y);
    void Conclui(SelecaoEmpresa::Resultado r);
    void Descarrega() override;

    Sessao& s_;
    SelecaoEmpresa sel_;
    QLabel* rotuloRegistro_ = nullptr;
    QLineEdit* registro_ = nullptr;
    QPushButton *ok_ = nullptr, *ordenar_ = nullptr, *localizar_ = nullptr, *fechar_ = nullptr;
    bool ativado_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the company picker modally and returns RetornoSelecao: the first pick ("NNN" and the
// name), or the empty text when nothing was picked. IndiceSelecao and ItensSelecionados as the
// picker leaves them.
std::string MostraSelectEmpresa(Sessao& sessao, QWidget* pai = nullptr);
}  // namespace ledra
