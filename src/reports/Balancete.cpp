// The periodic trial balance (116) and the trial balance by cost centre (130): the selected
// accounts with their figures of the period from the chart's month columns (and, by centre, the
// lines of each centre-balance row under its account), and the check of the debit-nature groups
// against the others.
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Saldos.h"
#include "core/SelecaoRelatorio.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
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

int GrupoDaConta(const std::string& conta) {
    return !conta.empty() && std::isdigit(static_cast<unsigned char>(conta[0])) ? conta[0] - '0' : 0;
}

int MesDe(const std::string& data) {
    const int m = data.size() >= 5 ? std::atoi(data.substr(3, 2).c_str()) : 0;
    return std::clamp(m, 0, 12);
}

struct ValoresBalancete {
    double anterior = 0, debito = 0, credito = 0, movimento = 0, atual = 0;
};

// The five figures of the month arrays just loaded, signed by the nature of the account that
// `plano` stands on.
ValoresBalancete ValoresCarregados(Sessao& s, const db::Tabela& plano, int mesInicial, int mesFinal) {
    ValoresBalancete v;
    v.anterior = s.SaldoAcumuladoMes[static_cast<size_t>(std::max(mesInicial - 1, 0))];
    for (int m = std::max(mesInicial, 1); m <= mesFinal; ++m) {
        v.debito += s.DebitoMes[static_cast<size_t>(m)];
        v.credito += s.CreditoMes[static_cast<size_t>(m)];
    }
    const bool devedora = plano.Campo(pl::Natureza).ComoTexto() == "D";
    v.movimento = devedora ? v.debito - v.credito : v.credito - v.debito;
    v.atual = s.SaldoAcumuladoMes[static_cast<size_t>(mesFinal)];
    for (double* x : {&v.anterior, &v.debito, &v.credito, &v.movimento, &v.atual}) *x = Arredondado(*x, 2);
    return v;
}

// The five figures of the account that `plano` stands on.
ValoresBalancete Valores(Sessao& s, const db::Tabela& plano, int mesInicial, int mesFinal) {
    CarregaMesesConta(s, 0, &plano);
    return ValoresCarregados(s, plano, mesInicial, mesFinal);
}

// Columns 6 to 12 of a line: the five figures and the two shares of the group's figures.
void EscreveValores(QuadroLivro& q, const ValoresBalancete& v, const std::array<double, 4>& grupo) {
    q.Numero(6, v.anterior);
    q.Numero(7, v.debito);
    q.Numero(8, grupo[0] > 0 ? Arredondado(v.debito / grupo[0] * 100.0, 2) : 0.0);
    q.Numero(9, v.credito);
    q.Numero(10, grupo[1] > 0 ? Arredondado(v.credito / grupo[1] * 100.0, 2) : 0.0);
    q.Numero(11, v.movimento);
    q.Numero(12, v.atual);
}

// A centre-balance row of an account as read: its centre, its figures, and whether they show
// (a row with neither opening balance nor movement is left out).
struct CentroLido {
    std::string centro;
    ValoresBalancete v;
    bool mostra = false;
};

// A selected account as read; `achada` false when it is no longer in the chart.
struct ContaLida {
    bool achada = false;
    std::string reduzido, tipo, natureza, conta, descricao;
    ValoresBalancete v;
    // left out by option 6 (nothing at all) or 7 (no movement)
    bool omitida = false;
    std::vector<CentroLido> centros;
};

// Every figure of the sheet, read from one state of the books: the selected accounts with their
// centre rows, and the group accounts the check line adds up.
struct BalanceteLido {
    std::vector<ContaLida> contas;
    double devedoras = 0, credoras = 0;
};

