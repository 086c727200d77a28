/*
 * Checks that ResolveCaminho turns paths written with either separator and in any case into the
 * spelling found on disk. The fixture builds a small real tree under /tmp, since the answers
 * depend on which names exist there, and removes it after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Caminhos.h"

namespace fs = std::filesystem;
using ledra::ResolveCaminho;

class CaminhosTest : public ::testing::Test {
protected:
    fs::path raiz;
    void SetUp() override {
        char modelo[] = "/tmp/ledra-caminhos-XXXXXX";
        raiz = mkdtemp(modelo);
        fs::create_directories(raiz / "Ledra" / "Basico");
        fs::create_directories(raiz / "Ledra" / "Fonte007");
        std::ofstream(raiz / "Ledra" / "Basico" / "LedraDbe.Mdb") << "x";
        fs::create_directories(raiz / "Ledra" / "Descrições");
    }
    void TearDown() override { fs::remove_all(raiz); }
};

TEST_F(CaminhosTest, ExistingNamesAreFoundWithoutRegardToCase) {
    struct Caso {
        const char* dado;
        // P_0_2012.Mdb is not created by SetUp, so in its case FONTE007 becomes Fonte007 while the
        // file name comes back as given.
        fs::path esperado;
    } casos[] = {
        {"Ledra\\Basico\\LedraDBE.Mdb", raiz / "Ledra/Basico/LedraDbe.Mdb"},
        {"LEDRA/basico/ledradbe.mdb", raiz / "Ledra/Basico/LedraDbe.Mdb"},
        {"Ledra\\FONTE007\\P_0_2012.Mdb", raiz / "Ledra/Fonte007/P_0_2012.Mdb"},
        {"Ledra\\DESCRIÇÕES", raiz / "Ledra/Descrições"},
        // A part that does not exist, and all after it, keep the spelling given.
        {"Ledra\\Fonte008\\LedraGer.Mdb", raiz / "Ledra/Fonte008/LedraGer.Mdb"},
    };
    for (const auto& c : casos) EXPECT_EQ(ResolveCaminho(raiz, c.dado), c.esperado) << c.dado;
}

TEST_F(CaminhosTest, AbsolutePathsAndTrailingSeparators) {
    std::string absoluto = (raiz / "ledra" / "basico").string() + "\\";
    EXPECT_EQ(ResolveCaminho(absoluto), raiz / "Ledra/Basico");
    EXPECT_TRUE(ledra::MesmoNomeArquivo("Lançamentos", "LANÇAMENTOS"));
    // Only case is ignored: c and ç remain different letters, so these are two file names.
    EXPECT_FALSE(ledra::MesmoNomeArquivo("Lancamentos", "Lançamentos"));
}
