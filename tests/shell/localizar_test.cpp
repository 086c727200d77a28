// The find dialog's rules: hits on the caller's own sheet, the caption, the cycle of "&Próximo",
// the limit of 100 hits and the remembered words.
#include <gtest/gtest.h>

#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "shell/Localizar.h"

namespace ledra {
namespace {

using planilha::Pasta;

class LocalizarTeste : public ::testing::Test {
protected:
    void SetUp() override {
        grade.SetMaxRow(20);
        grade.SetMaxCol(20);
        grade.SetActiveCell(1, 1);
    }
    // A dialog opened by the caller `id` on `grade`, past its first activation.
    Localizar Abre(long id = 38, const std::string& campo = "") {
        Localizar l(sessao, id, &grade, grade.MaxRow());
        l.PrimeiraAtivacao(campo);
        return l;
    }
    std::pair<int, int> Cursor() const {
        int r = 0, c = 0;
        grade.GetActiveCell(r, c);
        return {r, c};
    }
    Sessao sessao;
    Pasta grade;
};

TEST(UltimaColunaLocalizar, PorJanela) {
    struct Caso {
        long id;
        std::optional<int> coluna;
    } casos[] = {{1, 7},   {33, 6},  {35, 6},  {37, 10}, {38, 7},  {39, 15},  {40, 10}, {41, 7},
                 {43, 7},  {47, 7},  {49, 7},  {79, 7},  {139, 7}, {173, 4},  {175, 4}, {176, 4},
                 {177, 3}, {316, 7}, {357, 7}, {0, {}},  {36, {}}, {174, {}}, {999, {}}};
    for (const auto& c : casos) EXPECT_EQ(UltimaColunaLocalizar(c.id), c.coluna) << c.id;
}

TEST_F(LocalizarTeste, TresOcorrenciasCicloDoProximoEABuscaNaoMoveNada) {
    grade.SetTextRC(2, 1, "Caixa geral");
    grade.SetTextRC(5, 3, "caixa");
    grade.SetTextRC(9, 7, "Pequeno CAIXA");
    grade.SetActiveCell(12, 2);
    Localizar l = Abre(38, "caixa");
    EXPECT_EQ(l.UltimoResultado(), Localizar::Resultado::Achou);
    EXPECT_EQ(l.Legenda(), "Localizar: caixa = 3");
    EXPECT_EQ(l.TextoPainel(), "3");
    EXPECT_FALSE(l.PainelVermelho());
    EXPECT_EQ(Cursor(), std::make_pair(12, 2));  // the search itself moves nothing

    const std::pair<int, int> esperados[] = {{2, 1}, {5, 3}, {9, 7}, {2, 1}};
    const char* paineis[] = {"1", "2", "3", "1"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(l.Proximo("caixa"));
        EXPECT_EQ(Cursor(), esperados[i]) << i;
        EXPECT_EQ(l.TextoPainel(), paineis[i]);
    }
}

TEST_F(LocalizarTeste, LegendaCortaEmDezCaracteres) {
    grade.SetTextRC(1, 1, "abcdefghijk");
    grade.SetTextRC(2, 1, "Ação à vista já");
    Localizar l = Abre(38, "abcdefghijk");
    EXPECT_EQ(l.Legenda(), "Localizar: abcdefghij... = 1");
    l.Procura("abcdefghij");
    EXPECT_EQ(l.Legenda(), "Localizar: abcdefghij = 1");
    // characters, not bytes
    l.Procura("Ação à vista");
    EXPECT_EQ(l.Legenda(), "Localizar: Ação à vis... = 1");
}

TEST_F(LocalizarTeste, SemOcorrenciaNaoExisteEProximoNaoFazNada) {
    grade.SetTextRC(3, 3, "Banco");
    grade.SetActiveCell(4, 4);
    Localizar l = Abre(38, "inexistente");
    EXPECT_EQ(l.Legenda(), "Localizar: inexistent... = Não Existe");
    EXPECT_EQ(l.TextoPainel(), "");
    EXPECT_TRUE(l.PainelVermelho());
    EXPECT_FALSE(l.Proximo("inexistente"));
    EXPECT_EQ(Cursor(), std::make_pair(4, 4));
    // an empty text is no hit either
    l.Procura("");
    EXPECT_EQ(l.Legenda(), "Localizar:  = Não Existe");
    EXPECT_EQ(l.QtdOcorrencias(), 0);
}

TEST_F(LocalizarTeste, MaisDeCemOcorrenciasExcessoComCemUsaveis) {
    grade.SetMaxRow(200);
    for (int r = 1; r <= 150; ++r) grade.SetTextRC(r, 2, "item");
    Localizar l = Abre(38, "item");
    EXPECT_EQ(l.UltimoResultado(), Localizar::Resultado::Excesso);
    EXPECT_EQ(l.Legenda(), "Localizar: item = Excesso");
    EXPECT_EQ(l.TextoPainel(), "");
    EXPECT_TRUE(l.PainelVermelho());
    ASSERT_EQ(l.QtdOcorrencias(), 100);
    EXPECT_EQ(l.Ocorrencia(100), std::make_pair(100, 2));
    ASSERT_TRUE(l.Proximo("item"));
    EXPECT_EQ(Cursor(), std::make_pair(1, 2));
    for (int i = 2; i <= 100; ++i) l.Proximo("item");
    EXPECT_EQ(Cursor(), std::make_pair(100, 2));
    l.Proximo("item");
    EXPECT_EQ(Cursor(), std::make_pair(1, 2));

    // exactly 100 is no excess
    grade.ClearRange(101, 1, 200, 5, planilha::LimpaTudo);
    l.Procura("ITEM");
    EXPECT_EQ(l.Legenda(), "Localizar: ITEM = 100");
}

TEST_F(LocalizarTeste, SoAsColunasDoChamadorESoAteMaxRow) {
    grade.SetTextRC(1, 10, "alvo");
    grade.SetTextRC(2, 11, "alvo");
    grade.SetTextRC(3, 15, "alvo");
    grade.SetTextRC(4, 16, "alvo");
    grade.SetTextRC(19, 1, "alvo");
    struct Caso {
        long id;
        int maxRow;
        int hits;
    } casos[] = {{40, 20, 2}, {37, 20, 2}, {39, 20, 4}, {39, 18, 3}, {177, 20, 1}, {176, 20, 1}};
    for (const auto& c : casos) {
        Localizar l(sessao, c.id, &grade, c.maxRow);
        l.PrimeiraAtivacao("alvo");
        EXPECT_EQ(l.QtdOcorrencias(), c.hits) << c.id << " " << c.maxRow;
    }
}

TEST_F(LocalizarTeste, BuscaNaPastaDoChamadorSemCopiaENaFolhaUm) {
    grade.SetNumSheets(2);
    grade.SetTextSRC(2, 1, 1, "outra folha");
    Localizar l = Abre(38);
    // a cell written after the opening is found: the dialog reads the caller's own workbook
    grade.SetTextRC(6, 2, "outra coisa");
    l.Procura("outra");
    EXPECT_EQ(l.QtdOcorrencias(), 1);
    EXPECT_EQ(l.Ocorrencia(1), std::make_pair(6, 2));
}

TEST_F(LocalizarTeste, ModosDeComparacao) {
    grade.SetTextRC(1, 1, "Caixa");
    grade.SetTextRC(2, 1, "caixa geral");
    grade.SetTextRC(3, 1, "CAIXA");
    struct Caso {
        int modo;
        bool difere;
        const char* texto;
        int hits;
    } casos[] = {
        {0, false, "caixa", 3}, {0, true, "caixa", 1}, {0, true, "CAIXA", 1},
        {1, false, "caixa", 2}, {1, true, "caixa", 2},  // exactly equal ignores the case box
        {1, false, "caixa geral", 1}, {1, false, "cai", 0},
    };
    Localizar l = Abre();
    for (const auto& c : casos) {
        l.MudaModo(c.modo, c.texto);
        l.MudaDifere(c.difere, c.texto);
        EXPECT_EQ(l.QtdOcorrencias(), c.hits) << c.modo << c.difere << c.texto;
        EXPECT_EQ(sessao.ModoLocalizar, c.modo);
        EXPECT_EQ(sessao.DifereMaiusculas, c.difere ? 1 : 0);
    }
}

TEST_F(LocalizarTeste, NadaProcuradoAntesDaPrimeiraAtivacao) {
    grade.SetTextRC(1, 1, "x");
    Localizar l(sessao, 38, &grade, 20);
    l.Procura("x");
    EXPECT_EQ(l.QtdOcorrencias(), 0);
    EXPECT_EQ(l.Legenda(), "Localizar");
    l.PrimeiraAtivacao("x");
    EXPECT_EQ(l.QtdOcorrencias(), 1);
}

TEST_F(LocalizarTeste, ChamadorDesconhecidoNaoProcura) {
    grade.SetTextRC(1, 1, "x");
    Localizar l(sessao, 999, &grade, 20);
    l.PrimeiraAtivacao("x");
    EXPECT_FALSE(l.TemChamador());
    EXPECT_EQ(l.QtdOcorrencias(), 0);
    EXPECT_FALSE(l.Proximo("x"));
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(LocalizarTeste, ListaDePalavras) {
    Localizar l = Abre();
    for (int i = 1; i <= 8; ++i) {
        l.EntraCampo("");
        l.SaiCampo("p" + std::to_string(i));
    }
    std::vector<std::string> oito{"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8"};
    EXPECT_EQ(l.Palavras(), oito);  // each new word at the bottom
    // the ninth distinct word goes to the top and the oldest is dropped
    l.SaiCampo("nona");
    std::vector<std::string> nove{"nona", "p1", "p2", "p3", "p4", "p5", "p6", "p7"};
    EXPECT_EQ(l.Palavras(), nove);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(sessao.PalavrasLocalizar[i], nove[i]);
    EXPECT_EQ(sessao.PalavrasLocalizar[8], "");
    // a listed word changes nothing
    l.SaiCampo("p4");
    EXPECT_EQ(l.Palavras(), nove);
    // blanks around a word are no word of their own
    l.SaiCampo("  p5  ");
    EXPECT_EQ(l.Palavras(), nove);

    // closing remembers the position of the word in use; the next opening shows it
    l.Fecha("p3");
    EXPECT_EQ(sessao.IndicePalavra, 3);
    Localizar outra(sessao, 38, &grade, 20);
    EXPECT_EQ(outra.Palavras(), nove);
    EXPECT_EQ(outra.PalavraInicial(), "p3");
    // a word that is not listed leaves the position as it was
    outra.Fecha("solta");
    EXPECT_EQ(sessao.IndicePalavra, 3);
}

TEST_F(LocalizarTeste, PalavraComBrancosNaoProcuraDeNovo) {
    grade.SetTextRC(1, 1, "conta");
    grade.SetTextRC(2, 1, "conta");
    grade.SetTextRC(3, 1, "conta");
    Localizar l = Abre(38, "conta");
    l.EntraCampo("conta");
    l.Proximo("conta");
    l.Proximo("conta");
    EXPECT_EQ(Cursor(), std::make_pair(2, 1));
    // leaving with the same word between blanks keeps the hits and their position
    l.SaiCampo("  conta ");
    l.Proximo("conta");
    EXPECT_EQ(Cursor(), std::make_pair(3, 1));
}

TEST_F(LocalizarTeste, NovaPalavraComEnterProcuraEMostraPrimeira) {
    grade.SetTextRC(4, 2, "banco");
    grade.SetTextRC(7, 1, "caixa");
    grade.SetTextRC(8, 1, "caixa");
    Localizar l = Abre(38, "caixa");
    l.EntraCampo("caixa");
    l.Proximo("caixa");
    l.Proximo("caixa");
    EXPECT_EQ(Cursor(), std::make_pair(8, 1));
    ASSERT_TRUE(l.Proximo("banco"));
    EXPECT_EQ(Cursor(), std::make_pair(4, 2));
    EXPECT_EQ(l.Legenda(), "Localizar: banco = 1");
    // and back to the first word, typed again in the same visit of the box
    ASSERT_TRUE(l.Proximo("caixa"));
    EXPECT_EQ(Cursor(), std::make_pair(7, 1));
    std::vector<std::string> palavras{"banco", "caixa"};
    EXPECT_EQ(l.Palavras(), palavras);
}

}  // namespace
}  // namespace ledra
