// Drafts into batches: checks, splits, covers, outcomes, and each draft written once.
#include <gtest/gtest.h>

#include "support/OutraEstacao.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/text/Codificacao.h"

#include "data/CamposTabelas.h"
#include "platform/db/Transacao.h"
#include "posting/PostingTeste.h"
#include "posting/Rascunhos.h"
#include "support/DiscoRecusado.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

// Each test puts drafts in with Rascunho and DivideRascunho, runs GeraLotesRascunho through Gera,
// then reads the tables back by SQL. The checks compare whole tables, so a test must account for
// each draft it leaves behind.
class RascunhosTeste : public PostingTeste {
protected:
    void SetUp() override {
        disco::Instala();  // the disk a test may make fail, under every connection
        PostingTeste::SetUp();
        // Conta and the tests count whole tables, so rows that came with the base fixture would
        // upset totals such as the 0 drafts expected after a full run.
        Esvazia(*sessao->Fonte.TabRascunho);
        Esvazia(*sessao->Fonte.TabCentroRas);
        // The code is text with leading zeros; the entries store it as a number, which the first
        // test reads back as 12.
        sessao->CodigoUsuario = "0012";
        IncluiCentro("02.002");  // in the register, without a balance row of any account
        opcoes.PermiteDiferenca = false;
        opcoes.SoCentroZero = false;
    }

