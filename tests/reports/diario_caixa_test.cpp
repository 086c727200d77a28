// The journal and the cash book built on a small company, the expected cells worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "reports/Livros.h"
#include "support/LivrosTeste.h"

namespace ledra {
namespace {

using teste::LivrosTeste;

std::string Sete(long n) {
    const std::string t = std::to_string(n);
    return std::string(7 - t.size(), '0') + t;
}

class DiarioTeste : public LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        Conta(10, "00010", "1.01", "Caixa", "A", "D", 500);
        Conta(20, "00020", "2.01", "Fornecedores", "A", "C", 1000);
        Lanc(2, 15, 1, 10, 20, 1000);                         // before the period: accumulated
        Lanc(2, 20, 1, 10, 20, 7, false);                     // not posted
        compra = Lanc(3, 1, 2, 10, 20, 100, true, "Compra", "NF 1");
        umLado = Lanc(3, 1, 1, 20, 0, 40);                    // batch 1 comes first
        Lanc(3, 2, 1, 0, 10, 25);
    }
    void RodaDiario(const std::function<void(ParametrosRelatorio&)>& ajusta) {
        Roda(111, ModeloInternoDiario(), MontaDiario, [ajusta](ParametrosRelatorio& p) {
            Periodo(p, "01/03/2024", "31/03/2024");
            p.DataAcumulado = "01/01/2024";
            p.OpcoesRelatorio[36] = 1;
            ajusta(p);
        });
    }
    long compra = 0, umLado = 0;
};

TEST_F(DiarioTeste, AcumuladosLinhasPorLadoTotaisDoDiaEEncerramento) {
    RodaDiario([](ParametrosRelatorio&) {});
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(2, 5), "Acumulados à partir de 01/01 ======>");
    EXPECT_DOUBLE_EQ(N(2, 9), 1000);
    EXPECT_DOUBLE_EQ(N(2, 10), 1000);
    // day 1, batch 1: the one-sided debit
    EXPECT_EQ(T(3, 1), "01/03");
    EXPECT_EQ(T(3, 2), Sete(umLado));
    EXPECT_EQ(T(3, 3), "001");
    EXPECT_EQ(T(3, 6), "00020");
    EXPECT_EQ(T(3, 8), "Fornecedores");
    EXPECT_DOUBLE_EQ(N(3, 9), 40);
    EXPECT_EQ(T(3, 10), "");
    // batch 2: debit line then credit line, the history on two lines raises the row
    EXPECT_EQ(T(4, 2), Sete(compra));
    EXPECT_EQ(T(4, 5), "Compra\r\nNF 1");
    EXPECT_EQ(T(4, 7), "1.01");
    EXPECT_DOUBLE_EQ(N(4, 9), 100);
    EXPECT_EQ(Altura(2, 4), 2 * Altura(1, 2));
    EXPECT_EQ(T(5, 7), "2.01");
    EXPECT_EQ(T(5, 9), "");
    EXPECT_DOUBLE_EQ(N(5, 10), 100);
    EXPECT_EQ(T(6, 5), "Totais do Dia 01/03 ======>");
    EXPECT_DOUBLE_EQ(N(6, 9), 140);
    EXPECT_DOUBLE_EQ(N(6, 10), 100);
    EXPECT_EQ(T(6, 1), "");
    EXPECT_DOUBLE_EQ(N(7, 10), 25);
    EXPECT_EQ(T(8, 5), "Totais do Dia 02/03 ======>");
    EXPECT_DOUBLE_EQ(N(8, 9), 0);
    EXPECT_DOUBLE_EQ(N(8, 10), 25);
    EXPECT_EQ(T(9, 5), "Totais Acumulados ======>");
    EXPECT_DOUBLE_EQ(N(9, 9), 1140);
    EXPECT_DOUBLE_EQ(N(9, 10), 1125);
    EXPECT_EQ(linhas, 9);
    EXPECT_EQ(Grade().TextSRC(3, 2, 1), "Sim");
    EXPECT_EQ(sessao->ParametrosRelatorio.Modo, 2);  // the run's Modo 0 does not outlive it
}

