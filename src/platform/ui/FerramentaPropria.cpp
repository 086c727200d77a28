#include "platform/ui/FerramentaPropria.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace ledra::ui {

namespace {

constexpr char kFerramentaPropria[] = "ledraFerramentaPropria";

// Kept by the tool's window: where the focus came from, and its return when the window hides.
class Emprestimo : public QObject {
public:
    explicit Emprestimo(QWidget* ferramenta) : QObject(ferramenta), ferramenta_(ferramenta) {
        setObjectName(QStringLiteral("ledraEmprestimoFoco"));
        ferramenta->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antigo, QWidget* novo) {
            if (!novo || !ferramenta_) return;
            const bool naFerramenta = novo->window() == ferramenta_;
            temFoco_ = naFerramenta;
            const bool vemDela = antigo && antigo->window() == ferramenta_;
            // borrowed again (the tool clicked while it was up): the keys go back there
            if (naFerramenta && antigo && !vemDela) origem_ = antigo;
            // from the tool to another place of the program: the person has left it
            else if (!naFerramenta && vemDela) origem_ = nullptr;
        });
    }

    void Empresta() {
        QWidget* agora = QApplication::focusWidget();
        if (agora && agora->window() != ferramenta_) origem_ = agora;
    }
    const QWidget* Origem() const { return origem_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == ferramenta_ && e->type() == QEvent::Show && !origem_) Empresta();
        if (o == ferramenta_ && e->type() == QEvent::WindowActivate) temFoco_ = true;
        // closed, not hidden with the main window by the window system (minimised)
        if (o == ferramenta_ && e->type() == QEvent::Hide && !e->spontaneous()) Devolve();
        return QObject::eventFilter(o, e);
    }

private:
    void Devolve() {
        QPointer<QWidget> origem = std::exchange(origem_, nullptr);
        // only the keys the tool had last (a progress window the window system did not activate
        // has none to give back)
        if (!origem || !std::exchange(temFoco_, false)) return;
        // after the window system has taken the activation away from the closed tool
        QPointer<QWidget> ferramenta = ferramenta_;
        QTimer::singleShot(0, origem, [origem, ferramenta] {
            QWidget* agora = QApplication::focusWidget();
            // the focus already back, or taken by a box of the program meanwhile
            if (agora && (!ferramenta || agora->window() != ferramenta)) return;
            if (!origem->isVisible() || !origem->isEnabled()) return;
            if (QApplication::activeModalWidget()) return;
            origem->window()->raise();
            origem->window()->activateWindow();
            origem->setFocus(Qt::OtherFocusReason);
        });
    }

    QPointer<QWidget> ferramenta_;
    QPointer<QWidget> origem_;
    bool temFoco_ = false;  // the tool is the window that had the keys last
};

Emprestimo* EmprestimoDe(const QWidget* ferramenta) {
    return ferramenta ? ferramenta->findChild<Emprestimo*>(QStringLiteral("ledraEmprestimoFoco"),
                                                          Qt::FindDirectChildrenOnly)
                      : nullptr;
}

}  // namespace

void MarcaFerramentaPropria(QWidget* janela) {
    if (!janela || FerramentaPropria(janela)) return;
    janela->setProperty(kFerramentaPropria, true);
    new Emprestimo(janela);
}

bool FerramentaPropria(const QWidget* janela) { return janela && janela->property(kFerramentaPropria).toBool(); }

void EmprestaFocoAFerramenta(QWidget* ferramenta) {
    if (Emprestimo* e = EmprestimoDe(ferramenta)) e->Empresta();
}

bool FocoEmprestadoAFerramenta(const QWidget* antigo, const QWidget* novo) {
    if (novo) return FerramentaPropria(novo->window());
    if (!antigo) return false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (FerramentaPropria(w) && w->isVisible())
            if (Emprestimo* e = EmprestimoDe(w); e && e->Origem() == antigo) return true;
    return false;
}

}  // namespace ledra::ui
