#pragma once
// The nature indicators of the accounts (commands 173 and 175): the chart in a grid with the
// indicator of the mode in column 4, the legend of the codes beside it, Gravar to store.
#include "registry/IndicadoresNatureza.h"
#include "shell/ui/JanelaSeletor.h"

class QLabel;
class QPushButton;

namespace ledra::ui {

class frmNaturezas : public JanelaSeletor {
    Q_OBJECT
public:
    static void DefineLocalizador(Localizador l);
    // Shown when an indicator is Null at load (the conversion notes).
    static void DefineNotasConversao(std::function<void(QWidget*)> f);

    // The mode comes from ParametroForm (1 or 2), the window id from ModoFormulario.
    explicit frmNaturezas(Sessao& sessao, QWidget* pai = nullptr);

    int Nivel() const { return nivel_; }
    bool Alterado() const { return indicadores_.Alterado(); }
    QPushButton* BotaoGravar() const { return gravar_; }
    QPushButton* BotaoFechar() const { return fechar_; }
    QWidget* Legenda() const { return legenda_; }
    // The line above the list (hidden when the load had nothing to say).
    QLabel* AvisoGrupos() const { return aviso_; }

protected:
    void FechaPelaTecla() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void Carrega();
    void Ativa();
    void AoTerminarEdicao(QString& texto, bool& cancela);
    void AoTeclar(int& codigo, int& shift);
    bool Grava();

    Sessao& s_;
    IndicadoresNatureza indicadores_;
    QWidget* legenda_ = nullptr;
    QLabel* aviso_ = nullptr;
    QPushButton* localizar_ = nullptr;
    QPushButton* gravar_ = nullptr;
    QPushButton* fechar_ = nullptr;
    long id_ = 173;
    int nivel_ = 2;
    int linhas_ = 0;
    int linhaAtual_ = 1, colunaAtual_ = 4;
    bool notasPendentes_ = false;
    bool fechando_ = false;
    bool avisouVazio_ = false;  // the empty chart told (1127)
};

void MostraFrmNaturezas(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
