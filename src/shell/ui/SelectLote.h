#pragma once
// The batch picker "Seleção de capas de lote" on screen: the month's covers in a grid, the code
// box, and the Selecionar, Ordenar, Localizar, Imprimir and close buttons. Every rule is the
// engine's SelecaoLote; the window turns keys, clicks and buttons into its calls. Opened from the
// printing menu (AbertoParaImpressao) it only lists and prints.
#include <functional>
#include <string>

#include "shell/SelecaoLote.h"
#include "shell/ui/JanelaSeletor.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class SelectLote : public JanelaSeletor {
    Q_OBJECT
public:
    explicit SelectLote(Sessao& sessao, QWidget* pai = nullptr);

    // The find dialog over the picker's grid, shown modally (IndiceSelecao holds 357). Until one
    // is installed the system's find dialog serves.
    static void DefineLocalizador(Localizador l);
    // How the list is printed; by default the grid's print dialog.
    using Impressor = std::function<void(GradePlanilha& grade)>;
    static void DefineImpressor(Impressor i);

    SelecaoLote& Regras() { return sel_; }
    QLineEdit* CaixaRegistro() const { return registro_; }
    QPushButton* BotaoSelecionar() const { return selecionar_; }
    QPushButton* BotaoOrdenar() const { return ordenar_; }
    QPushButton* BotaoLocalizar() const { return localizar_; }
    QPushButton* BotaoImprimir() const { return imprimir_; }
    QPushButton* BotaoFechar() const { return fechar_; }
    bool Ativada() const { return ativado_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Ativa();
    void Escolhe();
    void Ordena();
    void Localiza();
    void Imprime();
    void Fecha();
    void ValidaRegistro();
    void AoMudarSelecao();
    void AoPressionarMouse(int botao, int shift, long x, long y);
    bool Tecla(QObject* o, QKeyEvent* e);
    void MostraRegistro();
    void Conclui(SelecaoLote::Resultado r);
    void Descarrega() override;

    Sessao& s_;
    SelecaoLote sel_;
    QLabel* rotuloRegistro_ = nullptr;
    QLineEdit* registro_ = nullptr;
    QPushButton *selecionar_ = nullptr, *ordenar_ = nullptr, *localizar_ = nullptr, *imprimir_ = nullptr,
                *fechar_ = nullptr;
    bool ativado_ = false;
    bool fechando_ = false;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the batch picker modally (as a picker, or for printing when AbertoParaImpressao is set)
// and returns RetornoSelecao: the first pick ("L", the batch in three digits, the description),
// or the empty text. IndiceSelecao and ItensSelecionados as the picker leaves them.
std::string MostraSelectLote(Sessao& sessao, QWidget* pai = nullptr);
}  // namespace ledra
