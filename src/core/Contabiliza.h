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
//   Result no: the flag and every balance row are exactly as they were before the call (the
//   savepoint was rolled back); nothing else of the caller's transaction is undone.
// - The unit takes its direction from `contabilizar`, not from the stored flag: posting an entry
//   whose flag is already "S", or unposting one whose flag is not "S", changes nothing and answers
//   yes, so an entry is never counted twice or taken out when it was never in.
// - Fonte.TabLancamentos must stand on the entry and stays on it (read afresh after a rollback).
//   TabPlano, TabSaldosCentro and TabCentrosLancamento are left wherever the posting left them,
//   with any index: a caller that needs a row of them looks it up anew. The month arrays of
//   core/Saldos.h are not touched.
// - The unit never marks the sums of the synthetic accounts as pending.
// - Reporting, by mode:
//   Interativo: 998 shows 1390; 997 shows 1391 and sets Sessao::NivelErroSaldos to the button
//   pressed (2 = Cancel: a run stops after this entry); any other error goes to the error
//   reporter (RegistraErro) with its number.
//   Silencioso: shows and reports nothing and leaves NivelErroSaldos alone; `falha` receives the
//   number (998, 997, or the other error's number) and the text for the caller's report line
//   (the text of message 1390/1391 as it would have been shown, or the error's description).
// - Long runs post through an `ExecucaoSaldos`, which keeps the lookups of the chart between
//   entries and commits in chunks; each entry stays whole either way.
//
// `AtualizaSaldos` is the posting step alone, for the callers that have already stored the flag
// themselves: the direction comes from the stored flag ("S" adds, anything else subtracts). It is
// atomic over the balance rows (on error none of them changes), but the flag is the caller's: a
// caller that needs the flag and the balances to agree after a failure uses ContabilizaLancamento.
#include <memory>
#include <string>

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
};

class CacheSaldos;

// A posting run: the lookups of the chart kept between entries (each account's row, its chain of
// parents with their type and centre flag, and their centre rows, all by bookmark) and the run's
// chunked commit.
//
// The constructor sets NivelErroSaldos to 0 and begins the first chunk (a transaction, or a
// savepoint when the caller holds one). Every `tamanhoBloco` entries the chunk is committed and a
// new one begun; a chunk commit that fails raises its db::ErroBanco from Contabiliza/Atualiza (the
// entries of that chunk are then not posted, each whole, and the run is over). `Conclui` commits the open chunk; an ExecucaoSaldos destroyed without it rolls
// the open chunk back (the entries of earlier chunks stay posted; every entry is whole).
//
// The kept lookups are dropped by themselves when the chart or the centre rows are written by
// anything else on this connection, or rolled back, or when the company is reopened. Between
// chunks another station could change the chart; the chart editor and the summing take the
// company exclusively, and a run that must be safe against other stations is run the same way.
class ExecucaoSaldos {
public:
    explicit ExecucaoSaldos(Sessao& sessao, long tamanhoBloco = 2000);
    ~ExecucaoSaldos();
    ExecucaoSaldos(const ExecucaoSaldos&) = delete;
    ExecucaoSaldos& operator=(const ExecucaoSaldos&) = delete;

    // ContabilizaLancamento for the current entry, within the run.
    bool Contabiliza(bool contabilizar, ModoSaldos modo = ModoSaldos::Interativo, FalhaSaldos* falha = nullptr);
    // AtualizaSaldos for the current entry, within the run.
    bool Atualiza(ModoSaldos modo = ModoSaldos::Interativo, FalhaSaldos* falha = nullptr);

    // The answer to the last message 1391 was Cancel: the caller stops the run.
    bool Cancelada() const;
    // Commits the open chunk and ends the run. Further postings are refused (ERRO_SEM_TRANSACAO).
    void Conclui();
    // Forgets the kept lookups (after the caller changed the chart itself, for example).
    void Descarta();

private:
    void Passo();
    Sessao& sessao_;
    long tamanhoBloco_;
    long noBloco_ = 0;
    bool aberta_ = false;
    std::unique_ptr<CacheSaldos> cache_;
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
