// The posting, the unposting and the reset of balances keep the company shared while they run:
// another station may close a month while the run is between two chunks, or while a chunk's
// transaction waits for another station's write. Each chunk judges the padlocks as stored once its
// transaction holds the company: the run stops before it writes into the month closed meanwhile,
// with the refusal a person reads for a closed month; what earlier chunks committed stays.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Progresso.h"
#include "posting/PostingTeste.h"
#include "support/MesFechadoTeste.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

using db::ColunaMes;

// A progress window slow enough for the run to draw its bar at every entry (the bar is drawn at
// most every 50 ms), which does `acao` once, when the bar first shows `gatilho`.
class ProgressoComAcao : public ProgressoRoteiro {
public:
    std::string gatilho;
    std::function<void()> acao;
    void Atualiza(double percentual, std::string_view texto) override {
        ProgressoRoteiro::Atualiza(percentual, texto);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        if (texto == gatilho && acao) std::exchange(acao, nullptr)();
    }
};

class MesFechadoEntreBlocosTeste : public PostingTeste {
protected:
    // Every balance column of months `de` to 12 of every chart and centre row, readable: one text
    // per row ("conta/centro"), its amounts month after month.
    std::map<std::string, std::string> MesesDesde(const Foto& foto, int de) {
        std::map<std::string, std::string> r;
        for (const auto& [chave, linha] : foto)
            for (int m = de; m <= 12; ++m)
                for (ColunaMes c : {ColunaMes::Debito, ColunaMes::Credito, ColunaMes::Apuracao}) {
                    const int p = chave.second.empty() ? db::PosicaoMesPlano(m, c) : db::PosicaoMesSaldoCentros(m, c);
                    r[std::to_string(chave.first) + "/" + chave.second] += linha.at(static_cast<size_t>(p)).ComoTexto() + " ";
                }
        return r;
    }
    void AbreMeses() {
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, std::string(12, 'N'));
        sessao->MesesFechados = {};
    }
};

// Chunks of two entries over March, April and May. The bar drawn after the second March entry is
// the moment the first chunk is committed and the second is open, nothing written in it yet:
// another station closes a month there. April closed: the second chunk, whose first entry is of
// April, is refused (1461); May closed: the same chunk is refused for a later month (1460). March
// keeps what the first chunk did, April and May stay as they were.
TEST_F(MesFechadoEntreBlocosTeste, AMonthClosedBetweenChunksStopsTheRunBeforeItsEntries) {
    Sessao& s = *sessao;
    std::vector<long> marco, depois;
    for (int d = 1; d <= 2; ++d) marco.push_back(Entrada(3, d, 1, "A", kCaixa, kFornecedor, 10.0 * d));
    for (int d = 1; d <= 2; ++d) depois.push_back(Entrada(4, d, 1, "A", kCaixa, kFornecedor, 100.0 * d));
    depois.push_back(Entrada(5, 1, 1, "A", kCentros, kFornecedor, 1000.0));
    Divide(depois.back(), "D", "01.001", 1000.0);
    const ParametrosProcesso periodo = Periodo("01/03/2024", "31/05/2024");

    struct Caso {
        const char* nome;
        bool contabilizar;
        const char* meses;  // the padlocks the other station stores
        int mensagem, mes, fechado;  // the refusal, the month it names, the closed month
    };
    const Caso casos[] = {
        {"contabilização, abril fechado", true, "NNNSNNNNNNNN", 1461, 4, 4},
        {"contabilização, maio fechado", true, "NNNNSNNNNNNN", 1460, 4, 5},
        {"descontabilização, abril fechado", false, "NNNSNNNNNNNN", 1461, 4, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The entries start in the other state: unposted for the posting, posted for the unposting.
        ASSERT_EQ(ContabilizaLancamentos(s, periodo, !c.contabilizar).Processados, 5);
        const std::string antes = c.contabilizar ? "N" : "S", depoisDoRun = c.contabilizar ? "S" : "N";
        const Foto fotoAntes = Fotografa();
        const double caixaMarco = Saldo(kCaixa, 3, ColunaMes::Debito);

        ProgressoComAcao barra;
        barra.gatilho = "Lote: 1 - 02/03/2024";
        bool fechou = false;
        barra.acao = [&] {
            GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, c.meses);
            fechou = true;
        };
        s.BarraProgresso = &barra;
        mensagens.Limpa();
        const ResultadoProcesso r = ContabilizaLancamentos(s, periodo, c.contabilizar, nullptr, 2);
        s.BarraProgresso = nullptr;

        EXPECT_TRUE(fechou) << "the other station never closed the month";
        EXPECT_EQ(r.Mensagem, c.mensagem);
        EXPECT_EQ(r.Processados, 2);
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{c.mensagem});
        ASSERT_FALSE(mensagens.chamadas.empty());
        EXPECT_EQ(mensagens.chamadas.back().texto, TextoRecusaMesFechado(c.mensagem, c.mes, c.fechado));
        // The first chunk stays committed; nothing of April and May was written.
        for (long n : marco) EXPECT_EQ(Flag(n), depoisDoRun);
        for (long n : depois) EXPECT_EQ(Flag(n), antes);
        EXPECT_DOUBLE_EQ(Saldo(kCaixa, 3, ColunaMes::Debito), c.contabilizar ? caixaMarco + 30 : caixaMarco - 30);
        EXPECT_EQ(MesesDesde(Fotografa(), 4), MesesDesde(fotoAntes, 4));
        EXPECT_FALSE(barra.aberto);
        EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
        AbreMeses();
    }
}

