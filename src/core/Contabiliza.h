#pragma once
// Posting a journal entry into the balances, and taking it out again.
//
// Posting carries the value of one entry (the current row of Fonte.TabLancamentos) into month m's
// debit column (debit side) or credit column (credit side) of:
// - the side's account in the chart (`Plano`) and every synthetic account above it, found by
//   cutting the account number at its last "." again and again; a level that has no account is
//   passed over;
// - the account's centre rows (`SaldoCentros`) named by the side's cost-centre split, and the same
//   centres' rows of every parent.
// Unposting is posting with the opposite sign: the entry's posted flag (`Lançamentos.Contabilizado`
// "S") says which. Only the debit and credit columns of the entry's month change; opening
// balances, result-closing amounts, budgets and other months never do.
//
// Centre rows of the parents are kept so that they always equal what the summing of synthetic
// accounts computes from the accounts below them:
// - a split pair whose centre a parent lacks adds that row to the parent (zero amounts, then the
//   pair posted there) and sets the parent's `FlagCentro` to "S"; a parent that had no centre rows
//   at all also gets its catch-all row "00.000" with zero amounts;
// - a side without a split on an account whose `FlagCentro` is "N" also posts its value into each
//   parent's "00.000" row, where the parent has one;
// - a side without a split on an account whose `FlagCentro` is "S" changes no centre row (the
//   writers split every such side, down to "00.000").
// Starting from summed balances, posting keeps them summed. One case it cannot mend: a parent
// that had no centre rows starts its "00.000" row at zero when a split first reaches it, while the
// summing would also put there what the accounts without centres below it already hold; a chart
// whose accounts gain centres needs the summing again.
//
// Errors of the unit (each leaves everything as it was before the call, see below):
// - 998: a parent found on the walk is not synthetic. Message 1390 with the parent's account
//   number, "DEVERIA ser do TIPO sintética." and "".
// - 997: the side's split flag is "S" but it has no split rows; the account has no centre row for
//   a centre of its split; a parent found with `FlagCentro` "S" has no "00.000" row and the side
//   has a split. Message 1391 with the entry number, "Centro de custo relacionado incorretamente."
//   and "".
// - the entry's month is not 1 to 12 (ERRO_MES_LANCAMENTO): refused before anything is written.
// - a database failure (its db::ErroBanco number) or another run-time failure.
// Silent cases, answered yes: a side code other than "D", "C" and "A" posts nothing; a side whose
// account code is 0 or names no account posts nothing for that side (the other side of "A" is
// still posted). A split side has no limit on its number of rows.
//
// THE UNIT (contract for every caller that posts: entry card, grids, posting window, reassignment
// of splits, result closing, provision, corrections, conversions):
// - `ContabilizaLancamento` writes the entry's flag and posts (or unposts) it as one unit: a
//   savepoint of the session's connection (Conexao::BeginTrans). Outside a transaction the unit is
//   a transaction of its own, committed at its end; inside a caller's transaction it joins it, and
//   the caller's commit or rollback decides for it as for the caller's other work.
// - Result yes: the flag holds the new state and every balance row it touches holds the entry.
//   Result no: the flag and every balance row are exactly as they were before the call (nothing
//   was written, or the savepoint was rolled back); nothing else of the caller's work is undone.
// - The unit takes its direction from `contabilizar`, not from the stored flag: posting an entry
//   whose flag is already "S", or unposting one whose flag is not "S", changes nothing and answers
//   yes, so an entry is never counted twice or taken out when it was never in.
// - Every error of the unit (998, 997, the month) is found before anything is written.
// - Fonte.TabLancamentos must stand on the entry and stays on it (read afresh after a failure).
//   TabPlano, TabSaldosCentro and TabCentrosLancamento are left wherever the posting left them,
//   with any index: a caller that needs a row of them looks it up anew. The month arrays of
//   core/Saldos.h are not touched.
// - The unit never marks the sums of the synthetic accounts as pending.
// - Reporting, by mode:
//   Interativo: 998 shows 1390; 997 shows 1391 and sets Sessao::NivelErroSaldos to the button
//   pressed (2 = Cancel: a run stops after this entry); any other error goes to the error
//   reporter (RegistraErro) with its number and description.
//   Silencioso: shows and reports nothing and leaves NivelErroSaldos alone; `falha` receives the
//   number (998, 997, or the other error's number) and the text for the caller's report line
//   (the text of message 1390/1391 as it would have been shown, or the error's description).
// - Long runs post through an `ExecucaoSaldos` (below), whose chunk is the unit: each entry in it
//   is whole, and a chunk is written and committed whole or not at all.
//
// `AtualizaSaldos` is the posting step alone, for the callers that have already stored the flag
// themselves: the direction comes from the stored flag ("S" adds, anything else subtracts). It is
// atomic over the balance rows (on error none of them changes), but the flag is the caller's: a
// caller that needs the flag and the balances to agree after a failure uses ContabilizaLancamento.
#include <memory>
#include <string>

#include "platform/db/Transacao.h"

