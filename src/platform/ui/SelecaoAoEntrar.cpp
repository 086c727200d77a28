#include "platform/ui/SelecaoAoEntrar.h"

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include <optional>
#include <utility>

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

// Kept by the box: whether its focus is lent (and a spin box's text as it was lent), and, for a box
// whose text is selected as the person enters it, where its cursor stood while it had the focus.
class Selecao : public QObject {
public:
    Selecao(QWidget* caixa, std::optional<FormaSelecao> forma) : QObject(caixa), caixa_(caixa), forma_(forma) {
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
    // The box is given back as the person left it (DevolveCaixa): a selection the focus's arrival
    // asked for and not made yet is not made, and the focus's next arrival that is not the person's
    // own is a return, not an entry. Under a window manager the window given back is activated
    // after the give-back, a moment later: that activation brings the focus into the box again,
    // and an entry's selection then would have the next key replace the text. The box comes back
    // as given: its text, the caret at its end, nothing selected.
    void Devolvida() {
        ++vez_;
        emprestado_ = true;
        if (!linha_) return;
        texto_ = linha_->text();
        cursor_ = static_cast<int>(texto_.size());
        inicio_ = -1;
        tamanho_ = 0;
    }

    // Whether the focus-out `e` left the box, as told while it was being delivered: the window's
    // check runs before this box's own filter sees the event, and a refusal's box, answered and
    // gone, leaves the window not yet active again by then.
    std::optional<bool> Deixada(const QEvent* e) const {
        return e == saida_ ? std::optional<bool>(deixada_) : std::nullopt;
    }
    void AnotaSaida(const QEvent* e, bool deixada) {
        saida_ = e;
        deixada_ = deixada;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != caixa_) return false;
        switch (e->type()) {
            case QEvent::Show:
                // the window opened (again); shown again by the window system (restored), the
                // focus it had is still lent
                if (!e->spontaneous()) emprestado_ = false;
                break;
            case QEvent::FocusOut:
                emprestado_ = !CaixaDeixada(caixa_, e);
                saida_ = nullptr;
                // A spin box rewrites a value half typed from the one it holds as it loses the
                // focus: what was typed is kept for the focus's return.
                if (emprestado_ && linha_ && qobject_cast<QAbstractSpinBox*>(caixa_))
                    emprestimo_ = {linha_->text(), linha_->cursorPosition()};
                else emprestimo_.reset();
                break;
            case QEvent::FocusIn:
                saida_ = nullptr;  // one the window's filter took for itself
                if (emprestimo_ && FocoDeVolta(caixa_, e) && linha_->text() != emprestimo_->first) {
                    linha_->setText(emprestimo_->first);
                    linha_->setCursorPosition(emprestimo_->second);
                }
                emprestimo_.reset();
                if (!forma_) break;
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
        if (!forma_ || !caixa_->hasFocus()) return;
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
        const auto seleciona = [this, caixa = QPointer<QWidget>(caixa_), forma = *forma_, vez = vez_] {
            // gone on meanwhile (a Tab typed at once): that box is the one entered
            if (!caixa || caixa->window()->focusWidget() != caixa || vez != vez_) return;
            QLineEdit* linha = forma.caracteres > 0 ? Linha(caixa) : nullptr;
            if (linha) linha->setSelection(0, forma.caracteres);
            else SelecionaTexto(caixa);
        };
        if (forma_->logo) seleciona();
        else QTimer::singleShot(0, caixa_, seleciona);
    }

    QWidget* caixa_;
    QLineEdit* linha_ = nullptr;
    std::optional<FormaSelecao> forma_;  // none: the box's text is not selected as it is entered
    bool emprestado_ = false;
    const QEvent* saida_ = nullptr;  // the focus-out being delivered, once told whether it left the box
    bool deixada_ = false;
    std::optional<std::pair<QString, int>> emprestimo_;  // a spin box's text and cursor as the focus was lent
    QString texto_;
    int cursor_ = 0;
    int inicio_ = -1;
    int tamanho_ = 0;
    unsigned vez_ = 0;  // counts the selections called off (SemSelecao)
};

Selecao* SelecaoDa(const QWidget* caixa) {
    return caixa ? static_cast<Selecao*>(
                       caixa->findChild<QObject*>(QString::fromLatin1(kSelecao), Qt::FindDirectChildrenOnly))
                 : nullptr;
}

}  // namespace

bool PelaPessoa(Qt::FocusReason motivo) {
    return motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason ||
           motivo == Qt::ShortcutFocusReason;
}

