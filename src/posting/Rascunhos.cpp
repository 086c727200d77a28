/*
 * Turns draft rows into journal entries, either by walking a period in index order or by going
 * through a list of selected drafts. GeraLotesRascunho makes the early checks, takes the write
 * lock, reopens the tables and reads one draft at a time; Processa judges it, Divide works out the
 * centre rows of a side, and Escreve writes the entry and removes the draft. They share the
 * session's recordsets, so a lookup moves the row that later code reads, and TabRascunho must stay
 * on the draft from its reading to its removal. Each draft has an inner transaction within a
 * chunk's outer one.
 */
#include "posting/Rascunhos.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/UsuarioLancamento.h"
#include "core/Datas.h"
#include "core/MesFechado.h"
#include "core/Numeros.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/TravaEscrita.h"
#include "entries/Distribuicao.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

namespace {

namespace ras = db::campos::Rascunho;
namespace cras = db::campos::CentroRas;
namespace capa = db::campos::CapaLote;
namespace plano = db::campos::Plano;
namespace lan = db::campos::Lancamentos;
namespace clan = db::campos::CentrosLan;

using db::Valor;

// Drafts per transaction: each draft is a savepoint inside it.
constexpr long kRascunhosPorBloco = 500;

// One draft row copied out of the recordset, so that judging and writing it need no further reads
// of TabRascunho.
struct Rascunho {
    long registro = 0;
    int mes = 0, dia = 0, lote = 0;
    // Held as database values and handed to the entry unconverted; valorOriginal is the amount
    // that gets written.
    Valor documento, hstDebi1, hstDebi2, hstCred1, hstCred2, valorOriginal;
    long debite = 0, credite = 0;
    // The same amount as a number, used for the positive test and for the splits.
    double valor = 0;
    // Despite the names, these hold the side's split flag ("S" when it has rows in CentroRas), not
    // a centre code.
    std::string centroDebi, centroCred;
};

// Reads the current row and does not move it; the caller must already be on a draft.
Rascunho Le(const db::Tabela& t) {
    Rascunho r;
    r.registro = static_cast<long>(t.Campo(ras::Registro).ComoLong());
    r.mes = static_cast<int>(t.Campo(ras::Mes).ComoLong());
    r.dia = static_cast<int>(t.Campo(ras::Dia).ComoLong());
    r.lote = static_cast<int>(t.Campo(ras::Lote).ComoLong());
    r.documento = t.Campo(ras::Documento);
    r.debite = static_cast<long>(t.Campo(ras::Debite).ComoLong());
    r.hstDebi1 = t.Campo(ras::HstDebi1);
    r.hstDebi2 = t.Campo(ras::HstDebi2);
    r.credite = static_cast<long>(t.Campo(ras::Credite).ComoLong());
    r.hstCred1 = t.Campo(ras::HstCred1);
    r.hstCred2 = t.Campo(ras::HstCred2);
    r.valorOriginal = t.Campo(ras::Valor);
    r.valor = r.valorOriginal.ComoDouble();
    r.centroDebi = t.Campo(ras::CentroDebi).ComoTexto();
    r.centroCred = t.Campo(ras::CentroCred).ComoTexto();
    return r;
}

// Pads to at least two digits and never cuts: 7 gives "07", 12 stays "12".
std::string Dois(long long n) {
    std::string t = std::to_string(n);
    return t.size() < 2 ? "0" + t : t;
}
// The same for three digits: 7 gives "007".
std::string Tres(long long n) {
    std::string t = std::to_string(n);
    while (t.size() < 3) t = "0" + t;
    return t;
}
// Takes the month from the dd/mm/yyyy text: "15/03/2024" gives 3. Text of any other length gives
// 0.
int MesDe(long serial) {
    const std::string t = DataDeSerial(serial);
    return t.size() == 10 ? std::stoi(t.substr(3, 2)) : 0;
}
// Takes the day from the same text: "15/03/2024" gives 15.
int DiaDe(long serial) {
    const std::string t = DataDeSerial(serial);
    return t.size() == 10 ? std::stoi(t.substr(0, 2)) : 0;
}

// The split rows of one side to be written with the entry.
struct LadoDividido {
    // True makes Escreve flag this side of the entry "S".
    bool dividido = false;
    std::vector<std::pair<std::string, double>> linhas;  // centre, value
};

// Judges and writes drafts, one object for a whole run. It keeps references to the caller's
// session, parameters, options, report and callback, so all of these must outlive it.
class Geracao {
public:
    Geracao(Sessao& s, const ParametrosProcesso& p, const OpcoesFicha& o, RelatorioProcesso& rel,
            const std::function<void()>& apos)
        : s_(s), p_(p), o_(o), rel_(rel), apos_(apos) {}

