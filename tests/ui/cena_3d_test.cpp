// The 3-D chart scene without a window: what the projected faces of each type show. The bars'
// screen heights stand in proportion to the values in the orthogonal view at elevation 0, and in
// the values' order within a row of depth in every projection; the faces come back to front;
// every view changes the picture; the pie's slices take their shares of the disc, their edges
// outlined. At the view a new model opens with, each value of the front row reads across the
// picture to its value on the wall; the plane of zero is there and the lines hang from it; the
// labels neither touch nor leave the chart.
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

// The point of the scene where the value of (series, category) ends: a bar's end on its front face,
// a line's or a slab's point on its front edge at the category's middle, a step's front edge.
// False when the value draws nothing there.
bool PontaDoValor(const Cena3D& cena, int serie, int r, QVector3D& ponta) {
    const float base = cena.Posicao(0);
    const auto valorDe = [&](const QVector3D& p) { return cena.horizontal ? p.x() : p.y(); };
    for (const auto& f : cena.faces) {
        if (f.serie != serie || f.lado == LadoFace::Cortina) continue;
        float frente = -1e9f;
        for (const auto& p : f.pontos) frente = std::max(frente, p.z());
        std::vector<QVector3D> naFrente;
        for (const auto& p : f.pontos)
            if (std::abs(p.z() - frente) < 1e-4f) naFrente.push_back(p);
        switch (cena.tipo) {
        case 0:
        case 10:
        case 12:
        case 6: {
            if (f.categoria != r || f.lado != (cena.tipo == 6 ? LadoFace::Topo : LadoFace::Frente)) continue;
            // the edge farthest from zero, at its middle
            float longe = base;
            for (const auto& p : naFrente)
                if (std::abs(valorDe(p) - base) > std::abs(longe - base)) longe = valorDe(p);
            QVector3D soma;
            int n = 0;
            for (const auto& p : naFrente)
                if (std::abs(valorDe(p) - longe) < 1e-4f) soma += p, ++n;
            ponta = soma / float(n);
            return true;
        }
        default:
            if (f.lado != (cena.tipo == 4 ? LadoFace::Frente : LadoFace::Topo)) continue;
            for (const auto& p : naFrente) {
                if (std::abs(p.x() - float(r + 0.5)) > 1e-4f || std::abs(p.y() - base) < 1e-6f) continue;
                ponta = p;
                return true;
            }
        }
    }
    return false;
}

