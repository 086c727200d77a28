// The column model's generator: lines per record, groups, options, totals, the row limit and the
// cost-centre table; the code tool and row 3.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/Codigos.h"
#include "data/CamposTabelas.h"
#include "models/JanelaModelo.h"
#include "models/ModeloColuna.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/workbook/Pasta.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra {
namespace {

namespace campos = db::campos;
using db::Valor;

// These tests drive the column model's generator: row 2 of sheet 1 holds the codes, row 1 the
// headings and row 3 the total marks, and MontaRelatorioColuna writes one line per record to sheet
// 2. A test inserts its records, fills the structure, calls Parametros to store the mode and
// options in the workbook, then Executa, which returns the last row written. The chart of accounts
// starts empty, so row counts are exact: one heading row plus the test's own records. Later tests
// cover the tools that edit the structure and the copy of the layout between sheets.
class ModeloColunaTeste : public teste::EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        sessao->BarraProgresso = &progresso;
        janela.NivelAcesso = 1;
        Esvazia(Plano());
    }
    planilha::Pasta& G() { return janela.Grade(); }
    void Parametros(int modo, std::initializer_list<int> opcoes) {
        ParametrosRelatorio& p = sessao->ParametrosRelatorio;
        p.Relatorio = 152;
        p.Modo = modo;
        DefineParametrosPadrao(*sessao, 152);
        // The mode is set again after the defaults, so the run uses the requested one whatever
        // DefineParametrosPadrao left there. The options are cleared for the same reason, and only
        // the listed ones are on.
        p.Modo = modo;
        p.OpcoesRelatorio.fill(0);
        for (int o : opcoes) p.OpcoesRelatorio[static_cast<size_t>(o)] = 1;
        // The parameters are also written into the workbook, so this comes after every change to
        // them; an option set later would be missing from the stored copy.
        GravaParametrosModelo(p, G());
    }
    long Executa() {
        // Starting at -1 keeps a run that never sets the last row from passing for a report with
        // rows. The callback always answers true, so no run here is stopped midway.
        long ultima = -1;
        MontaRelatorioColuna(*sessao, janela, [this] { return true; }, ultima);
        return ultima;
    }
    // The account must already exist, since the result of Seek is not checked. Index comes first
    // because Seek looks the value up in the current index.
    void DefineConta(long codigo, int campo, const Valor& v) {
        Plano().Index("PrimaryKey");
        Plano().Seek("=", {Valor(codigo)});
        Plano().Edit();
        Plano().Define(campo, v);
        Plano().Update();
    }
    std::string R(int r, int c) { return G().TextSRC(2, r, c); }

    ProgressoRoteiro progresso;
    JanelaModelo janela{152, "Modelo Coluna - [", ModeloInternoColuna()};
};

TEST_F(ModeloColunaTeste, LetrasDasColunas) {
    // Letters count in base 26 without a zero, so the cases sit on the edges: 52 is 1 x 26 + 26,
    // "AZ", and 53 is 2 x 26 + 1, "BA".
    const std::pair<int, const char*> casos[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {60, "BH"}};
    for (const auto& [c, l] : casos) EXPECT_EQ(LetrasColuna(c), l);
    // A first letter S, small or capital, is enough to mean yes and is written out as "Sim"; the
    // other texts tried give an empty mark.
    for (const char* s : {"sim", "S", "Sempre"}) EXPECT_EQ(TextoTotalColuna(s), "Sim") << s;
    for (const char* s : {"Não", "x", ""}) EXPECT_EQ(TextoTotalColuna(s), "") << s;
}

TEST_F(ModeloColunaTeste, GruposComLinhaVaziaOuQuebraDePagina) {
    IncluiConta(1, "00011", "1.1", "CAIXA", "A");
    IncluiConta(2, "00012", "1.2", "BANCOS", "A");
    IncluiConta(3, "00021", "2.1", "FORNECEDORES", "A");
    G().SetTextSRC(1, 1, 1, "Reduzido");
    G().SetTextSRC(1, 2, 1, "{P002}");
    G().SetTextSRC(1, 2, 2, "Total");
    G().SetTextSRC(1, 2, 3, "Saldo: {P011}");
    Parametros(2, {2});
    // Heading, accounts 1.1 and 1.2, an empty row where the classification passes from 1 to 2,
    // then 2.1: five rows.
    EXPECT_EQ(Executa(), 5);
    EXPECT_EQ(R(1, 1), "Reduzido");
    EXPECT_EQ(R(2, 1), "00011");
    EXPECT_EQ(R(3, 1), "00012");
    EXPECT_EQ(R(4, 1), "");
    EXPECT_EQ(R(5, 1), "00021");
    EXPECT_EQ(R(5, 2), "Total");  // no brace: as copied
    EXPECT_EQ(G().TipoSRC(2, 5, 3), planilha::TipoCelula::Numero);  // the code's value alone

    // With option 1 added, the group change becomes a page break before row 4 and the empty row
    // disappears, so the same three accounts end at row 4.
    Parametros(2, {1, 2});
    EXPECT_EQ(Executa(), 4);
    G().SetSheet(2);
    EXPECT_EQ(G().NextRowPageBreak(0), 4);
    EXPECT_EQ(R(4, 1), "00021");
    EXPECT_TRUE(Mensagens().empty());
}

