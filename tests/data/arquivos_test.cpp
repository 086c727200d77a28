/*
 * Checks the file lookup and the two selection helpers that work on a shared Sessao. Each fixture
 * prepares a temporary root, then plugs test doubles into the session: a message recorder, an
 * account picker and a file dialog. A test scripts what a double will answer, calls the helper,
 * and checks both the returned value and what the double was handed. Since doubles and session
 * keep their state between calls within a test, loops clear the recordings before each case.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/Arquivos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RaizTemporaria.h"

namespace ledra {
namespace {
namespace fs = std::filesystem;
using teste::RaizTemporaria;

// Common ground for the tests below. The session holds the address of the fixture's own message
// recorder, so both must live as long as the test; being members of one fixture ensures that.
class ArquivosTest : public ::testing::Test {
protected:
    RaizTemporaria raiz;
    ServicoMensagensRoteiro mensagens;
    Sessao s;

    void SetUp() override {
        raiz.Prepara(s);
        s.Mensagens = &mensagens;
    }
    // Creates a one-byte file under the temporary base and returns its full path, ready to be
    // passed as a session-side name.
    std::string Cria(const std::string& nome) {
        fs::path p = raiz.Base() / nome;
        RaizTemporaria::GravaBytes(p, "x");
        return p.string();
    }
};

// ---- ArquivoFalta

TEST_F(ArquivosTest, ArquivoFaltaAnswersByWhatStandsUnderTheName) {
    const std::string existe = Cria("Existe.Txt");
    const std::string oculto = Cria(".oculto");
    fs::create_directory(raiz.Base() / "pasta");
    struct Caso {
        std::string caminho;
        bool falta;
        bool mensagem24;  // when not quiet
    };
    // Columns are path, expected result, and whether message 24 is due. An empty name counts as
    // missing but raises no message, while a hidden file and a folder both count as missing
    // although something stands under the name.
    const std::vector<Caso> casos = {
        {"", true, false},
        {existe, false, false},
        {(raiz.Base() / "EXISTE.TXT").string(), false, false},  // case does not matter
        {(raiz.Base() / "Falta.Txt").string(), true, true},
        {oculto, true, true},
        {(raiz.Base() / "pasta").string(), true, true},
        {existe + "/dentro", true, true},  // a file used as a folder
    };
    for (const Caso& c : casos) {
        for (bool quieto : {false, true}) {
            mensagens.Limpa();
            EXPECT_EQ(ArquivoFalta(s, c.caminho, quieto), c.falta) << c.caminho;
            if (c.mensagem24 && !quieto) {
                // ASSERT stops the test here on a mismatch, so the next line cannot index an empty
                // list of calls.
                ASSERT_EQ(mensagens.Numeros(), std::vector<int>{24}) << c.caminho;
                EXPECT_EQ(mensagens.chamadas[0].textos[0], c.caminho);
            } else {
                EXPECT_TRUE(mensagens.chamadas.empty()) << c.caminho;
            }
        }
    }
}

TEST_F(ArquivosTest, ArquivoFaltaShows151WhenTheSearchItselfFails) {
    // A loop of links cannot be followed: neither there nor missing.
    fs::create_symlink(raiz.Base() / "b", raiz.Base() / "a");
    fs::create_symlink(raiz.Base() / "a", raiz.Base() / "b");
    // 300 characters exceed the usual 255-byte limit for one name, so the system reports an error
    // instead of a plain "not found".
    const std::string longo = (raiz.Base() / std::string(300, 'n')).string();
    for (const std::string& caminho : {(raiz.Base() / "a").string(), longo}) {
        // The quiet flag silences message 24 but not 151: a failed search is reported in both
        // rounds, with an empty text.
        for (bool quieto : {false, true}) {
            mensagens.Limpa();
            EXPECT_TRUE(ArquivoFalta(s, caminho, quieto));
            EXPECT_EQ(mensagens.Numeros(), std::vector<int>{151});
            EXPECT_EQ(mensagens.chamadas[0].textos[0], "");
        }
    }
}

// ---- EscolheConta

class SeletorFalso : public SeletorConta {
public:
    std::string opcoesRecebidas;
    std::string resposta;  // what the picker leaves in RetornoSelecao
    void MostraSelectConta(Sessao& sessao) override {
        // RetornoSelecao carries data both ways: the options go in and the answer comes out. They
        // must be copied before the next line overwrites them.
        opcoesRecebidas = sessao.RetornoSelecao;
        sessao.RetornoSelecao = resposta;
        if (!resposta.empty()) sessao.IndiceSelecao = 42;
    }
};

TEST_F(ArquivosTest, EscolheContaHandsTheSixOptionsToThePicker) {
    SeletorFalso seletor;
    s.Seletor = &seletor;
    seletor.resposta = "1.1.01";
    EXPECT_TRUE(EscolheConta(s, true, false, false, true, false, true));
    // Each flag becomes one letter in argument order, S for true and N for false: true, false,
    // false, true, false, true gives SNNSNS.
    EXPECT_EQ(seletor.opcoesRecebidas, "SNNSNS");
    EXPECT_EQ(s.RetornoSelecao, "1.1.01");
    EXPECT_EQ(s.IndiceSelecao, 42);

    EXPECT_TRUE(EscolheConta(s, false, true, true, false, true, false));
    EXPECT_EQ(seletor.opcoesRecebidas, "NSSNSN");

    // Marking mode, or a picker closed without a pick: nothing comes back.
    seletor.resposta = "";
    EXPECT_FALSE(EscolheConta(s, false, false, false, false, false, false));
    EXPECT_EQ(seletor.opcoesRecebidas, "NNNNNN");

    s.Seletor = nullptr;
    EXPECT_FALSE(EscolheConta(s, true, true, true, true, true, true));
    // With no picker to overwrite it, the field must still end empty, so no option letters such as
    // SSSSSS are left to pass for an account.
    EXPECT_EQ(s.RetornoSelecao, "");
}

// ---- EscolheArquivoModelo

class DialogoFalso : public DialogoArquivo {
public:
    // Requests are recorded before the dialog fails or answers, so a test can inspect them
    // whatever the outcome.
    std::vector<PedidoArquivo> pedidos;
    std::string resposta;
    bool cancela = false;
    bool falha = false;
    std::string Mostra(const PedidoArquivo& pedido) override {
        pedidos.push_back(pedido);
        if (falha) throw std::runtime_error("diálogo");
        // A cancelled dialog hands back the name it was given, so the caller can tell a cancel
        // only by an unchanged name.
        return cancela ? pedido.nomeArquivo : resposta;
    }
};

class EscolheArquivoTest : public ArquivosTest {
protected:
    DialogoFalso dialogo;
    void SetUp() override {
        // The base set-up must run first, because it prepares the session that the next lines
        // extend.
        ArquivosTest::SetUp();
        s.Dialogo = &dialogo;
        // Entry 2 is the folder expected for the TXT kind in the table further down.
        s.PreferenciasUsuario[2] = "/textos/do/usuario/";
    }
    std::string Escolhe(bool abrir, const std::string& atual, const std::string& tipo, const std::string& resposta) {
        dialogo.resposta = resposta;
        return EscolheArquivoModelo(s, abrir, atual, tipo);
    }
};

TEST_F(EscolheArquivoTest, ASaveDialogProposesTheCurrentNameInTheKindsFolder) {
    dialogo.cancela = true;
    EXPECT_EQ(Escolhe(false, "/algum/lugar/Modelo1.Prv", "PRV", ""), "");
    ASSERT_EQ(dialogo.pedidos.size(), 1u);
    const PedidoArquivo& p = dialogo.pedidos[0];
    EXPECT_FALSE(p.abrir);
    EXPECT_EQ(p.nomeArquivo, "Modelo1.Prv");
    // Joining an empty last part leaves a trailing separator on the expected folder; the FOL
    // folder below is expected without one.
    EXPECT_EQ(p.pastaInicial, (raiz.Programa() / "Modelos" / "").string());
    EXPECT_EQ(p.titulo, "Provisão de Impostos do Usuário");
    EXPECT_EQ(p.filtro, "Provisão de Impostos|*.Prv");
    EXPECT_EQ(p.extensaoPadrao, "Prv");
    EXPECT_TRUE(p.ocultaSomenteLeitura);
    EXPECT_TRUE(p.confirmaSobrescrita);
    EXPECT_TRUE(p.caminhoDeveExistir);
    EXPECT_FALSE(p.arquivoDeveExistir);
}

TEST_F(EscolheArquivoTest, TheKindChoosesDescriptionFolderAndExtension) {
    struct Caso {
        std::string tipo, atual;
        std::string descricao, pasta, extensao;
    };
    const std::string modelos = (raiz.Programa() / "Modelos" / "").string();
    // An unknown kind keeps only its first three letters as extension, XYZW giving Xyz, with no
    // description or folder. Its title is then just " do Usuário" and its filter "|*.Xyz".
    const std::vector<Caso> casos = {
        {"EXP", "", "Exportação", modelos, "Exp"},
        {"lst", "", "Lista de Impressão", modelos, "Lst"},
        {"TXT", "", "Arquivo Texto", "/textos/do/usuario/", "Txt"},
        {".t-x-t.", "", "Arquivo Texto", "/textos/do/usuario/", "Txt"},  // punctuation goes
        {"FOL", "", "Arquivo MANAD (FOLHA)", (raiz.Raiz() / "FOLHA" / "TEXTOS").string(), "TXT"},
        {"XYZW", "", "", "", "Xyz"},
        {"", "/m/relatorio.lst", "Lista de Impressão", modelos, "Lst"},  // from the current name
        {"", "/m.d/sem_extensao", "", "", ""},  // never from a folder's "."
    };
    for (const Caso& c : casos) {
        dialogo.pedidos.clear();
        dialogo.cancela = true;
        EscolheArquivoModelo(s, true, c.atual, c.tipo);
        ASSERT_EQ(dialogo.pedidos.size(), 1u);
        const PedidoArquivo& p = dialogo.pedidos[0];
        EXPECT_EQ(p.titulo, c.descricao + " do Usuário") << c.tipo;
        EXPECT_EQ(p.pastaInicial, c.pasta) << c.tipo;
        EXPECT_EQ(p.extensaoPadrao, c.extensao) << c.tipo;
        EXPECT_EQ(p.filtro, c.descricao + "|*." + c.extensao) << c.tipo;
        EXPECT_TRUE(p.abrir);
        EXPECT_TRUE(p.arquivoDeveExistir);
        EXPECT_EQ(p.nomeArquivo, "") << "an open dialog proposes no name";
    }
}

TEST_F(EscolheArquivoTest, TheChosenNameGetsTheKindsExtension) {
    struct Caso {
        std::string tipo, resposta, esperado;
    };
    // The name is cut at the first "." after the last folder separator, so a.b.c becomes a.Txt. A
    // reply that already has the kind's extension, in whatever case, gets it in capitals (a.txt
    // gives a.TXT); otherwise the kind's own spelling is added, as in nome.Txt.
    const std::vector<Caso> casos = {
        {"TXT", "/tmp/nome", "/tmp/nome.Txt"},
        {"EXP", "/tmp/x.xls", "/tmp/x.Exp"},
        {"TXT", "/tmp/a.txt;b.txt", "/tmp/a.TXT"},
        {"TXT", "/tmp/a.txt", "/tmp/a.TXT"},
        {"PRV", "/tmp/Modelo2.Prv", "/tmp/Modelo2.PRV"},
        {"TXT", "/tmp/x.", "/tmp/x.Txt"},
        {"FOL", "/f/folha", "/f/folha.TXT"},
        {"TXT", "/tmp/a.b.c", "/tmp/a.Txt"},
        {"TXT", "/tmp/v1.2/dados/nome", "/tmp/v1.2/dados/nome.Txt"},  // a "." in a folder stays
        {"EXP", "/tmp/v1.2/x.xls", "/tmp/v1.2/x.Exp"},
        {"TXT", "C:\\dir.old\\nome", "C:\\dir.old\\nome.Txt"},
        {"", "/tmp/qualquer", "/tmp/qualquer"},  // no kind, no extension
    };
    for (const Caso& c : casos) EXPECT_EQ(Escolhe(false, "", c.tipo, c.resposta), c.esperado) << c.resposta;
}

TEST_F(EscolheArquivoTest, NothingNewChosenCountsAsCancelled) {
    EXPECT_EQ(Escolhe(false, "/m/Atual.Lst", "LST", ""), "");
    // The comparison with the proposed Atual.Lst ignores case, so ATUAL.LST is no new choice.
    EXPECT_EQ(Escolhe(false, "/m/Atual.Lst", "LST", "ATUAL.LST"), "");
    // A current name starting with "." is not proposed.
    dialogo.cancela = true;
    EXPECT_EQ(Escolhe(false, "/m/.oculto", "LST", ""), "");
    EXPECT_EQ(dialogo.pedidos.back().nomeArquivo, "");
}

TEST_F(EscolheArquivoTest, AFailureIsACancel) {
    dialogo.falha = true;
    // The scripted reply is a valid name, so the empty result comes from the exception being
    // absorbed, not from an empty answer.
    EXPECT_EQ(Escolhe(true, "", "TXT", "/x/y.txt"), "");
    s.Dialogo = nullptr;
    EXPECT_EQ(Escolhe(true, "", "TXT", "/x/y.txt"), "");
}

}  // namespace
}  // namespace ledra
