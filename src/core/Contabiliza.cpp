#include "core/Contabiliza.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Centavos.h"
#include "core/Numeros.h"
#include "data/CamposTabelas.h"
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

namespace sc = db::campos::SaldoCentros;
namespace plano = db::campos::Plano;
namespace lan = db::campos::Lancamentos;
namespace clan = db::campos::CentrosLan;
const std::string kCentroGeral = "00.000";
// A centre row ends with December's budget.
constexpr int kCamposSaldoCentro = db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto) + 1;
}  // namespace

// ---------------------------------------------------------------- what a run keeps of the chart

// The accounts met so far, each with its row, its type and centre flag, its existing parents
// (nearest first) and its centre rows, all read once and then reached by bookmark. Everything is
// forgotten when the chart or the centre rows are written by anything but the posting itself,
// when a unit is rolled back (a rollback moves the tables' write counters too), or when the
// company's recordsets are not the ones it was built on.
class CacheSaldos {
public:
    struct Centro {
        long long rowid = 0;  // 0 while the row is only planned (the run adds it when it writes)
        int pendente = -1;    // its amounts waiting in the run, or -1
    };
    struct Conta {
        long codigo = 0;
        long long rowid = 0;
        std::string numero;
        bool sintetica = false;
        char flagCentro = 0;  // 'S', 'N', or 0 for anything else
        bool paisProntos = false;
        std::vector<int> pais;
        bool centrosProntos = false;
        std::unordered_map<std::string, Centro> centros;
        int pendente = -1;  // the chart row's amounts waiting in the run, or -1
    };
    // What a run has posted into one row and not yet written: cents per field position.
    struct Pendente {
        int conta;
        Centro* centro;           // null: the chart row
        const std::string* nome;  // the centre's code
        std::vector<std::pair<int, long long>> colunas;
        bool flagCentro = false;
    };

    std::vector<Conta> contas;
    std::vector<Pendente> pendentes;
    bool sujo = false;  // a plan that failed left rows and flags that will never be written

    void Limpa() {
        contas.clear();
        pendentes.clear();
        porCodigo_.clear();
        porNumero_.clear();
        sujo = false;
        geracaoPlano_ = geracaoCentros_ = ~0ull;
    }

    // The tables are not the ones, or not as, the cache last saw them.
    bool Mudou(const Sessao& s) const {
        const TabelaPtr& plano = s.Fonte.TabPlano;
        const TabelaPtr& centros = s.Fonte.TabSaldosCentro;
        return plano_.lock() != plano || centros_.lock() != centros || !plano || !centros ||
               plano->Geracao() != geracaoPlano_ || centros->Geracao() != geracaoCentros_;
    }

    // Forgets everything when the tables changed under it, and starts from them as they are.
    void Valida(Sessao& s) {
        if (Mudou(s)) Reinicia(s);
    }
    void Reinicia(Sessao& s) {
        Limpa();
        plano_ = s.Fonte.TabPlano;
        centros_ = s.Fonte.TabSaldosCentro;
        if (s.Fonte.TabPlano && s.Fonte.TabSaldosCentro) Marca(s);
    }

