// How long the reports and loads that walk the chart or the centres hold a read of the books, on
// the posting benchmark's company (bench/DadosPostagem.h: 5,000 accounts, 500 cost centres, a
// tenth of the analytic accounts with eight centres each, N entries posted over the year): each
// benchmark is one run in a session of its own, and says, beside its time, the longest time it
// kept a read of the company's files between two let-gos ("retido_ms", what another station's save
// may wait for) and the pages it read meanwhile ("retidas").
// - CcuDemonstra / CcuGerencial / CcuPrevisao: the twelve-month statement, the management report
//   by centre (every centre, the year) and budget against actual (every account, December);
// - CcuRazao / CcuLancamento / CcuResultado / CcuDirf: the books by centre that read lines, for
//   centre 01.001 over the year (they let go between parts already);
// - SelecaoConta: the account picker's list of the whole chart; EditorPlano: the chart window's
//   load; RelacaoReferencial: the chart's relation to the referential chart;
// - IndicadorDC/DiaGrande and IndicadorDC/AnoComDiaGrande: the D=C indicator of 31/12 alone and of
//   the year, on the same company with every entry of December dated the 31st (a company that
//   dates a month's movement on one day: N/12 entries on one day, 83,333 at a million).
//
// N is 100,000 unless LEDRA_BENCH_LANCAMENTOS says otherwise: these read balance rows, not lines
// (the indicator reads lines: its counter "linhas" is the entries it summed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "DadosPostagem.h"
#include "chart/EditorPlano.h"
#include "chart/PlanoReferencial.h"
#include "core/Contabiliza.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "posting/IndicadorDC.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "shell/SelecaoConta.h"

using ledra::db::Valor;

