// The find dialog driven as a person would, over a caller's grid: typing a word and pressing
// Enter, "&Próximo", the match options, Alt+F; what the caller's cursor, the caption, the count
// panel and the session's word memory hold afterwards is checked.
#include "platform/Sessao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/ui/frmLocalizar.h"
#include "support/JanelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace ledra;
using namespace ledra::ui;
using teste::FechaAoSair;

// Each test starts from a fresh session and a small seeded grid, opens the dialog over them, and
// reads results back from the grid, the dialog and the session. The numeric id given on opening
// decides how many columns are searched, so one set of cells yields different counts. Most tests
// open the window through Abre; the modal one lets MostraLocalizar build it and leaves janela_
// empty.
class TesteFrmLocalizar : public QObject {
    Q_OBJECT

    std::unique_ptr<Sessao> sessao_;
    // The dialog gets a raw pointer to this grid, so the grid has to outlive janela_.
    std::unique_ptr<GradePlanilha> chamador_;
    std::unique_ptr<frmLocalizar> janela_;

    // The caller's cursor as "row,column".
    QString Cursor() {
        int r = 0, c = 0;
        chamador_->GetActiveCell(r, c);
        return QStringLiteral("%1,%2").arg(r).arg(c);
    }
    void Abre(long id) {
        janela_ = std::make_unique<frmLocalizar>(*sessao_, chamador_.get(), id);
        janela_->show();
        janela_->activateWindow();
        // Focus set in Digita takes effect only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
    }
    void Digita(const QString& texto) {
        QLineEdit* e = janela_->CampoPalavra()->lineEdit();
        e->setFocus();
        // Selecting first makes the typing replace the old word; otherwise "banco" after "caixa"
        // would give "caixabanco".
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    void Enter() { QTest::keyClick(janela_->CampoPalavra()->lineEdit(), Qt::Key_Return); }

private slots:
    void init() {
        sessao_ = std::make_unique<Sessao>();
        chamador_ = std::make_unique<GradePlanilha>();
        planilha::Pasta& p = chamador_->SS();
        // Twelve columns keep the hit in column 11 inside the sheet, so when it is not counted the
        // cause is the dialog's id, not the grid's edge.
        p.SetMaxRow(30);
        p.SetMaxCol(12);
        p.SetTextRC(3, 2, "Caixa geral");
        p.SetTextRC(8, 6, "caixa");
        p.SetTextRC(15, 10, "Fundo de CAIXA");
        p.SetTextRC(20, 11, "caixa");  // beyond the tenth column of the month's entries
        p.SetTextRC(12, 4, "Banco");
        chamador_->resize(400, 300);
        chamador_->show();
        // Cell 1,1 holds no seeded word, so a move to a hit always shows.
        chamador_->SetActiveCell(1, 1);
    }
    void cleanup() {
        // The dialog goes first because it was built on the grid and the session.
        janela_.reset();
        chamador_.reset();
        sessao_.reset();
    }

    void EnterProcuraEPercorreAsOcorrencias() {
        Abre(40);
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Localizar"));
        Digita("caixa");
        Enter();
        // Case is ignored and part of a cell is enough: 3,2, 8,6 and 15,10 count, while 20,11 lies
        // past the tenth column.
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Localizar: caixa = 3"));
        QCOMPARE(Cursor(), QStringLiteral("3,2"));
        QCOMPARE(janela_->Painel()->text(), QStringLiteral("1"));
        QTest::mouseClick(janela_->BotaoProximo(), Qt::LeftButton);
        QCOMPARE(Cursor(), QStringLiteral("8,6"));
        // Enter on an unchanged word steps to the next hit, as the button does.
        Enter();
        QCOMPARE(Cursor(), QStringLiteral("15,10"));
        QCOMPARE(janela_->Painel()->text(), QStringLiteral("3"));
        // After the third and last hit the walk wraps to the first, and the panel returns to 1.
        Enter();
        QCOMPARE(Cursor(), QStringLiteral("3,2"));
        QCOMPARE(janela_->Painel()->text(), QStringLiteral("1"));

        // a new word and Enter: searched, and its first hit shown
        Digita("banco");
        Enter();
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Localizar: banco = 1"));
        QCOMPARE(Cursor(), QStringLiteral("12,4"));
        QCOMPARE(janela_->CampoPalavra()->count(), 2);
        QCOMPARE(sessao_->PalavrasLocalizar[0], std::string("caixa"));
        QCOMPARE(sessao_->PalavrasLocalizar[1], std::string("banco"));

        // no hit: red, empty panel, the cursor stays
        Digita("inexistente");
        Enter();
        // The caption keeps ten letters of the eleven-letter word and adds the dots.
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Localizar: inexistent... = Não Existe"));
        QCOMPARE(janela_->Painel()->text(), QString());
        QCOMPARE(janela_->Painel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(Cursor(), QStringLiteral("12,4"));
    }

    void OpcoesProcuramDeNovoEFicamNaSessao() {
        Abre(39);  // draft editor: fifteen columns
        Digita("caixa");
        Enter();
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Localizar: caixa = 4"));
        QTest::mouseClick(janela_->CaixaDifere(), Qt::LeftButton);
        // The click searches again without Enter; only the lowercase cells 8,6 and 20,11 remain.
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Localizar: caixa = 2"));
        QCOMPARE(sessao_->DifereMaiusculas, 1);
        janela_->Modo(1)->click();
        QCOMPARE(sessao_->ModoLocalizar, 1);
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Localizar: caixa = 2"));
        // with "exactly equal" the case box still searches again, with the same result
        QTest::mouseClick(janela_->CaixaDifere(), Qt::LeftButton);
        // "Caixa geral" and "Fundo de CAIXA" hold more than the word, so ignoring case adds
        // neither.
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Localizar: caixa = 2"));
        QTest::keyClick(janela_.get(), Qt::Key_F, Qt::AltModifier);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(sessao_->IndicePalavra, 0);

        // reopened: the word, the option and the case box as they were, and searched at once
        chamador_->SetActiveCell(1, 1);
        Abre(39);
        QCOMPARE(janela_->CampoPalavra()->currentText(), QStringLiteral("caixa"));
        QVERIFY(janela_->Modo(1)->isChecked());
        QVERIFY(!janela_->CaixaDifere()->isChecked());
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Localizar: caixa = 2"));
        QCOMPARE(Cursor(), QStringLiteral("1,1"));  // the search itself moves nothing
    }

    void MostraLocalizarPeloIdDaSessao() {
        // MostraLocalizar takes no id argument; it comes from the session.
        sessao_->IndiceSelecao = 40;
        // Queued beforehand because the modal call blocks; the lambda runs inside that call's
        // event loop.
        QTimer::singleShot(0, [&] {
            auto* j = qobject_cast<frmLocalizar*>(QApplication::activeModalWidget());
            QVERIFY(j);
            FechaAoSair guarda{j};
            QTest::keyClicks(j->CampoPalavra()->lineEdit(), "fundo");
            QTest::keyClick(j->CampoPalavra()->lineEdit(), Qt::Key_Return);
            QTest::mouseClick(j->BotaoFechar(), Qt::LeftButton);
        });
        MostraLocalizar(nullptr, *chamador_, *sessao_);
        QCOMPARE(Cursor(), QStringLiteral("15,10"));
        QCOMPARE(sessao_->PalavrasLocalizar[0], std::string("fundo"));
    }

    void ChamadorSemTabelaNaoProcura() {
        // No searched range belongs to id 999, so a word present in the grid is reported like a
        // missing one.
        Abre(999);
        Digita("caixa");
        Enter();
        QCOMPARE(Cursor(), QStringLiteral("1,1"));
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Localizar: caixa = Não Existe"));
    }
};

QTEST_MAIN(TesteFrmLocalizar)
#include "frm_localizar_test.moc"
