// The LALUR part B register driven with the keyboard on the demo data root: a new account, its
// amount typed in the list and a movement typed in the ledger reach the tables at the end of the
// edit with the running balance shown; consultation rights write nothing.
#include "core/Datas.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "registry/ui/CadastroLur.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <map>
#include <string>

namespace campos = ledra::db::campos;

using namespace ledra;
using namespace ledra::ui;

class TesteCadastroLur : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<CadastroLur> janela_;

    Sessao& S() { return demo_->S(); }
    void Esvazia(db::Tabela& t) {
        t.Index("");
        while (!t.Vazia()) {
            t.MoveFirst();
            t.Delete();
        }
        t.Index("PrimaryKey");  // the lookups rely on the index the table was opened with
    }
    void Abre(long modo, bool edicao, bool impressao = false) {
        S().ModoFormulario = modo;
        S().AbertoParaEdicao = edicao;
        S().AbertoParaImpressao = impressao;
        janela_ = std::make_unique<CadastroLur>(S());
        janela_->show();
        janela_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela_.get()));
        QTest::qWait(50);
    }
    void Digita(GradePlanilha* g, int linha, int coluna, const QString& texto) {
        g->SetActiveCell(linha, coluna);
        g->ShowActiveCell();
        // The first key opens the cell editor, which has the focus for the rest.
        QTest::keyClicks(g->Visao(), texto.left(1));
        QWidget* editor = g->EditorAtivo();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    double SaldoGravado() {
        db::Tabela& t = *S().Fonte.TabLalur;
        t.Index("PrimaryKey");
        t.MoveFirst();
        return t.Campo("Saldo").ComoDouble();
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>();
        Esvazia(*S().Fonte.TabLalur);
        Esvazia(*S().Fonte.TabPeriodos);
    }
    void cleanup() {
        janela_.reset();
        demo_.reset();
    }

    void ContaEMovimentoDigitados() {
        Abre(46, true);
        QCOMPARE(janela_->windowTitle(), QStringLiteral("Livro de Apuração do Lucro Real - Parte B"));
        QCOMPARE(janela_->Nivel(), 1);
        QVERIFY(!janela_->Lista()->isEnabled());
        QVERIFY(janela_->BotaoInsData()->isEnabled());
        demo_->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(janela_->BotaoInsData(), Qt::LeftButton);
        QCOMPARE(S().Fonte.TabLalur->RecordCount(), 1LL);
        QVERIFY(janela_->Lista()->isEnabled());
        QCOMPARE(janela_->Grade()->SS().TextRC(1, 2), std::string("Prejuízo"));
        Digita(janela_->Lista(), 1, 2, "1000");
        QCOMPARE(SaldoGravado(), 1000.0);
        QCOMPARE(janela_->Grade()->SS().TextRC(1, 4), std::string("1.000,00"));

        demo_->mensagens.respostas = {RespostaSim};
        janela_->Grade()->SetFocus();
        QTRY_COMPARE(janela_->Lista()->SS().SheetBackColor(), 0xC0C0C0);  // the other grid greyed
        QCOMPARE(janela_->Grade()->SS().SheetBackColor(), 0xFFFFFF);
        QTest::mouseClick(janela_->BotaoInserir(), Qt::LeftButton);
        QCOMPARE(S().Fonte.TabPeriodos->RecordCount(), 1LL);
        Digita(janela_->Grade(), 2, 3, "300");
        QCOMPARE(janela_->Grade()->SS().TextRC(2, 4), std::string("700,00"));
        QCOMPARE(S().Fonte.TabPeriodos->Campo("Valor").ComoDouble(), 300.0);
        // The balance column of a movement is never typed in.
        janela_->Grade()->SetActiveCell(2, 4);
        QVERIFY(!janela_->Grade()->StartEdit(false, false, true));
        QTest::keyClick(janela_->Grade()->Visao(), Qt::Key_Escape);
        QVERIFY(!janela_->isVisible());
    }

    // A value in edit, Alt+I and at once the next keys, as a fast typist does: the button acts a
    // moment after its key, and the cell being typed in has the keys meanwhile. The value stored
    // is the one typed before the key; what follows belongs to what the insertion makes ready
    // (in the list, the new account; in the ledger, the new movement's history).
    void InserirComOSeguinteDigitadoDeUmaVez_data() {
        QTest::addColumn<bool>("razao");   // the ledger's insertion, else the list's
        QTest::addColumn<bool>("clique");  // the button clicked (it takes the focus), else Alt+I
        QTest::newRow("account") << false << false;
        QTest::newRow("account, clicked") << false << true;
        QTest::newRow("movement") << true << false;
        QTest::newRow("movement, clicked") << true << true;
    }
    void InserirComOSeguinteDigitadoDeUmaVez() {
        QFETCH(bool, razao);
        QFETCH(bool, clique);
        Abre(46, true);
        demo_->mensagens.respostaPadrao = RespostaSim;  // 82
        QTest::mouseClick(janela_->BotaoInsData(), Qt::LeftButton);
        QTRY_VERIFY(janela_->Lista()->isEnabled());
        GradePlanilha* g = janela_->Lista();
        if (razao) {
            g = janela_->Grade();
            g->SetFocus();
            QTRY_VERIFY(janela_->BotaoInserir()->isEnabled());
            QTest::mouseClick(janela_->BotaoInserir(), Qt::LeftButton);
            QTRY_COMPARE(S().Fonte.TabPeriodos->RecordCount(), 1LL);
        }
        QCoreApplication::processEvents();  // the turn of the event loop after a click, as in the program
        g->SetFocus();
        g->SetActiveCell(razao ? 2 : 1, 2);
        g->ShowActiveCell();
        const QString digitado = razao ? QStringLiteral("ABC") : QStringLiteral("2000");
        QTest::keyClicks(g->Visao(), digitado.left(1));
        QVERIFY(g->EditorAtivo());
        QTest::keyClicks(QApplication::focusWidget(), digitado.mid(1));
        if (clique)
            QTest::mouseClick(razao ? janela_->BotaoInserir() : janela_->BotaoInsData(), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        for (QChar c : razao ? QStringLiteral("5X") : QStringLiteral("5")) QTest::keyClicks(QApplication::focusWidget(), QString(c));
        if (!razao) {
            QTRY_COMPARE(S().Fonte.TabLalur->RecordCount(), 2LL);
            QCOMPARE(SaldoGravado(), 2000.0);
            // the key typed on opens the new account's cell (its date follows the first's), not
            // the one of the account just stored
            QTRY_VERIFY(g->EmEdicao());
            int linha = 0, coluna = 0;
            g->GetActiveCell(linha, coluna);
            QCOMPARE(linha, 2);
            return;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(S().Fonte.TabPeriodos->RecordCount(), 2LL);
        QTRY_COMPARE(QString::fromStdString(janela_->Grade()->SS().TextRC(3, 2)), QStringLiteral("5X"));
        std::map<long, std::string> historicos;  // by date: the first movement first
        db::Tabela& t = *S().Fonte.TabPeriodos;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            historicos[t.Campo(campos::Periodos::Data).ComoLong()] = t.Campo(campos::Periodos::Historico).ComoTexto();
        QCOMPARE(historicos.size(), size_t{2});
        QCOMPARE(QString::fromStdString(historicos.begin()->second), QStringLiteral("ABC"));
        QCOMPARE(QString::fromStdString(historicos.rbegin()->second), QStringLiteral("5X"));
    }

    void ConsultaNaoGrava() {
        db::Tabela& t = *S().Fonte.TabLalur;
        t.AddNew();
        t.Define("Data", db::Valor(DataSerial("10/03/2024")));
        t.Define("Descrição", db::Valor("Prejuízo"));
        t.Define("Saldo", db::Valor(50.0));
        t.Define("DC", db::Valor("D"));
        t.Define("Flag", db::Valor("L"));
        t.Update();
        S().DireitosUsuario[46 - 1] = 'C';
        Abre(46, true);
        QCOMPARE(janela_->Nivel(), 2);
        QVERIFY(!janela_->BotaoInsData()->isVisible());
        janela_->Lista()->SetActiveCell(1, 2);
        QTest::keyClicks(janela_->Lista()->Visao(), "999");
        if (QWidget* e = janela_->Lista()->EditorAtivo()) QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(SaldoGravado(), 50.0);
        janela_->close();
    }

    // The ledger's history column takes the width its other columns leave, as the window opens
    // (it was left at its least width, the grid not yet laid out at the window's first resize) and
    // as it grows; in the print purpose the ledger's widths stay as they are.
    void HistoricoDoRazaoOcupaALarguraLivre() {
        for (const bool impressao : {false, true}) {
            Abre(46, !impressao, impressao);
            planilha::Pasta& p = janela_->Grade()->SS();
            const int antes = p.FolhaN(1).Largura(2);
            if (!impressao) {
                const long grade = janela_->Grade()->TwipsDePixels(janela_->Grade()->width());
                const long usada = p.ColWidth(1) + p.ColWidth(2) + p.ColWidth(3) + p.ColWidth(4) + p.HdrWidth();
                QVERIFY(usada < grade);
                QVERIFY(usada > grade - 900);
            }
            janela_->resize(janela_->width() + 400, janela_->height());
            QCoreApplication::processEvents();
            if (impressao) {
                QCOMPARE(p.FolhaN(1).Largura(2), antes);
            } else {
                QVERIFY(p.ColWidth(2) > antes);
                const long grade = janela_->Grade()->TwipsDePixels(janela_->Grade()->width());
                const long usada = p.ColWidth(1) + p.ColWidth(2) + p.ColWidth(3) + p.ColWidth(4) + p.HdrWidth();
                QVERIFY(usada < grade);
                QVERIFY(usada > grade - 900);
            }
            janela_.reset();
        }
    }

    void ImpressaoMontaAPaginaNaSegundaFolha() {
        db::Tabela& t = *S().Fonte.TabLalur;
        for (const auto& [d, data] : {std::pair{"Prejuízo", "10/03/2024"}, std::pair{"Depreciação", "11/03/2024"}}) {
            t.AddNew();
            t.Define("Data", db::Valor(DataSerial(data)));
            t.Define("Descrição", db::Valor(d));
            t.Define("Saldo", db::Valor(1000.0));
            t.Define("DC", db::Valor("D"));
            t.Define("Flag", db::Valor("L"));
            t.Update();
        }
        t.Index("PrimaryKey");
        t.MoveFirst();
        const long primeira = t.Campo(campos::Lalur::Registro).ComoLong();
        db::Tabela& m = *S().Fonte.TabPeriodos;
        const std::pair<const char*, double> movimentos[] = {{"11/03/2024", 300.0}, {"12/03/2024", 800.0}};
        for (const auto& [data, valor] : movimentos) {
            m.AddNew();
            m.Define(campos::Periodos::Registro, db::Valor(primeira));
            m.Define("Data", db::Valor(DataSerial(data)));
            m.Define("Historico", db::Valor("Compensação"));
            m.Define("Valor", db::Valor(valor));
            m.Update();
        }
        Abre(140, false, true);
        planilha::Pasta& p = janela_->Grade()->SS();
        QCOMPARE(p.Sheet(), 2);
        QCOMPARE(p.PrintHeader(), std::string("&BLIVRO DE APURAÇÃO DE LUCRO REAL - PARTE  B"));
        QVERIFY(janela_->BotaoImprimir()->isVisible());
        // Both accounts selected: the dialog comes once, with the first account laid out; the
        // printed balance is absolute with "D" above 0 and "C" at 0 or below.
        janela_->Lista()->SetSelection(1, 1, 2, 2);
        int dialogos = 0;
        std::vector<std::string> linhas;
        teste::QuandoModal([&](QWidget* w) {
            ++dialogos;
            for (int r = 5; r <= p.MaxRow(); ++r) linhas.push_back(p.TextRC(r, 5) + " " + p.TextRC(r, 6));
            static_cast<QDialog*>(w)->reject();  // cancelling cancels the whole print
        });
        QTest::mouseClick(janela_->BotaoImprimir(), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(dialogos, 1);
        QCOMPARE(linhas, (std::vector<std::string>{"1.000,00 D", "700,00 D", "100,00 C"}));
        QCOMPARE(p.Sheet(), 2);
        janela_->close();
    }
};

QTEST_MAIN(TesteCadastroLur)
#include "cadastro_lur_test.moc"
