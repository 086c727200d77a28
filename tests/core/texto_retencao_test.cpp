// What the hold of a way back holds, and the way that ends it, as every reader names them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/Retencao.h"
#include "core/TextoRetencao.h"

namespace ledra {
namespace {

ApuracaoRetida Apuracao(int mes, int dia) { return {mes, dia, "2.3.3.01.0003", "Apuração", false, "3", "4"}; }
LancamentoRetido Lancamento(long registro, int mes, int dia, double valor, bool contabilizado = true) {
    return {registro, mes, dia, 11, 12, valor, contabilizado, 0, 0};
}

struct Caso {
    const char* nome;
    Retencao retencao;
    std::array<bool, 13> fechados;
    std::string descricao, caminho;
};

// One table: nothing held; one closing alone; two closings with a posted and an unposted entry; a day the month does not have, read as its last;
// months still closed among them, opened through the padlock first.
TEST(TextoRetencao, DescreveARetencaoEOCaminho) {
    std::array<bool, 13> abertos{};
    std::array<bool, 13> junhoFechado{};
    junhoFechado[6] = junhoFechado[12] = true;
    junhoFechado[2] = true;  // before the first held closing: not named
    Retencao duas;
    duas.Apuracoes = {Apuracao(6, 30), Apuracao(9, 30)};
    duas.Lancamentos = {Lancamento(12, 6, 30, 1500), Lancamento(905, 6, 30, 311405.83, false)};
    const std::string descreveDuas =
        "as apurações de 30/06/2025 e 30/09/2025 desfeitas e ainda não feitas de novo e, retidos no lote 995 (após "
        "apuração) até a apuração do seu mês ser feita de novo, os lançamentos 000012 de 30/06/2025 no valor de "
        "1.500,00 e 000905 de 30/06/2025 no valor de 311.405,83 (sem contabilizar)";
    const std::vector<Caso> casos{
        {"nada", {}, abertos, "", ""},
        {"uma apuração",
         {{Apuracao(3, 31)}, {}},
         abertos,
         "a apuração de 31/03/2025 desfeita e ainda não feita de novo",
         "faça de novo a apuração de 31/03/2025 (Processo > Apuração de resultado)"},
        {"duas apurações e dois lançamentos", duas, abertos, descreveDuas,
         "faça de novo, nesta ordem, as apurações de 30/06/2025 e 30/09/2025 (Processo > Apuração de resultado): os "
         "lançamentos retidos voltam com elas"},
        {"dia que o mês não tem, meses fechados",
         {{Apuracao(2, 31)}, {Lancamento(7, 2, 28, 10)}},
         junhoFechado,
         "a apuração de 28/02/2025 desfeita e ainda não feita de novo e, retido no lote 995 (após apuração) até a "
         "apuração do seu mês ser feita de novo, o lançamento 000007 de 28/02/2025 no valor de 10,00",
         "abra os meses 02, 06 e 12/2025 pelo cadeado do período (Seleção > Período de lançamento) e faça de novo a "
         "apuração de 28/02/2025 (Processo > Apuração de resultado): o lançamento retido volta com ela"},
        {"um mês fechado depois",
         duas,
         junhoFechado,
         descreveDuas,
         "abra os meses 06 e 12/2025 pelo cadeado do período (Seleção > Período de lançamento) e faça de novo, nesta "
         "ordem, as apurações de 30/06/2025 e 30/09/2025 (Processo > Apuração de resultado): os lançamentos retidos "
         "voltam com elas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DescreveRetencao(c.retencao, 2025), c.descricao);
        EXPECT_EQ(CaminhoDaRetencao(c.retencao, 2025, c.fechados), c.caminho);
    }
}

}  // namespace
}  // namespace ledra
