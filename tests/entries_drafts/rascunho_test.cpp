// The draft editor's engine: loading, cell checks, row writes, the split of a draft (re-scaling
// and the split dialog's sheet), standard entries, copies and the month chooser.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <deque>
#include <functional>
#include <map>

#include "core/Numeros.h"
#include "data/TravaEscrita.h"
#include "data/CamposTabelas.h"
#include "platform/text/Formato.h"
#include "entries/CentrosRascunho.h"
#include "entries/EditorRascunho.h"
#include "entries/EscolhaMeses.h"
#include "posting/PostingTeste.h"
#include "support/DireitosTeste.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using namespace rascunho;
namespace ra = db::campos::Rascunho;
using Divisao = std::map<std::string, double>;

// Checks the engine behind the draft grid: drafts are put straight into the tables, an editor
// loads them, cells are typed as the grid would do it, and the tables are read again. A typed cell
// as a rule only marks its row, which is written when the cursor leaves it or a tool starts; a new
// account or value is written at once together with the side's split. The split dialog has its own
// object, opened with Ativa, edited through its sheet and stored by Ok. Drafts must be inserted
// before the editor is created, because it reads them on loading. The month chooser at the end
// needs no tables.
class RascunhoTeste : public PostingTeste {
protected:
    // The base runs first because it makes the session the other lines use. The draft tables are
    // emptied so that each test knows exactly which drafts exist.
    void SetUp() override {
        PostingTeste::SetUp();
        // Full rights are the starting point; a test about restricted use lowers the single right
        // it needs.
        sessao->DireitosUsuario = TodosOsDireitos({kEmpresa});
        sessao->CodigoUsuario = "0012";
        Esvazia(*sessao->Fonte.TabRascunho);
        Esvazia(*sessao->Fonte.TabCentroRas);
        IncluiCentro("01.002");
        IncluiCentro("01.003");
        // The two added centres also get balance rows under the account that takes centres.
        for (const char* c : {"01.002", "01.003"})
            Insere(*sessao->Fonte.TabSaldosCentro, LinhaSaldoCentros(kCentros, c));
    }

    // Stores a draft without going through the editor and returns its number. cd and cc set only
    // the split flags; the rows are added with Centro, so a test can make flag and rows disagree
    // on purpose.
    long Rascunho(int mes, int dia, int lote, long debite, long credite, double valor, const std::string& cd = "N",
                  const std::string& cc = "N") {
        // The fixture does the numbering, so the first draft of a test is 1, the second 2, and so
        // on.
        const long r = ++ultimo;
        Insere(*sessao->Fonte.TabRascunho, {{ra::Registro, db::Valor(r)},
                                            {ra::Mes, db::Valor(mes)},
                                            {ra::Dia, db::Valor(dia)},
                                            {ra::Lote, db::Valor(lote)},
                                            {ra::Documento, db::Valor("DOC")},
                                            {ra::Debite, db::Valor(debite)},
                                            {ra::HstDebi1, db::Valor("hist d")},
                                            {ra::HstDebi2, db::Valor("")},
                                            {ra::Credite, db::Valor(credite)},
                                            {ra::HstCred1, db::Valor("hist c")},
                                            {ra::HstCred2, db::Valor("")},
                                            {ra::Valor, db::Valor(valor)},
                                            {ra::CentroDebi, db::Valor(cd)},
                                            {ra::CentroCred, db::Valor(cc)}});
        return r;
    }
    void Centro(long r, const std::string& lado, const std::string& centro, double valor) {
        Insere(*sessao->Fonte.TabCentroRas, {{campos::CentroRas::Rascunho, db::Valor(r)},
                                             {campos::CentroRas::Lado, db::Valor(lado)},
                                             {campos::CentroRas::Centro, db::Valor(centro)},
                                             {campos::CentroRas::Valor, db::Valor(valor)}});
    }
    // Reads a side's split from the table as centre and amount. Being a map, it leaves the order
    // of the rows out of the comparison.
    Divisao Centros(long r, const std::string& lado) {
        Divisao d;
        for (const auto& [c, v] : LeCentrosRascunho(*sessao, r, lado)) d[c] = v;
        return d;
    }
    static void ExpectDivisao(const Divisao& real, const Divisao& esperado) {
        // An ASSERT here leaves only this helper; the calling test goes on. Sizes are compared
        // first, so that an extra centre is noticed and not just a missing one.
        ASSERT_EQ(real.size(), esperado.size());
        for (const auto& [c, v] : esperado) {
            SCOPED_TRACE(c);
            // Checked before at(), which would throw for a missing centre and end the test without
            // naming it.
            ASSERT_TRUE(real.count(c));
            EXPECT_NEAR(real.at(c), v, 1e-9);
        }
    }
    static double Soma(const Divisao& d) {
        double s = 0;
        for (const auto& [c, v] : d) s += v;
        return Arredondado(s, 2);
    }
    // A field of a stored draft.
    db::Valor CampoRascunho(long r, int campo) {
        // Finds the draft by number, whatever row of the grid it is on. A missing draft fails the
        // test and gives an empty value instead of reading a field with no current row.
        db::Tabela& t = *sessao->Fonte.TabRascunho;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(r)});
        EXPECT_FALSE(t.NoMatch());
        return t.NoMatch() ? db::Valor() : t.Campo(campo);
    }
    long Quantos() { return static_cast<long>(sessao->Fonte.TabRascunho->RecordCount()); }
    long QuantosCentros() { return static_cast<long>(sessao->Fonte.TabCentroRas->RecordCount()); }
    // Selects whole rows, columns 1 to 18, in the form the block tools take.
    static std::vector<planilha::Faixa> Linhas(int r1, int r2) { return {planilha::Faixa{r1, 1, r2, 18}}; }

    // The editor loaded.
    std::unique_ptr<EditorRascunho> Editor() {
        auto e = std::make_unique<EditorRascunho>(*sessao);
        e->CarregaRascunho(false, 0);
        return e;
    }
    // Types into a cell as the grid does: cursor on it, then the end of the edit.
    void Digita(EditorRascunho& e, long linha, int coluna, const std::string& texto) {
        // The order matters: moving to another row first writes the row left behind, and only then
        // does the new text reach its cell. The empty function means that no template can be
        // filled in.
        e.SelecaoAlterada(linha, coluna, {});
        e.FimEdicao(linha, coluna, texto);
    }

    // The last number given out. Emptying the table does not reset it, so a test that wants to
    // start at 1 again sets it to 0.
    long ultimo = 0;
};

// ---------------------------------------------------------------- loading

TEST_F(RascunhoTeste, CargaDeTabelaVaziaCriaDezRascunhosDoMes) {
    auto e = Editor();
    ASSERT_EQ(e->Linhas(), 10);
    // The ten drafts are rows of the table at once, not just lines of the grid waiting to be
    // filled.
    EXPECT_EQ(Quantos(), 10);
    for (long r = 1; r <= 10; ++r) {
        EXPECT_EQ(e->Grade().NumberRC(int(r), ColRegistro), r);
        EXPECT_EQ(e->Grade().NumberRC(int(r), ColMes), 3);
        EXPECT_EQ(e->Grade().NumberRC(int(r), ColDia), 1);
        EXPECT_EQ(e->Grade().NumberRC(int(r), 17), 0);
        EXPECT_EQ(e->Grade().NumberRC(int(r), 18), 0);
    }
    EXPECT_EQ(CampoRascunho(1, ra::CentroDebi).ComoTexto(), "N");
    // "&Inserir Registro": ten more, the cursor on the first of them.
    e->InsereRegistros();
    EXPECT_EQ(e->Linhas(), 20);
    EXPECT_EQ(e->LinhaAtual, 10);
}

