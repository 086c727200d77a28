#pragma once
// "Saldos Iniciais dos Grupos Principais": the opening balance of each of the nine account groups
// and the asset/liability line under them (chart/ResumoSaldos.h). A read-only display: the grid
// takes no input; Fechar, Esc or Alt+F close it; F10 shows the calculator.
#include <QDialog>

#include <functional>

#include "chart/ResumoSaldos.h"

class QLabel;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class frmResumoSaldos : public QDialog {
    Q_OBJECT
public:
    explicit frmResumoSaldos(Sessao& sessao, QWidget* pai = nullptr);

    const ResumoGrupos& Resumo() const { return resumo_; }
    GradePlanilha* Grade() const { return grade_; }
    QLabel* Atencao() const { return lblAtencao_; }
    QLabel* AtivoPassivo() const { return lblAtvPas_; }
    QLabel* Sinal() const { return lblSinal_; }
    QPushButton* BotaoFechar() const { return ssFechar_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Carrega();
    void PosicionaSinal();

    Sessao& s_;
    ResumoGrupos resumo_;
    GradePlanilha* grade_ = nullptr;
    QLabel* lblAtencao_ = nullptr;
    QLabel* lblAtvPas_ = nullptr;
    QLabel* lblSinal_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
};

// Shows the window modally; Confirmado is false afterwards.
void MostraFrmResumoSaldos(Sessao& sessao, QWidget* dono = nullptr);

}  // namespace ledra::ui
