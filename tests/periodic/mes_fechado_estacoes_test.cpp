// Another station closes a month of the company after this one loaded its padlocks (at the
// opening, a change of period). Each long run checks the session's padlocks, asks, waits for the
// writer lock and holds the company alone: once held, no station can change them any more, so the
// run reads them again there, and refuses with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/Abertura.h"
#include "data/Empresa.h"
#include "data/TravaEscrita.h"
#include "periodic/Periodicos.h"
#include "periodic/ProvisaoTeste.h"
#include "periodic/Reposicionamento.h"
#include "periodic/correction/ConversaoMoeda.h"
#include "periodic/correction/Correcao.h"
#include "periodic/provision/LancamentoProvisao.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "shell/SelecaoPeriodo.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

class MesFechadoEstacoesTeste : public ProvisaoTeste {
protected:
    static constexpr long kPatrimonio = 16, kCapital = 17;

    void SetUp() override {
        ProvisaoTeste::SetUp();
        Conta(kPatrimonio, "6", "S", "C");
        Conta(kCapital, "6.1", "A", "C");
        Posta(3, kCaixa, kVendas, 1000);
        Posta(3, kCaixa, kCapital, 500);
        IncluiLancamento(3, 10, kLoteProvisao, kSalarios, kCaixa, 40);
        mensagens.Limpa();
    }

    // Every row of the chart, the journal and the covers of the open slot.
    std::vector<std::string> Livros() {
        std::vector<std::string> r;
        const ConjuntoFonte& f = sessao->Fonte;
        for (const auto& [banco, tabela] : {std::pair{f.BancoPlano, "Plano"}, std::pair{f.BancoLancamentos, "Lançamentos"},
                                            std::pair{f.BancoLancamentos, "CapaLote"}})
            for (const auto& linha : sessao->Conexao->Executa("SELECT * FROM " + banco->NomeQualificado(tabela))) {
                std::string t = tabela;
                for (const db::Valor& v : linha) t += "|" + (v.Nulo() ? std::string("<nulo>") : v.ComoTexto());
                r.push_back(t);
            }
        return r;
    }
};

TEST_F(MesFechadoEstacoesTeste, AMonthClosedElsewhereRefusesEveryRunOnceItHoldsTheCompany) {
    Sessao& s = *sessao;
    struct Caso {
        const char* nome;
        int mensagem;
        std::function<bool()> roda;  // true: the run went through
    };
    const std::vector<Caso> casos{
        {"apuração", kMsgMesesFechadosApuracao,
         [&] {
             ParametrosApuracao p = Parametros(3);
             return ExecutaApuracao(s, p);
         }},
        {"correção", 1461,
         [&] {
             ParametrosCorrecao p;
             p.ContaInicial = p.ContaFinal = "6.1";
             p.ContraPartida = "2.1";
             p.Fator = "10,0000";
             p.Dia = "31";
             return ExecutaCorrecao(s, p, AbaGeracao);
         }},
        {"divisor", 1461,
         [&] {
             ParametrosDivisor p;
             p.ContaResultado = "2.1";
             p.Divisor = "2,000000";
             p.Dia = "31";
             return ExecutaDivisor(s, p, AbaGeracao);
         }},
        {"provisão", 1461,
         [&] {
             ModeloProvisao m = Modelo();
             TabelaCalculo t;
             Calcula(m, t);
             return LancaProvisao(s, m, t).lancado;
         }},
        {"remoção da provisão", 1461, [&] { return RemoveProvisao(s); }},
        {"reposicionamento", 1461, [&] { return ReposicionaLancamentos(s, 3, 1, {{"7", "Parte", 1}}); }},
        {"conversão", 1461, [&] { return ConverteMoeda(s, ParametrosConversaoMoeda{}).concluida; }},
    };
    const fs::path slot1 = PastaEmpresa(s, kEmpresa) / NomeBancoAno("P_", 1, kAno);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto antes = Livros();
        // Another station closes March; this session's reads had gone, as they go when it waits.
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNSNNNNNNNNN");
        ASSERT_FALSE(s.MesesFechados[3]) << "this station still has the padlocks it loaded";
        mensagens.Limpa();
        EXPECT_FALSE(c.roda());
        EXPECT_TRUE(mensagens.Mostrou(c.mensagem)) << ::testing::PrintToString(mensagens.Numeros());
        EXPECT_EQ(Livros(), antes);
        EXPECT_FALSE(fs::exists(slot1));
        // March open again: the next case starts where this one did.
        sessao->Conexao->LiberaLeituras();
        s.MesesFechados = {};
        GravaFechamento(s, kAno);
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
