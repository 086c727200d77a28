#pragma once
// Helpers of the window tests (header only: the engine tests that share this folder are built
// without Qt).
#include <QApplication>
#include <QDeadlineTimer>
#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTextDocument>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/MolduraFoco.h"
#include "platform/ui/ServicoMensagensQt.h"

namespace ledra::teste {

// Types `texto` into a line edit as a person does: the focus in it, what it held selected and
// typed over, and Tab out of it (so the window's leaving of the field runs).
inline void DigitaCampo(QLineEdit* campo, const std::string& texto) {
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, QString::fromStdString(texto));
    QTest::keyClick(campo, Qt::Key_Tab);
}

// Types `texto` into a field as a person does once the focus is in it: what a line edit held
// selected and typed over; the focus stays there.
inline void DigitaEmFoco(QWidget* campo, const QString& texto) {
    campo->setFocus();
    QCoreApplication::processEvents();
    if (auto* e = qobject_cast<QLineEdit*>(campo)) e->selectAll();
    QTest::keyClicks(campo, texto);
}

// The text a rich-text label shows (a link's text without its markup and entities).
inline QString TextoMostrado(const QLabel* rotulo) {
    QTextDocument d;
    d.setHtml(rotulo->text());
    return d.toPlainText();
}

// The labels of a window that show an "&" of an access key as a character: a plain label whose
// text has a single "&" and that has no buddy to take the key (a label hides the "&" only then).
inline QStringList RotulosComEComercial(const QWidget* janela) {
    QStringList achados;
    for (const QLabel* l : janela->findChildren<QLabel*>()) {
        if (l->buddy() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) continue;
        const QString sem = QString(l->text()).remove(QStringLiteral("&&"));
        if (sem.contains(QLatin1Char('&'))) achados << l->objectName() + QStringLiteral(" \"") + l->text() + QLatin1Char('"');
    }
    return achados;
}

// The focus frame of a dialog's grid: a frame round the grid, drawn only while the focus is in the
// grid, no label of the dialog showing its "Z", and Alt+Z giving the grid the focus from another
// control (`outro`; the first button shown when null), where the focus is left afterwards. Empty
// when all holds; else what failed.
inline QString ConfereMolduraFoco(QWidget* dialogo, QWidget* grade, QWidget* outro = nullptr) {
    auto* m = dialogo->findChild<ui::MolduraFoco*>();
    if (!m || !m->isAncestorOf(grade)) return QStringLiteral("nenhuma moldura em volta da grade");
    for (QAbstractButton* b : dialogo->findChildren<QAbstractButton*>())
        if (!outro && !m->isAncestorOf(b) && b->isVisible() && b->isEnabled() && b->focusPolicy() != Qt::NoFocus)
            outro = b;
    if (!outro) return QStringLiteral("nenhum outro controle para o foco");
    for (const QLabel* l : dialogo->findChildren<QLabel*>())
        if (l->isVisible() && QString(l->text()).remove(QLatin1Char('&')).trimmed() == QStringLiteral("Z"))
            return QStringLiteral("o rótulo \"%1\" aparece").arg(l->text());
    const auto naGrade = [grade] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == grade || grade->isAncestorOf(f));
    };
    grade->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (!naGrade() || !m->Acesa()) return QStringLiteral("a moldura não aparece com o foco na grade");
    outro->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (naGrade() || m->Acesa()) return QStringLiteral("a moldura aparece sem o foco na grade");
    QTest::keyClick(outro, Qt::Key_Z, Qt::AltModifier);
    QApplication::processEvents();
    if (!naGrade()) return QStringLiteral("Alt+Z não levou o foco à grade");
    if (!m->Acesa()) return QStringLiteral("a moldura não aparece depois de Alt+Z");
    return {};
}

// Runs `f` on the modal window as soon as it is up (and active).
inline void QuandoModal(std::function<void(QWidget*)> f) {
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            w->activateWindow();
            (void)QTest::qWaitForWindowActive(w);
            f(w);
        }
    });
    t->start();
}

// Runs `passo` on the next modal window of type T once it is up.
template <typename T, typename F>
inline void QuandoAbrir(F passo) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, passo] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            passo(w);
        }
    });
    timer->start();
}

