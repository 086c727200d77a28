#include "posting/Processamento.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>

#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/LancamentoAposApuracao.h"
#include "core/MesFechado.h"
#include "core/MesFechadoEscrita.h"
#include "core/Numeros.h"
#include "core/RetencaoNaGravacao.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "data/RelatorioErros.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Confirmacoes.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "posting/VerificaLancamento.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {

namespace {

namespace lan = db::campos::Lancamentos;

// A later chunk's commit failed on another station's read: what the chunks before it saved stays.
constexpr int kMsgParteGravada = 5433;

std::string Digitos(long long n, int largura) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", largura, n);
    return b;
}

std::string Dois(int n) { return Digitos(n, 2); }


std::string Texto(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "") {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, "") : MontaTextoMensagem(numero, t1, t2, "");
}

int MesDeSerial(long serial) {
    const std::string t = DataDeSerial(serial);
    return t.size() == 10 ? std::stoi(t.substr(3, 2)) : 0;
}
int DiaDeSerial(long serial) {
    const std::string t = DataDeSerial(serial);
    return t.size() == 10 ? std::stoi(t.substr(0, 2)) : 0;
}

// The serial of day/month in the active year without building a text per entry; 0 when they make
// no date (as DataSerial of "DD/MM/YYYY").
class SeriaisAno {
public:
    explicit SeriaisAno(int ano) {
        for (int m = 1; m <= 12; ++m) {
            inicio_[static_cast<size_t>(m)] = DataSerial("01/" + Dois(m) + "/" + std::to_string(ano));
            dias_[static_cast<size_t>(m)] = UltimoDiaMes(Dois(m) + std::to_string(ano));
        }
    }
    long Serial(long long mes, long long dia) const {
        if (mes < 1 || mes > 12 || dia < 1) return 0;
        const auto m = static_cast<size_t>(mes);
        if (inicio_[m] == 0 || dia > dias_[m]) return 0;
        return inicio_[m] + static_cast<long>(dia) - 1;
    }

private:
    std::array<long, 13> inicio_{};
    std::array<int, 13> dias_{};
};

// A run ends holding no read of the company (its last looks, after its last commit, would keep the
// files read until the window goes idle, and another station's commit waiting for that).
struct LeiturasSoltasAoFim {
    Sessao& s;
    ~LeiturasSoltasAoFim() {
        try {
            if (s.Conexao) s.Conexao->LiberaLeituras();
        } catch (...) {
        }
    }
};

// The entries after the closing (batch 995, kLoteAposApuracao) are the ones a closed month takes:
// the run posts and unposts them there as the batch window's tool does. Every other batch is held
// by the guard.

// The month of the first entry the run would change (posted or unposted as asked, in its period
// and batches) outside batch 995 in a month the guard holds (that month or a later one closed),
// the stored padlocks joined to the session's first; 0 when there is none. A run with none has no
// change of a closed month to refuse, and so no way back to give.
int MesRecusadoDoProcesso(Sessao& s, const ParametrosProcesso& p, bool contabilizar, int mesInicial) {
    if (!VerificaMesFechado(s, false, mesInicial, true)) return 0;
    int ultimoFechado = 12;
    while (ultimoFechado > mesInicial && !s.MesesFechados[static_cast<size_t>(ultimoFechado)]) --ultimoFechado;
    db::Tabela& lan = *s.Fonte.TabLancamentos;
    if (lan.Vazia()) return 0;
    const SeriaisAno seriais(s.AnoAtual);
    int mesRecusado = 0;
    lan.Index("MêsDiaLote");
    lan.Seek(">=", {db::Valor(mesInicial), db::Valor(DiaDeSerial(p.DataInicial)), db::Valor(p.LoteInicial)});
    for (; !lan.NoMatch() && !lan.Eof(); lan.MoveNext()) {
        const long long mes = lan.Campo(lan::Mes).ComoLong();
        if (mes > ultimoFechado) break;
        const long serial = seriais.Serial(mes, lan.Campo(lan::Dia).ComoLong());
        if (serial == 0) continue;
        if (serial > p.DataFinal) break;
        const int lote = static_cast<int>(lan.Campo(lan::Lote).ComoLong());
        if (serial < p.DataInicial || lote < p.LoteInicial || lote > p.LoteFinal || lote == kLoteAposApuracao) continue;
        if ((lan.Campo(lan::Contabilizado).ComoTexto() == "S") == contabilizar) continue;
        mesRecusado = static_cast<int>(mes);
        break;
    }
    // The walk's reads go before the run waits for the writer lock.
    s.Conexao->LiberaLeituras();
    return mesRecusado;
}

