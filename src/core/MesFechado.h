#pragma once
// The guard that every routine changing the entries or balances of a month asks first: is the
// change blocked by a closed month of the active company, year and currency slot?
namespace ledra {

class Sessao;

// `mes` 1 to 12; below 1 stands for MesAtual. With `soEsteMes` the answer is yes when that month
// is closed (message 1461 first, unless `semMensagem`); otherwise the change carries into the
// later months, and the answer is yes when any month from `mes` to 12 is closed: message 1461
// when `mes` itself is closed, 1460 when only a later month is (shown first, unless
// `semMensagem`). No when the change may go on. A month above 12 has no flag and raises
// std::out_of_range. The padlocks as stored for the active company, year and slot join
// MesesFechados first, so a month another station closed meanwhile refuses the change.
bool VerificaMesFechado(Sessao& sessao, bool soEsteMes, int mes, bool semMensagem);

// The message the guard gives for the same question: 0 when the change may go on, 1461 when
// `mes` itself is closed, 1460 when a later month is (the later months only without
// `soEsteMes`). For the routines that ask quietly and report the refusal themselves.
int MensagemMesFechado(const Sessao& sessao, bool soEsteMes, int mes);

// Shows the guard's refusal `mensagem` (1461 or 1460, as MensagemMesFechado gave it) for a change
// of month `mes` (below 1: MesAtual). The one place that words a refusal for a closed month, for the
// routines that judged quietly (inside their write's transaction, say) and show it afterwards.
void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes);

}  // namespace ledra
