// The books: ledger, account statement and trial balance built on a small company, the expected
// cells worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "data/CamposTabelas.h"
#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/LivrosTeste.h"
#include "support/SaldosTeste.h"

namespace ledra {
namespace {

using teste::LivrosTeste;

// ---------------------------------------------------------------- ledger and statement

class RazaoTeste : public LivrosTeste {
protected:
    void SetUp() override {
        // The override hides the base fixture's own preparation, so it has to be called here, and
        // before the accounts and entries below are added.
        LivrosTeste::SetUp();
        // Caixa: 1,000 at the year's start, a February debit of 200 -> 1,200 at the end of February
        Conta(10, "00010", "1.01", "Caixa", "A", "D", 1000);
        Mes(10, 2, 200, 0);
        Conta(20, "00020", "2.01", "Fornecedores", "A", "C", 0);
        // The arguments run month, day, batch, debited account, credited account and amount, then
        // whether the entry is posted, then the history lines. With this entry the balance before
        // 10 March is 1000 + 200 + 50 = 1250.
        Lanc(3, 5, 1, 10, 20, 50);                  // before the 10th: opening balance
        Lanc(3, 5, 1, 10, 20, 999, false);          // not posted: never counts
        duplo = Lanc(3, 12, 1, 10, 10, 30);         // both sides the account
        doisHist = Lanc(3, 12, 2, 10, 20, 100, true, "Compra de material", "NF 123");
        Lanc(3, 11, 2, 20, 10, 7, false);           // not posted
        umLado = Lanc(3, 15, 1, 0, 10, 20);         // one-sided, a credit
    }
    // Entry numbers handed back by Lanc, kept so the tests can find a row's entry without assuming
    // how numbers are given out. Each test gets a new fixture, so SetUp fills them again.
    long duplo = 0, doisHist = 0, umLado = 0;
};

TEST_F(RazaoTeste, RazaoDoDiaDezNaOrdemDoDiario) {
    // Selection 3 limits the accounts to the range from ContaInicial to ContaFinal; with both ends
    // at 1.01 a single account is printed, so the row numbers checked below are fixed.
    Roda(112, ModeloInternoRazao(), MontaRazao, [](ParametrosRelatorio& p) {
        Periodo(p, "10/03/2024", "31/03/2024");
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "1.01";
    });
    EXPECT_TRUE(Mensagens().empty());
    // header: days 1 to 9 of March, of every batch, on top of the stored balance
    EXPECT_EQ(T(2, 5), "00010");
    EXPECT_EQ(T(2, 6), "1.01 - Caixa");
    EXPECT_EQ(T(2, 9), "• Débito •");
    EXPECT_DOUBLE_EQ(N(2, 11), 1250);
    EXPECT_EQ(T(2, 2), "");
    // day 12, batch 1: the entry with the account on both sides, debit then credit
    EXPECT_DOUBLE_EQ(N(3, 1), DataSerial("12/03/2024"));
    // The first row after the heading is already day 12: the day 5 entry went into the opening
    // balance and the day 11 entry is not posted.
    EXPECT_DOUBLE_EQ(N(3, 2), duplo);
    EXPECT_DOUBLE_EQ(N(3, 9), 30);
    // The side without an amount is left empty, not written as 0, which is why it is read as text.
    EXPECT_EQ(T(3, 10), "");
    EXPECT_DOUBLE_EQ(N(3, 11), 1280);
    EXPECT_DOUBLE_EQ(N(4, 2), duplo);
    EXPECT_DOUBLE_EQ(N(4, 10), 30);
    // The two halves of the entry cancel out: 1250 + 30 = 1280, then 1280 - 30 = 1250.
    EXPECT_DOUBLE_EQ(N(4, 11), 1250);
    // day 12, batch 2: counterpart, document, history on two lines
    EXPECT_DOUBLE_EQ(N(5, 2), doisHist);
    EXPECT_DOUBLE_EQ(N(5, 3), 2);
    EXPECT_EQ(T(5, 5), "00020");
    EXPECT_EQ(T(5, 6), "2.01");
    EXPECT_EQ(T(5, 7), " Fornecedores");
    EXPECT_EQ(T(5, 8), "Compra de material\r\nNF 123");
    EXPECT_DOUBLE_EQ(N(5, 11), 1350);
    // The expected heights come from row 3 of the template sheet and not from a fixed number, so a
    // change of row height in the model does not break the test.
    const long h3 = Altura(1, 3);
    EXPECT_EQ(Altura(2, 5), 2 * h3);  // two history lines: twice the template row
    EXPECT_EQ(Altura(2, 3), h3);
    // day 15: one-sided credit, no counterpart
    EXPECT_DOUBLE_EQ(N(6, 2), umLado);
    // Joining the three counterpart cells checks in one comparison that all of them are empty.
    EXPECT_EQ(T(6, 5) + T(6, 6) + T(6, 7), "");
    EXPECT_DOUBLE_EQ(N(6, 10), 20);
    EXPECT_DOUBLE_EQ(N(6, 11), 1330);
    EXPECT_EQ(T(7, 8), "Totais do Período ======>");
    // The period's totals leave the opening balance out: debits 30 + 100 = 130, credits 30 + 20 =
    // 50. The balance ties them to the heading: 1250 + 130 - 50 = 1330.
    EXPECT_DOUBLE_EQ(N(7, 9), 130);
    EXPECT_DOUBLE_EQ(N(7, 10), 50);
    EXPECT_DOUBLE_EQ(N(7, 11), 1330);
    EXPECT_EQ(T(8, 8), "");
    EXPECT_EQ(linhas, 7);
    EXPECT_EQ(Grade().SheetName(2), "Relatório");
    // This cell of sheet 3 tells whether the run produced a finished report. It reads "Não" after
    // an interrupted run or one with nothing to print.
    EXPECT_EQ(Grade().TextSRC(3, 2, 1), "Sim");
}

TEST_F(RazaoTeste, RazaoComOpcao49DebitosAntesDosCreditosEMesmosTotais) {
    Roda(112, ModeloInternoRazao(), MontaRazao, [](ParametrosRelatorio& p) {
        Periodo(p, "10/03/2024", "31/03/2024");
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "1.01";
        // Option 49 puts the debits of a day before its credits, across batches; option 36 adds a
        // totals line after each day. Neither may change the period's totals of the plain ledger.
        p.OpcoesRelatorio[49] = 1;
        p.OpcoesRelatorio[36] = 1;
    });
    // day 12: the debits (both entries by number), then the credit
    EXPECT_DOUBLE_EQ(N(3, 2), duplo);
    EXPECT_DOUBLE_EQ(N(3, 9), 30);
    EXPECT_DOUBLE_EQ(N(4, 2), doisHist);
    EXPECT_DOUBLE_EQ(N(4, 9), 100);
    EXPECT_DOUBLE_EQ(N(5, 2), duplo);
    EXPECT_DOUBLE_EQ(N(5, 10), 30);
    EXPECT_EQ(T(6, 8), "Totais do Dia 12 ======>");
    EXPECT_DOUBLE_EQ(N(6, 9), 130);
    EXPECT_DOUBLE_EQ(N(6, 10), 30);
    // The order changes the balances in between but not the one at the day's end: 1250 + 30 + 100
    // - 30 = 1350, as in the run without options.
    EXPECT_DOUBLE_EQ(N(6, 11), 1350);
    EXPECT_EQ(T(8, 8), "Totais do Dia 15 ======>");
    EXPECT_DOUBLE_EQ(N(8, 9), 0);
    EXPECT_DOUBLE_EQ(N(8, 10), 20);
    EXPECT_EQ(T(9, 8), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(9, 9), 130);
    EXPECT_DOUBLE_EQ(N(9, 10), 50);
    EXPECT_DOUBLE_EQ(N(9, 11), 1330);
}

TEST_F(RazaoTeste, ContaSemMovimentoComSaldoContraANatureza) {
    // the supplier has no posted entry of the period, and a balance of -500 (a debit balance)
    Conta(30, "00030", "2.02", "Adiantamento", "A", "C", -500);
    for (int opcao7 : {0, 1}) {
        // The messages of the first pass are dropped so that the exact comparison of the second
        // pass sees its own messages alone.
        mensagens.Limpa();
        Roda(112, ModeloInternoRazao(), MontaRazao, [opcao7](ParametrosRelatorio& p) {
            Periodo(p, "01/04/2024", "30/04/2024");
            p.SelecaoContas = 3;
            p.ContaInicial = p.ContaFinal = "2.02";
            p.OpcoesRelatorio[7] = opcao7;
        });
        if (opcao7 == 0) {
            EXPECT_EQ(T(2, 6), "2.02 - Adiantamento");
            // The caption follows the nature of the account, not the side its balance is on: a
            // credit account with a debit balance keeps "Crédito" and shows the amount as
            // negative.
            EXPECT_EQ(T(2, 9), "• Crédito •");
            EXPECT_DOUBLE_EQ(N(2, 11), -500);
            EXPECT_EQ(T(3, 8), "Totais do Período ======>");
            EXPECT_DOUBLE_EQ(N(3, 11), -500);
            EXPECT_EQ(linhas, 3);
        } else {
            // Option 7 leaves out accounts without movement. The one selected account goes,
            // nothing is left to print, and the run ends with message 2069 and just the column
            // heading row.
            EXPECT_EQ(Mensagens(), std::vector<int>{2069});
            EXPECT_EQ(linhas, 1);
        }
    }
}

TEST_F(RazaoTeste, ExtratoPorDiaEPorIndice) {
    Roda(114, ModeloInternoExtrato(), MontaExtrato, [](ParametrosRelatorio& p) {
        Periodo(p, "10/03/2024", "31/03/2024");
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "1.01";
    });
    EXPECT_EQ(T(2, 3), "00010");
    EXPECT_EQ(T(2, 4), "1.01");
    EXPECT_EQ(T(2, 5), "Caixa");
    EXPECT_DOUBLE_EQ(N(2, 11), 1250);
    // day 12: the entry on both sides gives one line, as a debit
    EXPECT_DOUBLE_EQ(N(3, 2), duplo);
    EXPECT_DOUBLE_EQ(N(3, 9), 30);
    EXPECT_DOUBLE_EQ(N(3, 10), 0);
    EXPECT_DOUBLE_EQ(N(4, 2), doisHist);
    EXPECT_DOUBLE_EQ(N(4, 6), 2);
    EXPECT_EQ(T(4, 3), "00020");
    // The credit half of the two-sided entry is not listed here, so the balance goes 1250 + 30 +
    // 100 = 1380, against 1350 in the ledger at the same point.
    EXPECT_DOUBLE_EQ(N(4, 11), 1380);
    // Without option 49 a totals line closes each day that has entries, under the period's
    // caption: row 5 for day 12 and row 7 for day 15, each with that day's amounts alone.
    EXPECT_EQ(T(5, 8), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(5, 9), 130);
    EXPECT_DOUBLE_EQ(N(5, 10), 0);
    EXPECT_DOUBLE_EQ(N(5, 11), 1380);
    EXPECT_DOUBLE_EQ(N(6, 10), 20);
    EXPECT_DOUBLE_EQ(N(6, 11), 1360);
    EXPECT_DOUBLE_EQ(N(7, 9), 0);
    EXPECT_DOUBLE_EQ(N(7, 10), 20);
    EXPECT_EQ(linhas, 7);

    Roda(114, ModeloInternoExtrato(), MontaExtrato, [](ParametrosRelatorio& p) {
        Periodo(p, "10/03/2024", "31/03/2024");
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "1.01";
        // With option 49 the lines are the debits of the whole period followed by its credits, and
        // both halves of the two-sided entry count, so the closing balance is the ledger's 1330.
        p.OpcoesRelatorio[49] = 1;
    });
    // two lines for the entry on both sides, one totals line for the period
    EXPECT_DOUBLE_EQ(N(3, 2), duplo);
    EXPECT_DOUBLE_EQ(N(4, 2), doisHist);
    EXPECT_DOUBLE_EQ(N(5, 2), duplo);
    EXPECT_DOUBLE_EQ(N(5, 10), 30);
    EXPECT_DOUBLE_EQ(N(6, 2), umLado);
    EXPECT_EQ(T(7, 8), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(7, 9), 130);
    EXPECT_DOUBLE_EQ(N(7, 10), 50);
    EXPECT_DOUBLE_EQ(N(7, 11), 1330);
    EXPECT_EQ(T(8, 8), "");
}

// The ledger gives an idle account a totals line; the statement gives it the heading only. The
// sample rows of the model must then be cleared, or they would be printed as if they were entries.
TEST_F(RazaoTeste, ExtratoDeContaOciosaNaoImprimeAmostras) {
    Conta(30, "00030", "2.02", "Adiantamento", "A", "C", -500);
    Roda(114, ModeloInternoExtrato(), MontaExtrato, [](ParametrosRelatorio& p) {
        Periodo(p, "01/04/2024", "30/04/2024");
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "2.02";
    });
    EXPECT_EQ(T(2, 4), "2.02");
    EXPECT_DOUBLE_EQ(N(2, 11), -500);
    // the heading alone; the template's samples of rows 3 and 4 are gone, the result is 4
    EXPECT_EQ(T(3, 8), "");
    EXPECT_EQ(T(4, 8), "");
    EXPECT_EQ(T(3, 5), "");
    EXPECT_EQ(linhas, 4);
}

TEST_F(RazaoTeste, ExtratoComSelecaoDeLotes) {
    // Batches 1 and 2 of March are the ones used by the entries of SetUp; the run below selects
    // from them by range.
    IncluiCapa(3, 1);
    IncluiCapa(3, 2);
    Roda(114, ModeloInternoExtrato(), MontaExtrato, [](ParametrosRelatorio& p) {
        Periodo(p, "10/03/2024", "31/03/2024");
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "1.01";
        p.SelecaoLotes = 3;
        p.LoteInicial = p.LoteFinal = 2;
    });
    // the opening balance counts every batch; only batch 2 is listed and moves the balance
    EXPECT_DOUBLE_EQ(N(2, 11), 1250);
    EXPECT_DOUBLE_EQ(N(3, 2), doisHist);
    EXPECT_DOUBLE_EQ(N(3, 11), 1350);
    EXPECT_EQ(T(4, 8), "Totais do Período ======>");
    // Only the 100 of batch 2 is totalled. The two-sided entry of day 12 and the credit of day 15
    // belong to batch 1 and are left out, so 1250 + 100 = 1350.
    EXPECT_DOUBLE_EQ(N(4, 9), 100);
    EXPECT_EQ(T(5, 8), "");
}

TEST_F(RazaoTeste, LimiteDeLinhasFinalizaOQueFoiEscrito) {
    // The limit counts the column heading row too: row 1, the account's heading, and the two
    // halves of the day 12 entry make 4, so batch 2 and the totals are not written.
    sessao->MaxLinhasRelatorio = 4;
    Roda(112, ModeloInternoRazao(), MontaRazao, [](ParametrosRelatorio& p) {
        Periodo(p, "10/03/2024", "31/03/2024");
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "1.01";
    });
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "4");
    // the report is finished with those rows, and the message says so
    EXPECT_EQ(mensagens.chamadas.back().texto, "O relatório atingiu o limite de 4 linhas: ele traz as linhas até esse limite.");
    EXPECT_EQ(linhas, 4);
    EXPECT_EQ(T(5, 2), "");
    EXPECT_EQ(Grade().TextSRC(3, 2, 1), "Sim");
}

// Esc answered Yes at the first pass of the event pump of the run: nothing is finished.
class EscNoPrimeiroPasso : public ProgressoRoteiro {
public:
    std::function<bool()> esc;  // true once it was pressed
    void ProcessaEventos() override {
        // The base call comes first, so this class adds the key press to the scripted progress
        // without replacing what it does.
        ProgressoRoteiro::ProcessaEventos();
        // The function is asked at every pass until it returns true, then dropped, so the key is
        // pressed once. It is cleared only after it has returned, never while it is running.
        if (esc && esc()) esc = nullptr;
    }
};

TEST_F(RazaoTeste, EscInterrompeARodada) {
    Conta(30, "00030", "2.02", "Adiantamento", "A", "C", -500);
    EscNoPrimeiroPasso passo;
    // The session keeps only a pointer, so passo has to live until Roda returns.
    sessao->BarraProgresso = &passo;
    acoes.aoRodar = [this, &passo] {
        passo.esc = [this] {
            // A pass of the event pump before the report is running does not use up the key press:
            // it returns false and is asked again at the next pass.
            if (!janela->EmExecucao) return false;
            // The answer is queued before the key is sent, because the question is asked and
            // answered inside TeclaJanela.
            mensagens.respostas.push_back(RespostaSim);
            shell->TeclaJanela(27, 0);
            return true;
        };
    };
    Roda(112, ModeloInternoRazao(), MontaRazao, [](ParametrosRelatorio& p) {
        Periodo(p, "10/03/2024", "31/03/2024");
    });
    EXPECT_EQ(Mensagens(), (std::vector<int>{2059, 1213}));
    // An interrupted run gives 0, unlike a run that finds nothing to print, which gives 1.
    EXPECT_EQ(linhas, 0);
    EXPECT_EQ(Grade().TextSRC(3, 2, 1), "Não");
    EXPECT_FALSE(janela->EmExecucao);
}

// ---------------------------------------------------------------- trial balance

class BalanceteTeste : public LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        // Group accounts carry their own stored amounts; nothing here adds up the members. Account
        // 2 has 0 / 200 while its members have 100 / 30 each, so a test can tell which accounts a
        // total was taken from.
        Conta(1, "00001", "1", "ATIVO", "S", "D", 1000);
        Mes(1, 3, 200, 0);
        Conta(2, "00002", "1.01", "Caixa", "A", "D", 1000);
        Mes(2, 3, 50, 0);
        Conta(3, "00003", "1.02", "Bancos", "A", "D", 0);
        Mes(3, 3, 150, 0);
        Conta(4, "00004", "2", "PASSIVO", "S", "C", 1000);
        Mes(4, 3, 0, 200);
        Conta(5, "00005", "2.01", "Fornecedores", "A", "C", 1000);
        Mes(5, 3, 100, 30);
        // A debit-nature account inside the credit group, with the same 100 / 30 as account 2.01,
        // so that only the nature can explain a different sign.
        Conta(6, "00006", "2.02", "Salários", "A", "D", 0);
        Mes(6, 3, 100, 30);
    }
};

