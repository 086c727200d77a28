// The balance sheet (117) and the profit and loss statement (118): chart accounts with their
// balances at the end of the final month, the groups set apart, and a closing block of text rows
// whose codes are expanded.
#include "reports/Balanco.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>

#include "core/Codigos.h"
#include "core/MovimentoSemApuracao.h"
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

namespace {

namespace pl = db::campos::Plano;

int Grupo(const std::string& texto) {
    return !texto.empty() && std::isdigit(static_cast<unsigned char>(texto[0])) ? texto[0] - '0' : 0;
}

// Codes in braces of every non-blank cell of columns 1..C of the current row.
void ExpandeLinha(QuadroLivro& q, int colunas) {
    planilha::Pasta& g = q.G();
    for (int c = 1; c <= colunas; ++c) {
        const std::string texto = g.TextRC(static_cast<int>(q.linha), c);
        if (TiraEspacos(texto).empty()) continue;
        q.Texto(c, ExpandeTexto(q.S(), texto));
    }
}

// Template rows a..b copied under the last line and expanded, row by row.
void BlocoDeTexto(QuadroLivro& q, long a, long b) {
    Sessao& s = q.S();
    const int colunas = static_cast<int>(s.ModeloExecucao.ColunasModelo);
    q.G().CopyRangeEx(2, static_cast<int>(q.linha + 1), 1, static_cast<int>(q.linha + 1 + b - a), colunas, q.G(), 1,
                      static_cast<int>(a), 1, static_cast<int>(b), colunas);
    for (long t = a; t <= b; ++t) {
        ++q.linha;
        ExpandeLinha(q, colunas);
        q.G().SetRowHeight(static_cast<int>(q.linha), static_cast<int>(s.ModeloExecucao.AlturasLinhaModelo[static_cast<size_t>(t)]));
    }
}

// The empty row between two groups: no sample of the template copy shows through.
void LinhaSeparadora(QuadroLivro& q) {
    Sessao& s = q.S();
    ++q.linha;
    q.Limpa(1, static_cast<int>(s.ModeloExecucao.ColunasModelo));
    q.G().SetRowHeight(static_cast<int>(q.linha), static_cast<int>(s.ModeloExecucao.AlturasLinhaModelo[3]));
}

void Separa(QuadroLivro& q, const std::array<int, 51>& op) {
    if (op[1] == 1) q.G().AddRowPageBreak(static_cast<int>(q.linha + 1));
    else if (op[2] == 1) LinhaSeparadora(q);
}

// The headings' codes (row 1 of the report).
void ExpandeTitulos(QuadroLivro& q) {
    const long linha = q.linha;
    q.linha = 1;
    ExpandeLinha(q, static_cast<int>(q.S().ModeloExecucao.ColunasModelo));
    q.linha = linha;
}

}  // namespace

