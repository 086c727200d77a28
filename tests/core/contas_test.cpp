/*
 * Checks how account numbers, sort keys, centre codes and reduced codes are built, then how edits
 * to the chart of accounts reach the tables. The first tests call plain text functions with tables
 * of cases. The later ones run on an open company whose session holds the chart, the company row,
 * the reduced-code step and the flag for pending sums. The helpers move the chart's current row,
 * and several of the edit functions work on that row, so an account has to be selected before the
 * edit. In many tables the rows share one chart and depend on what the rows before them stored, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Contas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using db::Valor;
using teste::EmpresaAbertaTeste;

// ---------------------------------------------------------------- masks, keys, centres

TEST(MascaraConta, LaysTheDigitsIntoTheSegmentsOfTheMask) {
    // Segments fill from the left, and one left incomplete is padded with zeros in front: 1101
    // gives 1, 1, 0 and then a single 1 for the two-place segment, hence 1.1.0.01. Segments that
    // get no digit are left off together with their point. An empty mask gives an empty number.
    struct Caso {
        const char* digitado;
        const char* mascara;
        const char* esperado;
    } casos[] = {
        {"1101", "#.#.#.##.####", "1.1.0.01"},
        {"111010001", "#.#.#.##.####", "1.1.1.01.0001"},
        {"11101000123", "#.#.#.##.####", "1.1.1.01.0001"},  // digits past the mask dropped
        {"11011", "#.#.#.##.####", "1.1.0.11"},
        {"11.1.010001", "#.#.#.##.####", "1.1.1.01.0001"},  // typed dots ignored
        {"1.1.1", "#.#.#.##.####", "1.1.1"},
        {" 1 1 ", "#.#.#.##.####", "1.0.1"},  // an inner blank takes a place and reads as 0
        {"1", "#.#.#.##.####", "1"},
        {"21", "#.##.###", "2.01"},
        {"2123", "#.##.###", "2.12.003"},
        {"1101", "", ""},
        {"", "#.#.#.##.####", ""},
    };
    for (const Caso& c : casos) {
        // The std::string in the middle is needed, since two char pointers cannot be added.
        SCOPED_TRACE(c.digitado + std::string(" / ") + c.mascara);
        EXPECT_EQ(MascaraConta(c.digitado, c.mascara), c.esperado);
    }
}

// The key of a non-synthetic account is its number cut after the last point: 1.1.01.0001 gives
// "1.1.01.", and a number without a point gives an empty key. In plain text order 1.1.01 comes
// just before "1.1.01.", so a synthetic account stands ahead of its direct analytic children.
TEST(ChaveOrdemConta, SyntheticKeepsItsNumberOthersTheirParentWithThePoint) {
    struct Caso {
        const char* conta;
        const char* tipo;
        const char* esperado;
    } casos[] = {
        {"1.1.01", "S", "1.1.01"},
        {"1.1.01.0001", "A", "1.1.01."},
        {"1", "A", ""},
        {"1", "S", "1"},
        {"1.1.01", "s", "1.1."},  // the type is compared exactly
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta + std::string(" ") + c.tipo);
        EXPECT_EQ(ChaveOrdemConta(c.conta, c.tipo), c.esperado);
    }
}

// Both parts are padded with zeros in front, to two and three places: 1.5 becomes 01.005. Without
// a point the first two digits are the first part, so 1005 splits into 10 and 05 and gives 10.005.
// A second part of zeros is dropped (10.0 gives 10), and a code with nothing but zeros or with a
// minus sign comes back empty.
TEST(FormataCodigoCentro, NormalisesTypedCodes) {
    struct Caso {
        const char* digitado;
        const char* esperado;
    } casos[] = {
        {"1.5", "01.005"}, {"1005", "10.005"}, {"01", "01"},   {"3.12", "03.012"}, {"12", "12"},
        {"00.000", ""},    {"01.001", "01.001"}, {"10.0", "10"}, {"", ""},         {"-1.5", ""},
        {"12.3456", "12.345"},  // at most three characters after the point
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(FormataCodigoCentro(c.digitado), c.esperado);
    }
}

// ---------------------------------------------------------------- on the open company

class ContasTest : public EmpresaAbertaTeste {
protected:
    // The chart's row of an internal code.
    db::Tabela& Conta(long codigo) {
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a reference. A failed lookup is therefore reported, and the test
        // goes on with whatever row the chart is on. The reference is to the session's one chart
        // recordset, so the next call moves the row under an earlier result.
        EXPECT_TRUE(LocalizaConta(*sessao, Valor(codigo), 3, true));
        return Plano();
    }
    std::string Texto(long codigo, int campo) { return Conta(codigo).Campo(campo).ComoTexto(); }
    void DefineMascara(int grupo, const std::string& mascara) {
        db::Tabela& f = *sessao->TabFontes;
        f.Edit();
        // Groups count from 1 and the mask fields are taken as adjacent, so group 2 writes
        // Mascara1 + 1. The edit goes to the row the company recordset is on at that moment.
        f.Define(campos::Fontes::Mascara1 + (grupo - 1), Valor(mascara));
        f.Update();
    }
};

TEST_F(ContasTest, MaskComesFromTheActiveCompanysRow) {
    DefineMascara(2, "#.##.###");
    // The first digit typed picks the group and with it the mask: 2123 uses the mask just set for
    // group 2, while 1101 still uses group 1's own. Text starting with 0 or a letter has no group
    // and gives an empty number.
    struct Caso {
        const char* digitado;
        const char* esperado;
    } casos[] = {{"1101", "1.1.0.01"}, {"2123", "2.12.003"}, {"0123", ""}, {"A1", ""}, {"", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(MascaraConta(*sessao, c.digitado), c.esperado);
    }
    // Wherever the company recordset was left, the mask is the active company's.
    db::Tabela& f = *sessao->TabFontes;
    // Company 8 gets a different mask for group 2. Read from its row, 2123 would come out as
    // 21.23, so the expected 2.12.003 shows which row was used.
    Insere(f, {{campos::Fontes::Empresa, Valor(8)}, {campos::Fontes::Mascara2, Valor("##.##")}});
    f.Seek("=", {Valor(8)});
    ASSERT_FALSE(f.NoMatch());
    EXPECT_EQ(MascaraConta(*sessao, "2123"), "2.12.003");
    f.MoveLast();
    f.MoveNext();  // past the end: no current row
    EXPECT_EQ(MascaraConta(*sessao, "2123"), "2.12.003");
}

TEST_F(ContasTest, NextReducedCodeStepsDigitsAndLetters) {
    Esvazia(Plano());
    long codigo = 1;
    IncluiConta(codigo, "4B00A", "4.1", "X", "A");
    // Nine accounts, with internal codes 2 to 10, block every step of 10 from 30010 to 30090. One
    // more would be a tenth collision, where the search changes its way of stepping.
    for (int n = 30010; n <= 30090; n += 10, ++codigo) IncluiConta(codigo + 1, std::to_string(n), "3." + std::to_string(n), "X", "A");
    // Only the row with step 0 uses this value: 20000 goes to 20005.
    sessao->PassoReduzido = 5;

    // The first character is the group and never changes: 19995 plus 10 would be 20005 and becomes
    // 10005, and 50000 minus 1 becomes 59999. With letters, a step of 1 starts at the last
    // position and carries to the left: from 3A99Z the Z turns into A, 99 into 00, and the last
    // carry is lost, which leaves 3A00A.
    struct Caso {
        const char* codigo;
        int passo;
        const char* esperado;
    } casos[] = {
        {"10000", 10, "10010"},  // free
        {"19995", 10, "10005"},  // wraps inside the group
        {"3A00Z", 1, "3A01A"},   // Z turns into A and carries
        {"3A99Z", 1, "3A00A"},   // the carry out of position 3 is dropped
        {"3a00z", 1, "3A01A"},   // typed in small letters
        {"3A00Z", 10, "3A01Z"},  // steps from 10 on touch position 2 to 5
        {"3A09Z", 10, "3A10Z"},
        {"30000", 10, "30100"},  // 30010 to 30090 taken: nine collisions passed over
        {"20000", 0, "20005"},   // step 0: the company's step
        {"2", 1, "20001"},       // padded with zeros
        {"30500", -1, "30499"},  // counting down
        {"3A01A", -1, "3A00Z"},  // borrow: A turns into Z
        {"4B00B", -1, "4B99Z"},  // 4B00A is taken, the borrow out of position 3 is dropped
        {"50000", -1, "59999"},  // wraps inside the group downwards too
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo + std::string(" ") + std::to_string(c.passo));
        EXPECT_EQ(ProximoReduzido(*sessao, c.codigo, c.passo), c.esperado);
    }
    // Passing over collisions is silent as long as a free code turns up.
    EXPECT_TRUE(Mensagens().empty());
}

TEST_F(ContasTest, NextReducedCodeGivesUpAtTheTwentiethCollision) {
    // From 40000 by 1: ten collisions (40001..40010), then on from the group's highest code 49999
    // (40000 taken), then wider steps 2, 3, ... from each candidate: 40002, 40005, 40009, 40014,
    // 40020, 40027, 40035, 40044 (collision 19) and 40054.
    struct Caso {
        // With codes taken up to 40050, the candidate 40054 is free and is returned. With codes up
        // to 40060 it is the twentieth collision, so the search hands back the code it started
        // from and shows 1086, unless it was asked to stay silent.
        int ultimoTomado;
        bool semMensagem;
        const char* esperado;
        std::vector<int> mensagens;
    } casos[] = {
        {40050, false, "40054", {}},
        {40060, false, "40000", {1086}},
        {40060, true, "40000", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ultimoTomado);
        Esvazia(Plano());
        long codigo = 1;
        // This row makes 49999 the highest code of the group, so that one step on from it wraps to
        // 40000.
        IncluiConta(codigo++, "49999", "4.9", "X", "A");
        for (int n = 40000; n <= c.ultimoTomado; ++n) IncluiConta(codigo++, std::to_string(n), "4." + std::to_string(n), "X", "A");
        mensagens.Limpa();
        EXPECT_EQ(ProximoReduzido(*sessao, "40000", 1, c.semMensagem), c.esperado);
        EXPECT_EQ(Mensagens(), c.mensagens);
        // The count starts again for the next search.
        EXPECT_EQ(ProximoReduzido(*sessao, "4" + std::to_string(c.ultimoTomado + 1).substr(1), 1, true),
                  "4" + std::to_string(c.ultimoTomado + 2).substr(1));
    }
}

// A small chart: group 2 with an analytic account to renumber, group 3 whose highest code is
// 30500.
class GravaContaTest : public ContasTest {
protected:
    void SetUp() override {
        // The base opens the company, so it has to run before the chart is emptied and filled.
        ContasTest::SetUp();
        Esvazia(Plano());
        IncluiConta(1, "10000", "1", "ATIVO", "S");
        IncluiConta(2, "20000", "2", "PASSIVO", "S");
        IncluiConta(3, "20010", "2.1", "CIRCULANTE", "S");
        IncluiConta(4, "20020", "2.1.0.01", "FORNECEDORES", "A");
        IncluiConta(5, "30000", "3", "RECEITAS", "S");
        IncluiConta(6, "30500", "3.1", "VENDAS", "S");
        // Cleared so that a test sees only what its own edit does to the flag.
        sessao->SomatoriaPendente = false;
    }
};

TEST_F(GravaContaTest, RenumberingRewritesCodeNumberDescriptionAndKey) {
    struct Caso {
        const char* digitado;
        // A null reduzido marks a row that must be refused; its other expectations are then not
        // read. All rows renumber account 4 one after another, so each starts from the number and
        // code the last accepted row left behind.
        const char* conta, *reduzido, *descricao, *chave;
        bool pendente;
    } casos[] = {
        // Same group, same parents: only the number, the indentation and the key change.
        {"2.1.0.02", "2.1.0.02", "20020", "   FORNECEDORES", "2.1.0.", false},
        {"2.1.0.02", "2.1.0.02", nullptr, nullptr, nullptr, false},  // 1706: its own number
        {"21", "2.1", nullptr, nullptr, nullptr, false},              // 1706: the number of account 3
        // Same group, other parents.
        {"2203", "2.2.0.03", "20020", "   FORNECEDORES", "2.2.0.", true},
        // Into group 3, whose highest code is 30500.
        {"310001", "3.1.0.00.0001", "30499", "    FORNECEDORES", "3.1.0.00.", true},
        // Into group 5, which has no codes: one below group 3's highest, moved into group 5.
        {"5", "5", "50499", "FORNECEDORES", "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        sessao->SomatoriaPendente = false;
        mensagens.Limpa();
        // Read afresh for each row, because a change of group in an earlier row gives the account
        // a new reduced code.
        const std::string reduzidoAntes = Texto(4, campos::Plano::Reduzido);
        const std::string contaAntes = Texto(4, campos::Plano::Conta);
        std::string conta = c.digitado;
        const bool gravou = GravaConta(*sessao, conta, reduzidoAntes, 4);
        // The number comes back formatted through the argument even when the change is refused, so
        // this is checked ahead of the branch.
        EXPECT_EQ(conta, c.conta);
        if (!c.reduzido) {
            EXPECT_FALSE(gravou);
            EXPECT_EQ(Mensagens(), std::vector<int>{1706});
            EXPECT_EQ(mensagens.chamadas[0].textos[0], c.conta);
            EXPECT_EQ(Texto(4, campos::Plano::Conta), contaAntes);
            continue;
        }
        ASSERT_TRUE(gravou);
        EXPECT_TRUE(Mensagens().empty());
        // The edited account is the current row.
        EXPECT_EQ(Plano().Campo(campos::Plano::Codigo).ComoLong(), 4);
        EXPECT_EQ(Texto(4, campos::Plano::Conta), c.conta);
        EXPECT_EQ(Texto(4, campos::Plano::Reduzido), c.reduzido);
        EXPECT_EQ(Texto(4, campos::Plano::Descricao), c.descricao);
        EXPECT_EQ(Texto(4, campos::Plano::ContaPai), c.chave);
        EXPECT_EQ(sessao->SomatoriaPendente, c.pendente);
    }
}

TEST_F(GravaContaTest, RenumberingASyntheticAccountMarksTheSumsPending) {
    std::string conta = "22";
    ASSERT_TRUE(GravaConta(*sessao, conta, "20010", 3));
    EXPECT_EQ(Texto(3, campos::Plano::Conta), "2.2");
    // A synthetic account's key is its own number, so a new number changes the key as well, even
    // though the group stays the same.
    EXPECT_EQ(Texto(3, campos::Plano::ContaPai), "2.2");
    EXPECT_TRUE(sessao->SomatoriaPendente);
}

TEST_F(GravaContaTest, GroupChangeInAChartWithLettersCountsDownWithBorrow) {
    Conta(6).Edit();
    // Conta has already moved to the row and opened the edit, and Plano is that same recordset. As
    // text 3A01A is the highest code of group 3, above 30A00 and 30500. One below it, the last A
    // turns into Z and 01 into 00, which gives 3A00Z.
    Plano().Define(campos::Plano::Reduzido, Valor("3A01A"));
    Plano().Update();
    Conta(5).Edit();
    Plano().Define(campos::Plano::Reduzido, Valor("30A00"));
    Plano().Update();
    std::string conta = "3.2";
    ASSERT_TRUE(GravaConta(*sessao, conta, "20020", 4));
    EXPECT_EQ(Texto(4, campos::Plano::Reduzido), "3A00Z");
}

TEST_F(GravaContaTest, RefusalsLeaveTheAccountAsItWas) {
    // "x1" has no group digit, so no number can be formed, and the refusal comes without a
    // message.
    struct Caso {
        const char* nome;
        std::string digitado;
        long codigo;
        std::vector<int> mensagens;
        int erro;
    } casos[] = {
        {"nothing to format", "x1", 4, {}, 0},
        {"missing internal code", "2.1.0.09", 99, {1704}, 0},
        // The description no longer fits its field once indented: reported, not written.
        {"description too long", "2.1.0.01.0001", 7, {}, db::ERRO_TEXTO_LONGO},
    };
    // The new number has four points, so four blanks go in front of the 252 characters. That makes
    // 256, one more than the 255 to which AlteraDescricaoConta cuts its text.
    IncluiConta(7, "20030", "2.2", std::string(252, 'D'), "A");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.Limpa();
        erros.registros.clear();
        // Internal code 99 has no row to read, so account 4 is watched in its place.
        const std::string antes = Texto(c.codigo == 99 ? 4 : c.codigo, campos::Plano::Conta);
        std::string conta = c.digitado;
        EXPECT_FALSE(GravaConta(*sessao, conta, "20020", c.codigo));
        EXPECT_EQ(Mensagens(), c.mensagens);
        EXPECT_EQ(erros.Registrou(c.erro), c.erro != 0);
        EXPECT_EQ(Texto(c.codigo == 99 ? 4 : c.codigo, campos::Plano::Conta), antes);
        // A refusal must not leave an edit open on the recordset that the next operation shares.
        EXPECT_EQ(Plano().EditMode(), 0);
    }
    EXPECT_FALSE(sessao->SomatoriaPendente);
}

TEST_F(GravaContaTest, NoCodeBeforeTheEndOfTheNewGroupIs1703) {
    Esvazia(Plano());
    // The new code is counted down from the highest one up to the end of the new group. Here the
    // sole code is 20020, which lies beyond group 1, so there is nothing to count from.
    IncluiConta(4, "20020", "2.1.0.01", "FORNECEDORES", "A");
    std::string conta = "1.1";
    EXPECT_FALSE(GravaConta(*sessao, conta, "20020", 4));
    EXPECT_EQ(Mensagens(), std::vector<int>{1703});
    EXPECT_EQ(Texto(4, campos::Plano::Conta), "2.1.0.01");
}

TEST_F(GravaContaTest, ReducedCodeChecksRunInOrder) {
    // The account is in group 2. 2001 passes the group check and fails on its length with 85,
    // while 3001 fails both and reports only 1702. The search for a code already in use comes
    // last, on the text in capitals, which is why the second 2a01b is refused although the account
    // itself holds that code.
    struct Caso {
        const char* digitado;
        std::vector<int> mensagens;
        const char* guardado;  // the code afterwards
        const char* devolvido;
    } casos[] = {
        {"2001", {85}, "20020", "2001"},
        {"30001", {1702}, "20020", "30001"},
        {"3001", {1702}, "20020", "3001"},        // the group check comes first
        {"20010", {1707}, "20020", "20010"},      // another account's code
        {"20020", {1707}, "20020", "20020"},      // its own code is found as well
        {"2a01b", {}, "2A01B", "2A01B"},          // kept in capitals
        {"2a01b", {1707}, "2A01B", "2A01B"},      // and then found typed small
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        mensagens.Limpa();
        Conta(4);
        std::string r = c.digitado;
        EXPECT_EQ(AlteraReduzido(*sessao, r, 4), c.mensagens.empty());
        EXPECT_EQ(Mensagens(), c.mensagens);
        if (!c.mensagens.empty() && c.mensagens[0] == 1707) {
            EXPECT_EQ(mensagens.chamadas[0].textos[0], c.devolvido);
        }
        EXPECT_EQ(r, c.devolvido);
        EXPECT_EQ(Texto(4, campos::Plano::Reduzido), c.guardado);
    }
}

TEST_F(GravaContaTest, DescriptionIsIndentedByLevelAndCut) {
    // Two points in 1.1.01 mean two blanks of indentation. They count towards the limit: of 300
    // letters 253 remain, 255 characters in all. Blanks typed around the text are removed first.
    IncluiConta(8, "10010", "1.1.01", "X", "S");
    struct Caso {
        std::string digitado;
        std::string esperado;
    } casos[] = {
        {" Caixa ", "  Caixa"},
        {"", "  "},
        {std::string(300, 'C'), "  " + std::string(253, 'C')},
        {"Caixa e Bancos", "  Caixa e Bancos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // The call takes no account code and edits the chart's current row, so the row has to be
        // selected first.
        Conta(8);
        std::string d = c.digitado;
        ASSERT_TRUE(AlteraDescricaoConta(*sessao, d));
        EXPECT_EQ(d, c.esperado);
        EXPECT_EQ(Texto(8, campos::Plano::Descricao), c.esperado);
    }
}

TEST_F(GravaContaTest, AmountGoesToTheMonthsBudgetOrTheOpeningBalance) {
    // Mode 2 writes the budget column of the session's month and mode 3 the opening balance. The
    // point separates thousands and the comma decimals. Halves round away from zero: -7,125 is
    // stored as -7.13, not -7.12.
    struct Caso {
        int modo, mes;
        const char* digitado;
        int campo;
        double valor;
        const char* texto;
    } casos[] = {
        {2, 5, "1.234,5", db::PosicaoMesPlano(5, db::ColunaMes::Previsto), 1234.5, "1.234,50"},
        {2, 1, "10", db::PosicaoMesPlano(1, db::ColunaMes::Previsto), 10.0, "10,00"},
        {3, 5, "-7,125", campos::Plano::SaldoInicial, -7.13, "-7,13"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        sessao->MesAtual = c.mes;
        sessao->SomatoriaPendente = false;
        Conta(4);
        std::string v = c.digitado;
        ASSERT_TRUE(AlteraValorConta(*sessao, v, c.modo));
        EXPECT_EQ(v, c.texto);
        EXPECT_DOUBLE_EQ(Conta(4).Campo(c.campo).ComoDouble(), c.valor);
        EXPECT_TRUE(sessao->SomatoriaPendente);
    }
    // A text that is not an amount: "Valor inválido.", nothing written, the sums not pending.
    for (const char* digitado : {"abc", "1.5OO,00", "12a,5x"}) {
        SCOPED_TRACE(digitado);
        sessao->MesAtual = 5;
        sessao->SomatoriaPendente = false;
        // The first row above left 1234.5 in May's budget, so even a stray zero written by a
        // refused text would show.
        const double antes = Conta(4).Campo(db::PosicaoMesPlano(5, db::ColunaMes::Previsto)).ComoDouble();
        mensagens.Limpa();
        std::string v = digitado;
        EXPECT_FALSE(AlteraValorConta(*sessao, v, 2));
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{85});
        EXPECT_DOUBLE_EQ(Conta(4).Campo(db::PosicaoMesPlano(5, db::ColunaMes::Previsto)).ComoDouble(), antes);
        EXPECT_FALSE(sessao->SomatoriaPendente);
    }
}

TEST_F(ContasTest, StepIsAskedCheckedAndStored) {
    // 1112 is the question itself and appears in every row; 85 follows when the answer is not a
    // number from 1 to 99. An empty answer keeps the old step without complaint. The refused
    // answers come first, while the step is still 10.
    struct Caso {
        const char* resposta;
        std::vector<int> mensagens;
        int passo;
    } casos[] = {
        {"0", {1112, 85}, 10}, {"100", {1112, 85}, 10}, {"", {1112}, 10},
        {"abc", {1112, 85}, 10}, {"5", {1112}, 5},      {"99", {1112}, 99},
    };
    sessao->PassoReduzido = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        mensagens.Limpa();
        // The answer has to be queued before the call, which asks for it at once.
        mensagens.textosDigitados.push_back(c.resposta);
        DefinePassoReduzido(*sessao);
        EXPECT_EQ(Mensagens(), c.mensagens);
        EXPECT_EQ(sessao->PassoReduzido, c.passo);
        EXPECT_EQ(sessao->TabFontes->Campo(campos::Fontes::PassoReduzido).ComoLong(), sessao->PassoReduzido);
    }
    // The new step serves the next proposal at once.
    Esvazia(Plano());
    // Step 0 takes the 99 that the last row stored: 20000 goes to 20099.
    EXPECT_EQ(ProximoReduzido(*sessao, "20000", 0), "20099");
}

}  // namespace
}  // namespace ledra
