// The company's writer lock between two stations: each station is a session of its own on the
// same data root, with its own connection, as two programs on two machines would be.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "data/Abertura.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "platform/db/TravaEscritor.h"
#include "posting/PostingTeste.h"
#include "posting/Rascunhos.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

// A progress window whose event pump runs a step of the test (the other station ending its run,
// the person pressing Esc).
class ProgressoComPasso : public ProgressoRoteiro {
public:
    std::function<void(int)> passo;
    int vezes = 0;
    void ProcessaEventos() override {
        ProgressoRoteiro::ProcessaEventos();
        if (passo) passo(++vezes);
    }
    bool Mostrou(const std::string& texto) const {
        for (const auto& p : passos)
            if (p.texto == texto) return true;
        return false;
    }
    // The text the window shows now.
    std::string Atual() const {
        for (auto it = passos.rbegin(); it != passos.rend(); ++it)
            if (it->tipo == 'A' || it->tipo == 'U') return it->texto;
        return {};
    }
};

class TravaEscritaTeste : public PostingTeste {
protected:
    void SetUp() override {
        PostingTeste::SetUp();
        sessao->CodigoUsuario = "0001";
        sessao->NomeUsuario = "Ana";
        outra = std::make_unique<Sessao>();
        Sessao& o = *outra;
        raiz.Prepara(o);
        o.Mensagens = &mensagensOutra;
        o.Erros = &errosOutra;
        o.Fim = &fim;
        o.FonteAtual = kEmpresa;
        o.AnoAtual = kAno;
        o.MesAtual = 3;
        o.CodigoUsuario = "0002";
        o.NomeUsuario = "Beatriz";
        ASSERT_TRUE(AbreGeral(o, false));
        ASSERT_TRUE(AbreFonte(o, false));
        o.Conexao->LiberaLeituras();  // idle, as the window layer leaves a station between commands
        lancamento = Entrada(3, 5, 1, "A", kCaixa, kFornecedor, 100.0);
        mensagens.Limpa();
    }
    void TearDown() override {
        FechaFonte(*outra);
        FechaGeral(*outra);
        outra->Conexao.reset();
        PostingTeste::TearDown();
    }
    std::string Titular() const {
        return MontaTextoMensagem(5291, "Beatriz", "0002", db::TravaEscritor::NomeEstacao());
    }

    ServicoMensagensRoteiro mensagensOutra;
    RegistroErrosMemoria errosOutra;
    std::unique_ptr<Sessao> outra;
    long lancamento = 0;
};

// Without a progress window nobody could stop a wait: every long run is refused at its start,
// naming the station that holds the company, and writes nothing.
TEST_F(TravaEscritaTeste, ProcessoLongoRecusadoNoInicioSemGravarNada) {
    Sessao& s = *sessao;
    Esvazia(*s.Fonte.TabRascunho);
    Insere(*s.Fonte.TabRascunho, {{campos::Rascunho::Registro, db::Valor(1)},
                                  {campos::Rascunho::Mes, db::Valor(3)},
                                  {campos::Rascunho::Dia, db::Valor(6)},
                                  {campos::Rascunho::Lote, db::Valor(1)},
                                  {campos::Rascunho::Debite, db::Valor(kCaixa)},
                                  {campos::Rascunho::Credite, db::Valor(kFornecedor)},
                                  {campos::Rascunho::Valor, db::Valor(5.0)}});
    TravaEscrita daOutra = TomaTravaEscrita(*outra);
    ASSERT_TRUE(daOutra);
    const Foto antes = Fotografa();
    const std::function<ResultadoProcesso()> processos[] = {
        [&] { return ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true); },
        [&] { return ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), false); },
        [&] { return RecuperaSaldos(s, Periodo("01/03/2024", "31/03/2024")); },
        [&] { return GeraLotesRascunho(s, Periodo("01/03/2024", "31/03/2024"), OpcoesFicha{}); },
    };
    for (const auto& processo : processos) {
        mensagens.Limpa();
        const ResultadoProcesso r = processo();
        EXPECT_EQ(r.Mensagem, 5293);
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5293});
        ASSERT_FALSE(mensagens.chamadas.empty());
        EXPECT_EQ(mensagens.chamadas[0].textos.at(0), Titular());
        EXPECT_EQ(r.Processados, 0);
    }
    EXPECT_EQ(Flag(lancamento), "N");
    EXPECT_EQ(Diferencas(Fotografa(), antes), "");
    EXPECT_FALSE(s.Fonte.TabRascunho->Vazia());
    EXPECT_TRUE(erros.registros.empty());

    // Once the other station's run has ended, the same run goes through.
    daOutra.Libera();
    mensagens.Limpa();
    EXPECT_EQ(ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true).Mensagem, 1309);
    EXPECT_EQ(Flag(lancamento), "S");
}

