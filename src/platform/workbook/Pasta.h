#pragma once
// The workbook (`Pasta`) behind every grid of the system: sheets numbered from 1, up to
// 16,384 rows by 256 columns stored sparsely (a map of rows to sorted cells, so that clearing,
// copying or finding costs the stored cells and never the area), formats interned in a table
// of styles, live formulas evaluated lazily (marked stale on every write, computed on read, on
// Recalc and on export), print settings and page breaks per sheet.
//
// Members carry the grid's names where the system's code uses them (`TextRC`, `NumberRC`,
// `MaxRow`, `CopyRangeEx`...); a setter is the same name with "Set" in front. Members ending in
// RC act on the active sheet, in SRC on the sheet given.
//
// Not thread-safe: one workbook belongs to one thread (the windows' thread).

#include "platform/workbook/Estilo.h"
#include "platform/workbook/Formula.h"
#include "platform/workbook/Impressao.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ledra::planilha {

enum class TipoCelula : uint8_t { Vazia, Numero, Texto, Formula };

struct Celula {
    uint16_t coluna = 0;
    TipoCelula tipo = TipoCelula::Vazia;  // Vazia: a cell that keeps only its format
    mutable Valor::Tipo tipoResultado = Valor::Tipo::Vazio;  // of a formula's last result
    mutable bool emCalculo = false;
    uint32_t estilo = 0;
    // Numero: the value; Formula: the numeric result of its last evaluation
    mutable double numero = 0;
    // Texto: the text; Formula: the text or error name of its last evaluation
    mutable std::string texto;
    FormulaPtr formula;
    // a formula's result is valid while `versao` equals its sheet's
    mutable uint64_t versao = 0;

    Valor Resultado() const {
        return tipoResultado == Valor::Tipo::Numero ? Valor::Num(numero) : Valor{tipoResultado, 0, texto};
    }
    void GuardaResultado(Valor v) const {
        tipoResultado = v.tipo;
        numero = v.numero;
        texto = std::move(v.texto);
    }
};
using LinhaCelulas = std::vector<Celula>;  // sorted by column

// Tells a view what changed. With Repaint off nothing is sent; turning it on again sends
// one PastaRedefinida.
class ObservadorPasta {
public:
    virtual ~ObservadorPasta() = default;
    virtual void CelulasAlteradas(int folha, const Faixa& faixa) {}
    virtual void LinhasInseridas(int folha, int linha, int quantidade) {}
    virtual void LinhasExcluidas(int folha, int linha, int quantidade) {}
    virtual void ColunasInseridas(int folha, int coluna, int quantidade) {}
    virtual void ColunasExcluidas(int folha, int coluna, int quantidade) {}
    // heights, widths, hidden flags, headings, view options or extents of a sheet
    virtual void LayoutAlterado(int folha) {}
    // sheets added or removed, active sheet changed, workbook read or replaced
    virtual void PastaRedefinida() {}
    // The selection or the active cell of a sheet was set. Sent even with Repaint off, since
    // windows follow the cursor through it.
    virtual void SelecaoAlterada(int folha) {}
    // ShowActiveCell: the view is to bring the active cell into sight.
    virtual void MostraCelulaAtiva(int folha) {}
    // Repaint was switched; sent on every change, before the PastaRedefinida that turning it
    // on may bring.
    virtual void RepaintAlterado(bool ligado) {}
};

// A file that could not be read: missing, damaged (or hostile), or written by a newer version.
class ErroArquivoPasta : public std::runtime_error {
public:
    enum class Motivo { Inexistente, Danificado, VersaoNova, Gravacao };
    ErroArquivoPasta(Motivo m, const std::string& texto) : std::runtime_error(texto), motivo_(m) {}
    Motivo motivo() const { return motivo_; }

private:
    Motivo motivo_;
};

// File types of Read and Write.
constexpr int TipoArquivoXlsx = 4;
constexpr int TipoArquivoPasta = 5;

// Clear kinds of ClearRange.
constexpr int LimpaTudo = 1;
constexpr int LimpaFormatos = 2;
constexpr int LimpaValores = 3;

