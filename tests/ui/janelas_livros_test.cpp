// The books' report windows as a person runs them on the demo company: open the window with its
// built-in model, press "Relatório", accept the parameters dialog, and see the stamped report.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "models/Parametros.h"
#include "platform/db/Db.h"
#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/ImpressaoPlanilha.h"
#include "platform/workbook/ui/JanelaProgresso.h"
#include "platform/workbook/ui/ProgressoQt.h"
#include "reports/Livros.h"
#include "reports/ui/JanelaRelatorio.h"
#include "reports/ui/prnOpcionais.h"
#include "shell/TiposModelo.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

// Accepts the parameters dialog as it comes up.
void AceitaParametros() {
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<prnOpcionais*>(QApplication::activeModalWidget());
        if (!d) {
            AceitaParametros();
            return;
        }
        QTest::mouseClick(d->Executar(), Qt::LeftButton);
    });
}

// The text of each page of the report sheet printed to PDF (pdftotext parts the pages with a
// form feed).
QStringList PaginasImpressas(const planilha::Pasta& g, const QString& arquivo) {
    if (!ExportaPdfFolha(g, 2, arquivo)) return {};
    QProcess pr;
    pr.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", arquivo, "-"});
    pr.waitForFinished(60000);
    QStringList paginas = QString::fromUtf8(pr.readAllStandardOutput()).split(QChar('\f'));
    while (!paginas.isEmpty() && paginas.back().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

// Every printed page that carries an amount carries what identifies it too.
void CadaPaginaIdentifica(const planilha::Pasta& g, const QString& arquivo, const QRegularExpression& identifica) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext ausente (poppler-utils)");
    const QStringList paginas = PaginasImpressas(g, arquivo);
    QVERIFY(paginas.size() > 1);
    const QRegularExpression valor(QStringLiteral("\\d,\\d\\d\\b"));
    for (int n = 0; n < paginas.size(); ++n) {
        if (!paginas[n].contains(valor)) continue;
        QVERIFY2(paginas[n].contains(identifica), qPrintable(QStringLiteral("página %1:\n").arg(n + 1) + paginas[n]));
    }
}

}  // namespace

// The save dialog: answers a name in the test's folder, with the extension the dialog proposes.
class DialogoRoteiro : public DialogoArquivo {
public:
    PedidoArquivo pedido;
    QString pasta;
    std::string Mostra(const PedidoArquivo& p) override {
        pedido = p;
        return (pasta + "/Livro." + QString::fromStdString(p.extensaoPadrao)).toStdString();
    }
};

class TesteJanelasLivros : public QObject {
    Q_OBJECT
private:
    QTemporaryDir pasta;
    DialogoRoteiro dialogo;
    std::unique_ptr<teste::SessaoDemo> demo;
    std::unique_ptr<ProgressoQt> progresso;

    void Roda(int id, std::shared_ptr<planilha::Pasta> modelo, JanelaRelatorio::Construtor construtor,
              int colunaConta, const std::function<void(const planilha::Pasta&)>& noPapel = nullptr) {
        Sessao& s = demo->S();
        std::unique_ptr<QWidget> w(JanelaRelatorio::Cria(s, id, nullptr, modelo, construtor));
        auto* j = static_cast<JanelaRelatorio*>(w.get());
        j->show();
        QApplication::processEvents();
        const std::string extensao = TipoModeloComando(id)->extensao;
        QVERIFY2(j->windowTitle().startsWith(QString::fromStdString(TituloJanelaModelo(id))), qPrintable(j->windowTitle()));
        AceitaParametros();
        j->Ferramenta("ID_03")->trigger();
        QApplication::processEvents();
        QCOMPARE(LeCarimbo(j->Modelo().Grade()).Gerado, std::string("Sim"));
        QCOMPARE(j->Modelo().PlanilhaAtual, 2);
        QVERIFY(j->BotaoPlanilha(2)->isChecked());
        planilha::Pasta& g = j->Modelo().Grade();
        QCOMPARE(g.Sheet(), 2);
        QVERIFY(g.MaxRow() > 2);
        QVERIFY(!g.TextSRC(2, 2, colunaConta).empty());
        QVERIFY(!j->Modelo().EmExecucao);
        if (noPapel) noPapel(g);
        // saved, the stamped model takes its kind's extension
        j->Ferramenta("ID_17")->trigger();
        QApplication::processEvents();
        QVERIFY2(dialogo.pedido.filtro.find("*." + extensao) != std::string::npos, dialogo.pedido.filtro.c_str());
        QVERIFY2(j->windowTitle().endsWith(QString::fromStdString("Livro." + extensao + "]")), qPrintable(j->windowTitle()));
        QVERIFY(QFile::exists(pasta.filePath(QString::fromStdString("Livro." + extensao))));
    }

private slots:
    void init() {
        demo = std::make_unique<teste::SessaoDemo>(3, 240);
        progresso = std::make_unique<ProgressoQt>(nullptr);
        demo->S().BarraProgresso = progresso.get();
        dialogo.pasta = pasta.path();
        demo->S().Dialogo = &dialogo;
    }
    void cleanup() {
        demo->S().BarraProgresso = nullptr;
        progresso.reset();
        demo.reset();
    }