TEST_F(ModeloColunaTeste, TotaisNasColunasMarcadas) {
    {
        db::Transacao t(*sessao->Conexao);
        for (int i = 1; i <= 57; ++i) {
            const std::string n = std::to_string(100 + i);
            IncluiConta(i, "0" + n, "1." + n, "CONTA " + n, "A");
        }
        t.Confirma();
    }
    G().SetTextSRC(1, 2, 3, "{P011}");
    G().SetTextSRC(1, 3, 3, "Sim");
    Parametros(2, {});
    // The 57 accounts fill rows 2 to 58 and the total takes row 59. Its formula must start at row
    // 2, below the heading, and stop at 58, or it would include itself.
    EXPECT_EQ(Executa(), 59);
    EXPECT_EQ(G().FormulaLocalSRC(2, 59, 3), "SOMA(C2:C58)");
    EXPECT_EQ(G().MaxRowS(2), 59);
}

TEST_F(ModeloColunaTeste, TotalDaColuna27) {
    IncluiConta(1, "00011", "1.1", "A", "A");
    IncluiConta(2, "00012", "1.2", "B", "A");
    IncluiConta(3, "00013", "1.3", "C", "A");
    // Column 27 is the first with two letters, so a formula built from a single letter would fail
    // here: three accounts in rows 2 to 4 must give AA2:AA4.
    G().SetTextSRC(1, 2, 27, "{P011}");
    G().SetTextSRC(1, 3, 27, "Sim");
    G().SetTextSRC(1, 3, 1, "Total geral");  // not "Sim": emptied
    Parametros(2, {});
    EXPECT_EQ(Executa(), 5);
    EXPECT_EQ(G().FormulaLocalSRC(2, 5, 27), "SOMA(AA2:AA4)");
    EXPECT_EQ(R(5, 1), "");
}

TEST_F(ModeloColunaTeste, LimiteDeLinhasTerminaOsRelatorio) {
    {
        db::Transacao t(*sessao->Conexao);
        for (int i = 1; i <= 500; ++i) {
            const std::string n = std::to_string(1000 + i);
            IncluiConta(i, n, "1." + n, "CONTA", "A");
        }
        t.Confirma();
    }
    sessao->MaxLinhasRelatorio = 100;
    G().SetTextSRC(1, 2, 1, "{P002}");
    G().SetTextSRC(1, 3, 1, "Sim");
    Parametros(2, {});
    // The heading counts towards the limit, so 100 rows hold 99 accounts and row 100 carries
    // number 1000 + 99 = 1099. No row is left for the total asked for in row 3, so row 100 has no
    // formula, yet the report still counts as finished.
    EXPECT_EQ(Executa(), 100);
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "100");
    EXPECT_EQ(G().MaxRowS(2), 100);
    EXPECT_EQ(R(100, 1), "1099");
    EXPECT_EQ(G().FormulaLocalSRC(2, 100, 1), "");
    EXPECT_TRUE(sessao->ModeloExecucao.RelatorioFinalizado);
}

// A limit kept in the preference file above the report sheet's rows: the run ends at the sheet's
// last row as at the limit, and the message tells the rows the report holds.
TEST_F(ModeloColunaTeste, LimiteAcimaDaPlanilhaTerminaNaUltimaLinha) {
    {
        db::Transacao t(*sessao->Conexao);
        for (int i = 1; i <= 16500; ++i) {
            const std::string n = std::to_string(10000 + i);
            IncluiConta(i, n, "1." + n, "CONTA", "A");
        }
        t.Confirma();
    }
    sessao->MaxLinhasRelatorio = 32767;
    G().SetTextSRC(1, 2, 1, "{P002}");
    Parametros(2, {});
    // The sheet's 16384 rows win over the limit of 32767. Row 1 is the heading, so the last row
    // holds account 10000 + 16383 = 26383, and nothing may reach the error log, as a write past
    // the sheet would.
    EXPECT_EQ(Executa(), 16384);
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "O relatório atingiu o limite de 16384 linhas: ele traz as linhas até esse limite.");
    EXPECT_EQ(R(16384, 1), "26383");
    EXPECT_TRUE(sessao->ModeloExecucao.RelatorioFinalizado);
}

