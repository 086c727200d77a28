// The statement model: the build of the structure from accounts, the generation, the row limit,
// a stop, and the accounts tool.
#include <gtest/gtest.h>

#include "core/Codigos.h"
#include "data/CamposTabelas.h"
#include "models/JanelaModelo.h"
#include "models/ModeloDemonstra.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/workbook/Pasta.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra {
namespace {

namespace campos = db::campos;
using db::Valor;

// These tests drive the statement model, where one command does two jobs: on a fresh template
// GeraRelatorioDemonstra builds the structure on sheet 1 from the chart of accounts, and on a
// built one it generates the report on sheet 2. That is why many tests call Roda twice, editing
// the structure between the calls. Roda stands in for the parameters dialog and for the step
// check, and keeps in retornos which of the two jobs was asked for. The fixture has three
// accounts, a synthetic one and two analytic ones, so the built rows are 2 to 4.
class ModeloDemonstraTeste : public teste::EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        sessao->BarraProgresso = &progresso;
        janela.NivelAcesso = 1;
        janela.PlanilhaAtual = 1;
        Esvazia(Plano());
        IncluiConta(1, "00010", "1", "ATIVO", "S");
        IncluiConta(2, "00011", "1.1", "CAIXA", "A");
        IncluiConta(3, "00012", "1.2", "BANCOS", "A");
        Plano().Index("PrimaryKey");
        Plano().Seek("=", {Valor(2L)});
        Plano().Edit();
        Plano().Define(campos::Plano::SaldoInicial, Valor(123.45));
        Plano().Update();
        G().SetSheet(1);
        // The heights of rows 2 and 3 differ because these are the pattern rows, one for synthetic
        // and one for analytic accounts; a built row shows by its height which pattern it took.
        G().SetRowHeight(2, 400);
        G().SetRowHeight(3, 300);
    }
    planilha::Pasta& G() { return janela.Grade(); }
    void Roda(bool opcao43 = false) {
        GeraRelatorioDemonstra(
            *sessao, janela, estado,
            [&] {
                // ValorRetorno is noted here, while the dialog would be open, because it is back
                // at 0 once the command ends.
                retornos.push_back(sessao->ValorRetorno);
                sessao->ParametrosRelatorio.OpcoesRelatorio[43] = opcao43 ? 1 : 0;
                sessao->Confirmado = true;
            },
            [&] {
                ProcessaEventos(*sessao);
                // The counter is compared before it goes down: at 1 the first check passes and the
                // second stops the run. Starting at -1 it moves away from 0, so a run is not
                // stopped unless a test asks for it.
                if (passosAteParar-- == 0) {
                    janela.EmExecucao = false;
                    sessao->Mensagens->MostraMensagem(1213);
                    return false;
                }
                return true;
            });
    }

    ProgressoRoteiro progresso;
    JanelaModelo janela{120, "Modelo Demonstrativo - [", ModeloInternoDemonstra()};
    EstadoDemonstra estado;
    std::vector<double> retornos;
    int passosAteParar = -1;
};

TEST_F(ModeloDemonstraTeste, MontagemDaEstruturaComBlocoDeFechamento) {
    Roda();
    ASSERT_EQ(retornos, std::vector<double>{kValorRetornoMontagem});
    EXPECT_EQ(sessao->ValorRetorno, 0);
    G().SetSheet(1);
    const int m = 3;
    // The accounts end at row m + 1 = 4. The closing block follows a gap, its first code at row 7
    // and its last at row 13, and the sheet ends at row 15.
    EXPECT_EQ(G().MaxRow(), m + 12);
    EXPECT_EQ(G().TextRC(2, 5), "1");
    EXPECT_EQ(G().TextRC(3, 5), "1.1");
    EXPECT_EQ(G().TextRC(4, 2), "00012");
    EXPECT_EQ(G().TextRC(3, 3), "A");
    EXPECT_EQ(G().TextRC(3, 4), "D");
    // The leading space is the indent of a second-level account, so a comparison with the bare
    // name would fail.
    EXPECT_EQ(G().TextRC(3, 6), " CAIXA");
    EXPECT_EQ(G().TextRC(3, 8), "");  // the example amounts stay on the template
    EXPECT_EQ(G().RowHeight(2), 400);  // synthetic: row 2's format
    EXPECT_EQ(G().RowHeight(3), 300);
    EXPECT_EQ(G().TextRC(m + 4, 5), "{E010}, {G078}");
    EXPECT_EQ(G().TextRC(m + 6, 5), "{E004}");
    EXPECT_EQ(G().TextRC(m + 7, 5), "{E040}");
    EXPECT_EQ(G().TextRC(m + 9, 5), "{E041}");
    EXPECT_EQ(G().TextRC(m + 10, 5), "{E042}");
    EXPECT_EQ(G().RowText(1), "1");
    EXPECT_EQ(janela.PlanilhaAtual, 1);
    EXPECT_EQ(LeCarimbo(G()).Gerado, "");  // the build does not stamp
}