// With the progress window the run waits, saying who holds the company, and goes on by itself
// when the other station lets go; Esc gives up without writing.
TEST_F(TravaEscritaTeste, EsperaComProgressoAteAOutraTerminarOuEsc) {
    Sessao& s = *sessao;
    ProgressoComPasso barra;
    s.BarraProgresso = &barra;
    TravaEscrita daOutra = TomaTravaEscrita(*outra);
    ASSERT_TRUE(daOutra);
    // The other station ends its run while this one waits.
    barra.passo = [&](int vez) {
        if (vez == 3) daOutra.Libera();
    };
    ControleExecucao controle;
    ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true, &controle);
    EXPECT_EQ(r.Mensagem, 1309);
    EXPECT_EQ(Flag(lancamento), "S");
    EXPECT_TRUE(barra.Mostrou(MontaTextoMensagem(5290, Titular())));
    EXPECT_GE(barra.vezes, 3);

    // Now this station runs; the other one waits and gives up with Esc.
    ProgressoComPasso barraOutra;
    outra->BarraProgresso = &barraOutra;
    TravaEscrita minha = TomaTravaEscrita(s);
    ASSERT_TRUE(minha);
    ControleExecucao esc;
    barraOutra.passo = [&](int vez) {
        if (vez == 2) esc.Parar = true;
    };
    const Foto antes = Fotografa();
    r = RecuperaSaldos(*outra, Periodo("01/03/2024", "31/03/2024"), &esc);
    EXPECT_EQ(r.Mensagem, 5294);
    EXPECT_EQ(mensagensOutra.Numeros(), std::vector<int>{5294});
    EXPECT_EQ(Flag(lancamento), "S");
    EXPECT_EQ(Diferencas(Fotografa(), antes), "");
    EXPECT_FALSE(barraOutra.aberto);
}

// The final commit of a long run that finds another station reading the company waits for the
// read to end, saying so in the progress window, instead of losing the run's work when the engine's
// own wait runs out; Esc during that wait gives up with 5294, nothing written.
TEST_F(TravaEscritaTeste, CommitEsperaQuemLeAEmpresaOuEsc) {
    Sessao& s = *sessao;
    ProgressoComPasso barra;
    s.BarraProgresso = &barra;
    const std::string aguardando = MontaTextoMensagem(5300);
    // The other station reads the company across this station's commit, and ends its read once
    // the wait has been shown for a few turns of the event pump.
    outra->Conexao->BeginLeitura();
    bool lendo = true;
    int esperas = 0;
    barra.passo = [&](int) {
        if (lendo && barra.Mostrou(aguardando) && ++esperas == 3) {
            outra->Conexao->CommitTrans();
            lendo = false;
        }
    };
    ControleExecucao controle;
    ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true, &controle);
    EXPECT_FALSE(lendo);
    EXPECT_EQ(r.Mensagem, 1309);
    EXPECT_EQ(Flag(lancamento), "S");
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_FALSE(barra.aberto);

    // Esc while the commit waits: nothing of the run is written, and only 5294 is said.
    outra->Conexao->BeginLeitura();
    ControleExecucao esc;
    barra.passo = [&](int) {
        if (barra.Mostrou(aguardando)) esc.Parar = true;
    };
    barra.passos.clear();
    mensagens.Limpa();
    const Foto antes = Fotografa();
    r = RecuperaSaldos(s, Periodo("01/03/2024", "31/03/2024"), &esc);
    EXPECT_TRUE(barra.Mostrou(aguardando));
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5294});
    EXPECT_TRUE(erros.registros.empty());
    outra->Conexao->CommitTrans();
    EXPECT_EQ(Flag(lancamento), "S");
    EXPECT_EQ(Diferencas(Fotografa(), antes), "");
    EXPECT_FALSE(barra.aberto);
}