TEST_F(RascunhoTeste, ConsultaNaoGravaNaCargaNemComTeclas) {
    // With this right at 'C' the editor only shows drafts: the load that otherwise fills an empty
    // month with ten drafts adds none, and the editing keys answer false.
    sessao->DireitosUsuario[38] = 'C';
    Rascunho(5, 1, 0, kCaixa, kFornecedor, 10);  // another month only
    auto e = Editor();
    EXPECT_EQ(e->Linhas(), 0);
    EXPECT_EQ(Quantos(), 1);
    // Moves to the month that has a draft, so that the keys are tried on a real row.
    sessao->MesAtual = 5;
    e->CarregaRascunho(false, 0);
    ASSERT_EQ(e->Linhas(), 1);
    e->SelecaoAlterada(1, 8, {});
    EXPECT_FALSE(e->TeclaIgual());
    EXPECT_FALSE(e->TeclaCaixa());
    EXPECT_FALSE(e->LinhaAlterada);
    // The text is as it was loaded, so the refused keys did not touch the grid either.
    EXPECT_EQ(e->Grade().TextRC(1, 8), "hist d");
}

TEST_F(RascunhoTeste, CargaMostraContasContagensEAvisaContaForaDoPlano) {
    // The numbers run against the order shown: a gets the lower number but day 2, and b the higher
    // number but day 1.
    const long a = Rascunho(3, 2, 1, kCaixa, kCentros, 50, "N", "S");
    const long b = Rascunho(3, 1, 1, 99, kFornecedor, 20, "S", "N");  // 99 is not in the chart
    Centro(a, "C", "01.001", 50);
    Centro(b, "D", "01.001", 20);
    mensagens.Limpa();
    auto e = Editor();
    ASSERT_EQ(e->Linhas(), 2);
    // month, batch, day order: b (day 1) first
    EXPECT_EQ(e->Grade().NumberRC(1, ColRegistro), b);
    // An account missing from the chart is shown as an empty cell with code 0, although the draft
    // still stores 99.
    EXPECT_EQ(e->Grade().TextRC(1, ColConta(1)), "");
    EXPECT_EQ(e->Grade().NumberRC(1, ColCodigo(1)), 0);
    EXPECT_EQ(e->Grade().TextRC(1, ColCentros(1)), "");
    EXPECT_EQ(e->Grade().TextRC(2, ColConta(1)), "1.1");
    // The name cell puts the reduced code, padded to five digits, before the account's name.
    EXPECT_EQ(e->Grade().TextRC(2, ColNome(1)), "00002 - Caixa");
    EXPECT_EQ(e->Grade().NumberRC(2, ColCentros(2)), 1);
    EXPECT_EQ(e->Grade().TextRC(2, ColCentros(1)), "");  // flag "N"
    // The load warns once, although the other draft's accounts are all in the chart.
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5140});
    EXPECT_EQ(mensagens.chamadas[0].textos.at(0), "1");

    // Writing the row keeps the side whose account left the chart, except what was typed.
    Digita(*e, 1, ColComplemento(1), "novo");
    // Leaving row 1 is what writes it. The typed text reaches the draft as "Novo", its first
    // letter raised on the way.
    e->SelecaoAlterada(2, 1, {});
    // The grid has 0 for this account, so a write that simply copied the cells would wipe out the
    // 99, its history and its split flag.
    EXPECT_EQ(CampoRascunho(b, ra::Debite).ComoLong(), 99);
    EXPECT_EQ(CampoRascunho(b, ra::HstDebi1).ComoTexto(), "hist d");
    EXPECT_EQ(CampoRascunho(b, ra::HstDebi2).ComoTexto(), "Novo");
    EXPECT_EQ(CampoRascunho(b, ra::CentroDebi).ComoTexto(), "S");
    // Typing an account replaces it.
    Digita(*e, 1, ColConta(1), "1.2");
    // Stored without leaving the row. The side starts afresh: the old history is blanked, the flag
    // turns to "N" and the split rows are removed.
    EXPECT_EQ(CampoRascunho(b, ra::Debite).ComoLong(), kBanco);
    EXPECT_EQ(CampoRascunho(b, ra::HstDebi1).ComoTexto(), "");
    EXPECT_EQ(CampoRascunho(b, ra::CentroDebi).ComoTexto(), "N");
    EXPECT_TRUE(Centros(b, "D").empty());
}

TEST_F(RascunhoTeste, ContagemSFSemLinhasMostraZeroEParaOFim) {
    Rascunho(3, 1, 0, kCentros, kFornecedor, 10, "S", "N");
    // Makes 30 drafts in all, enough for the cursor positions below to differ.
    for (int i = 0; i < 29; ++i) Rascunho(3, 2, 0, kCaixa, kFornecedor, 10);
    auto e = Editor();
    // A side flagged "S" without split rows counts 0 but shows "°", so it can be told from a side
    // that has no split, whose cell is empty.
    EXPECT_EQ(e->Grade().NumberRC(1, ColCentros(1)), 0);
    EXPECT_EQ(e->Grade().TextRC(1, ColCentros(1)), "°");
    e->CarregaRascunho(true, 0);
    EXPECT_EQ(e->LinhaAtual, 20);
    e->CarregaRascunho(false, 99);
    // Row 99 does not exist, so the cursor stops at the last row, 30.
    EXPECT_EQ(e->LinhaAtual, 30);
}

TEST_F(RascunhoTeste, SemArquivoDoUsuarioLarguraseOpcoesDaJanela) {
    // A user without a settings file yet. Loading the editor is enough to create it, as the check
    // on the file shows.
    sessao->CodigoUsuario = "0123";
    auto e = Editor();
    for (int c = 1; c <= 15; ++c) {
        EXPECT_EQ(e->LargurasColunas()[size_t(c)], LargurasPadrao[c]) << c;
        EXPECT_FALSE(e->ColunaOculta(c)) << c;
    }
    EXPECT_TRUE(std::filesystem::exists(ConfiguracaoUsuario::ArquivoUsuario(sessao->PastaRaiz, "0123")));
    // Widths of 0 keep the built-in ones; stored widths are given back.
    std::array<int, 16> l{};
    // One place for each column from 1 to 15; place 0 is not a column. All widths are 0 here.
    e->GravaConfiguracao(l);
    EXPECT_EQ(e->LargurasColunas()[10], LargurasPadrao[10]);
    l.fill(700);
    e->GravaConfiguracao(l);
    EXPECT_EQ(e->LargurasColunas()[3], 700);
}

// ---------------------------------------------------------------- cells

TEST_F(RascunhoTeste, ChecagemDasCelulas) {
    Rascunho(3, 1, 0, kCaixa, kFornecedor, 10);
    Rascunho(2, 1, 0, kCaixa, kFornecedor, 10);
    // Loads every month instead of the active one alone, so the February draft takes row 1
    // although it was stored second.
    sessao->Opcionais[11] = true;  // the whole year
    auto e = Editor();
    ASSERT_EQ(e->Linhas(), 2);  // February first
    struct Caso {
        long linha;
        int coluna;
        const char* texto;
        double esperado;
    };
    // The cases run in this order on the same two rows and build on each other. Row 2 ends up in
    // month 1, so day 40 is held to 31, while row 1 is in February 2024 and stops at 29.
    // "2.5OO,00" has letters for zeros, is no number, and leaves the 1234.56 of the case before.
    for (const Caso& c : {Caso{2, ColMes, "13", 12}, Caso{2, ColMes, "0", 1}, Caso{2, ColMes, "x", 1},
                          Caso{2, ColLote, "-5", 1}, Caso{2, ColLote, "995", 990}, Caso{2, ColLote, "x", 0},
                          Caso{2, ColLote, "7", 7}, Caso{2, ColDia, "40", 31}, Caso{1, ColDia, "31", 29},
                          Caso{2, ColValor, "-10", 0}, Caso{2, ColValor, "1.234,56", 1234.56},
                          Caso{2, ColValor, "2.5OO,00", 1234.56}}) {
        SCOPED_TRACE(std::string(c.texto) + " col " + std::to_string(c.coluna));
        Digita(*e, c.linha, c.coluna, c.texto);
        EXPECT_DOUBLE_EQ(e->Grade().NumberRC(int(c.linha), c.coluna), c.esperado);
    }
    // A month edit clamps the day: day 31 of January moved into April.
    Digita(*e, 2, ColMes, "1");
    Digita(*e, 2, ColDia, "31");
    Digita(*e, 2, ColMes, "4");
    EXPECT_EQ(e->Grade().NumberRC(2, ColDia), 30);
    // The document: trimmed, seven characters, case kind 5.
    Digita(*e, 2, ColDocumento, "   ABCDEFGHIJ");
    // The blanks go before the cut: cutting first would keep three blanks and only four letters.
    EXPECT_EQ(e->Grade().TextRC(2, ColDocumento), "Abcdefg");
    // Histories: 60 characters keep 50; a number waits for the next selection change.
    Digita(*e, 2, ColHistorico(1), std::string(60, 'a'));
    EXPECT_EQ(e->Grade().TextRC(2, ColHistorico(1)).size(), 50u);
    e->SelecaoAlterada(1, 1, {});  // writes row 2
    EXPECT_FALSE(e->LinhaAlterada);
    // Row 2 shows draft 1, since the February draft comes first in the grid.
    EXPECT_EQ(CampoRascunho(1, ra::Mes).ComoLong(), 4);
    EXPECT_EQ(CampoRascunho(1, ra::Dia).ComoLong(), 30);
    EXPECT_EQ(CampoRascunho(1, ra::Lote).ComoLong(), 7);
    EXPECT_EQ(CampoRascunho(1, ra::Documento).ComoTexto(), "Abcdefg");
}

