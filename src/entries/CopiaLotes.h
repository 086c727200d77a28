#pragma once
// Copying batches of the active month into another month of the same year: the covers only, or
// the covers with their entries and the entries' cost-centre splits.
//
// The copy first reads every origin record into memory, then writes the destination in one
// transaction: destination batches in ascending number, within a batch the entries by day, each
// entry followed by its split rows under the number the journal gave it. A failure while writing
// leaves the destination month as it was and is reported. Copied entries arrive not posted, not
// marked and without participant or text field; days past the end of the destination month
// become its last day (covers and entries alike); copied covers are open ("A") and keep the
// origin's description, control value, totals, mark and kind.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ledra {

class Sessao;

// One row of the copy window: origin batch, destination batch, status marker ("Ok", "Duplo",
// "Igual", "Vazio", "DEL", "Sem Cpl", "Sem Lan" or "").
struct LinhaCopia {
    int Origem = 0;
    int Destino = 0;
    std::string Status;
};

// The rows offered: the editor's selected rows (batch number and deletion mark, in selection
// order; a row selected in two ranges comes twice) whose batch is below 991 and whose cover is
// not marked for deletion; each destination starts as its origin.
std::vector<LinhaCopia> LinhasCopia(const std::vector<std::pair<int, std::string>>& selecionados);

// A destination as typed: its whole number, or the origin when it is not from 1 to 990.
int DestinoDigitado(std::string_view texto, int origem);

// The months a copy may go to: the eleven other than the active one, in calendar order, and the
// one shown first (the month after the active one; January after December).
std::vector<int> MesesDestino(int mesAtual);
int MesDestinoInicial(int mesAtual);

// The check: the destination month and the later months open (1460), no destination twice
// (1378 "<DESTINO>", "Duplo"), no origin twice (1378 "<ORIGEM>", "Duplo"; the other rows "Ok"),
// no cover of a destination in the destination month (1379, "Igual"), and unless `somenteCapas`
// every origin batch with entries (1147 then 1380, "Vazio") none of them marked for deletion
// (1380, "DEL"). Stops at the first problem; true when every row passed. Status markers are
// written into `linhas`.
bool VerificaCopia(Sessao& sessao, int mesDestino, bool somenteCapas, std::vector<LinhaCopia>& linhas);

// Progress of the copy: percent and text ("Lendo Lote Número 005", "Gravando Lote número 005").
using ProgressoCopia = std::function<void(int percentual, const std::string& texto)>;

struct ResultadoCopia {
    bool Copiou = false;   // the destination was written
    long Registros = 0;    // covers, entries and splits written
    long Lotes = 0;        // covers written
    long Lancamentos = 0;  // entries written
};

// The check, then question 1381 (No abandons), then the copy. A row whose origin cover is
// missing is marked "Sem Cpl" and skipped; a batch without entries "Sem Lan" (its cover is
// copied alone). Success: message 1382 with the batches and the entries written ("#,##0" each;
// the split rows are not counted). Nothing read: message 5061.
// A failure while writing: reported, everything undone, message 5060.
ResultadoCopia ExecutaCopia(Sessao& sessao, int mesDestino, bool somenteCapas, std::vector<LinhaCopia>& linhas,
                            const ProgressoCopia& progresso = {});

}  // namespace ledra
