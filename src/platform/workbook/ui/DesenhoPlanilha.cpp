#include "platform/workbook/ui/DesenhoPlanilha.h"

#include "platform/workbook/AjudantesPlanilha.h"

#include <QFontDatabase>
#include <QFontMetricsF>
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

// A wrapped text, laid out as the painter's word wrap lays it out (the same break opportunities,
// the lines placed the same way) except that a word wider than the line is broken where it reaches
// the edge: the word wrap would let it run on past the cell, cut off by the clip.
void PintaQuebrado(QPainter& p, const QRectF& area, Qt::Alignment a, QString texto) {
    texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextOption opcao(a & Qt::AlignHorizontal_Mask);
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(texto, p.font(), p.device());
    layout.setTextOption(opcao);
    const qreal entrelinha = std::max<qreal>(0, QFontMetricsF(p.font(), p.device()).leading());
    qreal altura = -entrelinha;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(std::max<qreal>(0, area.width()));
        altura = std::ceil(altura + entrelinha);
        l.setPosition(QPointF(0, altura));
        altura += l.height();
    }
    layout.endLayout();
    qreal y = 0;
    if (a & Qt::AlignVCenter) y = (area.height() - altura) / 2;
    else if (a & Qt::AlignBottom) y = area.height() - altura;
    layout.draw(&p, QPointF(area.left(), area.top() + y));
}

}  // namespace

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
    if (e.quebraTexto) PintaQuebrado(p, area, alinhamento, c.texto);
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
