#pragma once
// The split rows of one entry of the journal (table CentrosLan, in key order: side, centre), read
// from the table when the entry is written, for the writers of the electronic files that walk the
// journal by date: a run holds one entry's rows at a time, whatever its range and its year hold.
//
// The rows are read through the session's shared cursor of CentrosLan. A read leaves the cursor
// on the first row after the entry's rows (or at the end), which tells that no entry numbered
// from the one read up to that row's has a row: such an entry is answered without a query, and
// the entry of that row is read from where the cursor stands. A journal numbered in date order
// costs about one query per entry that has rows. The table stays as it is while a run reads it:
// the run reads its copy of the books (data/CopiaEmpresa.h).
#include <string>
#include <vector>

namespace ledra {

class Sessao;
namespace db {
class Tabela;
}

struct RateioLancamento {
    char lado = ' ';     // "D" or "C" as stored; ' ' for an empty side
    std::string centro;
    double valor = 0;    // rounded to the cent
};

// The row on which `cen` stands.
RateioLancamento LeRateioLancamento(const db::Tabela& cen);

class RateiosDoLancamento {
public:
    explicit RateiosDoLancamento(Sessao& sessao);
    // The rows of entry `lancamento`; the reference holds until the next call.
    const std::vector<RateioLancamento>& Le(long lancamento);

private:
    db::Tabela& cen_;
    bool temRateio_ = false;
    std::vector<RateioLancamento> rateios_;
    // Entry numbers from `semDe_` up to (not including) `ate_` (to the last one when `fim_`)
    // have no row; the cursor was left on the row `marcador_`, the first of entry `ate_`.
    bool conhecido_ = false;
    bool fim_ = false;
    long long semDe_ = 0, ate_ = 0;
    long long marcador_ = 0;
};

}  // namespace ledra
