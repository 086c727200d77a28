// The diagnosis run: its refusal, its report, a failing check, a Null key, the compaction and the
// conversion of split percentages when a journal of the older layout is opened.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chart/SomatoriaPendente.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "data/TravaEscrita.h"
#include "maintenance/DiagnosticoTeste.h"
#include "platform/db/Db.h"
#include "platform/Progresso.h"
#include "platform/db_Apoio.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
namespace fs = std::filesystem;
using db::Valor;

class ExecucaoTest : public DiagnosticoTeste {};

// Cuts the message number off a report line, so "11010|||" gives "11010". A line without a bar,
// such as a ruler or a title, comes back whole, because find returns npos and substr then takes
// everything.
std::string Cabeca(const std::string& linha) { return linha.substr(0, linha.find('|')); }

TEST_F(ExecucaoTest, PendingSumsRefuseTheRunAndLeaveTheReportAlone) {
    // The report is seeded with one line so that the last check can tell a run that never opened
    // the file from one that emptied it.
    RaizTemporaria::GravaBytes(CaminhoRelatorioErros(*sessao), "anterior\r\n");
    MarcaSomatoriaPendente(*sessao);
    EXPECT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Recusado);
    // The refusal says that the diagnosis needs the sums done, not the reports.
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5345});
    EXPECT_EQ(Relatorio(), std::vector<std::string>{"anterior"});
}

TEST_F(ExecucaoTest, ConsultationRightsRunNothing) {
    // The rights are indexed from zero and the command numbers from one, hence the minus one. Both
    // the query and the run itself must honour the right, since the run is also called here
    // without asking first.
    sessao->DireitosUsuario[kComandoDiagnostico - 1] = 'C';
    EXPECT_FALSE(diag->PodeExecutar());
    EXPECT_EQ(diag->ExecutaDiagnostico(1), ResultadoDiagnostico::Recusado);
    EXPECT_FALSE(fs::exists(CaminhoRelatorioErros(*sessao)));
}

TEST_F(ExecucaoTest, ASingleCheckWithoutFindingsWritesHeaderTitleAndSummary) {
    std::vector<std::pair<int, std::string>> barras;
    // Packs the bar index and its percentage into one number: bar 1 at 100 gives 1 * 1000 + 100 =
    // 1100, the value expected of the last call.
    diag->DesenhaProgresso = [&](int i, int p, const std::string& t) { barras.emplace_back(i * 1000 + p, t); };
    EXPECT_EQ(diag->ExecutaDiagnostico(1), ResultadoDiagnostico::Concluido);
    // Three header lines come first, then the title indented by 15, a ruler, the summary line and
    // a closing ruler. The summary's fields after the number are empty because nothing was found.
    const std::vector<std::string> esperado{std::string(77, '='),
                                            "ATENÇÃO: Contas Ativo/Passivo com centros de custo - conferir Saldos Iniciais",
                                            std::string(77, '='),
                                            std::string(15, ' ') + "CAPAS DE LOTE",
                                            std::string(100, '-'),
                                            "11010|||",
                                            std::string(100, '-')};
    EXPECT_EQ(Relatorio(), esperado);
    EXPECT_FALSE(diag->HaInconsistencias);
    // The run needs the company alone, but must hand it back shared when it ends.
    EXPECT_FALSE(sessao->Fonte.BancoLancamentos->Exclusivo());
    ASSERT_FALSE(barras.empty());
    EXPECT_EQ(barras.back().first, 1100);
}

