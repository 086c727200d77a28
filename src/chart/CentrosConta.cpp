#include "chart/CentrosConta.h"

#include <array>
#include <optional>
#include <set>
#include <unordered_map>

#include "chart/SomatoriaPendente.h"
#include "chart/VisorSaldos.h"
#include "core/MesFechado.h"
#include "core/LeituraEmPartes.h"
#include "core/MesFechadoEscrita.h"
#include "core/Numeros.h"
#include "data/ApoioRotinas.h"
#include "core/TextosLancamento.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

namespace ledra::visor {

namespace {

namespace sc = db::campos::SaldoCentros;
namespace plano = db::campos::Plano;
namespace lan = db::campos::Lancamentos;
namespace clan = db::campos::CentrosLan;
namespace pad = db::campos::LancaPad;
namespace ras = db::campos::Rascunho;

// The journal, the standard entries and the drafts keep their number in the same first field, and
// their splits the owner and the centre in the same places: one walk serves the three.
static_assert(lan::Registro.posicao == pad::Registro.posicao && lan::Registro.posicao == ras::Registro.posicao);
static_assert(clan::Lancamento.posicao == db::campos::CentrosPad::Padrao.posicao &&
              clan::Lancamento.posicao == db::campos::CentroRas::Rascunho.posicao);
static_assert(clan::Centro.posicao == db::campos::CentrosPad::Centro.posicao &&
              clan::Centro.posicao == db::campos::CentroRas::Centro.posicao);

constexpr int PrevistoCentro(int m) { return db::PosicaoMesSaldoCentros(m, db::ColunaMes::Previsto); }
constexpr int PrevistoPlano(int m) { return db::PosicaoMesPlano(m, db::ColunaMes::Previsto); }
constexpr int kLimiteLinhas = 999;

// The opening balance and the twelve budgets of a row (index 0 the opening balance).
using Valores13 = std::array<double, 13>;

int Mensagem(Sessao& s, int n, const std::string& t1 = "", const std::string& t2 = "", const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->MostraMensagem(n, t1, t2, t3) : RespostaOk;
}

std::string Zeros(long n, const char* padrao) { return Format(n, padrao); }

void Reporta(Sessao& s, const std::exception& e) {
    if (!s.Erros) return;
    if (auto* b = dynamic_cast<const db::ErroBanco*>(&e)) s.Erros->RegistraErro(b->numero, e.what());
    else s.Erros->RegistraErro(db::ERRO_GERAL, e.what());
}

db::Tabela& SaldosCentro(Sessao& s) {
    if (!s.Fonte.TabSaldosCentro || !s.Fonte.TabSaldosCentro->Aberta())
        throw db::ErroBanco(db::ERRO_FECHADO, "Tabela não aberta: SaldoCentros");
    return *s.Fonte.TabSaldosCentro;
}

// The centre codes of the account's rows, in key order.
std::vector<std::string> CentrosDaConta(Sessao& s, long conta) {
    std::vector<std::string> r;
    db::Tabela& sc = SaldosCentro(s);
    if (!LocalizaSaldoCentro(s, 1, conta, "", true)) return r;
    for (; !sc.Eof() && sc.Campo(sc::Codigo).ComoLong() == conta; sc.MoveNext()) r.push_back(sc.Campo(sc::Centro).ComoTexto());
    return r;
}

Valores13 LeValoresCentro(const db::Tabela& sc) {
    Valores13 v{};
    v[0] = sc.Campo(sc::SaldoInicial).ComoDouble();
    for (int m = 1; m <= 12; ++m) v[static_cast<size_t>(m)] = sc.Campo(PrevistoCentro(m)).ComoDouble();
    return v;
}

bool TemValor(const Valores13& v) {
    for (double d : v)
        if (d != 0) return true;
    return false;
}

// Adds the account's row for the centre, every amount 0.
void AdicionaLinha(Sessao& s, long conta, const std::string& centro) {
    db::Tabela& sc = SaldosCentro(s);
    sc.AddNew();
    sc.Define(sc::Codigo, db::Valor(conta));
    sc.Define(sc::Centro, db::Valor(centro));
    for (int c = sc::SaldoInicial; c < sc.Campos(); ++c) sc.Define(c, db::Valor(0.0));
    sc.Update();
}

// Writes (soma = false) or adds (soma = true) the amounts into the account's centre row.
void GravaValoresCentro(Sessao& s, long conta, const std::string& centro, const Valores13& v, bool soma) {
    db::Tabela& sc = SaldosCentro(s);
    if (!LocalizaSaldoCentro(s, 1, conta, centro, true)) {
        AdicionaLinha(s, conta, centro);
        if (!LocalizaSaldoCentro(s, 1, conta, centro, true))
            throw db::ErroBanco(db::ERRO_SEM_REGISTRO, "Centro " + centro + " não encontrado");
    }
    const Valores13 atual = LeValoresCentro(sc);
    sc.Edit();
    sc.Define(sc::SaldoInicial, db::Valor(soma ? atual[0] + v[0] : v[0]));
    for (int m = 1; m <= 12; ++m) {
        const auto i = static_cast<size_t>(m);
        sc.Define(PrevistoCentro(m), db::Valor(soma ? atual[i] + v[i] : v[i]));
    }
    sc.Update();
}

db::Tabela& ContaPlano(Sessao& s, long conta) {
    if (!LocalizaConta(s, db::Valor(conta), 3, true))
        throw db::ErroBanco(db::ERRO_SEM_REGISTRO, "Conta " + std::to_string(conta) + " não encontrada");
    return *s.Fonte.TabPlano;
}

Valores13 LeValoresPlano(const db::Tabela& plano) {
    Valores13 v{};
    v[0] = plano.Campo(plano::SaldoInicial).ComoDouble();
    for (int m = 1; m <= 12; ++m) v[static_cast<size_t>(m)] = plano.Campo(PrevistoPlano(m)).ComoDouble();
    return v;
}

void DefineFlagCentro(Sessao& s, long conta, const std::string& flag) {
    db::Tabela& plano = ContaPlano(s, conta);
    if (plano.Campo(plano::FlagCentro).ComoTexto() == flag) return;
    plano.Edit();
    plano.Define(plano::FlagCentro, db::Valor(flag));
    plano.Update();
}

// The account gets its first centres: "00.000" takes its opening balance and budgets.
void AbreCentroGeral(Sessao& s, long conta) {
    const Valores13 v = LeValoresPlano(ContaPlano(s, conta));
    GravaValoresCentro(s, conta, CentroGeral, v, false);
}

// Runs `corpo` in one transaction; a failure rolls back, is reported and answers false. Each
// operation writes the year's sums-pending mark inside it, so that the rows and the mark are
// committed together or not at all.
template <class F>
bool EmTransacao(Sessao& s, F&& corpo) {
    try {
        db::Transacao transacao(*s.Conexao, IniciaEscrita);
        corpo();
        transacao.Confirma();
        return true;
    } catch (const std::exception& e) {
        RelataFalhaEscrita(s, e);
        return false;
    }
}

std::string Lado(bool debito) { return debito ? " - a Débito" : " - a Crédito"; }

// A document that uses the account: which sides, and the texts of its report line.
struct Documento {
    bool debito = false, credito = false;
    long registro = 0;
    int mes = 0, dia = 0, lote = 0;
};

// The documents of a table whose debit or credit account is `conta`, by key, read through the
// table's account indexes: one walk per side; with `partes`, letting go of the books between parts.
std::unordered_map<long, Documento> DocumentosDaConta(db::Tabela& t, const char* indiceDebito,
                                                      const char* indiceCredito, int campoDebito, int campoCredito,
                                                      int campoMes, int campoDia, int campoLote, long conta,
                                                      LeituraEmPartes* partes) {
    std::unordered_map<long, Documento> docs;
    for (int lado = 0; lado < 2; ++lado) {
        t.Index(lado == 0 ? indiceDebito : indiceCredito);
        const int campo = lado == 0 ? campoDebito : campoCredito;
        t.Seek("=", {db::Valor(conta)});
        if (t.NoMatch()) continue;
        for (; !t.Eof() && t.Campo(campo).ComoLong() == conta; t.MoveNext()) {
            Documento& d = docs[static_cast<long>(t.Campo(lan::Registro).ComoLong())];
            d.registro = static_cast<long>(t.Campo(lan::Registro).ComoLong());
            if (campoMes >= 0) {
                d.mes = static_cast<int>(t.Campo(campoMes).ComoLong());
                d.dia = static_cast<int>(t.Campo(campoDia).ComoLong());
                d.lote = static_cast<int>(t.Campo(campoLote).ComoLong());
            }
            (lado == 0 ? d.debito : d.credito) = true;
            if (partes) partes->Linha();
        }
    }
    return docs;
}

// The four checks of the deletion, over the documents of the account read once. The check a person
// waits for, before the questions, reads in parts (an account of a busy year holds hundreds of
// thousands of lines, and a read held that long keeps every other station's save out); the same
// check judged again inside the deletion's write reads whole, as the write holds the books anyway.
class VerificadorUso {
public:
    VerificadorUso(Sessao& s, long conta, bool emPartes = false) : s_(s), conta_(conta) {
        if (emPartes) partes_.emplace(s);
        LeituraEmPartes* partes = partes_ ? &*partes_ : nullptr;
        lancamentos_ = DocumentosDaConta(*s.Fonte.TabLancamentos, "DebiMêsDia", "CredMêsDia", lan::Debite,
                                         lan::Credite, lan::Mes, lan::Dia, lan::Lote, conta, partes);
        padroes_ = DocumentosDaConta(*s.Fonte.TabLancaPad, "Debite", "Credite", pad::Debite, pad::Credite, -1, -1, -1,
                                     conta, partes);
        rascunhos_ = DocumentosDaConta(*s.Fonte.TabRascunho, "Debite", "Credite", ras::Debite, ras::Credite, ras::Mes,
                                       ras::Dia, ras::Lote, conta, partes);
        if (LocalizaConta(s, db::Valor(conta), 3, true)) {
            numero_ = s.Fonte.TabPlano->Campo(plano::Conta).ComoTexto();
            reduzido_ = s.Fonte.TabPlano->Campo(plano::Reduzido).ComoTexto();
        }
    }