// Shift codes of EditInsert, EditDelete and DeleteRange.
constexpr int DeslocaHorizontal = 1;  // cells to the right / from the right
constexpr int DeslocaVertical = 2;    // cells down / from below
constexpr int DeslocaLinhas = 3;      // whole rows
constexpr int DeslocaColunas = 4;     // whole columns

// Flags of Find.
constexpr int ProcuraContido = 0;
constexpr int ProcuraMaiusculas = 1;   // case counts
constexpr int ProcuraCelulaInteira = 2;  // 8 means the same

constexpr int AlturaLinhaPadrao = 255;    // twips
constexpr int LarguraColunaPadrao = 1024; // twips

struct Folha {
    std::string nome;
    int maxLinha = 1, maxColuna = 1;
    std::map<int, LinhaCelulas> linhas;
    uint64_t versao = 1;  // bumped by every change of a value or formula

    int alturaPadrao = AlturaLinhaPadrao;
    int larguraPadrao = LarguraColunaPadrao;
    std::vector<int32_t> alturas;       // 0..MaxLinhas, -1 = default
    std::vector<uint8_t> linhasOcultas;
    std::vector<int32_t> larguras;      // 0..MaxColunas, -1 = default
    std::vector<uint8_t> colunasOcultas;
    std::map<int, std::string> textosLinha, textosColuna;  // heading texts (RowText, ColText)

    // view
    int larguraCabecalho = 600;   // HdrWidth, twips
    int alturaCabecalho = 255;    // HdrHeight, twips
    bool mostraCabecalhoLinhas = true, mostraCabecalhoColunas = true;
    int linhasFixas = 0, colunasFixas = 0;
    bool mostraGrade = true, mostraZeros = true;
    int32_t corFundo = CorAutomatica;
    int zoom = 100;
    bool modoLinha = false;       // RowMode
    int barraHorizontal = 1;      // ShowHScrollBar
    std::map<int, long> props;    // the grid's numbered view and lock switches (Prop1 ... Prop1310)

    // selection and cursor
    std::vector<Faixa> selecao{Faixa{1, 1, 1, 1}};
    int linhaAtiva = 1, colunaAtiva = 1;

    // printing
    ConfiguracaoImpressao impressao;
    std::set<int> quebrasLinha, quebrasColuna;  // a break before that row / column

    Folha();
    const Celula* Busca(int linha, int coluna) const;
    int Altura(int linha) const { return alturas[linha] < 0 ? alturaPadrao : alturas[linha]; }
    int Largura(int coluna) const { return larguras[coluna] < 0 ? larguraPadrao : larguras[coluna]; }
    bool LinhaOculta(int linha) const { return linhasOcultas[linha] || Altura(linha) == 0; }
    bool ColunaOculta(int coluna) const { return colunasOcultas[coluna] || Largura(coluna) == 0; }
    // Calls f(linha, celula) for every stored cell in the range, row by row.
    void Visita(int r1, int c1, int r2, int c2, const std::function<void(int, const Celula&)>& f) const;
    size_t NumCelulas() const;
};

class Pasta {
public:
    Pasta();
    Pasta(const Pasta& outra);
    Pasta& operator=(const Pasta& outra);
    ~Pasta();

    // ---- sheets
    int NumSheets() const { return int(folhas_.size()); }
    void SetNumSheets(int n);
    int Sheet() const { return ativa_; }
    void SetSheet(int n);
    std::string SheetName(int folha) const;
    void SetSheetName(int folha, std::string_view nome);
    const Folha& FolhaN(int folha) const;

    // ---- extents: set by callers; writing a cell never moves them; lowering one removes the
    // cells beyond it
    int MaxRow() const { return MaxRowS(ativa_); }
    int MaxCol() const { return MaxColS(ativa_); }
    void SetMaxRow(int n) { SetMaxRowS(ativa_, n); }
    void SetMaxCol(int n) { SetMaxColS(ativa_, n); }
    int MaxRowS(int folha) const;
    int MaxColS(int folha) const;
    void SetMaxRowS(int folha, int n);
    void SetMaxColS(int folha, int n);

