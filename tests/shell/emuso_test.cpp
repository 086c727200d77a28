// The hand-off file: who may hand it over, how its lines are taken (bytes for the rights, the
// system's code page for the texts), and the launcher's writing of it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/Direitos.h"
#include "data/Preferencias.h"
#include "platform/Sessao.h"
#include "shell/EmUso.h"
#include "support/RaizTemporaria.h"

namespace ledra {
namespace {
namespace fs = std::filesystem;
using teste::RaizTemporaria;

// A hand-off file of lines joined by `fim`; line 1 is ignored, lines 6 to 13 empty.
std::string Arquivo(const std::string& raiz, const std::string& codigo, const std::string& nome,
                    const std::string& direitos, const std::string& bit, const std::string& fim = "\r\n") {
    std::string r = "x" + fim + raiz + fim + codigo + fim + nome + fim + direitos + fim;
    for (int i = 6; i <= 13; ++i) r += fim;
    return r + bit + fim;
}

// `Le` puts a file in place and reads it into `dados`, which outlives the call, so the tests look
// at its fields only after an `Aceito`.
class EmUsoTest : public ::testing::Test {
protected:
    fs::path Caminho() const { return raiz.Programa() / "EmUso.Txt"; }
    ResultadoEmUso Le(const std::string& bytes, mode_t modo = 0600) {
        // A new file for every call, so neither the mode nor the content of the previous case
        // carries over.
        fs::remove(Caminho());
        RaizTemporaria::GravaBytes(Caminho(), bytes);
        // Set explicitly because the mode at creation passes through the umask, and the ownership
        // cases depend on the exact bits.
        chmod(Caminho().c_str(), modo);
        return LeArquivoEmUso(Caminho(), dados);
    }
    RaizTemporaria raiz;
    DadosEmUso dados;
};

TEST_F(EmUsoTest, LinesAreTakenAsTheSessionNeedsThem) {
    // The code always comes out four characters long: "ABCDEF" is cut to "ABCD", "AB" gains two
    // spaces. The literal "\xC9" "DUA" is split because D is a hex digit and would otherwise be
    // read as part of the escape.
    struct Caso {
        const char* fim;
        const char* codigo;
        const char* esperado;
    } casos[] = {{"\r\n", "ABCDEF", "ABCD"}, {"\n", "AB", "AB  "}, {"\r\n", "\xC9" "DUA", "ÉDUA"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ASSERT_EQ(Le(Arquivo("/dados/raiz/", c.codigo, "Jos\xE9 Ara\xFAjo", "LC L", "3", c.fim)),
                  ResultadoEmUso::Aceito);
        EXPECT_EQ(dados.pastaRaiz, "/dados/raiz/");
        EXPECT_EQ(dados.codigoUsuario, c.esperado);
        EXPECT_EQ(dados.nomeUsuario, "José Araújo");
        EXPECT_EQ(dados.bitUsuario, "3");
    }
}

TEST_F(EmUsoTest, RightsAreBytesPaddedWithNoAccess) {
    // Command k sits at index k - 1 and company n at index 199 + n, so 199 commands, one filler
    // byte and three companies make 203 bytes.
    std::string direitos(199, 'L');
    direitos += ' ';
    // The explicit length is needed: the first byte is NUL and would end a plain C string at once.
    direitos += std::string("\x00\xFF\x80", 3);  // companies 1 to 3
    direitos[11] = 'c';                          // command 12 in lower case
    ASSERT_EQ(Le(Arquivo("/r/", "U", "N", direitos, "1")), ResultadoEmUso::Aceito);
    ASSERT_EQ(dados.direitos.size(), kTamanhoDireitos);
    // Bytes 0xFF and 0x80 must come back unchanged; taking this line through the code page, as the
    // name is, would alter them.
    EXPECT_EQ(dados.direitos.substr(0, 203), direitos);
    EXPECT_EQ(dados.direitos.find_first_not_of('\0', 203), std::string::npos);

    Sessao s;
    AplicaEmUso(s, dados);
    EXPECT_EQ(s.PastaRaiz, fs::path("/r/"));
    EXPECT_EQ(s.PastaDados, fs::path("/r/Ledra/"));
    // Only the case differs from a granted letter's form here: the lower-case 'c' at index 11
    // gives no access, while the 'L' at index 12 gives 1.
    EXPECT_EQ(AcessoOpcao(s, 12), 0);
    EXPECT_EQ(AcessoOpcao(s, 13), 1);
    EXPECT_EQ(BitEmpresaUsuario(s, 1), "0");
    EXPECT_EQ(BitEmpresaUsuario(s, 2), "1");
    EXPECT_EQ(BitEmpresaUsuario(s, 3), "1");
    EXPECT_EQ(BitEmpresaUsuario(s, 4), "0");  // padded: no bit, whatever the slot

    // A short line: commands without access, companies with no bit set, for every slot.
    const std::string curto = DireitosCompletos("LC");
    ASSERT_EQ(curto.size(), kTamanhoDireitos);
    EXPECT_EQ(curto.substr(0, 200), "LC" + std::string(198, ' '));
    // The company part must be padded with NUL, not spaces: a space is byte 32, which is the bit
    // of slot 3 and would release every padded company to that slot.
    EXPECT_EQ(curto.substr(200), std::string(999, '\0'));
}

TEST_F(EmUsoTest, ReleaseBitsCountFromTheMostSignificant) {
    // Slot b is tested with 1 << (8 - b): slot 2 is 64, slot 3 is 32, slot 8 is 1. Byte 64
    // therefore releases company 12 to slot 2 but not to slot 1.
    struct Caso {
        int empresa;
        unsigned char byte;
        const char* bit;
        const char* liberada;
    } casos[] = {{12, 64, "2", "1"}, {12, 64, "1", "0"}, {5, 32, "3", "1"}, {5, 1, "8", "1"}, {5, 1, "7", "0"}};
    for (const Caso& c : casos) {
        std::string d(199, 'L');
        d.resize(200, ' ');
        // The line ends exactly at the company's byte, index 211 for company 12. For company 5
        // with byte 32 it ends in a space, so trimming the line would lose the release.
        d.resize(200 + static_cast<size_t>(c.empresa), '\0');
        d[199 + static_cast<size_t>(c.empresa)] = static_cast<char>(c.byte);
        ASSERT_EQ(Le(Arquivo("/r/", "U", "N", d, c.bit)), ResultadoEmUso::Aceito);
        Sessao s;
        AplicaEmUso(s, dados);
        EXPECT_EQ(BitEmpresaUsuario(s, c.empresa), c.liberada) << c.empresa << " bit " << c.bit;
    }
}

TEST_F(EmUsoTest, BadOwnFilesAreInvalid) {
    std::string treze = Arquivo("/r/", "U", "N", "L", "1");
    treze.resize(treze.rfind("1\r\n"));  // drop line 14
    treze.resize(treze.size() - 2);      // and the line end of 13
    struct Caso {
        const char* nome;
        std::string bytes;
    } casos[] = {
        {"vazio", ""},
        {"13 linhas", treze},
        {"bit 0", Arquivo("/r/", "U", "N", "L", "0")},
        {"bit 9", Arquivo("/r/", "U", "N", "L", "9")},
        {"bit letra", Arquivo("/r/", "U", "N", "L", "x")},
        {"bit vazio", Arquivo("/r/", "U", "N", "L", "")},
        {"raiz sem separador", Arquivo("/r", "U", "N", "L", "1")},
        {"grande demais", Arquivo("/r/", "U", std::string(70000, 'n'), "L", "1")},
    };
    // `Le` uses its default mode 0600, so the content alone decides and the answer is `Invalido`,
    // not `Estranho`.
    for (const Caso& c : casos) EXPECT_EQ(Le(c.bytes), ResultadoEmUso::Invalido) << c.nome;
}

TEST_F(EmUsoTest, FilesThatAreNotTheUsersOwnAreForeign) {
    const std::string bom = Arquivo("/r/", "U", "N", "L", "1");
    // The same good bytes each time, so only the mode matters: others may read the file (0644),
    // but write permission for group or others makes it foreign.
    EXPECT_EQ(Le(bom, 0600), ResultadoEmUso::Aceito);
    EXPECT_EQ(Le(bom, 0644), ResultadoEmUso::Aceito);
    EXPECT_EQ(Le(bom, 0602), ResultadoEmUso::Estranho);
    EXPECT_EQ(Le(bom, 0620), ResultadoEmUso::Estranho);
    // Gives the absent case and also frees the path, since `create_symlink` fails on an existing
    // name.
    fs::remove(Caminho());
    EXPECT_EQ(LeArquivoEmUso(Caminho(), dados), ResultadoEmUso::Ausente);
    RaizTemporaria::GravaBytes(raiz.Base() / "alvo", bom);
    chmod((raiz.Base() / "alvo").c_str(), 0600);
    // The target is a valid file with mode 0600, so the refusal can only come from the path being
    // a link.
    fs::create_symlink(raiz.Base() / "alvo", Caminho());
    EXPECT_EQ(LeArquivoEmUso(Caminho(), dados), ResultadoEmUso::Estranho);
}

TEST_F(EmUsoTest, UserCodeNamesThePreferenceFile) {
    ASSERT_EQ(Le(Arquivo("/r/", "AB", "N", "L", "1")), ResultadoEmUso::Aceito);
    Sessao s;
    AplicaEmUso(s, dados);
    // The padded code "AB  " is split after its first character, and the two padding spaces stay
    // in the extension.
    EXPECT_EQ(ArquivoPreferencias(s).filename(), "LedraA.B  ");
}

TEST_F(EmUsoTest, LauncherWritesAPrivateFileTheProgramAccepts) {
    DadosEmUso d;
    d.pastaRaiz = "/dados/Ledra Demo";  // the separator is added
    d.codigoUsuario = "DEMO";
    d.nomeUsuario = "Usuário Demonstração";
    d.direitos = std::string(199, 'L') + ' ' + std::string("\x80\x00\xFF", 3);
    d.bitUsuario = "1";
    GravaArquivoEmUso(Caminho(), d);
    struct stat st {};
    ASSERT_EQ(stat(Caminho().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(LeArquivoEmUso(Caminho(), dados), ResultadoEmUso::Aceito);
    EXPECT_EQ(dados.pastaRaiz, "/dados/Ledra Demo/");
    EXPECT_EQ(dados.nomeUsuario, d.nomeUsuario);
    // The 203 bytes given come back padded to the full length, with the NUL of company 2 kept in
    // the middle.
    EXPECT_EQ(dados.direitos, DireitosCompletos(d.direitos));
    // The name is Windows-1252 in the file.
    EXPECT_NE(RaizTemporaria::LeBytes(Caminho()).find("Usu\xE1rio"), std::string::npos);
    // Nothing but the file is left in the folder.
    int arquivos = 0;
    // Each regular file adds one, so a temporary file left by the writer would make the count 2.
    for (const auto& e : fs::directory_iterator(raiz.Programa())) arquivos += e.is_regular_file();
    EXPECT_EQ(arquivos, 1);
}

TEST_F(EmUsoTest, LauncherRefusesWhatTheFileCannotCarry) {
    DadosEmUso base;
    base.pastaRaiz = "/r/";
    base.codigoUsuario = "U";
    base.nomeUsuario = "N";
    base.direitos = "L";
    base.bitUsuario = "1";
    // An earlier file stands in place, so the loop can show that a refusal happens before anything
    // is overwritten.
    RaizTemporaria::GravaBytes(Caminho(), "antigo");
    // Each case spoils one field of a valid `base`. Bytes 10 and 13 are possible slot combinations
    // (10 is 8 + 2, slots 5 and 7), but as raw bytes they would break the rights line. 1200 rights
    // are one more than the 1199 that fit.
    struct Caso {
        const char* nome;
        std::function<void(DadosEmUso&)> muda;
    } casos[] = {
        {"byte 10", [](DadosEmUso& d) { d.direitos = std::string(200, 'L') + '\n'; }},
        {"byte 13", [](DadosEmUso& d) { d.direitos = std::string(200, 'L') + '\r'; }},
        {"bit 0", [](DadosEmUso& d) { d.bitUsuario = "0"; }},
        {"bit 9", [](DadosEmUso& d) { d.bitUsuario = "9"; }},
        {"bit 12", [](DadosEmUso& d) { d.bitUsuario = "12"; }},
        {"nome com quebra", [](DadosEmUso& d) { d.nomeUsuario = "a\nb"; }},
        {"direitos longos", [](DadosEmUso& d) { d.direitos = std::string(1200, 'L'); }},
        // Windows-1252 would carry them as "?": a folder that is not the one given, a name no one has
        {"pasta com emoji", [](DadosEmUso& d) { d.pastaRaiz = "/r/dados 😀/"; }},
        {"nome com letra fora do Windows-1252", [](DadosEmUso& d) { d.nomeUsuario = "Łukasz"; }},
    };
    for (const Caso& c : casos) {
        DadosEmUso d = base;
        c.muda(d);
        EXPECT_FALSE(ValidaEmUso(d).empty()) << c.nome;
        EXPECT_THROW(GravaArquivoEmUso(Caminho(), d), std::runtime_error) << c.nome;
        EXPECT_EQ(RaizTemporaria::LeBytes(Caminho()), "antigo") << c.nome;
    }
}

}  // namespace
}  // namespace ledra
