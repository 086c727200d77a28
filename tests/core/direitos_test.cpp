/*
 * Checks who may run a command and who may open a company, both read from one rights text in the
 * session. Its first 199 characters hold one level per command, and after them comes one byte per
 * company, in which each of eight users has a digit. The company tests build on that digit, first
 * alone, then as the choice of a company to fall back on, and last together with the rows of a
 * real company table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Direitos.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Tabela.h"
#include "support/DireitosTeste.h"
#include "support/RaizTemporaria.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

class DireitosTest : public ::testing::Test {
protected:
    Sessao s;
    void SetUp() override {
        s.DireitosUsuario = teste::DireitosLiberando({});
        s.BitUsuario = "1";
    }
    // Company 1 has its byte at index 200 and company 999 at 1198, right behind the command
    // characters at 0 to 198.
    void Byte(int empresa, int codigo) { s.DireitosUsuario[static_cast<size_t>(199 + empresa)] = static_cast<char>(codigo); }
};

TEST_F(DireitosTest, AcessoOpcaoReadsTheCommandsCharacterExactly) {
    // Command n reads index n - 1, so index 198 belongs to command 199. Only capital L and C
    // count, as levels 1 and 2.
    s.DireitosUsuario[0] = 'L';
    s.DireitosUsuario[1] = 'C';
    s.DireitosUsuario[2] = 'l';
    s.DireitosUsuario[3] = 'c';
    s.DireitosUsuario[4] = 'X';
    s.DireitosUsuario[198] = 'C';
    struct Caso {
        int comando, nivel;
    };
    // Commands 28 and 191 are open whatever the text says. Numbers below 1 or beyond the commands
    // give 0, even where the text still has a company byte at that place.
    for (Caso c : {Caso{1, 1}, Caso{2, 2}, Caso{3, 0}, Caso{4, 0}, Caso{5, 0}, Caso{6, 0}, Caso{199, 2},
                   Caso{28, 1}, Caso{191, 1}, Caso{0, 0}, Caso{-4, 0}, Caso{1200, 0}, Caso{40000, 0}})
        EXPECT_EQ(AcessoOpcao(s, c.comando), c.nivel) << c.comando;

    s.DireitosUsuario.clear();  // no rights text at all
    EXPECT_EQ(AcessoOpcao(s, 1), 0);
    EXPECT_EQ(AcessoOpcao(s, 28), 1);
}

TEST_F(DireitosTest, BitEmpresaUsuarioTakesTheUsersDigitOfTheByte) {
    // Digits count from the left, so user 1 has the highest bit and user 8 the lowest. For user 3
    // the digit is worth 32, which is the only bit set in the first byte and the only one missing
    // from 223.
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
    // The user's slot must be exactly one digit from 1 to 8. An empty answer means that no digit
    // could be read, which differs from "0", a digit that says no.
    for (const char* bit : {"0", "9", "", "12", "x"}) {
        s.BitUsuario = bit;
        EXPECT_EQ(BitEmpresaUsuario(s, 999), "") << bit;
    }
    s.BitUsuario = "1";
    // Indexes 0 to 999 remain. Company 800 has the last of them (199 + 800) and still reads, while
    // company 999 would need index 1198.
    s.DireitosUsuario.resize(1000);  // a rights text cut short
    EXPECT_EQ(BitEmpresaUsuario(s, 999), "");
    EXPECT_EQ(BitEmpresaUsuario(s, 800), "0");
}

TEST_F(DireitosTest, EmpresaLiberadaFallsBackToTheLowestReleasedCompany) {
    s.DireitosUsuario = teste::DireitosLiberando({5, 9});
    s.PreferenciasUsuario[1] = "03/2024-007";
    // True does not mean that company 7 itself was granted: it is not released, so the key moves
    // to 5, the lower of the two released, and keeps its month and year. Callers have to read the
    // company from the key afterwards.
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
    // SetUp released no company, so the search finds nothing, and the key must not be left half
    // changed.
    s.PreferenciasUsuario[1] = "03/2024-007";
    EXPECT_FALSE(EmpresaLiberada(s, 7));
    EXPECT_EQ(s.ChaveSessao(), "03/2024-007");

    // Released to another user's slot only.
    s.DireitosUsuario = teste::DireitosLiberando({7}, 2);
    EXPECT_FALSE(EmpresaLiberada(s, 7));
    // The rights stay the same; only the slot read from company 7's byte changes.
    s.BitUsuario = "2";
    EXPECT_TRUE(EmpresaLiberada(s, 7));
}

}  // namespace
}  // namespace ledra

// ---- LiberaEmpresasUsuario, on rows of a real Empresas table

namespace ledra {
namespace {

class LiberaEmpresasTest : public ::testing::Test {
protected:
    // Declared before the session, so it is destroyed after it, once the session has let go of its
    // tables.
    teste::RaizTemporaria raiz;
    Sessao s;

    void SetUp() override {
        // The folder has to be prepared before the connection is made on it, and the database
        // opened before its table. The index must be chosen before any Seek.
        raiz.Prepara(s);
        s.Conexao = std::make_shared<db::Conexao>(raiz.Base());
        s.BancoGeral = s.Conexao->AbreBanco(raiz.Raiz() / "Geral" / "GeralDbe.Mdb", false);
        s.TabEmpresas = s.BancoGeral->AbreTabela(db::CAT_EMPRESAS, "Empresas");
        s.TabEmpresas->Index("PrimaryKey");
        s.BitUsuario = "3";
        s.DireitosUsuario = teste::DireitosLiberando({1, 2, 3, 4, 5, 6}, 3);
    }
    // deletado / sistemas: nullptr for no value.
    void Empresa(int codigo, const char* deletado, const char* sistemas) {
        auto& t = *s.TabEmpresas;
        t.AddNew();
        t.Define(campos::Empresas::Codigo, codigo);
        t.Define(campos::Empresas::Nome, "Empresa " + std::to_string(codigo));
        // Without this call the field keeps no value, which the tests tell apart from "N".
        if (deletado) t.Define(campos::Empresas::Deletado, deletado);
        if (sistemas) t.Define(campos::Empresas::Sistemas, sistemas);
        t.Update();
    }
};

// A company is listed if its row says "N" for deleted, the rights release it to slot 3, and its
// own list of users does not switch that slot off. Row 4 has a 0 as the third character and drops
// out; rows 5 and 6 have nothing at that place, so the rights alone decide.
TEST_F(LiberaEmpresasTest, ThePickerListsLiveReleasedCompaniesOfTheUsersSlot) {
    Empresa(1, "N", "11111111");
    Empresa(2, nullptr, "11111111");  // no deletion mark: not listed
    Empresa(3, "S", "11111111");
    Empresa(4, "N", "11011111");      // slot 3 off in the row
    Empresa(5, "N", nullptr);         // no list of users: the rights decide
    Empresa(6, "N", "11");            // a list too short for slot 3: the rights decide
    Empresa(7, "N", "11111111");      // not released in the rights
    Empresa(1000, "N", "11111111");   // no release byte for it

    std::vector<long long> listadas;
    auto& t = *s.TabEmpresas;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        // The picker calls the function while it walks the table, so a moved row would make the
        // loop skip or repeat companies.
        long long antes = t.Bookmark();
        if (LiberaEmpresasUsuario(s)) listadas.push_back(t.Campo(campos::Empresas::Codigo).ComoLong());
        EXPECT_EQ(t.Bookmark(), antes) << "the recordset stays on the row";
    }
    EXPECT_EQ(listadas, (std::vector<long long>{1, 5, 6}));
}

TEST_F(LiberaEmpresasTest, NoCurrentRowIsNoCompany) {
    Empresa(1, "N", "11111111");
    // A failed Seek leaves no current row to read, and the answer has to be no. The same holds
    // below, where the session has no company table at all.
    s.TabEmpresas->Seek("=", {db::Valor(99)});
    ASSERT_TRUE(s.TabEmpresas->NoMatch());
    EXPECT_FALSE(LiberaEmpresasUsuario(s));
    s.TabEmpresas.reset();
    EXPECT_FALSE(LiberaEmpresasUsuario(s));
}

}  // namespace
}  // namespace ledra
