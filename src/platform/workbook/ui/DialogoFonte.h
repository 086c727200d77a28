#pragma once
// The font dialog: font, size, bold, italic, underline, strike-out and colour. On a grid
// (FormatFontDlg) it starts from the active cell's font and gives it to the selected cells; on a
// plain choice it starts from that choice and writes the person's back into it on OK.
#include "platform/workbook/Pasta.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace ledra::ui {

class BotaoCor;

// The seven values of a font; the colour is a workbook colour (Windows colour number).
struct EscolhaFonte {
    std::string nome;
    double tamanho = 10;
    bool negrito = false, italico = false, sublinhado = false, riscado = false;
    int32_t cor = planilha::CorAutomatica;
    bool operator==(const EscolhaFonte&) const = default;
};

class DialogoFonte : public QDialog {
    Q_OBJECT
public:
    DialogoFonte(planilha::Pasta& pasta, QWidget* pai = nullptr);
    DialogoFonte(EscolhaFonte& escolha, QWidget* pai = nullptr);
    void accept() override;

    QComboBox* Nome() const { return nome_; }
    QDoubleSpinBox* Tamanho() const { return tamanho_; }
    QCheckBox* Negrito() const { return negrito_; }

private:
    void Monta(const EscolhaFonte& inicial);
    EscolhaFonte Escolhida() const;

    planilha::Pasta* pasta_ = nullptr;
    EscolhaFonte* escolha_ = nullptr;
    QComboBox* nome_;
    QDoubleSpinBox* tamanho_;
    QCheckBox *negrito_, *italico_, *sublinhado_, *riscado_;
    BotaoCor* cor_;
};

}  // namespace ledra::ui
