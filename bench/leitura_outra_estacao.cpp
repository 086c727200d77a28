// The long reads of the books while another station saves: each read runs once over a big year
// (the demo company of LEDRA_BENCH_LANCAMENTOS entries, 1,000,000 by default) in this process,
// while a second process on the same company saves an entry through the entry card every 100 ms
// (batch 777 of June, posting on saving), as a person at another station does. Each benchmark is
// one read: its time, and the other station's saves meanwhile: how many, how many failed (after
// the engine's wait), and the longest one in milliseconds. A read that holds the books for its
// whole length fails every save that meets it past the engine's 5 s; one that reads a copy of
// them, or lets its reads go between parts that stand alone, fails none.
//
// The reports run with the preference's row limit (LEDRA_BENCH_LEITURA_LINHAS changes it), which
// ends most of them long before they have read the year; the ones measured here beside them read
// much and print little: the centre ledger of a centre no entry is split to, the entries and the
// result by centre of one day, the analytic journal of one small batch, the withholding report
// over every centre, the export of every entry.
//
// LEDRA_BENCH_LEITURA_RAIZ names a demo data root to start from (copied, never changed); without
// it the root is made (about a minute for 1,000,000 entries). LEDRA_BENCH_LEITURA_PASTA keeps the
// made root in that folder for the next runs.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Moedas.h"
#include "demo/GeradorDemo.h"
#include "entries/Ficha.h"
#include "entries/GradeLancamentos.h"
#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/DatasSerial.h"
#include "platform/text/Formato.h"
#include "platform/workbook/Pasta.h"
#include "models/ModeloColuna.h"
#include "posting/Contagem.h"
#include "posting/IndicadorDC.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "transfer/Exportacao.h"

