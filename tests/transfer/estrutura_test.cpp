// What a person types into the structure sheets of the import and export models, and the codes
// the picker hands over.
#include <gtest/gtest.h>

#include "platform/workbook/Pasta.h"
#include "transfer/EstruturaTransferencia.h"
#include "transfer/Importacao.h"

namespace ledra {
namespace {

TEST(EstruturaImportacao, PosicaoComprimentoEArquivo) {
    auto p = ModeloInternoImportacao();
    planilha::Pasta& g = *p;
    EXPECT_EQ(g.Title(), "Importar.Ipt");
    EXPECT_EQ(g.RowText(1), "De...Até");
    EXPECT_EQ(g.RowText(6), "No Arquivo");
    g.SetNumberSRC(1, 4, 2, 10);

    struct Caso {
        const char* digitado;
        bool aceito;
        const char* gravado;
    };
    for (const Caso& c : std::vector<Caso>{{"5", true, "'005-014"}, {"995", true, "'995-999"}, {"'005-014", true, "'005-014"},
                                           {"0", false, ""}, {"1000", false, ""}}) {
        std::string t = c.digitado;
        EXPECT_EQ(TerminaEdicaoImportacao(g, 1, 2, t), c.aceito) << c.digitado;
        if (c.aceito) { EXPECT_EQ(t, c.gravado); }
    }
    // a column without a length: row 1 cannot be edited; the apostrophe is not shown
    std::string t = "'001-002";
    EXPECT_FALSE(IniciaEdicaoImportacao(g, 1, 3, t));
    EXPECT_TRUE(IniciaEdicaoImportacao(g, 1, 2, t));
    EXPECT_EQ(t, "001-002");

    // row 4 kept within 1 to 999, and row 1 follows it
    g.SetTextSRC(1, 1, 2, "'005-014");
    for (const auto& [digitado, gravado] : std::vector<std::pair<const char*, const char*>>{
             {"0", "1"}, {"-3", "1"}, {"abc", "1"}, {"1500", "999"}, {"20", "20"}}) {
        std::string v = digitado;
        EXPECT_TRUE(TerminaEdicaoImportacao(g, 4, 2, v));
        EXPECT_EQ(v, gravado) << digitado;
    }
    EXPECT_EQ(g.TextSRC(1, 1, 2), "005-024");

    // row 6 toggles whatever is typed
    std::string nao = "x";
    EXPECT_TRUE(TerminaEdicaoImportacao(g, 6, 2, nao));
    EXPECT_EQ(nao, "Não");
    g.SetTextSRC(1, 6, 2, "Não");
    std::string vazio = "Não";
    EXPECT_TRUE(TerminaEdicaoImportacao(g, 6, 2, vazio));
    EXPECT_EQ(vazio, "");
    std::string livre = "qualquer {X}";
    EXPECT_TRUE(TerminaEdicaoImportacao(g, 3, 2, livre));
    EXPECT_EQ(livre, "qualquer {X}");
}

TEST(EstruturaImportacao, CodigosDoSeletorPreenchemColunas) {
    auto p = ModeloInternoImportacao();
    planilha::Pasta& g = *p;
    for (int c = 4; c <= 6; ++c) {
        g.SetTextSRC(1, 1, c, "'010-011");
        g.SetTextSRC(1, 5, c, "velho");
        g.SetTextSRC(1, 6, c, "Não");
    }
    AplicaCodigosModelo(g, 4, {"C001006Código  do   Centro", "C002040Descrição", "C003030Logradouro"}, false);
    EXPECT_EQ(g.TextSRC(1, 2, 4), "Código do Centro");
    EXPECT_EQ(g.TextSRC(1, 3, 5), "{C002}");
    EXPECT_EQ(g.NumberSRC(1, 4, 6), 30);
    EXPECT_EQ(g.TextSRC(1, 5, 6), "");      // rows 2 to 5 cleared first
    EXPECT_EQ(g.TextSRC(1, 6, 6), "Não");   // row 6 left as it was
    EXPECT_EQ(g.TextSRC(1, 1, 4), "010-015");  // row 1 follows the first length
    EXPECT_EQ(g.TextSRC(1, 1, 5), "'010-011");
    // the columns read back as a model of cost centres
    ModeloImportacao m = MontaModeloImportacao(kImportaCentros, ColunasModeloImportacao(g));
    EXPECT_EQ(m.Campos[1].Tamanho, 6);
    EXPECT_EQ(m.Campos[2].Constante.size(), 40u);  // row 6 "Não": a constant of blanks
}

TEST(EstruturaExportacao, LarguraTamanhoDoRegistroECodigos) {
    auto p = ModeloInternoExportacao();
    planilha::Pasta& g = *p;
    EXPECT_EQ(g.Title(), "Exportar.Exp");
    EXPECT_EQ(TextoTamanhoRegistro(g), "Tamanho do registro: Zero");
    for (const auto& [digitado, gravado] : std::vector<std::pair<const char*, const char*>>{
             {"150", "99"}, {"0", "1"}, {"-5", "1"}, {"12.6", "13"}}) {
        std::string t = digitado;
        TerminaEdicaoExportacao(3, t);
        EXPECT_EQ(t, gravado) << digitado;
    }
    std::string outra = "150";
    TerminaEdicaoExportacao(2, outra);
    EXPECT_EQ(outra, "150");
    g.SetNumberSRC(1, 3, 1, 10);
    g.SetNumberSRC(1, 3, 2, 14);
    g.SetNumberSRC(1, 3, 5, 8);
    EXPECT_EQ(TextoTamanhoRegistro(g), "Tamanho do registro: 32");
    AplicaCodigosModelo(g, 7, {"P003020Número da Conta", "P004040Descrição"}, true);
    EXPECT_EQ(g.TextSRC(1, 1, 7), "Número da Conta");
    EXPECT_EQ(g.TextSRC(1, 2, 8), "{P004}");
    EXPECT_EQ(TextoTamanhoRegistro(g), "Tamanho do registro: 92");
}

}  // namespace
}  // namespace ledra
