#include "platform/ui/EsperaGravacaoQt.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <QMessageBox>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#ifdef LEDRA_XCB
#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>
#endif

#include "platform/ui/FerramentaPropria.h"
#include "platform/ui/RegraDaPergunta.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/TeclasRetidas.h"

// Hands a key to a window as the window system does (its shortcuts first, then the window's focus
// widget), so that a key held during a wait goes where it would have gone without it. Exported by
// Qt's GUI library for its test library, which drives windows the same way.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* janela, QEvent::Type tipo, int tecla, Qt::KeyboardModifiers modificadores,
                                    const QString& texto, bool repetida, ushort quantas);

namespace ledra::ui {

namespace {

bool emEspera = false;
unsigned desistidas = 0;

void Desiste(bool& cancelada);

// Esc and the close button give the wait up as Cancelar does (the keys reach the window only once
// the person activated it); the window itself goes when the wait ends, not before.
class DialogoEspera : public QDialog {
public:
    DialogoEspera(QWidget* dono, bool& cancelada) : QDialog(dono), cancelada_(cancelada) {}
    void reject() override { Desiste(cancelada_); }

private:
    bool& cancelada_;
};

// The keys of the program while a save waits, and the clicks refused meanwhile; and the keys a
// window holds while one of its buttons acts (TeclasRetidas).
class RetencaoDeTeclas : public QObject
#ifdef LEDRA_XCB
    , public QAbstractNativeEventFilter
#endif
{
public:
    static RetencaoDeTeclas& Instancia() {
        static auto* r = new RetencaoDeTeclas;  // lives as long as the program's event loop
        return *r;
    }

    void Comeca(QWidget* espera) {
        espera_ = espera;
        esperando_ = true;
        desistiu_ = false;
        esperaDesde_ = 0;
        digitouNaEspera_ = false;
        ++vezEspera_;
        Instala();
    }
    // The waiting window is on the screen: the keys typed from now on (by the window system's time)
    // are typed to it or after it (see DesisteDaEspera).
    void EsperaMostrada(QWidget* espera, bool desisteAoSurgir) {
        desisteAoSurgir_ = desisteAoSurgir;
        const bool daJanela = PedeHora(espera, [this, vez = vezEspera_](unsigned quando) {
            if (vez == vezEspera_ && esperaDesde_ == 0) esperaDesde_ = quando;
        });
        if (!daJanela) esperaDesde_ = std::max({regra_.UltimaTecla(), ultimaPressao_, 1u});
    }

    // The person gave the save up (Cancelar, Esc, the close button): what was held up to here was
    // typed for the save given up; what comes after, while the give-up is handled, is typed on.
    void Desiste() {
        if (esperando_ && !desistiu_) {
            desistiu_ = true;
            marcaDesistencia_ = fila_.size();
        }
    }

    void Termina(bool gravada) {
        esperando_ = false;
        espera_ = nullptr;
        const bool desistiu = std::exchange(desistiu_, false);
        if (!gravada) {
            // Only the keys held up to the give-up are dropped, with the releases of their presses
            // that came after it; the later ones go to the window given back, in the cell given up.
            const std::size_t ate = desistiu ? std::min(marcaDesistencia_, fila_.size()) : fila_.size();
            std::map<int, int> semPressao;
            for (std::size_t i = 0; i < ate; ++i) {
                const TeclaRetida& t = fila_[i];
                if (t.tipo == QEvent::KeyPress) {
                    ++semPressao[t.tecla];
                } else if (t.tipo == QEvent::KeyRelease) {
                    auto p = semPressao.find(t.tecla);
                    if (p != semPressao.end() && --p->second == 0) semPressao.erase(p);
                }
            }
            fila_.erase(fila_.begin(), fila_.begin() + static_cast<std::ptrdiff_t>(ate));
            std::erase_if(fila_, [&](const TeclaRetida& t) {
                if (t.tipo != QEvent::KeyRelease) return false;
                auto p = semPressao.find(t.tecla);
                if (p == semPressao.end()) return false;
                if (--p->second == 0) semPressao.erase(p);
                return true;
            });
            // a release still to come of a press dropped is let through (its press went before)
            for (const auto& [tecla, n] : semPressao) {
                auto p = pressionadas_.find(tecla);
                if (p == pressionadas_.end()) continue;
                p->second -= n;
                if (p->second <= 0) pressionadas_.erase(p);
            }
            if (fila_.empty()) {
                pressionadas_.clear();
                LimpaBrutas();
                return;
            }
            AgendaEntrega(0);
            return;
        }
        // once the handler that saved is over (the cursor moved on by the key that saved)
        if (HaTeclas()) AgendaEntrega(0);
    }

    // A window's own hold (TeclasRetidas): the keys of `janela` held until the last of its holds
    // ends. Holds of different windows stand apart: a box opened by one window's action (the
    // centres register's insertion box) holds its own keys under its own buttons while the action
    // that opened it still runs.
    int Segura(QWidget* janela) {
        Instala();
        // A question the action asks at once, before any key typed on is held, is still in the
        // burst that began with the press that started the hold.
        if (retidas_.empty()) {
            foraDoLugar_ = 0;  // a wait of an earlier hold whose keys were dropped counts no more
            pergunta_ = nullptr;
            MarcaTecla(ultimaPressao_);
        }
        Vigia(janela);
        std::erase_if(origens_, [](const Origem& o) { return !o.janela; });
        if (!Retem(janela)) {
            // the windows already there when the window's hold begins: none of them is a box its
            // action opens
            Origem* o = OrigemDe(janela);
            if (!o) o = &origens_.emplace_back();
            o->janela = janela;
            o->antes.clear();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != janela && w->isVisible()) o->antes.emplace_back(w);
        }
        // begun by a press handed back (see SolturaDaEntregue), in the loop that delivers it
        if (pressaoEntregue_.first != 0 && pressaoEntregue_.second == NivelLaco())
            SolturaDaEntregue(std::exchange(pressaoEntregue_.first, 0));
        retidas_.push_back({++ultimaRetida_, janela});
        return ultimaRetida_;
    }
    void Solta(int id, bool entregar) {
        const auto r = std::find_if(retidas_.begin(), retidas_.end(), [id](const Retida& x) { return x.id == id; });
        if (r == retidas_.end()) return;
        // dropped when any of the window's holds under way says so
        const QPointer<QWidget> janela = r->janela;
        retidas_.erase(r);
        // the keys of a window gone during this hold: dropped by its give-up, else free to go
        if (!entregar) {
            std::erase_if(fila_, [id](const TeclaRetida& t) { return t.orfa == id; });
#ifdef LEDRA_XCB
            std::erase_if(brutas_, [id](const TeclaBruta& t) { return t.orfa == id; });
#endif
            if (fila_.empty()) pressionadas_.clear();
        }
        for (TeclaRetida& t : fila_)
            if (t.orfa == id) t.orfa = 0;
#ifdef LEDRA_XCB
        for (TeclaBruta& t : brutas_)
            if (t.orfa == id) t.orfa = 0;
#endif
        // with no hold, a release still to come of a press handed back goes in order with the others
        if (retidas_.empty()) entregues_.clear();
        // (a window gone has had what was kept for it dropped already, Esquece)
        if (janela && !SoltaJanela(janela, entregar)) return;
        ++vez_;
        if (!esperando_ && HaTeclas()) AgendaEntrega(0);
    }