    // Passado leaves the draft without a report line, Problema leaves it with one, Gerado means it
    // became an entry, and Fim tells the walk that no later draft can qualify.
    enum class Desfecho { Passado, Problema, Gerado, Fim };

    Desfecho Processa(const Rascunho& r);

    // Counts drafts whose inner transaction was committed. The chunk around them may still be
    // open, so a failure can take some of them back; GeraLotesRascunho keeps its own count of what
    // is final.
    long gerados = 0;
    std::string textoProgresso;

private:
    void Problema(int numero, const Rascunho& r) { rel_.Grava(numero, r.registro, r.lote, r.mes, r.dia); }
    // 0 or the problem of one side's split; fills the rows to write.
    int Divide(const Rascunho& r, int lado, long conta, const std::string& flag, LadoDividido& saida);
    void Escreve(const Rascunho& r, const std::string& ladoTexto, const LadoDividido& deb, const LadoDividido& cred);

    Sessao& s_;
    const ParametrosProcesso& p_;
    const OpcoesFicha& o_;
    RelatorioProcesso& rel_;
    const std::function<void()>& apos_;
};

// Works out the centre rows of one side (1 debit, 2 credit) without writing the entry. Returns 0
// or the message number to report, in which case the contents of `saida` must not be used.
int Geracao::Divide(const Rascunho& r, int lado, long conta, const std::string& flag, LadoDividido& saida) {
    const std::string letra = lado == 1 ? "D" : "C";
    saida = {};
    // Processa has already found this account, but its loop may have left TabPlano on the other
    // side's account, so it is sought again before the centre flag is read.
    if (!LocalizaConta(s_, Valor(conta), 3, true)) return lado == 1 ? 1153 : 1154;
    const bool contaComCentros = s_.Fonte.TabPlano->Campo(plano::FlagCentro).ComoTexto() == "S";
    std::vector<LinhaDistribuicao> fonte;
    if (flag == "S") {
        db::Tabela& cr = *s_.Fonte.TabCentroRas;
        cr.Index("PrimaryKey");
        // The key is the draft and the side letter; the loop then reads on while both still match,
        // which relies on the index keeping the rows of a side together.
        cr.Seek("=", {Valor(r.registro), Valor(letra)});
        if (!cr.NoMatch())
            for (; !cr.Eof() && cr.Campo(cras::Rascunho).ComoLong() == r.registro && cr.Campo(cras::Lado).ComoTexto() == letra; cr.MoveNext())
                fonte.push_back({cr.Campo(cras::Centro).ComoTexto(), "", 0, cr.Campo(cras::Valor).ComoDouble()});
        if (fonte.empty()) {
            // Flagged without rows: the whole value on the catch-all.
            if (!o_.SoCentroZero) return 1336;
            saida.linhas.emplace_back(CentroGeral, Arredondado(r.valor, 2));
        } else {
            // The split rules are applied to the draft's rows against its full value; a code other
            // than 0 is the problem to report.
            const ResultadoDistribuicao d = CalculaDistribuicao(OrigemDistribuicao::Grade, fonte, r.valor, o_);
            if (d.Codigo != 0) return d.Codigo;
            // Rows that round to 0.00 are dropped: 0.004 is left out, 0.006 rounds to 0.01 and
            // stays.
            for (const auto& l : d.Linhas)
                if (std::fabs(Arredondado(l.Valor, 2)) >= 0.005) saida.linhas.emplace_back(l.Centro, l.Valor);
        }
        saida.dividido = true;
    } else if (contaComCentros) {
        // The draft asks for no split but the account works with centres, so the whole value goes
        // to the catch-all centre.
        saida.linhas.emplace_back(CentroGeral, Arredondado(r.valor, 2));
        saida.dividido = true;
    }
    // Every centre is checked before anything is written for the entry, catch-all included.
    for (const auto& [centro, v] : saida.linhas) {
        (void)v;
        if (!LocalizaCentro(s_, centro, true) || !LocalizaSaldoCentro(s_, 1, conta, centro, true)) return 1129;
    }
    return 0;
}

// Writes the cover if needed, the entry and its centre rows, then removes the draft's rows and the
// draft. It must run inside the transaction opened by Processa, since a failure at any step is
// left to that rollback.
void Geracao::Escreve(const Rascunho& r, const std::string& ladoTexto, const LadoDividido& deb,
                      const LadoDividido& cred) {
    // Cover: created when missing ("Lote do Rascunho", zero totals, closed, several entries).
    if (!LocalizaCapaLote(s_, 1, r.mes, r.lote, true)) {
        db::Tabela& c = *s_.Fonte.TabCapaLote;
        c.AddNew();
        c.Define(capa::Mes, Valor(r.mes));
        c.Define(capa::Lote, Valor(r.lote));
        c.Define(capa::Descricao, Valor("Lote do Rascunho"));
        c.Define(capa::Dia, Valor(r.dia));
        c.Define(capa::Valor, Valor(0.0));
        c.Define(capa::TotalDebito, Valor(0.0));
        c.Define(capa::TotalCredito, Valor(0.0));
        c.Define(capa::Situacao, Valor("F"));
        c.Define(capa::Deletado, Valor("N"));
        // Processa refuses one-sided drafts on an "S" cover, so a cover made here with "M" goes on
        // taking them.
        c.Define(capa::Partida, Valor("M"));
        c.Update();
    }
    db::Tabela& lan = *s_.Fonte.TabLancamentos;
    lan.AddNew();
    lan.Define(lan::Mes, Valor(r.mes));
    lan.Define(lan::Dia, Valor(r.dia));
    lan.Define(lan::Lote, Valor(r.lote));
    lan.Define(lan::Documento, r.documento);
    // "D", "C" or "A" for both sides, the same text VerificaLancamento later expects to match the
    // accounts.
    lan.Define(lan::DebCred, Valor(ladoTexto));
    lan.Define(lan::Debite, Valor(r.debite));
    lan.Define(lan::HstDebi1, r.hstDebi1);
    lan.Define(lan::HstDebi2, r.hstDebi2);
    // "S" is written only with a split worked out by Divide. A draft flagged "S" on a side with no
    // account never went through Divide, so it becomes "N"; other flags are kept.
    lan.Define(lan::CentroDebi, Valor(deb.dividido ? "S" : (r.centroDebi == "S" ? "N" : r.centroDebi)));
    lan.Define(lan::Credite, Valor(r.credite));
    lan.Define(lan::HstCred1, r.hstCred1);
    lan.Define(lan::HstCred2, r.hstCred2);
    lan.Define(lan::CentroCred, Valor(cred.dividido ? "S" : (r.centroCred == "S" ? "N" : r.centroCred)));
    lan.Define(lan::Valor, r.valorOriginal);
    lan.Define(lan::Usuario, Valor(static_cast<double>(NumeroUsuario(s_.CodigoUsuario))));
    lan.Define(lan::Contabilizado, Valor("N"));
    lan.Define(lan::Deletado, Valor("N"));
    lan.Define(lan::Participante, Valor(0));
    lan.Define(lan::Texto19, Valor(""));
    lan.Update();
    const long numero = static_cast<long>(lan.UltimoContador());  // the number the insert returned
    db::Tabela& cl = *s_.Fonte.TabCentrosLancamento;
    // Links each centre row to the entry by its number and side letter; a side without a split has
    // no rows and adds nothing.
    for (const auto& [letra, lado] : {std::pair<const char*, const LadoDividido*>{"D", &deb}, {"C", &cred}})
        for (const auto& [centro, v] : lado->linhas) {
            cl.AddNew();
            cl.Define(clan::Lancamento, Valor(numero));
            cl.Define(clan::Lado, Valor(letra));
            cl.Define(clan::Centro, Valor(centro));
            cl.Define(clan::Valor, Valor(v));
            cl.Update();
        }
    // An exception thrown here undoes the entry just written, as the inner transaction is still
    // open.
    if (apos_) apos_();
    // The draft's split rows leave with it, whichever side they belong to.
    db::Tabela& cr = *s_.Fonte.TabCentroRas;
    cr.Index("PrimaryKey");
    // Seeks by draft alone, so both sides are found, and seeks afresh after each deletion instead
    // of relying on where Delete leaves the position.
    for (;;) {
        cr.Seek("=", {Valor(r.registro)});
        if (cr.NoMatch()) break;
        cr.Delete();
    }
    // The draft is the current row of its recordset (the walk's or the lookup's): deleted there,
    // the walk goes on with the row that followed it.
    s_.Fonte.TabRascunho->Delete();
}

// Judges one draft and, if nothing stands against it, writes it in its own transaction. All tests
// come before that transaction, so a refused draft never reaches Escreve.
Geracao::Desfecho Geracao::Processa(const Rascunho& r) {
    const bool porSelecao = p_.OpcaoLotes == 2;
    // A draft holds only day and month, so the session's year completes the date: day 5, month 3
    // starts as "05/03/". This test precedes the range tests, so a bad date is reported whatever
    // the draft's lot.
    const long serial = DataSerial(Dois(r.dia) + "/" + Dois(r.mes) + "/" + std::to_string(s_.AnoAtual));
    if (serial == 0) {
        Problema(10957, r);
        return Desfecho::Problema;
    }
    // The walk runs in month order, so a month past the last one ends it. A selection has no such
    // order and only passes the draft over.
    if (r.mes > MesDe(p_.DataFinal)) return porSelecao ? Desfecho::Passado : Desfecho::Fim;
    if (r.lote < p_.LoteInicial || r.lote > p_.LoteFinal) return Desfecho::Passado;
    // Days can fall outside the period in mid-walk, because the index puts lot before day: for
    // 10/03 to 20/03, lot 5 on day 25 is passed over while lot 6 on day 12 still counts. So this
    // must not end the walk.
    if (serial < p_.DataInicial || serial > p_.DataFinal) return Desfecho::Passado;
    // Written as a negation so that zero, negative and not-a-number values all fail.
    if (!(r.valor > 0)) {
        Problema(1139, r);
        return Desfecho::Problema;
    }
    if (r.lote < 0 || r.lote > 990) return Desfecho::Passado;
    // A period gets no check for closed months before the run, so its drafts are refused here one
    // by one.
    if (VerificaMesFechado(s_, false, r.mes, true)) {
        Problema(10967, r);
        return Desfecho::Problema;
    }
    std::string ladoTexto;
    bool linhaLado = false;
    // One row per side, so that a single loop tests both with their own message numbers.
    struct Lado {
        long conta;
        const Valor* historico;
        int inexistente, sintetica, marcada, semHistorico;
        char letra;
    };
    const Lado lados[2] = {{r.debite, &r.hstDebi1, 1153, 1155, 10955, 1132, 'D'},
                           {r.credite, &r.hstCred1, 1154, 1156, 10956, 1134, 'C'}};
    // Each side stops at its first problem, in the order missing, not analytic, marked, without
    // history. A Null deletion mark counts as not marked.
    for (const Lado& l : lados) {
        // A code below 1 means the side carries no account.
        if (l.conta < 1) continue;
        int problema = 0;
        if (!LocalizaConta(s_, Valor(l.conta), 3, true)) problema = l.inexistente;
        else if (s_.Fonte.TabPlano->Campo(plano::Tipo).ComoTexto() != "A") problema = l.sintetica;
        else if (!s_.Fonte.TabPlano->Campo(plano::Deletado).Nulo() && s_.Fonte.TabPlano->Campo(plano::Deletado).ComoTexto() != "N")
            problema = l.marcada;
        else {
            ladoTexto += l.letra;
            if (l.historico->ComoTexto().empty()) problema = l.semHistorico;
        }
        if (problema) {
            Problema(problema, r);
            // The return waits until after the next test, so a draft with the same missing account
            // on both sides gets 1153 and then 1396.
            linhaLado = true;
            break;
        }
    }
    // Two empty sides with code 0 are equal too and end here with 1396, not with 10959 below.
    if (r.debite == r.credite) {
        Problema(1396, r);
        return Desfecho::Problema;
    }
    if (linhaLado) return Desfecho::Problema;
    if (ladoTexto.empty()) {
        Problema(10959, r);
        return Desfecho::Problema;
    }
    // Both letters were collected ("DC"), which the journal writes as "A".
    if (ladoTexto.size() == 2) ladoTexto = "A";

    LadoDividido deb, cred;
    if (r.debite >= 1) {
        if (int n = Divide(r, 1, r.debite, r.centroDebi, deb)) {
            Problema(n, r);
            return Desfecho::Problema;
        }
    }
    if (r.credite >= 1) {
        if (int n = Divide(r, 2, r.credite, r.centroCred, cred)) {
            Problema(n, r);
            return Desfecho::Problema;
        }
    }
    // A cover of single entries takes no one-sided draft.
    if (LocalizaCapaLote(s_, 1, r.mes, r.lote, true) &&
        s_.Fonte.TabCapaLote->Campo(capa::Partida).ComoTexto() == "S" && (r.debite < 1 || r.credite < 1)) {
        Problema(10960, r);
        return Desfecho::Problema;
    }

    db::Conexao& con = *s_.Conexao;
    // Nested in the chunk's transaction, so a rollback here undoes this draft alone and keeps the
    // earlier ones of the chunk.
    con.BeginTrans();
    try {
        Escreve(r, ladoTexto, deb, cred);
        con.CommitTrans();
    } catch (...) {
        // A rollback that fails as well is ignored, so that the exception passed on is the one
        // that stopped the writing.
        try {
            con.Rollback();
        } catch (...) {
        }
        throw;
    }
    // Counted only after the commit, so a draft that failed is never included.
    ++gerados;
    textoProgresso = "Lançamento: Mês " + Dois(r.mes) + " : Lote " + Tres(r.lote);
    return Desfecho::Gerado;
}

}  // namespace