    // Returns the number the draft was stored under, for use in splits, selections and report
    // lines. A zero account leaves that side out, and both histories default to a filled text
    // because an empty one is a problem of its own. Both sides start unsplit ("N") until MarcaLado
    // sets the flag.
    long Rascunho(int mes, int dia, int lote, long debite, long credite, double valor, const std::string& hd = "h",
                  const std::string& hc = "h") {
        // The counter lives in the fixture and is not reset when a test empties the table, so a
        // number is not reused within one test.
        const long r = ++ultimo;
        Insere(*sessao->Fonte.TabRascunho, {{campos::Rascunho::Registro, db::Valor(r)},
                                            {campos::Rascunho::Mes, db::Valor(mes)},
                                            {campos::Rascunho::Dia, db::Valor(dia)},
                                            {campos::Rascunho::Lote, db::Valor(lote)},
                                            {campos::Rascunho::Documento, db::Valor("DOC")},
                                            {campos::Rascunho::Debite, db::Valor(debite)},
                                            {campos::Rascunho::HstDebi1, db::Valor(hd)},
                                            {campos::Rascunho::HstDebi2, db::Valor("")},
                                            {campos::Rascunho::Credite, db::Valor(credite)},
                                            {campos::Rascunho::HstCred1, db::Valor(hc)},
                                            {campos::Rascunho::HstCred2, db::Valor("")},
                                            {campos::Rascunho::Valor, db::Valor(valor)},
                                            {campos::Rascunho::CentroDebi, db::Valor("N")},
                                            {campos::Rascunho::CentroCred, db::Valor("N")}});
        return r;
    }
    // One call adds one split row. Several calls for the same side build a split over several
    // centres; setting the flag again changes nothing.
    void DivideRascunho(long r, const std::string& lado, const std::string& centro, double valor) {
        Insere(*sessao->Fonte.TabCentroRas, {{campos::CentroRas::Rascunho, db::Valor(r)},
                                             {campos::CentroRas::Lado, db::Valor(lado)},
                                             {campos::CentroRas::Centro, db::Valor(centro)},
                                             {campos::CentroRas::Valor, db::Valor(valor)}});
        MarcaLado(r, lado);
    }
    // Called alone, it leaves a side flagged as split with no rows behind it, a state the split
    // test needs. Anything other than "D" counts as the credit side.
    void MarcaLado(long r, const std::string& lado) {
        db::Tabela& t = *sessao->Fonte.TabRascunho;
        // Seek looks in the index chosen here, so the choice has to come first.
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(r)});
        // A fatal assertion leaves only this helper, not the test that called it. It keeps Edit
        // from running without a current record.
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(lado == "D" ? campos::Rascunho::CentroDebi : campos::Rascunho::CentroCred, db::Valor("S"));
        t.Update();
    }
    std::vector<std::vector<db::Valor>> Consulta(const std::string& sql, const std::vector<db::Valor>& p = {}) {
        return sessao->Conexao->Executa(sql, p);
    }
    std::string Tab(const BancoPtr& b, const std::string& t) { return b->NomeQualificado(t); }
    long Conta(const std::string& tabela) {
        return static_cast<long>(
            Consulta("SELECT COUNT(*) FROM " + Tab(sessao->Fonte.BancoLancamentos, tabela))[0][0].ComoLong());
    }
    // Entries written: (month, day, batch, side code, debit, credit, value), in number order.
    std::vector<std::vector<db::Valor>> Lancamentos() {
        // The tests pick columns by position: 4 is the side code, 7 the value, 8 the user, 9 the
        // posted flag and 10 the debit split flag. A column added anywhere but at the end shifts
        // these indexes.
        return Consulta("SELECT \"Registro\", \"Mês\", \"Dia\", \"Lote\", \"DebCred\", \"Debite\", \"Credite\", \"Valor\", "
                        "\"Usuario\", \"Contabilizado\", \"CentroDebi\", \"CentroCred\" FROM " +
                        Tab(sessao->Fonte.BancoLancamentos, "Lançamentos") + " ORDER BY \"Registro\"");
    }
    // Rows come in centre order, not in the order written, so an expected list must be sorted by
    // centre too, with "00.000" before "01.001".
    std::vector<std::pair<std::string, double>> Divisao(long lancamento, const std::string& lado) {
        std::vector<std::pair<std::string, double>> d;
        for (auto& l : Consulta("SELECT \"Centro\", \"Valor\" FROM " + Tab(sessao->Fonte.BancoLancamentos, "Centros") +
                                    " WHERE \"Lançamento\" = ?1 AND \"Lado\" = ?2 ORDER BY \"Centro\"",
                                {db::Valor(lancamento), db::Valor(lado)}))
            d.emplace_back(l[0].ComoTexto(), l[1].ComoDouble());
        return d;
    }
    // Runs the process once. The messages are cleared first, so that Numeros() afterwards speaks
    // of this run alone. The callback apos is called after a draft's entry has been written and
    // before the run's last commit, which is what lets tests inject a failure at a chosen draft.
    ResultadoProcesso Gera(const ParametrosProcesso& p, const std::function<void()>& apos = {}) {
        mensagens.Limpa();
        // None of the outcomes checked here is 99 (they are 0, 0.001 and -0.001), so finding it
        // afterwards shows that the run stopped before setting a result.
        sessao->ValorRetorno = 99;
        return GeraLotesRascunho(*sessao, p, opcoes, nullptr, apos);
    }
    // Each item pairs a month with a draft number. The period stays March, so items of other
    // months can be listed to check that they are passed over.
    ParametrosProcesso Selecao(std::vector<std::pair<int, long>> itens) {
        ParametrosProcesso p = Periodo("01/03/2024", "31/03/2024");
        // With this option the run follows the list of chosen drafts instead of taking all those
        // of the period.
        p.OpcaoLotes = 2;
        p.RascunhosSelecionados = std::move(itens);
        return p;
    }

    OpcoesFicha opcoes;
    long ultimo = 0;
};

