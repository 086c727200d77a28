#include "models/ui/ModeloGrafico.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QGraphicsLayout>
#include <QGraphicsObject>
#include <QPieSlice>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPolarChart>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedBarSeries>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <limits>
#include <map>

#include "core/Direitos.h"
#include "data/Arquivos.h"
#include "platform/RegistroErros.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/ui/JanelaSeletor.h"
#include "shell/ui/Moldura.h"
#include "models/ui/Cena3D.h"
#include "shell/ui/SelectPrinter.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/ui/MolduraFoco.h"
#include "platform/ui/EdicaoDeItens.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/ui/TeclasRetidas.h"

namespace ledra::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The accounts' colours, one for each of the ten a chart holds, the same in every type: those of
// Qt's light theme first. Left to the theme, the 2-D lines, areas, steps and the radar would
// repeat its five colours from the sixth account on, the bars would take shades of them and the
// pie's slices shades of one.
QColor CorSerie(int serie) {
    static const QColor cores[] = {QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53), QColor(0xf6, 0xa6, 0x25),
                                   QColor(0x6d, 0x5f, 0xd5), QColor(0xbf, 0x59, 0x3e), QColor(0x3c, 0x8c, 0x8c),
                                   QColor(0xe0, 0x5a, 0x9a), QColor(0x8c, 0x6d, 0x31), QColor(0x5a, 0x5a, 0x5a),
                                   QColor(0xc2, 0xb3, 0x2b)};
    return cores[static_cast<size_t>(std::max(serie, 0)) % std::size(cores)];
}

// A font of Qt's chart, sized in the chart's pixels: a font sized in points would be drawn at the
// resolution of the device, many times larger on paper than the chart around it.
QFont EmPixels(QFont fonte) {
    fonte.setPixelSize(std::max(1, QFontInfo(fonte).pixelSize()));
    return fonte;
}

// One entry of a legend, in the legend's own coordinates: the account's mark and its name.
struct EntradaLegenda {
    int serie = 0;
    QRectF marca, texto;
};

// The legend laid out within `largura`: each account its colour's mark and its name, as many to a
// line as fit, on as many lines as they need, each line centred (a name wider than the line
// starts at its left). `altura` takes the height of the lines.
std::vector<EntradaLegenda> DispoeLegenda(const QStringList& nomes, const QFontMetricsF& letra, double largura, double& altura) {
    // the gap between two entries narrows with a smaller type
    const double marca = letra.height() * 0.7, espaco = std::clamp(std::round(letra.height()), 6.0, 14.0), entreLinhas = 2;
    std::vector<std::vector<std::pair<int, double>>> linhas(1);
    double usada = 0;
    for (int k = 0; k < nomes.size(); ++k) {
        const double w = marca + 4 + std::ceil(letra.horizontalAdvance(nomes[k])) + 1;
        if (!linhas.back().empty() && usada + espaco + w > largura) linhas.emplace_back(), usada = 0;
        usada += (linhas.back().empty() ? 0 : espaco) + w;
        linhas.back().push_back({k, w});
    }
    std::vector<EntradaLegenda> entradas;
    double y = 0;
    for (const auto& linha : linhas) {
        if (linha.empty()) continue;
        double total = espaco * double(linha.size() - 1);
        for (const auto& [k, w] : linha) total += w;
        double x = std::max(0.0, (largura - total) / 2);
        for (const auto& [k, w] : linha) {
            entradas.push_back({k, QRectF(x, y + (letra.height() - marca) / 2, marca, marca),
                                QRectF(x + marca + 4, y, w - marca - 4, letra.height())});
            x += w + espaco;
        }
        y += letra.height() + entreLinhas;
    }
    altura = entradas.empty() ? 0 : y - entreLinhas;
    return entradas;
}

// The smallest type a legend takes (pixels) before it cuts a name, and the least of a name it
// keeps when cut (characters, "…" besides).
constexpr int kLetraMinimaLegenda = 8;
constexpr int kMinimoNomeCortado = 6;

// A legend as it is drawn: its type, the names as written (whole, or cut with "…"), the entries.
struct LegendaDisposta {
    QFont fonte;
    QStringList nomes;
    std::vector<EntradaLegenda> entradas;
    double altura = 0;
};

// The legend within `largura` and, where it can be, within `alturaMaxima`, which leaves the plot
// its floor: every name whole in `fonte`; when that is too tall, in a smaller type, one pixel at a
// time down to kLetraMinimaLegenda (more names to a line); only when that is still too tall, the
// longest names cut with "…" to the widest width that fits, none below kMinimoNomeCortado
// characters. A legend that does not fit even so takes the height it needs.
LegendaDisposta DispoeLegendaLimitada(const QStringList& nomes, const QFont& fonte, double largura, double alturaMaxima) {
    LegendaDisposta r;
    r.nomes = nomes;
    const int inicial = std::max(1, fonte.pixelSize() > 0 ? fonte.pixelSize() : QFontInfo(fonte).pixelSize());
    for (int tamanho = inicial;; --tamanho) {
        r.fonte = fonte;
        r.fonte.setPixelSize(tamanho);
        r.entradas = DispoeLegenda(nomes, QFontMetricsF(r.fonte), largura, r.altura);
        if (r.altura <= alturaMaxima || tamanho <= std::min(inicial, kLetraMinimaLegenda)) break;
    }
    if (r.altura <= alturaMaxima) return r;
    const QFontMetricsF letra(r.fonte);
    auto corta = [&](double limite) {
        QStringList cortados;
        for (const QString& n : nomes) {
            const double minimo = letra.horizontalAdvance(n.left(kMinimoNomeCortado) + QChar(0x2026));
            cortados << (letra.horizontalAdvance(n) <= limite ? n : letra.elidedText(n, Qt::ElideRight, std::max(limite, minimo)));
        }
        return cortados;
    };
    // the widest width of a name that fits, found by halving
    double maior = 0, menor = 0;
    for (const QString& n : nomes) maior = std::max(maior, letra.horizontalAdvance(n));
    double cabe = -1;
    for (double alto = maior, baixo = menor; alto - baixo > 1;) {
        const double meio = (alto + baixo) / 2;
        double altura = 0;
        DispoeLegenda(corta(meio), letra, largura, altura);
        if (altura <= alturaMaxima) baixo = cabe = meio;
        else alto = meio;
    }
    r.nomes = corta(cabe < 0 ? 0 : cabe);
    r.entradas = DispoeLegenda(r.nomes, letra, largura, r.altura);
    return r;
}

void DesenhaLegenda(QPainter& p, const LegendaDisposta& legenda, const QPointF& origem) {
    p.setFont(legenda.fonte);
    for (const EntradaLegenda& e : legenda.entradas) {
        p.fillRect(e.marca.translated(origem), CorSerie(e.serie));
        p.drawText(e.texto.translated(origem), Qt::AlignLeft | Qt::AlignVCenter, legenda.nomes[e.serie]);
    }
}

