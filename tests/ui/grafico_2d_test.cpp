// The 2-D chart types as Qt Charts draws them: three accounts, the second rising above the first
// one's greatest value and the third below zero all year, charted as lines, areas, steps, bars
// and radar. Each chart has one value axis spanning every value charted, zero within it, labelled
// in whole steps with Brazilian marks; every point of every series lies inside the plot area (the
// radar's inside its disc) at its own value; each area is filled down to zero. The radar's value
// labels stay clear of its lines, each one read against its ring, and never over a month's name.
// Ten long names: the legend keeps the plot at least half the chart's height, with every name
// whole at 640 × 480 and larger, and cut only in its smallest type; the 3-D chart's legend too;
// a radar narrowed by the chart's width keeps its legend as it is.
#include <QAbstractBarSeries>
#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsEffect>
#include <QLineSeries>
#include <QPolarChart>
#include <QRegularExpression>
#include <QTest>
#include <QValueAxis>
#include <QLegend>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "models/ModeloGrafico.h"
#include "models/ui/ModeloGrafico.h"
#include "support/DispositivoGravado.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

DadosGrafico TresContas(int tipo) {
    DadosGrafico g;
    g.Tipo = tipo;
    DadosGrafico::Coluna caixa{"Caixa geral", {}}, banco{"Banco do Brasil S.A.", {}}, negativa{"Fornecedores", {}};
    for (int r = 0; r < kLinhasGrafico; ++r) {
        caixa.Valores[size_t(r)] = std::round(23201 + (116955 - 23201) * r / 12.0);
        banco.Valores[size_t(r)] = std::round(150000 + 69987 * std::sin(r));
        negativa.Valores[size_t(r)] = -std::round(40000 + 5000 * r);
    }
    g.Colunas = {caixa, banco, negativa};
    return g;
}

// The value axes of the chart: those that are not the categories'.
QList<QValueAxis*> EixosDeValores(QChart* c) {
    QList<QValueAxis*> r;
    for (QAbstractAxis* a : c->axes())
        if (auto* v = qobject_cast<QValueAxis*>(a)) {
            // the months of the lines and the radar are a QCategoryAxis too
            if (auto* c = qobject_cast<QCategoryAxis*>(v); c && c->categoriesLabels().contains(QStringLiteral("Jan"))) continue;
            r << v;
        }
    return r;
}

// Ten accounts of long names (about forty characters), their values `escala` times the base.
DadosGrafico DezNomesLongos(int tipo, double escala = 1) {
    static const char* const nomes[] = {
        "Banco do Brasil S.A. - conta movimento", "Caixa Econômica Federal - aplicações",
        "Duplicatas a receber de clientes nacionais", "Fornecedores de matérias-primas e insumos",
        "Despesas com propaganda e publicidade", "Salários e ordenados a pagar do pessoal",
        "Receita bruta de vendas de mercadorias", "Impostos e contribuições a recolher",
        "Aluguéis de imóveis e condomínios pagos", "Comissões sobre vendas a representantes"};
    DadosGrafico g;
    g.Tipo = tipo;
    for (int k = 0; k < 10; ++k) {
        DadosGrafico::Coluna c{nomes[k], {}};
        for (int r = 0; r < kLinhasGrafico; ++r)
            c.Valores[size_t(r)] = std::round(escala * (100000 + 80000 * std::sin(r + k) + 20000 * k));
        g.Colunas.push_back(c);
    }
    return g;
}

// A paint device that keeps the texts drawn on it: each text, its box in the device's pixels
// (from the top of its letters to their foot) and its type's size in pixels.
struct TextoDesenhado {
    QString texto;
    QRectF caixa;
    int pixels = 0;
};

class MotorDeTextos : public QPaintEngine {
public:
    std::vector<TextoDesenhado> textos;
    MotorDeTextos() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& t) override {
        const QTransform m = painter()->combinedTransform();
        const QRectF caixa(p.x(), p.y() - t.ascent(), t.width(), t.ascent() + t.descent());
        const QFont f = t.font();
        textos.push_back({t.text(), m.mapRect(caixa), f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize()});
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }
};

using DispositivoDeTextos = ledra::teste::DispositivoGravado<MotorDeTextos>;

