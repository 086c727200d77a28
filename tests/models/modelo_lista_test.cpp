// The list model: items typed or picked, the run's lookups, the list file and its reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/SelecaoRelatorio.h"
#include "data/Arquivos.h"
#include "models/JanelaModelo.h"
#include "models/ModeloLista.h"
#include "models/Modelos.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/text/Formato.h"
#include "platform/workbook/Pasta.h"
#include "support/DialogoRoteiro.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra {
namespace {

// Each test types items into sheet 1, runs the list for one kind (1 accounts, 2 batch covers, 3
// centres) and reads the rows found from sheet 2. The runs take the progress bar and the file
// dialog from the session, which points at this fixture's own scripted objects. The caption is set
// without a kind, so tests can see the suffix that a kind adds to it.
class ModeloListaTeste : public teste::EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        sessao->BarraProgresso = &progresso;
        sessao->Dialogo = &dialogo;
        janela.NivelAcesso = 1;
        janela.DefineLegenda("Modelo Lista - [Padrão Bruvi]");
        janela.Grade().SetNumSheets(3);
        janela.Grade().SetSheet(1);
    }
    // Passes the text through the end-of-edit function, as typing would, so a code of digits keeps
    // its leading zeros as text instead of becoming a number.
    void Item(int r, int c, const std::string& texto) {
        janela.Grade().SetEntrySRC(1, r, c, TextoFimEdicaoLista(texto));
    }
    long Executa(int tipo) {
        // Starts at -1 so that a run that leaves the count unset cannot pass for one that found
        // nothing.
        long n = -1;
        MontaLista(*sessao, janela, tipo, n);
        return n;
    }
    std::string Relatorio(int r, int c) { return janela.Grade().TextSRC(2, r, c); }

    ProgressoRoteiro progresso;
    teste::DialogoRoteiro dialogo;
    JanelaModelo janela{156, "Modelo Lista - ["};
};

TEST_F(ModeloListaTeste, ItemDigitadoFicaComoTexto) {
    EXPECT_EQ(TextoFimEdicaoLista("10"), "'10");
    // Text that already starts with the apostrophe does not get a second one, so ending an edit
    // twice is harmless.
    EXPECT_EQ(TextoFimEdicaoLista("'10"), "'10");
    EXPECT_EQ(TextoInicioEdicaoLista("'10"), "10");
    Item(1, 1, "10");
    EXPECT_EQ(janela.Grade().EntrySRC(1, 1, 1), "'10");
    EXPECT_EQ(janela.Grade().TipoSRC(1, 1, 1), planilha::TipoCelula::Texto);
}

TEST_F(ModeloListaTeste, LotesPeloNumeroDosTresPrimeirosCaracteres) {
    IncluiCapa(3, 5);
    IncluiCapa(3, 123);
    Item(1, 1, "5");
    Item(1, 2, "005");
    // The first three characters are taken as the number: "1234" is looked up as 123 and finds
    // that cover.
    Item(2, 7, "1234");
    Item(3, 1, "777");  // no such cover: no row, no gap
    // "5" and "005" name the same cover: listed once
    EXPECT_EQ(Executa(2), 2);
    EXPECT_EQ(Relatorio(1, 1), "03");
    EXPECT_EQ(Relatorio(1, 2), "005");
    EXPECT_EQ(Relatorio(1, 3), "Lote 5");
    EXPECT_EQ(Relatorio(2, 2), "123");
    planilha::Pasta& g = janela.Grade();
    g.SetSheet(2);
    EXPECT_EQ(g.MaxRow(), 2);
    EXPECT_EQ(g.MaxCol(), 3);
    EXPECT_EQ(g.ColText(1), "Mês");
    EXPECT_EQ(g.ColText(3), "Descrição");
    EXPECT_EQ(sessao->ParametrosRelatorio.Modo, 8);
    // The kind is appended after the bracketed model name, which stays as it was.
    EXPECT_EQ(janela.Legenda(), "Modelo Lista - [Padrão Bruvi] - (Capas de Lote)");
}

