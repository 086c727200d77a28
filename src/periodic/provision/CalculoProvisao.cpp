/*
 * Computes a tax provision in two stages over a tree of sections, groups and accounts: first the
 * base and the tax on it, then the tax due after the additional tax, additions and deductions.
 * Each stage turns model nodes into table rows, sorts them so that a group stands ahead of its
 * accounts, and sums accounts into groups and groups into sections. The second stage reruns the
 * first and appends to the same table. Results go to the table and to the node texts, and two
 * flags on the model open the way to the printed calculation memory.
 */
#include "periodic/provision/CalculoProvisao.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <tuple>

#include "core/Codigos.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "models/ExecucaoRelatorio.h"
#include "periodic/provision/ModeloProvisao.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

namespace {

namespace P = db::campos::Plano;
using db::Valor;

double R2(double v) { return Arredondado(v, 2); }

// The "=" in the prefixes passed here matters: it keeps "AA=" from matching an account key such as
// "AAA=...". A text shorter than the prefix is no match.
bool Comeca(const std::string& t, std::string_view prefixo) { return t.compare(0, prefixo.size(), prefixo) == 0; }
// A group's row carries its sign in `conta` where an account's row carries its key, so this tells
// the two apart.
bool Sinal(const std::string& t) { return !t.empty() && (t[0] == '+' || t[0] == '-'); }

// A calculation that cannot go on (reported through the error reporter).
struct FalhaCalculo : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The value of the account named by the first 18 characters of an account node's text over the
// period's months: its movement on the side of its nature, with the opening balance when asked.
// Nothing when the account is not in the chart.
std::optional<double> ValorConta(Sessao& s, const std::string& textoNo, int periodo, bool comSaldoInicial) {
    const std::string conta = TiraEspacos(texto::Esquerda(textoNo, 18));
    // The nature below is read from TabPlano at the account found here, so the lookup has to
    // succeed first.
    if (!LocalizaConta(s, Valor(conta), 1, true)) return std::nullopt;
    const std::string natureza = texto::Esquerda(s.Fonte.TabPlano->Campo(P::Natureza).ComoTexto(), 1);
    if (natureza != "D" && natureza != "C") throw FalhaCalculo("natureza inválida: " + conta);
    // Takes no account: it loads the months of the one just located, and must run before the sums
    // below.
    CarregaMesesConta(s, 12);
    const auto [m1, m2] = MesesDoPeriodo(periodo, s.MesAtual);
    double d = 0, c = 0;
    for (int m = m1; m <= m2; ++m) {
        d += s.DebitoMes[static_cast<size_t>(m)];
        c += s.CreditoMes[static_cast<size_t>(m)];
    }
    // With debits of 200,00 and credits of 500,00 an account of nature C gives 300,00 and one of
    // nature D gives -300,00.
    double v = natureza == "D" ? d - c : c - d;
    if (comSaldoInicial) v += s.SaldoAcumuladoMes[0];
    return R2(v);
}

// Fills the three sort keys by level: a section sets only `secao`, a group adds its own key and
// puts its sign in `conta`, an account has its key in `conta` and finds its section through its
// group. Empty text sorts before any other, and "+" and "-" sort before letters, which is what
// places each parent ahead of its children.
LinhaCalculo LinhaNo(const ModeloProvisao& m, const NoProvisao& n) {
    LinhaCalculo l;
    l.texto = n.texto;
    if (n.Secao()) {
        l.secao = n.chave;
    } else if (n.Grupo()) {
        l.secao = n.pai;
        l.grupo = n.chave;
        l.conta = n.sinal > 0 ? "+" : "-";
    } else {
        const NoProvisao* g = m.No(n.pai);
        l.secao = g ? g->pai : "";
        l.grupo = n.pai;
        l.conta = n.chave;
    }
    return l;
}

void DefineTexto(ModeloProvisao& m, const std::string& chave, double valor) {
    NoProvisao* n = m.No(chave);
    if (!n) throw FalhaCalculo("seção " + chave + " inexistente");
    n->texto = ModeloProvisao::TextoComValor(n->texto, valor);
}

// The reference points into `linhas`, so use it at once: a later push_back or sort can leave it on
// another row or dangling.
LinhaCalculo& LinhaSecao(TabelaCalculo& t, const std::string& chave) {
    LinhaCalculo* l = t.Secao(chave);
    if (!l) throw FalhaCalculo("seção " + chave + " inexistente");
    return *l;
}

}  // namespace

