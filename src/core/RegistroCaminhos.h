#pragma once
// The record of the ways back given (the texts that name closings to undo, with or without entries
// of batch 995): what each named, so that a way asked for again still names what an earlier one had
// the person take out or undo; its file, its reading and its look against the journal (the ways
// and their list step, core/CaminhoDeVolta.h and core/ListaAposApuracao.h, write it).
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

// Every way back that names closings to undo is recorded, with or without entries of batch 995, in
// a file of its own beside the list in the company's folder, one for each year and currency slot:
// for each way, its heading (its block's in the list, when it lists entries), the closings it
// names to undo and the entries it lists to type again, whole as listed. A person who took out
// some of them or undid some of those closings on the way's word and asks for the way again reads
// a text that still names them (from the record: the journal no longer holds them as they were),
// the entries to type again and the closings to make again, each in its place. The list file is
// never read back for this: the person may edit or delete it.
struct ApuracaoRegistrada {
    int Mes = 0;
    int Dia = 0;
    bool Desfeita = false;  // seen undone (batch 992 no longer held it) since the way named it
    // The account (internal code) it brought the result into when named, when that was one alone
    // and declared a result account (SPED 04); 0 otherwise.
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
// entries of the other batches (neither 995 nor 992) of the days of those of batch 995 and of the
// record (where an entry typed again may stand), and the group of each closing that stands
// (GruposDasApuracoes: its destinations among them).
struct DiarioDoRegistro {
    std::vector<LancamentoAposApuracao> Lote995;
    std::vector<ApuracaoLote992> Apuracoes;
    std::vector<LancamentoAposApuracao> Comuns;
    std::map<int, GrupoDaApuracao> Grupos;
    // The balance of account `conta` (credits less debits, the opening included) at day `dia` of
    // month `mes` as entry `sem` found it (SaldoDaContaNoDia); empty where the journal was not read.
    std::function<double(long conta, int mes, int dia, long sem)> Saldo;
};
// The measure `medida` (MedidaResultado, MedidaSaldo) of account `conta` in month `mes` as
// `diario` stands, credits less debits (the entry `sem` left out of a balance); none when the
// month's closing does not stand.
std::optional<double> MedidaNoDiario(const DiarioDoRegistro& diario, int medida, long conta, int mes, long sem);
// The record as the journal now stands, and what the texts make of it. An entry of the record
// whose number batch 995 of its month holds posted and unmarked (or unposted, when it was listed
// unposted) has not been taken out; one held unposted or marked, or gone, was taken out on the
// way's word, and is `Tirados` unless it was typed again: batch 995 of its month holds an
// unmarked entry, posted or not, of a number the record does not list and that was none of its
// look-alikes when it was listed (`Gemeos`), with its day, amount and accounts (each such entry
// taken once); then it leaves the record (one typed again unposted is the person's to post, as
// any unposted entry of the year).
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
    // Typed again unposted while a closing that takes them in is to make again: counted as typed
    // again (not `Tirados`: no text lists them again), kept in the record until posted or until
    // no such closing is left.
    std::vector<CopiaSemContabilizar> SemContabilizar;
    bool AlgoTirado() const { return !Tirados.empty() || !ARefazer.empty(); }
};
// One that moves its closing's result on whole (`Medida`) is back as well with the same measure
// taken on the books as they stand (MedidaNoDiario, the copy left out of a balance), on the sides
// that move that measure on (its accounts swapped when the result changed side). One listed to go into an ordinary
// batch (`LoteComum`) is back when such an entry stands in any batch of its month (the journal's
// `Comuns`). An entry taken out with a side that was its month's closing's destination (as the
// record keeps that closing) leaves the record once that closing stands again with another
// destination (the journal's groups): the new closing brings the result there. A record without
// the batch of its entries (`SemLoteComum`) has each judged first by LoteComumAntesDaApuracao,
// against the group of its month's closing as it stands.
ConferenciaRegistro ConfereRegistro(RegistroCaminhos registro, const DiarioDoRegistro& diario);
// The one look of the record at the journal that every reader of it takes: the journal of
// company `empresa`, year `ano`, slot `moeda` read whole (DiarioDoRegistro, into `lido` when
// given) and `registro` looked at against it (nothing without a record). A file that cannot be
// read throws.
ConferenciaRegistro ConfereRegistroNoDiario(Sessao& sessao, int empresa, int ano, int moeda,
                                            std::optional<RegistroCaminhos> registro,
                                            DiarioDoRegistro* lido = nullptr);
