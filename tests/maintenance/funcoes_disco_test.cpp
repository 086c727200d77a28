// The destination fields and the check of the destination of the disk functions window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "maintenance/FuncoesDisco.h"
#include "maintenance/ManutencaoTeste.h"
#include "platform/db/Db.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
using db::Valor;

class FuncoesDiscoTest : public ManutencaoTeste {};

TEST_F(FuncoesDiscoTest, DestinationFields) {
    // A positive number is padded to three digits. Zero, a negative number, an empty field or text
    // brings back the previous company.
    EXPECT_EQ(SaiDaEmpresaDestino("5", "008"), "005");
    for (const char* recusado : {"0", "", "abc", "-3"}) EXPECT_EQ(SaiDaEmpresaDestino(recusado, "008"), "008");
    // Short years get a century, 9 becoming 2009 and 45 becoming 1945, while 1899 stands as typed.
    // Range limits are left to ValidaDestino.
    EXPECT_EQ(SaiDoAnoDestino("9", "2024"), "2009");
    EXPECT_EQ(SaiDoAnoDestino("45", "2024"), "1945");
    EXPECT_EQ(SaiDoAnoDestino("1899", "2024"), "1899");
    EXPECT_EQ(SaiDoAnoDestino("x", "2024"), "2000");  // no number reads as 0
    for (const char* recusado : {"150", "999", "2300"}) EXPECT_EQ(SaiDoAnoDestino(recusado, "2024"), "2024");
}

TEST_F(FuncoesDiscoTest, TheDestinationIsCheckedInOrder) {
    // Companies 8 and 9 differ in Sistemas, which decides whether a copy may go there; company 10
    // is left out on purpose.
    Insere(*sessao->TabEmpresas, {{C::Empresas::Codigo, Valor(8)}, {C::Empresas::Sistemas, Valor("1")}});
    Insere(*sessao->TabEmpresas, {{C::Empresas::Codigo, Valor(9)}, {C::Empresas::Sistemas, Valor("0")}});
    struct Caso {
        int modo;
        DestinoCopia destino;
        int mensagem;
    };
    // Message 0 means accepted. The source itself is refused with a number that depends on the
    // mode, and 1900 is accepted where 1899 is not.
    const std::vector<Caso> casos{
        {CopiaPlanoDeContas, {kEmpresa, kAno, 0}, 1462}, {CopiaBasicos, {kEmpresa, kAno, 0}, 1209},
        {CopiaBasicos, {10, kAno, 0}, 1312},             {CopiaSaldos, {9, kAno + 1, 0}, 1313},
        {CopiaPlanoDeContas, {8, 1899, 0}, 83},          {CopiaPlanoDeContas, {8, 1900, 1}, 0},
    };
    for (const Caso& c : casos) {
        // Messages accumulate, so each case starts from an empty list.
        catalogo.Limpa();
        EXPECT_EQ(ValidaDestino(*sessao, c.modo, c.destino), c.mensagem == 0) << c.mensagem;
        EXPECT_EQ(catalogo.Numeros(), c.mensagem ? std::vector<int>{c.mensagem} : std::vector<int>{});
    }
}

}  // namespace
}  // namespace ledra::teste
