// A report window driven as a person would: it opens its default model, takes the parameters in
// the dialog, runs a stub builder, shows and saves the report (XLSX and PDF), and keeps the run
// from being disturbed: Esc stops it, a second run, a company change and closing are refused.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QAbstractButton>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <thread>

#include "data/Arquivos.h"
#include "models/ExecucaoRelatorio.h"
#include "models/Parametros.h"
#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/JanelaProgresso.h"
#include "platform/workbook/ui/ProgressoQt.h"
#include "reports/Livros.h"
#include "reports/ui/JanelaRelatorio.h"
#include "reports/ui/prnOpcionais.h"
#include "support/DialogoRoteiro.h"
#include "support/RelatorioTeste.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

using teste::DialogoRoteiro;

// Gives the text of a PDF by running pdftotext, whose "-" argument sends the result to standard
// output. Without the program on the path it answers an empty string, so callers look for
// pdftotext first and skip their text checks when it is absent.
QString TextoPdf(const QString& arquivo) {
    QString programa = QStandardPaths::findExecutable("pdftotext");
    if (programa.isEmpty()) return {};
    QProcess pr;
    pr.start(programa, {"-layout", arquivo, "-"});
    pr.waitForFinished(30000);
    return QString::fromUtf8(pr.readAllStandardOutput());
}

// A small stand-alone model for the stub builder. Sheet 1 holds a heading row and model rows 2 to
// 4, and its limits of 4 rows and 3 columns are the same figures the builder hands to
// IniciaRelatorio.
std::shared_ptr<planilha::Pasta> ModeloBalancete() {
    auto p = std::make_shared<planilha::Pasta>();
    p->SetNumSheets(3);
    p->SetTitle("Balancete.Bct");
    p->SetSheet(1);
    p->SetTextRC(1, 1, "Conta");
    p->SetTextRC(1, 2, "Saldo");
    for (int r = 2; r <= 4; ++r) p->SetTextRC(r, 1, "modelo");
    p->SetMaxRow(4);
    p->SetMaxCol(3);
    // The run replaces {G005} with the first page less one, since &P counts from 1: a first page
    // of 10 leaves "&P+9", and the first sheet prints as 10.
    p->SetPrintFooter("Folha Número &P+{G005}");
    return p;
}

// Answers the parameters dialog when it opens: sets the first page and executes.
void RespondeParametros(const QString& pagina) {
    // Must be called before the action that opens the dialog, because that action blocks until the
    // dialog closes. The timer fires inside the dialog's own event loop, and while the dialog is
    // not yet the active modal window the function arms itself again.
    QTimer::singleShot(0, [pagina] {
        auto* d = qobject_cast<prnOpcionais*>(QApplication::activeModalWidget());
        if (!d) {
            RespondeParametros(pagina);
            return;
        }
        // An empty page keeps what the dialog proposes. Otherwise the focus enters the box and
        // then leaves it for the button, so the typed value goes through the same leaving of the
        // box as a person's would.
        if (!pagina.isEmpty()) {
            d->Campo(CampoPagina)->setFocus();
            d->Campo(CampoPagina)->setText(pagina);
            d->Executar()->setFocus();
        }
        QTest::mouseClick(d->Executar(), Qt::LeftButton);
    });
}

}  // namespace

class TesteJanelaRelatorio : public QObject {
    Q_OBJECT
private:
    // Declared apart from the session, the progress bar is known to it only by a raw pointer; init
    // ties the two together and cleanup has to part them.
    std::unique_ptr<teste::SessaoDemo> demo;
    std::unique_ptr<ProgressoQt> progresso;
    DialogoRoteiro dialogo;
    // One folder serves all the tests of the class, so each output file needs a name of its own;
    // only Padrao.Blt is written again before each test.
    QTemporaryDir pasta;
    int execucoes = 0;
    int linhasEscritas = 0;
    bool lento = false;
    // Called from inside the builder, once per run, when two rows are already written. It lets a
    // test act in the middle of a run.
    std::function<void(ShellRelatorio&)> duranteExecucao;

