#pragma once
// The record of the entry shown on an entry card: one journal entry of a batch, as the card loads,
// edits, checks and saves it. Sides are indexed 1 (debit) and 2 (credit), history lines 1 to 4
// (1 and 2 debit, 3 and 4 credit); element 0 is never used. The hand-over record of the split
// dialog, the entry options dialog and the standard entries register has the same type.
#include <array>
#include <string>

namespace ledra {

struct DadosFicha {
    long Registro = 0;         // entry number; 0 = no stored entry
    int Mes = 0;               // month of the entry (the card's month, never changed by a load)
    int Dia = 0;
    int Lote = 0;              // the card's batch, never changed by a load
    std::string Documento;
    std::string DebCred;       // "D", "C", "A"; empty counts as both sides
    std::array<long, 3> Codigo{};              // internal account code per side (Plano.Código); 0 none
    std::array<std::string, 3> Descricao{};    // account description, trimmed
    std::array<std::string, 3> Conta{};        // account number with its mask
    std::array<std::string, 3> Reduzido{};
    std::array<bool, 3> FlagCentro{};          // the side's account takes a cost-centre split
    std::array<bool, 3> ContaMarcada{};        // the account is marked for deletion (reserved)
    std::array<bool, 3> ContaSintetica{};
    std::array<std::string, 5> Historico{};    // 1..4
    double Valor = 0;
    // The value box holds a text that is not an amount (letters among the digits): the save is
    // refused with "Valor inválido." until it is typed again.
    bool ValorInvalido = false;
    bool Contabilizado = false;
    bool Deletado = false;
    std::string Partida;       // the batch kind: "S" simple, "M" multiple (the card's batch)
};

// The side of a history line: lines 1 and 2 belong to side 1, lines 3 and 4 to side 2.
inline int LadoDoHistorico(int linha) { return linha / 3 + 1; }
// The side letter: "D" for side 1, "C" for side 2.
inline const char* LetraLado(int lado) { return lado == 1 ? "D" : "C"; }

}  // namespace ledra
