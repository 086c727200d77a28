/*
 * Reads and writes batch covers through the session's shared recordset TabCapaLote: a row is first
 * made current by month and batch, then read or edited in place, so nothing may move the recordset
 * between those steps. Writes run inside a transaction begun with IniciaEscrita, and the row is
 * looked up within it, so what is changed is what is stored at that moment. A closed month found
 * there leaves as its own exception, and its message waits until the transaction is over.
 * InsercaoCapa keeps the batch numbers in use and the proposed number and day between calls, so
 * its checks and GravaNovaCapa work on the same state.
 */
#include "entries/CapasLote.h"

#include <cmath>
#include <ctime>
#include <exception>

#include "core/MesFechado.h"
#include "core/MesFechadoEscrita.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "data/Padroes.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "shell/JanelaPrincipal.h"

namespace ledra {

namespace {

namespace capa = db::campos::CapaLote;
namespace dsc = db::campos::Descricoes;

constexpr int kErroCapaZero = 3049;
constexpr int kComandoLoteZero = 37;
constexpr int kMensagemIndisponivel = 5000;
constexpr int kOpcaoPerguntaDelecao = 3;
// Upper limit, itself accepted, of the control value typed in the insertion dialog; cell edits do
// not consult it.
constexpr double kMaiorValorCapa = 999999999999.99;

// Without a message service the answer is RespostaOk, so a question that needs RespostaSim, as in
// MarcaCapasDelecao, counts as not confirmed.
int Mostra(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "",
           const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->MostraMensagem(numero, t1, t2, t3) : RespostaOk;
}

// A database error keeps its own number; any other exception is registered under 0 with its text.
void Reporta(Sessao& s, const std::exception& e) {
    int numero = 0;
    if (const auto* eb = dynamic_cast<const db::ErroBanco*>(&e)) numero = eb->numero;
    if (s.Erros) s.Erros->RegistraErro(numero, e.what());
}

// A null field reads as empty text, so a null status shows as "Ok" and a null deletion mark
// differs from both "S" and "N".
std::string Texto(const db::Valor& v) { return v.Nulo() ? std::string() : v.ComoTexto(); }

std::string Corta40(std::string_view texto) { return texto::Esquerda(texto, kTamanhoDescricaoCapa); }

// The whole number a typed text stands for: its leading number (decimal comma or point), rounded.
long NumeroDigitado(std::string_view texto) {
    // The comma is turned into a point before the number is read: "12,7" becomes 12.7 and then 13,
    // and the callers' range checks see the 13.
    const double v = NumeroInicial(PontoDecimal(TiraEspacos(texto)));
    return static_cast<long>(Arredondado(v, 0));
}

// On true the cover is the current row, which LeCapaAtual and GravaTotais rely on. The index is
// chosen on each call because Seek compares its keys with whichever index is current.
bool PosicionaCapa(Sessao& s, int mes, int lote) {
    db::Tabela& t = *s.Fonte.TabCapaLote;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(mes), db::Valor(lote)});
    return !t.NoMatch();
}

// Works on the current row, so the caller positions it first. The control value is left alone;
// only the figures derived from the entries change.
void GravaTotais(db::Tabela& t, const TotaisLote& totais, const std::string& situacao) {
    t.Edit();
    t.Define(capa::TotalDebito, db::Valor(totais.Debito));
    t.Define(capa::TotalCredito, db::Valor(totais.Credito));
    t.Define(capa::Situacao, db::Valor(situacao));
    t.Update();
}

// Runs `corpo` in one window's write: a failure is undone and rethrown (its handler reports it by
// RelataFalhaEscrita).
template <class F>
void EmTransacao(Sessao& s, F&& corpo) {
    // Opened before the body runs, so that whatever the body reads to decide on is read under the
    // same write that stores the result.
    db::Transacao transacao(*s.Conexao, IniciaEscrita);
    corpo();
    transacao.Confirma();
}

// A closed month met inside the transaction (MesFechadoNaEscrita): everything is undone, and the
// refusal shown once the transaction is over.
struct MesFechadoNaGravacao {
    // The message number to show, nonzero because JulgaMesFechado throws only then.
    int mensagem;
    bool soEsteMes;  // judged for the month alone: the refusal asks only for it
};

