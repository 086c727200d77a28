/*
 * Undoes closings of batch 992 so that months can be opened, keeps their settings and their
 * months' batch 995 entries as held records, and brings those entries back when a closing is made
 * again. PlanejaCaminho works out a plan from the journal, OfereceCaminhoRetido turns it into
 * questions, and ExecutaCaminho plans again with the company held alone, stops on a difference and
 * writes in one transaction. When the closing is made again, PreveDevolucao sorts the month's held
 * entries, MoveCondenados rebatches some of them and DevolveRetidos measures, posts and releases
 * the rest. DesisteRetencao is the other way out. The functions share the session's recordsets, so
 * a lookup or posting may move the current record.
 */
#include "periodic/CaminhoRetido.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "core/CaminhoDeVolta.h"
#include "core/Centavos.h"
#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/Direitos.h"
#include "core/DiarioApuracoes.h"
#include "core/GrupoApuracao.h"
#include "core/MedidaAposApuracao.h"
#include "core/PerguntasMedida.h"
#include "core/RegistroAntigo.h"
#include "core/RegistroCaminhos.h"
#include "core/Textos.h"
#include "core/TextosCaminho.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "data/TravaEscrita.h"
#include "entries/CapasLote.h"
#include "entries/TotaisLote.h"
#include "periodic/Apuracao.h"
#include "periodic/Periodicos.h"
#include "periodic/SobrasDeOutraConta.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/Formato.h"
#include "shell/Ferramentas.h"
#include "shell/SelecaoPeriodo.h"

namespace ledra {

namespace {

namespace L = db::campos::Lancamentos;
namespace P = db::campos::Plano;
namespace CP = db::campos::CapaLote;
using db::Valor;

// The sign is dropped: -12.5 and 12.5 give the same text. A caller that needs the side adds it, as
// DevolveRetidos does with C or D.
std::string Valor2(double v) { return Format(Arredondado(std::fabs(v), 2), "#,##0.00"); }
// Entries whose stored day is null arrive here with day 0 and show it as "00".
std::string Data(int dia, int mes, int ano) { return Format(dia, "00") + "/" + Format(mes, "00") + "/" + std::to_string(ano); }

// Code 0 (a side the entry does not have) gives an empty text, while a code the chart lacks gives
// its digits, so a message still shows something to search for. The lookup moves the chart's
// current record.
std::string NumeroConta(Sessao& s, long codigo) {
    if (codigo <= 0) return {};
    if (!LocalizaConta(s, Valor(codigo), 3, true)) return std::to_string(codigo);
    return s.Fonte.TabPlano->Campo(P::Conta).ComoTexto();
}

// The internal code of account number `numero`; 0 when the chart has none.
long CodigoConta(Sessao& s, const std::string& numero) {
    // A blank number never reaches the lookup. The answer 0 then works as "no account" downstream:
    // NumeroConta turns it into an empty text and DevolveRetidos leaves it out of the
    // destinations.
    if (TiraEspacos(numero).empty() || !LocalizaConta(s, Valor(TiraEspacos(numero)), 1, true)) return 0;
    return static_cast<long>(s.Fonte.TabPlano->Campo(P::Codigo).ComoLong());
}

// The name starts with a lower-case "o" so that it fits inside a sentence or a list; callers that
// open a sentence with it overwrite that first letter. A side with code 0 is left out, so a
// one-sided entry shows one account. The year is the session's, as the held records belong to the
// open year.
std::string NomeLancamento(Sessao& s, long registro, int dia, int mes, long debito, long credito, double valor) {
    std::string contas;
    if (debito) contas += "débito " + NumeroConta(s, debito);
    if (credito) contas += std::string(contas.empty() ? "" : ", ") + "crédito " + NumeroConta(s, credito);
    return "o lançamento " + Format(registro, "000000") + " de " + Data(dia, mes, s.AnoAtual) + " (" + contas + ", " +
           Valor2(valor) + ")";
}

std::string Carrega(Sessao& s, int medida, long conta, int mes) {
    return TextoCarregaMedida(medida, NumeroConta(s, conta), mes, s.AnoAtual);
}

// The history as the closing's entries show it, without the month the option adds.
std::string SemMesAno(Sessao& s, std::string h, int mes) {
    const std::string sufixo = " " + TextoMesAno(mes, s.AnoAtual);
    // The strict comparison of sizes keeps the subtraction from going below zero and leaves alone
    // a history that is nothing but the suffix. One suffix is taken off, at the end; the same
    // month elsewhere in the text stays.
    if (h.size() > sufixo.size() && h.compare(h.size() - sufixo.size(), sufixo.size(), sufixo) == 0)
        h.erase(h.size() - sufixo.size());
    return TiraEspacos(h);
}

// The settings a closing is held with, as its batch-992 entries show them.
ApuracaoRetida ConfiguracaoDaApuracao(Sessao& s, const GrupoDaApuracao& g) {
    // Day and range come from the group built from the closing's entries, history and centre flag
    // from the entries themselves, so this has to run while those entries still exist. With more
    // than one destination the first in the set's order becomes the result account.
    ApuracaoRetida a;
    a.Mes = g.Mes;
    a.Dia = g.Dia;
    if (!g.NumerosDestino.empty()) a.ContaResultado = *g.NumerosDestino.begin();
    a.ContaInicial = g.Primeira;
    a.ContaFinal = g.Ultima;
    // The entries show just the accounts that were closed, which can be narrower than the range
    // typed, so the two are united. Entries from "3.1" to "4.2" with "3" and "5" typed give "3" to
    // "5". Both typed ends are tried against both bounds, so their order does not matter, and an
    // empty one is skipped.
    const FaixaDigitada digitada = LeFaixaDigitada(s);
    for (const std::string& c : {digitada.Inicial, digitada.Final}) {
        if (c.empty()) continue;
        if (a.ContaInicial.empty() || c < a.ContaInicial) a.ContaInicial = c;
        if (a.ContaFinal.empty() || c > a.ContaFinal) a.ContaFinal = c;
    }
    db::Tabela& t = *s.Fonte.TabLancamentos;
    if (t.Vazia()) return a;
    t.Index("LoteMêsDia");
    // The seek gives the first two keys of the index, batch and month, and lands on the first such
    // entry. The loop stops at the first record of another batch or month, which the index order
    // makes the end of the group.
    t.Seek("=", {Valor(kLoteApuracao), Valor(g.Mes)});
    for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
        if (t.Campo(L::Lote).ComoLong() != kLoteApuracao || t.Campo(L::Mes).ComoLong() != g.Mes) break;
        if (a.Historico.empty()) a.Historico = SemMesAno(s, t.Campo(L::HstDebi1).ComoTexto(), g.Mes);
        // One entry with a side split by centre is enough to mark the whole closing as made with
        // centres, so the loop goes on to the group's end even after the history is found.
        if (t.Campo(L::CentroDebi).ComoTexto() == "S" || t.Campo(L::CentroCred).ComoTexto() == "S") a.Centros = true;
    }
    return a;
}

// A copy of one journal record. It outlives the recordset's position, which lookups and postings
// move, so callers can still compare with or name what they read.
struct Linha {
    long registro = 0;
    int mes = 0, dia = 0;
    long debito = 0, credito = 0;
    double valor = 0;
    bool contabilizado = false, deletado = false, centroDebito = false, centroCredito = false;
    long long marcador = 0;
};

// Reads the record the table stands on; the caller must have positioned it. A null day or value
// becomes 0, and the flags are true for "S" alone.
Linha LeLinha(db::Tabela& t) {
    Linha l;
    l.registro = static_cast<long>(t.Campo(L::Registro).ComoLong());
    l.mes = static_cast<int>(t.Campo(L::Mes).ComoLong());
    l.dia = t.Campo(L::Dia).Nulo() ? 0 : static_cast<int>(t.Campo(L::Dia).ComoLong());
    l.debito = static_cast<long>(t.Campo(L::Debite).ComoLong());
    l.credito = static_cast<long>(t.Campo(L::Credite).ComoLong());
    l.valor = t.Campo(L::Valor).Nulo() ? 0 : t.Campo(L::Valor).ComoDouble();
    l.contabilizado = t.Campo(L::Contabilizado).ComoTexto() == "S";
    l.deletado = t.Campo(L::Deletado).ComoTexto() == "S";
    l.centroDebito = t.Campo(L::CentroDebi).ComoTexto() == "S";
    l.centroCredito = t.Campo(L::CentroCred).ComoTexto() == "S";
    l.marcador = t.Bookmark();
    return l;
}

// The entry `registro` of the session's journal, the recordset left on it; false when gone.
bool VaiPara(Sessao& s, long registro) {
    db::Tabela& t = *s.Fonte.TabLancamentos;
    // This changes the table's index as well as its position, so it must not be called inside a
    // loop that walks the journal by another index. Loops here walk vectors of copies instead.
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(registro)});
    return !t.NoMatch();
}

