#pragma once
// What the hold of a way back keeps (core/Retencao.h) told to the person with the way that ends
// it, for a run that must not go on, or a file that must not be called done, mid-way.
#include <string>

#include "core/Retencao.h"
#include "core/TextosCaminho.h"

namespace ledra {

class Sessao;

inline constexpr int kMsgRenumeracaoNoCaminho = 5885;  // the renumbering refused over a year with a hold
inline constexpr int kMsgAgrupamentoNoCaminho = 5888;  // the grouping, over a destination with a hold
inline constexpr int kMsgConversaoNoCaminho = 5889;    // the conversion, over a destination slot with a hold
inline constexpr int kMsgArquivoNoCaminho = 5886;      // a file written over a year with a hold: what it holds, the way
inline constexpr int kMsgArquivoGeradoNoCaminho = 5887;  // the file's own last words, then that paragraph
inline constexpr int kMsgRecusaArquivoNoCaminho = 5935;  // a file refused over a year with a hold

// A run that would rebuild with new numbers the entries of company `empresa`, year `ano`, slot
// `moeda` while that year holds entries or closings of a way back: refusal `numero` shown (%1 what
// is held, %2 `onde` followed by the way) and true; false, and nothing shown, when nothing is held.
// An old record of the ways is taken over first (RetencaoDoAno), unless `assumeAntigo` is false: the
// check again of a run that already holds the company's writer lock, whose first check did that.
bool RecusaNoCaminho(Sessao& sessao, int numero, int empresa, int ano, int moeda, const std::string& onde = "",
                     bool assumeAntigo = true);
// The last text of a file written over the session's year while it holds entries or closings of a
// way back: `final` (the file's own last words without its success; or its text of problems)
// followed by what is held and the way, shown as message 5887. False, and nothing shown, when
// nothing is held: the file then ends as it would.
bool MostraArquivoNoCaminho(Sessao& sessao, const std::string& final);
// The same with the hold the caller has read already (RetencaoDoAno), for a run whose own words
// depend on it.
bool MostraArquivoNoCaminho(Sessao& sessao, const std::string& final, const Retencao& retencao);
// The same for a file refused over such a year (`recusa`, its refusal's text), whose cause may be
// the hold itself (a closing undone by the way): what is held and the way first, the refusal after.
bool MostraRecusaArquivoNoCaminho(Sessao& sessao, const std::string& recusa);

}  // namespace ledra
