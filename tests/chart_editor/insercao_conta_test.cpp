// Insertion of accounts: the proposals, the boxes and the refusals.
#include <gtest/gtest.h>

#include "chart/EditorPlano.h"
#include "chart/InsercaoConta.h"
#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "support/CaixasNaTransacao.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/GravacaoNaEspera.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

class InsercaoContaTeste : public EmpresaAbertaTeste {
protected:
    void DefineMascara(int grupo, const std::string& mascara) {
        db::Tabela& f = *sessao->TabFontes;
        f.Index("PrimaryKey");
        f.Seek("=", {db::Valor(kEmpresa)});
        ASSERT_FALSE(f.NoMatch());
        f.Edit();
        f.Define(campos::Fontes::Mascara1 + (grupo - 1), db::Valor(mascara));
        f.Update();
    }
    // Only this account in the chart.
    void SoConta(const std::string& conta, const std::string& tipo, const std::string& reduzido = "10000") {
        Esvazia(Plano());
        IncluiConta(1, reduzido, conta, "Conta", tipo);
    }
    struct Gravada {
        std::string reduzido, conta, descricao, tipo, natureza, contaPai;
    };
    Gravada Le(long codigo) {
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        EXPECT_FALSE(t.NoMatch());
        if (t.NoMatch()) return {};
        return {t.Campo(campos::Plano::Reduzido).ComoTexto(),  t.Campo(campos::Plano::Conta).ComoTexto(),
                t.Campo(campos::Plano::Descricao).ComoTexto(), t.Campo(campos::Plano::Tipo).ComoTexto(),
                t.Campo(campos::Plano::Natureza).ComoTexto(),  t.Campo(campos::Plano::ContaPai).ComoTexto()};
    }
};

TEST_F(InsercaoContaTeste, PropostaDaProximaConta) {
    struct Caso {
        const char* ultima;
        const char* tipo;
        const char* mascara;
        const char* proposta;
        bool analitica;
    };
    const Caso casos[] = {
        {"1.1.01", "S", "#.#.##.####", "1.1.01.0001", true},
        {"1.1.01.0009", "A", "#.#.##.####", "1.1.01.0010", true},
        {"1.1.01.9999", "A", "#.#.##.####", "1.1.01.9999", true},
        {"1", "S", "#.#.#.##.####", "1.1", false},
        {"11", "S", "#.#.#.##.####", "1.1", false},  // two characters: cut to the group digit
        {"1.1.1", "S", "#.#.#.##.####", "1.1.1.01", false},
        {"1.1.9", "S", "#.#.#", "1.1.9", true},  // a single nine is all nines
        {"1.1.8", "S", "#.#.#", "1.1.9", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ultima);
        DefineMascara(1, c.mascara);
        SoConta(c.ultima, c.tipo);
        const PropostaConta p = FormaNovaConta(*sessao);
        EXPECT_EQ(p.conta, c.proposta);
        EXPECT_EQ(p.analitica, c.analitica);
        EXPECT_EQ(p.reduzido, "10010");  // the step of a new company is 10
        EXPECT_TRUE(p.debito);
        EXPECT_TRUE(p.descricao.empty());
    }
}

TEST_F(InsercaoContaTeste, PropostaDeUmPlanoVazioEhVazia) {
    Esvazia(Plano());
    const PropostaConta p = FormaNovaConta(*sessao);
    EXPECT_TRUE(p.conta.empty());
    EXPECT_TRUE(p.reduzido.empty());
}

