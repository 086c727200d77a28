#pragma once
// "Diagnosticar banco de dados" (command 182): the eleven checks of the active company's
// databases, each from its own row button or all of them from "&Verificar", with the option to
// compact the databases first. The run is the engine's (maintenance/Diagnostico.h); the window
// closes the other windows through their own close requests, draws each row's bar, offers the
// summing window and opens the report from "Ver a lista de inconsistências".
//
// Opened modally by the command, or at start-up after a conversion of the company's databases
// without blocking: then its first activation ticks the compaction and runs every check once.
// Without full rights for the command nothing can be run. While a run is under way its buttons
// are disabled and it cannot be closed.

#include <array>
#include <memory>

#include "maintenance/Diagnostico.h"
#include "maintenance/ui/JanelaManutencao.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class frmDiagnostico : public JanelaManutencao {
    Q_OBJECT
public:
    explicit frmDiagnostico(Sessao& sessao, QWidget* dono = nullptr);
    ~frmDiagnostico() override;

    Diagnostico& Motor() { return *diag_; }
    QPushButton* ssDiagnostico() const { return ssDiagnostico_; }
    QPushButton* ssExecutar(int i) const { return ssExecutar_[static_cast<size_t>(i)]; }
    QProgressBar* picProgress(int i) const { return picProgress_[static_cast<size_t>(i)]; }
    QCheckBox* chkCompactar() const { return chkCompactar_; }
    QPushButton* ssFechar() const { return ssFechar_; }
    QLabel* lblErros() const { return lblErros_; }
    bool PrimeiraAtivacao() const { return primeiraAtivacao_; }
    // The runs this window started (the automatic one included).
    int Execucoes() const { return execucoes_; }

    // ExecutaDiagnostico of the engine with the window's part around it.
    void Executa(int indice);

protected:
    bool Executando() const override { return executando_; }
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Ativacao();
    bool FechaOutrasJanelas();
    void Habilita(bool sim);

    Sessao& s_;
    std::unique_ptr<Diagnostico> diag_;
    std::array<QPushButton*, kChecagens> ssExecutar_{};
    std::array<QProgressBar*, kChecagens> picProgress_{};
    QPushButton* ssDiagnostico_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    QCheckBox* chkCompactar_ = nullptr;
    QLabel* lblErros_ = nullptr;
    QLabel* lblBackUp_ = nullptr;
    bool primeiraAtivacao_ = true;
    bool executando_ = false;
    int execucoes_ = 0;
};

// Command 182: the window shown modally.
void MostraFrmDiagnostico(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