TEST_F(ModeloListaTeste, ContasAchadasSemLacunaECentrosComCodigoOculto) {
    IncluiConta(50, "00101", "1.1", "CAIXA", "A");
    IncluiConta(51, "00102", "1.2", "BANCOS", "A");
    Item(1, 1, "00101");
    // This code matches no account, so 00102 moves up to report row 2 instead of leaving row 2
    // blank.
    Item(1, 2, "99999");
    Item(1, 3, "00102");
    EXPECT_EQ(Executa(1), 2);
    EXPECT_EQ(Relatorio(1, 1), "00101");
    EXPECT_EQ(Relatorio(2, 1), "00102");
    EXPECT_EQ(janela.Grade().ColText(1), "Reduzido");

    IncluiCentro("01.001");
    // Replaces the first item only. 99999 and 00102 are still in columns 2 and 3, but neither is a
    // centre, so the run counts one.
    Item(1, 1, "01.001");
    EXPECT_EQ(Executa(3), 1);  // one item gets the columns and headings all the same
    planilha::Pasta& g = janela.Grade();
    g.SetSheet(2);
    // The code column is hidden but still filled, so the code can be read from the report while
    // the description is what shows.
    EXPECT_TRUE(g.ColHidden(1));
    EXPECT_EQ(g.ColText(1), "Centro");
    EXPECT_EQ(g.ColText(2), "Descrição");
    EXPECT_EQ(g.TextRC(1, 1), "01.001");
    EXPECT_EQ(g.TextRC(1, 2), "Centro 01.001");
}

// Repeats are dropped across rows as well as within one, and the report keeps the order of first
// appearance.
TEST_F(ModeloListaTeste, ItemRepetidoEListadoUmaVez) {
    IncluiConta(50, "00101", "1.1", "CAIXA", "A");
    IncluiConta(51, "00102", "1.2", "BANCOS", "A");
    Item(1, 1, "00101");
    Item(1, 2, "00102");
    Item(1, 3, "00101");
    Item(2, 1, "00102");
    EXPECT_EQ(Executa(1), 2);
    EXPECT_EQ(Relatorio(1, 1), "00101");
    EXPECT_EQ(Relatorio(2, 1), "00102");
    EXPECT_EQ(Relatorio(3, 1), "");
}

// A progress bar that fails when the run reaches a given cell of the list.
class ProgressoQueFalha : public ProgressoRoteiro {
public:
    explicit ProgressoQueFalha(std::string celula) : celula_(std::move(celula)) {}
    void Atualiza(double percentual, std::string_view texto) override {
        ProgressoRoteiro::Atualiza(percentual, texto);
        // The progress text names the cell being processed, which lets a test choose the exact
        // item at which the run breaks.
        if (texto == celula_) throw std::runtime_error("falha simulada");
    }

private:
    std::string celula_;
};

TEST_F(ModeloListaTeste, FalhaDepoisDoPrimeiroItemNaoMarcaOModelo) {
    IncluiConta(50, "00101", "1.1", "CAIXA", "A");
    IncluiConta(51, "00102", "1.2", "BANCOS", "A");
    Item(1, 1, "00101");
    Item(1, 2, "00102");
    ProgressoQueFalha falha("Linha 1 : Coluna 2");
    sessao->BarraProgresso = &falha;
    // The exception does not reach the test: it ends up in the error log. Column 1 was already
    // processed by then, yet neither the window's flag nor the stamp in the workbook may say the
    // report was generated.
    GeraLista(*sessao, janela, 1);
    EXPECT_FALSE(erros.registros.empty());
    EXPECT_FALSE(janela.RelatorioGerado);
    EXPECT_EQ(LeCarimbo(janela.Grade()).Gerado, "Não");
}

TEST_F(ModeloListaTeste, NadaAchadoNaoGeraRelatorio) {
    Item(1, 1, "ZZZ");
    GeraLista(*sessao, janela, 1);
    EXPECT_EQ(Mensagens(), std::vector<int>{2069});
    EXPECT_FALSE(janela.RelatorioGerado);
    EXPECT_EQ(LeCarimbo(janela.Grade()).Gerado, "Não");
}

