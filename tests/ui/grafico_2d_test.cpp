// The 2-D chart types as Qt Charts draws them: three accounts, the second rising above the first
// one's greatest value and the third below zero all year, charted as lines, areas, steps, bars
// and radar. Each chart has one value axis spanning every value charted, zero within it, labelled
// in whole steps with Brazilian marks; every point of every series lies inside the plot area (the
// radar's inside its disc) at its own value; each area is filled down to zero. The radar's value
// labels stay clear of its lines.
#include <QAbstractBarSeries>
#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPolarChart>
#include <QRegularExpression>
#include <QTest>
#include <QValueAxis>

#include <cmath>

#include "models/ModeloGrafico.h"
#include "models/ui/ModeloGrafico.h"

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

}  // namespace

class TesteGrafico2D : public QObject {
    Q_OBJECT
private slots:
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
};

QTEST_MAIN(TesteGrafico2D)
#include "grafico_2d_test.moc"
