// The run frame: starting a report on the template, finishing it, and the header codes.
#include <gtest/gtest.h>

#include "core/Codigos.h"
#include "data/CamposTabelas.h"
#include "models/ExecucaoRelatorio.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/workbook/Pasta.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra {
namespace {

using planilha::Pasta;

// These tests run the frame every report goes through: IniciaRelatorio copies the model rows from
// sheet 1 to sheet 2, and FinalizaRelatorio trims sheet 2, sets up its printing and expands its
// header codes. The fixture gives the workbook a sheet 1 with text in twenty rows and a few odd
// sizes, so that a copied format can be told from a default one. Between the two calls a test sets
// RelatorioComLinhas by hand, as no generator runs here, and that flag decides whether the report
// is shown or refused as empty. Settings and results travel through the shared session, mainly
// ParametrosRelatorio and ModeloExecucao.
class ExecucaoTeste : public teste::EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        sessao->BarraProgresso = &progresso;
        grade.SetNumSheets(3);
        grade.SetSheet(1);
        // Twenty rows, because the balance test starts with a model of 20; the others copy only
        // the first 4 and need row 5 filled to prove that it stays behind.
        for (int r = 1; r <= 20; ++r) grade.SetTextRC(r, 1, "modelo " + std::to_string(r));
        grade.SetRowHeight(2, 400);
        grade.SetColWidth(3, 2000);
        grade.SetColHidden(4, true);
    }
    ProgressoRoteiro progresso;
    Pasta grade;
};

TEST_F(ExecucaoTeste, IniciaCopiaOModeloELimpaOResto) {
    // Sheet 2 is dirtied the way an earlier report would leave it: text far below the model,
    // another height for row 2 and two page breaks, all of which have to go.
    grade.SetSheet(2);
    grade.SetTextRC(300, 7, "relatório antigo");
    grade.SetRowHeight(2, 900);
    grade.AddRowPageBreak(40);
    grade.AddRowPageBreak(90);
    grade.SetSheet(1);
    // A break on the model sheet itself, which must not reach the report either:
    // NextRowPageBreak(0) below gives 0, no break at all.
    grade.AddRowPageBreak(3);
    grade.SetPrintFooter("Folha &P");

    IniciaRelatorio(*sessao, grade, 4, 12);
    EXPECT_EQ(grade.Sheet(), 2);
    EXPECT_FALSE(grade.Repaint());
    EXPECT_EQ(grade.TextRC(300, 7), "");
    EXPECT_EQ(grade.TextRC(4, 1), "modelo 4");
    EXPECT_EQ(grade.TextRC(5, 1), "");
    EXPECT_EQ(grade.RowHeight(2), 400);
    EXPECT_EQ(grade.ColWidth(3), 2000);
    EXPECT_TRUE(grade.ColHidden(4));
    EXPECT_EQ(grade.MaxCol(), 12);
    EXPECT_EQ(grade.NextRowPageBreak(0), 0);
    EXPECT_EQ(grade.PrintFooter(), "Folha &P");
    EXPECT_EQ(sessao->ModeloExecucao.LinhaInicialModelo, 4);
    EXPECT_EQ(sessao->ModeloExecucao.AlturasLinhaModelo[2], 400);
    ASSERT_FALSE(progresso.passos.empty());
    EXPECT_EQ(progresso.passos.front().tipo, 'A');

    progresso.passos.clear();
    // The same start with the last argument true must record no progress step of type 'A', the
    // type that came first in the run above; the steps are cleared before it so that only this
    // call counts.
    IniciaRelatorio(*sessao, grade, 4, 12, true);
    for (const auto& p : progresso.passos) EXPECT_NE(p.tipo, 'A');
}

TEST_F(ExecucaoTeste, RelatorioVazioOuComLinhas) {
    sessao->ParametrosRelatorio.Relatorio = 116;
    IniciaRelatorio(*sessao, grade, 4, 12);
    CopiaLinhaModelo(*sessao, grade, 2, 2);
    CopiaLinhaModelo(*sessao, grade, 3, 3);
    // The flag, and not the rows already copied, makes the report empty: rows 2 and 3 are there,
    // yet the end shows message 2069, goes back to sheet 1 and leaves RelatorioFinalizado false.
    sessao->ModeloExecucao.RelatorioComLinhas = false;
    FinalizaRelatorio(*sessao, grade, 3);
    EXPECT_EQ(Mensagens(), std::vector<int>{2069});
    EXPECT_EQ(grade.Sheet(), 1);
    EXPECT_FALSE(sessao->ModeloExecucao.RelatorioFinalizado);

    mensagens.Limpa();
    IniciaRelatorio(*sessao, grade, 4, 12);
    CopiaLinhaModelo(*sessao, grade, 2, 2);
    CopiaLinhaModelo(*sessao, grade, 3, 3);
    sessao->ModeloExecucao.RelatorioComLinhas = true;
    FinalizaRelatorio(*sessao, grade, 3);
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(grade.Sheet(), 2);
    EXPECT_EQ(grade.MaxRow(), 3);
    EXPECT_TRUE(grade.Repaint());
    // The print area joins the last row passed to FinalizaRelatorio (3) with the column count
    // passed to IniciaRelatorio (12), and row 1 repeats as the title.
    EXPECT_EQ(grade.Impressao().area, (planilha::Faixa{1, 1, 3, 12}));
    EXPECT_EQ(grade.Impressao().tituloLinha1, 1);
    EXPECT_EQ(grade.Impressao().tituloLinha2, 1);
    EXPECT_TRUE(sessao->ModeloExecucao.RelatorioFinalizado);
    int r = 0, c = 0;
    grade.GetActiveCell(r, c);
    EXPECT_EQ(r, 2);
}

