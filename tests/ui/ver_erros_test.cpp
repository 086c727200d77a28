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
