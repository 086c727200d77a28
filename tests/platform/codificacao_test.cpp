/*
 * Exercises the text layer from single characters up to whole files. The first tests convert
 * between UTF-8 and the single-byte pages Windows-1252 and CP860, then come string functions that
 * count characters instead of bytes, and line splitting. The file tests combine these in a
 * temporary folder: Grava and Le handle raw bytes, so what GravaArquivoTexto stores and what
 * LeArquivoTexto decodes can each be checked without relying on the other.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/Codificacao.h"

namespace fs = std::filesystem;
using namespace ledra::texto;

namespace {

std::string TodosOsBytes() {
    std::string b;
    for (int i = 0; i < 256; ++i) b.push_back(static_cast<char>(i));
    return b;
}

std::string Le(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Binary mode keeps CR, LF and undefined bytes exactly as given, which the line-end and code page
// tests depend on.
void Grava(const fs::path& p, std::string_view bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PastaTemporaria : public ::testing::Test {
protected:
    fs::path pasta;
    void SetUp() override {
        char modelo[] = "/tmp/ledra-codificacao-XXXXXX";
        pasta = mkdtemp(modelo);
    }
    void TearDown() override { fs::remove_all(pasta); }
    // Counts the direct entries of the folder, subfolders included but not what is inside them, so
    // a leftover temporary file would raise the number.
    size_t Arquivos() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(pasta)) ++n;
        return n;
    }
};

}  // namespace

TEST(Windows1252, EveryByteRoundTrips) {
    const std::string bytes = TodosOsBytes();
    const std::string utf8 = DeWindows1252(bytes);
    EXPECT_EQ(ParaWindows1252(utf8), bytes);
    // Bytes from 0x80 up take two or three bytes in UTF-8, so the string is longer than 256 bytes
    // yet still 256 characters.
    EXPECT_EQ(Comprimento(utf8), 256u);
    // Repeats the trip one byte at a time, so that no neighbour can influence the result and a
    // failure names the byte.
    for (int b = 0; b < 256; ++b) {
        const std::string um(1, static_cast<char>(b));
        ASSERT_EQ(ParaWindows1252(DeWindows1252(um)), um) << b;
    }
}

TEST(Windows1252, KnownCharacters) {
    EXPECT_EQ(DeWindows1252("\x80"), "€");
    EXPECT_EQ(DeWindows1252("\x86\x91"), "†‘");
    // The a after ç is written \x61 because a hex escape takes in every hex digit that follows:
    // \xe7a would be read as one number.
    EXPECT_EQ(DeWindows1252("Lan\xe7\x61mentos do m\xeas de Mar\xe7o"), "Lançamentos do mês de Março");
    // The five bytes Windows leaves undefined become the C1 controls of the same value.
    EXPECT_EQ(DeWindows1252("\x81\x8d\x8f\x90\x9d"), "\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(ParaWindows1252("ação"), "a\xe7\xe3o");
    EXPECT_EQ(ByteWindows1252(U'€'), 0x80);
    // Byte 0x80 is taken by the euro sign, so U+0080 has no byte of its own and gives -1, unlike
    // U+0081, which maps to 0x81.
    EXPECT_EQ(ByteWindows1252(U'\u0080'), -1);
    EXPECT_EQ(CodigoWindows1252(0x9F), U'Ÿ');
}

TEST(Windows1252, CharacterOutsideTheCodePageBecomesQuestionMarkAndTheRestFollows) {
    EXPECT_EQ(ParaWindows1252("a→b"), "a?b");
    // One question mark stands for each character, not each byte: the two ideographs take six
    // bytes in UTF-8 and give two marks.
    EXPECT_EQ(ParaWindows1252("日本 ok"), "?? ok");
    EXPECT_EQ(ParaWindows1252("x\xff\xfey"), "x??y");  // bytes that are not UTF-8
    EXPECT_EQ(ParaWindows1252("\xc3"), "?");          // a sequence cut at the end
}

TEST(Cp860, DecodesThePortugueseLetters) {
    EXPECT_EQ(DeCp860("\x80\x87\x84\x8e\x86\x8f\x90\x91\x81\x99\x9f\x8c"), "ÇçãÃÁÂÉÀüÕÓÔ");
    EXPECT_EQ(DeCp860("S\x8eO PAULO - A\x80\x8eO"), "SÃO PAULO - AÇÃO");
    EXPECT_EQ(DeCp860("\xa0\xa1\xa2\xa3\x82\x83\x88\x89\x8b\x93\x94\x96\x9a\x85"), "áíóúéâêÊÍôõÚÜà");
    EXPECT_EQ(DeCp860("\xb3\xc4\xda\xdb\xe1\xf8\xff"), "│─┌█ß°\u00A0");
    EXPECT_EQ(DeCp860("abc 123"), "abc 123");
}

TEST(Cp860, EveryByteRoundTrips) {
    const std::string bytes = TodosOsBytes();
    EXPECT_EQ(ParaCp860(DeCp860(bytes)), bytes);
    EXPECT_EQ(ParaCp860("€ ação"), "? a\x87\x84o");
}

TEST(Caracteres, LengthAndPositionsCountCharacters) {
    EXPECT_EQ(Comprimento("ação"), 4u);
    EXPECT_EQ(Comprimento(""), 0u);
    // Positions start at 1: n is the third character, ç the fourth, a the fifth. The result has
    // three characters but four bytes.
    EXPECT_EQ(Meio("Lançamentos", 3, 3), "nça");
    EXPECT_EQ(Meio("ação", 2), "ção");
    EXPECT_EQ(Meio("ação", 9, 2), "");
    // A start below 1 counts as 1 without using up any of the length, so two characters still come
    // back.
    EXPECT_EQ(Meio("ação", 0, 2), "aç");
    EXPECT_EQ(Meio("ação", 3, 0), "");
    EXPECT_EQ(Esquerda("ação", 2), "aç");
    EXPECT_EQ(Esquerda("ação", 10), "ação");
    EXPECT_EQ(Esquerda("ação", 0), "");
    EXPECT_EQ(Direita("ação", 2), "ão");
    EXPECT_EQ(Direita("ação", 10), "ação");
    EXPECT_EQ(Direita("ação", -1), "");
}

TEST(Caracteres, CaseOfAccentedLettersIsBuiltIn) {
    EXPECT_EQ(Maiusculas("março"), "MARÇO");
    // ÿ is the odd one: its capital Ÿ is U+0178, outside the block where the other pairs here lie
    // 0x20 apart.
    EXPECT_EQ(Maiusculas("ãõáéíóúâêôàçü ÿ"), "ÃÕÁÉÍÓÚÂÊÔÀÇÜ Ÿ");
    EXPECT_EQ(Minusculas("ÃÕÁÉÍÓÚÂÊÔÀÇÜ Ÿ"), "ãõáéíóúâêôàçü ÿ");
    EXPECT_EQ(Maiusculas("œšž"), "ŒŠŽ");
    // × and ÷ are also 0x20 apart, like À and à, but are not letters and must not be swapped. ß
    // and µ stay too, having no single capital in Windows-1252.
    EXPECT_EQ(Maiusculas("1,5 × 2 ÷ 3 ß µ"), "1,5 × 2 ÷ 3 ß µ");
    EXPECT_EQ(Minusculas("x\xffY"), "x\xffy");  // malformed bytes stay as they were
}

TEST(Linhas, AnyLineEnd) {
    EXPECT_EQ(DivideLinhas("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(DivideLinhas("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(DivideLinhas("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    // Only CR followed by LF is one line end. In the reverse order they are two, with an empty
    // line between them.
    EXPECT_EQ(DivideLinhas("a\n\rb"), (std::vector<std::string>{"a", "", "b"}));
    // A line end closes a line and does not open another, so empty text has no lines while a lone
    // CR LF has one empty line.
    EXPECT_EQ(DivideLinhas(""), (std::vector<std::string>{}));
    EXPECT_EQ(DivideLinhas("\r\n"), (std::vector<std::string>{""}));
}

TEST_F(PastaTemporaria, WritesWindows1252WithCrLfAndReadsItBack) {
    const fs::path arquivo = pasta / "Moedas.Txt";
    const std::vector<std::string> linhas = {"R$", "Real", "", "Descrição com \"aspas\", vírgula", "€ →"};
    ASSERT_TRUE(GravaArquivoTexto(arquivo, linhas));
    // The last line gets its CR LF too. The euro is stored as the single byte 0x80, and the arrow,
    // absent from the page, as a question mark, which is what reading then returns.
    EXPECT_EQ(Le(arquivo), "R$\r\nReal\r\n\r\nDescri\xe7\xe3o com \"aspas\", v\xedrgula\r\n\x80 ?\r\n");
    auto lido = LeArquivoTexto(arquivo);
    ASSERT_TRUE(lido.ok());
    EXPECT_EQ(lido.linhas, (std::vector<std::string>{"R$", "Real", "", "Descrição com \"aspas\", vírgula", "€ ?"}));
    EXPECT_EQ(Arquivos(), 1u);  // no temporary file left behind
}

TEST_F(PastaTemporaria, ReadsEveryByteAndEveryLineEnd) {
    const fs::path arquivo = pasta / "x.txt";
    Grava(arquivo, "um\ndois\rtr\xeas\r\n\x81\x8f\x90");
    auto lido = LeArquivoTexto(arquivo);
    ASSERT_TRUE(lido.ok());
    EXPECT_EQ(lido.linhas, (std::vector<std::string>{"um", "dois", "três", "\u0081\u008F\u0090"}));

    // Byte 0x8E is Ã in CP860 but Ž in Windows-1252, so this passes only if the page argument is
    // used.
    Grava(arquivo, "S\x8eO\r\n");
    EXPECT_EQ(LeArquivoTexto(arquivo, CodigoPagina::Cp860).linhas, std::vector<std::string>{"SÃO"});
    Grava(arquivo, "");
    lido = LeArquivoTexto(arquivo);
    EXPECT_TRUE(lido.ok());
    EXPECT_TRUE(lido.linhas.empty());
}

TEST_F(PastaTemporaria, MissingIsToldFromUnreadable) {
    auto ausente = LeArquivoTexto(pasta / "nao-existe.txt");
    EXPECT_EQ(ausente.estado, EstadoLeitura::Ausente);
    EXPECT_EQ(LeArquivoTexto(pasta / "sem-pasta" / "x.txt").estado, EstadoLeitura::Ausente);

    // Something exists under this name but cannot be read as a file, so the state must differ from
    // a missing one.
    fs::create_directory(pasta / "pasta.txt");
    auto pastaNoLugar = LeArquivoTexto(pasta / "pasta.txt");
    EXPECT_EQ(pastaNoLugar.estado, EstadoLeitura::Ilegivel);
    EXPECT_TRUE(pastaNoLugar.erro);

    // A plain file stands where a folder is needed. The system reports this with a different error
    // from a missing name, yet it counts as missing too.
    Grava(pasta / "arquivo", "x");
    EXPECT_EQ(LeArquivoTexto(pasta / "arquivo" / "x.txt").estado, EstadoLeitura::Ausente);

    if (::geteuid() != 0) {  // root reads whatever the permissions say
        Grava(pasta / "fechado.txt", "x");
        fs::permissions(pasta / "fechado.txt", fs::perms::none);
        EXPECT_EQ(LeArquivoTexto(pasta / "fechado.txt").estado, EstadoLeitura::Ilegivel);
    }
}

TEST_F(PastaTemporaria, AFailedWriteLeavesTheOldFileWhole) {
    const fs::path arquivo = pasta / "Preferencias";
    ASSERT_TRUE(GravaArquivoTexto(arquivo, {"antigo"}));
    ::chmod(arquivo.c_str(), 0640);
    ASSERT_TRUE(GravaArquivoTexto(arquivo, {"novo", "texto"}));
    EXPECT_EQ(Le(arquivo), "novo\r\ntexto\r\n");
    // A file moved into place by rename brings its own permissions, so the old 0640 has to be
    // carried over to the new one.
    EXPECT_EQ(fs::status(arquivo).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);  // kept

    // A folder with something in it stands where the file should go: the rename fails.
    const fs::path ocupado = pasta / "ocupado";
    fs::create_directories(ocupado / "dentro");
    std::error_code erro;
    EXPECT_FALSE(GravaArquivoTexto(ocupado, {"x"}, &erro));
    EXPECT_TRUE(erro);
    EXPECT_TRUE(fs::is_directory(ocupado / "dentro"));

    // Writing does not create missing parent folders.
    EXPECT_FALSE(GravaArquivoTexto(pasta / "sem-pasta" / "x.txt", {"x"}, &erro));
    EXPECT_TRUE(erro);

    EXPECT_EQ(Le(arquivo), "novo\r\ntexto\r\n");
    EXPECT_EQ(Arquivos(), 2u);  // the file and the folder: no temporary left
}