GruposBalanco GruposDoBalanco(Sessao& s) {
    GruposBalanco r;
    std::array<char, 10>& lados = r.lados;
    std::string grupos;
    // The company's row sought here, not through PosicionaFonte, which tells a failed read and goes
    // on: a read another station's save keeps out must stop the caller, never leave the groups of
    // whatever row the recordset stood on (or none) to decide the sides.
    try {
        if (s.TabFontes) {
            db::Tabela& fontes = *s.TabFontes;
            fontes.Index("PrimaryKey");
            fontes.Seek("=", {db::Valor(s.FonteAtual)});
            if (!fontes.NoMatch()) grupos = fontes.Campo(db::campos::Fontes::Grupos).ComoTexto();
        }
    } catch (const db::LeituraRecusada&) {
        throw;
    } catch (const std::exception&) {
    }
    const int ativo = grupos.size() > 0 ? Grupo(grupos.substr(0, 1)) : 0;
    const int passivo = grupos.size() > 1 ? Grupo(grupos.substr(1, 1)) : 0;
    if (s.Fonte.BancoPlano) {
        apoio::CursorProprio plano(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
        plano->Index("Conta");
        for (int g = 1; g <= 9; ++g) {
            if (g == ativo || g == passivo) continue;
            plano->Seek("=", {db::Valor(std::to_string(g))});
            if (plano->NoMatch()) continue;
            const db::Valor n = plano->Campo(pl::NaturezaSped);
            if (n.Nulo()) continue;
            const double v = n.ComoDouble();
            if (v == 1) lados[static_cast<size_t>(g)] = 'A';
            else if (v == 2 || v == 3) lados[static_cast<size_t>(g)] = 'P';
        }
    }
    if (passivo > 0) lados[static_cast<size_t>(passivo)] = 'P';
    if (ativo > 0) lados[static_cast<size_t>(ativo)] = 'A';
    r.ativo = ativo;
    return r;
}

void MontaBalanco(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        ParametrosRelatorio& p = s.ParametrosRelatorio;
        // the groups of the balance sheet, whatever the user chose
        const GruposBalanco grupos = GruposDoBalanco(s);
        const std::array<char, 10>& lados = grupos.lados;
        p.GrupoMarcado.fill(0);
        int primeiro = 0;
        for (int g = 9; g >= 1; --g)
            if (lados[static_cast<size_t>(g)]) {
                p.GrupoMarcado[static_cast<size_t>(g)] = 1;
                primeiro = g;
            }
        p.SelecaoContas = 5;
        ContasRelatorio contas;
        if (primeiro == 0 || SelecionaContasRelatorio(s, contas) < 1) throw ParadaLivro{2069};
        GravaChavesAuxiliar(q.G(), s.MaxLinhasRelatorio, contas);
        q.Inicia(20, 7);
        const auto& op = s.ParametrosRelatorio.OpcoesRelatorio;
        const int mes = MesDaData(s.ParametrosRelatorio.DataFinal, 12);
        int grupoAtual = grupos.ativo;
        // the balances of the group accounts listed, on the assets' side and on the other
        double ladoAtivo = 0, ladoPassivo = 0;

        apoio::CursorProprio plano(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
        plano->Index("PrimaryKey");
        const long n = contas.Quantidade();
        for (long k = 1; k <= n; ++k) {
            q.ProximaLinhaSelecao();
            q.TestaLimite(2);
            plano->Seek("=", {db::Valor(contas.Codigos[static_cast<size_t>(k - 1)])});
            if (plano->NoMatch()) continue;
            const std::string conta = plano->Campo(pl::Conta).ComoTexto();
            q.Progresso(k, n, "Lendo a conta: " + conta);
            const int g = Grupo(conta);
            const char lado = lados[static_cast<size_t>(g)];
            if (!lado) continue;
            CarregaMesesConta(s, mes, &*plano);
            const double saldo = s.SaldoAcumuladoMes[static_cast<size_t>(mes)];
            const double movimento = Arredondado(std::fabs(s.DebitoMes[static_cast<size_t>(mes)]) +
                                                     std::fabs(s.CreditoMes[static_cast<size_t>(mes)]), 2);
            const double peso = Arredondado(std::fabs(saldo) + movimento, 2);
            const std::string tipo = plano->Campo(pl::Tipo).ComoTexto();
            if (tipo == "A") {
                if (op[9] == 1) continue;
                if (op[6] == 1 && peso == 0) continue;
                if (op[7] == 1 && movimento == 0) continue;
            } else if (tipo == "S") {
                if (op[42] == 1 && peso == 0) continue;
                if (op[41] == 1 && saldo == 0) continue;
            }
            if (g != grupoAtual) {
                Separa(q, op);
                grupoAtual = g;
            }
            if (conta.size() == 1) (lado == 'A' ? ladoAtivo : ladoPassivo) += saldo;
            q.NovaLinha(tipo == "S" ? 2 : 3);
            q.Texto(2, plano->Campo(pl::Reduzido).ComoTexto());
            q.Texto(3, conta);
            q.Texto(4, plano->Campo(pl::Descricao).ComoTexto());
            q.Numero(5, saldo);
            q.Numero(6, s.SaldoAcumuladoMes[0]);
            q.ComLinhas();
        }
        ExpandeTitulos(q);
        if (op[43] != 1 && q.linha > 1) {
            q.TestaLimite(17);
            if (op[44] == 1) q.G().AddRowPageBreak(static_cast<int>(q.linha + 1));
            BlocoDeTexto(q, 4, 20);
        }
        if (Arredondado(ladoAtivo, 2) != Arredondado(ladoPassivo, 2)) apoio::Mostra(s, 1227);
    });
}

