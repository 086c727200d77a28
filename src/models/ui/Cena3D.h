#pragma once
// The 3-D chart types of the chart model as a scene of flat faces, and its projection onto a
// rectangle of the page or the screen. Pure geometry, no widget: the chart window paints what
// ProjetaCena3D gives back with QPainter, back to front, on the screen, the printer and a PDF.
//
// The scene, in its own units: categories (the thirteen rows, "Ini" to "Dez") one unit apart
// along x, values up along y, the rows of depth one unit each from z = 0 (the front) back to
// negative z; the horizontal bars put the categories up along y and the values along x. The
// walls stand behind the data: the back wall at the last row of depth, the left wall at the first
// category, both across the whole value axis, and the floor at the value zero, from which the bars
// rise and hang. When the axis has values below zero the floor is a see-through plane across the
// scene (for the horizontal bars, the upright plane at zero). Lines and steps hang a see-through
// curtain from their ribbon down to zero. The pie is a disc with thickness on the floor plane, its
// slices clockwise from the back as seen from above.
//
// The view: the rotation turns the eye about the scene's vertical axis (90 looks straight at the
// front, 0 along the categories from the right), the elevation lifts it (0 level, 90 from above).
// "Ortogonal" is a parallel picture: the scene turned about the upright axis by the rotation (the
// categories shorten but stay level) and each row of depth lifted by the elevation in a parallel
// shift, the farther the higher, so that the values keep one scale and a value read across the
// picture to the wall at its own depth is the value (the pie turns with the eye instead).
// "Perspectiva" puts the eye in that direction, but keeps the picture parallel to the front, as a
// camera with a shifted lens does: the categories run level and the values stand upright, so a
// bar's top reads straight across to the value on the wall at its own depth; the eye keeps the
// straight view's distance from the front, so the rows behind stay near the front row's size, and
// an eye that would stand more than 75° off the front stops there (the pie, which has no values to
// read, turns with the eye). "Oblíquo" keeps the front plane as it is and draws the depth as a
// shear, receding at the elevation's angle, as long as the rotation turns the eye away from the
// front.
#include <QMatrix4x4>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVector3D>

#include <functional>
#include <map>
#include <vector>

#include "models/ModeloGrafico.h"

