// The referential chart relation on the demo company: the shipped chart 01 opens by itself on a
// new installation, a double click on a referential account relates the selected analytic account,
// a relation typed into column 3 goes to the selected rows, and Gravar stores them in the chart.
#include "chart/PlanoReferencial.h"
#include "chart/ui/frmPLC787.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteFrmPLC787 : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    int LinhaAnalitica(planilha::Pasta& g, int depois = 0) {
        for (int r = depois + 1; r <= g.MaxRowS(1); ++r)
            if (g.TextSRC(1, r, referencial::ColTipo) == "A") return r;
        return 0;
    }
    // A relation typed into column 3 of row `linha` of the company's chart and entered, as a person
    // types it: the first key opens the cell's editor, the rest go to it.
    static void DigitaRelacao(frmPLC787& janela, int linha, const QString& texto) {
        ComecaRelacao(janela, linha, texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // The same without Enter: the cell left in edit with the text.
    static void ComecaRelacao(frmPLC787& janela, int linha, const QString& texto) {
        janela.GradeEmpresa()->SetFocus();
        janela.GradeEmpresa()->SetActiveCell(linha, 3);
        janela.GradeEmpresa()->SetSelection(linha, 3, linha, 3);
        QCoreApplication::processEvents();
        QTest::keyClick(janela.GradeEmpresa()->Visao(), texto.at(0).toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
    }
    std::string Referencia(long codigo) {
        if (!LocalizaConta(S(), db::Valor(codigo), 3, true)) return "<ausente>";
        return S().Fonte.TabPlano->Campo(campos::Plano::ReferenciaPLC).ComoTexto();
    }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>();
        std::filesystem::create_directories(S().PastaPrograma);
        std::filesystem::remove(referencial::CaminhoEscolha(S()));
        referencial::InstalaPlanosReferenciais(S());
    }
    void cleanupTestCase() { demo_.reset(); }

    void RelacionaPorDuploCliqueEDigitandoEGrava() {
        frmPLC787 janela(S());
        teste::FechaAoSair guarda{&janela};
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // a new installation: chart 01 chosen and remembered
        QCOMPARE(janela.Planos()->currentIndex(), 0);
        QVERIFY(std::filesystem::exists(referencial::CaminhoEscolha(S())));
        planilha::Pasta& ref = janela.GradeReferencial()->SS();
        QCOMPARE(ref.TextSRC(1, 1, 1), std::string("1"));
        QVERIFY(!janela.Gravar()->isEnabled());

        planilha::Pasta& emp = janela.GradeEmpresa()->SS();
        const int linha = LinhaAnalitica(emp);
        QVERIFY(linha > 0);
        const long codigo = static_cast<long>(emp.NumberSRC(1, linha, referencial::ColCodigo));
        janela.GradeEmpresa()->SetActiveCell(linha, 3);
        janela.GradeEmpresa()->SetSelection(linha, 1, linha, 3);
        QCoreApplication::processEvents();

        // double click on the analytic "Caixa" row of the referential chart (row 4)
        QCOMPARE(ref.TextSRC(1, 4, 1), std::string("1.01.01.01.00"));
        QTableView* vista = janela.GradeReferencial()->Visao();
        vista->scrollTo(vista->model()->index(3, 0));
        QCoreApplication::processEvents();
        const QRect r = janela.GradeReferencial()->RetanguloCelula(4, 1);
        QVERIFY(!r.isEmpty());
        QTest::mouseDClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QCOMPARE(emp.TextSRC(1, linha, 3), std::string("1.01.01.01.00"));
        QVERIFY(janela.Gravar()->isEnabled());
        QTest::mouseClick(janela.Gravar(), Qt::LeftButton);
        QCoreApplication::processEvents();  // the turn of the event loop after a click, as in the program
        QCOMPARE(Referencia(codigo), std::string("1.01.01.01.00"));
        QVERIFY(!janela.Gravar()->isEnabled());

        // a relation typed into column 3 of the next analytic account
        const int outra = LinhaAnalitica(emp, linha);
        QVERIFY(outra > 0);
        const long codigoOutra = static_cast<long>(emp.NumberSRC(1, outra, referencial::ColCodigo));
        DigitaRelacao(janela, outra, QStringLiteral("9.99"));
        QCOMPARE(emp.TextSRC(1, outra, 3), std::string("9.99"));
        QTest::mouseClick(janela.Gravar(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(Referencia(codigoOutra), std::string("9.99"));

        // a change not stored: No to 98 keeps the window open
        janela.GradeEmpresa()->SetActiveCell(outra, 3);
        QTest::keyClick(janela.GradeEmpresa()->Visao(), '7');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        demo_->mensagens.respostas = {RespostaNao};
        QTest::keyClick(janela.GradeEmpresa()->Visao(), Qt::Key_Escape);
        QVERIFY(demo_->mensagens.Mostrou(98));
        QVERIFY(janela.isVisible());
        demo_->mensagens.respostas = {RespostaSim};
        janela.close();
        QVERIFY(!janela.isVisible());
        QCOMPARE(Referencia(codigoOutra), std::string("9.99"));
    }

    // Alt+F, the key that closes every register, with a relation being typed: the cell takes no
    // "f", and the relation is taken as Enter takes it before the close, among the changes asked
    // about ("Não" to 98 stays with them, to store them).
    void AltFComRelacaoEmEdicaoEncerraEFecha() {
        frmPLC787 janela(S());
        teste::FechaAoSair guarda{&janela};
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        planilha::Pasta& emp = janela.GradeEmpresa()->SS();
        const int linha = LinhaAnalitica(emp);
        QVERIFY(linha > 0);
        const long codigo = static_cast<long>(emp.NumberSRC(1, linha, referencial::ColCodigo));
        ComecaRelacao(janela, linha, QStringLiteral("1.01.01.01.00"));
        QLineEdit* editor = janela.GradeEmpresa()->EditorAtivo();
        QVERIFY(editor);
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaNao};
        QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{98});
        QVERIFY(janela.isVisible());
        QVERIFY(!janela.GradeEmpresa()->EmEdicao());
        QCOMPARE(emp.TextSRC(1, linha, 3), std::string("1.01.01.01.00"));
        QTest::mouseClick(janela.Gravar(), Qt::LeftButton);
        QCOMPARE(Referencia(codigo), std::string("1.01.01.01.00"));
        demo_->mensagens.Limpa();
        QTest::keyClick(janela.GradeEmpresa()->Visao(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(!janela.isVisible());
        QVERIFY(demo_->mensagens.chamadas.empty());
    }

    // A relation typed, Alt+G and at once the next key, as a fast typist does: the button acts a
    // moment after its key, and the key would open the cell under the cursor (the relation just
    // typed), whose edit the save takes. The save stores what was shown at the key.
    void GravarComOQueSegueDigitadoDeUmaVez() {
        frmPLC787 janela(S());
        teste::FechaAoSair guarda{&janela};
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        planilha::Pasta& emp = janela.GradeEmpresa()->SS();
        const int linha = LinhaAnalitica(emp, LinhaAnalitica(emp, LinhaAnalitica(emp)));
        QVERIFY(linha > 0);
        const long codigo = static_cast<long>(emp.NumberSRC(1, linha, referencial::ColCodigo));
        DigitaRelacao(janela, linha, QStringLiteral("9.97"));
        // (a key the last window's close left held comes first, to the window that has the keys)
        QTRY_COMPARE(emp.TextSRC(1, linha, 3), std::string("9.97"));
        QVERIFY(janela.Gravar()->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
        QTRY_COMPARE(QString::fromStdString(Referencia(codigo)), QStringLiteral("9.97"));
        demo_->mensagens.respostaPadrao = RespostaSim;
    }

    // A relation typed and, without Enter, Alt+G and at once Down and the next row's relation: the
    // button is offered as soon as the cell is typed in, stores what is being typed, and the keys
    // typed on after it open the next row's cell.
    void GravarComACelulaAindaEmEdicao() {
        frmPLC787 janela(S());
        teste::FechaAoSair guarda{&janela};
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        planilha::Pasta& emp = janela.GradeEmpresa()->SS();
        const int linha = LinhaAnalitica(emp, LinhaAnalitica(emp));
        QVERIFY(linha > 0);
        const long codigo = static_cast<long>(emp.NumberSRC(1, linha, referencial::ColCodigo));
        ComecaRelacao(janela, linha, QStringLiteral("7.77"));
        QVERIFY(janela.GradeEmpresa()->EmEdicao());
        QVERIFY(janela.Gravar()->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), '6');
        QTRY_COMPARE(QString::fromStdString(Referencia(codigo)), QStringLiteral("7.77"));
        QTRY_VERIFY(janela.GradeEmpresa()->EmEdicao());
        int r = 0, c = 0;
        janela.GradeEmpresa()->GetActiveCell(r, c);
        QCOMPARE(r, linha + 1);
        janela.GradeEmpresa()->CancelEdit();
    }
};

QTEST_MAIN(TesteFrmPLC787)
#include "frm_plc787_test.moc"
