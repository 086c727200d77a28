#pragma once
// The hold of a way back out of a closed month: the result closings (batch 992) a way undid and
// not made again, and the entries of batch 995 of their months held where they stand until the
// closing made again brings them back. Both live in the year's journal database of the company and
// currency slot ("ApuracaoRetida", "LancamentoRetido"), so that they travel with the books and a
// write of the hold is part of the transaction that writes the entries and the balances.
//
// This file keeps the hold's storage and its one reader; what is held is decided by the way's run
// and undone by the closing made again (periodic/Apuracao.h), and every text that names a hold
// reads it here. Nothing of the hold is inferred from the journal.
#include <optional>
#include <string>
#include <vector>

namespace ledra {

class Sessao;

// A closing undone by a way and not made again, with the settings its batch-992 entries showed
// when it was undone: what the closing window proposes when it is made again.
struct ApuracaoRetida {
    int Mes = 0;
    int Dia = 0;
    std::string ContaResultado;  // account number
    std::string Historico;
    bool Centros = false;  // the option of centres as its entries showed it
    std::string ContaInicial, ContaFinal;
};

// An entry of batch 995 held: its number (it stays in its batch with its number, splits,
// participant and histories), whether it was posted when held, and its day, accounts and amount as
// held, so that a change made by hand since is seen. `Medida` (0 none, MedidaResultado,
// MedidaSaldo of core/LancamentoAposApuracao.h) is what the closing made again measures it by;
// `ContaMedida` the account it measures (internal code).
struct LancamentoRetido {
    long Registro = 0;
    int Mes = 0, Dia = 0;
    long Debito = 0, Credito = 0;  // internal codes, 0 for a side without account
    double Valor = 0;
    bool Contabilizado = true;
    int Medida = 0;
    long ContaMedida = 0;
};

// What a journal holds: closings in month order, entries in month, day and number order.
struct Retencao {
    std::vector<ApuracaoRetida> Apuracoes;
    std::vector<LancamentoRetido> Lancamentos;
    bool Vazia() const { return Apuracoes.empty() && Lancamentos.empty(); }
    // The held closing of month `mes`, or nullptr.
    const ApuracaoRetida* Apuracao(int mes) const;
    // The held entry number `registro`, or nullptr.
    const LancamentoRetido* Lancamento(long registro) const;
    // The earliest month with a held closing; 0 for none.
    int PrimeiroMes() const;
};

// The hold of the journal of company `empresa`, year `ano`, slot `moeda` (the file attached only
// for the look-up; a journal or table that does not exist holds nothing and nothing is created).
// A journal that cannot be read throws.
Retencao LeRetencao(Sessao& sessao, int empresa, int ano, int moeda);
// The same for the session's company, year and slot.
Retencao LeRetencao(Sessao& sessao);
// The same as LeRetencao, read through a connection of its own that is closed before it answers:
// for a run that holds the company's writer lock, under which a file attached to the session's
// connection stays attached until the lock ends (and would then refuse the run's own exclusive
// opening of that file).
Retencao LeRetencaoAparte(Sessao& sessao, int empresa, int ano, int moeda);

// ---- one seek each on the session's open journal, for a save that reads the hold inside its own
// transaction (another station may change it): nothing is created, a missing table holds nothing.

// The held closing of month `mes`.
std::optional<ApuracaoRetida> ApuracaoRetidaNaSessao(Sessao& sessao, int mes);
// The held entry number `registro`.
std::optional<LancamentoRetido> LancamentoRetidoNaSessao(Sessao& sessao, long registro);

// ---- writes, on the session's open journal, inside the caller's transaction (each creates the
// table when missing)

// Records (or replaces) the held closing of its month.
void GravaApuracaoRetida(Sessao& sessao, const ApuracaoRetida& apuracao);
// Records (or replaces) a held entry.
void GravaLancamentoRetido(Sessao& sessao, const LancamentoRetido& lancamento);
// Takes entry `registro` out of the hold (nothing when it is not held).
void SoltaLancamentoRetido(Sessao& sessao, long registro);
// Forgets the held closing of month `mes` and every entry held in that month.
void SoltaMesRetido(Sessao& sessao, int mes);

}  // namespace ledra
