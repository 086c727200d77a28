#pragma once
// A session on a temporary data root, as the start-up leaves it: scripted messages, recorded
// errors, a terminator that throws, the month names of the message catalogue, the general and
// basic databases open and the row of company 7 in Empresas. The active period is March 2012,
// currency slot 0. The company's own databases are not opened: tests call AbreFonte.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {

inline constexpr int kEmpresaTeste = 7;
inline constexpr const char* kNomeEmpresaTeste = "Empresa Sete Comércio Ltda";

// The services a test session talks through.
struct ServicosTeste {
    ServicoMensagensRoteiro mensagens;
    RegistroErrosMemoria erros;
    TerminadorTeste fim;
};

// Points the session at the data root and its services, loads the month names from the message
// catalogue and sets company 7, March 2012, slot 0.
void PreparaSessao(Sessao& sessao, const RaizTemporaria& raiz, ServicosTeste& servicos);

// Adds the Empresas row of a company with its name (other fields without value).
void IncluiEmpresa(Sessao& sessao, int codigo, const std::string& nome);

class EmpresaTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the company and general sets and drops the connection (so that a child process
    // may start from a clean state, or a file may be checked from outside).
    void FechaTudo();
    // Opens the general set again after FechaTudo.
    void ReabreGeral();

    RaizTemporaria raiz;
    ServicosTeste servicos;
    std::unique_ptr<Sessao> sessao;
};

}  // namespace ledra::teste
