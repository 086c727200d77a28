// The state picker driven as a person would, on the demo data root (the 27 states): the start
// row from the caller's text, arrows and Enter, the right button (nothing below the list), a
// double click that picks nothing, Esc and Alt+F.
#include "platform/Sessao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/SelectUF.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace ledra;
using namespace ledra::ui;

// Opens the state picker on a demo session and checks which row it starts on and what each way of
// closing it returns. RetornoSelecao carries text both ways: the caller's current state goes in
// before the window is built, and the chosen state comes out, or an empty text if nothing was
// chosen. Most tests build the window through Abre and drive it directly; the last one goes
// through the modal function MostraSelectUF.
class TesteSelectUF : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    // Destroyed before demo_, being declared after it, since the window works on that session.
    std::unique_ptr<SelectUF> janela_;

    Sessao& S() { return demo_->S(); }
    void Abre(const std::string& atual) {
        // Must be set before the window is constructed, because the start row is taken from this
        // text.
        S().RetornoSelecao = atual;
        janela_ = std::make_unique<SelectUF>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(janela_->Grade()->Visao(), k, m);
    }
    int LinhaAtiva() {
        int r = 0, c = 0;
        janela_->Grade()->GetActiveCell(r, c);
        return r;
    }
    // Finds the row by the code in column 1, so the tests need not know the order of the states.
    // Rows start at 1, so 0 means the code is not in the list.
    int LinhaDe(const std::string& uf) {
        planilha::Pasta& g = janela_->Grade()->SS();
        for (int r = 1; r <= g.MaxRow(); ++r)
            if (g.TextRC(r, 1) == uf) return r;
        return 0;
    }

private slots:
    void initTestCase() { demo_ = std::make_unique<teste::SessaoDemo>(); }
    void cleanupTestCase() { demo_.reset(); }
    void cleanup() { janela_.reset(); }

    // the grid's focus frame: round the grid while it has the focus, Alt+Z leads to it, no "Z" shown
    void MolduraDaGrade() {
        Abre("ba");
        // The helper returns a description of what is wrong with the frame, or an empty text if it
        // is as expected, so the text serves as the failure message.
        const QString moldura =
            teste::ConfereMolduraFoco(janela_.get(), janela_->Grade()->Visao());
        QVERIFY2(moldura.isEmpty(), qPrintable(moldura));
    }

    void ComecaNoEstadoDadoEEnterEscolhe() {
        // Lower case on purpose: "ba" must find the row whose code is "BA".
        Abre("ba");
        QCOMPARE(janela_->Regras().Linhas(), 27);
        QCOMPARE(LinhaAtiva(), LinhaDe("BA"));
        Tecla(Qt::Key_Return);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(S().RetornoSelecao, std::string("BA - Bahia"));
    }

    void SetaParaBaixoEscolheOProximo() {
        Abre("SP - São Paulo");
        const int sp = LinhaDe("SP");
        QCOMPARE(LinhaAtiva(), sp);
        Tecla(Qt::Key_Up);
        // The result is column 1, a space and column 2. For Bahia that gives "BA - Bahia", so the
        // dash belongs to column 2. The arrow pressed is Up, hence the row before SP.
        const std::string esperado =
            janela_->Grade()->SS().TextRC(sp - 1, 1) + " " + janela_->Grade()->SS().TextRC(sp - 1, 2);
        QTest::mouseClick(janela_->BotaoSelecionar(), Qt::LeftButton);
        QCOMPARE(S().RetornoSelecao, esperado);
    }

    void DuploCliqueNaoEscolheBotaoDireitoSim() {
        Abre("");
        QCOMPARE(LinhaAtiva(), 1);
        QRect r = janela_->Grade()->RetanguloCelula(3, 2);
        QVERIFY(r.isValid());
        QTest::mouseDClick(janela_->Grade()->Visao()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QVERIFY(janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string());
        // Same point as the double click, so only the button differs: the left one left the window
        // open and the right one picks row 3.
        QTest::mouseClick(janela_->Grade()->Visao()->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        // The grid can still be read after the window is accepted, because janela_ keeps the
        // object until cleanup.
        QCOMPARE(S().RetornoSelecao,
                 janela_->Grade()->SS().TextRC(3, 1) + " " + janela_->Grade()->SS().TextRC(3, 2));
    }

    // A window taller than its list: the right button in the empty space below the last state
    // picks nothing and leaves the cursor; on the last state it picks that state.
    void BotaoDireitoAbaixoDaListaNaoEscolhe() {
        Abre("rj");
        janela_->resize(300, 1100);
        QApplication::processEvents();
        QWidget* area = janela_->Grade()->Visao()->viewport();
        const QRect ultima = janela_->Grade()->RetanguloCelula(27, 2);
        QVERIFY(ultima.isValid());
        // Requires 40 free pixels under the last state, so that the click 30 pixels below it lands
        // inside the viewport but on no row.
        QVERIFY2(ultima.bottom() + 40 < area->height(), "a lista enche a janela");
        const int rj = LinhaDe("RJ");
        QCOMPARE(LinhaAtiva(), rj);
        QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, QPoint(ultima.center().x(), ultima.bottom() + 30));
        QVERIFY(janela_->isVisible());
        // The "rj" passed in is already gone while the window is still open, so an empty text here
        // means nothing has been picked.
        QCOMPARE(S().RetornoSelecao, std::string());
        QCOMPARE(LinhaAtiva(), rj);
        QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, ultima.center());
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(S().RetornoSelecao, janela_->Grade()->SS().TextRC(27, 1) + " " + janela_->Grade()->SS().TextRC(27, 2));
    }

    void EscEAltFNaoDevolvemNada() {
        Abre("RJ");
        Tecla(Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string());
        // Puts "RJ" back into RetornoSelecao, so the empty text checked after Alt+F is not just
        // the one Esc left.
        Abre("RJ");
        Tecla(Qt::Key_F, Qt::AltModifier);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string());
    }

    void FuncaoModalDevolveAEscolha() {
        // Queued before the call that blocks: the lambda runs once the modal loop of
        // MostraSelectUF is turning.
        QTimer::singleShot(0, [] {
            auto* j = qobject_cast<SelectUF*>(QApplication::activeModalWidget());
            QVERIFY(j);
            // Enter picks while the grid is the active control
            QTRY_VERIFY(j->Grade()->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(j->Grade()->Visao(), Qt::Key_Return);
            // If Enter did not close the window, this ends the modal loop, so the comparison below
            // fails instead of the test hanging.
            if (j->isVisible()) j->reject();
        });
        QCOMPARE(MostraSelectUF(S(), "mg"), std::string("MG - Minas Gerais"));
        QTimer::singleShot(0, [] {
            auto* j = qobject_cast<SelectUF*>(QApplication::activeModalWidget());
            QVERIFY(j);
            QTest::mouseClick(j->BotaoFechar(), Qt::LeftButton);
            if (j->isVisible()) j->reject();
        });
        // Closing returns an empty text and not the "mg" passed in, so a caller can tell closing
        // from choosing the same state again.
        QCOMPARE(MostraSelectUF(S(), "mg"), std::string());
    }
};

QTEST_MAIN(TesteSelectUF)
#include "select_uf_test.moc"
