#pragma once
// "Provisão de Impostos": the tax-provision window. It shows the model (periodic/provision/
// ModeloProvisao.h) as a tree of sections A to G, one page per kind of node and the posting-line
// panel, and forwards every command to the engine: the edits of the model, the calculations, the
// model file, the calculation memory, the posting into batch 993 and its removal. Window 52's
// rights: none does not open it; consultation opens it without saving, executing or removing.
#include <QDialog>

#include <array>
#include <memory>
#include <string>

#include "periodic/provision/CalculoProvisao.h"
#include "periodic/provision/ModeloProvisao.h"
#include "periodic/ui/NotasProcesso.h"
#include "platform/workbook/Pasta.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class pcsProvisaoI : public QDialog {
    Q_OBJECT
public:
    static constexpr int kJanela = 52;

    explicit pcsProvisaoI(Sessao& sessao, QWidget* pai = nullptr);
    ~pcsProvisaoI() override;

    bool Recusada() const { return acesso_.Recusada(); }
    ModeloProvisao& Modelo() { return modelo_; }
    const TabelaCalculo& Tabela() const { return tabela_; }
    planilha::Pasta& Grade() { return pasta_; }
    const std::string& NomeModelo() const { return nomeModelo_; }

    // ---- what a test or a person reaches
    QTreeWidget* Arvore() const { return tree_; }
    QStackedWidget* Paginas() const { return ssTabs_; }
    int Pagina() const;  // 1 to 8
    QWidget* PainelContas() const;
    QPushButton* Botao(const char* nome) const;  // by object name ("cmdF_Calcular"...)
    QRadioButton* OpcaoPeriodo(int i) const { return optPeriodo_[static_cast<size_t>(i)]; }
    QRadioButton* OpcaoSinal(int i) const { return optSinal_[static_cast<size_t>(i)]; }
    QRadioButton* OpcaoProvisao(int i) const { return optProvisao_[static_cast<size_t>(i)]; }
    QRadioButton* OpcaoLado(int i) const { return optDC_[static_cast<size_t>(i)]; }
    QLineEdit* Conta(int i) const { return txtConta_[static_cast<size_t>(i)]; }      // 1, 2
    QLineEdit* Porcento(int i) const { return txtPorcento_[static_cast<size_t>(i)]; }  // 0 to 3
    QCheckBox* SaldoInicial() const { return chkSaldoInicial_; }
    QLabel* Erros() const { return lblErros_; }

    // Selects the node of the key and shows its page.
    void SelecionaNo(const std::string& chave);
    std::string ChaveSelecionada() const;

    // The commands.
    void CalculaImposto();
    void CalculaDevido();
    void Executa();
    void Remove();
    void Imprime();
    void LeModelo();
    void SalvaModelo();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPushButton* NovoBotao(const char* nome, const QString& texto);
    void MostraModelo();
    void AtualizaTextos();
    void NoClicado();
    void AtualizaCaption();
    void SaiDoCampo(QLineEdit* campo);
    void EscolheContaLinha();
    void EscolheHistorico();
    void InsereContasGrupo(bool grupoA);
    void RemoveSelecionado(bool grupo);
    void MostraCamposDoModelo();

    Sessao& s_;
    ModeloProvisao modelo_;
    TabelaCalculo tabela_;
    planilha::Pasta pasta_;
    std::string nomeModelo_;

    QTreeWidget* tree_ = nullptr;
    QStackedWidget* ssTabs_ = nullptr;
    QFrame* picContas_ = nullptr;
    QGroupBox* frmDE_ = nullptr;
    std::array<QRadioButton*, 8> optPeriodo_{};
    std::array<QRadioButton*, 3> optSinal_{};
    std::array<QRadioButton*, 3> optProvisao_{};
    std::array<QRadioButton*, 3> optDC_{};
    std::array<QLineEdit*, 3> txtConta_{};
    std::array<QLabel*, 3> lblConta_{};
    std::array<QToolButton*, 3> cmdPasta_{};
    std::array<QLineEdit*, 4> txtPorcento_{};
    QCheckBox* chkSaldoInicial_ = nullptr;
    QLabel* lblErros_ = nullptr;
    QPushButton* ssRemocao_ = nullptr;

    std::string lembrado_;
    bool primeiraAtivacao_ = true;
    AcessoJanela acesso_;
    bool executando_ = false;
    bool mostrando_ = false;
};

void MostraPcsProvisaoI(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
