// The balance sheet and the profit and loss statement on a small chart.
#include <gtest/gtest.h>

#include <cmath>

#include "core/LeituraEmPartes.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "reports/Livros.h"
#include "support/LivrosTeste.h"
#include "support/RetencaoTeste.h"

namespace ledra {
namespace {

using teste::LivrosTeste;

class BalancoTeste : public LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        PosicionaFonte(*sessao);
        db::Tabela& f = *sessao->TabFontes;
        f.Edit();
        f.Define(db::campos::Fontes::Grupos, db::Valor("12"));
        f.Update();
        Conta(1, "00001", "1", "ATIVO", "S", "D", 1000);
        Mes(1, 3, 200, 0);
        Conta(2, "00002", "1.01", "Caixa", "A", "D", 1000);
        Mes(2, 3, 200, 0);
        Conta(3, "00003", "2", "PASSIVO", "S", "C", 1000);
        Mes(3, 3, 0, 200);
        Conta(4, "00004", "2.01", "Fornecedores", "A", "C", 1000);
        Mes(4, 3, 0, 200);
        Conta(5, "00005", "3", "RECEITAS", "S", "C", 50);
    }
    void RodaBalanco() {
        Roda(117, ModeloInternoBalanco(), MontaBalanco, [](ParametrosRelatorio& p) {
            Periodo(p, "01/03/2024", "31/03/2024");
            p.OpcoesRelatorio[9] = 1;
            p.OpcoesRelatorio[2] = 1;
        });
    }
};

TEST_F(BalancoTeste, GruposSeparadosEDeclaracao) {
    RodaBalanco();
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(2, 3), "1");
    EXPECT_DOUBLE_EQ(N(2, 5), 1200);
    EXPECT_DOUBLE_EQ(N(2, 6), 1000);
    // the separator row shows nothing of the template row it lies on
    EXPECT_EQ(T(3, 4), "");
    EXPECT_EQ(T(3, 3), "");
    EXPECT_EQ(T(4, 3), "2");
    EXPECT_DOUBLE_EQ(N(4, 5), 1200);
    // the closing declaration (template rows 4 to 20) with its codes expanded
    EXPECT_EQ(T(7, 3), "Há exatidão dos documentos contabilizados no presente BALANÇO PATRIMONIAL,");
    EXPECT_EQ(T(8, 3).find("{G078}"), std::string::npos);
    EXPECT_EQ(T(8, 3).rfind("encerrado em ", 0), 0u);
    EXPECT_EQ(linhas, 21);
    EXPECT_EQ(Grade().TextSRC(3, 2, 1), "Sim");
}

TEST_F(BalancoTeste, GruposDiferentesAvisamEOBalancoTerminaAssim) {
    DefinePlano(3, db::campos::Plano::SaldoInicial, 999.0);
    RodaBalanco();
    EXPECT_EQ(Mensagens(), std::vector<int>{1227});
    EXPECT_EQ(linhas, 21);
    EXPECT_EQ(Grade().TextSRC(3, 2, 1), "Sim");
}

