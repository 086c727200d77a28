// A walk that edits every row as it goes, through the recordset layer and through SQLite used
// directly, on the journal of the posting benchmark (bench/DadosPostagem.h: N entries, the real
// structure with its seven indexes; N is 1,000,000 unless LEDRA_BENCH_LANCAMENTOS says otherwise).
//
// Both walk the journal in the order of its month-day-batch index and turn each entry's posted
// flag over, inside one transaction committed at the end, as a posting run marks its entries.
// "Bruto": one prepared SELECT stepping over the index and one prepared UPDATE by rowid per row.
// "Camada": MoveNext, Edit, Define, Update. "razao_bruto" is Camada over Bruto, both measured in
// this run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/db/Db.h"
#include "DadosPostagem.h"

namespace {

using namespace ledra::bench;
namespace lan = ledra::db::campos::Lancamentos;

Dados& Base() {
    static Dados d("percorre");
    return d;
}

double segundosBruto = 0;

void Bruto(benchmark::State& estado) {
    Dados& d = Base();
    long linhas = 0;
    for (auto _ : estado) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(d.journal.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("open");
        sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
        sqlite3_stmt* le = nullptr;
        sqlite3_stmt* grava = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT rowid, \"Contabilizado\" FROM \"Lançamentos\" INDEXED BY \"Lançamentos.MêsDiaLote\" "
                           "ORDER BY \"Mês\", \"Dia\", \"Lote\", rowid",
                           -1, &le, nullptr);
        sqlite3_prepare_v2(db, "UPDATE \"Lançamentos\" SET \"Contabilizado\" = ?1 WHERE rowid = ?2", -1, &grava, nullptr);
        if (!le || !grava) throw std::runtime_error(sqlite3_errmsg(db));
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        linhas = 0;
        while (sqlite3_step(le) == SQLITE_ROW) {
            const bool postado = sqlite3_column_text(le, 1) && *sqlite3_column_text(le, 1) == 'S';
            sqlite3_bind_text(grava, 1, postado ? "N" : "S", 1, SQLITE_STATIC);
            sqlite3_bind_int64(grava, 2, sqlite3_column_int64(le, 0));
            if (sqlite3_step(grava) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
            sqlite3_reset(grava);
            ++linhas;
        }
        sqlite3_reset(le);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error("commit");
        segundosBruto = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(segundosBruto);
        sqlite3_finalize(le);
        sqlite3_finalize(grava);
        sqlite3_close(db);
    }
    if (linhas != d.lancamentos) estado.SkipWithError("rows missed");
    estado.counters["linhas"] = static_cast<double>(linhas);
    estado.counters["por_segundo"] = static_cast<double>(linhas) / segundosBruto;
}

void Camada(benchmark::State& estado) {
    Dados& d = Base();
    long linhas = 0;
    double seg = 0;
    for (auto _ : estado) {
        ledra::db::Conexao con(d.pasta);
        auto t = con.AbreBanco(d.journal, false)->AbreTabela(ledra::db::CAT_LANCAMENTOS, "Lançamentos");
        t->Index("MêsDiaLote");
        const auto t0 = std::chrono::steady_clock::now();
        con.BeginTrans();
        linhas = 0;
        for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
            const bool postado = t->Campo(lan::Contabilizado).ComoTexto() == "S";
            t->Edit();
            t->Define(lan::Contabilizado, ledra::db::Valor(postado ? "N" : "S"));
            t->Update();
            ++linhas;
        }
        con.CommitTrans();
        seg = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(seg);
    }
    if (linhas != d.lancamentos) estado.SkipWithError("rows missed");
    estado.counters["linhas"] = static_cast<double>(linhas);
    estado.counters["por_segundo"] = static_cast<double>(linhas) / seg;
    if (segundosBruto > 0) estado.counters["razao_bruto"] = seg / segundosBruto;
}

}  // namespace

BENCHMARK(Bruto)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Camada)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
