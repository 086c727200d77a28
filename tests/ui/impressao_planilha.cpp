// Printing a sheet: pages in a PDF file read back with pdftotext, the preview and page setup.
#include "platform/workbook/Impressao.h"
#include "platform/workbook/ui/DialogoConfiguraPagina.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/ImpressaoPlanilha.h"
#include "platform/workbook/ui/VisualizacaoImpressao.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <QTest>
#include <QTimer>

using namespace ledra;
using namespace ledra::ui;

namespace {

// A sheet with a title row repeated on every page and as many body rows as three pages hold.
void MontaTresPaginas(planilha::Pasta& p) {
    p.SetMaxCol(3);
    p.SetTextRC(1, 1, "Conta");
    p.SetTextRC(1, 2, "Descrição");
    p.SetTextRC(1, 3, "Saldo");
    auto& cfg = p.Impressao();
    cfg.cabecalho = "&B&12Fórmulas do Usuário";
    // The PDF test expects "Página 1 / 3" from this footer, so &P must print as the page number
    // and &N as the page count.
    cfg.rodape = "Página &P / &N";
    cfg.tituloLinha1 = cfg.tituloLinha2 = 1;
    int linhas = 2;
    // Adds one body row at a time and paginates again until a fourth page appears, so the row
    // count follows the real page metrics instead of a fixed number. Body rows start at 2 because
    // row 1 is the repeated title.
    for (;; ++linhas) {
        p.SetMaxRow(linhas);
        p.SetTextRC(linhas, 1, "1.01." + std::to_string(linhas));
        p.SetTextRC(linhas, 2, "Conta número " + std::to_string(linhas));
        p.SetNumberRC(linhas, 3, linhas * 10.5);
        planilha::Paginacao pag(p, 1);
        if (pag.NumPaginas() == 4) break;
    }
    p.SetMaxRow(linhas - 1);  // the last row that still fitted in three pages
}

// Returns an empty string when the tool is not installed, which would look like missing text, so
// callers check for the program first. The final "-" sends the text to standard output.
QString Pdftotext(const QString& arquivo) {
    QString programa = QStandardPaths::findExecutable("pdftotext");
    if (programa.isEmpty()) return {};
    QProcess pr;
    pr.start(programa, {"-layout", arquivo, "-"});
    pr.waitForFinished(30000);
    return QString::fromUtf8(pr.readAllStandardOutput());
}

}  // namespace

// Each test builds its own workbook or settings, so none depends on the order in which the slots
// run.
class TesteImpressao : public QObject {
    Q_OBJECT
private slots:
    void TresPaginasComTitulosEmPdf() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is missing");
        GradePlanilha grade;
        MontaTresPaginas(grade.SS());
        const std::string antes = grade.SS().ParaJson();
        QTemporaryDir dir;
        QString arquivo = dir.filePath("tres.pdf");
        QVERIFY(grade.ExportaPdf(arquivo));
        QCOMPARE(grade.SS().ParaJson(), antes);  // printing never changes the workbook

        QString texto = Pdftotext(arquivo);
        // pdftotext ends every page with a form feed, so splitting on it gives one entry per page.
        QStringList paginas = texto.split(QChar('\f'), Qt::SkipEmptyParts);
        while (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
        QCOMPARE(paginas.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(paginas[i].contains(QStringLiteral("Fórmulas do Usuário")), qPrintable(paginas[i].left(200)));
            QVERIFY(paginas[i].contains(QStringLiteral("Descrição")));  // the title row on every page
            // The index starts at 0 and the printed number at 1: i = 1 expects "Página 2 / 3".
            QVERIFY(paginas[i].contains(QStringLiteral("Página %1 / 3").arg(i + 1)));
        }
        QVERIFY(paginas[2].contains(QStringLiteral("Página 3 / 3")));
        QVERIFY(paginas[0].contains(QStringLiteral("Conta número 2")));
        // The trailing space keeps row 2 from matching "Conta número 20" and the like, which may
        // rightly be on page two.
        QVERIFY(!paginas[1].contains(QStringLiteral("Conta número 2 ")));
    }

    void LinhasOcultasNaoImprimem() {
        QVERIFY(!QStandardPaths::findExecutable("pdftotext").isEmpty());
        planilha::Pasta p;
        MontaTresPaginas(p);
        // Only the title and row 2 stay visible, so both the page number and the page count must
        // drop to 1.
        p.SetRowHidden(3, p.MaxRow(), true);
        QTemporaryDir dir;
        QString arquivo = dir.filePath("uma.pdf");
        QVERIFY(ExportaPdfFolha(p, 1, arquivo));
        QString texto = Pdftotext(arquivo);
        QVERIFY(texto.contains(QStringLiteral("Página 1 / 1")));
        QVERIFY(texto.contains(QStringLiteral("Conta número 2")));
        QVERIFY(!texto.contains(QStringLiteral("Conta número 3")));
    }

