// The digital bookkeeping file (ECD) and the MANAD file of a year on the posting benchmark's company
// (bench/DadosPostagem.h: 5,000 accounts, 500 cost centres, a tenth of the analytic accounts kept
// by centre, N entries, a fifth of them split over three centres), after the whole year has been
// posted. "Ecd/G" writes the complete journal (book form G), "Ecd/B" the daily balances (form B),
// "Manad" the MANAD file of the year (its pre-check walk included).
// Each reports the run's time, the file's size and lines, and the time of writing the same bytes
// with a plain buffered write (std::ofstream) beside it: `razao` is the run over that write.
//
// "In86" writes the four IN 86 files of the same year (chart, balances, entries, cost centres):
// its time, the records of each file, and the bytes written.
//
// N (the year's entries) is 1,000,000 unless LEDRA_BENCH_LANCAMENTOS says otherwise, for example
// LEDRA_BENCH_LANCAMENTOS=100000 for a quick look.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DadosPostagem.h"
#include "EmpresaPostagem.h"
#include "core/Contabiliza.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/In86.h"
#include "taxfiles/Manad.h"

namespace fs = std::filesystem;
using ledra::db::Valor;
namespace cp = ledra::db::campos;

namespace {

using namespace ledra::bench;

// The ECD run's functional-currency question answered No (the book is kept in reais: Yes refuses
// the file), every other message by the scripted service, which answers Yes.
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

// The benchmark's company opened (EmpresaPostagem.h) with the SPED fields filled, the centres
// registered, every entry posted.
struct Empresa {
    Dados dados{"ecd"};
    EmpresaPostagem base{dados, 12, 0,  // 5197: a year other than the layout's, answered Yes
                         {{cp::Empresas::CNPJ, Valor("12.345.678/0001-95")},
                          {cp::Empresas::UF, Valor("SP")},
                          {cp::Empresas::Cidade, Valor("SAO PAULO")},
                          {cp::Empresas::InscricaoEstadual, Valor("110.042.490.114")},
                          {cp::Empresas::InscricaoMunicipal, Valor("1.234.567-8")}}};
    ledra::ServicoMensagensRoteiro& mensagens = base.mensagens;
    ledra::Sessao& s = base.s;
    MensagensEcd mensagensEcd{mensagens};

