/*
 * Exercises how a company's row, its parameter row and its monthly closing rows are read into the
 * session, and how they are created or repaired when absent or Null. The tests set the rows or the
 * session up, call LeEmpresa, PosicionaFonte or LeFechamento, and then compare both the session's
 * fields and the stored rows. The tables belong to the session and keep a current record, so many
 * reads and edits here depend on the call just before them having left the table on the right row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/EmpresaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using db::Valor;
using teste::EmpresaTeste;

// Seek moves the current record as well as answering: callers read or edit the row it found, so
// they must test the result first.
bool TemLinha(const TabelaPtr& t, const std::vector<Valor>& chave) {
    t->Index("PrimaryKey");
    t->Seek("=", chave);
    return !t->NoMatch();
}

// With no company row the reading stops at the error, before it could add parameter or closing
// rows for a code that does not exist.
TEST_F(EmpresaTeste, CompanyWithoutRowIsNamedAsMissingAndNothingIsCreated) {
    sessao->FonteAtual = 8;
    sessao->RazaoSocial80 = "anterior";
    LeEmpresa(*sessao);
    EXPECT_EQ(sessao->NomeEmpresa, "ATENÇÃO: Não existe a empresa selecionada.");
    EXPECT_EQ(sessao->RazaoSocial80, "anterior");
    ASSERT_EQ(servicos.erros.registros.size(), 1u);
    EXPECT_EQ(servicos.erros.registros[0].numero, 3021);
    EXPECT_TRUE(sessao->TabFontes->Vazia());
    EXPECT_TRUE(sessao->TabFechamento->Vazia());
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
}

// The fixture's row holds only the code and the name: every other field is Null and is stored
// back as one blank; the chain then creates the parameter and closing rows.
TEST_F(EmpresaTeste, CompanyRowNullsBecomeBlanksAndTheChainCreatesItsRows) {
    LeEmpresa(*sessao);
    EXPECT_EQ(sessao->NomeEmpresa, teste::kNomeEmpresaTeste);
    EXPECT_EQ(sessao->RazaoSocial80, " ");
    db::Tabela& e = *sessao->TabEmpresas;
    ASSERT_TRUE(TemLinha(sessao->TabEmpresas, {teste::kEmpresaTeste}));
    // The loop relies on the positions from CodigoLivre to Nome80 being consecutive; Nome is left
    // out because the fixture filled it.
    for (int i = campos::Empresas::CodigoLivre; i <= campos::Empresas::Nome80; ++i)
        if (i != campos::Empresas::Nome) { EXPECT_EQ(e.Campo(i), Valor(" ")) << i; }
    EXPECT_TRUE(TemLinha(sessao->TabFontes, {teste::kEmpresaTeste}));
    EXPECT_TRUE(TemLinha(sessao->TabFechamento, {teste::kEmpresaTeste, 2012, 0}));
    EXPECT_TRUE(servicos.erros.registros.empty());
}

TEST_F(EmpresaTeste, NewParameterRowTakesTheCreationValues) {
    // Each of these starts at the opposite of what is expected below, so a value that was never
    // assigned fails the test.
    sessao->PassoReduzido = 99;
    sessao->SomatoriaPendente = sessao->PossuiParticipante = true;
    sessao->Opcionais[12] = sessao->Opcionais[15] = true;
    PosicionaFonte(*sessao);
    db::Tabela& f = *sessao->TabFontes;
    // Built in field order, so an index here is also a field position: the code, the masks, the
    // blanks, then the remaining values.
    std::vector<Valor> esperado{Valor(teste::kEmpresaTeste)};
    for (int i = campos::Fontes::Mascara1; i <= campos::Fontes::Mascara9; ++i) esperado.emplace_back("#.#.#.##.####");
    for (int i = campos::Fontes::NomeTitular; i <= campos::Fontes::NumeroRegistro; ++i) esperado.emplace_back(" ");
    for (Valor v : {Valor(0), Valor(1), Valor(2), Valor(10), Valor("1234"), Valor("N"),
                    Valor("Prejuízo fiscal acumulado a compensar"), Valor("N"), Valor("N"), Valor(""), Valor("N"),
                    Valor("N")})
        esperado.push_back(v);
    // Stops the test when the table has more or fewer fields than the list, which the loop below
    // would otherwise index past its end.
    ASSERT_EQ(f.Campos(), static_cast<int>(esperado.size()));
    for (int i = 0; i < f.Campos(); ++i) EXPECT_EQ(f.Campo(i), esperado[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(sessao->PassoReduzido, 10);
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_FALSE(sessao->PossuiParticipante);
    EXPECT_FALSE(sessao->Opcionais[12]);
    EXPECT_FALSE(sessao->Opcionais[15]);
}

// A field without value in an existing row gets its repair value; the others stay as they were.
TEST_F(EmpresaTeste, NullParametersAreRepairedOneByOne) {
    // Creates the row and leaves the table on it, which the Edit below needs.
    PosicionaFonte(*sessao);
    db::Tabela& f = *sessao->TabFontes;
    f.Edit();
    // None of these three is a creation value, so a repair that rewrote the whole row would be
    // caught.
    f.Define(campos::Fontes::Grupos, Valor("2134"));
    f.Define(campos::Fontes::Opcao12, Valor("S"));
    f.Define(campos::Fontes::NomeTitular, Valor("Titular"));
    for (int i : {campos::Fontes::Mascara4, campos::Fontes::NumeroRegistro, campos::Fontes::PassoReduzido,
                  campos::Fontes::SomaPendente, campos::Fontes::PossuiParticipante})
        f.Define(i, Valor());
    f.Update();
    // This time the row exists and only its Null fields are filled. SomaPendente is repaired to
    // "S", although a new row does not get that value.
    PosicionaFonte(*sessao);
    struct Caso {
        int posicao;
        Valor valor;
    } casos[] = {
        {campos::Fontes::Mascara4, Valor("#.#.#.##.####")},
        {campos::Fontes::NumeroRegistro, Valor(" ")},
        {campos::Fontes::PassoReduzido, Valor(10)},
        {campos::Fontes::SomaPendente, Valor("S")},
        {campos::Fontes::PossuiParticipante, Valor("N")},
        {campos::Fontes::Grupos, Valor("2134")},
        {campos::Fontes::Opcao12, Valor("S")},
        {campos::Fontes::NomeTitular, Valor("Titular")},
    };
    for (const Caso& c : casos) EXPECT_EQ(f.Campo(c.posicao), c.valor) << c.posicao;
    // The company's flag no longer decides for a year: the open year's own mark does.
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_TRUE(sessao->Opcionais[12]);
    EXPECT_EQ(sessao->PassoReduzido, 10);
}

// Edits the 2012 row of this currency when there is one and adds it otherwise, so repeated calls
// never duplicate the key. A Null text is stored as it is.
void GravaMeses(Sessao& s, int moeda, const Valor& meses) {
    db::Tabela& t = *s.TabFechamento;
    if (TemLinha(s.TabFechamento, {teste::kEmpresaTeste, 2012, moeda})) {
        t.Edit();
    } else {
        t.AddNew();
        t.Define(campos::Fechamento::Empresa, Valor(teste::kEmpresaTeste));
        t.Define(campos::Fechamento::Ano, Valor(2012));
        t.Define(campos::Fechamento::Moeda, Valor(moeda));
    }
    t.Define(campos::Fechamento::Meses, meses);
    t.Update();
}

// Only a capital "N" leaves a month open: any other character closes it, and so does a missing
// one. "NNN" thus closes months 4 to 12, and "nXNNNNNNNNNN" closes 1 and 2.
TEST_F(EmpresaTeste, MonthFlagsFollowTheClosingText) {
    struct Caso {
        Valor meses;
        std::vector<int> fechados;
    } casos[] = {
        {Valor("NNNNNNNNNNNN"), {}},
        {Valor("NNSNNNNNNNNN"), {3}},
        {Valor("NNN"), {4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {Valor("SSSSSSSSSSSN"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {Valor("nXNNNNNNNNNN"), {1, 2}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.meses.ComoTexto());
        GravaMeses(*sessao, 0, c.meses);
        LeFechamento(*sessao, teste::kEmpresaTeste, 2012);
        // The flags are indexed by month number, so element 0 is not looked at.
        std::vector<int> fechados;
        for (int m = 1; m <= 12; ++m)
            if (sessao->MesesFechados[static_cast<size_t>(m)]) fechados.push_back(m);
        EXPECT_EQ(fechados, c.fechados);
    }
    // A text without value cannot be read: the flags keep what they were.
    GravaMeses(*sessao, 0, Valor());
    // The last case left month 1 closed and month 12 open. Reading Null as an empty text would
    // close month 12, and reading it as all "N" would open month 1.
    LeFechamento(*sessao, teste::kEmpresaTeste, 2012);
    EXPECT_TRUE(sessao->MesesFechados[1]);
    EXPECT_FALSE(sessao->MesesFechados[12]);
}

TEST_F(EmpresaTeste, EachYearAndCurrencySlotGetsItsOwnClosingRow) {
    GravaMeses(*sessao, 0, Valor("SNNNNNNNNNNN"));
    sessao->MoedaAtual = 1;
    // Slot 1 has no row yet. With every flag set beforehand, finding them all false shows they
    // came from the new row, not from slot 0, where January is closed.
    sessao->MesesFechados.fill(true);
    LeFechamento(*sessao, teste::kEmpresaTeste, 2012);
    for (int m = 1; m <= 12; ++m) EXPECT_FALSE(sessao->MesesFechados[static_cast<size_t>(m)]) << m;
    ASSERT_TRUE(TemLinha(sessao->TabFechamento, {teste::kEmpresaTeste, 2012, 1}));
    EXPECT_EQ(sessao->TabFechamento->Campo(campos::Fechamento::Meses), Valor("NNNNNNNNNNNN"));
    // Creating the row of slot 1 must leave the text of slot 0 as it was.
    ASSERT_TRUE(TemLinha(sessao->TabFechamento, {teste::kEmpresaTeste, 2012, 0}));
    EXPECT_EQ(sessao->TabFechamento->Campo(campos::Fechamento::Meses), Valor("SNNNNNNNNNNN"));
}

}  // namespace
}  // namespace ledra
