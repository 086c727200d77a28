// The masked input pop-up typed into as a person would: the mask's literals in place, the cursor
// at the first input place, Enter, Esc, modifier keys ignored, and its placing.
#include "platform/Sessao.h"
#include "shell/ui/MascaraBruvi.h"
#include "support/JanelaTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ledra;
using namespace ledra::ui;
using teste::QuandoModal;

// Drives the pop-up through the session: the mask goes in by RetornoSelecao, the text comes back
// as the result of MostraMascaraBruvi. That call is modal, so the keystrokes are handed to
// QuandoModal beforehand and run while it waits. The placing test builds the window directly
// instead and reads its geometry without showing it.
class TesteMascaraBruvi : public QObject {
    Q_OBJECT

    std::string Digita(Sessao& s, const std::string& modelo, const QString& teclas, bool* cursorInicial = nullptr,
                       int cursorEsperado = 0) {
        s.RetornoSelecao = modelo;
        QuandoModal([&](QWidget* w) {
            auto* j = qobject_cast<MascaraBruvi*>(w);
            QVERIFY(j);
            // Read before the first key, since typing moves the cursor.
            if (cursorInicial) *cursorInicial = j->Caixa()->cursorPosition() == cursorEsperado;
            QTest::keyClicks(j->Caixa(), teclas);
            QTest::keyClick(j->Caixa(), Qt::Key_Return);
        });
        return MostraMascaraBruvi(s);
    }

private slots:
    void PontosDaMascaraEntreOsDigitos() {
        Sessao s;
        s.CelulaMascara = {1500, 1500, 300, 3000};
        bool cursor = false;
        // Eight digits fill the eight # places and the dots are never typed.
        const std::string r = Digita(s, "#.#.##.####", QStringLiteral("12345678"), &cursor, 0);
        QVERIFY(cursor);
        QCOMPARE(QString::fromStdString(r), QStringLiteral("1.2.34.5678"));
    }

    void LiteralInicialPoeOCursorDepoisDele() {
        Sessao s;
        bool cursor = false;
        // The parenthesis takes position 0, so the first input place is 1.
        const std::string r = Digita(s, "(###\r\n", QStringLiteral("123"), &cursor, 1);
        QVERIFY(cursor);
        QCOMPARE(QString::fromStdString(r), QStringLiteral("(123"));
    }

    void LiteralEspecialDoQtApareceComoEle() {
        Sessao s;
        // A is itself an input code in Qt's masks, so it must be escaped to stay a literal; @
        // below is a place that accepts the letter Z.
        const std::string r = Digita(s, "A.##\r\n", QStringLiteral("45"));
        QCOMPARE(QString::fromStdString(r), QStringLiteral("A.45"));
        const std::string x = Digita(s, "@-#\r\n", QStringLiteral("Z7"));
        QCOMPARE(QString::fromStdString(x), QStringLiteral("Z-7"));
    }

    void EscDevolveVazioETeclasComModificadorSaoIgnoradas() {
        Sessao s;
        s.RetornoSelecao = "##\r\n";
        bool aindaAberta = false;
        QuandoModal([&](QWidget* w) {
            auto* j = qobject_cast<MascaraBruvi*>(w);
            QTest::keyClicks(j->Caixa(), QStringLiteral("12"));
            QTest::keyClick(j->Caixa(), Qt::Key_Return, Qt::ShiftModifier);
            QTest::keyClick(j->Caixa(), Qt::Key_Escape, Qt::ControlModifier);
            // Taken before the plain Esc; it starts false, so the test also fails if the window
            // never opened.
            aindaAberta = j->isVisible();
            QTest::keyClick(j->Caixa(), Qt::Key_Escape);
        });
        QVERIFY(MostraMascaraBruvi(s).empty());
        QVERIFY(aindaAberta);
    }

    void Posicionamento() {
        Sessao s;
        s.CelulaMascara = {1500, 3000, 300, 2250};  // top, left, height, width (twips)
        s.RetornoSelecao = "#.#";
        MascaraBruvi sobre(s);
        QVERIFY(!sobre.Centrada());
        // At 15 twips a pixel, left 3000, top 1500, width 2250 and height 300 give 200, 100, 150
        // and 20.
        QCOMPARE(sobre.geometry(), QRect(200, 100, 150, 20));
        QVERIFY(sobre.Caixa()->styleSheet().contains(QStringLiteral("red")));
        // The cell is unchanged: the trailing line break alone selects the centred form without
        // the red style.
        s.RetornoSelecao = "#.#\r\n";
        MascaraBruvi centrada(s);
        QVERIFY(centrada.Centrada());
        QVERIFY(centrada.Caixa()->styleSheet().isEmpty());
    }

    void ModeloComPontoEVirgulaNaoAbre() {
        Sessao s;
        s.RetornoSelecao = "##;##\r\n";
        // Semicolon ends the mask proper in Qt's syntax. No keystrokes are scheduled here, so a
        // window that did open would block the call.
        QVERIFY(MostraMascaraBruvi(s).empty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(TesteMascaraBruvi)
#include "mascara_bruvi_test.moc"
