#pragma once
// The masked input pop-up on screen: a borderless box with one masked line edit, over the
// caller's field (red, white text) or centred in its normal colours. Enter returns the text, Esc
// returns nothing; keys with Shift, Ctrl or Alt are ignored. The mask is the engine's translation
// of the model (shell/MascaraEntrada.h).
#include <QDialog>

#include <string>

#include "shell/MascaraEntrada.h"

class QLineEdit;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class MascaraBruvi : public QDialog {
    Q_OBJECT
public:
    // Reads the model (and the placing) from RetornoSelecao.
    explicit MascaraBruvi(Sessao& sessao, QWidget* pai = nullptr);

    // False when the model cannot be shown as a mask (it holds a ";").
    bool Valida() const { return mascara_.valida; }
    bool Centrada() const { return entrada_.centrado; }
    QLineEdit* Caixa() const { return caixa_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool Tecla(QKeyEvent* e);

    Sessao& s_;
    EntradaMascara entrada_;
    MascaraTraduzida mascara_;
    QLineEdit* caixa_ = nullptr;
};

}  // namespace ledra::ui

namespace ledra {
// Opens the pop-up modally with RetornoSelecao as the model (a model followed by CR LF opens
// centred, otherwise over CelulaMascara) and returns RetornoSelecao: the typed text with the
// mask's literals in place, or the empty text (Esc, or a model that cannot be a mask).
std::string MostraMascaraBruvi(Sessao& sessao, QWidget* pai = nullptr);
}  // namespace ledra
