// The auxiliary-table picker: the reference tables a data root gets, the opening on the caller's
// code, picks of code rows and refusals of title rows, the search, the grid's height, and the
// missing or damaged table file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/TabelasAuxiliares.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

// Each test drives a SeletorVts through one Sessao, which carries both the request and the answer.
// Abre puts a table id and an optional code in RetornoSelecao, the opening empties that field, and
// a successful Seleciona fills it with the picked code and description. The reference tables are
// installed before each test, so a test that needs its own rows must overwrite the table file
// before it opens a picker. Refusals and failures are read back from the recording message and
// error services.
class TabelasAuxiliaresTeste : public ::testing::Test {
protected:
    RaizTemporaria raiz;
    Sessao sessao;
    ServicoMensagensRoteiro mensagens;
    RegistroErrosMemoria erros;

    void SetUp() override {
        raiz.Prepara(sessao);
        sessao.Mensagens = &mensagens;
        sessao.Erros = &erros;
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // tables.
        ASSERT_EQ(InstalaTabelasReferencia(sessao), 3);
    }
    // The row whose cell (column) holds the text; 0 when none.
    static int Linha(const planilha::Pasta& p, int coluna, const std::string& texto) {
        // Rows count from 1, which leaves 0 free for "not found". Cells are compared whole, so
        // "12" does not match "12-00013".
        for (int r = 1; r <= p.MaxRowS(1); ++r)
            if (p.TextSRC(1, r, coluna) == texto) return r;
        return 0;
    }
    SeletorVts::Abertura Abre(SeletorVts& sel, const std::string& entrada) {
        // Set again for each opening, because the previous one emptied the request. "MUNI12-00013"
        // means table MUNI, code 12-00013.
        sessao.TabelaVtsEspecial = true;
        sessao.RetornoSelecao = entrada;
        return sel.Abre();
    }
    // A table file of our own making, for the cell forms the shipped tables do not hold.
    void GravaTabela(const std::string& id, const std::string& tsv) {
        MontaTabelaReferencia(id, tsv).Write(CaminhoTabelaVts(sessao, id), planilha::TipoArquivoPasta);
    }
};

TEST_F(TabelasAuxiliaresTeste, RaizNovaRecebeAsTresTabelasUmaVez) {
    for (const char* id : {"CNAE", "MUNI", "NAJU"})
        EXPECT_TRUE(fs::exists(raiz.Dados() / "Basico" / ("Tbl_" + std::string(id) + ".Vts"))) << id;
    EXPECT_EQ(InstalaTabelasReferencia(sessao), 0);
    EXPECT_TRUE(erros.registros.empty());

    planilha::Pasta muni;
    int tipo = 0;
    muni.Read(CaminhoTabelaVts(sessao, "MUNI"), tipo);
    // every municipality of the IBGE list under its state's title
    int titulos = 0, municipios = 0;
    for (int r = 1; r <= muni.MaxRowS(1); ++r) {
        const std::string c = muni.TextSRC(1, r, 1);
        // A municipality code such as 12-00013 has eight characters; a row of any other length
        // counts as a title, so a malformed code would upset the exact count of 27.
        if (c.size() == 8) {
            ++municipios;
            EXPECT_EQ(c[2], '-') << r;
        } else {
            ++titulos;
        }
    }
    EXPECT_EQ(titulos, 27);
    EXPECT_GT(municipios, 5500);
    EXPECT_EQ(muni.TextSRC(1, 1, 2), "ACRE");
    EXPECT_EQ(muni.TextSRC(1, Linha(muni, 1, "35-50308"), 2), "São Paulo");
}

TEST_F(TabelasAuxiliaresTeste, AberturaComCodigoExistentePoeOCursorNaLinha) {
    SeletorVts sel(sessao);
    ASSERT_EQ(Abre(sel, "MUNI12-00013"), SeletorVts::Abertura::Aberta);
    EXPECT_TRUE(sessao.RetornoSelecao.empty());
    EXPECT_EQ(sel.Titulo(), "Tabela Auxiliar - Municípios");
    EXPECT_EQ(sel.Tabela()->larguraGrade, 4920);
    const int linha = Linha(sel.Pasta(), 1, "12-00013");
    // Row 1 is also where the cursor rests when nothing is found, so only a later row proves that
    // the code was located.
    ASSERT_GT(linha, 1);
    EXPECT_EQ(sel.LinhaCursor(), linha);
    EXPECT_TRUE(sel.Seleciona(sel.LinhaCursor()));
    // Code and description are joined without a separator; here the first eight characters are the
    // code.
    EXPECT_EQ(sessao.RetornoSelecao, "12-00013Acrelândia");
}

