// The split of one side of an entry: the rules on a list, the dialog's arithmetic and the check
// on the side's grid and centre box.
#include <gtest/gtest.h>

#include "core/Numeros.h"
#include "data/CamposTabelas.h"
#include "entries/Distribuicao.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using L = LinhaDistribuicao;

// Two bools side by side are easy to swap in a call: the first fills SoCentroZero, the second
// PermiteDiferenca. Opcoes(false, true) therefore allows a remainder beside the centres but not a
// split that consists of "00.000" alone.
OpcoesFicha Opcoes(bool soCentroZero, bool permiteDiferenca) {
    OpcoesFicha o;
    o.SoCentroZero = soCentroZero;
    o.PermiteDiferenca = permiteDiferenca;
    return o;
}

const double TercoP = 33.3333333333;
const double RestoP = Arredondado(100 - 3 * TercoP, 10);

// One row of the rules table: the arguments of CalculaDistribuicao followed by what it must
// return. A codigo of 0 means the split was accepted. A refusal may still carry rewritten rows, so
// codigo and reescrita are judged apart; where reescrita is false, esperado is empty.
struct CasoRegra {
    const char* nome;
    OrigemDistribuicao origem;
    std::vector<L> fonte;
    double total;
    bool soCentroZero, permiteDiferenca;
    int codigo;
    bool reescrita;
    std::vector<L> esperado;  // code, percentage, value (descriptions not compared)
};

class RegrasDistribuicao : public ::testing::TestWithParam<CasoRegra> {};

// The size is asserted, not just expected, because the loop indexes both lists. The percentage
// tolerance of 1e-11 is finer than the last decimal kept, so a row that lost or gained the 1e-10
// remainder still fails. Values are compared more loosely, far below one cent.
TEST_P(RegrasDistribuicao, NormalizaEJulga) {
    const auto& c = GetParam();
    const auto r = CalculaDistribuicao(c.origem, c.fonte, c.total, Opcoes(c.soCentroZero, c.permiteDiferenca));
    EXPECT_EQ(r.Codigo, c.codigo);
    EXPECT_EQ(r.Reescrita, c.reescrita);
    ASSERT_EQ(r.Linhas.size(), c.esperado.size());
    for (size_t i = 0; i < c.esperado.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.Linhas[i].Centro, c.esperado[i].Centro);
        EXPECT_NEAR(r.Linhas[i].Percentual, c.esperado[i].Percentual, 1e-11);
        EXPECT_NEAR(r.Linhas[i].Valor, c.esperado[i].Valor, 1e-9);
    }
}

const auto Iguais = OrigemDistribuicao::PartesIguais;
const auto Grade = OrigemDistribuicao::Grade;
const auto Gravada = OrigemDistribuicao::Gravada;

// The rows carry codes only. Both numbers are zero because the equal-parts origin works the shares
// out itself from the number of rows.
const std::vector<L> TresCodigos{{"01.001", "", 0, 0}, {"01.002", "", 0, 0}, {"02.001", "", 0, 0}};
// For a total of 100, three shares of 33.33 make 99.99, so 0.01 and RestoP land on "00.000", which
// stands first. The same rows are expected whether the remainder is refused or allowed; only the
// code differs.
const std::vector<L> TresTercos{{"00.000", "", RestoP, 0.01},
                                {"01.001", "", TercoP, 33.33},
                                {"01.002", "", TercoP, 33.33},
                                {"02.001", "", TercoP, 33.33}};