// The texts of the chart as its view paints them, in the view's pixels.
std::vector<TextoDesenhado> TextosDaVista(QChartView& vista) {
    DispositivoDeTextos d(vista.size());
    QPainter p(&d);
    vista.render(&p);
    p.end();
    return d.motor.textos;
}

// A chart of `dados` in a view of `largura` × `altura`, shown and laid out.
struct VistaDeGrafico {
    QChart* grafico;
    QChartView vista;
    VistaDeGrafico(const DadosGrafico& dados, int largura, int altura) : grafico(MontaGraficoQt(dados)), vista(grafico) {
        vista.resize(largura, altura);
        vista.show();
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
    // A point of the chart's coordinates in the view's pixels.
    QPointF NaVista(const QPointF& p) const {
        return vista.mapFromScene(grafico->mapToScene(p)) + QPointF(vista.viewport()->pos());
    }
    QRectF NaVista(const QRectF& r) const { return QRectF(NaVista(r.topLeft()), NaVista(r.bottomRight())); }
};

// An effect that keeps what the scene tells it of the item it is drawn over.
class EfeitoOuvinte : public QGraphicsEffect {
public:
    int contornos = 0;  // notices of a new outline of the item
protected:
    void draw(QPainter* p) override { drawSource(p); }
    void sourceChanged(ChangeFlags f) override { contornos += f.testFlag(SourceBoundingRectChanged); }
};

const QStringList kMeses = {"Ini", "Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

}  // namespace

class TesteGrafico2D : public QObject {
    Q_OBJECT
private slots:
    // The legend's drawing tells the scene its new outline whenever the legend takes a new size:
    // the scene passes such a notice on to an effect drawn over the item (a scene whose index
    // or effects still hold the old outline would draw, or point at, what is no longer there).
    void LegendaDizSeuNovoContornoACena() {
        VistaDeGrafico v(DezNomesLongos(3), 800, 600);
        QLegend* legenda = v.grafico->legend();
        QGraphicsObject* desenho = nullptr;  // the item that draws the accounts (Qt's markers are hidden)
        for (QGraphicsItem* f : legenda->childItems())
            if (QGraphicsObject* o = f->toGraphicsObject(); o && o->metaObject() == &QGraphicsObject::staticMetaObject)
                desenho = o;
        QVERIFY(desenho);
        auto* efeito = new EfeitoOuvinte;
        desenho->setGraphicsEffect(efeito);
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        for (const QSize tamanho : {QSize(500, 400), QSize(900, 600), QSize(400, 600)}) {
            const QSizeF antes = legenda->size();
            efeito->contornos = 0;
            v.vista.resize(tamanho);
            for (int i = 0; i < 4; ++i) QApplication::processEvents();
            QVERIFY(legenda->size() != antes);
            QCOMPARE(desenho->boundingRect(), QRectF(QPointF(0, 0), legenda->size()));
            QVERIFY2(efeito->contornos > 0, QByteArray::number(tamanho.width()) + "x" + QByteArray::number(tamanho.height()));
        }
    }

