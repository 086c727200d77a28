// The balance viewer on the demo company: an account's months as the chart holds them, one of its
// cost centres chosen in the list, and a centre's opening balance typed in the centres view
// stored in its balance row with the sums left pending, never with a key typed at once after
// Inserir's or Copiar's access key.
#include "chart/VisorSaldos.h"
#include "chart/ui/verSaldo.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroCcu.h"
#include "shell/ui/SelectConta.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QComboBox>
#include <QLineEdit>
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

    // An analytic account with debits in the year and cost centres: its internal code (`depois`
    // such accounts passed over).
    long ContaComMovimento(bool comCentros, int depois = 0) {
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("Conta");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            if (p.Campo(campos::Plano::Tipo).ComoTexto() != "A") continue;
            if (comCentros != (p.Campo(campos::Plano::FlagCentro).ComoTexto() == "S")) continue;
            double soma = 0;
            for (int m = 1; m <= 12; ++m)
                soma += p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Debito)).ComoDouble() +
                        p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble();
            if (soma != 0 && depois-- == 0) return static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong());
        }
        return 0;
    }

    // The viewer, active, on the cost centres' balances of the account `codigo` (null when it is
    // not in the chart or the viewer did not become active).
    verSaldo* VisorDosCentros(long codigo) {
        if (!LocalizaConta(S(), db::Valor(codigo), 3, true)) return nullptr;
        const std::string reduzido = S().Fonte.TabPlano->Campo(campos::Plano::Reduzido).ComoTexto();
        auto* v = verSaldo::MostraVisor(S(), nullptr);
        if (!QTest::qWaitForWindowExposed(v)) return nullptr;
        v->activateWindow();
        if (!QTest::qWaitForWindowActive(v)) return nullptr;
        v->DefineVisao(2, true);
        v->MostraConta({codigo, reduzido, "", 3, true});
        return v;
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
    // A close with a centre's amount being typed stores it as Enter would, by the title bar and by
    // "Fechar"; a text the cell refuses keeps the window open on the cell with what was typed.
    void FecharGuardaOValorDigitado() {
        const long codigo = ContaComMovimento(true);
        for (const bool pelaBarra : {true, false}) {
            const QString caminho = pelaBarra ? QStringLiteral("barra de título") : QStringLiteral("Fechar");
            auto* v = VisorDosCentros(codigo);
            QVERIFY(v);
            planilha::Pasta& g = v->Grade()->SS();
            QCOMPARE(g.Sheet(), 6);
            const std::string centro = g.TextSRC(6, 3, 6);
            const auto fecha = [&] {
                if (pelaBarra) v->close();
                else QTest::mouseClick(v->Fechar(), Qt::LeftButton);
                QCoreApplication::processEvents();
            };
            const auto digita = [&](const QString& texto) {
                v->Grade()->SetFocus();
                v->Grade()->SetActiveCell(3, 3);
                QCoreApplication::processEvents();
                QTest::keyClick(v->Grade()->Visao(), texto.at(0).toLatin1());
                QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
                QVERIFY(v->Grade()->EmEdicao());
            };
            // refused: the window stays, the cell in edit with the text
            digita(QStringLiteral("abc"));
            fecha();
            QVERIFY2(demo_->mensagens.Numeros() == std::vector<int>{85}, qPrintable(caminho));
            demo_->mensagens.Limpa();
            QVERIFY2(verSaldo::Atual() == v && v->isVisible(), qPrintable(caminho));
            QVERIFY2(v->Grade()->EmEdicao(), qPrintable(caminho));
            QCOMPARE(v->Grade()->EditorAtivo()->text(), QStringLiteral("abc"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!v->Grade()->EmEdicao());
            // an amount: stored as the window closes
            const double valor = pelaBarra ? 4321.5 : 5432.25;
            digita(pelaBarra ? QStringLiteral("4321,5") : QStringLiteral("5432,25"));
            fecha();
            QTRY_VERIFY2(verSaldo::Atual() == nullptr, qPrintable(caminho));
            QVERIFY(LocalizaSaldoCentro(S(), 1, codigo, centro, true));
            QCOMPARE(S().Fonte.TabSaldosCentro->Campo(campos::SaldoCentros::SaldoInicial).ComoDouble(), valor);
        }
    }

    // A centre's amount in edit, Alt+I or Alt+C and at once a key more, as a fast typist does: the
    // button acts a moment after its key, and the cell being typed in has the keys meanwhile. The
    // amount stored is the one typed before the key; the key is the picker's, once it has the
    // keys. The picker given up with Esc, the next amount typed at once ("7", while the button's
    // action still ends) goes to the grid, where the cursor is put back: nothing was refused, so
    // nothing typed is dropped. Copiar is offered for an account whose centres lack the catch-all
    // row.
    void InserirECopiarComOSeguinteDigitadoDeUmaVez_data() {
        QTest::addColumn<bool>("copiar");
        QTest::newRow("Inserir") << false;
        QTest::newRow("Copiar") << true;
    }
    void InserirECopiarComOSeguinteDigitadoDeUmaVez() {
        QFETCH(bool, copiar);
        // an account of its own: the catch-all row of the one the other cases use stays
        const long codigo = ContaComMovimento(true, 1);
        QVERIFY(codigo > 0);
        if (copiar && LocalizaSaldoCentro(S(), 1, codigo, visor::CentroGeral, true))
            S().Fonte.TabSaldosCentro->Delete();
        auto* v = VisorDosCentros(codigo);
        QVERIFY(v);
        planilha::Pasta& g = v->Grade()->SS();
        QCOMPARE(g.Sheet(), 6);
        QVERIFY(g.MaxRowS(6) >= 3);
        QVERIFY((copiar ? v->Copiar() : v->Inserir())->isEnabled());
        const std::string centro = g.TextSRC(6, 3, 6);
        v->Grade()->SetFocus();
        v->Grade()->SetActiveCell(3, 3);
        QCoreApplication::processEvents();
        QTest::keyClick(v->Grade()->Visao(), '2');
        QVERIFY(v->Grade()->EmEdicao());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("000"));
        bool abriu = false;
        const auto responde = [&abriu, v](QDialog* seletor) {
            abriu = true;
            teste::FechaAoSair fecha{seletor};
            QTRY_VERIFY_WITH_TIMEOUT(seletor->isActiveWindow(), 20000);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // the Esc reaches the picker behind the key held for it
            QTRY_VERIFY(!seletor->isVisible());
            QTest::keyClick(v->Grade()->Visao(), '7');
        };
        SeletorContaQt seletor(v);  // the program's account picker, for this case only
        S().Seletor = &seletor;
        const std::shared_ptr<void> solta(nullptr, [this](void*) { S().Seletor = nullptr; });
        if (copiar) teste::QuandoAbrir<SelectConta>(responde);
        else teste::QuandoAbrir<CadastroCcu>(responde);
        QTest::keyClick(QApplication::focusWidget(), copiar ? Qt::Key_C : Qt::Key_I, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QTRY_VERIFY(abriu);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // the viewer has the keys again, as the keyboard comes back to it once its picker is gone
        // (no window system gives it back offscreen)
        v->activateWindow();
        QVERIFY(LocalizaSaldoCentro(S(), 1, codigo, centro, true));
        QCOMPARE(S().Fonte.TabSaldosCentro->Campo(campos::SaldoCentros::SaldoInicial).ComoDouble(), 2000.0);
        QCOMPARE(g.TextSRC(6, 3, 3), std::string("2.000,00"));
        QTRY_VERIFY(v->Grade()->EmEdicao());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("7"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!v->Grade()->EmEdicao());
        v->close();
        QTRY_VERIFY(verSaldo::Atual() == nullptr);
    }
};

QTEST_MAIN(TesteVerSaldo)
#include "ver_saldo_test.moc"