void SelecionaAoEntrar(QWidget* caixa, FormaSelecao forma) {
    if (!caixa) return;
    if (Selecao* s = SelecaoDa(caixa)) s->DefineForma(forma);
    else new Selecao(caixa, forma);
}

void ConfereAoDeixar(QWidget* caixa) {
    if (caixa && !SelecaoDa(caixa)) new Selecao(caixa, std::nullopt);
}

bool FocoEmprestado(const QWidget* caixa) {
    return caixa && (!caixa->isActiveWindow() || QApplication::activePopupWidget());
}

bool CaixaDeixada(const QWidget* caixa, const QEvent* e) {
    if (!e || e->type() != QEvent::FocusOut) return false;
    // told once per focus-out, as it happens: what the check does meanwhile (a box shown and
    // answered) changes nothing of how the box was left
    Selecao* s = SelecaoDa(caixa);
    if (s)
        if (const std::optional<bool> dita = s->Deixada(e)) return *dita;
    const bool deixada = !Emprestimo(e) && !FocoEmprestado(caixa);
    if (s) s->AnotaSaida(e, deixada);
    return deixada;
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

void DevolveCaixa(QWidget* caixa) {
    if (!caixa || !caixa->isVisible() || !caixa->isEnabled()) return;
    // before the focus arrives: its arrival, now or at the window's activation, selects nothing
    if (Selecao* s = SelecaoDa(caixa)) s->Devolvida();
    caixa->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* linha = Linha(caixa)) {
        linha->deselect();
        linha->end(false);
    }
}

CaixaComoEstava::CaixaComoEstava(QLineEdit* caixa)
    : caixa_(caixa),
      texto_(caixa->text()),
      cursor_(caixa->cursorPosition()),
      inicio_(caixa->selectionStart()),
      tamanho_(caixa->selectionLength()),
      foco_(caixa->hasFocus()) {}

void CaixaComoEstava::Devolve() const {
    if (!caixa_) return;
    if (caixa_->text() != texto_) caixa_->setText(texto_);
    if (inicio_ >= 0 && tamanho_ > 0) {
        // the caret at the end it was on, so that Shift and an arrow go on from there
        if (cursor_ == inicio_) caixa_->setSelection(inicio_ + tamanho_, -tamanho_);
        else caixa_->setSelection(inicio_, tamanho_);
    } else {
        caixa_->deselect();
        caixa_->setCursorPosition(cursor_);
    }
}

namespace {

// Kept by a line edit checked as it is left: whether text was typed since it was last left or
// Enter was pressed in it.
class Deixar : public QObject {
public:
    Deixar(QLineEdit* caixa, std::function<void()> confere)
        : QObject(caixa), caixa_(caixa), confere_(std::move(confere)) {
        caixa->installEventFilter(this);
        connect(caixa, &QLineEdit::textEdited, this, [this] { editado_ = true; });
        connect(caixa, &QLineEdit::returnPressed, this, [this] { editado_ = false; });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == caixa_ && editado_ && CaixaDeixada(caixa_, e)) {
            editado_ = false;
            confere_();
        }
        return false;
    }

private:
    QLineEdit* caixa_;
    std::function<void()> confere_;
    bool editado_ = false;
};

}  // namespace

void AoDeixar(QLineEdit* caixa, std::function<void()> confere) {
    if (!caixa) return;
    ConfereAoDeixar(caixa);
    new Deixar(caixa, std::move(confere));
}

namespace {

// The session's message service while a box is left before a command: every box goes on to the
// service as ever, and is counted.
class MensagensContadas : public ServicoMensagens {
public:
    explicit MensagensContadas(Sessao& sessao) : sessao_(sessao), servico_(sessao.Mensagens) {
        if (servico_) sessao_.Mensagens = this;
    }
    ~MensagensContadas() override {
        if (servico_) sessao_.Mensagens = servico_;
    }
    MensagensContadas(const MensagensContadas&) = delete;
    MensagensContadas& operator=(const MensagensContadas&) = delete;

    int Mostradas() const { return mostradas_; }

