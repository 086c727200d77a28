#include "chart/Somatoria.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "chart/SomatoriaPendente.h"
#include "core/Centavos.h"
#include "core/Numeros.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/Padroes.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace ledra {

using db::Tabela;
using db::Valor;

namespace {

namespace plano = db::campos::Plano;
namespace sc = db::campos::SaldoCentros;
namespace ccu = db::campos::Centros;

const std::string kCentroGeral = "00.000";

// The amounts a chart row and a centre row share: 49 fields from SaldoInicial on in both (Plano
// 10..58, SaldoCentros 2..50), both at index i (0 the opening balance, then per month debit,
// credit, result closing, budget).
constexpr int kValores = 49;
// The result-closing amounts are never summed.
constexpr bool Apuracao(int i) { return i % 4 == 3; }
constexpr int IndicePrevisto(int mes) { return 4 * mes; }

using Valores = std::array<double, kValores>;

// A term of a sum as whole cents; one too large to be counted is the sum's overflow.
long long CentavosNaSoma(double valor) {
    try {
        return Centavos(valor);
    } catch (const std::overflow_error&) {
        throw std::overflow_error("Estouro na somatória");
    }
}

void Soma(long long& total, long long parcela) {
    if (__builtin_add_overflow(total, parcela, &total)) throw std::overflow_error("Estouro na somatória");
}

double Arredonda2(double valor) { return Arredondado(valor, 2); }

// The sums under way of one row that receives amounts (a synthetic account, a parent's centre
// row), in cents.
struct Acumulado {
    std::array<long long, kValores> c{};
    long long v60 = 0;
    bool v60Ativo = false;  // Valor60 is summed too (synthetic accounts, and parents in stage 5)
};

struct Conta {
    long codigo = 0;
    long long marca = 0;
    std::string numero, tipo, natureza, flag, flagLido;
    Valores v{}, lido{};
    std::uint64_t nulos = 0, definidos = 0;
    double v60 = 0, v60Lido = 0;
    bool nulo60 = false, definido60 = false;
    std::vector<int> pais;    // existing parents, nearest first
    std::vector<int> linhas;  // its centre rows (deleted ones included; see Linha::excluida)
    int acumulado = -1;
    bool Sintetica() const { return tipo == "S"; }
};

struct Linha {
    int conta = -1;  // -1: the account is not in the chart (the row is never touched)
    int centro = 0;
    long long marca = 0;
    Valores v{};
    std::uint64_t nulos = 0;
    bool nova = false, excluida = false;
    int acumulado = -1;
};

double Le(const Tabela& t, int campo, std::uint64_t& nulos, int bit) {
    const Valor x = t.Campo(campo);
    if (x.Nulo()) {
        nulos |= std::uint64_t{1} << bit;
        return 0.0;
    }
    return x.ComoDouble();
}

class Somatoria {
public:
    explicit Somatoria(Sessao& s) : s_(s) {}

    EstatisticaSomatoria Executa() {
        Carrega();
        AtualizaProgresso(s_, 12, kTextoEtapa1);
        if (!registro_.empty() && !linhas_.empty()) Etapa1();
        AtualizaProgresso(s_, 24, kTextoEtapa2);
        Etapa2();
        AtualizaProgresso(s_, 36, kTextoEtapa3);
        ProcessaEventos(s_);
        Etapa3();
        AtualizaProgresso(s_, 50, kTextoEtapa4);
        Etapa4();
        AtualizaProgresso(s_, 75, kTextoEtapa5);
        Etapa5();
        AtualizaProgresso(s_, 100, kTextoEncerramento);
        return Grava();
    }

private:
    // ---------------------------------------------------------------- reading
    int Centro(const std::string& codigo) {
        auto [it, novo] = centroId_.emplace(codigo, static_cast<int>(centros_.size()));
        if (novo) centros_.push_back(codigo);
        return it->second;
    }
    static long long Chave(int conta, int centro) {
        return (static_cast<long long>(conta) << 32) | static_cast<unsigned>(centro);
    }

