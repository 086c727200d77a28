#include "core/Contabiliza.h"

#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Numeros.h"
#include "data/Localiza.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

using db::Tabela;
using db::Valor;

namespace {
const std::string kCentroGeral = "00.000";
constexpr int kCamposSaldoCentro = 51;
}  // namespace

// ---------------------------------------------------------------- what a run keeps of the chart

// The accounts met so far, each with its row, its type and centre flag, its existing parents
// (nearest first) and its centre rows, all read once and then reached by bookmark. Everything is
// forgotten when the chart or the centre rows are written by anything but the posting itself,
// when a unit is rolled back (a rollback moves the tables' write counters too), or when the
// company's recordsets are not the ones it was built on.
class CacheSaldos {
public:
    struct Conta {
        long codigo = 0;
        long long rowid = 0;
        std::string numero;
        bool sintetica = false;
        char flagCentro = 0;  // 'S', 'N', or 0 for anything else
        bool paisProntos = false;
        std::vector<int> pais;
        bool centrosProntos = false;
        // Centre code -> bookmark; 0 while the row is only planned by the unit under way.
        std::unordered_map<std::string, long long> centros;
    };

    std::vector<Conta> contas;

    void Limpa() {
        contas.clear();
        porCodigo_.clear();
        porNumero_.clear();
        geracaoPlano_ = geracaoCentros_ = ~0ull;
    }

    // Forgets everything when the tables are not the ones, or not as, it last saw them.
    void Valida(Sessao& s) {
        const TabelaPtr& plano = s.Fonte.TabPlano;
        const TabelaPtr& centros = s.Fonte.TabSaldosCentro;
        if (plano_.lock() != plano || centros_.lock() != centros || !plano || !centros ||
            plano->Geracao() != geracaoPlano_ || centros->Geracao() != geracaoCentros_) {
            Limpa();
            plano_ = plano;
            centros_ = centros;
        }
    }

    // The posting's own writes are known: the tables are as the cache holds them.
    void Marca(Sessao& s) {
        geracaoPlano_ = s.Fonte.TabPlano->Geracao();
        geracaoCentros_ = s.Fonte.TabSaldosCentro->Geracao();
    }

    // The account with internal code `codigo`; -1 when the chart has none.
    int PorCodigo(Sessao& s, long codigo) {
        if (codigo <= 0) return -1;
        auto it = porCodigo_.find(codigo);
        if (it != porCodigo_.end()) return it->second;
        const int i = LocalizaConta(s, Valor(codigo), 3, true) ? Le(s) : -1;
        porCodigo_[codigo] = i;
        return i;
    }

    // The account numbered `numero`; -1 when the chart has none.
    int PorNumero(Sessao& s, const std::string& numero) {
        auto it = porNumero_.find(numero);
        if (it != porNumero_.end()) return it->second;
        const int i = LocalizaConta(s, Valor(numero), 1, true) ? Le(s) : -1;
        porNumero_[numero] = i;
        return i;
    }

    // The existing parents of account i, nearest first.
    const std::vector<int>& Pais(Sessao& s, int i) {
        if (!contas[static_cast<size_t>(i)].paisProntos) {
            std::vector<int> pais;
            std::string numero = contas[static_cast<size_t>(i)].numero;
            for (;;) {
                const size_t ponto = numero.rfind('.');
                if (ponto == std::string::npos) break;
                numero.resize(ponto);
                const int p = PorNumero(s, numero);
                if (p >= 0) pais.push_back(p);
            }
            Conta& c = contas[static_cast<size_t>(i)];
            c.pais = std::move(pais);
            c.paisProntos = true;
        }
        return contas[static_cast<size_t>(i)].pais;
    }