// The guard's refusal of the run, shown with its way (the month of its first entry refused): its
// message, 0 when the run may go on. Asked before the run, and again after the wait for the
// writer lock, during which another station may have closed a month.
int RecusaDoProcesso(Sessao& s, const ParametrosProcesso& p, bool contabilizar, int mesInicial) {
    const int mes = MesRecusadoDoProcesso(s, p, contabilizar, mesInicial);
    if (mes == 0) return 0;
    const int mensagem = MensagemMesFechado(s, false, mes);
    MostraMensagemMesFechado(s, mensagem, mes);
    return mensagem;
}

// After the wait for the writer lock, during which another station may have closed a month of
// the run: the guard is asked again (it reads the stored padlocks first). Its message (shown), 0
// when the run may go on.
int MesFechadoAposEspera(Sessao& s, int mes) {
    return VerificaMesFechado(s, false, mes, false) ? MensagemMesFechado(s, false, mes) : 0;
}

}  // namespace

// ---------------------------------------------------------------- choice of period and batches

std::pair<std::string, std::string> TextosPeriodo(const Sessao& s, int opcao, const std::string& de,
                                                  const std::string& ate) {
    const std::string ano = std::to_string(s.AnoAtual);
    switch (opcao) {
    case 0: {
        const std::string inicio = "01/" + Dois(s.MesAtual) + "/" + ano;
        return {inicio, Dois(UltimoDiaMes(inicio)) + inicio.substr(2)};
    }
    case 1: return {"01/01/" + ano, "31/12/" + ano};
    case 2: return {de, ate};
    default: return {"", ""};
    }
}

int ValidaParametros(const Sessao& s, const EscolhaProcesso& e, ParametrosProcesso& p) {
    const auto [de, ate] = TextosPeriodo(s, e.OpcaoPeriodo, e.DataDe, e.DataAte);
    p.OpcaoPeriodo = e.OpcaoPeriodo;
    p.OpcaoLotes = e.OpcaoLotes;
    p.DataInicial = DataSerial(de);
    p.DataFinal = DataSerial(ate);
    if (e.OpcaoLotes == 1) {
        p.LoteInicial = static_cast<int>(std::lround(NumeroInicial(e.LoteDe)));
        p.LoteFinal = static_cast<int>(std::lround(NumeroInicial(e.LoteAte)));
    } else {
        p.LoteInicial = 0;
        p.LoteFinal = 999;
    }
    if (p.DataInicial < 1) return 1165;
    if (p.DataFinal < 1) return 1166;
    if (p.DataFinal < p.DataInicial) return 1167;
    if (p.LoteFinal < p.LoteInicial) return 1168;
    return 0;
}

std::string FormataLoteDigitado(std::string_view texto, const std::string& anterior) {
    const long n = std::lround(NumeroInicial(texto));
    if (n < 0) return anterior;
    return Digitos(n, 3);
}

// ---------------------------------------------------------------- error report

std::string LinhaErroLancamento(long registro, int lote, int mes, int dia, std::string_view texto) {
    std::string l = Digitos(registro, 8) + '\t' + Digitos(lote, 3) + '\t' + Dois(mes) + '\t' + Dois(dia) + '\t';
    l.append(texto);
    return l;
}

RelatorioProcesso::~RelatorioProcesso() { Fecha(true); }

