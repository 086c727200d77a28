// Transactions over the session's attached files: nesting, rollback of several files together,
// a process that dies in the middle, and other stations.
#include <gtest/gtest.h>

#include "db_Apoio.h"

#include <functional>
#include <memory>

#include "platform/Progresso.h"
#include "platform/Sessao.h"

namespace ledra::db::teste {
namespace {

// A chart and a journal with a few rows each, as two files.
class DbTransacao : public BancoTeste {
protected:
    void SetUp() override {
        plano = Abre("P_0_2012.Mdb");
        diario = Abre("L_0_2012.Mdb");
        contas = plano->AbreTabela(Plano());
        lancamentos = diario->AbreTabela(Diario());
        con->BeginTrans();
        for (int i = 1; i <= 5; ++i) {
            contas->AddNew();
            contas->Define("Código", i);
            contas->Define("Conta", "1." + std::to_string(i));
            contas->Define("Saldo", 100.0 * i);
            contas->Update();
            lancamentos->AddNew();
            lancamentos->Define("Mês", 1);
            lancamentos->Define("Dia", i);
            lancamentos->Define("Documento", "D" + std::to_string(i));
            lancamentos->Define("Valor", 10.0 * i);
            lancamentos->Update();
        }
        con->CommitTrans();
        contas->Index("PrimaryKey");
        lancamentos->Index("MêsDiaLote");
        retrato = Retrato();
    }

    // Everything both files hold, as text.
    std::string Retrato() {
        std::string r;
        for (auto* t : {contas.get(), lancamentos.get()}) {
            if (t->Vazia()) continue;
            for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
                for (int i = 0; i < t->Campos(); ++i) r += t->Campo(i).ComoTexto() + "|";
                r += "\n";
            }
        }
        return r;
    }

    // Posts one "entry": a journal line and the balance of its account.
    void Lanca(int conta, double valor) {
        lancamentos->AddNew();
        lancamentos->Define("Mês", 2);
        lancamentos->Define("Dia", 1);
        lancamentos->Define("Valor", valor);
        lancamentos->Update();
        contas->Seek("=", {conta});
        contas->Edit();
        contas->Define("Saldo", contas->Campo("Saldo").ComoDouble() + valor);
        contas->Update();
    }

