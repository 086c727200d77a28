// The company picker driven as a person would, on the demo data root with two more companies:
// the keyboard, the code box, Ordenar, the right button, several ranges and the close button.
#include "platform/Sessao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/SelectEmpresa.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace ledra;
using namespace ledra::ui;

// Drives the company picker over one demo session that all the tests share, holding companies 1, 5
// and 9. The list opens in code order, so these are rows 1 to 3, with the cursor on company 1.
// init restores just the fields it names before each test, Abre opens a new window, and the
// results are read from the session: the text, the number and the list of chosen items.
class TesteSelectEmpresa : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<SelectEmpresa> janela_;

    Sessao& S() { return demo_->S(); }
    std::string Retorno() { return S().RetornoSelecao; }
    void Abre() {
        janela_ = std::make_unique<SelectEmpresa>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    // Keys go to the inner table view, because QTest delivers an event to the very widget it is
    // given.
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(janela_->Grade()->Visao(), k, m);
    }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>();
        demo_->IncluiEmpresa(5, "Cinco Comércio", "CINCO");
        // The names are in a different order from the codes, "Alfa" being company 9, so that
        // sorting by name visibly changes the first row.
        demo_->IncluiEmpresa(9, "Alfa Nove Indústria", "ALFA");
    }
    void cleanupTestCase() { demo_.reset(); }
    // Both values are markers. An empty RetornoSelecao proves that the picker cleared it, and 77
    // tells an untouched IndiceSelecao from one that was set to 0.
    void init() {
        S().RetornoSelecao = "sobra";
        S().IndiceSelecao = 77;
        S().AbertoParaEdicao = false;
    }
    void cleanup() { janela_.reset(); }

    void EnterEscolheAEmpresaDaSessao() {
        Abre();
        QCOMPARE(janela_->CaixaCodigo()->text(), QString("001"));
        QCOMPARE(Retorno(), std::string());
        Tecla(Qt::Key_Return);
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        // The answer is the three-digit code joined to the name with no separator, while
        // IndiceSelecao gets the code as a number.
        QCOMPARE(Retorno(), std::string("001EMPRESA EXEMPLO LTDA"));
        QCOMPARE(S().IndiceSelecao, 1L);
        QCOMPARE(S().ItensSelecionados.size(), size_t(1));
    }

    // A company that is not listed, typed and left with Tab, is answered and the focus stays in
    // the box with the current code back.
    void EmpresaNaoListadaRespondidaFocoNaCaixa() {
        Abre();
        QLineEdit* caixa = janela_->CaixaCodigo();
        caixa->setFocus();
        QTRY_VERIFY(caixa->hasFocus());
        caixa->selectAll();
        // The message list is shared by the whole class and init does not empty it, so it is
        // cleared here to leave only what this entry causes.
        demo_->mensagens.Limpa();
        QTest::keyClicks(caixa, "999");
        QTest::keyClick(caixa, Qt::Key_Tab);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{113});
        QCOMPARE(caixa->text(), QString("001"));
        QTRY_VERIFY(caixa->hasFocus());
        // The restored code is also selected, so the next digits typed replace it instead of being
        // added to it.
        QCOMPARE(caixa->selectedText(), QString("001"));
    }

    void SetaParaBaixoECodigoDigitado() {
        Abre();
        Tecla(Qt::Key_Down);
        QCOMPARE(janela_->CaixaCodigo()->text(), QString("005"));
        // a code typed in the box moves the cursor; an unlisted one brings the previous back
        QLineEdit* caixa = janela_->CaixaCodigo();
        caixa->setFocus();
        caixa->selectAll();
        // Company 4 does not exist, so 005 returns to the box. The 9 typed next is listed and is
        // shown padded as 009.
        QTest::keyClicks(caixa, "4");
        QTest::keyClick(caixa, Qt::Key_Return);
        QCOMPARE(caixa->text(), QString("005"));
        caixa->selectAll();
        QTest::keyClicks(caixa, "9");
        QTest::keyClick(caixa, Qt::Key_Return);
        QCOMPARE(caixa->text(), QString("009"));
        janela_->Grade()->SetFocus();
        Tecla(Qt::Key_Return);
        QCOMPARE(Retorno(), std::string("009Alfa Nove Indústria"));
        QCOMPARE(S().IndiceSelecao, 9L);
    }

    // Ordenar switches between name and code order, and the cursor follows the company, not the
    // row: the box still shows 001 when row 1 has become 009.
    void OrdenarMantemAEmpresa() {
        Abre();
        QTest::mouseClick(janela_->BotaoOrdenar(), Qt::LeftButton);
        planilha::Pasta& g = janela_->Grade()->SS();
        QCOMPARE(g.TextRC(1, 1), std::string("009"));  // "Alfa ..." first
        QCOMPARE(janela_->CaixaCodigo()->text(), QString("001"));
        QTest::mouseClick(janela_->BotaoOrdenar(), Qt::LeftButton);
        QCOMPARE(g.TextRC(1, 1), std::string("001"));
        QTest::mouseClick(janela_->BotaoSelecionar(), Qt::LeftButton);
        QCOMPARE(Retorno(), std::string("001EMPRESA EXEMPLO LTDA"));
    }

    // With rows 1 and 2 chosen, the two results point to different ends: RetornoSelecao has the
    // first company, 001, and IndiceSelecao the last, 5.
    void ShiftSetaEscolheDuasLinhas() {
        Abre();
        Tecla(Qt::Key_Down, Qt::ShiftModifier);
        Tecla(Qt::Key_Return);
        QCOMPARE(S().ItensSelecionados.size(), size_t(2));
        QCOMPARE(Retorno(), std::string("001EMPRESA EXEMPLO LTDA"));
        QCOMPARE(S().ItensSelecionados[1], std::string("005Cinco Comércio"));
        QCOMPARE(S().IndiceSelecao, 5L);
    }

    void BotaoDireitoEscolheALinhaClicada() {
        Abre();
        // The cursor is on row 1 after opening, so getting company 9 proves that the row under the
        // mouse is chosen. The click goes to the viewport, where an item view receives its mouse
        // events.
        QRect r = janela_->Grade()->RetanguloCelula(3, 2);
        QVERIFY(r.isValid());
        QTest::mouseClick(janela_->Grade()->Visao()->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
        QCOMPARE(janela_->result(), int(QDialog::Accepted));
        QCOMPARE(Retorno(), std::string("009Alfa Nove Indústria"));
    }

    // The close button sets IndiceSelecao to 0, unlike Alt+F, and still records the cursor row for
    // this form.
    void FecharNaoDevolveNada() {
        Abre();
        QTest::mouseClick(janela_->BotaoFechar(), Qt::LeftButton);
        QCOMPARE(janela_->result(), int(QDialog::Rejected));
        QCOMPARE(Retorno(), std::string());
        QCOMPARE(S().IndiceSelecao, 0L);
        QCOMPARE(S().LinhaPorFormulario[ID_SELECT_EMPRESA], 1L);
    }

    // Alt+F leaves IndiceSelecao at its marker, 77, but the row reached with Down is recorded all
    // the same.
    void AltFFechaSemMexerNoIndice() {
        Abre();
        Tecla(Qt::Key_Down);
        QTest::keyClick(janela_.get(), Qt::Key_F, Qt::AltModifier);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(Retorno(), std::string());
        QCOMPARE(S().IndiceSelecao, 77L);
        QCOMPARE(S().LinhaPorFormulario[ID_SELECT_EMPRESA], 2L);
    }

    // The timer must be set before the blocking call. Ctrl+End reaches the last row, which is
    // company 9 because the list opens in code order.
    void FuncaoModalDevolveAEscolha() {
        QTimer::singleShot(0, [] {
            QWidget* w = QApplication::activeModalWidget();
            auto* j = qobject_cast<SelectEmpresa*>(w);
            QVERIFY(j);
            QTest::keyClick(j->Grade()->Visao(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(j->Grade()->Visao(), Qt::Key_Return);
        });
        QCOMPARE(MostraSelectEmpresa(S()), std::string("009Alfa Nove Indústria"));
    }
};

QTEST_MAIN(TesteSelectEmpresa)
#include "select_empresa_test.moc"
