#pragma once
// The company picker "Seleção de Empresas" on screen: the list of the companies the user may
// open in a grid, the code box, and the Selecionar, Ordenar, Localizar and close buttons. Every
// rule is the engine's SelecaoEmpresa; the window turns clicks and keys into its calls.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "shell/SelecaoEmpresa.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class SelectEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit SelectEmpresa(Sessao& sessao, QWidget* pai = nullptr);
    ~SelectEmpresa() override;

    // The find dialog over a picker's grid, shown modally (IndiceSelecao holds the window id).
    // Until another one is installed the system's find dialog (frmLocalizar) serves.
    using Localizador = std::function<void(QWidget* janela, GradePlanilha& grade, Sessao& sessao)>;
    static void DefineLocalizador(Localizador l);

    SelecaoEmpresa& Regras() { return sel_; }
    GradePlanilha* Grade() const { return grade_; }
    QLineEdit* CaixaCodigo() const { return registro_; }
    QPushButton* BotaoSelecionar() const { return ok_; }
    QPushButton* BotaoOrdenar() const { return ordenar_; }
    QPushButton* BotaoLocalizar() const { return localizar_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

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

    Sessao& s_;
    SelecaoEmpresa sel_;
    GradePlanilha* grade_ = nullptr;
    QFrame* moldura_ = nullptr;  // lblZ: the focus frame of the grid
    QLabel* rotuloRegistro_ = nullptr;
    QLineEdit* registro_ = nullptr;
    QPushButton *ok_ = nullptr, *ordenar_ = nullptr, *localizar_ = nullptr, *fechar_ = nullptr;
    bool ativado_ = false;
    bool descarregado_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the company picker modally and returns RetornoSelecao: the first pick ("NNN" and the
// name), or the empty text when nothing was picked. IndiceSelecao and ItensSelecionados as the
// picker leaves them.
std::string MostraSelectEmpresa(Sessao& sessao, QWidget* pai = nullptr);
}  // namespace ledra
