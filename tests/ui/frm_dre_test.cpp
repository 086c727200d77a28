// The income-statement window on the demo company: codes typed on a selection of two ranges reach
// only the analytic rows, a refused code leaves the cell alone, Gravar stores the codes, the
// statement is built and its file written, Fechar goes back to the definition view, and an
// unsaved edit asks 98 before closing.
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ui/frmDRE.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace cp = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteFrmDRE : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    std::string Codigo(long interno) {
        if (!LocalizaConta(S(), db::Valor(interno), 3, true)) return "<ausente>";
        return S().Fonte.TabPlano->Campo(cp::Plano::Aglutinacao).ComoTexto();
    }
    // March's credits of an account that did not move in the quarter, written straight into the
    // chart as a credit-nature account (the statement of March takes the quarter's own movement,
    // so these amounts are the test's own).
    void DefineCreditoMarco(long interno, double valor) {
        QVERIFY(LocalizaConta(S(), db::Valor(interno), 3, true));
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Edit();
        p.Define(db::PosicaoMesPlano(3, db::ColunaMes::Credito), db::Valor(valor));
        p.Define(cp::Plano::Natureza, db::Valor("C"));
        p.Update();
    }
    // The window shown and active, the cursor on the code of the first analytic result account,
    // whose internal code is `interno` (null when there is none or the window is not active).
    std::unique_ptr<frmDRE> NaPrimeiraAnaliticaDeResultado(long& interno) {
        int linha = 0;
        {
            frmDRE previa(S());
            const auto& contas = previa.Contas();
            for (size_t i = 0; i < contas.size() && !linha; ++i)
                if (!contas[i].conta.empty() && contas[i].conta[0] >= '3' && contas[i].tipo == "A")
                    linha = int(i) + 1, interno = contas[i].codigoInterno;
            previa.Fechar()->click();
        }
        if (!linha) return nullptr;
        auto j = std::make_unique<frmDRE>(S());
        j->show();
        if (!QTest::qWaitForWindowActive(j.get())) return nullptr;
        GradePlanilha* g = j->Grade();
        g->setFocus();
        g->SetActiveCell(linha, 4);
        g->SetSelection(linha, 4, linha, 4);
        QCoreApplication::processEvents();
        return j;
    }
    // The headings of the columns the grid shows (neither hidden nor of no width), in order.
    static QStringList ColunasMostradas(GradePlanilha* g) {
        QStringList r;
        QTableView* v = g->Visao();
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (!v->isColumnHidden(c) && v->columnWidth(c) > 0)
                r << v->model()->headerData(c, Qt::Horizontal).toString();
        return r;
    }
    void Digita(GradePlanilha* g, int linha, const QString& texto, int outraLinha = 0) {
        g->setFocus();
        g->SetActiveCell(linha, 4);
        g->SetSelection(linha, 4, linha, 4);
        if (outraLinha) g->AddSelection(outraLinha, 4, outraLinha, 4);
        QCoreApplication::processEvents();
        QTest::keyClick(g->Visao(), texto.at(0).toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(3, 60); }
    void cleanup() { demo_.reset(); }

    void CodigosDemonstrativoEArquivo() {
        // two analytic result accounts that did not move in the quarter (outside the asset and
        // liability groups) and a synthetic row
        int a = 0, b = 0, sintetica = 0;
        long internoA = 0, internoB = 0, internoS = 0;
        {
            frmDRE previa(S());
            const auto& contas = previa.Contas();
            for (size_t i = 0; i < contas.size(); ++i) {
                const auto& c = contas[i];
                if (c.conta.empty() || c.conta[0] < '3') continue;
                if (c.tipo == "S" && !sintetica) sintetica = int(i) + 1, internoS = c.codigoInterno;
                else if (c.tipo == "A" && c.valor == 0 && sintetica && !a) a = int(i) + 1, internoA = c.codigoInterno;
                else if (c.tipo == "A" && c.valor == 0 && a && !b) b = int(i) + 1, internoB = c.codigoInterno;
            }
            previa.Fechar()->click();
        }
        QVERIFY(a && b && sintetica);
        DefineCreditoMarco(internoA, 250);
        DefineCreditoMarco(internoB, 250);

        frmDRE j(S());
        teste::FechaAoSair guarda{&j};
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(j.windowTitle(), QStringLiteral("Demonstrativo do Resultado do Exercício ") + QString::number(S().AnoAtual));
        QCOMPARE(j.Arvore()->topLevelItemCount(), 11);
        QVERIFY(!j.Gravar()->isEnabled());
        QVERIFY(!j.Imprimir()->isEnabled());
        planilha::Pasta& p = j.Grade()->SS();
        // the definition shows the account and the code typed for it
        QCOMPARE(ColunasMostradas(j.Grade()),
                 (QStringList{QStringLiteral("Nat"), QStringLiteral("Conta"), QStringLiteral("Descrição"), QStringLiteral("DRE")}));

        // a plain code on the synthetic row and on A: only A takes it
        Digita(j.Grade(), sintetica, QStringLiteral("rob1"), a);
        QCOMPARE(p.TextSRC(1, a, 4), std::string("ROB1"));
        QCOMPARE(p.TextSRC(1, sintetica, 4), std::string(""));
        QVERIFY(j.Gravar()->isEnabled());
        Digita(j.Grade(), b, QStringLiteral("apr1"));
        Digita(j.Grade(), b, QStringLiteral("xyz1"));  // refused: the cell keeps APR1
        QCOMPARE(p.TextSRC(1, b, 4), std::string("APR1"));

        QTest::mouseClick(j.Gravar(), Qt::LeftButton);
        QCOMPARE(Codigo(internoA), std::string("ROB1"));
        QCOMPARE(Codigo(internoB), std::string("APR1"));
        QCOMPARE(Codigo(internoS), std::string(""));
        QVERIFY(!j.Gravar()->isEnabled());

        // the statement: the result equals the closing, so the file can be written
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QVERIFY(j.VisaoDemonstrativo());
        QCOMPARE(p.Sheet(), 2);
        QVERIFY(!j.Arvore()->isVisible());
        QVERIFY(j.Imprimir()->isEnabled());
        QCOMPARE(ColunasMostradas(j.Grade()).mid(0, 6),
                 (QStringList{QStringLiteral("DRE"), QStringLiteral("D/C"), QStringLiteral("Conta"), QStringLiteral("Descrição"),
                              QStringLiteral("Valor"), QStringLiteral("Calculado")}));
        QCOMPARE(p.TextSRC(2, 1, 1), std::string("TROB"));
        QCOMPARE(p.NumberSRC(2, 1, 6), 250.0);
        QVERIFY(j.PainelSalvar()->isVisible());
        const QString arquivo = j.ArquivoSalvar()->text();
        QVERIFY(arquivo.endsWith(QStringLiteral("_DRE.TXT")));
        std::filesystem::remove(arquivo.toStdString());
        QTest::mouseClick(j.BotaoPasta(), Qt::LeftButton);
        QCOMPARE(j.RotuloSalvar()->text(), QStringLiteral("Gravação bem sucedida:"));
        QVERIFY(!j.BotaoPasta()->isVisible());
        std::ifstream in(arquivo.toStdString(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QVERIFY(bytes.rfind("|J150|TROB|T|1||RECEITA OPERACIONAL BRUTA|250,00|C|R||\r\n", 0) == 0);

        // Fechar: back to the definition; a second click closes (nothing unsaved: no question)
        QTest::mouseClick(j.Fechar(), Qt::LeftButton);
        QVERIFY(!j.VisaoDemonstrativo());
        QCOMPARE(p.Sheet(), 1);
        QVERIFY(j.Arvore()->isVisible());
        QVERIFY(!j.PainelSalvar()->isVisible());
        QCOMPARE(j.RotuloSalvar()->text(), QStringLiteral("Salvar informações:      "));

        // an unsaved code: Esc asks 98, No keeps the window
        Digita(j.Grade(), a, QStringLiteral("s rob 2"));
        QCOMPARE(p.TextSRC(1, a, 4), std::string("SROB2"));
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaNao};
        QTest::keyClick(j.Grade()->Visao(), Qt::Key_Escape);
        QVERIFY(demo_->mensagens.Mostrou(98));
        QVERIFY(j.isVisible());
        demo_->mensagens.respostas = {RespostaSim};
        j.Fechar()->click();
        QVERIFY(!j.isVisible());
        QCOMPARE(Codigo(internoA), std::string("ROB1"));
    }

    // A code typed, Alt+G and at once the next key, as a fast typist does: the button acts a moment
    // after its key, and the key would open the cell under the cursor, whose edit the save takes
    // first (a key that is no code refusing the whole save). The codes shown at the key are stored.
    void GravarComOQueSegueDigitadoDeUmaVez() {
        long internoA = 0;
        const auto aberta = NaPrimeiraAnaliticaDeResultado(internoA);
        QVERIFY(aberta);
        frmDRE& j = *aberta;
        teste::FechaAoSair guarda{&j};
        GradePlanilha* g = j.Grade();
        QTest::keyClick(g->Visao(), 'r');
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ob1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(j.Gravar()->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QTRY_COMPARE(QString::fromStdString(Codigo(internoA)), QStringLiteral("ROB1"));
        demo_->mensagens.respostaPadrao = RespostaSim;
    }

    // The keyboard road on a window with nothing changed yet: a code typed in its cell and at once
    // Alt+G, without Enter. Typing in the cell offers Gravar, which takes the code as Enter would
    // and stores it; the cell's edit given up with Esc offers it no more.
    void CodigoDigitadoEGravarSemEnter() {
        long internoA = 0;
        const auto aberta = NaPrimeiraAnaliticaDeResultado(internoA);
        QVERIFY(aberta);
        frmDRE& j = *aberta;
        teste::FechaAoSair guarda{&j};
        QVERIFY(!j.Gravar()->isEnabled());
        GradePlanilha* g = j.Grade();
        QTest::keyClick(g->Visao(), 'x');
        QVERIFY(g->EmEdicao());
        QVERIFY(j.Gravar()->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!g->EmEdicao());
        QVERIFY(!j.Gravar()->isEnabled());

        QTest::keyClick(g->Visao(), 'r');
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ob2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QTRY_COMPARE(QString::fromStdString(Codigo(internoA)), QStringLiteral("ROB2"));
        QVERIFY(!g->EmEdicao());
        QVERIFY(!j.Gravar()->isEnabled());
    }
};

QTEST_MAIN(TesteFrmDRE)
#include "frm_dre_test.moc"