void MontaLucroPrejuizo(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        ContasRelatorio contas;
        if (SelecionaContasRelatorio(s, contas) < 1) throw ParadaLivro{2069};
        GravaChavesAuxiliar(q.G(), s.MaxLinhasRelatorio, contas);
        q.Inicia(12, 7);
        q.G().ClearRange(5, 1, 12, 7, planilha::LimpaValores);
        const ParametrosRelatorio& p = s.ParametrosRelatorio;
        const auto& op = p.OpcoesRelatorio;
        const int mi = MesDaData(p.DataInicial, 1);
        const int mf = MesDaData(p.DataFinal, 12);
        int grupoAtual = 0;
        std::unordered_map<long, double> antesDaApuracao;
        if (std::any_of(p.SaldoAntesApuracao.begin(), p.SaldoAntesApuracao.end(), [](int v) { return v == 1; }))
            antesDaApuracao = MovimentosSemApuracao(s, mi, mf);
        // a synthetic account of value 0 takes every account under it out (option 3); the
        // number is compared with its dot, so that "1.1" does not take "1.10"
        std::string podado;

        apoio::CursorProprio plano(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
        plano->Index("PrimaryKey");
        const long n = contas.Quantidade();
        for (long k = 1; k <= n; ++k) {
            q.ProximaLinhaSelecao();
            q.TestaLimite();
            plano->Seek("=", {db::Valor(contas.Codigos[static_cast<size_t>(k - 1)])});
            if (plano->NoMatch()) continue;
            const std::string conta = plano->Campo(pl::Conta).ComoTexto();
            const std::string tipo = plano->Campo(pl::Tipo).ComoTexto();
            q.Progresso(k, n, "Montando relatório: Conta: " + conta);
            const int g = Grupo(conta);
            if (grupoAtual == 0) grupoAtual = g;
            if (op[9] == 1 && tipo == "A") continue;
            CarregaMesesConta(s, mf, &*plano);
            // Before the closing, the period's own result: what the account moved from the first
            // month to the last, the closings' entries left out, however and whenever the year
            // was closed (a synthetic account: what the accounts below it moved).
            double valor = s.SaldoAcumuladoMes[static_cast<size_t>(mf)];
            if (p.SaldoAntesApuracao[static_cast<size_t>(g)] == 1) {
                const auto f = antesDaApuracao.find(static_cast<long>(plano->Campo(pl::Codigo).ComoLong()));
                valor = f == antesDaApuracao.end() ? 0 : f->second;
            }
            if (op[3] == 1 && conta.size() > 1) {
                if (!podado.empty() && conta.compare(0, podado.size(), podado) == 0) continue;
                if (tipo == "S" && valor == 0) {
                    podado = conta + ".";
                    continue;
                }
            }
            if (g != grupoAtual) {
                Separa(q, op);
                grupoAtual = g;
            }
            if (tipo == "A" && (op[6] == 1 || op[7] == 1)) {
                double debitos = 0, creditos = 0;
                for (int m = mi; m <= mf; ++m) {
                    debitos += s.DebitoMes[static_cast<size_t>(m)];
                    creditos += s.CreditoMes[static_cast<size_t>(m)];
                }
                const bool moveu = debitos != 0 || creditos != 0;
                if (op[6] == 1 ? !(moveu || valor != 0) : !moveu) continue;
            }
            q.NovaLinha(conta.size() == 1 ? 2 : tipo == "S" ? 3 : 4);
            q.Texto(1, plano->Campo(pl::Reduzido).ComoTexto());
            q.Texto(2, tipo);
            q.Texto(3, plano->Campo(pl::Natureza).ComoTexto());
            q.Texto(4, tipo == "S" && op[12] == 1 ? "TOTAL" : conta);
            q.Texto(5, plano->Campo(pl::Descricao).ComoTexto());
            q.Numero(tipo == "A" ? 6 : 7, valor);
            q.ComLinhas();
        }
        if (op[43] != 1 && q.linha >= 2) {
            q.TestaLimite(8);
            if (op[44] == 1) q.G().AddRowPageBreak(static_cast<int>(q.linha + 1));
            BlocoDeTexto(q, 5, 12);
        }
    });
}

}  // namespace ledra