// Equity kept as a group of its own ("4", outside the company's groups "12"): the balance sheet
// lists it after the liabilities, set apart, when its root is declared SPED 03, and its assets
// (1.700,00) then equal the liabilities and equity (1.200,00 + 500,00); a group declared a result
// (04) stays out. Without the declaration the group is left out as before and the totals differ.
TEST_F(BalancoTeste, GrupoDeclaradoPatrimonioLiquidoEntraNoBalanco) {
    DefinePlano(1, db::campos::Plano::SaldoInicial, 1500.0);
    DefinePlano(2, db::campos::Plano::SaldoInicial, 1500.0);
    DefinePlano(5, db::campos::Plano::NaturezaSped, 4.0);
    Conta(6, "00006", "4", "PATRIMÔNIO LÍQUIDO", "S", "C", 500);
    Conta(7, "00007", "4.01", "Capital social", "A", "C", 500);
    DefinePlano(6, db::campos::Plano::NaturezaSped, 3.0);
    RodaBalanco();
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(2, 3), "1");
    EXPECT_DOUBLE_EQ(N(2, 5), 1700);
    EXPECT_EQ(T(3, 3), "");
    EXPECT_EQ(T(4, 3), "2");
    EXPECT_DOUBLE_EQ(N(4, 5), 1200);
    EXPECT_EQ(T(5, 3), "");  // the groups set apart
    EXPECT_EQ(T(6, 3), "4");
    EXPECT_EQ(T(6, 4), "PATRIMÔNIO LÍQUIDO");
    EXPECT_DOUBLE_EQ(N(6, 5), 500);
    EXPECT_EQ(T(9, 3), "Há exatidão dos documentos contabilizados no presente BALANÇO PATRIMONIAL,");

    DefinePlano(6, db::campos::Plano::NaturezaSped, 0.0);
    RodaBalanco();
    EXPECT_EQ(Mensagens(), std::vector<int>{1227});
    EXPECT_EQ(T(4, 3), "2");
    EXPECT_EQ(T(7, 3), "Há exatidão dos documentos contabilizados no presente BALANÇO PATRIMONIAL,");
}

TEST_F(LivrosTeste, LucroPrejuizoPodaRamoZeradoENaoOGrupo) {
    Conta(1, "00001", "3", "RECEITAS", "S", "C", 500);
    Conta(2, "00002", "3.1", "Vendas", "S", "C", 0);
    Conta(3, "00003", "3.1.01", "Vendas à vista", "A", "C", 0);
    Conta(4, "00004", "3.10", "Serviços", "S", "C", 500);
    Conta(5, "00005", "3.10.01", "Consultoria", "A", "C", 500);
    Conta(6, "00006", "4", "DESPESAS", "S", "D", 0);
    Roda(118, ModeloInternoLucroPrejuizo(), MontaLucroPrejuizo, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.OpcoesRelatorio[3] = 1;
        p.OpcoesRelatorio[12] = 1;
        p.SaldoAntesApuracao.fill(0);
    });
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(2, 4), "TOTAL");  // a group account is synthetic too
    EXPECT_EQ(T(2, 5), "RECEITAS");
    EXPECT_DOUBLE_EQ(N(2, 7), 500);
    // "3.1" of value 0 went with "3.1.01"; "3.10" stays
    EXPECT_EQ(T(3, 4), "TOTAL");
    EXPECT_EQ(T(3, 5), " Serviços");
    EXPECT_DOUBLE_EQ(N(3, 7), 500);
    EXPECT_EQ(T(4, 4), "3.10.01");
    EXPECT_DOUBLE_EQ(N(4, 6), 500);
    EXPECT_EQ(T(4, 7), "");
    // a group account of value 0 is never pruned
    EXPECT_EQ(T(5, 5), "DESPESAS");
    EXPECT_DOUBLE_EQ(N(5, 7), 0);
    EXPECT_EQ(linhas, 13);
}

}  // namespace
}  // namespace ledra