    // Calls `linha` (message, three texts) for each use of the centre, in the order of the
    // splits on the centre index.
    template <class F>
    void Verifica(const std::string& centro, F&& linha) {
        const std::string ano = std::to_string(s_.AnoAtual);
        auto data = [&](const Documento& d) { return Zeros(d.dia, "00") + "/" + Zeros(d.mes, "00") + "/" + ano; };
        Percorre(*s_.Fonte.TabCentrosLancamento, centro, lancamentos_, [&](const Documento& d, bool deb) {
            linha(1325, Zeros(d.registro, "000000"), Zeros(d.lote, "000"), data(d) + Lado(deb));
        });
        Percorre(*s_.Fonte.TabCentrosPad, centro, padroes_,
                 [&](const Documento& d, bool deb) { linha(1339, Zeros(d.registro, "000"), Lado(deb), ""); });
        Percorre(*s_.Fonte.TabCentroRas, centro, rascunhos_, [&](const Documento& d, bool deb) {
            linha(1326, Zeros(d.registro, "000000"), Zeros(d.lote, "000"), data(d) + Lado(deb));
        });
        if (LocalizaCentroConta(s_, 1, centro, conta_, true)) linha(1344, numero_, reduzido_, centro);
    }

private:
    template <class F>
    void Percorre(db::Tabela& splits, const std::string& centro, const std::unordered_map<long, Documento>& docs,
                  F&& achou) {
        if (docs.empty()) return;  // nothing of the account in this table
        splits.Index("Centro");
        splits.Seek("=", {db::Valor(centro)});
        if (splits.NoMatch()) return;
        for (; !splits.Eof() && splits.Campo(clan::Centro).ComoTexto() == centro; splits.MoveNext()) {
            // every split read counts toward the part, the other accounts' too: a centre used
            // mostly by other accounts is as long a walk as one used by this account
            if (partes_) partes_->Linha();
            auto it = docs.find(static_cast<long>(splits.Campo(clan::Lancamento).ComoLong()));
            if (it == docs.end()) continue;
            if (it->second.debito) achou(it->second, true);
            if (it->second.credito) achou(it->second, false);
        }
    }

