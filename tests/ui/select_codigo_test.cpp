// The field-code picker driven as a person would, on the demo data root: arrows, Shift+arrows,
// Enter, a double click, the right button, the tabs, Alt+F and the close button, in the browse,
// picking and import roles; what RetornoSelecao, ItensSelecionados and the picker's memory hold
// afterwards is checked.
#include "platform/Sessao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/SelecaoCodigo.h"
#include "shell/ui/SelectCodigo.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace ledra;
using namespace ledra::ui;
using teste::FechaAoSair;

// Runs every test on one demo session, with a new picker window for each opening. Data goes in and
// out through the session: the tab mask is put in RetornoSelecao, the window is built from it, and
// after input has closed the window the same field holds the answer. A closed window is only
// hidden, so its object can still be asked until cleanup() or the next Abre destroys it.
class TesteSelectCodigo : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    // Built on the session inside demo_, so it must go first: cleanup() resets it after each test,
    // and the declaration order gives the same result at destruction.
    std::unique_ptr<SelectCodigo> janela_;

    // Valid only between initTestCase and cleanupTestCase, while demo_ holds a session.
    Sessao& S() { return demo_->S(); }
    void Abre(const std::string& mascara) {
        // The mask has to be in place before the constructor runs, since the window is given
        // nothing but the session.
        S().RetornoSelecao = mascara;
        // On a second call in the same test the new window is built before the assignment destroys
        // the old one, so for a moment both exist.
        janela_ = std::make_unique<SelectCodigo>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        janela_->Grade()->SetFocus();
    }
    QTableView* Visao() { return janela_->Grade()->Visao(); }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(Visao(), k, m); }
    int Linha() {
        int r = 0, c = 0;
        janela_->Grade()->GetActiveCell(r, c);
        return r;
    }
    // Down from row 1 to row `linha` with the arrow key.
    void DesceAte(int linha) {
        // The loop below only moves down, so it starts from the top. The row asked for must exist,
        // as nothing else ends the loop.
        Tecla(Qt::Key_Home, Qt::ControlModifier);
        while (Linha() < linha) Tecla(Qt::Key_Down);
        QCOMPARE(Linha(), linha);
    }
    void Clica(int linha, Qt::MouseButton b, bool duplo = false) {
        janela_->Grade()->SetActiveCell(linha, 2);
        janela_->Grade()->ShowActiveCell();
        // The scroll must be laid out before the cell's rectangle is read, or the click would land
        // in the wrong place.
        QApplication::processEvents();
        QRect r = janela_->Grade()->RetanguloCelula(linha, 2);
        QVERIFY2(r.isValid(), "cell not laid out");
        // The cursor goes back to row 1, so that a pick of the right row can only come from the
        // click itself moving it.
        janela_->Grade()->SetActiveCell(1, 2);
        // the first click of a double click puts the cursor on the row
        QTest::mouseClick(Visao()->viewport(), b, Qt::NoModifier, r.center());
        // If the first click already closed the window, there is nothing left to double-click.
        if (duplo && janela_->isVisible()) QTest::mouseDClick(Visao()->viewport(), b, Qt::NoModifier, r.center());
    }

