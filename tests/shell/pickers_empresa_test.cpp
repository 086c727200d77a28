// The company picker's rules: which companies are listed, the cursor and code box, the two sort
// orders, and what a pick leaves in the hand-over variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "shell/SelecaoEmpresa.h"
#include "support/DireitosTeste.h"
#include "support/EmpresaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

// Runs the company picker against the fixture's real company table and a session whose rights the
// tests write by hand. ListaEmpresasUsuario filters the table by deletion mark, Sistemas and the
// user's release bit; SelecaoEmpresa puts the result in a grid when Carrega runs, so records and
// rights must be set before that call. Cursor, code box and sorting then act on the loaded grid.
// Seleciona, Enter and the right click answer Fecha or Fica and write the pick to the session,
// which is where the tests look for it.
class SelecaoEmpresaTeste : public EmpresaTeste {
protected:
    void SetUp() override {
        EmpresaTeste::SetUp();
        // company 7 of the fixture has no deletion mark: give it one, as every registered company has
        Marca(kEmpresaTeste, "N", "11111111");
        // BitUsuario picks both the bit in a company's release byte and the character in its
        // Sistemas text, counted from 1 at the left.
        sessao->BitUsuario = "1";
        // The three digits after the dash are the company where the cursor starts, here 007.
        sessao->PreferenciasUsuario[1] = "03/2012-007";
    }

    // A null deletado or sistemas leaves that field undefined in the new record, which is not the
    // same as writing an empty text.
    void Inclui(int codigo, const std::string& nome, const std::string& reduzido = "",
                const char* deletado = "N", const char* sistemas = "11111111") {
        db::Tabela& t = *sessao->TabEmpresas;
        t.AddNew();
        t.Define(campos::Empresas::Codigo, db::Valor(codigo));
        t.Define("Nome", db::Valor(nome));
        t.Define("NomeReduzido", db::Valor(reduzido));
        if (deletado) t.Define("Deletado", db::Valor(deletado));
        if (sistemas) t.Define("Sistemas", db::Valor(sistemas));
        t.Update();
    }
    // Seek works on the current index, so PrimaryKey is selected first, and it stays selected
    // afterwards. The ASSERT needs a void function, and its failure leaves only this helper, not
    // the calling test.
    void Marca(int codigo, const char* deletado, const char* sistemas) {
        db::Tabela& t = *sessao->TabEmpresas;
        t.Index("PrimaryKey");
        t.Seek("=", {codigo});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define("Deletado", deletado ? db::Valor(deletado) : db::Valor());
        t.Define("Sistemas", db::Valor(sistemas));
        t.Update();
    }
    // Keeps the order in which the listing returns the companies, so comparisons check order as
    // well as content.
    std::vector<int> Codigos() {
        std::vector<int> c;
        for (const EmpresaListada& e : ListaEmpresasUsuario(*sessao)) c.push_back(e.codigo);
        return c;
    }
};

TEST_F(SelecaoEmpresaTeste, ListaPeloBitDoUsuarioNoByteDeLiberacao) {
    Inclui(12, "Doze");
    // the release byte of company 12 is the character with code 64: bits 01000000
    sessao->DireitosUsuario = DireitosLiberando({kEmpresaTeste});
    // Release bytes start at offset 200, one for each company from code 1, so company 12 is at
    // offset 211. The value 64 sets only the second bit from the left: user 2 sees company 12 and
    // user 1 does not.
    sessao->DireitosUsuario[200 + 12 - 1] = static_cast<char>(64);
    sessao->BitUsuario = "2";
    Marca(kEmpresaTeste, "N", "11111111");
    EXPECT_EQ(Codigos(), std::vector<int>{12});
    sessao->BitUsuario = "1";
    EXPECT_EQ(Codigos(), std::vector<int>{kEmpresaTeste});
}

