// The copy of a database a long run reads (db::CopiaBancos): every page of the file passes once
// through the source's page cache, which the copy keeps small while it runs and gives back its
// own size afterwards; the copy holds every row of the file.
#include <gtest/gtest.h>

#include <chrono>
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

// A run that reads a copy of its own holds no other station: its reads of the copy count neither in
// the time a read was held nor in the pages; and once the copy leaves the connection (its pages
// leave the count with it), a read of the file itself counts its own pages, never below zero.
TEST_F(BancoTeste, AReadOfTheRunsOwnCopyIsNoHeldReadAndItsGoingCountsNothingBelowZero) {
    auto b = Abre("Livro.Mdb");
    b->AbreTabela(Diario());
    con->Executa("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) INSERT INTO " +
                 b->NomeQualificado("Lançamentos") +
                 " (\"Mês\", \"Dia\", \"Lote\", \"Documento\", \"Descrição\", \"Valor\") "
                 "SELECT 1 + i % 12, 1 + i % 28, 1, i, hex(randomblob(200)), i FROM n");
    const fs::path copia = Arquivo("Livro.copia");
    CopiaBancos({{b, copia}});
    con->LiberaLeituras();
    con->ZeraLeituraRetida();
    {
        LeituraDaCopia leitura(b, copia);
        auto t = b->AbreTabela(Diario());
        long linhas = 0;
        for (t->MoveFirst(); !t->Eof(); t->MoveNext()) ++linhas;
        ASSERT_EQ(linhas, 5000);
        EXPECT_EQ(con->MaiorTempoRetido(), std::chrono::steady_clock::duration::zero()) << "the copy's read";
        EXPECT_EQ(con->MaiorLeituraRetida(), 0u) << "the copy's read";
        t->Fecha();
        con->LiberaLeituras();
    }
    // the file itself again: a row read
    auto t = b->AbreTabela(Diario());
    t->MoveFirst();
    ASSERT_FALSE(t->Eof());
    EXPECT_GT(con->MaiorLeituraRetida(), 0u);
    EXPECT_LT(con->MaiorLeituraRetida(), 100u) << "pages of one row";
    EXPECT_GT(con->MaiorTempoRetido(), std::chrono::steady_clock::duration::zero());
    con->LiberaLeituras();
    EXPECT_LT(con->MaiorLeituraRetida(), 100u) << "pages of one row";
}

}  // namespace
}  // namespace ledra::db::teste
