// The cost-centre reports built on a small company with split entries, the expected cells worked
// out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "platform/db/Transacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "reports/Livros.h"
#include "support/LivrosTeste.h"
#include "support/OutraEstacao.h"
#include "support/ProgressoComGancho.h"
#include "support/SaldosTeste.h"

namespace ledra {
namespace {

class CentrosTeste : public teste::LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        Sessao& s = *sessao;
        Esvazia(*s.Fonte.TabCentros);
        Esvazia(*s.Fonte.TabCentrosLancamento);
        IncluiCentro("01.001");
        IncluiCentro("02.002");
        Conta(10, "00010", "1.01", "Caixa", "A", "D");
        Conta(20, "00020", "2.01", "Fornecedores", "A", "C");
        Conta(30, "00030", "3.01", "Despesas", "A", "D");
        // 05/03: both sides split to 01.001; a second entry with two history lines
        dois = Lanc(3, 5, 1, 30, 20, 100);
        Divisao(dois, "D", "01.001", 60);
        Divisao(dois, "C", "01.001", 100);
        historico = Lanc(3, 5, 2, 10, 20, 50, true, "Compra", "NF 1");
        Divisao(historico, "D", "01.001", 50);
        // 06/03: a credit of Caixa to 01.001, its debit side to 02.002; an unposted entry
        credito = Lanc(3, 6, 1, 30, 10, 40);
        Divisao(credito, "C", "01.001", 40);
        Divisao(credito, "D", "02.002", 40);
        Divisao(Lanc(3, 6, 1, 30, 10, 999, false), "D", "01.001", 999);
        // 07/03: a debit account that is not in the chart; April: outside the period
        semConta = Lanc(3, 7, 1, 99, 10, 25);
        Divisao(semConta, "D", "01.001", 25);
        Divisao(Lanc(4, 1, 1, 10, 20, 7), "D", "01.001", 7);
    }
    long dois = 0, historico = 0, credito = 0, semConta = 0;

    // Another station saves while the report reads: at the first pass of the run's event pump
    // after the progress showed `depois`, a posted entry of 09/03 (batch 1) with one side split to
    // a centre, in a write of its own. What the save ended with: "" stored, else its failure. A
    // run that still held the books read would keep that write waiting past the engine's wait.
    std::string SalvaDuranteORelatorio(const std::string& depois, long debite, long credite, const std::string& lado,
                                       const std::string& centro, double valor,
                                       const std::function<void()>& relatorio) {
        teste::OutraEstacao b(raiz, kEmpresa, kAno);
        if (!b.Aberta() || !AbreFonte(b.s, false)) return "the other station did not open";
        b.s.Conexao->LiberaLeituras();
        std::string falha = "the save did not run";
        bool vista = false, salvou = false;
        gancho.passos.clear();
        gancho.aoBombear = [&] {
            if (salvou) return;
            for (const auto& p : gancho.passos) vista = vista || (p.tipo == 'U' && p.texto == depois);
            if (!vista) return;
            salvou = true;
            try {
                db::Transacao t(*b.s.Conexao);
                const long r = IncluiLancamento(b.s, 3, 9, 1, debite, credite, valor);
                db::Tabela& l = *b.s.Fonte.TabLancamentos;
                l.Index("PrimaryKey");
                l.Seek("=", {db::Valor(r)});
                l.Edit();
                l.Define(db::campos::Lancamentos::Contabilizado, db::Valor("S"));
                l.Update();
                Insere(*b.s.Fonte.TabCentrosLancamento, {{db::campos::CentrosLan::Lancamento, db::Valor(r)},
                                                         {db::campos::CentrosLan::Lado, db::Valor(lado)},
                                                         {db::campos::CentrosLan::Centro, db::Valor(centro)},
                                                         {db::campos::CentrosLan::Valor, db::Valor(valor)}});
                t.Confirma();
                falha.clear();
            } catch (const std::exception& e) {
                falha = e.what();
            }
            b.s.Conexao->LiberaLeituras();
        };
        sessao->BarraProgresso = &gancho;
        relatorio();
        sessao->BarraProgresso = &progresso;
        gancho.aoBombear = {};
        return falha;
    }

    // The run's event pump with another station acting at a pass.
    teste::ProgressoComGancho gancho;
};

