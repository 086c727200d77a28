#pragma once
// A data root ready for the start-up: companies 7 and 9 in Empresas, a currency file with slots
// 0 ("R$") and 1 ("US$"), the preference file of user "TEST" with the key 03/2024-007, and a
// hand-off file in the program folder naming the root, user "TEST" ("Usuário Teste"), full
// command rights and companies 7 and 9 released to slot 1. `Inicia` runs the start-up on a
// session with scripted messages, a throwing terminator and the scripted main window.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/JanelaEsperaGravacao.h"
#include "platform/Sessao.h"
#include "shell/JanelaPrincipalFalsa.h"
#include "support/EmpresaTeste.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {

class InicioTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs IniciaSistema; false when the start-up ended the program (SistemaEncerrado, whose
    // exit code is kept in codigoSaida).
    bool Inicia();
    int codigoSaida = 0;
    // The waiting window the start-up's session gets (none when null).
    JanelaEsperaGravacao* esperaGravacao = nullptr;

    // Rights: "L" for every command, the companies released to `slot`.
    static std::string Direitos(std::initializer_list<int> empresas, int slot = 1);
    // Writes the hand-off file as the launcher does.
    void GravaEmUso(const std::string& direitos, const std::string& bit = "1");
    std::filesystem::path EmUso() const { return raiz.Programa() / "EmUso.Txt"; }
    std::filesystem::path Preferencias() const { return raiz.Raiz() / "Usuarios" / "LedraT.EST"; }
    // Writes the preference file of user TEST with this session key.
    void GravaPreferencias(const std::string& chave);
    // Runs `passo` on a session of its own with the general set open (to seed tables).
    void ComGeral(const std::function<void(Sessao&)>& passo);
    // Writes field `campo` of company `empresa`'s Fontes row (created when missing).
    void DefineFontes(int empresa, int campo, const std::string& valor);
    // Company `empresa` as a former program left it: Fontes.SomaPendente "S" and no sums-pending
    // mark of any year, so that its first opening takes the marks from that flag.
    void SomaPendenteAntiga(int empresa);

    RaizTemporaria raiz;
    ServicosTeste servicos;
    std::unique_ptr<Sessao> sessao;
    std::unique_ptr<JanelaPrincipalFalsa> janela;
};

}  // namespace ledra::teste
