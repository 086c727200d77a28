#pragma once
// The transport of the active year's balances into the chart of the next year (the disk
// functions' first tab): every account's closing balance becomes the destination account's
// opening balance, and with the option its month-12 budget the destination's month-1 budget; the
// same for each centre row, a centre row the destination account lacks being added to it (and
// listed in the report); a destination account with centres whose source account has none gets
// the balance in its "00.000" row (added and listed when missing), so that the next year's
// summing, which takes such an account's opening from its rows, keeps it; an account the
// destination lacks altogether is added with its centre rows; an account found by only one of its
// keys (number or reduced code) is listed in the company's error report after the person agreed
// to go on (1212).
//
// The destination chart file is held alone for the whole run (216 when another station has it;
// nothing changes) and every change is one transaction: a failure, or No to 1212, leaves it as
// it was. An added account whose internal code the destination already uses stops the run with
// 5250 naming it.
#include <functional>
#include <string>

#include "maintenance/DestinoCopia.h"
#include "maintenance/ExecucaoExclusiva.h"

namespace ledra {

class Sessao;

inline constexpr int kComandoTransporte = 92;

class Transporte {
public:
    explicit Transporte(Sessao& sessao);

    BarraProgresso DesenhaProgresso;
    // Closes the other windows before the run (false: one stayed open).
    std::function<bool()> FechaJanelas;

    // State of the last run.
    long ContasLidas = 0;
    long ContasParciais = 0;  // found by one key only (listed in the report)
    long CentrosIncluidos = 0;  // centre rows added to destination accounts (listed)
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
    // The destination account has centres and the source account none: its "00.000" row (added
    // when missing, and listed) takes the closing balance less what its other rows' openings
    // hold, and likewise the January budget when it is carried.
    void TransportaParaGeral(const std::string& conta, long codigoDestino, double saldo, bool incluirPrevisao,
                             double previsto, const std::string& anoDestino);

    Sessao& s_;
    bool emExecucao_ = false;
};

}  // namespace ledra
