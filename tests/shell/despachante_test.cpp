// The tool-click handler: the hand-over values around each command, the window-list ids, the
// commands of the main window itself and the windows this version does not have yet.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/Despachante.h"
#include "shell/JanelaPrincipalFalsa.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {
namespace {
namespace fs = std::filesystem;

// Joins a session to the recording window and the scripted messages, so that a test can click by
// id and see both what was opened and what was said. `s` is declared before `janela`, which is
// built with a reference to it.
class DespachanteTest : public ::testing::Test {
protected:
    void SetUp() override {
        raiz.Prepara(s);
        s.Mensagens = &mensagens;
        s.Principal = &janela;
        // Releases the commands, so that a missing right does not decide the outcome of a click.
        s.DireitosUsuario = std::string(199, 'L');
    }
    // Dirty hand-over values, as a previous window may leave them.
    void Suja() {
        // None of these is its reset value, so a reset that did not happen shows up as true or 77.
        s.AbertoParaEdicao = s.AbertoParaImpressao = true;
        s.IndiceSelecao = 77;
    }
    RaizTemporaria raiz;
    Sessao s;
    ServicoMensagensRoteiro mensagens;
    JanelaPrincipalFalsa janela{s};
};

// The list mixes menu ids with numbers that have no command, such as 48 and 179. The mode still
// takes the id's number: 201 for "ID_201", but 0 for "ID_mnuLAN", which has no digits.
TEST_F(DespachanteTest, MenuHeadersOnlyResetTheHandOverValues) {
    for (const char* id : {"ID_201", "ID_mnuLAN", "ID_mnuJanelas", "ID_048", "ID_179", "ID_044", "ID_198"}) {
        Suja();
        TrataMenu(s, id);
        EXPECT_FALSE(s.AbertoParaEdicao) << id;
        EXPECT_FALSE(s.AbertoParaImpressao) << id;
        EXPECT_EQ(s.IndiceSelecao, 0) << id;
        EXPECT_EQ(s.ModoFormulario, NumeroComando(id));
    }
    EXPECT_TRUE(janela.chamadas.empty());
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// The suspended click must return before the reset, so even the dirty values stay as they were.
TEST_F(DespachanteTest, ClicksAreDroppedWhileTheListChanges) {
    s.SuspendeMenu = true;
    Suja();
    TrataMenu(s, "ID_033");
    EXPECT_TRUE(janela.chamadas.empty());
    EXPECT_TRUE(s.AbertoParaEdicao);
    EXPECT_EQ(s.IndiceSelecao, 77);
}

TEST_F(DespachanteTest, ModalWindowsSeeTheirValuesWhichGoWhenTheyClose) {
    struct Caso {
        const char* id;
        const char* chamada;
        bool edicao, impressao;
        long indice;
        int parametro;
        const char* retorno;
    } casos[] = {
        {"ID_031", "AbreModal CadastroEmp", true, false, 0, 0, ""},
        {"ID_134", "AbreModal CadastroSis", false, true, 0, 0, ""},
        {"ID_087", "AbreModal frmCopiar", false, false, 3, 0, ""},
        {"ID_092", "AbreModal frmCopiar", false, false, 1, 0, ""},
        {"ID_071", "AbreModal pcsProcessar", false, false, 0, 1, ""},
        {"ID_175", "AbreModal frmNaturezas", false, false, 0, 2, ""},
        {"ID_187", "AbreModal SelectCodigo", true, false, 0, 0, "---------"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        // Dirtied for each case, so what the window sees must come from the command's own row:
        // index 3 for 87, and 0, not 77, for 31. The parameter and the return text are not part of
        // Suja and are cleared by hand.
        Suja();
        s.ParametroForm = 0;
        s.RetornoSelecao.clear();
        janela.chamadas.clear();
        TrataMenu(s, c.id);
        EXPECT_EQ(janela.chamadas, std::vector<std::string>{c.chamada});
        EXPECT_EQ(janela.edicaoNaModal, c.edicao);
        EXPECT_EQ(janela.impressaoNaModal, c.impressao);
        EXPECT_EQ(janela.indiceNaModal, c.indice);
        EXPECT_EQ(janela.parametroNaModal, c.parametro);
        EXPECT_EQ(janela.retornoNaModal, c.retorno);
        EXPECT_EQ(s.ModoFormulario, NumeroComando(c.id));
        EXPECT_FALSE(s.AbertoParaEdicao);
        EXPECT_FALSE(s.AbertoParaImpressao);
    }
}

// Ids of the window list go back to the command by taking off 500: 533 opens editor 33 and 616
// report 116. 550 opens editor 50, although command 52 is listed under it too. From 905 on the
// number is passed unchanged, as it names a batch.
TEST_F(DespachanteTest, ChildWindowsAndListIdsGoToTheirOpeners) {
    struct Caso {
        const char* id;
        const char* chamada;
    } casos[] = {
        {"ID_033", "AbreEditor 33"},   {"ID_037", "AbreEditor 37"},      {"ID_052", "AbreEditor 52"},
        {"ID_116", "AbreRelatorio 116"}, {"ID_100", "AbreRelatorio 100"}, {"ID_157", "AbreRelatorio 157"},
        {"ID_181", "AbreVisualizadorTexto 181"},
        {"ID_533", "AbreEditor 33"},   {"ID_550", "AbreEditor 50"},      {"ID_537", "AbreEditor 37"},
        {"ID_616", "AbreRelatorio 116"}, {"ID_600", "AbreRelatorio 100"}, {"ID_641", "AbreRelatorio 141"},
        {"ID_659", "AbreRelatorio 159"}, {"ID_905", "AbreEditor 905"},    {"ID_1899", "AbreEditor 1899"},
        {"ID_681", "AbreVisualizadorTexto 181"},
    };
    for (const Caso& c : casos) {
        janela.chamadas.clear();
        // A value other than 0, so that the check for 037 shows the batch being reset by the
        // click.
        s.LoteAtual = 9;
        TrataMenu(s, c.id);
        EXPECT_EQ(janela.chamadas, std::vector<std::string>{c.chamada}) << c.id;
        if (std::string(c.id) == "ID_037") { EXPECT_EQ(s.LoteAtual, 0); }
    }
    // Ids that open nothing.
    janela.chamadas.clear();
    // Less 500, the first three give 133, 145 and 200, which are not windows of the list, and 900
    // is no batch. They are dropped without a message.
    for (const char* id : {"ID_633", "ID_645", "ID_700", "ID_900"}) TrataMenu(s, id);
    EXPECT_TRUE(janela.chamadas.empty());
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(DespachanteTest, AWindowNotBuiltYetSaysSoAndNothingElse) {
    janela.todasExistem = false;
    janela.existentes = {"E33"};
    // One id for each way in: modal, report, non-blocking and editor. The fake refuses all four,
    // and the opener's false must turn into message 5000 alone.
    for (const char* id : {"ID_031", "ID_116", "ID_183", "ID_905"}) {
        mensagens.Limpa();
        TrataMenu(s, id);
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5000}) << id;
        EXPECT_FALSE(s.AbertoParaEdicao);
    }
    mensagens.Limpa();
    TrataMenu(s, "ID_033");
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(DespachanteTest, AboutBoxOpensOnceThenOnlyTakesTheFocus) {
    TrataMenu(s, "ID_191");
    TrataMenu(s, "ID_191");
    EXPECT_EQ(janela.chamadas, (std::vector<std::string>{"MostraSobre", "FocaSobre"}));
    s.SobreAberto = false;  // the box was closed
    TrataMenu(s, "ID_191");
    EXPECT_EQ(janela.Conta("MostraSobre"), 2);
}

TEST_F(DespachanteTest, ArrangeOnlyWithAnActiveChild) {
    TrataMenu(s, "ID_194");
    EXPECT_TRUE(janela.chamadas.empty());
    janela.janelaAtiva = true;
    for (const char* id : {"ID_194", "ID_195", "ID_196", "ID_197"}) TrataMenu(s, id);
    // The argument does not follow the order of the ids: 194 gives 2, 195 gives 1, 196 gives 0 and
    // 197 gives 3.
    EXPECT_EQ(janela.chamadas, (std::vector<std::string>{"Organiza 2", "Organiza 1", "Organiza 0", "Organiza 3"}));
}

TEST_F(DespachanteTest, HelpOpensTheFileOrSaysThereIsNone) {
    s.ArquivoAjuda = (raiz.Programa() / "Ledra.Chm").string();
    TrataMenu(s, "ID_193");
    EXPECT_TRUE(janela.chamadas.empty());
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5350});
    mensagens.Limpa();
    // The same click now finds a file, so the existence check is made at each click and not kept
    // from the first.
    RaizTemporaria::GravaBytes(s.ArquivoAjuda, "<html/>");
    TrataMenu(s, "ID_193");
    EXPECT_EQ(janela.chamadas, std::vector<std::string>{"AbreAjuda Ledra.Chm"});
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(DespachanteTest, BackgroundColourIsWrittenOnlyWhenItChanges) {
    const fs::path arquivo = raiz.Programa() / "CorFundo.Txt";
    // The starting colour must be known, since the second case counts as "no change" only because
    // 0 is chosen over 0.
    janela.cor = 0;
    janela.corEscolhida.reset();  // cancelled
    TrataMenu(s, "ID_199");
    EXPECT_FALSE(fs::exists(arquivo));
    janela.corEscolhida = 0;  // the same colour
    TrataMenu(s, "ID_199");
    EXPECT_FALSE(fs::exists(arquivo));
    janela.corEscolhida = 16777215;
    TrataMenu(s, "ID_199");
    EXPECT_EQ(janela.cor, 16777215);
    // The file holds the colour as a decimal number and one CR LF line end, compared byte by byte.
    EXPECT_EQ(RaizTemporaria::LeBytes(arquivo), "16777215\r\n");
}

TEST_F(DespachanteTest, EndOfRunAsksTheWindowToClose) {
    TrataMenu(s, "ID_028");
    // The whole list is compared: the command only asks for the close and does not unload the
    // windows itself.
    EXPECT_EQ(janela.chamadas, std::vector<std::string>{"FechaJanelaPrincipal"});
}

}  // namespace
}  // namespace ledra::teste
