// Summing the synthetic accounts of the large company: the demo generator's chart grown to 5,000
// accounts with 500 cost centres and N posted entries (20,000 unless LEDRA_BENCH_LANCAMENTOS says
// otherwise); then more analytic accounts are kept by centre, each with a row for every centre of
// the register holding opening balances, debits, credits and budgets, until the rows number
// 194,000, and one summing gives their parents their rows (about 200,000 centre rows in
// all; the counters tell the exact figures). The root is built once in a temporary folder
// ("Montagem", not timed); the setup stops when an entry or centre amount of the generated year
// passes 999.999.999.999,00.
//
// "Execucao": the whole run as the summing window starts it (exclusive reopening, reading,
// the five stages, the commit, the shared reopening) on a chart that is already summed,
// so nothing is written.
// "Regrava": the summing proper inside a transaction after every synthetic account and centre
// row was given wrong amounts, so every synthetic row is written again; rolled back afterwards
// (the rollback is not timed).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/Somatoria.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "demo/GeradorDemo.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

namespace campos = ledra::db::campos;

namespace fs = std::filesystem;
using ledra::db::Valor;

namespace {

long Lancamentos() {
    const char* v = getenv("LEDRA_BENCH_LANCAMENTOS");
    const long n = v ? atol(v) : 0;
    return n > 0 ? n : 20000;
}

struct Empresa {
    fs::path base;
    ledra::ServicoMensagensRoteiro mensagens;
    ledra::RegistroErrosMemoria erros;
    std::unique_ptr<ledra::Sessao> s;
    long contas = 0, linhas = 0, sinteticas = 0;
    double segundosMontagem = 0;

    Empresa() {
        char modelo[] = "/tmp/ledra-bench-soma-XXXXXX";
        base = mkdtemp(modelo);
        const auto t0 = std::chrono::steady_clock::now();
        ledra::OpcoesDemo o;
        o.contas = 5000;
        o.centros = 500;
        o.lancamentos = Lancamentos();
        ledra::CriaRaizDemo(base / "Raiz", o);
        fs::create_directories(base / "Programa");

        s = std::make_unique<ledra::Sessao>();
        s->PastaRaiz = base / "Raiz" / "";
        s->PastaDados = base / "Raiz" / "Ledra" / "";
        s->PastaPrograma = base / "Programa" / "";
        s->Mensagens = &mensagens;
        s->Erros = &erros;
        s->FonteAtual = ledra::kEmpresaDemo;
        s->AnoAtual = o.ano;
        s->MesAtual = 12;
        if (!ledra::AbreGeral(*s, false) || !ledra::AbreFonte(*s, false)) throw std::runtime_error("abertura");
        ledra::LeEmpresa(*s);
        VerificaValores();
        Amplia(194000);
        if (ledra::SomaSinteticas(*s) != ledra::ResultadoSomatoria::Concluida) throw std::runtime_error("somatória");
        segundosMontagem = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        contas = static_cast<long>(s->Fonte.TabPlano->RecordCount());
        linhas = static_cast<long>(s->Fonte.TabSaldosCentro->RecordCount());
        ledra::db::Tabela& p = *s->Fonte.TabPlano;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext())
            if (p.Campo(campos::Plano::Tipo).ComoTexto() == "S") ++sinteticas;
    }
    ~Empresa() {
        ledra::FechaFonte(*s);
        ledra::FechaGeral(*s);
        s->Conexao.reset();
        std::error_code ec;
        fs::remove_all(base, ec);
    }