TEST_F(ModeloColunaTeste, OpcoesDeContasSemMovimento) {
    IncluiConta(1, "00011", "1.1", "COM SALDO", "A");
    // Account 1 has an opening balance but no movement, and account 2 a March debit but no opening
    // balance, so each option can be told by which of the two it keeps.
    DefineConta(1, campos::Plano::SaldoInicial, Valor(100.0));
    IncluiConta(2, "00012", "1.2", "COM MOVIMENTO", "A");
    DefineConta(2, db::PosicaoMesPlano(3, db::ColunaMes::Debito), Valor(10.0));
    G().SetTextSRC(1, 2, 1, "{P002}");
    Parametros(2, {6});
    EXPECT_EQ(Executa(), 3);
    Parametros(2, {7});
    // Option 6 kept both accounts; option 7 keeps only the one with movement, so the opening
    // balance of account 1 does not count here.
    EXPECT_EQ(Executa(), 2);
    EXPECT_EQ(R(2, 1), "00012");
    Parametros(2, {8, 9});
    EXPECT_EQ(Executa(), 1);
    // The messages of all three runs add up in one list, so a single 2069 also proves that the
    // first two runs gave none.
    EXPECT_EQ(Mensagens(), std::vector<int>{2069});
}

TEST_F(ModeloColunaTeste, TiposDosCodigos) {
    G().SetTextSRC(1, 2, 1, "{P002}");
    G().SetTextSRC(1, 2, 2, "{L001}");
    // Account and entry codes cannot share a structure, as each report line stands for one kind of
    // record: the mode is 0 and message 48 says so.
    EXPECT_EQ(ModoRelatorioColuna(*sessao, janela), 0);
    EXPECT_EQ(Mensagens(), std::vector<int>{48});
    mensagens.Limpa();
    G().SetTextSRC(1, 2, 1, "{G020}");
    G().SetTextSRC(1, 2, 2, "{M001}");
    // Generic and message codes alone name no kind of record, so the mode is again 0, but this
    // time without a message.
    EXPECT_EQ(ModoRelatorioColuna(*sessao, janela), 0);
    EXPECT_TRUE(Mensagens().empty());
}

TEST_F(ModeloColunaTeste, LancamentosNaoContabilizadosELotesDoMes) {
    IncluiConta(1, "00011", "1.1", "CAIXA", "A");
    const long a = IncluiLancamento(3, 5, 1, 1, 1);
    const long b = IncluiLancamento(3, 6, 1, 1, 1);
    db::Tabela& l = *sessao->Fonte.TabLancamentos;
    l.Index("PrimaryKey");
    l.Seek("=", {Valor(a)});
    l.Edit();
    l.Define(campos::Lancamentos::Contabilizado, Valor("S"));
    l.Update();
    (void)b;
    G().SetTextSRC(1, 2, 1, "{L001}");
    Parametros(3, {11});
    // With option 11 one entry is left under the heading, and it is a, the one marked "S"; b, left
    // as inserted, drops out.
    EXPECT_EQ(Executa(), 2);
    EXPECT_EQ(G().NumberSRC(2, 2, 1), a);

    IncluiCapa(3, 1);
    G().SetTextSRC(1, 2, 1, "{T001}");
    Parametros(8, {});
    // The steps of the entries run are cleared, so the lot text looked for below can only come
    // from this run.
    progresso.passos.clear();
    EXPECT_GE(Executa(), 2);
    bool viu = false;
    for (const auto& p : progresso.passos) viu = viu || p.texto == "Lote 001 no mês de Março";
    EXPECT_TRUE(viu);
}