namespace ledra {

class Sessao;

// The entry's month is not 1 to 12 (the old runtime's "subscript out of range").
inline constexpr int ERRO_MES_LANCAMENTO = 9;
// A parent on the walk is not synthetic (message 1390).
inline constexpr int ERRO_PAI_NAO_SINTETICO = 998;
// A cost-centre split or balance row is missing (message 1391).
inline constexpr int ERRO_CENTRO_SALDOS = 997;

enum class ModoSaldos { Interativo, Silencioso };

// What went wrong with the last entry (numero 0: nothing).
struct FalhaSaldos {
    int numero = 0;
    std::string texto;
    // 998 and 997: the message (1390 or 1391) and its first two texts, so that a caller that
    // stops its whole run can show it once as the interactive mode would.
    int mensagem = 0;
    std::string texto1, texto2;
};

class CacheSaldos;

// A posting run (the posting window, the periodic processes): many entries, one after another.
//
// The run keeps what it looked up of the chart between entries (each account's row, its chain of
// parents with their type and centre flag, and their centre rows, all by bookmark) and holds the
// amounts of its entries in memory, added up per balance row, until the end of the chunk: then
// every touched row is written once and the chunk is committed. The entry's flag is written at
// once. So:
// - Each chunk of `tamanhoBloco` entries is one transaction (a savepoint when the caller holds
//   one): the flags and the amounts of its entries are committed together or not at all. Between
//   two chunks of their own, the run lets the writes of other stations that wait for the company
//   go first (Conexao::CedeAEscritasEmEspera): they wait about one chunk, not the whole run. The
//   errors of an entry (998, 997, the month) are found before anything of it is taken, so a
//   refused entry leaves nothing in the chunk.
// - Until the chunk is written, `Plano` and `SaldoCentros` do not show the run's entries. A caller
//   that reads balances in the middle of a run calls `Descarrega` first.
// - The constructor sets NivelErroSaldos to 0 and begins the first chunk. `Conclui` writes and
//   commits the open chunk and ends the run; a run destroyed without it rolls the open chunk back
//   (flags and amounts of its entries alike; earlier chunks stay posted).
// - A failure while a chunk is written or committed (a database error: disk full...) rolls that
//   chunk back and raises its db::ErroBanco from the call that wrote it (Contabiliza, Atualiza,
//   Descarrega, Descarta or Conclui): the entries of that chunk are not posted, and the run is
//   over (further calls raise ERRO_SEM_TRANSACAO).
// - The kept lookups are dropped by themselves (after the pending amounts are written) when the
//   chart or the centre rows are written by anything else on this connection, or rolled back,
//   or when the company is reopened; and, at the start of each chunk, when another connection
//   (another station) has committed a change to their files since the lookups were made.
// - `guardaConsultas`: the lookups are the session's (Sessao::ConsultasContabilizacao) and stay
//   there for the next run, under the same checks. The grids' commands post a few thousand
//   entries each, over the same accounts again and again; a long run keeps its own.
// - `inicio`: how a chunk's transaction begins. A long run's chunks under the writer lock begin
//   plainly; a window's command whose run is its write begins it as every window's write does
//   (IniciaEscrita, data/InicioEscrita.h), so that another station keeping it out is told as such.
class ExecucaoSaldos {
public:
    explicit ExecucaoSaldos(Sessao& sessao, long tamanhoBloco = 10000, bool guardaConsultas = false,
                            db::Transacao::Inicio inicio = &db::Transacao::InicioDireto);
    ~ExecucaoSaldos();
    ExecucaoSaldos(const ExecucaoSaldos&) = delete;
    ExecucaoSaldos& operator=(const ExecucaoSaldos&) = delete;

    // ContabilizaLancamento for the current entry, within the run.
    bool Contabiliza(bool contabilizar, ModoSaldos modo = ModoSaldos::Interativo, FalhaSaldos* falha = nullptr);
    // AtualizaSaldos for the current entry (its flag stored by the caller), within the run.
    bool Atualiza(ModoSaldos modo = ModoSaldos::Interativo, FalhaSaldos* falha = nullptr);

    // The answer to the last message 1391 was Cancel: the caller stops the run (and concludes it).
    bool Cancelada() const;
    // The open chunk has taken no entry yet: its transaction holds the company's files and nothing
    // is written in it, so the next entry is its first. A run that must judge something as stored
    // inside each chunk (the closed months another station may store between chunks) judges it
    // here, before that entry; a chunk refused so is undone by destroying the run without
    // Conclui, the chunks committed before it staying.
    bool InicioDeBloco() const { return aberta_ && noBloco_ == 0; }
    // Writes the amounts held so far into the balance rows (the chunk stays open).
    void Descarrega();
    // Writes and commits the open chunk and ends the run.
    void Conclui();
    // Writes the amounts held and forgets the kept lookups (after the caller changed the chart
    // in a way this connection cannot see, for example).
    void Descarta();

private:
    void Prepara();
    void Termina();
    void Abandona();
    void AbreBloco();
    Sessao& sessao_;
    long tamanhoBloco_;
    db::Transacao::Inicio inicio_;
    long noBloco_ = 0;
    bool aberta_ = false;
    std::shared_ptr<CacheSaldos> cache_;
};

// Writes the entry's flag ("S" to post, "N" to unpost) and posts or unposts it, as one unit (see
// above). A single entry: nothing is kept for the next call (runs use ExecucaoSaldos).
bool ContabilizaLancamento(Sessao& sessao, bool contabilizar, ModoSaldos modo = ModoSaldos::Interativo,
                           FalhaSaldos* falha = nullptr);

// The posting step for an entry whose flag the caller has stored: interactive, as the posting
// card and the grids call it.
bool AtualizaSaldos(Sessao& sessao);
bool AtualizaSaldos(Sessao& sessao, ModoSaldos modo, FalhaSaldos* falha = nullptr);

}  // namespace ledra
