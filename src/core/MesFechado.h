#pragma once
// The guard that every routine changing the entries or balances of a month asks first: is the
// change blocked by a closed month of the active company, year and currency slot? And the way
// back into a closed month that its refusals name: the result closings (batch 992) to undo first,
// by date and in the order the closing window takes them, then the period's padlock.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GrupoApuracao.h"
#include "core/RegistroCaminhos.h"

namespace ledra {

class Sessao;

// `mes` 1 to 12; below 1 stands for MesAtual. With `soEsteMes` the answer is yes when that month
// is closed (message 1461 first, unless `semMensagem`); otherwise the change carries into the
// later months, and the answer is yes when any month from `mes` to 12 is closed: message 1461
// when `mes` itself is closed, 1460 when only a later month is (shown first, unless
// `semMensagem`). No when the change may go on. A month above 12 has no flag and raises
// std::out_of_range. The padlocks as stored for the active company, year and slot join
// MesesFechados first, so a month another station closed meanwhile refuses the change.
bool VerificaMesFechado(Sessao& sessao, bool soEsteMes, int mes, bool semMensagem);

// The message the guard gives for the same question: 0 when the change may go on, 1461 when
// `mes` itself is closed, 1460 when a later month is (the later months only without
// `soEsteMes`). For the routines that ask quietly and report the refusal themselves.
int MensagemMesFechado(const Sessao& sessao, bool soEsteMes, int mes);

// Shows the guard's refusal `mensagem` (1461 or 1460, as MensagemMesFechado gave it) for a change
// of month `mes` (below 1: MesAtual). The one place that words a refusal for a closed month, for the
// routines that judged quietly (inside their write's transaction, say) and show it afterwards.
// The text names the closed months, the closings to undo first (by date, the latest first) and
// the padlock. Without `soEsteMes` the change is taken to carry into the later months (every
// closed month from `mes` on must open); a routine that asked with `soEsteMes` passes it, so that
// the text asks only for what that change needs.
void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes);
void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes, bool soEsteMes);

// The three texts of that refusal (for a list that shows the message's text in a row of its own,
// as the import's does): 1460 the later closed months, the month, the way; 1461 the month, the
// way, "". Empty texts for any other message.
std::array<std::string, 3> TextosMensagemMesFechado(Sessao& sessao, int mensagem, int mes, bool soEsteMes = false);

// Message 1463 for a process that needs the months of the year open: with `mes` 0 every closed
// month of the year is named, with 1 to 12 that month alone (the process needs only it open);
// and the way to open them.
void MostraMensagemMesesFechadosAno(Sessao& sessao, int mes = 0);

// ---- the result closings of a year, as the journal holds them

// (ApuracaoLote992, a closing as batch 992 holds it, is declared with the record of the ways,
// core/RegistroCaminhos.h.)

// Every month that holds an entry of batch 992 in the journal of the company, year and currency
// slot, in month order. The journal file ("L_" slot "_" year) is attached only for this look-up
// and detached afterwards (a database the session already has open is read through a recordset
// of its own, and that recordset alone is closed). A journal file that does not exist, or that
// has no entries table, holds no batch 992: nothing is created. A journal that cannot be read
// throws.
std::vector<ApuracaoLote992> ApuracoesLote992(Sessao& sessao, int empresa, int ano, int moeda);
// The earliest month that holds an entry of batch 992 (ApuracoesLote992); 0 when there is none.
int PrimeiroMesLote992(Sessao& sessao, int empresa, int ano, int moeda);
// The closings' dates ("dd/mm/yyyy", a day outside the month taken as its last) from the latest
// to the earliest, the order in which the closing window undoes them: "30/09/2024, 30/06/2024 e
// 31/03/2024".
std::string DatasApuracoesADesfazer(const std::vector<ApuracaoLote992>& apuracoes, int ano);
// The closings that keep the padlock from opening a closed month up to `mes`: the padlock opens
// no month with a closing in it or before it, and the closing window undoes only the latest
// closing of the year, so when any closing lies in or before `mes` every closing of the year has
// to be undone, the latest first (all of `apuracoes`); none otherwise.
std::vector<ApuracaoLote992> ApuracoesQuePrendem(const std::vector<ApuracaoLote992>& apuracoes, int mes);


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

// Where the closing window undoes a closing, as a text names it.
inline constexpr const char* kMenuDesapuracao = "Processo > Apuração de resultado, aba Desapuração";

// (LancamentoAposApuracao, an entry of batch 995 as the list gives it, is declared with the
// record of the ways, core/RegistroCaminhos.h.)

// The entries of batch 995 of the journal of the company, year and currency slot, posted or not,
// in month, day and number order, their accounts read from the chart of the same year. The files
// are attached only for this look-up, as ApuracoesLote992 does; a journal that does not exist
// holds none. A file that cannot be read throws.
std::vector<LancamentoAposApuracao> LancamentosAposApuracao(Sessao& sessao, int empresa, int ano, int moeda);
// The entries of the other batches (not 995 nor 992) of the days `dias` (month, day), posted or
// not, with their day, amount, accounts' codes and state: where an entry of batch 995 typed again
// in an ordinary batch stands. None without days.
std::vector<LancamentoAposApuracao> LancamentosComunsDosDias(Sessao& sessao, int empresa, int ano, int moeda,
                                                             const std::set<std::pair<int, int>>& dias);
