// The masks of the account groups: any typed text becomes a mask; a new mask that an existing
// account of the group would not fit is refused and the old one kept; the nine masks are stored.
#include "registry/Mascaras.h"

#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/db/Db.h"
#include "support/EmpresaAbertaTeste.h"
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

// What message 5090 says of an account that does not fit: the reason the person can act on.
TEST(RegraMascara, MotivoDaContaForaDaMascara) {
    struct Caso {
        const char* conta;
        const char* tipo;
        const char* mascara;
        const char* motivo;
    };
    const Caso casos[] = {
        {"1.1.01.0001", "A", "#.#.##.####", ""},
        {"1.1.1", "A", "#.#.#.#", "a conta é analítica e, mais curta que a máscara, passaria a sintética pelo comprimento"},
        {"1.1.01.0001", "S", "#.#.##.####", "a conta é sintética e, com o comprimento da máscara, passaria a analítica"},
        {"1.1.01.0001", "A", "#.#.##", "a conta tem 4 níveis e a máscara só 3"},
        {"1.1.01", "S", "#.#.#.####", "os 2 dígitos do 3º nível da conta não cabem no 3º nível da máscara, de 1 dígito"},
        {"1.1.1", "S", "#.#.##.####", "o 3º nível da conta tem 1 dígito e o da máscara, 2 dígitos"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MotivoContaForaDaMascara(c.conta, c.tipo, c.mascara), c.motivo) << c.conta << " " << c.mascara;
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
    EXPECT_EQ(demo.mensagens.chamadas.back().textos.at(1), primeira->conta);
    EXPECT_EQ(demo.mensagens.chamadas.back().textos.at(2), primeira->motivo);
    EXPECT_FALSE(primeira->motivo.empty());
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

// A small company with the directives' groups of its own chart: 1 assets, 2 liabilities, 3
// revenues, 4 expenses.
class MascaraCurtaTeste : public teste::EmpresaAbertaTeste {
protected:
    void Conta(long codigo, const std::string& conta, const std::string& tipo, double naturezaSped) {
        IncluiConta(codigo, std::to_string(codigo), conta, "CONTA " + conta, tipo);
        db::Tabela& t = Plano();
        t.Index("Conta");
        t.Seek("=", {db::Valor(conta)});
        ASSERT_FALSE(t.NoMatch()) << conta;
        t.Edit();
        t.Define(db::campos::Plano::NaturezaSped, db::Valor(naturezaSped));
        t.Update();
    }
    void Grupos(const std::string& grupos) {
        PosicionaFonte(*sessao);
        db::Tabela& f = *sessao->TabFontes;
        f.Edit();
        f.Define(db::campos::Fontes::Grupos, db::Valor(grupos));
        f.Update();
    }
};

// The groups the file's level rule reaches: by the natures of their accounts, and while no
// account of the group has one, by the directives' asset and liability groups.
TEST_F(MascaraCurtaTeste, GruposQueORegraDosNiveisAlcanca) {
    Sessao& s = *sessao;
    Grupos("1234");
    EXPECT_TRUE(GrupoComNiveisMinimosEcd(s, 2));   // the liability group, no account yet
    EXPECT_FALSE(GrupoComNiveisMinimosEcd(s, 5));  // no account, not asset nor liability
    Conta(501, "5", "S", 3);                        // equity kept in a group of its own
    EXPECT_TRUE(GrupoComNiveisMinimosEcd(s, 5));
    Conta(201, "2", "S", 4);  // the accounts' natures decide over the directives
    EXPECT_FALSE(GrupoComNiveisMinimosEcd(s, 2));
    Conta(601, "6", "S", 0);  // keyed without a nature: the directives decide
    EXPECT_FALSE(GrupoComNiveisMinimosEcd(s, 6));
    Grupos("6734");
    EXPECT_TRUE(GrupoComNiveisMinimosEcd(s, 6));
    EXPECT_TRUE(GrupoComNiveisMinimosEcd(s, 7));
    EXPECT_FALSE(GrupoComNiveisMinimosEcd(s, 1));
}

// A mask of fewer than 4 levels for such a group is asked about first: No keeps the mask as it
// was, Yes takes it; 4 levels or more, or a group the rule does not reach, ask nothing.
TEST_F(MascaraCurtaTeste, MascaraCurtaPerguntaAntes) {
    Sessao& s = *sessao;
    Grupos("1234");
    MascarasGrupos m(s);
    m.Carrega();
    const std::string antes = m.Mascaras()[1];
    ASSERT_GE(NiveisMascara(antes), 4);

    mensagens.respostas = {RespostaNao};
    std::string texto = "2.2.2";
    EXPECT_FALSE(m.TerminaEdicao(2, texto));
    EXPECT_EQ(texto, antes);
    EXPECT_EQ(m.Mascaras()[1], antes);
    EXPECT_FALSE(m.Alterado());
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{kMensagemMascaraCurtaEcd});
    EXPECT_EQ(mensagens.chamadas[0].textos, (std::vector<std::string>{"#.#.#", "3", "2"}));

    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    texto = "2.2.2";
    EXPECT_TRUE(m.TerminaEdicao(2, texto));
    EXPECT_EQ(texto, "#.#.#");
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{kMensagemMascaraCurtaEcd});
    EXPECT_TRUE(m.Grava());

    // The same mask again is no change; 4 levels and a group the rule does not reach ask nothing.
    mensagens.Limpa();
    for (auto [grupo, digitado] : {std::pair{2, "#.#.#"}, std::pair{2, "2.2.2.22"}, std::pair{5, "5.5"}}) {
        texto = digitado;
        EXPECT_TRUE(m.TerminaEdicao(grupo, texto)) << grupo << " " << digitado;
    }
    EXPECT_TRUE(mensagens.chamadas.empty()) << ::testing::PrintToString(mensagens.Numeros());
}

// The dead end the question keeps a person out of: a group keyed with a 3-level mask cannot take
// a fourth level, and 5090 says why.
TEST_F(MascaraCurtaTeste, MascaraQueNaoCabeDizPorque) {
    Sessao& s = *sessao;
    Grupos("1234");
    MascarasGrupos m(s);
    m.Carrega();
    mensagens.respostas = {RespostaSim};
    std::string texto = "#.#.#";
    ASSERT_TRUE(m.TerminaEdicao(2, texto));
    Conta(201, "2", "S", 2);
    Conta(202, "2.1", "S", 2);
    Conta(203, "2.1.1", "A", 2);
    mensagens.Limpa();
    texto = "#.#.#.#";
    EXPECT_FALSE(m.TerminaEdicao(2, texto));
    EXPECT_EQ(texto, "#.#.#");
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{kMensagemMascaraRecusada});
    EXPECT_EQ(mensagens.chamadas[0].textos,
              (std::vector<std::string>{"#.#.#.#", "2.1.1",
                                        "a conta é analítica e, mais curta que a máscara, passaria a sintética pelo "
                                        "comprimento"}));
    const std::string mostrado = mensagens.chamadas[0].texto;
    EXPECT_NE(mostrado.find("2.1.1 já cadastrada no grupo: a conta é analítica"), std::string::npos) << mostrado;
}

}  // namespace
}  // namespace ledra