    void UmEixoComTodosOsValores() {
        const DadosGrafico base = TresContas(3);
        double menor = 0, maior = 0;
        for (const auto& col : base.Colunas)
            for (double v : col.Valores) menor = std::min(menor, v), maior = std::max(maior, v);
        // "2D Barra", "2D Linha", "2D Área", "2D Digital", "2D Horizontal", "Radar"
        for (int tipo : {1, 3, 5, 7, 11, 18}) {
            const QByteArray caso = "tipo " + QByteArray::number(tipo);
            // the view takes the chart (a view made empty would leave its own chart behind)
            QChart* c = MontaGraficoQt(TresContas(tipo));
            QChartView vista(c);
            vista.resize(800, 600);
            vista.show();
            QApplication::processEvents();
            const QList<QValueAxis*> eixos = EixosDeValores(c);
            QVERIFY2(eixos.size() == 1, caso + ": " + QByteArray::number(eixos.size()) + " eixos de valores");
            QValueAxis* eixo = eixos.front();
            QVERIFY2(eixo->min() <= menor && eixo->max() >= maior && eixo->min() <= 0 && eixo->max() >= 0, caso);
            // the labels as the 3-D chart writes them: whole steps, a point every three digits
            auto* categorias = qobject_cast<QCategoryAxis*>(eixo);
            QVERIFY2(categorias, caso + ": sem rótulos próprios");
            const QStringList rotulos = categorias->categoriesLabels();
            QVERIFY2(rotulos.contains(QStringLiteral("100.000")) && rotulos.contains(QStringLiteral("0")), caso);
            for (const QString& r : rotulos)
                QVERIFY2(QRegularExpression(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*$")).match(r).hasMatch(),
                         caso + ": " + r.toUtf8());
            for (QAbstractSeries* serie : c->series()) {
                QVERIFY2(serie->attachedAxes().contains(eixo), caso + ": série fora do eixo");
                QLineSeries* linha = qobject_cast<QLineSeries*>(serie);
                if (auto* area = qobject_cast<QAreaSeries*>(serie)) {
                    linha = area->upperSeries();
                    // filled down to zero, not to the axis' bottom
                    QVERIFY2(area->lowerSeries(), caso + ": área sem linha do zero");
                    QCOMPARE(area->lowerSeries()->count(), linha->count());
                    for (const QPointF& p : area->lowerSeries()->points()) QCOMPARE(p.y(), 0.0);
                }
                if (!linha) continue;
                const QRectF plano = c->plotArea().adjusted(-1, -1, 1, 1);
                for (const QPointF& p : linha->points()) {
                    const QPointF tela = c->mapToPosition(p, serie);
                    const QByteArray onde = caso + ", " + serie->name().toUtf8() + ": " + QByteArray::number(p.y());
                    if (tipo == 18) {
                        // the radar's disc: within its radius of the plot's centre
                        const QPointF d = tela - c->plotArea().center();
                        QVERIFY2(std::hypot(d.x(), d.y()) <= c->plotArea().width() / 2 + 1, onde);
                    } else {
                        QVERIFY2(plano.contains(tela), onde);
                        QVERIFY2(std::abs(c->mapToValue(tela, serie).y() - p.y()) <= (eixo->max() - eixo->min()) * 1e-3, onde);
                    }
                }
            }
        }
    }

    // "Radar": the value labels beside the upright radius are not drawn over the accounts' lines,
    // which cross that radius between "Dez" and "Ini" and run from "Ini" to "Jan" beside it: no
    // pixel of a label's text touches a pixel of a line.
    void RotulosDoRadarForaDasLinhas() {
        DadosGrafico g;
        g.Tipo = 18;
        DadosGrafico::Coluna sobe{"Banco", {}}, desce{"Caixa", {}}, igual{"Clientes", {}};
        for (int r = 0; r < kLinhasGrafico; ++r) {
            sobe.Valores[size_t(r)] = r == 0 ? 0 : 500000;
            desce.Valores[size_t(r)] = r == 0 ? 240000 : 120000;
            igual.Valores[size_t(r)] = 380000;
        }
        g.Colunas = {sobe, desce, igual};
        QChart* c = MontaGraficoQt(g);
        QChartView vista(c);
        vista.resize(640, 480);
        vista.show();
        QApplication::processEvents();
        const QImage imagem = vista.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRectF plano = c->mapRectToScene(c->plotArea());
        // the labels' column: right of the upright radius, from the outer ring to below the centre
        const QRect coluna = QRectF(plano.center().x() + 2, plano.top() - 8, 90, plano.height() / 2 + 28).toRect() & imagem.rect();
        const auto texto = [](const QColor& p) { return p.hsvSaturation() < 40 && std::max({p.red(), p.green(), p.blue()}) < 120; };
        const auto linha = [](const QColor& p) { return p.hsvSaturation() > 100 && p.value() > 80; };
        int letras = 0, cruzamentos = 0;
        for (int y = coluna.top() + 1; y < coluna.bottom(); ++y)
            for (int x = coluna.left() + 1; x < coluna.right(); ++x) {
                if (!texto(imagem.pixelColor(x, y))) continue;
                ++letras;
                bool toca = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) toca = toca || linha(imagem.pixelColor(x + dx, y + dy));
                if (toca) ++cruzamentos;
            }
        QVERIFY2(letras > 100, QByteArray::number(letras) + " pixels de texto");
        QVERIFY2(cruzamentos == 0, QByteArray::number(cruzamentos) + " pixels de texto sobre as linhas");
    }