TEST_F(BalanceteTeste, ValoresPercentuaisEConferencia) {
    Roda(116, ModeloInternoBalancete(), MontaBalancete, [](ParametrosRelatorio& p) {
        // The period covers part of March, yet the report shows the whole month's amounts: it
        // works from the monthly balances, and this fixture has no entries at all.
        Periodo(p, "05/03/2024", "20/03/2024");
    });
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(2, 4), "1");
    EXPECT_EQ(T(2, 2), "S");
    EXPECT_DOUBLE_EQ(N(2, 6), 1000);
    EXPECT_DOUBLE_EQ(N(2, 7), 200);
    EXPECT_DOUBLE_EQ(N(2, 8), 100);
    EXPECT_DOUBLE_EQ(N(2, 12), 1200);
    // a member's share of its group's debit
    EXPECT_EQ(T(3, 5), " Caixa");
    // Caixa has 50 of the group's 200 in debits, 25%, and Bancos has 150, 75%. The group itself
    // shows 100.
    EXPECT_DOUBLE_EQ(N(3, 8), 25);
    EXPECT_DOUBLE_EQ(N(4, 8), 75);
    // credit-nature D 100 / C 30: movement -70; debit-nature: 70
    EXPECT_EQ(T(6, 4), "2.01");
    EXPECT_DOUBLE_EQ(N(6, 11), -70);
    EXPECT_DOUBLE_EQ(N(6, 12), 930);
    EXPECT_DOUBLE_EQ(N(7, 11), 70);
    EXPECT_EQ(T(8, 5), "Saldo das Contas (Devedoras / Credoras)");
    // The check is taken from the groups: 1000 + 200 = 1200 on both sides. Taken from the members
    // it would be 1050 + 150 + 70 = 1270 against 930.
    EXPECT_DOUBLE_EQ(N(8, 7), 1200);
    EXPECT_DOUBLE_EQ(N(8, 9), 1200);
    EXPECT_EQ(T(8, 12), "Ok");
    EXPECT_EQ(linhas, 8);

    // One cent more in the opening balance of the credit group must be enough to fail the check:
    // 1200.01 against 1200.
    DefinePlano(4, db::campos::Plano::SaldoInicial, 1000.01);
    Roda(116, ModeloInternoBalancete(), MontaBalancete, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
    });
    EXPECT_DOUBLE_EQ(N(8, 9), 1200.01);
    EXPECT_EQ(T(8, 12), "Não Ok");
}

