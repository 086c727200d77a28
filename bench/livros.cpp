// The books over the posting benchmark's company (bench/DadosPostagem.h: 5,000 accounts, N
// entries over the year, every entry posted first), with outputs that stay under the row limit so
// that the time measures the reading:
// - Balancete: the trial balance of every account (chart month columns only); CcuBalancete the same
//   by centre (every centre row of every account that carries centres), Balanco the balance sheet of
//   groups 1 and 2, LucroPrejuizo the income statement of every account;
// - Razao / Extrato: 1,000 accounts of groups 4 and 5 taken in chart order, most of them without
//   entries of the period (one day per account is listed: 1 December), with and without option 49;
// - Diario: the journal's accumulation from 1 January to 1 December and the entries of 1 December;
//   Diario/15Janeiro, /15Junho, /15Dezembro: the journal of that one day, accumulated from 1 January.
//   Diario/15Dezembro/NovoProcesso and /NovoProcessoFrio: the same as the first report of a fresh
//   process, its files in the system's cache or dropped from it (see below).
//
// - CcuRazao / CcuLancamento / CcuResultado: the cost-centre ledger, entries and result of the
//   whole year for centre 01.001 (every account; its splits are about 1 in 500 of the split rows).
//
// Each report tells, besides its time, the longest time it kept a read of the books between two
// let-gos (`retido_ms`: what another station's save may wait for) and the pages read then
// (`retido_paginas`).
//
// N is 1,000,000 unless LEDRA_BENCH_LANCAMENTOS says otherwise. LEDRA_BENCH_LIVROS_PASTA keeps the
// posted year in that folder for the next runs (see Base).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "DadosPostagem.h"
#include "core/Contabiliza.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"

namespace fs = std::filesystem;
using ledra::db::Valor;
namespace P = ledra::db::campos::Plano;

