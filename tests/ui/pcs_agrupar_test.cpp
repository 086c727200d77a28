// The grouping window on the demo company: five companies picked into the grid (column by column),
// cells and the destination field as a person types them, the close button during a cell's edit,
// a run that groups the demo company and empty ones into another, and a user with consultation
// rights for command 094.
#include "data/Abertura.h"
#include "maintenance/ui/pcsAgrupar.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/ui/VoltaDoTeclado.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/SelectEmpresa.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>

using namespace ledra;
using namespace ledra::ui;

class TestePcsAgrupar : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // Once the company picker is up, `acao` drives it.
    static void NoSeletor(std::function<void(SelectEmpresa*)> acao) {
        QTimer::singleShot(20, [acao] {
            if (auto* sel = qobject_cast<SelectEmpresa*>(QApplication::activeModalWidget())) acao(sel);
            else NoSeletor(acao);
        });
    }
    static void Digita(QWidget* campo, const QString& texto, Qt::Key fim = Qt::Key_Tab) {
        campo->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(campo->window()));
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, fim);
    }
    static bool Editando(QTableWidget* g) {
        QWidget* f = QApplication::focusWidget();
        return f && f->parentWidget() == g->viewport();
    }
    // Types into a cell as a person would: the first key opens the cell's editor, the others go
    // to it, Enter ends the edit.
    static void DigitaCelula(QTableWidget* g, int r, int c, const QString& texto) {
        g->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(g->window()));
        g->setFocus();
        g->setCurrentCell(r, c);
        for (const QChar ch : texto) {
            QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : g;
            QTest::keyClicks(alvo, QString(ch));
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g, Qt::Key_Return);
        // The editor commits and closes through a queued call.
        QTRY_VERIFY(!Editando(g));
    }
    static void Abre(QDialog& j) {
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
    }
    static QString Celula(QTableWidget* g, int r, int c) { return g->item(r, c)->text(); }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>();
        for (int e : {5, 6, 7, 8, 9}) demo_->IncluiEmpresa(e, "Empresa " + std::to_string(e));
    }
    void cleanupTestCase() { demo_.reset(); }

    void GradeEDestino() {
        pcsAgrupar j(S());
        Abre(j);
        QTableWidget* g = j.Grade();
        const QString moldura = teste::ConfereMolduraFoco(&j, g, j.findChild<QPushButton*>(QStringLiteral("ssFechar")));
        QVERIFY2(moldura.isEmpty(), qPrintable(moldura));
        // Five companies picked (rows 001 and the next four): column 1 rows 1 to 3, column 2 rows 1 and 2.
        NoSeletor([](SelectEmpresa* sel) {
            for (int i = 0; i < 4; ++i) QTest::keyClick(sel->Grade()->Visao(), Qt::Key_Down, Qt::ShiftModifier);
            QTest::keyClick(sel->Grade()->Visao(), Qt::Key_Return);
        });
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F3);
        QCOMPARE(Celula(g, 0, 0), QStringLiteral("1"));
        QCOMPARE(Celula(g, 1, 0), QStringLiteral("5"));
        QCOMPARE(Celula(g, 2, 0), QStringLiteral("6"));
        QCOMPARE(Celula(g, 0, 1), QStringLiteral("7"));
        QCOMPARE(Celula(g, 1, 1), QStringLiteral("8"));
        QCOMPARE(Celula(g, 2, 1), QString());
        // Read row by row.
        const GradeAgrupamento f = j.Fontes();
        QCOMPARE(f[0], 1);
        QCOMPARE(f[1], 7);
        QCOMPARE(f[8], 5);
        QCOMPARE(f[9], 8);
        QCOMPARE(f[16], 6);

        // A typed cell keeps a number 0 to 999 written as plain digits.
        DigitaCelula(g, 0, 3, QStringLiteral("1500"));
        QCOMPARE(Celula(g, 0, 3), QStringLiteral("0"));
        DigitaCelula(g, 0, 3, QStringLiteral("-3"));
        QCOMPARE(Celula(g, 0, 3), QStringLiteral("0"));
        DigitaCelula(g, 0, 3, QStringLiteral("009"));
        QCOMPARE(Celula(g, 0, 3), QStringLiteral("9"));

        // The destination field: 5 gives 005; 0 or 1000 bring the previous text back.
        Digita(j.txtAgrupar(), QStringLiteral("5"));
        QCOMPARE(j.txtAgrupar()->text(), QStringLiteral("005"));
        Digita(j.txtAgrupar(), QStringLiteral("0"));
        QCOMPARE(j.txtAgrupar()->text(), QStringLiteral("005"));
        // The picker fills the field and the name from the same row.
        NoSeletor([](SelectEmpresa* sel) {
            QTest::keyClick(sel->Grade()->Visao(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(sel->Grade()->Visao(), Qt::Key_Return);
        });
        j.txtAgrupar()->setFocus();
        QTest::keyClick(j.txtAgrupar(), Qt::Key_F3);
        QCOMPARE(j.txtAgrupar()->text(), QStringLiteral("009"));
        QCOMPARE(j.lblEmpresa()->text(), QStringLiteral("Empresa 9"));

        // The close button during a cell's edit abandons the edit and the window stays.
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        g->setFocus();
        g->setCurrentCell(2, 7);
        QTest::keyClicks(g, QStringLiteral("4"));
        QTRY_VERIFY(Editando(g));
        QTest::mouseClick(j.ssFechar(), Qt::LeftButton);
        QVERIFY(j.isVisible());
        QCOMPARE(Celula(g, 2, 7), QString());
        QTest::mouseClick(j.ssFechar(), Qt::LeftButton);
        QVERIFY(!j.isVisible());
    }

    // F3 in a source cell being typed: the company picker closed by Esc gives the cell back in
    // edit as it was, the keys typed next going on after the text; a company picked takes the
    // place of the number being typed, which Enter would otherwise write over it.
    void CelulaEmDigitacaoVoltaDoSeletor() {
        InstalaVoltaDoTeclado();  // the keys back to the window a box closes over, as in the program
        const struct {
            const char* qual;
            bool escolhe;
            const char* esperado;
        } casos[] = {
            {"Esc", false, "42"},
            {"escolhida", true, "1"},
        };
        for (const auto& c : casos) {
            pcsAgrupar j(S());
            Abre(j);
            QTableWidget* g = j.Grade();
            g->setFocus();
            g->setCurrentCell(0, 0);
            QTest::keyClicks(g, QStringLiteral("4"));
            QTRY_VERIFY2(Editando(g), c.qual);
            bool abriu = false;
            NoSeletor([&c, &abriu](SelectEmpresa* sel) {
                abriu = true;
                if (c.escolhe) QTest::keyClick(sel->Grade()->Visao(), Qt::Key_Return);
                else QTest::keyClick(sel->Grade()->Visao(), Qt::Key_Escape);
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
            QTRY_VERIFY2(abriu && !QApplication::activeModalWidget(), c.qual);
            QTRY_VERIFY2(QApplication::focusWidget(), c.qual);
            QCoreApplication::processEvents();
            if (!c.escolhe) {
                QVERIFY2(Editando(g), c.qual);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY2(!Editando(g), c.qual);
            QVERIFY2(Celula(g, 0, 0) == QString::fromUtf8(c.esperado), qPrintable(QString::fromUtf8(c.qual) + ": " + Celula(g, 0, 0)));
        }
    }

    void AgrupaNaEmpresaDestino() {
        pcsAgrupar j(S());
        Abre(j);
        Digita(j.txtAgrupar(), QStringLiteral("9"));
        DigitaCelula(j.Grade(), 0, 0, QStringLiteral("1"));
        DigitaCelula(j.Grade(), 0, 1, QStringLiteral("5"));
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(j.ssProcesso(), Qt::LeftButton);
        // Company 5 has no chart: a note, so the run ends with 1406.
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1204, 1406}));
        QVERIFY(j.lblErros()->isVisible());
        QVERIFY(j.ssProcesso()->isEnabled());
        // The destination has the demo company's chart.
        long contas = S().Fonte.TabPlano->RecordCount();
        db::Conexao outra(demo_->raiz);
        auto banco = outra.AbreBanco(PastaEmpresa(S(), 9) / NomeBancoAno("P_", 0, demo_->Ano()), false);
        QCOMPARE(outra.Executa("SELECT count(*) FROM " + banco->NomeQualificado("Plano"))[0][0].ComoLong(),
                 static_cast<long long>(contas));
        QCOMPARE(S().FonteAtual, 1L);
    }

    void ConsultaNaoProcessa() {
        const std::string direitos = S().DireitosUsuario;
        S().DireitosUsuario[94 - 1] = 'C';
        {
            pcsAgrupar j(S());
            Abre(j);
            QVERIFY(!j.ssProcesso()->isEnabled());
        }
        S().DireitosUsuario = direitos;
    }
};

QTEST_MAIN(TestePcsAgrupar)
#include "pcs_agrupar_test.moc"
