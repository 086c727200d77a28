#pragma once
// The keys typed on while a window stores what it shows and makes the next thing ready to type (the
// entry card's next entry, a register's next code): a fast typist's next keys belong to what comes,
// never to what is being stored, and they must not land while the window is still clearing and
// refilling its fields (a day typed, then written over by the day the window proposes). A save may
// let events through (a wait for another station, a long lookup that lets the windows breathe), so
// without a hold the keys typed on would reach the fields being stored.
//
// While a hold is under way every key of its window is held in order, as a save's wait holds the
// program's keys (platform/ui/EsperaGravacaoQt.h); a box shown over the window meanwhile (a
// refusal) takes its own keys. When the last hold ends the keys are delivered, one after the other,
// to the window and field that then have the keys, or dropped when one of the holds said so (the
// save refused or given up: they were typed for a next step that does not come).
#include <functional>

class QAbstractButton;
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

private:
    bool entregar_ = true;
    bool solta_ = false;
};

// `acao` as `comando`'s click, with the keys of its window held from the press of `comando` (a
// click, or its access key, which presses the button for a moment before it acts) until `acao` is
// over and the events it left behind (a selection made once the focus has arrived) have run.
// `acao` answers whether it got to the next thing to type: if not, the keys held are dropped.
void AcaoQueSegue(QAbstractButton* comando, std::function<bool()> acao);

}  // namespace ledra::ui