TEST_F(CentrosTeste, LancamentosPorCentroComTotaisDoDia) {
    Roda(132, ModeloInternoCcuLancamento(), MontaCcuLancamento, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.OpcoesRelatorio[36] = 1;
        p.OpcoesRelatorio[17] = 1;
    });
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(2, 3), "01.001");
    EXPECT_EQ(T(2, 4), "Centro 01.001");
    // the same entry split on both sides: the credit line first, each by its account's nature
    EXPECT_EQ(T(3, 1), "C");
    EXPECT_EQ(T(3, 3), "2.01");
    EXPECT_DOUBLE_EQ(N(3, 5), DataSerial("05/03/2024"));
    EXPECT_DOUBLE_EQ(N(3, 6), dois);
    EXPECT_EQ(T(3, 10), "");
    EXPECT_DOUBLE_EQ(N(3, 11), 100);
    EXPECT_DOUBLE_EQ(N(3, 12), 100);
    EXPECT_EQ(T(4, 3), "3.01");
    EXPECT_DOUBLE_EQ(N(4, 10), 60);
    EXPECT_DOUBLE_EQ(N(4, 12), 160);
    EXPECT_DOUBLE_EQ(N(5, 7), 2);
    EXPECT_EQ(T(5, 9), "Compra\r\nNF 1");
    EXPECT_EQ(Altura(2, 5), 2 * Altura(1, 3));
    EXPECT_DOUBLE_EQ(N(5, 12), 210);
    EXPECT_EQ(T(6, 9), "Totais do Dia 05 ======>");
    EXPECT_DOUBLE_EQ(N(6, 10), 110);
    EXPECT_DOUBLE_EQ(N(6, 11), 100);
    EXPECT_DOUBLE_EQ(N(6, 12), 210);
    // a credit of a debit-nature account lowers the balance; the unposted entry gives nothing
    EXPECT_DOUBLE_EQ(N(7, 6), credito);
    EXPECT_DOUBLE_EQ(N(7, 11), 40);
    EXPECT_DOUBLE_EQ(N(7, 12), 170);
    EXPECT_EQ(T(8, 9), "Totais do Dia 06 ======>");
    // an account missing from the chart: empty texts, nature "D"
    EXPECT_EQ(T(9, 1), "D");
    EXPECT_EQ(T(9, 2) + T(9, 3) + T(9, 4), "");
    EXPECT_DOUBLE_EQ(N(9, 12), 195);
    EXPECT_EQ(T(11, 9), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(11, 10), 135);
    EXPECT_DOUBLE_EQ(N(11, 11), 140);
    EXPECT_DOUBLE_EQ(N(11, 12), 195);
    // option 17: an empty row before the second centre
    EXPECT_EQ(T(12, 3) + T(12, 9), "");
    EXPECT_EQ(T(13, 3), "02.002");
    EXPECT_DOUBLE_EQ(N(14, 10), 40);
    EXPECT_EQ(T(16, 9), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(16, 12), 40);
    EXPECT_EQ(linhas, 16);
}

TEST_F(CentrosTeste, LancamentosPorCentroFiltroDeContasELimite) {
    // only entries that touch Caixa, with the splits of their other side
    Roda(132, ModeloInternoCcuLancamento(), MontaCcuLancamento, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "1.01";
    });
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_DOUBLE_EQ(N(3, 6), historico);
    EXPECT_DOUBLE_EQ(N(4, 6), credito);
    EXPECT_DOUBLE_EQ(N(5, 6), semConta);
    EXPECT_EQ(T(6, 9), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(6, 12), 35);
    EXPECT_EQ(T(7, 3), "02.002");  // no separator without options 16 and 17
    EXPECT_DOUBLE_EQ(N(8, 6), credito);
    EXPECT_EQ(T(8, 3), "3.01");
    EXPECT_EQ(linhas, 9);

    // the limit inside a centre: the lines that fit, no period totals
    sessao->MaxLinhasRelatorio = 4;
    Roda(132, ModeloInternoCcuLancamento(), MontaCcuLancamento,
         [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(linhas, 4);
    EXPECT_EQ(T(5, 9), "");
}

}  // namespace
}  // namespace ledra

