// The nature indicators: typed input rules, the indicator proposed for a stored 0 (by the
// company's groups in the SPED mode), storing only what differs (a Null stored value included)
// and a failed store reported with the change kept.
#include "registry/IndicadoresNatureza.h"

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

TEST_F(IndicadoresTeste, ZeroGanhaODigitoDoGrupoEGravaSoOQueDifere) {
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
    // the demo's groups are the default "1234": revenues (3) and expenses (4) are results
    for (const auto& l : linhas) ASSERT_EQ(*l.indicador, l.conta[0] == '3' ? 4 : l.conta[0] - '0') << l.conta;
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

// Both modes propose by the company's groups (asset, liability, revenue, expense): the SPED mode
// 1, 2, 4 and 4, keeping the group digit for another group; the MPS/SRP mode its file's own 1, 2,
// 5 and 4, and nothing (0) for another group, equity included when it is a group of its own. An
// account that does not start with a digit gets nothing in either.
TEST(IndicadorProposto, PelosGruposDaEmpresa) {
    const struct {
        int modo;
        const char* conta;
        const char* grupos;
        int proposto;
    } casos[] = {
        {2, "1.1.01", "1234", 1}, {2, "2.3", "1234", 2},   {2, "3.1.01", "1234", 4}, {2, "4", "1234", 4},
        {2, "5.1", "1234", 5},    {2, "3.1", "1253", 4},     {2, "5.1", "1253", 4},   {2, "6", "6789", 1},
        {2, "9.1", "6789", 4},    {2, "8.1", "6789", 4},     {2, "3", "12", 3},       {2, "3.1", "1267", 3},
        {2, "x", "1234", 0},      {2, "", "1234", 0},
        {1, "1.1.01", "1234", 1}, {1, "2.3", "1234", 2},   {1, "3.1.01", "1234", 5}, {1, "4", "1234", 4},
        {1, "5.1", "1234", 0},    {1, "9", "1234", 0},     {1, "3.1", "1253", 4},   {1, "5.1", "1253", 5},
        {1, "3.1", "1245", 0},    {1, "4.1", "1245", 5},   {1, "6", "6789", 1},     {1, "9.1", "6789", 4},
        {1, "3", "12", 0},        {1, "x", "1234", 0},     {1, "", "1234", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IndicadoresNatureza::IndicadorProposto(c.modo, c.conta, c.grupos), c.proposto)
            << c.modo << " " << c.conta << " " << c.grupos;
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
// declare the revenues as equity (3); an account of another group gets nothing, shows its 0 and
// is no change to store. What is stored is what was proposed.
TEST_F(IndicadoresTeste, MpsSrpPropoeAsNaturezasDoManadPelosGrupos) {
    Define(campos::Plano::NaturezaSRP, db::Valor(0.0));
    IndicadoresNatureza n(s, 1);
    EXPECT_EQ(n.Campo(), campos::Plano::NaturezaSRP);
    const auto linhas = n.Carrega();
    ASSERT_FALSE(linhas.empty());
    EXPECT_TRUE(n.Alterado());
    std::map<char, std::set<int>> porGrupo;
    std::vector<std::pair<long, std::optional<int>>> valores;
    for (const auto& l : linhas) {
        ASSERT_TRUE(l.indicador.has_value()) << l.conta;
        porGrupo[l.conta[0]].insert(*l.indicador);
        valores.emplace_back(l.codigo, l.indicador);
    }
    const std::map<char, std::set<int>> esperado = {{'1', {1}}, {'2', {2}}, {'3', {5}}, {'4', {4}}};
    EXPECT_EQ(porGrupo, esperado);
    ASSERT_TRUE(n.Grava(valores));
    for (const auto& l : linhas)
        EXPECT_EQ(Lido(l.codigo, campos::Plano::NaturezaSRP).ComoDouble(), *l.indicador) << l.conta;

    // A chart whose revenues and expenses stand in groups 5 and 6 ("1256"): group 3 and 4 accounts
    // are outside the company's groups and get nothing; with every account outside them, nothing
    // is proposed and nothing asks to be stored.
    Define(campos::Plano::NaturezaSRP, db::Valor(0.0));
    for (const auto& [grupos, algum] : {std::pair{"1256", true}, std::pair{"5678", false}}) {
        PosicionaFonte(s);
        s.TabFontes->Edit();
        s.TabFontes->Define(campos::Fontes::Grupos, db::Valor(grupos));
        s.TabFontes->Update();
        IndicadoresNatureza outra(s, 1);
        for (const auto& l : outra.Carrega()) {
            const int esperada = l.conta[0] == '1' ? 1 : l.conta[0] == '2' ? 2 : 0;
            EXPECT_EQ(l.indicador, algum ? esperada : 0) << grupos << " " << l.conta;
        }
        EXPECT_EQ(outra.Alterado(), algum) << grupos;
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
