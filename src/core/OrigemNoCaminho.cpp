#include "core/OrigemNoCaminho.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/CaminhoDoRegistro.h"
#include "core/RegistroCaminhos.h"
#include "data/ApoioRotinas.h"
#include "platform/Sessao.h"

namespace ledra {

bool MostraFimComOrigemNoCaminho(Sessao& s, const std::string& final, int paragrafo,
                                 const std::vector<OrigemDaExecucao>& origens) {
    struct Parte {
        const OrigemDaExecucao* origem;
        RestoRegistro resto;
        CaminhoDeVolta caminho;
        std::string descricao;
    };
    std::vector<Parte> partes;
    for (const OrigemDaExecucao& o : origens) {
        RestoRegistro resto = RestoDoRegistro(s, o.Empresa, o.Ano, o.Moeda);
        if (!resto.Algum()) continue;
        CaminhoDeVolta c = CaminhoDoRegistro(s, kMsgFimComOrigemNoCaminho, o.Empresa, o.Ano, o.Moeda, resto);
        const std::string descricao = DescreveRestoRegistro(resto, o.Ano);
        partes.push_back({&o, std::move(resto), std::move(c), descricao});
    }
    if (partes.empty()) return false;
    // The box's text with the way of part `i` as `via`, the others' as they read now.
    auto texto = [&](size_t i, const std::string& via) {
        std::string paragrafos;
        for (size_t j = 0; j < partes.size(); ++j) {
            const Parte& p = partes[j];
            if (j > 0) paragrafos += "\n\n";
            paragrafos += TextoDaMensagem(s, paragrafo, p.descricao, p.origem->Onde + (j == i ? via : p.caminho.Texto),
                                          p.resto.Arquivo.string());
        }
        return paragrafos;
    };
    for (size_t i = 0; i < partes.size(); ++i)
        GravaListaAposApuracao(s, partes[i].caminho, [&](const std::string& via) {
            return TextoDaMensagem(s, kMsgFimComOrigemNoCaminho, final, texto(i, via));
        });
    apoio::Mostra(s, kMsgFimComOrigemNoCaminho, final, texto(partes.size(), ""));
    for (const Parte& p : partes) MostraRelatorioAposApuracao(s, p.caminho);
    return true;
}

}  // namespace ledra
