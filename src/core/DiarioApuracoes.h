#pragma once
// The result closings of a year (batch 992) and the entries made after them (batch 995) as the
// journal and the chart of a company, year and currency slot hold them, each file attached only
// for the look-up: what the ways' texts name, what the way's run plans to hold and measure, and
// what the take-over of an old record of the ways looks at.
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/GrupoApuracao.h"
#include "core/LancamentoAposApuracao.h"

namespace ledra {

class Sessao;
namespace db {
class Tabela;
}

// Runs `le` over table `tabela` (catalogue `catalogo`) of file `prefixo` ("L_", "P_") of the
// company, year and slot: the file is attached only for the look-up and detached afterwards (a
// database the session already has open is read through a recordset of its own). A file or table
// that does not exist is not read, and nothing is created. A file that cannot be read throws.
void LeTabelaDoAno(Sessao& sessao, int empresa, int ano, int moeda, const char* prefixo, int catalogo,
                   const char* tabela, const std::function<void(db::Tabela&)>& le);

// Every month that holds an entry of batch 992 in the journal of the company, year and currency
// slot, in month order. The journal file ("L_" slot "_" year) is attached only for this look-up
// and detached afterwards (a database the session already has open is read through a recordset
// of its own, and that recordset alone is closed). A journal file that does not exist, or that
// has no entries table, holds no batch 992: nothing is created. A journal that cannot be read
// throws.
std::vector<ApuracaoLote992> ApuracoesLote992(Sessao& sessao, int empresa, int ano, int moeda);
// The earliest month that holds an entry of batch 992 (ApuracoesLote992); 0 when there is none.
int PrimeiroMesLote992(Sessao& sessao, int empresa, int ano, int moeda);

// The entries of batch 995 of the journal of the company, year and currency slot, posted or not,
// in month, day and number order, their accounts read from the chart of the same year. The files
// are attached only for this look-up, as ApuracoesLote992 does; a journal that does not exist
// holds none. A file that cannot be read throws. Without `textos`, each with its number, month,
// day, amount, accounts' codes and state alone (no document, histories, participant, splits nor
// accounts' names, and the chart and splits not read): what the record's look weighs.
std::vector<LancamentoAposApuracao> LancamentosAposApuracao(Sessao& sessao, int empresa, int ano, int moeda,
                                                            bool textos = true);
// Which entries of a day LancamentosComunsDosDias keeps: those of the amounts joined (`Junta`, to
// the cent; one a cent off either way is kept too, for the caller to weigh as it rounds), or the
// whole day (`Todos`).
struct ValoresDoDia {
    bool Todos = false;
    std::set<long long> Centavos;
    void Junta(double valor);
    bool Quer(double valor) const;
};
// The entries of the other batches (not 995 nor 992) of the days `dias` (month, day) whose amount
// that day asks for (ValoresDoDia), posted or not, with their day, amount, accounts' codes and
// state: where an entry of batch 995 typed again in an ordinary batch stands. The rows of each day
// are walked once; only those kept are read into entries. None without days.
std::vector<LancamentoAposApuracao> LancamentosComunsDosDias(Sessao& sessao, int empresa, int ano, int moeda,
                                                             const std::map<std::pair<int, int>, ValoresDoDia>& dias);
// The group of each closing of `apuracoes` (as ApuracoesLote992 gives them) in the journal and
// chart of the company, year and slot, by month (core/GrupoApuracao.h), read at the day of the
// month's last closing entry. A file that cannot be read throws.
std::map<int, GrupoDaApuracao> GruposDasApuracoes(Sessao& sessao, int empresa, int ano, int moeda,
                                                  const std::vector<ApuracaoLote992>& apuracoes);
// The balance of `conta` (credits less debits, the opening on the account's own side) over the
// journal's unmarked lines, posted or not, that `conta_(mes, dia, lote, registro)` keeps: 1 counts
// the line, 0 passes it over, -1 ends the walk (each side's lines come in month and day order).
double SaldoDaContaPor(Sessao& sessao, int empresa, int ano, int moeda, long conta,
                       const std::function<int(long mes, long dia, long lote, long registro)>& conta_);
// The balance of account `conta` (internal code) in the journal and chart of the company, year and
// slot at day `dia` of month `mes`: credits less debits of its unmarked entries up to that day as
// typed, posted or not, with its opening balance, but those of batch 995 of that day (whose part
// in the balance an entry of that batch found the record of the ways weighs: MedidaDoListado). A
// file that cannot be read throws.
double SaldoDaContaNoDia(Sessao& sessao, int empresa, int ano, int moeda, long conta, int mes, int dia);
// Their destinations, by month.
std::map<int, std::set<long>> DestinosDasApuracoes(const std::map<int, GrupoDaApuracao>& grupos);

}  // namespace ledra
