#include "demo/GeradorDemo.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Contabiliza.h"
#include "core/Contas.h"
#include "core/Datas.h"
#include "core/Documentos.h"
#include "core/Estados.h"
#include "core/Numeros.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Padroes.h"
#include "data/Preferencias.h"
#include "demo/ApoioRaiz.h"
#include "demo/DadosDemo.h"
#include "entries/ConfiguracaoUsuario.h"
#include "entries/TotaisLote.h"
#include "platform/Caminhos.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;
using db::Tabela;
using db::Valor;
using namespace demo;

namespace {

namespace fnt = db::campos::Fontes;
namespace pl = db::campos::Plano;
namespace sc = db::campos::SaldoCentros;
namespace lan = db::campos::Lancamentos;
namespace capa = db::campos::CapaLote;
namespace emp = db::campos::Empresas;
namespace est = db::campos::Estados;
namespace ccu = db::campos::Centros;
namespace hst = db::campos::Historicos;
namespace dsc = db::campos::Descricoes;
namespace clan = db::campos::CentrosLan;

constexpr const char* kMascara = "#.#.#.##.####";
constexpr const char* kCentroGeral = "00.000";
constexpr const char* kNomeEmpresa = "EMPRESA EXEMPLO LTDA";
// Lines of one batch of multiple entries before the next batch of the same kind begins.
constexpr int kLinhasPorLote = 200;
// Batches 991 to 999 belong to the processes.
constexpr int kUltimoLote = 990;
// Entries written between two commits of the posting run.
constexpr long kBlocoContabilizacao = 5000;
// A history line as the system's files carry it: the import and export layouts take 50
// characters of each, so longer texts would not come back whole.
constexpr long kLarguraHistorico = 50;

[[noreturn]] void Falha(const std::string& texto) { throw std::runtime_error(texto); }

// A fixed-seed generator whose sequence is the same on every machine (SplitMix64), unlike the
// distributions of the standard library.
class Sorteio {
public:
    explicit Sorteio(std::uint64_t semente) : estado_(semente) {}
    std::uint64_t Proximo() {
        std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from a to b, both included.
    long long Entre(long long a, long long b) { return a + static_cast<long long>(Proximo() % static_cast<std::uint64_t>(b - a + 1)); }
    bool Chance(int porcento) { return Entre(1, 100) <= porcento; }
    template <class V>
    const typename V::value_type& Um(const V& v) {
        return v[static_cast<size_t>(Entre(0, static_cast<long long>(v.size()) - 1))];
    }

private:
    std::uint64_t estado_;
};

// ---------------------------------------------------------------- the chart

struct Conta {
    long codigo = 0;
    int nivel = 0;
    int grupo = 0;
    std::string numero;
    std::string descricao;
    std::string papel;
    char familia = 0;  // cost-centre family of an analytic account kept by centre
    bool sintetica = false;
    bool natDebito = true;
    bool centros = false;  // FlagCentro "S"
    bool patrimonio = false;  // in the equity subtree
    std::string reduzido;
};

class MontaPlano {
public:
    MontaPlano() {
        // Segment widths of the mask.
        size_t inicio = 0;
        const std::string_view m = kMascara;
        while (inicio <= m.size()) {
            size_t ponto = m.find('.', inicio);
            if (ponto == std::string_view::npos) ponto = m.size();
            larguras_.push_back(static_cast<int>(ponto - inicio));
            inicio = ponto + 1;
        }
    }

    void Acrescenta(int nivel, std::string descricao, std::string_view papel, char familia) {
        if (nivel < 1 || nivel > static_cast<int>(larguras_.size())) Falha("nível de conta inválido");
        caminho_.resize(static_cast<size_t>(nivel));
        ++filhos_[static_cast<size_t>(nivel - 1)];
        std::fill(filhos_.begin() + nivel, filhos_.end(), 0);
        const int segmento = filhos_[static_cast<size_t>(nivel - 1)];
        caminho_[static_cast<size_t>(nivel - 1)] = segmento;

        std::string digitos;
        for (int i = 0; i < nivel; ++i) {
            std::string s = std::to_string(caminho_[static_cast<size_t>(i)]);
            const size_t largura = static_cast<size_t>(larguras_[static_cast<size_t>(i)]);
            if (s.size() > largura) Falha("contas demais sob " + contas.back().numero);
            digitos += std::string(largura - s.size(), '0') + s;
        }
        Conta c;
        c.nivel = nivel;
        c.grupo = caminho_[0];
        c.numero = MascaraConta(digitos, kMascara);
        c.descricao = std::move(descricao);
        c.papel = std::string(papel);
        c.familia = familia;
        if (nivel == 1) patrimonio_ = false;
        if (nivel == 2) patrimonio_ = papel == "pl";
        c.patrimonio = patrimonio_;
        const bool devedor = c.grupo == 1 || c.grupo == 4;
        c.natDebito = c.descricao.rfind("(-)", 0) == 0 ? !devedor : devedor;
        contas.push_back(std::move(c));
    }