    void Carrega() {
        Tabela& plano = *s_.Fonte.TabPlano;
        plano.Index("Conta");
        if (!plano.Vazia()) {
            for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext()) {
                Conta c;
                c.codigo = static_cast<long>(plano.Campo(plano::Codigo).ComoLong());
                c.marca = plano.Bookmark();
                c.numero = plano.Campo(plano::Conta).ComoTexto();
                c.tipo = plano.Campo(plano::Tipo).ComoTexto();
                c.natureza = plano.Campo(plano::Natureza).ComoTexto();
                c.flag = c.flagLido = plano.Campo(plano::FlagCentro).ComoTexto();
                // The result-closing amounts take part in nothing and are never written: not read.
                for (int i = 0; i < kValores; ++i)
                    if (!Apuracao(i)) c.v[i] = Le(plano, plano::SaldoInicial + i, c.nulos, i);
                c.lido = c.v;
                std::uint64_t n60 = 0;
                c.v60 = c.v60Lido = Le(plano, plano::Valor60, n60, 0);
                c.nulo60 = n60 != 0;
                const int i = static_cast<int>(contas_.size());
                // Numbers and codes are unique; should one repeat, the first in chart order is the
                // one a lookup finds.
                porNumero_.emplace(c.numero, i);
                porCodigo_.emplace(c.codigo, i);
                contas_.push_back(std::move(c));
            }
        }
        for (Conta& c : contas_) {
            std::string numero = c.numero;
            for (size_t ponto; (ponto = numero.rfind('.')) != std::string::npos;) {
                numero.resize(ponto);
                auto it = porNumero_.find(numero);
                if (it != porNumero_.end()) c.pais.push_back(it->second);
            }
        }
        ProcessaEventos(s_);

        Tabela& saldos = *s_.Fonte.TabSaldosCentro;
        saldos.Index("PrimaryKey");
        if (!saldos.Vazia()) {
            for (saldos.MoveFirst(); !saldos.Eof(); saldos.MoveNext()) {
                Linha& l = linhas_.emplace_back();
                const long codigo = static_cast<long>(saldos.Campo(sc::Codigo).ComoLong());
                l.centro = Centro(saldos.Campo(sc::Centro).ComoTexto());
                l.marca = saldos.Bookmark();
                for (int i = 0; i < kValores; ++i)
                    if (!Apuracao(i)) l.v[i] = Le(saldos, sc::SaldoInicial + i, l.nulos, i);
                auto it = porCodigo_.find(codigo);
                const int li = static_cast<int>(linhas_.size()) - 1;
                if (it != porCodigo_.end()) {
                    l.conta = it->second;
                    if (porContaCentro_.emplace(Chave(l.conta, l.centro), li).second)
                        contas_[static_cast<size_t>(l.conta)].linhas.push_back(li);
                }
            }
        }
        ProcessaEventos(s_);

        Tabela& registro = *s_.Fonte.TabCentros;
        registro.Index("PrimaryKey");
        if (!registro.Vazia())
            for (registro.MoveFirst(); !registro.Eof(); registro.MoveNext())
                registro_.push_back(registro.Campo(ccu::Centro).ComoTexto());
    }

    // ---------------------------------------------------------------- values under way
    Conta& C(int i) { return contas_[static_cast<size_t>(i)]; }
    Linha& L(int i) { return linhas_[static_cast<size_t>(i)]; }

    double ValorConta(int ci, int i) {
        const Conta& c = C(ci);
        if (c.acumulado >= 0 && !Apuracao(i))
            return static_cast<double>(acumulados_[static_cast<size_t>(c.acumulado)].c[i]) / 100.0;
        return c.v[i];
    }
    void DefineConta(int ci, int i, double valor) {
        Conta& c = C(ci);
        if (c.acumulado >= 0 && !Apuracao(i)) {
            acumulados_[static_cast<size_t>(c.acumulado)].c[i] = CentavosNaSoma(valor);
        } else {
            c.v[i] = valor;
            c.definidos |= std::uint64_t{1} << i;
        }
    }
    double Valor60(int ci) {
        const Conta& c = C(ci);
        if (c.acumulado >= 0 && acumulados_[static_cast<size_t>(c.acumulado)].v60Ativo)
            return static_cast<double>(acumulados_[static_cast<size_t>(c.acumulado)].v60) / 100.0;
        return c.v60;
    }
    void DefineValor60(int ci, double valor) {
        Conta& c = C(ci);
        if (c.acumulado >= 0 && acumulados_[static_cast<size_t>(c.acumulado)].v60Ativo) {
            acumulados_[static_cast<size_t>(c.acumulado)].v60 = CentavosNaSoma(valor);
        } else {
            c.v60 = valor;
            c.definido60 = true;
        }
    }
    double ValorLinha(int li, int i) {
        const Linha& l = L(li);
        if (l.acumulado >= 0 && !Apuracao(i))
            return static_cast<double>(acumulados_[static_cast<size_t>(l.acumulado)].c[i]) / 100.0;
        return l.v[i];
    }