TEST_F(ModeloListaTeste, ArquivoDaListaTemOCabecalhoDoProprioTipoEOLeitorOAceita) {
    IncluiCapa(3, 5);
    IncluiCapa(3, 7);
    Item(1, 1, "5");
    Item(1, 2, "7");
    AtualizaTituloLista(janela, 2);
    GeraLista(*sessao, janela, 2);
    EXPECT_TRUE(janela.RelatorioGerado);
    // another window's run leaves its own kind behind
    sessao->ParametrosRelatorio.Modo = 2;
    const std::filesystem::path arquivo = raiz.Base() / "lotes.txt";
    dialogo.respostas = {arquivo.string()};
    janela.Grade().SetSheet(2);
    ASSERT_TRUE(AbreSalvaModelo(*sessao, janela, false, true, true));
    EXPECT_EQ(teste::RaizTemporaria::LeBytes(arquivo), "[LOTES]\r\n005\r\n007\r\n");

    ParametrosRelatorio& p = sessao->ParametrosRelatorio;
    p.SelecaoLotes = 2;
    p.ListaLotes = arquivo.string();
    p.SerialInicial = p.SerialFinal = SerialDeDia(2024, 3, 1);
    std::vector<std::string> lotes;
    EXPECT_EQ(SelecionaLotesRelatorio(*sessao, lotes), 2);
    // Each entry is the three-digit batch number followed by the two-digit month: batch 005 of
    // month 03 gives "00503".
    EXPECT_EQ(lotes, (std::vector<std::string>{"00503", "00703"}));
}

TEST_F(ModeloListaTeste, EscolhasVaoParaADireitaEDaLinha50ParaALinha1) {
    // The account's short code is the five digits just before the classification, here "00001".
    std::vector<std::string> contas(30, "ADNN00000100001" "1.1               " "CAIXA");
    // From column 15, six items fill row 1 up to column 20, twenty fill row 2 and the last four
    // end at row 3, column 4.
    janela.Grade().SetActiveCell(1, 15);
    InsereItensLista(*sessao, janela, 1, contas);
    planilha::Pasta& g = janela.Grade();
    EXPECT_EQ(g.TextSRC(1, 1, 15), "00001");
    EXPECT_EQ(g.TextSRC(1, 1, 20), "00001");
    EXPECT_EQ(g.TextSRC(1, 2, 1), "00001");
    EXPECT_EQ(g.TextSRC(1, 2, 20), "00001");
    EXPECT_EQ(g.TextSRC(1, 3, 4), "00001");
    EXPECT_EQ(g.TextSRC(1, 3, 5), "");
    EXPECT_FALSE(janela.ModeloAlterado);

    // Two cells remain before the end of the grid, so the third batch wraps round to row 1, column
    // 1. The leading "L" of each choice is dropped.
    g.SetActiveCell(50, 19);
    InsereItensLista(*sessao, janela, 2, {"L005 Lote", "L006 Lote", "L007 Lote"});
    EXPECT_EQ(g.EntrySRC(1, 50, 20), "'006");
    EXPECT_EQ(g.TextSRC(1, 1, 1), "007");

    // The grid has 50 rows of 20 columns, 1000 cells, so 1001 choices are one too many. Message 92
    // appears and the first cell keeps its batch.
    InsereItensLista(*sessao, janela, 3, std::vector<std::string>(1001, "01.001 Centro"));
    EXPECT_EQ(Mensagens(), std::vector<int>{92});
    EXPECT_EQ(g.TextSRC(1, 1, 1), "007");
}

TEST_F(ModeloListaTeste, TipoSoMudaComUmDoisOuTres) {
    int tipo = 2;
    for (const char* resposta : {"4", "", "x", "0"}) {
        // A refused answer must leave the caller's kind untouched, hence the check of tipo after
        // each one.
        EXPECT_FALSE(EscolheTipoLista(resposta, tipo)) << resposta;
        EXPECT_EQ(tipo, 2);
    }
    EXPECT_TRUE(EscolheTipoLista("3", tipo));
    EXPECT_EQ(tipo, 3);
    AtualizaTituloLista(janela, 3);
    // The second call replaces the kind set by the first: the caption carries one suffix, and the
    // stored kind and file header change with it.
    AtualizaTituloLista(janela, 1);
    EXPECT_EQ(janela.Legenda(), "Modelo Lista - [Padrão Bruvi] - (Plano de Contas)");
    EXPECT_EQ(LeTipoLista(janela.Grade()), 1);
    EXPECT_EQ(janela.CabecalhoLista, "[PLANO]");
}

}  // namespace
}  // namespace ledra