    std::vector<Conta> contas;

private:
    std::vector<int> larguras_;
    std::vector<int> caminho_;
    std::array<int, 9> filhos_{};
    bool patrimonio_ = false;
};

std::vector<Conta> CriaContas(int pedidas) {
    const std::vector<ContaDemo>& base = PlanoDemo();
    const std::vector<ExtensaoDemo>& extensoes = ExtensoesPlano();
    // Accounts beyond the built-in chart, spread over the parents that grow.
    std::vector<long> extras(extensoes.size(), 0);
    const long faltam = std::max<long>(0, static_cast<long>(pedidas) - static_cast<long>(base.size()));
    for (size_t i = 0; i < extras.size(); ++i)
        extras[i] = faltam / static_cast<long>(extras.size()) + (static_cast<long>(i) < faltam % static_cast<long>(extras.size()) ? 1 : 0);

    MontaPlano plano;
    // The parent whose subtree is being written, and its extra accounts, written when it ends.
    int aberta = -1, nivelAberta = 0;
    auto fecha = [&] {
        if (aberta < 0) return;
        const ExtensaoDemo& e = extensoes[static_cast<size_t>(aberta)];
        for (long k = 1; k <= extras[static_cast<size_t>(aberta)]; ++k)
            plano.Acrescenta(nivelAberta + 1, std::string(e.prefixo) + " " + Format(k, "0000"), e.papel, 0);
        aberta = -1;
    };
    for (const ContaDemo& c : base) {
        if (aberta >= 0 && c.nivel <= nivelAberta) fecha();
        plano.Acrescenta(c.nivel, std::string(c.descricao), c.papel, c.centro);
        for (size_t i = 0; i < extensoes.size(); ++i)
            if (!c.papel.empty() && extensoes[i].papelPai == c.papel) {
                aberta = static_cast<int>(i);
                nivelAberta = c.nivel;
            }
    }
    fecha();

    std::vector<Conta>& contas = plano.contas;
    for (size_t i = 0; i < contas.size(); ++i) {
        contas[i].codigo = static_cast<long>(i) + 1;
        contas[i].sintetica = i + 1 < contas.size() && contas[i + 1].nivel == contas[i].nivel + 1;
        if (!contas[i].sintetica && contas[i].nivel == 1) Falha("grupo sem contas: " + contas[i].numero);
    }
    // Accounts kept by centre, and every synthetic account above them.
    for (size_t i = 0; i < contas.size(); ++i) {
        if (contas[i].sintetica || !contas[i].familia) continue;
        contas[i].centros = true;
        int nivel = contas[i].nivel;
        for (size_t j = i; j-- > 0 && nivel > 1;)
            if (contas[j].nivel < nivel) {
                contas[j].centros = true;
                nivel = contas[j].nivel;
            }
    }
    // Reduced codes: the group digit and four digits, in chart order, by 10 (closer when a group
    // holds more accounts than that step leaves room for).
    std::map<int, long> porGrupo;
    for (const Conta& c : contas) ++porGrupo[c.grupo];
    std::map<int, long> passos, feitos;
    for (const auto& [g, n] : porGrupo) {
        if (n > 10000) Falha("contas demais no grupo " + std::to_string(g));
        passos[g] = n <= 1000 ? 10 : std::max<long>(1, 9999 / (n - 1));
    }
    for (Conta& c : contas) c.reduzido = std::to_string(c.grupo) + Format(feitos[c.grupo]++ * passos[c.grupo], "0000");
    return std::move(contas);
}

// ---------------------------------------------------------------- the cost centres

struct Centro {
    std::string codigo, descricao;
};

// The built-in centres, and more groups of 50 centres ("04", "04.001"...) up to `pedidos`.
std::vector<Centro> ListaCentros(int pedidos) {
    std::vector<Centro> lista;
    long analiticos = 0;
    for (const CentroDemo& c : CentrosDemo()) {
        lista.push_back({std::string(c.codigo), std::string(c.descricao)});
        if (c.codigo.size() > 2) ++analiticos;
    }
    constexpr int kPorGrupo = 50;
    for (int grupo = 4; analiticos < pedidos; ++grupo) {
        if (grupo > 99) Falha("centros de custo demais: no máximo " + std::to_string(analiticos));
        const std::string g = Format(grupo, "00");
        lista.push_back({g, "REGIONAL " + g});
        for (int k = 1; k <= kPorGrupo && analiticos < pedidos; ++k, ++analiticos)
            lista.push_back({g + "." + Format(k, "000"), "Regional " + g + " - Setor " + Format(k, "000")});
    }
    return lista;
}

// ---------------------------------------------------------------- the journal

struct Parte {
    std::string centro;
    long long centavos;
};

struct Linha {
    int dia = 1;
    int lote = 0;
    std::string documento;
    char debCred = 'A';
    long debite = 0, credite = 0;
    // The two history lines: what was done, and whom it concerns (a client, a supplier, an
    // expense account) or nothing.
    std::string historico, historico2;
    long long centavos = 0;
    std::vector<Parte> divDeb, divCred;
    // False for the lines of a batch that waits at the end of the year: stored, not posted.
    bool contabiliza = true;
};

enum Tema { TemaVendas, TemaCompras, TemaTesouraria, kTemas };

// The year of a small trading company, month by month. Every line is generated in the order of
// its day, with the running balance of each account at hand, so that the money that goes out has
// come in before: a payment is never larger than what the bank holds at that moment, a client
// pays at most what it owes, a supplier is paid at most what it is owed, the goods sold never
// exceed the stock. Cash and bank therefore never end a day (nor a month) in the red. Sales pay
// for purchases (about 55 % of sales), the payroll (about a tenth), the expenses and the taxes.
class GeradorLancamentos {
public:
    GeradorLancamentos(const std::vector<Conta>& contas, const std::vector<Centro>& centros, int ano,
                       const std::array<std::string, 13>& nomesMeses, std::uint64_t semente)
        : contas_(contas), ano_(ano), nomesMeses_(nomesMeses), sorte_(semente) {
        for (size_t i = 0; i < contas.size(); ++i)
            if (!contas[i].sintetica && !contas[i].papel.empty()) papeis_[contas[i].papel].push_back(static_cast<int>(i));
        for (const Centro& c : centros) {
            if (c.codigo.size() <= 2) continue;
            todos_.emplace_back(c.codigo);
            if (c.codigo.substr(0, 3) == "02.") producao_.emplace_back(c.codigo);
        }
        if (producao_.empty()) producao_ = todos_;
        for (const char* p : {"caixa", "banco", "aplicacao", "cliente", "estoque", "imobilizado", "deprec_acum", "fornecedor",
                              "salarios_pagar", "inss_recolher", "fgts_recolher", "icms_recolher", "pis_recolher",
                              "cofins_recolher", "irrf_recolher", "capital", "receita_mercadorias", "receita_servicos",
                              "icms_vendas", "pis_vendas", "cofins_vendas", "rendimentos", "cmv", "custo_producao",
                              "salarios", "inss_despesa", "fgts_despesa", "desp_pessoal", "desp_adm", "desp_com",
                              "desp_trib", "juros_pagos", "tarifas", "deprec_despesa"})
            if (papeis_[p].empty()) Falha(std::string("o plano de contas não tem a conta de papel ") + p);
    }

    // The lines of month `mes`, `quantas` of them, ordered by day. `lotes` receives the batch
    // numbers used with their descriptions. In December (with enough lines) the payroll batch is
    // still being keyed (its whole entries in, one entry still to come) and the sales batches are
    // keyed but not yet posted.
    std::vector<Linha> Mes(int mes, long quantas, std::map<int, std::string>& lotes) {
        mes_ = mes;
        ultimoDia_ = UltimoDiaMes(Format(mes, "00") + std::to_string(ano_));
        linhas_.clear();
        lotes_ = &lotes;
        for (auto& t : atual_) t = {};
        sequencia_.fill(0);
        proximoLote_ = 2;
        vendasMes_ = 0;
        comprasMes_ = 0;
        const bool emAberto = mes == 12 && quantas >= kLinhasLotesAbertos;
        pendentes_.clear();
        aChegar_.clear();
        vendasPendentes_ = emAberto;

        // The month's fixed entries take at most 60 % of its lines, in this order of priority.
        const long fixas = quantas * 6 / 10;
        auto cabe = [&](long n) { return static_cast<long>(linhas_.size()) + n <= fixas; };
        if (mes == 1 && cabe(1)) Capital();
        if (cabe(6)) Folha(emAberto);
        const bool fechamento = cabe(10);
        const long reservadas = fechamento ? 4 : 0;
        std::vector<Devido> devidos;
        if (cabe(reservadas + 7)) devidos = Recolhimentos();
        const long aPagar = static_cast<long>(devidos.size());
        if (cabe(reservadas + aPagar + 4)) Depreciacao();

        // The single entries on days drawn beforehand and taken in order; what is due is paid
        // when its day comes among them.
        std::vector<int> dias(static_cast<size_t>(
            std::max(0L, quantas - static_cast<long>(linhas_.size()) - reservadas - aPagar)));
        for (int& d : dias) d = Dia();
        std::sort(dias.begin(), dias.end());
        size_t proximo = 0;
        auto pagaAte = [&](int dia) {
            while (proximo < devidos.size() && devidos[proximo].dia <= dia) Paga(devidos[proximo++]);
        };
        for (int d : dias) {
            pagaAte(d);
            Avulsa(d);
        }
        pagaAte(ultimoDia_);
        if (fechamento) Apuracoes();
        // Fewer lines than planned (nothing sold, a payroll still being keyed): single entries on
        // the last day fill the month.
        while (static_cast<long>(linhas_.size()) < quantas) Avulsa(ultimoDia_);
        linhas_.resize(static_cast<size_t>(quantas));
        std::stable_sort(linhas_.begin(), linhas_.end(), [](const Linha& a, const Linha& b) { return a.dia < b.dia; });
        return std::move(linhas_);
    }