void RelatorioProcesso::Abre(int cabecalho) {
    caminho_ = CaminhoRelatorioErros(sessao_).string();
    std::FILE* f = std::fopen(caminho_.c_str(), "wb");
    if (!f) throw texto::ErroSistema("Não foi possível criar o relatório de erros", caminho_, errno);
    std::fclose(f);
    aberto_ = true;
    erros_ = 0;
    buffer_.clear();
    std::string primeira = Texto(sessao_, cabecalho);
    for (char& c : primeira)
        if (c == '\r' || c == '\n') c = ' ';
    buffer_ += texto::ParaWindows1252(primeira);
    buffer_ += "\r\n";
}

void RelatorioProcesso::Grava(int numero, long registro, int lote, int mes, int dia, std::string_view texto) {
    GravaLinha(LinhaErroLancamento(registro, lote, mes, dia, texto.empty() ? Texto(sessao_, numero) : std::string(texto)));
}

void RelatorioProcesso::GravaLinha(std::string_view conteudo) {
    ++erros_;
    if (!aberto_) return;
    std::string linha(conteudo);
    for (char& c : linha)
        if (c == '\r' || c == '\n') c = ' ';
    buffer_ += texto::ParaWindows1252(linha);
    buffer_ += "\r\n";
    if (buffer_.size() >= (1u << 16)) Descarrega();
}

void RelatorioProcesso::Descarrega() {
    if (buffer_.empty()) return;
    std::FILE* f = std::fopen(caminho_.c_str(), "ab");
    if (!f) throw texto::ErroSistema("Não foi possível gravar o relatório de erros", caminho_, errno);
    const bool ok = std::fwrite(buffer_.data(), 1, buffer_.size(), f) == buffer_.size();
    int erro = ok ? 0 : (errno ? errno : EIO);
    const bool fechou = std::fclose(f) == 0;
    if (!fechou && erro == 0) erro = errno ? errno : EIO;
    buffer_.clear();
    if (!ok || !fechou) throw texto::ErroSistema("Não foi possível gravar o relatório de erros", caminho_, erro);
}

void RelatorioProcesso::Fecha(bool silencioso) {
    if (!aberto_) return;
    aberto_ = false;
    try {
        Descarrega();
    } catch (...) {
        buffer_.clear();
        if (!silencioso) throw;
    }
}

// ---------------------------------------------------------------- sums-pending flag

void GravaSomaPendente(Sessao& s) {
    if (!s.TabFontes || !s.Fonte.TabPlano || s.Fonte.TabPlano->Vazia() || s.Fonte.TabPlano->RecordCount() < 2) return;
    // A posting, an unposting or a reset adds to (or takes from) every parent what it adds to the
    // account: the sums stay as they were, agreeing or not. So the run stores no mark; the
    // session's copy, perhaps loaded before another station made the sums stale, would otherwise
    // clear that station's mark. The copy takes the stored mark instead (repositioning the
    // company's row reloads it).
    PosicionaFonte(s);
}

// ---------------------------------------------------------------- posting and unposting

