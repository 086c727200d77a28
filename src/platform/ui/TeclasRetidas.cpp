#include "platform/ui/TeclasRetidas.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>

namespace ledra::ui {

// TeclasRetidas itself lives beside the save's wait, whose held keys it shares
// (platform/ui/EsperaGravacaoQt.cpp).

namespace {

// The hold from the button's press to just after it is no longer down: the button's child, so that
// a window gone with it does not leave the keys held (they are dropped then). Whatever takes the
// button's release (its click, the pointer leaving it, the focus going elsewhere, the button
// disabled), the hold ends with it: the button is looked at while the hold lasts, so that no
// release missed keeps the window's keys.
class RetencaoDoComando : public QObject {
public:
    using Atual = std::shared_ptr<QPointer<RetencaoDoComando>>;

    RetencaoDoComando(QAbstractButton* comando, Atual atual)
        : QObject(comando), comando_(comando), atual_(std::move(atual)), teclas_(comando) {
        auto* vigia = new QTimer(this);
        vigia->setInterval(50);
        connect(vigia, &QTimer::timeout, this, [this] {
            if (!comando_->isDown()) AgendaFim();
        });
        vigia->start();
    }
    ~RetencaoDoComando() override {
        if (!terminada_) teclas_.Descarta();
    }

    // Ends once the events the release left behind have run (its click, with a hold of its own:
    // what the click lets through meanwhile, the save's steps, does not end that one).
    void AgendaFim() {
        if (std::exchange(agendado_, true)) return;
        QPointer<RetencaoDoComando> eu(this);
        QTimer::singleShot(0, comando_, [eu, atual = atual_] {
            if (!eu) return;
            if (*atual == eu) *atual = nullptr;
            eu->terminada_ = true;
            delete eu.data();
        });
    }

private:
    QAbstractButton* comando_;
    Atual atual_;
    TeclasRetidas teclas_;
    bool agendado_ = false;
    bool terminada_ = false;
};

// Enter on the focused button presses it, as Space does: the keyboard road a window's focus order
// gives to a button that stores (the card's Enter in its last field moves to "Inserir + 1").
class EnterNoComando : public QObject {
public:
    explicit EnterNoComando(QAbstractButton* comando) : QObject(comando), comando_(comando) {
        comando->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != comando_ || e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->isAutoRepeat() ||
            (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (comando_->isEnabled() && comando_->isVisible()) comando_->click();
        return true;
    }

private:
    QAbstractButton* comando_;
};

}  // namespace

void AcaoQueSegue(QAbstractButton* comando, std::function<bool()> acao) {
    TeclasRetidas::VigiaPressoes();
    auto atual = std::make_shared<QPointer<RetencaoDoComando>>();
    // Held from the event that presses the button (its access key, Space or Enter on it, the
    // pointer's press), whose own release still reaches the button.
    QObject::connect(comando, &QAbstractButton::pressed, comando, [comando, atual] {
        if (!*atual) *atual = new RetencaoDoComando(comando, atual);
    });
    QObject::connect(comando, &QAbstractButton::released, comando, [atual] {
        if (*atual) (*atual)->AgendaFim();
    });
    QObject::connect(comando, &QAbstractButton::clicked, comando, [comando, acao = std::move(acao)] {
        TeclasRetidas teclas(comando);
        if (!acao()) teclas.Descarta();
    });
    new EnterNoComando(comando);
}

}  // namespace ledra::ui
