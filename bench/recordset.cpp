// The recordset layer against SQLite used directly, on a journal of 100,000 lines (the real
// structure, seven indexes): (a) a keyed Seek "=" reading two fields, on the counter and on a
// three-field index; (b) Edit + one field + Update; (c) a MoveNext walk of the whole table in
// index order. Each "Camada" benchmark has its "Bruto" twin doing the same work with prepared
// sqlite3 statements. Writes run inside one transaction on both sides, so that the disk's sync is
// not what is measured.
//
// Reads: a plain statement outside a transaction takes the file's read lock and checks the file
// for changes at every execution (several system calls); the layer keeps the lock between calls.
// So each seek has two raw twins: "Bruto", statement by statement, and "BrutoLeitura", inside one
// read transaction, which measures the layer's own cost. Likewise the edit has "Bruto" (a single
// UPDATE by key) and "BrutoBuscaEAltera" (a SELECT by key, then an UPDATE by rowid: what a
// recordset does when it seeks a row and changes it). Each raw seek reports "razao_camada", the
// layer's time per seek over its own, both measured in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/db/Db.h"

namespace campos = ledra::db::campos;

namespace fs = std::filesystem;
using namespace ledra::db;

namespace {

constexpr int kLinhas = 100000;

struct Dados {
    fs::path pasta;
    fs::path arquivo;
    Dados() {
        char modelo[] = "/tmp/ledra-bench-db-XXXXXX";
        pasta = mkdtemp(modelo);
        arquivo = pasta / "L_0_2012.Mdb";
        Conexao con(pasta);
        auto t = con.AbreBanco(arquivo, true)->AbreTabela(CAT_LANCAMENTOS, "Lançamentos");
        con.BeginTrans();
        for (int i = 0; i < kLinhas; ++i) {
            t->AddNew();
            t->Define(campos::Lancamentos::Mes, 1 + i % 12);
            t->Define(campos::Lancamentos::Dia, 1 + (i / 12) % 28);
            t->Define(campos::Lancamentos::Lote, i % 50);
            t->Define(campos::Lancamentos::Documento, "D" + std::to_string(i));
            t->Define(campos::Lancamentos::DebCred, "A");
            t->Define(campos::Lancamentos::Debite, 1 + i % 500);
            t->Define(campos::Lancamentos::HstDebi1, "Histórico do débito");
            t->Define(campos::Lancamentos::CentroDebi, "N");
            t->Define(campos::Lancamentos::Credite, 1 + (i * 7) % 500);
            t->Define(campos::Lancamentos::HstCred1, "Histórico do crédito");
            t->Define(campos::Lancamentos::CentroCred, "N");
            t->Define(campos::Lancamentos::Valor, i * 1.25);
            t->Define(campos::Lancamentos::Usuario, 1.0);
            t->Define(campos::Lancamentos::Contabilizado, "N");
            t->Define(campos::Lancamentos::Deletado, "N");
            t->Define(campos::Lancamentos::Participante, 0);
            t->Define(campos::Lancamentos::Texto19, "");
            t->Update();
        }
        con.CommitTrans();
    }
    ~Dados() {
        std::error_code ec;
        fs::remove_all(pasta, ec);
    }
};

Dados& Base() {
    static Dados d;
    return d;
}

// A fixed pseudo-random sequence of entry numbers (1..kLinhas).
struct Sequencia {
    unsigned x = 12345;
    int Proximo() {
        x = x * 1103515245u + 12345u;
        return static_cast<int>((x >> 8) % kLinhas) + 1;
    }
};

sqlite3* AbreBruto() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Base().arquivo.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    return db;
}

sqlite3_stmt* Prepara(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) abort();
    return s;
}

struct Camada {
    Conexao con{Base().pasta};
    std::shared_ptr<Tabela> t = con.AbreBanco(Base().arquivo, false)->AbreTabela(CAT_LANCAMENTOS, "Lançamentos");
};

// ---------------------------------------------------------------- (a) seek

