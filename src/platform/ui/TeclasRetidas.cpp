#include "platform/ui/TeclasRetidas.h"

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>

namespace ledra::ui {

// TeclasRetidas itself lives beside the save's wait, whose held keys it shares
// (platform/ui/EsperaGravacaoQt.cpp).

namespace {

// The hold from a press to just after its release: the button's child, so that a window gone with
// it does not leave the keys held (they are dropped then).
class RetencaoDoComando : public QObject {
public:
    explicit RetencaoDoComando(QAbstractButton* comando) : QObject(comando), teclas_(comando) {}
    ~RetencaoDoComando() override {
        if (!terminada_) teclas_.Descarta();
    }
    void Termina() { terminada_ = true; }

private:
    TeclasRetidas teclas_;
    bool terminada_ = false;
};

}  // namespace

void AcaoQueSegue(QAbstractButton* comando, std::function<bool()> acao) {
    auto atual = std::make_shared<QPointer<RetencaoDoComando>>();
    QObject::connect(comando, &QAbstractButton::pressed, comando, [comando, atual] {
        if (!*atual) *atual = new RetencaoDoComando(comando);
    });
    // Released, the click (if any) runs at once, with a hold of its own: what it lets through
    // meanwhile (the save's steps) does not end it.
    QObject::connect(comando, &QAbstractButton::released, comando, [comando, atual] {
        QPointer<RetencaoDoComando> r = *atual;
        if (!r) return;
        QTimer::singleShot(0, comando, [r, atual] {
            if (!r) return;
            if (*atual == r) *atual = nullptr;
            r->Termina();
            delete r.data();
        });
    });
    QObject::connect(comando, &QAbstractButton::clicked, comando, [comando, acao = std::move(acao)] {
        TeclasRetidas teclas(comando);
        if (!acao()) teclas.Descarta();
    });
}

}  // namespace ledra::ui