namespace ledra {
namespace {

class ResultadoTeste : public CentrosTeste {
protected:
    std::string F(int r, int c) { return Grade().FormulaLocalSRC(2, r, c); }
    static void TodosOsGrupos(ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        for (int g = 1; g <= 9; ++g) p.GrupoMarcado[static_cast<size_t>(g)] = 1;
    }
};

TEST_F(ResultadoTeste, ResultadoPorCentroLinhaPorDivisao) {
    Roda(119, ModeloInternoCcuResultado(), MontaCcuResultado, TodosOsGrupos);
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(2, 4), "01.001");
    EXPECT_EQ(T(2, 5), "Centro 01.001");
    // the entry split on both sides: the credit first; the first line's running result is its own
    EXPECT_EQ(T(3, 4), "2.01");
    EXPECT_EQ(T(3, 3), "C");
    EXPECT_DOUBLE_EQ(N(3, 7), 100);
    EXPECT_EQ(F(3, 8), "G3-F3");
    EXPECT_EQ(F(3, 9), "I2+H3");
    EXPECT_DOUBLE_EQ(N(3, 9), 100);
    EXPECT_EQ(T(4, 4), "3.01");
    EXPECT_DOUBLE_EQ(N(4, 6), 60);
    EXPECT_DOUBLE_EQ(N(4, 9), 40);
    EXPECT_DOUBLE_EQ(N(6, 7), 40);
    EXPECT_DOUBLE_EQ(N(6, 9), 30);
    // the split of an account missing from the chart gives no line and adds nothing
    EXPECT_EQ(T(7, 5), "Totais do Centro 01.001 ======>");
    EXPECT_DOUBLE_EQ(N(7, 6), 110);
    EXPECT_DOUBLE_EQ(N(7, 7), 140);
    EXPECT_DOUBLE_EQ(N(7, 8), 30);
    EXPECT_DOUBLE_EQ(N(7, 9), 30);
    EXPECT_EQ(T(8, 4), "02.002");
    EXPECT_DOUBLE_EQ(N(9, 9), -40);
    EXPECT_EQ(linhas, 10);
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(T(r, 20), "");
}

// The entries and the result by centre read a centre's split rows whole after the pass of the
// event pump that precedes it: another station's save made there goes in, and the centre read
// after it shows the saved split.
TEST_F(ResultadoTeste, OutraEstacaoGravaEntreDoisCentros) {
    // Despesas' debit split to 02.002, saved once 01.001 was read
    const char* depois = "Enviando lançamentos para o relatório: Centro: 01.001";
    std::string falha = SalvaDuranteORelatorio(depois, 30, 20, "D", "02.002", 5, [&] {
        Roda(132, ModeloInternoCcuLancamento(), MontaCcuLancamento,
             [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    });
    EXPECT_EQ(falha, "");
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(8, 9), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(8, 12), 195);
    EXPECT_EQ(T(9, 3), "02.002");
    EXPECT_DOUBLE_EQ(N(10, 10), 40);
    EXPECT_DOUBLE_EQ(N(11, 10), 5);
    EXPECT_EQ(T(12, 9), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(12, 10), 45);
    EXPECT_DOUBLE_EQ(N(12, 12), 45);
    EXPECT_EQ(linhas, 12);

    // another 7 to 02.002, in the result by centre
    falha = SalvaDuranteORelatorio(depois, 30, 20, "D", "02.002", 7,
                                   [&] { Roda(119, ModeloInternoCcuResultado(), MontaCcuResultado, TodosOsGrupos); });
    EXPECT_EQ(falha, "");
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(7, 5), "Totais do Centro 01.001 ======>");
    EXPECT_DOUBLE_EQ(N(7, 9), 30);
    EXPECT_EQ(T(8, 4), "02.002");
    EXPECT_DOUBLE_EQ(N(9, 6), 40);
    EXPECT_DOUBLE_EQ(N(10, 6), 5);
    EXPECT_DOUBLE_EQ(N(11, 6), 7);
    EXPECT_EQ(T(12, 5), "Totais do Centro 02.002 ======>");
    EXPECT_DOUBLE_EQ(N(12, 6), 52);
    EXPECT_DOUBLE_EQ(N(12, 9), -52);
    EXPECT_EQ(linhas, 12);
}

TEST_F(ResultadoTeste, Opcao14SomaNaLinhaDaMesmaContaEGruposMarcados) {
    Conta(60, "00060", "1.1.1", "Bancos", "A", "D");
    Conta(70, "00070", "1.1.10", "Aplicações", "A", "D");
    Divisao(Lanc(3, 8, 1, 60, 20, 10), "D", "01.001", 10);
    Divisao(Lanc(3, 9, 1, 60, 20, 5), "D", "01.001", 5);
    Divisao(Lanc(3, 9, 1, 70, 20, 3), "D", "01.001", 3);
    Roda(119, ModeloInternoCcuResultado(), MontaCcuResultado, [](ParametrosRelatorio& p) {
        TodosOsGrupos(p);
        p.GrupoMarcado[3] = 0;  // the expense accounts are left out
        p.OpcoesRelatorio[14] = 1;
    });
    EXPECT_EQ(T(3, 4), "2.01");
    // Caixa: its debit and its credit on one line
    EXPECT_EQ(T(4, 4), "1.01");
    EXPECT_DOUBLE_EQ(N(4, 6), 50);
    EXPECT_DOUBLE_EQ(N(4, 7), 40);
    EXPECT_DOUBLE_EQ(N(4, 9), 90);
    // the second split of 1.1.1 adds into its line; 1.1.10 keeps a line of its own
    EXPECT_EQ(T(5, 4), "1.1.1");
    EXPECT_DOUBLE_EQ(N(5, 6), 15);
    EXPECT_EQ(F(5, 8), "G5-F5");
    EXPECT_EQ(F(5, 9), "I4+H5");
    EXPECT_DOUBLE_EQ(N(5, 9), 75);
    EXPECT_EQ(T(6, 4), "1.1.10");
    EXPECT_DOUBLE_EQ(N(6, 6), 3);
    EXPECT_DOUBLE_EQ(N(7, 6), 68);
    EXPECT_DOUBLE_EQ(N(7, 7), 140);
    EXPECT_DOUBLE_EQ(N(7, 9), 72);
    // 02.002 holds only an expense split: no heading, no total
    EXPECT_EQ(T(8, 4) + T(8, 5), "");
    EXPECT_EQ(linhas, 7);
}

TEST_F(ResultadoTeste, Opcao14AchaAContaPeloNumeroInteiro) {
    Conta(60, "00060", "1.1.1", "Bancos", "A", "D");
    Conta(70, "00070", "1.1.10", "Aplicações", "A", "D");
    // 1.1.10 is written first; 1.1.1 must not fall onto its line
    Divisao(Lanc(3, 8, 1, 70, 20, 3), "D", "01.001", 3);
    Divisao(Lanc(3, 9, 1, 60, 20, 10), "D", "01.001", 10);
    Divisao(Lanc(3, 9, 2, 70, 20, 4), "D", "01.001", 4);
    Roda(119, ModeloInternoCcuResultado(), MontaCcuResultado, [](ParametrosRelatorio& p) {
        TodosOsGrupos(p);
        p.GrupoMarcado[3] = 0;
        p.OpcoesRelatorio[14] = 1;
    });
    EXPECT_EQ(T(5, 4), "1.1.10");
    EXPECT_DOUBLE_EQ(N(5, 6), 7);
    EXPECT_EQ(T(6, 4), "1.1.1");
    EXPECT_DOUBLE_EQ(N(6, 6), 10);
    EXPECT_EQ(T(7, 5), "Totais do Centro 01.001 ======>");
    EXPECT_DOUBLE_EQ(N(7, 6), 67);
}

}  // namespace
}  // namespace ledra

