/*
 * Decides where a key typed to a question goes, from its kind, its time and what was typed before.
 * Decide sends a release after its press and passes a new press to DecidePressao, which may keep
 * one possible answer aside. Resolve settles that key when another key, a silence or a click
 * decides it. Comeca must run before each question, since the state lasts from call to call.
 */
#include "platform/ui/RegraDaPergunta.h"

#include <QChar>
#include <QKeyEvent>

namespace ledra::ui {

TeclaNaPergunta TeclaNaPergunta::DeQt(const QKeyEvent* k) {
    TeclaNaPergunta d;
    d.alt = k->modifiers().testFlag(Qt::AltModifier);
    d.ctrl = k->modifiers().testAnyFlags(Qt::ControlModifier | Qt::MetaModifier);
    // The scan code stays the same if Shift is let go between press and release, while Qt's key
    // may change. The high bit marks an id made from Qt's key.
    d.id = k->nativeScanCode() ? k->nativeScanCode() : 0x80000000u | static_cast<quint32>(k->key());
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: d.classe = Resposta; break;
    case Qt::Key_Space:
        d.classe = Navega;
        d.espaco = true;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: d.classe = Navega; break;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock: d.classe = Modificador; break;
    default:
        // Qt's special keys start at 0x01000000: Backspace or F1 stays Outra.
        if (k->key() > 0x20 && k->key() < 0x01000000) {
            d.classe = Texto;
            d.letra = QChar::toUpper(static_cast<char32_t>(k->key()));
        }
    }
    return d;
}

void RegraDaPergunta::Comeca(unsigned desde, bool digitadas) {
    desde_ = desde;
    digitadas_ = digitadas;
    respondida_ = false;
    soltasRetidas_.clear();
    soltasDescartadas_.clear();
    decidida_ = {};
    guardada_ = {};
}

RegraDaPergunta::Decisao RegraDaPergunta::Decide(const TeclaNaPergunta& d, Vez vez, unsigned quando, bool deBotao,
                                                 bool focado) {
    // Shift pressed on the way to the next letter must not settle the key kept aside.
    if (d.classe == TeclaNaPergunta::Modificador) return {};
    if (vez == Vez::Soltura) {
        // a release goes where its press went
        if (guardada_.ha && !guardada_.solta && d.id == guardada_.tecla.id) {
            guardada_.solta = true;
            return {Destino::Guardada};
        }
        // Counted by id, since a key may be pressed more than once before its releases are seen. A
        // release found in neither map goes to the box, as its press did.
        for (auto* soltas : {&soltasRetidas_, &soltasDescartadas_}) {
            const auto p = soltas->find(d.id);
            if (p == soltas->end()) continue;
            if (--p->second == 0) soltas->erase(p);
            return {soltas == &soltasRetidas_ ? Destino::Retida : Destino::Descartada};
        }
        return {};
    }
    // the same press seen again (by the window system's filter, then as Qt's key)
    if (quando != 0 && decidida_.id == d.id && decidida_.quando == quando) return {decidida_.destino};
    if (vez == Vez::Olhada) {
        // Tried on a copy, so that the real press, still to come, finds the state unchanged.
        RegraDaPergunta copia = *this;
        return {copia.DecidePressao(d, quando, deBotao, focado).destino};
    }
    const Decisao r = DecidePressao(d, quando, deBotao, focado);
    decidida_ = {d.id, quando, r.destino};
    if (quando != 0) ultimaTeclaEm_ = quando;
    return r;
}

RegraDaPergunta::Decisao RegraDaPergunta::DecidePressao(const TeclaNaPergunta& d, unsigned quando, bool deBotao,
                                                        bool focado) {
    const bool simples = !d.alt && !d.ctrl;
    const bool letraDeBotao = d.classe == TeclaNaPergunta::Texto && deBotao;
    // a key that may be an answer once the person has read the question
    const bool candidata = simples && (letraDeBotao || (d.espaco && focado));
    Decisao r;
    // the person's answer whenever it comes
    if (d.classe == TeclaNaPergunta::Resposta || (d.alt && !d.ctrl && letraDeBotao) || (candidata && quando == 0)) {
        if (guardada_.ha) {
            r.antes = Guardada::Descartada;
            Resolve(Guardada::Descartada);
        }
        respondida_ = true;
        return r;
    }
    const auto retem = [&] {
        ++soltasRetidas_[d.id];
        digitadas_ = true;
        r.destino = Destino::Retida;
        return r;
    };
    // answered: what comes after it is typed on
    if (respondida_) return retem();
    if (guardada_.ha) {
        const bool mesma = candidata && ((d.espaco && guardada_.tecla.espaco) ||
                                         (!d.espaco && !guardada_.tecla.espaco && d.letra == guardada_.tecla.letra));
        // Kept at 5000, the key has answered if the next comes at 6500 or later. One at 5900 makes
        // it typed on, and may then be kept aside itself.
        if (guardada_.silencio && quando != 0 && !Antes(quando, guardada_.quando + kSilencio)) {
            // the silence was over before this key: the key kept aside answered, and this one follows it
            r.antes = Guardada::Responde;
            Resolve(Guardada::Responde);
            return retem();
        }
        if (!guardada_.silencio && mesma) {
            // pressed again: the answer, and neither reaches the next record
            r.antes = Guardada::Descartada;
            Resolve(Guardada::Descartada);
            respondida_ = true;
            return r;
        }
        r.antes = Guardada::Digitada;
        Resolve(Guardada::Digitada);
    }
    // A key with Ctrl or Alt that answers nothing, or a key that is none of the buttons' (a letter,
    // Backspace): typed on, whatever its time.
    if (!simples || (d.classe != TeclaNaPergunta::Navega && !letraDeBotao)) return retem();
    if (quando == 0) return r;
    // Shown at 10000, the question has its pause until 10700; a key at 10600 stretches it to
    // 11300. With the start unknown, every timed key counts as in the pause.
    const bool naPausa = desde_ == 0 || Antes(quando, desde_ + kLeitura) ||
                         (ultimaTeclaEm_ != 0 && Antes(quando, ultimaTeclaEm_ + kLeitura));
    // In the pause with nothing typed on, it waits for the same key again; after the pause with
    // keys typed on, it waits for the silence. In the other two cases it is held or answers,
    // below.
    if (candidata && (naPausa ? !digitadas_ : digitadas_)) {
        guardada_ = {};
        guardada_.ha = true;
        guardada_.silencio = !naPausa;
        guardada_.quando = quando;
        guardada_.tecla = d;
        r.destino = Destino::Guardada;
        return r;
    }
    if (naPausa) return retem();
    if (candidata) respondida_ = true;
    return r;
}

void RegraDaPergunta::Resolve(Guardada como) {
    if (!guardada_.ha) return;
    if (como == Guardada::Digitada) digitadas_ = true;
    if (como == Guardada::Responde) respondida_ = true;
    // If its release has already come there is none left to expect, and a count left over would
    // misdirect a later release of that key.
    if (!guardada_.solta) ++(como == Guardada::Digitada ? soltasRetidas_ : soltasDescartadas_)[guardada_.tecla.id];
    guardada_ = {};
}

bool RegraDaPergunta::Silencio(unsigned agora) {
    // The same limit as in DecidePressao, so that the clock and a late key agree on when the
    // silence ended.
    if (!AguardaSilencio() || Antes(agora, guardada_.quando + kSilencio)) return false;
    Resolve(Guardada::Responde);
    return true;
}

bool RegraDaPergunta::Clique() {
    if (!guardada_.ha) return false;
    Resolve(Guardada::Descartada);
    return true;
}

}  // namespace ledra::ui