// The closed-month judgement at the start of a write's transaction (see MesFechadoNaEscrita).
void JulgaMesFechado(Sessao& s, bool soEsteMes, int mes) {
    // The thrown type does not derive from std::exception, so every function that calls this needs
    // a separate catch for it; a handler for std::exception alone would let it through.
    if (const int mensagem = MesFechadoNaEscrita(s, soEsteMes, mes)) throw MesFechadoNaGravacao{mensagem, soEsteMes};
}

}  // namespace

// Needs a current row. The fields are copied into plain values, so the result stays valid when the
// recordset moves on.
RegistroCapa LeCapaAtual(Sessao& sessao) {
    db::Tabela& t = *sessao.Fonte.TabCapaLote;
    RegistroCapa r;
    r.Mes = static_cast<int>(t.Campo(capa::Mes).ComoLong());
    r.Lote = static_cast<int>(t.Campo(capa::Lote).ComoLong());
    r.Descricao = Texto(t.Campo(capa::Descricao));
    r.Dia = static_cast<int>(t.Campo(capa::Dia).ComoLong());
    r.Valor = t.Campo(capa::Valor).ComoDouble();
    r.TotalDebito = t.Campo(capa::TotalDebito).ComoDouble();
    r.TotalCredito = t.Campo(capa::TotalCredito).ComoDouble();
    r.Situacao = Texto(t.Campo(capa::Situacao));
    r.Deletado = Texto(t.Campo(capa::Deletado));
    r.Partida = Texto(t.Campo(capa::Partida));
    return r;
}

std::optional<RegistroCapa> LeCapa(Sessao& sessao, int mes, int lote) {
    if (!PosicionaCapa(sessao, mes, lote)) return std::nullopt;
    return LeCapaAtual(sessao);
}

std::string TextoSituacaoCapa(const std::string& situacao) { return situacao == "A" ? "Aberto" : "Ok"; }
std::string TextoPartidaCapa(const std::string& partida) { return partida == "S" ? "Simples" : "Múltipla"; }

// ---- the cover editor ------------------------------------------------------------------------

std::vector<RegistroCapa> ListaCapasLote(Sessao& sessao, int mes) {
    std::vector<RegistroCapa> capas;
    try {
        // The second lookup runs only after CriaCapasLote succeeds, and confirms that the batch-0
        // cover is really there before the list is read.
        if (!LocalizaCapaLote(sessao, 1, mes, 0, true) &&
            !(CriaCapasLote(sessao, mes) && LocalizaCapaLote(sessao, 1, mes, 0, true))) {
            if (sessao.Erros) sessao.Erros->RegistraErro(kErroCapaZero, "");
            return capas;
        }
        db::Tabela& t = *sessao.Fonte.TabCapaLote;
        t.Index("PrimaryKey");
        // Only the month is given for an index of month and batch, which lands on the month's
        // first cover; the walk then follows batch order.
        t.Seek("=", {db::Valor(mes)});
        if (t.NoMatch()) return capas;
        for (; !t.Eof(); t.MoveNext()) {
            // The index keeps a month's covers together, so the first row of another month ends
            // the walk.
            if (t.Campo(capa::Mes).ComoLong() != mes) break;
            if (t.Campo(capa::Lote).ComoLong() > kMaiorLoteUsuario) continue;
            capas.push_back(LeCapaAtual(sessao));
        }
    } catch (const std::exception& e) {
        // A failure half way through is reported, and the covers read up to then are still
        // returned.
        Reporta(sessao, e);
    }
    return capas;
}

