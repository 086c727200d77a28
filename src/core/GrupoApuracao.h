#pragma once
// The group of accounts a result closing (batch 992) closed on its day, as the tax files and the
// ways back both read it, and the one rule of which entries made after a closing (batch 995) the
// digital bookkeeping condemns: those that leave an account of that group with a balance after it.
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace ledra {

class Sessao;
struct LancamentoAposApuracao;
namespace db {
class Tabela;
}

// The range typed in the closing window, as its settings file keeps it after each closing: the
// result account and the first and last account (in order).
struct FaixaDigitada {
    std::string Resultado, Inicial, Final;
};
FaixaDigitada LeFaixaDigitada(const Sessao& sessao);

// What a day's closing entries say: the accounts they brought a result into (`Destinos`, internal
// codes; `NumerosDestino`, their numbers), the accounts they closed (`Fechadas`, numbers) and the
// range those span (`Primeira` to `Ultima`); with the typed range when it is the day's.
struct GrupoDaApuracao {
    int Mes = 0, Dia = 0;
    std::unordered_set<long> Destinos;
    std::set<std::string> NumerosDestino;
    // Those of the destinations declared result accounts in the digital bookkeeping (SPED 04): the
    // result moved on from there by hand (batch 995) is the closing's to bring, once made again
    // into an equity account.
    std::unordered_set<long> DestinosDeResultado;
    // What the closing brought into each destination: credits less debits of its entries.
    std::unordered_map<long, double> Trazido;
    std::set<std::string> Fechadas;
    std::string Primeira, Ultima;
    FaixaDigitada Digitada;  // empty unless its result account is the day's destination and it holds an account closed
    // Whether account number `conta` lies inside the group: from the first account closed to the
    // last, or inside the typed range of the day; never the destination.
    bool Contem(const std::string& conta) const;
};
// The group of the closing of day `dia` of month `mes`, read from the posted, unmarked entries of
// batch 992 of that day in `lancamentos` and the month's closing column of `plano` (both moved).
// In each closing entry the account closed is the one whose closing column of the month holds
// what a closing found (the destination's stays empty); where both or neither do, the side met in
// fewer of the day's entries; where that ties too, both count as closed. `pulso`, when given, is
// called at every entry read.
GrupoDaApuracao LeGrupoDaApuracao(db::Tabela& lancamentos, db::Tabela& plano, int mes, int dia,
                                  const FaixaDigitada& digitada, const std::function<void()>& pulso = {});

// The rule of the entries of batch 995 the digital bookkeeping condemns: an entry of month `mes`,
// day `dia`, with a side (account numbers `debito`, `credito`; empty for a side without account)
// inside the group of its month's closing `grupo`, dated before that closing's day (its balance
// stands after the closing: 5811, 5814) or in the month of the year's last closing `mesUltima`
// (the year ends with it: 5843). Such an entry goes into an ordinary batch of its month before the
// closing is made, never into batch 995 after it.
bool LoteComumAntesDaApuracao(int mes, int dia, const std::string& debito, const std::string& credito,
                              const GrupoDaApuracao& grupo, int mesUltima);
// The same for an entry as the list gives it (its accounts' numbers the first word of each side).
bool LoteComumAntesDaApuracao(const LancamentoAposApuracao& lancamento, const GrupoDaApuracao& grupo, int mesUltima);

}  // namespace ledra