namespace {

using namespace ledra::bench;

struct SessaoBench : SessaoPostagem {
    explicit SessaoBench(Dados& d) : SessaoPostagem(d) {
        s.MesAtual = 12;
        s.DiasMesAtual = 31;
        s.PastaPrograma = d.pasta;
        s.MaxLinhasRelatorio = 16000;
        s.Fonte.TabCapaLote = s.Fonte.BancoLancamentos->AbreTabela(ledra::db::CAT_CAPALOTE, "CapaLote");
        s.Fonte.BancoFonte = s.Conexao->AbreBanco(d.pasta / "F_0.Mdb", false);
        s.Fonte.TabCentros = s.Fonte.BancoFonte->AbreTabela(ledra::db::CAT_CENTROS, "Centros");
    }
};

// The company; with `diaGrande`, the same company as a company that dates a month's movement on one
// day: every entry of December on the 31st (N/12 entries on one day).
Dados& Base(bool diaGrande = false) {
    static std::unique_ptr<Dados> bases[2];
    std::unique_ptr<Dados>& d = bases[diaGrande ? 1 : 0];
    if (d) return *d;
    d = std::make_unique<Dados>(diaGrande ? "retida-dia" : "retida", Lancamentos(100000));
    SessaoBench b(*d);
    ContabilizaTodos(b.s);
    GravaCentros(*b.s.Fonte.TabCentros);
    if (!diaGrande) return *d;
    namespace lan = ledra::db::campos::Lancamentos;
    ledra::db::Tabela& t = *b.s.Fonte.TabLancamentos;
    b.s.Conexao->BeginTrans();
    t.Index("PrimaryKey");
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
        if (t.Campo(lan::Mes).ComoLong() == 12) {
            t.Edit();
            t.Define(lan::Dia, Valor(31));
            t.Update();
        }
    b.s.Conexao->CommitTrans();
    return *d;
}

// One run of `corpo` in a session of its own on `d`; its counters.
void Mede(benchmark::State& estado, const std::function<long(ledra::Sessao&)>& corpo, Dados& d = Base()) {
    double retido = 0, retidas = 0, linhas = 0;
    for (auto _ : estado) {
        SessaoBench b(d);
        b.s.Conexao->LiberaLeituras();
        b.s.Conexao->ZeraLeituraRetida();
        const auto t0 = std::chrono::steady_clock::now();
        linhas = static_cast<double>(corpo(b.s));
        estado.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        retido = std::chrono::duration<double, std::milli>(b.s.Conexao->MaiorTempoRetido()).count();
        retidas = b.s.Conexao->MaiorLeituraRetida();
    }
    estado.counters["retido_ms"] = retido;
    estado.counters["retidas"] = retidas;
    estado.counters["linhas"] = linhas;
}

class Acoes : public ledra::AcoesJanelaRelatorio {};

void Relatorio(benchmark::State& estado, int id, std::shared_ptr<ledra::planilha::Pasta> (*modelo)(),
               void (*construtor)(ledra::ShellRelatorio&, long&), const char* inicio, const char* fim,
               const std::function<void(ledra::ParametrosRelatorio&)>& ajusta = {}) {
    Mede(estado, [&](ledra::Sessao& s) {
        ledra::JanelaModelo janela(id, "Livro - [", modelo());
        Acoes acoes;
        ledra::ShellRelatorio shell(s, janela, *ledra::TipoJanelaRelatorioDe(id), acoes);
        ledra::ParametrosRelatorio& p = s.ParametrosRelatorio;
        p.Relatorio = id;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoContas = 1;
        p.SelecaoLotes = 1;
        p.SelecaoCentros = 1;
        p.DataInicial = inicio;
        p.DataFinal = fim;
        if (ajusta) ajusta(p);
        p.SerialInicial = ledra::DataSerial(p.DataInicial);
        p.SerialFinal = ledra::DataSerial(p.DataFinal);
        ledra::TrocaOpcoesModelo(s, false, janela.Grade());
        long linhas = 0;
        construtor(shell, linhas);
        return linhas;
    });
}

void CcuDemonstra(benchmark::State& e) {
    Relatorio(e, 129, ledra::ModeloInternoCcuDemonstra, ledra::MontaCcuDemonstra, "01/01/2024", "31/12/2024");
}
void CcuGerencial(benchmark::State& e) {
    Relatorio(e, 131, ledra::ModeloInternoCcuGerencial, ledra::MontaCcuGerencial, "01/01/2024", "31/12/2024");
}
void CcuPrevisao(benchmark::State& e) {
    Relatorio(e, 141, ledra::ModeloInternoCcuPrevisao, ledra::MontaCcuPrevisao, "01/12/2024", "31/12/2024");
}

// The books by centre that read lines, for centre 01.001 over the year (they let go between parts).
void UmCentro(benchmark::State& e, int id, std::shared_ptr<ledra::planilha::Pasta> (*modelo)(),
              void (*construtor)(ledra::ShellRelatorio&, long&)) {
    Relatorio(e, id, modelo, construtor, "01/01/2024", "31/12/2024", [](ledra::ParametrosRelatorio& p) {
        p.SelecaoCentros = 3;
        p.CentroInicial = p.CentroFinal = "01.001";
        p.GrupoMarcado.fill(1);
    });
}
void CcuRazao(benchmark::State& e) { UmCentro(e, 128, ledra::ModeloInternoCcuRazao, ledra::MontaCcuRazao); }
void CcuLancamento(benchmark::State& e) { UmCentro(e, 132, ledra::ModeloInternoCcuLancamento, ledra::MontaCcuLancamento); }
void CcuResultado(benchmark::State& e) { UmCentro(e, 119, ledra::ModeloInternoCcuResultado, ledra::MontaCcuResultado); }
void CcuDirf(benchmark::State& e) { UmCentro(e, 127, ledra::ModeloInternoCcuDirf, ledra::MontaCcuDirf); }

void SelecaoConta(benchmark::State& e) {
    Mede(e, [](ledra::Sessao& s) {
        ledra::SelecaoConta janela(s);
        janela.Carrega();
        return static_cast<long>(janela.Linhas());
    });
}

void EditorPlano(benchmark::State& e) {
    Mede(e, [](ledra::Sessao& s) {
        ledra::EditorPlano editor(s);
        editor.Carrega();
        return static_cast<long>(editor.Linhas());
    });
}

void RelacaoReferencial(benchmark::State& e) {
    Mede(e, [](ledra::Sessao& s) {
        ledra::referencial::RelacaoReferencial relacao(s);
        return static_cast<long>(relacao.Carrega());
    });
}

// The D=C indicator of the large day alone (31/12), and of the year.
void Indicador(benchmark::State& e, const char* inicio) {
    Mede(e, [inicio](ledra::Sessao& s) {
        return ledra::IndicadorDC(s, ledra::DataSerial(inicio), ledra::DataSerial("31/12/2024"), 100000).Contados;
    }, Base(true));
}
void IndicadorDiaGrande(benchmark::State& e) { Indicador(e, "31/12/2024"); }
void IndicadorAnoComDiaGrande(benchmark::State& e) { Indicador(e, "01/01/2024"); }

}  // namespace

BENCHMARK(CcuDemonstra)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CcuGerencial)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CcuPrevisao)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CcuRazao)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CcuLancamento)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CcuResultado)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CcuDirf)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SelecaoConta)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EditorPlano)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RelacaoReferencial)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IndicadorDiaGrande)->Name("IndicadorDC/DiaGrande")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IndicadorAnoComDiaGrande)->Name("IndicadorDC/AnoComDiaGrande")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