std::optional<std::vector<RegistroCapa>> SomatoriaCapas(Sessao& sessao, const std::vector<int>& lotes,
                                                        bool gravar, bool recusaMesFechado) {
    const int mes = sessao.MesAtual;
    if (recusaMesFechado && VerificaMesFechado(sessao, true, mes, false)) return std::nullopt;
    std::vector<RegistroCapa> r;
    try {
        EmTransacao(sessao, [&] {
            // Judged again inside the transaction: another station may have closed the month
            // since the check above, or while the transaction waited for its write.
            if (recusaMesFechado) JulgaMesFechado(sessao, true, mes);
            // The entries summed once the transaction holds the company: the totals written are
            // those of the entries as stored, also of one another station saved while this waited.
            // One batch is summed by itself; several share one walk of the month.
            std::map<int, TotaisLote> doMes;
            // With batch 5 alone, SomaLote is called for it; with 5 and 7, both totals come from
            // the single map filled by SomaLotesMes.
            const bool porMes = lotes.size() > 1;
            if (porMes) doMes = SomaLotesMes(sessao, mes);
            for (int lote : lotes) {
                // Checked before summing, so a batch without a cover costs no sum and leaves no
                // row in the answer.
                if (!PosicionaCapa(sessao, mes, lote)) continue;
                TotaisLote totais;
                if (porMes) {
                    auto it = doMes.find(lote);
                    // A batch absent from the map has no sums for the month and keeps the initial
                    // totals.
                    if (it != doMes.end()) totais = it->second;
                } else {
                    totais = SomaLote(sessao, mes, lote);
                    // Seeks the cover again so that it is the current row for the read and write
                    // below, whatever SomaLote did with the recordset.
                    PosicionaCapa(sessao, mes, lote);
                }
                RegistroCapa capa = LeCapaAtual(sessao);
                capa.TotalDebito = totais.Debito;
                capa.TotalCredito = totais.Credito;
                // The status weighs the new totals against the stored control value. It goes into
                // the copy too, so the caller sees recomputed figures even when gravar is false.
                capa.Situacao = SituacaoLote(sessao, totais, capa.Valor);
                if (gravar) GravaTotais(*sessao.Fonte.TabCapaLote, totais, capa.Situacao);
                r.push_back(std::move(capa));
            }
        });
    } catch (const MesFechadoNaGravacao& m) {
        MostraMensagemMesFechado(sessao, m.mensagem, mes, m.soEsteMes);
        return std::nullopt;
    } catch (const std::exception& e) {
        // The covers gathered so far are dropped along with the undone writes, so the caller never
        // receives totals that were not kept.
        RelataFalhaEscrita(sessao, e);
        return std::nullopt;
    }
    return r;
}

std::optional<std::vector<RegistroCapa>> MarcaCapasDelecao(Sessao& sessao, const std::vector<int>& lotes,
                                                           const std::string& marcaPrimeira) {
    const int mes = sessao.MesAtual;
    if (VerificaMesFechado(sessao, false, mes, false)) return std::nullopt;
    // Comes after the month check, so a closed month is announced even when no row is selected.
    if (lotes.empty()) return std::nullopt;
    // The first row decides for all: with marks S, N, S the new mark is "N", and only the first
    // and third covers are written.
    const std::string nova = marcaPrimeira == "S" ? "N" : "S";
    // Asked before the transaction opens, so the write is not held while the person decides.
    if (sessao.Opcionais[kOpcaoPerguntaDelecao] && Mostra(sessao, nova == "S" ? 88 : 89) != RespostaSim)
        return std::nullopt;
    std::vector<RegistroCapa> alteradas;
    try {
        EmTransacao(sessao, [&] {
            // Judged again inside the transaction: another station may have closed a month while
            // the question was open, or while the transaction waited for its write.
            JulgaMesFechado(sessao, false, mes);
            db::Tabela& t = *sessao.Fonte.TabCapaLote;
            for (int lote : lotes) {
                if (lote > kMaiorLoteUsuario || !PosicionaCapa(sessao, mes, lote)) continue;
                // Keeps unchanged covers out of the answer; a batch repeated in the selection is
                // also passed over the second time.
                if (Texto(t.Campo(capa::Deletado)) == nova) continue;
                t.Edit();
                t.Define(capa::Deletado, db::Valor(nova));
                t.Update();
                alteradas.push_back(LeCapaAtual(sessao));
            }
        });
    } catch (const MesFechadoNaGravacao& m) {
        MostraMensagemMesFechado(sessao, m.mensagem, mes, m.soEsteMes);
        return std::nullopt;
    } catch (const std::exception& e) {
        RelataFalhaEscrita(sessao, e);
        return std::nullopt;
    }
    return alteradas;
}

