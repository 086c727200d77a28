// The LALUR, part A (115): the accounts that the chart marks as additions ("+", "T") or
// exclusions ("-", "R") with their posted entries of the period, then the summary from the
// result account's balance to the real profit (with the compensation of 30 %, kept as live
// formulas) or the real loss, and the closing block with its codes expanded.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/Codigos.h"
#include "core/Retencao.h"
#include "core/Saldos.h"
#include "core/TextoRetencao.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "models/JanelaModelo.h"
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

// An account heading written, with its period total.
struct ContaLalur {
    // Row of the account's heading, kept because the total goes there after the last entry is
    // read; 0 until the heading is written.
    long linha = 0;
    std::string conta, descricao;
    // Set for the marks "-" and "R"; it sends the account's totals to column 6, where additions go
    // to column 5.
    bool exclusao = false;
    double total = 0;
};

// Keeps moving to a row apart from formatting it, so that blank rows are left just by advancing
// further. Avanca tests no limit and formats nothing; Linha must follow it before cells are
// filled, since Linha clears the row's model columns.
class ConstrutorLalur {
public:
    explicit ConstrutorLalur(QuadroLivro& q) : q_(q), s_(q.S()) {}

    // A line of template row t on the current row (which the caller advanced).
    void Linha(long t, double fator = 1.0, bool testa = true) {
        if (testa && q_.linha >= q_.Limite()) throw ParadaLivro{65};
        // NovaLinha moves on by one row itself, so the row is stepped back first to land on the
        // one the caller chose.
        --q_.linha;
        q_.NovaLinha(t, fator, false);
        q_.Limpa(1, static_cast<int>(s_.ModeloExecucao.ColunasModelo));
    }
    void Avanca(long n = 1) { q_.linha += n; }

private:
    QuadroLivro& q_;
    Sessao& s_;
};

}  // namespace

