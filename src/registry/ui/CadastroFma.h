#pragma once
// The user formulas registry: codes 001 to 999 with a formula and an explanation each, written at
// the end of each cell edit, printed, or picked from by another window.
#include "registry/CadastroFormulas.h"
#include "shell/ui/JanelaSeletor.h"

class QLineEdit;
class QPushButton;

namespace ledra::ui {

class CadastroFma : public JanelaSeletor {
    Q_OBJECT
public:
    using SeletorCodigos = std::function<std::string(Sessao&, QWidget*)>;
    static void DefineLocalizador(Localizador l);
    // The field-code picker (the system's SelectCodigo when none is installed).
    static void DefineSeletorCodigos(SeletorCodigos s);

    // The purpose and level come from the session (AbertoParaEdicao, AbertoParaImpressao,
    // ModoFormulario for printing).
    explicit CadastroFma(Sessao& sessao, QWidget* pai = nullptr);

    int Nivel() const { return nivel_; }
    QLineEdit* CaixaRegistro() const { return registro_; }
    QPushButton* BotaoCodigos() const { return codigos_; }
    QPushButton* BotaoOrdenar() const { return ordenar_; }
    QPushButton* BotaoImprimir() const { return imprimir_; }
    QPushButton* BotaoSelecionar() const { return selecionar_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    void done(int r) override;

protected:
    void FechaPelaTecla() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void Descarrega() override;
    void PrimeiraAtivacao() override;

private:
    void Fecha();
    // Ends the cell being typed in for a command, as Enter would; false when it stays in edit.
    bool EncerraEdicao();
    void Carrega();
    void AoIniciarEdicao(QString& texto, bool& cancela);
    void AoTerminarEdicao(QString& texto, bool& cancela);
    void AoTeclar(int& codigo, int& shift);
    void AoMudarSelecao();
    bool ValidaRegistro();
    // false when the text being typed was refused
    bool InsereCodigo();
    bool Ordena();
    void Imprime();
    void Seleciona();
    long CodigoDaLinha(int linha) const;
    bool Editavel() const { return modoEdicao_ && nivel_ == 1; }

    Sessao& s_;
    CadastroFormulas cadastro_;
    QLineEdit* registro_ = nullptr;
    QPushButton* codigos_ = nullptr;
    QPushButton* localizar_ = nullptr;
    QPushButton* ordenar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QPushButton* selecionar_ = nullptr;
    QPushButton* fechar_ = nullptr;
    long id_ = 49;
    int nivel_ = 2;
    bool modoEdicao_ = false;
    bool impressao_ = false;
    int linhaAtual_ = 1, colunaAtual_ = 2;
    long codigoAtual_ = 1;
    int ordemAtual_ = 1;
    bool emEdicao_ = false;
    std::string textoAntes_;
    bool falhaCarga_ = false;
    int ultimoShift_ = 0;
    int tipoCaixa_ = 0;
};

// Shows the registry modally for the session's purpose flags.
void MostraCadastroFma(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