// Covers the three shapes of a draft: both accounts give side code A, debit alone gives D and
// credit alone gives C.
TEST_F(RascunhosTeste, TresRascunhosViramLancamentos) {
    const long a = Rascunho(3, 5, 7, kCaixa, kFornecedor, 12.345);
    const long b = Rascunho(3, 6, 7, kCaixa, 0, 10);
    const long c = Rascunho(3, 7, 8, 0, kFornecedor, 10);
    const ResultadoProcesso r = Gera(Periodo("01/03/2024", "31/03/2024"));
    EXPECT_EQ(r.Processados, 3);
    EXPECT_EQ(r.Erros, 0);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1216});
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "3");
    // The sign tells the outcomes apart: -0.001 when drafts became entries without a problem,
    // 0.001 when the run reported problems, and 0 when there was nothing to turn.
    EXPECT_DOUBLE_EQ(sessao->ValorRetorno, -0.001);
    const auto l = Lancamentos();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0][4].ComoTexto(), "A");
    EXPECT_DOUBLE_EQ(l[0][7].ComoDouble(), 12.345);  // as stored
    EXPECT_DOUBLE_EQ(l[0][8].ComoDouble(), 12);
    EXPECT_EQ(l[0][9].ComoTexto(), "N");
    EXPECT_EQ(l[1][4].ComoTexto(), "D");
    EXPECT_EQ(l[2][4].ComoTexto(), "C");
    // A draft is deleted once its entry exists, so an empty table means all three were moved.
    EXPECT_EQ(Conta("Rascunho"), 0);
    // The new batches' covers.
    auto capa = Consulta("SELECT \"Descrição\", \"Dia\", \"Situacao\", \"Partida\", \"TotalDebito\" FROM " +
                         Tab(sessao->Fonte.BancoLancamentos, "CapaLote") + " WHERE \"Mês\" = 3 AND \"Lote\" = 7");
    ASSERT_EQ(capa.size(), 1u);
    EXPECT_EQ(capa[0][0].ComoTexto(), "Lote do Rascunho");
    // Batch 7 received drafts of days 5 and 6, and its cover carries the earlier day.
    EXPECT_EQ(capa[0][1].ComoLong(), 5);
    EXPECT_EQ(capa[0][2].ComoTexto(), "F");
    EXPECT_EQ(capa[0][3].ComoTexto(), "M");
    (void)a, (void)b, (void)c;
}

// Eight drafts, of which one is good, six have one problem each and one is passed over. A problem
// in one draft must not stop the others, and the refused drafts must stay where they are.
TEST_F(RascunhosTeste, ProblemasFicamNoRascunho) {
    const long semContas = Rascunho(3, 2, 1, 0, 0, 10);
    const long sintetica = Rascunho(3, 3, 1, kAtivo, kFornecedor, 10);
    // The accounts and value are fine, but the batch number keeps this draft out: it becomes
    // neither an entry nor a line of the report, and it stays in the table.
    const long lote995 = Rascunho(3, 4, 995, kCaixa, kFornecedor, 10);
    // One empty history is enough for a refusal, even with the other one filled.
    const long semHistorico = Rascunho(3, 5, 1, kCaixa, kFornecedor, 10, "h", "");
    // The same account on both sides gets the same message, 1396, as a draft with no account at
    // all.
    const long mesma = Rascunho(3, 6, 1, kCaixa, kCaixa, 10);
    const long valorZero = Rascunho(3, 7, 1, kCaixa, kFornecedor, 0);
    const long bom = Rascunho(3, 8, 1, kCaixa, kFornecedor, 10);
    // A one-sided draft is acceptable in itself, as the first test shows; here it is the cover of
    // its batch, changed below, that refuses it.
    const long ladoUnicoLote0 = Rascunho(3, 9, 0, kCaixa, 0, 10);
    // Cover 0 of March holds single entries.
    db::Tabela& capa = *sessao->Fonte.TabCapaLote;
    capa.Index("PrimaryKey");
    // The cover's key is month then batch, and the cover of batch 0 in March must already exist
    // for the edit below.
    capa.Seek("=", {db::Valor(3), db::Valor(0)});
    ASSERT_FALSE(capa.NoMatch());
    capa.Edit();
    capa.Define(campos::CapaLote::Partida, db::Valor("S"));
    capa.Update();

    const ResultadoProcesso r = Gera(Periodo("01/03/2024", "31/03/2024"));
    EXPECT_EQ(r.Processados, 1);
    // Six and not seven: the draft of batch 995 is not counted as a problem.
    EXPECT_EQ(r.Erros, 6);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1405});
    EXPECT_DOUBLE_EQ(sessao->ValorRetorno, 0.001);
    const auto linhas = Relatorio();
    ASSERT_EQ(linhas.size(), 7u);
    // Rebuilds the whole expected line. The message text is converted to Windows-1252 because the
    // report holds it in that code page, and an unconverted accent would break the comparison.
    auto problema = [&](size_t i, long registro, int dia, int lote, int n) {
        EXPECT_EQ(linhas[i], LinhaErroLancamento(registro, lote, 3, dia, "") +
                                 texto::ParaWindows1252(mensagens.TextoMensagem(n)));
    };
    // Walk in month, batch, day order: batch 0 first.
    problema(1, ladoUnicoLote0, 9, 0, 10960);
    problema(2, semContas, 2, 1, 1396);
    problema(3, sintetica, 3, 1, 1155);
    problema(4, semHistorico, 5, 1, 1134);
    problema(5, mesma, 6, 1, 1396);
    problema(6, valorZero, 7, 1, 1139);
    // Eight drafts less the good one: the six with problems and the one of batch 995.
    EXPECT_EQ(Conta("Rascunho"), 7);
    EXPECT_EQ(Lancamentos().size(), 1u);
    (void)lote995, (void)bom;
}