    // What a batch still being keyed awaits beyond the lines it holds (its control value covers
    // both), in cents.
    long long AChegar(int lote) const {
        auto it = aChegar_.find(lote);
        return it == aChegar_.end() ? 0 : it->second;
    }

private:
    // Lines of December from which a batch is left open.
    static constexpr long kLinhasLotesAbertos = 15;
    static constexpr long long kCentavosMinimos = 10000;  // R$ 100,00: smaller payments are not made
    static constexpr long long kMaiorAplicacaoRendendo = 1000000000;  // R$ 10.000.000,00

    struct Devido {
        int dia;
        long long* valor;
        const char* papel;
        HistoricoDemo historico;
    };

    int DoPapel(const char* papel) { return sorte_.Um(papeis_[papel]); }
    int Primeira(const char* papel) { return papeis_[papel].front(); }
    long Codigo(int i) const { return contas_[static_cast<size_t>(i)].codigo; }
    const std::string& Nome(int i) const { return contas_[static_cast<size_t>(i)].descricao; }
    int Dia() { return static_cast<int>(sorte_.Entre(1, ultimoDia_)); }
    long long Quantia(long long minimoReais, long long maximoReais) {
        // Amounts with cents, most of them not round.
        return sorte_.Entre(minimoReais * 100, maximoReais * 100);
    }
    std::string Historico(HistoricoDemo h) const { return std::string(HistoricosDemo()[static_cast<size_t>(h)]); }

    // The running balance of an account on the debit (`sinal` 1) or the credit side (-1): what the
    // books hold at that moment whether or not the lines still waiting are posted, so the smaller
    // of the balance of every line and that of the posted lines alone. Money that goes out, and a
    // client's payment, never exceed it: posting what waits, or leaving it, keeps cash, banks,
    // stock and clients on their own side.
    long long Saldo(int conta, int sinal = 1) const {
        auto valor = [conta](const std::unordered_map<int, long long>& m) {
            auto it = m.find(conta);
            return it == m.end() ? 0 : it->second;
        };
        return std::min(sinal * valor(saldo_), sinal * valor(saldoContabilizado_));
    }
    // The account of a role with the largest balance on the debit (`sinal` 1) or the credit side (-1).
    int Maior(const char* papel, int sinal) {
        const std::vector<int>& lista = papeis_[papel];
        int melhor = lista.front();
        for (int c : lista)
            if (Saldo(c, sinal) > Saldo(melhor, sinal)) melhor = c;
        return melhor;
    }

    // A batch of multiple entries of the theme (or batch 0 for a share of the entries), counted.
    int Lote(Tema tema, long linhas) {
        if (sorte_.Chance(35)) return 0;
        Atual& a = atual_[tema];
        if (a.numero == 0 || a.linhas + linhas > kLinhasPorLote) {
            if (proximoLote_ > kUltimoLote) return 0;
            a.numero = proximoLote_++;
            a.linhas = 0;
            if (tema == TemaVendas && vendasPendentes_) pendentes_.insert(a.numero);
            static constexpr const char* kNomes[kTemas] = {"Vendas", "Compras", "Tesouraria"};
            std::string nome = std::string(kNomes[tema]) + " - " + MesAno();
            if (++sequencia_[tema] > 1) nome += " - " + std::to_string(sequencia_[tema]);
            (*lotes_)[a.numero] = nome;
        }
        a.linhas += linhas;
        return a.numero;
    }
    std::string MesAno() const { return nomesMeses_[static_cast<size_t>(mes_)] + "/" + std::to_string(ano_); }

    // The split of a side kept by centre: one to three centres, sometimes with the rest left on
    // the catch-all centre.
    std::vector<Parte> Divide(int conta, long long centavos) {
        const char familia = contas_[static_cast<size_t>(conta)].familia;
        if (!familia) return {};
        const std::vector<std::string>& lista = familia == 'P' ? producao_ : todos_;
        std::vector<Parte> partes;
        if (lista.empty()) {
            partes.push_back({kCentroGeral, centavos});
            return partes;
        }
        long long n = std::min<long long>({static_cast<long long>(lista.size()), sorte_.Entre(1, 3), centavos});
        const bool resto = centavos >= 10 && sorte_.Chance(15);
        long long nomeados = resto ? centavos * sorte_.Entre(70, 90) / 100 : centavos;
        if (nomeados < n) nomeados = n;
        std::vector<std::string> escolhidos;
        while (static_cast<long long>(escolhidos.size()) < n) {
            const std::string& c = sorte_.Um(lista);
            if (std::find(escolhidos.begin(), escolhidos.end(), c) == escolhidos.end()) escolhidos.push_back(c);
        }
        std::sort(escolhidos.begin(), escolhidos.end());
        std::vector<long long> pesos;
        long long soma = 0;
        for (long long i = 0; i < n; ++i) soma += pesos.emplace_back(sorte_.Entre(1, 10));
        long long dados = 0;
        for (long long i = 0; i < n; ++i) {
            long long v = i + 1 == n ? nomeados - dados : std::max<long long>(1, nomeados * pesos[static_cast<size_t>(i)] / soma);
            dados += v;
            partes.push_back({escolhidos[static_cast<size_t>(i)], v});
        }
        if (partes.back().centavos <= 0) return {{escolhidos.front(), centavos}};
        if (nomeados < centavos) partes.push_back({kCentroGeral, centavos - nomeados});
        return partes;
    }

    Linha& Nova(int dia, int lote, char debCred, int debite, int credite, long long centavos, const std::string& historico,
                std::string documento = {}, const std::string& historico2 = {}) {
        Linha l;
        l.dia = dia;
        l.lote = lote;
        l.debCred = debCred;
        l.debite = debite >= 0 ? Codigo(debite) : 0;
        l.credite = credite >= 0 ? Codigo(credite) : 0;
        l.centavos = centavos;
        l.historico = texto::Esquerda(historico, kLarguraHistorico);
        l.historico2 = texto::Esquerda(historico2, kLarguraHistorico);
        l.documento = std::move(documento);
        l.contabiliza = !pendentes_.contains(lote);
        if (debite >= 0) {
            l.divDeb = Divide(debite, centavos);
            saldo_[debite] += centavos;
            if (l.contabiliza) saldoContabilizado_[debite] += centavos;
        }
        if (credite >= 0) {
            l.divCred = Divide(credite, centavos);
            saldo_[credite] -= centavos;
            if (l.contabiliza) saldoContabilizado_[credite] -= centavos;
        }
        linhas_.push_back(std::move(l));
        return linhas_.back();
    }