    // The window's own key rule (TeclasDaJanela) acted on the shortcut override `k`: a tool window's
    // access key pressed its button there, or the window took the key itself. The key press Qt
    // sends after that override is the rule's, which takes it: it pressed the button (or was the
    // window's own key), and the hold that press began does not take it for a key typed after the
    // button, to hand it back once the action is over and press the button a second time. Only
    // that press, at each widget it goes through: the next override the window system sends is
    // another key, held as any.
    void PressaoDaRegra(const QKeyEvent* k) { daRegra_ = Combinada(k); }

private:
    static int Combinada(const QKeyEvent* k) {
        return QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(k->key())).toCombined();
    }

    // One of the holds of `janela` (alive) ended: when it was its last, its keys are dropped or, the
    // keyboard elsewhere, kept for it a while longer. False while another of its holds goes on.
    bool SoltaJanela(QWidget* janela, bool entregar) {
        if (!entregar && !Contem(descartar_, janela)) descartar_.emplace_back(janela);
        if (std::any_of(retidas_.begin(), retidas_.end(), [&](const Retida& x) { return x.janela == janela; }))
            return false;
        if (std::erase(descartar_, janela) > 0) {
            // only what was typed for that window: a box shown over it keeps its own keys
            std::erase_if(fila_, [&](const TeclaRetida& t) { return t.tipo != QEvent::Close && t.para == janela; });
            if (fila_.empty()) pressionadas_.clear();
#ifdef LEDRA_XCB
            std::erase_if(brutas_, [&](const TeclaBruta& t) { return t.para == janela; });
#endif
        } else if (const Origem* origem = OrigemDe(janela)) {
            // The action is over while another of the program's windows has the keyboard (the
            // window manager activated it as the action's box closed): the keys typed on still
            // belong to this window until the keyboard is back on it (see Assentando).
            QWidget* w = origem->janela;
            if (w && w->isVisible() && !w->isActiveWindow()) {
                assenta_ = w;
                assentaAte_ = QDeadlineTimer(kVolta);
            }
        }
        return true;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // the override of a key after the one the rule took (see PressaoDaRegra)
        if (e->type() == QEvent::ShortcutOverride) daRegra_ = 0;
        // the time of the person's last press, which a hold begun by it starts its burst from
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride ||
            e->type() == QEvent::MouseButtonPress)
            ultimaPressao_ = static_cast<unsigned>(static_cast<QInputEvent*>(e)->timestamp());
        switch (e->type()) {
        case QEvent::WindowActivate:
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) {
                if (!qobject_cast<QMessageBox*>(w)) ativaAntes_ = w;
                else if (w != pergunta_) ComecaPergunta(w);
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: return Tecla(o, static_cast<QKeyEvent*>(e));
        case QEvent::Close: return Fechamento(o, e);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu: {
            // a click on a question answers it at once: a key kept aside as a possible answer is dropped
            if (e->type() == QEvent::MouseButtonPress && regra_.TemGuardada() && pergunta_ && JanelaDe(o) == pergunta_)
                DescartaGuardada();
            // Refused at the window, before the widget clicked could take the focus: the keys
            // held go where they were going.
            if (!esperando_) return false;
            // A release goes on to the window (the widget it reaches refuses it): refused there,
            // the press made before the wait would keep the window's mouse grab after it.
            if (e->type() == QEvent::MouseButtonRelease && !o->isWidgetType()) return false;
            if (!(o->isWidgetType() || o->isWindowType()) || NaEspera(o)) return false;
            // The window manager raised the window clicked (the one that saves, say) over the
            // waiting window: it is put back in front, where the person sees it and its Cancelar.
            if (e->type() == QEvent::MouseButtonPress && o->isWindowType() && espera_) espera_->raise();
            return true;
        }
        default: return false;
        }
    }

#ifdef LEDRA_XCB
    // On X a key typed while the window that has the keys is blocked by a box just shown (the
    // window manager activates the box a moment later) is thrown away by Qt before any filter sees
    // it. A key typed during a hold in that moment is kept here, as the window system sent it, and
    // sent again to the box once it has the keys, so that it reaches the box as it would have.
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
        if (tipo != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(mensagem);
        const uint8_t t = ev->response_type & 0x7f;
        if (t == XCB_PROPERTY_NOTIFY) {
            // the window system's time asked (PedeHora): every event before it has come
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
            if (horaAtomo_ == XCB_NONE || p->atom != horaAtomo_) return false;
            const auto h = std::find_if(horas_.begin(), horas_.end(), [p](const auto& x) { return x.first == p->window; });
            if (h == horas_.end()) return false;
            const std::function<void(unsigned)> f = std::move(h->second);
            horas_.erase(h);
            f(std::max(p->time, 1u));
            return false;
        }
        if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE) return false;
        const auto* tecla = reinterpret_cast<const xcb_key_press_event_t*>(ev);
        if (ev->response_type & 0x80) {
            // sent by another program (unmarked): as it came
            if (tecla->pad0 == 0) return false;
            // one of ours taken as lost and sent again since (see ReenviaBrutas): the copy counts
            if (reenviadas_ == 0 || tecla->pad0 != Marca(envios_)) return true;
            // the one sent again, on its way to its window
            --reenviadas_;
            if (!JanelaMostrada(tecla->event)) {
                // the key before it closed that window (a picker's Enter): first again, for the
                // window the keyboard goes to next
                brutas_.push_front(emCaminho_);
                AgendaEntrega(0);
                return true;
            }
            if (!brutas_.empty()) AgendaEntrega(0);
            return false;
        }
        QWindow* foco = QGuiApplication::focusWindow();
        // A key the window system sent to one of the program's windows that is no longer shown (a
        // box just closed, the keyboard not yet moved on when it was typed) would be lost with it:
        // kept, and sent to the window the keyboard settles on; while a window's action holds its
        // keys (the box was its picker), to that window.
        if (!esperando_ && !JanelaMostrada(tecla->event)) {
            TeclaBruta b;
            std::memcpy(&b.evento, ev, sizeof b.evento);
            if (!retidas_.empty()) b.para = retidas_.back().janela;
            b.comDona = b.para;
            if (b.para) MarcaTecla(tecla->time);
            brutas_.push_back(b);
            if (reenviadas_ == 0) AgendaEntrega(0);
            return true;
        }
        // A question or a refusal takes the keys typed to it: a key kept here is never delivered
        // to a message box, so one kept behind the others would leave the box without an answer.
        // Those typed on before the person could read it are not typed to it, and a possible answer
        // is kept aside until it is known to be one (see NaPergunta).
        const void* daRajada = nullptr;
        if (foco && CaixaDeMensagem(foco)) {
            Destino destino;
            daRajada = NaPergunta(foco, TeclaX(tecla), t == XCB_KEY_PRESS ? Vez::Pressao : Vez::Soltura, tecla->time,
                                  destino);
            if (!daRajada || destino == Destino::Caixa) return false;
            if (destino == Destino::Descartada) return true;
            if (destino == Destino::Guardada) {
                TeclaBruta b;
                std::memcpy(&b.evento, ev, sizeof b.evento);
                b.para = Viva(daRajada);
                b.comDona = b.para;
                guardadaBrutas_.push_back(b);
                return true;
            }
        }
        if (!daRajada && brutas_.empty() && reenviadas_ == 0) {
            if (esperando_) return false;
            QWindow* modal = QGuiApplication::modalWindow();
            if (!foco || !modal || modal == foco || !Retem(foco)) return false;
        }
        // (else behind those kept before it, in order)
        TeclaBruta b;
        std::memcpy(&b.evento, ev, sizeof b.evento);
        b.para = daRajada ? Viva(daRajada) : foco && Retem(foco) ? JanelaDe(foco) : nullptr;
        b.comDona = b.para;
        if (b.para) MarcaTecla(tecla->time);
        brutas_.push_back(b);
        if (reenviadas_ == 0) AgendaEntrega(0);
        return true;
    }

    // The mark of the key sent again `envio`-th: never 0, the mark of a key another program sends.
    static uint8_t Marca(unsigned envio) { return static_cast<uint8_t>(envio % 255 + 1); }

    // Whether the window system's window `id` is one of the program's windows, shown.
    static bool JanelaMostrada(xcb_window_t id) {
        const QWindowList janelas = QGuiApplication::allWindows();
        return std::any_of(janelas.begin(), janelas.end(), [id](QWindow* w) {
            return w->handle() && static_cast<xcb_window_t>(w->winId()) == id && w->isVisible();
        });
    }
