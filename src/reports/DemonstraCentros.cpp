// Twelve-month statement by cost centre (129): per selected centre, the analytic accounts that
// carry a balance row in it with their net movement month by month, a row sum formula, and on the
// centre's heading row the centre's result per month (credit-nature lines add, debit-nature lines
// subtract). Months outside the period are hidden, and column 6 without option 31.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Saldos.h"
#include "core/SelecaoRelatorio.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "models/ExecucaoRelatorio.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "reports/QuadroLivro.h"

namespace ledra {

namespace {

namespace sc = db::campos::SaldoCentros;

}  // namespace

void MontaCcuDemonstra(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        std::unordered_set<long> filtro;
        std::vector<std::string> centros;
        const bool filtraContas = SelecionaCentrosEContas(q, centros, filtro);
        // the selections were read: the report's start holds no read
        q.CedeLeituras();
        q.Inicia(3, 19);
        const auto& op = s.ParametrosRelatorio.OpcoesRelatorio;
        const bool comSaldoInicial = op[31] == 1;
        const int mes1 = MesDaData(s.ParametrosRelatorio.DataInicial, 1);
        const int mes2 = MesDaData(s.ParametrosRelatorio.DataFinal, 12);
        const ContasDoPlano plano(s);
        const std::map<std::string, std::string> nomes = NomesDosCentros(s);
        apoio::CursorProprio tabPlano(s.Fonte.BancoPlano, db::campos::Plano::kCatalogo, "Plano");
        apoio::CursorProprio saldos(s.Fonte.BancoPlano, sc::kCatalogo, "Centros");
        tabPlano->Index("PrimaryKey");
        planilha::Pasta& g = q.G();
        bool primeiroCentro = true;
        long linhaCentro = 0;  // the heading row of the current centre
        // The centre's results per month on its heading row, from the lines written under it.
        const auto totaisDoCentro = [&](const QuadroLivro& qq) {
            if (linhaCentro == 0) return;
            const int h = static_cast<int>(linhaCentro), u = static_cast<int>(qq.linha);
            if (comSaldoInicial)
                g.SetFormulaLocalRC(h, 6, "SOMA(F" + std::to_string(h + 1) + ":F" + std::to_string(u) + ")");
            double total = 0;
            for (int m = mes1; m <= mes2; ++m) {
                double resultado = 0;
                for (int r = h + 1; r <= u; ++r) {
                    const double v = g.NumberRC(r, m + 6);
                    resultado += g.TextRC(r, 3) == "D" ? -v : v;
                }
                g.SetNumberRC(h, m + 6, resultado);
                total += resultado;
            }
            g.SetNumberRC(h, 19, total);
        };
        const auto ocultaColunas = [&] {
            if (!comSaldoInicial) g.SetColHidden(6, true);
            for (int m = 1; m <= 12; ++m)
                if (m < mes1 || m > mes2) g.SetColHidden(m + 6, true);
        };
        const long n = static_cast<long>(centros.size());
        // The centre's rows as read: each account that carries a balance row in it and that the
        // options do not leave out, with the figures the sheet sums on the centre's heading row.
        struct LinhaLida {
            const ContaLivro* conta;
            long codigo;
            double saldoInicial;
            MesesLidos meses;
        };
        std::vector<LinhaLida> lidas;
        // the chart and the selections were read: the first centre's read begins afresh
        q.CedeLeituras();
        try {
        for (long k = 1; k <= n; ++k) {
            q.ProximaLinhaSelecao();
            q.TestaLimite();
            const std::string& codigo = centros[static_cast<size_t>(k - 1)];
            auto nome = nomes.find(codigo);
            if (codigo.size() != 6 || nome == nomes.end()) continue;
            // Every figure of the centre's part of the sheet is read from one state of the books, and
            // the reads are let go before the part is written: the sheet's filling holds no read,
            // and a save landing between two centres never parts a centre's sums from its rows.
            lidas.clear();
            {
                // the centre's accounts, in order of their internal code
                std::vector<long> codigos;
                saldos->Index("Centro");
                saldos->Seek("=", {db::Valor(codigo)});
                const bool semLinhas = saldos->NoMatch();
                for (; !semLinhas && !saldos->Eof() && saldos->Campo(sc::Centro).ComoTexto() == codigo; saldos->MoveNext())
                    codigos.push_back(static_cast<long>(saldos->Campo(sc::Codigo).ComoLong()));
                std::sort(codigos.begin(), codigos.end());
                saldos->Index("PrimaryKey");
                for (long codigoConta : codigos) {
                    const ContaLivro* conta = plano.PorCodigo(codigoConta);
                    if (!conta) continue;
                    tabPlano->Seek("=", {db::Valor(codigoConta)});
                    saldos->Seek("=", {db::Valor(codigoConta), db::Valor(codigo)});
                    if (tabPlano->NoMatch() || saldos->NoMatch()) continue;
                    ValoresCentro(s, mes2, &*saldos, &*tabPlano);
                    if (OmiteSemValores(s, mes1, mes2, op[6] == 1, op[7] == 1)) continue;
                    lidas.push_back({conta, codigoConta, saldos->Campo(sc::SaldoInicial).ComoDouble(), MesesLidos::Da(s)});
                }
                q.CedeLeituras();
                if (semLinhas) continue;
            }
            bool cabecalhoPendente = true;
            for (const LinhaLida& lida : lidas) {
                const ContaLivro* conta = lida.conta;
                q.Progresso(k, n, "Enviando centros: " + codigo);
                if (conta->tipo != "A") continue;
                if (filtraContas && !filtro.count(lida.codigo)) continue;
                lida.meses.Repoe(s);
                if (cabecalhoPendente) {
                    totaisDoCentro(q);
                    if (op[16] == 1 && q.linha > 2) g.AddRowPageBreak(static_cast<int>(q.linha + 1));
                    q.TestaLimite();
                    if (op[17] == 1 && !primeiroCentro) ++q.linha;
                    q.NovaLinha(2, 1.0, false);
                    q.Limpa(1, 19);
                    q.Texto(4, codigo);
                    q.Texto(5, nome->second);
                    linhaCentro = q.linha;
                    primeiroCentro = false;
                    cabecalhoPendente = false;
                }
                // the lines of a centre are not held by the limit, only by the sheet's end
                q.NovaLinha(3, 1.0, q.linha >= kUltimaLinhaPlanilha);
                q.Limpa(1, 19);
                q.ComLinhas();
                q.Texto(1, conta->reduzido);
                q.Texto(2, conta->tipo);
                q.Texto(3, conta->natureza);
                q.Texto(4, conta->conta);
                q.Texto(5, SemBrancos(conta->descricao));
                if (comSaldoInicial) q.Numero(6, lida.saldoInicial);
                for (int m = mes1; m <= mes2; ++m) {
                    const auto i = static_cast<size_t>(m);
                    const double movimento = conta->natureza == "D" ? s.DebitoMes[i] - s.CreditoMes[i]
                                                                    : s.CreditoMes[i] - s.DebitoMes[i];
                    q.Numero(m + 6, movimento);
                }
                const std::string r = std::to_string(q.linha);
                q.Formula(19, "SOMA(F" + r + ":R" + r + ")");
            }
        }
        } catch (const ParadaLivro& p) {
            // at the row limit the last centre still gets its results, and the columns are hidden
            // as after a normal end
            if (p.mensagem == 65) {
                totaisDoCentro(q);
                ocultaColunas();
            }
            throw;
        }
        totaisDoCentro(q);
        ocultaColunas();
    });
}

}  // namespace ledra