ResultadoProcesso ContabilizaLancamentos(Sessao& s, const ParametrosProcesso& p, bool contabilizar,
                                         ControleExecucao* controle, long tamanhoBloco) {
    const LeiturasSoltasAoFim soltas{s};
    ResultadoProcesso r;
    const int mesInicial = MesDeSerial(p.DataInicial);
    if (mesInicial < 1) {
        r.Mensagem = 1460;
        return r;
    }
    try {
        if ((r.Mensagem = RecusaDoProcesso(s, p, contabilizar, mesInicial)) != 0) return r;
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
        return r;
    }
    RelatorioProcesso relatorio(s);
    AbreProgresso(s, 0, " ");
    const TravaEscrita trava = TomaTravaEscrita(s, controle ? &controle->Parar : nullptr);
    if (!trava) {
        r.Mensagem = trava.Mensagem();
        FechaProgresso(s);
        return r;
    }
    // The entries of the chunks committed so far: what stays when a later chunk's commit is given
    // up while it waits for another station's read (5395 in `Mensagem`, those entries in
    // `Processados`; 5294 when no chunk was committed yet).
    const unsigned long long confirmadasAntes = db::Confirmacoes(*s.Conexao);
    long gravados = 0;
    try {
        if ((r.Mensagem = RecusaDoProcesso(s, p, contabilizar, mesInicial)) != 0) {
            FechaProgresso(s);
            return r;
        }
        db::Tabela& lan = *s.Fonte.TabLancamentos;
        if (lan.Vazia()) {
            r.Mensagem = 202;
            apoio::Mostra(s, 202);
            FechaProgresso(s);
            return r;
        }
        const bool anoTodo = p.OpcaoPeriodo == 1;
        const double total = anoTodo ? static_cast<double>(lan.RecordCount()) : 100.0;
        lan.Index("MêsDiaLote");
        lan.Seek(">=", {db::Valor(mesInicial), db::Valor(DiaDeSerial(p.DataInicial)), db::Valor(p.LoteInicial)});
        if (lan.NoMatch()) {
            r.Mensagem = 202;
            apoio::Mostra(s, 202);
            FechaProgresso(s);
            return r;
        }
        relatorio.Abre();
        s.NivelErroSaldos = 0;

        const SeriaisAno seriais(s.AnoAtual);
        // The journal's reads so far are let go before the chart is read: another station's save
        // committing both files (an entry and its balances) may hold the chart's file while it
        // waits for the journal's readers, and a read of the chart held up by it while this run
        // kept reading the journal would leave both waiting until one gave up (the save, or the
        // run, failing after the engine's wait).
        s.Conexao->LiberaLeituras();
        ContasEmMemoria contas(s);
        std::optional<ExecucaoSaldos> execucao(std::in_place, s, tamanhoBloco);
        unsigned long long confirmadas = confirmadasAntes;
        Cadencia cadencia;
        long posicao = 0;
        int passo = 1;
        FalhaSaldos falha;
        // A closed month met by a chunk: the guard's message and the month it judged.
        int recusa = 0, mesRecusa = 0;
        // The entries counted before the open chunk: what stays when the chunk is refused.
        long antesDoBloco = 0;
        while (!lan.Eof()) {
            const long registro = static_cast<long>(lan.Campo(lan::Registro).ComoLong());
            const long long mes = lan.Campo(lan::Mes).ComoLong();
            const long long dia = lan.Campo(lan::Dia).ComoLong();
            const int lote = static_cast<int>(lan.Campo(lan::Lote).ComoLong());
            const long serial = seriais.Serial(mes, dia);
            if (serial == 0) {
                relatorio.Grava(10957, registro, lote, static_cast<int>(mes), static_cast<int>(dia));
                lan.MoveNext();
                continue;
            }
            if (serial < p.DataInicial || serial > p.DataFinal) break;
            if (lote < p.LoteInicial || lote > p.LoteFinal) {
                lan.MoveNext();
                continue;
            }
            const int problema = VerificaLancamento(LeLancamentoVerificado(lan), contabilizar, contas);
            if (problema != 0) {
                relatorio.Grava(problema, registro, lote, static_cast<int>(mes), static_cast<int>(dia));
                lan.MoveNext();
                continue;
            }
            const bool postado = lan.Campo(lan::Contabilizado).ComoTexto() == "S";
            if (postado != contabilizar) {
                // The company is shared during the run: another station may close a month between
                // two chunks (the writer lock keeps out long processes, not the padlocks). So each
                // chunk judges the padlocks as stored once its transaction holds the company,
                // before its first entry, and from this entry's month on (the walk goes by date,
                // so the chunk's later entries fall in that month or after it). What a station
                // stores meanwhile waits for the chunk's commit. Batch 995 is taken by a closed
                // month; an entry of another batch there refuses its chunk, undone whole.
                if (execucao->InicioDeBloco()) {
                    antesDoBloco = r.Processados;
                    MesFechadoNaEscrita(s, false, static_cast<int>(mes));
                }
                if (lote != kLoteAposApuracao && (recusa = MensagemMesFechado(s, false, static_cast<int>(mes))) != 0) {
                    mesRecusa = static_cast<int>(mes);
                    r.Processados = antesDoBloco;
                    break;
                }
                // An entry a way back holds is passed over, and one of batch 995 of a month whose
                // closing is held undone is held now, in the chunk's transaction: a report line
                // names each, and the closing made again brings it back.
                if (contabilizar && lote == kLoteAposApuracao) {
                    const RetencaoNaGravacao retencao = JulgaRetencao(s, true);
                    if (retencao.Retido) {
                        relatorio.Grava(retencao.Mensagem, registro, lote, static_cast<int>(mes), static_cast<int>(dia),
                                        retencao.Texto(s));
                        lan.MoveNext();
                        continue;
                    }
                }
                falha = {};
                const bool feito = execucao->Contabiliza(contabilizar, ModoSaldos::Silencioso, &falha);
                if (db::Confirmacoes(*s.Conexao) != confirmadas) {
                    confirmadas = db::Confirmacoes(*s.Conexao);
                    gravados = r.Processados + (feito ? 1 : 0);
                }
                if (!feito) {
                    // A failure of the engine (the disk full or failing) is no fault of this entry: it
                    // stops the chunk, which the engine refuses to go on with anyway.
                    if (db::FalhaDoBanco(falha.numero) || s.Conexao->DesfeitaPeloBanco())
                        throw db::ErroBanco(falha.numero, falha.texto);
                    relatorio.Grava(falha.numero, registro, lote, static_cast<int>(mes), static_cast<int>(dia),
                                    falha.texto.empty() ? std::string(" ") : falha.texto);
                    lan.MoveNext();
                    continue;
                }
            }
            ++r.Processados;
            // The old bar's position ran between 0 and 1001 for a period other than the year.
            if (total == 100.0) {
                if (posicao > 1000) passo = -1;
                else if (posicao < 1) passo = 1;
            }
            posicao += passo;
            if (cadencia.Vez()) {
                AtualizaProgresso(s, std::floor(posicao / total * 100.0),
                                  "Lote: " + std::to_string(lote) + " - " + DataDeSerial(serial));
                ProcessaEventos(s);
                if (controle && controle->Parar) {
                    r.Interrompido = true;
                    break;
                }
            }
            lan.MoveNext();
        }
        if (recusa != 0) {
            // The refused chunk, with nothing written in it, is undone; the chunks committed before
            // it stay, each entry whole, and are counted. The refusal is shown once it is undone.
            execucao.reset();
            r.Erros = relatorio.Erros();
            relatorio.Fecha();
            r.Mensagem = recusa;
            MostraMensagemMesFechado(s, recusa, mesRecusa);
            FechaProgresso(s);
            return r;
        }
        execucao->Conclui();
        r.Erros = relatorio.Erros();
        relatorio.Fecha();
        r.TextoFinal = Texto(s, 1216, std::to_string(r.Processados));
        AtualizaProgresso(s, 100, r.TextoFinal);
        if (r.Interrompido) {
            r.Mensagem = 1213;
            apoio::Mostra(s, 1213);
        } else if (r.Erros > 0) {
            r.Mensagem = 1405;
            apoio::Mostra(s, 1405, std::to_string(r.Processados), std::to_string(r.Erros));
        } else if (r.Processados > 0) {
            r.Mensagem = 1309;
            apoio::Mostra(s, 1309, r.TextoFinal);
            GravaSomaPendente(s);
        }
    } catch (const std::exception& e) {
        r.Erros = relatorio.Erros();
        relatorio.Fecha(true);
        const int numero = apoio::NumeroErro(e);
        const bool parte = db::Confirmacoes(*s.Conexao) > confirmadasAntes;
        if (db::FalhaDoBanco(numero)) {
            // The disk failed or filled: the chunk being written is undone, the ones committed
            // before it stay, and the person reads the cause, what to do and what stayed.
            r.Processados = parte ? gravados : 0;
            r.Mensagem = apoio::MostraParadaPorFalha(s, e, parte, apoio::Lancamentos(gravados));
        } else if (numero == db::ERRO_BLOQUEADO && parte) {
            // Another station kept the company busy past the engine's wait (a session without a
            // progress window keeps it) at a later chunk: that chunk is undone, the ones committed
            // before it stay. The error reporter's message would say that nothing was saved.
            r.Processados = gravados;
            r.Mensagem = kMsgParteGravada;
            apoio::Mostra(s, kMsgParteGravada, Format(static_cast<double>(gravados), "#,##0"));
        } else {
            apoio::Registra(s, numero, e.what());
        }
        if (numero == db::ERRO_CANCELADO) {
            // Given up while a chunk's commit waited for another station's read: that chunk is
            // undone, the ones committed before it stay, and the wait has said which of the two.
            r.Interrompido = true;
            r.Mensagem = parte ? 5395 : 5294;
            r.Processados = parte ? gravados : 0;
        } else if (numero == db::ERRO_BLOQUEADO && !parte) {
            // Nothing of the run was committed, as the reporter said.
            r.Processados = 0;
        }
    }
    FechaProgresso(s);
    return r;
}

