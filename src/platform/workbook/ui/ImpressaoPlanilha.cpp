/*
 * Prints one sheet of a workbook on a printer or into a PDF file. ImprimeFolha paginates the
 * sheet, sets the printer up, opens the painter and has DesenhaPagina paint each page. Positions
 * come from the pagination in twips measured from the paper's corner and are multiplied by `k`,
 * the device pixels per twip, so the same painting fits any resolution or zoom. ImprimeComDialogo
 * works on one printer kept for the whole run, along with a flag telling whether a print dialog
 * was ever accepted; the PDF export makes its own printer and touches neither.
 */
#include "platform/workbook/ui/ImpressaoPlanilha.h"

#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/ui/DesenhoPlanilha.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <cmath>
#include <memory>
#include <set>

namespace ledra::ui {

using namespace planilha;
using namespace planilha::ui;

namespace {

// Any code without a case falls to A4, 9 included: CodigoPapel relies on that to recognise A4.
QPageSize TamanhoDoPapel(int papel) {
    switch (papel) {
    case 1: return QPageSize(QPageSize::Letter);
    case 5: return QPageSize(QPageSize::Legal);
    case 8: return QPageSize(QPageSize::A3);
    case 11: return QPageSize(QPageSize::A5);
    default: return QPageSize(QPageSize::A4);
    }
}

// One line of a header or footer: its runs with their fonts.
struct LinhaDesenho {
    // The width adds up over the runs, while ascent and height are the largest of them, so runs of
    // different sizes share one baseline.
    std::vector<std::pair<QString, QFont>> trechos;
    double largura = 0, subida = 0, altura = 0;
};

// Measures with the metrics of the device that will be painted on; DesenhaCabecalho advances by
// the same metrics, so the runs end where `largura` says. A run without a size counts as 10
// points.
LinhaDesenho PreparaLinha(const LinhaTexto& linha, double escalaFonte, QPaintDevice* dispositivo) {
    LinhaDesenho l;
    for (const TrechoTexto& t : linha) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF((t.tamanho > 0 ? t.tamanho : 10) * escalaFonte);
        f.setBold(t.negrito);
        f.setItalic(t.italico);
        f.setUnderline(t.sublinhado);
        f.setStrikeOut(t.riscado);
        QString texto = QString::fromStdString(t.texto);
        QFontMetricsF fm(f, dispositivo);
        l.largura += fm.horizontalAdvance(texto);
        l.subida = std::max(l.subida, fm.ascent());
        l.altura = std::max(l.altura, fm.height());
        l.trechos.emplace_back(texto, f);
    }
    // A line with no runs still takes the height of a 10 point line, so blank lines keep their
    // space.
    if (l.trechos.empty()) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(10 * escalaFonte);
        QFontMetricsF fm(f, dispositivo);
        l.subida = fm.ascent(), l.altura = fm.height();
    }
    return l;
}

// Header (from the top down, starting at `y`) or footer (from the bottom up, ending at `y`).
void DesenhaCabecalho(QPainter& p, const CabecalhoExpandido& c, double y, bool rodape, double esquerda, double direita,
                      double larguraPapel, double escalaFonte) {
    // Sections 0, 1 and 2 are left, centre and right. Each is stacked on its own, so a tall one
    // does not move the others.
    for (int s = 0; s < 3; ++s) {
        std::vector<LinhaDesenho> linhas;
        double total = 0;
        for (const LinhaTexto& l : c.secoes[s]) {
            linhas.push_back(PreparaLinha(l, escalaFonte, p.device()));
            total += linhas.back().altura;
        }
        // A footer needs the height of all its lines before the first is drawn: with y = 1000 and
        // three lines of 40, it starts at 880.
        double topo = rodape ? y - total : y;
        for (const LinhaDesenho& l : linhas) {
            // The centre section is centred on the whole paper, not between the margins: a 200
            // pixel line on 1000 pixels starts at 400.
            double x = s == 0 ? esquerda : s == 1 ? (larguraPapel - l.largura) / 2 : direita - l.largura;
            double base = topo + l.subida;
            for (const auto& [texto, fonte] : l.trechos) {
                p.setFont(fonte);
                p.setPen(Qt::black);
                p.drawText(QPointF(x, base), texto);
                x += QFontMetricsF(fonte, p.device()).horizontalAdvance(texto);
            }
            topo += l.altura;
        }
    }
}

}  // namespace

