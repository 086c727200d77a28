// The way back out of closed months over a table of roads made by a generator, not typed one by
// one: how the year is closed, how the closing's destination is declared to the digital
// bookkeeping, what the person typed into batch 995 after each closing (the whole result moved on,
// a fixed dividend and the rest, a fixed transfer and the rest), in which number order, which of
// those entries were posted, where the change falls and how large it is, and on which day the
// closings are made again; and, filled pairwise outside the whole product, a reversal of the
// result's transfer, an entry of the person's own marked for deletion, and a transfer of the result
// beside the rest of an opening on one destination. Each road ends with nothing held and the books equal, figure by figure
// and line by line, to the book where the change was typed before the closings and the person's
// entries after them carry what they would then have carried.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Datas.h"
#include "core/LancamentoAposApuracao.h"
#include "core/OfertaCaminho.h"
#include "core/Retencao.h"
#include "data/CamposTabelas.h"
#include "periodic/Apuracao.h"
#include "periodic/CaminhoDeVoltaTeste.h"
#include "periodic/CaminhoRetido.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "shell/SelecaoPeriodo.h"
#include "support/LivrosComparados.h"

namespace ledra::teste {
namespace {

// ---- the dimensions of a road

enum class Fechamentos { Mensal, Trimestral, Anual };
enum class Conteudo { Resultado, DividendoEResto, DuasTransferencias };
// The number order of two entries: the fixed one typed first, or the rest typed first (as what the
// fixed one leaves). A road moving the whole result on has one entry and takes the first value.
enum class Ordem { FixoPrimeiro, RestoPrimeiro };
// Which of the person's entries were posted. A road moving the whole result on has one entry:
// "Todos" it posted, "RestoPendente" it left unposted.
enum class Postado { Todos, FixoPendente, RestoPendente, Nenhum };
enum class DiaDeNovo { DaApuracao, DiaAnterior };
// Where the change falls, against the closing of June (of December when the year is closed once):
// in that closing's own month, in an earlier quarter, in a later one.
enum class MesMudanca { Proprio, TrimestreAnterior, TrimestrePosterior };
// What the change does to the rest of the closing it falls in.
enum class Tamanho { MantemLado, TrocaLado, Zera };

struct Estrada {
    Fechamentos fechamentos;
    int destino;  // how the closing's destination is declared to the digital bookkeeping: 3, 0 or 4
    Conteudo conteudo;
    Ordem ordem;
    Postado postado;
    DiaDeNovo dia;
    MesMudanca mes;
    Tamanho tamanho;
    // Typed first in each closing's month: the whole result moved on and that transfer reversed
    // (both carry the result, each on its own side).
    bool estorno = false;
    // Typed last in each closing's month: a transfer of 77,77 left unposted and marked for deletion.
    bool marcado = false;
    // The destination opens the year with a balance; in the month of the closing the change falls in,
    // the person's entries move that opening on (the fixed part, and the rest typed first), and a
    // transfer of the whole result is typed after them: a result carrier beside the rest. The
    // change's size then speaks of the result, not of the rest.
    bool resultadoAoLado = false;
};

constexpr std::array kFechamentos{Fechamentos::Mensal, Fechamentos::Trimestral, Fechamentos::Anual};
constexpr std::array kDestinos{3, 0, 4};
constexpr std::array kConteudos{Conteudo::Resultado, Conteudo::DividendoEResto, Conteudo::DuasTransferencias};
constexpr std::array kOrdens{Ordem::FixoPrimeiro, Ordem::RestoPrimeiro};
constexpr std::array kPostados{Postado::Todos, Postado::FixoPendente, Postado::RestoPendente, Postado::Nenhum};
constexpr std::array kDias{DiaDeNovo::DaApuracao, DiaDeNovo::DiaAnterior};
constexpr std::array kMeses{MesMudanca::Proprio, MesMudanca::TrimestreAnterior, MesMudanca::TrimestrePosterior};
constexpr std::array kTamanhos{Tamanho::MantemLado, Tamanho::TrocaLado, Tamanho::Zera};
constexpr std::array kSimNao{false, true};

// A road as eleven value indexes, one per dimension, in this order; -1 where not chosen yet.
enum Dimensao {
    DFechamentos, DDestino, DConteudo, DOrdem, DPostado, DDia, DMes, DTamanho, DEstorno, DMarcado, DResultadoAoLado,
    kDimensoes
};
constexpr std::array<int, kDimensoes> kValores{3, 3, 3, 2, 4, 2, 3, 3, 2, 2, 2};
// Number order, posted, day and month of the change, with what is typed, are taken whole; the
// reversal, the marked entry and the result beside the rest are filled pairwise.
constexpr std::array<bool, kDimensoes> kInteira{false, false, true, true, true, true, true, false, false, false, false};
using Indices = std::array<int, kDimensoes>;

// The values that cannot stand together: one entry has one order and is posted or not; a year
// closed once has no quarter after December's.
bool Compativel(int d1, int v1, int d2, int v2) {
    if (d1 > d2) return Compativel(d2, v2, d1, v1);
    const bool resultado = d1 == DConteudo && v1 == static_cast<int>(Conteudo::Resultado);
    if (resultado && d2 == DOrdem && v2 != static_cast<int>(Ordem::FixoPrimeiro)) return false;
    if (resultado && d2 == DPostado && v2 != static_cast<int>(Postado::Todos) &&
        v2 != static_cast<int>(Postado::RestoPendente))
        return false;
    if (d1 == DFechamentos && v1 == static_cast<int>(Fechamentos::Anual) && d2 == DMes &&
        v2 == static_cast<int>(MesMudanca::TrimestrePosterior))
        return false;
    return true;
}
bool Compativel(const Indices& r) {
    for (int a = 0; a < kDimensoes; ++a)
        for (int b = a + 1; b < kDimensoes; ++b)
            if (r[a] >= 0 && r[b] >= 0 && !Compativel(a, r[a], b, r[b])) return false;
    return true;
}

// The generator: every compatible combination of the dimensions taken whole, then every pair of
// values of two dimensions (one of them at least outside that product) that can stand together in
// at least one road; each road's remaining values chosen, dimension by dimension, to cover the
// most pairs not covered yet (on a tie the value whose pairs fewest roads took, then the first), so the table
// is the same at every run.
std::vector<Estrada> GeraEstradas() {
    using Par = std::tuple<int, int, int, int>;
    std::set<Par> faltam;
    for (int a = 0; a < kDimensoes; ++a)
        for (int b = a + 1; b < kDimensoes; ++b)
            if (!(kInteira[a] && kInteira[b]))
                for (int va = 0; va < kValores[a]; ++va)
                    for (int vb = 0; vb < kValores[b]; ++vb)
                        if (Compativel(a, va, b, vb)) faltam.insert({a, va, b, vb});
    const auto novos = [&](const Indices& r, int d, int v) {
        int n = 0;
        for (int o = 0; o < kDimensoes; ++o) {
            if (o == d || r[o] < 0) continue;
            const Par p = o < d ? Par{o, r[o], d, v} : Par{d, v, o, r[o]};
            n += static_cast<int>(faltam.count(p));
        }
        return n;
    };
    // How many roads so far took each pair: on a tie the value whose pairs with the values already
    // chosen were taken least, so that the values the pairs no longer ask for still vary together.
    std::map<Par, int> usados;
    const auto vezes = [&](const Indices& r, int d, int v) {
        int n = 0;
        for (int o = 0; o < kDimensoes; ++o)
            if (o != d && r[o] >= 0) n += usados[o < d ? Par{o, r[o], d, v} : Par{d, v, o, r[o]}];
        return n;
    };
    const auto completa = [&](Indices r) {
        for (int d = 0; d < kDimensoes; ++d) {
            if (r[d] >= 0) continue;
            int melhor = -1, ganho = -1, menos = 0;
            for (int v = 0; v < kValores[d]; ++v) {
                Indices t = r;
                t[d] = v;
                if (!Compativel(t)) continue;
                const int g = novos(r, d, v);
                const int u = vezes(r, d, v);
                if (g > ganho || (g == ganho && u < menos)) {
                    ganho = g;
                    melhor = v;
                    menos = u;
                }
            }
            r[d] = melhor;
        }
        for (int a = 0; a < kDimensoes; ++a)
            for (int b = a + 1; b < kDimensoes; ++b) {
                ++usados[{a, r[a], b, r[b]}];
                faltam.erase({a, r[a], b, r[b]});
            }
        return r;
    };
    std::vector<Indices> linhas;
    Indices base;
    base.fill(-1);
    const std::function<void(Indices, int)> produto = [&](Indices r, int d) {
        if (d == kDimensoes) {
            linhas.push_back(completa(r));
            return;
        }
        if (!kInteira[d]) return produto(r, d + 1);
        for (int v = 0; v < kValores[d]; ++v) {
            r[d] = v;
            if (Compativel(r)) produto(r, d + 1);
        }
    };
    produto(base, 0);
    while (!faltam.empty()) {
        const auto [a, va, b, vb] = *faltam.begin();
        Indices r = base;
        r[a] = va;
        r[b] = vb;
        linhas.push_back(completa(r));
    }
    std::vector<Estrada> estradas;
    for (const Indices& r : linhas)
        estradas.push_back({kFechamentos[static_cast<size_t>(r[DFechamentos])], kDestinos[static_cast<size_t>(r[DDestino])],
                            kConteudos[static_cast<size_t>(r[DConteudo])], kOrdens[static_cast<size_t>(r[DOrdem])],
                            kPostados[static_cast<size_t>(r[DPostado])], kDias[static_cast<size_t>(r[DDia])],
                            kMeses[static_cast<size_t>(r[DMes])], kTamanhos[static_cast<size_t>(r[DTamanho])],
                            kSimNao[static_cast<size_t>(r[DEstorno])], kSimNao[static_cast<size_t>(r[DMarcado])],
                            kSimNao[static_cast<size_t>(r[DResultadoAoLado])]});
    return estradas;
}

std::string Nome(const Estrada& e) {
    static const char* fechamentos[] = {"Mensal", "Trimestral", "Anual"};
    static const char* conteudos[] = {"Resultado", "DividendoEResto", "DuasTransferencias"};
    static const char* ordens[] = {"FixoPrimeiro", "RestoPrimeiro"};
    static const char* postados[] = {"TodosPostados", "FixoPendente", "RestoPendente", "NenhumPostado"};
    static const char* dias[] = {"NoDia", "DiaAnterior"};
    static const char* meses[] = {"MudaNoMes", "MudaTrimestreAntes", "MudaTrimestreDepois"};
    static const char* tamanhos[] = {"MantemLado", "TrocaLado", "Zera"};
    return std::string(fechamentos[static_cast<int>(e.fechamentos)]) + "_D0" + std::to_string(e.destino) + "_" +
           conteudos[static_cast<int>(e.conteudo)] + "_" + ordens[static_cast<int>(e.ordem)] + "_" +
           postados[static_cast<int>(e.postado)] + "_" + dias[static_cast<int>(e.dia)] + "_" +
           meses[static_cast<int>(e.mes)] + "_" + tamanhos[static_cast<int>(e.tamanho)] + (e.estorno ? "_Estorno" : "") +
           (e.marcado ? "_Marcado" : "") + (e.resultadoAoLado ? "_ResultadoAoLadoDoResto" : "");
}

void PrintTo(const Estrada& e, std::ostream* os) { *os << Nome(e); }

// ---- the company and the person

constexpr long kLucros = 12;     // 2.2, retained earnings: the rest goes there
constexpr long kDividendos = 13; // 2.3, dividends payable: the fixed dividend
constexpr long kReserva = 14;    // 2.4, a reserve: the fixed part of two transfers
constexpr double kDividendo = 150.0;
constexpr double kParteFixa = 90.0;
constexpr double kAbertura = 2000.0;  // the destination's opening, credit, where the result stands beside the rest

// What an entry of batch 995 carries for the person who typed it.
enum class Papel { Resultado, Resto, Fixo };

// The messages answered as that person answers them: 5990 Sim; a question naming one of the
// person's entries first (whether to measure it again, whether it takes what remains) Sim when
// it is the one typed as the result or the rest, Não when it was typed at a fixed amount; every
// other question Sim.
class Pessoa : public ServicoMensagensRoteiro {
public:
    std::map<long, Papel> papeis;
    int MostraMensagem(int numero, const std::string& t1 = "", const std::string& t2 = "",
                       const std::string& t3 = "") override {
        const std::string texto = MontaTextoMensagem(numero, t1, t2, t3);
        size_t primeiro = std::string::npos;
        Papel papel = Papel::Resultado;
        for (const auto& [registro, p] : papeis) {
            const size_t i = texto.find(Format(static_cast<double>(registro), "000000"));
            if (i < primeiro) {
                primeiro = i;
                papel = p;
            }
        }
        respostas.push_front(primeiro != std::string::npos && numero != kMsgFazerCaminhoAgora && papel == Papel::Fixo
                                 ? RespostaNao
                                 : RespostaSim);
        return ServicoMensagensRoteiro::MostraMensagem(numero, t1, t2, t3);
    }
};

class CaminhoRetidoEstradas : public CaminhoDeVoltaTeste, public ::testing::WithParamInterface<Estrada> {
protected:
    void SetUp() override {
        CaminhoDeVoltaTeste::SetUp();
        sessao->Mensagens = &pessoa;
        Prepara();
    }
    void TearDown() override {
        sessao->Mensagens = &mensagens;
        CaminhoDeVoltaTeste::TearDown();
    }
    void Prepara() {
        Sessao& s = *sessao;
        s.DireitosUsuario = std::string(1199, ' ');
        s.DireitosUsuario[ID_SELECT_PERIODO - 1] = 'L';
        Conta(kLucros, "2.2", "A", "C");
        Conta(kDividendos, "2.3", "A", "C");
        Conta(kReserva, "2.4", "A", "C");
        DefinePlano(kResultado, P::NaturezaSped, db::Valor(static_cast<double>(GetParam().destino)));
        if (GetParam().resultadoAoLado) DefinePlano(kResultado, P::SaldoInicial, db::Valor(kAbertura));
        pessoa.respostaPadrao = RespostaSim;
        pessoa.papeis.clear();
    }
    // The company emptied, as before the first book.
    void DeNovo() {
        Sessao& s = *sessao;
        PlanoDaEmpresa();
        Esvazia(*s.Fonte.TabCapaLote);
        {
            db::Transacao t(*s.Conexao);
            for (int m = 1; m <= 12; ++m) SoltaMesRetido(s, m);
            t.Confirma();
        }
        for (int m = 1; m <= 12; ++m) s.MesesFechados[static_cast<size_t>(m)] = false;
        GravaFechamento(s, s.AnoAtual);
        Prepara();
    }

