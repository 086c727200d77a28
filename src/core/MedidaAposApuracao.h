#pragma once
// What an entry made after a closing (batch 995) carries when it moves that closing's destination
// account on: the result the closing brought into it, the rest the account holds once every other
// entry of the month on it stands, or its own amount (fixed). One rule for the way's question and
// plan, for the closing made again that puts held entries back, and for the take-over of an old
// record: nothing of it is inferred from an entry's number, day or posting state.
#include <string>
#include <utility>
#include <vector>

namespace ledra {

// A result carrier on the closing's own side of the destination: it brought the result back (a
// reversal of a transfer, an estorno) and takes the new result on its own side. One on the other
// side (MedidaResultado) moved the result on and takes it on that side. Either turns its sides only
// when the result itself changes side.
inline constexpr int MedidaEstorno = 3;

class Sessao;

// An entry of batch 995 that moves a closing's destination on both of its sides' accounts, as the
// rule weighs it (its number only to name and order it).
struct EntradaNoDestino {
    long Registro = 0;
    long Debito = 0, Credito = 0;  // internal codes
    double Valor = 0;
    // False for one the put-back never measures (MotivoSemMedida): it counts at its own amount and
    // carries nothing, and on its destination nothing is taken for the rest.
    bool Medivel = true;
};

// What the entries of a closing's month that move its destination carry, proposed by amounts alone.
struct PropostaDoDestino {
    // The month's entries on the account, counted as MedidaAposApuracao counts them, leave it at
    // 0,00: only then may one of them carry the rest.
    bool Zerada = false;
    // Those equal to what the closing brought into the account: they carry the result. On the side
    // opposite the closing's they moved it on (`Resultado`); on the closing's side they brought it
    // back (`Estorno`).
    std::vector<long> Resultado;
    std::vector<long> Estorno;
    // An entry the put-back never measures moves the account (a one-sided line, a centre split):
    // what remains may be on it, so none of the others is offered the rest, and `Resto` is empty.
    bool ComLinhaSemMedida = false;
    // Those that may carry the rest, in the order the person is asked about them: the last typed
    // (the highest number) first, then the others in number order. One alone is proposed to carry
    // it; of two or more none carries it unless the person says it is the one. Empty unless Zerada.
    std::vector<long> Resto;
};

// Decides, by amounts alone, what entries `entradas` of a closing's month that move its
// destination `conta` carry: `trazido` is what the closing brought into the account (credits less
// debits), `saldoNoFim` the account's balance at the end of the month with every entry counted
// (SaldoNoFimDoMes). Every entry not named in the answer is fixed; one marked for deletion is never
// to be given.
PropostaDoDestino PropoeMedidas(long conta, double trazido, double saldoNoFim,
                                const std::vector<EntradaNoDestino>& entradas);

// Why the put-back never measures an entry that moves a closing's destination, as a clause after
// "porque" or ": " ("tem divisão por centros de custo"); empty when it may be measured. `centros`
// whether either side is split by centre, `variosDestinos` whether its closing had more than one.
std::string MotivoSemMedida(long debito, long credito, bool centros, bool variosDestinos);

// The sides (debit, credit) an entry measured by `medida` on account `conta` takes once measured at
// `v` (MedidaAposApuracao's answer, not 0,00): `outra` is its other side's account. The rest and one
// that moved the result on move a credit balance on by a debit of the account; a reversal
// (MedidaEstorno) brings a credit result back by a credit of it.
std::pair<long, long> LadosDaMedida(int medida, long conta, long outra, double v);

// The balance of account `conta` (internal code, credits less debits) at the end of month `mes`
// in the journal and chart of the company, year and slot, as the rule counts it: its opening and
// every entry up to the end of that month, posted or not, whatever its batch, number or day, but
// those marked for deletion and entry `sem` (0: none left out). An unposted entry counts as it
// will stand once posted. A file that cannot be read throws.
double SaldoNoFimDoMes(Sessao& sessao, int empresa, int ano, int moeda, long conta, int mes, long sem = 0);

// The amount, credits less debits of `conta`, an entry `registro` of month `mes` carrying
// `medida` moves on now: MedidaResultado and MedidaEstorno, what the month's closing (its posted, unmarked entries of
// batch 992) brings into the account; MedidaSaldo, what the account holds at the end of the month
// once every other entry of that month on it stands (SaldoNoFimDoMes without the entry). Positive
// is a credit balance, moved on by a debit of the account; 0,00 leaves the entry nothing to move
// (it is marked for deletion). A file that cannot be read throws.
double MedidaAposApuracao(Sessao& sessao, int empresa, int ano, int moeda, int medida, long conta, int mes,
                          long registro);

}  // namespace ledra
