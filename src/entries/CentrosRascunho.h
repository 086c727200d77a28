#pragma once
// The cost-centre split of a draft (table CentroRas: draft, side "D"/"C", centre, amount).
//
// - `ReescalaCentrosRascunho`: a draft's value changed; each side's stored rows, "00.000"
//   included, keep their shares of the side and are applied to the new value, and only the
//   rounding remainder goes to "00.000" (the rule of the stored split of an entry). A side whose
//   rows add up to 0 puts the whole value on "00.000". Both sides are examined.
// - `DistribuicaoRascunho`: the split dialog's sheet of one side (`RasCentro`), on the same
//   sheet layout and commands as the entry card's split (entries/Distribuicao.h), with its own
//   loading from CentroRas, its normalisation and its OK.
//
// Stored amounts are rounded to 2 decimals. Writers here run inside the caller's transaction.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "entries/Distribuicao.h"

namespace ledra {

class Sessao;

inline const char* LetraLadoRascunho(int lado) { return lado == 1 ? "D" : "C"; }

// The stored rows of (draft, side) in key order: centre and amount.
std::vector<std::pair<std::string, double>> LeCentrosRascunho(Sessao& sessao, long rascunho, const std::string& lado);
// Deletes every row of the draft (lado "") or of one side, by the key range of the draft.
void ApagaCentrosRascunho(Sessao& sessao, long rascunho, const std::string& lado);
void IncluiCentroRascunho(Sessao& sessao, long rascunho, const std::string& lado, const std::string& centro,
                          double valor);

// Re-scales both sides to `valor` (no transaction of its own). Answers the number of rows each
// side holds afterwards (index 1 debit, 2 credit; 0 for a side without rows).
std::array<int, 3> ReescalaCentrosRascunho(Sessao& sessao, long rascunho, double valor);

class DistribuicaoRascunho {
public:
    DistribuicaoRascunho();

    // The sheet and the five commands (Inserir, Transferir, Limpar, Distribuir, cell edits) of
    // the card's split, shared.
    DistribuicaoLado Folha{0, 1};
    long Registro = 0;
    int Lado = 1;
    double ValorLancamento = 0;
    bool Alterado = false;

    // Activation: the stored split of (draft, side) on the sheet; a side without a stored split
    // gets the proposal "00.000" with 100 % and the whole value (`Alterado` then set).
    void Ativa(Sessao& sessao, long registro, int lado, double valor);
    // The normalisation ("&Verificar" and OK): "00.000" added when missing (created in the
    // register when the register lacks it), rows of amount 0 other than "00.000" dropped, rows
    // sorted by code, and "00.000" given 100 less the others' percentages (summed to 2 decimals)
    // and the value less the others' amounts.
    void Verifica(Sessao& sessao);
    // "&Excluir": the union of the selected list rows, deleted from the bottom up.
    void Excluir(const std::vector<planilha::Faixa>& faixas);
    // A code listed twice on the sheet (the first one found), or "".
    std::string CodigoRepetido() const;
    // OK: when `Alterado`, normalises and replaces the side's stored rows in one transaction,
    // which finds the draft again first (105 once it is undone when another station deleted it).
    // Returns 0 (stored or nothing to store), the message of a refusal (shown; nothing written),
    // or -1 after a failure reported through RegistraErro (nothing written).
    int Ok(Sessao& sessao);

    std::vector<LinhaDistribuicao> Linhas() const { return Folha.Linhas(); }
};

}  // namespace ledra