    // "Radar" at several sizes, its figures of up to six and up to seven digits: each value label
    // drawn is read against the rings as a person reads it, by the ring it stands nearest to,
    // which is its own: the top of its figures one pixel inside that ring (within two). Every ring
    // but the outermost keeps its label; a label gives way only to a month's name, and no label's
    // patch (its figures and two pixels at each side) covers any part of a month's name.
    void RotulosDoRadarNosSeusAneis() {
        for (const double escala : {1.0, 6.0, 60.0})
            for (const auto& [largura, altura] : {std::pair{800, 600}, std::pair{640, 480}, std::pair{600, 420}, std::pair{420, 360}}) {
                const QByteArray caso = QByteArray::number(largura) + "x" + QByteArray::number(altura) + " ×" + QByteArray::number(escala);
                VistaDeGrafico v(DezNomesLongos(18, escala), largura, altura);
                QAbstractSeries* serie = v.grafico->series().front();
                QCategoryAxis* raio = nullptr;
                for (QAbstractAxis* a : v.grafico->axes(Qt::Vertical | Qt::Horizontal))
                    if (auto* c = qobject_cast<QCategoryAxis*>(a); c && !c->categoriesLabels().contains(QStringLiteral("Jan"))) raio = c;
                QVERIFY2(raio, caso);
                // each ring where it crosses the upright radius
                std::map<QString, double> aneis;
                for (const QString& r : raio->categoriesLabels()) aneis[r] = v.NaVista(v.grafico->mapToPosition(QPointF(0, raio->endValue(r)), serie)).y();
                const std::vector<TextoDesenhado> textos = TextosDaVista(v.vista);
                std::vector<QRectF> meses, rotulos;
                std::set<QString> lidos;
                for (const TextoDesenhado& t : textos) {
                    if (kMeses.contains(t.texto)) meses.push_back(t.caixa);
                    if (!aneis.count(t.texto)) continue;
                    const QByteArray qual = caso + " " + t.texto.toUtf8();
                    QVERIFY2(!lidos.count(t.texto), qual + " duas vezes");
                    lidos.insert(t.texto);
                    rotulos.push_back(t.caixa.adjusted(-2, 0, 2, 0));
                    QString maisPerto;
                    for (const auto& [r, y] : aneis)
                        if (maisPerto.isEmpty() || std::abs(t.caixa.top() - y) < std::abs(t.caixa.top() - aneis[maisPerto])) maisPerto = r;
                    QVERIFY2(maisPerto == t.texto, qual + " lido como " + maisPerto.toUtf8());
                    QVERIFY2(std::abs(t.caixa.top() - (aneis[t.texto] + 1)) <= 2,
                             qual + ": topo em " + QByteArray::number(t.caixa.top()) + ", anel em " + QByteArray::number(aneis[t.texto]));
                }
                QCOMPARE(int(meses.size()), 13);
                const QStringList todos = raio->categoriesLabels();
                for (int i = 0; i + 1 < todos.size(); ++i) QVERIFY2(lidos.count(todos[i]), caso + ": sem " + todos[i].toUtf8());
                // (a patch that only touches a name's box, within a pixel, hides none of its letters)
                for (const QRectF& m : meses)
                    for (const QRectF& r : rotulos)
                        QVERIFY2(!m.adjusted(1, 1, -1, -1).intersects(r), caso + ": um rótulo sobre o nome de um mês");
            }
    }

