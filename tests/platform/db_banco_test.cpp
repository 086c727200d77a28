// Database files: creation, refusal of foreign files, table structures, shared and exclusive
// opening between stations, closing.
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "data/CatalogoTabelas.h"
#include "db_Apoio.h"
#include "platform/db/Transacao.h"

namespace ledra::db::teste {
namespace {

std::string LeArquivo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The journal's split table as older databases have it: the amount still called "Rateio".
void CriaCentrosAntigo(Conexao& con, Banco& b, int campos) {
    std::string sql = "CREATE TABLE " + b.NomeQualificado("Centros") +
                      " (\"Lançamento\" INTEGER, \"Lado\" VARCHAR(1), \"Centro\" VARCHAR(6)";
    if (campos > 3) sql += ", \"Rateio\" DOUBLE";
    if (campos > 4) sql += ", \"Sobra\" TEXT";
    sql += ")";
    con.Executa(sql);
    con.Executa("INSERT INTO " + b.NomeQualificado("Centros") + " (\"Lançamento\", \"Lado\", \"Centro\") VALUES (1, 'D', '01.001')");
}

DefTabela CentrosLan() {
    DefTabela t;
    t.nome = "Centros";
    t.campos = {Campo("Lançamento", TipoCampo::Long), Campo("Lado", TipoCampo::Text, 1),
                Campo("Centro", TipoCampo::Text, 6), Campo("Valor", TipoCampo::Double)};
    t.indices = {Primario({"Lançamento", "Lado", "Centro"}), Indice("Centro", {"Centro"})};
    return t;
}
// Its field positions, and the fifth field that only the longest old table has.
enum : int { kLancamento, kLado, kCentro, kValor, kSobra };

using DbBanco = BancoTeste;

TEST_F(DbBanco, AMissingFileAndTableAreCreated) {
    ASSERT_FALSE(fs::exists(Arquivo("P_0_2012.Mdb")));
    auto b = Abre("P_0_2012.Mdb");
    EXPECT_TRUE(fs::exists(Arquivo("P_0_2012.Mdb")));
    EXPECT_EQ(b->ContaTabelas(), 0);
    auto t = b->AbreTabela(Diario());
    EXPECT_TRUE(b->ExisteTabela("Lançamentos"));
    EXPECT_TRUE(b->ExisteTabela("LANÇAMENTOS"));
    EXPECT_FALSE(b->ExisteTabela("Lancamentos"));
    EXPECT_EQ(b->ContaTabelas(), 1);  // the engine's own tables do not count
    EXPECT_EQ(b->ContaColunas("lançamentos"), 7);
    EXPECT_EQ(b->NomeCampo("Lançamentos", 5), "Descrição");
    EXPECT_EQ(NumeroErro([&] { b->NomeCampo("Lançamentos", 7); }), ERRO_CAMPO_INEXISTENTE);
    EXPECT_EQ(NumeroErro([&] { b->NomeCampo("Nada", 0); }), ERRO_TABELA_INEXISTENTE);

    // Opened again under another case of its name, it is the same table.
    auto outra = b->AbreTabela(Diario("LANÇAMENTOS"));
    EXPECT_EQ(outra->Nome(), "Lançamentos");
    EXPECT_EQ(b->ContaTabelas(), 1);

    EXPECT_EQ(NumeroErro([&] { Abre("Nada/P_0_2012.Mdb"); }), ERRO_CAMINHO);
    EXPECT_EQ(NumeroErro([&] { b->AbreTabela(2, "X"); }), ERRO_ARGUMENTO);
}

TEST_F(DbBanco, EveryCatalogueStructureOpensAndReopens) {
    auto b = Abre("Todos.Mdb");
    std::vector<std::string> nomes;
    for (int n = 1; n <= CAT_MAIOR; ++n) {
        const DefTabela* def = CatalogoTabelas(n);
        if (!def) continue;
        const std::string nome = def->nome + std::to_string(n);  // three structures share "Centros"
        auto t = b->AbreTabela(n, nome);
        EXPECT_EQ(t->Campos(), static_cast<int>(def->campos.size())) << nome;
        for (const DefIndice& i : def->indices) EXPECT_EQ(NumeroErro([&] { t->Index(i.nome); }), 0) << nome << " " << i.nome;
        nomes.push_back(nome);
    }
    b->Fecha();
    b = Abre("Todos.Mdb");
    EXPECT_EQ(b->ContaTabelas(), static_cast<int>(nomes.size()));
    auto plano = b->AbreTabela(CAT_PLANO, "Plano14");
    plano->Index("PrimaryKey");
    EXPECT_TRUE(plano->Bof() && plano->Eof());
}

TEST_F(DbBanco, AFileThatIsNotADatabaseIsRefusedAndLeftAsItWas) {
    const std::string conteudo = std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(2000, 'x');
    std::ofstream(Arquivo("Antigo.Mdb"), std::ios::binary) << conteudo;
    EXPECT_EQ(NumeroErro([&] { Abre("Antigo.Mdb"); }), ERRO_NAO_E_BANCO);
    EXPECT_EQ(LeArquivo(Arquivo("Antigo.Mdb")), conteudo);
    EXPECT_FALSE(fs::exists(Arquivo("Antigo.Mdb-journal")));
    EXPECT_TRUE(con->Bancos().empty());
    // Refusing it leaves no lock behind.
    EXPECT_EQ(NumeroErro([&] { ApagaBanco(Arquivo("Antigo.Mdb")); }), 0);
}

TEST_F(DbBanco, AnExistingTableNeedsAtLeastTheStructuresFieldCount) {
    {
        auto b = Abre("Curto.Mdb");
        CriaCentrosAntigo(*con, *b, 3);
        EXPECT_EQ(NumeroErro([&] { b->AbreTabela(CentrosLan()); }), ERRO_CAMPO_INEXISTENTE);
        EXPECT_EQ(b->ContaColunas("Centros"), 3);
        EXPECT_TRUE(con->Executa("SELECT name FROM " + b->NomeQualificado("sqlite_schema") + " WHERE type = 'index'").empty());
        EXPECT_TRUE(b->Recordsets().empty());
    }
    {
        // The field names are not compared: field 3 still called "Rateio" opens, and the
        // structure's missing indexes are made.
        auto b = Abre("Antigo.Mdb");
        CriaCentrosAntigo(*con, *b, 4);
        auto t = b->AbreTabela(CentrosLan());
        EXPECT_EQ(t->NomeCampo(kValor), "Rateio");
        t->Index("PrimaryKey");
        t->Seek("=", {1, "D"});
        ASSERT_FALSE(t->NoMatch());
        EXPECT_EQ(t->Campo(kCentro).ComoTexto(), "01.001");

        // Renaming the field while the recordset is open: it follows the new name.
        b->RenomeiaCampo("Centros", kValor, "Valor");
        EXPECT_EQ(b->NomeCampo("centros", kValor), "Valor");
        EXPECT_EQ(t->NomeCampo(kValor), "Valor");
        t->Seek("=", {1, "D", "01.001"});
        t->Edit();
        t->Define("Valor", 12.5);
        t->Update();
        EXPECT_EQ(t->Campo("Valor").ComoDouble(), 12.5);
    }
    {
        auto b = Abre("Longo.Mdb");
        CriaCentrosAntigo(*con, *b, 5);
        auto t = b->AbreTabela(CentrosLan());
        EXPECT_EQ(t->Campos(), 5);
        EXPECT_EQ(t->NomeCampo(kSobra), "Sobra");
        t->Edit();
        t->Define(kSobra, "ainda aqui");
        t->Update();
        EXPECT_EQ(t->Campo("sobra").ComoTexto(), "ainda aqui");
    }
}

TEST_F(DbBanco, ClosingADatabaseClosesItsRecordsetsLastFirst) {
    auto b = Abre("L_0_2012.Mdb");
    auto t1 = b->AbreTabela(Diario("Um"));
    auto t2 = b->AbreTabela(Diario("Dois"));
    auto t3 = b->AbreTabela(Plano());
    ASSERT_EQ(b->Recordsets().size(), 3u);
    EXPECT_EQ(b->Recordsets()[0], t1);
    EXPECT_EQ(b->Recordsets()[2], t3);
    // What the closing routines do: close from the last to the first, by position.
    for (int i = static_cast<int>(b->Recordsets().size()) - 1; i >= 1; --i) b->Recordsets()[static_cast<size_t>(i)]->Fecha();
    EXPECT_EQ(b->Recordsets().size(), 1u);
    EXPECT_FALSE(t3->Aberta());
    b->Fecha();
    EXPECT_FALSE(t1->Aberta());
    EXPECT_FALSE(b->Aberto());
    EXPECT_TRUE(con->Bancos().empty());
    EXPECT_EQ(NumeroErro([&] { b->AbreTabela(Plano()); }), ERRO_FECHADO);
    b->Fecha();  // twice is no error

    // The same file opened twice on one connection is one database.
    auto x = Abre("L_0_2012.Mdb");
    auto y = con->AbreBanco(Arquivo("l_0_2012.mdb"), false);
    EXPECT_EQ(x, y);
    EXPECT_EQ(con->Bancos().size(), 1u);
}

TEST_F(DbBanco, SharedAndExclusiveOpeningBetweenStationsOfOneProcess) {
    Conexao outra(pasta.caminho);
    auto b = Abre("LedraGer.Mdb");
    EXPECT_EQ(NumeroErro([&] { outra.AbreBanco(Arquivo("LedraGer.Mdb"), true); }), ERRO_EM_USO);
    auto c = outra.AbreBanco(Arquivo("LedraGer.Mdb"), false);
    // An exclusive request on a database this station holds shared waits for the others.
    EXPECT_EQ(NumeroErro([&] { Abre("LedraGer.Mdb", true); }), ERRO_EM_USO);
    c->Fecha();
    auto e = Abre("LedraGer.Mdb", true);
    EXPECT_EQ(e, b);
    EXPECT_TRUE(e->Exclusivo());
    EXPECT_EQ(NumeroErro([&] { outra.AbreBanco(Arquivo("LedraGer.Mdb"), false); }), ERRO_EM_USO);
    EXPECT_EQ(NumeroErro([&] { ApagaBanco(Arquivo("LedraGer.Mdb")); }), ERRO_EM_USO);
    e->Fecha();
    EXPECT_EQ(NumeroErro([&] { outra.AbreBanco(Arquivo("LedraGer.Mdb"), true); }), 0);
}

TEST(DbEstacoes, ExclusiveOpeningWaitsForEveryOtherProcess) {
    PastaTemporaria pasta;
    const fs::path arquivo = pasta.caminho / "P_0_2012.Mdb";
    {
        Estacao outra([&] {
            Conexao c(pasta.caminho);
            c.AbreBanco(arquivo, false)->AbreTabela(Plano());
            auto* mantida = new Conexao(pasta.caminho);  // held open until the process ends
            mantida->AbreBanco(arquivo, false);
        });
        ASSERT_TRUE(outra.Pronto());
        Conexao con(pasta.caminho);
        EXPECT_EQ(NumeroErro([&] { con.AbreBanco(arquivo, true); }), ERRO_EM_USO);
        EXPECT_EQ(NumeroErro([&] { con.AbreBanco(arquivo, false)->Fecha(); }), 0);
        outra.Termina();
        auto b = con.AbreBanco(arquivo, true);
        EXPECT_TRUE(b->ExisteTabela("Plano"));
    }
    {
        // The other way round; and a process that dies keeps nothing locked.
        Estacao outra([&] {
            auto* mantida = new Conexao(pasta.caminho);
            mantida->AbreBanco(arquivo, true);
        });
        ASSERT_TRUE(outra.Pronto());
        Conexao con(pasta.caminho);
        EXPECT_EQ(NumeroErro([&] { con.AbreBanco(arquivo, false); }), ERRO_EM_USO);
        outra.Mata();
        EXPECT_EQ(NumeroErro([&] { con.AbreBanco(arquivo, true); }), 0);
    }
}

TEST_F(DbBanco, DatabasesOpenAndCloseWhileAnotherIsBeingWalked) {
    auto l = Abre("L_0_2012.Mdb");
    auto t = l->AbreTabela(Diario());
    for (int i = 1; i <= 3; ++i) {
        t->AddNew();
        t->Define("Mês", i);
        t->Update();
    }
    t->Index("MêsDiaLote");
    t->Seek(">=", {1});  // a walk under way holds its reads
    auto x = Abre("X_0_2012.Mdb", true);
    auto m = x->AbreTabela(Plano("Magnetico"));
    m->AddNew();
    m->Define("Código", 1);
    m->Update();
    x->Fecha();
    t->MoveNext();
    EXPECT_EQ(t->Campo("Mês").ComoLong(), 2);
    ApagaBanco(Arquivo("X_0_2012.Mdb"));
    EXPECT_FALSE(fs::exists(Arquivo("X_0_2012.Mdb")));
}

TEST_F(DbBanco, OneConnectionHoldsAtMostTenDatabases) {
    std::vector<std::shared_ptr<Banco>> abertos;
    for (int i = 0; i < 10; ++i) abertos.push_back(Abre("B" + std::to_string(i) + ".Mdb"));
    EXPECT_EQ(NumeroErro([&] { Abre("B10.Mdb"); }), ERRO_LIMITE_BANCOS);
    abertos[3]->Fecha();
    EXPECT_EQ(NumeroErro([&] { Abre("B10.Mdb"); }), 0);
}

TEST_F(DbBanco, ADatabaseClosedDuringATransactionEndsWithIt) {
    auto b = Abre("X_0_2012.Mdb", true);
    auto t = b->AbreTabela(Diario());
    con->BeginTrans();
    t->AddNew();
    t->Define("Mês", 1);
    t->Update();
    b->Fecha();  // still part of the transaction: detached and unlocked only at its end
    EXPECT_FALSE(b->Aberto());
    Conexao outra(pasta.caminho);
    EXPECT_EQ(NumeroErro([&] { outra.AbreBanco(Arquivo("X_0_2012.Mdb"), false); }), ERRO_EM_USO);
    con->CommitTrans();
    auto c = outra.AbreBanco(Arquivo("X_0_2012.Mdb"), true);
    EXPECT_EQ(c->AbreTabela(Diario())->RecordCount(), 1);
    c->Fecha();

    // Closed and opened again within one transaction, then undone.
    b = Abre("X_0_2012.Mdb");
    t = b->AbreTabela(Diario());
    con->BeginTrans();
    t->MoveFirst();
    t->Delete();
    b->Fecha();
    b = Abre("X_0_2012.Mdb");
    EXPECT_TRUE(b->AbreTabela(Diario())->Vazia());
    con->Rollback();
    EXPECT_EQ(b->AbreTabela(Diario())->RecordCount(), 1);
}


TEST_F(DbBanco, ATransacaoUndoesItsWorkUnlessConfirmed) {
    auto b = Abre("X_0_2012.Mdb", true);
    auto t = b->AbreTabela(Diario());
    auto grava = [&](long mes) {
        t->AddNew();
        t->Define("Mês", mes);
        t->Update();
    };
    {
        Transacao transacao(*con);
        grava(1);
        transacao.Confirma();
    }
    {
        Transacao transacao(*con);  // left without confirming
        grava(2);
    }
    EXPECT_THROW(
        {
            Transacao transacao(*con);
            grava(3);
            throw std::runtime_error("falha no meio");
        },
        std::runtime_error);
    EXPECT_EQ(con->NivelTransacao(), 0);
    b->Fecha();
    b = Abre("X_0_2012.Mdb");
    EXPECT_EQ(b->AbreTabela(Diario())->RecordCount(), 1);
}

// The check and the rewrite of a compaction read every page once and run with a small page cache
// (bench/compactacao.cpp); afterwards the file has its own large cache back for the lookups, and
// the other files never lose theirs.
TEST_F(DbBanco, CheckAndCompactionGiveTheFileItsCacheBack) {
    auto b = Abre("L_0_2012.Mdb");
    auto t = b->AbreTabela(Diario());
    auto outro = Abre("P_0_2012.Mdb");
    auto cache = [&](const std::shared_ptr<Banco>& banco) {
        const std::string q = banco->NomeQualificado("x");
        return con->Executa("PRAGMA " + q.substr(0, q.find('.')) + ".cache_size")[0][0].ComoLong();
    };
    const long long proprio = cache(b);
    EXPECT_EQ(proprio, -65536);
    EXPECT_EQ(b->VerificaIntegridade(), "");
    EXPECT_EQ(cache(b), proprio);
    b->Compacta();
    EXPECT_EQ(cache(b), proprio);
    EXPECT_EQ(cache(outro), proprio);
}

}  // namespace
}  // namespace ledra::db::teste