namespace {

namespace fs = std::filesystem;
namespace cp = ledra::db::campos;
using Relogio = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kLoteEstacao = 777, kMesEstacao = 6;
constexpr const char* kCentroNovo = "99.999";

long Lancamentos() {
    const char* v = getenv("LEDRA_BENCH_LANCAMENTOS");
    const long n = v ? atol(v) : 0;
    return n > 0 ? n : 1000000;
}

// The reports' row limit: the preference's default, or LEDRA_BENCH_LEITURA_LINHAS (up to its
// highest, 32,767).
int LimiteLinhas() {
    const char* v = getenv("LEDRA_BENCH_LEITURA_LINHAS");
    const long n = v ? atol(v) : 0;
    return n > 0 ? static_cast<int>(std::min(n, 32767L)) : 8000;
}

// The demo root the runs start from.
fs::path RaizOrigem() {
    static fs::path origem;
    if (!origem.empty()) return origem;
    if (const char* r = getenv("LEDRA_BENCH_LEITURA_RAIZ"); r && *r) return origem = r;
    const char* guarda = getenv("LEDRA_BENCH_LEITURA_PASTA");
    static std::unique_ptr<fs::path> temporaria;
    fs::path alvo;
    if (guarda && *guarda) {
        alvo = guarda;
    } else {
        std::string modelo = "/tmp/ledra-bench-leitura-XXXXXX";
        temporaria = std::make_unique<fs::path>(mkdtemp(modelo.data()));
        alvo = *temporaria / "Demo";
    }
    if (!ledra::ExisteRaizDados(alvo)) {
        ledra::OpcoesDemo opcoes;
        opcoes.lancamentos = Lancamentos();
        opcoes.contas = 5000;
        opcoes.centros = 500;
        ledra::CriaRaizDemo(alvo, opcoes);
    }
    return origem = alvo;
}

// A session on the demo company as the start-up leaves it, every right granted.
struct SessaoRaiz {
    ledra::ServicoMensagensRoteiro mensagens;
    ledra::RegistroErrosMemoria erros;
    ledra::TerminadorTeste fim;
    ledra::Sessao s;
    SessaoRaiz(const fs::path& raiz, const fs::path& programa, const std::string& usuario, int mes) {
        const ledra::OpcoesDemo demo;
        mensagens.respostaPadrao = ledra::RespostaSim;
        s.PastaRaiz = raiz / "";
        s.PastaDados = raiz / "Ledra" / "";
        s.PastaPrograma = programa / "";
        s.Mensagens = &mensagens;
        s.Erros = &erros;
        s.Fim = &fim;
        for (int m = 1; m <= 12; ++m) s.NomesMeses[static_cast<size_t>(m)] = mensagens.TextoMensagem(900 + m);
        s.CodigoUsuario = usuario;
        s.NomeUsuario = "Estação " + usuario;
        s.BitUsuario = ledra::kBitUsuarioDemo;
        s.DireitosUsuario = std::string(1199, 'L');
        for (size_t i = 200; i < s.DireitosUsuario.size(); ++i) s.DireitosUsuario[i] = '\0';
        s.DireitosUsuario[200] = static_cast<char>(0x80);
        s.FonteAtual = ledra::kEmpresaDemo;
        s.AnoAtual = demo.ano;
        s.MesAtual = mes;
        s.MoedaAtual = 0;
        s.PeriodoAtual = ledra::Format(mes, "00") + "/" + std::to_string(demo.ano);
        s.DiasMesAtual = ledra::UltimoDiaMes(s.PeriodoAtual);
        s.MaxLinhasRelatorio = LimiteLinhas();
        if (!ledra::AbreGeral(s, false) || !ledra::AbreFonte(s, false)) throw std::runtime_error("opening");
        ledra::LeEmpresa(s);
        ledra::LeMoedas(s);
        ledra::PosicionaFonte(s);
        s.Conexao->LiberaLeituras();
    }
    ~SessaoRaiz() {
        ledra::FechaFonte(s);
        ledra::FechaGeral(s);
        s.Conexao.reset();
    }
};

// The other station, a child process: told 'S' it saves every 100 ms until told 'P', then writes
// "<saves> <failed> <longest ms>"; told 'F' it ends.
class OutraEstacao {
public:
    OutraEstacao(const fs::path& raiz, const fs::path& programa, const std::string& debito, const std::string& credito) {
        int comandos[2], respostas[2];
        if (::pipe(comandos) != 0 || ::pipe(respostas) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(comandos[1]);
            ::close(respostas[0]);
            int saida = 3;
            try {
                saida = Corpo(raiz, programa, debito, credito, comandos[0], respostas[1]);
            } catch (...) {
            }
            ::_exit(saida);
        }
        ::close(comandos[0]);
        ::close(respostas[1]);
        comandos_ = comandos[1];
        respostas_ = respostas[0];
        if (Linha(60000) != "P") throw std::runtime_error("the other station did not start");
    }
    ~OutraEstacao() {
        char f = 'F';
        if (::write(comandos_, &f, 1) != 1) {
        }
        int st = 0;
        ::waitpid(pid_, &st, 0);
        ::close(comandos_);
        ::close(respostas_);
    }
    void Manda(char c) {
        if (::write(comandos_, &c, 1) != 1) throw std::runtime_error("the other station is gone");
    }
    std::string Linha(int ms) {
        const Relogio::time_point limite = Relogio::now() + milliseconds(ms);
        for (;;) {
            if (const size_t fim = buffer_.find('\n'); fim != std::string::npos) {
                std::string l = buffer_.substr(0, fim);
                buffer_.erase(0, fim + 1);
                return l;
            }
            const long long resta = std::chrono::duration_cast<milliseconds>(limite - Relogio::now()).count();
            if (resta <= 0) return {};
            pollfd p{respostas_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(resta)) <= 0) continue;
            char b[256];
            const ssize_t n = ::read(respostas_, b, sizeof b);
            if (n <= 0) return {};
            buffer_.append(b, static_cast<size_t>(n));
        }
    }

private:
    static void Escreve(int fd, const std::string& l) {
        const std::string t = l + "\n";
        if (::write(fd, t.data(), t.size()) != static_cast<ssize_t>(t.size())) ::_exit(4);
    }
    static int Corpo(const fs::path& raiz, const fs::path& programa, const std::string& debito,
                     const std::string& credito, int comandos, int respostas) {
        SessaoRaiz e(raiz, programa, "0002", kMesEstacao);
        ledra::Sessao& s = e.s;
        Escreve(respostas, "P");
        bool salvando = false;
        int n = 0, falhas = 0, gravacoes = 0;
        long maior = 0;
        Relogio::time_point proxima = Relogio::now();
        for (;;) {
            int espera = -1;
            if (salvando)
                espera = static_cast<int>(
                    std::max<long long>(0, std::chrono::duration_cast<milliseconds>(proxima - Relogio::now()).count()));
            pollfd p{comandos, POLLIN, 0};
            if (::poll(&p, 1, espera) > 0) {
                char c = 0;
                if (::read(comandos, &c, 1) != 1 || c == 'F') break;
                if (c == 'S') {
                    salvando = true;
                    proxima = Relogio::now();
                    n = falhas = gravacoes = 0;
                    maior = 0;
                } else if (c == 'P') {
                    salvando = false;
                    Escreve(respostas, std::to_string(gravacoes) + " " + std::to_string(falhas) + " " + std::to_string(maior));
                }
                continue;
            }
            if (!salvando) continue;
            const Relogio::time_point t0 = Relogio::now();
            bool gravou = false;
            try {
                ledra::Ficha f(s, kLoteEstacao, true);
                f.PrimeiraAtivacao();
                ++n;
                f.Dados.Dia = 1 + n % 28;
                f.Dados.Valor = 10 + n;
                f.Dados.Documento = "OE" + std::to_string(n);
                if (f.ValidaContaFicha(1, 2, debito) && f.ValidaContaFicha(2, 2, credito)) {
                    f.Dados.Historico[1] = "FICHA DA OUTRA ESTACAO";
                    f.Dados.Historico[3] = "FICHA DA OUTRA ESTACAO";
                    f.Alterado = true;
                    ledra::CampoFicha foco = ledra::CampoFicha::Dia;
                    gravou = f.ConfirmaFicha(foco) == ledra::ResultadoConfirmacao::Gravado;
                }
            } catch (...) {
            }
            s.Conexao->LiberaLeituras();
            const long ms = static_cast<long>(std::chrono::duration_cast<milliseconds>(Relogio::now() - t0).count());
            ++gravacoes;
            if (!gravou) ++falhas;
            maior = std::max(maior, ms);
            proxima += milliseconds(100);
            if (proxima < Relogio::now()) proxima = Relogio::now();
        }
        return 0;
    }

