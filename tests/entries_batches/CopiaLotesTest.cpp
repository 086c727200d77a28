/*
 * Checks the copy of batches from the current month into another one, from the choice of rows to
 * the records written. LinhasCopia turns the selection into origin and destination pairs,
 * VerificaCopia gives rows a status and stops at the first problem, and ExecutaCopia checks, asks
 * for confirmation, reads and writes inside a transaction. The fixture makes January the origin
 * and answers yes by default, so a test that wants a refusal queues its own answer. The failure
 * tests use the progress callback to act in the middle of a copy and then check that the
 * destination is unchanged.
 */
#include <gtest/gtest.h>

#include "LotesTeste.h"
#include "data/CamposTabelas.h"
#include "entries/CopiaLotes.h"
#include "support/CaixasNaTransacao.h"

#include <stdexcept>

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

class CopiaLotesTest : public LotesTeste {
protected:
    void SetUp() override {
        LotesTeste::SetUp();
        // A fatal assertion in the base SetUp returns only from that function. Without this test
        // the lines below would go on to use a session that may not have been created.
        if (HasFatalFailure()) return;
        sessao->MesAtual = 1;
        sessao->DiasMesAtual = 31;
        Capa(1, 0);
        mensagens.respostaPadrao = RespostaSim;
    }
    // The entries of batch `lote` in month `mes`, in number order: (number, day).
    std::vector<std::pair<long, int>> Entradas(int mes, int lote) {
        std::vector<std::pair<long, int>> r;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        // The primary key is the entry number, so the scan returns entries in numbering order,
        // which the tests on renumbering rely on. Month and batch are filtered row by row.
        t.Index("PrimaryKey");
        if (t.Vazia()) return r;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            if (t.Campo(campos::Lancamentos::Mes).ComoLong() == mes &&
                t.Campo(campos::Lancamentos::Lote).ComoLong() == lote)
                r.emplace_back(static_cast<long>(t.Campo(campos::Lancamentos::Registro).ComoLong()),
                               static_cast<int>(t.Campo(campos::Lancamentos::Dia).ComoLong()));
        return r;
    }
    // Moves the cursor of the session's own entries table. An entry that does not exist gives an
    // empty value, not a failure, so a comparison with real content then fails in the test.
    db::Valor CampoLan(long registro, int campo) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        return t.NoMatch() ? db::Valor() : t.Campo(campo);
    }
    std::vector<std::string> Divisao(long registro) {
        std::vector<std::string> r;
        db::Tabela& t = *sessao->Fonte.TabCentrosLancamento;
        t.Index("PrimaryKey");
        // Only the first part of the key is given, so the seek lands on the first split row of the
        // entry. The loop then walks on while the entry number stays the same, testing for the end
        // before reading a field.
        t.Seek("=", {db::Valor(registro)});
        if (t.NoMatch()) return r;
        for (; !t.Eof() && t.Campo(campos::CentrosLan::Lancamento).ComoLong() == registro; t.MoveNext())
            r.push_back(t.Campo(campos::CentrosLan::Lado).ComoTexto() +
                        t.Campo(campos::CentrosLan::Centro).ComoTexto() + "=" +
                        t.Campo(campos::CentrosLan::Valor).ComoTexto());
        return r;
    }
    std::vector<std::string> Status(const std::vector<LinhaCopia>& l) {
        std::vector<std::string> r;
        for (const auto& x : l) r.push_back(x.Status);
        return r;
    }
};

TEST_F(CopiaLotesTest, RowsMonthsAndDestinations) {
    // System batch 991 and the marked batch 7 are dropped, while an empty mark counts as unmarked.
    // Five rows become three, and each destination starts equal to its origin.
    const auto linhas = LinhasCopia({{5, "N"}, {991, "N"}, {7, "S"}, {5, "N"}, {0, ""}});
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[0].Origem, 5);
    EXPECT_EQ(linhas[0].Destino, 5);
    EXPECT_EQ(linhas[1].Origem, 5);  // a row selected in two ranges counts twice
    EXPECT_EQ(linhas[2].Origem, 0);

    EXPECT_EQ(MesesDestino(12), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The suggested month is the one after the current, and December wraps round to January. The
    // current month is not among the destinations, which leaves eleven.
    EXPECT_EQ(MesDestinoInicial(12), 1);
    EXPECT_EQ(MesDestinoInicial(3), 4);
    EXPECT_EQ(MesesDestino(3).size(), 11u);

    // Text that is not a number from 1 to 990 gives back the previous destination, here 8, instead
    // of an error. Spaces around a valid number are ignored.
    for (const char* t : {"0", "991", "abc", "-4", ""}) EXPECT_EQ(DestinoDigitado(t, 8), 8) << t;
    EXPECT_EQ(DestinoDigitado("12", 8), 12);
    EXPECT_EQ(DestinoDigitado(" 990 ", 8), 990);
}

