// On the demo data (a chart with cost centres and a year of entries, every entry posted), the
// balances the postings left are exactly what the summing computes: a summing changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chart/Somatoria.h"
#include "platform/db/Db.h"
#include "support/SaldosTeste.h"
#include "support/SessaoDemoTeste.h"

namespace ledra::teste {
namespace {

using Foto = teste::FotoSaldos;

Foto Fotografa(Sessao& s) { return teste::FotografaSaldos(s); }

TEST(SomatoriaDemo, DepoisDeContabilizarOAnoASomatoriaNaoMudaNada) {
    SessaoDemo demo(3, 2400);
    Sessao& s = demo.S();
    const Foto antes = Fotografa(s);
    ASSERT_GT(antes.size(), 300u);

    s.Conexao->BeginTrans();
    const EstatisticaSomatoria e = SomaTabelas(s);
    s.Conexao->Rollback();
    EXPECT_TRUE(e.NadaMudou()) << "contas " << e.contasAlteradas << ", linhas alteradas " << e.centrosAlterados
                               << ", incluídas " << e.centrosIncluidos << ", excluídas " << e.centrosExcluidos;

    s.SomatoriaPendente = true;
    ASSERT_EQ(SomaSinteticas(s), ResultadoSomatoria::Concluida);
    EXPECT_FALSE(s.SomatoriaPendente);
    EXPECT_TRUE(Fotografa(s) == antes);
    EXPECT_TRUE(demo.erros.registros.empty());
}

}  // namespace
}  // namespace ledra::teste
