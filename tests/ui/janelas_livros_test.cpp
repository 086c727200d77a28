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

// The words of every page of a PDF, as pdftotext places them.
QList<QList<PalavraPdf>> PalavrasDoPdf(const QString& arquivo) {
    QProcess pr;
    pr.start(QStandardPaths::findExecutable("pdftotext"), {"-bbox", arquivo, "-"});
    pr.waitForFinished(300000);
    const QString html = QString::fromUtf8(pr.readAllStandardOutput());
    static const QRegularExpression palavra(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    QList<QList<PalavraPdf>> paginas;
    for (const QString& pagina : html.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        QList<PalavraPdf> palavras;
        for (auto it = palavra.globalMatch(pagina); it.hasNext();) {
            const auto m = it.next();
            palavras.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        paginas.push_back(palavras);
    }
    return paginas;
}

// pdftotext writes "&", "<" and ">" as entities.
QString SemEntidades(QString t) {
    return t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The report sheet printed to PDF: every cell of a number or a date prints its figure whole
// inside its column. The words that reach into the cell's box, read left to right, are the
// figure as the sheet shows it, and none of them passes the column's edges: a figure never
// prints as its last digits.
void NumerosInteiros(const planilha::Pasta& g, const QString& arquivo) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext ausente (poppler-utils)");
    QVERIFY(ExportaPdfFolha(g, 2, arquivo));
    const QList<QList<PalavraPdf>> pdf = PalavrasDoPdf(arquivo);
    const planilha::Paginacao paginas(g, 2);
    QCOMPARE(pdf.size(), paginas.NumPaginas());
    QStringList erros;
    int vistos = 0;
    for (int n = 1; n <= paginas.NumPaginas() && erros.size() < 10; ++n) {
        const planilha::Pagina p = paginas.PaginaN(n);
        const QList<PalavraPdf>& palavras = pdf[n - 1];
        for (const auto& l : p.linhas) {
            if (l.tamanho <= 0) continue;
            const double topo = l.posicao / 20.0, base = (l.posicao + l.tamanho) / 20.0;
            for (const auto& c : p.colunas) {
                if (g.ValorSRC(2, l.indice, c.indice).tipo != planilha::Valor::Tipo::Numero) continue;
                const QString figura = QString::fromStdString(g.TextoVisivel(2, l.indice, c.indice)).simplified();
                if (figura.isEmpty()) continue;
                ++vistos;
                const double esquerda = c.posicao / 20.0, direita = (c.posicao + c.tamanho) / 20.0;
                QList<PalavraPdf> naCelula;
                for (const PalavraPdf& w : palavras) {
                    const double y = (w.y1 + w.y2) / 2;
                    if (y < topo || y > base || w.x2 <= esquerda + 0.5 || w.x1 >= direita - 0.5) continue;
                    naCelula << w;
                }
                std::sort(naCelula.begin(), naCelula.end(), [](const auto& a, const auto& b) { return a.x1 < b.x1; });
                QStringList lidas;
                double x1 = direita, x2 = esquerda;
                for (const PalavraPdf& w : naCelula) {
                    lidas << SemEntidades(w.texto);
                    x1 = std::min(x1, w.x1), x2 = std::max(x2, w.x2);
                }
                const QString lida = lidas.join(QChar(' '));
                if (lida != figura || x1 < esquerda - 0.5 || x2 > direita + 0.5)
                    erros << QStringLiteral("página %1 linha %2 coluna %3: \"%4\" impresso \"%5\" de %6 a %7, coluna de %8 a %9")
                                 .arg(n).arg(l.indice).arg(c.indice).arg(figura, lida)
                                 .arg(x1).arg(x2).arg(esquerda).arg(direita);
            }
        }
    }
    QVERIFY(vistos > 0);
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QChar('\n'))));
}

// Where a cell of the report sheet prints: its page and its box in points; page 0 when no page
// holds it.
struct LugarImpresso {
    int pagina = 0;
    double topo = 0, base = 0, esquerda = 0, direita = 0;
};
LugarImpresso LugarDaCelula(const planilha::Pasta& g, int linha, int coluna) {
    const planilha::Paginacao paginas(g, 2);
    for (int n = 1; n <= paginas.NumPaginas(); ++n) {
        const planilha::Pagina p = paginas.PaginaN(n);
        const auto l = std::find_if(p.linhas.begin(), p.linhas.end(), [&](const auto& f) { return f.indice == linha; });
        const auto c = std::find_if(p.colunas.begin(), p.colunas.end(), [&](const auto& f) { return f.indice == coluna; });
        if (l == p.linhas.end() || c == p.colunas.end()) continue;
        // twips to points
        return {n, l->posicao / 20.0, (l->posicao + l->tamanho) / 20.0, c->posicao / 20.0,
                (c->posicao + c->tamanho) / 20.0};
    }
    return {};
}

