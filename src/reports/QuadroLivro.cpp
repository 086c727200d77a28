/*
 * Gives report builders a sheet cursor, a common run wrapper and readers for the chart, the
 * centres and the journal. ExecutaLivro builds a QuadroLivro, runs the builder's body on it,
 * finishes the sheet, and turns a thrown ParadaLivro or exception into a message or log entry and
 * a line count. The body calls Inicia first; each NovaLinha then moves `linha`, the row that the
 * writing methods share. Journal reading is layered: LadoDaConta walks one side of an account by
 * index, DiasDaConta merges the two sides by day, and DiasLidos gathers those days in batches.
 * CedeLeituras and LeituraEmPartes mark the points where reads of the books may be let go.
 */
#include "reports/QuadroLivro.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "models/ExecucaoRelatorio.h"
#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "core/SelecaoRelatorio.h"
#include "core/TextosLancamento.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/MedidaTexto.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"

namespace ledra {

namespace pl = db::campos::Plano;
namespace lan = db::campos::Lancamentos;

QuadroLivro::QuadroLivro(ShellRelatorio& shell) : shell_(shell), s_(shell.S()), g_(shell.Janela().Grade()) {}

// Leaves `linha` on row 1. NovaLinha increments before it copies, so the first row filled is 2,
// which is also where the wrapping in Finaliza starts. EmExecucao, set here, is cleared by
// ExecutaLivro whichever way the body ends.
void QuadroLivro::Inicia(long linhasModelo, long colunas) {
    TrocaOpcoesModelo(s_, true, g_);
    IniciaRelatorio(s_, g_, linhasModelo, colunas, false);
    linha = 1;
    shell_.Janela().EmExecucao = true;
}

// Leaves the body by exception when the run is not to go on. Code 0 makes ExecutaLivro show no
// message and skip Finaliza, so the line count stays 0.
void QuadroLivro::ProximaLinhaSelecao() {
    if (!shell_.ContinuaExecucao()) throw ParadaLivro{0};
}

void QuadroLivro::CedeLeituras() {
    if (s_.Conexao) s_.Conexao->LiberaLeituras();
}

// The callback holds `this`, so the returned object must not outlive the QuadroLivro. It can throw
// ParadaLivro{0}, which has to pass through the reading code up to ExecutaLivro.
LeituraEmPartes QuadroLivro::Partes() {
    LeituraEmPartes partes(s_);
    partes.aoCeder = [this] { ProximaLinhaSelecao(); };
    return partes;
}

long QuadroLivro::Limite() const { return LimiteLinhasRelatorio(s_); }

// `acrescimo` is the number of rows about to be added, and filling the last allowed row is still
// accepted: with a limit of 100 and 1 row to add, row 99 passes and row 100 does not.
bool QuadroLivro::NoLimite(long acrescimo) const { return linha + acrescimo > Limite(); }

// Code 65 is the one stop that ExecutaLivro can still turn into a finished, shorter report.
void QuadroLivro::TestaLimite(long acrescimo) {
    if (NoLimite(acrescimo)) throw ParadaLivro{65};
}

// The limit is tested before `linha` moves, so a stop leaves it on the last row really made, and
// Finaliza can lay out the sheet up to there.
void QuadroLivro::NovaLinha(long modelo, double fatorAltura, bool testaLimite) {
    if (testaLimite) TestaLimite();
    // A builder that tests its own limit still finds the sheet's end where the limit would be.
    else if (linha >= kUltimaLinhaPlanilha) throw ParadaLivro{65};
    ++linha;
    CopiaLinhaModelo(s_, g_, modelo, linha);
    if (fatorAltura != 1.0) {
        const auto& alturas = s_.ModeloExecucao.AlturasLinhaModelo;
        // A model number outside the stored heights gives a base of 0, and so a row of height 0.
        // Otherwise a base of 15 with a factor of 1.5 gives 22.5, rounded to 23.
        const long base = modelo >= 0 && static_cast<size_t>(modelo) < alturas.size() ? alturas[static_cast<size_t>(modelo)] : 0;
        g_.SetRowHeight(static_cast<int>(linha), static_cast<int>(std::lround(static_cast<double>(base) * fatorAltura)));
    }
}

// An inverted range is passed over: a model with 0 columns makes callers ask for columns 1 to 0.
void QuadroLivro::Limpa(int c1, int c2) {
    if (c2 < c1) return;
    g_.ClearRange(static_cast<int>(linha), c1, static_cast<int>(linha), c2, planilha::LimpaValores);
}

void QuadroLivro::Texto(int coluna, const std::string& texto) { g_.SetTextRC(static_cast<int>(linha), coluna, texto); }

void QuadroLivro::Numero(int coluna, double valor) { g_.SetNumberRC(static_cast<int>(linha), coluna, valor); }

void QuadroLivro::Formula(int coluna, const std::string& formula) {
    g_.SetFormulaLocalRC(static_cast<int>(linha), coluna, formula);
}

// The page break takes precedence over the blank row. It is set on the row after the current one
// and leaves `linha` where it is, so the next row written opens the new page; the blank row does
// use up a row.
void QuadroLivro::SeparaCentro(bool quebraPagina, bool linhaVazia, long altura) {
    if (quebraPagina) {
        g_.AddRowPageBreak(static_cast<int>(linha + 1));
    } else if (linhaVazia) {
        ++linha;
        g_.SetRowHeight(static_cast<int>(linha), static_cast<int>(altura));
    }
}

void QuadroLivro::ComLinhas() { s_.ModeloExecucao.RelatorioComLinhas = true; }

long QuadroLivro::Finaliza() {
    // The finishing lays out the whole sheet: it holds no read a builder's last account or day
    // left (an account passed over ends the walk on its read).
    CedeLeituras();
    // A history or a description longer than its column prints on more lines of its row, never
    // cut at the column's edge.
    if (linha >= 2 && s_.ModeloExecucao.ColunasModelo > 0)
        planilha::QuebraTextosLongos(g_, kFolhaRelatorio, 2, static_cast<int>(linha),
                                     1, static_cast<int>(s_.ModeloExecucao.ColunasModelo));
    FinalizaRelatorio(s_, g_, linha);
    // The hook depends on the flag as it stands after FinalizaRelatorio, so it must stay below
    // that call.
    if (aposFinalizar && s_.ModeloExecucao.RelatorioFinalizado) aposFinalizar(*this);
    // A builder can set resultadoMinimo to report more lines than the last row reached; it cannot
    // lower the count.
    return std::max(linha, resultadoMinimo);
}

// The percentage is rounded down, so 2 of 3 shows 66 and 100 appears only once k reaches n. With n
// at 0 the division is avoided and 0 is shown.
void QuadroLivro::Progresso(long k, long n, const std::string& texto) {
    const double p = n > 0 ? std::floor(static_cast<double>(k) / static_cast<double>(n) * 100.0) : 0.0;
    AtualizaProgresso(s_, p, texto);
}

// `linhas` starts at 0 and takes a value only from a Finaliza that returned, so a run that was
// stopped or failed reports no lines. The inner try handles the builder's own stops; the outer one
// also covers standard exceptions thrown while a stop is being handled, such as by the finishing
// after the row limit.
void ExecutaLivro(ShellRelatorio& shell, long& linhas, const std::function<void(QuadroLivro&)>& corpo) {
    linhas = 0;
    QuadroLivro q(shell);
    Sessao& s = shell.S();
    try {
        try {
            corpo(q);
            linhas = q.Finaliza();
        } catch (const ParadaLivro& p) {
            // At the row limit the builder's settings decide the outcome: limiteAvisado suppresses
            // the message, noLimite may still write to the sheet before it is finished, and
            // finalizaNoLimite chooses between keeping the part already filled and reporting 0
            // lines.
            if (p.mensagem == 65) {
                if (!q.limiteAvisado) apoio::Mostra(s, 65, std::to_string(q.Limite()));
                if (q.noLimite) q.noLimite(q);
                if (q.finalizaNoLimite) linhas = q.Finaliza();
                else linhas = 0;
            } else if (p.mensagem > 0) {
                apoio::Mostra(s, p.mensagem);
            }
        }
    } catch (const std::exception& e) {
        linhas = 0;
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
    // the closing steps, each passed over when it fails; the run ends holding no read of the books
    // (the window goes on drawing the report)
    try {
        q.CedeLeituras();
    } catch (const std::exception&) {
    }
    try {
        q.G().SetRepaint(true);
    } catch (const std::exception&) {
    }
    try {
        FechaProgresso(s);
    } catch (const std::exception&) {
    }
    // Cleared before the pending events are processed, so whatever they run finds the report no
    // longer in execution.
    shell.Janela().EmExecucao = false;
    try {
        ProcessaEventos(s);
    } catch (const std::exception&) {
    }
}

// ---- the chart of the run

ContasDoPlano::ContasDoPlano(Sessao& s) {
    // Reads the whole chart once, so later lookups by code or by short code need no table access.
    // The cursor lasts only as long as this constructor.
    apoio::CursorProprio t(s.Fonte.BancoPlano, pl::kCatalogo, "Plano");
    t->Index("PrimaryKey");
    if (t->Vazia()) return;
    for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
        ContaLivro c;
        c.codigo = static_cast<long>(t->Campo(pl::Codigo).ComoLong());
        c.reduzido = t->Campo(pl::Reduzido).ComoTexto();
        c.conta = t->Campo(pl::Conta).ComoTexto();
        c.descricao = t->Campo(pl::Descricao).ComoTexto();
        c.tipo = t->Campo(pl::Tipo).ComoTexto();
        c.natureza = t->Campo(pl::Natureza).ComoTexto();
        c.selecionado = t->Campo(pl::Selecionado).ComoTexto();
        // The short code is indexed first because the move on the next line empties the strings of
        // `c`. If two accounts share a short code, the later one in key order wins.
        porReduzido_[c.reduzido] = c.codigo;
        porCodigo_[c.codigo] = std::move(c);
    }
}

// The pointer leads into this object's own map: it is null for an unknown code and must not be
// used after the ContasDoPlano is gone.
const ContaLivro* ContasDoPlano::PorCodigo(long codigo) const {
    auto it = porCodigo_.find(codigo);
    return it == porCodigo_.end() ? nullptr : &it->second;
}

const ContaLivro* ContasDoPlano::PorReduzido(const std::string& reduzido) const {
    auto it = porReduzido_.find(reduzido);
    return it == porReduzido_.end() ? nullptr : PorCodigo(it->second);
}

// Maps each centre to its description so that a report can name centres without a read per row. An
// empty table gives an empty map, and callers need their own fallback for a centre not found.
std::map<std::string, std::string> NomesDosCentros(Sessao& s) {
    std::map<std::string, std::string> nomes;
    apoio::CursorProprio t(s.Fonte.BancoFonte, db::campos::Centros::kCatalogo, "Centros");
    t->Index("PrimaryKey");
    if (t->Vazia()) return nomes;
    for (t->MoveFirst(); !t->Eof(); t->MoveNext())
        nomes[t->Campo(db::campos::Centros::Centro).ComoTexto()] = t->Campo(db::campos::Centros::Descricao).ComoTexto();
    return nomes;
}

// Returns whether the account filter applies. On false, `filtro` was not filled, so an empty set
// must not be taken as "no account selected". An empty selection throws, with a different message
// for accounts and for centres, so this belongs inside a body run by ExecutaLivro.
bool SelecionaCentrosEContas(QuadroLivro& q, std::vector<std::string>& centros, std::unordered_set<long>& filtro) {
    Sessao& s = q.S();
    const bool filtra = s.ParametrosRelatorio.SelecaoContas > 1;
    if (filtra) {
        ContasRelatorio contas;
        if (SelecionaContasRelatorio(s, contas) < 1) throw ParadaLivro{1171};
        GravaChavesAuxiliar(q.G(), s.MaxLinhasRelatorio, contas);
        filtro.insert(contas.Codigos.begin(), contas.Codigos.end());
    }
    if (SelecionaCentrosRelatorio(s, centros) < 1) throw ParadaLivro{2069};
    GravaChavesAuxiliar(q.G(), s.MaxLinhasRelatorio, centros);
    return filtra;
}

// Both tables must already be on their primary key. On true, `plano` stands on the account and
// `saldos` on its first centre row, ready for the caller to walk on from there.
bool PosicionaContaComCentros(db::Tabela& plano, db::Tabela& saldos, long codigo) {
    namespace sc = db::campos::SaldoCentros;
    plano.Seek("=", {db::Valor(codigo)});
    if (plano.NoMatch() || plano.Campo(pl::Tipo).ComoTexto() != "A" || plano.Campo(pl::FlagCentro).ComoTexto() != "S")
        return false;
    // Seeking by code alone with ">=" lands on the first centre row of the account, or on a later
    // account when it has none: seeking 120 may stop at 125, hence the comparison of the code.
    saldos.Seek(">=", {db::Valor(codigo)});
    return !saldos.NoMatch() && saldos.Campo(sc::Codigo).ComoLong() == codigo;
}

// The values are matched to the fields by position, so their order must follow the declaration of
// the struct. Repoe puts the same six series back, and a series added to one must be added to the
// other.
MesesLidos MesesLidos::Da(const Sessao& s) {
    return {s.SaldoAcumuladoMes, s.DebitoMes, s.CreditoMes, s.SaldoMes, s.PrevistoMes, s.MovimentoMes};
}

void MesesLidos::Repoe(Sessao& s) const {
    s.SaldoAcumuladoMes = saldoAcumulado;
    s.DebitoMes = debito;
    s.CreditoMes = credito;
    s.SaldoMes = saldo;
    s.PrevistoMes = previsto;
    s.MovimentoMes = movimento;
}

// Each month is rounded and tested by itself, so amounts of opposite sign in different months do
// not cancel out. An account with a balance of 500 and no movement stays under `tudoZero` but is
// left out under `semMovimento`.
bool OmiteSemValores(const Sessao& s, int mes1, int mes2, bool tudoZero, bool semMovimento) {
    if (!tudoZero && !semMovimento) return false;
    bool mov = false, saldo = false;
    for (int m = std::max(mes1, 1); m <= std::min(mes2, 12); ++m) {
        const auto i = static_cast<size_t>(m);
        mov = mov || Arredondado(s.DebitoMes[i], 2) != 0 || Arredondado(s.CreditoMes[i], 2) != 0;
        saldo = saldo || Arredondado(s.SaldoAcumuladoMes[i], 2) != 0;
    }
    return (tudoZero && !mov && !saldo) || (semMovimento && !mov);
}

// Strips spaces at both ends and keeps inner ones: "  ab c " gives "ab c". Text made only of
// spaces gives an empty string, and tabs are not stripped.
std::string SemBrancos(const std::string& t) {
    const auto a = t.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// A name that is blank counts as missing and gets message 1329 too; without a message service the
// result is empty.
std::string NomeCentroOuAviso(const Sessao& s, const std::map<std::string, std::string>& nomes,
                              const std::string& centro) {
    auto nome = nomes.find(centro);
    if (nome != nomes.end() && nome->second.find_first_not_of(' ') != std::string::npos) return nome->second;
    return s.Mensagens ? s.Mensagens->TextoMensagem(1329) : std::string();
}

// ---- journal lines

int LinhasDoTexto(const std::string& texto) {
    // Counts line breaks plus one, so empty text still takes one line and a break at the very end
    // adds another.
    return 1 + static_cast<int>(std::count(texto.begin(), texto.end(), '\n'));
}

std::string LinhaDiario::Historico(int l) const {
    return l == 1 ? JuntaHistorico(hstDebi1, hstDebi2) : JuntaHistorico(hstCred1, hstCred2);
}

// Takes the row's values out of the table, so the line stays valid after the cursor moves. `lado`
// comes from the caller, 1 for debit and 2 for credit, since the same row can be read from either
// side.
LinhaDiario LeLinhaDiario(const db::Tabela& t, int lado) {
    LinhaDiario l;
    l.registro = static_cast<long>(t.Campo(lan::Registro).ComoLong());
    l.mes = static_cast<int>(t.Campo(lan::Mes).ComoLong());
    l.dia = static_cast<int>(t.Campo(lan::Dia).ComoLong());
    l.lote = static_cast<int>(t.Campo(lan::Lote).ComoLong());
    l.documento = t.Campo(lan::Documento).ComoTexto();
    l.debite = static_cast<long>(t.Campo(lan::Debite).ComoLong());
    l.credite = static_cast<long>(t.Campo(lan::Credite).ComoLong());
    l.hstDebi1 = t.Campo(lan::HstDebi1).ComoTexto();
    l.hstDebi2 = t.Campo(lan::HstDebi2).ComoTexto();
    l.hstCred1 = t.Campo(lan::HstCred1).ComoTexto();
    l.hstCred2 = t.Campo(lan::HstCred2).ComoTexto();
    l.valor = t.Campo(lan::Valor).ComoDouble();
    l.contabilizado = t.Campo(lan::Contabilizado).ComoTexto() == "S";
    l.deletado = t.Campo(lan::Deletado).ComoTexto() == "S";
    l.centroDebi = t.Campo(lan::CentroDebi).ComoTexto();
    l.centroCred = t.Campo(lan::CentroCred).ComoTexto();
    l.lado = lado;
    return l;
}

std::vector<LinhaDiario> LinhasDaConta(db::Tabela& t, long conta, int lado, int mes1, int dia1, int mes2, int dia2) {
    std::vector<LinhaDiario> linhas;
    PercorreLinhasDaConta(t, conta, lado, mes1, dia1, mes2, dia2, [&linhas](const LinhaDiario& l) {
        linhas.push_back(l);
        return true;
    });
    return linhas;
}

// The callback returns false to end the walk early. A line passed to it must be copied if it is to
// be kept, as LinhasDaConta does.
void PercorreLinhasDaConta(db::Tabela& t, long conta, int lado, int mes1, int dia1, int mes2, int dia2,
                           const std::function<bool(const LinhaDiario&)>& linha, LeituraEmPartes* partes) {
    LadoDaConta lados(t, conta, lado, mes1, dia1, mes2, dia2);
    for (const LinhaDiario* l = lados.Atual(); l; l = lados.Atual()) {
        if (!linha(*l)) break;
        // the line and what `linha` read of it are taken: the books may go before the next is read
        if (partes) partes->Linha();
        lados.Avanca();
    }
}

// Sets the index of the table it is given and depends on its position from then on, so two sides
// walked together need two separate tables. The start date is used only by the Seek; the end date
// is kept and tested on each row.
LadoDaConta::LadoDaConta(db::Tabela& t, long conta, int lado, int mes1, int dia1, int mes2, int dia2,
                         std::function<void(const LinhaDiario&)> aoLer)
    : t_(t), conta_(conta), lado_(lado), mes2_(mes2), dia2_(dia2), aoLer_(std::move(aoLer)) {
    t_.Index(lado == 1 ? "DebiMêsDia" : "CredMêsDia");
    t_.Seek(">=", {db::Valor(conta), db::Valor(mes1), db::Valor(dia1)});
    fim_ = t_.NoMatch();
    Le();
}

void LadoDaConta::Avanca() {
    if (fim_) return;
    t_.MoveNext();
    Le();
}

// Accepts the row under the cursor or looks further, and on success leaves the cursor on the
// accepted row; that is why Avanca moves first and the constructor does not. Rows come ordered by
// account, month and day, so the first one outside the account or past the end date finishes the
// side.
void LadoDaConta::Le() {
    for (; !fim_; t_.MoveNext()) {
        if (t_.Eof() || t_.Campo(lado_ == 1 ? lan::Debite : lan::Credite).ComoLong() != conta_) break;
        const int mes = static_cast<int>(t_.Campo(lan::Mes).ComoLong());
        const int dia = static_cast<int>(t_.Campo(lan::Dia).ComoLong());
        if (mes > mes2_ || (mes == mes2_ && dia > dia2_)) break;
        atual_ = LeLinhaDiario(t_, lado_);
        // A posted entry already handed out on this side is skipped; entries not posted are not
        // checked for repeats.
        if (atual_.contabilizado && !vistas_.Marca(atual_.registro)) continue;
        if (aoLer_) aoLer_(atual_);
        return;
    }
    fim_ = true;
}

namespace {

void MesDia(long serial, int& mes, int& dia, int& ano) {
    const std::string d = DataDeSerial(serial);  // "DD/MM/YYYY"
    // A text too short to be a date gives zeros, which PeriodoDoRelatorio takes as a missing date.
    if (d.size() < 10) {
        mes = dia = ano = 0;
        return;
    }
    dia = std::stoi(d.substr(0, 2));
    mes = std::stoi(d.substr(3, 2));
    ano = std::stoi(d.substr(6, 4));
}

}  // namespace

// Reduces the report's dates to month and day, the form in which journal rows are compared. An end
// in a later year is therefore cut to 31 December: 01/10/2023 to 31/03/2024 becomes 1 October to
// 31 December, where a plain month 3 would come before the start.
PeriodoLivro PeriodoDoRelatorio(const Sessao& s) {
    PeriodoLivro p;
    int a1 = 0, a2 = 0;
    MesDia(s.ParametrosRelatorio.SerialInicial, p.mes1, p.dia1, a1);
    MesDia(s.ParametrosRelatorio.SerialFinal, p.mes2, p.dia2, a2);
    if (p.mes1 < 1) p.mes1 = p.dia1 = 1;
    if (p.mes2 < 1) {  // no end: nothing is visited
        p.mes2 = 0;
        p.dia2 = 0;
    } else if (a2 > a1) {
        p.mes2 = 12;
        p.dia2 = 31;
    }
    return p;
}

// Returns 0 for a day that does not exist in the active year, such as 29 February of 2023. Callers
// rely on that 0 to pass over journal rows with impossible dates.
long SerialDia(const Sessao& s, int mes, int dia) {
    if (mes < 1 || mes > 12 || dia < 1 || dia > DiasNoMes(s.AnoAtual, mes)) return 0;
    char texto[40];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", dia, mes, s.AnoAtual);
    return DataSerial(texto);
}

// Reads the month from characters 4 and 5, so "15/03/2024" gives 3. Short text, non-digits or a
// value outside 1 to 12 give `padrao`.
int MesDaData(const std::string& data, int padrao) {
    const int m = data.size() >= 5 ? std::atoi(data.substr(3, 2).c_str()) : 0;
    return m >= 1 && m <= 12 ? m : padrao;
}

int DiaDaData(const std::string& data) {
    const int d = data.size() >= 2 ? std::atoi(data.substr(0, 2).c_str()) : 1;
    return std::max(d, 1);
}

bool FiltroLotesLivro::Passa(int lote) const {
    return !ativo || std::find(lotes.begin(), lotes.end(), lote) != lotes.end();
}

// False means that a selection of lots was asked for and matched none. When no selection is asked
// for, the result is true and the filter is left as it came.
bool SelecionaLotesLivro(Sessao& s, FiltroLotesLivro& filtro) {
    if (s.ParametrosRelatorio.SelecaoLotes <= 1) return true;
    std::vector<std::string> chaves;
    if (SelecionaLotesRelatorio(s, chaves) < 1) return false;
    filtro.ativo = true;
    // The lot number is taken from the first three characters of the key, so a key starting with
    // "012" gives lot 12.
    for (const std::string& c : chaves) filtro.lotes.push_back(std::atoi(c.substr(0, 3).c_str()));
    return true;
}

// Both sides are read from day 1 of the start month even if the report starts later. With a start
// on 10 March, the posted lines of 1 to 9 March go into `antes`, index 0 for debits and 1 for
// credits, so a balance at the start day can take them in.
DiasDaConta::DiasDaConta(db::Tabela& debitos, db::Tabela& creditos, const Sessao& s, long conta, int mesInicial,
                         int diaInicial, const PeriodoLivro& periodo, LeituraEmPartes* partes)
    : s_(s), periodo_(periodo), partes_(partes) {
    db::Tabela* tabelas[2] = {&debitos, &creditos};
    for (int i = 0; i < 2; ++i) {
        lados_[i] = std::make_unique<LadoDaConta>(*tabelas[i], conta, i + 1, mesInicial, 1, periodo.mes2, periodo.dia2);
        // the start month's days before the start day come first in the index: summed, not listed
        for (const LinhaDiario* l = lados_[i]->Atual(); l && l->mes == mesInicial && l->dia < diaInicial;
             l = lados_[i]->Atual()) {
            if (l->contabilizado) antes[i] += Arredondado(l->valor, 2);
            Consome(i);
        }
        // Must come after the summing loop: it drops lines before the period without adding them
        // to `antes`.
        PassaFora(i);
    }
}

void DiasDaConta::Consome(int lado) {
    // the line is taken (each side's current line is read ahead, whole): the books may go
    if (partes_) partes_->Linha();
    lados_[lado]->Avanca();
}

// Keeps the rule Proximo depends on: the current line of each side is inside the period and has a
// real date, or there is none. It therefore runs again after each line Proximo consumes.
void DiasDaConta::PassaFora(int lado) {
    for (const LinhaDiario* l = lados_[lado]->Atual();
         l && ((l->mes < periodo_.mes1 || (l->mes == periodo_.mes1 && l->dia < periodo_.dia1)) ||
               SerialDia(s_, l->mes, l->dia) == 0);
         l = lados_[lado]->Atual())
        Consome(lado);
}

// Delivers the earliest day that either side still has, its debits before its credits. With
// `impressas` above 0 it stops once that many printable lines were taken; the rest of the day
// stays unread, and the next call returns the same day again. False means both sides are finished.
bool DiasDaConta::Proximo(int& mes, int& dia, std::vector<LinhaDiario>& linhas, long impressas,
                          const std::function<bool(const LinhaDiario&)>& imprime) {
    linhas.clear();
    const LinhaDiario* d = lados_[0]->Atual();
    const LinhaDiario* c = lados_[1]->Atual();
    if (!d && !c) return false;
    // A tie goes to the debit side, which changes nothing in the result since both sides are then
    // read for that day. With a debit on 15/03 and a credit on 10/03, the credit sets the day.
    const bool peloDebito = !c || (d && (d->mes < c->mes || (d->mes == c->mes && d->dia <= c->dia)));
    mes = peloDebito ? d->mes : c->mes;
    dia = peloDebito ? d->dia : c->dia;
    long n = 0;
    for (int i = 0; i < 2; ++i)
        for (const LinhaDiario* l = lados_[i]->Atual(); l && l->mes == mes && l->dia == dia; l = lados_[i]->Atual()) {
            linhas.push_back(*l);
            // Decided before Consome, which moves the side on and replaces the line that `l`
            // refers to.
            const bool conta = impressas > 0 && imprime && imprime(*l);
            Consome(i);
            PassaFora(i);
            if (conta && ++n >= impressas) return true;
        }
    return true;
}

// Fills `dias` with the next batch of days and returns false when there was none to read. The
// batch size is checked between days, so a long day may exceed it. A negative `linhasLivres` or an
// empty `imprime` turns off the counting of printed lines.
bool DiasLidos::Le(DiasDaConta& conta, long linhasLivres, const std::function<bool(const LinhaDiario&)>& imprime,
                   bool diaInteiro) {
    dias.clear();
    size_t lidas = 0;
    // the printed lines read, once the rows left are counted
    const bool contando = linhasLivres >= 0 && imprime;
    long impressas = 0;
    while (lidas < static_cast<size_t>(kLinhasPorParte) && (!contando || impressas <= linhasLivres)) {
        DiaLido d;
        // Asks for one printed line more than fits, so that the caller really meets the limit.
        // With 10 rows left and 4 lines read, 7 are asked for, and the loop ends at 11. The loop
        // condition keeps this at 1 or more while counting, as 0 would mean no cap.
        const long ate = contando && !diaInteiro ? linhasLivres + 1 - impressas : 0;
        if (!conta.Proximo(d.mes, d.dia, d.linhas, ate, imprime)) break;
        lidas += d.linhas.size();
        if (contando)
            impressas += static_cast<long>(std::count_if(d.linhas.begin(), d.linhas.end(), imprime));
        dias.push_back(std::move(d));
    }
    return !dias.empty();
}

// Lists a centre's split rows, each joined to its journal entry and carrying the split's own
// value, not that of the entry. Both tables have their index changed and their position moved
// here.
std::vector<DivisaoCentro> DivisoesDoCentro(db::Tabela& diario, db::Tabela& divisoes, const std::string& centro,
                                            const Sessao& s, const PeriodoLivro& periodo,
                                            const std::unordered_set<long>* contas, LeituraEmPartes* partes) {
    namespace cl = db::campos::CentrosLan;
    std::vector<DivisaoCentro> linhas;
    // an entry's side as first met: 2 x the entry number, + 1 for the credit
    EntradasVistas vistas;
    diario.Index("PrimaryKey");
    divisoes.Index("Centro");
    divisoes.Seek("=", {db::Valor(centro)});
    if (divisoes.NoMatch()) return linhas;
    // One split row with its entry, from one state of the books.
    const auto le = [&] {
        const std::string letra = divisoes.Campo(cl::Lado).ComoTexto();
        if (letra != "D" && letra != "C") return;
        const long registro = static_cast<long>(divisoes.Campo(cl::Lancamento).ComoLong());
        diario.Seek("=", {db::Valor(registro)});
        if (diario.NoMatch()) return;
        DivisaoCentro d{LeLinhaDiario(diario, letra == "D" ? 1 : 2), Arredondado(divisoes.Campo(cl::Valor).ComoDouble(), 2)};
        const LinhaDiario& l = d.lancamento;
        if (!l.contabilizado || SerialDia(s, l.mes, l.dia) == 0) return;
        if (l.mes < periodo.mes1 || (l.mes == periodo.mes1 && l.dia < periodo.dia1)) return;
        if (l.mes > periodo.mes2 || (l.mes == periodo.mes2 && l.dia > periodo.dia2)) return;
        // A null `contas` means no account filter; otherwise it is enough that either account of
        // the entry is in the set.
        if (contas && !contas->count(l.debite) && !contas->count(l.credite)) return;
        // Marked after the other tests, so a row they turned away does not use up the key. Entry 7
        // gives 14 for its debit and 15 for its credit, so each side can appear once.
        if (!vistas.Marca(2 * registro + (letra == "C" ? 1 : 0))) return;
        linhas.push_back(std::move(d));
    };
    for (; !divisoes.Eof() && divisoes.Campo(cl::Centro).ComoTexto() == centro; divisoes.MoveNext()) {
        le();
        if (partes) partes->Linha();
    }
    // The index groups rows by centre, so date order has to be made here. The sides are swapped in
    // the comparison on purpose of order: within the same entry, the credit (2) comes before the
    // debit (1).
    std::sort(linhas.begin(), linhas.end(), [](const DivisaoCentro& a, const DivisaoCentro& b) {
        const LinhaDiario& x = a.lancamento;
        const LinhaDiario& y = b.lancamento;
        return std::tie(x.mes, x.dia, x.lote, x.registro, y.lado) < std::tie(y.mes, y.dia, y.lote, y.registro, x.lado);
    });
    return linhas;
}

}  // namespace ledra