    // Ten long names, each 2-D type and the 3-D drawing: the plot keeps at least half the chart's
    // height below the legend; at 640 × 480 and larger every name is drawn whole; below that a
    // name is cut (with "…", its start kept) only in the legend's smallest type, 8 pixels, and
    // the 420 × 360 chart cuts some.
    void LegendaNaoTomaOPisoDoGrafico() {
        const DadosGrafico base = DezNomesLongos(3);
        QStringList nomes;
        for (const auto& c : base.Colunas) nomes << QString::fromStdString(c.Rotulo);
        // the legend's texts: those that start one of the names, or a cut one's start
        const auto daLegenda = [&](const std::vector<TextoDesenhado>& textos) {
            std::vector<TextoDesenhado> r;
            for (const TextoDesenhado& t : textos) {
                const QString inicio = t.texto.endsWith(QChar(0x2026)) ? t.texto.chopped(1) : t.texto;
                if (!inicio.isEmpty() && std::any_of(nomes.begin(), nomes.end(), [&](const QString& n) { return n.startsWith(inicio); }))
                    r.push_back(t);
            }
            return r;
        };
        const auto confere = [&](const QByteArray& caso, const std::vector<TextoDesenhado>& legenda, bool grande) {
            QVERIFY2(int(legenda.size()) == 10, caso + ": " + QByteArray::number(int(legenda.size())) + " nomes");
            for (const TextoDesenhado& t : legenda) {
                const bool cortado = !nomes.contains(t.texto);
                QVERIFY2(!(cortado && grande), caso + ": \"" + t.texto.toUtf8() + "\" cortado");
                QVERIFY2(!cortado || t.pixels == 8, caso + ": \"" + t.texto.toUtf8() + "\" cortado em " + QByteArray::number(t.pixels) + " pixels");
                QVERIFY2(!cortado || t.texto.endsWith(QChar(0x2026)), caso + ": \"" + t.texto.toUtf8() + "\"");
            }
        };
        int cortes = 0;
        for (const auto& [largura, altura] : {std::pair{420, 360}, std::pair{640, 480}, std::pair{800, 600}}) {
            const bool grande = largura >= 640 && altura >= 480;
            // "2D Linha", "Radar", "2D Barra", "2D Pizza"
            for (int tipo : {3, 18, 1, 14}) {
                const QByteArray caso = "tipo " + QByteArray::number(tipo) + " " + QByteArray::number(largura) + "x" + QByteArray::number(altura);
                VistaDeGrafico v(DezNomesLongos(tipo), largura, altura);
                const QRectF plano = v.grafico->plotArea(), legenda = v.grafico->legend()->geometry();
                QVERIFY2(plano.height() >= altura / 2.0 - 0.5, caso + ": gráfico de " + QByteArray::number(plano.height()));
                QVERIFY2(legenda.bottom() <= plano.top() + 0.5, caso + ": a legenda sobre o gráfico");
                const std::vector<TextoDesenhado> textos = daLegenda(TextosDaVista(v.vista));
                confere(caso, textos, grande);
                for (const TextoDesenhado& t : textos) cortes += !nomes.contains(t.texto);
            }
            // the 3-D drawing of "3D Linha": its legend ends in the upper half, above its scene
            DispositivoDeTextos d(QSize(largura, altura));
            QPainter p(&d);
            DesenhaGrafico3D(p, QRectF(0, 0, largura, altura), DezNomesLongos(2));
            p.end();
            const QByteArray caso = "3D " + QByteArray::number(largura) + "x" + QByteArray::number(altura);
            const std::vector<TextoDesenhado> textos = daLegenda(d.motor.textos);
            confere(caso, textos, grande);
            for (const TextoDesenhado& t : textos) QVERIFY2(t.caixa.bottom() <= altura / 2.0, caso + ": a legenda passa da metade");
        }
        QVERIFY2(cortes > 0, "nenhum nome cortado a 420 × 360");
        // A tall, narrow radar: its disc is as wide as the chart lets it be, and a smaller legend
        // would not make it larger: the names keep the legend's own type, whole.
        int tipoNormal = 0;
        {
            VistaDeGrafico v(DezNomesLongos(18), 800, 600);
            for (const TextoDesenhado& t : daLegenda(TextosDaVista(v.vista))) tipoNormal = std::max(tipoNormal, t.pixels);
        }
        VistaDeGrafico v(DezNomesLongos(18), 300, 600);
        const std::vector<TextoDesenhado> estreito = daLegenda(TextosDaVista(v.vista));
        QCOMPARE(int(estreito.size()), 10);
        for (const TextoDesenhado& t : estreito) {
            QVERIFY2(nomes.contains(t.texto), t.texto.toUtf8());
            QCOMPARE(t.pixels, tipoNormal);
        }
    }
};

QTEST_MAIN(TesteGrafico2D)
#include "grafico_2d_test.moc"
