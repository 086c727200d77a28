// The referential chart relation: the chart chosen last, the shipped charts, relating by double
// click and by typing, and storing the relations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/PlanoReferencial.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "support/DireitosTeste.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
using namespace referencial;

// Four accounts join the one the base fixture already holds, so the company's grid has five rows.
// Accounts 2 and 4 are of type S, 3 and 5 of type A, which gives a double click accounts of both
// types to take or pass over.
class PlanoReferencialTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        sessao->DireitosUsuario = TodosOsDireitos({kEmpresa});
        // An output stream creates no directories: without this folder Escreve would leave no
        // file, and the cases of ChartChosenLast would get the answer for a missing one.
        fs::create_directories(sessao->PastaPrograma);
        IncluiConta(2, "11000", "1.1", "Circulante", "S");
        IncluiConta(3, "11001", "1.1.01.0001", "Caixa geral", "A");
        IncluiConta(4, "20000", "2", "PASSIVO", "S");
        IncluiConta(5, "21001", "2.1.01.0001", "Fornecedores", "A");
    }
    // Each call replaces the whole file. Binary mode keeps the line ends of the cases byte for
    // byte, and the temporary stream closes at the end of the statement, so the text is written
    // before EscolhaInicial reads it.
    void Escreve(const std::string& conteudo) {
        std::ofstream(CaminhoEscolha(*sessao), std::ios::binary) << conteudo;
    }
    std::string Le(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Reads the stored field and not the grid, so it shows what Grava wrote. It moves the chart's
    // current record and does not check the seek, so the account must exist.
    db::Valor Referencia(long conta) {
        Plano().Index("PrimaryKey");
        Plano().Seek("=", {db::Valor(conta)});
        return Plano().Campo(campos::Plano::ReferenciaPLC);
    }
    // The whole text of column 1 must match, so 1.1 does not stop at 1.1.01.0001. Grid rows count
    // from 1, which leaves 0 for an account that is not there.
    int Linha(RelacaoReferencial& r, const std::string& conta) {
        for (int i = 1; i <= r.Linhas(); ++i)
            if (r.Empresa().TextSRC(1, i, 1) == conta) return i;
        return 0;
    }
};

TEST_F(PlanoReferencialTeste, ChartChosenLast) {
    EXPECT_EQ(EscolhaInicial(*sessao), 1);  // no file: the first chart
    struct Caso {
        const char* conteudo;
        int esperado;
    } casos[] = {{" 4 \r\n", 4}, {"10", 10}, {" 0 \r\n", 0}, {" 11 \r\n", 0}, {"-3\r\n", 0}, {"xyz\r\n", 0}, {"", 0}};
    // Blanks and line ends around the number are ignored. 10 is the last number accepted: 11 gives
    // 0, as do 0, -3 and letters. An empty file gives 0 too, unlike a missing one, which gives 1.
    for (const auto& c : casos) {
        Escreve(c.conteudo);
        EXPECT_EQ(EscolhaInicial(*sessao), c.esperado) << c.conteudo;
    }
    GravaEscolha(*sessao, 7);
    EXPECT_EQ(Le(CaminhoEscolha(*sessao)), " 7 \r\n");
}

TEST_F(PlanoReferencialTeste, ShippedChartIsInstalledAndRead) {
    // The answer counts what this call installed. Only a minimum is asked, so the test still holds
    // when more charts are shipped.
    EXPECT_GE(InstalaPlanosReferenciais(*sessao), 1);
    EXPECT_EQ(InstalaPlanosReferenciais(*sessao), 0);  // nothing twice
    ASSERT_TRUE(fs::exists(CaminhoPlano(*sessao, 1)));
    RelacaoReferencial r(*sessao);
    r.Carrega();
    ASSERT_TRUE(r.EscolhePlano(1));
    EXPECT_EQ(Le(CaminhoEscolha(*sessao)), " 1 \r\n");
    auto& ref = r.Referencial();
    EXPECT_EQ(ref.TextSRC(1, 1, 1), "1");
    EXPECT_EQ(ref.TextSRC(1, 1, 3), "S");
    // The group column carries the digit on row 1 and is empty on row 2, still inside group 1. The
    // jumps below answer a row, or 0 for a digit the chart has no group for.
    EXPECT_EQ(ref.TextSRC(1, 1, ColGrupo), "1");
    EXPECT_EQ(ref.TextSRC(1, 2, ColGrupo), "");
    EXPECT_GT(r.LinhaSaltoReferencial('2'), 1);
    EXPECT_EQ(r.LinhaSaltoReferencial('9'), 0);
    // a chart that is not there: 24 with its path, the grid and the choice stay
    mensagens.Limpa();
    EXPECT_FALSE(r.EscolhePlano(9));
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{24});
    EXPECT_EQ(mensagens.chamadas[0].textos[0], CaminhoPlano(*sessao, 9).string());
    EXPECT_EQ(ref.TextSRC(1, 1, 1), "1");
    EXPECT_EQ(Le(CaminhoEscolha(*sessao)), " 1 \r\n");
}

