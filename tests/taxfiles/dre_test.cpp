// The income statement of the digital bookkeeping: the typed codes, the computation with its
// quarter rule and closing check, the statement file and the saving of the codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "support/RaizTemporaria.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/DemonstrativoResultado.h"
#include "taxfiles/EcdTeste.h"

namespace ledra::teste {
namespace {

TEST(DRE, CodigoDigitado) {
    struct Caso {
        const char* digitado;
        const char* codigo;  // nullptr: refused
        bool plano;
    };
    for (const Caso& c : {Caso{"s rob 2", "SROB2", false}, Caso{"rob2", "ROB2", true}, Caso{"ROB12", "ROB2", true},
                          Caso{"rob 3", "ROB3", true}, Caso{"TRI3", "TRI3", true}, Caso{"APR9", "APR9", true},
                          Caso{"", "", false}, Caso{"ROB", nullptr, false}, Caso{"ROB0", nullptr, false},
                          Caso{"XYZ1", nullptr, false}, Caso{"S", nullptr, false}}) {
        bool plano = false;
        const auto r = NormalizaCodigoDRE(c.digitado, plano);
        if (!c.codigo) {
            EXPECT_FALSE(r) << c.digitado;
            continue;
        }
        ASSERT_TRUE(r) << c.digitado;
        EXPECT_EQ(*r, c.codigo);
        EXPECT_EQ(plano, c.plano) << c.digitado;
    }
}

TEST(DRE, CodigoNaSelecao) {
    std::vector<ContaDRE> contas(5);
    for (size_t i = 0; i < contas.size(); ++i) contas[i].tipo = i % 2 ? "A" : "S";  // S A S A S
    // A plain code reaches only the analytic rows of two ranges; the synthetic edited row shows nothing.
    EXPECT_EQ(AplicaCodigoDRE(contas, {{1, 2}, {4, 5}}, "ROB2", true, 1), "");
    EXPECT_EQ(contas[1].codigo, "ROB2");
    EXPECT_EQ(contas[3].codigo, "ROB2");
    EXPECT_TRUE(contas[0].codigo.empty() && contas[2].codigo.empty() && contas[4].codigo.empty());
    // A title code reaches every row; emptying does too.
    EXPECT_EQ(AplicaCodigoDRE(contas, {{1, 3}}, "SROB2", false, 1), "SROB2");
    EXPECT_EQ(contas[0].codigo, "SROB2");
    EXPECT_EQ(contas[2].codigo, "SROB2");
    EXPECT_EQ(AplicaCodigoDRE(contas, {{1, 1}, {2, 99}}, "", false, 2), "");
    for (const auto& c : contas) EXPECT_TRUE(c.codigo.empty());
}

TEST(DRE, ArvoreDosCodigos) {
    const auto nos = NosArvoreDRE();
    ASSERT_EQ(nos.size(), 11u + 99u + 99u);
    EXPECT_EQ(nos[0].chave, "TROB");
    EXPECT_EQ(nos[0].cor, 0xFF0000u);
    EXPECT_EQ(nos[1].cor, 255u);
    EXPECT_TRUE(nos[10].negrito);
    auto acha = [&](const std::string& chave) {
        for (const auto& n : nos)
            if (n.chave == chave) return n;
        return NoArvoreDRE{};
    };
    EXPECT_EQ(acha("SROB1").texto, "SROB1 - Descrição para as contas ROB1");
    EXPECT_EQ(acha("ROB1").pai, "SROB1");
    EXPECT_EQ(acha("APR4, TRI4").pai, "SAPR4");
    EXPECT_EQ(acha("APR5").texto, "APR5 - Relação de contas analíticas");
}

class DRECalculo : public ::testing::Test {
protected:
    void SetUp() override {
        raiz.Prepara(s);
        s.Mensagens = &mensagens;
        s.AnoAtual = 2015;
        s.MesAtual = 3;
        s.FonteAtual = 7;
    }
    static ContaDRE C(const char* natureza, const char* conta, const char* descricao, const char* codigo, double v) {
        ContaDRE c;
        c.natureza = natureza;
        c.conta = conta;
        c.descricao = descricao;
        c.codigo = codigo;
        c.tipo = "A";
        c.valor = c.valorAno = v;
        return c;
    }
    const LinhaDRE* Linha(const ResultadoDRE& r, const std::string& codigo) {
        for (const auto& l : r.linhas)
            if (l.codigo == codigo) return &l;
        return nullptr;
    }
    RaizTemporaria raiz;
    ServicoMensagensRoteiro mensagens;
    Sessao s;
};

TEST_F(DRECalculo, SubtotaisGruposEResultado) {
    const ResultadoDRE r = CalculaDRE(s, {C("C", "3.1.01", "VENDAS", "ROB1", 100), C("C", "3.1.02", "DEVOLUCAO", "ROB1", -30),
                                          C("C", "3.9.01", "APURACAO", "APR1", 70)});
    ASSERT_TRUE(Linha(r, "SROB1"));
    EXPECT_EQ(Linha(r, "SROB1")->lado, "C");
    EXPECT_DOUBLE_EQ(Linha(r, "SROB1")->calculado, 70);
    EXPECT_EQ(Linha(r, "SROB1")->descricao, "SUB-TOTAL 1 RECEITA OPERACIONAL BRUTA");
    EXPECT_DOUBLE_EQ(Linha(r, "TROB")->calculado, 70);
    EXPECT_DOUBLE_EQ(Linha(r, "TLIQ")->calculado, 70);
    EXPECT_EQ(Linha(r, "TLIQ")->lado, "C");
    EXPECT_FALSE(Linha(r, "TOPB"));
    EXPECT_TRUE(r.confere);
    EXPECT_EQ(r.arquivo.filename(), "201503_007_0_DRE.TXT");
    // The account with a negative amount shows the other side and a positive value.
    const auto& d = *std::find_if(r.linhas.begin(), r.linhas.end(), [](const LinhaDRE& l) { return l.conta == "3.1.02"; });
    EXPECT_EQ(d.lado, "D");
    EXPECT_DOUBLE_EQ(d.valor, 30);
    EXPECT_DOUBLE_EQ(d.sinal, -30);
    // Order: group line, subtotal, its accounts, then the result line between blanks.
    EXPECT_EQ(r.linhas[0].codigo, "TROB");
    EXPECT_EQ(r.linhas[1].codigo, "SROB1");
    EXPECT_EQ(r.linhas[2].conta, "3.1.01");
    EXPECT_EQ(r.linhas[3].conta, "3.1.02");

    // A debit-nature account lowers the subtotal; a difference of 0,01 against the closing adds
    // the mismatch lines and offers no file.
    const ResultadoDRE e = CalculaDRE(s, {C("C", "3.1.01", "VENDAS", "ROB1", 100), C("D", "3.1.03", "X", "ROB1", 40),
                                          C("C", "3.9.01", "APURACAO", "APR1", 60.01)});
    EXPECT_DOUBLE_EQ(Linha(e, "SROB1")->calculado, 60);
    EXPECT_FALSE(e.confere);
    EXPECT_TRUE(e.arquivo.empty());
    EXPECT_EQ(e.linhas.back().chave, "L992");
    EXPECT_DOUBLE_EQ(e.linhas.back().calculado, 60.01);

    // Nothing coded with an amount: 1140.
    EXPECT_TRUE(CalculaDRE(s, {C("C", "3.1.01", "VENDAS", "", 100)}).vazio);
    EXPECT_TRUE(mensagens.Mostrou(1140));
}

TEST_F(DRECalculo, RegraDosTrimestres) {
    s.MesAtual = 5;
    const ResultadoDRE r = CalculaDRE(s, {C("C", "3.1.01", "VENDAS", "ROB1", 100), C("C", "3.9.01", "A", "TRI2", 100),
                                          C("C", "3.9.02", "B", "TRI1", 500)});
    EXPECT_TRUE(r.confere);
    EXPECT_DOUBLE_EQ(r.apuracao, 100);
    EXPECT_TRUE(mensagens.chamadas.empty());
    // December: asked once; the annual answer leaves TRI4 out.
    s.MesAtual = 12;
    mensagens.respostas = {RespostaSim};
    const ResultadoDRE a = CalculaDRE(s, {C("C", "3.1.01", "VENDAS", "ROB1", 100), C("C", "3.9.01", "A", "TRI4", 100),
                                          C("C", "3.9.02", "B", "APR1", 100)});
    EXPECT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_TRUE(a.anual);
    EXPECT_DOUBLE_EQ(a.apuracao, 100);
}

TEST_F(DRECalculo, ArquivoDasLinhas) {
    const ResultadoDRE r = CalculaDRE(s, {C("C", "3.1.01", "VENDAS", "ROB1", 1500), C("C", "3.9.01", "A", "APR1", 1500),
                                          C("C", "3.1.05", "X \"Y\"", "SROB2", 1), C("C", "3.1.06", "Z", "ROB2", 1234567.8)});
    const auto caminho = raiz.Base() / "dre.txt";
    ASSERT_TRUE(GravaArquivoDRE(s, caminho, r.linhas));
    const std::string a = RaizTemporaria::LeBytes(caminho);
    EXPECT_EQ(a.substr(0, a.find("\r\n") + 2), "|J150|TROB|T|1||RECEITA OPERACIONAL BRUTA|1236067,80|C|R||\r\n");
    EXPECT_NE(a.find("|J150|ROB1|D|2|TROB|SUB-TOTAL 1 RECEITA OPERACIONAL BRUTA|1500,00|C|R||\r\n"), std::string::npos);
    EXPECT_NE(a.find("|J150|ROB2|D|2|TROB|X  Y |1234567,80|C|R||\r\n"), std::string::npos);
    EXPECT_NE(a.find("|J150|TLIQ|T|1||RECEITA OPERACIONAL L\xCDQUIDA|1236067,80|C|R||\r\n"), std::string::npos);
    EXPECT_EQ(a.find("APR"), std::string::npos);
    // Every line is one the ECD run accepts.
    size_t i = 0;
    while (i < a.size()) {
        const size_t f = a.find("\r\n", i);
        EXPECT_TRUE(LinhaDREValida(texto::DeIso88591(a.substr(i, f - i)))) << a.substr(i, f - i);
        i = f + 2;
    }
    EXPECT_FALSE(GravaArquivoDRE(s, raiz.Base() / "falta" / "dre.txt", r.linhas));
    EXPECT_TRUE(mensagens.Mostrou(204));
}

class DRECodigos : public EcdTeste {};

// Equity kept as a group of its own (groups "1245", equity "3" declared SPED 03): its accounts show
// their balance in the statement's definition, as the assets and liabilities do, not a result's
// movement; the result groups 4 and 5 show the year's movement. The register's groups typed
// against the chart ("1542": the liabilities' digit on the expenses) change nothing: what each
// account declares decides.
TEST_F(DRECodigos, PatrimonioDeclaradoNumGrupoProprioMostraOSaldo) {
    MontaEmpresaPatrimonioProprio(2018);
    Sessao& s = *sessao;
    s.MesAtual = 12;
    for (const char* grupos : {"1245", "1542"}) {
        SCOPED_TRACE(grupos);
        PosicionaFonte(s);
        s.TabFontes->Edit();
        s.TabFontes->Define(db::campos::Fontes::Grupos, db::Valor(grupos));
        s.TabFontes->Update();
        bool nulo = false, modificado = false;
        const auto contas = CarregaContasDRE(s, nulo, modificado);
        std::map<std::string, std::pair<double, double>> valores;
        for (const ContaDRE& c : contas) valores[c.conta] = {c.valor, c.valorAno};
        using V = std::pair<double, double>;
        EXPECT_EQ(valores.at("1.1.01.0001"), (V{2450, 2450}));
        EXPECT_EQ(valores.at("2.1.01.0001"), (V{250, 250}));
        EXPECT_EQ(valores.at("3.1.01.0001"), (V{1000, 1000}));
        EXPECT_EQ(valores.at("3.2.01.0001"), (V{1200, 1200}));
        EXPECT_EQ(valores.at("3"), (V{2200, 2200}));
        EXPECT_EQ(valores.at("4.1.01.0001"), (V{0, 1500}));
        EXPECT_EQ(valores.at("5.1.01.0001"), (V{0, 300}));
    }
}

TEST_F(DRECodigos, CarregaEGravaOsCodigos) {
    MontaEmpresa(2018);
    Sessao& s = *sessao;
    DefinePlano(kVendas, db::campos::Plano::Aglutinacao, db::Valor("ROB1AB"));
    bool nulo = false, modificado = false;
    auto contas = CarregaContasDRE(s, nulo, modificado);
    EXPECT_TRUE(modificado);
    EXPECT_FALSE(nulo);
    ASSERT_EQ(contas.size(), 20u);
    auto vendas = std::find_if(contas.begin(), contas.end(), [](const ContaDRE& c) { return c.conta == "3.1.01.0001"; });
    EXPECT_EQ(vendas->codigo, "");
    // December, not the annual closing: what the account moved from October on, December's
    // closing entry left out; annual: what the year's closing took out of it
    EXPECT_DOUBLE_EQ(vendas->valor, 0);
    EXPECT_DOUBLE_EQ(vendas->valorAno, 1390);
    auto caixa = std::find_if(contas.begin(), contas.end(), [](const ContaDRE& c) { return c.conta == "1.1.01.0001"; });
    EXPECT_DOUBLE_EQ(caixa->valor, 2050);   // the balance at the end of December
    vendas->codigo = "ROB1";
    contas.push_back(contas.front());
    contas.back().codigoInterno = 999;  // no longer in the chart
    EXPECT_EQ(GravaCodigosDRE(s, contas), 1);
    EXPECT_TRUE(mensagens.Mostrou(5198));
    ASSERT_TRUE(LocalizaConta(s, db::Valor(kVendas), 3, true));
    EXPECT_EQ(s.Fonte.TabPlano->Campo(db::campos::Plano::Aglutinacao).ComoTexto(), "ROB1");
}

// The session month's quarter up to that month: the result accounts' own movement, December's
// closing entries left out, a synthetic account the signed sum of those below it; the asset and
// liability groups at their balance. An unposted entry does not count.
TEST_F(DRECodigos, TrimestreDoMesSemOsLancamentosDaApuracao) {
    MontaEmpresa(2018);
    Sessao& s = *sessao;
    struct Caso {
        int mes;
        double vendas, receitas, aluguel, despesas, resultado;
    };
    for (const Caso& k : {Caso{3, 1390, 1390, 300, 300, 1090}, Caso{5, 0, 0, 0, 0, 0}, Caso{12, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(k.mes);
        s.MesAtual = k.mes;
        bool nulo = false, modificado = false;
        const auto contas = CarregaContasDRE(s, nulo, modificado);
        auto valor = [&](const std::string& conta) {
            const auto c = std::find_if(contas.begin(), contas.end(), [&](const ContaDRE& x) { return x.conta == conta; });
            return c == contas.end() ? -1.0 : c->valor;
        };
        EXPECT_DOUBLE_EQ(valor("3.1.01.0001"), k.vendas);
        EXPECT_DOUBLE_EQ(valor("3.1.01"), k.receitas);
        EXPECT_DOUBLE_EQ(valor("3.1"), k.receitas);
        EXPECT_DOUBLE_EQ(valor("3.2.01.0001"), k.aluguel);
        EXPECT_DOUBLE_EQ(valor("3.2"), k.despesas);
        EXPECT_DOUBLE_EQ(valor("3"), k.resultado);
    }
    // the balance of December's end, the closing's entries included
    bool nulo = false, modificado = false;
    const auto contas = CarregaContasDRE(s, nulo, modificado);
    const auto lucros = std::find_if(contas.begin(), contas.end(), [](const ContaDRE& c) { return c.conta == "2.3.01.0001"; });
    ASSERT_NE(lucros, contas.end());
    EXPECT_DOUBLE_EQ(lucros->valor, 2090);
}

// The demo company closed in the year, only up to 30/09, or never: the statement of December shows
// the year's own result when the annual closing is chosen (what the result accounts moved from
// January to December, the closings' entries left out), which equals what the year's closings took
// out of them once the year is closed; when it is not, and in any other month, what the result
// accounts moved from the first day of the session month's quarter to that month's end, the
// closings' entries left out, whichever closings the year holds (a synthetic account, what the
// accounts below it moved). Each read from the posted lines.
TEST(DREDemo, ApuracoesDoAnoOuDoTrimestre) {
    struct Caso {
        const char* nome;
        std::vector<int> apuracoes;
        int resposta;  // to "Demonstrar relatório com a apuração ANUAL ?"
        int de;        // the stretch the statement covers, to December
        bool linhaApuracao = true;  // the statement holds a row of the closing group
    };
    const std::vector<int> mensais = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (const Caso& k : {Caso{"só em 31/12, anual", {12}, RespostaSim, 1},
                          Caso{"só em 31/12, do trimestre", {12}, RespostaNao, 10},
                          Caso{"só em 31/12 sem linha da apuração, anual", {12}, RespostaSim, 1, false},
                          Caso{"só em 31/12 sem linha da apuração, do trimestre", {12}, RespostaNao, 10, false},
                          Caso{"trimestral, anual", {3, 6, 9, 12}, RespostaSim, 1},
                          Caso{"trimestral, do trimestre", {3, 6, 9, 12}, RespostaNao, 10},
                          Caso{"trimestral sem linha da apuração, anual", {3, 6, 9, 12}, RespostaSim, 1, false},
                          Caso{"mensal, anual", mensais, RespostaSim, 1}, Caso{"mensal, do trimestre", mensais, RespostaNao, 10},
                          Caso{"fechado até 30/09, anual", {3, 6, 9}, RespostaSim, 1},
                          Caso{"fechado até 30/09, do trimestre", {3, 6, 9}, RespostaNao, 10},
                          Caso{"fechado até 30/09 sem linha da apuração, anual", {3, 6, 9}, RespostaSim, 1, false},
                          Caso{"nunca fechado, anual", {}, RespostaSim, 1},
                          Caso{"nunca fechado, do trimestre", {}, RespostaNao, 10},
                          Caso{"nunca fechado sem linha da apuração, anual", {}, RespostaSim, 1, false}}) {
        SCOPED_TRACE(k.nome);
        SessaoDemo demo(12, 300);
        Sessao& s = demo.S();
        demo.mensagens.respostaPadrao = RespostaSim;
        ASSERT_TRUE(demo.ContabilizaMesAtual());
        for (int mes : k.apuracoes) ASSERT_TRUE(demo.ApuraMes(mes)) << mes;
        const auto ano = demo.MovimentoSemApuracao(1, 12);
        const auto trecho = demo.MovimentoSemApuracao(k.de, 12);
        const auto quarto = demo.MovimentoSemApuracao(10, 12);

        // what the year's closings took out of each account
        std::map<std::string, double> apurado;
        {
            db::Tabela& p = *s.Fonte.TabPlano;
            p.Index("Conta");
            for (p.MoveFirst(); !p.Eof(); p.MoveNext())
                for (int m = 1; m <= 12; ++m)
                    apurado[p.Campo(db::campos::Plano::Conta).ComoTexto()] +=
                        p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Apuracao)).ComoDouble();
        }
        const bool anoFechado = !k.apuracoes.empty() && k.apuracoes.back() == 12;

        bool nulo = false, modificado = false;
        std::vector<ContaDRE> contas = CarregaContasDRE(s, nulo, modificado);
        double esperado = 0;
        int resultado = 0, apuradas = 0;
        for (ContaDRE& c : contas) {
            if (c.tipo != "A" || c.conta.empty() || c.conta[0] < '3') continue;
            EXPECT_NEAR(c.valorAno, ano.at(c.conta), 0.005) << c.conta;
            if (anoFechado) { EXPECT_NEAR(c.valorAno, apurado.at(c.conta), 0.005) << c.conta; }
            if (apurado.at(c.conta) != 0) ++apuradas;
            EXPECT_NEAR(c.valor, quarto.at(c.conta), 0.005) << c.conta;
            // revenue in the gross revenue, expenses in the operating expenses
            c.codigo = c.natureza == "C" ? "ROB1" : "DOP1";
            esperado += (c.natureza == "C" ? 1 : -1) * trecho.at(c.conta);
            if (trecho.at(c.conta) != 0) ++resultado;
        }
        ASSERT_GT(resultado, 3);
        if (anoFechado) { EXPECT_GT(apuradas, 3); }
        // a closing row after every other: December asks the annual question before the first
        // row; without one, December asks it all the same
        if (k.linhaApuracao) {
            contas.push_back(contas.front());
            contas.back().codigo = "TRI4";
        }
        demo.mensagens.Limpa();
        demo.mensagens.respostas = {k.resposta};
        const ResultadoDRE r = CalculaDRE(s, contas);
        ASSERT_EQ(demo.mensagens.chamadas.size(), 1u);
        EXPECT_EQ(demo.mensagens.chamadas[0].texto, "Demonstrar relatório com a apuração ANUAL ?");
        EXPECT_EQ(r.anual, k.resposta == RespostaSim);
        const auto liquido = std::find_if(r.linhas.begin(), r.linhas.end(), [](const LinhaDRE& l) { return l.codigo == "TRLE"; });
        ASSERT_NE(liquido, r.linhas.end());
        EXPECT_EQ(liquido->descricao, "RESULTADO LÍQUIDO DO EXERCÍCIO " + std::to_string(s.AnoAtual));
        EXPECT_NEAR((liquido->lado == "C" ? 1 : -1) * liquido->calculado, esperado, 0.005);

        // every result row, synthetic ones too, in December and in months of other quarters
        for (const int mes : {12, 2, 5}) {
            SCOPED_TRACE(mes);
            s.MesAtual = mes;
            const auto proprio = demo.MovimentoDoTrecho((mes - 1) / 3 * 3 + 1, mes);
            int sinteticas = 0;
            for (const ContaDRE& c : CarregaContasDRE(s, nulo, modificado)) {
                if (c.conta.empty() || c.conta[0] < '3') continue;
                EXPECT_NEAR(c.valor, proprio.at(c.conta), 0.005) << c.conta;
                if (c.tipo == "S" && c.valor != 0) ++sinteticas;
            }
            EXPECT_GT(sinteticas, 5);
        }
    }
}

}  // namespace
}  // namespace ledra::teste