BalanceteLido LeBalancete(QuadroLivro& q, const ContasRelatorio& contas, bool porCentro, int mesInicial,
                          int mesFinal) {
    Sessao& s = q.S();
    const auto& op = s.ParametrosRelatorio.OpcoesRelatorio;
    BalanceteLido lido;
    apoio::CursorProprio plano(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
    apoio::CursorProprio saldosCentro(s.Fonte.BancoPlano, db::campos::SaldoCentros::kCatalogo, "Centros");
    plano->Index("PrimaryKey");
    saldosCentro->Index("PrimaryKey");
    lido.contas.resize(contas.Codigos.size());
    const long n = static_cast<long>(contas.Codigos.size());
    int grupoLido = -1;
    for (size_t k = 0; k < contas.Codigos.size(); ++k) {
        const long codigo = contas.Codigos[k];
        plano->Seek("=", {db::Valor(codigo)});
        if (plano->NoMatch()) continue;
        ContaLida& c = lido.contas[k];
        c.achada = true;
        c.conta = plano->Campo(pl::Conta).ComoTexto();
        // the read shows how far it went once a group, never an account: each text may be painted
        // while the read keeps the books
        if (const int grupo = GrupoDaConta(c.conta); grupo != grupoLido) {
            grupoLido = grupo;
            q.Progresso(static_cast<long>(k), n, "Lendo as contas do grupo " + std::to_string(grupo));
        }
        c.reduzido = plano->Campo(pl::Reduzido).ComoTexto();
        c.tipo = plano->Campo(pl::Tipo).ComoTexto();
        c.natureza = plano->Campo(pl::Natureza).ComoTexto();
        c.descricao = plano->Campo(pl::Descricao).ComoTexto();
        c.v = Valores(s, *plano, mesInicial, mesFinal);
        c.omitida = (op[6] == 1 && c.v.anterior == 0 && c.v.debito == 0 && c.v.credito == 0) ||
                    (op[7] == 1 && c.v.debito == 0 && c.v.credito == 0);
        if (c.omitida || !porCentro || plano->Campo(pl::FlagCentro).ComoTexto() != "S" ||
            (c.tipo == "S" && op[20] == 1))
            continue;
        // the account's centre-balance rows, the catch-all "00.000" first
        saldosCentro->Seek(">=", {db::Valor(codigo)});
        if (saldosCentro->NoMatch()) continue;
        for (; !saldosCentro->Eof(); saldosCentro->MoveNext()) {
            if (saldosCentro->Campo(db::campos::SaldoCentros::Codigo).ComoLong() != codigo) break;
            CentroLido r;
            r.centro = saldosCentro->Campo(db::campos::SaldoCentros::Centro).ComoTexto();
            ValoresCentro(s, mesFinal, &*saldosCentro, &*plano);
            r.v = ValoresCarregados(s, *plano, mesInicial, mesFinal);
            r.mostra = r.v.anterior != 0 || r.v.debito != 0 || r.v.credito != 0;
            c.centros.push_back(std::move(r));
        }
    }
    // The check line takes each group's own account for the period, whatever the selection and
    // the options left out.
    plano->Index("Conta");
    for (int grupo = 1; grupo <= 9; ++grupo) {
        plano->Seek("=", {db::Valor(std::to_string(grupo))});
        if (plano->NoMatch()) continue;
        const ValoresBalancete v = Valores(s, *plano, mesInicial, mesFinal);
        if (plano->Campo(pl::Natureza).ComoTexto() == "D") lido.devedoras += v.atual;
        else lido.credoras += v.atual;
    }
    lido.devedoras = Arredondado(lido.devedoras, 2);
    lido.credoras = Arredondado(lido.credoras, 2);
    return lido;
}

void Balancete(ShellRelatorio& shell, long& linhas, bool porCentro) {
    ExecutaLivro(shell, linhas, [porCentro](QuadroLivro& q) {
        Sessao& s = q.S();
        planilha::Pasta& g = q.G();
        ContasRelatorio contas;
        if (SelecionaContasRelatorio(s, contas) < 1) throw ParadaLivro{2069};
        GravaChavesAuxiliar(g, s.MaxLinhasRelatorio, contas);
        const long modelos = porCentro ? 5 : 4;
        q.Inicia(modelos, 12);
        g.ClearRange(2, 1, static_cast<int>(modelos), static_cast<int>(s.ModeloExecucao.ColunasModelo),
                     planilha::LimpaValores);
        const auto& op = s.ParametrosRelatorio.OpcoesRelatorio;
        const int mesInicial = MesDe(s.ParametrosRelatorio.DataInicial);
        const int mesFinal = MesDe(s.ParametrosRelatorio.DataFinal);
        int grupoAtual = 0;
        // per group: its own (one-digit) account's debit, credit and balance as written
        std::array<std::array<double, 4>, 10> totais{};
        std::map<std::string, std::string> nomes;
        if (porCentro) nomes = NomesDosCentros(s);

        // The figures are read first, in one read, and the sheet is filled holding none: a save
        // of another station waits only for the read, and goes in wholly before or after it, so
        // the rows, the group totals and the check line always add up together.
        const BalanceteLido lido = LeBalancete(q, contas, porCentro, mesInicial, mesFinal);
        q.CedeLeituras();

        const long n = contas.Quantidade();
        for (long k = 1; k <= n; ++k) {
            q.ProximaLinhaSelecao();
            q.TestaLimite(2);
            const ContaLida& c = lido.contas[static_cast<size_t>(k - 1)];
            if (!c.achada) continue;
            const int grupo = GrupoDaConta(c.conta);
            if (grupoAtual < 1) grupoAtual = grupo;
            q.Progresso(k, n, "Lendo a conta: " + c.conta);
            if (c.omitida) continue;
            if (grupo != grupoAtual) {
                q.TestaLimite();
                if (op[1] == 1) {
                    g.AddRowPageBreak(static_cast<int>(q.linha + 1));
                } else if (op[2] == 1) {
                    ++q.linha;
                    g.SetRowHeight(static_cast<int>(q.linha),
                                   static_cast<int>(s.ModeloExecucao.AlturasLinhaModelo[3]));
                }
                grupoAtual = grupo;
            }
            if (c.conta.size() == 1) totais[static_cast<size_t>(grupo)] = {c.v.debito, c.v.credito, c.v.atual, 1};
            const auto& tg = totais[static_cast<size_t>(grupoAtual)];

            q.NovaLinha(c.tipo == "S" ? 2 : 3);
            q.Texto(1, c.reduzido);
            q.Texto(2, c.tipo);
            q.Texto(3, c.natureza);
            q.Texto(4, c.conta);
            q.Texto(5, c.descricao);
            EscreveValores(q, c.v, tg);
            q.ComLinhas();

            for (const CentroLido& r : c.centros) {
                q.TestaLimite();
                if (!r.mostra) continue;
                auto nome = nomes.find(r.centro);
                q.NovaLinha(4);
                q.Texto(4, r.centro);
                const std::string descricao = nome != nomes.end() ? TiraEspacos(nome->second) : "";
                q.Texto(5, !descricao.empty() ? descricao : "*** Centro de Custo sem Descrição ***");
                EscreveValores(q, r.v, tg);
            }
        }
        if (q.linha < 2) return;

        if (porCentro) q.NovaLinha(modelos, 1.0, false);
        else q.NovaLinha(modelos);
        q.Limpa(1, static_cast<int>(s.ModeloExecucao.ColunasModelo));
        q.Texto(5, "Saldo das Contas (Devedoras / Credoras)");
        q.Numero(7, lido.devedoras);
        q.Numero(9, lido.credoras);
        q.Texto(12, lido.devedoras == lido.credoras ? "Ok" : "Não Ok");
    });
}

}  // namespace

void MontaBalancete(ShellRelatorio& shell, long& linhas) { Balancete(shell, linhas, false); }

void MontaCcuBalancete(ShellRelatorio& shell, long& linhas) { Balancete(shell, linhas, true); }

}  // namespace ledra
