#pragma once
// The window "Copiar Capa de Lote / Lançamentos": the batches selected in the cover editor, each
// with a destination number the user may change, copied into another month of the year, covers
// only or with their entries and splits. "&Verificar" runs the check, "&Executar" the check and
// the copy (entries/CopiaLotes.h); after a copy the window closes.
#include <QDialog>

#include <string>
#include <utility>
#include <vector>

#include "entries/CopiaLotes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class frmCopiarLote : public QDialog {
    Q_OBJECT
public:
    // `selecionados`: the editor's selected rows in selection order (a row in two ranges comes
    // twice), each with its batch number and its deletion mark.
    frmCopiarLote(Sessao& sessao, const std::vector<std::pair<int, std::string>>& selecionados,
                  QWidget* pai = nullptr);

    GradePlanilha* Grade() const { return grade_; }
    QComboBox* MesDestino() const { return cmbMes_; }
    QCheckBox* SomenteCapas() const { return chkOpcao_; }
    QPushButton* Verificar() const { return ssCheck_; }
    QPushButton* Executar() const { return ssExecutar_; }
    QPushButton* Fechar() const { return ssFechar_; }

    bool Verifica();
    void Executa();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int Mes() const;
    void MostraLinhas();
    void AoIniciarEdicao(QString& texto, bool& cancela);
    void AoTerminarEdicao(QString& texto, bool& cancela);

    Sessao& s_;
    std::vector<LinhaCopia> linhas_;
    GradePlanilha* grade_ = nullptr;
    QComboBox* cmbMes_ = nullptr;
    QCheckBox* chkOpcao_ = nullptr;
    QPushButton* ssCheck_ = nullptr;
    QPushButton* ssExecutar_ = nullptr;
    QPushButton* ssFechar_ = nullptr;
    QProgressBar* picProgress_ = nullptr;
    bool primeiraAtivacao_ = true;
};

}  // namespace ledra::ui