TEST_F(CopiaLotesTest, DayClippedPostedArrivesUnpostedSplitsFollowTheNewNumbers) {
    Capa(1, 5, 300.0, "N", 31, "S");
    // This entry has what the copy must change: day 31, posted, and participant 77. It is also
    // split over three centres, with 60 + 40 on the debit side and 100 on the credit side.
    const long a = Lanca(1, 31, 5, "A", 100.0, "N", "S", 77);
    Divide(a, "D", "01.001", 60.0);
    Divide(a, "D", "01.002", 40.0);
    Divide(a, "C", "02.001", 100.0);
    const long b = Lanca(1, 2, 5, "D", 200.0);
    std::vector<LinhaCopia> linhas = LinhasCopia({{5, "N"}});
    const ResultadoCopia r = ExecutaCopia(*sessao, 2, false, linhas);
    ASSERT_TRUE(r.Copiou);
    // One cover, two entries and three split rows make six records. The count shown to the user
    // leaves the split rows out.
    EXPECT_EQ(r.Registros, 1 + 2 + 3);
    EXPECT_EQ(Mensagens(), std::vector<int>({1381, 1382}));
    // one batch and its two entries, each counted as written; the three split rows are not
    EXPECT_EQ(r.Lotes, 1);
    EXPECT_EQ(r.Lancamentos, 2);
    EXPECT_EQ(mensagens.chamadas.back().texto, "Cópia concluída. Lotes copiados: 1; lançamentos: 2.");

    // The cover: day 28 (2024 is a leap year: 29), open, the origin's figures.
    EXPECT_EQ(CampoCapa(2, 5, campos::CapaLote::Dia).ComoLong(), 29);
    EXPECT_EQ(CampoCapa(2, 5, campos::CapaLote::Situacao).ComoTexto(), "A");
    EXPECT_EQ(CampoCapa(2, 5, campos::CapaLote::Valor).ComoDouble(), 300.0);
    EXPECT_EQ(CampoCapa(2, 5, campos::CapaLote::Partida).ComoTexto(), "S");

    // New numbers by day: the day-2 entry first, then the clipped day-31 one.
    const auto novas = Entradas(2, 5);
    ASSERT_EQ(novas.size(), 2u);
    EXPECT_EQ(novas[0].second, 2);
    EXPECT_EQ(novas[1].second, 29);
    const long na = novas[1].first;
    // The copies are numbered after the entries that already exist, so the new number is higher
    // than that of the last origin entry.
    EXPECT_GT(na, b);
    EXPECT_EQ(CampoLan(na, campos::Lancamentos::Contabilizado).ComoTexto(), "N");  // posted -> not posted
    EXPECT_EQ(CampoLan(na, campos::Lancamentos::Participante).ComoLong(), 0);      // no participant
    EXPECT_EQ(CampoLan(na, campos::Lancamentos::Documento).ComoTexto(), "DOC");
    EXPECT_EQ(CampoLan(na, campos::Lancamentos::DebCred).ComoTexto(), "A");
    EXPECT_EQ(CampoLan(na, campos::Lancamentos::Valor).ComoDouble(), 100.0);
    // The split rows are written under the new entry number with the same centres and values. They
    // come back in key order, side first and then centre, whatever the order of insertion.
    EXPECT_EQ(Divisao(na), std::vector<std::string>({"C02.001=100", "D01.001=60", "D01.002=40"}));
    EXPECT_EQ(Divisao(a).size(), 3u);  // the origin keeps its split
    EXPECT_EQ(CampoLan(a, campos::Lancamentos::Contabilizado).ComoTexto(), "S");
}

