#pragma once
// The frame that every book and statement builder runs in (reports/Livros.h): the stops with
// their messages, the row counter and the writing of one line from a template row, the per-row
// stop test, the finishing step and the closing steps at every end.
//
// A builder's body runs inside `ExecutaLivro`. It selects, reloads the parameters, starts the
// report (`Inicia`), and for each selected row calls `ProximaLinhaSelecao` (one pass of the
// event pump and the stop test: a run stopped by Esc shows 1213 and ends). It writes a line with
// `NovaLinha(t)` and then the cells of that row. A stop is thrown as `ParadaLivro` with its
// message: 65 (the row limit) finishes the report with the rows written, unless the builder
// said otherwise; every other stop ends the run unfinished with result 0. Any other failure goes
// to the error reporter. However the run ends, screen updating is switched back on, the progress
// window closed, EmExecucao cleared and the pump run once.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/LeituraEmPartes.h"

namespace ledra {

class Sessao;
class ShellRelatorio;
namespace planilha {
class Pasta;
}
namespace db {
class Tabela;
}

// A builder's own stop, with the message to show (0: shown already).
struct ParadaLivro {
    int mensagem = 0;
};

class QuadroLivro {
public:
    QuadroLivro(ShellRelatorio& shell);

    Sessao& S() { return s_; }
    planilha::Pasta& G() { return g_; }
    ShellRelatorio& Shell() { return shell_; }

    // The last row written on the report sheet (1, the headings, after the start).
    long linha = 1;
    // At the row limit the report is finished with the rows written (else it is left as it is).
    bool finalizaNoLimite = true;
    // At the row limit, before the report is finished (the journal's closing line).
    std::function<void(QuadroLivro&)> noLimite;
    // After the report was finished, normally or at the limit (the journal's column move).
    std::function<void(QuadroLivro&)> aposFinalizar;
    // The row limit was told already (65 is not shown again).
    bool limiteAvisado = false;
    // The smallest result of a finished report (the statement never returns less than its
    // template rows).
    long resultadoMinimo = 0;