namespace {

constexpr int kMsgLalurNoCaminho = 6000;

// A LALUR built while the year holds closings undone by a way back (and entries of batch 995 held
// with them) in or before the period's last month reads a result and entries that the closings
// made again will change: its end names the hold and the way. Nothing for a hold only after it.
void NomeiaRetencao(Sessao& s) {
    const Retencao retencao = RetencaoDoAno(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    const int ultimo = MesDaData(s.ParametrosRelatorio.DataFinal, 12);
    // One held item in or before the last month is enough: for a period ending in June, a closing
    // held in March (3 <= 6) counts and one held in August (8 <= 6) does not.
    const bool antes = std::any_of(retencao.Apuracoes.begin(), retencao.Apuracoes.end(),
                                   [&](const ApuracaoRetida& a) { return a.Mes <= ultimo; }) ||
                       std::any_of(retencao.Lancamentos.begin(), retencao.Lancamentos.end(),
                                   [&](const LancamentoRetido& l) { return l.Mes <= ultimo; });
    if (!antes) return;
    apoio::Mostra(s, kMsgLalurNoCaminho, DescreveRetencao(retencao, s.AnoAtual),
                  CaminhoDaRetencao(s, retencao, s.FonteAtual, s.AnoAtual, s.MoedaAtual));
}

}  // namespace

// Gathers the marked accounts, writes each one's entries while summing them, then builds the
// summary and the closing block from those sums. A stop inside the build leaves it by throwing
// ParadaLivro with a message number; the notice about held closings comes after, for a report that
// ended with lines.
void MontaLalur(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        planilha::Pasta& g = q.G();
        q.Inicia(10, 6);
        // Down while the marked accounts are sought and up again just before the build, so the
        // stop with 1420 leaves with the flag down.
        q.Shell().Janela().EmExecucao = false;
        const ParametrosRelatorio& p = s.ParametrosRelatorio;
        const auto& op = p.OpcoesRelatorio;
        const long serialFinal = p.SerialFinal;
        const PeriodoLivro periodo = PeriodoDoRelatorio(s);

        // the marked accounts, in account-number order
        std::vector<long> marcadas;
        std::string grupoQuebra;
        const ContasDoPlano plano(s);
        {
            apoio::CursorProprio t(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
            // The account order matters beyond the listing: the page break by group compares first
            // characters, and each group must come in one run.
            t->Index("Conta");
            if (!t->Vazia()) {
                for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
                    const std::string marca = t->Campo(pl::Selecionado).ComoTexto();
                    // The empty test must stay: find on an empty string answers 0, which would
                    // take every unmarked account as marked.
                    if (marca.empty() || std::string("+-RT").find(marca) == std::string::npos) continue;
                    marcadas.push_back(static_cast<long>(t->Campo(pl::Codigo).ComoLong()));
                    // Starts as the first marked account's first character, so a heading of that
                    // same group opens without a page break.
                    if (grupoQuebra.empty()) grupoQuebra = t->Campo(pl::Conta).ComoTexto().substr(0, 1);
                }
            }
        }
        if (marcadas.empty()) throw ParadaLivro{1420};
        g.ClearRange(2, 1, 10, 6, planilha::LimpaTudo);
        q.Shell().Janela().EmExecucao = true;

        ConstrutorLalur l(q);
        apoio::CursorProprio diario(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        std::vector<ContaLalur> contas;
        double adicoes = 0, exclusoes = 0;
        long examinadas = 0;
        const long n = static_cast<long>(marcadas.size());
        // Each account's lines and total stand alone: the run lets go of its reads before the pass
        // of the event pump that precedes the next account, and reads an account's lines only as
        // far as the row limit.
        for (long i = 1; i <= n; ++i) {
            q.CedeLeituras();
            q.ProximaLinhaSelecao();
            const ContaLivro* c = plano.PorCodigo(marcadas[static_cast<size_t>(i - 1)]);
            // Accounts of type "S" are passed over and not counted: with 5 marked and 2 of them
            // "S", the progress ends at 3 of 5.
            if (!c || c->tipo == "S") continue;
            ++examinadas;
            q.Progresso(examinadas, n, "Conta número " + c->conta);
            ContaLalur conta{0, c->conta, TiraEspacos(c->descricao), std::string("-R").find(c->selecionado) != std::string::npos, 0};
            // The heading waits for the first entry that will print, so an account without one
            // leaves no trace in the report.
            bool pendente = true;
            // an account's lines read in parts, each line written as it is read
            LeituraEmPartes partes(s);
            // Side 1 is debit and 2 is credit: an account prints its debits first, then its
            // credits, each side starting again at the period's beginning.
            for (int lado = 1; lado <= 2; ++lado) {
                const std::string par = c->natureza + (lado == 1 ? "D" : "C");
                bool primeira = true;
                PercorreLinhasDaConta(*diario, c->codigo, lado, periodo.mes1, 1, periodo.mes2, periodo.dia2,
                                      [&](const LinhaDiario& e) {
                    // Tested before the entry is judged, so at the limit even a line that would
                    // not print stops the run. The first line of each side is let through here; a
                    // heading it opens is tested in Linha.
                    if (!primeira && q.linha >= q.Limite()) throw ParadaLivro{65};
                    primeira = false;
                    // Answering true passes over the entry and keeps the walk going; batch 992 and
                    // unposted entries never reach the sums.
                    if (e.lote == 992 || !e.contabilizado) return true;
                    const long data = SerialDia(s, e.mes, e.dia);
                    if (data == 0) return true;
                    // Answering false ends this side's walk, which relies on the entries coming in
                    // date order; the other side is still walked.
                    if (data > serialFinal) return false;
                    if (pendente) {
                        l.Avanca();
                        const std::string grupo = c->conta.substr(0, 1);
                        // The page break takes the place of the blank row. The group is remembered
                        // just when a break is made, and the blank row depends on accounts
                        // examined, not printed.
                        if (op[1] == 1 && grupo != grupoQuebra) {
                            g.AddRowPageBreak(static_cast<int>(q.linha));
                            grupoQuebra = grupo;
                        } else if (op[5] == 1 && examinadas > 1) {
                            l.Avanca();
                        }
                        l.Linha(2);
                        q.Numero(1, static_cast<double>(serialFinal));
                        q.Texto(2, c->conta);
                        q.Texto(3, conta.descricao);
                        conta.linha = q.linha;
                        pendente = false;
                    }
                    const std::string historico = e.Historico(lado);
                    double valor = e.valor;
                    // An entry against the account's nature counts as negative: a credit of 100.00
                    // on a "D" account gives -100.00, and on a "C" account 100.00.
                    if (par == "DC" || par == "CD") valor = -valor;
                    // Rounded before it is summed, so that the totals agree with the amounts
                    // printed.
                    valor = Arredondado(valor, 2);
                    l.Avanca();
                    l.Linha(3, LinhasDoTexto(historico), false);
                    q.Numero(1, static_cast<double>(data));
                    q.Texto(3, historico);
                    q.Numero(4, valor);
                    (conta.exclusao ? exclusoes : adicoes) += valor;
                    conta.total += valor;
                    // Entries alone mark the report as having lines; the summary does not.
                    q.ComLinhas();
                    return true;
                }, &partes);
            }
            if (pendente) continue;
            conta.total = Arredondado(conta.total, 2);
            // A total of zero leaves the heading's cell empty, though the account stays in the
            // list for the summary.
            if (conta.total != 0) g.SetNumberRC(static_cast<int>(conta.linha), conta.exclusao ? 6 : 5, conta.total);
            contas.push_back(conta);
        }

        // the summary
        l.Avanca();
        // Clears the rows the summary is about to use: from row 40 it would clear 40 to 140.
        g.ClearRange(static_cast<int>(q.linha), 1, static_cast<int>(q.linha + 100), 6, planilha::LimpaTudo);
        l.Avanca();
        l.Linha(2);
        q.Texto(3, "TOTAL DE ADIÇÕES E EXCLUSÕES");
        q.Numero(5, adicoes);
        q.Numero(6, exclusoes);
        l.Avanca();
        l.Linha(2);
        g.AddRowPageBreak(static_cast<int>(q.linha));
        q.Texto(3, "RESUMO DO DEMONSTRATIVO DO LUCRO REAL");
        l.Avanca(2);
        // Stays 0, and its row blank, when no result account is set or the chart does not hold it.
        double base = 0;
        const std::string contaResultado = TiraEspacos(p.ContaResultado);
        if (!contaResultado.empty()) {
            apoio::CursorProprio t(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
            t->Index("Conta");
            t->Seek("=", {db::Valor(contaResultado)});
            if (!t->NoMatch()) {
                const int mes = MesDaData(p.DataFinal, 12);
                // Fills the session's SaldoAcumuladoMes for this account; the balance must be read
                // before another account is loaded over it.
                CarregaMesesConta(s, mes, &*t);
                base = Arredondado(s.SaldoAcumuladoMes[static_cast<size_t>(mes)], 2);
                l.Linha(2);
                q.Numero(1, static_cast<double>(serialFinal));
                q.Texto(2, t->Campo(pl::Conta).ComoTexto());
                q.Texto(3, t->Campo(pl::Descricao).ComoTexto());
                q.Numero(4, base);
            }
        }
        l.Avanca();
        for (bool exclusao : {false, true}) {
            for (const ContaLalur& c : contas) {
                // Accounts with a total of zero or less get no row here, but the section total
                // below comes from the entry sums and still includes them.
                if (c.exclusao != exclusao || c.total <= 0) continue;
                l.Avanca();
                l.Linha(3);
                q.Numero(1, static_cast<double>(serialFinal));
                q.Texto(2, c.conta);
                q.Texto(3, c.descricao);
                q.Numero(exclusao ? 6 : 5, c.total);
            }
            l.Avanca();
            l.Linha(2);
            q.Texto(3, exclusao ? "T O T A L   D A S   E X C L U S Õ E S:" : "T O T A L   D A S   A D I Ç Õ E S:");
            q.Numero(exclusao ? 6 : 5, exclusao ? exclusoes : adicoes);
            if (!exclusao) l.Avanca();
        }
        l.Avanca(2);
        l.Linha(2);
        // The formulas below point to this row and to fixed distances from it. With the profit in
        // row 50, the percentage is D51, the compensation D52 is D51*D50 rounded, and the real
        // profit in row 54 is D50-D52; inserting a row between them means changing the offsets.
        const long pLucro = q.linha;
        // For a balance of 1000, additions of 300 and exclusions of 100 this gives 1200; the
        // compensation is then 360 and the real profit 840. Exactly 0 takes the loss branch.
        const double lucro = Arredondado(base + adicoes - exclusoes, 2);
        q.Numero(4, lucro);
        if (lucro > 0) {
            q.Texto(3, "LUCRO REAL (antes da compensação):");
            l.Avanca();
            l.Linha(3);
            q.Texto(3, "Porcentagem de compensação:");
            q.Numero(4, 0.3);
            // FormatPercent works on the active cell, so the cell must be chosen first.
            g.SetActiveCell(static_cast<int>(q.linha), 4);
            g.FormatPercent();
            l.Avanca();
            l.Linha(3);
            q.Texto(3, "Compensação do Prejuízo Fiscal:");
            q.Formula(4, "arred(D" + std::to_string(pLucro + 1) + "*D" + std::to_string(pLucro) + ";2)");
            l.Avanca(2);
            l.Linha(2);
            q.Texto(3, "L U C R O    R E A L");
            q.Formula(4, "D" + std::to_string(pLucro) + "-D" + std::to_string(pLucro + 2));
        } else {
            q.Texto(3, "PREJUÍZO REAL:");
        }

        // the closing block
        if (op[43] != 1) {
            // The block's seven rows are tested together, so it is never left half written: with a
            // limit of 100, row 92 passes (99) and row 93 stops (100).
            if (q.linha + 7 >= q.Limite()) throw ParadaLivro{65};
            const int colunas = static_cast<int>(s.ModeloExecucao.ColunasModelo);
            // Copies template rows 4 to 10 of sheet 1 below the last row of sheet 2; the loop then
            // walks the copies, setting heights from the model and expanding the codes in the
            // cells that hold text.
            g.CopyRangeEx(2, static_cast<int>(q.linha + 1), 1, static_cast<int>(q.linha + 7), colunas, g, 1, 4, 1, 10,
                          colunas);
            if (op[44] == 1) g.AddRowPageBreak(static_cast<int>(q.linha + 1));
            for (long t = 4; t <= 10; ++t) {
                l.Avanca();
                g.SetRowHeight(static_cast<int>(q.linha), static_cast<int>(s.ModeloExecucao.AlturasLinhaModelo[static_cast<size_t>(t)]));
                for (int c = 1; c <= colunas; ++c) {
                    const std::string texto = TiraEspacos(g.TextRC(static_cast<int>(q.linha), c));
                    if (!texto.empty()) q.Texto(c, ExpandeTexto(s, texto));
                }
            }
        }
    });
    if (linhas > 0) {
        try {
            NomeiaRetencao(shell.S());
        } catch (const std::exception& e) {
            // A failure in the notice is logged and goes no further, so the finished report
            // stands.
            apoio::Registra(shell.S(), apoio::NumeroErro(e), e.what());
        }
    }
}

}  // namespace ledra
