#pragma once
// The window of a save waiting for other stations (platform/JanelaEsperaGravacao.h) on screen: a
// small window with the text and a "Cancelar" button, owned by the window that saves (the modal
// window that runs, a register, a card, a dialog; else the main window) and in front of it, so that
// the person's click reaches it there too.
//
// It is a window the person did not ask for, so, as the progress windows, it is shown without
// taking the activation (given back where the window system gave it anyway), and it takes no key:
//  - while the save waits, every key pressed in the program is held, in order (its shortcuts and
//    access keys too), and none reaches a window; when the save is stored they are delivered, one
//    after the other, to the window and the widget that then have the keys, as they would have
//    gone without the wait (the keys the person types meanwhile queue behind them);
//  - the save is given up by a click on "Cancelar" (or the window's close); its own keys (Esc,
//    Alt+C, Space or Enter on its button) give it up once the person activated the window (a click
//    on it, the window manager's switch), and then the keys go to it. Before that Esc and Alt+C
//    typed as it comes up give it up too, as its text invites, as long as nothing else was typed
//    since it came up (by the window system's time): a key typed after it is typed for what
//    follows the save, and so is an Esc or Alt+C after it. An Esc held is dropped, so that it never
//    closes the window whose save went through;
//  - a save given up drops the keys held meanwhile: they were typed for the next step, which does
//    not come. The window that saved keeps what was typed (a grid's cell in edit again, GravacoesDesistidas);
//    the box the person was typing in as the save began (the one with the focus, or the last one to
//    have it when the storing button took it) has the focus again, its text kept, the caret at its
//    end and nothing selected, in every window alike, so that a key typed after the give-up goes on
//    after what was typed;
//  - clicks, the wheel and context menus on the program's other windows are refused while it waits
//    (the save's transaction is open: no other window may start a write into it);
//  - a window's close asked by the window system (its title bar, the window manager's Alt+F4) is
//    held with the keys: carried out once the save is stored (the program's end then asks as it
//    would have), dropped with them when the save is given up. No question stands in the wait.
#include <QPointer>

#include "platform/JanelaEsperaGravacao.h"

class QDialog;
class QLabel;
class QWidget;

namespace ledra::ui {

class EsperaGravacaoQt : public JanelaEsperaGravacao {
public:
    explicit EsperaGravacaoQt(QWidget* principal = nullptr) : principal_(principal) {}
    ~EsperaGravacaoQt() override;

    void Abre(std::string_view texto) override;
    bool Cancelada() override;
    void Fecha() override;

    QDialog* Janela() const { return janela_; }

private:
    QPointer<QWidget> principal_;
    QPointer<QDialog> janela_;
    QLabel* texto_ = nullptr;
    QPointer<QWidget> caixaDigitada_;  // the box the person was typing in as the save began
    bool cancelada_ = false;
};

// Whether a save (or a reopening of the company) waits now, its waiting window shown.
bool GravacaoEmEspera();

// How many waits of the program's saves the person has given up so far. A window that saved reads
// it before and after its save: changed, the save was given up, and the window keeps what was typed
// where it was typed (a cell in edit with its text, the caret at its end), rather than treating it
// as a value refused.
unsigned GravacoesDesistidas();

}  // namespace ledra::ui
