// Another station closes (or opens) a month of the company while this one asks its question or
// after it loaded its padlocks. The maintenance runs that refuse a closed month read the padlocks
// again once they hold the company alone, and the diagnosis writes the months the closing batch
// closes over the stored padlocks, not over this session's copy.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "maintenance/Eliminacao.h"
#include "maintenance/ManutencaoTeste.h"
#include "maintenance/Relacao.h"
#include "maintenance/Reorganizacao.h"
#include "platform/db/Db.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
using db::Valor;

class MesFechadoEstacoesTest : public ManutencaoTeste {
protected:
    void SetUp() override {
        ManutencaoTeste::SetUp();
        ContasBasicas();
        IncluiCentro("01.001");
        perguntas.respostaPadrao = RespostaSim;
        sessao->Mensagens = &perguntas;
    }
    void TearDown() override {
        sessao->Mensagens = &catalogo;
        ManutencaoTeste::TearDown();
    }

    // Another station stores the company's padlocks of the year as `meses` ("S" closed).
    void GravaNaOutraEstacao(const std::string& meses) {
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, meses);
    }
    std::string Gravados() {
        db::Tabela& f = *sessao->TabFechamento;
        f.Index("PrimaryKey");
        f.Seek("=", {Valor(kEmpresa), Valor(kAno), Valor(0)});
        return f.NoMatch() ? "" : f.Campo(C::Fechamento::Meses).ComoTexto();
    }

    MensagensComAcao<CatalogoFalso> perguntas;
};

// The relation of centres and the new reduced codes refuse a closed month before their question,
// the elimination of covers after it; a month another station closes while the question is open
// refuses them once they hold the company (1463), with the books as they were.
TEST_F(MesFechadoEstacoesTest, AMonthClosedWhileTheQuestionIsOpenRefusesTheRun) {
    Relacao relacao(*sessao);
    EscolhaRelacao escolha;
    escolha.OpcaoCentros = 3;
    escolha.CentroDe = escolha.CentroAte = "01.001";
    Reorganizacao org(*sessao);
    Eliminacao eliminacao(*sessao);
    // A cover of March marked for deletion, with an entry.
    LancamentoCompleto(3, 2, 7, 3, 4, 5.0);
    Insere(*sessao->Fonte.TabCapaLote, {{C::CapaLote::Mes, Valor(3)}, {C::CapaLote::Lote, Valor(7)},
                                        {C::CapaLote::Descricao, Valor("")}, {C::CapaLote::Dia, Valor(2)},
                                        {C::CapaLote::Valor, Valor(5.0)}, {C::CapaLote::TotalDebito, Valor(5.0)},
                                        {C::CapaLote::TotalCredito, Valor(5.0)}, {C::CapaLote::Situacao, Valor("F")},
                                        {C::CapaLote::Deletado, Valor("S")}, {C::CapaLote::Partida, Valor("M")}});
    struct Caso {
        const char* nome;
        int pergunta;
        std::function<ResultadoManutencao()> roda;
    };
    const std::vector<Caso> casos{
        {"relação de centros", 2318, [&] { return relacao.Executa(escolha); }},
        {"reduzidos novos", 1199 + OrganizarPlano, [&] { return org.Executa(OrganizarPlano, 10); }},
        {"eliminação de capas", 188, [&] { return eliminacao.Executa(EliminarCapas, EscopoEliminacao{}); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto antes = Foto();
        perguntas.aoMostrar = [&](int numero) {
            if (numero != c.pergunta) return;
            perguntas.aoMostrar = nullptr;
            GravaNaOutraEstacao("NNSNNNNNNNNN");
        };
        perguntas.Limpa();
        c.roda();
        EXPECT_EQ(perguntas.Numeros(), (std::vector<int>{c.pergunta, 1463}));
        EXPECT_EQ(perguntas.chamadas.back().texto,
                  "Existe mês fechado no ano (03/" + std::to_string(sessao->AnoAtual) +
                      "): o processo não pode ser executado.\n\nPara executá-lo, abra esse mês pelo cadeado do período "
                      "(Seleção > Período de lançamento).");
        EXPECT_EQ(Foto(), antes);
        // Open again, and this station's padlocks as stored: the next case starts as this one.
        GravaNaOutraEstacao("NNNNNNNNNNNN");
        sessao->MesesFechados = {};
    }
}

// The diagnosis closes the months of the closing batch (992) and every month before them over
// the padlocks as stored: a month another station opened since this session loaded its padlocks
// stays open.
TEST_F(MesFechadoEstacoesTest, TheDiagnosisClosesTheClosingBatchsMonthsOverTheStoredPadlocks) {
    LancamentoCompleto(3, 31, 992, 3, 4, 5.0);
    GravaNaOutraEstacao("NNNNNNNNSNNN");
    sessao->MesesFechados = {};
    sessao->MesesFechados[9] = true;  // as this station loaded them
    GravaNaOutraEstacao("NNNNNNNNNNNN");  // the other station opens September
    Checa(3);
    EXPECT_EQ(Gravados(), "SSSNNNNNNNNN");
    EXPECT_TRUE(sessao->MesesFechados[3]);
    EXPECT_FALSE(sessao->MesesFechados[9]);
}

}  // namespace
}  // namespace ledra::teste
