// The merge of the books' MANAD file with the payroll's: the lines kept, block 9 rebuilt from the
// lines written, the counts of the window, and the destinations refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/Codificacao.h"
#include "support/RaizTemporaria.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/ValidadorSped.h"
#include "taxfiles/ManadMescla.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

// Blocks 0 and I of the books' file, as the merged file keeps them.
const std::string kBlocos0eI =
    "0000|EMPRESA EXEMPLO LTDA|12345678000190||||SP|123456789110||||0|01012006|31122006|003|61|1\r\n"
    "0001|0\r\n"
    "0990|3\r\n"
    "I001|0\r\n"
    "I005|G|\r\n"
    "I050|01012006|1|A|4|1.1.01.0001|1.1.01|Caixa\r\n"
    "I990|4\r\n";
const std::string kManad = kBlocos0eI + "9001|0\r\n9900|0000|1\r\n9999|15\r\n";

// A payroll file of another program: LF line ends, a Latin-1 byte, a lower-case "k" line, a kind
// outside the usual eight, and a line in its block 9 that must never be read.
const std::string kFolha =
    "0000|FOLHA|12345678000190\n"
    "K001|0\n"
    "K050|Jos\xe9|1\n"
    "k050|descartada\n"
    "K110|evento\n"
    "K990|5\n"
    "9001|0\n"
    "K300|depois do bloco 9\n"
    "9999|9\n";

struct Arquivos {
    RaizTemporaria raiz;
    fs::path manad = raiz.Dados() / "Fonte007" / "IN12_Jan06_a_Jun06.TXT";
    fs::path folha = raiz.Raiz() / "Folha" / "Textos" / "folha.txt";
    fs::path mesclado = raiz.Dados() / "Fonte007" / "Manad_LedraFolha_JanJun2006.TXT";
    Arquivos() {
        fs::create_directories(manad.parent_path());
        fs::create_directories(folha.parent_path());
        RaizTemporaria::GravaBytes(manad, kManad);
        RaizTemporaria::GravaBytes(folha, kFolha);
    }
};

TEST(MesclaManad, ArquivoDoExemploComBloco9RefeitoEContagens) {
    Arquivos a;
    const auto r = MesclaManad(a.manad, a.folha, a.mesclado);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << " " << r.Texto;
    EXPECT_EQ(r.Mensagem, 0);

    const std::string esperado = kBlocos0eI +
        "K001|0\r\n"
        "K050|Jos\xe9|1\r\n"
        "K110|evento\r\n"
        "K990|5\r\n"
        "9001|0\r\n"
        "9900|0000|1\r\n"
        "9900|0001|1\r\n"
        "9900|0990|1\r\n"
        "9900|I001|1\r\n"
        "9900|I005|1\r\n"
        "9900|I050|1\r\n"
        "9900|I990|1\r\n"
        "9900|K001|1\r\n"
        "9900|K050|1\r\n"
        "9900|K110|1\r\n"
        "9900|K990|1\r\n"
        "9900|9001|1\r\n"
        "9900|9900|15\r\n"
        "9900|9990|1\r\n"
        "9900|9999|1\r\n"
        "9990|18\r\n"
        "9999|29\r\n";
    EXPECT_EQ(RaizTemporaria::LeBytes(a.mesclado), esperado);
    EXPECT_EQ(Juntos(ValidaManad(esperado, false)), "");

    EXPECT_EQ(r.Contabilidade, 4);
    EXPECT_EQ(r.FolhaPagamento, 4);
    EXPECT_EQ(r.ContabilidadeFolha, 8);
    EXPECT_EQ(r.Duplicados, 3);
    EXPECT_EQ(r.TotalRegistros, 29);
    EXPECT_EQ(TextoContagemMescla(r.TotalRegistros), "        29");
    EXPECT_EQ(TextoContagemMescla(1234567), " 1.234.567");

    // The inputs are only read.
    EXPECT_EQ(RaizTemporaria::LeBytes(a.folha), kFolha);
    EXPECT_EQ(RaizTemporaria::LeBytes(a.manad), kManad);
}

