// Another station closes the month while a long run waits at its question. Every run checks the
// padlocks (as stored) before it asks; the person's answer comes later, and the run then waits for
// the writer lock and holds the company alone. Held alone, the padlocks can no longer change, so
// the run reads them again there: the month closed during the question refuses the run, with the
// refusal a person reads for a closed month, and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MesFechado.h"
#include "data/Abertura.h"
#include "data/Empresa.h"
#include "periodic/Periodicos.h"
#include "periodic/ProvisaoTeste.h"
#include "periodic/Reposicionamento.h"
#include "periodic/correction/ConversaoMoeda.h"
#include "periodic/correction/Correcao.h"
#include "periodic/provision/LancamentoProvisao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "shell/SelecaoPeriodo.h"
#include "support/MesFechadoNaPergunta.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

class MesFechadoNaPerguntaTeste : public ProvisaoTeste {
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

    // The text the guard shows a person for a change of March while it is closed.
    std::string RecusaDoMes() {
        Sessao& s = *sessao;
        ServicoMensagensRoteiro m;
        ServicoMensagens* antes = s.Mensagens;
        s.Mensagens = &m;
        MostraMensagemMesFechado(s, MensagemMesFechado(s, false, 3), 3);
        s.Mensagens = antes;
        return m.chamadas.empty() ? std::string() : m.chamadas.back().texto;
    }
};

TEST_F(MesFechadoNaPerguntaTeste, AMonthClosedWhileTheRunAsksRefusesItOnceItHoldsTheCompany) {
    Sessao& s = *sessao;
    struct Caso {
        const char* nome;
        int pergunta;
        std::function<bool()> roda;  // true: the run went through
        bool apuracao = false;       // the closing words its own refusal, naming the month
    };
    const std::vector<Caso> casos{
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
    const fs::path slot1 = PastaEmpresa(s, kEmpresa) / NomeBancoAno("P_", 1, kAno);
    for (const Caso& c : casos) {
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
        const std::string recusa = m.chamadas.back().texto;
        if (c.apuracao) {
            EXPECT_EQ(m.chamadas.back().numero, kMsgMesesFechadosApuracao);
            EXPECT_NE(recusa.find("03/2024"), std::string::npos) << recusa;
            EXPECT_NE(recusa.find("fechado"), std::string::npos) << recusa;
        } else {
            EXPECT_EQ(recusa, RecusaDoMes());
            EXPECT_NE(recusa.find("fechado"), std::string::npos) << recusa;
        }
        EXPECT_EQ(Livros(), antes);
        EXPECT_FALSE(fs::exists(slot1));
        // March open again: the next case starts where this one did.
        s.Conexao->LiberaLeituras();
        s.MesesFechados = {};
        GravaFechamento(s, kAno);
    }
}

}  // namespace
}  // namespace ledra::teste
