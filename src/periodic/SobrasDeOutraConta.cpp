/*
 * Picks out unposted entries that a closing made again has left moving the wrong account, and
 * words what to do with each. SobrasDeOutraConta does the selecting, and its result is what
 * RecusaSobrasDeOutraConta turns into a message. Both read the closings for the session's current
 * company, year and currency slot, so these must not change between the two calls.
 * OQueCabeAoRetido stands apart: it reads no table and works from the entry's measure and the two
 * account numbers it is given.
 */
#include "periodic/SobrasDeOutraConta.h"

#include <cmath>
#include <map>

#include "core/Datas.h"
#include "core/DiarioApuracoes.h"
#include "core/GrupoApuracao.h"
#include "core/LancamentoAposApuracao.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

std::string Data(int dia, int mes, int ano) {
    return Format(dia, "00") + "/" + Format(mes, "00") + "/" + std::to_string(ano);
}

std::string NumeroConta(Sessao& s, long codigo) {
    if (codigo <= 0) return {};
    // A successful search leaves the chart on the account's row, which the next line reads, so the
    // chart's current row moves. A code not in the chart is shown as its own digits, so the text
    // still names something.
    if (!LocalizaConta(s, db::Valor(codigo), 3, true)) return std::to_string(codigo);
    return TiraEspacos(s.Fonte.TabPlano->Campo(db::campos::Plano::Conta).ComoTexto());
}

// "O lançamento 000012 de 31/03/2024 (débito 2.1, crédito 2.2, 1.000,00)", as the way's texts name it.
std::string NomeLancamento(Sessao& s, const LancamentoRetido& l) {
    std::string contas;
    // A side with code 0 is left out along with its comma: debit 0 and credit 2.2 give "(crédito
    // 2.2, 1.000,00)".
    if (l.Debito) contas += "débito " + NumeroConta(s, l.Debito);
    if (l.Credito) contas += std::string(contas.empty() ? "" : ", ") + "crédito " + NumeroConta(s, l.Credito);
    return "O lançamento " + Format(l.Registro, "000000") + " de " + Data(l.Dia, l.Mes, s.AnoAtual) + " (" + contas +
           ", " + Format(Arredondado(std::fabs(l.Valor), 2), "#,##0.00") + ")";
}

// "a" and "b" joined by ".\n": one entry a line.
std::string PorLinha(const std::vector<std::string>& linhas) {
    std::string r;
    // The separator goes before each line except the first, so the last one ends without a stop
    // and an empty list gives an empty text.
    for (const std::string& l : linhas) r += (r.empty() ? "" : ".\n") + l;
    return r;
}

}  // namespace

// The order of the tests matters: the measure decides first, and only an entry with neither
// measure is judged by ContaMedida. What passes all three tests gets both pieces of advice.
std::string OQueCabeAoRetido(const LancamentoRetido& h, const std::string& antiga, const std::string& nova) {
    const std::string antes = "antes de fazer de novo a apuração de um mês seguinte";
    const std::string duasVezes = "contabilizado como está, ele levaria o resultado duas vezes, pois a apuração agora "
                                  "o traz para a conta " + nova;
    const std::string troca = "troque nele a conta " + antiga + " pela conta " + nova + " e contabilize-o";
    if (h.Medida == MedidaResultado) return "Ele levava adiante o resultado: elimine-o " + antes + "; " + duasVezes;
    if (h.Medida == MedidaSaldo)
        return "Ele levava adiante o que restava na conta " + antiga + ": elimine-o " + antes + "; " + duasVezes;
    if (!h.ContaMedida) return "Ele tem valor fixo (um dividendo, por exemplo): " + troca + " " + antes;
    // Held without a measure the closing could weigh (one side only, or a closing of more than one
    // destination): the person knows which it is.
    return "Se ele leva adiante o resultado, elimine-o (" + duasVezes + "); se tem valor fixo (um dividendo, por "
           "exemplo), " + troca + ". Faça isso " + antes;
}

