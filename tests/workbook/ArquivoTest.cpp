/*
 * Checks how a Pasta is saved to and loaded from its JSON file format. A sample workbook with
 * varied settings is written, read back and compared field by field, then its text is altered to
 * show which inputs are refused and for what reason. Failures are reported as ErroArquivoPasta,
 * and a failed Read must leave the target workbook as it was. Tests that touch the disk work in a
 * directory of their own and remove it at the end.
 */
#include "platform/workbook/Pasta.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace ledra::planilha;
namespace fs = std::filesystem;

namespace {

// The process id and the test name keep parallel runs apart. Anything left from an earlier run
// under the same name is deleted first, so a test that counts files starts from an empty
// directory.
fs::path PastaTemporaria() {
    auto d = fs::temp_directory_path() / ("ledra_wb_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A model workbook as the report windows keep it: structure, report and auxiliary sheets.
Pasta Modelo() {
    // The order of calls matters here: cell and layout setters apply to the active sheet, and
    // format setters to the current selection.
    Pasta p;
    p.SetTitle("Balancete.Bct");
    p.SetTag("C:\\Modelos\\Meu.Blt");
    p.SetShowEditBar(false);
    p.SetNumSheets(3);
    p.SetSheetName(1, "Estrutura");
    p.SetSheetName(2, "Relatório");
    p.SetSheetName(3, "Auxiliar");
    p.SetSheet(1);
    p.SetMaxRow(4);
    p.SetMaxCol(12);
    p.SetTextRC(1, 1, "Conta");
    p.SetTextRC(2, 1, "{C001}");
    p.SetTextRC(3, 2, "Linha 1\nLinha 2");
    // The number format, font, pattern, border and alignment below all apply to row 2, columns 3
    // to 12, including cells that never receive a value.
    p.SetSelection(2, 3, 2, 12);
    p.SetNumberFormat("#,##0.00;[Red]\\-#,##0.00");
    p.SetFont("Courier New", 8, true, true, true, false, 0x0000FF);
    p.SetPattern(1, 0xC0C0C0, 0xFFFFFF);
    p.SetBorder(1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0);
    p.SetAlignment(4, true, 2, 0);
    p.SetNumberRC(2, 3, -1234.5);
    // The formula uses the Portuguese function name and sums columns 3 to 11 of its row, stopping
    // just before its own column 12.
    p.SetFormulaLocalRC(2, 12, "SOMA(C2:K2)");
    p.SetRowHeight(2, 285);
    p.SetRowHidden(4, true);
    p.SetColWidth(1, 3000);
    p.SetColHidden(11, true);
    p.SetHdrWidth(750);
    p.SetHdrHeight(500);
    p.SetRowText(1, "1");
    p.SetColText(2, "Descrição");
    p.SetFixedRows(1);
    p.SetShowGridLines(false);
    p.SetShowZeroValues(false);
    p.SetSheetBackColor(0xC0C0C0);
    p.SetViewScale(90);
    p.SetProp(23, -1);
    p.SetProp(112, 0);
    p.SetShowHScrollBar(2);
    auto& imp = p.Impressao();
    imp.cabecalho = "&B&12Balancete";
    imp.rodape = "&LData : {G047}&RPágina &P / &N";
    imp.margemEsquerda = 0.5;
    imp.paisagem = true;
    imp.centraHorizontal = true;
    imp.papel = 9;
    p.SetPrintScale(80, true, 0, 1);
    // The print area and the print titles are both taken from the selection, so each needs its own
    // selection immediately before it. Columns 1 to 256 make the title a whole row.
    p.SetSelection(1, 1, 4, 12);
    p.SetPrintAreaFromSelection();
    p.SetSelection(1, 1, 1, 256);
    p.SetPrintTitlesFromSelection();
    p.AddRowPageBreak(3);
    p.SetActiveCell(2, 1);
    p.SetSheet(3);
    // This text starts like a date and must come back unchanged as text.
    p.SetTextRC(1, 1, "03/2024-001");
    p.SetTextRC(2, 1, "Sim");
    p.SetNumberRC(3, 1, 57);
    // 6.13 has no exact binary form, so the later equality check requires the file to keep enough
    // digits to restore the same double.
    p.SetNumberRC(4, 1, 6.13);
    p.SetSheet(1);
    return p;
}

} // namespace

TEST(PastaArquivo, ModelWorkbookRoundTripsWhole) {
    auto dir = PastaTemporaria();
    Pasta original = Modelo();
    original.Write(dir / "modelo.Blt", TipoArquivoPasta);
    Pasta lida;
    // This cell does not exist in the saved model, so finding it empty afterwards shows that Read
    // replaces the contents instead of merging them.
    lida.SetTextRC(9, 9, "será substituído");
    int tipo = 0;
    lida.Read(dir / "modelo.Blt", tipo);
    EXPECT_EQ(tipo, TipoArquivoPasta);
    EXPECT_EQ(lida.NumSheets(), 3);
    EXPECT_EQ(lida.Title(), "Balancete.Bct");
    EXPECT_EQ(lida.Tag(), "C:\\Modelos\\Meu.Blt");
    EXPECT_FALSE(lida.ShowEditBar());
    EXPECT_EQ(lida.SheetName(2), "Relatório");
    EXPECT_EQ(lida.TextSRC(1, 9, 9), "");
    for (int f = 1; f <= 3; ++f) {
        const Folha& a = original.FolhaN(f);
        const Folha& b = lida.FolhaN(f);
        EXPECT_EQ(a.maxLinha, b.maxLinha);
        EXPECT_EQ(a.maxColuna, b.maxColuna);
        EXPECT_EQ(a.impressao, b.impressao);
        EXPECT_EQ(a.quebrasLinha, b.quebrasLinha);
        EXPECT_EQ(a.alturas, b.alturas);
        EXPECT_EQ(a.larguras, b.larguras);
        EXPECT_EQ(a.linhasOcultas, b.linhasOcultas);
        EXPECT_EQ(a.colunasOcultas, b.colunasOcultas);
        EXPECT_EQ(a.textosLinha, b.textosLinha);
        EXPECT_EQ(a.textosColuna, b.textosColuna);
        EXPECT_EQ(a.props, b.props);
        EXPECT_EQ(a.larguraCabecalho, b.larguraCabecalho);
        EXPECT_EQ(a.alturaCabecalho, b.alturaCabecalho);
        EXPECT_EQ(a.mostraGrade, b.mostraGrade);
        EXPECT_EQ(a.mostraZeros, b.mostraZeros);
        EXPECT_EQ(a.corFundo, b.corFundo);
        EXPECT_EQ(a.zoom, b.zoom);
        EXPECT_EQ(a.linhasFixas, b.linhasFixas);
        EXPECT_EQ(a.barraHorizontal, b.barraHorizontal);
        // The visit below walks only the original's cells. Equal counts are needed first, or extra
        // cells in the loaded sheet would go unnoticed.
        ASSERT_EQ(a.NumCelulas(), b.NumCelulas());
        a.Visita(1, 1, MaxLinhas, MaxColunas, [&](int r, const Celula& c) {
            SCOPED_TRACE(std::to_string(f) + ":" + std::to_string(r) + "," + std::to_string(c.coluna));
            // The entry, the displayed text and the style are compared separately, because two
            // cells can look the same while holding different entries.
            EXPECT_EQ(original.EntrySRC(f, r, c.coluna), lida.EntrySRC(f, r, c.coluna));
            EXPECT_EQ(original.TextSRC(f, r, c.coluna), lida.TextSRC(f, r, c.coluna));
            EXPECT_EQ(original.EstiloSRC(f, r, c.coluna), lida.EstiloSRC(f, r, c.coluna));
        });
    }
    EXPECT_EQ(lida.TextRC(2, 3), "-1.234,50");
    // Column 5 of this row has a style but no value, so formatted empty cells must be saved as
    // well.
    EXPECT_EQ(lida.EstiloSRC(1, 2, 5).fonte, "Courier New");
    EXPECT_EQ(lida.TextSRC(3, 2, 1), "Sim");
    EXPECT_EQ(lida.NumberSRC(3, 4, 1), 6.13);
    // the formula is live again after reading
    lida.SetNumberRC(2, 4, 1000);
    // The sum held only -1234.5; adding 1000 in column 4 gives -234.5, which a stored result alone
    // could not produce.
    EXPECT_EQ(lida.NumberRC(2, 12), -234.5);
    fs::remove_all(dir);
}

TEST(PastaArquivo, MissingNewerAndDamagedFilesAreTold) {
    auto dir = PastaTemporaria();
    Pasta p;
    int tipo = 0;
    try {
        p.Read(dir / "nao_existe.Vts", tipo);
        // FAIL records the failure and returns from the test, so a Read that throws nothing cannot
        // pass.
        FAIL();
    } catch (const ErroArquivoPasta& e) {
        EXPECT_EQ(e.motivo(), ErroArquivoPasta::Motivo::Inexistente);
    }
    std::string json = Modelo().ParaJson();
    auto pos = json.find("\"versao\":1");
    // Replacing at npos would throw an unrelated exception, so the test stops here if the version
    // text is not found.
    ASSERT_NE(pos, std::string::npos);
    std::string nova = json;
    // The replaced text is 10 characters long. Only the version changes, so the rest stays valid
    // and the reason must be VersaoNova rather than Danificado.
    nova.replace(pos, 10, "\"versao\":2");
    try {
        Pasta::DeJson(nova);
        FAIL();
    } catch (const ErroArquivoPasta& e) {
        EXPECT_EQ(e.motivo(), ErroArquivoPasta::Motivo::VersaoNova);
    }
    // The inputs cover empty text, a cut-off object, a wrong root type, another format name, bytes
    // that are not UTF-8 and a bare null. All must give the same reason instead of a parser
    // exception.
    for (const char* ruim : {"", "{", "[]", "{\"formato\":\"outro\",\"versao\":1}", "\xFF\xFE", "null"}) {
        SCOPED_TRACE(ruim);
        try {
            Pasta::DeJson(ruim);
            FAIL();
        } catch (const ErroArquivoPasta& e) {
            EXPECT_EQ(e.motivo(), ErroArquivoPasta::Motivo::Danificado);
        }
    }
    // A directory with a workbook's extension exists on disk but cannot be read as a file, and
    // must raise the same exception type.
    fs::create_directories(dir / "pasta.Vts");
    EXPECT_THROW(p.Read(dir / "pasta.Vts", tipo), ErroArquivoPasta);
    fs::remove_all(dir);
}

TEST(PastaArquivo, HostileValuesAreRefused) {
    // Wraps one cell in an otherwise minimal document. A cell is written as row, column, style,
    // type letter and value; the extra text goes in at the top level, after the empty style list.
    auto base = [](const std::string& celula, const std::string& extra = "") {
        return "{\"formato\":\"ledra-pasta\",\"versao\":1,\"folhaAtiva\":1,\"estilos\":[]" + extra +
               ",\"folhas\":[{\"nome\":\"a\",\"maxLinha\":1,\"maxColuna\":1,\"celulas\":[" + celula + "]}]}";
    };
    // The control case: the same wrapper with a good cell loads, so the refusals below come from
    // the changed part. Style 0 is accepted even with an empty style list.
    EXPECT_NO_THROW(Pasta::DeJson(base("[1,1,0,\"n\",5]")));
    // Rows run from 1 to 16384 and columns from 1 to 256, so 0, 16385 and 257 fall just outside.
    // The others cover a number too large for a double, values of the wrong type, formulas with
    // CALL or another workbook, a 70000-character text and nesting deep enough to exhaust the
    // stack of an unlimited recursive parser.
    const std::string ruins[] = {
        base("[0,1,0,\"n\",5]"),
        base("[16385,1,0,\"n\",5]"),
        base("[1,257,0,\"n\",5]"),
        base("[1,1,1,\"n\",5]"),  // style that does not exist
        base("[1,1,0,\"n\",1e999]"),
        base("[1,1,0,\"n\",\"5\"]"),
        base("[1,1,0,\"x\",5]"),
        base("[1,1,0,\"f\",\"CALL(\\\"cmd\\\")\"]"),
        base("[1,1,0,\"f\",\"[outro.xls]A1\"]"),
        base("[1,1,0,\"t\",\"" + std::string(70000, 'a') + "\"]"),
        base("[[[[[[[[[[[[1]]]]]]]]]]]]"),
        base("[1,1,0,\"n\",5]", ",\"estilos\":[{\"tamanho\":-3}]"),
        base("[1,1,0,\"n\",5]", ",\"estilos\":[{\"formato\":5}]"),
        std::string(100000, '[') + std::string(100000, ']'),
    };
    for (const auto& r : ruins) {
        // The trace is cut to 120 characters because the longest input has 200000.
        SCOPED_TRACE(r.substr(0, 120));
        EXPECT_THROW(Pasta::DeJson(r), ErroArquivoPasta);
    }
}

TEST(PastaArquivo, FuzzedFilesFailCleanlyAndLeaveTheWorkbookAlone) {
    auto dir = PastaTemporaria();
    std::string bom = Modelo().ParaJson();
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 rng(20240315);
    Pasta alvo;
    alvo.SetTextRC(1, 1, "intacto");
    int falhas = 0, lidas = 0;
    for (int i = 0; i < 600; ++i) {
        std::string s = bom;
        switch (i % 4) {
        // The remainder is below the full size, so at least one byte is always cut off and the
        // result may be empty.
        case 0: s.resize(rng() % s.size()); break;  // truncated
        case 1:
            // The limit is drawn again on each pass, so between one and eight bytes are written.
            for (int k = 0; k < 1 + int(rng() % 8); ++k) s[rng() % s.size()] = char(rng() % 256);  // bytes flipped
            break;
        case 2: {  // digits replaced by other numbers
            for (int k = 0; k < 4; ++k) {
                size_t p = s.find_first_of("0123456789", rng() % s.size());
                // The search starts at a random position and may find no digit between there and
                // the end.
                if (p == std::string::npos) continue;
                const char* trocas[] = {"-1", "99999999", "1e308", "0.5", "16385", "257", "-2147483649"};
                s.replace(p, 1, trocas[rng() % 7]);
            }
            break;
        }
        default: {  // random bytes
            s.assign(rng() % 2000, '\0');
            for (char& c : s) c = char(rng() % 256);
        }
        }
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Read opens it.
        std::ofstream(dir / "f.Vts", std::ios::binary) << s;
        int tipo = 0;
        try {
            alvo.Read(dir / "f.Vts", tipo);
            ++lidas;
            // A damaged file that still loads has replaced the workbook. It is brought back to one
            // sheet with the known text, so the next failed Read can be checked against it.
            alvo.SetNumSheets(1);
            alvo.ClearRange(1, 1, 16384, 256, LimpaTudo);
            alvo.SetTextRC(1, 1, "intacto");
        } catch (const ErroArquivoPasta& e) {
            ++falhas;
            EXPECT_NE(std::string(e.what()), "");
            ASSERT_EQ(alvo.TextRC(1, 1), "intacto");
        }
    }
    // Truncated and random inputs make up 300 of the 600, so passing this needs failures among the
    // altered bytes or digits too.
    EXPECT_GT(falhas, 300);
    fs::remove_all(dir);
}

TEST(PastaArquivo, WriteReplacesTheFileWhole) {
    auto dir = PastaTemporaria();
    Pasta p = Modelo();
    p.Write(dir / "m.Vts", TipoArquivoPasta);
    p.SetTextRC(1, 1, "Nova");
    // The second save goes to an existing path and must succeed, leaving the new content under the
    // same name.
    p.Write(dir / "m.Vts", TipoArquivoPasta);
    Pasta q;
    int tipo;
    q.Read(dir / "m.Vts", tipo);
    EXPECT_EQ(q.TextRC(1, 1), "Nova");
    int arquivos = 0;
    for (auto& e : fs::directory_iterator(dir)) (void)e, ++arquivos;
    EXPECT_EQ(arquivos, 1);  // no temporary file left behind
    // Missing parent directories are not created; the save fails with the same exception type as a
    // failed read.
    EXPECT_THROW(p.Write(dir / "sem" / "pasta" / "m.Vts", TipoArquivoPasta), ErroArquivoPasta);
    fs::remove_all(dir);
}
