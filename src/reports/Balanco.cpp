// The balance sheet (117) and the profit and loss statement (118): chart accounts with their
// balances at the end of the final month, the groups set apart, and a closing block of text rows
// whose codes are expanded.
#include "reports/Balanco.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Codigos.h"
#include "core/MovimentoSemApuracao.h"
#include "core/Saldos.h"
#include "core/SelecaoRelatorio.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "models/Parametros.h"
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

// The texts of a statement's rows that carry codes (its headings, its closing block), expanded
// while the statement reads its figures: a code may show a figure of the books ("{P101}", the
// assets' total), which then agrees with the rows. Each non-blank cell is expanded in the order
// the sheet shows them; a text whose braces cannot be read stops the expansion, and fails the run
// where that cell is written, the rows before it written as they would be.
class TextosExpandidos {
public:
    // The non-blank cells of row `linha` of sheet `folha`, columns 1..colunas.
    void Le(Sessao& s, const planilha::Pasta& g, int folha, long linha, int colunas) {
        for (int c = 1; c <= colunas && !falha_; ++c) {
            const std::string texto = g.TextSRC(folha, static_cast<int>(linha), c);
            if (TiraEspacos(texto).empty()) continue;
            const Celula onde{folha, linha, c};
            try {
                textos_[onde] = ExpandeTexto(s, texto);
            } catch (...) {
                falha_ = std::current_exception();
                falhaEm_ = onde;
            }
        }
    }
    // Writes on the current row the expansions of row `linha` of sheet `folha`.
    void Escreve(QuadroLivro& q, int folha, long linha, int colunas) const {
        for (int c = 1; c <= colunas; ++c) {
            const Celula onde{folha, linha, c};
            if (falha_ && onde == falhaEm_) std::rethrow_exception(falha_);
            if (auto t = textos_.find(onde); t != textos_.end()) q.Texto(c, t->second);
        }
    }

private:
    using Celula = std::tuple<int, long, int>;
    std::map<Celula, std::string> textos_;
    std::exception_ptr falha_;
    Celula falhaEm_{};
};

// The template rows of the closing block, a..b, as the report reads them (sheet 1).
constexpr int kFolhaModelo = 1;

// The closing block's template rows a..b read into `textos`.
void LeBloco(Sessao& s, planilha::Pasta& g, TextosExpandidos& textos, long a, long b) {
    const int colunas = static_cast<int>(s.ModeloExecucao.ColunasModelo);
    for (long t = a; t <= b; ++t) textos.Le(s, g, kFolhaModelo, t, colunas);
}