namespace {

using namespace ledra::bench;

struct SessaoBench : SessaoPostagem {
    explicit SessaoBench(Dados& d) : SessaoPostagem(d) {
        s.MesAtual = 12;
        s.PastaPrograma = d.pasta;
        s.MaxLinhasRelatorio = 16000;
        s.Fonte.TabCapaLote = s.Fonte.BancoLancamentos->AbreTabela(ledra::db::CAT_CAPALOTE, "CapaLote");
        // the centre register of the benchmark's 500 centres
        s.Fonte.BancoFonte = s.Conexao->AbreBanco(d.pasta / "F_0.Mdb", false);
        s.Fonte.TabCentros = s.Fonte.BancoFonte->AbreTabela(ledra::db::CAT_CENTROS, "Centros");
    }
};

// The year posted, with its centre register.
void Posta(Dados& d) {
    SessaoBench b(d);
    ContabilizaTodos(b.s);
    GravaCentros(*b.s.Fonte.TabCentros);
}

// With LEDRA_BENCH_LIVROS_PASTA the posted year is kept in that folder and taken from there by the
// next runs of the program (the 1,000,000-entry year takes minutes to build and post).
Dados& Base() {
    static std::unique_ptr<Dados> d;
    if (d) return *d;
    const char* guarda = getenv("LEDRA_BENCH_LIVROS_PASTA");
    const fs::path pronto = guarda && *guarda ? fs::path(guarda) / "pronto" : fs::path();
    if (!pronto.empty() && fs::exists(pronto)) {
        d = std::make_unique<Dados>(Dados::Existentes{guarda});
        std::ifstream(pronto) >> d->lancamentos;
        return *d;
    }
    d = std::make_unique<Dados>("livros");
    Posta(*d);
    if (!pronto.empty()) {
        fs::create_directories(fs::path(guarda).parent_path());
        fs::rename(d->pasta, guarda);
        const long n = d->lancamentos;
        d->guarda = true;
        d = std::make_unique<Dados>(Dados::Existentes{guarda});
        d->lancamentos = n;
        std::ofstream(pronto) << n;
    }
    return *d;
}

// The first and the 1,000th account number from group 4 on, in chart order.
std::pair<std::string, std::string> MilContas(ledra::Sessao& s) {
    ledra::db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("Conta");
    t.Seek(">=", {Valor("4")});
    std::string primeira, ultima;
    for (int n = 0; !t.Eof() && n < 1000; t.MoveNext(), ++n) {
        if (primeira.empty()) primeira = t.Campo(P::Conta).ComoTexto();
        ultima = t.Campo(P::Conta).ComoTexto();
    }
    return {primeira, ultima};
}

class Acoes : public ledra::AcoesJanelaRelatorio {};

// The longest hold of the books of a run (see above).
struct Retido {
    double ms = 0;
    unsigned paginas = 0;
};

// One run of report `id` in a session of its own (the files opened anew, as a session opens
// them); the seconds of the builder.
double RodaUmaVez(Dados& d, int id, const std::function<std::shared_ptr<ledra::planilha::Pasta>()>& modelo,
                  void (*construtor)(ledra::ShellRelatorio&, long&),
                  const std::function<void(ledra::Sessao&, ledra::ParametrosRelatorio&)>& ajusta, long& linhas,
                  Retido* retido = nullptr) {
    SessaoBench b(d);
    ledra::JanelaModelo janela(id, "Livro - [", modelo());
    Acoes acoes;
    ledra::ShellRelatorio shell(b.s, janela, *ledra::TipoJanelaRelatorioDe(id), acoes);
    ledra::ParametrosRelatorio& p = b.s.ParametrosRelatorio;
    p.Relatorio = id;
    p.OpcoesRelatorio.fill(0);
    p.SelecaoContas = 1;
    p.SelecaoLotes = 1;
    ajusta(b.s, p);
    p.SerialInicial = ledra::DataSerial(p.DataInicial);
    p.SerialFinal = ledra::DataSerial(p.DataFinal);
    ledra::TrocaOpcoesModelo(b.s, false, janela.Grade());
    b.s.Conexao->LiberaLeituras();
    b.s.Conexao->ZeraLeituraRetida();
    const auto t0 = std::chrono::steady_clock::now();
    construtor(shell, linhas);
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (retido) {
        retido->ms = std::chrono::duration<double, std::milli>(b.s.Conexao->MaiorTempoRetido()).count();
        retido->paginas = b.s.Conexao->MaiorLeituraRetida();
    }
    return segundos;
}

void Executa(benchmark::State& estado, int id, std::function<std::shared_ptr<ledra::planilha::Pasta>()> modelo,
             void (*construtor)(ledra::ShellRelatorio&, long&),
             const std::function<void(ledra::Sessao&, ledra::ParametrosRelatorio&)>& ajusta) {
    Dados& d = Base();
    long linhas = 0;
    Retido retido;
    for (auto _ : estado) estado.SetIterationTime(RodaUmaVez(d, id, modelo, construtor, ajusta, linhas, &retido));
    estado.counters["linhas"] = static_cast<double>(linhas);
    estado.counters["retido_ms"] = retido.ms;
    estado.counters["retido_paginas"] = static_cast<double>(retido.paginas);
    estado.counters["lancamentos"] = static_cast<double>(d.lancamentos);
}

void Balancete(benchmark::State& e) {
    Executa(e, 116, ledra::ModeloInternoBalancete, ledra::MontaBalancete, [](ledra::Sessao&, ledra::ParametrosRelatorio& p) {
        p.DataInicial = "01/01/2024";
        p.DataFinal = "31/12/2024";
    });
}

void CcuBalancete(benchmark::State& e) {
    Executa(e, 130, ledra::ModeloInternoCcuBalancete, ledra::MontaCcuBalancete,
            [](ledra::Sessao& s, ledra::ParametrosRelatorio& p) {
                s.MaxLinhasRelatorio = 60000;  // every centre row fits
                p.DataInicial = "01/01/2024";
                p.DataFinal = "31/12/2024";
            });
}

// Groups 1 and 2 declared assets and liabilities in the chart (the benchmark's session has no
// company register to name them).
void Balanco(benchmark::State& e) {
    Executa(e, 117, ledra::ModeloInternoBalanco, ledra::MontaBalanco, [](ledra::Sessao& s, ledra::ParametrosRelatorio& p) {
        ledra::db::Tabela& t = *s.Fonte.TabPlano;
        t.Index("Conta");
        for (const char* grupo : {"1", "2"}) {
            t.Seek("=", {Valor(grupo)});
            if (t.NoMatch()) continue;
            t.Edit();
            t.Define(P::NaturezaSped, Valor(grupo[0] == '1' ? 1.0 : 2.0));
            t.Update();
        }
        p.DataInicial = "01/01/2024";
        p.DataFinal = "31/12/2024";
    });
}

void LucroPrejuizo(benchmark::State& e) {
    Executa(e, 118, ledra::ModeloInternoLucroPrejuizo, ledra::MontaLucroPrejuizo,
            [](ledra::Sessao&, ledra::ParametrosRelatorio& p) {
                p.DataInicial = "01/01/2024";
                p.DataFinal = "31/12/2024";
            });
}

void ContaAConta(benchmark::State& e, int id, bool opcao49) {
    Executa(e, id, id == 112 ? ledra::ModeloInternoRazao : ledra::ModeloInternoExtrato,
            id == 112 ? ledra::MontaRazao : ledra::MontaExtrato, [opcao49](ledra::Sessao& s, ledra::ParametrosRelatorio& p) {
                const auto [primeira, ultima] = MilContas(s);
                p.SelecaoContas = 3;
                p.ContaInicial = primeira;
                p.ContaFinal = ultima;
                p.DataInicial = "01/12/2024";
                p.DataFinal = "01/12/2024";
                p.OpcoesRelatorio[7] = 1;
                p.OpcoesRelatorio[49] = opcao49 ? 1 : 0;
            });
}
void Razao(benchmark::State& e) { ContaAConta(e, 112, false); }
void Razao49(benchmark::State& e) { ContaAConta(e, 112, true); }
void Extrato(benchmark::State& e) { ContaAConta(e, 114, false); }
void Extrato49(benchmark::State& e) { ContaAConta(e, 114, true); }

void Diario(benchmark::State& e) {
    Executa(e, 111, ledra::ModeloInternoDiario, ledra::MontaDiario, [](ledra::Sessao&, ledra::ParametrosRelatorio& p) {
        p.DataAcumulado = "01/01/2024";
        p.DataInicial = "01/12/2024";
        p.DataFinal = "01/12/2024";
    });
}

// The journal of one day, its sums accumulated from 1 January: the 15th of January, June and
// December (the whole months before it come from the chart's month columns, the days of its own
// month before it are walked).
void DiarioDoDia(benchmark::State& e, const std::string& dia) {
    Executa(e, 111, ledra::ModeloInternoDiario, ledra::MontaDiario, [dia](ledra::Sessao&, ledra::ParametrosRelatorio& p) {
        p.DataAcumulado = "01/01/2024";
        p.DataInicial = dia;
        p.DataFinal = dia;
    });
}
void DiarioJaneiro(benchmark::State& e) { DiarioDoDia(e, "15/01/2024"); }

// The journal of 15 December, accumulated from 1 January, as the first report of a fresh process:
// the process is this program started again on the benchmark's data (only the runs below, three
// sessions one after the other), so nothing of the runs before it is in its memory.
// "/NovoProcesso" leaves the files in the system's cache, as they are in a session that has its
// files open; "/NovoProcessoFrio" first drops them from it, as after a while away from the
// company. Its time is the first run's; `segunda_ms` and `terceira_ms` are the next two.
const char* const kFilho = "LEDRA_BENCH_LIVROS_FILHO";
const char* const kResultado = "LEDRA_BENCH_LIVROS_RESULTADO";

void AjustaDezembro(ledra::Sessao&, ledra::ParametrosRelatorio& p) {
    p.DataAcumulado = "01/01/2024";
    p.DataInicial = "15/12/2024";
    p.DataFinal = "15/12/2024";
}

// In the fresh process: the three runs, their milliseconds written to the result file.
void DiarioFilho(benchmark::State& e) {
    Dados d(Dados::Existentes{getenv(kFilho)});
    std::string tempos;
    long linhas = 0;
    for (auto _ : e)
        for (int k = 0; k < 3; ++k)
            tempos += std::to_string(1000.0 * RodaUmaVez(d, 111, ledra::ModeloInternoDiario, ledra::MontaDiario,
                                                         AjustaDezembro, linhas)) + " ";
    std::ofstream(getenv(kResultado)) << tempos;
}

// The files of the data drop out of the system's page cache (written to disk first).
void EsqueceArquivos(const fs::path& pasta) {
    for (const auto& a : fs::recursive_directory_iterator(pasta)) {
        if (!a.is_regular_file()) continue;
        const int fd = open(a.path().c_str(), O_RDONLY);
        if (fd < 0) continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

void DiarioNovoProcesso(benchmark::State& e, bool frio) {
    Dados& d = Base();
    char programa[4096];
    const ssize_t n = readlink("/proc/self/exe", programa, sizeof programa - 1);
    if (n <= 0) {
        e.SkipWithError("the program's path");
        for (auto _ : e) {
        }
        return;
    }
    programa[n] = '\0';
    const fs::path resultado = d.pasta / "tempos.txt";
    for (auto _ : e) {
        if (frio) EsqueceArquivos(d.pasta);
        const std::string comando = std::string(kFilho) + "='" + d.pasta.string() + "' " + kResultado + "='" +
                                    resultado.string() + "' '" + programa +
                                    "' --benchmark_filter='^Diario/15Dezembro/Filho/' > /dev/null 2>&1";
        double t[3] = {0, 0, 0};
        std::ifstream r;
        if (std::system(comando.c_str()) == 0) r.open(resultado);
        if (!(r >> t[0] >> t[1] >> t[2])) {
            e.SkipWithError("the fresh process gave no times");
            break;
        }
        e.SetIterationTime(t[0] / 1000.0);
        e.counters["segunda_ms"] = t[1];
        e.counters["terceira_ms"] = t[2];
    }
    e.counters["lancamentos"] = static_cast<double>(d.lancamentos);
}
void DiarioNovoProcessoQuente(benchmark::State& e) { DiarioNovoProcesso(e, false); }
void DiarioNovoProcessoFrio(benchmark::State& e) { DiarioNovoProcesso(e, true); }
void DiarioJunho(benchmark::State& e) { DiarioDoDia(e, "15/06/2024"); }
void DiarioDezembro(benchmark::State& e) { DiarioDoDia(e, "15/12/2024"); }

void UmCentro(benchmark::State& e, int id, std::function<std::shared_ptr<ledra::planilha::Pasta>()> modelo,
              void (*construtor)(ledra::ShellRelatorio&, long&)) {
    Executa(e, id, modelo, construtor, [](ledra::Sessao&, ledra::ParametrosRelatorio& p) {
        p.DataInicial = "01/01/2024";
        p.DataFinal = "31/12/2024";
        p.SelecaoCentros = 3;
        p.CentroInicial = p.CentroFinal = "01.001";
        p.GrupoMarcado.fill(1);
    });
}
void CcuRazao(benchmark::State& e) { UmCentro(e, 128, ledra::ModeloInternoCcuRazao, ledra::MontaCcuRazao); }
void CcuLancamento(benchmark::State& e) { UmCentro(e, 132, ledra::ModeloInternoCcuLancamento, ledra::MontaCcuLancamento); }
void CcuResultado(benchmark::State& e) { UmCentro(e, 119, ledra::ModeloInternoCcuResultado, ledra::MontaCcuResultado); }

}  // namespace

BENCHMARK(Balancete)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CcuBalancete)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Balanco)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LucroPrejuizo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Razao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Razao49)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Extrato)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Extrato49)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Diario)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DiarioJaneiro)->Name("Diario/15Janeiro")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DiarioJunho)->Name("Diario/15Junho")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DiarioDezembro)->Name("Diario/15Dezembro")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DiarioNovoProcessoQuente)->Name("Diario/15Dezembro/NovoProcesso")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DiarioNovoProcessoFrio)->Name("Diario/15Dezembro/NovoProcessoFrio")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
const bool filhoRegistrado = getenv(kFilho) && benchmark::RegisterBenchmark("Diario/15Dezembro/Filho", DiarioFilho)->Iterations(1);
BENCHMARK(CcuRazao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CcuLancamento)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CcuResultado)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
