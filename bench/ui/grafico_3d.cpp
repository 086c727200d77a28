// One frame of each 3-D chart type, ten accounts by thirteen months, painted at 1400 × 900 as the
// chart window paints it (antialiased, offscreen): the lines and steps with their curtains should
// cost no more than about twice the bars. The counter "vezes_barra" is the frame's time over the
// bars' frame measured in the same run.
#include "models/ModeloGrafico.h"
#include "models/ui/ModeloGrafico.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "PrincipalOffscreen.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

using namespace ledra;

namespace {

DadosGrafico DezContas(int tipo) {
    DadosGrafico g;
    g.Tipo = tipo;
    for (int k = 0; k < 10; ++k) {
        DadosGrafico::Coluna c{"Conta " + std::to_string(k + 1), {}};
        for (int r = 0; r < kLinhasGrafico; ++r)
            c.Valores[size_t(r)] = std::round(20000 + 9000 * k + 30000 * std::sin(r * 0.7 + k) - (k == 3 ? 60000 : 0));
        g.Colunas.push_back(c);
    }
    return g;
}

double Quadro(QImage& imagem, const DadosGrafico& g) {
    const auto antes = std::chrono::steady_clock::now();
    QPainter p(&imagem);
    ui::DesenhaGrafico3D(p, QRectF(imagem.rect()), g);
    p.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - antes).count();
}

void BM_Quadro3D(benchmark::State& st) {
    const DadosGrafico g = DezContas(int(st.range(0)));
    const DadosGrafico barras = DezContas(0);
    QImage imagem(1400, 900, QImage::Format_ARGB32_Premultiplied);
    double tempo = 0, tempoBarras = 0;
    for (auto _ : st) {
        st.PauseTiming();
        tempoBarras += Quadro(imagem, barras);
        st.ResumeTiming();
        tempo += Quadro(imagem, g);
    }
    st.counters["vezes_barra"] = tempoBarras > 0 ? tempo / tempoBarras : 0;
}
// "3D Barra", "3D Linha", "3D Área", "3D Digital", "3D Horizontal", "3D Lateral", "3D Pizza"
BENCHMARK(BM_Quadro3D)->Arg(0)->Arg(2)->Arg(4)->Arg(6)->Arg(10)->Arg(12)->Arg(13)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ledra::bench::ExecutaOffscreen(argc, argv); }
