// The page setup of the chart models as a person uses it: a new chart's values, the unit labels,
// margins typed and left, OK and Cancel.
#include "platform/Sessao.h"
#include "shell/ConfiguraPagina.h"
#include "shell/ui/SelectPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace ledra;
using namespace ledra::ui;

// Checks the page setup window against the session record it edits: opening shows the record, OK
// writes the boxes back and sets ParametroForm to 1, and Cancel leaves both as they were. Each
// test has its own Sessao, declared before the window so that it outlives it. Margin boxes 0 to 3
// are top, bottom, left and right; centring box 0 is horizontal and 1 vertical.
class TesteSelectPrinter : public QObject {
    Q_OBJECT

    // Types a margin into box i and leaves it with Tab; the text the box then shows.
    static QString DigitaMargem(SelectPrinter& j, int i, const QString& texto) {
        // The box must really have the focus, because it is leaving it with Tab that makes the
        // window check and reformat the text.
        j.Margem(i)->setFocus();
        QApplication::processEvents();
        // Selects the old text so that the typed one replaces it instead of being added to it.
        QTest::keyClick(j.Margem(i), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(j.Margem(i), texto);
        QTest::keyClick(j.Margem(i), Qt::Key_Tab);
        QApplication::processEvents();
        return j.Margem(i)->text();
    }

private slots:
    void GraficoNovo() {
        Sessao s;
        PadraoNovoGrafico(s.ConfiguracaoPagina);
        // The measure is passed in so that the labels and expected texts do not depend on the
        // locale of the machine running the test.
        SelectPrinter j(s, nullptr, MedidaMetrica);
        QCOMPARE(j.windowTitle(), QStringLiteral("Configuração de Página"));
        QVERIFY(j.Escala(0)->isChecked());
        QVERIFY(j.Orientacao(0)->isChecked());
        QVERIFY(j.Leiaute(0)->isChecked());
        QVERIFY(j.Centrar(0)->isChecked());
        QVERIFY(j.Centrar(1)->isChecked());
        const QString margens[4] = {"02,00", "02,00", "01,50", "01,50"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(j.Margem(i)->text(), margens[i]);
            QCOMPARE(j.Unidade(i)->text(), QStringLiteral("cm"));
        }
        QCOMPARE(s.ParametroForm, 0);
    }

    void UnidadesPelaMedida() {
        Sessao s;
        SelectPrinter pol(s, nullptr, MedidaPolegadas);
        QCOMPARE(pol.Unidade(3)->text(), QStringLiteral("pol"));
        SelectPrinter outra(s, nullptr, MedidaDesconhecida);
        QCOMPARE(outra.Unidade(0)->text(), QStringLiteral("?"));
        // by default the locale's own setting
        SelectPrinter local(s);
        // The expected label is worked out from the locale too, so the test holds on a metric or
        // an inch system.
        QCOMPARE(local.Unidade(0)->text(),
                 QString::fromStdString(UnidadeMedida(SelectPrinter::MedidaDoLocal())));
    }

    void MargensDigitadas() {
        Sessao s;
        PadraoNovoGrafico(s.ConfiguracaoPagina);
        SelectPrinter j(s, nullptr, MedidaMetrica);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // 15 is still accepted, while 15,01 is refused and the box returns to its earlier 02,00.
        // Text that is no number is refused the same way. An accepted value is rewritten with two
        // decimals but no leading zero, so 2,5 becomes 2,50.
        QCOMPARE(DigitaMargem(j, 0, "15"), QStringLiteral("15,00"));
        QCOMPARE(DigitaMargem(j, 1, "15,01"), QStringLiteral("02,00"));
        QCOMPARE(DigitaMargem(j, 2, "metade"), QStringLiteral("01,50"));
        QCOMPARE(DigitaMargem(j, 3, "2,5"), QStringLiteral("2,50"));
        // Vertical unticked alone
        j.Centrar(1)->setFocus();
        QTest::keyClick(j.Centrar(1), Qt::Key_Space);
        QVERIFY(!j.Centrar(1)->isChecked());
        QTest::mouseClick(j.BotaoOk(), Qt::LeftButton);
        QCOMPARE(s.ParametroForm, 1);
        const TipoConfiguracaoPagina& c = s.ConfiguracaoPagina;
        QCOMPARE(c.MargemSuperior, 15.0);
        // The refused entries left no trace: bottom and left are stored with the values the record
        // had before.
        QCOMPARE(c.MargemInferior, 2.0);
        QCOMPARE(c.MargemEsquerda, 1.5);
        QCOMPARE(c.MargemDireita, 2.5);
        QVERIFY(c.CentrarHorizontal);
        QVERIFY(!c.CentrarVertical);
    }

    void CancelarDeixaORegistro() {
        Sessao s;
        PadraoNovoGrafico(s.ConfiguracaoPagina);
        SelectPrinter j(s, nullptr, MedidaMetrica);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // A new chart starts with option 0 in each group, so every choice here differs from the
        // record and would show up if Cancel wrote it.
        j.Orientacao(1)->setChecked(true);
        j.Escala(2)->setChecked(true);
        j.Leiaute(1)->setChecked(true);
        j.Centrar(0)->setChecked(false);
        DigitaMargem(j, 0, "7");
        QTest::keyClick(&j, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(s.ParametroForm, 0);
        QCOMPARE(s.ConfiguracaoPagina.Orientacao, int16_t(0));
        QCOMPARE(s.ConfiguracaoPagina.Escala, int16_t(0));
        QVERIFY(!s.ConfiguracaoPagina.LeiauteImpressao);
        QVERIFY(s.ConfiguracaoPagina.CentrarHorizontal);
        QCOMPARE(s.ConfiguracaoPagina.MargemSuperior, 2.0);
    }

    void OkSemMudancasComAltK() {
        Sessao s;
        PadraoNovoGrafico(s.ConfiguracaoPagina);
        SelectPrinter j(s, nullptr, MedidaMetrica);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QTest::keyClick(&j, Qt::Key_K, Qt::AltModifier);
        QCOMPARE(s.ParametroForm, 1);
        // The box showed 01,50, so an untouched margin survives the trip to text with a decimal
        // comma and back to a number.
        QCOMPARE(s.ConfiguracaoPagina.MargemEsquerda, 1.5);
    }
};

// The Q_OBJECT class lives in this .cpp, so its moc output has to be included after the class for
// the test to link.
QTEST_MAIN(TesteSelectPrinter)
#include "select_printer_test.moc"
