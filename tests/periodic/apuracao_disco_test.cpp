// The result closing over a disk that fails for a moment in the middle of the run: the closing is
// one transaction, so nothing of it is stored, the balances stay equal to the posted entries, and
// the person reads the cause, what to do and that nothing was stored.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

#include "entries/CapasLote.h"
#include "periodic/ApuracaoTeste.h"
#include "periodic/Periodicos.h"
#include "support/DiscoRecusado.h"

namespace ledra::teste {
namespace {

class ApuracaoDisco : public ApuracaoTeste {
protected:
    void SetUp() override {
        disco::Instala();
        ApuracaoTeste::SetUp();
    }
    void TearDown() override {
        disco::Conserta();
        ApuracaoTeste::TearDown();
    }
};

TEST_F(ApuracaoDisco, UmaFalhaNoMeioDaApuracaoNadaGravaESaldosConferem) {
    Sessao& s = *sessao;
    Posta(3, kSalarios, kCaixa, 150);
    Posta(3, kVendas, kCaixa, 20);
    Posta(3, kCaixa, kDevolucoes, 30);
    Posta(3, kAluguel, kCaixa, 40, {{"01.001", 25}, {"01.002", 15}});
    const auto movimento = MovimentoPostado(3);
    s.Conexao->LiberaLeituras();
    mensagens.Limpa();
    // The journal's disk fails one write after the closing's first entries (its 17th), once.
    disco::falha = SQLITE_IOERR_WRITE;
    disco::umaSoVez = true;
    disco::escritasAntes = 16;
    EXPECT_FALSE(ApuraResultado(s, Parametros(3)));
    ASSERT_EQ(disco::falha, SQLITE_OK) << "the disk never failed";
    EXPECT_TRUE(Lote(3, kLoteApuracao).empty());
    EXPECT_FALSE(LeCapa(s, 3, kLoteApuracao));
    EXPECT_EQ(MovimentoPostado(3), movimento);
    for (const auto& [conta, valor] : movimento) {
        SCOPED_TRACE(std::to_string(conta.first) + "/" + conta.second);
        const double guardado = conta.second.empty() ? Saldo(conta.first, 3) : SaldoCentro(conta.first, conta.second, 3);
        EXPECT_NEAR(std::abs(guardado), std::abs(valor), 1e-9);
    }
    EXPECT_FALSE(s.MesesFechados[3]);
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().numero, 6021);
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "Erro 3043: Não foi possível gravar os lançamentos: o disco falhou ao ler ou gravar o arquivo da "
              "empresa: verifique o disco (ou a rede, se a pasta da empresa fica em outro computador) e confirme de "
              "novo (disk I/O error)\n\nO processo parou e nada dele foi gravado. Resolvida a falha, execute o "
              "processo de novo.");

    // The disk working, the same closing goes through.
    mensagens.Limpa();
    EXPECT_TRUE(ApuraResultado(s, Parametros(3)));
    EXPECT_EQ(Lote(3, kLoteApuracao).size(), 4u);
}

}  // namespace
}  // namespace ledra::teste