TEST_F(TabelasAuxiliaresTeste, CodigoAusenteOuVazioDeixaOCursorOndeEstava) {
    for (const char* entrada : {"MUNI99-99999", "MUNI"}) {
        SeletorVts sel(sessao);
        ASSERT_EQ(Abre(sel, entrada), SeletorVts::Abertura::Aberta);
        EXPECT_EQ(sel.LinhaCursor(), 1) << entrada;
    }
}

TEST_F(TabelasAuxiliaresTeste, CnaeProcuraSubclasseNasColunas5e6EOutrosNas1e2) {
    SeletorVts sel(sessao);
    ASSERT_EQ(Abre(sel, "CNAE6920-6/01"), SeletorVts::Abertura::Aberta);
    // The code's level decides the column: subclass 6920-6/01 is in column 5, while division 69
    // below is in column 2.
    const int subclasse = Linha(sel.Pasta(), 5, "6920-6/01");
    ASSERT_GT(subclasse, 0);
    EXPECT_EQ(sel.LinhaCursor(), subclasse);
    ASSERT_TRUE(sel.Seleciona(subclasse));
    EXPECT_EQ(sessao.RetornoSelecao, "6920-6/01Atividades de contabilidade");

    SeletorVts div(sessao);
    ASSERT_EQ(Abre(div, "CNAE69"), SeletorVts::Abertura::Aberta);
    EXPECT_EQ(div.LinhaCursor(), Linha(div.Pasta(), 2, "69"));
    // a division is a title
    EXPECT_FALSE(div.Seleciona(div.LinhaCursor()));
}

TEST_F(TabelasAuxiliaresTeste, LinhaDeTituloNaoEhSelecionada) {
    SeletorVts sel(sessao);
    ASSERT_EQ(Abre(sel, "MUNI"), SeletorVts::Abertura::Aberta);
    EXPECT_FALSE(sel.Seleciona(1));  // "ACRE"
    EXPECT_TRUE(sessao.RetornoSelecao.empty());
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    // The refusal carries number 0, so only its text identifies it.
    EXPECT_EQ(mensagens.chamadas[0].numero, 0);
    EXPECT_EQ(mensagens.chamadas[0].texto, "Código de título não pode ser selecionado.");
}

TEST_F(TabelasAuxiliaresTeste, CodigoComApostrofoEBrancos) {
    // Row 2 has an apostrophe before the code, row 3 has blanks around it, and row 4 lacks the
    // hyphen. Rows 2 and 3 are accepted as 206-2 and 213-5, so the code is cleaned before it is
    // judged; row 4 is refused.
    GravaTabela("NAJU", "2\tENTIDADES EMPRESARIAIS\n'206-2\tSociedade Empresária Limitada\n 213-5 \t  Empresário\n"
                        "2060\tQuatro caracteres\n");
    SeletorVts sel(sessao);
    ASSERT_EQ(Abre(sel, "NAJU"), SeletorVts::Abertura::Aberta);
    ASSERT_TRUE(sel.Seleciona(2));
    EXPECT_EQ(sessao.RetornoSelecao, "206-2Sociedade Empresária Limitada");
    ASSERT_TRUE(sel.Seleciona(3));
    EXPECT_EQ(sessao.RetornoSelecao, "213-5  Empresário");  // the description as stored
    EXPECT_FALSE(sel.Seleciona(4));
    // the caller's code is found even in the apostrophe form
    SeletorVts outro(sessao);
    ASSERT_EQ(Abre(outro, "NAJU206-2"), SeletorVts::Abertura::Aberta);
    EXPECT_EQ(outro.LinhaCursor(), 2);
}

