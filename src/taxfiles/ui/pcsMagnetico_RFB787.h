/*
 * Declares a run dialog that keeps its own ConfiguracaoEcd next to the widgets that show it.
 * Callers can reach the widgets through numbered getters and can start the run, save, or edit the
 * lists through public methods, with no click needed. The lists are told apart by a number from 0
 * to 2, which also picks the box returned by LinhaAtual. The session is shared by reference, while
 * the settings and the progress object belong to the window.
 */
#pragma once
// "Escrituração Contábil Digital - IN 787/2007" (command 106): the settings of the ECD file in
// nine tabs, kept in the company's settings files (taxfiles/ConfiguracaoEcd.h), and the run that
// writes the file (taxfiles/Ecd.h). The window asks and shows; the rules are the engine's
// (taxfiles/RegrasJanelaEcd.h). Closing is refused during a run; Esc asks 2059 then.
#include "taxfiles/ui/JanelaExecucao.h"

#include <array>
#include <memory>

#include "posting/Processamento.h"
#include "taxfiles/ConfiguracaoEcd.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class ProgressoEcd;

class pcsMagnetico_RFB787 : public JanelaExecucao {
    Q_OBJECT
public:
    static constexpr int kId = 106;
    explicit pcsMagnetico_RFB787(Sessao& sessao, QWidget* pai = nullptr);
    // Declared here and defined elsewhere because progresso_ points to a type that is just forward
    // declared above; a destructor generated in this header would need its full definition.
    ~pcsMagnetico_RFB787() override;

    // ---- what tests and the run read
    QTabWidget* Abas() const { return ssTabs_; }
    // The index goes straight into the array with no range check, and a negative number turns into
    // a huge size_t. Callers must stay within the array, here 0 to 4.
    QRadioButton* Escritura(int i) const { return optEscritura_[static_cast<size_t>(i)]; }
    // Ask for 1 or 2: slot 0 holds no month list.
    QComboBox* Mes(int i) const { return cmbMes_[static_cast<size_t>(i)]; }
    QComboBox* Situacao(int i) const { return cmbSE_[static_cast<size_t>(i)]; }
    QLineEdit* I030(int i) const { return txtI030_[static_cast<size_t>(i)]; }
    QLineEdit* I012(int i) const { return txtI012_[static_cast<size_t>(i)]; }
    QLineEdit* J930(int i) const { return txtJ930_[static_cast<size_t>(i)]; }
    QLineEdit* Municipio() const { return txtCdgMuni_; }
    QLineEdit* Hash() const { return txtHash_; }
    QLineEdit* CSCP() const { return txtCSCP_; }
    QCheckBox* Apuracao() const { return chkApuracao_; }
    QCheckBox* DRE() const { return chkDRE_; }
    QCheckBox* FCONT() const { return chknAno_; }
    QCheckBox* SituacaoEspecial() const { return chkSituacao_; }
    QListWidget* Contas() const { return lstContas_; }
    QLabel* Arquivo() const { return lblArquivo_; }
    QLabel* VerErros() const { return lblErros_; }
    QPushButton* Executar() const { return ssExecutar_; }
    QPushButton* Salvar() const { return ssSalvar_; }
    QPushButton* Mais(int i) const { return ssMais_[static_cast<size_t>(i)]; }
    QPushButton* Menos(int i) const { return ssMenos_[static_cast<size_t>(i)]; }
    QPushButton* Setas(int i) const { return ssSetas_[static_cast<size_t>(i)]; }
    // Takes a list number, as Inclui and Exclui do, and not an arrow number, as Setas and Move do.
    QLineEdit* LinhaAtual(int lista) const { return txtSetas_[static_cast<size_t>(lista)]; }
    // A reference to the window's own settings, not a copy: it shows later changes to c_ and must
    // not be kept after the window is gone.
    const ConfiguracaoEcd& Configuracao() const { return c_; }

    void Executa();
    bool Salva();
    // 0007 (1) and I012 (2) rows, the I015 accounts (0).
    void Inclui(int lista);
    void Exclui(int lista);
    void Move(int seta);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Monta();
    void Carrega();
    void MostraTela();
    void ColheTela();
    void MostraLinha(int lista, int n);
    void AjustaBotoes();
    void MontaNomeArquivo();
    void VerificaApuracaoDRE();
    void HabilitaApuracao();
    void EscolheLivro(int i);
    void EscolheSituacao(int posicao);
    void EscolheMunicipio();
    void SaiDaCaixa(QLineEdit* caixa);

    // Held by reference, so the session must outlive the window.
    Sessao& s_;
    ConfiguracaoEcd c_;
    int ano_ = 0;
    int nivel_ = 1;
    bool semCampos_ = false;
    bool auxiliar_ = false;
    bool existeApuracao_ = false;
    // Starts true, so code that tests it while the window is still being built sees a load in
    // progress.
    bool carregando_ = true;
    int situacaoAnterior_ = 1;
    // Three slots, as many as there are list numbers; positions start at 1, not 0.
    std::array<int, 3> linha_{1, 1, 1};

    QTabWidget* ssTabs_ = nullptr;
    // The empty braces here and below set the pointers to null; without them the arrays would hold
    // indeterminate values until the widgets are made.
    std::array<QRadioButton*, 5> optEscritura_{};
    std::array<QComboBox*, 3> cmbMes_{};  // 1 and 2
    std::array<QComboBox*, 6> cmbSE_{};
    std::array<QLineEdit*, 10> txtI030_{};
    std::array<QLineEdit*, 4> txtI012_{};
    std::array<QLineEdit*, 33> txtJ930_{};
    std::array<QLineEdit*, 3> txtSetas_{};
    std::array<QPushButton*, 3> ssMais_{}, ssMenos_{};
    std::array<QPushButton*, 8> ssSetas_{};
    QLineEdit *txtCdgMuni_ = nullptr, *txtHash_ = nullptr, *txtCSCP_ = nullptr;
    QLabel *lblCdgMuni_ = nullptr, *lblArquivo_ = nullptr, *lblErros_ = nullptr, *lblBalancete_ = nullptr;
    QCheckBox *chkApuracao_ = nullptr, *chkDRE_ = nullptr, *checkPCR_ = nullptr, *chknAno_ = nullptr,
              *chkSituacao_ = nullptr, *chkConsolidadas_ = nullptr, *chkRespo1_ = nullptr, *chkRespo2_ = nullptr;
    QComboBox* cmbPCR_ = nullptr;
    QListWidget* lstContas_ = nullptr;
    QProgressBar* picProgresso_ = nullptr;
    QWidget* picTab_ = nullptr;
    QPushButton *ssExecutar_ = nullptr, *ssSalvar_ = nullptr, *ssAgrupar_ = nullptr, *ssFCONT_ = nullptr,
                *ssCancel_ = nullptr;
    // Members are destroyed before the QObject base deletes its child widgets, so this object goes
    // before a child bar that it may point to.
    std::unique_ptr<ProgressoEcd> progresso_;
};

void MostraPcsMagnetico_RFB787(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
