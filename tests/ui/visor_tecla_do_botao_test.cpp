// The balance viewer as the program shows it, a tool window beside the window that owns it, on the
// demo company: a centre's amount in edit, "Inserir" (Alt+I) or "Copiar" (Alt+C) by its access key.
// The window's own access-key rule presses the button inside the key's shortcut override; the press
// is the button's and acts once: it never reaches the picker the button opens (handed back once the
// action is over, it would be the picker's key), and the amount typed before it is stored.
#include "chart/VisorSaldos.h"
#include "chart/ui/verSaldo.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/ui/VoltaDoTeclado.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroCcu.h"
#include "shell/ui/SelectConta.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

namespace {

// Notes every key event with Alt that reaches a widget of a picker (a modal window other than
// `fora`) while it lives.
class TeclasNoSeletor : public QObject {
public:
    explicit TeclasNoSeletor(QWidget* fora) : fora_(fora) { qApp->installEventFilter(this); }
    ~TeclasNoSeletor() override { qApp->removeEventFilter(this); }
    QStringList vistas;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !(k->modifiers() & Qt::AltModifier)) return false;
        QWidget* janela = w->window();
        if (janela == fora_ || !janela->isModal()) return false;
        vistas << QStringLiteral("%1 Alt+%2 em %3")
                      .arg(e->type() == QEvent::KeyPress ? QStringLiteral("KeyPress") : QStringLiteral("ShortcutOverride"))
                      .arg(QKeySequence(k->key()).toString(), QString::fromLatin1(janela->metaObject()->className()));
        return false;
    }

private:
    QWidget* fora_;
};

}  // namespace

class TesteVisorTeclaDoBotao : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // An analytic account with debits in the year and cost centres (`depois` such accounts passed
    // over): its internal code.
    long ContaComCentros(int depois) {
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("Conta");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            if (p.Campo(campos::Plano::Tipo).ComoTexto() != "A") continue;
            if (p.Campo(campos::Plano::FlagCentro).ComoTexto() != "S") continue;
            double soma = 0;
            for (int m = 1; m <= 12; ++m)
                soma += p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Debito)).ComoDouble() +
                        p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble();
            if (soma != 0 && depois-- == 0) return static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong());
        }
        return 0;
    }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 400);
        // as the program installs them: the window's own keys, the keyboard's return, the hold
        InstalaRegraDasTeclas();
        InstalaVoltaDoTeclado();
        TeclasRetidas::VigiaPressoes();
    }
    void cleanupTestCase() { demo_.reset(); }

    void AcessoDoBotaoNaoChegaAoSeletor_data() {
        QTest::addColumn<bool>("copiar");
        QTest::newRow("Inserir") << false;
        QTest::newRow("Copiar") << true;
    }
    void AcessoDoBotaoNaoChegaAoSeletor() {
        QFETCH(bool, copiar);
        const long codigo = ContaComCentros(copiar ? 1 : 0);
        QVERIFY(codigo > 0);
        // Copiar is offered for an account whose centres lack the catch-all row
        if (copiar && LocalizaSaldoCentro(S(), 1, codigo, visor::CentroGeral, true))
            S().Fonte.TabSaldosCentro->Delete();
        QVERIFY(LocalizaConta(S(), db::Valor(codigo), 3, true));
        const std::string reduzido = S().Fonte.TabPlano->Campo(campos::Plano::Reduzido).ComoTexto();

        QWidget dono;
        dono.setWindowTitle(QStringLiteral("Plano de contas"));
        dono.resize(600, 400);
        dono.show();
        QVERIFY(QTest::qWaitForWindowActive(&dono));
        auto* v = verSaldo::MostraVisor(S(), &dono);
        QVERIFY(v);
        QVERIFY(v->windowType() == Qt::Tool && v->parentWidget() == &dono);
        QVERIFY(QTest::qWaitForWindowExposed(v));
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v));
        v->DefineVisao(2, true);
        v->MostraConta({codigo, reduzido, "", 3, true});
        planilha::Pasta& g = v->Grade()->SS();
        QCOMPARE(g.Sheet(), 6);
        QVERIFY((copiar ? v->Copiar() : v->Inserir())->isEnabled());
        const std::string centro = g.TextSRC(6, 3, 6);
        v->Grade()->SetFocus();
        v->Grade()->SetActiveCell(3, 3);
        QCoreApplication::processEvents();
        QTest::keyClick(v->Grade()->Visao(), '3');
        QVERIFY(v->Grade()->EmEdicao());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("000"));

        TeclasNoSeletor vistas(v);
        bool abriu = false;
        QStringList noSeletor;
        const auto responde = [&](QDialog* seletor) {
            abriu = true;
            teste::FechaAoSair fecha{seletor};
            QTRY_VERIFY_WITH_TIMEOUT(seletor->isActiveWindow(), 20000);
            // whatever was to reach it has by now (the keys held go once it has the keys)
            QTest::qWait(300);
            noSeletor = vistas.vistas;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!seletor->isVisible());
        };
        SeletorContaQt seletor(v);  // the program's account picker, for this case only
        S().Seletor = &seletor;
        const std::shared_ptr<void> solta(nullptr, [this](void*) { S().Seletor = nullptr; });
        if (copiar) teste::QuandoAbrir<SelectConta>(responde);
        else teste::QuandoAbrir<CadastroCcu>(responde);
        QTest::keyClick(QApplication::focusWidget(), copiar ? Qt::Key_C : Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(abriu, 20000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY2(noSeletor.isEmpty(), qPrintable(noSeletor.join(QStringLiteral("; "))));
        // the amount typed before the key stored
        QVERIFY(LocalizaSaldoCentro(S(), 1, codigo, centro, true));
        QCOMPARE(S().Fonte.TabSaldosCentro->Campo(campos::SaldoCentros::SaldoInicial).ComoDouble(), 3000.0);
        v->close();
        QTRY_VERIFY(verSaldo::Atual() == nullptr);
    }
};

QTEST_MAIN(TesteVisorTeclaDoBotao)
#include "visor_tecla_do_botao_test.moc"
