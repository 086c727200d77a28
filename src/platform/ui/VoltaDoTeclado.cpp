#include "platform/ui/VoltaDoTeclado.h"

#include "platform/ui/SelecaoAoEntrar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <map>
#include <utility>
#include <vector>

namespace ledra {

// A modal window (a box, a picker, a dialog) takes the focus from the window that was active when
// it opened. When it closes, the window system gives the activation back to its owner, most often
// the main window, whose focus may be gone by then: a grid's cell editor that raised the message
// closes after it, and the main window would then hand the focus
// to the first widget it finds, in whichever child window that is, and bring that child window to
// the front with it; the next keys would land in a cell of another window. Every child window
// shares the main window as its top level, so that window having a focus widget says nothing.
// So once the caller's own work is done, the child window that asked is made the active one again
// and takes the focus back, on the widget that had it or, when that one is gone, on the nearest of
// its parents that takes the focus (the grid of the editor). A focus the caller has moved since
// stays where it was put: within the same child window, into a child window opened after the box,
// or into another one the caller brought to the front; only a focus that the activation of the
// main window handed to another child window is taken back. Under a window manager that
// activation may come long after the box is gone, even more than once: the child window that
// asked keeps the activation and the focus until the person's next key or mouse press
// (`GuardaFoco`). A window other than the main window that was active (the entry card, over
// whose picker the window system activates the picker's owner, the main window) is made the active
// one again each time that owner is activated in that time, and the keys the window system hands
// to the owner meanwhile go to it.
namespace {

// The window that owns the window `w` (the one it is shown over), if any.
QWidget* Dono(const QWidget* w) { return w && w->parentWidget() ? w->parentWidget()->window() : nullptr; }

// The child window of the main window's area that holds `w`; none for a top-level window.
QMdiSubWindow* Moldura(QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (auto* f = qobject_cast<QMdiSubWindow*>(w)) return f;
    return w ? qobject_cast<QMdiSubWindow*>(w) : nullptr;
}

// Where the activation of the window `janela` put the focus, from the box's start on: the child
// window of the last widget that took the focus by the window's activation (a caller, a click or
// a key give it with a reason of their own).
class VigiaFoco : public QObject {
public:
    explicit VigiaFoco(QWidget* janela) : QObject(qApp), janela_(janela) { qApp->installEventFilter(this); }
    QMdiSubWindow* Ativada() const { return ativada_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && o->isWidgetType() && static_cast<QWidget*>(o)->window() == janela_ &&
            static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason)
            ativada_ = Moldura(static_cast<QWidget*>(o));
        return false;
    }

private:
    QPointer<QWidget> janela_;
    QPointer<QMdiSubWindow> ativada_;
};

// After the box, until the person's next key or mouse press: the window system may activate the
// main window again at any time after the box is gone (under a window manager it does so from the
// X server, well after the box's own events), and each such activation hands the focus to the
// first widget the main window finds when the one it remembers is gone or hidden (the cell editor
// that raised the message), in whichever child window that is. So every focus an activation of
// the main window gives to another child window in that time makes the child window that asked the
// active one again, with the focus on its widget. A focus that the caller, the person or a window
// opened meanwhile puts elsewhere ends the watch (it stays), or, put by the caller in the window
// that asked while that window was not active, becomes where the focus goes back to.
class GuardaFoco : public QObject {
public:
    // `donos`: the windows that own the modal window, which the window system may activate as it
    // closes; the windows that own `janela` count as well.
    GuardaFoco(QWidget* janela, QPointer<QWidget> foco, QPointer<QWidget> apoio, QPointer<QMdiSubWindow> filha,
               std::vector<QPointer<QWidget>> donos)
        : QObject(qApp), janela_(janela), foco_(std::move(foco)), apoio_(std::move(apoio)), filha_(std::move(filha)),
          donos_(std::move(donos)) {
        for (QWidget* w = Dono(janela); w; w = Dono(w)) donos_.push_back(w);
        lembrado_ = janela->focusWidget();
        qApp->installEventFilter(this);
    }

