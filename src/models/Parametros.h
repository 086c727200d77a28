#pragma once
// The report parameters kept with a model, and the generation stamp.
//
// A model workbook has three sheets: 1 the structure ("Estrutura"), 2 the last report generated
// from it ("Relatório"), 3 the auxiliary sheet ("Auxiliar"). Sheet 3, column 1, rows 1 to 4 is
// the generation stamp: the session key of the run (MM/YYYY-NNN), "Sim" or "Não", the report's
// row count and the program version as a number (6.13). Sheet 3, column 2, rows 1 to 120 holds
// the parameters of the last confirmed run, one field of Sessao::ParametrosRelatorio per row
// (platform/ParametrosRelatorio.h names each field's row): texts as text cells, numbers as number
// cells, the ten free texts as entries.
//
// The road of a run: the window sets Relatorio and Modo, PreparaOpcoesRelatorio takes the stored
// parameters (stamp "Sim", version 6 or more) or the report's defaults, shows the parameters
// dialog and, on OK, stores the record into the model; the builder reloads it
// (TrocaOpcoesModelo with true) and builds between IniciaRelatorio and FinalizaRelatorio
// (models/ExecucaoRelatorio.h); MarcaRelatorioGerado writes the stamp and shows the sheet.
#include <functional>
#include <string>

#include "platform/ParametrosRelatorio.h"

namespace ledra {

class Sessao;
class JanelaModelo;
namespace planilha {
class Pasta;
}

inline constexpr int kFolhaEstrutura = 1;
inline constexpr int kFolhaRelatorio = 2;
inline constexpr int kFolhaAuxiliar = 3;

// The stamp as it stands in a model.
struct CarimboModelo {
    std::string Chave;   // row 1, as text
    std::string Gerado;  // row 2: "Sim" when the model holds a generated report (case counts)
    double Linhas = 0;   // row 3
    double Versao = 0;   // row 4 (an empty cell counts 0)
    bool ComRelatorio() const { return Gerado == "Sim"; }
};
CarimboModelo LeCarimbo(const planilha::Pasta& pasta);

// Copies the parameters between the model's sheet 3 and a record. Loading never reads `Modo`;
// it recomputes the three serials from the date texts (0 for a text that is no date), pads the
// fixed texts (dates 10, centres 6 characters), clamps every number to its field's range (16 or
// 32 bits) and brings a selection mode outside its range back to 1 (accounts 1 to 5, batches and
// centres 1 to 3). A workbook with fewer than three sheets leaves the record as it was.
void LeParametrosModelo(const planilha::Pasta& pasta, ParametrosRelatorio& p);
void GravaParametrosModelo(const ParametrosRelatorio& p, planilha::Pasta& pasta);
// The same on the session's record (true loads it from the model, false stores it); pumps once.
void TrocaOpcoesModelo(Sessao& sessao, bool carrega, planilha::Pasta& pasta);

// Sets every field of the session's record to the defaults of the report command: the batch range
// from batch 0 of the active month (its cover is created when missing, as everywhere) to the
// month's last cover, all centres "00.000" to the register's last, all accounts from the chart's
// first to its last, the active month as period, 01/01 of the year as accumulation start, groups
// 1 to 9 with levels 1 to 9 and the balances before the closing except groups 1 and 2, the
// company's official page, page 1, and the command's options (111 {36}; 112, 114 {7}; 116, 118
// {2, 6}; 117 {9}; 127 {17, 37}; 130 {2, 6, 20}; 131 {6, 8, 17}; 141 {6, 18}; 152 with kind 2
// {2, 6, 10, 45}). `Modo` is 0 afterwards except for 152, which keeps it.
void DefineParametrosPadrao(Sessao& sessao, int comando);

// The parameter step of a run: fills the session's record from the model or the defaults (the
// caller's positive Modo is kept), shows the parameters dialog through `dialogo` (which answers
// through Sessao::Confirmado; not shown for 156) and, when confirmed, stores the record into the
// model. True when the parameters were confirmed and stored. A read of the defaults another
// station's save keeps out (db::LeituraRecusada) reaches the caller, no dialog shown.
bool PreparaOpcoesRelatorio(Sessao& sessao, JanelaModelo& janela, const std::function<void()>& dialogo);

// Writes the stamp after a run and shows the sheet: with lines the session key, "Sim", the row
// count and the version, and the report sheet; without lines "", "Não", 0, 0 and the structure
// sheet. ModeloAlterado is left as it was: only the person's own changes make a model changed.
// RelatorioGerado := comLinhas.
// The run passes RelatorioComLinhas, which only FinalizaRelatorio's finished report leaves set.
void MarcaRelatorioGerado(Sessao& sessao, bool comLinhas, JanelaModelo& janela, long linhas);

// The record kind of the codes in braces of rows r1..r2 of the structure sheet: "{E" 1, "{P" 2,
// "{L" 3, "{R" 4, "{T" 8, "{C" 9 (letters in capitals only); 0 when there is none; message 48 and
// 0 when more than one kind is found.
int TipoCodigosModelo(Sessao& sessao, const planilha::Pasta& pasta, long r1, long r2);

}  // namespace ledra
