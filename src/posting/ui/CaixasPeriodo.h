#pragma once
// The two period boxes ("&De :" and "&Até :") of the processing windows: the check on leaving a box
// and the date picker that fills one box or both.
#include <QString>

#include <array>

class QLineEdit;
class QWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

struct CaixasPeriodo {
    std::array<QLineEdit*, 2> caixas{};
    std::array<QString, 2> anteriores;  // each box's text when it took the focus

    // Leaving box i: the typed date completed; not a date (215) or another year than the active
    // one (221) puts the previous text back, and the box takes the focus back, its text selected.
    void Sai(Sessao& s, int i);
    // The date picker for box i, starting at its date (the first of the active month when empty).
    // One date fills box i and gives it the focus; a range fills both boxes and the focus goes to
    // `focoDepois`.
    void Escolhe(Sessao& s, QWidget* dono, int i, QWidget* focoDepois);
};

}  // namespace ledra::ui
