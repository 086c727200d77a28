// Ledger by account and cost centre (128): per selected analytic account that carries centres, and
// within it per selected centre, the posted entries of the period whose side on the account was
// split to the centre, with the centre's running balance, optional centre totals and the
// account's totals.
//
// An account is read before anything of it is written: the balance rows of its selected centres,
// then its entries of the period through its two side indexes in date order, each entry side's
// split rows read once with it (its centres and amounts), so the work follows the account's
// entries, not its entries times its centres. An account's year may hold hundreds of thousands of
// lines: it is read in parts (core/LeituraEmPartes.h), each line with its split rows from one
// state of the books, the reads let go between two parts, so that another station's save waits a
// part at most; an entry met again further along (moved there meanwhile) is taken once, where it
// was first met. At a row limit the read stops once the account's first centre has lines enough to
// fill the rows left (nothing read after them would print). Its centres are then written from what
// was read, holding no read of the books.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/LeituraEmPartes.h"
#include "core/Saldos.h"
#include "core/SelecaoRelatorio.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Arredondamento.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "reports/QuadroLivro.h"

namespace ledra {

namespace {

namespace pl = db::campos::Plano;
namespace sc = db::campos::SaldoCentros;
namespace cl = db::campos::CentrosLan;

// A line of the period split to a centre: the line (its place among the account's lines of the
// period) and the split amount, rounded.
struct LinhaDoCentro {
    size_t linha = 0;
    double valor = 0;
};

// A posted line of the period with its split amounts to the account's selected centres: the
// centre (its place among them) and the amount, rounded.
struct LinhaComCentros {
    LinhaDiario linha;
    std::vector<std::pair<size_t, double>> centros;
};

// A selected centre of the account, as read with it: its balance at the period's start month
// (before the start day's lines), the split amounts of the lines before the start day by side,
// and its lines of the period in the period's order.
struct CentroDaConta {
    std::string centro;
    double saldoInicial = 0;
    double antes[2] = {0, 0};
    std::vector<LinhaDoCentro> linhas;
};

}  // namespace

void MontaCcuRazao(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        std::vector<std::string> centros;
        if (SelecionaCentrosRelatorio(s, centros) < 1) throw ParadaLivro{2069};
        GravaChavesAuxiliar(q.G(), s.MaxLinhasRelatorio, centros);
        const std::set<std::string> selecionados(centros.begin(), centros.end());
        ContasRelatorio contas;
        if (SelecionaContasRelatorio(s, contas) < 1) throw ParadaLivro{2069};
        GravaChavesAuxiliar(q.G(), s.MaxLinhasRelatorio, contas);
        q.Inicia(5, 11);
        const int colunas = static_cast<int>(s.ModeloExecucao.ColunasModelo);
        const long linhaInicial = s.ModeloExecucao.LinhaInicialModelo;
        q.G().ClearRange(2, 1, static_cast<int>(linhaInicial), colunas, planilha::LimpaValores);
        const auto& op = s.ParametrosRelatorio.OpcoesRelatorio;
        const PeriodoLivro periodo = PeriodoDoRelatorio(s);
        const int mes1 = periodo.mes1, dia1 = periodo.dia1;
        const int mesFinal = std::max(periodo.mes2, 0);
        const std::map<std::string, std::string> nomes = NomesDosCentros(s);
        const auto& alturas = s.ModeloExecucao.AlturasLinhaModelo;
        const double alturaLinha = alturas.size() > 4 ? static_cast<double>(alturas[4]) : 0.0;
        apoio::CursorProprio plano(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
        apoio::CursorProprio saldos(s.Fonte.BancoPlano, sc::kCatalogo, "Centros");
        apoio::CursorProprio debitos(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        apoio::CursorProprio creditos(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        apoio::CursorProprio divisoes(s.Fonte.BancoLancamentos, cl::kCatalogo, "Centros");
        plano->Index("PrimaryKey");
        saldos->Index("PrimaryKey");
        divisoes->Index("PrimaryKey");
        // The split rows of one side of an entry, each centre's amount (rounded) handed to `parte`;
        // how many rows were read.
        const auto divisoesDoLado = [&divisoes](const LinhaDiario& l, const auto& parte) {
            const std::string letra = l.lado == 1 ? "D" : "C";
            long lidas = 0;
            divisoes->Seek(">=", {db::Valor(l.registro), db::Valor(letra)});
            if (divisoes->NoMatch()) return lidas;
            for (; !divisoes->Eof(); divisoes->MoveNext()) {
                ++lidas;
                if (divisoes->Campo(cl::Lancamento).ComoLong() != l.registro || divisoes->Campo(cl::Lado).ComoTexto() != letra)
                    break;
                parte(divisoes->Campo(cl::Centro).ComoTexto(), Arredondado(divisoes->Campo(cl::Valor).ComoDouble(), 2));
            }
            return lidas;
        };
        const long n = contas.Quantidade();
        for (long k = 1; k <= n; ++k) {
            q.CedeLeituras();
            q.ProximaLinhaSelecao();
            q.TestaLimite();
            const long codigo = contas.Codigos[static_cast<size_t>(k - 1)];
            // ---- the account's read
            if (!PosicionaContaComCentros(*plano, *saldos, codigo)) continue;
            CarregaMesesConta(s, mesFinal, &*plano);
            if (OmiteSemValores(s, mes1, mesFinal, op[6] == 1, op[7] == 1)) continue;
            const std::string natureza = plano->Campo(pl::Natureza).ComoTexto();
            const std::string numero = plano->Campo(pl::Conta).ComoTexto();
            const std::string reduzido = plano->Campo(pl::Reduzido).ComoTexto();
            const std::string descricao = SemBrancos(plano->Campo(pl::Descricao).ComoTexto());
            // the sign of a side's amount in the balances
            const auto sinal = [&natureza](int lado) { return (natureza == "D") == (lado == 1) ? 1.0 : -1.0; };
            double saldoConta = s.SaldoAcumuladoMes[static_cast<size_t>(std::max(mes1 - 1, 0))];
            // the selected centres of the account, in the order of its balance rows, with their
            // balances at the start month
            std::vector<CentroDaConta> daConta;
            std::map<std::string, size_t> indice;
            for (; !saldos->Eof() && saldos->Campo(sc::Codigo).ComoLong() == codigo; saldos->MoveNext()) {
                const std::string centro = saldos->Campo(sc::Centro).ComoTexto();
                if (!selecionados.count(centro) || indice.count(centro)) continue;
                ValoresCentro(s, mesFinal, &*saldos, &*plano);
                indice[centro] = daConta.size();
                CentroDaConta& c = daConta.emplace_back();
                c.centro = centro;
                c.saldoInicial = s.SaldoAcumuladoMes[static_cast<size_t>(std::max(mes1 - 1, 0))];
            }
            // no selected centre: nothing of the account prints
            if (daConta.empty()) continue;
            // The centres' balances (months before the start month) and the lines (from the start
            // month on) hold nothing in common: the reads are let go between them, as between two
            // parts of the lines, and the progress window paints holding none.
            q.CedeLeituras();
            if (dia1 > 1) q.Progresso(k, n, "Definindo saldo: Conta: " + numero);
            // The account's entries from the 1st of the start month: the posted ones before the
            // start day make the openings, those of the period (on a day that exists) the lines.
            // Each side's current line comes with its split rows, read with it.
            LeituraEmPartes partes = q.Partes();
            std::vector<std::pair<size_t, double>> divisoesAtuais[2];
            const auto leDivisoes = [&](const LinhaDiario& l) {
                std::vector<std::pair<size_t, double>>& d = divisoesAtuais[l.lado - 1];
                d.clear();
                if (!l.contabilizado) return;
                if (l.mes == mes1 && l.dia < dia1 ? dia1 <= 1 : SerialDia(s, l.mes, l.dia) == 0) return;
                partes.Soma(divisoesDoLado(l, [&](const std::string& centro, double valor) {
                    if (auto it = indice.find(centro); it != indice.end()) d.emplace_back(it->second, valor);
                }));
            };
            LadoDaConta lados[2] = {
                LadoDaConta(*debitos, codigo, 1, mes1, 0, periodo.mes2, periodo.dia2, leDivisoes),
                LadoDaConta(*creditos, codigo, 2, mes1, 0, periodo.mes2, periodo.dia2, leDivisoes)};
            // at a row limit: the rows the account may still take; its first centre's lines are
            // written first, each of them a row
            const long disponiveis = q.Limite() - q.linha;
            long doPrimeiro = 0;
            double ladosAntes[2] = {0, 0};
            std::vector<LinhaComCentros> doPeriodo;
            int mesLido = -1, diaLido = -1;
            for (;;) {
                const LinhaDiario* d = lados[0].Atual();
                const LinhaDiario* c = lados[1].Atual();
                if (!d && !c) break;
                const int i = !c || (d && (d->mes < c->mes || (d->mes == c->mes && d->dia <= c->dia))) ? 0 : 1;
                const LinhaDiario& l = *lados[i].Atual();
                if (l.mes != mesLido || l.dia != diaLido) {
                    // the days before are read whole: what the first centre holds of them prints
                    // before anything read from now on
                    if (doPrimeiro >= disponiveis) break;
                    mesLido = l.mes;
                    diaLido = l.dia;
                }
                if (l.contabilizado) {
                    if (l.mes == mes1 && l.dia < dia1) {
                        ladosAntes[l.lado - 1] += l.valor;
                        for (const auto& [centro, valor] : divisoesAtuais[i]) daConta[centro].antes[l.lado - 1] += valor;
                    } else if (!divisoesAtuais[i].empty()) {
                        for (const auto& dc : divisoesAtuais[i]) doPrimeiro += dc.first == 0;
                        doPeriodo.push_back({l, std::move(divisoesAtuais[i])});
                    }
                }
                // the line and its split rows are taken: the books may go before the next is read
                partes.Linha();
                lados[i].Avanca();
            }
            std::sort(doPeriodo.begin(), doPeriodo.end(), [](const LinhaComCentros& x, const LinhaComCentros& y) {
                const LinhaDiario& a = x.linha;
                const LinhaDiario& b = y.linha;
                return std::tie(a.mes, a.dia, a.lote, a.registro, a.lado) < std::tie(b.mes, b.dia, b.lote, b.registro, b.lado);
            });
            if (dia1 > 1) saldoConta += sinal(1) * Arredondado(ladosAntes[0], 2) + sinal(2) * Arredondado(ladosAntes[1], 2);
            const double aberturaConta = saldoConta;
            // each line laid on the centres it names
            for (size_t i = 0; i < doPeriodo.size(); ++i)
                for (const auto& [centro, valor] : doPeriodo[i].centros) daConta[centro].linhas.push_back({i, valor});
            // ---- the account's rows, written from what was read
            q.CedeLeituras();
            q.Progresso(k, n, "Enviando centros: Conta: " + numero);
            bool contaPendente = true;
            std::string ultimoCentro;
            double debitosConta = 0, creditosConta = 0;
            for (const CentroDaConta& c : daConta) {
                const std::string& centro = c.centro;
                // between two centres, as between two accounts: whatever the event pump's pass
                // read (another window's handler) is let go before the next centre is written
                if (&c != &daConta.front()) {
                    q.CedeLeituras();
                    q.ProximaLinhaSelecao();
                }
                double saldoCentro = c.saldoInicial;
                if (dia1 > 1) {
                    q.Progresso(k, n, "Definindo saldo: Centro " + centro);
                    saldoCentro += sinal(1) * Arredondado(c.antes[0], 2) + sinal(2) * Arredondado(c.antes[1], 2);
                }
                const double aberturaCentro = saldoCentro;
                double debitosCentro = 0, creditosCentro = 0;
                bool centroComLinhas = false;
                for (const LinhaDoCentro& lc : c.linhas) {
                    const LinhaDiario& l = doPeriodo[lc.linha].linha;
                    const double valor = lc.valor;
                    if (contaPendente) {
                        q.NovaLinha(2);
                        q.Limpa(1, 9);
                        q.Texto(1, reduzido);
                        q.Texto(2, numero);
                        q.Texto(3, descricao);
                        q.Texto(8, natureza == "D" ? "• Débito •" : "• Crédito •");
                        q.Numero(11, aberturaConta);
                        contaPendente = false;
                    }
                    if (centro != ultimoCentro) {
                        if (op[17] == 1) ++q.linha;
                        q.NovaLinha(3);
                        q.Limpa(1, 9);
                        q.Texto(2, centro);
                        auto nome = nomes.find(centro);
                        q.Texto(3, nome != nomes.end() ? nome->second
                                                       : (s.Mensagens ? s.Mensagens->TextoMensagem(1329) : std::string()));
                        q.Numero(11, aberturaCentro);
                        ultimoCentro = centro;
                    }
                    q.TestaLimite();
                    q.ComLinhas();
                    centroComLinhas = true;
                    saldoCentro = Arredondado(saldoCentro + sinal(l.lado) * valor, 2);
                    saldoConta += sinal(l.lado) * valor;
                    if (l.lado == 1) {
                        debitosCentro = Arredondado(debitosCentro + valor, 2);
                        debitosConta = Arredondado(debitosConta + valor, 2);
                    } else {
                        creditosCentro = Arredondado(creditosCentro + valor, 2);
                        creditosConta = Arredondado(creditosConta + valor, 2);
                    }
                    const std::string historico = l.Historico(l.lado);
                    q.NovaLinha(4, 1.0, false);
                    const int linhasHistorico = LinhasDoTexto(historico);
                    if (linhasHistorico > 1)
                        q.G().SetRowHeight(static_cast<int>(q.linha),
                                           static_cast<int>(std::nearbyint(alturaLinha * linhasHistorico)));
                    q.Limpa(1, colunas);
                    q.Numero(4, static_cast<double>(SerialDia(s, l.mes, l.dia)));
                    q.Numero(5, static_cast<double>(l.registro));
                    q.Numero(6, l.lote);
                    q.Texto(7, l.documento);
                    q.Texto(8, historico);
                    q.Numero(l.lado == 1 ? 9 : 10, valor);
                    q.Numero(11, saldoCentro);
                }
                if (op[37] == 1 && centroComLinhas) {
                    q.NovaLinha(5);
                    q.Limpa(1, colunas);
                    q.Texto(8, "Totais do Centro " + centro + " ======>");
                    q.Numero(9, debitosCentro);
                    q.Numero(10, creditosCentro);
                    q.Numero(11, saldoCentro);
                }
            }
            if (contaPendente) continue;
            q.NovaLinha(5);
            q.Limpa(1, colunas);
            q.Texto(8, "Totais do Período ======>");
            q.Numero(9, debitosConta);
            q.Numero(10, creditosConta);
            q.Numero(11, saldoConta);
            if (q.linha > linhaInicial && k < n) {
                if (op[4] == 1) q.G().AddRowPageBreak(static_cast<int>(q.linha + 1));
                else if (op[5] == 1) ++q.linha;
            }
        }
    });
}

}  // namespace ledra
