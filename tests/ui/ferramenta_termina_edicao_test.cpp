// A report or model window's tools clicked while a cell of its model is still being typed in (no
// Enter): none takes the focus from the grid, and each ends the edit as Enter would before it acts,
// so the saved file holds the text, the run reads it, the print shows it, a new or another model
// asks about the model changed by it, and the view tools keep it; a value the grid refuses keeps
// the cell in edit and the tool does nothing. The window's own "Fechar" and its frame's close ask
// about the changed model; given up, the cell is in edit again with its text. The period picker's
// padlock and calendar leave the period box first: the padlock closes the month typed, and a
// period refused closes nothing.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Datas.h"
#include "data/CamposTabelas.h"
#include "models/ExecucaoRelatorio.h"
#include "platform/Progresso.h"
#include "models/JanelaModelo.h"
#include "models/ModeloColuna.h"
#include "models/ModeloDemonstra.h"
#include "models/ModeloLista.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "reports/ui/JanelaRelatorio.h"
#include "reports/ui/prnOpcionais.h"
#include "shell/ui/SelectPeriodo.h"
#include "models/ui/JanelasModelo.h"
#include "support/DialogoRoteiro.h"
#include "support/JanelaTeste.h"
#include "support/RelatorioTeste.h"
#include "support/SessaoDemoTeste.h"
#include "transfer/EstruturaTransferencia.h"
#include "transfer/ui/JanelasTransferencia.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

const QString kNota = QStringLiteral("Nota B");
const QString kRecusada = QStringLiteral("=1+(");  // a formula the grid cannot store
const QString kRecusa = QStringLiteral("O conteúdo não pôde ser gravado na célula:");
constexpr int kLinha = 2, kColuna = 2;

std::shared_ptr<planilha::Pasta> ModeloTeste() {
    auto p = std::make_shared<planilha::Pasta>();
    p->SetNumSheets(3);
    p->SetTitle("Balancete.Bct");
    p->SetSheet(1);
    p->SetTextRC(1, 1, "Conta");
    p->SetTextRC(1, 2, "Saldo");
    for (int r = 2; r <= 4; ++r) p->SetTextRC(r, 1, "modelo");
    p->SetMaxRow(4);
    p->SetMaxCol(3);
    return p;
}

// Answers the parameters dialog as soon as it is up: Executar.
void RespondeParametros() {
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<prnOpcionais*>(QApplication::activeModalWidget());
        if (!d) {
            RespondeParametros();
            return;
        }
        QTest::mouseClick(d->Executar(), Qt::LeftButton);
    });
}

QString TextoPdf(const QString& arquivo) {
    const QString programa = QStandardPaths::findExecutable("pdftotext");
    if (programa.isEmpty()) return {};
    QProcess pr;
    pr.start(programa, {"-layout", arquivo, "-"});
    pr.waitForFinished(30000);
    return QString::fromUtf8(pr.readAllStandardOutput());
}

}  // namespace