// Runs one draft of 100 per case through the split rules. The cases share the journal and its
// tables, so each one must leave the draft tables empty for the next.
TEST_F(RascunhosTeste, DivisoesPelasRegrasDaFicha) {
    struct Caso {
        const char* nome;
        bool diferenca, soZero;
        std::vector<std::pair<std::string, double>> linhas;  // debit side of 100 on kCentros
        bool marcaSemLinhas;
        // Zero means the draft is expected to become an entry; any other number is the message the
        // report must show.
        int problema;
        std::vector<std::pair<std::string, double>> gravado;
    };
    // Take the third case: 60 of 100 is split and differences are allowed, so the remaining 40
    // goes to "00.000". In the fourth, the 0.004 on the catch-all is dropped and the split is
    // accepted as 100. With no rows at all, the full 100 goes to the catch-all if only that centre
    // is allowed, or if the side was not flagged; a flagged side with real centres allowed is
    // refused with 1336.
    const Caso casos[] = {
        {"one real centre", false, false, {{"01.001", 100}}, false, 0, {{"01.001", 100}}},
        {"not adding up", false, false, {{"01.001", 60}}, false, 1335, {}},
        {"remainder allowed", true, false, {{"01.001", 60}}, false, 0, {{"00.000", 40}, {"01.001", 60}}},
        {"tiny catch-all", false, false, {{"01.001", 100}, {"00.000", 0.004}}, false, 0, {{"01.001", 100}}},
        {"flagged, no rows", true, false, {}, true, 1336, {}},
        {"flagged, no rows, catch-all only", false, true, {}, true, 0, {{"00.000", 100}}},
        {"not flagged on an account with centres", false, false, {}, false, 0, {{"00.000", 100}}},
        {"centre without balance row", true, true, {{"02.002", 100}}, false, 1129, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        opcoes.PermiteDiferenca = c.diferenca;
        opcoes.SoCentroZero = c.soZero;
        const long r = Rascunho(3, 10, 1, kCentros, kFornecedor, 100);
        for (const auto& [centro, v] : c.linhas) DivideRascunho(r, "D", centro, v);
        if (c.marcaSemLinhas) MarcaLado(r, "D");
        // Entries of earlier cases remain in the journal, so the check is on growth: one more
        // after a success, the same after a refusal.
        const size_t antes = Lancamentos().size();
        const ResultadoProcesso res = Gera(Selecao({{3, r}}));
        if (c.problema) {
            EXPECT_EQ(res.Erros, 1);
            ASSERT_EQ(Relatorio().size(), 2u);
            // Searches within the line because the text before the message holds the draft's
            // number, which changes from case to case.
            EXPECT_NE(Relatorio()[1].find(texto::ParaWindows1252(mensagens.TextoMensagem(c.problema))),
                      std::string::npos);
            EXPECT_EQ(Lancamentos().size(), antes);
            // The draft keeps its rows, and no catch-all row was left behind.
            EXPECT_EQ(Consulta("SELECT COUNT(*) FROM " + Tab(sessao->Fonte.BancoLancamentos, "CentroRas") +
                               " WHERE \"Rascunho\" = ?1",
                               {db::Valor(r)})[0][0]
                          .ComoLong(),
                      static_cast<long long>(c.linhas.size()));
            // A refused draft and its rows stay in the tables. Left there, they would spoil the
            // later check that no split rows remain.
            Esvazia(*sessao->Fonte.TabRascunho);
            Esvazia(*sessao->Fonte.TabCentroRas);
            continue;
        }
        EXPECT_EQ(res.Erros, 0);
        const auto l = Lancamentos();
        ASSERT_EQ(l.size(), antes + 1);
        // Entries are read in number order, so the last one is the entry this case has just
        // created.
        const long numero = static_cast<long>(l.back()[0].ComoLong());
        // The entry is flagged as split even when the draft was not, since a side on an account
        // with centres gets at least the catch-all row.
        EXPECT_EQ(l.back()[10].ComoTexto(), "S");
        EXPECT_EQ(Divisao(numero, "D"), c.gravado);
        EXPECT_EQ(Conta("CentroRas"), 0);
    }
}

TEST_F(RascunhosTeste, SelecaoPassaPorOutrosMesesEPeriodoParaNoMesSeguinte) {
    const long fev = Rascunho(2, 5, 1, kCaixa, kFornecedor, 10);
    const long abr = Rascunho(4, 5, 1, kCaixa, kFornecedor, 10);
    const long mar = Rascunho(3, 5, 1, kCaixa, kFornecedor, 10);
    // Of four items only March counts: February and April lie outside the period, and the second
    // mention of the March draft adds nothing, which gives one entry and two drafts left.
    ResultadoProcesso r = Gera(Selecao({{2, fev}, {4, abr}, {3, mar}, {3, mar}}));
    EXPECT_EQ(r.Processados, 1);
    EXPECT_EQ(Conta("Rascunho"), 2);

    // Nothing of the month selected: 1216 with "0", and the windows stay (0).
    r = Gera(Selecao({{2, fev}}));
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1216});
    // A selection that yields nothing still gets an answer with a count of zero, whereas the run
    // by period at the end of this test stays silent.
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "0");
    EXPECT_DOUBLE_EQ(sessao->ValorRetorno, 0);

    const long mar2 = Rascunho(3, 9, 1, kCaixa, kFornecedor, 10);
    // The first March draft is already gone, so the period finds only the new one.
    r = Gera(Periodo("01/03/2024", "31/03/2024"));
    EXPECT_EQ(r.Processados, 1);
    EXPECT_EQ(Conta("Rascunho"), 2);  // February and April stay
    (void)mar2;

    // By period, nothing turned and no problem: no message, 0.
    r = Gera(Periodo("01/03/2024", "31/03/2024", 5, 9));
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_DOUBLE_EQ(sessao->ValorRetorno, 0);
}

