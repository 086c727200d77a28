/*
 * Checks the lookup functions, which place a session's recordset on a row by a kind of search, a
 * key and sometimes a comparison. The fixture opens real tables on files in a temporary folder,
 * fills them with a few fixed rows, and gives the session recorders for messages and progress
 * steps. Most tests are tables of cases passed through one checker, which runs a lookup quietly
 * and then loudly and compares answers and messages; the test then reads the row and the index the
 * recordset was left on. The expected numbers depend on the fixture's rows and on the order they
 * are inserted. The last tests cover covers made on demand and calls refused with an exception.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RaizTemporaria.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {
namespace fs = std::filesystem;
using db::Valor;
using teste::RaizTemporaria;
using Campos = std::vector<std::pair<int, Valor>>;

// The session's recordsets opened straight from the catalogue on files of a temporary folder,
// with a few rows in each table the lookups use.
class LocalizaTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so the session and its connection go
    // first, while the folder and the two recorders it points to still exist. Keep the session
    // last.
    RaizTemporaria raiz;
    ServicoMensagensRoteiro mensagens;
    ProgressoRoteiro progresso;
    Sessao s;

    // Gives a file below the temporary folder through the session's connection, so the connection
    // must exist before the first call. The parent folder is made first; for a folder that is
    // already there, as with the three files of Fonte001, this does nothing.
    BancoPtr Banco(const std::string& nome) {
        fs::create_directories((raiz.Base() / nome).parent_path());
        return s.Conexao->AbreBanco(raiz.Base() / nome, false);
    }
    // The catalogue number gives both the structure and the table's name. The catalogue answers
    // null for a number it does not hold and the result is used unchecked, so pass one of the CAT_
    // constants.
    static TabelaPtr Abre(const BancoPtr& banco, int catalogo) {
        return banco->AbreTabela(catalogo, db::CatalogoTabelas(catalogo)->nome);
    }
    // Adds one row from pairs of field position and value. Positions left out are not defined,
    // which is how the journal, LALUR and participant rows get their number from the counter.
    static void Insere(const TabelaPtr& t, const Campos& campos) {
        t->AddNew();
        for (const auto& [posicao, valor] : campos) t->Define(posicao, valor);
        t->Update();
    }

    // Runs before each test, so every test has its own session and rows, and what one test creates
    // or renames is not seen by the next.
    void SetUp() override {
        raiz.Prepara(s);
        s.Mensagens = &mensagens;
        s.BarraProgresso = &progresso;
        s.AnoAtual = 2024;
        s.MesAtual = 3;
        const char* meses[] = {"", "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                               "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
        // Indexed by month number, with a blank at 0, so that 3 gives "Março". The default batch
        // cover takes its description from here: the cover tests expect "Abril" for month 4 and
        // spoil entry 7 to make a creation fail.
        for (int m = 0; m <= 12; ++m) s.NomesMeses[m] = meses[m];
        // Every call of Banco below goes through this connection, so it has to be made before the
        // first file is opened.
        s.Conexao = std::make_shared<db::Conexao>(raiz.Base());

        using namespace db;
        s.BancoGeral = Banco("Geral/GeralDbe.Mdb");
        s.TabEmpresas = Abre(s.BancoGeral, CAT_EMPRESAS);
        s.TabEstados = Abre(s.BancoGeral, CAT_ESTADOS);
        s.BancoBasico = Banco("Basico/LedraDbe.Mdb");
        s.TabMensagens = Abre(s.BancoBasico, CAT_MENSAGENS);
        s.TabFormulas = Abre(s.BancoBasico, CAT_FORMULAS);

        ConjuntoFonte& f = s.Fonte;
        f.BancoFonte = Banco("Fonte001/LedraGer.Mdb");
        f.TabCentros = Abre(f.BancoFonte, CAT_CENTROS);
        f.TabDescricoes = Abre(f.BancoFonte, CAT_DESCRICOES);
        f.TabHistoricos = Abre(f.BancoFonte, CAT_HISTORICOS);
        f.TabLancaPad = Abre(f.BancoFonte, CAT_LANCAPAD);
        f.TabCentrosPad = Abre(f.BancoFonte, CAT_CENTROSPAD);
        f.TabCentrosCta = Abre(f.BancoFonte, CAT_CENTROSCTA);
        f.TabLalur = Abre(f.BancoFonte, CAT_LALUR);
        f.TabPeriodos = Abre(f.BancoFonte, CAT_PERIODOS);
        f.TabParticipa = Abre(f.BancoFonte, CAT_PARTICIPA);
        f.BancoPlano = Banco("Fonte001/P_0_2024.Mdb");
        f.TabPlano = Abre(f.BancoPlano, CAT_PLANO);
        f.TabSaldosCentro = Abre(f.BancoPlano, CAT_SALDOCENTROS);
        f.BancoLancamentos = Banco("Fonte001/L_0_2024.Mdb");
        f.TabLancamentos = Abre(f.BancoLancamentos, CAT_LANCAMENTOS);
        f.TabCentrosLancamento = Abre(f.BancoLancamentos, CAT_CENTROSLAN);
        f.TabCapaLote = Abre(f.BancoLancamentos, CAT_CAPALOTE);
        f.TabRascunho = Abre(f.BancoLancamentos, CAT_RASCUNHO);
        f.TabCentroRas = Abre(f.BancoLancamentos, CAT_CENTRORAS);
        // The indexes the opening sets.
        f.TabPeriodos->Index("PrimaryKey");
        f.TabCentrosCta->Index("Centro");

        // The destination set gets just the tables that the destination lookups read. Its rows
        // differ from those of the session's own set, so a lookup that searched the wrong set
        // would miss or give another number.
        ConjuntoFonte& d = s.Destino;
        d.BancoFonte = Banco("Fonte002/LedraGer.Mdb");
        d.TabCentros = Abre(d.BancoFonte, CAT_CENTROS);
        d.BancoPlano = Banco("Fonte002/P_0_2024.Mdb");
        d.TabPlano = Abre(d.BancoPlano, CAT_PLANO);
        d.TabSaldosCentro = Abre(d.BancoPlano, CAT_SALDOCENTROS);

        Preenche();
    }

    void Preenche() {
        // The insertion order is part of the test data: a row added in the middle of a table
        // numbered by its counter shifts the numbers the cases expect. Add new rows at the end,
        // and check that they do not become the first match of an existing case.
        ConjuntoFonte& f = s.Fonte;
        // Journal: entry numbers 1..6 by the counter. Month 1, day 2, batch 3, debit 6, credit 10.
        for (const auto& [mes, dia, lote, debite, credite] : std::vector<std::tuple<int, int, int, int, int>>{
                 {1, 10, 0, 5, 6}, {2, 5, 992, 5, 7}, {3, 1, 12, 6, 5},
                 {3, 15, 0, 5, 6}, {5, 2, 12, 7, 5}, {5, 20, 992, 6, 7}})
            Insere(f.TabLancamentos, {{1, mes}, {2, dia}, {3, lote}, {6, debite}, {10, credite}, {14, 100.0}});
        // Drafts: number, month, day, batch, debit, credit.
        for (const auto& [reg, mes, dia, lote, debite, credite] :
             std::vector<std::tuple<int, int, int, int, int, int>>{{1, 3, 5, 2, 5, 6}, {2, 3, 1, 4, 6, 5}, {3, 4, 1, 2, 5, 7}})
            Insere(f.TabRascunho, {{0, reg}, {1, mes}, {2, dia}, {3, lote}, {5, debite}, {8, credite}});
        // March has covers for batches 0 and 5 and no other month has one, so April is free for
        // the test that makes a missing cover and March serves the plain hits.
        Insere(f.TabCapaLote, {{0, 3}, {1, 0}, {2, "Lançamentos do mês de Março/2024"}});
        Insere(f.TabCapaLote, {{0, 3}, {1, 5}, {2, "Lote 5"}});
        Insere(f.TabLancaPad, {{0, 1}, {3, 5}, {7, 6}});
        Insere(f.TabLancaPad, {{0, 2}, {3, 7}, {7, 5}});
        // Chart: code, reduced code, account number, description, ContaPai.
        for (const auto& [codigo, reduzido, conta, descricao, pai] :
             std::vector<std::tuple<int, const char*, const char*, const char*, const char*>>{
                 {1, "10000", "1", "ATIVO", "1"},
                 {2, "10010", "1.1", " CIRCULANTE", "1.1"},
                 {3, "1A01A", "1.1.01", "  CAIXA", "1.1."},
                 {4, "123", "1.1.02", "  BANCOS", "1.1."}})
            Insere(f.TabPlano, {{0, codigo}, {1, reduzido}, {2, conta}, {3, descricao}, {7, pai}});
        // Internal codes 7 to 9 do not occur in the session's chart, so the code found tells which
        // chart answered. Reduced code "00123" here faces "123" there: the same typed key "123"
        // must reach account 7 in this chart and account 4 in the other.
        for (const auto& [codigo, reduzido, conta] : std::vector<std::tuple<int, const char*, const char*>>{
                 {7, "00123", "1.1.01"}, {8, "1A01A", "1.1.02"}, {9, "10010", "1.1"}})
            Insere(s.Destino.TabPlano, {{0, codigo}, {1, reduzido}, {2, conta}});
        Insere(s.TabEmpresas, {{0, 1}, {1, "A1"}, {2, "ALFA"}, {3, "Alfa Ltda"}, {28, "N"}});
        Insere(s.TabEmpresas, {{0, 2}, {1, "B2"}, {2, "BETA"}, {3, "Beta SA"}, {28, "S"}});
        Insere(s.TabEstados, {{0, 35}, {2, "SP"}, {3, "São Paulo"}});
        Insere(s.TabEstados, {{0, 33}, {2, "RJ"}, {3, "Rio de Janeiro"}});
        Insere(s.TabMensagens, {{0, 1}, {1, "mensagem"}});
        Insere(s.TabFormulas, {{0, 2}, {1, "P011+1"}});
        Insere(f.TabDescricoes, {{0, 3}, {1, "descrição"}});
        Insere(f.TabHistoricos, {{0, 4}, {1, "histórico"}});
        // LALUR control accounts 1..3 by the counter: date, book.
        Insere(f.TabLalur, {{1, 100}, {7, "L"}});
        // The dates 100, 50 and 80 do not follow the counter, so the first row of book L by date
        // is record 3 (80), not record 1 (100). A lookup that ignored the index order would give
        // itself away.
        Insere(f.TabLalur, {{1, 50}, {7, "C"}});
        Insere(f.TabLalur, {{1, 80}, {7, "L"}});
        // The later date goes in first: the first movement of record 1 must be 5, which comes from
        // the index and not from the order of insertion.
        Insere(f.TabPeriodos, {{0, 1}, {1, 10}});
        Insere(f.TabPeriodos, {{0, 1}, {1, 5}});
        Insere(f.TabPeriodos, {{0, 2}, {1, 7}});
        Insere(f.TabParticipa, {{2, "ACME"}});  // participant 1
        Insere(f.TabParticipa, {{2, "BETA"}});  // participant 2
        for (const char* centro : {"00", "00.000", "01.001"}) Insere(f.TabCentros, {{0, centro}});
        Insere(s.Destino.TabCentros, {{0, "02.002"}});
        Insere(f.TabCentrosCta, {{0, "01.001"}, {1, 5}});
        Insere(f.TabCentrosCta, {{0, "01.001"}, {1, 7}});
        Insere(f.TabCentrosCta, {{0, "02.002"}, {1, 5}});
        // A row whose centre is empty, with account 9. It shows that an empty centre is sought as
        // a value of its own and does not mean "any centre".
        Insere(f.TabCentrosCta, {{0, ""}, {1, 9}});
        // The three tables of splits get the same four rows, so one list of cases serves them all.
        // The amounts 1 to 4 are all different, and so the amount alone identifies the row found.
        for (const TabelaPtr& t : {f.TabCentrosLancamento, f.TabCentrosPad, f.TabCentroRas}) {
            Insere(t, {{0, 10}, {1, "C"}, {2, "01.001"}, {3, 1.0}});
            Insere(t, {{0, 10}, {1, "D"}, {2, "00.000"}, {3, 2.0}});
            Insere(t, {{0, 10}, {1, "D"}, {2, "01.001"}, {3, 3.0}});
            Insere(t, {{0, 11}, {1, "D"}, {2, "02.002"}, {3, 4.0}});
        }
        // Account 5 has two centres and account 6 has one in the session's set; account 8 exists
        // in the destination alone. Account 5 therefore hits in one set and misses in the other.
        Insere(f.TabSaldosCentro, {{0, 5}, {1, "00.000"}});
        Insere(f.TabSaldosCentro, {{0, 5}, {1, "01.001"}});
        Insere(f.TabSaldosCentro, {{0, 6}, {1, "00.000"}});
        Insere(s.Destino.TabSaldosCentro, {{0, 8}, {1, "00.000"}});
    }

    // Runs a lookup loud and quiet: the quiet run shows nothing, the loud one shows `numero` with
    // `texto` exactly when it misses. Gives the loud run's answer.
    bool Confere(const std::function<bool(bool)>& busca, int numero, const std::string& texto = "") {
        // The lookup runs twice and both answers must agree, so this suits lookups that can be
        // repeated. One that creates a row in its first run would find that row in the second, and
        // the loud run would no longer test the creation.
        mensagens.Limpa();
        const bool quieto = busca(true);
        EXPECT_TRUE(mensagens.chamadas.empty()) << "a quiet lookup showed a message";
        const bool achou = busca(false);
        EXPECT_EQ(quieto, achou);
        if (achou) {
            EXPECT_TRUE(mensagens.chamadas.empty());
        } else {
            // A failed EXPECT does not stop the test, so the size is tested again before the first
            // message is read; without that, a missing message would index an empty vector.
            EXPECT_EQ(mensagens.chamadas.size(), 1u);
            if (!mensagens.chamadas.empty()) {
                EXPECT_EQ(mensagens.chamadas[0].numero, numero);
                // The message carries three texts, and the lookups fill at most the first. On a
                // hit neither the number nor the text is compared, which is why the hits in the
                // case tables can carry 0 and "".
                EXPECT_EQ(mensagens.chamadas[0].textos, (std::vector<std::string>{texto, "", ""}));
            }
        }
        mensagens.Limpa();
        return achou;
    }
    static long long Num(const TabelaPtr& t, int posicao) { return t->Campo(posicao).ComoLong(); }
    static std::string Txt(const TabelaPtr& t, int posicao) { return t->Campo(posicao).ComoTexto(); }
};

// ---------------------------------------------------------------- journal

TEST_F(LocalizaTest, LancamentoSeeksTheGivenLeadingPartsOfEachIndex) {
    // Kind 1 seeks the entry number; kinds 2, 3 and 4 seek month-day-batch, month-batch-day and
    // batch-month-day. A month or day of 0 or less, or a batch of -1, is not given, while batch 0
    // is a real batch. Worked example: key 3/2/0 with ">=" passes entry 3 (3/1/12) and stops at
    // entry 4 (3/15/0), but key 3/1/0 stops at entry 3, because batch 12 comes after batch 0.
    struct Caso {
        int tipo;
        long registro;
        int mes, dia, lote;
        const char* comparacao;
        long esperado;  // entry number found, 0 for a miss
        const char* indice;
    } casos[] = {
        {1, 3, 0, 0, -1, "", 3, "PrimaryKey"},
        {1, 99, 0, 0, -1, "", 0, "PrimaryKey"},
        {4, 0, 0, 0, 992, "", 2, "LoteMêsDia"},    // batch 992 in any month
        {4, 0, -1, -1, 992, "", 2, "LoteMêsDia"},
        {4, 0, 5, 0, 992, "", 6, "LoteMêsDia"},    // batch, month
        {3, 0, 5, 0, 12, "", 5, "MêsLoteDia"},     // month 5, batch 12
        {2, 0, 5, 0, -1, "", 5, "MêsDiaLote"},     // month 5 alone
        {2, 0, 3, 15, 0, "", 4, "MêsDiaLote"},     // batch 0 counts as given
        {2, 0, 3, 1, 0, "=", 0, "MêsDiaLote"},     // 1 March is in batch 12, not 0
        {2, 0, 3, 1, 0, ">=", 3, "MêsDiaLote"},    // first entry dated 1 March or later
        {2, 0, 3, 2, 0, ">=", 4, "MêsDiaLote"},
        {2, 0, 6, 0, -1, ">=", 0, "MêsDiaLote"},   // nothing from June on
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo << " " << c.registro << " " << c.mes << "/" << c.dia
                                          << "/" << c.lote << " '" << c.comparacao << "'");
        const bool achou = Confere(
            [&](bool q) { return LocalizaLancamento(s, c.tipo, c.registro, c.mes, c.dia, c.lote, q, c.comparacao); },
            1147);
        EXPECT_EQ(achou, c.esperado != 0);
        if (achou) { EXPECT_EQ(Num(s.Fonte.TabLancamentos, campos::Lancamentos::Registro), c.esperado); }
        // The index is checked after misses too: the lookup leaves its own index selected whether
        // or not it found a row, and a caller that walks on with MoveNext follows that index.
        EXPECT_EQ(s.Fonte.TabLancamentos->Index(), c.indice);
    }
}

TEST_F(LocalizaTest, LancamentoWithNoPartGivenIsAMissThatLeavesTheRowWhereItWas) {
    const TabelaPtr& t = s.Fonte.TabLancamentos;
    // Puts the recordset on entry 4, a row that is neither first nor last, so any movement by the
    // calls below would show. With ">=" and an empty key, a seek could otherwise settle on the
    // first row and pass for a hit.
    ASSERT_TRUE(LocalizaLancamento(s, 1, 4, 0, 0, -1, true));
    for (int tipo : {2, 3, 4}) {
        SCOPED_TRACE(tipo);
        EXPECT_FALSE(Confere([&](bool q) { return LocalizaLancamento(s, tipo, 0, 0, -1, -1, q, ">="); }, 1147));
        EXPECT_EQ(Num(t, campos::Lancamentos::Registro), 4);
    }
    // Kind 4 ran last, and its index is selected although the lookup missed. Changing the index
    // did not move the current row.
    EXPECT_EQ(t->Index(), "LoteMêsDia");
}

TEST_F(LocalizaTest, LancamentoContaSeeksAccountThenMonthThenDay) {
    // Kind 1 seeks the debited account and kind 2 the credited one. The debits of account 5 are
    // dated 1/10, 2/5 and 3/15: key 3/14 misses with the default comparison although 3/15 follows
    // it, and key 2/6 with ">=" goes past 2/5 to 3/15, entry 4.
    struct Caso {
        int tipo;
        long conta;
        int mes, dia;
        const char* comparacao;
        long esperado;
    } casos[] = {
        {1, 5, 0, 0, "", 1},  {1, 5, 0, 10, "", 1},   // month 0: the account alone, whatever the day
        {1, 5, 3, 0, "", 4},  {1, 5, 3, 15, "", 4},  {1, 5, 3, 14, "", 0},
        {1, 5, 2, 6, ">=", 4}, {1, 9, 0, 0, "", 0},
        {2, 5, 0, 0, "", 3},  {2, 5, 5, -1, "", 5},  {2, 7, 5, 20, "", 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo << " account " << c.conta << " " << c.mes << "/" << c.dia);
        const bool achou = Confere(
            [&](bool q) { return LocalizaLancamentoConta(s, c.tipo, c.conta, c.mes, c.dia, q, c.comparacao); }, 1147);
        EXPECT_EQ(achou, c.esperado != 0);
        if (achou) { EXPECT_EQ(Num(s.Fonte.TabLancamentos, campos::Lancamentos::Registro), c.esperado); }
        EXPECT_EQ(s.Fonte.TabLancamentos->Index(), c.tipo == 1 ? "DebiMêsDia" : "CredMêsDia");
    }
}

TEST_F(LocalizaTest, WalkFromALookupFollowsItsIndex) {
    // The debits of account 5 in date order, walked from an "=" lookup on the account.
    const TabelaPtr& t = s.Fonte.TabLancamentos;
    // The lookup gives the first matching row and sets no end to the walk, so the loop must
    // compare the account itself. It tests Eof first, since no row can be read past the end. After
    // entry 4 the index goes on to the debits of account 6, which ends the loop.
    ASSERT_TRUE(LocalizaLancamentoConta(s, 1, 5, 0, 0, true));
    std::vector<long long> vistos;
    for (; !t->Eof() && Num(t, campos::Lancamentos::Debite) == 5; t->MoveNext())
        vistos.push_back(Num(t, campos::Lancamentos::Registro));
    EXPECT_EQ(vistos, (std::vector<long long>{1, 2, 4}));

    // A range walk from ">=": the entries from March on, month by month.
    ASSERT_TRUE(LocalizaLancamento(s, 2, 0, 3, 0, -1, true, ">="));
    // Here nothing limits the walk but the end of the table: from March on, the dates 3/1, 3/15,
    // 5/2 and 5/20 come in index order.
    vistos.clear();
    for (; !t->Eof(); t->MoveNext()) vistos.push_back(Num(t, campos::Lancamentos::Registro));
    EXPECT_EQ(vistos, (std::vector<long long>{3, 4, 5, 6}));
}

// ---------------------------------------------------------------- drafts and standard entries

TEST_F(LocalizaTest, RascunhoTakesMonthBatchDayInItsIndexOrder) {
    // This lookup takes the batch before the day, unlike LocalizaLancamento, and both are plain
    // integers, so swapped arguments would compile. March alone gives draft 1 (batch 2, day 5) and
    // not draft 2 (batch 4, day 1), because the batch is compared first; from batch 3 with ">="
    // the next one is draft 2.
    struct Caso {
        int tipo;
        long registro;
        int mes, lote, dia;
        long debite, credite;
        const char* comparacao;
        long esperado;
        const char* indice;
    } casos[] = {
        {1, 2, 0, -1, 0, 0, 0, "", 2, "PrimaryKey"},
        {1, 9, 0, -1, 0, 0, 0, "", 0, "PrimaryKey"},
        {2, 0, 3, 4, 0, 0, 0, "", 2, "MêsLoteDia"},   // month, batch
        {2, 0, 3, -1, 0, 0, 0, "", 1, "MêsLoteDia"},  // month alone: first in batch order
        {2, 0, 3, 2, 5, 0, 0, "", 1, "MêsLoteDia"},
        {2, 0, 3, 3, 0, 0, 0, ">=", 2, "MêsLoteDia"},
        {2, 0, 0, -1, 0, 0, 0, "", 0, "MêsLoteDia"},  // nothing given: a miss
        {3, 0, 0, -1, 0, 6, 0, "", 2, "Debite"},
        {4, 0, 0, -1, 0, 0, 7, "", 3, "Credite"},
        {4, 0, 0, -1, 0, 0, 9, "", 0, "Credite"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo << " " << c.mes << "/" << c.lote << "/" << c.dia);
        const bool achou = Confere(
            [&](bool q) {
                return LocalizaRascunho(s, c.tipo, c.registro, c.mes, c.lote, c.dia, c.debite, c.credite, q,
                                        c.comparacao);
            },
            105, "Lançamento Rascunho");
        EXPECT_EQ(achou, c.esperado != 0);
        if (achou) { EXPECT_EQ(Num(s.Fonte.TabRascunho, 0), c.esperado); }
        EXPECT_EQ(s.Fonte.TabRascunho->Index(), c.indice);
    }
}

TEST_F(LocalizaTest, LancaPadByCodeDebitOrCredit) {
    // Kind 1 seeks the code, kind 2 the debit and kind 3 the credit. Account 6 is a credit of
    // entry 1 and nobody's debit, so it hits under kind 3 and misses under kind 2, which shows
    // that the two sides are not mixed.
    struct Caso {
        int tipo;
        long chave;
        long esperado;
    } casos[] = {{1, 2, 2}, {1, 3, 0}, {2, 7, 2}, {2, 6, 0}, {3, 6, 1}, {3, 5, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo << " key " << c.chave);
        const bool achou = Confere([&](bool q) { return LocalizaLancaPad(s, c.tipo, c.chave, q); }, 1244);
        EXPECT_EQ(achou, c.esperado != 0);
        if (achou) { EXPECT_EQ(Num(s.Fonte.TabLancaPad, 0), c.esperado); }
    }
}

// ---------------------------------------------------------------- chart

TEST_F(LocalizaTest, ContaByNumberReducedCodeInternalCodeAndSortKey) {
    // The key may be a number or a text, and internal code 3 is found either way. The message
    // depends on the kind: 1704 for an account number or internal code, the latter shown with five
    // digits as in "Código = 00042", 1705 for a reduced code, shown in capitals, and 1707 for the
    // parent key. For ">=", "1.1.015" sorts after "1.1.01" and before "1.1.02", so account 4 is
    // found.
    struct Caso {
        Valor chave;
        int tipo;
        const char* comparacao;
        long esperado;
        int mensagem;
        const char* texto;
    } casos[] = {
        {3, 3, "", 3, 0, ""},
        {"3", 3, "", 3, 0, ""},
        {42, 3, "", 0, 1704, "Código = 00042"},
        {"1.1.01", 1, "", 3, 0, ""},
        {"1.1.015", 1, ">=", 4, 0, ""},
        {"9.9", 1, "", 0, 1704, "9.9"},
        {"1a01a", 2, "", 3, 0, ""},  // reduced codes are kept in capitals
        {"123", 2, "", 4, 0, ""},    // sought as typed, not widened to five digits
        {10010, 2, "", 2, 0, ""},
        {"99999", 2, "", 0, 1705, "99999"},
        {"zz", 2, "", 0, 1705, "ZZ"},
        {"1.1.", 4, "", 4, 0, ""},   // "  BANCOS" sorts before "  CAIXA"
        {"1.2", 4, "", 0, 1707, "1.2"},
    };
    // Position k holds the index that kind k must select; position 0 is a filler, as there is no
    // kind 0.
    const char* indices[] = {"", "Conta", "Reduzido", "PrimaryKey", "ContaDes"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo << " key '" << c.chave.ComoTexto() << "'");
        const bool achou =
            Confere([&](bool q) { return LocalizaConta(s, c.chave, c.tipo, q, c.comparacao); }, c.mensagem, c.texto);
        EXPECT_EQ(achou, c.esperado != 0);
        if (achou) { EXPECT_EQ(Num(s.Fonte.TabPlano, 0), c.esperado); }
        EXPECT_EQ(s.Fonte.TabPlano->Index(), indices[c.tipo]);
    }
}

TEST_F(LocalizaTest, ContaDesWalksASyntheticAccountsChildrenByDescription) {
    const TabelaPtr& t = s.Fonte.TabPlano;
    // Kind 4 seeks the parent key and the rows under it come by description, so "  BANCOS" (4)
    // precedes "  CAIXA" (3). Account 2 has "1.1" as its parent, without the final dot, and stays
    // out of the walk.
    ASSERT_TRUE(LocalizaConta(s, "1.1.", 4, true));
    std::vector<long long> vistos;
    for (; !t->Eof() && Txt(t, campos::Plano::ContaPai) == "1.1."; t->MoveNext())
        vistos.push_back(Num(t, campos::Plano::Codigo));
    EXPECT_EQ(vistos, (std::vector<long long>{4, 3}));
}

TEST_F(LocalizaTest, ContaDestinoWidensReducedCodesOfDigitsToFive) {
    // A reduced code made of digits is filled with zeros to five places before the seek: "123",
    // 123 and "0123" all become "00123" and reach account 7. The message of a miss shows the
    // widened code, "00124" for "124". Letters keep a code from being widened.
    struct Caso {
        Valor chave;
        int tipo;
        long esperado;
        int mensagem;
        const char* texto;
    } casos[] = {
        {"123", 2, 7, 0, ""},     {123, 2, 7, 0, ""},        {"0123", 2, 7, 0, ""},
        {"1a01a", 2, 8, 0, ""},   // a code with letters is sought as it is, in capitals
        {10010, 2, 9, 0, ""},     {"124", 2, 0, 1705, "00124"},
        {"1.1.01", 1, 7, 0, ""},  {"1.9", 1, 0, 1704, "1.9"},
        {8, 3, 8, 0, ""},         {42, 3, 0, 1704, "Código = 00042"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo << " key '" << c.chave.ComoTexto() << "'");
        const bool achou = Confere([&](bool q) { return LocalizaContaDestino(s, c.chave, c.tipo, q); }, c.mensagem, c.texto);
        EXPECT_EQ(achou, c.esperado != 0);
        if (achou) { EXPECT_EQ(Num(s.Destino.TabPlano, 0), c.esperado); }
    }
    // The session's own chart is not touched: there "123" is account 4.
    EXPECT_EQ(s.Fonte.TabPlano->Index(), "");
    // The index check just above must come before this lookup. The fixture sets no index on the
    // session's chart, so an empty name proves that the destination lookups left it alone, whereas
    // this call selects one.
    ASSERT_TRUE(LocalizaConta(s, "123", 2, true));
    EXPECT_EQ(Num(s.Fonte.TabPlano, 0), 4);
}

// ---------------------------------------------------------------- general, basic and management tables

TEST_F(LocalizaTest, EmpresaByNumberOrText) {
    // Kind 1 uses the number and kinds 2 to 5 a text, each matched against a different field: for
    // company 2 these are "B2", "S", "Beta SA" and "BETA". A number that is not found gives
    // message 114 with three digits, "007" for 7; a name not found under kind 5 gives 113 without
    // a text.
    struct Caso {
        int tipo;
        long codigo;
        const char* texto;
        long esperado;
        int mensagem;
        const char* mensagemTexto;
    } casos[] = {
        {1, 2, "", 2, 0, ""},       {1, 7, "", 0, 114, "007"},     {2, 0, "B2", 2, 0, ""},
        {3, 0, "S", 2, 0, ""},      {4, 0, "Alfa Ltda", 1, 0, ""}, {5, 0, "BETA", 2, 0, ""},
        {5, 0, "GAMA", 0, 113, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo);
        const bool achou = Confere([&](bool q) { return LocalizaEmpresa(s, c.tipo, c.codigo, c.texto, q); },
                                   c.mensagem, c.mensagemTexto);
        EXPECT_EQ(achou, c.esperado != 0);
        if (achou) { EXPECT_EQ(Num(s.TabEmpresas, 0), c.esperado); }
    }
}

TEST_F(LocalizaTest, EstadoByCodeOrTrimmedCapitalAbbreviation) {
    // The abbreviation is trimmed and put in capitals before the seek, so " sp " finds "SP". What
    // follows the first two letters does not prevent a match: "rj x" finds "RJ".
    struct Caso {
        int tipo;
        long codigo;
        const char* uf;
        long esperado;
    } casos[] = {{1, 33, "", 33}, {1, 11, "", 0}, {2, 0, " sp ", 35}, {2, 0, "rj x", 33}, {2, 0, "MG", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo << " '" << c.uf << "'");
        const bool achou = Confere([&](bool q) { return LocalizaEstado(s, c.tipo, c.codigo, c.uf, q); }, 112);
        EXPECT_EQ(achou, c.esperado != 0);
        if (achou) { EXPECT_EQ(Num(s.TabEstados, 0), c.esperado); }
    }
}

TEST_F(LocalizaTest, TextoChoosesTheTableByKindAndAnUnknownKindIsAMiss) {
    // Table k holds only code k.
    const TabelaPtr tabelas[] = {nullptr, s.TabMensagens, s.TabFormulas, s.Fonte.TabDescricoes, s.Fonte.TabHistoricos};
    // All sixteen pairs of kind and code are tried and just the four with equal numbers may hit.
    // If two tables were swapped, both a wrong hit and a wrong miss would appear.
    for (int tipo = 1; tipo <= 4; ++tipo) {
        for (long codigo = 1; codigo <= 4; ++codigo) {
            SCOPED_TRACE(::testing::Message() << "kind " << tipo << " code " << codigo);
            EXPECT_EQ(Confere([&](bool q) { return LocalizaTexto(s, tipo, codigo, q); }, 112), codigo == tipo);
            EXPECT_EQ(tabelas[tipo]->Index(), "PrimaryKey");
        }
    }
    // An unknown kind is an ordinary miss here, with the usual message 112. The lookups listed in
    // the refused-call test throw an exception instead, so this one does not belong in that list.
    for (int tipo : {0, 5}) EXPECT_FALSE(Confere([&](bool q) { return LocalizaTexto(s, tipo, 1, q); }, 112));
}

TEST_F(LocalizaTest, LalurByCodeBookAndDate) {
    const TabelaPtr& t = s.Fonte.TabLalur;
    // Kind 1 seeks the record, kind 2 the book and then the date if one is given, kind 3 the date
    // alone. Book C with date 80 misses because the row of that date belongs to book L.
    struct Caso {
        int tipo;
        long registro;
        const char* livro;
        long data;
        long esperado;
    } casos[] = {
        {1, 2, "", 0, 2},   {1, 9, "", 0, 0},
        {2, 0, "L", 0, 3},  // first row of book L in FlagData order (date 80)
        {2, 0, "L", 100, 1}, {2, 0, "C", 80, 0},
        {3, 0, "", 50, 2},  {3, 0, "", 60, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo << " '" << c.livro << "' " << c.data);
        const bool achou = Confere([&](bool q) { return LocalizaLalur(s, c.tipo, c.registro, c.livro, c.data, q); }, 112);
        EXPECT_EQ(achou, c.esperado != 0);
        if (achou) { EXPECT_EQ(Num(t, campos::Lalur::Registro), c.esperado); }
    }
    // Kind 3 without a date has nothing to seek on the date index: a miss, the row stays.
    ASSERT_TRUE(LocalizaLalur(s, 1, 1, "", 0, true));
    // The book "L" is passed but does not stand in for the missing date: the lookup misses, and it
    // still leaves the date index selected.
    EXPECT_FALSE(Confere([&](bool q) { return LocalizaLalur(s, 3, 0, "L", 0, q); }, 112));
    EXPECT_EQ(Num(t, campos::Lalur::Registro), 1);
    EXPECT_EQ(t->Index(), "Data");
}

TEST_F(LocalizaTest, PeriodoKeepsTheOpeningIndexAndTakesTheFirstMovement) {
    const TabelaPtr& t = s.Fonte.TabPeriodos;
    // A date of 0 or less means none was given and the record's earliest date is taken, 5 for
    // record 1. A given date must match exactly: record 2 has a movement at 7, and asking for 3
    // misses instead of moving on to it.
    struct Caso {
        long registro, data, esperado;  // date found, 0 for a miss
    } casos[] = {{1, 0, 5}, {1, -3, 5}, {1, 10, 10}, {2, 3, 0}, {3, 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.registro << " " << c.data);
        const bool achou = Confere([&](bool q) { return LocalizaPeriodo(s, c.registro, c.data, q); }, 112);
        EXPECT_EQ(achou, c.esperado != 0);
        if (achou) { EXPECT_EQ(Num(t, campos::Periodos::Data), c.esperado); }
        // The fixture selected this index, as the opening does, and it must still be selected
        // after hits and misses alike.
        EXPECT_EQ(t->Index(), "PrimaryKey");
    }
}

TEST_F(LocalizaTest, ParticipanteByCodeOrShortName) {
    // Participant codes come from the counter, so ACME is 1 and BETA is 2. The text of message 106
    // repeats the key that was sought: the code under kind 1, the short name under kind 2.
    struct Caso {
        int tipo;
        long codigo;
        const char* reduzido;
        long esperado;
        const char* texto;
    } casos[] = {
        {1, 2, "", 2, ""}, {1, 15, "", 0, "Participante 15"}, {2, 0, "ACME", 1, ""}, {2, 0, "ZETA", 0, "Participante ZETA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo);
        const bool achou =
            Confere([&](bool q) { return LocalizaParticipante(s, c.tipo, c.codigo, c.reduzido, q); }, 106, c.texto);
        EXPECT_EQ(achou, c.esperado != 0);
        if (achou) { EXPECT_EQ(Num(s.Fonte.TabParticipa, 0), c.esperado); }
    }
}

// ---------------------------------------------------------------- cost centres

TEST_F(LocalizaTest, CentroInTheSessionsRegisterOrTheDestinations) {
    // Each centre exists in one register and not in the other, so every code must hit on one side
    // and miss on the other. This catches a lookup that reads the wrong set.
    EXPECT_TRUE(Confere([&](bool q) { return LocalizaCentro(s, "01.001", q); }, 1129));
    EXPECT_EQ(Txt(s.Fonte.TabCentros, 0), "01.001");
    EXPECT_FALSE(Confere([&](bool q) { return LocalizaCentro(s, "02.002", q); }, 1129));
    EXPECT_TRUE(Confere([&](bool q) { return LocalizaCentroDestino(s, "02.002", q); }, 1129));
    EXPECT_FALSE(Confere([&](bool q) { return LocalizaCentroDestino(s, "01.001", q); }, 1129));
    EXPECT_EQ(s.Fonte.TabCentros->Index(), "PrimaryKey");
    EXPECT_EQ(s.Destino.TabCentros->Index(), "PrimaryKey");
}

TEST_F(LocalizaTest, CentroContaByCentreAndAccountOrByAccount) {
    const TabelaPtr& t = s.Fonte.TabCentrosCta;
    // A miss is marked by a null centre and not by an empty one, because an empty centre is a row
    // that can be found. Kind 2 seeks the account and ignores the centre: account 7 with no centre
    // still finds the row of "01.001".
    struct Caso {
        int tipo;
        const char* centro;
        long conta;
        const char* esperadoCentro;  // nullptr for a miss
        long esperadoConta;
    } casos[] = {
        {1, "01.001", 7, "01.001", 7},
        {1, "01.001", 0, "01.001", 5},  // account 0: the centre alone
        {1, "02.002", 7, nullptr, 0},
        {1, "", 5, "", 9},              // no centre: the (empty) centre alone, whatever the account
        {2, "", 7, "01.001", 7},
        {2, "01.001", 11, nullptr, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.tipo << " '" << c.centro << "' " << c.conta);
        const bool achou = Confere([&](bool q) { return LocalizaCentroConta(s, c.tipo, c.centro, c.conta, q); }, 1129);
        EXPECT_EQ(achou, c.esperadoCentro != nullptr);
        if (achou) {
            EXPECT_EQ(Txt(t, campos::CentrosCta::Centro), c.esperadoCentro);
            EXPECT_EQ(Num(t, campos::CentrosCta::Codigo), c.esperadoConta);
        }
        EXPECT_EQ(t->Index(), c.tipo == 1 ? "Centro" : "Conta");
    }
}

TEST_F(LocalizaTest, SplitsOfEntriesStandardEntriesAndDraftsShareOneRule) {
    using Rotina = bool (*)(Sessao&, int, long, const std::string&, const std::string&, bool);
    // The three functions share one signature, so they can be held as pointers next to the table
    // each should move, and run through the same cases.
    struct Tabela {
        const char* nome;
        Rotina rotina;
        TabelaPtr tabela;
    } tabelas[] = {
        {"CentrosLan", LocalizaCentroLancamento, s.Fonte.TabCentrosLancamento},
        {"CentrosPad", LocalizaCentroPadrao, s.Fonte.TabCentrosPad},
        {"CentroRas", LocalizaCentroRascunho, s.Fonte.TabCentroRas},
    };
    // Rows are ordered by number, side and centre, and side C precedes D. Number 10 alone
    // therefore gives amount 1.0 (C), number 10 with side D gives 2.0 (centre 00.000), and adding
    // centre 01.001 gives 3.0. No row has a zero amount, so 0 can stand for a miss.
    struct Caso {
        int tipo;
        long numero;
        const char* lado;
        const char* centro;
        double esperado;  // the row's amount, 0 for a miss
    } casos[] = {
        {1, 10, "", "02.002", 1.0},  // no side: the number alone, whatever the centre
        {1, 10, "D", "", 2.0},
        {1, 10, "D", "01.001", 3.0},
        {1, 10, "D", "02.002", 0},
        {1, 12, "", "", 0},
        {2, 0, "", "02.002", 4.0},
        {2, 0, "C", "09.999", 0},
    };
    for (const Tabela& tb : tabelas) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(::testing::Message() << tb.nome << " kind " << c.tipo << " " << c.numero << " '" << c.lado
                                              << "' '" << c.centro << "'");
            const bool achou = Confere([&](bool q) { return tb.rotina(s, c.tipo, c.numero, c.lado, c.centro, q); }, 1129);
            EXPECT_EQ(achou, c.esperado != 0);
            if (achou) {
                EXPECT_EQ(tb.tabela->Campo(campos::CentrosLan::Valor).ComoDouble(),
                          c.esperado);  // the amount, same place in the three
            }
            EXPECT_EQ(tb.tabela->Index(), c.tipo == 1 ? "PrimaryKey" : "Centro");
        }
        // The split rows of one side, walked from an "=" lookup on entry and side.
        ASSERT_TRUE(tb.rotina(s, 1, 10, "D", "", true));
        // The walk ends at number 11, the row after the two D rows of number 10. The condition has
        // to test both number and side, since the lookup sets no limit.
        std::vector<std::string> centros;
        for (const TabelaPtr& t = tb.tabela;
             !t->Eof() && Num(t, campos::CentrosLan::Lancamento) == 10 && Txt(t, campos::CentrosLan::Lado) == "D";
             t->MoveNext())
            centros.push_back(Txt(t, campos::CentrosLan::Centro));
        EXPECT_EQ(centros, (std::vector<std::string>{"00.000", "01.001"})) << tb.nome;
    }
}

TEST_F(LocalizaTest, OnlyTheJournalSplitLookupRunsTheEventPump) {
    // Counts the recorded steps of type 'E' and empties the record, so that each count covers just
    // the calls made since the one before.
    auto pumps = [&] {
        int n = 0;
        for (const auto& p : progresso.passos) n += p.tipo == 'E';
        progresso.passos.clear();
        return n;
    };
    LocalizaCentroLancamento(s, 1, 10, "D", "", true);
    EXPECT_EQ(pumps(), 1);
    LocalizaCentroLancamento(s, 1, 99, "D", "", false);  // a miss pumps too, after its message
    EXPECT_EQ(pumps(), 1);
    EXPECT_TRUE(mensagens.Mostrou(1129));
    LocalizaCentroPadrao(s, 1, 10, "D", "", true);
    LocalizaCentroRascunho(s, 1, 10, "D", "", true);
    EXPECT_EQ(pumps(), 0);
}

TEST_F(LocalizaTest, SaldoCentroByAccountAndCentreOrByCentre) {
    // Under kind 1 an empty centre means the account alone and gives its first centre, 00.000 for
    // account 5. Kind 2 ignores the account and seeks the centre: 00.000 gives account 8 in the
    // destination, the one row there.
    struct Caso {
        bool destino;
        int tipo;
        long conta;
        const char* centro;
        long esperadoConta;  // 0 for a miss
        const char* esperadoCentro;
    } casos[] = {
        {false, 1, 5, "", 5, "00.000"},        {false, 1, 5, "01.001", 5, "01.001"},
        {false, 1, 6, "01.001", 0, ""},        {false, 2, 0, "01.001", 5, "01.001"},
        {false, 2, 0, "09.999", 0, ""},        {true, 1, 8, "", 8, "00.000"},
        {true, 1, 5, "", 0, ""},               {true, 2, 0, "00.000", 8, "00.000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << (c.destino ? "destination" : "session") << " kind " << c.tipo << " "
                                          << c.conta << " '" << c.centro << "'");
        const TabelaPtr& t = c.destino ? s.Destino.TabSaldosCentro : s.Fonte.TabSaldosCentro;
        const bool achou = Confere(
            [&](bool q) {
                return c.destino ? LocalizaSaldoCentroDestino(s, c.tipo, c.conta, c.centro, q)
                                 : LocalizaSaldoCentro(s, c.tipo, c.conta, c.centro, q);
            },
            1129);
        EXPECT_EQ(achou, c.esperadoConta != 0);
        if (achou) {
            EXPECT_EQ(Num(t, campos::SaldoCentros::Codigo), c.esperadoConta);
            EXPECT_EQ(Txt(t, campos::SaldoCentros::Centro), c.esperadoCentro);
        }
        EXPECT_EQ(t->Index(), c.tipo == 1 ? "PrimaryKey" : "Centro");
    }
}

// ---------------------------------------------------------------- batch covers

TEST_F(LocalizaTest, CapaLoteCreatesOnlyTheMissingBatchZeroOfAMonth) {
    const TabelaPtr& t = s.Fonte.TabCapaLote;
    const long long linhas = t->RecordCount();
    // No case here may add a row, and the count is checked after each. Misses on a batch other
    // than 0, on a month without a batch, and on months 0 and 13, even with batch 0, must not make
    // a cover.
    struct Caso {
        int mes, lote;
        bool esperado;
    } casos[] = {{3, 0, true}, {3, 5, true}, {3, -1, true},  // the month alone
                 {4, 5, false}, {6, -1, false}, {0, 0, false}, {13, 0, false}, {3, 7, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.mes << "/" << c.lote);
        EXPECT_EQ(Confere([&](bool q) { return LocalizaCapaLote(s, 1, c.mes, c.lote, q); }, 1118), c.esperado);
        if (c.esperado) { EXPECT_EQ(Num(t, campos::CapaLote::Mes), c.mes); }
        EXPECT_EQ(t->RecordCount(), linhas) << "a cover was created";
    }

    // Batch 0 of April is missing: the default cover appears, without a message.
    mensagens.Limpa();
    // Called directly and not through Confere, whose quiet run would make the cover first; the
    // loud run would then just find it, and the silence of a loud creation would go untested.
    EXPECT_TRUE(LocalizaCapaLote(s, 1, 4, 0, false));
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_EQ(Num(t, campos::CapaLote::Mes), 4);
    EXPECT_EQ(Num(t, campos::CapaLote::Lote), 0);
    EXPECT_EQ(Txt(t, campos::CapaLote::Descricao), "Lançamentos do mês de Abril/2024");
    EXPECT_EQ(t->RecordCount(), linhas + 1);
    EXPECT_EQ(t->Index(), "PrimaryKey");
    // The same lookup again finds the cover made before, so the count stays at one more than at
    // the start: a repeated call adds no duplicate.
    EXPECT_TRUE(LocalizaCapaLote(s, 1, 4, 0, false));
    EXPECT_EQ(t->RecordCount(), linhas + 1);
}

TEST_F(LocalizaTest, CapaLoteWhoseDefaultCoverCannotBeWrittenMisses) {
    // A month name longer than the description field makes the creation fail (its own message 21).
    s.NomesMeses[7] = std::string(60, 'x');
    // Quiet suppresses the lookup's own 1118 but not 21, which the failed creation shows in both
    // runs. The second run meets the same failure because the first stored no cover for month 7.
    for (bool quieto : {false, true}) {
        mensagens.Limpa();
        EXPECT_FALSE(LocalizaCapaLote(s, 1, 7, 0, quieto));
        EXPECT_EQ(mensagens.Numeros(), quieto ? std::vector<int>{21} : (std::vector<int>{21, 1118}));
    }
}

// ---------------------------------------------------------------- refused calls

TEST_F(LocalizaTest, AKindOutsideTheListIsRefusedBeforeTheIndexIsTouched) {
    ConjuntoFonte& f = s.Fonte;
    // The last field is the first number past the function's valid kinds, for example 5 where
    // kinds 1 to 4 exist; the loop below also tries 0. When a lookup gains a kind, raise this
    // number. The arguments must make kind 1 find a row, because the checks need a current row to
    // compare.
    struct Caso {
        const char* nome;
        TabelaPtr tabela;
        std::function<void(int)> busca;
        int tipo;
    } casos[] = {
        {"LocalizaLancamento", f.TabLancamentos, [&](int k) { LocalizaLancamento(s, k, 1, 1, 1, 0, true); }, 5},
        {"LocalizaLancamentoConta", f.TabLancamentos, [&](int k) { LocalizaLancamentoConta(s, k, 5, 0, 0, true); }, 3},
        {"LocalizaRascunho", f.TabRascunho, [&](int k) { LocalizaRascunho(s, k, 1, 0, 0, 0, 0, 0, true); }, 5},
        {"LocalizaCapaLote", f.TabCapaLote, [&](int k) { LocalizaCapaLote(s, k, 3, 0, true); }, 2},
        {"LocalizaLancaPad", f.TabLancaPad, [&](int k) { LocalizaLancaPad(s, k, 1, true); }, 4},
        {"LocalizaConta", f.TabPlano, [&](int k) { LocalizaConta(s, 1, k, true); }, 5},
        {"LocalizaContaDestino", s.Destino.TabPlano, [&](int k) { LocalizaContaDestino(s, "1.1.01", k, true); }, 4},
        {"LocalizaEmpresa", s.TabEmpresas, [&](int k) { LocalizaEmpresa(s, k, 1, "", true); }, 6},
        {"LocalizaEstado", s.TabEstados, [&](int k) { LocalizaEstado(s, k, 35, "", true); }, 3},
        {"LocalizaLalur", f.TabLalur, [&](int k) { LocalizaLalur(s, k, 1, "L", 0, true); }, 4},
        {"LocalizaParticipante", f.TabParticipa, [&](int k) { LocalizaParticipante(s, k, 1, "", true); }, 3},
        {"LocalizaCentroConta", f.TabCentrosCta, [&](int k) { LocalizaCentroConta(s, k, "01.001", 5, true); }, 3},
        {"LocalizaCentroLancamento", f.TabCentrosLancamento,
         [&](int k) { LocalizaCentroLancamento(s, k, 10, "", "", true); }, 3},
        {"LocalizaCentroPadrao", f.TabCentrosPad, [&](int k) { LocalizaCentroPadrao(s, k, 10, "", "", true); }, 3},
        {"LocalizaCentroRascunho", f.TabCentroRas, [&](int k) { LocalizaCentroRascunho(s, k, 10, "", "", true); }, 3},
        {"LocalizaSaldoCentro", f.TabSaldosCentro, [&](int k) { LocalizaSaldoCentro(s, k, 5, "", true); }, 3},
        {"LocalizaSaldoCentroDestino", s.Destino.TabSaldosCentro,
         [&](int k) { LocalizaSaldoCentroDestino(s, k, 8, "", true); }, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.busca(1);  // a valid lookup first: its index and row must survive the refused one
        ASSERT_FALSE(c.tabela->Eof());
        const std::string indice = c.tabela->Index();
        const long long marcador = c.tabela->Bookmark();
        for (int tipo : {0, c.tipo}) {
            try {
                c.busca(tipo);
                ADD_FAILURE() << "kind " << tipo << " was accepted";
            } catch (const db::ErroBanco& e) {
                EXPECT_EQ(e.numero, db::ERRO_ARGUMENTO);
            }
            // Both are compared after each refusal: the kind has to be checked before the index is
            // selected, or a bad call would change the order of a walk its caller has under way.
            EXPECT_EQ(c.tabela->Index(), indice);
            EXPECT_EQ(c.tabela->Bookmark(), marcador);
        }
    }
    // A refused kind reaches the caller as an exception and shows no message to the user.
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(LocalizaTest, ARecordsetThatIsNotOpenIsAnErrorToTheCaller) {
    // Replaces the destination set with an empty one, so its chart recordset is no longer open.
    // The call is loud and its kind is valid, yet the result must be an exception with
    // ERRO_FECHADO and no message: a closed table is not reported as an account that was not
    // found.
    s.Destino = {};
    try {
        LocalizaContaDestino(s, "1.1", 1, false);
        ADD_FAILURE() << "no error";
    } catch (const db::ErroBanco& e) {
        EXPECT_EQ(e.numero, db::ERRO_FECHADO);
    }
    EXPECT_TRUE(mensagens.chamadas.empty());
}

}  // namespace
}  // namespace ledra
