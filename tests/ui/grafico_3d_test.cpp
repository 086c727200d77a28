// The chart window's 3-D types driven as a person would: two accounts charted through the
// properties dialog, each 3-D type applied with "&Aplicar" and compared with its 2-D form and
// with itself turned, raised and projected otherwise; the chart saved and read back draws the
// same; "3D Barra" written as a PDF and printed through "Imprimir Modelo" lands on the page within
// the page setup's margins and shows the picture of the screen; the page layout "de Impressão"
// lays the chart out at the page's proportions, "de Vídeo" stretches the screen's picture. Ten
// accounts at the window's size: a colour each in every 2-D type, each legend name whole on the
// screen and on paper. The fills of a 3-D line or step frame, counted: each curtain filled once,
// whole, without antialiasing, in bands that Qt's raster engine fills without its thread pool.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "core/Textos.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "models/ModeloGrafico.h"
#include "models/ui/ModeloGrafico.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/ui/JanelaProgresso.h"
#include "platform/workbook/ui/ProgressoQt.h"
#include "shell/ui/SelectPrinter.h"
#include "support/DialogoRoteiro.h"
#include "support/DispositivoGravado.h"
#include "support/JanelaTeste.h"
#include "support/PaginaGrafico.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

// The share of pixels that two pictures of one size show in clearly different colours.
double Diferenca(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 1;
    long diferentes = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())}) > 40) ++diferentes;
        }
    return double(diferentes) / (double(a.width()) * a.height());
}

// A small grey picture, to compare the page with the screen whatever their resolutions.
QImage Miniatura(const QImage& imagem) {
    return imagem.convertToFormat(QImage::Format_RGB32)
        .scaled(64, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}

double DistanciaMedia(const QImage& a, const QImage& b) {
    double soma = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) soma += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return soma / (double(a.width()) * a.height());
}

// The width over the height of the pie: the most strongly coloured pixels in one row, and in one
// column (the legend's mark and the texts are small or grey beside the disc).
double ProporcaoPizza(const QImage& imagem) {
    std::vector<int> linhas(size_t(imagem.height())), colunas(size_t(imagem.width()));
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            if (c.hsvSaturation() < 90 || c.value() < 60) continue;
            ++linhas[size_t(y)], ++colunas[size_t(x)];
        }
    const int largura = *std::max_element(linhas.begin(), linhas.end()), altura = *std::max_element(colunas.begin(), colunas.end());
    return altura > 0 ? double(largura) / altura : 0;
}

// Each account's colour in a 2-D chart, in the accounts' order: the line's, the area's, the bar's
// or the slice's.
std::vector<QColor> CoresDasContas(QChart* c) {
    std::vector<QColor> cores;
    for (QAbstractSeries* serie : c->series()) {
        if (auto* barras = qobject_cast<QAbstractBarSeries*>(serie))
            for (QBarSet* b : barras->barSets()) cores.push_back(b->color());
        else if (auto* pizza = qobject_cast<QPieSeries*>(serie))
            for (QPieSlice* f : pizza->slices()) cores.push_back(f->color());
        else if (auto* area = qobject_cast<QAreaSeries*>(serie))
            cores.push_back(area->color());
        else if (auto* linha = qobject_cast<QLineSeries*>(serie))
            cores.push_back(linha->color());
    }
    return cores;
}

// A paint device that keeps the fills a frame makes: each fill's polygons (one per closed piece),
// its brush, whether it has an outline, whether it is antialiased, and the clip it is drawn in.
// Lines, rectangles and texts are left out: only shapes filled with a brush are kept.
class MotorContado : public QPaintEngine {
public:
    struct Preenchimento {
        QList<QPolygonF> poligonos;
        QColor cor;
        bool contorno = false, suave = false;
        QRectF recorte;  // empty: not clipped
    };
    std::vector<Preenchimento> feitos;

    MotorContado() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPolygon(const QPointF* pontos, int n, PolygonDrawMode modo) override {
        if (modo != PolylineMode) Guarda({QPolygonF(QList<QPointF>(pontos, pontos + n))});
    }
    void drawPath(const QPainterPath& caminho) override { Guarda(caminho.toSubpathPolygons()); }
    Type type() const override { return QPaintEngine::User; }

private:
    void Guarda(QList<QPolygonF> poligonos) {
        const QPainter* p = painter();
        feitos.push_back({std::move(poligonos), p->brush().color(), p->pen().style() != Qt::NoPen,
                          p->testRenderHint(QPainter::Antialiasing), p->hasClipping() ? p->clipBoundingRect() : QRectF()});
    }
};

