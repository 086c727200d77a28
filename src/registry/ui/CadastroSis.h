#pragma once
// The registry of the user messages, standard histories and standard descriptions: one grid of
// the codes 001 to 999 with their texts, written at the end of each cell edit, printed, or picked
// from by another window.
#include <memory>

#include "registry/CadastroSistema.h"
#include "shell/ui/JanelaSeletor.h"

class QLineEdit;
class QPushButton;

namespace ledra::ui {

class CadastroSis : public JanelaSeletor {
    Q_OBJECT
public:
    static void DefineLocalizador(Localizador l);

    // The role, the purpose and the level come from the session (ModoFormulario,
    // AbertoParaEdicao, AbertoParaImpressao).
    explicit CadastroSis(Sessao& sessao, QWidget* pai = nullptr);

    int Nivel() const { return nivel_; }
    QLineEdit* CaixaRegistro() const { return registro_; }
    QPushButton* BotaoSelecionar() const { return selecionar_; }
    QPushButton* BotaoOrdenar() const { return ordenar_; }
    QPushButton* BotaoImprimir() const { return imprimir_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    void done(int r) override;

protected:
    void FechaPelaTecla() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void Descarrega() override;
    void PrimeiraAtivacao() override;

private:
    void Carrega();
    void AoIniciarEdicao(QString& texto, bool& cancela);
    void AoTerminarEdicao(QString& texto, bool& cancela);
    void AoDuploClique(int linha, int coluna);
    void AoTeclar(int& codigo, int& shift);
    void AoMudarSelecao();
    bool ValidaRegistro();
    bool Ordena();
    void Imprime();
    void Seleciona();
    void Fecha();
    long CodigoDaLinha(int linha) const;
    bool VaiParaCodigo(long codigo);

    Sessao& s_;
    CadastroSistema cadastro_;
    QLineEdit* registro_ = nullptr;
    QPushButton* selecionar_ = nullptr;
    QPushButton* localizar_ = nullptr;
    QPushButton* ordenar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QPushButton* fechar_ = nullptr;
    long id_ = 0;
    int nivel_ = 2;
    bool modoEdicao_ = false;
    bool impressao_ = false;
    int linhaAtual_ = 1, colunaAtual_ = 2;
    long codigoAtual_ = 1;
    int ordemAtual_ = 1;
    bool emEdicao_ = false;
    std::string textoAnterior_;
    bool fecharAoAtivar_ = false;
    int ultimoShift_ = 0;
    int tipoCaixa_ = 0;
};

// Shows the registry modally for the session's ModoFormulario and purpose flags.
void MostraCadastroSis(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