    std::vector<int> Apuracoes() const {
        switch (GetParam().fechamentos) {
        case Fechamentos::Mensal: return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        case Fechamentos::Trimestral: return {3, 6, 9, 12};
        case Fechamentos::Anual: return {12};
        }
        return {};
    }
    int MesDaMudanca() const {
        const bool anual = GetParam().fechamentos == Fechamentos::Anual;
        switch (GetParam().mes) {
        case MesMudanca::Proprio: return anual ? 12 : 6;
        case MesMudanca::TrimestreAnterior: return anual ? 5 : 2;
        case MesMudanca::TrimestrePosterior: return 8;
        }
        return 0;
    }
    // The closing whose months hold month `mes`, and the first month of those.
    int ApuracaoDoMes(int mes) const {
        for (int a : Apuracoes())
            if (a >= mes) return a;
        return 0;
    }
    int InicioDaApuracao(int apuracao) const {
        int inicio = 1;
        for (int a : Apuracoes()) {
            if (a == apuracao) return inicio;
            inicio = a + 1;
        }
        return inicio;
    }
    int UltimoDia(int mes) { return UltimoDiaMes(MesAnoApuracao(*sessao, mes)); }

    // The year's ordinary entries (day 5): sales, salaries and the rent split by centre.
    void Movimento() {
        for (int m = 1; m <= 12; ++m) {
            Posta(m, kCaixa, kVendas, 1000.0 + 10 * m);
            Posta(m, kSalarios, kCaixa, 300.0);
            Posta(m, kAluguel, kCaixa, 100.0, {{"01.001", 60.0}, {"01.002", 40.0}});
        }
    }
    double ResultadoDoMovimento(int mes) const { return 1000.0 + 10 * mes - 400.0; }
    // What the person's entries leave to the rest: the fixed part (0 when the whole result moves on).
    double Fixo() const {
        switch (GetParam().conteudo) {
        case Conteudo::Resultado: return 0;
        case Conteudo::DividendoEResto: return kDividendo;
        case Conteudo::DuasTransferencias: return kParteFixa;
        }
        return 0;
    }
    // The result the closing of `apuracao` brings, with the change when it was typed (`mudanca`
    // the expense added in MesDaMudanca()).
    double ResultadoDaApuracao(int apuracao, double mudanca) const {
        double r = 0;
        for (int m = InicioDaApuracao(apuracao); m <= apuracao; ++m) r += ResultadoDoMovimento(m);
        if (ApuracaoDoMes(MesDaMudanca()) == apuracao) r -= mudanca;
        return std::round(r * 100) / 100;
    }
    // The expense the change adds: it keeps the rest of its closing on its side, turns it to the
    // other side, or takes it to 0,00.
    double Mudanca() const {
        const double resto = ResultadoDaApuracao(ApuracaoDoMes(MesDaMudanca()), 0) - Fixo();
        switch (GetParam().tamanho) {
        case Tamanho::MantemLado: return 111.11;
        case Tamanho::TrocaLado: return resto + 250.37;
        case Tamanho::Zera: return resto;
        }
        return 0;
    }
    // The change, an expense of rent split between the centres.
    void FazMudanca() {
        const double x = Mudanca();
        const double c1 = std::round(x * 60) / 100;
        Posta(MesDaMudanca(), kAluguel, kCaixa, x, {{"01.001", c1}, {"01.002", std::round((x - c1) * 100) / 100}});
    }