    Empresa() {
        s.Mensagens = &mensagensEcd;
        s.TabFontes->Edit();
        s.TabFontes->Define(cp::Fontes::PossuiParticipante, Valor("N"));
        s.TabFontes->Define(cp::Fontes::EscrituracaoAuxiliar, Valor("N"));
        s.TabFontes->Define(cp::Fontes::Grupos, Valor("1234"));
        s.TabFontes->Update();

        s.Conexao->BeginTrans();
        ledra::db::Tabela& p = *s.Fonte.TabPlano;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            const std::string conta = p.Campo(cp::Plano::Conta).ComoTexto();
            p.Edit();
            p.Define(cp::Plano::NaturezaSped, Valor(conta[0] == '1' ? 1.0 : conta[0] == '2' ? 2.0 : 4.0));
            p.Define(cp::Plano::NaturezaSRP, Valor(conta[0] == '1' ? 1.0 : conta[0] == '2' ? 2.0 : 4.0));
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

        ledra::db::Tabela& lan = *s.Fonte.TabLancamentos;
        lan.Index("PrimaryKey");
        ledra::ExecucaoSaldos run(s, 10000);
        ledra::FalhaSaldos falha;
        for (lan.MoveFirst(); !lan.Eof(); lan.MoveNext()) run.Contabiliza(true, ledra::ModoSaldos::Silencioso, &falha);
        run.Conclui();
    }
    ~Empresa() { s.Mensagens = &mensagens; }
};

Empresa& Base() {
    static Empresa e;
    return e;
}

ledra::ConfiguracaoEcd Configuracao(char livro) {
    ledra::ConfiguracaoEcd c;
    c.Livro = livro;
    c.MesInicial = 1;
    // The company closes no result (batch 992): a range that reaches the fiscal year's end would
    // be refused for the missing closing of that date.
    c.MesFinal = 11;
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

// The same bytes through a plain buffered write, for the ratio.
double EscritaSimples(const fs::path& origem, const fs::path& destino) {
    std::ifstream in(origem, std::ios::binary);
    std::vector<char> bloco(1 << 20);
    const auto t0 = std::chrono::steady_clock::now();
    {
        std::ofstream out(destino, std::ios::binary | std::ios::trunc);
        while (in.read(bloco.data(), static_cast<std::streamsize>(bloco.size())) || in.gcount() > 0)
            out.write(bloco.data(), in.gcount());
    }
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    fs::remove(destino);
    return t;
}

void Ecd(benchmark::State& estado, char livro) {
    Empresa& e = Base();
    for (auto _ : estado) {
        e.mensagens.Limpa();
        const auto t0 = std::chrono::steady_clock::now();
        const ledra::ResultadoEcd r = ledra::GeraEcd(e.s, Configuracao(livro));
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(segundos);
        if (!r.Gerado) {
            estado.SkipWithError(("no file, message " + std::to_string(r.Mensagem)).c_str());
            break;
        }
        const double bytes = static_cast<double>(fs::file_size(r.Arquivo));
        const double simples = EscritaSimples(r.Arquivo, r.Arquivo.string() + ".copia");
        estado.counters["segundos"] = segundos;
        estado.counters["MiB"] = bytes / (1024.0 * 1024.0);
        estado.counters["linhas"] = static_cast<double>(r.Linhas);
        estado.counters["escrita_simples_s"] = simples;
        estado.counters["razao"] = simples > 0 ? segundos / simples : 0;
        fs::remove(r.Arquivo);
    }
    estado.counters["lancamentos"] = static_cast<double>(e.dados.lancamentos);
}

void Manad(benchmark::State& estado) {
    Empresa& e = Base();
    ledra::PedidoManad p;
    p.MesInicial = 1;
    p.MesFinal = 12;
    for (auto _ : estado) {
        e.mensagens.Limpa();
        const auto t0 = std::chrono::steady_clock::now();
        const ledra::ResultadoManad r = ledra::GeraManad(e.s, p);
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(segundos);
        if (!r.Gerado) {
            estado.SkipWithError(("no file, message " + std::to_string(r.Mensagem)).c_str());
            break;
        }
        estado.counters["segundos"] = segundos;
        estado.counters["MiB"] = static_cast<double>(fs::file_size(r.Arquivo)) / (1024.0 * 1024.0);
        estado.counters["linhas"] = static_cast<double>(r.Linhas);
        fs::remove(r.Arquivo);
    }
    estado.counters["lancamentos"] = static_cast<double>(e.dados.lancamentos);
}

void EcdG(benchmark::State& e) { Ecd(e, 'G'); }
void EcdB(benchmark::State& e) { Ecd(e, 'B'); }

void In86(benchmark::State& estado) {
    Empresa& e = Base();
    for (auto _ : estado) {
        e.mensagens.Limpa();
        const auto t0 = std::chrono::steady_clock::now();
        const ledra::ResultadoIn86 r = ledra::GeraArquivosIn86(e.s, ledra::OpcoesIn86{});
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        estado.SetIterationTime(segundos);
        if (r.Mensagem != 1309) {
            estado.SkipWithError(("no files, message " + std::to_string(r.Mensagem)).c_str());
            break;
        }
        double bytes = 0;
        for (int k = 1; k <= 4; ++k) {
            const fs::path f = ledra::CaminhoArquivoIn86(e.s, k);
            bytes += static_cast<double>(fs::file_size(f));
            fs::remove(f);
        }
        estado.counters["segundos"] = segundos;
        estado.counters["MiB"] = bytes / (1024.0 * 1024.0);
        estado.counters["plano"] = static_cast<double>(r.Registros[ledra::kIn86Plano]);
        estado.counters["saldos"] = static_cast<double>(r.Registros[ledra::kIn86Saldos]);
        estado.counters["registros_lancamentos"] = static_cast<double>(r.Registros[ledra::kIn86Lancamentos]);
        estado.counters["centros"] = static_cast<double>(r.Registros[ledra::kIn86Centros]);
    }
    estado.counters["lancamentos"] = static_cast<double>(e.dados.lancamentos);
}

}  // namespace

BENCHMARK(In86)->Name("In86")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(EcdG)->Name("Ecd/G")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(EcdB)->Name("Ecd/B")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Manad)->Name("Manad")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