// Whether entry `registro` of the session's journal has either side split by centre, as the
// put-back reads it.
bool TemCentros(Sessao& s, long registro) {
    // An entry that is gone counts as having no centres. The journal is left on the entry, not
    // where it stood before.
    if (!VaiPara(s, registro)) return false;
    const Linha x = LeLinha(*s.Fonte.TabLancamentos);
    return x.centroDebito || x.centroCredito;
}

// The month's entries of one batch as copies, ordered by day and then by record number, so the
// caller may seek in the journal while going through them.
std::vector<Linha> LinhasDoLote(Sessao& s, int mes, int lote) {
    std::vector<Linha> r;
    db::Tabela& t = *s.Fonte.TabLancamentos;
    if (t.Vazia()) return r;
    t.Index("LoteMêsDia");
    t.Seek("=", {Valor(lote), Valor(mes)});
    for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
        if (t.Campo(L::Lote).ComoLong() != lote || t.Campo(L::Mes).ComoLong() != mes) break;
        r.push_back(LeLinha(t));
    }
    std::sort(r.begin(), r.end(), [](const Linha& a, const Linha& b) {
        return std::make_pair(a.dia, a.registro) < std::make_pair(b.dia, b.registro);
    });
    return r;
}

// Posts (or unposts) held entry `registro`. A refusal of the posting unit throws a text that names
// the entry and the unit's own message: the person must find the entry to mend it.
void Posta(Sessao& s, ExecucaoSaldos& run, long registro, bool contabilizar) {
    // An entry no longer in the journal is passed over without an error: there is nothing to post.
    // The seek is also what tells the posting unit which entry to take, as Contabiliza gets no
    // number and works on the record the journal stands on.
    if (!VaiPara(s, registro)) return;
    const Linha x = LeLinha(*s.Fonte.TabLancamentos);
    FalhaSaldos falha;
    if (run.Contabiliza(contabilizar, ModoSaldos::Silencioso, &falha)) return;
    // The unit reports either a message number with its texts or a plain text; the number, when
    // there is one, is turned into the message's wording. The throw then ends the caller's whole
    // transaction.
    const std::string motivo =
        falha.mensagem ? MontaTextoMensagem(falha.mensagem, falha.texto1, falha.texto2) : falha.texto;
    throw std::runtime_error(NomeLancamento(s, registro, x.dia, x.mes, x.debito, x.credito, x.valor) +
                             (contabilizar ? ", do lote 995 (após apuração) retido, não pôde ser contabilizado: "
                                           : ", do lote 995 (após apuração), não pôde ter a contabilização desfeita: ") +
                             motivo);
}

// Writes the padlocks of the session's year with months `abrir` open, inside the caller's
// transaction (the other months as stored now).
void AbreMeses(Sessao& s, const std::vector<int>& abrir) {
    // The stored padlocks are read first so that just the months of `abrir` change. The session's
    // flags change here, before the commit, which is why ExecutaCaminho keeps a copy to put back
    // on failure.
    LeFechamento(s, s.FonteAtual, s.AnoAtual);
    for (int m : abrir) s.MesesFechados[static_cast<size_t>(m)] = false;
    GravaFechamento(s, s.AnoAtual);
}

bool AcessoTotalAoPeriodo(const Sessao& s) { return AcessoOpcao(s, ID_SELECT_PERIODO) == AcessoTotal; }

// Every closing to make again once `desfazer` is undone, in month order: those and the ones a way
// before left held. `antes` the dates of the latter alone.
std::vector<std::string> DatasARefazer(Sessao& s, const std::vector<ApuracaoLote992>& desfazer,
                                       std::vector<std::string>* antes = nullptr) {
    // The map is keyed by month, which merges the two sources and sorts them at once. With March
    // already held and June and September about to be undone, the answer is March, June,
    // September, and `antes` holds March alone.
    std::map<int, std::string> datas;
    // The loop is over a member of the returned value, which keeps that whole value alive until
    // the loop ends. A held closing whose month is also in `desfazer` is left to the second loop,
    // so no month is dated twice.
    for (const ApuracaoRetida& a : LeRetencao(s).Apuracoes)
        if (!TemMes(desfazer, a.Mes)) {
            datas[a.Mes] = Data(a.Dia, a.Mes, s.AnoAtual);
            if (antes) antes->push_back(datas[a.Mes]);
        }
    for (const ApuracaoLote992& a : desfazer) datas[a.Mes] = DatasApuracoesADesfazer({a}, s.AnoAtual);
    std::vector<std::string> r;
    for (const auto& [mes, data] : datas) r.push_back(data);
    return r;
}

}  // namespace

// ---------------------------------------------------------------- the way's run

