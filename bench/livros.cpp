// The books over the posting benchmark's company (bench/DadosPostagem.h: 5,000 accounts, N
// entries over the year, every entry posted first), with outputs that stay under the row limit so
// that the time measures the reading:
// - Balancete: the trial balance of every account (chart month columns only);
// - Razao / Extrato: 1,000 accounts of groups 4 and 5 taken in chart order, most of them without
//   entries of the period (one day per account is listed: 1 December), with and without option 49;
// - Diario: the journal's accumulation from 1 January to 1 December and the entries of 1 December;
//   Diario/15Janeiro, /15Junho, /15Dezembro: the journal of that one day, accumulated from 1 January.
//
// - CcuRazao / CcuLancamento / CcuResultado: the cost-centre ledger, entries and result of the
//   whole year for centre 01.001 (every account; its splits are about 1 in 500 of the split rows).
//
// N is 1,000,000 unless LEDRA_BENCH_LANCAMENTOS says otherwise.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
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

Dados& Base() {
    static Dados d("livros");
    static bool postado = false;
    if (!postado) {
        postado = true;
        SessaoBench b(d);
        ledra::db::Tabela& lan = *b.s.Fonte.TabLancamentos;
        lan.Index("PrimaryKey");
        ledra::ExecucaoSaldos run(b.s, 10000);
        ledra::FalhaSaldos falha;
        for (lan.MoveFirst(); !lan.Eof(); lan.MoveNext()) run.Contabiliza(true, ledra::ModoSaldos::Silencioso, &falha);
        run.Conclui();
        ledra::db::Tabela& centros = *b.s.Fonte.TabCentros;
        for (int a = 1; a <= 5; ++a)
            for (int c = 1; c <= 100; ++c) {
                char codigo[8];
                std::snprintf(codigo, sizeof codigo, "%02d.%03d", a, c);
                centros.AddNew();
                centros.Define(ledra::db::campos::Centros::Centro, Valor(codigo));
                centros.Define(ledra::db::campos::Centros::Descricao, Valor(std::string("Centro ") + codigo));
                centros.Update();
            }
    }
    return d;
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

void Executa(benchmark::State& estado, int id, std::function<std::shared_ptr<ledra::planilha::Pasta>()> modelo,
             void (*construtor)(ledra::ShellRelatorio&, long&),
             const std::function<void(ledra::Sessao&, ledra::ParametrosRelatorio&)>& ajusta) {
    Dados& d = Base();
    long linhas = 0;
    for (auto _ : estado) {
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
        const auto t0 = std::chrono::steady_clock::now();
        construtor(shell, linhas);
        estado.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    estado.counters["linhas"] = static_cast<double>(linhas);
    estado.counters["lancamentos"] = static_cast<double>(d.lancamentos);
}

void Balancete(benchmark::State& e) {
    Executa(e, 116, ledra::ModeloInternoBalancete, ledra::MontaBalancete, [](ledra::Sessao&, ledra::ParametrosRelatorio& p) {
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
BENCHMARK(Razao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Razao49)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Extrato)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Extrato49)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Diario)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DiarioJaneiro)->Name("Diario/15Janeiro")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DiarioJunho)->Name("Diario/15Junho")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DiarioDezembro)->Name("Diario/15Dezembro")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CcuRazao)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CcuLancamento)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CcuResultado)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