    // The stub builder reads `lento` and `duranteExecucao` when it runs, not when it is made, so a
    // test may set them after opening the window and before pressing the run button.
    JanelaRelatorio::Construtor Construtor() {
        return [this](ShellRelatorio& sh, long& ultima) {
            ++execucoes;
            Sessao& s = sh.S();
            planilha::Pasta& g = sh.Janela().Grade();
            TrocaOpcoesModelo(s, true, g);
            sh.Janela().EmExecucao = true;
            IniciaRelatorio(s, g, 4, 3);
            // Row 1 is the heading, and the counter goes up before each write: pass 0 fills row 2
            // and pass 4 fills row 6, which is why the test looks for "linha 4" in row 6.
            long linha = 1;
            // Slow runs take 400 passes of at least 5 ms, two seconds or more, which leaves ample
            // time for a key to arrive before the end.
            const int total = lento ? 400 : 5;
            for (int i = 0; i < total; ++i) {
                if (lento) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (i == 2 && duranteExecucao) duranteExecucao(sh);
                // A stopped run closes the progress window and leaves without FinalizaRelatorio
                // and without setting `ultima`, so the report is never finished as if it were
                // whole.
                if (!sh.ContinuaExecucao()) {
                    FechaProgresso(s);
                    return;
                }
                ++linha;
                CopiaLinhaModelo(s, g, 2, linha);
                g.SetTextRC(static_cast<int>(linha), 1, "linha " + std::to_string(i));
                s.ModeloExecucao.RelatorioComLinhas = true;
                ++linhasEscritas;
            }
            FinalizaRelatorio(s, g, linha);
            ultima = linha;
            FechaProgresso(s);
            sh.Janela().EmExecucao = false;
        };
    }

    std::unique_ptr<JanelaRelatorio> Abre() {
        Sessao& s = demo->S();
        auto* w = JanelaRelatorio::Cria(s, 116, nullptr, ModeloBalancete(), Construtor());
        // The window is created without a parent, so this pointer is its only owner and closes its
        // life at the end of the test.
        std::unique_ptr<JanelaRelatorio> j(static_cast<JanelaRelatorio*>(w));
        j->show();
        QApplication::processEvents();
        return j;
    }

private slots:
    void init() {
        demo = std::make_unique<teste::SessaoDemo>(3, 20);
        Sessao& s = demo->S();
        progresso = std::make_unique<ProgressoQt>(nullptr);
        s.BarraProgresso = progresso.get();
        s.Dialogo = &dialogo;
        execucoes = linhasEscritas = 0;
        lento = false;
        // The hooks capture local variables of their test by reference, so one left over from an
        // earlier test would reach into variables that no longer exist.
        duranteExecucao = nullptr;
        // the user's default model of the trial balance
        const std::string padrao = (std::filesystem::path(pasta.path().toStdString()) / "Padrao.Blt").string();
        ModeloBalancete()->Write(padrao, planilha::TipoArquivoPasta);
        s.ModeloPadraoUsuario[116] = padrao;
    }
    void cleanup() {
        // The session lets go of the progress bar before the bar is destroyed, and is itself
        // destroyed last, so it never holds a pointer to a dead object.
        demo->S().BarraProgresso = nullptr;
        progresso.reset();
        demo.reset();
    }

