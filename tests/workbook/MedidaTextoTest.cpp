// Texts measured without a window system, and long texts wrapped into more lines of their row.
#include "platform/workbook/MedidaTexto.h"
#include "platform/workbook/Pasta.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace ledra::planilha;

TEST(MedidaTexto, LarguraPelasLetrasDaArial) {
    Estilo normal;
    normal.tamanho = 10;
    Estilo negrito = normal;
    negrito.negrito = true;
    negrito.tamanho = 9;
    // 8 digits and 2 slashes: 5004 thousandths of an em, at 9 points 45 points, 901 twips
    EXPECT_EQ(LarguraTextoArial("10/12/2025", negrito), 901);
    // an accented letter as wide as its letter; "i" narrower than "m"
    EXPECT_EQ(LarguraTextoArial("ção", normal), LarguraTextoArial("cao", normal));
    EXPECT_LT(LarguraTextoArial("iiii", normal), LarguraTextoArial("mmmm", normal));
    // bold is never narrower
    Estilo negrito10 = normal;
    negrito10.negrito = true;
    EXPECT_GE(LarguraTextoArial("Histórico do Lançamento", negrito10), LarguraTextoArial("Histórico do Lançamento", normal));
    EXPECT_EQ(LarguraTextoArial("", normal), 0);
    Estilo courier = normal;
    courier.fonte = "Courier New";
    EXPECT_EQ(LarguraTextoArial("il", courier), LarguraTextoArial("mw", courier));
}

// Without a window system to lay a text out: words at their blanks, a word wider than the line
// broken where the line is full; nothing is known of the breaks a printer's layout adds.
TEST(MedidaTexto, LinhasAoQuebrarNosBrancos) {
    // every character 100 twips wide, a blank included
    const auto mede = [](std::string_view t) { return static_cast<int>(t.size()) * 100; };
    struct Caso {
        const char* texto;
        int largura;
        int linhas;
    };
    const Caso casos[] = {
        {"abc def", 700, 1},          // fits exactly
        {"abc def", 600, 2},          // the second word goes down
        {"abc def ghi", 700, 2},      // two words on the first line
        {"abcdefghij", 300, 4},       // a word wider than the line is broken where the line is full
        {"ab abcdefghij cd", 300, 6}, // ab / abc / def / ghi / j / cd
        {"PAGTO/NF/004512/FORNECEDOR", 1000, 3},  // one word: PAGTO/NF/0 / 04512/FORN / ECEDOR
        {"PAGTO/NF/004512/FORNECEDOR", 2600, 1},
        {"NF-FORNECEDOR ok", 1000, 2},            // NF-FORNECE / DOR ok
        {"PAG.DUPL.12345 FORN", 1000, 2},         // PAG.DUPL.1 / 2345 FORN
        {"abc\ndef ghi", 300, 3},     // each line of the text wraps on its own
        {"abc   def", 300, 2},        // blanks at a break are dropped
        {"  abc def", 800, 2},        // an indented text's leading blanks print on its first line
        {"  abc\n  def gh", 700, 3},  // ... on the first line of each of its lines
        {"   ", 300, 1},
        {"", 300, 1},
    };
    for (const Caso& c : casos) EXPECT_EQ(LinhasAoQuebrar(c.texto, c.largura, mede), c.linhas) << c.texto << " " << c.largura;
}

