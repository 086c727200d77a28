// The balance viewer's figures: the year sheets, the list of centres and the centres view with
// its buttons.
#include <gtest/gtest.h>

#include "chart/VisorSaldos.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/SaldosTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using visor::VisorSaldos;

constexpr int PrevPlano(int m) { return db::PosicaoMesPlano(m, db::ColunaMes::Previsto); }
constexpr int DebPlano(int m) { return db::PosicaoMesPlano(m, db::ColunaMes::Debito); }

// Account 3 is the analytic account the centres hang from. Centres 01, 01.001 and 01.002 are
// registered here, while 07.007 and 09.999, used by the tests, are not, which gives the cases of a
// centre without a register entry or without a balance row.
class VisorSaldosTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        // The row counts and lists checked below hold only if the balances by centre are just the
        // ones each test inserts.
        Esvazia(*sessao->Fonte.TabSaldosCentro);
        IncluiConta(2, "11000", "1.1", "Circulante", "S");
        IncluiConta(3, "11001", "1.1.01.0001", "Caixa geral", "A");
        IncluiCentro("01");
        IncluiCentro("01.001");
        IncluiCentro("01.002");
    }
    // Edit works on the current record, so the seek must have found the account first. A failed
    // ASSERT leaves only this helper, and the test calling it goes on.
    void DefinePlano(long conta, int campo, double valor) {
        ASSERT_TRUE(Plano().Aberta());
        db::Tabela& p = Plano();
        p.Index("PrimaryKey");
        p.Seek("=", {db::Valor(conta)});
        ASSERT_FALSE(p.NoMatch());
        p.Edit();
        p.Define(campo, db::Valor(valor));
        p.Update();
    }
    void DefineTexto(long conta, int campo, const std::string& t) {
        db::Tabela& p = Plano();
        p.Index("PrimaryKey");
        p.Seek("=", {db::Valor(conta)});
        p.Edit();
        p.Define(campo, db::Valor(t));
        p.Update();
    }
    // The pairs are addressed by field position, so this relies on LinhaSaldoCentros giving them
    // in the table's field order. Month 3 is the active month, the one the centres view shows in
    // mode 2.
    void LinhaCentro(long conta, const std::string& centro, double saldoInicial = 0, double previstoMes3 = 0) {
        std::vector<std::pair<int, db::Valor>> linha = LinhaSaldoCentros(conta, centro);
        linha[campos::SaldoCentros::SaldoInicial].second = db::Valor(saldoInicial);
        linha[db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto)].second = db::Valor(previstoMes3);
        Insere(*sessao->Fonte.TabSaldosCentro, linha);
    }
};

TEST(DiferencaPrevisto, ZeroBudgetOrMovementHidesTheDifference) {
    struct Caso {
        double previsto, movimento, esperado;
    } casos[] = {
        {100, 0, 0},          // a shortfall of the whole budget shows 0, as the viewer always did
        {0, 40, 0},
        {100, 40, 60},
        {40, 100, -60},
        {1.123456789, 0.1, 1.02346},  // five decimals, not two
    };
    // The difference is budget minus movement, so 40 against 100 gives -60. When either is zero
    // the result is 0: a movement of 40 without budget does not show -40. In the last case
    // 1.023456789 becomes 1.02346.
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(visor::DiferencaPrevisto(c.previsto, c.movimento), c.esperado)
            << c.previsto << " - " << c.movimento;
}

TEST_F(VisorSaldosTeste, BudgetViewWritesBudgetMovementAndDifference) {
    DefinePlano(3, campos::Plano::SaldoInicial, 250.0);
    DefinePlano(3, PrevPlano(1), 100.0);
    DefinePlano(3, PrevPlano(2), 100.0);
    DefinePlano(3, DebPlano(2), 40.0);
    VisorSaldos v(*sessao);
    // Mode 2 writes on sheet 2, where row 2 holds the opening balance and month m is on row m + 2:
    // January on 3, February on 4, March on 5. Columns 2, 3 and 4 are budget, movement and
    // difference.
    const std::string titulo = v.MostraSaldos(3, "11001", 2);
    EXPECT_EQ(titulo, "Previsão orçamentária de 2024");
    auto& p = v.Pasta();
    EXPECT_EQ(p.Sheet(), visor::FolhaPrevisao);
    int r = 0, c = 0;
    p.GetActiveCell(r, c);
    EXPECT_EQ(r, 3 + 2);  // March, the active month
    EXPECT_EQ(c, 4);
    EXPECT_DOUBLE_EQ(p.NumberSRC(2, 2, 3), 250.0);
    EXPECT_DOUBLE_EQ(p.NumberSRC(2, 3, 2), 100.0);  // January: budget 100, movement 0
    EXPECT_DOUBLE_EQ(p.NumberSRC(2, 3, 3), 0.0);
    // January has a budget of 100 and no movement, so the zero rule applies and the difference is
    // 0, not 100.
    EXPECT_DOUBLE_EQ(p.NumberSRC(2, 3, 4), 0.0);
    EXPECT_DOUBLE_EQ(p.NumberSRC(2, 4, 3), 40.0);  // February
    EXPECT_DOUBLE_EQ(p.NumberSRC(2, 4, 4), 60.0);
}

