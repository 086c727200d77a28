// Two stations writing the same files: a write waits for the other station's write (a few
// seconds at most) instead of failing at once, and a long run locks only its company's files.
// Each station is a connection of its own; the first one's commit comes from a thread of its own
// while the second waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "db_Apoio.h"
#include "platform/RegistroErros.h"
#include "platform/text/Codificacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/SinalEscritaEmEspera.h"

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
        // B waits for A's chunk, its signal held
        EXPECT_TRUE(ledra::teste::EsperaEscritaEsperando(pasta.caminho / "Empresa")) << "B's write did not wait";
        a->CommitTrans();
        EXPECT_TRUE(a->CedeAEscritasEmEspera());
        a->BeginTrans();
        if (!emTransacao) {
            // B's flag follows its write, which went in before the chunk: at once, unless the chunk
            // keeps it waiting (then never, within the bound)
            const auto limite = std::chrono::steady_clock::now() + 5s;
            while (!gravou && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(gravou) << "the next chunk began before the waiting write";
        a->CommitTrans();
        estacaoB.join();
    }
    EXPECT_EQ(diarioA->RecordCount(), 8);
}

// Two stations on one company with the files of a session: the basic database every company
// shares (outside the company's folder, attached first as the program attaches it) and the
// company's chart and journal. B's write covers the basic database and the chart; its commit
// takes its files in the order they were attached, the basic database first.
class DbArquivosCompartilhados : public ::testing::Test {
protected:
    struct Estacao {
        std::unique_ptr<Conexao> con;
        std::shared_ptr<Tabela> basico, plano, diario;
    };
    void SetUp() override {
        fs::create_directories(pasta.caminho / "Empresa");
        fs::create_directories(pasta.caminho / "Basico");
        for (Estacao* e : {&a, &b}) {
            e->con = std::make_unique<Conexao>(pasta.caminho);
            e->basico = e->con->AbreBanco(pasta.caminho / "Basico" / "LedraDbe.Mdb", false)->AbreTabela(Plano("Marcas"));
            e->plano = e->con->AbreBanco(pasta.caminho / "Empresa" / "P_0_2012.Mdb", false)->AbreTabela(Plano());
            e->diario = e->con->AbreBanco(pasta.caminho / "Empresa" / "L_0_2012.Mdb", false)->AbreTabela(Diario());
            e->con->DefinePastaReservada(pasta.caminho / "Empresa");
        }
        for (int i = 1; i <= 3; ++i) {
            Conta(*a.basico, i);
            Conta(*a.plano, i);
        }
        for (Estacao* e : {&a, &b}) {
            e->basico->Index("PrimaryKey");
            e->plano->Index("PrimaryKey");
        }
    }
    static void Conta(Tabela& t, int codigo) {
        t.AddNew();
        t.Define("Código", codigo);
        t.Define("Conta", std::to_string(codigo));
        t.Update();
    }
    static void Soma(Tabela& t, int codigo, double valor) {
        t.Seek("=", {Valor(codigo)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define("Saldo", t.Campo("Saldo").ComoDouble() + valor);
        t.Update();
    }
    // B's save over the basic database and the chart, whose commit comes from a thread once `A`
    // has done what the test stages; the time the commit took, and its failure.
    struct Gravacao {
        std::thread t;
        std::string falha;
        std::chrono::steady_clock::duration duracao{};
    };
    void ConfirmaB(Gravacao& g) {
        g.t = std::thread([this, &g] {
            const auto inicio = std::chrono::steady_clock::now();
            try {
                b.con->CommitTrans();
            } catch (const std::exception& e) {
                g.falha = e.what();
                b.con->Rollback();
            }
            g.duracao = std::chrono::steady_clock::now() - inicio;
        });
    }
    double Saldo(Tabela& t, int codigo) {
        t.Seek("=", {Valor(codigo)});
        return t.NoMatch() ? -1 : t.Campo("Saldo").ComoDouble();
    }

    PastaTemporaria pasta;
    Estacao a, b;
};

// A reads the chart outside a transaction (its walk keeps the read) while B's save commits: B
// holds the basic database and waits for A's read of the chart; A then reads the basic database.
// A's read lets go of its chart read before it waits, so B's commit ends and A reads what B wrote;
// neither waits out the engine's wait. (A kept its chart read while it waited for the basic
// database: each waited for the other, and one gave up at 5 s.)
TEST_F(DbArquivosCompartilhados, AReadInTheOtherOrderThanACommitLetsItsFilesGoBeforeItWaits) {
    a.plano->MoveFirst();  // A's check reads the chart and keeps the read
    b.con->BeginTrans();
    Soma(*b.basico, 1, 5.0);
    Soma(*b.plano, 1, 5.0);
    Gravacao g;
    ConfirmaB(g);
    std::this_thread::sleep_for(300ms);  // B's commit holds the basic database, waits for the chart
    const auto inicio = std::chrono::steady_clock::now();
    double lido = 0;
    const int erro = NumeroErro([&] { lido = Saldo(*a.basico, 1); });
    const auto espera = std::chrono::steady_clock::now() - inicio;
    g.t.join();
    EXPECT_EQ(erro, 0);
    EXPECT_EQ(g.falha, "");
    EXPECT_EQ(lido, 5.0);
    EXPECT_LT(espera, 1s);
    EXPECT_LT(g.duracao, 1500ms);
    // The walk goes on from where it was.
    EXPECT_EQ(a.plano->Campo("Código").ComoLong(), 1);
    a.plano->MoveNext();
    EXPECT_EQ(a.plano->Campo("Código").ComoLong(), 2);
}

// B's save waits at its commit for A's read of the chart, holding the basic database exclusively
// meanwhile. A third station's reads of the basic database that wait it out are told apart: a read
// outside any write is a read refused (ERRO_LEITURA_RECUSADA, never an empty or a damaged file); a
// read inside its own write is that write's failure (ERRO_BLOQUEADO), as is a save's start whose
// look at the company's files is kept out. Once A lets go, B's save goes in.
TEST_F(DbArquivosCompartilhados, AReadKeptOutPastTheWaitIsARefusedReadUnlessItIsPartOfAWrite) {
    // each third station's connection its own, on the files it needs
    auto conexao = [&](const char* outro, const DefTabela& estrutura) {
        auto c = std::make_unique<Conexao>(pasta.caminho);
        c->AbreBanco(pasta.caminho / "Basico" / "LedraDbe.Mdb", false)->AbreTabela(Plano("Marcas"))->Index("PrimaryKey");
        c->AbreBanco(pasta.caminho / "Empresa" / outro, false)->AbreTabela(estrutura);
        c->DefinePastaReservada(pasta.caminho / "Empresa");
        c->LiberaLeituras();
        return c;
    };
    // the write inside which the third station reads: a file of the company that B does not hold
    std::unique_ptr<Conexao> leitura = conexao("L_0_2012.Mdb", Diario()), escrita = conexao("X_0_2012.Mdb", Diario()),
                             inicio = conexao("P_0_2012.Mdb", Plano());
    a.plano->MoveFirst();
    b.con->DefineEsperaGravacao([](int) { return true; });  // a window's save, never given up
    b.con->BeginTrans();
    Soma(*b.basico, 1, 5.0);
    Soma(*b.plano, 1, 5.0);
    Gravacao g;
    ConfirmaB(g);
    std::this_thread::sleep_for(300ms);  // B's commit holds the basic database, waits for the chart
    int erroLeitura = 0, erroNaEscrita = 0, erroInicio = 0;
    std::thread t1([&] { erroLeitura = NumeroErro([&] { Saldo(*leitura->Bancos()[0]->Recordsets()[0], 1); }); });
    std::thread t2([&] {
        erroNaEscrita = NumeroErro([&] {
            escrita->BeginTrans();  // that file alone
            Tabela& diario = *escrita->Bancos()[1]->Recordsets()[0];
            diario.AddNew();
            diario.Define("Mês", 1);
            diario.Update();
            Saldo(*escrita->Bancos()[0]->Recordsets()[0], 1);
        });
        escrita->DesfazAte(0);
    });
    std::thread t3([&] { erroInicio = NumeroErro([&] { inicio->BeginTrans(); }); });
    t1.join();
    t2.join();
    t3.join();
    a.con->LiberaLeituras();
    g.t.join();
    EXPECT_EQ(erroLeitura, ERRO_LEITURA_RECUSADA);
    EXPECT_EQ(erroNaEscrita, ERRO_BLOQUEADO);
    EXPECT_EQ(erroInicio, ERRO_BLOQUEADO);
    EXPECT_EQ(inicio->NivelTransacao(), 0);
    EXPECT_EQ(g.falha, "");
    EXPECT_EQ(Saldo(*leitura->Bancos()[0]->Recordsets()[0], 1), 5.0);
}

// A short write that gave up tells the person the company is busy and nothing was saved, not the
// engine's text; the log keeps that text.
TEST(ErroBloqueado, DizQueAEmpresaEstaEmUsoENadaFoiSalvo) {
    PastaTemporaria pasta;
    ServicoMensagensRoteiro mensagens;
    RegistroErrosArquivo registro(pasta.caminho / "Ledra.Log", &mensagens);
    registro.RegistraErro(ERRO_BLOQUEADO, "Não foi possível gravar os lançamentos: database is locked");
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5295});
    std::ifstream log(pasta.caminho / "Ledra.Log", std::ios::binary);
    const std::string linha((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(linha.find("database is locked"), std::string::npos);
}

// A read another station's save kept out, and a write refused while a run of this station lets
// events through, are told by their own messages, whether the handler passes on the failure's
// number or only its description; the log keeps the report.
TEST(ErroBloqueado, ALeituraRecusadaEAGravacaoDaPropriaEstacaoTemTextosProprios) {
    const std::string leitura = MontaTextoMensagem(ERRO_LEITURA_RECUSADA);
    const std::string execucao = MontaTextoMensagem(ERRO_EXECUCAO_DA_ESTACAO);
    struct Caso {
        int numero;
        std::string descricao;
        int mostrada;
        const char* texto;
    };
    const Caso casos[] = {
        {ERRO_LEITURA_RECUSADA, leitura, 5820,
         "Os arquivos da empresa estão retidos pela gravação de outra estação, e os dados não puderam ser lidos "
         "agora. Tente novamente em instantes."},
        {0, leitura, 5820,
         "Os arquivos da empresa estão retidos pela gravação de outra estação, e os dados não puderam ser lidos "
         "agora. Tente novamente em instantes."},
        {ERRO_EXECUCAO_DA_ESTACAO, execucao, 5822,
         "Um processo desta estação está em andamento em outra janela, e a gravação não foi feita: nada foi "
         "alterado, e a janela continua com o que foi digitado. Confirme de novo quando o processo terminar."},
        {0, execucao, 5822,
         "Um processo desta estação está em andamento em outra janela, e a gravação não foi feita: nada foi "
         "alterado, e a janela continua com o que foi digitado. Confirme de novo quando o processo terminar."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.numero) + " " + c.descricao);
        PastaTemporaria pasta;
        ServicoMensagensRoteiro mensagens;
        RegistroErrosArquivo registro(pasta.caminho / "Ledra.Log", &mensagens);
        registro.RegistraErro(c.numero, c.descricao);
        ASSERT_EQ(mensagens.chamadas.size(), 1u);
        EXPECT_EQ(mensagens.chamadas[0].numero, c.mostrada);
        EXPECT_EQ(mensagens.chamadas[0].texto, c.texto);
        EXPECT_TRUE(fs::exists(pasta.caminho / "Ledra.Log"));
    }
}

// No report is a number alone: one without a description says what its number means (the cause
// and what to do, for a disk that refuses a write), and one without a number of its own (0) is
// told by its words alone. The log keeps the same words.
TEST(ErroRelatado, ONumeroVemComPalavras) {
    struct Caso {
        int numero;
        const char* descricao;
        const char* texto;
    };
    const Caso casos[] = {
        {ERRO_DISCO_CHEIO, "",
         "Erro 3026: o disco onde ficam os arquivos da empresa está cheio: libere espaço nele e confirme de novo"},
        {ERRO_SOMENTE_LEITURA, "",
         "Erro 3027: o arquivo da empresa não pode ser gravado: veja as permissões do arquivo e da sua pasta (quem "
         "usa o sistema precisa poder gravar nos dois) e confirme de novo"},
        {ERRO_DISCO, "",
         "Erro 3043: o disco falhou ao ler ou gravar o arquivo da empresa: verifique o disco (ou a rede, se a pasta "
         "da empresa fica em outro computador) e confirme de novo"},
        {ERRO_SEM_REGISTRO, "", "Erro 3021: nenhum registro atual"},
        {ERRO_DISCO_CHEIO, "Não foi possível gravar o plano de contas: disco cheio",
         "Erro 3026: Não foi possível gravar o plano de contas: disco cheio"},
        {0, "O modelo não pôde ser gravado.", "O modelo não pôde ser gravado."},
        {0, "", "falha inesperada, sem descrição"},
        {424242, "", "Erro 424242: falha inesperada, sem descrição"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.numero) + " " + c.descricao);
        PastaTemporaria pasta;
        ServicoMensagensRoteiro mensagens;
        RegistroErrosArquivo registro(pasta.caminho / "Ledra.Log", &mensagens);
        registro.RegistraErro(c.numero, c.descricao);
        ASSERT_EQ(mensagens.chamadas.size(), 1u);
        EXPECT_EQ(mensagens.chamadas[0].texto, c.texto);
        std::ifstream log(pasta.caminho / "Ledra.Log", std::ios::binary);
        const std::string linha((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        const std::string palavras = c.numero == 0 ? c.texto : std::string(c.texto).substr(std::string(c.texto).find(": ") + 2);
        EXPECT_NE(linha.find(texto::ParaWindows1252(palavras)), std::string::npos) << linha;
    }
}

}  // namespace
}  // namespace ledra::db::teste
