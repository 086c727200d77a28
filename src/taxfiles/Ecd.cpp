/*
 * Writes the company's yearly bookkeeping as the pipe-delimited text file of SPED Contábil, after
 * checking the settings, the chart of accounts and the journal. GeraEcd builds one ExecucaoEcd,
 * whose Executa loads the chart once into memory, runs the pre-check, and then writes blocks 0, I,
 * J and 9 in that order through one shared writer. The blocks depend on what earlier steps left in
 * the object: the sign flips found by the pre-check, the participants written in block 0, the
 * deepest level of each account group and the level-1 totals of the balance sheet. The journal is
 * read again from its tables for each pass, while balances come from the loaded chart. VerificaEcd
 * runs the same pre-check alone and writes no file, and the free functions at the end hold the
 * rules on settings, file names and closings.
 */
#include "taxfiles/Ecd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/CamposFixos.h"
#include "core/Datas.h"
#include "core/Documentos.h"
#include "core/Estados.h"
#include "core/Numeros.h"
#include "core/NiveisEcd.h"
#include "core/RecusaNoCaminho.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/CopiaEmpresa.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/SomatoriasAno.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "posting/Processamento.h"
#include "posting/VerificaLancamento.h"
#include "taxfiles/BalancoSped.h"
#include "taxfiles/CamposInformadosSped.h"
#include "taxfiles/RateiosLancamento.h"
#include "taxfiles/SaldosNaApuracao.h"
#include "taxfiles/Sped.h"

namespace ledra {

namespace cp = db::campos;

namespace {

// ---- what the run reads, loaded once

struct MesesEcd {
    // Thirteen places so that a month number is its own index: 1 to 12 are the months, and acum[0]
    // is the balance before January. Periodo takes a month's opening from acum[mes - 1], so
    // January reads place 0.
    std::array<double, 13> acum{}, deb{}, cred{}, apur{};
};

struct CentroEcd {
    std::string centro;
    MesesEcd m;
};

struct ContaEcd {
    long codigo = 0;
    // The texts are kept as stored, except the account number, which is trimmed because it is a
    // lookup key and is split at its dots. In tipo, "S" is a synthetic account and "A" an analytic
    // one; natureza "D" marks an account whose own side is the debit.
    std::string conta, descricao, tipo, natureza, flag, aglutinacao, referencia;
    bool marcada = false;
    // Kept beside the number so that an undeclared nature can be told from a stored value: the
    // pre-check refuses a null one, and Demonstracao then falls back on the account's first digit.
    bool naturezaSpedNula = true;
    double naturezaSped = 0;
    MesesEcd m;
    std::vector<CentroEcd> centros;
    // Both conditions are needed. An account flagged "S" that has no centre row is written as one
    // line with an empty centre, from the account's own figures.
    bool PorCentro() const { return flag == "S" && !centros.empty(); }
    // The level is the number of dots plus one: "2" is level 1 and "2.3.01" is level 3.
    int Nivel() const { return static_cast<int>(std::count(conta.begin(), conta.end(), '.')) + 1; }
    // Cuts at the last dot, so "2.3.01" gives "2.3". A level-1 account has no dot and gives an
    // empty text, which is what I050 then carries as its superior account.
    std::string Pai() const {
        const auto p = conta.rfind('.');
        return p == std::string::npos ? std::string() : conta.substr(0, p);
    }
    // Answers a pointer into the vector, or null when the account has no row for that centre. The
    // search is linear, over the rows of one account.
    const CentroEcd* Centro(const std::string& c) const {
        for (const auto& x : centros)
            if (x.centro == c) return &x;
        return nullptr;
    }
};

// The maps hold positions in the vector and not addresses, so they stay right while the vector
// grows during loading and when the whole chart is moved. The pointers that Codigo and Conta
// answer are addresses into the vector: entry items and findings keep them, so the chart must not
// change after loading.
struct PlanoEcd {
    std::vector<ContaEcd> contas;  // in account-number order
    std::unordered_map<long, std::size_t> porCodigo;
    std::unordered_map<std::string, std::size_t> porConta;
    bool temSaldoCentros = false;
    const ContaEcd* Codigo(long c) const {
        auto it = porCodigo.find(c);
        return it == porCodigo.end() ? nullptr : &contas[it->second];
    }
    const ContaEcd* Conta(const std::string& c) const {
        auto it = porConta.find(c);
        return it == porConta.end() ? nullptr : &contas[it->second];
    }
};

// A null or an "N" means not marked for deletion; other texts count as marked.
bool Marca(const db::Valor& v) { return !v.Nulo() && v.ComoTexto() != "N"; }

// The balance routines leave their result in the session's month arrays. The figures have to be
// copied out right after each of those calls, because the next account or centre is loaded into
// the same arrays.
void CopiaMeses(const Sessao& s, MesesEcd& m) {
    m.acum = s.SaldoAcumuladoMes;
    m.deb = s.DebitoMes;
    m.cred = s.CreditoMes;
    m.apur = s.SaldoMes;
}

// Reads the chart in account-number order, which BlocoJ relies on to meet a parent before its
// children. For each account it takes the twelve months of the account itself and then those of
// its centre rows, so that later steps need no further balance reads.
PlanoEcd CarregaPlano(Sessao& s) {
    PlanoEcd p;
    db::Tabela& plano = *s.Fonte.TabPlano;
    db::Tabela* saldos = s.Fonte.TabSaldosCentro.get();
    p.temSaldoCentros = saldos && !saldos->Vazia();
    plano.Index("Conta");
    if (plano.Vazia()) return p;
    if (saldos) saldos->Index("PrimaryKey");
    for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext()) {
        ContaEcd c;
        c.codigo = static_cast<long>(plano.Campo(cp::Plano::Codigo).ComoLong());
        c.conta = TiraEspacos(plano.Campo(cp::Plano::Conta).ComoTexto());
        c.descricao = plano.Campo(cp::Plano::Descricao).ComoTexto();
        c.tipo = plano.Campo(cp::Plano::Tipo).ComoTexto();
        c.natureza = plano.Campo(cp::Plano::Natureza).ComoTexto();
        c.flag = plano.Campo(cp::Plano::FlagCentro).ComoTexto();
        c.marcada = Marca(plano.Campo(cp::Plano::Deletado));
        const db::Valor ns = plano.Campo(cp::Plano::NaturezaSped);
        c.naturezaSpedNula = ns.Nulo();
        c.naturezaSped = ns.ComoDouble();
        c.aglutinacao = plano.Campo(cp::Plano::Aglutinacao).ComoTexto();
        c.referencia = plano.Campo(cp::Plano::ReferenciaPLC).ComoTexto();
        // No account is passed here: the figures belong to the row on which the chart table
        // stands, so this must run before the cursor moves on.
        CarregaMesesConta(s, 12);
        CopiaMeses(s, c.m);
        if (p.temSaldoCentros) {
            saldos->Seek("=", {db::Valor(static_cast<long long>(c.codigo))});
            if (!saldos->NoMatch()) {
                for (; !saldos->Eof(); saldos->MoveNext()) {
                    // The search lands on the first centre row of the account, and the rows of one
                    // account lie together in key order. The first row with another code therefore
                    // ends the account's centres.
                    if (saldos->Campo(cp::SaldoCentros::Codigo).ComoLong() != c.codigo) break;
                    CentroEcd ce;
                    ce.centro = saldos->Campo(cp::SaldoCentros::Centro).ComoTexto();
                    ValoresCentro(s, 12);
                    CopiaMeses(s, ce.m);
                    c.centros.push_back(std::move(ce));
                }
            }
        }
        // The size before the insertion is the position the account is about to take, and the keys
        // must be read before the account is moved into the vector. If a code or number came
        // twice, both accounts would stay in the list and the maps would find the later one.
        p.porCodigo[c.codigo] = p.contas.size();
        p.porConta[c.conta] = p.contas.size();
        p.contas.push_back(std::move(c));
    }
    return p;
}

// The chart as the entry check reads it.
class ContasDoPlano : public ConsultaContas {
public:
    explicit ContasDoPlano(const PlanoEcd& p) : p_(p) {}
    // Every answer is the same member filled again, so a caller has to finish with one account
    // before it asks for the next. A code that is not in the chart answers null. The object refers
    // to the chart and must not outlive it.
    const ContaVerificada* Procura(long codigo) override {
        const ContaEcd* c = p_.Codigo(codigo);
        if (!c) return nullptr;
        atual_.Conta = c->conta;
        atual_.Tipo = c->tipo;
        atual_.Marcada = c->marcada;
        return &atual_;
    }

private:
    const PlanoEcd& p_;
    ContaVerificada atual_;
};

// An entry of the journal as the run reads it.
struct LancamentoEcd {
    long registro = 0;
    int mes = 0, dia = 0, lote = 0;
    // "D" fills the debit side, "C" the credit side and "A" both, as TemDebito and TemCredito read
    // it. The two account codes are read in any case, so the side must be tested before a code is
    // used.
    std::string debCred;
    long debite = 0, credite = 0;
    std::string hd1, hd2, hc1, hc2;
    double valor = 0;
    bool contabilizado = false, marcado = false;
    long participante = 0;
};

// Reads the row on which the table stands and does not move it. An entry counts as posted when the
// field is exactly "S"; the callers skip the unposted and the marked ones themselves.
LancamentoEcd LeLancamento(const db::Tabela& t) {
    LancamentoEcd l;
    l.registro = static_cast<long>(t.Campo(cp::Lancamentos::Registro).ComoLong());
    l.mes = static_cast<int>(t.Campo(cp::Lancamentos::Mes).ComoLong());
    l.dia = static_cast<int>(t.Campo(cp::Lancamentos::Dia).ComoLong());
    l.lote = static_cast<int>(t.Campo(cp::Lancamentos::Lote).ComoLong());
    l.debCred = t.Campo(cp::Lancamentos::DebCred).ComoTexto();
    l.debite = static_cast<long>(t.Campo(cp::Lancamentos::Debite).ComoLong());
    l.credite = static_cast<long>(t.Campo(cp::Lancamentos::Credite).ComoLong());
    l.hd1 = t.Campo(cp::Lancamentos::HstDebi1).ComoTexto();
    l.hd2 = t.Campo(cp::Lancamentos::HstDebi2).ComoTexto();
    l.hc1 = t.Campo(cp::Lancamentos::HstCred1).ComoTexto();
    l.hc2 = t.Campo(cp::Lancamentos::HstCred2).ComoTexto();
    l.valor = t.Campo(cp::Lancamentos::Valor).ComoDouble();
    l.contabilizado = t.Campo(cp::Lancamentos::Contabilizado).ComoTexto() == "S";
    l.marcado = Marca(t.Campo(cp::Lancamentos::Deletado));
    l.participante = static_cast<long>(t.Campo(cp::Lancamentos::Participante).ComoLong());
    return l;
}

bool TemDebito(const LancamentoEcd& l) { return l.debCred == "D" || l.debCred == "A"; }
bool TemCredito(const LancamentoEcd& l) { return l.debCred == "C" || l.debCred == "A"; }

std::string TextoMsg(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "",
                     const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, t3) : MontaTextoMensagem(numero, t1, t2, t3);
}

// Without a message service nothing is shown and the answer is RespostaOk. Code that needs consent
// therefore compares with RespostaSim instead of testing for a refusal.
int Mostra(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "") {
    return s.Mensagens ? s.Mensagens->MostraMensagem(numero, t1, t2) : RespostaOk;
}

// Turns a signed balance into its letter; the amount itself is written as an absolute value beside
// it. A positive or zero balance stands on the account's own side and a negative one on the other:
// -50.00 on a credit account gives "D".
std::string Indicador(const std::string& natureza, double v) {
    if (natureza == "D") return v >= 0 ? "D" : "C";
    return v >= 0 ? "C" : "D";
}

std::string Quantia(double v) { return Format(v, "#,##0.00"); }

// The stop request met (Esc answered Yes).
struct Parada {};

// The walk of the posted, unmarked entries of the range in entry order, with their splits read
// in key order beside them (one pass over each table).
template <typename F>
void PercorreLancamentos(Sessao& s, int mesInicial, int mesFinal, ControleExecucao* controle, F&& f) {
    db::Tabela& lan = *s.Fonte.TabLancamentos;
    db::Tabela& cen = *s.Fonte.TabCentrosLancamento;
    // Both tables have to be in key order, the splits by the number of their entry, because the
    // walk below advances the two cursors side by side.
    lan.Index("PrimaryKey");
    cen.Index("PrimaryKey");
    if (lan.Vazia()) return;
    bool temRateio = !cen.Vazia();
    if (temRateio) cen.MoveFirst();
    std::vector<RateioLancamento> rateios;
    long n = 0;
    for (lan.MoveFirst(); !lan.Eof(); lan.MoveNext()) {
        // Once in 1024 rows, skipped ones included, the pending events are handled and a stop
        // request is looked for. The count comes before the month filter so that a long stretch
        // outside the range can be stopped too.
        if ((++n & 1023) == 0) {
            ProcessaEventos(s);
            if (controle && controle->Parar) throw Parada{};
        }
        const int mes = static_cast<int>(lan.Campo(cp::Lancamentos::Mes).ComoLong());
        if (mes < mesInicial || mes > mesFinal) continue;
        LancamentoEcd l = LeLancamento(lan);
        if (!l.contabilizado || l.marcado) continue;
        rateios.clear();
        // Split rows with a lower entry number belong to entries that were skipped, and are passed
        // over. The first higher number ends the loop and stays under the cursor for a later
        // entry. With entries 5 and 8 and split rows 5, 5, 7, 8, entry 5 takes two rows and stops
        // at 7; entry 8 passes over 7 and takes its own.
        while (temRateio && !cen.Eof()) {
            const long r = static_cast<long>(cen.Campo(cp::CentrosLan::Lancamento).ComoLong());
            if (r > l.registro) break;
            if (r == l.registro) rateios.push_back(LeRateioLancamento(cen));
            cen.MoveNext();
        }
        // The journal table still stands on this entry during the call, and the pre-check reads
        // the row again from there. The callback must not move either table, nor keep the vector
        // of splits, which is cleared for the next entry.
        f(l, rateios);
    }
}

