// The journal (111): every posted entry of the period in the journal's order, a line per side
// (the debit first), day totals, the sums accumulated from an earlier date and the closing line.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Centavos.h"
#include "core/LeituraEmPartes.h"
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
        if (q_.linha + 1 >= q_.Limite()) throw ParadaLivro{65};
    }

    void Entrada(const LinhaDiario& l, long data) {
        if (diaTotalizado_ != 0 && data != diaTotalizado_) TotalDoDia();
        diaTotalizado_ = data;
        // An entry whose lines do not all fit before the limit row is not begun: the journal ends
        // at an entry's end, and its closing line sums whole entries (debits equal to credits).
        const long lados = Linhas(l);
        if (lados > 1 && q_.linha + lados >= q_.Limite()) throw ParadaLivro{65};
        if (l.debite > 0) Lado(l, 1);
        if (l.credite > 0) Lado(l, 2);
    }

    // The rows an entry takes: a line per side with an account.
    static long Linhas(const LinhaDiario& l) { return (l.debite > 0 ? 1 : 0) + (l.credite > 0 ? 1 : 0); }

    // The rows the entries of day `data` may still take before the limit row, which only the
    // closing line takes: the rows left below it, less the total of the day written last when
    // `data` opens another day. An entry whose rows pass them is the one that meets the limit.
    long LinhasLivres(long data) const {
        const bool total = opcao36_ && linhasNoDia_ && diaTotalizado_ != 0 && data != diaTotalizado_;
        return q_.Limite() - 1 - q_.linha - (total ? 1 : 0);
    }

    // The last day's totals (a day on which a line was written), then the closing line.
    void Encerra() {
        TotalDoDia();
        Acumulado(false);
    }

    // The accumulated line or the closing line; it may take the limit row itself.
    void Acumulado(bool acumulado) {
        if (q_.linha + 1 > q_.Limite()) return;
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

// ---- the sums accumulated before the period
//
// What the journal counts before its period: every posted entry dated from the accumulation date
// to the day before the period, on a day that exists; its debit when its debit account code is
// above 0 and its credit when its credit account code is, whatever its side code (DebCred) says;
// each amount rounded to cents. The walk meets the entries in the journal's order (month, day,
// batch) from the accumulation date, the start day's entries from batch 0 on.
//
// A whole month of that range is taken from the chart's stored month columns instead: the debits
// and credits of the analytic accounts, which the posting keeps equal to the month's posted
// entries (the chart and the journal of one year and currency slot are the session's pair, and
// an entry is posted only when its side code names exactly its accounts, both analytic; a posted
// entry is never marked for deletion, and unposted ones count on neither side). Where the journal
// holds what the columns count otherwise, the month is walked:
// - an entry on a day that does not exist (the walk passes it over, the posting counted it);
// - in the first month, an entry on day 1 of a batch below 0 (before where the walk starts);
// - a side naming a code above 0 that is not an analytic account of the chart (the walk counts
//   it, the columns of the analytic accounts do not hold it: an account removed, turned
//   synthetic, or never there);
// - posted entries without movement in the columns, or movement without posted entries (columns
//   that did not come from this journal: a chart copied or grouped with its movements).
// The days of a month the range holds only in part are walked; so the stored columns are read
// for the months before the period's own, and a day in December walks only December's days.
class AcumuladoAntes {
public:
    AcumuladoAntes(QuadroLivro& q, long acumulacao, long inicio, EntradasVistas& vistas)
        : q_(q), s_(q.S()), acumulacao_(acumulacao), inicio_(inicio), vistas_(vistas) {}

    long long debito = 0, credito = 0;  // cents
    bool lancados = false;              // a posted entry on a day that exists was counted

    void Soma() {
        const std::string d = DataDeSerial(acumulacao_);
        const int mesInicial = std::stoi(d.substr(3, 2));
        const int diaInicial = std::stoi(d.substr(0, 2));
        const long dias = inicio_ - acumulacao_ + 1;
        for (int m = mesInicial; m <= 12; ++m) {
            // each month stands alone: its stored columns or its days
            q_.CedeLeituras();
            const int ultimoDoMes = DiasNoMes(s_.AnoAtual, m);
            const int primeiro = m == mesInicial ? diaInicial : 1;
            // The last day of the month before the period.
            int ultimo = ultimoDoMes;
            while (ultimo >= 1 && SerialDia(s_, m, ultimo) >= inicio_) --ultimo;
            if (ultimo < 1) break;  // the period begins with this month: nothing more before it
            if (primeiro <= ultimo) {
                const long data = SerialDia(s_, m, primeiro);
                q_.Progresso(data - acumulacao_ + 1, dias, "Acumulado de: " + DataDeSerial(data));
                if (primeiro == 1 && ultimo == ultimoDoMes && MesConfiavel(m, m == mesInicial)) {
                    // the month's sums are the columns read: the event pump runs holding no read
                    q_.CedeLeituras();
                    q_.ProximaLinhaSelecao();
                    debito += debitos_[static_cast<size_t>(m)];
                    credito += creditos_[static_cast<size_t>(m)];
                    if (debitos_[static_cast<size_t>(m)] != 0 || creditos_[static_cast<size_t>(m)] != 0) lancados = true;
                } else {
                    Percorre(m, primeiro, ultimo, m == mesInicial);
                }
            }
            if (ultimo < ultimoDoMes) break;
        }
    }

private:
    db::Tabela& Diario() {
        if (!diario_) {
            diario_.emplace(s_.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
            (*diario_)->Index("MêsDiaLote");
        }
        return **diario_;
    }

    // Days primeiro to ultimo of month m, entry by entry. `inicioExato`: the accumulation's first
    // day, walked from batch 0 as the journal's order starts there. Each day is read whole from one
    // state of the books, the reads let go between two days; an entry counted is counted once,
    // where the walk first met it.
    void Percorre(int m, int primeiro, int ultimo, bool inicioExato) {
        namespace lan = db::campos::Lancamentos;
        db::Tabela& t = Diario();
        if (inicioExato) t.Seek(">=", {db::Valor(m), db::Valor(primeiro), db::Valor(0)});
        else t.Seek(">=", {db::Valor(m), db::Valor(primeiro)});
        if (t.NoMatch()) return;
        DiasEmPartes dias(s_, t);
        for (; !t.Eof(); t.MoveNext()) {
            if (dias.NovoDia() && !dias.Recomeca()) break;
            const int mes = static_cast<int>(t.Campo(lan::Mes).ComoLong());
            if (mes != m) break;
            const int dia = static_cast<int>(t.Campo(lan::Dia).ComoLong());
            if (dia > ultimo) break;
            q_.ProximaLinhaSelecao();
            if (t.Campo(lan::Contabilizado).ComoTexto() != "S" || SerialDia(s_, mes, dia) == 0) continue;
            if (!vistas_.Marca(static_cast<long>(t.Campo(lan::Registro).ComoLong()))) continue;
            lancados = true;
            const long long valor = Centavos(t.Campo(lan::Valor).ComoDouble());
            if (t.Campo(lan::Debite).ComoLong() > 0) debito += valor;
            if (t.Campo(lan::Credite).ComoLong() > 0) credito += valor;
        }
    }

    // The chart's month columns summed over the analytic accounts, and the runs of consecutive
    // codes of those accounts.
    void LeColunas() {
        if (colunasLidas_) return;
        colunasLidas_ = true;
        namespace pl = db::campos::Plano;
        apoio::CursorProprio t(s_.Fonte.BancoPlano, pl::kCatalogo, "Plano");
        if (t->Vazia()) return;
        std::vector<long long> codigos;
        for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
            if (t->Campo(pl::Tipo).ComoTexto() != "A") continue;
            codigos.push_back(t->Campo(pl::Codigo).ComoLong());
            for (int m = 1; m <= 12; ++m) {
                debitos_[static_cast<size_t>(m)] += Centavos(t->Campo(db::PosicaoMesPlano(m, db::ColunaMes::Debito)).ComoDouble());
                creditos_[static_cast<size_t>(m)] += Centavos(t->Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble());
            }
        }
        std::sort(codigos.begin(), codigos.end());
        for (long long c : codigos) {
            if (!sequencias_.empty() && c <= sequencias_.back().second + 1) sequencias_.back().second = c;
            else sequencias_.emplace_back(c, c);
        }
    }

    // The last code of the run of consecutive analytic codes that holds `codigo`; 0 when it is
    // no analytic account's.
    long long FimDaSequencia(long long codigo) const {
        auto it = std::upper_bound(sequencias_.begin(), sequencias_.end(), codigo,
                                   [](long long c, const std::pair<long long, long long>& s) { return c < s.first; });
        if (it == sequencias_.begin()) return 0;
        --it;
        return codigo <= it->second ? it->second : 0;
    }

    // The months that hold an entry whose debit or credit code is above 0 and names no analytic
    // account. Each side's index is met one run of consecutive analytic codes at a time: a code
    // found inside a run leaps past the whole run in one seek (the codes in it need no look), and
    // a code outside every run is walked month by month. A chart's analytic accounts mostly hold
    // codes that follow each other, so the seeks are as many as the runs that have entries, not
    // as the codes: a new session's first journal does not read the whole index page by page.
    void MarcaCodigosAlheios() {
        if (codigosVistos_) return;
        codigosVistos_ = true;
        namespace lan = db::campos::Lancamentos;
        apoio::CursorProprio c(s_.Fonte.BancoLancamentos, lan::kCatalogo, "Lançamentos");
        db::Tabela& t = *c;
        for (int lado = 0; lado < 2; ++lado) {
            const auto campo = lado == 0 ? lan::Debite : lan::Credite;
            t.Index(lado == 0 ? "DebiMêsDia" : "CredMêsDia");
            t.Seek(">", {db::Valor(0)});
            while (!t.NoMatch() && !t.Eof()) {
                const long long codigo = t.Campo(campo).ComoLong();
                if (const long long fim = FimDaSequencia(codigo); fim != 0) {
                    t.Seek(">", {db::Valor(fim)});
                    continue;
                }
                for (;;) {
                    const long long mes = t.Campo(lan::Mes).ComoLong();
                    if (mes >= 1 && mes <= 12) alheios_[static_cast<size_t>(mes)] = true;
                    t.Seek(">", {db::Valor(codigo), db::Valor(mes)});
                    if (t.NoMatch() || t.Eof() || t.Campo(campo).ComoLong() != codigo) break;
                }
            }
        }
    }

    // Whether month m's stored columns hold what the walk would count (see above).
    bool MesConfiavel(int m, bool primeiroMes) {
        namespace lan = db::campos::Lancamentos;
        LeColunas();
        MarcaCodigosAlheios();
        if (alheios_[static_cast<size_t>(m)]) return false;
        db::Tabela& t = Diario();
        // Days that do not exist: before day 1 (or none) ...
        t.Seek(">=", {db::Valor(m)});
        if (!t.NoMatch() && t.Campo(lan::Mes).ComoLong() == m) {
            const db::Valor dia = t.Campo(lan::Dia);
            if (dia.Nulo() || dia.ComoLong() < 1) return false;
            const db::Valor lote = t.Campo(lan::Lote);
            if (primeiroMes && dia.ComoLong() == 1 && (lote.Nulo() || lote.ComoLong() < 0)) return false;
        }
        // ... and after the month's last day.
        t.Seek(">", {db::Valor(m), db::Valor(DiasNoMes(s_.AnoAtual, m))});
        if (!t.NoMatch() && t.Campo(lan::Mes).ComoLong() == m) return false;
        // Posted entries exactly where the columns have movement.
        const bool movimento = debitos_[static_cast<size_t>(m)] != 0 || creditos_[static_cast<size_t>(m)] != 0;
        bool contabilizado = false;
        t.Seek(">=", {db::Valor(m)});
        if (!t.NoMatch())
            for (; !t.Eof() && t.Campo(lan::Mes).ComoLong() == m; t.MoveNext())
                if (t.Campo(lan::Contabilizado).ComoTexto() == "S") {
                    contabilizado = true;
                    break;
                }
        return movimento == contabilizado;
    }

    QuadroLivro& q_;
    Sessao& s_;
    long acumulacao_, inicio_;
    EntradasVistas& vistas_;
    std::optional<apoio::CursorProprio> diario_;
    bool colunasLidas_ = false, codigosVistos_ = false;
    std::vector<std::pair<long long, long long>> sequencias_;  // first and last code, ascending
    std::array<long long, 13> debitos_{}, creditos_{};
    std::array<bool, 13> alheios_{};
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
        // At the row limit the closing line is written once this body is left (its locals gone): the
        // builder and the chart it reads are kept by the step that writes it.
        const auto plano = std::make_shared<const ContasDoPlano>(s);
        const auto construtor = std::make_shared<ConstrutorDiario>(q, *plano);
        ConstrutorDiario& diario = *construtor;
        q.noLimite = [construtor, plano](QuadroLivro&) { construtor->Acumulado(false); };
        if (p.OpcoesRelatorio[50] == 1) q.aposFinalizar = MoveColunas;

        apoio::CursorProprio t(s.Fonte.BancoLancamentos, db::campos::Lancamentos::kCatalogo, "Lançamentos");
        t->Index("MêsDiaLote");
        const auto chave = [](long serial) {
            const std::string d = DataDeSerial(serial);
            return std::vector<db::Valor>{db::Valor(std::stoi(d.substr(3, 2))), db::Valor(std::stoi(d.substr(0, 2))),
                                          db::Valor(0)};
        };
        bool lancados = false;
        // The entries printed or summed, each once: one that another station moves further along
        // the walk between two days is shown where the walk first met it (a printed line is not
        // taken back).
        EntradasVistas vistas;
        // the sums accumulated before the period
        if (acumulacao > 0 && inicio > 0 && acumulacao < inicio) {
            AcumuladoAntes antes(q, acumulacao, inicio, vistas);
            antes.Soma();
            lancados = antes.lancados;
            diario.debTotal = static_cast<double>(antes.debito) / 100.0;
            diario.credTotal = static_cast<double>(antes.credito) / 100.0;
            if (antes.debito != 0 || antes.credito != 0) diario.Acumulado(true);
        }
        // the period
        if (inicio > 0) {
            t->Seek(">=", chave(inicio));
            if (!t->NoMatch()) {
                lancados = false;
                const long dias = fim - inicio + 1;
                long mostrado = -1;
                // Each day is read whole from one state of the books (each line read with its pass
                // of the event pump and the stop test), the read let go, then the day written from
                // what was read: a year's journal stopped by no row limit is many short reads, and
                // another station's save waits for a day's read at most, never for its writing.
                // A day the sheet cannot take whole is read only up to the entry that meets the row
                // limit: what is read is written there and then, and its writing stops at that
                // entry, so a large day costs the rows the sheet still takes, not the day.
                struct Lida {
                    LinhaDiario l;
                    long data = 0;
                };
                std::vector<Lida> doDia;
                long linhasLidas = 0, livres = 0;  // the rows of what was read, and those left
                const auto escreveDia = [&] {
                    linhasLidas = 0;
                    q.CedeLeituras();
                    for (const Lida& e : doDia) {
                        lancados = true;
                        const long indice = e.data - inicio + 1;
                        if (indice != mostrado) {
                            mostrado = indice;
                            q.Progresso(indice, dias, "Lançamentos de: " + DataDeSerial(e.data));
                        }
                        diario.Entrada(e.l, e.data);
                    }
                    doDia.clear();
                };
                DiasEmPartes partes(s, *t);
                for (; !t->Eof(); t->MoveNext()) {
                    if (partes.NovoDia()) {
                        escreveDia();
                        if (!partes.Recomeca()) break;
                    }
                    q.ProximaLinhaSelecao();
                    Lida e{LeLinhaDiario(*t, 0), 0};
                    e.data = SerialDia(s, e.l.mes, e.l.dia);
                    if (e.data > fim) break;
                    if (!e.l.contabilizado || e.data == 0 || !vistas.Marca(e.l.registro)) continue;
                    if (doDia.empty()) livres = diario.LinhasLivres(e.data);
                    linhasLidas += ConstrutorDiario::Linhas(e.l);
                    doDia.push_back(std::move(e));
                    // Past the rows left: written now, this entry stops the journal at the limit.
                    // Were it to fit after all, the walk goes on within the day from here.
                    if (linhasLidas > livres) escreveDia();
                }
                escreveDia();
            }
        }
        if (!lancados) throw ParadaLivro{202};
        if (q.linha > 1) diario.Encerra();
    });
}

}  // namespace ledra
