#pragma once
// The guard that every routine changing the entries or balances of a month asks first: is the
// change blocked by a closed month of the active company, year and currency slot? And the way
// back into a closed month that its refusals name: the result closings (batch 992) to undo first,
// by date and in the order the closing window takes them, then the period's padlock.
#include <array>
#include <string>
#include <vector>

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

// ---- the result closings of a year, as the journal holds them

// A month that holds entries of the result-closing batch 992, and the day of its first entry.
struct ApuracaoLote992 {
    int Mes = 0;
    int Dia = 0;
};
// Every month that holds an entry of batch 992 in the journal of the company, year and currency
// slot, in month order. The journal file ("L_" slot "_" year) is attached only for this look-up
// and detached afterwards (a database the session already has open is read through a recordset
// of its own, and that recordset alone is closed). A journal file that does not exist, or that
// has no entries table, holds no batch 992: nothing is created. A journal that cannot be read
// throws.
std::vector<ApuracaoLote992> ApuracoesLote992(Sessao& sessao, int empresa, int ano, int moeda);
// The earliest month that holds an entry of batch 992 (ApuracoesLote992); 0 when there is none.
int PrimeiroMesLote992(Sessao& sessao, int empresa, int ano, int moeda);
// The closings' dates ("dd/mm/yyyy", a day outside the month taken as its last) from the latest
// to the earliest, the order in which the closing window undoes them: "30/09/2024, 30/06/2024 e
// 31/03/2024".
std::string DatasApuracoesADesfazer(const std::vector<ApuracaoLote992>& apuracoes, int ano);
// The closings that keep the padlock from opening a closed month up to `mes`: the padlock opens
// no month with a closing in it or before it, and the closing window undoes only the latest
// closing of the year, so when any closing lies in or before `mes` every closing of the year has
// to be undone, the latest first (all of `apuracoes`); none otherwise.
std::vector<ApuracaoLote992> ApuracoesQuePrendem(const std::vector<ApuracaoLote992>& apuracoes, int mes);

// The closings to undo first, after "desfaça ": "antes a apuração de 31/03/2026", "antes, nesta
// ordem, as apurações de 30/06/2026 e 31/03/2026" (from the latest); empty for none.
std::string ApuracoesADesfazer(const std::vector<ApuracaoLote992>& apuracoes, int ano);

// The closed months for a message: "03/2026", "03, 04 e 12/2026".
std::string ListaMesesAno(const std::vector<int>& meses, int ano);
// The way into the closed months `abrir` of the active year, as a clause that follows "Para
// alterar 02/2026, ": the closings to undo first (ApuracoesQuePrendem of the latest of them,
// read from the session's journal), then "abra `quais` pelo cadeado do período (Seleção > Período
// de lançamento)". `quais` names the months after "abra" ("esses meses", "o mês").
std::string CaminhoMesesFechados(Sessao& sessao, const std::vector<int>& abrir, const std::string& quais);

}  // namespace ledra
