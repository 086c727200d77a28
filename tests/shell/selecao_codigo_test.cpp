// The field-code picker: its vocabulary, the picks it returns, the tab mask, the import sheets
// and what it remembers between openings.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "shell/SelecaoCodigo.h"
#include "shell/VocabularioCodigos.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

// The row of a code on a sheet of the vocabulary; 0 when it is not there.
int LinhaDoCodigo(int folha, std::string_view codigo) {
    // Counts headings too, so the result is the row in the grid, starting at 1. The matching index
    // in LinhasVocabulario is one less.
    int r = 0;
    for (const auto& l : LinhasVocabulario(folha)) {
        ++r;
        // A heading keeps its text in `codigo` as well, so headings are left out of the
        // comparison.
        if (!l.titulo && l.codigo == codigo) return r;
    }
    return 0;
}

TEST(VocabularioCodigos, FolhasNomesELetras) {
    const char* nomes[] = {"", "Emp", "Plc", "Lan", "Ras", "Gen", "Msg", "Fma", "Cpl", "Ccu",
                           "Importa PLC", "Importa LAN", "Importa CPL", "Importa CCU"};
    // One letter per sheet, with place 0 as filler. Sheets 6 and 7 have no fixed rows, so their 0
    // is never compared. The import sheets 10 to 13 use the letters of the sheets they correspond
    // to.
    const char letras[] = {0, 'E', 'P', 'L', 'R', 'G', 0, 0, 'T', 'C', 'P', 'L', 'T', 'C'};
    for (int f = 1; f <= 13; ++f) {
        EXPECT_EQ(NomeFolhaVocabulario(f), nomes[f]);
        // The set is renewed for each sheet because a code may appear on two of them: P002 is
        // looked up on import sheet 10 and belongs to the series of sheet 2.
        std::set<std::string_view> vistos;
        for (const auto& l : LinhasVocabulario(f)) {
            if (l.titulo) {
                EXPECT_EQ(l.largura, 0);
                EXPECT_TRUE(l.legenda.empty());
                continue;
            }
            // The size is asserted first because the next line reads the first character.
            ASSERT_EQ(l.codigo.size(), 4u) << l.codigo;
            EXPECT_EQ(l.codigo[0], letras[f]) << l.codigo;
            EXPECT_TRUE(vistos.insert(l.codigo).second) << "repeated " << l.codigo;
        }
    }
    // Sheets 6 and 7 get their rows from the message and formula tables when the picker opens, so
    // the fixed vocabulary has nothing for them. Numbers outside 1 to 13 give an empty result
    // instead of failing.
    EXPECT_TRUE(LinhasVocabulario(6).empty());
    EXPECT_TRUE(LinhasVocabulario(7).empty());
    EXPECT_TRUE(LinhasVocabulario(14).empty());
    EXPECT_EQ(NomeFolhaVocabulario(0), "");
}