std::vector<LancamentoRetido> SobrasDeOutraConta(Sessao& s, int mes, long conta) {
    std::vector<LancamentoRetido> r;
    // January has no earlier month in the year, so nothing can be left over for it.
    if (!conta || mes <= 1) return r;
    const int empresa = s.FonteAtual, ano = s.AnoAtual, moeda = s.MoedaAtual;
    std::vector<LancamentoAposApuracao> candidatos;
    for (const LancamentoAposApuracao& l : LancamentosAposApuracao(s, empresa, ano, moeda, false))
        if (l.Mes < mes && !l.Contabilizado && !l.Deletado && (l.CodigoDebito == conta || l.CodigoCredito == conta))
            candidatos.push_back(l);
    if (candidatos.empty()) return r;
    std::vector<ApuracaoLote992> antes;
    // Candidates are all from months before `mes`, so later closings could not match one.
    for (const ApuracaoLote992& a : ApuracoesLote992(s, empresa, ano, moeda))
        if (a.Mes < mes) antes.push_back(a);
    const std::map<int, GrupoDaApuracao> grupos = GruposDasApuracoes(s, empresa, ano, moeda, antes);
    for (const LancamentoAposApuracao& l : candidatos) {
        // A month with no standing closing, or whose closing brings its result into this account:
        // the entry is the person's own, counted as it will stand.
        const auto g = grupos.find(l.Mes);
        // One match among several destinations is enough to skip the entry. With `conta` 50, a
        // March entry is kept when March's closing goes to {70} and skipped when it goes to {50,
        // 70}.
        if (g == grupos.end() || g->second.Destinos.empty() || g->second.Destinos.count(conta)) continue;
        LancamentoRetido x;
        x.Registro = l.Registro;
        x.Mes = l.Mes;
        x.Dia = l.Dia;
        x.Debito = l.CodigoDebito;
        x.Credito = l.CodigoCredito;
        x.Valor = l.Valor;
        // The measure fields are not filled in here, so a text built from these entries cannot
        // tell a transfer of the result from a fixed amount.
        x.Contabilizado = false;
        r.push_back(x);
    }
    return r;
}

RecusaDasSobras RecusaSobrasDeOutraConta(Sessao& s, int mes, int dia, const std::string& resultado,
                                         const std::vector<LancamentoRetido>& sobras) {
    RecusaDasSobras r;
    if (sobras.empty()) return r;
    const int empresa = s.FonteAtual, ano = s.AnoAtual, moeda = s.MoedaAtual;
    const std::string destino = TiraEspacos(resultado);
    std::vector<ApuracaoLote992> antes;
    for (const ApuracaoLote992& a : ApuracoesLote992(s, empresa, ano, moeda))
        if (a.Mes < mes) antes.push_back(a);
    // The closings are grouped again because an entry carries its month but not the destination of
    // that month's closing.
    const std::map<int, GrupoDaApuracao> grupos = GruposDasApuracoes(s, empresa, ano, moeda, antes);
    std::vector<std::string> linhas;
    for (const LancamentoRetido& l : sobras) {
        const auto g = grupos.find(l.Mes);
        // These wordings stand when the month has no group. `nova` also keeps its phrase when the
        // closing has several destinations, since no single account number could then be named.
        std::string apuracao = "a apuração de " + TextoMesAno(l.Mes, ano), nova = "para a qual ela traz o resultado";
        std::string trazida = apuracao + " traz o resultado para outra conta";
        if (g != grupos.end()) {
            apuracao = "a apuração de " + Data(g->second.Dia, l.Mes, ano);
            if (g->second.NumerosDestino.size() == 1) {
                nova = TiraEspacos(*g->second.NumerosDestino.begin());
                trazida = apuracao + " traz agora o resultado para a conta " + nova;
            } else {
                trazida = apuracao + " traz agora o resultado para outras contas";
            }
        }
        // `destino` is the refused closing's account, which the entry still moves; `nova` is where
        // the closing of the entry's own month goes.
        const std::string troca = "troque nele a conta " + destino + " pela conta " + nova + " e contabilize-o";
        linhas.push_back(NomeLancamento(s, l) + ": " + trazida + ". Se ele leva adiante o resultado, elimine-o "
                         "(contabilizado como está, ele levaria o resultado duas vezes); se tem valor fixo (um "
                         "dividendo, por exemplo), " + troca);
    }
    // Set only once there are entries to report, since a caller reads 0 as no refusal.
    r.Mensagem = kMsgSobrasDeOutraConta;
    r.T1 = Data(dia, mes, ano);
    r.T2 = destino;
    r.T3 = PorLinha(linhas);
    return r;
}

}  // namespace ledra
