/*
 * Judges the current journal row by two seeks in the session's journal: first for the entry
 * itself, then, only if it is not held, for a held closing of its month. A hit on the second
 * writes the entry into the hold. The result carries a message number and three texts, which Texto
 * later turns into a sentence.
 */
#include "core/RetencaoNaGravacao.h"

#include <optional>

#include "core/LancamentoAposApuracao.h"
#include "core/Retencao.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

namespace lan = db::campos::Lancamentos;

constexpr int kMsgRetido = 6005;
constexpr int kMsgRetidoAgora = 6006;

// Null reads as 0, so a row without a batch is never taken for batch 995.
long Numero(const db::Tabela& t, int campo) {
    const db::Valor v = t.Campo(campo);
    return v.Nulo() ? 0 : static_cast<long>(v.ComoLong());
}

}  // namespace

std::string NomeDoRetido(long registro, int dia, int mes, int ano, double valor) {
    return Format(registro, "000000") + " de " + Format(dia, "00") + "/" + Format(mes, "00") + "/" +
           std::to_string(ano) + ", valor " + Format(valor, "#,##0.00");
}

std::string RetencaoNaGravacao::Texto(Sessao& s) const {
    if (!Mensagem) return {};
    return s.Mensagens ? s.Mensagens->TextoMensagem(Mensagem, Texto1, Texto2, Texto3)
                       : MontaTextoMensagem(Mensagem, Texto1, Texto2, Texto3);
}

RetencaoNaGravacao JulgaRetencao(Sessao& s, bool contabilizar) {
    RetencaoNaGravacao r;
    const db::Tabela& t = *s.Fonte.TabLancamentos;
    if (Numero(t, lan::Lote) != kLoteAposApuracao) return r;
    LancamentoRetido l;
    l.Registro = Numero(t, lan::Registro);
    l.Mes = static_cast<int>(Numero(t, lan::Mes));
    std::optional<LancamentoRetido> retido = LancamentoRetidoNaSessao(s, l.Registro);
    if (!retido) {
        // No held closing for the month leaves the entry free, and nothing has been written.
        if (!ApuracaoRetidaNaSessao(s, l.Mes)) return r;
        l.Dia = static_cast<int>(Numero(t, lan::Dia));
        l.Debito = Numero(t, lan::Debite);
        l.Credito = Numero(t, lan::Credite);
        const db::Valor v = t.Campo(lan::Valor);
        l.Valor = v.Nulo() ? 0.0 : v.ComoDouble();
        // Kept because the entry itself stays unposted: this flag alone remembers that posting was
        // asked for.
        l.Contabilizado = contabilizar;
        GravaLancamentoRetido(s, l);
        retido = l;
        r.RetidoAgora = true;
    }
    r.Retido = true;
    // Held earlier and merely saved: no posting was refused, so Retido is true with no message.
    if (!r.RetidoAgora && !contabilizar) return r;
    r.Mensagem = r.RetidoAgora ? kMsgRetidoAgora : kMsgRetido;
    // Named as it stands: a held entry changed by hand since is named as the person now sees it.
    const db::Valor v = t.Campo(lan::Valor);
    r.Texto1 = NomeDoRetido(l.Registro, static_cast<int>(Numero(t, lan::Dia)), l.Mes, s.AnoAtual,
                            v.Nulo() ? 0.0 : v.ComoDouble());
    r.Texto2 = Format(l.Mes, "00") + "/" + std::to_string(s.AnoAtual);
    // Taken from the hold, not from `contabilizar`: an entry held unposted still reads "sem
    // contabilizar" when posting is now tried.
    r.Texto3 = retido->Contabilizado ? "contabilizado" : "sem contabilizar";
    return r;
}

}  // namespace ledra
