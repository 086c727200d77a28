// The folder picker's opening: the start folder worked out from the hand-over, the write test
// that never leaves "Bruvi.err" behind, the fallbacks to the model folder, the errors that close
// the picker, the position, and the folder handed back.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "shell/SelecaoDiretorio.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary root and session, with the in-memory error log plugged into the
// session so a test can ask which codes were reported.
class SelecaoDiretorioTeste : public ::testing::Test {
protected:
    RaizTemporaria raiz;
    Sessao sessao;
    RegistroErrosMemoria erros;
    std::string modelos;

    void SetUp() override {
        raiz.Prepara(sessao);
        sessao.Erros = &erros;
        fs::create_directories(raiz.Dados() / "Modelos");
        // The closing "/" matters: pastaInicial is compared as an exact string and carries that
        // slash.
        modelos = (raiz.Dados() / "Modelos").string() + "/";
    }
    // The start path travels in RetornoSelecao, the same field that later carries the chosen
    // folder back. Opening must consume it, so the tests expect it empty afterwards; a leftover
    // would look like a pick.
    InicioDiretorio Abre(const std::string& inicio) {
        sessao.RetornoSelecao = inicio;
        return AbreSelecaoDiretorio(sessao);
    }
};

TEST_F(SelecaoDiretorioTeste, InicioVazioEhAPastaDeModelos) {
    const InicioDiretorio i = Abre("");
    EXPECT_EQ(i.pastaInicial, modelos);
    EXPECT_EQ(i.erro, 0);
    EXPECT_TRUE(sessao.RetornoSelecao.empty());
    EXPECT_TRUE(AtivaSelecaoDiretorio(sessao, i));
}

TEST_F(SelecaoDiretorioTeste, PastaDeInicioConformeOCaminhoDado) {
    const fs::path trabalho = raiz.Base() / "Trabalho";
    const fs::path comPonto = raiz.Base() / "Modelos.2024";
    const fs::path oculta = raiz.Base() / ".ledra" / "sub";
    fs::create_directories(trabalho);
    fs::create_directories(comPonto);
    fs::create_directories(oculta);
    RaizTemporaria::GravaBytes(trabalho / "Balancete.Blt", "x");
    const std::string t = trabalho.string() + "/";
    struct Caso {
        std::string inicio;
        std::string esperado;
    };
    // Each row pairs a hand-over with the folder it must open on. What exists on disk decides, not
    // the look of the name: "Modelos.2024" is kept whole although it seems to have an extension,
    // while "Balancete.Blt" is cut back to "Trabalho/". Falling back to the model folder still
    // gives erro 0.
    const Caso casos[] = {
        {t, t},
        {trabalho.string(), t},                        // without the closing "/"
        {(trabalho / "Balancete.Blt").string(), t},   // an existing file: its folder
        {comPonto.string(), comPonto.string() + "/"},  // a folder whose name holds a "." stays whole
        {oculta.string(), oculta.string() + "/"},
        {(raiz.Base() / "Sumiu").string(), modelos},   // missing: the model folder
        {(trabalho / "Balancete.Blt" / "x").string(), modelos},  // through a file: not a folder
    };
    for (const auto& c : casos) {
        const InicioDiretorio i = Abre(c.inicio);
        EXPECT_EQ(i.pastaInicial, c.esperado) << c.inicio;
        EXPECT_EQ(i.erro, 0) << c.inicio;
        EXPECT_TRUE(sessao.RetornoSelecao.empty());
    }
    // Checked after the loop, so the folders that were accepted, one of them several times, must
    // all be free of the write test's file.
    for (const fs::path& p : {trabalho, comPonto, oculta}) EXPECT_FALSE(fs::exists(p / "Bruvi.err")) << p;
}

TEST_F(SelecaoDiretorioTeste, BruviErrDeOutroNaoEhTocado) {
    const fs::path trabalho = raiz.Base() / "Trabalho";
    fs::create_directories(trabalho);
    // The write test's own file name is already taken here. The folder must still be accepted, and
    // the content must survive byte for byte, so the test may neither truncate nor delete a file
    // it did not create.
    RaizTemporaria::GravaBytes(trabalho / "Bruvi.err", "conteúdo de alguém");
    const InicioDiretorio i = Abre(trabalho.string());
    EXPECT_EQ(i.pastaInicial, trabalho.string() + "/");
    EXPECT_EQ(RaizTemporaria::LeBytes(trabalho / "Bruvi.err"), "conteúdo de alguém");
}