    // Another connection committed a change to the chart's or the centre rows' file since the
    // last call (the first call always answers yes). Inside a transaction that holds the files.
    bool MudouFora(Sessao& s) {
        if (!s.Fonte.TabPlano || !s.Fonte.TabSaldosCentro || !s.Fonte.TabPlano->Aberta() ||
            !s.Fonte.TabSaldosCentro->Aberta())
            return true;
        const unsigned long long plano = s.Fonte.TabPlano->VersaoExterna();
        const unsigned long long centros = s.Fonte.TabSaldosCentro->VersaoExterna();
        const bool mudou = !versoesLidas_ || plano != versaoPlano_ || centros != versaoCentros_;
        versaoPlano_ = plano;
        versaoCentros_ = centros;
        versoesLidas_ = true;
        return mudou;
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
    std::unordered_map<std::string, Centro>& Centros(Sessao& s, int i) {
        Conta& c = contas[static_cast<size_t>(i)];
        if (!c.centrosProntos) {
            if (LocalizaSaldoCentro(s, 1, c.codigo, "", true)) {
                Tabela& t = *s.Fonte.TabSaldosCentro;
                while (!t.Eof() && t.Campo(sc::Codigo).ComoLong() == c.codigo) {
                    c.centros.emplace(t.Campo(sc::Centro).ComoTexto(), Centro{t.Bookmark(), -1});
                    t.MoveNext();
                }
            }
            c.centrosProntos = true;
        }
        return c.centros;
    }

    // Writes what the run has posted and not yet written. The chart rows first, then the centre
    // rows, each in stored order (the pages are met in order); every month a row changed goes in
    // one write of that row.
    void Descarrega(Sessao& s);

private:
    int Le(Sessao& s) {
        Tabela& t = *s.Fonte.TabPlano;
        Conta c;
        c.codigo = static_cast<long>(t.Campo(plano::Codigo).ComoLong());
        c.rowid = t.Bookmark();
        c.numero = t.Campo(plano::Conta).ComoTexto();
        c.sintetica = t.Campo(plano::Tipo).ComoTexto() == "S";
        const std::string flag = t.Campo(plano::FlagCentro).ComoTexto();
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
    bool versoesLidas_ = false;
    unsigned long long versaoPlano_ = 0, versaoCentros_ = 0;
};

namespace {

// An amount of cents onto a stored amount, rounded to 2 decimals as every writer does.
double Soma(double atual, long long centavos) { return Arredondado(atual + static_cast<double>(centavos) / 100.0, 2); }

// Adds the given fields (cents) to the row `rowid` of `t`, and sets the centre flag, in one write.
// Without the flag the amounts are added by the database itself, the row never read here: each
// figure is the stored one plus the amount, rounded as Soma rounds (the same rule, applied to the
// same two numbers).
void GravaLinha(Tabela& t, long long rowid, const std::pair<int, long long>* colunas, size_t n, bool flagCentro) {
    if (!flagCentro) {
        // A row has 24 month columns of debits and credits, and the posting writes only those.
        std::pair<int, double> parcelas[32];
        if (n <= std::size(parcelas)) {
            for (size_t k = 0; k < n; ++k)
                parcelas[k] = {colunas[k].first, static_cast<double>(colunas[k].second) / 100.0};
            t.SomaCampos(rowid, parcelas, n, 2);
            return;
        }
    }
    t.IrPara(rowid);
    t.Edit();
    for (size_t k = 0; k < n; ++k)
        t.Define(colunas[k].first, Valor(Soma(t.Campo(colunas[k].first).ComoDouble(), colunas[k].second)));
    if (flagCentro) t.Define(plano::FlagCentro, Valor("S"));
    t.Update();
}

// A centre row the posting adds: zero amounts and the given fields.
long long IncluiCentro(Tabela& t, long codigo, const std::string& centro, const std::pair<int, long long>* colunas,
                       size_t n) {
    t.AddNew();
    t.Define(sc::Codigo, Valor(codigo));
    t.Define(sc::Centro, Valor(centro));
    for (int i = sc::SaldoInicial; i < kCamposSaldoCentro; ++i) t.Define(i, Valor(0.0));
    for (size_t k = 0; k < n; ++k) t.Define(colunas[k].first, Valor(Soma(0.0, colunas[k].second)));
    t.Update();
    return t.UltimoIncluido();
}

}  // namespace

void CacheSaldos::Descarrega(Sessao& s) {
    if (pendentes.empty()) return;
    auto rowidDe = [&](const Pendente& p) {
        return p.centro ? p.centro->rowid : contas[static_cast<size_t>(p.conta)].rowid;
    };
    std::vector<size_t> ordem(pendentes.size());
    for (size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
    std::sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
        const Pendente& pa = pendentes[a];
        const Pendente& pb = pendentes[b];
        if (!pa.centro != !pb.centro) return !pa.centro;
        const long long ra = rowidDe(pa), rb = rowidDe(pb);
        if ((ra == 0) != (rb == 0)) return rb == 0;
        return ra < rb;
    });
    Tabela& plano = *s.Fonte.TabPlano;
    Tabela& centros = *s.Fonte.TabSaldosCentro;
    for (size_t i : ordem) {
        Pendente& p = pendentes[i];
        Conta& c = contas[static_cast<size_t>(p.conta)];
        auto& colunas = p.colunas;
        colunas.erase(std::remove_if(colunas.begin(), colunas.end(), [](const auto& x) { return x.second == 0; }),
                      colunas.end());
        std::sort(colunas.begin(), colunas.end());
        if (!p.centro) {
            c.pendente = -1;
        } else {
            p.centro->pendente = -1;
            if (p.centro->rowid == 0) {
                p.centro->rowid = IncluiCentro(centros, c.codigo, *p.nome, colunas.data(), colunas.size());
                continue;
            }
        }
        if (colunas.empty() && !p.flagCentro) continue;
        Tabela& t = p.centro ? centros : plano;
        GravaLinha(t, rowidDe(p), colunas.data(), colunas.size(), p.flagCentro);
    }
    pendentes.clear();
}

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
    int conta;                             // index in the cache
    CacheSaldos::Centro* centro = nullptr;  // null: the account's chart row
    const std::string* nome = nullptr;     // the centre's code
    int n = 0;
    std::pair<int, long long> colunas[2]{};  // field position, cents
    bool flagCentro = false;                // the chart row's FlagCentro becomes "S"
};

