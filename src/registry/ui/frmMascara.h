#pragma once
// The masks of the nine account groups: one grid of the groups with their masks, each typed mask
// turned into a valid one (or refused when an account of the group would not fit it), stored
// when the grid loses the focus and when the window closes; a save that did not go in keeps the
// window open with the masks typed. Masks another station's save keeps out are told (5820) and the
// window closes as it shows.
#include "registry/Mascaras.h"
#include "shell/ui/JanelaSeletor.h"

class QPushButton;

namespace ledra::ui {

class frmMascara : public JanelaSeletor {
    Q_OBJECT
public:

    explicit frmMascara(Sessao& sessao, QWidget* pai = nullptr);

    QPushButton* BotaoFechar() const { return fechar_; }

    void done(int r) override;

protected:
    void FechaPelaTecla() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void PrimeiraAtivacao() override;

private:
    void Preenche();
    bool Grava();

    Sessao& s_;
    MascarasGrupos mascaras_;
    QPushButton* fechar_ = nullptr;
    bool recusada_ = false;        // the masks were kept out by another station's save
};

// Shows the window modally over the active company.
void MostraFrmMascara(Sessao& sessao, QWidget* dono);

}  // namespace ledra::ui