    // The sums of a row start from its amounts rounded to cents (zero for what stage 2 zeroed).
    Acumulado& AcumuladoConta(int ci) {
        Conta& c = C(ci);
        if (c.acumulado < 0) {
            Acumulado a;
            for (int i = 0; i < kValores; ++i)
                if (!Apuracao(i)) a.c[i] = CentavosNaSoma(c.v[i]);
            c.acumulado = static_cast<int>(acumulados_.size());
            acumulados_.push_back(a);
        }
        return acumulados_[static_cast<size_t>(c.acumulado)];
    }
    Acumulado& AcumuladoLinha(int li) {
        Linha& l = L(li);
        if (l.acumulado < 0) {
            Acumulado a;
            for (int i = 0; i < kValores; ++i)
                if (!Apuracao(i)) a.c[i] = CentavosNaSoma(l.v[i]);
            l.acumulado = static_cast<int>(acumulados_.size());
            acumulados_.push_back(a);
        }
        return acumulados_[static_cast<size_t>(l.acumulado)];
    }

    // The live row of an account for a centre; -1 when it has none.
    int LinhaDe(int ci, int centro) const {
        auto it = porContaCentro_.find(Chave(ci, centro));
        return it == porContaCentro_.end() ? -1 : it->second;
    }
    int IncluiLinha(int ci, int centro) {
        Linha l;
        l.conta = ci;
        l.centro = centro;
        l.nova = true;
        const int li = static_cast<int>(linhas_.size());
        linhas_.push_back(l);
        porContaCentro_[Chave(ci, centro)] = li;
        C(ci).linhas.push_back(li);
        return li;
    }
    void ExcluiLinha(int li) {
        Linha& l = L(li);
        l.excluida = true;
        porContaCentro_.erase(Chave(l.conta, l.centro));
    }

    // Adds amounts into a receiving row by the nature rule: the opening balance (index 0) is added
    // when the natures agree and subtracted otherwise; every other amount is added; the
    // result-closing amounts are left alone.
    static void Combina(Acumulado& destino, const std::array<long long, kValores>& parcela, bool mesmaNatureza) {
        Soma(destino.c[0], mesmaNatureza ? parcela[0] : -parcela[0]);
        for (int i = 1; i < kValores; ++i)
            if (!Apuracao(i)) Soma(destino.c[i], parcela[i]);
    }

    // ---------------------------------------------------------------- stage 1
    // Rows of synthetic accounts for a centre of the register that no analytic account below them
    // carries are deleted. Group codes (under 6 characters) are not examined; rows of centres the
    // register does not list stay.
    void Etapa1() {
        std::vector<std::vector<int>> porCentro(centros_.size());
        for (int li = 0; li < static_cast<int>(linhas_.size()); ++li)
            if (L(li).conta >= 0 && !L(li).excluida) porCentro[static_cast<size_t>(L(li).centro)].push_back(li);
        std::unordered_set<long long> mantidas;
        for (const std::string& codigo : registro_) {
            AtualizaProgresso(s_, 12, kTextoEtapa1Centro + codigo);
            if (codigo.size() < 6) continue;
            auto it = centroId_.find(codigo);
            if (it == centroId_.end()) continue;
            const int centro = it->second;
            const std::vector<int>& linhas = porCentro[static_cast<size_t>(centro)];
            ProcessaEventos(s_);
            mantidas.clear();
            for (int li : linhas) {
                const Conta& a = C(L(li).conta);
                if (a.tipo != "A") continue;
                for (int p : a.pais)
                    if (C(p).Sintetica()) mantidas.insert(Chave(p, centro));
            }
            for (int li : linhas) {
                const int ci = L(li).conta;
                if (C(ci).Sintetica() && !L(li).excluida && !mantidas.count(Chave(ci, centro))) ExcluiLinha(li);
            }
        }
    }

