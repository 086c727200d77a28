// Workbook speed on report-sized data: a full 16,384 x 20 sheet filled, the whole grid
// cleared, the sheet written to our model format and to XLSX, and a report built line by line
// from a template row.

#include "platform/workbook/Pasta.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace ledra::planilha;

namespace {

// Each row holds two texts, seventeen numbers in columns 3 to 19 (C to S) and a formula in column
// 20 adding them. In row 2, C is 2 × 1.5 + 3 = 6, S is 22 and the sum is 238.
void Preenche(Pasta& p) {
    p.SetSelection(1, 3, MaxLinhas, 20);
    p.SetNumberFormat("#,##0.00");
    for (int r = 1; r <= MaxLinhas; ++r) {
        p.SetTextRC(r, 1, "1.01.01." + std::to_string(r));
        p.SetTextRC(r, 2, "Conta de teste número " + std::to_string(r));
        for (int c = 3; c < 20; ++c) p.SetNumberRC(r, c, r * 1.5 + c);
        p.SetFormulaLocalRC(r, 20, "SOMA(C" + std::to_string(r) + ":S" + std::to_string(r) + ")");
    }
    p.SetMaxRow(MaxLinhas);
    p.SetMaxCol(20);
}

// The process id in the name keeps two runs at the same time from writing each other's files. Only
// the path is made here; each caller removes its file.
std::filesystem::path Arquivo(const char* nome) {
    return std::filesystem::temp_directory_path() / ("ledra_bench_" + std::to_string(::getpid()) + "_" + nome);
}

void BM_Preenche16384x20(benchmark::State& st) {
    for (auto _ : st) {
        Pasta p;
        Preenche(p);
        benchmark::DoNotOptimize(p.FolhaN(1).NumCelulas());
    }
}
BENCHMARK(BM_Preenche16384x20)->Unit(benchmark::kMillisecond);

// Clearing empties the workbook, so each pass needs a fresh full copy, made with the clock
// stopped. The copy is destroyed after the clock restarts, so its release counts in the time.
void BM_Limpa16384x256(benchmark::State& st) {
    Pasta cheia;
    Preenche(cheia);
    for (auto _ : st) {
        st.PauseTiming();
        Pasta p(cheia);
        st.ResumeTiming();
        p.ClearRange(1, 1, MaxLinhas, MaxColunas, LimpaTudo);
        benchmark::DoNotOptimize(p.FolhaN(1).NumCelulas());
    }
}
BENCHMARK(BM_Limpa16384x256)->Unit(benchmark::kMillisecond);

// Nothing is ever written to this workbook, so the time is what the range itself costs, without
// cells to remove.
void BM_LimpaVazia16384x256(benchmark::State& st) {
    Pasta p;
    for (auto _ : st) p.ClearRange(1, 1, MaxLinhas, MaxColunas, LimpaValores);
}
BENCHMARK(BM_LimpaVazia16384x256)->Unit(benchmark::kMicrosecond);

void BM_GravaModelo(benchmark::State& st) {
    Pasta p;
    Preenche(p);
    auto caminho = Arquivo("modelo.Vts");
    for (auto _ : st) p.Write(caminho, TipoArquivoPasta);
    // Every pass writes to the same path, so the size is read once, after the loop and before the
    // file is removed.
    st.counters["bytes"] = double(std::filesystem::file_size(caminho));
    std::filesystem::remove(caminho);
}
BENCHMARK(BM_GravaModelo)->Unit(benchmark::kMillisecond);

// The file is written once before the loop; each pass reads it into a new workbook, so nothing
// carries over from the previous read.
void BM_LeModelo(benchmark::State& st) {
    Pasta p;
    Preenche(p);
    auto caminho = Arquivo("le.Vts");
    p.Write(caminho, TipoArquivoPasta);
    for (auto _ : st) {
        Pasta q;
        int tipo;
        q.Read(caminho, tipo);
        benchmark::DoNotOptimize(q.NumSheets());
    }
    std::filesystem::remove(caminho);
}
BENCHMARK(BM_LeModelo)->Unit(benchmark::kMillisecond);

void BM_GravaXlsx(benchmark::State& st) {
    Pasta p;
    Preenche(p);
    auto caminho = Arquivo("planilha.xlsx");
    for (auto _ : st) p.Write(caminho, TipoArquivoXlsx);
    st.counters["bytes"] = double(std::filesystem::file_size(caminho));
    std::filesystem::remove(caminho);
}
BENCHMARK(BM_GravaXlsx)->Unit(benchmark::kMillisecond);

// A report of 16,000 lines: each line copies the template row with its formats and formulas,
// then gets its values; the sums are read once at the end.
void BM_RelatorioPorModelo(benchmark::State& st) {
    for (auto _ : st) {
        Pasta p;
        p.SetNumSheets(2);
        p.SetSelection(2, 3, 2, 12);
        p.SetNumberFormat("#,##0.00;[Red]\\-#,##0.00");
        p.SetFormulaLocalRC(2, 12, "SOMA(C2:K2)");
        p.SetRepaint(false);
        for (int r = 2; r <= 16001; ++r) {
            // Copies row 2 of sheet 1, the template, to row r of sheet 2. The span of columns 1 to
            // 12 includes the cells written next, so the copy comes before the values.
            p.CopyRangeEx(2, r, 1, r, 12, p, 1, 2, 1, 2, 12);
            p.SetTextSRC(2, r, 1, "Conta " + std::to_string(r));
            // Every line gets 30, 40, up to 110 in columns 3 to 11, which add up to 630.
            for (int c = 3; c <= 11; ++c) p.SetNumberSRC(2, r, c, c * 10.0);
        }
        p.SetRepaint(true);
        p.Recalc();
        benchmark::DoNotOptimize(p.NumberSRC(2, 16001, 12));
    }
}
BENCHMARK(BM_RelatorioPorModelo)->Unit(benchmark::kMillisecond);

} // namespace
