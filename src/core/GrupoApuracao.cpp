/*
 * Works out, from one day's posted batch 992 entries and the chart's closing column, which
 * accounts were closed and which took the result, then tests later entries against that group. The
 * journal is read to the end of the day before the chart is consulted, and only then is each
 * entry's destination chosen. The typed range is weighed last, since its test needs the finished
 * destinations and closed accounts. Account numbers are compared as text, so the ranges follow
 * string order.
 */
#include "core/GrupoApuracao.h"

#include <map>
#include <utility>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/LancamentoAposApuracao.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/ConfiguracaoProcesso.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"

namespace ledra {

namespace {

namespace cp = db::campos;

constexpr int kLoteApuracao = 992;

// Null counts as unmarked; any text other than "N", even an empty one, counts as marked.
bool Marca(const db::Valor& v) { return !v.Nulo() && v.ComoTexto() != "N"; }

// The account number of a side as the list gives it ("2.1 Lucros acumulados").
std::string NumeroDaConta(const std::string& lado) { return lado.substr(0, lado.find(' ')); }

}  // namespace

// With fewer than three settings lines the range stays empty, which the later tests take as no
// range typed.
FaixaDigitada LeFaixaDigitada(const Sessao& s) {
    const std::vector<std::string> l = LeConfiguracaoProcesso(s, "Apuracao");
    FaixaDigitada f;
    if (l.size() < 3) return f;
    f.Resultado = TiraEspacos(CampoConfiguracao(l[0]));
    f.Inicial = TiraEspacos(CampoConfiguracao(l[1]));
    f.Final = TiraEspacos(CampoConfiguracao(l[2]));
    // Contem and the lower_bound test need the ends in order. When only one end is filled, the
    // empty one sorts first and lands in Inicial, so the range counts as absent.
    if (f.Inicial > f.Final) std::swap(f.Inicial, f.Final);
    return f;
}

// Text order decides: between "3.1" and "3.9", the number "3.10" is inside.
bool GrupoDaApuracao::Contem(const std::string& conta) const {
    // The destination takes the result: it is not one of the accounts closed, wherever its number lies.
    if (conta.empty() || NumerosDestino.count(conta)) return false;
    if (!Primeira.empty() && Primeira <= conta && conta <= Ultima) return true;
    return !Digitada.Inicial.empty() && Digitada.Inicial <= conta && conta <= Digitada.Final;
}

GrupoDaApuracao LeGrupoDaApuracao(db::Tabela& t, db::Tabela& p, int mes, int dia, const FaixaDigitada& digitada,
                                  const std::function<void()>& pulso) {
    GrupoDaApuracao r;
    r.Mes = mes;
    r.Dia = dia;
    struct Linha {
        long debite = 0, credite = 0;
        double valor = 0;
    };
    // Held in memory because a destination may depend on how often an account appears in the whole
    // day.
    std::vector<Linha> linhas;
    t.Index("LoteMêsDia");
    if (!t.Vazia()) {
        // The seek may land on a later key when the day has no entries, so the loop checks batch,
        // month and day on every line and stops at the first that differs.
        t.Seek(">=", {db::Valor(kLoteApuracao), db::Valor(mes), db::Valor(dia)});
        for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
            if (pulso) pulso();
            if (t.Campo(cp::Lancamentos::Lote).ComoLong() != kLoteApuracao ||
                t.Campo(cp::Lancamentos::Mes).ComoLong() != mes || t.Campo(cp::Lancamentos::Dia).ComoLong() != dia)
                break;
            if (t.Campo(cp::Lancamentos::Contabilizado).ComoTexto() != "S" || Marca(t.Campo(cp::Lancamentos::Deletado)))
                continue;
            const std::string lado = t.Campo(cp::Lancamentos::DebCred).ComoTexto();
            Linha l;
            // "A" carries both accounts; with "D" or "C" the other side stays 0, meaning no
            // account.
            if (lado == "D" || lado == "A") l.debite = static_cast<long>(t.Campo(cp::Lancamentos::Debite).ComoLong());
            if (lado == "C" || lado == "A") l.credite = static_cast<long>(t.Campo(cp::Lancamentos::Credite).ComoLong());
            const db::Valor valor = t.Campo(cp::Lancamentos::Valor);
            l.valor = valor.Nulo() ? 0 : valor.ComoDouble();
            linhas.push_back(l);
        }
    }
    // Entries 10/50 and 20/50 give 10:1, 20:1, 50:2. An account on both sides of one entry counts
    // once.
    std::map<long, int> vezes;
    for (const Linha& l : linhas) {
        if (l.debite > 0) ++vezes[l.debite];
        if (l.credite > 0 && l.credite != l.debite) ++vezes[l.credite];
    }
    struct Conta {
        std::string numero;
        bool apurada = false;
        bool resultado = false;  // declared SPED 04
    };
    std::unordered_map<long, Conta> contas;
    p.Index("PrimaryKey");
    const int coluna = db::PosicaoMesPlano(mes, db::ColunaMes::Apuracao);
    for (const auto& [codigo, n] : vezes) {
        p.Seek("=", {db::Valor(codigo)});
        if (p.NoMatch()) continue;
        const db::Valor sped = p.Campo(cp::Plano::NaturezaSped);
        // Rounding to cents keeps a residue such as 0.004 from passing for a closed amount.
        contas[codigo] = {TiraEspacos(p.Campo(cp::Plano::Conta).ComoTexto()), Arredondado(p.Campo(coluna).ComoDouble(), 2) != 0,
                          !sped.Nulo() && sped.ComoDouble() == 4};
    }
    auto apurada = [&](long codigo) {
        const auto c = contas.find(codigo);
        return c != contas.end() && c->second.apurada;
    };
    // A code without a chart row or number is skipped, so an empty text never becomes an end of
    // the range.
    auto fechada = [&](long codigo) {
        const auto c = contas.find(codigo);
        if (c == contas.end() || c->second.numero.empty()) return;
        r.Fechadas.insert(c->second.numero);
        if (r.Primeira.empty() || c->second.numero < r.Primeira) r.Primeira = c->second.numero;
        if (r.Ultima.empty() || c->second.numero > r.Ultima) r.Ultima = c->second.numero;
    };
    for (const Linha& l : linhas) {
        // With one side only, or the same account on both, there is no destination to choose: the
        // account present counts as closed. Code 0 is never in `contas`, so an entry with no
        // account adds nothing.
        if (l.debite <= 0 || l.credite <= 0 || l.debite == l.credite) {
            fechada(l.debite > 0 ? l.debite : l.credite);
            continue;
        }
        // The closing records in the month's column what it found in each account it closed and
        // leaves the destination's alone; where both columns or neither hold something, the
        // destination is the side met in more of the day's entries (it takes one of every
        // account closed into it); where that ties too, both count as closed.
        std::optional<long> destino;
        // If account 10's column holds an amount and 50's is empty, 50 is the destination.
        if (apurada(l.debite) != apurada(l.credite)) destino = apurada(l.debite) ? l.credite : l.debite;
        else if (vezes[l.debite] != vezes[l.credite]) destino = vezes[l.debite] > vezes[l.credite] ? l.debite : l.credite;
        if (!destino) {
            fechada(l.debite);
            fechada(l.credite);
            continue;
        }
        r.Destinos.insert(*destino);
        // An entry of 100.00 crediting the destination adds 100.00; one debiting it subtracts
        // 100.00, so a loss ends negative.
        r.Trazido[*destino] += *destino == l.credite ? l.valor : -l.valor;
        if (const auto c = contas.find(*destino); c != contas.end()) {
            r.NumerosDestino.insert(c->second.numero);
            if (c->second.resultado) r.DestinosDeResultado.insert(*destino);
        }
        fechada(*destino == l.debite ? l.credite : l.debite);
    }
    // The typed range counts when it is the day's: its result account the day's destination, and
    // an account the day's closing closed inside it.
    if (!digitada.Inicial.empty() && !digitada.Final.empty() && r.NumerosDestino.count(digitada.Resultado)) {
        // The smallest closed number not below the start is enough to decide: with "3.1" and "4.2"
        // closed, the range "3.5" to "3.9" finds "4.2", past its end, and is not adopted.
        const auto c = r.Fechadas.lower_bound(digitada.Inicial);
        if (c != r.Fechadas.end() && *c <= digitada.Final) r.Digitada = digitada;
    }
    return r;
}

// For a closing on 30 June with the last one in December, an entry of 15 June qualifies and one of
// 30 June does not; in December the day no longer matters.
bool LoteComumAntesDaApuracao(int mes, int dia, const std::string& debito, const std::string& credito,
                              const GrupoDaApuracao& grupo, int mesUltima) {
    if (mes != grupo.Mes || (!grupo.Contem(debito) && !grupo.Contem(credito))) return false;
    return dia < grupo.Dia || mes == mesUltima;
}

bool LoteComumAntesDaApuracao(const LancamentoAposApuracao& l, const GrupoDaApuracao& grupo, int mesUltima) {
    return LoteComumAntesDaApuracao(l.Mes, l.Dia, NumeroDaConta(l.Debito), NumeroDaConta(l.Credito), grupo, mesUltima);
}

}  // namespace ledra