TEST_F(SelecaoEmpresaTeste, DeletadoSistemasECodigosForaDaFaixa) {
    struct Caso {
        int codigo;
        const char* deletado;
        const char* sistemas;
        bool listada;
    };
    // The expected list is 21, 22, 25. The fixture's own company stays out because the rights
    // below do not release it.
    const Caso casos[] = {
        {20, nullptr, "11111111", false},  // no deletion mark counts as deleted
        {21, "N", "11111111", true},
        {22, "X", "11111111", true},       // anything but "S" is not deleted
        {23, "S", "11111111", false},
        {24, "N", "01111111", false},      // the user's slot (1) in Sistemas is "0"
        {25, "N", "10000000", true},
        {1000, "N", "11111111", false},    // no company outside 1..999
        {0, "N", "11111111", false},
    };
    for (const Caso& c : casos) Inclui(c.codigo, "Empresa " + std::to_string(c.codigo), "", c.deletado, c.sistemas);
    sessao->DireitosUsuario = DireitosLiberando({20, 21, 22, 23, 24, 25});
    std::vector<int> esperado;
    for (const Caso& c : casos)
        if (c.listada) esperado.push_back(c.codigo);
    EXPECT_EQ(Codigos(), esperado);
}

TEST_F(SelecaoEmpresaTeste, ListagemDeixaTabEmpresasNaEmpresaAtiva) {
    Inclui(3, "Três");
    Inclui(9, "Nove");
    sessao->DireitosUsuario = DireitosLiberando({3, kEmpresaTeste, 9});
    sessao->TabEmpresas->Index("Nome");
    // Only the side effects matter here. The listing walks the same shared table, so it must put
    // back both the index and the current record, or other users of TabEmpresas would go on from
    // the wrong company.
    Codigos();
    db::Tabela& t = *sessao->TabEmpresas;
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.Campo("Código").ComoLong(), kEmpresaTeste);
    EXPECT_EQ(t.Index(), "Nome");
}

// With the fixture's company there are nine rows, by code: 2, 3, 5, 7, 9, 11, 15, 18, 21. The row
// numbers expected below follow from this order.
class GradeEmpresas : public SelecaoEmpresaTeste {
protected:
    void SetUp() override {
        SelecaoEmpresaTeste::SetUp();
        const std::vector<std::pair<int, const char*>> empresas = {
            {2, "Zeta Ltda"}, {3, "Alfa SA"}, {5, "Mu ME"}, {9, "Beta"}, {11, "Omega"}, {15, "Gama"}, {18, "Delta"}, {21, "Kapa"}};
        std::vector<int> todas{kEmpresaTeste};
        for (auto& [c, n] : empresas) {
            Inclui(c, n, std::string("R") + std::to_string(c));
            todas.push_back(c);
        }
        sessao->DireitosUsuario = DireitosLiberando({2, 3, 5, 7, 9, 11, 15, 18, 21});
        sel = std::make_unique<SelecaoEmpresa>(*sessao);
        // Leftover text lets CarregaNaEmpresaDaSessao see that loading clears the result.
        sessao->RetornoSelecao = "lixo";
        sel->Carrega();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a
        // picker that wants to close.
        ASSERT_FALSE(sel->FechaAoAtivar());
    }
    std::unique_ptr<SelecaoEmpresa> sel;
};

TEST_F(GradeEmpresas, CarregaNaEmpresaDaSessao) {
    planilha::Pasta& g = sel->Grade();
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    EXPECT_EQ(g.MaxRow(), 9);
    EXPECT_EQ(g.ColText(2), "Razão Social");
    EXPECT_EQ(g.TextRC(1, 1), "002");
    EXPECT_EQ(g.TextRC(4, 1), "007");
    EXPECT_EQ(g.TextRC(4, 2), kNomeEmpresaTeste);
    EXPECT_EQ(sel->LinhaCursor(), 4);
    EXPECT_EQ(sel->ColunaCursor(), 2);
    EXPECT_EQ(sel->TextoCodigo(), "007");
}

TEST_F(GradeEmpresas, EmpresaDaSessaoNaoListadaPoeOCursorNaUltimaLinha) {
    // Company 4 is not in the list. The cursor then goes to row 9, and the code box follows it to
    // 021 instead of keeping 004.
    sessao->PreferenciasUsuario[1] = "03/2012-004";
    SelecaoEmpresa outra(*sessao);
    outra.Carrega();
    EXPECT_EQ(outra.LinhaCursor(), 9);
    EXPECT_EQ(outra.TextoCodigo(), "021");
}