PlanoCaminho PlanejaCaminho(Sessao& s, const std::vector<int>& abrir) {
    // Builds the plan in four steps: the closings to undo, the months to open, the settings of
    // each closing, and the batch 995 entries with the measure proposed for each. An empty
    // Desfazer means there is no way to offer, and the later steps are skipped. The run calls this
    // again with Pedidos, so the result must depend on the stored data and the session alone.
    PlanoCaminho r;
    r.Pedidos = abrir;
    if (abrir.empty()) return r;
    const int empresa = s.FonteAtual, ano = s.AnoAtual, moeda = s.MoedaAtual;
    const std::vector<ApuracaoLote992> apuracoes = ApuracoesLote992(s, empresa, ano, moeda);
    // The latest month asked for decides which closings hold the request, whatever the order of
    // `abrir`.
    const int maior = *std::max_element(abrir.begin(), abrir.end());
    const bool fechado = std::any_of(abrir.begin(), abrir.end(), [&](int m) { return s.MesesFechados[static_cast<size_t>(m)]; });
    if (fechado) {
        // The padlock keeps a month closed while a closing stands in it or before it.
        r.Desfazer = ApuracoesQuePrendem(apuracoes, maior);
    } else {
        // A closing whose month was left open: no padlock holds the others, that closing alone goes.
        for (const ApuracaoLote992& a : apuracoes)
            if (a.Mes == maior) r.Desfazer.push_back(a);
    }
    // The code below takes the first closing as the earliest, so the list has to have one and be
    // in month order.
    if (r.Desfazer.empty()) return r;
    // If the first closing to undo is March's and months 1 to 6 are closed, a request for June
    // gives Abrir 3, 4, 5 and 6. The set keeps them sorted and without repeats.
    std::set<int> meses(abrir.begin(), abrir.end());
    // Each closing made again needs its month and every later one open.
    if (fechado)
        for (int m = r.Desfazer.front().Mes; m <= 12; ++m)
            if (s.MesesFechados[static_cast<size_t>(m)]) meses.insert(m);
    // A month asked for that is already open drops out here, so Abrir holds just the padlocks that
    // will change, while Pedidos keeps the request as it was made.
    for (int m : meses)
        if (s.MesesFechados[static_cast<size_t>(m)]) r.Abrir.push_back(m);
    // Apuracoes gets one item for each item of Desfazer, in the same order; ExecutaCaminho walks
    // it backwards to undo the latest closing first.
    const std::map<int, GrupoDaApuracao> grupos = GruposDasApuracoes(s, empresa, ano, moeda, r.Desfazer);
    for (const ApuracaoLote992& a : r.Desfazer) {
        const auto g = grupos.find(a.Mes);
        if (g != grupos.end()) {
            r.Apuracoes.push_back(ConfiguracaoDaApuracao(s, g->second));
        } else {
            // Without a group there are no entries to read settings from, so month and day alone
            // are held. The empty range is replaced by "0" to "9" when the undo runs.
            ApuracaoRetida x;
            x.Mes = a.Mes;
            x.Dia = a.Dia;
            r.Apuracoes.push_back(x);
        }
    }
    // Taken from all of the year's closings, not from those to undo, because the rule for entries
    // that belong in a common batch depends on which closing is the year's last.
    const int mesUltima = apuracoes.empty() ? 0 : apuracoes.back().Mes;
    std::vector<LancamentoAposApuracao> todos = LancamentosAposApuracao(s, empresa, ano, moeda);
    // The entries that move each closing's one destination on both sides, by month: what each
    // carries is the rule's to say, by amounts alone (core/MedidaAposApuracao.h).
    std::map<int, std::vector<EntradaNoDestino>> noDestino;
    for (LancamentoAposApuracao& l : todos) {
        if (!TemMes(r.Desfazer, l.Mes)) continue;
        long naoMedido = 0;
        // Starts each entry without a measure; the proposals further down fill in the ones that
        // get one.
        l.Medida = 0;
        l.ContaMedida = 0;
        const auto g = grupos.find(l.Mes);
        if (g != grupos.end()) {
            // An entry that will go to a common batch before the closing gets no measure and no
            // place in the sums of the destination: it will no longer be a batch 995 entry after
            // the closing.
            l.LoteComum = LoteComumAntesDaApuracao(l, g->second, mesUltima);
            const GrupoDaApuracao& grupo = g->second;
            if (!l.LoteComum && grupo.Destinos.size() == 1) {
                const long conta = *grupo.Destinos.begin();
                if ((l.CodigoDebito == conta || l.CodigoCredito == conta) && !l.Deletado) {
                    // One the put-back will not measure (one side only: its counterpart is on other
                    // lines, which no measure changes; a centre split) is weighed as fixed and
                    // offered nothing, by the rule the put-back applies.
                    const bool medivel =
                        MotivoSemMedida(l.CodigoDebito, l.CodigoCredito, TemCentros(s, l.Registro), false).empty();
                    // The account is noted so that the question can say why this entry keeps its
                    // own value. The entry still goes into the list below, as a fixed amount,
                    // since it moves the destination's balance all the same.
                    if (!medivel) naoMedido = conta;
                    noDestino[l.Mes].push_back({l.Registro, l.CodigoDebito, l.CodigoCredito, l.Valor, medivel});
                }
            } else if (!l.LoteComum && grupo.Destinos.size() > 1) {
                // With several destinations nothing is measured. An entry that moves one is still
                // marked with it, for the explanation; if it moves two, the later one in the set's
                // order stays.
                for (long d : grupo.Destinos)
                    if (l.CodigoDebito == d || l.CodigoCredito == d) naoMedido = d;
            }
        }
        // Lote995 and NaoMedido are read by the same index in the question and in the run, so the
        // two must always be filled together.
        r.Lote995.push_back(l);
        r.NaoMedido.push_back(naoMedido);
    }
    for (const auto& [mes, entradas] : noDestino) {
        const GrupoDaApuracao& grupo = grupos.at(mes);
        const long conta = *grupo.Destinos.begin();
        const auto trazido = grupo.Trazido.find(conta);
        // The rule receives what the closing brought into the destination (0 when the group lists
        // nothing for it), the balance at the end of the month, and the entries on it, both
        // measurable and fixed.
        const PropostaDoDestino proposta =
            PropoeMedidas(conta, trazido == grupo.Trazido.end() ? 0.0 : trazido->second,
                          SaldoNoFimDoMes(s, empresa, ano, moeda, conta, mes), entradas);
        // Finds the entry by its number, because the proposal answers with numbers and Lote995 is
        // in the order of the reading.
        const auto mede = [&](long registro, int medida) {
            for (LancamentoAposApuracao& l : r.Lote995)
                if (l.Registro == registro) {
                    l.Medida = medida;
                    l.ContaMedida = conta;
                }
        };
        for (long registro : proposta.Resultado) mede(registro, MedidaResultado);
        for (long registro : proposta.Estorno) mede(registro, MedidaEstorno);
        // Kept for the question: the destination ended at zero, but a line that cannot be measured
        // took part, so no entry may be said to carry what remains.
        if (proposta.ComLinhaSemMedida && proposta.Zerada) r.SemResto.push_back({mes, conta});
        // A single candidate for the remainder is given it at once. Two or more become a choice
        // for the person, and none of them has a measure for the remainder until ExecutaCaminho
        // applies the answer.
        if (proposta.Resto.size() == 1) mede(proposta.Resto.front(), MedidaSaldo);
        else if (proposta.Resto.size() > 1) r.Escolhas.push_back({mes, conta, proposta.Resto});
    }
    return r;
}

// Tells whether the plan made under exclusive opening is still the one the person agreed to. The
// lists are compared in order, so both plans have to come from PlanejaCaminho unaltered: the
// answers must be applied after this comparison, not before.
bool PlanoCaminho::Igual(const PlanoCaminho& o) const {
    const auto apuracao = [](const ApuracaoLote992& a) { return std::make_pair(a.Mes, a.Dia); };
    // Values are compared in cents, so that two doubles a rounding error apart, such as 0.1 + 0.2
    // and 0.3, count as the same. The measure and its account are included because the questions
    // were worded from them.
    const auto lancamento = [](const LancamentoAposApuracao& l) {
        return std::make_tuple(l.Registro, l.Mes, l.Dia, l.CodigoDebito, l.CodigoCredito, Centavos(l.Valor),
                               l.Contabilizado, l.Deletado, l.LoteComum, l.Medida, l.ContaMedida);
    };
    const auto escolha = [](const Escolha& e) { return std::make_tuple(e.Mes, e.Conta, e.Registros); };
    return Pedidos == o.Pedidos && Abrir == o.Abrir && NaoMedido == o.NaoMedido &&
           std::equal(Escolhas.begin(), Escolhas.end(), o.Escolhas.begin(), o.Escolhas.end(),
                      [&](const auto& a, const auto& b) { return escolha(a) == escolha(b); }) &&
           std::equal(Desfazer.begin(), Desfazer.end(), o.Desfazer.begin(), o.Desfazer.end(),
                      [&](const auto& a, const auto& b) { return apuracao(a) == apuracao(b); }) &&
           std::equal(Lote995.begin(), Lote995.end(), o.Lote995.begin(), o.Lote995.end(),
                      [&](const auto& a, const auto& b) { return lancamento(a) == lancamento(b); });
}

