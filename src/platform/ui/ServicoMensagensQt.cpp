#include "platform/ui/ServicoMensagensQt.h"

#include "platform/messages/CatalogoMensagens.h"
#include "platform/ui/SelecaoAoEntrar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>
#include <vector>

namespace ledra {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

int Mostra(QWidget* pai, const QString& texto, TipoMensagem tipo, BotoesMensagem botoes, const QString& titulo,
           int padrao = 0) {
    QMessageBox caixa(pai);
    caixa.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ledra") : titulo);
    caixa.setText(texto);
    switch (tipo) {
        case TipoMensagem::Erro: caixa.setIcon(QMessageBox::Critical); break;
        case TipoMensagem::Aviso: caixa.setIcon(QMessageBox::Warning); break;
        case TipoMensagem::Pergunta: caixa.setIcon(QMessageBox::Question); break;
        default: caixa.setIcon(QMessageBox::Information); break;
    }
    struct Botao {
        QMessageBox::StandardButton padrao;
        const char* texto;
        int resposta;
    };
    std::vector<Botao> lista;
    switch (botoes) {
        case BotoesMensagem::Ok: lista = {{QMessageBox::Ok, "OK", RespostaOk}}; break;
        case BotoesMensagem::OkCancelar:
            lista = {{QMessageBox::Ok, "OK", RespostaOk}, {QMessageBox::Cancel, "Cancelar", RespostaCancelar}};
            break;
        case BotoesMensagem::SimNao:
            lista = {{QMessageBox::Yes, "&Sim", RespostaSim}, {QMessageBox::No, "&Não", RespostaNao}};
            break;
        case BotoesMensagem::SimNaoCancelar:
            lista = {{QMessageBox::Yes, "&Sim", RespostaSim},
                     {QMessageBox::No, "&Não", RespostaNao},
                     {QMessageBox::Cancel, "Cancelar", RespostaCancelar}};
            break;
    }
    for (const auto& b : lista) {
        QPushButton* botao = caixa.addButton(b.padrao);
        botao->setText(QString::fromUtf8(b.texto));
        if (padrao != 0 && b.resposta == padrao) caixa.setDefaultButton(botao);
    }
    int escolha = caixa.exec();
    for (const auto& b : lista)
        if (escolha == b.padrao) return b.resposta;
    // Closing the box counts as the last button (No or Cancel), never as Yes.
    return lista.back().resposta;
}

}  // namespace

// A box takes the focus from the window that asked for it. When it closes, the window system
// gives the activation back to the main window, whose focus may be gone by then: a grid's cell
// editor that raised the message closes after it, and the main window would then hand the focus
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
// (`GuardaFoco`).
namespace {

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
    GuardaFoco(QWidget* janela, QPointer<QWidget> foco, QPointer<QWidget> apoio, QPointer<QMdiSubWindow> filha)
        : QObject(qApp), janela_(janela), foco_(std::move(foco)), apoio_(std::move(apoio)), filha_(std::move(filha)) {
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
        if (ativa && ativa != janela_ && ativa->isVisible()) return Encerra();  // another window was activated meanwhile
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
        if (modal != janela_ && ativa && ativa != janela_ && ativa->isVisible()) return Encerra();
        recusada_ = caixa;
        lembrado_ = caixa;
        Reafirma();
        if (ativa != janela_) janela_->activateWindow();
    }

    // The window the watch gives the activation back to.
    QWidget* Janela() const { return janela_.data(); }