TEST_F(RascunhoTeste, ContaDigitadaPorNumeroReduzidoOuDesconhecida) {
    // The debit side starts with a real split, so that changing its account has something to
    // remove.
    const long r = Rascunho(3, 1, 0, kCaixa, kFornecedor, 10, "S", "N");
    Centro(r, "D", "01.001", 10);
    auto e = Editor();
    Digita(*e, 1, ColConta(1), "1.3");
    EXPECT_EQ(e->Grade().TextRC(1, ColNome(1)), "00008 - Com centros");
    // The new account takes centres: the flag stays "S" and the cell shows "°", but the split of
    // the former account is not carried over.
    EXPECT_EQ(e->Grade().TextRC(1, ColCentros(1)), "°");
    // Read without moving the cursor first, which shows that an account is written as soon as its
    // edit ends.
    EXPECT_EQ(CampoRascunho(r, ra::Debite).ComoLong(), kCentros);
    EXPECT_EQ(CampoRascunho(r, ra::CentroDebi).ComoTexto(), "S");
    EXPECT_TRUE(Centros(r, "D").empty());  // the side's split is gone at once
    Digita(*e, 1, ColConta(2), "00003");  // five digits: the reduced code
    EXPECT_EQ(e->Grade().TextRC(1, ColConta(2)), "1.2");
    EXPECT_EQ(CampoRascunho(r, ra::Credite).ComoLong(), kBanco);
    Digita(*e, 1, ColConta(2), "1");  // one digit: an account number
    EXPECT_EQ(CampoRascunho(r, ra::Credite).ComoLong(), kAtivo);
    Digita(*e, 1, ColConta(1), "9.9.9");  // unknown: emptied, the count cell kept
    EXPECT_EQ(e->Grade().TextRC(1, ColConta(1)), "");
    EXPECT_EQ(e->Grade().NumberRC(1, ColCodigo(1)), 0);
    EXPECT_EQ(e->Grade().TextRC(1, ColCentros(1)), "°");
    // The emptied account is stored as 0, so an unknown number does not leave the previous account
    // behind in the draft.
    EXPECT_EQ(CampoRascunho(r, ra::Debite).ComoLong(), 0);
}

TEST_F(RascunhoTeste, HistoricoPadraoTeclasECopiaAoGemeo) {
    Insere(*sessao->Fonte.TabHistoricos, {{campos::Historicos::Codigo, db::Valor(12)},
                                          {campos::Historicos::Descricao, db::Valor("Pagamento de fornecedor")}});
    // The "#" marks make this text a template that has to be filled in before it can be used.
    Insere(*sessao->Fonte.TabHistoricos,
           {{campos::Historicos::Codigo, db::Valor(13)}, {campos::Historicos::Descricao, db::Valor("Nota ####")}});
    // Copies each history to the same line of the other side, even when that line already has a
    // text.
    ConfiguracaoDoUsuario(*sessao).Opcoes.CopiaHistorico = true;
    ConfiguracaoDoUsuario(*sessao).Opcoes.CopiaSoVazio = false;
    const long r = Rascunho(3, 1, 0, kCaixa, kFornecedor, 10);
    Rascunho(3, 2, 0, kCaixa, kFornecedor, 10);
    auto e = Editor();
    // The number at the start is taken as a code, but only looked up at the next selection change;
    // until then the cell keeps what was typed and HistoricoPendente is set.
    Digita(*e, 1, ColHistorico(1), "12 palavras");
    EXPECT_TRUE(e->HistoricoPendente);
    EXPECT_EQ(e->Grade().TextRC(1, ColHistorico(1)), "12 palavras");
    // The look-up comes before the write of row 1, so the draft gets the description on both sides
    // and never the "12 palavras" typed.
    e->SelecaoAlterada(2, 1, {});
    EXPECT_EQ(CampoRascunho(r, ra::HstDebi1).ComoTexto(), "Pagamento de fornecedor");
    EXPECT_EQ(CampoRascunho(r, ra::HstCred1).ComoTexto(), "Pagamento de fornecedor");
    // A template: abandoning the fill-in writes nothing; completing it writes.
    Digita(*e, 1, ColComplemento(1), "13");
    // An empty answer from the function means the person gave up: the code stays in the cell.
    e->SelecaoAlterada(1, 1, [](const std::string&) { return std::string(); });
    EXPECT_EQ(e->Grade().TextRC(1, ColComplemento(1)), "13");
    Digita(*e, 1, ColComplemento(1), "13");
    std::string modelo;
    // The function receives the template's text and returns the filled one, which then takes the
    // place of the code.
    e->SelecaoAlterada(1, 1, [&](const std::string& t) {
        modelo = t;
        return std::string("Nota 1234");
    });
    EXPECT_EQ(modelo, "Nota ####");
    EXPECT_EQ(e->Grade().TextRC(1, ColComplemento(1)), "Nota 1234");
    // A missing code: 112, the number stays.
    mensagens.Limpa();
    Digita(*e, 1, ColHistorico(2), "77");
    e->SelecaoAlterada(1, 2, {});
    EXPECT_TRUE(mensagens.Mostrou(112));
    EXPECT_EQ(e->Grade().TextRC(1, ColHistorico(2)), "77");
    // "=" in a credit history: the credit account's description, copied to the twin.
    e->SelecaoAlterada(1, ColHistorico(2), {});
    // The key works on the cell under the cursor. The text comes from the credit account because
    // the cursor is on a credit history, and goes to the debit history as well because copying is
    // on.
    EXPECT_TRUE(e->TeclaIgual());
    EXPECT_EQ(e->Grade().TextRC(1, ColHistorico(2)), "Fornecedor");
    EXPECT_EQ(e->Grade().TextRC(1, ColHistorico(1)), "Fornecedor");
    // Ctrl + keypad plus three times on the document: kinds 1, 2, 3.
    Digita(*e, 1, ColDocumento, "ab cd");
    EXPECT_EQ(e->Grade().TextRC(1, ColDocumento), "Ab cd");
    // Starting from the kind used for typing, the key goes through capitals, small letters and an
    // initial capital for each word. It changes the form of the same text, so nothing typed is
    // lost.
    for (const char* esperado : {"AB CD", "ab cd", "Ab Cd"}) {
        EXPECT_TRUE(e->TeclaCaixa());
        EXPECT_EQ(e->Grade().TextRC(1, ColDocumento), esperado);
    }
    EXPECT_EQ(e->FormatoAtual, 3);
}

