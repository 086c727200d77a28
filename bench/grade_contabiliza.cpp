// Posting a selection from the month window against the posting run of the processing window on
// the same entries. The data are those of the posting benchmark (bench/DadosPostagem.h); N is
// 1,000,000 unless LEDRA_BENCH_LANCAMENTOS says otherwise.
//
// The selection is the first days of January, as many as make 20,000 entries or more (the whole
// month when it holds fewer): the month window lists them first, page after page (16,300 rows a
// page, so 20,000 entries are two commands), and the processing run over those days posts exactly
// the same entries. "processamento_s": ContabilizaLancamentos from 01/01 to the selection's last
// day; "grade_s": ContabilizaLinhas over the selected rows of each page, the month window loaded
// beforehand (not timed); "razao_processamento" is the second over the first; "diferenca" the
// largest difference between the balances the two left (0: both posted the same amounts).
//
// Two journals: /0 with the days of each month cycling from entry to entry, so that the selection
// lies on every page of January and each command rewrites (and syncs) nearly all of them; /1 with
// each month typed day by day, so that the selection is a run of pages.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "entries/ComandosGrade.h"
#include "entries/GradeLancamentos.h"
#include "posting/Processamento.h"
#include "DadosPostagem.h"

namespace {

using namespace ledra::bench;

constexpr long kSelecao = 20000;

Dados& Base(bool diasEmOrdem) {
    if (diasEmOrdem) {
        static Dados d("grade-ordem", Lancamentos(), 12, true);
        return d;
    }
    static Dados d("grade");
    return d;
}

// The sum of every debit and credit amount of the chart and the centre rows.
double Totais(const Dados& d) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(d.plano.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string colunas;
    for (int m = 1; m <= 12; ++m)
        colunas += std::string(m > 1 ? " + " : "") + "abs(\"Debito" + Dois(m) + "\") + abs(\"Credito" + Dois(m) + "\")";
    double total = 0;
    for (const char* t : {"Plano", "Centros"}) {
        sqlite3_stmt* s = nullptr;
        const std::string sql = "SELECT total(" + colunas + ") FROM \"" + std::string(t) + "\"";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            total += sqlite3_column_double(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return total;
}

// The selection: its last day and, per page, its number of rows.
struct Selecao {
    int ultimoDia = 0;
    long total = 0;
    std::vector<long> porPagina;
};

Selecao Escolhe(ledra::Sessao& s) {
    ledra::grade::GradeLancamentos g(ledra::grade::TipoGrade::Mes);
    Selecao r;
    if (!g.CarregaMes(s)) return r;
    std::vector<long> porDia(32, 0);
    for (int p = 1; p <= g.Paginas(); ++p)
        for (long l = 1; l <= g.LinhasPagina(p); ++l) ++porDia[static_cast<size_t>(g.Linha(p, l).Dia)];
    long soma = 0;
    for (int dia = 1; dia <= 31 && soma < kSelecao; ++dia) {
        soma += porDia[static_cast<size_t>(dia)];
        r.ultimoDia = dia;
    }
    r.total = soma;
    for (long resto = soma; resto > 0; resto -= ledra::grade::LINHAS_PAGINA)
        r.porPagina.push_back(std::min(resto, ledra::grade::LINHAS_PAGINA));
    return r;
}

ledra::ParametrosProcesso Periodo(int ultimoDia) {
    ledra::ParametrosProcesso p;
    p.OpcaoPeriodo = 2;
    p.DataInicial = ledra::DataSerial("01/01/2024");
    p.DataFinal = ledra::DataSerial(Dois(ultimoDia) + "/01/2024");
    return p;
}

// The selection posted by the processing run and by the grid, each timed and taken out again by
// the processing run (not timed), three times over: the best time of each is kept, so that a slow
// disk sync in one of them does not decide the ratio.
void GradeContraProcessamento(benchmark::State& estado) {
    Dados& d = Base(estado.range(0) != 0);
    constexpr int kVezes = 3;
    double processo = 1e9, grade = 1e9, diferenca = 0;
    long total = 0;
    for (auto _ : estado) {
        for (int vez = 0; vez < kVezes; ++vez) {
            SessaoPostagem b(d);
            const Selecao sel = Escolhe(b.s);
            total = sel.total;
            const ledra::ParametrosProcesso periodo = Periodo(sel.ultimoDia);
            auto t0 = std::chrono::steady_clock::now();
            const ledra::ResultadoProcesso r = ledra::ContabilizaLancamentos(b.s, periodo, true);
            processo = std::min(processo, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            if (r.Processados != sel.total || r.Erros != 0) estado.SkipWithError("entries refused");
            const double totalProcesso = Totais(d);
            if (ledra::ContabilizaLancamentos(b.s, periodo, false).Processados != sel.total)
                estado.SkipWithError("unposting refused");

            ledra::grade::GradeLancamentos g(ledra::grade::TipoGrade::Mes);
            g.CarregaMes(b.s);
            long postados = 0;
            t0 = std::chrono::steady_clock::now();
            for (size_t p = 0; p < sel.porPagina.size(); ++p)
                postados += ledra::grade::ContabilizaLinhas(b.s, g, static_cast<int>(p) + 1, {{1, sel.porPagina[p]}}, 0,
                                                            -1, false);
            grade = std::min(grade, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            if (postados != sel.total) estado.SkipWithError("rows refused");
            diferenca = std::max(diferenca, std::abs(Totais(d) - totalProcesso));
            if (ledra::ContabilizaLancamentos(b.s, periodo, false).Processados != sel.total)
                estado.SkipWithError("unposting refused");
        }
        estado.SetIterationTime(grade);
    }
    estado.counters["lancamentos"] = static_cast<double>(total);
    estado.counters["processamento_s"] = processo;
    estado.counters["grade_s"] = grade;
    estado.counters["razao_processamento"] = grade / processo;
    estado.counters["diferenca"] = diferenca;
}

}  // namespace

BENCHMARK(GradeContraProcessamento)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