TEST_F(BalanceteTeste, Opcao7SemMovimentoDoGrupoAindaConfere) {
    Mes(2, 4, 10, 0);
    Mes(5, 4, 0, 10);
    Roda(116, ModeloInternoBalancete(), MontaBalancete, [](ParametrosRelatorio& p) {
        Periodo(p, "01/04/2024", "30/04/2024");
        p.OpcoesRelatorio[7] = 1;
        p.OpcoesRelatorio[2] = 1;
    });
    // only the two members moved; option 2 leaves an empty row between the groups
    EXPECT_EQ(T(2, 4), "1.01");
    EXPECT_DOUBLE_EQ(N(2, 8), 0);  // its group's account was left out
    EXPECT_EQ(T(3, 4), "");
    EXPECT_EQ(T(4, 4), "2.01");
    EXPECT_EQ(T(5, 12), "Ok");
    // Both groups are left out of the listing, having no movement in April, but they still feed
    // the check with the balance carried from March: 1000 + 200 = 1200.
    EXPECT_DOUBLE_EQ(N(5, 7), 1200);
}

TEST_F(BalanceteTeste, MesFinalAntesDoInicialENenhumaLinha) {
    Roda(116, ModeloInternoBalancete(), MontaBalancete, [](ParametrosRelatorio& p) {
        // With the end month before the start month there is no month to add up. The opening
        // balance is the one at the end of March, 1000 + 50 = 1050, and the closing balance
        // repeats it.
        p.DataInicial = "01/04/2024";
        p.DataFinal = "31/03/2024";
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "1.01";
    });
    EXPECT_DOUBLE_EQ(N(2, 6), 1050);
    EXPECT_DOUBLE_EQ(N(2, 7), 0);
    EXPECT_DOUBLE_EQ(N(2, 11), 0);
    EXPECT_DOUBLE_EQ(N(2, 12), 1050);

    Roda(116, ModeloInternoBalancete(), MontaBalancete, [](ParametrosRelatorio& p) {
        Periodo(p, "01/06/2024", "30/06/2024");
        p.OpcoesRelatorio[7] = 1;
    });
    EXPECT_EQ(Mensagens(), std::vector<int>{2069});
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(Grade().TextSRC(3, 2, 1), "Não");
}

}  // namespace
}  // namespace ledra