    // the journal on paper: every page shows the entries' numbers and dates beside the amounts
    void Diario() {
        Roda(111, ModeloInternoDiario(), MontaDiario, 5, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("diario.pdf"),
                                 QRegularExpression(QStringLiteral("\\d\\d/\\d\\d +\\d{7} ")));
        });
    }
    void Razao() { Roda(112, ModeloInternoRazao(), MontaRazao, 6); }
    void LivroCaixa() { Roda(113, ModeloInternoLivroCaixa(), MontaLivroCaixa, 4); }
    void Balanco() { Roda(117, ModeloInternoBalanco(), MontaBalanco, 3); }
    void LucroPrejuizo() { Roda(118, ModeloInternoLucroPrejuizo(), MontaLucroPrejuizo, 4); }
    void Analitico() { Roda(121, ModeloInternoAnalitico(), MontaAnalitico, 6); }
    void Lalur() {
        // every analytic account of group 3 becomes an exclusion of the LALUR
        db::Tabela& plano = *demo->S().Fonte.TabPlano;
        plano.Index("Conta");
        for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext()) {
            const std::string conta = plano.Campo(db::campos::Plano::Conta).ComoTexto();
            if (conta.rfind("3", 0) != 0 || plano.Campo(db::campos::Plano::Tipo).ComoTexto() != "A") continue;
            plano.Edit();
            plano.Define(db::campos::Plano::Selecionado, db::Valor("-"));
            plano.Update();
        }
        Roda(115, ModeloInternoLalur(), MontaLalur, 2);
    }
    void Extrato() { Roda(114, ModeloInternoExtrato(), MontaExtrato, 4); }
    // the trial balance on paper: every page shows the accounts beside the amounts
    void Balancete() {
        Roda(116, ModeloInternoBalancete(), MontaBalancete, 4, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("balancete.pdf"),
                                 QRegularExpression(QStringLiteral("\\b\\d{5} +[AS] ")));
        });
    }
    void BalanceteEmCentros() { Roda(130, ModeloInternoCcuBalancete(), MontaCcuBalancete, 4); }
    void PrevistoEmCentros() { Roda(141, ModeloInternoCcuPrevisao(), MontaCcuPrevisao, 2); }
    void LancamentosEmCentros() { Roda(132, ModeloInternoCcuLancamento(), MontaCcuLancamento, 3); }
    void ResultadoEmCentros() { Roda(119, ModeloInternoCcuResultado(), MontaCcuResultado, 4); }
    void RazaoEmCentros() { Roda(128, ModeloInternoCcuRazao(), MontaCcuRazao, 2); }
    void DemonstrativoEmCentros() { Roda(129, ModeloInternoCcuDemonstra(), MontaCcuDemonstra, 4); }
    void GerencialEmCentros() { Roda(131, ModeloInternoCcuGerencial(), MontaCcuGerencial, 4); }
};

QTEST_MAIN(TesteJanelasLivros)
#include "janelas_livros_test.moc"
