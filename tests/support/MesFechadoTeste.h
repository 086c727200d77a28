#pragma once
// The closed-month refusals of the changes a person makes while other stations share the company:
// the text of the refusal, and another station that closes a month while the change waits for the
// company.
#include <functional>
#include <string>

#include "support/RaizTemporaria.h"

namespace ledra::teste {

// The text a person reads when a change of month `mes` of `ano` is refused for a closed month and
// the year holds no result closing: `mensagem` 1461 (`mes` itself is closed) or 1460 (the later
// month `fechado` is), naming the months and the padlock that opens them. The one place the
// tests of the refusals take it from.
std::string TextoRecusaMesFechado(int mensagem, int mes, int fechado, int ano = 2024);

// The moment a change meets: a second station holds a write on company `empresa` (a transaction
// begun on the company's files) when `mudanca` starts here, so the change's own transaction waits
// for the company; once that wait is seen (the signal of a waiting write), a third station stores
// the padlocks `meses` of the company, year
// `ano` and slot `moeda` (12 characters, "S" closed), as its period picker does, and only then does
// the second let go. Answers what `mudanca` answered; `aindaEsperava` (when given) tells whether
// the change had not returned yet when the padlocks were stored.
bool MudancaEnquantoOutraEstacaoGrava(const RaizTemporaria& raiz, int empresa, int ano, int moeda,
                                      const std::string& meses, const std::function<bool()>& mudanca,
                                      bool* aindaEsperava = nullptr);

}  // namespace ledra::teste