    // The centre rows of account i.
    std::unordered_map<std::string, long long>& Centros(Sessao& s, int i) {
        Conta& c = contas[static_cast<size_t>(i)];
        if (!c.centrosProntos) {
            if (LocalizaSaldoCentro(s, 1, c.codigo, "", true)) {
                Tabela& t = *s.Fonte.TabSaldosCentro;
                while (!t.Eof() && t.Campo(0).ComoLong() == c.codigo) {
                    c.centros.emplace(t.Campo(1).ComoTexto(), t.Bookmark());
                    t.MoveNext();
                }
            }
            c.centrosProntos = true;
        }
        return c.centros;
    }

private:
    int Le(Sessao& s) {
        Tabela& t = *s.Fonte.TabPlano;
        Conta c;
        c.codigo = static_cast<long>(t.Campo(0).ComoLong());
        c.rowid = t.Bookmark();
        c.numero = t.Campo(2).ComoTexto();
        c.sintetica = t.Campo(4).ComoTexto() == "S";
        const std::string flag = t.Campo(6).ComoTexto();
        c.flagCentro = flag == "S" ? 'S' : flag == "N" ? 'N' : 0;
        const int i = static_cast<int>(contas.size());
        porCodigo_[c.codigo] = i;
        porNumero_[c.numero] = i;
        contas.push_back(std::move(c));
        return i;
    }

    std::unordered_map<long, int> porCodigo_;
    std::unordered_map<std::string, int> porNumero_;
    std::weak_ptr<Tabela> plano_, centros_;
    unsigned long long geracaoPlano_ = ~0ull, geracaoCentros_ = ~0ull;
};

namespace {

// ---------------------------------------------------------------- one entry

// An error of the unit found while planning: nothing has been written yet.
struct ErroUnidade {
    int numero;
    std::string texto1;
};

// The rows one entry changes, each once: a row may be met by both sides (a parent common to the
// debit and the credit account, in its debit and its credit column), never twice in one column.
struct Linha {
    int conta;           // index in the cache
    std::string centro;  // empty: the account's chart row
    long long rowid;     // 0: a centre row the unit adds
    int n = 0;
    int coluna[2]{};
    double soma[2]{};
    bool flagCentro = false;  // the chart row's FlagCentro becomes "S"
};

class Unidade {
public:
    Unidade(Sessao& s, CacheSaldos& cache) : s_(s), cache_(cache) {}

    // Plans both sides of the current entry; throws ErroUnidade on 998/997.
    void Planeja(long registro, int mes, int d, double valor, const std::string& debCred) {
        registro_ = registro;
        Tabela& lan = *s_.Fonte.TabLancamentos;
        const bool debito = debCred == "D" || debCred == "A";
        const bool credito = debCred == "C" || debCred == "A";
        // Read everything of the entry before the lookups move other tables.
        const long contaDeb = static_cast<long>(lan.Campo(6).ComoLong());
        const bool divideDeb = lan.Campo(9).ComoTexto() == "S";
        const long contaCred = static_cast<long>(lan.Campo(10).ComoLong());
        const bool divideCred = lan.Campo(13).ComoTexto() == "S";
        if (debito) Lado(1, contaDeb, divideDeb, mes, d, valor);
        if (credito) Lado(2, contaCred, divideCred, mes, d, valor);
    }

    // Writes what was planned.
    void Grava() {
        Tabela& plano = *s_.Fonte.TabPlano;
        Tabela& centros = *s_.Fonte.TabSaldosCentro;
        for (Linha& l : linhas_) {
            Tabela& t = l.centro.empty() ? plano : centros;
            if (l.rowid != 0) {
                t.IrPara(l.rowid);
                double novo[2];
                for (int k = 0; k < l.n; ++k) novo[k] = Arredondado(t.Campo(l.coluna[k]).ComoDouble() + l.soma[k], 2);
                t.Edit();
                for (int k = 0; k < l.n; ++k) t.Define(l.coluna[k], Valor(novo[k]));
                if (l.flagCentro) t.Define(6, Valor("S"));
                t.Update();
            } else {
                CacheSaldos::Conta& c = cache_.contas[static_cast<size_t>(l.conta)];
                t.AddNew();
                t.Define(0, Valor(c.codigo));
                t.Define(1, Valor(l.centro));
                for (int i = 2; i < kCamposSaldoCentro; ++i) t.Define(i, Valor(0.0));
                for (int k = 0; k < l.n; ++k) t.Define(l.coluna[k], Valor(Arredondado(l.soma[k], 2)));
                t.Update();
                c.centros[l.centro] = t.UltimoIncluido();
            }
        }
    }