    // An entry of batch 995 on the closing's own last day, as the entry card leaves it.
    long Lanca(int mes, long deb, long cred, double valor, bool postado, Papel papel) {
        Sessao& s = *sessao;
        const long r = IncluiLancamento(mes, UltimoDia(mes), kLoteAposApuracao, deb, cred, valor);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(r)});
        t.Edit();
        t.Define(L::DebCred, db::Valor("A"));
        t.Define(L::CentroDebi, db::Valor("N"));
        t.Define(L::CentroCred, db::Valor("N"));
        t.Define(L::Contabilizado, db::Valor("N"));
        t.Update();
        if (postado) {
            t.Seek("=", {db::Valor(r)});
            FalhaSaldos falha;
            EXPECT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
        }
        pessoa.papeis[r] = papel;
        return r;
    }
    // Batch 995 of the closing of `mes`, typed after it: `resultado` what the closing brought.
    void DepoisDaApuracao(int mes, double resultado) {
        const Estrada& e = GetParam();
        // The whole result moved on (from the destination to retained earnings, or back for a loss).
        const auto transfere = [&](double r, bool inverso) {
            if (r == 0) return;
            const bool debita = (r > 0) != inverso;
            Lanca(mes, debita ? kResultado : kLucros, debita ? kLucros : kResultado, std::fabs(r), true, Papel::Resultado);
        };
        if (e.estorno) {
            transfere(resultado, false);
            transfere(resultado, true);
        }
        // Beside the result, in the change's closing, the person's entries move the opening on.
        const bool aoLado = e.resultadoAoLado && mes == ApuracaoDoMes(MesDaMudanca());
        const double total = resultado;
        if (aoLado) resultado = kAbertura;
        const bool fixoPostado = e.postado == Postado::Todos || e.postado == Postado::RestoPendente;
        const bool restoPostado = e.postado == Postado::Todos || e.postado == Postado::FixoPendente;
        const auto fixo = [&] {
            if (e.conteudo == Conteudo::DividendoEResto)
                Lanca(mes, kResultado, kDividendos, kDividendo, fixoPostado, Papel::Fixo);
            else if (e.conteudo == Conteudo::DuasTransferencias)
                Lanca(mes, kResultado, kReserva, kParteFixa, fixoPostado, Papel::Fixo);
        };
        const auto resto = [&] {
            const double r = std::round((resultado - Fixo()) * 100) / 100;
            if (r == 0) return;
            const Papel papel = e.conteudo == Conteudo::Resultado ? Papel::Resultado : Papel::Resto;
            if (r > 0) Lanca(mes, kResultado, kLucros, r, restoPostado, papel);
            else Lanca(mes, kLucros, kResultado, -r, restoPostado, papel);
        };
        if (e.ordem == Ordem::RestoPrimeiro) {
            resto();
            fixo();
        } else {
            fixo();
            resto();
        }
        if (aoLado) transfere(total, false);
        if (e.marcado) {
            const long r = Lanca(mes, kResultado, kLucros, 77.77, false, Papel::Fixo);
            db::Tabela& t = *sessao->Fonte.TabLancamentos;
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(r)});
            t.Edit();
            t.Define(L::Deletado, db::Valor("S"));
            t.Update();
        }
    }
    bool Apura(int mes, int dia) {
        ParametrosApuracao p = Parametros(mes);
        p.ContaResultado = "2.1";
        p.Dia = std::to_string(dia);
        return ExecutaApuracao(*sessao, p);
    }
    // The book: the year's entries, the change when typed before, each closing (on the day given
    // for its month, its last day otherwise) with batch 995 typed after it.
    void Livro(bool corrigidoAntes, const std::map<int, int>& dias = {}) {
        Movimento();
        if (corrigidoAntes) FazMudanca();
        const double mudanca = corrigidoAntes ? Mudanca() : 0;
        for (int m : Apuracoes()) {
            const auto d = dias.find(m);
            ASSERT_TRUE(Apura(m, d == dias.end() ? UltimoDia(m) : d->second))
                << m << ::testing::PrintToString(pessoa.Numeros());
            DepoisDaApuracao(m, ResultadoDaApuracao(m, mudanca));
        }
    }

    // The closed months a change of month `mes` opens: it carries into every later month.
    std::vector<int> Abrir(int mes) const {
        std::vector<int> r;
        for (int m = mes; m <= 12; ++m)
            if (sessao->MesesFechados[static_cast<size_t>(m)]) r.push_back(m);
        return r;
    }
    std::string Texto(int numero) const {
        for (const auto& c : pessoa.chamadas)
            if (c.numero == numero) return c.texto;
        return {};
    }

    Pessoa pessoa;
};

