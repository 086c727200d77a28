#pragma once
// The grid's number format dialog (FormatNumberDlg): the format of the selected cells, from a list
// of the formats the system uses or typed, with the active cell shown in it.
#include "platform/workbook/Pasta.h"

#include <QDialog>

class QComboBox;
class QLabel;

namespace ledra::ui {

class DialogoFormatoNumero : public QDialog {
    Q_OBJECT
public:
    DialogoFormatoNumero(planilha::Pasta& pasta, QWidget* pai = nullptr);
    void accept() override;
    QComboBox* Formato() const { return formato_; }
    QString Exemplo() const;

private:
    void AtualizaExemplo();
    planilha::Pasta& pasta_;
    QComboBox* formato_;
    QLabel* exemplo_;
};

}  // namespace ledra::ui