    // The immediate step, once the caller's own work is done; `ativada` is the child window to
    // which an activation already handed the focus while the box was up.
    void Devolve(QMdiSubWindow* ativada, const std::vector<QPointer<QMdiSubWindow>>& anteriores) {
        QWidget* alvo = Alvo();
        if (!alvo) return Encerra();
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != janela_) return Encerra();  // another box or dialog is up: it keeps the focus
        QWidget* ativa = QApplication::activeWindow();
        // another window was activated meanwhile (the modal window's owner is the window system's)
        if (ativa && ativa != janela_ && !EDono(ativa) && ativa->isVisible()) return Encerra();
        QWidget* atual = janela_->focusWidget();
        bool devolve = atual == nullptr;
        if (filha_) {
            QMdiSubWindow* onde = Moldura(atual);
            QMdiArea* area = filha_->mdiArea();
            if (!onde && area) onde = area->activeSubWindow();
            bool nova = onde != nullptr;  // opened by the caller after the box
            for (const QPointer<QMdiSubWindow>& f : anteriores) nova = nova && f.data() != onde;
            if (onde != filha_ && onde && (nova || onde != ativada)) return Encerra();  // the caller's choice
            if (onde != filha_ && onde == ativada) devolve = true;
        }
        if (devolve || (atual && !atual->isVisible())) Reafirma();
        lembrado_ = janela_->focusWidget();
        if (ativa != janela_) janela_->activateWindow();
    }

    // The box that refused its text (the message box told why): it takes the focus, its text
    // selected, whatever widget the person's Tab or click had moved the focus to, and keeps it
    // through the window system's activation as any other focus the watch holds.
    void DevolveARecusada(QWidget* caixa) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != janela_ && !modal->isAncestorOf(caixa)) return Encerra();  // another box is up
        // another window was activated meanwhile (not one that the box's own modal dialog blocks)
        QWidget* ativa = QApplication::activeWindow();
        if (modal != janela_ && ativa && ativa != janela_ && !EDono(ativa) && ativa->isVisible()) return Encerra();
        recusada_ = caixa;
        lembrado_ = caixa;
        Reafirma();
        if (ativa != janela_) janela_->activateWindow();
    }

    // The window the watch gives the activation back to.
    QWidget* Janela() const { return janela_.data(); }
    // The windows whose activation it takes back, and the window itself.
    std::vector<QPointer<QWidget>> DonosEJanela() const {
        std::vector<QPointer<QWidget>> r = donos_;
        r.push_back(janela_);
        return r;
    }
    // A window brought forward for the person, which has the activation already: where its focus
    // moves to is where it goes back to.
    void MarcaTrazida() { trazida_ = true; }

    // Ends the watch; the object goes once the event at hand is done with it (a box shown from a
    // focus change the watch made ends the watch from inside it).
    void Encerra() {
        encerrada_ = true;
        qApp->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!janela_ || !Alvo()) {
            Encerra();
            return false;
        }
        switch (e->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyRelease:
                // a key the window system handed to the owner: the window that was active takes it
                if (DoDono(o)) return Redireciona(e);
                break;
            case QEvent::KeyPress:
                if (DoDono(o) && e->spontaneous()) return Redireciona(e);
                if (e->spontaneous() && QApplication::activeWindow()) Encerra();
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
                // the person's own input, once a window of the program has the activation back
                if (e->spontaneous() && QApplication::activeWindow()) Encerra();
                break;
            case QEvent::WindowActivate:
                if (o == janela_) AoAtivar();
                else if (o->isWidgetType() && EDono(static_cast<QWidget*>(o))) Reativa();
                break;
            case QEvent::FocusIn: {
                if (reafirmando_ || !o->isWidgetType()) break;
                auto* w = static_cast<QWidget*>(o);
                if (w->window() != janela_) break;
                if (static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason) {
                    // where the window brought forward puts its focus is where it goes back to
                    if (trazida_) {
                        lembrado_ = w;
                        break;
                    }
                    Encerra();  // put there by the caller or the person
                    break;
                }
                QWidget* destino = Destino();
                if (w != destino && !destino->isAncestorOf(w)) Reafirma();
                break;
            }
            default: break;
        }
        return false;
    }

