// The nature indicators: typed input rules, the indicator proposed for a stored 0 (by the
// company's groups in the SPED mode), storing only what differs (a Null stored value included)
// and a failed store reported with the change kept.
#include "registry/IndicadoresNatureza.h"

#include "core/Contas.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/RelatorioErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "posting/Processamento.h"
#include "taxfiles/Ecd.h"
#include "platform/db/Db.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <iterator>

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

TEST(IndicadorDigitado, NumeroInteiroDeZeroANoveComMetadesParaOPar) {
    const std::pair<const char*, std::optional<int>> casos[] = {
        {"7", 7}, {"12", std::nullopt}, {"-1", std::nullopt}, {"abc", 0}, {"2.5", 2}, {"3.5", 4},
        {"  4", 4}, {"9.4x", 9}, {"9.5", std::nullopt}, {"", 0}, {"+3", 3}, {"0.5", 0},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(IndicadoresNatureza::IndicadorDigitado(texto), esperado) << texto;
}

TEST(IndicadorDigitado, EspalhaSoQuandoAPrimeiraFaixaTemVariasLinhas) {
    auto selecao = [](std::vector<std::pair<int, int>> faixas) {
        planilha::SelecaoPlanilha s;
        s.QtdFaixas = static_cast<int>(faixas.size()) - 1;
        for (auto [a, b] : faixas) {
            s.FaixaInicio.push_back(a);
            s.FaixaFim.push_back(b);
        }
        return s;
    };
    using L = std::vector<int>;
    EXPECT_EQ(IndicadoresNatureza::LinhasDoIndicador(selecao({{10, 12}}), 100), (L{10, 11, 12}));
    EXPECT_EQ(IndicadoresNatureza::LinhasDoIndicador(selecao({{5, 5}, {7, 9}}), 100), L{});
    EXPECT_EQ(IndicadoresNatureza::LinhasDoIndicador(selecao({{2, 3}, {3, 4}}), 100), (L{2, 3, 3, 4}));
    EXPECT_EQ(IndicadoresNatureza::LinhasDoIndicador(selecao({{98, 102}}), 100), (L{98, 99, 100}));
}

class IndicadoresTeste : public ::testing::Test {
protected:
    teste::SessaoDemo demo;
    Sessao& s = demo.S();
    void Define(int campo, const db::Valor& v) {
        db::Tabela& p = *s.Fonte.TabPlano;
        p.Index("PrimaryKey");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            p.Edit();
            p.Define(campo, v);
            p.Update();
        }
    }
    db::Valor Lido(long codigo, int campo) {
        db::Tabela& p = *s.Fonte.TabPlano;
        p.Index("PrimaryKey");
        p.Seek("=", {db::Valor(codigo)});
        return p.Campo(campo);
    }
};

// The demo's chart declares its own SPED natures (equity, "2.3 PATRIMÔNIO LÍQUIDO" inside the
// liability group, 3; revenues and expenses 4): with every one at 0, the window proposes them all
// back.
TEST_F(IndicadoresTeste, ZeroGanhaODigitoDoGrupoEGravaSoOQueDifere) {
    std::map<long, double> doDemo;
    for (const auto& l : IndicadoresNatureza(s, 2).Carrega()) doDemo[l.codigo] = Lido(l.codigo, campos::Plano::NaturezaSped).ComoDouble();
    Define(campos::Plano::NaturezaSped, db::Valor(0.0));
    IndicadoresNatureza n(s, 2);
    EXPECT_EQ(n.Campo(), campos::Plano::NaturezaSped);
    EXPECT_EQ(n.Legenda(), "Indicador de natureza - [ IN 787/2007]");
    auto linhas = n.Carrega();
    ASSERT_FALSE(linhas.empty());
    EXPECT_TRUE(n.Alterado());
    // proposals are no typing: leaving does not ask; a typed indicator does, with full access only
    EXPECT_FALSE(n.PerguntaAoSair(1));
    n.MarcaAlterado();
    EXPECT_TRUE(n.PerguntaAoSair(1));
    EXPECT_FALSE(n.PerguntaAoSair(2));
    int patrimonio = 0;
    for (const auto& l : linhas) {
        ASSERT_EQ(*l.indicador, doDemo.at(l.codigo)) << l.conta;
        patrimonio += *l.indicador == 3;
    }
    EXPECT_GT(patrimonio, 5);
    std::vector<std::pair<long, std::optional<int>>> valores;
    for (const auto& l : linhas) valores.emplace_back(l.codigo, l.indicador);
    valores[0].second = 5;
    ASSERT_TRUE(n.Grava(valores));
    EXPECT_FALSE(n.Alterado());
    EXPECT_FALSE(n.PerguntaAoSair(1));
    EXPECT_EQ(Lido(linhas[0].codigo, campos::Plano::NaturezaSped).ComoDouble(), 5.0);
    EXPECT_EQ(Lido(linhas[1].codigo, campos::Plano::NaturezaSped).ComoDouble(), linhas[1].conta[0] - '0');
    EXPECT_EQ(Lido(linhas[0].codigo, campos::Plano::NaturezaSRP).ComoDouble(),
              Lido(linhas[0].codigo, campos::Plano::NaturezaSRP).ComoDouble());
}