// Field order is name, origin, source, total, the two options, code, rewritten, rows. Worked sums:
// with total 200, 10% gives 20 and a value of 50 gives 25%, leaving 65% or 130. A stored 0.01 + 1
// + 1 is 2.01; rescaled to 2, each 1 becomes 0.995 and rounds to 1.00, a cent too much, so the
// first of the two drops to 0.99, or 49.5%. Names go into the test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, RegrasDistribuicao,
    ::testing::Values(
        // Three codes typed in the box: equal parts, the cent left on "00.000" placed first.
        CasoRegra{"TresPartesSemDiferenca", Iguais, TresCodigos, 100, false, false, 1335, true, TresTercos},
        CasoRegra{"TresPartesComDiferenca", Iguais, TresCodigos, 100, false, true, 0, true, TresTercos},
        // 33.34 typed on one centre closes the gap: no catch-all row.
        CasoRegra{"CentavoDigitado",
                  Grade,
                  {{"01.001", "", 33.34, 33.34}, {"01.002", "", TercoP, 33.33}, {"02.001", "", TercoP, 33.33}},
                  100,
                  false,
                  false,
                  0,
                  true,
                  {{"01.001", "", 33.34, 33.34}, {"01.002", "", TercoP, 33.33}, {"02.001", "", TercoP, 33.33}}},
        // The percentage wins over a disagreeing value; a value alone gives its percentage; a
        // row with neither is dropped; an amount typed on "00.000" is rebuilt from the rest.
        CasoRegra{"PercentualValorERestoDigitado",
                  Grade,
                  {{"00.000", "", 0, 99}, {"01.001", "", 10, 99}, {"01.002", "", 0, 50}, {"02.001", "", 0, 0}},
                  200,
                  false,
                  true,
                  0,
                  true,
                  {{"00.000", "", 65, 130}, {"01.001", "", 10, 20}, {"01.002", "", 25, 50}}},
        // Only "00.000" with an amount, or every row zero: the whole value on "00.000".
        CasoRegra{"SoGeralSemOpcoes", Grade, {{"00.000", "", 0, 40}}, 100, false, false, 1336, true,
                  {{"00.000", "", 100, 100}}},
        CasoRegra{"SoGeralSoCentroZero", Grade, {{"00.000", "", 0, 40}}, 100, true, false, 1335, true,
                  {{"00.000", "", 100, 100}}},
        CasoRegra{"SoGeralAmbas", Grade, {{"00.000", "", 0, 40}}, 100, true, true, 0, true,
                  {{"00.000", "", 100, 100}}},
        CasoRegra{"LinhasZeradas", Grade, {{"01.001", "", 0, 0}, {"01.002", "", 0, 0}}, 100, false, true, 1336, true,
                  {{"00.000", "", 100, 100}}},
        // Centres over the value: the negative remainder shown, and refused even where a
        // remainder on "00.000" is allowed, so that no row of 0,00 or below is stored.
        CasoRegra{"AcimaDoValor", Grade, {{"01.001", "", 0, 60}, {"01.002", "", 0, 60}}, 100, false, false, 1335, true,
                  {{"00.000", "", -20, -20}, {"01.001", "", 60, 60}, {"01.002", "", 60, 60}}},
        CasoRegra{"AcimaDoValorComDiferenca", Grade, {{"01.001", "", 0, 60}, {"01.002", "", 0, 60}}, 100, false, true,
                  1335, true, {{"00.000", "", -20, -20}, {"01.001", "", 60, 60}, {"01.002", "", 60, 60}}},
        // A share typed below zero is refused before anything is rewritten.
        CasoRegra{"CentroNegativo", Grade, {{"01.001", "", 0, -10}, {"01.002", "", 0, 50}}, 100, false, true, 1126,
                  false, {}},
        // Equal parts rounded up past the value (0,67 three times for 2,00): the cent comes off the
        // first largest share, with no catch-all row; a stored split rescaled past the value, whose
        // "00.000" of 0,01 cannot take it, likewise.
        CasoRegra{"PartesIguaisAcimaDoValor", Iguais, TresCodigos, 2, false, true, 0, true,
                  {{"01.001", "", 33, 0.66}, {"01.002", "", TercoP, 0.67}, {"02.001", "", TercoP, 0.67}}},
        CasoRegra{"GravadaAcimaDoValor", Gravada, {{"00.000", "", 0, 0.01}, {"01.001", "", 0, 1}, {"01.002", "", 0, 1}},
                  2, false, true, 0, true,
                  {{"00.000", "", 0.4975124378, 0.01}, {"01.001", "", 49.5, 0.99}, {"01.002", "", 49.7512437811, 1}}},
        // Stored split (locked box): kept when it adds up, rescaled otherwise.
        CasoRegra{"GravadaFecha", Gravada, {{"00.000", "", 0, 40}, {"01.001", "", 0, 60}}, 100, false, false, 0, true,
                  {{"00.000", "", 40, 40}, {"01.001", "", 60, 60}}},
        CasoRegra{"GravadaDobra", Gravada, {{"00.000", "", 0, 40}, {"01.001", "", 0, 60}}, 200, false, false, 0, true,
                  {{"00.000", "", 40, 80}, {"01.001", "", 60, 120}}},
        CasoRegra{"GravadaSemGeral", Gravada, {{"01.001", "", 0, 60}, {"01.002", "", 0, 40}}, 200, false, false, 0,
                  true, {{"01.001", "", 60, 120}, {"01.002", "", 40, 80}}},
        CasoRegra{"GravadaTercosSemDiferenca",
                  Gravada,
                  {{"00.000", "", 0, 10}, {"01.001", "", 0, 10}, {"01.002", "", 0, 10}},
                  100,
                  false,
                  false,
                  1335,
                  true,
                  {{"00.000", "", Arredondado(TercoP + RestoP, 10), 33.34},
                   {"01.001", "", TercoP, 33.33},
                   {"01.002", "", TercoP, 33.33}}},
        CasoRegra{"GravadaTercosComDiferenca",
                  Gravada,
                  {{"00.000", "", 0, 10}, {"01.001", "", 0, 10}, {"01.002", "", 0, 10}},
                  100,
                  false,
                  true,
                  0,
                  true,
                  {{"00.000", "", Arredondado(TercoP + RestoP, 10), 33.34},
                   {"01.001", "", TercoP, 33.33},
                   {"01.002", "", TercoP, 33.33}}},
        // Empty box: refused before anything is rewritten unless only "00.000" is allowed.
        CasoRegra{"CaixaVazia", Iguais, {}, 100, false, false, 1336, false, {}},
        CasoRegra{"CaixaVaziaComDiferenca", Iguais, {}, 100, false, true, 1336, false, {}},
        CasoRegra{"CaixaVaziaSoCentroZero", Iguais, {}, 100, true, false, 0, true, {{"00.000", "", 100, 100}}}),
    [](const auto& info) { return std::string(info.param.nome); });