    int MostraMensagem(int numero, const std::string& t1, const std::string& t2, const std::string& t3) override {
        ++mostradas_;
        return servico_->MostraMensagem(numero, t1, t2, t3);
    }
    std::string TextoMensagem(int numero, const std::string& t1, const std::string& t2,
                              const std::string& t3) override {
        return servico_->TextoMensagem(numero, t1, t2, t3);
    }
    std::string PedeTexto(int numero, const std::string& padrao, const std::string& t1, const std::string& t2,
                          const std::string& t3, int tamanhoMaximo) override {
        ++mostradas_;
        return servico_->PedeTexto(numero, padrao, t1, t2, t3, tamanhoMaximo);
    }
    int MostraTextoFixo(const std::string& texto, TipoMensagem tipo, BotoesMensagem botoes, const std::string& titulo,
                        int padrao) override {
        ++mostradas_;
        return servico_->MostraTextoFixo(texto, tipo, botoes, titulo, padrao);
    }

private:
    Sessao& sessao_;
    ServicoMensagens* servico_;
    int mostradas_ = 0;
};

}  // namespace

namespace {

// Runs `passo` with the session's boxes counted: how many were shown.
int MostradasDurante(Sessao& sessao, const std::function<void()>& passo) {
    MensagensContadas contadas(sessao);
    passo();
    return contadas.Mostradas();
}

// Whether an item view has an edit open (its state is protected: read through a member pointer).
struct EstadoVisao : QAbstractItemView {
    static bool Editando(const QAbstractItemView* v) {
        return (v->*(&EstadoVisao::state))() == QAbstractItemView::EditingState;
    }
};

// The item view whose open in-place editor holds `foco` (the editor, or a part of it), and that
// editor; null when `foco` is in no item's editor.
QAbstractItemView* VisaoDoEditor(QWidget* foco, QWidget*& editor) {
    for (QWidget* w = foco; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* pai = w->parentWidget();
        auto* visao = pai ? qobject_cast<QAbstractItemView*>(pai->parentWidget()) : nullptr;
        if (visao && pai == visao->viewport() && EstadoVisao::Editando(visao) &&
            visao->indexWidget(visao->currentIndex()) == w) {
            editor = w;
            return visao;
        }
    }
    return nullptr;
}

// The editor's own check: a line edit with a validator takes only what it accepts (fixed up as
// the end of the edit fixes it up).
bool EditorAceita(QWidget* editor) {
    auto* linha = qobject_cast<QLineEdit*>(editor);
    if (!linha || !linha->validator()) return true;
    QString texto = linha->text();
    int posicao = linha->cursorPosition();
    if (linha->validator()->validate(texto, posicao) == QValidator::Acceptable) return true;
    linha->validator()->fixup(texto);
    posicao = linha->cursorPosition();
    if (linha->validator()->validate(texto, posicao) != QValidator::Acceptable) return false;
    linha->setText(texto);
    return true;
}

}  // namespace

