// The waiting window of a save takes none of the keys typed on while the save waits: it opens
// without taking the activation (the window the person works in stays the active one), every key
// typed meanwhile (letters, Space, Enter, Esc, a window's own shortcut, Alt+C) reaches nothing and
// gives nothing up, and clicks on the program's windows are refused. The save stored, the keys go,
// in order, where they would have gone without the wait, but an Esc, which never closes the window
// whose save went through; the save given up by a click on "Cancelar", they are dropped and the
// give-up is counted for the window that saved. Esc or Alt+C typed as the window comes up, nothing
// else typed since, answers the window itself: the save is given up. Over a modal
// window the waiting window is that window's, and the click on its "Cancelar" reaches it. A window's
// close asked by the window system during the wait asks nothing then: carried out after a stored
// save, behind the keys typed before it; dropped with them by a save given up.
#include "platform/ui/EsperaGravacaoQt.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

using namespace ledra::ui;

namespace {

// The window a person types in while its save waits: a box, a button, a shortcut of its own; its
// close asks, as the program's main window does (the text of its box when asked).
struct JanelaQueSalva : QWidget {
    JanelaQueSalva() {
        campo = new QLineEdit(this);
        botao = new QPushButton(QStringLiteral("Outro"), this);
        auto* atalho = new QAction(this);
        atalho->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
        addAction(atalho);
        connect(atalho, &QAction::triggered, this, [this] { ++atalhos; });
        connect(campo, &QLineEdit::returnPressed, this, [this] { ++enters; });
        connect(botao, &QPushButton::clicked, this, [this] { ++cliques; });
        auto* l = new QVBoxLayout(this);
        l->addWidget(campo);
        l->addWidget(botao);
    }
    QLineEdit* campo;
    QPushButton* botao;
    int atalhos = 0, enters = 0, cliques = 0, escs = 0;
    QStringList fechamentos;  // the box's text each time its close was asked

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) ++escs;  // a dialog's Esc closes it
        QWidget::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        fechamentos << campo->text();
        e->ignore();
    }
};

// "Cancelar" of the waiting window clicked as the window system hands a click: to its window, where
// a modal window that is not its own refuses it.
void ClicaCancelar(EsperaGravacaoQt& espera) {
    auto* cancelar = espera.Janela()->findChild<QPushButton*>(QStringLiteral("CmdCancelar"));
    QVERIFY(cancelar);
    QTest::mouseClick(espera.Janela()->windowHandle(), Qt::LeftButton, {},
                      cancelar->mapTo(espera.Janela(), cancelar->rect().center()));
}

}  // namespace

class TesteEsperaGravacao : public QObject {
    Q_OBJECT

private:
    // The waiting window opened over the window the person works in leaves it the active one (the
    // offscreen platform activates every window shown, as a window system may; the end-to-end
    // script checks it under a window manager).
    static void FicaAtiva(JanelaQueSalva& j, EsperaGravacaoQt& espera) {
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&j));
        QTest::qWait(100);
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&j));
    }

    // The person types in the window's box, active; the save's waiting window opens over it.
    static void AbreSobreAJanela(JanelaQueSalva& j, EsperaGravacaoQt& espera) {
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.campo->setFocus();
        espera.Abre("Aguardando para gravar: outra estação está gravando dados da empresa.");
        QVERIFY(espera.Janela() && espera.Janela()->isVisible());
        FicaAtiva(j, espera);
    }

    // The keys typed on while the save waits: none reaches the window or gives the save up.
    static void DigitaNaEspera(JanelaQueSalva& j, EsperaGravacaoQt& espera) {
        QTest::keyClicks(j.campo, QStringLiteral("a b"));
        QTest::keyClick(j.campo, Qt::Key_C, Qt::AltModifier);
        QTest::keyClick(j.campo, Qt::Key_Return);
        QTest::keyClick(j.campo, Qt::Key_Escape);
        QTest::keyClicks(j.campo, QStringLiteral("cd"));
        // a click as the window system hands it: to the window, at the button
        QTest::mouseClick(j.windowHandle(), Qt::LeftButton, {}, j.botao->mapTo(&j, j.botao->rect().center()));
        QVERIFY(!espera.Cancelada());
        QCOMPARE(j.campo->text(), QString());
        QCOMPARE(j.atalhos, 0);
        QCOMPARE(j.enters, 0);
        QCOMPARE(j.cliques, 0);
        QVERIFY(j.campo->hasFocus());
        QVERIFY(GravacaoEmEspera());
    }

