#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/MesFechado.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {
namespace {

// Without a journal there is no result closing to undo: the refusal names the closed months and
// the padlock (the road through the closings is held by the closing's tests).
TEST(VerificaMesFechado, ClosedMonthsBlockThisMonthOrTheLaterOnes) {
    Sessao s;
    ServicoMensagensRoteiro mensagens;
    s.Mensagens = &mensagens;
    s.MesAtual = 5;
    s.AnoAtual = 2026;
    s.MesesFechados[3] = true;
    s.MesesFechados[9] = true;
    const std::string cadeado = " pelo cadeado do período (Seleção > Período de lançamento).";
    const std::string depois5 =
        "Existe mês posterior fechado (09/2026): a alteração não é permitida.\n\nPara alterar 05/2026, abra esse mês" +
        cadeado;
    struct Caso {
        bool soEsteMes;
        int mes;
        bool bloqueado;
        int mensagem;  // 0: none
        std::string texto;
    } casos[] = {
        {true, 5, false, 0, ""},
        {false, 5, true, 1460, depois5},
        {false, 10, false, 0, ""},
        {true, 3, true, 1461, "Mês fechado (03/2026): a alteração não é permitida.\n\nPara alterar 03/2026, abra o mês" + cadeado},
        {false, 0, true, 1460, depois5},  // month 0 stands for the active month, 5
        {true, 0, false, 0, ""},
        {false, -3, true, 1460, depois5},
        {true, 9, true, 1461, "Mês fechado (09/2026): a alteração não é permitida.\n\nPara alterar 09/2026, abra o mês" + cadeado},
        {false, 12, false, 0, ""},
        {false, 1, true, 1460,
         "Existe mês posterior fechado (03 e 09/2026): a alteração não é permitida.\n\nPara alterar 01/2026, abra esses "
         "meses" + cadeado},
        // the month itself closed: the guard says so, not that a later month is closed; a change
        // that carries on needs the later closed months open too
        {false, 9, true, 1461, "Mês fechado (09/2026): a alteração não é permitida.\n\nPara alterar 09/2026, abra o mês" + cadeado},
        {false, 3, true, 1461,
         "Mês fechado (03/2026): a alteração não é permitida.\n\nPara alterar 03/2026, abra os meses 03 e 09/2026" + cadeado},
    };
    for (const Caso& c : casos) {
        for (bool quieto : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.soEsteMes << " " << c.mes << " quiet " << quieto);
            mensagens.Limpa();
            EXPECT_EQ(VerificaMesFechado(s, c.soEsteMes, c.mes, quieto), c.bloqueado);
            EXPECT_EQ(MensagemMesFechado(s, c.soEsteMes, c.mes), c.mensagem);
            const std::vector<int> esperado =
                quieto || c.mensagem == 0 ? std::vector<int>{} : std::vector<int>{c.mensagem};
            EXPECT_EQ(mensagens.Numeros(), esperado);
            if (!mensagens.chamadas.empty()) { EXPECT_EQ(mensagens.chamadas[0].texto, c.texto); }
            // A routine that judged quietly shows the same text through the one routine.
            if (quieto && c.mensagem != 0) {
                MostraMensagemMesFechado(s, c.mensagem, c.mes, c.soEsteMes);
                ASSERT_EQ(mensagens.chamadas.size(), 1u);
                EXPECT_EQ(mensagens.chamadas[0].texto, c.texto);
            }
        }
    }
}

// Message 1463 of a process that needs the year's months open names them and the padlock.
TEST(VerificaMesFechado, OProcessoDoAnoNomeiaOsMesesFechados) {
    Sessao s;
    ServicoMensagensRoteiro mensagens;
    s.Mensagens = &mensagens;
    s.MesAtual = 4;
    s.AnoAtual = 2026;
    s.MesesFechados[3] = true;
    s.MesesFechados[9] = true;
    MostraMensagemMesesFechadosAno(s);
    MostraMensagemMesesFechadosAno(s, 3);
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{1463, 1463}));
    EXPECT_EQ(mensagens.chamadas[0].texto,
              "Existe mês fechado no ano (03 e 09/2026): o processo não pode ser executado.\n\nPara executá-lo, abra "
              "esses meses pelo cadeado do período (Seleção > Período de lançamento).");
    EXPECT_EQ(mensagens.chamadas[1].texto,
              "Existe mês fechado no ano (03/2026): o processo não pode ser executado.\n\nPara executá-lo, abra "
              "esse mês pelo cadeado do período (Seleção > Período de lançamento).");
}

TEST(VerificaMesFechado, AMonthAboveTwelveIsRefusedNotRead) {
    Sessao s;
    EXPECT_THROW(VerificaMesFechado(s, true, 13, true), std::out_of_range);
    EXPECT_THROW(VerificaMesFechado(s, false, 13, true), std::out_of_range);
}

}  // namespace
}  // namespace ledra