// While another station runs a process on the company the diagnosis is refused at once (5293):
// no report, nothing checked or repaired, the company left shared; once the other ends it runs.
TEST_F(ExecucaoTest, AnotherStationsProcessRefusesTheRunAtOnce) {
    RaizTemporaria::GravaBytes(CaminhoRelatorioErros(*sessao), "anterior\r\n");
    // A second session over the same directory tree, pointed at the same company, stands for the
    // other station. The user code differs so that the two sessions are distinct.
    Sessao outra;
    raiz.Prepara(outra);
    outra.FonteAtual = sessao->FonteAtual;
    outra.CodigoUsuario = "0002";
    TravaEscrita daOutra = TomaTravaEscrita(outra);
    // Without a lock really held by the other session, the refusal below would prove nothing.
    ASSERT_TRUE(daOutra);
    EXPECT_EQ(diag->ExecutaDiagnostico(1), ResultadoDiagnostico::Interrompido);
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5293});
    EXPECT_EQ(Relatorio(), std::vector<std::string>{"anterior"});
    EXPECT_FALSE(sessao->Fonte.BancoLancamentos->Exclusivo());
    daOutra.Libera();
    // The same diagnosis object is used again, so a refused run must leave no state behind that
    // blocks the next one.
    EXPECT_EQ(diag->ExecutaDiagnostico(1), ResultadoDiagnostico::Concluido);
}

TEST_F(ExecucaoTest, BarTexts) {
    EXPECT_EQ(TextoInconsistencias(1), "1 inconsistência encontrada.");
    EXPECT_EQ(TextoInconsistencias(1234), "1.234 inconsistências encontradas.");
}

TEST_F(ExecucaoTest, AFailingCheckRollsBackItselfOnlyAndTheReportKeepsItsLines) {
    ContasBasicas();
    // An invalid nature that the chart check repairs to "D". It gives the run a repair outside the
    // failing check, which must survive that check's rollback.
    DefinePlano(3, C::Plano::Natureza, Valor("X"));
    Insere(*sessao->Fonte.TabCapaLote, {{0, Valor(0)}, {1, Valor(8)}, {2, Valor("x")}, {3, Valor(1)}, {4, Valor(0.0)},
                                        {5, Valor(0.0)}, {6, Valor(0.0)}, {7, Valor("A")}, {8, Valor("N")}, {9, Valor("M")}});
    // The qualified name is schema.table. SQLite wants the schema on the trigger's own name and a
    // bare table name after ON, so the part before the dot is cut out here.
    const std::string tabela = sessao->Fonte.BancoLancamentos->NomeQualificado("CapaLote");
    const std::string esquema = tabela.substr(0, tabela.find('.'));
    // Any update of a cover now aborts, which makes the repair of the cover inserted above fail in
    // the middle of its check.
    sessao->Conexao->Executa("CREATE TRIGGER " + esquema +
                             ".\"recusa\" BEFORE UPDATE ON \"CapaLote\" BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    // A failing check does not spoil the result: the run still counts as concluded, and only the
    // error record and the report show the failure.
    EXPECT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Concluido);
    EXPECT_EQ(CampoPlano(3, C::Plano::Natureza).ComoTexto(), "D");
    // The faulty cover is still found under its old key, so the failed check left the table as it
    // was.
    EXPECT_TRUE(LocalizaCapaLote(*sessao, 1, 0, 8, true));
    EXPECT_EQ(erros.registros.size(), 1u);
    const std::vector<std::string> capas = Bloco("CAPAS DE LOTE");
    // The finding and its detail, then the word that the check's repairs were undone.
    ASSERT_EQ(capas.size(), 3u);
    EXPECT_EQ(Cabeca(capas[0]), "11042");
    EXPECT_EQ(Cabeca(capas[2]), "5494");
    EXPECT_EQ(Cabeca(Bloco("PLANO DE CONTAS").at(0)), "11024");
    EXPECT_FALSE(Bloco("CENTROS DE CUSTO PARA DIRF").empty());  // the run went on to the last check
    EXPECT_TRUE(diag->HaInconsistencias);
    // The chart check left the sums pending; the run summed them and stored the flag.
    EXPECT_FALSE(sessao->SomatoriaPendente);
}

