// The masked input pop-up: the account-mask model translated to Qt's input-mask syntax, where the
// typing starts, and what the caller's hand-over says about the placing.
#include <gtest/gtest.h>

#include <string>

#include "platform/Sessao.h"
#include "shell/MascaraEntrada.h"

namespace ledra {
namespace {

TEST(MascaraEntrada, ModeloTraduzidoParaQt) {
    struct Caso {
        const char* modelo;
        const char* mascara;
        int cursor;
    };
    const Caso casos[] = {
        {"#.#.##.####", "9.9.99.9999", 0},
        {"(###", "(999", 1},
        {"A.##", "\\A.99", 2},      // "A" is a Qt mask character: escaped to show as itself
        {"@@-#", "XX-9", 0},
        {"9C?&/:,#", "\\9C?&/:,9", 7},  // plain literals in Qt stay as they are
        {"x#n#[#]{#}<#>!#\\#", "\\x9\\n9\\[9\\]\\{9\\}\\<9\\>\\!9\\\\9", 1},
        {"Ç-#", "Ç-9", 2},          // positions count characters, not bytes
        {"..@", "..X", 2},
    };
    for (const auto& c : casos) {
        const MascaraTraduzida m = TraduzMascara(c.modelo);
        EXPECT_TRUE(m.valida) << c.modelo;
        EXPECT_EQ(m.mascara, c.mascara) << c.modelo;
        EXPECT_EQ(m.cursor, c.cursor) << c.modelo;
    }
}

TEST(MascaraEntrada, PontoEVirgulaNaoPodeSerLiteral) {
    const MascaraTraduzida m = TraduzMascara("##;##");
    EXPECT_FALSE(m.valida);
    EXPECT_TRUE(m.mascara.empty());
}

TEST(MascaraEntrada, LimiteDeSessentaETresCaracteres) {
    EXPECT_EQ(TraduzMascara(std::string(70, '#')).mascara, std::string(63, '9'));
    // an escape that would pass the limit is left out whole, never half
    const MascaraTraduzida m = TraduzMascara(std::string(62, '#') + "A##");
    EXPECT_EQ(m.mascara, std::string(62, '9'));
    const MascaraTraduzida n = TraduzMascara(std::string(61, '#') + "A##");
    EXPECT_EQ(n.mascara, std::string(61, '9') + "\\A");
}

TEST(MascaraEntrada, EntradaComQuebraDeLinhaAbreCentrada) {
    EntradaMascara e = LeEntradaMascara("#.#.##\r\n");
    EXPECT_EQ(e.modelo, "#.#.##");
    EXPECT_TRUE(e.centrado);
    e = LeEntradaMascara("#.#.##");
    EXPECT_EQ(e.modelo, "#.#.##");
    EXPECT_FALSE(e.centrado);
}

TEST(MascaraEntrada, RetanguloDaCelulaEmPixels) {
    Sessao s;
    s.CelulaMascara = {1500, 3000, 300, 2250};  // top, left, height, width (twips)
    const RetanguloMascara r = RetanguloCelulaMascara(s);
    EXPECT_EQ(r.topo, 100);
    EXPECT_EQ(r.esquerda, 200);
    EXPECT_EQ(r.altura, 20);
    EXPECT_EQ(r.largura, 150);
}

}  // namespace
}  // namespace ledra