// Needs at least one closing in the plan, as it reads the first date and the first month without
// asking; OfereceCaminhoRetido returns before this when there is none. The paragraphs on held,
// measured and fixed entries appear just when there are such entries.
std::string TextoPerguntaCaminho(Sessao& s, const PlanoCaminho& plano, int mesAlterar) {
    const int ano = s.AnoAtual;
    // Reversed because the closings are undone from the last to the first, and the text lists them
    // in the order of the run.
    std::vector<ApuracaoLote992> ordem(plano.Desfazer.rbegin(), plano.Desfazer.rend());
    std::vector<std::string> datas;
    for (const ApuracaoLote992& a : ordem) datas.push_back(DatasApuracoesADesfazer({a}, ano));
    const size_t n = plano.Desfazer.size();
    std::string t = n == 1 ? "O programa desfaz agora a apuração de " + datas.front()
                           : "O programa desfaz agora, da última para a primeira, as apurações de " + ListaComE(datas);
    if (!plano.Abrir.empty())
        t += " e abre " + std::string(plano.Abrir.size() == 1 ? "o mês " : "os meses ") + ListaMesesAno(plano.Abrir, ano);
    t += ".";
    // Explains a surprise: a request for June that also undoes March's closing. With `mesAlterar`
    // 0, or when no closing is earlier than that month, the sentence is left out.
    if (!plano.Abrir.empty() && mesAlterar > 0 && plano.Desfazer.front().Mes < mesAlterar)
        t += " Entram apurações de meses anteriores a " + TextoMesAno(mesAlterar, ano) +
             " porque o cadeado mantém fechado um mês enquanto houver apuração nele ou antes dele.";
    // A way before may have left closings held that are to be made again too, in month order.
    std::vector<std::string> antes, refazer;
    try {
        refazer = DatasARefazer(s, plano.Desfazer, &antes);
    } catch (const std::exception& e) {
        // When the held records cannot be read, `antes` stays empty and the text goes on as if no
        // earlier way had left anything held; the question is still asked.
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
    if (antes.empty()) {
        t += n == 1 ? " Depois você faz de novo essa apuração em Processo > Apuração de resultado."
                    : " Depois você faz de novo " + std::to_string(n) +
                          " apurações em Processo > Apuração de resultado, um mês por vez, a partir do mais antigo.";
    } else {
        t += " Depois você faz de novo " + std::to_string(refazer.size()) +
             " apurações em Processo > Apuração de resultado, um mês por vez, nesta ordem: " + ListaComE(refazer) + " (" +
             (antes.size() == 1 ? "a de " + antes.front() + " continua retida"
                                : "as de " + ListaComE(antes) + " continuam retidas") +
             " por um caminho anterior).";
    }
    if (plano.Lote995.empty()) return t;
    std::vector<std::string> nomes, medidos;
    for (const LancamentoAposApuracao& l : plano.Lote995) {
        nomes.push_back(NomeLancamento(s, l.Registro, l.Dia, l.Mes, l.CodigoDebito, l.CodigoCredito, l.Valor));
        // Reuses the name just added, so the entry reads the same in both lists.
        if (l.Medida) medidos.push_back(nomes.back() + ", que " + Carrega(s, l.Medida, l.ContaMedida, l.Mes));
    }
    const std::string meses = n == 1 ? "desse mês" : "desses meses";
    t += "\n\n" + (nomes.size() == 1 ? "O lançamento do lote 995 (após apuração) " + meses +
                                            " fica retido onde está, sem contabilizar, até a apuração do seu mês ser "
                                            "feita de novo, que o traz de volta: "
                                      : "Os " + std::to_string(nomes.size()) + " lançamentos do lote 995 (após apuração) " +
                                            meses +
                                            " ficam retidos onde estão, sem contabilizar, até a apuração do seu mês ser "
                                            "feita de novo, que os traz de volta: ") +
         ListaComE(nomes) + ".";
    if (!medidos.empty())
        t += (medidos.size() == 1 ? "\n\nVolta com o valor que a apuração feita de novo der: "
                                  : "\n\nVoltam com o valor que a apuração feita de novo der: ") +
             ListaComE(medidos) + ".";
    // Those the closing made again will not measure, with why: the question promises nothing the
    // put-back does not do.
    std::vector<std::string> fixos;
    // NaoMedido runs parallel to Lote995; the second bound keeps a plan with a shorter list from
    // reading past its end. Entries marked for deletion are left out, since no value of theirs
    // comes back.
    for (size_t i = 0; i < plano.Lote995.size() && i < plano.NaoMedido.size(); ++i) {
        const LancamentoAposApuracao& l = plano.Lote995[i];
        if (!plano.NaoMedido[i] || l.Deletado) continue;
        fixos.push_back(NomeLancamento(s, l.Registro, l.Dia, l.Mes, l.CodigoDebito, l.CodigoCredito, l.Valor) +
                        ", porque " + MotivoSemMedida(l.CodigoDebito, l.CodigoCredito, TemCentros(s, l.Registro), true));
    }
    if (!fixos.empty()) {
        t += fixos.size() == 1 ? "\n\nVolta com o próprio valor, sem medida nova: "
                               : "\n\nVoltam com o próprio valor, sem medida nova: ";
        // Joined with semicolons because the names and reasons have commas of their own: two items
        // read "a; e b", three read "a; b; e c".
        for (size_t i = 0; i < fixos.size(); ++i) t += (i == 0 ? "" : i + 1 == fixos.size() ? "; e " : "; ") + fixos[i];
        t += ".";
    }
    for (const auto& [mes, conta] : plano.SemResto)
        t += " Nada é medido como o que resta na conta " + NumeroConta(s, conta) + " no fim de " + TextoMesAno(mes, ano) +
             ", que um lançamento sem medida movimenta: os lançamentos do mês nela voltam com o próprio valor, e a "
             "apuração feita de novo diz o saldo que ficar nela.";
    return t;
}

// Checks whether a way exists and may be taken, asks the questions and runs it. `perguntou` lets
// the caller tell a no given by the person from one given before any question, where the caller
// may still have its own message to show. Yes means the run committed.
bool OfereceCaminhoRetido(Sessao& s, const std::vector<int>& abrir, int mesAlterar, bool* perguntou) {
    if (perguntou) *perguntou = false;
    // An open transaction rules the way out: the run opens and reopens the company and needs a
    // transaction of its own.
    if (abrir.empty() || !s.Mensagens || !s.Conexao || s.Conexao->NivelTransacao() > 0) return false;
    try {
        AssumeRegistroAntigo(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    } catch (const std::exception& e) {
        // A failure here is logged and the offer goes on, while a failure of the plan below ends
        // it, as there would be nothing to ask about.
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
    PlanoCaminho plano;
    try {
        plano = PlanejaCaminho(s, abrir);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
        return false;
    }
    if (plano.Desfazer.empty()) return false;
    // Tested once a way is known to exist, so that a person without the access gets no message
    // about it when there is nothing to undo.
    if (!AcessoTotalAoPeriodo(s)) {
        apoio::Mostra(s, kMsgCaminhoSemAcesso);
        return false;
    }
    // The run holds the company alone: another station that has it open is told before the
    // questions, not once every one is answered.
    const bool sozinha = s.Fonte.BancoLancamentos && s.Fonte.BancoLancamentos->Exclusivo();
    if (!sozinha && !EmpresaSoDestaEstacao(s)) {
        apoio::Mostra(s, 216);
        return false;
    }
    // Without a month from the caller, the earliest one asked for serves as the month to change in
    // the text of the question.
    if (mesAlterar < 1) mesAlterar = *std::min_element(abrir.begin(), abrir.end());
    if (perguntou) *perguntou = true;
    if (s.Mensagens->MostraMensagem(kMsgFazerCaminhoAgora, TextoPerguntaCaminho(s, plano, mesAlterar)) != RespostaSim)
        return false;
    // Collects the entries for which the person refuses a new measure. The plan itself is left as
    // proposed, because ExecutaCaminho compares it with a fresh one.
    std::vector<long> semMedida;
    for (const LancamentoAposApuracao& l : plano.Lote995) {
        if (!l.Medida) continue;
        const std::string nome = NomeLancamento(s, l.Registro, l.Dia, l.Mes, l.CodigoDebito, l.CodigoCredito, l.Valor);
        if (!PerguntaMedirDeNovo(s, {l.Registro, nome}, l.Medida, NumeroConta(s, l.ContaMedida), l.Mes))
            semMedida.push_back(l.Registro);
    }
    // Where two or more entries left a destination at 0,00, the person says which takes what
    // remains: the first Sim makes the others fixed, Não to all leaves every one fixed.
    std::vector<long> comResto;
    for (const PlanoCaminho::Escolha& e : plano.Escolhas) {
        std::vector<EntradaPerguntada> candidatos;
        for (long registro : e.Registros)
            for (const LancamentoAposApuracao& l : plano.Lote995)
                if (l.Registro == registro)
                    candidatos.push_back(
                        {registro, NomeLancamento(s, l.Registro, l.Dia, l.Mes, l.CodigoDebito, l.CodigoCredito, l.Valor)});
        // An answer of 0 adds nothing to the list, and the candidates of that account then all
        // return with their own values.
        if (const long registro = PerguntaQualLevaOResto(s, candidatos, NumeroConta(s, e.Conta), e.Mes))
            comResto.push_back(registro);
    }
    return ExecutaCaminho(s, plano, semMedida, comResto);
}

// The session keeps the offer as something to call, so code that has just the session can reach
// it. It has to be installed before such code asks for it.
void InstalaOfertaCaminho(Sessao& s) { s.OfertaCaminho = OfereceCaminhoRetido; }

// Carries out the plan the person agreed to, with the answers given as lists of entry numbers. The
// order is writer lock, exclusive opening, second plan, comparison, answers, transaction,
// reopening, messages. It answers yes after the commit alone; a refusal or failure leaves the
// journal and the padlocks as they were.
bool ExecutaCaminho(Sessao& s, const PlanoCaminho& perguntado, const std::vector<long>& semMedida,
                   const std::vector<long>& comResto) {
    // The lock is held by this object until the function returns, so it also covers the reopening
    // and the final messages.
    const TravaEscrita trava = TomaTravaEscrita(s, nullptr, false);
    if (!trava) return false;
    // Held alone (a caller already holding it, as the closing window's run, keeps it).
    const bool sozinha = s.Fonte.BancoLancamentos && s.Fonte.BancoLancamentos->Exclusivo();
    if (!sozinha && !AbreFonteExclusiva(s)) return false;
    // Gives back just what this function took: a caller that came in with exclusive opening keeps
    // it on every path out.
    const auto reabre = [&] {
        if (!sozinha) ReabreFonte(s);
    };
    // AbreMeses changes these flags in memory before the commit, and a rollback of the database
    // does not touch memory.
    const std::array<bool, 13> antes = s.MesesFechados;
    std::string falhou;
    bool mudou = false;
    PlanoCaminho plano;
    try {
        // Read again now that the company is held alone: another station may have made or undone
        // a closing, or written batch 995, since the question. What nobody was asked about is
        // never done: any difference stops the run before it writes.
        plano = PlanejaCaminho(s, perguntado.Pedidos);
        // Compared before the answers are applied: `perguntado` carries the measures as proposed,
        // so a refused measure cleared first would look like a change made by another station.
        mudou = !plano.Igual(perguntado);
        for (LancamentoAposApuracao& l : plano.Lote995)
            if (std::find(semMedida.begin(), semMedida.end(), l.Registro) != semMedida.end()) {
                // Both fields are cleared so that the entry is held with measure 0 and, being
                // measurable, no account. DevolveRetidos takes that pair as an entry to post again
                // with its own value and nothing to explain.
                l.Medida = 0;
                l.ContaMedida = 0;
            }
        for (const PlanoCaminho::Escolha& e : plano.Escolhas)
            for (LancamentoAposApuracao& l : plano.Lote995)
                if (l.Mes == e.Mes && std::find(comResto.begin(), comResto.end(), l.Registro) != comResto.end() &&
                    std::find(e.Registros.begin(), e.Registros.end(), l.Registro) != e.Registros.end()) {
                    // Accepted just for an entry that is among the candidates of this choice and
                    // in its month, so a number in `comResto` cannot give a measure to any other
                    // entry.
                    l.Medida = MedidaSaldo;
                    l.ContaMedida = e.Conta;
                }
    } catch (const std::exception& e) {
        falhou = e.what();
    }
    if (mudou || !falhou.empty()) {
        // The company is shared again before the message appears, so other stations do not wait
        // while the person reads it.
        reabre();
        if (mudou) apoio::Mostra(s, kMsgCaminhoMudou);
        else apoio::Mostra(s, kMsgCaminhoFalhou, falhou);
        return false;
    }
    try {
        // The transaction is declared before the posting run, so the run is gone before the
        // transaction ends. An exception leaves the block before Confirma and the whole way is
        // rolled back, including the months already treated.
        db::Transacao tr(*s.Conexao);
        ExecucaoSaldos run(s);
        // Goes from the latest closing to the earliest, since a closing must not be undone while a
        // later one stands. For each month the entries of batch 995 are unposted and held first,
        // then the closing itself goes.
        for (auto a = plano.Apuracoes.rbegin(); a != plano.Apuracoes.rend(); ++a) {
            for (size_t i = 0; i < plano.Lote995.size(); ++i) {
                const LancamentoAposApuracao& l = plano.Lote995[i];
                if (l.Mes != a->Mes) continue;
                LancamentoRetido h;
                h.Registro = l.Registro;
                h.Mes = l.Mes;
                h.Dia = l.Dia;
                h.Debito = l.CodigoDebito;
                h.Credito = l.CodigoCredito;
                h.Valor = l.Valor;
                h.Contabilizado = l.Contabilizado;
                h.Medida = l.Medida;
                // An entry without a measure can still carry an account here. Measure 0 with an
                // account tells DevolveRetidos that the entry moves a destination but cannot be
                // measured, so that it reports the reason.
                h.ContaMedida = l.Medida ? l.ContaMedida : plano.NaoMedido[i];
                // `h` has already noted whether the entry was posted, and the put-back posts again
                // just the ones that were. Those held unposted are recorded without touching any
                // balance.
                if (l.Contabilizado) Posta(s, run, l.Registro, false);
                GravaLancamentoRetido(s, h);
            }
            // Completes the unpostings of this month before the undo, which works on the same
            // accounts within the same run.
            run.Descarrega();
            // The range was widened in the plan to take in the typed one, as the undo refuses a
            // range that leaves some of the closing's entries out. "0" and "9" stand in when no
            // entry gave a range.
            DesfazApuracaoDoMes(s, run, a->Mes, a->ContaInicial.empty() ? "0" : a->ContaInicial,
                                a->ContaFinal.empty() ? "9" : a->ContaFinal);
            // The settings were read by the plan while the closing's entries still existed. After
            // the line above they could no longer be rebuilt from the journal.
            GravaApuracaoRetida(s, *a);
        }
        // The posting run is finished first, then the padlocks are written, then the commit covers
        // both, so the months are never stored open with the closings still standing.
        run.Conclui();
        AbreMeses(s, plano.Abrir);
        tr.Confirma();
    } catch (const std::exception& e) {
        falhou = e.what();
        s.MesesFechados = antes;
    }
    reabre();
    ProcessaEventos(s);
    // The outcome is already settled at this point, so a failure to refresh the menu is ignored
    // and does not turn a committed run into a reported failure.
    try {
        AtualizaMenuAposApuracao(s);
    } catch (const std::exception&) {
    }
    if (!falhou.empty()) {
        apoio::Mostra(s, kMsgCaminhoFalhou, falhou);
        return false;
    }
    // Here the dates stay in the plan's order, earliest first, unlike in the question. If the held
    // records cannot be read, the closings just undone are named as the ones to make again.
    std::vector<std::string> datas, refazer;
    for (const ApuracaoLote992& a : plano.Desfazer) datas.push_back(DatasApuracoesADesfazer({a}, s.AnoAtual));
    try {
        refazer = DatasARefazer(s, plano.Desfazer);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
        refazer = datas;
    }
    std::string feito = (datas.size() == 1 ? "Apuração desfeita: " : "Apurações desfeitas: ") + ListaComE(datas) + ".";
    if (!plano.Abrir.empty())
        feito += (plano.Abrir.size() == 1 ? " Mês aberto: " : " Meses abertos: ") + ListaMesesAno(plano.Abrir, s.AnoAtual) + ".";
    feito += " Lançamentos do lote 995 (após apuração) retidos: " + std::to_string(plano.Lote995.size()) + ".";
    apoio::Mostra(s, kMsgCaminhoFeito, feito,
                  (refazer.size() == 1 ? "a apuração de " : "as apurações de ") + ListaComE(refazer));
    return true;
}

// ---------------------------------------------------------------- the closing made again

DevolucaoPrevista PreveDevolucao(Sessao& s, int mes, int dia, const std::string& inicial, const std::string& final,
                                 const std::string& resultado) {
    // Decides, before the closing is made again, what will become of each held entry of the month.
    // Nothing held gives an answer with Retida false, on which DevolveRetidos returns at once.
    // Otherwise Condenados and Outros share the entries between them, and SemContabilizar repeats
    // some of Outros.
    DevolucaoPrevista r;
    const Retencao retencao = LeRetencao(s);
    const ApuracaoRetida* retida = retencao.Apuracao(mes);
    // Held entries count even if the month has no held closing, so they are not left behind.
    bool algum = false;
    for (const LancamentoRetido& l : retencao.Lancamentos) algum = algum || l.Mes == mes;
    if (!retida && !algum) return r;
    r.Retida = true;
    r.ContaResultado = resultado;
    r.Anteriores = SobrasDeOutraConta(s, mes, CodigoConta(s, resultado));
    // The group this run's range closes, on this run's day.
    GrupoDaApuracao grupo;
    grupo.Mes = mes;
    grupo.Dia = dia;
    grupo.Primeira = inicial;
    grupo.Ultima = final;
    grupo.NumerosDestino.insert(resultado);
    // The year's last closing: the latest of those standing or still held (this one among them).
    int mesUltima = mes;
    // If March's closing is made again while September's is still held, this gives 9, so March is
    // not taken for the year's last closing.
    for (const ApuracaoLote992& a : ApuracoesLote992(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual))
        mesUltima = std::max(mesUltima, a.Mes);
    for (const ApuracaoRetida& a : retencao.Apuracoes) mesUltima = std::max(mesUltima, a.Mes);
    // Stays 0 when the result account is the same or the held one is blank. A value other than 0
    // is what tells DevolveRetidos that the closing now goes to another account. Both texts are
    // trimmed, so blanks around a number make no difference.
    if (retida && !retida->ContaResultado.empty() &&
        TiraEspacos(retida->ContaResultado) != TiraEspacos(resultado))
        r.ContaRetida = CodigoConta(s, retida->ContaResultado);
    for (const LancamentoRetido& l : retencao.Lancamentos) {
        if (l.Mes != mes) continue;
        // Judged as the entry stands now (the person may have changed it since it was held).
        LancamentoRetido agora = l;
        // An entry that is gone from the journal is judged by its held values and counts as
        // unmarked; the later steps pass over it when they seek it.
        bool marcado = false;
        if (VaiPara(s, l.Registro)) {
            const Linha x = LeLinha(*s.Fonte.TabLancamentos);
            agora.Dia = x.dia;
            agora.Debito = x.debito;
            agora.Credito = x.credito;
            marcado = x.deletado;
        }
        // One marked for deletion stays in its batch, marked: the elimination takes it from there.
        if (!marcado && LoteComumAntesDaApuracao(mes, agora.Dia, NumeroConta(s, agora.Debito),
                                                 NumeroConta(s, agora.Credito), grupo, mesUltima)) {
            // The held record goes into the list, not the values read now, because its
            // Contabilizado tells whether the entry must be posted again.
            r.Condenados.push_back(l);
        } else {
            r.Outros.push_back(l);
            // True when the entry moves the account the closing used before, or was held with that
            // account as the one measured. It remains in Outros too, so that it is counted and
            // reported.
            if (r.ContaRetida && (agora.Debito == r.ContaRetida || agora.Credito == r.ContaRetida ||
                                  l.ContaMedida == r.ContaRetida))
                r.SemContabilizar.push_back(l);
        }
    }
    return r;
}

// Moves the condemned entries to a free common batch of the month, posts those that were posted,
// and writes the batch's cover. It answers the batch number, which DevolveRetidos needs for its
// texts, or 0 when there was nothing to move. It must run inside the caller's transaction, as it
// writes step by step and throws on failure.
int MoveCondenados(Sessao& s, ExecucaoSaldos& run, const DevolucaoPrevista& prevista, int mes, int dia) {
    if (prevista.Condenados.empty()) return 0;
    // The first batch from 990 down with no cover and no entry in the month: never the person's.
    const std::map<int, TotaisLote> usados = SomaLotesMes(s, mes);
    // Goes down from the highest number and stops at the first one that has neither entries nor a
    // cover. With 990 and 989 in use the answer is 988.
    int lote = 0;
    for (int n = kMaiorLoteUsuario; n >= 1 && !lote; --n)
        if (!usados.count(n) && !LeCapa(s, mes, n)) lote = n;
    if (!lote) throw std::runtime_error("Não há número de lote livre em " + TextoMesAno(mes, s.AnoAtual));
    db::Tabela& t = *s.Fonte.TabLancamentos;
    for (const LancamentoRetido& l : prevista.Condenados) {
        if (!VaiPara(s, l.Registro)) continue;
        // The batch is changed before the posting, so the entry is posted under its new batch.
        // Posta seeks the entry again by itself.
        t.Edit();
        t.Define(L::Lote, Valor(lote));
        t.Update();
        if (l.Contabilizado) Posta(s, run, l.Registro, true);
    }
    run.Descarrega();
    // Summed from the journal after the moves rather than from the held records, so the cover
    // agrees with the entries as they stand now.
    const TotaisLote totais = SomaLote(s, mes, lote);
    db::Tabela& capa = *s.Fonte.TabCapaLote;
    capa.AddNew();
    capa.Define(CP::Mes, Valor(mes));
    capa.Define(CP::Lote, Valor(lote));
    // The cover's description holds 40 characters: the closing's date whole.
    capa.Define(CP::Descricao,
                Valor(texto::Esquerda("Devolvidos do 995 - apuração " + Data(dia, mes, s.AnoAtual), kTamanhoDescricaoCapa)));
    capa.Define(CP::Dia, Valor(dia));
    capa.Define(CP::Valor, Valor(totais.Debito));
    capa.Define(CP::TotalDebito, Valor(totais.Debito));
    capa.Define(CP::TotalCredito, Valor(totais.Credito));
    // The value given to the cover is its own debit total, and that same figure is what the rule
    // weighs the totals against: "F" when it finds the batch closed, "A" when not.
    capa.Define(CP::Situacao, Valor(LoteFechado(totais, totais.Debito, false) ? "F" : "A"));
    capa.Define(CP::Deletado, Valor("N"));
    capa.Define(CP::Partida, Valor("S"));
    capa.Update();
    // Batch 995's cover summed again without them.
    capa.Index("PrimaryKey");
    capa.Seek("=", {Valor(mes), Valor(kLoteAposApuracao)});
    if (!capa.NoMatch()) {
        // Just the two totals are written anew; the cover's other fields stay. If the month has no
        // cover for batch 995, nothing is written.
        const TotaisLote resto = SomaLote(s, mes, kLoteAposApuracao);
        capa.Edit();
        capa.Define(CP::TotalDebito, Valor(resto.Debito));
        capa.Define(CP::TotalCredito, Valor(resto.Credito));
        capa.Update();
    }
    return lote;
}

// Puts the rest of the held entries back once the closing has been made again: measures those that
// carry a measure, posts those that were posted, and releases the month. MoveCondenados must have
// run before, as its entries are merely reported here. The text for the person is returned and the
// lines for the log are added to `log`; the caller does the showing and the writing.
std::string DevolveRetidos(Sessao& s, ExecucaoSaldos& run, const DevolucaoPrevista& prevista, int mes, int dia,
                           int loteComum, std::vector<std::string>& log) {
    if (!prevista.Retida) return {};
    const int ano = s.AnoAtual;
    std::vector<std::string> medidos, excluidos, naoMedidos;
    long voltaram = 0;
    db::Tabela& t = *s.Fonte.TabLancamentos;
    const std::string data = Data(dia, mes, ano);
    log.push_back("Apuração de " + data + " feita de novo: lançamentos do lote 995 (após apuração) retidos que voltaram.");
    // These have already been moved and posted; the loop adds them to the count and the log, with
    // the values they had when held.
    for (const LancamentoRetido& l : prevista.Condenados) {
        ++voltaram;
        log.push_back("    " + NomeLancamento(s, l.Registro, l.Dia, l.Mes, l.Debito, l.Credito, l.Valor) +
                      ": posto no lote " + Format(loteComum, "000") + " deste mês, antes da apuração.");
    }
    // Those carrying the result first: the one carrying the rest is measured once every other
    // entry of the month on its account stands as it will.
    std::vector<LancamentoRetido> outros = prevista.Outros;
    // False sorts before true, so an entry that takes the remainder comes last whatever its day:
    // one of day 31 without that measure goes before a remainder entry of day 30. The remainder
    // would come out wrong if a later entry still changed the same account.
    std::sort(outros.begin(), outros.end(), [](const LancamentoRetido& a, const LancamentoRetido& b) {
        return std::make_tuple(a.Medida == MedidaSaldo, a.Dia, a.Registro) <
               std::make_tuple(b.Medida == MedidaSaldo, b.Dia, b.Registro);
    });
    const auto semContabilizar = [&](long registro) {
        return std::any_of(prevista.SemContabilizar.begin(), prevista.SemContabilizar.end(),
                           [&](const LancamentoRetido& l) { return l.Registro == registro; });
    };
    const std::string retida = TiraEspacos(NumeroConta(s, prevista.ContaRetida));
    // The destinations the held entries move: each is named when the put-back leaves it with a
    // balance. Made into another result account than held, the result rests in the new one by
    // design: only the held one, which nothing brings a result into any more, is weighed.
    std::set<long> destinos;
    const long resultado = prevista.ContaRetida ? 0 : CodigoConta(s, prevista.ContaResultado);
    // An account becomes a destination just when a held entry moves it on one of its sides, so the
    // check at the end does not mention accounts the put-back never touched.
    for (const LancamentoRetido& h : prevista.Outros)
        for (long conta : {resultado, prevista.ContaRetida, h.ContaMedida})
            if (conta && (h.Debito == conta || h.Credito == conta)) destinos.insert(conta);
    std::vector<std::string> voltamSemContabilizar;
    for (const LancamentoRetido& h : outros) {
        // An entry deleted since it was held is neither counted nor named.
        if (!VaiPara(s, h.Registro)) continue;
        ++voltaram;
        // Read before any change; the report further down compares the new value and sides with
        // this copy.
        Linha x = LeLinha(t);
        const std::string nome = NomeLancamento(s, h.Registro, x.dia, x.mes, x.debito, x.credito, x.valor);
        if (semContabilizar(h.Registro)) {
            // The closing brings nothing into the account it moves on any more: posted as it was
            // held, it would move a result twice.
            if (!x.deletado)
                voltamSemContabilizar.push_back(
                    nome + ", voltou sem contabilizar: movimenta a conta " + retida +
                    ", para a qual a apuração não traz mais resultado (agora feita para a conta " +
                    TiraEspacos(prevista.ContaResultado) + "). " +
                    OQueCabeAoRetido(h, retida, TiraEspacos(prevista.ContaResultado)));
            // Leaves before the posting, so the entry stays in batch 995 unposted even if it was
            // posted when held.
            continue;
        }
        std::string motivo;
        // A change made by the person since the holding stops the new measure, as the entry is no
        // longer the one the plan measured. It does not stop the posting: the entry goes back as
        // it stands now.
        const bool mudado = x.dia != h.Dia || x.debito != h.Debito || x.credito != h.Credito || ComparaValores(x.valor, h.Valor) != 0;
        if (h.Medida || h.ContaMedida) {
            const std::string medida = TiraEspacos(NumeroConta(s, h.ContaMedida));
            // The way's plan gives no measure to an entry this would not measure (the same rule);
            // one held without a measure and named with an account is such an entry.
            motivo = mudado ? "foi alterado depois de retido (dia, contas ou valor)"
                            : MotivoSemMedida(x.debito, x.credito, x.centroDebito || x.centroCredito, !h.Medida);
            // The measure was worked out for one result account; if the closing now goes to
            // another, the figure would not be what this entry carries on.
            if (motivo.empty() && medida != TiraEspacos(prevista.ContaResultado))
                motivo = "a apuração foi feita agora para a conta " + TiraEspacos(prevista.ContaResultado) +
                         ", e ele leva adiante o que ela trazia para a conta " + medida;
        }
        if (!motivo.empty()) {
            // Goes on to the posting at the end of the loop, with the entry's own value.
            naoMedidos.push_back(nome + ", não medido de novo: " + motivo);
        } else if (h.Medida && !x.deletado) {
            const double v = MedidaAposApuracao(s, s.FonteAtual, ano, s.MoedaAtual, h.Medida, h.ContaMedida, mes,
                                                h.Registro);
            // Working out the measure reads the same tables, so the journal is put back on the
            // entry before it is edited.
            VaiPara(s, h.Registro);
            const long outra = x.debito == h.ContaMedida ? x.credito : x.debito;
            // The counterpart stays the same account; the measure decides which of the two is
            // debited. The stored value is then always positive, with the sides carrying the sign.
            const auto [debito, credito] = LadosDaMedida(h.Medida, h.ContaMedida, outra, v);
            // An entry of 0,00 would carry nothing, so it is marked for deletion and left
            // unposted. Its old value is kept, and the `continue` skips the posting.
            if (Centavos(v) == 0) {
                t.Edit();
                t.Define(L::Deletado, Valor("S"));
                t.Update();
                excluidos.push_back(nome + ", medido agora em 0,00: marcado para exclusão");
                continue;
            }
            t.Edit();
            t.Define(L::Valor, Valor(Arredondado(std::fabs(v), 2)));
            t.Define(L::Debite, Valor(debito));
            t.Define(L::Credite, Valor(credito));
            if (debito != x.debito) {
                // When the sides change places, each centre flag follows its account. Both are
                // read before either is written, or the second would copy the first one's new
                // value.
                const std::string cd = t.Campo(L::CentroDebi).ComoTexto(), cc = t.Campo(L::CentroCred).ComoTexto();
                t.Define(L::CentroDebi, Valor(cc));
                t.Define(L::CentroCred, Valor(cd));
            }
            t.Update();
            // A new measure equal to the old value on the same sides is not reported, as nothing
            // changed for the person. A change from 300 to 250, or the same value with the sides
            // swapped, is.
            if (ComparaValores(std::fabs(v), x.valor) != 0 || debito != x.debito)
                medidos.push_back(nome + ", medido de novo: de " + Valor2(x.valor) + " para " + Valor2(v) +
                                  (debito != x.debito ? " (lados trocados)" : ""));
        }
        if (h.Contabilizado) Posta(s, run, h.Registro, true);
        // Done after every entry, because the next one may be measured from balances that this
        // posting has just changed.
        run.Descarrega();
    }
    // Every destination left with a balance at the end of the month, counted as the rule counts it
    // (an entry left unposted as it will stand once posted).
    std::vector<std::string> comSaldo;
    for (long conta : destinos) {
        // Weighed after the whole loop, when each entry has its final value. A balance of zero
        // cents is what the put-back aims at and is not mentioned; a positive one is shown as C, a
        // negative one as D.
        const double v = SaldoNoFimDoMes(s, s.FonteAtual, ano, s.MoedaAtual, conta, mes);
        if (Centavos(v) == 0) continue;
        comSaldo.push_back("A conta " + TiraEspacos(NumeroConta(s, conta)) + " ficou com saldo de " + Valor2(v) +
                           (v > 0 ? " C" : " D") + " no fim de " + TextoMesAno(mes, ano) +
                           ", contados todos os lançamentos do mês nela, contabilizados ou não: confira os "
                           "lançamentos do lote 995 (após apuração) que a movimentam e lance nele o que falta "
                           "levar adiante, ou corrija-os");
    }
    // Releases the month after the last use of its held records. It is written within the caller's
    // transaction, so a failure later in the closing brings the hold back too.
    SoltaMesRetido(s, mes);
    std::string texto = voltaram == 1 ? "Voltou 1 lançamento do lote 995 (após apuração) retido."
                                      : "Voltaram " + std::to_string(voltaram) + " lançamentos do lote 995 (após apuração) retidos.";
    if (!prevista.Condenados.empty())
        texto += "\n\nPostos no lote " + Format(loteComum, "000") + " deste mês, antes da apuração (a ECD não os aceita no lote 995): " +
                 std::to_string(prevista.Condenados.size()) + ".";
    // The five lists share one layout: a paragraph each, one sentence a line, empty lists skipped.
    for (const auto* lista : {&medidos, &excluidos, &naoMedidos, &voltamSemContabilizar, &comSaldo}) {
        if (lista->empty()) continue;
        texto += "\n\n";
        for (const std::string& linha : *lista) {
            std::string l = linha;
            // Lines of the first four lists start with the "o" of NomeLancamento and get a capital
            // here. The balance lines start with "A conta" and are restored on the next line. The
            // log takes the untouched line.
            l[0] = 'O';
            if (lista == &comSaldo) l = linha;
            texto += l + ".\n";
            log.push_back("    " + linha + ".");
        }
        texto.pop_back();
    }
    return texto;
}

// Warns before a closing is made into another result account than the held one, when held entries
// would come back unposted because of it. It answers yes, without a question, in each case where
// there is nothing to warn about.
bool ConfirmaOutraContaResultado(Sessao& s, int mes, int dia, const std::string& inicial, const std::string& final,
                                 const std::string& resultado) {
    if (!s.Mensagens) return true;
    DevolucaoPrevista prevista;
    std::optional<ApuracaoRetida> retida;
    try {
        retida = ApuracaoRetidaDoMes(s, mes);
        if (!retida) return true;
        prevista = PreveDevolucao(s, mes, dia, inicial, final, resultado);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
        // A failure to read the held records is logged and does not stop the closing at this
        // point.
        return true;
    }
    if (prevista.SemContabilizar.empty()) return true;
    std::vector<std::string> nomes;
    for (const LancamentoRetido& l : prevista.SemContabilizar) {
        if (!VaiPara(s, l.Registro)) continue;
        const Linha x = LeLinha(*s.Fonte.TabLancamentos);
        // Entries marked for deletion would not be posted in any case, so they are left out of the
        // warning, as DevolveRetidos leaves them out of its report.
        if (x.deletado) continue;
        std::string nome = NomeLancamento(s, l.Registro, x.dia, x.mes, x.debito, x.credito, x.valor);
        nome[0] = 'O';
        nomes.push_back(nome + ". " + OQueCabeAoRetido(l, TiraEspacos(retida->ContaResultado), TiraEspacos(resultado)));
    }
    if (nomes.empty()) return true;
    std::string lista;
    for (const std::string& n : nomes) lista += (lista.empty() ? "" : ".\n") + n;
    // Anything but Ok counts as a no, closing the box included.
    return s.Mensagens->MostraMensagem(kMsgOutraContaResultado, Data(retida->Dia, mes, s.AnoAtual),
                                       TiraEspacos(retida->ContaResultado), lista) == RespostaOk;
}

// Adds one block to the log, headed by the moment. A failure to write goes to the error report and
// is not passed on, so it cannot undo or fail the closing it describes.
void GravaLogRetencao(Sessao& s, const std::vector<std::string>& linhas) {
    if (linhas.empty()) return;
    try {
        std::vector<std::string> bloco{MomentoAgora(s)};
        bloco.insert(bloco.end(), linhas.begin(), linhas.end());
        AcrescentaBloco(CaminhoLogRetencao(s, s.FonteAtual), bloco);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
}

std::optional<ApuracaoRetida> ApuracaoRetidaDoMes(Sessao& s, int mes) {
    try {
        const Retencao r = LeRetencao(s);
        // Returned as a copy, because the pointer leads into `r`, which ends with this block. The
        // empty answer covers both a month with no held closing and records that could not be
        // read.
        if (const ApuracaoRetida* a = r.Apuracao(mes)) return *a;
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
    return std::nullopt;
}

// Keeps closings made again in month order; yes means refused. With March and June held, June is
// refused and names March, while March passes, since the month itself does not count.
bool RecusaApuracaoRetidaAntes(Sessao& s, int mes) {
    Retencao r;
    try {
        r = LeRetencao(s);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
        // When the held records cannot be read the closing is refused, as the order could not be
        // checked. The reason goes to the error report and no message is shown here.
        return true;
    }
    std::vector<std::string> antes;
    for (const ApuracaoRetida& a : r.Apuracoes)
        if (a.Mes < mes) antes.push_back(Data(a.Dia, a.Mes, s.AnoAtual));
    if (antes.empty()) return false;
    apoio::Mostra(s, kMsgApuracaoRetidaAntes, TextoMesAno(mes, s.AnoAtual),
                  (antes.size() == 1 ? "a apuração de " : "as apurações de ") + ListaComE(antes));
    return true;
}

// Yes as soon as one entry of the month's batch 995 is not among the held ones; an empty batch
// gives no. A failure to read the records is thrown to the caller.
bool Lote995ForaDaRetencao(Sessao& s, int mes) {
    const std::vector<Linha> linhas = LinhasDoLote(s, mes, kLoteAposApuracao);
    if (linhas.empty()) return false;
    const Retencao r = LeRetencao(s);
    return std::any_of(linhas.begin(), linhas.end(), [&](const Linha& l) { return !r.Lancamento(l.registro); });
}

// Tells whether the year still has anything held, closings or entries. Unreadable records are
// logged and count as nothing held.
bool RetencaoDoAnoEmPe(Sessao& s) {
    try {
        return !LeRetencao(s).Vazia();
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
        return false;
    }
}

// Adds a closing that is being undone by itself to a hold already standing in the year, so that it
// is made again along with the others. Call it before the undo, as the settings are read from the
// closing's batch 992 entries.
bool RetemApuracaoDesfeita(Sessao& s, int mes) {
    const Retencao r = LeRetencao(s);
    // Does nothing when the year has no hold to join, or when this month is held already: the
    // settings stored first are kept.
    if (r.Vazia() || r.Apuracao(mes)) return false;
    const int empresa = s.FonteAtual, ano = s.AnoAtual, moeda = s.MoedaAtual;
    std::vector<ApuracaoLote992> esta;
    for (const ApuracaoLote992& a : ApuracoesLote992(s, empresa, ano, moeda))
        if (a.Mes == mes) esta.push_back(a);
    if (esta.empty()) return false;
    const std::map<int, GrupoDaApuracao> grupos = GruposDasApuracoes(s, empresa, ano, moeda, esta);
    const auto g = grupos.find(mes);
    ApuracaoRetida a;
    if (g != grupos.end()) {
        a = ConfiguracaoDaApuracao(s, g->second);
    } else {
        a.Mes = mes;
        a.Dia = esta.front().Dia;
    }
    GravaApuracaoRetida(s, a);
    return true;
}

// Gives up the hold of one month: the held entries are posted again as they were, without new
// measures, and the closing is no longer waited for. It writes no padlock and makes no closing.
// The question is asked before the company is held alone, so the state is checked again
// afterwards.
bool DesisteRetencao(Sessao& s, int mes) {
    if (!AcessoTotalAoPeriodo(s)) {
        apoio::Mostra(s, kMsgCaminhoSemAcesso);
        return false;
    }
    Retencao r;
    try {
        r = LeRetencao(s);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
        return false;
    }
    // Points into `r`, which must therefore stay alive and unchanged while `a` is used.
    const ApuracaoRetida* a = r.Apuracao(mes);
    if (!a) return false;
    std::vector<std::string> nomes;
    for (const LancamentoRetido& l : r.Lancamentos)
        if (l.Mes == mes) nomes.push_back(NomeLancamento(s, l.Registro, l.Dia, l.Mes, l.Debito, l.Credito, l.Valor));
    const std::string data = Data(a->Dia, mes, s.AnoAtual);
    const std::string quais = nomes.empty() ? "nenhum lançamento" : ListaComE(nomes);
    // Without a message service nobody can agree, so the answer is no.
    if (!s.Mensagens || s.Mensagens->MostraMensagem(kMsgDesistirRetencao, data, quais) != RespostaSim) return false;
    const TravaEscrita trava = TomaTravaEscrita(s, nullptr, false);
    if (!trava) return false;
    if (!AbreFonteExclusiva(s)) return false;
    std::string falhou;
    bool solta = false;
    long voltaram = 0;
    try {
        db::Transacao tr(*s.Conexao);
        // Read again with the company held alone: another station may have made the closing again
        // (or given it up) since the question.
        if (!ApuracaoRetidaNaSessao(s, mes)) {
            // Leaves the transaction without a commit; nothing was written, and the message after
            // the reopening says the hold was already gone.
            solta = true;
        } else {
            ExecucaoSaldos run(s);
            // The records are read again here instead of using `r`, which dates from before the
            // question.
            for (const LancamentoRetido& l : LeRetencao(s).Lancamentos) {
                if (l.Mes != mes) continue;
                ++voltaram;
                // Entries held unposted are counted as returned but not posted, since that is how
                // they were held.
                if (l.Contabilizado) Posta(s, run, l.Registro, true);
            }
            run.Conclui();
            // Comes after the postings and within the same transaction, so a posting that fails
            // leaves the month held and no entry half returned.
            SoltaMesRetido(s, mes);
            tr.Confirma();
        }
    } catch (const std::exception& e) {
        falhou = e.what();
    }
    // Reached on success, on failure and when the hold was already gone, so the company is shared
    // again before any of the messages below.
    ReabreFonte(s);
    if (!falhou.empty()) {
        apoio::Mostra(s, kMsgCaminhoFalhou, falhou);
        return false;
    }
    if (solta) {
        apoio::Mostra(s, kMsgRetencaoJaSolta, data);
        return false;
    }
    apoio::Mostra(s, kMsgRetencaoDesistida, data,
                  voltaram == 1 ? std::string("1 lançamento voltou como foi retido.")
                                : std::to_string(voltaram) + " lançamentos voltaram como foram retidos.");
    return true;
}

}  // namespace ledra