// The look at the record of the session's company, year and slot at the end of a closing run:
// what left it goes, and a record with nothing left is deleted. `desfeita`, the closing the run
// has just undone: when the record names it, the look marks it undone; when it does not, it joins
// the record (in a block of its own, message 0) while the record names a closing to make again or
// an entry to type again (a way under way), and is otherwise the person's own. A record that
// cannot be written, or a journal that cannot be read, is logged and the record left as it is.
void ConfereRegistroCaminhos(Sessao& sessao, const ApuracaoLote992* desfeita = nullptr);
// What the record of company `empresa`, year `ano`, slot `moeda` has left as the journal now
// stands (ConfereRegistro; nothing is written): the entries taken out on a way's word and not
// typed again (`ADigitar`, month, day and number order, each once, `ListadoSob` the heading of
// the block of the list it was listed under) and the closings undone on a way's word and not made
// again (`ARefazer`, month order). A run that would make the record's entry numbers point at other
// entries, and a file written over a year mid-way, ask it first. Nothing left when there is no
// record, or when it cannot be read (the next way sets it aside and says so); a journal that
// cannot be read is logged and leaves nothing.
// `SemContabilizar`: the copies typed again unposted that a closing to make again would leave out
// (ConferenciaRegistro::SemContabilizar), copy's month, day and number order.
struct RestoRegistro {
    std::filesystem::path Arquivo;
    std::vector<LancamentoAposApuracao> ADigitar;
    std::vector<ApuracaoLote992> ARefazer;
    std::vector<CopiaSemContabilizar> SemContabilizar;
    bool Algum() const { return !ADigitar.empty() || !ARefazer.empty() || !SemContabilizar.empty(); }
};
RestoRegistro RestoDoRegistro(Sessao& sessao, int empresa, int ano, int moeda);
// For a command that may post entries of batch 995 (an entry typed again on a way's word leaves
// the record as soon as it stands posted): the record is looked at (ConfereRegistroCaminhos) when
// the command ends, however it ends, once it has posted an entry of that batch (`Postou`).
class ConfereRegistroAoFim {
public:
    explicit ConfereRegistroAoFim(Sessao& sessao) : sessao_(sessao) {}
    ~ConfereRegistroAoFim();
    ConfereRegistroAoFim(const ConfereRegistroAoFim&) = delete;
    ConfereRegistroAoFim& operator=(const ConfereRegistroAoFim&) = delete;
    // An entry of batch `lote` posted.
    void Postou(long lote) { postou_ = postou_ || lote == 995; }

private:
    Sessao& sessao_;
    bool postou_ = false;
};

// The moment to the second by the computer's clock (or the session's, in tests), "dd/mm/yyyy
// hh:nn:ss": the heading of a block of the list, and of a way in the record.
std::string MomentoAgora(const Sessao& sessao);

// ---- the record as a way's builder reads it first

// The record of company `empresa`, year `ano`, slot `moeda` as a way's builder reads it first:
// its file (`Arquivo`, empty when it cannot be named), the record (none when there is no file, or
// when it cannot be read), and whether it could not be read (`Ilegivel`, reported).
struct RegistroLido {
    std::filesystem::path Arquivo;
    std::optional<RegistroCaminhos> Registro;
    bool Ilegivel = false;
};
RegistroLido LeRegistroDoCaminho(Sessao& sessao, int empresa, int ano, int moeda);


}  // namespace ledra