// Wall time per operation of a Camada benchmark, for the ratio its raw twin reports.
double Medido(benchmark::State& st, std::chrono::steady_clock::time_point t0) {
    const auto n = st.iterations();
    return n ? std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / static_cast<double>(n)
             : 0;
}
double seekContador = 0, seekIndice3 = 0;

void BM_SeekContador_Camada(benchmark::State& st) {
    Camada c;
    c.t->Index("PrimaryKey");
    Sequencia seq;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : st) {
        c.t->Seek("=", {seq.Proximo()});
        Valor doc = c.t->Campo(campos::Lancamentos::Documento);
        Valor valor = c.t->Campo(campos::Lancamentos::Valor);
        benchmark::DoNotOptimize(doc);
        benchmark::DoNotOptimize(valor);
    }
    seekContador = Medido(st, t0);
}
BENCHMARK(BM_SeekContador_Camada);

void BM_SeekContador_Bruto(benchmark::State& st) {
    sqlite3* db = AbreBruto();
    if (st.range(0)) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = Prepara(db, "SELECT \"Documento\", \"Valor\" FROM \"Lançamentos\" WHERE \"Registro\" = ?1");
    Sequencia seq;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : st) {
        sqlite3_reset(s);
        sqlite3_bind_int(s, 1, seq.Proximo());
        if (sqlite3_step(s) != SQLITE_ROW) abort();
        std::string doc(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        double valor = sqlite3_column_double(s, 1);
        benchmark::DoNotOptimize(doc);
        benchmark::DoNotOptimize(valor);
    }
    const double bruto = Medido(st, t0);
    if (bruto > 0) st.counters["razao_camada"] = seekContador / bruto;
    sqlite3_finalize(s);
    if (st.range(0)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
BENCHMARK(BM_SeekContador_Bruto)->Arg(0)->Name("BM_SeekContador_Bruto");
BENCHMARK(BM_SeekContador_Bruto)->Arg(1)->Name("BM_SeekContador_BrutoLeitura");

void BM_SeekIndice3_Camada(benchmark::State& st) {
    Camada c;
    c.t->Index("MêsDiaLote");
    Sequencia seq;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : st) {
        const int i = seq.Proximo() - 1;
        c.t->Seek("=", {1 + i % 12, 1 + (i / 12) % 28, i % 50});
        Valor doc = c.t->Campo(campos::Lancamentos::Documento);
        Valor valor = c.t->Campo(campos::Lancamentos::Valor);
        benchmark::DoNotOptimize(doc);
        benchmark::DoNotOptimize(valor);
    }
    seekIndice3 = Medido(st, t0);
}
BENCHMARK(BM_SeekIndice3_Camada);

void BM_SeekIndice3_Bruto(benchmark::State& st) {
    sqlite3* db = AbreBruto();
    if (st.range(0)) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = Prepara(db,
                              "SELECT \"Documento\", \"Valor\" FROM \"Lançamentos\" WHERE \"Mês\" = ?1 AND \"Dia\" = ?2 "
                              "AND \"Lote\" = ?3 ORDER BY \"Mês\", \"Dia\", \"Lote\", rowid LIMIT 1");
    Sequencia seq;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : st) {
        const int i = seq.Proximo() - 1;
        sqlite3_reset(s);
        sqlite3_bind_int(s, 1, 1 + i % 12);
        sqlite3_bind_int(s, 2, 1 + (i / 12) % 28);
        sqlite3_bind_int(s, 3, i % 50);
        if (sqlite3_step(s) != SQLITE_ROW) abort();
        std::string doc(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        double valor = sqlite3_column_double(s, 1);
        benchmark::DoNotOptimize(doc);
        benchmark::DoNotOptimize(valor);
    }
    const double bruto = Medido(st, t0);
    if (bruto > 0) st.counters["razao_camada"] = seekIndice3 / bruto;
    sqlite3_finalize(s);
    if (st.range(0)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
BENCHMARK(BM_SeekIndice3_Bruto)->Arg(0)->Name("BM_SeekIndice3_Bruto");
BENCHMARK(BM_SeekIndice3_Bruto)->Arg(1)->Name("BM_SeekIndice3_BrutoLeitura");

// ---------------------------------------------------------------- (b) edit

void BM_Edita_Camada(benchmark::State& st) {
    Camada c;
    c.t->Index("PrimaryKey");
    Sequencia seq;
    c.con.BeginTrans();
    double v = 0;
    for (auto _ : st) {
        c.t->Seek("=", {seq.Proximo()});
        c.t->Edit();
        c.t->Define(campos::Lancamentos::Valor, v += 0.5);
        c.t->Update();
    }
    c.con.Rollback();
}
BENCHMARK(BM_Edita_Camada);

void BM_Edita_Bruto(benchmark::State& st) {
    sqlite3* db = AbreBruto();
    sqlite3_stmt* s = Prepara(db, "UPDATE \"Lançamentos\" SET \"Valor\" = ?1 WHERE \"Registro\" = ?2");
    Sequencia seq;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    double v = 0;
    for (auto _ : st) {
        sqlite3_reset(s);
        sqlite3_bind_double(s, 1, v += 0.5);
        sqlite3_bind_int(s, 2, seq.Proximo());
        if (sqlite3_step(s) != SQLITE_DONE) abort();
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK(BM_Edita_Bruto);

void BM_Edita_BrutoBuscaEAltera(benchmark::State& st) {
    sqlite3* db = AbreBruto();
    sqlite3_stmt* busca = Prepara(db, "SELECT rowid, * FROM \"Lançamentos\" WHERE \"Registro\" = ?1");
    sqlite3_stmt* altera = Prepara(db, "UPDATE \"Lançamentos\" SET \"Valor\" = ?1 WHERE rowid = ?2");
    Sequencia seq;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    double v = 0;
    for (auto _ : st) {
        sqlite3_reset(busca);
        sqlite3_bind_int(busca, 1, seq.Proximo());
        if (sqlite3_step(busca) != SQLITE_ROW) abort();
        const sqlite3_int64 rowid = sqlite3_column_int64(busca, 0);
        sqlite3_reset(busca);
        sqlite3_reset(altera);
        sqlite3_bind_double(altera, 1, v += 0.5);
        sqlite3_bind_int64(altera, 2, rowid);
        if (sqlite3_step(altera) != SQLITE_DONE) abort();
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_finalize(busca);
    sqlite3_finalize(altera);
    sqlite3_close(db);
}
BENCHMARK(BM_Edita_BrutoBuscaEAltera);

// ---------------------------------------------------------------- (c) walk

void BM_Percorre_Camada(benchmark::State& st) {
    Camada c;
    c.t->Index("MêsDiaLote");
    for (auto _ : st) {
        double soma = 0;
        long n = 0;
        for (c.t->MoveFirst(); !c.t->Eof(); c.t->MoveNext()) {
            soma += c.t->Campo(campos::Lancamentos::Valor).ComoDouble();
            ++n;
        }
        if (n != kLinhas) abort();
        benchmark::DoNotOptimize(soma);
    }
    st.SetItemsProcessed(st.iterations() * kLinhas);
}
BENCHMARK(BM_Percorre_Camada)->Unit(benchmark::kMillisecond);

void BM_Percorre_Bruto(benchmark::State& st) {
    sqlite3* db = AbreBruto();
    sqlite3_stmt* s = Prepara(db,
                              "SELECT \"Valor\" FROM \"Lançamentos\" INDEXED BY \"Lançamentos.MêsDiaLote\" "
                              "ORDER BY \"Mês\", \"Dia\", \"Lote\", rowid");
    for (auto _ : st) {
        double soma = 0;
        long n = 0;
        sqlite3_reset(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            soma += sqlite3_column_double(s, 0);
            ++n;
        }
        if (n != kLinhas) abort();
        benchmark::DoNotOptimize(soma);
    }
    st.SetItemsProcessed(st.iterations() * kLinhas);
    sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK(BM_Percorre_Bruto)->Unit(benchmark::kMillisecond);

}  // namespace
