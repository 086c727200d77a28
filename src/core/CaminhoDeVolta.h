#pragma once
// The way back into closed months that a refusal names: the result closings (batch 992) to undo,
// by date and in the order the closing window takes them, the period's padlock, then the closings
// to make again in order, with the closings the hold of an earlier way keeps undone among them.
// The entries of batch 995 are held by the way's run and come back with their closings.
#include <array>
#include <string>
#include <vector>

#include "core/TextosCaminho.h"

namespace ledra {

class Sessao;

// The closings that keep the padlock from opening a closed month up to `mes`: the padlock opens
// no month with a closing in it or before it, and the closing window undoes only the latest
// closing of the year, so when any closing lies in or before `mes` every closing of the year has
// to be undone, the latest first (all of `apuracoes`); none otherwise.
std::vector<ApuracaoLote992> ApuracoesQuePrendem(const std::vector<ApuracaoLote992>& apuracoes, int mes);

// Where the closing window undoes a closing, as a text names it.
inline constexpr const char* kMenuDesapuracao = "Processo > Apuração de resultado, aba Desapuração";

// The way into the closed months `abrir` of year `ano` whose padlocks are `fechados` (1 to 12), as
// a clause that follows "Para alterar 02/2026, ": the closings to undo (ApuracoesQuePrendem of
// `apuracoes` for the latest month of `abrir`, the latest first), then "abra `quais` pelo cadeado
// do período (Seleção > Período de lançamento)", and the closings undone to make again, the earliest
// first, with `aFazer` (the closing being asked for, when there is one) and every closing the hold
// keeps undone among them (FazerDeNovo). Without a closing to undo, the hold alone may still name
// closings to make again. A closing needs its month and every later one open, so the months named to
// open start at the earliest closing named to make again: when that adds months to `abrir`, they
// are named instead of `quais`. `feito` goes between the padlock and the closings to make again
// (", feita a alteração,"). `oferecido`: the text is followed by the offer of the way's run
// (question 5990), so the closings to undo and the months to open are named as what the program
// offers to do, never as a road by hand.
CaminhoDeVolta MontaCaminhoDeVolta(Sessao& sessao, int ano, const std::array<bool, 13>& fechados,
                                   const std::vector<ApuracaoLote992>& apuracoes, const std::vector<int>& abrir,
                                   const std::string& quais, const std::string& feito,
                                   const ApuracaoLote992* aFazer = nullptr, bool oferecido = false);
// The same for the session's year, padlocks and journal (a journal that cannot be read leaves the
// closings out: the padlock then names them itself).
CaminhoDeVolta CaminhoDeVoltaSessao(Sessao& sessao, const std::vector<int>& abrir, const std::string& quais,
                                    const std::string& feito = ", feita a alteração,",
                                    const ApuracaoLote992* aFazer = nullptr, bool oferecido = false);
// Whether the way's run can be offered after a text now (a message service to ask through, and no
// transaction under way: the run holds the company alone). A text followed by the offer names the
// closings as the program undoes them.
bool CaminhoSeraOferecido(const Sessao& sessao);
// The closings `desfazer` (in month order) as the way's run undoes them, for a text followed by its
// offer: "o programa oferece a seguir desfazer, da última para a primeira, as apurações de
// 30/06/2026 e 31/03/2026, retendo os lançamentos do lote 995 (após apuração) dos seus meses".
std::string DesfazerOferecido(const std::vector<ApuracaoLote992>& desfazer, int ano);
// The closings the hold of the session's journal for year `ano` keeps undone and not made again
// (CaminhoDeVolta::ARefazer), with an empty text. A hold that cannot be read names nothing.
CaminhoDeVolta ApuracoesRetidas(Sessao& sessao, int ano);
// The closings `desfazer` (in month order) to undo, the latest first, as a clause after "Para
// alterar 02/2026, ": "desfaça antes, nesta ordem, as apurações de 30/06/2026 e 31/03/2026 (`menu`)".
CaminhoDeVolta DesfazerApuracoes(Sessao& sessao, int ano, const std::vector<ApuracaoLote992>& desfazer,
                                 const std::string& menu);
// "faça de novo, nesta ordem, as apurações de 31/03/2026 e 30/06/2026 (Processo > Apuração de
// resultado)" for `refazer` in month order, the earliest first, with the closings the hold keeps
// undone (CaminhoDeVolta::ARefazer) in their place. Empty for none.
std::string FazerDeNovo(const std::vector<ApuracaoLote992>& refazer, int ano, const CaminhoDeVolta& caminho = {});
// For a text that names making its own closings again without their dates: "; " and the closings
// the hold keeps undone (CaminhoDeVolta::ARefazer), by date and in their place (FazerDeNovo). Empty
// for none.
std::string RefazerRetidas(const CaminhoDeVolta& caminho, int ano);

// The same parts for the journal of another company, year or currency slot `empresa`, `ano`,
// `moeda` (the closings and the hold read from it).
CaminhoDeVolta ApuracoesRetidas(Sessao& sessao, int empresa, int ano, int moeda);
CaminhoDeVolta DesfazerApuracoes(Sessao& sessao, int empresa, int ano, int moeda,
                                 const std::vector<ApuracaoLote992>& desfazer, const std::string& menu);
CaminhoDeVolta MontaCaminhoDeVolta(Sessao& sessao, int empresa, int ano, int moeda,
                                   const std::array<bool, 13>& fechados, const std::vector<ApuracaoLote992>& apuracoes,
                                   const std::vector<int>& abrir, const std::string& quais, const std::string& feito,
                                   const ApuracaoLote992* aFazer = nullptr, bool oferecido = false);

// ---- refusals whose own text names undoing the closings of a year (another company, year or
// slot, or the whole year of the session), and the closings the hold keeps undone

inline constexpr int kMsgRecusaComAposApuracao = 5706;  // the refusal, then the paragraph below
inline constexpr int kMsgApuracoesARefazer = 5861;      // closings undone on an earlier way's word, and the way

// The way back into the closed months `fechados` of the journal of `empresa`, `ano`, `moeda`
// (MontaCaminhoDeVolta: the closings to undo, the padlock, `feito`, the closings to make again in
// order). The refusal's own text says to undo the closings: the way's text goes after it only when
// CaminhoAlemDaRecusa. A journal that cannot be read gives empty.
CaminhoDeVolta CaminhoDeVoltaDestino(Sessao& sessao, int empresa, int ano, int moeda, const std::vector<int>& fechados,
                                     const std::string& feito);
// The paragraph (5861) that names the closings an earlier way undid and that are still to make
// again, with the way's text, after `onde` ("com a moeda 2 escolhida (Seleção > Moeda de trabalho), ";
// empty for the session's).
std::string TextoAposApuracaoBloqueia(const std::string& onde, const CaminhoDeVolta& caminho);
// Shows refusal `numero` with its texts; when CaminhoAlemDaRecusa, the refusal's text followed by
// that paragraph (5706).
void MostraRecusaComCaminho(Sessao& sessao, int numero, const std::string& t1, const std::string& t2,
                            const std::string& t3, const std::string& onde, CaminhoDeVolta caminho);

}  // namespace ledra
