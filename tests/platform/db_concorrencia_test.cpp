// Two stations writing the same files: a write waits for the other station's write (a few
// seconds at most) instead of failing at once, and a long run locks only its company's files.
// Each station is a connection of its own; the first one's commit comes from a thread of its own
// while the second waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "db_Apoio.h"
#include "platform/RegistroErros.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::db::teste {
namespace {

using namespace std::chrono_literals;

class DbConcorrencia : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(pasta.caminho / "Empresa");
        a = std::make_unique<Conexao>(pasta.caminho);
        b = std::make_unique<Conexao>(pasta.caminho);
        diarioA = a->AbreBanco(pasta.caminho / "Empresa" / "L_0_2012.Mdb", false)->AbreTabela(Diario());
        geralA = a->AbreBanco(pasta.caminho / "Geral.Mdb", false)->AbreTabela(Plano());
        diarioB = b->AbreBanco(pasta.caminho / "Empresa" / "L_0_2012.Mdb", false)->AbreTabela(Diario());
        geralB = b->AbreBanco(pasta.caminho / "Geral.Mdb", false)->AbreTabela(Plano());
        for (int i = 1; i <= 3; ++i) Linha(*diarioA, i);
        diarioA->Index("PrimaryKey");
        diarioB->Index("PrimaryKey");
    }
    static void Linha(Tabela& t, int dia) {
        t.AddNew();
        t.Define("Mês", 1);
        t.Define("Dia", dia);
        t.Update();
    }
    static void Conta(Tabela& t, int codigo) {
        t.AddNew();
        t.Define("Código", codigo);
        t.Define("Conta", std::to_string(codigo));
        t.Update();
    }
    // Station A commits its open transaction a moment from now.
    std::thread ConfirmaDepois() {
        return std::thread([this] {
            std::this_thread::sleep_for(400ms);
            a->CommitTrans();
        });
    }

    PastaTemporaria pasta;
    std::unique_ptr<Conexao> a, b;
    std::shared_ptr<Tabela> diarioA, geralA, diarioB, geralB;
};

// Station B has read the journal (its walk keeps the read) when A starts writing it: B's entry
// saved outside a transaction, and B's transaction, both wait for A's commit and then go in.
TEST_F(DbConcorrencia, AWriteWaitsForTheOtherStationsCommit) {
    for (const bool emTransacao : {false, true}) {
        SCOPED_TRACE(emTransacao);
        diarioB->MoveFirst();  // B reads and keeps the read
        a->BeginTrans();
        Linha(*diarioA, 10);
        std::thread t = ConfirmaDepois();
        const auto inicio = std::chrono::steady_clock::now();
        int erro = NumeroErro([&] {
            if (emTransacao) b->BeginTrans();
            Linha(*diarioB, 20);
            if (emTransacao) b->CommitTrans();
        });
        t.join();
        EXPECT_EQ(erro, 0);
        EXPECT_GE(std::chrono::steady_clock::now() - inicio, 300ms);
    }
    EXPECT_EQ(diarioA->RecordCount(), 7);
}

// Past the wait a transaction is refused with ERRO_BLOQUEADO at its start, before anything of it
// was written; once the other station has committed it goes through.
TEST_F(DbConcorrencia, AWriteGivesUpAfterAFewSecondsWithNothingWritten) {
    b->BeginTrans();
    Linha(*diarioB, 21);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(NumeroErro([&] { a->BeginTrans(); }), ERRO_BLOQUEADO);
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, 4s);
    EXPECT_EQ(a->NivelTransacao(), 0);
    b->CommitTrans();
    a->BeginTrans();
    Linha(*diarioA, 22);
    a->CommitTrans();
    EXPECT_EQ(diarioA->RecordCount(), 5);
}