std::optional<RegistroCapa> GravaCelulaCapa(Sessao& sessao, int lote, int coluna, std::string_view digitado,
                                            bool reservados) {
    // The flag swaps the accepted range: 990 passes only without it and 991 only with it. A number
    // accepted here may still have no cover, which is found out inside the write.
    if (lote < 0 || (reservados ? lote <= kMaiorLoteUsuario : lote > kMaiorLoteUsuario) || coluna < 2 || coluna > 4)
        return std::nullopt;
    const std::string texto = TiraEspacos(digitado);
    const int mes = sessao.MesAtual;
    std::string descricao;
    int dia = 0;
    double valor = 0;
    switch (coluna) {
        case 2: descricao = Corta40(texto); break;
        case 3: {
            // Cutting to two characters makes "315" day 31 and "5/10" day 5. The name before :: is
            // looked up only among namespaces and types, so texto::Esquerda still reaches the
            // namespace although a local string is also called texto.
            dia = static_cast<int>(NumeroDigitado(texto::Esquerda(texto, 2)));
            if (dia < 1 || dia > sessao.DiasMesAtual) {
                Mostra(sessao, 84);  // said, as a control value refused is: the cell keeps its day
                return std::nullopt;
            }
            break;
        }
        // Column 4 is the only one that arrives here, given the check at the top. The text must be
        // accepted before ValorDigitado converts it.
        default:
            if (!ValorDigitadoAceito(texto)) {
                Mostra(sessao, 85);
                return std::nullopt;
            }
            valor = ValorDigitado(texto, 2);
            break;
    }
    // The cover found and written in one write: another station may have deleted it since the row
    // was drawn, or while the write waited for the company. A missing cover is told once the
    // write is over.
    db::Tabela& t = *sessao.Fonte.TabCapaLote;
    bool achou = false;
    try {
        db::Transacao transacao(*sessao.Conexao, IniciaEscrita);
        achou = PosicionaCapa(sessao, mes, lote);
        // When the cover is missing the transaction ends without Confirma; nothing has been
        // written by then.
        if (achou) {
            t.Edit();
            if (coluna == 2) t.Define(capa::Descricao, db::Valor(descricao));
            else if (coluna == 3) t.Define(capa::Dia, db::Valor(dia));
            else t.Define(capa::Valor, db::Valor(valor));
            t.Update();
            transacao.Confirma();
        }
    } catch (const std::exception& e) {
        // The recordset outlives this call, so an edit left pending by the failure is cancelled
        // before anyone else uses it. The transaction has already ended when this handler runs.
        if (t.EditMode() != 0) t.CancelUpdate();
        RelataFalhaEscrita(sessao, e);
        return std::nullopt;
    }
    if (!achou) {
        Mostra(sessao, 1377);
        return std::nullopt;
    }
    // The recordset still stands on the cover just written, so this answers the stored values.
    return LeCapaAtual(sessao);
}

std::optional<RegistroCapa> AplicaDescritivoCapa(Sessao& sessao, int lote, std::string_view retorno) {
    if (lote < 0 || lote > kMaiorLoteUsuario) return std::nullopt;
    // Trimmed first so that the character count starts at the "D": "D012Aluguel" gives "Aluguel",
    // while "D012" alone has no text and stops at the length check.
    const std::string escolha = TiraEspacos(retorno);
    if (texto::Comprimento(escolha) <= 4) return std::nullopt;
    const std::string descricao = Corta40(texto::Meio(escolha, 5));
    // As the cell's edit: the cover found and written in one write, a missing one told after it.
    db::Tabela& t = *sessao.Fonte.TabCapaLote;
    bool achou = false;
    try {
        db::Transacao transacao(*sessao.Conexao, IniciaEscrita);
        achou = LocalizaCapaLote(sessao, 1, sessao.MesAtual, lote, true);
        if (achou) {
            t.Edit();
            t.Define(capa::Descricao, db::Valor(descricao));
            t.Update();
            transacao.Confirma();
        }
    } catch (const std::exception& e) {
        if (t.EditMode() != 0) t.CancelUpdate();
        RelataFalhaEscrita(sessao, e);
        return std::nullopt;
    }
    if (!achou) {
        Mostra(sessao, 1118);
        return std::nullopt;
    }
    return LeCapaAtual(sessao);
}

bool AbreLancamentosLote(Sessao& sessao, int lote) {
    // The last argument is false here, unlike in the other lookups, and no message follows: the
    // lookup itself tells of a missing cover.
    if (!LocalizaCapaLote(sessao, 1, sessao.MesAtual, lote, false)) return false;
    // Set before the window is opened, so the window can find its batch there; it stays set even
    // if the opening fails.
    sessao.LoteAtual = lote;
    // Batch 0 has a command number of its own; the others are offset by 900, so batch 12 opens
    // with 912.
    const int n = lote == 0 ? kComandoLoteZero : 900 + lote;
    if (sessao.Principal && sessao.Principal->AbreEditor(n)) return true;
    Mostra(sessao, kMensagemIndisponivel);
    return false;
}