// ---- the item of a journal side (I250, and the daily table of form B)
struct ItemEcd {
    // Null when the entry names a code that is not in the chart; the writers then put an empty
    // account. It points into the loaded chart.
    const ContaEcd* conta = nullptr;
    std::string centro;  // as written (empty for an account not kept by centre)
    double valor = 0;
    char indicador = 'D';
    std::string historico;
    long participante = 0;
};

// The items of one entry, in the order they are written: without any split the debit then the
// credit; with splits the credit side's rows (or its whole amount) then the debit side's. A
// negative row on "00.000" takes the other indicator and its absolute value.
void ItensDoLancamento(const PlanoEcd& plano, const LancamentoEcd& l, const RateioLancamento* r0, const RateioLancamento* r1,
                       std::vector<ItemEcd>& itens) {
    itens.clear();
    auto item = [&](char lado, const std::string& centro, double valor, bool comCentro) {
        ItemEcd it;
        it.conta = plano.Codigo(lado == 'D' ? l.debite : l.credite);
        // The centre of a split is dropped when the account is not kept by centre, so that the
        // item agrees with the single I155 line, without a centre, that such an account gets.
        it.centro = (comCentro && it.conta && it.conta->PorCentro()) ? centro : std::string();
        it.indicador = lado;
        it.valor = valor;
        // A debit split of -30.00 on "00.000" becomes a credit item of 30.00. The difference
        // between the day's debits and credits stays the same, and no negative amount is written.
        // The same amount is added to the month's figures through the flips that the pre-check
        // collects.
        if (valor < 0 && centro == "00.000") {
            it.indicador = lado == 'D' ? 'C' : 'D';
            it.valor = -valor;
        }
        // The text follows the side on which the entry was made, not the indicator: a debit split
        // that was flipped to credit keeps the debit history.
        it.historico = lado == 'D' ? HistoricoEcd(l.hd1, l.hd2) : HistoricoEcd(l.hc1, l.hc2);
        it.participante = l.participante;
        itens.push_back(std::move(it));
    };
    const bool d = TemDebito(l), c = TemCredito(l);
    if (r0 == r1) {
        if (d) item('D', "", l.valor, false);
        if (c) item('C', "", l.valor, false);
        return;
    }
    // Writes the rows of one side, or the entry's whole amount when that side has none. An "A"
    // entry of 100.00 with credit splits of 60.00 and 40.00 and no debit split gives credits of
    // 60.00 and 40.00 and then one debit of 100.00.
    auto lado = [&](char x) {
        bool algum = false;
        for (const RateioLancamento* r = r0; r != r1; ++r)
            if (r->lado == x) {
                item(x, r->centro, r->valor, true);
                algum = true;
            }
        if (!algum) item(x, "", l.valor, false);
    };
    if (c) lado('C');
    if (d) lado('D');
}

// An account of level 1 or 2 declared outside the balance sheet (04, 05 or 09) above accounts
// declared in it (01, 02 or 03), and the nature to declare: the least of theirs (a root above
// liabilities and equity takes 02, as the usual "2 PASSIVO" above "2.3 PATRIMÔNIO LÍQUIDO").
struct ContaAcimaDoBalanco {
    const ContaEcd* conta = nullptr;
    int natureza = 0;
};

// Compares each candidate with the whole chart. The chart has to outlive the answer, which points
// into it.
std::vector<ContaAcimaDoBalanco> ContasAcimaDoBalanco(const PlanoEcd& plano) {
    std::vector<ContaAcimaDoBalanco> r;
    for (const auto& c : plano.contas) {
        if (c.marcada || c.naturezaSpedNula || c.Nivel() > 2) continue;
        if (c.naturezaSped != 4 && c.naturezaSped != 5 && c.naturezaSped != 9) continue;
        // The dot at the end keeps the match to real descendants: "2." finds "2.3" and leaves "21"
        // out.
        const std::string prefixo = c.conta + ".";
        // Zero means that no account of the balance sheet was found below, and then nothing is
        // reported. With 03 and 02 both found, the answer is 2.
        int menor = 0;
        for (const auto& d : plano.contas) {
            if (d.marcada || d.naturezaSpedNula || d.conta.compare(0, prefixo.size(), prefixo) != 0) continue;
            for (int n = 1; n <= 3; ++n)
                if (d.naturezaSped == n && (menor == 0 || n < menor)) menor = n;
        }
        if (menor > 0) r.push_back({&c, menor});
    }
    return r;
}

std::string TextoContaAcimaDoBalanco(Sessao& s, const ContaAcimaDoBalanco& a) {
    return TextoMsg(s, kMensagemContaAcimaDoBalanco, a.conta->conta, Format(a.conta->naturezaSped, "00"),
                    Format(a.natureza, "00"));
}

// The texts of the "Indicador Tipo de ECD" list.
const char* const kTiposEcd[] = {"0 = ECD de Não Participante de SCP", "1 = ECD de Participante de SCP", "2 = ECD da SCP"};

// A participant that block 0 writes: relationship 1 to 11.
bool ParticipanteDeclarado(const db::Tabela& p) {
    const long rel = std::lround(NumeroInicial(TiraEspacos(p.Campo(cp::Participa::Relacionamento).ComoTexto())));
    return rel >= 1 && rel <= 11;
}

// ---- the run

class ExecucaoEcd {
public:
    ExecucaoEcd(Sessao& s, const ConfiguracaoEcd& c, ControleExecucao* controle)
        : s_(s), c_(c), controle_(controle), ano_(s.AnoAtual) {}

    // One object serves one run: the statement lines, participant codes, flips, counters and
    // totals pile up in its members and are not reset.
    ResultadoEcd Executa();

private:
    // Stops the run by throwing Parada, which Executa catches around the pre-check and around the
    // writing of the blocks; a call outside those two places would let it escape. The stop flag is
    // looked at on each call, but the events are handled once in 256 calls to keep the loops fast.
    void Testa() {
        if ((++pulso_ & 255) == 0) ProcessaEventos(s_);
        if (controle_ && controle_->Parar) throw Parada{};
    }
    void Progresso(double p, const std::string& t) { AtualizaProgresso(s_, p, t); }

    bool PrimeiroLancamentoContabilizado();
    void ApuracoesDoPeriodo();
    int VerificaExecucao(RelatorioProcesso& relatorio);
    bool ComParticipantes();
    std::vector<std::string> ApontaParticipante(const db::Tabela& participante);
    bool ApuracaoNoMes(int mes) const;
    std::string ContaI015(const std::string& conta);
    // What the closing entries of one day took out of each result row (account code, centre).
    std::map<std::pair<long, std::string>, double> ApuracaoDoDia(int mes, int dia);
    bool Demonstracoes() const;
    // I030's closing date of the fiscal year ("dd/mm/yyyy") when it lies in the range and no
    // closing of the range has that date; empty otherwise.
    std::string EncerramentoSemApuracao() const;
    int VerificaDRE();
    bool MesesComSaldos();
    // month figures of a row, with the flips of the month
    struct Periodico {
        double abertura, debitos, creditos, fechamento;
        bool vazio;
    };
    Periodico Periodo(const MesesEcd& m, long codigo, const std::string& centro, int mes) const;

    // The order of these steps matters. Bloco0 notes the participants that I250 may refer to,
    // PlanoECentros finds the deepest level of each group that BlocoJ uses to tell totals from
    // details, and BlocoJ adds up the totals that BalancoNaoFecha compares.
    void Bloco0();
    void BlocoIAbertura();
    void PlanoECentros();
    void SaldosPeriodicos();
    void Lancamentos(int passagem);
    void BalanceteDiario();
    void SaldosResultado();
    void BlocoJ();
    void GravaDia(const std::vector<ItemEcd>& itens, int dia, int mes, bool apuracao, int passagem);
    // The first character of the company's group setting is the first digit of the asset accounts
    // and the second that of the liabilities. With the setting empty they are '1' and '2'.
    char DigitoAtivo() const { return grupos_.size() > 0 ? grupos_[0] : '1'; }
    char DigitoPassivo() const { return grupos_.size() > 1 ? grupos_[1] : '2'; }
    // The statement an account belongs to: 'A' or 'P' the balance sheet's side, 'R' the income
    // statement, 0 neither. What the company declared decides (01 the assets, 02 and 03 the
    // liabilities and equity, 04 the result, 05 compensation and 09 others in neither, as equity
    // kept as a group of its own stays in the balance sheet and a compensation group in no
    // statement); the company's asset and liability groups only where nothing is declared.
    char Demonstracao(const ContaEcd& c) const {
        // A declared number outside these values decides nothing and falls through to the first
        // digit, as an undeclared account does.
        if (!c.naturezaSpedNula) {
            if (c.naturezaSped == 1) return 'A';
            if (c.naturezaSped == 2 || c.naturezaSped == 3) return 'P';
            if (c.naturezaSped == 4) return 'R';
            if (c.naturezaSped == 5 || c.naturezaSped == 9) return 0;
        }
        // With groups "12", an undeclared "1.1" is on the asset side, "2.1" on the liability side,
        // and "3.1" goes to the income statement, as everything outside the two groups does.
        const char g = c.conta.empty() ? ' ' : c.conta[0];
        if (g == DigitoAtivo()) return 'A';
        if (g == DigitoPassivo()) return 'P';
        return 'R';
    }
    bool NoBalanco(const ContaEcd& c) const {
        const char d = Demonstracao(c);
        return d == 'A' || d == 'P';
    }
    // The accounts filed as result accounts (04) that hold a balance at the end of a closing's
    // day (taxfiles/SaldosNaApuracao.h): a line each in the error report.
    int ResultadosNaoEncerrados();
    // The J100 written, added up at level 1: a line for each point where the assets differ from
    // the liabilities and equity, with the cause found. Answers how many.
    int BalancoNaoFecha();

    // The session and the settings are held by reference, so both must live as long as the run.
    Sessao& s_;
    const ConfiguracaoEcd& c_;
    ControleExecucao* controle_;
    int ano_;
    long pulso_ = 0;
    PlanoEcd plano_;
    // The amounts of negative splits on "00.000", by account code, centre and month. The pre-check
    // fills them and Periodo adds them to both movements, so the pre-check must come before any
    // periodic figure is asked for.
    InversoesEcd inversoes_;
    std::string grupos_;
    bool existeApuracao_ = false;
    // The result closings of the range: each distinct date of a posted batch-992 entry, in date order.
    std::vector<std::pair<int, int>> apuracoes_;
    // The codes written in block 0. An entry whose participant is not among them gets an empty
    // participant field, so that I250 refers to no code the file lacks.
    std::unordered_set<long> participantes_;
    // The deepest level among the unmarked accounts that start with each digit 0 to 9, found while
    // the chart is written.
    std::array<int, 10> nivelMaximo_{};
    std::vector<std::string> linhasDRE_;
    sped::EscritorSped esc_;
    // Points at a report that lives inside Executa, and is null until that report exists. The
    // methods that write findings test it first.
    RelatorioProcesso* relatorio_ = nullptr;
    int diasDesiguais_ = 0;
    int naoEncerradas_ = 0;
    int acimaDoBalanco_ = 0;
    int balancoNaoFecha_ = 0;
    sped::TotaisBalanco j100_;
    // Indexed by the pass number, 1 or 2: the first unequal day of a pass shows a message, and
    // later ones go to the report without interrupting again.
    std::array<bool, 3> avisoDia_{true, true, true};
};

// Tells whether the range holds at least one posted, unmarked entry. In month order the search can
// start at the first month and give up at the first entry past the last, so the rest of the
// journal is not read.
bool ExecucaoEcd::PrimeiroLancamentoContabilizado() {
    db::Tabela& t = *s_.Fonte.TabLancamentos;
    t.Index("MêsDiaLote");
    if (t.Vazia()) return false;
    t.Seek(">=", {db::Valor(c_.MesInicial)});
    if (t.NoMatch()) return false;
    for (; !t.Eof(); t.MoveNext()) {
        if (t.Campo(cp::Lancamentos::Mes).ComoLong() > c_.MesFinal) return false;
        if (t.Campo(cp::Lancamentos::Contabilizado).ComoTexto() == "S" && !Marca(t.Campo(cp::Lancamentos::Deletado)))
            return true;
    }
    return false;
}

