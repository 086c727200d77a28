// The error-report viewer: a posting run that meets a bad entry offers its report through the
// label, and the viewer shows the report's lines read as Windows-1252; a file that cannot be read
// gives message 21 with its path and leaves the window open, empty, with the path as caption; the
// zoom tools step by 10 between 30 and 300; "Abrir Arquivo" does nothing.
#include "data/RelatorioErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "posting/ui/pcsProcessar.h"
#include "shell/ui/verErros.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace ledra;
using namespace ledra::ui;
namespace fs = std::filesystem;

class TesteVerErros : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::SessaoDemo> demo_;
    std::unique_ptr<VisorErrosQt> visor_;
    Sessao& S() { return demo_->S(); }

    int Zoom(verErros& v) {
        const QVariant z = v.TX()->property(PropriedadeZoom);
        return z.isValid() ? z.toInt() : 100;
    }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>(12);
        visor_ = std::make_unique<VisorErrosQt>();
        S().VisorErros = visor_.get();
    }
    void cleanupTestCase() {
        S().VisorErros = nullptr;
        demo_.reset();
    }

    void ContabilizacaoComProblemaMostraOsErrosPeloRotulo() {
        const std::string tabela = S().Fonte.BancoLancamentos->NomeQualificado("Lançamentos");
        const long long registro =
            S().Conexao->Executa("SELECT MIN(\"Registro\") FROM " + tabela + " WHERE \"Mês\" = 12")[0][0].ComoLong();
        S().Conexao->Executa("UPDATE " + tabela + " SET \"Contabilizado\" = 'N', \"Valor\" = 0 WHERE \"Registro\" = ?",
                             {db::Valor(registro)});
        S().ParametroForm = 1;
        pcsProcessar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QTest::mouseClick(j.Abas(), Qt::LeftButton, {}, j.Abas()->tabRect(0).center());
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QVERIFY(j.LabelErros()->isVisible());

        QStringList linhas;
        QString titulo;
        teste::QuandoModal([&](QWidget* w) {
            auto* v = qobject_cast<verErros*>(w);
            QVERIFY(v);
            QTRY_VERIFY(!v->windowTitle().isEmpty());
            titulo = v->windowTitle();
            linhas = v->TX()->toPlainText().split(QLatin1Char('\n'));
            QVERIFY(v->TX()->isReadOnly());
            v->Acao("ID_Sair")->trigger();
        });
        emit j.LabelErros()->linkActivated(QStringLiteral("#"));
        QCOMPARE(titulo, QString::fromStdString(CaminhoRelatorioErros(S()).string()));
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas[0], QString::fromStdString(demo_->mensagens.TextoMensagem(10954)));
        QVERIFY(linhas[1].startsWith(QString::number(registro).rightJustified(8, QLatin1Char('0')) + QLatin1Char('\t')));
        QVERIFY(linhas[1].endsWith(QString::fromStdString(demo_->mensagens.TextoMensagem(1139))));
        QVERIFY(S().RetornoSelecao.empty());
    }

    // The list goes at the bottom left of the main window, as wide as it less 60 pixels and 320
    // high, and its whole frame stays on the screen's free area (1366 x 768 here, the window
    // manager's frame 1, 20, 1, 5): with the main window as it opens, maximised, moved partly below
    // or beside the screen, or on a screen too low for it.
    void ListaCabeNaTela() {
        const QMargins moldura(1, 20, 1, 5);
        struct Caso {
            const char* nome;
            QRect principal;  // its frame
            QRect tela;
            QRect esperado;   // the list's inner rectangle
        };
        const Caso casos[] = {
            // as the main window opens: frame (132, 0) 1102 x 768; the list's frame ends on its bottom
            {"centrada", QRect(132, 0, 1102, 768), QRect(0, 0, 1366, 768), QRect(133, 443, 1042, 320)},
            {"maximizada", QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768), QRect(1, 443, 1306, 320)},
            {"abaixo da tela", QRect(132, 60, 1102, 768), QRect(0, 0, 1366, 768), QRect(133, 443, 1042, 320)},
            {"à direita da tela", QRect(700, 0, 1102, 768), QRect(0, 0, 1366, 768), QRect(323, 443, 1042, 320)},
            {"tela baixa", QRect(0, 0, 1024, 300), QRect(0, 0, 1024, 300), QRect(1, 20, 964, 275)},
        };
        for (const Caso& c : casos) {
            const QRect lugar = LugarListaErros(c.principal, c.tela, moldura, 320);
            QCOMPARE(lugar, c.esperado);
            QVERIFY2(c.tela.contains(lugar.marginsAdded(moldura)), c.nome);
        }
        // the viewer itself, over a main window moved partly below the screen
        QWidget principal;
        const QRect tela = principal.screen()->availableGeometry();
        principal.setGeometry(tela.left() + 10, tela.bottom() - 200, 700, 500);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        S().RetornoSelecao.clear();
        verErros v(S(), &principal);
        QVERIFY2(tela.contains(v.geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                             .arg(v.geometry().x())
                                                             .arg(v.geometry().y())
                                                             .arg(v.width())
                                                             .arg(v.height())));
        QCOMPARE(v.width(), principal.frameGeometry().width() - 60);
    }

    // The list of entries to type again holds each box's whole text on one line, some thousands
    // of characters: the viewer wraps its lines at the window's width (nothing to scroll sideways)
    // and opens at the last block, the newest, its heading the first line shown and the cursor on
    // it, the earlier blocks kept above it.
    void ListaLongaQuebraAsLinhasEMostraOUltimoBloco() {
        const fs::path arquivo = demo_->raiz / kArquivoLogRetencao;
        fs::remove(arquivo);
        std::string longa;
        while (longa.size() < 3000) longa += "desfaça a apuração de 30/11/2024 (Processo > Apuração de resultado) e ";
        for (int bloco = 1; bloco <= 3; ++bloco)
            AcrescentaBloco(arquivo, {"0" + std::to_string(bloco) + "/03/2025 09:00:00, mensagem 1461: apuração.", longa,
                                      longa, "31/12/2024, lançamento 00000" + std::to_string(bloco) + ": valor 1,00."});
        S().RetornoSelecao = arquivo.string();
        verErros v(S());
        v.resize(900, 320);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTRY_COMPARE(v.windowTitle(), QString::fromStdString(arquivo.string()));
        QApplication::processEvents();
        QPlainTextEdit* tx = v.TX();
        const QTextBlock cabecalho = tx->document()->findBlockByNumber(10);  // after two blocks, each with a blank line after it
        QCOMPARE(cabecalho.text(), QStringLiteral("03/03/2025 09:00:00, mensagem 1461: apuração."));
        QCOMPARE(tx->textCursor().blockNumber(), 10);
        QCOMPARE(tx->cursorForPosition(QPoint(2, 2)).blockNumber(), 10);
        QVERIFY(tx->viewport()->rect().contains(tx->cursorRect()));
        QCOMPARE(tx->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(tx->horizontalScrollBar()->maximum(), 0);
        QVERIFY(tx->document()->findBlockByNumber(11).layout()->lineCount() > 1);  // the long line wrapped
        QCOMPARE(tx->document()->blockCount(), 14);  // every block kept
        v.close();
        fs::remove(arquivo);
    }

    void ArquivoAusenteDa21ComOCaminho() {
        const std::string caminho = (demo_->raiz / "nao existe.Txt").string();
        demo_->mensagens.Limpa();
        QString titulo = QStringLiteral("?");
        QString texto = QStringLiteral("?");
        bool aberta = false;
        teste::QuandoModal([&](QWidget* w) {
            auto* v = qobject_cast<verErros*>(w);
            QVERIFY(v);
            QTRY_VERIFY(!v->windowTitle().isEmpty());
            titulo = v->windowTitle();
            texto = v->TX()->toPlainText();
            aberta = v->isVisible();
            v->close();
        });
        MostraRelatorioErros(S(), caminho);
        QVERIFY(aberta);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{21});
        QCOMPARE(demo_->mensagens.chamadas.back().textos.at(0), caminho);
        QCOMPARE(demo_->mensagens.TextoMensagem(21, caminho), "Não foi possível abrir o arquivo " + caminho + ".");
        QCOMPARE(titulo, QString::fromStdString(caminho));
        QVERIFY(texto.isEmpty());
        QVERIFY(S().RetornoSelecao.empty());
    }

    void LeWindows1252ZoomEAbrirInerte() {
        const fs::path arquivo = demo_->raiz / "relatorio.Txt";
        {
            std::ofstream f(arquivo, std::ios::binary);
            f << "Lan\xe7" "amento sem hist\xf3rico\r\nsegunda linha\r\n";
        }
        S().RetornoSelecao = arquivo.string();
        verErros v(S());
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTRY_COMPARE(v.windowTitle(), QString::fromStdString(arquivo.string()));
        QCOMPARE(v.TX()->toPlainText(), QStringLiteral("Lançamento sem histórico\nsegunda linha"));
        QVERIFY(v.TX()->font().fixedPitch());

        QCOMPARE(Zoom(v), 100);
        v.Acao("ID_ZoomMais")->trigger();
        QCOMPARE(Zoom(v), 110);
        for (int i = 0; i < 30; ++i) v.Acao("ID_ZoomMais")->trigger();
        QCOMPARE(Zoom(v), 300);
        for (int i = 0; i < 40; ++i) v.Acao("ID_ZoomMenos")->trigger();
        QCOMPARE(Zoom(v), 30);

        // Another showing does not reload; "Abrir Arquivo" opens nothing.
        {
            std::ofstream f(arquivo, std::ios::binary);
            f << "outro\r\n";
        }
        demo_->mensagens.Limpa();
        v.hide();
        v.show();
        v.Acao("ID_Abrir")->trigger();
        QTest::qWait(20);
        QCOMPARE(v.TX()->toPlainText(), QStringLiteral("Lançamento sem histórico\nsegunda linha"));
        QVERIFY(QApplication::activeModalWidget() == nullptr || QApplication::activeModalWidget() == &v);
        QVERIFY(demo_->mensagens.Numeros().empty());
        QVERIFY(v.TX()->hasFocus() || !v.isActiveWindow());
    }
};

QTEST_MAIN(TesteVerErros)
#include "ver_erros_test.moc"