// ---- the batch status window -----------------------------------------------------------------

double SituacaoLoteCalculada::Diferenca() const { return std::fabs(RestaDebitar() - RestaCreditar()); }

SituacaoLoteCalculada CalculaSituacaoLote(Sessao& sessao, int lote, bool gravar) {
    SituacaoLoteCalculada r;
    const int mes = sessao.MesAtual;
    // Held in a lambda so that the same steps run either inside a write transaction or as a plain
    // read.
    auto calcula = [&] {
        r.Totais = SomaLote(sessao, mes, lote);
        // Located after the sum, so that the cover is the current row for the control value and
        // for GravaTotais.
        r.CapaEncontrada = LocalizaCapaLote(sessao, 1, mes, lote, true);
        if (r.CapaEncontrada) r.Controle = Arredondado(sessao.Fonte.TabCapaLote->Campo(capa::Valor).ComoDouble(), 2);
        // Without a cover the status is still worked out, against a control value of 0.
        const std::string situacao = SituacaoLote(sessao, r.Totais, r.Controle);
        r.Fechado = situacao == "F";
        if (gravar && r.CapaEncontrada) GravaTotais(*sessao.Fonte.TabCapaLote, r.Totais, situacao);
    };
    try {
        // The totals stored are summed inside the write's transaction, from the entries as stored
        // once it holds the company.
        if (gravar) EmTransacao(sessao, calcula);
        else calcula();
    } catch (const std::exception& e) {
        RelataFalhaEscrita(sessao, e);
        // Returns before the missing-cover message, so a failure is not also announced as a
        // missing cover. The fresh result discards figures that were only partly computed.
        return SituacaoLoteCalculada{};
    }
    if (!r.CapaEncontrada) Mostra(sessao, 1118);
    return r;
}

// ---- inserting covers ------------------------------------------------------------------------

int DiaHoje(Sessao& sessao) {
    if (sessao.RelogioSistema) {
        int ano = 0, mes = 0, dia = 0;
        // The clock gives a day serial whose fraction is the time; floor drops it, so 45000.75
        // counts as day 45000.
        DiaDeSerial(static_cast<long>(std::floor(sessao.RelogioSistema())), ano, mes, dia);
        return dia;
    }
    const std::time_t agora = std::time(nullptr);
    std::tm tm{};
    localtime_r(&agora, &tm);
    return tm.tm_mday;
}

InsercaoCapa::InsercaoCapa(Sessao& sessao, const std::vector<int>& lotesUsados)
    : s_(sessao), usados_(lotesUsados.begin(), lotesUsados.end()) {}

int InsercaoCapa::ProximoLoteLivre() {
    // Scans upwards from 1, so with 1, 2 and 4 in use the answer is 3. Batch 0 is never proposed.
    for (int i = 1; i <= kMaiorLoteUsuario; ++i)
        if (!usados_.count(i)) return i;
    Mostra(s_, 92, "999");
    return 0;
}

bool InsercaoCapa::Prepara() {
    Dia = DiaHoje(s_);
    // Keeps the proposal inside the active month: on the 31st, with a 30-day month active, the day
    // becomes 30. A month length of 0 leaves the day as it is.
    if (s_.DiasMesAtual > 0 && Dia > s_.DiasMesAtual) Dia = s_.DiasMesAtual;
    Numero = ProximoLoteLivre();
    return Numero != 0;
}

bool InsercaoCapa::ValidaNumeroLote(std::string_view texto) {
    const long n = NumeroDigitado(texto);
    if (n < 0 || n > kMaiorLoteUsuario) {
        Mostra(s_, 1375);
        return false;
    }
    // Asks the table and not usados_, so a cover another station created meanwhile is noticed too.
    // The range check above comes first, which keeps the narrowing to int within bounds.
    if (LocalizaCapaLote(s_, 1, s_.MesAtual, static_cast<int>(n), true)) {
        Mostra(s_, 1376, Format(static_cast<double>(n), "000"));
        return false;
    }
    // Assigned only after both checks, so a refused text leaves the earlier number in place;
    // ValidaDiaLote treats Dia the same way.
    Numero = static_cast<int>(n);
    return true;
}