// Full page with zero margins puts the painter's origin at the corner of the paper, where
// DesenhaPagina measures from. Full page comes first because the standard mode can refuse margins
// below the printer's minimum. Call it before a painter begins.
void ConfiguraImpressora(QPrinter& impressora, const ConfiguracaoImpressao& cfg) {
    impressora.setFullPage(true);
    impressora.setPageSize(TamanhoDoPapel(cfg.papel));
    impressora.setPageOrientation(cfg.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    impressora.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// `k` is pixels per twip: at 600 dpi it is 600 / 1440, so a one-inch margin of 1440 twips takes
// 600 pixels. A number that yields no page draws nothing.
void DesenhaPagina(QPainter& p, const Pasta& pasta, int folha, const Paginacao& paginacao, int n, double k) {
    Pagina pagina = paginacao.PaginaN(n);
    if (pagina.numero == 0) return;
    const Folha& f = pasta.FolhaN(folha);
    const ConfiguracaoImpressao& cfg = f.impressao;
    // fonts follow the print scale and, in the preview, the zoom of the picture
    double dpi = p.device() ? p.device()->logicalDpiY() : 1440 * k;
    // Qt turns points into pixels by the device's dpi, while the page is laid out at k * 1440 dpi;
    // the quotient reconciles them. A picture laid out at 144 dpi on a 96 dpi device needs fonts
    // 1.5 times larger; on a printer the two agree.
    double escalaFonte = paginacao.Escala() * (k * 1440.0 / dpi);
    auto emPx = [k](double twips) { return twips * k; };
    double largura = emPx(paginacao.LarguraPapel()), altura = emPx(paginacao.AlturaPapel());

    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    std::vector<CelulaPosicionada> celulas = paginacao.Celulas(pagina);
    std::set<std::pair<int, int>> ocupadas;
    // Cells with text stop the text of a neighbour from running over them.
    for (const auto& c : celulas)
        if (!c.texto.empty()) ocupadas.emplace(c.linha, c.coluna);

    // where each column of the page sits, for text that runs on over empty cells
    std::vector<int> colunaNaPagina(MaxColunas + 1, -1);
    // Indexed by the sheet's column number; -1 marks a column that is not on this page.
    for (size_t i = 0; i < pagina.colunas.size(); ++i) colunaNaPagina[size_t(pagina.colunas[i].indice)] = int(i);

    // The grid goes down before the cells, whose backgrounds and borders are painted over it. Each
    // row and column draws its leading edge, and one more line closes the far side.
    if (cfg.imprimeGrade && !pagina.linhas.empty() && !pagina.colunas.empty()) {
        QPen caneta(QColor(192, 192, 192));
        caneta.setWidthF(std::max(1.0, k * 10));
        p.setPen(caneta);
        double x0 = emPx(pagina.colunas.front().posicao);
        double x1 = emPx(pagina.colunas.back().posicao + pagina.colunas.back().tamanho);
        double y0 = emPx(pagina.linhas.front().posicao);
        double y1 = emPx(pagina.linhas.back().posicao + pagina.linhas.back().tamanho);
        for (const auto& l : pagina.linhas) p.drawLine(QPointF(x0, emPx(l.posicao)), QPointF(x1, emPx(l.posicao)));
        p.drawLine(QPointF(x0, y1), QPointF(x1, y1));
        for (const auto& c : pagina.colunas) p.drawLine(QPointF(emPx(c.posicao), y0), QPointF(emPx(c.posicao), y1));
        p.drawLine(QPointF(x1, y0), QPointF(x1, y1));
    }

    // the row and column headings: grey boxes with the row numbers and the column letters
    if (pagina.larguraCabecalhoLinhas > 0 || pagina.alturaCabecalhoColunas > 0) {
        QPen caneta(QColor(128, 128, 128));
        caneta.setWidthF(std::max(1.0, k * 10));
        Estilo estilo;
        estilo.horizontal = AlinhamentoH::Centro;
        estilo.vertical = AlinhamentoV::Centro;
        // The content only points to `estilo`, which therefore has to outlive every call of this
        // lambda.
        auto caixa = [&](const QRectF& r, const std::string& texto) {
            p.fillRect(r, QColor(224, 224, 224));
            p.setPen(caneta);
            p.drawRect(r);
            ConteudoCelula cc;
            cc.estilo = &estilo;
            cc.vazia = false;
            cc.texto = QString::fromStdString(texto);
            cc.cor = Qt::black;
            PintaTexto(p, r, r, cc, escalaFonte, emPx(15));
        };
        const double x = emPx(pagina.cabecalhoLinhasX), larg = emPx(pagina.larguraCabecalhoLinhas);
        const double y = emPx(pagina.cabecalhoColunasY), alt = emPx(pagina.alturaCabecalhoColunas);
        if (larg > 0)
            for (const auto& l : pagina.linhas)
                caixa(QRectF(x, emPx(l.posicao), larg, emPx(l.tamanho)), TextoCabecalhoLinha(pasta, folha, l.indice));
        if (alt > 0)
            for (const auto& c : pagina.colunas)
                caixa(QRectF(emPx(c.posicao), y, emPx(c.tamanho), alt), TextoCabecalhoColuna(pasta, folha, c.indice));
        // The corner box exists only when both kinds of heading are shown.
        if (larg > 0 && alt > 0) caixa(QRectF(x, y, larg, alt), std::string());
    }

    // a cell's margins shrink and grow with the print scale as its column and its font do, so
    // that a wrapped text has the room on paper its row's lines were counted for
    const double margem = emPx(30 * paginacao.Escala());
    for (const auto& c : celulas) {
        const Estilo& e = pasta.Estilos()[c.estilo];
        QRectF r(emPx(c.x), emPx(c.y), emPx(c.largura), emPx(c.altura));
        PintaFundo(p, r, e);
        if (!c.texto.empty()) {
            ConteudoCelula cc;
            cc.estilo = &e;
            cc.vazia = false;
            // The text is already formatted, so the cell's value has to tell whether it is a
            // number. Numbers never run over into the next column.
            cc.numero = pasta.ValorSRC(folha, c.linha, c.coluna).tipo == Valor::Tipo::Numero;
            cc.texto = QString::fromStdString(TextoDesenhado(e.fonte, c.texto));
            cc.cor = CorQt(pasta.CorTexto(folha, c.linha, c.coluna), Qt::black);
            QRectF area = r;
            if (!cc.numero && !e.quebraTexto &&
                (e.horizontal == AlinhamentoH::Geral || e.horizontal == AlinhamentoH::Esquerda)) {
                double precisa = QFontMetricsF(FonteQt(e, escalaFonte), p.device()).horizontalAdvance(cc.texto) + 2 * margem;
                int i = colunaNaPagina[size_t(c.coluna)];
                // Widens the area column by column until the text fits: needing 300 pixels from a
                // column of 100, with empty neighbours of 120, it goes to 220, then 340, and
                // stops. The page's last column ends it too.
                while (area.width() < precisa && i >= 0 && size_t(i + 1) < pagina.colunas.size()) {
                    const auto& proxima = pagina.colunas[size_t(i + 1)];
                    // Columns side by side on the page with a different `titulo` are not treated
                    // as neighbours, so text does not run from one group into the other.
                    if (proxima.titulo != pagina.colunas[size_t(i)].titulo) break;
                    if (ocupadas.count({c.linha, proxima.indice})) break;
                    area.setRight(emPx(proxima.posicao + proxima.tamanho));
                    ++i;
                }
            }
            PintaTexto(p, area, area, cc, escalaFonte, margem);
        }
        // Borders follow the cell's own rectangle, not the widened area, and go over its
        // background and text.
        PintaBordas(p, r, e, std::max(1.0, k * 15));
    }

    // Margins are in inches and rounded to whole twips before scaling: 0.75 becomes 1080 twips.
    double esquerda = emPx(std::lround(cfg.margemEsquerda * 1440));
    double direita = largura - emPx(std::lround(cfg.margemDireita * 1440));
    // The font factor here leaves out the print scale, so headers and footers keep their size when
    // the sheet is shrunk to fit.
    DesenhaCabecalho(p, pagina.cabecalho, emPx(std::lround(cfg.margemCabecalho * 1440)), false, esquerda, direita,
                     largura, k * 1440.0 / dpi);
    DesenhaCabecalho(p, pagina.rodape, altura - emPx(std::lround(cfg.margemRodape * 1440)), true, esquerda, direita,
                     largura, k * 1440.0 / dpi);
    p.restore();
}

// Returns 0 for a paper outside the list, which ImprimeFolha takes as "keep the sheet's own
// paper".
int CodigoPapel(const QPageSize& tamanho) {
    for (int codigo : {1, 5, 8, 9, 11})
        if (tamanho.isEquivalentTo(TamanhoDoPapel(codigo))) return codigo;
    return 0;
}

// `de` and `ate` below 1 mean the first and last page, and larger values are clamped: of 5 pages,
// 0 to 9 prints 1 to 5. False when there is nothing to print or the painter fails to begin or end.
bool ImprimeFolha(QPrinter& impressora, const Pasta& pasta, int folha, int de, int ate, int papel) {
    // A copy, so another paper chosen for this print does not change the workbook.
    ConfiguracaoImpressao cfg = pasta.ImpressaoS(folha);
    int largura = 0, altura = 0;  // the sheet's paper, as the pagination knows it
    if (papel > 0 && papel != cfg.papel) {
        cfg.papel = papel;
        const QSizeF pontos = TamanhoDoPapel(papel).size(QPageSize::Point);
        // A point is 20 twips: Letter, 612 by 792 points, gives 12240 by 15840. The sizes are for
        // portrait, hence the swap for landscape.
        largura = int(std::lround(pontos.width() * 20));
        altura = int(std::lround(pontos.height() * 20));
        if (cfg.paisagem) std::swap(largura, altura);
    }
    Paginacao paginacao(pasta, folha, largura, altura);
    int total = paginacao.NumPaginas();
    if (total == 0) return false;
    de = de < 1 ? 1 : std::min(de, total);
    ate = ate < 1 ? total : std::min(ate, total);
    // A reversed range, such as 4 to 2, prints nothing and leaves before any job is started.
    if (de > ate) return false;
    ConfiguraImpressora(impressora, cfg);
    QPainter p;
    if (!p.begin(&impressora)) return false;
    double k = impressora.resolution() / 1440.0;
    for (int n = de; n <= ate; ++n) {
        // Beginning the painter already opens the first page; a new one is asked for only between
        // pages, so no blank page is left over.
        if (n > de) impressora.newPage();
        DesenhaPagina(p, pasta, folha, paginacao, n, k);
    }
    return p.end();
}

bool ExportaPdfFolha(const Pasta& pasta, int folha, const QString& arquivo) {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(arquivo);
    impressora.setCreator(QStringLiteral("Ledra"));
    impressora.setDocName(QString::fromStdString(pasta.Title()));
    return ImprimeFolha(impressora, pasta, folha);
}

namespace {
// Set when a print dialog is accepted and never cleared during the run.
bool escolhida = false;
}

// Created on first use, since a QPrinter needs the application object to exist. With no printer
// installed it writes a PDF in the documents folder, or in the home folder when there is none.
QPrinter& ImpressoraDoPrograma() {
    static std::unique_ptr<QPrinter> impressora;
    if (!impressora) {
        impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            impressora->setOutputFormat(QPrinter::PdfFormat);
            QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (pasta.isEmpty()) pasta = QDir::homePath();
            impressora->setOutputFileName(QDir(pasta).filePath(QStringLiteral("Planilha.pdf")));
        }
    }
    return *impressora;
}

bool ImpressoraEscolhida() { return escolhida; }

// Keeps the folder of the current output file and changes only the name: a title "Contas.xls"
// proposes "Contas.pdf". An empty title leaves the file as it was.
void PropoeArquivoPdf(QPrinter& impressora, const Pasta& pasta) {
    if (impressora.outputFormat() != QPrinter::PdfFormat) return;
    const QString titulo = QString::fromStdString(pasta.Title()).trimmed();
    const QString nome = QFileInfo(titulo).completeBaseName();
    if (nome.isEmpty()) return;
    QString destino = QFileInfo(impressora.outputFileName()).path();
    if (impressora.outputFileName().isEmpty()) destino = QDir::homePath();
    impressora.setOutputFileName(QDir(destino).filePath(nome + QStringLiteral(".pdf")));
}

// `papel`, when given, receives the sheet's paper even if the dialog is cancelled, and the
// dialog's paper when that has a known code.
bool ImprimeComDialogo(const Pasta& pasta, int folha, bool mostraDialogo, QWidget* pai, int* papel) {
    QPrinter& impressora = ImpressoraDoPrograma();
    // The printer is shared and may still carry another sheet's setup, so this comes before the
    // dialog opens on it.
    ConfiguraImpressora(impressora, pasta.ImpressaoS(folha));
    PropoeArquivoPdf(impressora, pasta);
    if (papel) *papel = pasta.ImpressaoS(folha).papel;
    int de = 0, ate = 0, escolhido = 0;
    if (mostraDialogo || !escolhida) {
        QPrintDialog dialogo(&impressora, pai);
        dialogo.setWindowTitle(QStringLiteral("Imprimir"));
        Paginacao paginacao(pasta, folha);
        // The range needs at least one page, even for an empty sheet. These pages are counted on
        // the sheet's paper; ImprimeFolha counts again on the paper chosen and clamps the range to
        // that.
        dialogo.setMinMax(1, std::max(1, paginacao.NumPaginas()));
        if (dialogo.exec() != QDialog::Accepted) return false;
        escolhida = true;
        // Otherwise both stay 0, which prints every page.
        if (impressora.printRange() == QPrinter::PageRange) de = impressora.fromPage(), ate = impressora.toPage();
        escolhido = CodigoPapel(impressora.pageLayout().pageSize());
        if (papel && escolhido > 0) *papel = escolhido;
    }
    return ImprimeFolha(impressora, pasta, folha, de, ate, escolhido);
}

}  // namespace ledra::ui
