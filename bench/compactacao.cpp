// The compaction of a journal file (an integrity check, then the rewrite without free pages) by the
// program, against the same work done on the same file by SQLite used directly, as its own
// command-line tool does it: a connection with the engine's default page cache. A third twin runs
// it directly with the 64 MB cache the program gives every attached file, which is what the
// compaction used to run with.
//
// The file: a journal of 250,000 lines (the real structure, seven indexes) of which every third
// line was deleted, so that the rewrite has free pages to drop. Each iteration compacts a fresh
// copy of it (the copy is not timed). "Programa" reports "razao_ferramenta", its time over the
// direct run with the default cache, both measured in the same iterations, and beside it the peak
// resident memory of the process during each of the two ("pico_memoria_MB",
// "pico_memoria_ferramenta_MB", the largest of the iterations): the compaction keeps a small page
// cache of its own, and a change that loses it shows here as a peak of a hundred MB or more.
// The peak is the kernel's high-water mark (VmHWM), reset before each compaction; where it cannot
// be reset ("pico_zerado" 0) it is the peak of the whole process so far.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "PicoMemoria.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/db/Db.h"

namespace campos = ledra::db::campos;

namespace fs = std::filesystem;
using namespace ledra::db;

namespace {

using ledra::bench::PicoMB;
using ledra::bench::ZeraPico;

constexpr int kLinhas = 250000;

struct Dados {
    fs::path pasta;
    fs::path modelo;
    fs::path copia;
    Dados() {
        char nome[] = "/tmp/ledra-bench-compacta-XXXXXX";
        pasta = mkdtemp(nome);
        modelo = pasta / "modelo.Mdb";
        copia = pasta / "L_0_2012.Mdb";
        Conexao con(pasta);
        auto t = con.AbreBanco(modelo, true)->AbreTabela(CAT_LANCAMENTOS, "Lançamentos");
        con.BeginTrans();
        for (int i = 0; i < kLinhas; ++i) {
            t->AddNew();
            t->Define(campos::Lancamentos::Mes, 1 + i % 12);
            t->Define(campos::Lancamentos::Dia, 1 + (i / 12) % 28);
            t->Define(campos::Lancamentos::Lote, i % 50);
            t->Define(campos::Lancamentos::Documento, "D" + std::to_string(i));
            t->Define(campos::Lancamentos::DebCred, "A");
            t->Define(campos::Lancamentos::Debite, 1 + i % 500);
            t->Define(campos::Lancamentos::HstDebi1, "Histórico do débito " + std::to_string(i));
            t->Define(campos::Lancamentos::CentroDebi, "N");
            t->Define(campos::Lancamentos::Credite, 1 + (i * 7) % 500);
            t->Define(campos::Lancamentos::HstCred1, "Histórico do crédito " + std::to_string(i));
            t->Define(campos::Lancamentos::CentroCred, "N");
            t->Define(campos::Lancamentos::Valor, i * 1.25);
            t->Define(campos::Lancamentos::Contabilizado, "S");
            t->Update();
        }
        con.CommitTrans();
        t->Fecha();
        auto banco = con.AbreBanco(modelo, true);
        con.Executa("DELETE FROM " + banco->NomeQualificado("Lançamentos") + " WHERE Registro % 3 = 0");
    }
    ~Dados() {
        std::error_code ec;
        fs::remove_all(pasta, ec);
    }
    // A fresh copy of the file, without its lock file or journal.
    void Copia() const {
        std::error_code ec;
        fs::remove(fs::path(copia.string() + "-journal"), ec);
        fs::copy_file(modelo, copia, fs::copy_options::overwrite_existing);
    }
};

const Dados& Arquivo() {
    static const Dados d;
    return d;
}

void Executa(sqlite3* db, const char* sql) {
    char* erro = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
        const std::string texto = erro ? erro : "?";
        sqlite3_free(erro);
        throw std::runtime_error(texto);
    }
}

// The work of the command-line tool's ".open" then "PRAGMA quick_check; VACUUM;" on the file:
// `cache` empty keeps the engine's default page cache.
double CompactaDireto(const fs::path& arquivo, const char* cache) {
    const auto inicio = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(arquivo.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("não abriu");
    if (cache) Executa(db, cache);
    Executa(db, "PRAGMA quick_check(1)");
    Executa(db, "VACUUM");
    sqlite3_close(db);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// The program's compaction of the file: attached to a session's connection, checked, rewritten.
double CompactaPrograma(const Dados& d) {
    const auto inicio = std::chrono::steady_clock::now();
    Conexao con(d.pasta);
    auto banco = con.AbreBanco(d.copia, true);
    if (!banco->VerificaIntegridade().empty()) throw std::runtime_error("arquivo danificado");
    banco->Compacta();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

void BM_Compacta_Programa(benchmark::State& state) {
    const Dados& d = Arquivo();
    double programa = 0, ferramenta = 0;
    double picoPrograma = 0, picoFerramenta = 0;
    bool zerado = true;
    for (auto _ : state) {
        d.Copia();
        zerado = ZeraPico() && zerado;
        const double t = CompactaPrograma(d);
        picoPrograma = std::max(picoPrograma, PicoMB());
        state.SetIterationTime(t);
        programa += t;
        d.Copia();
        zerado = ZeraPico() && zerado;
        ferramenta += CompactaDireto(d.copia, nullptr);
        picoFerramenta = std::max(picoFerramenta, PicoMB());
    }
    state.counters["razao_ferramenta"] = ferramenta > 0 ? programa / ferramenta : 0;
    state.counters["pico_memoria_MB"] = picoPrograma;
    state.counters["pico_memoria_ferramenta_MB"] = picoFerramenta;
    state.counters["pico_zerado"] = zerado ? 1 : 0;
}
BENCHMARK(BM_Compacta_Programa)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Compacta_DiretoCachePadrao(benchmark::State& state) {
    const Dados& d = Arquivo();
    for (auto _ : state) {
        d.Copia();
        state.SetIterationTime(CompactaDireto(d.copia, nullptr));
    }
}
BENCHMARK(BM_Compacta_DiretoCachePadrao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Compacta_DiretoCache64MB(benchmark::State& state) {
    const Dados& d = Arquivo();
    for (auto _ : state) {
        d.Copia();
        state.SetIterationTime(CompactaDireto(d.copia, "PRAGMA cache_size=-65536"));
    }
}
BENCHMARK(BM_Compacta_DiretoCache64MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