// ---------------------------------------------------------------- reset for posting again

ResultadoProcesso RecuperaSaldos(Sessao& s, const ParametrosProcesso& p, ControleExecucao* controle) {
    const LeiturasSoltasAoFim soltas{s};
    ResultadoProcesso r;
    const int m1 = MesDeSerial(p.DataInicial), m2 = MesDeSerial(p.DataFinal);
    if (m1 < 1 || VerificaMesFechado(s, false, m1, false)) {
        r.Mensagem = m1 < 1 ? 1460 : MensagemMesFechado(s, false, m1);
        return r;
    }
    AbreProgresso(s, 0, " ");
    const TravaEscrita trava = TomaTravaEscrita(s, controle ? &controle->Parar : nullptr);
    if (!trava) {
        r.Mensagem = trava.Mensagem();
        FechaProgresso(s);
        return r;
    }
    db::Conexao& con = *s.Conexao;
    bool emTransacao = false;
    const unsigned long long confirmadasAntes = db::Confirmacoes(con);
    long lancamentos = 0;
    try {
        if ((r.Mensagem = MesFechadoAposEspera(s, m1)) != 0) {
            FechaProgresso(s);
            return r;
        }
        db::Tabela& plano = *s.Fonte.TabPlano;
        if (plano.Vazia()) {
            r.Mensagem = 202;
            apoio::Mostra(s, 202);
            FechaProgresso(s);
            return r;
        }
        // One UPDATE per table and month: a walk row by row would set the same columns.
        auto zera = [&](db::Tabela& t, const BancoPtr& banco, int (*posicao)(int, db::ColunaMes), int m) {
            std::string sql = "UPDATE " + banco->NomeQualificado(t.Nome()) + " SET ";
            bool primeira = true;
            for (db::ColunaMes c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao}) {
                if (!primeira) sql += ", ";
                primeira = false;
                sql += "\"" + t.NomeCampo(posicao(m, c)) + "\" = 0";
            }
            con.Executa(sql);
        };
        const std::string tabLan = s.Fonte.BancoLancamentos->NomeQualificado(s.Fonte.TabLancamentos->Nome());
        const std::string campoMes = "\"" + s.Fonte.TabLancamentos->NomeCampo(lan::Mes) + "\"";
        const std::string campoFlag = "\"" + s.Fonte.TabLancamentos->NomeCampo(lan::Contabilizado) + "\"";

        // Month by month, each month in a transaction of its own that zeroes its columns and
        // unposts its entries together: every commit leaves balances that agree with the flags,
        // and between two months another station's write waiting for the company goes in (the
        // year of a large company takes seconds, which would keep every other station out).
        long contas = 0;
        bool haLancamentos = false;
        for (int m = m1; m <= m2; ++m) {
            if (m > m1) con.CedeAEscritasEmEspera();
            con.BeginTrans();
            emTransacao = true;
            // Judged again once the transaction holds the company, from this month on: another
            // station may have closed a month while the transaction's start waited for its write,
            // or between two months. The months reset before it stay reset. What a station stores
            // from now on waits for the commit.
            if (const int recusa = MesFechadoNaEscrita(s, false, m)) {
                emTransacao = false;
                con.Rollback();
                r.Mensagem = recusa;
                r.Processados = lancamentos;
                MostraMensagemMesFechado(s, recusa, m);
                FechaProgresso(s);
                return r;
            }
            if (m == m1) {
                contas = static_cast<long>(
                    con.Executa("SELECT COUNT(*) FROM " + s.Fonte.BancoPlano->NomeQualificado(plano.Nome()))[0][0]
                        .ComoLong());
                haLancamentos =
                    !con.Executa("SELECT 1 FROM " + tabLan + " WHERE " + campoMes + " >= ?1 LIMIT 1", {db::Valor(m1)})
                         .empty();
            }
            zera(plano, s.Fonte.BancoPlano, [](int mes, db::ColunaMes c) { return db::PosicaoMesPlano(mes, c); }, m);
            zera(*s.Fonte.TabSaldosCentro, s.Fonte.BancoPlano,
                 [](int mes, db::ColunaMes c) { return db::PosicaoMesSaldoCentros(mes, c); }, m);
            long doMes = 0;
            if (haLancamentos) {
                doMes = static_cast<long>(
                    con.Executa("SELECT COUNT(*) FROM " + tabLan + " WHERE " + campoMes + " = ?1", {db::Valor(m)})[0][0]
                        .ComoLong());
                con.Executa("UPDATE " + tabLan + " SET " + campoFlag + " = 'N' WHERE " + campoMes + " = ?1 AND " +
                                campoFlag + " = 'S'",
                            {db::Valor(m)});
            }
            con.CommitTrans();
            emTransacao = false;
            lancamentos += doMes;  // counted once its month is stored
            ProcessaEventos(s);
        }
        if (haLancamentos) {
            auto texto = [](long n) { return n == 0 ? std::string(" Zero") : " " + std::to_string(n); };
            r.Processados = lancamentos;
            r.TextoFinal = Texto(s, 1216, texto(lancamentos));
            AtualizaProgresso(s, 100, r.TextoFinal);
            GravaSomaPendente(s);
            r.Mensagem = 1308;
            apoio::Mostra(s, 1308, texto(contas), texto(lancamentos));
        }
    } catch (const std::exception& e) {
        if (emTransacao) {
            try {
                con.Rollback();
            } catch (...) {
            }
        }
        const int numero = apoio::NumeroErro(e);
        const bool parte = db::Confirmacoes(con) > confirmadasAntes;
        if (db::FalhaDoBanco(numero)) {
            // The disk failed or filled: the month being reset is undone, the months before it stay
            // reset, and the person reads the cause, what to do and what stayed.
            r.Processados = lancamentos;
            r.Mensagem = apoio::MostraParadaPorFalha(s, e, parte, apoio::Lancamentos(lancamentos));
        } else if (numero == db::ERRO_BLOQUEADO && parte) {
            // A later month's transaction given up: the months reset before it stay, and the error
            // reporter's message would say that nothing was saved.
            r.Processados = lancamentos;
            r.Mensagem = kMsgParteGravada;
            apoio::Mostra(s, kMsgParteGravada, Format(static_cast<double>(lancamentos), "#,##0"));
        } else {
            apoio::Registra(s, numero, e.what());
        }
    }
    FechaProgresso(s);
    return r;
}

}  // namespace ledra
