// Model files, the default model, the factory copy, and the sheet tools.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/Arquivos.h"
#include "models/JanelaModelo.h"
#include "models/Modelos.h"
#include "models/Parametros.h"
#include "platform/workbook/Pasta.h"
#include "support/DialogoRoteiro.h"
#include "support/EmpresaAbertaTeste.h"

namespace fs = std::filesystem;

namespace ledra {
namespace {

using planilha::Pasta;

TEST(NomeGravacao, ExtensaoDoTipo) {
    const std::pair<const char*, const char*> casos[] = {
        {"/m/Meu.abc", "/m/Meu.Blt"},   {"/m/Meu.ab", "/m/Meu.Blt"},     {"/m/Meu", "/m/Meu.Blt"},
        {"/m/Meu.bLT", "/m/Meu.bLT"},   {"/m/x.xlsx", "/m/x.xlsx"},      {"/m/x.XLS", "/m/x.xlsx"},
        {"/m/x.TxT", "/m/x.TxT"},       {"/m.d/Meu", "/m.d/Meu.Blt"},    {"Meu.abc", "Meu.Blt"}};
    for (const auto& [digitado, gravado] : casos) EXPECT_EQ(NomeGravacaoModelo(digitado, "Blt"), gravado) << digitado;
}

// The title message 49 names after "O modelo": a model kind's own "Modelo" is not said twice.
TEST(TituloMensagem, SemModeloRepetido) {
    const std::pair<const char*, const char*> casos[] = {
        {"Balancete Periódico - [", "Balancete Periódico"},
        {"Modelo Importação - [", "Importação"},
        {"Modelo Coluna - [", "Coluna"},
        {"Modelos - [", "Modelos"}};
    for (const auto& [tag, titulo] : casos) EXPECT_EQ(JanelaModelo(116, tag).TituloMensagem(), titulo) << tag;
}

using teste::DialogoRoteiro;

class ModelosTeste : public teste::EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        sessao->Dialogo = &dialogo;
        sessao->PreferenciasUsuario[1] = "03/2024-007";
        for (int i = 3; i <= 9; ++i) sessao->PreferenciasUsuario[static_cast<size_t>(i)] = raiz.Base().string() + "/";
        janela = std::make_unique<JanelaModelo>(116, "Balancete Periódico - [");
        janela->Grade().SetTitle("Balancete.Bct");
        janela->Grade().SetTextSRC(1, 1, 1, "interno");
        janela->NivelAcesso = 1;
        janela->PlanilhaAtual = 1;
        for (const auto& id : IdsFerramentasModelo()) janela->IncluiFerramenta(id);
        janela->AoPressionarPlanilha = [this](int n) {
            janela->PlanilhaAtual = n;
            janela->Grade().SetSheet(n);
        };
    }
    std::string Arquivo(const std::string& nome) { return (raiz.Base() / nome).string(); }
    DialogoRoteiro dialogo;
    std::unique_ptr<JanelaModelo> janela;
};

TEST_F(ModelosTeste, FabricaEPadraoApagado) {
    Sessao& s = *sessao;
    s.ModeloPadraoUsuario[116] = Arquivo("sumiu.Blt");
    EXPECT_FALSE(CarregaModeloPadrao(s, *janela));
    const fs::path fabrica = raiz.Dados() / "Basico" / "Balancete.Vts";
    ASSERT_TRUE(fs::exists(fabrica));
    EXPECT_EQ(s.ModeloPadraoUsuario[116], "");
    EXPECT_EQ(janela->Legenda(), "Balancete Periódico - [Padrão Bruvi]");
    EXPECT_FALSE(janela->Habilitada("ID_Seleção"));

    // an existing factory copy is never overwritten
    janela->Grade().SetTextSRC(1, 1, 1, "mudado");
    CarregaModeloPadrao(s, *janela);
    Pasta lida;
    int tipo = 0;
    lida.Read(fabrica, tipo);
    EXPECT_EQ(lida.TextSRC(1, 1, 1), "interno");
}