// ---------------------------------------------------------------- the table

const LinhaCalculo* TabelaCalculo::Secao(const std::string& chave) const {
    // Every row of a section carries the section's letter, so the first match is the section's own
    // row only while that row stands ahead of its groups and accounts. Sorting ensures this, and
    // rows appended at the end don't disturb it.
    for (const LinhaCalculo& l : linhas)
        if (l.secao == chave) return &l;
    return nullptr;
}

LinhaCalculo* TabelaCalculo::Secao(const std::string& chave) {
    return const_cast<LinhaCalculo*>(static_cast<const TabelaCalculo*>(this)->Secao(chave));
}

const LinhaCalculo* TabelaCalculo::Conta(const std::string& chave) const {
    for (const LinhaCalculo& l : linhas)
        if (l.conta == chave) return &l;
    return nullptr;
}

double TabelaCalculo::Resultado(const std::string& secao) const {
    const LinhaCalculo* l = Secao(secao);
    // A missing section and one not yet calculated both read as 0.
    return l ? l->aplicado.value_or(0) : 0;
}

void TabelaCalculo::Ordena() {
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaCalculo& a, const LinhaCalculo& b) {
        // Gives, for example, A, then its group with "+", then that group's accounts, then B. The
        // summing loops depend on this order. Rows with equal keys keep the order of the model.
        return std::tie(a.secao, a.grupo, a.conta) < std::tie(b.secao, b.grupo, b.conta);
    });
}

std::pair<int, int> MesesDoPeriodo(int periodo, int mesAtual) {
    // The second quarter gives 3 x 2 - 2 = 4 to 3 x 2 = 6, April to June. A value outside 1 to 6
    // falls through to January up to the active month, which is how period 7 is served.
    if (periodo >= 1 && periodo <= 4) return {3 * periodo - 2, 3 * periodo};
    if (periodo == 5) return {mesAtual, mesAtual};
    if (periodo == 6) return {1, 12};
    return {1, mesAtual};
}

// ---------------------------------------------------------------- base and tax