    void Capital() {
        Nova(1, 0, 'A', Primeira("banco"), DoPapel("capital"), 50000000, Historico(H_CAPITAL), "ALT001");
    }

    // The payroll: one batch of whole entries, the payroll itself in debit-only and credit-only
    // lines that balance, and the charges. `emAberto`: the batch is still being keyed (nothing
    // posted, the employer's INSS still to come, which its control value already holds), so
    // nothing of it is left to pay next month.
    void Folha(bool emAberto) {
        const int lote = 1;
        (*lotes_)[lote] = "Folha de pagamento - " + MesAno();
        if (emAberto) pendentes_.insert(lote);
        const long long bruto = Quantia(48000, 56000);
        const long long inss = bruto * 9 / 100, irrf = bruto * 5 / 100, liquido = bruto - inss - irrf;
        const long long fgts = bruto * 8 / 100, patronal = bruto * 20 / 100;
        const std::string ref = " - " + MesAno();
        Nova(ultimoDia_, lote, 'D', Primeira("salarios"), -1, bruto, Historico(H_FOLHA) + ref);
        Nova(ultimoDia_, lote, 'C', -1, Primeira("inss_recolher"), inss, Historico(H_INSS_RETIDO) + ref);
        Nova(ultimoDia_, lote, 'C', -1, Primeira("irrf_recolher"), irrf, Historico(H_IRRF_RETIDO) + ref);
        Nova(ultimoDia_, lote, 'C', -1, Primeira("salarios_pagar"), liquido, Historico(H_SALARIOS_LIQUIDOS) + ref);
        Nova(ultimoDia_, lote, 'A', Primeira("fgts_despesa"), Primeira("fgts_recolher"), fgts, Historico(H_FGTS) + ref);
        if (emAberto) {
            aChegar_[lote] = patronal;
            return;
        }
        Nova(ultimoDia_, lote, 'A', Primeira("inss_despesa"), Primeira("inss_recolher"), patronal,
             Historico(H_INSS_PATRONAL) + ref);
        salarios_ += liquido;
        inss_ += inss + patronal;
        irrf_ += irrf;
        fgts_ += fgts;
    }

    // What last month's payroll and taxes left to pay, by day.
    std::vector<Devido> Recolhimentos() {
        std::vector<Devido> r;
        auto devido = [&](long long& valor, int dia, const char* conta, HistoricoDemo h) {
            if (valor > 0) r.push_back({std::min(dia, ultimoDia_), &valor, conta, h});
        };
        devido(salarios_, 5, "salarios_pagar", H_PAGAMENTO_SALARIOS);
        devido(fgts_, 7, "fgts_recolher", H_RECOLHE_FGTS);
        devido(icms_, 10, "icms_recolher", H_RECOLHE_ICMS);
        devido(inss_, 20, "inss_recolher", H_RECOLHE_INSS);
        devido(irrf_, 20, "irrf_recolher", H_RECOLHE_IRRF);
        devido(pisCofins_[0], 25, "pis_recolher", H_RECOLHE_PIS_COFINS);
        devido(pisCofins_[1], 25, "cofins_recolher", H_RECOLHE_PIS_COFINS);
        std::stable_sort(r.begin(), r.end(), [](const Devido& a, const Devido& b) { return a.dia < b.dia; });
        return r;
    }

    // Pays what is due as far as the bank holds it (the rest waits for next month); with almost
    // nothing in the bank the day's line is a single entry instead.
    void Paga(const Devido& d) {
        const int banco = Maior("banco", 1);
        const long long valor = std::min(*d.valor, Saldo(banco));
        if (valor < std::min(*d.valor, kCentavosMinimos)) {
            Avulsa(d.dia);
            return;
        }
        Nova(d.dia, Lote(TemaTesouraria, 1), 'A', Primeira(d.papel), banco, valor, Historico(d.historico));
        *d.valor -= valor;
    }

    void Depreciacao() {
        static constexpr long long kMensal[] = {185000, 92000, 240000, 61000};
        const std::vector<int>& acumuladas = papeis_["deprec_acum"];
        for (size_t i = 0; i < acumuladas.size() && i < 4; ++i)
            Nova(ultimoDia_, 0, 'A', DoPapel("deprec_despesa"), acumuladas[i], kMensal[i],
                 Historico(H_DEPRECIACAO) + " - " + MesAno());
    }

    // The month's sales taxes and the cost of the goods sold (never more than the stock holds).
    // ICMS is due on the sales less the purchases of the month (the credit of the purchases).
    void Apuracoes() {
        if (vendasMes_ <= 0) return;
        const std::string ref = " - " + MesAno();
        const int estoque = Primeira("estoque");
        const long long cmv = std::min(vendasMes_ * 55 / 100, Saldo(estoque));
        const long long icms = std::max(0LL, vendasMes_ - comprasMes_) * 18 / 100;
        const long long pis = vendasMes_ * 165 / 10000, cofins = vendasMes_ * 760 / 10000;
        if (cmv > 0) Nova(ultimoDia_, 0, 'A', DoPapel("cmv"), estoque, cmv, Historico(H_CMV) + ref);
        if (icms > 0)
            Nova(ultimoDia_, 0, 'A', DoPapel("icms_vendas"), Primeira("icms_recolher"), icms, Historico(H_ICMS_VENDAS) + ref);
        Nova(ultimoDia_, 0, 'A', DoPapel("pis_vendas"), Primeira("pis_recolher"), pis, Historico(H_PIS) + ref);
        Nova(ultimoDia_, 0, 'A', DoPapel("cofins_vendas"), Primeira("cofins_recolher"), cofins, Historico(H_COFINS) + ref);
        icms_ += icms;
        pisCofins_[0] += pis;
        pisCofins_[1] += cofins;
    }

    std::string NotaFiscal() { return Format(++notaFiscal_, "000000"); }

    // One single entry of the everyday kinds, on `dia`; a kind that the balances do not allow
    // that day (nothing to collect, no money for the payment) gives way to a sale on credit.
    void Avulsa(int dia) {
        struct Tipo {
            int peso;
            int codigo;
        };
        static constexpr Tipo kTipos[] = {{18, 0}, {6, 1}, {5, 2}, {18, 3}, {11, 4}, {12, 5}, {1, 6}, {10, 7}, {4, 8},
                                          {3, 9},  {1, 10}, {3, 11}, {3, 12}, {2, 13}, {2, 14}, {2, 15}, {2, 16}, {2, 17}, {1, 18}};
        int total = 0;
        for (const Tipo& t : kTipos) total += t.peso;
        long long r = sorte_.Entre(1, total);
        int tipo = 0;
        for (const Tipo& t : kTipos) {
            if ((r -= t.peso) <= 0) {
                tipo = t.codigo;
                break;
            }
        }
        if (!Lanca(tipo, dia)) Lanca(0, dia);
    }

