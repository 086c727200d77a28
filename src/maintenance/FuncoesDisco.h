#pragma once
// The rules of the disk functions window (`frmCopiar`) that do not belong to one engine: its
// modes, the destination fields and the check of the destination before a run.
#include <string>

#include "maintenance/DestinoCopia.h"

namespace ledra {

class Sessao;

// The window's tabs, by the command that opens them (IndiceSelecao 1, 2, 3).
enum ModoCopia : int { CopiaSaldos = 1, CopiaBasicos = 2, CopiaPlanoDeContas = 3 };

inline constexpr const char* kTituloFuncoesDisco = "Funções de Disco";
inline constexpr const char* kAbasFuncoesDisco[3] = {"&Transportar saldos", "&Dados Básico", "Plano de &Contas"};

// The command whose right governs a tab: 092, 093, 087.
int ComandoDoModo(int modo);

// Leaving the company field: its leading number rounded; below 1 gives `anterior` back, else the
// number as "000".
std::string SaiDaEmpresaDestino(const std::string& texto, const std::string& anterior);
// Leaving the year field: its leading number rounded; 0 to 19 are 2000 to 2019, 20 to 99 1920 to
// 1999; below 1000 or above 2200 gives `anterior` back.
std::string SaiDoAnoDestino(const std::string& texto, const std::string& anterior);

// The destination checked before a run of `modo`: the same company and year for the chart
// (1462), the same company for the basic data (1209), a company missing from the register (1312)
// or not released for this system (1313), a chart year outside 1900 to 2200 (83). Shows the
// message of the first rule broken and answers false.
bool ValidaDestino(Sessao& sessao, int modo, const DestinoCopia& destino);

}  // namespace ledra
