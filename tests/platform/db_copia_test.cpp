// The copy of a database a long run reads (db::CopiaBancos): every page of the file passes once
// through the source's page cache, which the copy keeps small while it runs and gives back its
// own size afterwards; the copy holds every row of the file.
#include <gtest/gtest.h>

#include <string>

#include "db_Apoio.h"
#include "platform/db/CopiaLeitura.h"

namespace ledra::db::teste {
namespace {

TEST_F(BancoTeste, TheCopyHoldsLittleOfTheFileInMemoryAndCopiesEveryRow) {
    const std::string soma = "SELECT count(*), sum(length(\"Descrição\")), sum(\"Valor\") FROM ";
    std::vector<std::vector<Valor>> linhas;
    {
        auto b = Abre("Grande.Mdb");
        b->AbreTabela(Diario());
        // some 20 MB of rows
        con->Executa("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) INSERT INTO " +
                     b->NomeQualificado("Lançamentos") +
                     " (\"Mês\", \"Dia\", \"Lote\", \"Documento\", \"Descrição\", \"Valor\") "
                     "SELECT 1 + i % 12, 1 + i % 28, 1, i, hex(randomblob(200)), i FROM n");
        linhas = con->Executa(soma + b->NomeQualificado("Lançamentos"));
    }
    // a session that has read nothing of the file yet
    con = std::make_unique<Conexao>(pasta.caminho);
    auto b = Abre("Grande.Mdb");
    const auto tamanho = static_cast<long long>(fs::file_size(Arquivo("Grande.Mdb")));
    ASSERT_GT(tamanho, 16ll << 20);

    const long long antes = con->BytesEmCache();
    const fs::path copia = Arquivo("Grande.copia");
    CopiaBancos({{b, copia}});
    EXPECT_LT(con->BytesEmCache() - antes, 4ll << 20) << "bytes cached of a file of " << tamanho;

    // the file's own cache again: a read of every row keeps what it read
    EXPECT_EQ(con->Executa(soma + b->NomeQualificado("Lançamentos")), linhas);
    EXPECT_GT(con->BytesEmCache() - antes, 8ll << 20);

    LeituraDaCopia leitura(b, copia);
    EXPECT_EQ(con->Executa(soma + b->NomeQualificado("Lançamentos")), linhas);
}

}  // namespace
}  // namespace ledra::db::teste
