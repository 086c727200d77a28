// The ledger (112) and the account statement (114): one account loop, two ways of listing a
// day, each book with its own columns and totals.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Saldos.h"
#include "core/SelecaoRelatorio.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "models/Parametros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "reports/QuadroLivro.h"

namespace ledra {

namespace {

namespace pl = db::campos::Plano;

enum class Livro { Razao, Extrato };

std::string TextoNatureza(const ContaLivro& c) { return c.natureza == "D" ? "• Débito •" : "• Crédito •"; }

// Selection shared by the two books: batches (when asked), then accounts.
void Seleciona(QuadroLivro& q, FiltroLotesLivro& filtro, ContasRelatorio& contas) {
    Sessao& s = q.S();
    if (!SelecionaLotesLivro(s, filtro)) throw ParadaLivro{1118};
    if (SelecionaContasRelatorio(s, contas) < 1) throw ParadaLivro{2069};
    GravaChavesAuxiliar(q.G(), s.MaxLinhasRelatorio, contas);
}

class ConstrutorConta {
public:
    ConstrutorConta(QuadroLivro& q, Livro livro, const ContasDoPlano& plano, const FiltroLotesLivro& filtro)
        : q_(q), s_(q.S()), livro_(livro), plano_(plano), filtro_(filtro) {
        const auto& op = s_.ParametrosRelatorio.OpcoesRelatorio;
        opcao4_ = op[4] == 1;
        opcao7_ = op[7] == 1;
        opcao36_ = op[36] == 1;
        opcao49_ = op[49] == 1;
        periodo_ = PeriodoDoRelatorio(s_);
        // the day of DataInicial decides the opening balance
        mesInicial_ = MesDaData(s_.ParametrosRelatorio.DataInicial, periodo_.mes1);
        diaInicial_ = DiaDaData(s_.ParametrosRelatorio.DataInicial);
    }

    void Conta(long k, long n, db::Tabela& planoTab, db::Tabela& debitos, db::Tabela& creditos, long codigo) {
        conta_ = plano_.PorCodigo(codigo);
        if (!conta_ || conta_->tipo != "A") return;
        // The progress window paints holding no read of the books: the account's balances and its
        // lines before the start day are read after it, from one state.
        q_.CedeLeituras();
        if (diaInicial_ > 1)
            q_.Progresso(k, n, std::string(livro_ == Livro::Razao ? "Definindo saldo inicial: Conta: "
                                                                  : "Definindo saldo do dia: Conta: ") +
                                   conta_->conta);
        planoTab.Index("PrimaryKey");
        planoTab.Seek("=", {db::Valor(codigo)});
        if (planoTab.NoMatch()) return;
        CarregaMesesConta(s_, 0, &planoTab);
        debDia_ = credDia_ = debPer_ = credPer_ = 0;
        const bool debito = conta_->natureza == "D";
        const int m0 = std::clamp(mesInicial_ - 1, 0, 12);
        saldo_ = s_.SaldoAcumuladoMes[static_cast<size_t>(m0)];

        // the account's lines from the first day of the start month to the end, a day at a time:
        // the posted lines of the start month before the start day (every batch) are summed first;
        // read in parts: a bank's or a cash account's year can hold hundreds of thousands of lines
        LeituraEmPartes partes(s_);
        DiasDaConta dias(debitos, creditos, s_, codigo, mesInicial_, diaInicial_, periodo_, &partes);
        if (debito) saldo_ = saldo_ + dias.antes[0] - dias.antes[1];
        else saldo_ = saldo_ - dias.antes[0] + dias.antes[1];

        pendente_ = true;
        somenteCabecalho_ = false;
        encontrado_ = false;
        q_.CedeLeituras();
        q_.Progresso(k, n, (opcao49_ ? "Enviando lançamentos da Conta: " : "Enviando lançamentos: Conta: ") +
                               conta_->conta);
        // A part of the account's days is read (whole days, each line as it stands), the read let
        // go, then its lines written with the running balance and sums: another station's save
        // waits for a part's read at most, never for its writing. The part ends at the line that
        // meets the row limit; listed by batch, a day is read whole all the same, its order being
        // known only then.
        DiasLidos parte;
        const auto imprime = [this](const LinhaDiario& l) { return Imprime(l); };
        while (parte.Le(dias, q_.Limite() - q_.linha, imprime, !opcao49_)) {
            q_.CedeLeituras();
            for (const DiaLido& d : parte.dias) {
                if (opcao49_) DiaPorIndice(d.mes, d.dia, d.linhas);
                else DiaPorLote(d.mes, d.dia, d.linhas);
            }
        }
        // the idle account: shown when its balance is not 0 (either sign)
        const bool ocioso = livro_ == Livro::Razao ? pendente_ : !encontrado_;
        if (!opcao7_ && ocioso && pendente_ && Arredondado(saldo_, 2) != 0) {
            somenteCabecalho_ = true;
            Cabecalho();
            q_.ComLinhas();
        }
        if (livro_ == Livro::Razao) {
            if (!pendente_) Total(false, 0);
        } else if (opcao49_ && !pendente_) {
            Total(false, 0);
        }
    }

private:
    // Whether a line of the account is printed, as the day's writing decides it.
    bool Imprime(const LinhaDiario& l) const {
        if (!l.contabilizado || !filtro_.Passa(l.lote)) return false;
        return opcao49_ || !(l.lado == 2 && livro_ == Livro::Extrato && l.debite == l.credite);
    }