bool CalculaBaseProvisao(Sessao& s, ModeloProvisao& m, TabelaCalculo& t, const std::function<void()>& mostraNoA) {
    // Comes before every exit, so a run that stops early doesn't pass for a finished one.
    m.InvalidaCalculo();
    const int periodo = m.Periodo();
    if (periodo < 1 || periodo > 7) {
        // The callback is optional. It runs before the message, with pending events handled in
        // between.
        if (mostraNoA) mostraNoA();
        ProcessaEventos(s);
        apoio::Mostra(s, 1451);
        return false;
    }
    try {
        t.linhas.clear();
        for (const NoProvisao& n : m.Nos()) {
            // All sections get a row now, since the second stage looks up C to F in this table. Of
            // the groups only those of the base enter here.
            if (n.Secao() || Comeca(n.chave, "AA=")) {
                LinhaCalculo l = LinhaNo(m, n);
                // The percentage belongs to the group and is applied to each of its accounts in
                // the loop below.
                if (n.Grupo()) l.porcentagem = ValorDigitado(n.tag, 5);
                t.linhas.push_back(std::move(l));
            } else if (Comeca(n.chave, "AAA=")) {
                LinhaCalculo l = LinhaNo(m, n);
                // An account not in the chart leaves the value empty: its row stays in the table
                // and counts as 0.
                l.valor = ValorConta(s, n.texto, periodo, m.SaldoInicial);
                t.linhas.push_back(std::move(l));
            }
        }
        t.Ordena();
        ProcessaEventos(s);
        std::vector<double> totais;
        std::vector<int> sinais;
        size_t grupo = 0;
        double porcentagem = 0;
        for (size_t i = 0; i < t.linhas.size(); ++i) {
            LinhaCalculo& l = t.linhas[i];
            // "A" sorts ahead of the other section letters, so the first row of another section
            // ends the base.
            if (l.secao != "A") break;
            if (!Comeca(l.grupo, "A")) continue;
            // A group's row opens a new total, and the accounts after it add to that total until
            // the next group.
            if (Sinal(l.conta)) {
                grupo = i;
                totais.push_back(0);
                sinais.push_back(l.conta == "-" ? -1 : 1);
                porcentagem = l.porcentagem.value_or(0);
                continue;
            }
            if (totais.empty()) continue;
            // Rounded per account, so that the group's total equals the sum of the amounts shown:
            // 1.000,55 at 32% is 320,176 and enters as 320,18.
            const double aplicado = R2(l.valor.value_or(0) * porcentagem / 100);
            totais.back() += aplicado;
            l.aplicado = aplicado;
            LinhaCalculo& g = t.linhas[grupo];
            // Rewritten with the running total at each account, so the last account leaves the
            // full sum. A group without accounts keeps this empty.
            g.aplicado = totais.back();
            g.valor = g.valor.value_or(0) + l.valor.value_or(0);
        }
        if (totais.empty()) {
            apoio::Mostra(s, 1452);
            return false;
        }
        const double taxa = ValorDigitado(m.TaxaImposto, 0);
        // Accepts rates above 0 up to and including 100. The negated form also turns away a value
        // that is not a number.
        if (!(taxa > 0 && taxa <= 100)) {
            apoio::Mostra(s, 1453);
            return false;
        }
        double soma = 0;
        // Groups of 120.000,00 with "+" and 20.000,00 with "-" give a base of 100.000,00, and at
        // 15% a tax of 15.000,00.
        for (size_t i = 0; i < totais.size(); ++i) soma += sinais[i] * totais[i];
        const double base = R2(soma);
        const double imposto = R2(base * taxa / 100);
        LinhaSecao(t, "A").aplicado = base;
        LinhaSecao(t, "B").aplicado = imposto;
        DefineTexto(m, "A", base);
        DefineTexto(m, "B", imposto);
        // Set last, once the table and the node texts both hold the results.
        m.BaseCalculada = true;
        return true;
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return false;
    }
}

// ---------------------------------------------------------------- tax due