// The conversions are inverses for a non-zero total: 25% of 2000 is 500 and back. A zero total
// gives 0 percent instead of a division by zero. PartesIguais reports success by its return value
// and hands the share back through p and v; zero parts is a failure, so p and v count only after a
// true.
TEST(AritmeticaDistribuicao, PercentualEValor) {
    EXPECT_DOUBLE_EQ(ValorDoPercentual(25, 2000), 500);
    EXPECT_DOUBLE_EQ(PercentualDoValor(500, 2000), 25);
    EXPECT_DOUBLE_EQ(PercentualDoValor(500, 0), 0);
    double p = 0, v = 0;
    ASSERT_TRUE(PartesIguais(3, 100, p, v));
    EXPECT_DOUBLE_EQ(p, TercoP);
    EXPECT_DOUBLE_EQ(v, 33.33);
    EXPECT_FALSE(PartesIguais(0, 100, p, v));
}

// An empty list, a single code and several codes each have their own text. The flag changes only
// the capital letter of the plural: the check on the entry writes "4 Centros", while the dialog's
// Ok writes "3 centros".
TEST(AritmeticaDistribuicao, TextoDaCaixa) {
    EXPECT_EQ(TextoCaixaCentro({}, true), "Nenhum");
    EXPECT_EQ(TextoCaixaCentro({"01.001"}, true), "01.001");
    EXPECT_EQ(TextoCaixaCentro({"00.000", "01.001", "01.002", "02.001"}, true), "4 Centros");
    EXPECT_EQ(TextoCaixaCentro({"01.001", "01.002", "02.001"}, false), "3 centros");
}

// ---- the dialog's operations on its grid

DistribuicaoLado LadoCom(double valor, const std::vector<L>& linhas) {
    // Rows 1 to 4 of the grid are fixed: the entry's value, the sums, the difference and the
    // headings. Centres start at row 5, with code, description, percentage and value in columns 1
    // to 4. The row numbers in the tests below rest on this layout.
    DistribuicaoLado d(7, 1);
    d.ValorLancamento = valor;
    // The value is set both in the field and in the cell of row 1, as the tests built on this
    // helper look at the amounts worked out from it and at the cell itself.
    d.Grade.SetNumberRC(1, 4, valor);
    d.DefineLinhas(linhas);
    return d;
}

