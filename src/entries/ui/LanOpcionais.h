#pragma once
// "Opcionais para lançamento": the modal dialog of the thirteen entry options. It reads the
// options it is given at load and writes them back on OK (`Confirmado` True); load, Cancel, Alt+C
// and the close box leave them as they were with `Confirmado` False. The caller stores them in the
// user's settings file (entries/ConfiguracaoUsuario.h, Parte::Opcoes).
#include <QDialog>

#include <array>
#include <functional>

#include "entries/ConfiguracaoUsuario.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class LanOpcionais : public QDialog {
    Q_OBJECT
public:
    static constexpr int kId = 304;

    // Who opens it: the entry card (`Ficha`; `inserindo`: the card takes new entries;
    // `ambosLados`: its entries must carry both sides) or the draft editor (`Ficha` false).
    struct Contexto {
        bool Ficha = true;
        bool Inserindo = true;
        bool AmbosLados = false;
    };

    LanOpcionais(Sessao& sessao, OpcoesFicha& opcoes, Contexto contexto, QWidget* pai = nullptr);

    // Boxes by their index 0..10 (the options' numbering of the dialog), choices by index.
    QCheckBox* Caixa(int i) const { return chk_[i]; }
    QRadioButton* Formato(int i) const { return formato_[i]; }
    QRadioButton* Vazio(int i) const { return vazio_[i]; }
    QGroupBox* FrameDesativar() const { return frmDesativar_; }
    QPushButton* BotaoOk() const { return ok_; }
    QPushButton* BotaoCancelar() const { return cancelar_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Carrega();
    void Clique(int i);
    void Confirma();

    Sessao& s_;
    OpcoesFicha& opcoes_;
    Contexto contexto_;
    std::array<QCheckBox*, 11> chk_{};
    std::array<QRadioButton*, 6> formato_{};
    std::array<QRadioButton*, 2> vazio_{};
    QGroupBox *frmFormato_ = nullptr, *frmAutomatico_ = nullptr, *frmDesativar_ = nullptr;
    QPushButton *ok_ = nullptr, *cancelar_ = nullptr;
};

// Shows the dialog modally; true when the person confirmed (the options then replaced).
bool MostraLanOpcionais(Sessao& sessao, OpcoesFicha& opcoes, LanOpcionais::Contexto contexto, QWidget* dono);

}  // namespace ledra::ui