TEST_F(GradeEmpresas, CodigoDigitado) {
    // The typed number is padded to three digits and the cursor moves with it: company 5 is on row
    // 3.
    EXPECT_EQ(sel->DigitaCodigo("5"), "005");
    EXPECT_EQ(sel->LinhaCursor(), 3);
    EXPECT_EQ(sel->CodigoAtual(), 5);
    EXPECT_FALSE(sel->CodigoRecusado());
    EXPECT_TRUE(servicos.mensagens.Numeros().empty());
    // an unlisted number or no number is answered (113) and brings the previous code back
    for (const char* digitado : {"6", "abc", "999"}) {
        // Cleared on each turn, so every refusal is seen to give exactly one message.
        servicos.mensagens.chamadas.clear();
        EXPECT_EQ(sel->DigitaCodigo(digitado), "005") << digitado;
        EXPECT_EQ(sel->LinhaCursor(), 3) << digitado;
        EXPECT_TRUE(sel->CodigoRecusado()) << digitado;
        EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{113}) << digitado;
    }
}

TEST_F(GradeEmpresas, OrdenarDuasVezesVoltaAoCodigoNaMesmaEmpresa) {
    sel->DigitaCodigo("9");  // Beta
    sel->Ordena();
    EXPECT_EQ(sel->Ordem(), 2);
    planilha::Pasta& g = sel->Grade();
    EXPECT_EQ(g.TextRC(1, 2), "Alfa SA");
    EXPECT_EQ(g.TextRC(sel->LinhaCursor(), 1), "009");
    // By name Beta comes right after Alfa SA, so company 9 moves from row 5 to row 2. The cursor
    // follows the company, not the row number.
    EXPECT_EQ(sel->LinhaCursor(), 2);
    sel->Ordena();
    EXPECT_EQ(sel->Ordem(), 1);
    EXPECT_EQ(g.TextRC(1, 1), "002");
    EXPECT_EQ(g.TextRC(sel->LinhaCursor(), 1), "009");
    EXPECT_EQ(g.TextRC(sel->LinhaCursor(), 3), "R9");
}

TEST_F(GradeEmpresas, DuasFaixasDaoQuatroItens) {
    planilha::Pasta& g = sel->Grade();
    // The arguments are first row, first column, last row, last column. Rows 3 to 5 and row 9 give
    // four companies, and a row counts once however many of its columns are marked.
    g.SetSelection(3, 2, 5, 2);
    g.AddSelection(9, 1, 9, 3);
    EXPECT_EQ(sel->Seleciona(), SelecaoEmpresa::Resultado::Fecha);
    const std::vector<std::string> esperado = {"005Mu ME", "007" + std::string(kNomeEmpresaTeste), "009Beta", "021Kapa"};
    EXPECT_EQ(sessao->ItensSelecionados, esperado);
    // RetornoSelecao holds the first item, while IndiceSelecao holds the code of the last one.
    EXPECT_EQ(sessao->RetornoSelecao, "005Mu ME");
    EXPECT_EQ(sessao->IndiceSelecao, 21);
}

TEST_F(GradeEmpresas, CliqueDireitoLevaOCursorEEscolhe) {
    // Row 20000 is clipped to the last row, 9, before the pick.
    EXPECT_EQ(sel->CliqueDireito(20000, 0), SelecaoEmpresa::Resultado::Fecha);
    EXPECT_EQ(sessao->RetornoSelecao, "021Kapa");
    EXPECT_EQ(sel->LinhaCursor(), 9);
    // With AbertoParaEdicao set, neither the right click nor Enter picks anything, and the result
    // stays empty.
    sessao->AbertoParaEdicao = true;
    SelecaoEmpresa edicao(*sessao);
    edicao.Carrega();
    sessao->RetornoSelecao.clear();
    EXPECT_EQ(edicao.CliqueDireito(1, 1), SelecaoEmpresa::Resultado::Fica);
    EXPECT_EQ(edicao.Enter(), SelecaoEmpresa::Resultado::Fica);
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
}