// Spot checks of codes from the fixed sheets. Captions are compared exactly, including the blank
// at the end of L015 and the runs of blanks that align the import captions.
TEST(VocabularioCodigos, CodigosFixos) {
    struct Caso {
        int folha;
        const char* codigo;
        const char* legenda;
        int largura;
    } casos[] = {
        {1, "E001", "Registro", 5},
        {1, "E004", "Nome da Empresa (40 Caracteres)", 40},
        {1, "E030", "Nome da Empresa (80 Caracteres)", 80},
        {1, "E048", "Passo do Código Reduzido", 2},
        {2, "P019", "Saldo Antes da Apuração", 14},
        {2, "P093", "(%) Débitos", 6},
        {2, "P102", "Saldo do Passivo no mês referência", 14},
        {3, "L002", "Dia (DD)", 2},
        {3, "L015", "Flag Débito/Crédito/Ambos ", 1},
        {3, "L031", "Flag Deletado", 3},
        {4, "R025", "Valor do Lançamento", 14},
        {5, "G002", "Nome do Modelo", 20},
        {5, "G055", "Extenso do valor em uma única linha", 0},
        {5, "G078", "Final: Dia/Mês/Ano  (DD de MMMMMMM de AAAA)", 23},
        {5, "G082", "Caracteres NÃO utilizados (Definir a quantidade)", 50},
        {8, "T019", "Partida Simples/Múltipla", 1},
        {9, "C013", "Código de Recolhimento", 4},
        {10, "P002", "Código Reduzido                - OBRIGATÓRIO", 5},
        {10, "P011", "Saldo Inicial                         - Opcional  (Assume Zero)", 14},
        {11, "L028", "Valor do Lançamento  - OBRIGATÓRIO", 14},
        {12, "T004", "Mês                          - OBRIGATÓRIO (A,B,...L  ou MM)", 2},
        {13, "C013", "Código de Recolhimento   - Opcional (Assume Nulo)", 4},
    };
    for (const auto& c : casos) {
        int r = LinhaDoCodigo(c.folha, c.codigo);
        // Stops here on a missing code: with r at 0, the index r - 1 below would wrap round to a
        // huge number.
        ASSERT_GT(r, 0) << c.codigo;
        const auto& l = LinhasVocabulario(c.folha)[size_t(r - 1)];
        EXPECT_EQ(l.legenda, c.legenda) << c.codigo;
        EXPECT_EQ(l.largura, c.largura) << c.codigo;
    }
    // the first row of every fixed sheet is a heading
    EXPECT_EQ(LinhasVocabulario(1)[0].codigo, "Campos do Cadastro");
    EXPECT_EQ(LinhasVocabulario(5)[0].codigo, "Impressão de Cabeçalho e Rodapé");
    EXPECT_EQ(LinhasVocabulario(10)[0].codigo, "Campos para Importação");
    // sizes: rows of each sheet, headings included
    const size_t linhas[] = {0, 49, 110, 32, 26, 75, 0, 0, 20, 109, 7, 14, 7, 14};
    for (int f = 1; f <= 13; ++f) EXPECT_EQ(LinhasVocabulario(f).size(), linhas[f]) << f;
}

