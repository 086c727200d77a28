// The built-in models of the books: the structure sheet's headings and template rows with their
// sample values, fonts and number formats, and the print header and footer.
#include <memory>
#include <string>
#include <vector>

#include "models/Parametros.h"
#include "platform/workbook/Impressao.h"
#include "platform/workbook/Pasta.h"
#include "reports/Livros.h"
#include "reports/LivrosModelo.h"
#include "shell/TiposModelo.h"

namespace ledra {

namespace modelo_livro {

using planilha::Pasta;

// Builds workbooks in memory whose structure sheet holds headings and sample rows. A factory goes
// through NovoModelo first, which leaves the structure sheet active and gives its rows a base
// font. The factory then writes its samples into that active sheet and overrides the base with
// Fonte and Formato, so the later of two calls on the same cells wins. The column count set by
// SetMaxCol has to be in place before CabeEmRetrato, which compares the first page's last column
// with it and so decides between portrait and landscape. Rows beyond linhasModelo get no font from
// here.
std::shared_ptr<Pasta> NovoModelo(int comando, const std::vector<std::string>& titulos, const std::vector<int>& larguras,
                                  int linhasModelo) {
    auto p = std::make_shared<Pasta>();
    p->SetNumSheets(3);
    p->SetSheetName(kFolhaEstrutura, "Estrutura");
    p->SetSheetName(kFolhaRelatorio, "Relatório");
    p->SetSheetName(kFolhaAuxiliar, "Auxiliar");
    p->SetTitle(TituloModeloInterno(comando));
    p->SetSheet(kFolhaEstrutura);
    const int colunas = static_cast<int>(titulos.size());
    for (int c = 1; c <= colunas; ++c) {
        p->SetTextRC(1, c, titulos[static_cast<size_t>(c - 1)]);
        // Sheet columns count from 1 and the vectors from 0. A width list shorter than the
        // headings is allowed: the columns past its end keep the sheet's default width.
        if (static_cast<size_t>(c - 1) < larguras.size()) p->SetColWidth(c, larguras[static_cast<size_t>(c - 1)]);
    }
    Fonte(*p, 1, 1, 1, colunas, 10, true);
    // With a single model row the range would run backwards, from row 2 to row 1, so the body font
    // is skipped.
    if (linhasModelo > 1) Fonte(*p, 2, 1, linhasModelo, colunas, 9, false);
    p->SetMaxCol(colunas);
    p->SetMaxRow(linhasModelo);
    // The fit test comes last because it measures the widths and the column count set above. A
    // model that fits keeps the sheet's own print setup untouched.
    if (!CabeEmRetrato(*p)) UmaPaginaDeLargura(*p);
    return p;
}

// Fonts apply to the selection, so the range is selected first and the selection then goes back to
// the top left cell; otherwise the finished model would open with its last formatted block
// selected. The call sets size and weight together: to make a row bold, its size has to be given
// again.
void Fonte(Pasta& p, int r1, int c1, int r2, int c2, double tamanho, bool negrito) {
    p.SetSelection(r1, c1, r2, c2);
    p.SetFont("Arial", tamanho, negrito, false, false, false, 0);
    p.SetSelection(1, 1, 1, 1);
}

// Works through the selection like Fonte, and also leaves it on the first cell. A number format
// does not change how text shows, so it can be put on a cell that holds a text sample or nothing
// yet.
void Formato(Pasta& p, int r1, int c1, int r2, int c2, const std::string& formato) {
    p.SetSelection(r1, c1, r2, c2);
    p.SetNumberFormat(formato);
    p.SetSelection(1, 1, 1, 1);
}

// An empty format means that the cell keeps the one it has, not that its format is cleared.
void Valor(Pasta& p, int r, int c, double v, const std::string& formato) {
    p.SetNumberRC(r, c, v);
    if (!formato.empty()) Formato(p, r, c, r, c, formato);
}

// Measures by really paginating the sheet under a temporary setup, then puts back the print setup
// and the active sheet, so the caller sees no change. A sheet without pages, or whose first page
// has no columns, counts as fitting.
bool CabeEmRetrato(Pasta& p) {
    const int folha = p.Sheet();
    p.SetSheet(kFolhaEstrutura);
    planilha::ConfiguracaoImpressao& cfg = p.Impressao();
    // This has to be a copy: cfg is a reference to the live setup, which the next lines change,
    // and the copy is what restores it.
    const planilha::ConfiguracaoImpressao guardada = cfg;
    cfg.paisagem = false;
    // Fitting to pages is switched off and the scale set to 100 because a shrunken page would hold
    // any number of columns and the answer would say nothing about full size.
    cfg.ajustaPaginas = false;
    cfg.escala = 100;
    const planilha::Paginacao paginas(p, kFolhaEstrutura);
    // the first page holds the last column
    const bool cabe = paginas.NumPaginas() == 0 || paginas.PaginaN(1).colunas.empty() ||
                      paginas.PaginaN(1).colunas.back().indice >= p.MaxCol();
    cfg = guardada;
    p.SetSheet(folha);
    return cabe;
}

// Unlike CabeEmRetrato, this leaves the structure sheet active, which the factories rely on when
// they write their samples after NovoModelo.
void UmaPaginaDeLargura(Pasta& p) {
    p.SetSheet(kFolhaEstrutura);
    p.Impressao().paisagem = true;
    p.SetPrintScale(100, true, 0, 1);
}

}  // namespace modelo_livro

using namespace modelo_livro;

// Row 2 is a sample line and row 3 the totals. The numbers with leading zeros are written as text
// here, so they show their zeros without a number format.
std::shared_ptr<planilha::Pasta> ModeloInternoDiario() {
    auto p = NovoModelo(111,
                        {"Data", "Registro", "Lote", "Documento", "Histórico e Complemento", "Reduz", "Conta",
                         "Descrição da Conta", "Valor Débito", "Valor Crédito"},
                        {700, 1000, 600, 1400, 4200, 800, 1500, 3000, 1500, 1500}, 3);
    Pasta& g = *p;
    g.SetTextRC(2, 1, "DD/MM");
    g.SetTextRC(2, 2, "0000001");
    g.SetTextRC(2, 3, "001");
    g.SetTextRC(2, 4, "Documento");
    g.SetTextRC(2, 5, "Exemplo de Histórico e Complemento");
    g.SetTextRC(2, 6, "00001");
    g.SetTextRC(2, 7, "1.01.001.001");
    g.SetTextRC(2, 8, "Exemplo de Descrição da Conta");
    Valor(g, 2, 9, 100, kFormatoValorLivro);
    Valor(g, 2, 10, 100, kFormatoValorLivro);
    g.SetTextRC(3, 5, "Exemplo para Totais ======>");
    Valor(g, 3, 9, 100, kFormatoValorLivro);
    Valor(g, 3, 10, 100, kFormatoValorLivro);
    // Replaces the regular 9 points that NovoModelo gave to row 3; called before NovoModelo's own
    // pass it would be lost.
    Fonte(g, 3, 1, 3, 10, 9, true);
    g.SetPrintHeader("&11&B{E004} - CNPJ {E017}\n&11&BDIÁRIO - Período : {G071} a {G075}");
    // &P is the page number and the value put in place of {G005} is added to it: with 10 there,
    // the first page prints as 11.
    g.SetPrintFooter("Livro {E046} - Folha Número &P+{G005}");
    return p;
}

namespace {

// What the ledger and the statement share: the heading's nature and opening balance (row 2),
// the entry's history and amounts (row 3) and the totals line (row 4), over 11 columns.
void AmostrasContaLancamento(Pasta& g) {
    g.SetTextRC(2, 2, "Conta ==> ");
    g.SetTextRC(2, 9, "• Débito •");
    g.SetTextRC(2, 10, "Saldo Inicial ==>");
    Valor(g, 2, 11, 1234.56, kFormatoValorLivro);
    Fonte(g, 2, 1, 2, 11, 9, true);
    // Stored as the number 1 and shown as 000001 by the format.
    Valor(g, 3, 2, 1, "000000");
    g.SetTextRC(3, 8, "Exemplo de Histórico do Lançamento");
    // The entry and the totals line carry the same figures, since the sample account has a single
    // entry: opening 1234.56 plus debit 100 less credit 0 gives 1334.56.
    for (int r = 3; r <= 4; ++r) {
        Valor(g, r, 9, 100, kFormatoValorLivro);
        Valor(g, r, 10, 0, kFormatoValorLivro);
        Valor(g, r, 11, 1334.56, kFormatoValorLivro);
    }
    g.SetTextRC(4, 8, "Exemplo para Totais ======>");
    Fonte(g, 4, 1, 4, 11, 9, true);
}

// The two header lines (company, then the book's title with the period) and the usual footer.
void CabecalhoPeriodo(Pasta& g, const std::string& titulo) {
    g.SetPrintHeader("&11&B{E004} - CNPJ {E017}\n&11&B" + titulo + " - Período : {G071} a {G075}");
    g.SetPrintFooter("Folha Número &P+{G005}\n&RData : {G047}");
}

}  // namespace

// The shared samples go in first and the columns particular to this book are added around them:
// batch and document in 3 and 4, the contra account in 5 to 7.
std::shared_ptr<planilha::Pasta> ModeloInternoRazao() {
    auto p = NovoModelo(112,
                        {"Dia", "Rgto", "Lote", "Documento", "Reduz", "Conta", "Descrição da Contrapartida",
                         "Histórico do Lançamento", "Valor Débito", "Valor Crédito", "Saldo"},
                        {700, 900, 600, 1400, 800, 1500, 2800, 3600, 1500, 1500, 1600}, 4);
    Pasta& g = *p;
    AmostrasContaLancamento(g);
    g.SetTextRC(2, 6, "9.99.999.999 - TÍTULO DA CONTA");
    // The day is a real date serial, not text: 45292 is the first day of a year in the 1900 date
    // system, so the format shows day 01 and month 01.
    Valor(g, 3, 1, 45292, "dd/mm");
    Valor(g, 3, 3, 1, "000");
    g.SetTextRC(3, 4, "Documento");
    g.SetTextRC(3, 5, "00001");
    g.SetTextRC(3, 6, "1.01.001.001");
    g.SetTextRC(3, 7, "Exemplo de Descrição da Conta");
    CabecalhoPeriodo(g, "RAZÃO");
    return p;
}

// Has the ledger's columns in another order: the contra account comes in 3 to 5, before batch and
// document in 6 and 7. The account's title in row 2 therefore goes to column 5 instead of 6.
std::shared_ptr<planilha::Pasta> ModeloInternoExtrato() {
    auto p = NovoModelo(114,
                        {"Data", "Rgto", "Reduz", "Conta", "Descrição da Conta", "Lote", "Documento",
                         "Histórico do Lançamento", "Valor Débito", "Valor Crédito", "Saldo"},
                        {700, 900, 800, 1500, 2800, 600, 1400, 3600, 1500, 1500, 1600}, 4);
    Pasta& g = *p;
    AmostrasContaLancamento(g);
    g.SetTextRC(2, 5, "TÍTULO DA CONTA");
    g.SetTextRC(3, 1, "DD/MM");
    // The sample is text, which the format leaves as it is; it takes effect once the cell holds a
    // date serial.
    Formato(g, 3, 1, 3, 1, "dd/mm");
    Valor(g, 3, 3, 1, "");
    g.SetTextRC(3, 4, "1.01.001.001");
    g.SetTextRC(3, 5, "Exemplo de Descrição da Conta");
    Valor(g, 3, 6, 1, "");
    Valor(g, 3, 7, 1, "");
    CabecalhoPeriodo(g, "EXTRATO DE CONTAS");
    return p;
}

namespace {

// The trial balance's model; by centre, a centre line (row 4) comes before the check line.
std::shared_ptr<planilha::Pasta> ModeloBalancete(int comando, bool porCentro) {
    const int verificacao = porCentro ? 5 : 4;
    auto p = NovoModelo(comando,
                        {"Reduz", "Tipo", "Nat", "Conta", "Descrição da Conta", "Saldo Anterior", "Débito", "% Rel",
                         "Crédito", "% Rel", "Valor Período", "Saldo Atual"},
                        {800, 500, 500, 1500, 3600, 1600, 1500, 800, 1500, 800, 1500, 1600}, verificacao);
    Pasta& g = *p;
    // The figures agree with each other for a debit account: 200 less 50 gives the period's 150,
    // and 1000 plus 150 gives the closing 1150.
    const auto amostra = [&g](int r, const char* reduz, const char* tipo, const char* conta, const char* titulo) {
        g.SetTextRC(r, 1, reduz);
        g.SetTextRC(r, 2, tipo);
        g.SetTextRC(r, 3, "D");
        g.SetTextRC(r, 4, conta);
        g.SetTextRC(r, 5, titulo);
        Valor(g, r, 6, 1000, kFormatoValorLivro);
        Valor(g, r, 7, 200, kFormatoValorLivro);
        Valor(g, r, 8, 100, kFormatoValorLivro);
        Valor(g, r, 9, 50, kFormatoValorLivro);
        Valor(g, r, 10, 100, kFormatoValorLivro);
        Valor(g, r, 11, 150, kFormatoValorLivro);
        Valor(g, r, 12, 1150, kFormatoValorLivro);
    };
    // The titles are indented by leading spaces, one for the synthetic account and two for the
    // analytic one below it.
    amostra(2, "00001", "S", "1.01", " TÍTULO DA CONTA SINTÉTICA");
    // The bold is set in two pieces to leave out column 2, so the account type stays in the
    // regular font.
    Fonte(g, 2, 1, 2, 1, 9, true);
    Fonte(g, 2, 3, 2, 12, 9, true);
    amostra(3, "00002", "A", "1.01.001", "  Título da Conta Analítica");
    if (porCentro) {
        amostra(4, "", "", "01.001", "Descrição do Centro de Custo");
        // The sample writes "D" in every row it fills; a centre line shows no nature, so it is
        // blanked again.
        g.SetTextRC(4, 3, "");
        Fonte(g, 4, 1, 4, 12, 8, false);
    }
    g.SetTextRC(verificacao, 5, "Exemplo para Saldos ======>");
    // Debit and credit hold the same amount, the case in which the check line reads "Ok".
    Valor(g, verificacao, 7, 1150, kFormatoValorLivro);
    Valor(g, verificacao, 9, 1150, kFormatoValorLivro);
    g.SetTextRC(verificacao, 12, "Ok");
    Fonte(g, verificacao, 1, verificacao, 12, 9, true);
    CabecalhoPeriodo(g, porCentro ? "BALANCETE EM CENTROS DE CUSTO" : "BALANCETE");
    return p;
}

}  // namespace

std::shared_ptr<planilha::Pasta> ModeloInternoBalancete() { return ModeloBalancete(116, false); }

std::shared_ptr<planilha::Pasta> ModeloInternoCcuBalancete() { return ModeloBalancete(130, true); }

// Row 2 heads a day, row 3 is an entry and row 4 the totals. Amounts go to column 5 when they come
// in and to column 6 when they go out.
std::shared_ptr<planilha::Pasta> ModeloInternoLivroCaixa() {
    // "Lote" is as wide as a day's heading date in bold ("Data : " 10/12/2025) prints whole
    auto p = NovoModelo(113, {"Rgto", "Lote", "Documento", "Histórico do Lançamento", "Entradas", "Saídas"},
                        {900, 1100, 1400, 4500, 1600, 1600}, 4);
    Pasta& g = *p;
    g.SetTextRC(2, 1, "Data : ");
    // Only the format is set: the date cell, like the two amounts of this row, has no sample
    // value.
    Formato(g, 2, 2, 2, 2, "dd/mm/yyyy");
    g.SetTextRC(2, 3, "Conta : ");
    g.SetTextRC(2, 4, "NÚMERO E TÍTULO DA CONTA");
    Formato(g, 2, 5, 2, 6, kFormatoValorLivro);
    Fonte(g, 2, 1, 2, 6, 9, true);
    Valor(g, 3, 1, 1, "000000");
    Valor(g, 3, 2, 1, "000");
    g.SetTextRC(3, 3, "Documento");
    g.SetTextRC(3, 4, "Exemplo de Histórico do Lançamento");
    Valor(g, 3, 5, 100, kFormatoValorLivro);
    Valor(g, 3, 6, 0, kFormatoValorLivro);
    g.SetTextRC(4, 4, "Exemplo para Totais ======>");
    Valor(g, 4, 5, 100, kFormatoValorLivro);
    Valor(g, 4, 6, 0, kFormatoValorLivro);
    Fonte(g, 4, 1, 4, 6, 9, true);
    CabecalhoPeriodo(g, "LIVRO CAIXA");
    return p;
}

// Asks for 20 rows although the samples end at row 9, so the rows down to 20 also carry the 9
// point font. Rows 6 to 9 are a closing declaration whose codes in braces stand for the dates and
// the total.
std::shared_ptr<planilha::Pasta> ModeloInternoBalanco() {
    auto p = NovoModelo(117, {"", "Reduz", "Conta", "Descrição da Conta", "Saldo", "Saldo Inicial", ""},
                        {300, 800, 1500, 4200, 1700, 1700, 300}, 20);
    Pasta& g = *p;
    g.SetTextRC(2, 2, "00001");
    g.SetTextRC(2, 3, "1.01");
    g.SetTextRC(2, 4, "Exemplo do Descritivo da Conta Sintética");
    Valor(g, 2, 5, 1000, kFormatoValorLivro);
    Valor(g, 2, 6, 900, kFormatoValorLivro);
    Fonte(g, 2, 1, 2, 7, 9, true);
    g.SetTextRC(3, 2, "00002");
    g.SetTextRC(3, 3, "1.01.001");
    g.SetTextRC(3, 4, "Exemplo do Descritivo da Conta Analítica");
    Valor(g, 3, 5, 1000, kFormatoValorLivro);
    Valor(g, 3, 6, 900, kFormatoValorLivro);
    g.SetTextRC(6, 3, "Há exatidão dos documentos contabilizados no presente BALANÇO PATRIMONIAL,");
    g.SetTextRC(7, 3, "encerrado em {G078}, que compreende o período de");
    g.SetTextRC(8, 3, "{G079} a {G078}, somando tanto o ATIVO quanto o PASSIVO");
    g.SetTextRC(9, 3, "o valor de R$ {P101}");
    // The title follows the code &B directly, hence the double B: the first belongs to the code
    // and the second starts "BALANÇO". This book states its closing date and not a period, so
    // CabecalhoPeriodo does not serve it.
    g.SetPrintHeader("&11&B{E004} - CNPJ {E017}\n&11&BBALANÇO PATRIMONIAL encerrado em {G078}");
    g.SetPrintFooter("Folha Número &P+{G005}");
    return p;
}

// The column of the amount depends on the kind of account: group and synthetic accounts go to
// column 7 ("TOTAL"), analytic ones to column 6 ("Saldo"). The rank also shows in the font: 10
// bold, 9 bold, 9 regular.
std::shared_ptr<planilha::Pasta> ModeloInternoLucroPrejuizo() {
    auto p = NovoModelo(118, {"Reduz", "Tipo", "Nat", "Conta", "Descrição da Conta", "Saldo", "TOTAL"},
                        {800, 500, 500, 1500, 4200, 1700, 1700}, 12);
    Pasta& g = *p;
    const auto amostra = [&g](int r, const char* tipo, const char* conta, const char* titulo, int coluna) {
        g.SetTextRC(r, 1, "00001");
        g.SetTextRC(r, 2, tipo);
        g.SetTextRC(r, 3, "C");
        g.SetTextRC(r, 4, conta);
        g.SetTextRC(r, 5, titulo);
        Valor(g, r, coluna, 1000, kFormatoValorLivro);
    };
    amostra(2, "S", "3", "TÍTULO DO GRUPO", 7);
    Fonte(g, 2, 1, 2, 7, 10, true);
    amostra(3, "S", "3.01", "TÍTULO DA CONTA SINTÉTICA", 7);
    Fonte(g, 3, 1, 3, 7, 9, true);
    amostra(4, "A", "3.01.001", "Exemplo de Descrição da Conta Analítica", 6);
    // The samples formatted just the one cell they filled; this gives both amount columns of the
    // three rows the format.
    Formato(g, 2, 6, 4, 7, kFormatoValorLivro);
    g.SetPrintHeader("&11&B{E004} - CNPJ {E017}\n&11&BLUCROS x PREJUÍZOS - Período : {G071} a {G075}");
    g.SetPrintFooter("Folha Número &P+{G005}");
    return p;
}

// One entry takes two rows, debit then credit. Date, number, batch, document and amount stand only
// in the first, so the 100 is not shown twice, while each row has its own centre and split amount.
std::shared_ptr<planilha::Pasta> ModeloInternoAnalitico() {
    auto p = NovoModelo(121,
                        {"Mês", "Dia", "Registro", "Lote", "Doc.", "Débito / Crédito", "Histórico", "Complemento",
                         "Valor", "Centro", "Valor Rateio"},
                        {500, 500, 900, 600, 1000, 3600, 3000, 3000, 1500, 900, 1500}, 3);
    Pasta& g = *p;
    // Formats are laid over whole column ranges first, and the samples below are then written as
    // bare numbers. Row 1 is included without effect, as its headings are text.
    Formato(g, 1, 9, 3, 9, kFormatoValorLivro);
    Formato(g, 1, 11, 3, 11, kFormatoValorLivro);
    Formato(g, 2, 1, 3, 2, "00");
    Formato(g, 2, 3, 3, 3, "000000");
    Formato(g, 2, 4, 3, 4, "000");
    g.SetTextRC(2, 1, "MM");
    g.SetTextRC(2, 2, "DD");
    g.SetNumberRC(2, 3, 1);
    g.SetNumberRC(2, 4, 1);
    g.SetTextRC(2, 5, "abcdefg");
    g.SetTextRC(2, 6, "1.01.001.001 - Exemplo da Conta Débito");
    g.SetTextRC(2, 7, "Exemplo de Histórico a Débito");
    g.SetTextRC(2, 8, "Exemplo de Complemento a Débito");
    g.SetNumberRC(2, 9, 100);
    g.SetTextRC(2, 10, "01.001");
    g.SetNumberRC(2, 11, 100);
    g.SetTextRC(3, 6, "2.01.001.001 - Exemplo da Conta Crédito");
    g.SetTextRC(3, 7, "Exemplo de Histórico a Crédito");
    g.SetTextRC(3, 8, "Exemplo de Complemento a Crédito");
    g.SetTextRC(3, 10, "01.001");
    g.SetNumberRC(3, 11, 100);
    g.SetPrintHeader("&11&B{E004} - CNPJ {E017}\n&11&BANALÍTICO DE LANÇAMENTO - Período : {G073} a {G077}");
    // Here the page number prints as it is, with no starting value added.
    g.SetPrintFooter(" Folha Número &P\n&RData : {G047}");
    return p;
}

// Row 2 is the account with its additions and exclusions and row 3 one entry of it, whose 1000
// appears both as the value and as an addition. Rows 5 to 9 are the declaration and the two
// signatures.
std::shared_ptr<planilha::Pasta> ModeloInternoLalur() {
    auto p = NovoModelo(115, {"Data", "Conta", "Descrição da Conta / Históricos", "VALOR", "ADIÇÕES", "EXCLUSÕES"},
                        {1100, 1500, 5200, 1600, 1600, 1600}, 10);
    Pasta& g = *p;
    // The serial 45291 is the last day of a year in the 1900 date system, shown here with its
    // year.
    Valor(g, 2, 1, 45291, "dd/mm/yyyy");
    g.SetTextRC(2, 2, "1.01.001.001");
    g.SetTextRC(2, 3, "TÍTULO DA CONTA ANALÍTICA");
    Valor(g, 2, 5, 1000, kFormatoValorLivro);
    Valor(g, 2, 6, 0, kFormatoValorLivro);
    Fonte(g, 2, 1, 2, 6, 9, true);
    Valor(g, 3, 1, 45291, "dd/mm/yyyy");
    g.SetTextRC(3, 3, "Exemplo do Histórico");
    Valor(g, 3, 4, 1000, kFormatoValorLivro);
    Valor(g, 3, 5, 1000, kFormatoValorLivro);
    Valor(g, 3, 6, 0, kFormatoValorLivro);
    g.SetTextRC(5, 2, "Reconhecemos a exatidão desta Demonstração");
    g.SetTextRC(6, 2, "{E010}, {G052}");
    g.SetTextRC(8, 2, "a) Titular:");
    g.SetTextRC(8, 4, "b) Contabilista:");
    g.SetTextRC(9, 2, "{E040}");
    g.SetTextRC(9, 4, "{E041} - {E042}");
    g.SetPrintHeader(
        "&11&B{E004} - CNPJ {E017}\n&10&BPARTE A - REGISTRO DOS AJUSTES DO LUCRO DO EXERCÍCIO - Período : {G073} a {G077}");
    g.SetPrintFooter("Livro {E046} - Folha Número &P+{G005}\n&RData : {G047}");
    return p;
}

// Row 2 is an account and row 3 a centre under it, with the same columns.
std::shared_ptr<planilha::Pasta> ModeloInternoCcuPrevisao() {
    auto p = NovoModelo(141,
                        {"Reduz", "Conta / Centro", "Descrição", "Previsto", "Valor Débito", "Valor Crédito",
                         "Saldo Mês", "Diferença", "% Diferença"},
                        {800, 1500, 3900, 1500, 1500, 1500, 1500, 1500, 1400}, 3);
    Pasta& g = *p;
    g.SetTextRC(2, 1, "00001");
    g.SetTextRC(2, 2, "1.01.001");
    g.SetTextRC(2, 3, "TÍTULO DA CONTA");
    Fonte(g, 2, 1, 2, 9, 9, true);
    g.SetTextRC(3, 2, "01.001");
    g.SetTextRC(3, 3, "Descrição do Centro");
    // The chain of the figures: debit 80 less credit 0 gives the month's 80, the planned 100 less
    // 80 leaves 20, and 20 of 100 is 20 per cent. The percentage is held as 20 and not as 0.2,
    // since its format has no percent sign.
    for (int r = 2; r <= 3; ++r) {
        Valor(g, r, 4, 100, kFormatoValorLivro);
        Valor(g, r, 5, 80, kFormatoValorLivro);
        Valor(g, r, 6, 0, kFormatoValorLivro);
        Valor(g, r, 7, 80, kFormatoValorLivro);
        Valor(g, r, 8, 20, kFormatoValorLivro);
        Valor(g, r, 9, 20, kFormatoValorLivro);
    }
    g.SetPrintHeader("&11&B{E004} - CNPJ {E017}\n&11&BPREVISTO x REALIZADO EM CENTROS DE CUSTO");
    g.SetPrintFooter("Folha Número &P+{G005}\n&RData : {G047}");
    return p;
}

// Row 2 heads the centre, row 3 is a split line and row 4 serves for both day and period totals,
// as its label says.
std::shared_ptr<planilha::Pasta> ModeloInternoCcuLancamento() {
    auto p = NovoModelo(132,
                        {"Nat", "Reduz", "Conta", "Descrição", "Data", "Reg", "Lote", "Documento", "Histórico",
                         "Débito", "Crédito", "Saldo Parcial"},
                        {500, 800, 1500, 3000, 700, 900, 600, 1400, 3600, 1500, 1500, 1600}, 4);
    Pasta& g = *p;
    g.SetTextRC(2, 3, "01.001");
    g.SetTextRC(2, 4, "Exemplo para Descrição do Centro");
    Fonte(g, 2, 1, 2, 12, 9, true);
    g.SetTextRC(3, 1, "D");
    g.SetTextRC(3, 2, "00001");
    g.SetTextRC(3, 3, "1.01.001.001");
    g.SetTextRC(3, 4, "Exemplo para Descrição da Conta");
    Valor(g, 3, 5, 45292, "dd/mm");
    Valor(g, 3, 6, 1, "000000");
    Valor(g, 3, 7, 1, "000");
    g.SetTextRC(3, 8, "Documento");
    g.SetTextRC(3, 9, "Exemplo de Histórico");
    g.SetTextRC(4, 9, "Totais do Período e/ou Dia ======>");
    // One debit of 100 with no credit leaves 100 as the partial balance, and the totals of that
    // single line are equal to it.
    for (int r = 3; r <= 4; ++r) {
        Valor(g, r, 10, 100, kFormatoValorLivro);
        Valor(g, r, 11, 0, kFormatoValorLivro);
        Valor(g, r, 12, 100, kFormatoValorLivro);
    }
    Fonte(g, 4, 1, 4, 12, 9, true);
    CabecalhoPeriodo(g, "LANÇAMENTOS EM CENTROS DE CUSTO");
    return p;
}

// Row 2 heads the centre and carries no amounts; row 3 is an account line and row 4 the totals.
std::shared_ptr<planilha::Pasta> ModeloInternoCcuResultado() {
    auto p = NovoModelo(119,
                        {"Reduz", "Tp", "Nat", "Conta", "Descrição da Conta", "Débito", "Crédito", "Saldo",
                         "Resultado"},
                        {800, 400, 400, 1500, 3600, 1500, 1500, 1500, 1600}, 4);
    Pasta& g = *p;
    g.SetTextRC(2, 4, "01.001");
    g.SetTextRC(2, 5, "Exemplo de Título de Centro de Custo");
    Fonte(g, 2, 1, 2, 9, 9, true);
    g.SetTextRC(3, 1, "00001");
    g.SetTextRC(3, 2, "A");
    g.SetTextRC(3, 3, "D");
    g.SetTextRC(3, 4, "1.01.001.001");
    g.SetTextRC(3, 5, "Exemplo do Descritivo da Conta");
    g.SetTextRC(4, 5, "Totais do Período e/ou Dia ======>");
    // Column 7, the credit, is the only zero: 100 less 0 gives 100 for the balance and again for
    // the running result.
    for (int r = 3; r <= 4; ++r)
        for (int c = 6; c <= 9; ++c) Valor(g, r, c, c == 7 ? 0 : 100, kFormatoValorLivro);
    Fonte(g, 4, 1, 4, 9, 9, true);
    CabecalhoPeriodo(g, "RESULTADO EM CENTROS DE CUSTO");
    return p;
}

// The headings come in two levels, account in row 2 and centre in row 3, each with its own opening
// balance; the entry is row 4 and the totals row 5.
std::shared_ptr<planilha::Pasta> ModeloInternoCcuRazao() {
    auto p = NovoModelo(128,
                        {"Reduz", "Conta / Centro", "Descrição", "Data", "Registro", "Lote", "Documento",
                         "Histórico e Complemento", "Valor Débito", "Valor Crédito", "Saldo Parcial"},
                        {800, 1500, 3000, 700, 900, 600, 1400, 3600, 1500, 1500, 1600}, 5);
    Pasta& g = *p;
    g.SetTextRC(2, 1, "00001");
    g.SetTextRC(2, 2, "1.01.001.001");
    g.SetTextRC(2, 3, "TÍTULO DA CONTA");
    g.SetTextRC(2, 8, "[ Natureza ]");
    g.SetTextRC(2, 10, "Saldo inicial ==>");
    g.SetTextRC(3, 2, "01.001");
    g.SetTextRC(3, 3, "Descrição do Centro");
    g.SetTextRC(3, 10, "Saldo Inicial ==>");
    Fonte(g, 2, 1, 3, 11, 9, true);
    Valor(g, 4, 4, 45292, "dd/mm");
    Valor(g, 4, 5, 1, "000000");
    Valor(g, 4, 6, 1, "000");
    g.SetTextRC(4, 7, "Documento");
    g.SetTextRC(4, 8, "Exemplo de Histórico e Complemento");
    g.SetTextRC(5, 8, "Totais do Período e/ou Centro ======>");
    for (int r = 2; r <= 5; ++r) {
        // Rows 2 and 3 hold the opening balance label in column 10, which a number written there
        // would replace, so they get only the balance in column 11.
        if (r >= 4) {
            Valor(g, r, 9, 100, kFormatoValorLivro);
            Valor(g, r, 10, 0, kFormatoValorLivro);
        }
        Valor(g, r, 11, 100, kFormatoValorLivro);
    }
    Fonte(g, 5, 1, 5, 11, 9, true);
    CabecalhoPeriodo(g, "RAZÃO EM CENTROS DE CUSTO");
    return p;
}

// The headings are put together in code: 6 fixed ones and 13 from the loop make 19 columns. Month
// m stands in column 6 + m, so January is 7, December 18 and the total 19.
std::shared_ptr<planilha::Pasta> ModeloInternoCcuDemonstra() {
    std::vector<std::string> titulos = {"Reduz", "Tp", "Nat", "Conta / Centro", "Descrição", "Saldo Inicial"};
    for (const char* mes : {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                            "Outubro", "Novembro", "Dezembro", "TOTAL"})
        titulos.emplace_back(mes);
    std::vector<int> larguras = {800, 400, 400, 1500, 3000};
    // Keeps the five widths given and adds fourteen of 1400, for the opening balance, the twelve
    // months and the total. The 19 has to follow the number of headings, or the last columns would
    // stay at the default width.
    larguras.resize(19, 1400);
    auto p = NovoModelo(129, titulos, larguras, 3);
    Pasta& g = *p;
    g.SetTextRC(2, 4, "01.001");
    g.SetTextRC(2, 5, "Nome do Centro de Custo");
    Fonte(g, 2, 1, 2, 19, 9, true);
    g.SetTextRC(3, 1, "00001");
    g.SetTextRC(3, 2, "A");
    g.SetTextRC(3, 3, "D");
    g.SetTextRC(3, 4, "1.01.001.001");
    g.SetTextRC(3, 5, "TÍTULO DA CONTA");
    for (int r = 2; r <= 3; ++r)
        for (int c = 6; c <= 19; ++c) Valor(g, r, c, 0, kFormatoValorLivro);
    CabecalhoPeriodo(g, "DEMONSTRATIVO EM CENTROS DE CUSTO");
    return p;
}

// Row 2 heads the centre in 10 points, row 3 is a synthetic account and row 4 an analytic one.
std::shared_ptr<planilha::Pasta> ModeloInternoCcuGerencial() {
    auto p = NovoModelo(131,
                        {"Reduz", "Tp", "Nat", "Conta", "Descrição da Conta", "Saldo Anterior", "Débito", "% Rel",
                         "Crédito", "% Rel", "Valor Período", "Saldo Atual"},
                        {800, 400, 400, 1500, 3600, 1500, 1500, 900, 1500, 900, 1500, 1500}, 4);
    Pasta& g = *p;
    g.SetTextRC(2, 4, "01.001");
    g.SetTextRC(2, 5, "Descrição do Centro de Custo");
    Fonte(g, 2, 1, 2, 12, 10, true);
    g.SetTextRC(3, 5, "TÍTULO DA CONTA SINTÉTICA");
    g.SetTextRC(4, 5, "Título da Conta Analítica");
    for (int r = 3; r <= 4; ++r) {
        g.SetTextRC(r, 1, "00001");
        g.SetTextRC(r, 2, r == 3 ? "S" : "A");
        g.SetTextRC(r, 3, "D");
        g.SetTextRC(r, 4, r == 3 ? "1.01" : "1.01.001");
        // Columns 8 and 10 are percentages and take the plain "0.00"; the other five are amounts
        // with the book's value format, which shows negatives in red.
        for (int c = 6; c <= 12; ++c) Valor(g, r, c, c == 8 || c == 10 ? 50 : 100, c == 8 || c == 10 ? "0.00" : kFormatoValorLivro);
    }
    Fonte(g, 3, 1, 3, 12, 9, true);
    CabecalhoPeriodo(g, "RELATÓRIO GERENCIAL EM CENTROS DE CUSTO");
    return p;
}

// Laid out as a form and not as a table: what NovoModelo takes for headings is here the first line
// of the centre's header block, and the real column headings stand in row 7, between the account
// line and the entries.
std::shared_ptr<planilha::Pasta> ModeloInternoCcuDirf() {
    auto p = NovoModelo(127, {"Empresa :", "{C002}", ""}, {1400, 5200, 1600}, 9);
    Pasta& g = *p;
    g.SetTextRC(2, 1, "Endereço :");
    g.SetTextRC(2, 2, "{C003}, {C004} {C005}");
    g.SetTextRC(3, 1, "Cidade:");
    g.SetTextRC(3, 2, "{C008} - {C009} - CEP {C007}");
    g.SetTextRC(4, 1, "CNPJ :");
    g.SetTextRC(4, 2, "{C010}");
    // Row 1 is already 10 points bold; the range brings the rest of the block, and the blank row 5
    // after it, to the same font.
    Fonte(g, 1, 1, 5, 3, 10, true);
    g.SetTextRC(6, 1, "Conta :");
    Fonte(g, 6, 1, 6, 3, 10, true);
    g.SetTextRC(7, 1, "Data");
    g.SetTextRC(7, 2, "Histórico");
    g.SetTextRC(7, 3, "Valor");
    Fonte(g, 7, 1, 7, 3, 9, true);
    Valor(g, 8, 1, 45292, "dd/mm/yyyy");
    g.SetTextRC(8, 2, "Exemplo para o Histórico");
    Valor(g, 8, 3, 100, kFormatoValorLivro);
    g.SetTextRC(9, 2, "TOTAL DA CONTA  >>>  ");
    Valor(g, 9, 3, 100, kFormatoValorLivro);
    Fonte(g, 9, 1, 9, 3, 9, true);
    // No print header is set, as the company's data are in the sheet itself.
    g.SetPrintFooter("Folha Número &P+{G005}\n&RData : {G047}");
    return p;
}

}  // namespace ledra