    int Lados() const { return lados_; }

private:
    Linha& LinhaDe(int conta, const std::string& centro, long long rowid) {
        for (Linha& l : linhas_)
            if (l.conta == conta && l.centro == centro) return l;
        linhas_.push_back(Linha{conta, centro, rowid});
        return linhas_.back();
    }

    static void Soma(Linha& l, int coluna, double valor) {
        for (int k = 0; k < l.n; ++k)
            if (l.coluna[k] == coluna) {
                // Not reached by the rules (one column of a row once per entry); kept exact anyway.
                l.soma[k] = Arredondado(l.soma[k] + valor, 2);
                return;
            }
        if (l.n == 2) throw std::logic_error("posting: more than two columns of one row");
        l.coluna[l.n] = coluna;
        l.soma[l.n] = valor;
        ++l.n;
    }

    void SomaPlano(int conta, int coluna, double valor) {
        Soma(LinhaDe(conta, std::string(), cache_.contas[static_cast<size_t>(conta)].rowid), coluna, valor);
    }

    // Adds to the centre row of `conta`; a row that does not exist is added (a parent taking a
    // centre it lacked). `existe`: the row's bookmark, or the row is planned.
    void SomaCentro(int conta, const std::string& centro, int coluna, double valor) {
        auto& mapa = cache_.Centros(s_, conta);
        auto it = mapa.find(centro);
        long long rowid = 0;
        if (it == mapa.end()) mapa.emplace(centro, 0);  // planned: the unit adds it
        else rowid = it->second;
        Soma(LinhaDe(conta, centro, rowid), coluna, valor);
    }

    bool TemCentro(int conta, const std::string& centro) {
        const auto& mapa = cache_.Centros(s_, conta);
        return mapa.find(centro) != mapa.end();
    }

    void GaranteCentro(int conta, const std::string& centro) {
        auto& mapa = cache_.Centros(s_, conta);
        if (mapa.find(centro) != mapa.end()) return;
        mapa.emplace(centro, 0);
        LinhaDe(conta, centro, 0);
    }

    void Lado(int lado, long codigo, bool dividido, int mes, int d, double valor) {
        const int conta = cache_.PorCodigo(s_, codigo);
        if (conta < 0) return;  // no such account: the side posts nothing
        ++lados_;
        const double assinado = d * valor;
        const int colPlano = 4 * mes + (lado == 1 ? 7 : 8);
        const int colCentro = 4 * mes + (lado == 1 ? -1 : 0);
        SomaPlano(conta, colPlano, assinado);

        // The split, into the account's own centre rows.
        struct Par {
            std::string centro;
            double valor;
        };
        std::vector<Par> pares;
        if (dividido) {
            const std::string letra = lado == 1 ? "D" : "C";
            if (!LocalizaCentroLancamento(s_, 1, registro_, letra, "", true)) throw ErroUnidade{ERRO_CENTRO_SALDOS, {}};
            Tabela& t = *s_.Fonte.TabCentrosLancamento;
            while (!t.Eof() && t.Campo(0).ComoLong() == registro_ && t.Campo(1).ComoTexto() == letra) {
                Par par{t.Campo(2).ComoTexto(), d * Arredondado(t.Campo(3).ComoDouble(), 2)};
                if (!TemCentro(conta, par.centro)) throw ErroUnidade{ERRO_CENTRO_SALDOS, {}};
                SomaCentro(conta, par.centro, colCentro, par.valor);
                pares.push_back(std::move(par));
                t.MoveNext();
            }
        }
        const bool semCentros = cache_.contas[static_cast<size_t>(conta)].flagCentro == 'N';

        // The parents, nearest first.
        const std::vector<int> pais = cache_.Pais(s_, conta);
        for (int p : pais) {
            CacheSaldos::Conta& pai = cache_.contas[static_cast<size_t>(p)];
            if (!pai.sintetica) throw ErroUnidade{ERRO_PAI_NAO_SINTETICO, pai.numero};
            SomaPlano(p, colPlano, assinado);
            if (!pares.empty()) {
                if (pai.flagCentro == 'S') {
                    if (!TemCentro(p, kCentroGeral)) throw ErroUnidade{ERRO_CENTRO_SALDOS, {}};
                } else {
                    // A parent without centre rows starts them as the summing would: with its
                    // catch-all row, and the flag that says it has centres.
                    pai.flagCentro = 'S';
                    LinhaDe(p, std::string(), pai.rowid).flagCentro = true;
                    GaranteCentro(p, kCentroGeral);
                }
                for (const Par& par : pares) SomaCentro(p, par.centro, colCentro, par.valor);
            } else if (semCentros && TemCentro(p, kCentroGeral)) {
                SomaCentro(p, kCentroGeral, colCentro, assinado);
            }
        }
    }