TEST(VocabularioCodigos, BlocosDosMeses) {
    const char* meses[] = {"", "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                           "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    const char* legendas[] = {"Débitos", "Créditos", "Saldo Mensal", "Saldo Acumulado", "Previsto",
                              "Saldo Antes da Apuração"};
    for (int m = 1; m <= 12; ++m) {
        char p[5], c[5];
        // Each month takes six numbers, so its first code is 14 + 6m on sheet 2 and 16 + 6m on
        // sheet 9: January starts at P020 and C022, December at P086 and C088.
        std::snprintf(p, sizeof p, "P%03d", 14 + 6 * m);
        std::snprintf(c, sizeof c, "C%03d", 16 + 6 * m);
        int rp = LinhaDoCodigo(2, p), rc = LinhaDoCodigo(9, c);
        // Must be above 1, not just above 0, because the month's heading is read from the row
        // before.
        ASSERT_GT(rp, 1) << p;
        ASSERT_GT(rc, 1) << c;
        char titulo[40];
        // The August heading has no blank after "=", so it reads "Mês 08 =Agosto"; the other
        // months have one.
        std::snprintf(titulo, sizeof titulo, m == 8 ? "Mês %02d =%s" : "Mês %02d = %s", m, meses[m]);
        // each block: the heading row, then six codes in order
        EXPECT_EQ(LinhasVocabulario(2)[size_t(rp - 2)].codigo, titulo);
        EXPECT_EQ(LinhasVocabulario(9)[size_t(rc - 2)].codigo, titulo);
        for (int k = 0; k < 6; ++k) {
            const auto& lp = LinhasVocabulario(2)[size_t(rp - 1 + k)];
            const auto& lc = LinhasVocabulario(9)[size_t(rc - 1 + k)];
            // Pads the number to three digits by inserting the missing zeros in front: for January
            // and k = 0, "20" becomes "020" and the code P020.
            EXPECT_EQ(lp.codigo, "P" + std::to_string(14 + 6 * m + k).insert(0, 3 - std::to_string(14 + 6 * m + k).size(), '0'));
            EXPECT_EQ(lp.legenda, legendas[k]);
            EXPECT_EQ(lp.largura, 14);
            // Sheet 9 adds the month to the caption, as in "Débitos em Janeiro", while sheet 2
            // leaves it to the heading.
            EXPECT_EQ(lc.legenda, std::string(legendas[k]) + " em " + meses[m]);
            EXPECT_EQ(lc.largura, 14);
        }
    }
    // The first and sixth code of a block are five rows apart, so no heading or other row stands
    // between them.
    EXPECT_EQ(LinhaDoCodigo(2, "P020") + 5, LinhaDoCodigo(2, "P025"));
    EXPECT_EQ(LinhaDoCodigo(2, "P086") + 5, LinhaDoCodigo(2, "P091"));
    EXPECT_EQ(LinhaDoCodigo(9, "C088") + 5, LinhaDoCodigo(9, "C093"));
}

TEST(VocabularioCodigos, NumerosForaDoVocabulario) {
    // Numbers skipped in the series. The test fails if a row is ever added under one of them, on
    // any of the 13 sheets, import sheets included.
    std::set<std::string> fora{"E029", "P010", "P012", "P092", "G001", "G026", "G053", "G054"};
    // Takes the last two digits, giving P095 to P099. At n = 100 they are "00", so P100 gets its
    // own insert below.
    for (int n = 95; n <= 100; ++n) fora.insert("P0" + std::to_string(n).substr(std::to_string(n).size() - 2));
    fora.insert("P100");
    // The prefix changes with the digit count so that the code keeps its three digits: G006 to
    // G009, then G010.
    for (int n = 6; n <= 10; ++n) fora.insert((n < 10 ? "G00" : "G0") + std::to_string(n));
    for (int n = 56; n <= 60; ++n) fora.insert("G0" + std::to_string(n));
    for (int f = 1; f <= 13; ++f)
        for (const auto& l : LinhasVocabulario(f))
            EXPECT_EQ(fora.count(std::string(l.codigo)), 0u) << l.codigo << " on sheet " << f;
    // and the series around them are whole
    for (const char* c : {"E028", "E030", "P009", "P011", "P013", "P091", "P093", "P094", "P101", "G002", "G005",
                          "G011", "G025", "G027", "G052", "G055", "G061", "G082"})
        EXPECT_TRUE(LinhaDoCodigo(1, c) || LinhaDoCodigo(2, c) || LinhaDoCodigo(5, c)) << c;
}

TEST(VocabularioCodigos, PastaMontada) {
    planilha::Pasta p;
    MontaPastaVocabulario(p);
    // All 13 sheets are created, including 6 and 7, which have no fixed rows.
    ASSERT_EQ(p.NumSheets(), 13);
    EXPECT_EQ(p.SheetName(10), "Importa PLC");
    EXPECT_EQ(p.MaxRowS(1), 49);
    EXPECT_EQ(p.MaxColS(1), 3);
    EXPECT_EQ(p.TextSRC(1, 1, 1), "Campos do Cadastro");
    // A heading's width cell stays blank instead of showing the 0 its vocabulary row holds.
    EXPECT_EQ(p.TextSRC(1, 1, 3), "");
    // Row 5 because the heading takes row 1 and E001 starts at row 2.
    EXPECT_EQ(p.TextSRC(1, 5, 1), "E004");
    EXPECT_EQ(p.TextSRC(1, 5, 2), "Nome da Empresa (40 Caracteres)");
    EXPECT_EQ(p.NumberSRC(1, 5, 3), 40);
}

class SelecaoCodigoTeste : public teste::EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        // The message and formula tables feed sheets 6 and 7, so they are emptied to let each test
        // decide what those sheets hold.
        Esvazia(*sessao->TabMensagens);
        Esvazia(*sessao->TabFormulas);
    }
    std::unique_ptr<SelecaoCodigo> Abre(const std::string& mascara, bool importacao = false) {
        // RetornoSelecao carries the tab mask in and the chosen code out. It and the import flag
        // must be set before the picker opens.
        sessao->RetornoSelecao = mascara;
        sessao->CodigoParaImportacao = importacao;
        auto s = std::make_unique<SelecaoCodigo>(*sessao);
        s->Abre();
        return s;
    }
    // Puts the cursor on a row of the sheet shown (selecting it alone) and tells the picker.
    static void Cursor(SelecaoCodigo& s, int linha) {
        s.Pasta().SetActiveCell(linha, 2);
        s.CursorMudou();
    }
};