private:
    // One of the windows that own the modal window or the window that was active.
    bool EDono(const QWidget* w) const {
        if (!w || w == janela_) return false;
        for (const QPointer<QWidget>& d : donos_)
            if (d.data() == w) return true;
        return false;
    }

    // A key sent to a widget of an owner, while no other modal window is up.
    bool DoDono(QObject* o) const {
        if (!o->isWidgetType() || !EDono(static_cast<QWidget*>(o)->window())) return false;
        QWidget* modal = QApplication::activeModalWidget();
        return !modal || modal == janela_;
    }

    // The key goes to the focus of the window that was active, which takes the activation back.
    bool Redireciona(QEvent* e) {
        auto* k = static_cast<QKeyEvent*>(e);
        e->accept();
        Reativa();
        if (e->type() == QEvent::ShortcutOverride) return true;  // no shortcut of the owner
        QWidget* alvo = janela_->focusWidget();
        if (!alvo || !alvo->isVisible()) alvo = Destino();
        if (!alvo) return true;
        QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                        k->nativeModifiers(), k->text(), k->isAutoRepeat(), k->count(), k->device());
        QCoreApplication::sendEvent(alvo, &copia);
        return true;
    }

    // The owner was activated (by the window system, late): the window that was active takes the
    // activation back once that activation is done, with the focus where it stood.
    void Reativa() {
        if (reativando_) return;
        reativando_ = true;
        QTimer::singleShot(0, this, [this] {
            reativando_ = false;
            if (encerrada_ || !janela_ || !janela_->isVisible() || QApplication::activeWindow() == janela_) return;
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != janela_) return;
            Reafirma();
            janela_->activateWindow();
        });
    }

    // The widget to hold the focus: the one that had it, or, when that one is gone or hidden (a
    // cell editor that closed), the nearest of its parents that takes the focus (the grid).
    QWidget* Alvo() const {
        QWidget* alvo = foco_ && foco_->isVisible() ? foco_.data() : apoio_.data();
        return alvo && alvo->isVisible() ? alvo : nullptr;
    }
    bool NaFilha(QWidget* w) const { return w && (!filha_ || Moldura(w) == filha_.data()); }
    // Where the focus goes back to: where it stood in the asking window once the caller was done,
    // or the widget above.
    QWidget* Destino() const {
        QWidget* lembrado = lembrado_.data();
        return lembrado && lembrado->isVisible() && NaFilha(lembrado) ? lembrado : Alvo();
    }

    // The window being activated, before it hands the focus out to the widget it remembers. While
    // it is not active only the program moves that widget (the window system's activation has not
    // handed it out yet): a widget other than the one remembered, with that one still there, is
    // where the caller put the focus after the box, before its window was active again (a window
    // that gives the focus back to a refused field from a zero-delay timer). In the child window
    // that asked, or in a window without child windows, it is where the focus goes back to from
    // now on; in another child window it ends the watch. The focus that the activation hands to
    // another child window is taken back as it comes.
    void AoAtivar() {
        QWidget* atual = janela_->focusWidget();
        QWidget* lembrado = lembrado_.data();
        if (atual && atual->isVisible() && atual != lembrado) {
            if (!NaFilha(atual)) return Encerra();
            if (lembrado && lembrado->isVisible()) lembrado_ = atual;
        }
    }

    void Reafirma() {
        QWidget* destino = Destino();
        if (!destino) return Encerra();
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != janela_) return;
        reafirmando_ = true;
        if (filha_) {
            QMdiArea* area = filha_->mdiArea();
            if (area && area->activeSubWindow() != filha_) area->setActiveSubWindow(filha_);
        }
        if (janela_->focusWidget() != destino) destino->setFocus(Qt::OtherFocusReason);
        if (destino == recusada_) ui::SelecionaTexto(destino);  // a refused box shows its text selected
        reafirmando_ = false;
        lembrado_ = destino;
    }

    QPointer<QWidget> janela_;
    QPointer<QWidget> foco_;
    QPointer<QWidget> apoio_;
    QPointer<QMdiSubWindow> filha_;
    QPointer<QWidget> lembrado_;
    QPointer<QWidget> recusada_;  // a box whose check refused its text, when the box is one
    std::vector<QPointer<QWidget>> donos_;
    bool reafirmando_ = false;
    bool reativando_ = false;
    bool encerrada_ = false;
    bool trazida_ = false;
};

// The watch of the last modal window closed: a new modal window ends it.
QPointer<GuardaFoco> guardaAtual;
// The window the program brought forward for the person since the last modal window opened
// (JanelaTrazidaAposCaixa).
QPointer<QWidget> trazidaAposCaixa;

// A window brought forward for the person keeps the keyboard over the late activation of `donos`
// (the owners of the modal window just closed, the window it was opened from).
void GuardaTrazida(QWidget* janela, std::vector<QPointer<QWidget>> donos) {
    if (guardaAtual) guardaAtual->Encerra();
    QWidget* foco = janela->focusWidget();
    guardaAtual = new GuardaFoco(janela, foco, janela, Moldura(foco), std::move(donos));
    guardaAtual->MarcaTrazida();
}

}  // namespace