// Unlike the rule on a list, the dialog adds no "00.000" row here: the missing cent stays visible
// as a difference. The shares add up to 99.9999999999, which EXPECT_DOUBLE_EQ tells apart from
// 100, so SomaPercentual has to round its result. The value sum of 99.99 leaves 0.01.
TEST(DialogoDistribuicao, DistribuirDeixaORestoNaLinha3) {
    auto d = LadoCom(100, {{"01.001", "A", 0, 0}, {"01.002", "B", 0, 0}, {"02.001", "C", 0, 0}});
    d.Distribuir();
    for (int r = 5; r <= 7; ++r) {
        EXPECT_DOUBLE_EQ(d.Grade.NumberRC(r, 3), TercoP);
        EXPECT_DOUBLE_EQ(d.Grade.NumberRC(r, 4), 33.33);
    }
    EXPECT_DOUBLE_EQ(d.SomaPercentual(), 100);
    EXPECT_DOUBLE_EQ(d.SomaValor(), 99.99);
    EXPECT_NEAR(d.DiferencaPercentual(), 0, 1e-9);
    EXPECT_NEAR(d.DiferencaValor(), 0.01, 1e-9);
    EXPECT_TRUE(d.Alterado);
    EXPECT_EQ(d.Grade.TextRC(6, 2), "B");  // codes and descriptions stay
}

// Editing one column recomputes the other against the entry's value: 25 percent of 2000 gives 500,
// and 500,00 gives 25 again. The typed text uses a decimal comma. A refused text returns false and
// must not leave the pair half updated.
TEST(DialogoDistribuicao, PercentualParaValorEVolta) {
    auto d = LadoCom(2000, {{"01.001", "A", 0, 0}});
    d.EditaPercentual(5, "25");
    EXPECT_DOUBLE_EQ(d.Grade.NumberRC(5, 4), 500);
    d.EditaValor(5, "500,00");
    EXPECT_DOUBLE_EQ(d.Grade.NumberRC(5, 3), 25);
    EXPECT_DOUBLE_EQ(d.SomaValor(), 500);
    // letters among the digits: refused, both cells as they were
    EXPECT_FALSE(d.EditaValor(5, "5OO,00"));
    EXPECT_FALSE(d.EditaPercentual(5, "2S"));
    EXPECT_DOUBLE_EQ(d.Grade.NumberRC(5, 3), 25);
    EXPECT_DOUBLE_EQ(d.Grade.NumberRC(5, 4), 500);
}

// Rows with neither percentage nor value do not count as centres, so Ok leaves an empty box. It is
// still a confirmed answer: DistribuicaoConfirmada is set although Itens is empty, and the hidden
// grid goes with it.
TEST(DialogoDistribuicao, OkTodasZeradasEsvaziaACaixa) {
    auto d = LadoCom(100, {{"01.001", "A", 0, 0}, {"01.002", "B", 0, 0}});
    // Ok acts only on a changed grid, so the flag is raised by hand; without it the call would
    // return false and leave the box alone.
    d.Alterado = true;
    EXPECT_TRUE(d.Ok());
    EXPECT_FALSE(d.GradeVisivel);
    EXPECT_EQ(d.Caixa.Texto, "Nenhum");
    EXPECT_EQ(d.Caixa.Cor, 255);
    EXPECT_TRUE(d.Caixa.DistribuicaoConfirmada);
    EXPECT_TRUE(d.Caixa.Itens.empty());
}

