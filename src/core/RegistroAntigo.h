#pragma once
// The record of the ways back that versions before the hold kept beside the company ("Lote 995 a
// digitar de novo - registro AAAA.Txt"): met by a way or by a reader of the hold, it is taken over
// once into the hold (core/Retencao.h) and set aside.
namespace ledra {

class Sessao;

// Takes over the old record of company `empresa`, year `ano`, slot `moeda`, when there is one and
// that set is the session's open one (the hold is written into its journal). The record's own look
// (core/RegistroCaminhos.h, kept only for this) judges what it has left; after one question (6008,
// No the default: nothing is done and the file stays), holding the company alone (a caller that
// holds it alone keeps it), in one transaction: its closings undone become held closings (month and
// day from the record; result account, range and history from the closing window's settings file;
// centres as the company's option), and its entries taken out and not typed back go back into
// batch 995 of their month, unposted and held, with their own numbers where free (the question
// names the others, and the split rows the record kept only as text, which do not come back); one
// whose month's closing stands comes back as it was, not held. What each carries is not the
// record's to say: with every listed entry of a month back, the one rule (core/MedidaAposApuracao.h)
// proposes it over the month as it stood when the old way took them out (the record shows only
// which account they moved the result on from and, where it lists one as carrying the result, what
// that result was), and the person answers as in the way's run (5991, 6040; core/PerguntasMedida.h)
// before the question; one of a month whose closing stands is then measured against that closing
// over the month as it will stand, and one of a held month is held with that measure. An entry
// moving an account the record shows its closing brought a result into, which the standing closing
// no longer does (made into another account), comes back unposted, whatever it carries. The
// question says which entries come back posted, held, unposted or marked, and names the old and
// the new amount where they differ, or why one is unposted. The file is set aside under a new
// name ("... - posto de lado.Txt"), never deleted; a record with nothing left is set aside without
// asking, and one that cannot be read is set aside and logged. When another station holds the
// company, or the write fails, 6009 names the file and why, and nothing changes. Call it before
// reading anything of the company: holding it alone opens its files again.
void AssumeRegistroAntigo(Sessao& sessao, int empresa, int ano, int moeda);

}  // namespace ledra