TEST_F(RascunhoTeste, EscritaQueFalhaFicaNaPropriaLinha) {
    Rascunho(3, 1, 0, kCaixa, kFornecedor, 10);
    Rascunho(3, 2, 0, kCaixa, kFornecedor, 10);
    auto e = Editor();
    e->SelecaoAlterada(1, ColDocumento, {});
    // Written straight into the grid, because typing through FimEdicao would cut the text to seven
    // characters and the write would not fail.
    e->Grade().SetTextRC(1, ColDocumento, "12345678");  // longer than the field
    // Marks the row by hand, since no edit was ended that would have done it.
    e->LinhaAlterada = true;
    // The move is refused: the answer is false, the cursor stays on row 1 and the row remains
    // marked, so the text can still be mended.
    EXPECT_FALSE(e->SelecaoAlterada(2, 1, {}));
    EXPECT_EQ(e->LinhaAtual, 1);
    EXPECT_TRUE(e->LinhaAlterada);
    EXPECT_FALSE(erros.registros.empty());
    EXPECT_EQ(CampoRascunho(1, ra::Documento).ComoTexto(), "DOC");
    // The other draft is checked too: the failed text must not land in the row the cursor was
    // going to.
    EXPECT_EQ(CampoRascunho(2, ra::Documento).ComoTexto(), "DOC");
    // Mended, the row goes to its own draft.
    e->Grade().SetTextRC(1, ColDocumento, "1234567");
    EXPECT_TRUE(e->SelecaoAlterada(2, 1, {}));
    EXPECT_EQ(CampoRascunho(1, ra::Documento).ComoTexto(), "1234567");
    EXPECT_EQ(CampoRascunho(2, ra::Documento).ComoTexto(), "DOC");
}

// ---------------------------------------------------------------- re-scaling

struct CasoReescala {
    // Becomes part of the test's name, so it holds letters only, without spaces.
    const char* nome;
    // The new value typed over the draft's 100.
    double valor;
    // The split rows stored on each side before the edit. An empty side has the flag "N".
    Divisao debito, credito;
    // The rows expected afterwards, including a "00.000" row where the re-scaling adds one.
    Divisao debitoEsperado, creditoEsperado;
};

// Adds the case parameter to the draft fixture. WithParamInterface is used because the fixture is
// already a test class; TestWithParam would bring in a second test base.
class Reescala : public RascunhoTeste, public ::testing::WithParamInterface<CasoReescala> {};

TEST_P(Reescala, ValorNovoRedistribui) {
    const auto& c = GetParam();
    // Both sides use the account that takes centres, and each flag follows from whether the case
    // gives that side any rows.
    const long r = Rascunho(3, 1, 0, kCentros, kCentros, 100, c.debito.empty() ? "N" : "S", c.credito.empty() ? "N" : "S");
    for (const auto& [k, v] : c.debito) Centro(r, "D", k, v);
    for (const auto& [k, v] : c.credito) Centro(r, "C", k, v);
    auto e = Editor();
    // The edit alone triggers the re-scaling, even when the value typed is the 100 the draft
    // already has.
    Digita(*e, 1, ColValor, Format(c.valor, "0.00"));
    ExpectDivisao(Centros(r, "D"), c.debitoEsperado);
    ExpectDivisao(Centros(r, "C"), c.creditoEsperado);
    // The row went with its split, and the count cells follow the rows.
    EXPECT_DOUBLE_EQ(CampoRascunho(r, ra::Valor).ComoDouble(), c.valor);
    // The value and both splits were written in one go, so nothing is left for the next move of
    // the cursor to save.
    EXPECT_FALSE(e->LinhaAlterada);
    // Follows added rows too: in TresDezesParaCem the cell goes from 3 to 4 because of the new
    // "00.000".
    if (!c.debito.empty()) { EXPECT_EQ(e->Grade().NumberRC(1, ColCentros(1)), double(c.debitoEsperado.size())); }
}

// Each side is scaled by the value over its own sum: 60 of 100 becomes 60 x 150 / 100 = 90. Three
// tens give 10 x 100 / 30 = 33.33 each, 99.99 together, and the missing 0.01 goes to "00.000". A
// side of zeros has no proportion to follow, so the whole 80 goes there. Sides are judged apart:
// 30 and 20 become 60 and 40 while the debit side already fits.
INSTANTIATE_TEST_SUITE_P(
    Casos, Reescala,
    ::testing::Values(
        CasoReescala{"CemParaCentoECinquenta", 150, {{"01.001", 60}, {"01.002", 40}}, {{"01.003", 100}},
                     {{"01.001", 90}, {"01.002", 60}}, {{"01.003", 150}}},
        CasoReescala{"TresDezesParaCem", 100, {{"01.001", 10}, {"01.002", 10}, {"01.003", 10}}, {},
                     {{"01.001", 33.33}, {"01.002", 33.33}, {"01.003", 33.33}, {"00.000", 0.01}}, {}},
        CasoReescala{"GeralReescaladoACem", 100, {{"01.001", 60}, {"00.000", 40}}, {},
                     {{"01.001", 60}, {"00.000", 40}}, {}},
        CasoReescala{"GeralReescaladoACentoECinquenta", 150, {{"01.001", 60}, {"00.000", 40}}, {},
                     {{"01.001", 90}, {"00.000", 60}}, {}},
        CasoReescala{"LadoDeZerosLevaTudoAoGeral", 80, {{"01.001", 0}, {"01.002", 0}}, {},
                     {{"01.001", 0}, {"01.002", 0}, {"00.000", 80}}, {}},
        // The debit side already adds up to 100: the credit side is re-scaled all the same.
        CasoReescala{"DebitoIgualNaoParaCredito", 100, {{"01.001", 100}}, {{"01.002", 30}, {"01.003", 20}},
                     {{"01.001", 100}}, {{"01.002", 60}, {"01.003", 40}}},
        CasoReescala{"ZeroZeraTudo", 0, {{"01.001", 60}, {"01.002", 40}}, {}, {{"01.001", 0}, {"01.002", 0}}, {}}),
    [](const auto& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- the split dialog's sheet

TEST_F(RascunhoTeste, DialogoDeCentrosPropoeNormalizaEGrava) {
    // Flagged as split but without rows, which makes the dialog propose one.
    const long r = Rascunho(3, 1, 0, kCentros, kFornecedor, 100, "S", "N");
    DistribuicaoRascunho d;
    // The last argument is the amount to be split; percentages are worked out on this 1000, not on
    // the 100 stored in the draft.
    d.Ativa(*sessao, r, 1, 1000);
    auto l = d.Linhas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Centro, "00.000");
    EXPECT_DOUBLE_EQ(l[0].Percentual, 100);
    EXPECT_DOUBLE_EQ(l[0].Valor, 1000);
    // The proposal is not in the table yet, so it counts as a change and Ok stores it.
    EXPECT_TRUE(d.Alterado);
    EXPECT_EQ(d.Ok(*sessao), 0);
    ExpectDivisao(Centros(r, "D"), {{"00.000", 1000}});

    // 50 % of 1,000.00; 333.33 typed as an amount.
    ASSERT_TRUE(d.Folha.Transferir(*sessao, kCentros));
    d.Folha.EditaPercentual(6, "50");
    // Column 3 is the percentage and column 4 the amount, and editing one works out the other: 50
    // percent of 1000 is 500.
    EXPECT_DOUBLE_EQ(d.Folha.Grade.NumberRC(6, 4), 500);
    d.Folha.EditaValor(7, "333,33");
    // The other way round: 333.33 / 1000 is 33.333 percent, kept with all its decimals.
    EXPECT_NEAR(d.Folha.Grade.NumberRC(7, 3), 33.333, 1e-12);
    EXPECT_EQ(d.Ok(*sessao), 0);  // 01.003 with 0 disappears, "00.000" takes the rest
    // 1000 - 500 - 333.33 leaves 166.67 for "00.000".
    ExpectDivisao(Centros(r, "D"), {{"00.000", 166.67}, {"01.001", 500}, {"01.002", 333.33}});
}

TEST_F(RascunhoTeste, DialogoDeCentrosRestoNoGeral) {
    const long r = Rascunho(3, 1, 0, kCentros, kFornecedor, 100, "S", "N");
    // The three rows add up to the amount passed to Ativa, so opening the dialog finds nothing to
    // correct and Alterado stays false.
    Centro(r, "D", "01.001", 30);
    Centro(r, "D", "01.002", 30);
    Centro(r, "D", "01.003", 40);
    DistribuicaoRascunho d;
    d.Ativa(*sessao, r, 1, 100);
    EXPECT_FALSE(d.Alterado);
    d.Folha.Distribuir();  // 33.3333333333 and 33.33 each
    // Row 5 is now the first listed centre, as no "00.000" row was stored.
    EXPECT_NEAR(d.Folha.Grade.NumberRC(5, 3), 33.3333333333, 1e-12);
    EXPECT_EQ(d.Ok(*sessao), 0);
    // Three times 33.33 is 99.99. Ok puts the missing 0.01 on a "00.000" row that it adds itself.
    ExpectDivisao(Centros(r, "D"), {{"00.000", 0.01}, {"01.001", 33.33}, {"01.002", 33.33}, {"01.003", 33.33}});

    // 100.01 over four rows at 25 %, one of them "00.000": the catch-all ends at 25.01.
    DistribuicaoRascunho q;
    // Opened on the four rows just stored, so "00.000" is there from the start and takes row 5.
    q.Ativa(*sessao, r, 1, 100.01);
    for (int row = 5; row <= 8; ++row) q.Folha.EditaPercentual(row, "25");
    // 25 percent of 100.01 is 25.0025, rounded to 25.00. Four of them make 100.00, so 0.01 is left
    // over; the catch-all takes it in its amount while its percentage stays 25.
    q.Verifica(*sessao);
    const auto l = q.Linhas();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].Centro, "00.000");
    EXPECT_NEAR(l[0].Percentual, 25, 1e-12);
    EXPECT_NEAR(l[0].Valor, 25.01, 1e-12);
}