using DispositivoContado = ledra::teste::DispositivoGravado<MotorContado>;

// The runs of pixels that a fill without antialiasing (odd and even) makes in the pixel rows from
// `de` to `ate`: in each row, half the polygon's edges that cross the line through its pixels'
// centres.
int Trechos(const QPolygonF& pol, int de, int ate) {
    int soma = 0;
    for (int linha = de; linha < ate; ++linha) {
        const double y = linha + 0.5;
        int cruzam = 0;
        for (int i = 0; i < pol.size(); ++i)
            if ((pol[i].y() <= y) != (pol[(i + 1) % pol.size()].y() <= y)) ++cruzam;
        soma += cruzam / 2;
    }
    return soma;
}

// The most rows one after the other within `tinta` that hold no ink (as teste::Tinta sees it).
int MaiorFaixaVazia(const QImage& imagem, const QRect& tinta) {
    int maior = 0, corrida = 0;
    for (int y = tinta.top(); y <= tinta.bottom(); ++y) {
        bool vazia = true;
        for (int x = tinta.left(); x <= tinta.right() && vazia; ++x) {
            const QColor c = imagem.pixelColor(x, y);
            vazia = std::min({c.red(), c.green(), c.blue()}) > 160;
        }
        corrida = vazia ? corrida + 1 : 0;
        maior = std::max(maior, corrida);
    }
    return maior;
}

// The pixels of the picture in `cor` (the legend's marks are solid squares of their colour).
int PixelsDaCor(const QImage& imagem, const QColor& cor) {
    int n = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (imagem.pixelColor(x, y).rgb() == cor.rgb()) ++n;
    return n;
}

}  // namespace

class TesteGrafico3D : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<teste::SessaoDemo> demo;
    std::unique_ptr<ProgressoQt> progresso;
    teste::DialogoRoteiro dialogo;
    QTemporaryDir pasta;

    Sessao& S() { return demo->S(); }
    std::string Arquivo(const char* nome) { return pasta.filePath(QString::fromUtf8(nome)).toStdString(); }

    // Analytic accounts whose thirteen balances are not all zero: number and description.
    std::vector<std::pair<QString, QString>> ContasComValores(size_t quantas) {
        std::vector<std::pair<QString, QString>> r;
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("Conta");
        for (p.MoveFirst(); !p.Eof() && r.size() < quantas; p.MoveNext()) {
            if (p.Campo(db::campos::Plano::Tipo).ComoTexto() != "A") continue;
            const auto v = ValoresContaGrafico(S(), 0);
            if (std::all_of(v.begin(), v.end(), [](double x) { return x == 0; })) continue;
            r.push_back({QString::fromStdString(p.Campo(db::campos::Plano::Conta).ComoTexto()),
                         QString::fromStdString(TiraEspacos(p.Campo(db::campos::Plano::Descricao).ComoTexto()))});
        }
        return r;
    }

    std::unique_ptr<ModeloGrafico> Janela() {
        auto* w = static_cast<ModeloGrafico*>(ModeloGrafico::Cria(S(), nullptr));
        if (!w) return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<ModeloGrafico> j(w);
        j->resize(640, 480);
        j->show();
        QApplication::processEvents();
        return j;
    }

    QImage Tela(ModeloGrafico& j) {
        QApplication::processEvents();
        return j.Grafico()->viewport()->grab().toImage();
    }

    // Opens the properties dialog, puts the accounts in the grid, runs `passos` with a function
    // that clicks a control by name and one that applies and gives back the chart as shown, and
    // closes the dialog with `fim` ("ssOk" or "ssFechar").
    template <typename F>
    void NoDialogo(ModeloGrafico& j, const std::vector<std::pair<QString, QString>>& contas, F passos, const char* fim = "ssOk") {
        teste::QuandoAbrir<frmGrafico>([&, passos, fim](frmGrafico* d) {
            for (size_t i = 0; i < contas.size(); ++i) {
                d->Grade()->item(int(i), 0)->setText(contas[i].first);
                d->Grade()->item(int(i), 1)->setText(contas[i].second);
            }
            const auto clica = [d](const QString& nome) {
                auto* b = d->findChild<QAbstractButton*>(nome);
                if (b) QTest::mouseClick(b, Qt::LeftButton);
            };
            const auto slider = [d](int i, int valor) {
                if (auto* s = d->findChild<QSlider*>(QStringLiteral("slGira_%1").arg(i))) s->setValue(valor);
            };
            const auto aplica = [&, clica] {
                clica("ssAplicar");
                return Tela(j);
            };
            passos(clica, slider, aplica);
            clica(QString::fromUtf8(fim));
        });
        j.Ferramenta("ID_03")->trigger();
    }