TEST_F(DiarioTeste, DiaSemLinhaNaoTemTotalDoDia) {
    // posted entries that carry neither account write no line: their days get no day total,
    // whether a day with lines follows (03/03) or it is the last day of the period (05/03)
    Lanc(3, 3, 1, 0, 0, 50);
    Lanc(3, 4, 1, 10, 20, 30);
    Lanc(3, 5, 1, 0, 0, 60);
    RodaDiario([](ParametrosRelatorio&) {});
    EXPECT_EQ(T(8, 5), "Totais do Dia 02/03 ======>");
    EXPECT_EQ(T(9, 1), "04/03");
    EXPECT_EQ(T(10, 1), "04/03");
    EXPECT_EQ(T(11, 5), "Totais do Dia 04/03 ======>");
    EXPECT_DOUBLE_EQ(N(11, 9), 30);
    EXPECT_DOUBLE_EQ(N(11, 10), 30);
    EXPECT_EQ(T(12, 5), "Totais Acumulados ======>");
    EXPECT_EQ(linhas, 12);
}

TEST_F(DiarioTeste, AcumulaPelasContasDeCadaLadoENaoPeloDebCred) {
    namespace lan = db::campos::Lancamentos;
    // entries whose DebCred disagrees with the accounts they carry
    DefineLancamento(Lanc(2, 16, 1, 10, 20, 200), lan::DebCred, db::Valor("D"));
    DefineLancamento(Lanc(2, 17, 1, 10, 0, 300), lan::DebCred, db::Valor("C"));
    DefineLancamento(Lanc(2, 18, 1, 0, 20, 60), lan::DebCred, db::Valor("A"));
    DefineLancamento(Lanc(3, 2, 2, 10, 0, 5), lan::DebCred, db::Valor("C"));
    RodaDiario([](ParametrosRelatorio&) {});
    EXPECT_EQ(T(2, 5), "Acumulados à partir de 01/01 ======>");
    EXPECT_DOUBLE_EQ(N(2, 9), 1500);
    EXPECT_DOUBLE_EQ(N(2, 10), 1260);
    EXPECT_EQ(T(10, 5), "Totais Acumulados ======>");
    EXPECT_DOUBLE_EQ(N(10, 9), 1645);
    EXPECT_DOUBLE_EQ(N(10, 10), 1385);
}

// The purchase's two lines would take rows 4 and 5, the limit row: it is not begun, and the
// closing line sums the whole entries before it (the one-sided line of batch 1 included).
TEST_F(DiarioTeste, NoLimiteOEncerramentoTomaALinhaDoLimite) {
    sessao->MaxLinhasRelatorio = 5;
    RodaDiario([](ParametrosRelatorio&) {});
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_DOUBLE_EQ(N(3, 9), 40);
    EXPECT_EQ(T(4, 5), "Totais Acumulados ======>");
    EXPECT_DOUBLE_EQ(N(4, 9), 1040);
    EXPECT_DOUBLE_EQ(N(4, 10), 1000);
    EXPECT_EQ(linhas, 4);
    EXPECT_EQ(Grade().TextSRC(3, 2, 1), "Sim");
}

