// The books' report windows as a person runs them on the demo company: open the window with its
// built-in model, press "Relatório", accept the parameters dialog, and see the stamped report.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "models/Parametros.h"
#include "platform/db/Db.h"
#include "platform/Sessao.h"
#include "platform/workbook/Impressao.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/DesenhoPlanilha.h"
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
    // one page wide: every page of the pagination holds every column of the report
    int visiveis = 0;
    for (int c = 1; c <= g.FolhaN(2).maxColuna; ++c) visiveis += g.FolhaN(2).ColunaOculta(c) ? 0 : 1;
    const planilha::Paginacao paginacao(g, 2);
    for (int n = 1; n <= paginacao.NumPaginas(); ++n)
        QVERIFY2(int(paginacao.PaginaN(n).colunas.size()) == visiveis, qPrintable(QString::number(n)));
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext ausente (poppler-utils)");
    const QStringList paginas = PaginasImpressas(g, arquivo);
    QVERIFY(!paginas.isEmpty());
    const QRegularExpression valor(QStringLiteral("\\d,\\d\\d\\b"));
    for (int n = 0; n < paginas.size(); ++n) {
        if (!paginas[n].contains(valor)) continue;
        QVERIFY2(paginas[n].contains(identifica), qPrintable(QStringLiteral("página %1:\n").arg(n + 1) + paginas[n]));
    }
}

// A word of a PDF page as pdftotext places it: its box in points from the page's top left.
struct PalavraPdf {
    QString texto;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
QList<PalavraPdf> PalavrasDaPagina(const QString& arquivo, int pagina) {
    QProcess pr;
    pr.start(QStandardPaths::findExecutable("pdftotext"),
             {"-bbox", "-f", QString::number(pagina), "-l", QString::number(pagina), arquivo, "-"});
    pr.waitForFinished(60000);
    const QString html = QString::fromUtf8(pr.readAllStandardOutput());
    static const QRegularExpression palavra(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    QList<PalavraPdf> palavras;
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        palavras.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                            m.captured(4).toDouble()});
    }
    return palavras;
}