private slots:
    void init() {
        demo = std::make_unique<teste::SessaoDemo>(3, 20);
        progresso = std::make_unique<ProgressoQt>(nullptr);
        S().BarraProgresso = progresso.get();
        S().Dialogo = &dialogo;
        dialogo.respostas.clear();
    }
    void cleanup() {
        S().BarraProgresso = nullptr;
        progresso.reset();
        demo.reset();
    }

    // Each 3-D type at the new model's view (60°, 30°, "Perspectiva") differs from its 2-D form,
    // and "&Aplicar" redraws it for another rotation, elevation and projection; set back, the
    // picture is the one it was. The chart saved and opened again draws the same.
    void CadaTipo3DComSuaVista() {
        auto j = Janela();
        QVERIFY(j);
        const auto contas = ContasComValores(2);
        QCOMPARE(int(contas.size()), 2);
        const std::pair<int, int> tipos[] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {10, 11}, {12, 1}, {13, 14}};
        struct Figuras {
            QImage plana, base, rotacao, elevacao, obliqua, ortogonal, outraVez;
        };
        std::vector<Figuras> figuras;
        QImage ultima;
        NoDialogo(*j, contas, [&](auto clica, auto slider, auto aplica) {
            for (const auto& [tipo, plano] : tipos) {
                Figuras f;
                clica(QStringLiteral("optGrafico_%1").arg(plano));
                f.plana = aplica();
                clica(QStringLiteral("optGrafico_%1").arg(tipo));
                f.base = aplica();
                slider(0, 30);
                f.rotacao = aplica();
                slider(0, 60);
                slider(1, 60);
                f.elevacao = aplica();
                slider(1, 30);
                clica("optAngulo_1");
                f.obliqua = aplica();
                clica("optAngulo_2");
                f.ortogonal = aplica();
                clica("optAngulo_0");
                f.outraVez = aplica();
                figuras.push_back(f);
            }
            // what is kept: "3D Área", oblique, turned and raised otherwise
            clica("optGrafico_4");
            clica("optAngulo_1");
            slider(0, 45);
            slider(1, 20);
            ultima = aplica();
        });
        QCOMPARE(int(figuras.size()), 7);
        QCOMPARE(j->Motor().Grafico.Colunas.size(), size_t(2));
        for (size_t i = 0; i < figuras.size(); ++i) {
            const Figuras& f = figuras[i];
            const QByteArray caso = "tipo " + QByteArray::number(tipos[i].first);
            QVERIFY2(!f.base.isNull() && f.base.size() == f.plana.size(), caso);
            QVERIFY2(Diferenca(f.base, f.plana) > 0.05, caso + ": como o 2D");
            QVERIFY2(Diferenca(f.base, f.rotacao) > 0.002, caso + ": a rotação não muda a figura");
            QVERIFY2(Diferenca(f.base, f.elevacao) > 0.002, caso + ": a elevação não muda a figura");
            QVERIFY2(Diferenca(f.base, f.obliqua) > 0.002, caso + ": o oblíquo não muda a figura");
            QVERIFY2(Diferenca(f.base, f.ortogonal) > 0.002, caso + ": o ortogonal não muda a figura");
            QVERIFY2(Diferenca(f.obliqua, f.ortogonal) > 0.002, caso + ": oblíquo e ortogonal iguais");
            QVERIFY2(f.outraVez == f.base, caso + ": a mesma vista, outra figura");
        }
        // stored, saved and read back: the same picture
        QCOMPARE(int(S().ConfiguracaoPagina.TipoGrafico), 4);
        QCOMPARE(int(S().ConfiguracaoPagina.ProjecaoGrafico), 1);
        const QImage antes = Tela(*j);
        QVERIFY(antes == ultima);
        dialogo.respostas = {Arquivo("tres.Cht")};
        j->Ferramenta("ID_17")->trigger();
        j->Ferramenta("ID_01")->trigger();
        QVERIFY(Diferenca(Tela(*j), antes) > 0.05);
        dialogo.respostas = {Arquivo("tres.Cht")};
        j->Ferramenta("ID_15")->trigger();
        QCOMPARE(j->Motor().Grafico.Rotacao, 45);
        QCOMPARE(j->Motor().Grafico.Elevacao, 20);
        QVERIFY(Tela(*j) == antes);
        QVERIFY(j->close());
    }

    // Ten accounts named at length (about forty characters) at the window's own size (640 × 480):
    // in "2D Linha", and in every other 2-D type, each account has a colour of its own, the same in
    // every type, which the screen shows; the legend stands above the plot, as tall as its lines;
    // and each account's name stands whole on the screen ("de Vídeo" puts the screen's picture on
    // the page) and on paper laid out anew ("de Impressão"), never cut to "Ba…".
    void DezContasDezCoresNomesInteiros() {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext"), pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftotext.isEmpty() || pdftoppm.isEmpty()) QSKIP("pdftotext ou pdftoppm ausente (poppler-utils)");
        auto j = Janela();
        QVERIFY(j);
        auto contas = ContasComValores(10);
        QCOMPARE(int(contas.size()), 10);
        // each named at length in the dialog's "Descrição do Usuário", as a person may
        const char* const longos[] = {
            "Banco do Brasil S.A. - conta movimento", "Caixa Econômica Federal - aplicações",
            "Duplicatas a receber de clientes nacionais", "Fornecedores de matérias-primas e insumos",
            "Despesas com propaganda e publicidade", "Salários e ordenados a pagar do pessoal",
            "Receita bruta de vendas de mercadorias", "Impostos e contribuições a recolher",
            "Aluguéis de imóveis e condomínios pagos", "Comissões sobre vendas a representantes"};
        for (size_t k = 0; k < contas.size(); ++k) contas[k].second = QString::fromUtf8(longos[k]);
        int n = 0;
        std::vector<QColor> primeiras;
        // "2D Linha", "2D Área", "2D Digital", "2D Radar", "2D Barra", "2D Horizontal", "2D Pizza", "2D Rosca"
        for (int tipo : {3, 5, 7, 18, 1, 11, 14, 15}) {
            const QByteArray caso = "tipo " + QByteArray::number(tipo);
            NoDialogo(*j, contas, [&](auto clica, auto, auto aplica) {
                clica(QStringLiteral("optGrafico_%1").arg(tipo));
                aplica();
            });
            QCOMPARE(j->Motor().Grafico.Tipo, tipo);
            QCOMPARE(j->Motor().Grafico.Colunas.size(), size_t(10));
            const QImage tela = Tela(*j);
            QChart* c = j->Grafico()->chart();
            const std::vector<QColor> cores = CoresDasContas(c);
            QCOMPARE(int(cores.size()), 10);
            for (size_t a = 0; a < cores.size(); ++a) {
                for (size_t b = 0; b < a; ++b)
                    QVERIFY2(cores[a] != cores[b], caso + ": contas " + QByteArray::number(b + 1) + " e " + QByteArray::number(a + 1) + " da mesma cor");
                QVERIFY2(PixelsDaCor(tela, cores[a]) >= 20, caso + ": a cor da conta " + QByteArray::number(a + 1) + " não aparece");
            }
            // each account keeps its colour from one type to the next
            if (primeiras.empty()) primeiras = cores;
            QVERIFY2(cores == primeiras, caso + ": outras cores que as do 2D Linha");
            if (tipo != 14 && tipo != 15)
                QVERIFY2(c->legend()->geometry().bottom() <= c->plotArea().top(), caso + ": a legenda sobre o gráfico");
            for (const bool impressao : {false, true}) {
                const QByteArray rotulo = caso + (impressao ? " de Impressão" : " de Vídeo");
                S().ConfiguracaoPagina.LeiauteImpressao = impressao;
                j->Motor().DepoisConfiguraPagina(true);
                Tela(*j);
                const QString arquivo = pasta.filePath(QStringLiteral("nomes%1.pdf").arg(++n));
                QVERIFY2(j->GravaPdf(arquivo), rotulo);
                QProcess texto;
                texto.start(pdftotext, {"-raw", arquivo, "-"});
                QVERIFY2(texto.waitForFinished(60000) && texto.exitCode() == 0, rotulo);
                const QString lido = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
                QVERIFY2(!lido.contains(QChar(0x2026)), rotulo + ": " + lido.toUtf8());
                for (const auto& [numero, nome] : contas)
                    QVERIFY2(lido.contains(nome.simplified()), rotulo + ": sem \"" + nome.toUtf8() + "\" em " + lido.toUtf8());
                // the legend as tall as its lines: no empty band between it and the plot (the pie
                // keeps Qt's own place within its plot)
                if (tipo == 14 || tipo == 15) continue;
                const QImage pagina = teste::PrimeiraPagina(pdftoppm, arquivo, pasta.filePath(QStringLiteral("nomes%1").arg(n)), 50);
                QVERIFY2(!pagina.isNull(), rotulo);
                const QRect tinta = teste::Tinta(pagina);
                const int vazio = MaiorFaixaVazia(pagina, tinta);
                QVERIFY2(vazio < tinta.height() * 0.15, rotulo + ": faixa vazia de " + QByteArray::number(vazio) + " em " + QByteArray::number(tinta.height()));
            }
        }
        j->Motor().Acesso = 2;  // nothing to ask at the close
        QVERIFY(j->close());
    }

    // A frame of "3D Linha" and of "3D Digital" with ten accounts, as the screen paints it, the
    // fills it makes counted: each account's curtain (its see-through fill without an outline) is
    // one polygon, its whole outline and not the pieces under each month, filled without
    // antialiasing; drawn in bands of pixel rows, each band making fewer runs of pixels than the 96
    // from which Qt's raster engine hands a fill to its thread pool and waits for it; the bands
    // cover the curtain's rows once. Two sets of accounts: waves that cross zero, and steep ones
    // (zero at "Ini", the greatest value from "Jan" on).
    void CortinaNumSoPreenchimentoEmFaixas() {
        for (const bool ondas : {true, false}) {
            DadosGrafico g;
            for (int k = 0; k < 10; ++k) {
                DadosGrafico::Coluna c{"Conta " + std::to_string(k + 1), {}};
                for (int r = 0; r < kLinhasGrafico; ++r)
                    c.Valores[size_t(r)] = ondas ? std::round(20000 + 9000 * k + 30000 * std::sin(r * 0.7 + k) - (k == 3 ? 60000 : 0))
                                                 : (r == 0 ? 0 : 50000.0 * (k + 1));
                g.Colunas.push_back(c);
            }
            for (int tipo : {2, 6}) {
                g.Tipo = tipo;
                const QByteArray caso = QByteArray(ondas ? "ondas" : "íngremes") + ", tipo " + QByteArray::number(tipo);
                DispositivoContado tela(QSize(1400, 900));
                {
                    QPainter p(&tela);
                    DesenhaGrafico3D(p, QRectF(0, 0, 1400, 900), g);
                }
                std::map<QRgb, std::vector<const MotorContado::Preenchimento*>> cortinas;
                for (const auto& f : tela.motor.feitos)
                    if (!f.contorno && f.cor.alpha() < 255) cortinas[f.cor.rgb()].push_back(&f);
                QVERIFY2(cortinas.size() == 10, caso + ": " + QByteArray::number(int(cortinas.size())) + " cortinas");
                for (const auto& [cor, feitos] : cortinas) {
                    const QPolygonF contorno = feitos.front()->poligonos.value(0);
                    const QRectF caixa = contorno.boundingRect();
                    const int topo = int(std::floor(caixa.top())), fim = int(std::ceil(caixa.bottom()));
                    std::vector<int> vezes(size_t(std::max(0, fim - topo)));
                    for (const auto* f : feitos) {
                        QVERIFY2(f->poligonos.size() == 1 && f->poligonos[0] == contorno && contorno.size() > 4,
                                 caso + ": a cortina em pedaços");
                        QVERIFY2(!f->suave, caso + ": cortina suavizada");
                        const int de = std::max(topo, int(std::lround(f->recorte.top())));
                        const int ate = std::min(fim, int(std::lround(f->recorte.bottom())));
                        const int trechos = Trechos(contorno, de, ate);
                        QVERIFY2(trechos < 96, caso + ": " + QByteArray::number(trechos) + " trechos numa faixa");
                        for (int linha = de; linha < ate; ++linha) ++vezes[size_t(linha - topo)];
                    }
                    for (size_t i = 0; i < vezes.size(); ++i)
                        if (Trechos(contorno, topo + int(i), topo + int(i) + 1) > 0)
                            QVERIFY2(vezes[i] == 1, caso + ": linha " + QByteArray::number(topo + int(i)) + " preenchida " +
                                                        QByteArray::number(vezes[i]) + " vezes");
                }
            }
        }
    }

    // "3D Barra" on paper, written by "Salvar PDF" and printed by "Imprimir Modelo" to a PDF
    // printer: the page has the setup's orientation and margins, the ink lies where the chart's
    // place within the margins puts it, and the page shows the 3-D picture of the screen, not the
    // 2-D one.
    void Barra3DNoPapelDentroDasMargens() {
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm ausente (poppler-utils)");
        auto j = Janela();
        QVERIFY(j);
        const auto contas = ContasComValores(2);
        QCOMPARE(int(contas.size()), 2);
        QImage plana, tresD;
        NoDialogo(*j, contas, [&](auto clica, auto, auto aplica) {
            clica("optGrafico_1");
            plana = aplica();
            clica("optGrafico_0");
            tresD = aplica();
        });
        QCOMPARE(j->Motor().Grafico.Tipo, 0);
        j->Motor().Acesso = 2;  // nothing to ask at the close
        QVERIFY(Diferenca(plana, tresD) > 0.05);

        const double mm = MilimetrosPorUnidadeMargem(SelectPrinter::MedidaDoLocal());
        const struct {
            int orientacao, escala, esquerda, superior, direita, inferior;
        } casos[] = {
            {1, 2, 5, 6, 2, 1},  // landscape, fitted to the area within the margins
            {0, 0, 2, 3, 1, 1},  // portrait, the size shown, not centred
        };
        int n = 0;
        for (const auto& k : casos) {
            TipoConfiguracaoPagina& c = S().ConfiguracaoPagina;
            c.Orientacao = k.orientacao;
            c.Escala = k.escala;
            c.MargemEsquerda = k.esquerda;
            c.MargemSuperior = k.superior;
            c.MargemDireita = k.direita;
            c.MargemInferior = k.inferior;
            c.CentrarHorizontal = c.CentrarVertical = false;
            j->Motor().DepoisConfiguraPagina(true);
            for (const bool imprime : {false, true}) {
                const QByteArray rotulo = QByteArray::number(++n) + (imprime ? " impresso" : " PDF");
                const QString arquivo = pasta.filePath(QStringLiteral("pagina%1.pdf").arg(n));
                if (imprime) {
                    // the print dialog's part: a PDF printer; the page as it comes to the dialog
                    QPageLayout pedida;
                    j->EscolheImpressora = [&](QPrinter& impressora) {
                        pedida = impressora.pageLayout();
                        impressora.setOutputFormat(QPrinter::PdfFormat);
                        impressora.setOutputFileName(arquivo);
                        return true;
                    };
                    j->Ferramenta("ID_14")->trigger();
                    QCOMPARE(pedida.orientation(), k.orientacao == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
                    const QMarginsF m = pedida.margins(QPageLayout::Millimeter);
                    QVERIFY2(std::abs(m.left() - k.esquerda * mm) < 0.5, rotulo);
                    QVERIFY2(std::abs(m.top() - k.superior * mm) < 0.5, rotulo);
                    QVERIFY2(std::abs(m.right() - k.direita * mm) < 0.5, rotulo);
                    QVERIFY2(std::abs(m.bottom() - k.inferior * mm) < 0.5, rotulo);
                } else {
                    QVERIFY2(j->GravaPdf(arquivo), rotulo);
                }
                // page 1 at 50 dots per inch
                constexpr double kPontos = 50;
                const QImage pagina = teste::PrimeiraPagina(pdftoppm, arquivo, pasta.filePath(QStringLiteral("pagina%1").arg(n)), kPontos);
                QVERIFY2(!pagina.isNull(), rotulo);
                QCOMPARE(pagina.width() > pagina.height(), k.orientacao == 1);
                const QRect tinta = teste::Tinta(pagina);
                QVERIFY2(!tinta.isEmpty(), rotulo);
                // the chart's place: the area within the margins, or the size shown from the top
                // left margins
                QWidget* tela = j->Grafico()->viewport();
                const QRectF area = teste::LugarDoGrafico(pagina, kPontos, mm, k.escala, k.esquerda, k.superior, k.direita, k.inferior, tela);
                const QByteArray fora = teste::TintaForaDoLugar(rotulo, tinta, teste::TintaEsperada(area, teste::Tinta(tresD), tela));
                QVERIFY2(fora.isEmpty(), fora);
                // the picture on the page is the screen's 3-D one
                const QImage papel = Miniatura(pagina.copy(area.toRect()));
                const double comTresD = DistanciaMedia(papel, Miniatura(tresD));
                const double comPlana = DistanciaMedia(papel, Miniatura(plana));
                const QByteArray distancias = rotulo + ": " + QByteArray::number(comTresD) + " do 3D, " + QByteArray::number(comPlana) + " do 2D";
                QVERIFY2(comTresD < 8 && comTresD * 2 < comPlana, distancias);
            }
        }
        QVERIFY(j->close());
    }

    // "Leiaute" on a portrait page fitted whole ("Ajuste automático"), far from the screen's
    // proportions: "de Vídeo" stretches the screen's picture, the pie with it; "de Impressão"
    // lays the chart out at the page's proportions, so the page differs and the pie keeps the
    // shape it has on the screen: round in "2D Pizza", the disc as seen from 30° in "3D Pizza".
    void LeiauteDeImpressaoMantemAPizza() {
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm ausente (poppler-utils)");
        auto j = Janela();
        QVERIFY(j);
        const auto contas = ContasComValores(1);
        QCOMPARE(int(contas.size()), 1);
        int n = 0;
        for (int tipo : {14, 13}) {
            QImage tela;
            NoDialogo(*j, contas, [&](auto clica, auto, auto aplica) {
                clica(QStringLiteral("optGrafico_%1").arg(tipo));
                tela = aplica();
            });
            QCOMPARE(j->Motor().Grafico.Tipo, tipo);
            const double naTela = ProporcaoPizza(tela);
            QVERIFY2(naTela > (tipo == 14 ? 0.95 : 1.2), QByteArray::number(naTela));
            TipoConfiguracaoPagina& c = S().ConfiguracaoPagina;
            c.Orientacao = 0;
            c.Escala = 2;
            QImage paginas[2];
            for (const bool impressao : {false, true}) {
                const QByteArray rotulo = "tipo " + QByteArray::number(tipo) + (impressao ? " de Impressão" : " de Vídeo");
                c.LeiauteImpressao = impressao;
                j->Motor().DepoisConfiguraPagina(true);
                const QString arquivo = pasta.filePath(QStringLiteral("leiaute%1.pdf").arg(++n));
                QVERIFY2(j->GravaPdf(arquivo), rotulo);
                QImage& pagina = paginas[impressao];
                pagina = teste::PrimeiraPagina(pdftoppm, arquivo, pasta.filePath(QStringLiteral("leiaute%1").arg(n)), 50);
                QVERIFY2(!pagina.isNull(), rotulo);
                const double proporcao = ProporcaoPizza(pagina);
                const QByteArray medidas = rotulo + ": " + QByteArray::number(proporcao) + " no papel, " + QByteArray::number(naTela) + " na tela";
                if (impressao) QVERIFY2(std::abs(proporcao / naTela - 1) < 0.04, medidas);
                else QVERIFY2(proporcao / naTela < 0.8, medidas);
            }
            QVERIFY(Diferenca(paginas[0], paginas[1]) > 0.02);
        }
        j->Motor().Acesso = 2;  // nothing to ask at the close
        QVERIFY(j->close());
    }
};

QTEST_MAIN(TesteGrafico3D)
#include "grafico_3d_test.moc"