TEST_F(SelecaoDiretorioTeste, PastaSemPermissaoDeGravacaoVaiParaModelos) {
    // Permission bits do not stop root, so the folder below would count as writable and the
    // fallback would not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    const fs::path fechada = raiz.Base() / "Fechada";
    fs::create_directories(fechada);
    // Read and execute without write: the folder exists and can be entered, and only creating a
    // file in it fails. That refusal leads to the model folder and is not passed on as an error.
    fs::permissions(fechada, fs::perms::owner_read | fs::perms::owner_exec);
    const InicioDiretorio i = Abre(fechada.string());
    EXPECT_EQ(i.pastaInicial, modelos);
    EXPECT_EQ(i.erro, 0);
}

TEST(SelecaoDiretorio, ErrosDoSistema) {
    struct Caso {
        int sistema;
        int erro;
    };
    // A path that does not lead to a folder gives 76, a refused write gives 75, and the remaining
    // codes tried here, a full disk and an I/O failure, give 57.
    const Caso casos[] = {{ENOENT, 76}, {ENOTDIR, 76}, {EACCES, 75}, {EPERM, 75},
                          {EROFS, 75},  {ENOSPC, 57},  {EIO, 57}};
    for (const auto& c : casos) EXPECT_EQ(ErroDoSistema(c.sistema), c.erro) << c.sistema;
}

TEST_F(SelecaoDiretorioTeste, OutroErroEhRelatadoEFecha) {
    // The result is filled in by hand, so activation is tested apart from the opening. A nonzero
    // erro must make it return false, log the code and clear the leftover text, even though
    // pastaInicial is valid.
    InicioDiretorio i;
    i.pastaInicial = modelos;
    i.erro = 57;
    sessao.RetornoSelecao = "lixo";
    EXPECT_FALSE(AtivaSelecaoDiretorio(sessao, i));
    EXPECT_TRUE(erros.Registrou(57));
    EXPECT_TRUE(sessao.RetornoSelecao.empty());
}

TEST_F(SelecaoDiretorioTeste, PosicaoUsadaUmaVezEEsquecida) {
    sessao.TopoDiretorio = 1500;
    sessao.EsquerdaDiretorio = 3000;
    InicioDiretorio i = Abre("");
    EXPECT_FALSE(i.centrado);
    EXPECT_EQ(i.topo, 1500);
    EXPECT_EQ(i.esquerda, 3000);
    EXPECT_EQ(sessao.TopoDiretorio, 0);
    EXPECT_EQ(sessao.EsquerdaDiretorio, 0);
    // The first opening reset both values to 0, so this one has no position left to use.
    EXPECT_TRUE(Abre("").centrado);
    sessao.TopoDiretorio = 1500;  // one of the two alone centres
    EXPECT_TRUE(Abre("").centrado);
}

TEST(SelecaoDiretorio, EscolhaTerminaComBarraSemDobrarARaiz) {
    Sessao s;
    // "/" already ends in a slash, so nothing is added; "//" would be the result of appending
    // blindly.
    EscolhePasta(s, "/");
    EXPECT_EQ(s.RetornoSelecao, "/");
    EscolhePasta(s, "/home/ana/Modelos");
    EXPECT_EQ(s.RetornoSelecao, "/home/ana/Modelos/");
}

TEST(SelecaoDiretorio, RaizOferecidaParaAPasta) {
    EXPECT_EQ(RaizDaPasta("/home/ana/Modelos", "/home/ana"), "/home/ana");
    EXPECT_EQ(RaizDaPasta("/home/ana", "/home/ana/"), "/home/ana");
    // "/home/anabela/x" starts with the characters "/home/ana" but lies outside that folder, so
    // the comparison has to stop at a path separator. The line above shows that a closing "/" on
    // the home folder is dropped from the result.
    EXPECT_EQ(RaizDaPasta("/home/anabela/x", "/home/ana"), "/");
    EXPECT_EQ(RaizDaPasta("/etc", "/home/ana"), "/");
    // Dropping the closing slash must not turn a home folder of "/" into an empty string.
    EXPECT_EQ(RaizDaPasta("/etc", "/"), "/");
}

}  // namespace
}  // namespace ledra::teste
