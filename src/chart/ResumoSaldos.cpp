#include "chart/ResumoSaldos.h"

#include <exception>
#include <string>

#include "chart/SomatoriaPendente.h"
#include "core/Numeros.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace ledra {

namespace {

namespace plano = db::campos::Plano;
namespace fnt = db::campos::Fontes;

int Digito(const std::string& texto, size_t posicao) {
    if (posicao >= texto.size()) return 0;
    const char c = texto[posicao];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}
}  // namespace

AvisoGrupos AvisoDosGrupos(double comparado1, double comparado2, bool somatoriaPendente) {
    if (comparado1 + comparado2 == 0) return AvisoGrupos::Nenhum;
    if (somatoriaPendente) return AvisoGrupos::ExecutarSomatoria;
    if (comparado1 == comparado2) return AvisoGrupos::Iguais;
    return AvisoGrupos::Diferentes;
}

ResumoGrupos LeResumoGrupos(Sessao& s) {
    ResumoGrupos r;
    try {
        db::Tabela& fontes = *s.TabFontes;
        fontes.Index("PrimaryKey");
        fontes.Seek("=", {db::Valor(s.FonteAtual)});
        if (!fontes.NoMatch()) {
            const std::string grupos = fontes.Campo(fnt::Grupos).ComoTexto();
            r.grupoAtivo = Digito(grupos, 0);
            r.grupoPassivo = Digito(grupos, 1);
        }
    } catch (const db::LeituraRecusada&) {
        throw;  // kept out by another station's save: no summary, never one of empty groups
    } catch (const std::exception&) {
    }

    // A group whose top account the company declared asset, liability or equity (SPED 01, 02 or
    // 03) is set beside the asset or the liability group: equity kept as a group of its own.
    int comparados = 0;
    double* comparadoAtivo = nullptr;
    double* comparadoPassivo = nullptr;
    double juntoAtivo = 0, juntoPassivo = 0;
    for (int g = 1; g <= 9; ++g) {
        LinhaGrupo& linha = r.linhas[static_cast<size_t>(g - 1)];
        linha.grupo = g;
        linha.descricao = kGrupoInexistente;
        int natureza = 0;
        try {
            if (LocalizaConta(s, db::Valor(std::to_string(g)), 1, true)) {
                const db::Tabela& plano = *s.Fonte.TabPlano;
                linha.saldo = plano.Campo(plano::SaldoInicial).ComoDouble();
                linha.descricao = plano.Campo(plano::Descricao).ComoTexto();
                const db::Valor n = plano.Campo(plano::NaturezaSped);
                if (!n.Nulo() && (n.ComoDouble() == 1 || n.ComoDouble() == 2 || n.ComoDouble() == 3))
                    natureza = static_cast<int>(n.ComoDouble());
            }
        } catch (const db::LeituraRecusada&) {
            throw;  // never a group shown missing, with a balance of zero, for a read that failed
        } catch (const std::exception&) {
        }
        if (g == r.grupoAtivo || g == r.grupoPassivo) {
            linha.destacada = true;
            // Kept in group order, the lower group first.
            double& comparado = ++comparados == 1 ? r.comparado1 : r.comparado2;
            comparado = linha.saldo;
            (g == r.grupoAtivo ? comparadoAtivo : comparadoPassivo) = &comparado;
        } else if (natureza != 0) {
            linha.destacada = true;
            (natureza == 1 ? juntoAtivo : juntoPassivo) += linha.saldo;
        }
    }
    if (comparadoAtivo) *comparadoAtivo += juntoAtivo;
    if (comparadoPassivo) *comparadoPassivo += juntoPassivo;
    try {
        r.comparado1 = Arredondado(r.comparado1, 2);
        r.comparado2 = Arredondado(r.comparado2, 2);
    } catch (const std::exception&) {
    }
    // The stored mark, not the session's copy: another station may have made the sums stale since
    // this one opened the year, and the line would then compare stale sums without saying so.
    r.aviso = AvisoDosGrupos(r.comparado1, r.comparado2, SomatoriaPendenteGravada(s));
    return r;
}

}  // namespace ledra