// The preference file is Windows-1252: a model whose path holds a character it lacks is not made
// the default (it would be kept with a "?" and never found again); the message names the path and
// the character.
TEST_F(ModelosTeste, PadraoComCaractereQueAsPreferenciasNaoGuardamRecusado) {
    Sessao& s = *sessao;
    dialogo.respostas = {Arquivo("Balanço 😀.Blt")};
    janela->ModeloAlterado = true;
    ASSERT_TRUE(AbreSalvaModelo(s, *janela, false, true, false));
    ASSERT_EQ(janela->Grade().Tag(), Arquivo("Balanço 😀.Blt"));
    mensagens.Limpa();
    AlternaModeloPadrao(s, *janela);
    EXPECT_EQ(s.ModeloPadraoUsuario[116], "");
    EXPECT_EQ(janela->MarcaPadrao, "");
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_EQ(mensagens.chamadas[0].texto,
              "O modelo " + Arquivo("Balanço 😀.Blt") + " não pode ser o padrão: o seu caminho tem o caractere \"😀\", "
              "que o arquivo de preferências não guarda (ele o gravaria como \"?\"). Renomeie o arquivo ou a pasta sem "
              "esse caractere.");
    // one the file holds is taken
    dialogo.respostas = {Arquivo("Balanço € 1.Blt")};
    ASSERT_TRUE(AbreSalvaModelo(s, *janela, false, true, false));
    mensagens.Limpa();
    AlternaModeloPadrao(s, *janela);
    EXPECT_EQ(s.ModeloPadraoUsuario[116], Arquivo("Balanço € 1.Blt"));
    EXPECT_EQ(janela->MarcaPadrao, "#");
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(ModelosTeste, PadraoIlegivelFicaNoInternoERegistra) {
    Sessao& s = *sessao;
    teste::RaizTemporaria::GravaBytes(Arquivo("ruim.Blt"), "isto não é um modelo");
    s.ModeloPadraoUsuario[116] = Arquivo("ruim.Blt");
    EXPECT_FALSE(CarregaModeloPadrao(s, *janela));
    EXPECT_EQ(janela->Grade().TextSRC(1, 1, 1), "interno");
    EXPECT_EQ(s.ModeloPadraoUsuario[116], Arquivo("ruim.Blt"));
    EXPECT_FALSE(erros.registros.empty());
}

// "Salvar Como" with a "/" in the name (the dialog gives it back as a folder that does not exist)
// is refused before the save, naming the character; a save the system fails (the name is a
// folder's) tells in Portuguese what failed and where, the system's own words only after it.
TEST_F(ModelosTeste, SalvarComoComNomeQueUmArquivoNaoPodeTer) {
    Sessao& s = *sessao;
    janela->ModeloAlterado = true;
    dialogo.respostas = {Arquivo("Balanço 1/2.Blt")};
    EXPECT_FALSE(AbreSalvaModelo(s, *janela, false, true, false));
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_EQ(mensagens.chamadas[0].texto, "O nome \"Balanço 1/2.Blt\" tem o caractere \"/\", que um nome de arquivo "
                                           "não pode ter. Nada foi gravado: escolha outro nome.");
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_TRUE(janela->ModeloAlterado);

    mensagens.Limpa();
    fs::create_directory(Arquivo("Pasta.Blt"));
    dialogo.respostas = {Arquivo("Pasta.Blt")};
    EXPECT_FALSE(AbreSalvaModelo(s, *janela, false, true, false));
    ASSERT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(erros.registros[0].descricao,
              "Não foi possível gravar o arquivo " + Arquivo("Pasta.Blt") + ": o caminho é o de uma pasta (Is a directory)");
    EXPECT_TRUE(janela->ModeloAlterado);
}

TEST_F(ModelosTeste, SalvaAbrePadraoENovo) {
    Sessao& s = *sessao;
    // save as "Meu.abc" -> Meu.Blt
    dialogo.respostas = {Arquivo("Meu.abc")};
    janela->ModeloAlterado = true;
    ASSERT_TRUE(AbreSalvaModelo(s, *janela, false, true, false));
    EXPECT_TRUE(fs::exists(Arquivo("Meu.Blt")));
    EXPECT_FALSE(janela->ModeloAlterado);
    EXPECT_EQ(janela->Legenda(), "Balancete Periódico - [Meu.Blt]");
    EXPECT_EQ(dialogo.pedidos.back().filtro, "Modelo Balancete Periódico (*.Blt)|*.Blt|");  // structure shown
    EXPECT_TRUE(janela->Habilitada("ID_Seleção"));

    // saving as a spreadsheet keeps the model's path and caption
    janela->PlanilhaAtual = 2;
    dialogo.respostas = {Arquivo("x.XLS")};
    ASSERT_TRUE(AbreSalvaModelo(s, *janela, false, false, false));
    EXPECT_TRUE(fs::exists(Arquivo("x.xlsx")));
    EXPECT_NE(dialogo.pedidos.back().filtro.find("Planilha Excel (*.xlsx)"), std::string::npos);
    EXPECT_EQ(janela->Grade().Tag(), Arquivo("Meu.Blt"));
    EXPECT_EQ(janela->DicaSelecao, kDicaSelecionarPadrao);
    janela->PlanilhaAtual = 1;

    // "Padrao Bruvi" refused with 70
    dialogo.respostas = {Arquivo("Padrao Bruvi.Blt")};
    EXPECT_FALSE(AbreSalvaModelo(s, *janela, false, false, false));
    EXPECT_EQ(Mensagens().back(), 70);

    // default: set, then at the next first activation it is loaded
    AlternaModeloPadrao(s, *janela);
    EXPECT_EQ(s.ModeloPadraoUsuario[116], Arquivo("Meu.Blt"));
    EXPECT_EQ(janela->MarcaPadrao, "#");
    JanelaModelo outra(116, "Balancete Periódico - [");
    outra.Grade().SetTitle("Balancete.Bct");
    outra.Grade().SetTextSRC(1, 1, 1, "interno");
    for (const auto& id : IdsFerramentasModelo()) outra.IncluiFerramenta(id);
    EXPECT_TRUE(CarregaModeloPadrao(s, outra));
    EXPECT_EQ(outra.Legenda(), "Balancete Periódico - [Meu.Blt]");
    EXPECT_EQ(outra.Grade().TextSRC(1, 1, 1), "interno");

    // opening: another kind's extension 25, a damaged file 5100, a one-sheet file padded to three
    mensagens.Limpa();
    teste::RaizTemporaria::GravaBytes(Arquivo("outro.Raz"), "x");
    dialogo.respostas = {Arquivo("outro.Raz")};
    EXPECT_FALSE(AbreSalvaModelo(s, *janela, true, true, false));
    EXPECT_EQ(Mensagens(), std::vector<int>{25});
    teste::RaizTemporaria::GravaBytes(Arquivo("ruim.Blt"), "{ não");
    dialogo.respostas = {Arquivo("ruim.Blt")};
    EXPECT_FALSE(AbreSalvaModelo(s, *janela, true, true, false));
    EXPECT_EQ(Mensagens().back(), 5100);
    Pasta uma;
    uma.SetTextSRC(1, 1, 1, "uma folha");
    uma.Write(Arquivo("uma.Blt"), planilha::TipoArquivoPasta);
    dialogo.respostas = {Arquivo("uma.Blt")};
    ASSERT_TRUE(AbreSalvaModelo(s, *janela, true, true, false));
    EXPECT_EQ(janela->Grade().NumSheets(), 3);
    EXPECT_EQ(janela->Grade().TextSRC(1, 1, 1), "uma folha");

    // "Novo Modelo" on an unchanged model asks only 43
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    janela->ModeloAlterado = false;
    NovoModelo(s, *janela, true);
    EXPECT_EQ(Mensagens(), std::vector<int>{43});
    EXPECT_EQ(janela->Grade().TextSRC(1, 1, 1), "interno");
    const CarimboModelo c = LeCarimbo(janela->Grade());
    EXPECT_EQ(c.Chave, "03/2024-007");
    EXPECT_EQ(c.Gerado, "Não");
    EXPECT_EQ(c.Linhas, 0);
    EXPECT_EQ(janela->Legenda(), "Balancete Periódico - [Padrão Bruvi]");
}

// Over a changed model, "Novo Modelo" and the leave question: Cancel, and Yes whose save dialog was
// cancelled, keep the model and its edits (the leave question answers Cancel, which keeps the
// window); No goes on without saving.
TEST_F(ModelosTeste, CancelarOuSalvarNaoFeitoMantemOModelo) {
    Sessao& s = *sessao;
    CarregaModeloPadrao(s, *janela);
    janela->Grade().SetTextSRC(1, 1, 1, "editado");
    enum Acao { Novo, Sair, Abrir };
    struct Caso {
        const char* nome;
        int resposta;
        Acao acao;
    } casos[] = {
        {"novo, Cancelar", RespostaCancelar, Novo},  {"novo, Sim e o salvar cancelado", RespostaSim, Novo},
        {"sair, Cancelar", RespostaCancelar, Sair},  {"sair, Sim e o salvar cancelado", RespostaSim, Sair},
        {"abrir, Cancelar", RespostaCancelar, Abrir}, {"abrir, Sim e o salvar cancelado", RespostaSim, Abrir},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        janela->ModeloAlterado = true;
        mensagens.Limpa();
        mensagens.respostas = {c.resposta, RespostaSim};
        dialogo.respostas = {""};
        dialogo.pedidos.clear();
        if (c.acao == Novo) EXPECT_FALSE(NovoModelo(s, *janela, true));
        else if (c.acao == Abrir) EXPECT_FALSE(AbreSalvaModelo(s, *janela, true, true, false));
        else EXPECT_EQ(ConfirmaSaidaModelo(s, *janela, true, false), RespostaCancelar);
        EXPECT_EQ(Mensagens(), std::vector<int>{49});
        EXPECT_EQ(dialogo.pedidos.size(), c.resposta == RespostaSim ? 1u : 0u);
        EXPECT_TRUE(janela->ModeloAlterado);
        EXPECT_EQ(janela->Grade().TextSRC(1, 1, 1), "editado");
    }
    // Yes with the save done goes on
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    dialogo.respostas = {Arquivo("Salvo.Blt")};
    EXPECT_EQ(ConfirmaSaidaModelo(s, *janela, true, false), RespostaSim);
    EXPECT_TRUE(fs::exists(Arquivo("Salvo.Blt")));
    // No: the new model replaces the edits, nothing saved
    janela->ModeloAlterado = true;
    mensagens.Limpa();
    mensagens.respostas = {RespostaNao, RespostaSim};
    dialogo.pedidos.clear();
    EXPECT_TRUE(NovoModelo(s, *janela, true));
    EXPECT_EQ(Mensagens(), (std::vector<int>{49, 43}));
    EXPECT_TRUE(dialogo.pedidos.empty());
    EXPECT_EQ(janela->Grade().TextSRC(1, 1, 1), "interno");
    // No before opening a file: the file replaces the edits, nothing saved
    janela->Grade().SetTextSRC(1, 1, 1, "outra edição");
    janela->ModeloAlterado = true;
    mensagens.Limpa();
    mensagens.respostas = {RespostaNao};
    dialogo.respostas = {Arquivo("Salvo.Blt")};
    dialogo.pedidos.clear();
    EXPECT_TRUE(AbreSalvaModelo(s, *janela, true, true, false));
    EXPECT_EQ(Mensagens(), std::vector<int>{49});
    ASSERT_EQ(dialogo.pedidos.size(), 1u);
    EXPECT_TRUE(dialogo.pedidos.front().abrir);
    EXPECT_EQ(janela->Grade().TextSRC(1, 1, 1), "editado");
}

// A save name typed without its extension ("Outro" where "Outro.Blt" exists) is completed, and
// the existing model it then names is not replaced without asking: the dialog asked only for the
// name as typed.
TEST_F(ModelosTeste, NomeSemExtensaoPerguntaAntesDeSubstituir) {
    Sessao& s = *sessao;
    const auto texto = [&](const std::string& nome) {
        Pasta p;
        int tipo = 0;
        p.Read(Arquivo(nome), tipo);
        return p.TextSRC(1, 1, 1);
    };
    Pasta antigo;
    antigo.SetTextSRC(1, 1, 1, "antigo");
    antigo.Write(Arquivo("Outro.Blt"), planilha::TipoArquivoPasta);
    janela->Grade().SetTextSRC(1, 1, 1, "novo");
    struct Caso {
        const char* digitado;
        int resposta;
        bool gravou;
        std::vector<int> mensagens;
    };
    const Caso casos[] = {
        {"Outro", RespostaNao, false, {1205}},
        {"Outro", RespostaSim, true, {1205}},
        {"Outro.Blt", RespostaNao, true, {}},  // typed whole: the dialog asked already
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        antigo.Write(Arquivo("Outro.Blt"), planilha::TipoArquivoPasta);
        mensagens.Limpa();
        mensagens.respostas = {c.resposta};
        dialogo.respostas = {Arquivo(c.digitado)};
        EXPECT_EQ(AbreSalvaModelo(s, *janela, false, true, false), c.gravou);
        EXPECT_EQ(Mensagens(), c.mensagens);
        EXPECT_EQ(texto("Outro.Blt"), c.gravou ? "novo" : "antigo");
        if (!c.mensagens.empty()) { EXPECT_EQ(mensagens.chamadas.front().textos.front(), Arquivo("Outro.Blt")); }
    }
    // a completed name that names no file is saved without a question
    mensagens.Limpa();
    dialogo.respostas = {Arquivo("Terceiro")};
    EXPECT_TRUE(AbreSalvaModelo(s, *janela, false, true, false));
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(texto("Terceiro.Blt"), "novo");
}

TEST_F(ModelosTeste, FerramentasPorFolhaEAcesso) {
    Sessao& s = *sessao;
    Pasta& g = janela->Grade();
    g.SetSheet(1);
    AtualizaFerramentasModelo(s, *janela, 1);
    EXPECT_TRUE(janela->Habilitada("ID_02"));
    EXPECT_FALSE(janela->Habilitada("ID_12"));
    EXPECT_FALSE(janela->Habilitada("ID_31"));
    g.SetSheet(2);
    AtualizaFerramentasModelo(s, *janela, 2);
    EXPECT_FALSE(janela->Habilitada("ID_02"));
    EXPECT_TRUE(janela->Habilitada("ID_12"));
    EXPECT_TRUE(janela->Habilitada("ID_25"));

    // consultation: the load disables 01..35, the first update enables the consultation tools
    JanelaModelo consulta(116, "Balancete Periódico - [");
    for (const auto& id : IdsFerramentasModelo()) consulta.IncluiFerramenta(id);
    consulta.NivelAcesso = 2;
    AplicaAcessoModelo(s, consulta);
    for (int n = 1; n <= 35; ++n) EXPECT_FALSE(consulta.Habilitada(IdFerramentaModelo(n))) << n;
    AtualizaFerramentasModelo(s, consulta, 1);
    for (int n : {3, 12, 15, 18, 21, 22}) EXPECT_TRUE(consulta.Habilitada(IdFerramentaModelo(n))) << n;
    EXPECT_FALSE(consulta.Habilitada("ID_14"));
    EXPECT_FALSE(consulta.Habilitada("ID_30"));
    AtualizaFerramentasModelo(s, consulta, 2);
    EXPECT_TRUE(consulta.Habilitada("ID_14"));
    EXPECT_TRUE(consulta.Habilitada("ID_10"));
}

TEST_F(ModelosTeste, AvisoDeOutraEmpresa) {
    Sessao& s = *sessao;
    Pasta& g = janela->Grade();
    g.SetTextSRC(3, 1, 1, "02/2024-002");
    g.SetTextSRC(3, 2, 1, "Sim");
    AtualizaFerramentasModelo(s, *janela, 1);
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_EQ(mensagens.chamadas[0].numero, 2010);
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "Balancete Periódico");
    EXPECT_EQ(mensagens.chamadas[0].textos[1], "002");
    EXPECT_EQ(mensagens.chamadas[0].textos[2], "02/2024");
    mensagens.Limpa();
    g.SetTextSRC(3, 2, 1, "Não");
    AtualizaFerramentasModelo(s, *janela, 1);
    EXPECT_TRUE(Mensagens().empty());
}