class Unidade {
public:
    Unidade(Sessao& s, CacheSaldos& cache) : s_(s), cache_(cache) { linhas_.reserve(32); }

    // Plans both sides of the current entry; throws ErroUnidade on 998/997. What the plan finds
    // missing (centre rows, centre flags) it puts into the cache as planned.
    void Planeja(long registro, int mes, int d, long long centavos, const std::string& debCred) {
        registro_ = registro;
        Tabela& lan = *s_.Fonte.TabLancamentos;
        const bool debito = debCred == "D" || debCred == "A";
        const bool credito = debCred == "C" || debCred == "A";
        // Everything of the entry is read before the lookups move other tables.
        const long contaDeb = static_cast<long>(lan.Campo(lan::Debite).ComoLong());
        const bool divideDeb = lan.Campo(lan::CentroDebi).ComoTexto() == "S";
        const long contaCred = static_cast<long>(lan.Campo(lan::Credite).ComoLong());
        const bool divideCred = lan.Campo(lan::CentroCred).ComoTexto() == "S";
        if (debito) Lado(1, contaDeb, divideDeb, mes, d, centavos);
        if (credito) Lado(2, contaCred, divideCred, mes, d, centavos);
    }

    // Writes the plan now.
    void Grava() {
        Tabela& plano = *s_.Fonte.TabPlano;
        Tabela& centros = *s_.Fonte.TabSaldosCentro;
        for (Linha& l : linhas_) {
            CacheSaldos::Conta& c = cache_.contas[static_cast<size_t>(l.conta)];
            if (!l.centro) {
                GravaLinha(plano, c.rowid, l.colunas, static_cast<size_t>(l.n), l.flagCentro);
            } else if (l.centro->rowid == 0) {
                l.centro->rowid = IncluiCentro(centros, c.codigo, *l.nome, l.colunas, static_cast<size_t>(l.n));
            } else {
                GravaLinha(centros, l.centro->rowid, l.colunas, static_cast<size_t>(l.n), false);
            }
        }
    }

    // Adds the plan to what the run will write.
    void Acumula() {
        for (Linha& l : linhas_) {
            CacheSaldos::Conta& c = cache_.contas[static_cast<size_t>(l.conta)];
            int& indice = l.centro ? l.centro->pendente : c.pendente;
            if (indice < 0) {
                indice = static_cast<int>(cache_.pendentes.size());
                cache_.pendentes.push_back(CacheSaldos::Pendente{l.conta, l.centro, l.nome, {}, false});
            }
            CacheSaldos::Pendente& p = cache_.pendentes[static_cast<size_t>(indice)];
            p.flagCentro |= l.flagCentro;
            for (int k = 0; k < l.n; ++k) {
                bool achou = false;
                for (auto& col : p.colunas)
                    if (col.first == l.colunas[k].first) {
                        col.second += l.colunas[k].second;
                        achou = true;
                        break;
                    }
                if (!achou) p.colunas.push_back(l.colunas[k]);
            }
        }
    }