#endif

private:
    struct TeclaRetida {
        QEvent::Type tipo;
        int tecla;
        Qt::KeyboardModifiers modificadores;
        QString texto;
        bool repetida;
        ushort quantas;
        QPointer<QWindow> fechar;  // a window's close the window system asked for, not a key
        // The window held for which it was typed (see Retida): known by a pointer that a window
        // made later where it stood never matches; gone, the key goes where the keyboard is (Esquece).
        QPointer<QWidget> para = nullptr;
        bool comDona = false;  // typed for a window held (which `para` names while it lives)
        int orfa = 0;          // typed for a window destroyed during this hold (its id): it decides
        // A release whose press was delivered already (see SolturaDaEntregue): it goes on after its
        // press even while a hold keeps the keys typed after it.
        bool daEntregue = false;
    };
    // A window's hold under way. The window is known by what a new window cannot take: a window
    // destroyed during its hold (a box closed while its action still runs) matches no window made
    // after it, though the new one may stand where it stood.
    struct Retida {
        int id;
        QPointer<QWidget> janela;
    };
    // A window whose keys were held, and the program's windows shown when its hold began.
    struct Origem {
        QPointer<QWidget> janela;
        std::vector<QPointer<QWidget>> antes;
        bool Tinha(const QWidget* w) const { return w && Contem(antes, w); }
    };
#ifdef LEDRA_XCB
    struct TeclaBruta {
        xcb_key_press_event_t evento;
        QPointer<QWidget> para;
        bool comDona = false;
        int orfa = 0;  // as TeclaRetida::orfa
    };
#endif

    // Whether `w` (a window alive) is among `lista` (those gone match nothing).
    static bool Contem(const std::vector<QPointer<QWidget>>& lista, const QWidget* w) {
        return w && std::any_of(lista.begin(), lista.end(), [w](const QPointer<QWidget>& x) { return x == w; });
    }

    Origem* OrigemDe(const QWidget* janela) {
        if (!janela) return nullptr;
        const auto o = std::find_if(origens_.begin(), origens_.end(), [janela](const Origem& x) { return x.janela == janela; });
        return o == origens_.end() ? nullptr : &*o;
    }

    // The window held whose identity `para` is (one the question's rule named), alive.
    QWidget* Viva(const void* para) const {
        if (!para) return nullptr;
        for (const Retida& r : retidas_)
            if (r.janela == para) return r.janela;
        return nullptr;
    }

    // Whatever is kept for a window is dropped as it is destroyed: its origin, its pending drop, its
    // holds; the keys held for it no longer name it.
    void Vigia(QWidget* janela) {
        std::erase_if(vigiadas_, [](const QPointer<QWidget>& w) { return !w; });
        if (Contem(vigiadas_, janela)) return;
        vigiadas_.emplace_back(janela);
        connect(janela, &QObject::destroyed, this, [this](QObject* o) { Esquece(o); });
    }
    void Esquece(const QObject* janela) {
        // (called as the window is destroyed: a pointer to it may not yet read null)
        const auto dela = [janela](const QPointer<QWidget>& p, bool tinha) {
            return tinha && (!p || static_cast<const QObject*>(p.data()) == janela);
        };
        // The keys the person typed for it are not lost with it: they belong to its last hold under
        // way, whose end decides them (dropped by a give-up, else gone where the keyboard is, as
        // keys typed for a window gone always went: a modal window that stored and closed, the keys
        // typed after its button reach the window under it); a window made later where it stood
        // has nothing to do with them.
        int ultima = 0;
        for (const Retida& r : retidas_)
            if (dela(r.janela, true)) ultima = r.id;
        for (TeclaRetida& t : fila_)
            if (dela(t.para, t.comDona)) {
                t.para = nullptr;
                t.orfa = ultima;
            }
#ifdef LEDRA_XCB
        for (TeclaBruta& t : brutas_)
            if (dela(t.para, t.comDona)) {
                t.para = nullptr;
                t.orfa = ultima;
            }
#endif
        std::erase_if(origens_, [&](const Origem& o) { return dela(o.janela, true); });
        std::erase_if(descartar_, [&](const QPointer<QWidget>& w) { return dela(w, true); });
        for (Retida& r : retidas_)
            if (dela(r.janela, true)) r.janela = nullptr;
    }

    RetencaoDeTeclas() {
        // a box the action opened taking the keys, or the window coming back: held keys go there
        // The keys going to a window that now has the keyboard (a box come up) are delivered after
        // what the focus's arrival left to do there (its box entered selects its text a moment
        // later): a delivery asked before it (a key kept while the box came up) would type into the
        // box first, and the selection would take the letter typed, which the next key replaces.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
            if (CaixaDeTexto(agora)) caixaDe_[agora->window()] = agora;
            if (agora && (!antes || antes->window() != agora->window())) ++vez_;
            if (!esperando_ && HaTeclas()) AgendaEntrega(0);
        });
    }

public:
    // A box a person types a value into (a cell's editor is its grid's: the grid gives it back).
    static bool CaixaDeTexto(const QWidget* w) {
        const auto* linha = qobject_cast<const QLineEdit*>(w);
        const auto* lista = qobject_cast<const QComboBox*>(w);
        if (!(linha && !linha->isReadOnly()) && !qobject_cast<const QAbstractSpinBox*>(w) &&
            !(lista && lista->isEditable()))
            return false;
        for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p)) return false;
        return true;
    }

    // The box the person was typing in, in `janela`, as a save of it starts: the one with the focus,
    // or, when a button has it (clicked, or the button that left the box for the save), the last
    // box that had it.
    QWidget* CaixaDigitada(QWidget* janela) const {
        if (!janela) return nullptr;
        QWidget* foco = janela->focusWidget();
        if (CaixaDeTexto(foco)) return foco;
        if (!qobject_cast<QAbstractButton*>(foco)) return nullptr;
        const auto c = caixaDe_.find(janela);
        QWidget* caixa = c != caixaDe_.end() ? c->second.data() : nullptr;
        return caixa && caixa->window() == janela ? caixa : nullptr;
    }

    void Instala() {
        if (instalada_) return;
        qApp->installEventFilter(this);
#ifdef LEDRA_XCB
        if (qApp->nativeInterface<QNativeInterface::QX11Application>()) qApp->installNativeEventFilter(this);
#endif
        instalada_ = true;
    }