// Every cell of the report sheet that wraps (in `coluna`, or in any column when 0), printed to
// PDF to `arquivo`: on its page, the words within the cell's row and column are its whole text,
// and every one of them lies inside the row and inside the column (a line drawn over the next
// row, or cut off above the row, fails). Answers what failed; counts the cells seen and those
// printed on more than one line.
struct TextosLongos {
    QStringList erros;
    int vistas = 0, emVariasLinhas = 0;
};
TextosLongos LeTextosLongos(const planilha::Pasta& g, int coluna, const QString& arquivo) {
    TextosLongos r;
    if (!ExportaPdfFolha(g, 2, arquivo)) {
        r.erros << QStringLiteral("PDF não gravado");
        return r;
    }
    const QList<QList<PalavraPdf>> pdf = PalavrasDoPdf(arquivo);
    const planilha::Paginacao paginas(g, 2);
    if (pdf.size() != paginas.NumPaginas()) {
        r.erros << QStringLiteral("%1 páginas no PDF, %2 na paginação").arg(pdf.size()).arg(paginas.NumPaginas());
        return r;
    }
    for (int n = 1; n <= paginas.NumPaginas(); ++n) {
        const planilha::Pagina p = paginas.PaginaN(n);
        for (const auto& l : p.linhas) {
            if (l.tamanho <= 0) continue;
            // twips to points
            const double topo = l.posicao / 20.0, base = (l.posicao + l.tamanho) / 20.0;
            for (const auto& c : p.colunas) {
                if (coluna && c.indice != coluna) continue;
                if (!g.EstiloSRC(2, l.indice, c.indice).quebraTexto) continue;
                const QString esperado = QString::fromStdString(g.TextSRC(2, l.indice, c.indice)).simplified();
                if (esperado.isEmpty()) continue;
                ++r.vistas;
                const double esquerda = c.posicao / 20.0, direita = (c.posicao + c.tamanho) / 20.0;
                QMap<int, QList<PalavraPdf>> porLinha;  // the words by their top, in points
                QString fora;
                for (const PalavraPdf& w : pdf[n - 1]) {
                    const double y = (w.y1 + w.y2) / 2;
                    if (y < topo || y > base || w.x2 <= esquerda || w.x1 >= direita) continue;
                    porLinha[int(std::lround(w.y1))] << w;
                    if (w.y1 < topo - 0.3 || w.y2 > base + 0.3 || w.x1 < esquerda - 0.3 || w.x2 > direita + 0.3)
                        fora += QStringLiteral("%1 (%2,%3 a %4,%5) ").arg(w.texto).arg(w.x1).arg(w.y1).arg(w.x2).arg(w.y2);
                }
                QStringList lidas;
                for (auto& palavras : porLinha) {
                    std::sort(palavras.begin(), palavras.end(), [](const auto& a, const auto& b) { return a.x1 < b.x1; });
                    for (const PalavraPdf& w : palavras) lidas << SemEntidades(w.texto);
                }
                if (porLinha.size() > 1) ++r.emVariasLinhas;
                // the printing may break a line after a slash or a hyphen, inside what the sheet
                // holds as one word: the text is compared without its blanks
                const QString lida = lidas.join(QChar(' '));
                if (QString(lida).remove(QChar(' ')) != QString(esperado).remove(QChar(' ')) || !fora.isEmpty())
                    r.erros << QStringLiteral("página %1 linha %2 coluna %3 (%4 a %5 pontos): \"%6\" impresso \"%7\"; fora: %8")
                                   .arg(n).arg(l.indice).arg(c.indice).arg(topo).arg(base).arg(esperado, lida, fora);
            }
        }
    }
    return r;
}

