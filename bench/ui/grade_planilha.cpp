// The grid on a month of entries: a 16,300-row sheet loaded into the grid and shown (the rows
// laid out, the first screen painted), then scrolled to the end and painted again; and the same
// sheet written row by row with painting on, as the slow windows do. Run offscreen.
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include "PrincipalOffscreen.h"

#include <cstdlib>
#include <memory>
#include <string>

using namespace ledra;
using namespace ledra::planilha;

namespace {

// With this count, 168 rows get the taller height (multiples of 97) and 77 are hidden (multiples
// of 211). No row is both, since 97 × 211 = 20467 lies past the end.
constexpr int Linhas = 16300;

std::shared_ptr<Pasta> MesDeLancamentos() {
    auto p = std::make_shared<Pasta>();
    p->SetRepaint(false);
    p->SetMaxRow(Linhas);
    p->SetMaxCol(10);
    p->SetSelection(1, 6, Linhas, 7);
    p->SetNumberFormat("#,##0.00");
    for (int r = 1; r <= Linhas; ++r) {
        p->SetNumberRC(r, 1, r % 28 + 1);
        p->SetTextRC(r, 2, std::to_string(r % 9 + 1));
        p->SetTextRC(r, 3, "DOC" + std::to_string(r));
        p->SetTextRC(r, 4, "1.01.01." + std::to_string(r % 500));
        p->SetTextRC(r, 5, "Histórico do lançamento " + std::to_string(r));
        p->SetNumberRC(r, 6, r * 1.25);
        p->SetNumberRC(r, 7, r * 0.75);
        if (r % 97 == 0) p->SetRowHeight(r, 400);
        if (r % 211 == 0) p->SetRowHidden(r, true);
    }
    p->SetRepaint(true);
    return p;
}

// Renders the widget straight into an image of its own size, so the painting happens inside the
// call instead of waiting for a paint event from the event loop.
void Pinta(ledra::ui::GradePlanilha& g) {
    QImage img(g.size(), QImage::Format_RGB32);
    g.render(&img);
    benchmark::DoNotOptimize(img.bits());
}

// The sheet is built once, outside the timing. Each pass makes a new grid over it, so the time
// also includes constructing and destroying the widget.
void BM_CarregaEMostra16300Linhas(benchmark::State& st) {
    auto pasta = MesDeLancamentos();
    for (auto _ : st) {
        ledra::ui::GradePlanilha g;
        g.resize(1000, 700);
        g.DefinePasta(pasta);
        g.show();
        Pinta(g);
        benchmark::DoNotOptimize(g.Visao()->model()->rowCount());
    }
}
BENCHMARK(BM_CarregaEMostra16300Linhas)->Unit(benchmark::kMillisecond);

void BM_RolaAteOFimEPinta(benchmark::State& st) {
    auto pasta = MesDeLancamentos();
    ledra::ui::GradePlanilha g;
    g.resize(1000, 700);
    g.DefinePasta(pasta);
    g.show();
    for (auto _ : st) {
        auto* barra = g.Visao()->verticalScrollBar();
        // Passes alternate between the end and the top. Setting the maximum every time would move
        // the bar only once, and later passes would repaint an unmoved view; the reported time
        // therefore averages both directions.
        barra->setValue(barra->value() == barra->maximum() ? 0 : barra->maximum());
        Pinta(g);
    }
}
BENCHMARK(BM_RolaAteOFimEPinta)->Unit(benchmark::kMillisecond);

void BM_EscreveLinhaALinhaComPinturaLigada(benchmark::State& st) {
    for (auto _ : st) {
        ledra::ui::GradePlanilha g;
        g.resize(1000, 700);
        g.show();
        auto& p = g.SS();
        p.SetMaxCol(5);
        for (int r = 1; r <= Linhas; ++r) {
            p.SetMaxRow(r);
            for (int c = 1; c <= 5; ++c) p.SetTextRC(r, c, "x");
            // Pending events run at every 500th row, 32 times in all, the last at row 16000. The
            // remaining 300 rows are left to the refresh and paint after the loop.
            if (r % 500 == 0) QCoreApplication::processEvents();
        }
        g.Refresh();
        Pinta(g);
    }
}
BENCHMARK(BM_EscreveLinhaALinhaComPinturaLigada)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return ledra::bench::ExecutaOffscreen(argc, argv); }