// A picker's stand-in with a field to type into, shown modally over `dono` as the program's pickers
// are: once its field holds `esperado` (or after `limite` ms) it closes and gives back what the
// field held. A test of the keys typed at once after a button that opens a picker reads there
// whether they reached the box.
inline QString DigitadoNaCaixa(QWidget* dono, const QString& esperado, int limite = 20000) {
    QDialog caixa(dono);
    caixa.setWindowTitle(QStringLiteral("Seletor"));
    auto* campo = new QLineEdit(&caixa);
    campo->setFocus();
    QString lido;
    QTimer::singleShot(0, &caixa, [&] {
        QDeadlineTimer prazo(limite);
        while (campo->text() != esperado && !prazo.hasExpired()) QTest::qWait(10);
        lido = campo->text();
        caixa.accept();
    });
    caixa.exec();
    // the window under it takes the keys again, as a window manager gives them back
    if (dono) dono->window()->activateWindow();
    return lido;
}

// Closes a window left open by a failed check, so that a modal loop never hangs the run.
struct FechaAoSair {
    QDialog* janela;
    ~FechaAoSair() {
        if (janela && janela->isVisible()) janela->reject();
    }
};

// Answers every message box that comes up, as a person would: records its text and clicks the
// button scripted next (by its caption); with nothing scripted, the last button (No, Cancel, OK).
class Respondedor {
public:
    Respondedor() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Verifica(); });
        timer_.start();
    }
    QStringList textos;
    std::deque<QString> respostas;

    bool Mostrou(int numero) const {
        const QString esperado = QString::fromStdString(MontaTextoMensagem(numero));
        for (const QString& t : textos)
            if (t == esperado) return true;
        return false;
    }

private:
    void Verifica() {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || caixa->property("respondida").toBool()) return;
        caixa->setProperty("respondida", true);
        textos.push_back(caixa->text());
        QString resposta;
        if (!respostas.empty()) {
            resposta = respostas.front();
            respostas.pop_front();
        }
        QAbstractButton* botao = caixa->buttons().isEmpty() ? nullptr : caixa->buttons().back();
        for (QAbstractButton* b : caixa->buttons())
            if (b->text() == resposta) botao = b;
        if (botao) botao->click();
    }
    QTimer timer_;
};

// The session's messages in real boxes on screen while this lives, each answered with Enter as
// soon as it is up, as a person does; the texts shown, in order.
class CaixasRespondidas {
public:
    CaixasRespondidas(Sessao& s, QWidget* janela) : s_(s), antes_(s.Mensagens), caixas_(janela) {
        s.Mensagens = &caixas_;
        responde_.setInterval(5);
        QObject::connect(&responde_, &QTimer::timeout, [this] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || caixa == ultima_) return;
            ultima_ = caixa;
            textos << caixa->text();
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        responde_.start();
    }
    ~CaixasRespondidas() { s_.Mensagens = antes_; }
    CaixasRespondidas(const CaixasRespondidas&) = delete;
    CaixasRespondidas& operator=(const CaixasRespondidas&) = delete;

    QStringList textos;

private:
    Sessao& s_;
    ServicoMensagens* antes_;
    ServicoMensagensQt caixas_;
    QTimer responde_;
    QPointer<QMessageBox> ultima_;
};

// A CPF refused as its box `cpf` is left by Tab, under the real boxes of `caixas`, with
// "ADMINISTRADOR" in `seguinte`, where the Tab goes: one box, and once it is answered the focus
// is back in the CPF box with its text selected, so the CPF typed again replaces it without
// another box, and `seguinte` keeps its text.
inline void CpfRecusadoTomaOFocoDeVolta(QLineEdit* cpf, QLineEdit* seguinte, const CaixasRespondidas& caixas) {
    seguinte->setText(QStringLiteral("ADMINISTRADOR"));
    cpf->setFocus();
    cpf->selectAll();
    QTest::keyClicks(cpf, QStringLiteral("111.444.777-36"));
    QTest::keyClick(cpf, Qt::Key_Tab);
    QCOMPARE(caixas.textos.size(), 1);
    QTRY_VERIFY(cpf->hasFocus());
    QCOMPARE(cpf->selectedText(), cpf->text());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("111.444.777-35"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(caixas.textos.size(), 1);
    QCOMPARE(cpf->text(), QStringLiteral("11144477735"));
    QCOMPARE(seguinte->text(), QStringLiteral("ADMINISTRADOR"));
}

}  // namespace ledra::teste
