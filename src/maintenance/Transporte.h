#pragma once
// The transport of the active year's balances into the chart of the next year (the disk
// functions' first tab): every account's closing balance becomes the destination account's
// opening balance, and with the option its month-12 budget the destination's month-1 budget; the
// same for each centre row, a centre row the destination account lacks being added to it (and
// listed in the report); an account the destination lacks altogether is added with its centre
// rows; an account found by only one of its keys (number or reduced code) is listed in the
// company's error report after the person agreed to go on (1212).
//
// The next year's summing takes the opening (and budgets) of an account with centres from its
// centre rows, so after the transport a destination account with centres has rows that add up to
// what it received: the "00.000" row takes the account's closing balance (and with the option its
// budget) less every other destination row, and is added (and listed) when missing. Destination
// rows the source account lacks (a centre removed this year after an earlier transport, a centre
// given to the account in the next year's chart, or every row of an account that has centres only
// there) keep what they hold and are listed with it (when it is not zero), so the person sees what
// "00.000" did not get.
//
// A balance is kept on the side of its account's nature: an account whose nature the next
// year's chart changed receives the same balance on its new side (the closing negated, and so its
// centre rows and its budget), and is listed (5491). An added account whose internal code the
// destination already uses for another account is added under the destination's next free code,
// with its centre rows, and listed (5492).
//
// The closings of the synthetic accounts are this year's sums: while they are pending the run is
// refused (5490) and nothing is carried.
//
// An analytic account of the next year that this year's chart lacks (typed there, or deleted here
// after an earlier transport) keeps its opening and budgets, which no closing of this year gave
// it, and is listed when it holds an opening (5531, with its January budget 5532 under the option),
// or with the option a January budget alone (5580).
// The run leaves the next year's sums pending, in its own transaction: it writes this year's sums
// into the next year's synthetic accounts and rows, whose children there may differ (accounts and
// rows only the next year holds, natures or parents changed there), and only a summing of that
// year makes them agree. A next-year chart the run builds anew is this year's chart, whose sums
// are current (5490), and is not marked.
//
// A closed month of the next year (its padlock) refuses the run (5530): the openings carry into
// every balance of that year.
//
// A year that holds closings undone by a way back and entries of batch 995 held with them
// (core/OrigemNoCaminho.h) is carried as it stands, and the run ends with 5915 instead of 1190
// alone: what is held, the way, and to run the transport again once it ends.
//
// The destination chart file is held alone for the whole run (216 when another station has it;
// nothing changes) and every change is one transaction: a failure, or No to 1212, leaves it as
// it was. A next year without a chart (or with the empty file a first run killed early left) gets
// one built under a temporary name (TemporarioDestino), which takes the chart's name only after
// the commit; a temporary file left by a run that was killed is removed by the next run, also when
// the year got a chart meanwhile.
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "maintenance/DestinoCopia.h"
#include "maintenance/ExecucaoExclusiva.h"

namespace ledra {

class Sessao;

inline constexpr int kComandoTransporte = 92;

// The name a new chart of the next year is built under until the run commits.
std::filesystem::path TemporarioDestino(const std::filesystem::path& caminho);

class Transporte {
public:
    explicit Transporte(Sessao& sessao);

    BarraProgresso DesenhaProgresso;
    // Closes the other windows before the run (false: one stayed open).
    std::function<bool()> FechaJanelas;
    // Called once the destination chart's file is open, before anything is carried (a failure
    // thrown there ends the run as any failure of the destination does).
    std::function<void()> AposAbrirDestino;

    // State of the last run.
    long ContasLidas = 0;
    long ContasParciais = 0;  // found by one key only (listed in the report)
    long CentrosIncluidos = 0;  // centre rows added to destination accounts (listed)
    long CentrosMantidos = 0;   // destination centre rows the source account lacks (listed)
    long ContasNatureza = 0;    // accounts of the other nature in the destination (listed)
    long ContasRecodificadas = 0;  // accounts added under another internal code (listed)
    long ContasSoDestino = 0;      // analytic accounts only the destination holds, with an opening (listed)
    bool HouveRelatorio = false;

    // Full rights for command 092.
    bool PodeExecutar() const;

    // The run of "&Processar" on the first tab: 1211, the company held alone, the engine, the
    // company shared again, 1190 when it went through.
    ResultadoManutencao Executa(const DestinoCopia& destino, bool incluirPrevisao);
    bool EmExecucao() const { return emExecucao_; }

    // The engine, on the company as it is open (the window holds it alone). True when the walk
    // ended and the destination was committed; 1406 when accounts were listed.
    bool TransportaSaldos(const DestinoCopia& destino, bool incluirPrevisao);

private:
    // 5490 while this year's stored mark says its sums are pending (true: refused).
    bool SomatoriaRecusada();
    // 5530 while a month of the destination year is closed (true: refused).
    bool MesFechadoRecusado(const DestinoCopia& destino);
    // The destination account (with centres) after the source's rows were carried: its
    // "00.000" row takes `saldo` (and `previsto` with the option) less what every other row
    // holds; it is added when missing (and listed), unless the source has rows but no "00.000"
    // and nothing is left for one. Rows whose centre is not in `centrosFonte` are listed.
    void AcertaGeral(const std::string& conta, long codigoDestino, double saldo, bool incluirPrevisao, double previsto,
                     const std::set<std::string>& centrosFonte, const std::string& anoDestino);

    Sessao& s_;
    bool emExecucao_ = false;
};

}  // namespace ledra
