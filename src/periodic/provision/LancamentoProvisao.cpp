/*
 * Posts a calculated tax provision as entries of one generated batch in the active month, and
 * takes that batch out again. LancaProvisao turns the model's nodes and the table's results into a
 * list of items whose order carries meaning: element 0 is the provision account, which takes the
 * opposite side of each entry, and element 1 supplies the amount of a new cover. The whole list is
 * checked before the first write. The writer lock, the exclusive opening and the transaction are
 * nested guards, so leaving early undoes them from the inside out.
 */
#include "periodic/provision/LancamentoProvisao.h"

#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "core/Contabiliza.h"
#include "core/MesFechado.h"
#include "core/Numeros.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "data/TravaEscrita.h"
#include "entries/CapasLote.h"
#include "entries/TotaisLote.h"
#include "periodic/LancamentoGerado.h"
#include "periodic/Periodicos.h"
#include "periodic/RemocaoLote.h"
#include "periodic/provision/CalculoProvisao.h"
#include "periodic/provision/ModeloProvisao.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Codificacao.h"

namespace ledra {

namespace {

namespace P = db::campos::Plano;
namespace CP = db::campos::CapaLote;
using db::Valor;

// ItensVerificados checks that the account has a balance row on this centre before
// EscreveLancamento divides an entry to it.
constexpr const char* kCentroGeral = "00.000";

// One side of an entry, taken from a node's entry line. In element 0 of the list `valor` stays 0,
// because the amount comes from the other item; in the rest it may be negative until Inverte has
// run.
struct Item {
    std::string rotulo;  // "[item B]"
    std::string lado, conta, historico;
    // Stays 0 until Localiza finds `conta` in the chart; entries are written with this code, not
    // with the account key.
    long codigo = 0;
    bool centros = false;  // an account of D or E with cost centres
    double valor = 0;
    // Cleared for an item after B whose result is 0: it is neither checked nor posted, so its
    // entry line may be incomplete.
    bool lancar = true;
};

// The node's reduced code is left out: Localiza takes the code for the posting from the chart, by
// the account key.
Item ItemDoNo(const NoProvisao& n, const std::string& rotulo) {
    const LinhaLancamento l = LeLinhaLancamento(n.tag);
    Item i;
    i.rotulo = "[item " + rotulo + "]";
    i.lado = l.lado;
    i.conta = l.conta;
    i.historico = l.historico;
    return i;
}

// A missing section is thrown, not counted as a problem. ItensVerificados runs before the
// transaction opens, so the catch in LancaProvisao ends the run with nothing written.
const NoProvisao& NoExigido(const ModeloProvisao& m, const char* chave) {
    const NoProvisao* n = m.No(chave);
    if (!n) throw std::runtime_error(std::string("seção ") + chave + " inexistente");
    return *n;
}

// The checks of one run, each problem one line of the open error report.
struct Verificacao {
    Sessao& s;
    long problemas = 0;

