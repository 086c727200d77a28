#pragma once
// The chart model window (command 157): the chart of up to ten accounts under the tool bar, and
// its properties dialog frmGrafico. Every rule is the engine's (models/ModeloGrafico.h); the
// window draws the chart and forwards the tools.
//
// The 2-D types are drawn with Qt Charts; the seven 3-D types, which Qt Charts cannot show, as a
// scene of faces (models/ui/Cena3D.h) painted with QPainter in the chart's projection, rotation
// and elevation, the same painting on the screen, the printer and a PDF. The "Digital" types are
// drawn as steps; the pies chart each account's total of the thirteen values. On paper the page
// setup's layout "de Vídeo" scales the screen's picture into the chart's place on the page, and
// "de Impressão" lays the chart out anew in that place, at its proportions.
#include <QChartView>
#include <QDialog>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "models/ModeloGrafico.h"
#include "platform/ui/FechamentoPerguntado.h"

class QAction;
class QButtonGroup;
class QChart;
class QLabel;
class QMenu;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QSlider;
class QTableWidget;
class QToolBar;

namespace ledra::ui {

// Builds the Qt chart for the chart's data, type and titles; a 3-D type as its 2-D form.
QChart* MontaGraficoQt(const DadosGrafico& grafico);

// Paints a 3-D type into `area`: the title, the legend, the walls with their gridlines, the data's
// solids back to front, the axes' labels and titles. Texts are sized in the painter's units, so a
// picture scaled onto paper keeps its proportions.
void DesenhaGrafico3D(QPainter& p, const QRectF& area, const DadosGrafico& grafico);

// The chart's view: Qt Charts for the 2-D types, DesenhaGrafico3D for the 3-D ones.
class VistaGrafico : public QChartView {
public:
    explicit VistaGrafico(QWidget* pai = nullptr) : QChartView(pai) {}
    // The chart to paint in 3-D; null for a 2-D type.
    void DefineTresD(const DadosGrafico* grafico);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const DadosGrafico* tresD_ = nullptr;
};

class ModeloGrafico : public QWidget, public FechamentoPerguntado {
    Q_OBJECT
public:
    ModeloGrafico(Sessao& sessao, QWidget* pai = nullptr);
    // Null when the user has no access to the command.
    static QWidget* Cria(Sessao& sessao, QWidget* pai);

    ModeloGraficoMotor& Motor() { return motor_; }
    QAction* Ferramenta(const std::string& id) const;
    VistaGrafico* Grafico() const { return vista_; }
    QToolBar* Barra() const { return barra_; }
    void CliqueFerramenta(const std::string& id);
    // The chart as an image and as a PDF page.
    bool GravaImagem(const QString& caminho);
    bool GravaPdf(const QString& caminho);
    // The page setup on a page to print or write: orientation and margins (in the unit of the
    // measurement setting); then the chart's place within the margins, in the device's units, by
    // the scale and the centring.
    void PreparaPagina(QPagedPaintDevice& pagina) const;
    QRectF AreaGrafico(const QPagedPaintDevice& pagina) const;
    // "Imprimir Modelo" asks for the printer here; unset, the print dialog. False cancels.
    std::function<bool(QPrinter&)> EscolheImpressora;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // A changed chart model asks to be saved.
    bool PerguntaAoFechar() override;

private:
    void Redesenha();
    void AtualizaFerramentas();
    void Imprime();
    void Desenha(QPainter& p, const QPagedPaintDevice& pagina);

    Sessao& s_;
    ModeloGraficoMotor motor_;
    QToolBar* barra_ = nullptr;
    VistaGrafico* vista_ = nullptr;
    QMenu* popup_ = nullptr;
    std::map<std::string, QAction*> acoes_;
    bool mostrada_ = false;
};

// The properties dialog ("Propriedades Gráficas"), modal over the chart window.
class frmGrafico : public QDialog {
    Q_OBJECT
public:
    frmGrafico(ModeloGraficoMotor& janela, QWidget* pai = nullptr);
    PropriedadesGrafico& Propriedades() { return *dados_; }
    QTableWidget* Grade() const { return grade_; }
    void Aplicar();
    void Ok();
    void Fechar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void MostraGrade();
    void MostraAngulos();
    void LeGrade();

    ModeloGraficoMotor& janela_;
    std::unique_ptr<PropriedadesGrafico> dados_;
    QButtonGroup* tipos_ = nullptr;
    QButtonGroup* valores_ = nullptr;
    QButtonGroup* angulos_ = nullptr;
    QSlider* sliders_[2] = {nullptr, nullptr};
    QLabel* rotulos_[4] = {nullptr, nullptr, nullptr, nullptr};
    QWidget* frameAngulo_ = nullptr;
    QTableWidget* grade_ = nullptr;
    bool preenchendo_ = false;
    bool encerrado_ = false;
};

// Shows the dialog modally.
void MostraFrmGrafico(ModeloGraficoMotor& janela, QWidget* pai);

}  // namespace ledra::ui
