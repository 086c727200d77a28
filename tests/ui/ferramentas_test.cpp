// The calculator and the calendar on screen, driven as a person would: keys and clicks on the
// calculator's face, the flash, the drag onto a register, the clipboard, closing and reopening;
// the tools opened from the main window; F10 in a picker, in the batch picker and in the calendar
// opening the one modal calculator.
#include "core/Datas.h"
#include "platform/Sessao.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/JanelaSeletor.h"
#include "shell/ui/MDISistema.h"
#include "shell/ui/SelectLote.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"
#include "tools/CalculadoraRPN.h"
#include "tools/ui/HP.h"
#include "tools/ui/frmCalendario.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

using namespace ledra;
using namespace ledra::ui;
using namespace ledra::teste;

namespace {

// A window of the picker family with nothing but the keys every picker sees first.
class JanelaDaFamilia : public JanelaSeletor {
public:
    JanelaDaFamilia() : JanelaSeletor(nullptr) {
        setModal(false);
        resize(200, 100);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!TeclaDaJanela(e)) JanelaSeletor::keyPressEvent(e);
    }
};

void Teclas(QWidget* w, const QString& texto) {
    for (QChar c : texto) QTest::keyClick(w, c.toLatin1());
}

// Runs `f` on the modal calculator as soon as it is up.
void QuandoCalculadora(std::function<void(HP*)> f) {
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        if (auto* hp = qobject_cast<HP*>(QApplication::activeModalWidget())) {
            t->stop();
            t->deleteLater();
            hp->activateWindow();
            (void)QTest::qWaitForWindowActive(hp);
            f(hp);
        }
    });
    t->start();
}

// Drops the display's drag on register display `indice`.
void Solta(HP& hp, int indice, const QString& texto) {
    QMimeData dados;
    dados.setText(texto);
    dados.setData("application/x-ledra-hp-visor", texto.toUtf8());
    QLabel* alvo = hp.Botao(indice);
    const QPointF meio = QRectF(alvo->rect()).center();
    QDragEnterEvent entra(meio.toPoint(), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &entra);
    QVERIFY(entra.isAccepted());
    QDropEvent solta(meio, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &solta);
}

}  // namespace

class TesteFerramentas : public QObject {
    Q_OBJECT

    std::unique_ptr<SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

private slots:
    void initTestCase() {
        InstalaRegraDasTeclas();  // the program's rule of the keys: F10 among them
        demo_ = std::make_unique<SessaoDemo>();
        S().RelogioSistema = [] { return SerialDeDia(2024, 3, 5) + 0.5; };
    }
    void cleanupTestCase() { demo_.reset(); }
    void init() { demo_->mensagens.Limpa(); }

