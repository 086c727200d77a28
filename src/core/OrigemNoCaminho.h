#pragma once
// The last text of a run that reads the books of a year as a whole from one company or currency
// slot and writes them into another (the transport of balances to the next year, the grouping of
// companies, the conversion into another slot, the copy of the chart with its amounts) while the
// source holds entries or closings of a way back (core/Retencao.h): the run goes, since it carries
// the books as they stand, but its end names what is held, the way to end it, and says to run it
// again once the way ends. A source with nothing held (a year simply not closed) adds nothing.
#include <string>
#include <vector>

namespace ledra {

class Sessao;

inline constexpr int kMsgFimComOrigemNoCaminho = 5915;  // the run's own last words, then one paragraph a source
inline constexpr int kMsgTransporteNoCaminho = 5916;    // the transport, over a year mid-way
inline constexpr int kMsgAgrupamentoOrigemNoCaminho = 5917;  // the grouping, over a source company mid-way
inline constexpr int kMsgConversaoOrigemNoCaminho = 5918;    // the conversion, over the source slot mid-way
inline constexpr int kMsgCopiaPlanoNoCaminho = 5919;         // the copy of the chart with amounts, over a year mid-way

// A source of the run: its company, year and slot, and what goes before its way in the text ("com a
// empresa 011 e o ano 2024 selecionados: "; empty for the session's).
struct OrigemDaExecucao {
    int Empresa = 0;
    int Ano = 0;
    int Moeda = 0;
    std::string Onde;
};

// For each source of `origens` that holds anything, paragraph `paragrafo` (%1 what is held, %2
// `Onde` and the way), after `final` (the run's own last words), shown as message 5915. False, and
// nothing shown, when no source holds anything: the run then ends with its own message.
bool MostraFimComOrigemNoCaminho(Sessao& sessao, const std::string& final, int paragrafo,
                                 const std::vector<OrigemDaExecucao>& origens);

}  // namespace ledra