    Sessao& s_;
    CacheSaldos& cache_;
    long registro_ = 0;
    int lados_ = 0;
    std::vector<Linha> linhas_;
};

std::string TextoMensagem(Sessao& s, int numero, const std::string& t1, const std::string& t2) {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, "") : MontaTextoMensagem(numero, t1, t2, "");
}

// 998 and 997: shown (interactive) or handed back (quiet).
void ReportaErroUnidade(Sessao& s, ModoSaldos modo, FalhaSaldos* falha, const ErroUnidade& e, long registro) {
    int mensagem;
    std::string t1, t2;
    if (e.numero == ERRO_PAI_NAO_SINTETICO) {
        mensagem = 1390;
        t1 = e.texto1;
        t2 = "DEVERIA ser do TIPO sintética.";
    } else {
        mensagem = 1391;
        t1 = std::to_string(registro);
        t2 = "Centro de custo relacionado incorretamente.";
    }
    if (falha) {
        falha->numero = e.numero;
        falha->texto = TextoMensagem(s, mensagem, t1, t2);
    }
    if (modo == ModoSaldos::Interativo && s.Mensagens) {
        const int resposta = s.Mensagens->MostraMensagem(mensagem, t1, t2, "");
        if (mensagem == 1391) s.NivelErroSaldos = static_cast<float>(resposta);
    }
}

// Any other failure: to the error reporter (interactive) or handed back (quiet).
void ReportaOutroErro(Sessao& s, ModoSaldos modo, FalhaSaldos* falha, int numero, const std::string& descricao) {
    if (falha) {
        falha->numero = numero;
        falha->texto = descricao;
    }
    if (modo == ModoSaldos::Interativo && s.Erros) s.Erros->RegistraErro(numero, descricao);
}

int NumeroDe(const std::exception& e) {
    if (const auto* b = dynamic_cast<const db::ErroBanco*>(&e)) return b->numero;
    if (dynamic_cast<const std::overflow_error*>(&e)) return db::ERRO_ESTOURO;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return db::ERRO_MEMORIA;
    return db::ERRO_GERAL;
}

