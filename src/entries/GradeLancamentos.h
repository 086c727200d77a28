#pragma once
// The rows of the entry grids: the batch window (one batch of the active month), the month window
// (every entry of the active month, over pages) and the participant window (the entries of one
// participant).
//
// The grids show the journal through this light row model rather than through workbook cells: a
// load is one ordered walk of a journal cursor of its own (never the session's shared cursor, which
// the card, the finds and the commands move), the accounts' number and type are read once per load,
// and the cell texts and styles are worked out when a row is painted. A month of 100,000 entries
// therefore costs one copy of its stored fields, not ten formatted cells per entry.
//
// Drawing never writes: a field read as Null stays Null in the row and is shown as the grids have
// always shown it (a side whose code, account or history is Null is absent or shows a lone
// no-break space; a Null day, number, document or value leaves the cell as the template copy left
// it: the same column of row 1 (odd rows) or row 2 (even rows) of the page; rows 1 and 2 show it
// empty; a Null flag is not "S"). The record is repaired when it is next saved by a user with full
// rights, not while somebody scrolls.
//
// Cell texts keep the grids' conventions exactly, because the finds, the transfers and the
// reassignment of splits read them: the account, history and complement cells hold the debit text,
// a line break (CR LF in the batch and participant windows, LF alone in the month window), then the
// credit text; account and history texts end with a no-break space (character 160, UTF-8 C2 A0);
// "*** Deletada" and "*** Sintética" carry none.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ledra {

class Sessao;
namespace db {
class Tabela;
}

namespace grade {

inline constexpr const char* NBSP = "\xC2\xA0";          // character 160
inline constexpr const char* MARCA_DELECAO = "\xC2\xB4";  // "´" (character 180)
inline constexpr const char* MARCA_CENTRO = "\xC2\xB0";   // "°" (character 176)
inline constexpr long LINHAS_PAGINA = 16300;              // rows of one grid sheet
inline constexpr int PAGINAS_MES = 15;                    // sheets of the month window

// The grids' colour values (blue, green, red from the high byte down).
inline constexpr long COR_PRETA = 0;
inline constexpr long COR_VERMELHA = 255;
inline constexpr long COR_AZUL = 16711680;

enum class TipoGrade {
    Lote,          // batch window: 1 "D" mark, 2 "S", 3 Dia, 4 Regto, 5 No.Doc, 6-8 sides (CR LF), 9 Valor, 10 "C"
    Mes,           // month window: 1 "S", 2 Lote, 3 Dia, 4 Regto, 5 No.Doc, 6-8 sides (LF), 9 Valor, 10 "C", 11 Deletado
    Participante,  // participant window: 1 "S", 2 Mês, 3 Dia, 4 Regto, 5 No.Doc, 6-8 sides (CR LF), 9 Valor, 10 "C"
};

// How a row is drawn: font colour and strike-through per column (1 to 11), bold of the value.
// Set from the entry when the row is drawn; the commands change only the cells they redraw.
struct EstiloLinha {
    long Cor[12]{};
    bool Tachado[12]{};
    bool NegritoValor = false;
};

// One entry as stored (Null kept visible through `nulos`).
struct LinhaLancamento {
    long Registro = 0;
    int Mes = 0, Dia = 0, Lote = 0;
    std::string Documento, DebCred;
    long Debite = 0, Credite = 0;
    std::string HstDebi1, HstDebi2, HstCred1, HstCred2;
    std::string CentroDebi, CentroCred, Contabilizado, Deletado;
    double Valor = 0;
    long Participante = 0;
    std::uint32_t nulos = 0;  // bit n: field n read as Null
    EstiloLinha Estilo;