class TesteFerramentaTerminaEdicao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo;
    teste::DialogoRoteiro dialogo;
    QTemporaryDir pasta;
    std::unique_ptr<QMdiArea> area;
    QPointer<JanelaRelatorio> j;
    QPointer<QMdiSubWindow> moldura;
    std::unique_ptr<teste::Respondedor> respondedor;  // the grid's own box about a refused entry
    int execucoes = 0;
    std::string lidoNaExecucao;  // the structure's cell as the run read it

    Sessao& S() { return demo->S(); }
    GradePlanilha* G() { return j->Grade(); }
    std::string Celula(int folha = 1) { return j->Modelo().Grade().TextSRC(folha, kLinha, kColuna); }

    JanelaRelatorio::Construtor Construtor() {
        return [this](ShellRelatorio& sh, long& ultima) {
            ++execucoes;
            Sessao& s = sh.S();
            planilha::Pasta& g = sh.Janela().Grade();
            lidoNaExecucao = g.TextSRC(1, kLinha, kColuna);
            sh.Janela().EmExecucao = true;
            IniciaRelatorio(s, g, 4, 3);
            long linha = 1;
            for (int i = 0; i < 3; ++i) {
                if (!sh.ContinuaExecucao()) return;
                ++linha;
                CopiaLinhaModelo(s, g, 2, linha);
                s.ModeloExecucao.RelatorioComLinhas = true;
            }
            FinalizaRelatorio(s, g, linha);
            ultima = linha;
            FechaProgresso(s);
            sh.Janela().EmExecucao = false;
        };
    }

    // The window named, in a frame of a window area as the main window holds it, active.
    bool Abre(const QString& nome) {
        QWidget* w = nullptr;
        if (nome == "prnBalancete") w = JanelaRelatorio::Cria(S(), 116, nullptr, ModeloTeste(), Construtor());
        else if (nome == "ModeloLista") w = CriaModeloLista(S(), nullptr);
        else if (nome == "ModeloColuna") w = CriaModeloColuna(S(), nullptr);
        else if (nome == "ModeloDemonstra") w = CriaModeloDemonstra(S(), nullptr);
        else if (nome == "ModeloExporta") w = CriaModeloExporta(S(), kJanelaExportacao, nullptr);
        j = qobject_cast<JanelaRelatorio*>(w);
        if (!j) return false;
        moldura = area->addSubWindow(j);
        moldura->show();
        area->setActiveSubWindow(moldura);
        QApplication::processEvents();
        return true;
    }

    // The cell of sheet `folha` (the structure, or the report's) typed into as a person types, no
    // Enter: the edit open, the keys in it.
    bool DigitaSemEnter(const QString& texto, int folha = 1) {
        area->activateWindow();
        if (!QTest::qWaitForWindowActive(area.get())) return false;
        if (j->Modelo().PlanilhaAtual != folha) j->BotaoPlanilha(folha)->click();
        QApplication::processEvents();
        G()->SS().SetActiveCell(kLinha, kColuna);
        G()->Visao()->setFocus();
        QTest::keyClicks(G()->Visao(), texto.left(1));
        QLineEdit* editor = G()->EditorAtivo();
        if (!editor) return false;
        QTest::keyClicks(editor, texto.mid(1));
        return G()->EmEdicao() && editor->hasFocus() && editor->text() == texto;
    }

    // The tool clicked as a person clicks it: its button on a bar (which takes no focus), or else
    // its item of the window's pop-up menu.
    void Aciona(const std::string& id) {
        QAction* acao = j->Ferramenta(id);
        QVERIFY(acao && acao->isEnabled());
        for (int n = 1; n <= 2; ++n)
            if (QWidget* botao = j->Barra(n)->widgetForAction(acao); botao && botao->isVisible()) {
                QTest::mouseClick(botao, Qt::LeftButton);
                return;
            }
        acao->trigger();
    }

    // Closes whatever modal dialog a tool opens (a format dialog, the preview, find), as Esc does.
    static void FechaDialogoAoAbrir() {
        teste::QuandoModal([](QWidget* w) {
            if (auto* d = qobject_cast<QDialog*>(w); d && !qobject_cast<QMessageBox*>(d)) d->reject();
        });
    }

