/*
 * Exercises reading and writing a user's preferences, a text file of 200 lines in which a value is
 * known by its position. The fixture builds a temporary folder tree with a currency file and a
 * session set up to use it; tests then place a preference file, call LePreferencias or
 * GravaPreferencias and check the session or the bytes on disk. Reading is tolerant: a missing,
 * short or malformed value falls back to its default and the rest is still taken. Writing is
 * strict: failures are thrown and the old file must survive. LePreferencias also loads the
 * currency texts, so the currency file affects the slot that remains selected.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "data/Moedas.h"
#include "data/Preferencias.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/DireitosTeste.h"
#include "support/RaizTemporaria.h"

namespace ledra {
namespace {
namespace fs = std::filesystem;
using teste::RaizTemporaria;

// The default session key: the current local month and company 001, so March 2024 gives
// "03/2024-001". The additions are needed because tm_mon counts from 0 and tm_year from 1900.
std::string HojeChave() {
    std::time_t agora = std::time(nullptr);
    std::tm t{};
    localtime_r(&agora, &t);
    char buf[32];  // room for any two ints
    std::snprintf(buf, sizeof buf, "%02d/%04d-001", t.tm_mon + 1, t.tm_year + 1900);
    return buf;
}

// The lines of a preference file as the system writes it, from a few values.
std::vector<std::string> LinhasArquivo(const std::string& chave = "03/2024-007") {
    // Index n holds line n + 1: the key at 0, texts 2 to 10 at 1 to 9, the slot at 10, option i at
    // 10 + i, the row limit at 41 and the model of command c at index c. Tests change entries by
    // these indexes, so the order of the pushes matters.
    std::vector<std::string> l;
    l.push_back("\"" + chave + "\"");
    for (int i = 2; i <= 9; ++i) l.push_back("\"/dados/pasta" + std::to_string(i) + "/\"");
    l.push_back("\"dez\"");
    l.push_back(" 3 ");
    for (int i = 1; i <= 30; ++i) l.push_back(i % 2 ? "Sim" : "N\xE3o");  // odd options on
    l.push_back(" 12000 ");
    for (int c = 42; c <= 199; ++c) {
        char numero[8];
        std::snprintf(numero, sizeof numero, "%03d:", c);
        l.push_back("\"" + std::string(numero) + "/m/modelo" + std::to_string(c) + ".Vts\"");
    }
    return l;
}

// The ending follows the last line as well, so the result doesn't stop in the middle of a line.
std::string Junta(const std::vector<std::string>& linhas, const std::string& fim = "\r\n") {
    std::string r;
    for (const auto& l : linhas) r += l + fim;
    return r;
}

// The session is declared last and so destroyed first, which keeps the objects it points to alive
// for as long as it exists.
class PreferenciasTest : public ::testing::Test {
protected:
    RaizTemporaria raiz;
    ServicoMensagensRoteiro mensagens;
    TerminadorTeste fim;
    Sessao s;

    void SetUp() override {
        Configura(s);
        // A currency file of ten named slots, so that the slot read from the preferences stays.
        std::vector<std::string> moedas;
        // Six lines make a slot, so slot m starts at index 6 * m and the ten slots take 60 lines.
        for (int m = 0; m < 10; ++m)
            for (int i = 0; i < 6; ++i) moedas.push_back("m" + std::to_string(m) + "-" + std::to_string(i));
        moedas[0] = "R$";
        RaizTemporaria::GravaBytes(raiz.Raiz() / "Geral" / "Moedas.Txt", Junta(moedas));
    }

    // Takes the session as a parameter so that a test can set up a second one over the same
    // folders and read back what the first one wrote, with nothing carried over in memory.
    void Configura(Sessao& sessao) {
        raiz.Prepara(sessao);
        sessao.Mensagens = &mensagens;
        sessao.Fim = &fim;
        sessao.CodigoUsuario = "ABCD";
        sessao.BitUsuario = "1";
        // Company 1 is released so that the default key, which ends in 001, stands. Companies 7
        // and 9 are the ones used in the keys that the tests write to files.
        sessao.DireitosUsuario = teste::DireitosLiberando({1, 7, 9});
    }
    // User "ABCD" gives "LedraA.BCD": the first character closes the name and the last three form
    // the extension.
    fs::path Arquivo() const { return raiz.Raiz() / "Usuarios" / "LedraA.BCD"; }
    void GravaArquivo(const std::string& bytes) { RaizTemporaria::GravaBytes(Arquivo(), bytes); }
};

TEST_F(PreferenciasTest, FileNameTakesFirstAndLastThreeCharactersOfTheUser) {
    EXPECT_EQ(ArquivoPreferencias(s), Arquivo());
}

TEST_F(PreferenciasTest, NoFileGivesTheDefaults) {
    // Values unlike the defaults are put in first, so the checks below prove that they are
    // replaced and not merely left unset.
    s.MoedaAtual = 4;
    s.MaxLinhasRelatorio = 5;
    s.Opcionais.fill(true);
    s.ModeloPadraoUsuario[50] = "velho";
    LePreferencias(s);
    EXPECT_EQ(s.ChaveSessao(), HojeChave());
    // Joining an empty part leaves a separator at the end of the path, which the stored folders
    // are expected to have.
    EXPECT_EQ(s.PreferenciasUsuario[2], (raiz.Dados() / "Textos" / "").string());
    for (int i = 3; i <= 9; ++i) EXPECT_EQ(s.PreferenciasUsuario[i], (raiz.Dados() / "Modelos" / "").string());
    EXPECT_EQ(s.PreferenciasUsuario[10], "");
    EXPECT_EQ(s.MoedaAtual, 0);
    for (int i = 1; i <= 30; ++i) {
        bool ligada = i == 3 || i == 4 || i == 7 || i == 8 || i == 9 || i == 11 || i == 12;
        EXPECT_EQ(s.Opcionais[i], ligada) << "option " << i;
    }
    EXPECT_EQ(s.MaxLinhasRelatorio, 8000);
    for (int c = 42; c <= 199; ++c) EXPECT_EQ(s.ModeloPadraoUsuario[c], "");
    // The currency file is read last.
    EXPECT_EQ(s.TextosMoeda[0], "R$");
}

TEST_F(PreferenciasTest, ReadsEveryValueOfAWrittenFileWhateverTheLineEnds) {
    for (const char* fimLinha : {"\r\n", "\n", "\r"}) {
        GravaArquivo(Junta(LinhasArquivo(), fimLinha));
        LePreferencias(s);
        // PrintToString shows the line ending as escapes; the raw characters would be invisible in
        // a failure report.
        SCOPED_TRACE(testing::PrintToString(std::string(fimLinha)));
        EXPECT_EQ(s.ChaveSessao(), "03/2024-007");
        EXPECT_EQ(s.PreferenciasUsuario[2], "/dados/pasta2/");
        EXPECT_EQ(s.PreferenciasUsuario[9], "/dados/pasta9/");
        EXPECT_EQ(s.PreferenciasUsuario[10], "dez");
        EXPECT_EQ(s.MoedaAtual, 3);
        EXPECT_TRUE(s.Opcionais[1]);
        EXPECT_FALSE(s.Opcionais[2]);
        EXPECT_FALSE(s.Opcionais[30]);
        EXPECT_EQ(s.MaxLinhasRelatorio, 12000);
        EXPECT_EQ(s.ModeloPadraoUsuario[42], "/m/modelo42.Vts");
        EXPECT_EQ(s.ModeloPadraoUsuario[199], "/m/modelo199.Vts");
    }
}

TEST_F(PreferenciasTest, WriteThenReadGivesBackEveryValue) {
    // Company 9 is among those the fixture releases; another number would be replaced on reading
    // and the comparison of the texts would fail.
    s.PreferenciasUsuario[1] = "11/2023-009";
    // The accents, the comma and the inner quotes have to survive both the conversion to the
    // file's code page and the quoting.
    s.PreferenciasUsuario[2] = "/home/usuário/Textos, de \"março\"/";
    for (int i = 3; i <= 9; ++i) s.PreferenciasUsuario[i] = "/modelos/" + std::to_string(i) + "/";
    s.PreferenciasUsuario[10] = "elemento dez";
    s.MoedaAtual = 7;
    for (int i = 1; i <= 30; ++i) s.Opcionais[i] = i % 3 == 0;
    s.MaxLinhasRelatorio = 16000;
    // Odd commands have no model, so empty values make the round trip beside filled ones.
    for (int c = 42; c <= 199; ++c) s.ModeloPadraoUsuario[c] = c % 2 ? "" : "/m/Relatório " + std::to_string(c) + ".Vts";
    GravaPreferencias(s);

    Sessao outra;
    Configura(outra);
    LePreferencias(outra);
    EXPECT_EQ(outra.PreferenciasUsuario, s.PreferenciasUsuario);
    EXPECT_EQ(outra.MoedaAtual, 7);
    EXPECT_EQ(outra.Opcionais, s.Opcionais);
    EXPECT_EQ(outra.MaxLinhasRelatorio, 16000);
    EXPECT_EQ(outra.ModeloPadraoUsuario, s.ModeloPadraoUsuario);
}

TEST_F(PreferenciasTest, WritesTwoHundredWindows1252LinesEndingInCrLf) {
    // Fills the session with defaults first, which is where the limit of 8000 and option 3 checked
    // below come from.
    LePreferencias(s);
    s.PreferenciasUsuario[1] = "05/2024-007";
    s.PreferenciasUsuario[2] = "/Relatórios/";
    s.MoedaAtual = 3;
    s.ModeloPadraoUsuario[42] = "/m/Balanço.Vts";
    GravaPreferencias(s);
    std::string bytes = RaizTemporaria::LeBytes(Arquivo());
    // The session holds UTF-8 while the file holds one byte per character, so the accented o has
    // to arrive as F3.
    std::string esperado = "\"05/2024-007\"\r\n\"/Relat\xF3rios/\"\r\n";
    EXPECT_EQ(bytes.substr(0, esperado.size()), esperado);

    std::vector<std::string> linhas;
    size_t a = 0;
    // After the loop, a stands just past the last CR LF. It equals the size of the file only if no
    // unfinished line follows.
    for (size_t b; (b = bytes.find("\r\n", a)) != std::string::npos; a = b + 2) linhas.push_back(bytes.substr(a, b - a));
    EXPECT_EQ(a, bytes.size()) << "every line ends in CR LF";
    // Must stop the test on failure, since the checks below index up to 199.
    ASSERT_EQ(linhas.size(), 200u);
    EXPECT_EQ(linhas[10], " 3 ");
    EXPECT_EQ(linhas[11], "N\xE3o");  // option 1
    EXPECT_EQ(linhas[13], "Sim");     // option 3
    EXPECT_EQ(linhas[41], " 8000 ");
    EXPECT_EQ(linhas[42], "\"042:/m/Balan\xE7o.Vts\"");
    EXPECT_EQ(linhas[43], "\"043:\"");
    EXPECT_EQ(linhas[199], "\"199:\"");
}

TEST_F(PreferenciasTest, AFileCutShortKeepsTheDefaultsOfWhatItLacks) {
    auto linhas = LinhasArquivo();
    // 10 + 1 + 19 = 30 lines, so the cut falls inside the options: 19 comes from the file and 20
    // from the defaults.
    linhas.resize(30);  // ten texts, the slot and options 1 to 19
    GravaArquivo(Junta(linhas));
    LePreferencias(s);
    EXPECT_EQ(s.MoedaAtual, 3);
    EXPECT_TRUE(s.Opcionais[19]);
    EXPECT_FALSE(s.Opcionais[18]);
    // Options 20 to 30 as by default: only 3, 4, 7, 8, 9, 11, 12 are ever on by default.
    for (int i = 20; i <= 30; ++i) EXPECT_FALSE(s.Opcionais[i]) << i;
    EXPECT_EQ(s.MaxLinhasRelatorio, 8000);
    EXPECT_EQ(s.ModeloPadraoUsuario[42], "");
}

TEST_F(PreferenciasTest, EmptyFileAndFolderInItsPlaceGiveTheDefaults) {
    GravaArquivo("");
    LePreferencias(s);
    EXPECT_EQ(s.ChaveSessao(), HojeChave());
    EXPECT_EQ(s.MaxLinhasRelatorio, 8000);

    fs::remove(Arquivo());
    // The path exists but can't be read as a file; this has to count as having no preferences
    // instead of stopping the start-up.
    fs::create_directory(Arquivo());
    LePreferencias(s);
    EXPECT_EQ(s.ChaveSessao(), HojeChave());
}

// Surrounding blanks are dropped but the case of the letters counts. An empty line means off and
// still takes up its place, so later options don't move up.
TEST_F(PreferenciasTest, OptionsAreOnOnlyForExactlySim) {
    auto linhas = LinhasArquivo();
    linhas[11] = "sim";    // option 1
    linhas[12] = " Sim ";  // option 2: surrounding blanks do not matter
    linhas[13] = "SIM";    // option 3
    linhas[14] = "";       // option 4
    GravaArquivo(Junta(linhas));
    LePreferencias(s);
    EXPECT_FALSE(s.Opcionais[1]);
    EXPECT_TRUE(s.Opcionais[2]);
    EXPECT_FALSE(s.Opcionais[3]);
    EXPECT_FALSE(s.Opcionais[4]);
}

// The outer quotes are removed, then the four characters of a prefix such as "042:" are skipped,
// and the rest is the model. The command comes from the line's place alone: "999:" at index 45
// still fills command 45.
TEST_F(PreferenciasTest, ModelLinesAreTakenByPositionFromTheFifthCharacter) {
    auto linhas = LinhasArquivo();
    linhas[42] = "\"042:\"";            // command 42: no model
    linhas[43] = "\"04\"";              // three or four characters: no model
    linhas[44] = "\"0443\"";
    linhas[45] = "\"999:/x/y, z.Vts\"";  // the number is not checked; a comma stays
    linhas[46] = "\"046:/a \"b\".Vts\"";  // between the first and the last quote
    GravaArquivo(Junta(linhas));
    LePreferencias(s);
    EXPECT_EQ(s.ModeloPadraoUsuario[42], "");
    EXPECT_EQ(s.ModeloPadraoUsuario[43], "");
    EXPECT_EQ(s.ModeloPadraoUsuario[44], "");
    EXPECT_EQ(s.ModeloPadraoUsuario[45], "/x/y, z.Vts");
    EXPECT_EQ(s.ModeloPadraoUsuario[46], "/a \"b\".Vts");
}

// The accepted form is a two-digit month from 01 to 12, a slash, four digits, a hyphen and three
// digits. The cases break the month's range, the digit counts, the separators and the total
// length; the last one has the right shape but letters for digits.
TEST_F(PreferenciasTest, AMalformedSessionKeyKeepsTheDefault) {
    for (const char* chave : {"13/2024-007", "00/2024-007", "3/2024-007", "03/2024-07", "03-2024-007",
                              "03/20a4-007", "03/2024-007x", "", "ab/cdef-ghi"}) {
        auto linhas = LinhasArquivo();
        linhas[0] = std::string("\"") + chave + "\"";
        GravaArquivo(Junta(linhas));
        LePreferencias(s);
        EXPECT_EQ(s.ChaveSessao(), HojeChave()) << chave;
        EXPECT_EQ(s.PreferenciasUsuario[2], "/dados/pasta2/") << "the rest is still read";
    }
}

// A slot that isn't a number becomes 0. A limit of zero, a negative one, one that isn't a number
// or one as large as 99999 becomes 8000, while 1 is still accepted. The slot and the limit are
// judged separately: " 3 " is kept beside a refused " 0 ".
TEST_F(PreferenciasTest, ABadRowLimitOrSlotKeepsItsDefault) {
    struct Caso {
        const char* moeda;
        const char* limite;
        int moedaEsperada;
        int limiteEsperado;
    };
    for (const Caso& c : {Caso{" 3 ", " 0 ", 3, 8000}, Caso{"x", "-5 ", 0, 8000}, Caso{"", "abc", 0, 8000},
                          Caso{" 9 ", "99999", 9, 8000}, Caso{"2", "1", 2, 1}, Caso{" 1 ", " 12000 ", 1, 12000}}) {
        auto linhas = LinhasArquivo();
        linhas[10] = c.moeda;
        linhas[41] = c.limite;
        GravaArquivo(Junta(linhas));
        LePreferencias(s);
        EXPECT_EQ(s.MoedaAtual, c.moedaEsperada) << c.moeda;
        EXPECT_EQ(s.MaxLinhasRelatorio, c.limiteEsperado) << c.limite;
        EXPECT_TRUE(s.Opcionais[1]) << "reading goes on after a bad value";
    }
}

// Company 7 isn't in the list, so 5, the lowest one released, takes its place. The month and year
// of the key are kept.
TEST_F(PreferenciasTest, ACompanyNotReleasedGivesWayToTheFirstReleasedOne) {
    s.DireitosUsuario = teste::DireitosLiberando({5, 9});
    GravaArquivo(Junta(LinhasArquivo("03/2024-007")));
    LePreferencias(s);
    EXPECT_EQ(s.ChaveSessao(), "03/2024-005");
}

// With no company to fall back on, reading can't finish. The end of the program reaches the test
// as a SistemaEncerrado exception, which leaves the message open to inspection.
TEST_F(PreferenciasTest, NoReleasedCompanyEndsTheProgram) {
    s.DireitosUsuario = teste::DireitosLiberando({});
    try {
        LePreferencias(s);
        FAIL() << "the program should have ended";
    } catch (const SistemaEncerrado&) {
    }
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_EQ(mensagens.chamadas[0].numero, 0);
    EXPECT_EQ(mensagens.chamadas[0].texto, "Não há empresas disponíveis liberadas para este usuário!!!");
    EXPECT_EQ(mensagens.chamadas[0].tipo, TipoMensagem::Erro);
}

// Slot 3 covers indexes 18 to 23. The other lines are blank, so reading from a wrong offset would
// show in the texts.
TEST_F(PreferenciasTest, TheCurrencySlotOfTheFileSelectsItsTexts) {
    std::vector<std::string> moedas(60, " ");
    for (int i = 0; i < 6; ++i) moedas[18 + i] = "moeda3-" + std::to_string(i);
    RaizTemporaria::GravaBytes(raiz.Raiz() / "Geral" / "Moedas.Txt", Junta(moedas));
    GravaArquivo(Junta(LinhasArquivo()));
    LePreferencias(s);
    EXPECT_EQ(s.MoedaAtual, 3);
    EXPECT_EQ(s.TextosMoeda[0], "moeda3-0");
    EXPECT_EQ(s.TextosMoeda[5], "moeda3-5");
}

TEST_F(PreferenciasTest, AMissingCurrencyFileResetsTheSlotAndAShortOneIsPassedOver) {
    fs::remove(raiz.Raiz() / "Geral" / "Moedas.Txt");
    GravaArquivo(Junta(LinhasArquivo()));
    LePreferencias(s);
    EXPECT_EQ(s.MoedaAtual, 0);
    EXPECT_EQ(s.TextosMoeda[0], "R$");

    // Slot 3 in a file of 20 lines: the reading fails, start-up goes on.
    RaizTemporaria::GravaBytes(raiz.Raiz() / "Geral" / "Moedas.Txt", Junta(std::vector<std::string>(20, "x")));
    s.TextosMoeda[0] = "antes";
    EXPECT_NO_THROW(LePreferencias(s));
    EXPECT_EQ(s.TextosMoeda[0], "antes");
}

// The name built for the user is "LedraA.BCD" but the file on disk is spelt differently. Writing
// has to reuse the name found; on a file system that tells cases apart, a second file would
// otherwise appear beside the first.
TEST_F(PreferenciasTest, FindsAndReplacesTheFileWhateverTheCaseOfItsName) {
    fs::path outro = raiz.Raiz() / "Usuarios" / "LEDRAa.bcd";
    RaizTemporaria::GravaBytes(outro, Junta(LinhasArquivo()));
    LePreferencias(s);
    EXPECT_EQ(s.ChaveSessao(), "03/2024-007");
    s.MaxLinhasRelatorio = 9000;
    GravaPreferencias(s);
    int arquivos = 0;
    for (auto& e : fs::directory_iterator(raiz.Raiz() / "Usuarios")) {
        ++arquivos;
        EXPECT_EQ(e.path().filename(), "LEDRAa.bcd");
    }
    EXPECT_EQ(arquivos, 1) << "no second file, no temporary file left behind";
}

TEST_F(PreferenciasTest, WritingFailuresReachTheCallerAndLeaveTheOldFile) {
    GravaArquivo(Junta(LinhasArquivo()));
    const std::string antes = RaizTemporaria::LeBytes(Arquivo());

    // Renaming a new file over this one would need write permission on the folder alone, so the
    // test asks that the read-only mark of the file itself be respected.
    fs::permissions(Arquivo(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_THROW(GravaPreferencias(s), std::system_error);
    EXPECT_EQ(RaizTemporaria::LeBytes(Arquivo()), antes);

    // fs::remove deletes a folder only when it is empty, so the file has to go first.
    fs::remove(Arquivo());
    fs::remove(raiz.Raiz() / "Usuarios");
    EXPECT_THROW(GravaPreferencias(s), std::system_error);
    EXPECT_FALSE(fs::exists(raiz.Raiz() / "Usuarios")) << "the folder is not created";
}

// A write cut off part-way (the disk refuses more bytes) leaves the old file whole and no
// temporary file beside it.
TEST_F(PreferenciasTest, AnInterruptedWriteKeepsTheOldFile) {
    GravaArquivo(Junta(LinhasArquivo()));
    const std::string antes = RaizTemporaria::LeBytes(Arquivo());
    s.PreferenciasUsuario[2] = "/outra/pasta/de/textos/";
    struct rlimit original {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that the code can report.
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit curto = original;
    // The 158 model lines take at least 8 bytes each, so a whole file far exceeds 300 bytes and
    // the write has to break off. Lowering just the soft limit allows it to be raised again
    // afterwards.
    curto.rlim_cur = 300;  // the new file stops after 300 bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &curto), 0);
    bool falhou = false;
    try {
        GravaPreferencias(s);
    } catch (const std::system_error&) {
        // Noted here and checked later, so that the limit and the signal handling, which apply to
        // the whole process, are restored before any check runs.
        falhou = true;
    }
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, sinal);
    EXPECT_TRUE(falhou);
    EXPECT_EQ(RaizTemporaria::LeBytes(Arquivo()), antes);
    for (const auto& e : fs::directory_iterator(Arquivo().parent_path()))
        EXPECT_EQ(e.path().filename(), Arquivo().filename()) << "temporary file left behind";
}

// Each CR or LF inside a value is written as one blank, so "\r\n" leaves two. Left as it was, the
// break in text 10 would push the slot, the options and the limit down a line; the check on the
// limit guards against that.
TEST_F(PreferenciasTest, ALineBreakInsideAValueCannotShiftTheLines) {
    LePreferencias(s);
    s.PreferenciasUsuario[10] = "duas\nlinhas";
    s.ModeloPadraoUsuario[42] = "/a\r\nb";
    GravaPreferencias(s);
    Sessao outra;
    Configura(outra);
    LePreferencias(outra);
    EXPECT_EQ(outra.PreferenciasUsuario[10], "duas linhas");
    EXPECT_EQ(outra.ModeloPadraoUsuario[42], "/a  b");
    EXPECT_EQ(outra.MaxLinhasRelatorio, s.MaxLinhasRelatorio);
}

}  // namespace
}  // namespace ledra
