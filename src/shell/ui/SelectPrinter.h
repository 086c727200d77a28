#pragma once
// The page setup of the chart models on screen ("Configuração de Página"): orientation, layout,
// margins with their unit, centring and size, OK and Cancel. Every rule is the engine's
// (shell/ConfiguraPagina.h); the unit comes from the locale's measurement system.
#include <QDialog>

#include <array>

#include "shell/ConfiguraPagina.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class SelectPrinter : public QDialog {
    Q_OBJECT
public:
    // `medida`: MedidaMetrica, MedidaPolegadas or another value; by default the locale's.
    explicit SelectPrinter(Sessao& sessao, QWidget* pai = nullptr, int medida = -1);

    // The measurement setting of the system's locale (MedidaMetrica or MedidaPolegadas).
    static int MedidaDoLocal();

    QRadioButton* Orientacao(int i) const { return orienta_[i]; }
    QRadioButton* Leiaute(int i) const { return layout_[i]; }
    QRadioButton* Escala(int i) const { return escala_[i]; }
    QCheckBox* Centrar(int i) const { return centrar_[i]; }
    QLineEdit* Margem(int i) const { return margem_[i]; }
    QLabel* Unidade(int i) const { return unidade_[i]; }
    QPushButton* BotaoOk() const { return ok_; }
    QPushButton* BotaoCancelar() const { return cancelar_; }

    void Ok();
    void Cancelar();
    void reject() override;  // Esc and the close box: Cancel

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Sessao& s_;
    std::array<QRadioButton*, 2> orienta_{}, layout_{};
    std::array<QRadioButton*, 3> escala_{};
    std::array<QCheckBox*, 2> centrar_{};
    std::array<QLineEdit*, 4> margem_{};
    std::array<QLabel*, 4> unidade_{};
    std::array<QString, 4> lembrado_;
    QPushButton *ok_ = nullptr, *cancelar_ = nullptr;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the page setup modally on the session's ConfiguracaoPagina; returns ParametroForm
// (1 confirmed, 0 cancelled).
int MostraSelectPrinter(Sessao& sessao, QWidget* pai = nullptr);
}  // namespace ledra