TEST_F(GradeEmpresas, FecharEsvaziaEDescarregaGuardaALinha) {
    sessao->IndiceSelecao = 33;
    sel->DigitaCodigo("11");
    sel->Fecha();
    sel->Descarrega();
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    EXPECT_EQ(sessao->IndiceSelecao, 0);
    // Company 11 is on row 6. Descarrega stores the cursor row even though Fecha has emptied the
    // result.
    EXPECT_EQ(sessao->LinhaPorFormulario[ID_SELECT_EMPRESA], 6);
}

TEST_F(SelecaoEmpresaTeste, NovecentasLinhasRecusadasOitocentasENoventaENoveAceitas) {
    std::vector<int> codigos;
    db::Tabela& t = *sessao->TabEmpresas;
    // One transaction around the 998 inserts keeps each of them from being committed separately.
    sessao->Conexao->BeginTrans();
    for (int c = 1; c <= 999; ++c) {
        // The fixture already holds this company, so adding it again would repeat its code.
        if (c == kEmpresaTeste) continue;
        t.AddNew();
        t.Define(campos::Empresas::Codigo, db::Valor(c));
        t.Define("Nome", db::Valor("E" + Format(c, "000")));
        t.Define("Deletado", db::Valor("N"));
        t.Define("Sistemas", db::Valor("11111111"));
        t.Update();
    }
    sessao->Conexao->CommitTrans();
    sessao->DireitosUsuario = DireitosLiberando({});
    // 0x80 is the leftmost bit, the one of user 1. Company 999 lands at offset 1198.
    for (int c = 1; c <= 999; ++c) sessao->DireitosUsuario[static_cast<size_t>(200 + c - 1)] = static_cast<char>(0x80);
    SelecaoEmpresa sel(*sessao);
    sel.Carrega();
    ASSERT_EQ(sel.Grade().MaxRow(), 999);
    // 900 rows are one too many: message 1350 appears, the window stays and nothing is handed
    // over. Codes run from 1 without gaps, so row and code are equal and the 899 rows accepted
    // next end in code 899.
    sel.Grade().SetSelection(1, 1, 900, 1);
    EXPECT_EQ(sel.Seleciona(), SelecaoEmpresa::Resultado::Fica);
    EXPECT_TRUE(servicos.mensagens.Mostrou(1350));
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    sel.Grade().SetSelection(1, 1, 899, 1);
    EXPECT_EQ(sel.Seleciona(), SelecaoEmpresa::Resultado::Fecha);
    EXPECT_EQ(sessao->ItensSelecionados.size(), 899u);
    EXPECT_EQ(sessao->IndiceSelecao, 899);
}

TEST_F(SelecaoEmpresaTeste, ListaVaziaNaoDevolveEmpresa) {
    sessao->DireitosUsuario = DireitosLiberando({});
    SelecaoEmpresa sel(*sessao);
    sel.Carrega();
    EXPECT_TRUE(sel.Vazia());
    // An empty list still has one row, kept hidden, and the code box shows 001. Callers must
    // therefore test Vazia() or the empty result, not the row count or the code.
    EXPECT_EQ(sel.Grade().MaxRow(), 1);
    EXPECT_TRUE(sel.Grade().RowHidden(1));
    EXPECT_EQ(sel.TextoCodigo(), "001");
    // A stale index shows that an empty pick resets it to 0 while still closing the window.
    sessao->IndiceSelecao = 5;
    sessao->ItensSelecionados = {"antigo"};
    EXPECT_EQ(sel.Seleciona(), SelecaoEmpresa::Resultado::Fecha);
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    EXPECT_EQ(sessao->IndiceSelecao, 0);
    EXPECT_EQ(sel.CliqueDireito(1, 2), SelecaoEmpresa::Resultado::Fecha);
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
}

}  // namespace
}  // namespace ledra::teste