TEST_F(ModelosTeste, LinhasEColunas) {
    Sessao& s = *sessao;
    Pasta& g = janela->Grade();
    g.SetSheet(1);
    mensagens.respostaPadrao = RespostaSim;
    g.SetMaxRow(1);
    g.SetSelection(1, 1, 1, 1);
    InsereRemoveLinhas(s, g, true);
    EXPECT_EQ(g.MaxRow(), 2);
    g.SetMaxRow(5);
    mensagens.Limpa();
    InsereRemoveLinhas(s, g, true);
    EXPECT_EQ(Mensagens(), (std::vector<int>{56, 302}));
    mensagens.Limpa();
    InsereRemoveLinhas(s, g, false);
    EXPECT_EQ(Mensagens(), (std::vector<int>{57, 303}));

    // removing the last rows leaves at least one and moves the cursor
    g.SetSelection(2, 1, 9, 1);
    InsereRemoveLinhas(s, g, false);
    EXPECT_EQ(g.MaxRow(), 1);

    g.SetMaxCol(250);
    g.SetSelection(1, 3, 1, 9);
    mensagens.Limpa();
    InsereRemoveColunas(s, g, true, 0);
    EXPECT_EQ(Mensagens(), std::vector<int>{51});
    EXPECT_EQ(g.MaxCol(), 250);
    g.SetMaxCol(20);
    InsereRemoveColunas(s, g, true, 60);
    EXPECT_EQ(g.MaxColS(1), 60);
    EXPECT_EQ(g.MaxColS(2), 60);

    // showing hidden rows and columns restores a usable size
    g.SetMaxRow(10);
    g.SetRowHeight(4, 10);
    g.SetColWidth(5, 20);
    g.SetSelection(4, 5, 4, 5);
    OcultaExibeLinhas(g, false);
    OcultaExibeColunas(g, false);
    EXPECT_EQ(g.RowHeight(4), 225);
    EXPECT_EQ(g.ColWidth(5), 1350);
}

