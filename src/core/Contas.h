#pragma once
// Account codes: the account number laid out by its group's mask, the sort key of the chart, the
// reduced codes and their step, and the saving of what the chart editor's grid lets the user type
// (number, reduced code, description, budget or opening balance). Also the normalising of a typed
// cost-centre code.
//
// An account is known by its internal code (Plano.Código), its number (Plano.Conta: the digits cut
// by the mask of its group, the first character, and joined with ".") and its reduced code
// (Plano.Reduzido: five characters, the group digit first, then digits, or digits and capital
// letters in charts that use letters). Reduced codes are kept in capitals: a typed code is turned
// into capitals before it is sought or stored, since the code column compares byte by byte.
//
// The saving routines work on the current row of TabPlano, which the editor has found by its
// internal code; after them the edited account is the current row.
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

// ---- masks and keys

// The typed number laid out by the mask of its group (the first character, 1 to 9): the digits
// of the text (dots and blanks typed by the user are ignored) go into the segments of the mask,
// each segment right-aligned with leading zeros; digits beyond the last segment are dropped and
// trailing dots removed ("1101" -> "1.1.0.01" under "#.#.#.##.####"). The mask is read from the
// active company's Fontes row (positioned on it when the current row is another company's).
// Empty when the text does not begin with a digit 1 to 9 or the group has no mask.
std::string MascaraConta(Sessao& sessao, std::string_view digitado);
// The same with the mask given (only the positions of its "." count).
std::string MascaraConta(std::string_view digitado, std::string_view mascara);

// The sort key stored in Plano.ContaPai: for type "S" (exactly) the number itself; otherwise the
// number up to and including its last ".", or empty when it has none.
std::string ChaveOrdemConta(std::string_view conta, std::string_view tipo);

// ---- reduced codes

// The next free reduced code after `codigo`, by `passo` (0: the company's PassoReduzido; -1 counts
// down). The code is padded on the right with "0" to five characters and put into capitals.
// Codes of five digits step on their last four digits and wrap inside the group (19995 by 10 ->
// 10005); codes with letters step character by character with carry (digits 0-9, letters A-Z,
// positions 3 to 5 for steps below 10, 2 to 5 from 10 on; 3A00Z by 1 -> 3A01A) and borrow when
// counting down. A candidate that exists already is passed over: after ten collisions the search
// goes on from the group's highest code, from the eleventh with the step grown by one each time,
// and at the twentieth it gives up with message 1086 (unless `semMensagem`) and answers the group
// character followed by "0000". Moves TabPlano (lookups by reduced code).
std::string ProximoReduzido(Sessao& sessao, std::string_view codigo, int passo, bool semMensagem = false);

// Asks for the company's step between reduced codes (message 1112, the present step offered):
// an empty answer changes nothing; outside 1 to 99 message 85 and nothing changes; otherwise it
// is stored in Fontes.PassoReduzido and becomes PassoReduzido at once.
void DefinePassoReduzido(Sessao& sessao);

// ---- saving what was typed in the chart editor

// Renumbers the account of internal code `codigo`. `conta` comes back laid out by MascaraConta.
// No when that is empty (quiet) or the number belongs to an account already (1706, the edited
// account included). When the group digit changes, the account gets a reduced code of the new
// group: one below the highest code that sorts before the end of that group, downwards past taken
// codes (1703 when there is none, or the code proposed is taken). The description is re-indented
// (one blank per "." of the new number) and the sort key recomputed. When the new number's chain
// of parents differs from the old one, the sums of the synthetic accounts are marked pending
// (SomatoriaPendente). Other failures go to the error reporter and answer no, nothing written.
//
// With `recusa`, for a caller that writes in a transaction of its own: nothing is shown while it
// is open. A refusal (1706 with the number, 1703, or 1704 when the account is no longer in the
// chart, which the caller tells through the account's lookup) is kept there for the caller to show
// once its transaction is over, and any other failure is thrown to it instead of reported.
struct RecusaConta {
    int mensagem = 0;  // 0: none
    std::string texto;
};
bool GravaConta(Sessao& sessao, std::string& conta, const std::string& reduzidoAtual, long codigo,
                RecusaConta* recusa = nullptr);

// The reduced code GravaConta gives an account of reduced code `reduzidoAtual` renumbered to
// `conta` (laid out by MascaraConta): empty when the group digit stays and the account keeps its
// own. No with 1703 when the new group has no free code. Moves TabPlano; throws on a failure to
// read. A caller that writes in a transaction asks it first, so that 1703 is not shown while the
// transaction holds the company's files, and again inside it `semMensagem`.
bool ReduzidoNoNovoGrupo(Sessao& sessao, const std::string& conta, const std::string& reduzidoAtual,
                         std::string& reduzido, bool semMensagem = false);

// Gives the current account (internal code `codigo`) the reduced code `reduzido`, put into
// capitals and handed back so. Refused, in this order: a first character other than the account's
// group digit (1702), not five characters (85), a code another account has (1707 with the code).
bool AlteraReduzido(Sessao& sessao, std::string& reduzido, long codigo);

// Stores the typed description of the current account: one blank per "." of its number followed
// by the trimmed text, cut to the field's size; `descricao` comes back as stored. The account is
// found again inside the write: one another station deleted meanwhile is told by its lookup once
// the write is over, nothing written.
bool AlteraDescricaoConta(Sessao& sessao, std::string& descricao);

// Stores a typed amount (2 decimals) on the current account: mode 2 the budget of MesAtual, any
// other mode the opening balance. `valor` comes back formatted "#,##0.00"; the sums of the
// synthetic accounts are marked pending. With `recusa` (a caller writing in its own transaction):
// 85 is kept there, not shown, and a failure is thrown to the caller instead of reported.
bool AlteraValorConta(Sessao& sessao, std::string& valor, int modo, RecusaConta* recusa = nullptr);

// ---- cost centres

// A typed cost-centre code normalised: "1.5" -> "01.005", "1005" -> "10.005", "01" -> "01",
// "00.000" -> "" (group 0 gives the empty text; a centre 0 gives the group alone).
std::string FormataCodigoCentro(std::string_view digitado);

}  // namespace ledra
