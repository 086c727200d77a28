// Another station closes a month of the company while this one runs a long process. Each long run
// checks the padlocks (as stored) before it asks, waits for the writer lock and holds the company
// alone: once held, no station can change them any more, so the run reads them again there, and
// refuses with nothing written. The month is closed once before the run starts (the first check
// refuses) and once while the run waits at its question (only the recheck can refuse).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Abertura.h"
#include "data/Empresa.h"
#include "data/TravaEscrita.h"
#include "periodic/Apuracao.h"
#include "periodic/Periodicos.h"
#include "periodic/ProvisaoTeste.h"
#include "periodic/Reposicionamento.h"
#include "periodic/correction/ConversaoMoeda.h"
#include "periodic/correction/Correcao.h"
#include "periodic/provision/LancamentoProvisao.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "shell/SelecaoPeriodo.h"
#include "support/MesFechadoNaPergunta.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

// What a person reads when a run of March is refused because March is closed (no closing in the
// year): the closing's own refusal, or the guard's.
const std::string kRecusaApuracao =
    "A apuração do resultado de 03/2024 não pode ser feita: o mês 03 está fechado.\n\nA apuração pede aberto o seu mês e "
    "cada mês seguinte do ano. Para fazê-la, abra esse mês pelo cadeado do período (Seleção > Período de "
    "lançamento).";
const std::string kRecusaMes =
    "Mês fechado (03/2024): a alteração não é permitida.\n\nPara alterar 03/2024, abra o mês pelo cadeado do "
    "período (Seleção > Período de lançamento).";

class MesFechadoEstacoesTeste : public ProvisaoTeste {
protected:
    static constexpr long kPatrimonio = 16, kCapital = 17;

    void SetUp() override {
        ProvisaoTeste::SetUp();
        Conta(kPatrimonio, "6", "S", "C");
        Conta(kCapital, "6.1", "A", "C");
        Posta(3, kCaixa, kVendas, 1000);
        Posta(3, kCaixa, kCapital, 500);
        // What the removals remove: the provision's batch with an entry, the covers of the
        // correction's and the divisor's batches (an entry there would make the correction refuse
        // 6.1 as corrected already).
        IncluiLancamento(3, 10, kLoteProvisao, kSalarios, kCaixa, 40);
        IncluiCapa(3, kLotePatrimonio);
        IncluiCapa(3, kLoteMoedaFator);
        // Rates of the destination currency for the whole of March: the conversion would go through.
        for (int d = 1; d <= 31; ++d)
            Insere(*sessao->TabMoedas, {{db::campos::Moedas::Data, db::Valor(SerialDeDia(kAno, 3, d))},
                                        {db::campos::Moedas::Moeda, db::Valor("1")},
                                        {db::campos::Moedas::Cotacao, db::Valor(2.0)}});
        mensagens.Limpa();
    }

    // Every row of the chart, the centre rows, the journal and the covers of the open slot.
    std::vector<std::string> Livros() {
        std::vector<std::string> r;
        const ConjuntoFonte& f = sessao->Fonte;
        for (const auto& [banco, tabela] : {std::pair{f.BancoPlano, "Plano"}, std::pair{f.BancoPlano, "Centros"},
                                            std::pair{f.BancoLancamentos, "Lançamentos"},
                                            std::pair{f.BancoLancamentos, "CapaLote"}})
            for (const auto& linha : sessao->Conexao->Executa("SELECT * FROM " + banco->NomeQualificado(tabela))) {
                std::string t = tabela;
                for (const db::Valor& v : linha) t += "|" + (v.Nulo() ? std::string("<nulo>") : v.ComoTexto());
                r.push_back(t);
            }
        return r;
    }

    struct Execucao {
        const char* nome;
        int pergunta;                // the question the run asks before it holds the company
        std::function<bool()> roda;  // true: the run went through
        bool apuracao = false;       // the closing words its own refusal
    };
    // Every long run that changes March, as the person starts it.
    std::vector<Execucao> Execucoes() {
        Sessao& s = *sessao;
        return {
            {"apuração", 1177,
             [&] {
                 ParametrosApuracao p = Parametros(3);
                 return ExecutaApuracao(s, p);
             },
             true},
            {"reposicionamento", 1474, [&] { return ReposicionaLancamentos(s, 3, 1, {{"7", "Parte", 1}}); }},
            {"correção", 1184,
             [&] {
                 ParametrosCorrecao p;
                 p.ContaInicial = p.ContaFinal = "6.1";
                 p.ContraPartida = "2.1";
                 p.Fator = "10,0000";
                 p.Dia = "31";
                 return ExecutaCorrecao(s, p, AbaGeracao);
             }},
            {"remoção da correção", 1185,
             [&] {
                 ParametrosCorrecao p;
                 return ExecutaCorrecao(s, p, AbaRemocao);
             }},
            {"divisor", 1197,
             [&] {
                 ParametrosDivisor p;
                 p.ContaResultado = "2.1";
                 p.Divisor = "2,000000";
                 p.Dia = "31";
                 return ExecutaDivisor(s, p, AbaGeracao);
             }},
            {"remoção do divisor", 1198,
             [&] {
                 ParametrosDivisor p;
                 return ExecutaDivisor(s, p, AbaRemocao);
             }},
            {"provisão", 1186,
             [&] {
                 ModeloProvisao m = Modelo();
                 TabelaCalculo t;
                 Calcula(m, t);
                 return LancaProvisao(s, m, t).lancado;
             }},
            {"remoção da provisão", 1187, [&] { return RemoveProvisao(s); }},
            {"conversão", 1199, [&] { return ConverteMoeda(s, ParametrosConversaoMoeda{}).concluida; }},
        };
    }

