/*
 * Both checks only detect and report text that Windows-1252 lacks; they change nothing, so the
 * caller must stop the write itself.
 */
#include "platform/TextosConfiguracao.h"

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"

namespace ledra {

int RecusaTextoForaDaConfiguracao(Sessao& s, const std::vector<TextoCaixa>& caixas) {
    for (size_t i = 0; i < caixas.size(); ++i) {
        const std::string fora = texto::ForaDoWindows1252(caixas[i].texto);
        if (fora.empty()) continue;
        if (s.Mensagens) s.Mensagens->MostraMensagem(kMensagemCaixaForaDaConfiguracao, caixas[i].caixa, fora);
        // Position 0 is a refusal too: with two boxes and the first one bad, this answers 0, so
        // test against -1.
        return static_cast<int>(i);
    }
    return -1;
}

bool RecusaModeloForaDaConfiguracao(Sessao& s, const std::string& caminho) {
    const std::string fora = texto::ForaDoWindows1252(caminho);
    if (fora.empty()) return false;
    // Without a message service the path is still refused, only silently.
    if (s.Mensagens) s.Mensagens->MostraMensagem(kMensagemModeloForaDaConfiguracao, caminho, fora);
    return true;
}

}  // namespace ledra