private:
    // Whether the next key belongs to a hold still under way whose window was destroyed.
    bool OrfaRetida() const {
        int orfa = 0;
        if (!fila_.empty()) orfa = fila_.front().orfa;
#ifdef LEDRA_XCB
        else if (!brutas_.empty()) orfa = brutas_.front().orfa;
#endif
        return orfa && std::any_of(retidas_.begin(), retidas_.end(), [orfa](const Retida& r) { return r.id == orfa; });
    }
    bool HaTeclas() const {
#ifdef LEDRA_XCB
        if (!brutas_.empty()) return true;
#endif
        return !fila_.empty();
    }
    void LimpaBrutas() {
#ifdef LEDRA_XCB
        brutas_.clear();
#endif
    }

    static int NivelLaco() { return QThread::currentThread()->loopLevel(); }

    // The top-level widget a key's receiver belongs to.
    static QWidget* JanelaDe(QObject* o) {
        if (auto* w = qobject_cast<QWidget*>(o)) return w->window();
        if (auto* j = qobject_cast<QWindow*>(o)) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == j) return w;
        }
        return nullptr;
    }

    bool NaEspera(QObject* o) const {
        if (!espera_) return false;
        if (auto* w = qobject_cast<QWidget*>(o)) return w == espera_ || espera_->isAncestorOf(w);
        return o == espera_->windowHandle();
    }

    // Whether a hold under way keeps the keys of the window `o` belongs to.
    bool Retem(QObject* o) const {
        if (retidas_.empty()) return false;
        const void* j = JanelaDe(o);
        return j && std::any_of(retidas_.begin(), retidas_.end(), [j](const Retida& r) { return r.janela == j; });
    }

    // A message box (a refusal, a question) takes only keys typed to it: a key typed for the next
    // record must not answer what the person has not read.
    static bool CaixaDeMensagem(QObject* o) { return qobject_cast<QMessageBox*>(JanelaDe(o)) != nullptr; }

    using Destino = RegraDaPergunta::Destino;
    using Vez = RegraDaPergunta::Vez;

    // The question `caixa` shown and activated: from now on (by the window system's time) the
    // question's rule (RegraDaPergunta) decides which key answers it. It is a storing button's
    // action's when it came up over a window whose keys that action holds (the one the person was
    // typing in).
    void ComecaPergunta(QWidget* caixa) {
        DescartaGuardada();
        pergunta_ = caixa;
        perguntaPara_ = ativaAntes_ && Retem(ativaAntes_) ? JanelaDe(ativaAntes_) : nullptr;
        const unsigned vez = ++vezPergunta_;
        if (auto* d = qobject_cast<QDialog*>(caixa))
            connect(d, &QDialog::finished, this, [this, vez] {
                if (vez == vezPergunta_) DescartaGuardada();
            });
#ifdef LEDRA_XCB
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
            LeMapaX(x11->connection());
#endif
        // the window system's time now (the keys typed before it come before its answer, the later
        // ones after it); otherwise the last key or press seen is the latest time known
        const bool daJanela = PedeHora(caixa, [this, vez](unsigned quando) {
            if (vez == vezPergunta_) regra_.Desde(quando);
        });
        regra_.Comeca(daJanela ? 0 : std::max({regra_.UltimaTecla(), ultimaPressao_, 1u}), DigitadasPara(perguntaPara_));
    }

    // Whether a key typed after the button is held for the window `para`.
    bool DigitadasPara(const void* para) const {
        if (!para) return false;
        for (const TeclaRetida& t : fila_)
            if (t.para == para && t.tipo == QEvent::KeyPress && !Modificadora(t.tecla)) return true;
#ifdef LEDRA_XCB
        for (const TeclaBruta& b : brutas_)
            if (b.para == para && (b.evento.response_type & 0x7f) == XCB_KEY_PRESS &&
                TeclaX(&b.evento).classe != TeclaNaPergunta::Modificador)
                return true;
#endif
        return false;
    }
    static bool Modificadora(int tecla) {
        return tecla == Qt::Key_Shift || tecla == Qt::Key_Control || tecla == Qt::Key_Alt || tecla == Qt::Key_AltGr ||
               tecla == Qt::Key_Meta || tecla == Qt::Key_CapsLock;
    }

    // For a key typed to the message box `caixa`: what the question's rule makes of it (`destino`),
    // and the window it is held for; null when the rule does not apply (no hold's action asked it).
    // What became of a key kept aside before it is carried out here, before this key is kept.
    const void* NaPergunta(QObject* caixa, const TeclaNaPergunta& d, Vez vez, unsigned quando, Destino& destino) {
        destino = Destino::Caixa;
        if (retidas_.empty() || d.classe == TeclaNaPergunta::Modificador) return nullptr;
        QWidget* janelaCaixa = JanelaDe(caixa);
        if (!janelaCaixa) return nullptr;
        if (janelaCaixa != pergunta_) ComecaPergunta(janelaCaixa);
        const void* para = perguntaPara_;
        if (!para || !std::any_of(retidas_.begin(), retidas_.end(), [para](const Retida& r) { return r.janela == para; }))
            return nullptr;
        bool deBotao = false;
        if (d.classe == TeclaNaPergunta::Texto)
            for (QAbstractButton* b : janelaCaixa->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->isEnabled() && !QKeySequence::mnemonic(b->text()).isEmpty() &&
                    static_cast<char32_t>(QKeySequence::mnemonic(b->text())[0].key()) == d.letra)
                    deBotao = true;
        const bool focado = qobject_cast<QAbstractButton*>(janelaCaixa->focusWidget()) != nullptr;
        const TeclaNaPergunta guardada = regra_.TeclaGuardada();
        const RegraDaPergunta::Decisao r = regra_.Decide(d, vez, quando, deBotao, focado);
        ResolveGuardada(r.antes, guardada);
        destino = r.destino;
        if (vez == Vez::Pressao && destino == Destino::Guardada && regra_.AguardaSilencio()) VigiaSilencio();
        return para;
    }

    // The key kept aside as a possible answer (its press, and its release when it came): typed on, it
    // goes behind the keys held before it; answering, the box gets it; else it is dropped.
    void ResolveGuardada(RegraDaPergunta::Guardada como, const TeclaNaPergunta& d) {
        using G = RegraDaPergunta::Guardada;
        if (como == G::Nada) return;
        if (como == G::Digitada) {
            for (TeclaRetida& t : guardadaQt_) {
                if (t.tipo == QEvent::KeyPress) ++pressionadas_[t.tecla];
                else if (auto p = pressionadas_.find(t.tecla); p != pressionadas_.end() && --p->second == 0)
                    pressionadas_.erase(p);
                fila_.push_back(std::move(t));
            }
#ifdef LEDRA_XCB
            for (const TeclaBruta& b : guardadaBrutas_) brutas_.push_back(b);
            if (!guardadaBrutas_.empty() && reenviadas_ == 0) AgendaEntrega(0);
#endif
        }
        guardadaQt_.clear();
#ifdef LEDRA_XCB
        guardadaBrutas_.clear();
#endif
        if (como == G::Responde) Responde(d);
    }

    // A click on the question or the question gone: a key kept aside is dropped.
    void DescartaGuardada() {
        if (regra_.Clique()) ResolveGuardada(RegraDaPergunta::Guardada::Descartada, {});
    }

    // The key kept aside answers: handed to the box as the person typed it (its release too).
    void Responde(const TeclaNaPergunta& d) {
        QTimer::singleShot(0, this, [this, caixa = pergunta_, d] {
            if (!caixa || !caixa->isVisible() || !caixa->windowHandle()) return;
            const int tecla = d.espaco ? int(Qt::Key_Space) : int(d.letra);
            const QString texto = d.espaco ? QStringLiteral(" ") : QString::fromUcs4(&d.letra, 1).toLower();
            const bool antes = std::exchange(respondendo_, true);
            for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
                qt_handleKeyEvent(caixa->windowHandle(), tipo, tecla, Qt::NoModifier, texto, false, 1);
            respondendo_ = antes;
        });
    }

    // The silence after a key kept aside: looked at once kSilencio has passed by the program's
    // clock, and decided by the window system's time then (on X asked of the server, whose answer
    // comes after every key typed before it), so that a key typed in time but read late still counts.
    void VigiaSilencio() {
        const unsigned vez = ++vezSilencio_;
        silencioDesde_.start();
        QTimer::singleShot(int(RegraDaPergunta::kSilencio), this, [this, vez] { ConfereSilencio(vez); });
    }
    void ConfereSilencio(unsigned vez) {
        if (vez != vezSilencio_ || !regra_.AguardaSilencio()) return;
        const auto decide = [this, vez](unsigned agora) {
            if (vez != vezSilencio_ || !regra_.AguardaSilencio()) return;
            const TeclaNaPergunta d = regra_.TeclaGuardada();
            if (regra_.Silencio(agora)) {
                ResolveGuardada(RegraDaPergunta::Guardada::Responde, d);
                return;
            }
            const unsigned falta = regra_.GuardadaEm() + RegraDaPergunta::kSilencio - agora;
            QTimer::singleShot(int(std::clamp(falta, 20u, RegraDaPergunta::kSilencio)), this,
                               [this, vez] { ConfereSilencio(vez); });
        };
        if (!PedeHora(pergunta_, decide))
            decide(regra_.GuardadaEm() + static_cast<unsigned>(silencioDesde_.elapsed()));
    }

    // Asks the window system's time now, answered to `f` once every event before it has come (on X:
    // a change of a property of `janela`, whose notice carries the server's time). False where the
    // window system has no such answer (then the caller takes the latest time it knows).
    bool PedeHora([[maybe_unused]] QWidget* janela, [[maybe_unused]] std::function<void(unsigned)> f) {
#ifdef LEDRA_XCB
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c || !janela || !janela->windowHandle()) return false;
        if (horaAtomo_ == XCB_NONE) {
            static constexpr char kNome[] = "_LEDRA_HORA";
            auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kNome - 1, kNome), nullptr);
            if (r) horaAtomo_ = r->atom;
            std::free(r);
        }
        if (horaAtomo_ == XCB_NONE) return false;
        const auto w = static_cast<xcb_window_t>(janela->winId());
        xcb_change_property(c, XCB_PROP_MODE_APPEND, w, horaAtomo_, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c);
        horas_.push_back({w, std::move(f)});
        return true;