    // ---------------------------------------------------------------- stage 2
    // Synthetic accounts and their centre rows start from zero (result-closing amounts kept).
    void Etapa2() {
        for (int ci = 0; ci < static_cast<int>(contas_.size()); ++ci) {
            Conta& c = C(ci);
            if (!c.Sintetica()) continue;
            c.flag = "N";
            Acumulado a;
            a.v60Ativo = true;
            if (c.acumulado < 0) {
                c.acumulado = static_cast<int>(acumulados_.size());
                acumulados_.push_back(a);
            } else {
                acumulados_[static_cast<size_t>(c.acumulado)] = a;
            }
            for (int li : c.linhas) {
                Linha& l = L(li);
                if (l.excluida) continue;
                if (l.acumulado < 0) {
                    l.acumulado = static_cast<int>(acumulados_.size());
                    acumulados_.push_back(Acumulado{});
                } else {
                    acumulados_[static_cast<size_t>(l.acumulado)] = Acumulado{};
                }
            }
        }
    }

    // ---------------------------------------------------------------- stage 3
    // The chart and the centre rows of the non-synthetic accounts are made to agree.
    void Etapa3() {
        const int geral = Centro(kCentroGeral);
        for (int ci = 0; ci < static_cast<int>(contas_.size()); ++ci) {
            Conta& c = C(ci);
            if (c.Sintetica()) continue;
            int vivas = 0;
            int linhaGeral = -1;
            for (int li : c.linhas) {
                if (L(li).excluida) continue;
                ++vivas;
                if (L(li).centro == geral) linhaGeral = li;
            }
            if (vivas == 0) {
                if (c.flag == "S") c.flag = "N";
            } else if (vivas == 1 && linhaGeral >= 0) {
                ExcluiLinha(linhaGeral);
                c.flag = "N";
            } else if (linhaGeral < 0) {
                IncluiLinha(ci, geral);
            }
        }
    }

    // ---------------------------------------------------------------- stage 4
    // Accounts with cost centres: their opening balance and budgets from their centre rows, their
    // centre rows into the parents' rows, their own amounts into the parents.
    void Etapa4() {
        std::vector<int> linhas;
        std::array<long long, kValores> parcela{};
        for (int ci = 0; ci < static_cast<int>(contas_.size()); ++ci) {
            if (C(ci).Sintetica() || C(ci).flag != "S") continue;
            AtualizaProgresso(s_, 50, std::string(kTextoEtapa4) + " " + C(ci).numero);
            linhas.clear();
            for (int li : C(ci).linhas)
                if (!L(li).excluida) linhas.push_back(li);
            std::sort(linhas.begin(), linhas.end(), [&](int a, int b) {
                return centros_[static_cast<size_t>(L(a).centro)] < centros_[static_cast<size_t>(L(b).centro)];
            });
            Valores total{};
            for (int li : linhas)
                for (int i = 0; i < kValores; ++i) total[i] += ValorLinha(li, i);

            // Its opening balance and budgets are the totals of its rows.
            if (ValorConta(ci, 0) != total[0]) {
                const double saldo = Arredonda2(total[0]);
                DefineConta(ci, 0, saldo);
                DefineValor60(ci, std::fabs(saldo));
            } else {
                DefineValor60(ci, Arredonda2(std::fabs(ValorConta(ci, 0))));
            }
            for (int m = 1; m <= 12; ++m) {
                const double previsto = Arredonda2(total[IndicePrevisto(m)]);
                if (ValorConta(ci, IndicePrevisto(m)) != previsto) DefineConta(ci, IndicePrevisto(m), previsto);
            }

            const std::string& natureza = C(ci).natureza;
            for (int p : C(ci).pais) {
                const bool mesma = C(p).natureza == natureza;
                for (int li : linhas) {
                    const int centro = L(li).centro;
                    if (centros_[static_cast<size_t>(centro)].empty()) continue;  // a row without a centre code
                    int destino = LinhaDe(p, centro);
                    if (destino < 0) {
                        destino = IncluiLinha(p, centro);
                        AcumuladoLinha(destino);
                    }
                    C(p).flag = "S";
                    for (int i = 0; i < kValores; ++i) parcela[i] = Apuracao(i) ? 0 : CentavosNaSoma(ValorLinha(li, i));
                    Combina(AcumuladoLinha(destino), parcela, mesma);
                }
                // The parents take the account's own amounts: its opening balance and budgets are
                // its rows' totals by now, but its debits and credits are the posting's, and rows
                // whose movement drifted from them must not carry the drift up to the parents.
                for (int i = 0; i < kValores; ++i) parcela[i] = Apuracao(i) ? 0 : CentavosNaSoma(ValorConta(ci, i));
                Combina(AcumuladoConta(p), parcela, mesma);
            }
            ProcessaEventos(s_);
        }
    }

