/*
 * Gathers one paragraph for each source that holds something and shows them together in a single
 * message after the run's last words, so several held sources do not open several messages.
 */
#include "core/OrigemNoCaminho.h"

#include <string>
#include <vector>

#include "core/Retencao.h"
#include "core/TextoRetencao.h"
#include "data/ApoioRotinas.h"
#include "platform/Sessao.h"

namespace ledra {

bool MostraFimComOrigemNoCaminho(Sessao& s, const std::string& final, int paragrafo,
                                 const std::vector<OrigemDaExecucao>& origens) {
    std::string paragrafos;
    for (const OrigemDaExecucao& o : origens) {
        const Retencao retencao = RetencaoDoAno(s, o.Empresa, o.Ano, o.Moeda);
        if (retencao.Vazia()) continue;
        // Separates from a paragraph already written, so a skipped first source leaves no blank
        // lines on top.
        if (!paragrafos.empty()) paragrafos += "\n\n";
        paragrafos += TextoDaRetencao(s, paragrafo, retencao, o.Empresa, o.Ano, o.Moeda, o.Onde);
    }
    if (paragrafos.empty()) return false;
    apoio::Mostra(s, kMsgFimComOrigemNoCaminho, final, paragrafos);
    return true;
}

}  // namespace ledra