    int Lados() const { return lados_; }

private:
    using Centros = std::unordered_map<std::string, CacheSaldos::Centro>;

    Linha& LinhaDe(int conta, Centros::iterator centro) {
        for (Linha& l : linhas_)
            if (l.conta == conta && l.centro == &centro->second) return l;
        linhas_.push_back(Linha{conta, &centro->second, &centro->first});
        return linhas_.back();
    }
    Linha& LinhaPlano(int conta) {
        for (Linha& l : linhas_)
            if (l.conta == conta && !l.centro) return l;
        linhas_.push_back(Linha{conta});
        return linhas_.back();
    }

    static void Soma(Linha& l, int coluna, long long centavos) {
        for (int k = 0; k < l.n; ++k)
            if (l.colunas[k].first == coluna) {
                // Not reached by the rules (one column of a row once per entry); kept exact anyway.
                l.colunas[k].second += centavos;
                return;
            }
        if (l.n == 2) throw std::logic_error("posting: more than two columns of one row");
        l.colunas[l.n++] = {coluna, centavos};
    }

    void SomaPlano(int conta, int coluna, long long centavos) { Soma(LinhaPlano(conta), coluna, centavos); }

    // Adds to the centre row of `conta`; a row it does not have is planned (a parent taking a
    // centre it lacked).
    void SomaCentro(int conta, const std::string& centro, int coluna, long long centavos) {
        Soma(LinhaDe(conta, cache_.Centros(s_, conta).try_emplace(centro).first), coluna, centavos);
    }

    bool TemCentro(int conta, const std::string& centro) {
        const auto& mapa = cache_.Centros(s_, conta);
        return mapa.find(centro) != mapa.end();
    }

    void GaranteCentro(int conta, const std::string& centro) {
        auto [it, novo] = cache_.Centros(s_, conta).try_emplace(centro);
        if (novo) LinhaDe(conta, it);
    }

