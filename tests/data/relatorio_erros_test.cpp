/*
 * Exercises the error report of a run, a Windows-1252 text file kept in the folder of the current
 * company. A run goes through open, write and close in that order, with the session carrying the
 * state between the calls; writing outside that span throws. The tests compare the bytes on disk
 * with what was written, and a fake viewer records which path it is asked to show.
 */
#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "data/RelatorioErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RaizTemporaria.h"

namespace ledra {
namespace {
namespace fs = std::filesystem;
using teste::RaizTemporaria;

// Message texts with line breaks, as long message texts have.
class MensagensMultilinha : public ServicoMensagensRoteiro {
public:
    // Puts all three kinds of line break into one message, so a single call shows how each is
    // flattened.
    std::string TextoMensagem(int numero, const std::string& t1, const std::string& t2,
                              const std::string& t3) override {
        return "Mensagem " + std::to_string(numero) + ":\r\n" + t1 + "\n" + t2 + "\r" + t3;
    }
};

// Copies the path out of the session during the call, since RetornoSelecao is how the viewer
// learns which file to show.
class VisorFalso : public VisorRelatorioErros {
public:
    std::string caminhoVisto;
    int vezes = 0;
    void MostraVerErros(Sessao& sessao) override {
        caminhoVisto = sessao.RetornoSelecao;
        ++vezes;
    }
};

class RelatorioErrosTest : public ::testing::Test {
protected:
    RaizTemporaria raiz;
    MensagensMultilinha mensagens;
    Sessao s;

    void SetUp() override {
        raiz.Prepara(s);
        s.Mensagens = &mensagens;
        s.FonteAtual = 7;
        // The folder name carries the company number in three digits, so 7 gives "Fonte007". It is
        // made here because opening a report doesn't create it.
        fs::create_directories(raiz.Dados() / "Fonte007");
    }
    fs::path Padrao() const { return raiz.Dados() / "Fonte007" / "Relatorio de Erros.Txt"; }
};

// Opening discards what the previous run left, even when nothing is written afterwards. An empty
// path counts as none given and leads to the same default file.
TEST_F(RelatorioErrosTest, EachRunReplacesThePreviousOne) {
    EXPECT_EQ(CaminhoRelatorioErros(s), Padrao());
    AbreRelatorioErros(s);
    GravaLinhaErros(s, "primeira execução");
    GravaLinhaErros(s, "linha 2");
    FechaRelatorioErros(s);
    EXPECT_EQ(RaizTemporaria::LeBytes(Padrao()), "primeira execu\xE7\xE3o\r\nlinha 2\r\n");

    AbreRelatorioErros(s, "");
    GravaLinhaErros(s, "segunda");
    FechaRelatorioErros(s);
    EXPECT_EQ(RaizTemporaria::LeBytes(Padrao()), "segunda\r\n");

    // A run that writes nothing leaves an empty file.
    AbreRelatorioErros(s);
    FechaRelatorioErros(s);
    EXPECT_TRUE(fs::exists(Padrao()));
    EXPECT_EQ(RaizTemporaria::LeBytes(Padrao()), "");
}

// The file is read while still open, so a line can't be left waiting in a buffer until the close.
TEST_F(RelatorioErrosTest, LinesReachTheFileBeforeItIsClosed) {
    AbreRelatorioErros(s);
    GravaLinhaErros(s, "a");
    EXPECT_EQ(RaizTemporaria::LeBytes(Padrao()), "a\r\n");
    FechaRelatorioErros(s);
}

// Each CR or LF becomes a blank of its own, which is why the "\r\n" after the number leaves two
// blanks before "um". Plain lines get the same treatment.
TEST_F(RelatorioErrosTest, AMessageIsOneLineWhateverItsLineBreaks) {
    AbreRelatorioErros(s);
    GravaMensagemErros(s, 1309, "um", "dois", "três");
    GravaLinhaErros(s, "x\ny");
    FechaRelatorioErros(s);
    EXPECT_EQ(RaizTemporaria::LeBytes(Padrao()), "Mensagem 1309:  um dois tr\xEAs\r\nx y\r\n");
}

TEST_F(RelatorioErrosTest, FailuresReachTheCaller) {
    EXPECT_THROW(GravaLinhaErros(s, "nada aberto"), std::system_error);
    s.FonteAtual = 8;  // no folder Fonte008
    EXPECT_THROW(AbreRelatorioErros(s), std::system_error);
    // The failed opening must leave no report open, so this write fails just as the one before it
    // did.
    EXPECT_THROW(GravaLinhaErros(s, "ainda nada"), std::system_error);
    // A path given outright is used as it stands, so this opens although company 8 has no folder.
    AbreRelatorioErros(s, (raiz.Base() / "outro.txt").string());
    FechaRelatorioErros(s);
    EXPECT_THROW(GravaLinhaErros(s, "fechado"), std::system_error);
}

TEST_F(RelatorioErrosTest, EachCompanyHasItsOwnReport) {
    // Spelt in capitals to show that the company's folder is found whatever its case, and that the
    // report goes into it.
    fs::create_directories(raiz.Dados() / "FONTE012");
    AbreRelatorioErros(s);
    GravaLinhaErros(s, "da sete");
    FechaRelatorioErros(s);
    s.FonteAtual = 12;
    EXPECT_EQ(CaminhoRelatorioErros(s), raiz.Dados() / "FONTE012" / "Relatorio de Erros.Txt");
    AbreRelatorioErros(s);
    GravaLinhaErros(s, "da doze");
    FechaRelatorioErros(s);
    // Read after the second company's run, to show that switching companies left the first report
    // as it was.
    EXPECT_EQ(RaizTemporaria::LeBytes(Padrao()), "da sete\r\n");
    EXPECT_EQ(RaizTemporaria::LeBytes(raiz.Dados() / "FONTE012" / "Relatorio de Erros.Txt"), "da doze\r\n");
}

TEST_F(RelatorioErrosTest, TheViewerIsToldWhichFileToShow) {
    VisorFalso visor;
    s.VisorErros = &visor;
    MostraRelatorioErros(s);
    EXPECT_EQ(visor.vezes, 1);
    EXPECT_EQ(visor.caminhoVisto, Padrao().string());
    // An explicit path replaces the default in RetornoSelecao; the value left there by the first
    // call must not be shown again.
    MostraRelatorioErros(s, "/outro/arquivo.txt");
    EXPECT_EQ(visor.caminhoVisto, "/outro/arquivo.txt");
}

}  // namespace
}  // namespace ledra