void RefazLeiauteGrafico(QGraphicsWidget* grafico) {
    if (QGraphicsLayout* leiaute = grafico ? grafico->layout() : nullptr) {
        leiaute->invalidate();
        leiaute->activate();
    }
}

// The 2-D chart's legend, laid out as the 3-D chart's: Qt lays a legend at the top on one line and
// cuts the names that do not fit ("Ba…"), so its own markers are hidden and this item draws the
// accounts in the legend's place, which it makes as tall as its lines. The plot keeps at least half
// the chart's height: the legend is bounded by what the chart's title, margins and axes leave of
// the other half (DispoeLegendaLimitada).
class LegendaGrafico2D : public QGraphicsObject {
public:
    LegendaGrafico2D(QLegend* legenda, QStringList nomes, const QFont& fonte)
        : QGraphicsObject(legenda), legenda_(legenda), nomes_(std::move(nomes)), fonte_(EmPixels(fonte)) {
        for (QLegendMarker* m : legenda->markers()) m->setVisible(false);
        QObject::connect(legenda, &QGraphicsWidget::geometryChanged, this, [this] { Dispoe(); });
        if (auto* grafico = qobject_cast<QChart*>(legenda->parentWidget()))
            QObject::connect(grafico, &QChart::plotAreaChanged, this, [this, grafico] { MedeEixos(grafico); });
        Dispoe();
    }
    // The legend's place as last told to the scene: a bounding rectangle that changed without
    // telling it would leave the scene's index pointing at the item after it is gone.
    QRectF boundingRect() const override { return caixa_; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setPen(legenda_->labelColor());
        DesenhaLegenda(*p, disposta_, QPointF(0, kFolga));
    }

private:
    static constexpr double kFolga = 3;
    // Below the lines, room for half a label of the value axis, which stands on the plot's top.
    double Extra(const QFont& fonte) const { return 2 * kFolga + QFontMetricsF(fonte).height() / 2; }
    // What the chart takes below the legend besides the plot (the axes' labels and titles, the
    // margins), read once the plot is laid out; the radar's disc, as wide as it is tall, may be
    // narrower than the height it is given, and what it leaves above and below is no axis. A
    // legend that has left the plot no room at all is first bounded as if nothing but the plot
    // stood below it, so that the plot shows and can be read.
    void MedeEixos(QChart* grafico) {
        const QRectF plano = grafico->plotArea(), legenda = legenda_->geometry();
        double eixos = 0;
        if (plano.height() > 0 && plano.width() > 0 && plano.top() + 0.5 >= legenda.bottom()) {
            eixos = grafico->size().height() - legenda.bottom() - plano.height();
            if (grafico->chartType() == QChart::ChartTypePolar) eixos = std::min(eixos, grafico->size().width() - plano.width());
        } else if (eixos_ >= 0) {
            return;  // a layout under way: what was read stands
        }
        polar_ = grafico->chartType() == QChart::ChartTypePolar;
        if (std::abs(eixos - eixos_) <= 0.5) return;
        eixos_ = eixos;
        Dispoe();
    }
    void Dispoe() {
        // a chart laid out with no plot at all tells nothing of its axes, nor announces a plot
        if (auto* c = qobject_cast<QChart*>(legenda_->parentWidget());
            c && eixos_ < 0 && legenda_->size().height() > 0 && c->plotArea().isEmpty()) {
            eixos_ = 0;
            polar_ = c->chartType() == QChart::ChartTypePolar;
        }
        double maxima = std::numeric_limits<double>::infinity();
        if (const QGraphicsWidget* grafico = legenda_->parentWidget(); grafico && eixos_ >= 0) {
            const double altura = grafico->size().height(), largura = grafico->size().width();
            // the plot's floor: half the chart's height; the radar's disc cannot pass the width
            const double piso = polar_ ? std::min(altura / 2, largura - eixos_) : altura / 2;
            maxima = altura - legenda_->geometry().top() - eixos_ - piso - Extra(fonte_);
        }
        prepareGeometryChange();
        caixa_ = QRectF(QPointF(0, 0), legenda_->size());
        disposta_ = DispoeLegendaLimitada(nomes_, fonte_, legenda_->size().width(), std::max(0.0, maxima));
        const double minima = std::ceil(disposta_.altura + Extra(disposta_.fonte));
        if (std::abs(legenda_->minimumHeight() - minima) > 0.5) {
            legenda_->setMinimumHeight(minima);
            legenda_->setMaximumHeight(minima);
            // the chart lays its legend out itself and does not see the legend's new height: it
            // lays it out again once the layout now under way is over
            if (!pedido_) {
                pedido_ = true;
                QMetaObject::invokeMethod(
                    this, [this] {
                        pedido_ = false;
                        RefazLeiauteGrafico(legenda_->parentWidget());
                    },
                    Qt::QueuedConnection);
            }
        }
        update();
    }
    QLegend* legenda_;
    bool pedido_ = false;
    double eixos_ = -1;  // not yet known
    bool polar_ = false;
    QRectF caixa_;
    QStringList nomes_;
    QFont fonte_;
    LegendaDisposta disposta_;
};