// The group of each closing of `apuracoes` (as ApuracoesLote992 gives them) in the journal and
// chart of the company, year and slot, by month (core/GrupoApuracao.h), read at the day of the
// month's last closing entry. A file that cannot be read throws.
std::map<int, GrupoDaApuracao> GruposDasApuracoes(Sessao& sessao, int empresa, int ano, int moeda,
                                                  const std::vector<ApuracaoLote992>& apuracoes);
// The balance of account `conta` (internal code) in the journal and chart of the company, year and
// slot at day `dia` of month `mes`: credits less debits of its posted, unmarked entries up to that
// day, with its opening balance; entry `sem` left out, and the entries of batch 995 of that day
// typed after it (the balance the entry found). A file that cannot be read throws.
double SaldoDaContaNoDia(Sessao& sessao, int empresa, int ano, int moeda, long conta, int mes, int dia, long sem);
// Their destinations, by month.
std::map<int, std::set<long>> DestinosDasApuracoes(const std::map<int, GrupoDaApuracao>& grupos);

// The undo of a closing refuses while its month holds any entry of batch 995, posted or not: the
// entries have to be unposted, marked for deletion and eliminated first. The clause that says so,
// after "Para alterar 02/2026, " or at the head of the undo's own refusal: "tire antes o
// lançamento do lote 995 (após apuração) de 12/2026, listado em /dados/Fonte001/Lote 995 a
// digitar de novo.Txt, sob 05/03/2027 14:22:07: ..." with the way the program accepts, one month
// or several.
// `quantidade` above 0; `meses` in month order; `arquivo` the list file with its folder, and `sob`
// the heading of the block that lists them (empty when the list could not be written: the list is
// then not mentioned).
std::string TextoTirarAposApuracao(long quantidade, const std::vector<int>& meses, int ano, const std::string& arquivo,
                                   const std::string& sob);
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
};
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

// ---- what the record of the ways has left (RestoDoRegistro), for a run that must not go on, or
// a file that must not be called done, while a way is under way

inline constexpr int kMsgRenumeracaoNoCaminho = 5885;  // the renumbering refused while a way is under way
inline constexpr int kMsgAgrupamentoNoCaminho = 5888;  // the grouping, while the destination's way is under way
inline constexpr int kMsgConversaoNoCaminho = 5889;    // the conversion, while the destination slot's way is under way
inline constexpr int kMsgArquivoNoCaminho = 5886;      // a file written over a year mid-way: what is left, the way
inline constexpr int kMsgArquivoGeradoNoCaminho = 5887;  // the file's own last words, then that paragraph

// What `resto` holds, for a message: "o lançamento do lote 995 (após apuração) de 03/2024 tirado e
// ainda não digitado de novo e as apurações de 30/09/2024 e 31/12/2024 desfeitas e ainda não
// feitas de novo".
std::string DescreveRestoRegistro(const RestoRegistro& resto, int ano);
// The way that ends what the record of the session's year and slot has left (`resto`), for the box
// of message `mensagem`: while the months of those entries and closings are closed, the way into
// them that every closed month's refusal gives (MontaCaminhoDeVolta: its list block and record
// written by the list step); otherwise where the entries are listed (the blocks the record names)
// and the closings to make again in order, each month's entries right after its closing.
CaminhoDeVolta CaminhoDoRegistro(Sessao& sessao, int mensagem, const RestoRegistro& resto);
// The same for the record of company `empresa`, year `ano`, slot `moeda` (its padlocks as stored,
// its closings, its company's list file).
CaminhoDeVolta CaminhoDoRegistro(Sessao& sessao, int mensagem, int empresa, int ano, int moeda,
                                 const RestoRegistro& resto);
// The box of message `numero` whose texts `textos` gives from the way's text: the list step first
// (GravaListaAposApuracao, the box's whole text heading its block), the box, then the list.
void MostraCaminhoDoRegistro(Sessao& sessao, int numero, CaminhoDeVolta& caminho,
                             const std::function<std::array<std::string, 3>(const std::string& via)>& textos);
// A run that would rebuild with new numbers the entries of company `empresa`, year `ano`, slot
// `moeda` while their record of the ways has something left (RestoDoRegistro): refusal `numero`
// shown (what is left, `onde` followed by the way, the record's file) and true; false, and nothing
// shown, when the record has nothing left.
bool RecusaNoCaminho(Sessao& sessao, int numero, int empresa, int ano, int moeda, const std::string& onde = "");
// The last text of a file written over the session's year whose record has something left
// (RestoDoRegistro): `final` (the file's own last words without its success; or its text of
// problems) followed by what is left, the way (CaminhoDoRegistro) and the record's file, shown as
// message 5887. False, and nothing shown, when the record has nothing left.
bool MostraArquivoNoCaminho(Sessao& sessao, const std::string& final);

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
// that paragraph (5706), the list written first (GravaListaAposApuracao) and shown after the box.
// The way is recorded either way.
void MostraRecusaComCaminho(Sessao& sessao, int numero, const std::string& t1, const std::string& t2,
                            const std::string& t3, const std::string& onde, CaminhoDeVolta caminho);

}  // namespace ledra