    // A payment from the bank that holds most, when it holds the amount.
    bool PagaDoBanco(int dia, int debito, long long centavos, HistoricoDemo historico) {
        const int banco = Maior("banco", 1);
        if (Saldo(banco) < centavos) return false;
        Nova(dia, Lote(TemaTesouraria, 1), 'A', debito, banco, centavos, Historico(historico));
        return true;
    }

    bool Lanca(int tipo, int dia) {
        switch (tipo) {
            case 0: {  // sale on credit
                const int cliente = DoPapel("cliente");
                const std::string nf = NotaFiscal();
                const long long v = Quantia(800, 30000);
                vendasMes_ += v;
                Nova(dia, Lote(TemaVendas, 1), 'A', cliente, DoPapel("receita_mercadorias"), v,
                     Historico(H_VENDA) + " " + nf, nf,
                     Nome(cliente));
                return true;
            }
            case 1: {  // cash sale
                const std::string nf = NotaFiscal();
                const long long v = Quantia(100, 3000);
                vendasMes_ += v;
                Nova(dia, Lote(TemaVendas, 1), 'A', Primeira("caixa"), DoPapel("receita_mercadorias"), v,
                     Historico(H_VENDA_VISTA) + " " + nf, nf);
                return true;
            }
            case 2: {  // services
                const int cliente = DoPapel("cliente");
                const std::string nf = NotaFiscal();
                Nova(dia, Lote(TemaVendas, 1), 'A', cliente, DoPapel("receita_servicos"), Quantia(1500, 20000),
                     Historico(H_SERVICO) + " " + nf, nf, Nome(cliente));
                return true;
            }
            case 3: {  // the client that owes most pays most of it
                const int cliente = Maior("cliente", 1);
                const long long deve = Saldo(cliente);
                if (deve < kCentavosMinimos) return false;
                const long long v = std::max(kCentavosMinimos, deve * sorte_.Entre(60, 100) / 100);
                Nova(dia, Lote(TemaVendas, 1), 'A', DoPapel("banco"), cliente, std::min(v, deve),
                     Historico(H_RECEBIMENTO), {}, Nome(cliente));
                return true;
            }
            case 4: {  // purchase of goods
                const int fornecedor = DoPapel("fornecedor");
                const std::string nf = Format(sorte_.Entre(1000, 999999), "000000");
                const long long v = Quantia(1000, 30000);
                comprasMes_ += v;
                Nova(dia, Lote(TemaCompras, 1), 'A', Primeira("estoque"), fornecedor, v,
                     Historico(H_COMPRA) + " " + nf, nf, Nome(fornecedor));
                return true;
            }
            case 5: {  // the supplier owed most is paid, as far as the bank holds it
                const int fornecedor = Maior("fornecedor", -1);
                const int banco = Maior("banco", 1);
                const long long v = std::min(Saldo(fornecedor, -1) * sorte_.Entre(60, 100) / 100, Saldo(banco));
                if (v < kCentavosMinimos) return false;
                Nova(dia, Lote(TemaCompras, 1), 'A', fornecedor, banco, v, Historico(H_PAGAMENTO), {}, Nome(fornecedor));
                return true;
            }
            case 6: {  // fixed assets
                const int fornecedor = DoPapel("fornecedor");
                const std::string nf = Format(sorte_.Entre(1000, 999999), "000000");
                Nova(dia, Lote(TemaCompras, 1), 'A', DoPapel("imobilizado"), fornecedor, Quantia(1500, 25000),
                     Historico(H_IMOBILIZADO) + " " + nf, nf, Nome(fornecedor));
                return true;
            }
            case 7:
            case 8:
            case 9:
            case 10:
            case 11: {  // expenses paid from the bank, or left to pay to a supplier
                static constexpr const char* kPapeis[] = {"desp_adm", "desp_com", "desp_pessoal", "desp_trib", "custo_producao"};
                static constexpr long long kMaximo[] = {2500, 3000, 2500, 1200, 4000};
                const int conta = DoPapel(kPapeis[tipo - 7]);
                const long long v = Quantia(80, kMaximo[tipo - 7]);
                const int banco = Maior("banco", 1);
                const int credito = Saldo(banco) >= v ? banco : DoPapel("fornecedor");
                Nova(dia, Lote(TemaTesouraria, 1), 'A', conta, credito, v, Historico(H_DESPESA), {}, Nome(conta));
                return true;
            }
            case 12: {
                const int conta = DoPapel("tarifas");  // drawn before the amount: a fixed order
                return PagaDoBanco(dia, conta, Quantia(5, 150), H_TARIFA);
            }
            case 13: {  // the yield of what is invested, on at most R$ 10.000.000,00 of it: a year of a
                        // million lines would otherwise compound it into amounts no entry may hold
                const int aplicacao = Maior("aplicacao", 1);
                const long long v = std::min(Saldo(aplicacao), kMaiorAplicacaoRendendo) * sorte_.Entre(3, 9) / 1000;
                if (v < 100) return false;
                Nova(dia, Lote(TemaTesouraria, 1), 'A', aplicacao, DoPapel("rendimentos"), v, Historico(H_RENDIMENTO));
                return true;
            }
            case 14: {  // what the bank holds beyond R$ 100.000,00 may be invested
                const int banco = Maior("banco", 1);
                const long long v = std::min(Quantia(5000, 50000), Saldo(banco) - 10000000);
                if (v < kCentavosMinimos) return false;
                Nova(dia, Lote(TemaTesouraria, 1), 'A', DoPapel("aplicacao"), banco, v, Historico(H_APLICACAO));
                return true;
            }
            case 15: {
                const int aplicacao = Maior("aplicacao", 1);
                const long long v = std::min(Quantia(5000, 40000), Saldo(aplicacao));
                if (v < kCentavosMinimos) return false;
                Nova(dia, Lote(TemaTesouraria, 1), 'A', DoPapel("banco"), aplicacao, v, Historico(H_RESGATE));
                return true;
            }
            case 16: return PagaDoBanco(dia, Primeira("caixa"), Quantia(200, 3000), H_SAQUE);
            case 17: {
                const int caixa = Primeira("caixa");
                const long long v = std::min(Quantia(300, 5000), Saldo(caixa));
                if (v < kCentavosMinimos) return false;
                Nova(dia, Lote(TemaTesouraria, 1), 'A', DoPapel("banco"), caixa, v, Historico(H_DEPOSITO));
                return true;
            }
            default: {
                const int conta = DoPapel("juros_pagos");
                return PagaDoBanco(dia, conta, Quantia(20, 900), H_JUROS);
            }
        }
    }

    struct Atual {
        int numero = 0;
        long linhas = 0;
    };

