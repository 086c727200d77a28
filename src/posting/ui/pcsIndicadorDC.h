#pragma once
// "Indicador de diferença diária entre Débitos e Créditos": the days of a period whose posted
// debits and credits differ, listed in a grid and saved as "Textos\IndicadorDC.Txt". The rules are
// the engine's (posting/IndicadorDC.h). Closing is refused during a run; Esc asks 2059 then.
#include <QDialog>

#include <memory>
#include <vector>

#include "posting/IndicadorDC.h"
#include "posting/ui/CaixasPeriodo.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class ProgressoIndicador;

class pcsIndicadorDC : public QDialog {
    Q_OBJECT
public:
    static constexpr int kId = 91;
    explicit pcsIndicadorDC(Sessao& sessao, QWidget* pai = nullptr);
    ~pcsIndicadorDC() override;

    QRadioButton* OpcaoPeriodo(int i) const { return optPeriodo_[i]; }
    QLineEdit* TextoPeriodo(int i) const { return txtPeriodo_[i]; }
    QPushButton* Executar() const { return ssOk_; }
    QPushButton* Salvar() const { return ssImprimir_; }
    QTableWidget* Grade() const { return grade_; }
    QLabel* LabelOk() const { return lblOk_; }
    QLabel* LabelErro() const { return lblErro_; }
    bool Executando() const { return executando_; }

    void Executa();
    void Salva();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void EscolhePeriodo(int i);
    void SaiDoPeriodo(int i);
    void SeletorData(int i);

    Sessao& s_;
    int opcao_ = 0;
    bool executando_ = false;
    ControleExecucao controle_;
    std::vector<DiaDiferenca> dias_;
    CaixasPeriodo periodo_;  // the boxes of txtPeriodo_ and their texts on entry
    QRadioButton* optPeriodo_[3]{};
    QLineEdit* txtPeriodo_[2]{};
    QToolButton* cmdPeriodo_[2]{};
    QLabel* lblPeriodo_[2]{};
    QPushButton* ssOk_ = nullptr;
    QPushButton* ssImprimir_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    QTableWidget* grade_ = nullptr;
    QLabel* lblOk_ = nullptr;
    QLabel* lblErro_ = nullptr;
    QProgressBar* picProgresso_ = nullptr;
    std::unique_ptr<ProgressoIndicador> progresso_;
};

void MostraPcsIndicadorDC(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
