/*
 * Checks how the current journal line is turned into its date, number, batch and history texts. A
 * test adds a line through Linha, which also leaves the table standing on it; the functions under
 * test then read that position from the session, so a line must be current before each group of
 * calls. The type of the output variable picks the form: text, number or calendar date. Off the
 * end of the table, date, number and batch give empty forms, but the history throws.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/TextosLancamento.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using db::Valor;
using namespace std::chrono;

class TextosLancamentoTest : public teste::EmpresaAbertaTeste {
protected:
    // The session's own table, not a second one: moving it here moves what the functions under
    // test read.
    db::Tabela& Diario() { return *sessao->Fonte.TabLancamentos; }
    // Adds a line with the given number, date, batch and histories and makes it current.
    void Linha(long registro, int mes, int dia, int lote, const Valor& d1 = Valor(""), const Valor& d2 = Valor(""),
               const Valor& c1 = Valor(""), const Valor& c2 = Valor("")) {
        // Fields 7 and 8 are the debit histories, 11 and 12 the credit ones. Left out by the
        // caller, they are stored as empty text, not without value, since a history without value
        // makes HistoricoLancamento throw.
        Insere(Diario(), {{campos::Lancamentos::Registro, Valor(registro)},
                          {campos::Lancamentos::Mes, Valor(mes)},
                          {campos::Lancamentos::Dia, Valor(dia)},
                          {campos::Lancamentos::Lote, Valor(lote)},
                          {7, d1},
                          {8, d2},
                          {11, c1},
                          {12, c2}});
        ASSERT_TRUE(LocalizaLancamento(*sessao, 1, registro, 0, 0, 0, true));
    }
};

TEST_F(TextosLancamentoTest, DateNumberAndBatchInEachForm) {
    struct Caso {
        long registro;
        int mes, dia, lote;
        const char* data;
        // Days counted from 30/12/1899: 01/01/2024 is 45292, and 05/03/2024 adds 31 + 29 + 4,
        // giving 45356.
        long serial;
        year_month_day ymd;
        const char* numero;
        const char* textoLote;
    } casos[] = {
        {42, 3, 5, 7, "05/03/2024", 45356, 2024y / March / 5, "000042", "007"},
        {1234567, 12, 31, 999, "31/12/2024", 45657, 2024y / December / 31, "1234567", "999"},
        {1, 1, 1, 0, "01/01/2024", 45292, 2024y / January / 1, "000001", "000"},
        // A day the month does not have: the text as it stands, no serial.
        {2, 2, 30, 5, "30/02/2024", 0, 1899y / December / 30, "000002", "005"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        Linha(c.registro, c.mes, c.dia, c.lote);
        std::string texto;
        // Starts at -1 so that the 0 expected for 30/02 must have been written by the call.
        long numero = -1;
        year_month_day ymd{};
        DataLancamento(*sessao, texto);
        DataLancamento(*sessao, numero);
        DataLancamento(*sessao, ymd);
        EXPECT_EQ(texto, c.data);
        EXPECT_EQ(numero, c.serial);
        EXPECT_EQ(ymd, c.ymd);
        CodigoLancamento(*sessao, texto);
        CodigoLancamento(*sessao, numero);
        EXPECT_EQ(texto, c.numero);
        EXPECT_EQ(numero, c.registro);
        LoteLancamento(*sessao, texto);
        LoteLancamento(*sessao, numero);
        EXPECT_EQ(texto, c.textoLote);
        EXPECT_EQ(numero, c.lote);
    }
}

TEST_F(TextosLancamentoTest, PastTheEndGivesTheEmptyForms) {
    Linha(42, 3, 5, 7);
    // Stepping on from the last line leaves the table with no current one.
    Diario().MoveLast();
    Diario().MoveNext();
    ASSERT_TRUE(Diario().Eof());
    std::string texto = "x";
    long numero = -1;
    year_month_day ymd{};
    DataLancamento(*sessao, texto);
    EXPECT_EQ(texto, "");
    DataLancamento(*sessao, numero);
    EXPECT_EQ(numero, 0);
    DataLancamento(*sessao, ymd);
    // Day 0 of the serial numbers, so the date form agrees with the 0 above.
    EXPECT_EQ(ymd, 1899y / December / 30);
    CodigoLancamento(*sessao, texto);
    EXPECT_EQ(texto, "000000");
    CodigoLancamento(*sessao, numero);
    EXPECT_EQ(numero, 0);
    LoteLancamento(*sessao, texto);
    EXPECT_EQ(texto, "000");
    // Set again because the call before left 0 here, the very value expected next.
    numero = -1;
    LoteLancamento(*sessao, numero);
    EXPECT_EQ(numero, 0);
    // The history catches nothing.
    EXPECT_THROW(HistoricoLancamento(*sessao, texto, 1), db::ErroBanco);
}

TEST_F(TextosLancamentoTest, HistoryLinesTrimmedAndJoined) {
    struct Caso {
        const char* d1, *d2, *c1, *c2;
        const char* debito, *credito;
    } casos[] = {
        {"  Pago a Fulano  ", " NF 12 ", "Recebido", "de Beltrano", "Pago a Fulano\r\nNF 12", "Recebido\r\nde Beltrano"},
        {"", "  só a segunda ", "   ", "só a primeira", "só a segunda", "só a primeira"},
        {"Primeira", "", "", "", "Primeira", ""},
    };
    long registro = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.d1);
        // Each case gets a number of its own, so that Linha finds this line and not an earlier
        // one.
        Linha(registro++, 3, 5, 1, Valor(c.d1), Valor(c.d2), Valor(c.c1), Valor(c.c2));
        std::string texto;
        // Side 1 reads the debit pair, 2 the credit pair. A history that is blank after trimming
        // brings no line break with it.
        HistoricoLancamento(*sessao, texto, 1);
        EXPECT_EQ(texto, c.debito);
        HistoricoLancamento(*sessao, texto, 2);
        EXPECT_EQ(texto, c.credito);
    }
    // A line without value is an error that reaches the caller.
    Linha(registro, 3, 5, 1, Valor("a"), Valor());
    // An empty second history is merely left out, as in the cases above; one without value throws
    // even though the first has text.
    std::string texto;
    EXPECT_THROW(HistoricoLancamento(*sessao, texto, 1), db::ErroBanco);
}

}  // namespace
}  // namespace ledra