TEST_F(PlanoReferencialTeste, LoadingWarnsOnceAboutNullRelations) {
    RelacaoReferencial r(*sessao);
    EXPECT_EQ(r.Carrega(), 5);
    EXPECT_TRUE(r.RelacaoNula());
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1004});
    EXPECT_EQ(r.NivelAcesso(), 1);
    EXPECT_EQ(r.Empresa().TextSRC(1, 1, 1), "1");
    EXPECT_EQ(r.Empresa().TextSRC(1, 1, ColTipo), "S");
    // The code column ties a grid row to its chart record: classification 2 is account 4, so the
    // two numbers must not be confused.
    EXPECT_EQ(r.Empresa().NumberSRC(1, Linha(r, "2"), ColCodigo), 4.0);
    EXPECT_EQ(r.LinhaSaltoEmpresa('2'), Linha(r, "2"));
    EXPECT_EQ(r.LinhaSaltoEmpresa('3'), 0);
    // Finding Null relations does not count as a change; the grid is still as it was read.
    EXPECT_FALSE(r.Alterado());
}

// The warning about Null relations waits for the person with the chart read and let go: another
// station's save of the chart, made while the warning is open, goes in at once.
TEST_F(PlanoReferencialTeste, TheWarningHoldsNoReadOfTheChart) {
    OutraEstacao b(raiz, kEmpresa, kAno);
    ASSERT_TRUE(b.Aberta() && AbreFonte(b.s, false));
    // Opening the tables leaves reads of this station's own; they are let go so that they play no
    // part in the save below.
    b.s.Conexao->LiberaLeituras();
    MensagensComAcao<> caixa;
    // Cleared only after the commit, so the test also fails when the warning never comes and the
    // save is never tried.
    std::string falha = "the other station did not save";
    // Runs inside Carrega, at the moment the message is shown. A failure is kept as text here
    // instead of travelling up through Carrega, and the last line checks it.
    caixa.aoMostrar = [&](int numero) {
        if (numero != 1004) return;
        try {
            db::Transacao t(*b.s.Conexao);
            db::Tabela& p = *b.s.Fonte.TabPlano;
            p.Index("PrimaryKey");
            p.Seek("=", {db::Valor(5L)});
            p.Edit();
            p.Define(campos::Plano::Descricao, db::Valor("Fornecedores gravados"));
            p.Update();
            t.Confirma();
            falha.clear();
        } catch (const std::exception& e) {
            falha = e.what();
        }
        b.s.Conexao->LiberaLeituras();
    };
    sessao->Mensagens = &caixa;
    RelacaoReferencial r(*sessao);
    EXPECT_EQ(r.Carrega(), 5);
    // The session outlives this local box, so its pointer goes back to the fixture's messages
    // before the box is destroyed.
    sessao->Mensagens = &mensagens;
    EXPECT_EQ(caixa.Numeros(), std::vector<int>{1004});
    EXPECT_EQ(falha, "");
}