// An account of a layout: its number, description, type and nature, the SPED indicator stored
// (the MPS/SRP one is 0), and what each mode shows for it at load.
struct ContaLeiaute {
    const char* conta;
    const char* descricao;
    const char* tipo;
    const char* natureza;
    double sped;
    int mpsSrp, spedMostrado;
};

struct Leiaute {
    const char* nome;
    const char* grupos;
    std::vector<ContaLeiaute> contas;
    std::string aviso = "";  // the line above the list
};

class PropostaPorLeiaute : public teste::EmpresaAbertaTeste {
protected:
    void Monta(const Leiaute& l) {
        Esvazia(Plano());
        long codigo = 0;
        for (const ContaLeiaute& c : l.contas) {
            std::vector<std::pair<int, db::Valor>> linha{
                {campos::Plano::Codigo, db::Valor(++codigo)},
                {campos::Plano::Reduzido, db::Valor(std::string(1, c.conta[0]) + std::to_string(1000 + codigo))},
                {campos::Plano::Conta, db::Valor(c.conta)},
                {campos::Plano::Descricao, db::Valor(std::string(static_cast<size_t>(ContaCaracter(c.conta, ".")), ' ') + c.descricao)},
                {campos::Plano::Tipo, db::Valor(c.tipo)},
                {campos::Plano::Natureza, db::Valor(c.natureza)},
                {campos::Plano::FlagCentro, db::Valor("N")},
                {campos::Plano::ContaPai, db::Valor(ChaveOrdemConta(c.conta, c.tipo))},
                {campos::Plano::Selecionado, db::Valor("N")},
                {campos::Plano::Deletado, db::Valor("N")},
                {campos::Plano::NaturezaSRP, db::Valor(0.0)},
                {campos::Plano::NaturezaSped, db::Valor(c.sped)},
            };
            Insere(Plano(), linha);
        }
        PosicionaFonte(*sessao);
        sessao->TabFontes->Edit();
        sessao->TabFontes->Define(campos::Fontes::Grupos, db::Valor(l.grupos));
        sessao->TabFontes->Update();
    }
};

