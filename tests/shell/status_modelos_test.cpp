// The status board of default models: the tree built from the user's defaults (one folder node
// per folder, kinds in command order, the kind's other files listed once), the dead board, and a
// pick of another default.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Sessao.h"
#include "shell/StatusModelos.h"
#include "data/Arquivos.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

// Tests fill ModeloPadraoUsuario, indexed by command number, with full paths and then call
// Constroi, which turns them into a flat list of nodes. Nodes refer to each other by their index
// in that list, so the indexes used below follow from the order in which nodes are added.
class QuadroStatusTeste : public ::testing::Test {
protected:
    RaizTemporaria raiz;
    Sessao sessao;
    std::string pasta;  // a model folder, without the closing "/"

    void SetUp() override {
        raiz.Prepara(sessao);
        pasta = (raiz.Dados() / "Modelos").string();
        fs::create_directories(pasta);
    }
    // Also creates the folder when needed. The content is the same for every file, as the checks
    // here concern names and extensions.
    void Arquivos(const std::string& dir, std::initializer_list<const char*> nomes) {
        fs::create_directories(dir);
        for (const char* n : nomes) RaizTemporaria::GravaBytes(fs::path(dir) / n, "{}");
    }
    static std::vector<std::string> Textos(const QuadroStatus& q) {
        std::vector<std::string> r;
        for (const auto& n : q.Nos()) r.push_back(n.texto);
        return r;
    }
};

TEST(DefineFiltroModelo, TitulosEExtensoesDosTipos) {
    struct Caso {
        int comando;
        const char* titulo;
        const char* extensao;
    };
    // Commands 103 and 159 share one kind, so a title and extension do not identify a single
    // command.
    const Caso casos[] = {{100, "Modelo Importação", "Ipt"},   {103, "Modelo Exportação", "Exp"},
                          {159, "Modelo Exportação", "Exp"},   {116, "Modelo Balancete Periódico", "Blt"},
                          {118, "Modelo Lucros ou Prejuizos", "Lpr"}, {132, "Modelo Lançamentos em Centro", "Lct"},
                          {157, "Modelo Gráfico", "Cht"}};
    for (const auto& c : casos) {
        auto t = TipoModeloComando(c.comando);
        ASSERT_TRUE(t) << c.comando;
        EXPECT_EQ(t->titulo, c.titulo);
        EXPECT_EQ(t->extensao, c.extensao);
    }
    EXPECT_FALSE(TipoModeloComando(42));
    // the analytical listing has its own kind
    auto analitico = TipoModeloComando(121);
    ASSERT_TRUE(analitico);
    EXPECT_EQ(analitico->titulo, "Modelo Analítico");
    EXPECT_EQ(analitico->extensao, "Ana");
    PedidoArquivo pedido;
    pedido.titulo = "Salvar Como ";
    EXPECT_EQ(DefineFiltroModelo(116, true, false, pedido), "Modelo Balancete Periódico");
    // The kind's title is appended to the text the caller put in titulo, so the caller must set
    // the prefix before the call. The return value is the bare title.
    EXPECT_EQ(pedido.titulo, "Salvar Como Modelo Balancete Periódico");
    EXPECT_EQ(pedido.filtro, "Modelo Balancete Periódico (*.Blt)|*.Blt|Planilha Excel (*.xlsx)|*.xlsx|");
    EXPECT_EQ(pedido.extensaoPadrao, "Blt");
    PedidoArquivo abrir;
    abrir.titulo = "Abrir ";
    DefineFiltroModelo(121, true, true, abrir);
    // This request offers the kind's own extension only, whereas the one above also offers the
    // Excel workbook.
    EXPECT_EQ(abrir.filtro, "Modelo Analítico (*.Ana)|*.Ana|");
}

TEST_F(QuadroStatusTeste, SemModeloPadraoQuadroVazioEInerte) {
    QuadroStatus q(sessao);
    q.Constroi();
    EXPECT_TRUE(q.Vazio());
    EXPECT_TRUE(q.Nos().empty());
    // There is no node 0 here, so every handler has to ignore an index outside the list.
    q.Clique(0);
    q.DuploClique(0);
    q.TeclaSolta(0, QuadroStatus::Tecla::Enter);
    EXPECT_TRUE(q.Caminho().empty());
}

