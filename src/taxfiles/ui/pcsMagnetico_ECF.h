#pragma once
// "Escrituração Contábil Fiscal - ECF" (command 107): the settings of the ECF file in five tabs,
// kept in "MagneticoECF.Txt", and the run (taxfiles/Ecf.h) with its progress and Esc. The window
// shows and forwards; the settings, the field checks and the run are the engine's.
#include "taxfiles/ui/JanelaExecucao.h"

#include <array>
#include <memory>

#include "posting/Processamento.h"
#include "taxfiles/ConfiguracaoEcf.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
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

class pcsMagnetico_ECF : public JanelaExecucao {
    Q_OBJECT
public:
    static constexpr int kId = 107;
    explicit pcsMagnetico_ECF(Sessao& sessao, QWidget* pai = nullptr);
    ~pcsMagnetico_ECF() override;

    QComboBox* Lista(int i) const { return cmb10_[static_cast<size_t>(i)]; }
    QComboBox* Situacao(int i) const { return cmbSE_[static_cast<size_t>(i)]; }
    QCheckBox* Opcao1(int i) const { return check1_[static_cast<size_t>(i)]; }
    QCheckBox* Opcao2(int i) const { return check2_[static_cast<size_t>(i)]; }
    QRadioButton* Aliquota(int i) const { return optAliq_[static_cast<size_t>(i)]; }
    QLineEdit* J930(int i) const { return txtJ930_[static_cast<size_t>(i)]; }
    QLineEdit* Codigo(int i) const { return txtCdgMuni_[static_cast<size_t>(i)]; }
    QLabel* DescricaoCodigo(int i) const { return lblCdgMuni_[static_cast<size_t>(i)]; }
    QLineEdit* Texto(int i) const { return i == 1 ? text1_ : i == 2 ? text2_ : text3_; }
    QLineEdit* Scp() const { return txtCSCP_; }
    QLabel* ListaCaixa() const { return lblConta_; }
    QLabel* Arquivo() const { return lblArquivo_; }
    QTabWidget* Abas() const { return ssTabs_; }
    QPushButton* Salvar() const { return ssSalvar_; }
    QPushButton* Executar() const { return ssExecutar_; }

    // The settings as the controls hold them, and back.
    ConfiguracaoEcf Configuracao() const;
    void MostraConfiguracao(const ConfiguracaoEcf& c);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void EscolheCodigo(int i);
    void EscolheListaCaixa();
    void Executa();
    void SaiDaCaixa(QLineEdit* e);
    // A signatory's or accountant's box checked as it is left (`i` its index).
    void ConfereJ930(QLineEdit* e, size_t i);

    Sessao& s_;
    std::array<QComboBox*, 20> cmb10_{};
    std::array<QComboBox*, 3> cmbSE_{};
    std::array<QCheckBox*, 4> check1_{};
    std::array<QCheckBox*, 31> check2_{};
    std::array<QRadioButton*, 4> optAliq_{};
    std::array<QLineEdit*, 20> txtJ930_{};
    std::array<QLineEdit*, 3> txtCdgMuni_{};
    std::array<QLabel*, 3> lblCdgMuni_{};
    QLineEdit *text1_ = nullptr, *text2_ = nullptr, *text3_ = nullptr, *txtCSCP_ = nullptr;
    QLabel *lblConta_ = nullptr, *lblArquivo_ = nullptr;
    QTabWidget* ssTabs_ = nullptr;
    QWidget* picTab_ = nullptr;
    QPushButton *ssSalvar_ = nullptr, *ssExecutar_ = nullptr, *ssCancel_ = nullptr;
    std::unique_ptr<ProgressoEcd> progresso_;
    QProgressBar* picProgresso_ = nullptr;
    bool primeiraAtivacao_ = true, carregando_ = false;
    QString text1Anterior_;  // the percentage as it was when the box took the focus
    // the codes of 0030 last accepted (read, picked or typed), by box: municipality, legal nature, activity
    std::array<QString, 3> codigoAnterior_;
    int nivelAcesso_ = 1;
};

void MostraPcsMagnetico_ECF(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