TEST_F(ModeloDemonstraTeste, MontagemSemBlocoComOpcao43) {
    Roda(true);
    G().SetSheet(1);
    // With option 43 only one empty row follows the accounts: heading, three accounts and that row
    // make 5.
    EXPECT_EQ(G().MaxRow(), 3 + 2);
}

TEST_F(ModeloDemonstraTeste, EscDuranteAMontagemDevolveAPreEstrutura) {
    passosAteParar = 1;  // the first account is written, then Esc
    Roda();
    EXPECT_EQ(Mensagens(), std::vector<int>{1213});
    G().SetSheet(1);
    // A stopped build must not leave half a structure: the account already written is removed and
    // the two example rows return with their texts, row labels and heights, so the next run builds
    // again from the start.
    EXPECT_EQ(G().MaxRow(), 3);
    EXPECT_EQ(G().TextRC(2, 6), "Exemplo para Sintéticas");
    EXPECT_EQ(G().TextRC(3, 6), "Exemplo para Analíticas");
    EXPECT_EQ(G().RowText(2), "Sintética");
    EXPECT_EQ(G().RowHeight(2), 400);
}

TEST_F(ModeloDemonstraTeste, GeracaoPorContaELinhaSemConta) {
    Roda();
    G().SetSheet(1);
    // row 3 is 1.1, row 5 the empty row after the accounts
    G().SetTextRC(3, 8, " {P011} ");
    // Three forms of a cell on the same account: a code with only spaces around it gives a number,
    // P005 gives text, and a code inside other text gives text with the amount written in, "Saldo
    // 123,45".
    G().SetTextRC(3, 9, "{P005}");
    G().SetTextRC(3, 10, "Saldo {P011}");
    G().SetTextRC(5, 8, "{P011}");
    G().SetTextRC(5, 9, "{P005}");
    // Row 1 is the heading and is copied as it stands, so a code typed there must come out
    // unexpanded.
    G().SetTextRC(1, 24, "{G020}");
    G().SetRowHidden(4, true);
    // the account just before the empty row has a balance, which the empty row must not take
    Plano().Index("PrimaryKey");
    Plano().Seek("=", {Valor(3L)});
    Plano().Edit();
    Plano().Define(campos::Plano::SaldoInicial, Valor(77.0));
    Plano().Update();
    Roda();
    // The size is asserted before retornos[1] is read; a second run that never opened the dialog
    // would otherwise read past the end.
    ASSERT_EQ(retornos.size(), 2u);
    EXPECT_EQ(G().TextSRC(2, 4, 5), "1.2");
    EXPECT_EQ(retornos[1], kValorRetornoGeracao);
    EXPECT_EQ(G().MaxRowS(2), 16);
    EXPECT_EQ(G().NumberSRC(2, 3, 8), 123.45);
    EXPECT_EQ(G().TextSRC(2, 3, 9), "A");
    EXPECT_EQ(G().TextSRC(2, 3, 10), "Saldo 123,45");
    EXPECT_EQ(G().TipoSRC(2, 5, 8), planilha::TipoCelula::Numero);
    // On a row without an account a numeric code still gives a number, 0, and a text code an empty
    // text.
    EXPECT_EQ(G().NumberSRC(2, 5, 8), 0);
    EXPECT_EQ(G().TextSRC(2, 5, 9), "");
    EXPECT_EQ(G().TextSRC(2, 1, 24), "{G020}");
    const std::string empresa = ExpandeCodigo(*sessao, "E004");
    // Row 9 is m + 6, the company's line in the closing block. A code with no value keeps its
    // braces, so the expected text depends on what the test company holds.
    EXPECT_EQ(G().TextSRC(2, 9, 5), empresa.empty() ? "{E004}" : empresa) << "the closing block";
    G().SetSheet(2);
    EXPECT_TRUE(G().RowHidden(4));
    EXPECT_EQ(LeCarimbo(G()).Gerado, "Sim");
    EXPECT_TRUE(janela.RelatorioGerado);
}

TEST_F(ModeloDemonstraTeste, NovoModeloRecusadoMantemOCarimbo) {
    Roda();
    Roda();
    ASSERT_EQ(LeCarimbo(G()).Gerado, "Sim");
    // With the model unchanged, question 43 is the only one expected, and the single queued answer
    // belongs to it.
    janela.ModeloAlterado = false;
    mensagens.respostas = {RespostaNao};  // 43: no new model
    NovoModeloDemonstra(*sessao, janela);
    EXPECT_EQ(Mensagens(), std::vector<int>{43});
    EXPECT_EQ(LeCarimbo(G()).Gerado, "Sim");
}

TEST_F(ModeloDemonstraTeste, CorteNoLimiteDeLinhasTerminaEMarca) {
    Roda();
    // The limit is lowered only after the build, so the full structure exists and it is the
    // generation that gets cut. A cut report still counts as generated: it is stamped "Sim" with
    // the 4 rows it holds.
    sessao->MaxLinhasRelatorio = 4;
    Roda();
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(G().MaxRowS(2), 4);
    EXPECT_EQ(LeCarimbo(G()).Gerado, "Sim");
    EXPECT_EQ(LeCarimbo(G()).Linhas, 4);
}