    void Reporta(int mensagem, const std::string& t1, const std::string& t2 = "") {
        ++problemas;
        GravaMensagemErros(s, mensagem, t1, t2);
    }
    void Lado(const Item& i) {
        // Blank and "X" pass as well: CriaSecaoG gives section G the side "X", since the provision
        // account has no fixed side of its own.
        if (!i.lado.empty() && i.lado != "D" && i.lado != "C" && i.lado != "X") Reporta(10801, i.rotulo);
    }
    // Looks the item's account up; no when it is not in the chart (10804).
    bool Localiza(Item& i) {
        if (!LocalizaConta(s, Valor(i.conta), 1, true)) {
            Reporta(10804, i.rotulo);
            return false;
        }
        i.codigo = static_cast<long>(s.Fonte.TabPlano->Campo(P::Codigo).ComoLong());
        return true;
    }
    // Reads the chart's current row, so Localiza must have found the same item just before;
    // otherwise the flags of another account would be checked.
    std::string CampoPlano(const db::CampoTabela& c) { return s.Fonte.TabPlano->Campo(c).ComoTexto(); }
};

// Entries carry positive amounts, so a negative result changes side instead: "D" with -150 becomes
// "C" with 150.
void Inverte(Item& i) {
    if (i.valor >= 0) return;
    i.lado = i.lado == "C" ? "D" : "C";
    i.valor = std::fabs(i.valor);
}

// One entry of item `i` against the provision account `g`, written and posted.
void EscreveLancamento(Sessao& s, ExecucaoSaldos& run, const Item& g, const Item& i) {
    // The provision account fills whichever side the item leaves free: it is debited for an item
    // on "C" and credited for an item on another side.
    const bool itemCreditado = i.lado == "C";
    const Item& deb = itemCreditado ? g : i;
    const Item& cred = itemCreditado ? i : g;
    LancamentoGerado e;
    e.mes = s.MesAtual;
    e.dia = s.DiasMesAtual;
    e.lote = kLoteProvisao;
    e.documento = "Imposto";
    e.debite = deb.codigo;
    e.credite = cred.codigo;
    e.historicoDebito = deb.historico;
    e.historicoCredito = cred.historico;
    e.centroDebito = deb.centros ? "S" : "N";
    e.centroCredito = cred.centros ? "S" : "N";
    e.valor = i.valor;
    // An account with cost centres takes its whole value on the catch-all centre.
    if (i.centros) e.divisao.push_back({itemCreditado ? "C" : "D", kCentroGeral, i.valor});
    EscreveLancamentoGerado(s, run, e);
}

// Cover 993 of the month: written with item 1's amount when missing; its totals and status
// follow the batch.
void CriaCapa(Sessao& s, double valor) {
    // A cover already there keeps its description and control amount; AtualizaTotaisCapa renews
    // its totals and status.
    if (LeCapa(s, s.MesAtual, kLoteProvisao)) return;
    db::Tabela& capa = *s.Fonte.TabCapaLote;
    capa.AddNew();
    capa.Define(CP::Mes, Valor(s.MesAtual));
    capa.Define(CP::Lote, Valor(kLoteProvisao));
    capa.Define(CP::Descricao, Valor("Provisão de Impostos - " + s.PeriodoMMAAAA));
    capa.Define(CP::Dia, Valor(s.DiasMesAtual));
    capa.Define(CP::Valor, Valor(valor));
    capa.Define(CP::TotalDebito, Valor(valor));
    capa.Define(CP::TotalCredito, Valor(valor));
    capa.Define(CP::Situacao, Valor("A"));
    capa.Define(CP::Deletado, Valor("N"));
    capa.Define(CP::Partida, Valor("S"));
    capa.Update();
}

// Sums the batch after the new entries are in, so entries it held before the run count too. The
// cover's `Valor` serves as the control amount for SituacaoLote and is not rewritten.
void AtualizaTotaisCapa(Sessao& s) {
    const TotaisLote totais = SomaLote(s, s.MesAtual, kLoteProvisao);
    db::Tabela& capa = *s.Fonte.TabCapaLote;
    capa.Index("PrimaryKey");
    capa.Seek("=", {Valor(s.MesAtual), Valor(kLoteProvisao)});
    if (capa.NoMatch()) return;
    const double controle = capa.Campo(CP::Valor).ComoDouble();
    capa.Edit();
    capa.Define(CP::TotalDebito, Valor(totais.Debito));
    capa.Define(CP::TotalCredito, Valor(totais.Credito));
    capa.Define(CP::Situacao, Valor(SituacaoLote(s, totais, controle)));
    capa.Update();
}

// The items of the run, checked. Item 0 is the provision account (G).
std::vector<Item> ItensVerificados(Sessao& s, const ModeloProvisao& m, const TabelaCalculo& t, Verificacao& v) {
    std::vector<Item> itens;
    itens.push_back(ItemDoNo(NoExigido(m, "G"), "G"));
    // Mode 1 makes a list of two, G and F, for a single entry. Otherwise the list is G, B, C and
    // then the accounts outside A in model order; the index tests below rely on those positions.
    if (NumeroInicial(m.ModoLancamento) == 1) {
        Item f = ItemDoNo(NoExigido(m, "F"), "F");
        f.valor = t.Resultado("F");
        itens.push_back(f);
        for (Item& i : itens) {
            v.Lado(i);
            if (i.conta.empty()) v.Reporta(10802, i.rotulo);
            if (i.historico.empty()) v.Reporta(10803, i.rotulo);
            // The flags below come from the chart row, so the loop ends at the first account not
            // found; the two checks after it use values already in the items.
            if (!v.Localiza(i)) break;
            if (v.CampoPlano(P::Tipo) == "S") v.Reporta(10805, i.rotulo);
            if (v.CampoPlano(P::FlagCentro) == "S") v.Reporta(10806, i.rotulo);
            if (v.CampoPlano(P::Deletado) == "S") v.Reporta(10809, i.rotulo);
        }
        if (itens[0].conta == itens[1].conta) v.Reporta(10807, itens[0].conta, itens[1].conta);
        if (itens[1].valor == 0) v.Reporta(10808, "[item F]");
        // Must happen before the list is returned: CriaCapa takes this amount as it stands, and
        // the posting loop skips whatever is not above 0.
        Inverte(itens[1]);
        return itens;
    }
    for (const char* c : {"B", "C"}) {
        Item i = ItemDoNo(NoExigido(m, c), c);
        i.valor = t.Resultado(c);
        itens.push_back(i);
    }
    for (const NoProvisao& n : m.Nos()) {
        if (!n.Conta() || n.chave[0] == 'A') continue;
        Item i = ItemDoNo(n, n.chave.substr(0, 1));
        // An account without a row, or without an applied value, gets 0 and is skipped by the loop
        // below.
        const LinhaCalculo* l = t.Conta(n.chave);
        i.valor = l ? l->aplicado.value_or(0) : 0;
        itens.push_back(i);
    }
    for (size_t n = 0; n < itens.size(); ++n) {
        Item& i = itens[n];
        // B (index 1) is checked even at 0, because a zero tax is itself reported after the loop;
        // the provision account (index 0) has no amount of its own.
        if (n >= 2 && i.valor == 0) {
            i.lancar = false;
            continue;
        }
        if (!v.Localiza(i)) continue;
        v.Lado(i);
        if (i.conta.empty()) v.Reporta(10802, i.rotulo);
        if (i.historico.empty()) v.Reporta(10803, i.rotulo);
        if (v.CampoPlano(P::Tipo) == "S") v.Reporta(10805, i.rotulo);
        if (v.CampoPlano(P::Deletado) == "S") v.Reporta(10809, i.rotulo);
        // Indexes 0 to 2 are G, B and C, which may not have cost centres; from index 3 on they are
        // accepted.
        if (n <= 2) {
            if (v.CampoPlano(P::FlagCentro) == "S") v.Reporta(10806, i.rotulo);
        } else if (v.CampoPlano(P::FlagCentro) == "S") {
            // An account of D or E with cost centres is booked on its catch-all centre.
            i.centros = true;
            if (!LocalizaSaldoCentro(s, 1, i.codigo, kCentroGeral, true)) v.Reporta(kMensagemContaSemCentroGeral, i.rotulo);
        }
        if (n >= 1 && i.conta == itens[0].conta) v.Reporta(10807, itens[0].conta, i.conta);
        Inverte(i);
    }
    if (itens[1].valor == 0) v.Reporta(10808, "[item B]");
    return itens;
}

// Opens the company for exclusive use for the life of the guard, shared again at its end.
class AberturaExclusiva {
public:
    explicit AberturaExclusiva(Sessao& s) : s_(s), ok_(AbreFonteExclusiva(s)) {}
    // Undoes just what the constructor achieved: after a failed opening the source is left alone.
    ~AberturaExclusiva() {
        if (ok_) ReabreFonte(s_);
    }
    bool Ok() const { return ok_; }

private:
    Sessao& s_;
    bool ok_;
};

}  // namespace

ResultadoLancamentoProvisao LancaProvisao(Sessao& s, ModeloProvisao& m, const TabelaCalculo& t) {
    ResultadoLancamentoProvisao r;
    if (VerificaMesFechado(s, false, 0, false)) return r;
    if (!m.BaseCalculada || !m.DevidoCalculado) {
        apoio::Mostra(s, 1454);
        return r;
    }
    if (apoio::Mostra(s, 1186) != 6) return r;
    if (LocalizaLancamento(s, 4, 0, s.MesAtual, 0, kLoteProvisao, true) &&
        apoio::Mostra(s, kMensagemLoteProvisaoComLancamentos) != 6)
        return r;
    // The company's writer lock for the whole run, then the company alone.
    const TravaEscrita trava = TomaTravaEscrita(s);
    if (!trava) return r;
    // Declared after the lock, so it is destroyed first: the source is shared again before the
    // lock is released.
    AberturaExclusiva exclusiva(s);
    if (!exclusiva.Ok()) return r;
    // A month closed by another station since the check (the hold added the stored padlocks).
    if (VerificaMesFechado(s, false, 0, false)) return r;
    // Lives outside the try so that the catch can tell whether problems had already been counted.
    Verificacao v{s};
    // A refusal is copied here and handled after the inner try, when `run` and `tr` are already
    // destroyed; the report lines are therefore written outside the transaction.
    std::optional<FalhaSaldos> recusa;
    try {
        AbreRelatorioErros(s, "");
        std::vector<Item> itens = ItensVerificados(s, m, t, v);
        r.problemas = v.problemas;
        if (v.problemas > 0) {
            FechaRelatorioErros(s);
            r.mostraErros = true;
            apoio::Mostra(s, 225, std::to_string(v.problemas));
            return r;
        }
        try {
            db::Transacao tr(*s.Conexao);
            ExecucaoSaldos run(s, s.BlocoContabilizacao);
            CriaCapa(s, itens[1].valor);
            // Starts at 1, since item 0 is the counterpart in each entry and never an entry by
            // itself.
            for (size_t n = 1; n < itens.size(); ++n) {
                if (!itens[n].lancar || !(itens[n].valor > 0)) continue;
                EscreveLancamento(s, run, itens[0], itens[n]);
                ++r.lancamentos;
            }
            AtualizaTotaisCapa(s);
            // Comes before Confirma, so that a refusal raised here still rolls the entries and the
            // cover back.
            run.Conclui();
            tr.Confirma();
        } catch (const FalhaSaldos& f) {
            recusa = f;
        }
        if (recusa) {
            // Rolled back: nothing of the run stays.
            GravaLinhaErros(s, recusa->texto);
            FechaRelatorioErros(s);
            r.mostraErros = true;
            r.lancamentos = 0;
            MostraFalhaExecucao(s, *recusa);
            return r;
        }
        FechaRelatorioErros(s);
    } catch (const std::exception& e) {
        try {
            FechaRelatorioErros(s);
        } catch (...) {
        }
        if (v.problemas == 0) apoio::Registra(s, apoio::NumeroErro(e), "");
        r.lancamentos = 0;
        return r;
    }
    r.lancado = true;
    // The same calculation is never posted twice.
    m.InvalidaCalculo();
    apoio::Mostra(s, 1456);
    return r;
}

bool RemoveProvisao(Sessao& s) {
    try {
        if (VerificaMesFechado(s, false, 0, false)) return false;
        if (ConteudoLoteMes(s, s.MesAtual, kLoteProvisao).Vazio()) return false;
        if (apoio::Mostra(s, 1187) != 6) return false;
        ResultadoRemocaoLote r;
        {
            const TravaEscrita trava = TomaTravaEscrita(s);
            if (!trava) return false;
            AberturaExclusiva exclusiva(s);
            if (!exclusiva.Ok()) return false;
            // A month closed by another station since the check (the hold added the stored
            // padlocks).
            if (VerificaMesFechado(s, false, 0, false)) return false;
            r = RemoveLoteGerado(s, s.MesAtual, kLoteProvisao);
        }
        if (!r.ok) {
            MostraFalhaExecucao(s, r.falha);
            return false;
        }
        apoio::Mostra(s, 1456);
        ProcessaEventos(s);
        return true;
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return false;
    }
}

}  // namespace ledra
