// The copy of the company's books a tax file's run reads: while it lives the session reads the copy
// and holds nothing of the books (another station writes and takes the writer lock at once), a
// write reaching the copy fails instead of going into a file thrown away, no file is added to the
// connection's attached ones; when it goes, however the run ends, the session reads and writes the
// books again and the copy's folder is gone. A copy that cannot be taken leaves nothing behind, and
// the folder a dead program left is removed by the next copy.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/CopiaEmpresa.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "data/SomatoriasAno.h"
#include "data/TravaEscrita.h"
#include "platform/JanelaEsperaGravacao.h"
#include "platform/Sessao.h"
#include "platform/db/CopiaLeitura.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Formato.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/LimiteArquivo.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
namespace lan = db::campos::Lancamentos;

class CopiaEmpresaTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        // The copies' folders of this test in a temporary folder of its own.
        if (const char* t = std::getenv("TMPDIR")) tmpdirAntes_ = t;
        temporaria_ = raiz.Raiz() / "Temporaria";
        fs::create_directories(temporaria_);
        ::setenv("TMPDIR", temporaria_.c_str(), 1);
        for (int i = 0; i < 5; ++i) IncluiLancamento(3, 1 + i, 1, 1, 1, 10.0 + i);
        sessao->Conexao->LiberaLeituras();
        outra_ = std::make_unique<OutraEstacao>(raiz, kEmpresa, kAno);
        ASSERT_TRUE(outra_->Aberta());
        ASSERT_TRUE(AbreFonte(outra_->s, false));
        outra_->s.Conexao->LiberaLeituras();
    }
    void TearDown() override {
        outra_.reset();
        if (tmpdirAntes_.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", tmpdirAntes_.c_str(), 1);
        EmpresaAbertaTeste::TearDown();
    }

    static long Conta(Sessao& s) {
        const auto l =
            s.Conexao->Executa("SELECT COUNT(*) FROM " + s.Fonte.BancoLancamentos->NomeQualificado("Lançamentos"));
        return static_cast<long>(l.at(0).at(0).ComoLong());
    }
    // An entry written by `s` in a transaction of its own: 0 when it went in, else the failure's
    // number.
    static int Grava(Sessao& s, double valor) {
        try {
            db::Transacao t(*s.Conexao);
            Insere(*s.Fonte.TabLancamentos, {{lan::Mes, db::Valor(3)},
                                             {lan::Dia, db::Valor(20)},
                                             {lan::Lote, db::Valor(1)},
                                             {lan::Valor, db::Valor(valor)}});
            t.Confirma();
        } catch (const db::ErroBanco& e) {
            return e.numero;
        }
        s.Conexao->LiberaLeituras();
        return 0;
    }
    // The names of the files the connection has attached, in the engine's order (the order in
    // which a commit takes them).
    std::vector<std::string> Anexados() {
        std::vector<std::string> r;
        for (const auto& l : sessao->Conexao->Executa("PRAGMA database_list")) r.push_back(l.at(1).ComoTexto());
        return r;
    }
    std::vector<fs::path> Pastas() const {
        std::vector<fs::path> r;
        for (const auto& e : fs::directory_iterator(temporaria_)) r.push_back(e.path());
        return r;
    }

    fs::path temporaria_;
    std::unique_ptr<OutraEstacao> outra_;

private:
    std::string tmpdirAntes_;
};

