// A database's lock held without the file attached: other stations are kept out (even of a file
// that does not exist yet), the holding connection opens the file on the hold's lock, and the lock
// goes only when both the hold and that opening are let go.
#include <gtest/gtest.h>

#include <functional>

#include "db_Apoio.h"
#include "platform/db/BancoSeguro.h"

namespace ledra::db::teste {
namespace {

int Erro(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErroBanco& e) {
        return e.numero;
    }
    return 0;
}

TEST(BancoSeguro, AHoldKeepsOthersOutAndLetsItsOwnConnectionIn) {
    PastaTemporaria pasta;
    const fs::path arquivo = pasta.caminho / "P_0_2024.Mdb";
    Conexao nossa(pasta.caminho), outra(pasta.caminho);
    {
        BancoSeguro seguro(nossa, arquivo);
        EXPECT_FALSE(fs::exists(arquivo));
        EXPECT_EQ(nossa.Bancos().size(), 0u);
        EXPECT_EQ(Erro([&] { outra.AbreBanco(arquivo, false); }), ERRO_EM_USO);
        // Its own connection opens (and creates) the file on the hold's lock.
        auto banco = nossa.AbreBanco(arquivo, true);
        banco->AbreTabela(Diario());
        EXPECT_EQ(Erro([&] { outra.AbreBanco(arquivo, false); }), ERRO_EM_USO);
        banco->Fecha();
        EXPECT_EQ(Erro([&] { outra.AbreBanco(arquivo, false); }), ERRO_EM_USO);
    }
    EXPECT_EQ(Erro([&] { outra.AbreBanco(arquivo, false)->Fecha(); }), 0);

    // A file another station has open cannot be held; the opening left with the hold keeps the lock.
    {
        auto aberto = outra.AbreBanco(arquivo, false);
        EXPECT_EQ(Erro([&] { SeguraBanco(nossa, arquivo); }), ERRO_EM_USO);
        aberto->Fecha();
    }
    auto banco = [&] {
        BancoSeguro seguro(nossa, arquivo);
        return nossa.AbreBanco(arquivo, true);
    }();
    EXPECT_EQ(Erro([&] { outra.AbreBanco(arquivo, false); }), ERRO_EM_USO);
    banco->Fecha();
    EXPECT_EQ(Erro([&] { outra.AbreBanco(arquivo, false)->Fecha(); }), 0);
}

// A hold taken inside a hold of the same file (a routine that a run holding the file calls) takes
// nothing and, when it goes, lets nothing go: the outer hold still keeps others out.
TEST(BancoSeguro, AHoldInsideAHoldOfTheSameFileLeavesTheOuterOne) {
    PastaTemporaria pasta;
    const fs::path arquivo = pasta.caminho / "L_0_2024.Mdb";
    Conexao nossa(pasta.caminho), outra(pasta.caminho);
    {
        BancoSeguro externo(nossa, arquivo);
        { BancoSeguro interno(nossa, arquivo); }
        EXPECT_EQ(Erro([&] { outra.AbreBanco(arquivo, false); }), ERRO_EM_USO);
    }
    EXPECT_EQ(Erro([&] { outra.AbreBanco(arquivo, false)->Fecha(); }), 0);
}

}  // namespace
}  // namespace ledra::db::teste