// Runs the whole job and returns its counts and message number. Early refusals return before any
// draft is touched; once the tables are reopened, both success and a caught failure go on to close
// the report, reopen the source and close the progress window.
ResultadoProcesso GeraLotesRascunho(Sessao& s, const ParametrosProcesso& p, const OpcoesFicha& opcoes,
                                    ControleExecucao* controle, const std::function<void()>& aposLancamento) {
    ResultadoProcesso resultado;
    const bool porSelecao = p.OpcaoLotes == 2;
    // Checks before anything is reopened or written.
    if (porSelecao) {
        // One closed month in the selection refuses the whole run. Months outside 1 to 12 are
        // skipped here and left to Processa's tests.
        for (const auto& [mes, registro] : p.RascunhosSelecionados) {
            (void)registro;
            if (mes >= 1 && mes <= 12 && VerificaMesFechado(s, false, mes, true)) {
                resultado.Mensagem = MensagemMesFechado(s, false, mes);
                MostraMensagemMesFechado(s, resultado.Mensagem, mes);
                return resultado;
            }
        }
    } else {
        db::Tabela& ras = *s.Fonte.TabRascunho;
        bool vazio = ras.Vazia();
        if (!vazio) {
            ras.Index("MêsLoteDia");
            // Start of the walk by month, lot and day: from 10/03 and lot 5 the key is 3, 5, 10.
            // Lower lots of later months still come up, and Processa passes them over.
            ras.Seek(">=", {Valor(MesDe(p.DataInicial)), Valor(p.LoteInicial), Valor(DiaDe(p.DataInicial))});
            vazio = ras.NoMatch();
        }
        if (vazio) {
            resultado.Mensagem = 202;
            apoio::Mostra(s, 202);
            return resultado;
        }
    }
    // Each return from here on must close the progress window first.
    AbreProgresso(s, 0, " ");
    // Held in a local variable so that it lasts until the function returns, after the source has
    // been reopened.
    const TravaEscrita trava = TomaTravaEscrita(s, controle ? &controle->Parar : nullptr);
    if (!trava) {
        resultado.Mensagem = trava.Mensagem();
        FechaProgresso(s);
        return resultado;
    }
    if (!AbreFonteExclusiva(s)) {
        resultado.Mensagem = 16;
        apoio::Mostra(s, 16);
        FechaProgresso(s);
        return resultado;
    }
    RelatorioProcesso relatorio(s);
    Geracao g(s, p, opcoes, relatorio, aposLancamento);
    db::Conexao& con = *s.Conexao;
    // True while a chunk transaction is open; the failure handler relies on it to know whether
    // there is one to end.
    bool emBloco = false;
    // Stays false only when an exception ended the loop; a stop asked for by the user still counts
    // as completed.
    bool concluido = false;
    long gravados = 0;  // the entries of the chunks committed
    try {
        db::Tabela& ras = *s.Fonte.TabRascunho;
        bool haCaminho = true;
        if (!porSelecao) {
            // The index and position are set again because the tables were reopened since the
            // first check.
            ras.Index("MêsLoteDia");
            ras.Seek(">=", {Valor(MesDe(p.DataInicial)), Valor(p.LoteInicial), Valor(DiaDe(p.DataInicial))});
            haCaminho = !ras.NoMatch();
        }
        // Taken before any draft is deleted, and at least 1 to avoid dividing by zero. It counts
        // the whole table, not just the range: 25 entries out of 200 drafts show as 12 percent.
        const double total = std::max<double>(1.0, static_cast<double>(ras.RecordCount()));
        relatorio.Abre();
        Cadencia cadencia;
        long noBloco = 0;
        size_t proximo = 0;
        for (;;) {
            Rascunho r;
            if (porSelecao) {
                if (proximo >= p.RascunhosSelecionados.size()) break;
                // Advances before the lookup, so a selected draft that no longer exists is passed
                // over without repeating the same position.
                const long registro = p.RascunhosSelecionados[proximo++].second;
                if (!LocalizaRascunho(s, 1, registro, 0, -1, 0, 0, 0, true)) continue;
                r = Le(*s.Fonte.TabRascunho);
            } else {
                if (!haCaminho || ras.Eof()) break;
                r = Le(ras);
            }
            // Opened only when there is a draft in hand, so no empty transaction is begun after
            // the last one.
            if (!emBloco) {
                con.BeginTrans();
                emBloco = true;
            }
            const Geracao::Desfecho d = g.Processa(r);
            if (d == Geracao::Desfecho::Fim) break;
            // Needed after a deletion as well as after a refusal. A selection finds its next draft
            // by lookup instead.
            if (!porSelecao) ras.MoveNext();
            // Only drafts turned into entries count towards the chunk; refused ones do not bring
            // the commit nearer.
            if (d == Geracao::Desfecho::Gerado && ++noBloco >= kRascunhosPorBloco) {
                con.CommitTrans();
                emBloco = false;
                noBloco = 0;
                gravados = g.gerados;
            }
            if (cadencia.Vez()) {
                AtualizaProgresso(s, std::floor(g.gerados / total * 100.0), g.textoProgresso);
                ProcessaEventos(s);
                // Stopping leaves the loop normally, so the entries of the open chunk are
                // committed below.
                if (controle && controle->Parar) {
                    resultado.Interrompido = true;
                    break;
                }
            }
        }
        if (emBloco) {
            // Cleared only once committed: a commit that fails leaves the chunk open, and the
            // failure's handler below must still end it.
            con.CommitTrans();
            emBloco = false;
        }
        concluido = true;
    } catch (const std::exception& e) {
        if (emBloco) {
            // The drafts turned before the failure stay turned; the one in hand was rolled back.
            // A chunk the engine undid (the disk failed) refuses its commit: none of it stays.
            try {
                con.CommitTrans();
                gravados = g.gerados;
            } catch (...) {
                try {
                    con.Rollback();
                } catch (...) {
                }
            }
        } else {
            // No chunk was open, so every entry counted so far is already committed.
            gravados = g.gerados;
        }
        if (!apoio::MostraParadaPorFalha(s, e, gravados > 0, apoio::Lancamentos(gravados)))
            apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
    // After a failure only entries known to be committed are counted, not those lost with a chunk.
    resultado.Processados = concluido ? g.gerados : gravados;
    resultado.Erros = relatorio.Erros();
    relatorio.Fecha(true);
    if (concluido) {
        AtualizaProgresso(s, 100, g.textoProgresso);
        s.ValorRetorno = 0;
        if (resultado.Interrompido) {
            resultado.Mensagem = 1213;
            apoio::Mostra(s, 1213);
            // The sign tells the caller about problems: 0.001 with report lines, -0.001 without.
            // It stays 0 when nothing was written.
            if (g.gerados > 0) s.ValorRetorno = resultado.Erros > 0 ? 0.001 : -0.001;
        } else if (resultado.Erros > 0) {
            resultado.Mensagem = 1405;
            apoio::Mostra(s, 1405, std::to_string(g.gerados), std::to_string(resultado.Erros));
            if (g.gerados > 0) s.ValorRetorno = 0.001;
        } else if (g.gerados > 0) {
            resultado.Mensagem = 1216;
            apoio::Mostra(s, 1216, std::to_string(g.gerados));
            s.ValorRetorno = -0.001;
        } else if (porSelecao) {
            resultado.Mensagem = 1216;
            apoio::Mostra(s, 1216, "0");
        }
    }
    // Also runs after a failure. An exception here is dropped so that the progress window is still
    // closed and the result returned.
    try {
        ReabreFonte(s);
    } catch (...) {
    }
    FechaProgresso(s);
    return resultado;
}

}  // namespace ledra
