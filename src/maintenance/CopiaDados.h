#pragma once
// The copy of the active company's basic registers into another company's management database
// (the disk functions' second tab): standard descriptions, standard histories, standard entries
// (with their splits), the cost-centre register (with its DIRF relations), each by its option.
// "Exatamente igual" empties each destination table it copies into first; otherwise rows with a
// new key are added and the others overwritten. Account codes travel as they stand.
//
// The destination database is held alone (216 when another station has it) and the whole copy is
// one transaction: a failure leaves it as it was (5256). A destination company without a folder
// gets one.
#include <functional>
#include <string>

#include "maintenance/DestinoCopia.h"
#include "maintenance/ExecucaoExclusiva.h"

namespace ledra {

class Sessao;

inline constexpr int kComandoCopiaDados = 93;

struct OpcoesCopiaDados {
    bool Descricoes = false;          // "&1. Descritivos do Plano / Lotes"
    bool Historicos = false;          // "&2. Históricos padrão"
    bool LancamentosPadrao = false;   // "&3. Lançamentos padrão"
    bool CentrosPadrao = false;       // "&4. Incluir relacionamento em centros" (with 3)
    bool Centros = false;             // "&5. Centros de Custo"
    bool RelacaoDirf = false;         // "&6. Incluir relacionamento DIRF" (with 5)
    bool Exato = false;               // "E&xatamente igual."
};

class CopiaDados {
public:
    explicit CopiaDados(Sessao& sessao);

    BarraProgresso DesenhaProgresso;
    std::function<bool()> FechaJanelas;

    bool PodeExecutar() const;
    bool EmExecucao() const { return emExecucao_; }

    // "&Processar" on the second tab: 1242, the company held alone, the copy, the company shared
    // again, 1190 when it went through.
    ResultadoManutencao Executa(int empresa, const OpcoesCopiaDados& opcoes);

    // The engine, on the company as it is open. True when the destination was committed.
    bool CopiaDadosBasicos(int empresa, const OpcoesCopiaDados& opcoes);

private:
    Sessao& s_;
    bool emExecucao_ = false;
};

}  // namespace ledra
