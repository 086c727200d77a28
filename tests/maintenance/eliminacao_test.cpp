// The removal of marked rows: the three passes with what they keep and report, their scope
// refusals, and a pass that fails half-way (rolled back whole).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/Somatoria.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/TravaEscrita.h"
#include "data/Localiza.h"
#include "maintenance/Eliminacao.h"
#include "maintenance/ManutencaoTeste.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "support/SaldosTeste.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
using db::Valor;

// Seeds a small set of books through the inherited helpers, puts the delete mark on chosen rows,
// runs a removal, then compares the surviving rows, the message numbers gathered in catalogo and
// the report lines. The passes are mostly called directly; Executa wraps the same passes with the
// rights check, the question and the exclusive opening, and answers with a ResultadoManutencao. A
// direct pass returns true for a refused scope too and false when a write fails, so the messages
// are what tell a refusal from a removal. The tests and elim share sessao: a month closed or
// changed there counts from the next call on. The active month is March 2024 unless a test moves
// it.
class EliminacaoTest : public ManutencaoTeste {
protected:
    void SetUp() override {
        ManutencaoTeste::SetUp();
        // Has to follow the base SetUp, since the object is built from the session that *sessao
        // dereferences.
        elim = std::make_unique<Eliminacao>(*sessao);
    }
    // Only sets the field to "S"; the row stays in its table until a pass takes it, so a test can
    // mark first and choose the scope later.
    void Marca(long registro) { DefineLancamento(registro, C::Lancamentos::Deletado, Valor("S")); }
    void MarcaConta(long conta) { DefinePlano(conta, C::Plano::Deletado, Valor("S")); }
    // Counts straight from the splits table by entry number, so splits left behind by a removed
    // entry would still be found.
    long Divisoes(long registro) {
        return Conta("SELECT count(*) FROM " + sessao->Fonte.BancoLancamentos->NomeQualificado("Centros") +
                     " WHERE Lançamento = " + std::to_string(registro));
    }
    bool Existe(long registro) { return LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true); }
    bool ExisteConta(long conta) { return LocalizaConta(*sessao, Valor(conta), 3, true); }
    // The locate call comes first because it places TabCapaLote on the cover that Edit then
    // changes. A failed ASSERT_TRUE leaves this helper alone, not the calling test, which would go
    // on with the cover unmarked.
    void MarcaCapa(int mes, int lote) {
        ASSERT_TRUE(LocalizaCapaLote(*sessao, 1, mes, lote, true));
        db::Tabela& c = *sessao->Fonte.TabCapaLote;
        c.Edit();
        c.Define(C::CapaLote::Deletado, Valor("S"));
        c.Update();
    }
    // Fills in the option and leaves the limits at their defaults; a test that uses a date, batch
    // or account range sets both ends itself.
    EscopoEliminacao Escopo(int opcao) {
        EscopoEliminacao e;
        e.Opcao = opcao;
        return e;
    }

    std::unique_ptr<Eliminacao> elim;
};