    Sessao& s_;
    long conta_;
    std::optional<LeituraEmPartes> partes_;
    std::unordered_map<long, Documento> lancamentos_, padroes_, rascunhos_;
    std::string numero_, reduzido_;
};

}  // namespace

bool GravaValorCentro(Sessao& sessao, long conta, const std::string& centro, int folha, const std::string& texto,
                      std::string& exibido) {
    if (folha != FolhaCcuPrevisao && folha != FolhaCcuInicial) return false;
    if (!ValorDigitadoAceito(texto)) {
        apoio::Mostra(sessao, 85);
        return false;
    }
    const double valor = ValorDigitado(texto, 2);
    // an opening balance carries into every month of the year
    if (folha == FolhaCcuInicial && VerificaMesFechado(sessao, false, 1, false)) return false;
    if (!LocalizaSaldoCentro(sessao, 1, conta, centro, false)) {
        exibido = "0";
        return false;
    }
    db::Tabela& sc = *sessao.Fonte.TabSaldosCentro;
    int recusa = 0;
    try {
        // The amount and the year's sums-pending mark are committed together, or neither is.
        db::Transacao transacao(*sessao.Conexao, IniciaEscrita);
        // An opening judged again inside the transaction: another station may have closed a
        // month since the check above, or while the transaction waited for its write.
        if (folha == FolhaCcuInicial) recusa = MesFechadoNaEscrita(sessao, false, 1);
        // So is the row: another station may have deleted the account's centre meanwhile.
        if (recusa == 0 && !LocalizaSaldoCentro(sessao, 1, conta, centro, true)) recusa = -1;
        if (recusa == 0) {
            try {
                sc.Edit();
                sc.Define(folha == FolhaCcuInicial ? sc::SaldoInicial : PrevistoCentro(sessao.MesAtual),
                          db::Valor(valor));
                sc.Update();
            } catch (...) {
                if (sc.EditMode() != 0) sc.CancelUpdate();
                throw;
            }
            GravaSomatoriaPendenteNaTransacao(sessao);
            transacao.Confirma();
        }
    } catch (const std::exception& e) {
        // Nothing stored (another station kept the write out, or it failed): told as its failure.
        RelataFalhaEscrita(sessao, e);
        return false;
    }
    if (recusa == -1) {
        Mensagem(sessao, 1129);
        exibido = "0";
        return false;
    }
    if (recusa) {
        MostraMensagemMesFechado(sessao, recusa, 1);
        return false;
    }
    sessao.SomatoriaPendente = true;
    exibido = Format(valor, "#,##0.00");
    return true;
}

namespace {

// A refusal found by a check: the message and its texts.
struct Recusa {
    int numero = 0;
    std::string t1, t2, t3;
};

// The check before an account's first centres, quiet: the refusal, or nothing.
std::optional<Recusa> JulgaPrimeirosCentros(Sessao& sessao, long conta) {
    if (LocalizaConta(sessao, db::Valor(conta), 3, true) && sessao.Fonte.TabPlano->Campo(plano::FlagCentro).ComoTexto() == "S")
        return std::nullopt;
    for (int tipo = 1; tipo <= 2; ++tipo)
        if (LocalizaLancamentoConta(sessao, tipo, conta, 0, 0, true)) {
            Recusa r{1232, "", "", ""};
            CodigoLancamento(sessao, r.t1);
            DataLancamento(sessao, r.t2);
            LoteLancamento(sessao, r.t3);
            return r;
        }
    for (int tipo = 2; tipo <= 3; ++tipo)
        if (LocalizaLancaPad(sessao, tipo, conta, true))
            return Recusa{1237, sessao.Fonte.TabLancaPad->Campo(pad::Registro).ComoTexto(), "", ""};
    return std::nullopt;
}

// Runs `corpo` (the writing of the account's first centres) in one transaction, the check before
// the first centres judged again inside it: another station may have stored an entry or a standard
// entry on `conta` since the check before it, or while the transaction waited for its write. A
// refusal found there undoes the transaction, is shown after it, and makes `r` a refusal. Answers
// whether the transaction was committed.
template <class F>
bool EmTransacaoPrimeirosCentros(Sessao& sessao, long conta, ResultadoCentros& r, F&& corpo) {
    struct RecusaNaGravacao {
        Recusa recusa;
    };
    std::optional<Recusa> naGravacao;
    bool ok = false;
    try {
        ok = EmTransacao(sessao, [&] {
            if (auto recusa = JulgaPrimeirosCentros(sessao, conta)) throw RecusaNaGravacao{*recusa};
            corpo();
        });
    } catch (const RecusaNaGravacao& g) {
        naGravacao = g.recusa;
    }
    if (naGravacao) {
        Mensagem(sessao, naGravacao->numero, naGravacao->t1, naGravacao->t2, naGravacao->t3);
        r = ResultadoCentros{};
        r.Recusado = true;
    }
    return ok;
}

}  // namespace

bool RecusaPrimeirosCentros(Sessao& sessao, long conta) {
    const std::optional<Recusa> r = JulgaPrimeirosCentros(sessao, conta);
    if (r) Mensagem(sessao, r->numero, r->t1, r->t2, r->t3);
    return r.has_value();
}

ResultadoCentros InsereCentrosConta(Sessao& sessao, long conta, const std::vector<std::string>& centros) {
    ResultadoCentros r;
    if (RecusaPrimeirosCentros(sessao, conta)) {
        r.Recusado = true;
        return r;
    }
    bool limite = false;
    const bool ok = EmTransacaoPrimeirosCentros(sessao, conta, r, [&] {
        r.Incluidas = 0;
        const bool tinhaCentros = ContaPlano(sessao, conta).Campo(plano::FlagCentro).ComoTexto() == "S";
        const std::vector<std::string> existentes = CentrosDaConta(sessao, conta);
        std::set<std::string> tem(existentes.begin(), existentes.end());
        const bool temGeral = tem.count(CentroGeral) > 0;
        // the rows the viewer's sheet holds: titles, "00.000" (or its hidden place), the others
        int contador = 1 + static_cast<int>(existentes.size()) + (temGeral ? 0 : 1);
        std::vector<std::string> lista{CentroGeral};
        for (const auto& c : centros) lista.push_back(c.substr(0, 6));
        for (const auto& c : lista) {
            if (c.empty() || tem.count(c)) continue;
            if (++contador >= kLimiteLinhas) {
                limite = true;
                break;
            }
            AdicionaLinha(sessao, conta, c);
            tem.insert(c);
            ++r.Incluidas;
        }
        if (r.Incluidas > 0) {
            if (!tinhaCentros) AbreCentroGeral(sessao, conta);
            DefineFlagCentro(sessao, conta, "S");
            r.FlagMudou = !tinhaCentros;
        }
        r.PossuiCentros = r.Incluidas > 0 || tinhaCentros;
        GravaSomatoriaPendenteNaTransacao(sessao);
    });
    if (r.Recusado) return r;
    if (!ok) {
        r = ResultadoCentros{};
        r.Falhou = true;
        return r;
    }
    sessao.SomatoriaPendente = true;
    if (limite) Mensagem(sessao, 92, std::to_string(kLimiteLinhas));
    return r;
}

ResultadoCentros CopiaCentrosConta(Sessao& sessao, long alvo, long origem) {
    ResultadoCentros r;
    if (RecusaPrimeirosCentros(sessao, alvo)) {
        r.Recusado = true;
        return r;
    }
    const bool ok = EmTransacaoPrimeirosCentros(sessao, alvo, r, [&] {
        r.Incluidas = 0;
        const bool tinhaCentros = ContaPlano(sessao, alvo).Campo(plano::FlagCentro).ComoTexto() == "S";
        const std::vector<std::string> fonte = CentrosDaConta(sessao, origem);
        const std::vector<std::string> existentes = CentrosDaConta(sessao, alvo);
        std::set<std::string> tem(existentes.begin(), existentes.end());
        // the target's catch-all first, whether or not the source has one
        if (!tem.count(CentroGeral)) {
            AdicionaLinha(sessao, alvo, CentroGeral);
            tem.insert(CentroGeral);
            ++r.Incluidas;
        }
        if (!tinhaCentros) AbreCentroGeral(sessao, alvo);
        for (const auto& c : fonte) {
            if (tem.count(c)) continue;
            AdicionaLinha(sessao, alvo, c);
            tem.insert(c);
            ++r.Incluidas;
        }
        DefineFlagCentro(sessao, alvo, "S");
        r.FlagMudou = !tinhaCentros;
        r.PossuiCentros = true;
        GravaSomatoriaPendenteNaTransacao(sessao);
    });
    if (r.Recusado) return r;
    if (!ok) {
        r = ResultadoCentros{};
        r.Falhou = true;
        return r;
    }
    sessao.SomatoriaPendente = true;
    return r;
}

int VerificaUsoCentros(Sessao& sessao, long conta, const std::vector<std::string>& centros) {
    VerificadorUso uso(sessao, conta, true);
    AbreRelatorioErros(sessao);
    int linhas = 0;
    const std::string titulo = sessao.Mensagens ? sessao.Mensagens->TextoMensagem(10931) : std::string();
    auto texto = [&](int n, const std::string& t1 = "", const std::string& t2 = "", const std::string& t3 = "") {
        GravaMensagemErros(sessao, n, t1, t2, t3);
    };
    try {
        size_t contados = 0;
        for (const auto& centro : centros) {
            ++contados;
            AtualizaProgresso(sessao, static_cast<int>(contados * 100 / centros.size()), titulo);
            if (centro == CentroGeral) continue;
            bool cabecalho = false;
            uso.Verifica(centro, [&](int n, const std::string& t1, const std::string& t2, const std::string& t3) {
                if (!cabecalho) {
                    texto(10999);
                    texto(11000, centro);
                    texto(10901, "£");
                    cabecalho = true;
                }
                texto(n, t1, t2, t3);
                ++linhas;
            });
        }
        // the report and the questions that follow keep no read of the books
        CedeLeiturasSessao(sessao);
    } catch (...) {
        FechaRelatorioErros(sessao);
        throw;
    }
    FechaRelatorioErros(sessao);
    return linhas;
}

bool CentroUsadoNaConta(Sessao& sessao, long conta, const std::string& centro) {
    VerificadorUso uso(sessao, conta);
    bool usado = false;
    uso.Verifica(centro, [&](int, const std::string&, const std::string&, const std::string&) { usado = true; });
    return usado;
}

ResultadoCentros ExcluiCentrosConta(Sessao& sessao, long conta, const std::vector<std::string>& centros) {
    ResultadoCentros r;
    if (Mensagem(sessao, 1332) != RespostaSim) {
        r.Recusado = true;
        return r;
    }
    // The use check with its progress window; the uses found are reported and refuse the deletion.
    // Nothing when no centre is used.
    const auto recusaPorUso = [&]() -> std::optional<ResultadoCentros> {
        ResultadoCentros recusa;
        int linhas = 0;
        AbreProgresso(sessao, 10931, "");
        try {
            linhas = VerificaUsoCentros(sessao, conta, centros);
        } catch (const std::exception& e) {
            FechaProgresso(sessao);
            Reporta(sessao, e);
            recusa.Falhou = true;
            return recusa;
        }
        FechaProgresso(sessao);
        if (linhas == 0) return std::nullopt;
        Mensagem(sessao, 1309, "Foram encontradas " + std::to_string(linhas) + " inconsistência(s).");
        MostraRelatorioErros(sessao);
        recusa.Recusado = true;
        return recusa;
    };
    if (const auto recusa = recusaPorUso()) return *recusa;
    if (Mensagem(sessao, 1333) != RespostaSim) {
        r.Recusado = true;
        return r;
    }
    // The uses judged again inside the transaction: another station may have split an entry, a
    // standard entry or a draft to one of the centres, or related it to the account, while the
    // questions were open or while the transaction waited for its write.
    struct UsadoNaGravacao {};
    const auto exclui = [&] {
        r.Excluidas = 0;
        {
            VerificadorUso uso(sessao, conta);
            for (const auto& c : centros) {
                if (c == CentroGeral) continue;
                uso.Verifica(c, [](int, const std::string&, const std::string&, const std::string&) {
                    throw UsadoNaGravacao{};
                });
            }
        }
        const bool tinhaCentros = ContaPlano(sessao, conta).Campo(plano::FlagCentro).ComoTexto() == "S";
        db::Tabela& sc = SaldosCentro(sessao);
        std::set<std::string> resta;
        for (const auto& c : CentrosDaConta(sessao, conta)) resta.insert(c);
        bool geralPedido = false;
        Valores13 movidos{};
        for (const auto& c : centros) {
            if (c == CentroGeral) {
                geralPedido = true;
                continue;
            }
            if (!resta.count(c) || !LocalizaSaldoCentro(sessao, 1, conta, c, true)) continue;
            const Valores13 v = LeValoresCentro(sc);
            for (size_t i = 0; i < v.size(); ++i) movidos[i] += v[i];
            sc.Delete();
            resta.erase(c);
            ++r.Excluidas;
        }
        // what the deleted rows held stays with the account, on its catch-all
        if (TemValor(movidos)) {
            GravaValoresCentro(sessao, conta, CentroGeral, movidos, true);
            resta.insert(CentroGeral);
        }
        const bool soGeral = resta.empty() || (resta.size() == 1 && resta.count(CentroGeral));
        if (soGeral) {
            // back to an account without centres: its own fields take the catch-all's amounts
            Valores13 geral{};
            if (resta.count(CentroGeral) && LocalizaSaldoCentro(sessao, 1, conta, CentroGeral, true))
                geral = LeValoresCentro(sc);
            db::Tabela& plano = ContaPlano(sessao, conta);
            plano.Edit();
            plano.Define(plano::FlagCentro, db::Valor("N"));
            if (tinhaCentros) {
                plano.Define(plano::SaldoInicial, db::Valor(geral[0]));
                for (int m = 1; m <= 12; ++m) plano.Define(PrevistoPlano(m), db::Valor(geral[static_cast<size_t>(m)]));
            }
            plano.Update();
            if (geralPedido && resta.count(CentroGeral) && !CentroUsadoNaConta(sessao, conta, CentroGeral) &&
                LocalizaSaldoCentro(sessao, 1, conta, CentroGeral, true)) {
                sc.Delete();
                ++r.Excluidas;
            }
            r.FlagMudou = tinhaCentros;
            r.PossuiCentros = false;
        } else {
            r.PossuiCentros = tinhaCentros;
        }
        GravaSomatoriaPendenteNaTransacao(sessao);
    };
    bool usado = false;
    bool ok = false;
    try {
        ok = EmTransacao(sessao, exclui);
    } catch (const UsadoNaGravacao&) {
        usado = true;
    }
    if (usado) {
        // Undone: the uses found are listed as the check lists them, with no transaction open.
        if (const auto recusa = recusaPorUso()) return *recusa;
        r = ResultadoCentros{};
        r.Recusado = true;
        return r;
    }
    if (!ok) {
        r = ResultadoCentros{};
        r.Falhou = true;
        return r;
    }
    sessao.SomatoriaPendente = true;
    return r;
}

}  // namespace ledra::visor