TEST_F(CopiaLotesTest, NonLeapYearFebruaryEndsOn28) {
    // The length of February comes from the session's year. In 2025 day 31 becomes 28, in the
    // cover and in the entry alike.
    sessao->AnoAtual = 2025;
    Capa(1, 5, 0, "N", 31);
    Lanca(1, 31, 5, "D", 1.0);
    std::vector<LinhaCopia> linhas = LinhasCopia({{5, "N"}});
    ASSERT_TRUE(ExecutaCopia(*sessao, 2, false, linhas).Copiou);
    EXPECT_EQ(CampoCapa(2, 5, campos::CapaLote::Dia).ComoLong(), 28);
    EXPECT_EQ(Entradas(2, 5).at(0).second, 28);
}

TEST_F(CopiaLotesTest, NewNumbersGoByDestinationBatchThenDay) {
    Capa(1, 3);
    Capa(1, 8);
    Lanca(1, 5, 8, "D", 1.0);
    Lanca(1, 9, 3, "D", 2.0);
    Lanca(1, 1, 3, "D", 3.0);
    std::vector<LinhaCopia> linhas = LinhasCopia({{8, "N"}, {3, "N"}});
    // The order of numbering becomes batch 2 day 5, batch 3 day 1, batch 3 day 9. In the origin,
    // batch 3 was entered with day 9 before day 1, so keeping the entry order would fail here.
    linhas[0].Destino = 2;   // batch 8 goes to 2, before batch 3's
    ASSERT_TRUE(ExecutaCopia(*sessao, 4, false, linhas).Copiou);
    const auto em2 = Entradas(4, 2), em3 = Entradas(4, 3);
    ASSERT_EQ(em2.size(), 1u);
    ASSERT_EQ(em3.size(), 2u);
    EXPECT_LT(em2[0].first, em3[0].first);
    EXPECT_EQ(em3[0].second, 1);
    EXPECT_LT(em3[0].first, em3[1].first);
}

