// The balance viewer on the demo company: an account's months as the chart holds them, one of its
// cost centres chosen in the list, and a centre's opening balance typed in the centres view
// stored in its balance row with the sums left pending.
#include "chart/ui/verSaldo.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "support/SessaoDemoTeste.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteVerSaldo : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // An analytic account with debits in the year and cost centres: its internal code.
    long ContaComMovimento(bool comCentros) {
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("Conta");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            if (p.Campo(campos::Plano::Tipo).ComoTexto() != "A") continue;
            if (comCentros != (p.Campo(campos::Plano::FlagCentro).ComoTexto() == "S")) continue;
            double soma = 0;
            for (int m = 1; m <= 12; ++m)
                soma += p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Debito)).ComoDouble() +
                        p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble();
            if (soma != 0) return static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong());
        }
        return 0;
    }

private slots:
    void initTestCase() { demo_ = std::make_unique<teste::SessaoDemo>(3, 400); }
    void cleanupTestCase() { demo_.reset(); }

    void MostraOsMesesDaContaEUmCentro() {
        const long codigo = ContaComMovimento(true);
        QVERIFY(codigo > 0);
        QVERIFY(LocalizaConta(S(), db::Valor(codigo), 3, true));
        db::Tabela& p = *S().Fonte.TabPlano;
        const std::string reduzido = p.Campo(campos::Plano::Reduzido).ComoTexto();
        std::array<double, 13> debitos{}, creditos{};
        for (int m = 1; m <= 12; ++m) {
            debitos[static_cast<size_t>(m)] = p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Debito)).ComoDouble();
            creditos[static_cast<size_t>(m)] = p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble();
        }
        const double inicial = p.Campo(campos::Plano::SaldoInicial).ComoDouble();

        auto* v = verSaldo::MostraVisor(S(), nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(v));
        v->DefineVisao(1);
        v->MostraConta({codigo, reduzido, p.Campo(campos::Plano::Conta).ComoTexto(), 1, false});
        QCOMPARE(v->windowTitle(), QStringLiteral("Saldos mensais de %1").arg(demo_->Ano()));
        planilha::Pasta& g = v->Grade()->SS();
        QCOMPARE(g.Sheet(), 1);
        QCOMPARE(g.NumberSRC(1, 2, 4), inicial);
        for (int m = 1; m <= 12; ++m) {
            QCOMPARE(g.NumberSRC(1, m + 2, 2), debitos[static_cast<size_t>(m)]);
            QCOMPARE(g.NumberSRC(1, m + 2, 3), creditos[static_cast<size_t>(m)]);
        }
        QCOMPARE(g.TextSRC(1, 5, 1), std::string("Mar"));
        // the list: the account, then its centres; choosing a centre shows the centre's year
        QComboBox* lista = v->ListaCentros();
        QVERIFY(lista->isEnabled());
        QVERIFY(lista->count() > 1);
        QVERIFY(lista->itemText(0).startsWith(QStringLiteral(" ") + QString::fromStdString(reduzido)));
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Down);
        const std::string centro = lista->currentText().left(6).toStdString();
        QVERIFY(LocalizaSaldoCentro(S(), 1, codigo, centro, true));
        const double debitoCentro =
            S().Fonte.TabSaldosCentro->Campo(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito)).ComoDouble();
        QCOMPARE(g.NumberSRC(1, 5, 2), debitoCentro);
        QCOMPARE(lista->count() > 1, true);  // a centre's year leaves the list as it was
        // Esc closes the viewer
        QSignalSpy fechou(v, &verSaldo::Fechando);
        v->Grade()->SetFocus();
        QTest::keyClick(v->Grade()->Visao(), Qt::Key_Escape);
        QCOMPARE(fechou.count(), 1);
        QTRY_VERIFY(verSaldo::Atual() == nullptr);
    }

    void SaldoInicialDeCentroDigitadoNaGrade() {
        const long codigo = ContaComMovimento(true);
        QVERIFY(LocalizaConta(S(), db::Valor(codigo), 3, true));
        const std::string reduzido = S().Fonte.TabPlano->Campo(campos::Plano::Reduzido).ComoTexto();
        S().SomatoriaPendente = false;
        auto* v = verSaldo::MostraVisor(S(), nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(v));
        v->DefineVisao(2, true);
        v->MostraConta({codigo, reduzido, "", 3, true});
        planilha::Pasta& g = v->Grade()->SS();
        QCOMPARE(g.Sheet(), 6);
        QVERIFY(g.MaxRowS(6) >= 3);
        QVERIFY(v->Inserir()->isEnabled());
        QVERIFY(!v->Copiar()->isEnabled());
        const std::string centro = g.TextSRC(6, 3, 6);
        QSignalSpy pendente(v, &verSaldo::SomatoriaFicouPendente);
        v->Grade()->SetFocus();
        v->Grade()->SetActiveCell(3, 3);
        QCoreApplication::processEvents();
        QTest::keyClick(v->Grade()->Visao(), '1');
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("234,5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(LocalizaSaldoCentro(S(), 1, codigo, centro, true));
        QCOMPARE(S().Fonte.TabSaldosCentro->Campo(campos::SaldoCentros::SaldoInicial).ComoDouble(), 1234.5);
        QCOMPARE(g.TextSRC(6, 3, 3), std::string("1.234,50"));
        QVERIFY(S().SomatoriaPendente);
        QCOMPARE(pendente.count(), 1);
        // a cell outside the value column does not open
        v->Grade()->SetActiveCell(3, 1);
        QTest::keyClick(v->Grade()->Visao(), 'x');
        QVERIFY(!v->Grade()->EmEdicao());
        v->close();
    }
};

QTEST_MAIN(TesteVerSaldo)
#include "ver_saldo_test.moc"
