#pragma once
// The copy of the active chart of accounts into another company or year (the disk functions'
// third tab): the whole chart, with the amounts the options keep and, with the fourth option,
// its centre balance rows; or only the referential account of each destination account with the
// same number.
//
// The destination chart file is held alone and every change is one transaction: the full copy
// drops the destination's "Plano" and "Centros", creates them again and fills them, so a failure
// leaves the destination byte for byte as it was. The classification fields (the two natures)
// travel whatever the options say, as the aggregation text and the referential account do. An
// account copied without its centre rows gets the centre flag "N", so that the posting does not
// look for rows that are not there. When the destination's journal of that year and slot holds
// posted entries the copy asks first (5251), since their balances would no longer match. A copy
// that carries amounts (any of the first three options not ticked) is refused while this year's
// sums are pending (5536, naming the company and year): the synthetic accounts' amounts are the
// sums, and stale ones would arrive as they are. The full copy is refused while a month of the
// destination's year and slot is closed (5534, naming the company, year and months), whatever
// the options: the replaced chart holds that month's figures. The months are read before the
// questions and again inside the write's transaction, where another station's padlock can no
// longer change them before the commit.
#include <functional>
#include <string>

#include "maintenance/DestinoCopia.h"
#include "maintenance/ExecucaoExclusiva.h"

namespace ledra {

class Sessao;

inline constexpr int kComandoCopiaPlano = 87;

struct OpcoesCopiaPlano {
    bool ZerarMovimentos = true;  // "&1. Zerar movimentos D/C"
    bool ZerarPrevistos = true;   // "&2. Zerar valores previstos"
    bool ZerarSaldos = true;      // "&3. Zerar saldos iniciais"
    bool CopiarCentros = false;   // "&4. Copiar centros de custo relacionados"
};

class CopiaPlano {
public:
    explicit CopiaPlano(Sessao& sessao);

    BarraProgresso DesenhaProgresso;
    std::function<bool()> FechaJanelas;
    // Tests only: called after each account written (k from 1); an exception fails the copy.
    std::function<void(long k)> AposConta;

    bool PodeExecutar() const;
    bool EmExecucao() const { return emExecucao_; }

    // "&Processar" on the third tab: 1210, the company held alone, the copy (the referential
    // accounts only when `soReferenciais`), the company shared again, 1190 when it went through;
    // amounts carried from a year that holds closings or entries of a way back end with 5915
    // instead (1190, what is held, the way, and to copy again once it ends: 5919).
    ResultadoManutencao Executa(const DestinoCopia& destino, const OpcoesCopiaPlano& opcoes, bool soReferenciais);

    // The engines, on the company as it is open. True when the destination was committed.
    bool CopiaPlanoContas(const DestinoCopia& destino, const OpcoesCopiaPlano& opcoes);
    bool CopiaContasReferenciais(const DestinoCopia& destino);

private:
    // 5536 (true: refused) while amounts would travel and this year's stored mark says its sums
    // are pending.
    bool SomatoriaRecusada(const OpcoesCopiaPlano& opcoes);
    // 5534 (true: refused) while a month of the destination's year and slot is closed.
    bool MesFechadoRecusado(const DestinoCopia& destino);
    bool Falha(const std::exception& e, const std::string& caminho);

    Sessao& s_;
    bool emExecucao_ = false;
};

}  // namespace ledra