TEST_F(QuadroStatusTeste, DoisTiposNaMesmaPastaSobUmNo) {
    // Extensions match whatever their case, so "Outro.blt" and "Mais.BLT" belong to the kind.
    // "padrao.BLT" differs from the default only in case and is taken as the same file, so it is
    // not listed again. "Nota.txt" belongs to neither kind.
    Arquivos(pasta, {"Padrao.Blt", "Outro.blt", "Mais.BLT", "padrao.BLT", "Bal1.Bal", "x.Bal", "Nota.txt"});
    sessao.ModeloPadraoUsuario[117] = pasta + "/Bal1.Bal";
    sessao.ModeloPadraoUsuario[116] = pasta + "/Padrao.Blt";
    QuadroStatus q(sessao);
    q.Constroi();
    ASSERT_FALSE(q.Vazio());
    // The default comes first under its kind, followed by the others by name. 116 precedes 117
    // although its default was set second.
    const std::vector<std::string> esperado = {pasta,        "Modelo Balancete Periódico", "Padrao.Blt", "Mais.BLT",
                                               "Outro.blt",  "Modelo Balanço Patrimonial", "Bal1.Bal",   "x.Bal"};
    EXPECT_EQ(Textos(q), esperado);
    const auto& n = q.Nos();
    EXPECT_EQ(n[0].icone, IconePastaAberta);  // the first node of the tree
    EXPECT_TRUE(n[0].tag.empty());
    EXPECT_EQ(n[1].tag, "116");
    EXPECT_EQ(n[1].pai, 0);
    EXPECT_EQ(n[2].icone, IconeModeloPadrao);
    // A file's tag is its command, a slash and the index of the default's node. Nodes 2 and 3
    // therefore carry the same tag, since both point to the default at 2; the kind node's tag
    // holds the command alone.
    EXPECT_EQ(n[2].tag, "116/2");
    EXPECT_EQ(n[3].icone, IconeModelo);
    EXPECT_EQ(n[3].tag, "116/2");
    EXPECT_EQ(n[5].pai, 0);
    EXPECT_EQ(n[6].tag, "117/6");
    EXPECT_EQ(n[7].pai, 5);
}

TEST_F(QuadroStatusTeste, PastasDiferentesEmOrdemDeComando) {
    const std::string outra = (raiz.Dados() / "Outros").string();
    Arquivos(pasta, {"A.Dia"});
    Arquivos(outra, {"B.Raz"});
    sessao.ModeloPadraoUsuario[111] = pasta + "/A.Dia";
    sessao.ModeloPadraoUsuario[112] = outra + "/B.Raz";
    // C.Lcx is not on disk, but a default is listed from the session's path alone. Its kind node
    // is appended at index 6, after the second folder, and still has node 0 as its parent.
    sessao.ModeloPadraoUsuario[113] = pasta + "/C.Lcx";  // back to the first folder's node
    QuadroStatus q(sessao);
    q.Constroi();
    const std::vector<std::string> esperado = {pasta, "Modelo Diário", "A.Dia", outra, "Modelo Razão", "B.Raz",
                                               "Modelo Livro Caixa", "C.Lcx"};
    EXPECT_EQ(Textos(q), esperado);
    EXPECT_EQ(q.Nos()[6].pai, 0);
    // Only the first folder of the tree starts with the open icon.
    EXPECT_EQ(q.Nos()[3].icone, IconePastaFechada);
}

TEST_F(QuadroStatusTeste, PadraoSumidoMostraOUnicoOutroArquivo) {
    Arquivos(pasta, {"Outro.Blt"});
    sessao.ModeloPadraoUsuario[116] = pasta + "/Sumiu.Blt";
    QuadroStatus q(sessao);
    q.Constroi();
    // The missing default keeps its place at the head of the kind, so the user still sees what is
    // configured.
    const std::vector<std::string> esperado = {pasta, "Modelo Balancete Periódico", "Sumiu.Blt", "Outro.Blt"};
    EXPECT_EQ(Textos(q), esperado);
}

