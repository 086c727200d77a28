// Counting entries by state and recomputing the batch covers.
#include <gtest/gtest.h>

#include "data/CamposTabelas.h"
#include "posting/Contagem.h"
#include "posting/PostingTeste.h"
#include "posting/VerificaLancamento.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

// Adds access to the batch covers, whose primary key is the month followed by the batch; the
// values given to Seek must keep that order.
class ContagemTeste : public PostingTeste {
protected:
    // Returns a value, so it cannot use ASSERT, which needs a void function. A missing cover is
    // reported by EXPECT and an empty value is returned, without reading a field from a record
    // that was not found.
    db::Valor Capa(int mes, int lote, int campo) {
        db::Tabela& c = *sessao->Fonte.TabCapaLote;
        c.Index("PrimaryKey");
        c.Seek("=", {db::Valor(mes), db::Valor(lote)});
        EXPECT_FALSE(c.NoMatch());
        return c.NoMatch() ? db::Valor() : c.Campo(campo);
    }
    void DefineCapa(int mes, int lote, int campo, const db::Valor& v) {
        db::Tabela& c = *sessao->Fonte.TabCapaLote;
        c.Index("PrimaryKey");
        c.Seek("=", {db::Valor(mes), db::Valor(lote)});
        ASSERT_FALSE(c.NoMatch());
        c.Edit();
        c.Define(campo, v);
        c.Update();
    }
};

// The first rule that fits decides: posted, then marked, then incomplete, then not posted. The
// second case has no value and still counts as marked. Only a zero value makes an entry
// incomplete, as -5 does not. Account 99 is not in the chart, and it matters only on a side that
// the code uses: "D" ignores the credit account, "C" the debit one, and "X" checks neither.
TEST_F(ContagemTeste, EstadoPelaPrimeiraRegra) {
    ContasEmMemoria contas(*sessao);
    struct Caso {
        const char *cont, *del;
        double valor;
        const char* dc;
        long deb, cred;
        int estado;
    };
    using C = ContagemLancamentos;
    const Caso casos[] = {
        {"S", "S", 10, "A", kCaixa, kFornecedor, C::Contabilizados},
        {"N", "S", 0, "A", kCaixa, kFornecedor, C::Marcados},
        {"N", "N", 0, "A", 99, 99, C::Incompletos},
        {"N", "N", -5, "A", kCaixa, kFornecedor, C::NaoContabilizados},
        {"N", "N", 5, "D", kAtivo, 0, C::Incompletos},
        {"N", "N", 5, "C", 0, 99, C::Incompletos},
        {"N", "N", 5, "X", 99, 99, C::NaoContabilizados},
        {"N", "N", 5, "D", kCaixa, 99, C::NaoContabilizados},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EstadoContagem(c.cont, c.del, c.valor, c.dc, c.deb, c.cred, contas), c.estado) << c.dc << c.valor;
}

