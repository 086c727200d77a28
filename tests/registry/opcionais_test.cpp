/*
 * Checks the option groups, their captions and node keys, then the editing of a company's options
 * from toggle to save. EdicaoOpcionais starts from the session's options, Alterna changes its own
 * copy, and Confirma carries the result to the session, the preference file and, for options 12
 * and 15, the company's row in TabFontes. The tests set the session and that row apart beforehand,
 * so that a write, or its absence, shows in the row afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "data/Empresa.h"
#include "data/Preferencias.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "registry/Opcionais.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra::teste {
namespace {

TEST(OpcionaisRegras, GruposMostramQuinzeOpcoesUmaVezCada) {
    std::multiset<int> vistas;
    for (const GrupoOpcionais& g : GruposOpcionais())
        for (int n : g.opcoes) vistas.insert(n);
    std::multiset<int> esperadas;
    for (int n = 2; n <= 16; ++n) esperadas.insert(n);
    // Comparing multisets makes an option listed in two groups fail just as a missing one does.
    EXPECT_EQ(vistas, esperadas);
    EXPECT_EQ(std::string(GruposOpcionais()[4].legenda), "Centros de Custo");
    EXPECT_EQ(LegendaOpcao(9), "03. Incluir mm/aaaa no histórico da apuração/correção/conversão.");
    EXPECT_EQ(LegendaOpcao(1), "");
}

TEST(OpcionaisRegras, ChavesDosNos) {
    EXPECT_EQ(ChaveOpcao(7), "SN07");
    EXPECT_EQ(ChaveOpcao(16), "SN16");
    EXPECT_EQ(OpcaoDaChave("SN12"), 12);
    EXPECT_EQ(OpcaoDaChave("Plc"), 0);
    EXPECT_EQ(OpcaoDaChave("Ccu"), 0);
}

class OpcionaisTeste : public EmpresaAbertaTeste {
protected:
    // Seeks the company's row on each call, because the table object belongs to the session and
    // the code under test may have moved it.
    std::string Fonte(const char* campo) {
        db::Tabela& t = *sessao->TabFontes;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(kEmpresa)});
        return t.Campo(campo).ComoTexto();
    }
    void DefineFonte(const char* campo, const char* valor) {
        db::Tabela& t = *sessao->TabFontes;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(kEmpresa)});
        t.Edit();
        t.Define(campo, db::Valor(valor));
        t.Update();
    }
};

TEST_F(OpcionaisTeste, GruposAbertosPelasOpcoesEmVigor) {
    sessao->Opcionais = {};
    sessao->Opcionais[4] = true;
    sessao->Opcionais[15] = true;
    EdicaoOpcionais e(*sessao);
    EXPECT_FALSE(e.GrupoAberto(1));
    EXPECT_TRUE(e.GrupoAberto(2));
    EXPECT_TRUE(e.GrupoAberto(5));
    EXPECT_FALSE(e.GrupoAberto(7));
}

// The refused toggle returns false and leaves the value as it was; option 15 stays free, so the
// entry in lot 992 locks 12 alone.
TEST_F(OpcionaisTeste, Opcao12PresaPeloLote992) {
    IncluiLancamento(12, 31, 992, 1, 1);
    EdicaoOpcionais e(*sessao);
    bool antes = e.Opcao(12);
    EXPECT_FALSE(e.Alterna(12));
    EXPECT_EQ(e.Opcao(12), antes);
    EXPECT_TRUE(mensagens.Mostrou(1458));
    EXPECT_TRUE(e.Alterna(15));
}

TEST_F(OpcionaisTeste, LinhaDaEmpresaIntocadaQuando12e15VoltamAoQueEram) {
    sessao->Opcionais[12] = false;
    // The session holds false for 12, so a write of it would turn this "S" into "N".
    DefineFonte("Opcao12", "S");  // a value the window must not overwrite
    EdicaoOpcionais e(*sessao);
    ASSERT_TRUE(e.Alterna(12));
    ASSERT_TRUE(e.Alterna(12));
    // Gives Confirma a real change to save while 12 is back at its start.
    ASSERT_TRUE(e.Alterna(16));
    EXPECT_FALSE(e.Opcao15Alterada());
    e.Confirma();
    EXPECT_EQ(Fonte("Opcao12"), "S");
    EXPECT_TRUE(sessao->Opcionais[16]);
}

TEST_F(OpcionaisTeste, Opcao15GravaAsDuasNaEmpresaEAsPreferencias) {
    sessao->Opcionais[12] = false;
    sessao->Opcionais[15] = false;
    sessao->Opcionais[20] = true;  // stored and carried along
    DefineFonte("Opcao12", "S");
    EdicaoOpcionais e(*sessao);
    ASSERT_TRUE(e.Alterna(15));
    EXPECT_TRUE(e.Opcao15Alterada());
    e.Confirma();
    // Only 15 was toggled, yet 12 is written too, with the session's false replacing the "S".
    EXPECT_EQ(Fonte("Opcao12"), "N");
    EXPECT_EQ(Fonte("Opcao15"), "S");
    EXPECT_TRUE(sessao->Opcionais[15]);

    // The preference file: ten texts, the currency slot, then the thirty options.
    std::ifstream arquivo(ArquivoPreferencias(*sessao), std::ios::binary);
    std::string bruto((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    std::vector<std::string> linhas = texto::DivideLinhas(texto::DeWindows1252(bruto));
    ASSERT_GE(linhas.size(), 41u);
    // Option n sits at index 11 + n - 1, so 15 is at 25 and the thirtieth at 40, hence the minimum
    // of 41 lines.
    EXPECT_EQ(linhas[11 + 15 - 1], "Sim");
    EXPECT_EQ(linhas[11 + 20 - 1], "Sim");
    EXPECT_EQ(linhas[11 + 2 - 1], "Não");
    PosicionaFonte(*sessao);
    EXPECT_TRUE(sessao->Opcionais[15]);
    EXPECT_FALSE(sessao->Opcionais[12]);
}

TEST_F(OpcionaisTeste, SemConfirmarNadaMuda) {
    auto antes = sessao->Opcionais;
    {
        // The inner block destroys the edit before the checks, so its destructor must not save
        // either.
        EdicaoOpcionais e(*sessao);
        e.Alterna(3);
        e.Alterna(15);
    }
    EXPECT_EQ(sessao->Opcionais, antes);
    EXPECT_EQ(Fonte("Opcao15"), "N");
}

}  // namespace
}  // namespace ledra::teste
