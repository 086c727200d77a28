// The entry search's rules: the order rows are tested in, the criteria per caller, the account
// lookups of a typed text, the kept criteria and the pickers.
#include <gtest/gtest.h>

#include "data/Arquivos.h"
#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "shell/Procurar.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra {
namespace {

using planilha::Pasta;

// These two bytes are the UTF-8 form of U+00A0. The month window cases below put it between the
// debit and credit accounts, where the batch window cases use CR LF.
constexpr const char* NBSP = "\xC2\xA0";

// Fixture for the search tests. The grid is a member because each Procurar keeps working on it
// through a pointer, so it has to outlive the pickers created inside the tests.
class ProcurarTeste : public teste::EmpresaAbertaTeste {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the next line already goes through the session
        // pointer.
        EmpresaAbertaTeste::SetUp();
        sessao->DiasMesAtual = 31;
        // Ten rows leave room on both sides of a start row in the middle, so a search can wrap
        // round the end. Fifteen columns cover column 11, the furthest one a case writes to.
        grade.SetMaxRow(10);
        grade.SetMaxCol(15);
        grade.SetActiveCell(1, 1);
    }
    std::unique_ptr<Procurar> Abre(const std::string& mascara, long id) {
        auto p = std::make_unique<Procurar>(*sessao, mascara, id, &grade);
        // Ticks set before the first activation are ignored (see MarcasIgnoradasDuranteAAtivacao),
        // so the helper activates the picker before handing it to a test.
        p->PrimeiraAtivacao();
        return p;
    }
    int LinhaCursor() const {
        int r = 0, c = 0;
        grade.GetActiveCell(r, c);
        return r;
    }
    int ColunaCursor() const {
        int r = 0, c = 0;
        grade.GetActiveCell(r, c);
        return c;
    }
    // Searches the document text from `inicio` and gives the rows found, in order.
    std::vector<int> Sequencia(Procurar& p, int inicio, int vezes) {
        // The start is set once. After that each Proximo goes on from the row where the previous
        // one left the cursor, so the list shows a chain of searches. A failed search is recorded
        // as 0, which cannot be mistaken for a row because rows count from 1.
        grade.SetActiveCell(inicio, 1);
        std::vector<int> linhas;
        for (int i = 0; i < vezes; ++i) linhas.push_back(p.Proximo() ? LinhaCursor() : 0);
        return linhas;
    }
    // Ticks criterion n and fills its field. A criterion takes part in the search when it has
    // both: a filled field without a tick does not filter rows, and a tick on a blank field is
    // removed by Proximo.
    void Marca(Procurar& p, int n, const std::string& texto) {
        p.Marca(n, true);
        p.DefineCampo(n, texto);
    }
    Pasta grade;
};

TEST_F(ProcurarTeste, LinhaDePartidaTestadaPorUltimo) {
    auto p = Abre("SSSSS", 40);
    Marca(*p, Procurar::Documento, "X");
    // every row matches: the order of the rows is the order of the search
    for (int r = 1; r <= 10; ++r) grade.SetTextRC(r, 5, "X");
    // Six searches from row 5 of 10 give the five rows below it and then wrap to row 1.
    EXPECT_EQ(Sequencia(*p, 5, 6), (std::vector<int>{6, 7, 8, 9, 10, 1}));
    // from the last row the search starts at row 1
    EXPECT_EQ(Sequencia(*p, 10, 1), (std::vector<int>{1}));

    // only the start row matches: it is found after every other row
    grade.ClearRange(1, 5, 10, 5, planilha::LimpaTudo);
    grade.SetTextRC(5, 5, "X");
    // The search runs through 6 to 10 and 1 to 4 without a match and tests row 5 last, so the
    // start row is still found.
    EXPECT_EQ(Sequencia(*p, 5, 1), (std::vector<int>{5}));
    // rows 3 and 8 match: 5 -> 8 -> 3 -> 8
    grade.ClearRange(1, 5, 10, 5, planilha::LimpaTudo);
    grade.SetTextRC(3, 5, "X");
    grade.SetTextRC(8, 5, "X");
    // From 5 the search passes 6 and 7 and stops at 8. From 8 it wraps through 9, 10, 1 and 2 to
    // stop at 3, and from 3 it goes down to 8 again.
    EXPECT_EQ(Sequencia(*p, 5, 3), (std::vector<int>{8, 3, 8}));
    // no row matches: nothing moves
    grade.ClearRange(1, 5, 10, 5, planilha::LimpaTudo);
    EXPECT_EQ(Sequencia(*p, 4, 1), (std::vector<int>{0}));
    // Row 4 is where Sequencia placed the cursor, so a failed search leaves it there.
    EXPECT_EQ(LinhaCursor(), 4);
}