// A row is kept when either number is non-zero: 02.001 has 0 percent but a value of 30 and stays,
// 01.002 has neither and is dropped from the box and the grid, leaving three rows. Ok also turns
// the box's Tag from "Sim" to "Não" and calls CaixaAlterada.
TEST(DialogoDistribuicao, OkListaOsCodigosEmMinusculas) {
    auto d = LadoCom(100, {{"01.001", "A", 10, 10}, {"01.002", "B", 0, 0}, {"02.001", "C", 0, 30}, {"03.001", "D", 5, 5}});
    bool avisado = false;
    // The callback is set before Ok, which runs it during the call. It holds avisado by reference,
    // so it must not outlive this test's locals.
    d.CaixaAlterada = [&] { avisado = true; };
    d.Alterado = true;
    d.Caixa.Tag = "Sim";
    EXPECT_TRUE(d.Ok());
    EXPECT_TRUE(avisado);
    EXPECT_EQ(d.Caixa.Itens, (std::vector<std::string>{"01.001", "02.001", "03.001"}));
    EXPECT_EQ(d.Caixa.Texto, "3 centros");
    EXPECT_EQ(d.Caixa.Tag, "Não");
    EXPECT_EQ(d.Caixa.Cor, 0);
    EXPECT_EQ(d.NumLinhas(), 3);

    // With one centre left the box shows its code, not a count.
    auto um = LadoCom(100, {{"01.001", "A", 10, 10}});
    um.Alterado = true;
    um.Ok();
    EXPECT_EQ(um.Caixa.Texto, "01.001");
}

// Without a change Ok returns false, and the box keeps both its text and its unconfirmed state, so
// a later check still starts from the box and not from the grid.
TEST(DialogoDistribuicao, OkSemAlteracaoNaoTocaACaixa) {
    auto d = LadoCom(100, {{"01.001", "A", 10, 10}});
    d.Caixa.Texto = "antes";
    d.Alterado = false;
    EXPECT_FALSE(d.Ok());
    EXPECT_EQ(d.Caixa.Texto, "antes");
    EXPECT_FALSE(d.Caixa.DistribuicaoConfirmada);
}

// The range runs from row 2 to row 6 across columns 1 to 4, so it covers fixed rows as well as the
// first two centres. Only rows 5 and 6 go, and 02.001 moves up to row 5 with its value of 3.
// Deleting the last centre hides the grid and brings the sum back to 0.
TEST(DialogoDistribuicao, ExcluirPoupaAsLinhasFixas) {
    auto d = LadoCom(100, {{"01.001", "A", 0, 1}, {"01.002", "B", 0, 2}, {"02.001", "C", 0, 3}});
    d.Excluir({planilha::Faixa{2, 1, 6, 4}});
    ASSERT_EQ(d.NumLinhas(), 1);
    EXPECT_EQ(d.Grade.TextRC(5, 1), "02.001");
    EXPECT_EQ(d.Grade.TextRC(4, 1), "Centro");
    EXPECT_EQ(d.Grade.TextRC(2, 2), "Somatória dos centros : ");
    EXPECT_DOUBLE_EQ(d.SomaValor(), 3);
    d.Excluir({planilha::Faixa{5, 1, 5, 4}});
    EXPECT_FALSE(d.GradeVisivel);
    EXPECT_DOUBLE_EQ(d.SomaValor(), 0);
}

// Clearing sets the numbers to zero but keeps the centre's code, and it passes over the fixed rows
// inside the selection: the entry's value in row 1 stays 100. Row 6 lies outside the range and
// keeps its 20.
TEST(DialogoDistribuicao, LimparZeraSoASelecao) {
    auto d = LadoCom(100, {{"01.001", "A", 10, 10}, {"01.002", "B", 20, 20}});
    d.Limpar({planilha::Faixa{1, 1, 5, 4}});
    EXPECT_DOUBLE_EQ(d.Grade.NumberRC(5, 4), 0);
    EXPECT_EQ(d.Grade.TextRC(5, 1), "01.001");
    EXPECT_DOUBLE_EQ(d.Grade.NumberRC(6, 4), 20);
    EXPECT_DOUBLE_EQ(d.Grade.NumberRC(1, 4), 100);
}

// ---- with the company's centres

