// The way back out of closed months done by the program: the entries made after the closings
// (batch 995) held where they stand, the closings undone and the months opened in one run; then
// the change, and each closing made again bringing its month's entries back. Every road ends with
// nothing held and the books equal to a book where the change was made before its closings.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/Datas.h"
#include "core/Retencao.h"
#include "data/CamposTabelas.h"
#include "periodic/Apuracao.h"
#include "periodic/CaminhoRetido.h"
#include "periodic/Periodicos.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "periodic/CaminhoDeVoltaTeste.h"
#include "support/DiscoRecusado.h"
#include "support/ProgressoComGancho.h"

namespace ledra::teste {
namespace {

constexpr long kLucros = 12;  // 2.2, retained earnings
constexpr long kDividendos = 13;  // 2.3, dividends payable

// What batch 995 of each closing's month holds, typed after the closing.
enum Conteudo : unsigned {
    Transferencia = 1,       // the whole result moved on to retained earnings (measured)
    Comum = 2,               // a plain entry between balance-sheet accounts
    Condenado = 4,           // an expense the digital bookkeeping condemns in batch 995
    DividendoEResto = 8,     // a fixed dividend, then the rest of the balance (measured)
    RestoAntes = 16,         // the rest numbered before the dividend
    SemContabilizar = 32,    // a plain entry left unposted
    DividendoIgual = 64,     // a fixed dividend equal to the result, answered Não
    Rateado = 128,           // an entry with a centre split (rent)
};

struct Estrada {
    const char* nome;
    std::vector<int> apuracoes;
    int mes;             // the month changed
    double mudanca;      // the expense added to that month (negative: revenue)
    unsigned conteudo;   // in the month of every closing
};

class CaminhoRetido : public CaminhoDeVoltaTeste, public ::testing::WithParamInterface<Estrada> {
protected:
    void SetUp() override {
        CaminhoDeVoltaTeste::SetUp();
        Prepara();
    }
    void Prepara() {
        Sessao& s = *sessao;
        s.DireitosUsuario = std::string(1199, ' ');
        s.DireitosUsuario[ID_SELECT_PERIODO - 1] = 'L';
        Conta(kLucros, "2.2", "A", "C");
        Conta(kDividendos, "2.3", "A", "C");
        mensagens.respostaPadrao = RespostaSim;
    }
    // The year's ordinary entries: sales every month, salaries, and the rent split by centre.
    void Movimento() {
        for (int m = 1; m <= 12; ++m) {
            Posta(m, kCaixa, kVendas, 1000.0 + 10 * m);
            Posta(m, kSalarios, kCaixa, 300.0);
            Posta(m, kAluguel, kCaixa, 100.0, {{"01.001", 60.0}, {"01.002", 40.0}});
        }
    }
    void Mudanca(const Estrada& e) {
        if (e.mudanca > 0) Posta(e.mes, kSalarios, kCaixa, e.mudanca);
        else Posta(e.mes, kCaixa, kVendas, -e.mudanca);
    }
    // An entry of batch `lote` on the closing's day, posted (or not).
    long Lanca(int mes, int lote, long deb, long cred, double valor, bool contabilizado = true,
               const Divisao& dDeb = {}) {
        Sessao& s = *sessao;
        const int dia = UltimoDiaMes(MesAnoApuracao(s, mes));
        const long r = IncluiLancamento(mes, dia, lote, deb, cred, valor);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(r)});
        t.Edit();
        t.Define(L::DebCred, db::Valor("A"));
        t.Define(L::CentroDebi, db::Valor(dDeb.empty() ? "N" : "S"));
        t.Define(L::CentroCred, db::Valor("N"));
        t.Define(L::Contabilizado, db::Valor("N"));
        t.Update();
        for (const auto& [centro, v] : dDeb)
            Insere(*s.Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(r)}, {CL::Lado, db::Valor("D")},
                                                   {CL::Centro, db::Valor(centro)}, {CL::Valor, db::Valor(v)}});
        if (contabilizado) {
            t.Seek("=", {db::Valor(r)});
            FalhaSaldos falha;
            EXPECT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
        }
        return r;
    }
    double Resultado(int mes) { return Saldo(kResultado, mes); }
    // The entries the condemned rule sends into an ordinary batch before the closing.
    void AntesDaApuracao(unsigned c, int mes, int lote) {
        if (c & Condenado) Lanca(mes, lote, kSalarios, kCaixa, 1000.0);
    }
    // Batch 995 after the closing of `mes`, as the person typed it.
    void DepoisDaApuracao(unsigned c, int mes, bool comCondenado) {
        if (c & Comum) Lanca(mes, kLoteAposApuracao, kEstoque, kCaixa, 250.0);
        if (c & SemContabilizar) Lanca(mes, kLoteAposApuracao, kEstoque, kCaixa, 75.0, false);
        if (c & Rateado) Lanca(mes, kLoteAposApuracao, kAluguel, kCaixa, 50.0, true, {{"01.001", 20.0}, {"01.002", 30.0}});
        if (comCondenado && (c & Condenado)) Lanca(mes, kLoteAposApuracao, kSalarios, kCaixa, 1000.0);
        if (c & DividendoIgual) Lanca(mes, kLoteAposApuracao, kResultado, kDividendos, dividendoFixo);
        const auto resto = [&] {
            const double r = Resultado(mes);
            if (std::fabs(r) < 0.005) return;
            if (r > 0) Lanca(mes, kLoteAposApuracao, kResultado, kLucros, r);
            else Lanca(mes, kLoteAposApuracao, kLucros, kResultado, -r);
        };
        if (c & DividendoEResto) {
            if (c & RestoAntes) {
                resto();
                Lanca(mes, kLoteAposApuracao, kResultado, kDividendos, 150.0);
            } else {
                Lanca(mes, kLoteAposApuracao, kResultado, kDividendos, 150.0);
                resto();
            }
        }
        if (c & Transferencia) resto();
    }
    void Livro(const Estrada& e, bool corrigidoAntes) {
        Movimento();
        if (corrigidoAntes) Mudanca(e);
        for (int m : e.apuracoes) {
            // Only the year's last closing condemns an entry of its own day in batch 995: the book
            // corrected before has it in an ordinary batch, before that closing.
            const bool antes = corrigidoAntes && m == e.apuracoes.back();
            if (antes) AntesDaApuracao(e.conteudo, m, kMaiorLoteUsuario);
            ASSERT_TRUE(Executa(m, ModoApurar)) << m << ::testing::PrintToString(mensagens.Numeros());
            DepoisDaApuracao(e.conteudo, m, !antes);
        }
    }

    // The books as a person compares them: every account's and centre's figures per month, and
    // the journal line by line (the entries marked for deletion apart, which the elimination takes).
    using Linha = std::tuple<int, int, int, long, long, std::string, std::string, std::vector<std::string>>;
    struct Livros {
        std::map<std::pair<long, std::string>, std::vector<std::string>> figuras;
        std::vector<Linha> diario;
    };
    Livros Le() {
        Livros r;
        auto v = [](double x) { return Format(x, "0.00"); };
        db::Tabela& p = Plano();
        p.Index("PrimaryKey");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            auto& f = r.figuras[{static_cast<long>(p.Campo(P::Codigo).ComoLong()), ""}];
            for (int m = 1; m <= 12; ++m)
                for (db::ColunaMes c : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao})
                    f.push_back(v(p.Campo(db::PosicaoMesPlano(m, c)).ComoDouble()));
        }
        db::Tabela& c = *sessao->Fonte.TabSaldosCentro;
        c.Index("PrimaryKey");
        for (c.MoveFirst(); !c.Eof(); c.MoveNext()) {
            auto& f = r.figuras[{static_cast<long>(c.Campo(SC::Codigo).ComoLong()), c.Campo(SC::Centro).ComoTexto()}];
            for (int m = 1; m <= 12; ++m)
                for (db::ColunaMes k : {db::ColunaMes::Debito, db::ColunaMes::Credito, db::ColunaMes::Apuracao})
                    f.push_back(v(c.Campo(db::PosicaoMesSaldoCentros(m, k)).ComoDouble()));
        }
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        std::vector<std::pair<long, Linha>> lidos;
        if (!t.Vazia())
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                if (t.Campo(L::Deletado).ComoTexto() == "S") continue;
                lidos.emplace_back(static_cast<long>(t.Campo(L::Registro).ComoLong()),
                                   Linha{static_cast<int>(t.Campo(L::Mes).ComoLong()),
                                         static_cast<int>(t.Campo(L::Dia).ComoLong()),
                                         static_cast<int>(t.Campo(L::Lote).ComoLong()),
                                         static_cast<long>(t.Campo(L::Debite).ComoLong()),
                                         static_cast<long>(t.Campo(L::Credite).ComoLong()),
                                         v(t.Campo(L::Valor).ComoDouble()), t.Campo(L::Contabilizado).ComoTexto(), {}});
            }
        for (auto& [registro, l] : lidos) {
            std::get<7>(l) = Divisoes(registro);
            r.diario.push_back(l);
        }
        std::sort(r.diario.begin(), r.diario.end());
        return r;
    }
    std::vector<std::string> Divisoes(long registro) {
        std::vector<std::string> r;
        db::Tabela& c = *sessao->Fonte.TabCentrosLancamento;
        if (c.Vazia()) return r;
        for (c.MoveFirst(); !c.Eof(); c.MoveNext())
            if (c.Campo(CL::Lancamento).ComoLong() == registro)
                r.push_back(c.Campo(CL::Lado).ComoTexto() + c.Campo(CL::Centro).ComoTexto() + " " +
                            Format(c.Campo(CL::Valor).ComoDouble(), "0.00"));
        std::sort(r.begin(), r.end());
        return r;
    }
    static std::string Diferencas(const Livros& a, const Livros& b) {
        std::string r;
        for (const auto& [k, f] : b.figuras) {
            const auto x = a.figuras.find(k);
            if (x == a.figuras.end() || x->second != f) r += "conta " + std::to_string(k.first) + " " + k.second + "\n";
        }
        auto linha = [](const Linha& l) {
            return std::to_string(std::get<0>(l)) + "/" + std::to_string(std::get<1>(l)) + " lote " +
                   std::to_string(std::get<2>(l)) + " " + std::to_string(std::get<3>(l)) + "->" +
                   std::to_string(std::get<4>(l)) + " " + std::get<5>(l) + " " + std::get<6>(l);
        };
        for (const Linha& l : a.diario)
            if (std::find(b.diario.begin(), b.diario.end(), l) == b.diario.end()) r += "só no esperado: " + linha(l) + "\n";
        for (const Linha& l : b.diario)
            if (std::find(a.diario.begin(), a.diario.end(), l) == a.diario.end()) r += "só no caminho: " + linha(l) + "\n";
        return r;
    }
    // Starts over on an empty company.
    void DeNovo() {
        TearDown();
        CaminhoDeVoltaTeste::SetUp();
        Prepara();
    }
    size_t Quantas(int numero) const {
        return static_cast<size_t>(std::count(mensagens.Numeros().begin(), mensagens.Numeros().end(), numero));
    }
    std::string Texto(int numero) const {
        for (const auto& c : mensagens.chamadas)
            if (c.numero == numero) return c.texto;
        return {};
    }
    double dividendoFixo = 0;
};

