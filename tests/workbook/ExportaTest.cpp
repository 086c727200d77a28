/*
 * Checks what a workbook writes to disk: text files compared byte for byte, and an xlsx file
 * opened by LibreOffice and converted to CSV. Each test that writes gets its own temporary
 * directory, fills sheets through the active-sheet calls, exports, and reads the result back. The
 * last test stays in memory and compares the formula text meant for xlsx. The LibreOffice part is
 * skipped where the program is not installed.
 */
#include "platform/workbook/Pasta.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ledra::planilha;
namespace fs = std::filesystem;

namespace {

// The process id and the test name make the path distinct for parallel runs. Leftovers under the
// same name are removed first, so a test never reads a file from an earlier run.
fs::path PastaTemporaria() {
    auto d = fs::temp_directory_path() / ("ledra_wbx_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Binary mode keeps the bytes as written, which the exact comparisons of "\r\n" and Windows-1252
// text depend on.
std::string Le(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Walks the colon-separated `PATH` and returns true when a directory in it contains the program.
// Empty entries are passed over, and an unset `PATH` counts as not found.
bool NoPath(const char* programa) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream s(path);
    std::string dir;
    while (std::getline(s, dir, ':'))
        if (!dir.empty() && fs::exists(fs::path(dir) / programa)) return true;
    return false;
}

} // namespace

// The header chooses the column: "[LOTES]" lists column 2 and "[PLANO]" column 1, one line per row
// up to the row extent. Repeated values are kept, so "03" appears twice.
TEST(PastaExporta, ListFileOfBatchesWritesItsHeaderAndNumbers) {
    auto dir = PastaTemporaria();
    Pasta p;
    p.SetNumSheets(3);
    p.SetSheet(2);
    p.SetMaxRow(2);
    p.SetMaxCol(3);
    p.SetTextRC(1, 1, "03");
    p.SetTextRC(1, 2, "005");
    p.SetTextRC(1, 3, "Folha de março");
    p.SetTextRC(2, 1, "03");
    p.SetTextRC(2, 2, "012");
    GravaModeloTexto(p, dir / "lotes.txt", "[LOTES]");
    EXPECT_EQ(Le(dir / "lotes.txt"), "[LOTES]\r\n005\r\n012\r\n");
    GravaModeloTexto(p, dir / "plano.txt", "[PLANO]");
    EXPECT_EQ(Le(dir / "plano.txt"), "[PLANO]\r\n03\r\n03\r\n");
    fs::remove_all(dir);
}

// Without a header, sheets 2, 4 and 5 are written, while sheets 1 and 3 are left out. Columns are
// joined with nothing between them, so "Conta" and " Saldo" owe their space to the cell itself.
// Numbers go out as shown, and the cell at (5, 9) is dropped because it lies beyond the extents of
// 2 rows and 3 columns.
TEST(PastaExporta, PlainTextSkipsSheetThreeAndJoinsColumns) {
    auto dir = PastaTemporaria();
    Pasta p;
    p.SetNumSheets(5);
    p.SetSheet(1);
    p.SetTextRC(1, 1, "estrutura");
    p.SetSheet(2);
    p.SetMaxRow(2);
    p.SetMaxCol(3);
    p.SetTextRC(1, 1, "Conta");
    p.SetTextRC(1, 2, " Saldo");
    p.SetSelection(2, 2, 2, 2);
    p.SetNumberFormat("#,##0.00");
    p.SetNumberRC(2, 2, 1234.5);
    p.SetTextRC(2, 3, "ção");
    p.SetTextRC(5, 9, "fora da extensão");
    p.SetSheet(3);
    p.SetTextRC(1, 1, "auxiliar");
    p.SetSheet(4);
    p.SetTextRC(1, 1, "quatro");
    p.SetSheet(5);
    p.SetTextRC(1, 1, "cinco");
    GravaModeloTexto(p, dir / "m.txt");
    // Windows-1252: "ç" is 0xE7 and "ã" 0xE3
    EXPECT_EQ(Le(dir / "m.txt"), "Conta Saldo\r\n1.234,50\xE7\xE3o\r\nquatro\r\ncinco\r\n");
    fs::remove_all(dir);
}

TEST(PastaExporta, XlsxOpensInARealReaderWithTheSameValues) {
    auto dir = PastaTemporaria();
    Pasta p;
    p.SetNumSheets(2);
    p.SetSheet(2);
    p.SetSheetName(2, "Relatório");
    p.SetPrintHeader("&B&12Silva & Filhos");
    p.SetPrintFooter("Página &P / &N");
    p.SetTextRC(1, 1, "Conta");
    p.SetTextRC(1, 2, "Valor");
    p.SetTextRC(2, 1, "001");  // looks like a number, stays text
    p.SetSelection(2, 2, 4, 2);
    p.SetNumberFormat("#,##0.00");
    p.SetNumberRC(2, 2, 1234.5);
    p.SetNumberRC(3, 2, -100);
    p.SetFormulaLocalRC(4, 2, "ARRED(SOMA(B2:B3)*2;2)");
    p.SetSelection(5, 2, 5, 2);
    p.SetNumberFormat("dd/mm/yyyy");
    p.SetNumberRC(5, 2, 45366);
    p.SetFormulaLocalRC(6, 2, "SE(B2>1000;1;0)");
    p.SetTextRC(7, 1, "Relatório de ação");
    p.SetSheet(2);
    p.Write(dir / "saida.xlsx", TipoArquivoXlsx);
    ASSERT_TRUE(fs::exists(dir / "saida.xlsx"));
    EXPECT_GT(fs::file_size(dir / "saida.xlsx"), 1000u);

    // The skip comes after the checks on the written file, so those still run on a machine without
    // LibreOffice.
    if (!NoPath("soffice") && !NoPath("libreoffice")) GTEST_SKIP() << "LibreOffice não instalado";
    std::string programa = NoPath("soffice") ? "soffice" : "libreoffice";
    // Pointing `HOME` at the test directory keeps LibreOffice away from the user's own profile,
    // and `timeout` turns a hang into a failed exit code.
    std::string cmd = "cd '" + dir.string() + "' && HOME='" + dir.string() + "' timeout 180 " + programa +
                      " --headless --norestore --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033' "
                      "--outdir '" + dir.string() + "' saida.xlsx > conv.log 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Le(dir / "conv.log");
    ASSERT_TRUE(fs::exists(dir / "saida.csv")) << Le(dir / "conv.log");
    std::string csv = Le(dir / "saida.csv");
    std::vector<std::string> linhas;
    std::stringstream s(csv);
    for (std::string l; std::getline(s, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        linhas.push_back(l);
    }
    // Stops here with the whole CSV in the message, because the lines below index up to
    // `linhas[6]`.
    ASSERT_GE(linhas.size(), 7u) << csv;
    EXPECT_EQ(linhas[0], "Conta,Valor");
    EXPECT_EQ(linhas[1], "001,\"1,234.50\"");
    EXPECT_EQ(linhas[2], ",-100.00");
    // The reader works this out from the formula: 1234.5 - 100 = 1134.5, doubled is 2269. The
    // quotes are there because the grouping comma is also the field separator.
    EXPECT_EQ(linhas[3], ",\"2,269.00\"");
    EXPECT_EQ(linhas[4], ",15/03/2024");
    EXPECT_EQ(linhas[5], ",1");
    EXPECT_EQ(linhas[6], "Relatório de ação,");
    fs::remove_all(dir);
}

// Formulas are entered with local names, `;` between arguments and a decimal comma; the xlsx text
// needs English names, `,` and a point. So "SE(A2>=1,5;...)" becomes "IF(A2>=1.5,...)", where the
// two commas had different roles.
TEST(PastaExporta, XlsxTranslatesFormulasToTheSpreadsheetNames) {
    Pasta p;
    p.SetFormulaLocalRC(22, 4, "arred(D21*D20;2)");
    p.SetFormulaLocalRC(12, 19, "SOMA(F12:R12)");
    p.SetFormulaLocalRC(1, 1, "SE(A2>=1,5;ABS(-2);0)");
    auto* f = p.FolhaN(1).Busca(22, 4);
    EXPECT_EQ(f->formula->TextoXlsx(22, 4), "ROUND(D21*D20,2)");
    EXPECT_EQ(p.FolhaN(1).Busca(12, 19)->formula->TextoXlsx(12, 19), "SUM(F12:R12)");
    EXPECT_EQ(p.FolhaN(1).Busca(1, 1)->formula->TextoXlsx(1, 1), "IF(A2>=1.5,ABS(-2),0)");
}
