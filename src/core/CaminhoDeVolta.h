#pragma once
// The way back into closed months that a refusal names: the entries of batch 995 to take out, the
// result closings (batch 992) to undo, by date and in the order the closing window takes them,
// the period's padlock, then the closings to make again in order, each month's entries typed again
// in their place; with what the record of the ways had the person take out or undo before.
#include <array>
#include <string>
#include <vector>

#include "core/ListaAposApuracao.h"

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
// a clause that follows "Para alterar 02/2026, " in the box of message `mensagem`: the entries of
// batch 995 of the months of the closings to undo to take out first (TextoTirarAposApuracao;
// listed under a block of that message), the closings to undo (ApuracoesQuePrendem of `apuracoes`
// for the latest month of `abrir`, the latest first), then "abra `quais` pelo cadeado do período
// (Seleção > Período de lançamento)", and the closings undone to make again, the earliest first,
// with `aFazer` (the closing being asked for, when there is one) and every closing the record of
// the ways has undone since a way named it among them; each month's entries of batch 995 (those
// an earlier way had the person take out among them) are typed again right after that month's
// closing is made again, before the next one (FazerDeNovo). Without a closing to undo, the record
// alone may still name closings to make again and entries to type again ("os 4 lançamentos ... já
// tirados estão listados em ..., para digitar de novo; abra ..."). A closing needs its month and
// every later one open, so the months named to open start at the earliest closing named to make
// again: when that adds months to `abrir`, they are named instead of `quais`. `feito` goes between
// the padlock and the closings to make again (", feita a alteração,").
CaminhoDeVolta MontaCaminhoDeVolta(Sessao& sessao, int mensagem, int ano, const std::array<bool, 13>& fechados,
                                   const std::vector<ApuracaoLote992>& apuracoes, const std::vector<int>& abrir,
                                   const std::string& quais, const std::string& feito,
                                   const ApuracaoLote992* aFazer = nullptr);
// The same for the session's year, padlocks and journal (a journal that cannot be read leaves the
// closings out: the padlock then names them itself).
CaminhoDeVolta CaminhoDeVoltaSessao(Sessao& sessao, int mensagem, const std::vector<int>& abrir,
                                    const std::string& quais, const std::string& feito = ", feita a alteração,",
                                    const ApuracaoLote992* aFazer = nullptr);
// The entries of batch 995 of the months of `apuracoes` (of year `ano`), to take out before their
// undo: the clause TextoTirarAposApuracao names them by ("tire antes ..."), and how many; they are
// listed under a block of message `mensagem` naming `apuracoes`, with those an earlier way had the
// person take out (the record of the ways, read first) in those months and in the months of the
// closings it has undone, to type again. When none is left to take out but some are to type again,
// the clause says where they are listed ("os 2 lançamentos do lote 995 (após apuração) de 12/2026
// já tirados estão listados em ..., sob ..., para digitar de novo"). An empty text and 0 when there
// are none (or they cannot be read).
CaminhoDeVolta TirarAposApuracao(Sessao& sessao, int mensagem, int ano, const std::vector<ApuracaoLote992>& apuracoes);
// The closings `desfazer` (in month order) to undo, the latest first, as a clause after "Para
// alterar 02/2026, ": "desfaça antes, nesta ordem, as apurações de 30/06/2026 e 31/03/2026 (`menu`)",
// or, when their months hold entries of batch 995, "tire antes ... (TextoTirarAposApuracao); depois
// desfaça, ...", those entries listed under a block of message `mensagem`.
CaminhoDeVolta DesfazerApuracoes(Sessao& sessao, int mensagem, int ano, const std::vector<ApuracaoLote992>& desfazer,
                                 const std::string& menu);