// What each window proposes for a stored 0 on the usual layouts. Equity is told by its title,
// beginning (past a number typed before it) with "patrimônio líquido" or "patrimônio social",
// whatever its accents, case or blanks, not where the words stand inside another name, or by a
// SPED 3 the company stored, and takes everything below it ("2.31" is not below "2.3"); a group
// the company's register calls revenue or expense whose root is equity gets nothing, and the
// line above the list says why, naming both result boxes when the chart's revenue stands at the
// expense box's digit (the digits' swap would move the equity there), and none once the register
// leaves the root out of both; the MPS/SRP window takes a stored SPED 1, 2 or 3 before anything else, proposes a
// revenue (5) only for an account of credit nature and an expense (4) only for one of debit
// nature; the SPED window's result groups are 4. A chart that says nowhere where its equity is
// gets 2 on the liability group's root alone, and outside the company's four groups only equity
// gets anything.
TEST_F(PropostaPorLeiaute, CadaJanelaPropoeOQueOPlanoDiz) {
    std::vector<Leiaute> leiautes = {
        {"patrimônio líquido dentro do passivo",
         "1234",
         {
             {"1", "ATIVO", "S", "D", 0, 1, 1},
             {"1.1.01.0001", "Caixa", "A", "D", 0, 1, 1},
             {"2", "PASSIVO", "S", "C", 0, 2, 2},
             {"2.1.01.0001", "Fornecedores", "A", "C", 0, 2, 2},
             {"2.3", "PATRIMÔNIO LÍQUIDO", "S", "C", 0, 3, 3},
             {"2.3.01", "CAPITAL SOCIAL", "S", "C", 0, 3, 3},
             {"2.3.01.0001", "Capital subscrito", "A", "C", 0, 3, 3},
             {"2.3.01.0002", "(-) Capital a integralizar", "A", "D", 0, 3, 3},
             {"2.31", "OUTRAS OBRIGAÇÕES", "S", "C", 0, 2, 2},
             {"2.31.01.0001", "Dividendos a pagar", "A", "C", 0, 2, 2},
             {"3", "RECEITAS", "S", "C", 4, 5, 4},
             {"3.1.01.0001", "Vendas", "A", "C", 0, 5, 4},
             {"3.1.02.0001", "(-) Devoluções de vendas", "A", "D", 0, 0, 4},
             {"4", "DESPESAS", "S", "D", 0, 4, 4},
             {"4.1.01.0001", "Aluguéis", "A", "D", 4, 4, 4},
             {"4.1.01.0002", "Recuperação de despesas", "A", "C", 0, 0, 4},
         }},
        {"um grupo de resultado, receitas e despesas dentro dele",
         "1234",
         {
             {"1", "ATIVO", "S", "D", 0, 1, 1},
             {"2", "PASSIVO", "S", "C", 0, 2, 2},
             {"2.03", "  patrimonio liquido ", "S", "C", 0, 3, 3},
             {"2.03.01.01.00", "Capital social", "A", "C", 0, 3, 3},
             {"3", "RESULTADO", "S", "C", 0, 5, 4},
             {"3.1", "RECEITAS", "S", "C", 0, 5, 4},
             {"3.1.01.0001", "Vendas", "A", "C", 0, 5, 4},
             {"3.2", "DESPESAS", "S", "D", 0, 0, 4},
             {"3.2.01.0001", "Aluguéis", "A", "D", 0, 0, 4},
         }},
        {"patrimônio líquido num grupo próprio",
         "1245",
         {
             {"1", "ATIVO", "S", "D", 0, 1, 1},
             {"2", "PASSIVO", "S", "C", 0, 2, 2},
             {"2.1.01.0001", "Fornecedores", "A", "C", 0, 2, 2},
             {"3", "PATRIMÔNIO LÍQUIDO", "S", "C", 0, 3, 3},
             {"3.1.01.0001", "Capital social", "A", "C", 3, 3, 3},
             {"3.1.01.0002", "Reservas", "A", "C", 0, 3, 3},
             {"4", "RECEITAS", "S", "C", 0, 5, 4},
             {"4.1.01.0001", "Vendas", "A", "C", 0, 5, 4},
             {"5", "DESPESAS", "S", "D", 0, 4, 4},
             {"5.1.01.0001", "Aluguéis", "A", "D", 0, 4, 4},
         }},
        {"patrimônio líquido declarado SPED 3, com outro título",
         "1234",
         {
             {"1", "ATIVO", "S", "D", 0, 1, 1},
             {"1.9.01.0001", "(-) Ações em tesouraria", "A", "D", 3, 3, 3},
             {"2", "PASSIVO", "S", "C", 0, 2, 2},
             {"2.1.01.0001", "Fornecedores", "A", "C", 0, 2, 2},
             {"2.3", "CAPITAL E RESERVAS", "S", "C", 3, 3, 3},
             {"2.3.01.0001", "Capital subscrito", "A", "C", 0, 3, 3},
             {"2.3.01.0002", "Reservas de lucros", "A", "C", 3, 3, 3},
             {"3", "RECEITAS", "S", "C", 0, 5, 4},
             {"4", "DESPESAS", "S", "D", 0, 4, 4},
         }},
        {"patrimônio líquido que o plano não diz",
         "1234",
         {
             {"1", "ATIVO", "S", "D", 0, 1, 1},
             {"1.1.01.0001", "Caixa", "A", "D", 0, 1, 1},
             {"1.2.01", "INVESTIMENTOS AVALIADOS PELO PATRIMÔNIO LÍQUIDO", "S", "D", 0, 1, 1},
             {"1.2.01.0001", "Participação na Controlada S.A.", "A", "D", 0, 1, 1},
             {"2", "PASSIVO E PATRIMÔNIO LÍQUIDO", "S", "C", 0, 2, 2},
             {"2.1.01.0001", "Fornecedores", "A", "C", 0, 0, 0},
             {"2.3", "CAPITAL E RESERVAS", "S", "C", 0, 0, 0},
             {"2.3.01.0001", "Capital subscrito", "A", "C", 0, 0, 0},
             {"3", "RECEITAS", "S", "C", 0, 5, 4},
             {"3.1.01.0001", "Resultado de participação no patrimônio líquido", "A", "C", 0, 5, 4},
             {"4", "DESPESAS", "S", "D", 0, 4, 4},
         }},
        {"patrimônio líquido no nome de um passivo",
         "1234",
         {
             {"1", "ATIVO", "S", "D", 0, 1, 1},
             {"2", "PASSIVO", "S", "C", 0, 2, 2},
             {"2.1.9", "JUROS SOBRE O PATRIMÔNIO LÍQUIDO", "S", "C", 0, 2, 2},
             {"2.1.9.01", "JCP A PAGAR", "S", "C", 0, 2, 2},
             {"2.1.9.01.0001", "Juros sobre o patrimônio líquido a pagar", "A", "C", 0, 2, 2},
             {"2.3", "PATRIMÔNIO LÍQUIDO", "S", "C", 0, 3, 3},
             {"2.3.01", "CAPITAL SOCIAL", "S", "C", 0, 3, 3},
             {"2.3.01.0001", "Capital subscrito", "A", "C", 0, 3, 3},
             {"3", "RECEITAS", "S", "C", 0, 5, 4},
             {"4", "DESPESAS", "S", "D", 0, 4, 4},
         }},
        // the register left at "1234" over a chart laid out 1 asset, 2 liability, 3 equity,
        // 4 revenue, 5 expense
        {"patrimônio líquido no grupo que o cadastro chama de receitas",
         "1234",
         {
             {"1", "ATIVO", "S", "D", 0, 1, 1},
             {"1.1.01.0001", "Caixa", "A", "D", 0, 1, 1},
             {"2", "PASSIVO", "S", "C", 0, 2, 2},
             {"2.1.01.0001", "Fornecedores", "A", "C", 0, 2, 2},
             {"3", "PATRIMÔNIO LÍQUIDO", "S", "C", 0, 0, 0},
             {"3.1.01.0001", "Capital social", "A", "C", 0, 0, 0},
             {"3.1.01.0002", "Reservas de lucros", "A", "C", 0, 0, 0},
             {"4", "RECEITAS", "S", "C", 0, 0, 4},
             {"4.1.01.0001", "Vendas", "A", "C", 0, 0, 4},
             {"5", "DESPESAS", "S", "D", 0, 0, 0},
             {"5.1.01.0001", "Aluguéis", "A", "D", 0, 0, 0},
         },
         "Os grupos da empresa (Configuração > Diretivas e restrições, aba Restrições, caixas \"RECEITAS: Grupo nº\" e "
         "\"DESPESAS: Grupo nº\") não conferem com a raiz 3 \"PATRIMÔNIO LÍQUIDO\" do plano, que é de patrimônio "
         "líquido: nada foi proposto no grupo 3."},
        // the same with the root declared SPED 3 under a title that does not say equity: the
        // declaration alone tells the equity, and each window proposes nothing in its group
        {"patrimônio líquido declarado SPED 3 no grupo que o cadastro chama de receitas",
         "1234",
         {
             {"1", "ATIVO", "S", "D", 0, 1, 1},
             {"2", "PASSIVO", "S", "C", 0, 2, 2},
             {"2.1.01.0001", "Fornecedores", "A", "C", 0, 2, 2},
             {"3", "CAPITAL E RESERVAS", "S", "C", 3, 3, 3},
             {"3.1.01.0001", "Capital social", "A", "C", 0, 0, 0},
             {"3.1.01.0002", "Reservas de lucros", "A", "C", 0, 0, 0},
             {"3.2.01.0001", "Lucros acumulados", "A", "C", 0, 0, 0},
             {"4", "RECEITAS", "S", "C", 0, 0, 4},
             {"4.1.01.0001", "Vendas", "A", "C", 0, 0, 4},
             {"5", "DESPESAS", "S", "D", 0, 0, 0},
             {"5.1.01.0001", "Aluguéis", "A", "D", 0, 0, 0},
         },
         "Os grupos da empresa (Configuração > Diretivas e restrições, aba Restrições, caixas \"RECEITAS: Grupo nº\" e "
         "\"DESPESAS: Grupo nº\") não conferem com a raiz 3 \"CAPITAL E RESERVAS\" do plano, que é de patrimônio "
         "líquido: nada foi proposto no grupo 3."},
        // ... and with the register mended ("1245"), which leaves the root out of both result
        // groups: no line, the equity by its declaration, the results by the register
        {"patrimônio líquido declarado SPED 3 fora dos grupos de resultado do cadastro",
         "1245",
         {
             {"1", "ATIVO", "S", "D", 0, 1, 1},
             {"2", "PASSIVO", "S", "C", 0, 2, 2},
             {"2.1.01.0001", "Fornecedores", "A", "C", 0, 2, 2},
             {"3", "CAPITAL E RESERVAS", "S", "C", 3, 3, 3},
             {"3.1.01.0001", "Capital social", "A", "C", 0, 3, 3},
             {"3.1.01.0002", "Reservas de lucros", "A", "C", 0, 3, 3},
             {"3.2.01.0001", "Lucros acumulados", "A", "C", 0, 3, 3},
             {"4", "RECEITAS", "S", "C", 0, 5, 4},
             {"4.1.01.0001", "Vendas", "A", "C", 0, 5, 4},
             {"5", "DESPESAS", "S", "D", 0, 4, 4},
             {"5.1.01.0001", "Aluguéis", "A", "D", 0, 4, 4},
         }},
        // equity at the register's revenue digit, the chart's revenue in a group the register
        // holds for no box (5): only the revenue box has to move
        {"patrimônio líquido no grupo das receitas, receitas num grupo livre",
         "1234",
         {
             {"1", "ATIVO", "S", "D", 0, 1, 1},
             {"2", "PASSIVO", "S", "C", 0, 2, 2},
             {"3", "PATRIMÔNIO LÍQUIDO", "S", "C", 0, 0, 0},
             {"3.1.01.0001", "Capital social", "A", "C", 0, 0, 0},
             {"4", "DESPESAS", "S", "D", 0, 4, 4},
             {"4.1.01.0001", "Aluguéis", "A", "D", 0, 4, 4},
             {"5", "RECEITAS", "S", "C", 0, 0, 0},
             {"5.1.01.0001", "Vendas", "A", "C", 0, 0, 0},
         },
         "Os grupos da empresa (Configuração > Diretivas e restrições, aba Restrições, caixa \"RECEITAS: Grupo nº\") "
         "não conferem com a raiz 3 \"PATRIMÔNIO LÍQUIDO\" do plano, que é de patrimônio líquido: nada foi proposto no "
         "grupo 3."},
        {"grupos fora dos quatro da empresa",
         "1234",
         {
             {"1", "ATIVO", "S", "D", 0, 1, 1},
             {"2", "PASSIVO", "S", "C", 0, 2, 2},
             {"2.1.01.0001", "Fornecedores", "A", "C", 0, 2, 2},
             {"2.3", "PATRIMÔNIO LÍQUIDO", "S", "C", 0, 3, 3},
             {"2.3.01.0001", "Capital subscrito", "A", "C", 0, 3, 3},
             {"3", "RECEITAS", "S", "C", 0, 5, 4},
             {"4", "CUSTOS", "S", "D", 0, 4, 4},
             {"5", "DESPESAS OPERACIONAIS", "S", "D", 0, 0, 0},
             {"5.1.01.0001", "Salários", "A", "D", 0, 0, 0},
             {"5.1.01.0002", "Aluguéis", "A", "D", 0, 0, 0},
             {"9", "CONTAS TRANSITÓRIAS", "S", "D", 0, 0, 0},
             {"9.1.01.0001", "Transferências entre contas", "A", "D", 0, 0, 0},
         }},
    };
    // the titles a chart gives its equity, each alone in its chart
    for (const char* titulo : {"Patrimônio Líquido - PL", "PATRIMÔNIO SOCIAL", "PATRIMÔNIO  LÍQUIDO", "2.3 - Patrimônio Líquido"})
        leiautes.push_back({titulo,
                            "1234",
                            {
                                {"1", "ATIVO", "S", "D", 0, 1, 1},
                                {"2", "PASSIVO", "S", "C", 0, 2, 2},
                                {"2.1.01.0001", "Fornecedores", "A", "C", 0, 2, 2},
                                {"2.3", titulo, "S", "C", 0, 3, 3},
                                {"2.3.01.0001", "Capital subscrito", "A", "C", 0, 3, 3},
                                {"2.3.02.0001", "Reservas de lucros", "A", "C", 0, 3, 3},
                                {"3", "RECEITAS", "S", "C", 0, 5, 4},
                                {"4", "DESPESAS", "S", "D", 0, 4, 4},
                            }});
    for (const Leiaute& l : leiautes) {
        Monta(l);
        for (int modo : {1, 2}) {
            IndicadoresNatureza n(*sessao, modo);
            const auto linhas = n.Carrega();
            EXPECT_EQ(n.AvisoGrupos(), l.aviso) << l.nome << ", modo " << modo;
            ASSERT_EQ(linhas.size(), l.contas.size()) << l.nome;
            for (size_t i = 0; i < linhas.size(); ++i) {
                const ContaLeiaute& c = l.contas[i];
                ASSERT_EQ(linhas[i].conta, c.conta) << l.nome;
                EXPECT_EQ(linhas[i].indicador, modo == 1 ? c.mpsSrp : c.spedMostrado)
                    << l.nome << ", modo " << modo << ": " << c.conta << " " << c.descricao;
            }
        }
    }
}

