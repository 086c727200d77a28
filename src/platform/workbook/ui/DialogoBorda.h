#pragma once
// The grid's border dialog (FormatBorderDlg): outline and the four sides of the selected cells;
// "(manter)" keeps a side as it is.
#include "platform/workbook/Pasta.h"

#include <QDialog>

class QComboBox;

namespace ledra::ui {

class BotaoCor;

class DialogoBorda : public QDialog {
    Q_OBJECT
public:
    DialogoBorda(planilha::Pasta& pasta, QWidget* pai = nullptr);
    void accept() override;
    // 0 outline, 1 left, 2 right, 3 top, 4 bottom
    QComboBox* Lado(int i) const { return lados_[i]; }

private:
    planilha::Pasta& pasta_;
    QComboBox* lados_[5];
    BotaoCor* cores_[5];
};

}  // namespace ledra::ui