// With a single row the start row is also the last one tested, so the search has to find the row
// it is already on. Sequencia leaves the cursor in column 1, so column 4 in the last check was set
// by the search itself for caller 37.
TEST_F(ProcurarTeste, GradeDeUmaLinhaEEncontrada) {
    grade.SetMaxRow(1);
    grade.SetTextRC(1, 5, "D-1");
    auto p = Abre("SSSSS", 37);
    Marca(*p, Procurar::Documento, "D-1");
    EXPECT_EQ(Sequencia(*p, 1, 1), (std::vector<int>{1}));
    EXPECT_EQ(ColunaCursor(), 4);
}

// Checks how each caller's grid is read, with the cell text in row 7 and LinhaAtende called
// directly, so the cursor plays no part. Callers 37 and 40 accept a partial account on the proper
// side of the separator, 39 wants the whole text apart from outer blanks, and 33 and 35 want the
// account to begin with the typed text.
TEST_F(ProcurarTeste, ContasPorChamador) {
    struct Caso {
        long id;
        const char* mascara;
        int coluna;         // where the account text goes
        int colunaCredito;  // 0: in the same cell
        std::string celula;
        std::string celulaCredito;
        int criterio;
        const char* procurado;
        bool atende;
    } casos[] = {
        // batch window: debit and credit lines in one cell, CR LF between them
        {37, "SSSSS", 6, 0, "1.1.01.001\r\n2.1.01", "", Procurar::Debite, "1.1", true},
        {37, "SSSSS", 6, 0, "1.1.01.001\r\n2.1.01", "", Procurar::Credite, "2.1", true},
        {37, "SSSSS", 6, 0, "1.1.01.001\r\n2.1.01", "", Procurar::Debite, "2.1", false},
        // a credit text that also occurs in the debit line is looked for after the separator
        {37, "SSSSS", 6, 0, "1.1.01.001\r\n2.1.01", "", Procurar::Credite, "1.1", false},
        {37, "SSSSS", 6, 0, "1.1.01.001\r\n1.1.02", "", Procurar::Credite, "1.1", true},
        {37, "SSSSS", 6, 0, "1.1.01.001", "", Procurar::Credite, "1.1", false},
        {37, "SSSSS", 6, 0, "1.1.01.001", "", Procurar::Debite, "1.1.01", true},
        // month window: the no-break space between them
        {40, "SSSSS", 6, 0, std::string("1.1.01.001") + NBSP + "3.1.01", "", Procurar::Debite, "1.1", true},
        {40, "SSSSS", 6, 0, std::string("1.1.01.001") + NBSP + "3.1.01", "", Procurar::Credite, "3.1", true},
        {40, "SSSSS", 6, 0, std::string("1.1.01.001") + NBSP + "3.1.01", "", Procurar::Credite, "1.1", false},
        // draft editor: whole texts in two columns
        {39, "SSSSS", 6, 11, "1.1.01.001", "2.1.01", Procurar::Debite, "1.1", false},
        {39, "SSSSS", 6, 11, " 1.1.01.001 ", "2.1.01", Procurar::Debite, "1.1.01.001", true},
        {39, "SSSSS", 6, 11, "1.1.01.001", "2.1.01", Procurar::Credite, "2.1.01", true},
        {39, "SSSSS", 6, 11, "1.1.01.001", "2.1.01", Procurar::Credite, "1.1.01.001", false},
        // chart editor: the account number begins with the text
        {33, "NSNSN", 4, 0, "1.1", "", Procurar::Debite, "1.1", true},
        {33, "NSNSN", 4, 0, "1.1.01.001", "", Procurar::Debite, "1.1", true},
        {33, "NSNSN", 4, 0, "1.2.01", "", Procurar::Debite, "1.1", false},
        {35, "NSNSN", 4, 0, "1", "", Procurar::Debite, "1.1", false},
    };
    for (const auto& c : casos) {
        // The whole grid is cleared, because a credit text left in column 11 by a draft editor
        // case would still be there for the next one.
        grade.ClearRange(1, 1, 10, 15, planilha::LimpaTudo);
        grade.SetTextRC(7, c.coluna, c.celula);
        if (c.colunaCredito) grade.SetTextRC(7, c.colunaCredito, c.celulaCredito);
        auto p = Abre(c.mascara, c.id);
        Marca(*p, c.criterio, c.procurado);
        EXPECT_EQ(p->LinhaAtende(7), c.atende) << c.id << " " << c.celula << " " << c.procurado;
    }
}

