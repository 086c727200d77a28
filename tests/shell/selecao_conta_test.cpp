// The account picker's rules on an opened company: options, listing, pick texts and refusals,
// marks and LALUR signs in the chart (one transaction per action), the group jump, and the call
// through EscolheConta.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "shell/SelecaoConta.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/EscritaOutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using Modo = SelecaoConta::Modo;
using Resultado = SelecaoConta::Resultado;
using Col = SelecaoConta::Coluna;

// ---------------------------------------------------------------- pure rules

TEST(SelecaoContaRegras, OpcoesDeSeisCaracteresOuAsDoPadrao) {
    // The flags stand in the order of the characters, so position 1 fills escolhe and position 6
    // comCentros: "SNSNNN" reads as escolhe and soComCentros true and the other four false.
    struct Caso {
        std::string texto;
        bool escolhe, sinteticas, soComCentros, deletadas, lalur, comCentros;
    };
    const std::vector<Caso> casos{
        {"SSNNNS", true, true, false, false, false, true},
        {"NSNSSS", false, true, false, true, true, true},
        {"SNSNNN", true, false, true, false, false, false},
        {"snnnns", false, false, false, false, false, false},  // only "S" is yes
        {"NNNNN", true, true, false, false, false, true},      // five characters: the default
        {"NNNNNNN", true, true, false, false, false, true},    // seven
        {"", true, true, false, false, false, true},
    };
    // A text of the wrong length is dropped whole, not read as far as it goes. "NNNNN" would
    // otherwise turn off escolhe, yet it gives the same result as "SSNNNS". The lower-case row has
    // six characters, so it is read position by position and comes out all false.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const OpcoesSelecaoConta o = LeOpcoesConta(c.texto);
        EXPECT_EQ(o.escolhe, c.escolhe);
        EXPECT_EQ(o.sinteticas, c.sinteticas);
        EXPECT_EQ(o.soComCentros, c.soComCentros);
        EXPECT_EQ(o.deletadas, c.deletadas);
        EXPECT_EQ(o.lalur, c.lalur);
        EXPECT_EQ(o.comCentros, c.comCentros);
    }
}

