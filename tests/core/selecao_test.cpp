/*
 * Checks how a report's settings become ordered lists of accounts, batch covers, cost centres and
 * journal lines, and how such lists are laid out as keys on a workbook's third sheet. A test sets
 * the parameters through P(), runs a selection through a helper that also checks the returned
 * count, and compares the list, the messages and the recorded errors. The fixtures build on one
 * another, chart first, then covers, then journal lines, because the journal selection can be
 * filtered by the chosen accounts and batches. Parameters stay set from one case to the next
 * within a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SelecaoRelatorio.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/ParametrosRelatorio.h"
#include "platform/text/Formato.h"
#include "platform/workbook/Pasta.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using db::Valor;
using Codigos = std::vector<long>;
using Textos = std::vector<std::string>;

// A chart of three groups, every kind of selection mark, and a reduced code with letters:
//   1 ATIVO (S), 1.1 (S, "S"), 1.1.01 (S, "R"), 1.1.01.0001 CAIXA (A, "T"), 1.1.01.0002 BANCOS
//   (A, "+"), 2 (S, "-"), 2.1 (A, ""), 3, 3.1, 3.1.01, 3.1.01.0001, 3.1.01.0002 "3A01B".
class SelecaoTest : public teste::EmpresaAbertaTeste {
protected:
    // The internal codes 1 to 12 follow the order of the account numbers, so an expected list in
    // rising order means number order.
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Esvazia(Plano());
        struct {
            long codigo;
            const char* reduzido, *conta, *descricao, *tipo, *marca;
        } contas[] = {
            {1, "10000", "1", "ATIVO", "S", "N"},
            {2, "10010", "1.1", "CIRCULANTE", "S", "S"},
            {3, "10020", "1.1.01", "DISPONIVEL", "S", "R"},
            {4, "10030", "1.1.01.0001", "CAIXA", "A", "T"},
            {5, "10040", "1.1.01.0002", "BANCOS", "A", "+"},
            {6, "20000", "2", "PASSIVO", "S", "-"},
            {7, "20010", "2.1", "FORNECEDORES", "A", ""},
            {8, "30000", "3", "RECEITAS", "S", "N"},
            {9, "30010", "3.1", "VENDAS", "S", "N"},
            {10, "30020", "3.1.01", "MERCADORIAS", "S", "N"},
            {11, "30030", "3.1.01.0001", "VAREJO", "A", "N"},
            {12, "3A01B", "3.1.01.0002", "ATACADO", "A", "N"},
        };
        for (const auto& c : contas) {
            IncluiConta(c.codigo, c.reduzido, c.conta, c.descricao, c.tipo);
            // IncluiConta is not given the selection mark, so each row is found again by its code
            // and edited.
            Plano().Seek("=", {Valor(c.codigo)});
            Plano().Edit();
            Plano().Define(campos::Plano::Selecionado, Valor(c.marca));
            Plano().Update();
        }
        Plano().Index("PrimaryKey");
        // This is the L of the comments below: the rows in one column of keys on the sheet, and
        // the base of the limit on journal lines. Tests that need small numbers lower it.
        sessao->MaxLinhasRelatorio = 8000;
    }

    ParametrosRelatorio& P() { return sessao->ParametrosRelatorio; }

    // Writes the text byte for byte, so the line ends and quotes of a case reach the reader as
    // given, and returns the path to put in the parameters.
    std::string Lista(const std::string& nome, const std::string& conteudo) {
        const auto caminho = raiz.Base() / nome;
        teste::RaizTemporaria::GravaBytes(caminho, conteudo);
        return caminho.string();
    }

    // Reduced and internal codes are parallel lists, where position k of both belongs to the same
    // account, so their sizes must agree.
    Codigos Contas() {
        ContasRelatorio c;
        const long n = SelecionaContasRelatorio(*sessao, c);
        EXPECT_EQ(n, c.Quantidade());
        EXPECT_EQ(c.Reduzidos.size(), c.Codigos.size());
        return c.Codigos;
    }
    // Each text is the batch in three digits followed by the month in two: "00503" is batch 5 of
    // March.
    Textos Lotes() {
        Textos t;
        const long n = SelecionaLotesRelatorio(*sessao, t);
        EXPECT_EQ(n, static_cast<long>(t.size()));
        return t;
    }
    Textos Centros() {
        Textos t;
        const long n = SelecionaCentrosRelatorio(*sessao, t);
        EXPECT_EQ(n, static_cast<long>(t.size()));
        return t;
    }
    // The flags switch on the account and batch filters, which then use the selection modes set in
    // P(). The result holds record numbers, not positions.
    Codigos Lancamentos(bool contas, bool lotes) {
        Codigos r;
        const long n = SelecionaLancamentosRelatorio(*sessao, contas, lotes, r);
        EXPECT_EQ(n, static_cast<long>(r.size()));
        return r;
    }
    // Keeps the text dates and the serials in step. Dates must be dd/mm/yyyy with two-digit day
    // and month, since the parts are cut by position: "31/03/2024" gives month 3 and day 31. The
    // serials take their year from kAno, not from the text.
    void Periodo(const std::string& inicio, const std::string& fim) {
        P().DataInicial = inicio;
        P().DataFinal = fim;
        P().SerialInicial = SerialDeDia(kAno, std::stoi(inicio.substr(3, 2)), std::stoi(inicio.substr(0, 2)));
        P().SerialFinal = SerialDeDia(kAno, std::stoi(fim.substr(3, 2)), std::stoi(fim.substr(0, 2)));
    }
    void Niveis(int grupo, int de, int ate) {
        P().GrauInicial[static_cast<size_t>(grupo)] = de;
        P().GrauFinal[static_cast<size_t>(grupo)] = ate;
    }
};

// ---------------------------------------------------------------- accounts

TEST_F(SelecaoTest, AccountsByModeAndOrder) {
    // Description order rearranges accounts under the same parent only: BANCOS (5) goes before
    // CAIXA (4) and ATACADO (12) before VAREJO (11), while the groups stay in place. A range must
    // start at an existing account, but its end may be any number: "3.0" falls between 3 and 3.1,
    // so the range stops after account 8.
    struct Caso {
        const char* nome;
        int modo;
        bool porDescricao;
        const char* inicial, *final;
        Codigos esperado;
    } casos[] = {
        {"all by number", 1, false, "", "", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"all by description", 1, true, "", "", {1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 12, 11}},
        {"marked S R T", 4, false, "", "", {2, 3, 4}},
        {"range", 3, false, "1.1.01", "2.1", {3, 4, 5, 6, 7}},
        {"range to a number that is no account", 3, false, "1.1.01.0002", "3.0", {5, 6, 7, 8}},
        {"range from a number that is no account", 3, false, "1.1.02", "3", {}},
        // In description order the walk ends at the first account beyond the end (BANCOS).
        {"range by description", 3, true, "1.1.01", "1.1.01.0001", {3}},
        {"unknown mode", 7, false, "", "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        P().SelecaoContas = c.modo;
        P().OpcoesRelatorio[13] = c.porDescricao ? 1 : 0;
        P().ContaInicial = c.inicial;
        P().ContaFinal = c.final;
        EXPECT_EQ(Contas(), c.esperado);
        // The selection leaves the chart on the index it walked, and this is how the test sees
        // which order was used.
        EXPECT_EQ(Plano().Index(), c.porDescricao ? "ContaDes" : "Conta");
    }
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_TRUE(erros.registros.empty());
}

TEST_F(SelecaoTest, GroupsAndLevelLimits) {
    P().GrupoMarcado[3] = 1;
    // Group 3 has its levels at 3, 3.1, 3.1.01 and the accounts below, so limits 2 to 3 keep codes
    // 9 and 10. Report 118 ignores the limits and takes the whole group.
    Niveis(3, 2, 3);
    struct Caso {
        const char* nome;
        int modo, relatorio;
        Codigos esperado;
    } casos[] = {
        {"groups, levels 2 to 3", 5, 0, {9, 10}},
        {"profit and loss takes every level", 5, 118, {8, 9, 10, 11, 12}},
        {"all ignores the limits", 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        P().SelecaoContas = c.modo;
        P().Relatorio = c.relatorio;
        EXPECT_EQ(Contas(), c.esperado);
    }
    // Limits 0 and 0 everywhere: the list, range, marked and group modes select nothing.
    for (int g = 0; g <= 9; ++g) Niveis(g, 0, 0);
    P().ContaInicial = "1";
    P().ContaFinal = "9";
    // The listed codes exist, the range covers the chart, some accounts are marked and group 3 is
    // still chosen, so only the level limits can empty these results.
    P().ListaContas = Lista("contas.lst", "[PLANO]\r\n10000,10010\r\n");
    for (int modo : {2, 3, 4, 5}) {
        SCOPED_TRACE(modo);
        P().SelecaoContas = modo;
        P().Relatorio = 0;
        EXPECT_EQ(Contas(), Codigos{});
    }
}

TEST_F(SelecaoTest, AccountListFile) {
    // Limits group 1 to three levels. This is why 10030, an account of the fourth level, drops out
    // of a list that names it, while 30030 in group 3 passes.
    Niveis(1, 1, 3);
    // The first line must be the header, with blanks and double quotes around it allowed. Items
    // also lose a leading apostrophe and match in either case: "'3a01b" in quotes finds 3A01B,
    // code 12. A quoted "30000,30010" is one item that matches no account, so only 30020 is found.
    // Repeated accounts keep their first place.
    struct Caso {
        const char* nome;
        std::string conteudo;
        Codigos esperado;
        std::vector<int> mensagens;
    } casos[] = {
        {"items in file order", "[PLANO]\r\n30030,10000\r\n20010\r\n", {11, 1, 7}, {}},
        {"blanks, quotes, apostrophe, small letters",
         "  [PLANO]  \r\n  \"20000\" , '30010,\"'3a01b\"\r\n'10010\r\n", {6, 9, 12, 2}, {}},
        {"a comma inside quotes is part of the item", "\"[PLANO]\"\n\"30000,30010\",30020\n", {10}, {}},
        {"unknown codes and empty items passed over", "[PLANO]\r\nXXXXX,,99999\r\n\r\n30000,\r\n", {8}, {}},
        {"levels of the group apply", "[PLANO]\r\n10030,10020,10000\r\n", {3, 1}, {}},
        {"an account named twice is taken once", "[PLANO]\r\n30030,10000,30030\r\n'10000,\"30030\"\r\n", {11, 1}, {}},
        {"header case counts", "[plano]\r\n10000\r\n", {}, {1422}},
        {"header with an apostrophe", "'[PLANO]\r\n10000\r\n", {}, {1422}},
        {"another list's header", "[CENTROS]\r\n10000\r\n", {}, {1422}},
        {"empty file", "", {}, {1422}},
    };
    P().SelecaoContas = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Recorded messages add up over calls, so each case starts from an empty record.
        mensagens.Limpa();
        P().ListaContas = Lista("contas.lst", c.conteudo);
        EXPECT_EQ(Contas(), c.esperado);
        EXPECT_EQ(Mensagens(), c.mensagens);
    }
    EXPECT_TRUE(erros.registros.empty());
}

TEST_F(SelecaoTest, MissingListFileIsReportedAsAnError) {
    P().SelecaoContas = 2;
    P().ListaContas = (raiz.Base() / "nao-existe.lst").string();
    EXPECT_EQ(Contas(), Codigos{});
    EXPECT_TRUE(Mensagens().empty());
    // A list that cannot be opened goes to the error record and shows no message, while a wrong
    // header does the opposite.
    ASSERT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(erros.registros[0].numero, 53);
    EXPECT_EQ(erros.registros[0].descricao, "");
}

TEST_F(SelecaoTest, EmptyChartSelectsNothingAndOpensNoFile) {
    Esvazia(Plano());
    // Opening this missing file in mode 2 would record an error, so the empty error record at the
    // end shows that an empty chart ends the selection first. All groups are marked so that mode 5
    // has nothing else to stop it.
    P().ListaContas = (raiz.Base() / "nao-existe.lst").string();
    P().GrupoMarcado.fill(1);
    for (int modo = 1; modo <= 5; ++modo) {
        SCOPED_TRACE(modo);
        P().SelecaoContas = modo;
        EXPECT_EQ(Contas(), Codigos{});
    }
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_TRUE(erros.registros.empty());
}

TEST_F(SelecaoTest, ManyAccountsKeepEveryPairAndLayOutWithoutOverlap) {
    // 8,001 accounts with L = 8,000.
    Esvazia(Plano());
    sessao->Conexao->BeginTrans();
    for (long c = 1; c <= 8001; ++c) IncluiConta(c, Format(c, "00000"), "1.1.01." + Format(c, "00000"), "X", "A");
    sessao->Conexao->CommitTrans();
    P().SelecaoContas = 1;
    ContasRelatorio contas;
    ASSERT_EQ(SelecionaContasRelatorio(*sessao, contas), 8001);
    planilha::Pasta pasta;
    pasta.SetNumSheets(3);
    GravaChavesAuxiliar(pasta, 8000, contas);
    // Keys run down a column and then on to the next: position k, from 0, goes to row k % L + 1
    // and column 3 + k / L. Position 7999 is row 8000 of column 3, and position 8000 is row 1 of
    // column 4. Internal codes follow the same pattern from column 11.
    EXPECT_EQ(pasta.TextSRC(3, 8000, 3), contas.Reduzidos[7999]);
    EXPECT_EQ(pasta.TextSRC(3, 1, 4), contas.Reduzidos[8000]);
    EXPECT_EQ(pasta.NumberSRC(3, 8000, 11), contas.Codigos[7999]);
    EXPECT_EQ(pasta.NumberSRC(3, 1, 12), contas.Codigos[8000]);
    EXPECT_EQ(pasta.TextSRC(3, 2, 4), "");
    // Sheet columns 1 and 2 belong to the framework.
    EXPECT_EQ(pasta.TextSRC(3, 1, 1), "");
    EXPECT_EQ(pasta.TextSRC(3, 1, 2), "");
}

TEST_F(SelecaoTest, BeyondEightColumnsTheCodesMoveRightOfTheReducedCodes) {
    // With L = 2, 17 accounts need 9 columns of reduced codes (3 to 11): the internal codes
    // start in column 12 instead of 11, where the ninth column of reduced codes lies.
    struct Caso {
        // The codes start at column 11 or just after the last reduced-code column, whichever is
        // further right. With L = 2, 16 accounts fill columns 3 to 10 and leave 11 free; 20
        // accounts fill 3 to 12 and push the codes to 13.
        long quantidade;
        int coluna;
    } casos[] = {{1, 11}, {16, 11}, {17, 12}, {20, 13}};
    for (const Caso& c : casos) EXPECT_EQ(ColunaCodigosContas(c.quantidade, 2), c.coluna) << c.quantidade;

    ContasRelatorio contas;
    for (long k = 1; k <= 17; ++k) {
        contas.Reduzidos.push_back("R" + std::to_string(k));
        contas.Codigos.push_back(k * 10);
    }
    planilha::Pasta pasta;
    pasta.SetNumSheets(3);
    GravaChavesAuxiliar(pasta, 2, contas);
    EXPECT_EQ(pasta.TextSRC(3, 1, 11), "R17");
    EXPECT_EQ(pasta.NumberSRC(3, 1, 12), 10);
    // The 17th code is at position 16: row 16 % 2 + 1 = 1, column 12 + 16 / 2 = 20.
    EXPECT_EQ(pasta.NumberSRC(3, 1, 20), 170);
    EXPECT_EQ(pasta.TextSRC(3, 2, 11), "");
}

// ---------------------------------------------------------------- batch covers

class LotesTest : public SelecaoTest {
protected:
    void SetUp() override {
        SelecaoTest::SetUp();
        Esvazia(*sessao->Fonte.TabCapaLote);
        // Batch 5 has covers in January, March and April but none in February, and the April cover
        // lies outside the default period. Both gaps matter to the expected lists below.
        for (auto [mes, lote] : std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 5}, {2, 1}, {2, 2}, {3, 5}, {3, 12}, {4, 5}})
            IncluiCapa(mes, lote);
        Periodo("01/01/2024", "31/03/2024");
    }
};

TEST_F(LotesTest, CoversByMode) {
    // Mode 1 lists month by month and, within a month, by batch; mode 3 goes batch by batch and
    // then by month. The period counts in whole months: 10 to 20 February brings every February
    // cover.
    struct Caso {
        const char* nome;
        int modo;
        const char* inicio, *fim;
        int de, ate;
        Textos esperado;
    } casos[] = {
        {"all of the period", 1, "01/01/2024", "31/03/2024", 0, 0,
         {"00101", "00201", "00501", "00102", "00202", "00503", "01203"}},
        {"all of February", 1, "10/02/2024", "20/02/2024", 0, 0, {"00102", "00202"}},
        {"range by batch then month", 3, "01/01/2024", "29/02/2024", 1, 2, {"00101", "00102", "00201", "00202"}},
        {"range of one batch", 3, "01/03/2024", "31/03/2024", 12, 12, {"01203"}},
        {"range past the batch numbers", 3, "01/01/2024", "31/01/2024", 5, 32000, {"00501"}},
        {"unknown mode", 4, "01/01/2024", "31/03/2024", 0, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        P().SelecaoLotes = c.modo;
        P().LoteInicial = c.de;
        P().LoteFinal = c.ate;
        Periodo(c.inicio, c.fim);
        EXPECT_EQ(Lotes(), c.esperado);
    }
    EXPECT_TRUE(Mensagens().empty());
}

TEST_F(LotesTest, BatchListFile) {
    // An item is read by its last three characters: "Lote012" and 012 both mean batch 12, and
    // 99002 means batch 2. It brings that batch's covers in the months of the period, so 005 gives
    // January and March but not April. A repeated batch adds nothing.
    struct Caso {
        const char* nome;
        std::string conteudo;
        Textos esperado;
        std::vector<int> mensagens;
    } casos[] = {
        {"each item by month", "[LOTES]\r\n005\r\n", {"00501", "00503"}, {}},
        {"items in file order", "[LOTES]\r\n012,\"Lote 001\"\r\n", {"01203", "00101", "00102"}, {}},
        {"last three characters", "[LOTES]\r\n'99002\r\nLote012\r\n", {"00201", "00202", "01203"}, {}},
        {"no batch number below 0", "[LOTES]\r\n-05\r\n", {}, {}},
        {"a batch named twice is taken once", "[LOTES]\r\n005,012,'005\r\nLote005\r\n", {"00501", "00503", "01203"}, {}},
        {"another list", "[CENTROS]\r\n005\r\n", {}, {22}},
    };
    P().SelecaoLotes = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.Limpa();
        P().ListaLotes = Lista("lotes.lst", c.conteudo);
        EXPECT_EQ(Lotes(), c.esperado);
        EXPECT_EQ(Mensagens(), c.mensagens);
        if (!mensagens.chamadas.empty()) {
            EXPECT_EQ(mensagens.chamadas[0].textos[0], "Não é uma lista de Capa de Lotes");
        }
    }
}

TEST_F(LotesTest, BatchZeroOfAMonthIsCreatedWhenAsked) {
    P().SelecaoLotes = 3;
    P().LoteInicial = 0;
    P().LoteFinal = 0;
    Periodo("01/01/2024", "29/02/2024");
    // The fixture has no cover for batch 0, so this selection writes to the table: it adds one for
    // each month of the period and returns them.
    EXPECT_EQ(Lotes(), (Textos{"00001", "00002"}));
    EXPECT_TRUE(LocalizaCapaLote(*sessao, 1, 2, 0, true));
}

TEST_F(LotesTest, EmptyTableSelectsNothing) {
    Esvazia(*sessao->Fonte.TabCapaLote);
    for (int modo : {1, 2, 3}) {
        P().SelecaoLotes = modo;
        P().ListaLotes = (raiz.Base() / "nao-existe.lst").string();
        EXPECT_EQ(Lotes(), Textos{});
    }
    EXPECT_TRUE(erros.registros.empty());
    // With no covers at all the selection ends before it creates or opens anything: the table
    // stays empty and the missing list file causes no error.
    EXPECT_TRUE(sessao->Fonte.TabCapaLote->Vazia());
}

// ---------------------------------------------------------------- cost centres

TEST_F(SelecaoTest, CentresByMode) {
    // Added out of order, so the sorted result must come from the selection. The expected lists
    // also hold "00" and "00.000", which the company already has.
    for (const char* c : {"02.001", "01.002", "01.001"}) IncluiCentro(c);
    struct Caso {
        const char* nome;
        int modo;
        std::string lista;
        Textos esperado;
        std::vector<int> mensagens;
    } casos[] = {
        {"all", 1, "", {"00", "00.000", "01.001", "01.002", "02.001"}, {}},
        {"range", 3, "", {"01.001", "01.002"}, {}},
        {"list in file order", 2, "[CENTROS]\r\n02.001,'01.001\r\n 99.999 \r\n\"00\"\r\n", {"02.001", "01.001", "00"}, {}},
        {"a centre named twice is taken once", 2, "[CENTROS]\r\n02.001,01.001,'02.001\r\n01.001\r\n", {"02.001", "01.001"}, {}},
        {"another list", 2, "[PLANO]\r\n02.001\r\n", {}, {22}},
        {"unknown mode", 0, "", {}, {}},
    };
    // Neither limit is an existing centre. Unlike the account range, this one starts at the next
    // centre found, 01.001.
    P().CentroInicial = "01.000";
    P().CentroFinal = "01.999";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.Limpa();
        P().SelecaoCentros = c.modo;
        P().ListaCentros = Lista("centros.lst", c.lista);
        EXPECT_EQ(Centros(), c.esperado);
        EXPECT_EQ(Mensagens(), c.mensagens);
        if (!mensagens.chamadas.empty()) {
            // Batches and centres share message 22, so only the text tells which list was wrong.
            EXPECT_EQ(mensagens.chamadas[0].textos[0], "Não é uma lista de Centros de Custo");
        }
    }
    Esvazia(*sessao->Fonte.TabCentros);
    P().SelecaoCentros = 1;
    EXPECT_EQ(Centros(), Textos{});
}

// ---------------------------------------------------------------- journal lines

class LancamentosTest : public LotesTest {
protected:
    void SetUp() override {
        LotesTest::SetUp();
        Esvazia(*sessao->Fonte.TabLancamentos);
        // The arguments are month, day, batch and the accounts of the two sides. Lines go in out
        // of order, and each name gives its month, day and batch. The ones called antes and depois
        // fall just outside the period, on 10 January and 11 March.
        antes = IncluiLancamento(1, 10, 1, 4, 7);
        jan15b2 = IncluiLancamento(1, 15, 2, 4, 11);
        jan15b1 = IncluiLancamento(1, 15, 1, 5, 7);
        fev20b5 = IncluiLancamento(2, 20, 5, 11, 4);
        fev3b1 = IncluiLancamento(2, 3, 1, 7, 11);
        mar10b2 = IncluiLancamento(3, 10, 2, 7, 5);
        depois = IncluiLancamento(3, 11, 1, 4, 7);
        Periodo("15/01/2024", "10/03/2024");
        P().SelecaoContas = 1;
        P().SelecaoLotes = 1;
    }
    long antes = 0, jan15b2 = 0, jan15b1 = 0, fev20b5 = 0, fev3b1 = 0, mar10b2 = 0, depois = 0;
};

TEST_F(LancamentosTest, PeriodInMonthDayBatchOrderWithTheFilters) {
    // Lines sort by month, day and batch: batch 1 of 15 January comes before batch 2, although it
    // was added later.
    EXPECT_EQ(Lancamentos(false, false), (Codigos{jan15b1, jan15b2, fev3b1, fev20b5, mar10b2}));
    EXPECT_EQ(sessao->Fonte.TabLancamentos->Index(), "MêsDiaLote");

    // Accounts marked S, R, T: 2, 3 and 4; a line passes by either side.
    P().SelecaoContas = 4;
    // One line has account 4 on its first side and the other on its second. The line with accounts
    // 5 and 7 is left out.
    EXPECT_EQ(Lancamentos(true, false), (Codigos{jan15b2, fev20b5}));

    // Batch 5 chosen through January's cover admits batch 5 in February, which has no cover 5.
    P().SelecaoLotes = 2;
    P().ListaLotes = Lista("lotes.lst", "[LOTES]\r\n005\r\n");
    Periodo("01/01/2024", "31/01/2024");
    // Only the text dates are widened here; the serials stay in January. The lines follow the text
    // dates, since the one chosen is from 20 February.
    P().DataFinal = "10/03/2024";
    P().DataInicial = "15/01/2024";
    EXPECT_EQ(Lancamentos(false, true), (Codigos{fev20b5}));
    // Both filters.
    P().ListaLotes = Lista("lotes.lst", "[LOTES]\r\n002\r\n005\r\n");
    // The March line is in batch 2 but has accounts 7 and 5, so it passes the batch filter and
    // fails the account filter. A line must pass both.
    EXPECT_EQ(Lancamentos(true, true), (Codigos{jan15b2, fev20b5}));
    EXPECT_TRUE(Mensagens().empty());
}

TEST_F(LancamentosTest, EmptyFiltersAndEmptyPeriod) {
    // A filter that ends up empty stops the selection with its own message, 115 for accounts or
    // 1118 for batches. When the list itself is wrong, the list reader's message comes first, as
    // in 1422 and then 115. The list of a filter that is switched off is not read: it is empty in
    // these cases and brings no message.
    struct Caso {
        const char* nome;
        bool contas, lotes;
        std::string listaContas, listaLotes;
        std::string inicio;
        std::vector<int> mensagens;
    } casos[] = {
        {"no account chosen", true, false, "[PLANO]\r\n99999\r\n", "", "15/01/2024", {115}},
        {"wrong account list", true, false, "[LOTES]\r\n", "", "15/01/2024", {1422, 115}},
        {"no cover chosen", false, true, "", "[LOTES]\r\n077\r\n", "15/01/2024", {1118}},
        {"wrong batch list", false, true, "", "[PLANO]\r\n", "15/01/2024", {22, 1118}},
        // No line at or after the start: nothing selected, no filter built, no message.
        {"nothing from the start", true, true, "[LOTES]\r\n", "[PLANO]\r\n", "12/03/2024", {}},
    };
    P().SelecaoContas = 2;
    P().SelecaoLotes = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.Limpa();
        P().ListaContas = Lista("contas.lst", c.listaContas);
        P().ListaLotes = Lista("lotes.lst", c.listaLotes);
        P().DataInicial = c.inicio;
        P().DataFinal = "31/12/2024";
        EXPECT_EQ(Lancamentos(c.contas, c.lotes), Codigos{});
        EXPECT_EQ(Mensagens(), c.mensagens);
    }
    // Holds because the last case is the one without messages; it leaves the record empty for the
    // call below.
    EXPECT_EQ(mensagens.chamadas.size(), 0u);
    P().DataInicial = "15/01/2024";
    P().ListaContas = Lista("contas.lst", "[PLANO]\r\n99999\r\n");
    Lancamentos(true, false);
    EXPECT_EQ(mensagens.chamadas.at(0).textos[0], "Verifique as contas selecionadas.");
}

TEST_F(LancamentosTest, MoreThanTenTimesTheRowLimitStopsWithMessage65) {
    sessao->MaxLinhasRelatorio = 2;
    Periodo("01/01/2024", "31/12/2024");
    Esvazia(*sessao->Fonte.TabLancamentos);
    Codigos todos;
    // The limit is 10 x L = 20, so 25 lines go over it by five. The first 20 are still returned,
    // and the message carries L itself, "2".
    for (int i = 0; i < 25; ++i) todos.push_back(IncluiLancamento(6, 1 + i, 0, 4, 7));
    const Codigos r = Lancamentos(false, false);
    EXPECT_EQ(r, Codigos(todos.begin(), todos.begin() + 20));
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "2");

    // Exactly 10 x L lines: no message.
    mensagens.Limpa();
    sessao->MaxLinhasRelatorio = 3;
    Periodo("01/06/2024", "30/06/2024");
    // With L = 3 the limit is 30, so all 25 lines come back.
    EXPECT_EQ(Lancamentos(false, false).size(), 25u);
    EXPECT_TRUE(Mensagens().empty());

    // On the sheet the keys fill columns 3 to 12.
    sessao->MaxLinhasRelatorio = 2;
    planilha::Pasta pasta;
    pasta.SetNumSheets(3);
    GravaChavesAuxiliar(pasta, 2, r);
    EXPECT_EQ(pasta.NumberSRC(3, 1, 3), r[0]);
    // Twenty keys in columns of two rows take ten columns: position 19 is row 19 % 2 + 1 = 2,
    // column 3 + 19 / 2 = 12.
    EXPECT_EQ(pasta.NumberSRC(3, 2, 12), r[19]);
}

TEST_F(LancamentosTest, AccountFilterHoldsEveryChosenAccountUpToTheLimit) {
    // 9,000 accounts with L = 8,000: the account of the last one still filters.
    Esvazia(Plano());
    sessao->Conexao->BeginTrans();
    // Zero padding makes the order of the account numbers match that of the codes, so account 9000
    // is the last one chosen, well past position 8000.
    for (long c = 1; c <= 9000; ++c) IncluiConta(c, Format(c, "00000"), "1.1.01." + Format(c, "00000"), "X", "A");
    sessao->Conexao->CommitTrans();
    Esvazia(*sessao->Fonte.TabLancamentos);
    const long ultimo = IncluiLancamento(2, 1, 0, 0, 9000);
    // Account 9001 does not exist yet, so this line must be filtered out for now.
    IncluiLancamento(2, 2, 0, 0, 9001);
    P().SelecaoContas = 1;
    EXPECT_EQ(Lancamentos(true, false), Codigos{ultimo});
    EXPECT_TRUE(Mensagens().empty());

    // More than 16,300 accounts: message 1341.
    sessao->Conexao->BeginTrans();
    // Brings the chart to 16,301 accounts, one above the limit. The selection then returns nothing
    // at all, not a shortened list.
    for (long c = 9001; c <= 16301; ++c) IncluiConta(c, Format(c, "00000"), "2.1.01." + Format(c, "00000"), "X", "A");
    sessao->Conexao->CommitTrans();
    EXPECT_EQ(Lancamentos(true, false), Codigos{});
    EXPECT_EQ(Mensagens(), std::vector<int>{1341});
    mensagens.Limpa();
    // Makes the last account the current row for Delete. That leaves 16,300, which is still
    // accepted, and since account 9001 now exists, both lines pass.
    ASSERT_TRUE(LocalizaConta(*sessao, Valor(16301L), 3, true));
    Plano().Delete();
    EXPECT_EQ(Lancamentos(true, false).size(), 2u);
    EXPECT_TRUE(Mensagens().empty());
}

}  // namespace
}  // namespace ledra