    pid_t pid_ = -1;
    int comandos_ = -1, respostas_ = -1;
    std::string buffer_;
};

// The run's data root (a copy of the origin), the other station, and this station's session.
struct Bancada {
    fs::path pasta, raiz, programa;
    std::unique_ptr<OutraEstacao> estacao;
    std::unique_ptr<SessaoRaiz> sessao;

    Bancada() {
        std::string modelo = "/tmp/ledra-bench-leitura-run-XXXXXX";
        pasta = mkdtemp(modelo.data());
        raiz = pasta / "Demo";
        programa = pasta / "Programa";
        fs::create_directories(programa);
        fs::copy(RaizOrigem(), raiz, fs::copy_options::recursive);
        std::string debito, credito;
        {
            // The other station's batch and two analytic accounts without centres.
            SessaoRaiz e(raiz, programa, ledra::kUsuarioDemo, kMesEstacao);
            ledra::db::Tabela& capa = *e.s.Fonte.TabCapaLote;
            capa.AddNew();
            capa.Define(cp::CapaLote::Mes, ledra::db::Valor(kMesEstacao));
            capa.Define(cp::CapaLote::Lote, ledra::db::Valor(kLoteEstacao));
            capa.Define(cp::CapaLote::Descricao, ledra::db::Valor("Lote da outra estação"));
            capa.Define(cp::CapaLote::Dia, ledra::db::Valor(1));
            capa.Define(cp::CapaLote::Situacao, ledra::db::Valor("A"));
            capa.Define(cp::CapaLote::Deletado, ledra::db::Valor("N"));
            capa.Define(cp::CapaLote::Partida, ledra::db::Valor("M"));
            capa.Update();
            // The withholding report's relations, as a company that withholds on commissions and
            // advertising sets them: those two expense accounts related to every centre (each
            // centre a beneficiary), with a balance row in each.
            {
                auto relacoes = e.s.Fonte.BancoFonte->AbreTabela(cp::CentrosCta::kCatalogo, "CentrosCta");
                ledra::db::Tabela& saldos = *e.s.Fonte.TabSaldosCentro;
                ledra::db::Tabela& conta = *e.s.Fonte.TabPlano;
                ledra::db::Tabela& centros = *e.s.Fonte.TabCentros;
                saldos.Index("PrimaryKey");
                conta.Index("Conta");
                e.s.Conexao->BeginTrans();
                for (const char* numero : {"4.2.3.01.0001", "4.2.3.01.0002"}) {
                    conta.Seek("=", {ledra::db::Valor(numero)});
                    if (conta.NoMatch()) throw std::runtime_error(std::string("the demo chart lacks ") + numero);
                    const ledra::db::Valor codigo = conta.Campo(cp::Plano::Codigo);
                    for (centros.MoveFirst(); !centros.Eof(); centros.MoveNext()) {
                        const std::string centro = centros.Campo(cp::Centros::Centro).ComoTexto();
                        if (centro == "00.000") continue;
                        saldos.Seek("=", {codigo, ledra::db::Valor(centro)});
                        if (saldos.NoMatch()) {
                            saldos.AddNew();
                            saldos.Define(cp::SaldoCentros::Codigo, codigo);
                            saldos.Define(cp::SaldoCentros::Centro, ledra::db::Valor(centro));
                            for (int f = 2; f < saldos.Campos(); ++f) saldos.Define(f, ledra::db::Valor(0.0));
                            saldos.Update();
                        }
                        relacoes->AddNew();
                        relacoes->Define(cp::CentrosCta::Centro, ledra::db::Valor(centro));
                        relacoes->Define(cp::CentrosCta::Codigo, codigo);
                        relacoes->Update();
                    }
                }
                e.s.Conexao->CommitTrans();
                relacoes->Fecha();
            }
            // A centre of the register that no entry is split to (a centre just opened): the
            // centre ledger of it reads every entry of each account with centres and prints none.
            {
                ledra::db::Tabela& centros = *e.s.Fonte.TabCentros;
                centros.AddNew();
                for (int f = 0; f < centros.Campos(); ++f) centros.Define(f, ledra::db::Valor(""));
                centros.Define(cp::Centros::Centro, ledra::db::Valor(kCentroNovo));
                centros.Define(cp::Centros::Descricao, ledra::db::Valor("Centro novo"));
                centros.Update();
            }
            ledra::db::Tabela& plano = *e.s.Fonte.TabPlano;
            plano.Index("Conta");
            for (plano.MoveFirst(); !plano.Eof() && credito.empty(); plano.MoveNext()) {
                if (plano.Campo(cp::Plano::Tipo).ComoTexto() != "A" || plano.Campo(cp::Plano::FlagCentro).ComoTexto() == "S")
                    continue;
                (debito.empty() ? debito : credito) = plano.Campo(cp::Plano::Reduzido).ComoTexto();
            }
        }
        estacao = std::make_unique<OutraEstacao>(raiz, programa, debito, credito);
        sessao = std::make_unique<SessaoRaiz>(raiz, programa, ledra::kUsuarioDemo, 12);
    }
    ~Bancada() {
        sessao.reset();
        estacao.reset();
        std::error_code ec;
        fs::remove_all(pasta, ec);
    }
};

