// The SPED writer and the routines under it: field cleaning, the ISO-8859-1 encoder, the atomic
// streaming file, the counts, block closings and block 9.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text/Codificacao.h"
#include "support/RaizTemporaria.h"
#include "taxfiles/Sped.h"

namespace ledra::teste {
namespace {

std::string Le(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

size_t Arquivos(const std::filesystem::path& pasta) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(pasta)) ++n;
    return n;
}

TEST(Iso88591, NenhumByteEntre0x80e0x9FEAsSubstituicoesDoLeiaute) {
    // Every code point from U+0000 to U+2FFF: the encoder never writes a byte from 0x80 to 0x9F.
    std::u32string todos;
    for (char32_t c = 1; c < 0x3000; ++c)
        if (c < 0xD800) todos.push_back(c);
    for (unsigned char b : texto::ParaIso88591(texto::DeCodigos(todos))) EXPECT_FALSE(b >= 0x80 && b <= 0x9F);
    EXPECT_EQ(texto::ParaIso88591("“Ação” ‘x’ – — … € \xC2\x85"), std::string(" A\xE7\xE3o  'x' - - ... ? ?"));
    EXPECT_EQ(texto::DeIso88591("A\xE7\xE3o"), "Ação");
    // A file with a byte from 0x80 to 0x9F is Windows-1252.
    EXPECT_EQ(texto::DeIso88591OuWindows1252("\x93x\x94 \xE7"), "“x” ç");
}

TEST(Sped, CampoLimpoDeBarrasEControles) {
    EXPECT_EQ(sped::LimpaCampo("A|B\tC\x7F" "D\xC2\x90" "E"), "A B C D E");
    std::string linha;
    sped::AcrescentaCampo(linha, "VENDA | “NF” Ção");
    EXPECT_EQ(linha, std::string("VENDA    NF  \xC7\xE3o"));
    EXPECT_EQ(sped::Valor(1234.5), "1234,50");
    EXPECT_EQ(sped::Valor(0), "0,00");
    EXPECT_EQ(sped::UltimoDia(2, 2024), "29022024");
    EXPECT_EQ(sped::UltimoDia(2, 2023), "28022023");
    EXPECT_EQ(sped::PrimeiroDia(3, 2014), "01032014");
}

// The worked count: blocks of 4, 4 and 3 lines give 29 lines, with the total in I030 and J900.
TEST(Sped, ContagemDoExemploEPosicaoDoTotal) {
    RaizTemporaria raiz;
    const auto destino = raiz.Base() / "saida.txt";
    sped::EscritorSped e;
    ASSERT_TRUE(e.Abre(destino));
    e.Inicia("0000").Campo("LECD").Termina();
    e.Inicia("0001").Campo("0").Termina();
    e.Inicia("0007").Campo("").Campo("").Termina();
    e.FechaBloco('0');
    e.Inicia("I001").Campo("0").Termina();
    e.Inicia("I010").Campo("G").Campo("7.00").Termina();
    // A history that holds the old placeholder text stays as it is.
    e.Inicia("I030").Campo("TERMO").CampoTotal().Campo("x.:y.:w.:z.:").Termina();
    e.FechaBloco('I');
    e.Inicia("J001").Campo("0").Termina();
    e.Inicia("J900").Campo("TERMO DE ENCERRAMENTO").CampoTotal().Termina();
    e.FechaBloco('J');
    e.GravaBloco9();
    EXPECT_EQ(e.TotalLinhas(), 29);
    ASSERT_TRUE(e.Conclui());
    const std::string s = Le(destino);
    EXPECT_NE(s.find("|0990|4|\r\n"), std::string::npos);
    EXPECT_NE(s.find("|I030|TERMO|29|x.:y.:w.:z.:|\r\n"), std::string::npos);
    EXPECT_NE(s.find("|J900|TERMO DE ENCERRAMENTO|29|\r\n"), std::string::npos);
    EXPECT_NE(s.find("|9900|I030|1|\r\n|9900|I990|1|\r\n|9900|J001|1|"), std::string::npos);
    EXPECT_NE(s.find("|9900|9001|1|\r\n|9900|9900|15|\r\n|9900|9990|1|\r\n|9900|9999|1|\r\n|9990|18|\r\n|9999|29|\r\n"),
              std::string::npos);
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 29);
    EXPECT_EQ(Arquivos(raiz.Base()), 3u);  // Raiz, Programa and the file: no work file left
}

TEST(Sped, FormaSemBarrasExternasENoveMilENovecentosDeCincoCampos) {
    RaizTemporaria raiz;
    const auto destino = raiz.Base() / "manad.txt";
    sped::EscritorSped e(sped::FormaLinha::SemBarrasExternas, sped::Forma9900::CincoCampos);
    ASSERT_TRUE(e.Abre(destino));
    e.Inicia("0000").Campo("A").Campo("B").Termina();
    e.GravaBloco9();
    ASSERT_TRUE(e.Conclui());
    const std::string s = Le(destino);
    EXPECT_EQ(s.substr(0, 10), "0000|A|B\r\n");
    EXPECT_NE(s.find("9900|0000|1||\r\n"), std::string::npos);
    EXPECT_NE(s.find("9999|9\r\n"), std::string::npos);
}

TEST(Sped, FalhaOuDesistenciaDeixamOArquivoAnterior) {
    RaizTemporaria raiz;
    const auto destino = raiz.Base() / "saida.txt";
    RaizTemporaria::GravaBytes(destino, "antigo");
    {
        sped::EscritorSped e;
        ASSERT_TRUE(e.Abre(destino));
        e.SimulaFalhaApos(100);
        for (int i = 0; i < 50; ++i) e.Inicia("I250").Campo("linha").Termina();
        EXPECT_TRUE(e.Falhou());
        EXPECT_FALSE(e.Conclui());
    }
    {
        sped::EscritorSped e;
        ASSERT_TRUE(e.Abre(destino));
        e.Inicia("0000").Termina();
        e.Descarta();
    }
    EXPECT_EQ(Le(destino), "antigo");
    EXPECT_EQ(Arquivos(raiz.Base()), 3u);

    // The streaming file: a large content in chunks, put in place whole.
    texto::GravadorAtomico g(1024);
    ASSERT_TRUE(g.Abre(destino));
    std::string grande(5000, 'x');
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(g.Escreve(grande));
    EXPECT_EQ(Le(destino), "antigo");
    ASSERT_TRUE(g.Conclui());
    EXPECT_EQ(Le(destino).size(), 500000u);
}

}  // namespace
}  // namespace ledra::teste
