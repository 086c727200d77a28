// The keys typed on after a storing button belong to its window (or to a box its action opens),
// never to another of the program's windows that was already there. A button whose action opens a
// picker and closes it (the balance viewer's "Inserir"): when the picker goes, a window manager
// may activate the main window before the program gives the keyboard back to the viewer. The keys
// held for the viewer then wait for it; when the keyboard does not come back they go to the viewer
// all the same, never into the main window.
#include "platform/ui/TeclasRetidas.h"
#include "ui/JanelaComCampo.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace ledra::ui;

class TesteTeclasNaSuaJanela : public QObject {
    Q_OBJECT

private slots:
    // Rows: whether the program gives the keyboard back to the window a moment after the picker.
    void TeclasEsperamPelaJanelaQueAsRetem_data() {
        QTest::addColumn<bool>("volta");
        QTest::addColumn<bool>("depois");
        QTest::newRow("o teclado volta à janela") << true << false;
        QTest::newRow("o teclado não volta") << false << false;
        // typed once the action is over, while the main window still has the keyboard
        QTest::newRow("teclas na principal depois da ação") << true << true;
    }
    void TeclasEsperamPelaJanelaQueAsRetem() {
        QFETCH(bool, volta);
        QFETCH(bool, depois);
        auto principal = std::make_unique<ComCampo>();
        principal->show();
        principal->campo->setFocus();
        auto janela = std::make_unique<ComCampo>();
        bool feita = false;
        auto* inserir = new QPushButton(QStringLiteral("&Inserir"), janela.get());
        janela->layout()->addWidget(inserir);
        AcaoQueSegue(inserir, [&] {
            QDialog seletor(janela.get());
            QTimer::singleShot(0, &seletor, &QDialog::accept);
            seletor.exec();
            // the window manager activates the main window as the picker goes
            principal->activateWindow();
            if (!QTest::qWaitFor([&] { return principal->isActiveWindow(); }, 10000)) return false;
            if (volta) QTimer::singleShot(300, janela.get(), [&] { janela->activateWindow(); });
            janela->campo->clear();
            feita = true;
            return true;
        });
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        janela->campo->setFocus();

        QTest::keyClick(janela->campo, Qt::Key_I, Qt::AltModifier);
        if (depois) {
            QTRY_VERIFY(feita);
            QTest::keyClicks(principal->campo, QStringLiteral("150"));  // where the window system sends them
        } else
            QTest::keyClicks(janela->campo, QStringLiteral("150"));  // held for the window
        // the first key waits for the keyboard to come back; the ones after it follow it at once,
        // well within that wait, not after a wait of their own each
        QTRY_VERIFY_WITH_TIMEOUT(!janela->campo->text().isEmpty(), 15000);
        QTest::qWait(1000);
        QCOMPARE(janela->campo->text(), QStringLiteral("150"));
        QCOMPARE(principal->campo->text(), QString());
    }
};

QTEST_MAIN(TesteTeclasNaSuaJanela)
#include "teclas_na_sua_janela_test.moc"