TEST_F(SelecaoCodigoTeste, EscolhaUnica) {
    auto s = Abre("---------");
    // The mask has been consumed on opening, so a picker closed without a choice does not hand it
    // back as if it were a code.
    EXPECT_EQ(sessao->RetornoSelecao, "");
    EXPECT_EQ(s->AbaAtual(), 1);
    Cursor(*s, LinhaDoCodigo(1, "E004"));
    ASSERT_TRUE(s->Escolhe());
    EXPECT_EQ(sessao->RetornoSelecao, "E004Nome da Empresa (40 Caracteres)");
    // The two results differ in form: RetornoSelecao is the code and the caption, while each item
    // has the width as three digits between them, here 040.
    EXPECT_EQ(sessao->ItensSelecionados, std::vector<std::string>{"E004040Nome da Empresa (40 Caracteres)"});

    auto l = Abre("---------");
    l->MudaAba(3);
    EXPECT_EQ(l->FolhaMostrada(), 3);
    Cursor(*l, LinhaDoCodigo(3, "L002"));
    ASSERT_TRUE(l->Escolhe());
    EXPECT_EQ(sessao->ItensSelecionados, std::vector<std::string>{"L002002Dia (DD)"});
    EXPECT_EQ(sessao->RetornoSelecao, "L002Dia (DD)");
    // a caption with a blank at its end is returned trimmed
    Cursor(*l, LinhaDoCodigo(3, "L015"));
    ASSERT_TRUE(l->Escolhe());
    EXPECT_EQ(sessao->RetornoSelecao, "L015Flag Débito/Crédito/Ambos");
}

TEST_F(SelecaoCodigoTeste, TitulosPuladosECursorNumTituloNaoEscolhe) {
    auto s = Abre("---------");
    // rows 1 (heading) to 4 of sheet 1, the cursor on row 2
    s->Pasta().SetActiveCell(2, 2);
    s->Pasta().SetSelection(1, 1, 4, 3);
    ASSERT_TRUE(s->Escolhe());
    // Rows 1 to 4 are selected but the heading gives no item, so three remain.
    EXPECT_EQ(sessao->ItensSelecionados,
              (std::vector<std::string>{"E001005Registro", "E002005Código Livre", "E003015Nome Reduzido"}));
    EXPECT_EQ(sessao->RetornoSelecao, "E001Registro");

    // the cursor on the heading: nothing, even with field rows selected; the items stay
    s->Pasta().SetActiveCell(1, 2);
    s->Pasta().SetSelection(1, 1, 4, 3);
    // A leftover text makes it visible that a refused choice clears RetornoSelecao, while the
    // items of the earlier choice stay.
    sessao->RetornoSelecao = "antigo";
    EXPECT_FALSE(s->Escolhe());
    EXPECT_EQ(sessao->RetornoSelecao, "");
    EXPECT_EQ(sessao->ItensSelecionados.size(), 3u);

    // a row of width 0 cannot be picked either
    s->MudaAba(5);
    Cursor(*s, LinhaDoCodigo(5, "G055"));
    EXPECT_FALSE(s->Escolhe());

    // several ranges in the grid's order; a row in two ranges gives two items
    Cursor(*s, LinhaDoCodigo(5, "G003"));
    int g3 = LinhaDoCodigo(5, "G003");
    // The second range, added next, starts one row above this one and shares the G003 row with it.
    // The items follow the order in which the ranges were added, not the order of the rows, and
    // the shared row is not merged.
    s->Pasta().SetSelection(g3, 1, g3 + 1, 3);
    s->Pasta().AddSelection(LinhaDoCodigo(5, "G002"), 1, g3, 3);
    ASSERT_TRUE(s->Escolhe());
    EXPECT_EQ(sessao->ItensSelecionados,
              (std::vector<std::string>{"G003005Hora do Sistema (hh:mm)", "G004008Hora do Sistema (hh:mm:ss)",
                                        "G002020Nome do Modelo", "G003005Hora do Sistema (hh:mm)"}));
    EXPECT_EQ(sessao->RetornoSelecao, "G003Hora do Sistema (hh:mm)");
}