TEST_F(EliminacaoTest, EntriesGoWithTheirSplitsWhilePostedAndClosedMonthEntriesStay) {
    ContasBasicas();
    const long janeiro = LancamentoCompleto(1, 10, 1, 3, 4, 10.0);
    const long fevereiro = LancamentoCompleto(2, 10, 1, 3, 4, 20.0);
    const long apuracao = LancamentoCompleto(2, 28, 995, 3, 4, 30.0);
    const long apuracaoPostada = LancamentoCompleto(2, 28, 995, 4, 3, 35.0);
    // An unposted March entry with a debit and a credit split, so its removal has rows in a second
    // table to take along.
    const long marcado = LancamentoCompleto(3, 5, 1, 3, 4, 40.0);
    IncluiDivisao(marcado, "D", "00.000", 40.0);
    IncluiDivisao(marcado, "C", "00.000", 40.0);
    const long postado = LancamentoCompleto(3, 15, 2, 3, 4, 1234.5);
    // Posted like postado but left out of the marking loop: it shows that the report lists posted
    // entries because they are marked, not merely because they are posted.
    const long intacto = LancamentoCompleto(3, 20, 1, 3, 4, 60.0);
    ASSERT_TRUE(Contabiliza(postado));
    ASSERT_TRUE(Contabiliza(apuracaoPostada));
    ASSERT_TRUE(Contabiliza(intacto));
    for (long r : {janeiro, fevereiro, apuracao, apuracaoPostada, marcado, postado}) Marca(r);
    // Indexed by month number, so these are January and February. The two ordinary entries there
    // are now protected by their month, while the two of batch 995 depend on whether they are
    // posted.
    sessao->MesesFechados[1] = sessao->MesesFechados[2] = true;
    // Taken after posting and just before the pass. The entries that went into the balances all
    // stay, so removing the other two must not move any amount.
    const FotoSaldos saldos = FotografaSaldos(*sessao);

    EXPECT_TRUE(elim->EliminaLancamentos(Escopo(OpcaoAnoAtivo)));

    // 204 comes before 219, which is why the count is read from the second call. It is 2: the
    // unposted batch 995 entry of February and the March entry with splits.
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{204, 219}));
    EXPECT_EQ(catalogo.chamadas[1].textos[0], "2");
    EXPECT_EQ(elim->QuantidadeEliminada, 2);
    EXPECT_TRUE(Existe(janeiro));
    EXPECT_TRUE(Existe(fevereiro));
    EXPECT_FALSE(Existe(apuracao));
    EXPECT_TRUE(Existe(apuracaoPostada));
    EXPECT_FALSE(Existe(marcado));
    EXPECT_EQ(Divisoes(marcado), 0);
    EXPECT_TRUE(Existe(postado));
    EXPECT_EQ(CampoLancamento(postado, C::Lancamentos::Contabilizado).ComoTexto(), "S");
    EXPECT_TRUE(Existe(intacto));
    EXPECT_TRUE(elim->HouveRelatorio);
    // Two heading lines, then one 5241 line for each marked entry kept because it is posted,
    // February before March. The January and February entries kept for their closed month get no
    // line. Batches are padded to three digits, 2 giving "002", and amounts use the Brazilian
    // form, 1234.5 giving "1.234,50".
    const std::vector<std::string> esperado{
        "5240|||", "10999|||",
        "5241|" + Format(apuracaoPostada, "000000") + "|28/02/2024|995, valor 35,00",
        "5241|" + Format(postado, "000000") + "|15/03/2024|002, valor 1.234,50"};
    EXPECT_EQ(Relatorio(), esperado);
    EXPECT_EQ(FotografaSaldos(*sessao), saldos);
    SaldosConferem();
    // The note the window shows over the run says what it keeps.
    EXPECT_EQ(MontaTextoMensagem(10971),
              "Os lançamentos marcados para exclusão serão eliminados definitivamente, com os seus centros de custo. "
              "Lançamentos contabilizados serão mantidos e listados; os de meses fechados também serão mantidos, "
              "exceto os do lote 995 (após apuração), que são eliminados.");
}

TEST_F(EliminacaoTest, EntryScopes) {
    ContasBasicas();
    // The batch numbers run against the days (day 10 in batch 50, day 15 in batch 20, day 16 in
    // batch 1), so a batch range and a date range cannot pick the same entries by accident.
    const long dia10 = LancamentoCompleto(3, 10, 50, 3, 4, 1.0);
    const long dia15 = LancamentoCompleto(3, 15, 20, 3, 4, 1.0);
    const long dia16 = LancamentoCompleto(3, 16, 1, 3, 4, 1.0);
    const long abril = LancamentoCompleto(4, 1, 1, 3, 4, 1.0);
    for (long r : {dia10, dia15, dia16, abril}) Marca(r);

    // One run of the entry pass. The cases share the same books and run in order, so a case finds
    // only what the earlier ones left; reordering them changes the expected removals.
    struct Caso {
        EscopoEliminacao escopo;
        std::vector<int> mensagens;
        std::vector<long> removidos;
        std::string nada = "";  // the scope the run that found nothing marked names
    };
    EscopoEliminacao invertido = Escopo(OpcaoPeriodo);
    invertido.DataDe = "10/03/2024";
    invertido.DataAte = "05/03/2024";
    EscopoEliminacao lotesInvertidos = Escopo(OpcaoLotes);
    lotesInvertidos.LoteDe = 50;
    lotesInvertidos.LoteAte = 10;
    // Both limits are inclusive as the cases show: batches 10 to 20 take the entry of batch 20.
    // That entry is also dated on the 15th, the last day of this period, but it is gone by the
    // time the period runs, leaving the one of day 10.
    EscopoEliminacao ateDia15 = Escopo(OpcaoPeriodo);
    ateDia15.DataDe = "01/03/2024";
    ateDia15.DataAte = "15/03/2024";
    EscopoEliminacao lotes = Escopo(OpcaoLotes);
    lotes.LoteDe = 10;
    lotes.LoteAte = 20;
    const std::vector<Caso> casos{
        {invertido, {1167}, {}},
        {lotesInvertidos, {1194}, {}},
        {lotes, {219}, {dia15}},
        {ateDia15, {219}, {dia10}},
        {Escopo(OpcaoMesAtivo), {219}, {dia16}},
        // Nothing marked left in the scope (April has an entry marked): the run says so.
        {Escopo(OpcaoMesAtivo), {5801}, {}, "03/2024"},
        {ateDia15, {5801}, {}, "01/03/2024 a 15/03/2024"},
        {lotes, {5801}, {}, "03/2024 (lotes 10 a 20)"},
    };
    for (const Caso& c : casos) {
        catalogo.Limpa();
        EXPECT_TRUE(elim->EliminaLancamentos(c.escopo));
        EXPECT_EQ(catalogo.Numeros(), c.mensagens);
        // The text is checked only for cases that name a scope. The test for an empty list keeps a
        // missing message from becoming an out-of-range access after the comparison above has
        // already failed.
        if (!c.nada.empty() && !catalogo.chamadas.empty()) {
            EXPECT_EQ(catalogo.chamadas[0].textos[0], c.nada);
        }
        // Refused and empty runs expect 0 here, so the count must be reset on each run and not
        // carry over the removal of the case before.
        EXPECT_EQ(elim->QuantidadeEliminada, static_cast<long>(c.removidos.size()));
        for (long r : c.removidos) EXPECT_FALSE(Existe(r));
    }
    EXPECT_TRUE(Existe(abril));
    EXPECT_EQ(MontaTextoMensagem(5801, "03/2024"), "Nenhum lançamento marcado para exclusão em 03/2024: nada foi eliminado.");
    // No entry at or after the active month: 202.
    sessao->MesAtual = 5;
    catalogo.Limpa();
    EXPECT_TRUE(elim->EliminaLancamentos(Escopo(OpcaoMesAtivo)));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{202});
}

