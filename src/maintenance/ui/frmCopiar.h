#pragma once
// "Funções de Disco" (commands 092, 093 and 087, modal): the transport of the balances into the
// next year, the copy of the basic registers into another company and the copy of the chart of
// accounts, one tab each (the command chooses the tab the window opens on). The window keeps the
// destination (company, year, currency slot) of each tab, the options, the notices; the checks
// and the runs are the engines' (maintenance/FuncoesDisco.h, Transporte.h, CopiaDados.h,
// CopiaPlano.h). Each tab runs only with full rights for its own command.
#include <array>
#include <memory>

#include "maintenance/CopiaDados.h"
#include "maintenance/CopiaPlano.h"
#include "maintenance/FuncoesDisco.h"
#include "maintenance/Transporte.h"
#include "maintenance/ui/JanelaManutencao.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace ledra::ui {

class frmCopiar : public JanelaManutencao {
    Q_OBJECT
public:
    explicit frmCopiar(Sessao& sessao, QWidget* dono = nullptr);
    ~frmCopiar() override;

    QTabBar* ssTabs() const { return ssTabs_; }
    QLineEdit* txtPara(int i) const { return txtPara_[static_cast<size_t>(i)]; }
    QComboBox* cmbMoeda() const { return cmbMoeda_; }
    QToolButton* cmdPasta() const { return cmdPasta_; }
    QCheckBox* chkIncluir() const { return chkIncluir_; }
    QCheckBox* chkGenerico(int i) const { return chkGenerico_[static_cast<size_t>(i)]; }
    QCheckBox* chkDestino(int i) const { return chkDestino_[static_cast<size_t>(i)]; }
    QLabel* picOBS() const { return picOBS_; }
    QLabel* picPLC() const { return picPLC_; }
    QLabel* lblErros() const { return lblErros_; }
    QPushButton* ssProcessar() const { return ssProcessar_; }
    int Modo() const { return modo_; }

    void ClicaAba(int modo);  // 1 to 3
    void Processa();

protected:
    bool Executando() const override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void DesenhaAvisos();
    void SaiDoCampo(int i);
    void Seletor();
    void Habilita();
    DestinoCopia Destino() const;
    bool AntesDaExecucao();
    void DepoisDaExecucao(bool iniciou);

    Sessao& s_;
    Transporte transporte_;
    CopiaDados dados_;
    CopiaPlano plano_;
    QTabBar* ssTabs_ = nullptr;
    QStackedWidget* paineis_ = nullptr;
    std::array<QLabel*, 2> lblFte_{}, lblAno_{}, lblMda_{};
    std::array<QLineEdit*, 2> txtPara_{};
    std::array<QString, 2> anterior_;
    QComboBox* cmbMoeda_ = nullptr;
    QToolButton* cmdPasta_ = nullptr;
    QCheckBox* chkIncluir_ = nullptr;
    QLabel* picOBS_ = nullptr;
    std::array<QCheckBox*, 7> chkGenerico_{};
    std::array<QRadioButton*, 3> optDados_{};
    std::array<QCheckBox*, 6> chkDestino_{};
    QLabel* picPLC_ = nullptr;
    QProgressBar* picProgresso_ = nullptr;
    QPushButton* ssProcessar_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    QLabel* lblErros_ = nullptr;
    int modo_ = CopiaSaldos;
    std::array<QString, 4> empresaDestino_, anoDestino_;
    std::array<int, 4> moedaDestino_{};
    bool primeiraAtivacao_ = true;
};

// Commands 092, 093 and 087 (IndiceSelecao 1, 2, 3): the window shown modally.
void MostraFrmCopiar(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