// The run's transaction waits for another station's write on the company (at the first chunk,
// as at any later one) while a third station closes March: the chunk judges the padlocks once it
// holds the company, so nothing is written. The reset of balances, one transaction, alike.
TEST_F(MesFechadoEntreBlocosTeste, AMonthClosedWhileTheRunWaitsForTheCompanyStopsIt) {
    Sessao& s = *sessao;
    const long lancamento = Entrada(3, 5, 1, "A", kCaixa, kFornecedor, 100);
    const ParametrosProcesso marco = Periodo("01/03/2024", "31/03/2024");
    struct Caso {
        const char* nome;
        bool postadoAntes;
        std::function<ResultadoProcesso()> roda;
    };
    const std::vector<Caso> casos{
        {"contabilização", false, [&] { return ContabilizaLancamentos(s, marco, true); }},
        {"descontabilização", true, [&] { return ContabilizaLancamentos(s, marco, false); }},
        {"recuperação dos saldos", true, [&] { return RecuperaSaldos(s, marco); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.postadoAntes != (Flag(lancamento) == "S")) {
            ASSERT_EQ(ContabilizaLancamentos(s, marco, c.postadoAntes).Processados, 1);
        }
        const Foto antes = Fotografa();
        const std::string flag = Flag(lancamento);
        s.Conexao->LiberaLeituras();
        mensagens.Limpa();
        ResultadoProcesso r;
        bool aindaEsperava = false;
        MudancaEnquantoOutraEstacaoGrava(
            raiz, kEmpresa, kAno, 0, "NNSNNNNNNNNN",
            [&] {
                r = c.roda();
                return true;
            },
            &aindaEsperava);
        EXPECT_TRUE(aindaEsperava) << "the run was over before the month was closed";
        EXPECT_EQ(r.Mensagem, 1461);
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1461});
        ASSERT_FALSE(mensagens.chamadas.empty());
        EXPECT_EQ(mensagens.chamadas.back().texto, TextoRecusaMesFechado(1461, 3, 3));
        EXPECT_EQ(Diferencas(Fotografa(), antes), "");
        EXPECT_EQ(Flag(lancamento), flag);
        EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
        AbreMeses();
    }
}

}  // namespace
}  // namespace ledra::teste
