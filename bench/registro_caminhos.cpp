// The record of the ways back through a closed month on the posting benchmark's company
// (bench/DadosPostagem.h: 5,000 accounts, N entries of the ordinary batch over twelve months, every
// day of a month holding about N/336 of them), with quarterly closings (batch 992, on the 28th)
// each moved on to equity in batch 995 on its day, and batch 995 on 28 days in all.
//
// "Conferencia" is the look a save of an entry of batch 995 runs after writing it
// (ConfereRegistroCaminhos; the rest of the save does not depend on the record): with no record
// (`SemRegistro`, what a save pays when no way is under way); with a way under way whose record names 20
// entries taken out on 10 days (`Registro20`), and 60 on 60 days (`Registro60`); half of them
// listed to go into an ordinary batch (the look seeks their copies there). "Recusa" is the refusal
// that writes a way through the four closings over each record (TirarAposApuracao: its list and
// its record), the record put back before each run. Each reports the run's time, the process's
// peak resident memory during it (`pico_mb`), its resident memory when it began (`inicio_mb`) and
// the difference (`acrescimo_mb`).
//
// Figures measured on the shared 8-core machine (load about 16), N = 1,000,000, one run each, CPU
// time and peak resident memory (`pico_mb`; `acrescimo_mb` over the run's start): "before" is the
// look that read every ordinary entry of the record's days whole (commit 19261dc); "now" reads
// only the days and amounts where a copy may stand, batch 995 without its texts.
//                                       before                   now
//   ConferenciaSemRegistro              1.07 ms    8.0 MB        1.14 ms    8.0 MB
//   ConferenciaRegistro20             175 ms     102.3 MB (+28)  114 ms    74.2 MB (+0.07)
//   ConferenciaRegistro60             493 ms     163.8 MB (+90)  211 ms    74.5 MB (+0.27)
//   RecusaRegistro20                  164 ms     102.9 MB (+29)  138 ms    74.3 MB (+0.09)
//   RecusaRegistro60                  471 ms     163.9 MB (+90)  191 ms    74.4 MB (+0.18)
//   ConferenciaSemRegistroAposLeitura                            0.09 ms   74.2 MB
// The 74 MB every run after the first starts from are the year's pages the connection keeps once
// read (a session at work has them): the look adds under 1 MB to them, a save without a record
// nothing.
//
// N (the year's entries) is 1,000,000 unless LEDRA_BENCH_LANCAMENTOS says otherwise.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DadosPostagem.h"
#include "EmpresaPostagem.h"
#include "PicoMemoria.h"
#include "core/CaminhoDeVolta.h"
#include "core/RegistroCaminhos.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"

namespace fs = std::filesystem;

namespace {

using namespace ledra::bench;
namespace L = ledra::db::campos::Lancamentos;

// Accounts of the generated chart: analytic account i (from 0) has code 506 + i, in group
// 1 + (i % 400) / 80.
constexpr long kCaixa = 507;        // group 1
constexpr long kResultado = 587;    // group 2: where each closing brings the result
constexpr long kLucros = 588;       // group 2: where batch 995 moves it on
constexpr long kReceita = 667;      // group 3
constexpr long kDespesa = 747;      // group 4
constexpr int kLoteApuracao = 992, kLoteApos = 995;

struct Base {
    Dados dados{"registro-caminhos"};
    EmpresaPostagem empresa{dados, 12, 31};
    fs::path registro;
    std::string registro20, registro60;

    void Inclui(int lote, int mes, int dia, long deb, long cred, double valor) {
        ledra::db::Tabela& t = *empresa.s.Fonte.TabLancamentos;
        t.AddNew();
        t.Define(L::Mes, Valor(mes));
        t.Define(L::Dia, Valor(dia));
        t.Define(L::Lote, Valor(lote));
        t.Define(L::Documento, Valor("B" + std::to_string(lote)));
        t.Define(L::DebCred, Valor("A"));
        t.Define(L::Debite, Valor(deb));
        t.Define(L::HstDebi1, Valor("Histórico do débito"));
        t.Define(L::CentroDebi, Valor("N"));
        t.Define(L::Credite, Valor(cred));
        t.Define(L::HstCred1, Valor("Histórico do crédito"));
        t.Define(L::CentroCred, Valor("N"));
        t.Define(L::Valor, Valor(valor));
        t.Define(L::Usuario, Valor(1.0));
        t.Define(L::Contabilizado, Valor("S"));
        t.Define(L::Deletado, Valor("N"));
        t.Define(L::Participante, Valor(0));
        t.Define(L::Texto19, Valor(""));
        t.Update();
    }