    // Reloads the parameters stored in the model, starts the report on T template rows and C
    // columns, sets EmExecucao and gives the grid the focus.
    void Inicia(long linhasModelo, long colunas);
    // Once per selected row: one pass of the event pump, then the stop test.
    void ProximaLinhaSelecao();
    // Between two parts of a book that stand alone (no figure of one is read with another's: the
    // centres of the withholding report, of the entries and of the result by centre, the centre
    // ledger's accounts): lets go of the run's reads of the books, so that another
    // station's save waiting for them goes in now instead of failing after the engine's wait. Each
    // part is read whole, one state of the books; a long run is many short reads.
    void CedeLeituras();
    // The parts of a long read within such a part of a book (an account's lines, a centre's split
    // rows, core/LeituraEmPartes.h): the run's reads let go every part of rows, each followed by a
    // pass of the event pump with the stop test, as between two accounts.
    LeituraEmPartes Partes();
    // The rows the report may hold (models/ExecucaoRelatorio.h LimiteLinhasRelatorio): the row
    // limit, or the report sheet's last row when the person's limit is higher. 65 tells this count.
    long Limite() const;
    // The row limit: stops with 65 when the next row would pass it.
    void TestaLimite(long acrescimo = 1);
    bool NoLimite(long acrescimo = 1) const;
    // A new line from template row `modelo`: limit test, row counter + 1, the template row
    // copied with its height (times `fatorAltura`, rounded, when not 1). A line that goes with
    // the one before it (tested together) skips the limit test; a line past the sheet's last row
    // stops the run with 65 all the same, as the limit does.
    void NovaLinha(long modelo, double fatorAltura = 1.0, bool testaLimite = true);
    // Values of columns c1..c2 of the current row cleared, formats kept.
    void Limpa(int c1, int c2);
    void Texto(int coluna, const std::string& texto);
    void Numero(int coluna, double valor);
    void Formula(int coluna, const std::string& formula);
    // The separator before a centre's heading: a page break before the next row, or else an
    // empty row of the given height (no limit test).
    void SeparaCentro(bool quebraPagina, bool linhaVazia, long altura);
    // Marks the run as having lines.
    void ComLinhas();
    // The finishing step with the row counter; returns the result.
    long Finaliza();
    // The progress window.
    void Progresso(long k, long n, const std::string& texto);

private:
    ShellRelatorio& shell_;
    Sessao& s_;
    planilha::Pasta& g_;
};

// Runs `corpo` in the frame and sets `linhas` to the builder's result.
void ExecutaLivro(ShellRelatorio& shell, long& linhas, const std::function<void(QuadroLivro&)>& corpo);

// The chart's rows that lines name, read once per run (a counterpart, a group's account).
struct ContaLivro {
    long codigo = 0;
    std::string reduzido, conta, descricao, tipo, natureza, selecionado;
};
class ContasDoPlano {
public:
    explicit ContasDoPlano(Sessao& s);
    // Null for a code that is not in the chart.
    const ContaLivro* PorCodigo(long codigo) const;
    const ContaLivro* PorReduzido(const std::string& reduzido) const;

private:
    std::unordered_map<long, ContaLivro> porCodigo_;
    std::unordered_map<std::string, long> porReduzido_;
};

// The cost-centre register's names (`Centros.Descrição` as stored) by centre code, read once per
// run.
std::map<std::string, std::string> NomesDosCentros(Sessao& s);

// The six month arrays of the session as a balance row's load left them (core/Saldos.h), kept so
// that a statement reads its rows while it holds the books and writes them after it let go.
struct MesesLidos {
    std::array<double, 13> saldoAcumulado{}, debito{}, credito{}, saldo{}, previsto{}, movimento{};
    static MesesLidos Da(const Sessao& s);
    // Back into the session's arrays, as the load left them.
    void Repoe(Sessao& s) const;
};

// Options that leave out a balance row by the month figures loaded for it, months mes1 to mes2:
// `tudoZero` when every month's debits, credits and closing balance are 0, `semMovimento` when
// every month's debits and credits are 0 (each figure rounded to 2 decimals).
bool OmiteSemValores(const Sessao& s, int mes1, int mes2, bool tudoZero, bool semMovimento);

// The selections of a centre report filtered by accounts: with an account selection (SelecaoContas
// above 1) the chosen accounts' internal codes into `filtro` (none chosen: stop with 1171), then
// the chosen centres (none: stop with 2069), both laid on the "Auxiliar" sheet. True when the
// accounts filter.
bool SelecionaCentrosEContas(QuadroLivro& q, std::vector<std::string>& centros, std::unordered_set<long>& filtro);

// `plano` on the analytic account `codigo` that carries centres, and `saldos` (on "PrimaryKey")
// on its first centre-balance row; false when the account is missing, not analytic, carries no
// centres or has no centre-balance row.
bool PosicionaContaComCentros(db::Tabela& plano, db::Tabela& saldos, long codigo);

// The lines a cell's text holds (its line breaks plus one): a row of such a text is that many
// times as tall as its template row, which holds one line, so that no line is cut.
int LinhasDoTexto(const std::string& texto);

// A text without its leading and trailing blanks.
std::string SemBrancos(const std::string& texto);

// A centre's name for its heading: the register's name, or the text of message 1329 when the
// centre is not in the register or its name is blank.
std::string NomeCentroOuAviso(const Sessao& s, const std::map<std::string, std::string>& nomes,
                              const std::string& centro);

// One journal line as a book reads it, with the side (1 debit, 2 credit) of the walk that met it.
struct LinhaDiario {
    long registro = 0;
    int mes = 0, dia = 0, lote = 0;
    std::string documento;
    long debite = 0, credite = 0;
    std::string hstDebi1, hstDebi2, hstCred1, hstCred2;
    double valor = 0;
    bool contabilizado = false;
    bool deletado = false;
    std::string centroDebi, centroCred;  // "S": the side has a cost-centre split
    int lado = 0;
    std::string Historico(int lado) const;
};
// The lines of one side of an account, from (mes1, dia1) to (mes2, dia2), both included, in the
// order of the side's index (date, then entry number), read on `diario` (a cursor of the run's
// own on "Lançamentos").
std::vector<LinhaDiario> LinhasDaConta(db::Tabela& diario, long conta, int lado, int mes1, int dia1, int mes2,
                                       int dia2);
// The same lines handed to `linha` one at a time as they are read, so that a run that stops (at
// the row limit, or where `linha` answers false) reads no further. With `partes`, the walk lets
// go of the books once a part's lines were handed over (each line with what `linha` read of it
// from one state), as LadoDaConta allows.
void PercorreLinhasDaConta(db::Tabela& diario, long conta, int lado, int mes1, int dia1, int mes2, int dia2,
                           const std::function<bool(const LinhaDiario&)>& linha, LeituraEmPartes* partes = nullptr);
// The current line of `diario`.
LinhaDiario LeLinhaDiario(const db::Tabela& diario, int lado);

// One side of an account's lines, from (mes1, dia1) to (mes2, dia2) both included, in the order of
// the side's index (date, then entry number), on `diario` (a cursor of the run's own on
// "Lançamentos"), its current line read ahead: a walk may let go of the books between any two of
// its lines (an account's year may hold hundreds of thousands), the cursor walking on by its keys
// from the line read last. A posted line of an entry the walk met posted already (another station
// moved it further along between two parts) is passed over: a book cannot take back a line it
// printed, and shows each entry once, where the walk first met it.
class LadoDaConta {
public:
    // `aoLer`, when given, runs on each line as it is read, from the same state of the books (what
    // a book reads with a line, such as its split rows).
    LadoDaConta(db::Tabela& diario, long conta, int lado, int mes1, int dia1, int mes2, int dia2,
                std::function<void(const LinhaDiario&)> aoLer = {});
    // The current line; null after the last.
    const LinhaDiario* Atual() const { return fim_ ? nullptr : &atual_; }
    void Avanca();

private:
    void Le();
    db::Tabela& t_;
    long conta_;
    int lado_, mes2_, dia2_;
    std::function<void(const LinhaDiario&)> aoLer_;
    bool fim_ = true;
    LinhaDiario atual_;
    EntradasVistas vistas_;
};

// The period of a run as (month, day) bounds within the session year: SerialInicial and
// SerialFinal; an end in a later year is taken as 31/12.
struct PeriodoLivro {
    int mes1 = 1, dia1 = 1, mes2 = 12, dia2 = 31;
};
PeriodoLivro PeriodoDoRelatorio(const Sessao& s);
// The day serial of (day, month) of the session year; 0 for a day that does not exist.
long SerialDia(const Sessao& s, int mes, int dia);
// Month and day of a "dd/mm/yyyy" text: the month, or `padrao` when it is no month; the day, at
// least 1.
int MesDaData(const std::string& data, int padrao);
int DiaDaData(const std::string& data);

// The batch filter of a run: the batch numbers of the batch selection, when one is asked for.
struct FiltroLotesLivro {
    bool ativo = false;
    std::vector<int> lotes;
    bool Passa(int lote) const;
};
// With SelecaoLotes above 1, the selected covers' batch numbers (the month of a cover is not
// used); false when the selection chose no cover.
bool SelecionaLotesLivro(Sessao& s, FiltroLotesLivro& filtro);

// One account's lines of a run, a day at a time: each day is read as the walk comes to it, so a
// run that stops at the row limit has read no further than the day it stopped on. Built on two
// cursors of the run's own on "Lançamentos" (one per side, LadoDaConta), it reads the lines of the
// start month dated before the start day and sums the posted ones (rounded) into antes[0] (debits)
// and antes[1] (credits); lines dated before the period or on a day that does not exist are passed
// over. With `partes`, the walk lets go of the books every part of lines (between two lines: a
// day's lines may come from two states of the books), each entry met once.
class DiasDaConta {
public:
    DiasDaConta(db::Tabela& debitos, db::Tabela& creditos, const Sessao& s, long conta, int mesInicial,
                int diaInicial, const PeriodoLivro& periodo, LeituraEmPartes* partes = nullptr);
    double antes[2] = {0, 0};
    // The next day with lines up to the period's end: the day's debit lines in the order of the
    // side's index (entry number), then its credit lines. False after the last day. With
    // `impressas` above 0, the day is read only up to its line that makes that many lines for
    // which `imprime` answers true (the next call goes on with the same day).
    bool Proximo(int& mes, int& dia, std::vector<LinhaDiario>& linhas, long impressas = 0,
                 const std::function<bool(const LinhaDiario&)>& imprime = {});

private:
    void Consome(int lado);    // past the current line of side `lado` (0 debit, 1 credit)
    void PassaFora(int lado);  // past the lines that are not in the period
    const Sessao& s_;
    PeriodoLivro periodo_;
    LeituraEmPartes* partes_;
    std::unique_ptr<LadoDaConta> lados_[2];
};

// Days of an account read ahead of their writing: whole days of DiasDaConta up to a part of lines
// (core/LeituraEmPartes.h), so that a book reads a part, lets go of the books and writes it from
// what was read. A book that tells the rows its sheet can still take reads no further than the
// line that meets the row limit, whatever the size of a part or of a day.
struct DiaLido {
    int mes = 0, dia = 0;
    std::vector<LinhaDiario> linhas;
};
struct DiasLidos {
    std::vector<DiaLido> dias;
    // The next days of `conta` into `dias`, at least one and up to the day that reaches a part of
    // lines; false when no day was left. With `linhasLivres` (0 or more: the rows the sheet can
    // still take) and `imprime` (the lines the book prints, each taking a row at least), reading
    // stops at the printed line that passes those rows, which the book's writing cannot take: the
    // last day read may be cut there. `diaInteiro`: the days are read whole all the same, for a
    // book that orders a day's lines otherwise than the walk meets them (by batch), the part
    // still ending with the day that passes those rows.
    bool Le(DiasDaConta& conta, long linhasLivres = -1, const std::function<bool(const LinhaDiario&)>& imprime = {},
            bool diaInteiro = false);
};

// One cost-centre split row of a posted entry: the entry (`lado` 1 debit, 2 credit: the split's
// side) and the amount allotted to the centre, rounded to 2 decimals.
struct DivisaoCentro {
    LinhaDiario lancamento;
    double valor = 0;
};
// The split rows of `centro` whose entry is posted and dated within the period (on a day that
// exists), read through the split table's "Centro" index and each entry by its number; with
// `contas`, only entries whose debit or credit account is one of them (every split row of such an
// entry comes, whichever side it is on). A row whose side is neither "D" nor "C" is passed over.
// In date order, then batch, entry, and the credit row before the debit row of the same entry.
// The split rows carry no date, so a centre's are all read before the first is printed: with
// `partes`, the walk lets go of the books every part of rows (each row read with its entry from
// one state), an entry's side taken once, as first met.
std::vector<DivisaoCentro> DivisoesDoCentro(db::Tabela& diario, db::Tabela& divisoes, const std::string& centro,
                                            const Sessao& s, const PeriodoLivro& periodo,
                                            const std::unordered_set<long>* contas, LeituraEmPartes* partes = nullptr);

}  // namespace ledra