namespace ledra {
namespace {

class RazaoCentrosTeste : public CentrosTeste {
protected:
    void SetUp() override {
        CentrosTeste::SetUp();
        Sessao& s = *sessao;
        Esvazia(*s.Fonte.TabSaldosCentro);
        // Caixa: 1,200 at the end of February, 400 of it in centre 01.001
        DefinePlano(10, db::campos::Plano::SaldoInicial, db::Valor(1000.0));
        Mes(10, 2, 200, 0);
        DefinePlano(10, db::campos::Plano::FlagCentro, db::Valor("S"));
        auto linha = teste::LinhaSaldoCentros(10, "01.001");
        linha.emplace_back(db::campos::SaldoCentros::SaldoInicial.posicao, db::Valor(300.0));
        linha.emplace_back(db::PosicaoMesSaldoCentros(2, db::ColunaMes::Debito), db::Valor(100.0));
        Insere(*s.Fonte.TabSaldosCentro, linha);
        Insere(*s.Fonte.TabSaldosCentro, teste::LinhaSaldoCentros(10, "00.000"));
        Insere(*s.Fonte.TabSaldosCentro, teste::LinhaSaldoCentros(10, "02.002"));
        // Fornecedores carries only centre 02.002, where it has no split
        DefinePlano(20, db::campos::Plano::FlagCentro, db::Valor("S"));
        Insere(*s.Fonte.TabSaldosCentro, teste::LinhaSaldoCentros(20, "02.002"));
        ambos = Lanc(3, 8, 1, 10, 10, 30);
        Divisao(ambos, "D", "01.001", 30);
        Divisao(ambos, "C", "01.001", 30);
        outro = Lanc(3, 9, 1, 10, 20, 70);
        Divisao(outro, "D", "02.002", 70);
    }
    long ambos = 0, outro = 0;
};

TEST_F(RazaoCentrosTeste, RazaoPorContaECentroDesdeODiaSeis) {
    Roda(128, ModeloInternoCcuRazao(), MontaCcuRazao, [](ParametrosRelatorio& p) {
        Periodo(p, "06/03/2024", "31/03/2024");
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = "1.01";
        p.OpcoesRelatorio[37] = 1;
        p.OpcoesRelatorio[17] = 1;
    });
    EXPECT_TRUE(Mensagens().empty());
    // days 1 to 5 of March add to both openings
    EXPECT_EQ(T(2, 2), "1.01");
    EXPECT_EQ(T(2, 3), "Caixa");
    EXPECT_EQ(T(2, 8), "• Débito •");
    EXPECT_EQ(T(2, 10), "Saldo inicial ==>");
    EXPECT_DOUBLE_EQ(N(2, 11), 1250);
    EXPECT_EQ(T(3, 2) + T(3, 11), "");  // option 17
    EXPECT_EQ(T(4, 2), "01.001");
    EXPECT_EQ(T(4, 3), "Centro 01.001");
    EXPECT_DOUBLE_EQ(N(4, 11), 450);
    EXPECT_DOUBLE_EQ(N(5, 4), DataSerial("06/03/2024"));
    EXPECT_DOUBLE_EQ(N(5, 5), credito);
    EXPECT_DOUBLE_EQ(N(5, 10), 40);
    EXPECT_DOUBLE_EQ(N(5, 11), 410);
    // both sides split to the same centre: debit, then credit
    EXPECT_DOUBLE_EQ(N(6, 9), 30);
    EXPECT_DOUBLE_EQ(N(6, 11), 440);
    EXPECT_DOUBLE_EQ(N(7, 10), 30);
    EXPECT_DOUBLE_EQ(N(7, 11), 410);
    EXPECT_EQ(T(8, 8), "Totais do Centro 01.001 ======>");
    EXPECT_DOUBLE_EQ(N(8, 9), 30);
    EXPECT_DOUBLE_EQ(N(8, 10), 70);
    EXPECT_EQ(T(10, 2), "02.002");
    EXPECT_DOUBLE_EQ(N(10, 11), 0);
    EXPECT_DOUBLE_EQ(N(11, 11), 70);
    EXPECT_EQ(T(13, 8), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(13, 9), 100);
    EXPECT_DOUBLE_EQ(N(13, 10), 70);
    EXPECT_DOUBLE_EQ(N(13, 11), 1280);
    EXPECT_EQ(linhas, 13);
}

TEST_F(RazaoCentrosTeste, RazaoCentroNaoSelecionadoFicaDeFora) {
    Roda(128, ModeloInternoCcuRazao(), MontaCcuRazao, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.SelecaoContas = 3;
        p.ContaInicial = "1.01";
        p.ContaFinal = "2.01";
        p.SelecaoCentros = 3;
        p.CentroInicial = p.CentroFinal = "01.001";
    });
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_DOUBLE_EQ(N(2, 11), 1200);
    EXPECT_DOUBLE_EQ(N(3, 11), 400);
    EXPECT_DOUBLE_EQ(N(4, 5), historico);
    EXPECT_EQ(T(4, 8), "Compra\r\nNF 1");
    EXPECT_EQ(Altura(2, 4), 2 * Altura(1, 4));
    EXPECT_DOUBLE_EQ(N(4, 11), 450);
    // no centre totals without option 37; 02.002's 70 reaches neither balance nor totals
    EXPECT_EQ(T(8, 8), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(8, 9), 80);
    EXPECT_DOUBLE_EQ(N(8, 10), 70);
    EXPECT_DOUBLE_EQ(N(8, 11), 1210);
    // Fornecedores: no selected centre with lines, not even its account line
    EXPECT_EQ(T(9, 2), "");
    EXPECT_EQ(linhas, 8);
}

}  // namespace
}  // namespace ledra

