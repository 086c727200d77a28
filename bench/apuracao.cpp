// Closing and undoing December's result on the posting benchmark's company (bench/DadosPostagem.h:
// 5,000 accounts, 500 cost centres, a tenth of the analytic accounts with eight centres each),
// after the whole year of entries has been posted. The range is groups 3 to 5 (about 2,700
// analytic accounts, 270 of them with centres); the result account is an analytic account of
// group 2. "Apura" runs the closing without cost centres, "ApuraCentros" the closing with them
// (option 12: the result account holds every centre); each is followed by its undo ("Desfaz").
//
// N (the year's entries) is 1,000,000 unless LEDRA_BENCH_LANCAMENTOS says otherwise.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "DadosPostagem.h"
#include "core/Contabiliza.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "periodic/Apuracao.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace fs = std::filesystem;
using ledra::db::Valor;
namespace P = ledra::db::campos::Plano;
namespace SC = ledra::db::campos::SaldoCentros;

namespace {

using namespace ledra::bench;

struct SessaoBench : SessaoPostagem {
    explicit SessaoBench(Dados& d) : SessaoPostagem(d) {
        s.MesAtual = 12;
        s.PastaPrograma = d.pasta;
        s.Fonte.TabCapaLote = s.Fonte.BancoLancamentos->AbreTabela(ledra::db::CAT_CAPALOTE, "CapaLote");
        s.BancoBasico = s.Conexao->AbreBanco(d.pasta / "Basico.Mdb", false);
        s.TabFechamento = s.BancoBasico->AbreTabela(ledra::db::CAT_FECHAMENTO, "Fechamento");
    }
};

// The result account: the first analytic account of group 2 without centres.
std::string ContaResultado(ledra::Sessao& s) {
    ledra::db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("Conta");
    t.Seek(">=", {Valor("2")});
    for (; !t.Eof(); t.MoveNext())
        if (t.Campo(P::Tipo).ComoTexto() == "A" && t.Campo(P::FlagCentro).ComoTexto() == "N")
            return t.Campo(P::Conta).ComoTexto();
    return "";
}

Dados& Base() {
    static Dados d("apuracao");
    static bool postado = false;
    if (!postado) {
        postado = true;
        SessaoBench b(d);
        ContabilizaTodos(b.s);
    }
    return d;
}

// The result account with every centre the range's accounts have.
void CentrosNoResultado(ledra::Sessao& s, const std::string& conta) {
    ledra::db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("Conta");
    t.Seek("=", {Valor(conta)});
    const long codigo = static_cast<long>(t.Campo(P::Codigo).ComoLong());
    if (t.Campo(P::FlagCentro).ComoTexto() == "S") return;
    t.Edit();
    t.Define(P::FlagCentro, Valor("S"));
    t.Update();
    ledra::db::Tabela& c = *s.Fonte.TabSaldosCentro;
    std::vector<std::string> centros{"00.000"};
    for (int a = 1; a <= 5; ++a)
        for (int b = 1; b <= 100; ++b) {
            char x[8];
            std::snprintf(x, sizeof x, "%02d.%03d", a, b);
            centros.push_back(x);
        }
    for (const std::string& x : centros) {
        c.AddNew();
        c.Define(SC::Codigo, Valor(codigo));
        c.Define(SC::Centro, Valor(x));
        for (int f = SC::SaldoInicial; f <= ledra::db::PosicaoMesSaldoCentros(12, ledra::db::ColunaMes::Previsto); ++f)
            c.Define(f, Valor(0.0));
        c.Update();
    }
}

void Executa(benchmark::State& estado, bool centros) {
    Dados& d = Base();
    for (auto _ : estado) {
        SessaoBench b(d);
        ledra::ParametrosApuracao p;
        p.Mes = 12;
        p.Dia = "31";
        p.Historico = "Apuração do Resultado";
        p.ContaResultado = ContaResultado(b.s);
        p.ContaInicial = "3";
        p.ContaFinal = "5.9";
        p.PeriodosApurados = "000000000000";
        b.s.Opcionais[12] = centros;
        if (centros) CentrosNoResultado(b.s, p.ContaResultado);
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = centros ? ledra::ApuraResultadoCentros(b.s, p) : ledra::ApuraResultado(b.s, p);
        const double apura = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!ok) estado.SkipWithError("closing refused");
        p.Modo = ledra::ModoDesapurar;
        const auto t1 = std::chrono::steady_clock::now();
        if (!ledra::DesfazApuracao(b.s, p)) estado.SkipWithError("undo refused");
        const double desfaz_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        estado.SetIterationTime(apura + desfaz_s);
        estado.counters["apura_s"] = apura;
        estado.counters["desfaz_s"] = desfaz_s;
    }
    estado.counters["lancamentos"] = static_cast<double>(d.lancamentos);
}

void Apura(benchmark::State& e) { Executa(e, false); }
void ApuraCentros(benchmark::State& e) { Executa(e, true); }

}  // namespace

BENCHMARK(Apura)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(ApuraCentros)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
