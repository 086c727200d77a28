#pragma once
// The chart editor's model: one row per account of the active company's chart, in account-number
// order, shown in one of three modes (1 general definition, 2 budget of the active month, 3
// opening balances of the year), with the rules of what may be typed where, the writing of what
// was typed, and the commands over selected rows (deletion mark, inversions of type and nature,
// orderings, copy into the budget, insertion of the row of a new account).
//
// The window draws `linhas` and turns its grid's events into calls here; every rule that decides
// or writes lives in this class. Rows are numbered from 1 as in the grid: row n is linhas[n - 1].
// Messages go through the session's message service.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/AparenciaConta.h"

namespace ledra {

class Sessao;
class SeletorPeriodo;

// Grid columns.
inline constexpr int kColReduzido = 1, kColTipo = 2, kColNatureza = 3, kColConta = 4, kColDescricao = 5,
                     kColValor = 6, kColCentro = 7, kColCodigo = 8, kColDeletado = 9, kColReserva = 10,
                     kColSaldoMes = 11, kColPrevisto = 12, kColSaldoInicial = 13;
inline constexpr int kColunasPlano = 13;

// The mark of an account with cost-centre rows, in column 7.
inline constexpr const char* kMarcaCentro = "°";

// The most rows that the insertion lets the grid reach.
inline constexpr long kLimiteLinhasPlano = 16300;

// New messages of the editor.
inline constexpr int kMsgNumeroMudaTipo = 5010;      // %1 number typed, %2 the account's type word
inline constexpr int kMsgSinteticaComContas = 5011;  // %1 account that has accounts below it
inline constexpr int kMsgContaSemGrupo = 5012;       // %1 the number typed

struct LinhaPlano {
    long codigo = 0;          // Plano.Código
    std::string reduzido;     // column 1
    std::string tipo;         // column 2: "S" or ""
    std::string natureza;     // column 3
    std::string conta;        // column 4
    std::string descricao;    // column 5, as stored (with its leading blanks)
    bool centros = false;     // column 7 shows the mark
    bool deletado = false;    // column 9 "S"
    double saldoMes = 0;      // column 11: balance at the end of the active month
    double previsto = 0;      // column 12: budget of the active month
    double saldoInicial = 0;  // column 13
    bool oculta = false;      // option 14 and no values up to the active month

    bool Sintetica() const { return tipo == "S"; }
    // The root of a group: a synthetic account whose number has one character.
    bool Raiz() const;
    // The value of a mode (column 6).
    double Valor(int modo) const;
    // Font colour: red when marked, navy for a group root, blue for synthetic, black otherwise.
    long Cor() const;
    // Columns struck through when marked: 1, 4, 5, 6, 11, 12, 13.
    static bool ColunaRiscada(int coluna);
    // Columns in bold for a group root: 1 to 6 and 11 to 13.
    static bool ColunaNegrito(int coluna);
    // The text of a cell as the grid shows it (amounts "#,##0.00"; negative in parentheses).
    std::string Texto(int coluna, int modo) const;
};

// The row of the current record of the session's chart. A read another station's save keeps out
// (db::LeituraRecusada) reaches the caller: the row is never shown with zeros and empty cells.
LinhaPlano FormaLinhaPlc(Sessao& sessao);

// Texts of a mode: the window's caption and the heading of column 6.
std::string TituloPlano(const Sessao& sessao, int modo);
std::string CabecalhoValor(const Sessao& sessao, int modo);

// Tool ids of the editor (the number the tool click dispatches on).
inline constexpr int kFerramentasPlano[] = {1,  3,  4,  5,  10, 11, 13, 14, 15, 16, 20, 21, 22, 40,
                                            41, 42, 43, 44, 45, 46, 47, 48, 49, 60, 61, 62};

class EditorPlano {
public:
    // The grid's selection: ranges of rows (first, last) in the order they were made.
    using Faixas = std::vector<std::pair<long, long>>;

    // What the start of an edit decided.
    enum class Inicio { Permite, Recusa, InverteTipo, InverteNatureza };
    // What a double click asks the window to do.
    enum class Duplo { Nada, Edita, InverteTipo, InverteNatureza, SaldosAno, CentrosConta };

    explicit EditorPlano(Sessao& sessao);

