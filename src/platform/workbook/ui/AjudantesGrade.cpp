/*
 * Zooms grids and text boxes, sorts a grid, stretches one column over the free width and colours
 * sheet rows. The zoom state of a text box lives in two dynamic properties on the box itself, its
 * percent and its unzoomed point size, so the zoom and font functions agree without sharing an
 * object. MantemColunaEstendida repeats EstendeColuna through an event filter that belongs to the
 * grid.
 */
#include "platform/workbook/ui/AjudantesGrade.h"

#include "platform/RegistroErros.h"
#include "platform/workbook/ui/DesenhoPlanilha.h"
#include "platform/workbook/ui/GradePlanilha.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <utility>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>

namespace ledra::ui {

namespace {

// The font size a text box had at zoom 100, kept the first time its zoom changes.
constexpr const char* PropriedadeTamanhoBase = "ledraTamanhoBase";

// The size is computed from the stored base, not from the current font, so repeated steps do not
// compound: a base of 10 points gives 15 at zoom 150 and 10 again at 100.
void AplicaZoomTexto(QWidget* caixa, int zoom) {
    QVariant base = caixa->property(PropriedadeTamanhoBase);
    if (!base.isValid()) {
        base = caixa->font().pointSizeF();
        caixa->setProperty(PropriedadeTamanhoBase, base);
    }
    QFont f = caixa->font();
    f.setPointSizeF(std::max(1.0, base.toDouble() * zoom / 100.0));
    caixa->setFont(f);
}

}  // namespace

void AjustaZoom(const QString& sinal, QWidget* controle, RegistroErros* erros) {
    auto falha = [&](int numero, const char* descricao) {
        if (erros) erros->RegistraErro(numero, descricao);
    };
    if (!controle) return falha(91, "Controle inexistente para o zoom");
    try {
        const std::string s = sinal.toStdString();
        if (controle->objectName() == QStringLiteral("TX")) {
            QVariant atual = controle->property(PropriedadeZoom);
            int zoom = atual.isValid() ? atual.toInt() : 100;
            int novo = planilha::PassoZoom(zoom, s);
            controle->setProperty(PropriedadeZoom, novo);
            if (qobject_cast<QTextEdit*>(controle) || qobject_cast<QPlainTextEdit*>(controle))
                AplicaZoomTexto(controle, novo);
            return;
        }
        if (auto* grade = qobject_cast<GradePlanilha*>(controle)) {
            grade->SetViewScale(planilha::PassoZoom(grade->ViewScale(), s));
            return;
        }
        falha(438, "O controle não tem zoom");
    } catch (const std::exception& e) {
        if (erros) erros->RegistraErro(0, e.what());
    }
}

void DefineFonteTexto(QWidget* caixa, const QFont& fonte) {
    if (!caixa) return;
    // pointSizeF() is -1 for a font sized in pixels; the box's current point size then serves as
    // the base.
    const double base = fonte.pointSizeF() > 0 ? fonte.pointSizeF() : caixa->font().pointSizeF();
    // Replacing the base here makes later zoom steps scale from the new font rather than from the
    // one kept earlier.
    caixa->setProperty(PropriedadeTamanhoBase, base);
    const QVariant zoom = caixa->property(PropriedadeZoom);
    QFont f = fonte;
    f.setPointSizeF(std::max(1.0, base * (zoom.isValid() ? zoom.toInt() : 100) / 100.0));
    caixa->setFont(f);
}

double TamanhoFonteTexto(const QWidget* caixa) {
    if (!caixa) return 0;
    const QVariant base = caixa->property(PropriedadeTamanhoBase);
    return base.isValid() ? base.toDouble() : caixa->font().pointSizeF();
}

int OrdenaPlanilha(GradePlanilha& grade, int idJanela, int coluna, int linhaAtual) {
    // the rows are sorted with what is being typed, stored as Enter would; a value refused keeps
    // the edit open and nothing is sorted
    if (!grade.EncerraParaFerramenta()) return linhaAtual;
    int nova = planilha::OrdenaPlanilha(grade.SS(), idJanela, coluna, linhaAtual);
    grade.Refresh();
    grade.ShowActiveCell();
    return nova;
}

int32_t CorFaceBotao() { return planilha::ui::CorPasta(QApplication::palette().color(QPalette::Button)); }

int EstendeColuna(GradePlanilha& grade, int coluna, long larguraRolagem, int folga, int minimo) {
    planilha::Pasta& p = grade.SS();
    long largura = grade.TwipsDePixels(grade.width()) - folga;
    for (int c = 1; c <= p.MaxCol(); ++c)
        if (c != coluna && !p.ColHidden(c)) largura -= p.ColWidth(c);
    // A width of zero or less is replaced by the bar's size hint, which does not depend on the bar
    // being shown.
    if (larguraRolagem <= 0 && grade.Visao()) larguraRolagem = grade.TwipsDePixels(grade.Visao()->verticalScrollBar()->sizeHint().width());
    largura -= larguraRolagem;
    if (p.ShowRowHeading()) largura -= p.HdrWidth();
    // With a grid of 9000 twips, a `folga` of 45, other columns of 5000 in total, a bar of 255 and
    // headings of 600, 3100 is left; when the others take more than there is, the negative rest
    // becomes `minimo`.
    const int final = static_cast<int>(std::max<long>(largura, minimo));
    p.SetColWidth(coluna, final);
    return final;
}

namespace {

// Hears the grid's own resizes.
class ColunaEstendida : public QObject {
public:
    // The grid is the parent, so Qt deletes the filter along with it, and the grid reference
    // captured in `estende_` is not used after the grid is gone.
    ColunaEstendida(GradePlanilha& grade, std::function<void()> estende) : QObject(&grade), estende_(std::move(estende)) {
        grade.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // The base filter returns false, so the grid still handles its own resize event.
        if (e->type() == QEvent::Resize && o == parent()) estende_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> estende_;
};

}  // namespace

void MantemColunaEstendida(GradePlanilha& grade, int coluna, long larguraRolagem, int folga, int minimo,
                           std::function<bool()> quando) {
    new ColunaEstendida(grade, [&grade, coluna, larguraRolagem, folga, minimo, quando = std::move(quando)] {
        if (!quando || quando()) EstendeColuna(grade, coluna, larguraRolagem, folga, minimo);
    });
}

void CorLinhasPlanilha(GradePlanilha& grade, int n) { planilha::CorLinhasPlanilha(grade.SS(), n, CorFaceBotao()); }

}  // namespace ledra::ui