    // ---- cells
    // Text as shown through the cell's format ("" for an empty cell).
    std::string TextRC(int r, int c) const { return TextSRC(ativa_, r, c); }
    std::string TextSRC(int folha, int r, int c) const;
    // Always stores text, as given (codes keep their leading zeros).
    void SetTextRC(int r, int c, std::string_view t) { SetTextSRC(ativa_, r, c, t); }
    void SetTextSRC(int folha, int r, int c, std::string_view t);
    // A number cell's value, a formula's result; for a text cell the number it spells in the
    // narrow reading ("001" gives 1, "15/03/2024" its day serial), any other text 0.
    double NumberRC(int r, int c) const { return NumberSRC(ativa_, r, c); }
    double NumberSRC(int folha, int r, int c) const;
    void SetNumberRC(int r, int c, double v) { SetNumberSRC(ativa_, r, c, v); }
    void SetNumberSRC(int folha, int r, int c, double v);
    // The entry as typed: a text that would read as a number, a date or a formula comes back
    // with a leading apostrophe, a formula with "=".
    std::string EntryRC(int r, int c) const { return EntrySRC(ativa_, r, c); }
    std::string EntrySRC(int folha, int r, int c) const;
    // Parses narrowly: "" clears the value, "'x" is the text x, "=..." a formula, a sign, digits
    // and a decimal comma a number, "dd/mm/yyyy" a date; anything else is text.
    void SetEntryRC(int r, int c, std::string_view e) { SetEntrySRC(ativa_, r, c, e); }
    void SetEntrySRC(int folha, int r, int c, std::string_view e);
    // Whether SetEntrySRC would store `e` at (r, c): false for a formula outside the accepted
    // language, which it refuses.
    static bool EntradaAceita(int r, int c, std::string_view e);
    // The formula without "=" in the local language; "" when the cell holds none.
    std::string FormulaLocalRC(int r, int c) const { return FormulaLocalSRC(ativa_, r, c); }
    std::string FormulaLocalSRC(int folha, int r, int c) const;
    // Throws ErroFormula for a formula outside the accepted language.
    void SetFormulaLocalRC(int r, int c, std::string_view f) { SetFormulaLocalSRC(ativa_, r, c, f); }
    void SetFormulaLocalSRC(int folha, int r, int c, std::string_view f);
    TipoCelula TipoSRC(int folha, int r, int c) const;
    Valor ValorSRC(int folha, int r, int c) const;  // a formula's result included

    // ---- workbook
    const std::string& Title() const { return titulo_; }
    void SetTitle(std::string_view t) { titulo_ = t; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string_view t) { tag_ = t; }
    bool ShowEditBar() const { return barraEdicao_; }
    void SetShowEditBar(bool b);
    bool AllowInCellEditing() const { return edicaoNaCelula_; }
    void SetAllowInCellEditing(bool b);
    bool Repaint() const { return repaint_; }
    void SetRepaint(bool b);

    // ---- selection and cursor (active sheet)
    void SetSelection(int r1, int c1, int r2, int c2);
    void AddSelection(int r1, int c1, int r2, int c2);
    int SelectionCount() const;
    Faixa GetSelection(int indice) const;
    void SetActiveCell(int r, int c);
    void GetActiveCell(int& r, int& c) const;
    // Asks the views to bring the active cell into sight; nothing changes in the workbook.
    void ShowActiveCell();