// One entry as one unit. `escreveFlag`: the unit writes the posted flag (`contabilizar` gives the
// direction); otherwise the direction comes from the stored flag.
bool Executa(Sessao& s, CacheSaldos& cache, bool escreveFlag, bool contabilizar, ModoSaldos modo,
             FalhaSaldos* falha) {
    if (falha) *falha = FalhaSaldos{};
    long registro = 0;
    long long marcador = 0;
    int lados = 0;
    bool emUnidade = false;
    try {
        if (!s.Fonte.TabLancamentos || !s.Fonte.TabPlano || !s.Fonte.TabSaldosCentro || !s.Conexao)
            throw db::ErroBanco(db::ERRO_FECHADO, "As tabelas da empresa não estão abertas");
        Tabela& lan = *s.Fonte.TabLancamentos;
        marcador = lan.Bookmark();
        registro = static_cast<long>(lan.Campo(0).ComoLong());
        const bool postado = lan.Campo(16).ComoTexto() == "S";
        int d;
        if (escreveFlag) {
            if (contabilizar == postado) return true;  // already as asked: nothing to add or take
            d = contabilizar ? 1 : -1;
        } else {
            d = postado ? 1 : -1;
        }
        const long long mes = lan.Campo(1).ComoLong();
        if (mes < 1 || mes > 12)
            throw db::ErroBanco(ERRO_MES_LANCAMENTO, "Lançamento " + std::to_string(registro) + ": mês " +
                                                         std::to_string(mes) + " fora de 1 a 12");
        const double valor = Arredondado(lan.Campo(14).ComoDouble(), 2);
        const std::string debCred = lan.Campo(5).ComoTexto();

        cache.Valida(s);
        Unidade unidade(s, cache);
        try {
            unidade.Planeja(registro, static_cast<int>(mes), d, valor, debCred);
        } catch (const ErroUnidade& e) {
            cache.Limpa();  // the plan may have left rows and flags that will not be written
            ReportaErroUnidade(s, modo, falha, e, registro);
            return false;
        }
        lados = unidade.Lados();

        s.Conexao->BeginTrans();
        emUnidade = true;
        if (escreveFlag) {
            lan.Edit();
            lan.Define(16, Valor(contabilizar ? "S" : "N"));
            lan.Update();
        }
        unidade.Grava();
        s.Conexao->CommitTrans();
        emUnidade = false;
        cache.Marca(s);
    } catch (const std::exception& e) {
        cache.Limpa();
        if (emUnidade) {
            try {
                s.Conexao->Rollback();
            } catch (const std::exception&) {
                // The engine already undid it (a failed commit); nothing is left to take back.
            }
        }
        // The entry's row is read again as it now stands.
        try {
            if (marcador && s.Fonte.TabLancamentos) s.Fonte.TabLancamentos->IrPara(marcador);
        } catch (const std::exception&) {
        }
        ReportaOutroErro(s, modo, falha, NumeroDe(e), e.what());
        return false;
    }
    for (int i = 0; i < lados; ++i) ProcessaEventos(s);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- public routines

bool ContabilizaLancamento(Sessao& sessao, bool contabilizar, ModoSaldos modo, FalhaSaldos* falha) {
    CacheSaldos cache;
    return Executa(sessao, cache, true, contabilizar, modo, falha);
}

bool AtualizaSaldos(Sessao& sessao, ModoSaldos modo, FalhaSaldos* falha) {
    CacheSaldos cache;
    return Executa(sessao, cache, false, false, modo, falha);
}

bool AtualizaSaldos(Sessao& sessao) { return AtualizaSaldos(sessao, ModoSaldos::Interativo, nullptr); }

// ---------------------------------------------------------------- runs

ExecucaoSaldos::ExecucaoSaldos(Sessao& sessao, long tamanhoBloco)
    : sessao_(sessao), tamanhoBloco_(tamanhoBloco < 1 ? 1 : tamanhoBloco), cache_(std::make_unique<CacheSaldos>()) {
    sessao_.NivelErroSaldos = 0;
    if (!sessao_.Conexao) throw db::ErroBanco(db::ERRO_FECHADO, "Não há conexão com os bancos de dados");
    sessao_.Conexao->BeginTrans();
    aberta_ = true;
}

ExecucaoSaldos::~ExecucaoSaldos() {
    if (!aberta_) return;
    try {
        sessao_.Conexao->Rollback();
    } catch (const std::exception&) {
    }
}

void ExecucaoSaldos::Passo() {
    if (++noBloco_ < tamanhoBloco_) return;
    noBloco_ = 0;
    sessao_.Conexao->CommitTrans();  // a failure leaves the run open: the destructor rolls back
    aberta_ = false;
    sessao_.Conexao->BeginTrans();
    aberta_ = true;
}

bool ExecucaoSaldos::Contabiliza(bool contabilizar, ModoSaldos modo, FalhaSaldos* falha) {
    if (!aberta_) throw db::ErroBanco(db::ERRO_SEM_TRANSACAO, "A execução de contabilização já foi concluída");
    const bool ok = Executa(sessao_, *cache_, true, contabilizar, modo, falha);
    Passo();
    return ok;
}

bool ExecucaoSaldos::Atualiza(ModoSaldos modo, FalhaSaldos* falha) {
    if (!aberta_) throw db::ErroBanco(db::ERRO_SEM_TRANSACAO, "A execução de contabilização já foi concluída");
    const bool ok = Executa(sessao_, *cache_, false, false, modo, falha);
    Passo();
    return ok;
}

bool ExecucaoSaldos::Cancelada() const { return sessao_.NivelErroSaldos == 2; }

void ExecucaoSaldos::Conclui() {
    if (!aberta_) return;
    sessao_.Conexao->CommitTrans();
    aberta_ = false;
}

void ExecucaoSaldos::Descarta() { cache_->Limpa(); }

}  // namespace ledra