TEST_F(ProcurarTeste, DiaValorEDocumento) {
    grade.SetNumberRC(4, 3, 15);
    grade.SetNumberRC(4, 9, 1234.5);
    // The blanks around the text are dropped before comparing, so this cell matches "NF-10".
    grade.SetTextRC(4, 5, " NF-10 ");
    grade.SetNumberRC(6, 3, 15);
    grade.SetNumberRC(6, 9, 99);
    auto p = Abre("SSSSS", 40);
    Marca(*p, Procurar::Dia, "15");
    EXPECT_TRUE(p->LinhaAtende(4));
    // Both rows hold day 15, so the value ticked next is what tells them apart.
    EXPECT_TRUE(p->LinhaAtende(6));
    // The typed value is read with "." for thousands and "," for decimals: "1.234,50" equals the
    // 1234.5 in row 4 and not the 99 in row 6.
    Marca(*p, Procurar::Valor, "1.234,50");
    EXPECT_TRUE(p->LinhaAtende(4));
    EXPECT_FALSE(p->LinhaAtende(6));
    Marca(*p, Procurar::Documento, "NF-10");
    EXPECT_TRUE(p->LinhaAtende(4));
    p->DefineCampo(Procurar::Documento, "NF-1");
    // The document must be equal as a whole: "NF-1" is the beginning of "NF-10" and is still
    // refused.
    EXPECT_FALSE(p->LinhaAtende(4));
    // an unticked criterion matches every row
    p->Marca(Procurar::Documento, false);
    p->Marca(Procurar::Valor, false);
    // Row 6 has no document and another value. With those two criteria unticked just the day is
    // left, and its 15 matches.
    EXPECT_TRUE(p->LinhaAtende(6));

    // the draft editor reads day 2, value 5, document 4 and puts the cursor on column 2
    grade.ClearRange(1, 1, 10, 15, planilha::LimpaTudo);
    grade.SetNumberRC(8, 2, 15);
    grade.SetNumberRC(8, 5, 10);
    grade.SetTextRC(8, 4, "A1");
    auto r = Abre("SSSSS", 39);
    Marca(*r, Procurar::Dia, "15");
    Marca(*r, Procurar::Valor, "10");
    Marca(*r, Procurar::Documento, "A1");
    EXPECT_EQ(Sequencia(*r, 1, 1), (std::vector<int>{8}));
    EXPECT_EQ(ColunaCursor(), 2);
}

TEST_F(ProcurarTeste, MarcadoSemTextoEDesmarcadoENenhumCriterioVaiParaProximaLinha) {
    auto p = Abre("SSSSS", 40);
    p->Marca(Procurar::Debite, true);
    p->DefineCampo(Procurar::Debite, "   ");
    p->DefineCampo(Procurar::Documento, "qualquer");  // filled, not ticked
    // The debit field holds blanks and the document is not ticked, so no criterion is left to
    // test. As the document field still has text, the search accepts the next row, 3 to 4.
    EXPECT_EQ(Sequencia(*p, 3, 1), (std::vector<int>{4}));
    // The search itself removed the tick from the blank criterion.
    EXPECT_FALSE(p->Marcado(Procurar::Debite));
    // every field empty: nothing happens at all
    for (int n = 1; n <= 5; ++n) p->DefineCampo(n, "");
    // Differs from the case above in that no field has text: Proximo now returns false instead of
    // stepping to the next row.
    EXPECT_EQ(Sequencia(*p, 3, 1), (std::vector<int>{0}));
}

