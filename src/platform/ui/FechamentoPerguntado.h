#pragma once
// A window whose close may ask the person something first (save the changes? Sim / Não /
// Cancelar) or refuse (a load or a run under way).
//
// Whoever closes several windows at once (the program's exit, a change of company, period or
// currency, a run that needs the other windows closed) asks every one of them before closing any,
// so that a "Cancelar", or a save not done, keeps all of them as they were: PerguntaAntes() asks
// and keeps the answer; the window's own close then asks nothing more (ConsenteFechamento()), and
// EsqueceResposta() drops the answer when that close did not come.
#include <QPointer>
#include <QWidget>

#include <vector>

namespace ledra::ui {

class FechamentoPerguntado {
public:
    virtual ~FechamentoPerguntado() = default;

    // Asks unless an answer is kept; true when the window may close. The answer is kept.
    bool PerguntaAntes() {
        if (!consentido_) consentido_ = PerguntaAoFechar();
        return consentido_;
    }
    // The close that was asked for did not come: the next close asks again.
    virtual void EsqueceResposta() { consentido_ = false; }

protected:
    // The window's close: true when it goes on (the kept answer, or the question asked now); the
    // answer is spent either way.
    bool ConsenteFechamento() {
        const bool sim = PerguntaAntes();
        EsqueceResposta();
        return sim;
    }
    // The window's own question and refusals: true when it may close (nothing to ask, "Sim" with
    // the changes saved, "Não"); false when it stays ("Cancelar", a save not done, busy).
    virtual bool PerguntaAoFechar() = 0;

private:
    bool consentido_ = false;
};

// The window's, or else the window's inside its frame (a child window of the main window): null
// when it asks nothing.
FechamentoPerguntado* FechamentoDe(QWidget* janela);

// Asks every window in turn. All agreed: null, and each keeps its answer for its close. One stays:
// the answers already given are forgotten and that window is answered.
QWidget* PerguntaATodas(const std::vector<QPointer<QWidget>>& janelas);

// Forgets the answers of the windows still alive.
void EsqueceRespostas(const std::vector<QPointer<QWidget>>& janelas);

}  // namespace ledra::ui