void ExecucaoEcd::ApuracoesDoPeriodo() { apuracoes_ = ApuracoesDoPeriodoEcd(s_, c_.MesInicial, c_.MesFinal); }

// Adds up the closing entries of a single day by account and centre, for months closed more than
// once. The items come from ItensDoLancamento, so the centres and flips are the same as in the "E"
// entries of the file. The chart must already be loaded.
std::map<std::pair<long, std::string>, double> ExecucaoEcd::ApuracaoDoDia(int mes, int dia) {
    std::map<std::pair<long, std::string>, double> v;
    db::Tabela& t = *s_.Fonte.TabLancamentos;
    t.Index("LoteMêsDia");
    if (t.Vazia()) return v;
    t.Seek(">=", {db::Valor(kLoteApuracaoEcd), db::Valor(mes), db::Valor(dia)});
    if (t.NoMatch()) return v;
    std::vector<ItemEcd> itens;
    RateiosDoLancamento rateiosDo(s_);
    for (; !t.Eof(); t.MoveNext()) {
        const LancamentoEcd l = LeLancamento(t);
        // The index runs by batch, month and day, so the entries of the day lie together and the
        // first one that differs ends them.
        if (l.lote != kLoteApuracaoEcd || l.mes != mes || l.dia != dia) break;
        if (!l.contabilizado || l.marcado) continue;
        const std::vector<RateioLancamento>& rateios = rateiosDo.Le(l.registro);
        ItensDoLancamento(plano_, l, rateios.data(), rateios.data() + rateios.size(), itens);
        for (const auto& it : itens) {
            if (!it.conta) continue;
            // Signed as the closing columns store it: what the closing took out of the account's
            // own side (a debit takes out a credit balance).
            const double x = it.indicador == 'D' ? it.valor : -it.valor;
            // A revenue account with nature "C" closed by a debit of 500.00 gives +500.00, and an
            // expense with nature "D" closed by a credit of 300.00 also gives +300.00. A closing
            // that goes the other way gives a negative amount.
            v[{it.conta->codigo, it.centro}] += it.conta->natureza == "D" ? -x : x;
        }
    }
    return v;
}

// The pre-check's findings that belong to this run's settings: the statement asked for without a
// closing in the last month (the file would carry no I350 while its fiscal year ends in the
// period), and participants whose relationship has no start date (0180 requires it).
int ExecucaoEcd::VerificaExecucao(RelatorioProcesso& rel) {
    // Each line added to the report raises its error count, so the difference at the end is the
    // number of findings made here, whatever the report held before.
    const int antes = rel.Erros();
    if (c_.Apuracao && !(existeApuracao_ && ApuracaoNoMes(c_.MesFinal)))
        rel.Grava(5310, 0, kLoteApuracaoEcd, c_.MesFinal, 0, TextoMsg(s_, 5310));
    PosicionaFonte(s_);
    db::Tabela* p = s_.Fonte.TabParticipa.get();
    if (ComParticipantes() && p && !p->Vazia()) {
        p->Index("PrimaryKey");
        for (p->MoveFirst(); !p->Eof(); p->MoveNext()) {
            if (!ParticipanteDeclarado(*p)) continue;
            const std::string codigo = std::to_string(p->Campo(cp::Participa::Codigo).ComoLong());
            for (const std::string& achado : ApontaParticipante(*p))
                rel.GravaLinha(codigo + "\t\t\t\t" + achado);
            // A start date of serial 0 counts as missing. The test comes after the other findings
            // of the participant, so one participant can get several lines in a single run.
            if (p->Campo(cp::Participa::DataInicial).ComoLong() != 0) continue;
            rel.GravaLinha(codigo + "\t\t\t\t" + TextoMsg(s_, 5313));
        }
    }
    return rel.Erros() - antes;
}

// Block 0 lists the participants (0150, 0180) when the company keeps them, except in form B:
// a book of trial balances has no I250 to refer to them, and the layout leaves them out of it.
bool ExecucaoEcd::ComParticipantes() {
    PosicionaFonte(s_);
    // The source table must be positioned on the current source first, because the answer is read
    // from the row on which it stands.
    return c_.Livro != 'B' && s_.TabFontes->Campo(cp::Fontes::PossuiParticipante).ComoTexto() == "S";
}

