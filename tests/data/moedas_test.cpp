#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "data/Moedas.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RaizTemporaria.h"

namespace ledra {
namespace {
namespace fs = std::filesystem;
using teste::RaizTemporaria;

class MoedasTest : public ::testing::Test {
protected:
    RaizTemporaria raiz;
    ServicoMensagensRoteiro mensagens;
    Sessao s;

    void SetUp() override {
        raiz.Prepara(s);
        // The session keeps only a pointer, so mensagens is declared before s: members are
        // destroyed in reverse order and the target outlives the session.
        s.Mensagens = &mensagens;
    }
    fs::path Arquivo() const { return raiz.Raiz() / "Geral" / "Moedas.Txt"; }

    // n lines "L1", "L2", ... ended as asked.
    void GravaLinhas(int n, const std::string& fim = "\r\n") {
        std::string bytes;
        for (int i = 1; i <= n; ++i) bytes += "L" + std::to_string(i) + fim;
        RaizTemporaria::GravaBytes(Arquivo(), bytes);
    }
};

TEST_F(MoedasTest, AMissingFileIsCreatedWithTheDefaultsAndSlotZero) {
    s.MoedaAtual = 5;
    LeMoedas(s);
    // ASSERT rather than EXPECT, because the next lines index chamadas[0] and chamadas[1] and
    // would run past the end if fewer messages came.
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{24, 224}));
    EXPECT_EQ(mensagens.chamadas[0].textos[0], Arquivo().string());
    EXPECT_EQ(mensagens.chamadas[1].textos[0], Arquivo().string());

    std::string esperado = "R$\r\nReal\r\nReais\r\nCentavo\r\nCentavos\r\n \r\n";
    // Six default lines plus 54 lines of a single space make 60, enough for slots 0 to 9.
    for (int i = 0; i < 54; ++i) esperado += " \r\n";
    EXPECT_EQ(RaizTemporaria::LeBytes(Arquivo()), esperado);

    EXPECT_EQ(s.MoedaAtual, 0);
    EXPECT_EQ(s.TextosMoeda, (std::array<std::string, 6>{"R$", "Real", "Reais", "Centavo", "Centavos", " "}));

    // From then on the file is only read.
    mensagens.Limpa();
    s.MoedaAtual = 4;
    LeMoedas(s);
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_EQ(s.TextosMoeda[0], " ");
}

TEST_F(MoedasTest, TheActiveSlotTakesItsSixLinesWhateverTheLineEnds) {
    for (const char* fim : {"\r\n", "\n", "\r"}) {
        GravaLinhas(60, fim);
        s.MoedaAtual = 3;
        LeMoedas(s);
        EXPECT_EQ(s.MoedaAtual, 3);
        // Slot 3 starts at 3 * 6 + 1 = 19. A "\r\n" counted as two line ends would shift these
        // numbers.
        EXPECT_EQ(s.TextosMoeda, (std::array<std::string, 6>{"L19", "L20", "L21", "L22", "L23", "L24"}));
    }
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(MoedasTest, ASlotOutsideZeroToNineBecomesZero) {
    GravaLinhas(60);
    for (int moeda : {10, -1, 32767}) {
        s.MoedaAtual = moeda;
        LeMoedas(s);
        EXPECT_EQ(s.MoedaAtual, 0);
        EXPECT_EQ(s.TextosMoeda[0], "L1");
    }
}

TEST_F(MoedasTest, TooFewLinesForTheSlotKeepTheFormerValues) {
    GravaLinhas(59);
    s.MoedaAtual = 9;
    s.TextosMoeda = {"a", "b", "c", "d", "e", "f"};
    EXPECT_THROW(LeMoedas(s), std::system_error);
    EXPECT_EQ(s.MoedaAtual, 9);
    EXPECT_EQ(s.TextosMoeda[0], "a");
    // Slot 8 ends at line 54 and is still there.
    s.MoedaAtual = 8;
    LeMoedas(s);
    EXPECT_EQ(s.TextosMoeda[5], "L54");

    // An existing but empty file counts as incomplete, even for slot 0: it throws, and the texts
    // from slot 8 stay.
    RaizTemporaria::GravaBytes(Arquivo(), "");
    s.MoedaAtual = 0;
    EXPECT_THROW(LeMoedas(s), std::system_error);
    EXPECT_EQ(s.TextosMoeda[5], "L54");
}

TEST_F(MoedasTest, LinesAreTakenWholeAndDecodedFromWindows1252) {
    // Bytes are written as escapes to keep the file in Windows-1252 whatever this source's
    // encoding; the expected texts are UTF-8. Quotes, commas and outer spaces must survive.
    RaizTemporaria::GravaBytes(Arquivo(),
                               "\x80\r\nEuro, \"um\"\r\nEuros\r\nC\xEAntimo\r\nC\xEAntimos\r\n  Moeda europ\xE9ia  \r\n");
    s.MoedaAtual = 0;
    LeMoedas(s);
    EXPECT_EQ(s.TextosMoeda,
              (std::array<std::string, 6>{"€", "Euro, \"um\"", "Euros", "Cêntimo", "Cêntimos", "  Moeda européia  "}));
}

TEST_F(MoedasTest, AFolderInPlaceOfTheFileIsNeverReplaced) {
    fs::create_directory(Arquivo());
    EXPECT_THROW(LeMoedas(s), std::system_error);
    EXPECT_TRUE(fs::is_directory(Arquivo()));
    EXPECT_FALSE(mensagens.Mostrou(224));
}

// A file that cannot be made or read is told in Portuguese, where and why; the system's own words
// come only after that, between parentheses.
TEST_F(MoedasTest, AFileThatCannotBeUsedIsToldInPortuguese) {
    const std::string nome = Arquivo().string();
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        int moeda;
        std::string texto;
    };
    const std::vector<Caso> casos = {
        {"uma pasta no lugar do arquivo", [&] { fs::create_directory(Arquivo()); }, 0,
         "Não foi possível criar o arquivo " + nome + ": o caminho é o de uma pasta (Is a directory)"},
        {"a pasta do arquivo falta", [&] { fs::remove_all(Arquivo().parent_path()); }, 0,
         "Não foi possível criar o arquivo " + nome + ": o arquivo ou a pasta não existe (No such file or directory)"},
        {"linhas de menos para a moeda", [&] { GravaLinhas(59); }, 9,
         "O arquivo " + nome + " está incompleto: faltam as linhas da moeda 9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Undoes the previous case, which may have left a folder at the file's path or removed the
        // parent folder.
        fs::remove_all(Arquivo());
        fs::create_directories(Arquivo().parent_path());
        c.prepara();
        s.MoedaAtual = c.moeda;
        try {
            LeMoedas(s);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no failure";
        } catch (const std::system_error& e) {
            EXPECT_EQ(std::string(e.what()), c.texto);
        }
    }
}

TEST_F(MoedasTest, TheFileIsFoundWhateverTheCaseOfItsName) {
    RaizTemporaria::GravaBytes(raiz.Raiz() / "Geral" / "MOEDAS.TXT", "X\r\n1\r\n2\r\n3\r\n4\r\n5\r\n");
    LeMoedas(s);
    EXPECT_EQ(s.TextosMoeda[0], "X");
    // Shows that no second file was created beside MOEDAS.TXT. This holds only on a case-sensitive
    // file system, where the two names differ.
    EXPECT_FALSE(fs::exists(Arquivo()));
}

}  // namespace
}  // namespace ledra