    // ---- formats of the selection of the active sheet
    void SetNumberFormat(std::string_view formato);
    std::string NumberFormat() const;  // of the active cell
    void SetFontBold(bool b);
    bool FontBold() const;
    void SetFontItalic(bool b);
    void SetFontUnderline(bool b);
    void SetFontStrikeout(bool b);
    bool FontStrikeout() const;
    void SetFontColor(int32_t cor);
    int32_t FontColor() const;
    void SetFont(std::string_view nome, double tamanho, bool negrito, bool italico, bool sublinhado, bool riscado,
                 int32_t cor);
    void SetPattern(int padrao, int32_t corFrente, int32_t corFundo);
    // Sides given as -1 keep their border; the outline draws around the whole selection.
    void SetBorder(int contorno, int esquerda, int direita, int superior, int inferior, int sombra,
                   int32_t corContorno, int32_t corEsquerda, int32_t corDireita, int32_t corSuperior,
                   int32_t corInferior);
    void SetAlignment(int horizontal, bool quebra, int vertical, int rotacao);
    void FormatPercent();  // on the active cell
    // Applies a change to the style of every cell of a range.
    void AplicaEstilo(int folha, const Faixa& f, const std::function<void(Estilo&)>& muda);
    const Estilo& EstiloSRC(int folha, int r, int c) const;
    uint32_t EstiloIdSRC(int folha, int r, int c) const;
    const TabelaEstilos& Estilos() const { return estilos_; }

    // ---- rows and columns (active sheet), sizes in twips
    int RowHeight(int r) const;
    void SetRowHeight(int r, int altura) { SetRowHeight(r, r, altura); }
    void SetRowHeight(int r1, int r2, int altura);
    bool RowHidden(int r) const;
    void SetRowHidden(int r, bool oculta) { SetRowHidden(r, r, oculta); }
    void SetRowHidden(int r1, int r2, bool oculta);
    int ColWidth(int c) const;
    int ColWidthTwips(int c) const { return ColWidth(c); }
    void SetColWidth(int c, int largura) { SetColWidth(c, c, largura); }
    void SetColWidth(int c1, int c2, int largura);
    void SetColWidthTwips(int c, int largura) { SetColWidth(c, c, largura); }
    bool ColHidden(int c) const;
    void SetColHidden(int c, bool oculta) { SetColHidden(c, c, oculta); }
    void SetColHidden(int c1, int c2, bool oculta);
    // Fits columns c1..c2 to the texts of rows r1..r2; with `padrao`, a column without text
    // gets the default width.
    void SetColWidthAuto(int r1, int c1, int r2, int c2, bool padrao);
    // How wide a text is drawn, in twips; the window side may install real font metrics.
    using MedidorTexto = std::function<int(std::string_view texto, const Estilo& estilo)>;
    void SetMedidorTexto(MedidorTexto m) { medidor_ = std::move(m); }
    // The width of one line of text in a style, in twips: the installed metrics, or else Arial's
    // advance widths (LarguraTextoArial).
    int LarguraTexto(std::string_view linha, const Estilo& estilo) const;
    // How many lines a text takes wrapped into `largura` twips; the window side installs the
    // layout the printing breaks a wrapped cell's text with.
    using ContadorLinhas = std::function<int(std::string_view texto, int largura, const Estilo& estilo)>;
    void SetContadorLinhas(ContadorLinhas c) { contador_ = std::move(c); }
    // The lines of a text wrapped in a style: the installed layout, or else the wrap at blanks
    // with LarguraTexto (LinhasAoQuebrar).
    int LinhasQuebradas(std::string_view texto, int largura, const Estilo& estilo) const;

    // ---- headings and view (active sheet)
    int HdrWidth() const { return Ativa().larguraCabecalho; }
    void SetHdrWidth(int t);
    int HdrHeight() const { return Ativa().alturaCabecalho; }
    void SetHdrHeight(int t);
    std::string RowText(int r) const;
    void SetRowText(int r, std::string_view t);
    std::string ColText(int c) const;
    void SetColText(int c, std::string_view t);
    bool ShowRowHeading() const { return Ativa().mostraCabecalhoLinhas; }
    void SetShowRowHeading(bool b);
    bool ShowColHeading() const { return Ativa().mostraCabecalhoColunas; }
    void SetShowColHeading(bool b);
    int FixedRows() const { return Ativa().linhasFixas; }
    int FixedCols() const { return Ativa().colunasFixas; }
    void SetFixedRows(int n);
    void SetFixedCols(int n);
    bool ShowGridLines() const { return Ativa().mostraGrade; }
    void SetShowGridLines(bool b);
    bool ShowZeroValues() const { return Ativa().mostraZeros; }
    void SetShowZeroValues(bool b);
    int32_t SheetBackColor() const { return Ativa().corFundo; }
    void SetSheetBackColor(int32_t cor);
    int ViewScale() const { return Ativa().zoom; }
    void SetViewScale(int percentual);
    bool RowMode() const { return Ativa().modoLinha; }
    void SetRowMode(bool b);
    int ShowHScrollBar() const { return Ativa().barraHorizontal; }
    void SetShowHScrollBar(int v);
    long Prop(int numero) const;
    void SetProp(int numero, long valor);