TEST_F(EliminacaoTest, AccountsKeptForBalancesUsesAndSubAccountsAreReportedOnce) {
    ContasBasicas();  // 2 "1.1" S, 3 "1.1.1" A, 4 "1.1.2" A
    IncluiConta(5, "10005", "1.1.3", "NEGATIVA", "A");
    IncluiConta(6, "10006", "1.1.4", "SO ORCAMENTO", "A");
    IncluiConta(7, "10007", "1.1.5", "APURADA", "A");
    IncluiConta(8, "10008", "1.2", "GRUPO", "S");
    IncluiConta(9, "10009", "1.2.1", "FILHA", "A");
    // A negative opening balance keeps the account as much as a positive one would: the test is on
    // being different from zero.
    DefinePlano(5, C::Plano::SaldoInicial, Valor(-150.0));
    // A budget for April and a cost centre balance row are all that account 6 has. Neither keeps
    // it, and the balance row must leave with the account.
    DefinePlano(6, db::PosicaoMesPlano(4, db::ColunaMes::Previsto), Valor(500.0));
    IncluiSaldoCentro(6, "00.000");
    // The only amount on account 7 is in the closing column of June. It is enough to keep the
    // account, although the three figures of its 10995 line all print as 0,00.
    DefinePlano(7, db::PosicaoMesPlano(6, db::ColunaMes::Apuracao), Valor(80.0));
    LancamentoCompleto(3, 9, 4, 3, 4, 1.0);
    // A draft that debits account 3, which the entry above debits too. The account has two reasons
    // to stay, yet the report gives it one heading and one detail line, the entry's.
    Insere(*sessao->Fonte.TabRascunho, {{C::Rascunho::Registro, Valor(1)}, {C::Rascunho::Mes, Valor(3)},
                                         {C::Rascunho::Dia, Valor(2)}, {C::Rascunho::Lote, Valor(1)},
                                         {C::Rascunho::Debite, Valor(3)}, {C::Rascunho::Credite, Valor(0)},
                                         {C::Rascunho::Valor, Valor(1.0)}});
    // Account 4 is used by the entry above as well: the relation is not reached.
    IncluiCentro("01.001");
    // Ties account 9 to a cost centre. With no entry and no balance, this relation is the only
    // thing that keeps it, and account 9 in turn keeps its parent 8.
    Insere(*sessao->Fonte.TabCentrosCta, {{C::CentrosCta::Centro, Valor("01.001")}, {C::CentrosCta::Codigo, Valor(9)}});
    // Account 4 is used by the entry but not marked, so it must appear nowhere in the report. Of
    // the six marked here, five stay and one goes.
    for (long c : {3, 5, 6, 7, 8, 9}) MarcaConta(c);

    EXPECT_TRUE(elim->EliminaContas(Escopo(OpcaoTodasContas)));

    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{219});
    EXPECT_EQ(catalogo.chamadas[0].textos[0], "1");
    EXPECT_FALSE(ExisteConta(6));
    EXPECT_EQ(Conta("SELECT count(*) FROM " + sessao->Fonte.BancoPlano->NomeQualificado("Centros") + " WHERE Código = 6"), 0);
    for (long c : {3, 5, 7, 8, 9}) EXPECT_TRUE(ExisteConta(c)) << c;
    // Kept accounts come in order of their classification, each followed by the detail that keeps
    // it. The totals after them count the kept accounts by reason, 1+0+0+1+2+1 = 5, where the 2 is
    // the pair held by balances (5 and 7). The last line repeats the final message with the one
    // removal.
    const std::vector<std::string> esperado{"10997|||",
                                            "10999|||",
                                            "10981|1.1.1||",
                                            "10991|" + Format(1L, "000000") + "|004|09/03/2024",
                                            "10985|1.1.3||",
                                            "10995|-150,00|0,00|0,00",
                                            "10985|1.1.5||",
                                            "10995|0,00|0,00|0,00",
                                            "10986|1.2||",
                                            "10996|10009|1.2.1|FILHA",
                                            "10984|1.2.1||",
                                            "10994|01.001|Centro 01.001|",
                                            "10999|||",
                                            "10961|1||",
                                            "10962|0||",
                                            "10963|0||",
                                            "10964|1||",
                                            "10965|2||",
                                            "10966|1||",
                                            "10999|||",
                                            "219|1||"};
    EXPECT_EQ(Relatorio(), esperado);
    EXPECT_TRUE(elim->HouveRelatorio);

    // Without its relation the child goes, and the next run takes its parent.
    Esvazia(*sessao->Fonte.TabCentrosCta);
    catalogo.Limpa();
    // The parent 1.2 is examined before its child 1.2.1, as the report order above shows. It still
    // has the child at that moment and stays, so a marked branch goes one level per run, from the
    // bottom up.
    EXPECT_TRUE(elim->EliminaContas(Escopo(OpcaoTodasContas)));
    EXPECT_FALSE(ExisteConta(9));
    EXPECT_TRUE(ExisteConta(8));
    EXPECT_TRUE(elim->EliminaContas(Escopo(OpcaoTodasContas)));
    EXPECT_FALSE(ExisteConta(8));

    // Option 6 on the synthetic account alone tests it and not what lies below it.
    IncluiConta(10, "10010", "1.3", "OUTRO", "S");
    IncluiConta(11, "10011", "1.3.1", "SUB", "A");
    MarcaConta(10);
    MarcaConta(11);
    EscopoEliminacao so13 = Escopo(OpcaoContas);
    // Equal ends make a range of one account. 1.3.1 falls outside it even though it is marked, so
    // it is not removed, and its existence is enough to keep 1.3.
    so13.ContaDe = so13.ContaAte = "1.3";
    catalogo.Limpa();
    EXPECT_TRUE(elim->EliminaContas(so13));
    EXPECT_TRUE(ExisteConta(11));
    EXPECT_TRUE(ExisteConta(10));
    EXPECT_EQ(Numeros(Relatorio()).front(), 10997);

    // A closed month refuses the pass before the report is touched.
    sessao->MesesFechados[7] = true;
    catalogo.Limpa();
    const std::vector<std::string> antes = Relatorio();
    EXPECT_TRUE(elim->EliminaContas(Escopo(OpcaoTodasContas)));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1463});
    // The closed month named, and the way to open it.
    EXPECT_EQ(catalogo.chamadas[0].texto,
              "Existe mês fechado no ano (07/" + std::to_string(sessao->AnoAtual) +
                  "): o processo não pode ser executado.\n\nPara executá-lo, abra esse mês pelo cadeado do período "
                  "(Seleção > Período de lançamento).");
    EXPECT_EQ(Relatorio(), antes);
}

