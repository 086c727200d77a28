#include <gtest/gtest.h>

#include <string>

#include "core/Direitos.h"
#include "platform/Sessao.h"
#include "support/DireitosTeste.h"

namespace ledra {
namespace {

class DireitosTest : public ::testing::Test {
protected:
    Sessao s;
    void SetUp() override {
        s.DireitosUsuario = teste::DireitosLiberando({});
        s.BitUsuario = "1";
    }
    void Byte(int empresa, int codigo) { s.DireitosUsuario[static_cast<size_t>(199 + empresa)] = static_cast<char>(codigo); }
};

TEST_F(DireitosTest, AcessoOpcaoReadsTheCommandsCharacterExactly) {
    s.DireitosUsuario[0] = 'L';
    s.DireitosUsuario[1] = 'C';
    s.DireitosUsuario[2] = 'l';
    s.DireitosUsuario[3] = 'c';
    s.DireitosUsuario[4] = 'X';
    s.DireitosUsuario[198] = 'C';
    struct Caso {
        int comando, nivel;
    };
    for (Caso c : {Caso{1, 1}, Caso{2, 2}, Caso{3, 0}, Caso{4, 0}, Caso{5, 0}, Caso{6, 0}, Caso{199, 2},
                   Caso{28, 1}, Caso{191, 1}, Caso{0, 0}, Caso{-4, 0}, Caso{1200, 0}, Caso{40000, 0}})
        EXPECT_EQ(AcessoOpcao(s, c.comando), c.nivel) << c.comando;

    s.DireitosUsuario.clear();  // no rights text at all
    EXPECT_EQ(AcessoOpcao(s, 1), 0);
    EXPECT_EQ(AcessoOpcao(s, 28), 1);
}

TEST_F(DireitosTest, BitEmpresaUsuarioTakesTheUsersDigitOfTheByte) {
    Byte(10, 32);   // 00100000
    Byte(11, 223);  // 11011111
    Byte(12, 0x80);  // 10000000: bytes above 127 are read as they stand
    Byte(13, 0x81);  // 10000001
    s.BitUsuario = "3";
    EXPECT_EQ(BitEmpresaUsuario(s, 10), "1");
    EXPECT_EQ(BitEmpresaUsuario(s, 11), "0");
    s.BitUsuario = "1";
    EXPECT_EQ(BitEmpresaUsuario(s, 12), "1");
    EXPECT_EQ(BitEmpresaUsuario(s, 11), "1");
    s.BitUsuario = "8";
    EXPECT_EQ(BitEmpresaUsuario(s, 13), "1");
    EXPECT_EQ(BitEmpresaUsuario(s, 12), "0");
}

TEST_F(DireitosTest, BitEmpresaUsuarioIsEmptyWhenTheDigitCannotBeTaken) {
    Byte(999, 0xFF);
    EXPECT_EQ(BitEmpresaUsuario(s, 999), "1");
    for (int n : {0, -1, 1000}) EXPECT_EQ(BitEmpresaUsuario(s, n), "") << n;
    for (const char* bit : {"0", "9", "", "12", "x"}) {
        s.BitUsuario = bit;
        EXPECT_EQ(BitEmpresaUsuario(s, 999), "") << bit;
    }
    s.BitUsuario = "1";
    s.DireitosUsuario.resize(1000);  // a rights text cut short
    EXPECT_EQ(BitEmpresaUsuario(s, 999), "");
    EXPECT_EQ(BitEmpresaUsuario(s, 800), "0");
}

TEST_F(DireitosTest, EmpresaLiberadaFallsBackToTheLowestReleasedCompany) {
    s.DireitosUsuario = teste::DireitosLiberando({5, 9});
    s.PreferenciasUsuario[1] = "03/2024-007";
    EXPECT_TRUE(EmpresaLiberada(s, 7));
    EXPECT_EQ(s.ChaveSessao(), "03/2024-005");

    // A released company leaves the key as it is, even when the key names another one.
    s.PreferenciasUsuario[1] = "03/2024-001";
    EXPECT_TRUE(EmpresaLiberada(s, 9));
    EXPECT_EQ(s.ChaveSessao(), "03/2024-001");

    // Numbers that name no company go to the search.
    for (int n : {0, 1000, -3}) {
        s.PreferenciasUsuario[1] = "03/2024-007";
        EXPECT_TRUE(EmpresaLiberada(s, n));
        EXPECT_EQ(s.ChaveSessao(), "03/2024-005");
    }
}

TEST_F(DireitosTest, EmpresaLiberadaWithNothingReleasedSaysNoAndKeepsTheKey) {
    s.PreferenciasUsuario[1] = "03/2024-007";
    EXPECT_FALSE(EmpresaLiberada(s, 7));
    EXPECT_EQ(s.ChaveSessao(), "03/2024-007");

    // Released to another user's slot only.
    s.DireitosUsuario = teste::DireitosLiberando({7}, 2);
    EXPECT_FALSE(EmpresaLiberada(s, 7));
    s.BitUsuario = "2";
    EXPECT_TRUE(EmpresaLiberada(s, 7));
}

}  // namespace
}  // namespace ledra