TEST_F(VisorSaldosTeste, YearViewOfAccountAndOfOneOfItsCentres) {
    DefinePlano(3, campos::Plano::SaldoInicial, 100.0);
    DefinePlano(3, DebPlano(1), 30.0);
    DefineTexto(3, campos::Plano::FlagCentro, "S");
    LinhaCentro(3, "00.000", 70.0);
    LinhaCentro(3, "01.001", 30.0);
    VisorSaldos v(*sessao);
    EXPECT_EQ(v.MostraSaldos(3, "11001", 1), "Saldos mensais de 2024");
    auto& p = v.Pasta();
    EXPECT_DOUBLE_EQ(p.NumberSRC(1, 2, 4), 100.0);
    EXPECT_DOUBLE_EQ(p.NumberSRC(1, 3, 2), 30.0);
    // The balance column runs on from the opening balance: 100 plus January's debit of 30 gives
    // 130.
    EXPECT_DOUBLE_EQ(p.NumberSRC(1, 3, 4), 130.0);
    // a centre's year
    v.MostraSaldos(3, "01.001", 1);
    // The second argument picks the source: the account's own code shows the chart's figures, a
    // centre's code that centre's balance row. Here 30 replaces the 100 of the call before.
    EXPECT_DOUBLE_EQ(p.NumberSRC(1, 2, 4), 30.0);
    // The centre has no movement, and its zero is written over the account's 30; otherwise the
    // sheet would mix two sources.
    EXPECT_DOUBLE_EQ(p.NumberSRC(1, 3, 2), 0.0);
    // mode 3 writes only the opening balance: the month rows keep what the sheet held
    p.SetNumberSRC(3, 5, 4, 99.0);
    v.MostraSaldos(3, "11001", 3);
    EXPECT_DOUBLE_EQ(p.NumberSRC(3, 2, 4), 100.0);
    EXPECT_DOUBLE_EQ(p.NumberSRC(3, 5, 4), 99.0);
    // a centre row that does not exist: its message, nothing written
    mensagens.Limpa();
    EXPECT_EQ(v.MostraSaldos(3, "09.999", 1), "");
    EXPECT_TRUE(mensagens.Mostrou(1129));
}

TEST_F(VisorSaldosTeste, ListOfTheAccountAndItsCentres) {
    // Starts as the opposite of the expected answer, so the check below proves that ListaCentros
    // sets it even when there are no centres.
    bool habilitada = true;
    VisorSaldos v(*sessao);
    auto itens = v.ListaCentros(3, habilitada);
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0], " 11001 - Caixa geral");
    EXPECT_FALSE(habilitada);

    DefineTexto(3, campos::Plano::FlagCentro, "S");
    LinhaCentro(3, "00.000");
    LinhaCentro(3, "01.001");
    LinhaCentro(3, "07.007");  // not in the register
    itens = v.ListaCentros(3, habilitada);
    EXPECT_TRUE(habilitada);
    // The list follows the account's balance rows, not the register: 01.002 is registered but has
    // no row here and is left out, while 07.007 stays with an empty description. Only the
    // account's own line starts with a blank.
    EXPECT_EQ(itens, (std::vector<std::string>{" 11001 - Caixa geral", "00.000 - Ajuste na distribuição de contas.",
                                               "01.001 - Centro 01.001", "07.007 - "}));
}

TEST_F(VisorSaldosTeste, CentresViewOfAnAccountWithoutCentres) {
    VisorSaldos v(*sessao);
    const auto e = v.MostraCentros(3, 3, true, true);
    EXPECT_EQ(e.Titulo, "Centros: Saldos iniciais de 2024");
    // The count includes the heading, so 1 means no centre at all.
    EXPECT_EQ(e.Linhas, 1);
    EXPECT_FALSE(e.Linha2Visivel);
    EXPECT_EQ(e.CursorLinha, 5);
    EXPECT_EQ(e.CursorColuna, 3);
    // Without centres there is nothing to delete, but centres can be inserted or copied to the
    // account. Once it has one, as in the next test, copying is off and deleting is on.
    EXPECT_TRUE(e.Inserir);
    EXPECT_TRUE(e.Copiar);
    EXPECT_FALSE(e.Excluir);
    EXPECT_TRUE(e.EdicaoNaCelula);
    EXPECT_EQ(v.Pasta().Sheet(), visor::FolhaCcuInicial);
    EXPECT_EQ(v.Pasta().MaxRowS(6), 1);
    // Row 2 is kept for the catch-all centre 00.000 and is hidden when the account has no such
    // row.
    EXPECT_TRUE(v.Pasta().RowHidden(2));
    EXPECT_EQ(e.TextoConta, "11001 - Caixa geral");
    EXPECT_EQ(e.CorConta, 0);
}

