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

// ---- the entries made after a closing (batch 995)

inline constexpr int kMsgRelatorioAposApuracao = 5704;  // the list's heading, under each block's own
inline constexpr int kMsgLinhaAposApuracao = 5705;      // an entry: date, number, amount, accounts
inline constexpr int kMsgBlocoAposApuracao = 5730;      // a block's heading: moment, message, closings
inline constexpr int kMsgDocumentoAposApuracao = 5731;  // an entry's document
inline constexpr int kMsgHistoricoAposApuracao = 5732;  // a line of an entry's history, by side
inline constexpr int kMsgParticipanteAposApuracao = 5733;  // an entry's participant
inline constexpr int kMsgCentrosAposApuracao = 5734;    // a side's cost-centre split
inline constexpr int kMsgSemContabilizarAposApuracao = 5786;  // an entry left unposted when listed
inline constexpr int kMsgMarcadosAposApuracao = 5787;   // the heading of the entries already marked for deletion
inline constexpr int kMsgMarcadoContabilizado = 5788;   // a marked entry still posted
inline constexpr int kMsgListadoAntes = 5800;           // an entry taken out on an earlier way's word
inline constexpr int kMsgRegistroIlegivel = 5860;       // a way's first clause: the record of earlier ways unreadable
inline constexpr int kMsgRegistroIlegivelSemLista = 5880;  // the same on a book whose ways listed no entry
inline constexpr int kMsgLoteComumAposApuracao = 5881;  // an entry to type again in an ordinary batch, before its closing
inline constexpr int kMsgLadoDestinoAposApuracao = 5882;  // an entry with a side that is its closing's destination
inline constexpr int kMsgResultadoAposApuracao = 5910;  // an entry that moves its closing's result on: typed with the new one
inline constexpr int kMsgSaldoAposApuracao = 5911;      // an entry that moves the destination's whole balance on
inline constexpr int kMsgOutroValorAposApuracao = 5965;  // listed under an entry of its day and accounts, another amount

// The block of the list file for the box of message `mensagem` that names the closings
// `apuracoes` of year `ano`, slot `moeda`, headed by the moment `sob`: its heading (the moment to
// the second, the message's number, the closings), the list's heading, then each entry to type
// again with what the card takes (date, amount, accounts; that it was unposted, when
// it was; document, each history line, participant and each side's split when it has them); then,
// under a heading of their own, the entries already marked for deletion, which the elimination
// takes and which are not typed again (date, amount, accounts; that it is still posted, if so).
// Nothing is written.
std::vector<std::string> LinhasListaAposApuracao(Sessao& sessao, int mensagem, int ano, int moeda,
                                                 const std::vector<ApuracaoLote992>& apuracoes,
                                                 const std::vector<LancamentoAposApuracao>& lancamentos,
                                                 const std::string& sob);