class VerificaCentros : public teste::EmpresaAbertaTeste {
protected:
    static constexpr long kConta = 50;
    // The base set-up comes first because it provides the session whose tables are filled here.
    // 09.009 is registered as a centre but gets no balance row for the account; several tests need
    // exactly that gap, so adding one would empty them of meaning.
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        for (const char* c : {"01.001", "01.002", "02.001", "09.009"}) IncluiCentro(c);
        for (const char* c : {"00.000", "01.001", "01.002", "02.001"})
            Insere(*sessao->Fonte.TabSaldosCentro,
                   {{campos::SaldoCentros::Codigo, db::Valor(kConta)}, {campos::SaldoCentros::Centro, db::Valor(c)}});
        // An entry of 100 on the account at index 1, the same index as the side built below. The
        // check reads the account for that side, so the two have to agree.
        entrada.Valor = 100;
        entrada.Codigo[1] = kConta;
    }
    // Writes one row of an entry's stored split. The side is a letter in the table but an index in
    // memory: "D" rows belong to side 1, as the locked-box test shows.
    void GravaCentro(long registro, const char* lado, const char* centro, double valor) {
        Insere(*sessao->Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, db::Valor(registro)},
                                                     {campos::CentrosLan::Lado, db::Valor(lado)},
                                                     {campos::CentrosLan::Centro, db::Valor(centro)},
                                                     {campos::CentrosLan::Valor, db::Valor(valor)}});
    }
    EntradaDistribuicao entrada;
    DistribuicaoLado lado{3, 1};
};

// The box is not confirmed, so its codes are the source and are split equally. The refusal with
// 1335 comes after the rewriting: box and grid already show "00.000" with the cent, and the split
// counts as confirmed. MaxRow is 8 because four centre rows follow the four fixed ones.
TEST_F(VerificaCentros, TresCodigosDigitados) {
    lado.Caixa.Itens = {"01.001", "01.002", "02.001"};
    EXPECT_EQ(VerificaCentrosFicha(*sessao, entrada, lado, Opcoes(false, false), false), 1335);
    EXPECT_EQ(Mensagens(), std::vector<int>{1335});
    EXPECT_EQ(lado.Caixa.Texto, "4 Centros");
    EXPECT_EQ(lado.Caixa.Itens.front(), "00.000");
    EXPECT_TRUE(lado.Caixa.DistribuicaoConfirmada);
    EXPECT_EQ(lado.Grade.TextRC(5, 1), "00.000");
    EXPECT_DOUBLE_EQ(lado.Grade.NumberRC(5, 4), 0.01);
    EXPECT_DOUBLE_EQ(lado.Grade.NumberRC(6, 4), 33.33);
    EXPECT_DOUBLE_EQ(lado.Grade.NumberRC(1, 4), 100);
    EXPECT_EQ(lado.Grade.MaxRow(), 8);

    // Now confirmed: the grid is the source, and the difference option accepts it quietly.
    mensagens.Limpa();
    EXPECT_EQ(VerificaCentrosFicha(*sessao, entrada, lado, Opcoes(false, true), true), 0);
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(lado.NumLinhas(), 4);
}

// Both options are on, so the refusal can come only from the centre. It happens before the split
// is worked out, hence the untouched box. A new side is made on each pass so that nothing carries
// over from the code before.
TEST_F(VerificaCentros, CodigoForaDoCadastroOuSemSaldoE1129) {
    for (const char* codigo : {"05.005", "09.009"}) {  // not registered; registered without a balance row
        SCOPED_TRACE(codigo);
        DistribuicaoLado d(3, 1);
        d.Caixa.Itens = {"01.001", codigo};
        mensagens.Limpa();
        EXPECT_EQ(VerificaCentrosFicha(*sessao, entrada, d, Opcoes(true, true), false), 1129);
        EXPECT_EQ(Mensagens(), std::vector<int>{1129});
        EXPECT_EQ(d.Caixa.Texto, "Nenhum");  // nothing rewritten
        EXPECT_FALSE(d.Caixa.DistribuicaoConfirmada);
    }
}

// A locked box lists no codes, so the split is read from the entry's stored rows, which is allowed
// because the stored account equals the present one. The entry grew from 100 to 200, so 40 and 60
// become 80 and 120 with the percentages unchanged. The "C" row must be ignored; reading it would
// give a third centre.
TEST_F(VerificaCentros, CaixaTravadaUsaASplitGravadaDaMesmaConta) {
    GravaCentro(41, "D", "00.000", 40);
    GravaCentro(41, "D", "01.001", 60);
    GravaCentro(41, "C", "02.001", 100);
    entrada.Registro = 41;
    entrada.CodigoGravado[1] = kConta;
    entrada.Valor = 200;
    lado.Caixa.Locked = true;
    lado.Caixa.Texto = "2 Centros";
    EXPECT_EQ(VerificaCentrosFicha(*sessao, entrada, lado, Opcoes(false, false), false), 0);
    const auto l = lado.Linhas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].Centro, "00.000");
    EXPECT_DOUBLE_EQ(l[0].Valor, 80);
    EXPECT_EQ(l[1].Centro, "01.001");
    EXPECT_DOUBLE_EQ(l[1].Valor, 120);
    EXPECT_DOUBLE_EQ(l[1].Percentual, 60);
    EXPECT_FALSE(l[1].Descricao.empty());
}