// Id 38 maps to no known caller. Proximo then returns false even with a ticked and filled
// criterion.
TEST_F(ProcurarTeste, ChamadorDesconhecidoNaoProcura) {
    auto p = Abre("SSSSS", 38);
    EXPECT_EQ(p->Chamador(), ChamadorProcura::Nenhum);
    Marca(*p, Procurar::Documento, "X");
    EXPECT_EQ(Sequencia(*p, 1, 1), (std::vector<int>{0}));
}

TEST_F(ProcurarTeste, ContaDigitadaNumeroOuReduzido) {
    // The second argument is the reduced code and the third the account number. "35" and "3.5"
    // belong to different accounts, so a lookup by the wrong key would show the wrong one.
    IncluiConta(2, "30000", "3.5", "Receitas", "S");
    IncluiConta(3, "35", "1.1.01.001", "Caixa", "A");
    IncluiConta(4, "10.1", "1.1.01.002", "Banco", "A");
    struct Caso {
        const char* digitado;
        const char* mostrado;
        int mensagem;
    } casos[] = {
        {"3.5", "3.5", 0},               // first "." the second character: an account number
        {"35", "1.1.01.001", 0},         // no ".": a reduced code
        {"10.1", "1.1.01.002", 0},       // first "." further on: a reduced code
        {"9.9", "1.1.01.002", 1704},     // not found: the previous account stays
        {"777", "1.1.01.002", 1705},
    };
    auto p = Abre("SSSSS", 40);
    for (const auto& c : casos) {
        mensagens.Limpa();
        p->DefineCampo(Procurar::Debite, c.digitado);
        // The lookup happens on leaving the field, which replaces the typed text by the account
        // number. DefineCampo alone just stores the text.
        p->SaiCampo(Procurar::Debite);
        EXPECT_EQ(p->Campo(Procurar::Debite), c.mostrado) << c.digitado;
        EXPECT_EQ(p->CriteriosAtuais().Debite, c.mostrado);
        // The message tells which lookup failed: "9.9" has its "." in second place and is sought
        // as an account number (1704), while "777" has none and is sought as a reduced code
        // (1705).
        if (c.mensagem)
            EXPECT_EQ(Mensagens(), std::vector<int>{c.mensagem}) << c.digitado;
        else
            EXPECT_TRUE(Mensagens().empty()) << c.digitado;
    }
}

TEST_F(ProcurarTeste, SaidaDoDiaEDoValor) {
    // With 30 days in the month, "31" is refused and the earlier "07" comes back, while "30" is
    // still accepted.
    sessao->DiasMesAtual = 30;
    auto p = Abre("SSSSS", 40);
    struct Caso {
        int n;
        const char* digitado;
        const char* mostrado;
    } casos[] = {
        {Procurar::Dia, "7", "07"},         {Procurar::Dia, "31", "07"},  {Procurar::Dia, "0", "07"},
        {Procurar::Dia, "30", "30"},        {Procurar::Valor, "1234,5", "1.234,50"},
        {Procurar::Valor, "-3", "1.234,50"}, {Procurar::Valor, "0,5", "0,50"},
        {Procurar::Documento, " D 1", " D 1"},
    };
    // The cases share one picker, so a refused entry shows the last accepted text of its field:
    // "31" and "0" give back "07", and "-3" gives back "1.234,50".
    for (const auto& c : casos) {
        p->DefineCampo(c.n, c.digitado);
        p->SaiCampo(c.n);
        EXPECT_EQ(p->Campo(c.n), c.mostrado) << c.digitado;
    }
    EXPECT_EQ(p->CriteriosAtuais().Dia, 30);
    EXPECT_DOUBLE_EQ(p->CriteriosAtuais().Valor, 0.5);
    // The document is kept as typed, with its leading blank, unlike the day and the value, which
    // are reformatted.
    EXPECT_EQ(p->CriteriosAtuais().Documento, " D 1");
    // an empty field is left as it is
    p->DefineCampo(Procurar::Valor, "");
    p->SaiCampo(Procurar::Valor);
    EXPECT_EQ(p->Campo(Procurar::Valor), "");
    // Emptying the field does not clear the criterion, which keeps the last accepted value.
    EXPECT_DOUBLE_EQ(p->CriteriosAtuais().Valor, 0.5);
}