TEST_F(RascunhoTeste, DialogoDeCentrosRecusaCodigoRepetidoEExcluiUniao) {
    const long r = Rascunho(3, 1, 0, kCentros, kFornecedor, 100, "S", "N");
    DistribuicaoRascunho d;
    d.Ativa(*sessao, r, 1, 100);
    // The rows are put in directly, which is why the changed mark is set by hand on the next step.
    d.Folha.DefineLinhas({{"01.001", "", 50, 50}, {"01.001", "", 50, 50}});
    d.Alterado = true;
    mensagens.Limpa();
    // The same number is shown and returned, and the refusal comes before any row is stored.
    EXPECT_EQ(d.Ok(*sessao), 5141);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5141});
    EXPECT_TRUE(Centros(r, "D").empty());

    // Rows 5 to 9; ranges 8-9 then 5-6 selected, and an overlapping 6-6: rows 5, 6, 8, 9 go.
    d.Folha.DefineLinhas({{"00.000", "", 0, 0}, {"01.001", "", 0, 1}, {"01.002", "", 0, 2}, {"01.003", "", 0, 3},
                          {"02.001", "", 0, 4}});
    // Counted in sheet rows. The ranges come unsorted and overlap, so the rows must be gathered
    // before deleting: removing 5 and 6 first would shift the others, and taking 6 twice would
    // remove a row too many.
    d.Excluir({{8, 1, 9, 4}, {5, 1, 6, 4}, {6, 1, 6, 4}});
    auto l = d.Linhas();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Centro, "01.002");
    // What remains has moved up to row 5. Once it is deleted the sheet has no rows and is hidden.
    d.Excluir({{5, 1, 5, 4}});
    EXPECT_FALSE(d.Folha.GradeVisivel);
}

// ---------------------------------------------------------------- standard entry

TEST_F(RascunhoTeste, LancamentoPadraoComDivisao) {
    // One split row of a standard entry; p is a percentage, unlike the split of a draft, which
    // holds amounts.
    struct Parte {
        const char* lado;
        const char* centro;
        double p;
    };
    struct Caso {
        double valorPadrao;
        std::vector<Parte> partes;
        Divisao debito, credito;
    };
    // Shares are rounded to cents and the difference is then settled. 33 percent of 1.00 is 0.33,
    // three make 0.99, and 0.01 goes to "00.000". For 2.00 the shares 0.668, 0.666 and 0.666 each
    // round to 0.67, 2.01 in all, so 0.01 comes off the largest share, which ends at 0.66. For
    // 0.10 the 34 percent row rounds to 0.03 and takes the missing 0.01. Sixty percent of 5.00 is
    // 3, and the remaining 2 go to "00.000".
    const std::vector<Caso> casos{
        {1.00, {{"D", "01.001", 33}, {"D", "01.002", 33}, {"D", "01.003", 33}},
         {{"01.001", 0.33}, {"01.002", 0.33}, {"01.003", 0.33}, {"00.000", 0.01}}, {}},
        {2.00, {{"D", "01.001", 33.4}, {"D", "01.002", 33.3}, {"D", "01.003", 33.3}},
         {{"01.001", 0.66}, {"01.002", 0.67}, {"01.003", 0.67}}, {}},  // the excess off the largest, no row below zero
        {0.10, {{"D", "01.001", 33}, {"D", "01.002", 33}, {"D", "00.000", 34}},
         {{"01.001", 0.03}, {"01.002", 0.03}, {"00.000", 0.04}}, {}},
        {10.00, {{"D", "01.001", 30}, {"D", "00.000", 70}}, {{"01.001", 3}, {"00.000", 7}}, {}},
        {5.00, {{"C", "01.001", 60}}, {}, {{"01.001", 3}, {"00.000", 2}}},
    };
    long codigo = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(codigo + 1);
        ++codigo;
        Insere(*sessao->Fonte.TabLancaPad, {{campos::LancaPad::Registro, db::Valor(codigo)},
                                            {campos::LancaPad::Documento, db::Valor("PAD")},
                                            {campos::LancaPad::DebCred, db::Valor("A")},
                                            {campos::LancaPad::Debite, db::Valor(kCentros)},
                                            {campos::LancaPad::HstDebi1, db::Valor("hd")},
                                            {campos::LancaPad::HstDebi2, db::Valor("")},
                                            {campos::LancaPad::CentroDebi, db::Valor("S")},
                                            {campos::LancaPad::Credite, db::Valor(kCentros)},
                                            {campos::LancaPad::HstCred1, db::Valor("hc")},
                                            {campos::LancaPad::HstCred2, db::Valor("")},
                                            {campos::LancaPad::CentroCred, db::Valor("S")},
                                            {campos::LancaPad::Valor, db::Valor(c.valorPadrao)}});
        for (const auto& p : c.partes)
            Insere(*sessao->Fonte.TabCentrosPad, {{campos::CentrosPad::Padrao, db::Valor(codigo)},
                                                  {campos::CentrosPad::Lado, db::Valor(p.lado)},
                                                  {campos::CentrosPad::Centro, db::Valor(p.centro)},
                                                  {campos::CentrosPad::Valor, db::Valor(p.p)}});
        // Leaves a single draft for each case, so the editor's current row can only be that one.
        Esvazia(*sessao->Fonte.TabRascunho);
        Esvazia(*sessao->Fonte.TabCentroRas);
        const long r = Rascunho(3, 1, 0, kCaixa, kFornecedor, 999);
        // An old split on a centre the expected results do not give this amount; it must be
        // replaced, not added to.
        Centro(r, "D", "01.003", 999);
        auto e = Editor();
        // Works on the row under the cursor and writes the draft at once, as the reads below show
        // without any move.
        ASSERT_TRUE(e->LePadraoRascunho(codigo));
        ExpectDivisao(Centros(r, "D"), c.debito);
        ExpectDivisao(Centros(r, "C"), c.credito);
        EXPECT_DOUBLE_EQ(CampoRascunho(r, ra::Valor).ComoDouble(), c.valorPadrao);
        EXPECT_EQ(CampoRascunho(r, ra::Debite).ComoLong(), kCentros);
        EXPECT_EQ(CampoRascunho(r, ra::Documento).ComoTexto(), "PAD");
    }
    // Value 0 keeps the draft's value; no split rows: no CentroRas rows, flags copied.
    Insere(*sessao->Fonte.TabLancaPad, {{campos::LancaPad::Registro, db::Valor(20)},
                                        {campos::LancaPad::Debite, db::Valor(kCaixa)},
                                        {campos::LancaPad::CentroDebi, db::Valor("S")},
                                        {campos::LancaPad::Credite, db::Valor(kFornecedor)},
                                        {campos::LancaPad::CentroCred, db::Valor("N")},
                                        {campos::LancaPad::Valor, db::Valor(0.0)}});
    Esvazia(*sessao->Fonte.TabRascunho);
    Esvazia(*sessao->Fonte.TabCentroRas);
    const long r = Rascunho(3, 1, 0, kCaixa, kFornecedor, 12.5);
    // The draft had a split of its own, and reading a standard entry without split rows still
    // removes it.
    Centro(r, "C", "01.001", 12.5);
    auto e = Editor();
    ASSERT_TRUE(e->LePadraoRascunho(20));
    EXPECT_DOUBLE_EQ(CampoRascunho(r, ra::Valor).ComoDouble(), 12.5);
    EXPECT_EQ(QuantosCentros(), 0);
    // The flag comes from the standard entry as it is, even with no split row behind it.
    EXPECT_EQ(CampoRascunho(r, ra::CentroDebi).ComoTexto(), "S");
}