// An account whose number does not start with a digit gets nothing in either mode.
TEST(IndicadorProposto, ContaSemDigitoNaoGanhaNada) {
    for (int modo : {1, 2})
        for (const char* conta : {"x", "", " 1"}) {
            IndicadoresNatureza::ContaProposta c;
            c.conta = conta;
            c.natureza = "C";
            EXPECT_EQ(IndicadoresNatureza::IndicadorProposto(modo, c, "1234"), 0) << modo << " '" << conta << "'";
        }
}

// The demo's chart with every SPED nature 0, as the natures window proposes and stores it: its
// revenues and expenses are results (4), and the ECD's check of the chart no longer asks for a
// deeper mask on them nor finds a nature to mend.
TEST_F(IndicadoresTeste, DemoPropostoPassaNaVerificacaoDaEcd) {
    Define(campos::Plano::NaturezaSped, db::Valor(0.0));
    IndicadoresNatureza n(s, 2);
    const auto linhas = n.Carrega();
    std::vector<std::pair<long, std::optional<int>>> valores;
    int resultado = 0;
    for (const auto& l : linhas) {
        if (l.conta[0] == '3' || l.conta[0] == '4') {
            EXPECT_EQ(l.indicador, 4) << l.conta;
            ++resultado;
        }
        valores.emplace_back(l.codigo, l.indicador);
    }
    EXPECT_GT(resultado, 10);
    ASSERT_TRUE(n.Grava(valores));

    RelatorioProcesso relatorio(s);
    relatorio.Abre(5190);
    OpcoesVerificacaoEcd o;
    o.Lancamentos = false;
    const int problemas = VerificaEcd(s, o, relatorio);
    relatorio.Fecha(false);
    std::ifstream arquivo(CaminhoRelatorioErros(s), std::ios::binary);
    const std::string lido = texto::DeWindows1252(std::string(std::istreambuf_iterator<char>(arquivo), {}));
    EXPECT_EQ(lido.find(MontaTextoMensagem(5199)), std::string::npos) << lido;
    EXPECT_EQ(lido.find(MontaTextoMensagem(5194)), std::string::npos) << lido;
    EXPECT_EQ(problemas, 0) << lido;
}

