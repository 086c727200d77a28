#include "platform/workbook/ui/DesenhoPlanilha.h"

#include "platform/workbook/AjudantesPlanilha.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ledra::planilha::ui {

QColor CorQt(int32_t cor, const QColor& automatica) {
    if (cor < 0) return automatica;
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}

int32_t CorPasta(const QColor& c) { return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16)); }

QFont FonteQt(const Estilo& e, double escala) {
    QFont f;
    if (!FonteSimbolos(e.fonte)) f.setFamily(QString::fromStdString(e.fonte));
    double pontos = (e.tamanho > 0 ? e.tamanho : 10) * escala;
    f.setPointSizeF(std::max(1.0, pontos));
    f.setBold(e.negrito);
    f.setItalic(e.italico);
    f.setUnderline(e.sublinhado);
    f.setStrikeOut(e.riscado);
    return f;
}

Qt::Alignment AlinhamentoQt(const Estilo& e, bool numero) {
    Qt::Alignment a;
    switch (e.horizontal) {
    case AlinhamentoH::Esquerda:
    case AlinhamentoH::Preencher:
    case AlinhamentoH::Justificar: a = Qt::AlignLeft; break;
    case AlinhamentoH::Centro:
    case AlinhamentoH::CentroSelecao: a = Qt::AlignHCenter; break;
    case AlinhamentoH::Direita: a = Qt::AlignRight; break;
    default: a = numero ? Qt::AlignRight : Qt::AlignLeft; break;
    }
    switch (e.vertical) {
    case AlinhamentoV::Superior: a |= Qt::AlignTop; break;
    case AlinhamentoV::Centro: a |= Qt::AlignVCenter; break;
    default: a |= Qt::AlignBottom; break;
    }
    return a;
}

QPen CanetaBorda(const Borda& b, double px) {
    QPen caneta(CorQt(b.cor, Qt::black));
    caneta.setCapStyle(Qt::FlatCap);
    switch (b.tipo) {
    case 2: caneta.setWidthF(2 * px); break;
    case 3: caneta.setWidthF(px), caneta.setStyle(Qt::DashLine); break;
    case 4: caneta.setWidthF(px), caneta.setStyle(Qt::DotLine); break;
    case 5: caneta.setWidthF(3 * px); break;
    case 6: caneta.setWidthF(px); break;  // double: drawn twice by PintaBordas
    case 7: caneta.setWidthF(std::max(0.5, px / 2)); break;
    default: caneta.setWidthF(px); break;
    }
    return caneta;
}

ConteudoCelula LeConteudo(const Pasta& pasta, int folha, int linha, int coluna) {
    ConteudoCelula c;
    const Folha& f = pasta.FolhaN(folha);
    const Celula* cel = f.Busca(linha, coluna);
    c.estilo = &pasta.Estilos()[cel ? cel->estilo : 0];
    if (!cel || cel->tipo == TipoCelula::Vazia) return c;
    std::string t = pasta.TextoVisivel(folha, linha, coluna);
    if (t.empty()) return c;
    c.vazia = false;
    c.numero = pasta.ValorSRC(folha, linha, coluna).tipo == Valor::Tipo::Numero;
    c.texto = QString::fromStdString(TextoDesenhado(c.estilo->fonte, t));
    c.texto.remove(QLatin1Char('\r'));  // a CR LF line break draws as the LF alone
    c.cor = CorQt(pasta.CorTexto(folha, linha, coluna), Qt::black);
    return c;
}

void PintaFundo(QPainter& p, const QRectF& r, const Estilo& e) {
    if (e.padrao <= 0) return;
    QColor frente = CorQt(e.corFrente, Qt::black);
    QColor fundo = CorQt(e.corFundo, Qt::white);
    if (e.padrao == 1) {
        p.fillRect(r, frente);
        return;
    }
    static const Qt::BrushStyle hachuras[] = {Qt::Dense4Pattern, Qt::Dense2Pattern, Qt::Dense6Pattern,
                                              Qt::HorPattern,    Qt::VerPattern,    Qt::BDiagPattern,
                                              Qt::FDiagPattern,  Qt::CrossPattern,  Qt::DiagCrossPattern};
    p.fillRect(r, fundo);
    p.fillRect(r, QBrush(frente, hachuras[(e.padrao - 2) % 9]));
}

namespace {

// A device of a dot per twip (1440 dots an inch), where the lines of a wrapped text are laid out
// whatever the text is drawn on afterwards.
const QPaintDevice* DispositivoTwips() {
    static const QImage imagem = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(56693);  // 1440 / 0.0254
        i.setDotsPerMeterY(56693);
        return i;
    }();
    return &imagem;
}

