#pragma once
// What the paths that save and post entries by hand (the entry card, the grids' posting tool, the
// posting process) do with the hold of a way back (core/Retencao.h): an entry held is never posted
// by them, and an entry of batch 995 saved or posted in a month whose closing is held undone is
// held too, as it stands, unposted, so that the closing made again brings it back with the others.
// The hold is read inside the caller's transaction (another station may change it), one seek on
// its small tables for each entry; nothing of the journal is scanned.
#include <string>

namespace ledra {

class Sessao;

// How the texts of the hold name an entry: "000123 de 30/06/2025, valor 1.500,00".
std::string NomeDoRetido(long registro, int dia, int mes, int ano, double valor);

// What became of the entry: free (nothing of the hold touches it), held already (not posted), or
// held now. `Mensagem` (6005 held, 6006 held now; 0 for a free entry, or for one held already that
// was not to be posted) with its three texts: the entry named, its closing's month ("06/2025") and
// how it comes back ("contabilizado", "sem contabilizar").
struct RetencaoNaGravacao {
    bool Retido = false;
    bool RetidoAgora = false;
    int Mensagem = 0;
    std::string Texto1, Texto2, Texto3;
    // The message's text, for a report line.
    std::string Texto(Sessao& sessao) const;
};

// For the entry the session's journal recordset stands on, as stored, which the caller is about to
// post (`contabilizar`) or has just saved unposted: when it is held, it is not to be posted; when
// it is in batch 995 of a month whose closing is held undone and not held, it is held now, as
// stored (posted when it comes back when `contabilizar`), inside the caller's transaction, and
// stays unposted. The recordset stays on the entry.
RetencaoNaGravacao JulgaRetencao(Sessao& sessao, bool contabilizar);

}  // namespace ledra