// "faça de novo, nesta ordem, as apurações de 31/03/2026 e 30/06/2026 (Processo > Apuração de
// resultado)" for `refazer` in month order, the earliest first, with the closings the record of the
// ways has undone since a way named them (CaminhoDeVolta::ARefazer) in their place. The entries of batch 995 that
// `caminho` took out go back each right after its month's closing and before the next: "faça de
// novo a apuração de 31/03/2026 (...); logo depois da apuração de 31/03/2026 e antes da seguinte,
// digite de novo no lote 995 o lançamento listado de 03/2026; depois faça de novo ...".
std::string FazerDeNovo(const std::vector<ApuracaoLote992>& refazer, int ano, const CaminhoDeVolta& caminho = {});
// For the undo of the closing `essa` refused by its month's entries of batch 995: what follows
// "quando a fizer de novo, ": its month's entries typed again, then every closing the record of the
// ways has undone made again in order, each month's entries right after its closing, as FazerDeNovo
// gives them ("; quando a fizer de novo, digite de novo no lote 995 os 2 lançamentos listados de
// 12/2026"); empty when there is nothing to type or make again.
std::string FeitaDeNovo(const ApuracaoLote992& essa, int ano, const CaminhoDeVolta& caminho);
// For a text that names making its own closings again without their dates: "; digite de novo no
// lote 995 o lançamento listado de 12/2026 logo depois de feita de novo a apuração desse mês" (or
// "os lançamentos listados de cada mês ..., antes da seguinte") for a way that took out entries of
// batch 995; then the closings the record of the ways has undone since a way named them
// (CaminhoDeVolta::ARefazer), by date and in their place, each month's entries right after its
// closing (FazerDeNovo), with or without entries. Empty for none of these.
std::string DigitarDeNovo(const CaminhoDeVolta& caminho, int ano);
// `via` (the way's text, maybe empty) followed by DigitarDeNovo, without a leading "; ".
std::string ComDigitarDeNovo(const std::string& via, const CaminhoDeVolta& caminho, int ano);

// The same parts for the journal of another company, year or currency slot `empresa`, `ano`,
// `moeda` (the closings read from it; the entries of batch 995 listed in that company's list file).
CaminhoDeVolta TirarAposApuracao(Sessao& sessao, int mensagem, int empresa, int ano, int moeda,
                                 const std::vector<ApuracaoLote992>& apuracoes);
CaminhoDeVolta DesfazerApuracoes(Sessao& sessao, int mensagem, int empresa, int ano, int moeda,
                                 const std::vector<ApuracaoLote992>& desfazer, const std::string& menu);
CaminhoDeVolta MontaCaminhoDeVolta(Sessao& sessao, int mensagem, int empresa, int ano, int moeda,
                                   const std::array<bool, 13>& fechados, const std::vector<ApuracaoLote992>& apuracoes,
                                   const std::vector<int>& abrir, const std::string& quais, const std::string& feito,
                                   const ApuracaoLote992* aFazer = nullptr);

// ---- refusals whose own text names undoing the closings of a year (another company, year or
// slot, or the whole year of the session), and the entries of batch 995 that stop that undo

inline constexpr int kMsgRecusaComAposApuracao = 5706;  // the refusal, then the paragraph below
inline constexpr int kMsgAposApuracaoBloqueia = 5707;   // the entries of batch 995 and the way
inline constexpr int kMsgAposApuracaoADigitar = 5802;   // entries taken out already, to type again, and the way
inline constexpr int kMsgApuracoesARefazer = 5861;      // closings undone on an earlier way's word, and the way
inline constexpr int kMsgCaminhoRegistroIlegivel = 5862;  // the way, when the record of earlier ways could not be read

// The way back into the closed months `fechados` of the journal of `empresa`, `ano`, `moeda`
// (MontaCaminhoDeVolta: the entries of batch 995 to take out, the closings to undo, the padlock,
// `feito`, the closings to make again in order, each with its entries typed again; its entries
// listed under a block of refusal `mensagem` in that company's list file). The refusal's own text
// says to undo the closings: the way's text goes after it only when CaminhoAlemDaRecusa. The way is
// recorded all the same when the refusal is shown. A journal that cannot be read gives empty.
CaminhoDeVolta CaminhoDeVoltaDestino(Sessao& sessao, int mensagem, int empresa, int ano, int moeda,
                                     const std::vector<int>& fechados, const std::string& feito);
// The paragraph (5707) that says the undo stops at the entries of batch 995 and gives the way's
// text, after `onde` ("com a moeda 2 escolhida (Seleção > Moeda de trabalho), "; empty for the
// session's); for a way whose entries were all taken out already (none left to take out, some to
// type again), the paragraph that says so (5802); for a way without entries whose closings an
// earlier way had the person undo are to make again, the paragraph that says so (5861); for a way
// that has only the record's warning to add, the way after "Para isso, " (5862).
std::string TextoAposApuracaoBloqueia(const std::string& onde, const CaminhoDeVolta& caminho);
// Shows refusal `numero` with its texts; when CaminhoAlemDaRecusa, the refusal's text followed by
// that paragraph (5706).
void MostraRecusaComCaminho(Sessao& sessao, int numero, const std::string& t1, const std::string& t2,
                            const std::string& t3, const std::string& onde, CaminhoDeVolta caminho);

}  // namespace ledra
