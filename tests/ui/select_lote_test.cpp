// The batch picker driven as a person would, on the demo data root: arrows and Enter, the code
// box, Ordenar, the right button, Esc, and the printing role with its own print step.
#include "platform/Sessao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/SelecaoLote.h"
#include "shell/ui/SelectLote.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace ledra;
using namespace ledra::ui;
using Col = SelecaoLote::Coluna;

// Exercises the batch picker in its two roles, choosing a batch and printing the list, on one demo
// session shared by the whole class. Since the batches come from the demo data, expected texts are
// read from the grid with Escolha, usually before the key or click under test, and then compared
// with what the session received. init puts back the role flags, the markers and the remembered
// rows so that tests do not depend on each other.
class TesteSelectLote : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<SelectLote> janela_;

    Sessao& S() { return demo_->S(); }
    void Abre() {
        janela_ = std::make_unique<SelectLote>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        // Being the active window is not enough: the tests wait until the picker itself reports
        // that it has been activated before they send any input.
        QTRY_VERIFY(janela_->Ativada());
    }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(janela_->Grade()->Visao(), k, m);
    }
    planilha::Pasta& G() { return janela_->Grade()->SS(); }
    // Builds the answer expected for row r: "L", the batch number as shown and the description.
    // Sorting moves batches between rows, so the text has to be taken while r still points to the
    // wanted one.
    std::string Escolha(int r) {
        return "L" + G().TextRC(r, Col::ColLote) + G().TextRC(r, Col::ColDescricao);
    }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>();
        // Qt Test runs none of the tests when initTestCase fails, so a demo root without this
        // table stops here.
        QVERIFY(S().Fonte.TabCapaLote);
    }
    void cleanupTestCase() { demo_.reset(); }
    void init() {
        demo_->mensagens.Limpa();
        S().RetornoSelecao = "sobra";
        S().IndiceSelecao = 77;
        S().AbertoParaEdicao = false;
        S().AbertoParaImpressao = false;
        // The picker reopens on the row remembered here. Without the reset, the 2 left by
        // EscFechaComIndiceZero would shift the start of later tests, which count from row 1.
        S().LinhaPorFormulario[SelecaoLote::kIdSelecao] = 0;
        S().LinhaPorFormulario[SelecaoLote::kIdImpressao] = 0;
    }
    void cleanup() {
        janela_.reset();
        // The print step is static and outlives the window. The one set in PapelDeImpressao refers
        // to a local vector, so it must be removed before another test could call it.
        SelectLote::DefineImpressor(nullptr);
    }

    // the grid's focus frame: round the grid while it has the focus, Alt+Z leads to it, no "Z" shown
    void MolduraDaGrade() {
        Abre();
        // The helper returns an empty string when the frame behaves and otherwise a description of
        // the problem, which QVERIFY2 prints.
        const QString moldura = teste::ConfereMolduraFoco(janela_.get(), janela_->Grade()->Visao(), janela_->CaixaRegistro());
        QVERIFY2(moldura.isEmpty(), qPrintable(moldura));
    }

    void SetaEEnterEscolhemOLote() {
        Abre();
        // Down has to land on a second row, so the demo data needs at least two batches.
        QVERIFY(janela_->Regras().Linhas() >= 2);
        QCOMPARE(S().RetornoSelecao, std::string());
        QCOMPARE(janela_->CaixaRegistro()->text(), QString("000"));
        QVERIFY(!janela_->BotaoImprimir()->isVisible());
        Tecla(Qt::Key_Down);
        const std::string esperado = Escolha(2);
        QCOMPARE(janela_->CaixaRegistro()->text(), QString::fromStdString(G().TextRC(2, Col::ColLote)));
        Tecla(Qt::Key_Return);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(S().RetornoSelecao, esperado);
        // The index is the batch number and not the grid row; the row, 2 here, is kept separately
        // in LinhaPorFormulario.
        QCOMPARE(S().IndiceSelecao, long(G().NumberRC(2, Col::ColLote)));
        QCOMPARE(S().ItensSelecionados, std::vector<std::string>{esperado});
        QCOMPARE(S().LinhaPorFormulario[SelecaoLote::kIdSelecao], 2L);
    }

    void CaixaDeCodigoLevaAoLote() {
        Abre();
        const int ultima = janela_->Regras().Linhas();
        const int lote = int(G().NumberRC(ultima, Col::ColLote));
        QLineEdit* caixa = janela_->CaixaRegistro();
        caixa->setFocus();
        caixa->selectAll();
        // The number is typed without leading zeros, and the box must then show it as the grid
        // does, with the cursor on the last row.
        QTest::keyClicks(caixa, QString::number(lote));
        QTest::keyClick(caixa, Qt::Key_Return);
        QCOMPARE(janela_->Regras().LinhaCursor(), ultima);
        QCOMPARE(caixa->text(), QString::fromStdString(G().TextRC(ultima, Col::ColLote)));
        QVERIFY(janela_->isVisible());  // Enter in the box does not pick
        // an unlisted number: the current batch comes back
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, "999");
        QTest::keyClick(caixa, Qt::Key_Return);
        QCOMPARE(caixa->text(), QString::fromStdString(G().TextRC(ultima, Col::ColLote)));
        // Enter in the grid picks
        Tecla(Qt::Key_Return);
        QCOMPARE(S().IndiceSelecao, long(lote));
    }

    // Ctrl+Shift+End extends the selection from row 1 to the end. Selecionar then answers with
    // message 1350 alone, keeps the window open and leaves RetornoSelecao empty.
    void TodasAsLinhasSaoRecusadas() {
        Abre();
        Tecla(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::mouseClick(janela_->BotaoSelecionar(), Qt::LeftButton);
        QVERIFY(janela_->isVisible());
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{1350});
        QCOMPARE(S().RetornoSelecao, std::string());
    }

    // Choosing while the list is sorted by Ordenar must return the batch under the cursor and put
    // the rows back in number order. The closed window object still exists, so its grid can be
    // checked; each number has to be strictly greater than the one before, which also rules out
    // duplicates.
    void OrdenarEDepoisEscolherVoltaAOrdemDosNumeros() {
        Abre();
        Tecla(Qt::Key_Down);
        const std::string esperado = Escolha(2);
        QTest::mouseClick(janela_->BotaoOrdenar(), Qt::LeftButton);
        QCOMPARE(janela_->Regras().OrdemAtual(), 2);
        QCOMPARE(Escolha(janela_->Regras().LinhaCursor()), esperado);  // the cursor kept its batch
        Tecla(Qt::Key_Return);
        QCOMPARE(S().RetornoSelecao, esperado);
        for (int r = 2; r <= janela_->Regras().Linhas(); ++r)
            QVERIFY(G().NumberRC(r - 1, Col::ColLote) < G().NumberRC(r, Col::ColLote));
    }

    void BotaoDireitoEscolheALinhaClicada() {
        Abre();
        // Row 2 is clicked while the cursor is still on row 1, so the answer must come from the
        // mouse position.
        QRect r = janela_->Grade()->RetanguloCelula(2, 3);
        QVERIFY(r.isValid());
        const std::string esperado = Escolha(2);
        QTest::mouseClick(janela_->Grade()->Visao()->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(S().RetornoSelecao, esperado);
    }

    // Esc and Alt+F both drop the choice and keep the row, but only Esc sets IndiceSelecao to 0.
    void EscFechaComIndiceZero() {
        Abre();
        Tecla(Qt::Key_Down);
        Tecla(Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string());
        QCOMPARE(S().IndiceSelecao, 0L);
        QCOMPARE(S().LinhaPorFormulario[SelecaoLote::kIdSelecao], 2L);

        // The marker is set again because Esc has just replaced it with 0; otherwise the Alt+F
        // half could not show that the index is left alone.
        S().IndiceSelecao = 77;
        Abre();
        QCOMPARE(janela_->Regras().LinhaCursor(), 2);  // remembered
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_F, Qt::AltModifier);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().IndiceSelecao, 77L);
    }

    void PapelDeImpressao() {
        S().AbertoParaImpressao = true;
        std::vector<int> alturas;
        // The replacement print step only notes the height of each row. Its count is compared with
        // Linhas() below, so a second call or a missed row would fail the test.
        SelectLote::DefineImpressor([&](GradePlanilha& g) {
            for (int r = 1; r <= g.SS().MaxRow(); ++r) alturas.push_back(g.SS().RowHeight(r));
        });
        Abre();
        QVERIFY(janela_->BotaoImprimir()->isVisible());
        QVERIFY(!janela_->BotaoSelecionar()->isVisible());
        QVERIFY(!janela_->BotaoLocalizar()->isVisible());
        // Enter and the right button pick nothing here
        Tecla(Qt::Key_Return);
        QVERIFY(janela_->isVisible());
        QTest::mouseClick(janela_->Grade()->Visao()->viewport(), Qt::RightButton, Qt::NoModifier,
                          janela_->Grade()->RetanguloCelula(1, 2).center());
        QVERIFY(janela_->isVisible());
        QTest::mouseClick(janela_->BotaoImprimir(), Qt::LeftButton);
        QCOMPARE(int(alturas.size()), janela_->Regras().Linhas());
        for (int h : alturas) QVERIFY(h > 0);  // every demo cover has a description
        Tecla(Qt::Key_Escape);
        QCOMPARE(S().RetornoSelecao, std::string());
        // Each role remembers its row under its own id: printing stores 1 in kIdImpressao and
        // leaves the row for choosing at 0.
        QCOMPARE(S().LinhaPorFormulario[SelecaoLote::kIdImpressao], 1L);
        QCOMPARE(S().LinhaPorFormulario[SelecaoLote::kIdSelecao], 0L);
    }

    void FuncaoModalDevolveAEscolha() {
        std::string esperado;
        // The timer runs inside the modal loop of MostraSelectLote, so capturing esperado by
        // reference is valid: this function is still waiting in that call.
        QTimer::singleShot(0, [&] {
            auto* j = qobject_cast<SelectLote*>(QApplication::activeModalWidget());
            QVERIFY(j);
            // The timer can fire before the dialog has been activated, so the lambda waits for
            // that as Abre does.
            QTRY_VERIFY(j->Ativada());
            esperado = "L" + j->Grade()->SS().TextRC(1, Col::ColLote) + j->Grade()->SS().TextRC(1, Col::ColDescricao);
            QTest::keyClick(j->Grade()->Visao(), Qt::Key_Return);
            // If Enter did not close the dialog, the modal loop would never end; rejecting it
            // turns a hang into a failed comparison.
            if (j->isVisible()) j->reject();
        });
        const std::string r = MostraSelectLote(S());
        QCOMPARE(r, esperado);
        // Zero is a real batch number here, that of row 1, which the box shows as 000. init had
        // set the index to 77, so the 0 was written by the picker.
        QCOMPARE(S().IndiceSelecao, 0L);
    }
};

QTEST_MAIN(TesteSelectLote)
#include "select_lote_test.moc"