TEST_F(ProcurarTeste, CriteriosGuardadosNaSessaoEMascaraDoPlano) {
    auto& c = sessao->CriteriosProcura;
    // Places 1 to 5 match the criterion numbers and place 0 is a filler. All five start ticked, so
    // any tick missing later was taken away by the mask.
    c.Marcado = {false, true, true, true, true, true};
    c.Dia = 31;
    c.Debite = "1.1";
    c.Credite = "2.1";
    c.Valor = 1500;
    c.Documento = "NF";
    sessao->DiasMesAtual = 30;

    auto p = Abre("NSNSN", 33);
    EXPECT_EQ(p->LegendaMarca(Procurar::Debite), "No. da Con&ta");
    EXPECT_EQ(p->Campo(Procurar::Dia), "01");  // day 31 in a 30-day month
    EXPECT_EQ(p->Campo(Procurar::Valor), "1.500,00");
    EXPECT_EQ(p->Campo(Procurar::Debite), "1.1");
    // "NSNSN" has N at places 1, 3 and 5, so those criteria are disabled and lose the tick kept in
    // the session. Debit and value, at 2 and 4, stay.
    for (int n : {1, 3, 5}) {
        EXPECT_FALSE(p->Marcado(n)) << n;
        EXPECT_FALSE(p->Permitido(n)) << n;
    }
    // a disabled criterion cannot be ticked
    p->Marca(Procurar::Credite, true);
    EXPECT_FALSE(p->Marcado(Procurar::Credite));
    p->Fecha();

    auto q = Abre("SSSSS", 40);
    EXPECT_EQ(q->LegendaMarca(Procurar::Debite), "Debi&te");
    // The mask now allows all five, yet just 2 and 4 are ticked: the ticks removed in the chart
    // editor were also removed from the session. The texts survive, as the credit "2.1" below
    // shows.
    const bool marcados[] = {false, false, true, false, true, false};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(q->Marcado(n), marcados[n]) << n;
    EXPECT_EQ(q->Campo(Procurar::Credite), "2.1");
}

TEST_F(ProcurarTeste, DisposicaoCompacta) {
    sessao->CriteriosProcura.Marcado = {false, false, true, false, true, false};
    auto p = Abre("SSSSS", 40);
    auto d = p->Disposicao();
    // Each tick box takes the next free position, and a ticked criterion takes one more for its
    // field; a field of 0 is not shown. With 2 and 4 ticked the boxes stand at 1, 2, 4, 5 and 7
    // and the fields at 3 and 6.
    const Procurar::Posicao esperado[] = {{}, {1, 0}, {2, 3}, {4, 0}, {5, 6}, {7, 0}};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(d[n].marca, esperado[n].marca) << n;
        EXPECT_EQ(d[n].campo, esperado[n].campo) << n;
    }
    p->Marca(Procurar::Dia, true);
    // The layout is computed from the current ticks, so it has to be asked for again. The day
    // field now takes position 2 and moves what follows down by one, the last box from 7 to 8.
    d = p->Disposicao();
    EXPECT_EQ(d[1].campo, 2);
    EXPECT_EQ(d[5].marca, 8);
}

TEST_F(ProcurarTeste, MarcasIgnoradasDuranteAAtivacao) {
    // Built directly instead of through Abre, so PrimeiraAtivacao has not run and the tick has no
    // effect.
    Procurar p(*sessao, "SSSSS", 40, &grade);
    p.Marca(Procurar::Dia, true);
    EXPECT_FALSE(p.Marcado(Procurar::Dia));
}