// A journal of two-sided entries stopped by its row limit ends at an entry's end: an entry whose
// two lines do not both fit before the limit row is not begun, so the closing line's debits equal
// its credits and the last entry printed is whole. Where the limit row comes right after an
// entry, the closing line takes it.
TEST_F(DiarioTeste, NoLimiteOUltimoLancamentoEInteiroEOEncerramentoFecha) {
    const long a = Lanc(4, 1, 1, 10, 20, 30);
    const long b = Lanc(4, 1, 2, 20, 10, 50);
    Lanc(4, 2, 1, 10, 20, 70);
    struct Caso {
        long limite;
        long ultimo;    // the last entry printed
        double somas;   // the closing line's debits and credits
    };
    for (const Caso& c : {Caso{5, a, 30}, Caso{6, b, 80}}) {
        SCOPED_TRACE(c.limite);
        sessao->MaxLinhasRelatorio = c.limite;
        RodaDiario([](ParametrosRelatorio& p) {
            Periodo(p, "01/04/2024", "30/04/2024");
            p.DataAcumulado = "01/04/2024";  // nothing accumulated before
            p.OpcoesRelatorio[36] = 0;
        });
        EXPECT_EQ(Mensagens(), std::vector<int>{65});
        const int fecho = static_cast<int>(linhas);
        ASSERT_GE(fecho, 4);
        EXPECT_EQ(T(fecho, 5), "Totais Acumulados ======>");
        EXPECT_DOUBLE_EQ(N(fecho, 9), c.somas);
        EXPECT_DOUBLE_EQ(N(fecho, 10), c.somas);
        // the entry's debit line and its credit line, the last before the closing
        EXPECT_EQ(T(fecho - 2, 2), Sete(c.ultimo));
        EXPECT_EQ(T(fecho - 1, 2), Sete(c.ultimo));
        EXPECT_EQ(T(fecho - 2, 10), "");
        EXPECT_EQ(T(fecho - 1, 9), "");
    }
}

TEST_F(DiarioTeste, Opcao50ColunaDoHistoricoDepoisDaConta) {
    RodaDiario([](ParametrosRelatorio& p) {
        p.DataAcumulado = "01/03/2024";
        p.OpcoesRelatorio[36] = 0;
        p.OpcoesRelatorio[50] = 1;
    });
    EXPECT_EQ(T(1, 5), "Reduz");
    EXPECT_EQ(T(1, 8), "Histórico e Complemento");
    EXPECT_EQ(T(2, 5), "00020");
    EXPECT_EQ(T(2, 6), "2.01");
    EXPECT_EQ(T(3, 8), "Compra\r\nNF 1");
    EXPECT_EQ(T(6, 5), "");  // the closing line's text went to the history column
    EXPECT_EQ(T(6, 8), "Totais Acumulados ======>");
    EXPECT_DOUBLE_EQ(N(6, 9), 140);
    EXPECT_EQ(T(2, 30) + T(2, 33) + T(1, 33), "");
    planilha::Pasta& g = Grade();
    g.SetSheet(2);
    EXPECT_EQ(g.MaxCol(), 10);
}

TEST_F(DiarioTeste, PeriodoSemLancamentoContabilizado) {
    Roda(111, ModeloInternoDiario(), MontaDiario, [](ParametrosRelatorio& p) {
        Periodo(p, "20/02/2024", "28/02/2024");
        p.DataAcumulado = "20/02/2024";
    });
    EXPECT_EQ(Mensagens(), std::vector<int>{202});
    EXPECT_EQ(linhas, 0);
    EXPECT_EQ(Grade().TextSRC(3, 2, 1), "Não");
}

// ---------------------------------------------------------------- cash book

