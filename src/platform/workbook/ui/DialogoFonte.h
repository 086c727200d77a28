#pragma once
// The grid's font dialog (FormatFontDlg): font, size, bold, italic, underline, strike-out and
// colour of the selected cells, starting from the active cell's.
#include "platform/workbook/Pasta.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace ledra::ui {

class BotaoCor;

class DialogoFonte : public QDialog {
    Q_OBJECT
public:
    DialogoFonte(planilha::Pasta& pasta, QWidget* pai = nullptr);
    void accept() override;

    QComboBox* Nome() const { return nome_; }
    QDoubleSpinBox* Tamanho() const { return tamanho_; }
    QCheckBox* Negrito() const { return negrito_; }

private:
    planilha::Pasta& pasta_;
    QComboBox* nome_;
    QDoubleSpinBox* tamanho_;
    QCheckBox *negrito_, *italico_, *sublinhado_, *riscado_;
    BotaoCor* cor_;
};

}  // namespace ledra::ui