    // March open again: the next case starts where the last one did.
    void AbreMarco() {
        sessao->Conexao->LiberaLeituras();
        sessao->MesesFechados = {};
        GravaFechamento(*sessao, kAno);
    }
};

// Closed before the run starts: the first check, which reads the stored padlocks, refuses.
TEST_F(MesFechadoEstacoesTeste, AMonthClosedElsewhereRefusesEveryRunOnceItHoldsTheCompany) {
    Sessao& s = *sessao;
    const fs::path slot1 = PastaEmpresa(s, kEmpresa) / NomeBancoAno("P_", 1, kAno);
    for (const Execucao& c : Execucoes()) {
        SCOPED_TRACE(c.nome);
        const auto antes = Livros();
        // Another station closes March; this session's reads had gone, as they go when it waits.
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNSNNNNNNNNN");
        ASSERT_FALSE(s.MesesFechados[3]) << "this station still has the padlocks it loaded";
        mensagens.Limpa();
        EXPECT_FALSE(c.roda());
        ASSERT_FALSE(mensagens.chamadas.empty());
        EXPECT_EQ(mensagens.chamadas.back().texto, c.apuracao ? kRecusaApuracao : kRecusaMes);
        EXPECT_EQ(Livros(), antes);
        EXPECT_FALSE(fs::exists(slot1));
        AbreMarco();
    }
}

// Closed while the run waits at its question: only the recheck made once the run holds the
// company can refuse it.
TEST_F(MesFechadoEstacoesTeste, AMonthClosedWhileTheRunAsksRefusesItOnceItHoldsTheCompany) {
    Sessao& s = *sessao;
    const fs::path slot1 = PastaEmpresa(s, kEmpresa) / NomeBancoAno("P_", 1, kAno);
    for (const Execucao& c : Execucoes()) {
        SCOPED_TRACE(c.nome);
        const auto antes = Livros();
        MensagensComAcao<> m;
        m.respostaPadrao = RespostaSim;
        auto fechou = std::make_shared<bool>(false);
        m.aoMostrar = FechaMesesAoMostrar(s, raiz, c.pergunta, kEmpresa, kAno, 0, "NNSNNNNNNNNN", fechou);
        s.Mensagens = &m;
        const bool foi = c.roda();
        s.Mensagens = &mensagens;
        EXPECT_TRUE(*fechou) << "the question was not asked: " << ::testing::PrintToString(m.Numeros());
        EXPECT_FALSE(foi);
        ASSERT_GE(m.chamadas.size(), 2u);
        EXPECT_NE(m.chamadas.back().numero, c.pergunta);
        EXPECT_EQ(m.chamadas.back().texto, c.apuracao ? kRecusaApuracao : kRecusaMes);
        EXPECT_EQ(Livros(), antes);
        EXPECT_FALSE(fs::exists(slot1));
        AbreMarco();
    }
}

// The conversion reads the destination slot's stored padlocks before it waits for the writer
// lock; a month of the destination that another station closes during that wait refuses it once
// it holds the company, before the destination is opened.
TEST_F(MesFechadoEstacoesTeste, AMonthOfTheDestinationClosedWhileTheConversionWaitsRefusesIt) {
    Sessao& s = *sessao;
    OutraEstacao b(raiz, kEmpresa, kAno, 1);
    ASSERT_TRUE(b.Aberta());
    TravaEscrita travaB = TomaTravaEscrita(b.s);
    ASSERT_TRUE(travaB);
    // The other station ends its run while this one waits: it closes March of slot 1 and lets
    // its lock go.
    struct Espera : ProgressoRoteiro {
        std::function<void()> aoEsperar;
        void ProcessaEventos() override {
            ProgressoRoteiro::ProcessaEventos();
            if (auto f = std::move(aoEsperar)) {
                aoEsperar = nullptr;
                f();
            }
        }
    } espera;
    espera.aoEsperar = [&] {
        s.Conexao->LiberaLeituras();
        b.s.MesesFechados[3] = true;
        GravaFechamento(b.s, kAno);
        travaB.Libera();
    };
    s.BarraProgresso = &espera;
    const auto antes = Livros();
    const bool convertida = ConverteMoeda(s, ParametrosConversaoMoeda{}).concluida;
    s.BarraProgresso = nullptr;
    EXPECT_FALSE(convertida);
    EXPECT_TRUE(mensagens.Mostrou(kMensagemDestinoFechado)) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Livros(), antes);
    EXPECT_FALSE(fs::exists(PastaEmpresa(s, kEmpresa) / NomeBancoAno("P_", 1, kAno)));
}

}  // namespace
}  // namespace ledra::teste