// The MPS/SRP mode on the demo's chart, every nature 0: the company's groups ("1234": asset,
// liability, revenue, expense) give the MANAD's 1, 2, 5 and 4, never the group digit that would
// declare the revenues as equity (3); the equity inside the liability group ("2.3 PATRIMÔNIO
// LÍQUIDO") gets 3. Everything proposed is what the demo itself declares; only a result account
// of the other nature (a revenue deduction, of debit nature) gets nothing, shows its 0 and is no
// change to store. What is stored is what was proposed.
TEST_F(IndicadoresTeste, MpsSrpPropoeAsNaturezasDoManadPelosGrupos) {
    std::map<long, double> doDemo;
    for (const auto& l : IndicadoresNatureza(s, 1).Carrega()) doDemo[l.codigo] = Lido(l.codigo, campos::Plano::NaturezaSRP).ComoDouble();
    Define(campos::Plano::NaturezaSRP, db::Valor(0.0));
    IndicadoresNatureza n(s, 1);
    EXPECT_EQ(n.Campo(), campos::Plano::NaturezaSRP);
    const auto linhas = n.Carrega();
    ASSERT_FALSE(linhas.empty());
    EXPECT_TRUE(n.Alterado());
    std::map<char, std::set<int>> porGrupo;
    std::vector<std::pair<long, std::optional<int>>> valores;
    int patrimonio = 0, semProposta = 0;
    for (const auto& l : linhas) {
        ASSERT_TRUE(l.indicador.has_value()) << l.conta;
        porGrupo[l.conta[0]].insert(*l.indicador);
        valores.emplace_back(l.codigo, l.indicador);
        if (*l.indicador == 0) {
            ++semProposta;
            EXPECT_EQ(l.natureza, l.conta[0] == '3' ? "D" : "C") << l.conta;
        } else {
            EXPECT_EQ(*l.indicador, doDemo.at(l.codigo)) << l.conta;
        }
        if (l.conta.rfind("2.3", 0) == 0) {
            EXPECT_EQ(*l.indicador, 3) << l.conta;
            ++patrimonio;
        }
    }
    EXPECT_GT(patrimonio, 5);
    EXPECT_GT(semProposta, 0);
    const std::map<char, std::set<int>> esperado = {{'1', {1}}, {'2', {2, 3}}, {'3', {0, 5}}, {'4', {4}}};
    EXPECT_EQ(porGrupo, esperado);
    ASSERT_TRUE(n.Grava(valores));
    for (const auto& l : linhas)
        EXPECT_EQ(Lido(l.codigo, campos::Plano::NaturezaSRP).ComoDouble(), *l.indicador) << l.conta;

    // A chart whose revenues and expenses stand in groups 5 and 6 ("1256"): group 3 and 4 accounts
    // are outside the company's groups and get nothing. With every account outside them ("5678")
    // an account gets what its SPED indicator says of it (1, 2 or 3), and, with those at 0 too,
    // only the accounts under "2.3 PATRIMÔNIO LÍQUIDO" get their 3, by their title.
    Define(campos::Plano::NaturezaSRP, db::Valor(0.0));
    const struct {
        const char* grupos;
        bool spedZerado;
    } casos[] = {{"1256", false}, {"5678", false}, {"5678", true}};
    for (const auto& c : casos) {
        PosicionaFonte(s);
        s.TabFontes->Edit();
        s.TabFontes->Define(campos::Fontes::Grupos, db::Valor(c.grupos));
        s.TabFontes->Update();
        if (c.spedZerado) Define(campos::Plano::NaturezaSped, db::Valor(0.0));
        IndicadoresNatureza outra(s, 1);
        for (const auto& l : outra.Carrega()) {
            const int esperada = l.conta[0] == '1' ? 1 : l.conta.rfind("2.3", 0) == 0 ? 3 : l.conta[0] == '2' ? 2 : 0;
            EXPECT_EQ(l.indicador, c.spedZerado ? (esperada == 3 ? 3 : 0) : esperada) << c.grupos << " " << l.conta;
        }
        EXPECT_TRUE(outra.Alterado()) << c.grupos;
    }
}