private slots:
    void initTestCase() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanupTestCase() { demo_.reset(); }
    void init() {
        // The session is shared, so what a test may change is set again here. The rows remembered
        // per tab are not, which is why tests that count rows start with Ctrl+Home.
        S().AbaCodigos = 0;
        S().AbertoParaEdicao = false;
        S().CodigoParaImportacao = false;
        // A leftover entry, so that a list left untouched can be told from one that was cleared.
        S().ItensSelecionados = {"sobra"};
    }
    void cleanup() { janela_.reset(); }

    void SetasEEnterEscolhemONomeDaEmpresa() {
        // Neither the mask nor the expected empty text, so the check below also fails if the
        // timer's code never ran.
        std::string vistoAberto = "?";
        // The picker call below blocks in its own event loop, so the input is queued first and
        // runs inside that loop.
        QTimer::singleShot(0, [&] {
            auto* j = qobject_cast<SelectCodigo*>(QApplication::activeModalWidget());
            QVERIFY(j);
            // A failed check returns early from this lambda; the guard's scope ends there too, as
            // the call below cannot return while the window stays open.
            FechaAoSair guarda{j};
            vistoAberto = S().RetornoSelecao;
            QCOMPARE(j->windowTitle(), QStringLiteral("Seleção de Código"));
            QCOMPARE(j->Abas()->currentIndex(), 0);
            QTableView* v = j->Grade()->Visao();
            j->Grade()->SetFocus();
            for (int i = 0; i < 4; ++i) QTest::keyClick(v, Qt::Key_Down);  // row 5: E004
            QTest::keyClick(v, Qt::Key_Return);
        });
        const std::string r = MostraSelectCodigo(S(), "---------");
        QCOMPARE(vistoAberto, std::string());  // empty while the window is open
        QCOMPARE(r, std::string("E004Nome da Empresa (40 Caracteres)"));
        // The list entry has three digits between code and name, E004 + 040 + the name, which the
        // returned text leaves out.
        QCOMPARE(S().ItensSelecionados, std::vector<std::string>{"E004040Nome da Empresa (40 Caracteres)"});
        // The memory counts tabs from 1: tab index 0 is stored as 1, and its row, 5, goes in slot
        // 1.
        QCOMPARE(S().AbaCodigos, 1);
        QCOMPARE(S().LinhaAbaCodigos[1], 5L);
    }

    void ShiftComSetasEscolheVariasLinhasSemOTitulo() {
        Abre("---------");
        Tecla(Qt::Key_Home, Qt::ControlModifier);  // the heading row
        Tecla(Qt::Key_Down, Qt::ShiftModifier);
        Tecla(Qt::Key_Down, Qt::ShiftModifier);
        Tecla(Qt::Key_Down, Qt::ShiftModifier);
        // the cursor stays on the heading: nothing is picked
        Tecla(Qt::Key_Return);
        QVERIFY(janela_->isVisible());
        // from row 2 down three rows
        Tecla(Qt::Key_Down);
        // Shift+Down extends the selection while the active cell stays at its start, so Linha() is
        // still 2 with rows 2 to 4 selected.
        Tecla(Qt::Key_Down, Qt::ShiftModifier);
        Tecla(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(Linha(), 2);
        Tecla(Qt::Key_Return);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().ItensSelecionados,
                 (std::vector<std::string>{"E001005Registro", "E002005Código Livre", "E003015Nome Reduzido"}));
        // Of several rows picked, only the first goes into RetornoSelecao; the list holds all
        // three.
        QCOMPARE(S().RetornoSelecao, std::string("E001Registro"));
    }

    void AbasPeloMouseEDuploCliqueEBotaoDireito() {
        Abre("---------");
        QTest::mouseClick(janela_->Abas(), Qt::LeftButton, Qt::NoModifier,
                          janela_->Abas()->tabRect(2).center());
        // Tab indexes count from 0 and sheets from 1, so tab 2 shows sheet 3.
        QCOMPARE(janela_->Regras().FolhaMostrada(), 3);
        Clica(3, Qt::LeftButton, true);  // L002
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().ItensSelecionados, std::vector<std::string>{"L002002Dia (DD)"});
        QCOMPARE(S().AbaCodigos, 3);

        // reopened on tab 3, where the right button picks the row it is released on
        Abre("---------");
        QCOMPARE(janela_->Abas()->currentIndex(), 2);
        // The row picked before closing comes back together with the tab.
        QCOMPARE(Linha(), 3);
        Clica(8, Qt::RightButton);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string("L007Dia/Mês (DD/MM)"));
    }

    void MascaraDesabilitaAbasEAbreNaPrimeiraHabilitada() {
        S().AbaCodigos = 1;
        // Each X disables the tab at its position: the first and fourth give indexes 0 and 3. The
        // remembered tab 1 is disabled, so the window opens on index 1, which is sheet 2.
        Abre("X--X-----");
        QTabBar* t = janela_->Abas();
        QVERIFY(!t->isTabEnabled(0));
        QVERIFY(!t->isTabEnabled(3));
        QVERIFY(t->isTabEnabled(1));
        QCOMPARE(t->currentIndex(), 1);
        QCOMPARE(janela_->Grade()->SS().Sheet(), 2);
        QCOMPARE(t->tabText(1), QStringLiteral("&2. Plano de Conta"));
        QCOMPARE(t->tabToolTip(2), QStringLiteral("Lançamentos mensais"));
    }

    void FechadoSemEscolhaNaoDevolveNada() {
        Abre("---------");
        // The cursor is put on a row that could be picked, so an empty answer proves that closing
        // picks nothing.
        DesceAte(5);
        QTest::keyClick(janela_.get(), Qt::Key_F, Qt::AltModifier);
        QVERIFY(!janela_->isVisible());
        // The mask that went in is gone as well: closing without a pick leaves the field empty but
        // does not touch the list.
        QCOMPARE(S().RetornoSelecao, std::string());
        QCOMPARE(S().ItensSelecionados, std::vector<std::string>{"sobra"});

        Abre("---------");
        QTest::mouseClick(janela_->BotaoFechar(), Qt::LeftButton);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string());
        QCOMPARE(S().ItensSelecionados, std::vector<std::string>{"sobra"});
    }

    void SomenteConsultaEscondeSelecionarENadaEscolhe() {
        // Set before Abre, because the window takes its role from the session when it opens.
        S().AbertoParaEdicao = true;
        Abre("---------");
        QVERIFY(!janela_->BotaoSelecionar()->isVisible());
        DesceAte(5);
        Tecla(Qt::Key_Return);
        QVERIFY(janela_->isVisible());
        Clica(5, Qt::LeftButton, true);
        QVERIFY(janela_->isVisible());
        // Enter, double click and right button each pick in the normal role; here all three must
        // leave the window open.
        Clica(5, Qt::RightButton);
        QVERIFY(janela_->isVisible());
        QTest::mouseClick(janela_->BotaoFechar(), Qt::LeftButton);
        QCOMPARE(S().RetornoSelecao, std::string());
        QCOMPARE(S().ItensSelecionados, std::vector<std::string>{"sobra"});
        S().AbertoParaEdicao = false;
    }

    void ModoDeImportacaoMostraAsFolhasDeImportacao() {
        S().AbaCodigos = 2;
        S().CodigoParaImportacao = true;
        Abre("X--X--X--");
        // The sheet is checked by name, because in this role the same tab leads to another sheet.
        QCOMPARE(janela_->Grade()->SS().SheetName(janela_->Grade()->SS().Sheet()), std::string("Importa PLC"));
        DesceAte(3);
        Tecla(Qt::Key_Return);
        QCOMPARE(S().ItensSelecionados,
                 std::vector<std::string>{"P003018Número da Conta               - OBRIGATÓRIO"});
        QCOMPARE(S().AbaCodigos, 2);
        QVERIFY(S().CodigoParaImportacao);  // the picker never changes the flag

        Abre("X--X--X--");
        QTest::mouseClick(janela_->Abas(), Qt::LeftButton, Qt::NoModifier,
                          janela_->Abas()->tabRect(7).center());
        QCOMPARE(janela_->Grade()->SS().SheetName(janela_->Grade()->SS().Sheet()), std::string("Importa CPL"));
        QTest::keyClick(janela_.get(), Qt::Key_F, Qt::AltModifier);
        // The eighth tab is remembered although the window was closed without a pick.
        QCOMPARE(S().AbaCodigos, 8);
        S().CodigoParaImportacao = false;
    }
};

QTEST_MAIN(TesteSelectCodigo)
#include "select_codigo_test.moc"
