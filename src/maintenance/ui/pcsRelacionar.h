#pragma once
// "Relacionar Centros de Custo" (command 095, modal): the centres (all, a list file, a range, the
// latest pick) and the accounts (all, a list file, a range, the marked accounts, chosen groups) to
// relate, and the run with its panel. The rules and the run are the engine's
// (maintenance/Relacao.h). With a closed month or without full rights "&Executar" is disabled at
// the first activation (1463 / 80); while a run is under way the window cannot close. A run that
// added rows shows its counts in the run panel ("Contas processadas", "Centros relacionados:")
// while its closing message is up.
#include <array>
#include <memory>

#include "maintenance/Relacao.h"
#include "maintenance/ui/JanelaManutencao.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class pcsRelacionar : public JanelaManutencao {
    Q_OBJECT
public:
    explicit pcsRelacionar(Sessao& sessao, QWidget* dono = nullptr);
    ~pcsRelacionar() override;

    Relacao& Motor() { return motor_; }
    // Indexes as the window numbers them: centres 1 to 4, accounts 1 to 5; boxes 1 to 3 and 13
    // to 15; groups 1 to 9.
    QRadioButton* optSelecao(int i) const { return optSelecao_[static_cast<size_t>(i)]; }
    QRadioButton* optPlano(int i) const { return optPlano_[static_cast<size_t>(i)]; }
    QLineEdit* txtDados(int i) const { return txtDados_[static_cast<size_t>(i)]; }
    QCheckBox* chkGrupo(int g) const { return chkGrupo_[static_cast<size_t>(g)]; }
    QPushButton* ssExecutar() const { return ssExecutar_; }
    // The run panel: its two labels and boxes.
    QLabel* lblConta() const { return lblConta_; }
    QLabel* lblCentro() const { return lblCentro_; }
    QLineEdit* txtConta() const { return txtConta_; }
    QLineEdit* txtCentro() const { return txtCentro_; }
    QLabel* lblMsg() const { return lblMsg_; }

    void Executa();

protected:
    bool Executando() const override { return motor_.EmExecucao(); }
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ClicaSelecao(int i);
    void ClicaPlano(int i);
    void Pasta(int i);
    void SaiDoCampo(int i);
    // The run panel as a run starts, and with the counts of a run that added rows.
    void PainelEmExecucao();
    void MostraTotais(long contas, long centros);
    void RestauraCursor();

    Sessao& s_;
    Relacao motor_;
    QGroupBox* frmSelecao_ = nullptr;
    QGroupBox* frmContas_ = nullptr;
    QGroupBox* frmExecutar_ = nullptr;
    std::array<QRadioButton*, 5> optSelecao_{};
    std::array<QRadioButton*, 6> optPlano_{};
    std::array<QLineEdit*, 16> txtDados_{};
    std::array<QString, 16> anterior_;
    std::array<QToolButton*, 21> cmdPasta_{};
    std::array<QCheckBox*, 10> chkGrupo_{};
    std::array<bool, 10> grupoExiste_{};
    QLineEdit* txtCentro_ = nullptr;
    QLineEdit* txtConta_ = nullptr;
    QLabel* lblMsg_ = nullptr;
    QLabel* lblCentro_ = nullptr;
    QLabel* lblConta_ = nullptr;
    bool cursorEspera_ = false;
    QPushButton* ssExecutar_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    int selecao_ = 1, plano_ = 1;
    bool primeiraAtivacao_ = true;
};

// Command 095: the window shown modally.
void MostraPcsRelacionar(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
