#pragma once
// The company registry "Empresa fonte de trabalho": the active company's record and its book
// parameters as 38 labelled rows, saved when the window closes. The rules are the engine's
// CadastroEmpresa; this window handles the grid, the keys and the closing.
#include <functional>
#include <string>

#include "registry/CadastroEmpresa.h"
#include "shell/ui/JanelaSeletor.h"

class QLabel;
class QPushButton;
class QUrl;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class CadastroEmp : public JanelaSeletor {
    Q_OBJECT
public:
    // Opens a checked address (http, https or mailto); the desktop's handler when none is set.
    using AbridorEndereco = std::function<void(const QUrl&)>;
    // Shows the state picker on the given text and returns the pick ("" for none).
    using SeletorUF = std::function<std::string(Sessao&, const std::string&, QWidget*)>;
    static void DefineAbridorEndereco(AbridorEndereco a);
    static void DefineSeletorUF(SeletorUF s);

    explicit CadastroEmp(Sessao& sessao, QWidget* pai = nullptr);

    int Nivel() const { return nivel_; }
    bool Alterado() const { return alterado_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    void done(int r) override;

protected:
    void PrimeiraAtivacao() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Carrega();
    void EscolheUF();
    void AoIniciarEdicao(QString& texto, bool& cancela);
    void AoTerminarEdicao(QString& texto, bool& cancela);
    void AoDuploClique(int linha, int coluna);
    void AoTeclar(int& codigo, int& shift);
    void AoMudarSelecao();
    void Fecha();
    std::string Valor(int linha) const;
    void DefineValor(int linha, const std::string& valor);
    cadastro::ValoresEmpresa Valores() const;

    Sessao& s_;
    QPushButton* fechar_ = nullptr;
    int nivel_ = 2;
    int linhaAtual_ = 2, colunaAtual_ = 2;
    bool alterado_ = false;
    bool emEdicao_ = false;
    bool fecharAoAtivar_ = false;
    bool fechando_ = false;
    bool duploCliqueTratado_ = false;
    int ultimoShift_ = 0;
    int tipoCaixa_ = 0;
};

// Opens the registry modally (command 31) and returns when it has closed.
void MostraCadastroEmp(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