    // However many entries the year has, the generator keeps every entry's value and every centre
    // amount within what an entry may hold (999.999.999.999,00, beyond which amounts are no longer
    // stored exact to the cent): a company outside it is not one the system could hold.
    void VerificaValores() {
        constexpr double kMaior = 999999999999.0;
        long acima = 0;
        double maior = 0;
        for (auto [t, campo] : {std::pair{s->Fonte.TabLancamentos.get(), int(campos::Lancamentos::Valor)},
                                std::pair{s->Fonte.TabCentrosLancamento.get(), int(campos::CentrosLan::Valor)}}) {
            for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
                const double v = t->Campo(campo).ComoDouble();
                maior = std::max(maior, v);
                if (v > kMaior) ++acima;
            }
        }
        if (acima > 0)
            throw std::runtime_error(std::to_string(acima) + " valores acima de 999.999.999.999,00 (o maior: " +
                                     std::to_string(maior) + ")");
    }

    // Analytic accounts without centres get a row per register centre (and "00.000") until the
    // centre rows number `alvo`.
    void Amplia(long alvo) {
        ledra::Sessao& ss = *s;
        std::vector<std::string> centros;
        ledra::db::Tabela& r = *ss.Fonte.TabCentros;
        for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
            const std::string c = r.Campo(campos::Centros::Centro).ComoTexto();
            if (c.size() == 6) centros.push_back(c);
        }
        long linhas = static_cast<long>(ss.Fonte.TabSaldosCentro->RecordCount());
        std::vector<long> contas;
        ledra::db::Tabela& p = *ss.Fonte.TabPlano;
        p.Index("Conta");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext())
            if (p.Campo(campos::Plano::Tipo).ComoTexto() == "A" &&
                p.Campo(campos::Plano::FlagCentro).ComoTexto() == "N")
                contas.push_back(static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong()));
        ss.Conexao->BeginTrans();
        ledra::db::Tabela& c = *ss.Fonte.TabSaldosCentro;
        p.Index("PrimaryKey");
        long k = 0;
        for (long codigo : contas) {
            if (linhas >= alvo) break;
            p.Seek("=", {Valor(codigo)});
            p.Edit();
            p.Define(campos::Plano::FlagCentro, Valor("S"));
            p.Update();
            for (const std::string& centro : centros) {
                ++k;
                c.AddNew();
                c.Define(campos::SaldoCentros::Codigo, Valor(codigo));
                c.Define(campos::SaldoCentros::Centro, Valor(centro));
                for (int i = campos::SaldoCentros::SaldoInicial;
                     i <= ledra::db::PosicaoMesSaldoCentros(12, ledra::db::ColunaMes::Previsto); ++i)
                    c.Define(i, Valor(0.0));
                c.Define(campos::SaldoCentros::SaldoInicial, Valor(static_cast<double>(k % 997) * 1.25 - 300.0));
                for (int m = 1; m <= 12; ++m) {
                    c.Define(ledra::db::PosicaoMesSaldoCentros(m, ledra::db::ColunaMes::Debito),
                             Valor(static_cast<double>((k * m) % 389) * 0.5));
                    c.Define(ledra::db::PosicaoMesSaldoCentros(m, ledra::db::ColunaMes::Credito),
                             Valor(static_cast<double>((k + m) % 211) * 0.75));
                    c.Define(ledra::db::PosicaoMesSaldoCentros(m, ledra::db::ColunaMes::Previsto),
                             Valor(static_cast<double>((k * 7 + m) % 101)));
                }
                c.Update();
                ++linhas;
            }
        }
        ss.Conexao->CommitTrans();
    }

    // Every synthetic account and its centre rows get wrong amounts (committed).
    void Desarruma() {
        ledra::Sessao& ss = *s;
        ss.Conexao->BeginTrans();
        ledra::db::Tabela& p = *ss.Fonte.TabPlano;
        ledra::db::Tabela& c = *ss.Fonte.TabSaldosCentro;
        p.Index("PrimaryKey");
        c.Index("PrimaryKey");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            if (p.Campo(campos::Plano::Tipo).ComoTexto() != "S") continue;
            const long codigo = static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong());
            p.Edit();
            for (int i = campos::Plano::SaldoInicial;
                 i <= ledra::db::PosicaoMesPlano(12, ledra::db::ColunaMes::Previsto); ++i)
                p.Define(i, Valor(1.0));
            p.Update();
            c.Seek("=", {Valor(codigo)});
            for (; !c.NoMatch() && !c.Eof() && c.Campo(campos::SaldoCentros::Codigo).ComoLong() == codigo;
                 c.MoveNext()) {
                c.Edit();
                for (int i = campos::SaldoCentros::SaldoInicial;
                     i <= ledra::db::PosicaoMesSaldoCentros(12, ledra::db::ColunaMes::Previsto); ++i)
                    c.Define(i, Valor(1.0));
                c.Update();
            }
        }
        ss.Conexao->CommitTrans();
    }
};

// Notes when the reading ends (the first stage text) and when the writing starts (the closing
// text).
struct Marcos : ledra::Progresso {
    using Relogio = std::chrono::steady_clock;
    Relogio::time_point inicio, calculo, gravacao;
    void Abre(std::string_view) override {}
    void Atualiza(double, std::string_view texto) override {
        if (texto == ledra::kTextoEtapa1 && calculo == Relogio::time_point{}) calculo = Relogio::now();
        if (texto == ledra::kTextoEncerramento) gravacao = Relogio::now();
    }
    void Fecha() override {}
    bool Aberto() const override { return true; }
    void ProcessaEventos() override {}
    void Reinicia() {
        inicio = Relogio::now();
        calculo = gravacao = {};
    }
    static double Ms(Relogio::time_point a, Relogio::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
};

Empresa& Dados() {
    static Empresa e;
    return e;
}

void Contadores(benchmark::State& st, const Empresa& e) {
    st.counters["contas"] = static_cast<double>(e.contas);
    st.counters["sinteticas"] = static_cast<double>(e.sinteticas);
    st.counters["linhas_centro"] = static_cast<double>(e.linhas);
    st.counters["montagem_s"] = e.segundosMontagem;
}

void Execucao(benchmark::State& st) {
    Empresa& e = Dados();
    for (auto _ : st) {
        e.s->SomatoriaPendente = true;
        if (ledra::SomaSinteticas(*e.s) != ledra::ResultadoSomatoria::Concluida) st.SkipWithError("a somatória falhou");
    }
    Contadores(st, e);
}
BENCHMARK(Execucao)->Unit(benchmark::kMillisecond)->Iterations(3);

void Regrava(benchmark::State& st) {
    Empresa& e = Dados();
    e.Desarruma();
    ledra::EstatisticaSomatoria est;
    Marcos marcos;
    e.s->BarraProgresso = &marcos;
    double leitura = 0, calculo = 0, gravacao = 0;
    for (auto _ : st) {
        e.s->Conexao->BeginTrans();
        marcos.Reinicia();
        est = ledra::SomaTabelas(*e.s);
        const auto fim = Marcos::Relogio::now();
        leitura += Marcos::Ms(marcos.inicio, marcos.calculo);
        calculo += Marcos::Ms(marcos.calculo, marcos.gravacao);
        gravacao += Marcos::Ms(marcos.gravacao, fim);
        st.PauseTiming();
        e.s->Conexao->Rollback();
        st.ResumeTiming();
    }
    Contadores(st, e);
    st.counters["contas_gravadas"] = static_cast<double>(est.contasAlteradas);
    st.counters["linhas_gravadas"] = static_cast<double>(est.centrosAlterados + est.centrosIncluidos);
    const double n = static_cast<double>(st.iterations());
    st.counters["leitura_ms"] = leitura / n;
    st.counters["calculo_ms"] = calculo / n;
    st.counters["gravacao_ms"] = gravacao / n;
    e.s->BarraProgresso = nullptr;
    // Put the chart back in order for whatever runs next.
    ledra::SomaSinteticas(*e.s);
}
BENCHMARK(Regrava)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