// What 0150 would carry against its rules for the participant on which `p` stands: the name
// required; the country a code of 5 digits; for Brazil (01058) a CNPJ of 14 or a CPF of 11 digits
// with their check digits; the municipality 7 digits and the state one of the 27 where given. Each
// finding names the participant and the register's box.
std::vector<std::string> ExecucaoEcd::ApontaParticipante(const db::Tabela& p) {
    std::vector<std::string> r;
    const std::string nome = TiraEspacos(p.Campo(cp::Participa::RazaoSocial).ComoTexto());
    // The name identifies the participant in the messages unless it is blank or has characters the
    // file cannot hold; then the code is used, so that a finding can still be traced to its
    // record.
    const bool nomeEscrito = !sped::VazioNoArquivo(nome) && !sped::ForaDeIso88591(nome);
    const std::string quem = nomeEscrito ? nome : std::to_string(p.Campo(cp::Participa::Codigo).ComoLong());
    auto acha = [&](const char* caixa, const std::string& digitado, const std::string& problema) {
        r.push_back(MontaTextoMensagem(kMensagemParticipanteEcd, quem, caixa,
                                       (digitado.empty() ? std::string() : "\"" + digitado + "\" ") + problema));
    };
    auto digitos = [](const std::string& t, size_t n) {
        return t.size() == n && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (sped::VazioNoArquivo(nome)) acha("Razão Social", "", "vazio, e o registro 0150 exige o nome");
    // The texts 0150 writes as typed: a name or a registration number with a character the
    // layout lacks would reach the file as "?".
    for (const auto& [caixa, campo] : {std::pair{"Razão Social", cp::Participa::RazaoSocial},
                                       std::pair{"Inscrição Estadual", cp::Participa::InscricaoEstadual},
                                       std::pair{"Inscrição Estadual ST", cp::Participa::InscricaoEstadualST},
                                       std::pair{"Inscrição Municipal", cp::Participa::InscricaoMunicipal}}) {
        const std::string t = TiraEspacos(p.Campo(campo).ComoTexto());
        if (sped::ForaDeIso88591(t))
            acha(caixa, t, "tem caracteres que o leiaute não aceita (como € e emojis, que o arquivo gravaria como \"?\")");
    }
    const std::string pais = TiraEspacos(p.Campo(cp::Participa::Pais).ComoTexto());
    if (pais.empty()) acha("Código do País", "", "vazio: informe o código de 5 dígitos (01058 para o Brasil)");
    else if (!digitos(pais, 5)) acha("Código do País", pais, "não é um código de 5 dígitos (01058 para o Brasil)");
    const std::string documento = TiraEspacos(p.Campo(cp::Participa::CNPJ).ComoTexto());
    const std::string numeros = SoNumeros(documento);
    // The document is checked for Brazil alone. Punctuation is removed first, so a CNPJ typed with
    // dots, bar and hyphen is judged by its 14 digits; the message still shows what was typed.
    if (pais == "01058" && !((numeros.size() == 11 || numeros.size() == 14) && DocumentoFederalValido(numeros)))
        acha("CNPJ ou CPF", documento,
             documento.empty() ? "vazio: um participante do Brasil tem CNPJ (14 dígitos) ou CPF (11 dígitos)"
                               : "não é um CNPJ de 14 dígitos nem um CPF de 11 dígitos com os dígitos verificadores "
                                 "corretos");
    const std::string municipio = TiraEspacos(p.Campo(cp::Participa::CodigoMunicipio).ComoTexto());
    // An empty municipality is accepted, and one typed with punctuation is judged without it.
    if (!municipio.empty() && !digitos(TiraEspacos(TiraPontuacao(municipio)), 7))
        acha("Código da Cidade", municipio, "não é um código de município de 7 dígitos");
    const std::string uf = TiraEspacos(p.Campo(cp::Participa::UF).ComoTexto());
    if (!uf.empty() && CodigoEstadoFederacao(uf) == 0) acha("Estado", uf, "não é a sigla de um dos 27 estados");
    return r;
}

// An account typed for I015 (it takes the global entries of the summarised or auxiliary diary):
// empty when the chart has it analytic and not marked for deletion, else the form it must have
// and why this one has not.
std::string ExecucaoEcd::ContaI015(const std::string& conta) {
    const std::string forma = "uma conta analítica do plano de contas, não marcada para exclusão";
    // Leaves the chart table standing on the account it found; the two tests below read that row,
    // so nothing may move the table in between.
    if (!LocalizaConta(s_, db::Valor(conta), 1, true)) return forma + ": esta não está no plano de contas";
    const db::Tabela& p = *s_.Fonte.TabPlano;
    if (Marca(p.Campo(cp::Plano::Deletado))) return forma + ": esta está marcada para exclusão";
    if (p.Campo(cp::Plano::Tipo).ComoTexto() != "A") return forma + ": esta é sintética";
    return {};
}

bool ExecucaoEcd::ApuracaoNoMes(int mes) const {
    for (const auto& [m, dia] : apuracoes_)
        if (m == mes) return true;
    return false;
}

// The user's statement file of the last month: 0, or the message that refused it (24 missing or
// unreadable, 5196 a line out of the J150 form).
int ExecucaoEcd::VerificaDRE() {
    const auto caminho = CaminhoArquivoDRE(s_, ano_, c_.MesFinal);
    if (ArquivoFalta(s_, caminho.string(), false)) return 24;
    std::ifstream f(caminho, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!f.good() && !f.eof()) {
        Mostra(s_, 24, caminho.string());
        return 24;
    }
    const auto linhas = texto::DivideLinhas(texto::DeIso88591OuWindows1252(bytes));
    int n = 0;
    for (const auto& l : linhas) {
        // Blank lines are counted before they are skipped, so the number in the message is the
        // line's place in the user's file.
        ++n;
        if (TiraEspacos(l).empty()) continue;
        if (!LinhaDREValida(l)) {
            Mostra(s_, 5196, std::to_string(n), l);
            return 5196;
        }
        linhasDRE_.push_back(l);
    }
    return 0;
}

// Gives the figures that one I155 line carries for a month from 1 to 12. The flipped amount goes
// to both movements, which leaves their difference alone: stored debits of 20.00, no credits and a
// flip of 30.00 are written as 50.00 and 30.00, still a net debit of 20.00.
ExecucaoEcd::Periodico ExecucaoEcd::Periodo(const MesesEcd& m, long codigo, const std::string& centro, int mes) const {
    Periodico p{};
    double inv = 0;
    auto it = inversoes_.find({codigo, centro, mes});
    if (it != inversoes_.end()) inv = it->second;
    // Absolute values are added so that an opening balance and a movement of opposite signs cannot
    // cancel and hide the row. Rounding to cents before the comparison keeps the tiny remainders
    // of binary sums from counting as a balance.
    double t = std::fabs(m.acum[mes - 1]) + std::fabs(m.deb[mes]) + std::fabs(m.cred[mes]) + inv;
    Arredonda(t, 2);
    p.vazio = t == 0;
    p.abertura = Arredondado(m.acum[mes - 1], 2);
    double d = Arredondado(m.deb[mes] + inv, 2), c = Arredondado(m.cred[mes] + inv, 2);
    // Movement rule: neither written amount is ever negative.
    if (d < 0 && c < 0) {
        const double x = -c;
        c = -d;
        d = x;
    } else if (d < 0) {
        // A single negative amount moves to the other side: debits of -5.00 with credits of 10.00
        // become credits of 15.00 and no debits, and the net credit of 15.00 is kept.
        c = -d + c;
        d = 0;
    } else if (c < 0) {
        d = -c + d;
        c = 0;
    }
    p.debitos = d;
    p.creditos = c;
    p.fechamento = m.acum[mes];
    return p;
}

// Makes sure that each month of the range will have at least one I155 line, because
// SaldosPeriodicos opens a month's I150 with its first line. The filters here must stay in step
// with the ones there. When a month is empty it shows the message itself, so Executa sets the
// number and shows nothing more.
bool ExecucaoEcd::MesesComSaldos() {
    for (int m = c_.MesInicial; m <= c_.MesFinal; ++m) {
        bool algum = false;
        for (const auto& c : plano_.contas) {
            if (c.tipo == "S" || c.marcada) continue;
            if (Periodo(c.m, c.codigo, "", m).vazio && !c.PorCentro()) continue;
            if (c.PorCentro()) {
                if (Periodo(c.m, c.codigo, "", m).vazio) {
                    // the account's own total may be nil while a flipped row still moves
                    bool linha = false;
                    // Flips are stored under the centre's own key for an account kept by centre,
                    // so the account's total does not include them and its rows have to be asked
                    // one by one.
                    for (const auto& r : c.centros)
                        if (!Periodo(r.m, c.codigo, r.centro, m).vazio) linha = true;
                    if (!linha) continue;
                }
                for (const auto& r : c.centros)
                    if (!Periodo(r.m, c.codigo, r.centro, m).vazio) algum = true;
            } else {
                algum = true;
            }
            if (algum) break;
        }
        if (!algum) {
            Mostra(s_, 5195, s_.NomesMeses[static_cast<size_t>(m)].empty() ? NomeMesPortugues(m)
                                                                         : s_.NomesMeses[static_cast<size_t>(m)]);
            return false;
        }
    }
    return true;
}

// ---- block 0
void ExecucaoEcd::Bloco0() {
    Progresso(10, "Abrindo Bloco de Informações");
    db::Tabela& e = *s_.TabEmpresas;
    // The longer name field is preferred, and the ordinary one is used when it is blank. I030 and
    // J900 choose in the same way, so the three records carry the same name.
    std::string nome = TiraEspacos(e.Campo(cp::Empresas::Nome80).ComoTexto());
    if (nome.empty()) nome = TiraEspacos(e.Campo(cp::Empresas::Nome).ComoTexto());
    // From 2013 on, outside the FCONT mode, records carry more fields. Fields are told apart by
    // position alone, so the additions have to stay at the end and in this order.
    const bool novo = ano_ > 2012 && !c_.ModoFCONT;
    esc_.Inicia("0000")
        .Campo("LECD")
        .Campo(sped::PrimeiroDia(c_.MesInicial, ano_))
        .Campo(sped::UltimoDia(c_.MesFinal, ano_))
        .Campo(nome)
        .Campo(TiraEspacos(TiraPontuacao(e.Campo(cp::Empresas::CNPJ).ComoTexto())))
        .Campo(TiraEspacos(e.Campo(cp::Empresas::UF).ComoTexto()))
        .Campo(TiraEspacos(TiraPontuacao(e.Campo(cp::Empresas::InscricaoEstadual).ComoTexto())))
        .Campo(TiraPontuacao(c_.CodigoMunicipio))
        .Campo(TiraEspacos(TiraPontuacao(e.Campo(cp::Empresas::InscricaoMunicipal).ComoTexto())))
        .Campo(c_.Situacao ? std::to_string(c_.SE[0]) : std::string());
    if (novo) {
        esc_.Numero(c_.SE[1]).Numero(c_.SE[2]).Numero(c_.SE[3]).Campo(c_.Hash).Numero(c_.SE[4]);
        // Each layout year adds to the one before: a 2013 file ends with the fifth setting, 2014
        // adds the type of ECD and the SCP code, and 2015 adds the functional-currency and
        // consolidation answers.
        if (ano_ > 2013) {
            esc_.Numero(c_.SE[5]).Campo(c_.Livro == 'S' && c_.SE[5] == 2 ? c_.CSCP : std::string());
            // IDENT_MF: a file is written only when the functional-currency question was answered No.
            if (ano_ > 2014) esc_.Campo("N").Campo(c_.Consolidadas ? "S" : "N");
        }
    }
    esc_.Termina();
    esc_.Inicia("0001").Campo("0").Termina();

    // The list of registrations counts when it has at least two rows. Otherwise a single 0007 is
    // written from the pair typed with the opening term.
    if (c_.Registros0007.size() >= 2) {
        for (const auto& r : c_.Registros0007) esc_.Inicia("0007").Campo(r[0]).Campo(r[1]).Termina();
    } else {
        esc_.Inicia("0007").Campo(TiraEspacos(c_.I030[5])).Campo(TiraEspacos(c_.I030[6])).Termina();
    }
    // Written when the type is 1, a participant in an SCP, and the book is not the SCP's own; that
    // book gives its code in 0000 instead.
    if (ano_ > 2013 && !c_.ModoFCONT && c_.SE[5] == 1 && c_.Livro != 'S')
        esc_.Inicia("0035").Campo(c_.CSCP).Campo("").Termina();

    Progresso(15, "Verificando atribuições do Participante");
    db::Tabela* p = s_.Fonte.TabParticipa.get();
    if (ComParticipantes() && p && !p->Vazia()) {
        p->Index("PrimaryKey");
        for (p->MoveFirst(); !p->Eof(); p->MoveNext()) {
            Testa();
            if (!ParticipanteDeclarado(*p)) continue;
            const long rel = std::lround(NumeroInicial(TiraEspacos(p->Campo(cp::Participa::Relacionamento).ComoTexto())));
            const long codigo = static_cast<long>(p->Campo(cp::Participa::Codigo).ComoLong());
            const std::string doc = SoNumeros(p->Campo(cp::Participa::CNPJ).ComoTexto());
            // Keeps the last n digits: "12345678" cut to 7 gives "2345678", and a shorter text
            // passes whole.
            auto ultimos = [](const std::string& t, size_t n) { return t.size() > n ? t.substr(t.size() - n) : t; };
            // The document's length decides its field: 14 digits go in as a CNPJ, 11 as a CPF, and
            // any other length leaves both fields empty.
            esc_.Inicia("0150")
                .Numero(codigo)
                .Campo(TiraEspacos(p->Campo(cp::Participa::RazaoSocial).ComoTexto()))
                .Campo(texto::Esquerda(TiraEspacos(p->Campo(cp::Participa::Pais).ComoTexto()), 5))
                .Campo(doc.size() == 14 ? doc : std::string())
                .Campo(doc.size() == 11 ? doc : std::string())
                .Campo(ultimos(SoNumeros(p->Campo(cp::Participa::NIT).ComoTexto()), 11))
                .Campo(TiraEspacos(p->Campo(cp::Participa::UF).ComoTexto()))
                .Campo(TiraEspacos(p->Campo(cp::Participa::InscricaoEstadual).ComoTexto()))
                .Campo(TiraEspacos(p->Campo(cp::Participa::InscricaoEstadualST).ComoTexto()))
                .Campo(ultimos(SoNumeros(p->Campo(cp::Participa::CodigoMunicipio).ComoTexto()), 7))
                .Campo(TiraEspacos(p->Campo(cp::Participa::InscricaoMunicipal).ComoTexto()))
                .Campo(ultimos(SoNumeros(p->Campo(cp::Participa::SUFRAMA).ComoTexto()), 9))
                .Termina();
            auto data = [&](const db::CampoTabela& campo) {
                return TiraPontuacao(TiraEspacos(DataDeSerial(static_cast<long>(p->Campo(campo).ComoLong()))));
            };
            esc_.Inicia("0180")
                .Campo(Format(rel, "00"))
                .Campo(data(cp::Participa::DataInicial))
                .Campo(data(cp::Participa::DataFinal))
                .Termina();
            // Noted after both records are written; from here on the entries may refer to this
            // participant.
            participantes_.insert(codigo);
        }
    }
    esc_.FechaBloco('0');
}

// ---- opening of block I
void ExecucaoEcd::BlocoIAbertura() {
    esc_.Inicia("I001").Campo("0").Termina();
    // The layout number follows the year: 2013 gives "2.00" and 2014 gives "3.00", while earlier
    // years and the FCONT mode stay at "1.00".
    const std::string versao = (ano_ < 2013 || c_.ModoFCONT) ? "1" : std::to_string(ano_ - 2011);
    // The layout has no form "S": an SCP's book is told by 0000's TIP_ECD and COD_SCP, and what
    // the run writes for it is a complete diary.
    esc_.Inicia("I010").Campo(std::string(1, c_.Livro == 'S' ? 'G' : c_.Livro)).Campo(versao + ".00").Termina();
    bool i012 = false;
    // A summarised diary with two or more auxiliary books lists each of them. In the remaining
    // cases of forms R and A, one I012 is written from the single set of fields.
    if (c_.Livro == 'R' && c_.LivrosI012.size() >= 2) {
        for (const auto& r : c_.LivrosI012) esc_.Inicia("I012").Campo(r[0]).Campo(r[1]).Campo(r[2]).Campo(r[3]).Termina();
        i012 = true;
    }
    if (!i012 && (c_.Livro == 'R' || c_.Livro == 'A')) {
        esc_.Inicia("I012");
        for (const auto& t : c_.I012) esc_.Campo(TiraEspacos(t));
        esc_.Termina();
    }
    if (c_.Livro == 'R' || c_.Livro == 'A')
        for (const auto& conta : c_.Contas) esc_.Inicia("I015").Campo(TiraEspacos(conta)).Termina();
    Progresso(20, "BLOCO I030 - Abertura do Livro");
    db::Tabela& e = *s_.TabEmpresas;
    std::string nome = TiraEspacos(e.Campo(cp::Empresas::Nome80).ComoTexto());
    if (nome.empty()) nome = TiraEspacos(e.Campo(cp::Empresas::Nome).ComoTexto());
    esc_.Inicia("I030")
        .Campo("TERMO DE ABERTURA")
        .Campo(TiraEspacos(c_.I030[0]))
        .Campo(TiraEspacos(c_.I030[1]))
        .CampoTotal()
        .Campo(nome)
        .Campo(TiraEspacos(c_.I030[2]))
        .Campo(TiraEspacos(TiraPontuacao(e.Campo(cp::Empresas::CNPJ).ComoTexto())))
        .Campo(c_.I030[3])
        .Campo(c_.I030[4])
        .Campo(TiraEspacos(e.Campo(cp::Empresas::Cidade).ComoTexto()));
    if (ano_ > 2012 && !c_.ModoFCONT) {
        esc_.Campo(c_.I030[7]);
        if (ano_ < 2014) esc_.Campo(c_.I030[8]).Campo(c_.I030[9]);
    }
    esc_.Termina();
    Testa();
}

// ---- chart and centres
void ExecucaoEcd::PlanoECentros() {
    Progresso(30, "BLOCO I050 - Plano");
    const std::string data = sped::PrimeiroDia(c_.MesInicial, ano_);
    // Accounts marked for deletion are left out here as they are in the balances and statements,
    // so no later record points at an account missing from I050.
    for (const auto& c : plano_.contas) {
        Testa();
        if (c.marcada) continue;
        const int nivel = c.Nivel();
        const int d = c.conta.empty() ? -1 : c.conta[0] - '0';
        // Taken from all the unmarked accounts, with or without movement, so that which lines are
        // details in block J does not change with the balances.
        if (d >= 0 && d <= 9) nivelMaximo_[static_cast<size_t>(d)] = std::max(nivelMaximo_[static_cast<size_t>(d)], nivel);
        esc_.Inicia("I050")
            .Campo(data)
            .Campo(c.naturezaSpedNula ? std::string() : Format(c.naturezaSped, "00"))
            .Campo(c.tipo)
            .Numero(nivel)
            .Campo(c.conta)
            .Campo(c.Pai())
            .Campo(TiraEspacos(TiraAspas(c.descricao)))
            .Termina();
        if (c.tipo == "A" && !c.referencia.empty() && c_.LevaI051) {
            esc_.Inicia("I051");
            // Before 2014 and in the FCONT mode the first field is fixed. After that it is the
            // chosen referential chart, whose setting counts from 0 while the file counts from 1.
            if (ano_ < 2014 || c_.ModoFCONT) esc_.Campo("10");
            else esc_.Numero(c_.PlanoReferencial + 1);
            esc_.Campo("").Campo(c.referencia).Termina();
        }
        // An account of no statement (compensation, others) has no line of block J to point at.
        if (c_.Livro != 'A' && existeApuracao_ && c.tipo != "S" && Demonstracao(c)) {
            std::string codigo = TrocaTexto(c.Pai(), ".", "");
            // When the user supplies the statement, its lines have codes of the user's own, so a
            // result account points at the code typed in the chart, if there is one.
            if (Demonstracao(c) == 'R' && c_.DREUsuario && c_.Apuracao && !c.aglutinacao.empty())
                codigo = TiraEspacos(c.aglutinacao);
            esc_.Inicia("I052").Campo("").Campo(codigo).Termina();
        }
    }
    Progresso(40, "BLOCO I100 - Centros");
    if (plano_.temSaldoCentros) {
        db::Tabela& t = *s_.Fonte.TabCentros;
        if (!t.Vazia())
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                Testa();
                esc_.Inicia("I100")
                    .Campo("0201" + std::to_string(ano_))
                    .Campo(t.Campo(cp::Centros::Centro).ComoTexto())
                    .Campo(TiraEspacos(t.Campo(cp::Centros::Descricao).ComoTexto()))
                    .Termina();
            }
    }
}