TEST_F(ExecucaoTest, ANullKeyRollsItsCheckBackEndsTheRunAndLeavesTheDatabasesShared) {
    Insere(*sessao->Fonte.TabCentros, {{0, Valor("01")}, {1, Valor("Grupo")}});
    // The description is left out of the insert and so stays Null, while centre 01 before it is
    // complete. The check can therefore have worked on 01 by the time it meets the Null.
    Insere(*sessao->Fonte.TabCentros, {{0, Valor("01.001")}});  // Null description
    EXPECT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Interrompido);
    // Logradouro was never given a value for centre 01. Finding it Null after the run shows that
    // nothing the check wrote there was kept.
    EXPECT_EQ(Conta("SELECT \"Logradouro\" IS NULL FROM " + sessao->Fonte.BancoFonte->NomeQualificado("Centros") +
                    " WHERE \"Centro\" = '01'"),
              1);
    ASSERT_EQ(erros.registros.size(), 1u);
    // Unlike the aborted update of the test above, this error ends the whole run, so exactly one
    // record is left and the result is Interrompido.
    EXPECT_EQ(erros.registros[0].numero, 997);
    const std::vector<std::string> l = Relatorio();
    EXPECT_EQ(Cabeca(l.back()), "11008");
    // No block for this check means that the run stopped instead of going on to it.
    EXPECT_TRUE(Bloco("LANÇAMENTOS DO ANO").empty());
    EXPECT_FALSE(sessao->Fonte.BancoFonte->Exclusivo());
    // An interrupted run must close its transaction as well as give up exclusive use; a level
    // above zero would leave later work of the session inside a transaction that nobody commits.
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
}

// ---- compaction ---------------------------------------------------------------------------------

TEST_F(ExecucaoTest, CompactionShrinksTheJournalAndKeepsItsRows) {
    ContasBasicas();
    db::Tabela& l = *sessao->Fonte.TabLancamentos;
    // One transaction around the 3000 inserts, since SQLite would otherwise commit each of them
    // separately, which is slow.
    sessao->Conexao->BeginTrans();
    for (int i = 0; i < 3000; ++i) {
        const long r = IncluiLancamento(3, 1, 0, 3, 4);
        (void)r;
    }
    sessao->Conexao->CommitTrans();
    // The precision on %c repeats the character, so each row gets 500 letters and the table grows
    // to about 1.5 MB.
    sessao->Conexao->Executa("UPDATE " + sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                             " SET \"Texto19\" = printf('%.500c', 'x')");
    // Leaves 100 of the 3000 rows. Deleting alone does not shrink an SQLite file by default: the
    // freed pages stay in it, and they are what the compaction has to give back.
    sessao->Conexao->Executa("DELETE FROM " + sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                             " WHERE \"Registro\" > 100");
    const fs::path arquivo = sessao->Fonte.BancoLancamentos->Caminho();
    const auto antes = fs::file_size(arquivo);
    ASSERT_TRUE(AbreFonteExclusiva(*sessao));
    // The number selects the databases: in these tests 1 is the chart, 2 the journal and 4 the
    // basic database. Each one selected yields one result.
    const std::vector<ResultadoCompactacao> r = CompactaBancos(*sessao, 2);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].compactado) << r[0].motivo;
    // About 50 KB of text remains of some 1.5 MB, so a quarter of the old size leaves ample room
    // for page overhead and the other tables.
    EXPECT_LT(fs::file_size(arquivo), antes / 4);
    ASSERT_TRUE(AbreFonteExclusiva(*sessao));
    // A smaller file could also mean lost rows, so the survivors are counted after the company has
    // been opened again.
    EXPECT_EQ(sessao->Fonte.TabLancamentos->RecordCount(), 100);
    (void)l;
}