    const std::vector<Conta>& contas_;
    int ano_;
    const std::array<std::string, 13>& nomesMeses_;
    Sorteio sorte_;
    std::unordered_map<std::string, std::vector<int>> papeis_;
    std::vector<std::string> todos_, producao_;
    std::unordered_map<int, long long> saldo_, saldoContabilizado_;

    int mes_ = 1;
    int ultimoDia_ = 31;
    std::vector<Linha> linhas_;
    std::map<int, std::string>* lotes_ = nullptr;
    std::array<Atual, kTemas> atual_{};
    std::array<int, kTemas> sequencia_{};
    int proximoLote_ = 2;
    long long vendasMes_ = 0, comprasMes_ = 0;
    // The batches of the month whose lines wait (not posted), and what they still await.
    std::set<int> pendentes_;
    std::map<int, long long> aChegar_;
    bool vendasPendentes_ = false;
    long notaFiscal_ = 1000;
    // Left to pay next month.
    long long salarios_ = 0, inss_ = 0, irrf_ = 0, fgts_ = 0, icms_ = 0;
    std::array<long long, 2> pisCofins_{};
};

double Reais(long long centavos) { return Arredondado(static_cast<double>(centavos) / 100.0, 2); }

// ---------------------------------------------------------------- writing

class Gerador {
public:
    Gerador(const fs::path& pasta, const fs::path& raizFinal, const OpcoesDemo& opcoes)
        : pasta_(pasta), raizFinal_(raizFinal), opcoes_(opcoes) {}

    ~Gerador() { Fecha(); }

    void Executa() {
        for (const char* p : {"Geral", "Ledra/Basico", "Ledra/Textos", "Ledra/Modelos", "Usuarios"})
            fs::create_directories(pasta_ / p);

        Sessao& s = sessao_;
        s.PastaRaiz = pasta_ / "";
        s.PastaDados = pasta_ / "Ledra" / "";
        s.PastaPrograma = pasta_ / "";
        s.Mensagens = &mensagens_;
        s.Erros = &erros_;
        s.Fim = &fim_;
        for (int m = 1; m <= 12; ++m) s.NomesMeses[static_cast<size_t>(m)] = MontaTextoMensagem(900 + m);
        s.CodigoUsuario = opcoes_.usuario;
        s.NomeUsuario = kNomeUsuarioDemo;
        s.BitUsuario = kBitUsuarioDemo;
        // Every command, and company 1 released to every slot: what the generator needs to run the
        // system's own routines.
        s.DireitosUsuario.assign(1199, '\0');
        std::fill(s.DireitosUsuario.begin(), s.DireitosUsuario.begin() + 199, 'L');
        s.DireitosUsuario[static_cast<size_t>(199 + kEmpresaDemo)] = static_cast<char>(0xFF);
        s.FonteAtual = kEmpresaDemo;
        s.AnoAtual = opcoes_.ano;
        s.MesAtual = 12;
        s.MoedaAtual = 0;

        if (!AbreGeral(s, false)) {
            Verifica("abertura do banco geral");
            Falha("o banco geral não abriu");
        }
        GravaEstados();
        GravaEmpresa();
        LeEmpresa(s);
        Verifica("leitura da empresa");
        GravaParametros();

        mensagens_.criandoMoedas = true;
        LePreferencias(s);  // the defaults, and the currency file with slot 0
        mensagens_.criandoMoedas = false;
        Verifica("preferências e moedas");

        if (!AbreFonte(s, false)) {
            Verifica("abertura da empresa");
            Falha("os bancos da empresa não abriram");
        }
        Verifica("abertura da empresa");

        contas_ = CriaContas(opcoes_.contas);
        centros_ = ListaCentros(opcoes_.centros);
        s.Conexao->BeginTrans();
        GravaPlano();
        GravaCentros();
        GravaTextos();
        s.Conexao->CommitTrans();
        Verifica("plano de contas");

        GravaLancamentos();
        Verifica("lançamentos");

        if (opcoes_.complemento) {
            opcoes_.complemento(s);
            Verifica("configurações dos arquivos fiscais");
        }

        GravaPreferenciasDemo();
        Fecha();
    }

private:
    void Verifica(const std::string& passo) {
        const std::string texto = Inesperados(mensagens_, erros_);
        if (!texto.empty()) Falha("falha em " + passo + ":" + texto);
    }

    void Fecha() {
        try {
            FechaFonte(sessao_);
            FechaGeral(sessao_);
            sessao_.Conexao.reset();
        } catch (...) {
        }
    }

    // A new row with the given fields; the others keep what the table gives a new row.
    struct CampoValor {
        int campo;
        Valor valor;
    };
    static void Inclui(Tabela& t, const std::vector<CampoValor>& valores) {
        t.AddNew();
        for (const CampoValor& v : valores) t.Define(v.campo, v.valor);
        t.Update();
    }

    void GravaEstados() {
        Tabela& t = *sessao_.TabEstados;
        for (const EstadoFederacao& e : EstadosFederacao())
            Inclui(t, {{est::Codigo, e.codigo}, {est::Campo1, ""}, {est::UF, e.uf}, {est::Nome, e.nome}});
    }

    void GravaEmpresa() {
        std::string cnpj = "12345678000195";
        ValidaCNPJ(mensagens_, cnpj);  // the display form; a wrong check digit would show 94
        Verifica("CNPJ da empresa");
        Inclui(*sessao_.TabEmpresas, {
                                         {emp::Codigo, kEmpresaDemo},
                                         {emp::CodigoLivre, "001"},
                                         {emp::NomeReduzido, "EXEMPLO"},
                                         {emp::Nome, kNomeEmpresa},
                                         {emp::Logradouro, "Avenida Paulista"},
                                         {emp::Numero, "1000"},
                                         {emp::Complemento, "Conjunto 101"},
                                         {emp::Bairro, "Bela Vista"},
                                         {emp::CEP, "01310-100"},
                                         {emp::Cidade, "São Paulo"},
                                         {emp::UF, "SP"},
                                         {emp::DDD, "11"},
                                         {emp::Telefone, "3251-0000"},
                                         {emp::Contato, "João Carlos Pereira"},
                                         {emp::Ramal, "201"},
                                         {emp::Fax, "3251-0001"},
                                         {emp::CNPJ, cnpj},
                                         {emp::CEI, ""},
                                         {emp::InscricaoEstadual, "110.042.490.114"},
                                         {emp::InscricaoMunicipal, "1.234.567-8"},
                                         {emp::Internet, "www.empresaexemplo.com.br"},
                                         {emp::Email, "contato@empresaexemplo.com.br"},
                                         {emp::Observacao, "Empresa de demonstração"},
                                         {emp::CampoLivre1, ""},
                                         {emp::CampoLivre2, ""},
                                         {emp::CampoLivre3, ""},
                                         {emp::CampoLivre4, ""},
                                         {emp::Sistemas, "11111111"},
                                         {emp::Deletado, "N"},
                                         {emp::Nome80, kNomeEmpresa},
                                     });
    }

