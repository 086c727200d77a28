#pragma once
// The hold of a way back (core/Retencao.h) told to the person: what it holds and the way that ends
// it, for every run and file that must say so (the renumbering, the grouping and the conversion
// refused over a year with a hold; the tax files, the transport, the copy of the chart, the LALUR
// and the diagnosis naming it). Each reads the hold as it is stored, never the journal.
#include <array>
#include <string>

#include "core/Retencao.h"

namespace ledra {

class Sessao;

// The hold of company `empresa`, year `ano`, slot `moeda` for a reader: an old record of the ways
// met there is taken over first (core/RegistroAntigo.h; not with `assumeAntigo` false, for the
// check again of a run that holds the company and whose first check did it), then the hold is read
// (another company's or slot's apart from the session's connection: LeRetencaoAparte).
Retencao RetencaoDoAno(Sessao& sessao, int empresa, int ano, int moeda, bool assumeAntigo = true);

// What `retencao` holds, for a message: "as apurações de 30/06/2025 e 30/09/2025 desfeitas e ainda
// não feitas de novo e, retidos no lote 995 (após apuração) até a apuração do seu mês ser feita de
// novo, os lançamentos 000012 de 30/06/2025 no valor de 1.500,00 e ...". Empty for nothing held.
std::string DescreveRetencao(const Retencao& retencao, int ano);

// The way that ends it: the held closings made again in order in the closing window, the held
// entries coming back with them; the months among them still closed opened first through the
// padlock. `fechados` are the year's closed months (1-12).
std::string CaminhoDaRetencao(const Retencao& retencao, int ano, const std::array<bool, 13>& fechados);
// The same, with the closed months of company `empresa`, year `ano`, slot `moeda` (the session's
// own flags for the session's year).
std::string CaminhoDaRetencao(Sessao& sessao, const Retencao& retencao, int empresa, int ano, int moeda);

// The text of message `numero` naming the hold of company `empresa`, year `ano`, slot `moeda`: %1
// what it holds (DescreveRetencao), %2 `onde` followed by the way (CaminhoDaRetencao).
std::string TextoDaRetencao(Sessao& sessao, int numero, const Retencao& retencao, int empresa, int ano, int moeda,
                            const std::string& onde = "");

}  // namespace ledra