TEST_F(ModelosTeste, CarimboGuardaAsLinhasDoRelatorioMesmoComAEstruturaAVista) {
    Sessao& s = *sessao;
    Pasta& g = janela->Grade();
    g.SetNumSheets(3);
    g.SetTextSRC(1, 3, 1, "modelo");
    for (int r = 1; r <= 50; ++r) g.SetNumberSRC(2, r, 1, r);
    g.SetSheet(2);
    g.SetMaxRow(50);
    MarcaRelatorioGerado(s, true, *janela, 50);
    // saved, reopened and saved again while the structure sheet is shown
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        janela->PressionaPlanilha(1);
        ASSERT_EQ(janela->PlanilhaAtual, 1);
        dialogo.respostas = {Arquivo("Relatorio.Blt")};
        ASSERT_TRUE(AbreSalvaModelo(s, *janela, false, true, false));
        dialogo.respostas = {Arquivo("Relatorio.Blt")};
        ASSERT_TRUE(AbreSalvaModelo(s, *janela, true, true, false));
        EXPECT_EQ(LeCarimbo(g).Linhas, 50);
        EXPECT_EQ(g.MaxRowS(2), 50);
        EXPECT_EQ(g.NumberSRC(2, 50, 1), 50);
    }
}

TEST_F(ModelosTeste, SalvarComoProponeOArquivoInteiroNaPastaDeOrigem) {
    Sessao& s = *sessao;
    // a model opened from a folder other than its kind's
    const fs::path outra = raiz.Base() / "outra";
    fs::create_directories(outra);
    const std::string origem = (outra / "Meu.Blt").string();
    Pasta uma;
    uma.SetNumSheets(3);
    uma.SetTextSRC(1, 1, 1, "antes");
    uma.Write(origem, planilha::TipoArquivoPasta);
    dialogo.respostas = {origem};
    ASSERT_TRUE(AbreSalvaModelo(s, *janela, true, true, false));
    janela->Grade().SetTextSRC(1, 1, 1, "depois");

    // cancelled: the proposal is the whole name, extension included, in the folder it came from
    dialogo.respostas.clear();
    EXPECT_FALSE(AbreSalvaModelo(s, *janela, false, true, false));
    EXPECT_EQ(dialogo.pedidos.back().nomeArquivo, "Meu.Blt");
    EXPECT_EQ(fs::path(dialogo.pedidos.back().pastaInicial), fs::path(outra.string() + "/"));

    // confirmed as proposed: the file opened takes the change, and no copy appears elsewhere
    const PedidoArquivo& proposta = dialogo.pedidos.back();
    dialogo.respostas = {proposta.pastaInicial + proposta.nomeArquivo};
    ASSERT_TRUE(AbreSalvaModelo(s, *janela, false, true, false));
    Pasta lida;
    int tipo = 0;
    lida.Read(origem, tipo);
    EXPECT_EQ(lida.TextSRC(1, 1, 1), "depois");
    EXPECT_FALSE(fs::exists(Arquivo("Meu.Blt")));

    // a model never saved proposes no name, in its kind's folder
    janela->Grade().SetTag("");
    dialogo.respostas.clear();
    EXPECT_FALSE(AbreSalvaModelo(s, *janela, false, true, false));
    EXPECT_EQ(dialogo.pedidos.back().nomeArquivo, "");
    EXPECT_EQ(dialogo.pedidos.back().pastaInicial, raiz.Base().string() + "/");
}

TEST_F(ModelosTeste, RemoveRelatorio) {
    Sessao& s = *sessao;
    Pasta& g = janela->Grade();
    g.SetNumSheets(5);
    g.SetTextSRC(2, 10, 1, "linha");
    g.SetTextSRC(3, 2, 1, "Sim");
    janela->RelatorioGerado = true;
    mensagens.respostas = {RespostaSim};
    EXPECT_TRUE(RemoveRelatorio(s, *janela));
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "Balancete Periódico ainda em construção");
    EXPECT_EQ(g.NumSheets(), 3);
    EXPECT_EQ(g.TextSRC(2, 10, 1), "");
    EXPECT_EQ(g.TextSRC(3, 2, 1), "");
    EXPECT_TRUE(janela->ModeloAlterado);
    EXPECT_FALSE(janela->RelatorioGerado);
    EXPECT_EQ(janela->PlanilhaAtual, 1);
}

}  // namespace
}  // namespace ledra
