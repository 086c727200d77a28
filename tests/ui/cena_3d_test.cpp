// The 3-D chart scene without a window: what the projected faces of each type show. The bars'
// screen heights stand in proportion to the values in the orthogonal view at elevation 0, and in
// the values' order within a row of depth in every projection; the faces come back to front;
// every view changes the picture; the pie's slices take their shares of the disc, their edges
// outlined.
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>

#include "models/ModeloGrafico.h"
#include "models/ui/Cena3D.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

const int kTipos3D[] = {0, 2, 4, 6, 10, 12, 13};
const QRectF kArea(0, 0, 800, 600);

// Values in a zigzag of ranks (each pair of neighbours swapped), growing by `razao` a rank, so
// that neither the positions nor the values run in one direction.
std::array<double, kLinhasGrafico> Zigue(double inicio, double razao, bool invertido = false) {
    const int ordem[kLinhasGrafico] = {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 12};
    std::array<double, kLinhasGrafico> v{};
    for (int r = 0; r < kLinhasGrafico; ++r) {
        const int rank = ordem[invertido ? kLinhasGrafico - 1 - r : r];
        v[size_t(r)] = std::round(inicio * std::pow(razao, rank));
    }
    return v;
}

DadosGrafico Grafico(int tipo, std::vector<std::array<double, kLinhasGrafico>> colunas) {
    DadosGrafico g;
    g.Tipo = tipo;
    int n = 0;
    for (const auto& c : colunas) g.Colunas.push_back({"Conta " + std::to_string(++n), c});
    return g;
}

// The extent on screen of each bar (series, category): all its faces drawn.
std::map<std::pair<int, int>, QRectF> Barras(const CenaProjetada& c, bool soFrente = false) {
    std::map<std::pair<int, int>, QRectF> r;
    for (const auto& f : c.corpos) {
        if (soFrente && f.lado != LadoFace::Frente) continue;
        QRectF& b = r[{f.serie, f.categoria}];
        b = b.isNull() ? f.pontos.boundingRect() : b.united(f.pontos.boundingRect());
    }
    return r;
}

double Area(const QPolygonF& p) {
    double a = 0;
    for (int i = 0; i < p.size(); ++i) a += p[i].x() * p[(i + 1) % p.size()].y() - p[(i + 1) % p.size()].x() * p[i].y();
    return std::abs(a) / 2;
}

// The faces as drawn, for comparing two views.
std::vector<QPolygonF> Figura(const CenaProjetada& c) {
    std::vector<QPolygonF> r;
    for (const auto& f : c.paredes) r.push_back(f.pontos);
    for (const auto& f : c.corpos) r.push_back(f.pontos);
    return r;
}

bool Iguais(const std::vector<QPolygonF>& a, const std::vector<QPolygonF>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (int k = 0; k < a[i].size(); ++k)
            if (QLineF(a[i][k], b[i][k]).length() > 0.5) return false;
    }
    return true;
}

}  // namespace

class TesteCena3D : public QObject {
    Q_OBJECT
private slots:
    void EixoDeValores() {
        const struct {
            double menor, maior, minimo, maximo, passo;
        } casos[] = {
            {10, 178, 0, 200, 50},    // positive values start at zero
            {-30, 100, -50, 100, 50},  // negative values take whole steps below zero
            {-7, -3, -8, 0, 2},        // all negative: the axis ends at zero
            {0, 5, 0, 5, 1},           // a maximum on a step stays there
            {0, 0, 0, 1, 0.2},         // no values
        };
        for (const auto& k : casos) {
            double mn = 0, mx = 0, p = 0;
            EixoValores(k.menor, k.maior, mn, mx, p);
            QCOMPARE(mn, k.minimo);
            QCOMPARE(mx, k.maximo);
            QCOMPARE(p, k.passo);
        }
    }

    // Orthogonal, at elevation 0, from any rotation: each bar's height on screen is its value (its
    // distance from zero) times one scale, within a pixel, and a bar as tall as a step of the
    // value axis ends on that step's label.
    void AlturasProporcionaisAosValores() {
        auto negativa = Zigue(20, 1.2, true);
        negativa[3] = -40;
        negativa[8] = -90;
        for (int tipo : {0, 10, 12}) {
            const DadosGrafico g = Grafico(tipo, {Zigue(20, 1.2), negativa});
            const Cena3D cena = MontaCena3D(g);
            for (int rotacao : {0, 30, 60, 90}) {
                const QByteArray caso = QByteArray::number(tipo) + " rotação " + QByteArray::number(rotacao);
                if (tipo == 10 && rotacao == 0) continue;  // seen along the values: no lengths
                const CenaProjetada c = ProjetaCena3D(cena, kOrtogonal, rotacao, 0, kArea);
                // the bars' extent along the value axis, in pixels: upright, their height; lying,
                // the width of their fronts, which a turned scene shortens alike
                const auto barras = Barras(c, tipo == 10);
                QCOMPARE(int(barras.size()), 2 * kLinhasGrafico);
                const auto medida = [&](const QRectF& r) { return tipo == 10 ? r.width() : r.height(); };
                double escala = 0;
                for (const auto& [chave, r] : barras)
                    escala = std::max(escala, medida(r) / std::abs(g.Colunas[size_t(chave.first)].Valores[size_t(chave.second)]));
                for (const auto& [chave, r] : barras) {
                    const double v = g.Colunas[size_t(chave.first)].Valores[size_t(chave.second)];
                    QVERIFY2(std::abs(medida(r) - std::abs(v) * escala) <= 1,
                             caso + " barra " + QByteArray::number(chave.first) + "/" + QByteArray::number(chave.second));
                }
                if (tipo == 10) continue;
                // the value labels stand on the same scale, from zero up and down
                std::map<QString, double> rotulos;
                for (const auto& r : c.rotulos)
                    if (r.tipo == TipoRotulo::Valor) rotulos[r.texto] = r.ponto.y();
                const QString passo = QString::number(cena.passo);
                QVERIFY2(rotulos.count("0") && rotulos.count(passo) && rotulos.count("-" + passo), caso);
                QVERIFY2(std::abs(rotulos["0"] - rotulos[passo] - cena.passo * escala) <= 1, caso);
                QVERIFY2(std::abs(rotulos["-" + passo] - rotulos["0"] - cena.passo * escala) <= 1, caso);
            }
        }
    }