    void Lado(int lado, long codigo, bool dividido, int mes, int d, long long centavos) {
        const int conta = cache_.PorCodigo(s_, codigo);
        if (conta < 0) return;  // no such account: the side posts nothing
        ++lados_;
        const long long assinado = d * centavos;
        const int colPlano = 4 * mes + (lado == 1 ? 7 : 8);
        const int colCentro = 4 * mes + (lado == 1 ? -1 : 0);
        SomaPlano(conta, colPlano, assinado);

        // The split, into the account's own centre rows.
        struct Par {
            std::string centro;
            long long centavos;
        };
        std::vector<Par> pares;
        if (dividido) {
            const std::string letra = lado == 1 ? "D" : "C";
            if (!LocalizaCentroLancamento(s_, 1, registro_, letra, "", true)) throw ErroUnidade{ERRO_CENTRO_SALDOS, {}};
            Tabela& t = *s_.Fonte.TabCentrosLancamento;
            while (!t.Eof() && t.Campo(clan::Lancamento).ComoLong() == registro_ && t.Campo(clan::Lado).ComoTexto() == letra) {
                Par par{t.Campo(clan::Centro).ComoTexto(), d * Centavos(t.Campo(clan::Valor).ComoDouble())};
                auto& mapa = cache_.Centros(s_, conta);
                auto it = mapa.find(par.centro);
                if (it == mapa.end()) throw ErroUnidade{ERRO_CENTRO_SALDOS, {}};
                Soma(LinhaDe(conta, it), colCentro, par.centavos);
                pares.push_back(std::move(par));
                t.MoveNext();
            }
        }
        const bool semCentros = cache_.contas[static_cast<size_t>(conta)].flagCentro == 'N';

        // The parents, nearest first.
        // Nothing below adds accounts to the cache: the list stays where it is.
        const std::vector<int>& pais = cache_.Pais(s_, conta);
        for (int p : pais) {
            CacheSaldos::Conta& pai = cache_.contas[static_cast<size_t>(p)];
            if (!pai.sintetica) throw ErroUnidade{ERRO_PAI_NAO_SINTETICO, pai.numero};
            SomaPlano(p, colPlano, assinado);
            if (!pares.empty()) {
                if (pai.flagCentro == 'S') {
                    if (!TemCentro(p, kCentroGeral)) throw ErroUnidade{ERRO_CENTRO_SALDOS, {}};
                } else {
                    // A parent without centres starts them as the summing would: with its
                    // catch-all row, and the flag that says it has centres.
                    pai.flagCentro = 'S';
                    LinhaPlano(p).flagCentro = true;
                    GaranteCentro(p, kCentroGeral);
                }
                for (const Par& par : pares) SomaCentro(p, par.centro, colCentro, par.centavos);
            } else if (semCentros) {
                auto& mapa = cache_.Centros(s_, p);
                auto it = mapa.find(kCentroGeral);
                if (it != mapa.end()) Soma(LinhaDe(p, it), colCentro, assinado);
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
        falha->mensagem = mensagem;
        falha->texto1 = t1;
        falha->texto2 = t2;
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

// One entry. `escreveFlag`: the unit writes the posted flag (`contabilizar` gives the direction);
// otherwise the direction comes from the stored flag. `adiado`: within a run, whose chunk holds
// the entry whole: the flag is written now and the amounts when the run writes them; otherwise
// the flag and the amounts are written now, in one savepoint.
bool Executa(Sessao& s, CacheSaldos& cache, bool escreveFlag, bool contabilizar, ModoSaldos modo,
             FalhaSaldos* falha, bool adiado) {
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
        registro = static_cast<long>(lan.Campo(lan::Registro).ComoLong());
        const bool postado = lan.Campo(lan::Contabilizado).ComoTexto() == "S";
        int d;
        if (escreveFlag) {
            if (contabilizar == postado) return true;  // already as asked: nothing to add or take
            d = contabilizar ? 1 : -1;
        } else {
            d = postado ? 1 : -1;
        }
        const long long mes = lan.Campo(lan::Mes).ComoLong();
        if (mes < 1 || mes > 12)
            throw db::ErroBanco(ERRO_MES_LANCAMENTO, "Lançamento " + std::to_string(registro) + ": mês " +
                                                         std::to_string(mes) + " fora de 1 a 12");
        const long long centavos = Centavos(lan.Campo(lan::Valor).ComoDouble());
        const std::string debCred = lan.Campo(lan::DebCred).ComoTexto();

        if (!adiado) cache.Valida(s);
        Unidade unidade(s, cache);
        try {
            unidade.Planeja(registro, static_cast<int>(mes), d, centavos, debCred);
        } catch (const ErroUnidade& e) {
            cache.sujo = true;
            if (!adiado) cache.Limpa();
            ReportaErroUnidade(s, modo, falha, e, registro);
            return false;
        }
        lados = unidade.Lados();

        if (adiado) {
            // One row: written whole or not at all. The amounts join the run only after it.
            if (escreveFlag) {
                lan.Edit();
                lan.Define(lan::Contabilizado, Valor(contabilizar ? "S" : "N"));
                lan.Update();
            }
            unidade.Acumula();
        } else {
            s.Conexao->BeginTrans();
            emUnidade = true;
            if (escreveFlag) {
                lan.Edit();
                lan.Define(lan::Contabilizado, Valor(contabilizar ? "S" : "N"));
                lan.Update();
            }
            unidade.Grava();
            s.Conexao->CommitTrans();
            emUnidade = false;
            cache.Marca(s);
        }
    } catch (const std::exception& e) {
        if (adiado) {
            cache.sujo = true;  // the plan's rows may be in the cache
        } else {
            cache.Limpa();
        }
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
    return Executa(sessao, cache, true, contabilizar, modo, falha, false);
}

bool AtualizaSaldos(Sessao& sessao, ModoSaldos modo, FalhaSaldos* falha) {
    CacheSaldos cache;
    return Executa(sessao, cache, false, false, modo, falha, false);
}

bool AtualizaSaldos(Sessao& sessao) { return AtualizaSaldos(sessao, ModoSaldos::Interativo, nullptr); }

// ---------------------------------------------------------------- runs

ExecucaoSaldos::ExecucaoSaldos(Sessao& sessao, long tamanhoBloco, bool guardaConsultas, db::Transacao::Inicio inicio)
    : sessao_(sessao), tamanhoBloco_(tamanhoBloco < 1 ? 1 : tamanhoBloco), inicio_(inicio) {
    if (guardaConsultas) {
        if (!sessao_.ConsultasContabilizacao) sessao_.ConsultasContabilizacao = std::make_shared<CacheSaldos>();
        cache_ = sessao_.ConsultasContabilizacao;
    } else {
        cache_ = std::make_shared<CacheSaldos>();
    }
    sessao_.NivelErroSaldos = 0;
    if (!sessao_.Conexao) throw db::ErroBanco(db::ERRO_FECHADO, "Não há conexão com os bancos de dados");
    AbreBloco();
}

ExecucaoSaldos::~ExecucaoSaldos() {
    if (!aberta_) return;
    cache_->Limpa();
    try {
        sessao_.Conexao->Rollback();
    } catch (const std::exception&) {
    }
}

// Begins a chunk. Another station may have written the chart or the centre rows while this
// connection held no transaction (before the run, between chunks): then the lookups start afresh
// (nothing is pending at this point).
void ExecucaoSaldos::AbreBloco() {
    inicio_(*sessao_.Conexao);
    aberta_ = true;
    try {
        if (cache_->MudouFora(sessao_)) cache_->Limpa();
    } catch (...) {
        Abandona();
        throw;
    }
}

void ExecucaoSaldos::Abandona() {
    cache_->Limpa();
    if (!aberta_) return;
    aberta_ = false;
    try {
        sessao_.Conexao->Rollback();
    } catch (const std::exception&) {
        // Already undone by the engine.
    }
}

void ExecucaoSaldos::Descarrega() {
    if (!aberta_) throw db::ErroBanco(db::ERRO_SEM_TRANSACAO, "A execução de contabilização já foi encerrada");
    if (cache_->pendentes.empty()) return;
    try {
        cache_->Descarrega(sessao_);
        cache_->Marca(sessao_);
    } catch (...) {
        Abandona();
        throw;
    }
}

void ExecucaoSaldos::Prepara() {
    if (!aberta_) throw db::ErroBanco(db::ERRO_SEM_TRANSACAO, "A execução de contabilização já foi encerrada");
    // Something else wrote the chart or the centre rows (or they were reopened): what the run
    // holds is written first, by the bookmarks it knows, and the lookups start afresh.
    if (cache_->Mudou(sessao_)) {
        Descarrega();
        cache_->Reinicia(sessao_);
    }
}

void ExecucaoSaldos::Termina() {
    if (cache_->sujo) {
        Descarrega();
        cache_->Limpa();
    }
    if (++noBloco_ < tamanhoBloco_) return;
    noBloco_ = 0;
    Descarrega();
    try {
        sessao_.Conexao->CommitTrans();
    } catch (...) {
        Abandona();
        throw;
    }
    aberta_ = false;
    // Another station's write waiting for the company takes it between two chunks: it waits about
    // one chunk, never the whole run.
    sessao_.Conexao->CedeAEscritasEmEspera();
    AbreBloco();
}

bool ExecucaoSaldos::Contabiliza(bool contabilizar, ModoSaldos modo, FalhaSaldos* falha) {
    Prepara();
    const bool ok = Executa(sessao_, *cache_, true, contabilizar, modo, falha, true);
    Termina();
    return ok;
}

bool ExecucaoSaldos::Atualiza(ModoSaldos modo, FalhaSaldos* falha) {
    Prepara();
    const bool ok = Executa(sessao_, *cache_, false, false, modo, falha, true);
    Termina();
    return ok;
}

bool ExecucaoSaldos::Cancelada() const { return sessao_.NivelErroSaldos == 2; }

void ExecucaoSaldos::Conclui() {
    if (!aberta_) return;
    Descarrega();
    try {
        sessao_.Conexao->CommitTrans();
    } catch (...) {
        Abandona();
        throw;
    }
    aberta_ = false;
}

void ExecucaoSaldos::Descarta() {
    if (aberta_) Descarrega();
    cache_->Limpa();
}

}  // namespace ledra
