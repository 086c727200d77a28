// Result by cost centre (119): per selected centre, the posted amounts of the period allotted to it,
// a line per split row (with option 14 one line per account), with the line's result (credit
// minus debit) and the centre's running result as live formulas, and the centre's totals.
#include <cctype>
#include <string>
#include <unordered_map>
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

void MontaCcuResultado(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        std::unordered_set<long> filtro;
        std::vector<std::string> centros;
        const bool filtraContas = SelecionaCentrosEContas(q, centros, filtro);
        q.Inicia(4, 9);
        const auto& p = s.ParametrosRelatorio;
        const auto& op = p.OpcoesRelatorio;
        const PeriodoLivro periodo = PeriodoDoRelatorio(s);
        const ContasDoPlano plano(s);
        const std::map<std::string, std::string> nomes = NomesDosCentros(s);
        apoio::CursorProprio diario(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        apoio::CursorProprio divisoes(s.Fonte.BancoLancamentos, db::campos::CentrosLan::kCatalogo, "Centros");
        const auto& alturas = s.ModeloExecucao.AlturasLinhaModelo;
        const long alturaLinha = alturas.size() > 3 ? alturas[3] : 0;
        std::string anterior;  // the centre of the last heading written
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
            double debitos = 0, creditos = 0, resultado = 0;
            bool cabecalho = false;
            // option 14: the row of each account already listed under this centre, by its number
            std::unordered_map<std::string, long> linhaDaConta;
            LeituraEmPartes partes = q.Partes();
            const std::vector<DivisaoCentro> lista =
                DivisoesDoCentro(*diario, *divisoes, codigo, s, periodo, filtraContas ? &filtro : nullptr, &partes);
            for (const DivisaoCentro& d : lista) {
                const int lado = d.lancamento.lado;
                const ContaLivro* conta = plano.PorCodigo(lado == 1 ? d.lancamento.debite : d.lancamento.credite);
                const std::string numero = conta ? conta->conta : "-.-.-.-.-";
                const int grupo = !numero.empty() && std::isdigit(static_cast<unsigned char>(numero[0])) ? numero[0] - '0' : 0;
                // an account missing from the chart falls in group 0, which is never ticked
                if (!conta || p.GrupoMarcado[static_cast<size_t>(grupo)] == 0) continue;
                if (!cabecalho) {
                    q.TestaLimite();
                    if (!anterior.empty() && anterior != codigo) q.SeparaCentro(op[16] == 1, op[17] == 1, alturaLinha);
                    anterior = codigo;
                    q.NovaLinha(2, 1.0, false);
                    q.Limpa(1, 9);
                    q.Texto(4, codigo);
                    q.Texto(5, NomeCentroOuAviso(s, nomes, codigo));
                    cabecalho = true;
                }
                const long salva = q.linha;
                auto achada = op[14] == 1 ? linhaDaConta.find(numero) : linhaDaConta.end();
                if (achada != linhaDaConta.end()) {
                    q.linha = achada->second;
                } else {
                    q.NovaLinha(3);
                    q.Limpa(1, 9);
                    linhaDaConta[numero] = q.linha;
                }
                q.ComLinhas();
                const double valor = d.valor;
                if (lado == 1) {
                    debitos += valor;
                    resultado -= valor;
                } else {
                    creditos += valor;
                    resultado += valor;
                }
                q.Texto(1, conta->reduzido);
                q.Texto(2, conta->tipo);
                q.Texto(3, conta->natureza);
                q.Texto(4, numero);
                q.Texto(5, conta->descricao);
                const int coluna = lado == 1 ? 6 : 7;
                const int r = static_cast<int>(q.linha);
                q.Numero(coluna, q.G().NumberRC(r, coluna) + valor);
                q.Formula(8, "G" + std::to_string(r) + "-F" + std::to_string(r));
                q.Formula(9, "I" + std::to_string(r - 1) + "+H" + std::to_string(r));
                if (achada != linhaDaConta.end()) q.linha = salva;
            }
            if (cabecalho) {
                q.NovaLinha(4);
                q.Limpa(1, 9);
                q.Texto(5, "Totais do Centro " + codigo + " ======>");
                q.Numero(6, debitos);
                q.Numero(7, creditos);
                q.Numero(8, resultado);
                q.Numero(9, resultado);
            }
        }
    });
}

}  // namespace ledra