    // ---- what a view draws
    // The text as shown on screen: TextSRC, or "" for a zero when zeros are hidden.
    std::string TextoVisivel(int folha, int r, int c) const;
    // The colour the text is drawn in: the format section's colour tag, else the font colour.
    int32_t CorTexto(int folha, int r, int c) const;

    // ---- ranges
    void ClearRange(int r1, int c1, int r2, int c2, int tipo) { ClearRangeS(ativa_, r1, c1, r2, c2, tipo); }
    void ClearRangeS(int folha, int r1, int c1, int r2, int c2, int tipo);
    // Insert and delete leave the extents alone. An insert that would push a stored cell past
    // row 16,384 or column 256 is refused (returns false) and changes nothing.
    bool EditInsert(int codigo);
    bool EditDelete(int codigo);
    bool InsertRange(int folha, int r1, int c1, int r2, int c2, int codigo);
    bool DeleteRange(int r1, int c1, int r2, int c2, int codigo) { return DeleteRangeS(ativa_, r1, c1, r2, c2, codigo); }
    bool DeleteRangeS(int folha, int r1, int c1, int r2, int c2, int codigo);
    // Copies values, formats and formulas (whose relative references follow); the source may be
    // this workbook. A destination that is a multiple of the source repeats it.
    void CopyRange(int r1, int c1, int r2, int c2, const Pasta& origem, int sr1, int sc1, int sr2, int sc2);
    void CopyRangeEx(int folhaDestino, int r1, int c1, int r2, int c2, const Pasta& origem, int folhaOrigem, int sr1,
                     int sc1, int sr2, int sc2);
    void CopyAll(const Pasta& origem);
    // Stable; empty before numbers before texts (compared without regard to case); a negative
    // key sorts descending. Cells outside the range stay put.
    void Sort(int r1, int c1, int r2, int c2, bool porLinhas, int chave);
    void Sort3(int r1, int c1, int r2, int c2, bool porLinhas, int chave1, int chave2, int chave3);
    // Walks the stored cells of the range row by row, comparing the text as shown; every hit
    // goes to `achou` (sheet, row, column, stop). A stop ends the find as a failure (false).
    using EventoAchou = std::function<void(int folha, int linha, int coluna, bool& parar)>;
    bool Find(std::string_view texto, int folha, int r1, int c1, int r2, int c2, int flags, long& encontrados,
              const EventoAchou& achou);
    void Recalc();

    // ---- page breaks (active sheet)
    void AddRowPageBreak(int r);
    void RemoveRowPageBreak(int r);
    int NextRowPageBreak(int r) const;  // the first break after row r; 0 when none
    void AddColPageBreak(int c);
    void RemoveColPageBreak(int c);
    void AddPageBreak();                // before the active cell's row and column

    // ---- print settings (active sheet)
    const ConfiguracaoImpressao& Impressao() const { return Ativa().impressao; }
    ConfiguracaoImpressao& Impressao() { return Ativa().impressao; }
    const ConfiguracaoImpressao& ImpressaoS(int folha) const { return FolhaN(folha).impressao; }
    ConfiguracaoImpressao& ImpressaoS(int folha);
    const std::string& PrintHeader() const { return Impressao().cabecalho; }
    void SetPrintHeader(std::string_view t) { Impressao().cabecalho = t; }
    const std::string& PrintFooter() const { return Impressao().rodape; }
    void SetPrintFooter(std::string_view t) { Impressao().rodape = t; }
    void SetPrintAreaFromSelection();
    void SetPrintTitlesFromSelection();
    void GetPrintScale(int& escala, bool& ajusta, int& altura, int& largura) const;
    void SetPrintScale(int escala, bool ajusta, int altura, int largura);

