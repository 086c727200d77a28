#pragma once
// A held closing made again into another result account than it was held with: the held entries
// that move the account it was held with come back unposted, since the closing brings nothing into
// that account any more. What fits each of them (a transfer of the result is eliminated, a fixed
// entry has its account changed to the one the closing now uses and is posted), and the refusal
// of a later held closing while such an entry, still unposted, moves that later closing's
// destination: the rule that measures a held entry counts an unposted one as it will stand, and
// would count it as moving a result its month no longer brings there.
#include <string>
#include <vector>

#include "core/Retencao.h"

namespace ledra {

class Sessao;

// A later held closing refused while unposted entries of batch 995 of earlier months move its
// destination, where their month's closing brings its result into another account (%1 the
// closing's date, %2 its destination, %3 each entry with what fits it).
inline constexpr int kMsgSobrasDeOutraConta = 6110;

// What fits held entry `h`, back unposted from a closing made again into account number `nova`
// where it was held with `antiga`: one sentence, capitalised, without the final stop. A transfer
// of the result (it carried a measure) is to be eliminated; a fixed one has `antiga` changed to
// `nova` and is posted; one the closing could not measure (its kind unknown) is given both, each
// with what shows it. Each is to be done before a later month's closing is made again.
std::string OQueCabeAoRetido(const LancamentoRetido& h, const std::string& antiga, const std::string& nova);

// The entries of batch 995 of the session's year and slot, of a month before `mes`, unposted and
// not marked for deletion, that move account `conta` (internal code), where that month's standing
// closing (batch 992) brings its result into other accounts: month, day and number order. Each
// with its number, month, day, accounts and amount (`Contabilizado` false, no measure). None for
// account 0. A file that cannot be read throws.
std::vector<LancamentoRetido> SobrasDeOutraConta(Sessao& sessao, int mes, long conta);

// The refusal of the closing of month `mes`, day `dia`, into account number `resultado` while
// `sobras` stand (SobrasDeOutraConta): the message and its texts. Mensagem 0 when there are none.
struct RecusaDasSobras {
    int Mensagem = 0;
    std::string T1, T2, T3;
};
RecusaDasSobras RecusaSobrasDeOutraConta(Sessao& sessao, int mes, int dia, const std::string& resultado,
                                         const std::vector<LancamentoRetido>& sobras);

}  // namespace ledra
