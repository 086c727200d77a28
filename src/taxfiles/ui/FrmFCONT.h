#pragma once
// "Geração de Arquivos FCONT": the FCONT file derived from an ECD file (taxfiles/Fcont.h), with
// its period options (annual or quarterly, form of taxation, the quarters' assessment, the I200
// option, the period results), opened by the ECD window's "F&CONT".
#include <array>

#include "taxfiles/ui/JanelaArquivosSped.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace ledra::ui {

class FrmFCONT : public JanelaArquivosSped {
    Q_OBJECT
public:
    explicit FrmFCONT(Sessao& sessao, QWidget* pai = nullptr);

    QRadioButton* Apuracao(int i) const { return optionAT_[static_cast<size_t>(i)]; }        // 1, 2
    QRadioButton* Tributacao(int i) const { return optionFT_[static_cast<size_t>(i)]; }      // 1 to 4
    QRadioButton* Trimestre(int i) const { return optionAPT_[static_cast<size_t>(i)]; }      // 0 to 4
    QCheckBox* I200() const { return chkI200_; }
    QLineEdit* M30(int i) const { return txtM30_[static_cast<size_t>(i)]; }                  // 1 to 12

protected:
    void Executa() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void EscolheApuracao(int indice);

    std::array<QRadioButton*, 3> optionAT_{};
    std::array<QRadioButton*, 5> optionFT_{};
    std::array<QRadioButton*, 5> optionAPT_{};
    QGroupBox* frame4_ = nullptr;
    QCheckBox* chkI200_ = nullptr;
    std::array<QLineEdit*, 13> txtM30_{};
    QString sinalAnterior_;
};

void MostraFrmFCONT(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