TEST_F(IndicadoresTeste, NuloEhGravadoQuandoACelulaTemValor) {
    Define(campos::Plano::NaturezaSRP, db::Valor());
    IndicadoresNatureza n(s, 1);
    auto linhas = n.Carrega();
    ASSERT_FALSE(linhas.empty());
    EXPECT_TRUE(n.TemNulo());
    EXPECT_FALSE(linhas[0].indicador.has_value());
    ASSERT_TRUE(n.Grava({{linhas[0].codigo, 3}, {linhas[1].codigo, std::nullopt}}));
    EXPECT_EQ(Lido(linhas[0].codigo, campos::Plano::NaturezaSRP).ComoDouble(), 3.0);
    EXPECT_TRUE(Lido(linhas[1].codigo, campos::Plano::NaturezaSRP).Nulo());
}

TEST_F(IndicadoresTeste, FalhaAoGravarVoltaTudoEMantemAlteracao) {
    Define(campos::Plano::NaturezaSRP, db::Valor(1.0));
    IndicadoresNatureza n(s, 1);
    auto linhas = n.Carrega();
    n.MarcaAlterado();
    s.Fonte.TabPlano->Fecha();
    EXPECT_FALSE(n.Grava({{linhas[0].codigo, 4}}));
    EXPECT_TRUE(n.Alterado());
    EXPECT_FALSE(demo.erros.registros.empty());
}

}  // namespace
}  // namespace ledra