// One character holds two facts, the selection and the sign: "S" is selected without a sign, "T"
// selected with "+", "R" selected with "-". Marking moves "+" to "T" and "-" to "R", and clearing
// moves them back, so the sign outlives the selection. An unknown character such as "x" counts as
// neither selected nor signed, and marking twice gives the same result as marking once.
TEST(SelecaoContaRegras, MarcaDeSelecaoGuardaOSinal) {
    struct Caso {
        std::string antes, aposMarcar, aposLimpar;
    };
    const std::vector<Caso> casos{
        {"", "S", ""}, {"N", "S", ""}, {"x", "S", ""}, {"S", "S", ""},
        {"+", "T", "+"}, {"-", "R", "-"}, {"T", "T", "+"}, {"R", "R", "-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("'" + c.antes + "'");
        EXPECT_EQ(MarcaAposSelecao(c.antes, true), c.aposMarcar);
        EXPECT_EQ(MarcaAposSelecao(c.antes, false), c.aposLimpar);
    }
}

// The counterpart of the selection rule: changing the sign keeps the selected half. "R" with '+'
// becomes "T", not "+", because the account was selected. Removing the sign from "T" or "R" leaves
// "S", while removing it from a bare "+" leaves an empty mark.
TEST(SelecaoContaRegras, SinalLalurGuardaASelecao) {
    struct Caso {
        std::string antes, mais, menos, remove;
    };
    const std::vector<Caso> casos{
        {"", "+", "-", ""}, {"N", "+", "-", ""}, {"?", "+", "-", ""}, {"S", "T", "R", "S"},
        {"+", "+", "-", ""}, {"-", "+", "-", ""}, {"T", "T", "R", "S"}, {"R", "T", "R", "S"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("'" + c.antes + "'");
        EXPECT_EQ(MarcaAposSinal(c.antes, '+'), c.mais);
        EXPECT_EQ(MarcaAposSinal(c.antes, '-'), c.menos);
        EXPECT_EQ(MarcaAposSinal(c.antes, 'x'), c.remove);
    }
}

// The layout is four one-character flags, the code in six digits with leading zeros, the reduced
// code in five places, the account number in eighteen and then the trimmed description. Counted
// from zero, the code starts at 4, the reduced code at 10, the number at 15 and the description at
// 33. ContaDoTexto and CodigoDoTexto read by position, so a field of another width would shift
// whatever follows it.
TEST(SelecaoContaRegras, TextoDaEscolhaTemPosicoesFixas) {
    ContaEscolhida c;
    c.tipo = "A";
    c.natureza = "D";
    c.comCentros = true;
    c.deletado = "N";
    c.codigo = 123;
    c.reduzido = "10015";
    c.conta = "1.1.01.0001";  // eleven characters
    c.descricao = "   Caixa Geral  ";
    const std::string t = TextoEscolhaConta(c);
    // The literals are split by field and joined by the compiler. The number has eleven
    // characters, so seven spaces follow it, and ContaDoTexto has to drop them again.
    EXPECT_EQ(t, "ADSN" "000123" "10015" "1.1.01.0001       " "Caixa Geral");
    EXPECT_EQ(ContaDoTexto(t), "1.1.01.0001");
    EXPECT_EQ(CodigoDoTexto(t), 123);

    // a short reduced code goes right, a long number is cut at eighteen, empty flags stay one place
    c.tipo = "";
    c.natureza = "C";
    c.comCentros = false;
    c.deletado = "S";
    c.reduzido = "15";
    c.codigo = 999999;
    // This number has twenty-three characters. The cut falls after "0005.00", so what ContaDoTexto
    // reads back is the shortened number and not the account's full one.
    c.conta = "1.2.03.004.0005.0006.07";
    const std::string u = TextoEscolhaConta(c);
    EXPECT_EQ(u, " CNS" "999999" "   15" "1.2.03.004.0005.00" "Caixa Geral");
    EXPECT_EQ(ContaDoTexto(u), "1.2.03.004.0005.00");
    EXPECT_EQ(CodigoDoTexto(u), 999999);
}

// ---------------------------------------------------------------- on a chart

class SelecaoContaTeste : public teste::EmpresaAbertaTeste {
protected:
    // The base SetUp runs first because it opens the company whose chart is emptied and refilled
    // here. The tests count on this data: seventeen accounts, sixteen of them listed by default,
    // so row 5 is "2", row 7 is "4" and row 12 is "4.1.05". Adding an account here shifts those
    // row numbers.
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Esvazia(Plano());
        //          code reduced  number     description     type
        IncluiConta(1, "10000", "1", "ATIVO", "S");
        IncluiConta(2, "10010", "1.1", "CIRCULANTE", "S");
        IncluiConta(3, "10020", "1.1.01", "Caixa", "A");
        IncluiConta(4, "10030", "1.1.02", "Bancos", "A");
        IncluiConta(5, "10040", "1.1.03", "Aplicações", "A");
        IncluiConta(6, "20000", "2", "PASSIVO", "S");
        IncluiConta(7, "20010", "2.1", "Fornecedores", "A");
        IncluiConta(8, "40000", "4", "RESULTADO", "S");
        // For i = 5 this adds code 15, reduced code "40050", number "4.1.05". The reduced codes
        // stay clear of "40000", which the group jump has to find on account "4" itself.
        for (int i = 1; i <= 9; ++i)
            IncluiConta(10 + i, "400" + std::to_string(i) + "0", "4.1.0" + std::to_string(i),
                        "Despesa " + std::to_string(i), "A");
        DefineConta(4, campos::Plano::FlagCentro, "S");  // Bancos has cost centres
        DefineConta(5, campos::Plano::Deletado, "S");    // Aplicações is marked for deletion
        DefineConta(7, campos::Plano::Natureza, "C");
        // listed by default (deleted left out): 1, 1.1, 1.1.01, 1.1.02, 2, 2.1, 4, 4.1.01 .. 4.1.09
    }

    // Edit works on the current record, so the account is located by its code first. A failed
    // ASSERT leaves this helper but not the test that called it; the test goes on with the account
    // unchanged.
    void DefineConta(long codigo, int campo, const std::string& valor) {
        ASSERT_TRUE(LocalizaConta(*sessao, db::Valor(codigo), 3, true));
        Plano().Edit();
        Plano().Define(campo, db::Valor(valor));
        Plano().Update();
    }
    // Reads the mark from the chart and not from the grid, so a test can compare the two. It moves
    // the chart's current record. EXPECT is used because gtest's ASSERT macros need a function
    // that returns void.
    std::string Marca(long codigo) {
        EXPECT_TRUE(LocalizaConta(*sessao, db::Valor(codigo), 3, true));
        return Plano().Campo(campos::Plano::Selecionado).ComoTexto();
    }

    // Opens the picker with the options, as EscolheConta leaves them, through its first activation.
    std::unique_ptr<SelecaoConta> Abre(const std::string& opcoes) {
        // RetornoSelecao works in both directions: it brings the options in and later carries the
        // picked account out. It therefore has to be set before the picker is built, and it is
        // empty again once the picker is open.
        sessao->RetornoSelecao = opcoes;
        auto sel = std::make_unique<SelecaoConta>(*sessao);
        sel->Carrega();
        sel->Ativa();
        return sel;
    }
    // Leaves the cursor on r1 as well as selecting r1 to r2, so r1 is also the row that a later
    // confirm remembers for the window.
    static void Seleciona(SelecaoConta& s, int r1, int r2) {
        // the cursor first: placing it selects its cell alone
        s.Grade().SetActiveCell(r1, Col::ColReduzido);
        s.AcompanhaCursor();
        s.Grade().SetSelection(r1, 1, r2, Col::ColDeletado);
    }
    // Grid rows count from 1, so 0 can stand for an account that is not listed.
    static int Linha(SelecaoConta& s, const std::string& conta) {
        for (int r = 1; r <= s.Linhas(); ++r)
            if (s.Grade().TextRC(r, Col::ColConta) == conta) return r;
        return 0;
    }
};

TEST_F(SelecaoContaTeste, CarregaOPlanoNaOrdemDasContasComAsColunasDaLista) {
    auto s = Abre("SSNNNS");
    EXPECT_EQ(s->ModoJanela(), Modo::Escolha);
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    ASSERT_EQ(s->Linhas(), 16);
    EXPECT_EQ(s->Grade().MaxRow(), 16);
    const std::vector<std::string> ordem{"1", "1.1", "1.1.01", "1.1.02", "2", "2.1", "4", "4.1.01"};
    // The vector counts from 0 and the grid from 1, hence the added one.
    for (size_t i = 0; i < ordem.size(); ++i) EXPECT_EQ(s->Grade().TextRC(int(i) + 1, Col::ColConta), ordem[i]);

    planilha::Pasta& g = s->Grade();
    const int bancos = Linha(*s, "1.1.02");
    // SetUp sets the nature of account 7 alone, so "D" here is what an account has when no test
    // changes it. The same goes for the "N" in the deleted column below.
    EXPECT_EQ(g.TextRC(bancos, Col::ColNatureza), "D");
    EXPECT_EQ(g.TextRC(bancos, Col::ColReduzido), "10030");
    EXPECT_EQ(g.TextRC(bancos, Col::ColDescricao), "  Bancos");  // as stored, indented
    EXPECT_EQ(g.TextRC(bancos, Col::ColCentros), SelecaoConta::kMarcaCentros);
    EXPECT_EQ(g.TextRC(bancos, Col::ColTipo), "A");
    EXPECT_EQ(g.NumberRC(bancos, Col::ColCodigo), 4.0);
    EXPECT_EQ(g.TextRC(bancos, Col::ColDeletado), "N");
    EXPECT_EQ(g.TextRC(Linha(*s, "2.1"), Col::ColNatureza), "C");
    EXPECT_EQ(Linha(*s, "1.1.03"), 0);  // marked for deletion
    // picking: no mark column
    EXPECT_EQ(g.ColWidth(Col::ColMarca), 0);
    EXPECT_TRUE(g.RowMode());
    // These columns are hidden from view but still filled: the checks above read the type, code
    // and deleted flag from them.
    EXPECT_TRUE(g.ColHidden(Col::ColTipo) && g.ColHidden(Col::ColCodigo) && g.ColHidden(Col::ColDeletado));
}

TEST_F(SelecaoContaTeste, EstiloPorTipoDeLinha) {
    auto s = Abre("SSNNNS");
    planilha::Pasta& g = s->Grade();
    // Rows 1 and 2 are both of type "S", so the type alone does not decide the style. The one-part
    // number "1" gets the group look, and "1.1" just a font colour of its own.
    const auto& grupo = g.EstiloSRC(1, 1, Col::ColDescricao);  // "1": a top-level group
    EXPECT_TRUE(grupo.negrito);
    EXPECT_EQ(grupo.corFonte, 0x800000);
    EXPECT_EQ(grupo.padrao, 1);
    EXPECT_EQ(grupo.corFrente, 0xE0E0E0);
    EXPECT_EQ(grupo.superior.tipo, 1);
    EXPECT_EQ(g.EstiloSRC(1, 1, Col::ColMarca).esquerda.tipo, 1);
    // A group row is a quarter taller than an ordinary one. The division is between integers, so a
    // height of 255 would give 255 + 63 = 318.
    EXPECT_EQ(g.RowHeight(1), g.RowHeight(3) + g.RowHeight(3) / 4);
    const auto& sintetica = g.EstiloSRC(1, 2, Col::ColDescricao);  // "1.1"
    EXPECT_EQ(sintetica.corFonte, 0xFF0000);
    EXPECT_FALSE(sintetica.negrito);
    const auto& analitica = g.EstiloSRC(1, 3, Col::ColDescricao);
    EXPECT_EQ(analitica.corFonte, 0);
    EXPECT_FALSE(analitica.negrito);
}

TEST_F(SelecaoContaTeste, OpcoesTresEQuatroFiltramALista) {
    // Bancos has cost centres from SetUp. Adding them to Fornecedores gives the filter two matches
    // in different groups, and their parents "1", "1.1" and "2" are still left out.
    DefineConta(7, campos::Plano::FlagCentro, "S");
    auto s = Abre("SSSNNS");  // only accounts with cost centres
    ASSERT_EQ(s->Linhas(), 2);
    EXPECT_EQ(s->Grade().TextRC(1, Col::ColConta), "1.1.02");
    EXPECT_EQ(s->Grade().TextRC(2, Col::ColConta), "2.1");

    // The sixteen default rows plus "1.1.03" make seventeen.
    auto d = Abre("SSNSNS");  // deleted accounts too
    EXPECT_EQ(d->Linhas(), 17);
    EXPECT_EQ(d->Grade().TextRC(Linha(*d, "1.1.03"), Col::ColDeletado), "S");
}

// Rows 5 to 7 hold "2", "2.1" and "4", and row 12 holds "4.1.05". The two results come from
// different places: RetornoSelecao and IndiceSelecao describe the first selected row ("2", code
// 6), while the remembered row is the cursor's, 12. Both ranges are needed to tell them apart.
TEST_F(SelecaoContaTeste, EscolhaDeVariasFaixasNaOrdemDaGrade) {
    auto s = Abre("SSNNNS");
    s->Grade().SetActiveCell(12, 3);
    s->AcompanhaCursor();
    s->Grade().SetSelection(5, 1, 7, 9);
    s->Grade().AddSelection(12, 1, 12, 9);
    ASSERT_EQ(s->Confirma(), Resultado::Fecha);
    ASSERT_EQ(sessao->ItensSelecionados.size(), 4u);
    EXPECT_EQ(ContaDoTexto(sessao->ItensSelecionados[0]), "2");
    EXPECT_EQ(ContaDoTexto(sessao->ItensSelecionados[1]), "2.1");
    EXPECT_EQ(ContaDoTexto(sessao->ItensSelecionados[2]), "4");
    EXPECT_EQ(ContaDoTexto(sessao->ItensSelecionados[3]), "4.1.05");
    EXPECT_EQ(sessao->ItensSelecionados[1], "ACNN" "000007" "20010" "2.1               " "Fornecedores");
    EXPECT_EQ(sessao->RetornoSelecao, "2");
    EXPECT_EQ(sessao->IndiceSelecao, 6);
    EXPECT_EQ(sessao->LinhaPorFormulario[SelecaoConta::kIdJanela], 12);
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// The refusals have an order. The first case breaks both rules, a synthetic account with option 2
// no and cost centres with option 6 no, and yields 1125 alone. A refused pick leaves the window
// open and RetornoSelecao empty, so a caller can't take it for an answer.
TEST_F(SelecaoContaTeste, RecusasDaEscolha) {
    struct Caso {
        const char* nome;
        std::string opcoes;
        std::vector<std::string> contas;  // rows picked (one range each)
        int mensagem;                     // 0: accepted
    };
    const std::vector<Caso> casos{
        {"sintética e com centros, 2 e 6 N: só 1125", "SNNNNN", {"1.1", "1.1.02"}, 1125},
        {"sintética com 2 N", "SNNNNS", {"1"}, 1125},
        {"sintética com 2 S", "SSNNNS", {"1"}, 0},
        {"com centros e 6 N", "SSNNNN", {"1.1.02"}, 1181},
        {"com centros e 6 S", "SNNNNS", {"1.1.02"}, 0},
        {"só com centros: uma linha", "SSSNNS", {"1.1.02"}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.Limpa();
        sessao->RetornoSelecao.clear();
        auto s = Abre(c.opcoes);
        // SetSelection replaces what activation left selected, and AddSelection adds to it. With
        // AddSelection for the first account too, a row nobody asked for could be part of the
        // pick.
        s->Grade().SetSelection(Linha(*s, c.contas[0]), 1, Linha(*s, c.contas[0]), 9);
        for (size_t i = 1; i < c.contas.size(); ++i)
            s->Grade().AddSelection(Linha(*s, c.contas[i]), 1, Linha(*s, c.contas[i]), 9);
        const Resultado r = s->Confirma();
        if (c.mensagem == 0) {
            EXPECT_EQ(r, Resultado::Fecha);
            EXPECT_EQ(sessao->RetornoSelecao, c.contas[0]);
            EXPECT_TRUE(mensagens.chamadas.empty());
        } else {
            EXPECT_EQ(r, Resultado::Fica);
            EXPECT_EQ(mensagens.Numeros(), std::vector<int>{c.mensagem});
            // RetornoSelecao is the field to test for a result; the item list is filled before the
            // checks and so says nothing about acceptance. Its size matches in each case, which
            // shows that items from the case before do not pile up.
            EXPECT_TRUE(sessao->RetornoSelecao.empty());
            // the refused rows are already in ItensSelecionados
            EXPECT_EQ(sessao->ItensSelecionados.size(), c.contas.size());
        }
    }
}

TEST_F(SelecaoContaTeste, QuantidadeDeLinhas) {
    // several rows where only one is allowed
    DefineConta(7, campos::Plano::FlagCentro, "S");
    // The list has two rows and both are selected, so the rule against taking every row would fit
    // as well. The expected 1340 shows that the single-row rule of option 3 is applied first.
    auto s = Abre("SSSNNS");
    Seleciona(*s, 1, 2);
    EXPECT_EQ(s->Confirma(), Resultado::Fica);
    EXPECT_EQ(Mensagens(), std::vector<int>{1340});

    // every row of a longer list
    mensagens.Limpa();
    auto t = Abre("SSNNNS");
    Seleciona(*t, 1, t->Linhas());
    EXPECT_EQ(t->Confirma(), Resultado::Fica);
    EXPECT_EQ(Mensagens(), std::vector<int>{1341});
    // all but one: accepted
    mensagens.Limpa();
    // The same window is used again after its refusal, so a refusal must leave it able to confirm.
    // Rows 2 to 16 give fifteen items, one fewer than the list.
    Seleciona(*t, 2, t->Linhas());
    EXPECT_EQ(t->Confirma(), Resultado::Fecha);
    EXPECT_EQ(sessao->ItensSelecionados.size(), size_t(t->Linhas() - 1));
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// The rule against selecting every row must not apply to a one-row list, or its account could not
// be picked at all. Nothing is selected by hand here: the confirm works with what activation
// leaves.
TEST_F(SelecaoContaTeste, ListaDeUmaLinhaPodeSerEscolhida) {
    auto s = Abre("SSSNNS");  // only Bancos has cost centres
    ASSERT_EQ(s->Linhas(), 1);
    EXPECT_EQ(s->Confirma(), Resultado::Fecha);
    EXPECT_EQ(sessao->RetornoSelecao, "1.1.02");
    EXPECT_EQ(sessao->IndiceSelecao, 4);

    Esvazia(Plano());
    IncluiConta(1, "10000", "1", "ATIVO", "S");
    // A second picker is needed because the grid is filled when it loads; the first one would
    // still show the old chart.
    auto u = Abre("SSNNNS");
    ASSERT_EQ(u->Linhas(), 1);
    EXPECT_EQ(u->Confirma(), Resultado::Fecha);
    EXPECT_EQ(sessao->RetornoSelecao, "1");
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// An empty list keeps one grid row at height zero, so MaxRow is 1 although there is no account.
// Code that needs to know whether there is anything to pick must ask ListaVazia or Linhas, not
// MaxRow.
TEST_F(SelecaoContaTeste, ListaVaziaNaoPodeSerEscolhida) {
    Esvazia(Plano());
    auto s = Abre("SSNNNS");
    EXPECT_TRUE(s->ListaVazia());
    EXPECT_EQ(Mensagens(), std::vector<int>{1127});
    EXPECT_EQ(s->Grade().MaxRow(), 1);
    EXPECT_EQ(s->Grade().RowHeight(1), 0);
    mensagens.Limpa();
    EXPECT_EQ(s->Confirma(), Resultado::Fica);
    EXPECT_EQ(Mensagens(), std::vector<int>{1341});
    EXPECT_EQ(s->ConfirmaNaLinha(5), Resultado::Fica);

    // only accounts with cost centres, none there: the window closes with nothing
    mensagens.Limpa();
    // A value that is not zero beforehand, so that the 0 expected below has to come from the
    // confirm.
    sessao->IndiceSelecao = 77;
    auto c = Abre("SSSNNS");
    EXPECT_EQ(Mensagens(), std::vector<int>{1127});
    EXPECT_EQ(c->Confirma(), Resultado::Fecha);
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    EXPECT_EQ(sessao->IndiceSelecao, 0);
    EXPECT_TRUE(sessao->ItensSelecionados.empty());
}

// Between Carrega and Ativa the picker turns commands away without a message. The jump to group 4
// fails before activation and succeeds after it with the same chart, so the loading state is the
// cause and not a missing account.
TEST_F(SelecaoContaTeste, NadaAcontecePorTeclaOuConfirmacaoDuranteACarga) {
    sessao->RetornoSelecao = "SSNNNS";
    SelecaoConta s(*sessao);
    s.Carrega();
    EXPECT_TRUE(s.Carregando());
    EXPECT_EQ(s.Confirma(), Resultado::Fica);
    EXPECT_FALSE(s.PulaGrupo(4));
    s.Ativa();
    EXPECT_FALSE(s.Carregando());
    EXPECT_TRUE(s.PulaGrupo(4));
}

// The row is remembered in the session under the window's id, so it can come from an earlier and
// longer list. Row 250 does not exist among sixteen and falls back to 1, while 6 is kept.
TEST_F(SelecaoContaTeste, LinhaLembradaForaDaListaComecaNaPrimeira) {
    sessao->LinhaPorFormulario[SelecaoConta::kIdJanela] = 250;
    auto s = Abre("SSNNNS");
    EXPECT_EQ(s->LinhaAtual(), 1);
    int r = 0, c = 0;
    s->Grade().GetActiveCell(r, c);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, Col::ColReduzido);

    sessao->LinhaPorFormulario[SelecaoConta::kIdJanela] = 6;
    auto t = Abre("SSNNNS");
    EXPECT_EQ(t->LinhaAtual(), 6);
}

// The row is brought into the list's range before it is used: 20000 becomes 16, and 16 is also
// what gets remembered. The second picker opens with that remembered row, yet picks row 1, because
// the row passed in takes precedence over the cursor.
TEST_F(SelecaoContaTeste, BotaoDireitoAlemDaUltimaLinhaEscolheAUltima) {
    auto s = Abre("SSNNNS");
    EXPECT_EQ(s->ConfirmaNaLinha(20000), Resultado::Fecha);
    EXPECT_EQ(sessao->RetornoSelecao, "4.1.09");
    EXPECT_EQ(sessao->LinhaPorFormulario[SelecaoConta::kIdJanela], 16);

    auto t = Abre("SSNNNS");
    EXPECT_EQ(t->ConfirmaNaLinha(-3), Resultado::Fecha);  // above the first row: the first
    EXPECT_EQ(sessao->RetornoSelecao, "1");
}

// The digit is matched against the reduced code made of that digit and four zeros: 4 looks for
// "40000", which is account "4". The result tells whether the cursor moved, and a failed jump
// leaves it on the row where it was.
TEST_F(SelecaoContaTeste, CtrlDigitoVaiAoGrupo) {
    auto s = Abre("SSNNNS");
    EXPECT_TRUE(s->PulaGrupo(4));
    EXPECT_EQ(s->LinhaAtual(), Linha(*s, "4"));
    int r = 0, c = 0;
    s->Grade().GetActiveCell(r, c);
    EXPECT_EQ(r, Linha(*s, "4"));
    // no account with reduced code "30000": nothing moves
    EXPECT_FALSE(s->PulaGrupo(3));
    EXPECT_EQ(s->LinhaAtual(), Linha(*s, "4"));
    EXPECT_FALSE(s->PulaGrupo(0));
}

// The two ways to close differ. Fecha empties the returned text and the items but leaves
// IndiceSelecao, and FechaSemEscolha leaves the items too. PreparaLocalizar then puts the window's
// id in IndiceSelecao, the field that holds an account code after a pick, so its meaning depends
// on the last action.
TEST_F(SelecaoContaTeste, FecharEsvaziaOsItens) {
    sessao->ItensSelecionados = {"x"};
    sessao->IndiceSelecao = 9;
    auto s = Abre("SSNNNS");
    s->Fecha();
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    EXPECT_TRUE(sessao->ItensSelecionados.empty());
    EXPECT_EQ(sessao->IndiceSelecao, 9);

    sessao->ItensSelecionados = {"x"};
    s->FechaSemEscolha();
    EXPECT_EQ(sessao->ItensSelecionados.size(), 1u);

    s->PreparaLocalizar();
    EXPECT_EQ(sessao->IndiceSelecao, SelecaoConta::kIdJanela);
}

// ---------------------------------------------------------------- marking

TEST_F(SelecaoContaTeste, MarcacaoMarcaOuDesmarcaTodasPelaPrimeira) {
    DefineConta(3, campos::Plano::Selecionado, "+");  // Caixa: addition
    DefineConta(4, campos::Plano::Selecionado, "S");  // Bancos: already selected
    // Option 1 no and option 5 no give marking mode. Option 4 yes lists "1.1.03" as well, so from
    // caixa the rows run Caixa, Bancos, Aplicações and "2".
    auto s = Abre("NSNSNS");
    ASSERT_EQ(s->ModoJanela(), Modo::Marcacao);
    EXPECT_GT(s->Grade().ColWidth(Col::ColMarca), 0);
    const int caixa = Linha(*s, "1.1.01");
    EXPECT_EQ(s->Grade().TextRC(caixa + 1, Col::ColMarca), SelecaoConta::kMarcaSelecao);
    // Caixa holds "+", a sign without a selection, and this mode's column shows selections alone.
    EXPECT_EQ(s->Grade().TextRC(caixa, Col::ColMarca), "");

    // first selected row unmarked: every selected row is marked
    Seleciona(*s, caixa, caixa + 2);  // Caixa, Bancos, Aplicações (listed: option 4)
    // The first selected row decides for the whole range; the rows are not toggled one by one.
    // Caixa is unmarked, so Bancos, already "S", stays "S" instead of being cleared.
    s->Marca();
    EXPECT_EQ(Marca(3), "T");
    EXPECT_EQ(Marca(4), "S");
    EXPECT_EQ(Marca(5), "S");
    for (int r = caixa; r <= caixa + 2; ++r) EXPECT_EQ(s->Grade().TextRC(r, Col::ColMarca), SelecaoConta::kMarcaSelecao);

    // first selected row marked: every selected row is unmarked
    Seleciona(*s, caixa + 1, caixa + 3);  // Bancos, Aplicações, 2
    s->Marca();
    EXPECT_EQ(Marca(3), "T");
    EXPECT_EQ(Marca(4), "");
    EXPECT_EQ(Marca(5), "");
    // Account 6 was never marked, yet its stored "N" becomes empty: clearing writes to every row
    // of the range, not just to the marked ones.
    EXPECT_EQ(Marca(6), "");
    for (int r = caixa + 1; r <= caixa + 3; ++r) EXPECT_EQ(s->Grade().TextRC(r, Col::ColMarca), "");

    // confirming in marking mode returns nothing and remembers the row
    EXPECT_EQ(s->Confirma(), Resultado::Fecha);
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    EXPECT_EQ(sessao->LinhaPorFormulario[SelecaoConta::kIdJanela], caixa + 1);
}

TEST_F(SelecaoContaTeste, SinaisLalur) {
    DefineConta(3, campos::Plano::Selecionado, "S");
    DefineConta(4, campos::Plano::Selecionado, "T");
    auto s = Abre("NSNSSS");
    ASSERT_EQ(s->ModoJanela(), Modo::Lalur);
    const int caixa = Linha(*s, "1.1.01");
    // In this mode the column shows the sign and not the selection: "S" appears blank and "T" as
    // "+".
    EXPECT_EQ(s->Grade().TextRC(caixa, Col::ColMarca), "");
    EXPECT_EQ(s->Grade().TextRC(caixa + 1, Col::ColMarca), "+");

    Seleciona(*s, caixa, caixa + 1);
    s->Sinal('+');
    EXPECT_EQ(Marca(3), "T");  // "+" on "S"
    EXPECT_EQ(Marca(4), "T");  // "+" on "T"
    // The selection survives each action, so the three signs go to the same two rows without
    // selecting again. Caixa runs through "S", "T", "R" and back to "S".
    s->Sinal('-');
    EXPECT_EQ(Marca(3), "R");
    EXPECT_EQ(s->Grade().TextRC(caixa, Col::ColMarca), "-");
    s->Sinal('x');
    EXPECT_EQ(Marca(3), "S");  // remove on "R"
    EXPECT_EQ(Marca(4), "S");
    EXPECT_EQ(s->Grade().TextRC(caixa, Col::ColMarca), "");

    // marking is not this mode's: nothing changes
    s->Marca();
    // Caixa is "S" at this point, so a toggle that did run would have left it empty.
    EXPECT_EQ(Marca(3), "S");

    // a LALUR confirm picks like the picking mode
    Seleciona(*s, caixa, caixa);
    // Option 1 is no in these options, yet the confirm returns an account. The LALUR mode decides
    // this, unlike marking mode, where the confirm returns nothing.
    EXPECT_EQ(s->Confirma(), Resultado::Fecha);
    EXPECT_EQ(sessao->RetornoSelecao, "1.1.01");
}

TEST_F(SelecaoContaTeste, FalhaAoGravarMarcaDesfazTudoEReporta) {
    // The chart refuses to store the mark of Bancos.
    const std::string tabela = sessao->Fonte.BancoPlano->NomeQualificado("Plano");
    // In SQLite, RAISE(ABORT) undoes the failing statement but leaves the transaction open with
    // its earlier writes. Caixa goes back to "+" only if the picker rolls back itself, which is
    // what this trigger brings to light. The WHEN clause spares the other accounts, so the
    // DefineConta below still works.
    sessao->Conexao->Executa("CREATE TEMP TRIGGER recusa_marca BEFORE UPDATE ON " + tabela +
                             " WHEN NEW.\"Conta\" = '1.1.02' BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    DefineConta(3, campos::Plano::Selecionado, "+");
    auto s = Abre("NSNSNS");
    const int caixa = Linha(*s, "1.1.01");
    Seleciona(*s, caixa, caixa + 2);
    s->Marca();
    // Caixa was written before Bancos failed: rolled back with the rest
    EXPECT_EQ(Marca(3), "+");
    EXPECT_EQ(Marca(4), "N");
    EXPECT_EQ(Marca(5), "N");
    EXPECT_EQ(erros.registros.size(), 1u);
    // The grid must follow the chart after a rollback. Caixa's restored "+" shows as blank in this
    // mode, as the two unmarked rows do.
    for (int r = caixa; r <= caixa + 2; ++r) EXPECT_EQ(s->Grade().TextRC(r, Col::ColMarca), "");

    // the other rows can still be marked
    Seleciona(*s, caixa + 2, caixa + 2);
    // The trigger is still in place, but this range leaves Bancos out, so the write goes through
    // and no second error is recorded.
    s->Marca();
    EXPECT_EQ(Marca(5), "S");
    EXPECT_EQ(s->Grade().TextRC(caixa + 2, Col::ColMarca), SelecaoConta::kMarcaSelecao);
    EXPECT_EQ(erros.registros.size(), 1u);
}

// Another station holds the company's write past the wait: the marking starts as every window's
// write, the person reads that the company is in use (not an error), nothing is written and the
// grid shows the marks as stored.
TEST_F(SelecaoContaTeste, MarcaEnquantoOutraEstacaoGravaNaoGravaNemRegistraErro) {
    auto s = Abre("NSNSNS");
    const int caixa = Linha(*s, "1.1.01");
    Seleciona(*s, caixa, caixa + 1);
    mensagens.Limpa();
    {
        // The block sets how long the other station holds the write: its object is destroyed at
        // the closing brace, after Marca has given up and before the marks are read back.
        teste::EscritaOutraEstacao outra(*sessao);
        ASSERT_TRUE(outra.Segura());
        s->Marca();
    }
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5295});
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(Marca(3), "N");
    EXPECT_EQ(Marca(4), "N");
    for (int r = caixa; r <= caixa + 1; ++r) EXPECT_EQ(s->Grade().TextRC(r, Col::ColMarca), "");
    // A start that fails must not leave a transaction level open, or later writes on this
    // connection would be nested in it.
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
}

TEST_F(SelecaoContaTeste, ContaQueSumiuDoPlanoEPassada) {
    auto s = Abre("NSNSNS");
    const int caixa = Linha(*s, "1.1.01");
    // The account is deleted after the list was loaded, so the grid still shows a row with no
    // account behind it. That row is also the first of the range; it reads as unmarked, and Bancos
    // is marked all the same.
    ASSERT_TRUE(LocalizaConta(*sessao, db::Valor(3L), 3, true));
    Plano().Delete();
    Seleciona(*s, caixa, caixa + 1);
    s->Marca();
    EXPECT_EQ(Marca(4), "S");
    EXPECT_EQ(s->Grade().TextRC(caixa, Col::ColMarca), "");  // not found: passed over
    EXPECT_TRUE(erros.registros.empty());
}

// ---------------------------------------------------------------- through EscolheConta

// The picker as the window runs it: load, activation, then what the person does.
class SeletorRoteiro : public SeletorConta {
public:
    std::string opcoesVistas;
    OpcoesSelecaoConta opcoes;
    int linhas = 0;
    std::string contaEscolhida;  // empty: close without a pick
    void MostraSelectConta(Sessao& s) override {
        // Copied before the picker exists, because opening it empties RetornoSelecao.
        opcoesVistas = s.RetornoSelecao;
        SelecaoConta sel(s);
        sel.Carrega();
        sel.Ativa();
        opcoes = sel.Opcoes();
        linhas = sel.Linhas();
        if (contaEscolhida.empty()) {
            sel.Fecha();
            return;
        }
        // If the account is not listed, no row is selected here and the confirm works with the row
        // that activation left.
        for (int r = 1; r <= sel.Linhas(); ++r)
            if (sel.Grade().TextRC(r, SelecaoConta::ColConta) == contaEscolhida) {
                sel.Grade().SetActiveCell(r, 3);
                sel.Grade().SetSelection(r, 1, r, 9);
            }
        sel.AcompanhaCursor();
        sel.Confirma();
    }
};

TEST_F(SelecaoContaTeste, EscolheContaPassaAsSeisOpcoesAJanela) {
    SeletorRoteiro seletor;
    // The session keeps a plain pointer to this local object, which dies before the fixture does.
    // It is therefore set back to null at the end of the test.
    sessao->Seletor = &seletor;
    seletor.contaEscolhida = "1.1.03";  // deleted: listed with option 4
    // Each argument becomes one character in the same order: true, false, false, true, false, true
    // gives "SNNSNS". The answer is yes when the window leaves an account in RetornoSelecao.
    EXPECT_TRUE(EscolheConta(*sessao, true, false, false, true, false, true));
    EXPECT_EQ(seletor.opcoesVistas, "SNNSNS");
    EXPECT_EQ(seletor.linhas, 17);
    EXPECT_FALSE(seletor.opcoes.sinteticas);
    EXPECT_EQ(sessao->RetornoSelecao, "1.1.03");
    EXPECT_EQ(sessao->IndiceSelecao, 5);

    // a synthetic account is refused with option 2 no: nothing picked
    seletor.contaEscolhida = "1.1";
    // The picker stays open on a refusal, but this script returns after one try, so the caller
    // finds no account and answers no.
    EXPECT_FALSE(EscolheConta(*sessao, true, false, false, true, false, true));
    EXPECT_EQ(Mensagens(), std::vector<int>{1125});

    // marking mode returns no even when marks were made
    seletor.contaEscolhida = "1.1.01";
    EXPECT_FALSE(EscolheConta(*sessao, false, true, false, true, false, true));
    EXPECT_EQ(seletor.opcoesVistas, "NSNSNS");

    seletor.contaEscolhida.clear();
    EXPECT_FALSE(EscolheConta(*sessao, true, true, false, false, false, true));
    sessao->Seletor = nullptr;
}

}  // namespace
}  // namespace ledra