    // The day's lines in the journal's order: batch, then entry, the debit line first.
    void DiaPorLote(int mes, int dia, const std::vector<LinhaDiario>& doDia) {
        std::vector<const LinhaDiario*> todas;
        for (const auto& l : doDia) {
            // the statement lists an entry with the account on both sides once, as a debit
            if (l.lado == 2 && livro_ == Livro::Extrato && l.debite == l.credite) continue;
            todas.push_back(&l);
        }
        std::stable_sort(todas.begin(), todas.end(), [](const LinhaDiario* a, const LinhaDiario* b) {
            if (a->lote != b->lote) return a->lote < b->lote;
            if (a->registro != b->registro) return a->registro < b->registro;
            return a->lado < b->lado;
        });
        bool escreveu = false;
        for (const LinhaDiario* l : todas) {
            if (!l->contabilizado) continue;
            encontrado_ = true;
            if (livro_ == Livro::Razao && !filtro_.Passa(l->lote)) continue;
            escreveu |= Lancamento(*l);
        }
        if (escreveu && (livro_ == Livro::Extrato || opcao36_)) Total(true, SerialDia(s_, mes, dia));
    }

    // The day's debit lines, then its credit lines.
    void DiaPorIndice(int mes, int dia, const std::vector<LinhaDiario>& doDia) {
        bool escreveu = false;
        for (const LinhaDiario& l : doDia) escreveu |= Indice(l);
        if (escreveu && livro_ == Livro::Razao && opcao36_) Total(true, SerialDia(s_, mes, dia));
    }

    bool Indice(const LinhaDiario& l) {
        if (!l.contabilizado) return false;
        encontrado_ = true;
        if (livro_ == Livro::Razao && !filtro_.Passa(l.lote)) return false;
        return Lancamento(l);
    }

    // One entry line; false when the batch filter left it out.
    bool Lancamento(const LinhaDiario& l) {
        if (!filtro_.Passa(l.lote)) return false;
        if (pendente_) {
            Cabecalho();
            if (livro_ == Livro::Extrato) q_.ComLinhas();
        }
        q_.TestaLimite();
        const double valor = Arredondado(l.valor, 2);
        const std::string historico = l.Historico(l.lado);
        long contrapartida;
        if (l.lado == 1) {
            saldo_ += conta_->natureza == "D" ? valor : -valor;
            debDia_ += valor;
            debPer_ += valor;
            contrapartida = l.credite;
        } else {
            saldo_ += conta_->natureza == "C" ? valor : -valor;
            credDia_ += valor;
            credPer_ += valor;
            contrapartida = l.debite;
        }
        saldo_ = Arredondado(saldo_, 2);
        const ContaLivro* cp = plano_.PorCodigo(contrapartida);
        q_.NovaLinha(3, LinhasDoTexto(historico));
        q_.Limpa(1, static_cast<int>(s_.ModeloExecucao.ColunasModelo));
        q_.Numero(1, SerialDia(s_, l.mes, l.dia));
        q_.Numero(2, l.registro);
        if (livro_ == Livro::Razao) {
            q_.Numero(3, l.lote);
            q_.Texto(4, l.documento);
            if (cp) {
                q_.Texto(5, cp->reduzido);
                q_.Texto(6, cp->conta);
                q_.Texto(7, cp->descricao);
            }
            q_.Texto(8, historico);
            q_.Numero(l.lado == 1 ? 9 : 10, valor);
        } else {
            if (cp) {
                q_.Texto(3, cp->reduzido);
                q_.Texto(4, cp->conta);
                q_.Texto(5, cp->descricao);
            }
            q_.Numero(6, l.lote);
            q_.Texto(7, l.documento);
            q_.Texto(8, historico);
            q_.Numero(9, l.lado == 1 ? valor : 0.0);
            q_.Numero(10, l.lado == 1 ? 0.0 : valor);
        }
        q_.Numero(11, saldo_);
        q_.ComLinhas();
        return true;
    }