Bancada& B() {
    static Bancada b;
    return b;
}

// `leitura` runs while the other station saves; its seconds and the saves are the counters.
void Mede(benchmark::State& estado, const std::function<void(ledra::Sessao&)>& leitura) {
    Bancada& b = B();
    for (auto _ : estado) {
        b.sessao->s.Conexao->LiberaLeituras();
        b.estacao->Manda('S');
        std::this_thread::sleep_for(milliseconds(150));
        const auto t0 = Relogio::now();
        leitura(b.sessao->s);
        const double segundos = std::chrono::duration<double>(Relogio::now() - t0).count();
        b.sessao->s.Conexao->LiberaLeituras();
        std::this_thread::sleep_for(milliseconds(150));
        b.estacao->Manda('P');
        const std::string l = b.estacao->Linha(30000);
        long gravacoes = 0, falhas = 0, maior = 0;
        std::sscanf(l.c_str(), "%ld %ld %ld", &gravacoes, &falhas, &maior);
        estado.SetIterationTime(segundos);
        estado.counters["gravacoes"] = static_cast<double>(gravacoes);
        estado.counters["falhas"] = static_cast<double>(falhas);
        estado.counters["maior_ms"] = static_cast<double>(maior);
    }
}

class Acoes : public ledra::AcoesJanelaRelatorio {};