TEST_F(ContagemTeste, ContaPeriodoELotesSelecionados) {
    Sessao& s = *sessao;
    Entrada(3, 2, 1, "A", kCaixa, kFornecedor, 10);             // not posted
    const long p = Entrada(3, 3, 1, "D", kCaixa, 0, 10);        // posted
    DefineLancamento(p, campos::Lancamentos::Contabilizado, db::Valor("S"));
    const long m = Entrada(3, 4, 2, "C", 0, kFornecedor, 10);   // marked
    DefineLancamento(m, campos::Lancamentos::Deletado, db::Valor("S"));
    Entrada(3, 5, 2, "D", kAtivo, 0, 10);                       // incomplete (synthetic)
    Entrada(3, 6, 9, "A", kCaixa, kFornecedor, 10);             // outside the batch range
    Entrada(4, 1, 1, "A", kCaixa, kFornecedor, 10);             // outside the period
    ContagemLancamentos c;
    ParametrosProcesso pp = Periodo("01/03/2024", "31/03/2024", 0, 5);
    ASSERT_EQ(ContaLancamentos(s, pp, c), 0);
    using C = ContagemLancamentos;
    // Each state has three counters: entries, those with a debit side and those with a credit
    // side. An "A" entry adds to all three, a "D" entry gives 1, 1, 0 and a "C" entry 1, 0, 1.
    EXPECT_EQ(c.Contadores[C::NaoContabilizados], (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(c.Contadores[C::Contabilizados], (std::array<int32_t, 3>{1, 1, 0}));
    EXPECT_EQ(c.Contadores[C::Marcados], (std::array<int32_t, 3>{1, 0, 1}));
    EXPECT_EQ(c.Contadores[C::Incompletos], (std::array<int32_t, 3>{1, 1, 0}));

    pp.OpcaoLotes = 2;
    // A batch listed twice is counted twice: batch 2 holds two entries, so 4 are visited, and its
    // marked one counts 2. Batch 7 has none. The counters start afresh on each call, or the mark
    // counted above would make it 3.
    pp.LotesSelecionados = {2, 7, 2};
    ASSERT_EQ(ContaLancamentos(s, pp, c), 0);
    EXPECT_EQ(c.Visitados, 4);
    EXPECT_EQ(c.Contadores[C::Marcados][0], 2);
}

TEST_F(ContagemTeste, LotesAbertosRecalculaAsCapasDoPeriodo) {
    Sessao& s = *sessao;
    for (int m : {2, 3, 5}) {
        IncluiCapa(m, 1);
        IncluiCapa(m, 2);
    }
    IncluiCapa(3, 3);
    // Debits add up to 10.004 + 0.1 + 0.2 and credits to 10.004 + 0.3. Both come to 10.30 in
    // cents, so the cover closes; sums of doubles compared without rounding could differ in their
    // last digits.
    Entrada(3, 2, 1, "A", kCaixa, kFornecedor, 10.004);
    Entrada(3, 3, 1, "D", kCaixa, 0, 0.1);
    Entrada(3, 3, 1, "D", kCaixa, 0, 0.2);
    Entrada(3, 4, 1, "C", 0, kFornecedor, 0.3);
    const long marcado = Entrada(3, 5, 2, "D", kCaixa, 0, 7);
    DefineLancamento(marcado, campos::Lancamentos::Deletado, db::Valor("S"));
    Entrada(3, 6, 2, "D", kCaixa, 0, 5);
    Entrada(3, 6, 0, "D", kCaixa, 0, 5);  // batch 0 is not recomputed
    Entrada(2, 6, 1, "D", kCaixa, 0, 5);
    DefineCapa(3, 2, campos::CapaLote::Deletado, db::Valor("S"));  // a marked cover is recomputed
    const db::Valor capa0 = Capa(3, 0, campos::CapaLote::TotalDebito);

    // Whole months are recomputed although the dates start on the 15th: the entries of 2 to 6
    // March count. March stays open because batch 2 has a debit of 5 and no credit, its marked
    // entry of 7 being left out. April, with no covers, and May, with empty ones, are both "Ok".
    // February lies outside the period and gets no text.
    SituacaoLotesAbertos r = VerificaLotesAbertos(s, Periodo("15/03/2024", "10/05/2024"), true);
    EXPECT_EQ(r.Meses[2], "");
    EXPECT_EQ(r.Meses[3], "Aberto");
    EXPECT_EQ(r.Meses[4], "Ok");
    EXPECT_EQ(r.Meses[5], "Ok");
    EXPECT_DOUBLE_EQ(Capa(3, 1, campos::CapaLote::TotalDebito).ComoDouble(), 10.3);
    EXPECT_DOUBLE_EQ(Capa(3, 1, campos::CapaLote::TotalCredito).ComoDouble(), 10.3);
    EXPECT_EQ(Capa(3, 1, campos::CapaLote::Situacao).ComoTexto(), "F");
    EXPECT_DOUBLE_EQ(Capa(3, 2, campos::CapaLote::TotalDebito).ComoDouble(), 5);
    EXPECT_EQ(Capa(3, 2, campos::CapaLote::Situacao).ComoTexto(), "A");
    EXPECT_EQ(Capa(3, 3, campos::CapaLote::Situacao).ComoTexto(), "F");
    EXPECT_EQ(Capa(2, 1, campos::CapaLote::Situacao).ComoTexto(), "A");  // February untouched
    EXPECT_EQ(Capa(3, 0, campos::CapaLote::TotalDebito), capa0);

    // Option 10: closed only when the control value matches too.
    s.Opcionais[10] = true;
    // Batch 3 has no entries, so its totals agree at zero, but a control value of 1.0 does not
    // match them and the cover opens again.
    DefineCapa(3, 3, campos::CapaLote::Valor, db::Valor(1.0));
    r = VerificaLotesAbertos(s, Periodo("01/03/2024", "31/03/2024"), true);
    EXPECT_EQ(Capa(3, 3, campos::CapaLote::Situacao).ComoTexto(), "A");
    EXPECT_EQ(Capa(3, 1, campos::CapaLote::Situacao).ComoTexto(), "A");

    // Consultation: computed, nothing stored.
    s.Opcionais[10] = false;
    // With option 10 off, batch 1 would be computed as closed again. Its stored state remains "A",
    // left by the previous call, which shows that the false argument kept the result from being
    // written.
    r = VerificaLotesAbertos(s, Periodo("01/03/2024", "31/03/2024"), false);
    EXPECT_EQ(r.CapasAtualizadas, 0);
    EXPECT_EQ(Capa(3, 1, campos::CapaLote::Situacao).ComoTexto(), "A");
}

}  // namespace
}  // namespace ledra::teste
