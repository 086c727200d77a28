// Opening the month entries window's rows: a month of N entries (100,000 unless the environment
// variable LEDRA_BENCH_MES says otherwise) among twelve months of a journal, a chart of 5,000
// accounts. "Carga" is the load of the row model (one ordered walk of the month, the chart read
// once); "Pintura" paints the rows a screen shows while scrolling through the whole month, page
// after page (the cell texts and styles worked out as they are painted, 40 rows a screen).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "entries/GradeLancamentos.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace campos = ledra::db::campos;

namespace fs = std::filesystem;
using ledra::db::Valor;

namespace {

// Unset, zero, negative or non-numeric text all end at 100,000, since atol gives 0 for text that
// does not start with a number.
long Quantidade() {
    const char* v = getenv("LEDRA_BENCH_MES");
    const long n = v ? atol(v) : 0;
    return n > 0 ? n : 100000;
}

// Owns the folder on disk: the constructor fills it and the destructor deletes it. The connection
// used for filling is local, so it is gone before a benchmark opens its own on the same files.
struct Dados {
    fs::path pasta;
    Dados() {
        // The process id keeps two runs at the same time out of each other's folder.
        pasta = fs::temp_directory_path() / ("ledra_bench_mes_" + std::to_string(getpid()));
        fs::create_directories(pasta);
        ledra::db::Conexao con(pasta);
        auto bp = con.AbreBanco(pasta / "P_0_2025.Mdb", false);
        auto plano = bp->AbreTabela(ledra::db::CAT_PLANO, "Plano");
        auto bl = con.AbreBanco(pasta / "L_0_2025.Mdb", false);
        auto lan = bl->AbreTabela(ledra::db::CAT_LANCAMENTOS, "Lançamentos");
        // One transaction takes in the rows of both tables, so the fill pays for a single commit.
        con.BeginTrans();
        for (long c = 1; c <= 5000; ++c) {
            plano->AddNew();
            plano->Define(campos::Plano::Codigo, Valor(c));
            plano->Define(campos::Plano::Conta, Valor("1." + std::to_string(c)));
            plano->Define(campos::Plano::Descricao, Valor("Conta " + std::to_string(c)));
            // Every tenth account is "S": 500 of the 5,000. The entries below draw their codes
            // from all 5,000, whatever the type.
            plano->Define(campos::Plano::Tipo, Valor(c % 10 == 0 ? "S" : "A"));
            plano->Update();
        }
        // The fixed seed gives the same rows on each run with the same N, so timings can be
        // compared.
        std::mt19937 g(7);
        const long n = Quantidade();
        // the month asked for, and a twelfth as much in each other month
        for (int mes = 1; mes <= 12; ++mes) {
            // The division is whole: with n = 100,000 each other month gets 8,333 entries, 191,663
            // in all. Below 12 the other months stay empty.
            const long k = mes == 6 ? n : n / 12;
            for (long i = 0; i < k; ++i) {
                lan->AddNew();
                lan->Define(campos::Lancamentos::Mes, Valor(mes));
                // Days stop at 28, so the date exists in any month.
                lan->Define(campos::Lancamentos::Dia, Valor(static_cast<int>(g() % 28 + 1)));
                lan->Define(campos::Lancamentos::Lote, Valor(static_cast<int>(g() % 40)));
                lan->Define(campos::Lancamentos::Documento, Valor("NF" + std::to_string(i % 9999)));
                lan->Define(campos::Lancamentos::DebCred, Valor("A"));
                lan->Define(campos::Lancamentos::Debite, Valor(static_cast<long>(g() % 5000 + 1)));
                lan->Define(campos::Lancamentos::HstDebi1, Valor("PAGAMENTO DE FORNECEDOR"));
                lan->Define(campos::Lancamentos::HstDebi2, Valor("NOTA FISCAL"));
                lan->Define(campos::Lancamentos::CentroDebi, Valor("N"));
                lan->Define(campos::Lancamentos::Credite, Valor(static_cast<long>(g() % 5000 + 1)));
                lan->Define(campos::Lancamentos::HstCred1, Valor("RECEBIMENTO"));
                lan->Define(campos::Lancamentos::HstCred2, Valor(""));
                lan->Define(campos::Lancamentos::CentroCred, Valor("N"));
                // Amounts run from 1.00 to 1000.99; the added 1 keeps them from being zero.
                lan->Define(campos::Lancamentos::Valor, Valor(static_cast<double>(g() % 100000) / 100.0 + 1));
                lan->Define(campos::Lancamentos::Usuario, Valor(1.0));
                lan->Define(campos::Lancamentos::Contabilizado, Valor(i % 3 ? "N" : "S"));
                // One entry in fifty is marked "S", the first of each month included: 2,000 of
                // 100,000.
                lan->Define(campos::Lancamentos::Deletado, Valor(i % 50 ? "N" : "S"));
                lan->Define(campos::Lancamentos::Participante, Valor(0));
                lan->Define(campos::Lancamentos::Texto19, Valor(""));
                lan->Update();
            }
        }
        con.CommitTrans();
    }
    ~Dados() {
        std::error_code ec;
        // The error_code form reports failure without throwing, which a destructor must not do.
        fs::remove_all(pasta, ec);
    }
};

Dados& Base() {
    // Built on the first call and shared by both benchmarks, which call it before their timed
    // loops.
    static Dados d;
    return d;
}

struct Sessao6 {
    ledra::Sessao s;
    explicit Sessao6(Dados& d) {
        // Must stay the month that Dados fills with the full n entries.
        s.MesAtual = 6;
        s.Conexao = std::make_shared<ledra::db::Conexao>(d.pasta);
        s.Fonte.BancoPlano = s.Conexao->AbreBanco(d.pasta / "P_0_2025.Mdb", false);
        s.Fonte.BancoLancamentos = s.Conexao->AbreBanco(d.pasta / "L_0_2025.Mdb", false);
    }
    ~Sessao6() {
        // The databases were opened through the connection, so they are let go before it.
        s.Fonte = {};
        s.Conexao.reset();
    }
};

void Carga(benchmark::State& st) {
    Dados& d = Base();
    Sessao6 ss(d);
    for (auto _ : st) {
        // A new grid on each pass, so no pass starts from rows already loaded.
        ledra::grade::GradeLancamentos g(ledra::grade::TipoGrade::Mes);
        if (!g.CarregaMes(ss.s)) st.SkipWithError("mês vazio");
        benchmark::DoNotOptimize(g.TotalLinhas());
        st.counters["linhas"] = static_cast<double>(g.TotalLinhas());
        st.counters["paginas"] = g.Paginas();
    }
}
BENCHMARK(Carga)->Unit(benchmark::kMillisecond)->Iterations(3);

void Pintura(benchmark::State& st) {
    Dados& d = Base();
    Sessao6 ss(d);
    ledra::grade::GradeLancamentos g(ledra::grade::TipoGrade::Mes);
    // Loaded once outside the loop, so only the reading of cells is timed.
    g.CarregaMes(ss.s);
    for (auto _ : st) {
        size_t bytes = 0;
        // Steps of 40 rows, cut at the page's end: a page of 100 rows gives 1-40, 41-80 and
        // 81-100. Each row is visited once, ten cells a row.
        for (int p = 1; p <= g.Paginas(); ++p)
            for (long r = 1; r <= g.LinhasPagina(p); r += 40)
                for (long k = r; k < r + 40 && k <= g.LinhasPagina(p); ++k)
                    for (int c = 1; c <= 10; ++c) bytes += g.Texto(p, k, c).size();
        // Using the sum keeps the compiler from dropping the text calls as dead work.
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(Pintura)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
