#pragma once
// The commands of the entry grids over a selection of rows: marking for deletion, posting and
// unposting, the in-grid edits of the batch window, the batch situation, relating entries to a
// participant and taking the participant off them, and the transfers of the month window.
//
// Every command reads the entry of a row through the number of its column 4 and judges the entry
// as it is stored at that moment, never by the marks the row showed when it was drawn (another
// station may have posted, marked or split it since): the row only tells the direction the person
// asked for. A command is one transaction of the session's connection, each entry a savepoint in
// it, so an entry is changed whole or not at all; the rows it changed are redrawn from what was
// stored. Posting and unposting are one posting run (ExecucaoSaldos) in a single chunk, after the
// shared check of each entry (VerificaLancamento): an entry's flag is written only once its plan
// passed, and the amounts of all the entries go into the balances, each row once, when the loop
// ends, in the same transaction, so each entry is still whole (and the command is taken back
// whole when the amounts cannot be written); a row is redrawn only when the run answered yes for
// it. An entry the posting refuses ends the run, which is committed with the entries before it;
// its message (1390, 1391) is shown then, and a new run goes on from the next row, unless the
// answer to 1391 was Cancel.
//
// No box is shown while a command's transaction is open (another station's write would wait for
// it): a refusal or failure met inside is remembered, the transaction committed or undone, and
// only then is it shown. A commit that fails leaves no transaction open behind it.
//
// Ranges come in selection order and are never merged: a row covered by two ranges is visited
// twice. Rows outside 1 to the page's last row are clipped.
#include <functional>
#include <string>
#include <vector>

#include "entries/GradeLancamentos.h"

namespace ledra {
class Sessao;
}

