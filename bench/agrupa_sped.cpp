// The merge of SPED files (AgrupaSped) of two halves of a year: the digital bookkeeping files
// (ECD) of January to June and of July to November of the posting benchmark's company
// (bench/DadosPostagem.h: 5,000 accounts, 500 cost centres, N entries over the year, every one
// posted), in book form G (the complete journal) and B (the daily balances). The halves are
// written once per N, the company is then closed, and each merge runs on its own in the process:
// `pico_mb` is the process's peak resident memory during the merge, `inicio_mb` its resident
// memory when the merge began (so `pico_mb - inicio_mb` is what the merge took), `origens_mb`
// the size of the two halves, `linhas` the merged file's.
//
// N is 100,000. With LEDRA_BENCH_AGRUPA_MILHAO=1 the 1,000,000-entry year runs too (the halves
// take a few minutes to write: posting the year and two ECD runs). With LEDRA_BENCH_AGRUPA_PASTA
// the halves are written into <that folder>/<N> and kept there.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "DadosPostagem.h"
#include "EmpresaPostagem.h"
#include "PicoMemoria.h"
#include "core/Contabiliza.h"
#include "data/CamposTabelas.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "taxfiles/AgrupaSped.h"
#include "taxfiles/Ecd.h"

namespace fs = std::filesystem;
using ledra::db::Valor;
namespace cp = ledra::db::campos;

namespace {

using namespace ledra::bench;

// The ECD run's functional-currency question answered No (the book is kept in reais), every other
// message by the scripted service, which answers Yes.
class MensagensEcd : public ledra::ServicoMensagens {
public:
    explicit MensagensEcd(ledra::ServicoMensagensRoteiro& roteiro) : roteiro_(roteiro) {}
    int MostraMensagem(int numero, const std::string& t1, const std::string& t2, const std::string& t3) override {
        return roteiro_.MostraMensagem(numero, t1, t2, t3);
    }
    std::string PedeTexto(int numero, const std::string& padrao, const std::string& t1, const std::string& t2,
                          const std::string& t3, int tamanhoMaximo) override {
        return roteiro_.PedeTexto(numero, padrao, t1, t2, t3, tamanhoMaximo);
    }
    int MostraTextoFixo(const std::string& texto, ledra::TipoMensagem tipo, ledra::BotoesMensagem botoes,
                        const std::string& titulo, int padrao) override {
        if (texto == ledra::kPerguntaMoedaFuncional) return ledra::RespostaNao;
        return roteiro_.MostraTextoFixo(texto, tipo, botoes, titulo, padrao);
    }

private:
    ledra::ServicoMensagensRoteiro& roteiro_;
};

ledra::ConfiguracaoEcd Configuracao(char livro, int de, int ate) {
    ledra::ConfiguracaoEcd c;
    c.Livro = livro;
    c.MesInicial = de;
    // The company closes no result: a range that reaches the fiscal year's end would be refused.
    c.MesFinal = ate;
    c.I030[0] = "12";
    c.I030[1] = "DIARIO GERAL";
    c.I030[5] = "JUCESP";
    c.I030[7] = "31122025";
    c.J930[0] = "JOSE DA SILVA";
    c.J930[1] = "12345678909";
    c.J930[2] = "DIRETOR";
    c.J930[3] = "205";
    c.J930[5] = "MARIA CONTADORA";
    c.J930[6] = "98765432100";
    c.J930[7] = "CONTADOR";
    c.J930[8] = "900";
    c.J930[9] = "SP123456";
    c.CodigoMunicipio = "35-50308";
    return c;
}

// The halves of one N, in forms G and B, in a folder of their own.
struct Metades {
    fs::path pasta;
    bool guarda = false;
    std::map<char, std::pair<fs::path, fs::path>> livros;
    ~Metades() {
        std::error_code ec;
        if (!guarda) fs::remove_all(pasta, ec);
    }
};

std::unique_ptr<Metades> Escreve(long n) {
    auto m = std::make_unique<Metades>();
    if (const char* guarda = getenv("LEDRA_BENCH_AGRUPA_PASTA"); guarda && *guarda) {
        m->pasta = fs::path(guarda) / std::to_string(n);
        m->guarda = true;
        fs::create_directories(m->pasta);
    } else {
        std::string modelo = "/tmp/ledra-bench-agrupa-XXXXXX";
        m->pasta = mkdtemp(modelo.data());
    }
    Dados dados("agrupa", n);
    EmpresaPostagem base{dados, 12, 0,
                         {{cp::Empresas::CNPJ, Valor("12.345.678/0001-95")},
                          {cp::Empresas::UF, Valor("SP")},
                          {cp::Empresas::Cidade, Valor("SAO PAULO")},
                          {cp::Empresas::InscricaoEstadual, Valor("110.042.490.114")},
                          {cp::Empresas::InscricaoMunicipal, Valor("1.234.567-8")}}};
    ledra::Sessao& s = base.s;
    MensagensEcd mensagens{base.mensagens};
    s.Mensagens = &mensagens;
    s.TabFontes->Edit();
    s.TabFontes->Define(cp::Fontes::PossuiParticipante, Valor("N"));
    s.TabFontes->Define(cp::Fontes::EscrituracaoAuxiliar, Valor("N"));
    s.TabFontes->Define(cp::Fontes::Grupos, Valor("1234"));
    s.TabFontes->Update();
    s.Conexao->BeginTrans();
    ledra::db::Tabela& p = *s.Fonte.TabPlano;
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        const std::string conta = p.Campo(cp::Plano::Conta).ComoTexto();
        const double natureza = conta[0] == '1' ? 1.0 : conta[0] == '2' ? 2.0 : 4.0;
        p.Edit();
        p.Define(cp::Plano::NaturezaSped, Valor(natureza));
        p.Define(cp::Plano::NaturezaSRP, Valor(natureza));
        p.Define(cp::Plano::Aglutinacao, Valor(""));
        p.Define(cp::Plano::ReferenciaPLC, Valor(""));
        p.Update();
    }
    ledra::db::Tabela& c = *s.Fonte.TabCentros;
    for (int a = 1; a <= 5; ++a) {
        auto registra = [&](const std::string& centro) {
            c.AddNew();
            c.Define(cp::Centros::Centro, Valor(centro));
            c.Define(cp::Centros::Descricao, Valor("CENTRO " + centro));
            c.Update();
        };
        registra(Dois(a));
        for (int b = 1; b <= 100; ++b) {
            char x[8];
            std::snprintf(x, sizeof x, "%02d.%03d", a, b);
            registra(x);
        }
    }
    s.Conexao->CommitTrans();
    {
        ledra::db::Tabela& lan = *s.Fonte.TabLancamentos;
        lan.Index("PrimaryKey");
        ledra::ExecucaoSaldos run(s, 10000);
        ledra::FalhaSaldos falha;
        for (lan.MoveFirst(); !lan.Eof(); lan.MoveNext()) run.Contabiliza(true, ledra::ModoSaldos::Silencioso, &falha);
        run.Conclui();
    }
    for (char livro : {'G', 'B'}) {
        auto metade = [&](int de, int ate) {
            const ledra::ResultadoEcd r = ledra::GeraEcd(s, Configuracao(livro, de, ate));
            if (!r.Gerado) throw std::runtime_error("ECD " + std::string(1, livro) + ": message " + std::to_string(r.Mensagem));
            const fs::path destino = m->pasta / (std::string(1, livro) + "_" + std::to_string(de) + ".txt");
            fs::rename(r.Arquivo, destino);
            return destino;
        };
        m->livros[livro] = {metade(1, 6), metade(7, 11)};
    }
    s.Mensagens = &base.mensagens;
    return m;
}