// ---- periodic balances
void ExecucaoEcd::SaldosPeriodicos() {
    Progresso(50, "BLOCO I150 - Saldos Periódicos");
    for (int m = c_.MesInicial; m <= c_.MesFinal; ++m) {
        // The I150 of a month is held back until its first balance line, so a header without lines
        // cannot be written.
        bool aberto = false;
        auto linha = [&](const ContaEcd& c, const std::string& centro, const Periodico& p) {
            if (!aberto) {
                esc_.Inicia("I150").Campo(sped::PrimeiroDia(m, ano_)).Campo(sped::UltimoDia(m, ano_)).Termina();
                aberto = true;
            }
            esc_.Inicia("I155")
                .Campo(c.conta)
                .Campo(centro)
                .ValorCampo(std::fabs(p.abertura))
                .Campo(Indicador(c.natureza, p.abertura))
                .ValorCampo(p.debitos)
                .ValorCampo(p.creditos)
                .ValorCampo(std::fabs(p.fechamento))
                .Campo(Indicador(c.natureza, p.fechamento))
                .Termina();
        };
        for (const auto& c : plano_.contas) {
            Testa();
            if (c.tipo == "S" || c.marcada) continue;
            // An account kept by centre gets one line for each centre with figures and none for
            // its total, since a total beside its parts would count the amounts twice.
            if (c.PorCentro()) {
                for (const auto& r : c.centros) {
                    const Periodico p = Periodo(r.m, c.codigo, r.centro, m);
                    if (!p.vazio) linha(c, r.centro, p);
                }
            } else {
                const Periodico p = Periodo(c.m, c.codigo, "", m);
                if (!p.vazio) linha(c, "", p);
            }
        }
    }
}

// ---- entries
void ExecucaoEcd::GravaDia(const std::vector<ItemEcd>& itens, int dia, int mes, bool apuracao, int passagem) {
    // The walk in Lancamentos closes a day each time the date changes, the first time included,
    // when nothing has been gathered yet.
    if (itens.empty()) return;
    double debitos = 0, creditos = 0;
    for (const auto& it : itens) {
        if (it.indicador == 'D') debitos += it.valor;
        else creditos += it.valor;
    }
    // Both sums are rounded before they are compared, since amounts added in a different order can
    // differ in the last binary digits although they agree to the cent.
    Arredonda(debitos, 2);
    Arredonda(creditos, 2);
    // Day 5 of March 2024 gives "20240305", and its closing entries "20240305A". The suffix keeps
    // the two I200 records of the same day apart, and each I250 repeats the number of its own.
    const std::string numero = std::to_string(ano_) + Format(mes, "00") + Format(dia, "00") + (apuracao ? "A" : "");
    // An unequal day does not stop the file. It is counted for the final message, put in the
    // report, and shown once in each pass.
    if (debitos != creditos) {
        ++diasDesiguais_;
        if (relatorio_)
            relatorio_->Grava(0, 0, apuracao ? kLoteApuracaoEcd : 0, mes, dia,
                              "Débitos do dia " + std::to_string(dia) + "/" + s_.NomesMeses[static_cast<size_t>(mes)] +
                                  " NÃO são iguais aos Créditos (" + Quantia(debitos) + " / " + Quantia(creditos) + ")");
        if (avisoDia_[passagem]) {
            avisoDia_[passagem] = false;
            Mostra(s_, 204,
                   "Débitos do dia " + std::to_string(dia) + "/" + s_.NomesMeses[static_cast<size_t>(mes)] +
                       " NÃO são iguais aos Créditos.\r\n\r\nO arquivo gerado NÃO será validado pelo SPED Contábil.");
        }
    }
    esc_.Inicia("I200")
        .Campo(numero)
        .Campo(sped::Data(dia, mes, ano_))
        .ValorCampo(debitos)
        .Campo(apuracao ? "E" : "N")
        .Campo("")
        .Termina();
    for (const auto& it : itens) {
        esc_.Inicia("I250")
            .Campo(it.conta ? it.conta->conta : std::string())
            .Campo(it.centro)
            .ValorCampo(it.valor)
            .Campo(std::string(1, it.indicador))
            .Campo(numero)
            .Campo("")
            .Campo(it.historico)
            .Campo(it.participante >= 1 && participantes_.count(it.participante) ? std::to_string(it.participante)
                                                                                  : std::string())
            .Termina();
    }
}

// Pass 1 writes the ordinary entries day by day and pass 2 the result closings, which go into
// separate "E" records. Splitting them by pass lets each walk use an index in which the entries of
// a day lie together.
void ExecucaoEcd::Lancamentos(int passagem) {
    Progresso(70, "BLOCO I200 - Lançamento Contábil");
    db::Tabela& t = *s_.Fonte.TabLancamentos;
    if (t.Vazia()) return;
    if (passagem == 1) {
        t.Index("MêsDiaLote");
        // The search gives the first part of the key alone and lands on the first entry of the
        // starting month or later.
        t.Seek(">=", {db::Valor(c_.MesInicial)});
    } else {
        t.Index("LoteMêsDia");
        t.Seek(">=", {db::Valor(kLoteApuracaoEcd), db::Valor(c_.MesInicial)});
    }
    if (t.NoMatch()) return;
    std::vector<ItemEcd> dia, itens;
    RateiosDoLancamento rateiosDo(s_);
    int diaAtual = 0, mesAtual = 0;
    auto fecha = [&]() {
        GravaDia(dia, diaAtual, mesAtual, passagem == 2, passagem);
        dia.clear();
    };
    for (; !t.Eof(); t.MoveNext()) {
        Testa();
        const LancamentoEcd l = LeLancamento(t);
        // Months rise along both indexes within what each pass reads, so the first entry past the
        // range ends the walk.
        if (l.mes > c_.MesFinal) break;
        if (passagem == 2 && l.lote != kLoteApuracaoEcd) break;
        if (!l.contabilizado || l.marcado) continue;
        if (passagem == 1 && l.lote == kLoteApuracaoEcd) continue;
        // The day under way starts as 0/0, which matches no real date, so the first entry opens
        // its own day.
        if (l.dia != diaAtual || l.mes != mesAtual) {
            fecha();
            diaAtual = l.dia;
            mesAtual = l.mes;
            Progresso(70, "Lote " + Format(l.lote, "000") + " em " + Format(l.dia, "00") + "/" + Format(l.mes, "00") +
                              "/" + std::to_string(ano_));
        }
        const std::vector<RateioLancamento>& rateios = rateiosDo.Le(l.registro);
        ItensDoLancamento(plano_, l, rateios.data(), rateios.data() + rateios.size(), itens);
        dia.insert(dia.end(), itens.begin(), itens.end());
    }
    // The last day has no following date to close it, so it is written after the loop; without
    // this its entries would be lost.
    fecha();
}

// Form B replaces the entries by daily totals per account and centre. The closing batch is not set
// apart here: its amounts are added to the same day as the others.
void ExecucaoEcd::BalanceteDiario() {
    Progresso(80, "Definindo Balancete Diário");
    db::Tabela& t = *s_.Fonte.TabLancamentos;
    if (t.Vazia()) return;
    t.Index("MêsDiaLote");
    t.Seek(">=", {db::Valor(c_.MesInicial)});
    if (t.NoMatch()) return;
    // The map is ordered, so the lines of a day come out by account number and then by centre,
    // whatever the order of the entries.
    std::map<std::pair<std::string, std::string>, std::pair<double, double>> dia;
    std::vector<ItemEcd> itens;
    RateiosDoLancamento rateiosDo(s_);
    int diaAtual = 0, mesAtual = 0;
    long long linhas = 0;
    auto fecha = [&]() {
        if (dia.empty()) return;
        esc_.Inicia("I300").Campo(sped::Data(diaAtual, mesAtual, ano_)).Termina();
        for (const auto& [chave, valores] : dia) {
            esc_.Inicia("I310")
                .Campo(chave.first)
                .Campo(chave.second)
                .ValorCampo(valores.first)
                .ValorCampo(valores.second)
                .Termina();
            ++linhas;
        }
        Progresso(85, "BLOCO I300 - DATA: " + Format(diaAtual, "00") + "/" + Format(mesAtual, "00") + "/" +
                          std::to_string(ano_) + "   (Registro: " + std::to_string(linhas) + ")");
        dia.clear();
    };
    for (; !t.Eof(); t.MoveNext()) {
        Testa();
        const LancamentoEcd l = LeLancamento(t);
        if (l.mes > c_.MesFinal) break;
        if (!l.contabilizado || l.marcado) continue;
        if (l.dia != diaAtual || l.mes != mesAtual) {
            fecha();
            diaAtual = l.dia;
            mesAtual = l.mes;
        }
        const std::vector<RateioLancamento>& rateios = rateiosDo.Le(l.registro);
        ItensDoLancamento(plano_, l, rateios.data(), rateios.data() + rateios.size(), itens);
        for (const auto& it : itens) {
            auto& v = dia[{it.conta ? it.conta->conta : std::string(), it.centro}];
            // Rounded at each addition, so the stored total stays at cents over a day of many
            // entries.
            if (it.indicador == 'D') v.first = Arredondado(v.first + it.valor, 2);
            else v.second = Arredondado(v.second + it.valor, 2);
        }
    }
    fecha();
}

// One I350 for each closing date of the range (a company may close its result every quarter),
// with the amounts that closing took out of each result account. The layout wants them for every
// date of an "E" entry the file carries, so they follow the closings and not the statement box;
// form A has no I350 at all. An account takes part when it moved since the closing before (or the
// range's start) or has a balance, and its amount is the month's closing column; a month closed on
// two days takes each day's amounts from that day's own closing entries, the column being the
// month's sum.
void ExecucaoEcd::SaldosResultado() {
    if (c_.Livro == 'A' || apuracoes_.empty()) return;
    Progresso(90, "BLOCO I350 - Contas de Resultado");
    std::map<int, int> datasDoMes;
    // Counts the closing dates of each month. With one, the month's closing column is that
    // closing's amount; with more, the column holds their sum and the amounts must come from the
    // entries of the day.
    for (const auto& [mes, dia] : apuracoes_) ++datasDoMes[mes];
    int anterior = c_.MesInicial - 1;
    for (const auto& [mes, dia] : apuracoes_) {
        esc_.Inicia("I350").Campo(sped::Data(dia, mes, ano_)).Termina();
        const bool doDia = datasDoMes[mes] > 1;
        std::map<std::pair<long, std::string>, double> valores;
        if (doDia) valores = ApuracaoDoDia(mes, dia);
        auto atividade = [&](const MesesEcd& m) {
            double a = 0;
            // With a range from January whose closings are in March and June, March looks at the
            // movement of months 1 to 3 and June at that of 4 to 6.
            for (int k = anterior + 1; k <= mes; ++k) a += std::fabs(m.deb[k]) + std::fabs(m.cred[k]);
            a += std::fabs(m.acum[mes]);
            Arredonda(a, 2);
            return a;
        };
        for (const auto& c : plano_.contas) {
            Testa();
            if (c.marcada || c.tipo != "A" || c.conta.empty()) continue;
            if (c.naturezaSpedNula || c.naturezaSped != 4) continue;
            auto linha = [&](const std::string& centro, double apur) {
                const double v = Arredondado(apur, 2);
                esc_.Inicia("I355").Campo(c.conta).Campo(centro).ValorCampo(std::fabs(v)).Campo(Indicador(c.natureza, v)).Termina();
            };
            if (doDia) {
                auto escreve = [&](const std::string& centro) {
                    auto it = valores.find({c.codigo, centro});
                    // An account or centre that this day's closing did not touch gets no line; one
                    // that was touched is written even if its amounts cancel to zero.
                    if (it != valores.end()) linha(centro, it->second);
                };
                if (c.PorCentro()) {
                    for (const auto& r : c.centros) escreve(r.centro);
                } else {
                    escreve("");
                }
                continue;
            }
            if (atividade(c.m) == 0) continue;
            Progresso(90, "BLOCO I355 - Contas de Resultado: " + c.conta);
            if (c.PorCentro()) {
                for (const auto& r : c.centros)
                    if (atividade(r.m) != 0) linha(r.centro, r.m.apur[mes]);
            } else {
                linha("", c.m.apur[mes]);
            }
        }
        // Moved on after each closing so that the next one starts with the month after it.
        anterior = mes;
    }
}

// Findings here do not stop the file: the count goes into the closing message and the lines into
// the report. It looks at the same accounts that SaldosResultado files.
int ExecucaoEcd::ResultadosNaoEncerrados() {
    if (c_.Livro == 'A' || apuracoes_.empty() || !relatorio_) return 0;
    // the accounts I355 files: analytic, unmarked, declared 04
    std::vector<long> resultado;
    for (const auto& c : plano_.contas)
        if (!c.marcada && c.tipo == "A" && !c.naturezaSpedNula && c.naturezaSped == 4) resultado.push_back(c.codigo);
    int n = 0;
    for (const SaldoNaApuracao& a : SaldosNoDiaDaApuracao(s_, c_.MesInicial, c_.MesFinal, resultado, [this] { Testa(); })) {
        relatorio_->Grava(MensagemSaldoNaApuracao(a, ArquivoDoSaldo::Ecd), 0, kLoteApuracaoEcd, a.mes, a.dia,
                          TextoSaldoNaApuracao(s_, a, ArquivoDoSaldo::Ecd));
        ++n;
    }
    return n;
}