    // ---- files
    // Reads a workbook of our format, replacing this one whole; on any failure this workbook
    // stays as it was and ErroArquivoPasta says why. `tipo` receives the type read (5).
    void Read(const std::filesystem::path& caminho, int& tipo);
    // Type 5 writes our format, type 4 the active sheet as a spreadsheet (XLSX). Both go
    // through a temporary file and a rename. Throws ErroArquivoPasta.
    void Write(const std::filesystem::path& caminho, int tipo) const;
    std::string ParaJson() const;
    static Pasta DeJson(std::string_view json);  // throws ErroArquivoPasta

    // ---- observers
    void AdicionaObservador(ObservadorPasta* o);
    void RemoveObservador(ObservadorPasta* o);

    // ---- internals shared by the implementation files
    Folha& FolhaMut(int folha);
    Folha& Ativa() { return FolhaMut(ativa_); }
    const Folha& Ativa() const { return FolhaN(ativa_); }
    Celula* BuscaMut(Folha& f, int r, int c);
    Celula& Obtem(Folha& f, int r, int c);
    void RemoveCelula(Folha& f, int r, int c);
    Valor ResultadoFormula(const Folha& f, int r, const Celula& c) const;
    void NotificaCelulas(int folha, const Faixa& faixa);
    void NotificaLayout(int folha);
    void NotificaEstrutura();
    void NotificaSelecao(int folha);
    template <class F>
    void Notifica(F&& f) {
        if (!repaint_) {
            pendente_ = true;
            return;
        }
        auto lista = observadores_;  // an observer may leave while it is told
        for (auto* o : lista)
            if (std::find(observadores_.begin(), observadores_.end(), o) != observadores_.end()) f(*o);
    }
    uint32_t InternaEstilo(const Estilo& e) { return estilos_.Interna(e); }
    std::string TextoFormatado(const Estilo& e, const Valor& v) const;
    void SetExtents(Folha& f, int maxLinha, int maxColuna);

private:
    std::vector<std::unique_ptr<Folha>> folhas_;
    int ativa_ = 1;
    TabelaEstilos estilos_;
    std::string titulo_, tag_;
    bool barraEdicao_ = true, edicaoNaCelula_ = true;
    bool repaint_ = true, pendente_ = false;
    std::vector<ObservadorPasta*> observadores_;
    MedidorTexto medidor_;
    ContadorLinhas contador_;

    void Copia(const Pasta& outra);
    void Assume(Pasta&& outra);
    bool Desloca(int folha, const Faixa& f, int codigo, bool inserir);
};

// Writes the list file or the plain text file of a model workbook, in Windows-1252 with CR LF.
// With a list header ("[PLANO]", "[LOTES]", "[CENTROS]") the file is that header and then, for
// rows 1 to MaxRow of sheet 2, the text of column 1 (column 2 for "[LOTES]"). Without one it is,
// for sheet 2 and then sheets 4, 5 and on (never sheet 3), one line per row 1 to MaxRow with the
// texts of columns 1 to MaxCol joined without separator. Throws ErroArquivoPasta.
void GravaModeloTexto(const Pasta& pasta, const std::filesystem::path& caminho, std::string_view cabecalhoLista = {});

// Writes `folha` as an XLSX spreadsheet (used by Write with type 4).
void ExportaXlsx(const Pasta& pasta, int folha, const std::filesystem::path& caminho);

// The narrow reading of an entry: sign, digits, decimal comma; false for anything else.
bool LeNumeroEstrito(std::string_view s, double& valor);

} // namespace ledra::planilha