// The first row of the report sheet whose cell in `coluna` holds two lines, printed to PDF: on
// its page, the words within the row's column are both lines whole, and every one of them lies
// inside the row (none cut at the row's top or bottom border).
void DuasLinhasInteiras(const planilha::Pasta& g, int coluna, const QString& arquivo) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext ausente (poppler-utils)");
    int linha = 0;
    for (int r = 2; r <= g.MaxRowS(2) && !linha; ++r)
        if (g.TextSRC(2, r, coluna).find('\n') != std::string::npos) linha = r;
    QVERIFY2(linha > 0, "nenhuma linha com duas linhas");
    const QStringList esperadas = QString::fromStdString(g.TextSRC(2, linha, coluna)).remove(QChar('\r')).split(QChar('\n'));
    QCOMPARE(esperadas.size(), 2);
    QVERIFY(ExportaPdfFolha(g, 2, arquivo));
    const planilha::Paginacao paginas(g, 2);
    for (int n = 1; n <= paginas.NumPaginas(); ++n) {
        const planilha::Pagina p = paginas.PaginaN(n);
        const auto l = std::find_if(p.linhas.begin(), p.linhas.end(), [&](const auto& f) { return f.indice == linha; });
        const auto c = std::find_if(p.colunas.begin(), p.colunas.end(), [&](const auto& f) { return f.indice == coluna; });
        if (l == p.linhas.end() || c == p.colunas.end()) continue;
        // twips to points
        const double topo = l->posicao / 20.0, base = (l->posicao + l->tamanho) / 20.0;
        const double esquerda = c->posicao / 20.0, direita = (c->posicao + c->tamanho) / 20.0;
        QMap<int, QStringList> porLinha;  // the words by their top, in points
        QString fora;
        for (const PalavraPdf& w : PalavrasDaPagina(arquivo, n)) {
            const double x = (w.x1 + w.x2) / 2, y = (w.y1 + w.y2) / 2;
            if (x < esquerda || x > direita || y < topo || y > base) continue;
            porLinha[int(std::lround(w.y1))] << w.texto;
            if (w.y1 < topo - 0.3 || w.y2 > base + 0.3)
                fora += QStringLiteral("%1 (%2 a %3) ").arg(w.texto).arg(w.y1).arg(w.y2);
        }
        QStringList lidas;
        for (const QStringList& palavras : porLinha) lidas << palavras.join(QChar(' '));
        QStringList limpas;
        for (const QString& e : esperadas) limpas << e.simplified();
        QCOMPARE(lidas, limpas);
        QVERIFY2(fora.isEmpty(),
                 qPrintable(QStringLiteral("linha %1 de %2 a %3 pontos; fora dela: ").arg(linha).arg(topo).arg(base) + fora));
        return;
    }
    QFAIL("a linha não está em nenhuma página");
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
            DuasLinhasInteiras(g, 5, pasta.filePath("diario2.pdf"));
        });
    }
    // The "Documento" heading of the built-in models fits its column as printed, in the font the
    // machine gives for the model's, plus the cell's margins on both sides (30 twips each).
    void DocumentoCabeNaColuna() {
        QPdfWriter pdf(pasta.filePath("medida.pdf"));
        pdf.setResolution(1440);  // a dot is a twip
        QPainter medida(&pdf);
        const struct {
            int id;
            std::shared_ptr<planilha::Pasta> (*modelo)();
        } modelos[] = {
            {111, ModeloInternoDiario},       {112, ModeloInternoRazao},        {113, ModeloInternoLivroCaixa},
            {114, ModeloInternoExtrato},      {115, ModeloInternoLalur},        {116, ModeloInternoBalancete},
            {117, ModeloInternoBalanco},      {118, ModeloInternoLucroPrejuizo}, {119, ModeloInternoCcuResultado},
            {121, ModeloInternoAnalitico},    {127, ModeloInternoCcuDirf},      {128, ModeloInternoCcuRazao},
            {129, ModeloInternoCcuDemonstra}, {130, ModeloInternoCcuBalancete}, {131, ModeloInternoCcuGerencial},
            {132, ModeloInternoCcuLancamento}, {141, ModeloInternoCcuPrevisao},
        };
        QStringList cortados;
        int vistos = 0;
        for (const auto& m : modelos) {
            const std::shared_ptr<planilha::Pasta> g = m.modelo();
            for (int c = 1; c <= g->FolhaN(1).maxColuna; ++c) {
                const QString texto = QString::fromStdString(g->TextSRC(1, 1, c));
                if (texto != QStringLiteral("Documento")) continue;
                ++vistos;
                const double largura =
                    QFontMetricsF(planilha::ui::FonteQt(g->EstiloSRC(1, 1, c)), &pdf).horizontalAdvance(texto) + 60;
                if (largura > g->FolhaN(1).Largura(c))
                    cortados << QStringLiteral("%1 \"%2\": %3 > %4").arg(m.id).arg(texto).arg(largura).arg(g->FolhaN(1).Largura(c));
            }
        }
        QCOMPARE(vistos, 6);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QStringLiteral("; "))));
    }
    void Razao() {
        Roda(112, ModeloInternoRazao(), MontaRazao, 6, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("razao.pdf"), QRegularExpression(QStringLiteral("\\d\\d/\\d\\d +\\d+ +\\d+ ")));
            DuasLinhasInteiras(g, 8, pasta.filePath("razao2.pdf"));
        });
    }
    void LivroCaixa() {
        Roda(113, ModeloInternoLivroCaixa(), MontaLivroCaixa, 4, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("caixa.pdf"), QRegularExpression(QStringLiteral("\\b\\d{6} +\\d{3} ")));
            DuasLinhasInteiras(g, 4, pasta.filePath("caixa2.pdf"));
        });
    }
    void Balanco() {
        Roda(117, ModeloInternoBalanco(), MontaBalanco, 3, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("balanco.pdf"), QRegularExpression(QStringLiteral("\\b\\d{5} +\\d(\\.\\d+)* ")));
        });
    }
    void LucroPrejuizo() {
        Roda(118, ModeloInternoLucroPrejuizo(), MontaLucroPrejuizo, 4, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("resultado.pdf"), QRegularExpression(QStringLiteral("\\b\\d{5} +[AS] ")));
        });
    }
    void Analitico() {
        Roda(121, ModeloInternoAnalitico(), MontaAnalitico, 6, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("analitico.pdf"), QRegularExpression(QStringLiteral("\\b\\d\\d +\\d\\d +\\d{6} ")));
        });
    }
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
        Roda(115, ModeloInternoLalur(), MontaLalur, 2, [this](const planilha::Pasta& g) {
            // a row's own date (the footer's "Data :" is not one)
            CadaPaginaIdentifica(g, pasta.filePath("lalur.pdf"),
                                 QRegularExpression(QStringLiteral("^ *\\d\\d/\\d\\d/\\d{4} +\\S"),
                                                    QRegularExpression::MultilineOption));
        });
    }
    void Extrato() {
        Roda(114, ModeloInternoExtrato(), MontaExtrato, 4, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("extrato.pdf"), QRegularExpression(QStringLiteral("\\d\\d/\\d\\d +\\d+ ")));
        });
    }
    // the trial balance on paper: every page shows the accounts beside the amounts
    void Balancete() {
        Roda(116, ModeloInternoBalancete(), MontaBalancete, 4, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("balancete.pdf"),
                                 QRegularExpression(QStringLiteral("\\b\\d{5} +[AS] ")));
        });
    }
    void BalanceteEmCentros() {
        Roda(130, ModeloInternoCcuBalancete(), MontaCcuBalancete, 4, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("balancete_centros.pdf"), QRegularExpression(QStringLiteral("\\b\\d{5} +[AS] ")));
        });
    }
    void PrevistoEmCentros() {
        Roda(141, ModeloInternoCcuPrevisao(), MontaCcuPrevisao, 2, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("previsto_centros.pdf"), QRegularExpression(QStringLiteral("\\b\\d{5} +\\d|\\b\\d\\d\\.\\d{3} ")));
        });
    }
    void LancamentosEmCentros() {
        Roda(132, ModeloInternoCcuLancamento(), MontaCcuLancamento, 3, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("lancamentos_centros.pdf"), QRegularExpression(QStringLiteral("\\b[DC] +\\d{5} ")));
        });
    }
    void ResultadoEmCentros() {
        Roda(119, ModeloInternoCcuResultado(), MontaCcuResultado, 4, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("resultado_centros.pdf"), QRegularExpression(QStringLiteral("\\b\\d{5} +[AS] +[DC] ")));
        });
    }
    void RazaoEmCentros() {
        Roda(128, ModeloInternoCcuRazao(), MontaCcuRazao, 2, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("razao_centros.pdf"), QRegularExpression(QStringLiteral("\\d\\d/\\d\\d +\\d+ +\\d+ ")));
        });
    }
    void DemonstrativoEmCentros() {
        Roda(129, ModeloInternoCcuDemonstra(), MontaCcuDemonstra, 4, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("demonstrativo_centros.pdf"), QRegularExpression(QStringLiteral("\\b\\d{5} +[AS] +[DC] ")));
        });
    }
    void GerencialEmCentros() {
        Roda(131, ModeloInternoCcuGerencial(), MontaCcuGerencial, 4, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("gerencial_centros.pdf"), QRegularExpression(QStringLiteral("\\b\\d{5} +[AS] +[DC] ")));
        });
    }
};

QTEST_MAIN(TesteJanelasLivros)
#include "janelas_livros_test.moc"
