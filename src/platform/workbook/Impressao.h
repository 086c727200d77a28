#pragma once
// Print settings of a sheet, the header and footer codes, and the pagination that turns a
// sheet into pages of positioned cells. The window side draws those pages on a printer, a
// preview or a PDF; nothing here draws.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ledra::planilha {

class Pasta;

struct Faixa {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    bool Vazia() const { return r1 <= 0 || c1 <= 0 || r2 < r1 || c2 < c1; }
    bool operator==(const Faixa&) const = default;
};

// The grid's paper codes: 1 Letter, 5 Legal, 9 A4 (the default).
struct ConfiguracaoImpressao {
    std::string cabecalho;            // header codes ("&B&12Balancete"); the grid's PrintProp37 too
    std::string rodape;
    // margins in inches, as the grid keeps them
    double margemEsquerda = 0.75;     // PrintMargin42
    double margemDireita = 0.75;      // PrintMargin43
    double margemSuperior = 1.0;      // PrintMargin44
    double margemInferior = 1.0;      // PrintMargin45
    double margemCabecalho = 0.5;     // PrintMargin1311
    double margemRodape = 0.5;        // PrintMargin1312
    bool centraHorizontal = false;    // PrintProp35
    bool centraVertical = false;      // PrintProp36
    bool imprimeGrade = false;        // PrintProp38
    bool imprimeCabecalhoLinhas = false;   // PrintProp39 (row headings)
    bool imprimeCabecalhoColunas = false;  // PrintProp48 (column headings)
    bool paisagem = false;            // PrintProp60
    int papel = 9;                    // PrintProp80
    int escala = 100;                 // percent, 10..400
    bool ajustaPaginas = false;       // fit to pages instead of the scale
    int paginasAltura = 1;            // pages tall (0: as many as needed)
    int paginasLargura = 1;           // pages wide (0: as many as needed)
    Faixa area;                       // print area; empty = the sheet's extents
    int tituloLinha1 = 0, tituloLinha2 = 0;    // rows repeated at the top of every page
    int tituloColuna1 = 0, tituloColuna2 = 0;  // columns repeated at the left of every page

    bool operator==(const ConfiguracaoImpressao&) const = default;
};

// ---- header and footer codes
// &L &C &R sections (centre when none is given), &B &I &U &S toggle bold, italic, underline and
// strike-out, &nn the size in points, &P the page, &P+n and &P-n the page plus or minus n, &N the
// page count, && a literal "&". Any other "&x" is kept as literal text, so that a company named
// "Silva & Filhos" prints as it is. A line feed starts a new line of the section.
struct TrechoTexto {
    std::string texto;
    bool negrito = false, italico = false, sublinhado = false, riscado = false;
    int tamanho = 0;  // points; 0 = the default size
    bool operator==(const TrechoTexto&) const = default;
};
using LinhaTexto = std::vector<TrechoTexto>;
struct CabecalhoExpandido {
    std::vector<LinhaTexto> secoes[3];  // left, centre, right; each a list of lines
};
CabecalhoExpandido ExpandeCodigosImpressao(std::string_view codigos, int pagina, int totalPaginas);
// The plain text of one section (lines joined by "\n"), for tests and simple output.
std::string TextoSecao(const CabecalhoExpandido& c, int secao);
// The codes rewritten for the spreadsheet file: known codes kept, a literal "&" doubled.
std::string CodigosParaXlsx(std::string_view codigos);

// ---- pagination
struct FaixaPagina {
    int indice = 0;   // row or column number
    int posicao = 0;  // twips from the page's top (rows) or left (columns) edge, scale applied
    int tamanho = 0;  // twips, scale applied
    bool titulo = false;
};

struct CelulaPosicionada {
    int linha = 0, coluna = 0;
    int x = 0, y = 0, largura = 0, altura = 0;  // twips on the page
    std::string texto;                           // as shown
    uint32_t estilo = 0;
};

struct Pagina {
    int numero = 0;                    // 1-based
    std::vector<FaixaPagina> linhas;   // title rows first, then the body rows
    std::vector<FaixaPagina> colunas;
    CabecalhoExpandido cabecalho, rodape;
    // The row and column headings, when the print settings ask for them (0 wide or high when
    // not): a band left of the page's columns and one above its rows, in twips on the page.
    int cabecalhoLinhasX = 0, larguraCabecalhoLinhas = 0;
    int cabecalhoColunasY = 0, alturaCabecalhoColunas = 0;
};

// The text of a printed row heading (the row's heading text, else its number) and of a column
// heading (the column's heading text, else its letters).
std::string TextoCabecalhoLinha(const Pasta& pasta, int folha, int linha);
std::string TextoCabecalhoColuna(const Pasta& pasta, int folha, int coluna);

class Paginacao {
public:
    // Lays out sheet `folha` of the workbook with its print settings; the paper size comes
    // from the settings (papel, paisagem) unless given in twips.
    Paginacao(const Pasta& pasta, int folha, int larguraPapel = 0, int alturaPapel = 0);

    int NumPaginas() const { return int(blocosLinhas_.size() * blocosColunas_.size()); }
    double Escala() const { return escala_; }
    int LarguraPapel() const { return larguraPapel_; }
    int AlturaPapel() const { return alturaPapel_; }
    // Page n (1-based), built on demand; pages run down first, then across.
    Pagina PaginaN(int n) const;
    std::vector<CelulaPosicionada> Celulas(const Pagina& p) const;

private:
    const Pasta& pasta_;
    int folha_;
    int larguraPapel_ = 0, alturaPapel_ = 0;
    double escala_ = 1;
    int x0_ = 0, y0_ = 0, largUtil_ = 0, altUtil_ = 0;
    int cabLarg_ = 0, cabAlt_ = 0;  // the printed headings' width and height, unscaled
    std::vector<int> linhas_, colunas_;              // visible body rows and columns
    std::vector<int> titLinhas_, titColunas_;        // visible title rows and columns
    std::vector<std::pair<int, int>> blocosLinhas_;  // [begin, end) into linhas_
    std::vector<std::pair<int, int>> blocosColunas_;
    std::vector<bool> comTitulosLinha_, comTitulosColuna_;
};

} // namespace ledra::planilha
