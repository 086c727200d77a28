#include "core/RecusaNoCaminho.h"

#include <string>
#include <vector>

#include "core/Retencao.h"
#include "core/TextoRetencao.h"
#include "core/Textos.h"
#include "core/TextosCaminho.h"
#include "data/ApoioRotinas.h"
#include "platform/Sessao.h"

namespace ledra {

bool RecusaNoCaminho(Sessao& s, int numero, int empresa, int ano, int moeda, const std::string& onde,
                     bool assumeAntigo) {
    const Retencao retencao = RetencaoDoAno(s, empresa, ano, moeda, assumeAntigo);
    if (retencao.Vazia()) return false;
    apoio::Mostra(s, numero, DescreveRetencao(retencao, ano), onde + CaminhoDaRetencao(s, retencao, empresa, ano, moeda));
    return true;
}

namespace {

// `final`, then paragraph `paragrafo` (what `retencao` holds, the way), as 5887; `antes`: the
// paragraph first (a refusal over a hold: the way to finish is what the person does first, and the
// refusal's own advice may not hold once it is done).
bool MostraFimNoCaminho(Sessao& s, const std::string& final, int paragrafo, const Retencao& retencao,
                        bool antes = false) {
    if (retencao.Vazia()) return false;
    const std::string texto = TextoDaRetencao(s, paragrafo, retencao, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    if (antes) apoio::Mostra(s, kMsgArquivoGeradoNoCaminho, texto, final);
    else apoio::Mostra(s, kMsgArquivoGeradoNoCaminho, final, texto);
    return true;
}

}  // namespace

bool MostraArquivoNoCaminho(Sessao& s, const std::string& final) {
    return MostraFimNoCaminho(s, final, kMsgArquivoNoCaminho, RetencaoDoAno(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual));
}

bool MostraArquivoNoCaminho(Sessao& s, const std::string& final, const Retencao& retencao) {
    return MostraFimNoCaminho(s, final, kMsgArquivoNoCaminho, retencao);
}

bool MostraRecusaArquivoNoCaminho(Sessao& s, const std::string& recusa) {
    return MostraFimNoCaminho(s, recusa, kMsgRecusaArquivoNoCaminho,
                              RetencaoDoAno(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual), true);
}

}  // namespace ledra