private slots:
    void KeysTypedDuringTheWaitGoWhereTheyWouldHaveGoneOnceTheSaveIsStored() {
        JanelaQueSalva j;
        EsperaGravacaoQt espera(&j);
        AbreSobreAJanela(j, espera);
        if (QTest::currentTestFailed()) return;
        DigitaNaEspera(j, espera);
        if (QTest::currentTestFailed()) return;
        const unsigned desistidas = GravacoesDesistidas();
        espera.Fecha();  // the save stored
        QVERIFY(!GravacaoEmEspera());
        QTRY_COMPARE(j.campo->text(), QStringLiteral("a bcd"));
        QCOMPARE(j.atalhos, 1);
        QCOMPARE(j.enters, 1);
        QCOMPARE(j.cliques, 0);  // a click refused is no click later
        QCOMPARE(GravacoesDesistidas(), desistidas);
        // the person's keys after it go on after the ones held (behind the last releases, when
        // those are still on their way)
        QTest::keyClicks(j.campo, QStringLiteral("e"));
        QTRY_COMPARE(j.campo->text(), QStringLiteral("a bcde"));
        QCOMPARE(j.escs, 0);  // the Esc typed on in the wait closes nothing after the save
    }

    // Esc or Alt+C typed as the waiting window came up (it has not got the keys), nothing typed
    // since: the save is given up, as the window's text invites; what was in the box stays, and
    // neither key reaches the window after it (no Esc, no shortcut of its own).
    void EscOrAltCTypedAtOnceGiveTheSaveUp_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificador");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier);
    }
    void EscOrAltCTypedAtOnceGiveTheSaveUp() {
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        JanelaQueSalva j;
        EsperaGravacaoQt espera(&j);
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.campo->setFocus();
        QTest::keyClicks(j.campo, QStringLiteral("texto"));
        espera.Abre("Aguardando para gravar: outra estação está gravando dados da empresa.");
        FicaAtiva(j, espera);
        if (QTest::currentTestFailed()) return;
        QTest::keyClick(j.campo, Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
        QVERIFY(espera.Cancelada());
        const unsigned desistidas = GravacoesDesistidas();
        espera.Fecha();
        QCOMPARE(GravacoesDesistidas(), desistidas + 1);
        // the keys typed after the give-up are the window's
        QTest::keyClicks(j.campo, QStringLiteral("x"));
        QTRY_COMPARE(j.campo->text(), QStringLiteral("textox"));
        QCOMPARE(j.escs, 0);
        QCOMPARE(j.atalhos, 0);
    }

    void ASaveGivenUpByCancelarDropsTheKeysHeld() {
        JanelaQueSalva j;
        EsperaGravacaoQt espera(&j);
        AbreSobreAJanela(j, espera);
        if (QTest::currentTestFailed()) return;
        DigitaNaEspera(j, espera);
        if (QTest::currentTestFailed()) return;
        ClicaCancelar(espera);
        QVERIFY(espera.Cancelada());
        const unsigned desistidas = GravacoesDesistidas();
        espera.Fecha();  // the save given up
        QCOMPARE(GravacoesDesistidas(), desistidas + 1);
        QTest::qWait(200);
        QCOMPARE(j.campo->text(), QString());
        QCOMPARE(j.atalhos, 0);
        QCOMPARE(j.enters, 0);
        // and the keys typed after it are the window's at once
        QTest::keyClicks(j.campo, QStringLiteral("f"));
        QCOMPARE(j.campo->text(), QStringLiteral("f"));
    }

    // A save of a modal window (a register, a card, a dialog run over the main window): the
    // waiting window is the modal window's, in front of it, and a click on its "Cancelar" gives
    // the save up there too; the keys typed meanwhile are dropped, the modal window's box keeps
    // what it had.
    void OverAModalWindowTheClickOnCancelarGivesTheSaveUp() {
        JanelaQueSalva principal;
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        JanelaQueSalva modal;
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        modal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&modal));
        modal.campo->setFocus();
        QTest::keyClicks(modal.campo, QStringLiteral("texto"));
        EsperaGravacaoQt espera(&principal);
        espera.Abre("Aguardando para gravar: outra estação está gravando dados da empresa.");
        FicaAtiva(modal, espera);
        if (QTest::currentTestFailed()) return;
        QTest::keyClicks(modal.campo, QStringLiteral("xy"));
        QTest::keyClick(modal.campo, Qt::Key_Escape);
        ClicaCancelar(espera);
        QVERIFY(espera.Cancelada());
        QCOMPARE(espera.Janela()->parentWidget(), static_cast<QWidget*>(&modal));
        QCOMPARE(espera.Janela()->windowHandle()->transientParent(), modal.windowHandle());
        const unsigned desistidas = GravacoesDesistidas();
        espera.Fecha();
        QCOMPARE(GravacoesDesistidas(), desistidas + 1);
        QTest::qWait(200);
        QCOMPARE(modal.campo->text(), QStringLiteral("texto"));
        QVERIFY(modal.isVisible());
    }

    // A close of the window asked by the window system while the save waits (its title bar, the
    // window manager's Alt+F4) asks nothing in the wait; the save stored, it is carried out in its
    // place among the keys typed (after "ab", before "cd"); given up, it is dropped with them.
    void AWindowsCloseDuringTheWaitWaitsForTheSave_data() {
        QTest::addColumn<bool>("gravada");
        QTest::newRow("gravação feita") << true;
        QTest::newRow("gravação desistida") << false;
    }
    void AWindowsCloseDuringTheWaitWaitsForTheSave() {
        QFETCH(bool, gravada);
        JanelaQueSalva j;
        EsperaGravacaoQt espera(&j);
        AbreSobreAJanela(j, espera);
        if (QTest::currentTestFailed()) return;
        QTest::keyClicks(j.campo, QStringLiteral("ab"));
        j.windowHandle()->close();  // as the window manager asks it
        QTest::keyClicks(j.campo, QStringLiteral("cd"));
        QTest::qWait(200);
        QVERIFY(!espera.Cancelada());
        QCOMPARE(j.fechamentos, QStringList());
        QVERIFY(j.isVisible());
        if (!gravada) ClicaCancelar(espera);
        QCOMPARE(espera.Cancelada(), !gravada);
        espera.Fecha();
        if (gravada) {
            QTRY_COMPARE(j.campo->text(), QStringLiteral("abcd"));
            QCOMPARE(j.fechamentos, QStringList{QStringLiteral("ab")});
        } else {
            QTest::qWait(300);
            QCOMPARE(j.campo->text(), QString());
            QCOMPARE(j.fechamentos, QStringList());
        }
    }
};

QTEST_MAIN(TesteEsperaGravacao)
#include "espera_gravacao_test.moc"
