#pragma once
// "Situação do Lote nnn": the control value, the debit and credit totals, what remains to be
// debited and credited, their difference, and "Fechado" (white on blue) or "Aberto" (yellow on
// red). The batch window's status tool opens it through MostraSituacaoLote, which computes the
// figures by the batch-totals rule and stores them in the cover when the caller has full access.
#include <QDialog>

class QLabel;
class QPushButton;

namespace ledra {
class Sessao;
struct SituacaoLoteCalculada;
}  // namespace ledra

namespace ledra::ui {

class GradePlanilha;

class frmSituacaoLote : public QDialog {
    Q_OBJECT
public:
    frmSituacaoLote(int lote, const SituacaoLoteCalculada& figuras, QWidget* pai = nullptr);

    GradePlanilha* Grade() const { return grade_; }
    QLabel* Indicador() const { return lblFA_; }
    QPushButton* Fechar() const { return ssFechar_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    GradePlanilha* grade_ = nullptr;
    QLabel* lblFA_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
};

// Computes the figures of batch `lote` in the active month (message 1118 when its cover is
// missing), stores them in the cover when `gravar`, and shows the window modally.
void MostraSituacaoLote(Sessao& sessao, int lote, bool gravar, QWidget* dono);

}  // namespace ledra::ui