int ExecucaoEcd::BalancoNaoFecha() {
    // The amounts are written from 2013 on, outside the FCONT mode.
    if (!relatorio_ || !Demonstracoes() || ano_ <= 2012 || c_.ModoFCONT) return 0;
    // The result accounts are passed along with the accounts found above the balance sheet so that
    // the cause of a difference can be looked for, and the latter are worded here as the pre-check
    // words them.
    std::vector<long> resultado;
    for (const auto& c : plano_.contas)
        if (!c.marcada && c.tipo == "A" && Demonstracao(c) == 'R') resultado.push_back(c.codigo);
    std::vector<std::string> causas;
    for (const ContaAcimaDoBalanco& a : ContasAcimaDoBalanco(plano_)) causas.push_back(TextoContaAcimaDoBalanco(s_, a));
    return sped::ApontaBalancoNaoFecha(s_, *relatorio_, j100_, c_.MesInicial, c_.MesFinal, kMensagemBalancoNaoFecha, causas,
                                       resultado, [this] { Testa(); });
}

std::string ExecucaoEcd::EncerramentoSemApuracao() const {
    // The date is written (I030's DT_EX_SOCIAL) from 2013 on outside the FCONT mode; form A carries
    // no I350 to match it.
    if (c_.Livro == 'A' || ano_ <= 2012 || c_.ModoFCONT) return {};
    const std::string d = TiraEspacos(c_.I030[7]);
    // A text that is not eight digits gives no date to compare and answers empty. The test also
    // makes the conversions below succeed.
    if (d.size() != 8 || d.find_first_not_of("0123456789") != std::string::npos) return {};
    const int dia = std::stoi(d.substr(0, 2)), mes = std::stoi(d.substr(2, 2)), ano = std::stoi(d.substr(4));
    if (ano != ano_ || mes < c_.MesInicial || mes > c_.MesFinal) return {};
    // The closings are held as month first and then day, so the pair is built in that order.
    // "31122024" with no closing on day 31 of month 12 answers "31/12/2024".
    if (std::find(apuracoes_.begin(), apuracoes_.end(), std::make_pair(mes, dia)) != apuracoes_.end()) return {};
    return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4);
}

// The statements (J005, J100, J150) follow the statement box: asked for, with the last month's
// closing, and never in form A.
bool ExecucaoEcd::Demonstracoes() const {
    return c_.Livro != 'A' && c_.Apuracao && existeApuracao_ && ApuracaoNoMes(c_.MesFinal);
}

void ExecucaoEcd::BlocoJ() {
    esc_.Inicia("J001").Campo("0").Termina();
    const int mi = c_.MesInicial, mf = c_.MesFinal;
    const bool novo = ano_ > 2012 && !c_.ModoFCONT;
    if (Demonstracoes()) {
        esc_.Inicia("J005").Campo(sped::PrimeiroDia(mi, ano_)).Campo(sped::UltimoDia(mf, ano_)).Campo("1").Campo("").Termina();
        // Holds, for each level, the code of the last total line one level above, which is the
        // superior of the next line at that level. It works because the chart is in account order
        // and a total comes before its details. Place 1 is not written, so a level-1 line has an
        // empty superior.
        std::vector<std::string> superior(2);
        // Dots are removed, so "1.1.02" becomes "1102". An account without dots takes the "TG."
        // prefix: "1" becomes "TG.1".
        auto codigoAgl = [](const std::string& conta) {
            return conta.find('.') != std::string::npos ? TrocaTexto(conta, ".", "") : "TG." + conta;
        };
        auto descricao = [](const std::string& d) { return ConverteCaixa(TiraEspacos(TiraAspas(d)), 1); };
        auto indicadorCodigo = [&](const ContaEcd& c, int nivel) {
            const int d = c.conta[0] - '0';
            const int maximo = (d >= 0 && d <= 9) ? nivelMaximo_[static_cast<size_t>(d)] : 0;
            // Analytic accounts have no line here, so the level just above the deepest is the
            // detail "D" and the others are totals "T". In a group of five levels, level 4 is a
            // detail and levels 1 to 3 are totals.
            return nivel == maximo - 1 ? "D" : "T";
        };
        auto sup = [&](int nivel) -> std::string {
            // Grown to hold the level below too, because a total line stores its code there right
            // after it is written.
            if (static_cast<int>(superior.size()) <= nivel + 1) superior.resize(static_cast<size_t>(nivel) + 2);
            return superior[static_cast<size_t>(nivel)];
        };
        Progresso(93, "BLOCO J100 - Balanço Patrimonial");
        std::set<int> mesesApuracao;
        // A set, so that a month closed on two days counts once; its closing column already holds
        // the sum of both.
        for (const auto& [mes, dia] : apuracoes_) mesesApuracao.insert(mes);
        for (const auto& c : plano_.contas) {
            Testa();
            if (c.marcada || c.conta.empty()) continue;
            if (!NoBalanco(c)) continue;
            const char lado = Demonstracao(c);
            double t = 0;
            for (int k = mi; k <= mf; ++k) t += std::fabs(c.m.deb[k]) + std::fabs(c.m.cred[k]);
            t += std::fabs(c.m.acum[mf]);
            // The analytic accounts are left out because their amounts are in the synthetic ones
            // above. An account with no movement in the range and no final balance gets no line.
            if (t == 0 || c.tipo == "A") continue;
            const int nivel = c.Nivel();
            const std::string codigo = codigoAgl(c.conta);
            const std::string ind = indicadorCodigo(c, nivel);
            esc_.Inicia("J100")
                .Campo(codigo)
                .Campo(ind)
                .Numero(nivel)
                .Campo(sup(nivel))
                .Campo(std::string(1, lado))
                .Campo(descricao(c.descricao));
            if (novo) {
                const double fim = Arredondado(c.m.acum[mf], 2);
                const std::string inicio = sped::Valor(std::fabs(c.m.acum[mi - 1])), final = sped::Valor(std::fabs(fim));
                const std::string indicadorInicio = Indicador(c.natureza, c.m.acum[mi - 1]),
                                  indicadorFim = Indicador(c.natureza, c.m.acum[mf]);
                esc_.Campo(inicio).Campo(indicadorInicio).Campo(final).Campo(indicadorFim).Campo("");
                // The totals take the amounts and letters as they were written, so the comparison
                // later is made on what the file says. Level 1 is enough, as its accounts already
                // include those below.
                if (nivel == 1) j100_.Acrescenta(lado == 'A', inicio, indicadorInicio, final, indicadorFim);
            }
            esc_.Termina();
            if (ind[0] == 'T') superior[static_cast<size_t>(nivel) + 1] = codigo;
        }
        Progresso(95, "BLOCO J150 - D.R.E.");
        if (c_.DREUsuario && c_.Apuracao) {
            for (const auto& l : linhasDRE_) {
                std::string meio = TiraEspacos(l);
                // The first and last bars go before the split. The line was checked by
                // LinhaDREValida when it was read, so both are there.
                meio = meio.substr(1, meio.size() - 2);
                std::vector<std::string> campos;
                std::string atual;
                for (char ch : meio) {
                    if (ch == '|') {
                        campos.push_back(atual);
                        atual.clear();
                    } else {
                        atual.push_back(ch);
                    }
                }
                campos.push_back(atual);
                esc_.Inicia("J150");
                // Starts at 1 because field 0 is the record's own code, which Inicia has just
                // written.
                for (size_t i = 1; i < campos.size(); ++i) esc_.Campo(campos[i]);
                esc_.Termina();
            }
        } else {
            for (const auto& c : plano_.contas) {
                Testa();
                if (c.marcada || c.tipo == "A" || c.conta.empty() || Demonstracao(c) != 'R') continue;
                // The statement covers J005's period: every closing month of the range, not the last alone.
                double movimento = 0, v = 0;
                for (const int mes : mesesApuracao) {
                    movimento += std::fabs(c.m.deb[mes]) + std::fabs(c.m.cred[mes]);
                    // Closing amounts keep their sign relative to the account's nature, so a
                    // reversed closing in one month reduces the total of the others.
                    v += c.m.apur[mes];
                }
                double t = Arredondado(movimento, 2) + std::fabs(c.m.acum[mf]);
                Arredonda(t, 2);
                if (t == 0) continue;
                const int nivel = c.Nivel();
                const std::string codigo = codigoAgl(c.conta);
                const std::string ind = indicadorCodigo(c, nivel);
                // An expense of nature "D" with 300.00 is written as a debit and "D"; a revenue of
                // nature "C" with 500.00 is written as a credit and "R". Negative amounts on
                // either take the other pair.
                const bool debito = c.natureza == "D" ? v > 0 : v <= 0;
                esc_.Inicia("J150")
                    .Campo(codigo)
                    .Campo(ind)
                    .Numero(nivel)
                    .Campo(sup(nivel))
                    .Campo(descricao(c.descricao))
                    .ValorCampo(std::fabs(Arredondado(v, 2)))
                    .Campo(debito ? "D" : "C")
                    .Campo(debito ? "D" : "R")
                    .Campo("")
                    .Termina();
                if (ind[0] == 'T') superior[static_cast<size_t>(nivel) + 1] = codigo;
            }
        }
    }
    db::Tabela& e = *s_.TabEmpresas;
    std::string nome = TiraEspacos(e.Campo(cp::Empresas::Nome80).ComoTexto());
    if (nome.empty()) nome = TiraEspacos(e.Campo(cp::Empresas::Nome).ComoTexto());
    esc_.Inicia("J900")
        .Campo("TERMO DE ENCERRAMENTO")
        .Campo(TiraEspacos(c_.I030[0]))
        .Campo(TiraEspacos(c_.I030[1]))
        .Campo(nome)
        .CampoTotal()
        .Campo(sped::PrimeiroDia(mi, ano_))
        .Campo(sped::UltimoDia(mf, ano_))
        .Termina();
    // The signature fields share one array. Places 0 to 4 with 10 to 14 are the first signatory, 5
    // to 9 with 15 to 19 the second, 25 to 29 with 20 to 24 the J932 record, and 30 to 32 the
    // auditor. The places that hold a CPF or CNPJ are 1, 6, 26 and 31.
    const auto& j = c_.J930;
    // A CPF or CNPJ is written as its digits, however it was typed.
    auto campo = [&](int i) -> std::string {
        const std::string& t = j[static_cast<size_t>(i)];
        return i == 1 || i == 6 || i == 26 || i == 31 ? TiraEspacos(TiraPontuacao(t)) : t;
    };
    auto j930 = [&](int base, int extra, bool responsavel) {
        esc_.Inicia("J930");
        for (int i = 0; i < 5; ++i) esc_.Campo(campo(base + i));
        if (novo)
            for (int i = 0; i < 5; ++i) esc_.Campo(j[static_cast<size_t>(extra + i)]);
        esc_.Campo(responsavel ? "S" : "N").Termina();
    };
    if (!SignatarioEmBrancoEcd(c_, 0)) j930(0, 10, c_.Responsavel1);
    // The second signatory is written with "N" in the last field; the answer about the responsible
    // person belongs to the first alone.
    if (!SignatarioEmBrancoEcd(c_, 1)) j930(5, 15, false);
    if (SubstitutoInformadoEcd(c_)) {
        esc_.Inicia("J932");
        for (int i = 25; i <= 29; ++i) esc_.Campo(campo(i));
        if (novo)
            for (int i = 20; i <= 24; ++i) esc_.Campo(j[static_cast<size_t>(i)]);
        esc_.Termina();
    }
    if (AuditorInformadoEcd(c_)) esc_.Inicia("J935").Campo(campo(31)).Campo(j[30]).Campo(j[32]).Termina();
    esc_.FechaBloco('J');
}