TEST_F(PlanoReferencialTeste, DoubleClickRelatesOnlyAccountsOfTheSameType) {
    InstalaPlanosReferenciais(*sessao);
    RelacaoReferencial r(*sessao);
    r.Carrega();
    ASSERT_TRUE(r.EscolhePlano(1));
    const std::vector<planilha::Faixa> todas{{1, 1, r.Linhas(), 2}};
    // row 2 of the chart is synthetic "1.01"
    r.RelacionaDuploClique(2, todas);
    EXPECT_TRUE(r.Alterado());
    // The range covers every account, yet only those of the chart row's own type take it: 1.1 is
    // synthetic and gets 1.01, while the analytic 1.1.01.0001 stays empty.
    EXPECT_EQ(r.Empresa().TextSRC(1, Linha(r, "1.1"), 3), "1.01");
    EXPECT_EQ(r.Empresa().TextSRC(1, Linha(r, "1.1.01.0001"), 3), "");
    // an analytic row (empty column 3) relates only the analytic accounts, in every range
    const std::vector<planilha::Faixa> duas{{Linha(r, "1.1.01.0001"), 1, Linha(r, "1.1.01.0001"), 1},
                                            {Linha(r, "2.1.01.0001"), 1, Linha(r, "2.1.01.0001"), 1}};
    r.RelacionaDuploClique(4, duas);
    EXPECT_EQ(r.Empresa().TextSRC(1, Linha(r, "1.1.01.0001"), 3), "1.01.01.01.00");
    EXPECT_EQ(r.Empresa().TextSRC(1, Linha(r, "2.1.01.0001"), 3), "1.01.01.01.00");
    // a heading does nothing
    r.RelacionaDuploClique(0, todas);
    EXPECT_EQ(r.Empresa().TextSRC(1, Linha(r, "1.1"), 3), "1.01");
}

TEST_F(PlanoReferencialTeste, ConsultationCannotRelateByDoubleClick) {
    // Positions count from 0, so command 177 sits at 176. SetUp granted every right, so this
    // letter alone moves the access level from 1 to 2.
    sessao->DireitosUsuario[176] = 'C';  // command 177
    InstalaPlanosReferenciais(*sessao);
    RelacaoReferencial r(*sessao);
    r.Carrega();
    ASSERT_TRUE(r.EscolhePlano(1));
    EXPECT_EQ(r.NivelAcesso(), 2);
    r.RelacionaDuploClique(2, {{1, 1, r.Linhas(), 2}});
    EXPECT_FALSE(r.Alterado());
    EXPECT_EQ(r.Empresa().TextSRC(1, Linha(r, "1.1"), 3), "");
}

TEST_F(PlanoReferencialTeste, StoringWritesChangedRowsOnceAndNullFieldsWithAValue) {
    RelacaoReferencial r(*sessao);
    r.Carrega();
    // No referential chart was chosen here: typed text is taken as it stands, and for both types
    // of account, since the range holds a synthetic and an analytic one.
    r.RelacionaDigitado("9.99", {{Linha(r, "1.1"), 1, Linha(r, "1.1.01.0001"), 3}});
    EXPECT_EQ(r.Empresa().TextSRC(1, Linha(r, "1.1"), 3), "9.99");
    ASSERT_TRUE(r.Grava());
    EXPECT_FALSE(r.Alterado());
    EXPECT_EQ(r.GravadasUltima(), 2);
    EXPECT_EQ(Referencia(2).ComoTexto(), "9.99");
    EXPECT_EQ(Referencia(3).ComoTexto(), "9.99");
    EXPECT_TRUE(Referencia(4).Nulo());  // an empty cell leaves a Null field alone
    // The first store took its rows off the list of changes, so storing again succeeds and writes
    // 0 rows.
    ASSERT_TRUE(r.Grava());
    EXPECT_EQ(r.GravadasUltima(), 0);
    // emptying a relation stores the empty text
    r.RelacionaDigitado("", {{Linha(r, "1.1"), 1, Linha(r, "1.1"), 1}});
    ASSERT_TRUE(r.Grava());
    EXPECT_EQ(r.GravadasUltima(), 1);
    EXPECT_EQ(Referencia(2), db::Valor(""));
}

TEST_F(PlanoReferencialTeste, FailedStoreIsReportedAndKeepsTheChanges) {
    RelacaoReferencial r(*sessao);
    r.Carrega();
    // The change has to be pending before the table is closed, or Grava would have nothing to
    // write and no reason to fail.
    r.RelacionaDigitado("1.01", {{1, 1, 1, 1}});
    sessao->Fonte.TabPlano->Fecha();
    EXPECT_FALSE(r.Grava());
    // The failure comes back as false and an entry in the error log, not as an exception, and the
    // relation stays marked as unsaved.
    EXPECT_TRUE(r.Alterado());
    EXPECT_FALSE(erros.registros.empty());
}

}  // namespace
}  // namespace ledra::teste