    // In every projection and views up to 60° of elevation, within one row of depth the bars'
    // fronts are as tall (or, lying, as long) as their values are large. (From a steeper eye the
    // perspective fans the bars out, as any perspective does, and values a tenth apart may swap.)
    void OrdemDosValoresEmCadaFileira() {
        std::array<double, kLinhasGrafico> a = Zigue(20, 1.1), b = Zigue(20, 1.1);
        {
            // the lateral bars share one row: the 26 boxes in one zigzag across both series
            const int ordem[2 * kLinhasGrafico] = {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 17, 16, 19, 18, 21, 20, 23, 22, 25, 24};
            for (int i = 0; i < 2 * kLinhasGrafico; ++i) (i % 2 ? b : a)[size_t(i / 2)] = std::round(20 * std::pow(1.1, ordem[i]));
        }
        const std::pair<int, int> vistas[] = {{60, 30}, {30, 60}, {85, 10}, {45, 0}, {10, 60}, {90, 60}};
        for (int tipo : {0, 10, 12}) {
            const DadosGrafico g = Grafico(tipo, {a, b});
            const Cena3D cena = MontaCena3D(g);
            for (int projecao : {kPerspectiva, kObliquo, kOrtogonal}) {
                for (const auto& [rotacao, elevacao] : vistas) {
                    const QByteArray caso = QByteArray::number(tipo) + " projeção " + QByteArray::number(projecao) + " vista " +
                                            QByteArray::number(rotacao) + "/" + QByteArray::number(elevacao);
                    const auto frentes = Barras(ProjetaCena3D(cena, projecao, rotacao, elevacao, kArea), true);
                    QCOMPARE(int(frentes.size()), 2 * kLinhasGrafico);
                    // a row: the series (its own row) or, lateral, all of them
                    for (int fileira = 0; fileira < (tipo == 12 ? 1 : 2); ++fileira) {
                        std::vector<std::pair<double, double>> pares;  // (value, size on screen)
                        for (const auto& [chave, r] : frentes) {
                            if (tipo != 12 && chave.first != fileira) continue;
                            pares.push_back({g.Colunas[size_t(chave.first)].Valores[size_t(chave.second)], tipo == 10 ? r.width() : r.height()});
                        }
                        std::sort(pares.begin(), pares.end());
                        for (size_t i = 1; i < pares.size(); ++i)
                            QVERIFY2(pares[i].second > pares[i - 1].second,
                                     caso + ": " + QByteArray::number(pares[i - 1].first) + " e " + QByteArray::number(pares[i].first));
                    }
                }
            }
        }
    }

    // The solids come from the farthest to the nearest; in "3D Barra" each series has its row,
    // the first in front, drawn after the one behind it; "3D Lateral" puts them side by side.
    void FacesDeTrasParaFrente() {
        const DadosGrafico g = Grafico(0, {Zigue(20, 1.2), Zigue(20, 1.2, true)});
        for (int projecao : {kPerspectiva, kObliquo, kOrtogonal}) {
            const CenaProjetada c = ProjetaCena3D(MontaCena3D(g), projecao, 60, 30, kArea);
            QVERIFY(!c.corpos.empty());
            for (size_t i = 1; i < c.corpos.size(); ++i) QVERIFY(c.corpos[i].profundidade <= c.corpos[i - 1].profundidade);
            for (int r = 0; r < kLinhasGrafico; ++r) {
                int ultimaTras = -1, primeiraFrente = -1;
                for (int i = 0; i < int(c.corpos.size()); ++i) {
                    if (c.corpos[size_t(i)].categoria != r) continue;
                    if (c.corpos[size_t(i)].serie == 1) ultimaTras = i;
                    if (c.corpos[size_t(i)].serie == 0 && primeiraFrente < 0) primeiraFrente = i;
                }
                QVERIFY(ultimaTras >= 0 && primeiraFrente > ultimaTras);
            }
        }
        // lateral: the two series' fronts of one category side by side, at one depth
        DadosGrafico lateral = g;
        lateral.Tipo = 12;
        const auto frentes = Barras(ProjetaCena3D(MontaCena3D(lateral), kOrtogonal, 90, 0, kArea), true);
        for (int r = 0; r < kLinhasGrafico; ++r) {
            const QRectF a = frentes.at({0, r}), b = frentes.at({1, r});
            QVERIFY(std::abs(a.right() - b.left()) < 0.5);
            QVERIFY(std::abs(a.bottom() - b.bottom()) < 0.5);
        }
    }