// Each road: the way run, the change made, the closings made again one month at a time from the
// earliest; nothing is held at the end and the books equal the book corrected before its closings.
TEST_P(CaminhoRetido, TerminaIgualAoLivroCorrigidoAntes) {
    const Estrada& e = GetParam();
    Livro(e, true);
    const Livros esperado = Le();
    DeNovo();
    Livro(e, false);
    mensagens.Limpa();
    ASSERT_TRUE(OfereceCaminho(*sessao, {e.mes})) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(Quantas(kMsgFazerCaminhoAgora), 1u);
    EXPECT_EQ(Quantas(kMsgCaminhoFeito), 1u) << Texto(kMsgCaminhoFalhou);
    // Held where they stand: nothing in batch 992, every month of a closing undone open.
    const Retencao retida = LeRetencao(*sessao);
    EXPECT_EQ(retida.Apuracoes.size(), e.apuracoes.size());
    for (int m : e.apuracoes) {
        EXPECT_FALSE(sessao->MesesFechados[static_cast<size_t>(m)]) << m;
        EXPECT_TRUE(Lote(m, kLoteApuracao).empty()) << m;
        for (const auto& l : Lote(m, kLoteAposApuracao)) EXPECT_EQ(l.contabilizado, "N") << l.registro;
    }
    Mudanca(e);
    for (int m : e.apuracoes) {
        mensagens.Limpa();
        ASSERT_TRUE(Executa(m, ModoApurar)) << m << ::testing::PrintToString(mensagens.Numeros());
        EXPECT_EQ(Quantas(kMsgRetidosDevolvidos), 1u) << m;
    }
    EXPECT_TRUE(LeRetencao(*sessao).Vazia());
    const Livros agora = Le();
    EXPECT_EQ(Diferencas(esperado, agora), "");
}

const Estrada kEstradas[] = {
    {"TrimestralFevereiroTransferencia", {3, 6, 9, 12}, 2, 200.0, Transferencia | Comum},
    {"MensalMaioDividendoEResto", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 5, 120.0, DividendoEResto | SemContabilizar},
    {"UmaVezDezembroCondenado", {12}, 12, 80.0, Condenado | Transferencia},
    {"TrimestralMaioRestoAntes", {3, 6, 9, 12}, 5, -90.0, DividendoEResto | RestoAntes},
    {"TrimestralFevereiroRateado", {3, 6, 9, 12}, 2, 50.0, Rateado | Comum},
    {"TrimestralMaioCondenadoEmDezembro", {3, 6, 9, 12}, 5, 40.0, Condenado | Transferencia},
};
INSTANTIATE_TEST_SUITE_P(Estradas, CaminhoRetido, ::testing::ValuesIn(kEstradas),
                         [](const ::testing::TestParamInfo<Estrada>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace ledra::teste
