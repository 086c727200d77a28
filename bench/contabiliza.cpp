// Posting a year of entries: a chart of five levels with 5,000 accounts (505 synthetic), 500 cost
// centres, a tenth of the analytic accounts with centres (eight centres each, the parents holding
// the rows of every centre below them and their catch-all rows, as the summing leaves them), and
// N entries over twelve months (in month order, as they are typed), a fifth of them with the debit side split over three centres.
// N is 1,000,000 unless the environment variable LEDRA_BENCH_LANCAMENTOS says otherwise.
//
// "Camada": the posting run as the processes run it (ExecucaoSaldos, quiet mode, chunks of 10,000
// entries), walking the journal through the recordset layer.
// "Bruto": the same row updates with prepared sqlite3 statements on the same files (the flag,
// and per side the account, its parents, the split's centre rows and the parents' centre rows,
// each an UPDATE by rowid, with the chain of parents and the rowids read beforehand), taking the
// entries out again; chunks of 10,000 entries, each entry's rows updated as it comes. It ends with every balance
// back at zero, which checks that both did the same thing ("residuo", the largest amount left).
// The data are built through the layer inside one transaction ("Montagem", not timed).
// "Pares" runs the layer and the aggregated raw twin one after the other, pair after pair, and
// gives the median of their ratios: the figure to read on a loaded machine.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Contabiliza.h"
#include "data/CatalogoTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "DadosPostagem.h"

namespace fs = std::filesystem;
using ledra::db::Valor;