// The refusal comes before any draft is looked at, so the draft stays and no result is set.
TEST_F(RascunhosTeste, MesFechadoNaSelecaoNadaReabreNemGrava) {
    const long mar = Rascunho(3, 5, 1, kCaixa, kFornecedor, 10);
    // The array is indexed by month number, so this closes April, a month after the one being
    // changed.
    sessao->MesesFechados[4] = true;
    const ResultadoProcesso r = Gera(Selecao({{3, mar}}));
    EXPECT_EQ(r.Mensagem, 1460);
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{1460});
    EXPECT_EQ(mensagens.chamadas[0].texto,
              "Existe mês posterior fechado (04/2024): a alteração não é permitida.\n\nPara alterar 03/2024, abra esse "
              "mês pelo cadeado do período (Seleção > Período de lançamento).");
    EXPECT_EQ(Conta("Rascunho"), 1);
    // Still the value Gera put in before the run.
    EXPECT_DOUBLE_EQ(sessao->ValorRetorno, 99);
}

// A later month closed by another station after this session loaded its padlocks: once the run
// holds the company, the draft of March is a problem of the report, not an entry.
TEST_F(RascunhosTeste, MesFechadoEmOutraEstacaoNaoViraLancamento) {
    Rascunho(3, 5, 1, kCaixa, kFornecedor, 10);
    // Leaves this connection idle, as a station is between commands, before the other station
    // writes.
    sessao->Conexao->LiberaLeituras();
    // One letter per month, and the fourth closes April. The array this session loaded earlier
    // still says it is open, so only a fresh read during the run can notice.
    GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNNSNNNNNNNN");
    const long lancamentos = Conta("Lançamentos");
    const ResultadoProcesso r = Gera(Periodo("01/03/2024", "31/03/2024"));
    EXPECT_EQ(r.Processados, 0);
    EXPECT_EQ(Conta("Rascunho"), 1);
    EXPECT_EQ(Conta("Lançamentos"), lancamentos);
}