// The pre-check over a loaded chart.
// `acima` (when given) receives the lines of accounts above the balance sheet's, which stop no
// file and are not in the answer.
int VerificaInterno(Sessao& s, const OpcoesVerificacaoEcd& o, const PlanoEcd& plano, RelatorioProcesso& rel,
                    InversoesEcd* inversoes, ControleExecucao* controle, int* acima = nullptr) {
    // The report's error count rises with each line written, warnings included. The answer is the
    // rise less the warnings, so that accounts above the balance sheet do not stop a file.
    const int antes = rel.Erros();
    int avisos = 0;
    auto linhaConta = [&](const std::string& conta, int numero, const std::string& detalhe = "") {
        rel.GravaLinha(conta + "\t\t\t\t" + TextoMsg(s, numero) + (detalhe.empty() ? "" : " (" + detalhe + ")"));
    };
    // The centre register; a centre without a name is told where the file would carry it.
    std::unordered_set<std::string> registro;
    const bool centrosNoArquivo = o.DescricoesCentros && plano.temSaldoCentros;
    if (db::Tabela* t = s.Fonte.TabCentros.get(); t && !t->Vazia())
        for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
            const std::string centro = t->Campo(cp::Centros::Centro).ComoTexto();
            // Filled whichever options are set, because the checks of accounts and of entries both
            // look centres up in it.
            registro.insert(centro);
            if (centrosNoArquivo && sped::VazioNoArquivo(t->Campo(cp::Centros::Descricao).ComoTexto()))
                rel.GravaLinha(centro + "\t\t\t\t" + TextoMsg(s, kMensagemCentroSemDescricao));
        }
    if (o.DescricoesContas)
        for (const auto& c : plano.contas)
            if (!c.marcada && sped::VazioNoArquivo(TiraAspas(c.descricao))) linhaConta(c.conta, kMensagemContaSemDescricao);

    if (o.Plano) {
        for (const auto& c : plano.contas) {
            if (c.marcada) continue;
            const int nivel = c.Nivel();
            const ContaEcd* pai = nullptr;
            if (c.conta.find('.') != std::string::npos) {
                pai = plano.Conta(c.Pai());
                if (!pai || pai->tipo != "S" || pai->marcada) {
                    linhaConta(c.conta, 5193, c.Pai());
                    // With the parent missing, synthetic no longer or marked, its nature is not
                    // compared below; the one problem would otherwise be told twice.
                    pai = nullptr;
                }
            }
            const double n = c.naturezaSped;
            const bool natValida = !c.naturezaSpedNula && (n == 1 || n == 2 || n == 3 || n == 4 || n == 5 || n == 9);
            // An account must have one of the known natures, and from level 3 down the same one as
            // its parent. Levels 1 and 2 may differ from theirs, which lets equity 03 stand below
            // liabilities 02.
            if (!natValida || (nivel >= 3 && pai && (pai->naturezaSpedNula || pai->naturezaSped != n)))
                linhaConta(c.conta, 5194, c.naturezaSpedNula ? std::string() : Format(n, "00"));
            else if (ContaAbaixoDosNiveisEcd(o.Livro, c.tipo, n, nivel))
                linhaConta(c.conta, 5199);
            if (c.PorCentro())
                for (const auto& r : c.centros)
                    if (!registro.count(r.centro)) linhaConta(c.conta, 1101, r.centro);
        }
        if (o.ContasAcimaDoBalanco)
            for (const ContaAcimaDoBalanco& a : ContasAcimaDoBalanco(plano)) {
                rel.GravaLinha(a.conta->conta + "\t\t\t\t" + TextoContaAcimaDoBalanco(s, a));
                ++avisos;
            }
    }
    if (acima) *acima = avisos;

    if (!o.Lancamentos) return rel.Erros() - antes - avisos;
    ContasDoPlano contas(plano);
    PercorreLancamentos(s, o.MesInicial, o.MesFinal, controle, [&](const LancamentoEcd& l, const std::vector<RateioLancamento>& rateios) {
        auto grava = [&](int numero, const std::string& detalhe) {
            rel.Grava(numero, l.registro, l.lote, l.mes, l.dia, TextoMsg(s, numero) + " (" + detalhe + ")");
        };
        const LancamentoVerificado v = LeLancamentoVerificado(*s.Fonte.TabLancamentos);
        // The entry is judged by the rules of the posting module against the chart held in memory.
        // A nonzero answer is the number of the message, and the switch picks the detail that
        // helps to find the fault: the debit account, the credit account, the side or the amount.
        const int r = VerificaLancamento(v, true, contas);
        if (r != 0) {
            std::string detalhe;
            switch (r) {
                case 1153: case 1155: case 10955: {
                    const ContaEcd* c = plano.Codigo(l.debite);
                    detalhe = c ? c->conta : std::to_string(l.debite);
                    break;
                }
                case 1154: case 1156: case 10956: {
                    const ContaEcd* c = plano.Codigo(l.credite);
                    detalhe = c ? c->conta : std::to_string(l.credite);
                    break;
                }
                case 10959: detalhe = "\"" + l.debCred + "\""; break;
                default: detalhe = Quantia(l.valor);
            }
            grava(r, detalhe);
            // A refused entry gets this one finding; its histories and splits are not looked at
            // until it is put right.
            return;
        }
        for (char lado : {'D', 'C'}) {
            if (lado == 'D' ? !TemDebito(l) : !TemCredito(l)) continue;
            const ContaEcd* conta = plano.Codigo(lado == 'D' ? l.debite : l.credite);
            if (o.Historico)
                ApontaHistoricoVazio(s, rel, lado, lado == 'D' ? o.Historico(l.hd1, l.hd2) : o.Historico(l.hc1, l.hc2),
                                     l.registro, l.lote, l.mes, l.dia, conta ? conta->conta : std::string());
            bool algum = false;
            for (const auto& x : rateios) {
                if (x.lado != lado) continue;
                algum = true;
                if (!registro.count(x.centro)) grava(1101, x.centro);
                // What follows belongs to the ECD alone. The flips are gathered past this point
                // too, so a caller that wants them must ask for these rules.
                if (!o.RegrasEcd) continue;
                if (x.valor < 0 && x.centro != "00.000") grava(1126, x.centro + "; " + Quantia(x.valor));
                if (conta && conta->PorCentro() && !conta->Centro(x.centro))
                    grava(5192, conta->conta + "; " + x.centro);
                // The amount is stored as positive. The key has an empty centre for an account not
                // kept by centre, which is how Periodo asks for such an account; with another key
                // the flip would be missed and the balances would disagree with the entries.
                if (x.valor < 0 && x.centro == "00.000" && inversoes && conta)
                    (*inversoes)[{conta->codigo, conta->PorCentro() ? x.centro : std::string(), l.mes}] += -x.valor;
            }
            // An account kept by centre needs a split on its side of the entry; without one, I250
            // would have an amount that none of the account's I155 lines could explain.
            if (o.RegrasEcd && !algum && conta && conta->PorCentro()) grava(5192, conta->conta);
        }
    });
    if (inversoes)
        for (auto& [chave, valor] : *inversoes) Arredonda(valor, 2);
    return rel.Erros() - antes - avisos;
}

// Goes from the cheap checks to the costly ones: settings and dates first, then the lock and the
// copy of the company's files, then the pre-check, and the output file last. Once the progress
// window and the report are open, each way out must close both, and once the writer is open a
// failed run must also discard the file.
ResultadoEcd ExecucaoEcd::Executa() {
    ResultadoEcd r;
    r.Arquivo = CaminhoArquivoEcd(s_, c_.Livro, c_.MesFinal);
    // Notes the message number, shows the message and gives back the result, so a refusal is one
    // return. Called without return, it shows a list and lets the next ones follow.
    auto fim = [&](int numero, const std::string& t1 = "", const std::string& t2 = "") {
        r.Mensagem = numero;
        Mostra(s_, numero, t1, t2);
        return r;
    };
    if (BaseSemCamposSped(s_)) return fim(1004);
    // What was typed is kept for the next run, unless the settings file would hold a "?" in place
    // of a character it lacks: then nothing is written, and the checks below name the field.
    const std::vector<std::string> fora = TextosForaDaConfiguracaoEcd(c_);
    if (fora.empty()) GravaConfiguracoes(s_, c_);
    if (c_.MesFinal < c_.MesInicial) return fim(1167);
    if (!PrimeiroLancamentoContabilizado()) return fim(1191);
    // Every field a person fills, from the window, its settings or the company register: the
    // empty ones, the numbers the authority would refuse and the other forms are told together, so
    // that one round of corrections is enough.
    const ApontamentosSped a = ConfereCamposSped(
        CamposEcd(c_, LeCadastroSped(s_), ano_, [this](const std::string& conta) { return ContaI015(conta); }));
    if (!a.Vazios.empty()) fim(5311, JuntaLinhas(a.Vazios));
    if (!a.Documentos.empty()) fim(5411, JuntaLinhas(a.Documentos));
    if (!a.Formas.empty()) fim(5470, JuntaLinhas(a.Formas));
    // The three lists above are shown one after another before the run ends, and the result keeps
    // the number of the last one shown.
    if (!a.Nenhum()) return r;
    if (!fora.empty()) return fim(kMensagemForaDaConfiguracao, JuntaLinhas(fora));
    // The type is clamped to 0 to 2 because it picks one of the three texts of the list.
    if (!TipoEcdConfereEcd(c_, ano_))
        return fim(5361, c_.Livro == 'S' ? "S. Escrituração SCP" : std::string(1, c_.Livro),
                   kTiposEcd[static_cast<size_t>(std::clamp(c_.SE[5], 0, 2))]);
    if (!NireConfereEcd(c_, ano_))
        return fim(5312, c_.SE[2] == 1 ? "1 = Possui NIRE" : "0 = Não Possui NIRE",
                   TiraEspacos(c_.I030[2]).empty() ? "está vazio" : "está preenchido (" + TiraEspacos(c_.I030[2]) + ")");
    r.Mensagem = 1219;
    if (Mostra(s_, 1219) != RespostaSim) return r;
    // Leaves the company table on the current company's row, which the opening and closing records
    // read later.
    if (!LocalizaEmpresa(s_, 1, s_.FonteAtual, "", false)) return r;
    if (ano_ != kAnoLeiauteEcd && !c_.ModoFCONT) {
        r.Mensagem = 5197;
        if (Mostra(s_, 5197, std::to_string(ano_)) != RespostaSim) return r;
    }
    PosicionaFonte(s_);
    grupos_ = TiraEspacos(s_.TabFontes->Campo(cp::Fontes::Grupos).ComoTexto());

    // One state of the books for the whole file: the run reads a copy of the company's files taken
    // here (data/CopiaEmpresa.h), under the company's writer lock so that no other long run is
    // half-way through them; the lock goes once the copy is taken, and other stations save on
    // meanwhile. The closings are read from the copy too: the station the run waited for may have
    // posted or unposted the closing batch, and I350 must match the "E" entries of the same file.
    TravaEscrita trava = TomaTravaEscrita(s_, controle_ ? &controle_->Parar : nullptr, controle_ != nullptr);
    if (!trava) {
        r.Mensagem = trava.Mensagem();
        return r;
    }
    // The year's sums-pending mark as stored, read now that no other long run can change it, and
    // before the copy (its first reading may write the company's marks).
    bool somatoriaPendente = false;
    try {
        somatoriaPendente = SomatoriaPendenteAno(s_, s_.FonteAtual, ano_, s_.MoedaAtual);
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
        r.Mensagem = -1;
        return r;
    }
    // Held until Executa returns, because the chart, the journal and the registers are read
    // through it up to the last block.
    const std::unique_ptr<CopiaEmpresa> copia = TomaCopiaEmpresa(s_, trava);
    if (!copia) {
        r.Mensagem = -1;
        return r;
    }
    // Asked of the copy and kept, so that the chart, the statements and the checks give the same
    // answer about the last month's closing for the whole run.
    existeApuracao_ = ExisteApuracaoEcd(s_, c_.MesFinal);
    ApuracoesDoPeriodo();
    // The balance sheet and the income statement (J100, J150) take the synthetic accounts' stored
    // figures, which a pending summing leaves out of step with the accounts below them: the file
    // would state totals that its own I155 lines contradict.
    if (Demonstracoes() && somatoriaPendente)
        return fim(kMensagemSomatoriaPendenteSped, "o balanço patrimonial e a D.R.E. da ECD (registros J100 e J150)");
    if (const auto data = EncerramentoSemApuracao(); !data.empty()) {
        std::string datas;
        for (const auto& [mes, dia] : apuracoes_)
            datas += (datas.empty() ? "" : ", ") + Format(dia, "00") + "/" + Format(mes, "00") + "/" + std::to_string(ano_);
        // A closing undone on a way's word is the likely cause: the way is named with the refusal.
        if (MostraRecusaArquivoNoCaminho(s_, TextoMsg(s_, 5360, data, datas.empty() ? "nenhuma" : datas))) {
            r.Mensagem = kMsgArquivoGeradoNoCaminho;
            return r;
        }
        return fim(5360, data, datas.empty() ? "nenhuma" : datas);
    }
    if (c_.DREUsuario && c_.Apuracao && c_.Livro != 'A' && existeApuracao_) {
        r.Mensagem = VerificaDRE();
        if (r.Mensagem) return r;
    }
    RelatorioProcesso relatorio(s_);
    relatorio_ = &relatorio;
    AbreProgresso(s_, 0, "Verificando lançamentos e plano de contas");
    try {
        plano_ = CarregaPlano(s_);
        relatorio.Abre(5190);
        OpcoesVerificacaoEcd o;
        o.MesInicial = c_.MesInicial;
        o.MesFinal = c_.MesFinal;
        o.Livro = c_.Livro;
        o.ContasAcimaDoBalanco = true;
        // Besides the findings, this call fills the flips, and so it must come before
        // MesesComSaldos and SaldosPeriodicos ask for any month's figures.
        r.Problemas = VerificaInterno(s_, o, plano_, relatorio, &inversoes_, controle_, &acimaDoBalanco_);
        r.Problemas += VerificaExecucao(relatorio);
    } catch (const Parada&) {
        FechaProgresso(s_);
        relatorio.Fecha(true);
        return fim(2319);
    }
    // Decided before the warnings are added to the count: they are shown in the number of
    // problems, but do not refuse the file.
    const bool recusado = r.Problemas > 0;
    // the accounts above the balance sheet's stand in the list beside the problems
    r.Problemas += acimaDoBalanco_;
    if (recusado) {
        FechaProgresso(s_);
        relatorio.Fecha(true);
        return fim(5191, std::to_string(r.Problemas));
    }
    if (!MesesComSaldos()) {
        FechaProgresso(s_);
        relatorio.Fecha(true);
        r.Mensagem = 5195;
        return r;
    }
    // 0000's IDENT_MF. "S" would need the balances in the functional currency (I020 and the
    // amounts of I155 and I355), which the system does not keep: the authority refuses such a
    // file, so the answer Yes ends the run before anything is written.
    if (ano_ > 2014 && !c_.ModoFCONT) {
        const int resposta = s_.Mensagens ? s_.Mensagens->MostraTextoFixo(kPerguntaMoedaFuncional, TipoMensagem::Pergunta,
                                                                          BotoesMensagem::SimNao, "", RespostaNao)
                                          : RespostaNao;
        if (resposta == RespostaSim) {
            FechaProgresso(s_);
            relatorio.Fecha(true);
            return fim(5410);
        }
    }
    if (!esc_.Abre(r.Arquivo)) {
        FechaProgresso(s_);
        relatorio.Fecha(true);
        return fim(204, "Arquivo: " + r.Arquivo.string() + "\r\nNão foi possível abrí-lo...");
    }
    try {
        Bloco0();
        BlocoIAbertura();
        PlanoECentros();
        SaldosPeriodicos();
        if (c_.Livro != 'B') {
            // The first pass writes the ordinary entries of the whole range and the second the
            // closings, so the "E" records come after the "N" ones.
            Lancamentos(1);
            Lancamentos(2);
        } else {
            BalanceteDiario();
        }
        SaldosResultado();
        esc_.FechaBloco('I');
        Progresso(93, "BLOCO J100 - Balanço Patrimonial");
        BlocoJ();
        // These two checks run once the blocks are written, as the second compares the totals that
        // BlocoJ gathered. Their findings go to the report and not to the file.
        naoEncerradas_ = ResultadosNaoEncerrados();
        balancoNaoFecha_ = BalancoNaoFecha();
        // Comes after the other blocks because block 9 gives the record totals of the whole file.
        esc_.GravaBloco9();
        Progresso(97, "BLOCO 9999 - Encerramento");
        // The last point at which a stop is honoured; after it the file is completed.
        if (controle_ && controle_->Parar) throw Parada{};
    } catch (const Parada&) {
        esc_.Descarta();
        FechaProgresso(s_);
        relatorio.Fecha(true);
        return fim(2319);
    } catch (const std::exception& e) {
        esc_.Descarta();
        FechaProgresso(s_);
        relatorio.Fecha(true);
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
        r.Mensagem = -1;
        return r;
    }
    r.Linhas = esc_.TotalLinhas();
    // The answer is kept and acted on further down, after the progress window and the report are
    // closed, so that a failure here leaves neither open.
    const bool ok = esc_.Conclui();
    Progresso(100, "Processo magnético concluído");
    FechaProgresso(s_);
    r.Problemas += diasDesiguais_ + naoEncerradas_ + balancoNaoFecha_;
    relatorio.Fecha(true);
    if (!ok) return fim(5315, r.Arquivo.string());
    r.Gerado = true;
    // the success text says what the error report holds
    std::vector<std::string> achados;
    if (diasDesiguais_ > 0) achados.emplace_back("há dias em que os débitos diferem dos créditos");
    if (naoEncerradas_ > 0) achados.emplace_back("há contas de resultado com saldo no dia de uma apuração que não as encerrou");
    if (acimaDoBalanco_ > 0)
        achados.emplace_back("há contas de nível 1 ou 2 declaradas fora do balanço patrimonial acima de contas dele");
    if (balancoNaoFecha_ > 0) achados.emplace_back("o balanço patrimonial (J100) não fecha");
    const std::string problemas = ListaComE(achados);
    // No finding gives 1220, unequal days alone give their own message, and the remaining cases
    // share a message that lists what was found. One finding of another kind, such as a balance
    // sheet that does not close, takes the shared one.
    const int gerado = achados.empty()                           ? 1220
                       : achados.size() == 1 && diasDesiguais_ > 0 ? 5200
                                                                 : kMensagemArquivoComProblemasEcd;
    // Over a year that holds entries or closings of a way back the file is not called done: its
    // last text says what is held and the way to finish it.
    const std::string proprio = gerado == 1220 ? std::string("Arquivo(s) gerado(s).") : TextoMsg(s_, gerado, problemas);
    if (MostraArquivoNoCaminho(s_, SubstitutaEcd(c_, ano_) ? TextoMsg(s_, kMensagemSubstitutaSemTermoEcd, proprio)
                                                           : proprio)) {
        r.Mensagem = kMsgArquivoGeradoNoCaminho;
        return r;
    }
    if (SubstitutaEcd(c_, ano_)) return fim(kMensagemSubstitutaSemTermoEcd, TextoMsg(s_, gerado, problemas));
    return fim(gerado, problemas);
}

}  // namespace

