#include "models/ui/Cena3D.h"

#include <QLocale>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ledra::ui {

namespace {

// The scene's sizes, in its own units: one category is one unit wide.
constexpr double kAlturaValores = 8;        // the value axis of the upright types
constexpr double kLarguraValores = 13;      // the value axis of the horizontal bars
constexpr double kAlturaCategoria = 0.7;    // one category of the horizontal bars
constexpr double kFolga = 0.2;              // the space on each side of a bar in its cell
constexpr double kRaioPizza = 5, kEspessuraPizza = 1;
constexpr double kPassoArco = 5;            // degrees between two points of the pie's rim
constexpr double kPedacoPizza = 30;         // degrees of the pieces that the slices are cut into
constexpr double kDistanciaOlho = 4;        // the eye's distance, in half diagonals of the scene
constexpr double kOlhoLateral = 75;         // the farthest the perspective's eye goes off the front

QVector3D Normal(const std::vector<QVector3D>& pts) {
    // Newell's method: the normal of a flat polygon, its direction by the order of the points
    QVector3D n;
    for (size_t i = 0; i < pts.size(); ++i) {
        const QVector3D& a = pts[i];
        const QVector3D& b = pts[(i + 1) % pts.size()];
        n += QVector3D((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()), (a.x() - b.x()) * (a.y() + b.y()));
    }
    return n;
}

QVector3D Centro(const std::vector<QVector3D>& pts) {
    QVector3D c;
    for (const auto& p : pts) c += p;
    return pts.empty() ? c : c / static_cast<float>(pts.size());
}

// Drops repeated points (a triangle of an area's slab at the zero line). False when fewer than
// three points or no area is left.
bool Limpa(std::vector<QVector3D>& pts) {
    std::vector<QVector3D> r;
    for (const auto& p : pts)
        if (r.empty() || (p - r.back()).lengthSquared() > 1e-12f) r.push_back(p);
    while (r.size() > 1 && (r.front() - r.back()).lengthSquared() <= 1e-12f) r.pop_back();
    pts = std::move(r);
    return pts.size() >= 3 && Normal(pts).lengthSquared() > 1e-12f;
}

// Turns the face so that its normal points away from `interior` (or toward it, for the walls,
// which are seen from inside the scene).
void Orienta(Face3D& f, const QVector3D& interior, bool paraFora = true) {
    QVector3D n = Normal(f.pontos);
    const bool fora = QVector3D::dotProduct(n, Centro(f.pontos) - interior) >= 0;
    if (fora != paraFora) {
        std::reverse(f.pontos.begin(), f.pontos.end());
        n = -n;
        // edge i ran from point i to i + 1; reversed, edge n - 2 - i does, the closing one stays
        if (!f.arestas.empty()) {
            std::vector<bool> a(f.arestas.size());
            const size_t k = a.size();
            for (size_t i = 0; i + 1 < k; ++i) a[i] = f.arestas[k - 2 - i];
            a[k - 1] = f.arestas[k - 1];
            f.arestas = std::move(a);
        }
    }
    f.normal = n.normalized();
}

class Construtor {
public:
    explicit Construtor(Cena3D& c) : c_(c) {}

