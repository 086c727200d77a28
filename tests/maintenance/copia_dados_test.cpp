// The copy of basic registers into another company: the two modes, the split and DIRF rows that
// follow their options, and a copy that fails (the destination byte for byte as it was) or finds
// the destination held by another station.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "maintenance/CopiaDados.h"
#include "maintenance/ManutencaoTeste.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
using db::Valor;

class CopiaDadosTest : public ManutencaoTeste {
protected:
    void SetUp() override {
        ManutencaoTeste::SetUp();
        copia = std::make_unique<CopiaDados>(*sessao);
        arquivo = PastaEmpresa(*sessao, 8) / "LedraGer.Mdb";
        ConjuntoFonte& f = sessao->Fonte;
        Insere(*f.TabDescricoes, {{C::Descricoes::Codigo, Valor(1)}, {C::Descricoes::Descricao, Valor("Um")}});
        Insere(*f.TabDescricoes, {{C::Descricoes::Codigo, Valor(2)}, {C::Descricoes::Descricao, Valor("Dois")}});
        Padrao(*f.TabLancaPad, 1, "S");
        Insere(*f.TabCentrosPad, {{C::CentrosPad::Padrao, Valor(1)}, {C::CentrosPad::Lado, Valor("D")},
                                  {C::CentrosPad::Centro, Valor("00.000")}, {C::CentrosPad::Valor, Valor(10.0)}});
        Insere(*f.TabCentrosCta, {{C::CentrosCta::Centro, Valor("00.000")}, {C::CentrosCta::Codigo, Valor(3)}});
        // The destination: a description of its own, standard entry 1 with other splits.
        db::Conexao outra(raiz.Base());
        std::filesystem::create_directories(arquivo.parent_path());
        auto banco = outra.AbreBanco(arquivo, false);
        Insere(*banco->AbreTabela(C::Descricoes::kCatalogo, "Descrições"),
               {{C::Descricoes::Codigo, Valor(9)}, {C::Descricoes::Descricao, Valor("Nove")}});
        Padrao(*banco->AbreTabela(C::LancaPad::kCatalogo, "LancaPad"), 1, "N");
        Insere(*banco->AbreTabela(C::CentrosPad::kCatalogo, "CentrosPad"),
               {{C::CentrosPad::Padrao, Valor(1)}, {C::CentrosPad::Lado, Valor("C")},
                {C::CentrosPad::Centro, Valor("01.001")}, {C::CentrosPad::Valor, Valor(5.0)}});
        catalogo.Limpa();
    }
    static void Padrao(db::Tabela& t, long codigo, const std::string& flag) {
        Insere(t, {{C::LancaPad::Registro, Valor(codigo)}, {C::LancaPad::Documento, Valor("")},
                   {C::LancaPad::DebCred, Valor("A")}, {C::LancaPad::Debite, Valor(3)},
                   {C::LancaPad::HstDebi1, Valor("h")}, {C::LancaPad::HstDebi2, Valor("")},
                   {C::LancaPad::CentroDebi, Valor(flag)}, {C::LancaPad::Credite, Valor(4)},
                   {C::LancaPad::HstCred1, Valor("h")}, {C::LancaPad::HstCred2, Valor("")},
                   {C::LancaPad::CentroCred, Valor("N")}, {C::LancaPad::Valor, Valor(10.0)}});
    }
    // One table of the destination, each row as its fields' texts.
    std::vector<std::string> Tabela(const std::string& nome) {
        std::vector<std::string> r;
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(arquivo, false);
        if (!banco->ExisteTabela(nome)) return r;
        for (const auto& l : outra.Executa("SELECT * FROM " + banco->NomeQualificado(nome) + " ORDER BY 1, 2")) {
            std::string t;
            for (const Valor& v : l) t += v.ComoTexto() + "|";
            r.push_back(t);
        }
        return r;
    }

    std::unique_ptr<CopiaDados> copia;
    std::filesystem::path arquivo;
};