// Each road: the first book closed as the year went, the way run for the change's month and the
// questions answered as the person would, the change typed, each held closing made again from the
// earliest on the road's day; nothing held at the end and the books equal to the book corrected
// before its closings.
TEST_P(CaminhoRetidoEstradas, TerminaIgualAoLivroCorrigidoAntes) {
    const Estrada& e = GetParam();
    Livro(false);
    pessoa.Limpa();
    ASSERT_TRUE(OfereceCaminho(*sessao, Abrir(MesDaMudanca()), MesDaMudanca()))
        << ::testing::PrintToString(pessoa.Numeros()) << Texto(kMsgCaminhoFalhou);
    ASSERT_TRUE(pessoa.Mostrou(kMsgCaminhoFeito)) << ::testing::PrintToString(pessoa.Numeros());
    std::vector<int> retidas;
    for (const ApuracaoRetida& a : LeRetencao(*sessao).Apuracoes) retidas.push_back(a.Mes);
    std::sort(retidas.begin(), retidas.end());
    ASSERT_FALSE(retidas.empty());
    FazMudanca();
    std::map<int, int> dias;
    for (int m : retidas) {
        dias[m] = UltimoDia(m) - (e.dia == DiaDeNovo::DiaAnterior ? 1 : 0);
        pessoa.Limpa();
        ASSERT_TRUE(Apura(m, dias[m])) << m << ::testing::PrintToString(pessoa.Numeros());
        EXPECT_TRUE(pessoa.Mostrou(kMsgRetidosDevolvidos)) << m;
    }
    const Retencao fim = LeRetencao(*sessao);
    EXPECT_TRUE(fim.Vazia()) << fim.Apuracoes.size() << " apurações e " << fim.Lancamentos.size()
                             << " lançamentos retidos";
    const LivrosLidos caminho = LeLivros(*sessao);
    DeNovo();
    Livro(true, dias);
    const std::string diferencas = DiferencasDosLivros(LeLivros(*sessao), caminho);
    EXPECT_TRUE(diferencas.empty()) << diferencas;
}