#else
        return false;
#endif
    }

#ifdef LEDRA_XCB
    // The keyboard's map, read again for each question (a program may change it meanwhile).
    void LeMapaX(xcb_connection_t* c) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        const int n = setup->max_keycode - setup->min_keycode + 1;
        const auto pedido = xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(n));
        auto* r = xcb_get_keyboard_mapping_reply(c, pedido, nullptr);
        if (!r) return;
        const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(r);
        mapaX_.assign(simbolos, simbolos + xcb_get_keyboard_mapping_keysyms_length(r));
        simbolosPorTecla_ = r->keysyms_per_keycode;
        primeiraTecla_ = setup->min_keycode;
        std::free(r);
    }
    // A key as the window system sent it, for the question's rule: by its first symbol.
    TeclaNaPergunta TeclaX(const xcb_key_press_event_t* k) const {
        TeclaNaPergunta d;
        d.id = k->detail;
        d.alt = (k->state & XCB_MOD_MASK_1) != 0;
        d.ctrl = (k->state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4)) != 0;
        const std::size_t i = std::size_t(k->detail - primeiraTecla_) * std::size_t(simbolosPorTecla_);
        if (k->detail < primeiraTecla_ || simbolosPorTecla_ == 0 || i >= mapaX_.size()) return d;
        const xcb_keysym_t s = mapaX_[i];
        if (s == 0xff0d || s == 0xff8d || s == 0xff1b) {  // Return, KP_Enter, Escape
            d.classe = TeclaNaPergunta::Resposta;
        } else if (s == 0x20 || s == 0xff09 || s == 0xfe20 || (s >= 0xff51 && s <= 0xff54)) {  // Space, Tab, arrows
            d.classe = TeclaNaPergunta::Navega;
            d.espaco = s == 0x20;
        } else if ((s >= 0xffe1 && s <= 0xffee) || s == 0xfe03 || s == 0xff7e) {  // Shift ... Hyper, AltGr
            d.classe = TeclaNaPergunta::Modificador;
        } else if ((s > 0x20 && s <= 0xff) || (s >= 0x01000100 && s <= 0x0110ffff)) {  // Latin-1, Unicode
            d.classe = TeclaNaPergunta::Texto;
            d.letra = QChar::toUpper(static_cast<char32_t>(s >= 0x01000000 ? s - 0x01000000 : s));
        }
        return d;
    }