    // A record of one way through the four closings naming `n` entries of batch 995 taken out (not
    // in the journal any more), two a day, on days none of batch 995's; the even ones listed to go
    // into an ordinary batch.
    std::string Registro(int n) {
        ledra::RegistroCaminhos r;
        r.Ano = 2024;
        r.Moeda = 0;
        ledra::BlocoRegistrado b;
        b.Sob = "05/03/2025 14:22:07";
        b.Mensagem = 1461;
        for (int m : {3, 6, 9, 12}) b.Apuracoes.push_back({m, 28, false, 0});
        const int porDia = n <= 20 ? 2 : 1;
        for (int k = 0; k < n; ++k) {
            ledra::LancamentoAposApuracao l;
            const int dia = k / porDia;  // 0 .. days - 1
            l.Registro = 3000000 + k;
            l.Mes = 1 + dia % 12;
            l.Dia = 1 + (dia / 12) * 3;  // 1, 4, 7, 10, 13: never a day of batch 995 (17 to 28)
            l.Valor = 1000 + k * 1.11;
            l.CodigoDebito = kDespesa;
            l.CodigoCredito = kCaixa;
            l.Debito = "4.1.1.01.0001 Conta";
            l.Credito = "1.1.1.01.0001 Conta";
            l.Historico[1] = "Despesa listada";
            l.Contabilizado = true;
            l.LoteComum = k % 2 == 0;
            b.Lancamentos.push_back(l);
        }
        r.Blocos.push_back(b);
        ledra::GravaRegistroCaminhos(registro, r);
        std::ifstream f(registro, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }

    Base() {
        ledra::Sessao& s = empresa.s;
        s.Conexao->BeginTrans();
        for (int m : {3, 6, 9, 12}) {
            Inclui(kLoteApuracao, m, 28, kReceita, kResultado, 250000 + m);
            Inclui(kLoteApos, m, 28, kResultado, kLucros, 250000 + m);  // the result moved on whole
        }
        // Batch 995 on 24 more days.
        for (int j = 0; j < 24; ++j) Inclui(kLoteApos, 1 + j % 12, 17 + j / 12, kDespesa, kCaixa, 500 + j * 0.37);
        s.Conexao->CommitTrans();
        registro = ledra::CaminhoRegistroCaminhos(s, s.FonteAtual, 2024, 0);
        registro20 = Registro(20);
        registro60 = Registro(60);
    }
};

Base& Dado() {
    static Base b;
    return b;
}

void PoeRegistro(Base& b, const std::string* bytes) {
    std::error_code ec;
    fs::remove(b.registro, ec);
    if (bytes) std::ofstream(b.registro, std::ios::binary | std::ios::trunc) << *bytes;
}

void Conferencia(benchmark::State& estado, int registro) {
    Base* b = BaseOuErro(estado, Dado);
    if (!b) return;
    const std::string* bytes = registro == 20 ? &b->registro20 : registro == 60 ? &b->registro60 : nullptr;
    for (auto _ : estado) {
        estado.PauseTiming();
        PoeRegistro(*b, bytes);
        estado.ResumeTiming();
        ExecucaoMedida(estado, [&] {
            ledra::ConfereRegistroCaminhos(b->empresa.s);
            return 0;
        });
        estado.counters["acrescimo_mb"] = estado.counters["pico_mb"] - estado.counters["inicio_mb"];
    }
    PoeRegistro(*b, nullptr);
}

void Recusa(benchmark::State& estado, int registro) {
    Base* b = BaseOuErro(estado, Dado);
    if (!b) return;
    const std::string* bytes = registro == 20 ? &b->registro20 : &b->registro60;
    for (auto _ : estado) {
        estado.PauseTiming();
        PoeRegistro(*b, bytes);
        estado.ResumeTiming();
        const ledra::CaminhoDeVolta c = ExecucaoMedida(estado, [&] {
            return ledra::TirarAposApuracao(b->empresa.s, 1461, 2024, {{3, 28}, {6, 28}, {9, 28}, {12, 28}});
        });
        estado.counters["acrescimo_mb"] = estado.counters["pico_mb"] - estado.counters["inicio_mb"];
        if (c.Texto.empty()) estado.SkipWithError("the way named nothing");
    }
    PoeRegistro(*b, nullptr);
}

void ConferenciaSemRegistro(benchmark::State& e) { Conferencia(e, 0); }
// The same once the year's files have been read (their pages in the connection's cache, as in a
// session at work).
void ConferenciaSemRegistroAposLeitura(benchmark::State& e) { Conferencia(e, 0); }
void ConferenciaRegistro20(benchmark::State& e) { Conferencia(e, 20); }
void ConferenciaRegistro60(benchmark::State& e) { Conferencia(e, 60); }
void RecusaRegistro20(benchmark::State& e) { Recusa(e, 20); }
void RecusaRegistro60(benchmark::State& e) { Recusa(e, 60); }

}  // namespace

BENCHMARK(ConferenciaSemRegistro)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ConferenciaRegistro20)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ConferenciaRegistro60)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RecusaRegistro20)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RecusaRegistro60)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ConferenciaSemRegistroAposLeitura)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