// A long run's transactions lock only its company's folder: the other station writes the general
// database at once while a chunk is open, and waits only for the company's files.
TEST_F(DbConcorrencia, ALongRunLeavesTheOtherFilesFree) {
    a->DefinePastaReservada(pasta.caminho / "Empresa");
    a->BeginTrans();
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(NumeroErro([&] { Conta(*geralB, 1); }), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 1s);
    // The company's journal is A's until its chunk commits.
    std::thread t = ConfirmaDepois();
    EXPECT_EQ(NumeroErro([&] { Linha(*diarioB, 30); }), 0);
    t.join();
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, 300ms);
    EXPECT_EQ(diarioA->RecordCount(), 4);
}

// A write reads inside its transaction (a walk that keeps its place across the write) and commits:
// its end lets go of those reads, so the other station's write goes in at once, though this
// station never goes idle.
TEST_F(DbConcorrencia, AWritesEndLetsGoOfTheReadsItMade) {
    for (const bool pastaReservada : {false, true}) {
        SCOPED_TRACE(pastaReservada);
        if (pastaReservada) {
            a->DefinePastaReservada(pasta.caminho / "Empresa");
            b->DefinePastaReservada(pasta.caminho / "Empresa");
        }
        a->BeginTrans();
        diarioA->MoveFirst();
        diarioA->MoveNext();
        Linha(*diarioA, 10);
        a->CommitTrans();
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_EQ(NumeroErro([&] {
                      b->BeginTrans();
                      Linha(*diarioB, 20);
                      b->CommitTrans();
                  }),
                  0);
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, 1s);
        // The walk goes on from where it was.
        EXPECT_EQ(diarioA->Campo("Dia").ComoLong(), 2);
        diarioA->MoveNext();
        EXPECT_EQ(diarioA->Campo("Dia").ComoLong(), 3);
    }
}

// Between two chunks a long run looks whether another station's write waits for the company's
// files: nobody waiting, it goes on at once; a write waiting (B's transaction, begun while A's
// chunk held the files), it lets that write take the files first, and its next chunk begins once
// that write is committed.
TEST_F(DbConcorrencia, ALongRunGivesWayBetweenChunksOnlyToAWaitingWrite) {
    a->DefinePastaReservada(pasta.caminho / "Empresa");
    b->DefinePastaReservada(pasta.caminho / "Empresa");
    a->BeginTrans();
    Linha(*diarioA, 10);
    a->CommitTrans();
    EXPECT_FALSE(a->CedeAEscritasEmEspera());

    // B's write in a transaction of its own, and outside one (each write its own commit).
    for (const bool emTransacao : {true, false}) {
        SCOPED_TRACE(emTransacao);
        a->BeginTrans();
        Linha(*diarioA, 11);
        std::atomic<bool> gravou{false};
        std::thread estacaoB([&] {
            if (emTransacao) {
                b->BeginTrans();
                Linha(*diarioB, 20);
                std::this_thread::sleep_for(200ms);
                gravou = true;
                b->CommitTrans();
            } else {
                Linha(*diarioB, 20);
                gravou = true;
            }
        });
        std::this_thread::sleep_for(200ms);  // B waits for A's chunk
        a->CommitTrans();
        EXPECT_TRUE(a->CedeAEscritasEmEspera());
        a->BeginTrans();
        if (!emTransacao) std::this_thread::sleep_for(50ms);  // B's flag follows its write
        EXPECT_TRUE(gravou) << "the next chunk began before the waiting write";
        a->CommitTrans();
        estacaoB.join();
    }
    EXPECT_EQ(diarioA->RecordCount(), 8);
}

// A short write that gave up tells the person the company is busy and nothing was saved, not the
// engine's text; the log keeps that text.
TEST(ErroBloqueado, DizQueAEmpresaEstaEmUsoENadaFoiSalvo) {
    PastaTemporaria pasta;
    ServicoMensagensRoteiro mensagens;
    RegistroErrosArquivo registro(pasta.caminho / "Ledra.Log", &mensagens);
    registro.RegistraErro(ERRO_BLOQUEADO, "Não foi possível gravar na tabela Lançamentos: database is locked");
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5295});
    std::ifstream log(pasta.caminho / "Ledra.Log", std::ios::binary);
    const std::string linha((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(linha.find("database is locked"), std::string::npos);
}

}  // namespace
}  // namespace ledra::db::teste