namespace {

constexpr const char* kNomeRegra = "ledra_volta_do_teclado";

// Where a modal window was opened from: the widget that had the focus (or, when none had it, the
// window that was active) and the child window of the main window that holds it.
struct Abertura {
    QPointer<QWidget> foco;
    QPointer<QWidget> apoio;
    QPointer<QMdiSubWindow> filha;
    std::vector<QPointer<QMdiSubWindow>> anteriores;
    QPointer<VigiaFoco> vigia;
};

// Sees every modal window of the program open and close.
class VoltaDoTeclado : public QObject {
public:
    explicit VoltaDoTeclado(QObject* app) : QObject(app) { setObjectName(kNomeRegra); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if ((e->type() != QEvent::Show && e->type() != QEvent::Hide) || e->spontaneous() || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow()) return false;
        if (e->type() == QEvent::Show) {
            // a progress or waiting window shown without taking the activation is none of them
            if (w->isModal() && !w->testAttribute(Qt::WA_ShowWithoutActivating) && !abertas_.count(w)) Abre(w);
        } else if (auto i = abertas_.find(w); i != abertas_.end()) {
            Abertura a = std::move(i->second);
            abertas_.erase(i);
            Fecha(w, std::move(a));
        }
        return false;
    }

private:
    void Abre(QWidget* modal) {
        // the watch of the last one ends (this one starts its own when it closes)
        if (guardaAtual) guardaAtual->Encerra();
        trazidaAposCaixa = nullptr;
        Abertura a;
        // Between two modal windows no window is active: the focus the first one was opened from is
        // the one to return to.
        if (QWidget* atual = QApplication::focusWidget(); atual && atual->window() != modal) ultimo_ = atual;
        a.foco = ultimo_;
        for (QWidget* w = a.foco ? a.foco->parentWidget() : nullptr; w && !w->isWindow(); w = w->parentWidget())
            if (w->focusPolicy() != Qt::NoFocus) {
                a.apoio = w;
                break;
            }
        if (!a.foco)  // a window with no focus of its own: the window itself
            if (QWidget* ativa = QApplication::activeWindow(); ativa && ativa != modal) a.apoio = ativa;
        a.filha = Moldura(a.foco);
        if (a.filha && a.filha->mdiArea()) {
            for (QMdiSubWindow* f : a.filha->mdiArea()->subWindowList()) a.anteriores.push_back(f);
            a.vigia = new VigiaFoco(a.filha->window());
        }
        abertas_[modal] = std::move(a);
        connect(modal, &QObject::destroyed, this, [this, modal] {
            if (auto i = abertas_.find(modal); i != abertas_.end()) {
                delete i->second.vigia.data();
                abertas_.erase(i);
            }
        });
    }

    // Once the caller's own work after the modal window is done.
    void Fecha(QWidget* modal, Abertura a) {
        PassoDeFocoPendente();
        std::vector<QPointer<QWidget>> donos;
        for (QWidget* w = Dono(modal); w; w = Dono(w)) donos.push_back(w);
        QTimer::singleShot(0, qApp, [a = std::move(a), donos] {
            QPointer<QMdiSubWindow> ativada = a.vigia ? a.vigia->Ativada() : nullptr;
            delete a.vigia.data();
            // The last of the modal windows shown one after another gives the focus to a box
            // refused meanwhile.
            const QPointer<QWidget> recusada = PassoDeFocoFeito();
            if (recusada && recusada->isVisible()) {
                if (guardaAtual) guardaAtual->Encerra();
                guardaAtual = new GuardaFoco(recusada->window(), recusada, recusada, Moldura(recusada), donos);
                guardaAtual->DevolveARecusada(recusada);
                return;
            }
            // the window it was opened from is gone (the modal window's answer closed it)
            QWidget* alvo = a.foco && a.foco->isVisible() ? a.foco.data() : a.apoio.data();
            if (!alvo || !alvo->isVisible()) return;
            // A window brought forward for the person once the modal window was gone keeps the keyboard.
            if (QWidget* trazida = trazidaAposCaixa.data();
                trazida && trazida->isVisible() && trazida->window() != alvo->window()) {
                std::vector<QPointer<QWidget>> outros = donos;
                outros.push_back(alvo->window());
                return GuardaTrazida(trazida->window(), std::move(outros));
            }
            if (guardaAtual) guardaAtual->Encerra();
            guardaAtual = new GuardaFoco(alvo->window(), a.foco, a.apoio, a.filha, donos);
            guardaAtual->Devolve(ativada, a.anteriores);
        });
    }

    std::map<QObject*, Abertura> abertas_;
    QPointer<QWidget> ultimo_;
};

}  // namespace

void InstalaVoltaDoTeclado() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>(kNomeRegra, Qt::FindDirectChildrenOnly)) return;
    app->installEventFilter(new VoltaDoTeclado(app));
}

void JanelaTrazidaAposCaixa(QWidget* janela) {
    trazidaAposCaixa = janela;
    // the watch now keeps the keyboard in the window brought forward
    if (guardaAtual && janela && janela->isVisible() && janela->window() != guardaAtual->Janela())
        GuardaTrazida(janela->window(), guardaAtual->DonosEJanela());
}

}  // namespace ledra
