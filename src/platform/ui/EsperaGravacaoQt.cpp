#include "platform/ui/EsperaGravacaoQt.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <deque>
#include <map>
#include <utility>

#include "platform/ui/FerramentaPropria.h"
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

// Esc and the close button give the wait up as Cancelar does (the keys reach the window only once
// the person activated it); the window itself goes when the wait ends, not before.
class DialogoEspera : public QDialog {
public:
    DialogoEspera(QWidget* dono, bool& cancelada) : QDialog(dono), cancelada_(cancelada) {}
    void reject() override { cancelada_ = true; }

private:
    bool& cancelada_;
};

// The keys of the program while a save waits, and the clicks refused meanwhile.
class RetencaoDeTeclas : public QObject {
public:
    static RetencaoDeTeclas& Instancia() {
        static auto* r = new RetencaoDeTeclas;  // lives as long as the program's event loop
        return *r;
    }

    void Comeca(QWidget* espera) {
        espera_ = espera;
        esperando_ = true;
        if (!instalada_) {
            qApp->installEventFilter(this);
            instalada_ = true;
        }
    }

    void Termina(bool gravada) {
        esperando_ = false;
        espera_ = nullptr;
        if (!gravada) {
            fila_.clear();
            pressionadas_.clear();
            return;
        }
        // once the handler that saved is over (the cursor moved on by the key that saved)
        if (!fila_.empty()) AgendaEntrega(0);
    }

    // A window's own hold (TeclasRetidas): the keys of `janela` held until the last hold ends.
    void Segura(QWidget* janela) {
        if (retidas_++ == 0) janelaRetida_ = janela;
        if (!instalada_) {
            qApp->installEventFilter(this);
            instalada_ = true;
        }
    }
    void Solta(bool entregar) {
        if (retidas_ == 0) return;
        // dropped when any of the holds under way says so
        if (!entregar) descartar_ = true;
        if (--retidas_ > 0) return;
        janelaRetida_ = nullptr;
        if (std::exchange(descartar_, false)) {
            fila_.clear();
            pressionadas_.clear();
        } else if (!esperando_ && !fila_.empty()) {
            AgendaEntrega(0);
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: return Tecla(o, static_cast<QKeyEvent*>(e));
        case QEvent::Close: return Fechamento(o, e);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu: {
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

private:
    struct TeclaRetida {
        QEvent::Type tipo;
        int tecla;
        Qt::KeyboardModifiers modificadores;
        QString texto;
        bool repetida;
        ushort quantas;
        QPointer<QWindow> fechar;  // a window's close the window system asked for, not a key
    };

    static int NivelLaco() { return QThread::currentThread()->loopLevel(); }

    bool NaEspera(QObject* o) const {
        if (!espera_) return false;
        if (auto* w = qobject_cast<QWidget*>(o)) return w == espera_ || espera_->isAncestorOf(w);
        return o == espera_->windowHandle();
    }

    // A window's own hold keeps that window's keys: a box shown over it meanwhile takes its own.
    bool NaJanelaRetida(QObject* o) const {
        if (!janelaRetida_) return false;
        if (auto* w = qobject_cast<QWidget*>(o)) return w->window() == janelaRetida_;
        return o == janelaRetida_->windowHandle();
    }

    bool Tecla(QObject* o, QKeyEvent* k) {
        if (!esperando_ && fila_.empty() && retidas_ == 0) return false;
        // a key being delivered from the queue, in the loop it was delivered from
        if (entregando_ >= 0 && entregando_ == NivelLaco()) return false;
        if (!esperando_ && retidas_ > 0 && !NaJanelaRetida(o)) return false;
        // the waiting window the person activated takes its own keys
        if (esperando_ && espera_ && espera_->isActiveWindow() && NaEspera(o)) return false;
        // F10 asks for the calculator, which opens nowhere while a save waits: dropped, not held
        // to open it after the save over whatever then has the keys.
        if (esperando_ && k->key() == Qt::Key_F10 &&
            !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            k->accept();
            return true;
        }
        if (k->type() == QEvent::ShortcutOverride) {
            // taken as the widget's own: no shortcut acts, and the key comes as a key, held below
            k->accept();
            return true;
        }
        if (k->type() == QEvent::KeyPress) {
            ++pressionadas_[k->key()];
        } else {
            // a release whose press went before the wait (the key that saved) is nobody's
            auto p = pressionadas_.find(k->key());
            if (p == pressionadas_.end()) return true;
            if (--p->second == 0) pressionadas_.erase(p);
        }
        fila_.push_back({k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), static_cast<ushort>(k->count()), {}});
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

    void AgendaEntrega(int ms) {
        QTimer::singleShot(ms, this, [this] { EntregaProxima(); });
    }

    void EntregaProxima() {
        if (esperando_ || retidas_ > 0 || fila_.empty()) return;
        if (fila_.front().tipo == QEvent::Close) {
            const QPointer<QWindow> janela = fila_.front().fechar;
            fila_.pop_front();
            if (!fila_.empty()) AgendaEntrega(0);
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
            semDestino_ = 0;
            return;
        }
        semDestino_ = 0;
        const TeclaRetida t = fila_.front();
        fila_.pop_front();
        // the next one after this one's handling, in the loop of a box it may open
        if (!fila_.empty()) AgendaEntrega(0);
        const int antes = std::exchange(entregando_, NivelLaco());
        qt_handleKeyEvent(destino, t.tipo, t.tecla, t.modificadores, t.texto, t.repetida, t.quantas);
        entregando_ = antes;
    }

    QPointer<QWidget> espera_;
    bool esperando_ = false;
    bool instalada_ = false;
    std::deque<TeclaRetida> fila_;
    std::map<int, int> pressionadas_;  // keys pressed while held, whose release is held too
    int entregando_ = -1;              // the event loop level of the key being delivered
    int semDestino_ = 0;
    int retidas_ = 0;                  // the windows' own holds under way (TeclasRetidas)
    QPointer<QWidget> janelaRetida_;   // the window whose keys they hold
    bool descartar_ = false;           // one of them said the keys held are to be dropped
};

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
    QObject::connect(cancelar, &QPushButton::clicked, janela, [this] { cancelada_ = true; });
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
    // A window system that activates every window shown (none honouring the attribute above) has
    // given it the keys: they go back to the window the person works in.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (ativa && janela->isActiveWindow()) ativa->activateWindow();
}

bool EsperaGravacaoQt::Cancelada() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return cancelada_;
}

void EsperaGravacaoQt::Fecha() {
    if (!janela_) return;
    if (cancelada_) ++desistidas;
    emEspera = false;
    // hidden first, so that the keys the person gave it go back where they came from
    janela_->hide();
    // Deleted at once: the focus goes back to the window that saved before its next step.
    delete janela_.data();
    texto_ = nullptr;
    RetencaoDeTeclas::Instancia().Termina(!cancelada_);
}

// ---------------------------------------------------------------- a window's own hold of its keys

TeclasRetidas::TeclasRetidas(QWidget* janela) { RetencaoDeTeclas::Instancia().Segura(janela->window()); }

TeclasRetidas::~TeclasRetidas() { Solta(); }

void TeclasRetidas::Solta() {
    if (solta_) return;
    solta_ = true;
    RetencaoDeTeclas::Instancia().Solta(entregar_);
}

}  // namespace ledra::ui