// A stored split belongs to the account it was made for. Once the account differs, the box is
// treated as empty: 1336 when centres are required, and the whole value on "00.000" when that
// alone is allowed. The second call can reuse the same side because the first left it unconfirmed.
TEST_F(VerificaCentros, CaixaTravadaDeOutraContaContaComoVazia) {
    GravaCentro(41, "D", "01.001", 100);
    entrada.Registro = 41;
    entrada.CodigoGravado[1] = 49;  // the account was changed on the card
    lado.Caixa.Locked = true;
    EXPECT_EQ(VerificaCentrosFicha(*sessao, entrada, lado, Opcoes(false, true), false), 1336);
    EXPECT_FALSE(lado.Caixa.DistribuicaoConfirmada);
    EXPECT_EQ(VerificaCentrosFicha(*sessao, entrada, lado, Opcoes(true, false), false), 0);
    ASSERT_EQ(lado.Linhas().size(), 1u);
    EXPECT_EQ(lado.Linhas()[0].Centro, "00.000");
    EXPECT_DOUBLE_EQ(lado.Linhas()[0].Valor, 100);
    EXPECT_EQ(lado.Caixa.Texto, "00.000");
}

// A confirmed side takes the grid as its source, so box and grid must agree. Two centres against
// one is an internal inconsistency, not a user's mistake: it is recorded once in the error log,
// and the number returned is the one recorded. The test does not fix which number that is.
TEST_F(VerificaCentros, GradeComMaisCentrosQueACaixaEErroRegistrado) {
    lado.DefineLinhas({{"01.001", "", 50, 50}, {"01.002", "", 50, 50}});
    lado.Caixa.Itens = {"01.001"};
    lado.Caixa.DistribuicaoConfirmada = true;
    const int r = VerificaCentrosFicha(*sessao, entrada, lado, Opcoes(true, true), false);
    EXPECT_NE(r, 0);
    ASSERT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(erros.registros[0].numero, r);
}

// With no amount there is nothing to divide, so the check stops with 1346 even with both options
// on, and the side stays unconfirmed.
TEST_F(VerificaCentros, ValorZeroNaoVerifica) {
    entrada.Valor = 0;
    lado.Caixa.Itens = {"01.001"};
    EXPECT_EQ(VerificaCentrosFicha(*sessao, entrada, lado, Opcoes(true, true), false), 1346);
    EXPECT_FALSE(lado.Caixa.DistribuicaoConfirmada);
}

// This overload finds the side by batch and side number, and Obtem creates it on first use. The
// address comparison proves that later calls return the same object, so the check worked on d
// itself. 100 splits into two exact halves, hence no "00.000". After Libera the reference d must
// not be used.
TEST_F(VerificaCentros, PorLoteELadoCriaOLadoSemJanela) {
    auto& d = CentrosFichaDaSessao(*sessao).Obtem(12, 1);
    d.Caixa.Itens = {"01.001", "01.002"};
    EXPECT_EQ(VerificaCentrosFicha(*sessao, entrada, 12, 1, true), 0);  // the new user's options allow it
    EXPECT_EQ(&CentrosFichaDaSessao(*sessao).Obtem(12, 1), &d);
    EXPECT_EQ(d.Caixa.Texto, "2 Centros");
    CentrosFichaDaSessao(*sessao).Libera(12);
    EXPECT_FALSE(CentrosFichaDaSessao(*sessao).Existe(12, 1));
}

