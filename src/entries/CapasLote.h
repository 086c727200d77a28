#pragma once
// The rules of the batch covers (table `CapaLote` of the journal): the list the cover editor
// shows, "Somatória", the deletion mark, the edits of description, day and control value, the
// standard description, the figures of the batch status window, and the insertion of new covers
// with the next free number.
//
// Covers of batches 991 to 999 belong to the system's processes: they are never listed, edited,
// marked or created here. Batch 0 exists in every month (the lookup creates it when missing).
// Texts are stored cut to the 40 characters of the description field.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "entries/TotaisLote.h"

namespace ledra {

class Sessao;

// The highest batch number a user's cover takes.
inline constexpr int kMaiorLoteUsuario = 990;
// The characters a cover's description holds.
inline constexpr int kTamanhoDescricaoCapa = 40;

// One cover as stored.
struct RegistroCapa {
    int Mes = 0;
    int Lote = 0;
    std::string Descricao;
    int Dia = 0;
    double Valor = 0;
    double TotalDebito = 0;
    double TotalCredito = 0;
    std::string Situacao;  // "A" open, anything else closed
    std::string Deletado;  // "S" marked for deletion
    std::string Partida;   // "S" simple, anything else multiple
};

// The current row of the session's cover recordset.
RegistroCapa LeCapaAtual(Sessao& sessao);
// The cover (mes, lote), read quietly; nothing when it is missing.
std::optional<RegistroCapa> LeCapa(Sessao& sessao, int mes, int lote);

// Texts of the editor's columns 7 and 8.
std::string TextoSituacaoCapa(const std::string& situacao);  // "Aberto" for "A", "Ok" otherwise
std::string TextoPartidaCapa(const std::string& partida);    // "Simples" for "S", "Múltipla" otherwise

// ---- the cover editor
// The covers of month `mes` whose batch is 0 to 990, by batch number. The month's default covers
// are created first when its batch-0 cover is missing; when that cover can be neither found nor
// created, error 3049 goes to the error reporter and the list is empty.
std::vector<RegistroCapa> ListaCapasLote(Sessao& sessao, int mes);

// "Somatória" over the batches of the selected rows (in selection order; a batch may repeat):
// each batch with a cover in the active month gets its totals (the batch-totals rule) and its
// status; the cover is written only when `gravar` (full access). Answers the recomputed covers in
// the order of `lotes` (rows without a cover are left out); nothing when the active month is
// closed (message 1461). The covers are written in one transaction.
// `recusaMesFechado` false: the periodic functions window, whose sums run in a closed month too.
std::optional<std::vector<RegistroCapa>> SomatoriaCapas(Sessao& sessao, const std::vector<int>& lotes,
                                                        bool gravar, bool recusaMesFechado = true);

// The deletion mark over the batches of the selected rows; `marcaPrimeira` is the mark shown on
// the first selected row ("S" unmarks every cover, anything else marks them). Refused with 1460
// when the active month or a later month is closed; with system option 3 on, asks 88 (mark) or 89
// (unmark) and goes on only on Yes. Batches above 990, rows without a cover and covers already
// in the new state are passed over; the others are written in one transaction (a failure is
// reported and nothing stays changed). Answers the covers changed, or nothing when it did not run.
std::optional<std::vector<RegistroCapa>> MarcaCapasDelecao(Sessao& sessao, const std::vector<int>& lotes,
                                                           const std::string& marcaPrimeira);

// The end of a cell edit of the editor: column 2 description (trimmed, cut to 40), 3 day (the
// whole number of its first two characters, 1 to DiasMesAtual; outside: message 84, as a control
// value refused says why), 4 control value (two decimals, any sign). The cover is found and written in one
// write transaction (another station may delete it while the write waits for the company); a
// missing cover: message 1377 once the transaction is over. Batches above 990 and other columns
// are refused. Answers the cover as written, or nothing when nothing was stored. Totals and
// status are not recomputed.
// `reservados`: the periodic functions window, which edits the covers above 990 (and only those)
// by the same rules.
std::optional<RegistroCapa> GravaCelulaCapa(Sessao& sessao, int lote, int coluna, std::string_view texto,
                                            bool reservados = false);

// "Descritivos": `retorno` is the pick of the descriptions register ("D", the three-digit code,
// the text). The text from its fifth character, cut to 40, becomes the description of the cover
// (active month, lote), found and written as the cell's edit; 1118 when the cover is missing. A
// pick of 4 characters or fewer changes nothing.
std::optional<RegistroCapa> AplicaDescritivoCapa(Sessao& sessao, int lote, std::string_view retorno);

// The entries window of batch `lote` of the active month, opened through the main window (the
// cover editor's and the periodic functions window's "&Abrir lote"): message 1118 when the cover
// is missing (nothing opens), 5000 when the window is not available. Sets LoteAtual.
bool AbreLancamentosLote(Sessao& sessao, int lote);

// ---- the batch status window
struct SituacaoLoteCalculada {
    bool CapaEncontrada = false;
    double Controle = 0;  // the cover's control value, rounded to 2 decimals (0 without a cover)
    TotaisLote Totais;
    bool Fechado = false;
    // The window's rows 6, 7 and 9.
    double RestaDebitar() const { return Controle - Totais.Debito; }
    double RestaCreditar() const { return Controle - Totais.Credito; }
    double Diferenca() const;
};
// The figures of batch `lote` in the active month; message 1118 when its cover is missing. The
// cover's totals and status are written when `gravar` (full access) and the cover exists.
SituacaoLoteCalculada CalculaSituacaoLote(Sessao& sessao, int lote, bool gravar);

// ---- inserting covers
// The insertion dialog's rules. It starts from the numbers the editor lists (its column 1) and
// adds every number it writes, so the proposals never search the table or the grid again.
class InsercaoCapa {
public:
    InsercaoCapa(Sessao& sessao, const std::vector<int>& lotesUsados);

    // The lowest number from 1 to 990 not used; 0 with message 92 ("999") when there is none.
    int ProximoLoteLivre();
    // The proposal on opening: Numero and Dia set (today's day, at most DiasMesAtual). False when
    // no number is free (message 92 shown).
    bool Prepara();

    // Row checks at the end of a cell edit; the accepted value goes into the state.
    bool ValidaNumeroLote(std::string_view texto);  // 0 to 990 (else 1375), no cover yet (else 1376)
    bool ValidaDiaLote(std::string_view texto);     // 1 to DiasMesAtual, else 84
    // 0 to 999999999999.99, silently refused otherwise.
    static bool ValidaValorLote(std::string_view texto, double& valor);
    // A number from 1 to 990 is a standard description's code: replaced by its text, or refused
    // when there is none; any other text is kept. The kept text is cut to 40 characters.
    bool ValidaDescritivoLote(std::string& texto);

    // Writes the cover (active month, Numero, Dia) with the control value, the description (cut
    // to 40) and the kind ("Simples" -> "S", otherwise "M"); totals 0 and the status by the
    // status rule. A number that has a cover meanwhile: message 1376 and no. Other failures go
    // to the error reporter and give no.
    bool GravaNovaCapa(const std::string& partida, double valor, const std::string& descricao);
    // After a write ("Inserir + 1"): Numero + 1 when that is free and at most 990, else the lowest
    // free number. False when there is none (message 92 shown).
    bool ProximoAposGravar();

    int Numero = 0;
    int Dia = 1;
    int UltimoInserido = 0;
    const std::set<int>& Usados() const { return usados_; }

private:
    Sessao& s_;
    std::set<int> usados_;
};

// Today's day of the month by the session's clock.
int DiaHoje(Sessao& sessao);

}  // namespace ledra
