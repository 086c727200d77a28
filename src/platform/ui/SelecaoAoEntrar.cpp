#include "platform/ui/SelecaoAoEntrar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace ledra::ui {

namespace {

constexpr char kSelecao[] = "ledraSelecaoAoEntrar";

// The line edit that holds the box's text.
QLineEdit* Linha(QWidget* caixa) {
    if (auto* l = qobject_cast<QLineEdit*>(caixa)) return l;
    if (auto* c = qobject_cast<QComboBox*>(caixa)) return c->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(caixa)) return caixa->findChild<QLineEdit*>();
    return nullptr;
}

// A focus-out that lends the focus: to another window, a pop-up, the menu bar.
bool Emprestimo(const QEvent* e) {
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(e)->reason();
    return motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason ||
           motivo == Qt::MenuBarFocusReason;
}

// The person's own ways into a box; any other arrival (the window's activation, a pop-up closing,
// the program putting the focus back) is the program's.
bool PelaPessoa(Qt::FocusReason motivo) {
    return motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason ||
           motivo == Qt::ShortcutFocusReason;
}

// Kept by the box: whether its focus is lent, and where its cursor stood while it had the focus.
class Selecao : public QObject {
public:
    Selecao(QWidget* caixa, FormaSelecao forma) : QObject(caixa), caixa_(caixa), forma_(forma) {
        setObjectName(QString::fromLatin1(kSelecao));
        caixa->installEventFilter(this);
        linha_ = Linha(caixa);
        if (linha_) {
            // What the person left, followed while the box has the focus: a check that rewrites
            // the text when the focus is lent does so once the box has lost it.
            const auto guarda = [this] { Guarda(); };
            connect(linha_, &QLineEdit::cursorPositionChanged, this, guarda);
            connect(linha_, &QLineEdit::selectionChanged, this, guarda);
            connect(linha_, &QLineEdit::textChanged, this, guarda);
        }
    }

    void DefineForma(FormaSelecao forma) { forma_ = forma; }
    bool Emprestado() const { return emprestado_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != caixa_) return false;
        switch (e->type()) {
            case QEvent::Show:
                // the window opened (again); shown again by the window system (restored), the
                // focus it had is still lent
                if (!e->spontaneous()) emprestado_ = false;
                break;
            case QEvent::FocusOut: emprestado_ = Emprestimo(e); break;
            case QEvent::FocusIn:
                if (FocoDeVolta(caixa_, e)) Restaura();
                else Seleciona();
                Guarda();
                break;
            default: break;
        }
        return false;
    }

private:
    void Guarda() {
        if (!caixa_->hasFocus()) return;
        texto_ = linha_->text();
        cursor_ = linha_->cursorPosition();
        inicio_ = linha_->selectionStart();
        tamanho_ = linha_->selectionLength();
    }

    // The text as the person left it: the cursor (and a selection the person made) where it was.
    void Restaura() {
        if (!linha_ || linha_->text() != texto_) return;
        if (tamanho_ > 0 && inicio_ >= 0) {
            // a selection made backwards keeps the cursor at its start
            if (cursor_ == inicio_) linha_->setSelection(inicio_ + tamanho_, -tamanho_);
            else linha_->setSelection(inicio_, tamanho_);
        } else {
            linha_->deselect();
            linha_->setCursorPosition(cursor_);
        }
    }

    void Seleciona() {
        const auto seleciona = [caixa = QPointer<QWidget>(caixa_), forma = forma_] {
            // gone on meanwhile (a Tab typed at once): that box is the one entered
            if (!caixa || caixa->window()->focusWidget() != caixa) return;
            QLineEdit* linha = forma.caracteres > 0 ? Linha(caixa) : nullptr;
            if (linha) linha->setSelection(0, forma.caracteres);
            else SelecionaTexto(caixa);
        };
        if (forma_.logo) seleciona();
        else QTimer::singleShot(0, caixa_, seleciona);
    }

    QWidget* caixa_;
    QLineEdit* linha_ = nullptr;
    FormaSelecao forma_;
    bool emprestado_ = false;
    QString texto_;
    int cursor_ = 0;
    int inicio_ = -1;
    int tamanho_ = 0;
};

Selecao* SelecaoDa(const QWidget* caixa) {
    return caixa ? static_cast<Selecao*>(
                       caixa->findChild<QObject*>(QString::fromLatin1(kSelecao), Qt::FindDirectChildrenOnly))
                 : nullptr;
}

}  // namespace

void SelecionaAoEntrar(QWidget* caixa, FormaSelecao forma) {
    if (!caixa) return;
    if (Selecao* s = SelecaoDa(caixa)) s->DefineForma(forma);
    else new Selecao(caixa, forma);
}

bool FocoEmprestado(const QWidget* caixa) {
    return caixa && (!caixa->isActiveWindow() || QApplication::activePopupWidget());
}

bool FocoDeVolta(const QWidget* caixa, const QEvent* e) {
    if (!e || e->type() != QEvent::FocusIn || PelaPessoa(static_cast<const QFocusEvent*>(e)->reason())) return false;
    const Selecao* s = SelecaoDa(caixa);
    return s && s->Emprestado();
}

void SelecionaTexto(QWidget* caixa) {
    if (auto* l = qobject_cast<QLineEdit*>(caixa)) l->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(caixa); c && c->lineEdit()) c->lineEdit()->selectAll();
    else if (auto* n = qobject_cast<QAbstractSpinBox*>(caixa)) n->selectAll();
}

}  // namespace ledra::ui