// Stands in for the account picker: it records the options it was opened with and returns the
// items the test put in `itens`. An empty list acts as closing the picker without a choice.
class SeletorContaRoteiro : public SeletorConta {
public:
    std::vector<std::string> itens;
    std::string opcoes;
    void MostraSelectConta(Sessao& s) override {
        // RetornoSelecao carries the options in and the answer out, so it must be read before it
        // is overwritten below.
        opcoes = s.RetornoSelecao;
        s.ItensSelecionados = itens;
        // The account number starts at offset 15 of an item and is 18 wide, as ItemConta lays it
        // out.
        s.RetornoSelecao = itens.empty() ? "" : itens.front().substr(15, 18);
        while (!s.RetornoSelecao.empty() && s.RetornoSelecao.back() == ' ') s.RetornoSelecao.pop_back();
    }
};

std::string ItemConta(const std::string& conta) {
    std::string numero = conta;
    numero.resize(18, ' ');
    // The two adjacent literals join into 15 characters, which puts the padded account number at
    // offset 15 and the description at 33.
    return "ADSN000123" "10015" + numero + "Descrição";
}

TEST_F(ProcurarTeste, ContasEscolhidasNoSeletor) {
    SeletorContaRoteiro seletor;
    sessao->Seletor = &seletor;
    auto p = Abre("SSSSS", 40);

    seletor.itens = {ItemConta("1.1.01.001")};
    p->EscolheConta(Procurar::Credite);
    EXPECT_EQ(seletor.opcoes, "SSNSNS");
    EXPECT_EQ(p->Campo(Procurar::Credite), "1.1.01.001");
    // A single account fills the field it was asked for without ticking it, unlike the multiple
    // choice that follows.
    EXPECT_FALSE(p->Marcado(Procurar::Credite));

    // three accounts: the first is the debit, the third the credit, both ticked
    seletor.itens = {ItemConta("1.1.01.001"), ItemConta("1.1.01.002"), ItemConta("2.1.01.003")};
    p->EscolheConta(Procurar::Debite);
    EXPECT_EQ(p->Campo(Procurar::Debite), "1.1.01.001");
    EXPECT_EQ(p->Campo(Procurar::Credite), "2.1.01.003");
    EXPECT_TRUE(p->Marcado(Procurar::Debite));
    EXPECT_TRUE(p->Marcado(Procurar::Credite));

    // nothing picked: nothing changes
    seletor.itens.clear();
    p->EscolheConta(Procurar::Debite);
    EXPECT_EQ(p->Campo(Procurar::Debite), "1.1.01.001");

    // in the chart editor the credit criterion stays disabled
    auto q = Abre("NSNSN", 33);
    seletor.itens = {ItemConta("3.1"), ItemConta("4.1")};
    q->EscolheConta(Procurar::Debite);
    EXPECT_EQ(q->Campo(Procurar::Debite), "3.1");
    EXPECT_FALSE(q->Marcado(Procurar::Credite));
    // The selector is a local of this test, so the session must not keep pointing to it once the
    // test ends.
    sessao->Seletor = nullptr;
}

TEST_F(ProcurarTeste, DiaEscolhidoNoCalendario) {
    sessao->DiasMesAtual = 31;  // March 2024
    auto p = Abre("SSSSS", 40);
    // SaiCampo is not called, so the invalid 45 is still in the field when the calendar opens.
    p->DefineCampo(Procurar::Dia, "45");
    long inicial = 0, primeiro = 0, ultimo = 0;
    p->EscolheDia([&](Sessao& s, long a, long b) {
        // The day to open on comes through IndiceSelecao, while the two arguments are the first
        // and last date the calendar may give. All three are date serials.
        inicial = s.IndiceSelecao;
        primeiro = a;
        ultimo = b;
        s.RetornoSelecao = "15/03/2024";
    });
    EXPECT_EQ(inicial, 45352);   // 01/03/2024: a day outside the month opens on day 1
    EXPECT_EQ(primeiro, 45352);
    EXPECT_EQ(ultimo, 45382);    // 31/03/2024
    // Of the returned date just the day goes into the field.
    EXPECT_EQ(p->Campo(Procurar::Dia), "15");
    p->EscolheDia([](Sessao& s, long, long) { s.RetornoSelecao.clear(); });
    // An empty return means no date was chosen, and the field keeps its 15.
    EXPECT_EQ(p->Campo(Procurar::Dia), "15");
}

}  // namespace
}  // namespace ledra