    Sessao& sessao;
    std::vector<LinhaPlano> linhas;
    int modo = 1;
    bool edicao = false;  // the tool "( em edição )" pressed
    int nivelAcesso = 0;  // AcessoOpcao(33)
    long linhaAtual = 0, colunaAtual = 0, codigoAtual = 0;
    int ultimoShift = 0;  // 0 none, 1 Shift, 2 Ctrl (others as the key event gives them)
    bool colarPendente = false;
    int tipoCaixa = 0;
    bool emEdicao = false;
    bool carregando = false;
    std::map<int, bool> ferramentas;  // enabled state per tool id

    int IdJanela() const { return 32 + modo; }
    long Linhas() const { return static_cast<long>(linhas.size()); }
    LinhaPlano* Linha(long n);

    // ---- loading
    // Fills the rows from the chart (an empty chart is seeded with its root account); message
    // 1400 when field 60 of the first record holds no floating-point number. The cursor goes to
    // row 1, column 5. No when the load failed (reported).
    bool Carrega();
    // Reloads and goes back to the account that was current (row 1 when it is gone), same column.
    bool Atualiza();
    // The row of an internal code; 0 when none.
    long ProcuraCodigo(long codigo) const;
    // The row whose reduced code is the text; 0 when none.
    long ProcuraReduzido(const std::string& reduzido) const;
    // Reforms the row of an account from its record (after a change made elsewhere, e.g. the
    // viewer's centre rows); no when the account is not in the chart.
    bool RefazLinha(long codigo);

    // ---- modes and tools
    // No when already in that mode. Leaves the edit mode.
    bool MudaModo(int novo);
    void AlternaModoEdicao(bool ligado);
    void HabilitaFerramentas();
    bool Habilitada(int id) const;

    // ---- cursor and keys
    void SelecaoMudou(long linha, long coluna);
    // Records the last key's shift state and whether it was Ctrl+V.
    void Tecla(int shift, bool ctrlV);
    // Ctrl + digit: the row of the group's root (reduced code digit + "0000"), 0 when none.
    long LinhaDoGrupo(int digito) const;
    // Ctrl + keypad plus on the description of the current row: the next case. Yes when the key
    // is consumed (the account was found).
    bool ProximaCaixa();

    // ---- cell editing
    Inicio IniciaEdicao(long linha, long coluna);
    // Writes what was typed; `texto` comes back as the cell must show it. No: abandon the edit.
    bool TerminaEdicao(long coluna, std::string& texto);
    void CancelaEdicao() { emEdicao = false; }
    Duplo DuploClique(long linha, long coluna) const;

    // ---- commands over the selection
    bool MarcaDelecao(const Faixas& faixas);
    bool InverteTipo(const Faixas& faixas, bool pergunta);
    bool InverteNatureza(const Faixas& faixas, bool pergunta);
    // Rows in the order of the index "ContaDes" (analytic accounts under their parent by
    // description).
    void OrdenaAnaliticas();
    // Sorts the rows by a column (texts byte by byte, amounts by value), stable; the current
    // account stays current.
    void Ordena(int coluna);
    // Copies a month's balances (1) or budgets (2) into the active month's budget; yes when done.
    bool CopiaPrevisto(int tipo, SeletorPeriodo& seletor);
    // Adds at the end the row of an account just inserted, read by its internal code; the new
    // row becomes current. No when the account is not found.
    bool AcrescentaConta(long codigo);

private:
    // A refusal of the type's inversion: the message and its texts.
    struct RecusaInversao {
        int mensagem = 0;
        std::string texto1, texto2, texto3;
    };
    // The check of the inversion of the selected rows to `novo` ("S" or "A") as the accounts are
    // stored: an account with entries cannot become synthetic (1113), a synthetic one with accounts
    // below it cannot become analytic (5011). `progresso`: the progress window over the entries.
    std::optional<RecusaInversao> JulgaInversaoTipo(const std::vector<long>& sel, const std::string& novo,
                                                    bool progresso);
    std::vector<long> LinhasSelecionadas(const Faixas& faixas) const;
    bool TemLancamento(long codigo, int lado, std::string& numero, std::string& quando);
    bool TemContasAbaixo(const std::string& conta);
};

}  // namespace ledra