// The value a reader takes for a point drawn at `tela`: looking across the picture to the left
// wall's gridlines at the point's depth `z` (for the horizontal bars, down to the floor's).
double ValorLido(const Cena3D& cena, const CenaProjetada& c, const QPointF& tela, float z) {
    const double vao = cena.eixoMaximo - cena.eixoMinimo;
    double a = cena.eixoMinimo - vao, b = cena.eixoMaximo + vao;
    const auto naParede = [&](double v) {
        const QPointF q = cena.horizontal ? c.tela(QVector3D(cena.Posicao(v), 0, z)) : c.tela(QVector3D(0, cena.Posicao(v), z));
        // grows with the value: to the right, or up (the device's y runs down)
        return cena.horizontal ? q.x() - tela.x() : tela.y() - q.y();
    };
    for (int i = 0; i < 60; ++i) {
        const double m = (a + b) / 2;
        (naParede(m) < 0 ? a : b) = m;
    }
    return (a + b) / 2;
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

    // At the view a new model opens with ("Perspectiva", 60°, 30°), for each type of rows, with
    // values all positive and with values on both sides of zero: every value of the front row read
    // across the picture (the value of the left wall's gridline, at that row's depth, as high on
    // the screen as the bar's end or the line's point; for the horizontal bars, the floor's
    // gridline below it) lies within 5 % of the axis of the value and has its sign. The floor is
    // the plane of zero; with values below zero it goes across the scene, drawn, and the lines and
    // steps hang a curtain from each category down to it. In "Ortogonal" every row reads to its
    // value, at that view and at views turned and raised further (30°, 30°; 20°, 60°).
    void ValoresLidosNaVistaInicial() {
        // like the demo's cash, rising from 23.201 to 116.955, and two accounts behind it
        std::array<double, kLinhasGrafico> caixa{}, misto{}, negativa{};
        for (int r = 0; r < kLinhasGrafico; ++r) {
            caixa[size_t(r)] = std::round(23201 + (116955 - 23201) * r / 12.0 + (r % 2 ? 6000 : 0));
            misto[size_t(r)] = r % 3 == 1 ? -std::round(caixa[size_t(r)] * 0.4) : caixa[size_t(r)];
        }
        for (int r = 0; r < kLinhasGrafico; ++r) negativa[size_t(r)] = -std::round(caixa[size_t(12 - r)] * 0.8);
        const struct {
            const char* nome;
            std::vector<std::array<double, kLinhasGrafico>> colunas;
        } dados[] = {
            {"positivos", {caixa, Zigue(20000, 1.1), Zigue(9000, 1.15, true)}},
            {"cruzando o zero", {misto, Zigue(20000, 1.1), negativa}},
        };
        for (const auto& d : dados) {
            for (int tipo : {0, 2, 4, 6, 10, 12}) {
              // "Ortogonal" keeps the values' scale at every depth: read there to the cent, and
              // at turned and raised views too
              const struct {
                  int projecao, rotacao, elevacao;
                  double margem;
              } vistas[] = {{kPerspectiva, 60, 30, 0.05}, {kOrtogonal, 60, 30, 0.001}, {kOrtogonal, 30, 30, 0.001},
                            {kOrtogonal, 20, 60, 0.001}};
              for (const auto& vista : vistas) {
                const QByteArray caso = QByteArray(d.nome) + ", tipo " + QByteArray::number(tipo) + ", projeção " +
                                        QByteArray::number(vista.projecao) + " " + QByteArray::number(vista.rotacao) + "/" +
                                        QByteArray::number(vista.elevacao);
                const DadosGrafico g = Grafico(tipo, d.colunas);
                const Cena3D cena = MontaCena3D(g);
                const CenaProjetada c = ProjetaCena3D(cena, vista.projecao, vista.rotacao, vista.elevacao, kArea);
                const double vao = cena.eixoMaximo - cena.eixoMinimo;
                // the front row: the first series, or all of them side by side; in "Ortogonal"
                // every row
                const bool todas = tipo == 12 || vista.projecao == kOrtogonal;
                for (int s = 0; s < (todas ? int(g.Colunas.size()) : 1); ++s) {
                    for (int r = 0; r < kLinhasGrafico; ++r) {
                        const double v = g.Colunas[size_t(s)].Valores[size_t(r)];
                        const QByteArray onde = caso + ", série " + QByteArray::number(s) + ", " + QByteArray::number(r) + ": " +
                                                QByteArray::number(v);
                        QVector3D ponta;
                        QVERIFY2(PontaDoValor(cena, s, r, ponta), onde);
                        const double lido = ValorLido(cena, c, c.tela(ponta), ponta.z());
                        QVERIFY2(std::abs(lido - v) <= vista.margem * vao && (lido > 0) == (v > 0),
                                 onde + " lido " + QByteArray::number(lido));
                    }
                }
                if (vista.projecao != kPerspectiva) continue;
                // the plane of zero: the floor, across the whole scene; drawn see-through when the
                // axis goes below zero
                const bool cruza = cena.eixoMinimo < 0;
                const float base = cena.Posicao(0);
                const auto plano = std::find_if(cena.paredes.begin(), cena.paredes.end(), [&](const Face3D& f) {
                    return std::all_of(f.pontos.begin(), f.pontos.end(), [&](const QVector3D& p) {
                        return std::abs((tipo == 10 ? p.x() : p.y()) - base) < 1e-4f;
                    });
                });
                QVERIFY2(plano != cena.paredes.end() && plano->pontos.size() == 4, caso + ": sem o plano do zero");
                QCOMPARE(plano->zero, cruza);
                if (cruza)
                    QVERIFY2(std::any_of(c.paredes.begin(), c.paredes.end(), [](const PoligonoProjetado& p) { return p.zero; }),
                             caso + ": o plano do zero não aparece");
                // the lines and steps hang from zero: under each category a curtain that reaches it
                if (tipo == 2 || tipo == 6) {
                    for (int r = 0; r < (tipo == 2 ? kLinhasGrafico - 1 : kLinhasGrafico); ++r) {
                        double ate = 1e9, de = 0;
                        for (const auto& f : cena.faces) {
                            if (f.serie != 0 || f.categoria != r || f.lado != LadoFace::Cortina) continue;
                            for (const auto& p : f.pontos) ate = std::min(ate, double(std::abs(p.y() - base)));
                            for (const auto& p : f.pontos) de = std::max(de, double(std::abs(p.y() - base)));
                        }
                        QVERIFY2(ate < 1e-4 && de > 0, caso + ": sem cortina em " + QByteArray::number(r));
                    }
                }
              }
            }
        }
    }

    // "Perspectiva" at steep views keeps the eye as far from the front as the straight view does:
    // the back row of ten accounts stays near the front row's size, and the rotation and the
    // elevation turn the picture until the eye stands 75° off the front.
    void PerspectivaIngremeMantemOFundo() {
        std::vector<std::array<double, kLinhasGrafico>> dez;
        for (int k = 0; k < 10; ++k) dez.push_back(Zigue(2000 + 5000 * k, 1.2, k % 2));
        const Cena3D cena = MontaCena3D(Grafico(0, dez));
        for (const auto& [rotacao, elevacao] : {std::pair{20, 60}, std::pair{15, 0}, std::pair{90, 75}, std::pair{60, 30}}) {
            const auto barras = Barras(ProjetaCena3D(cena, kPerspectiva, rotacao, elevacao, kArea), true);
            const double frente = barras.at({0, 6}).width(), fundo = barras.at({9, 6}).width();
            QVERIFY2(fundo >= 0.7 * frente, QByteArray::number(rotacao) + "/" + QByteArray::number(elevacao) + ": " +
                                                QByteArray::number(fundo / frente));
        }
        // the sliders still turn the picture down to 75° off the front
        QVERIFY(!Iguais(Figura(ProjetaCena3D(cena, kPerspectiva, 20, 0, kArea)), Figura(ProjetaCena3D(cena, kPerspectiva, 25, 0, kArea))));
        QVERIFY(!Iguais(Figura(ProjetaCena3D(cena, kPerspectiva, 90, 70, kArea)), Figura(ProjetaCena3D(cena, kPerspectiva, 90, 74, kArea))));
    }

    // The labels as the chart draws them (here each letter 7 wide, 15 high): where they would
    // touch, only every second (or third...) is kept; none leaves the chart. Ten accounts at the
    // new model's view, "3D Horizontal" at that view and from above, and views along an axis,
    // where all of one kind fall on one spot.
    void RotulosNaoSeTocam() {
        const auto medida = [](const QString& t) { return QSizeF(7.0 * double(t.size()) + 2, 15); };
        std::vector<std::array<double, kLinhasGrafico>> dez;
        for (int k = 0; k < 10; ++k) dez.push_back(Zigue(2000 + 5000 * k, 1.2, k % 2));
        auto negativa = Zigue(20, 1.2, true);
        negativa[4] = -60;
        // shown at least: of the kind seen along its axis, all on one spot, none need be
        const struct {
            int tipo, projecao, rotacao, elevacao;
            bool dezContas;
            int minimoCategorias, minimoValores;
            double largura = 640, altura = 400;  // the chart below its legend
        } casos[] = {
            {0, kPerspectiva, 60, 30, true, 5, 3},  {0, kPerspectiva, 60, 30, true, 5, 3, 420, 260},
            {4, kPerspectiva, 60, 30, true, 5, 3},  {10, kPerspectiva, 60, 30, false, 5, 3},
            {10, kPerspectiva, 60, 30, false, 5, 3, 420, 260},
            {10, kOrtogonal, 90, 90, false, 0, 3},  {10, kPerspectiva, 90, 90, false, 3, 3}, {0, kOrtogonal, 0, 0, false, 0, 3},
            {0, kOrtogonal, 90, 90, true, 5, 0},    {10, kOrtogonal, 0, 0, false, 3, 0},    {12, kOrtogonal, 0, 30, false, 0, 3},
        };
        for (const auto& k : casos) {
            const QByteArray caso = QByteArray::number(k.tipo) + " projeção " + QByteArray::number(k.projecao) + " vista " +
                                    QByteArray::number(k.rotacao) + "/" + QByteArray::number(k.elevacao) + " em " +
                                    QByteArray::number(k.largura) + "x" + QByteArray::number(k.altura);
            const QRectF livre(0, 0, k.largura, k.altura);
            const QRectF plano = livre.adjusted(60, 0, -6, -25);
            const Cena3D cena = MontaCena3D(Grafico(k.tipo, k.dezContas ? dez : std::vector{Zigue(20, 1.2), negativa}));
            auto rotulos = ProjetaCena3D(cena, k.projecao, k.rotacao, k.elevacao, plano).rotulos;
            ArrumaRotulos(rotulos, livre, medida, 5);
            int categorias = 0, valores = 0;
            for (size_t i = 0; i < rotulos.size(); ++i) {
                const auto& a = rotulos[i];
                if (!a.visivel) continue;
                (a.tipo == TipoRotulo::Categoria ? categorias : valores)++;
                QVERIFY2(livre.contains(a.caixa), caso + ": fora, " + a.texto.toUtf8());
                QCOMPARE(a.caixa.size(), medida(a.texto));
                for (size_t j = 0; j < i; ++j)
                    QVERIFY2(!rotulos[j].visivel || !a.caixa.intersects(rotulos[j].caixa),
                             caso + ": " + a.texto.toUtf8() + " sobre " + rotulos[j].texto.toUtf8());
            }
            QVERIFY2(categorias >= k.minimoCategorias && valores >= k.minimoValores && categorias + valores > 0,
                     caso + ": " + QByteArray::number(categorias) + " meses, " + QByteArray::number(valores) + " valores");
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