// The radar's value labels. Qt writes them beside the upright radius above the centre, where the
// accounts' closed lines cross it between "Dez" and "Ini", and draws them over the lines. Here
// each label stands beside that radius, just inside its ring, on a patch of the chart's
// background above the lines, so that the lines pass under it and the figures stay readable. On
// a small radar the months' names beyond the outer ring come close to the upright radius: a
// label whose patch would cover one of them is left out (the month stays, and the other rings
// keep their labels).
class RotulosRadar : public QGraphicsObject {
public:
    RotulosRadar(QPolarChart* grafico, QCategoryAxis* raio, QCategoryAxis* angulos)
        : QGraphicsObject(grafico), grafico_(grafico), raio_(raio), angulos_(angulos) {
        setZValue(10000);
        raio->setLabelsVisible(false);
        QObject::connect(grafico, &QChart::plotAreaChanged, this, [this] { Mede(); });
        Mede();
    }
    // The place of the labels as last told to the scene (see LegendaGrafico2D::boundingRect).
    QRectF boundingRect() const override { return caixa_; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF plano = grafico_->plotArea();
        const double raio = std::min(plano.width(), plano.height()) / 2, faixa = raio_->max() - raio_->min();
        if (raio <= 0 || faixa <= 0) return;
        const QFont fonte = EmPixels(raio_->labelsFont());
        const QFontMetricsF letra(fonte);
        p->setFont(fonte);
        p->setPen(raio_->labelsColor());
        const std::vector<QRectF> meses = NomesDosMeses();
        for (const QString& rotulo : raio_->categoriesLabels()) {
            const double distancia = (raio_->endValue(rotulo) - raio_->min()) / faixa * raio;
            // just inside the ring it names
            const QRectF caixa(plano.center().x() + kFolga, plano.center().y() - distancia + 1,
                               letra.horizontalAdvance(rotulo) + 2 * kFolga, letra.height());
            // (a patch that only touches a name's box, within a pixel, hides none of its letters)
            if (std::any_of(meses.begin(), meses.end(), [&](const QRectF& m) { return m.adjusted(1, 1, -1, -1).intersects(caixa); }))
                continue;
            p->fillRect(caixa, grafico_->backgroundBrush());
            p->drawText(caixa, Qt::AlignCenter, rotulo);
        }
    }

private:
    void Mede() {
        const QFontMetricsF letra(EmPixels(raio_->labelsFont()));
        double largura = 0;
        for (const QString& r : raio_->categoriesLabels()) largura = std::max(largura, letra.horizontalAdvance(r));
        prepareGeometryChange();
        caixa_ = grafico_->plotArea().adjusted(0, 0, largura + 2 * kFolga + 2, letra.height() + 2);
        update();
    }
    // Where Qt has written the months' names, in the chart's coordinates: the letters of each, not
    // the whole width its item is given.
    std::vector<QRectF> NomesDosMeses() const {
        const QStringList nomes = angulos_->categoriesLabels();
        std::vector<QRectF> r;
        std::vector<QGraphicsItem*> itens = {grafico_};
        while (!itens.empty()) {
            QGraphicsItem* item = itens.back();
            itens.pop_back();
            for (QGraphicsItem* filho : item->childItems()) {
                if (filho == this) continue;
                itens.push_back(filho);
                auto* texto = qgraphicsitem_cast<QGraphicsTextItem*>(filho);
                if (!texto || !texto->isVisible() || !nomes.contains(texto->toPlainText())) continue;
                QRectF letras;
                if (const QTextDocument* d = texto->document())
                    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
                        if (const QTextLayout* l = b.layout())
                            for (int i = 0; i < l->lineCount(); ++i) letras |= l->lineAt(i).naturalTextRect().translated(l->position());
                if (letras.isEmpty()) letras = texto->boundingRect();
                r.push_back(texto->mapRectToItem(grafico_, letras));
            }
        }
        return r;
    }
    static constexpr double kFolga = 2;
    QPolarChart* grafico_;
    QCategoryAxis* raio_;
    QCategoryAxis* angulos_;
    QRectF caixa_;
};

// Each account's series takes its colour; Qt's theme has given the series its pens and brushes by
// now, of which only the colour changes.
void ColoreSeries(QChart* c) {
    int k = 0;
    for (QAbstractSeries* serie : c->series()) {
        if (auto* barras = qobject_cast<QAbstractBarSeries*>(serie)) {
            for (QBarSet* conjunto : barras->barSets()) conjunto->setColor(CorSerie(k++));
        } else if (auto* pizza = qobject_cast<QPieSeries*>(serie)) {
            for (QPieSlice* fatia : pizza->slices()) fatia->setColor(CorSerie(k++));
        } else if (auto* area = qobject_cast<QAreaSeries*>(serie)) {
            area->setColor(CorSerie(k));
            area->setBorderColor(CorSerie(k++));
        } else if (auto* linha = qobject_cast<QLineSeries*>(serie)) {
            linha->setColor(CorSerie(k++));
        }
    }
}

QStringList Categorias(const DadosGrafico& g) {
    QStringList l;
    for (const auto& r : g.RotulosLinhas) l << Q(r);
    return l;
}

// The one value axis of a 2-D chart, from the least to the greatest value charted (zero always
// within it), in whole steps labelled as the 3-D chart labels them ("116.955"). Every series is
// attached to it: left to itself, Qt Charts would keep the range of the first series attached.
QCategoryAxis* EixoDeValores(double menor, double maior, const DadosGrafico& g) {
    double minimo = 0, maximo = 1, passo = 1;
    EixoValores(menor, maior, minimo, maximo, passo);
    auto* eixo = new QCategoryAxis;
    eixo->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    eixo->setStartValue(minimo);
    eixo->setRange(minimo, maximo);
    const int passos = static_cast<int>(std::lround((maximo - minimo) / passo));
    for (int i = 0; i <= passos; ++i) {
        const double v = minimo + passo * i;
        eixo->append(NumeroEixo(v, passo), v);
    }
    eixo->setTitleText(Q(g.TituloValores));
    return eixo;
}

// The least and greatest value charted: each value, or for stacked bars each category's stack
// above and below zero.
std::pair<double, double> FaixaValores(const DadosGrafico& g, bool empilhado) {
    double menor = 0, maior = 0;
    for (int r = 0; r < kLinhasGrafico; ++r) {
        double acima = 0, abaixo = 0;
        for (const auto& col : g.Colunas) {
            const double v = col.Valores[static_cast<size_t>(r)];
            if (empilhado) (v > 0 ? acima : abaixo) += v;
            else menor = std::min(menor, v), maior = std::max(maior, v);
        }
        if (empilhado) menor = std::min(menor, abaixo), maior = std::max(maior, acima);
    }
    return {menor, maior};
}