    void TeclasDoTecladoNaFace() {
        CalculadoraRPN estado;
        HP hp(estado, &demo_->mensagens);
        hp.show();
        QVERIFY(QTest::qWaitForWindowActive(&hp));
        QCOMPARE(hp.windowTitle(), QStringLiteral("Calculadora"));
        QCOMPARE(hp.Visor()->text(), QStringLiteral("0,00"));
        QCOMPARE(hp.Botao(HpUnidadePrazo)->text(), QStringLiteral("Meses"));

        Teclas(&hp, "5");
        QTest::keyClick(&hp, Qt::Key_Return);
        Teclas(&hp, "3");
        QTest::keyClick(&hp, Qt::Key_Minus);
        QCOMPARE(hp.Visor()->text(), QStringLiteral("2,00"));

        // Tab changes the sign and stays in the calculator; "," types the decimal point
        Teclas(&hp, "2,5");
        QTest::keyClick(&hp, Qt::Key_Tab);
        Teclas(&hp, "1");
        QCOMPARE(hp.Visor()->text(), QStringLiteral("-2,51"));
        QVERIFY(hp.hasFocus());

        // the keypad's operators and the keypad digits
        QTest::keyClick(&hp, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(&hp, Qt::Key_4, Qt::KeypadModifier);
        QTest::keyClick(&hp, Qt::Key_Asterisk, Qt::KeypadModifier);
        QCOMPARE(hp.Visor()->text(), QStringLiteral("-10,04"));
        // "/" takes the two values under the result: -10,04 / 2 (the 2 of 5 - 3, which the
        // +/- left alone)
        QTest::keyClick(&hp, Qt::Key_Slash);
        QVERIFY(std::abs(estado.X() - -5.02) < 1e-9);
        // "*" typed on the main keyboard (Shift+8 on the Brazilian layout) and with no modifier
        // multiplies as the keypad's does; "+" with Shift adds
        Teclas(&hp, "2");
        QTest::keyClick(&hp, Qt::Key_Asterisk, Qt::ShiftModifier);
        QVERIFY(std::abs(estado.X() - -10.04) < 1e-9);
        Teclas(&hp, "2");
        QTest::keyClick(&hp, Qt::Key_Asterisk);
        QVERIFY(std::abs(estado.X() - -20.08) < 1e-9);
        Teclas(&hp, "1");
        QTest::keyClick(&hp, Qt::Key_Plus, Qt::ShiftModifier);
        QVERIFY(std::abs(estado.X() - -19.08) < 1e-9);

        // Alt stores, Shift+5 stores the rate, Ctrl calculates, Ctrl+Enter switches to days
        Teclas(&hp, "1000");
        QTest::keyClick(&hp, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(hp.Botao(HpVisorVa)->text(), QStringLiteral("1.000,00"));
        Teclas(&hp, "1");
        QTest::keyClick(&hp, Qt::Key_Percent, Qt::ShiftModifier);
        Teclas(&hp, "12");
        QTest::keyClick(&hp, Qt::Key_N, Qt::AltModifier);
        Teclas(&hp, "0");
        QTest::keyClick(&hp, Qt::Key_R, Qt::AltModifier);
        QTest::keyClick(&hp, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(hp.Botao(HpVisorVa + 1)->text(), QStringLiteral("1.126,83"));
        QTest::keyClick(&hp, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(hp.Botao(HpUnidadePrazo)->text(), QStringLiteral("Dias"));
        QTest::keyClick(&hp, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(hp.Visor()->text(), QStringLiteral("1.004,01"));
        QTest::keyClick(&hp, Qt::Key_5, Qt::ControlModifier);
        QCOMPARE(hp.Botao(HpVisorVa + 3)->text(), QStringLiteral("1,00"));

        // Alt+G: radians; the arrows change the decimal places
        QTest::keyClick(&hp, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(hp.Botao(HpIndicadorAngulo)->text(), QStringLiteral("Rad"));
        QTest::keyClick(&hp, Qt::Key_Left);
        QCOMPARE(estado.Decimais(), 3);
        QTest::keyClick(&hp, Qt::Key_Right);
        QTest::keyClick(&hp, Qt::Key_Right);
        QCOMPARE(estado.Decimais(), 1);

        // = N with Va and Vf both positive: message 38, the stack cleared, the registers kept
        Teclas(&hp, "5");
        QTest::keyClick(&hp, Qt::Key_F, Qt::AltModifier);
        QTest::keyClick(&hp, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{38});
        QCOMPARE(hp.Visor()->text(), QStringLiteral("0,0"));
        QCOMPARE(estado.Va(), 1000.0);

        // a key outside the table does nothing; Esc closes
        QTest::keyClick(&hp, Qt::Key_F5);
        QVERIFY(hp.isVisible());
        QTest::keyClick(&hp, Qt::Key_Escape);
        QVERIFY(!hp.isVisible());
    }

    void CliqueNaTeclaPiscaETeclaDuranteOPiscarAge() {
        CalculadoraRPN estado;
        HP hp(estado, &demo_->mensagens);
        hp.show();
        QVERIFY(QTest::qWaitForWindowActive(&hp));
        QTest::mouseClick(hp.Botao(7), Qt::LeftButton);
        QVERIFY(hp.Retangulo()->isVisible());
        QCOMPARE(hp.Retangulo()->geometry(), hp.Botao(7)->geometry());
        // a key pressed during the flash acts at once, and the flash moves to it
        QTest::mouseClick(hp.Botao(HpRaiz), Qt::LeftButton);
        QCOMPARE(hp.Retangulo()->geometry(), hp.Botao(HpRaiz)->geometry());
        QCOMPARE(hp.Visor()->text(), QStringLiteral("2,65"));
        QTRY_VERIFY_WITH_TIMEOUT(!hp.Retangulo()->isVisible(), 1000);
        // a failing key clears without a flash
        QTest::mouseClick(hp.Botao(0), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!hp.Retangulo()->isVisible(), 1000);
        QTest::mouseClick(hp.Botao(HpLogaritmo), Qt::LeftButton);
        QVERIFY(!hp.Retangulo()->isVisible());
        QCOMPARE(hp.Visor()->text(), QStringLiteral("0,00"));
    }

    void ArrastarOVisorParaUmRegistroEAreaDeTransferencia() {
        CalculadoraRPN estado;
        HP hp(estado, &demo_->mensagens);
        hp.show();
        QVERIFY(QTest::qWaitForWindowActive(&hp));
        Teclas(&hp, "7");
        QTest::keyClick(&hp, Qt::Key_Return);
        Teclas(&hp, "8");
        QTest::keyClick(&hp, Qt::Key_Return);
        Teclas(&hp, "1,5");
        Solta(hp, HpVisorVa + 3, hp.Visor()->text());
        QCOMPARE(estado.Taxa(), 1.5);
        QCOMPARE(hp.Botao(HpVisorVa + 3)->text(), QStringLiteral("1,50"));
        QCOMPARE(estado.X(), 7.0);  // as Shift+5: the stack dropped a level
        // a drop that is not the display's does nothing
        QMimeData alheio;
        alheio.setText("99");
        QDropEvent solta(QPointF(5, 5), Qt::CopyAction, &alheio, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(hp.Botao(HpVisorVa), &solta);
        QCOMPARE(estado.Va(), 0.0);

        // Ctrl+C writes the value with a decimal comma; Ctrl+V reads any typed amount
        Teclas(&hp, "1234,5");
        QTest::keyClick(&hp, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1234,5"));
        QGuiApplication::clipboard()->setText(QStringLiteral("2.000,25"));
        QTest::mouseClick(hp.Botao(HpCola), Qt::LeftButton);
        QCOMPARE(hp.Visor()->text(), QStringLiteral("2.000,25"));
    }

    void AFerramentaDaBarraEOF10GuardamSeusValores() {
        MDISistema janela(S());
        janela.MostraJanela();
        EstadoHP() = CalculadoraRPN();
        EstadoCalculadoraHP() = CalculadoraRPN();

        janela.Ferramenta("ID_184")->trigger();
        QPointer<QWidget> aberta = janela.JanelaDona("HP");
        auto* hp = qobject_cast<HP*>(aberta.data());
        QVERIFY(hp);
        QVERIFY(hp->isVisible() && !hp->isModal());
        QVERIFY(QTest::qWaitForWindowActive(hp));
        Teclas(hp, "7");
        QTest::keyClick(hp, Qt::Key_Right);  // one place fewer
        QTest::keyClick(hp, Qt::Key_G, Qt::AltModifier);
        QTest::keyClick(hp, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(hp, Qt::Key_Escape);
        QTRY_VERIFY(!aberta);

        // opened again: the last value and decimal places, degrees and months again
        janela.Ferramenta("ID_184")->trigger();
        hp = qobject_cast<HP*>(janela.JanelaDona("HP"));
        QVERIFY(hp);
        QCOMPARE(hp->Visor()->text(), QStringLiteral("7,0"));
        QCOMPARE(hp->Botao(HpIndicadorAngulo)->text(), QString());
        QCOMPARE(hp->Botao(HpUnidadePrazo)->text(), QStringLiteral("Meses"));
        // the F10 calculator is another one
        QCOMPARE(EstadoCalculadoraHP().X(), 0.0);
        janela.UnloadMEs();
        QVERIFY(!janela.JanelaDona("HP"));
    }

    void F10NaFamiliaDosSeletoresENoSeletorDeLotesAbreAMesmaCalculadora() {
        MDISistema janela(S());  // installs the calculator
        EstadoCalculadoraHP() = CalculadoraRPN();

        JanelaDaFamilia familia;
        familia.show();
        QVERIFY(QTest::qWaitForWindowActive(&familia));
        bool viu = false;
        QuandoCalculadora([&](HP* hp) {
            viu = hp->objectName() == QStringLiteral("CalculadoraHP");
            QCOMPARE(hp->Visor()->text(), QStringLiteral("0,00"));
            Teclas(hp, "42");
            QTest::keyClick(hp, Qt::Key_Escape);
        });
        QTest::keyClick(&familia, Qt::Key_F10);
        QVERIFY(viu);
        QCOMPARE(EstadoCalculadoraHP().X(), 42.0);

        SelectLote lotes(S());
        lotes.show();
        lotes.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&lotes));
        QTRY_VERIFY(lotes.Ativada());
        QString mostrado;
        QuandoCalculadora([&](HP* hp) {
            mostrado = hp->Visor()->text();
            QTest::keyClick(hp, Qt::Key_Escape);
        });
        QTest::keyClick(lotes.Grade()->Visao(), Qt::Key_F10);
        QCOMPARE(mostrado, QStringLiteral("42,00"));
        QVERIFY(lotes.isVisible());
        lotes.reject();
    }

    void CalendarioAbreHojeEEscreveODiaPorExtenso() {
        MDISistema janela(S());
        janela.MostraJanela();
        janela.Ferramenta("ID_183")->trigger();
        auto* cal = qobject_cast<frmCalendario*>(janela.JanelaDona("frmCalendario"));
        QVERIFY(cal);
        QVERIFY(cal->isVisible() && !cal->isModal());
        QCOMPARE(cal->windowTitle(), QStringLiteral("Calendário"));
        QCOMPARE(cal->MV()->selectedDate(), QDate(2024, 3, 5));
        QCOMPARE(cal->Label1()->text(), QStringLiteral("05 de março de 2024"));
        QCOMPARE(cal->MV()->minimumDate(), QDate(1753, 1, 1));
        QCOMPARE(cal->MV()->maximumDate(), QDate(9999, 12, 31));

        cal->MV()->setSelectedDate(QDate(2000, 1, 1));
        QCOMPARE(cal->Label1()->text(), QStringLiteral("01 de janeiro de 2000"));

        // F10 while the month view has the focus: the modal calculator, then back to the calendar
        QVERIFY(QTest::qWaitForWindowActive(cal));
        bool viu = false;
        QuandoCalculadora([&](HP* hp) {
            viu = true;
            QTest::keyClick(hp, Qt::Key_Escape);
        });
        auto* dias = cal->MV()->findChild<QTableView*>();
        QVERIFY(dias);
        QTest::keyClick(dias, Qt::Key_F10);
        QVERIFY(viu);
        QVERIFY(cal->isVisible());
        QCOMPARE(cal->MV()->selectedDate(), QDate(2000, 1, 1));

        QTest::mouseClick(cal->BotaoFechar(), Qt::LeftButton);
        QTRY_VERIFY(!janela.JanelaDona("frmCalendario"));
    }
};

QTEST_MAIN(TesteFerramentas)
#include "ferramentas_test.moc"