TEST_F(LivrosTeste, LivroCaixaDiaADiaPorConta) {
    Conta(10, "00010", "1.01", "Caixa", "A", "D", 500);
    Conta(20, "00020", "2.01", "Fornecedores", "A", "C", 1000);
    const long ambos = Lanc(3, 6, 1, 10, 10, 80);
    Lanc(3, 5, 1, 20, 0, 100);
    Lanc(3, 5, 1, 0, 20, 300);
    Lanc(3, 7, 1, 20, 0, 50);
    Lanc(3, 8, 1, 20, 0, 999, false);
    Roda(113, ModeloInternoLivroCaixa(), MontaLivroCaixa,
         [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    EXPECT_TRUE(Mensagens().empty());
    // Caixa: the entry on both sides gives two lines and leaves the balance
    EXPECT_DOUBLE_EQ(N(2, 2), DataSerial("06/03/2024"));
    EXPECT_EQ(T(2, 4), "1.01 ==> Caixa");
    EXPECT_DOUBLE_EQ(N(3, 1), ambos);
    EXPECT_DOUBLE_EQ(N(3, 5), 80);
    EXPECT_DOUBLE_EQ(N(3, 6), 0);
    EXPECT_DOUBLE_EQ(N(4, 5), 0);
    EXPECT_DOUBLE_EQ(N(4, 6), 80);
    EXPECT_EQ(T(5, 4), "Soma dos Movimentos ======>");
    EXPECT_EQ(T(6, 4), "Saldos Anterior e Atual ======>");
    EXPECT_DOUBLE_EQ(N(6, 5), 500);
    EXPECT_DOUBLE_EQ(N(6, 6), 500);
    // Fornecedores, credit nature: credits raise its balance, debits lower it, day by day
    EXPECT_EQ(T(7, 4), "2.01 ==> Fornecedores");
    EXPECT_DOUBLE_EQ(N(7, 2), DataSerial("05/03/2024"));
    EXPECT_DOUBLE_EQ(N(8, 5), 100);
    EXPECT_DOUBLE_EQ(N(9, 6), 300);
    EXPECT_DOUBLE_EQ(N(10, 5), 100);
    EXPECT_DOUBLE_EQ(N(10, 6), 300);
    EXPECT_DOUBLE_EQ(N(11, 5), 1000);
    EXPECT_DOUBLE_EQ(N(11, 6), 1200);
    EXPECT_DOUBLE_EQ(N(12, 2), DataSerial("07/03/2024"));
    EXPECT_DOUBLE_EQ(N(13, 5), 50);
    EXPECT_DOUBLE_EQ(N(15, 5), 1200);
    EXPECT_DOUBLE_EQ(N(15, 6), 1150);
    EXPECT_EQ(T(16, 4), "");
    EXPECT_EQ(linhas, 15);

    // a period that ends before it starts visits no day
    Roda(113, ModeloInternoLivroCaixa(), MontaLivroCaixa,
         [](ParametrosRelatorio& p) { Periodo(p, "10/03/2024", "01/03/2024"); });
    EXPECT_EQ(Mensagens(), std::vector<int>{2069});
    EXPECT_EQ(linhas, 1);
}

// A period that starts inside a month: the first day's balance before is the month's opening plus
// the posted movements of the days before the first day, as the books hold them on that day (and
// as the same book started on the 1st carries it to that day).
TEST_F(LivrosTeste, LivroCaixaIniciadoNoMeioDoMesSomaOsDiasAnteriores) {
    Conta(10, "00010", "1.01", "Caixa", "A", "D", 500);
    Conta(20, "00020", "2.01", "Fornecedores", "A", "C", 1000);
    Mes(10, 2, 100, 40);                // February closes at 560
    Lanc(3, 2, 1, 10, 20, 70);          // before the period: in
    Lanc(3, 3, 1, 10, 20, 999, false);  // not posted: left out
    Lanc(3, 4, 1, 20, 10, 30);          // before the period: out
    Lanc(3, 10, 1, 10, 20, 5);
    const auto saldoAntesDoDia10 = [this](const std::string& inicio) {
        Roda(113, ModeloInternoLivroCaixa(), MontaLivroCaixa,
             [&inicio](ParametrosRelatorio& p) { Periodo(p, inicio, "31/03/2024"); });
        for (int r = 2; !T(r, 4).empty() || !T(r + 1, 4).empty(); ++r)
            if (T(r, 4) == "1.01 ==> Caixa" && N(r, 2) == DataSerial("10/03/2024")) {
                EXPECT_EQ(T(r + 3, 4), "Saldos Anterior e Atual ======>");
                EXPECT_DOUBLE_EQ(N(r + 3, 6), N(r + 3, 5) + 5);
                return N(r + 3, 5);
            }
        ADD_FAILURE() << "o dia 10 da conta Caixa não saiu no livro que começa em " << inicio;
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(saldoAntesDoDia10("06/03/2024"), 560 + 70 - 30);
    EXPECT_DOUBLE_EQ(saldoAntesDoDia10("01/03/2024"), 560 + 70 - 30);
}

}  // namespace
}  // namespace ledra
