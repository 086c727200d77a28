#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/MesFechado.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {
namespace {

TEST(VerificaMesFechado, ClosedMonthsBlockThisMonthOrTheLaterOnes) {
    Sessao s;
    ServicoMensagensRoteiro mensagens;
    s.Mensagens = &mensagens;
    s.MesAtual = 5;
    s.MesesFechados[3] = true;
    s.MesesFechados[9] = true;
    struct Caso {
        bool soEsteMes;
        int mes;
        bool bloqueado;
        int mensagem;  // 0: none
    } casos[] = {
        {true, 5, false, 0},  {false, 5, true, 1460}, {false, 10, false, 0}, {true, 3, true, 1461},
        {false, 0, true, 1460},  // month 0 stands for the active month, 5
        {true, 0, false, 0},     {false, -3, true, 1460}, {true, 9, true, 1461},
        {false, 12, false, 0},   {false, 1, true, 1460},
        // the month itself closed: the guard says so, not that a later month is closed
        {false, 9, true, 1461},  {false, 3, true, 1461},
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
            if (!mensagens.chamadas.empty()) {
                EXPECT_EQ(mensagens.chamadas[0].textos, (std::vector<std::string>{"", "", ""}));
            }
        }
    }
}

TEST(VerificaMesFechado, AMonthAboveTwelveIsRefusedNotRead) {
    Sessao s;
    EXPECT_THROW(VerificaMesFechado(s, true, 13, true), std::out_of_range);
    EXPECT_THROW(VerificaMesFechado(s, false, 13, true), std::out_of_range);
}

}  // namespace
}  // namespace ledra