// Synthetic accounts hold the summed budgets of those below them. Removing an account with a
// budget of 500 leaves its parents 500 too high until the sums run again, so the pass must raise
// the pending flag; removing one with a zero budget changes no sum and must leave the flag down.
TEST_F(EliminacaoTest, AnAccountRemovedWithBudgetsLeavesTheSumsPending) {
    ContasBasicas();
    struct Caso {
        long conta;
        double previsto;  // its budget of March, the only amount it has
        bool pendente;
    };
    for (const Caso& c : {Caso{6, 500.0, true}, Caso{7, 0.0, false}}) {
        IncluiConta(c.conta, "1000" + std::to_string(c.conta), "1.1." + std::to_string(c.conta), "ORCAMENTO", "A");
        DefinePlano(c.conta, db::PosicaoMesPlano(3, db::ColunaMes::Previsto), Valor(c.previsto));
        // Brings the sums up to date with the new account and lowers the flag, so that a raised
        // flag afterwards can only come from the removal.
        ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
        ASSERT_FALSE(sessao->SomatoriaPendente);
        MarcaConta(c.conta);
        EXPECT_TRUE(elim->EliminaContas(Escopo(OpcaoTodasContas)));
        EXPECT_FALSE(ExisteConta(c.conta));
        EXPECT_EQ(sessao->SomatoriaPendente, c.pendente) << c.conta;
        // Running the sums again clears the excess left in the parents; it also gives the second
        // case a clean start after the first one raised the flag.
        ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
        SomasConferem();
    }
}