    // ---------------------------------------------------------------- stage 5
    // Accounts without cost centres into every parent and the parents' catch-all rows.
    void Etapa5() {
        for (int ci = 0; ci < static_cast<int>(contas_.size()); ++ci)
            if (C(ci).tipo == "A") DefineValor60(ci, Arredonda2(std::fabs(ValorConta(ci, 0))));
        ProcessaEventos(s_);

        const int geral = Centro(kCentroGeral);
        std::array<long long, kValores> parcela{};
        for (int ci = 0; ci < static_cast<int>(contas_.size()); ++ci) {
            if (C(ci).Sintetica() || C(ci).flag != "N") continue;
            bool temPais = false;
            for (int p : C(ci).pais) {
                if (!temPais) {
                    for (int i = 0; i < kValores; ++i) parcela[i] = Apuracao(i) ? 0 : CentavosNaSoma(ValorConta(ci, i));
                    temPais = true;
                }
                const long long v60 = CentavosNaSoma(Valor60(ci));
                const bool mesma = C(p).natureza == C(ci).natureza;
                const int linhaGeral = LinhaDe(p, geral);
                if (linhaGeral >= 0) Combina(AcumuladoLinha(linhaGeral), parcela, mesma);
                Acumulado& a = AcumuladoConta(p);
                if (!a.v60Ativo) {
                    a.v60 = CentavosNaSoma(C(p).v60);
                    a.v60Ativo = true;
                }
                Combina(a, parcela, mesma);
                Soma(a.v60, v60);
            }
            ProcessaEventos(s_);
        }
    }

    // ---------------------------------------------------------------- writing
    static bool Difere(double novo, double lido, bool nulo) { return nulo || novo != lido; }

    EstatisticaSomatoria Grava() {
        EstatisticaSomatoria e;
        long escritas = 0;
        auto pausa = [&] {
            if (++escritas % 512 == 0) ProcessaEventos(s_);
        };

        Tabela& saldos = *s_.Fonte.TabSaldosCentro;
        // Deletions first: a row deleted and added again (same account and centre) is written as
        // a deletion and an addition.
        for (const Linha& l : linhas_) {
            if (!l.excluida || l.nova) continue;
            saldos.IrPara(l.marca);
            saldos.Delete();
            ++e.centrosExcluidos;
            pausa();
        }
        ProcessaEventos(s_);
        std::vector<std::pair<int, double>> mudancas;
        for (int li = 0; li < static_cast<int>(linhas_.size()); ++li) {
            const Linha& l = L(li);
            if (l.excluida || l.conta < 0) continue;
            if (l.nova) {
                saldos.AddNew();
                saldos.Define(sc::Codigo, Valor(C(l.conta).codigo));
                saldos.Define(sc::Centro, Valor(centros_[static_cast<size_t>(l.centro)]));
                for (int i = 0; i < kValores; ++i) saldos.Define(sc::SaldoInicial + i, Valor(ValorLinha(li, i)));
                saldos.Update();
                ++e.centrosIncluidos;
                pausa();
                continue;
            }
            if (l.acumulado < 0) continue;
            mudancas.clear();
            for (int i = 0; i < kValores; ++i) {
                if (Apuracao(i)) continue;
                const double novo = ValorLinha(li, i);
                if (Difere(novo, l.v[i], (l.nulos >> i) & 1)) mudancas.emplace_back(sc::SaldoInicial + i, novo);
            }
            if (mudancas.empty()) continue;
            saldos.IrPara(l.marca);
            saldos.Edit();
            for (const auto& [campo, valor] : mudancas) saldos.Define(campo, Valor(valor));
            saldos.Update();
            ++e.centrosAlterados;
            pausa();
        }
        ProcessaEventos(s_);

        Tabela& plano = *s_.Fonte.TabPlano;
        for (int ci = 0; ci < static_cast<int>(contas_.size()); ++ci) {
            const Conta& c = C(ci);
            mudancas.clear();
            for (int i = 0; i < kValores; ++i) {
                const bool calculado = (c.acumulado >= 0 && !Apuracao(i)) || ((c.definidos >> i) & 1);
                if (!calculado) continue;
                const double novo = ValorConta(ci, i);
                if (Difere(novo, c.lido[i], (c.nulos >> i) & 1)) mudancas.emplace_back(plano::SaldoInicial + i, novo);
            }
            const bool v60Calculado =
                c.definido60 || (c.acumulado >= 0 && acumulados_[static_cast<size_t>(c.acumulado)].v60Ativo);
            if (v60Calculado) {
                const double novo = Valor60(ci);
                if (Difere(novo, c.v60Lido, c.nulo60)) mudancas.emplace_back(plano::Valor60, novo);
            }
            const bool flagMudou = c.flag != c.flagLido;
            if (mudancas.empty() && !flagMudou) continue;
            plano.IrPara(c.marca);
            plano.Edit();
            if (flagMudou) plano.Define(plano::FlagCentro, Valor(c.flag));
            for (const auto& [campo, valor] : mudancas) plano.Define(campo, Valor(valor));
            plano.Update();
            ++e.contasAlteradas;
            pausa();
        }
        return e;
    }