    bool Nulo(int campo) const { return (nulos >> campo) & 1u; }
    bool Contabilizada() const { return Contabilizado == "S"; }
    bool Marcada() const { return Deletado == "S"; }
    bool Dividida() const { return CentroDebi == "S" || CentroCred == "S"; }
};

// Reads the current row of a journal recordset.
LinhaLancamento LeLinhaLancamento(const db::Tabela& lancamentos);

// What a row needs of an account.
struct ContaGrade {
    std::string Conta;
    bool Sintetica = false;
};
using MapaContas = std::unordered_map<long, ContaGrade>;
// Every account of the company's chart (code, number, type), read once through a cursor of its own.
MapaContas CarregaContas(Sessao& sessao);

// The three side texts of an entry (columns 6, 7, 8) joined by `quebra`.
struct TextosLados {
    std::string Contas, Historicos, Complementos;
};
TextosLados MontaTextosLados(const LinhaLancamento& l, const MapaContas& contas, const std::string& quebra);

// The style a row gets when it is drawn from its entry: posted black with the value bold; unposted
// and marked red, columns 1 to 9 struck through (the month window's hidden column 11 too is left
// alone); other rows blue.
EstiloLinha EstiloDesenho(const LinhaLancamento& l);

// "#,##0.00" in the Brazilian notation ("1.000.000.000,00"); the value is rounded to 2 first.
std::string FormataValorGrade(double valor);

// The progress of a batch load at entry n (1, 2, ...): the bar runs from 0 to 100 % for every 500
// entries, then starts again (0 % at 1, 100 % at 500, 0 % at 501).
int PercentualCargaLote(long n);

class GradeLancamentos {
public:
    explicit GradeLancamentos(TipoGrade tipo) : tipo_(tipo) {}
    TipoGrade Tipo() const { return tipo_; }

    // ---- loads (each replaces every row; progress and hourglass through the session)
    // The entries of batch `lote` in the active month, by day then number. More than 16,300:
    // message 203 and the first 16,300. False when the batch has none (the window then shows its
    // one hidden row).
    bool CarregaLote(Sessao& sessao, int lote);
    // Every entry of the active month by batch, day and number, 16,300 rows a page. No entry:
    // message 1193. More than 15 pages would hold: message 31, nothing loaded. False in both cases.
    bool CarregaMes(Sessao& sessao);
    // The entries of participant `participante` by number (index "Participa"). More than 16,300:
    // message 203 and the first 16,300. False when there is none.
    bool CarregaParticipante(Sessao& sessao, long participante);

    // ---- rows: pages 1.., rows 1.. of a page, in display order (sorting permutes a page)
    int Paginas() const;
    long LinhasPagina(int pagina) const;
    long TotalLinhas() const { return static_cast<long>(linhas_.size()); }
    bool Vazia() const { return linhas_.empty(); }
    const LinhaLancamento& Linha(int pagina, long linha) const;
    LinhaLancamento& Linha(int pagina, long linha);
    // Row of entry `registro` on a page (0 when absent).
    long LinhaDoRegistro(int pagina, long registro) const;
    // Every entry number in display order, page after page (for the reassignment of splits).
    std::vector<long> RegistrosEmOrdem() const;

    // ---- cells, as the window shows them
    // Column count shown (10; the month window's column 11 is hidden).
    static constexpr int COLUNAS = 10;
    // The cell's text exactly as written (numbers in their display format).
    std::string Texto(int pagina, long linha, int coluna) const;
    // The cell's number for the numeric columns (day, number, value, batch); false otherwise or
    // when the cell shows no number.
    bool Numero(int pagina, long linha, int coluna, double& numero) const;
    static bool ColunaNumerica(TipoGrade tipo, int coluna);
    // Headings of columns 1 to 10.
    static std::string Titulo(TipoGrade tipo, int coluna);

    // ---- changes
    // Sorts rows 1 to the last of a page by the cell texts of a column (numbers by value),
    // ascending and stable; answers the new row of the row that was `linhaAtual`.
    long Ordena(int pagina, int coluna, long linhaAtual);
    // Draws a row again from the session's journal entry `registro` (read through its primary key):
    // the cells and the drawing style. A row past the last of the batch window adds it. False when
    // the entry is not found (the row stays as it was).
    bool RedesenhaLinha(Sessao& sessao, int pagina, long linha, long registro);
    // Takes the current row of the session's journal into row `linha` (texts and flags only: the
    // style is the caller's, as each command redraws its own cells).
    void AtualizaDados(Sessao& sessao, int pagina, long linha);
    const MapaContas& Contas() const { return contas_; }

private:
    long Indice(int pagina, long linha) const;
    std::string TextoBruto(const LinhaLancamento& l, int coluna) const;
    TipoGrade tipo_;
    std::vector<LinhaLancamento> linhas_;  // in load order
    std::vector<std::uint32_t> ordem_;     // display position -> load position (per page blocks)
    MapaContas contas_;
};

}  // namespace grade
}  // namespace ledra