// The sums-pending flag goes with the removal it follows from: a flag that cannot be written keeps
// the account (5242), so that the company's row never says "nothing pending" over parents that
// still hold a removed account's budgets.
TEST_F(EliminacaoTest, TheSumsPendingFlagIsWrittenWithTheRemovalOrNothingIsRemoved) {
    ContasBasicas();
    IncluiConta(6, "10006", "1.1.6", "ORCAMENTO", "A");
    DefinePlano(6, db::PosicaoMesPlano(3, db::ColunaMes::Previsto), Valor(500.0));
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    MarcaConta(6);
    const std::string fontes = sessao->BancoBasico->NomeQualificado("Fontes");
    // Reads the company's row from the database on each call, since the flag in sessao could
    // differ from the stored one; both must agree after a failure and after a success.
    auto pendenteNoArquivo = [&] {
        return sessao->Conexao
            ->Executa("SELECT SomaPendente FROM " + fontes + " WHERE Empresa = ?1", {Valor(kEmpresa)})[0][0]
            .ComoTexto();
    };
    ASSERT_EQ(pendenteNoArquivo(), "N");
    const std::string esquema = Esquema(sessao->BancoBasico);
    // SQLite takes the schema on the trigger's name, while the table after ON is named without it.
    // RAISE(ABORT) undoes just the refused UPDATE and leaves the transaction open, so the
    // account's deletion comes back only if the pass itself rolls back.
    sessao->Conexao->Executa("CREATE TRIGGER " + esquema +
                             ".\"recusa\" BEFORE UPDATE OF SomaPendente ON \"Fontes\" "
                             "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    // Taken with the mark and the trigger already in place, so the comparison covers nothing but
    // what the pass did.
    const auto antes = Foto();
    EXPECT_FALSE(elim->EliminaContas(Escopo(OpcaoTodasContas)));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5242});
    EXPECT_TRUE(ExisteConta(6));
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(pendenteNoArquivo(), "N");
    EXPECT_FALSE(sessao->SomatoriaPendente);

    // With the trigger gone the same account is removed by the same call, which proves that the
    // flag's refusal alone had held it back.
    sessao->Conexao->Executa("DROP TRIGGER " + esquema + ".\"recusa\"");
    catalogo.Limpa();
    EXPECT_TRUE(elim->EliminaContas(Escopo(OpcaoTodasContas)));
    EXPECT_FALSE(ExisteConta(6));
    EXPECT_EQ(pendenteNoArquivo(), "S");
    EXPECT_TRUE(sessao->SomatoriaPendente);
}

TEST_F(EliminacaoTest, NoMarkedAccountLeavesTheReportEmptyAndSaysZero) {
    ContasBasicas();
    EXPECT_TRUE(elim->EliminaContas(Escopo(OpcaoTodasContas)));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{219});
    // A count of nothing is worded "Zero" in the message, not "0".
    EXPECT_EQ(catalogo.chamadas[0].textos[0], "Zero");
    EXPECT_FALSE(elim->HouveRelatorio);
    EXPECT_TRUE(Relatorio().empty());
    EscopoEliminacao invertido = Escopo(OpcaoContas);
    invertido.ContaDe = "2";
    invertido.ContaAte = "1";
    catalogo.Limpa();
    EXPECT_TRUE(elim->EliminaContas(invertido));
    // Unlike an inverted batch or date range in the entry pass, which ends on its one message, an
    // inverted account range gives 1174 and is still followed by 219.
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{1174, 219}));
}