TEST_F(CopiaDadosTest, InsertAndOverwriteThenExactCopy) {
    OpcoesCopiaDados o;
    o.Descricoes = o.LancamentosPadrao = true;
    EXPECT_TRUE(copia->CopiaDadosBasicos(8, o));
    EXPECT_EQ(Tabela("Descrições"), (std::vector<std::string>{"1|Um|", "2|Dois|", "9|Nove|"}));
    // Without the splits' option: both flags "N" and no split rows, also the destination's.
    EXPECT_EQ(Tabela("LancaPad"), std::vector<std::string>{"1||A|3|h||N|4|h||N|10|"});
    EXPECT_TRUE(Tabela("CentrosPad").empty());
    EXPECT_TRUE(Tabela("CentrosCta").empty());

    o.Exato = o.CentrosPadrao = o.Centros = o.RelacaoDirf = true;
    EXPECT_TRUE(copia->CopiaDadosBasicos(8, o));
    EXPECT_EQ(Tabela("Descrições"), (std::vector<std::string>{"1|Um|", "2|Dois|"}));
    EXPECT_EQ(Tabela("LancaPad"), std::vector<std::string>{"1||A|3|h||S|4|h||N|10|"});
    EXPECT_EQ(Tabela("CentrosPad"), std::vector<std::string>{"1|D|00.000|10|"});
    EXPECT_EQ(Tabela("CentrosCta"), std::vector<std::string>{"00.000|3|"});
    EXPECT_EQ(Tabela("Centros").size(), 2u);
    EXPECT_TRUE(catalogo.Numeros().empty());
}

TEST_F(CopiaDadosTest, AFailedOrRefusedCopyLeavesTheDestinationAsItWas) {
    {
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(arquivo, false);
        const std::string q = banco->NomeQualificado("x");
        outra.Executa("CREATE TRIGGER " + q.substr(0, q.find('.')) +
                      ".recusa BEFORE INSERT ON \"CentrosPad\" BEGIN SELECT RAISE(ABORT, 'x'); END");
    }
    const std::string antes = RaizTemporaria::LeBytes(arquivo);
    OpcoesCopiaDados o;
    o.Descricoes = o.LancamentosPadrao = o.CentrosPadrao = o.Exato = true;
    EXPECT_FALSE(copia->CopiaDadosBasicos(8, o));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5256});
    EXPECT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(RaizTemporaria::LeBytes(arquivo), antes);

    catalogo.Limpa();
    {
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(arquivo, true);
        EXPECT_FALSE(copia->CopiaDadosBasicos(8, o));
    }
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{216});
    EXPECT_EQ(RaizTemporaria::LeBytes(arquivo), antes);

    // A company without a folder gets one.
    catalogo.Limpa();
    EXPECT_TRUE(copia->CopiaDadosBasicos(9, OpcoesCopiaDados{true, true}));
    EXPECT_TRUE(std::filesystem::exists(PastaEmpresa(*sessao, 9) / "LedraGer.Mdb"));
}

// A copy into a company without files that fails inside its first write (here no byte may be
// written, as a full disk or a kill there would leave it) leaves a company that opens, not a
// management file of 0 bytes that every year of it would be refused for (21); the next copy goes.
TEST_F(CopiaDadosTest, ACopyIntoANewCompanyCutShortInItsFirstWriteLeavesACompanyThatOpens) {
    constexpr int kNova = 9;
    OpcoesCopiaDados o;
    o.Descricoes = true;
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    ASSERT_EQ(SemEscritaEmOutroProcesso([&](Sessao& s) { return CopiaDados(s).CopiaDadosBasicos(kNova, o) ? 2 : 0; }),
              0);
    ASSERT_TRUE(AbreGeral(*sessao, false));
    catalogo.Limpa();
    sessao->FonteAtual = kNova;
    EXPECT_TRUE(AbreFonte(*sessao, false)) << ::testing::PrintToString(catalogo.Numeros());
    EXPECT_TRUE(catalogo.Numeros().empty());
    sessao->FonteAtual = kEmpresa;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    EXPECT_TRUE(copia->CopiaDadosBasicos(kNova, o));
    EXPECT_TRUE(catalogo.Numeros().empty());
}

}  // namespace
}  // namespace ledra::teste