// A posting in chunks whose later chunk's commit waits for another station's read, given up
// there with Esc: the chunk under way is undone, the one committed before it stays posted with
// its amounts, and the message says so instead of "nothing was written".
TEST_F(TravaEscritaTeste, EscNaEsperaDeUmBlocoPosteriorDizQueOsAnterioresFicaram) {
    Sessao& s = *sessao;
    ProgressoComPasso barra;
    s.BarraProgresso = &barra;
    std::vector<long> registros{lancamento};
    for (int dia = 6; dia <= 10; ++dia) registros.push_back(Entrada(3, dia, 1, "A", kCaixa, kFornecedor, 10.0));
    const std::string aguardando = MontaTextoMensagem(5300);
    // The other station reads across the first chunk's commit and ends its read after a few turns
    // of the wait; it reads again before the second chunk's commit, where Esc is pressed.
    outra->Conexao->BeginLeitura();
    bool lendo = true;
    int etapa = 0, voltas = 0;
    ControleExecucao esc;
    barra.passo = [&](int) {
        const bool esperando = barra.Atual() == aguardando;
        if (etapa == 0 && esperando && ++voltas == 3) {
            outra->Conexao->CommitTrans();
            lendo = false;
            etapa = 1;
        } else if (etapa == 1 && !esperando) {
            outra->Conexao->BeginLeitura();
            lendo = true;
            etapa = 2;
        } else if (etapa == 2 && esperando) {
            esc.Parar = true;
        }
    };
    const ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true, &esc, 2);
    if (lendo) outra->Conexao->CommitTrans();
    EXPECT_EQ(etapa, 2);
    EXPECT_EQ(r.Mensagem, 5395);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5395});
    EXPECT_EQ(r.Processados, 2);
    EXPECT_TRUE(r.Interrompido);
    EXPECT_TRUE(erros.registros.empty());
    std::vector<std::string> flags;
    for (long registro : registros) flags.push_back(Flag(registro));
    EXPECT_EQ(flags, (std::vector<std::string>{"S", "S", "N", "N", "N", "N"}));
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 3, db::ColunaMes::Debito), 110.0);
    EXPECT_DOUBLE_EQ(Saldo(kFornecedor, 3, db::ColunaMes::Credito), 110.0);
    EXPECT_FALSE(barra.aberto);
}

// The wait for another station's read offers Esc only where Esc gives up: a run with a stop flag
// not yet set. A run without a stop flag, and one the person stopped already (the commit saves
// what was done until the stop), say only that they wait.
TEST_F(TravaEscritaTeste, EsperaPorLeitoresSoOfereceEscOndeEleDesiste) {
    Sessao& s = *sessao;
    ProgressoComPasso barra;
    s.BarraProgresso = &barra;
    const std::string comEsc = MontaTextoMensagem(5300), semEsc = MontaTextoMensagem(5396);
    struct Caso {
        const char* nome;
        bool comControle;
        bool paradoAntes;
        bool ofereceEsc;
    } casos[] = {
        {"com parada", true, false, true},
        {"sem parada", false, false, false},
        {"parado antes", true, true, false},
    };
    bool contabilizar = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        outra->Conexao->BeginLeitura();
        bool lendo = true;
        int voltas = 0;
        ControleExecucao controle;
        barra.passos.clear();
        barra.passo = [&](int) {
            if (c.paradoAntes) controle.Parar = true;
            const std::string atual = barra.Atual();
            if (lendo && (atual == comEsc || atual == semEsc) && ++voltas == 3) {
                outra->Conexao->CommitTrans();
                lendo = false;
            }
        };
        mensagens.Limpa();
        const ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), contabilizar,
                                                           c.comControle ? &controle : nullptr);
        if (lendo) outra->Conexao->CommitTrans();
        EXPECT_FALSE(lendo);
        EXPECT_EQ(barra.Mostrou(comEsc), c.ofereceEsc);
        EXPECT_EQ(barra.Mostrou(semEsc), !c.ofereceEsc);
        EXPECT_EQ(r.Mensagem, c.paradoAntes ? 1213 : 1309);
        EXPECT_EQ(Flag(lancamento), contabilizar ? "S" : "N");
        EXPECT_TRUE(erros.registros.empty());
        contabilizar = !contabilizar;
    }
}

