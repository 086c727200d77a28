#pragma once
// What the picker windows have in common: a modal dialog whose grid sits in a focus frame (a box
// while the grid has the focus), buttons that Enter never presses by themselves, the find dialog
// over the grid, and the unloading that runs once however the window closes.
#include <QDialog>

#include <functional>
#include <memory>

#include "platform/ui/MolduraFoco.h"

class QBoxLayout;
class QKeyEvent;
class QFrame;
class QLayout;
class QPushButton;

namespace ledra {
class Sessao;
namespace planilha {
class Pasta;
}
}  // namespace ledra

namespace ledra::ui {

class GradePlanilha;

class JanelaSeletor : public QDialog {
    Q_OBJECT
public:
    // The find dialog over a picker's grid, shown modally (IndiceSelecao holds the window id).
    using Localizador = std::function<void(QWidget* janela, GradePlanilha& grade, Sessao& sessao)>;
    GradePlanilha* Grade() const { return grade_; }

    void done(int r) override;

protected:
    explicit JanelaSeletor(QWidget* pai);
    ~JanelaSeletor() override;

    // The grid showing `pasta`, inside its focus frame.
    void MontaGrade(std::shared_ptr<planilha::Pasta> pasta);
    // A button of the window that is never the default one.
    QPushButton* Botao(const QString& texto);
    // The framed grid takes the room `raiz` has; `botoes` go after it.
    void Dispoe(QBoxLayout* raiz, QLayout* botoes);
    // The window sees every key before its controls.
    void FiltraTeclas();
    // `instalado`, or the system's find dialog when none is installed.
    void MostraLocalizador(const Localizador& instalado, Sessao& sessao);
    // The keys every grid window sees before its controls: F2 swallowed while a cell edit is open,
    // Esc closes unless an edit is open, Alt+F is the window's "Fechar"
    // (FechaPelaTecla; with `altFEmEdicao` false Alt+F does nothing while an edit is open). True
    // when handled.
    bool TeclaDaJanela(QKeyEvent* k, bool altFEmEdicao = true);
    // Alt+F: the window closes. An open cell edit is dropped first, as the windows whose close gives
    // their work up drop it; a register, whose close keeps what was typed, takes the road of its
    // "Fechar" button instead.
    virtual void FechaPelaTecla();
    // Runs once, when the window first closes.
    virtual void Descarrega() {}
    // Runs once, after the first show (once the events of the show have run): the window's first
    // activation, where it places its cursor or closes itself when its load failed.
    virtual void PrimeiraAtivacao() {}
    void showEvent(QShowEvent* e) override;

    GradePlanilha* grade_ = nullptr;
    MolduraFoco* moldura_ = nullptr;  // the grid's focus frame

private:
    bool descarregado_ = false;
    bool ativado_ = false;
};

}  // namespace ledra::ui