    void VisualizacaoCriadaSemExecDesenhaAPaginaPedida() {
        planilha::Pasta p;
        MontaTresPaginas(p);
        VisualizacaoImpressao v(p, 1);
        QCOMPARE(v.NumPaginas(), 3);
        QCOMPARE(v.TextoPosicao(), QStringLiteral("Página 1 de 3"));
        v.MostraPagina(3);
        QCOMPARE(v.PaginaAtual(), 3);
        QCOMPARE(v.TextoPosicao(), QStringLiteral("Página 3 de 3"));
        // Page 9 is past the end of a three-page sheet, and the preview must stay on a page that
        // exists.
        v.MostraPagina(9);
        QCOMPARE(v.PaginaAtual(), 3);
        QImage img = v.ImagemPagina(2, 600);
        int escuros = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) ++escuros;
        // Counts pixels darker than mid grey, so a blank image fails without tying the test to
        // exact rendering.
        QVERIFY(escuros > 100);
    }

    // The preview fits the screen, and "Página inteira" draws the page as large as the window
    // lets it, also after the window changes size.
    void VisualizacaoCabeNaTelaEPaginaInteira() {
        planilha::Pasta p;
        MontaTresPaginas(p);
        VisualizacaoImpressao v(p, 1);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(v.screen()->availableGeometry().contains(v.frameGeometry()));
        auto* rolagem = v.findChild<QScrollArea*>();
        QVERIFY(rolagem);
        // The sheet must fit the viewport both ways and fill at least 80% of it in one direction,
        // since their proportions differ. In a 500 by 400 viewport, 283 by 400 passes, but 283 by
        // 300 fails because 300 is below 320 and 283 below 400.
        auto ocupa = [&] {
            const QSize folha = rolagem->widget()->size(), vista = rolagem->viewport()->size();
            return folha.width() <= vista.width() && folha.height() <= vista.height() &&
                   (folha.width() >= vista.width() * 8 / 10 || folha.height() >= vista.height() * 8 / 10);
        };
        QTRY_VERIFY(ocupa());
        v.resize(v.width() / 2, v.height() / 2);
        QTRY_VERIFY(ocupa());
    }

    // With no printer the print dialog proposes a PDF file named after the sheet.
    void PdfPropostoComONomeDoRelatorio() {
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed: the dialog proposes it");
        planilha::Pasta p;
        MontaTresPaginas(p);
        p.SetTitle("Balancete.Bct");
        QString proposto;
        // The modal dialog blocks the call that opens it, so a timer queued beforehand has to
        // answer it. The function reschedules itself every 10 ms until the dialog is active, and
        // needs a named std::function to do so.
        std::function<void()> responde = [&] {
            auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!d) {
                QTimer::singleShot(10, responde);
                return;
            }
            // Read before rejecting, while the dialog and its printer are still there.
            proposto = d->printer()->outputFileName();
            d->reject();
        };
        QTimer::singleShot(0, responde);
        QVERIFY(!ImprimeComDialogo(p, 1, true, nullptr));
        // The title's ".Bct" ending gives way to ".pdf"; the folder proposed is not checked.
        QCOMPARE(QFileInfo(proposto).fileName(), QStringLiteral("Balancete.pdf"));
    }

    void ConfigurarPaginaGravaNasDefinicoesDaFolha() {
        planilha::ConfiguracaoImpressao cfg;
        DialogoConfiguraPagina d(cfg);
        d.Paisagem()->setChecked(true);
        d.Cabecalho()->setText("&CBalancete");
        // The field takes centimetres and the settings keep inches, so 2.54 is stored as 1.0.
        d.Margem(0)->setValue(2.54);
        d.accept();
        QVERIFY(cfg.paisagem);
        QCOMPARE(cfg.cabecalho, std::string("&CBalancete"));
        QCOMPARE(cfg.margemEsquerda, 1.0);
        // Cancelling must leave the caller's settings untouched, although the dialog was built on
        // them and its landscape button was checked.
        planilha::ConfiguracaoImpressao outra;
        DialogoConfiguraPagina cancelado(outra);
        cancelado.Paisagem()->setChecked(true);
        cancelado.reject();
        QVERIFY(!outra.paisagem);
    }
};

// Supplies a main with a QApplication, which widgets need. The .moc include follows because the
// Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TesteImpressao)
#include "impressao_planilha.moc"
