// On the demo data (a chart with cost centres and a year of entries, every entry posted), the
// balances the postings left are exactly what the summing computes: a summing changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chart/Somatoria.h"
#include "platform/db/Db.h"
#include "support/SessaoDemoTeste.h"

namespace ledra::teste {
namespace {

using Foto = std::map<std::pair<long, std::string>, std::vector<db::Valor>>;

Foto Fotografa(Sessao& s) {
    Foto foto;
    for (db::Tabela* t : {s.Fonte.TabPlano.get(), s.Fonte.TabSaldosCentro.get()}) {
        const bool centros = t == s.Fonte.TabSaldosCentro.get();
        t->Index("PrimaryKey");
        if (t->Vazia()) continue;
        for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
            std::vector<db::Valor> linha;
            for (int i = 0; i < t->Campos(); ++i) linha.push_back(t->Campo(i));
            foto[{static_cast<long>(t->Campo(0).ComoLong()), centros ? t->Campo(1).ComoTexto() : ""}] = std::move(linha);
        }
    }
    return foto;
}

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
