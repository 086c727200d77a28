#include "entries/ComandosGrade.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CaminhoDeVolta.h"
#include "core/Textos.h"
#include "core/UsuarioLancamento.h"
#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/MesFechado.h"
#include "core/MesFechadoEscrita.h"
#include "core/Numeros.h"
#include "core/RetencaoNaGravacao.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Empresa.h"
#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "posting/VerificaLancamento.h"

namespace ledra::grade {

namespace {

namespace lan = db::campos::Lancamentos;

db::Tabela& Lan(Sessao& s) { return *s.Fonte.TabLancamentos; }

std::string Texto(const db::Valor& v) { return v.Nulo() ? std::string() : v.ComoTexto(); }

void Mostra(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "", const std::string& t3 = "") {
    if (s.Mensagens) s.Mensagens->MostraMensagem(numero, t1, t2, t3);
}

bool Sim(Sessao& s, int numero, const std::string& t1 = "") {
    if (!s.Mensagens) return true;
    return s.Mensagens->MostraMensagem(numero, t1) == RespostaSim;
}

void Registra(Sessao& s, const std::exception& e) {
    int numero = 0;
    if (auto* eb = dynamic_cast<const db::ErroBanco*>(&e)) numero = eb->numero;
    if (s.Erros) s.Erros->RegistraErro(numero, e.what());
}

// The target cover of a transfer not found inside its transaction: undone, then told.
struct CapaNaoEncontrada {};

// A closed month met inside a command's transaction (MesFechadoNaEscrita): the transaction is
// undone, and the message shown once it is.
struct MesFechadoNaGravacao {
    int mensagem;
    int mes = 0;             // the month judged (0: the active one)
    bool soEsteMes = false;  // judged for that month alone: the refusal asks only for it
};

// The command's transaction: rolled back unless committed. A start refused (another station
// holding the company's write past the wait) is told here and leaves it not begun: the command
// then ends as a failed write, nothing changed. A commit that fails (another station still reading
// the company past the wait) leaves the transaction open: it is still this guard's to undo, or
// every later write of this station would go into it and never be committed, and every other
// station's write would wait for it.
class Transacao {
public:
    explicit Transacao(Sessao& s)
        : con_(*s.Conexao), nivel_(con_.NivelTransacao()), aberta_(ComecaEscrita(s, con_) == 0) {}
    bool Iniciada() const { return aberta_; }
    ~Transacao() {
        if (aberta_) {
            try {
                con_.DesfazAte(nivel_);
            } catch (...) {
            }
        }
    }
    void Confirma() {
        con_.CommitTrans();
        aberta_ = false;
    }
    // Undoes the transaction (and whatever was begun inside it) when it is still open.
    void Desfaz() {
        if (!aberta_) return;
        aberta_ = false;
        con_.DesfazAte(nivel_);
    }

private:
    db::Conexao& con_;
    int nivel_;  // the connection's level before the command began
    bool aberta_;
};

// A failure of a command, remembered while its transaction is open and reported once it is over:
// the error reporter's box would keep every other station's write waiting while it is up.
class FalhaLembrada {
public:
    void Lembra(const std::exception& e) {
        if (houve_) return;
        houve_ = true;
        const auto* eb = dynamic_cast<const db::ErroBanco*>(&e);
        numero_ = eb ? eb->numero : 0;
        texto_ = e.what();
    }
    bool Houve() const { return houve_; }
    void Relata(Sessao& s) const {
        if (houve_ && s.Erros) s.Erros->RegistraErro(numero_, texto_);
    }

private:
    bool houve_ = false;
    int numero_ = 0;
    std::string texto_;
};

// A command's failure: its transaction undone first, then reported.
void Falha(Sessao& s, Transacao& tr, const std::exception& e) {
    if (Lan(s).EditMode()) Lan(s).CancelUpdate();
    try {
        tr.Desfaz();
    } catch (...) {
        // the failure that brought us here is the one worth reporting
    }
    Registra(s, e);
}

// A closed month met inside a command's transaction: the transaction undone first, then the refusal
// shown, so that no box stays open while the company's files are held.
void Recusa(Sessao& s, Transacao& tr, const MesFechadoNaGravacao& m) {
    FalhaLembrada falha;
    try {
        tr.Desfaz();
    } catch (const std::exception& e) {
        falha.Lembra(e);
    }
    falha.Relata(s);
    MostraMensagemMesFechado(s, m.mensagem, m.mes, m.soEsteMes);
}

// Whether the journal's current entry, of month `mes`, stands in a closed month for a change of
// its participant: the entries after the closing (batch 995) are typed and changed in a closed
// month, as their batch's grid does.
bool NoMesFechado(Sessao& s, long long mes) {
    return mes >= 1 && mes <= 12 && s.MesesFechados[static_cast<size_t>(mes)] &&
           Lan(s).Campo(lan::Lote).ComoLong() != 995;
}

// One entry's writes, as a savepoint of the command's transaction.
template <typename F>
void PorLancamento(Sessao& s, F&& f) {
    db::Conexao& con = *s.Conexao;
    con.BeginTrans();
    try {
        f();
        con.CommitTrans();
    } catch (...) {
        if (Lan(s).EditMode()) Lan(s).CancelUpdate();
        con.Rollback();
        throw;
    }
}

// Pumps the events at most every 50 ms during a long command.
class Bomba {
public:
    explicit Bomba(Sessao& s) : s_(s), ultimo_(std::chrono::steady_clock::now()) {}
    void Passo() {
        auto agora = std::chrono::steady_clock::now();
        if (agora - ultimo_ >= std::chrono::milliseconds(50)) {
            ProcessaEventos(s_);
            ultimo_ = agora;
        }
    }

private:
    Sessao& s_;
    std::chrono::steady_clock::time_point ultimo_;
};

template <typename F>
void PorLinha(const GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas, F&& f) {
    const long n = grade.LinhasPagina(pagina);
    for (const FaixaLinhas& fx : faixas) {
        const long a = std::max(1L, fx.Inicio), b = std::min(n, fx.Fim);
        for (long r = a; r <= b; ++r)
            if (!f(r)) return;
    }
}

// The first row of the first range, clipped (0 when there is none).
long PrimeiraLinha(const GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas) {
    if (faixas.empty()) return 0;
    const long n = grade.LinhasPagina(pagina);
    const long r = std::max(1L, faixas.front().Inicio);
    return r <= n && r <= faixas.front().Fim ? r : 0;
}

size_t TamanhoCampo(int catalogo, int posicao) {
    const db::DefTabela* t = db::CatalogoTabelas(catalogo);
    if (!t || posicao >= static_cast<int>(t->campos.size())) return 255;
    const int tam = t->campos[static_cast<size_t>(posicao)].tamanho;
    return tam > 0 ? static_cast<size_t>(tam) : 255;
}

// The first `n` characters (not bytes) of a UTF-8 text.
std::string Caracteres(const std::string& t, size_t n) {
    size_t i = 0, c = 0;
    while (i < t.size() && c < n) {
        const unsigned char b = static_cast<unsigned char>(t[i]);
        size_t passo = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        i += passo;
        ++c;
    }
    return t.substr(0, std::min(i, t.size()));
}

std::string Conta(long n) { return n == 0 ? "zero" : std::to_string(n); }

}  // namespace

void PreencheNulos(Sessao& s) {
    db::Tabela& t = Lan(s);
    auto nulo = [&](int p) { return t.Campo(p).Nulo(); };
    for (int p : {lan::Documento, lan::HstDebi1, lan::HstDebi2, lan::HstCred1, lan::HstCred2, lan::Texto19})
        if (nulo(p)) t.Define(p, db::Valor(""));
    if (nulo(lan::DebCred)) t.Define(lan::DebCred, db::Valor("A"));
    for (int p : {lan::Debite, lan::Credite, lan::Valor, lan::Participante})
        if (nulo(p)) t.Define(p, db::Valor(0));
    for (int p : {lan::CentroDebi, lan::CentroCred, lan::Contabilizado, lan::Deletado})
        if (nulo(p)) t.Define(p, db::Valor("N"));
    if (nulo(lan::Usuario)) t.Define(lan::Usuario, db::Valor(static_cast<double>(NumeroUsuario(s.CodigoUsuario))));
}

// ---- marking

long MarcaLinhasDelecao(Sessao& s, GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas,
                        long linhaAtual, int lote) {
    const bool mes = grade.Tipo() == TipoGrade::Mes;
    bool marcar;
    if (mes) {
        if (VerificaMesFechado(s, true, 0, false)) return 0;
        const long r = PrimeiraLinha(grade, pagina, faixas);
        if (!r) return 0;
        marcar = grade.Linha(pagina, r).Deletado != "S";
    } else {
        if (linhaAtual < 1 || linhaAtual > grade.LinhasPagina(pagina)) return 0;
        marcar = !grade.Linha(pagina, linhaAtual).Marcada();
        if (lote != 995 && VerificaMesFechado(s, false, 0, false)) return 0;
    }
    if (s.Opcionais[3] && !Sim(s, marcar ? 88 : 89)) return 0;
    const std::string alvo = marcar ? "S" : "N";
    long alterados = 0;
    // the posted entries the marking passed over: the person is told why they stay
    long contabilizados = 0, umContabilizado = 0;
    Bomba bomba(s);
    Transacao tr(s);
    if (!tr.Iniciada()) return 0;
    // Judged again once the transaction holds the company: another station may have closed the
    // month while the question was open, or while the transaction waited for its write.
    int recusa = 0;
    try {
        if (mes) recusa = MesFechadoNaEscrita(s, true, 0);
        else if (lote != 995) recusa = MesFechadoNaEscrita(s, false, 0);
    } catch (const std::exception& e) {
        Falha(s, tr, e);
        return 0;
    }
    if (recusa) {
        Recusa(s, tr, {recusa, 0, mes});
        return 0;
    }
    // An entry that cannot be written ends the loop; the entries marked before it stay, and its
    // failure is told once they are committed.
    FalhaLembrada falha;
    try {
        PorLinha(grade, pagina, faixas, [&](long r) {
            bomba.Passo();
            if (!LocalizaLancamento(s, 1, grade.Linha(pagina, r).Registro, 0, 0, 0, true)) return true;
            db::Tabela& t = Lan(s);
            const std::string deletado = Texto(t.Campo(lan::Deletado));
            const bool contabilizado = Texto(t.Campo(lan::Contabilizado)) == "S";
            if (marcar && deletado != "S" && contabilizado) {
                if (++contabilizados == 1) umContabilizado = grade.Linha(pagina, r).Registro;
                return true;
            }
            if (marcar && deletado == "S") return true;
            if (!marcar && (deletado == "N" || (mes && contabilizado))) return true;
            PorLancamento(s, [&] {
                t.Edit();
                PreencheNulos(s);
                t.Define(lan::Deletado, db::Valor(alvo));
                t.Update();
            });
            grade.AtualizaDados(s, pagina, r);
            EstiloLinha& e = grade.Linha(pagina, r).Estilo;
            for (int c = 2; c <= 9; ++c) {
                e.Tachado[c] = marcar;
                e.Cor[c] = marcar ? COR_VERMELHA : COR_AZUL;
            }
            ++alterados;
            return true;
        });
    } catch (const std::exception& e) {
        falha.Lembra(e);
    }
    try {
        tr.Confirma();
    } catch (const std::exception& e) {
        Falha(s, tr, e);
        return -2;
    }
    falha.Relata(s);
    ProcessaEventos(s);
    if (contabilizados == 1) Mostra(s, MSG_CONTABILIZADO_NAO_MARCADO, ComZeros(umContabilizado, 6));
    else if (contabilizados > 1) Mostra(s, MSG_CONTABILIZADOS_NAO_MARCADOS, std::to_string(contabilizados));
    return alterados;
}

// ---- posting

namespace {

// The entries of batch 995 a posting command passed over, or held, as the hold has them: one box,
// each entry named with its closing and how it comes back.
void MostraRetidos(Sessao& s, const std::vector<RetencaoNaGravacao>& retidos) {
    if (retidos.empty() || !s.Mensagens) return;
    if (retidos.size() == 1) {
        const RetencaoNaGravacao& r = retidos.front();
        s.Mensagens->MostraMensagem(r.Mensagem, r.Texto1, r.Texto2, r.Texto3);
        return;
    }
    std::string texto;
    for (const RetencaoNaGravacao& r : retidos) texto += (texto.empty() ? "" : "\r\n\r\n") + r.Texto(s);
    s.Mensagens->MostraMensagem(10901, texto);
}

}  // namespace

long ContabilizaLinhas(Sessao& s, GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas,
                       long linhaAtual, int lote, bool fichaAberta) {
    const bool mes = grade.Tipo() == TipoGrade::Mes;
    bool contabilizar;
    if (mes) {
        const long r = PrimeiraLinha(grade, pagina, faixas);
        if (!r) return -1;
        contabilizar = !grade.Linha(pagina, r).Contabilizada();
    } else {
        if (linhaAtual < 1 || linhaAtual > grade.LinhasPagina(pagina)) return -1;
        contabilizar = !grade.Linha(pagina, linhaAtual).Contabilizada();
        if (contabilizar && fichaAberta) {
            Mostra(s, 1457);
            return -1;
        }
    }
    if (!(lote == 995 && !mes) && VerificaMesFechado(s, false, 0, false)) return -1;
    if (s.Opcionais[4] && !Sim(s, contabilizar ? 1145 : 1146)) return -1;
    std::vector<long> linhas;  // the selection's rows, in order
    PorLinha(grade, pagina, faixas, [&](long r) {
        linhas.push_back(r);
        return true;
    });
    long alterados = 0;
    // The entries of batch 995 a way back holds, passed over, and those held now (in a month whose
    // closing is held undone): told once the command is over, each run's once it is committed.
    std::vector<RetencaoNaGravacao> retidos;
    Bomba bomba(s);
    // The command's transaction is one posting run, as the processing window's, in a single chunk:
    // each entry's flag is written once its plan passed (a refused entry leaves nothing), and the
    // amounts of every entry go into the balances once per row when the loop ends. A run that
    // cannot write them is over with nothing of it kept, and so is the command. (A savepoint of
    // its own inside another transaction would copy every page it touches once more.)
    // The posting tells nothing while the run's transaction is open: an entry it refuses (1390,
    // 1391, or another failure) ends the run, which is committed with the entries before it; the
    // refusal is told then, and a new run goes on with the next row (Cancel to 1391 ends the
    // command there, as it would have ended the run).
    // The lookups of the chart are the session's, kept for the next command (the next page).
    for (size_t proxima = 0;;) {
        const bool primeira = proxima == 0;
        const float nivelErro = s.NivelErroSaldos;  // the answer to the last 1391, which a new run clears
        std::unique_ptr<ExecucaoSaldos> execucao;
        try {
            execucao = std::make_unique<ExecucaoSaldos>(s, std::numeric_limits<long>::max(), true, IniciaEscrita);
            if (!primeira) s.NivelErroSaldos = nivelErro;
        } catch (const std::exception& e) {
            // The run's transaction did not start (another station holding the company's write
            // past the wait): nothing more changed, the command is over.
            RelataFalhaEscrita(s, e);
            return -2;
        }
        // Judged again once the run's transaction holds the company: another station may have
        // closed the month while the question was open, while the transaction waited for its
        // write, or while the refusal of an earlier run was shown.
        int recusa = 0;
        FalhaLembrada falha;
        try {
            if (!(lote == 995 && !mes)) recusa = MesFechadoNaEscrita(s, false, 0);
        } catch (const std::exception& e) {
            falha.Lembra(e);
        }
        if (recusa || falha.Houve()) {
            execucao.reset();  // undone: nothing of this run was written
            falha.Relata(s);
            if (recusa) MostraMensagemMesFechado(s, recusa, 0);
            return !primeira ? alterados : recusa ? -1 : -2;
        }
        // The check's accounts: each read once by its key, or the whole chart at once when the
        // selection could name about as many accounts as the chart holds.
        std::unique_ptr<ConsultaContas> contas;
        bool execucaoPerdida = false;
        FalhaSaldos recusada;  // the entry the posting refused (numero 0: none)
        std::vector<RetencaoNaGravacao> retidosNaExecucao;
        try {
            if (s.Fonte.TabPlano && 2 * static_cast<long>(linhas.size()) >= s.Fonte.TabPlano->RecordCount())
                contas = std::make_unique<ContasEmMemoria>(s);
            else
                contas = std::make_unique<ContasLembradas>(s);
            for (; proxima < linhas.size(); ++proxima) {
                const long r = linhas[proxima];
                bomba.Passo();
                if (!LocalizaLancamento(s, 1, grade.Linha(pagina, r).Registro, 0, 0, 0, true)) continue;
                db::Tabela& t = Lan(s);
                if (t.Campo(lan::Mes).ComoLong() != s.MesAtual) continue;
                const bool contabilizado = Texto(t.Campo(lan::Contabilizado)) == "S";
                if (contabilizado == contabilizar) continue;
                // The check moves only the chart: the journal stays on the entry. It comes before
                // the hold, as in the posting process: an entry held to be posted must be one the
                // posting unit takes when its closing brings it back.
                if (VerificaLancamento(LeLancamentoVerificado(t), contabilizar, *contas) != 0) continue;
                if (contabilizar) {
                    RetencaoNaGravacao retencao = JulgaRetencao(s, true);
                    if (retencao.Retido) {
                        retidosNaExecucao.push_back(std::move(retencao));
                        continue;
                    }
                }
                execucaoPerdida = true;  // the run raises only when it is over
                FalhaSaldos f;
                const bool ok = execucao->Contabiliza(contabilizar, ModoSaldos::Silencioso, &f);
                execucaoPerdida = false;
                if (!ok) {
                    recusada = f;
                    if (!recusada.numero) recusada.numero = db::ERRO_GERAL;
                    ++proxima;
                    break;
                }
                grade.AtualizaDados(s, pagina, r);
                EstiloLinha& e = grade.Linha(pagina, r).Estilo;
                const long cor = contabilizar ? COR_PRETA : COR_AZUL;
                for (int c = 1; c <= (mes ? 10 : 9); ++c) e.Cor[c] = cor;
                if (!mes) e.NegritoValor = contabilizar;
                ++alterados;
            }
        } catch (const std::exception& e) {
            falha.Lembra(e);
        }
        if (execucaoPerdida) {
            // The run undid its chunk before it raised: nothing of it is kept.
            falha.Relata(s);
            return -2;
        }
        try {
            execucao->Conclui();
        } catch (const std::exception& e) {
            execucao.reset();
            falha.Relata(s);
            Registra(s, e);
            return -2;
        }
        execucao.reset();
        for (RetencaoNaGravacao& r : retidosNaExecucao) retidos.push_back(std::move(r));
        ProcessaEventos(s);
        falha.Relata(s);
        if (falha.Houve() || !recusada.numero) break;
        // As the posting unit tells it when it may: its message (1390, 1391), or the error report.
        if (recusada.mensagem) {
            const int resposta = s.Mensagens ? s.Mensagens->MostraMensagem(recusada.mensagem, recusada.texto1,
                                                                           recusada.texto2, "")
                                             : RespostaOk;
            if (recusada.mensagem == 1391) s.NivelErroSaldos = static_cast<float>(resposta);
            if (recusada.mensagem == 1391 && resposta == 2) break;
        } else if (s.Erros) {
            s.Erros->RegistraErro(recusada.numero, recusada.texto);
        }
        if (proxima >= linhas.size()) break;
    }
    MostraRetidos(s, retidos);
    return alterados;
}

// ---- in-grid edits

int RecusaInicioEdicao(const GradeLancamentos& grade, long linha, int coluna, bool modoEdicao) {
    if (!modoEdicao) return 1395;
    if (linha < 1 || linha > grade.LinhasPagina(1)) return -1;
    const LinhaLancamento& l = grade.Linha(1, linha);
    if (l.Marcada()) return 1393;
    if (l.Contabilizada()) return 1141;
    if (l.Dividida() && coluna == 9) return 1394;
    return coluna == 3 || coluna == 5 || coluna == 9 ? 0 : -1;
}

int IniciaEdicao(Sessao& s, const GradeLancamentos& grade, long linha, int coluna, bool modoEdicao) {
    const int msg = RecusaInicioEdicao(grade, linha, coluna, modoEdicao);
    if (msg > 0) Mostra(s, msg);
    return msg;
}

namespace {

// A refusal of the cell's edit found inside its transaction: the transaction undone, then shown.
struct EdicaoRecusada {
    int mensagem;
};

// The entry as stored (the journal's current row) judged for the edit of `coluna` typed over the
// row `mostrada`: 0 when it may be written, else the refusal, in this order: 1393 marked, 1141
// posted, 1394 split with a value edit, MSG_LANCAMENTO_ALTERADO_GRADE when it is no longer the entry
// the cell was typed over (moved to another month or batch, or the cell's own field changed).
int JulgaEdicao(const db::Tabela& t, const LinhaLancamento& mostrada, int coluna) {
    const LinhaLancamento l = LeLinhaLancamento(t);
    if (l.Marcada()) return 1393;
    if (l.Contabilizada()) return 1141;
    if (l.Dividida() && coluna == 9) return 1394;
    const bool mesmoCampo = coluna == 3   ? l.Dia == mostrada.Dia
                            : coluna == 5 ? l.Documento == mostrada.Documento
                                          : l.Valor == mostrada.Valor;
    if (l.Mes != mostrada.Mes || l.Lote != mostrada.Lote || !mesmoCampo) return MSG_LANCAMENTO_ALTERADO_GRADE;
    return 0;
}

}  // namespace

bool GravaEdicao(Sessao& s, GradeLancamentos& grade, long linha, int coluna, const std::string& texto, int lote) {
    if (coluna != 3 && coluna != 5 && coluna != 9) return false;
    if (linha < 1 || linha > grade.LinhasPagina(1)) return false;
    const long registro = grade.Linha(1, linha).Registro;
    // A refusal shows the row as the entry is stored now.
    auto recusa = [&](int msg) {
        Mostra(s, msg, msg == MSG_LANCAMENTO_ALTERADO_GRADE ? ComZeros(registro, 6) : std::string());
        if (msg == 1147 || !LocalizaLancamento(s, 1, registro, 0, 0, 0, true)) return false;
        grade.AtualizaDados(s, 1, linha);
        grade.Linha(1, linha).Estilo = EstiloDesenho(grade.Linha(1, linha));
        return false;
    };
    try {
        if (!LocalizaLancamento(s, 1, registro, 0, 0, 0, false)) return false;
        db::Tabela& t = Lan(s);
        const LinhaLancamento mostrada = grade.Linha(1, linha);
        if (const int msg = JulgaEdicao(t, mostrada, coluna)) return recusa(msg);
        if (lote != 995 && VerificaMesFechado(s, false, 0, false)) return false;
        db::Valor novo;
        int campo = 0;
        if (coluna == 3) {
            const double d = std::nearbyint(NumeroInicial(texto));
            if (d < 1 || d > s.DiasMesAtual) {
                Mostra(s, 84);
                return false;
            }
            novo = db::Valor(static_cast<int>(d));
            campo = lan::Dia;
        } else if (coluna == 5) {
            novo = db::Valor(Caracteres(texto, TamanhoCampo(db::CAT_LANCAMENTOS, lan::Documento)));
            campo = lan::Documento;
        } else {
            const double v = ValorDigitadoAceito(texto) ? ValorDigitado(texto, 2) : 0;
            if (v <= 0 || v > 1000000000.0) {
                Mostra(s, 85);
                return false;
            }
            novo = db::Valor(v);
            campo = lan::Valor;
        }
        // The write starts as every window's write does: another station holding the company's
        // write past the wait is told so (5295), nothing written, the row as it was.
        db::Conexao& con = *s.Conexao;
        const int nivel = con.NivelTransacao();
        if (ComecaEscrita(s, con) != 0) return false;
        try {
            // Judged again inside the write's transaction: another station may have closed the
            // month, or posted, marked, deleted or changed the entry, since the check above or
            // while the transaction waited for its write.
            if (lote != 995)
                if (const int recusa = MesFechadoNaEscrita(s, false, 0)) throw MesFechadoNaGravacao{recusa};
            if (!LocalizaLancamento(s, 1, registro, 0, 0, 0, true)) throw EdicaoRecusada{1147};
            if (const int msg = JulgaEdicao(t, mostrada, coluna)) throw EdicaoRecusada{msg};
            t.Edit();
            PreencheNulos(s);
            t.Define(campo, novo);
            t.Update();
            con.CommitTrans();
        } catch (...) {
            if (t.EditMode()) t.CancelUpdate();
            try {
                con.DesfazAte(nivel);
            } catch (...) {
                // the failure that brought us here is the one worth reporting
            }
            throw;
        }
        grade.AtualizaDados(s, 1, linha);
        return true;
    } catch (const MesFechadoNaGravacao& m) {
        MostraMensagemMesFechado(s, m.mensagem, m.mes, m.soEsteMes);
        return false;
    } catch (const EdicaoRecusada& r) {
        try {
            return recusa(r.mensagem);
        } catch (const std::exception& e) {
            Registra(s, e);
            return false;
        }
    } catch (const std::exception& e) {
        Registra(s, e);
        return false;
    }
}

// ---- participants

namespace {

// The selected entries take `participante` (0: none) inside the caller's transaction; entries of
// months closed (by the padlocks as stored, read now that the transaction holds the company) keep
// theirs and are counted in `fechados` and `meses`. `aParte`: each entry in a nested transaction
// of its own. Returns how many entries took it.
long DefineParticipante(Sessao& s, const GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas,
                        long participante, bool aParte, long& fechados, std::set<int>& meses) {
    long n = 0;
    AcrescentaMesesFechadosGravados(s);
    PorLinha(grade, pagina, faixas, [&](long r) {
        if (!LocalizaLancamento(s, 1, grade.Linha(pagina, r).Registro, 0, 0, 0, true)) return true;
        const long long mes = Lan(s).Campo(lan::Mes).ComoLong();
        if (NoMesFechado(s, mes)) {
            ++fechados;
            meses.insert(static_cast<int>(mes));
            return true;
        }
        const auto grava = [&] {
            Lan(s).Edit();
            PreencheNulos(s);
            Lan(s).Define(lan::Participante, db::Valor(participante));
            Lan(s).Update();
        };
        if (aParte) PorLancamento(s, grava);
        else grava();
        ++n;
        return true;
    });
    return n;
}

// The closed months' entries that kept their participant, once the command's transaction is over.
void MostraMesesFechadosParticipante(Sessao& s, long fechados, const std::set<int>& mesesFechados) {
    if (fechados <= 0) return;
    const std::vector<int> meses(mesesFechados.begin(), mesesFechados.end());
    CaminhoDeVolta c = CaminhoDeVoltaSessao(s, meses,
                                            meses.size() == 1 ? "esse mês" : "esses meses");
    Mostra(s, MSG_MES_FECHADO_PARTICIPANTE, std::to_string(fechados), ListaMesesAno(meses, s.AnoAtual), c.Texto);
}

}  // namespace

long RelacionaParticipante(Sessao& s, const GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas) {
    if (!s.Mensagens) return 0;
    const std::string resposta = s.Mensagens->PedeTexto(1480, "");
    const double codigo = NumeroInicial(resposta);
    if (resposta.empty() || codigo < 1) return 0;
    const long participante = static_cast<long>(codigo);
    if (!LocalizaParticipante(s, 1, participante, "", false)) return 0;
    const std::string reduzido = Texto(s.Fonte.TabParticipa->Campo("Reduzido"));
    if (!Sim(s, 1481, reduzido)) return 0;
    long n = 0, fechados = 0;
    std::set<int> mesesFechados;  // the closed months met, named in the count's message
    bool semParticipante = false;
    Transacao tr(s);
    if (!tr.Iniciada()) return 0;
    try {
        // The participant found again once the transaction holds the company: another station may
        // have deleted it while the question was open, or while the transaction waited for its
        // write; the entries are not related to a code the register no longer has.
        if (!LocalizaParticipante(s, 1, participante, "", true)) {
            semParticipante = true;
            tr.Desfaz();
        } else {
            // As the removal of a participant: the entries of closed months keep theirs, judged by
            // the padlocks as stored once the transaction holds the company.
            n = DefineParticipante(s, grade, pagina, faixas, participante, true, fechados, mesesFechados);
            tr.Confirma();
        }
    } catch (const std::exception& e) {
        Falha(s, tr, e);
        return -1;
    }
    if (semParticipante) {
        LocalizaParticipante(s, 1, participante, "", false);  // its message
        return 0;
    }
    if (n > 0) Mostra(s, 1482, std::to_string(n));
    else if (fechados == 0) Mostra(s, 204, "Nenhum relacionamento executado. Verifique informações digitadas.");
    MostraMesesFechadosParticipante(s, fechados, mesesFechados);
    return n;
}

long RemoveParticipante(Sessao& s, const GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas) {
    if (!Sim(s, 1484)) return 0;
    long n = 0, fechados = 0;
    std::set<int> mesesFechados;  // the closed months met, named in the count's message
    Transacao tr(s);
    if (!tr.Iniciada()) return 0;
    try {
        // The padlocks another station may have closed since the period was loaded, read once
        // the transaction holds the company: none can close a month before the commit now.
        n = DefineParticipante(s, grade, pagina, faixas, 0, false, fechados, mesesFechados);
        tr.Confirma();
    } catch (const std::exception& e) {
        Falha(s, tr, e);
        return -1;
    }
    if (n > 0) Mostra(s, 1485, std::to_string(n));
    MostraMesesFechadosParticipante(s, fechados, mesesFechados);
    return n;
}

// ---- transfers

std::string ResumoTransferencia(const ResultadoTransferencia& r, const std::string& destino) {
    std::string t;
    if (r.Contabilizados + r.Sistema + r.MultiplaSimples > 0) {
        t += "Total de lançamentos NÃO transferidos:\r\n";
        t += "\r\n";
        t += "Lançamentos contabilizados: " + Conta(r.Contabilizados) + "\r\n";
        t += "Lançamentos do sistema: " + Conta(r.Sistema) + "  ( Lotes acima de 990 )\r\n";
        t += "Lançamentos de partida múltipla para simples: " + Conta(r.MultiplaSimples) + "\r\n";
        t += std::string(40, '_') + "\r\n";
        t += "\r\n";
    }
    t += "Lançamentos transferidos para " + destino + ": " + Conta(r.Transferidos);
    return t;
}

std::vector<long> RegistrosSelecionados(const GradeLancamentos& grade, int pagina, const std::vector<FaixaLinhas>& faixas) {
    std::vector<long> r;
    PorLinha(grade, pagina, faixas, [&](long linha) {
        r.push_back(grade.Linha(pagina, linha).Registro);
        return true;
    });
    return r;
}

namespace {

bool JornalVazio(Sessao& s) {
    db::Tabela& t = Lan(s);
    t.Index("PrimaryKey");
    if (t.Vazia()) {
        Mostra(s, 1193);
        return true;
    }
    return false;
}

bool UmLado(db::Tabela& t) { return t.Campo(lan::Debite).ComoLong() < 1 || t.Campo(lan::Credite).ComoLong() < 1; }

std::string Aparado(const std::string& t) {
    size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

}  // namespace

ResultadoTransferencia TransferePeriodo(Sessao& s, const std::vector<long>& registros, const std::function<int()>& escolheMes) {
    ResultadoTransferencia r;
    if (JornalVazio(s)) return r;
    const int destino = escolheMes ? escolheMes() : 0;
    if (destino < 1 || destino > 12) return r;
    if (destino == s.MesAtual) {
        Mostra(s, 1223);
        return r;
    }
    if (VerificaMesFechado(s, true, 0, false)) return r;
    if (VerificaMesFechado(s, false, destino, false)) return r;
    char mmaaaa[16];
    std::snprintf(mmaaaa, sizeof mmaaaa, "%02d%04d", destino, s.AnoAtual);
    const int ultimoDia = UltimoDiaMes(mmaaaa);
    if (registros.size() > 16000) {
        Mostra(s, 1398);
        return r;
    }
    std::map<int, std::string> capas;  // the covers of the target month met in the run: batch -> Partida
    Transacao tr(s);
    if (!tr.Iniciada()) return r;
    try {
        // Judged again once the transaction holds the company: another station may have closed
        // a month while the choice was open, or while the transaction waited for its write.
        if (int recusa = MesFechadoNaEscrita(s, true, 0)) throw MesFechadoNaGravacao{recusa, 0, true};
        if (int recusa = MesFechadoNaEscrita(s, false, destino)) throw MesFechadoNaGravacao{recusa, destino};
        for (long registro : registros) {
            if (!LocalizaLancamento(s, 1, registro, 0, 0, 0, true)) continue;
            db::Tabela& t = Lan(s);
            // The entry's month as stored now: one another station moved out of the month shown
            // (into a month closed, or into the target itself) is not the grid's to move.
            if (t.Campo(lan::Mes).ComoLong() != s.MesAtual) continue;
            if (Texto(t.Campo(lan::Contabilizado)) == "S") {
                ++r.Contabilizados;
                continue;
            }
            const int lote = static_cast<int>(t.Campo(lan::Lote).ComoLong());
            if (lote > 990) {
                ++r.Sistema;
                continue;
            }
            const bool umLado = UmLado(t);
            auto it = capas.find(lote);
            if (it == capas.end()) {
                db::Tabela& capa = *s.Fonte.TabCapaLote;
                if (LocalizaCapaLote(s, 1, destino, lote, true)) {
                    it = capas.emplace(lote, Texto(capa.Campo("Partida"))).first;
                } else {
                    capa.AddNew();
                    capa.Define("Mês", db::Valor(destino));
                    capa.Define("Lote", db::Valor(lote));
                    capa.Define("Descrição", db::Valor("Transferência do mês de " + s.NomesMeses[static_cast<size_t>(s.MesAtual)]));
                    capa.Define("Dia", db::Valor(1));
                    capa.Define("Valor", db::Valor(0));
                    capa.Define("TotalDebito", db::Valor(0));
                    capa.Define("TotalCredito", db::Valor(0));
                    capa.Define("Situacao", db::Valor("A"));
                    capa.Define("Deletado", db::Valor("N"));
                    capa.Define("Partida", db::Valor("M"));
                    capa.Update();
                    it = capas.emplace(lote, "M").first;
                }
                if (!LocalizaLancamento(s, 1, registro, 0, 0, 0, true)) continue;
            }
            if (it->second == "S" && umLado) {
                ++r.MultiplaSimples;
                continue;
            }
            ++r.Transferidos;
            db::Tabela& tl = Lan(s);
            tl.Edit();
            if (tl.Campo(lan::Dia).ComoLong() > ultimoDia) tl.Define(lan::Dia, db::Valor(ultimoDia));
            tl.Define(lan::Mes, db::Valor(destino));
            tl.Update();
        }
        tr.Confirma();
    } catch (const MesFechadoNaGravacao& m) {
        Recusa(s, tr, m);
        return r;
    } catch (const std::exception& e) {
        if (s.Fonte.TabCapaLote->EditMode()) s.Fonte.TabCapaLote->CancelUpdate();
        Falha(s, tr, e);
        return ResultadoTransferencia{};
    }
    r.Executada = true;
    r.Resumo = ResumoTransferencia(r, Aparado(s.NomesMeses[static_cast<size_t>(destino)]));
    Mostra(s, 1309, r.Resumo);
    return r;
}

ResultadoTransferencia TransfereLote(Sessao& s, const std::vector<long>& registros, const std::function<int()>& escolheLote) {
    ResultadoTransferencia r;
    if (VerificaMesFechado(s, true, 0, false)) return r;
    if (JornalVazio(s)) return r;
    const int escolhido = escolheLote ? escolheLote() : -1;
    if (escolhido < 0) return r;
    if (!LocalizaCapaLote(s, 1, s.MesAtual, escolhido, false)) return r;
    db::Tabela& capa = *s.Fonte.TabCapaLote;
    const int destino = static_cast<int>(capa.Campo("Lote").ComoLong());
    if (destino > 990) {
        Mostra(s, MSG_LOTE_SISTEMA, std::to_string(destino));
        return r;
    }
    if (!Sim(s, 1397, std::to_string(destino))) return r;
    if (registros.size() > 16000) {
        Mostra(s, 1398);
        return r;
    }
    Transacao tr(s);
    if (!tr.Iniciada()) return r;
    try {
        // Judged again once the transaction holds the company: another station may have closed
        // the month while the question was open, or while the transaction waited for its write.
        if (int recusa = MesFechadoNaEscrita(s, true, 0)) throw MesFechadoNaGravacao{recusa, 0, true};
        // So is the target's cover, which says whether its batch takes one-sided lines: another
        // station may have deleted it, or changed it, meanwhile.
        if (!LocalizaCapaLote(s, 1, s.MesAtual, destino, true)) throw CapaNaoEncontrada{};
        const bool simples = Texto(capa.Campo("Partida")) != "M";
        for (long registro : registros) {
            if (!LocalizaLancamento(s, 1, registro, 0, 0, 0, true)) continue;
            db::Tabela& t = Lan(s);
            // Likewise an entry another station moved to another month: its batch there is not
            // the grid's to change.
            if (t.Campo(lan::Mes).ComoLong() != s.MesAtual) continue;
            if (Texto(t.Campo(lan::Contabilizado)) == "S") {
                ++r.Contabilizados;
                continue;
            }
            const int lote = static_cast<int>(t.Campo(lan::Lote).ComoLong());
            if (lote > 990) {
                ++r.Sistema;
                continue;
            }
            if (lote == destino) continue;
            if (simples && UmLado(t)) {
                ++r.MultiplaSimples;
                continue;
            }
            ++r.Transferidos;
            t.Edit();
            t.Define(lan::Lote, db::Valor(destino));
            t.Update();
        }
        tr.Confirma();
    } catch (const MesFechadoNaGravacao& m) {
        Recusa(s, tr, m);
        return r;
    } catch (const CapaNaoEncontrada&) {
        try {
            tr.Desfaz();
            LocalizaCapaLote(s, 1, s.MesAtual, destino, false);  // its message
        } catch (const std::exception& e) {
            Registra(s, e);
        }
        return r;
    } catch (const std::exception& e) {
        Falha(s, tr, e);
        return ResultadoTransferencia{};
    }
    char nome[16];
    std::snprintf(nome, sizeof nome, "%03d", destino);
    r.Executada = true;
    r.Resumo = ResumoTransferencia(r, std::string("o Lote ") + nome);
    Mostra(s, 1309, r.Resumo);
    return r;
}

}  // namespace ledra::grade