#endif

    // The window system's time of a key held (or of the press that began a hold).
    void MarcaTecla(unsigned quando) { regra_.MarcaTecla(quando); }

    // Whether a release of `tecla` is the one of a press delivered from the queue whose release had
    // not come yet (counted off then).
    bool TiraEntregue(int tecla) {
        const auto e = entregues_.find(tecla);
        if (e == entregues_.end()) return false;
        if (--e->second == 0) entregues_.erase(e);
        return true;
    }

    bool Tecla(QObject* o, QKeyEvent* k) {
        // the answer a key kept aside gives the question (Responde)
        if (respondendo_) return false;
        // a key being delivered from the queue, in the loop it was delivered from
        const bool daFila = entregando_ >= 0 && entregando_ == NivelLaco();
        // the person's release of a press the queue delivered already (see SolturaDaEntregue)
        const bool daEntregue = !daFila && k->type() == QEvent::KeyRelease && TiraEntregue(k->key());
        QWidget* assentando = esperando_ ? nullptr : Assentando(o);
        if (!esperando_ && !HaTeclas() && retidas_.empty() && !assentando) return false;
        if (daFila) return false;
        // the press whose override pressed the button: the button's, neither held nor handed back
        // (its release, whose press was not held, goes its way too)
        if (k->type() == QEvent::KeyPress && daRegra_ != 0 && Combinada(k) == daRegra_) return false;
        QWidget* para = nullptr;
        if (!esperando_) {
            if (Retem(o)) {
                para = JanelaDe(o);
            } else if (assentando) {
                para = assentando;
            } else if (CaixaDeMensagem(o)) {
                Destino destino;
                para = Viva(NaPergunta(o, TeclaNaPergunta::DeQt(k),
                                       k->type() == QEvent::ShortcutOverride ? Vez::Olhada
                                       : k->type() == QEvent::KeyPress      ? Vez::Pressao
                                                                            : Vez::Soltura,
                                       static_cast<unsigned>(k->timestamp()), destino));
                if (!para || destino == Destino::Caixa) return false;
                if (destino == Destino::Descartada || k->type() == QEvent::ShortcutOverride) {
                    k->accept();
                    return true;
                }
                if (destino == Destino::Guardada) {
                    // a possible answer, kept aside (see ResolveGuardada)
                    TeclaRetida t{k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                                  static_cast<ushort>(k->count()), {}};
                    t.para = para;
                    t.comDona = true;
                    guardadaQt_.push_back(std::move(t));
                    return true;
                }
                // typed on before the question could be read, or answering none of its buttons:
                // behind the others, for their window
            } else if (!HaTeclas()) {
                return false;
            }
            // else behind the keys held before it, in order (a box the action opened)
        }
        // The waiting window the person activated takes its own keys (Cancelar by Space, Esc), until
        // the save is given up: a key that reaches it after that was typed on, for the window given
        // back, and is held with the others typed after the give-up.
        if (esperando_ && !desistiu_ && espera_ && espera_->isActiveWindow() && NaEspera(o)) return false;
        if (esperando_ && !desistiu_ && k->type() == QEvent::KeyPress && DesisteDaEspera(k)) return true;
        // F10 asks for the calculator, which opens nowhere while a save waits: dropped, not held
        // to open it after the save over whatever then has the keys.
        if (esperando_ && k->key() == Qt::Key_F10 &&
            !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            k->accept();
            return true;
        }
        if (k->type() == QEvent::KeyPress) {
            ++pressionadas_[k->key()];
        } else if (k->type() == QEvent::KeyRelease) {
            auto p = pressionadas_.find(k->key());
            if (p == pressionadas_.end()) {
                // A release whose press went before: the key that saved, during a wait, is
                // nobody's; during a hold it is the key that pressed the button (Space), which
                // acts on its release and must have it.
                return esperando_;
            }
            if (--p->second == 0) pressionadas_.erase(p);
            // Its press was held, and handed back since: a hold that press began keeps the keys
            // typed after it, not its release (a button pressed by Space acts on it). During a wait
            // it is held, in order, as any key.
            if (daEntregue && !esperando_ && Retem(o)) return false;
        } else {
            // taken as the widget's own: no shortcut acts, and the key comes as a key, held below
            k->accept();
            return true;
        }
        TeclaRetida t{k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), static_cast<ushort>(k->count()), {}};
        t.para = para;
        t.comDona = para;
        t.daEntregue = daEntregue;
        if (para) MarcaTecla(static_cast<unsigned>(k->timestamp()));
        fila_.push_back(std::move(t));
        return true;
    }

    // The waiting window's own keys, typed on it as it came up without the keys (the person read it
    // and answered it, not having activated it): Esc and Alt+C give the save up, as its text invites,
    // as long as nothing else was typed since it came up (keys typed after it are typed for what
    // follows the save, and so is an Esc after them). Held with the keys the give-up drops, its
    // release with it. An Esc not giving the save up is dropped at once: held, it would close the
    // window whose save went through, and the keys typed after it would reach the window under it.
    bool DesisteDaEspera(QKeyEvent* k) {
        if (Modificadora(k->key())) return false;
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        const bool esc = k->key() == Qt::Key_Escape && mods == Qt::NoModifier;
        const bool altC = k->key() == Qt::Key_C && mods == Qt::AltModifier;
        const auto quando = static_cast<unsigned>(k->timestamp());
        // typed once the window was on the screen (a key without a time: sent now)
        const bool depois = esperaDesde_ != 0 && (quando == 0 || !RegraDaPergunta::Antes(quando, esperaDesde_));
        if ((esc || altC) && depois && !digitouNaEspera_ && desisteAoSurgir_) {
            if (auto* janela = dynamic_cast<QDialog*>(espera_.data())) {
                ++pressionadas_[k->key()];
                fila_.push_back({k->type(), k->key(), k->modifiers(), k->text(), false, 1, {}});
                janela->reject();
                return true;
            }
        }
        if (depois) digitouNaEspera_ = true;
        if (!esc) return false;
        k->accept();
        return true;
    }

    // A close of one of the program's windows that comes from the window system (its title bar's
    // button, the window manager's Alt+F4 or its menu) while the save waits: a question it raised
    // now (the program's end asks one) would stand in the wait, answered by nothing the person can
    // reach, the save's own window blocked under it. It is held in its place among the keys and
    // carried out, as the window system asked it, once the save is stored; a save given up drops
    // it with them. The waiting window's own close is its give-up.
    bool Fechamento(QObject* o, QEvent* e) {
        if (!esperando_ || !e->spontaneous() || !o->isWindowType() || NaEspera(o)) return false;
        fila_.push_back({QEvent::Close, 0, {}, {}, false, 0, static_cast<QWindow*>(o)});
        e->ignore();
        return true;
    }

    // A delivery asked before a window's last hold ended (the focus moving while the action ran)
    // waits for the one that end asks, which comes after what the action left behind (a selection
    // made once the focus has arrived).
    void AgendaEntrega(int ms) {
        QTimer::singleShot(ms, this, [this, vez = vez_] {
            if (vez == vez_) EntregaProxima();
        });
    }

    void EntregaProxima() {
        if (esperando_ || !HaTeclas()) return;
        if (!fila_.empty() && fila_.front().tipo == QEvent::Close) {
            const QPointer<QWindow> janela = fila_.front().fechar;
            fila_.pop_front();
            if (HaTeclas()) AgendaEntrega(0);
            if (janela && janela->isVisible()) janela->close();
            return;
        }
        QWindow* destino = QGuiApplication::focusWindow();
        if (!destino || !destino->isVisible()) {
            // between two windows (the waiting window the person activated has just gone): the
            // keys wait for the window the window system activates next, a few seconds at most
            if (++semDestino_ < 60) {
                AgendaEntrega(50);
                return;
            }
            fila_.clear();
            pressionadas_.clear();
            LimpaBrutas();
            semDestino_ = 0;
            return;
        }
        semDestino_ = 0;
        // Keys typed for a window destroyed during a hold still under way wait for that hold's end.
        if (OrfaRetida()) return;
        // The keys go where the keyboard has settled: the window whose hold kept them once its
        // action is over (the hold's end sends them on), or a box the action opened once it has
        // the keys (the focus's move to it sends them on); never to a message box.
        if (CaixaDeMensagem(destino)) return;
        if (Retem(destino)) {
            EntregaSolturaDaEntregue(destino);
            return;
        }
        // Nor to another window that was already there: a box the action opened and closed gives
        // the keyboard back to the window that opened it a moment later, and a window manager may
        // activate another of the program's windows meanwhile (the main window): the keys wait
        // for their window, and go to it if the keyboard does not come back.
        // Once the wait has run out, the keys after it go to their window at once, not after a wait
        // of their own each.
        if (QWidget* dona = DonaForaDoLugar(destino)) {
            if (foraDoLugar_ < 60) {
                ++foraDoLugar_;
                AgendaEntrega(50);
                return;
            }
            destino = dona->windowHandle();
        } else {
            foraDoLugar_ = 0;
        }
        if (fila_.empty()) {
            ReenviaBrutas(destino);
            return;
        }
        const TeclaRetida t = fila_.front();
        fila_.pop_front();
        // the next one after this one's handling, in the loop of a box it may open
        if (HaTeclas()) AgendaEntrega(0);
        const int antes = std::exchange(entregando_, NivelLaco());
        const auto pressao = std::exchange(pressaoEntregue_, {t.tipo == QEvent::KeyPress ? t.tecla : 0, NivelLaco()});
        qt_handleKeyEvent(destino, t.tipo, t.tecla, t.modificadores, t.texto, t.repetida, t.quantas);
        pressaoEntregue_ = pressao;
        entregando_ = antes;
    }

    // A hold began at the press of `tecla` the queue hands back (a button's press by Space, Enter or
    // its access key): the press's own release belongs with it, not among the keys that hold keeps
    // for after it. Held, a button pressed by Space would stay down, as it acts on its release, and
    // its hold would never end. The release held already is marked, to go on to the window at once
    // (EntregaSolturaDaEntregue); one still to come is let through as it comes (Tecla).
    void SolturaDaEntregue(int tecla) {
        for (TeclaRetida& t : fila_) {
            if (t.tipo == QEvent::Close || t.tecla != tecla) continue;
            if (t.tipo == QEvent::KeyRelease) {
                t.daEntregue = true;
                return;
            }
            break;  // another press of it first (a press without its release): the release comes later
        }
        ++entregues_[tecla];
    }

    // While a hold keeps the keys of `destino`, the first release whose press was delivered goes on
    // to it, ahead of the keys held after that press, as it would have had the press not been held.
    void EntregaSolturaDaEntregue(QWindow* destino) {
        const auto r = std::find_if(fila_.begin(), fila_.end(), [](const TeclaRetida& t) { return t.daEntregue; });
        if (r == fila_.end()) return;
        const TeclaRetida t = *r;
        fila_.erase(r);
        if (std::any_of(fila_.begin(), fila_.end(), [](const TeclaRetida& x) { return x.daEntregue; }))
            AgendaEntrega(0);
        const int antes = std::exchange(entregando_, NivelLaco());
        qt_handleKeyEvent(destino, t.tipo, t.tecla, t.modificadores, t.texto, t.repetida, t.quantas);
        entregando_ = antes;
    }

    // The window whose action ended while the keyboard was on another of the program's windows
    // that was already there as its hold began, when `o` is in such a window: a key typed to it
    // now was typed on, for the window whose action ended, while the keyboard is on its way back
    // (at most kVolta). Null otherwise, and once that window has the keyboard again.
    QWidget* Assentando(QObject* o) {
        QWidget* w = assenta_;
        if (!w) return nullptr;
        if (assentaAte_.hasExpired() || !w->isVisible() || w->isActiveWindow()) {
            assenta_ = nullptr;
            return nullptr;
        }
        const QWidget* alvo = JanelaDe(o);
        const Origem* origem = OrigemDe(w);
        if (!alvo || alvo == w || !origem || !origem->Tinha(alvo)) return nullptr;
        return w;
    }

    // The window the next key was held for, when the keyboard is on another window that was
    // already there as the hold began (not a box the hold's action opened); null when the key may
    // go to `destino` (its window, a box opened since, or a window gone or hidden, where the keys go
    // where the keyboard is, as they always did).
    QWidget* DonaForaDoLugar(QWindow* destino) {
        QWidget* para = nullptr;
        if (!fila_.empty()) para = fila_.front().para;
#ifdef LEDRA_XCB
        else if (!brutas_.empty()) para = brutas_.front().para;
#endif
        const Origem* o = OrigemDe(para);
        if (!o) return nullptr;
        QWidget* dona = o->janela;
        const QWidget* alvo = JanelaDe(destino);
        if (!dona || !dona->isVisible() || !dona->windowHandle() || alvo == para || !o->Tinha(alvo)) return nullptr;
        return dona;
    }

    // The first of the keys kept as the window system sent them goes to `destino` through it again;
    // the next one once it has arrived, to wherever the keyboard is then (the key may close the
    // box it reaches, a picker's Enter, and the keys after it go to the window under the box).
    void ReenviaBrutas([[maybe_unused]] QWindow* destino) {
#ifdef LEDRA_XCB
        if (reenviadas_ > 0 || brutas_.empty()) return;
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11) {
            brutas_.clear();
            return;
        }
        xcb_connection_t* conexao = x11->connection();
        const auto janela = static_cast<xcb_window_t>(destino->winId());
        emCaminho_ = brutas_.front();
        brutas_.pop_front();
        TeclaBruta b = emCaminho_;
        // marked, so that it is known when it comes back, and only once
        b.evento.pad0 = Marca(++envios_);
        b.evento.event = janela;
        b.evento.child = XCB_NONE;
        const uint32_t mascara = (b.evento.response_type & 0x7f) == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS
                                                                                 : XCB_EVENT_MASK_KEY_RELEASE;
        xcb_send_event(conexao, 0, janela, mascara, reinterpret_cast<const char*>(&b.evento));
        ++reenviadas_;
        xcb_flush(conexao);
        // A window destroyed before the window system got the key never sees it: after a while it
        // is taken as not arrived, first again (should it still come, its mark is no longer awaited).
        QTimer::singleShot(1000, this, [this, envio = envios_] {
            if (envio != envios_ || reenviadas_ == 0) return;
            reenviadas_ = 0;
            brutas_.push_front(emCaminho_);
            AgendaEntrega(0);
        });