// While the copy lives the session reads it, in the middle of a walk of the journal too, and the
// other station writes the books and takes the writer lock at once; the session's own write fails
// and reaches neither the copy nor the books. The copy lies in a folder of its own that only this
// user reads, under names that are not the books'; the attached files stay as many, and afterwards
// in the order they had. Afterwards the session reads and writes the books, and the folder is
// gone, whether the run ended or broke off.
TEST_F(CopiaEmpresaTeste, TheSessionReadsTheCopyAndHoldsNothingOfTheBooksUntilItGoes) {
    for (const bool quebra : {false, true}) {
        SCOPED_TRACE(quebra ? "the run breaks off" : "the run ends");
        Sessao& s = *sessao;
        const long antes = Conta(s);
        const std::vector<std::string> anexados = Anexados();
        TravaEscrita trava = TomaTravaEscrita(s);
        ASSERT_TRUE(trava);
        try {
            CopiaEmpresa copia(s, trava);
            EXPECT_FALSE(trava) << "the writer lock is let go once the copy is taken";
            TravaEscrita daOutra = TomaTravaEscrita(outra_->s, nullptr, false);
            EXPECT_TRUE(daOutra);
            daOutra.Libera();

            const std::vector<fs::path> pastas = Pastas();
            ASSERT_EQ(pastas.size(), 1u);
            EXPECT_EQ(pastas[0], copia.Pasta());
            EXPECT_EQ(pastas[0].filename().string().rfind(kPrefixoCopiaEmpresa + std::to_string(::getpid()) + "-", 0),
                      0u);
            struct stat st {};
            ASSERT_EQ(::stat(pastas[0].c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            std::vector<std::string> nomes;
            for (const auto& e : fs::directory_iterator(pastas[0])) nomes.push_back(e.path().filename().string());
            std::sort(nomes.begin(), nomes.end());
            EXPECT_EQ(nomes, (std::vector<std::string>{"GeralDbe.Mdb.copia", "L_0_2024.Mdb.copia", "LedraDbe.Mdb.copia",
                                                       "LedraGer.Mdb.copia", "P_0_2024.Mdb.copia"}));
            EXPECT_EQ(Anexados(), anexados);

            // a walk of the journal under way
            db::Tabela& t = *s.Fonte.TabLancamentos;
            t.Index("PrimaryKey");
            t.MoveFirst();
            EXPECT_EQ(Grava(outra_->s, 99), 0);
            t.MoveNext();
            EXPECT_EQ(Conta(s), antes);

            EXPECT_EQ(Grava(s, 77), db::ERRO_SOMENTE_LEITURA);
            EXPECT_EQ(Conta(s), antes);
            EXPECT_EQ(Conta(outra_->s), antes + 1);
            if (quebra) throw std::runtime_error("quebra");
        } catch (const std::runtime_error&) {
        }
        EXPECT_TRUE(Pastas().empty());
        EXPECT_EQ(Anexados(), anexados);
        EXPECT_EQ(Conta(s), antes + 1);
        EXPECT_EQ(Grava(s, 55), 0);
        outra_->s.Conexao->LiberaLeituras();
        EXPECT_EQ(Conta(outra_->s), antes + 2);
        EXPECT_TRUE(erros.registros.empty());
    }
}

// Another station's save over the chart and the basic database together (a budget and the year's
// sums mark, as the budget's copy writes them), committing while the copy is taken: it waits for
// the copy and goes in, and the copy is taken. (The copy took the basic database's read after the
// chart's: the save held the basic database's write for its commit and waited for the chart's
// read, the copy waited for the basic database, until one of them gave up.)
TEST_F(CopiaEmpresaTeste, ASaveOverTheChartAndTheBasicDatabaseDuringTheCopyGoesIn) {
    Sessao& s = *sessao;
    Sessao& b = outra_->s;
    int falha = -1;
    std::thread estacao;
    DefineDuranteCopiaEmpresa([&] {
        estacao = std::thread([&] {
            try {
                db::Transacao t(*b.Conexao, IniciaEscrita);
                ASSERT_TRUE(LocalizaConta(b, db::Valor(1), 3, true));
                db::Tabela& plano = *b.Fonte.TabPlano;
                plano.Edit();
                plano.Define(db::PosicaoMesPlano(3, db::ColunaMes::Previsto), db::Valor(123.0));
                plano.Update();
                GravaMarcaSomatoriaAno(b, kEmpresa, kAno + 1, 0, true);
                t.Confirma();
                falha = 0;
            } catch (const db::ErroBanco& e) {
                falha = e.numero;
            }
            b.Conexao->LiberaLeituras();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // its commit waits now
    });
    TravaEscrita trava = TomaTravaEscrita(s);
    try {
        CopiaEmpresa copia(s, trava);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the copy was not taken: " << e.what();
    }
    DefineDuranteCopiaEmpresa({});
    ASSERT_TRUE(estacao.joinable());
    estacao.join();
    EXPECT_EQ(falha, 0);
    ASSERT_TRUE(LocalizaConta(s, db::Valor(1), 3, true));
    EXPECT_EQ(Plano().Campo(db::PosicaoMesPlano(3, db::ColunaMes::Previsto)).ComoDouble(), 123.0);
    EXPECT_TRUE(SomatoriaPendenteAno(s, kEmpresa, kAno + 1, 0));
}

// Another station's write outside a transaction (a row written by itself, as a register's field is
// stored) meets the copy held for 6 s, longer than the engine lets a commit wait: it waits for the
// copy, the waiting window shown once, and goes in.
TEST_F(CopiaEmpresaTeste, AWriteOutsideATransactionMeetingTheCopyWaitsForIt) {
    struct Janela : JanelaEsperaGravacao {
        int abertas = 0, fechadas = 0;
        void Abre(std::string_view) override { ++abertas; }
        bool Cancelada() override { return false; }
        void Fecha() override { ++fechadas; }
    } janela;
    Sessao& s = *sessao;
    Sessao& b = outra_->s;
    b.EsperaGravacao = &janela;
    const long antes = Conta(s);
    int falha = -1;
    std::thread estacao;
    DefineDuranteCopiaEmpresa([&] {
        estacao = std::thread([&] {
            try {
                Insere(*b.Fonte.TabLancamentos, {{lan::Mes, db::Valor(3)},
                                                 {lan::Dia, db::Valor(22)},
                                                 {lan::Lote, db::Valor(1)},
                                                 {lan::Valor, db::Valor(33.0)}});
                falha = 0;
            } catch (const db::ErroBanco& e) {
                falha = e.numero;
            }
            b.Conexao->LiberaLeituras();
        });
        std::this_thread::sleep_for(std::chrono::seconds(6));
    });
    TravaEscrita trava = TomaTravaEscrita(s);
    {
        CopiaEmpresa copia(s, trava);
        EXPECT_EQ(Conta(s), antes) << "the copy is of the books before the write";
    }
    DefineDuranteCopiaEmpresa({});
    ASSERT_TRUE(estacao.joinable());
    estacao.join();
    b.EsperaGravacao = nullptr;
    EXPECT_EQ(falha, 0);
    EXPECT_EQ(janela.abertas, 1);
    EXPECT_EQ(janela.fechadas, 1);
    EXPECT_EQ(Conta(s), antes + 1);
}

// A copy that cannot be taken (it fails half-way; a transaction is open) leaves nothing: the
// writer lock still held, no folder, the session reading and writing the books, its transaction as
// it was.
TEST_F(CopiaEmpresaTeste, ACopyThatCannotBeTakenLeavesNothingBehind) {
    Sessao& s = *sessao;
    const long antes = Conta(s);
    TravaEscrita trava = TomaTravaEscrita(s);
    ASSERT_TRUE(trava);

    DefineDuranteCopiaEmpresa([] { throw db::ErroBanco(db::ERRO_DISCO_CHEIO, "disco cheio"); });
    try {
        CopiaEmpresa copia(s, trava);
        ADD_FAILURE() << "a copy that failed";
    } catch (const db::ErroBanco& e) {
        EXPECT_EQ(e.numero, db::ERRO_DISCO_CHEIO);
    }
    DefineDuranteCopiaEmpresa({});
    EXPECT_TRUE(trava);
    EXPECT_TRUE(Pastas().empty());
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
    EXPECT_EQ(Grava(outra_->s, 66), 0);
    EXPECT_EQ(Conta(s), antes + 1);

    db::Transacao t(*s.Conexao);
    Insere(*s.Fonte.TabLancamentos, {{lan::Mes, db::Valor(3)}, {lan::Dia, db::Valor(21)}, {lan::Lote, db::Valor(1)}});
    try {
        CopiaEmpresa copia(s, trava);
        ADD_FAILURE() << "a copy taken inside a transaction";
    } catch (const db::ErroBanco& e) {
        EXPECT_EQ(e.numero, db::ERRO_ARGUMENTO) << e.what();
    }
    EXPECT_TRUE(trava);
    EXPECT_TRUE(Pastas().empty());
    EXPECT_EQ(s.Conexao->NivelTransacao(), 1);
    EXPECT_EQ(Conta(s), antes + 2);
    t.Confirma();
    outra_->s.Conexao->LiberaLeituras();
    EXPECT_EQ(Conta(outra_->s), antes + 2);
}

// A temporary folder without room for the copy (its files limited to 20 kB as the copy is
// written): the person is told the copy's size, the folder and what to do, in the system's words;
// nothing is left in the folder, the writer lock is still held and the session reads the books.
TEST_F(CopiaEmpresaTeste, ACopyWithoutRoomSaysWhereAndHowMuchAndLeavesNothing) {
    Sessao& s = *sessao;
    const long antes = Conta(s);
    double bytes = 0;
    for (const auto& b : {s.Fonte.BancoFonte, s.Fonte.BancoPlano, s.Fonte.BancoLancamentos, s.BancoBasico, s.BancoGeral})
        bytes += static_cast<double>(fs::file_size(b->Caminho()));
    TravaEscrita trava = TomaTravaEscrita(s);
    ASSERT_TRUE(trava);
    std::optional<LimiteArquivo> limite;
    DefineDuranteCopiaEmpresa([&] { limite.emplace(20001); });
    const std::unique_ptr<CopiaEmpresa> copia = TomaCopiaEmpresa(s, trava);
    limite.reset();
    DefineDuranteCopiaEmpresa({});
    EXPECT_FALSE(copia);
    EXPECT_TRUE(trava);
    EXPECT_TRUE(Pastas().empty());
    EXPECT_TRUE(erros.registros.empty());
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{MsgCopiaSemEspaco});
    EXPECT_EQ(mensagens.chamadas[0].texto,
              "A cópia dos livros da empresa (" + Format(bytes / (1024.0 * 1024.0), "#,##0.0") +
                  " MB), que o processo lê no lugar deles, não coube na pasta temporária do sistema (" +
                  temporaria_.string() +
                  "). Nada foi gerado.\n\nLibere espaço nessa pasta, ou indique na variável TMPDIR uma pasta com mais "
                  "espaço, e execute de novo.");
    EXPECT_EQ(Grava(s, 44), 0);
    EXPECT_EQ(Conta(s), antes + 1);
}

// Every other way the copy does not fit: the copy's files meet no room left (the engine's write
// failing with the system's ENOSPC), a quota (EDQUOT), or the engine's own "full" (its page limit,
// no system error), and the copy's folder cannot be made for want of room or over a quota. Each is
// told by 5771 with the copy's size and the folder, as a person reads it, and leaves nothing: no
// folder, nothing for the error reporter, the writer lock still held, the session reading and
// writing the books.
TEST_F(CopiaEmpresaTeste, EachWayTheCopyDoesNotFitIsToldAsSuchAndLeavesNothing) {
    struct Caso {
        const char* qual;
        db::FalhaCopiaSimulada copia;  // how the copy's backup ends (code 0: as it ends)
        int pasta;                     // the folder's creation fails with this system error (0: made)
    };
    // the engine's result codes (sqlite3.h) as the backup of a copy reports them
    const Caso casos[] = {
        {"no room left as the copy is written", {SQLITE_IOERR_WRITE, ENOSPC}, 0},
        {"the user's quota reached as the copy is written", {SQLITE_IOERR_WRITE, EDQUOT}, 0},
        {"the engine's own full, no system error", {SQLITE_FULL, 0}, 0},
        {"no room for the copy's folder", {}, ENOSPC},
        {"the user's quota reached by the copy's folder", {}, EDQUOT},
    };
    Sessao& s = *sessao;
    TravaEscrita trava = TomaTravaEscrita(s);
    ASSERT_TRUE(trava);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qual);
        double bytes = 0;
        for (const auto& b :
             {s.Fonte.BancoFonte, s.Fonte.BancoPlano, s.Fonte.BancoLancamentos, s.BancoBasico, s.BancoGeral})
            bytes += static_cast<double>(fs::file_size(b->Caminho()));
        const long antes = Conta(s);
        mensagens.Limpa();
        erros.registros.clear();
        db::SimulaFalhaCopia([&c] { return c.copia; });
        SimulaFalhaPastaCopia(c.pasta);
        const std::unique_ptr<CopiaEmpresa> copia = TomaCopiaEmpresa(s, trava);
        db::SimulaFalhaCopia({});
        SimulaFalhaPastaCopia(0);
        EXPECT_FALSE(copia);
        EXPECT_TRUE(trava);
        EXPECT_TRUE(Pastas().empty());
        EXPECT_TRUE(erros.registros.empty());
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{MsgCopiaSemEspaco});
        EXPECT_EQ(mensagens.chamadas[0].texto,
                  "A cópia dos livros da empresa (" + Format(bytes / (1024.0 * 1024.0), "#,##0.0") +
                      " MB), que o processo lê no lugar deles, não coube na pasta temporária do sistema (" +
                      temporaria_.string() +
                      "). Nada foi gerado.\n\nLibere espaço nessa pasta, ou indique na variável TMPDIR uma pasta "
                      "com mais espaço, e execute de novo.");
        EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
        EXPECT_EQ(Grava(s, 55), 0);
        EXPECT_EQ(Conta(s), antes + 1);
    }
}

