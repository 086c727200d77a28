#pragma once
// "Demonstrativo do Resultado do Exercício" (command 176): the chart on a grid with each account's
// statement code, the code tree beside it, the statement built on the second sheet, its file of
// J150 lines, the saving of the codes, printing, find and close. The rules are the engine's
// (taxfiles/DemonstrativoResultado.h); the window shows and forwards.
#include <QDialog>

#include <vector>

#include "taxfiles/DemonstrativoResultado.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class frmDRE : public QDialog {
    Q_OBJECT
public:
    static constexpr int kId = 176;
    explicit frmDRE(Sessao& sessao, QWidget* pai = nullptr);
    ~frmDRE() override;

    GradePlanilha* Grade() const { return grade_; }
    QTreeWidget* Arvore() const { return arvore_; }
    QPushButton* Executar() const { return ssExecutar_; }
    QPushButton* Imprimir() const { return ssImprimir_; }
    QPushButton* Localizar() const { return ssLocalizar_; }
    QPushButton* Gravar() const { return ssGravar_; }
    QPushButton* Fechar() const { return ssFechar_; }
    QWidget* PainelSalvar() const { return picSalvar_; }
    QLabel* RotuloSalvar() const { return lblSalvar_; }
    QLineEdit* ArquivoSalvar() const { return txtSalvar_; }
    QToolButton* BotaoPasta() const { return cmdPasta_; }
    bool Modificado() const { return modificado_; }
    bool VisaoDemonstrativo() const { return visaoDemonstrativo_; }
    const std::vector<ContaDRE>& Contas() const { return contas_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void MontaArvore();
    void Carrega();
    void FormataLinha(int linha, const ContaDRE& c);
    void AlternaVisao(bool definicao);
    void Executa();
    void SalvaArquivo();
    bool Grava();
    void Imprime();
    void Localiza();
    void FechaClique();
    void InicioEdicao(QString& texto, bool& cancela);
    void FimEdicao(QString& texto, bool& cancela);
    void Tecla(int& codigo, int& shift);
    bool Editando() const;

    Sessao& s_;
    std::vector<ContaDRE> contas_;
    ResultadoDRE resultado_;
    GradePlanilha* grade_ = nullptr;
    QTreeWidget* arvore_ = nullptr;
    QPushButton *ssExecutar_ = nullptr, *ssImprimir_ = nullptr, *ssLocalizar_ = nullptr, *ssGravar_ = nullptr,
                *ssFechar_ = nullptr;
    QWidget* picSalvar_ = nullptr;
    QLabel* lblSalvar_ = nullptr;
    QLineEdit* txtSalvar_ = nullptr;
    QToolButton* cmdPasta_ = nullptr;
    int nivelAcesso_ = 1;
    int linhaAtual_ = 1, colunaAtual_ = 4;
    bool modificado_ = false, nulo_ = false, editando_ = false, vazio_ = false, visaoDemonstrativo_ = false;
    bool primeiraAtivacao_ = true;
};

// Shows the window modally (command 176).
void MostraFrmDRE(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
