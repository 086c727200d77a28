// Entries by cost centre (132): per selected centre, the posted entries of the period split to it,
// a line per split row with the amount allotted and the centre's running balance, optional day
// totals and the period totals.
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/SelecaoRelatorio.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "reports/QuadroLivro.h"

namespace ledra {

void MontaCcuLancamento(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        std::unordered_set<long> filtro;
        std::vector<std::string> centros;
        const bool filtraContas = SelecionaCentrosEContas(q, centros, filtro);
        q.Inicia(4, 12);
        const auto& op = s.ParametrosRelatorio.OpcoesRelatorio;
        const PeriodoLivro periodo = PeriodoDoRelatorio(s);
        const ContasDoPlano plano(s);
        const std::map<std::string, std::string> nomes = NomesDosCentros(s);
        apoio::CursorProprio diario(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        apoio::CursorProprio divisoes(s.Fonte.BancoLancamentos, db::campos::CentrosLan::kCatalogo, "Centros");
        const auto& alturas = s.ModeloExecucao.AlturasLinhaModelo;
        const long alturaLinha = alturas.size() > 3 ? alturas[3] : 0;
        bool algumCabecalho = false;
        const long m = static_cast<long>(centros.size());
        // Each centre's block stands alone: its lines and totals are read and summed within it.
        // A centre reads all its split rows of the year whatever the period or the accounts
        // chosen, so a short period or a few accounts over many centres read long and print
        // little: the run lets its reads go between centres (before the event pump's pass), and
        // within a centre every part of its split rows (a centre may hold tens of thousands).
        for (long c = 1; c <= m; ++c) {
            q.CedeLeituras();
            q.ProximaLinhaSelecao();
            q.TestaLimite();
            const std::string& codigo = centros[static_cast<size_t>(c - 1)];
            if (codigo.size() != 6) continue;
            q.Progresso(c, m, "Enviando lançamentos para o relatório: Centro: " + codigo);
            LeituraEmPartes partes = q.Partes();
            const std::vector<DivisaoCentro> lista =
                DivisoesDoCentro(*diario, *divisoes, codigo, s, periodo, filtraContas ? &filtro : nullptr, &partes);
            double saldo = 0, totais[2][2] = {{0, 0}, {0, 0}};  // [day, period][debit, credit]
            bool cabecalho = false;
            const auto escreveTotais = [&](int qual, const std::string& texto) {
                q.NovaLinha(4);
                q.Limpa(1, 12);
                q.Texto(9, texto);
                q.Numero(10, totais[qual][0]);
                q.Numero(11, totais[qual][1]);
                q.Numero(12, saldo);
            };
            for (size_t i = 0; i < lista.size(); ++i) {
                const LinhaDiario& l = lista[i].lancamento;
                if (!cabecalho) {
                    q.TestaLimite();
                    if (algumCabecalho) q.SeparaCentro(op[16] == 1, op[17] == 1, alturaLinha);
                    q.NovaLinha(2, 1.0, false);
                    q.Limpa(1, 12);
                    q.Texto(3, codigo);
                    q.Texto(4, NomeCentroOuAviso(s, nomes, codigo));
                    cabecalho = algumCabecalho = true;
                }
                const int lado = l.lado;
                const ContaLivro* conta = plano.PorCodigo(lado == 1 ? l.debite : l.credite);
                const std::string natureza = conta ? conta->natureza : "D";
                const double valor = lista[i].valor;
                const std::string historico = l.Historico(lado);
                q.NovaLinha(3, LinhasDoTexto(historico));
                q.Limpa(1, 12);
                q.ComLinhas();
                saldo += (natureza == "D") == (lado == 1) ? valor : -valor;
                q.Texto(1, natureza);
                if (conta) {
                    q.Texto(2, conta->reduzido);
                    q.Texto(3, conta->conta);
                    q.Texto(4, conta->descricao);
                }
                q.Numero(5, static_cast<double>(SerialDia(s, l.mes, l.dia)));
                q.Numero(6, static_cast<double>(l.registro));
                q.Numero(7, l.lote);
                q.Texto(8, l.documento);
                q.Texto(9, historico);
                q.Numero(lado == 1 ? 10 : 11, valor);
                q.Numero(12, saldo);
                totais[0][lado - 1] += valor;
                totais[1][lado - 1] += valor;
                const bool fimDoDia = i + 1 == lista.size() || lista[i + 1].lancamento.mes != l.mes ||
                                      lista[i + 1].lancamento.dia != l.dia;
                if (fimDoDia && op[36] == 1) {
                    char dia[8];
                    std::snprintf(dia, sizeof dia, "%02d", l.dia);
                    escreveTotais(0, std::string("Totais do Dia ") + dia + " ======>");
                    totais[0][0] = totais[0][1] = 0;
                }
            }
            if (cabecalho) escreveTotais(1, "Totais do Período ======>");
        }
    });
}

}  // namespace ledra
