#pragma once
// The guard that every routine changing the entries or balances of a month asks first: is the
// change blocked by a closed month of the active company, year and currency slot? And its refusals,
// which name the way back into the closed month (core/CaminhoDeVolta.h builds it).
#include <array>
#include <string>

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
// The text names the closed months, the closings to undo first (by date, the latest first) and
// the padlock. Without `soEsteMes` the change is taken to carry into the later months (every
// closed month from `mes` on must open); a routine that asked with `soEsteMes` passes it, so that
// the text asks only for what that change needs.
void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes);
void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes, bool soEsteMes);

// The three texts of that refusal (for a list that shows the message's text in a row of its own,
// as the import's does): 1460 the later closed months, the month, the way; 1461 the month, the
// way, "". Empty texts for any other message.
std::array<std::string, 3> TextosMensagemMesFechado(Sessao& sessao, int mensagem, int mes, bool soEsteMes = false);

// Message 1463 for a process that needs the months of the year open: with `mes` 0 every closed
// month of the year is named, with 1 to 12 that month alone (the process needs only it open);
// and the way to open them.
void MostraMensagemMesesFechadosAno(Sessao& sessao, int mes = 0);

}  // namespace ledra
