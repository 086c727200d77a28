#pragma once
// A way back as its builders answer it (core/CaminhoDeVolta.h builds it), and the small texts the
// ways and the readers of the hold share: the closings' dates, the closed months, a message's text.
#include <string>
#include <vector>

#include "core/LancamentoAposApuracao.h"

namespace ledra {

class Sessao;

// The closings' dates ("dd/mm/yyyy", a day outside the month taken as its last) from the latest
// to the earliest, the order in which the closing window undoes them: "30/09/2024, 30/06/2024 e
// 31/03/2024".
std::string DatasApuracoesADesfazer(const std::vector<ApuracaoLote992>& apuracoes, int ano);

// The closed months for a message: "03/2026", "03, 04 e 12/2026".
std::string ListaMesesAno(const std::vector<int>& meses, int ano);

// The way back through the closings, as its builders answer it: the text, and the closings a way
// given before undid and that are not made again (the hold), named to make again in their place.
struct CaminhoDeVolta {
    std::string Texto;
    std::vector<ApuracaoLote992> ARefazer;
};
// Whether a refusal whose own text already says to undo the closings must still give the way's
// text: it names closings an earlier way undid, to make again (which the refusal's own text cannot
// name).
bool CaminhoAlemDaRecusa(const CaminhoDeVolta& caminho);
// The text of message `numero` with its texts, as the session's message service words it.
std::string TextoDaMensagem(Sessao& sessao, int numero, const std::string& t1 = "", const std::string& t2 = "",
                            const std::string& t3 = "");
}  // namespace ledra