void EixosCategorias(QChart* c, QAbstractSeries* serie, const DadosGrafico& g, bool horizontal, bool empilhado) {
    auto* categorias = new QBarCategoryAxis;
    categorias->append(Categorias(g));
    categorias->setTitleText(Q(g.TituloCategorias));
    const auto [menor, maior] = FaixaValores(g, empilhado);
    auto* valores = EixoDeValores(menor, maior, g);
    c->addAxis(categorias, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    c->addAxis(valores, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    serie->attachAxis(categorias);
    serie->attachAxis(valores);
}

}  // namespace

QChart* MontaGraficoQt(const DadosGrafico& g) {
    const int tipo = g.Tipo;
    QChart* c = nullptr;
    if (tipo == 18) {
        auto* polar = new QPolarChart;
        auto* angulos = new QCategoryAxis;
        angulos->setRange(0, kLinhasGrafico);
        for (int r = 0; r < kLinhasGrafico; ++r) angulos->append(Q(g.RotulosLinhas[static_cast<size_t>(r)]), r + 1);
        const auto [menor, maior] = FaixaValores(g, false);
        auto* raio = EixoDeValores(menor, maior, g);
        raio->setTitleText(QString());
        polar->addAxis(angulos, QPolarChart::PolarOrientationAngular);
        polar->addAxis(raio, QPolarChart::PolarOrientationRadial);
        new RotulosRadar(polar, raio, angulos);
        for (const auto& col : g.Colunas) {
            auto* s = new QLineSeries;
            s->setName(Q(col.Rotulo));
            for (int r = 0; r < kLinhasGrafico; ++r) s->append(r + 0.5, col.Valores[static_cast<size_t>(r)]);
            s->append(kLinhasGrafico + 0.5, col.Valores[0]);
            polar->addSeries(s);
            s->attachAxis(angulos);
            s->attachAxis(raio);
        }
        c = polar;
    } else {
        c = new QChart;
        if (tipo == 13 || tipo == 14 || tipo == 15) {
            auto* pizza = new QPieSeries;
            for (const auto& col : g.Colunas) {
                double total = 0;
                for (double v : col.Valores) total += v;
                pizza->append(Q(col.Rotulo), std::abs(total));
            }
            if (tipo == 15) pizza->setHoleSize(0.4);
            c->addSeries(pizza);
        } else if (tipo == 0 || tipo == 1 || tipo == 10 || tipo == 11 || tipo == 12) {
            QAbstractBarSeries* barras = nullptr;
            if (tipo == 10 || tipo == 11) barras = new QHorizontalBarSeries;
            else if (tipo == 12) barras = new QStackedBarSeries;
            else barras = new QBarSeries;
            for (const auto& col : g.Colunas) {
                auto* conjunto = new QBarSet(Q(col.Rotulo));
                for (double v : col.Valores) *conjunto << v;
                barras->append(conjunto);
            }
            c->addSeries(barras);
            EixosCategorias(c, barras, g, tipo == 10 || tipo == 11, tipo == 12);
        } else {
            // lines 2/3, areas 4/5, step lines 6/7 on the thirteen categories
            auto* categorias = new QCategoryAxis;
            categorias->setRange(0, kLinhasGrafico);
            categorias->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            for (int r = 0; r < kLinhasGrafico; ++r) categorias->append(Q(g.RotulosLinhas[static_cast<size_t>(r)]), r + 0.5);
            categorias->setTitleText(Q(g.TituloCategorias));
            const auto [menor, maior] = FaixaValores(g, false);
            auto* valores = EixoDeValores(menor, maior, g);
            c->addAxis(categorias, Qt::AlignBottom);
            c->addAxis(valores, Qt::AlignLeft);
            const bool degraus = tipo == 6 || tipo == 7;
            for (const auto& col : g.Colunas) {
                auto* linha = new QLineSeries;
                linha->setName(Q(col.Rotulo));
                for (int r = 0; r < kLinhasGrafico; ++r) {
                    const double v = col.Valores[static_cast<size_t>(r)];
                    if (degraus) {
                        linha->append(r, v);
                        linha->append(r + 1, v);
                    } else {
                        linha->append(r + 0.5, v);
                    }
                }
                QAbstractSeries* serie = linha;
                if (tipo == 4 || tipo == 5) {
                    // filled between the line and zero (without a lower line Qt fills down to the
                    // axis' bottom); the area does not own its lines: they go with it
                    auto* zero = new QLineSeries;
                    for (const QPointF& p : linha->points()) zero->append(p.x(), 0);
                    auto* area = new QAreaSeries(linha, zero);
                    linha->setParent(area);
                    zero->setParent(area);
                    area->setName(Q(col.Rotulo));
                    area->setOpacity(0.6);
                    serie = area;
                }
                c->addSeries(serie);
                serie->attachAxis(categorias);
                serie->attachAxis(valores);
            }
        }
    }
    c->setTitle(Q(g.Titulo));
    QFont fonte = c->titleFont();
    fonte.setFamily(Q(g.Fonte));
    c->setTitleFont(fonte);
    ColoreSeries(c);
    c->legend()->setVisible(true);
    c->legend()->setAlignment(Qt::AlignTop);
    QStringList nomes;
    for (const auto& col : g.Colunas) nomes << Q(col.Rotulo);
    QFont letra = c->legend()->font();
    letra.setFamily(Q(g.Fonte));
    new LegendaGrafico2D(c->legend(), nomes, letra);
    return c;
}

// ---------------------------------------------------------------- the 3-D types

namespace {

// A face lit from above, the front and the left: tops brightest, right sides darkest.
QColor Sombreada(const QColor& cor, const QVector3D& normal, bool duasFaces) {
    const QVector3D luz = QVector3D(-0.3f, 1.0f, 0.6f).normalized();
    double d = QVector3D::dotProduct(normal, luz);
    if (duasFaces) d = std::abs(d);
    const double f = 0.62 + 0.38 * std::clamp(d, 0.0, 1.0);
    return QColor::fromRgbF(float(cor.redF() * f), float(cor.greenF() * f), float(cor.blueF() * f));
}

// Paper and the other devices that keep shapes rather than pixels (a PDF, a printer, a picture).
bool DispositivoVetorial(const QPainter& p) {
    switch (p.paintEngine() ? p.paintEngine()->type() : QPaintEngine::Raster) {
    case QPaintEngine::Pdf:
    case QPaintEngine::Picture:
    case QPaintEngine::SVG:
    case QPaintEngine::Windows:
    case QPaintEngine::MacPrinter:
        return true;
    default:
        return false;
    }
}

QFont Fonte(const DadosGrafico& g, int pixels, bool negrito = false) {
    QFont f(Q(g.Fonte));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

}  // namespace

void DesenhaGrafico3D(QPainter& p, const QRectF& area, const DadosGrafico& g) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(area);
    p.fillRect(area, Qt::white);
    const QColor tinta(0x40, 0x40, 0x40);
    const double folga = 6;

    // the title, then the legend, at the top as the 2-D chart has them
    QRectF livre = area.adjusted(folga, folga, -folga, -folga);
    p.setPen(tinta);
    p.setFont(Fonte(g, 15, true));
    const QString titulo = Q(g.Titulo);
    if (!titulo.isEmpty()) {
        const double altura = QFontMetricsF(p.font()).height();
        p.drawText(QRectF(livre.left(), livre.top(), livre.width(), altura), Qt::AlignCenter, titulo);
        livre.setTop(livre.top() + altura + folga);
    }
    p.setFont(Fonte(g, 12));
    const QFontMetricsF letra(p.font());
    const Cena3D cena = MontaCena3D(g);
    const QString tituloX = Q(cena.horizontal ? g.TituloValores : g.TituloCategorias);
    const QString tituloY = Q(cena.horizontal ? g.TituloCategorias : g.TituloValores);
    {
        // the scene keeps at least half the chart's height, below the legend and above the
        // labels and the title of its horizontal axis
        const double abaixo = cena.pizza ? 0 : letra.height() + folga + (tituloX.isEmpty() ? 0 : letra.height() + folga);
        const double maxima = livre.height() - 2 - folga - abaixo - area.height() / 2;
        QStringList nomes;
        for (const auto& col : g.Colunas) nomes << Q(col.Rotulo);
        const LegendaDisposta legenda = DispoeLegendaLimitada(nomes, p.font(), livre.width(), std::max(0.0, maxima));
        DesenhaLegenda(p, legenda, livre.topLeft());
        p.setFont(Fonte(g, 12));
        if (!legenda.entradas.empty()) livre.setTop(livre.top() + legenda.altura + 2);
        livre.setTop(livre.top() + folga);
    }

    QRectF plano = livre;
    if (!cena.pizza) {
        // room for the labels at the left and below, and for the axes' titles beyond them
        double esquerda = 0;
        for (const auto& r : cena.rotulos)
            if (r.alinhamento & Qt::AlignRight) esquerda = std::max(esquerda, letra.horizontalAdvance(r.texto));
        plano.adjust(esquerda + folga + (tituloY.isEmpty() ? 0 : letra.height() + folga), 0,
                     -folga, -(letra.height() + folga + (tituloX.isEmpty() ? 0 : letra.height() + folga)));
    }
    if (plano.width() < 4 || plano.height() < 4) {
        p.restore();
        return;
    }
    const CenaProjetada projetada = ProjetaCena3D(cena, g.Projecao, g.Rotacao, g.Elevacao, plano);

    for (const auto& f : projetada.paredes) {
        if (f.zero) {
            // the plane of zero across the scene: see-through, its edges as the zero lines
            p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
            p.setBrush(QColor(0x80, 0x80, 0x80, 0x48));
        } else {
            p.setPen(QPen(QColor(0xb4, 0xb4, 0xb4), 1));
            p.setBrush(f.lado == LadoFace::Base ? QColor(0xe4, 0xe4, 0xe4) : QColor(0xf2, 0xf2, 0xf2));
        }
        p.drawPolygon(f.pontos);
    }
    for (const auto& l : projetada.linhas) {
        p.setPen(QPen(l.zero ? QColor(0x70, 0x70, 0x70) : QColor(0xc8, 0xc8, 0xc8), 1));
        p.drawLine(l.a, l.b);
    }
    // A series' curtain is one see-through fill of its outline, drawn where its farthest piece
    // comes, without antialiasing: filled piece by piece, each antialiased, it made a line chart
    // several times slower to draw than the bars. On a raster device it is filled in bands that
    // Qt's raster engine fills itself (FaixasCortina).
    std::map<int, QPolygonF> cortinas;
    for (const auto& [serie, contorno] : cena.contornosCortina) {
        QPolygonF& pol = cortinas[serie];
        for (const QVector3D& ponto : contorno) pol << projetada.tela(ponto);
    }
    const bool vetorial = DispositivoVetorial(p);
    for (const auto& f : projetada.corpos) {
        const QColor cor = CorSerie(f.serie);
        if (f.lado == LadoFace::Cortina) {
            const auto cortina = cortinas.find(f.serie);
            if (cortina == cortinas.end()) continue;
            QColor veu = cor;
            veu.setAlpha(0x50);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(veu);
            if (vetorial) {
                p.drawPolygon(cortina->second);
            } else {
                const QTransform paraDispositivo = p.deviceTransform();
                const QTransform deDispositivo = paraDispositivo.inverted();
                for (const QRectF& faixa : FaixasCortina(paraDispositivo.map(cortina->second))) {
                    p.save();
                    p.setClipRect(deDispositivo.mapRect(faixa), Qt::IntersectClip);
                    p.drawPolygon(cortina->second);
                    p.restore();
                }
            }
            p.setRenderHint(QPainter::Antialiasing, true);
            cortinas.erase(cortina);
            continue;
        }
        const bool duasFaces = cena.tipo == 2 || cena.tipo == 6;
        const QColor preenchida = Sombreada(cor, f.normal, duasFaces);
        p.setBrush(preenchida);
        if (f.arestas.empty()) {
            p.setPen(QPen(cor.darker(170), 1));
            p.drawPolygon(f.pontos);
            continue;
        }
        // filled edge to edge with its own colour (no seam between the pieces), then the edges
        // that are the solid's own outlined
        p.setPen(QPen(preenchida, 1));
        p.drawPolygon(f.pontos);
        p.setPen(QPen(cor.darker(170), 1));
        for (int i = 0; i < f.pontos.size() && size_t(i) < f.arestas.size(); ++i)
            if (f.arestas[size_t(i)]) p.drawLine(f.pontos[i], f.pontos[(i + 1) % f.pontos.size()]);
    }
    p.setPen(tinta);
    std::vector<RotuloProjetado> rotulos = projetada.rotulos;
    ArrumaRotulos(rotulos, livre, [&](const QString& t) { return QSizeF(letra.horizontalAdvance(t) + 2, letra.height()); }, 5);
    for (const auto& r : rotulos)
        if (r.visivel) p.drawText(r.caixa, Qt::AlignCenter, r.texto);
    if (!cena.pizza) {
        if (!tituloX.isEmpty())
            p.drawText(QRectF(plano.left(), livre.bottom() - letra.height(), plano.width(), letra.height()), Qt::AlignCenter, tituloX);
        if (!tituloY.isEmpty()) {
            p.save();
            p.translate(livre.left() + letra.height() / 2, plano.center().y());
            p.rotate(-90);
            p.drawText(QRectF(-plano.height() / 2, -letra.height() / 2, plano.height(), letra.height()), Qt::AlignCenter, tituloY);
            p.restore();
        }
    }
    p.restore();
}

void VistaGrafico::DefineTresD(const DadosGrafico* grafico) {
    tresD_ = grafico;
    viewport()->update();
}

void VistaGrafico::paintEvent(QPaintEvent* e) {
    if (!tresD_) {
        QChartView::paintEvent(e);
        return;
    }
    QPainter p(viewport());
    DesenhaGrafico3D(p, QRectF(viewport()->rect()), *tresD_);
}

// ---------------------------------------------------------------- the window

ModeloGrafico::ModeloGrafico(Sessao& sessao, QWidget* pai) : QWidget(pai), s_(sessao), motor_(sessao) {
    setObjectName("ModeloGrafico");
    setProperty("HelpContextID", kComandoGrafico);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    barra_ = new QToolBar(QStringLiteral("Ferramentas"), this);
    barra_->setObjectName("Ferramentas");
    barra_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    raiz->addWidget(barra_);
    vista_ = new VistaGrafico(this);
    vista_->setObjectName("Cht1");
    vista_->setRenderHint(QPainter::Antialiasing);
    vista_->viewport()->installEventFilter(this);
    raiz->addWidget(vista_, 1);

    const struct {
        const char *id, *legenda, *dica;
    } ferramentas[] = {{"ID_01", "Novo Modelo", "Novo Modelo"},
                       {"ID_03", "Relatório gráfico", "Gerar o gráfico de acordo com definições"},
                       {"", "", ""},
                       {"ID_11", "Configurar Página", "Configurar Página"},
                       {"ID_14", "Imprimir Modelo", "Imprimir Modelo"},
                       {"", "", ""},
                       {"ID_Seleção", "Seleção", "Selecionar como padrão"},
                       {"ID_15", "Abrir", "Abrir"},
                       {"ID_17", "Salvar Como", "Salvar Como"},
                       {"ID_18", "Fechar", "Fechar"}};
    popup_ = new QMenu(this);
    popup_->setObjectName("ID_mnuPopUp");
    auto* barraAcao = popup_->addAction(QStringLiteral("Inibir/Exibir Barra de Ferramenta"));
    barraAcao->setObjectName("ID_BarradeFerramenta");
    barraAcao->setCheckable(true);
    connect(barraAcao, &QAction::triggered, this, [this] { barra_->setVisible(!barra_->isVisible()); });
    acoes_["ID_BarradeFerramenta"] = barraAcao;
    popup_->addSeparator();
    for (const auto& f : ferramentas) {
        if (!*f.id) {
            barra_->addSeparator();
            popup_->addSeparator();
            continue;
        }
        auto* a = new QAction(QString::fromUtf8(f.legenda), this);
        a->setObjectName(QString::fromUtf8(f.id));
        a->setToolTip(QString::fromUtf8(f.dica));
        const std::string id = f.id;
        connect(a, &QAction::triggered, this, [this, id] { CliqueFerramenta(id); });
        barra_->addAction(a);
        popup_->addAction(a);
        acoes_[id] = a;
    }
    motor_.AoMudar = [this] { Redesenha(); };
    Redesenha();
}

QWidget* ModeloGrafico::Cria(Sessao& sessao, QWidget* pai) {
    if (AcessoOpcao(sessao, kComandoGrafico) == 0) return nullptr;
    return new ModeloGrafico(sessao, pai);
}

QAction* ModeloGrafico::Ferramenta(const std::string& id) const {
    auto it = acoes_.find(id);
    return it == acoes_.end() ? nullptr : it->second;
}

void ModeloGrafico::Redesenha() {
    // a 3-D type is painted by the view itself over an empty Qt chart
    const bool tresD = TipoGrafico3D(motor_.Grafico.Tipo);
    QChart* antigo = vista_->chart();
    vista_->setChart(tresD ? new QChart : MontaGraficoQt(motor_.Grafico));
    delete antigo;
    vista_->DefineTresD(tresD ? &motor_.Grafico : nullptr);
    setWindowTitle(Q(motor_.Legenda()));
    AtualizaFerramentas();
}

void ModeloGrafico::AtualizaFerramentas() {
    const bool pleno = motor_.Acesso == 1;
    for (const char* id : {"ID_01", "ID_03", "ID_11", "ID_17"})
        if (QAction* a = Ferramenta(id)) a->setEnabled(pleno);
    if (QAction* a = Ferramenta("ID_Seleção")) {
        a->setEnabled(motor_.SelecaoHabilitada);
        a->setToolTip(Q(motor_.DicaSelecao));
        a->setCheckable(true);
        a->setChecked(motor_.Padrao);
    }
}

void ModeloGrafico::CliqueFerramenta(const std::string& id) {
    try {
        if (id == "ID_01") motor_.NovoModeloGrafico(true);
        else if (id == "ID_03") MostraFrmGrafico(motor_, this);
        else if (id == "ID_11") motor_.DepoisConfiguraPagina(MostraSelectPrinter(s_, this) == 1);
        else if (id == "ID_14") Imprime();
        else if (id == "ID_Seleção") motor_.AlternaGraficoPadrao("?", true);
        else if (id == "ID_15") motor_.AbreSalvaGrafico(true);
        else if (id == "ID_17") motor_.AbreSalvaGrafico(false);
        else if (id == "ID_18") {
            FechaComMoldura(this);
            return;
        }
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
    }
    Redesenha();
    vista_->setFocus();
}

void ModeloGrafico::Imprime() {
    QPrinter impressora;
    PreparaPagina(impressora);
    if (EscolheImpressora) {
        if (!EscolheImpressora(impressora)) return;
    } else {
        QPrintDialog dialogo(&impressora, this);
        dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialogo.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (dialogo.exec() != QDialog::Accepted) return;
    }
    // the dialog may have changed the paper: the place follows the page now chosen
    QPainter p;
    if (!p.begin(&impressora)) return;
    Desenha(p, impressora);
    p.end();
}

void ModeloGrafico::PreparaPagina(QPagedPaintDevice& pagina) const {
    const DadosGrafico& g = motor_.Grafico;
    pagina.setPageOrientation(g.Orientacao == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    const double mm = MilimetrosPorUnidadeMargem(SelectPrinter::MedidaDoLocal());
    const QMarginsF margens(g.MargemEsquerda * mm, g.MargemSuperior * mm, g.MargemDireita * mm, g.MargemInferior * mm);
    // margins that leave no room on the paper are not applied: the chart takes the whole page
    if (!pagina.setPageMargins(margens, QPageLayout::Millimeter)) pagina.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
}

QRectF ModeloGrafico::AreaGrafico(const QPagedPaintDevice& pagina) const {
    // the chart's size on screen in the device's units, so that "Atual" prints it as it is shown
    const QWidget* tela = vista_->viewport();
    const double largura = tela->width() * static_cast<double>(pagina.logicalDpiX()) / std::max(1, tela->logicalDpiX());
    const double altura = tela->height() * static_cast<double>(pagina.logicalDpiY()) / std::max(1, tela->logicalDpiY());
    const RetanguloGrafico r = PosicaoGraficoImpresso(motor_.Grafico, pagina.width(), pagina.height(), largura, altura);
    return QRectF(r.esquerda, r.topo, r.largura, r.altura);
}

void ModeloGrafico::Desenha(QPainter& p, const QPagedPaintDevice& pagina) {
    const QRectF area = AreaGrafico(pagina);
    const DadosGrafico& g = motor_.Grafico;
    const QWidget* tela = vista_->viewport();
    // "de Vídeo": the screen's picture scaled into its place on the page. "de Impressão": the chart
    // laid out anew in that place, at its proportions, with texts of the size the screen gives them.
    QSizeF desenho(std::max(1, tela->width()), std::max(1, tela->height()));
    if (g.LeiauteImpressao)
        desenho = QSizeF(std::max(1.0, area.width() * tela->logicalDpiX() / std::max(1, pagina.logicalDpiX())),
                         std::max(1.0, area.height() * tela->logicalDpiY() / std::max(1, pagina.logicalDpiY())));
    const QRectF lugar(QPointF(0, 0), desenho);
    p.save();
    p.translate(area.topLeft());
    p.scale(area.width() / desenho.width(), area.height() / desenho.height());
    if (TipoGrafico3D(g.Tipo)) {
        DesenhaGrafico3D(p, lugar, g);
    } else if (g.LeiauteImpressao) {
        QGraphicsScene cena;
        QChart* grafico = MontaGraficoQt(g);
        cena.addItem(grafico);
        grafico->setGeometry(lugar);
        // the legend's lines, counted for the width just given and bounded by what the axes
        // leave of the plot's floor (read from a first layout), make it taller or shorter: the
        // chart is laid out again for that height before it is painted
        for (int vez = 0; vez < 3; ++vez) RefazLeiauteGrafico(grafico);
        p.setRenderHint(QPainter::Antialiasing);
        cena.render(&p, lugar, lugar);
    } else {
        vista_->render(&p, lugar, tela->rect(), Qt::IgnoreAspectRatio);
    }
    p.restore();
}

bool ModeloGrafico::GravaImagem(const QString& caminho) { return vista_->grab().save(caminho, "PNG"); }

bool ModeloGrafico::GravaPdf(const QString& caminho) {
    QPdfWriter pdf(caminho);
    PreparaPagina(pdf);
    QPainter p;
    if (!p.begin(&pdf)) return false;
    Desenha(p, pdf);
    return p.end();
}

void ModeloGrafico::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (mostrada_) return;
    mostrada_ = true;
    motor_.Ativa();
    Redesenha();
}

bool ModeloGrafico::PerguntaAoFechar() { return motor_.PedeFechamento(); }

void ModeloGrafico::closeEvent(QCloseEvent* e) {
    if (!ConsenteFechamento()) {
        e->ignore();
        return;
    }
    e->accept();
}

bool ModeloGrafico::eventFilter(QObject* o, QEvent* e) {
    if (o == vista_->viewport() && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        if (QAction* a = Ferramenta("ID_BarradeFerramenta")) a->setChecked(barra_->isVisible());
        popup_->popup(QCursor::pos());
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- the properties dialog

frmGrafico::frmGrafico(ModeloGraficoMotor& janela, QWidget* pai)
    : QDialog(pai), janela_(janela), dados_(std::make_unique<PropriedadesGrafico>(janela)) {
    setObjectName("frmGrafico");
    setWindowTitle(QStringLiteral("Propriedades Gráficas"));
    setProperty("HelpContextID", kComandoGrafico);
    // Alt+F closes it from an account being typed too, the account ended first as Enter ends it
    TeclasProprias(this, {Qt::ALT | Qt::Key_F});
    auto* raiz = new QVBoxLayout(this);
    auto* abas = new QTabWidget(this);
    abas->setObjectName("ssTab");
    raiz->addWidget(abas);

    // "Gráfico"
    auto* abaGrafico = new QWidget;
    abaGrafico->setObjectName("SSActiveTabPanel1");
    auto* lg = new QGridLayout(abaGrafico);
    auto* caixaTipos = new QGroupBox(QStringLiteral("Gráficos"));
    caixaTipos->setObjectName("frmGrafico");
    auto* lt = new QGridLayout(caixaTipos);
    tipos_ = new QButtonGroup(this);
    const int linhas[] = {3, 3, 4, 4, 5, 5, 6, 6, 0, 0, 1, 1, 7, 2, 2, 7, 0, 0, 8};
    for (const auto& op : TiposGrafico()) {
        auto* b = new QRadioButton(QString::fromUtf8(op.legenda));
        b->setObjectName(QStringLiteral("optGrafico_%1").arg(op.codigo));
        const bool tresD = !TipoGrafico2D(op.codigo);
        lt->addWidget(b, linhas[op.codigo] - 1, tresD ? 1 : 0);
        tipos_->addButton(b, op.codigo);
    }
    lg->addWidget(caixaTipos, 0, 0, 2, 1);
    auto* caixaValores = new QGroupBox(QStringLiteral("Valores"));
    caixaValores->setObjectName("frmValores");
    auto* lv = new QVBoxLayout(caixaValores);
    valores_ = new QButtonGroup(this);
    const char* nomesValores[] = {"Saldo", "Débito", "Crédito", "Previsto"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(nomesValores[i]));
        b->setObjectName(QStringLiteral("optValores_%1").arg(i));
        lv->addWidget(b);
        valores_->addButton(b, i);
    }
    lg->addWidget(caixaValores, 0, 1);
    auto* caixaAngulo = new QGroupBox(QStringLiteral("Angulo"));
    caixaAngulo->setObjectName("frmAngulo");
    auto* la = new QVBoxLayout(caixaAngulo);
    angulos_ = new QButtonGroup(this);
    const std::pair<int, const char*> nomesAngulo[] = {{1, "Oblíquo"}, {2, "Ortogonal"}, {0, "Perspectiva"}};
    for (const auto& [i, nome] : nomesAngulo) {
        auto* b = new QRadioButton(QString::fromUtf8(nome));
        b->setObjectName(QStringLiteral("optAngulo_%1").arg(i));
        la->addWidget(b);
        angulos_->addButton(b, i);
    }
    lg->addWidget(caixaAngulo, 1, 1);
    frameAngulo_ = caixaAngulo;
    auto* giros = new QWidget;
    auto* lgiros = new QGridLayout(giros);
    const char* titulos[] = {"Rotação: 60°", "Elevação:"};
    for (int i = 0; i < 2; ++i) {
        rotulos_[i] = new QLabel(QString::fromUtf8(titulos[i]));
        rotulos_[i]->setObjectName(QStringLiteral("lblGira_%1").arg(i));
        rotulos_[i + 2] = new QLabel;
        rotulos_[i + 2]->setObjectName(QStringLiteral("lblGira_%1").arg(i + 2));
        sliders_[i] = new QSlider(Qt::Horizontal);
        sliders_[i]->setObjectName(QStringLiteral("slGira_%1").arg(i));
        sliders_[i]->setRange(0, 90);
        sliders_[i]->setSingleStep(1);
        sliders_[i]->setPageStep(5);
        lgiros->addWidget(rotulos_[i], 0, i * 2);
        lgiros->addWidget(rotulos_[i + 2], 0, i * 2 + 1);
        lgiros->addWidget(sliders_[i], 1, i * 2, 1, 2);
    }
    lg->addWidget(giros, 2, 0, 1, 2);
    abas->addTab(abaGrafico, QStringLiteral("Gráfico"));

    // "Contas"
    auto* abaContas = new QWidget;
    abaContas->setObjectName("SSActiveTabPanel2");
    auto* lc = new QVBoxLayout(abaContas);
    grade_ = new QTableWidget(kMaximoContasGrafico, 2);
    grade_->setObjectName("F1Book1");
    grade_->setHorizontalHeaderLabels({QStringLiteral("Conta"), QStringLiteral("Descrição do Usuário")});
    grade_->horizontalHeader()->setStretchLastSection(true);
    MantemEdicaoDeItens(grade_);  // an account being typed survives another program and the program's boxes
    auto* lblZ = new MolduraFoco(grade_, abaContas);
    lblZ->AtalhoZ(grade_);
    lc->addWidget(lblZ, 1);
    auto* botoesContas = new QHBoxLayout;
    auto* inserir = new QPushButton(QStringLiteral("&Inserir"));
    inserir->setObjectName("ssInserir");
    auto* remover = new QPushButton(QStringLiteral("&Remover"));
    remover->setObjectName("ssRemover");
    botoesContas->addWidget(inserir);
    botoesContas->addWidget(remover);
    lc->addLayout(botoesContas);
    auto* aviso = new QLabel(QStringLiteral("Contas sem saldos durante o ano são eliminadas automaticamente."));
    aviso->setObjectName("Label1");
    lc->addWidget(aviso);
    abas->addTab(abaContas, QStringLiteral("Contas"));

    auto* botoes = new QHBoxLayout;
    auto* aplicar = new QPushButton(QStringLiteral("&Aplicar"));
    aplicar->setObjectName("ssAplicar");
    auto* ok = new QPushButton;
    ok->setObjectName("ssOk");
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    auto* fechar = new QPushButton;
    fechar->setObjectName("ssFechar");
    fechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (auto* b : {aplicar, ok, fechar}) b->setAutoDefault(false);
    botoes->addWidget(aplicar);
    botoes->addWidget(ok);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);

    // the values of the working definition; the value labels show the sliders' values at once
    PropriedadesGrafico& d = *dados_;
    if (auto* b = tipos_->button(d.TagGrafico)) b->setChecked(true);
    if (auto* b = valores_->button(d.TagValores)) b->setChecked(true);
    if (auto* b = angulos_->button(d.TagAngulo)) b->setChecked(true);
    sliders_[0]->setValue(d.Rotacao);
    sliders_[1]->setValue(d.Elevacao);
    rotulos_[2]->setText(QStringLiteral("%1°").arg(d.Rotacao));
    rotulos_[3]->setText(QStringLiteral("%1°").arg(d.Elevacao));
    MostraAngulos();
    MostraGrade();

    connect(tipos_, &QButtonGroup::idClicked, this, [this](int id) {
        dados_->EscolheTipo(id);
        MostraAngulos();
    });
    connect(valores_, &QButtonGroup::idClicked, this, [this](int id) { dados_->EscolheValores(id); });
    connect(angulos_, &QButtonGroup::idClicked, this, [this](int id) { dados_->EscolheAngulo(id); });
    for (int i = 0; i < 2; ++i) {
        connect(sliders_[i], &QSlider::valueChanged, this, [this, i](int v) {
            rotulos_[i + 2]->setText(QStringLiteral("%1°").arg(v));
            if (i == 0) dados_->DefineRotacao(v);
            else dados_->DefineElevacao(v);
        });
    }
    connect(grade_, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (preenchendo_) return;
        const QTableWidgetItem* item = grade_->item(r, c);
        dados_->EditaCelula(r + 1, c + 1, item ? item->text().toStdString() : std::string());
        // a retyped account brings its description along
        const QString descricao = Q(dados_->Grade[static_cast<size_t>(r + 1)][1]);
        if (QTableWidgetItem* d = grade_->item(r, 1); c == 0 && d && d->text() != descricao) {
            preenchendo_ = true;
            d->setText(descricao);
            preenchendo_ = false;
        }
    });
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [inserir] { inserir->click(); });
    // the picker's keys: typed at once after Alt+I, they wait for the picker
    AcaoQueSegue(inserir, [this] {
        Sessao& s = janela_.S();
        s.ItensSelecionados.clear();
        if (!EscolheConta(s, true, true, false, false, false, true)) return true;
        dados_->Insere(std::max(grade_->currentRow(), 0) + 1, s.ItensSelecionados);
        MostraGrade();
        return true;
    });
    connect(remover, &QPushButton::clicked, this, [this] {
        Sessao& s = janela_.S();
        if (s.Mensagens && s.Mensagens->MostraMensagem(88) == RespostaNao) return;
        for (const QTableWidgetSelectionRange& f : grade_->selectedRanges())
            dados_->Remove(f.topRow() + 1, f.leftColumn() + 1, f.bottomRow() + 1, f.rightColumn() + 1);
        MostraGrade();
    });
    // The keys typed on after Alt+A are not part of the accounts applied (the account being typed
    // has them until the button acts): held until the grid is shown again.
    AcaoQueSegue(aplicar, [this] {
        Aplicar();
        return true;
    });
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(fechar, &QPushButton::clicked, this, [this] { Fechar(); });
    grade_->setCurrentCell(0, 0);
}