namespace {

using namespace ledra::bench;

long Bloco() {
    const char* v = getenv("LEDRA_BENCH_BLOCO");
    const long n = v ? atol(v) : 0;
    return n > 0 ? n : 10000;
}
const long kBloco = Bloco();


Dados& Base() {
    static Dados d("post");
    return d;
}

// ---------------------------------------------------------------- raw statements

struct Bruto {
    sqlite3* db = nullptr;
    explicit Bruto(const Dados& d) {
        if (sqlite3_open_v2(d.plano.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("open");
        Exec("PRAGMA main.cache_size=-65536");
        sqlite3_stmt* s = Prep("ATTACH DATABASE ?1 AS l");
        sqlite3_bind_text(s, 1, d.journal.c_str(), -1, SQLITE_TRANSIENT);
        Passo(s);
        sqlite3_finalize(s);
        Exec("PRAGMA l.cache_size=-65536");
    }
    ~Bruto() { sqlite3_close_v2(db); }
    void Exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    sqlite3_stmt* Prep(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return s;
    }
    void Passo(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
    }
};

// The sum of every debit and credit amount, in the chart and in the centre rows.
double Totais(Bruto& b) {
    std::string colunas;
    for (int m = 1; m <= 12; ++m)
        colunas += std::string(m > 1 ? " + " : "") + "abs(\"Debito" + Dois(m) + "\") + abs(\"Credito" + Dois(m) + "\")";
    double total = 0;
    for (const char* t : {"Plano", "Centros"}) {
        sqlite3_stmt* s = b.Prep("SELECT total(" + colunas + ") FROM main.\"" + std::string(t) + "\"");
        if (sqlite3_step(s) == SQLITE_ROW) total += sqlite3_column_double(s, 0);
        sqlite3_finalize(s);
    }
    return total;
}

// Whether the year is posted now (each run leaves it posted or taken out again).
bool postado = false;

// The layer's run over the whole journal; its seconds, or -1 when an entry was refused.
double RodadaCamada(Dados& d) {
    SessaoPostagem sessao(d);
    ledra::Sessao& s = sessao.s;
    const auto t0 = std::chrono::steady_clock::now();
    ledra::db::Tabela& lan = *s.Fonte.TabLancamentos;
    lan.Index("PrimaryKey");
    long falhas = 0;
    {
        ledra::ExecucaoSaldos run(s, kBloco);
        ledra::FalhaSaldos falha;
        for (lan.MoveFirst(); !lan.Eof(); lan.MoveNext())
            if (!run.Contabiliza(true, ledra::ModoSaldos::Silencioso, &falha)) ++falhas;
        run.Conclui();
    }
    postado = true;
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return falhas ? -1 : segundos;
}

void Camada(benchmark::State& estado) {
    Dados& d = Base();
    for (auto _ : estado) {
        d.segundosCamada = RodadaCamada(d);
        estado.SetIterationTime(d.segundosCamada);
        if (d.segundosCamada < 0) estado.SkipWithError("entries refused");
    }
    {
        Bruto b(d);
        d.totalCamada = Totais(b);
    }
    estado.counters["lancamentos"] = static_cast<double>(d.lancamentos);
    estado.counters["por_segundo"] = static_cast<double>(d.lancamentos) / d.segundosCamada;
    estado.counters["montagem_s"] = d.segundosMontagem;
}

// The raw twin. `agregado`: the amounts of a chunk are added up per row and month and each is
// written once at the chunk's end, as the layer's run does; otherwise every entry updates its rows
// as it comes, as the posting of a single entry does. `sinal` -1 takes the entries out, +1 puts
// them in.
double Rodada(Dados& d, bool agregado, int sinal) {
    Bruto b(d);
    const auto t0 = std::chrono::steady_clock::now();
    // The chart as the layer's run keeps it: rowid, centre flag, parents and centre rows.
    struct Conta {
        long long rowid;
        bool semCentros;
        std::vector<long> pais;
        std::unordered_map<std::string, long long> centros;
    };
    std::unordered_map<long, Conta> contas;
    {
        std::unordered_map<std::string, long> porNumero;
        std::unordered_map<long, std::string> numeros;
        sqlite3_stmt* s = b.Prep("SELECT rowid, \"Código\", \"Conta\", \"FlagCentro\" FROM main.\"Plano\"");
        while (sqlite3_step(s) == SQLITE_ROW) {
            const long c = sqlite3_column_int(s, 1);
            contas[c] = Conta{sqlite3_column_int64(s, 0),
                              std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 3))) == "N", {}, {}};
            const std::string n = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            porNumero[n] = c;
            numeros[c] = n;
        }
        sqlite3_finalize(s);
        for (auto& [c, conta] : contas) {
            std::string n = numeros[c];
            for (size_t p; (p = n.rfind('.')) != std::string::npos;) {
                n.resize(p);
                auto it = porNumero.find(n);
                if (it != porNumero.end()) conta.pais.push_back(it->second);
            }
        }
        s = b.Prep("SELECT rowid, \"Código\", \"Centro\" FROM main.\"Centros\"");
        while (sqlite3_step(s) == SQLITE_ROW)
            contas[sqlite3_column_int(s, 1)].centros[reinterpret_cast<const char*>(sqlite3_column_text(s, 2))] =
                sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    // [table][month][sides: 1 debit, 2 credit, 3 both]
    sqlite3_stmt* atualiza[2][13][4] = {};
    for (int t = 0; t < 2; ++t)
        for (int m = 1; m <= 12; ++m)
            for (int lados = 1; lados <= 3; ++lados) {
                const std::string deb = "\"Debito" + Dois(m) + "\"", cred = "\"Credito" + Dois(m) + "\"";
                std::string set;
                if (lados & 1) set += deb + " = round(" + deb + " + ?1, 2)";
                if (lados & 2) set += std::string(lados & 1 ? ", " : "") + cred + " = round(" + cred + " + ?2, 2)";
                atualiza[t][m][lados] =
                    b.Prep("UPDATE main.\"" + std::string(t == 0 ? "Plano" : "Centros") + "\" SET " + set + " WHERE rowid = ?3");
            }
    auto grava = [&](int t, int m, long long rowid, long long deb, long long cred) {
        const int lados = (deb ? 1 : 0) | (cred ? 2 : 0);
        if (!lados) return;
        sqlite3_stmt* s = atualiza[t][m][lados];
        if (deb) sqlite3_bind_double(s, 1, static_cast<double>(deb) / 100.0);
        if (cred) sqlite3_bind_double(s, 2, static_cast<double>(cred) / 100.0);
        sqlite3_bind_int64(s, 3, rowid);
        b.Passo(s);
    };
    // Per chunk: (table, rowid, month) -> debit and credit cents.
    struct Chave {
        int t;
        long long rowid;
        int m;
        bool operator<(const Chave& o) const {
            return t != o.t ? t < o.t : rowid != o.rowid ? rowid < o.rowid : m < o.m;
        }
    };
    std::map<Chave, std::pair<long long, long long>> acumulado;
    auto soma = [&](int t, long long rowid, int m, int lado, long long cents) {
        if (agregado) {
            auto& par = acumulado[Chave{t, rowid, m}];
            (lado == 0 ? par.first : par.second) += cents;
        } else {
            grava(t, m, rowid, lado == 0 ? cents : 0, lado == 1 ? cents : 0);
        }
    };