// A history too long for its column beside an amount wraps, its row grows by whole lines; a
// text beside empty cells prints into them and is left alone; numbers never wrap.
TEST(MedidaTexto, TextoLongoQuebraNaSuaLinha) {
    Pasta p;
    p.SetColWidth(1, 1500);
    p.SetColWidth(2, 2500);
    p.SetColWidth(3, 2500);
    const std::string longo = "Pagamento da nota fiscal 123456 de 10/12/2025";
    // row 2: the long text beside a number
    p.SetTextRC(2, 1, longo);
    p.SetNumberRC(2, 2, 1234.56);
    p.SetRowHeight(2, 240);
    // row 3: the same text with empty cells to its right
    p.SetTextRC(3, 1, longo);
    p.SetRowHeight(3, 240);
    // row 4: two lines of its own, the second too long, in a row twice as tall
    p.SetTextRC(4, 1, "Compra\n" + longo);
    p.SetNumberRC(4, 2, 1);
    p.SetRowHeight(4, 480);
    // row 5: a short text and a number that fit
    p.SetTextRC(5, 1, "Caixa");
    p.SetNumberRC(5, 2, 123456789012.0);
    p.SetRowHeight(5, 240);
    p.SetMaxRow(5);
    p.SetMaxCol(3);

    EXPECT_EQ(QuebraTextosLongos(p, 1, 2, 5, 1, 3), 2);
    const auto linhas = [&](int r) {
        return LinhasAoQuebrar(p.TextRC(r, 1), 1500 - 60, [&](std::string_view t) { return LarguraTextoArial(t, p.EstiloSRC(1, r, 1)); });
    };
    EXPECT_TRUE(p.EstiloSRC(1, 2, 1).quebraTexto);
    EXPECT_GE(linhas(2), 3);
    EXPECT_GE(p.RowHeight(2), 240 * linhas(2));
    EXPECT_EQ(p.RowHeight(2) % 240, 0);
    EXPECT_FALSE(p.EstiloSRC(1, 3, 1).quebraTexto);
    EXPECT_EQ(p.RowHeight(3), 240);
    EXPECT_TRUE(p.EstiloSRC(1, 4, 1).quebraTexto);
    EXPECT_GE(p.RowHeight(4), 240 * linhas(4));
    EXPECT_GT(p.RowHeight(4), 480);
    EXPECT_FALSE(p.EstiloSRC(1, 5, 1).quebraTexto);
    EXPECT_FALSE(p.EstiloSRC(1, 5, 2).quebraTexto);
    EXPECT_EQ(p.RowHeight(5), 240);
    // the cells' texts are kept as they were
    EXPECT_EQ(p.TextRC(2, 1), longo);
    // a second pass changes nothing more
    const int altura = p.RowHeight(2);
    QuebraTextosLongos(p, 1, 2, 5, 1, 3);
    EXPECT_EQ(p.RowHeight(2), altura);
}

// The histories of a report repeat: each text is measured once in each style, and its lines are
// counted once in each style and column width, while every row still grows to its own text's
// lines.
TEST(MedidaTexto, TextoRepetidoMedidoUmaVez) {
    Pasta p;
    int medidas = 0, contagens = 0;
    p.SetMedidorTexto([&](std::string_view t, const Estilo& e) {
        ++medidas;
        return LarguraTextoArial(t, e);
    });
    const auto arial = [](std::string_view t, int largura, const Estilo& e) {
        return LinhasAoQuebrar(t, largura, [&](std::string_view x) { return LarguraTextoArial(x, e); });
    };
    p.SetContadorLinhas([&](std::string_view t, int largura, const Estilo& e) {
        ++contagens;
        return arial(t, largura, e);
    });
    const std::string historicos[] = {
        "Pagamento da nota fiscal 123456 de 10/12/2025 ao fornecedor de materiais",
        "PAG.DUPL.12345.FORN.ALFA.DISTRIBUIDORA.LTDA.VENC.10.03.2025",
        "Transferência entre contas,banco,agência,conta corrente,referência de março",
    };
    // histories in columns 1 and 3 of two widths, amounts beside them; odd rows in bold
    p.SetColWidth(1, 1500);
    p.SetColWidth(2, 1200);
    p.SetColWidth(3, 2500);
    p.SetColWidth(4, 1200);
    constexpr int kUltima = 301;
    for (int r = 2; r <= kUltima; ++r) {
        p.SetTextRC(r, 1, historicos[r % 3]);
        p.SetNumberRC(r, 2, r);
        p.SetTextRC(r, 3, historicos[(r / 3) % 3]);
        p.SetNumberRC(r, 4, r);
        p.SetRowHeight(r, 240);
        if (r % 2) p.AplicaEstilo(1, {r, 1, r, 3}, [](Estilo& e) { e.negrito = true; });
    }
    p.SetMaxRow(kUltima);
    p.SetMaxCol(4);

    QuebraTextosLongos(p, 1, 2, kUltima, 1, 4);
    EXPECT_EQ(medidas, 3 * 2);        // three texts, two styles
    EXPECT_EQ(contagens, 3 * 2 * 2);  // ... in two widths
    for (int r = 2; r <= kUltima; ++r) {
        const int linhas = std::max(arial(historicos[r % 3], 1500 - 60, p.EstiloSRC(1, r, 1)),
                                    arial(historicos[(r / 3) % 3], 2500 - 60, p.EstiloSRC(1, r, 3)));
        ASSERT_GT(linhas, 1) << r;
        ASSERT_EQ(p.RowHeight(r), 240 * linhas) << r;
    }
}
