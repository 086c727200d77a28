#pragma once
// The part B control accounts of the LALUR and of the CSLL book: the book's accounts in a list,
// the selected account's ledger with its running balance, and, for printing, the page layout of
// each selected account. Every change is written at the end of the cell edit.
#include <vector>

#include "registry/CadastroLalur.h"
#include "shell/ui/JanelaSeletor.h"

class QLabel;
class QFrame;
class QPushButton;

namespace ledra::ui {

class CadastroLur : public JanelaSeletor {
    Q_OBJECT
public:

    // The book and the purpose come from the session (ModoFormulario, AbertoParaImpressao).
    explicit CadastroLur(Sessao& sessao, QWidget* pai = nullptr);

    int Nivel() const { return nivel_; }
    GradePlanilha* Lista() const { return lista_; }
    QPushButton* BotaoInsData() const { return insData_; }
    QPushButton* BotaoDelData() const { return delData_; }
    QPushButton* BotaoInserir() const { return inserir_; }
    QPushButton* BotaoRemover() const { return remover_; }
    QPushButton* BotaoImprimir() const { return imprimir_; }
    QPushButton* BotaoFechar() const { return fechar_; }
    QPushButton* BotaoAtualizar() const { return atualizar_; }

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void Descarrega() override;
    void PrimeiraAtivacao() override;

private:
    void CarregaGrades();
    void PreencheRazao(long registro);
    void MostraSaldos();
    void MontaImpressao(long registro);
    long ChaveLista(int linha) const;
    void AoIniciarRazao(QString& texto, bool& cancela);
    void AoTerminarRazao(QString& texto, bool& cancela);
    void AoIniciarLista(QString& texto, bool& cancela);
    void AoTerminarLista(QString& texto, bool& cancela);
    void Recusa();
    void AoMudarLista();
    bool IncluiConta();
    void RemoveContas();
    bool IncluiMovimento();
    void RemoveMovimentos();
    void Imprime();
    void Fecha();
    // Ends the edit open in either grid for a command (EncerraEdicaoParaComando): false when its
    // rule refused the value, the cell in edit again.
    bool EncerraEdicoes();
    void MarcaFoco(GradePlanilha* comFoco, GradePlanilha* outra);
    bool Editavel() const { return modoEdicao_ && nivel_ == 1; }

    Sessao& s_;
    CadastroLalur lalur_;
    GradePlanilha* lista_ = nullptr;
    QPushButton* insData_ = nullptr;
    QPushButton* delData_ = nullptr;
    QPushButton* inserir_ = nullptr;
    QPushButton* remover_ = nullptr;
    QPushButton* atualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QPushButton* fechar_ = nullptr;
    QLabel* lblImprimir_ = nullptr;
    QLabel* lblSeta_ = nullptr;
    QFrame* lblFundo_ = nullptr;
    long id_ = 0;
    int nivel_ = 2;
    bool modoEdicao_ = false;
    bool impressao_ = false;
    int linhaAtual_ = 1, colunaAtual_ = 1, linhaLista_ = 1;
    std::vector<ContaLalur> contas_;
    ContaLalur conta_;
    std::vector<MovimentoLalur> movimentos_;
};

// Shows the window modally for the session's ModoFormulario (46, 140, 45, 142).
void MostraCadastroLur(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