namespace ledra::grade {

struct FaixaLinhas {
    long Inicio = 0;
    long Fim = 0;
};

// Refusal of a transfer into a batch above 990 (the batches of the system's processes).
inline constexpr int MSG_LOTE_SISTEMA = 5070;
// Entries of closed months passed over when a participant is taken off the selected entries.
inline constexpr int MSG_MES_FECHADO_PARTICIPANTE = 5071;
// Posted entries passed over by the marking for deletion: one (its number) or several (their count).
inline constexpr int MSG_CONTABILIZADO_NAO_MARCADO = 5545;
inline constexpr int MSG_CONTABILIZADOS_NAO_MARCADOS = 5546;
// An in-grid edit refused because the entry is no longer the one its row showed (moved to another
// month or batch, or the edited field changed in another window or station): nothing written.
inline constexpr int MSG_LANCAMENTO_ALTERADO_GRADE = 5720;

// ---- marking for deletion
// Batch window (`lote` its batch): the direction comes from the mark of row `linhaAtual`; marking
// passes over posted entries and then says so (5545 naming the one entry, 5546 counting them). Month window (`lote` -1): from column 11 of the first row of the
// first range; posted entries are passed over both ways, and a closed active month refuses the
// command (1461). With system option 3 on, message 88 / 89 asks first. The batch window's command
// is refused (1460) while the active or a later month is closed, batch 995 excepted. Answers the
// number of entries changed.
long MarcaLinhasDelecao(Sessao& sessao, GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas,
                        long linhaAtual, int lote);

// ---- posting and unposting
// Batch window (`lote` its batch): the direction comes from row `linhaAtual` (posted: unpost);
// posting while the batch's card is open (`fichaAberta`) gives 1457 and does nothing. Month
// window (`lote` -1): from column 1 of the first row of the first range. Refused with 1460 while
// the active or a later month is closed (batch 995 excepted in its batch window). System option 4
// asks 1145 / 1146 first. An entry is changed when it exists, is of the active month, is not
// already in the target state and passes the shared check; any other row keeps its state
// silently. Answers the number of entries changed, -1 when the command was refused before the
// loop, -2 when the transaction could not begin or be committed (nothing changed: the caller
// reloads).
long ContabilizaLinhas(Sessao& sessao, GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas,
                       long linhaAtual, int lote, bool fichaAberta);

// ---- in-grid edits of the batch window (day column 3, document 5, value 9)
// Before an edit opens on row `linha`, column `coluna`: 0 when it may open; otherwise the refusal
// shown, in this order: 1395 out of edit mode, 1393 marked row, 1141 posted row, 1394 split row on
// the value; -1 (nothing shown) for a column that is not edited.
int IniciaEdicao(Sessao& sessao, const GradeLancamentos& grade, long linha, int coluna, bool modoEdicao);
// The same judgement, nothing shown.
int RecusaInicioEdicao(const GradeLancamentos& grade, long linha, int coluna, bool modoEdicao);
// Stores the typed text into the entry of the row. The entry is judged as stored: not found 1147,
// marked 1393, posted 1141, split with a value edit 1394, moved to another month or batch or the
// edited field no longer what the row showed 5720, the active or a later month closed 1460 (batch
// 995 excepted); then the day must be 1 to DiasMesAtual (84), the value above 0 and at most
// 1,000,000,000 (85); the document keeps the characters its field holds. The entry is judged again
// inside the write's transaction, once it holds the company (another station may have changed it
// while the write waited): a refusal found there undoes the transaction before it is shown. A
// refusal of the entry's state draws the row again from the journal. The save also gives the
// entry's empty (Null) fields their defaults. True when stored (the row then shows the stored
// entry); false when refused (message shown) or not found, and the entry is unchanged.
bool GravaEdicao(Sessao& sessao, GradeLancamentos& grade, long linha, int coluna, const std::string& texto, int lote);

// Gives the Null fields of the journal's current row their defaults, between Edit and Update:
// "" for the document, histories and Texto19; "A" for the side code; 0 for the account codes,
// value and participant; "N" for the split, posted and deletion flags; the user's code for the
// user. Month, day and batch are left as they are.
void PreencheNulos(Sessao& sessao);

// ---- participants
// Asks the participant's code (1480), finds it (106), asks 1481 with its short name, and relates
// the entries of the selected rows to it, in one transaction; ends with 1482 (count) or, when none
// was related nor passed over, 204. The participant is found again inside the transaction (106
// once it is undone when another station deleted it meanwhile). Entries of closed months, judged
// by the padlocks as stored, keep their participant and are counted, as the removal does: 5071
// (the entries after the closing, batch 995, are changed in a closed month, as their grid does).
// On a failure the transaction is rolled back and the failure reported: answers -1. Answers the
// count otherwise.
long RelacionaParticipante(Sessao& sessao, const GradeLancamentos& grade, int pagina,
                           const std::vector<FaixaLinhas>& faixas);
// Asks 1484 and takes the participant off the entries of the selected rows (a row in two ranges
// counts twice), in one transaction; 1485 with the count. Entries of closed months (batch 995
// excepted) are passed over and counted: 5071 with that count. On a failure the transaction is rolled
// back and the failure reported: answers -1 (the caller reloads). Answers the count otherwise.
long RemoveParticipante(Sessao& sessao, const GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas);

// ---- transfers of the month window
struct ResultadoTransferencia {
    bool Executada = false;  // the loop ran and was committed (the summary was shown)
    long Contabilizados = 0, Sistema = 0, MultiplaSimples = 0, Transferidos = 0;
    std::string Resumo;
};
// The summary text (message 1309) for a target named `destino` ("Março", "o Lote 007").
std::string ResumoTransferencia(const ResultadoTransferencia& r, const std::string& destino);
// The entry numbers of the selected rows of a page, range by range (a row in two ranges twice).
std::vector<long> RegistrosSelecionados(const GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas);
// Moves the entries to month `escolheMes()` of the active year (0: the person closed the picker).
// Refusals before anything changes: empty journal 1193, target = active month 1223, active month
// closed 1461, target or a later month closed 1460, more than 16,000 rows 1398. Posted entries and
// entries of batches above 990 stay; one-sided lines stay when the target cover of their batch is
// simple; a batch without a cover in the target month gets one ("Transferência do mês de " and the
// active month's name, day 1, "A", "N", "M"). The day is clipped to the target month's last day.
// One transaction; a failure rolls it back and is reported (no summary).
ResultadoTransferencia TransferePeriodo(Sessao& sessao, const std::vector<long>& registros,
                                        const std::function<int()>& escolheMes);
// Moves the entries to batch `escolheLote()` of the active month (-1: the person closed the
// picker). Refusals: active month closed 1461, empty journal 1193, no cover 1118, target above 990
// 5070, 1397 answered other than Yes, more than 16,000 rows 1398. A target other than "M" is
// simple, judged by the cover as stored once the transaction holds the company (a cover another
// station deleted meanwhile: 1118 once the transaction is undone, nothing moved). Entries already
// in the target batch are neither moved nor counted.
ResultadoTransferencia TransfereLote(Sessao& sessao, const std::vector<long>& registros,
                                     const std::function<int()>& escolheLote);

}  // namespace ledra::grade
