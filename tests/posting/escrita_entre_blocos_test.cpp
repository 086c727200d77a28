// A long posting run on a shared company lets another station's short write in between two of
// its chunks: the other station's save waits about one chunk, never the whole run, and never fails
// because a run is going on. Two stations are two sessions (two connections) on one company; the
// run goes on a thread of its own while the other station saves, and no session ever goes idle
// (nothing lets their reads go but the writes themselves).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Contabiliza.h"
#include "data/Abertura.h"
#include "platform/Progresso.h"
#include "platform/db/Confirmacoes.h"
#include "platform/db/Transacao.h"
#include "posting/PostingTeste.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

using Relogio = std::chrono::steady_clock;
namespace lan = db::campos::Lancamentos;

double Ms(Relogio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The run's progress window, as far as the test needs it: the moment each of the run's commits is
// first seen (at the pump after each entry), so that the test knows how long the run's chunks take
// under the load of the moment.
class BlocosDoProcesso : public Progresso {
public:
    explicit BlocosDoProcesso(Sessao& s) : s_(s), visto_(db::Confirmacoes(*s.Conexao)) {}
    void Abre(std::string_view) override { aberto_ = true; }
    void Atualiza(double, std::string_view) override {}
    void Fecha() override { aberto_ = false; }
    bool Aberto() const override { return aberto_; }
    void ProcessaEventos() override {
        const unsigned long long n = db::Confirmacoes(*s_.Conexao);
        if (n == visto_) return;
        visto_ = n;
        confirmacoes.push_back(Relogio::now());
    }
    std::vector<Relogio::time_point> confirmacoes;

private:
    Sessao& s_;
    unsigned long long visto_;
    bool aberto_ = false;
};

class EscritaEntreBlocosTeste : public PostingTeste {
protected:
    // The other station's save of an entry as the entry card makes it: one transaction that adds
    // the entry and posts it. Empty when it was saved; otherwise what failed (nothing of it kept).
    static std::string SalvaLancamento(Sessao& b, double valor) {
        db::Conexao& con = *b.Conexao;
        try {
            con.BeginTrans();
        } catch (const std::exception& e) {
            return std::string("início: ") + e.what();
        }
        try {
            db::Tabela& t = *b.Fonte.TabLancamentos;
            Insere(t, {{lan::Mes, db::Valor(12)},
                       {lan::Dia, db::Valor(31)},
                       {lan::Lote, db::Valor(2)},
                       {lan::DebCred, db::Valor("A")},
                       {lan::Debite, db::Valor(kBanco)},
                       {lan::HstDebi1, db::Valor("")},
                       {lan::HstDebi2, db::Valor("")},
                       {lan::CentroDebi, db::Valor("N")},
                       {lan::Credite, db::Valor(kFornecedor)},
                       {lan::HstCred1, db::Valor("")},
                       {lan::HstCred2, db::Valor("")},
                       {lan::CentroCred, db::Valor("N")},
                       {lan::Valor, db::Valor(valor)},
                       {lan::Contabilizado, db::Valor("N")},
                       {lan::Deletado, db::Valor("N")},
                       {lan::Participante, db::Valor(0)}});
            t.IrPara(t.UltimoIncluido());
            FalhaSaldos falha;
            if (!ContabilizaLancamento(b, true, ModoSaldos::Silencioso, &falha)) throw std::runtime_error(falha.texto);
            con.CommitTrans();
        } catch (const std::exception& e) {
            try {
                con.Rollback();
            } catch (...) {
            }
            return e.what();
        }
        return {};
    }

    long Contados(const std::string& sql) {
        return static_cast<long>(
            sessao->Conexao->Executa(sql + " FROM " + sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos"))[0][0]
                .ComoLong());
    }
};

// Runs over a year of 80,000 entries while the other station saves an entry at a steady pace, the
// first one as the run starts: every save goes in, none waits longer than twice the run's longest
// chunk (as measured in this very run) nor past the end of the chunk after the one it met, and the
// balances hold every entry of both stations once.
// - the posting of the year in 40 chunks of 2,000 entries, a save every 100 ms;
// - the reset of the year's balances (the year posted beforehand), month by month, a save every
//   20 ms (the reset of each month is one statement per table, a few tens of milliseconds here).
TEST_F(EscritaEntreBlocosTeste, AnotherStationsSavesGoInBetweenTheChunksOfALongRun) {
    constexpr long kBloco = 2000, kBlocos = 40, kTotal = kBloco * kBlocos;
    Sessao& s = *sessao;
    {
        db::Transacao t(*s.Conexao);
        for (long i = 0; i < kTotal; ++i)
            IncluiLancamento(static_cast<int>(1 + i % 12), static_cast<int>(1 + (i / 12) % 28), 1, kCaixa, kFornecedor, 1.0);
        t.Confirma();
    }
    OutraEstacao b(raiz, kEmpresa, kAno);
    ASSERT_TRUE(b.Aberta());
    ASSERT_TRUE(AbreFonte(b.s, false));
    ParametrosProcesso ano = Periodo("01/01/2024", "31/12/2024");
    ano.OpcaoPeriodo = 1;

    struct Caso {
        const char* nome;
        bool contabilizar;  // the posting; otherwise the reset
        int intervaloMs;
    };
    for (const Caso& c : {Caso{"contabilização", true, 100}, Caso{"recuperação de saldos", false, 20}}) {
        SCOPED_TRACE(c.nome);
        if (!c.contabilizar) { ASSERT_EQ(Contados("SELECT SUM(\"Contabilizado\" = 'N')"), 0); }
        const long antes = Contados("SELECT COUNT(*)");
        s.Conexao->LiberaLeituras();
        BlocosDoProcesso blocos(s);
        s.BarraProgresso = &blocos;
        std::atomic<bool> terminou{false};
        ResultadoProcesso r;
        const Relogio::time_point inicio = Relogio::now();
        std::thread processo([&] {
            r = c.contabilizar ? ContabilizaLancamentos(s, ano, true, nullptr, kBloco) : RecuperaSaldos(s, ano);
            blocos.confirmacoes.push_back(Relogio::now());  // the last chunk ends with the run
            terminou = true;
        });
        struct Gravacao {
            double ms;
            std::string falha;
            unsigned long long blocos;  // the run's commits while the save went on
        };
        std::vector<Gravacao> gravacoes;
        while (!terminou) {
            const Relogio::time_point t0 = Relogio::now();
            const unsigned long long antesDaGravacao = db::Confirmacoes(*s.Conexao);
            std::string falha = SalvaLancamento(b.s, 2.0);
            gravacoes.push_back(
                {Ms(Relogio::now() - t0), std::move(falha), db::Confirmacoes(*s.Conexao) - antesDaGravacao});
            std::this_thread::sleep_until(t0 + std::chrono::milliseconds(c.intervaloMs));
        }
        processo.join();
        s.BarraProgresso = nullptr;

        std::string registrados;
        for (const auto& e : erros.registros) registrados += std::to_string(e.numero) + " " + e.descricao + "\n";
        EXPECT_EQ(r.Mensagem, c.contabilizar ? 1309 : 1308) << registrados;
        ASSERT_GE(blocos.confirmacoes.size(), static_cast<size_t>(c.contabilizar ? kBlocos : 12));
        double maiorBloco = Ms(blocos.confirmacoes.front() - inicio);
        for (size_t i = 1; i < blocos.confirmacoes.size(); ++i)
            maiorBloco = std::max(maiorBloco, Ms(blocos.confirmacoes[i] - blocos.confirmacoes[i - 1]));
        ASSERT_GE(gravacoes.size(), 5u) << "the run ended before the other station saved much";
        long salvas = 0;
        for (size_t i = 0; i < gravacoes.size(); ++i) {
            SCOPED_TRACE("save " + std::to_string(i + 1) + " of " + std::to_string(gravacoes.size()) +
                         ", the run's longest chunk " + std::to_string(maiorBloco) + " ms, its first commit after " +
                         std::to_string(Ms(blocos.confirmacoes.front() - inicio)) + " ms");
            EXPECT_EQ(gravacoes[i].falha, "");
            EXPECT_LE(gravacoes[i].ms, 2 * maiorBloco);
            // It went in at the end of the chunk it met (or of the next one, met as it began).
            EXPECT_LE(gravacoes[i].blocos, 2u);
            if (gravacoes[i].falha.empty()) ++salvas;
        }
        // Nothing lost either way: the balances agree with the flags of both stations' entries.
        s.Conexao->LiberaLeituras();
        EXPECT_EQ(Contados("SELECT COUNT(*)"), antes + salvas);
        const long outrasPostadas =
            Contados("SELECT SUM(\"Contabilizado\" = 'S' AND \"Debite\" = " + std::to_string(kBanco) + ")");
        double caixa = 0;
        for (int m = 1; m <= 12; ++m) caixa += Saldo(kCaixa, m, db::ColunaMes::Debito);
        EXPECT_DOUBLE_EQ(caixa, c.contabilizar ? static_cast<double>(kTotal) : 0.0);
        EXPECT_EQ(Contados("SELECT SUM(\"Contabilizado\" = 'S' AND \"Debite\" = " + std::to_string(kCaixa) + ")"),
                  c.contabilizar ? kTotal : 0);
        EXPECT_DOUBLE_EQ(Saldo(kBanco, 12, db::ColunaMes::Debito), 2.0 * static_cast<double>(outrasPostadas));
        if (c.contabilizar) { EXPECT_EQ(outrasPostadas, Contados("SELECT SUM(\"Debite\" = " + std::to_string(kBanco) + ")")); }
    }
}

// The run's message texts, with something another station does when one of them is first asked for.
class TextosComAcao : public ServicoMensagensRoteiro {
public:
    int gatilho = 0;
    std::function<void()> acao;
    std::string TextoMensagem(int numero, const std::string& t1, const std::string& t2,
                              const std::string& t3) override {
        if (numero == gatilho && acao) std::exchange(acao, nullptr)();
        return ServicoMensagensRoteiro::TextoMensagem(numero, t1, t2, t3);
    }
};

// A save whose commit comes as the posting starts: the run has read the journal (it looked for the
// period's first entry) when the other station commits its entry and the entry's balances, taking
// the chart's file and waiting for the journal's readers; the run then reads the chart. The save is
// a save like any other: it goes in once the run lets its reads go, and the run posts the year.
// (The run kept the journal read while it waited for the chart: both waited out the engine's wait,
// and one of them failed.) The run ends holding no read: the next save goes in at once.
TEST_F(EscritaEntreBlocosTeste, ASaveCommittingAsThePostingStartsIsASaveLikeAnyOther) {
    Sessao& s = *sessao;
    {
        db::Transacao t(*s.Conexao);
        for (long i = 0; i < 3000; ++i)
            IncluiLancamento(static_cast<int>(1 + i % 12), static_cast<int>(1 + (i / 12) % 28), 1, kCaixa, kFornecedor, 1.0);
        t.Confirma();
    }
    s.Conexao->LiberaLeituras();
    OutraEstacao b(raiz, kEmpresa, kAno);
    ASSERT_TRUE(b.Aberta());
    ASSERT_TRUE(AbreFonte(b.s, false));
    ParametrosProcesso ano = Periodo("01/01/2024", "31/12/2024");
    ano.OpcaoPeriodo = 1;

    TextosComAcao textos;
    s.Mensagens = &textos;
    std::thread estacao;
    std::string falha = "não gravou";
    double ms = 0;
    // The first line of the run's error report is written once the run has found the period's
    // first entry, before it reads the chart.
    textos.gatilho = 10954;
    textos.acao = [&] {
        estacao = std::thread([&] {
            const Relogio::time_point t0 = Relogio::now();
            falha = SalvaLancamento(b.s, 2.0);
            ms = Ms(Relogio::now() - t0);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // its commit is waiting now
    };
    const ResultadoProcesso r = ContabilizaLancamentos(s, ano, true, nullptr, 1000);
    if (estacao.joinable()) estacao.join();
    s.Mensagens = &mensagens;
    // The run ended holding no read of the company (this session never goes idle here): the other
    // station's next save goes in at once.
    const Relogio::time_point t0 = Relogio::now();
    EXPECT_EQ(SalvaLancamento(b.s, 2.0), "");
    EXPECT_LT(Ms(Relogio::now() - t0), 2000.0);
    std::string registrados;
    for (const auto& e : erros.registros) registrados += std::to_string(e.numero) + " " + e.descricao + "\n";
    EXPECT_EQ(r.Mensagem, 1309) << registrados;
    EXPECT_EQ(falha, "");
    EXPECT_LT(ms, 2000.0);
    s.Conexao->LiberaLeituras();
    EXPECT_EQ(Contados("SELECT SUM(\"Contabilizado\" = 'S')"), 3002);
    EXPECT_DOUBLE_EQ(Saldo(kBanco, 12, db::ColunaMes::Debito), 4.0);
}

}  // namespace
}  // namespace ledra::teste