bool RecusaAoDeixar(Sessao& sessao, QWidget* comando) {
    QWidget* janela = comando ? comando->window() : QApplication::activeWindow();
    QPointer<QWidget> caixa = janela ? janela->focusWidget() : nullptr;
    QWidget* editor = nullptr;
    if (QPointer<QAbstractItemView> visao = VisaoDoEditor(caixa, editor)) {
        // An item's in-place editor (a folder renamed in a tree, a cell of a list): its edit ends
        // as a click on the command ends it, with the editor's own check and the view's storing.
        if (!EditorAceita(editor)) {
            editor->setFocus(Qt::OtherFocusReason);
            return true;  // the editor keeps what was typed, for the person to mend
        }
        const int mostradas = MostradasDurante(sessao, [&] {
            if (comando && comando->isEnabled() && comando->isVisible() && (comando->focusPolicy() & Qt::ClickFocus)) {
                comando->setFocus(Qt::MouseFocusReason);  // the editor, left, is committed by its delegate
            }
            if (visao && EstadoVisao::Editando(visao)) {
                // a command that takes no focus (or a delegate that kept its editor): committed
                // as Enter commits it
                const QModelIndex i = visao->currentIndex();
                QPointer<QWidget> aberto = i.isValid() ? visao->indexWidget(i) : nullptr;
                QAbstractItemDelegate* delegado = i.isValid() ? visao->itemDelegateForIndex(i) : nullptr;
                if (delegado && aberto) {
                    emit delegado->commitData(aberto);
                    if (aberto) emit delegado->closeEditor(aberto, QAbstractItemDelegate::SubmitModelCache);
                }
            }
        });
        // refused: a box said why, or the view kept its editor
        return mostradas > 0 || (visao && EstadoVisao::Editando(visao));
    }
    // Only a box on the rule above is left (a click on the command left it already; a list or a
    // grid keeps what it had).
    if (!caixa || caixa == comando || !SelecaoDa(caixa) || !caixa->hasFocus()) return false;
    const int recusas = RecusasDevolvidas();
    int mostradas = 0;
    {
        MensagensContadas contadas(sessao);
        const ConferenciaCaixa conferencia(caixa);
        if (comando && comando->isEnabled() && comando->isVisible() && (comando->focusPolicy() & Qt::ClickFocus)) {
            comando->setFocus(Qt::MouseFocusReason);
        } else {
            // A command that takes no focus: the box is left where it stands, and keeps the focus.
            QFocusEvent saida(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(caixa, &saida);
            if (caixa && caixa->hasFocus()) {
                QFocusEvent volta(QEvent::FocusIn, Qt::OtherFocusReason);
                QApplication::sendEvent(caixa, &volta);
            }
        }
        mostradas = contadas.Mostradas();
    }
    if (mostradas == 0 && RecusasDevolvidas() == recusas) return false;
    // refused: the box takes the focus back with its text selected (a refusal that named another
    // box has already sent it there)
    if (RecusasDevolvidas() == recusas && caixa) VoltaACaixaRecusada(caixa);
    return true;
}

namespace {

constexpr char kAtivacao[] = "ledraAtivacao";

// Kept by a window: whether it lost the activation to outside the program (another program, the
// window minimised), and whether its last activation brought it back from there.
class Ativacao : public QObject {
public:
    explicit Ativacao(QWidget* janela) : QObject(janela), janela_(janela) {
        setObjectName(QString::fromLatin1(kAtivacao));
        janela->installEventFilter(this);
    }
    bool VoltaDeFora() const { return volta_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != janela_) return false;
        switch (e->type()) {
            case QEvent::WindowDeactivate:
                // no window of the program active: another program has it, or the window went
                // down with the program's windows
                if (!QApplication::activeWindow() || janela_->isMinimized()) fora_ = true;
                break;
            case QEvent::Hide:
                if (e->spontaneous()) fora_ = true;  // minimised
                break;
            case QEvent::WindowActivate:
                volta_ = std::exchange(fora_, false);
                break;
            default: break;
        }
        return false;
    }

private:
    QWidget* janela_;
    bool fora_ = false;
    bool volta_ = false;
};

Ativacao* AtivacaoDa(const QWidget* janela) {
    return janela ? static_cast<Ativacao*>(
                        janela->findChild<QObject*>(QString::fromLatin1(kAtivacao), Qt::FindDirectChildrenOnly))
                  : nullptr;
}

}  // namespace

void AcompanhaAtivacao(QWidget* janela) {
    if (janela && !AtivacaoDa(janela)) new Ativacao(janela);
}

bool VoltaDeFora(const QWidget* janela) {
    const Ativacao* a = AtivacaoDa(janela);
    return a && a->VoltaDeFora();
}

}  // namespace ledra::ui

namespace ledra {

namespace {

// The box whose check on being left runs now (ConferenciaCaixa), and the box a message box's focus
// step gives the focus back to; the count of message boxes closed whose focus step has not run yet
// (the last of them returns the focus to the refused box).
QPointer<QWidget> caixaEmConferencia;
QPointer<QWidget> caixaRecusada;
int passosPendentes = 0;
int recusasDevolvidas = 0;

}  // namespace

ConferenciaCaixa::ConferenciaCaixa(QWidget* caixa) : anterior_(caixaEmConferencia) { caixaEmConferencia = caixa; }

ConferenciaCaixa::~ConferenciaCaixa() { caixaEmConferencia = anterior_; }

int RecusasDevolvidas() { return recusasDevolvidas; }

void VoltaACaixaRecusada(QWidget* caixa) {
    if (!caixa) return;
    ++recusasDevolvidas;
    // A message box that told the refusal has closed and its focus step is still to run: that
    // step gives the focus to the box.
    if (passosPendentes > 0) {
        caixaRecusada = caixa;
        return;
    }
    // No message box (a refusal without a word): once the focus change under way has ended.
    QTimer::singleShot(0, caixa, [caixa] {
        if (!caixa->isVisible()) return;
        caixa->setFocus(Qt::OtherFocusReason);
        ui::SelecionaTexto(caixa);
    });
}

void MensagemAberta() {
    // shown by the check of a box being left: it tells that the box's text was refused
    if (caixaEmConferencia) caixaRecusada = caixaEmConferencia;
}

void PassoDeFocoPendente() { ++passosPendentes; }

QPointer<QWidget> PassoDeFocoFeito() {
    // The last of the boxes shown one after another gives the focus to a box refused meanwhile.
    QPointer<QWidget> recusada;
    if (--passosPendentes == 0) std::swap(recusada, caixaRecusada);
    return recusada;
}

}  // namespace ledra
