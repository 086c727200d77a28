#pragma once
// The account picker "Seleção de Conta" on screen: the chart in a grid and the buttons of its
// three roles (picking, marking, LALUR marking). Every rule is the engine's SelecaoConta; the
// window turns keys, clicks and buttons into its calls. It is opened through EscolheConta, whose
// SeletorConta the window layer installs as SeletorContaQt.
#include <functional>

#include "data/Arquivos.h"
#include "shell/SelecaoConta.h"
#include "shell/ui/JanelaSeletor.h"

class QLabel;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class SelectConta : public JanelaSeletor {
    Q_OBJECT
public:
    explicit SelectConta(Sessao& sessao, QWidget* pai = nullptr);

    // The find dialog over the picker's grid, shown modally (IndiceSelecao holds 316). Until one
    // is installed the system's find dialog serves.
    static void DefineLocalizador(Localizador l);

    SelecaoConta& Regras() { return sel_; }
    QPushButton* BotaoSelecionar() const { return selecionar_; }
    QPushButton* BotaoLocalizar() const { return localizar_; }
    QPushButton* BotaoMarcar() const { return marcar_; }
    // 1 "+", 2 "-", 3 remove
    QPushButton* BotaoSinal(int n) const { return sinais_[n - 1]; }
    QLabel* RotuloSinal(int n) const { return rotulosSinal_[n - 1]; }
    QPushButton* BotaoFechar() const { return fechar_; }
    // The first activation has run (the list is live).
    bool Ativada() const { return ativado_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Ativa();
    void Confirma();
    void Marca();
    void Sinal(char sinal);
    void Localiza();
    void Fecha();
    void AoClicarDuplo(int linha, int coluna);
    void AoPressionarMouse(int botao, int shift, long x, long y);
    void AoGanharFoco();
    bool Tecla(QKeyEvent* e);
    void Conclui(SelecaoConta::Resultado r);

    Sessao& s_;
    SelecaoConta sel_;
    QPushButton *selecionar_ = nullptr, *localizar_ = nullptr, *marcar_ = nullptr, *fechar_ = nullptr;
    QPushButton* sinais_[3] = {};
    QLabel* rotulosSinal_[3] = {};
    bool ativado_ = false;
    bool fechando_ = false;
};

// The account picker behind EscolheConta: shows SelectConta modally, owned by `dono`.
class SeletorContaQt : public SeletorConta {
public:
    explicit SeletorContaQt(QWidget* dono = nullptr) : dono_(dono) {}
    void DefineDono(QWidget* dono) { dono_ = dono; }
    void MostraSelectConta(Sessao& sessao) override;

private:
    QWidget* dono_;
};

}  // namespace ledra::ui
