// The user's entry settings file: its name, first use, failed reads, several writers, options.
#include <gtest/gtest.h>

#include "entries/ConfiguracaoUsuario.h"
#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "support/RaizTemporaria.h"

namespace ledra {
namespace {

using teste::RaizTemporaria;

// The code is padded with zeros to four characters, then its first character goes before the dot
// and the other three after it: "12" becomes "0012" and gives Usovts0.012, while "A1b2" keeps its
// letter case. An empty code, one longer than four characters, or one holding a slash, a dot or a
// space gives an empty path.
TEST(ArquivoUsuario, NomeVemDoCodigo) {
    const std::filesystem::path raiz = "/dados";
    struct Caso {
        const char* codigo;
        const char* arquivo;  // "" when refused
    } casos[] = {
        {"0012", "/dados/Usuarios/Usovts0.012"},
        {"12", "/dados/Usuarios/Usovts0.012"},
        {"A1b2", "/dados/Usuarios/UsovtsA.1b2"},
        {"../1", ""},
        {"a/b", ""},
        {"", ""},
        {"12345", ""},
        {"1 2", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(ConfiguracaoUsuario::ArquivoUsuario(raiz, c.codigo), std::filesystem::path(c.arquivo));
    }
}

class ConfiguracaoTeste : public ::testing::Test {
protected:
    // The path that both "0012" and "12" lead to; tests in this fixture write and read it directly
    // to check the object against the disk.
    std::filesystem::path Arquivo() const { return raiz.Raiz() / "Usuarios" / "Usovts0.012"; }
    RaizTemporaria raiz;
};

TEST_F(ConfiguracaoTeste, PrimeiroUsoCriaPastaEArquivo) {
    // The folder goes too, so that Carrega has to create it before it can write the default file.
    std::filesystem::remove_all(raiz.Raiz() / "Usuarios");
    ConfiguracaoUsuario c(raiz.Raiz(), "0012");
    EXPECT_TRUE(c.Carrega());
    ASSERT_TRUE(std::filesystem::exists(Arquivo()));
    EXPECT_EQ(c.Opcoes, OpcoesFicha{});
    // A new user's card: document, centre boxes and second histories off, posted on insert.
    EXPECT_TRUE(c.Opcoes.DesativaDocumento && c.Opcoes.DesativaCentros && c.Opcoes.DesativaHistorico2);
    EXPECT_TRUE(c.Opcoes.ContabilizaInsercao);
    // Read with the workbook class rather than a second ConfiguracaoUsuario, so the cells on disk
    // are checked and not the object's own view of them.
    planilha::Pasta p;
    int tipo = 0;
    p.Read(Arquivo(), tipo);
    EXPECT_EQ(p.NumberRC(13, 1), 5);
    EXPECT_EQ(p.TextRC(21, 2), "inibir CCU");
    // An option that is on is stored as -1; this cell is the one DesativaCentros is read from.
    EXPECT_EQ(p.NumberRC(21, 1), -1);
    EXPECT_EQ(p.TextRC(31, 2), "Coluna Mês");  // the draft editor's widths
    EXPECT_EQ(p.NumberRC(45, 3), 283);
    EXPECT_EQ(p.TextRC(4, 2), "Código Débito");
}

// An unreadable file makes Carrega return false and leaves the options at their defaults. The
// bytes are compared, since the file must stay exactly as it was.
TEST_F(ConfiguracaoTeste, LeituraFalhaDeixaOArquivo) {
    const std::string lixo = "{isto não é uma pasta";
    RaizTemporaria::GravaBytes(Arquivo(), lixo);
    ConfiguracaoUsuario c(raiz.Raiz(), "0012");
    EXPECT_FALSE(c.Carrega());
    EXPECT_EQ(c.Opcoes, OpcoesFicha{});
    EXPECT_EQ(RaizTemporaria::LeBytes(Arquivo()), lixo);
    // Nor does a save put the built-in values over it.
    EXPECT_FALSE(c.Grava(ConfiguracaoUsuario::Parte::CamposFixos));
    EXPECT_EQ(RaizTemporaria::LeBytes(Arquivo()), lixo);
}

TEST_F(ConfiguracaoTeste, CodigoInvalidoNaoTocaEmArquivo) {
    ConfiguracaoUsuario c(raiz.Raiz(), "../x");
    EXPECT_FALSE(c.Carrega());
    EXPECT_FALSE(c.Grava(ConfiguracaoUsuario::Parte::Opcoes));
    // is_empty throws when the folder does not exist, so this relies on the temporary root having
    // made it.
    EXPECT_TRUE(std::filesystem::is_empty(raiz.Raiz() / "Usuarios"));
}

// Both objects load before either saves, so each one's copy of the other's part is out of date.
// Grava must therefore write only the part it is given and leave the rest of the file as it
// stands.
TEST_F(ConfiguracaoTeste, DoisGravadoresGuardamAsLinhasUmDoOutro) {
    ConfiguracaoUsuario ficha(raiz.Raiz(), "0012"), rascunho(raiz.Raiz(), "0012");
    ASSERT_TRUE(ficha.Carrega());
    ASSERT_TRUE(rascunho.Carrega());

    ficha.SetFixo(1, true);
    ficha.SetValorFixo(1, 15.0);
    ficha.SetFixo(2, true);
    ficha.SetValorFixo(2, std::string("NF 123"));
    ficha.SetFixo(5, true);
    ficha.SetCentrosFixos(1, {{"01.001", "Um", 50, 25}, {"01.002", "Dois", 50, 25}});
    ficha.SetCentrosFixos(2, {{"02.001", "Três", 100, 50}});
    ASSERT_TRUE(ficha.Grava(ConfiguracaoUsuario::Parte::CamposFixos));

    rascunho.SetLarguraRascunho(3, 999);
    rascunho.Opcoes.FormatoTexto = 1;
    ASSERT_TRUE(rascunho.Grava(ConfiguracaoUsuario::Parte::LargurasRascunho));
    ASSERT_TRUE(rascunho.Grava(ConfiguracaoUsuario::Parte::Opcoes));

    ficha.SetCentrosFixos(1, {{"01.001", "Um", 100, 50}});  // a shorter kept split replaces the longer one
    // This object still holds the format and widths it loaded at the start, so writing more than
    // the kept fields would undo the 1 and the 999 saved by the other one. The row for "01.002"
    // must also disappear from the file.
    ASSERT_TRUE(ficha.Grava(ConfiguracaoUsuario::Parte::CamposFixos));

    // The short code pads to the same file name, and a new object can only know what reached the
    // disk.
    ConfiguracaoUsuario lida(raiz.Raiz(), "12");
    ASSERT_TRUE(lida.Carrega());
    EXPECT_TRUE(lida.Fixo(1));
    EXPECT_DOUBLE_EQ(lida.ValorFixoNumero(1), 15);
    EXPECT_EQ(lida.ValorFixoTexto(2), "NF 123");
    EXPECT_TRUE(lida.Fixo(5));
    EXPECT_FALSE(lida.Fixo(3));
    EXPECT_EQ(lida.CentrosFixos(1), (std::vector<LinhaCentroFixo>{{"01.001", "Um", 100, 50}}));
    EXPECT_EQ(lida.CentrosFixos(2), (std::vector<LinhaCentroFixo>{{"02.001", "Três", 100, 50}}));
    EXPECT_EQ(lida.LarguraRascunho(3), 999);
    // Column 4 was never set, so it keeps its default width beside the changed column 3.
    EXPECT_EQ(lida.LarguraRascunho(4), 850);
    EXPECT_EQ(lida.Opcoes.FormatoTexto, 1);  // the card's kept-field save did not put back its old options
}

// Any nonzero cell reads as on, so the 2 in rows 14 and 18 counts like -1. Rows 15 and 21 are set
// to 0 because those options are on by default, which proves the cells are really read.
TEST_F(ConfiguracaoTeste, OpcoesLidasDaPlanilha) {
    planilha::Pasta p = ConfiguracaoUsuario::PastaPadrao();
    p.SetNumberRC(13, 1, 5);
    p.SetNumberRC(14, 1, 2);    // SoCentroZero
    p.SetNumberRC(15, 1, 0);    // ContabilizaInsercao
    p.SetNumberRC(17, 1, -1);   // PermiteDiferenca
    p.SetNumberRC(18, 1, 2);    // CopiaHistorico
    p.SetNumberRC(21, 1, 0);    // DesativaCentros
    p.SetNumberRC(25, 1, -1);   // DesativaConta
    p.Write(Arquivo(), planilha::TipoArquivoPasta);
    ConfiguracaoUsuario c(raiz.Raiz(), "0012");
    ASSERT_TRUE(c.Carrega());
    EXPECT_EQ(c.Opcoes.FormatoTexto, 5);
    EXPECT_TRUE(c.Opcoes.SoCentroZero);
    EXPECT_FALSE(c.Opcoes.ContabilizaInsercao);
    EXPECT_TRUE(c.Opcoes.PermiteDiferenca);
    EXPECT_TRUE(c.Opcoes.CopiaHistorico);
    EXPECT_FALSE(c.Opcoes.DesativaCentros);
    EXPECT_TRUE(c.Opcoes.DesativaConta);

    // Saved back as -1 and 0.
    ASSERT_TRUE(c.Grava(ConfiguracaoUsuario::Parte::Opcoes));
    // The raw cells are checked because a 2 left in row 14 would also load as on; only here does
    // it show that the save turned it into -1.
    planilha::Pasta q;
    int tipo = 0;
    q.Read(Arquivo(), tipo);
    EXPECT_EQ(q.NumberRC(14, 1), -1);
    EXPECT_EQ(q.NumberRC(15, 1), 0);
    EXPECT_EQ(q.NumberRC(13, 1), 5);
}

// A fraction within the range is brought to a whole number, 2.4 giving 2, and 9 lies outside the
// range and gives the default 5.
TEST_F(ConfiguracaoTeste, FormatoForaDaFaixaFicaNoPadrao) {
    planilha::Pasta p = ConfiguracaoUsuario::PastaPadrao();
    p.SetNumberRC(13, 1, 2.4);
    p.Write(Arquivo(), planilha::TipoArquivoPasta);
    ConfiguracaoUsuario c(raiz.Raiz(), "0012");
    c.Carrega();
    EXPECT_EQ(c.Opcoes.FormatoTexto, 2);
    p.SetNumberRC(13, 1, 9);
    p.Write(Arquivo(), planilha::TipoArquivoPasta);
    // The same object is loaded again while holding 2, so the 5 shows that a bad value falls back
    // to the default and not to the format read before.
    c.Carrega();
    EXPECT_EQ(c.Opcoes.FormatoTexto, 5);
}

// The session hands out the same object as long as the user code stays the same, so an option
// changed through one reference is seen by the next call without a save.
TEST_F(ConfiguracaoTeste, UmObjetoPorUsuarioNaSessao) {
    Sessao s;
    raiz.Prepara(s);
    s.CodigoUsuario = "0012";
    auto& a = ConfiguracaoDoUsuario(s);
    a.Opcoes.PermiteDiferenca = false;
    EXPECT_EQ(&ConfiguracaoDoUsuario(s), &a);
    EXPECT_FALSE(ConfiguracaoDoUsuario(s).Opcoes.PermiteDiferenca);
    // Another user gets an object of its own: the first one's goes, so its file name is taken now.
    const auto arquivoDoPrimeiro = a.Arquivo();
    // From the next call on, the reference taken above must not be used.
    s.CodigoUsuario = "0013";
    EXPECT_NE(ConfiguracaoDoUsuario(s).Arquivo(), arquivoDoPrimeiro);
}

}  // namespace
}  // namespace ledra
