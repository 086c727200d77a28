#pragma once
// "Organizar Banco de Dados" (command 188, modal): the renumbering of the year's entries (tab
// "&Lançamentos") or of the chart's reduced codes with a step of 1 to 50 (tab "&Plano de
// Contas"), each explained by the notice panel. The rebuilds are the engine's
// (maintenance/Reorganizacao.h). Without full rights for the command "&Executar" is disabled;
// while a run is under way the tabs and "&Executar" are disabled and the window cannot close.

#include <memory>

#include "maintenance/Reorganizacao.h"
#include "maintenance/ui/JanelaManutencao.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabBar;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class frmOrganizar : public JanelaManutencao {
    Q_OBJECT
public:
    explicit frmOrganizar(Sessao& sessao, QWidget* dono = nullptr);
    ~frmOrganizar() override;

    Reorganizacao& Motor() { return *motor_; }
    QTabBar* ssTabs() const { return ssTabs_; }
    QLineEdit* txtPasso() const { return txtPasso_; }
    QLabel* picObs() const { return picObs_; }
    QPushButton* ssExecutar() const { return ssExecutar_; }
    QProgressBar* picProgresso() const { return picProgresso_; }
    int Modo() const { return modo_; }

    void ClicaAba(int modo);  // 1 or 2
    void Executa();

protected:
    bool Executando() const override { return motor_->EmExecucao(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void DesenhaAviso();

    Sessao& s_;
    std::unique_ptr<Reorganizacao> motor_;
    QTabBar* ssTabs_ = nullptr;
    QLabel* picObs_ = nullptr;
    QLabel* lblPasso_ = nullptr;
    QLineEdit* txtPasso_ = nullptr;
    QProgressBar* picProgresso_ = nullptr;
    QPushButton* ssExecutar_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    QString anteriorPasso_;
    int modo_ = OrganizarLancamentos;
};

// Command 188: the window shown modally.
void MostraFrmOrganizar(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
