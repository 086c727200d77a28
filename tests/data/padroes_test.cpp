/*
 * Exercises the functions that fill a company's tables with their default rows: the root account,
 * the batch covers, the cost centres and the catch-all rows. A test opens the company with
 * AbreFonte, and the table pointers in sessao->Fonte are taken after that succeeds. It then brings
 * a table to a known state, calls the creating function and checks the stored columns by position.
 * Row counts and the recorded messages and errors show whether a row already present was kept or
 * refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Padroes.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/EmpresaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using db::Valor;
using teste::EmpresaTeste;

// Returns to the first row before each delete, so the loop doesn't depend on where a delete leaves
// the cursor. A table that is already empty is left untouched.
void Esvazia(db::Tabela& t) {
    while (!t.Vazia()) {
        t.MoveFirst();
        t.Delete();
    }
}

// The first digit of the groups text decides the root: "1234" gives the code "10000" and the short
// form "1", "2134" gives "20000" and "2".
TEST_F(EmpresaTeste, RootAccountTakesTheAssetGroupDigit) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    for (const char* grupos : {"1234", "2134"}) {
        SCOPED_TRACE(grupos);
        const std::string g(1, grupos[0]);
        // Edit works on the current row, so the company's own row has to be current before its
        // groups are changed.
        PosicionaFonte(*sessao);
        sessao->TabFontes->Edit();
        sessao->TabFontes->Define(campos::Fontes::Grupos, Valor(grupos));
        sessao->TabFontes->Update();
        db::Tabela& plano = *sessao->Fonte.TabPlano;
        // Emptied in both rounds; otherwise the root left by "1234" would still be there when
        // "2134" is tried.
        Esvazia(plano);

        EXPECT_TRUE(CriaPlanoPadrao(*sessao));
        ASSERT_FALSE(plano.Eof());
        // Ten leading values, a zero for each column from SaldoInicial to NaturezaSped and two
        // empty texts have to line up with the 64 columns. A column added to the table needs its
        // value here too, in the same place.
        std::vector<Valor> esperado{Valor(1), Valor(g + "0000"), Valor(g), Valor("ATIVO"), Valor("S"),
                                    Valor("D"), Valor("N"), Valor(g), Valor("N"), Valor("N")};
        for (int i = campos::Plano::SaldoInicial; i <= campos::Plano::NaturezaSped; ++i) esperado.emplace_back(0.0);
        esperado.emplace_back("");
        esperado.emplace_back("");
        ASSERT_EQ(plano.Campos(), 64);
        for (int i = 0; i < 64; ++i) EXPECT_EQ(plano.Campo(i), esperado[static_cast<size_t>(i)]) << i;
        // Reaching the end after one step shows that the root is the sole row written.
        plano.MoveNext();
        EXPECT_TRUE(plano.Eof());
    }
}

// Months 0 and 13 both end up as month 3 here, so the second call meets the cover written by the
// first. Month 5 is taken as given and gets its own cover. A null description marks the case in
// which no cover is expected.
TEST_F(EmpresaTeste, BatchCoverOfAMonthIsWrittenOnce) {
    sessao->AnoAtual = 2024;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    db::Tabela& capas = *sessao->Fonte.TabCapaLote;
    Esvazia(capas);
    struct Caso {
        int mes, mesGravado;
        const char* descricao;
    } casos[] = {{0, 3, "Lançamentos do mês de Março/2024"}, {13, 3, nullptr}, {5, 5, "Lançamentos do mês de Maio/2024"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        // The message log outlives a round, so it is cleared to keep the refusal of month 13 from
        // being counted against month 5.
        servicos.mensagens.Limpa();
        const bool nova = c.descricao != nullptr;
        EXPECT_EQ(CriaCapasLote(*sessao, c.mes), nova);
        if (nova) {
            EXPECT_TRUE(servicos.mensagens.chamadas.empty());
            // The key has two parts, the month and 0, which are also the first two columns of the
            // expected row.
            capas.Seek("=", {c.mesGravado, 0});
            ASSERT_FALSE(capas.NoMatch());
            const std::vector<Valor> esperado{Valor(c.mesGravado), Valor(0), Valor(c.descricao), Valor(1), Valor(0.0),
                                              Valor(0.0), Valor(0.0), Valor("A"), Valor("N"), Valor("S")};
            for (int i = 0; i < 10; ++i) EXPECT_EQ(capas.Campo(i), esperado[static_cast<size_t>(i)]) << i;
        } else {
            // The month has its cover already: the duplicate is refused.
            ASSERT_EQ(servicos.mensagens.Numeros(), std::vector<int>{21});
            EXPECT_EQ(servicos.mensagens.chamadas[0].textos.at(0), "'Capa de Lotes'");
        }
    }
    // Three calls leave two rows: months 3 and 5.
    EXPECT_EQ(capas.RecordCount(), 2);
}

// One default centre is deleted and the other renamed, so a single call has to restore "00" and
// leave the edited "00.000" alone.
TEST_F(EmpresaTeste, DefaultCentresSkipTheCodeThatExists) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    db::Tabela& centros = *sessao->Fonte.TabCentros;
    centros.Seek("=", {"00"});
    ASSERT_FALSE(centros.NoMatch());
    centros.Delete();
    centros.Seek("=", {"00.000"});
    centros.Edit();
    centros.Define(campos::Centros::Descricao, Valor("Minha descrição"));
    centros.Update();

    EXPECT_TRUE(CriaCentrosPadrao(*sessao));
    centros.Seek("=", {"00"});
    ASSERT_FALSE(centros.NoMatch());
    EXPECT_EQ(centros.Campo(campos::Centros::Descricao).ComoTexto(), teste::kNomeEmpresaTeste);
    centros.Seek("=", {"00.000"});
    EXPECT_EQ(centros.Campo(campos::Centros::Descricao).ComoTexto(), "Minha descrição");
    // Two rows rule out a second "00.000" beside the renamed one.
    EXPECT_EQ(centros.RecordCount(), 2);
    EXPECT_TRUE(servicos.erros.registros.empty());
}

// The catch-all rows of an entry side's split and of an account's balances: written when
// missing, left alone when present.
TEST_F(EmpresaTeste, CatchAllSplitAndBalanceRowsAreWrittenOnlyWhenMissing) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    db::Tabela& rateio = *sessao->Fonte.TabCentrosLancamento;
    db::Tabela& saldos = *sessao->Fonte.TabSaldosCentro;
    // The second round offers 21.0 instead of 10.5, so a row that was overwritten would show in
    // the value.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_TRUE(CriaCentroLancamento(*sessao, 42, "C", vez * 10.5));
        EXPECT_TRUE(CriaSaldoCentro(*sessao, 1));
        EXPECT_EQ(rateio.RecordCount(), 1);
        EXPECT_EQ(saldos.RecordCount(), 1);
        // The columns are read without a Seek, so the test counts on the sole row being current
        // after both calls.
        EXPECT_EQ(rateio.Campo(campos::CentrosLan::Lancamento), Valor(42));
        EXPECT_EQ(rateio.Campo(campos::CentrosLan::Lado), Valor("C"));
        EXPECT_EQ(rateio.Campo(campos::CentrosLan::Centro), Valor("00.000"));
        EXPECT_EQ(rateio.Campo(campos::CentrosLan::Valor), Valor(10.5));  // the first write stays
        EXPECT_EQ(saldos.Campo(campos::SaldoCentros::Codigo), Valor(1));
        EXPECT_EQ(saldos.Campo(campos::SaldoCentros::Centro), Valor("00.000"));
        for (int i = campos::SaldoCentros::SaldoInicial; i <= db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto);
             ++i)
            EXPECT_EQ(saldos.Campo(i), Valor(0.0)) << i;
    }
    // Finding the row present is no error here and gives no message, unlike a batch cover that
    // exists, which is refused with message 21.
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
    EXPECT_TRUE(servicos.erros.registros.empty());
}

}  // namespace
}  // namespace ledra