bool CalculaDevidoProvisao(Sessao& s, ModeloProvisao& m, TabelaCalculo& t, const std::function<void()>& mostraNoA) {
    // The base is always recalculated, which also empties the table. Without that, a second run
    // would append the groups and accounts of D and E twice.
    if (!CalculaBaseProvisao(s, m, t, mostraNoA)) return false;
    try {
        // Checked before anything is appended, so the results below find both a node and a row for
        // each section.
        for (const char* c : {"C", "D", "E", "F"})
            if (!m.No(c) || !t.Secao(c)) throw FalhaCalculo(std::string("seção ") + c + " inexistente");
        const int periodo = m.Periodo();
        const double base = t.Resultado("A");
        const double imposto = t.Resultado("B");
        double adicional = 0;
        for (const NoProvisao& n : m.Nos()) {
            if (n.chave == "C") {
                const double taxa = ValorDigitado(m.TaxaAdicional, 0);
                const double isencao = ValorDigitado(m.Isencao, 0);
                // Only the part above the exemption is taxed: base 100.000,00, exemption 60.000,00
                // and rate 10 give 4.000,00. A base equal to the exemption gives 0.
                adicional = base > isencao ? R2((base - isencao) * taxa / 100) : 0;
                LinhaSecao(t, "C").aplicado = adicional;
            } else if (Comeca(n.chave, "DD=") || Comeca(n.chave, "EE=")) {
                t.linhas.push_back(LinhaNo(m, n));
            } else if (Comeca(n.chave, "DDD=") || Comeca(n.chave, "EEE=")) {
                LinhaCalculo l = LinhaNo(m, n);
                // Goes straight into `aplicado`, as these groups have no percentage, and leaves
                // out the opening balance whatever the model's option says.
                l.aplicado = ValorConta(s, n.texto, periodo, false);
                t.linhas.push_back(std::move(l));
            }
        }
        // The appended rows stand at the end until this sort brings each group ahead of its
        // accounts.
        t.Ordena();
        std::vector<double> totais;
        std::vector<int> sinais;
        size_t grupo = 0;
        for (size_t i = 0; i < t.linhas.size(); ++i) {
            LinhaCalculo& l = t.linhas[i];
            if (l.secao != "D" && l.secao != "E") continue;
            // Section rows have no `conta` and take their totals after the loop.
            if (l.conta.empty()) continue;
            if (Sinal(l.conta)) {
                grupo = i;
                totais.push_back(0);
                sinais.push_back(l.conta == "-" ? -1 : 1);
                continue;
            }
            if (totais.empty()) continue;
            totais.back() += l.aplicado.value_or(0);
            t.linhas[grupo].aplicado = totais.back();
        }
        double somaAdicoes = 0, somaDeducoes = 0;
        // The sign of the group, not its section letter, decides which of the two sums it joins.
        for (size_t i = 0; i < totais.size(); ++i) (sinais[i] > 0 ? somaAdicoes : somaDeducoes) += totais[i];
        const double adicoes = R2(somaAdicoes), deducoes = R2(somaDeducoes);
        // Tax 15.000,00 plus additional 4.000,00 plus additions 500,00 less deductions 1.200,00
        // gives 18.300,00 due.
        const double devido = R2(adicional + imposto + adicoes - deducoes);
        LinhaSecao(t, "D").aplicado = adicoes;
        LinhaSecao(t, "E").aplicado = deducoes;
        LinhaSecao(t, "F").aplicado = devido;
        DefineTexto(m, "C", adicional);
        DefineTexto(m, "D", adicoes);
        DefineTexto(m, "E", deducoes);
        DefineTexto(m, "F", devido);
        m.CriaSecaoG();
        m.DevidoCalculado = true;
        return true;
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), "");
        return false;
    }
}

void EscreveFolhaCalculo(planilha::Pasta& p, const TabelaCalculo& t) {
    if (p.NumSheets() < kFolhaCalculo) p.SetNumSheets(kFolhaModelo);
    const int f = kFolhaCalculo;
    // Clears values only, so the sheet's formatting stays, and no rows of a longer earlier table
    // are left below the new ones.
    p.ClearRangeS(f, 1, 1, kUltimaLinhaPlanilha, kUltimaColunaPlanilha, planilha::LimpaValores);
    int r = 0;
    for (const LinhaCalculo& l : t.linhas) {
        ++r;
        p.SetTextSRC(f, r, 1, l.secao);
        if (!l.grupo.empty()) p.SetTextSRC(f, r, 2, l.grupo);
        if (!l.conta.empty()) p.SetTextSRC(f, r, 3, l.conta);
        p.SetTextSRC(f, r, 4, l.texto);
        // An empty optional leaves its cell blank, while a calculated 0 is written as 0.
        if (l.valor) p.SetNumberSRC(f, r, 5, *l.valor);
        if (l.aplicado) p.SetNumberSRC(f, r, 6, *l.aplicado);
        if (l.porcentagem) p.SetNumberSRC(f, r, 7, *l.porcentagem);
    }
    p.SetMaxRowS(f, std::max(r, 1));
}