// A draft another station deleted while the editor shows it: a write that finds it missing inside
// its transaction tells so (105) once that transaction has ended, never while it holds the
// company. Deleted before the write, or while the write waits for the company.
TEST_F(RascunhoTeste, RascunhoApagadoPorOutraEstacaoEAvisadoDepoisDaTransacao) {
    Insere(*sessao->Fonte.TabLancaPad, {{campos::LancaPad::Registro, db::Valor(1)},
                                        {campos::LancaPad::Documento, db::Valor("PAD")},
                                        {campos::LancaPad::DebCred, db::Valor("A")},
                                        {campos::LancaPad::Debite, db::Valor(kCaixa)},
                                        {campos::LancaPad::Credite, db::Valor(kFornecedor)},
                                        {campos::LancaPad::Valor, db::Valor(5.0)}});
    struct Caso {
        const char* qual;
        // False deletes the draft before the write starts, true lets another station delete it
        // during the wait.
        bool naEspera;  // deleted while the write waits for the company
        std::function<void(EditorRascunho&)> escreve;
    };
    const Caso casos[] = {
        {"account typed", false, [&](EditorRascunho& e) { Digita(e, 1, ColConta(1), "1.2"); }},
        {"split scaled to the value", false, [&](EditorRascunho& e) { e.DistribuirCentros(20); }},
        {"standard entry read", true, [&](EditorRascunho& e) { EXPECT_FALSE(e.LePadraoRascunho(1)); }},
        {"row saved as it is left", true,
         [&](EditorRascunho& e) {
             // Makes the row pending by hand, so that there is something to write when its draft
             // turns out to be gone.
             e.Grade().SetTextRC(1, ColDocumento, "NF 9");
             e.LinhaAlterada = true;
             // A draft that is gone does not count as a failed write: the answer is true and the
             // mark is cleared, otherwise the editor could not leave the row.
             EXPECT_TRUE(e.GravaLinhaRascunho(1));
             EXPECT_FALSE(e.LinhaAlterada);
         }},
        {"split dialog confirmed", true,
         [&](EditorRascunho& e) {
             // The number is taken from the grid, which still shows the draft.
             const long r = static_cast<long>(e.Grade().NumberRC(1, ColRegistro));
             DistribuicaoRascunho d;
             d.Ativa(*sessao, r, 1, 10);
             d.Alterado = true;
             EXPECT_EQ(d.Ok(*sessao), 105);
             EXPECT_TRUE(Centros(r, "D").empty());  // no split rows of a draft that is gone
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qual);
        Esvazia(*sessao->Fonte.TabRascunho);
        Esvazia(*sessao->Fonte.TabCentroRas);
        const long r = Rascunho(3, 1, 0, kCaixa, kFornecedor, 10);
        // A second draft remains, so the month does not become empty, which would make a reload
        // create ten new ones.
        Rascunho(3, 2, 0, kCaixa, kFornecedor, 10);
        auto e = Editor();
        e->SelecaoAlterada(1, ColDocumento, {});
        ASSERT_EQ(e->Grade().NumberRC(1, ColRegistro), r);
        // Takes the session as an argument so that the same steps can run on this station or on
        // the other one.
        auto apaga = [r](Sessao& s) {
            db::Tabela& t = *s.Fonte.TabRascunho;
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(r)});
            ASSERT_FALSE(t.NoMatch());
            t.Delete();
        };
        MensagensComAcao<> caixa;
        std::vector<int> niveis;
        // Notes the transaction level at the moment the box appears. Looking after the call would
        // not show whether the box was open while the company was held.
        caixa.aoMostrar = [&](int) { niveis.push_back(sessao->Conexao->NivelTransacao()); };
        sessao->Mensagens = &caixa;
        erros.registros.clear();
        if (c.naEspera) {
            // Reads still held by this station are released first, so that the other one can make
            // its write.
            sessao->Conexao->LiberaLeituras();
            OutraEstacaoGravaNaEspera(raiz, kEmpresa, kAno, apaga, [&] { c.escreve(*e); });
        } else {
            apaga(*sessao);
            c.escreve(*e);
        }
        // The box is local to this round, so the session gets its usual one back before the box is
        // destroyed.
        sessao->Mensagens = &mensagens;
        ASSERT_EQ(caixa.Numeros(), std::vector<int>{105});
        EXPECT_EQ(caixa.chamadas[0].texto, "Registro não encontrado: Lançamento Rascunho");
        // One box, shown at level 0. A box left open inside the transaction would keep the other
        // stations out until somebody answered it.
        EXPECT_EQ(niveis, std::vector<int>{0});
        EXPECT_TRUE(erros.registros.empty());
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    }
}

// ---------------------------------------------------------------- block tools

TEST_F(RascunhoTeste, DeletaELoteEmBloco) {
    // Split on both sides, so the deletion has rows to remove on each.
    const long a = Rascunho(3, 1, 0, kCentros, kCentros, 10, "S", "S");
    Centro(a, "D", "01.001", 10);
    Centro(a, "C", "01.002", 10);
    for (int i = 0; i < 6; ++i) Rascunho(3, 2 + i, 0, kCaixa, kFornecedor, 10);
    auto e = Editor();
    // The answer 7 keeps the draft and 6 deletes it; without the first round a tool that ignored
    // the answer would go unnoticed.
    mensagens.respostas = {7};
    EXPECT_FALSE(e->DeletaRegistros(Linhas(1, 1)));
    EXPECT_EQ(Quantos(), 7);
    mensagens.respostas = {6};
    EXPECT_TRUE(e->DeletaRegistros(Linhas(1, 1)));
    EXPECT_EQ(Quantos(), 6);
    // Both sides' split rows went with the draft, so none is left for a later draft to pick up.
    EXPECT_EQ(QuantosCentros(), 0);
    // Batch 7 picked with rows 3 to 6 selected; a process batch is clamped to 990.
    EXPECT_TRUE(e->AplicaLote(Linhas(3, 6), 7));
    // The numbers are read from the grid because rows and draft numbers no longer match after the
    // deletion.
    for (long r = 3; r <= 6; ++r)
        EXPECT_EQ(CampoRascunho(long(e->Grade().NumberRC(int(r), ColRegistro)), ra::Lote).ComoLong(), 7);
    EXPECT_TRUE(e->AplicaLote(Linhas(1, 1), 992));
    EXPECT_EQ(e->Grade().NumberRC(1, ColLote), 990);
}

