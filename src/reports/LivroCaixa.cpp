// The cash book (113): per account, day blocks of the period with the day's inflows (debits)
// and outflows (credits), their sums and the balances before and after the day.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Saldos.h"
#include "core/SelecaoRelatorio.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "reports/QuadroLivro.h"

namespace ledra {

namespace pl = db::campos::Plano;

void MontaLivroCaixa(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        FiltroLotesLivro filtro;
        if (!SelecionaLotesLivro(s, filtro)) throw ParadaLivro{1118};
        ContasRelatorio contas;
        // no account: the run ends without a message of its own
        if (SelecionaContasRelatorio(s, contas) < 1) throw ParadaLivro{0};
        GravaChavesAuxiliar(q.G(), s.MaxLinhasRelatorio, contas);
        q.Inicia(4, 6);
        try {
            PosicionaFonte(s);
        } catch (const std::exception&) {
        }
        const PeriodoLivro periodo = PeriodoDoRelatorio(s);
        const int mesInicial = MesDaData(s.ParametrosRelatorio.DataInicial, periodo.mes1);
        const int diaInicial = DiaDaData(s.ParametrosRelatorio.DataInicial);
        const int colunas = static_cast<int>(s.ModeloExecucao.ColunasModelo);
        const ContasDoPlano plano(s);
        apoio::CursorProprio planoTab(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
        apoio::CursorProprio debitos(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        apoio::CursorProprio creditos(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        planoTab->Index("PrimaryKey");
        const long n = contas.Quantidade();
        // Each account stands alone and is read a day at a time: the run lets go of its reads
        // before the pass of the event pump that precedes the next account.
        for (long k = 1; k <= n; ++k) {
            q.CedeLeituras();
            q.ProximaLinhaSelecao();
            q.TestaLimite(2);
            const long codigo = contas.Codigos[static_cast<size_t>(k - 1)];
            const ContaLivro* conta = plano.PorCodigo(codigo);
            if (!conta || conta->tipo != "A") continue;
            // The progress window paints holding no read of the books: the account's balances and
            // its lines before the start day are read after it, from one state.
            if (diaInicial > 1) q.Progresso(k, n, "Definindo saldo dia: Conta: " + conta->conta);
            planoTab->Seek("=", {db::Valor(codigo)});
            if (planoTab->NoMatch()) continue;
            CarregaMesesConta(s, 0, &*planoTab);
            const bool devedora = conta->natureza == "D";
            double saldo = s.SaldoAcumuladoMes[static_cast<size_t>(std::clamp(mesInicial - 1, 0, 12))];
            LeituraEmPartes partes(s);
            DiasDaConta dias(*debitos, *creditos, s, codigo, mesInicial, diaInicial, periodo, &partes);
            const double* antes = dias.antes;
            saldo = devedora ? saldo + antes[0] - antes[1] : saldo - antes[0] + antes[1];
            q.CedeLeituras();
            q.Progresso(k, n, "Enviando lançamentos da Conta: " + conta->conta);

            const std::string titulo = conta->conta + " ==> " + TiraEspacos(conta->descricao);
            // A part of the account's days is read, the read let go, then its day blocks written:
            // another station's save waits for a part's read at most, never for its writing.
            DiasLidos parte;
            const auto escreveDia = [&](int mes, int dia, const std::vector<LinhaDiario>& linhasDoDia) {
                double entradas = 0, saidas = 0;
                bool cabecalho = true, comLinhas = false;
                for (const LinhaDiario& linha : linhasDoDia) {
                    const LinhaDiario* l = &linha;
                    if (!l->contabilizado || !filtro.Passa(l->lote)) continue;
                    if (cabecalho) {
                        q.NovaLinha(2);
                        q.Limpa(5, 6);
                        q.Numero(2, SerialDia(s, mes, dia));
                        q.Texto(4, titulo);
                        cabecalho = false;
                    }
                    q.TestaLimite();
                    const double valor = Arredondado(l->valor, 2);
                    const std::string historico = l->Historico(l->lado);
                    (l->lado == 1 ? entradas : saidas) += valor;
                    q.NovaLinha(3, LinhasDoTexto(historico));
                    q.Limpa(1, colunas);
                    q.Numero(1, l->registro);
                    q.Numero(2, l->lote);
                    q.Texto(3, l->documento);
                    q.Texto(4, historico);
                    q.Numero(5, l->lado == 1 ? valor : 0.0);
                    q.Numero(6, l->lado == 2 ? valor : 0.0);
                    q.ComLinhas();
                    comLinhas = true;
                }
                if (!comLinhas) return;
                // the two closing lines are tested together: the second may pass the limit by one
                q.TestaLimite();
                q.NovaLinha(4, 1.0, false);
                q.Limpa(1, colunas);
                q.Texto(4, "Soma dos Movimentos ======>");
                q.Numero(5, Arredondado(entradas, 2));
                q.Numero(6, Arredondado(saidas, 2));
                // signed as the opening balance is: by the account's nature
                const double depois = devedora ? (saldo - saidas) + entradas : (saldo - entradas) + saidas;
                q.NovaLinha(4, 1.0, false);
                q.Limpa(1, colunas);
                q.Texto(4, "Saldos Anterior e Atual ======>");
                q.Numero(5, saldo);
                q.Numero(6, depois);
                saldo = depois;
            };
            // The part ends at the line that meets the row limit, the day's lines being written
            // as the walk meets them.
            const auto imprime = [&filtro](const LinhaDiario& l) { return l.contabilizado && filtro.Passa(l.lote); };
            while (parte.Le(dias, q.Limite() - q.linha, imprime)) {
                q.CedeLeituras();
                for (const DiaLido& d : parte.dias) escreveDia(d.mes, d.dia, d.linhas);
            }
        }
    });
}

}  // namespace ledra
