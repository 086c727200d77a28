#pragma once
// The keys typed on while a window stores what it shows and makes the next thing ready to type (the
// entry card's next entry, a register's next code): a fast typist's next keys belong to what comes,
// never to what is being stored, and they must not land while the window is still clearing and
// refilling its fields (a day typed, then written over by the day the window proposes). A save may
// let events through (a wait for another station, a long lookup that lets the windows breathe), so
// without a hold the keys typed on would reach the fields being stored.
//
// While a hold is under way every key of its window is held in order, as a save's wait holds the
// program's keys (platform/ui/EsperaGravacaoQt.h). When the window's last hold ends the keys are
// delivered, one after the other, to the window and field that then have the keys, or dropped when
// one of its holds said so (the save refused: they were typed for a next step that does not come,
// and the refusal's box told the person why). Each window's holds stand apart: a box shown over the
// window meanwhile takes the keys typed to it, and a box the action opened to be typed into (an
// insertion box, a picker) gets the keys held before it once it has the keys; a message box never
// gets held keys, only those typed to it.
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace ledra::ui {

class TeclasRetidas {
public:
    explicit TeclasRetidas(QWidget* janela);
    ~TeclasRetidas();
    TeclasRetidas(const TeclasRetidas&) = delete;
    TeclasRetidas& operator=(const TeclasRetidas&) = delete;

    // At the end the keys held are dropped rather than delivered.
    void Descarta() { entregar_ = false; }
    // Ends the hold now (otherwise at the end of the scope).
    void Solta();
    // From now on the time of every key or button the person presses is noted, so that a hold
    // begun by one knows when its burst started.
    static void VigiaPressoes();
    // The window's own key rule (platform/ui/TeclasDaJanela.h) acted on the shortcut override
    // `sobreposicao` (a tool window's access key pressed a button, or the window took the key): the
    // key press that follows it is the rule's, which takes it. A hold the button's press began
    // holds only the keys typed after it, so the press is neither held nor handed back once the
    // action is over (which would press the button again).
    static void PressaoDaRegra(const QKeyEvent* sobreposicao);

private:
    int id_;
    bool entregar_ = true;
    bool solta_ = false;
};

// `acao` as `comando`'s click, under one rule for every button after which a person types on: the
// event that presses the button (its access key, Space or Enter on it, the pointer's press) reaches
// it whole, its release included, and every key typed after that event is held, in order, until
// `acao` is over and the events it left behind (a selection made once the focus has arrived) have
// run, or until a box `acao` opened has the keys; the hold ends when the button is no longer down,
// whatever released it. `acao` answers whether it got to what comes next: if not (it stored
// nothing and showed why), the keys held for the window are dropped.
void AcaoQueSegue(QAbstractButton* comando, std::function<bool()> acao);

}  // namespace ledra::ui