// Each half is cleaned and trimmed by itself and a space is put between them, so two empty lines
// give a single space and not an empty text. Whether a history is empty is therefore judged with
// VazioNoArquivo.
std::string HistoricoEcd(const std::string& linha1, const std::string& linha2) {
    return TiraEspacos(TiraAspas(linha1)) + " " + TiraEspacos(TiraAspas(linha2));
}

// Reports a blank history under the number of its side, 1132 for the debit and 1134 for the
// credit, and answers whether it did. The caller passes the text already joined in the way its own
// file writes it.
bool ApontaHistoricoVazio(Sessao& s, RelatorioProcesso& rel, char lado, const std::string& historico, long registro,
                          int lote, int mes, int dia, const std::string& conta) {
    // judged as the file writes it: a history of bars or tabs alone is written blank
    if (!sped::VazioNoArquivo(historico)) return false;
    const int numero = lado == 'D' ? 1132 : 1134;
    rel.Grava(numero, registro, lote, mes, dia, TextoMsg(s, numero) + " (" + conta + ")");
    return true;
}

// The name is made of the kind of book, three letters of the last month and the year. The first
// month is not in it, so two runs of the same form that end in the same month use the same path.
std::filesystem::path CaminhoArquivoEcd(const Sessao& s, char livro, int mesFinal) {
    std::string tipo;
    switch (livro) {
        case 'G': tipo = "DiarioCompleto"; break;
        case 'R': tipo = "DiarioResumido"; break;
        case 'A': tipo = "DiarioAuxiliar"; break;
        case 'B': tipo = "Balancete"; break;
        case 'S': tipo = "Escrituracao"; break;
        default: break;
    }
    // As the month list shows it: "Janeiro" ... "Dezembro".
    const std::string nome = NomeMesPortugues(mesFinal);
    const std::string mes = texto::Maiusculas(texto::Esquerda(nome, 1)) + texto::Meio(nome, 2, 2);
    return PastaEcd(s) / (tipo + "_" + mes + std::to_string(s.AnoAtual) + ".Txt");
}

// Year 2024, month 12, source 1 and currency 0 give "202412_001_0_DRE.TXT", so each source and
// currency has a statement file of its own.
std::filesystem::path CaminhoArquivoDRE(const Sessao& s, int ano, int mes) {
    return PastaEcd(s) / (std::to_string(ano) + Format(mes, "00") + "_" + Format(s.FonteAtual, "000") + "_" +
                          std::to_string(s.MoedaAtual) + "_DRE.TXT");
}

// Looks at the first account and at the current source's row: a null in one of these fields is
// taken as a base that does not have them filled yet. An empty chart passes the first test.
bool BaseSemCamposSped(Sessao& s) {
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("PrimaryKey");
    if (!p.Vazia()) {
        p.MoveFirst();
        if (p.Campo(cp::Plano::Aglutinacao).Nulo() || p.Campo(cp::Plano::ReferenciaPLC).Nulo()) return true;
    }
    PosicionaFonte(s);
    return s.TabFontes->Campo(cp::Fontes::EscrituracaoAuxiliar).Nulo() ||
           s.TabFontes->Campo(cp::Fontes::PossuiParticipante).Nulo();
}

// Lists the closing dates as month and day. The index keeps the entries of one date together, so
// comparing with the last one added is enough to list a date once, and the answer comes out in
// date order.
std::vector<std::pair<int, int>> ApuracoesDoPeriodoEcd(Sessao& s, int mesInicial, int mesFinal) {
    std::vector<std::pair<int, int>> r;
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("LoteMêsDia");
    if (t.Vazia()) return r;
    t.Seek(">=", {db::Valor(kLoteApuracaoEcd), db::Valor(mesInicial)});
    if (t.NoMatch()) return r;
    for (; !t.Eof(); t.MoveNext()) {
        const LancamentoEcd l = LeLancamento(t);
        if (l.lote != kLoteApuracaoEcd || l.mes > mesFinal) break;
        if (!l.contabilizado || l.marcado) continue;
        if (r.empty() || r.back() != std::make_pair(l.mes, l.dia)) r.emplace_back(l.mes, l.dia);
    }
    return r;
}

// Both the batch's cover and an entry in it must be found for the month; a cover alone does not
// count as a closing.
bool ExisteApuracaoEcd(Sessao& s, int mes) {
    return LocalizaCapaLote(s, 1, mes, kLoteApuracaoEcd, true) &&
           LocalizaLancamento(s, 4, 0, mes, 0, kLoteApuracaoEcd, true);
}

// Accepts a J150 line of ten fields between an opening and a closing bar, such as
// |J150|3.1|D|2|3|VENDAS|500,00|C|R||, where the tenth is empty. BlocoJ writes accepted lines
// field by field as they stand, so their form has to be settled here.
bool LinhaDREValida(const std::string& linha) {
    const std::string l = TiraEspacos(linha);
    if (l.size() < 2 || l.front() != '|' || l.back() != '|') return false;
    std::vector<std::string> f;
    std::string atual;
    for (size_t i = 1; i + 1 < l.size(); ++i) {
        if (l[i] == '|') {
            f.push_back(atual);
            atual.clear();
        } else {
            atual.push_back(l[i]);
        }
    }
    f.push_back(atual);
    if (f.size() != 10) return false;
    if (f[0] != "J150" || (f[2] != "T" && f[2] != "D") || (f[3] != "1" && f[3] != "2")) return false;
    const std::string& v = f[6];
    const auto virgula = v.find(',');
    // The amount needs a digit before the comma and two after it: in "500,00" the comma is at
    // place 3 of 6, which leaves the three characters required. Signs and thousands dots are
    // refused by the loop below.
    if (virgula == std::string::npos || virgula == 0 || v.size() - virgula != 3) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (i != virgula && (v[i] < '0' || v[i] > '9')) return false;
    if (f[7] != "D" && f[7] != "C") return false;
    if (f[8] != "D" && f[8] != "R") return false;
    return f[9].empty();
}

// A signatory is blank when both of its groups of five fields are: 0 to 4 with 10 to 14 for tab 0,
// and 5 to 9 with 15 to 19 otherwise. One filled field is enough to have the J930 record written.
bool SignatarioEmBrancoEcd(const ConfiguracaoEcd& c, int aba) {
    const int base = aba == 0 ? 0 : 5, extra = aba == 0 ? 10 : 15;
    for (int i = 0; i < 5; ++i)
        if (!TiraEspacos(c.J930[static_cast<size_t>(base + i)]).empty() ||
            !TiraEspacos(c.J930[static_cast<size_t>(extra + i)]).empty())
            return false;
    return true;
}

bool SubstitutoInformadoEcd(const ConfiguracaoEcd& c) {
    for (int i = 20; i <= 29; ++i)
        if (!TiraEspacos(c.J930[static_cast<size_t>(i)]).empty()) return true;
    return false;
}

bool SubstitutaEcd(const ConfiguracaoEcd& c, int ano) { return ano > 2012 && !c.ModoFCONT && c.SE[3] == 1; }

bool AuditorInformadoEcd(const ConfiguracaoEcd& c) {
    for (int i = 30; i <= 32; ++i)
        if (!TiraEspacos(c.J930[static_cast<size_t>(i)]).empty()) return true;
    return false;
}

bool TipoEcdConfereEcd(const ConfiguracaoEcd& c, int ano) {
    if (ano <= 2013 || c.ModoFCONT) return true;
    // The two answers must agree both ways: book "S" needs type 2, and type 2 needs book "S".
    // Years up to 2013 and the FCONT mode carry no type, so there is nothing to compare.
    return (c.Livro == 'S') == (c.SE[5] == 2);
}

bool NireConfereEcd(const ConfiguracaoEcd& c, int ano) {
    if (ano <= 2012 || c.ModoFCONT) return true;
    // The answer that the company has a NIRE and a filled number must go together: a 1 with an
    // empty number fails, and so does a number typed beside another answer.
    return (c.SE[2] == 1) == !TiraEspacos(c.I030[2]).empty();
}

// Loads a chart of its own for the call and gives no stop control, so the check runs to its end.
// The flips are gathered when the caller passes a map for them.
int VerificaEcd(Sessao& sessao, const OpcoesVerificacaoEcd& opcoes, RelatorioProcesso& relatorio, InversoesEcd* inversoes) {
    const PlanoEcd plano = CarregaPlano(sessao);
    return VerificaInterno(sessao, opcoes, plano, relatorio, inversoes, nullptr);
}

// A new object for each file, since the run keeps its counters and lists in its members.
ResultadoEcd GeraEcd(Sessao& sessao, const ConfiguracaoEcd& configuracao, ControleExecucao* controle) {
    ExecucaoEcd e(sessao, configuracao, controle);
    return e.Executa();
}

}  // namespace ledra