Metades& Base(long n) {
    static std::map<long, std::unique_ptr<Metades>> porN;
    auto& m = porN[n];
    if (!m) m = Escreve(n);
    return *m;
}

void Agrupa(benchmark::State& estado, char livro) {
    const long n = estado.range(0);
    Metades* m = nullptr;
    try {
        m = &Base(n);
    } catch (const std::exception& e) {
        estado.SkipWithError(e.what());
        for (auto _ : estado) {
        }
        return;
    }
    const auto& [primeira, segunda] = m->livros.at(livro);
    const fs::path destino = m->pasta / "agrupado.txt";
    ledra::ServicoMensagensRoteiro mensagens;
    mensagens.respostaPadrao = ledra::RespostaSim;
    ledra::Sessao s;
    s.Mensagens = &mensagens;
    for (auto _ : estado) {
        ZeraPico();
        const double inicio = static_cast<double>(CampoStatusKb("VmRSS")) / 1024.0;
        const auto t0 = std::chrono::steady_clock::now();
        const ledra::ResultadoSped r = ledra::AgrupaSped(s, {fs::path(), primeira, segunda, fs::path(), fs::path()}, destino);
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(segundos);
        if (!r.Gerado) {
            estado.SkipWithError(("no file, message " + std::to_string(r.Mensagem)).c_str());
            break;
        }
        estado.counters["pico_mb"] = PicoMB();
        estado.counters["inicio_mb"] = inicio;
        estado.counters["linhas"] = static_cast<double>(r.Linhas);
        estado.counters["origens_mb"] =
            static_cast<double>(fs::file_size(primeira) + fs::file_size(segunda)) / (1024.0 * 1024.0);
        estado.counters["destino_mb"] = static_cast<double>(fs::file_size(destino)) / (1024.0 * 1024.0);
        fs::remove(destino);
    }
    estado.counters["lancamentos"] = static_cast<double>(n);
}

void AgrupaG(benchmark::State& e) { Agrupa(e, 'G'); }
void AgrupaB(benchmark::State& e) { Agrupa(e, 'B'); }

void Registra() {
    const char* milhao = getenv("LEDRA_BENCH_AGRUPA_MILHAO");
    const bool comMilhao = milhao && *milhao && std::string(milhao) != "0";
    for (auto [nome, f] : {std::pair{"AgrupaSped/G", &AgrupaG}, std::pair{"AgrupaSped/B", &AgrupaB}}) {
        auto* b = benchmark::RegisterBenchmark(nome, f)->Arg(100000);
        if (comMilhao) b->Arg(1000000);
        b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    }
}

const bool registrado = (Registra(), true);

}  // namespace