// ---------------------------------------------------------------- the calculation memory

std::string LinhaPeriodoMemoria(Sessao& s, const ModeloProvisao& m) {
    const int k = m.Periodo();
    const std::string ano = std::to_string(s.AnoAtual);
    std::string periodo;
    // The wording follows the same period numbers as MesesDoPeriodo, so a change to one has to be
    // made in the other.
    if (k >= 1 && k <= 4) periodo = "no " + std::to_string(k) + "º Trimestre / " + ano;
    else if (k == 5) periodo = "em " + ExpandeCodigo(s, "G022");
    else if (k == 6) periodo = "Anual - " + ano;
    else if (k == 7) periodo = "acumulada em " + ExpandeCodigo(s, "G022");
    std::string linha = "Base de cálculo " + periodo;
    if (m.SaldoInicial) linha += " (inclusive Saldo Inicial)";
    return linha;
}

long MontaMemoriaCalculo(Sessao& s, const ModeloProvisao& m, const TabelaCalculo& t, planilha::Pasta& p) {
    // Both stages must have finished. Returns the last row of the report, or 0 when nothing usable
    // was built.
    if (!m.BaseCalculada || !m.DevidoCalculado) {
        apoio::Mostra(s, 1454);
        return 0;
    }
    constexpr int kColunas = 3;
    long i = 1;
    try {
        IniciaRelatorio(s, p, 5, kColunas, true);
        auto copia = [&](long modelo, long linha) {
            // Copying the model row brings its layout, and clearing the values afterwards drops
            // the model's own contents.
            CopiaLinhaModelo(s, p, modelo, linha);
            p.ClearRangeS(kFolhaRelatorio, static_cast<int>(linha), 1, static_cast<int>(linha), kColunas,
                          planilha::LimpaValores);
        };
        for (const LinhaCalculo& l : t.linhas) {
            ProcessaEventos(s);
            // Tests the row about to be written. This exit and the one for errors skip the closing
            // step, so they turn repainting back on themselves.
            if (i + 1 >= LimiteLinhasRelatorio(s)) {
                apoio::Mostra(s, 65, std::to_string(LimiteLinhasRelatorio(s)));
                p.SetRepaint(true);
                return 0;
            }
            ++i;
            const int r = static_cast<int>(i);
            std::string descricao;
            // The level is told by key length: ten characters for an account, nine for a group. A
            // group's row has only a sign in `conta` and so fails this test. Keys of another
            // length would be laid out as sections.
            if (l.conta.size() == 10) {
                copia(4, i);
                descricao = "      " + l.texto;
            } else if (l.grupo.size() == 9) {
                copia(3, i);
                descricao = "   " + l.texto;
            } else {
                if (l.secao == "G") continue;
                copia(2, i);
                descricao = l.texto;
                if (l.secao == "C") descricao += " [Condição > " + s.TextosMoeda[0] + " " + m.Isencao + "]";
            }
            p.SetTextSRC(kFolhaRelatorio, r, 1, descricao);
            // Rounded before the test for 0, so a remainder under half a cent is left blank like a
            // true 0.
            const double valor = R2(l.valor.value_or(0)), aplicado = R2(l.aplicado.value_or(0));
            if (valor != 0) p.SetNumberSRC(kFolhaRelatorio, r, 2, valor);
            if (aplicado != 0) p.SetNumberSRC(kFolhaRelatorio, r, 3, aplicado);
        }
        ++i;
        copia(5, i);
        FinalizaRelatorio(s, p, i);
        planilha::ConfiguracaoImpressao& imp = p.ImpressaoS(kFolhaRelatorio);
        // Added below the header text already there, not in place of it.
        imp.cabecalho += "\r\n" + LinhaPeriodoMemoria(s, m);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
        p.SetRepaint(true);
        return 0;
    }
    return i;
}

}  // namespace ledra