TEST_F(EliminacaoTest, CoversGoWithTheWholeBatchUnlessItHoldsAPostedEntry) {
    ContasBasicas();
    // Batch 5 gets a cover and no entries, to show that an empty batch loses its cover too. Batch
    // 3 has both but is left unmarked.
    for (int lote : {1, 2, 3, 5}) IncluiCapa(3, lote);
    IncluiCapa(4, 1);
    const long a = LancamentoCompleto(3, 2, 1, 3, 4, 10.0);
    const long b = LancamentoCompleto(3, 3, 1, 3, 4, 11.0);
    const long c = LancamentoCompleto(3, 4, 1, 3, 4, 12.0);
    IncluiDivisao(b, "D", "00.000", 11.0);
    IncluiDivisao(b, "C", "00.000", 11.0);
    // Neither posted nor marked, but in the same batch as the posted entry of day 20: it stays
    // because a batch is kept or removed as a whole.
    const long livre = LancamentoCompleto(3, 2, 2, 3, 4, 13.0);
    const long posterior = LancamentoCompleto(3, 20, 2, 3, 4, 1500.0);
    ASSERT_TRUE(Contabiliza(posterior));
    const long outro = LancamentoCompleto(3, 2, 3, 3, 4, 14.0);
    const long abril = LancamentoCompleto(4, 2, 1, 3, 4, 15.0);
    MarcaCapa(3, 1);
    MarcaCapa(3, 2);
    MarcaCapa(3, 5);
    // The cover of batch 1 in April is marked as well; "all batches" reaches the active month
    // only, so this cover and its entry must survive.
    MarcaCapa(4, 1);

    EXPECT_TRUE(elim->EliminaCapasLote(Escopo(OpcaoTodosLotes)));

    ASSERT_EQ(catalogo.Numeros(), std::vector<int>{1310});
    // The figures agree with two covers (batches 1 and 5), three entries (a, b and c) and the two
    // splits of b. None of the three entries was marked itself: the mark on the cover is enough.
    EXPECT_EQ(catalogo.chamadas[0].textos, (std::vector<std::string>{"2", "3", "2"}));
    for (long r : {a, b, c}) EXPECT_FALSE(Existe(r));
    EXPECT_EQ(Divisoes(b), 0);
    for (long r : {livre, posterior, outro, abril}) EXPECT_TRUE(Existe(r));
    EXPECT_FALSE(LocalizaCapaLote(*sessao, 1, 3, 1, true));
    EXPECT_TRUE(LocalizaCapaLote(*sessao, 1, 3, 2, true));
    EXPECT_FALSE(LocalizaCapaLote(*sessao, 1, 3, 5, true));
    EXPECT_TRUE(LocalizaCapaLote(*sessao, 1, 4, 1, true));
    // The kept cover has one line, followed by an indented line for the posted entry that holds
    // it, with number, day and amount. The unposted entry of the same batch is not listed.
    const std::vector<std::string> esperado{"10998|||", "10999|||", "10917|002 |Lote 2|",
                                            "     10918|" + Format(posterior, "000000") + "|20|1.500,00",
                                            "10999|||"};
    EXPECT_EQ(Relatorio(), esperado);

    EscopoEliminacao invertido = Escopo(OpcaoLotes);
    invertido.LoteDe = 10;
    invertido.LoteAte = 5;
    catalogo.Limpa();
    EXPECT_TRUE(elim->EliminaCapasLote(invertido));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1194});
    // Closes the active month with the cover of batch 2 still marked, so the refusal has something
    // it could have removed.
    sessao->MesesFechados[3] = true;
    catalogo.Limpa();
    EXPECT_TRUE(elim->EliminaCapasLote(Escopo(OpcaoTodosLotes)));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1463});
    EXPECT_EQ(catalogo.chamadas[0].texto,
              "Existe mês fechado no ano (03/" + std::to_string(sessao->AnoAtual) +
                  "): o processo não pode ser executado.\n\nPara executá-lo, abra esse mês pelo cadeado do período "
                  "(Seleção > Período de lançamento).");
    EXPECT_TRUE(LocalizaCapaLote(*sessao, 1, 3, 2, true));
}