TEST_F(SelecaoCodigoTeste, NovecentasLinhasSaoRecusadas) {
    db::Tabela& t = *sessao->TabMensagens;
    // A single transaction holds the 950 inserts, instead of one for each.
    sessao->Conexao->BeginTrans();
    for (int i = 1; i <= 950; ++i)
        Insere(t, {{campos::Mensagens::Codigo, db::Valor(i)},
                   {campos::Mensagens::Descricao, db::Valor("Mensagem " + std::to_string(i))}});
    sessao->Conexao->CommitTrans();
    auto s = Abre("---------");
    s->MudaAba(6);
    ASSERT_EQ(s->Pasta().MaxRow(), 950);
    s->Pasta().SetActiveCell(1, 2);
    s->Pasta().SetSelection(1, 1, 900, 3);
    // 900 selected rows are refused with message 1350, and 899, tried below, is the largest
    // selection accepted.
    EXPECT_FALSE(s->Escolhe());
    EXPECT_EQ(Mensagens(), std::vector<int>{1350});
    mensagens.Limpa();
    s->Pasta().SetSelection(1, 1, 899, 3);
    ASSERT_TRUE(s->Escolhe());
    EXPECT_TRUE(Mensagens().empty());
    ASSERT_EQ(sessao->ItensSelecionados.size(), 899u);
    // Index 898 is the 899th row. Messages have a width of 50, written as 050 in the item.
    EXPECT_EQ(sessao->ItensSelecionados[898], "M899050Mensagem 899");
}

TEST_F(SelecaoCodigoTeste, MensagensEFormulasLidasACadaAbertura) {
    auto s = Abre("---------");
    s->MudaAba(6);
    // An empty table still shows one row, blank, and it cannot be chosen.
    EXPECT_EQ(s->Pasta().MaxRow(), 1);
    EXPECT_EQ(s->Pasta().TextRC(1, 1), "");
    Cursor(*s, 1);
    EXPECT_FALSE(s->Escolhe());
    // Closing keeps tab 6 in the session, which is why the next picker opens on it.
    s->Fecha();

    // Code 12 goes in before code 3 so that the checks below can show the sheet is in code order,
    // not insertion order.
    Insere(*sessao->TabMensagens,
           {{campos::Mensagens::Codigo, db::Valor(12)}, {campos::Mensagens::Descricao, db::Valor("Doze")}});
    Insere(*sessao->TabMensagens,
           {{campos::Mensagens::Codigo, db::Valor(3)}, {campos::Mensagens::Descricao, db::Valor("Três")}});
    Insere(*sessao->TabFormulas,
           {{campos::Formulas::Codigo, db::Valor(7)}, {campos::Formulas::Descricao, db::Valor("P016+P017")}});
    // The new rows appear because this is a new opening: sheets 6 and 7 are read from the tables
    // each time.
    auto t = Abre("---------");
    EXPECT_EQ(t->AbaAtual(), 6);
    auto& p = t->Pasta();
    EXPECT_EQ(p.MaxRowS(6), 2);
    EXPECT_EQ(p.TextSRC(6, 1, 1), "M003");
    EXPECT_EQ(p.TextSRC(6, 2, 1), "M012");
    EXPECT_EQ(p.TextSRC(6, 2, 2), "Doze");
    EXPECT_EQ(p.NumberSRC(6, 2, 3), 50);
    EXPECT_EQ(p.TextSRC(7, 1, 1), "F007");
    EXPECT_EQ(p.TextSRC(7, 1, 2), "P016+P017");
    Cursor(*t, 1);
    ASSERT_TRUE(t->Escolhe());
    EXPECT_EQ(sessao->RetornoSelecao, "M003Três");
}