TEST_F(VisorSaldosTeste, CentresViewRowsKeysAndButtons) {
    DefineTexto(3, campos::Plano::FlagCentro, "S");
    LinhaCentro(3, "00.000", 12.5);
    VisorSaldos v(*sessao);
    auto e = v.MostraCentros(3, 3, true, true);
    EXPECT_EQ(e.Linhas, 2);
    EXPECT_TRUE(e.Linha2Visivel);
    EXPECT_EQ(e.CursorLinha, 3);
    EXPECT_TRUE(e.Excluir);
    EXPECT_FALSE(e.Copiar);
    auto& p = v.Pasta();
    EXPECT_EQ(p.TextSRC(6, 2, 1), "00.000");
    EXPECT_DOUBLE_EQ(p.NumberSRC(6, 2, 3), 12.5);
    // Columns 5 and 6 hold the key of the balance row, account code and centre code.
    EXPECT_DOUBLE_EQ(p.NumberSRC(6, 2, 5), 3.0);
    EXPECT_EQ(p.TextSRC(6, 2, 6), "00.000");

    // centres without the catch-all: row 2 hidden, the first centre on row 3; a centre the register
    // lacks is shown as undefined with 0
    Esvazia(*sessao->Fonte.TabSaldosCentro);
    LinhaCentro(3, "01.001", 5.0);
    LinhaCentro(3, "07.007", 9.0);
    e = v.MostraCentros(3, 3, true, true);
    EXPECT_FALSE(e.Linha2Visivel);
    // Heading, hidden row 2 and two centres make 4: the hidden row still counts.
    EXPECT_EQ(e.Linhas, 4);
    EXPECT_EQ(p.TextSRC(6, 3, 1), "01.001");
    EXPECT_EQ(p.TextSRC(6, 4, 2), visor::TextoIndefinido);
    EXPECT_DOUBLE_EQ(p.NumberSRC(6, 4, 3), 0.0);
    // The key columns are filled even for an undefined centre, so its row still names the record
    // it came from.
    EXPECT_EQ(p.TextSRC(6, 4, 6), "07.007");

    // mode 2: description, movement and budget of the active month, editing allowed
    Esvazia(*sessao->Fonte.TabSaldosCentro);
    LinhaCentro(3, "00.000", 0, 44.0);
    e = v.MostraCentros(3, 2, true, true);
    EXPECT_EQ(p.Sheet(), visor::FolhaCcuPrevisao);
    EXPECT_EQ(p.TextSRC(5, 2, 1), "Ajuste na distribuição de contas.");
    EXPECT_DOUBLE_EQ(p.NumberSRC(5, 2, 3), 44.0);
    // In mode 2 the amounts can be edited, but centres can be neither inserted here nor taken from
    // the account's opening balances view.
    EXPECT_FALSE(e.Inserir);
    EXPECT_TRUE(e.EdicaoNaCelula);
    // edit mode off: nothing enabled
    e = v.MostraCentros(3, 3, false, true);
    EXPECT_FALSE(e.Inserir || e.Excluir || e.Copiar || e.EdicaoNaCelula);
}

TEST_F(VisorSaldosTeste, SyntheticAndMarkedAccountsLockThePanel) {
    VisorSaldos v(*sessao);
    // Edit mode is on, as in the tests above, so it is the synthetic account alone that turns
    // everything off.
    auto e = v.MostraCentros(2, 3, true, true);
    EXPECT_FALSE(e.Inserir || e.Excluir || e.Copiar || e.EdicaoNaCelula);
    EXPECT_EQ(e.CorConta, 0xFF0000);
    EXPECT_FALSE(e.NegritoConta);
    e = v.MostraCentros(1, 3, true, true);  // the root of group 1
    EXPECT_EQ(e.CorConta, 0x800000);
    EXPECT_TRUE(e.NegritoConta);
    EXPECT_EQ(e.FundoConta, 0xE0E0E0);
    DefineTexto(3, campos::Plano::Deletado, "S");
    // The same call on this account without the mark allowed inserting and copying, so the mark is
    // what takes them away.
    e = v.MostraCentros(3, 3, true, true);
    EXPECT_FALSE(e.Inserir || e.Excluir || e.Copiar);
    EXPECT_EQ(e.CorConta, 255);
    EXPECT_TRUE(e.RiscadoConta);
}

}  // namespace
}  // namespace ledra::teste