// A deletion refused half-way through each pass leaves the books as they were.
TEST_F(EliminacaoTest, APassThatFailsRemovesNothing) {
    ContasBasicas();
    for (int lote : {1, 2, 3}) IncluiCapa(3, lote);
    // Batches run 1, 2, 3, 1 over the four entries, so each marked cover has at least one entry
    // and the cover pass has rows to restore in more than one table.
    for (int i = 0; i < 4; ++i) {
        const long r = LancamentoCompleto(3, 2 + i, 1 + i % 3, 3, 4, 10.0 + i);
        IncluiDivisao(r, "D", "00.000", 10.0 + i);
        Marca(r);
    }
    for (long c = 5; c <= 8; ++c) {
        IncluiConta(c, "1000" + std::to_string(c), "1.1." + std::to_string(c), "C", "A");
        MarcaConta(c);
    }
    for (int lote : {1, 2, 3}) MarcaCapa(3, lote);

    // The table whose deletions are refused, with the pass and option that reach it. The three
    // passes run on the same books, which works only because each failure restores them for the
    // next.
    struct Caso {
        BancoPtr banco;
        std::string tabela;
        int tipo;
        int opcao;
    };
    const std::vector<Caso> casos{{sessao->Fonte.BancoLancamentos, "Lançamentos", EliminarLancamentos, OpcaoMesAtivo},
                                  {sessao->Fonte.BancoPlano, "Plano", EliminarContas, OpcaoTodasContas},
                                  {sessao->Fonte.BancoLancamentos, "CapaLote", EliminarCapas, OpcaoTodosLotes}};
    for (const Caso& c : casos) {
        // Four entries, four accounts and three covers are marked, so a limit of 3 is reached in
        // each pass after earlier deletions have gone through. A refusal on the first row would
        // not show that those are undone.
        RecusaExclusao(c.banco, c.tabela, 3);
        const auto antes = Foto();
        catalogo.Limpa();
        erros.registros.clear();
        const bool ok = c.tipo == EliminarLancamentos ? elim->EliminaLancamentos(Escopo(c.opcao))
                        : c.tipo == EliminarContas    ? elim->EliminaContas(Escopo(c.opcao))
                                                      : elim->EliminaCapasLote(Escopo(c.opcao));
        EXPECT_FALSE(ok) << c.tabela;
        EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5242}) << c.tabela;
        // The failure is logged once, apart from the 5242 shown to the user; the log is cleared
        // for each case so that the count stands for one pass.
        EXPECT_EQ(erros.registros.size(), 1u) << c.tabela;
        // Rows deleted before the refusal came back with the rollback, so they must not remain in
        // the count.
        EXPECT_EQ(elim->QuantidadeEliminada, 0);
        EXPECT_EQ(Foto(), antes) << c.tabela;
        const std::string esquema = Esquema(c.banco);
        // The first and third cases use the same database, so the trigger and its counting table
        // must go before they can be created again. A trigger left on the entries would also
        // refuse the deletions the cover pass makes there.
        sessao->Conexao->Executa("DROP TRIGGER " + esquema + ".\"recusa\"");
        sessao->Conexao->Executa("DROP TABLE " + esquema + ".\"contagem\"");
    }
}

// The run as the window starts it: rights, the question, the exclusive opening and back.
TEST_F(EliminacaoTest, TheRunAsksHoldsTheCompanyAloneAndOpensItSharedAgain) {
    ContasBasicas();
    const long r = LancamentoCompleto(3, 2, 1, 3, 4, 10.0);
    Marca(r);
    // Answering no ends the run before the company is opened exclusively, and the marked entry
    // stays.
    catalogo.respostas = {RespostaNao};
    EXPECT_EQ(elim->Executa(EliminarLancamentos, Escopo(OpcaoMesAtivo)), ResultadoManutencao::Recusado);
    EXPECT_TRUE(Existe(r));
    EXPECT_FALSE(sessao->Fonte.BancoLancamentos->Exclusivo());

    bool exclusivo = false;
    elim->FechaJanelas = [&] { return true; };
    // Samples the opening while the pass is at work, the one moment it can be seen from outside.
    // Since exclusivo starts false, the later check also proves that progress was drawn at least
    // once.
    elim->DesenhaProgresso = [&](int, const std::string&) { exclusivo = sessao->Fonte.BancoLancamentos->Exclusivo(); };
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    EXPECT_EQ(elim->Executa(EliminarLancamentos, Escopo(OpcaoMesAtivo)), ResultadoManutencao::Concluido);
    EXPECT_TRUE(exclusivo);
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{188, 219}));
    EXPECT_FALSE(Existe(r));
    EXPECT_FALSE(sessao->Fonte.BancoLancamentos->Exclusivo());

    // Command numbers start at 1 and the rights string at 0, hence the -1. With this value the run
    // is refused silently: not even question 188 is asked.
    sessao->DireitosUsuario[kComandoEliminar - 1] = 'C';
    EXPECT_FALSE(elim->PodeExecutar());
    catalogo.Limpa();
    EXPECT_EQ(elim->Executa(EliminarLancamentos, Escopo(OpcaoMesAtivo)), ResultadoManutencao::Recusado);
    EXPECT_TRUE(catalogo.Numeros().empty());
}