TEST_F(ModeloColunaTeste, CentroSomaAsContasAnaliticas) {
    sessao->PrimeiroDiaPeriodo = "01/03/2024";
    Esvazia(*sessao->Fonte.TabCentros);
    Esvazia(*sessao->Fonte.TabSaldosCentro);
    IncluiCentro("01.001");
    IncluiCentro("01.002");
    IncluiConta(1, "00011", "1.1", "A", "A");
    IncluiConta(2, "00012", "1.2", "B", "A");
    IncluiConta(3, "00010", "1", "SINTETICA", "S");
    // Builds one balance row for an account in a centre, with only the month columns given; the
    // others stay unset and must add nothing to the sums.
    auto saldo = [&](long conta, const std::string& centro, double inicial,
                     std::initializer_list<std::tuple<int, db::ColunaMes, double>> meses) {
        std::vector<std::pair<int, Valor>> linha{{campos::SaldoCentros::Codigo, Valor(conta)},
                                                 {campos::SaldoCentros::Centro, Valor(centro)},
                                                 {campos::SaldoCentros::SaldoInicial, Valor(inicial)}};
        for (const auto& [mes, coluna, v] : meses) {
            const Valor valor(v);
            linha.emplace_back(db::PosicaoMesSaldoCentros(mes, coluna), valor);
        }
        Insere(*sessao->Fonte.TabSaldosCentro, linha);
    };
    using db::ColunaMes;
    saldo(1, "01.001", 100, {{1, ColunaMes::Debito, 10}, {2, ColunaMes::Debito, 20}, {2, ColunaMes::Credito, 5},
                             {3, ColunaMes::Debito, 30}, {3, ColunaMes::Previsto, 77}});
    saldo(2, "01.001", 50, {{1, ColunaMes::Debito, 1}, {3, ColunaMes::Debito, 3}, {12, ColunaMes::Apuracao, 7}});
    saldo(3, "01.002", 999, {{3, ColunaMes::Debito, 999}});  // synthetic only: a line of zeros
    // Worked values for centre 01.001 with March as the period: C016 is the March debit, 30 + 3 =
    // 33; C014 the opening balances, 100 + 50 = 150; C015 the balance before March, 150 + 10 + 1 +
    // 20 - 5 = 176; C022 the January debit, 10 + 1 = 11; C093 the 7 placed in December.
    const char* codigos[] = {"{C001}", "{C016}", "{C014}", "{C015}", "{C022}", "{C093}", "{C094}", "{G020}"};
    for (int c = 1; c <= 8; ++c) G().SetTextSRC(1, 2, c, codigos[c - 1]);
    Parametros(9, {});
    EXPECT_EQ(Executa(), 3);
    EXPECT_EQ(R(2, 1), "01.001");
    const double esperado[] = {33, 150, 176, 11, 7, 0};
    for (int c = 2; c <= 7; ++c) EXPECT_EQ(G().NumberSRC(2, 2, c), esperado[c - 2]) << codigos[c - 1];
    EXPECT_EQ(R(2, 8), "03/2024");  // a generic code keeps its own value, not the March budget
    EXPECT_EQ(R(3, 1), "01.002");
    for (int c = 2; c <= 7; ++c) EXPECT_EQ(G().NumberSRC(2, 3, c), 0) << codigos[c - 1];
}

TEST_F(ModeloColunaTeste, CodigosEscolhidosELinhaDeTotal) {
    G().SetSheet(1);
    G().SetTextRC(1, 6, "Minha");
    G().SetActiveCell(9, 5);
    // Each choice is a four-character code, three digits and the heading. The codes go to row 2
    // from the active column on, here 5 to 7, whatever the active row is, and a heading already
    // typed in row 1, such as "Minha", is kept.
    InsereCodigosColunas(*sessao, janela, {"P002001Reduzido", "P003002Número", "P004003Descrição"});
    EXPECT_EQ(G().TextRC(2, 5), "{P002}");
    EXPECT_EQ(G().TextRC(2, 7), "{P004}");
    EXPECT_EQ(G().TextRC(1, 5), "Reduzido");
    EXPECT_EQ(G().TextRC(1, 6), "Minha");
    EXPECT_TRUE(janela.ModeloAlterado);

    janela.ModeloAlterado = false;
    AlternaTotalColuna(janela, 5);
    EXPECT_EQ(G().TextRC(3, 5), "Sim");
    AlternaTotalColuna(janela, 5);
    EXPECT_EQ(G().TextRC(3, 5), "");
    // Switching the total mark on and off does not flag the model as changed, unlike inserting
    // codes, which is why the flag is reset before the two calls.
    EXPECT_FALSE(janela.ModeloAlterado);

    G().SetSheet(2);
    InsereCodigosColunas(*sessao, janela, {"P011004Saldo"});
    // While the report sheet is current the tool must leave the structure alone, so column 5 keeps
    // the code from the first insertion.
    EXPECT_EQ(G().TextSRC(1, 2, 5), "{P002}");
}

TEST_F(ModeloColunaTeste, TrocaDeFolhaLevaALinha1EAsLarguras) {
    G().SetSheet(2);
    G().SetMaxCol(8);
    G().SetTextRC(1, 6, "Editado no relatório");
    G().SetColWidth(6, 3000);
    // Here the layout goes from the report back to the structure, so a heading or width edited on
    // sheet 2 is not lost; the call also leaves sheet 1 current.
    CopiaLeiautePlanilha(G(), 2, 1, true);
    EXPECT_EQ(G().Sheet(), 1);
    EXPECT_EQ(G().TextRC(1, 6), "Editado no relatório");
    EXPECT_EQ(G().ColWidth(6), 3000);
}

}  // namespace
}  // namespace ledra
