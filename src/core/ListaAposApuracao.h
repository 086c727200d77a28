#pragma once
// A way back as its builders answer it (core/CaminhoDeVolta.h builds it), and its list step: the
// block of the list file that names the entries of batch 995 to take out and type again, the
// record of the ways written in the same step, and the texts both word.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/RegistroCaminhos.h"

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
// "o lançamento 000123 de 30/06/2024 no valor de 1.000,00" for one entry, "os lançamentos 000123
// de ... e 000130 de ..." for several: each by its number, day and amount, as the list's lines name
// them. Empty for none.
std::string NomeiaLancamentos(const std::vector<LancamentoAposApuracao>& lancamentos, int ano);
// For the copies `copias` typed again unposted that closing `antes` would leave out: "o lançamento
// 000123 de 30/06/2024 no valor de 1.000,00, digitado de novo sem contabilizar: contabilize-o antes
// de fazer de novo a apuração de 30/09/2024". Empty for none.
std::string TextoSemContabilizar(const std::vector<LancamentoAposApuracao>& copias, const ApuracaoLote992& antes,
                                 int ano);
// For each entry taken out and not typed again beside a standing entry of its day and accounts
// with another amount (`pares`, ConferenciaRegistro::ComOutroValor): "o lançamento 000130 de
// 31/03/2024 no valor de 1.000,01 tem o dia e as contas do lançamento 000123 de 31/03/2024 no valor
// de 1.000,00, tirado, e outro valor: se é ele digitado de novo, corrija o valor do 000130 onde está
// para 1.000,00 (e não digite o 000123); se é outro lançamento, digite o 000123 como listado" (for
// one that moves its closing's result on, to the result or balance its line says). Clauses joined
// by "; ". Empty for none.
std::string TextoComOutroValor(const std::vector<DigitadoDeNovo>& pares, int ano);
// Each entry of `lista` listed under an entry of it (`OutroValorDe`) moved right after that entry,
// the others in their order.
void PoeSobOListado(std::vector<LancamentoAposApuracao>& lista);
// Whether a refusal whose own text already says to undo the closings must still give the way's
// text: it names closings an earlier way undid, to make again (which the refusal's own text cannot
// name).
bool CaminhoAlemDaRecusa(const CaminhoDeVolta& caminho);
// The text of message `numero` with its texts, as the session's message service words it.
std::string TextoDaMensagem(Sessao& sessao, int numero, const std::string& t1 = "", const std::string& t2 = "",
                            const std::string& t3 = "");
}  // namespace ledra