    void AbreRodaSalvaEImprime() {
        Sessao& s = demo->S();
        auto j = Abre();
        QVERIFY(j->windowTitle().endsWith("Padrao.Blt]"));
        QCOMPARE(j->Modelo().PlanilhaAtual, 1);
        QVERIFY(!j->BotaoPlanilha(2)->isEnabled());

        RespondeParametros("10");
        j->Ferramenta("ID_03")->trigger();
        QCOMPARE(execucoes, 1);
        QCOMPARE(s.ParametrosRelatorio.PaginaInicial, 10L);
        const CarimboModelo c = LeCarimbo(j->Modelo().Grade());
        QCOMPARE(c.Gerado, std::string("Sim"));
        QCOMPARE(j->Modelo().PlanilhaAtual, 2);
        QVERIFY(j->BotaoPlanilha(2)->isEnabled());
        QVERIFY(j->BotaoPlanilha(2)->isChecked());
        QCOMPARE(j->Modelo().Grade().TextRC(6, 1), std::string("linha 4"));
        QCOMPARE(j->Modelo().Grade().PrintFooter(), std::string("Folha Número &P+9"));

        // save the report sheet as a spreadsheet and as PDF
        const QString xlsx = pasta.filePath("relatorio.xls");
        dialogo.respostas = {xlsx.toStdString()};
        j->Ferramenta("ID_17")->trigger();
        // The name asked for ended in .xls, yet the file is written as .xlsx: the window sets the
        // extension to match the format it saves.
        QVERIFY(QFile::exists(pasta.filePath("relatorio.xlsx")));
        QVERIFY(!j->Modelo().ModeloAlterado);
        const QString pdf = pasta.filePath("relatorio.pdf");
        dialogo.respostas = {pdf.toStdString()};
        j->Ferramenta("ID_17")->trigger();
        QVERIFY(QFile::exists(pdf));
        if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            const QString texto = TextoPdf(pdf);
            QVERIFY2(texto.contains(QStringLiteral("Folha Número 10")), qPrintable(texto));
            QVERIFY(texto.contains(QStringLiteral("linha 4")));
        }
        // the model file keeps its path
        QVERIFY(j->windowTitle().endsWith("Padrao.Blt]"));
    }

    void ImprimeEAsFolhasFicamComOPapelDaImpressao() {
        auto j = Abre();
        RespondeParametros("");
        j->Ferramenta("ID_03")->trigger();
        planilha::Pasta& g = j->Modelo().Grade();
        QCOMPARE(j->Modelo().PlanilhaAtual, 2);
        QCOMPARE(g.ImpressaoS(1).papel, 9);
        QCOMPARE(g.ImpressaoS(2).papel, 9);
        // printing: in the dialog the paper becomes Letter and the pages go to a PDF file
        const QString pdf = pasta.filePath("impresso.pdf");
        bool viuDialogo = false;
        // Armed before the print action, which blocks in the dialog. A failed QVERIFY in here only
        // leaves the lambda, so `viuDialogo` tells the test itself that the dialog was reached.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            viuDialogo = true;
            auto* arquivo = d->findChild<QLineEdit*>("filename");
            QVERIFY(arquivo);
            arquivo->setText(pdf);
            d->printer()->setPageSize(QPageSize(QPageSize::Letter));
            d->accept();
        });
        j->Ferramenta("ID_14")->trigger();
        QVERIFY(viuDialogo);
        QVERIFY(QFileInfo(pdf).size() > 0);
        // Paper chosen in the dialog is written back to both sheets, the model as well as the
        // report on screen: each goes from 9 to 1.
        QCOMPARE(g.ImpressaoS(1).papel, 1);
        QCOMPARE(g.ImpressaoS(2).papel, 1);
        if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
            QProcess pr;
            pr.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
            pr.waitForFinished(30000);
            QVERIFY(QString::fromUtf8(pr.readAllStandardOutput()).contains(QStringLiteral("(letter)")));
        }
    }

    // The journal run and printed, then closed (as closing the program closes it): nothing was
    // changed by the person, nothing is asked. Typed into, the model asks 49 on closing.
    void FecharDiarioSoRodadoEImpressoNaoPergunta() {
        Sessao& s = demo->S();
        // Uses the real journal builder and its built-in model instead of the stub, so `execucoes`
        // and `linhasEscritas` stay untouched here.
        const auto abreDiario = [&] {
            std::unique_ptr<JanelaRelatorio> j(
                static_cast<JanelaRelatorio*>(JanelaRelatorio::Cria(s, 111, nullptr, ModeloInternoDiario(), MontaDiario)));
            j->show();
            QApplication::processEvents();
            RespondeParametros("");
            j->Ferramenta("ID_03")->trigger();
            QApplication::processEvents();
            return j;
        };
        auto j = abreDiario();
        QCOMPARE(LeCarimbo(j->Modelo().Grade()).Gerado, std::string("Sim"));
        const QString pdf = pasta.filePath("diario_impresso.pdf");
        bool imprimiu = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            auto* arquivo = d->findChild<QLineEdit*>("filename");
            QVERIFY(arquivo);
            arquivo->setText(pdf);
            imprimiu = true;
            d->accept();
        });
        j->Ferramenta("ID_10")->trigger();
        j->Ferramenta("ID_14")->trigger();
        QVERIFY(imprimiu);
        QVERIFY(QFileInfo(pdf).size() > 0);
        // Cleared just before closing, so that only messages raised by the closing itself are
        // checked.
        demo->mensagens.Limpa();
        QVERIFY(j->close());
        QVERIFY(!demo->mensagens.Mostrou(49));
        QVERIFY(!j->isVisible());

        // a cell of the structure typed into: the model changed, closing asks (No closes it)
        j = abreDiario();
        QVERIFY(teste::DigitaNaEstrutura(*j, QStringLiteral("Historico"), 2, 5));
        QCOMPARE(j->Modelo().Grade().TextSRC(1, 2, 5), std::string("Historico"));
        demo->mensagens.Limpa();
        demo->mensagens.respostas = {RespostaNao};
        QVERIFY(j->close());
        QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{49});
    }

    // Esc from the grid during a run asks 2059 once, whatever the key would pass on its way: "Não"
    // lets the run go on to its end, "Sim" stops it.
    void EscInterrompeARodada_data() {
        QTest::addColumn<int>("resposta");
        // Each row runs the test once, with its own init and cleanup, and so with a fresh session.
        QTest::newRow("Não") << int(RespostaNao);
        QTest::newRow("Sim") << int(RespostaSim);
    }
    void EscInterrompeARodada() {
        QFETCH(int, resposta);
        Sessao& s = demo->S();
        auto j = Abre();
        lento = true;
        auto* escapes = new QTimer(j.get());
        escapes->setSingleShot(true);
        QObject::connect(escapes, &QTimer::timeout, j.get(), [&] {
            j->Grade()->Visao()->setFocus();
            QTest::keyClick(j->Grade()->Visao(), Qt::Key_Escape);
        });
        // The hook only arms the timer. The key then comes through event handling some 30 ms
        // later, among the following rows, as a real key press would, and not from within the
        // builder's own call.
        duranteExecucao = [&](ShellRelatorio&) { escapes->start(30); };
        // The same answer is queued three times, so a repeated question would get the same reply
        // and show up in the count below.
        demo->mensagens.respostas = {resposta, resposta, resposta};
        demo->mensagens.Limpa();
        RespondeParametros("");
        j->Ferramenta("ID_03")->trigger();
        QCOMPARE(execucoes, 1);
        if (resposta == RespostaNao) {
            QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{2059});
            QCOMPARE(linhasEscritas, 400);
            return;
        }
        QVERIFY(linhasEscritas < 400);
        const std::vector<int> numeros = demo->mensagens.Numeros();
        // one Esc, one question, however the key goes on from the grid to the window
        QCOMPARE(std::count(numeros.begin(), numeros.end(), 2059), 1);
        QVERIFY(std::find(numeros.begin(), numeros.end(), 1213) != numeros.end());
        // Stopping undoes the signs of a report: the window is back on sheet 1, the report's
        // button is disabled and RelatorioComLinhas is false, although the builder had set it with
        // each row written.
        QCOMPARE(LeCarimbo(j->Modelo().Grade()).Gerado, std::string("Não"));
        QCOMPARE(j->Modelo().PlanilhaAtual, 1);
        QCOMPARE(j->Modelo().Grade().Sheet(), 1);
        QVERIFY(!j->BotaoPlanilha(2)->isEnabled());
        QVERIFY(!s.ModeloExecucao.RelatorioComLinhas);
    }

    void DuranteARodadaNadaMaisEntra() {
        auto j = Abre();
        QPushButton outra(QStringLiteral("Trocar empresa"));
        bool trocou = false;
        QObject::connect(&outra, &QPushButton::clicked, [&] { trocou = true; });
        outra.show();
        // Starts as true so that only a refused close, made by the hook during the run, can turn
        // it false.
        bool fechou = true;
        duranteExecucao = [&](ShellRelatorio&) {
            j->Ferramenta("ID_03")->trigger();  // a second run
            QTest::mouseClick(&outra, Qt::LeftButton);  // the company change
            fechou = j->close();
        };
        RespondeParametros("");
        j->Ferramenta("ID_03")->trigger();
        QCOMPARE(execucoes, 1);
        QVERIFY(!trocou);
        QVERIFY(!fechou);
        QVERIFY(j->isVisible());
        // after the run the window closes (the model changed: answered No)
        demo->mensagens.respostas = {RespostaNao};
        QVERIFY(j->close());
    }

    void DialogoMostraArvoreECampos() {
        Sessao& s = demo->S();
        s.ParametrosRelatorio.Relatorio = 112;
        s.ParametrosRelatorio.Modo = 2;
        // The dialog is built here without a report window, so the test itself fills in the
        // report, the mode and the default parameters in the session before the dialog reads them.
        DefineParametrosPadrao(s, 112);
        prnOpcionais d(s);
        d.show();
        d.activateWindow();
        // Focus and typed keys need an active window, so the test waits for it before touching the
        // boxes.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(d.Arvore()->topLevelItemCount(), 4);
        QVERIFY(d.Arvore()->topLevelItem(2)->text(0).startsWith("03. "));
        QVERIFY(!d.Abas()->isTabVisible(2));
        d.Campo(CampoDataInicial)->setFocus();
        // Only day and month are typed; leaving the box turns "0503" into "05/03/" followed by a
        // year. The year is not compared, and the session must receive the same completed date.
        QTest::keyClicks(d.Campo(CampoDataInicial), "0503");
        QTest::keyClick(d.Campo(CampoDataInicial), Qt::Key_Return);  // Enter moves on
        QVERIFY(!d.Campo(CampoDataInicial)->hasFocus());
        QVERIFY(d.Campo(CampoDataInicial)->text().startsWith("05/03/"));
        QTest::mouseClick(d.Executar(), Qt::LeftButton);
        QVERIFY(s.Confirmado);
        QVERIFY(s.ParametrosRelatorio.DataInicial.rfind("05/03/", 0) == 0);
    }
};

QTEST_MAIN(TesteJanelaRelatorio)
#include "janela_relatorio_test.moc"
