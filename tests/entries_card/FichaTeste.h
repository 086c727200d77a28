#pragma once
// Company 7, March 2024 (31 days), user 0012, with a small chart for the entry card:
//   1 "1" (the root, synthetic), 2 "1.1" synthetic, 5 "1.1.1" synthetic (reduced 10015),
//   3 "1.1.1.01.0001" Caixa (10020), 4 "1.1.1.01.0002" Bancos (10030, takes centres, balance rows
//   "00.000", "01.001", "01.002", "01.003"), 6 "1.1.1.01.0004" Reservada (10040, marked),
//   7 "1.1.1.01.0005" Fornecedores (10050).
// Centres 01.001 to 01.004 are registered (01.004 has no balance row of Bancos). Batch 7 of March
// is a multiple-entry batch, batch 8 a simple one.
#include <gtest/gtest.h>

#include <string>

#include "entries/ConfiguracaoUsuario.h"
#include "entries/Ficha.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/SaldosTeste.h"

namespace ledra::teste {

class FichaTeste : public EmpresaAbertaTeste {
protected:
    static constexpr long kCaixa = 3, kBancos = 4, kSintetica = 5, kReservada = 6, kFornecedores = 7;

    void SetUp() override;

    // Sets one field of an account's chart row.
    void DefineConta(long codigo, int campo, const db::Valor& valor);
    // An account's debit / credit of March, and a centre row's debit of March.
    double DebitoMarco(long codigo);
    double CreditoMarco(long codigo);
    double DebitoCentroMarco(long codigo, const std::string& centro);
    // The stored split rows of an entry: "D:01.001=33.33;..." in key order.
    std::string Divisao(long registro);
    long ContaLancamentos();
    // A batch cover with its kind.
    void Capa(int lote, const std::string& partida);
    ConfiguracaoUsuario& Config();
};

}  // namespace ledra::teste