namespace ledra {
namespace {

// The ledger reads all of each account's entries of the period however few of them a centre has,
// so on a large year it reads long while it may print few rows: another station's save made while
// it runs goes in between two accounts, and the account read after it shows the saved entry.
TEST_F(RazaoCentrosTeste, OutraEstacaoGravaEntreDuasContas) {
    // Fornecedores' credit split to 02.002, saved once Caixa was read
    const std::string falha = SalvaDuranteORelatorio("Enviando centros: Conta: 1.01", 30, 20, "C", "02.002", 5, [&] {
        Roda(128, ModeloInternoCcuRazao(), MontaCcuRazao, [](ParametrosRelatorio& p) {
            Periodo(p, "06/03/2024", "31/03/2024");
            p.OpcoesRelatorio[37] = 1;
        });
    });
    EXPECT_EQ(falha, "");
    EXPECT_TRUE(Mensagens().empty());
    // Caixa as the books stood before the save
    EXPECT_EQ(T(2, 2), "1.01");
    EXPECT_EQ(T(11, 8), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(11, 9), 100);
    EXPECT_DOUBLE_EQ(N(11, 10), 70);
    EXPECT_DOUBLE_EQ(N(11, 11), 1280);
    // Fornecedores with the saved entry: its opening (days 1 to 5), the line, the totals
    EXPECT_EQ(T(12, 2), "2.01");
    EXPECT_DOUBLE_EQ(N(12, 11), 150);
    EXPECT_EQ(T(13, 2), "02.002");
    EXPECT_DOUBLE_EQ(N(14, 4), DataSerial("09/03/2024"));
    EXPECT_DOUBLE_EQ(N(14, 10), 5);
    EXPECT_DOUBLE_EQ(N(14, 11), 5);
    EXPECT_EQ(T(16, 8), "Totais do Período ======>");
    EXPECT_DOUBLE_EQ(N(16, 10), 5);
    EXPECT_DOUBLE_EQ(N(16, 11), 155);
    EXPECT_EQ(linhas, 16);
}

class DemonstraTeste : public CentrosTeste {
protected:
    void SetUp() override {
        CentrosTeste::SetUp();
        Esvazia(*sessao->Fonte.TabSaldosCentro);
    }
    // A centre row of `conta` with its opening balance and one month's debit and credit.
    void Linha(long conta, const std::string& centro, double inicial, int mes, double debito, double credito) {
        auto linha = teste::LinhaSaldoCentros(conta, centro);
        linha.emplace_back(db::campos::SaldoCentros::SaldoInicial.posicao, db::Valor(inicial));
        linha.emplace_back(db::PosicaoMesSaldoCentros(mes, db::ColunaMes::Debito), db::Valor(debito));
        linha.emplace_back(db::PosicaoMesSaldoCentros(mes, db::ColunaMes::Credito), db::Valor(credito));
        Insere(*sessao->Fonte.TabSaldosCentro, linha);
    }
    bool Oculta(int c) { return Grade().ColHidden(c); }
};

TEST_F(DemonstraTeste, DemonstrativoDeMarcoAMaioComSaldoInicial) {
    IncluiCentro("01");  // a title: never listed
    Linha(20, "01.001", 0, 3, 0, 1000);
    Linha(10, "01.001", 50, 3, 400, 0);
    Linha(30, "02.002", 0, 3, 300, 100);
    for (int opcao31 : {1, 0}) {
        Roda(129, ModeloInternoCcuDemonstra(), MontaCcuDemonstra, [opcao31](ParametrosRelatorio& p) {
            Periodo(p, "01/03/2024", "31/05/2024");
            p.OpcoesRelatorio[31] = opcao31;
        });
        EXPECT_TRUE(Mensagens().empty());
        // the centre's result in March: the credit-nature 1,000 less the debit-nature 400
        EXPECT_EQ(T(2, 4), "01.001");
        EXPECT_EQ(T(2, 5), "Centro 01.001");
        EXPECT_DOUBLE_EQ(N(2, 9), 600);
        EXPECT_DOUBLE_EQ(N(2, 10), 0);
        EXPECT_DOUBLE_EQ(N(2, 19), 600);
        // accounts by internal code; column 19 sums the row, the opening balance with option 31
        EXPECT_EQ(T(3, 4), "1.01");
        EXPECT_EQ(T(3, 3), "D");
        EXPECT_DOUBLE_EQ(N(3, 9), 400);
        EXPECT_EQ(Grade().FormulaLocalSRC(2, 3, 19), "SOMA(F3:R3)");
        EXPECT_DOUBLE_EQ(N(3, 19), opcao31 ? 450 : 400);
        EXPECT_EQ(T(4, 4), "2.01");
        EXPECT_DOUBLE_EQ(N(4, 9), 1000);
        // D 300 / C 100 on a debit-nature account: 200
        EXPECT_EQ(T(5, 4), "02.002");
        EXPECT_DOUBLE_EQ(N(6, 9), 200);
        EXPECT_DOUBLE_EQ(N(5, 9), -200);
        EXPECT_EQ(linhas, 6);
        if (opcao31) {
            EXPECT_EQ(Grade().FormulaLocalSRC(2, 2, 6), "SOMA(F3:F4)");
            EXPECT_DOUBLE_EQ(N(3, 6), 50);
        }
        EXPECT_EQ(Oculta(6), opcao31 == 0);
        for (int c = 7; c <= 19; ++c) EXPECT_EQ(Oculta(c), c < 9 || (c > 11 && c < 19)) << c;
    }
}

TEST_F(DemonstraTeste, Opcoes6E7) {
    Linha(10, "01.001", 500, 1, 0, 0);  // a balance, no movement in March
    Linha(20, "01.001", 0, 1, 0, 0);    // nothing at all
    Linha(30, "01.001", 0, 3, 70, 70);  // March moved, the balance stays 0
    for (int opcao : {6, 7}) {
        Roda(129, ModeloInternoCcuDemonstra(), MontaCcuDemonstra, [opcao](ParametrosRelatorio& p) {
            Periodo(p, "01/03/2024", "31/03/2024");
            p.OpcoesRelatorio[static_cast<size_t>(opcao)] = 1;
        });
        if (opcao == 6) {
            EXPECT_EQ(T(3, 4), "1.01");
            EXPECT_EQ(T(4, 4), "3.01");
            EXPECT_EQ(linhas, 4);
        } else {
            EXPECT_EQ(T(3, 4), "3.01");
            EXPECT_EQ(linhas, 3);
        }
    }
}

TEST_F(DemonstraTeste, Opcoes6E7SoDeixamDeForaContaSemNenhumValor) {
    // a credit-nature account with only a debit of 100: its figures cancel out in a sum, but none
    // of them is 0
    Conta(40, "00040", "2.02", "Adiantamentos", "A", "C");
    Linha(40, "01.001", 0, 3, 100, 0);
    Linha(20, "01.001", 0, 1, 0, 0);  // nothing at all
    for (int opcao : {6, 7}) {
        SCOPED_TRACE(opcao);
        Roda(129, ModeloInternoCcuDemonstra(), MontaCcuDemonstra, [opcao](ParametrosRelatorio& p) {
            Periodo(p, "01/03/2024", "31/03/2024");
            p.OpcoesRelatorio[static_cast<size_t>(opcao)] = 1;
        });
        EXPECT_EQ(T(3, 4), "2.02");
        EXPECT_DOUBLE_EQ(N(3, 9), -100);
        EXPECT_EQ(linhas, 3);
    }
}

TEST_F(DemonstraTeste, LimiteDepoisDoCentroInteiro) {
    for (long i = 0; i < 40; ++i) {
        const long codigo = 100 + i;
        const std::string numero = "4." + std::to_string(codigo);
        Conta(codigo, "00" + std::to_string(codigo), numero, "Conta " + numero, "A", "D");
        Linha(codigo, i < 20 ? "01.001" : "02.002", 0, 3, 1, 0);
    }
    sessao->MaxLinhasRelatorio = 10;
    Roda(129, ModeloInternoCcuDemonstra(), MontaCcuDemonstra,
         [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(linhas, 22);
    EXPECT_EQ(T(22, 4), "4.119");
    EXPECT_EQ(T(23, 4), "");
    // the first centre keeps its results and the columns are hidden as after a normal end
    EXPECT_DOUBLE_EQ(N(2, 9), -20);
    EXPECT_TRUE(Oculta(7));
    EXPECT_FALSE(Oculta(9));
}

}  // namespace
}  // namespace ledra

namespace ledra {
namespace {

class GerencialTeste : public DemonstraTeste {
protected:
    void SetUp() override {
        DemonstraTeste::SetUp();
        Conta(1, "00001", "1", "Ativo", "S", "D");
        Conta(2, "00002", "2", "Passivo", "S", "C");
        for (long c : {1, 2, 10, 20}) DefinePlano(c, db::campos::Plano::FlagCentro, db::Valor("S"));
        // group 1 of 01.001 closes March at 200
        Linha(1, "01.001", 350, 3, 50, 200);
        Linha(10, "01.001", 0, 3, 50, 200);
        Linha(2, "01.001", 0, 3, 0, 0);
        Linha(20, "01.001", 0, 3, 0, 80);
        Linha(30, "01.001", 0, 3, 10, 0);  // no centres flagged on the account
        Linha(10, "02.002", 0, 3, 5, 0);   // no group account row in 02.002
    }
};

TEST_F(GerencialTeste, GerencialPorGrupoComParticipacoes) {
    Roda(131, ModeloInternoCcuGerencial(), MontaCcuGerencial,
         [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(T(2, 4), "01.001");
    EXPECT_EQ(T(2, 5), "Centro 01.001");
    EXPECT_EQ(T(3, 4), "1");
    EXPECT_DOUBLE_EQ(N(3, 6), 350);
    EXPECT_DOUBLE_EQ(N(3, 12), 200);
    // group closing 200: debits 50 and credits 200 are 25 % and 100 %
    EXPECT_EQ(T(4, 4), "1.01");
    const std::vector<double> caixa = {0, 50, 25, 200, 100, -150, -150};
    for (int c = 6; c <= 12; ++c) EXPECT_DOUBLE_EQ(N(4, c), caixa[static_cast<size_t>(c - 6)]) << c;
    EXPECT_EQ(T(5, 4), "2");
    // a group closing of 0: no shares
    EXPECT_EQ(T(6, 4), "2.01");
    EXPECT_DOUBLE_EQ(N(6, 9), 80);
    EXPECT_DOUBLE_EQ(N(6, 10), 0);
    EXPECT_DOUBLE_EQ(N(6, 11), 80);
    EXPECT_EQ(T(7, 4), "02.002");
    EXPECT_EQ(T(8, 4), "1.01");
    EXPECT_DOUBLE_EQ(N(8, 7), 5);
    EXPECT_DOUBLE_EQ(N(8, 8), 0);
    EXPECT_EQ(linhas, 8);
}

TEST_F(GerencialTeste, SinteticasEOpcao19) {
    Roda(131, ModeloInternoCcuGerencial(), MontaCcuGerencial, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.OpcoesRelatorio[8] = p.OpcoesRelatorio[9] = 1;
        p.OpcoesRelatorio[19] = 1;
        p.OpcoesRelatorio[17] = 1;
    });
    EXPECT_EQ(T(3, 4), "1");
    EXPECT_DOUBLE_EQ(N(3, 8), 25);
    EXPECT_EQ(T(4, 4), "2");
    // 02.002: its groups did not move, so it is left out
    EXPECT_EQ(T(5, 4) + T(6, 4), "");
    EXPECT_EQ(linhas, 4);
    EXPECT_EQ(sessao->ParametrosRelatorio.OpcoesRelatorio[8], 0);
}

}  // namespace
}  // namespace ledra

namespace ledra {
namespace {

class DirfTeste : public CentrosTeste {
protected:
    void SetUp() override {
        CentrosTeste::SetUp();
        Sessao& s = *sessao;
        Esvazia(*s.Fonte.TabCentrosCta);
        Esvazia(*s.Fonte.TabSaldosCentro);
        for (auto [centro, conta] : std::vector<std::pair<std::string, long>>{{"01.001", 10}, {"01.001", 20}, {"02.002", 30}}) {
            Insere(*s.Fonte.TabCentrosCta, {{db::campos::CentrosCta::Centro, db::Valor(centro)},
                                            {db::campos::CentrosCta::Codigo, db::Valor(conta)}});
            Insere(*s.Fonte.TabSaldosCentro, teste::LinhaSaldoCentros(conta, centro));
        }
        ambos = Lanc(3, 8, 1, 10, 10, 30);
        Divisao(ambos, "D", "01.001", 30);
        Divisao(ambos, "C", "01.001", 30);
    }
    long ambos = 0;
};

TEST_F(DirfTeste, InformePorCentroComTotais) {
    Roda(127, ModeloInternoCcuDirf(), MontaCcuDirf, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.OpcoesRelatorio[37] = p.OpcoesRelatorio[38] = 1;
    });
    EXPECT_TRUE(Mensagens().empty());
    // the header block, with the centre's register row
    EXPECT_EQ(T(1, 1), "Empresa :");
    EXPECT_EQ(T(1, 2), "Centro 01.001");
    EXPECT_EQ(T(6, 2), "1.01 - Caixa");
    EXPECT_EQ(T(7, 3), "Valor");
    // Caixa: its debit-side lines, then its credit-side ones, the side against its nature negative
    EXPECT_DOUBLE_EQ(N(8, 1), DataSerial("05/03/2024"));
    EXPECT_EQ(T(8, 2), "Compra\r\nNF 1");
    EXPECT_EQ(Altura(2, 8), 2 * Altura(1, 8));
    EXPECT_DOUBLE_EQ(N(8, 3), 50);
    EXPECT_DOUBLE_EQ(N(9, 3), 30);
    EXPECT_DOUBLE_EQ(N(10, 3), -40);
    EXPECT_DOUBLE_EQ(N(11, 1), DataSerial("08/03/2024"));
    EXPECT_DOUBLE_EQ(N(11, 3), -30);
    EXPECT_EQ(Grade().FormulaLocalSRC(2, 12, 3), "SOMA(C8:C11)");  // the workbook keeps function names in capitals
    EXPECT_DOUBLE_EQ(N(12, 3), 10);
    EXPECT_EQ(T(13, 2), "2.01 - Fornecedores");
    EXPECT_DOUBLE_EQ(N(15, 3), 100);
    EXPECT_EQ(T(17, 2), "TOTAL  DO  RECOLHIMENTO  >>>");
    EXPECT_DOUBLE_EQ(N(17, 3), 110);
    // the next centre after an empty row
    EXPECT_EQ(T(18, 1) + T(18, 2), "");
    EXPECT_EQ(T(19, 2), "Centro 02.002");
    EXPECT_DOUBLE_EQ(N(26, 3), 40);
    EXPECT_DOUBLE_EQ(N(28, 3), 40);
    EXPECT_EQ(linhas, 28);
}

// Each centre is read whole after the pass of the event pump that precedes it: another station's
// save made there goes in, and the centre read after it shows the saved entry.
TEST_F(DirfTeste, OutraEstacaoGravaEntreDoisCentros) {
    // Despesas' debit split to 02.002, saved once 01.001 was read
    const std::string falha = SalvaDuranteORelatorio("Lendo o Centro: 01.001", 30, 20, "D", "02.002", 5, [&] {
        Roda(127, ModeloInternoCcuDirf(), MontaCcuDirf, [](ParametrosRelatorio& p) {
            Periodo(p, "01/03/2024", "31/03/2024");
            p.OpcoesRelatorio[37] = p.OpcoesRelatorio[38] = 1;
        });
    });
    EXPECT_EQ(falha, "");
    EXPECT_TRUE(Mensagens().empty());
    // 01.001 as in InformePorCentroComTotais; 02.002 with the saved line in its totals
    EXPECT_DOUBLE_EQ(N(17, 3), 110);
    EXPECT_EQ(T(19, 2), "Centro 02.002");
    EXPECT_DOUBLE_EQ(N(26, 3), 40);
    EXPECT_DOUBLE_EQ(N(27, 1), DataSerial("09/03/2024"));
    EXPECT_DOUBLE_EQ(N(27, 3), 5);
    EXPECT_DOUBLE_EQ(N(28, 3), 45);
    EXPECT_EQ(T(29, 2), "TOTAL  DO  RECOLHIMENTO  >>>");
    EXPECT_DOUBLE_EQ(N(29, 3), 45);
    EXPECT_EQ(linhas, 29);
}

TEST_F(DirfTeste, Opcoes15E1) {
    Roda(127, ModeloInternoCcuDirf(), MontaCcuDirf, [](ParametrosRelatorio& p) {
        Periodo(p, "01/03/2024", "31/03/2024");
        p.SelecaoCentros = 3;
        p.CentroInicial = p.CentroFinal = "01.001";
        p.OpcoesRelatorio[15] = p.OpcoesRelatorio[1] = 1;
    });
    // only the side of the nature; the second account on a new page under the header again
    EXPECT_DOUBLE_EQ(N(8, 3), 50);
    EXPECT_DOUBLE_EQ(N(9, 3), 30);
    EXPECT_EQ(T(10, 2), "Centro 01.001");
    EXPECT_EQ(T(15, 2), "2.01 - Fornecedores");
    EXPECT_DOUBLE_EQ(N(17, 3), 100);
    EXPECT_EQ(linhas, 17);
}

}  // namespace
}  // namespace ledra
