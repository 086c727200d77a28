// Ledger by account and cost centre (128): per selected analytic account that carries centres, and
// within it per selected centre, the posted entries of the period whose side on the account was
// split to the centre, with the centre's running balance, optional centre totals and the
// account's totals.
//
// An account is read whole before anything of it is written, from one state of the books: its
// entries of the period through its two side indexes, each entry side's split rows once (its
// centres and amounts), and the balance rows of its selected centres. Its centres are then written
// from what was read, holding no read of the books, so the work follows the account's entries
// (not its entries times its centres) and another station's save waits at most one account's read.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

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
        apoio::CursorProprio diario(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        apoio::CursorProprio divisoes(s.Fonte.BancoLancamentos, cl::kCatalogo, "Centros");
        plano->Index("PrimaryKey");
        saldos->Index("PrimaryKey");
        divisoes->Index("PrimaryKey");
        // The split rows of one side of an entry, each centre's amount (rounded) handed to `parte`.
        const auto divisoesDoLado = [&divisoes](const LinhaDiario& l, const auto& parte) {
            const std::string letra = l.lado == 1 ? "D" : "C";
            divisoes->Seek(">=", {db::Valor(l.registro), db::Valor(letra)});
            if (divisoes->NoMatch()) return;
            for (; !divisoes->Eof(); divisoes->MoveNext()) {
                if (divisoes->Campo(cl::Lancamento).ComoLong() != l.registro || divisoes->Campo(cl::Lado).ComoTexto() != letra)
                    break;
                parte(divisoes->Campo(cl::Centro).ComoTexto(), Arredondado(divisoes->Campo(cl::Valor).ComoDouble(), 2));
            }
        };
        const long n = contas.Quantidade();
        for (long k = 1; k <= n; ++k) {
            q.CedeLeituras();
            q.ProximaLinhaSelecao();
            q.TestaLimite();
            const long codigo = contas.Codigos[static_cast<size_t>(k - 1)];
            // ---- the account's read: one state of the books
            if (!PosicionaContaComCentros(*plano, *saldos, codigo)) continue;
            CarregaMesesConta(s, mesFinal, &*plano);
            if (OmiteSemValores(s, mes1, mesFinal, op[6] == 1, op[7] == 1)) continue;
            const std::string natureza = plano->Campo(pl::Natureza).ComoTexto();
            const std::string numero = plano->Campo(pl::Conta).ComoTexto();
            // the sign of a side's amount in the balances
            const auto sinal = [&natureza](int lado) { return (natureza == "D") == (lado == 1) ? 1.0 : -1.0; };
            double saldoConta = s.SaldoAcumuladoMes[static_cast<size_t>(std::max(mes1 - 1, 0))];
            // the account's entries from the 1st of the start month: those before the start day
            // make the openings, the posted ones of the period the lines
            std::vector<LinhaDiario> antes, doPeriodo;
            for (int lado = 1; lado <= 2; ++lado) {
                for (LinhaDiario& l : LinhasDaConta(*diario, codigo, lado, mes1, 0, periodo.mes2, periodo.dia2)) {
                    if (!l.contabilizado) continue;
                    if (l.mes == mes1 && l.dia < dia1) antes.push_back(std::move(l));
                    else if (SerialDia(s, l.mes, l.dia) > 0) doPeriodo.push_back(std::move(l));
                }
            }
            std::sort(doPeriodo.begin(), doPeriodo.end(), [](const LinhaDiario& a, const LinhaDiario& b) {
                return std::tie(a.mes, a.dia, a.lote, a.registro, a.lado) < std::tie(b.mes, b.dia, b.lote, b.registro, b.lado);
            });
            if (dia1 > 1) {
                q.Progresso(k, n, "Definindo saldo: Conta: " + numero);
                double lados[2] = {0, 0};
                for (const LinhaDiario& l : antes) lados[l.lado - 1] += l.valor;
                saldoConta += sinal(1) * Arredondado(lados[0], 2) + sinal(2) * Arredondado(lados[1], 2);
            }
            const double aberturaConta = saldoConta;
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
            // each line's split rows, read once, laid on the centres they name
            if (!daConta.empty()) {
                if (dia1 > 1)
                    for (const LinhaDiario& l : antes)
                        divisoesDoLado(l, [&](const std::string& centro, double valor) {
                            if (auto it = indice.find(centro); it != indice.end())
                                daConta[it->second].antes[l.lado - 1] += valor;
                        });
                for (size_t i = 0; i < doPeriodo.size(); ++i)
                    divisoesDoLado(doPeriodo[i], [&](const std::string& centro, double valor) {
                        if (auto it = indice.find(centro); it != indice.end())
                            daConta[it->second].linhas.push_back({i, valor});
                    });
            }
            const std::string reduzido = plano->Campo(pl::Reduzido).ComoTexto();
            const std::string descricao = SemBrancos(plano->Campo(pl::Descricao).ComoTexto());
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
                    const LinhaDiario& l = doPeriodo[lc.linha];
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
