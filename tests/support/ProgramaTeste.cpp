/*
 * Builds what the program reads at start-up, in order: the companies through a prepared session,
 * the currency file, the user's preferences through a second session, and the hand-off file. Each
 * session lives in its own block, so the first is gone before the second starts. The first company
 * of the list is the one the preferences select.
 */
#include "support/ProgramaTeste.h"

#include <cstdio>

#include "data/Abertura.h"
#include "data/Preferencias.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "shell/EmUso.h"
#include "support/EmpresaTeste.h"

namespace ledra::teste {

bool PreparaRaizPrograma(const RaizTemporaria& raiz, const std::vector<std::pair<int, std::string>>& empresas,
                         const std::string& direitos) {
    if (empresas.empty()) return false;
    {
        // Declared before the session so that it outlives it.
        ServicosTeste preparo;
        Sessao s;
        PreparaSessao(s, raiz, preparo);
        if (!AbreGeral(s, false)) return false;
        for (const auto& [codigo, nome] : empresas) IncluiEmpresa(s, codigo, nome);
        FechaGeral(s);
    }
    // Six lines describe the real; the other 54 stay a single blank.
    std::vector<std::string> moedas(60, " ");
    const char* real[] = {"R$", "Real", "Reais", "Centavo", "Centavos", " "};
    for (size_t i = 0; i < 6; ++i) moedas[i] = real[i];
    if (!texto::GravaArquivoTexto(raiz.Raiz() / "Geral" / "Moedas.Txt", moedas)) return false;
    {
        Sessao s;
        raiz.Prepara(s);
        s.CodigoUsuario = "TEST";
        char chave[16];
        // Company 7 gives "03/2024-007".
        std::snprintf(chave, sizeof chave, "03/2024-%03d", empresas.front().first);
        s.PreferenciasUsuario[1] = chave;
        // Entries 2 to 10 all hold the data folder, ending with the separator.
        for (int i = 2; i <= 10; ++i) s.PreferenciasUsuario[static_cast<size_t>(i)] = (raiz.Dados() / "").string();
        GravaPreferencias(s);
    }
    DadosEmUso dados;
    dados.pastaRaiz = (raiz.Raiz() / "").string();
    dados.codigoUsuario = "TEST";
    dados.nomeUsuario = "Usuário Teste";
    dados.direitos = direitos;
    dados.bitUsuario = "1";
    GravaArquivoEmUso(raiz.Programa() / "EmUso.Txt", dados);
    return true;
}

}  // namespace ledra::teste