    Sessao& s_;
    std::vector<Conta> contas_;  // in "Conta" order
    std::unordered_map<std::string, int> porNumero_;
    std::unordered_map<long, int> porCodigo_;
    std::deque<Linha> linhas_;  // never moved as it grows
    std::unordered_map<long long, int> porContaCentro_;  // live rows by account and centre
    std::vector<std::string> centros_;
    std::unordered_map<std::string, int> centroId_;
    std::vector<std::string> registro_;
    std::vector<Acumulado> acumulados_;
};

int NumeroDoErro(const std::exception& e) {
    if (dynamic_cast<const std::overflow_error*>(&e)) return db::ERRO_ESTOURO;
    return apoio::NumeroErro(e);
}

}  // namespace

EstatisticaSomatoria SomaTabelas(Sessao& sessao) { return Somatoria(sessao).Executa(); }

ResultadoSomatoria SomaSinteticas(Sessao& s) {
    // The register keeps the catch-all centre that every account's rows refer to.
    try {
        if (s.Fonte.TabCentros && !LocalizaCentro(s, "00", true)) CriaCentrosPadrao(s);
    } catch (const std::exception&) {
    }
    ProcessaEventos(s);

    if (!AbreFonteExclusiva(s)) return ResultadoSomatoria::Bloqueada;
    s.Confirmado = false;
    ResultadoSomatoria resultado = ResultadoSomatoria::Concluida;
    bool emTransacao = false;
    try {
        if (!s.Fonte.TabPlano || s.Fonte.TabPlano->Vazia()) {
            resultado = ResultadoSomatoria::SemContas;
        } else {
            if (s.PonteiroAmpulheta) s.PonteiroAmpulheta();
            s.Conexao->BeginTrans();
            emTransacao = true;
            SomaTabelas(s);
            // The mark cleared with the sums it speaks of: cleared after the commit, a mark that
            // another station set in between would be lost.
            GravaSomatoriaConcluidaNaTransacao(s);
            s.Conexao->CommitTrans();
            emTransacao = false;
            s.Confirmado = true;
        }
    } catch (const std::exception& e) {
        if (emTransacao) {
            try {
                s.Conexao->Rollback();
            } catch (const std::exception&) {
            }
        }
        s.Confirmado = false;
        resultado = ResultadoSomatoria::Falhou;
        apoio::Registra(s, NumeroDoErro(e));
    }

    // The way out, whatever happened: the databases shared again.
    try {
        if (s.PonteiroPadrao) s.PonteiroPadrao();
    } catch (...) {
    }
    ProcessaEventos(s);
    ReabreFonte(s);
    if (resultado == ResultadoSomatoria::Concluida) {
        // The flag follows the stored mark: clear, unless another station set it since the commit.
        s.SomatoriaPendente = false;
        SomatoriaPendenteGravada(s);
    }
    return resultado;
}

}  // namespace ledra