    // The people of the legal books; the rest of the row keeps the values of a new company.
    void GravaParametros() {
        Tabela& t = *sessao_.TabFontes;
        t.Index("PrimaryKey");
        t.Seek("=", {kEmpresaDemo});
        if (t.NoMatch()) Falha("a empresa não tem parâmetros");
        t.Edit();
        t.Define(fnt::NomeTitular, Valor("João Carlos Pereira"));
        t.Define(fnt::NomeContador, Valor("Maria Aparecida Souza"));
        t.Define(fnt::DocumentoContador, Valor("CRC 1SP123456/O-7"));
        t.Define(fnt::OrgaoRegistro, Valor("JUCESP"));
        t.Define(fnt::NumeroRegistro, Valor("35212345678"));
        t.Update();
    }

    void GravaPlano() {
        Tabela& plano = *sessao_.Fonte.TabPlano;
        Tabela& centros = *sessao_.Fonte.TabSaldosCentro;
        plano.Index("PrimaryKey");
        for (const Conta& c : contas_) {
            plano.Seek("=", {c.codigo});
            // The root account written when the chart was made is the first of this one.
            if (plano.NoMatch()) {
                plano.AddNew();
                plano.Define(pl::Codigo, Valor(c.codigo));
            } else {
                plano.Edit();
            }
            const std::string tipo = c.sintetica ? "S" : "A";
            plano.Define(pl::Reduzido, Valor(c.reduzido));
            plano.Define(pl::Conta, Valor(c.numero));
            plano.Define(pl::Descricao, Valor(std::string(static_cast<size_t>(c.nivel - 1), ' ') + c.descricao));
            plano.Define(pl::Tipo, Valor(tipo));
            plano.Define(pl::Natureza, Valor(c.natDebito ? "D" : "C"));
            plano.Define(pl::FlagCentro, Valor(c.centros ? "S" : "N"));
            plano.Define(pl::ContaPai, Valor(ChaveOrdemConta(c.numero, tipo)));
            plano.Define(pl::Selecionado, Valor("N"));
            plano.Define(pl::Deletado, Valor("N"));
            for (int i = pl::SaldoInicial; i <= db::PosicaoMesPlano(12, db::ColunaMes::Previsto); ++i)
                plano.Define(i, Valor(0.0));
            // Nature indicators of the electronic files: asset, liability, equity, expense or revenue.
            const int srp = c.grupo == 1 ? 1 : c.grupo == 2 ? (c.patrimonio ? 3 : 2) : c.grupo == 3 ? 5 : 4;
            const int sped = c.grupo == 1 ? 1 : c.grupo == 2 ? (c.patrimonio ? 3 : 2) : 4;
            plano.Define(pl::NaturezaSRP, Valor(static_cast<double>(srp)));
            plano.Define(pl::Valor60, Valor(0.0));
            plano.Define(pl::NaturezaSped, Valor(static_cast<double>(sped)));
            plano.Define(pl::Aglutinacao, Valor(""));
            plano.Define(pl::ReferenciaPLC, Valor(""));
            plano.Update();

            if (!c.centros) continue;
            // The catch-all row; an analytic account also has a row for each centre it may use
            // (the parents get theirs as the postings reach them).
            std::vector<std::string> seus{kCentroGeral};
            if (!c.sintetica)
                for (const Centro& cc : centros_)
                    if (cc.codigo.size() > 2 && (c.familia != 'P' || cc.codigo.substr(0, 3) == "02." || !TemProducao()))
                        seus.emplace_back(cc.codigo);
            for (const std::string& centro : seus) {
                centros.AddNew();
                centros.Define(sc::Codigo, Valor(c.codigo));
                centros.Define(sc::Centro, Valor(centro));
                for (int i = sc::SaldoInicial; i <= db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto); ++i)
                    centros.Define(i, Valor(0.0));
                centros.Update();
            }
        }
    }

    bool TemProducao() const {
        for (const Centro& c : centros_)
            if (c.codigo.substr(0, 3) == "02.") return true;
        return false;
    }

    void GravaCentros() {
        Tabela& t = *sessao_.Fonte.TabCentros;
        for (const Centro& c : centros_) {
            std::vector<CampoValor> v{{ccu::Centro, c.codigo}, {ccu::Descricao, c.descricao}};
            for (int i = ccu::Logradouro; i <= ccu::CodigoRecolhimento; ++i) v.push_back({i, ""});
            Inclui(t, v);
        }
    }

    void GravaTextos() {
        long codigo = 0;
        for (std::string_view h : HistoricosDemo())
            Inclui(*sessao_.Fonte.TabHistoricos, {{hst::Codigo, ++codigo}, {hst::Descricao, h}});
        codigo = 0;
        for (std::string_view d : DescricoesDemo())
            Inclui(*sessao_.Fonte.TabDescricoes, {{dsc::Codigo, ++codigo}, {dsc::Descricao, d}});
    }

    void GravaLancamentos() {
        Sessao& s = sessao_;
        Tabela& lan = *s.Fonte.TabLancamentos;
        Tabela& div = *s.Fonte.TabCentrosLancamento;
        Tabela& capas = *s.Fonte.TabCapaLote;
        const double usuario = static_cast<double>(std::strtol(opcoes_.usuario.c_str(), nullptr, 10));
        GeradorLancamentos gerador(contas_, centros_, opcoes_.ano, s.NomesMeses, opcoes_.semente);

        ExecucaoSaldos execucao(s, kBlocoContabilizacao);
        long feitos = 0;
        for (int mes = 1; mes <= 12; ++mes) {
            const long quantas = opcoes_.lancamentos / 12 + (mes <= opcoes_.lancamentos % 12 ? 1 : 0);
            std::map<int, std::string> lotes;
            std::vector<Linha> linhas = gerador.Mes(mes, quantas, lotes);

            for (const Linha& l : linhas) {
                lan.AddNew();
                lan.Define(lan::Mes, Valor(mes));
                lan.Define(lan::Dia, Valor(l.dia));
                lan.Define(lan::Lote, Valor(l.lote));
                lan.Define(lan::Documento, Valor(l.documento));
                lan.Define(lan::DebCred, Valor(std::string(1, l.debCred)));
                lan.Define(lan::Debite, Valor(l.debite));
                lan.Define(lan::HstDebi1, Valor(l.debite ? l.historico : std::string()));
                lan.Define(lan::HstDebi2, Valor(l.debite ? l.historico2 : std::string()));
                lan.Define(lan::CentroDebi, Valor(l.divDeb.empty() ? "N" : "S"));
                lan.Define(lan::Credite, Valor(l.credite));
                lan.Define(lan::HstCred1, Valor(l.credite ? l.historico : std::string()));
                lan.Define(lan::HstCred2, Valor(l.credite ? l.historico2 : std::string()));
                lan.Define(lan::CentroCred, Valor(l.divCred.empty() ? "N" : "S"));
                lan.Define(lan::Valor, Valor(Reais(l.centavos)));
                lan.Define(lan::Usuario, Valor(usuario));
                lan.Define(lan::Contabilizado, Valor("N"));
                lan.Define(lan::Deletado, Valor("N"));
                lan.Define(lan::Participante, Valor(0));
                lan.Define(lan::Texto19, Valor(""));
                lan.Update();
                const long registro = static_cast<long>(lan.UltimoContador());
                const long long marcador = lan.UltimoIncluido();
                for (const auto& [lado, partes] : {std::pair{"D", &l.divDeb}, std::pair{"C", &l.divCred}})
                    for (const Parte& p : *partes) Inclui(div, {{clan::Lancamento, registro},
                                                     {clan::Lado, lado},
                                                     {clan::Centro, p.centro},
                                                     {clan::Valor, Reais(p.centavos)}});

                if (!l.contabiliza) continue;
                lan.IrPara(marcador);
                FalhaSaldos falha;
                if (!execucao.Contabiliza(true, ModoSaldos::Silencioso, &falha))
                    Falha("contabilização do lançamento " + std::to_string(registro) + ": " + falha.texto);
            }
            std::map<int, long long> aChegar;
            for (const auto& [lote, nome] : lotes)
                if (gerador.AChegar(lote) > 0) aChegar[lote] = gerador.AChegar(lote);
            GravaCapas(capas, mes, linhas, lotes, aChegar);
            feitos += quantas;
            if (opcoes_.progresso) opcoes_.progresso(mes, feitos);
        }
        execucao.Conclui();
    }