TEST_F(InsercaoContaTeste, CaixaDoReduzidoAoSair) {
    struct Caso {
        const char* digitado;
        const char* guardado;
        const char* resultado;
    };
    const Caso casos[] = {
        {"12", "10000", "12000"},  {"1a", "10000", "1A000"}, {"x1", "10010", "10010"},
        {"", "10010", "10010"},    {"12345", "10010", "12345"}, {"1a2b3c", "10010", "1A2B3C"},
        {"1", "1", "1"},  // the text kept when the box got the focus stays as it is
        {"0", "10010", "10010"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(SaiReduzido(c.digitado, c.guardado), c.resultado);
    }
}

TEST_F(InsercaoContaTeste, CaixaDoNumeroSegueOGrupoEOComprimento) {
    DefineMascara(2, "#.#.##.####");
    // Group 2 while the reduced code is of group 1: 20000 while it is free...
    SaidaConta s = SaiConta(*sessao, "2101", "10010", "1.1");
    EXPECT_TRUE(s.aceita);
    EXPECT_EQ(s.conta, "2.1.01");
    EXPECT_EQ(s.reduzido, "20000");
    EXPECT_FALSE(s.analitica);
    // ...the next free one by the step when it is used.
    IncluiConta(2, "20000", "2", "PASSIVO", "S");
    s = SaiConta(*sessao, "2.1.01.0001", "10010", "1.1");
    EXPECT_EQ(s.reduzido, "20010");
    EXPECT_TRUE(s.analitica);
    // Same group: the reduced code stays.
    s = SaiConta(*sessao, "1.2", "10010", "1.1");
    EXPECT_EQ(s.reduzido, "10010");
    // No group digit: the kept text comes back.
    s = SaiConta(*sessao, "x1", "10010", "1.1");
    EXPECT_FALSE(s.aceita);
    EXPECT_EQ(s.conta, "1.1");
}

TEST_F(InsercaoContaTeste, InsereTresVezesComMaisUm) {
    DefineMascara(1, "#.#.##.####");
    SoConta("1.1.01", "S");
    const char* esperadas[] = {"1.1.01.0001", "1.1.01.0002", "1.1.01.0003"};
    long codigo = 1;
    for (const char* esperada : esperadas) {
        PropostaConta p = FormaNovaConta(*sessao);
        ASSERT_EQ(p.conta, esperada);
        const long novo = InsereConta(*sessao, p, 1);
        ASSERT_EQ(novo, ++codigo);
        EXPECT_EQ(sessao->RetornoSelecao, esperada);
        EXPECT_EQ(Le(novo).tipo, "A");
    }
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(InsercaoContaTeste, UltimaDeNovesEhRecusadaComoRepetida) {
    DefineMascara(1, "#.#.##.####");
    SoConta("1.1.01.9999", "A");
    PropostaConta p = FormaNovaConta(*sessao);
    EXPECT_EQ(InsereConta(*sessao, p, 1), 0);
    EXPECT_EQ(Mensagens(), std::vector<int>{1082});
}

TEST_F(InsercaoContaTeste, GravaORegistroComOTipoPeloComprimentoEADescricaoRecuada) {
    // The default mask "#.#.#.##.####": 1.1.1.01.0001 is analytic.
    PropostaConta p{"1.1.1.01.0001", "10020", "  Caixa ", true, true};
    const long codigo = InsereConta(*sessao, p, 1);
    ASSERT_GT(codigo, 0);
    Gravada g = Le(codigo);
    EXPECT_EQ(g.descricao, "    Caixa");
    EXPECT_EQ(g.tipo, "A");
    EXPECT_EQ(g.contaPai, "1.1.1.01.");
    EXPECT_EQ(g.natureza, "D");
    // A number of synthetic length is stored "S" although "Analítica" was chosen; credit nature.
    PropostaConta q{"1.1", "10030", "", true, false};
    const long codigo2 = InsereConta(*sessao, q, 2);
    ASSERT_EQ(codigo2, codigo + 1);
    g = Le(codigo2);
    EXPECT_EQ(g.tipo, "S");
    EXPECT_EQ(g.contaPai, "1.1");
    EXPECT_EQ(g.natureza, "C");
    EXPECT_EQ(g.descricao, "");  // an empty description gets no blanks
    // Every other field at its default.
    db::Tabela& t = Plano();
    EXPECT_EQ(t.Campo(campos::Plano::FlagCentro).ComoTexto(), "N");
    EXPECT_EQ(t.Campo(campos::Plano::Deletado).ComoTexto(), "N");
    EXPECT_EQ(t.Campo(campos::Plano::SaldoInicial).Tipo(), db::TipoValor::Real);
    EXPECT_EQ(t.Campo(campos::Plano::Valor60).Tipo(), db::TipoValor::Real);
    EXPECT_EQ(t.Campo(campos::Plano::ReferenciaPLC).ComoTexto(), "");
}

// The insertion waits for the company while another station, inside its write, inserts an account
// with the same reduced code, or the same number: the codes are judged again inside the insertion's
// transaction (the indexes would let two accounts share them), and the insertion refuses as its
// check does, once the transaction is undone; the chart holds the other station's account alone.
TEST_F(InsercaoContaTeste, ContaInseridaNaEsperaComOMesmoCodigoRecusada) {
    IncluiConta(2, "10010", "1.1", "Circulante", "S");
    struct Caso {
        const char* nome;
        const char* conta;     // the other station's
        const char* reduzido;
        int mensagem;
        const char* texto;
    };
    const std::vector<Caso> casos = {
        {"reduced code", "1.1.1.01.0009", "10020", 1081, "Código reduzido já existe no plano de contas."},
        {"number", "1.1.1.01.0001", "10090", 1082, "Número de conta já existe no plano de contas."},
    };
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    long codigo = 50;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.Limpa();
        const long antes = static_cast<long>(Plano().RecordCount());
        sessao->Conexao->LiberaLeituras();
        PropostaConta p{"1.1.1.01.0001", "10020", "Caixa", true, true};
        bool naEspera = false;
        const long outra = ++codigo;
        EXPECT_FALSE(OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0,
            [&](Sessao& b) {
                IncluiConta(b, outra, c.reduzido, c.conta, "Da outra estação", "A");
                return true;
            },
            [&] { return InsereConta(*sessao, p, 1) != 0; }, &naEspera));
        EXPECT_TRUE(naEspera);
        ASSERT_EQ(caixas.Numeros(), std::vector<int>{c.mensagem});
        EXPECT_EQ(caixas.chamadas[0].texto, c.texto);
        EXPECT_EQ(caixas.niveis, std::vector<int>{0});
        EXPECT_EQ(Plano().RecordCount(), antes + 1);
        // The other station's account goes, for the next case.
        Plano().Index("PrimaryKey");
        Plano().Seek("=", {db::Valor(outra)});
        ASSERT_FALSE(Plano().NoMatch());
        Plano().Delete();
    }
    sessao->Mensagens = &mensagens;
}

