// Withholding report by cost centre (127): per selected centre (which stands for a company here),
// a header block from the register, and per related account with a balance row in the centre the
// posted entries of the period whose side on the account was split to the centre: its debit-side
// lines, then its credit-side lines, each in date order. Account totals as sum formulas and the
// centre's payment total.
#include <string>
#include <vector>

#include "core/Codigos.h"
#include "core/SelecaoRelatorio.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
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

namespace cc = db::campos::CentrosCta;
namespace cl = db::campos::CentrosLan;

}  // namespace

void MontaCcuDirf(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        std::vector<std::string> centros;
        if (SelecionaCentrosRelatorio(s, centros) < 1) throw ParadaLivro{2069};
        GravaChavesAuxiliar(q.G(), s.MaxLinhasRelatorio, centros);
        q.Inicia(9, 3);
        planilha::Pasta& g = q.G();
        g.ClearRange(9, 1, 9, 3, planilha::LimpaTudo);
        // the print titles come from the first cell, also when the limit finished the report
        q.aposFinalizar = [](QuadroLivro& qq) {
            qq.G().SetSelection(1, 1, 1, 1);
            qq.G().SetPrintTitlesFromSelection();
        };
        const auto& op = s.ParametrosRelatorio.OpcoesRelatorio;
        const PeriodoLivro periodo = PeriodoDoRelatorio(s);
        const int mes1 = MesDaData(s.ParametrosRelatorio.DataInicial, 1);
        const int dia1 = DiaDaData(s.ParametrosRelatorio.DataInicial);
        const ContasDoPlano plano(s);
        const auto& alturas = s.ModeloExecucao.AlturasLinhaModelo;
        const long alturaSeparador = alturas.size() > 8 ? alturas[8] : 0;
        apoio::CursorProprio relacionadas(s.Fonte.BancoFonte, cc::kCatalogo, "CentrosCta");
        apoio::CursorProprio saldos(s.Fonte.BancoPlano, db::campos::SaldoCentros::kCatalogo, "Centros");
        apoio::CursorProprio diario(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        apoio::CursorProprio divisoes(s.Fonte.BancoLancamentos, cl::kCatalogo, "Centros");
        relacionadas->Index("Centro");
        saldos->Index("PrimaryKey");
        divisoes->Index("PrimaryKey");
        q.linha = 0;
        std::string ultimoCentro;
        long ultimaConta = 0, primeiraLinha = 0;
        // Template rows 1 to 5, their texts' codes expanded with the centre's register row current.
        const auto cabecalho = [&] {
            q.TestaLimite(6);
            for (long r = 1; r <= 5; ++r) {
                ++q.linha;
                CopiaLinhaModelo(s, g, r, q.linha);
                for (int c = 1; c <= 3; ++c) {
                    const std::string texto = SemBrancos(g.TextRC(static_cast<int>(q.linha), c));
                    if (!texto.empty()) q.Texto(c, ExpandeTexto(s, texto));
                }
            }
        };
        const auto cabecalhoConta = [&](const ContaLivro& conta) {
            q.TestaLimite(3);
            q.NovaLinha(6, 1.0, false);
            q.Texto(2, conta.conta + " - " + SemBrancos(conta.descricao));
            q.NovaLinha(7, 1.0, false);
            ultimaConta = conta.codigo;
        };
        const long m = static_cast<long>(centros.size());
        // Each centre's block stands alone: its accounts' lines and their totals are read and
        // summed within it. A centre reads every line of each related account, so the whole run
        // grows with the centres times the accounts' lines: it lets its reads go between centres
        // (before the pass of the event pump, so that a save waiting for them goes in then).
        for (long k = 1; k <= m; ++k) {
            q.CedeLeituras();
            q.ProximaLinhaSelecao();
            q.TestaLimite(2);
            const std::string& codigo = centros[static_cast<size_t>(k - 1)];
            if (codigo.size() != 6 || codigo == "00.000" || !LocalizaCentro(s, codigo, true)) continue;
            q.Progresso(k, m, "Lendo o Centro: " + codigo);
            relacionadas->Seek(">=", {db::Valor(codigo)});
            if (relacionadas->NoMatch()) continue;
            double totalRecolhimento = 0;
            // the accounts first (the walk's cursor is not moved by the lines' lookups)
            std::vector<long> contas;
            for (; !relacionadas->Eof() && relacionadas->Campo(cc::Centro).ComoTexto() == codigo;
                 relacionadas->MoveNext())
                contas.push_back(static_cast<long>(relacionadas->Campo(cc::Codigo).ComoLong()));
            for (long codigoConta : contas) {
                saldos->Seek("=", {db::Valor(codigoConta), db::Valor(codigo)});
                const ContaLivro* conta = plano.PorCodigo(codigoConta);
                if (saldos->NoMatch() || !conta) continue;
                bool comLinhas = false;
                // the account's lines read in parts, each line with its split row written as read
                LeituraEmPartes partes = q.Partes();
                for (int lado = 1; lado <= 2; ++lado) {
                    const std::string letra = lado == 1 ? "D" : "C";
                    if (op[15] != 0 && letra != conta->natureza) continue;
                    // read only as far as the row limit
                    PercorreLinhasDaConta(*diario, codigoConta, lado, mes1, dia1, periodo.mes2, periodo.dia2,
                                          [&](const LinhaDiario& l) {
                        const long serial = SerialDia(s, l.mes, l.dia);
                        if (serial == 0 || serial < s.ParametrosRelatorio.SerialInicial) return false;
                        if (!l.contabilizado) return true;
                        divisoes->Seek("=", {db::Valor(l.registro), db::Valor(letra), db::Valor(codigo)});
                        if (divisoes->NoMatch()) return true;
                        q.TestaLimite(2);
                        if (codigo != ultimoCentro) {
                            if (!ultimoCentro.empty()) q.SeparaCentro(op[16] != 0, true, alturaSeparador);
                            cabecalho();
                            cabecalhoConta(*conta);
                            ultimoCentro = codigo;
                            primeiraLinha = 0;
                        } else if (codigoConta != ultimaConta) {
                            if (op[1] != 0) {
                                g.AddRowPageBreak(static_cast<int>(q.linha + 1));
                                cabecalho();
                                primeiraLinha = 0;
                            } else if (op[2] != 0) {
                                q.SeparaCentro(false, true, alturaSeparador);
                            }
                            cabecalhoConta(*conta);
                        }
                        double valor = Arredondado(divisoes->Campo(cl::Valor).ComoDouble(), 2);
                        if (letra != conta->natureza) valor = -valor;
                        totalRecolhimento = Arredondado(totalRecolhimento + valor, 2);
                        const std::string historico = l.Historico(lado);
                        q.NovaLinha(8, LinhasDoTexto(historico), false);
                        q.Limpa(1, 3);
                        q.ComLinhas();
                        q.Numero(1, static_cast<double>(serial));
                        q.Texto(2, historico);
                        q.Numero(3, valor);
                        if (primeiraLinha == 0) primeiraLinha = q.linha;
                        comLinhas = true;
                        return true;
                    }, &partes);
                }
                if (comLinhas && op[38] != 0) {
                    q.TestaLimite(2);
                    q.NovaLinha(9, 1.0, false);
                    q.Formula(3, "Soma(C" + std::to_string(primeiraLinha) + ":C" + std::to_string(q.linha - 1) + ")");
                    primeiraLinha = 0;
                }
            }
            if (totalRecolhimento > 0 && op[37] != 0) {
                // no limit test here, only the sheet's end
                q.NovaLinha(9, 1.0, q.linha >= kUltimaLinhaPlanilha);
                q.Texto(2, "TOTAL  DO  RECOLHIMENTO  >>>");
                q.Numero(3, totalRecolhimento);
            }
        }
    });
}

}  // namespace ledra