// Each place of the mask stands for a tab: "-" enables it and "X" disables it. The picker opens on
// the tab remembered in the session if it is enabled, otherwise on the first enabled one: with
// "X--X-----", a remembered 4 becomes 2 and a remembered 6 stays.
TEST_F(SelecaoCodigoTeste, MascaraDasAbas) {
    struct Caso {
        const char* mascara;
        int abaAnterior;
        const char* habilitadas;  // tabs 1..9
        int aba;
    } casos[] = {
        {"X--X-----", 1, "NSSNSSSSS", 2},
        {"X--X-----", 4, "NSSNSSSSS", 2},
        {"X--X-----", 6, "NSSNSSSSS", 6},
        {"--", 5, "SSNNNNNNN", 1},      // a short mask is padded with "X"
        {"-XXX---XX", 2, "SNNNSSSNN", 1},
        {"--XX---XX", 9, "SSNNSSSNN", 1},
        {"---------", 9, "SSSSSSSSS", 9},
        {"", 3, "NNNNNNNNN", 3},        // every tab disabled: the sheet stays as it was
    };
    for (const auto& c : casos) {
        sessao->AbaCodigos = c.abaAnterior;
        auto s = Abre(c.mascara);
        for (int a = 1; a <= 9; ++a) EXPECT_EQ(s->AbaHabilitada(a), c.habilitadas[a - 1] == 'S') << c.mascara << a;
        EXPECT_EQ(s->AbaAtual(), c.aba) << c.mascara;
        EXPECT_EQ(s->FolhaMostrada(), c.aba) << c.mascara;
        EXPECT_EQ(sessao->RetornoSelecao, "");
        // a disabled tab cannot be chosen
        s->MudaAba(4);
        // Tab 4 is shown if the mask enables it; otherwise the request is ignored and the earlier
        // tab remains.
        EXPECT_EQ(s->AbaAtual(), c.habilitadas[3] == 'S' ? 4 : c.aba) << c.mascara;
    }
}

// In import mode tabs 2, 3, 8 and 9 show sheets 10 to 13, while a tab without an import sheet,
// such as 5, shows its usual one.
TEST_F(SelecaoCodigoTeste, ModoDeImportacao) {
    struct Caso {
        int abaAnterior;
        int folha;
    } casos[] = {{2, 10}, {3, 11}, {8, 12}, {9, 13}, {5, 5}, {1, 1}};
    for (const auto& c : casos) {
        sessao->AbaCodigos = c.abaAnterior;
        auto s = Abre("X--X--X--", true);
        EXPECT_TRUE(s->Importacao());
        int esperada = c.abaAnterior == 1 ? 2 : c.folha;  // tab 1 is disabled by this mask
        // With tab 1 disabled the picker falls back to tab 2, which shows sheet 10 in this mode,
        // so that case is compared with 10 and not with its table entry.
        EXPECT_EQ(s->FolhaMostrada(), c.abaAnterior == 1 ? 10 : esperada) << c.abaAnterior;
        s->Fecha();
    }
    // closed on "Importa CPL": tab 8 is remembered, and without import mode it shows "Cpl"
    sessao->AbaCodigos = 2;
    auto s = Abre("X--X--X--", true);
    s->MudaAba(8);
    EXPECT_EQ(s->Pasta().SheetName(s->FolhaMostrada()), "Importa CPL");
    s->Fecha();
    // What is remembered is the tab, 8, not the import sheet 12, so the value also works for an
    // opening outside import mode.
    EXPECT_EQ(sessao->AbaCodigos, 8);
    auto t = Abre("---------");
    EXPECT_EQ(t->FolhaMostrada(), 8);
    EXPECT_EQ(t->Pasta().SheetName(8), "Cpl");

    // a pick in import mode reads the import sheet
    auto u = Abre("X--X--X--", true);
    u->MudaAba(2);
    // Row 2 is the first field of the import sheet, below its heading.
    Cursor(*u, 2);
    ASSERT_TRUE(u->Escolhe());
    EXPECT_EQ(sessao->ItensSelecionados,
              std::vector<std::string>{"P002005Código Reduzido                - OBRIGATÓRIO"});
}