// Without a progress window nobody could give up a wait: a commit that finds another station
// reading keeps the engine's own limit and fails after it, nothing written, instead of waiting
// for as long as the other station reads.
TEST_F(TravaEscritaTeste, SemJanelaDeProgressoOCommitFalhaNoLimiteDoBanco) {
    Sessao& s = *sessao;
    ASSERT_EQ(s.BarraProgresso, nullptr);
    const Foto antes = Fotografa();
    outra->Conexao->BeginLeitura();
    // The other station ends its read once the run is over, or after a time far beyond the
    // engine's limit (a run that waits for it would then commit, and the test fail).
    std::mutex m;
    std::condition_variable cv;
    bool acabou = false;
    std::thread leitor([&] {
        std::unique_lock<std::mutex> l(m);
        cv.wait_for(l, std::chrono::seconds(15), [&] { return acabou; });
        outra->Conexao->CommitTrans();
    });
    const ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true);
    {
        std::lock_guard<std::mutex> l(m);
        acabou = true;
    }
    cv.notify_all();
    leitor.join();
    EXPECT_TRUE(erros.Registrou(db::ERRO_BLOQUEADO));
    EXPECT_NE(r.Mensagem, 1309);
    // Nothing was saved, as the error reporter says (5295), and nothing is counted.
    EXPECT_EQ(r.Processados, 0);
    EXPECT_EQ(Flag(lancamento), "N");
    EXPECT_EQ(Diferencas(Fotografa(), antes), "");
}

// The same at a later chunk: the chunks committed before it stay posted, and the message says so
// with their count, instead of the reporter's "nothing was saved"; the result counts only them.
TEST_F(TravaEscritaTeste, SemJanelaDeProgressoUmBlocoPosteriorQueFalhaDizOQueFicouGravado) {
    Sessao& s = *sessao;
    ASSERT_EQ(s.BarraProgresso, nullptr);
    std::vector<long> registros{lancamento};
    for (int dia = 6; dia <= 9; ++dia) registros.push_back(Entrada(3, dia, 1, "A", kCaixa, kFornecedor, 10.0));
    // An entry whose day is not a date: its report line is written after the second chunk was
    // committed, while the third one (the fifth entry) is open. The other station starts reading
    // the company there, and reads on across that chunk's commit.
    Entrada(3, 32, 1, "A", kCaixa, kFornecedor, 1.0);
    struct Mensagens : ServicoMensagensRoteiro {
        std::function<void()> aoRelatar;
        std::string TextoMensagem(int numero, const std::string& t1, const std::string& t2,
                                  const std::string& t3) override {
            if (numero == 10957 && aoRelatar) std::exchange(aoRelatar, nullptr)();
            return ServicoMensagensRoteiro::TextoMensagem(numero, t1, t2, t3);
        }
    } gancho;
    bool lendo = false;
    gancho.aoRelatar = [&] {
        outra->Conexao->BeginLeitura();
        lendo = true;
    };
    s.Mensagens = &gancho;
    const ResultadoProcesso r = ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true, nullptr, 2);
    s.Mensagens = &mensagens;
    ASSERT_TRUE(lendo);
    outra->Conexao->CommitTrans();
    EXPECT_EQ(gancho.Numeros(), std::vector<int>{5433});
    ASSERT_EQ(gancho.chamadas.size(), 1u);
    EXPECT_EQ(gancho.chamadas[0].textos.at(0), "4");
    EXPECT_EQ(r.Mensagem, 5433);
    EXPECT_EQ(r.Processados, 4);
    EXPECT_TRUE(erros.registros.empty());
    std::vector<std::string> flags;
    for (long registro : registros) flags.push_back(Flag(registro));
    EXPECT_EQ(flags, (std::vector<std::string>{"S", "S", "S", "S", "N"}));
    EXPECT_DOUBLE_EQ(Saldo(kCaixa, 3, db::ColunaMes::Debito), 130.0);
    EXPECT_DOUBLE_EQ(Saldo(kFornecedor, 3, db::ColunaMes::Credito), 130.0);
}

// A process run inside another of the same session takes the lock again at once and does not
// let go of the outer one's.
TEST_F(TravaEscritaTeste, MesmaSessaoTomaDeNovoEOutraNaoEntra) {
    Sessao& s = *sessao;
    TravaEscrita fora = TomaTravaEscrita(s);
    ASSERT_TRUE(fora);
    {
        TravaEscrita dentro = TomaTravaEscrita(s);
        EXPECT_TRUE(dentro);
        EXPECT_EQ(ContabilizaLancamentos(s, Periodo("01/03/2024", "31/03/2024"), true).Mensagem, 1309);
    }
    EXPECT_EQ(TitularTravaEscrita(*outra), MontaTextoMensagem(5291, "Ana", "0001", db::TravaEscritor::NomeEstacao()));
    EXPECT_FALSE(TomaTravaEscrita(*outra));
    fora.Libera();
    EXPECT_EQ(TitularTravaEscrita(*outra), "");
    EXPECT_TRUE(TomaTravaEscrita(*outra));
}

}  // namespace
}  // namespace ledra::teste
