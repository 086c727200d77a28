#pragma once
// The grid's page setup dialog (FilePageSetupDlg): paper, orientation, margins (shown in
// centimetres, kept in inches as the workbook keeps them), header and footer codes, centring,
// grid lines and the scale or fit to pages of a sheet's print settings.
#include "platform/workbook/Impressao.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace ledra::ui {

class DialogoConfiguraPagina : public QDialog {
    Q_OBJECT
public:
    DialogoConfiguraPagina(planilha::ConfiguracaoImpressao& cfg, QWidget* pai = nullptr);
    void accept() override;

    QComboBox* Papel() const { return papel_; }
    QRadioButton* Paisagem() const { return paisagem_; }
    QLineEdit* Cabecalho() const { return cabecalho_; }
    QLineEdit* Rodape() const { return rodape_; }
    QDoubleSpinBox* Margem(int i) const { return margens_[i]; }  // left, right, top, bottom, header, footer

private:
    planilha::ConfiguracaoImpressao& cfg_;
    QComboBox* papel_;
    QRadioButton *retrato_, *paisagem_;
    QDoubleSpinBox* margens_[6];
    QLineEdit *cabecalho_, *rodape_;
    QCheckBox *centraH_, *centraV_, *grade_;
    QRadioButton *porEscala_, *porPaginas_;
    QSpinBox *escala_, *largura_, *altura_;
};

}  // namespace ledra::ui