TEST_F(SelecaoCodigoTeste, LinhaDeCadaFolhaLembradaNaSessao) {
    auto s = Abre("---------");
    EXPECT_EQ(sessao->LinhaAbaCodigos[1], 1);
    // Two sheets are left on different rows, 7 on sheet 3 and 40 on sheet 2, to show that each
    // keeps its own.
    s->MudaAba(3);
    Cursor(*s, 7);
    s->MudaAba(2);
    Cursor(*s, 40);
    s->Fecha();
    EXPECT_EQ(sessao->AbaCodigos, 2);

    auto t = Abre("---------");
    int r = 0, c = 0;
    EXPECT_EQ(t->FolhaMostrada(), 2);
    t->Pasta().GetActiveCell(r, c);
    EXPECT_EQ(r, 40);
    EXPECT_EQ(c, 2);
    t->MudaAba(3);
    // The row of sheet 3 comes back on changing to its tab, though it was left by a picker already
    // closed.
    t->Pasta().GetActiveCell(r, c);
    EXPECT_EQ(r, 7);
    EXPECT_TRUE(t->Pasta().RowMode());
    // a remembered row beyond a sheet that shrank is brought back to its last row
    sessao->LinhaAbaCodigos[6] = 30;
    auto u = Abre("---------");
    u->MudaAba(6);
    u->Pasta().GetActiveCell(r, c);
    EXPECT_EQ(r, 1);
}

TEST_F(SelecaoCodigoTeste, SomenteConsultaNaoEscolhe) {
    // Setting this flag to true is what makes the picker consultation-only: rows can still be
    // visited, but Escolhe returns false.
    sessao->AbertoParaEdicao = true;
    sessao->ItensSelecionados = {"antes"};
    auto s = Abre("---------");
    EXPECT_TRUE(s->SomenteConsulta());
    Cursor(*s, LinhaDoCodigo(1, "E004"));
    EXPECT_FALSE(s->Escolhe());
    EXPECT_EQ(sessao->RetornoSelecao, "");
    // The items from before the opening stay untouched, while RetornoSelecao comes back empty.
    EXPECT_EQ(sessao->ItensSelecionados, std::vector<std::string>{"antes"});
    sessao->AbertoParaEdicao = false;
}

TEST(AbasCodigos, Mapeamento) {
    for (int aba = 1; aba <= 9; ++aba) EXPECT_EQ(FolhaDaAbaCodigos(aba, false), aba);
    // Indexed by tab, with place 0 as filler.
    const int importa[] = {0, 1, 10, 11, 4, 5, 6, 7, 12, 13};
    for (int aba = 1; aba <= 9; ++aba) {
        EXPECT_EQ(FolhaDaAbaCodigos(aba, true), importa[aba]);
        // The way back needs no mode, because sheets 10 to 13 belong to import mode alone: sheet
        // 10 gives tab 2 and sheet 12 gives tab 8.
        EXPECT_EQ(AbaDaFolhaCodigos(importa[aba]), aba);
    }
}

}  // namespace
}  // namespace ledra