TEST(MesclaManad, FolhaSemRegistrosKEOutroArquivoEmUmaSegundaExecucao) {
    Arquivos a;
    // a block K without data: its opening and closing only
    RaizTemporaria::GravaBytes(a.folha, "0000|FOLHA\r\nK001|1\r\nK990|2\r\n9999|4\r\n");
    RaizTemporaria::GravaBytes(a.mesclado, "arquivo anterior");
    const auto r = MesclaManad(a.manad, a.folha, a.mesclado);
    ASSERT_TRUE(r.Gerado);
    EXPECT_EQ(r.FolhaPagamento, 2);
    EXPECT_EQ(r.TotalRegistros, 9 + 16);  // 7 lines of blocks 0 and I and 2 of K, 9 + 4 + 3 of block 9
    const auto linhas = texto::DivideLinhas(RaizTemporaria::LeBytes(a.mesclado));
    ASSERT_EQ(linhas.size(), 25u);
    EXPECT_EQ(linhas[7], "K001|1");
    EXPECT_EQ(linhas[9], "9001|0");
    EXPECT_EQ(linhas[23], "9990|16");
    EXPECT_EQ(linhas[24], "9999|25");
}

// A payroll file cut mid-record, with CR-only line ends or none at all, binary, empty, without its
// K001 or K990, with a line longer than any record of the layout, or whose 9999 is not its last
// line or counts other lines: refused with its path, nothing written.
TEST(MesclaManad, FolhaDanificadaERecusadaSemGravar) {
    Arquivos a;
    std::string soCr = kFolha;
    for (char& c : soCr)
        if (c == '\n') c = '\r';
    auto sem = [](std::string linha) {
        std::string s = kFolha;
        s.erase(s.find(linha), linha.size());
        return s.replace(s.find("9999|9"), 6, "9999|8");
    };
    struct Caso {
        const char* nome;
        std::string bytes;
    };
    const Caso casos[] = {
        {"cortado no meio do K050", kFolha.substr(0, kFolha.find("K050") + 6)},
        {"linhas terminadas só por CR", soCr},
        {"última linha terminada só por CR", kFolha.substr(0, kFolha.size() - 1) + "\r"},
        // two records read as one: the file's counts would still agree
        {"uma linha terminada só por CR", "K001|0\nK050|X\rK051|Y\nK990|3\n9999|4\n"},
        {"binário", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
        {"vazio", ""},
        {"sem o K001", sem("K001|0\n")},
        {"sem o K990", sem("K990|5\n")},
        {"9999 com outro total", kFolha.substr(0, kFolha.size() - 7) + "9999|10\n"},
        {"linha depois do 9999", kFolha + "K300|x\n"},
        {"linha depois de linhas em branco após o 9999", kFolha + "\n \nK300|x\n"},
        // a record longer than the layout allows: where its line end should have been
        {"registro mais longo que o leiaute", "K001|0\nK050|" + std::string(1100, 'A') + "|1\nK990|3\n9999|4\n"},
        {"última linha mais longa que o leiaute", "K001|0\nK990|2\n9999|3|" + std::string(1100, ' ')},
        {"sem fim de linha nenhum", [] {
             std::string s;
             while (s.size() < (4u << 20)) s += "K050|Jos\xe9|1|";
             return s;
         }()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RaizTemporaria::GravaBytes(a.folha, c.bytes);
        RaizTemporaria::GravaBytes(a.mesclado, "arquivo anterior");
        EXPECT_FALSE(FolhaManadCompleta(a.folha));
        const auto r = MesclaManad(a.manad, a.folha, a.mesclado);
        EXPECT_FALSE(r.Gerado);
        EXPECT_EQ(r.Mensagem, 5319);
        EXPECT_EQ(r.Texto, a.folha.string());
        EXPECT_EQ(r.FolhaPagamento, 0);
        EXPECT_EQ(RaizTemporaria::LeBytes(a.mesclado), "arquivo anterior");
    }
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(a.mesclado.parent_path())) ++n;
    EXPECT_EQ(n, 2u);  // the MANAD file and the earlier merged file, no temporary left
    // LF alone and CR LF are both line ends; blank lines after the 9999 are not lines of the file;
    // a record as long as the layout allows is read whole.
    std::string crLf;
    for (char c : kFolha) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string longo = "K001|0\nK050|" + std::string(1000, 'A') + "\nK990|3\n9999|4\n";
    for (const std::string& bytes : {kFolha, crLf, kFolha + "\n\n", crLf + "\r\n\r\n", kFolha + "  \n\t\n ", longo}) {
        SCOPED_TRACE(bytes.substr(bytes.size() - 8));
        RaizTemporaria::GravaBytes(a.folha, bytes);
        EXPECT_TRUE(FolhaManadCompleta(a.folha));
        const auto r = MesclaManad(a.manad, a.folha, a.mesclado);
        EXPECT_TRUE(r.Gerado);
        EXPECT_EQ(r.FolhaPagamento, bytes == longo ? 3 : 4);
    }
}

TEST(MesclaManad, DestinoIgualAUmaEntradaERecusadoAntesDeGravar) {
    Arquivos a;
    // The payroll file under another spelling of its path (case, "..") and through a link.
    const fs::path outraGrafia = a.raiz.Raiz() / "FOLHA" / "textos" / ".." / "Textos" / "FOLHA.TXT";
    const fs::path link = a.raiz.Base() / "atalho.txt";
    fs::create_symlink(a.manad, link);
    for (const fs::path& destino : {a.folha, outraGrafia, link}) {
        SCOPED_TRACE(destino.string());
        EXPECT_EQ(VerificaDestinoMescla(a.manad, a.folha, destino), 5220);
        const auto r = MesclaManad(a.manad, a.folha, destino);
        EXPECT_FALSE(r.Gerado);
        EXPECT_EQ(r.Mensagem, 5220);
        EXPECT_EQ(r.TotalRegistros, 0);
    }
    EXPECT_EQ(RaizTemporaria::LeBytes(a.folha), kFolha);
    EXPECT_EQ(RaizTemporaria::LeBytes(a.manad), kManad);
    EXPECT_EQ(VerificaDestinoMescla(a.manad, a.folha, a.mesclado), 0);
}

TEST(MesclaManad, EntradaAusenteOuDestinoImpossivelNaoDeixaArquivo) {
    Arquivos a;
    RaizTemporaria::GravaBytes(a.mesclado, "arquivo anterior");
    auto r = MesclaManad(a.manad, a.raiz.Base() / "nao_existe.txt", a.mesclado);
    EXPECT_FALSE(r.Gerado);
    EXPECT_EQ(r.Mensagem, 24);
    EXPECT_EQ(RaizTemporaria::LeBytes(a.mesclado), "arquivo anterior");

    r = MesclaManad(a.manad, a.folha, a.raiz.Base() / "pasta_inexistente" / "x.txt");
    EXPECT_EQ(r.Mensagem, 204);
    EXPECT_NE(r.Texto.find("Não foi possível abrí-lo..."), std::string::npos);

    // A folder where the payroll file should be.
    r = MesclaManad(a.manad, a.folha.parent_path(), a.mesclado);
    EXPECT_EQ(r.Mensagem, 204);
    EXPECT_EQ(RaizTemporaria::LeBytes(a.mesclado), "arquivo anterior");
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(a.mesclado.parent_path())) ++n;
    EXPECT_EQ(n, 2u);  // the MANAD file and the earlier merged file, no temporary left
}

}  // namespace
}  // namespace ledra::teste
