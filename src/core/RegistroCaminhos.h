#pragma once
// The record of the ways back that versions before the hold kept beside the company (what each way
// had the person take out of batch 995 and undo): its file, its reading and its look against the
// journal, kept for the take-over of such a file by the hold alone (core/RegistroAntigo.h), which
// judges by this look which closings are still undone and which entries were taken out and not
// typed back. No way writes a record now.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GrupoApuracao.h"
#include "core/LancamentoAposApuracao.h"

namespace ledra {

class Sessao;

// (ApuracaoLote992 and LancamentoAposApuracao, what the record keeps of a closing and an entry,
// are declared in core/LancamentoAposApuracao.h.)

// A record, one file for each year and currency slot in the company's folder, held for each way
// that named closings to undo: its heading (its block's in the list file, when it listed entries),
// the closings it named to undo and the entries it listed to type again, whole as listed. The
// take-over reads it to know what a person following an old way has left half done.
struct ApuracaoRegistrada {
    int Mes = 0;
    int Dia = 0;
    bool Desfeita = false;  // seen undone (batch 992 no longer held it) since the way named it
    // The account (internal code) it brought the result into when named, when that was one alone
    // and declared a result account (SPED 04): the one the tax files have the person make the
    // closing again out of, into an equity account (5845); 0 otherwise.
    long Destino = 0;
};
struct BlocoRegistrado {
    std::string Sob;  // the heading ("dd/mm/yyyy hh:mm:ss") of its block in the list file
    int Mensagem = 0;
    std::vector<ApuracaoRegistrada> Apuracoes;
    std::vector<LancamentoAposApuracao> Lancamentos;
};
struct RegistroCaminhos {
    int Ano = 0;
    int Moeda = 0;
    std::vector<BlocoRegistrado> Blocos;
    // Written before each entry kept the batch to type it again in: its look judges each entry by
    // the rule of the entries condemned in batch 995, as the journal then stands (ConfereRegistro).
    bool SemLoteComum = false;
};
// The record file of company `empresa`, year `ano`, slot `moeda` ("Lote 995 a digitar de novo -
// registro 2024.Txt", " moeda 2" before the extension for another slot), found without regard to
// case.
std::filesystem::path CaminhoRegistroCaminhos(const Sessao& sessao, int empresa, int ano, int moeda);
// A record file that cannot be read, or that is not a record of the year and slot as this program
// writes it (damaged, edited, cut short).
struct RegistroIlegivel : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The record at `arquivo`; none when the file does not exist. A file that cannot be read, or that
// is not a record of year `ano` and slot `moeda` as this program writes it, throws
// RegistroIlegivel: it is never taken in part.
std::optional<RegistroCaminhos> LeRegistroCaminhos(const std::filesystem::path& arquivo, int ano, int moeda);
// Where an unreadable record `arquivo` is set aside, never deleted: the first free name of its
// folder among "Lote 995 a digitar de novo - registro 2024 - posto de lado.Txt", "... - posto de
// lado 2.Txt", and so on.
std::filesystem::path CaminhoRegistroPostoDeLado(const std::filesystem::path& arquivo);
// Writes `registro` at `arquivo`, replacing the file whole (a file beside it, then renamed over
// it); a record without blocks deletes the file. Throws on failure.
void GravaRegistroCaminhos(const std::filesystem::path& arquivo, const RegistroCaminhos& registro);
// What the record is looked at against, as the journal of a company, year and slot stands: its
// entries of batch 995 (LancamentosAposApuracao), its closings (batch 992, ApuracoesLote992), the
// entries of the other batches (neither 995 nor 992) where an entry typed again may stand, and the
// group of each closing that stands
// (GruposDasApuracoes: its destinations among them).
struct DiarioDoRegistro {
    std::vector<LancamentoAposApuracao> Lote995;
    std::vector<ApuracaoLote992> Apuracoes;
    std::vector<LancamentoAposApuracao> Comuns;
    std::map<int, GrupoDaApuracao> Grupos;
    // The balance of account `conta` (credits less debits, the opening included) at the end of
    // month `mes` from every unmarked entry as typed, posted or not, whatever its number or day,
    // but those of batch 995 of that month (which the look weighs one by one: MedidaDoListado);
    // empty where the journal was not read.
    std::function<double(long conta, int mes)> Saldo;
};

// ---- what counts as an entry typed back: one rule, asked by the record's look alone (for the
// take-over of an old record).

// The one destination of a closing as its own entries show it (internal code), whatever the
// chart declares it; 0 for a closing into none or into more than one.
long DestinoDaApuracao(const GrupoDaApuracao& grupo);
// Whether `x` has the day, amount (to the cent) and accounts of `l`: a look-alike when both stand.
bool MesmoLancamento(const LancamentoAposApuracao& x, const LancamentoAposApuracao& l);
// The measure `medida` (MedidaResultado, MedidaSaldo) of account `conta` for the listed entry `l`
// as `diario` stands, credits less debits; none when its month's closing does not stand. The
// result is what the closing brought into `conta`. The balance is the one rule's
// (core/MedidaAposApuracao.h): what `conta` holds at the end of the month once every other entry
// of the month on it stands, whatever its number or day: every entry but those of batch 995 of the
// month (Saldo), plus those of batch 995 of the month, unmarked, but `l`, that `conta995` keeps
// (without it, every one).
std::optional<double> MedidaDoListado(const DiarioDoRegistro& diario, const LancamentoAposApuracao& l, int medida,
                                      long conta,
                                      const std::function<bool(const LancamentoAposApuracao&)>& conta995 = {});
// Where `l` was first listed on its day: its own number, or for a copy a later way took out again,
// the number of the entry it stands for (`CopiaDe`).
inline long OrdemDoListado(const LancamentoAposApuracao& l) { return l.CopiaDe ? l.CopiaDe : l.Registro; }
// What `l` moves on account `conta`: credits less debits.
double EfeitoNaConta(const LancamentoAposApuracao& l, long conta);
// The result the closing of month `mes` had brought into account `conta` (credits less debits) when
// the ways of `registro` listed the entries that carried it (MedidaResultado on `conta`, with both
// sides): their amount, on the side opposite the one they moved together (more of them moved it on
// than brought it back); as many each way, opposite the first listed (a reversal comes after what
// it reverses). None when none is listed so. A listed one on that result's side brought it back (a
// reversal) and keeps its side (core/MedidaAposApuracao.h, MedidaEstorno).
std::optional<double> ResultadoDosListados(const RegistroCaminhos& registro, int mes, long conta);
// Whether `x` (unmarked, posted or not, in batch 995 of the month of `l`, or in any batch of it
// for one listed to go into an ordinary batch) is `l` typed again: of its month and day, none of
// the look-alikes that stood when `l` was listed (`Gemeos`); with its amount and accounts, or,
// for one that moves its closing's result on (`Medida`), with that measure as the books now
// stand (`medida`, MedidaDoListado, above 0,00; for the rest, the balance `x` itself left out), on
// the sides the rule gives it (LadosDaMedida: one that moved the result on, or the rest, a credit
// balance by a debit of the account; a reversal, `estorno`, on the closing's side).
bool EDigitadoDeNovo(const LancamentoAposApuracao& x, const LancamentoAposApuracao& l,
                     const std::optional<double>& medida, bool estorno = false);
// How the look finds each listed entry.
enum class SituacaoListado {
    NaoTirado,     // its number stands in batch 995 of its month, unmarked, posted (or unposted as listed)
    Tirado,        // taken out (or begun to be) and not typed again: named to type
    DigitadoDeNovo,  // taken out and typed again (`Copia`): it leaves the record
    NadaALevar,    // it moved its closing's result on and that measure is now 0,00, the closing standing
    DestinoMudou,  // a side was its closing's destination declared 04; that closing stands with another one
    CopiaDeOutro,  // listed standing by one way, it is the copy of an entry another way listed
    ComOListado,   // listed under an entry it had another amount of (`OutroValorDe`), taken out: that entry is back
};
// A listed entry typed again, as the look found it: the entry as listed, the heading of the block
// that listed it, and its copy as it stands (its number, day, amount and whether it is posted).
struct DigitadoDeNovo {
    LancamentoAposApuracao Listado;
    std::string Sob;
    LancamentoAposApuracao Copia;
};

// The record as the journal now stands, and what the texts make of it. An entry of the record
// whose number batch 995 of its month holds posted and unmarked (or unposted, when it was listed
// unposted) has not been taken out; one held unposted or marked, or gone, was taken out on the
// way's word, and is `Tirados` unless it was typed again (EDigitadoDeNovo: an unmarked entry,
// posted or not, that no way lists, or that another way listed standing, each taken once; the
// latter then leaves that way), moves on a measure now 0,00, or had its closing's destination
// as a side with that closing standing into another destination; then it leaves the record (one
// typed again unposted is the person's to post, as any unposted entry of the year), but for one
// typed again that a balance moved on in its month, on the balance's account, still weighs (kept,
// not named, until that balance is back too). A balance moved on is weighed once every other
// listed entry of its month on its account is judged back or standing: each counts as the journal
// holds it (standing, or by its copy), whatever its number.
// A closing that batch 992 (`apuracoes`) does not hold is marked undone and is to make again; one
// marked undone that batch 992 holds again (made again) leaves the record, and one never undone
// stays (its way may still be followed). A block with no entry and no closing left leaves it.
// An entry listed posted and typed again unposted (the person's to post), while a closing of its
// way that would take it in is still to be made again: that closing, made again first, is short of
// it. `Copia` the entry typed again as the journal holds it, `Listado` the recorded one, `Antes` the
// first closing of the record still to make again that takes the copy in (a later month's, or its
// own month's for a copy in an ordinary batch).
struct CopiaSemContabilizar {
    LancamentoAposApuracao Listado, Copia;
    ApuracaoLote992 Antes;
    bool LoteComum = false;  // the copy stands in an ordinary batch, not in batch 995
};
struct ConferenciaRegistro {
    RegistroCaminhos Registro;
    std::vector<long> Tirados;                // numbers of the entries taken out, still recorded
    std::vector<ApuracaoLote992> ARefazer;    // the closings undone, month order
    // Each listed entry as this look found it, by number (SituacaoListado), and those typed again
    // with their copies, in the record's order.
    std::map<long, SituacaoListado> Situacoes;
    std::vector<DigitadoDeNovo> Digitados;
    // Typed again unposted while a closing that takes them in is to make again: counted as typed
    // again (not `Tirados`: no text lists them again), kept in the record until posted or until
    // no such closing is left.
    std::vector<CopiaSemContabilizar> SemContabilizar;
    // The entries taken out and not typed again (still `Tirados`) beside a standing entry no way
    // lists with their day and accounts and another amount, typed after they were listed: that
    // entry typed again with a typo, or another entry of the day. `Copia` the standing one; the
    // texts name the pair, and a way that takes it out lists it under the entry (`OutroValorDe`).
    std::vector<DigitadoDeNovo> ComOutroValor;
    bool AlgoTirado() const { return !Tirados.empty() || !ARefazer.empty(); }
};
// An entry listed to go into an ordinary batch (`LoteComum`) is back when such an entry stands in
// any batch of its month (the journal's `Comuns`). A record without the batch of its entries
// (`SemLoteComum`) has each judged first by LoteComumAntesDaApuracao, against the group of its
// month's closing as it stands.
ConferenciaRegistro ConfereRegistro(RegistroCaminhos registro, const DiarioDoRegistro& diario);
// The one look of the record at the journal: the journal of company `empresa`, year `ano`, slot
// `moeda` read (DiarioDoRegistro, into `lido` when given: batch 995 without its texts and, of the
// other batches, only the entries of the days and amounts where an entry the record lists to type
// into one may stand; a balance read once however often weighed) and `registro` looked at against
// it (nothing without a record). A file that cannot be read throws.
ConferenciaRegistro ConfereRegistroNoDiario(Sessao& sessao, int empresa, int ano, int moeda,
                                            std::optional<RegistroCaminhos> registro,
                                            DiarioDoRegistro* lido = nullptr);

}  // namespace ledra