// Report `id` through its window's shell with its built-in model, the whole year, everything
// selected, then `ajusta`.
void Relatorio(benchmark::State& estado, int id, std::shared_ptr<ledra::planilha::Pasta> (*modelo)(),
               void (*construtor)(ledra::ShellRelatorio&, long&),
               const std::function<void(ledra::Sessao&, ledra::ParametrosRelatorio&)>& ajusta = {}) {
    long linhas = 0;
    Mede(estado, [&](ledra::Sessao& s) {
        ledra::JanelaModelo janela(id, "Livro - [", modelo());
        Acoes acoes;
        ledra::ShellRelatorio shell(s, janela, *ledra::TipoJanelaRelatorioDe(id), acoes);
        ledra::ParametrosRelatorio& p = s.ParametrosRelatorio;
        p = ledra::ParametrosRelatorio{};
        p.Relatorio = id;
        p.Modo = shell.Tipo().modo;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoContas = 1;
        p.SelecaoLotes = 1;
        p.SelecaoCentros = 1;
        p.GrupoMarcado.fill(1);
        p.DataAcumulado = "01/01/" + std::to_string(s.AnoAtual);
        p.DataInicial = "01/01/" + std::to_string(s.AnoAtual);
        p.DataFinal = "31/12/" + std::to_string(s.AnoAtual);
        if (ajusta) ajusta(s, p);
        p.SerialInicial = ledra::DataSerial(p.DataInicial);
        p.SerialFinal = ledra::DataSerial(p.DataFinal);
        ledra::TrocaOpcoesModelo(s, false, janela.Grade());
        construtor(shell, linhas);
    });
    estado.counters["linhas"] = static_cast<double>(linhas);
}

#define LIVRO(nome, id, modelo, construtor) \
    void nome(benchmark::State& e) { Relatorio(e, id, ledra::modelo, ledra::construtor); } \
    BENCHMARK(nome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)

LIVRO(Diario, 111, ModeloInternoDiario, MontaDiario);
LIVRO(Razao, 112, ModeloInternoRazao, MontaRazao);
LIVRO(LivroCaixa, 113, ModeloInternoLivroCaixa, MontaLivroCaixa);
LIVRO(Extrato, 114, ModeloInternoExtrato, MontaExtrato);
LIVRO(Lalur, 115, ModeloInternoLalur, MontaLalur);
LIVRO(Balancete, 116, ModeloInternoBalancete, MontaBalancete);
LIVRO(Balanco, 117, ModeloInternoBalanco, MontaBalanco);
LIVRO(LucroPrejuizo, 118, ModeloInternoLucroPrejuizo, MontaLucroPrejuizo);
LIVRO(CcuResultado, 119, ModeloInternoCcuResultado, MontaCcuResultado);
LIVRO(Analitico, 121, ModeloInternoAnalitico, MontaAnalitico);
LIVRO(CcuDirf, 127, ModeloInternoCcuDirf, MontaCcuDirf);
LIVRO(CcuRazao, 128, ModeloInternoCcuRazao, MontaCcuRazao);
LIVRO(CcuDemonstra, 129, ModeloInternoCcuDemonstra, MontaCcuDemonstra);
LIVRO(CcuBalancete, 130, ModeloInternoCcuBalancete, MontaCcuBalancete);
LIVRO(CcuGerencial, 131, ModeloInternoCcuGerencial, MontaCcuGerencial);
LIVRO(CcuLancamento, 132, ModeloInternoCcuLancamento, MontaCcuLancamento);
LIVRO(CcuPrevisao, 141, ModeloInternoCcuPrevisao, MontaCcuPrevisao);

