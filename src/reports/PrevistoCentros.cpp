// Budget against actual by cost centre (141): for the active month, each selected analytic account
// that carries centre balances, its budget, debits, credits, month balance, the difference and its
// percentage, and the same figures per centre-balance row.
#include <string>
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

struct FigurasMes {
    double previsto = 0, debito = 0, credito = 0, saldo = 0;
};

FigurasMes Figuras(const Sessao& s, int mes) {
    const auto m = static_cast<size_t>(mes);
    return {s.PrevistoMes[m], s.DebitoMes[m], s.CreditoMes[m], s.MovimentoMes[m]};
}

// Options that leave a row out: `todosZero` when its debits, credits and month balance are all 0,
// `semMovimento` when its debits and credits are both 0 (the figures are rounded first).
bool Omite(FigurasMes& f, bool todosZero, bool semMovimento) {
    if (!todosZero && !semMovimento) return false;
    for (double* x : {&f.debito, &f.credito, &f.saldo}) *x = Arredondado(*x, 2);
    if (todosZero && f.debito == 0 && f.credito == 0 && f.saldo == 0) return true;
    return semMovimento && f.debito == 0 && f.credito == 0;
}

// Columns 4 to 9: a figure is written only when it shows something.
void EscreveFiguras(QuadroLivro& q, const FigurasMes& f) {
    const double diferenca = Arredondado(f.previsto - f.saldo, 2);
    const double percentual = f.previsto > 0 ? Arredondado(diferenca / f.previsto * 100.0, 10) : 0.0;
    if (f.previsto > 0) q.Numero(4, f.previsto);
    if (f.debito > 0) q.Numero(5, f.debito);
    if (f.credito > 0) q.Numero(6, f.credito);
    if (f.saldo > 0) q.Numero(7, f.saldo);
    if (diferenca != 0) q.Numero(8, diferenca);
    if (percentual != 0) q.Numero(9, percentual);
}

}  // namespace

void MontaCcuPrevisao(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        ContasRelatorio contas;
        if (SelecionaContasRelatorio(s, contas) < 1) throw ParadaLivro{2069};
        // the selection was read: the report's start holds no read
        q.CedeLeituras();
        GravaChavesAuxiliar(q.G(), s.MaxLinhasRelatorio, contas);
        q.Inicia(3, 9);
        const auto& op = s.ParametrosRelatorio.OpcoesRelatorio;
        const int mes = s.MesAtual >= 1 && s.MesAtual <= 12 ? s.MesAtual : 12;
        const int colunas = static_cast<int>(s.ModeloExecucao.ColunasModelo);
        const std::map<std::string, std::string> nomes = NomesDosCentros(s);
        apoio::CursorProprio plano(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
        apoio::CursorProprio saldos(s.Fonte.BancoPlano, sc::kCatalogo, "Centros");
        plano->Index("PrimaryKey");
        saldos->Index("PrimaryKey");
        // An account's centre rows as read: the centre and its figures.
        struct CentroLido {
            std::string centro;
            FigurasMes figuras;
        };
        std::vector<CentroLido> lidos;
        // the chart and the selections were read: the first account's read begins afresh
        q.CedeLeituras();
        const long n = contas.Quantidade();
        for (long k = 1; k <= n; ++k) {
            q.ProximaLinhaSelecao();
            q.TestaLimite();
            const long codigo = contas.Codigos[static_cast<size_t>(k - 1)];
            // The account's figures and its centre rows' are read from one state of the books, and
            // the reads are let go before its part of the sheet is written: the filling holds no
            // read, and a save landing between two accounts never parts an account from its centres.
            FigurasMes conta;
            std::string reduzido, numero, descricao;
            lidos.clear();
            {
                bool omitida = !PosicionaContaComCentros(*plano, *saldos, codigo);
                if (!omitida) {
                    CarregaMesesConta(s, mes, &*plano);
                    conta = Figuras(s, mes);
                    omitida = Omite(conta, op[6] == 1, op[7] == 1);
                }
                if (!omitida) {
                    reduzido = plano->Campo(pl::Reduzido).ComoTexto();
                    numero = plano->Campo(pl::Conta).ComoTexto();
                    descricao = plano->Campo(pl::Descricao).ComoTexto();
                    for (; !saldos->Eof() && saldos->Campo(sc::Codigo).ComoLong() == codigo; saldos->MoveNext()) {
                        ValoresCentro(s, 0, &*saldos, &*plano);
                        FigurasMes centro = Figuras(s, mes);
                        if (Omite(centro, op[18] == 1, op[19] == 1)) continue;
                        lidos.push_back({saldos->Campo(sc::Centro).ComoTexto(), centro});
                    }
                }
                // an account left out wrote nothing: the walk reads on
                if (omitida) continue;
                q.CedeLeituras();
            }
            q.Progresso(k, n, "Enviando centros: Conta: " + numero);
            bool contaEscrita = false;
            for (const CentroLido& lido : lidos) {
                if (!contaEscrita) {
                    q.NovaLinha(2);
                    q.Limpa(1, colunas);
                    q.Texto(1, reduzido);
                    q.Texto(2, numero);
                    q.Texto(3, descricao);
                    EscreveFiguras(q, conta);
                    contaEscrita = true;
                }
                q.NovaLinha(3);
                q.Limpa(1, colunas);
                q.ComLinhas();
                auto nome = nomes.find(lido.centro);
                q.Texto(2, lido.centro);
                q.Texto(3, nome != nomes.end() ? nome->second
                                               : (s.Mensagens ? s.Mensagens->TextoMensagem(1329) : std::string()));
                EscreveFiguras(q, lido.figuras);
            }
        }
    });
}

}  // namespace ledra