TEST_F(TabelasAuxiliaresTeste, LocalizarAbaixoDoCursorRecomecandoDoTopo) {
    GravaTabela("MUNI", "12\tACRE\n12-00001\tSanta Um\n12-00002\tOutra\n12-00003\tSanta Três\n");
    SeletorVts sel(sessao);
    ASSERT_EQ(Abre(sel, "MUNI"), SeletorVts::Abertura::Aberta);
    // Each Localiza takes the next answer. "santa" matches "Santa", so case is ignored, and the
    // cursor goes from row 1 to 2, then 4, then back to 2.
    mensagens.textosDigitados = {"santa", "santa", "santa", "Nada disso", ""};
    EXPECT_TRUE(sel.Localiza());
    EXPECT_EQ(sel.LinhaCursor(), 2);
    EXPECT_TRUE(sel.Localiza());
    EXPECT_EQ(sel.LinhaCursor(), 4);
    EXPECT_TRUE(sel.Localiza());  // past the last hit: again from the top
    EXPECT_EQ(sel.LinhaCursor(), 2);
    EXPECT_EQ(sessao.UltimaPesquisaVts, "santa");
    EXPECT_FALSE(sel.Localiza());
    EXPECT_TRUE(mensagens.Mostrou(101));
    // A failed search leaves the cursor in place but still replaces the remembered text.
    EXPECT_EQ(sel.LinhaCursor(), 2);
    EXPECT_EQ(sessao.UltimaPesquisaVts, "Nada disso");
    mensagens.Limpa();
    EXPECT_FALSE(sel.Localiza());  // an empty answer ends the search quietly
    EXPECT_FALSE(mensagens.Mostrou(101));
    // The one call left is the request for the search text.
    EXPECT_EQ(mensagens.chamadas.size(), 1u);
}

TEST_F(TabelasAuxiliaresTeste, AlturaDaGradeLimitadaA5500Twips) {
    GravaTabela("MUNI", "12\tACRE\n12-00001\tUm\n12-00002\tDois\n");
    SeletorVts curta(sessao);
    ASSERT_EQ(Abre(curta, "MUNI"), SeletorVts::Abertura::Aberta);
    // Three rows give 255 + 30 + 765 = 1050; passing true adds 240, giving 1290.
    EXPECT_EQ(curta.AlturaGrade(false), 255 + 30 + 3 * 255);
    EXPECT_EQ(curta.AlturaGrade(true), 255 + 30 + 240 + 3 * 255);

    SeletorVts longa(sessao);
    ASSERT_EQ(Abre(longa, "CNAE"), SeletorVts::Abertura::Aberta);
    // Guarantees that the limit, not the number of rows, sets the height: 20 rows give 5385, while
    // 21 would give 5640.
    ASSERT_GT(longa.Pasta().MaxRowS(1), 25);
    EXPECT_EQ(longa.AlturaGrade(false), 255 + 30 + 20 * 255);  // 21 rows would pass 5500
}

TEST_F(TabelasAuxiliaresTeste, ArquivoAusenteMensagem24EFecha) {
    fs::remove(CaminhoTabelaVts(sessao, "NAJU"));
    SeletorVts sel(sessao);
    EXPECT_EQ(Abre(sel, "NAJU206-2"), SeletorVts::Abertura::Falha);
    ASSERT_TRUE(mensagens.Mostrou(24));
    EXPECT_EQ(mensagens.chamadas[0].textos.at(0), CaminhoTabelaVts(sessao, "NAJU").string());
    // The request is cleared on failure too, so the caller cannot mistake "NAJU206-2" for a pick.
    EXPECT_TRUE(sessao.RetornoSelecao.empty());
}

TEST_F(TabelasAuxiliaresTeste, ArquivoDanificadoVaiAoRelatorDeErros) {
    // The file exists but cannot be read as a workbook, so the failure is recorded in the error
    // log.
    RaizTemporaria::GravaBytes(CaminhoTabelaVts(sessao, "CNAE"), "isto não é uma pasta");
    SeletorVts sel(sessao);
    EXPECT_EQ(Abre(sel, "CNAE"), SeletorVts::Abertura::Falha);
    EXPECT_EQ(erros.registros.size(), 1u);
    EXPECT_TRUE(sessao.RetornoSelecao.empty());
    // After a failed opening even row 1 is refused.
    EXPECT_FALSE(sel.Seleciona(1));
}

TEST_F(TabelasAuxiliaresTeste, CancelarDevolveVazio) {
    SeletorVts sel(sessao);
    ASSERT_EQ(Abre(sel, "MUNI12-00013"), SeletorVts::Abertura::Aberta);
    // The opening already emptied the field; without this value the check would pass even if
    // Cancela did nothing.
    sessao.RetornoSelecao = "x";
    sel.Cancela();
    EXPECT_TRUE(sessao.RetornoSelecao.empty());
}

}  // namespace
}  // namespace ledra::teste
