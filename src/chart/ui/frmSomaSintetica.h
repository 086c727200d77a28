#pragma once
// The summing window "Somando saldo das contas sintéticas": a modal process window without
// buttons. It starts the summing of the synthetic accounts (chart/Somatoria.h) as soon as it is
// shown, draws the run's stages on its bar, cannot be closed while the run goes on, and closes
// itself at the end. While it runs it is the session's progress (its bar and its event pump), so
// the engine's stage texts land on it; the progress that was installed before is put back after.
//
// Its success clears the sums-pending flag (and stores it in Fontes); Confirmado tells the caller
// whether the run committed. The company databases are reopened shared at the end whatever
// happened, so a caller that keeps recordsets takes them again from the session.
#include <QDialog>
#include <QString>

#include "chart/Somatoria.h"
#include "platform/Progresso.h"

class QLabel;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class BarraSomatoria;

class frmSomaSintetica : public QDialog, public Progresso {
    Q_OBJECT
public:
    explicit frmSomaSintetica(Sessao& sessao, QWidget* pai = nullptr);
    ~frmSomaSintetica() override;

    bool EmExecucao() const { return emExecucao_; }
    bool Executou() const { return executou_; }
    ResultadoSomatoria Resultado() const { return resultado_; }
    // What the bar shows now.
    int Percentual() const;
    QString TextoBarra() const;

    // Progresso: the bar is this window's own.
    void Abre(std::string_view texto) override;
    void Atualiza(double percentual, std::string_view texto) override;
    void Fecha() override {}
    bool Aberto() const override { return emExecucao_; }
    void ProcessaEventos() override;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Executa();

    Sessao& s_;
    BarraSomatoria* barra_ = nullptr;
    QLabel* lblAguarde_ = nullptr;
    Cadencia pintura_, bomba_;
    bool emExecucao_ = false;
    bool executou_ = false;
    bool iniciou_ = false;
    bool bombeando_ = false;
    ResultadoSomatoria resultado_ = ResultadoSomatoria::Falhou;
};

// Shows the summing window modally and answers whether the run committed (Confirmado).
bool MostraFrmSomaSintetica(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