void frmGrafico::MostraAngulos() {
    const bool habilita = dados_->AngulosHabilitados();
    frameAngulo_->setEnabled(habilita);
    for (int i = 0; i < 2; ++i) {
        sliders_[i]->setEnabled(habilita);
        rotulos_[i]->setEnabled(habilita);
    }
}

void frmGrafico::MostraGrade() {
    preenchendo_ = true;
    for (int r = 0; r < kMaximoContasGrafico; ++r)
        for (int c = 0; c < 2; ++c)
            grade_->setItem(r, c, new QTableWidgetItem(Q(dados_->Grade[static_cast<size_t>(r + 1)][static_cast<size_t>(c)])));
    preenchendo_ = false;
}

void frmGrafico::Aplicar() {
    // an account still being typed (Alt+A leaves the cell's edit open) is applied with the rest
    EncerraEdicoesAbertas(grade_);
    dados_->Aplicar();
    MostraGrade();
}

void frmGrafico::Ok() {
    EncerraEdicoesAbertas(grade_);
    dados_->Ok();
    encerrado_ = true;
    accept();
}

void frmGrafico::Fechar() {
    dados_->Fecha();
    encerrado_ = true;
    reject();
}

void frmGrafico::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape || (e->key() == Qt::Key_F && (e->modifiers() & Qt::AltModifier))) {
        Fechar();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmGrafico::closeEvent(QCloseEvent* e) {
    // a close that stores nothing puts the chart back
    if (!encerrado_) {
        dados_->Fecha();
        encerrado_ = true;
    }
    QDialog::closeEvent(e);
}

void MostraFrmGrafico(ModeloGraficoMotor& janela, QWidget* pai) {
    frmGrafico d(janela, pai);
    d.exec();
}

}  // namespace ledra::ui
