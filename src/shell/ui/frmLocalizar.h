#pragma once
// The find dialog "Localizar" on screen: the word box with the remembered words, the match
// option pair, the case box, the count panel, "&Próximo" and close. Every rule is the engine's
// Localizar; the search runs on the caller's own workbook, and a hit moves the caller's cursor.
#include <QDialog>

#include <memory>

#include "shell/Localizar.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class GradePlanilha;

class frmLocalizar : public QDialog {
    Q_OBJECT
public:
    // `grade` is the caller's grid (null: a caller without one; nothing is searched); `idJanela`
    // the caller's window id, which picks the last column searched.
    frmLocalizar(Sessao& sessao, GradePlanilha* grade, long idJanela, QWidget* pai = nullptr);
    ~frmLocalizar() override;

    Localizar& Regras() { return *loc_; }
    QComboBox* CampoPalavra() const { return palavra_; }
    QRadioButton* Modo(int i) const { return modo_[i]; }
    QCheckBox* CaixaDifere() const { return difere_; }
    QLabel* Painel() const { return painel_; }
    QPushButton* BotaoProximo() const { return proximo_; }
    QPushButton* BotaoFechar() const { return fechar_; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::string Texto() const;
    void Proximo();
    void SaiCampo();
    void Atualiza();

    Sessao& s_;
    std::unique_ptr<Localizar> loc_;
    QComboBox* palavra_ = nullptr;
    QRadioButton* modo_[2] = {nullptr, nullptr};
    QCheckBox* difere_ = nullptr;
    QLabel* painel_ = nullptr;
    QPushButton *proximo_ = nullptr, *fechar_ = nullptr;
    bool ativado_ = false;
    bool fechado_ = false;
    bool atualizando_ = false;  // the word list is being rebuilt
};

}  // namespace ledra::ui

namespace ledra {
namespace ui {
class GradePlanilha;
}
// Opens the find dialog modally over the caller's grid, for the window whose id is in
// `IndiceSelecao`, then gives the grid the focus. The signature of the pickers' find hook.
void MostraLocalizar(QWidget* janela, ui::GradePlanilha& grade, Sessao& sessao);
}  // namespace ledra
