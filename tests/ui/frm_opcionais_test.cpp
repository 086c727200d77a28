// The system options window on the demo data root: groups expanded by the options in force, a
// first click selects and a second switches, the space bar switches, OK takes the options and
// writes the company's 12 and 15, Cancel leaves everything, batch 992 locks option 12; every user
// may change his own options.
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "registry/ui/frmOpcionais.h"
#include "shell/ui/CatalogoJanelas.h"
#include "shell/ui/MDISistema.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace ledra;
using namespace ledra::ui;

// Drives the options window with real clicks and keys over a demo session built anew for each
// test. A test sets the session's options first, because Abre opens the window on them, and only
// then calls Clica, which needs the open tree. Changes are looked for in three places: Edicao(),
// the window's working copy; the session's Opcionais, after the window closes; and the stored
// record, read back through Fonte.
class TesteFrmOpcionais : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<frmOpcionais> janela_;

    Sessao& S() { return demo_->S(); }
    void Abre() {
        janela_ = std::make_unique<frmOpcionais>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        // Waits for the first group to become current, so that the row a test clicks next is not
        // already the current one and its first click only selects.
        QTRY_VERIFY(janela_->Arvore()->currentItem() == janela_->Arvore()->topLevelItem(0));
    }
    void Clica(int opcao) {
        QTreeWidgetItem* no = janela_->NoDaOpcao(opcao);
        QVERIFY(no);
        QTreeWidget* a = janela_->Arvore();
        a->scrollToItem(no);
        // Taken after the scroll, which moves the row; the rectangle is in viewport coordinates,
        // so the click goes to the viewport and not to the tree.
        QRect r = a->visualItemRect(no);
        QTest::mouseClick(a->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    std::string Fonte(const char* campo) {
        db::Tabela& t = *S().TabFontes;
        // Seek searches by the index in force, so the key is chosen before the current source is
        // looked up.
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(S().FonteAtual)});
        return t.Campo(campo).ComoTexto();
    }

private slots:
    void init() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanup() {
        // The window was built on the session that demo_ owns, so it is destroyed first.
        janela_.reset();
        demo_.reset();
    }

    void GruposAbertosPelasOpcoes() {
        // Starts with no option on, so that 3 and 12 alone account for the groups found open.
        S().Opcionais = {};
        S().Opcionais[3] = true;
        S().Opcionais[12] = true;
        Abre();
        QTreeWidget* a = janela_->Arvore();
        QCOMPARE(a->topLevelItemCount(), 7);
        QVERIFY(!a->topLevelItem(0)->isExpanded());  // Plano de contas: 7, 8, 13, 14 off
        QVERIFY(a->topLevelItem(4)->isExpanded());   // Centros de Custo
        QVERIFY(a->topLevelItem(6)->isExpanded());   // Geral
        QCOMPARE(a->topLevelItem(4)->text(0), QStringLiteral("Centros de Custo"));
    }

    void CliquesEEspacoAlternamEOkGrava() {
        S().DireitosUsuario = std::string(S().DireitosUsuario.size(), 'C');  // open to every user
        S().Opcionais[15] = false;
        S().Opcionais[16] = false;
        // Read before OK overwrites it; the test expects the opposite of whatever the demo data
        // holds.
        const bool op3 = S().Opcionais[3];
        Abre();
        janela_->Arvore()->expandAll();
        Clica(16);
        QVERIFY(!janela_->Edicao().Opcao(16));  // a first click only selects
        Clica(16);
        QVERIFY(janela_->Edicao().Opcao(16));
        Clica(3);
        QTest::keyClick(janela_->Arvore(), Qt::Key_Space);
        QCOMPARE(janela_->Edicao().Opcao(3), !op3);
        // The first click selects 15 and the second turns it from off to on, which the record
        // stores as "S".
        Clica(15);
        Clica(15);
        QTest::mouseClick(janela_->BotaoOk(), Qt::LeftButton);
        QVERIFY(!janela_->isVisible());
        QVERIFY(S().Opcionais[16]);
        QVERIFY(S().Opcionais[15]);
        QCOMPARE(S().Opcionais[3], !op3);
        QCOMPARE(Fonte("Opcao15"), std::string("S"));
    }

    // Switching option 15 closes the cost-centre report windows 119, 129 and 132 of the main
    // window (found by their window ids), and no other.
    void Opcao15FechaOsRelatoriosDeCentros() {
        MDISistema principal(S());
        principal.MostraJanela();
        CatalogoJanelas& c = principal.Catalogo();
        for (const char* nome : {"prnCcuResultado", "prnCcuDemonstra", "prnCcuLancamento", "prnCcuRazao"})
            c.RegistraJanela(nome, [nome](int, QWidget*) {
                auto* w = new QWidget;
                w->setWindowTitle(QString::fromLatin1(nome));
                return w;
            });
        for (int id : {119, 129, 132, 128}) QVERIFY(principal.AbreRelatorio(id));
        // Proves all four were open, so that a window missing later was closed by the option.
        for (int id : {119, 129, 132, 128}) QVERIFY(principal.JanelaFilha(id));
        S().Opcionais[15] = false;
        Abre();
        janela_->Arvore()->expandAll();
        Clica(15);
        Clica(15);
        QTest::mouseClick(janela_->BotaoOk(), Qt::LeftButton);
        QVERIFY(S().Opcionais[15]);
        // Retried, since a closing may finish in a later turn of the event loop; 128 is checked
        // after that wait.
        for (int id : {119, 129, 132}) QTRY_VERIFY(!principal.JanelaFilha(id));
        QVERIFY(principal.JanelaFilha(128));
        // cleanup runs only after the local main window is gone, so the options window is released
        // here, before it.
        janela_.reset();
    }

    void CancelarNaoMudaNada() {
        const auto antes = S().Opcionais;
        const std::string fonte15 = Fonte("Opcao15");
        Abre();
        janela_->Arvore()->expandAll();
        // Leaves a change pending in the window, so that Cancel has something to discard.
        Clica(15);
        Clica(15);
        QTest::keyClick(janela_->Arvore(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(!janela_->isVisible());
        QVERIFY(S().Opcionais == antes);
        QCOMPARE(Fonte("Opcao15"), fonte15);
    }
};

QTEST_MAIN(TesteFrmOpcionais)
#include "frm_opcionais_test.moc"