INSTANTIATE_TEST_SUITE_P(Gerada, CaminhoRetidoEstradas, ::testing::ValuesIn(GeraEstradas()),
                         [](const ::testing::TestParamInfo<Estrada>& i) { return Nome(i.param); });

// The generator itself: the product of number order, posted, day and month of the change taken
// whole for each kind of batch 995, and every pair of compatible values of two dimensions met.
TEST(CaminhoRetidoGerador, CobreOProdutoEOsPares) {
    const std::vector<Estrada> estradas = GeraEstradas();
    const auto indices = [](const Estrada& e) {
        const auto pos = [](const auto& valores, auto v) {
            return static_cast<int>(std::find(valores.begin(), valores.end(), v) - valores.begin());
        };
        return Indices{pos(kFechamentos, e.fechamentos), pos(kDestinos, e.destino), pos(kConteudos, e.conteudo),
                       pos(kOrdens, e.ordem),           pos(kPostados, e.postado), pos(kDias, e.dia),
                       pos(kMeses, e.mes),              pos(kTamanhos, e.tamanho), pos(kSimNao, e.estorno),
                       pos(kSimNao, e.marcado),         pos(kSimNao, e.resultadoAoLado)};
    };
    std::set<std::tuple<int, int, int, int>> pares;
    std::set<std::tuple<int, int, int, int, int>> produto;
    std::set<std::string> nomes;
    for (const Estrada& e : estradas) {
        const Indices r = indices(e);
        EXPECT_TRUE(Compativel(r)) << Nome(e);
        EXPECT_TRUE(nomes.insert(Nome(e)).second) << Nome(e);
        produto.insert({r[DConteudo], r[DOrdem], r[DPostado], r[DDia], r[DMes]});
        for (int a = 0; a < kDimensoes; ++a)
            for (int b = a + 1; b < kDimensoes; ++b) pares.insert({a, r[a], b, r[b]});
    }
    // One entry: 1 order × 2 posted; two entries: 2 orders × 4 posted; × 2 days × 3 months each.
    EXPECT_EQ(produto.size(), (1u * 2 + 2u * 2 * 4) * 2 * 3);
    for (int a = 0; a < kDimensoes; ++a)
        for (int b = a + 1; b < kDimensoes; ++b)
            for (int va = 0; va < kValores[a]; ++va)
                for (int vb = 0; vb < kValores[b]; ++vb)
                    if (Compativel(a, va, b, vb)) {
                        EXPECT_TRUE(pares.count({a, va, b, vb})) << a << va << b << vb;
                    }
}

}  // namespace
}  // namespace ledra::teste
