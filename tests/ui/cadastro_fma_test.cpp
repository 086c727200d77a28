// The user formulas registry driven with the keyboard on the demo data root: typed formula and
// explanation reach the table, a field code picked is added to the formula, consultation writes
// nothing, and the picker hands back the rows in range order.
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroFma.h"
#include "support/SessaoDemoTeste.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QApplication>
#include <QTest>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteCadastroFma : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<CadastroFma> janela_;

    Sessao& S() { return demo_->S(); }
    void Abre(bool edicao, bool impressao = false) {
        S().AbertoParaEdicao = edicao;
        S().AbertoParaImpressao = impressao;
        S().ModoFormulario = impressao ? 138 : 49;
        janela_ = std::make_unique<CadastroFma>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        QTRY_VERIFY(janela_->Grade()->Visao()->hasFocus());
    }
    void Digita(int linha, int coluna, const QString& texto) {
        janela_->Grade()->SetActiveCell(linha, coluna);
        janela_->Grade()->ShowActiveCell();
        QTest::keyClicks(janela_->Grade()->Visao(), texto.left(1));
        QWidget* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    std::string Gravado(long codigo) {
        db::Tabela& t = *S().TabFormulas;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        return t.NoMatch() ? "(nenhum)"
                           : t.Campo(campos::Formulas::Descricao).ComoTexto() + "|" +
                                 t.Campo(campos::Formulas::Texto2).ComoTexto();
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>();
        db::Tabela& t = *S().TabFormulas;
        t.Index("PrimaryKey");
        while (!t.Vazia()) {
            t.MoveFirst();
            t.Delete();
        }
    }
    void cleanup() {
        janela_.reset();
        demo_.reset();
        CadastroFma::DefineSeletorCodigos({});
    }

    void FormulaEExplicativoDigitadosECodigoInserido() {
        Abre(true);
        QVERIFY(!janela_->BotaoSelecionar()->isVisible());
        Digita(5, 2, "C001+C002");
        Digita(5, 3, "receita bruta");
        QCOMPARE(Gravado(5), std::string("C001+C002|receita bruta"));
        // Códigos adds the picked field code to the formula and opens the cell for confirming.
        CadastroFma::DefineSeletorCodigos([](Sessao&, QWidget*) { return std::string("A123Ativo"); });
        janela_->Grade()->SetActiveCell(5, 2);
        QVERIFY(janela_->BotaoCodigos()->isEnabled());
        QTest::mouseClick(janela_->BotaoCodigos(), Qt::LeftButton);
        QWidget* editor = janela_->Grade()->EditorAtivo();
        QVERIFY(editor);
        // Enter typed at once after the click: it confirms once the button's hold is over
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(Gravado(5), std::string("C001+C002 A123|receita bruta"));
        // The code box goes to the row of the code typed.
        QLineEdit* caixa = janela_->CaixaRegistro();
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, "7");
        QTest::keyClick(caixa, Qt::Key_Return);
        int linha = 0, coluna = 0;
        janela_->Grade()->GetActiveCell(linha, coluna);
        QCOMPARE(linha, 7);
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(S().LinhaPorFormulario[49], 7L);
    }

    // A formula in edit, Alt+O and at once the next keys, as a fast typist does: the button acts
    // a moment after its key, the cell still having the keys meanwhile. The formula stored is the
    // one typed before the key; the keys typed after it go to the cell the cursor is on once the
    // rows are sorted (the same record).
    void OrdenarComOQueSegueDigitadoDeUmaVez() {
        Abre(true);
        Digita(9, 3, "zebra");
        janela_->Grade()->SetActiveCell(5, 2);
        janela_->Grade()->ShowActiveCell();
        QTest::keyClicks(janela_->Grade()->Visao(), QStringLiteral("C"));
        QVERIFY(janela_->Grade()->EditorAtivo());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("001"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("+"));
        QTRY_COMPARE(Gravado(5), std::string("C001|"));
        QTRY_VERIFY(janela_->Grade()->EmEdicao());
        QCOMPARE(qobject_cast<QLineEdit*>(janela_->Grade()->EditorAtivo())->text(), QStringLiteral("+"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }

    // "Ordenar" reached by each road a person takes to it, with the formula typed before and the
    // next key typed at once after: the formula is stored as typed, the button is up again and the
    // key goes to the cell the cursor is on once the rows are sorted.
    void OrdenarPorCadaCaminho_data() {
        QTest::addColumn<int>("caminho");
        QTest::newRow("Alt+O") << 0;
        QTest::newRow("Espaço no botão") << 1;
        QTest::newRow("Enter no botão") << 2;
        QTest::newRow("clique") << 3;
    }
    void OrdenarPorCadaCaminho() {
        QFETCH(int, caminho);
        Abre(true);
        Digita(9, 3, "zebra");
        Digita(5, 2, "C001");
        QPushButton* ordenar = janela_->BotaoOrdenar();
        if (caminho == 0) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        } else if (caminho == 3) {
            QTest::mouseClick(ordenar, Qt::LeftButton);
        } else {
            ordenar->setFocus(Qt::TabFocusReason);
            QTest::keyClick(ordenar, caminho == 1 ? Qt::Key_Space : Qt::Key_Return);
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("+"));
        QTRY_VERIFY(janela_->Grade()->EmEdicao());
        QCOMPARE(qobject_cast<QLineEdit*>(janela_->Grade()->EditorAtivo())->text(), QStringLiteral("+"));
        QVERIFY(!ordenar->isDown());
        QCOMPARE(Gravado(5), std::string("C001|"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }

    // Space pressed on "Ordenar" and the button let up by something other than Space's release
    // (here, set up directly): nothing acted, and the hold that began at the press ends with it;
    // the next keys reach the box they are typed to.
    void BotaoSoltoSemCliqueNaoRetemAsTeclas() {
        Abre(true);
        QPushButton* ordenar = janela_->BotaoOrdenar();
        ordenar->setFocus(Qt::TabFocusReason);
        QTest::keyPress(ordenar, Qt::Key_Space);
        QVERIFY(ordenar->isDown());
        ordenar->setDown(false);
        QLineEdit* caixa = janela_->CaixaRegistro();
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, QStringLiteral("7"));
        QTRY_COMPARE(caixa->text(), QStringLiteral("7"));
    }

    void ConsultaNaoGrava() {
        S().DireitosUsuario[49 - 1] = 'C';
        Abre(true);
        QCOMPARE(janela_->Nivel(), 2);
        janela_->Grade()->SetActiveCell(3, 2);
        QTest::keyClicks(janela_->Grade()->Visao(), "xyz");
        if (QWidget* e = janela_->Grade()->EditorAtivo()) QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(Gravado(3), std::string("(nenhum)"));
        janela_->close();
    }

    void SeletorDevolveAsLinhasEmOrdemDeFaixa() {
        Abre(false);
        QVERIFY(janela_->BotaoSelecionar()->isVisible());
        janela_->Grade()->SS().SetTextRC(4, 2, "X");
        janela_->Grade()->SetSelection(4, 1, 4, 3);
        QTest::mouseClick(janela_->BotaoSelecionar(), Qt::LeftButton);
        QTRY_VERIFY(!janela_->isVisible());
        QCOMPARE(S().RetornoSelecao, std::string("D004X"));
        QCOMPARE(S().IndiceSelecao, 4L);
    }
};

QTEST_MAIN(TesteCadastroFma)
#include "cadastro_fma_test.moc"
