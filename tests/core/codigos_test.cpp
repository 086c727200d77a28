/*
 * Exercises the expansion of short codes, a letter and an item number, into report texts or
 * numbers, and the replacement of such codes in braces inside longer texts. The fixture opens a
 * company in March 2024, fixes the clock and prepares three accounts. Each test then sets rows or
 * month arrays and expands codes through X, which joins the returned text with the two results
 * left in the session, CodigoNumerico and ValorRetorno. Many codes read the current row of a
 * table, so a test has to position that row first. Some codes also move the chart or change the
 * memorised value, which makes their order matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Codigos.h"
#include "core/Formulas.h"
#include "core/Saldos.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using db::ColunaMes;
using db::PosicaoMesPlano;
using db::Valor;

// A snapshot of one expansion. The flag and the value are copied out of the session because the
// next expansion overwrites both.
struct Resultado {
    std::string texto;
    bool numerico;
    double valor;
};

// Company 7, March 2024, with a chart of three accounts in the asset group (the root "1", the
// synthetic 1.1 and the analytic 1.1.1.01.0001 "Caixa") and none in the others.
class CodigosTest : public teste::EmpresaAbertaTeste {
protected:
    // SetUp inserts only accounts 2 and 3. Account 1 must already exist once the base SetUp has
    // run, since DefineValores asserts that it finds it.
    static constexpr long kRaiz = 1, kCirculante = 2, kCaixa = 3;

    // The base SetUp has to come first, as it provides the session and tables used here. The clock
    // returns a day serial whose fraction is the time: 14:07:09 is 50829 of 86400 seconds. Its
    // date lies in another month and year than the active period, so an item that reads the wrong
    // one of the two shows up.
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Sessao& s = *sessao;
        s.PrimeiroDiaPeriodo = "01/03/2024";
        s.PeriodoAtual = "03/2024";
        s.TextosMoeda = {"R$", "Real", "Reais", "Centavo", "Centavos", " "};
        // 05/05/2025, a Monday, 14:07:09
        s.RelogioSistema = [] { return SerialDeDia(2025, 5, 5) + (14 * 3600 + 7 * 60 + 9) / 86400.0; };
        IncluiConta(kCirculante, "10010", "1.1", "CIRCULANTE", "S");
        IncluiConta(kCaixa, "10020", "1.1.1.01.0001", "Caixa", "A");
        // The root: opening 1000, March debits 500 and credits 200 -> 1300 at the end of March.
        DefineValores(kRaiz, 1000, 500, 200);
        // Caixa: opening 100, March debits 250 and credits 50 -> 300.
        DefineValores(kCaixa, 100, 250, 50);
        // Tests that look at the recorded messages start from an empty list, whatever the setup
        // raised.
        mensagens.Limpa();
    }

    // Writes the opening balance and the March amounts straight into the account's chart row.
    // Nothing is carried to parent accounts, so the root's figures and Caixa's are independent.
    // The session's month arrays are not reloaded here, and the chart stays on this account: call
    // PosicionaConta afterwards when a code has to see the new figures.
    void DefineValores(long conta, double inicial, double debitoMarco, double creditoMarco) {
        // A failed ASSERT_TRUE leaves only this helper. That keeps Edit away from a wrong row, but
        // the calling test still goes on.
        ASSERT_TRUE(LocalizaConta(*sessao, Valor(conta), 3, true));
        Plano().Edit();
        Plano().Define(campos::Plano::SaldoInicial, Valor(inicial));
        Plano().Define(PosicaoMesPlano(3, ColunaMes::Debito), Valor(debitoMarco));
        Plano().Define(PosicaoMesPlano(3, ColunaMes::Credito), Valor(creditoMarco));
        Plano().Update();
    }

    // The account made current with its month figures loaded, as a report row does it.
    void PosicionaConta(long conta) {
        ASSERT_TRUE(LocalizaConta(*sessao, Valor(conta), 3, true));
        // Has to follow the search, because the figures loaded are those of the row it made
        // current. For Caixa the March balance becomes 100 + 250 - 50 = 300, the value P017 then
        // gives.
        CarregaMesesConta(*sessao, 0);
    }

    Resultado X(const std::string& codigo) {
        // The expansion runs in a statement of its own, before the session fields are read, since
        // it is what sets them.
        std::string t = ExpandeCodigo(*sessao, codigo, false);
        return {t, sessao->CodigoNumerico, sessao->ValorRetorno};
    }

    // Changes the current row of the table, so the caller must have positioned it. Each pair is a
    // field position and its new value.
    void Edita(db::Tabela& t, const std::vector<std::pair<int, Valor>>& linha) {
        t.Edit();
        for (const auto& [p, v] : linha) t.Define(p, v);
        t.Update();
    }

    // Checks a table of text items (not numeric) on the current rows.
    void EsperaTextos(const std::vector<std::pair<std::string, std::string>>& casos) {
        // Codes run in the order listed, which matters for those that act on the session: G061
        // returns an empty text but changes ValorMemorizado. Checking the flag and the value too
        // shows that a number from an earlier code doesn't linger.
        for (const auto& [codigo, esperado] : casos) {
            const Resultado r = X(codigo);
            EXPECT_EQ(r.texto, esperado) << codigo;
            EXPECT_FALSE(r.numerico) << codigo;
            EXPECT_EQ(r.valor, 0) << codigo;
        }
    }
};

TEST_F(CodigosTest, LetterAndItemAreReadLooselyAndUnknownCodesGiveNothing) {
    ASSERT_TRUE(LocalizaEmpresa(*sessao, 1, kEmpresa, "", true));
    // A numeric expansion first, so that a later empty one must clear ValorRetorno.
    sessao->SaldoAcumuladoMes[3] = 7;
    // The item is the number at the start of what follows the letter. Case and a blank in between
    // don't matter, and whatever comes after the digits is ignored, so "E4.4" and "E004x" both
    // mean item 4.
    for (const char* codigo : {"E004", "e004", "E4", "E 4", "E4.4", "E004x"}) {
        ASSERT_EQ(X("P017").valor, 7);
        const Resultado r = X(codigo);
        EXPECT_EQ(r.texto, "Empresa Sete Comércio Ltda") << codigo;
        EXPECT_FALSE(r.numerico) << codigo;
        EXPECT_EQ(r.valor, 0) << codigo;
    }
    // The list mixes a missing item, an unknown or missing letter, a negative number, and item
    // numbers that fall in gaps or past the end of a letter's range, such as P012 between P011 and
    // P013. They all end as an empty text that is not numeric; none raises an error.
    for (const char* codigo : {"E", "X001", "", "E999", "E029", "E-4", "E99999", "1004", "P010", "P012", "P092",
                               "P095", "G002", "G080", "L099", "T020", "C094"}) {
        ASSERT_TRUE(X("P017").numerico);
        const Resultado r = X(codigo);
        EXPECT_EQ(r.texto, "") << codigo;
        EXPECT_FALSE(r.numerico) << codigo;
        EXPECT_EQ(r.valor, 0) << codigo;
    }
}

TEST_F(CodigosTest, CompanyItemsReadTheEmpresasAndFontesRows) {
    Sessao& s = *sessao;
    ASSERT_TRUE(LocalizaEmpresa(s, 1, kEmpresa, "", true));
    Edita(*s.TabEmpresas, {{campos::Empresas::CodigoLivre, Valor("LIVRE")},
                           {campos::Empresas::Cidade, Valor("São Paulo")},
                           {campos::Empresas::CampoLivre4, Valor("Campo 4")},
                           {campos::Empresas::Deletado, Valor("s")},
                           {campos::Empresas::Nome80, Valor("Empresa Sete Comércio e Indústria Ltda")}});
    Edita(*s.TabFontes, {{campos::Fontes::Mascara1, Valor("#.##.###")},
                         {campos::Fontes::NomeTitular, Valor(" Maria Titular ")},
                         {campos::Fontes::NumeroRegistro, Valor("123")},
                         {campos::Fontes::DataRegistro, Valor(SerialDeDia(2024, 3, 15))},
                         {campos::Fontes::NumeroLivro, Valor(4)},
                         {campos::Fontes::NumeroFolha, Valor(12)},
                         {campos::Fontes::PassoReduzido, Valor(10)}});
    // Padding belongs to the item, not to the stored number: E047 writes sheet 12 as "00012",
    // while E046 writes book 4 plainly. E028 accepts the lower-case "s", and E040 drops the blanks
    // around the name.
    EsperaTextos({
        {"E001", "007"},
        {"E002", "LIVRE"},
        {"E010", "São Paulo"},
        {"E027", "Campo 4"},
        {"E028", "Sim"},
        {"E030", "Empresa Sete Comércio e Indústria Ltda"},
        {"E031", "#.##.###"},
        {"E040", "Maria Titular"},
        {"E044", "123"},
        {"E045", "15/03/2024"},
        {"E046", "4"},
        {"E047", "00012"},
        {"E048", "10"},
    });
    Edita(*s.TabEmpresas, {{campos::Empresas::Deletado, Valor("N")}});
    // A stored date of 0 means no date, so E045 gives an empty text instead of a formatted day
    // zero.
    Edita(*s.TabFontes, {{campos::Fontes::DataRegistro, Valor(0)}});
    EsperaTextos({{"E028", "Não"}, {"E045", ""}});
}

TEST_F(CodigosTest, AccountFieldsComeFromTheCurrentChartRow) {
    PosicionaConta(kCaixa);
    Edita(Plano(), {{campos::Plano::FlagCentro, Valor("S")},
                    {campos::Plano::Selecionado, Valor("+")},
                    {campos::Plano::Deletado, Valor("N")}});
    EsperaTextos({
        {"P001", "3"},
        {"P002", "10020"},
        {"P003", "1.1.1.01.0001"},
        {"P004", "Caixa"},  // stored with four leading blanks
        {"P005", "A"},
        {"P006", "D"},
        {"P007", "Sim"},
        {"P008", "Não"},
        {"P009", "Não"},
    });
}

// Month arrays filled so that every figure tells its kind and month: month m holds 100m + kind
// (0 debits, 1 credits, 2 movement, 3 accumulated balance, 4 budget, 5 balance before closing).
void MarcaFiguras(Sessao& s) {
    for (int m = 0; m <= 12; ++m) {
        s.DebitoMes[m] = 100 * m + 0;
        s.CreditoMes[m] = 100 * m + 1;
        s.MovimentoMes[m] = 100 * m + 2;
        s.SaldoAcumuladoMes[m] = 100 * m + 3;
        s.PrevistoMes[m] = 100 * m + 4;
        s.SaldoMes[m] = 100 * m + 5;
    }
    // Index 0 holds the opening balance. The loop left 3 there; 55 occurs in no other slot, so
    // P011, C014 and G062 prove which one they read.
    s.SaldoAcumuladoMes[0] = 55;
}

TEST_F(CodigosTest, MonthFiguresOfAccountsAndCentres) {
    Sessao& s = *sessao;
    MarcaFiguras(s);
    struct Caso {
        const char* codigo;
        double valor;
    };
    // P014 to P019 are the six figures of the active month. From P020 on, each month takes six
    // codes: P050 is 30 past P020, so 30 / 6 = 5 months after January, the June debits, 600.
    // Centres follow the same layout from C022: C045 is 23 past it, three months and five kinds
    // on, which gives 405.
    const Caso casos[] = {
        {"P011", 55},   {"P013", 203},  {"P014", 300},  {"P015", 301},  {"P016", 302},  {"P017", 303},
        {"P018", 304},  {"P019", 305},  {"P020", 100},  {"P025", 105},  {"P026", 200},  {"P050", 600},
        {"P086", 1200}, {"P091", 1205}, {"C014", 55},   {"C015", 203},  {"C016", 300},  {"C021", 305},
        {"C022", 100},  {"C027", 105},  {"C045", 405},  {"C051", 505},  {"C093", 1205},
    };
    for (const Caso& c : casos) {
        const Resultado r = X(c.codigo);
        EXPECT_TRUE(r.numerico) << c.codigo;
        EXPECT_EQ(r.valor, c.valor) << c.codigo;
        EXPECT_EQ(r.texto, Format(c.valor, "0.00")) << c.codigo;
    }
    // In January the balance before the month is the opening balance.
    s.MesAtual = 1;
    // P013 and C015 read the accumulated balance one index below the active month: index 2 in
    // March, hence 203, and index 0 in January, hence 55.
    EXPECT_EQ(X("P013").valor, X("P011").valor);
    EXPECT_EQ(X("C015").valor, 55);
}

TEST_F(CodigosTest, NumbersAreRoundedToTheCentAndWrittenInThePatternOfTwoDecimals) {
    Sessao& s = *sessao;
    struct Caso {
        double saldo;
        const char* texto;
        double valor;
    };
    const Caso casos[] = {
        {1234.567, "1234,57", 1234.57}, {0, "0,00", 0}, {-0.004, "0,00", 0}, {-5.5, "-5,50", -5.5},
        {1234567.891, "1234567,89", 1234567.89},
    };
    // -0.004 rounds to zero and is written without a sign. The pattern groups no thousands, so
    // 1234567.891 gives "1234567,89"; grouping appears only when ExpandeTexto puts the number into
    // a text.
    for (const Caso& c : casos) {
        s.SaldoAcumuladoMes[3] = c.saldo;
        const Resultado r = X("P017");
        EXPECT_EQ(r.texto, c.texto) << c.saldo;
        EXPECT_TRUE(r.numerico) << c.saldo;
        EXPECT_DOUBLE_EQ(r.valor, c.valor) << c.saldo;
    }
}

TEST_F(CodigosTest, ActivePeriodItems) {
    // Items with spaced digits put one blank between the characters, so 03 becomes "0 3" and 2024
    // becomes "2 0 2 4".
    EsperaTextos({
        {"G011", "03"},        {"G012", "0 3"},         {"G013", "MAR"},           {"G014", "MARÇO"},
        {"G015", "24"},        {"G016", "2 4"},         {"G017", "2024"},          {"G018", "2 0 2 4"},
        {"G019", "03/24"},     {"G020", "03/2024"},     {"G021", "MAR/24"},        {"G022", "MAR/2024"},
        {"G023", "MARÇO/24"},  {"G024", "MARÇO/2024"},  {"G025", "MARÇO de 2024"},
    });
}

TEST_F(CodigosTest, SystemClockItemsFollowTheClockNotThePeriod) {
    EsperaTextos({
        {"G003", "14:07"},         {"G004", "14:07:09"},        {"G027", "05"},
        {"G028", "0 5"},           {"G029", "Seg"},             {"G030", "Segunda"},
        {"G031", "05"},            {"G032", "0 5"},             {"G033", "MAI"},
        {"G034", "MAIO"},          {"G035", "25"},              {"G036", "2 5"},
        {"G037", "2025"},          {"G038", "2 0 2 5"},         {"G039", "05/25"},
        {"G040", "05/2025"},       {"G041", "MAI/25"},          {"G042", "MAI/2025"},
        {"G043", "MAIO/25"},       {"G044", "MAIO/2025"},       {"G045", "MAIO de 2025"},
        {"G046", "05/05/25"},      {"G047", "05/05/2025"},      {"G048", "05/MAI/25"},
        {"G049", "05/MAI/2025"},   {"G050", "05/MAIO/25"},      {"G051", "05/MAIO/2025"},
        {"G052", "5 de maio de 2025"},
        {"G014", "MARÇO"},  // the active month stays March
    });
}

TEST_F(CodigosTest, ReportParameterItems) {
    ParametrosRelatorio& p = sessao->ParametrosRelatorio;
    p.PaginaInicial = 17;
    p.DataInicial = "01/02/2024";
    p.DataFinal = "31/03/2024";
    // The items are cut from the session's date texts. The long form writes the day without its
    // leading zero, so "01/02/2024" ends as "1 de fevereiro de 2024".
    EsperaTextos({
        {"G005", "17"},
        {"G070", "02/24"},
        {"G071", "02/2024"},
        {"G072", "01/02/24"},
        {"G073", "01/02/2024"},
        {"G074", "03/24"},
        {"G075", "03/2024"},
        {"G076", "31/03/24"},
        {"G077", "31/03/2024"},
        {"G078", "31 de março de 2024"},
        {"G079", "1 de fevereiro de 2024"},
    });
    // Without a start date its items are empty, while those of the end date go on working.
    p.DataInicial = "";
    EsperaTextos({{"G070", ""}, {"G073", ""}, {"G077", "31/03/2024"}});
}

TEST_F(CodigosTest, MemorisedValues) {
    Sessao& s = *sessao;
    const long registro = IncluiLancamento(3, 5, 7, kCaixa, kCirculante, 1234.56);
    ASSERT_TRUE(LocalizaLancamento(s, 1, registro, 0, 0, 0, true));
    EXPECT_EQ(s.ValorMemorizado, 0);
    // Order counts here: G055 spells out the value memorised so far, still 0, and only then does
    // G061 store the amount of the current entry.
    EsperaTextos({{"G055", "( Zero Reais )"}, {"G061", ""}});
    EXPECT_EQ(s.ValorMemorizado, 1234.56);
    EsperaTextos({{"G055", "( Hum Mil e Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos )"}});

    MarcaFiguras(s);
    const std::pair<const char*, double> memoriza[] = {
        {"G062", 55}, {"G063", 300}, {"G064", 301}, {"G065", 302}, {"G066", 303}, {"G067", 304}, {"G068", 305},
    };
    // G062 takes the opening balance and G063 to G068 the six figures of the active month, in the
    // order MarcaFiguras numbers them. None returns a text, so the stored value is the only trace
    // of the call.
    for (const auto& [codigo, valor] : memoriza) {
        EsperaTextos({{codigo, ""}});
        EXPECT_EQ(s.ValorMemorizado, valor) << codigo;
    }

    // An entry without an amount memorises nothing: the value stays.
    Edita(*s.Fonte.TabLancamentos, {{campos::Lancamentos::Valor, Valor()}});
    EsperaTextos({{"G061", ""}});
    // 305 is what G068, the last code of the loop, left behind.
    EXPECT_EQ(s.ValorMemorizado, 305);
}

TEST_F(CodigosTest, GroupBalanceGivesTheRootsBalanceAndLeavesTheAccountAsItWas) {
    Sessao& s = *sessao;
    PosicionaConta(kCaixa);
    // The index differs from the PrimaryKey that account searches leave behind, so the later check
    // fails if the expansion doesn't put it back.
    Plano().Index("ContaDes");
    const long long marcador = Plano().Bookmark();

    // The digit after "P10" names the group, here the account "1": 1000 + 500 - 200 = 1300. The
    // current account would give 300, so the two can't be confused.
    const Resultado grupo = X("P101");
    EXPECT_TRUE(grupo.numerico);
    EXPECT_EQ(grupo.valor, 1300);
    EXPECT_EQ(grupo.texto, "1300,00");
    EXPECT_EQ(s.ValorMemorizado, 1300);
    // The chart keeps its index and row, and the month figures are the account's own again.
    EXPECT_EQ(Plano().Index(), "ContaDes");
    EXPECT_EQ(Plano().Bookmark(), marcador);
    EXPECT_EQ(X("P017").valor, 300);
    EXPECT_EQ(X("P003").texto, "1.1.1.01.0001");

    // G069 memorises the asset group's balance, without a number of its own.
    s.ValorMemorizado = 0;
    // ValorMemorizado was set to 0 just before, so the 1300 checked next can't be left over from
    // P101.
    EsperaTextos({{"G069", ""}});
    EXPECT_EQ(s.ValorMemorizado, 1300);
    EXPECT_EQ(Plano().Bookmark(), marcador);
    EXPECT_EQ(X("P017").valor, 300);
}

TEST_F(CodigosTest, GroupWithoutRootAccountGivesZeroAndMemorisesIt) {
    Sessao& s = *sessao;
    PosicionaConta(kCaixa);
    // A value other than 0 beforehand shows that a group without a root stores its zero and
    // doesn't merely skip the step.
    s.ValorMemorizado = 77;
    const Resultado r = X("P102");  // group digit "2": no account "2"
    EXPECT_TRUE(r.numerico);
    EXPECT_EQ(r.valor, 0);
    EXPECT_EQ(r.texto, "0,00");
    EXPECT_EQ(s.ValorMemorizado, 0);
    EXPECT_EQ(X("P017").valor, 300);
}

TEST_F(CodigosTest, GroupBalanceWithoutCurrentRowStartsFromTheFirstRow) {
    Sessao& s = *sessao;
    Plano().Index("PrimaryKey");
    // Moving past the last row leaves the chart with no current row, so the expansion has no place
    // to return to.
    Plano().MoveLast();
    Plano().MoveNext();
    ASSERT_TRUE(Plano().Eof());
    EXPECT_EQ(X("P101").valor, 1300);
    // With nothing to restore, the chart stays on the root, and the month arrays keep the root's
    // figures. A caller that needs another account must position it again.
    EXPECT_EQ(Plano().Campo(campos::Plano::Codigo).ComoLong(), kRaiz);
    EXPECT_EQ(s.SaldoAcumuladoMes[3], 1300);

    // An empty chart gets its root account first.
    Esvazia(Plano());
    // The expansion itself creates the missing root account, so a code that looks like a plain
    // read can write to the chart. The new account has no amounts, hence the 0.
    const Resultado r = X("P101");
    EXPECT_TRUE(r.numerico);
    EXPECT_EQ(r.valor, 0);
    EXPECT_FALSE(Plano().Vazia());
    EXPECT_EQ(Plano().Campo(campos::Plano::Conta).ComoTexto(), "1");
}

TEST_F(CodigosTest, GroupSharesOfDebitsAndCredits) {
    Sessao& s = *sessao;
    PosicionaConta(kCaixa);
    const long long marcador = Plano().Bookmark();
    EXPECT_EQ(X("P093").valor, 50);  // 250 of 500
    EXPECT_EQ(X("P094").valor, 25);  // 50 of 200
    EXPECT_EQ(Plano().Bookmark(), marcador);
    // The root's debits of 500 were needed for the share, but the session holds the account's own
    // 250 again.
    EXPECT_EQ(s.DebitoMes[3], 250);

    DefineValores(kRaiz, 1000, 0, 3);
    // DefineValores left the chart on the root. Without this call P093 and P094 would measure the
    // root against itself instead of Caixa.
    PosicionaConta(kCaixa);
    // A root amount of 0 can't be divided by; the share is then 0 and still counts as a number.
    const Resultado zero = X("P093");  // the root's debits are 0
    EXPECT_TRUE(zero.numerico);
    EXPECT_EQ(zero.valor, 0);
    // The share has no upper limit of 100: 50 / 3 * 100 is 1666.666..., rounded to the cent.
    EXPECT_EQ(X("P094").valor, 1666.67);  // 50 of 3, in per cent to the cent
}

TEST_F(CodigosTest, JournalEntryItems) {
    Sessao& s = *sessao;
    // The first three numbers are month, day and batch: they come back as "03" in L003, "05" in
    // L002 and "007" in L013.
    const long registro = IncluiLancamento(3, 5, 7, kCaixa, kCirculante, 1234.56);
    ASSERT_TRUE(LocalizaLancamento(s, 1, registro, 0, 0, 0, true));
    Edita(*s.Fonte.TabLancamentos, {{campos::Lancamentos::Documento, Valor("DOC1")},
                                    {campos::Lancamentos::HstDebi1, Valor("  Pagamento  ")},
                                    {campos::Lancamentos::HstDebi2, Valor("NF 12")},
                                    {campos::Lancamentos::CentroDebi, Valor("S")},
                                    {campos::Lancamentos::HstCred1, Valor("Recebimento")},
                                    {campos::Lancamentos::CentroCred, Valor("n")},
                                    {campos::Lancamentos::Usuario, Valor(1234.0)},
                                    {campos::Lancamentos::Contabilizado, Valor("S")}});
    EsperaTextos({
        {"L001", std::to_string(registro)},
        {"L002", "05"},          {"L003", "03"},          {"L004", "MAR"},         {"L005", "24"},
        {"L006", "2024"},        {"L007", "05/03"},       {"L008", "05/MAR"},      {"L009", "05/03/24"},
        {"L010", "05/03/2024"},  {"L011", "05/MAR/24"},   {"L012", "05/MAR/2024"},
        {"L013", "007"},         {"L014", "DOC1"},        {"L015", "A"},
        {"L016", "1.1.1.01.0001"}, {"L017", "10020"},     {"L018", "Caixa"},
        {"L019", "Pagamento"},   {"L020", "NF 12"},       {"L021", "Sim"},
        {"L022", "1.1"},         {"L023", "10010"},       {"L024", "CIRCULANTE"},
        {"L025", "Recebimento"}, {"L026", ""},            {"L027", "Não"},
        {"L029", "1234"},        {"L030", "Sim"},         {"L031", "Não"},
    });
    // L028 is kept out of the list above because EsperaTextos accepts only results that are not
    // numeric.
    const Resultado valor = X("L028");
    EXPECT_TRUE(valor.numerico);
    EXPECT_EQ(valor.valor, 1234.56);
    EXPECT_EQ(valor.texto, "1234,56");

    // The account items leave the chart on the account looked up.
    X("L016");
    // Unlike P101 and P093, which put the chart back, L016 moves it to the entry's debit account
    // and selects PrimaryKey. Code that walks the chart must not count on its row after such an
    // item.
    EXPECT_EQ(Plano().Index(), "PrimaryKey");
    EXPECT_EQ(Plano().Campo(campos::Plano::Codigo).ComoLong(), kCaixa);

    // A side without an account and an entry without an amount.
    Edita(*s.Fonte.TabLancamentos, {{campos::Lancamentos::Credite, Valor(0)}, {campos::Lancamentos::Valor, Valor()}});
    // An account code of 0 gives an empty text. A null amount does too, and L028 then stops being
    // numeric: it is not written as "0,00".
    EsperaTextos({{"L022", ""}, {"L028", ""}});
}

TEST_F(CodigosTest, DraftItems) {
    Sessao& s = *sessao;
    // The row is given a month and a day but no year. The 2024 in R005, R006 and the full dates is
    // that of the open period, not of the clock, which stands in 2025.
    Insere(*s.Fonte.TabRascunho, {{campos::Rascunho::Registro, Valor(1)},
                                  {campos::Rascunho::Mes, Valor(3)},
                                  {campos::Rascunho::Dia, Valor(5)},
                                  {campos::Rascunho::Lote, Valor(7)},
                                  {campos::Rascunho::Documento, Valor("D1")},
                                  {campos::Rascunho::Debite, Valor(kCaixa)},
                                  {campos::Rascunho::HstDebi1, Valor("h1")},
                                  {campos::Rascunho::HstDebi2, Valor("h2")},
                                  {campos::Rascunho::Credite, Valor(kCirculante)},
                                  {campos::Rascunho::HstCred1, Valor("c1")},
                                  {campos::Rascunho::HstCred2, Valor("c2")},
                                  {campos::Rascunho::Valor, Valor(10.5)},
                                  {campos::Rascunho::CentroDebi, Valor("S")},
                                  {campos::Rascunho::CentroCred, Valor("N")}});
    // Inserting is not relied on to leave the new row current; this search positions the draft
    // that the R codes read.
    ASSERT_TRUE(LocalizaRascunho(s, 1, 1, 0, 0, 0, 0, 0, true));
    EsperaTextos({
        {"R001", "1"},           {"R002", "05"},          {"R003", "03"},          {"R004", "MAR"},
        {"R005", "24"},          {"R006", "2024"},        {"R007", "05/03"},       {"R008", "05/MAR"},
        {"R009", "05/03/24"},    {"R010", "05/03/2024"},  {"R011", "05/MAR/24"},   {"R012", "05/MAR/2024"},
        {"R013", "007"},         {"R014", "D1"},          {"R015", "1.1.1.01.0001"}, {"R016", "10020"},
        {"R017", "Caixa"},       {"R018", "h1"},          {"R019", "h2"},          {"R020", "1.1"},
        {"R021", "10010"},       {"R022", "CIRCULANTE"},  {"R023", "c1"},          {"R024", "c2"},
        {"R026", "Sim"},         {"R027", "Não"},
    });
    const Resultado valor = X("R025");
    EXPECT_TRUE(valor.numerico);
    EXPECT_EQ(valor.valor, 10.5);
}

TEST_F(CodigosTest, BatchCoverItems) {
    Sessao& s = *sessao;
    IncluiCapa(3, 5);
    ASSERT_TRUE(LocalizaCapaLote(s, 1, 3, 5, true));
    Edita(*s.Fonte.TabCapaLote, {{campos::CapaLote::Dia, Valor(9)},
                                 {campos::CapaLote::Valor, Valor(10.0)},
                                 {campos::CapaLote::TotalDebito, Valor(20.5)},
                                 {campos::CapaLote::TotalCredito, Valor(30.0)},
                                 {campos::CapaLote::Situacao, Valor("f")},
                                 {campos::CapaLote::Deletado, Valor("N")},
                                 {campos::CapaLote::Partida, Valor("s")}});
    // T001 pads the batch number to three digits, while T002 writes it plainly after the word
    // "Lote".
    EsperaTextos({
        {"T001", "005"},        {"T002", "Lote 5"},     {"T003", "09"},          {"T004", "03"},
        {"T005", "MAR"},        {"T006", "24"},         {"T007", "2024"},        {"T008", "09/03"},
        {"T009", "09/MAR"},     {"T010", "09/03/24"},   {"T011", "09/03/2024"},  {"T012", "09/MAR/24"},
        {"T013", "09/MAR/2024"}, {"T017", "Aberto"},    {"T018", "Não"},         {"T019", "Múltiplo"},
    });
    const std::pair<const char*, double> numeros[] = {{"T014", 10}, {"T015", 20.5}, {"T016", 30}};
    for (const auto& [codigo, valor] : numeros) {
        const Resultado r = X(codigo);
        EXPECT_TRUE(r.numerico) << codigo;
        EXPECT_EQ(r.valor, valor) << codigo;
    }
    // These two letters are compared with case: "f" above read as "Aberto" and "s" as "Múltiplo",
    // and only the capitals give "Fechado" and "Simples". The yes/no items, by contrast, take
    // either case.
    Edita(*s.Fonte.TabCapaLote, {{campos::CapaLote::Situacao, Valor("F")}, {campos::CapaLote::Partida, Valor("S")}});
    EsperaTextos({{"T017", "Fechado"}, {"T019", "Simples"}});
}

TEST_F(CodigosTest, CostCentreItems) {
    Sessao& s = *sessao;
    // The centre is not inserted by this test, so the search also proves that the open company
    // already has it. C002 expects the name that came with that row.
    ASSERT_TRUE(LocalizaCentro(s, "00.000", true));
    Edita(*s.Fonte.TabCentros,
          {{campos::Centros::Cidade, Valor("Campinas")}, {campos::Centros::CodigoRecolhimento, Valor("0561")}});
    EsperaTextos({{"C001", "00.000"},
                  {"C002", "Ajuste na distribuição de contas."},
                  {"C003", ""},
                  {"C008", "Campinas"},
                  {"C013", "0561"}});
}

TEST_F(CodigosTest, MessagesAndFormulas) {
    Sessao& s = *sessao;
    Insere(*s.TabMensagens,
           {{campos::Mensagens::Codigo, Valor(5)}, {campos::Mensagens::Descricao, Valor("  Balancete de {G024}  ")}});
    Insere(*s.TabFormulas, {{campos::Formulas::Codigo, Valor(4)}, {campos::Formulas::Descricao, Valor("2+3*4")}});
    // A message is trimmed, but a code inside it stays as written; replacing it is the work of
    // ExpandeTexto. An unknown message gives an empty text, whereas an unknown formula below gives
    // a numeric 0.
    EsperaTextos({{"M005", "Balancete de {G024}"}, {"M006", ""}});
    const std::pair<const char*, Resultado> formulas[] = {
        {"F004", {"14,00", true, 14}},
        {"F005", {"0,00", true, 0}},  // no such formula
    };
    // Formula 4 proves that multiplication goes before addition: 2 + 3 * 4 is 14, where plain left
    // to right would give 20.
    for (const auto& [codigo, esperado] : formulas) {
        const Resultado r = X(codigo);
        EXPECT_EQ(r.texto, esperado.texto) << codigo;
        EXPECT_EQ(r.numerico, esperado.numerico) << codigo;
        EXPECT_EQ(r.valor, esperado.valor) << codigo;
    }
}

TEST_F(CodigosTest, AccountTextsAndYesNo) {
    Sessao& s = *sessao;
    // The last argument picks the text: 1 the account number, 2 the short code, 3 the name with
    // its stored blanks, which P004 trims. Another choice, an unknown account or account 0 gives
    // an empty text.
    EXPECT_EQ(TextoConta(s, kCaixa, 1), "1.1.1.01.0001");
    EXPECT_EQ(TextoConta(s, kCaixa, 2), "10020");
    EXPECT_EQ(TextoConta(s, kCaixa, 3), "    Caixa");
    EXPECT_EQ(TextoConta(s, kCaixa, 4), "");
    EXPECT_EQ(TextoConta(s, 99, 1), "");
    EXPECT_EQ(TextoConta(s, 0, 1), "");
    EXPECT_EQ(Plano().Index(), "PrimaryKey");

    const std::pair<const char*, const char*> casos[] = {
        {"S", "Sim"}, {"s", "Sim"}, {"Sim", "Sim"}, {"N", "Não"}, {"", "Não"}, {" S", "Não"}, {"X", "Não"},
    };
    // Only the first character decides, in either case: "Sim" counts as yes, but " S" with its
    // leading blank does not.
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(SimNao(texto), esperado) << '"' << texto << '"';
}

// ---- codes in texts

TEST_F(CodigosTest, CodesInTextsAreReplacedFromLeftToRight) {
    Sessao& s = *sessao;
    ASSERT_TRUE(LocalizaEmpresa(s, 1, kEmpresa, "", true));
    s.SaldoAcumuladoMes[3] = 1234.5;
    Insere(*s.TabMensagens,
           {{campos::Mensagens::Codigo, Valor(5)}, {campos::Mensagens::Descricao, Valor("Balancete de {G024}")}});
    const std::pair<const char*, const char*> casos[] = {
        {"sem códigos", "sem códigos"},
        {"a } b", "a } b"},
        {"{E004}", "Empresa Sete Comércio Ltda"},
        {"{e004}", "Empresa Sete Comércio Ltda"},
        {"Saldo: {P017}", "Saldo: 1.234,50"},
        {"{E001} - {G024}.", "007 - MARÇO/2024."},
        {"a{X001}b{}c", "abc"},
        {"{M005}", "Balancete de MARÇO/2024"},
        {"{P017}}", "1.234,50}"},
    };
    // A replacement is read again, so the {G024} that message 5 brings in is expanded as well.
    // Unknown or empty codes vanish with their braces. In "{P017}}" the extra brace remains: once
    // no opening brace is left, a closing one is plain text.
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(ExpandeTexto(s, texto), esperado) << texto;
}

TEST_F(CodigosTest, HandBackOfTextsHoldsTheLastCode) {
    Sessao& s = *sessao;
    s.SaldoAcumuladoMes[3] = 1234.5;
    s.CodigoNumerico = true;
    s.ValorRetorno = 9;
    // No code is expanded here, so the flag and the 9 set beforehand survive. Callers can't take
    // them as a result of this text.
    ExpandeTexto(s, "nada aqui }");
    EXPECT_TRUE(s.CodigoNumerico);
    EXPECT_EQ(s.ValorRetorno, 9);
    ExpandeTexto(s, "{G024} {P017}");
    EXPECT_TRUE(s.CodigoNumerico);
    EXPECT_EQ(s.ValorRetorno, 1234.5);
    ExpandeTexto(s, "{P017} {G024}");
    EXPECT_FALSE(s.CodigoNumerico);
    EXPECT_EQ(s.ValorRetorno, 0);
}

TEST_F(CodigosTest, UnreadableBracesAreAnErrorOfTheirOwn) {
    // Two states are errors: an opening brace that is never closed, and a closing brace ahead of
    // the next opening one. "{G024}} {" turns into "MARÇO/2024} {" after its first replacement and
    // then falls under the second.
    for (const char* texto : {"a}{E004}", "}{", "{E004", "texto {", "{E004} e {G024", "{G024}} {"}) {
        try {
            ExpandeTexto(*sessao, texto);
            ADD_FAILURE() << texto;
        } catch (const ErroTextoCodigos& e) {
            EXPECT_EQ(e.numero, 5);
        }
    }
}

TEST_F(CodigosTest, ATextThatReproducesItsOwnCodeEnds) {
    Sessao& s = *sessao;
    Insere(*s.TabMensagens, {{campos::Mensagens::Codigo, Valor(6)}, {campos::Mensagens::Descricao, Valor("x{M006}")}});
    const std::string r = ExpandeTexto(s, "{M006}!");
    // Each replacement of message 6 adds one "x" and brings the code back. The limit ends this
    // after kMaximoSubstituicoesTexto rounds without an error, and the last code stays in the text
    // unexpanded.
    EXPECT_EQ(r, std::string(kMaximoSubstituicoesTexto, 'x') + "{M006}!");
}

}  // namespace
}  // namespace ledra