// A closed month refuses the removal of accounts (any month of the year) and of covers (the active
// month) before the question, naming the months and the way to open them.
TEST_F(EliminacaoTest, AClosedMonthIsNamedBeforeTheQuestion) {
    ContasBasicas();
    sessao->MesesFechados[3] = true;
    sessao->MesesFechados[8] = true;
    const std::string ano = std::to_string(sessao->AnoAtual);
    struct Caso {
        int tipo;
        std::string meses, quais;
    };
    // Months 3 and 8 are closed in both cases. Accounts name both, with the plural wording; covers
    // look at the active month alone and name just 03, in the singular.
    for (const Caso& c : {Caso{EliminarContas, "03 e 08/", "esses meses"}, Caso{EliminarCapas, "03/", "esse mês"}}) {
        SCOPED_TRACE(c.tipo);
        catalogo.Limpa();
        // Through Executa the closed month gives Recusado, whereas the pass called directly
        // returns true for it. The single 1463 shows that the question was not reached.
        EXPECT_EQ(elim->Executa(c.tipo, Escopo(c.tipo == EliminarContas ? OpcaoTodasContas : OpcaoTodosLotes)),
                  ResultadoManutencao::Recusado);
        ASSERT_EQ(catalogo.Numeros(), std::vector<int>{1463});
        EXPECT_EQ(catalogo.chamadas[0].texto, "Existe mês fechado no ano (" + c.meses + ano +
                                                  "): o processo não pode ser executado.\n\nPara executá-lo, abra " +
                                                  c.quais + " pelo cadeado do período (Seleção > Período de lançamento).");
    }
}

// Another station's long process holds the company's writer lock: the run is refused (5293) and
// nothing is removed.
TEST_F(EliminacaoTest, AnotherStationsProcessKeepsTheRunOut) {
    ContasBasicas();
    const long r = LancamentoCompleto(3, 2, 1, 3, 4, 10.0);
    Marca(r);
    // A second session on the same company plays the other station; the lock has to be taken
    // through it, since the run under test belongs to sessao.
    Sessao outra;
    raiz.Prepara(outra);
    outra.FonteAtual = kEmpresa;
    outra.AnoAtual = kAno;
    outra.MesAtual = 3;
    ASSERT_TRUE(AbreGeral(outra, false));
    ASSERT_TRUE(AbreFonte(outra, false));
    {
        // Held until the inner block ends, so the lock covers the whole run and is released before
        // the second session is closed.
        const TravaEscrita trava = TomaTravaEscrita(outra);
        ASSERT_TRUE(trava);
        catalogo.respostas = {RespostaSim};
        // Interrompido and not Recusado: the question had been asked and answered yes (188) before
        // the lock turned the run away with 5293.
        EXPECT_EQ(elim->Executa(EliminarLancamentos, Escopo(OpcaoMesAtivo)), ResultadoManutencao::Interrompido);
        EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{188, 5293}));
        EXPECT_TRUE(Existe(r));
    }
    FechaFonte(outra);
    FechaGeral(outra);
    outra.Conexao.reset();
}

TEST_F(EliminacaoTest, AccountFieldsAndOptions) {
    ContasBasicas();
    // A short code is turned into its classification, 10003 into 1.1.1, and a classification that
    // exists comes back unchanged. An unknown account gives back the third argument, here 1.1,
    // with message 1705; an empty field stays empty without a message, which is why the four calls
    // leave a single 1705.
    EXPECT_EQ(SaiDaConta(*sessao, "10003", "1"), "1.1.1");
    EXPECT_EQ(SaiDaConta(*sessao, "1.1.2", "1"), "1.1.2");
    EXPECT_EQ(SaiDaConta(*sessao, "99999", "1.1"), "1.1");
    EXPECT_EQ(SaiDaConta(*sessao, "", "1.1"), "");
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1705});
    // Which options are open depends on the kind of removal: a batch range makes sense for covers
    // but not for accounts, whose default is all accounts.
    EXPECT_FALSE(OpcaoHabilitada(OpcaoLotes, EliminarContas));
    EXPECT_TRUE(OpcaoHabilitada(OpcaoLotes, EliminarCapas));
    EXPECT_TRUE(OpcaoHabilitada(OpcaoPeriodo, EliminarLancamentos));
    EXPECT_EQ(OpcaoPadrao(EliminarContas), OpcaoTodasContas);
}

}  // namespace
}  // namespace ledra::teste
