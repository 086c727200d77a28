// Another station holds the company's writer lock; the posting, the unposting and the reset of
// balances check the padlocks (as stored), then wait for the lock in the progress window. The
// other station closes the month and ends its run while this one waits: once the lock is this
// run's, the padlocks are read again and the month closed during the wait stops the run, with the
// refusal a person reads for a closed month, and nothing written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/MesFechado.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "posting/PostingTeste.h"
#include "shell/SelecaoPeriodo.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

// A progress window that runs `aoEsperar` once, at its first event pump while it shows `espera`.
class ProgressoNaEspera : public ProgressoRoteiro {
public:
    std::string espera;
    std::function<void()> aoEsperar;
    void ProcessaEventos() override {
        ProgressoRoteiro::ProcessaEventos();
        std::string atual;
        for (auto it = passos.rbegin(); it != passos.rend() && atual.empty(); ++it)
            if (it->tipo == 'A' || it->tipo == 'U') atual = it->texto;
        if (atual == espera && aoEsperar) std::exchange(aoEsperar, nullptr)();
    }
    bool Mostrou(const std::string& texto) const {
        for (const auto& p : passos)
            if (p.texto == texto) return true;
        return false;
    }
};

class MesFechadoNaEsperaTeste : public PostingTeste {
protected:
    // The text the guard shows a person for a change of March while it is closed.
    std::string RecusaDoMes() {
        Sessao& s = *sessao;
        ServicoMensagensRoteiro m;
        ServicoMensagens* antes = s.Mensagens;
        s.Mensagens = &m;
        MostraMensagemMesFechado(s, MensagemMesFechado(s, false, 3), 3);
        s.Mensagens = antes;
        return m.chamadas.empty() ? std::string() : m.chamadas.back().texto;
    }
};

TEST_F(MesFechadoNaEsperaTeste, AMonthClosedWhileTheRunWaitsForTheWriterLockStopsIt) {
    Sessao& s = *sessao;
    const long lancamento = Entrada(3, 5, 1, "A", kCaixa, kFornecedor, 100);
    const ParametrosProcesso marco = Periodo("01/03/2024", "31/03/2024");
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<ResultadoProcesso(ControleExecucao&)> roda;
    };
    const std::vector<Caso> casos{
        {"contabilização", [] {},
         [&](ControleExecucao& c) { return ContabilizaLancamentos(s, marco, true, &c); }},
        {"descontabilização",
         [&] {
             ASSERT_EQ(ContabilizaLancamentos(s, marco, true).Mensagem, 1309);
             ASSERT_EQ(Flag(lancamento), "S");
         },
         [&](ControleExecucao& c) { return ContabilizaLancamentos(s, marco, false, &c); }},
        {"recuperação dos saldos", [] {}, [&](ControleExecucao& c) { return RecuperaSaldos(s, marco, &c); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        const Foto antes = Fotografa();
        const std::string flag = Flag(lancamento);
        // The other station's run holds the company; it closes March and ends while this run waits.
        OutraEstacao b(raiz, kEmpresa, kAno, 0);
        ASSERT_TRUE(b.Aberta());
        TravaEscrita daOutra = TomaTravaEscrita(b.s);
        ASSERT_TRUE(daOutra);
        ProgressoNaEspera barra;
        barra.espera = MontaTextoMensagem(5290, TitularTravaEscrita(s));
        bool fechou = false;
        barra.aoEsperar = [&] {
            s.Conexao->LiberaLeituras();
            b.s.MesesFechados[3] = true;
            GravaFechamento(b.s, kAno);
            daOutra.Libera();
            fechou = true;
        };
        s.BarraProgresso = &barra;
        mensagens.Limpa();
        ControleExecucao controle;
        const ResultadoProcesso r = c.roda(controle);
        s.BarraProgresso = nullptr;
        EXPECT_TRUE(fechou) << "the run did not wait";
        EXPECT_EQ(r.Mensagem, 1461);
        ASSERT_FALSE(mensagens.chamadas.empty());
        EXPECT_EQ(mensagens.chamadas.back().numero, 1461);
        EXPECT_EQ(mensagens.chamadas.back().texto, RecusaDoMes());
        EXPECT_EQ(Diferencas(Fotografa(), antes), "");
        EXPECT_EQ(Flag(lancamento), flag);
        EXPECT_FALSE(barra.aberto);
        // March open again for the next case.
        s.Conexao->LiberaLeituras();
        s.MesesFechados = {};
        GravaFechamento(s, kAno);
    }
}

}  // namespace
}  // namespace ledra::teste