// ---------------------------------------------------------------- trial balance by cost centre

namespace ledra {
namespace {

TEST_F(LivrosTeste, BalanceteEmCentrosLinhasDosCentros) {
    Sessao& s = *sessao;
    Esvazia(*s.Fonte.TabSaldosCentro);
    IncluiCentro("01.001");
    Conta(1, "00001", "1", "ATIVO", "S", "D", 100);
    Mes(1, 3, 100, 10);
    Conta(2, "00002", "1.01", "Caixa", "A", "D", 100);
    Mes(2, 3, 100, 10);
    Conta(3, "00003", "2", "PASSIVO", "S", "C", 190);
    // Stores one centre's opening balance and March amounts for an account, and sets the account's
    // centre flag in the chart of accounts, so each account given centres here is also marked as
    // having them.
    const auto centro = [&](long conta, const std::string& c, double inicial, double deb, double cred) {
        auto linha = teste::LinhaSaldoCentros(conta, c);
        linha.emplace_back(db::campos::SaldoCentros::SaldoInicial, db::Valor(inicial));
        linha.emplace_back(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito), db::Valor(deb));
        linha.emplace_back(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Credito), db::Valor(cred));
        Insere(*s.Fonte.TabSaldosCentro, linha);
        DefinePlano(conta, db::campos::Plano::FlagCentro, db::Valor("S"));
    };
    centro(1, "01.001", 100, 100, 10);  // a synthetic account's centres: left out by option 20
    centro(2, "00.000", 0, 0, 0);        // nothing to show: no line
    centro(2, "01.001", 100, 60, 10);
    centro(2, "02.002", 0, 40, 0);       // not in the register
    Roda(130, ModeloInternoCcuBalancete(), MontaCcuBalancete, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.OpcoesRelatorio[20] = 1;
    });
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(2, 4), "1");
    EXPECT_EQ(T(3, 4), "1.01");
    EXPECT_DOUBLE_EQ(N(3, 8), 100);
    // The account closes at 100 + 100 - 10 = 190, and its two printed centres add up to the same:
    // 150 + 40.
    EXPECT_DOUBLE_EQ(N(3, 12), 190);
    EXPECT_EQ(T(4, 4), "01.001");
    EXPECT_EQ(T(4, 5), "Centro 01.001");
    EXPECT_EQ(T(4, 1), "");
    EXPECT_DOUBLE_EQ(N(4, 6), 100);
    EXPECT_DOUBLE_EQ(N(4, 7), 60);
    EXPECT_DOUBLE_EQ(N(4, 8), 60);   // share of the group's debits
    EXPECT_DOUBLE_EQ(N(4, 10), 100);
    // Movement 60 - 10 = 50, so the centre closes at 100 + 50 = 150.
    EXPECT_DOUBLE_EQ(N(4, 11), 50);
    EXPECT_DOUBLE_EQ(N(4, 12), 150);
    EXPECT_EQ(T(5, 4), "02.002");
    // A centre missing from the register is still printed, with a fixed text in place of its name;
    // dropping it would leave the centres 40 short of the account.
    EXPECT_EQ(T(5, 5), "*** Centro de Custo sem Descrição ***");
    EXPECT_DOUBLE_EQ(N(5, 12), 40);
    EXPECT_EQ(T(6, 4), "2");
    EXPECT_EQ(T(7, 5), "Saldo das Contas (Devedoras / Credoras)");
    EXPECT_EQ(T(7, 12), "Ok");
    EXPECT_EQ(linhas, 7);
}

}  // namespace
}  // namespace ledra