bool InsercaoCapa::ValidaDiaLote(std::string_view texto) {
    const long d = NumeroDigitado(texto);
    if (d < 1 || d > s_.DiasMesAtual) {
        Mostra(s_, 84);
        return false;
    }
    Dia = static_cast<int>(d);
    return true;
}

bool InsercaoCapa::ValidaValorLote(std::string_view texto, double& valor) {
    if (!ValorDigitadoAceito(texto)) return false;
    const double v = ValorDigitado(texto, 2);
    // Written as a negated range so that a value that is not a number is refused as well. On
    // refusal the caller's valor is untouched.
    if (!(v >= 0 && v <= kMaiorValorCapa)) return false;
    valor = v;
    return true;
}

bool InsercaoCapa::ValidaDescritivoLote(std::string& texto) {
    const long c = NumeroDigitado(texto);
    // A number outside the range, such as 0 or 1000, is not taken as a code and stays as the
    // description's text.
    if (c >= 1 && c <= kMaiorLoteUsuario) {
        if (!LocalizaTexto(s_, 3, c, true)) return false;
        texto = Texto(s_.Fonte.TabDescricoes->Campo(dsc::Descricao));
    }
    texto = Corta40(texto);
    return true;
}

bool InsercaoCapa::GravaNovaCapa(const std::string& partida, double valor, const std::string& descricao) {
    const int mes = s_.MesAtual;
    // Numero is a public field and is 0 when Prepara found nothing free, so it is checked again
    // before writing.
    if (Numero < 1 || Numero > kMaiorLoteUsuario) {
        Mostra(s_, 1375);
        return false;
    }
    db::Tabela& t = *s_.Fonte.TabCapaLote;
    bool existe = false;
    try {
        db::Transacao transacao(*s_.Conexao, IniciaEscrita);
        // The editor refused a closed month before the dialog opened; another station may have
        // closed it while the dialog was open, or while this transaction waited for its write.
        JulgaMesFechado(s_, true, mes);
        // The search and the insertion share one transaction, so no other station's cover can slip
        // in between them.
        existe = PosicionaCapa(s_, mes, Numero);
        if (!existe) {
            t.AddNew();
            t.Define(capa::Mes, db::Valor(mes));
            t.Define(capa::Lote, db::Valor(Numero));
            t.Define(capa::Descricao, db::Valor(Corta40(descricao)));
            t.Define(capa::Dia, db::Valor(Dia));
            t.Define(capa::Valor, db::Valor(valor));
            t.Define(capa::TotalDebito, db::Valor(0.0));
            t.Define(capa::TotalCredito, db::Valor(0.0));
            // A new cover has no totals yet, so its status comes from empty totals against the
            // typed control value.
            t.Define(capa::Situacao, db::Valor(SituacaoLote(s_, TotaisLote{}, valor)));
            t.Define(capa::Deletado, db::Valor("N"));
            t.Define(capa::Partida, db::Valor(texto::Esquerda(partida, 1) == "S" ? "S" : "M"));
            t.Update();
            transacao.Confirma();
        }
    } catch (const MesFechadoNaGravacao& m) {
        // No pending row needs cancelling here, because the month is judged before AddNew.
        MostraMensagemMesFechado(s_, m.mensagem, mes, m.soEsteMes);
        return false;
    } catch (const std::exception& e) {
        if (t.EditMode() != 0) t.CancelUpdate();
        RelataFalhaEscrita(s_, e);
        return false;
    }
    if (existe) {
        // The number proved taken by someone else, so it is remembered and later proposals skip
        // it.
        usados_.insert(Numero);
        Mostra(s_, 1376, Format(static_cast<double>(Numero), "000"));
        return false;
    }
    usados_.insert(Numero);
    UltimoInserido = Numero;
    return true;
}

bool InsercaoCapa::ProximoAposGravar() {
    const int proximo = Numero + 1;
    // With 1, 2, 5 and 6 in use and 5 just written, 6 is taken, so the search restarts from 1 and
    // proposes 3.
    if (proximo > kMaiorLoteUsuario || usados_.count(proximo)) {
        const int livre = ProximoLoteLivre();
        // Numero keeps its old value when nothing is free, instead of becoming 0.
        if (livre == 0) return false;
        Numero = livre;
    } else {
        Numero = proximo;
    }
    return true;
}

}  // namespace ledra