    // For every 3-D type the picture is a scene, and it changes with the rotation, the elevation
    // and the projection.
    void CadaVistaMudaAFigura() {
        for (int tipo : kTipos3D) {
            const QByteArray caso = QByteArray::number(tipo);
            const Cena3D cena = MontaCena3D(Grafico(tipo, {Zigue(20, 1.2), Zigue(30, 1.1, true)}));
            QCOMPARE(cena.tipo, tipo);
            const auto base = Figura(ProjetaCena3D(cena, kPerspectiva, 60, 30, kArea));
            QVERIFY2(!base.empty(), caso);
            QVERIFY2(!Iguais(base, Figura(ProjetaCena3D(cena, kPerspectiva, 30, 30, kArea))), caso + " rotação");
            QVERIFY2(!Iguais(base, Figura(ProjetaCena3D(cena, kPerspectiva, 60, 60, kArea))), caso + " elevação");
            const auto obliqua = Figura(ProjetaCena3D(cena, kObliquo, 60, 30, kArea));
            const auto ortogonal = Figura(ProjetaCena3D(cena, kOrtogonal, 60, 30, kArea));
            QVERIFY2(!Iguais(base, obliqua), caso + " oblíquo");
            QVERIFY2(!Iguais(base, ortogonal), caso + " ortogonal");
            QVERIFY2(!Iguais(obliqua, ortogonal), caso + " oblíquo e ortogonal");
            QVERIFY2(!Iguais(obliqua, Figura(ProjetaCena3D(cena, kObliquo, 30, 30, kArea))), caso + " oblíquo, rotação");
            QVERIFY2(!Iguais(obliqua, Figura(ProjetaCena3D(cena, kObliquo, 60, 60, kArea))), caso + " oblíquo, elevação");
            // every point of the picture within the area
            for (const auto& p : base)
                for (const QPointF& q : p) QVERIFY2(kArea.adjusted(-0.5, -0.5, 0.5, 0.5).contains(q), caso);
        }
    }

    // The pie seen from above: each slice's top takes its share of the disc (the totals of the
    // thirteen values, taken without sign); an account without values has no slice.
    void PizzaEmFatiasProporcionais() {
        std::array<double, kLinhasGrafico> um{}, dois{}, tres{}, zero{};
        um.fill(10);    // 130
        dois.fill(-20);  // 260
        tres[0] = 390;
        const Cena3D cena = MontaCena3D(Grafico(13, {um, zero, dois, tres}));
        QCOMPARE(int(cena.fatias.size()), 3);
        const CenaProjetada c = ProjetaCena3D(cena, kOrtogonal, 45, 90, kArea);
        std::map<int, double> areas;
        double total = 0;
        for (const auto& f : c.corpos)
            if (f.lado == LadoFace::Topo) areas[f.serie] += Area(f.pontos), total += Area(f.pontos);
        QCOMPARE(int(areas.size()), 3);
        QVERIFY(!areas.count(1));
        QVERIFY(std::abs(areas[0] / total - 1.0 / 6) < 0.01);
        QVERIFY(std::abs(areas[2] / total - 2.0 / 6) < 0.01);
        QVERIFY(std::abs(areas[3] / total - 3.0 / 6) < 0.01);
        // the slices' edges are outlined, not the cuts between the pieces of one slice: two radii
        // a slice on the top, from the disc's centre
        int raios = 0;
        for (const auto& f : c.corpos) {
            if (f.lado != LadoFace::Topo) continue;
            QCOMPARE(f.arestas.size(), size_t(f.pontos.size()));
            for (int i = 0; i < f.pontos.size(); ++i) {
                const QLineF aresta(f.pontos[i], f.pontos[(i + 1) % f.pontos.size()]);
                const bool doCentro = QLineF(aresta.p1(), kArea.center()).length() < 0.5 || QLineF(aresta.p2(), kArea.center()).length() < 0.5;
                if (doCentro && f.arestas[size_t(i)]) ++raios;
            }
        }
        QCOMPARE(raios, 6);
        // seen from the side the disc shows its rim
        const CenaProjetada lado = ProjetaCena3D(cena, kPerspectiva, 60, 20, kArea);
        QVERIFY(std::any_of(lado.corpos.begin(), lado.corpos.end(), [](const PoligonoProjetado& f) { return f.lado == LadoFace::Borda; }));
    }
};

QTEST_GUILESS_MAIN(TesteCena3D)
#include "cena_3d_test.moc"