// Drafts of 10, 20, 30 and 40 on days 1 to 4, each with a split, let the end result show by day
// and value whether one was lost or written twice.
TEST_F(RascunhosTeste, FalhaNoMeioNuncaGravaDuasVezes) {
    for (int d = 1; d <= 4; ++d) {
        const long r = Rascunho(3, d, 1, kCentros, kFornecedor, 10.0 * d);
        DivideRascunho(r, "D", "01.001", 10.0 * d);
    }
    int chamadas = 0;
    Gera(Periodo("01/03/2024", "31/03/2024"), [&] {
        // Throws after the third entry was written but before it is kept: that draft is undone
        // together with its split, while the first two stay as entries.
        if (++chamadas == 3) throw std::runtime_error("falha injetada");
    });
    // The exception does not leave the run; it is caught there and recorded.
    EXPECT_FALSE(erros.registros.empty());
    EXPECT_EQ(Lancamentos().size(), 2u);
    EXPECT_EQ(Conta("Rascunho"), 2);
    EXPECT_EQ(Conta("CentroRas"), 2);

    // Nothing is repaired by hand in between. The second run simply finds drafts 3 and 4 still in
    // the table.
    Gera(Periodo("01/03/2024", "31/03/2024"));
    const auto l = Lancamentos();
    ASSERT_EQ(l.size(), 4u);
    for (size_t i = 0; i < l.size(); ++i) {
        // Days 1, 2, 3, 4 in number order mean that no draft is missing or doubled across the two
        // runs.
        EXPECT_EQ(l[i][2].ComoLong(), static_cast<long long>(i + 1));
        EXPECT_EQ(Divisao(static_cast<long>(l[i][0].ComoLong()), "D"),
                  (std::vector<std::pair<std::string, double>>{{"01.001", 10.0 * static_cast<double>(i + 1)}}));
    }
    EXPECT_EQ(Conta("Rascunho"), 0);
    EXPECT_EQ(Conta("CentroRas"), 0);
    // Numbers never come back.
    EXPECT_LT(l[1][0].ComoLong(), l[2][0].ComoLong());
}