#endif
    }

    std::map<const QWidget*, QPointer<QWidget>> caixaDe_;  // by window: the last box that had the focus
    QPointer<QWidget> espera_;
    bool esperando_ = false;
    bool desistiu_ = false;
    unsigned esperaDesde_ = 0;         // the window system's time the waiting window came up (0: not yet known)
    bool digitouNaEspera_ = false;     // a key was typed since then
    bool desisteAoSurgir_ = true;      // Esc and Alt+C typed as it came up give the wait up (a save's)
    unsigned vezEspera_ = 0;           // counts the waits
    std::size_t marcaDesistencia_ = 0;  // the keys held when the save was given up
    bool instalada_ = false;
    std::deque<TeclaRetida> fila_;
    std::map<int, int> pressionadas_;  // keys pressed while held, whose release is held too
    std::map<int, int> entregues_;     // presses handed back that began a hold, whose release has not come yet
    std::pair<int, int> pressaoEntregue_{0, -1};  // the press being handed back, and the loop level it is in
    int entregando_ = -1;              // the event loop level of the key being delivered
    int semDestino_ = 0;
    int foraDoLugar_ = 0;              // turns the keys waited for their window (DonaForaDoLugar)
    static constexpr int kVolta = 3000;  // ms the keyboard is waited for on its way back to a window
    QPointer<QWidget> assenta_;        // see Assentando
    QDeadlineTimer assentaAte_;
    std::vector<Retida> retidas_;      // the windows' own holds under way (TeclasRetidas)
    int ultimaRetida_ = 0;
    unsigned vez_ = 0;                 // counts the windows' holds ended and the focus's moves (see AgendaEntrega)
    std::vector<QPointer<QWidget>> descartar_;  // windows one of whose holds said its keys are to be dropped
    std::vector<Origem> origens_;      // by window held (see DonaForaDoLugar)
    std::vector<QPointer<QWidget>> vigiadas_;  // the windows held whose destruction is watched (Vigia)
    QPointer<QWidget> ativaAntes_;     // the last of the program's windows activated, not a message box
    QPointer<QWidget> pergunta_;       // the last message box shown and activated
    const void* perguntaPara_ = nullptr;  // the window whose action asked it, holding its keys (else none)
    unsigned vezPergunta_ = 0;         // counts the questions begun
    RegraDaPergunta regra_;            // the question's rule: which key typed to it answers it
    std::vector<TeclaRetida> guardadaQt_;  // a key kept aside as a possible answer (with its release)
    unsigned vezSilencio_ = 0;         // counts the keys kept aside to wait for the silence after them
    QElapsedTimer silencioDesde_;      // since the last of them was kept aside, by the program's clock
    bool respondendo_ = false;         // a key kept aside handed to the box as its answer
    unsigned ultimaPressao_ = 0;       // the window system's time of the last key or button pressed
    int daRegra_ = 0;                  // the key whose press the window's own key rule takes (PressaoDaRegra)