// A limit kept in the preference file above the sheet's rows: the structure built from more
// accounts than a sheet has rows ends where its closing block still fits on the sheet, as at the
// limit, and says how many rows it holds.
TEST_F(ModeloDemonstraTeste, LimiteAcimaDaPlanilhaTerminaNaUltimaLinha) {
    {
        db::Transacao t(*sessao->Conexao);
        for (int i = 1; i <= 16500; ++i) {
            const std::string n = std::to_string(10000 + i);
            IncluiConta(10 + i, n, "1.3." + n, "CONTA", "A");
        }
        t.Confirma();
    }
    sessao->MaxLinhasRelatorio = 32767;
    Roda();
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "O relatório atingiu o limite de 16375 linhas: ele traz as linhas até esse limite.");
    // Rows 2 to 4 hold the fixture's accounts, so row 5 is 10001 and row 16375 is 10000 + 16371 =
    // 26371. The block's last code stands nine rows below the last account, and 16375 + 9 = 16384
    // is the sheet's last row.
    EXPECT_EQ(G().TextSRC(1, 16375, 2), "26371");
    EXPECT_EQ(G().TextSRC(1, 16376, 2), "");
    EXPECT_EQ(G().TextSRC(1, 16378, 5), "{E010}, {G078}");
    EXPECT_EQ(G().TextSRC(1, 16384, 5), "{E042}");
}

TEST_F(ModeloDemonstraTeste, ChavesMalFechadasVaoAoRegistroDeErros) {
    Roda();
    G().SetSheet(1);
    // The brace is never closed, so the generation cannot tell where the code ends. It logs the
    // row and column of the cell for the user to find, and the stamp must say "Não" so that the
    // partial report does not pass for a good one.
    G().SetTextRC(2, 10, "Total {P01");
    Roda();
    ASSERT_FALSE(erros.registros.empty());
    EXPECT_NE(erros.registros.back().descricao.find("linha 2, coluna 10"), std::string::npos);
    EXPECT_EQ(LeCarimbo(G()).Gerado, "Não");
    EXPECT_FALSE(janela.RelatorioGerado);
}

TEST_F(ModeloDemonstraTeste, ContasDoPlanoNasLinhasExistentes) {
    G().SetSheet(1);
    G().SetMaxRow(8);
    G().SetActiveCell(5, 3);
    auto linha = [](const char* conta, const char* descricao) {
        // A line of the accounts list has fixed positions: the fourth character goes to column 1,
        // the last five of these fifteen to column 2, the next 18, padded with spaces, are the
        // account, and the rest is the description.
        std::string s = "ADNS00000100011";
        std::string c = conta;
        c.resize(18, ' ');
        return s + c + descricao;
    };
    std::vector<std::string> escolhidos;
    for (int i = 1; i <= 6; ++i) escolhidos.push_back(linha(("1." + std::to_string(i)).c_str(), "CONTA"));
    // Six accounts are chosen from active row 5, but the sheet ends at row 8, so only four fit.
    // The tool fills existing rows and adds none: 1.5 and 1.6 are left out and row 9 stays empty.
    InsereContasPlano(janela, escolhidos);
    EXPECT_EQ(G().TextRC(5, 5), "1.1");  // trimmed, as the build writes it
    EXPECT_EQ(G().TextRC(8, 5), "1.4");
    EXPECT_EQ(G().TextRC(9, 5), "");
    EXPECT_EQ(G().TextRC(5, 1), "S");
    EXPECT_EQ(G().TextRC(5, 2), "00011");
    EXPECT_EQ(G().TextRC(5, 7), "");
    EXPECT_EQ(G().TextRC(5, 6), "CONTA");
    EXPECT_TRUE(janela.ModeloAlterado);
}

TEST_F(ModeloDemonstraTeste, PreEstruturaSoAbreALinha1ENaoMostraORelatorio) {
    G().SetSheet(1);
    // Nothing has been built in this test, so the template still holds its example rows; only the
    // headings in row 1 may be edited, as the build replaces the rows below.
    EXPECT_TRUE(DuploCliqueEditaDemonstra(janela, 1, 3));
    EXPECT_FALSE(DuploCliqueEditaDemonstra(janela, 2, 3));
    janela.AoPressionarPlanilha = [&](int n) { TrocaPlanilhaDemonstra(*sessao, janela, n); };
    // The press on sheet 2 is undone by the handler: both the current sheet and the pressed tab
    // must end at 1, or the window would show one sheet and mark the other.
    janela.PressionaPlanilha(2);
    EXPECT_EQ(janela.PlanilhaAtual, 1);
    EXPECT_EQ(janela.PlanilhaPressionada(), 1);
    janela.IncluiFerramenta("ID_02");
    janela.IncluiFerramenta("ID_26");
    // Both tools are added first so that there is a state to read; before the build ID_02 must be
    // off while ID_26 stays on.
    AtualizaFerramentasEstrutura(janela);
    EXPECT_FALSE(janela.Habilitada("ID_02"));
    EXPECT_TRUE(janela.Habilitada("ID_26"));
}

}  // namespace
}  // namespace ledra
