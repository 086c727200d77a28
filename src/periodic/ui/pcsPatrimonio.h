/*
 * Declares the dialog that fills the account, rate and posting boxes and then generates or removes
 * the correction. aba_ and modo_ follow the user's choices, and lembrado_ carries a box's text
 * from focus-in to focus-out. executando_ blocks closing during a run, while executado_ decides
 * what closing reports. The accessors hand out live widgets that the dialog still owns as their Qt
 * ancestor.
 */
#pragma once
// "Correção do Patrimônio": the equity correction of the active month into batch 994 ("&Correção")
// and its removal ("&Remoção"), over the engine of periodic/correction/Correcao.h. Window 53's
// rights: none does not open it; consultation opens it without "&Executar".
#include <QDialog>

#include <array>
#include <string>

#include "periodic/ui/NotasProcesso.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class pcsPatrimonio : public QDialog {
    Q_OBJECT
public:
    static constexpr int kJanela = 53;

    explicit pcsPatrimonio(Sessao& sessao, QWidget* pai = nullptr);

    bool Recusada() const { return acesso_.Recusada(); }
    int Aba() const { return aba_; }
    QTabBar* Abas() const { return tabs_; }
    QLineEdit* Conta(int i) const { return txtConta_[static_cast<size_t>(i)]; }  // 1 to 4
    QLineEdit* Taxa(int i) const { return txtTaxas_[static_cast<size_t>(i)]; }   // 1 to 4
    QRadioButton* Opcao(int i) const { return optContas_[static_cast<size_t>(i)]; }
    QToolButton* Pasta(int i) const { return cmdPasta_[static_cast<size_t>(i)]; }
    QLabel* Observacoes() const { return picObs_; }
    QPushButton* Executar() const { return ssExecutar_; }
    QPushButton* Fechar() const { return ssFechar_; }

    void Executa();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SelecionaAba(int aba);
    void SelecionaModo(int modo);
    void EscolheConta(int n);
    void SaiDoCampo(QLineEdit* campo);

    Sessao& s_;
    QTabBar* tabs_ = nullptr;
    QGroupBox* frmContas_ = nullptr;
    QGroupBox* frmTaxas_ = nullptr;
    QGroupBox* frmPartida_ = nullptr;
    // These four arrays are used from index 1 to match the widget numbers; entry 0 stays null, and
    // the accessors above check no range.
    std::array<QRadioButton*, 3> optContas_{};
    std::array<QLineEdit*, 5> txtConta_{};
    std::array<QLineEdit*, 5> txtTaxas_{};
    std::array<QToolButton*, 5> cmdPasta_{};
    QLabel* lblAte_ = nullptr;
    QLabel* lblMesAno_ = nullptr;
    QLabel* picObs_ = nullptr;
    QPushButton* ssExecutar_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    std::string lembrado_;
    int aba_ = 1;
    // 2 takes the range between the first and last account, 1 the marked accounts.
    int modo_ = 2;
    bool primeiraAtivacao_ = true;
    AcessoJanela acesso_;
    // True while a run is in progress.
    bool executando_ = false;
    // Set by the first run that succeeds and kept until the window goes.
    bool executado_ = false;
};

void MostraPcsPatrimonio(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
