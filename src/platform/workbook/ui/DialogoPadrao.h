#pragma once
// The grid's pattern dialog (FormatPatternDlg): fill pattern and its two colours of the selected
// cells.
#include "platform/workbook/Pasta.h"

#include <QDialog>

class QComboBox;

namespace ledra::ui {

class BotaoCor;

class DialogoPadrao : public QDialog {
    Q_OBJECT
public:
    DialogoPadrao(planilha::Pasta& pasta, QWidget* pai = nullptr);
    void accept() override;
    QComboBox* Padrao() const { return padrao_; }
    BotaoCor* CorFrente() const { return frente_; }

private:
    planilha::Pasta& pasta_;
    QComboBox* padrao_;
    BotaoCor *frente_, *fundo_;
};

}  // namespace ledra::ui