// The six tools that change the drafts, each on row 2 (the standard entry on the cursor's row),
// with what it asks answered.
struct FerramentaRascunho {
    const char* nome;
    // Answers to the questions the tool asks, in order; empty for tools that ask nothing.
    std::deque<int> respostas;
    // What is typed when the tool asks for a text, such as the number of copies.
    std::deque<std::string> textos;
    std::function<void(EditorRascunho&)> usa;
};
std::vector<FerramentaRascunho> FerramentasRascunho() {
    // The functions that use this selection capture it by copy, since they are called after this
    // function has returned.
    auto linha2 = std::vector<planilha::Faixa>{planilha::Faixa{2, 1, 2, 18}};
    return {
        {"Inserir", {}, {}, [](EditorRascunho& e) { e.InsereRegistros(); }},
        {"Deletar", {6}, {}, [=](EditorRascunho& e) { e.DeletaRegistros(linha2); }},
        {"Lote", {}, {}, [=](EditorRascunho& e) { e.AplicaLote(linha2, 5); }},
        {"Padrao", {}, {}, [](EditorRascunho& e) { e.LePadraoRascunho(1); }},
        {"CopiaVezes", {6}, {"2"}, [=](EditorRascunho& e) { e.CopiaRascunhoVezes(linha2); }},
        {"CopiaMeses", {6}, {}, [=](EditorRascunho& e) { e.CopiaRascunhoMeses(linha2, "050000000000000000000000"); }},
    };
}

// Every tool writes the row being edited first, into its own draft, whatever the tool then does
// and reloads; when that write fails the tool stops: nothing else happens, the typed text stays in
// the grid on its row, still to be written.
TEST_F(RascunhoTeste, FerramentasGravamALinhaPendenteAntesOuParam) {
    Insere(*sessao->Fonte.TabLancaPad, {{campos::LancaPad::Registro, db::Valor(1)},
                                        {campos::LancaPad::Documento, db::Valor("PAD")},
                                        {campos::LancaPad::Debite, db::Valor(kCaixa)},
                                        {campos::LancaPad::CentroDebi, db::Valor("N")},
                                        {campos::LancaPad::Credite, db::Valor(kFornecedor)},
                                        {campos::LancaPad::CentroCred, db::Valor("N")},
                                        {campos::LancaPad::Valor, db::Valor(3.0)}});
    // The same tools run in two rounds, first with a pending row that can be written and then with
    // one that cannot.
    for (const bool falha : {false, true}) {
        for (const FerramentaRascunho& f : FerramentasRascunho()) {
            SCOPED_TRACE(std::string(f.nome) + (falha ? " com falha" : ""));
            Esvazia(*sessao->Fonte.TabRascunho);
            Esvazia(*sessao->Fonte.TabCentroRas);
            // Numbering restarts, so that both rounds and every tool work on drafts 1 and 2.
            ultimo = 0;
            const long a = Rascunho(3, 1, 0, kCaixa, kFornecedor, 10);
            const long b = Rascunho(3, 2, 0, kCaixa, kFornecedor, 20);
            auto e = Editor();
            ASSERT_EQ(e->Linhas(), 2);
            if (falha) {
                e->SelecaoAlterada(1, ColDocumento, {});
                // Set past the cell check, which would shorten it, so the write itself fails.
                e->Grade().SetTextRC(1, ColDocumento, "12345678");  // longer than the field
                e->LinhaAlterada = true;
            } else {
                // A batch only marks the row, unlike an account or a value, so the tool finds a
                // write still to be done.
                Digita(*e, 1, ColLote, "7");
                ASSERT_TRUE(e->LinhaAlterada);
            }
            erros.registros.clear();
            mensagens.respostas = f.respostas;
            mensagens.textosDigitados = f.textos;
            f.usa(*e);
            if (!falha) {
                // The batch reached draft a, although most of the tools act on row 2 and may
                // reload the grid.
                EXPECT_EQ(CampoRascunho(a, ra::Lote).ComoLong(), 7);
                EXPECT_TRUE(erros.registros.empty());
                continue;
            }
            EXPECT_FALSE(erros.registros.empty());
            // Still two drafts: nothing was inserted, deleted or copied after the failed write.
            EXPECT_EQ(Quantos(), 2);
            EXPECT_EQ(CampoRascunho(a, ra::Documento).ComoTexto(), "DOC");
            // Row 2 was the target of the batch tool, so its unchanged batch shows the tool
            // stopped before its own work.
            EXPECT_EQ(CampoRascunho(b, ra::Lote).ComoLong(), 0);
            EXPECT_EQ(e->Linhas(), 2);
            EXPECT_EQ(e->Grade().TextRC(1, ColDocumento), "12345678");
            EXPECT_EQ(e->LinhaAtual, 1);
            EXPECT_TRUE(e->LinhaAlterada);
        }
    }
}

TEST_F(RascunhoTeste, DialogoDaLinhaValorZeroViraCemEContagem) {
    const long r = Rascunho(3, 1, 0, kCentros, kFornecedor, 0, "S", "N");
    auto e = Editor();
    // The side to be split is taken from the cell under the cursor, here the debit count.
    e->SelecaoAlterada(1, ColCentros(1), {});
    EntradaDistribuicao entrada;
    int lado = 0;
    ASSERT_TRUE(e->PreparaCentros(entrada, lado));
    EXPECT_EQ(lado, 1);
    EXPECT_EQ(entrada.Registro, r);
    // A value of 0 leaves nothing to share out, so 100 is used instead; the row is marked changed
    // because of it.
    EXPECT_DOUBLE_EQ(entrada.Valor, 100);
    EXPECT_EQ(entrada.Conta[1], "1.3");
    EXPECT_EQ(entrada.Descricao[1], "Com centros");
    EXPECT_TRUE(e->LinhaAlterada);
    DistribuicaoRascunho d;
    // Opened with what PreparaCentros gave, as number, side and amount have to agree with the row.
    d.Ativa(*sessao, entrada.Registro, lado, entrada.Valor);
    ASSERT_EQ(d.Ok(*sessao), 0);
    // The dialog writes to the table without touching the grid, so the count is refreshed here. It
    // is 1 because the proposed "00.000" row was stored.
    e->RecontaCentros(lado);
    EXPECT_EQ(e->Grade().NumberRC(1, ColCentros(1)), 1);
    // An empty count cell gives no dialog.
    e->SelecaoAlterada(1, ColCentros(2), {});
    EXPECT_FALSE(e->PreparaCentros(entrada, lado));
}

// ---------------------------------------------------------------- copies

TEST_F(RascunhoTeste, CopiaNVezes) {
    const long a = Rascunho(3, 1, 0, kCentros, kFornecedor, 10, "N", "S");
    Centro(a, "D", "01.001", 10);  // flagged "N": shown empty, still copied
    Centro(a, "C", "01.002", 10);
    Rascunho(3, 2, 0, kCaixa, kFornecedor, 10);
    Centro(50, "D", "00.000", 1);  // a split row left behind under a higher id
    auto e = Editor();
    // Only the whole part counts: "2.5" makes two copies.
    mensagens.textosDigitados = {"2.5"};
    mensagens.respostas = {6};
    EXPECT_EQ(e->CopiaRascunhoVezes(Linhas(1, 1)), 2);
    EXPECT_EQ(Quantos(), 4);
    // Numbering goes past the highest number in both tables. Looking at the drafts alone would
    // start at 3 and sooner or later give a copy the number 50, together with the stray split row.
    for (long id : {51L, 52L}) {
        EXPECT_EQ(CampoRascunho(id, ra::CentroDebi).ComoTexto(), "N");
        EXPECT_EQ(CampoRascunho(id, ra::CentroCred).ComoTexto(), "S");
        ExpectDivisao(Centros(id, "D"), {{"01.001", 10}});
        ExpectDivisao(Centros(id, "C"), {{"01.002", 10}});
    }
    // 0, 51 or no number copy nothing; 51 selected rows are refused before the question.
    for (const char* n : {"0", "51", "x"}) {
        mensagens.textosDigitados = {n};
        EXPECT_EQ(e->CopiaRascunhoVezes(Linhas(1, 1)), 0);
    }
    mensagens.Limpa();
    // The same row 51 times over: rows are counted range by range, without merging repeated ones.
    std::vector<planilha::Faixa> muitas(51, planilha::Faixa{1, 1, 1, 18});
    EXPECT_EQ(e->CopiaRascunhoVezes(muitas), 0);
    // The refusal is the only box, so neither the number of copies nor a confirmation was asked
    // for.
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1252});
}