TEST_F(InsercaoContaTeste, Recusas) {
    IncluiConta(2, "10020", "1.1", "Circulante", "S");
    struct Caso {
        const char* conta;
        const char* reduzido;
        long linhasGrade;
        int mensagem;
    };
    const Caso casos[] = {
        {"1.2", "10020", 1, 1081},          // reduced code used: tested before the number
        {"1.1", "10020", 1, 1081},
        {"1.1", "10030", 1, 1082},          // number used
        {"1.2", "1003", 1, 85},             // not 5 characters
        {"", "10030", 1, 5012},             // no group digit
        {"x.1", "10030", 1, 5012},
        {"1.2", "10030", 16300, 203},       // grid full
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        mensagens.Limpa();
        PropostaConta p{c.conta, c.reduzido, "", false, true};
        EXPECT_EQ(InsereConta(*sessao, p, c.linhasGrade), 0);
        EXPECT_EQ(Mensagens(), std::vector<int>{c.mensagem});
    }
    EXPECT_EQ(Plano().RecordCount(), 2);
}

TEST_F(InsercaoContaTeste, ReduzidoDeOutroGrupoSegueONumero) {
    // A reduced code typed of group 1 for a number of group 2 follows the number.
    PropostaConta p{"2", "10020", "Passivo", false, false};
    const long codigo = InsereConta(*sessao, p, 1);
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(Le(codigo).reduzido, "20000");
}

TEST_F(InsercaoContaTeste, LinhaDaGradeEhADaContaGravada) {
    EditorPlano editor(*sessao);
    ASSERT_TRUE(editor.Carrega());
    PropostaConta p{"1.1", "10010", "Circulante", false, true};
    const long codigo = InsereConta(*sessao, p, editor.Linhas());
    ASSERT_GT(codigo, 0);
    // Another station inserts after us: the row is still ours.
    IncluiConta(codigo + 1, "10090", "1.9", "Outra", "S");
    ASSERT_TRUE(editor.AcrescentaConta(codigo));
    ASSERT_EQ(editor.Linhas(), 2);
    EXPECT_EQ(editor.linhas[1].conta, "1.1");
    EXPECT_EQ(editor.linhas[1].descricao, " Circulante");
    EXPECT_EQ(editor.linhaAtual, 2);
    EXPECT_EQ(editor.codigoAtual, codigo);
}

}  // namespace
}  // namespace ledra::teste
