#pragma once
// "Meio Magnético: IN 12/2006 - MANAD" (command 105): the range of months, the file's name, the
// merge with the payroll program's MANAD file and its counts, and the run (taxfiles/Manad.h). The
// window shows and forwards; the names, the checks and the run are the engine's.
#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace ledra {
class Sessao;
struct PedidoManad;
}

namespace ledra::ui {

class ProgressoEcd;

class pcsMagnetico_SRP58 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kId = 105;
    explicit pcsMagnetico_SRP58(Sessao& sessao, QWidget* pai = nullptr);
    ~pcsMagnetico_SRP58() override;

    QComboBox* Mes(int i) const { return cmbMes_[static_cast<size_t>(i)]; }
    QLabel* Arquivo() const { return lblTxt_; }
    QCheckBox* Agrupa() const { return chkManad_; }
    QGroupBox* Folha() const { return frmFolha_; }
    QLineEdit* Nome(int i) const { return txtNome_[static_cast<size_t>(i)]; }
    QToolButton* Pasta(int i) const { return cmdPasta_[static_cast<size_t>(i)]; }
    QLabel* Contagem(int i) const { return lblAgrupa_[static_cast<size_t>(i)]; }
    QLabel* Erros() const { return lblErros_; }
    QPushButton* Executar() const { return ssExecutar_; }
    bool Executando() const { return executando_; }

    // The file names as the month lists stand (MontaNomesManad).
    void MontaNomesManad();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void AgrupaMudou();
    void EscolhePasta(int i);
    void Executa();

    Sessao& s_;
    std::array<QComboBox*, 3> cmbMes_{};
    QLabel* lblTxt_ = nullptr;
    QCheckBox* chkManad_ = nullptr;
    QGroupBox *frmFolha_ = nullptr, *frmAgrupa_ = nullptr;
    std::array<QLabel*, 3> lblNome_{};
    std::array<QLineEdit*, 3> txtNome_{};
    std::array<QToolButton*, 3> cmdPasta_{};
    std::array<QLabel*, 6> lblFrm_{};
    std::array<QLabel*, 6> lblAgrupa_{};
    QLabel* lblErros_ = nullptr;
    QWidget* corpo_ = nullptr;
    QProgressBar* picProgresso_ = nullptr;
    std::unique_ptr<ProgressoEcd> progresso_;
    QPushButton *ssExecutar_ = nullptr, *ssCancel_ = nullptr;
    bool executando_ = false;
};

void MostraPcsMagnetico_SRP58(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