TEST_F(ExecucaoTeste, BalancoComModeloDeVinteLinhas) {
    // Report 117 differs in two ways: without lines it still ends with no message, and a start
    // with 20 model rows ends with LinhaInicialModelo at 4.
    sessao->ParametrosRelatorio.Relatorio = 117;
    IniciaRelatorio(*sessao, grade, 20, 7);
    sessao->ModeloExecucao.RelatorioComLinhas = false;
    FinalizaRelatorio(*sessao, grade, 4);
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(sessao->ModeloExecucao.LinhaInicialModelo, 4);
    EXPECT_EQ(grade.MaxRow(), 4);
}

TEST_F(ExecucaoTeste, CodigosDoCabecalho) {
    Sessao& s = *sessao;
    s.ParametrosRelatorio.PaginaInicial = 10;
    // G005 gives the first page less one, 10 - 1 = 9, so that "&P+9" prints 10 on the first sheet;
    // the parameter itself must stay 10.
    EXPECT_EQ(ExpandeCodigosCabecalho(s, "Folha &P+{G005}"), "Folha &P+9");
    EXPECT_EQ(s.ParametrosRelatorio.PaginaInicial, 10);
    EXPECT_EQ(ExpandeCodigosCabecalho(s, "&P+{g005}"), "&P+9");  // small letters
    // five characters between the braces: the first four are the code, the rest stays
    EXPECT_EQ(ExpandeCodigosCabecalho(s, "[{G0050}]"), "[90}]");
    // a "{" without "}" takes the four characters after it
    EXPECT_EQ(ExpandeCodigosCabecalho(s, "x{G005"), "x9");
    EXPECT_EQ(ExpandeCodigosCabecalho(s, "x{G005abc"), "x9abc");
    EXPECT_EQ(ExpandeCodigosCabecalho(s, "&L&BSem códigos&R&P"), "&L&BSem códigos&R&P");
    // the company's name as a value: "&" doubled so that it prints as written
    db::Tabela& empresas = *s.TabEmpresas;
    // Edit with no Seek changes the record the table stands on, which has to be the open company
    // for E004 to read the new name.
    empresas.Edit();
    empresas.Define(db::campos::Empresas::Nome, db::Valor("Souza &Cia"));
    empresas.Update();
    grade.SetSheet(2);
    grade.SetPrintHeader("&L{E004}&R{e004}");
    ExpandeCabecalhoRodape(s, 1, grade);
    EXPECT_EQ(grade.PrintHeader(), "&LSouza &&Cia&RSouza &&Cia");
}

TEST_F(ExecucaoTeste, ValorQueReproduzOProprioCodigoTermina) {
    // a user message that holds its own code: the expansion ends with the code still in sight
    Sessao& s = *sessao;
    ASSERT_TRUE(s.TabMensagens);
    db::Tabela& t = *s.TabMensagens;
    t.AddNew();
    t.Define(db::campos::Mensagens::Codigo, db::Valor(7));
    t.Define(db::campos::Mensagens::Descricao, db::Valor("laço {M007}"));
    t.Update();
    // The code's three digits are the message number, so M007 finds record 7. The real check is
    // that this call returns at all; the text is only searched for "laço", as the number of
    // repeats left in it is not fixed here.
    const std::string r = ExpandeCodigosCabecalho(s, "{M007}");
    EXPECT_NE(r.find("laço"), std::string::npos);
}

TEST_F(ExecucaoTeste, ApostrofoInicialCai) {
    Sessao& s = *sessao;
    db::Tabela& t = *s.TabMensagens;
    t.AddNew();
    t.Define(db::campos::Mensagens::Codigo, db::Valor(8));
    t.Define(db::campos::Mensagens::Descricao, db::Valor("'0123"));
    t.Update();
    // The apostrophe at the start of the stored text is dropped while the zero after it stays, so
    // "'0123" comes out as "0123".
    EXPECT_EQ(ExpandeCodigosCabecalho(s, "<{M008}>"), "<0123>");
}

TEST_F(ExecucaoTeste, RodapeDoRelatorioExpandidoNoFim) {
    Sessao& s = *sessao;
    s.ParametrosRelatorio.PaginaInicial = 10;
    s.ParametrosRelatorio.Relatorio = 116;
    grade.SetSheet(1);
    grade.SetPrintFooter("Folha Número &P+{G005}");
    IniciaRelatorio(s, grade, 4, 5);
    s.ModeloExecucao.RelatorioComLinhas = true;
    FinalizaRelatorio(s, grade, 6);
    // The end expands the footer on sheet 2 only. Sheet 1 keeps the code, so a later run with
    // another first page can expand it afresh.
    EXPECT_EQ(grade.PrintFooter(), "Folha Número &P+9");
    EXPECT_EQ(grade.ImpressaoS(1).rodape, "Folha Número &P+{G005}");
}

}  // namespace
}  // namespace ledra