    // The month's batch covers with their totals: batch 0 as the system makes it, the others as
    // batches of multiple entries typed with their control value (their lines and, for a batch
    // still being keyed, what `aChegar` says it still awaits). The situation is the system's own.
    void GravaCapas(Tabela& capas, int mes, const std::vector<Linha>& linhas, const std::map<int, std::string>& lotes,
                    const std::map<int, long long>& aChegar) {
        struct Totais {
            long long debito = 0, credito = 0;
            int dia = 99;
        };
        std::map<int, Totais> totais;
        totais[0];
        for (const auto& [lote, nome] : lotes) totais[lote];
        for (const Linha& l : linhas) {
            Totais& t = totais[l.lote];
            if (l.debCred != 'C') t.debito += l.centavos;
            if (l.debCred != 'D') t.credito += l.centavos;
            t.dia = std::min(t.dia, l.dia);
        }
        capas.Index("PrimaryKey");
        for (const auto& [lote, t] : totais) {
            capas.Seek("=", {mes, lote});
            if (capas.NoMatch()) {
                if (lote == 0) {
                    if (!CriaCapasLote(sessao_, mes)) Verifica("capa do lote 0");
                    capas.Index("PrimaryKey");
                    capas.Seek("=", {mes, lote});
                    if (capas.NoMatch()) Falha("capa do lote 0 não criada");
                    capas.Edit();
                } else {
                    auto nome = lotes.find(lote);
                    capas.AddNew();
                    capas.Define(capa::Mes, Valor(mes));
                    capas.Define(capa::Lote, Valor(lote));
                    capas.Define(capa::Descricao, Valor(nome == lotes.end() ? "Lote " + std::to_string(lote) : nome->second));
                    auto falta = aChegar.find(lote);
                    capas.Define(capa::Valor, Valor(Reais(t.debito + (falta == aChegar.end() ? 0 : falta->second))));
                    capas.Define(capa::Deletado, Valor("N"));
                    capas.Define(capa::Partida, Valor("M"));
                }
            } else {
                capas.Edit();
            }
            capas.Define(capa::Dia, Valor(t.dia == 99 ? 1 : t.dia));
            capas.Define(capa::TotalDebito, Valor(Reais(t.debito)));
            capas.Define(capa::TotalCredito, Valor(Reais(t.credito)));
            TotaisLote somas;
            somas.Debito = Reais(t.debito);
            somas.Credito = Reais(t.credito);
            capas.Define(capa::Situacao, Valor(SituacaoLote(sessao_, somas, capas.Campo(capa::Valor).ComoDouble())));
            capas.Update();
        }
    }

    // The demo user's preferences: the defaults of a new user, with the session key on December
    // of the demo year and company 001, and the folders as they will stand in the final place.
    // The entry settings keep the card's document, second history and cost centres on, so that
    // a first card shows every field and splits a side kept by centre.
    void GravaPreferenciasDemo() {
        Sessao& s = sessao_;
        s.PreferenciasUsuario[1] = "12/" + Format(opcoes_.ano, "0000") + "-" + Format(kEmpresaDemo, "000");
        s.PreferenciasUsuario[2] = (raizFinal_ / "Ledra" / "Textos" / "").string();
        for (int i = 3; i <= 9; ++i) s.PreferenciasUsuario[static_cast<size_t>(i)] = (raizFinal_ / "Ledra" / "Modelos" / "").string();
        s.MoedaAtual = 0;
        GravaPreferencias(s);

        ConfiguracaoUsuario entradas(pasta_, opcoes_.usuario);
        if (!entradas.Carrega()) Falha("as opções de lançamento do usuário não foram criadas");
        entradas.Opcoes.DesativaDocumento = false;
        entradas.Opcoes.DesativaHistorico2 = false;
        entradas.Opcoes.DesativaCentros = false;
        if (!entradas.Grava(ConfiguracaoUsuario::Parte::Opcoes)) Falha("as opções de lançamento do usuário não foram gravadas");
    }

    fs::path pasta_, raizFinal_;
    const OpcoesDemo& opcoes_;
    MensagensGerador mensagens_;
    ErrosGerador erros_;
    FimGerador fim_;
    Sessao sessao_;
    std::vector<Conta> contas_;
    std::vector<Centro> centros_;
};

}  // namespace

bool ExisteRaizDados(const fs::path& pasta) {
    std::error_code ec;
    return fs::is_regular_file(ResolveCaminho(pasta, "Geral\\GeralDbe.Mdb"), ec);
}

ResultadoDemo CriaRaizDemo(const fs::path& raizDada, const OpcoesDemo& opcoes) {
    const fs::path raiz = fs::absolute(raizDada).lexically_normal();
    const fs::path limpa = raiz.has_filename() ? raiz : raiz.parent_path();
    if (ExisteRaizDados(limpa)) return ResultadoDemo::JaExiste;
    if (fs::exists(limpa) && !fs::is_directory(limpa)) Falha(limpa.string() + " não é uma pasta");
    if (opcoes.lancamentos < 0) Falha("número de lançamentos negativo");

    fs::path trabalho;
    try {
        trabalho = PastaTrabalho(limpa);
        {
            Gerador gerador(trabalho, limpa, opcoes);
            gerador.Executa();
        }
        Instala(trabalho, limpa);
    } catch (const std::exception& e) {
        std::error_code ec;
        if (!trabalho.empty()) fs::remove_all(trabalho, ec);
        Falha(std::string("Não foi possível criar a raiz de demonstração em ") + limpa.string() + ": " + e.what());
    }
    return ResultadoDemo::Criada;
}

}  // namespace ledra
