#pragma once
// The grid's alignment dialog (FormatAlignmentDlg): horizontal and vertical alignment and wrapping
// of the selected cells.
#include "platform/workbook/Pasta.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace ledra::ui {

class DialogoAlinhamento : public QDialog {
    Q_OBJECT
public:
    DialogoAlinhamento(planilha::Pasta& pasta, QWidget* pai = nullptr);
    void accept() override;
    QComboBox* Horizontal() const { return horizontal_; }
    QComboBox* Vertical() const { return vertical_; }
    QCheckBox* Quebra() const { return quebra_; }

private:
    planilha::Pasta& pasta_;
    QComboBox *horizontal_, *vertical_;
    QCheckBox* quebra_;
    int rotacao_ = 0;
};

}  // namespace ledra::ui