// The first six characters of an item are the code and the rest is the description. Of the five
// items only two go in: the repeated 01.001, 09.009 without a balance row and the too short "x"
// are passed over. The list is kept sorted by code whatever the order of insertion.
TEST_F(VerificaCentros, InserirTransferirERecuperar) {
    lado.ValorLancamento = 100;
    EXPECT_EQ(lado.Inserir(*sessao, kConta, {"02.001Dois", "01.001Um", "01.001Um de novo", "09.009Sem saldo", "x"}), 2);
    EXPECT_EQ(lado.Inserir(*sessao, kConta, {"01.001Um"}), 0);
    ASSERT_EQ(lado.NumLinhas(), 2);
    EXPECT_EQ(lado.Grade.TextRC(5, 1), "01.001");
    EXPECT_EQ(lado.Grade.TextRC(5, 2), "Um");
    EXPECT_EQ(lado.Grade.TextRC(6, 1), "02.001");

    // An account without balance rows gives 1129 and leaves the grid as it was; a valid one fills
    // it with the account's four centres.
    EXPECT_FALSE(lado.Transferir(*sessao, 999));
    EXPECT_EQ(Mensagens(), std::vector<int>{1129});
    EXPECT_EQ(lado.NumLinhas(), 2);
    EXPECT_TRUE(lado.Transferir(*sessao, kConta));
    ASSERT_EQ(lado.NumLinhas(), 4);
    EXPECT_EQ(lado.Grade.TextRC(5, 1), "00.000");
    EXPECT_EQ(lado.Grade.TextRC(8, 1), "02.001");

    GravaCentro(41, "D", "01.001", 25);
    GravaCentro(41, "D", "09.009", 75);  // no balance row: left out
    entrada.Registro = 41;
    // Recovering replaces the present list with the stored split. The 25 left after 09.009 is
    // dropped is not scaled up to 100: it keeps its value and its 25 percent.
    lado.Recuperar(*sessao, entrada);
    ASSERT_EQ(lado.NumLinhas(), 1);
    EXPECT_DOUBLE_EQ(lado.Grade.NumberRC(5, 3), 25);
    EXPECT_DOUBLE_EQ(lado.Grade.NumberRC(5, 4), 25);
}

// The row the first centre added sits on once the list is sorted: where its share is typed.
TEST_F(VerificaCentros, InserirApontaALinhaDoCentroNovo) {
    lado.ValorLancamento = 100;
    // The cases run in order on one and the same side, so each depends on the rows left by those
    // before it. 01.002 lands on row 6 only because 01.001 and 02.001 are already there;
    // reordering the table changes the expected rows. A result of 0 means nothing was added.
    const struct {
        std::vector<std::string> itens;
        int linha;
    } casos[] = {
        {{"02.001Dois"}, 5},
        {{"01.001Um"}, 5},              // sorted before 02.001
        {{"01.002Um e dois"}, 6},       // between the two
        {{"01.001Um", "02.001Dois"}, 0},  // nothing added
        {{"00.000Geral", "02.001Dois"}, 5},
    };
    for (const auto& c : casos) {
        lado.Inserir(*sessao, kConta, c.itens);
        EXPECT_EQ(lado.PrimeiraInserida, c.linha) << c.itens.front();
    }
    EXPECT_EQ(lado.NumLinhas(), 4);
}

// Equal shares are worked out over the three codes in the box before 09.009 is left out, so each
// remaining row gets 33.33 and not 50. The list is built from the box, so Alterado stays false and
// Ok has nothing to write back. With Tag "Não" and "Nenhum" in the box, activation hides the grid.
TEST_F(VerificaCentros, AtivacaoMontaAListaDaCaixa) {
    lado.Caixa.Tag = "Sim";
    lado.Caixa.Itens = {"01.001", "01.002", "09.009"};  // 09.009 has no balance row: its share stays open
    lado.Ativa(*sessao, entrada);
    ASSERT_EQ(lado.NumLinhas(), 2);
    EXPECT_DOUBLE_EQ(lado.Grade.NumberRC(5, 4), 33.33);
    EXPECT_FALSE(lado.Alterado);
    EXPECT_FALSE(lado.Ok());  // a list built by the activation is no change

    lado.Caixa.Tag = "Não";
    lado.Caixa.Texto = "Nenhum";
    lado.Ativa(*sessao, entrada);
    EXPECT_FALSE(lado.GradeVisivel);
}

}  // namespace
}  // namespace ledra