// The count a person reads: batches and entries written, each on its own, the entries of every
// batch added up and the split rows left out; a batch of eight entries is one batch, not nine.
TEST_F(CopiaLotesTest, TheCountNamesBatchesAndEntries) {
    Capa(1, 3);
    for (int d = 1; d <= 8; ++d) Divide(Lanca(1, d, 3, "D", 10.0 * d), "D", "01.001", 10.0 * d);
    Capa(1, 4);
    // The days run through 1 to 28, so they exist in the destination month without clipping. The
    // 1205 entries plus the 8 of batch 3 give 1213, enough to show the thousands separator.
    for (int d = 1; d <= 1205; ++d) Lanca(1, 1 + d % 28, 4, "D", 1.0);
    struct Caso {
        std::vector<std::pair<int, std::string>> lotes;
        int mes;
        const char* texto;
    };
    // The cases copy to different months because both include batch 3. In the same month the
    // second would find the cover made by the first and be refused.
    const Caso casos[] = {
        {{{3, "N"}}, 5, "Cópia concluída. Lotes copiados: 1; lançamentos: 8."},
        {{{3, "N"}, {4, "N"}}, 6, "Cópia concluída. Lotes copiados: 2; lançamentos: 1.213."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        std::vector<LinhaCopia> linhas = LinhasCopia(c.lotes);
        mensagens.Limpa();
        ASSERT_TRUE(ExecutaCopia(*sessao, c.mes, false, linhas).Copiou);
        EXPECT_EQ(Mensagens(), std::vector<int>({1381, 1382}));
        EXPECT_EQ(mensagens.chamadas.back().texto, c.texto);
    }
}

TEST_F(CopiaLotesTest, CoversOnly) {
    Capa(1, 6, 55.0);
    db::Tabela& c = *sessao->Fonte.TabCapaLote;
    c.Index("PrimaryKey");
    c.Seek("=", {db::Valor(1), db::Valor(6)});
    // The totals and the closed status are set by hand, because the copy must be seen to carry
    // over the totals 10 and 20 but reset the status from "F" to "A".
    c.Edit();
    c.Define(campos::CapaLote::TotalDebito, db::Valor(10.0));
    c.Define(campos::CapaLote::TotalCredito, db::Valor(20.0));
    c.Define(campos::CapaLote::Situacao, db::Valor("F"));
    c.Update();
    Lanca(1, 1, 6, "D", 10.0);
    std::vector<LinhaCopia> linhas = LinhasCopia({{6, "N"}, {7, "N"}});  // 7 has no cover, no entries
    const ResultadoCopia r = ExecutaCopia(*sessao, 3, true, linhas);
    ASSERT_TRUE(r.Copiou);
    // The third argument asks for covers only, so the origin's entry is left behind and one record
    // is written. Batch 7 has no cover: its row says so and the copy still succeeds.
    EXPECT_EQ(r.Registros, 1);
    EXPECT_EQ(Status(linhas), std::vector<std::string>({"Ok", "Sem Cpl"}));
    EXPECT_EQ(mensagens.chamadas.back().texto, "Cópia concluída. Lotes copiados: 1; lançamentos: 0.");
    EXPECT_EQ(CampoCapa(3, 6, campos::CapaLote::Valor).ComoDouble(), 55.0);
    EXPECT_EQ(CampoCapa(3, 6, campos::CapaLote::TotalDebito).ComoDouble(), 10.0);
    EXPECT_EQ(CampoCapa(3, 6, campos::CapaLote::TotalCredito).ComoDouble(), 20.0);
    EXPECT_EQ(CampoCapa(3, 6, campos::CapaLote::Situacao).ComoTexto(), "A");
    EXPECT_TRUE(Entradas(3, 6).empty());
}

TEST_F(CopiaLotesTest, CheckStopsAtTheFirstProblem) {
    // The origins differ in their entries: batch 1 has a normal one, batch 2 a normal and a marked
    // one, batch 4 none. In month 5 the cover of batch 9 already exists, which makes 9 an occupied
    // destination.
    Capa(1, 1);
    Capa(1, 2);
    Capa(1, 4);
    Lanca(1, 1, 1, "D", 1.0);
    Lanca(1, 1, 2, "D", 1.0);
    Lanca(1, 1, 2, "C", 1.0, "S");
    Capa(5, 9);
    struct Caso {
        const char* nome;
        std::vector<LinhaCopia> linhas;
        bool somenteCapas;
        std::vector<int> mensagens;
        // The rows after the problem keep an empty status. Two rows sent to 9 give "Duplo" and not
        // "Igual", although 9 is occupied, so repetition is checked before the destination month
        // is looked at.
        std::vector<std::string> status;
    } casos[] = {
        {"destino duplo", {{1, 9, ""}, {4, 9, ""}}, true, {1378}, {"Duplo", ""}},
        {"origem dupla", {{1, 6, ""}, {1, 7, ""}}, true, {1378}, {"Duplo", ""}},
        {"igual", {{1, 6, ""}, {4, 9, ""}}, true, {1379}, {"Ok", "Igual"}},
        {"zero sempre igual", {{1, 0, ""}}, true, {1379}, {"Igual"}},
        {"vazio", {{1, 6, ""}, {4, 7, ""}}, false, {1147, 1380}, {"Ok", "Vazio"}},
        {"marcado", {{2, 6, ""}}, false, {1380}, {"DEL"}},
        {"capas sem lançamentos", {{4, 7, ""}}, true, {}, {"Ok"}},
    };
    for (Caso& c : casos) {
        mensagens.Limpa();
        // The check passes exactly when no message is expected. The rows are passed as they are,
        // not as copies, because the call writes the status into them.
        EXPECT_EQ(VerificaCopia(*sessao, 5, c.somenteCapas, c.linhas), c.mensagens.empty()) << c.nome;
        EXPECT_EQ(Mensagens(), c.mensagens) << c.nome;
        EXPECT_EQ(Status(c.linhas), c.status) << c.nome;
    }
    mensagens.Limpa();
    std::vector<LinhaCopia> l = {{1, 9, ""}, {4, 9, ""}};
    VerificaCopia(*sessao, 5, true, l);
    // The same message serves a repeated origin and a repeated destination; its first text tells
    // which of the two was repeated.
    EXPECT_EQ(mensagens.chamadas.at(0).textos, std::vector<std::string>({"<DESTINO>", "0", "0"}));
}

TEST_F(CopiaLotesTest, ClosedLaterMonthAndNoAnswerWriteNothing) {
    Capa(1, 1);
    Lanca(1, 1, 1, "D", 1.0);
    std::vector<LinhaCopia> linhas = LinhasCopia({{1, "N"}});
    // June is later than the destination, March, and still prevents the copy. Only 1460 is shown,
    // so the user is not asked to confirm something that will be refused.
    sessao->MesesFechados[6] = true;
    EXPECT_FALSE(ExecutaCopia(*sessao, 3, false, linhas).Copiou);
    EXPECT_EQ(Mensagens(), std::vector<int>({1460}));
    EXPECT_FALSE(ExisteCapa(3, 1));

    sessao->MesesFechados[6] = false;
    mensagens.Limpa();
    // The queued answer takes the place of the default yes. The question 1381 is then the only
    // message, with no completion notice and nothing written.
    mensagens.respostas = {RespostaNao};
    EXPECT_FALSE(ExecutaCopia(*sessao, 3, false, linhas).Copiou);
    EXPECT_EQ(Mensagens(), std::vector<int>({1381}));
    EXPECT_FALSE(ExisteCapa(3, 1));
    EXPECT_TRUE(Entradas(3, 1).empty());
}

TEST_F(CopiaLotesTest, FailureWhileWritingLeavesTheDestinationUntouched) {
    Capa(1, 1);
    Capa(1, 2);
    Lanca(1, 1, 1, "D", 1.0);
    Lanca(1, 1, 2, "D", 1.0);
    std::vector<LinhaCopia> linhas = LinhasCopia({{1, "N"}, {2, "N"}});
    // Another station writes the cover of destination 2 between the check and the writing.
    mensagens.respostas.clear();
    bool feito = false;
    const ProgressoCopia progresso = [&](int, const std::string& texto) {
        // The prefix test picks the first reading step, after the destinations were checked and
        // confirmed. The flag makes the insertion happen once, since further progress calls may
        // start with the same word.
        if (!feito && texto.rfind("Lendo", 0) == 0) {
            feito = true;
            Capa(7, 2);
        }
    };
    const ResultadoCopia r = ExecutaCopia(*sessao, 7, false, linhas, progresso);
    EXPECT_FALSE(r.Copiou);
    // The cover of batch 2 now clashes with the one just inserted. The user sees the question and
    // then the failure notice, and the error is logged once.
    EXPECT_EQ(Mensagens(), std::vector<int>({1381, 5060}));
    EXPECT_EQ(erros.registros.size(), 1u);
    EXPECT_FALSE(ExisteCapa(7, 1));  // batch 1 was written before the failure and undone
    EXPECT_TRUE(Entradas(7, 1).empty());
    EXPECT_TRUE(Entradas(7, 2).empty());
}

// A failure while the batches are read, inside the copy's transaction: reported once the
// transaction is undone (the reporter's box would keep every other station's write waiting), then
// 5060; nothing written.
TEST_F(CopiaLotesTest, AFailureWhileReadingIsReportedOnceUndone) {
    Capa(1, 1);
    Lanca(1, 1, 1, "D", 1.0);
    std::vector<LinhaCopia> linhas = LinhasCopia({{1, "N"}});
    CaixasNaTransacao caixas(sessao.get());
    // This recorder replaces the fixture's and has its own default, so it must be told to say yes
    // too or the copy might not get as far as reading.
    caixas.respostaPadrao = RespostaSim;
    ErrosNaTransacao relator(sessao.get());
    sessao->Mensagens = &caixas;
    sessao->Erros = &relator;
    const ProgressoCopia progresso = [&](int, const std::string& texto) {
        if (texto.rfind("Lendo", 0) == 0) throw std::runtime_error("falha simulada na leitura");
    };
    const ResultadoCopia r = ExecutaCopia(*sessao, 7, false, linhas, progresso);
    // The session points at two local objects, so its pointers go back to the fixture's before the
    // checks. An assertion that fails returns at once and would otherwise leave the session with
    // pointers to destroyed objects.
    sessao->Mensagens = &mensagens;
    sessao->Erros = &erros;
    EXPECT_FALSE(r.Copiou);
    EXPECT_EQ(caixas.Numeros(), std::vector<int>({1381, 5060}));
    EXPECT_EQ(caixas.chamadas.back().texto, "A cópia dos lotes falhou e nada foi gravado no mês de destino.");
    EXPECT_TRUE(caixas.ForaDeTransacao());
    ASSERT_EQ(relator.registros.size(), 1u);
    EXPECT_EQ(relator.registros[0].descricao, "falha simulada na leitura");
    // The level is the one in force when the error was reported. Zero means that the transaction
    // had already been undone; the next line checks that none stayed open afterwards.
    EXPECT_EQ(relator.niveis, std::vector<int>{0});
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    EXPECT_FALSE(ExisteCapa(7, 1));
    EXPECT_TRUE(Entradas(7, 1).empty());
}

}  // namespace
}  // namespace ledra::teste