// The cost-centre reports of one centre over the whole year (every account).
void UmCentro(benchmark::State& e, int id, std::shared_ptr<ledra::planilha::Pasta> (*modelo)(),
              void (*construtor)(ledra::ShellRelatorio&, long&)) {
    Relatorio(e, id, modelo, construtor, [](ledra::Sessao&, ledra::ParametrosRelatorio& p) {
        p.SelecaoCentros = 3;
        p.CentroInicial = p.CentroFinal = "02.002";
    });
}
#define CENTRO(nome, id, modelo, construtor) \
    void nome##Centro(benchmark::State& e) { UmCentro(e, id, ledra::modelo, ledra::construtor); } \
    BENCHMARK(nome##Centro)->Name(#nome "/UmCentro")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)
CENTRO(CcuResultado, 119, ModeloInternoCcuResultado, MontaCcuResultado);
CENTRO(CcuDirf, 127, ModeloInternoCcuDirf, MontaCcuDirf);
CENTRO(CcuRazao, 128, ModeloInternoCcuRazao, MontaCcuRazao);
CENTRO(CcuDemonstra, 129, ModeloInternoCcuDemonstra, MontaCcuDemonstra);
CENTRO(CcuGerencial, 131, ModeloInternoCcuGerencial, MontaCcuGerencial);
CENTRO(CcuLancamento, 132, ModeloInternoCcuLancamento, MontaCcuLancamento);

// The centre ledger of a centre no entry is split to, the whole year, every account.
void CcuRazaoCentroNovo(benchmark::State& e) {
    Relatorio(e, 128, ledra::ModeloInternoCcuRazao, ledra::MontaCcuRazao, [](ledra::Sessao&, ledra::ParametrosRelatorio& p) {
        p.SelecaoCentros = 3;
        p.CentroInicial = p.CentroFinal = kCentroNovo;
    });
}
BENCHMARK(CcuRazaoCentroNovo)->Name("CcuRazao/CentroSemDivisoes")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The centre ledger of the commissions account (a balance row for every centre) over the year from
// the 10th of January: the account's lines and each line's split rows read once, its centres written
// holding no read.
void CcuRazaoComissoes(benchmark::State& e) {
    Relatorio(e, 128, ledra::ModeloInternoCcuRazao, ledra::MontaCcuRazao, [](ledra::Sessao& s, ledra::ParametrosRelatorio& p) {
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "4.2.3.01.0001";
        p.DataInicial = "10/01/" + std::to_string(s.AnoAtual);
    });
}
BENCHMARK(CcuRazaoComissoes)->Name("CcuRazao/Comissoes")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The entries and the result by centre of one day (the year's last), every centre: each centre
// reads all its split rows of the year and prints the day's.
void UmDia(benchmark::State& e, int id, std::shared_ptr<ledra::planilha::Pasta> (*modelo)(),
           void (*construtor)(ledra::ShellRelatorio&, long&)) {
    Relatorio(e, id, modelo, construtor, [](ledra::Sessao& s, ledra::ParametrosRelatorio& p) {
        p.DataInicial = "31/12/" + std::to_string(s.AnoAtual);
    });
}
#define UM_DIA(nome, id, modelo, construtor) \
    void nome##UmDia(benchmark::State& e) { UmDia(e, id, ledra::modelo, ledra::construtor); } \
    BENCHMARK(nome##UmDia)->Name(#nome "/UmDia")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)
UM_DIA(CcuResultado, 119, ModeloInternoCcuResultado, MontaCcuResultado);
UM_DIA(CcuLancamento, 132, ModeloInternoCcuLancamento, MontaCcuLancamento);

// The analytic journal of the year filtered to one batch that holds few entries (the other
// station's): the selection walks every entry of the period and keeps few.
void AnaliticoUmLote(benchmark::State& e) {
    Relatorio(e, 121, ledra::ModeloInternoAnalitico, ledra::MontaAnalitico, [](ledra::Sessao&, ledra::ParametrosRelatorio& p) {
        p.SelecaoLotes = 3;
        p.LoteInicial = p.LoteFinal = kLoteEstacao;
    });
}
BENCHMARK(AnaliticoUmLote)->Name("Analitico/UmLote")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The export of every entry of the year, one field per column.
void ExportacaoLancamentos(benchmark::State& e) {
    long long linhas = 0;
    Mede(e, [&](ledra::Sessao& s) {
        ledra::ParametrosRelatorio p;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoContas = 1;
        p.SelecaoLotes = 1;
        p.DataInicial = "01/01/" + std::to_string(s.AnoAtual);
        p.DataFinal = "31/12/" + std::to_string(s.AnoAtual);
        p.SerialInicial = ledra::DataSerial(p.DataInicial);
        p.SerialFinal = ledra::DataSerial(p.DataFinal);
        s.ParametrosRelatorio = p;
        std::vector<ledra::ColunaExportacao> colunas = {{"{L001}", 7}, {"{L002}", 2}, {"{L003}", 2}, {"{L007}", 14}};
        ledra::ArquivoExportacao arquivo;
        const auto r = ledra::MontaLinhasExportacao(s, 3, colunas, p, {}, &arquivo);
        linhas = r.Total;
    });
    e.counters["linhas"] = static_cast<double>(linhas);
}
BENCHMARK(ExportacaoLancamentos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The journal's daily debit-equals-credit indicator over the year.
void IndicadorDebitoCredito(benchmark::State& e) {
    Mede(e, [](ledra::Sessao& s) {
        const long inicio = ledra::SerialDeDia(s.AnoAtual, 1, 1), fim = ledra::SerialDeDia(s.AnoAtual, 12, 31);
        ledra::IndicadorDC(s, inicio, fim, 1000000);
    });
}
BENCHMARK(IndicadorDebitoCredito)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The column model over every entry of the year (its structure: number, day, month, amount).
void ModeloColunaLancamentos(benchmark::State& e) {
    long linhas = 0;
    Mede(e, [&](ledra::Sessao& s) {
        ledra::JanelaModelo janela(ledra::kComandoColuna, "Modelo - [", ledra::ModeloInternoColuna());
        ledra::planilha::Pasta& g = janela.Grade();
        const char* codigos[] = {"{L001}", "{L002}", "{L003}", "{L007}"};
        for (int c = 1; c <= 4; ++c) g.SetTextSRC(1, 2, c, codigos[c - 1]);
        ledra::ParametrosRelatorio& p = s.ParametrosRelatorio;
        p = ledra::ParametrosRelatorio{};
        p.Relatorio = ledra::kComandoColuna;
        p.Modo = 3;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoContas = 1;
        p.SelecaoLotes = 1;
        p.DataInicial = "01/01/" + std::to_string(s.AnoAtual);
        p.DataFinal = "31/12/" + std::to_string(s.AnoAtual);
        p.SerialInicial = ledra::DataSerial(p.DataInicial);
        p.SerialFinal = ledra::DataSerial(p.DataFinal);
        ledra::TrocaOpcoesModelo(s, false, g);
        ledra::MontaRelatorioColuna(s, janela, [] { return true; }, linhas);
    });
    e.counters["linhas"] = static_cast<double>(linhas);
}
BENCHMARK(ModeloColunaLancamentos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The count of the year's entries by state (the processing window's count tab).
void ContagemAno(benchmark::State& e) {
    Mede(e, [](ledra::Sessao& s) {
        ledra::ParametrosProcesso p;
        p.DataInicial = ledra::SerialDeDia(s.AnoAtual, 1, 1);
        p.DataFinal = ledra::SerialDeDia(s.AnoAtual, 12, 31);
        ledra::ContagemLancamentos c;
        ledra::ContaLancamentos(s, p, c);
    });
}
BENCHMARK(ContagemAno)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The batch grid's load of a whole month (June) and of batch 0 of June.
void GradeMes(benchmark::State& e) {
    Mede(e, [](ledra::Sessao& s) {
        const int mes = s.MesAtual;
        s.MesAtual = kMesEstacao;
        ledra::grade::GradeLancamentos g(ledra::grade::TipoGrade::Mes);
        g.CarregaMes(s);
        s.MesAtual = mes;
    });
}
BENCHMARK(GradeMes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