namespace ledra {
namespace {

TEST_F(LivrosTeste, AnaliticoComRateioELadosAusentes) {
    Conta(10, "00010", "1.01", "Caixa", "A", "D");
    Conta(20, "00020", "2.01", "Fornecedores", "A", "C");
    const long rateado = Lanc(3, 1, 1, 10, 20, 300, true, "Hist D", "Compl D");
    DefineLancamento(rateado, db::campos::Lancamentos::CentroDebi, db::Valor("S"));
    Divisao(rateado, "D", "02.000", 100);
    Divisao(rateado, "D", "01.000", 150);
    Divisao(rateado, "D", "03.000", 50);
    const long soCredito = Lanc(3, 2, 1, 0, 20, 40);
    const long semConta = Lanc(3, 3, 1, 99, 20, 10, true, "H3");
    DefineLancamento(semConta, db::campos::Lancamentos::CentroDebi, db::Valor("S"));
    Roda(121, ModeloInternoAnalitico(), MontaAnalitico,
         [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(1, 6), "Débito / Crédito");
    // the debit line with the lowest centre, two split lines, then the credit line
    EXPECT_DOUBLE_EQ(N(2, 1), 3);
    EXPECT_DOUBLE_EQ(N(2, 3), rateado);
    EXPECT_EQ(T(2, 6), "1.01 - Caixa");
    EXPECT_EQ(T(2, 7), "Hist D");
    EXPECT_EQ(T(2, 8), "Compl D");
    EXPECT_DOUBLE_EQ(N(2, 9), 300);
    EXPECT_EQ(T(2, 10), "01.000");
    EXPECT_DOUBLE_EQ(N(2, 11), 150);
    EXPECT_EQ(T(3, 10), "02.000");
    EXPECT_EQ(T(3, 6), "");
    EXPECT_EQ(T(4, 10), "03.000");
    EXPECT_DOUBLE_EQ(N(4, 11), 50);
    EXPECT_EQ(T(5, 6), "2.01 - Fornecedores");
    EXPECT_EQ(T(5, 3) + T(5, 10), "");
    // only a credit side: the debit line still carries the entry
    EXPECT_EQ(T(6, 6), "Lançamento a Crédito");
    EXPECT_DOUBLE_EQ(N(6, 3), soCredito);
    EXPECT_DOUBLE_EQ(N(6, 9), 40);
    EXPECT_EQ(T(6, 7), "");
    // an account missing from the chart keeps its history; a split flag without rows adds nothing
    EXPECT_EQ(T(8, 6), "Conta a Débito NÃO localizada");
    EXPECT_EQ(T(8, 7), "H3");
    EXPECT_EQ(T(8, 10), "");
    EXPECT_EQ(T(9, 6), "2.01 - Fornecedores");
    EXPECT_EQ(T(10, 6), "");
    EXPECT_EQ(linhas, 9);

    // at the limit the report is finished with the rows written
    sessao->MaxLinhasRelatorio = 4;
    Roda(121, ModeloInternoAnalitico(), MontaAnalitico,
         [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(linhas, 4);
    EXPECT_EQ(T(4, 10), "03.000");
    EXPECT_EQ(Grade().TextSRC(3, 2, 1), "Sim");
}

// A progress bar that deletes entries once the listing has begun writing, as another station
// might after the selection: entries of a later part, which the listing has not read yet.
class ProgressoQueApaga : public ProgressoRoteiro {
public:
    ProgressoQueApaga(Sessao& s, std::vector<long> registros) : s_(s), registros_(std::move(registros)) {}
    void Atualiza(double percentual, std::string_view texto) override {
        ProgressoRoteiro::Atualiza(percentual, texto);
        if (registros_.empty() || texto.find("Registro Número") == std::string_view::npos) return;
        db::Tabela& t = *s_.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (long r : registros_) {
            t.Seek("=", {db::Valor(r)});
            if (!t.NoMatch()) t.Delete();
        }
        registros_.clear();
    }

private:
    Sessao& s_;
    std::vector<long> registros_;
};

TEST_F(LivrosTeste, AnaliticoAvisaUmaVezDoLancamentoSumidoEDoLimite) {
    Conta(10, "00010", "1.01", "Caixa", "A", "D");
    Conta(20, "00020", "2.01", "Fornecedores", "A", "C");
    // a first part of the listing's entries (days 1 to 28), then the last ones of the month
    LinhasPostadas(kLinhasPorParte, 10, 20, [](long) { return 3; }, [](long) { return 1.0; });
    const long sumido1 = Lanc(3, 30, 1, 10, 20, 2);
    Lanc(3, 30, 1, 10, 20, 3);
    const long sumido2 = Lanc(3, 31, 1, 10, 20, 4);
    ProgressoQueApaga apaga(*sessao, {sumido1, sumido2});
    sessao->BarraProgresso = &apaga;
    Roda(121, ModeloInternoAnalitico(), MontaAnalitico,
         [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    EXPECT_EQ(Mensagens(), std::vector<int>{1147});
    EXPECT_EQ(linhas, 1 + 2 * (kLinhasPorParte + 1));
    EXPECT_DOUBLE_EQ(N(static_cast<int>(linhas) - 1, 9), 3);
    sessao->BarraProgresso = &progresso;

    // a period of more than ten times the row limit: the selection tells it, the listing not again
    mensagens.Limpa();
    sessao->MaxLinhasRelatorio = 2;
    Roda(121, ModeloInternoAnalitico(), MontaAnalitico,
         [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
}

}  // namespace
}  // namespace ledra

namespace ledra {
namespace {

TEST_F(LivrosTeste, LalurAdicoesExclusoesECompensacaoViva) {
    Conta(1, "00001", "2.03", "Lucro do Exercício", "A", "C", 400);
    Conta(2, "00002", "3", "RECEITAS", "S", "C");
    Conta(3, "00003", "3.01", "Dividendos", "A", "C");
    Conta(4, "00004", "4.01", "Multas", "A", "D");
    // no mark yet: nothing to list
    Roda(115, ModeloInternoLalur(), MontaLalur, [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    EXPECT_EQ(Mensagens(), std::vector<int>{1420});
    EXPECT_EQ(linhas, 0);

    DefinePlano(2, db::campos::Plano::Selecionado, db::Valor("+"));
    DefinePlano(3, db::campos::Plano::Selecionado, db::Valor("R"));
    DefinePlano(4, db::campos::Plano::Selecionado, db::Valor("+"));
    Lanc(3, 5, 1, 4, 0, 150, true, "Multa de trânsito", "Auto 77");
    Lanc(3, 6, 1, 0, 4, 20);
    Lanc(3, 7, 992, 4, 0, 999);       // the result-closing batch is never listed
    Lanc(3, 8, 1, 0, 3, 30);
    Lanc(4, 1, 1, 4, 0, 888);         // after the period
    Roda(115, ModeloInternoLalur(), MontaLalur, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.ContaResultado = " 2.03 ";
    });
    EXPECT_TRUE(Mensagens().empty());
    // the exclusion (credit-nature, credited): heading with its total, then its entry
    EXPECT_EQ(T(2, 2), "3.01");
    EXPECT_DOUBLE_EQ(N(2, 6), 30);
    EXPECT_DOUBLE_EQ(N(3, 4), 30);
    // the addition: its debit (+150, two history lines), then its credit (-20)
    EXPECT_EQ(T(4, 2), "4.01");
    EXPECT_DOUBLE_EQ(N(4, 5), 130);
    EXPECT_EQ(T(5, 3), "Multa de trânsito\r\nAuto 77");
    EXPECT_DOUBLE_EQ(N(5, 4), 150);
    EXPECT_EQ(Altura(2, 5), 2 * Altura(1, 3));
    EXPECT_DOUBLE_EQ(N(6, 4), -20);
    EXPECT_EQ(T(8, 3), "TOTAL DE ADIÇÕES E EXCLUSÕES");
    EXPECT_DOUBLE_EQ(N(8, 5), 130);
    EXPECT_DOUBLE_EQ(N(8, 6), 30);
    EXPECT_EQ(T(9, 3), "RESUMO DO DEMONSTRATIVO DO LUCRO REAL");
    EXPECT_EQ(T(11, 2), "2.03");
    EXPECT_DOUBLE_EQ(N(11, 4), 400);
    EXPECT_EQ(T(13, 2), "4.01");
    EXPECT_DOUBLE_EQ(N(13, 5), 130);
    EXPECT_EQ(T(14, 3), "T O T A L   D A S   A D I Ç Õ E S:");
    EXPECT_EQ(T(16, 2), "3.01");
    EXPECT_DOUBLE_EQ(N(16, 6), 30);
    EXPECT_EQ(T(17, 3), "T O T A L   D A S   E X C L U S Õ E S:");
    // 400 + 130 - 30 = 500: 30 % compensated by live formulas
    EXPECT_EQ(T(19, 3), "LUCRO REAL (antes da compensação):");
    EXPECT_DOUBLE_EQ(N(19, 4), 500);
    EXPECT_DOUBLE_EQ(N(20, 4), 0.3);
    planilha::Pasta& g = Grade();
    g.SetSheet(2);
    EXPECT_EQ(g.FormulaLocalRC(21, 4), "ARRED(D20*D19;2)");
    EXPECT_EQ(g.FormulaLocalRC(23, 4), "D19-D21");
    EXPECT_EQ(T(23, 3), "L U C R O    R E A L");
    EXPECT_DOUBLE_EQ(N(21, 4), 150);
    EXPECT_DOUBLE_EQ(N(23, 4), 350);
    g.SetNumberRC(20, 4, 0.2);
    EXPECT_DOUBLE_EQ(N(21, 4), 100);
    EXPECT_DOUBLE_EQ(N(23, 4), 400);
    // the closing block, its codes expanded
    EXPECT_EQ(T(25, 2), "Reconhecemos a exatidão desta Demonstração");
    EXPECT_EQ(T(26, 2).find('{'), std::string::npos);
    EXPECT_EQ(linhas, 30);
    EXPECT_EQ(g.MaxCol(), 6);
}

// The year holds March's closing undone by a way back and a dividend of batch 995 held with it: the
// LALUR of March is built from the books as they stand and ends naming what is held and the way
// that brings it back. A LALUR of February, before anything held, ends as before.
TEST_F(LivrosTeste, LalurNomeiaARetencaoDeUmCaminhoDeVolta) {
    Conta(1, "00001", "2.03", "Lucro do Exercício", "A", "C", 400);
    Conta(4, "00004", "4.01", "Multas", "A", "D");
    DefinePlano(4, db::campos::Plano::Selecionado, db::Valor("+"));
    Lanc(2, 5, 1, 4, 0, 150);
    Lanc(3, 5, 1, 4, 0, 150);
    const long dividendo = Lanc(3, 31, 995, 1, 0, 90, false);
    teste::Retem(*sessao, {{3, 31, "2.03", "Apuração", false, "4", "4.99"}},
                 {{dividendo, 3, 31, 1, 0, 90.0, true, 0, 0}});
    Roda(115, ModeloInternoLalur(), MontaLalur, [](ParametrosRelatorio& p) {
        Periodo(p, "01/02/2024", "29/02/2024");
        p.ContaResultado = "2.03";
    });
    EXPECT_GT(linhas, 0);
    EXPECT_TRUE(Mensagens().empty()) << ::testing::PrintToString(Mensagens());
    Roda(115, ModeloInternoLalur(), MontaLalur, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.ContaResultado = "2.03";
    });
    EXPECT_GT(linhas, 0);
    ASSERT_EQ(Mensagens(), std::vector<int>{6000});
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "O LALUR leva os livros como estão agora, e o ano está no meio de um caminho de volta por um mês "
              "fechado, com a apuração de 31/03/2024 desfeita e ainda não feita de novo e, retido no lote 995 (após "
              "apuração) até a apuração do seu mês ser feita de novo, o lançamento " +
                  std::string(6 - std::to_string(dividendo).size(), '0') + std::to_string(dividendo) +
                  " de 31/03/2024 no valor de 90,00: termine o caminho (faça de novo a apuração de 31/03/2024 "
                  "(Processo > Apuração de resultado): o lançamento retido volta com ela) e monte o LALUR de novo.");
}

}  // namespace
}  // namespace ledra
