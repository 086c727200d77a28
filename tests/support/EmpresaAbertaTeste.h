#pragma once
// A small company opened as the start-up leaves it, for the tests of the accounting routines: a
// session on a temporary data root with scripted messages and recorded errors, the general set
// open, company 7 in Empresas with its Fontes row, and its chart, journal and management
// databases of 2024, slot 0, open and seeded with the default records (root account 1 "10000",
// centres "00" and "00.000", the cover of batch 0 of March). The active month is March.
//
// Helpers add rows by field position; tests empty a table first when they need it bare.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {

class EmpresaAbertaTeste : public ::testing::Test {
protected:
    static constexpr int kEmpresa = 7;
    static constexpr int kAno = 2024;

    void SetUp() override;
    void TearDown() override;

    // Deletes every row of a table.
    static void Esvazia(db::Tabela& t);
    // Adds a row with the given fields (position, value); the others keep their defaults.
    static void Insere(db::Tabela& t, const std::vector<std::pair<int, db::Valor>>& campos);

    // An account of the chart: internal code, reduced code, number, description as typed (the
    // indentation and the sort key are made here), type "A"/"S".
    void IncluiConta(long codigo, const std::string& reduzido, const std::string& conta,
                     const std::string& descricao, const std::string& tipo);
    // A batch cover.
    void IncluiCapa(int mes, int lote);
    // A cost centre of the register.
    void IncluiCentro(const std::string& centro);
    // A journal line; answers its entry number.
    long IncluiLancamento(int mes, int dia, int lote, long debite, long credite, double valor = 100.0);
    // The same two on the tables of another session (another station's, inside its write).
    static void IncluiConta(Sessao& s, long codigo, const std::string& reduzido, const std::string& conta,
                            const std::string& descricao, const std::string& tipo);
    static long IncluiLancamento(Sessao& s, int mes, int dia, int lote, long debite, long credite,
                                 double valor = 100.0);

    // For a child process after a fork: a session of its own on the same root and company (2024,
    // slot 0), every question answered Yes by `m`, with the general set and the company's files
    // open, as another process of this station would hold them. False when they do not open.
    bool AbreSessaoOutroProcesso(Sessao& s, ServicoMensagensRoteiro& m) const;
    // `corpo` on that session of a child process, with no byte allowed to be written (a full disk,
    // or a kill in a first write): the child's exit status, what `corpo` answered (1 when the
    // session did not open). This session's files are closed by the caller first.
    int SemEscritaEmOutroProcesso(const std::function<int(Sessao&)>& corpo) const;

    db::Tabela& Plano() { return *sessao->Fonte.TabPlano; }
    std::vector<int> Mensagens() const { return mensagens.Numeros(); }

    RaizTemporaria raiz;
    ServicoMensagensRoteiro mensagens;
    RegistroErrosMemoria erros;
    TerminadorTeste fim;
    std::unique_ptr<Sessao> sessao;
};

}  // namespace ledra::teste