    sqlite3_stmt* lendo = b.Prep(
        "SELECT rowid, \"Registro\", \"Mês\", \"Debite\", \"CentroDebi\", \"Credite\", \"CentroCred\", \"Valor\" "
        "FROM l.\"Lançamentos\" WHERE \"Registro\" > ?1 ORDER BY \"Registro\" LIMIT ?2");
    sqlite3_stmt* flag = b.Prep("UPDATE l.\"Lançamentos\" SET \"Contabilizado\" = ?2 WHERE rowid = ?1");
    sqlite3_stmt* divisao =
        b.Prep("SELECT \"Centro\", \"Valor\" FROM l.\"Centros\" WHERE \"Lançamento\" = ?1 AND \"Lado\" = ?2");
    struct Linha {
        long long rowid;
        long registro, deb, cred;
        int mes;
        bool divDeb, divCred;
        double valor;
    };
    std::vector<Linha> bloco;
    std::vector<std::pair<std::string, long long>> pares;
    long ultimo = 0;
    for (;;) {
        bloco.clear();
        b.Exec("BEGIN");
        sqlite3_bind_int64(lendo, 1, ultimo);
        sqlite3_bind_int64(lendo, 2, kBloco);
        while (sqlite3_step(lendo) == SQLITE_ROW)
            bloco.push_back({sqlite3_column_int64(lendo, 0), sqlite3_column_int(lendo, 1), sqlite3_column_int(lendo, 3),
                             sqlite3_column_int(lendo, 5), sqlite3_column_int(lendo, 2),
                             *sqlite3_column_text(lendo, 4) == 'S', *sqlite3_column_text(lendo, 6) == 'S',
                             sqlite3_column_double(lendo, 7)});
        sqlite3_reset(lendo);
        if (bloco.empty()) {
            b.Exec("COMMIT");
            break;
        }
        for (const Linha& l : bloco) {
            sqlite3_bind_int64(flag, 1, l.rowid);
            sqlite3_bind_text(flag, 2, sinal > 0 ? "S" : "N", 1, SQLITE_STATIC);
            b.Passo(flag);
            const long long v = sinal * std::llround(l.valor * 100);
            for (int lado = 0; lado < 2; ++lado) {
                Conta& c = contas[lado == 0 ? l.deb : l.cred];
                soma(0, c.rowid, l.mes, lado, v);
                pares.clear();
                if (lado == 0 ? l.divDeb : l.divCred) {
                    sqlite3_bind_int64(divisao, 1, l.registro);
                    sqlite3_bind_text(divisao, 2, lado == 0 ? "D" : "C", 1, SQLITE_STATIC);
                    while (sqlite3_step(divisao) == SQLITE_ROW)
                        pares.push_back({reinterpret_cast<const char*>(sqlite3_column_text(divisao, 0)),
                                         sinal * std::llround(sqlite3_column_double(divisao, 1) * 100)});
                    sqlite3_reset(divisao);
                    for (const auto& [x, pv] : pares) soma(1, c.centros.at(x), l.mes, lado, pv);
                }
                for (long p : c.pais) {
                    Conta& pai = contas[p];
                    soma(0, pai.rowid, l.mes, lado, v);
                    if (!pares.empty()) {
                        for (const auto& [x, pv] : pares) soma(1, pai.centros.at(x), l.mes, lado, pv);
                    } else if (c.semCentros) {
                        auto it = pai.centros.find("00.000");
                        if (it != pai.centros.end()) soma(1, it->second, l.mes, lado, v);
                    }
                }
            }
            ultimo = l.registro;
        }
        for (const auto& [k, par] : acumulado) grava(k.t, k.m, k.rowid, par.first, par.second);
        acumulado.clear();
        b.Exec("COMMIT");
    }
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (auto& t : atualiza)
        for (auto& m : t)
            for (sqlite3_stmt* s : m) sqlite3_finalize(s);
    sqlite3_finalize(lendo);
    sqlite3_finalize(flag);
    sqlite3_finalize(divisao);
    return segundos;
}

void BrutoSql(benchmark::State& estado) {
    Dados& d = Base();
    double segundos = 0;
    for (auto _ : estado) {
        segundos = Rodada(d, false, -1);
        postado = false;
        estado.SetIterationTime(segundos);
    }
    Bruto b(d);
    estado.counters["por_segundo"] = static_cast<double>(d.lancamentos) / segundos;
    estado.counters["razao_camada_bruto"] = d.segundosCamada / segundos;
    estado.counters["residuo"] = Totais(b);  // everything the layer posted is out again
}

void BrutoAgregado(benchmark::State& estado) {
    Dados& d = Base();
    double segundos = 0;
    for (auto _ : estado) {
        segundos = Rodada(d, true, +1);
        postado = true;
        estado.SetIterationTime(segundos);
    }
    Bruto b(d);
    estado.counters["por_segundo"] = static_cast<double>(d.lancamentos) / segundos;
    estado.counters["razao_camada_bruto"] = d.segundosCamada / segundos;
    estado.counters["diferenca"] = Totais(b) - d.totalCamada;  // the same balances as the layer's
}

// Alternated pairs in one process, so that the load of the machine weighs on both sides alike:
// the layer posts the year, then the raw statements take it out again, adding up each chunk per
// row as the layer does ("BrutoAgregado"). LEDRA_BENCH_PARES pairs (10 unless it says otherwise);
// `mediana` is the median of the pairs' ratios layer / raw, `menor` and `maior` their range.
void Pares(benchmark::State& estado) {
    Dados& d = Base();
    const char* v = getenv("LEDRA_BENCH_PARES");
    const int pares = v && atoi(v) > 0 ? atoi(v) : 10;
    std::vector<double> razoes;
    for (auto _ : estado) {
        if (postado) {
            Rodada(d, true, -1);
            postado = false;
        }
        double total = 0;
        for (int i = 0; i < pares; ++i) {
            const double camada = RodadaCamada(d);
            if (camada < 0) {
                estado.SkipWithError("entries refused");
                return;
            }
            const double bruto = Rodada(d, true, -1);
            postado = false;
            razoes.push_back(camada / bruto);
            std::fprintf(stderr, "par %d: camada %.3f s, bruto %.3f s, razao %.3f\n", i + 1, camada, bruto, camada / bruto);
            total += camada + bruto;
        }
        estado.SetIterationTime(total);
    }
    std::sort(razoes.begin(), razoes.end());
    const size_t n = razoes.size();
    estado.counters["pares"] = static_cast<double>(n);
    estado.counters["mediana"] = n % 2 ? razoes[n / 2] : (razoes[n / 2 - 1] + razoes[n / 2]) / 2;
    estado.counters["menor"] = razoes.front();
    estado.counters["maior"] = razoes.back();
    Bruto b(d);
    estado.counters["residuo"] = Totais(b);  // everything the layer posted is out again
}

}  // namespace

BENCHMARK(Pares)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Camada)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BrutoSql)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BrutoAgregado)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