// The run's last commit fails (a read of the journal's file that the company held alone cannot
// keep out, as a disk that fails at the commit): the run ends with no transaction left open
// behind it (every later write of this station would go into it and never be committed), nothing
// of the chunk written and its drafts kept, the failure reported.
TEST_F(RascunhosTeste, UltimaConfirmacaoQueFalhaNaoDeixaTransacaoAberta) {
    Rascunho(3, 5, 7, kCaixa, kFornecedor, 10);
    const long lancamentos = Conta("Lançamentos");
    const std::filesystem::path diario = sessao->Fonte.BancoLancamentos->Caminho();
    sqlite3* leitor = nullptr;
    // A plain SQLite connection of its own, so its lock competes with the run's as another
    // program's would.
    ASSERT_EQ(sqlite3_open(diario.string().c_str(), &leitor), SQLITE_OK);
    // The reader begins its read once the run has written the draft's entry: it keeps the run's
    // commit from its file past the commit's wait.
    Gera(Periodo("01/03/2024", "31/03/2024"), [&] {
        // BEGIN alone takes no lock in SQLite; it is the SELECT that starts the read and holds it
        // until COMMIT.
        ASSERT_EQ(sqlite3_exec(leitor, "BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr), SQLITE_OK);
    });
    // Ends the read, without which the second run below would meet the same block.
    sqlite3_exec(leitor, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(leitor);
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    ASSERT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(erros.registros[0].numero, db::ERRO_BLOQUEADO);
    EXPECT_EQ(Conta("Lançamentos"), lancamentos);
    EXPECT_EQ(Conta("Rascunho"), 1);
    // and the next run writes it
    erros.registros.clear();
    EXPECT_EQ(Gera(Periodo("01/03/2024", "31/03/2024")).Processados, 1);
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(Conta("Lançamentos"), lancamentos + 1);
    EXPECT_EQ(Conta("Rascunho"), 0);
}

// The journal's disk fails for a moment in the run's second chunk of drafts: that chunk is undone
// whole (the engine undid it, and its commit is refused), the first chunk stays, and the person
// reads why the run stopped and how many entries stayed.
TEST_F(RascunhosTeste, UmaFalhaDoDiscoNoSegundoBlocoDeixaOPrimeiro) {
    {
        // One transaction around the 510 inserts spares a commit for each. It is confirmed and
        // closed before the run starts its own.
        db::Transacao escrita(*sessao->Conexao);
        // Days run from 1 to 28, valid in any month. With chunks of 500 drafts, 510 leave ten for
        // the second chunk.
        for (int i = 0; i < 510; ++i) Rascunho(3, 1 + i % 28, 1, kCaixa, kFornecedor, 1);
        escrita.Confirma();
    }
    int feitos = 0;
    const ResultadoProcesso r = Gera(Periodo("01/03/2024", "31/03/2024"), [&] {
        // The 503rd call falls in the second chunk, after the first 500 entries were committed and
        // with two more of the new chunk already written.
        if (++feitos != 503) return;
        disco::falha = SQLITE_IOERR_WRITE;
        disco::umaSoVez = true;
    });
    // A one-time failure sets this back to SQLITE_OK when it strikes, so the value shows whether
    // it did. It has to be read before Conserta, which clears the setting itself.
    const bool falhou = disco::falha == SQLITE_OK;
    disco::Conserta();
    ASSERT_TRUE(falhou) << "the disk never failed";
    EXPECT_EQ(Lancamentos().size(), 500u);
    EXPECT_EQ(Conta("Rascunho"), 10);
    // Counts what was kept, not what was attempted: the entries written in the undone chunk are
    // left out.
    EXPECT_EQ(r.Processados, 500);
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().numero, 6020);
    // What failed is the write or the commit the disk refused, as the page cache leaves it; then the
    // cause, what to do and what stayed.
    const std::string texto = mensagens.chamadas.back().texto;
    // rfind with position 0 succeeds only if the text starts with this phrase. What lies between
    // it and the ending is left open, as either the write or the commit may be what failed.
    EXPECT_EQ(texto.rfind("Erro 3043: Não foi possível gravar os lançamentos", 0), 0u) << texto;
    const std::string fim =
        ": o disco falhou ao ler ou gravar o arquivo da empresa: verifique o disco (ou a rede, se a pasta da empresa "
        "fica em outro computador) e confirme de novo (disk I/O error)\n\nO processo parou, e a parte que ele "
        "gravava não foi gravada. O que ele gravou antes dela continua gravado (500 lançamentos). Resolvida a falha, "
        "execute o processo de novo para concluir o restante.";
    // The size is compared first because the subtraction is unsigned: a text shorter than the
    // ending would wrap to a huge position and make compare throw.
    EXPECT_TRUE(texto.size() > fim.size() && texto.compare(texto.size() - fim.size(), fim.size(), fim) == 0) << texto;
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
}

}  // namespace
}  // namespace ledra::teste
