#pragma once
// A company's chart and journal on a temporary folder, opened straight from the catalogue (no
// default records), with helpers to write accounts, centre rows and journal entries and to take
// a picture of every balance row. For the tests of posting, month balances and the budget copy.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/CatalogoTabelas.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RaizTemporaria.h"
#include "support/SaldosTeste.h"

namespace ledra::teste {

using Divisao = std::vector<std::pair<std::string, double>>;  // centre, value

class ContabilTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds an account: the next internal code, its number, type "S"/"A", nature and centre flag;
    // every amount 0. Returns the internal code.
    long Conta(const std::string& numero, const std::string& tipo, const std::string& natureza = "D",
               const std::string& flagCentro = "N");
    // Adds the account's row for `centro`, every amount 0.
    void Centro(long conta, const std::string& centro);
    // Writes one field of the account's chart row / of its centre row.
    void DefinePlano(long conta, int campo, const db::Valor& valor);
    void DefineCentro(long conta, const std::string& centro, int campo, const db::Valor& valor);

    // Adds a journal entry (flag "N") with its splits; returns its number. A side's split flag is
    // "S" when it has split rows, unless forced.
    long Lancamento(int mes, const std::string& debCred, long debite, long credite, double valor,
                    const Divisao& divDebito = {}, const Divisao& divCredito = {});
    // Puts Fonte.TabLancamentos on the entry.
    void Posiciona(long registro);
    std::string Flag(long registro);

    double Plano(long conta, int campo);
    // NaN-free read of a centre row's field; the row must exist.
    double CentroValor(long conta, const std::string& centro, int campo);
    bool TemCentro(long conta, const std::string& centro);
    std::string FlagCentro(long conta);

    FotoSaldos Fotografa();

    RaizTemporaria raiz;
    ServicoMensagensRoteiro mensagens;
    RegistroErrosMemoria erros;
    Sessao s;
    long proximoCodigo = 1;
};

// Field positions of a month's debit and credit columns.
constexpr int DebPlano(int m) { return db::PosicaoMesPlano(m, db::ColunaMes::Debito); }
constexpr int CredPlano(int m) { return db::PosicaoMesPlano(m, db::ColunaMes::Credito); }
constexpr int DebCentro(int m) { return db::PosicaoMesSaldoCentros(m, db::ColunaMes::Debito); }
constexpr int CredCentro(int m) { return db::PosicaoMesSaldoCentros(m, db::ColunaMes::Credito); }

}  // namespace ledra::teste
