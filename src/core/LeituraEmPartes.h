#pragma once
// A long read of the books that a person starts (a grid's load, a count, a list of entries) is read
// in parts: between two parts it lets go of the session's reads, so that another station's save
// waiting for them goes in within a part instead of waiting for the whole read, and meanwhile keeps
// the company's other files from every other station (a commit takes its files one after another).
// Each part is read from one state of the books; the walking cursors walk on by their keys after
// each let-go. A read whose rows stand alone (each counted, listed or summed by itself) lets go
// every kLinhasPorParte rows; one that sums by day lets go between days, each day read whole (but
// that a book stopped by its row limit reads a day only up to the line that meets the limit), or
// read in parts that are checked to be of one state of the books (DiasEmPartes below).
//
// An entry another station moves along the walk between two parts is met twice (moved further) or
// not at all (moved back, behind the walk). A read that keeps what it read before it shows it (a
// list, a grid) keeps the later reading, where the entry stands at the end (TiraRepetidos); one
// that prints or counts as it goes (the journal, the D=C count, the ledgers) cannot take a line
// back, and shows the entry where it first met it (EntradasVistas).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Sessao.h"
#include "platform/db/Conexao.h"

namespace ledra::db {
class Tabela;
}

namespace ledra {

// The rows of one part: a few tens of milliseconds of the heaviest of those reads (the month
// window's lines, each with its texts and style), far below the second another station's save may
// wait for it.
inline constexpr long kLinhasPorParte = 1000;

// Lets go of the session's reads of the books (nothing when it has no connection).
inline void CedeLeiturasSessao(Sessao& sessao) {
    if (sessao.Conexao) sessao.Conexao->LiberaLeituras();
}

class LeituraEmPartes {
public:
    explicit LeituraEmPartes(Sessao& sessao, long linhasPorParte = kLinhasPorParte)
        : sessao_(sessao), porParte_(linhasPorParte) {}
    // Once a row was read and taken, before the walk reads the next: at a part's end, lets go.
    // Answers whether it let go.
    bool Linha() {
        ++lidas_;
        return CedeNoFim();
    }
    // Rows read with the row being taken (its split rows), counted in its part: they are let go
    // with it, never before it.
    void Soma(long linhas) { lidas_ += linhas; }
    // Whether the walk let go at least once (it may have met an entry twice: TiraRepetidos).
    bool Cedeu() const { return cedeu_; }
    // Run after each let-go, the reads let go (a run's pass of its event pump and stop test).
    std::function<void()> aoCeder;

private:
    bool CedeNoFim() {
        if (lidas_ < porParte_) return false;
        lidas_ = 0;
        cedeu_ = true;
        CedeLeiturasSessao(sessao_);
        if (aoCeder) aoCeder();
        return true;
    }
    Sessao& sessao_;
    long porParte_;
    long lidas_ = 0;
    bool cedeu_ = false;
};

// The entry numbers a walk printed or counted, one bit per number (a year of a million entries
// holds about 125 KB), so that an entry met again further along the walk, moved there by another
// station between two parts, is printed and counted once, where it was first met.
class EntradasVistas {
public:
    // Marks `registro`; false when it was marked already.
    bool Marca(long registro);
    // Takes the mark off `registro` (what a walk took of a day it then reads again).
    void Desmarca(long registro);

private:
    static constexpr unsigned long kBitsPorBloco = 1ul << 16;
    // the numbers a counter gives: below it, one bit each
    static constexpr long kFaixa = 1l << 32;
    // blocks of kBitsPorBloco numbers, made as the numbers come (entry numbers are a counter:
    // a year's lie in a few neighbouring blocks)
    std::vector<std::unique_ptr<std::uint64_t[]>> blocos_;
    std::unordered_set<long> foraDaFaixa_;  // numbers outside it (a damaged file's), one by one
};

// A walk read in parts meets an entry twice when another station moved it further along the walk's
// index between two parts (its day or its batch changed): the earlier reading goes, the later one,
// where the entry now stands, stays. `registro(item)` is an item's entry number.
template <class T, class F>
void TiraRepetidos(std::vector<T>& itens, F registro) {
    std::vector<std::pair<long, std::size_t>> chaves;
    chaves.reserve(itens.size());
    for (std::size_t i = 0; i < itens.size(); ++i) chaves.emplace_back(static_cast<long>(registro(itens[i])), i);
    std::sort(chaves.begin(), chaves.end());
    std::vector<bool> fora(itens.size(), false);
    bool algum = false;
    for (std::size_t i = 1; i < chaves.size(); ++i)
        if (chaves[i].first == chaves[i - 1].first) {
            fora[chaves[i - 1].second] = true;
            algum = true;
        }
    if (!algum) return;
    std::size_t n = 0;
    for (std::size_t i = 0; i < itens.size(); ++i)
        if (!fora[i]) itens[n++] = std::move(itens[i]);
    itens.resize(n);
}

// A walk of the journal ("Lançamentos") in the order of an index that begins with the month and the
// day ("MêsDiaLote", "MêsDia") read a day at a time. Built on the walk's cursor standing on its
// first line (the first day was just sought). On each later line, before it is read: `NovoDia`
// says whether it opens another day than the one read last; `Recomeca` then lets go of the reads
// and seeks that day's first line again, the day's lines as they now stand (a later day's when
// they went meanwhile), and answers false when no line is left. A walk that lets go within a day
// (a book at its row limit) walks on by the cursor's keys from the line read last.
//
// A walk that sums a day whatever its size (a company that dates a month's movement on one day
// holds tens of thousands of lines there) is made with `linhasPorParte` above 0 and reads a day in
// parts as well: `Linha`, once a line of the day was taken and before the walk moves on, lets go
// every so many lines; the cursor walks on by its keys (the index's fields and the row, so a part
// may end between lines of equal keys). Once the walk has moved on, `MesmoEstado` says whether all
// that was read of the day is still of one state of the books: no other station committed to the
// journal's file and no write of this session's went into it since the day's first line was read.
// When it is not, the caller drops what it took of the day and `RecomecaDia` lets go and seeks the
// day's first line again (a later day's when the day's lines went; false when no line is left).
// A day read again in parts kReleiturasEmPartes times is read whole the next time, without a
// let-go within it: a station that saves at every part would otherwise keep the day from ever
// being read.
class DiasEmPartes {
public:
    // The times a day is read again in parts before it is read whole.
    static constexpr int kReleiturasEmPartes = 2;

    DiasEmPartes(Sessao& sessao, db::Tabela& diario, long linhasPorParte = 0);
    bool NovoDia() const;
    bool Recomeca();
    void Linha();
    bool MesmoEstado();
    bool RecomecaDia();
    // Run after each let-go, the reads let go (a run's pass of its event pump and stop test).
    std::function<void()> aoCeder;

private:
    bool Busca(long long mes, long long dia);
    void Cede();

    Sessao& sessao_;
    db::Tabela& t_;
    long long mes_ = 0, dia_ = 0;
    long porParte_ = 0;
    long lidas_ = 0;          // the day's lines taken since its first line or the last let-go
    int releituras_ = 0;      // the times the day was sought again
    bool cedeuNoDia_ = false;  // let go within the day: versao_ and geracao_ hold its state
    bool aConferir_ = false;   // let go within the day since the last look at its state
    unsigned long long versao_ = 0, geracao_ = 0;
};

}  // namespace ledra