// The books' file gone from under the copy (moved away by hand while the run read its copy): when
// the copy goes the database is closed instead of made anew empty, and the error reporter says so.
TEST_F(CopiaEmpresaTeste, ABooksFileGoneMeanwhileClosesTheDatabaseInsteadOfMakingItAnew) {
    Sessao& s = *sessao;
    outra_.reset();
    const fs::path diario = s.Fonte.BancoLancamentos->Caminho();
    {
        TravaEscrita trava = TomaTravaEscrita(s);
        CopiaEmpresa copia(s, trava);
        fs::rename(diario, diario.string() + ".movido");
    }
    EXPECT_FALSE(fs::exists(diario));
    EXPECT_FALSE(s.Fonte.BancoLancamentos->Aberto());
    EXPECT_FALSE(s.Fonte.TabLancamentos->Aberta());
    EXPECT_TRUE(s.Fonte.BancoPlano->Aberto());
    ASSERT_EQ(erros.registros.size(), 1u);
    EXPECT_NE(erros.registros[0].descricao.find(diario.filename().string()), std::string::npos)
        << erros.registros[0].descricao;
    EXPECT_TRUE(Pastas().empty());
}

// The folder of a copy whose program died goes at the next copy taken; one of a program still
// running and anything else in the temporary folder stay.
TEST_F(CopiaEmpresaTeste, AFolderADeadProgramLeftGoesAtTheNextCopy) {
    const pid_t morto = ::fork();
    if (morto == 0) ::_exit(0);
    int st = 0;
    ::waitpid(morto, &st, 0);
    const fs::path deixada = temporaria_ / (kPrefixoCopiaEmpresa + std::to_string(morto) + "-a1b2c3");
    const fs::path viva = temporaria_ / (kPrefixoCopiaEmpresa + std::to_string(::getppid()) + "-d4e5f6");
    const fs::path outra = temporaria_ / "Ledra-Outra-1";
    for (const fs::path& p : {deixada, viva, outra}) {
        fs::create_directories(p);
        RaizTemporaria::GravaBytes(p / "L_0_2024.Mdb.copia", "copia");
    }
    TravaEscrita trava = TomaTravaEscrita(*sessao);
    {
        CopiaEmpresa copia(*sessao, trava);
        EXPECT_FALSE(fs::exists(deixada));
        EXPECT_TRUE(fs::exists(viva / "L_0_2024.Mdb.copia"));
        EXPECT_TRUE(fs::exists(outra / "L_0_2024.Mdb.copia"));
    }
    EXPECT_EQ(Pastas().size(), 2u);
}

}  // namespace
}  // namespace ledra::teste
