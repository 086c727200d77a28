#pragma once
// The record of the ways back that versions before the hold kept beside the company ("Lote 995 a
// digitar de novo - registro AAAA.Txt"): met by a way or by a reader of the hold, it is taken over
// once into the hold (core/Retencao.h) and set aside.
namespace ledra {

class Sessao;

// Takes over the old record of company `empresa`, year `ano`, slot `moeda`, when there is one:
// holding the company alone, after asking, its closings undone become held closings and its
// entries taken out and not typed back are put back into batch 995 as held entries; the file is
// set aside under a new name. Nothing when there is no such file; when it cannot be done (another
// station, the person's answer, a failure), the person is told and nothing changes.
void AssumeRegistroAntigo(Sessao& sessao, int empresa, int ano, int moeda);

}  // namespace ledra
