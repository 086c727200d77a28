// The masks of the account groups: any typed text becomes a mask; a new mask that an existing
// account of the group would not fit is refused and the old one kept; the nine masks are stored.
#include "registry/Mascaras.h"

#include "platform/db/Db.h"
#include "support/SessaoDemoTeste.h"

#include <gtest/gtest.h>

namespace ledra {
namespace {

TEST(RegraMascara, TodoTextoViraMascara) {
    const std::pair<const char*, const char*> casos[] = {
        {"", "#.#.#.##.####"},
        {"    ", "#.#.#.##.####"},
        {"1.", "#.#.#.##.####"},
        {"a", "#.#.#.##.####"},
        {"#", "#.#.#.##.####"},
        {"9.9.9.99.9999", "#.#.#.##.####"},
        {"1.1.01.0001", "#.#.##.####"},
        {"1 2.3", "#.#.#"},
        {"12.34", "#.###"},
        {"#...#", "#.#.#"},
        {"#.#.", "#.##"},
        {"X.....", "#.#.##"},
        {"  1.1.01  ", "#.#.##"},
        {"#.##.##.##.##.##.##.##.##", "#.##.##.##.##.##.#"},
    };
    for (const auto& [digitado, esperado] : casos) EXPECT_EQ(RegraMascara(digitado), esperado) << digitado;
}

TEST(RegraMascara, ContaCabeNaMascaraPelosNiveisEPeloTipo) {
    struct Caso {
        const char* conta;
        const char* tipo;
        const char* mascara;
        bool cabe;
    };
    const Caso casos[] = {
        {"1", "S", "#.#.##.####", true},
        {"1.1.01", "S", "#.#.##.####", true},
        {"1.1.01.0001", "A", "#.#.##.####", true},
        {"1.1.01.0001", "S", "#.#.##.####", false},  // full length is analytic
        {"1.1.01", "A", "#.#.##.####", false},       // shorter is synthetic
        {"1.1.1", "S", "#.#.##.####", false},        // third level of one digit
        {"1.1.01.0001", "A", "#.#.##", false},       // more levels than the mask
        {"1.1.01.0001", "A", "#.#.##.####.#", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ContaCabeNaMascara(c.conta, c.tipo, c.mascara), c.cabe) << c.conta << " " << c.tipo << " " << c.mascara;
}

class MascarasTeste : public ::testing::Test {
protected:
    teste::SessaoDemo demo;
    Sessao& s = demo.S();
};

TEST_F(MascarasTeste, MascaraQueAsContasNaoCabemERecusada) {
    MascarasGrupos m(s);
    m.Carrega();
    const std::string antes = m.Mascaras()[0];
    const auto primeira = PrimeiraContaForaDaMascara(s, 1, "#.##.##");
    ASSERT_TRUE(primeira.has_value());
    std::string texto = "#.##.##";
    EXPECT_FALSE(m.TerminaEdicao(1, texto));
    EXPECT_EQ(texto, antes);  // the cell gets the stored mask back
    EXPECT_EQ(m.Mascaras()[0], antes);
    EXPECT_FALSE(m.Alterado());
    ASSERT_FALSE(demo.mensagens.chamadas.empty());
    EXPECT_EQ(demo.mensagens.chamadas.back().numero, kMensagemMascaraRecusada);
    EXPECT_EQ(demo.mensagens.chamadas.back().textos.at(1), *primeira);
    // The mask every account fits is the one they were made with: confirming it marks a change.
    texto = antes;
    EXPECT_TRUE(m.TerminaEdicao(1, texto));
    EXPECT_TRUE(m.Alterado());
}

TEST_F(MascarasTeste, GrupoSemContasAceitaQualquerMascaraEGravaAsNove) {
    // Group 9 has no accounts in the demo chart.
    ASSERT_FALSE(PrimeiraContaForaDaMascara(s, 9, "#.##").has_value());
    MascarasGrupos m(s);
    m.Carrega();
    std::string texto = "9.99";
    EXPECT_TRUE(m.TerminaEdicao(9, texto));
    EXPECT_EQ(texto, "#.##");
    EXPECT_TRUE(m.Grava());
    EXPECT_FALSE(m.Alterado());
    MascarasGrupos outra(s);
    outra.Carrega();
    EXPECT_EQ(outra.Mascaras()[8], "#.##");
    EXPECT_EQ(outra.Mascaras()[0], m.Mascaras()[0]);
}

TEST_F(MascarasTeste, FalhaAoGravarEhReportadaEMantemAlteracao) {
    MascarasGrupos m(s);
    m.Carrega();
    std::string texto = "#.#";
    ASSERT_TRUE(m.TerminaEdicao(9, texto));
    s.TabFontes->Fecha();
    EXPECT_FALSE(m.Grava());
    EXPECT_TRUE(m.Alterado());
    EXPECT_FALSE(demo.erros.registros.empty());
}

}  // namespace
}  // namespace ledra
