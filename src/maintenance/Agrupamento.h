#pragma once
// The grouping of companies: the chart (with its centre balances) and, when asked, the journal of
// the active year and currency slot of a destination company rebuilt as the sum of up to 24
// source companies.
//
// The run goes in three stages, so that a failure or a crash never leaves the destination half
// written:
//  1. every source is opened alone as it stands (nothing seeded, nothing converted) and checked: a
//     source another station holds (216), one whose journal still has the older layout (5254),
//     a source whose year's sums are pending (its stored mark, read again each time the run holds
//     the source, so in stage 2 too; 5535 names it and the year), and
//     entries whose account is missing from their source's chart (listed with 5252, then 5255)
//     stop the run before anything is written;
//  2. the grouped chart and journal are built in two work files of the destination's folder, one
//     source at a time, while the destination's own files are only held (locked, not attached);
//  3. one transaction over the destination's chart, journal and management databases and the
//     work files replaces the destination's tables by the work files' and remaps the management
//     database's rows that name accounts by internal code (standard entries, the centres' account
//     relations) through the account number; rows whose account the grouped chart lacks are
//     deleted and listed (5253). A destination file that is missing (or of 0 bytes) is made
//     first, whole and empty, under another name that it leaves before the transaction, so that
//     a run killed in it leaves a file the opening takes.
// A closed month of the destination's year refuses the run before anything is read (5533), and
// again inside the install's transaction, where another station's padlock can no longer change
// it before the commit.
// Every account with centre rows ends with rows that add up to it (the difference on "00.000"),
// and every entry side on such an account has its split.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "maintenance/ExecucaoExclusiva.h"

namespace ledra {

class Sessao;

inline constexpr int kComandoAgrupamento = 94;
inline constexpr int kLinhasGradeAgrupamento = 3;
inline constexpr int kColunasGradeAgrupamento = 8;
inline constexpr int kFontesAgrupamento = kLinhasGradeAgrupamento * kColunasGradeAgrupamento;

// The sources in reading order: cell (r, c), both from 1, is entry 8 × (r − 1) + c − 1.
using GradeAgrupamento = std::array<int, kFontesAgrupamento>;

struct PedidoAgrupamento {
    int Destino = 0;            // the destination company
    GradeAgrupamento Fontes{};  // 0: an empty cell
    bool Lancamentos = false;   // "&Lançamentos do Ano Ativo."
};

// Leaving the destination field: its leading number rounded; 1 to 999 as "000", otherwise
// `anterior` back.
std::string SaiDoDestinoAgrupamento(const std::string& texto, const std::string& anterior);
// The end of a cell's edit: the leading number rounded; outside 0 to 999 (or none) 0.
int NumeroCelulaAgrupamento(const std::string& texto);
// Places the companies chosen in the picker into the free cells (0), visited column by column and
// down each column; companies for which no free cell is left are dropped.
void ColocaFontes(GradeAgrupamento& grade, const std::vector<int>& escolhidas);

// The lowest free reduced code of the group of `reduzido` (its first character): the group
// followed by four digits, then by a letter and three digits, two letters and two digits, three
// letters and a digit, four letters (letters from A to Z, the leftmost slowest); `usado` tells
// whether a candidate is taken. Empty when none is free.
std::string NovoReduzido(const std::string& reduzido, const std::function<bool(const std::string&)>& usado);

class Agrupamento {
public:
    explicit Agrupamento(Sessao& sessao);

    BarraProgresso DesenhaProgresso;
    std::function<bool()> FechaJanelas;
    // Tests only: called in the last stage after the destination's chart and journal were
    // refilled, before the commit.
    std::function<void()> AntesDeConfirmar;

    bool PodeExecutar() const;
    bool EmExecucao() const { return emExecucao_; }

    // The check of the window's choice: the message of the first rule broken (1206, 1215, 114,
    // 263, 1408, 1245, 1208, 1207, 5533, 5888) and false.
    bool Valida(const PedidoAgrupamento& pedido);

    // "&Processar": the check, 1204, the company held alone, the grouping, the company shared
    // again, and the closing message (1190, or 1406 when the report has notes); a source company
    // whose record of the ways back has something left is grouped as it stands, and the closing
    // message is then followed by what is left there and the way (5915 with 5917).
    ResultadoManutencao Executa(const PedidoAgrupamento& pedido);

    // The engine, on the active company as it is open. True when the destination was committed.
    bool AgrupaEmpresas(const PedidoAgrupamento& pedido);

    // The last run's totals and notes.
    long ContasProcessadas = 0;
    long LancamentosProcessados = 0;
    long CapasProcessadas = 0;
    long Ocorrencias = 0;
    bool HouveRelatorio = false;

private:
    // 5533 while a month of the destination's year (active year and slot) is closed: the run
    // rebuilds that year's chart and journal (true: refused).
    bool MesFechadoRecusado(int destino);
    // 5888 while the destination's year and slot hold closings or entries of a way back: the run
    // gives its entries new numbers (true: refused). `assumeAntigo` as RecusaNoCaminho's.
    bool CaminhoPorTerminar(int destino, bool assumeAntigo);

    Sessao& s_;
    bool emExecucao_ = false;
};

}  // namespace ledra