#ifdef LEDRA_XCB
    std::deque<TeclaBruta> brutas_;  // keys kept from the window system, to be sent again
    int reenviadas_ = 0;             // sent again and not come back yet (one at a time)
    TeclaBruta emCaminho_{};         // the one sent again, as it was kept
    unsigned envios_ = 0;            // counts the keys sent again
    xcb_atom_t horaAtomo_ = XCB_NONE;  // the property changed to learn the window system's time
    std::deque<std::pair<xcb_window_t, std::function<void(unsigned)>>> horas_;  // the times asked (PedeHora)
    std::deque<TeclaBruta> guardadaBrutas_;  // a key kept aside, as the window system sent it
    std::vector<xcb_keysym_t> mapaX_;  // the keyboard's map: the symbols of each key
    int simbolosPorTecla_ = 0;
    int primeiraTecla_ = 0;
#endif
};

void Desiste(bool& cancelada) {
    cancelada = true;
    RetencaoDeTeclas::Instancia().Desiste();
}

}  // namespace

bool GravacaoEmEspera() { return emEspera; }

unsigned GravacoesDesistidas() { return desistidas; }

EsperaGravacaoQt::~EsperaGravacaoQt() { Fecha(); }

void EsperaGravacaoQt::Abre(std::string_view texto) {
    const QString t = QString::fromUtf8(texto.data(), qsizetype(texto.size()));
    if (janela_) {
        texto_->setText(t);
        return;
    }
    cancelada_ = false;
    // The window that saves owns it: a modal window (a register, a card, a dialog) when one runs,
    // whose modality would refuse the person's click on any window but its own; in front of it.
    QWidget* dono = QApplication::activeModalWidget();
    if (!dono) dono = principal_;
    // the window the person works in, which keeps the keys
    const QPointer<QWidget> ativa = QApplication::activeWindow();
    // and the box the person was typing in, given back as it was should the save be given up
    caixaDigitada_ = RetencaoDeTeclas::Instancia().CaixaDigitada(ativa);
    auto* janela = new DialogoEspera(dono, cancelada_);
    janela->setObjectName("EsperaGravacao");
    janela->setWindowTitle(QStringLiteral("Aguardando para gravar"));
    // In front of the main window without taking the keys: the person typing on does not give the
    // save up without knowing it.
    janela->setAttribute(Qt::WA_ShowWithoutActivating);
    // and activated by the person, a cell or a box left in edit under it is not left
    MarcaFerramentaPropria(janela);
    texto_ = new QLabel(t, janela);
    texto_->setObjectName("Texto");
    texto_->setWordWrap(true);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), janela);
    cancelar->setObjectName("CmdCancelar");
    QObject::connect(cancelar, &QPushButton::clicked, janela, [this] { Desiste(cancelada_); });
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cancelar);
    auto* corpo = new QVBoxLayout(janela);
    corpo->addWidget(texto_);
    corpo->addLayout(botoes);
    janela->setMinimumWidth(360);
    // the button has the window's focus for when the person activates it
    janela->setFocusProxy(cancelar);
    cancelar->setFocus();
    janela_ = janela;
    emEspera = true;
    RetencaoDeTeclas::Instancia().Comeca(janela);
    janela->show();
    janela->raise();
    RetencaoDeTeclas::Instancia().EsperaMostrada(janela, !reabertura_);
    // A window system that activates every window shown (none honouring the attribute above) has
    // given it the keys: they go back to the window the person works in.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (ativa && janela->isActiveWindow()) ativa->activateWindow();
}

void EsperaGravacaoQt::AbreReabertura(std::string_view texto) {
    if (!janela_) reabertura_ = true;
    Abre(texto);
}

bool EsperaGravacaoQt::Cancelada() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return cancelada_;
}

void EsperaGravacaoQt::Fecha() {
    if (!janela_) return;
    reabertura_ = false;
    if (cancelada_) ++desistidas;
    emEspera = false;
    // hidden first, so that the keys the person gave it go back where they came from
    janela_->hide();
    // Deleted at once: the focus goes back to the window that saved before its next step.
    delete janela_.data();
    texto_ = nullptr;
    // Given up, the box the person was typing in has the focus again as the person left it, once the
    // window that saved is over with the save (whatever it then did with the focus), before any key
    // typed since reaches it.
    if (cancelada_ && caixaDigitada_) {
        QTimer::singleShot(0, caixaDigitada_.data(), [caixa = caixaDigitada_] { DevolveCaixa(caixa); });
    }
    caixaDigitada_ = nullptr;
    RetencaoDeTeclas::Instancia().Termina(!cancelada_);
}

// ---------------------------------------------------------------- a window's own hold of its keys

void TeclasRetidas::VigiaPressoes() { RetencaoDeTeclas::Instancia().Instala(); }

void TeclasRetidas::PressaoDaRegra(const QKeyEvent* sobreposicao) {
    RetencaoDeTeclas::Instancia().PressaoDaRegra(sobreposicao);
}

TeclasRetidas::TeclasRetidas(QWidget* janela) : id_(RetencaoDeTeclas::Instancia().Segura(janela->window())) {}

TeclasRetidas::~TeclasRetidas() { Solta(); }

void TeclasRetidas::Solta() {
    if (solta_) return;
    solta_ = true;
    RetencaoDeTeclas::Instancia().Solta(id_, entregar_);
}

}  // namespace ledra::ui
