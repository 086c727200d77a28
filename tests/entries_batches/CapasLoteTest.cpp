/*
 * Checks the cover operations against a real test database: listing, totalling, marking for
 * deletion, cell edits, status calculation and the step-by-step insertion of a new cover. Tests
 * fill the tables, set session state such as options, closed months and the clock, call one
 * operation, then re-read the stored cover and compare the numbers of the messages shown. The
 * return value and the stored record are checked separately, because a consultation returns
 * figures without saving them. Insertion has an order: Prepara proposes a number and day, the
 * Valida calls may change them, GravaNovaCapa writes, and ProximoAposGravar moves on to the next
 * number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LotesTeste.h"
#include "data/CamposTabelas.h"
#include "entries/CapasLote.h"
#include "platform/text/Formato.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

// The tests work mostly in month 3, so the status helper fixes that month and takes only the
// batch. It reads the table again, which shows what was stored and not what a call returned.
class CapasLoteTest : public LotesTeste {
protected:
    std::string Situacao(int lote) { return CampoCapa(3, lote, campos::CapaLote::Situacao).ComoTexto(); }
};

TEST_F(CapasLoteTest, ListSkipsSystemBatchesAndCreatesBatchZero) {
    // The table is emptied first, so batch 0 can appear in the result only if the listing itself
    // creates it.
    Esvazia(*sessao->Fonte.TabCapaLote);
    Capa(3, 7);
    Capa(3, 990);
    // Twelve covers are inserted, nine of them in 991 to 999. The list must keep 990, the last
    // ordinary number, and drop those nine and the cover of month 4, which leaves 0, 7 and 990.
    for (int lote = 991; lote <= 999; ++lote) Capa(3, lote);
    Capa(4, 1);
    const auto capas = ListaCapasLote(*sessao, 3);
    ASSERT_EQ(capas.size(), 3u);
    EXPECT_EQ(capas[0].Lote, 0);  // the default cover, made for the month
    EXPECT_EQ(capas[0].Situacao, "A");
    EXPECT_EQ(capas[1].Lote, 7);
    EXPECT_EQ(capas[2].Lote, 990);
    EXPECT_TRUE(erros.registros.empty());
}

TEST_F(CapasLoteTest, SomatoriaStoresTotalsAndStatusOnlyWithFullAccess) {
    Capa(3, 5, 100.0);
    Capa(3, 6, 0.0);
    Lanca(3, 1, 5, "D", 100.0);
    Lanca(3, 1, 5, "C", 100.0);
    Lanca(3, 2, 6, "A", 40.0, "S");  // batch 6: only a marked entry
    // Option 10 brings the control value into the status. Batch 5 has debits 100, credits 100 and
    // control 100, so it closes; the last step changes only the control to 90 and it opens again.
    sessao->Opcionais[10] = true;

    // Consultation: figures computed, nothing stored.
    auto r = SomatoriaCapas(*sessao, {5}, false);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ((*r)[0].TotalDebito, 100.0);
    EXPECT_EQ((*r)[0].Situacao, "F");
    // The returned row says 100 and "F" while the record still holds 0 and "A": without full
    // access the calculation must not touch the table.
    EXPECT_EQ(CampoCapa(3, 5, campos::CapaLote::TotalDebito).ComoDouble(), 0.0);
    EXPECT_EQ(Situacao(5), "A");

    // Full access over a selection: a repeated row and a row without a cover.
    r = SomatoriaCapas(*sessao, {6, 5, 44, 5}, true);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 3u);
    EXPECT_EQ(CampoCapa(3, 5, campos::CapaLote::TotalDebito).ComoDouble(), 100.0);
    EXPECT_EQ(CampoCapa(3, 5, campos::CapaLote::TotalCredito).ComoDouble(), 100.0);
    EXPECT_EQ(Situacao(5), "F");
    // The only entry of batch 6 is marked as deleted, so its 40 stays out of the totals. Zero
    // debits, zero credits and a zero control agree, and the batch closes.
    EXPECT_EQ(CampoCapa(3, 6, campos::CapaLote::TotalDebito).ComoDouble(), 0.0);
    EXPECT_EQ(Situacao(6), "F");  // empty and no control value

    // Option 10: debits equal credits, control value different -> open.
    ASSERT_TRUE(GravaCelulaCapa(*sessao, 5, 4, "90,00"));
    ASSERT_TRUE(SomatoriaCapas(*sessao, {5}, true));
    EXPECT_EQ(Situacao(5), "A");
}

TEST_F(CapasLoteTest, SomatoriaRefusedInClosedMonth) {
    Capa(3, 5);
    // The array is indexed by the month number itself, so element 3 is March. A closed current
    // month gives 1461, while a closed later month gives 1460 in the deletion tests below.
    sessao->MesesFechados[3] = true;
    EXPECT_FALSE(SomatoriaCapas(*sessao, {5}, true));
    EXPECT_EQ(Mensagens(), std::vector<int>({1461}));
}

// Another station closes March while this one has the company open with March open in the
// padlocks it loaded: every change of the month is refused all the same, the cover as it was.
TEST_F(CapasLoteTest, AMonthClosedByAnotherStationRefusesTheChange) {
    Capa(3, 5, 0, "N");
    struct Caso {
        const char* nome;
        std::function<bool()> muda;  // true: the change went through
    };
    // Each operation returns an optional of its own type; the lambdas reduce it to a bool so that
    // one loop can test both. A new operation that changes the month can be added as another row.
    const std::vector<Caso> casos{
        {"somatória", [&] { return SomatoriaCapas(*sessao, {5}, true).has_value(); }},
        {"marca de exclusão", [&] { return MarcaCapasDelecao(*sessao, {5}, "N").has_value(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sessao->Conexao->LiberaLeituras();
        // The twelve letters stand for the months in order, and the "S" in third place closes
        // March. The local array is cleared next, so this session still believes the month is
        // open.
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNSNNNNNNNNN");
        sessao->MesesFechados = {};
        mensagens.Limpa();
        EXPECT_FALSE(c.muda());
        EXPECT_EQ(Mensagens(), std::vector<int>({1461}));
        EXPECT_EQ(CampoCapa(3, 5, campos::CapaLote::Deletado).ComoTexto(), "N");
        // The refusal also has to refresh the local padlocks: the array was all open before the
        // call, so this value can only have come from what the other station stored.
        EXPECT_TRUE(sessao->MesesFechados[3]);
        sessao->Conexao->LiberaLeituras();
        // March is reopened in the stored padlocks, so the next case starts from the same state
        // and its refusal depends on its own close.
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNNNNNNNNNNN");
    }
}

TEST_F(CapasLoteTest, DeletionMarkFollowsTheFirstRow) {
    Capa(3, 1);
    Capa(3, 2, 0, "S");
    Capa(3, 3);
    // The last argument is the present mark of the first row, and the whole selection receives the
    // opposite one. With "N" all become "S", and the result holds just the covers that changed, 1
    // and 3.
    auto r = MarcaCapasDelecao(*sessao, {1, 2, 3, 77}, "N");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), 2u);  // 2 was marked already, 77 has no cover
    for (int lote : {1, 2, 3}) EXPECT_EQ(CampoCapa(3, lote, campos::CapaLote::Deletado).ComoTexto(), "S") << lote;

    // Now the first row is marked, so the selection is unmarked. Batch 3 is not in it and keeps
    // its "S".
    r = MarcaCapasDelecao(*sessao, {2, 1}, "S");
    ASSERT_TRUE(r);
    EXPECT_EQ(CampoCapa(3, 1, campos::CapaLote::Deletado).ComoTexto(), "N");
    EXPECT_EQ(CampoCapa(3, 2, campos::CapaLote::Deletado).ComoTexto(), "N");
    EXPECT_EQ(CampoCapa(3, 3, campos::CapaLote::Deletado).ComoTexto(), "S");
}

TEST_F(CapasLoteTest, DeletionMarkAsksWithOption3AndRespectsClosedLaterMonths) {
    Capa(3, 1);
    sessao->Opcionais[3] = true;
    mensagens.respostas = {RespostaNao};
    EXPECT_FALSE(MarcaCapasDelecao(*sessao, {1}, "N"));
    EXPECT_EQ(Mensagens(), std::vector<int>({88}));
    EXPECT_EQ(CampoCapa(3, 1, campos::CapaLote::Deletado).ComoTexto(), "N");

    mensagens.Limpa();
    // June is later than the current month, yet closing it blocks the change. Only 1460 appears,
    // so this check comes before the question 88 that option 3 asks.
    sessao->MesesFechados[6] = true;
    EXPECT_FALSE(MarcaCapasDelecao(*sessao, {1}, "N"));
    EXPECT_EQ(Mensagens(), std::vector<int>({1460}));
}

TEST_F(CapasLoteTest, CellEdits) {
    Capa(3, 4, 10.0);
    sessao->DiasMesAtual = 31;
    // a day the month has not is said (84), as a control value refused is (85)
    struct Caso {
        // Column 2 edits the description, 3 the day and 4 the control value.
        int coluna;
        std::string texto;
        bool grava;
        int campo;
        // What the record holds after the edit. The cases run on one cover, so a refused edit
        // expects the value left by the last accepted one: "12x" must leave the -5 of the row
        // before. Reordering the rows changes these expectations.
        db::Valor esperado;
        std::vector<int> mensagens;
    } casos[] = {
        {3, "123", true, campos::CapaLote::Dia, db::Valor(12), {}},
        {3, "32", false, campos::CapaLote::Dia, db::Valor(12), {84}},
        {3, "45", false, campos::CapaLote::Dia, db::Valor(12), {84}},
        {3, "0", false, campos::CapaLote::Dia, db::Valor(12), {84}},
        {3, " 7 ", true, campos::CapaLote::Dia, db::Valor(7), {}},
        {4, "1.234,56", true, campos::CapaLote::Valor, db::Valor(1234.56), {}},
        {4, "-5", true, campos::CapaLote::Valor, db::Valor(-5.0), {}},
        {4, "12x", false, campos::CapaLote::Valor, db::Valor(-5.0), {85}},
        {2, "  Vendas  ", true, campos::CapaLote::Descricao, db::Valor("Vendas"), {}},
        {2, std::string(41, 'x'), true, campos::CapaLote::Descricao, db::Valor(std::string(40, 'x')), {}},
    };
    for (const Caso& c : casos) {
        mensagens.Limpa();
        const auto r = GravaCelulaCapa(*sessao, 4, c.coluna, c.texto);
        EXPECT_EQ(r.has_value(), c.grava) << c.texto;
        EXPECT_EQ(CampoCapa(3, 4, c.campo), c.esperado) << c.texto;
        EXPECT_EQ(Mensagens(), c.mensagens) << c.texto;
    }
    // The day "123" above is stored as 12, so overlong text is shortened before the range check,
    // while "32" and "45" fit in two digits and fail against the 31 days of the month.
    EXPECT_EQ(MontaTextoMensagem(84), "Dia inválido para o mês.");
    mensagens.Limpa();

    // Accented text is cut by characters.
    const std::string acentos = std::string(39, 'a') + "çã";
    // The text has 41 characters, but in UTF-8 the cedilla takes two bytes. A cut at 40 bytes
    // would split it; a cut at 40 characters keeps it whole and drops only the last letter.
    ASSERT_TRUE(GravaCelulaCapa(*sessao, 4, 2, acentos));
    EXPECT_EQ(CampoCapa(3, 4, campos::CapaLote::Descricao).ComoTexto(), std::string(39, 'a') + "ç");

    // A system batch, a column that cannot be edited and a batch without a cover are all refused,
    // yet the three calls together produce a single message.
    EXPECT_FALSE(GravaCelulaCapa(*sessao, 991, 2, "x"));
    EXPECT_FALSE(GravaCelulaCapa(*sessao, 4, 5, "1"));
    EXPECT_FALSE(GravaCelulaCapa(*sessao, 44, 2, "x"));
    EXPECT_EQ(Mensagens(), std::vector<int>({1377}));
}

TEST_F(CapasLoteTest, StandardDescriptionIsCutTo40) {
    Capa(3, 4);
    const std::string longa(45, 'd');
    // The first four characters, "D012", are removed before the text is measured. Of the 45
    // letters that follow, 40 are stored.
    ASSERT_TRUE(AplicaDescritivoCapa(*sessao, 4, "D012" + longa));
    EXPECT_EQ(CampoCapa(3, 4, campos::CapaLote::Descricao).ComoTexto(), std::string(40, 'd'));
    EXPECT_FALSE(AplicaDescritivoCapa(*sessao, 4, ""));
    EXPECT_FALSE(AplicaDescritivoCapa(*sessao, 5, "D012Outro"));
    EXPECT_EQ(Mensagens(), std::vector<int>({1118}));
}

TEST_F(CapasLoteTest, StatusWindowFigures) {
    Capa(3, 9, 100.0);
    Lanca(3, 1, 9, "D", 100.0);
    Lanca(3, 1, 9, "C", 60.0);
    // With control 100, debits 100 and credits 60, there remain 100 - 100 = 0 to debit and 100 -
    // 60 = 40 to credit. The difference between the sides is 40, so the batch is open.
    SituacaoLoteCalculada f = CalculaSituacaoLote(*sessao, 9, false);
    EXPECT_TRUE(f.CapaEncontrada);
    EXPECT_EQ(f.Controle, 100.0);
    EXPECT_EQ(f.RestaDebitar(), 0.0);
    EXPECT_EQ(f.RestaCreditar(), 40.0);
    EXPECT_EQ(f.Diferenca(), 40.0);
    EXPECT_FALSE(f.Fechado);
    EXPECT_EQ(CampoCapa(3, 9, campos::CapaLote::TotalDebito).ComoDouble(), 0.0);  // consultation: nothing stored

    // Without a control value: rows 6 and 7 are the negated totals.
    ASSERT_TRUE(GravaCelulaCapa(*sessao, 9, 4, "0"));
    // The last argument is true this time, so the totals are stored as well as returned. The
    // control is now 0, which gives 0 - 100 = -100 and 0 - 60 = -60.
    f = CalculaSituacaoLote(*sessao, 9, true);
    EXPECT_EQ(f.RestaDebitar(), -100.0);
    EXPECT_EQ(f.RestaCreditar(), -60.0);
    EXPECT_EQ(CampoCapa(3, 9, campos::CapaLote::TotalDebito).ComoDouble(), 100.0);
    EXPECT_EQ(CampoCapa(3, 9, campos::CapaLote::TotalCredito).ComoDouble(), 60.0);
    EXPECT_EQ(Situacao(9), "A");

    // A missing cover: 1118, control 0, nothing stored.
    mensagens.Limpa();
    Lanca(3, 1, 12, "A", 5.0);
    f = CalculaSituacaoLote(*sessao, 12, true);
    EXPECT_FALSE(f.CapaEncontrada);
    EXPECT_EQ(f.Controle, 0.0);
    // An "A" entry counts on both sides, so 5 debited equals 5 credited and the batch is closed
    // even without a cover. The calculation must not create the missing cover.
    EXPECT_TRUE(f.Fechado);
    EXPECT_EQ(Mensagens(), std::vector<int>({1118}));
    EXPECT_FALSE(ExisteCapa(3, 12));
}

// ---- insertion ----------------------------------------------------------------------------------

TEST_F(CapasLoteTest, FreeNumberProposals) {
    for (int lote : {1, 2, 4}) Capa(3, lote);
    // The proposal works from the list given here, not from the table. The lowest number absent
    // from 0, 1, 2, 4 is 3.
    InsercaoCapa ins(*sessao, {0, 1, 2, 4});
    ASSERT_TRUE(ins.Prepara());
    EXPECT_EQ(ins.Numero, 3);
    ASSERT_TRUE(ins.GravaNovaCapa("Múltipla", 0, ""));
    EXPECT_EQ(ins.UltimoInserido, 3);
    ASSERT_TRUE(ins.ProximoAposGravar());
    EXPECT_EQ(ins.Numero, 5);  // 4 is listed: the lowest free number
    ASSERT_TRUE(ins.GravaNovaCapa("Simples", 0, ""));
    ASSERT_TRUE(ins.ProximoAposGravar());
    EXPECT_EQ(ins.Numero, 6);
    // The posting type is stored as one letter, M or S, taken from the text chosen. A new cover
    // with control 0 starts closed and unmarked.
    EXPECT_EQ(CampoCapa(3, 3, campos::CapaLote::Partida).ComoTexto(), "M");
    EXPECT_EQ(CampoCapa(3, 5, campos::CapaLote::Partida).ComoTexto(), "S");
    EXPECT_EQ(CampoCapa(3, 5, campos::CapaLote::Situacao).ComoTexto(), "F");
    EXPECT_EQ(CampoCapa(3, 5, campos::CapaLote::Deletado).ComoTexto(), "N");
}

TEST_F(CapasLoteTest, NoFreeNumber) {
    std::vector<int> todos;
    for (int i = 0; i <= 990; ++i) todos.push_back(i);
    InsercaoCapa ins(*sessao, todos);
    EXPECT_FALSE(ins.Prepara());
    // The refusal has to say why: exactly one message, 92, with its limit passed as text.
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_EQ(mensagens.chamadas[0].numero, 92);
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "999");

    // After writing 990 the next is the lowest free number, or none.
    todos.pop_back();
    // With 990 taken off the list it is the single free number. Once written there is nothing
    // above it and nothing free below, so moving on fails but the last inserted number stays.
    InsercaoCapa depois(*sessao, todos);
    ASSERT_TRUE(depois.Prepara());
    EXPECT_EQ(depois.Numero, 990);
    ASSERT_TRUE(depois.GravaNovaCapa("Múltipla", 0, ""));
    EXPECT_FALSE(depois.ProximoAposGravar());
    EXPECT_EQ(depois.UltimoInserido, 990);
}

TEST_F(CapasLoteTest, StatusRuleAppliesAtInsertion) {
    sessao->Opcionais[10] = true;
    InsercaoCapa ins(*sessao, {0});
    ASSERT_TRUE(ins.Prepara());
    // A new batch has no entries, so its totals are 0. Under option 10 a control of 250 differs
    // from them and leaves it open; a control of 0 agrees and closes it.
    ASSERT_TRUE(ins.GravaNovaCapa("Múltipla", 250.0, "Com controle"));
    EXPECT_EQ(CampoCapa(3, 1, campos::CapaLote::Situacao).ComoTexto(), "A");
    ASSERT_TRUE(ins.ProximoAposGravar());
    ASSERT_TRUE(ins.GravaNovaCapa("Múltipla", 0.0, ""));
    EXPECT_EQ(CampoCapa(3, 2, campos::CapaLote::Situacao).ComoTexto(), "F");
}

TEST_F(CapasLoteTest, NumberDayAndValueChecks) {
    sessao->DiasMesAtual = 28;
    InsercaoCapa ins(*sessao, {0});
    ASSERT_TRUE(ins.Prepara());
    const int proposto = ins.Numero;
    struct Caso {
        const char* texto;
        bool aceito;
        int mensagem;
    } numeros[] = {{"0", false, 1376}, {"991", false, 1375}, {"-1", false, 1375}, {"abc", false, 1376}};
    // Zero and unreadable text give 1376, numbers outside the range give 1375. A refused text must
    // leave the proposed number as it was, since that is what would be written next.
    for (const Caso& c : numeros) {
        mensagens.Limpa();
        EXPECT_EQ(ins.ValidaNumeroLote(c.texto), c.aceito) << c.texto;
        EXPECT_EQ(Mensagens(), std::vector<int>({c.mensagem})) << c.texto;
        EXPECT_EQ(ins.Numero, proposto);
    }
    mensagens.Limpa();
    EXPECT_TRUE(ins.ValidaNumeroLote("17"));
    EXPECT_EQ(ins.Numero, 17);

    const int dia = ins.Dia;
    EXPECT_FALSE(ins.ValidaDiaLote("31"));
    EXPECT_FALSE(ins.ValidaDiaLote("0"));
    EXPECT_EQ(Mensagens(), std::vector<int>({84, 84}));
    EXPECT_EQ(ins.Dia, dia);
    EXPECT_TRUE(ins.ValidaDiaLote("28"));
    EXPECT_EQ(ins.Dia, 28);

    // The 7 shows that a refused text does not touch the output. A negative value is refused here,
    // although the cell edit accepts "-5", and the third text has letters O in place of zeros.
    double v = 7;
    EXPECT_FALSE(InsercaoCapa::ValidaValorLote("-0,01", v));
    EXPECT_FALSE(InsercaoCapa::ValidaValorLote("1.000.000.000.000,00", v));
    EXPECT_FALSE(InsercaoCapa::ValidaValorLote("1.5OO,00", v));
    EXPECT_EQ(v, 7.0);
    EXPECT_TRUE(InsercaoCapa::ValidaValorLote("999.999.999.999,99", v));
    EXPECT_EQ(v, 999999999999.99);
}

TEST_F(CapasLoteTest, DayStartsTodayClippedToTheMonth) {
    sessao->DiasMesAtual = 30;
    // The whole part of the serial is the day and the half is noon. The 31st exceeds the 30 days
    // of the session's month and becomes 30; the 9th, read by the second Prepara, stays.
    sessao->RelogioSistema = [] { return static_cast<double>(SerialDeDia(2024, 1, 31)) + 0.5; };
    InsercaoCapa ins(*sessao, {0});
    ASSERT_TRUE(ins.Prepara());
    EXPECT_EQ(ins.Dia, 30);
    sessao->RelogioSistema = [] { return static_cast<double>(SerialDeDia(2024, 1, 9)); };
    ASSERT_TRUE(ins.Prepara());
    EXPECT_EQ(ins.Dia, 9);
}

TEST_F(CapasLoteTest, DescriptionCodes) {
    Insere(*sessao->Fonte.TabDescricoes, {{campos::Descricoes::Codigo, db::Valor(12)},
                                          {campos::Descricoes::Descricao, db::Valor(std::string(45, 'v'))}});
    InsercaoCapa ins(*sessao, {0});
    // The text is both input and output. Digits are looked up as a code and replaced by its
    // description, cut to 40; an unknown code is refused without a message; other text is kept,
    // cut to 40 too.
    std::string t = "12";
    EXPECT_TRUE(ins.ValidaDescritivoLote(t));
    EXPECT_EQ(t, std::string(40, 'v'));
    t = "13";
    EXPECT_FALSE(ins.ValidaDescritivoLote(t));
    t = "Folha de pagamento";
    EXPECT_TRUE(ins.ValidaDescritivoLote(t));
    EXPECT_EQ(t, "Folha de pagamento");
    t = std::string(41, 'z');
    EXPECT_TRUE(ins.ValidaDescritivoLote(t));
    EXPECT_EQ(t, std::string(40, 'z'));
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(CapasLoteTest, NumberTakenMeanwhileIsRefusedAtWriting) {
    InsercaoCapa ins(*sessao, {0});
    ASSERT_TRUE(ins.Prepara());
    // The number was free at Prepara and is taken before the write, so GravaNovaCapa must check
    // the table again. The clash ends as message 1376, with no error logged and no last inserted
    // number.
    Capa(3, ins.Numero);  // another station took it
    EXPECT_FALSE(ins.GravaNovaCapa("Múltipla", 0, ""));
    EXPECT_EQ(Mensagens(), std::vector<int>({1376}));
    EXPECT_EQ(ins.UltimoInserido, 0);
    EXPECT_TRUE(erros.registros.empty());
}

}  // namespace
}  // namespace ledra::teste