private slots:
    void init() {
        demo = std::make_unique<teste::SessaoDemo>(3, 20);
        S().Dialogo = &dialogo;
        dialogo.respostas.clear();
        dialogo.pedidos.clear();
        execucoes = 0;
        lidoNaExecucao.clear();
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 700);
        area->show();
        area->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(area.get()));
        respondedor = std::make_unique<teste::Respondedor>();
    }
    void cleanup() {
        respondedor.reset();
        if (j) {
            j->Grade()->CancelEdit();
            j->Modelo().ModeloAlterado = false;
        }
        area.reset();
        demo.reset();
    }

    // Every tool of the report window, and "Salvar Como" of each model window built on it, with
    // the note still being typed: the cell holds it once the tool has acted, and the tool's own
    // work reads it.
    void FerramentaGuardaOTextoDigitado_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("ferramenta");
        for (const char* f : {"ID_17", "ID_03", "ID_14", "ID_15", "ID_01", "ID_13", "ID_09", "ID_20", "ID_21", "ID_22",
                              "ID_BarradeFerramenta", "ID_BarradeFormatação", "ID_04", "ID_12", "ID_23", "ID_31"})
            QTest::newRow(qPrintable(QStringLiteral("prnBalancete ") + QString::fromUtf8(f)))
                << QStringLiteral("prnBalancete") << QString::fromUtf8(f);
        for (const char* janela : {"ModeloLista", "ModeloColuna", "ModeloDemonstra", "ModeloExporta"})
            QTest::newRow(qPrintable(QString::fromUtf8(janela) + QStringLiteral(" ID_17")))
                << QString::fromUtf8(janela) << QStringLiteral("ID_17");
    }
    void FerramentaGuardaOTextoDigitado() {
        QFETCH(QString, janela);
        QFETCH(QString, ferramenta);
        const std::string id = ferramenta.toStdString();
        QVERIFY(Abre(janela));
        // the tools of the report's sheet: the note typed into a report generated
        const bool noRelatorio = id == "ID_14" || id == "ID_12" || id == "ID_23" || id == "ID_31";
        const int folha = noRelatorio ? 2 : 1;
        if (noRelatorio) {
            RespondeParametros();
            j->Ferramenta("ID_03")->trigger();
            QCOMPARE(execucoes, 1);
            j->Modelo().ModeloAlterado = false;
        }
        QVERIFY(DigitaSemEnter(kNota, folha));
        QVERIFY(!j->Modelo().ModeloAlterado);
        planilha::Pasta& g = j->Modelo().Grade();
        const int zoom = g.ViewScale();
        const bool zeros = g.ShowZeroValues(), linhas = g.ShowGridLines();
        const std::string salvo = pasta.filePath(QStringLiteral("salvo_") + janela + QStringLiteral(".Mdl")).toStdString();
        const QString pdf = pasta.filePath(QStringLiteral("impresso.pdf"));
        bool imprimiu = false;
        if (id == "ID_17") dialogo.respostas = {salvo};
        if (id == "ID_03") RespondeParametros();
        if (id == "ID_15" || id == "ID_01") demo->mensagens.respostas = {RespostaCancelar};
        if (id == "ID_14")
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                QVERIFY(d);
                auto* arquivo = d->findChild<QLineEdit*>("filename");
                QVERIFY(arquivo);
                arquivo->setText(pdf);
                imprimiu = true;
                d->accept();
            });
        if (id == "ID_04" || id == "ID_12" || id == "ID_23") FechaDialogoAoAbrir();
        Aciona(id);
        QApplication::processEvents();

        QVERIFY(respondedor->textos.isEmpty());
        QVERIFY(!G()->EmEdicao());
        if (id != "ID_31") QVERIFY2(QString::fromStdString(Celula(folha)).contains(kNota), Celula(folha).c_str());
        if (id == "ID_17") {
            QCOMPARE(dialogo.pedidos.size(), size_t(1));
            // the file the model was saved to (its extension the kind's own)
            const std::string arquivo = j->Modelo().Grade().Tag();
            QVERIFY2(arquivo.rfind(salvo.substr(0, salvo.size() - 4), 0) == 0, arquivo.c_str());
            planilha::Pasta lido;
            int tipo = 0;
            lido.Read(arquivo, tipo);
            QCOMPARE(lido.TextSRC(1, kLinha, kColuna), Celula());
            QVERIFY(!j->Modelo().ModeloAlterado);
        } else {
            QVERIFY(j->Modelo().ModeloAlterado);
        }
        if (id == "ID_03") {
            QCOMPARE(execucoes, 1);
            QCOMPARE(lidoNaExecucao, kNota.toStdString());
        }
        if (id == "ID_14") {
            QVERIFY(imprimiu);
            if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
                const QString texto = TextoPdf(pdf);
                QVERIFY2(texto.contains(kNota), qPrintable(texto));
            }
        }
        if (id == "ID_15" || id == "ID_01") {
            // the model changed by the note asks to be saved; "Cancelar" keeps it, note and all
            QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{49});
            QVERIFY(dialogo.pedidos.empty());
        }
        if (id == "ID_13") QCOMPARE(QApplication::clipboard()->text().trimmed(), kNota);
        if (id == "ID_09") QCOMPARE(g.ShowZeroValues(), !zeros);
        if (id == "ID_20") QCOMPARE(g.ShowGridLines(), !linhas);
        if (id == "ID_21") QVERIFY(g.ViewScale() > zoom);
        if (id == "ID_22") QVERIFY(g.ViewScale() < zoom);
        if (id == "ID_BarradeFerramenta") QVERIFY(!j->Barra(1)->isVisible());
        if (id == "ID_BarradeFormatação") QVERIFY(!j->Barra(2)->isVisible());
        if (id == "ID_31") QCOMPARE(g.TextSRC(2, kLinha + 1, kColuna), kNota.toStdString());  // a row inserted above
    }

    // A value the grid cannot store, still being typed: the tool shows why and does nothing, and
    // the cell stays in edit with the text, the keys in it.
    void ValorRecusadoParaAFerramenta_data() {
        QTest::addColumn<QString>("ferramenta");
        for (const char* f : {"ID_17", "ID_03", "ID_14", "ID_15", "ID_01", "ID_21", "ID_BarradeFerramenta", "ID_18",
                              "planilha"})
            QTest::newRow(f) << QString::fromUtf8(f);
    }
    void ValorRecusadoParaAFerramenta() {
        QFETCH(QString, ferramenta);
        QVERIFY(Abre(QStringLiteral("prnBalancete")));
        // a report generated, so that its sheet button is there to be pressed
        RespondeParametros();
        j->Ferramenta("ID_03")->trigger();
        QCOMPARE(execucoes, 1);
        QVERIFY(j->BotaoPlanilha(2)->isEnabled());
        j->Modelo().ModeloAlterado = false;
        const int folha = ferramenta == QStringLiteral("ID_14") ? 2 : 1;  // printed from the report's sheet
        QVERIFY(DigitaSemEnter(kRecusada, folha));
        planilha::Pasta& g = j->Modelo().Grade();
        const std::string antes = Celula(folha);
        const int zoom = g.ViewScale();
        bool dialogoDeImpressao = false;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                dialogoDeImpressao = true;
                d->reject();
            }
        });
        dialogo.respostas = {pasta.filePath(QStringLiteral("recusado.Mdl")).toStdString()};
        if (ferramenta == QStringLiteral("planilha")) QTest::mouseClick(j->BotaoPlanilha(3 - folha), Qt::LeftButton);
        else Aciona(ferramenta.toStdString());
        QApplication::processEvents();

        QCOMPARE(respondedor->textos.size(), 1);
        QVERIFY2(respondedor->textos[0].startsWith(kRecusa), qPrintable(respondedor->textos[0]));
        QVERIFY(moldura && moldura->isVisible());
        QVERIFY(G()->EmEdicao());
        QCOMPARE(G()->EditorAtivo()->text(), kRecusada);
        QCOMPARE(Celula(folha), antes);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(G()->EditorAtivo()));
        // the tool did nothing
        QVERIFY(dialogo.pedidos.empty());
        QVERIFY(demo->mensagens.Numeros().empty());
        QCOMPARE(execucoes, 1);
        QVERIFY(!dialogoDeImpressao);
        QCOMPARE(g.ViewScale(), zoom);
        QVERIFY(j->Barra(1)->isVisible());
        QCOMPARE(j->Modelo().PlanilhaAtual, folha);
        QCOMPARE(g.Sheet(), folha);
        QVERIFY(j->BotaoPlanilha(folha)->isChecked());
    }

    // The sheet button "Relatório" takes no focus either: the note is stored before the report's
    // sheet is shown.
    void BotaoDaPlanilhaGuardaOTextoDigitado() {
        QVERIFY(Abre(QStringLiteral("prnBalancete")));
        RespondeParametros();
        j->Ferramenta("ID_03")->trigger();
        QVERIFY(j->BotaoPlanilha(2)->isEnabled());
        QVERIFY(DigitaSemEnter(kNota));
        QTest::mouseClick(j->BotaoPlanilha(2), Qt::LeftButton);
        QCOMPARE(j->Modelo().PlanilhaAtual, 2);
        QVERIFY(!G()->EmEdicao());
        QCOMPARE(Celula(), kNota.toStdString());
        QVERIFY(j->Modelo().ModeloAlterado);
    }

    // The window's own "Fechar", and its frame's close button, with the note in edit: the model
    // changed by it asks 49; "Cancelar" leaves the window, the cell in edit with the note, the
    // cursor where it was and the model as before the note, the keys going on in it; "Não" closes.
    void FecharComACelulaEmEdicao_data() {
        QTest::addColumn<bool>("ferramenta");
        QTest::newRow("Fechar (ID_18)") << true;
        QTest::newRow("the frame's close") << false;
    }
    void FecharComACelulaEmEdicao() {
        QFETCH(bool, ferramenta);
        QVERIFY(Abre(QStringLiteral("prnBalancete")));
        const std::string antes = Celula();
        QVERIFY(DigitaSemEnter(kNota));
        const auto fecha = [&] {
            if (ferramenta) Aciona("ID_18");
            else moldura->close();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        demo->mensagens.respostas = {RespostaCancelar};
        fecha();
        QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{49});
        QVERIFY(moldura && moldura->isVisible());
        QVERIFY(G()->EmEdicao());
        QCOMPARE(G()->EditorAtivo()->text(), kNota);
        QCOMPARE(G()->EditorAtivo()->cursorPosition(), int(kNota.size()));
        QCOMPARE(Celula(), antes);
        QVERIFY(!j->Modelo().ModeloAlterado);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(G()->EditorAtivo()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" X"));
        QCOMPARE(G()->EditorAtivo()->text(), kNota + QStringLiteral(" X"));

        demo->mensagens.Limpa();
        demo->mensagens.respostas = {RespostaNao};
        fecha();
        QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{49});
        QVERIFY(!moldura);
        QVERIFY(!j);
    }

    // ---- the period picker

    // "03/2025" typed into the period box, the focus still in it, then the padlock: March is
    // closed, not the month the list's cursor was on. A period refused closes nothing: by the
    // padlock's button, and by the right button on a padlock, whose press leaves the box.
    void CadeadoFechaOMesDigitado_data() {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<bool>("botaoDireito");
        QTest::addColumn<QString>("fechados");
        QTest::newRow("03, padlock button") << QStringLiteral("03") << false << QStringLiteral("NNSNNNNNNNNN");
        QTest::newRow("13 refused, padlock button") << QStringLiteral("13") << false << QStringLiteral("NNNNNNNNNNNN");
        QTest::newRow("13 refused, right button on a padlock") << QStringLiteral("13") << true
                                                               << QStringLiteral("NNNNNNNNNNNN");
    }
    void CadeadoFechaOMesDigitado() {
        QFETCH(QString, periodo);
        QFETCH(bool, botaoDireito);
        QFETCH(QString, fechados);
        area.reset();
        demo->mensagens.Limpa();
        const std::string ano = std::to_string(demo->Ano());
        const auto gravados = [&] {
            db::Tabela& t = *S().TabFechamento;
            t.Index("PrimaryKey");
            t.Seek("=", {1, demo->Ano(), 0});
            return t.NoMatch() ? std::string("NNNNNNNNNNNN") : t.Campo(db::campos::Fechamento::Meses).ComoTexto();
        };
        S().MesAtual = 1;
        S().PeriodoAtual = "01/" + ano;
        S().RetornoSelecao.clear();
        SelectPeriodo janela(S());
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QLineEdit* caixa = janela.CaixaPeriodo();
        teste::DigitaEmFoco(caixa, periodo + QStringLiteral("/") + QString::fromStdString(ano));
        QVERIFY(caixa->hasFocus());
        if (botaoDireito) {
            const QRect r = janela.GradeMeses()->RetanguloCelula(5, 3);
            QTest::mouseClick(janela.GradeMeses()->Visao()->viewport(), Qt::RightButton, {}, r.center());
        } else {
            QTest::mouseClick(janela.BotaoCadeado(), Qt::LeftButton);
        }
        QApplication::processEvents();
        QCOMPARE(QString::fromStdString(gravados()), fechados);
        QVERIFY(!janela.BotaoCadeado()->isChecked());
        if (periodo == QStringLiteral("13")) {
            QCOMPARE(demo->mensagens.Numeros(), std::vector<int>{215});
            QCOMPARE(caixa->text(), QString::fromStdString("01/" + ano));
        } else {
            QVERIFY(demo->mensagens.Numeros().empty());
            QCOMPARE(janela.Regras().MesAtual(), 3);
            QCOMPARE(janela.GradeMeses()->SS().TextRC(3, 3), std::string("Ñ"));
            QCOMPARE(janela.GradeMeses()->SS().TextRC(1, 3), std::string(""));
        }
    }

    // The calendar is not that road: it is the period box's own picker, not a command that reads
    // the box. It opens on the month marked, without the box's check; answered without a date, the
    // box keeps what was typed, which is checked as the box is left (a period refused then).
    void CalendarioNaoConfereACaixa() {
        area.reset();
        demo->mensagens.Limpa();
        const std::string ano = std::to_string(demo->Ano());
        S().MesAtual = 1;
        S().PeriodoAtual = "01/" + ano;
        S().RetornoSelecao.clear();
        SelectPeriodo janela(S());
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // every date picker that opens over the picker is counted and closed
        int aberturas = 0;
        QTimer vigia;
        vigia.setInterval(10);
        connect(&vigia, &QTimer::timeout, this, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d == &janela || qobject_cast<QMessageBox*>(d)) return;
            ++aberturas;
            d->reject();
        });
        vigia.start();
        for (const char* mes : {"04/", "13/"}) {
            janela.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            teste::DigitaEmFoco(janela.CaixaPeriodo(), QString::fromStdString(mes + ano));
            const int antes = aberturas;
            QTest::mouseClick(janela.BotaoCalendario(), Qt::LeftButton);
            QTRY_COMPARE(aberturas, antes + 1);
            QCOMPARE(S().IndiceSelecao, DataSerial("01/01/" + ano));
            QVERIFY(demo->mensagens.Numeros().empty());
            QVERIFY(!janela.BotaoCalendario()->isChecked());
            QTRY_VERIFY(janela.CaixaPeriodo()->hasFocus());
            QCOMPARE(janela.CaixaPeriodo()->text(), QString::fromStdString(mes + ano));
            QCOMPARE(janela.Regras().MesAtual(), 1);
        }
        // left, the period typed is checked
        janela.GradeMeses()->SetFocus();
        QTRY_COMPARE(demo->mensagens.Numeros(), std::vector<int>{215});
        QCOMPARE(janela.CaixaPeriodo()->text(), QString::fromStdString("01/" + ano));
    }
};

QTEST_MAIN(TesteFerramentaTerminaEdicao)
#include "ferramenta_termina_edicao_test.moc"