// Template rows a..b copied under the last line with their texts as expanded, row by row.
void BlocoDeTexto(QuadroLivro& q, const TextosExpandidos& textos, long a, long b) {
    Sessao& s = q.S();
    const int colunas = static_cast<int>(s.ModeloExecucao.ColunasModelo);
    q.G().CopyRangeEx(2, static_cast<int>(q.linha + 1), 1, static_cast<int>(q.linha + 1 + b - a), colunas, q.G(), 1,
                      static_cast<int>(a), 1, static_cast<int>(b), colunas);
    for (long t = a; t <= b; ++t) {
        ++q.linha;
        textos.Escreve(q, kFolhaModelo, t, colunas);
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
void LeTitulos(QuadroLivro& q, TextosExpandidos& textos) {
    textos.Le(q.S(), q.G(), kFolhaRelatorio, 1, static_cast<int>(q.S().ModeloExecucao.ColunasModelo));
}
void ExpandeTitulos(QuadroLivro& q, const TextosExpandidos& textos) {
    const long linha = q.linha;
    q.linha = 1;
    textos.Escreve(q, kFolhaRelatorio, 1, static_cast<int>(q.S().ModeloExecucao.ColunasModelo));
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

namespace {

// A selected account of the balance sheet as read; `achada` false when it is no longer in the
// chart, `lado` 0 when its group is not in the balance sheet (its figures then not read).
struct ContaBalanco {
    bool achada = false;
    char lado = 0;
    int grupo = 0;
    std::string reduzido, conta, descricao, tipo;
    double saldo = 0, inicial = 0, movimento = 0, peso = 0;
};

}  // namespace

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

        // Every figure is read first, in one read (the accounts, then the codes of the headings
        // and of the closing block), and the sheet is filled holding none: a save of another
        // station goes in wholly before or after the read, so the two sides, message 1227 and the
        // closing block's totals agree with the rows.
        std::vector<ContaBalanco> lidas(contas.Codigos.size());
        TextosExpandidos textos;
        {
            apoio::CursorProprio plano(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
            plano->Index("PrimaryKey");
            int grupoLido = -1;
            for (size_t k = 0; k < lidas.size(); ++k) {
                plano->Seek("=", {db::Valor(contas.Codigos[k])});
                if (plano->NoMatch()) continue;
                ContaBalanco& c = lidas[k];
                c.achada = true;
                c.conta = plano->Campo(pl::Conta).ComoTexto();
                c.grupo = Grupo(c.conta);
                // how far the read went, once a group (see the trial balance)
                if (c.grupo != grupoLido) {
                    grupoLido = c.grupo;
                    q.Progresso(static_cast<long>(k), static_cast<long>(lidas.size()),
                                "Lendo as contas do grupo " + std::to_string(c.grupo));
                }
                c.lado = lados[static_cast<size_t>(c.grupo)];
                if (!c.lado) continue;
                CarregaMesesConta(s, mes, &*plano);
                c.saldo = s.SaldoAcumuladoMes[static_cast<size_t>(mes)];
                c.inicial = s.SaldoAcumuladoMes[0];
                c.movimento = Arredondado(std::fabs(s.DebitoMes[static_cast<size_t>(mes)]) +
                                              std::fabs(s.CreditoMes[static_cast<size_t>(mes)]), 2);
                c.peso = Arredondado(std::fabs(c.saldo) + c.movimento, 2);
                c.tipo = plano->Campo(pl::Tipo).ComoTexto();
                c.reduzido = plano->Campo(pl::Reduzido).ComoTexto();
                c.descricao = plano->Campo(pl::Descricao).ComoTexto();
            }
            LeTitulos(q, textos);
            if (op[43] != 1) LeBloco(s, q.G(), textos, 4, 20);
        }
        q.CedeLeituras();

        const long n = contas.Quantidade();
        for (long k = 1; k <= n; ++k) {
            q.ProximaLinhaSelecao();
            q.TestaLimite(2);
            const ContaBalanco& c = lidas[static_cast<size_t>(k - 1)];
            if (!c.achada) continue;
            q.Progresso(k, n, "Lendo a conta: " + c.conta);
            if (!c.lado) continue;
            if (c.tipo == "A") {
                if (op[9] == 1) continue;
                if (op[6] == 1 && c.peso == 0) continue;
                if (op[7] == 1 && c.movimento == 0) continue;
            } else if (c.tipo == "S") {
                if (op[42] == 1 && c.peso == 0) continue;
                if (op[41] == 1 && c.saldo == 0) continue;
            }
            if (c.grupo != grupoAtual) {
                Separa(q, op);
                grupoAtual = c.grupo;
            }
            if (c.conta.size() == 1) (c.lado == 'A' ? ladoAtivo : ladoPassivo) += c.saldo;
            q.NovaLinha(c.tipo == "S" ? 2 : 3);
            q.Texto(2, c.reduzido);
            q.Texto(3, c.conta);
            q.Texto(4, c.descricao);
            q.Numero(5, c.saldo);
            q.Numero(6, c.inicial);
            q.ComLinhas();
        }
        ExpandeTitulos(q, textos);
        if (op[43] != 1 && q.linha > 1) {
            q.TestaLimite(17);
            if (op[44] == 1) q.G().AddRowPageBreak(static_cast<int>(q.linha + 1));
            BlocoDeTexto(q, textos, 4, 20);
        }
        if (Arredondado(ladoAtivo, 2) != Arredondado(ladoPassivo, 2)) apoio::Mostra(s, 1227);
    });
}

namespace {

// A selected account of the income statement as read; `achada` false when it is no longer in the
// chart, `carregada` false when option 9 leaves it out unread.
struct ContaResultado {
    bool achada = false, carregada = false;
    int grupo = 0;
    std::string reduzido, conta, descricao, tipo, natureza;
    double valor = 0, debitos = 0, creditos = 0;
};

}  // namespace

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
        // a synthetic account of value 0 takes every account under it out (option 3); the
        // number is compared with its dot, so that "1.1" does not take "1.10"
        std::string podado;

        // Every figure is read first, in one read (the period's result before the closing, the
        // accounts, the codes of the closing block), and the sheet is filled holding none: a save
        // of another station goes in wholly before or after the read, so the statement's lines
        // add up together.
        std::vector<ContaResultado> lidas(contas.Codigos.size());
        TextosExpandidos textos;
        {
            std::unordered_map<long, double> antesDaApuracao;
            if (std::any_of(p.SaldoAntesApuracao.begin(), p.SaldoAntesApuracao.end(), [](int v) { return v == 1; }))
                antesDaApuracao = MovimentosSemApuracao(s, mi, mf);
            apoio::CursorProprio plano(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
            plano->Index("PrimaryKey");
            for (size_t k = 0; k < lidas.size(); ++k) {
                plano->Seek("=", {db::Valor(contas.Codigos[k])});
                if (plano->NoMatch()) continue;
                ContaResultado& c = lidas[k];
                c.achada = true;
                c.conta = plano->Campo(pl::Conta).ComoTexto();
                c.tipo = plano->Campo(pl::Tipo).ComoTexto();
                c.grupo = Grupo(c.conta);
                if (op[9] == 1 && c.tipo == "A") continue;
                c.carregada = true;
                CarregaMesesConta(s, mf, &*plano);
                // Before the closing, the period's own result: what the account moved from the
                // first month to the last, the closings' entries left out, however and whenever
                // the year was closed (a synthetic account: what the accounts below it moved).
                c.valor = s.SaldoAcumuladoMes[static_cast<size_t>(mf)];
                if (p.SaldoAntesApuracao[static_cast<size_t>(c.grupo)] == 1) {
                    const auto f = antesDaApuracao.find(static_cast<long>(plano->Campo(pl::Codigo).ComoLong()));
                    c.valor = f == antesDaApuracao.end() ? 0 : f->second;
                }
                for (int m = mi; m <= mf; ++m) {
                    c.debitos += s.DebitoMes[static_cast<size_t>(m)];
                    c.creditos += s.CreditoMes[static_cast<size_t>(m)];
                }
                c.reduzido = plano->Campo(pl::Reduzido).ComoTexto();
                c.natureza = plano->Campo(pl::Natureza).ComoTexto();
                c.descricao = plano->Campo(pl::Descricao).ComoTexto();
            }
            if (op[43] != 1) LeBloco(s, q.G(), textos, 5, 12);
        }
        q.CedeLeituras();

        const long n = contas.Quantidade();
        for (long k = 1; k <= n; ++k) {
            q.ProximaLinhaSelecao();
            q.TestaLimite();
            const ContaResultado& c = lidas[static_cast<size_t>(k - 1)];
            if (!c.achada) continue;
            q.Progresso(k, n, "Montando relatório: Conta: " + c.conta);
            if (grupoAtual == 0) grupoAtual = c.grupo;
            if (!c.carregada) continue;
            if (op[3] == 1 && c.conta.size() > 1) {
                if (!podado.empty() && c.conta.compare(0, podado.size(), podado) == 0) continue;
                if (c.tipo == "S" && c.valor == 0) {
                    podado = c.conta + ".";
                    continue;
                }
            }
            if (c.grupo != grupoAtual) {
                Separa(q, op);
                grupoAtual = c.grupo;
            }
            if (c.tipo == "A" && (op[6] == 1 || op[7] == 1)) {
                const bool moveu = c.debitos != 0 || c.creditos != 0;
                if (op[6] == 1 ? !(moveu || c.valor != 0) : !moveu) continue;
            }
            q.NovaLinha(c.conta.size() == 1 ? 2 : c.tipo == "S" ? 3 : 4);
            q.Texto(1, c.reduzido);
            q.Texto(2, c.tipo);
            q.Texto(3, c.natureza);
            q.Texto(4, c.tipo == "S" && op[12] == 1 ? "TOTAL" : c.conta);
            q.Texto(5, c.descricao);
            q.Numero(c.tipo == "A" ? 6 : 7, c.valor);
            q.ComLinhas();
        }
        if (op[43] != 1 && q.linha >= 2) {
            q.TestaLimite(8);
            if (op[44] == 1) q.G().AddRowPageBreak(static_cast<int>(q.linha + 1));
            BlocoDeTexto(q, textos, 5, 12);
        }
    });
}

}  // namespace ledra
