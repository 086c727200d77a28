// The results window of the closing batch (992) on the demo after December's closing, driven as a
// person uses it: accounts typed into its box one after another and confirmed with Enter; each
// shows its own description and its own month-end balances in the months of the batch.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>

#include "periodic/LotesReservados.h"
#include "periodic/ui/pcsResultados.h"
#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

// Selects the box's text, types `texto` over it and confirms with Enter, the focus staying in the
// box.
void DigitaEConfirma(QLineEdit* caixa, const QString& texto) {
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caixa, texto);
    QTest::keyClick(caixa, Qt::Key_Return);
    QApplication::processEvents();
}

}  // namespace

class TestePcsResultados : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo;

    // The window shows `conta`'s description and, month by month, the batch's day and the
    // account's balance where the batch has a cover, nothing elsewhere.
    void MostraAConta(pcsResultados& j, const std::string& conta) {
        std::string descricao;
        const auto esperado = ResultadosConta(demo->S(), 992, conta, &descricao);
        QVERIFY(esperado.has_value());
        QCOMPARE(j.Conta()->text(), QString::fromStdString(conta));
        QCOMPARE(j.Descricao()->text(), QString::fromStdString(DescricaoResultados(descricao)));
        const planilha::Pasta& p = j.Grade()->SS();
        int comCapa = 0;
        for (int m = 1; m <= 12; ++m) {
            const MesResultado& r = (*esperado)[static_cast<size_t>(m)];
            if (!r.TemCapa) {
                QVERIFY2(p.TextRC(m, 3).empty(), qPrintable(QString::number(m)));
                continue;
            }
            ++comCapa;
            QCOMPARE(p.NumberRC(m, 2), double(r.Dia));
            QCOMPARE(p.NumberRC(m, 3), r.Saldo);
        }
        QVERIFY(comCapa > 0);
    }

private slots:
    void initTestCase() {
        demo = std::make_unique<teste::SessaoDemo>(12, 120);
        QVERIFY(demo->ApuraExercicio());
    }
    void cleanupTestCase() { demo.reset(); }

    void CadaContaConfirmadaComEnterMostraOsSeusSaldos() {
        Sessao& s = demo->S();
        s.ParametroForm = 992;
        const std::string caixa = demo->ContaDoPlano("Caixa geral");
        const std::string banco = demo->ContaDoPlano("Banco do Brasil S.A.");
        QVERIFY(!caixa.empty() && !banco.empty());
        // the two accounts differ where the window shows them
        const auto deCaixa = ResultadosConta(s, 992, caixa), deBanco = ResultadosConta(s, 992, banco);
        QVERIFY(deCaixa && deBanco);
        QVERIFY((*deCaixa)[12].Saldo != (*deBanco)[12].Saldo);

        pcsResultados j(s);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.Conta()->setFocus();
        QApplication::processEvents();
        QVERIFY(j.Conta()->hasFocus());

        DigitaEConfirma(j.Conta(), QString::fromStdString(caixa));
        MostraAConta(j, caixa);
        // a second account confirmed with Enter, the focus never leaving the box
        DigitaEConfirma(j.Conta(), QString::fromStdString(banco));
        MostraAConta(j, banco);
        // and the first again
        DigitaEConfirma(j.Conta(), QString::fromStdString(caixa));
        MostraAConta(j, caixa);
        // an account that does not exist: the box emptied, the description says so, no balance
        DigitaEConfirma(j.Conta(), QStringLiteral("9.9.99"));
        QCOMPARE(j.Conta()->text(), QString());
        QCOMPARE(j.Descricao()->text(), QStringLiteral("Conta Inexistente..."));
        for (int m = 1; m <= 12; ++m) QVERIFY(j.Grade()->SS().TextRC(m, 3).empty());
        // then a real one again, this time confirmed by leaving the box
        QTest::keyClicks(j.Conta(), QString::fromStdString(banco));
        j.Conta()->clearFocus();
        QApplication::processEvents();
        MostraAConta(j, banco);
    }
};

QTEST_MAIN(TestePcsResultados)
#include "pcs_resultados_test.moc"