TEST_F(QuadroStatusTeste, EntradaSemPastaEPastaInexistenteNaoParamAConstrucao) {
    Arquivos(pasta, {"R.Raz", "S.Raz"});
    // Without a "/" there is no folder to hang the entry on, so it yields no nodes and the next
    // command goes on.
    sessao.ModeloPadraoUsuario[111] = "SemBarra.Dia";
    sessao.ModeloPadraoUsuario[112] = pasta + "/R.Raz";
    // A folder that does not exist still gets its folder, kind and default nodes; the search for
    // other files simply adds nothing.
    sessao.ModeloPadraoUsuario[113] = "/nao/existe/M.Lcx";
    sessao.ModeloPadraoUsuario[114] = "x";  // shorter than 2: skipped
    QuadroStatus q(sessao);
    q.Constroi();
    const std::vector<std::string> esperado = {pasta,          "Modelo Razão",       "R.Raz", "S.Raz",
                                               "/nao/existe", "Modelo Livro Caixa", "M.Lcx"};
    EXPECT_EQ(Textos(q), esperado);
    EXPECT_FALSE(q.Vazio());
}

TEST_F(QuadroStatusTeste, CliqueEmOutroArquivoOTornaPadrao) {
    Arquivos(pasta, {"Padrao.Blt", "Outro.Blt"});
    sessao.ModeloPadraoUsuario[116] = pasta + "/Padrao.Blt";
    QuadroStatus q(sessao);
    q.Constroi();
    ASSERT_EQ(q.Nos().size(), 4u);
    // Node 2 is the default and node 3 the other file. The click swaps the two icons in place,
    // without moving the nodes, and updates the session, the shown path and ArquivoDe together.
    q.Clique(3);
    EXPECT_EQ(q.Nos()[3].icone, IconeModeloPadrao);
    EXPECT_EQ(q.Nos()[2].icone, IconeModelo);
    EXPECT_EQ(sessao.ModeloPadraoUsuario[116], pasta + "/Outro.Blt");
    EXPECT_EQ(q.Caminho(), pasta + "/Outro.Blt");
    EXPECT_EQ(q.ArquivoDe(116), "Outro.Blt");
    // the default itself does nothing
    q.DuploClique(3);
    EXPECT_EQ(sessao.ModeloPadraoUsuario[116], pasta + "/Outro.Blt");
    // and back again by Enter on the old default
    q.TeclaSolta(2, QuadroStatus::Tecla::Enter);
    EXPECT_EQ(sessao.ModeloPadraoUsuario[116], pasta + "/Padrao.Blt");
    EXPECT_EQ(q.Nos()[3].icone, IconeModelo);
}

TEST_F(QuadroStatusTeste, CliqueETeclasEmPastaETipo) {
    Arquivos(pasta, {"Padrao.Blt"});
    sessao.ModeloPadraoUsuario[116] = pasta + "/Padrao.Blt";
    QuadroStatus q(sessao);
    q.Constroi();
    // the kind node starts collapsed: a click expands it, shows its default and opens its icon
    q.Clique(1);
    EXPECT_EQ(q.Caminho(), pasta + "/Padrao.Blt");
    EXPECT_TRUE(q.Nos()[1].expandido);
    EXPECT_EQ(q.Nos()[1].icone, IconePastaAberta);
    // A second click on the same kind node toggles it back, and the icon follows.
    q.Clique(1);
    EXPECT_EQ(q.Nos()[1].icone, IconePastaFechada);
    // a folder node shows nothing
    q.Clique(0);
    EXPECT_TRUE(q.Caminho().empty());
    // On a kind node the Right key gives the open icon and Left the closed one.
    q.TeclaSolta(1, QuadroStatus::Tecla::Direita);
    EXPECT_EQ(q.Nos()[1].icone, IconePastaAberta);
    q.TeclaSolta(1, QuadroStatus::Tecla::Esquerda);
    EXPECT_EQ(q.Nos()[1].icone, IconePastaFechada);
    // another key on a model file shows its kind's default
    q.TeclaSolta(2, QuadroStatus::Tecla::Outra);
    EXPECT_EQ(q.Caminho(), pasta + "/Padrao.Blt");
    // Left changes icons only on nodes that hold others; a model file must keep the icon that
    // marks it as the default.
    q.TeclaSolta(2, QuadroStatus::Tecla::Esquerda);
    EXPECT_EQ(q.Nos()[2].icone, IconeModeloPadrao);
}

}  // namespace
}  // namespace ledra::teste