namespace ledra {
namespace {

TEST_F(LivrosTeste, PrevistoRealizadoEmCentros) {
    Sessao& s = *sessao;  // the active month is March
    Esvazia(*s.Fonte.TabSaldosCentro);
    IncluiCentro("01.001");
    Conta(10, "00010", "1.01", "Despesas Gerais", "A", "D");
    Conta(20, "00020", "2.01", "Receitas", "A", "C");
    // Sets an account's March budget, debits and credits in the chart of accounts and flags it as
    // having centres. The centres' own figures go to another table through the next helper.
    const auto mes = [&](long conta, double previsto, double deb, double cred) {
        DefinePlano(conta, db::PosicaoMesPlano(3, db::ColunaMes::Previsto), db::Valor(previsto));
        Mes(conta, 3, deb, cred);
        DefinePlano(conta, db::campos::Plano::FlagCentro, db::Valor("S"));
    };
    const auto centro = [&](long conta, const std::string& c, double previsto, double deb, double cred) {
        auto linha = teste::LinhaSaldoCentros(conta, c);
        linha.emplace_back(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto), db::Valor(previsto));
        linha.emplace_back(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito), db::Valor(deb));
        linha.emplace_back(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Credito), db::Valor(cred));
        Insere(*s.Fonte.TabSaldosCentro, linha);
    };
    mes(10, 100, 80, 0);
    centro(10, "00.000", 0, 0, 0);
    // The centres are independent of the account's row: their budgets add up to 200 while the
    // account has 100, so each line must be worked out from its own figures.
    centro(10, "01.001", 100, 130, 0);
    centro(10, "02.002", 0, 50, 0);
    centro(10, "03.003", 100, 0, 20);
    mes(20, 0, 40, 0);  // credit nature, only debits: a month balance of -40
    centro(20, "00.000", 0, 40, 0);
    Roda(141, ModeloInternoCcuPrevisao(), MontaCcuPrevisao, [](ParametrosRelatorio& p) {
        Periodo(p, "01/07/2024", "31/07/2024");  // the period plays no part: the active month does
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "1.01";
    });
    EXPECT_TRUE(Mensagens().empty());
    // budget 100 against 80
    EXPECT_EQ(T(2, 2), "1.01");
    EXPECT_DOUBLE_EQ(N(2, 4), 100);
    EXPECT_DOUBLE_EQ(N(2, 7), 80);
    // Column 8 is the budget less the month's balance, 100 - 80 = 20, and column 9 is that
    // difference as a percentage of the budget, 20 / 100.
    EXPECT_DOUBLE_EQ(N(2, 8), 20);
    EXPECT_DOUBLE_EQ(N(2, 9), 20);
    EXPECT_EQ(T(2, 6), "");
    // a centre of zeros shows its texts only
    EXPECT_EQ(T(3, 2), "00.000");
    EXPECT_EQ(T(3, 4) + T(3, 5) + T(3, 6) + T(3, 7) + T(3, 8) + T(3, 9), "");
    // 100 against 130; 0 against 50; 100 against -20
    EXPECT_EQ(T(4, 3), "Centro 01.001");
    EXPECT_DOUBLE_EQ(N(4, 8), -30);
    EXPECT_DOUBLE_EQ(N(4, 9), -30);
    EXPECT_EQ(T(5, 3), "Centro de custo não cadastrado");
    EXPECT_EQ(T(5, 4), "");
    EXPECT_DOUBLE_EQ(N(5, 8), -50);
    // With a budget of 0 there is nothing to take a percentage of, so the cell stays empty while
    // the difference of -50 is still shown.
    EXPECT_EQ(T(5, 9), "");
    // A balance against the account's nature leaves column 7 empty but still counts in the
    // difference: 100 - (-20) = 120.
    EXPECT_EQ(T(6, 7), "");
    EXPECT_DOUBLE_EQ(N(6, 8), 120);
    EXPECT_DOUBLE_EQ(N(6, 9), 120);
    EXPECT_EQ(linhas, 6);

    // options 6 and 18: a row is left out only when its debits, credits and balance are all 0
    Roda(141, ModeloInternoCcuPrevisao(), MontaCcuPrevisao, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.OpcoesRelatorio[6] = 1;
        p.OpcoesRelatorio[18] = 1;
    });
    EXPECT_EQ(T(2, 2), "1.01");
    // Centre 00.000 of account 1.01 is all zeros and goes, so 01.001 moves up to row 3.
    EXPECT_EQ(T(3, 2), "01.001");
    EXPECT_EQ(T(6, 2), "2.01");
    EXPECT_DOUBLE_EQ(N(6, 5), 40);
    // There is no budget, but the balance is -40, so the difference is 0 - (-40) = 40.
    EXPECT_DOUBLE_EQ(N(6, 8), 40);
    // The same centre code stays under account 2.01, where it has debits of 40: the options look
    // at a row's amounts, not at its code.
    EXPECT_EQ(T(7, 2), "00.000");
    EXPECT_EQ(linhas, 7);
}

}  // namespace
}  // namespace ledra