    // Starts a solid: its faces follow, turned outward from the centre of all their points.
    int NovoSolido(const QVector3D& ancora) {
        c_.solidos.push_back({ancora});
        inicio_ = c_.faces.size();
        return static_cast<int>(c_.solidos.size()) - 1;
    }
    void Face(std::vector<QVector3D> pts, LadoFace lado, int serie, int categoria, bool duasFaces = false,
              std::vector<bool> arestas = {}) {
        const size_t antes = pts.size();
        if (!Limpa(pts)) return;
        Face3D f;
        if (pts.size() == antes) f.arestas = std::move(arestas);
        f.pontos = std::move(pts);
        f.lado = lado;
        f.serie = serie;
        f.categoria = categoria;
        f.objeto = static_cast<int>(c_.solidos.size()) - 1;
        f.duasFaces = duasFaces;
        f.normal = Normal(f.pontos).normalized();
        c_.faces.push_back(std::move(f));
    }
    void FechaSolido() {
        std::vector<QVector3D> todos;
        for (size_t i = inicio_; i < c_.faces.size(); ++i) todos.insert(todos.end(), c_.faces[i].pontos.begin(), c_.faces[i].pontos.end());
        const QVector3D interior = Centro(todos);
        for (size_t i = inicio_; i < c_.faces.size(); ++i)
            if (!c_.faces[i].duasFaces) Orienta(c_.faces[i], interior);
    }
    // A box between two corners, standing on its anchor.
    void Caixa(QVector3D a, QVector3D b, int serie, int categoria, const QVector3D& ancora) {
        const float x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
        const float y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
        const float z0 = std::min(a.z(), b.z()), z1 = std::max(a.z(), b.z());
        if (x1 - x0 < 1e-6f || y1 - y0 < 1e-6f || z1 - z0 < 1e-6f) return;
        NovoSolido(ancora);
        Face({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, LadoFace::Frente, serie, categoria);
        Face({{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}, LadoFace::Tras, serie, categoria);
        Face({{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}, LadoFace::Topo, serie, categoria);
        Face({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, LadoFace::Base, serie, categoria);
        Face({{x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}}, LadoFace::Esquerda, serie, categoria);
        Face({{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, LadoFace::Direita, serie, categoria);
        FechaSolido();
    }

private:
    Cena3D& c_;
    size_t inicio_ = 0;
};

void Parede(Cena3D& c, std::vector<QVector3D> pts, LadoFace lado, const QVector3D& interior) {
    Face3D f;
    f.pontos = std::move(pts);
    f.papel = PapelFace::Parede;
    f.lado = lado;
    Orienta(f, interior, false);
    c.paredes.push_back(std::move(f));
}

// The curtain under a ribbon's piece from (xa, ya) to (xb, yb), down to zero at `base`, in the
// ribbon's middle depth; cut in two where the piece crosses zero.
void Cortina(Construtor& b, float xa, float ya, float xb, float yb, float base, float z, int serie, int categoria) {
    if ((ya - base) * (yb - base) < 0) {
        const float xm = xa + (base - ya) / (yb - ya) * (xb - xa);
        b.Face({{xa, base, z}, {xm, base, z}, {xa, ya, z}}, LadoFace::Cortina, serie, categoria, true);
        b.Face({{xm, base, z}, {xb, base, z}, {xb, yb, z}}, LadoFace::Cortina, serie, categoria, true);
        return;
    }
    b.Face({{xa, base, z}, {xb, base, z}, {xb, yb, z}, {xa, ya, z}}, LadoFace::Cortina, serie, categoria, true);
}

void MontaPizza(Cena3D& c, const DadosGrafico& g) {
    c.pizza = true;
    double total = 0;
    std::vector<std::pair<int, double>> partes;
    for (size_t k = 0; k < g.Colunas.size(); ++k) {
        const auto& v = g.Colunas[k].Valores;
        const double soma = std::abs(std::accumulate(v.begin(), v.end(), 0.0));
        if (soma > 0) partes.push_back({static_cast<int>(k), soma}), total += soma;
    }
    // the rim as it fits in the picture, with or without slices
    for (double a = 0; a < 360; a += kPassoArco)
        for (double y : {0.0, kEspessuraPizza})
            c.ajuste.push_back(QVector3D(float(kRaioPizza * std::sin(qDegreesToRadians(a))), float(y),
                                         float(-kRaioPizza * std::cos(qDegreesToRadians(a)))));
    if (total <= 0) return;
    Construtor b(c);
    const auto ponto = [](double graus, double raio, double y) {
        const double a = qDegreesToRadians(graus);
        return QVector3D(float(raio * std::sin(a)), float(y), float(-raio * std::cos(a)));
    };
    const float t = float(kEspessuraPizza);
    double inicio = 0;
    const bool inteira = partes.size() == 1;
    for (const auto& [serie, valor] : partes) {
        c.fatias.push_back({serie, valor / total});
        const double fim = inicio + 360.0 * valor / total;
        // clockwise from the back as seen from above; cut into pieces that are convex and small
        // enough to be ordered by their centres
        const int pedacos = std::max(1, static_cast<int>(std::ceil((fim - inicio) / kPedacoPizza - 1e-9)));
        for (int i = 0; i < pedacos; ++i) {
            const double a0 = inicio + (fim - inicio) * i / pedacos, a1 = inicio + (fim - inicio) * (i + 1) / pedacos;
            const int passos = std::max(1, static_cast<int>(std::ceil((a1 - a0) / kPassoArco - 1e-9)));
            std::vector<QVector3D> arcoAlto, arcoBaixo;
            for (int s = 0; s <= passos; ++s) {
                const double a = a0 + (a1 - a0) * s / passos;
                arcoAlto.push_back(ponto(a, kRaioPizza, t));
                arcoBaixo.push_back(ponto(a, kRaioPizza, 0));
            }
            b.NovoSolido(ponto((a0 + a1) / 2, kRaioPizza * 0.6, t / 2));
            std::vector<QVector3D> topo{QVector3D(0, t, 0)}, base{QVector3D(0, 0, 0)};
            topo.insert(topo.end(), arcoAlto.begin(), arcoAlto.end());
            base.insert(base.end(), arcoBaixo.begin(), arcoBaixo.end());
            // outlined: the rim, and the radii and the rim's upright edges where slices meet
            const bool comeca = !inteira && i == 0, termina = !inteira && i == pedacos - 1;
            std::vector<bool> arestasTampa(size_t(passos) + 2, true);
            arestasTampa.front() = comeca;
            arestasTampa.back() = termina;
            b.Face(topo, LadoFace::Topo, serie, -1, false, arestasTampa);
            b.Face(base, LadoFace::Base, serie, -1, false, arestasTampa);
            for (int s = 0; s < passos; ++s)
                b.Face({arcoBaixo[size_t(s)], arcoBaixo[size_t(s + 1)], arcoAlto[size_t(s + 1)], arcoAlto[size_t(s)]}, LadoFace::Borda, serie, -1,
                       false, {true, termina && s + 1 == passos, true, comeca && s == 0});
            if (comeca) b.Face({{0, 0, 0}, {0, t, 0}, arcoAlto.front(), arcoBaixo.front()}, LadoFace::Corte, serie, -1);
            if (termina) b.Face({{0, 0, 0}, {0, t, 0}, arcoAlto.back(), arcoBaixo.back()}, LadoFace::Corte, serie, -1);
            b.FechaSolido();
        }
        inicio = fim;
    }
}

}  // namespace

QString NumeroEixo(double v, double passo) {
    const int casas = passo >= 1 ? 0 : std::clamp(static_cast<int>(std::ceil(-std::log10(passo) - 1e-9)), 0, 6);
    if (std::abs(v) < passo * 1e-9) v = 0;
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', casas);
}

bool TipoGrafico3D(int tipo) {
    return tipo == 0 || tipo == 2 || tipo == 4 || tipo == 6 || tipo == 10 || tipo == 12 || tipo == 13;
}

void EixoValores(double menor, double maior, double& minimo, double& maximo, double& passo) {
    const double lo = std::min(0.0, menor), hi = std::max(0.0, maior);
    if (!(hi > lo) || !std::isfinite(hi - lo)) {
        minimo = 0, maximo = 1, passo = 0.2;
        return;
    }
    const double bruto = (hi - lo) / 5;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    const double n = bruto / potencia;
    passo = (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * potencia;
    // a bound that is already a whole step stays where it is
    minimo = std::floor(lo / passo + 1e-9) * passo;
    maximo = std::ceil(hi / passo - 1e-9) * passo;
}

Cena3D MontaCena3D(const DadosGrafico& g) {
    Cena3D c;
    c.tipo = TipoGrafico3D(g.Tipo) ? g.Tipo : 0;
    if (c.tipo == 13) {
        MontaPizza(c, g);
        return c;
    }
    c.horizontal = c.tipo == 10;
    const int series = static_cast<int>(g.Colunas.size());
    const int fileiras = c.tipo == 12 ? 1 : std::max(series, 1);
    const double profundidade = fileiras;
    const int categorias = kLinhasGrafico;

    double menor = 0, maior = 0;
    bool algum = false;
    for (const auto& col : g.Colunas)
        for (double v : col.Valores) {
            menor = algum ? std::min(menor, v) : v;
            maior = algum ? std::max(maior, v) : v;
            algum = true;
        }
    EixoValores(menor, maior, c.eixoMinimo, c.eixoMaximo, c.passo);
    c.extensao = c.horizontal ? kLarguraValores : kAlturaValores;
    const auto escala = [&](double v) { return std::clamp(c.Posicao(v), 0.f, float(c.extensao)); };
    const float base = escala(0);
    const bool cruzaZero = base > 1e-6f;
    // the scene's box: x along the first axis, y up, z from the front (0) to the back
    const float largura = c.horizontal ? float(kLarguraValores) : float(categorias);
    const float altura = c.horizontal ? float(categorias * kAlturaCategoria) : float(kAlturaValores);
    const float fundo = -float(profundidade);
    const QVector3D interior(largura / 2, altura / 2, fundo / 2);
    for (float x : {0.f, largura})
        for (float y : {0.f, altura})
            for (float z : {0.f, fundo}) c.ajuste.push_back({x, y, z});

    // the walls, seen from inside; the floor at zero. With values below zero the plane of zero
    // goes across the scene, seen from both sides, after the walls behind it.
    const float chao = c.horizontal ? 0.f : base;
    Parede(c, {{0, chao, 0}, {largura, chao, 0}, {largura, chao, fundo}, {0, chao, fundo}}, LadoFace::Base,
           {largura / 2, chao + 1, fundo / 2});
    Parede(c, {{0, 0, fundo}, {largura, 0, fundo}, {largura, altura, fundo}, {0, altura, fundo}}, LadoFace::Tras, interior);
    Parede(c, {{0, 0, 0}, {0, 0, fundo}, {0, altura, fundo}, {0, altura, 0}}, LadoFace::Esquerda, interior);
    if (cruzaZero) {
        if (c.horizontal)
            Parede(c, {{base, 0, 0}, {base, 0, fundo}, {base, altura, fundo}, {base, altura, 0}}, LadoFace::Esquerda,
                   {base + 1, altura / 2, fundo / 2});
        else
            std::rotate(c.paredes.begin(), c.paredes.begin() + 1, c.paredes.end());
        c.paredes.back().zero = true;
        c.paredes.back().duasFaces = true;
    }

    // gridlines: the value steps across the walls and the floor, the category and row bounds on
    // the floor
    const int passos = static_cast<int>(std::llround((c.eixoMaximo - c.eixoMinimo) / c.passo));
    for (int i = 0; i <= passos; ++i) {
        const double v = c.eixoMinimo + i * c.passo;
        const float e = escala(v);
        const bool zero = std::abs(v) < c.passo * 1e-9 && c.eixoMinimo < 0;
        if (c.horizontal) {
            c.linhas.push_back({{e, 0, fundo}, {e, altura, fundo}, zero});
            c.linhas.push_back({{e, 0, 0}, {e, 0, fundo}, zero});
            c.rotulos.push_back({{e, 0, 0}, NumeroEixo(v, c.passo), TipoRotulo::Valor, Qt::AlignTop | Qt::AlignHCenter});
        } else {
            c.linhas.push_back({{0, e, fundo}, {largura, e, fundo}, zero});
            c.linhas.push_back({{0, e, 0}, {0, e, fundo}, zero});
            c.rotulos.push_back({{0, e, 0}, NumeroEixo(v, c.passo), TipoRotulo::Valor, Qt::AlignRight | Qt::AlignVCenter});
        }
    }
    for (int r = 0; r < categorias; ++r) {
        const QString texto = QString::fromStdString(g.RotulosLinhas[static_cast<size_t>(r)]);
        if (c.horizontal) {
            const float y = float((r + 0.5) * kAlturaCategoria);
            if (r > 0) c.linhas.push_back({{base, float(r * kAlturaCategoria), 0}, {base, float(r * kAlturaCategoria), fundo}});
            c.rotulos.push_back({{0, y, 0}, texto, TipoRotulo::Categoria, Qt::AlignRight | Qt::AlignVCenter});
        } else {
            if (r > 0) c.linhas.push_back({{float(r), base, 0}, {float(r), base, fundo}});
            c.rotulos.push_back({{float(r + 0.5), 0, 0}, texto, TipoRotulo::Categoria, Qt::AlignTop | Qt::AlignHCenter});
        }
    }
    for (int k = 1; k < fileiras; ++k) {
        if (c.horizontal) c.linhas.push_back({{base, 0, -float(k)}, {base, altura, -float(k)}});
        else c.linhas.push_back({{0, base, -float(k)}, {largura, base, -float(k)}});
    }

    Construtor b(c);
    const auto frente = [](int fileira) { return -float(fileira) - float(kFolga); };
    const auto tras = [](int fileira) { return -float(fileira) - 1 + float(kFolga); };
    const auto meio = [](int fileira) { return -float(fileira) - 0.5f; };
    for (int k = 0; k < series; ++k) {
        const auto& valores = g.Colunas[static_cast<size_t>(k)].Valores;
        const int fileira = c.tipo == 12 ? 0 : k;
        const float z1 = frente(fileira), z0 = tras(fileira), zm = meio(fileira);
        switch (c.tipo) {
        case 0:
        case 12:
            for (int r = 0; r < categorias; ++r) {
                const double v = valores[static_cast<size_t>(r)];
                float x0 = float(r + kFolga), x1 = float(r + 1 - kFolga);
                if (c.tipo == 12) {
                    // the series side by side in the category's one row
                    const float w = float((1 - kFolga) / std::max(series, 1));
                    x0 = float(r + kFolga / 2) + w * float(k);
                    x1 = x0 + w;
                }
                b.Caixa({x0, base, z0}, {x1, escala(v), z1}, k, r, {(x0 + x1) / 2, base, zm});
            }
            break;
        case 10:
            for (int r = 0; r < categorias; ++r) {
                const float y0 = float((r + kFolga) * kAlturaCategoria), y1 = float((r + 1 - kFolga) * kAlturaCategoria);
                b.Caixa({base, y0, z0}, {escala(valores[static_cast<size_t>(r)]), y1, z1}, k, r, {base, (y0 + y1) / 2, zm});
            }
            break;
        case 2:
            // a ribbon along the line through the categories' middles
            if (categorias > 0) {
                auto& contorno = c.contornosCortina[k];
                for (int r = 0; r < categorias; ++r) contorno.push_back({float(r + 0.5), escala(valores[size_t(r)]), zm});
                contorno.push_back({float(categorias - 0.5), base, zm});
                contorno.push_back({0.5f, base, zm});
            }
            for (int r = 0; r + 1 < categorias; ++r) {
                const float xa = float(r + 0.5), xb = float(r + 1.5);
                const float ya = escala(valores[size_t(r)]), yb = escala(valores[size_t(r + 1)]);
                b.NovoSolido({(xa + xb) / 2, base, zm});
                Cortina(b, xa, ya, xb, yb, base, zm, k, r);
                b.Face({{xa, ya, z1}, {xb, yb, z1}, {xb, yb, z0}, {xa, ya, z0}}, LadoFace::Topo, k, r, true);
            }
            break;
        case 6:
            // a stepped ribbon: each category's level across its cell, a riser to the next
            for (int r = 0; r < categorias; ++r) {
                const float y = escala(valores[size_t(r)]);
                c.contornosCortina[k].push_back({float(r), y, zm});
                c.contornosCortina[k].push_back({float(r + 1), y, zm});
                b.NovoSolido({float(r + 0.5), base, zm});
                Cortina(b, float(r), y, float(r + 1), y, base, zm, k, r);
                b.Face({{float(r), y, z1}, {float(r + 1), y, z1}, {float(r + 1), y, z0}, {float(r), y, z0}}, LadoFace::Topo, k, r, true);
                if (r + 1 < categorias) {
                    const float y2 = escala(valores[size_t(r + 1)]);
                    if (std::abs(y2 - y) < 1e-6f) continue;
                    b.NovoSolido({float(r + 1), base, zm});
                    b.Face({{float(r + 1), y, z1}, {float(r + 1), y2, z1}, {float(r + 1), y2, z0}, {float(r + 1), y, z0}},
                           LadoFace::Direita, k, r, true);
                }
            }
            if (categorias > 0) {
                c.contornosCortina[k].push_back({float(categorias), base, zm});
                c.contornosCortina[k].push_back({0.f, base, zm});
            }
            break;
        case 4: {
            // a slab: the area between the line and the zero line, with depth; each segment a
            // solid of its own, cut where the line crosses zero
            std::vector<std::pair<float, float>> perfil;  // (x, y) along the line
            for (int r = 0; r < categorias; ++r) {
                const float x = float(r + 0.5), y = escala(valores[size_t(r)]);
                if (!perfil.empty()) {
                    const auto [xa, ya] = perfil.back();
                    if ((ya - base) * (y - base) < 0) {
                        const float t = (base - ya) / (y - ya);
                        perfil.push_back({xa + t * (x - xa), base});
                    }
                }
                perfil.push_back({x, y});
            }
            for (size_t i = 0; i + 1 < perfil.size(); ++i) {
                const auto [xa, ya] = perfil[i];
                const auto [xb, yb] = perfil[i + 1];
                if (std::abs(ya - base) < 1e-6f && std::abs(yb - base) < 1e-6f) continue;
                const int r = static_cast<int>(std::floor(xa - 0.5f + 1e-4f));
                b.NovoSolido({(xa + xb) / 2, base, zm});
                b.Face({{xa, base, z1}, {xb, base, z1}, {xb, yb, z1}, {xa, ya, z1}}, LadoFace::Frente, k, r);
                b.Face({{xa, base, z0}, {xb, base, z0}, {xb, yb, z0}, {xa, ya, z0}}, LadoFace::Tras, k, r);
                b.Face({{xa, ya, z1}, {xb, yb, z1}, {xb, yb, z0}, {xa, ya, z0}}, LadoFace::Topo, k, r);
                b.Face({{xa, base, z1}, {xb, base, z1}, {xb, base, z0}, {xa, base, z0}}, LadoFace::Base, k, r);
                if (i == 0) b.Face({{xa, base, z1}, {xa, ya, z1}, {xa, ya, z0}, {xa, base, z0}}, LadoFace::Esquerda, k, r);
                if (i + 2 == perfil.size()) b.Face({{xb, base, z1}, {xb, yb, z1}, {xb, yb, z0}, {xb, base, z0}}, LadoFace::Direita, k, r);
                b.FechaSolido();
            }
            break;
        }
        default:
            break;
        }
    }
    return c;
}

float Cena3D::Posicao(double valor) const {
    return float((valor - eixoMinimo) / (eixoMaximo - eixoMinimo) * extensao);
}

double Vista3D::Profundidade(const QVector3D& p) const {
    if (perspectiva) return (p - olho).length();
    return -QVector3D::dotProduct(p - centro, paraOlho);
}

Vista3D MontaVista3D(const Cena3D& cena, int projecao, int rotacao, int elevacao) {
    QVector3D minimo = cena.ajuste.empty() ? QVector3D() : cena.ajuste.front(), maximo = minimo;
    for (const auto& p : cena.ajuste) {
        minimo = QVector3D(std::min(minimo.x(), p.x()), std::min(minimo.y(), p.y()), std::min(minimo.z(), p.z()));
        maximo = QVector3D(std::max(maximo.x(), p.x()), std::max(maximo.y(), p.y()), std::max(maximo.z(), p.z()));
    }
    Vista3D v;
    v.centro = (minimo + maximo) / 2;
    const float raio = std::max((maximo - minimo).length() / 2, 1e-3f);
    // 90 looks at the front; lower turns the eye to the right, toward the categories' end
    const double phi = qDegreesToRadians(90.0 - std::clamp(rotacao, 0, 90));
    const double eps = qDegreesToRadians(double(std::clamp(elevacao, 0, 90)));
    const QVector3D direcao(float(std::cos(eps) * std::sin(phi)), float(std::sin(eps)), float(std::cos(eps) * std::cos(phi)));
    const QVector3D acima(float(-std::sin(eps) * std::sin(phi)), float(std::cos(eps)), float(-std::sin(eps) * std::cos(phi)));
    QMatrix4x4 vista, proj;
    if (projecao == kObliquo) {
        // the front plane as it is; the depth drawn at the elevation's angle, the longer the
        // farther the rotation turns from the front
        const double s = std::sin(phi);
        const float a = float(s * std::cos(eps)), b = float(s * std::sin(eps));
        vista = QMatrix4x4(1, 0, -a, 0,
                           0, 1, -b, 0,
                           0, 0, 1, 0,
                           0, 0, 0, 1);
        vista.translate(-v.centro);
        proj.ortho(-raio * 2, raio * 2, -raio * 2, raio * 2, -raio * 4, raio * 4);
        v.paraOlho = QVector3D(a, b, 1).normalized();
    } else if (projecao == kOrtogonal && !cena.pizza) {
        // the scene turned about the upright axis by the rotation, the months shortening but
        // level; the elevation lifts the rows of depth by a parallel shift, the farther the
        // higher, so that the values keep their scale at every depth and a value read across
        // the picture to the wall at its depth is the value
        const float c = float(std::cos(phi)), s = float(std::sin(phi)), subida = float(std::sin(eps));
        const QVector3D paraOlho(s, subida * c, c);
        vista = QMatrix4x4(c, 0, -s, 0,
                           0, 1, -subida, 0,
                           paraOlho.x(), paraOlho.y(), paraOlho.z(), 0,
                           0, 0, 0, 1);
        vista.translate(-v.centro);
        proj.ortho(-raio * 2, raio * 2, -raio * 2, raio * 2, -raio * 4, raio * 4);
        v.paraOlho = paraOlho.normalized();
    } else if (projecao == kOrtogonal) {
        // the pie has no values to read across: it turns with the eye
        vista.lookAt(v.centro + direcao * raio * 2, v.centro, acima);
        proj.ortho(-raio, raio, -raio, raio, raio * 0.5f, raio * 4);
        v.paraOlho = direcao;
    } else if (cena.pizza) {
        // the pie has no values to read across: the picture turns with the eye
        const float distancia = raio * float(kDistanciaOlho);
        v.olho = v.centro + direcao * distancia;
        v.perspectiva = true;
        vista.lookAt(v.olho, v.centro, acima);
        const float abertura = float(qRadiansToDegrees(2 * std::atan(1.2 / kDistanciaOlho)));
        proj.perspective(abertura, 1, distancia - raio * 1.5f, distancia + raio * 1.5f);
        v.paraOlho = direcao;
    } else {
        // the eye where the rotation and elevation put it, no more than kOlhoLateral off the
        // front so that the whole scene stays before it; the picture parallel to the front
        QVector3D olhar = direcao;
        const float minimoFrente = float(std::cos(qDegreesToRadians(kOlhoLateral)));
        if (olhar.z() < minimoFrente) {
            const QVector3D lado = QVector3D(olhar.x(), olhar.y(), 0).normalized();
            olhar = lado * std::sqrt(1 - minimoFrente * minimoFrente) + QVector3D(0, 0, minimoFrente);
        }
        // the eye as far from the front as in the straight view, moved aside in the plane parallel
        // to the front: the rows behind stay near the front row's size however far it turns
        const float distancia = raio * float(kDistanciaOlho);
        v.olho = v.centro + QVector3D(olhar.x() / olhar.z(), olhar.y() / olhar.z(), 1) * distancia;
        v.perspectiva = true;
        vista.lookAt(v.olho, v.olho - QVector3D(0, 0, 1), QVector3D(0, 1, 0));
        const float abertura = float(qRadiansToDegrees(2 * std::atan(1.2 / kDistanciaOlho)));
        proj.perspective(abertura, 1, raio * 0.01f, distancia + raio * 3);
        v.paraOlho = olhar;
    }
    v.matriz = proj * vista;
    return v;
}

CenaProjetada ProjetaCena3D(const Cena3D& cena, int projecao, int rotacao, int elevacao, const QRectF& area) {
    const Vista3D v = MontaVista3D(cena, projecao, rotacao, elevacao);
    CenaProjetada r;
    const auto plano = [&](const QVector3D& p) {
        const QVector3D q = v.matriz.map(p);
        return QPointF(q.x(), q.y());
    };
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool primeiro = true;
    for (const auto& p : cena.ajuste) {
        const QPointF q = plano(p);
        x0 = primeiro ? q.x() : std::min(x0, q.x());
        x1 = primeiro ? q.x() : std::max(x1, q.x());
        y0 = primeiro ? q.y() : std::min(y0, q.y());
        y1 = primeiro ? q.y() : std::max(y1, q.y());
        primeiro = false;
    }
    const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
    r.escala = std::max(0.0, std::min(area.width() / w, area.height() / h));
    const QPointF meio = area.center();
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const auto tela = [&](const QVector3D& p) {
        const QPointF q = plano(p);
        return QPointF(meio.x() + (q.x() - cx) * r.escala, meio.y() - (q.y() - cy) * r.escala);
    };
    // the face as drawn; false when it turns its back to the eye (its points then run clockwise on
    // the plane, y up) or, seen from both sides, when it is not there at all
    const auto projeta = [&](const Face3D& f, PoligonoProjetado& saida) {
        QPolygonF pol;
        double dobro = 0;
        for (size_t i = 0; i < f.pontos.size(); ++i) {
            pol << tela(f.pontos[i]);
        }
        for (int i = 0; i < pol.size(); ++i) {
            const QPointF& a = pol[i];
            const QPointF& b = pol[(i + 1) % pol.size()];
            dobro += a.x() * b.y() - b.x() * a.y();
        }
        // on the device y runs down: a face toward the eye runs clockwise there
        const double areaVista = -dobro / 2;
        if (!f.duasFaces && areaVista <= 1e-6) return false;
        saida.pontos = pol;
        saida.papel = f.papel;
        saida.lado = f.lado;
        saida.serie = f.serie;
        saida.categoria = f.categoria;
        saida.normal = f.normal;
        saida.arestas = f.arestas;
        saida.zero = f.zero;
        return true;
    };
    for (const auto& f : cena.paredes) {
        PoligonoProjetado p;
        if (!projeta(f, p)) continue;
        p.profundidade = v.Profundidade(Centro(f.pontos));
        r.paredes.push_back(std::move(p));
    }
    for (const auto& l : cena.linhas) r.linhas.push_back({tela(l.a), tela(l.b), l.zero});
    // the solids from the farthest to the nearest; the faces of one solid together
    std::vector<int> ordem(cena.solidos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::vector<double> distancia(cena.solidos.size());
    for (size_t i = 0; i < cena.solidos.size(); ++i) distancia[i] = v.Profundidade(cena.solidos[i].ancora);
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) { return distancia[size_t(a)] > distancia[size_t(b)]; });
    std::vector<std::vector<const Face3D*>> porSolido(cena.solidos.size());
    for (const auto& f : cena.faces)
        if (f.objeto >= 0 && static_cast<size_t>(f.objeto) < porSolido.size()) porSolido[size_t(f.objeto)].push_back(&f);
    for (int o : ordem) {
        for (const Face3D* f : porSolido[size_t(o)]) {
            PoligonoProjetado p;
            if (!projeta(*f, p)) continue;
            p.profundidade = distancia[size_t(o)];
            r.corpos.push_back(std::move(p));
        }
    }
    for (const auto& t : cena.rotulos) r.rotulos.push_back({tela(t.ponto), t.texto, t.tipo, t.alinhamento, {}, true});
    r.tela = [m = v.matriz, meio, cx, cy, e = r.escala](const QVector3D& p) {
        const QVector3D q = m.map(p);
        return QPointF(meio.x() + (q.x() - cx) * e, meio.y() - (q.y() - cy) * e);
    };
    return r;
}

void ArrumaRotulos(std::vector<RotuloProjetado>& rotulos, const QRectF& area,
                   const std::function<QSizeF(const QString&)>& medida, double folga) {
    for (auto& r : rotulos) {
        const QSizeF t = medida(r.texto);
        QPointF canto(r.ponto.x() - t.width() / 2, r.ponto.y() - t.height() / 2);
        if (r.alinhamento & Qt::AlignRight) canto.setX(r.ponto.x() - folga - t.width());
        else if (r.alinhamento & Qt::AlignLeft) canto.setX(r.ponto.x() + folga);
        if (r.alinhamento & Qt::AlignTop) canto.setY(r.ponto.y() + folga);
        else if (r.alinhamento & Qt::AlignBottom) canto.setY(r.ponto.y() - folga - t.height());
        // inside the area, its left and top edges first when it is the larger
        canto.setX(std::max(area.left(), std::min(canto.x(), area.right() - t.width())));
        canto.setY(std::max(area.top(), std::min(canto.y(), area.bottom() - t.height())));
        r.caixa = QRectF(canto, t);
        r.visivel = true;
    }
    // a pixel apart at least
    const auto tocam = [](const RotuloProjetado* a, const RotuloProjetado* b) {
        return a->caixa.adjusted(-1, -1, 1, 1).intersects(b->caixa);
    };
    // each kind thinned on its own, the values first; then a category label that would still
    // touch a value label is left out (a view along an axis puts all of one kind on one spot)
    std::vector<const RotuloProjetado*> mantidos;
    for (TipoRotulo tipo : {TipoRotulo::Valor, TipoRotulo::Categoria}) {
        std::vector<RotuloProjetado*> grupo;
        for (auto& r : rotulos)
            if (r.tipo == tipo) grupo.push_back(&r);
        const size_t n = grupo.size();
        size_t passo = 1;
        for (; passo < n; ++passo) {
            bool toca = false;
            for (size_t i = 0; i < n && !toca; i += passo)
                for (size_t j = 0; j < i && !toca; j += passo) toca = tocam(grupo[i], grupo[j]);
            if (!toca) break;
        }
        const size_t antes = mantidos.size();
        for (size_t i = 0; i < n; ++i) {
            grupo[i]->visivel = i % passo == 0;
            for (size_t k = 0; k < antes && grupo[i]->visivel; ++k)
                if (tocam(grupo[i], mantidos[k])) grupo[i]->visivel = false;
            if (grupo[i]->visivel) mantidos.push_back(grupo[i]);
        }
    }
}

std::vector<QRectF> FaixasCortina(const QPolygonF& poligono) {
    std::vector<QRectF> faixas;
    if (poligono.size() < 3) return faixas;
    const QRectF caixa = poligono.boundingRect();
    const int topo = int(std::floor(caixa.top())), fim = int(std::ceil(caixa.bottom()));
    // the spans of a row: half the edges that cross the line through the row's pixel centres
    const auto trechos = [&](int linha) {
        const double y = linha + 0.5;
        int cruzam = 0;
        for (int i = 0; i < poligono.size(); ++i) {
            const QPointF& a = poligono[i];
            const QPointF& b = poligono[(i + 1) % poligono.size()];
            if ((a.y() <= y) != (b.y() <= y)) ++cruzam;
        }
        return cruzam / 2;
    };
    const auto fecha = [&](int de, int ate) { faixas.emplace_back(caixa.left() - 1, de, caixa.width() + 2, ate - de); };
    int inicio = topo, soma = 0;
    for (int linha = topo; linha < fim; ++linha) {
        const int n = trechos(linha);
        if (soma + n > kTrechosPorFaixa && linha > inicio) {
            fecha(inicio, linha);
            inicio = linha;
            soma = 0;
        }
        soma += n;
    }
    if (fim > inicio) fecha(inicio, fim);
    return faixas;
}

}  // namespace ledra::ui
