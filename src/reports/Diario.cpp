// The journal (111): every posted entry of the period in the journal's order, a line per side
// (the debit first), day totals, the sums accumulated from an earlier date and the closing line.
#include <cstdio>
#include <string>

#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "platform/ParametrosRelatorio.h"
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

std::string Digitos(long n, int largura) {
    char b[24];
    std::snprintf(b, sizeof b, "%0*ld", largura, n);
    return b;
}

// The run's copy of the parameters is put back however the run ends.
struct RestauraParametros {
    Sessao& s;
    ParametrosRelatorio copia;
    ~RestauraParametros() { s.ParametrosRelatorio = copia; }
};

class ConstrutorDiario {
public:
    ConstrutorDiario(QuadroLivro& q, const ContasDoPlano& plano) : q_(q), s_(q.S()), plano_(plano) {
        opcao36_ = s_.ParametrosRelatorio.OpcoesRelatorio[36] == 1;
    }

    // The limit is reached when a line other than the closing one would take the limit row.
    void TestaLimiteDiario() {
        if (q_.linha + 1 >= s_.MaxLinhasRelatorio) throw ParadaLivro{65};
    }

    void Entrada(const LinhaDiario& l, long data) {
        if (diaTotalizado_ != 0 && data != diaTotalizado_) TotalDoDia();
        diaTotalizado_ = data;
        if (l.debite > 0) Lado(l, 1);
        if (l.credite > 0) Lado(l, 2);
    }

    // The last day's totals (a day on which a line was written), then the closing line.
    void Encerra() {
        TotalDoDia();
        Acumulado(false);
    }

    // The accumulated line or the closing line; it may take the limit row itself.
    void Acumulado(bool acumulado) {
        if (q_.linha + 1 > s_.MaxLinhasRelatorio) return;
        debTotal = Arredondado(debTotal, 2);
        credTotal = Arredondado(credTotal, 2);
        LinhaDeTotal();
        const std::string& inicio = s_.ParametrosRelatorio.DataAcumulado;
        q_.Texto(5, acumulado ? "Acumulados à partir de " + inicio.substr(0, 5) + " ======>" : "Totais Acumulados ======>");
        q_.Numero(9, debTotal);
        q_.Numero(10, credTotal);
    }

    double debTotal = 0, credTotal = 0;

private:
    void TotalDoDia() {
        if (opcao36_ && linhasNoDia_) {
            TestaLimiteDiario();
            LinhaDeTotal();
            q_.Texto(5, "Totais do Dia " + DataDeSerial(diaTotalizado_).substr(0, 5) + " ======>");
            q_.Numero(9, Arredondado(debDia_, 2));
            q_.Numero(10, Arredondado(credDia_, 2));
        }
        debDia_ = credDia_ = 0;
        linhasNoDia_ = false;
    }

    void LinhaDeTotal() {
        q_.NovaLinha(3, 1.0, false);
        q_.Limpa(1, static_cast<int>(s_.ModeloExecucao.ColunasModelo));
    }

    void Lado(const LinhaDiario& l, int lado) {
        TestaLimiteDiario();
        const ContaLivro* c = plano_.PorCodigo(lado == 1 ? l.debite : l.credite);
        std::string historico = l.Historico(lado);
        if (!historico.empty() && historico[0] == '\n') historico.erase(0, 1);
        const double valor = Arredondado(l.valor, 2);
        q_.NovaLinha(2, LinhasDoTexto(historico), false);
        q_.ComLinhas();
        q_.Texto(1, DataDeSerial(SerialDia(s_, l.mes, l.dia)).substr(0, 5));
        q_.Texto(2, Digitos(l.registro, 7));
        q_.Texto(3, Digitos(l.lote, 3));
        q_.Texto(4, TiraEspacos(l.documento));
        q_.Texto(5, historico);
        q_.Texto(6, c ? c->reduzido : "");
        q_.Texto(7, c ? c->conta : "");
        q_.Texto(8, c ? TiraEspacos(c->descricao) : "");
        if (lado == 1) {
            q_.Numero(9, valor);
            q_.Texto(10, "");
            debDia_ += valor;
            debTotal += valor;
        } else {
            q_.Texto(9, "");
            q_.Numero(10, valor);
            credDia_ += valor;
            credTotal += valor;
        }
        linhasNoDia_ = true;
    }

    QuadroLivro& q_;
    Sessao& s_;
    const ContasDoPlano& plano_;
    bool opcao36_ = false;
    long diaTotalizado_ = 0;
    double debDia_ = 0, credDia_ = 0;
    bool linhasNoDia_ = false;
};

