// One frame of each 3-D chart type, ten accounts by thirteen months, painted at 1400 × 900 as the
// chart window paints it (antialiased, offscreen): the lines and steps with their curtains should
// cost no more than about twice the bars. Two sets of ten accounts: the benchmark's own (waves
// that cross zero, one account below it all year), and the demo's ten (the first ten analytic
// accounts with values of the demo data root as ledra-demo writes it, their balances as the chart
// window charts them; the root is built once in a temporary folder, not timed).
//
// Counters: "vezes_barra" is the frame's time over the bars' frame of the same set, measured in
// the same run; "carga" the machine's load average (one minute) while the type ran. The machine
// may be shared: a ratio read at a high load says as much about the load as about the frame.
#include "models/ModeloGrafico.h"
#include "models/ui/ModeloGrafico.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "PrincipalOffscreen.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "demo/GeradorDemo.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

using namespace ledra;
namespace fs = std::filesystem;

namespace {

DadosGrafico DezContas() {
    DadosGrafico g;
    for (int k = 0; k < 10; ++k) {
        DadosGrafico::Coluna c{"Conta " + std::to_string(k + 1), {}};
        for (int r = 0; r < kLinhasGrafico; ++r)
            c.Valores[size_t(r)] = std::round(20000 + 9000 * k + 30000 * std::sin(r * 0.7 + k) - (k == 3 ? 60000 : 0));
        g.Colunas.push_back(c);
    }
    return g;
}

// The demo's first ten analytic accounts whose thirteen balances are not all zero, in account
// order, described as the properties dialog describes them (without the level's indentation).
DadosGrafico ContasDemo() {
    char modelo[] = "/tmp/ledra-bench-grafico-XXXXXX";
    const fs::path base = mkdtemp(modelo);
    DadosGrafico g;
    {
        OpcoesDemo o;
        CriaRaizDemo(base / "Raiz", o);
        fs::create_directories(base / "Programa");
        ServicoMensagensRoteiro mensagens;
        RegistroErrosMemoria erros;
        Sessao s;
        s.PastaRaiz = base / "Raiz" / "";
        s.PastaDados = base / "Raiz" / "Ledra" / "";
        s.PastaPrograma = base / "Programa" / "";
        s.Mensagens = &mensagens;
        s.Erros = &erros;
        s.FonteAtual = kEmpresaDemo;
        s.AnoAtual = o.ano;
        s.MesAtual = 12;
        if (!AbreGeral(s, false) || !AbreFonte(s, false)) throw std::runtime_error("abertura da raiz de demonstração");
        LeEmpresa(s);
        db::Tabela& p = *s.Fonte.TabPlano;
        p.Index("Conta");
        for (p.MoveFirst(); !p.Eof() && g.Colunas.size() < 10; p.MoveNext()) {
            if (p.Campo(db::campos::Plano::Tipo).ComoTexto() != "A") continue;
            const auto v = ValoresContaGrafico(s, 0);
            if (std::all_of(v.begin(), v.end(), [](double x) { return x == 0; })) continue;
            g.Colunas.push_back({TiraEspacos(p.Campo(db::campos::Plano::Descricao).ComoTexto()), v});
        }
        g.Titulo = TituloValorGrafico(0);
        FechaFonte(s);
        FechaGeral(s);
        s.Conexao.reset();
    }
    std::error_code ec;
    fs::remove_all(base, ec);
    if (g.Colunas.size() < 10) throw std::runtime_error("a demonstração tem menos de dez contas com valores");
    return g;
}

const DadosGrafico& Conjunto(int qual) {
    if (qual == 1) {
        static const DadosGrafico demo = ContasDemo();
        return demo;
    }
    static const DadosGrafico proprio = DezContas();
    return proprio;
}

double Quadro(QImage& imagem, const DadosGrafico& g) {
    const auto antes = std::chrono::steady_clock::now();
    QPainter p(&imagem);
    ui::DesenhaGrafico3D(p, QRectF(imagem.rect()), g);
    p.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - antes).count();
}

double Carga() {
    double carga = 0;
    return getloadavg(&carga, 1) == 1 ? carga : -1;
}

void BM_Quadro3D(benchmark::State& st) {
    DadosGrafico g = Conjunto(int(st.range(1)));
    DadosGrafico barras = g;
    g.Tipo = int(st.range(0));
    barras.Tipo = 0;
    QImage imagem(1400, 900, QImage::Format_ARGB32_Premultiplied);
    double tempo = 0, tempoBarras = 0;
    const double cargaAntes = Carga();
    for (auto _ : st) {
        st.PauseTiming();
        tempoBarras += Quadro(imagem, barras);
        st.ResumeTiming();
        tempo += Quadro(imagem, g);
    }
    st.counters["vezes_barra"] = tempoBarras > 0 ? tempo / tempoBarras : 0;
    st.counters["carga"] = (cargaAntes + Carga()) / 2;
}
// "3D Barra", "3D Linha", "3D Área", "3D Digital", "3D Horizontal", "3D Lateral", "3D Pizza", on
// the benchmark's own accounts (0) and on the demo's (1)
BENCHMARK(BM_Quadro3D)
    ->ArgNames({"tipo", "demo"})
    ->ArgsProduct({{0, 2, 4, 6, 10, 12, 13}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ledra::bench::ExecutaOffscreen(argc, argv); }