TEST_F(ExecucaoTest, TheBasicDatabaseInUseElsewhereAndADamagedChartAreLeftAsTheyWere) {
    const fs::path basico = sessao->BancoBasico->Caminho();
    const std::string bytesBasico = RaizTemporaria::LeBytes(basico);
    // The connection hangs on a static pointer so that it outlives the lambda. A local one would
    // be destroyed on return and would no longer keep the database in use.
    db::teste::Estacao outra([&] {
        static db::Conexao* con = new db::Conexao(raiz.Base());
        con->AbreBanco(basico, false);
    });
    ASSERT_TRUE(outra.Pronto());
    std::vector<ResultadoCompactacao> r = CompactaBancos(*sessao, 4);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FALSE(r[0].compactado);
    EXPECT_EQ(r[0].motivo, "em uso por outra estação");
    EXPECT_EQ(RaizTemporaria::LeBytes(basico), bytesBasico);
    // The refused compaction must leave the session usable: the basic tables are open, and the
    // database is shared as before.
    EXPECT_TRUE(sessao->TabFontes && sessao->TabFontes->Aberta());
    EXPECT_FALSE(sessao->BancoBasico->Exclusivo());
    outra.Termina();

    // A chart with one page overwritten.
    ContasBasicas();
    sessao->Conexao->BeginTrans();
    // Adds 390 accounts to make the chart span several pages. Dropping the first digit of 10000 +
    // c pads the number to four places: 10 becomes "0010" and the reduced code "10010".
    for (long c = 10; c < 400; ++c) IncluiConta(c, "1" + std::to_string(10000 + c).substr(1), "1.1.9." + std::to_string(c), "CONTA", "A");
    sessao->Conexao->CommitTrans();
    const fs::path plano = sessao->Fonte.BancoPlano->Caminho();
    FechaFonte(*sessao);
    std::string bytes = RaizTemporaria::LeBytes(plano);
    // With more than 8192 bytes, overwriting the last 4096 cannot touch the first 4096, where the
    // SQLite header lies. The file still opens, and the damage has to be found by checking its
    // content.
    ASSERT_GT(bytes.size(), 8192u);
    for (size_t i = bytes.size() - 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x5A);
    RaizTemporaria::GravaBytes(plano, bytes);
    sessao->Fonte.BancoPlano = sessao->Conexao->AbreBanco(plano, true);
    r = CompactaBancos(*sessao, 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FALSE(r[0].compactado);
    EXPECT_NE(r[0].motivo.find("danificado"), std::string::npos) << r[0].motivo;
    // The database is closed before its bytes are compared, so that the file is read with no
    // connection of the session on it.
    sessao->Fonte.BancoPlano->Fecha();
    EXPECT_EQ(RaizTemporaria::LeBytes(plano), bytes);
}

namespace {
// A failed ASSERT returns from this helper only, not from the test that called it. The function
// returns void because gtest's fatal assertions require it.
void Sql(sqlite3* banco, const std::string& sql) {
    char* erro = nullptr;
    ASSERT_EQ(sqlite3_exec(banco, sql.c_str(), nullptr, nullptr, &erro), SQLITE_OK) << (erro ? erro : "");
}
}  // namespace

TEST_F(ExecucaoTest, AnIndexOutOfStepWithItsTableIsNotCompactedOver) {
    // In the chart file, an index that lost two rows of its table: it points at an older copy of
    // itself, and its own page is left unused. A compaction would carry the stale index into a
    // file that then looks sound.
    const fs::path plano = sessao->Fonte.BancoPlano->Caminho();
    FechaFonte(*sessao);
    sqlite3* banco = nullptr;
    ASSERT_EQ(sqlite3_open(plano.string().c_str(), &banco), SQLITE_OK);
    // Both indexes cover the same column, and xc is built last, from the three rows present. Its
    // page is thus a well-formed copy of what xi holds at this moment.
    Sql(banco, "CREATE TABLE x(a INTEGER, b TEXT); CREATE INDEX xi ON x(b); "
               "INSERT INTO x VALUES (1, 'p'), (2, 'q'), (3, 'r'); CREATE INDEX xc ON x(b)");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(banco, "SELECT rootpage FROM sqlite_schema WHERE name = 'xc'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const std::string pagina = std::to_string(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    // Removing only the schema row leaves the index page in the file, but nothing maintains it
    // from now on. DROP INDEX would free the page instead.
    Sql(banco, "PRAGMA writable_schema = ON; DELETE FROM sqlite_schema WHERE name = 'xc'");
    sqlite3_close(banco);
    // Reopening makes SQLite read the schema afresh. The first connection had xc in its cached
    // schema and could have gone on updating it.
    ASSERT_EQ(sqlite3_open(plano.string().c_str(), &banco), SQLITE_OK);
    // The two new rows reach the table and the real xi. Then xi is pointed at the old page, so the
    // table has five rows and its index three, although every page is sound by itself.
    Sql(banco, "INSERT INTO x VALUES (4, 's'), (5, 't'); PRAGMA writable_schema = ON; "
               "UPDATE sqlite_schema SET rootpage = " + pagina + " WHERE name = 'xi'");
    sqlite3_close(banco);
    const std::string bytes = RaizTemporaria::LeBytes(plano);

    sessao->Fonte.BancoPlano = sessao->Conexao->AbreBanco(plano, true);
    const std::vector<ResultadoCompactacao> r = CompactaBancos(*sessao, 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FALSE(r[0].compactado);
    EXPECT_NE(r[0].motivo.find("danificado"), std::string::npos) << r[0].motivo;
    sessao->Fonte.BancoPlano->Fecha();
    EXPECT_EQ(RaizTemporaria::LeBytes(plano), bytes);
}

TEST_F(ExecucaoTest, TheRunOfAllChecksCompactsFourDatabasesAndAFailedReopeningChecksNothing) {
    diag->Compactar = true;
    EXPECT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Concluido);
    const std::vector<std::string> l = Relatorio();
    // The lines up to index 7 are read below, so a shorter report has to stop the test here.
    ASSERT_GT(l.size(), 7u);
    for (size_t i = 3; i < 7; ++i) EXPECT_EQ(Cabeca(l[i]), "5234") << l[i];
    EXPECT_NE(l[6].find("LedraDbe.Mdb"), std::string::npos);
    EXPECT_EQ(l[7], std::string(15, ' ') + "PLANO DE CONTAS");

    int aberturas = 0;
    // The first call really opens the company and the second returns false without trying. The run
    // thus gets as far as the compaction and then fails to reopen.
    diag->ReabreExclusiva = [&] { return ++aberturas == 1 && AbreFonteExclusiva(*sessao); };
    diag->Compactar = false;
    // A pending compaction takes effect even with Compactar off, and here it covers the chart
    // alone.
    diag->CompactacaoPendente = true;
    EXPECT_EQ(diag->ExecutaDiagnostico(6), ResultadoDiagnostico::Interrompido);
    const std::vector<std::string> m = Relatorio();
    // Three header lines and one compaction line: no title follows, so the chosen check never
    // began.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(Cabeca(m[3]), "5234");
    EXPECT_NE(m[3].find("P_0_2024.Mdb"), std::string::npos);
    // The compaction itself was done, so the flag is cleared although the run was interrupted.
    EXPECT_FALSE(diag->CompactacaoPendente);
}

// ---- conversion of split percentages ------------------------------------------------------------

class ConversaoTest : public DiagnosticoTeste {
protected:
    // Closes the company, rewrites its journal in the older layout with two entries: 1,000.00
    // split 60 / 40 (debit) and 100 (credit), and 100.00 in three rows of 33.3333333333.
    // With `orfa`, a row of 50 (percent) for entry 9, which does not exist.
    void JornalAntigo(const std::string& gatilho = "", bool orfa = false) {
        // The session must let go of the company before its files are rewritten through another
        // connection. The year set next makes the later AbreFonte pick the journal written here.
        FechaFonte(*sessao);
        sessao->AnoAtual = 2023;
        const fs::path l = raiz.Dados() / "Fonte007" / "L_0_2023.Mdb";
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(l, false);
        // A copy of the catalogue's definition, so that renaming the field does not alter the
        // catalogue the session will use to recognise the current layout.
        db::DefTabela antiga = *db::CatalogoTabelas(db::CAT_CENTROSLAN);
        antiga.campos[3].nome = "Rateio";
        auto centros = banco->AbreTabela(antiga, "Centros");
        auto lanc = banco->AbreTabela(db::CAT_LANCAMENTOS, "Lançamentos");
        for (double v : {1000.0, 100.0}) {
            lanc->AddNew();
            lanc->Define(C::Lancamentos::Mes, Valor(3));
            lanc->Define(C::Lancamentos::Valor, Valor(v));
            lanc->Update();
        }
        auto linha = [&](long e, const char* lado, const char* centro, double p) {
            centros->AddNew();
            centros->Define(C::CentrosLan::Lancamento, Valor(e));
            centros->Define(C::CentrosLan::Lado, Valor(lado));
            centros->Define(C::CentrosLan::Centro, Valor(centro));
            // The constant is a field position, so this writes the percentage into the column that
            // is named "Rateio" here.
            centros->Define(C::CentrosLan::Valor, Valor(p));
            centros->Update();
        };
        linha(1, "D", "01.001", 60);
        linha(1, "D", "01.002", 40);
        linha(1, "C", "00.000", 100);
        // Each row is 33.3333333333 percent of 100.00, which converts to 33.33. The three amounts
        // add up to 99.99, and no row takes the remaining cent.
        for (const char* c : {"01.001", "01.002", "01.003"}) linha(2, "D", c, 33.3333333333);
        if (orfa) linha(9, "D", "01.001", 50);
        if (!gatilho.empty()) {
            const std::string tabela = banco->NomeQualificado("Centros");
            // The trigger fires on the second row only, so the first has already been converted
            // when the failure comes. That tests the undoing of a half-done conversion.
            outra.Executa("CREATE TRIGGER " + tabela.substr(0, tabela.find('.')) +
                          ".\"falha\" BEFORE UPDATE ON \"Centros\" WHEN OLD.rowid = 2 BEGIN SELECT RAISE(ABORT, '" +
                          gatilho + "'); END");
        }
        centros.reset();
        lanc.reset();
        banco->Fecha();
    }
    // Reads the splits in insertion order. The column is a parameter because its name tells the
    // two layouts apart.
    std::vector<double> Valores(db::Conexao& con, const fs::path& l, const std::string& campo) {
        auto banco = con.AbreBanco(l, false);
        std::vector<double> v;
        for (const auto& linha : con.Executa("SELECT \"" + campo + "\" FROM " + banco->NomeQualificado("Centros") +
                                             " ORDER BY rowid"))
            v.push_back(linha[0].ComoDouble());
        return v;
    }
};

TEST_F(ConversaoTest, OpeningAnOlderJournalConvertsThePercentagesWithTheRename) {
    JornalAntigo("", true);
    // The conversion asks before it changes the journal; this is the answer it gets.
    catalogo.respostas = {RespostaSim};
    int notas = 0;
    sessao->MostraNotasConversao = [&] { ++notas; };
    ASSERT_TRUE(AbreFonte(*sessao, false));
    EXPECT_TRUE(sessao->BancoConvertido);
    EXPECT_EQ(notas, 1);
    EXPECT_EQ(sessao->Fonte.BancoLancamentos->NomeCampo("Centros", 3), "Valor");
    // The row of the missing entry is gone: no percentage is left under "Valor".
    const std::vector<double> esperado{600, 400, 1000, 33.33, 33.33, 33.33};
    db::Tabela& c = *sessao->Fonte.TabCentrosLancamento;
    std::vector<double> v;
    // No index is chosen, so the rows come in the order they were written, which is the order of
    // the expected values.
    c.Index("");
    for (c.MoveFirst(); !c.Eof(); c.MoveNext()) v.push_back(c.Campo(C::CentrosLan::Valor).ComoDouble());
    EXPECT_EQ(v, esperado);
}

TEST_F(ConversaoTest, AFailureHalfWayLeavesTheOlderLayoutByteForByte) {
    JornalAntigo("recusado");
    const fs::path l = raiz.Dados() / "Fonte007" / "L_0_2023.Mdb";
    catalogo.respostas = {RespostaSim};
    EXPECT_FALSE(AbreFonte(*sessao, false));
    EXPECT_FALSE(sessao->BancoConvertido);
    // The session closes what the failed opening may have left open before another connection
    // looks at the file.
    FechaFonte(*sessao);
    db::Conexao outra(raiz.Base());
    auto banco = outra.AbreBanco(l, false);
    EXPECT_EQ(banco->NomeCampo("Centros", 3), "Rateio");
    // The first row is 60 and not 600: its conversion was undone together with the rename.
    EXPECT_EQ(Valores(outra, l, "Rateio"), (std::vector<double>{60, 40, 100, 33.3333333333, 33.3333333333, 33.3333333333}));
}

}  // namespace
}  // namespace ledra::teste
