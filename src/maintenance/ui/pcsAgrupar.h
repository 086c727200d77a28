#pragma once
// "Agrupamento de Empresas Fonte" (command 094, modal): the destination company, the grid of up
// to 24 source companies (3 rows × 8 columns, filled by the picker column by column, read row by
// row), the choice of grouping the entries too, and the run. The rules and the run are the
// engine's (maintenance/Agrupamento.h). Without full rights for 094 "&Processar" is disabled;
// while a run is under way the buttons are disabled and the window cannot close.
#include <memory>

#include "maintenance/Agrupamento.h"
#include "maintenance/ui/JanelaManutencao.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class MolduraFoco;

class pcsAgrupar : public JanelaManutencao {
    Q_OBJECT
public:
    explicit pcsAgrupar(Sessao& sessao, QWidget* dono = nullptr);
    ~pcsAgrupar() override;

    Agrupamento& Motor() { return motor_; }
    QLineEdit* txtAgrupar() const { return txtAgrupar_; }
    QLabel* lblEmpresa() const { return lblEmpresa_; }
    QTableWidget* Grade() const { return grade_; }
    QCheckBox* chkLances() const { return chkLances_; }
    QToolButton* cmdPasta(int i) const { return i == 1 ? cmdFontes_ : cmdDestino_; }
    QPushButton* ssProcesso() const { return ssProcesso_; }
    QPushButton* ssFechar() const { return ssFechar_; }
    QLabel* lblErros() const { return lblErros_; }

    // The sources as the grid holds them, in reading order.
    GradeAgrupamento Fontes() const;
    void Processa();

protected:
    bool Executando() const override { return motor_.EmExecucao(); }
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void EscolheDestino();
    void EscolheFontes();
    void Fecha();
    bool AntesDaExecucao();

    Sessao& s_;
    Agrupamento motor_;
    QLabel* picObs_ = nullptr;
    QLineEdit* txtAgrupar_ = nullptr;
    QString anterior_;
    QToolButton* cmdDestino_ = nullptr;
    QToolButton* cmdFontes_ = nullptr;
    QLabel* lblEmpresa_ = nullptr;
    QCheckBox* chkPlano_ = nullptr;
    QCheckBox* chkLances_ = nullptr;
    QTableWidget* grade_ = nullptr;
    MolduraFoco* lblZ_ = nullptr;  // the grid's focus frame
    QProgressBar* picProgresso_ = nullptr;
    QPushButton* ssProcesso_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    QLabel* lblErros_ = nullptr;
    bool primeiraAtivacao_ = true;
    bool normalizando_ = false;
    bool iniciou_ = false;  // the run got past its question (the window took its run state)
};

// Command 094: the window shown modally.
void MostraPcsAgrupar(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