    // Ends the watch; the object goes once the event at hand is done with it (a box shown from a
    // focus change the watch made ends the watch from inside it).
    void Encerra() {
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
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
                // the person's own input, once a window of the program has the activation back
                if (e->spontaneous() && QApplication::activeWindow()) Encerra();
                break;
            case QEvent::WindowActivate:
                if (o == janela_) AoAtivar();
                break;
            case QEvent::FocusIn: {
                if (reafirmando_ || !o->isWidgetType()) break;
                auto* w = static_cast<QWidget*>(o);
                if (w->window() != janela_) break;
                if (static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason) {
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
    bool reafirmando_ = false;
};

// The watch of the last box: one box is up at a time, and a new one ends the last one's watch.
QPointer<GuardaFoco> guardaAtual;
// The window the program brought forward for the person since the last box began
// (JanelaTrazidaAposCaixa).
QPointer<QWidget> trazidaAposCaixa;

}  // namespace

class ServicoMensagensQt::DevolveFoco {
public:
    explicit DevolveFoco(QPointer<QWidget>& ultimo) {
        // A new box: the watch of the last one ends (this one starts its own when it closes).
        if (guardaAtual) guardaAtual->Encerra();
        trazidaAposCaixa = nullptr;
        // shown by the check of a box being left: it tells that the box's text was refused
        MensagemAberta();
        // Between two boxes no window is active: the focus of the first one is the one to return to.
        if (QWidget* atual = QApplication::focusWidget()) ultimo = atual;
        foco_ = ultimo;
        for (QWidget* w = foco_ ? foco_->parentWidget() : nullptr; w && !w->isWindow(); w = w->parentWidget())
            if (w->focusPolicy() != Qt::NoFocus) {
                apoio_ = w;
                break;
            }
        filha_ = Moldura(foco_);
        if (filha_ && filha_->mdiArea()) {
            for (QMdiSubWindow* f : filha_->mdiArea()->subWindowList()) anteriores_.push_back(f);
            vigia_ = new VigiaFoco(filha_->window());
        }
    }
    ~DevolveFoco() {
        PassoDeFocoPendente();
        QTimer::singleShot(0, qApp, [foco = foco_, apoio = apoio_, filha = filha_, anteriores = anteriores_,
                                     vigia = vigia_] {
            QPointer<QMdiSubWindow> ativada = vigia ? vigia->Ativada() : nullptr;
            delete vigia.data();
            // The last of the boxes shown one after another gives the focus to a box refused meanwhile.
            const QPointer<QWidget> recusada = PassoDeFocoFeito();
            if (recusada && recusada->isVisible()) {
                if (guardaAtual) guardaAtual->Encerra();
                guardaAtual = new GuardaFoco(recusada->window(), recusada, recusada, Moldura(recusada));
                guardaAtual->DevolveARecusada(recusada);
                return;
            }
            QWidget* alvo = foco && foco->isVisible() ? foco.data() : apoio.data();
            if (!alvo || !alvo->isVisible()) return;
            // A window brought forward for the person once the box was gone keeps the keyboard.
            if (QWidget* trazida = trazidaAposCaixa.data();
                trazida && trazida->isVisible() && trazida->window() != alvo->window())
                return;
            if (guardaAtual) guardaAtual->Encerra();
            guardaAtual = new GuardaFoco(alvo->window(), foco, apoio, filha);
            guardaAtual->Devolve(ativada, anteriores);
        });
    }

private:
    QPointer<QWidget> foco_;
    QPointer<QWidget> apoio_;
    QPointer<QMdiSubWindow> filha_;
    std::vector<QPointer<QMdiSubWindow>> anteriores_;
    QPointer<VigiaFoco> vigia_;
};

int ServicoMensagensQt::MostraMensagem(int numero, const std::string& t1, const std::string& t2,
                                       const std::string& t3) {
    const DefMensagem* def = ProcuraMensagem(numero);
    DevolveFoco devolve(foco_);
    return Mostra(janela_, Q(MontaTextoMensagem(numero, t1, t2, t3)), def ? def->tipo : TipoMensagem::Informacao,
                  def ? def->botoes : BotoesMensagem::Ok, QString(), BotaoPadraoMensagem(numero));
}

std::string ServicoMensagensQt::PedeTexto(int numero, const std::string& padrao, const std::string& t1,
                                          const std::string& t2, const std::string& t3, int tamanhoMaximo) {
    DevolveFoco devolve(foco_);
    QInputDialog dialogo(janela_);
    dialogo.setWindowTitle(QStringLiteral("Ledra"));
    dialogo.setLabelText(Q(MontaTextoMensagem(numero, t1, t2, t3)));
    dialogo.setTextValue(Q(padrao));
    dialogo.setOkButtonText(QStringLiteral("OK"));
    dialogo.setCancelButtonText(QStringLiteral("Cancelar"));
    if (tamanhoMaximo > 0)
        if (auto* campo = dialogo.findChild<QLineEdit*>()) campo->setMaxLength(tamanhoMaximo);
    if (dialogo.exec() != QDialog::Accepted) return {};
    return dialogo.textValue().toStdString();
}

int ServicoMensagensQt::MostraTextoFixo(const std::string& texto, TipoMensagem tipo, BotoesMensagem botoes,
                                        const std::string& titulo, int padrao) {
    DevolveFoco devolve(foco_);
    return Mostra(janela_, Q(texto), tipo, botoes, Q(titulo), padrao);
}

void JanelaTrazidaAposCaixa(QWidget* janela) {
    trazidaAposCaixa = janela;
    if (guardaAtual && janela && janela->isVisible() && janela->window() != guardaAtual->Janela()) guardaAtual->Encerra();
}

}  // namespace ledra
