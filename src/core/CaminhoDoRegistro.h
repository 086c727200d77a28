#pragma once
// What the record of the ways has left (RestoDoRegistro) told to the person, with the way that
// ends it: for a run that must not go on, or a file that must not be called done, mid-way.
#include <array>
#include <functional>
#include <string>

#include "core/ListaAposApuracao.h"

namespace ledra {

class Sessao;


// ---- what the record of the ways has left (RestoDoRegistro), for a run that must not go on, or
// a file that must not be called done, while a way is under way

inline constexpr int kMsgRenumeracaoNoCaminho = 5885;  // the renumbering refused while a way is under way
inline constexpr int kMsgAgrupamentoNoCaminho = 5888;  // the grouping, while the destination's way is under way
inline constexpr int kMsgConversaoNoCaminho = 5889;    // the conversion, while the destination slot's way is under way
inline constexpr int kMsgArquivoNoCaminho = 5886;      // a file written over a year mid-way: what is left, the way
inline constexpr int kMsgArquivoGeradoNoCaminho = 5887;  // the file's own last words, then that paragraph

// What `resto` holds, for a message: "o lançamento do lote 995 (após apuração) de 03/2024 tirado e
// ainda não digitado de novo e as apurações de 30/09/2024 e 31/12/2024 desfeitas e ainda não
// feitas de novo".
std::string DescreveRestoRegistro(const RestoRegistro& resto, int ano);
// The way that ends what the record of the session's year and slot has left (`resto`), for the box
// of message `mensagem`: while the months of those entries and closings are closed, the way into
// them that every closed month's refusal gives (MontaCaminhoDeVolta: its list block and record
// written by the list step); otherwise where the entries are listed (the blocks the record names)
// and the closings to make again in order, each month's entries right after its closing.
CaminhoDeVolta CaminhoDoRegistro(Sessao& sessao, int mensagem, const RestoRegistro& resto);
// The same for the record of company `empresa`, year `ano`, slot `moeda` (its padlocks as stored,
// its closings, its company's list file).
CaminhoDeVolta CaminhoDoRegistro(Sessao& sessao, int mensagem, int empresa, int ano, int moeda,
                                 const RestoRegistro& resto);
// The box of message `numero` whose texts `textos` gives from the way's text: the list step first
// (GravaListaAposApuracao, the box's whole text heading its block), the box, then the list.
void MostraCaminhoDoRegistro(Sessao& sessao, int numero, CaminhoDeVolta& caminho,
                             const std::function<std::array<std::string, 3>(const std::string& via)>& textos);
// A run that would rebuild with new numbers the entries of company `empresa`, year `ano`, slot
// `moeda` while their record of the ways has something left (RestoDoRegistro): refusal `numero`
// shown (what is left, `onde` followed by the way, the record's file) and true; false, and nothing
// shown, when the record has nothing left.
bool RecusaNoCaminho(Sessao& sessao, int numero, int empresa, int ano, int moeda, const std::string& onde = "");
// The last text of a file written over the session's year whose record has something left
// (RestoDoRegistro): `final` (the file's own last words without its success; or its text of
// problems) followed by what is left, the way (CaminhoDoRegistro) and the record's file, shown as
// message 5887. False, and nothing shown, when the record has nothing left.
bool MostraArquivoNoCaminho(Sessao& sessao, const std::string& final);
inline constexpr int kMsgRecusaArquivoNoCaminho = 5935;  // a file refused over a year mid-way: what is left, the way
// The same for a file refused over such a year (`recusa`, its refusal's text), whose cause may be
// the way itself (a closing undone on its word): what is left, the way and the record's file,
// after the refusal (5887). False, and nothing shown, when the record has nothing left.
bool MostraRecusaArquivoNoCaminho(Sessao& sessao, const std::string& recusa);

}  // namespace ledra