    std::shared_ptr<Banco> plano, diario;
    std::shared_ptr<Tabela> contas, lancamentos;
    std::string retrato;
};

TEST_F(DbTransacao, RollbackUndoesBothFiles) {
    con->BeginTrans();
    Lanca(1, 5);
    Lanca(2, 7);
    lancamentos->MoveFirst();
    lancamentos->Delete();
    EXPECT_NE(Retrato(), retrato);
    con->Rollback();
    EXPECT_EQ(con->NivelTransacao(), 0);
    EXPECT_EQ(Retrato(), retrato);

    // Seen from another station too.
    con.reset();
    Conexao outra(pasta.caminho);
    auto p = outra.AbreBanco(Arquivo("P_0_2012.Mdb"), false)->AbreTabela(Plano());
    p->Index("PrimaryKey");
    p->Seek("=", {1});
    EXPECT_EQ(p->Campo("Saldo").ComoDouble(), 100.0);
    EXPECT_EQ(outra.AbreBanco(Arquivo("L_0_2012.Mdb"), false)->AbreTabela(Diario())->RecordCount(), 5);
}

TEST_F(DbTransacao, CommitWritesBothFilesForOtherStations) {
    con->BeginTrans();
    Lanca(3, 1.5);
    con->CommitTrans();
    Conexao outra(pasta.caminho);
    auto p = outra.AbreBanco(Arquivo("P_0_2012.Mdb"), false)->AbreTabela(Plano());
    p->Index("PrimaryKey");
    p->Seek("=", {3});
    EXPECT_EQ(p->Campo("Saldo").ComoDouble(), 301.5);
    EXPECT_EQ(outra.AbreBanco(Arquivo("L_0_2012.Mdb"), false)->AbreTabela(Diario())->RecordCount(), 6);
}

TEST_F(DbTransacao, NestedTransactionsUndoOnlyTheInnerWork) {
    con->BeginTrans();
    Lanca(1, 1);
    con->BeginTrans();
    EXPECT_EQ(con->NivelTransacao(), 2);
    Lanca(2, 2);
    con->BeginTrans();
    Lanca(3, 3);
    con->CommitTrans();  // the innermost joins the middle one
    con->Rollback();     // which undoes both
    Lanca(4, 4);
    con->CommitTrans();
    EXPECT_EQ(con->NivelTransacao(), 0);
    const double esperado[] = {101, 200, 300, 404, 500};
    for (int i = 1; i <= 5; ++i) {
        contas->Seek("=", {i});
        EXPECT_EQ(contas->Campo("Saldo").ComoDouble(), esperado[i - 1]) << i;
    }
    EXPECT_EQ(lancamentos->RecordCount(), 7);

    // The outer rollback undoes committed inner work.
    con->BeginTrans();
    con->BeginTrans();
    Lanca(5, 5);
    con->CommitTrans();
    con->Rollback();
    contas->Seek("=", {5});
    EXPECT_EQ(contas->Campo("Saldo").ComoDouble(), 500.0);

    EXPECT_EQ(NumeroErro([&] { con->CommitTrans(); }), ERRO_SEM_TRANSACAO);
    EXPECT_EQ(NumeroErro([&] { con->Rollback(); }), ERRO_SEM_TRANSACAO);
}

TEST_F(DbTransacao, AWalkGoesOnAfterARollback) {
    lancamentos->Seek("=", {1, 2});
    con->BeginTrans();
    lancamentos->Delete();
    lancamentos->MoveNext();
    lancamentos->Edit();
    lancamentos->Define("Documento", "X");
    lancamentos->Update();
    con->Rollback();
    // The current row is the one it was (its values as last read); the walk goes on by its key.
    EXPECT_EQ(lancamentos->Campo("Documento").ComoTexto(), "X");
    lancamentos->MovePrevious();
    EXPECT_EQ(lancamentos->Campo("Documento").ComoTexto(), "D2");
    lancamentos->MoveNext();
    EXPECT_EQ(lancamentos->Campo("Documento").ComoTexto(), "D3");
}

TEST_F(DbTransacao, WritesOutsideATransactionAreCommittedOneByOne) {
    Conexao outra(pasta.caminho);
    auto l = outra.AbreBanco(Arquivo("L_0_2012.Mdb"), false)->AbreTabela(Diario());
    l->Index("MêsDiaLote");
    // This station stands in the middle of a walk while writing.
    lancamentos->Seek("=", {1, 2});
    lancamentos->MoveNext();
    Lanca(1, 9);
    EXPECT_EQ(l->RecordCount(), 6);

    // The other station's walk lets go of its reads, so this station can write; the walk then goes
    // on past the new row.
    l->Seek("=", {1, 3});
    outra.LiberaLeituras();
    lancamentos->AddNew();
    lancamentos->Define("Mês", 1);
    lancamentos->Define("Dia", 4);
    lancamentos->Define("Documento", "N");
    lancamentos->Update();
    EXPECT_EQ(l->Campo("Documento").ComoTexto(), "D3");
    l->MoveNext();
    EXPECT_EQ(l->Campo("Documento").ComoTexto(), "D4");
    l->MoveNext();
    EXPECT_EQ(l->Campo("Documento").ComoTexto(), "N");
}

// A station that dies in the middle of a transaction over both files, with its changes already
// written into them: the next opening plays the journals back.
TEST_F(DbTransacao, AProcessKilledBeforeCommitLeavesBothFilesAsTheyWere) {
    con.reset();  // nothing of this process holds the files while the other station works
    const fs::path pastaTrabalho = pasta.caminho;
    bool escreveu = false;
    {
        Estacao outra([&] {
            auto* c = new Conexao(pastaTrabalho);
            auto p = c->AbreBanco(pastaTrabalho / "P_0_2012.Mdb", false)->AbreTabela(Plano());
            auto l = c->AbreBanco(pastaTrabalho / "L_0_2012.Mdb", false)->AbreTabela(Diario());
            c->BeginTrans();
            for (int i = 0; i < 2000; ++i) {
                l->AddNew();
                l->Define("Mês", 3);
                l->Define("Documento", "Z" + std::to_string(i));
                l->Define("Descrição", std::string(30, 'x'));
                l->Update();
            }
            p->MoveFirst();
            p->Edit();
            p->Define("Saldo", -1.0);
            p->Update();
            p->MoveLast();
            p->Delete();
            c->DescarregaCache();
        });
        ASSERT_TRUE(outra.Pronto());
        escreveu = fs::exists(pasta.caminho / "P_0_2012.Mdb-journal") && fs::exists(pasta.caminho / "L_0_2012.Mdb-journal");
        outra.Mata();
    }
    EXPECT_TRUE(escreveu);

    con = std::make_unique<Conexao>(pasta.caminho);
    plano = Abre("P_0_2012.Mdb");
    diario = Abre("L_0_2012.Mdb");
    contas = plano->AbreTabela(Plano());
    lancamentos = diario->AbreTabela(Diario());
    contas->Index("PrimaryKey");
    lancamentos->Index("MêsDiaLote");
    EXPECT_EQ(Retrato(), retrato);
    EXPECT_FALSE(fs::exists(pasta.caminho / "P_0_2012.Mdb-journal"));
    EXPECT_FALSE(fs::exists(pasta.caminho / "L_0_2012.Mdb-journal"));
}

// A database deleted with the journal of a dead transaction beside it: the new file of the same
// name starts empty, the old journal is never played into it.
TEST_F(DbTransacao, DeletingADatabaseTakesItsStaleJournalAlong) {
    con.reset();
    const fs::path pastaTrabalho = pasta.caminho;
    {
        Estacao outra([&] {
            auto* c = new Conexao(pastaTrabalho);
            auto l = c->AbreBanco(pastaTrabalho / "L_0_2012.Mdb", false)->AbreTabela(Diario());
            c->BeginTrans();
            l->MoveFirst();
            l->Delete();
            c->DescarregaCache();
        });
        ASSERT_TRUE(outra.Pronto());
        outra.Mata();
    }
    ASSERT_TRUE(fs::exists(pasta.caminho / "L_0_2012.Mdb-journal"));
    ApagaBanco(pasta.caminho / "L_0_2012.Mdb");
    EXPECT_FALSE(fs::exists(pasta.caminho / "L_0_2012.Mdb"));
    EXPECT_FALSE(fs::exists(pasta.caminho / "L_0_2012.Mdb-journal"));
    EXPECT_FALSE(fs::exists(pasta.caminho / "L_0_2012.Mdb.lock"));

    con = std::make_unique<Conexao>(pasta.caminho);
    auto novo = Abre("L_0_2012.Mdb");
    EXPECT_EQ(novo->ContaTabelas(), 0);
    EXPECT_TRUE(novo->AbreTabela(Diario())->Vazia());
    // Deleting a database that is missing is no error.
    EXPECT_EQ(NumeroErro([&] { ApagaBanco(pasta.caminho / "Nada.Mdb"); }), 0);
}

// A run lets events through while its transaction is open: what a handler writes in that pass
// (another window's save) is refused as another station's write refuses it, but with a failure of
// its own, the start and a bare recordset write alike, before anything is written; a read still
// begins. Outside a transaction the
// pass marks nothing, and after the pass the run writes as before.
TEST_F(DbTransacao, AWriteStartedWhileARunLetsEventsThroughIsRefused) {
    struct Bomba : ProgressoRoteiro {
        std::function<void()> manipulador;
        void ProcessaEventos() override {
            if (manipulador) manipulador();
        }
    } bomba;
    Sessao sessao;
    sessao.Conexao = std::shared_ptr<Conexao>(con.get(), [](Conexao*) {});
    sessao.BarraProgresso = &bomba;
    int inicio = 0, escrita = 0;
    bool leu = false;
    bomba.manipulador = [&] {
        try {
            con->BeginTrans();
        } catch (const ErroBanco& e) {
            inicio = e.numero;
        }
        try {
            contas->Seek("=", {1});
            contas->Edit();
            contas->Define("Saldo", 1.0);
            contas->Update();
        } catch (const ErroBanco& e) {
            escrita = e.numero;
            contas->CancelUpdate();
        }
        con->BeginLeitura();
        contas->Seek("=", {2});
        leu = !contas->NoMatch();
        con->CommitTrans();
    };
    con->BeginTrans();
    Lanca(3, 5.0);
    ProcessaEventos(sessao);
    // refused with their own failure: a run of this station, not another station, keeps them out
    EXPECT_EQ(inicio, ERRO_EXECUCAO_DA_ESTACAO);
    EXPECT_EQ(escrita, ERRO_EXECUCAO_DA_ESTACAO);
    EXPECT_TRUE(leu);
    EXPECT_EQ(con->NivelTransacao(), 1);
    Lanca(4, 7.0);  // the run goes on writing after the pass
    con->Rollback();
    EXPECT_EQ(Retrato(), retrato);

    // no transaction open: a handler's write goes in by itself
    bomba.manipulador = [&] { Lanca(5, 1.0); };
    ProcessaEventos(sessao);
    EXPECT_NE(Retrato(), retrato);
}

}  // namespace
}  // namespace ledra::db::teste