namespace ledra::ui {

// The projections, as the chart model stores them.
enum ProjecaoGrafico { kPerspectiva = 0, kObliquo = 1, kOrtogonal = 2 };

// True for the seven 3-D types: 0, 2, 4, 6, 10, 12, 13.
bool TipoGrafico3D(int tipo);

// Which face of its solid a face is (for shading, and for a test to find the bars' fronts).
// Cortina: the see-through curtain from a line's or a step's ribbon down to zero.
enum class LadoFace { Frente, Tras, Topo, Base, Esquerda, Direita, Borda, Corte, Cortina };
enum class PapelFace { Parede, Corpo };

struct Face3D {
    std::vector<QVector3D> pontos;  // a flat convex polygon
    QVector3D normal;               // outward; faces of ribbons are seen from both sides
    PapelFace papel = PapelFace::Corpo;
    LadoFace lado = LadoFace::Frente;
    int serie = -1;       // the data column (account); -1 for a wall
    int categoria = -1;   // the data row (month); -1 for a wall or a pie slice
    int objeto = -1;      // the solid: its faces are drawn together, the hidden ones left out
    bool duasFaces = false;
    bool zero = false;  // the wall that is the plane of zero across the scene, drawn see-through
    // The edges to outline, edge i from point i to the next; empty, all of them. The pie's pieces
    // show only the slices' edges and the rim.
    std::vector<bool> arestas;
};

struct Solido3D {
    QVector3D ancora;  // the point that orders the solids by their distance from the eye
};

struct Linha3D {
    QVector3D a, b;
    bool zero = false;  // the value axis' zero when the axis has negative values
};

enum class TipoRotulo { Valor, Categoria };
struct Rotulo3D {
    QVector3D ponto;
    QString texto;
    TipoRotulo tipo = TipoRotulo::Valor;
    int alinhamento = 0;  // Qt::Alignment of the text against the projected point
};

struct Cena3D {
    int tipo = 0;
    bool pizza = false;
    bool horizontal = false;
    std::vector<Face3D> paredes;  // floor, back wall, left wall
    std::vector<Linha3D> linhas;  // the gridlines on the walls and floor
    std::vector<Face3D> faces;    // the data's solids
    // Each line's or step's curtain whole, by series: its outline in its plane, along the ribbon
    // from the first category to the last and back along zero. Its pieces among the faces order
    // it among the solids; the outline is what is filled, in one fill without inner edges.
    std::map<int, std::vector<QVector3D>> contornosCortina;
    std::vector<Solido3D> solidos;
    std::vector<Rotulo3D> rotulos;
    std::vector<QVector3D> ajuste;  // the points that must fit in the picture
    // the value axis
    double eixoMinimo = 0, eixoMaximo = 1, passo = 1;
    double extensao = 1;  // the axis' length in the scene (up, or along x for the horizontal bars)
    // Where a value stands along the value axis, in the scene's units (not held to the axis).
    float Posicao(double valor) const;
    // the pie: each slice's column and share of the whole (0..1)
    struct Fatia {
        int serie;
        double parte;
    };
    std::vector<Fatia> fatias;
};

// The scene of a 3-D type for the chart's data (any other type is built as "3D Barra").
Cena3D MontaCena3D(const DadosGrafico& grafico);

// The value axis: from min(0, least value) to max(0, greatest value), rounded out to whole steps
// of 1, 2 or 5 times a power of ten, about five steps. Without values, 0 to 1.
void EixoValores(double menor, double maior, double& minimo, double& maximo, double& passo);
// A value of that axis as its label: Brazilian marks, the decimals the step needs ("116.955").
QString NumeroEixo(double v, double passo);

// The view of the scene: the matrix from scene to the projection plane, and what orders depth.
struct Vista3D {
    QMatrix4x4 matriz;   // scene to normalized device coordinates (y up)
    bool perspectiva = false;
    QVector3D olho;      // perspective: the eye
    QVector3D paraOlho;  // otherwise: the unit direction toward the viewer
    QVector3D centro;
    // Distance from the viewer: larger is farther.
    double Profundidade(const QVector3D& p) const;
};
Vista3D MontaVista3D(const Cena3D& cena, int projecao, int rotacao, int elevacao);

struct PoligonoProjetado {
    QPolygonF pontos;
    double profundidade = 0;
    PapelFace papel = PapelFace::Corpo;
    LadoFace lado = LadoFace::Frente;
    int serie = -1, categoria = -1;
    QVector3D normal;  // in the scene, for the shading
    std::vector<bool> arestas;  // as the face's
    bool zero = false;          // as the face's
};
struct LinhaProjetada {
    QPointF a, b;
    bool zero = false;
};
struct RotuloProjetado {
    QPointF ponto;
    QString texto;
    TipoRotulo tipo = TipoRotulo::Valor;
    int alinhamento = 0;
    // set by ArrumaRotulos: the text's box, and whether it is drawn
    QRectF caixa;
    bool visivel = true;
};
struct CenaProjetada {
    std::vector<PoligonoProjetado> paredes;  // drawn first
    std::vector<LinhaProjetada> linhas;      // on the walls, drawn over them
    std::vector<PoligonoProjetado> corpos;   // back to front; the faces turned away left out
    std::vector<RotuloProjetado> rotulos;    // drawn last
    double escala = 1;                       // device units per projected unit
    std::function<QPointF(const QVector3D&)> tela;  // a point of the scene as drawn
};

// Projects the scene for the view and fits it, centred and in its proportions, into `area`
// (device coordinates, y down).
CenaProjetada ProjetaCena3D(const Cena3D& cena, int projecao, int rotacao, int elevacao, const QRectF& area);

// Qt's raster engine hands a fill that makes more than about a hundred spans (the runs of pixels
// it fills, one or more to a pixel row) to its thread pool in pieces, and waits for them; on a
// busy machine the hand-off costs more than the fill, and a curtain is the tallest fill of its
// frame. These are the bands of device rows into which a polygon filled without antialiasing (odd
// and even) is cut so that each makes at most kTrechosPorFaixa spans, which the engine fills
// itself: a band is a whole number of rows, the bands follow one another from the polygon's top
// row to its bottom one, and reach a pixel beyond it at the sides.
constexpr int kTrechosPorFaixa = 64;
std::vector<QRectF> FaixasCortina(const QPolygonF& poligono);

// Places the labels: each one's box, of the size `medida` gives, beside its point on the side its
// alignment names, `folga` away; a box that falls outside `area` moved inside it. Where the
// category labels, or the value labels, would touch one another, only every second of them is
// kept, or every third, and so on, the first always; a category label that still touches a value
// label is left out.
void ArrumaRotulos(std::vector<RotuloProjetado>& rotulos, const QRectF& area,
                   const std::function<QSizeF(const QString&)>& medida, double folga);

}  // namespace ledra::ui