TEST_F(RascunhoTeste, CopiaParaMesesETransacao) {
    // The last day of January with a split, to be copied into shorter months.
    const long a = Rascunho(1, 31, 0, kCentros, kFornecedor, 10, "S", "N");
    Centro(a, "D", "01.001", 10);
    Rascunho(1, 5, 0, kCaixa, kFornecedor, 20);
    sessao->Opcionais[11] = true;
    auto e = Editor();
    ASSERT_EQ(e->Linhas(), 12);  // January: day 5 then day 31; then the empty drafts March got
    // One row selected: the chooser's reference month is the row's.
    int parametro = 0;
    std::string data;
    e->SelecaoAlterada(2, 1, {});
    e->PreparaEscolhaMeses(Linhas(2, 2), parametro, data);
    // A single row gives 1 together with the first day of its own month, although March is the
    // active one.
    EXPECT_EQ(parametro, 1);
    EXPECT_EQ(data, "01/01/2024");
    const long antes = Quantos();
    mensagens.respostas = {6};
    mensagens.Limpa();
    EXPECT_EQ(e->CopiaRascunhoMeses(Linhas(2, 2), "000200000000000000000000"), 1);
    EXPECT_EQ(mensagens.chamadas.at(0).textos.at(0), " Fev ");
    // The February copy of day 31 is day 29 (2024), with its split.
    db::Tabela& t = *sessao->Fonte.TabRascunho;
    // In number order the last draft is the one just copied.
    t.Index("PrimaryKey");
    t.MoveLast();
    EXPECT_EQ(Quantos(), antes + 1);
    EXPECT_EQ(t.Campo(ra::Mes).ComoLong(), 2);
    EXPECT_EQ(t.Campo(ra::Dia).ComoLong(), 29);
    ExpectDivisao(Centros(long(t.Campo(ra::Registro).ComoLong()), "D"), {{"01.001", 10}});

    // Two rows into three months: six copies; a failure half-way leaves none.
    e->CarregaRascunho(false, 0);
    const long total = Quantos();
    mensagens.respostas = {6};
    // The text names months 5, 6 and 12, so two rows give six copies.
    EXPECT_EQ(e->CopiaRascunhoMeses(Linhas(1, 2), "000000000506000000000012"), 6);
    EXPECT_EQ(Quantos(), total + 6);
    // The row is not marked changed, so no pending write stops the tool beforehand; the failure
    // comes while the copies are being made.
    e->Grade().SetTextRC(2, ColDocumento, "12345678");  // the second row cannot be written
    mensagens.respostas = {6};
    EXPECT_EQ(e->CopiaRascunhoMeses(Linhas(1, 2), "000000000506000000000012"), 0);
    // The count is back at what the first run left, so copies made before the failure were undone
    // with it.
    EXPECT_EQ(Quantos(), total + 6);
    // An empty result copies nothing and asks nothing.
    mensagens.Limpa();
    EXPECT_EQ(e->CopiaRascunhoMeses(Linhas(1, 1), ""), 0);
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// The copies into months hold the company's writer lock: while another station runs a process on
// the company they are refused at once (5293), nothing copied; the edited row was written first.
TEST_F(RascunhoTeste, CopiaParaMesesComOutraEstacaoNaTrava) {
    const long a = Rascunho(3, 1, 0, kCaixa, kFornecedor, 10);
    Rascunho(3, 2, 0, kCaixa, kFornecedor, 20);
    // A second session on the same company under another user, which plays the other station.
    Sessao outra;
    raiz.Prepara(outra);
    outra.FonteAtual = sessao->FonteAtual;
    outra.CodigoUsuario = "0002";
    // The lock is held as long as this object has it, so it has to stay in scope until it is
    // released below.
    TravaEscrita daOutra = TomaTravaEscrita(outra);
    ASSERT_TRUE(daOutra);
    auto e = Editor();
    // Leaves row 1 pending, to show that its write does not depend on the lock.
    Digita(*e, 1, ColLote, "7");
    mensagens.respostas = {6};
    mensagens.Limpa();
    EXPECT_EQ(e->CopiaRascunhoMeses(Linhas(1, 2), "050600000000000000000000"), 0);
    // The order of the two boxes shows that the question comes first and the lock is tried only
    // after it is answered.
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1359, 5293}));
    EXPECT_EQ(Quantos(), 2);
    EXPECT_EQ(CampoRascunho(a, ra::Lote).ComoLong(), 7);
    daOutra.Libera();
    mensagens.respostas = {6};
    // The same call goes through once the lock is free: two rows into months 5 and 6 make four
    // copies.
    EXPECT_EQ(e->CopiaRascunhoMeses(Linhas(1, 2), "050600000000000000000000"), 4);
    EXPECT_EQ(Quantos(), 6);
}

TEST_F(RascunhoTeste, SelecaoParaOsLotes) {
    Rascunho(3, 1, 0, kCaixa, kFornecedor, 10);
    Rascunho(3, 2, 0, kCaixa, kFornecedor, 10);
    Rascunho(3, 3, 0, kCaixa, kFornecedor, 10);
    auto e = Editor();
    const auto s = e->RascunhosSelecionados({{3, 1, 3, 18}, {1, 1, 3, 18}});
    // Pairs of month and draft number in the order the ranges were selected. Row 3 is in both
    // ranges and is listed twice, not merged.
    const std::vector<std::pair<int, long>> esperado{{3, 3}, {3, 1}, {3, 2}, {3, 3}};
    EXPECT_EQ(s, esperado);
}

// ---------------------------------------------------------------- month chooser

TEST(EscolhaMesesTeste, PredefinicoesEResultado) {
    EscolhaMeses m;
    // With one row selected the reference is the month of the date, 5, so the months after it, 6
    // to 12, start out marked.
    m.Inicia(EscolhaMeses::MesReferencia(1, "01/05/2024", 3));
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(m.Marcado(i), i >= 6) << i;
    // Preset 2 marks the months after the one given, here 4 to 12.
    m.Aplica(2, 3);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(m.Marcado(i), i >= 4) << i;
    // Preset 1 marks every month except the one given.
    m.Aplica(1, 3);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(m.Marcado(i), i != 3) << i;
    m.Aplica(9, 3);
    // Twelve places of two digits, one for each month in order: a marked month shows its number,
    // the others "00". Preset 9 on month 3 marks 4, 5 and 6.
    EXPECT_EQ(m.Resultado(), "000000040506000000000000");
    m.Aplica(11, 10);
    EXPECT_EQ(m.Resultado(), "000000000000000000001112");
    m.Aplica(12, 10);
    // With nothing marked the result is an empty text rather than 24 zeros, which the copy tool
    // takes as nothing to do.
    EXPECT_EQ(m.Resultado(), "");
    EXPECT_EQ(m.Preset(), 12);
    m.Alterna(1);
    m.Alterna(12);
    // Each call turns one month over, so January and December alone are marked: two digits, twenty
    // zeros and two digits make the 24.
    EXPECT_EQ(m.Resultado(), std::string("01") + std::string(20, '0') + "12");
    // Turned over twice, December is marked again and the length stays at 24.
    m.Alterna(12);
    m.Alterna(12);
    EXPECT_EQ(m.Resultado().size(), 24u);
    // Several rows while the active month is 12: nothing marked.
    EscolhaMeses v;
    // With several rows the date is left aside and the active month is the reference. No month
    // follows 12, so there is nothing to mark.
    v.Inicia(EscolhaMeses::MesReferencia(2, "01/05/2024", 12));
    EXPECT_EQ(v.Resultado(), "");
    // A text that is no date: the active month.
    EXPECT_EQ(EscolhaMeses::MesReferencia(1, "xx", 7), 7);
}

}  // namespace
}  // namespace ledra::teste