// Option 50: the history column goes behind the three account columns, through the scratch
// columns 30 to 33, which are cleared after.
void MoveColunas(QuadroLivro& q) {
    planilha::Pasta& g = q.G();
    const int ultima = static_cast<int>(q.linha);
    const int folha = g.Sheet();
    g.SetSheet(2);
    const int maxCol = g.MaxCol();
    g.CopyRangeEx(2, 1, 33, ultima, 33, g, 2, 1, 5, ultima, 5);
    g.CopyRangeEx(2, 1, 30, ultima, 32, g, 2, 1, 6, ultima, 8);
    const int largura5 = g.ColWidth(5);
    g.ClearRange(1, 5, ultima, 8, planilha::LimpaValores);
    g.CopyRangeEx(2, 1, 5, ultima, 8, g, 2, 1, 30, ultima, 33);
    g.SetColWidth(5, g.ColWidth(6));
    g.SetColWidth(6, g.ColWidth(7));
    g.SetColWidth(7, g.ColWidth(8));
    g.SetColWidth(8, largura5);
    g.ClearRange(1, 30, ultima, 33, planilha::LimpaTudo);
    g.SetMaxCol(maxCol);
    g.SetSheet(folha);
}

}  // namespace

void MontaDiario(ShellRelatorio& shell, long& linhas) {
    ExecutaLivro(shell, linhas, [](QuadroLivro& q) {
        Sessao& s = q.S();
        // the run's Modo 0 does not outlive it
        RestauraParametros restaura{s, s.ParametrosRelatorio};
        s.ParametrosRelatorio.Modo = 0;
        q.Inicia(3, 10);
        const ParametrosRelatorio& p = s.ParametrosRelatorio;
        const long inicio = DataSerial(p.DataInicial);
        const long fim = DataSerial(p.DataFinal);
        const long acumulacao = DataSerial(p.DataAcumulado);
        const ContasDoPlano plano(s);
        ConstrutorDiario diario(q, plano);
        q.noLimite = [&diario](QuadroLivro&) { diario.Acumulado(false); };
        if (p.OpcoesRelatorio[50] == 1) q.aposFinalizar = MoveColunas;

        apoio::CursorProprio t(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        t->Index("MêsDiaLote");
        const auto chave = [](long serial) {
            const std::string d = DataDeSerial(serial);
            return std::vector<db::Valor>{db::Valor(std::stoi(d.substr(3, 2))), db::Valor(std::stoi(d.substr(0, 2))),
                                          db::Valor(0)};
        };
        bool lancados = false;
        // the sums accumulated before the period: one pass over the journal's order
        if (acumulacao > 0 && inicio > 0 && acumulacao < inicio) {
            t->Seek(">=", chave(acumulacao));
            if (!t->NoMatch()) {
                const long dias = inicio - acumulacao + 1;
                long mostrado = -1;
                for (; !t->Eof(); t->MoveNext()) {
                    q.ProximaLinhaSelecao();
                    const LinhaDiario l = LeLinhaDiario(*t, 0);
                    const long data = SerialDia(s, l.mes, l.dia);
                    if (data >= inicio) break;
                    if (!l.contabilizado || data == 0) continue;
                    lancados = true;
                    const long indice = data - acumulacao + 1;
                    if (indice != mostrado) {
                        mostrado = indice;
                        q.Progresso(indice, dias, "Acumulado de: " + DataDeSerial(data));
                    }
                    const double valor = Arredondado(l.valor, 2);
                    if (l.debite > 0) diario.debTotal += valor;
                    if (l.credite > 0) diario.credTotal += valor;
                }
                if (diario.debTotal != 0 || diario.credTotal != 0) diario.Acumulado(true);
            }
        }
        // the period
        if (inicio > 0) {
            t->Seek(">=", chave(inicio));
            if (!t->NoMatch()) {
                lancados = false;
                const long dias = fim - inicio + 1;
                long mostrado = -1;
                for (; !t->Eof(); t->MoveNext()) {
                    q.ProximaLinhaSelecao();
                    const LinhaDiario l = LeLinhaDiario(*t, 0);
                    const long data = SerialDia(s, l.mes, l.dia);
                    if (data > fim) break;
                    if (!l.contabilizado || data == 0) continue;
                    lancados = true;
                    const long indice = data - inicio + 1;
                    if (indice != mostrado) {
                        mostrado = indice;
                        q.Progresso(indice, dias, "Lançamentos de: " + DataDeSerial(data));
                    }
                    diario.Entrada(l, data);
                }
            }
        }
        if (!lancados) throw ParadaLivro{202};
        if (q.linha > 1) diario.Encerra();
    });
}

}  // namespace ledra
