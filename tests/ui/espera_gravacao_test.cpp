// The waiting window of a save takes none of the keys typed on while the save waits: it opens
// without taking the activation, every key typed meanwhile (letters, Space, Enter, Esc, a window's
// own shortcut, Alt+C) reaches nothing and gives nothing up, and clicks on the program's windows are
// refused. The save stored, the keys go, in order, where they would have gone without the wait; the
// save given up by a click on "Cancelar", they are dropped and the give-up is counted for the window
// that saved.
#include "platform/ui/EsperaGravacaoQt.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ledra::ui;

namespace {

// The window a person types in while its save waits: a box, a button, a shortcut of its own.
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
    int atalhos = 0, enters = 0, cliques = 0;
};

}  // namespace

class TesteEsperaGravacao : public QObject {
    Q_OBJECT

private:
    // The offscreen platform activates every window shown; a window manager activates no window
    // shown without activation (the end-to-end script checks the waiting window under one): the
    // person's window is active again, as it stays there.
    static void DeixaAtiva(JanelaQueSalva& j) {
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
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
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.campo->setFocus();
        EsperaGravacaoQt espera(&j);
        espera.Abre("Aguardando para gravar: outra estação está gravando dados da empresa.");
        QVERIFY(espera.Janela() && espera.Janela()->isVisible());
        DeixaAtiva(j);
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
    }

    void ASaveGivenUpByCancelarDropsTheKeysHeld() {
        JanelaQueSalva j;
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.campo->setFocus();
        EsperaGravacaoQt espera(&j);
        espera.Abre("Aguardando para gravar: outra estação está gravando dados da empresa.");
        DeixaAtiva(j);
        DigitaNaEspera(j, espera);
        if (QTest::currentTestFailed()) return;
        auto* cancelar = espera.Janela()->findChild<QPushButton*>(QStringLiteral("CmdCancelar"));
        QVERIFY(cancelar);
        QTest::mouseClick(cancelar, Qt::LeftButton);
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
};

QTEST_MAIN(TesteEsperaGravacao)
#include "espera_gravacao_test.moc"