// A wrapped cell's text as it is laid out: its line breaks ("\n", or CR LF) as line separators.
QString TextoAQuebrar(QString texto) {
    texto.remove(QLatin1Char('\r'));
    texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return texto;
}

// The layout of a wrapped cell: breaks at the text's line-break opportunities (every one the text
// layout knows, those after punctuation inside a bank's "PAG.DUPL.12345" among them) and, for a
// word wider than the line, where it reaches the edge: the word wrap would let it run on past the
// cell.
QTextOption OpcaoQuebra(Qt::Alignment a) {
    QTextOption opcao(a & Qt::AlignHorizontal_Mask);
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return opcao;
}

// A wrapped text (TextoAQuebrar) laid out `largura` twips wide in the cell's font at its own size,
// on the device of a dot per twip; answers the height of its lines in twips. The drawing draws
// this very layout, scaled to its device, and the row's line count is its lines, so that the two
// cannot part at any resolution, zoom or print scale.
qreal LayoutQuebrado(QTextLayout& layout, Qt::Alignment a, double largura) {
    layout.setTextOption(OpcaoQuebra(a));
    const qreal entrelinha = std::max<qreal>(0, QFontMetricsF(layout.font(), DispositivoTwips()).leading());
    qreal altura = -entrelinha;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(std::max<qreal>(0, largura));
        altura = std::ceil(altura + entrelinha);
        l.setPosition(QPointF(0, altura));
        altura += l.height();
    }
    layout.endLayout();
    return std::max<qreal>(0, altura);
}

// A wrapped text drawn in its cell, its lines placed as the painter's word wrap places them.
// `escalaFonte` is the scale of the cell's font on the device (the zoom, the print scale).
void PintaQuebrado(QPainter& p, const QRectF& area, Qt::Alignment a, const QString& texto, const Estilo& e,
                   double escalaFonte) {
    // device pixels per twip of the font at its own size
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96;
    const double porTwip = std::max(1e-6, escalaFonte * dpi / 1440.0);
    QTextLayout layout(TextoAQuebrar(texto), FonteQt(e, 1.0), DispositivoTwips());
    const qreal altura = LayoutQuebrado(layout, a, area.width() / porTwip) * porTwip;
    qreal y = 0;
    if (a & Qt::AlignVCenter) y = (area.height() - altura) / 2;
    else if (a & Qt::AlignBottom) y = area.height() - altura;
    p.save();
    p.translate(area.left(), area.top() + y);
    p.scale(porTwip, porTwip);
    layout.draw(&p, QPointF(0, 0));
    p.restore();
}

}  // namespace

int LinhasQuebradas(std::string_view texto, int largura, const Estilo& e) {
    const std::string desenhado = TextoDesenhado(e.fonte, texto);
    QTextLayout layout(TextoAQuebrar(QString::fromUtf8(desenhado.data(), qsizetype(desenhado.size()))), FonteQt(e, 1.0),
                       DispositivoTwips());
    LayoutQuebrado(layout, Qt::AlignLeft, largura);
    return std::max(1, layout.lineCount());
}

void PintaTexto(QPainter& p, const QRectF& r, const QRectF& recorte, const ConteudoCelula& c, double escalaFonte,
                double margem) {
    if (c.vazia || c.texto.isEmpty()) return;
    const Estilo& e = *c.estilo;
    p.save();
    p.setClipRect(recorte, Qt::IntersectClip);
    p.setFont(FonteQt(e, escalaFonte));
    p.setPen(c.cor);
    const Qt::Alignment alinhamento = AlinhamentoQt(e, c.numero);
    QRectF area = r.adjusted(margem, 0, -margem, 0);
    if (e.quebraTexto) PintaQuebrado(p, area, alinhamento, c.texto, e, escalaFonte);
    else p.drawText(area, int(alinhamento), c.texto);
    p.restore();
}

void PintaBordas(QPainter& p, const QRectF& r, const Estilo& e, double px) {
    auto linha = [&](const Borda& b, QPointF a, QPointF z, QPointF dentro) {
        if (b.tipo <= 0) return;
        p.setPen(CanetaBorda(b, px));
        p.drawLine(a, z);
        if (b.tipo == 6) p.drawLine(a + dentro * 2 * px, z + dentro * 2 * px);
    };
    p.save();
    linha(e.superior, r.topLeft(), r.topRight(), QPointF(0, 1));
    linha(e.inferior, r.bottomLeft(), r.bottomRight(), QPointF(0, -1));
    linha(e.esquerda, r.topLeft(), r.bottomLeft(), QPointF(1, 0));
    linha(e.direita, r.topRight(), r.bottomRight(), QPointF(-1, 0));
    p.restore();
}

}  // namespace ledra::planilha::ui