// Every wrapped cell of the report sheet whole inside its row (LeTextosLongos); at least one such
// cell, and one of them printed on more than one line.
void TextoLongoInteiro(const planilha::Pasta& g, int coluna, const QString& arquivo) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext ausente (poppler-utils)");
    const TextosLongos r = LeTextosLongos(g, coluna, arquivo);
    QVERIFY2(r.vistas > 0, "nenhum texto longo");
    QVERIFY2(r.emVariasLinhas > 0, "nenhum texto em mais de uma linha");
    QVERIFY2(r.erros.isEmpty(), qPrintable(r.erros.join(QChar('\n'))));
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
    const LugarImpresso lugar = LugarDaCelula(g, linha, coluna);
    if (!lugar.pagina) QFAIL("a linha não está em nenhuma página");
    const int n = lugar.pagina;
    const double topo = lugar.topo, base = lugar.base, esquerda = lugar.esquerda, direita = lugar.direita;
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
        NumerosInteiros(g, pasta.filePath(QStringLiteral("numeros%1.pdf").arg(id)));
        // saved, the stamped model takes its kind's extension
        j->Ferramenta("ID_17")->trigger();
        QApplication::processEvents();
        QVERIFY2(dialogo.pedido.filtro.find("*." + extensao) != std::string::npos, dialogo.pedido.filtro.c_str());
        QVERIFY2(j->windowTitle().endsWith(QString::fromStdString("Livro." + extensao + "]")), qPrintable(j->windowTitle()));
        QVERIFY(QFile::exists(pasta.filePath(QString::fromStdString("Livro." + extensao))));
    }

    // The report of command `id` run with its built-in model on the session's month, its sheet
    // handed to `noPapel`.
    void RodaNoPapel(int id, std::shared_ptr<planilha::Pasta> modelo, JanelaRelatorio::Construtor construtor,
                     const std::function<void(const planilha::Pasta&)>& noPapel) {
        std::unique_ptr<QWidget> w(JanelaRelatorio::Cria(demo->S(), id, nullptr, modelo, construtor));
        auto* j = static_cast<JanelaRelatorio*>(w.get());
        j->show();
        QApplication::processEvents();
        AceitaParametros();
        j->Ferramenta("ID_03")->trigger();
        QApplication::processEvents();
        QCOMPARE(LeCarimbo(j->Modelo().Grade()).Gerado, std::string("Sim"));
        QVERIFY(j->Modelo().Grade().MaxRowS(2) > 2);
        noPapel(j->Modelo().Grade());
    }

    // The demo as the program writes it (a year of 2,400 entries), the session on `mes`.
    void DemoInteira(int mes) {
        if (demo) demo->S().BarraProgresso = nullptr;
        demo = std::make_unique<teste::SessaoDemo>(mes, 2400);
        demo->S().BarraProgresso = progresso.get();
        demo->S().Dialogo = &dialogo;
    }

    // Long histories in the first entries of March posted with a history of one line, one each:
    // words and blanks; words joined by slashes, by dots and by commas and semicolons, as bank
    // imports write them; and one word wider than any column.
    void HistoricosLongos() {
        const char* const historicos[] = {
            "Pagamento da nota fiscal de serviços 004512 da competência de fevereiro, vencida em 10/03/2025",
            "PAGTO/NF/004512/FORNECEDOR/MATERIAIS/ESCRITORIO/REF/MARCO/2025/TED/BANCO/AGENCIA/0001/CONTA/45678",
            "PAG.DUPL.12345.FORN.ALFA.DISTRIBUIDORA.LTDA.VENC.10.03.2025.REF.NF.004512.PARC.3.BANCO.0001.AG.4567",
            "FORNECEDOR,ALFA DISTRIBUIDORA LTDA,NF,004512;PARCELA,3/5;VENCIMENTO,10.03.2025;DOC,TED,45678,BANCO,0001",
            "TRANSFERENCIAENTRECONTASDAMESMATITULARIDADEREFERENCIAMARCO25",
        };
        db::Tabela& lan = *demo->S().Fonte.TabLancamentos;
        lan.Index("PrimaryKey");
        size_t longos = 0;
        for (lan.MoveFirst(); !lan.Eof() && longos < std::size(historicos); lan.MoveNext()) {
            if (lan.Campo(db::campos::Lancamentos::Mes).ComoLong() != 3 ||
                lan.Campo(db::campos::Lancamentos::Contabilizado).ComoTexto() != "S" ||
                !lan.Campo(db::campos::Lancamentos::HstDebi2).ComoTexto().empty())
                continue;
            lan.Edit();
            lan.Define(db::campos::Lancamentos::HstDebi1, db::Valor(historicos[longos]));
            lan.Update();
            ++longos;
        }
        QCOMPARE(longos, std::size(historicos));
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

    // the journal on paper: every page shows the entries' numbers and dates beside the amounts;
    // a history longer than its column prints whole on more lines of its row
    void Diario() {
        HistoricosLongos();
        if (QTest::currentTestFailed()) return;
        Roda(111, ModeloInternoDiario(), MontaDiario, 5, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("diario.pdf"),
                                 QRegularExpression(QStringLiteral("\\d\\d/\\d\\d +\\d{7} ")));
            DuasLinhasInteiras(g, 5, pasta.filePath("diario2.pdf"));
            TextoLongoInteiro(g, 5, pasta.filePath("diario3.pdf"));
            // printed smaller or larger: the cells' margins follow the columns and the font
            for (int escala : {25, 150}) {
                planilha::Pasta outra(g);
                outra.ImpressaoS(2).escala = escala;
                outra.ImpressaoS(2).ajustaPaginas = false;
                TextoLongoInteiro(outra, 5, pasta.filePath(QStringLiteral("diario%1.pdf").arg(escala)));
            }
        });
    }
    // December on paper: every text that wraps, the descriptions of the indented accounts among
    // them, prints whole inside its row, in the trial balance, the trial balance by centre, the
    // ledger, the statement and the profit and loss statement.
    void TextosLongosDeDezembro() {
        DemoInteira(12);
        const struct {
            int id;
            std::shared_ptr<planilha::Pasta> (*modelo)();
            JanelaRelatorio::Construtor construtor;
        } relatorios[] = {
            {116, ModeloInternoBalancete, MontaBalancete},         {130, ModeloInternoCcuBalancete, MontaCcuBalancete},
            {112, ModeloInternoRazao, MontaRazao},                 {114, ModeloInternoExtrato, MontaExtrato},
            {118, ModeloInternoLucroPrejuizo, MontaLucroPrejuizo},
        };
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext ausente (poppler-utils)");
        QStringList erros;
        for (const auto& r : relatorios) {
            TextosLongos lidos;
            RodaNoPapel(r.id, r.modelo(), r.construtor, [&](const planilha::Pasta& g) {
                lidos = LeTextosLongos(g, 0, pasta.filePath(QStringLiteral("longos%1.pdf").arg(r.id)));
            });
            if (QTest::currentTestFailed()) return;
            // each report has texts that wrap, an indented description among them
            if (lidos.emVariasLinhas == 0) erros << QStringLiteral("%1: nenhum texto em mais de uma linha").arg(r.id);
            for (const QString& e : lidos.erros) erros << QStringLiteral("%1: ").arg(r.id) + e;
        }
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QChar('\n'))));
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
    // Every heading of every built-in model prints whole in its column (or in the empty heading
    // cells beside it, which it runs into), in the font the machine gives for the model's.
    void CabecalhosCabemNaColuna() {
        QPdfWriter pdf(pasta.filePath("medida2.pdf"));
        pdf.setResolution(1440);
        QPainter medida(&pdf);
        std::shared_ptr<planilha::Pasta> (*const modelos[])() = {
            ModeloInternoDiario,       ModeloInternoRazao,         ModeloInternoLivroCaixa,    ModeloInternoExtrato,
            ModeloInternoLalur,        ModeloInternoBalancete,     ModeloInternoBalanco,       ModeloInternoLucroPrejuizo,
            ModeloInternoCcuResultado, ModeloInternoAnalitico,     ModeloInternoCcuDirf,      ModeloInternoCcuRazao,
            ModeloInternoCcuDemonstra, ModeloInternoCcuBalancete,  ModeloInternoCcuGerencial, ModeloInternoCcuLancamento,
            ModeloInternoCcuPrevisao,
        };
        QStringList cortados;
        for (auto modelo : modelos) {
            const std::shared_ptr<planilha::Pasta> g = modelo();
            const planilha::Folha& f = g->FolhaN(1);
            for (int c = 1; c <= f.maxColuna; ++c) {
                const QString texto = QString::fromStdString(g->TextSRC(1, 1, c));
                if (texto.isEmpty()) continue;
                int largura = f.Largura(c);
                for (int d = c + 1; d <= f.maxColuna && g->TextSRC(1, 1, d).empty(); ++d) largura += f.Largura(d);
                const double precisa =
                    QFontMetricsF(planilha::ui::FonteQt(g->EstiloSRC(1, 1, c)), &pdf).horizontalAdvance(texto) + 60;
                if (precisa > largura)
                    cortados << QStringLiteral("%1 \"%2\": %3 > %4").arg(QString::fromStdString(g->Title())).arg(texto).arg(precisa).arg(largura);
            }
        }
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QStringLiteral("; "))));
    }
    // the ledger on paper: the same long histories print whole on more lines of their rows
    void Razao() {
        HistoricosLongos();
        if (QTest::currentTestFailed()) return;
        Roda(112, ModeloInternoRazao(), MontaRazao, 6, [this](const planilha::Pasta& g) {
            CadaPaginaIdentifica(g, pasta.filePath("razao.pdf"), QRegularExpression(QStringLiteral("\\d\\d/\\d\\d +\\d+ +\\d+ ")));
            DuasLinhasInteiras(g, 8, pasta.filePath("razao2.pdf"));
            TextoLongoInteiro(g, 8, pasta.filePath("razao3.pdf"));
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