    void Cabecalho() {
        q_.NovaLinha(2);
        q_.Limpa(2, 8);
        if (livro_ == Livro::Razao) {
            q_.Texto(5, conta_->reduzido);
            q_.Texto(6, conta_->conta + " - " + TiraEspacos(conta_->descricao));
        } else {
            q_.Texto(3, conta_->reduzido);
            q_.Texto(4, conta_->conta);
            q_.Texto(5, TiraEspacos(conta_->descricao));
        }
        q_.Texto(9, TextoNatureza(*conta_));
        q_.Numero(11, Arredondado(saldo_, 2));
        pendente_ = false;
    }

    // A totals line: of the day (`dia`, the day's serial) or of the period.
    void Total(bool doDia, long dia) {
        q_.NovaLinha(4);
        q_.Limpa(8, static_cast<int>(s_.ModeloExecucao.ColunasModelo));
        double deb, cred;
        if (livro_ == Livro::Razao && doDia) {
            const std::string d = DataDeSerial(dia);
            q_.Texto(8, "Totais do Dia " + d.substr(0, 2) + " ======>");
            deb = debDia_;
            cred = credDia_;
            debDia_ = credDia_ = 0;
        } else if (livro_ == Livro::Razao) {
            q_.Texto(8, "Totais do Período ======>");
            deb = debPer_;
            cred = credPer_;
        } else {
            q_.Texto(8, "Totais do Período ======>");
            deb = debDia_;
            cred = credDia_;
            debDia_ = credDia_ = 0;
        }
        q_.Numero(9, Arredondado(deb, 2));
        q_.Numero(10, Arredondado(cred, 2));
        q_.Numero(11, Arredondado(saldo_, 2));
        if (livro_ == Livro::Razao && !doDia && opcao4_ && q_.linha < q_.Limite())
            q_.G().AddRowPageBreak(static_cast<int>(q_.linha + 1));
    }

    QuadroLivro& q_;
    Sessao& s_;
    Livro livro_;
    const ContasDoPlano& plano_;
    const FiltroLotesLivro& filtro_;
    bool opcao4_ = false, opcao7_ = false, opcao36_ = false, opcao49_ = false;
    PeriodoLivro periodo_;
    int mesInicial_ = 1, diaInicial_ = 1;
    const ContaLivro* conta_ = nullptr;
    double saldo_ = 0, debDia_ = 0, credDia_ = 0, debPer_ = 0, credPer_ = 0;
    bool pendente_ = true, somenteCabecalho_ = false, encontrado_ = false;
};

void MontaLivroConta(ShellRelatorio& shell, long& linhas, Livro livro) {
    ExecutaLivro(shell, linhas, [livro](QuadroLivro& q) {
        Sessao& s = q.S();
        FiltroLotesLivro filtro;
        ContasRelatorio contas;
        Seleciona(q, filtro, contas);
        if (livro == Livro::Extrato) q.resultadoMinimo = 4;
        q.Inicia(4, 11);
        if (livro == Livro::Extrato) {
            // the copied template rows below the headings print nothing of their samples
            q.G().ClearRange(2, 1, 4, static_cast<int>(s.ModeloExecucao.ColunasModelo), planilha::LimpaValores);
        }
        const ContasDoPlano plano(s);
        apoio::CursorProprio planoTab(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
        apoio::CursorProprio debitos(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        apoio::CursorProprio creditos(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        ConstrutorConta construtor(q, livro, plano, filtro);
        const long n = contas.Quantidade();
        // Each account stands alone (its opening, its lines and its totals are read within it), and
        // a bank's or a cash account's year can hold hundreds of thousands of lines: the run lets go
        // of its reads before the pass of the event pump that precedes the next account.
        for (long k = 1; k <= n; ++k) {
            q.CedeLeituras();
            q.ProximaLinhaSelecao();
            q.TestaLimite();  // a row counter at the limit starts no account
            construtor.Conta(k, n, *planoTab, *debitos, *creditos, contas.Codigos[static_cast<size_t>(k - 1)]);
        }
    });
}

}  // namespace

void MontaRazao(ShellRelatorio& shell, long& linhas) { MontaLivroConta(shell, linhas, Livro::Razao); }

void MontaExtrato(ShellRelatorio& shell, long& linhas) { MontaLivroConta(shell, linhas, Livro::Extrato); }

}  // namespace ledra
