// A key typed as a box closes reaches the window the keyboard goes back to. The window system sends
// a key to the window that has the keyboard; typed at once after the key that closes a box (a
// picker's Enter, a waiting window's Cancelar), it may reach the program only once the box is gone,
// addressed to it. It goes to the window the keyboard settles on, not lost with the box.
//
// Needs an X server with a window manager, where the key is typed from outside with xdotool: run by
// e2e.teclas_de_caixa_fechada; skipped elsewhere.
#include "platform/ui/TeclasRetidas.h"
#include "ui/JanelaComCampo.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace ledra::ui;

class TesteTeclasDeCaixaFechada : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("precisa de um servidor X com gerenciador de janelas (e2e.teclas_de_caixa_fechada)");
        TeclasRetidas::VigiaPressoes();
    }

    // Rows: the box hidden as a dialog's accept hides it, or deleted at once.
    void TeclaDigitadaAoFecharVaiParaAJanelaDeVolta_data() {
        QTest::addColumn<bool>("apagada");
        QTest::newRow("caixa fechada") << false;
        QTest::newRow("caixa apagada") << true;
    }
    void TeclaDigitadaAoFecharVaiParaAJanelaDeVolta() {
        QFETCH(bool, apagada);
        ComCampo janela;
        janela.setWindowTitle(QStringLiteral("Janela"));
        janela.resize(320, 80);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.campo->setFocus();
        QPointer<QDialog> caixa = new QDialog(&janela);
        caixa->setWindowTitle(QStringLiteral("Caixa"));
        (new QVBoxLayout(caixa))->addWidget(new QLineEdit(caixa));
        bool digitada = false;
        QTimer::singleShot(0, caixa, [&] {
            if (!QTest::qWaitForWindowActive(caixa)) return caixa->reject();
            // typed while the box has the keyboard, read by the program after the box has gone
            digitada = QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("1")}) == 0;
            if (apagada)
                delete caixa.data();
            else
                caixa->accept();
        });
        caixa->exec();
        QVERIFY(digitada);
        QTRY_COMPARE_WITH_TIMEOUT(janela.campo->text(), QStringLiteral("1"), 10000);
        delete caixa.data();
    }
};

QTEST_MAIN(TesteTeclasDeCaixaFechada)
#include "teclas_de_caixa_fechada_test.moc"
