// Ledger by account and cost centre (128): per selected analytic account that carries centres, and
// within it per selected centre, the posted entries of the period whose side on the account was
// split to the centre, with the centre's running balance, optional centre totals and the
// account's totals.
//
// An account's entries are read once through its two side indexes; each centre then looks up its
// split row of every entry (entry, side, centre), so the work follows the account's entries, not
// the whole journal.
#include <algorithm>
#include <cmath>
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

// The split amount of (entry, side, centre), rounded; false when the entry's side has no split
// to the centre.
bool ValorDivisao(db::Tabela& divisoes, long registro, int lado, const std::string& centro, double& valor) {
    divisoes.Seek("=", {db::Valor(registro), db::Valor(lado == 1 ? "D" : "C"), db::Valor(centro)});
    if (divisoes.NoMatch()) return false;
    valor = Arredondado(divisoes.Campo(cl::Valor).ComoDouble(), 2);
    return true;
}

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
        const long n = contas.Quantidade();
        // Each account's block stands alone: its openings, its lines and its totals are read and
        // summed within it. Every account reads all its entries of the period however few of them
        // a centre has, so the run grows with the year's entries while it may print few rows: it
        // lets its reads go between accounts (before the pass of the event pump).
        for (long k = 1; k <= n; ++k) {
            q.CedeLeituras();
            q.ProximaLinhaSelecao();
            q.TestaLimite();
            const long codigo = contas.Codigos[static_cast<size_t>(k - 1)];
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
            q.Progresso(k, n, "Enviando centros: Conta: " + numero);
            bool contaPendente = true;
            std::string ultimoCentro;
            double debitosConta = 0, creditosConta = 0;
            for (; !saldos->Eof() && saldos->Campo(sc::Codigo).ComoLong() == codigo; saldos->MoveNext()) {
                const std::string centro = saldos->Campo(sc::Centro).ComoTexto();
                if (!selecionados.count(centro)) continue;
                ValoresCentro(s, mesFinal, &*saldos, &*plano);
                double saldoCentro = s.SaldoAcumuladoMes[static_cast<size_t>(std::max(mes1 - 1, 0))];
                if (dia1 > 1) {
                    q.Progresso(k, n, "Definindo saldo: Centro " + centro);
                    double lados[2] = {0, 0}, valor = 0;
                    for (const LinhaDiario& l : antes)
                        if (ValorDivisao(*divisoes, l.registro, l.lado, centro, valor)) lados[l.lado - 1] += valor;
                    saldoCentro += sinal(1) * Arredondado(lados[0], 2) + sinal(2) * Arredondado(lados[1], 2);
                }
                const double aberturaCentro = saldoCentro;
                double debitosCentro = 0, creditosCentro = 0;
                bool centroComLinhas = false;
                for (const LinhaDiario& l : doPeriodo) {
                    double valor = 0;
                    if (!ValorDivisao(*divisoes, l.registro, l.lado, centro, valor)) continue;
                    if (contaPendente) {
                        q.NovaLinha(2);
                        q.Limpa(1, 9);
                        q.Texto(1, plano->Campo(pl::Reduzido).ComoTexto());
                        q.Texto(2, numero);
                        q.Texto(3, SemBrancos(plano->Campo(pl::Descricao).ComoTexto()));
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