// The way back through the closings, as its builders answer it: the text, and the entries of
// batch 995 it names, to be listed in the block `Sob` of the list file `Arquivo` (the block's
// lines in `Linhas`). The builders write nothing: the place that shows the text first has the list
// written by GravaListaAposApuracao, then shows the text and, after the box, the list with
// MostraRelatorioAposApuracao. `Listados` false when the list could not be written (the failure
// reported, and the text then silent about the list).
struct CaminhoDeVolta {
    std::string Texto;
    long AposApuracao = 0;
    bool Listados = false;
    std::string Arquivo;
    std::string Sob;
    std::vector<std::pair<int, long>> PorMes;  // how many entries each month, in month order
    // How many of them each month are to be typed again (those not already marked for deletion),
    // in month order, months without any left out.
    std::vector<std::pair<int, long>> ADigitar;
    // How many of those each month go into an ordinary batch of the month before its closing is
    // made again (LancamentoAposApuracao::LoteComum), months without any left out.
    std::vector<std::pair<int, long>> AComum;
    // The block the list step writes, its heading first (the text of the way goes right after it
    // as the step writes it); `Escrito` once it stands in the file (written by the step, or the
    // last block found the same, text and all).
    std::vector<std::string> Linhas;
    bool Escrito = false;
    // The text as it reads when the list cannot be written.
    std::string TextoSemLista;
    // The record of the ways given for the year and slot, as this text's look left it, written by
    // the list step: `RegistroMantido` what stays of it, `RegistroNovo` this text's own block (its
    // heading set as the step writes it: its block's in the list, or the moment for a way that
    // lists no entry): the closings it names to undo and the entries it lists that no recorded way
    // kept lists. A recorded way this text names whole (every closing and entry of it named again,
    // none taken out or undone since) gives way to it; every other recorded way stays.
    // `ArquivoRegistro` empty: no look (none to write).
    std::string ArquivoRegistro;
    RegistroCaminhos RegistroMantido;
    BlocoRegistrado RegistroNovo;
    // A record this text's look could not read (logged): the list step sets it aside at
    // `RegistroPostoDeLado` before it writes the record afresh, and the text begins with `Aviso`,
    // which says so and sends the person to the list file for what earlier ways listed.
    std::string RegistroIlegivel, RegistroPostoDeLado, Aviso;
    // The closings of the record that batch 992 no longer holds, month order: made again in their
    // place whether or not this text needs them undone.
    std::vector<ApuracaoLote992> ARefazer;
    // The entries listed posted and typed again unposted that a closing of the way still to make
    // again would leave out (ConferenciaRegistro::SemContabilizar): each named, to post before
    // that closing is made again.
    std::vector<CopiaSemContabilizar> SemContabilizar;
    // The entries to type again named one by one, by number, day and amount, where the blocks that
    // list them may list other entries of their month, typed again already (a way mid-way that
    // sends to the blocks that listed them); empty: each month's named as "listed".
    std::vector<LancamentoAposApuracao> Nomeados;
    // The entries to type again beside a standing entry of their day and accounts with another
    // amount that this way does not take out (ConferenciaRegistro::ComOutroValor): the text names
    // each pair (TextoComOutroValor). One it takes out is listed under the entry instead.
    std::vector<DigitadoDeNovo> ComOutroValor;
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
// Whether the way names entries of batch 995: some to take out, or some taken out on an earlier
// way's word to type again.
bool NomeiaAposApuracao(const CaminhoDeVolta& caminho);
// Whether a refusal whose own text already says to undo the closings must still give the way's
// text: it names entries of batch 995, or closings an earlier way had the person undo, to make
// again (which the refusal's own text cannot name), or the record of earlier ways could not be read.
bool CaminhoAlemDaRecusa(const CaminhoDeVolta& caminho);
// The whole text of the box (or report line) that shows the way, from the way's text as it then
// reads (the heading of its block in it).
using TextoDaCaixa = std::function<std::string(const std::string& caminho)>;
// The text of message `numero` with its texts, as the session's message service words it.
std::string TextoDaMensagem(Sessao& sessao, int numero, const std::string& t1 = "", const std::string& t2 = "",
                            const std::string& t3 = "");
// The list step of a way back: adds the block of `caminho` to its list file and answers its heading
// (the moment "dd/mm/yyyy hh:mm:ss" by which the text names it). The block begins with the whole
// text the box shows (`caixa` of the way's text); when the file's last block is the same, text
// and all, under its own heading, that block is named instead of written again (the way's text
// then names its heading). The record of the ways is written in the same step (RegistroCaminhos),
// this way in it with its closings and entries (an unreadable record set aside first). A list that
// cannot be written is reported, and `caminho` then has the text that does not name it (`Listados`
// false): "" is answered, and the record is not written. For a way that names no entry no block is
// written and "" is answered (the way is still recorded, with the closings it names); a second
// call changes nothing.
std::string GravaListaAposApuracao(Sessao& sessao, CaminhoDeVolta& caminho, const TextoDaCaixa& caixa);
// How many entries `caminho` has typed again (CaminhoDeVolta::ADigitar, every month).
long LancamentosADigitar(const CaminhoDeVolta& caminho);
// Shows the list file after a box whose text named entries of batch 995 as listed there (nothing
// when it named none, or the list could not be written), as the posting window shows its report.
// The list has been written (GravaListaAposApuracao) before the text was shown.
void MostraRelatorioAposApuracao(Sessao& sessao, const CaminhoDeVolta& caminho);

// The record as the way `caminho` leaves it, put into it for its list step (ArquivoRegistro,
// RegistroMantido, RegistroNovo; and RegistroIlegivel, RegistroPostoDeLado and the warning `Aviso`
// when `lido` could not be read): `conferencia` the look of `lido` against the journal; the way's
// message `mensagem`, the closings `apuracoes` it names to undo (of which batch 992 holds those of
// `lote992`) and the entries `lista` it lists. Nothing without the record's file.
// `destinos` the destination of each closing of batch 992 (0 when not one alone), recorded with it.
void RegistraCaminho(Sessao& sessao, CaminhoDeVolta& caminho, const RegistroLido& lido, ConferenciaRegistro conferencia,
                     int mensagem, int empresa, int ano, int moeda, const std::vector<ApuracaoLote992>& apuracoes,
                     const std::vector<ApuracaoLote992>& lote992, const std::vector<LancamentoAposApuracao>& lista,
                     const std::map<int, long>& destinos = {});
// The list step's write of the record as the look of `caminho` left it, with its own way (headed by
// its block in the list, or by the moment for a way that lists no entry); an unreadable record set
// aside first (PoeRegistroDeLado). A record that cannot be written is logged: the list still holds
// the entries.
void GravaRegistroDoCaminho(Sessao& sessao, const CaminhoDeVolta& caminho);
// The unreadable record the look of `caminho` met, set aside under the name its text gives (the
// next free one, should another file have taken it since): never deleted, nor written over. False
// when it cannot be set aside (reported), or when a record that reads stands there now (another
// station's): the record is then not written.
bool PoeRegistroDeLado(Sessao& sessao, const CaminhoDeVolta& caminho);

}  // namespace ledra
