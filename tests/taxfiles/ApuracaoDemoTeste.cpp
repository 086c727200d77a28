#include "taxfiles/ApuracaoDemoTeste.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Datas.h"
#include "periodic/Apuracao.h"
#include "platform/Sessao.h"

namespace ledra::teste {

void DesapuraDemo(SessaoDemo& demo, int mes) {
    Sessao& s = demo.S();
    ParametrosApuracao desfaz;
    desfaz.Modo = ModoDesapurar;
    desfaz.Mes = mes;
    desfaz.ContaInicial = ContaApuracaoDigitada(s, "3", "");
    desfaz.ContaFinal = ContaApuracaoDigitada(s, demo.ContaDoPlano(""), "");
    desfaz.PeriodosApurados = PeriodosApurados(s);
    demo.mensagens.Limpa();
    ASSERT_TRUE(ExecutaApuracao(s, desfaz)) << ::testing::PrintToString(demo.mensagens.Numeros());
}

void ApuraTrimestresDemo(SessaoDemo& demo) {
    Sessao& s = demo.S();
    for (int mes : {3, 6, 9, 12}) {
        SCOPED_TRACE(mes);
        ParametrosApuracao p;
        p.Modo = ModoApurar;
        p.Mes = mes;
        p.Dia = DiaApuracaoDigitado(s, std::to_string(UltimoDiaMes(MesAnoApuracao(s, mes))), mes, "");
        p.Historico = HistoricoApuracaoDigitado(s, "Apuração do resultado do trimestre", "");
        p.ContaResultado = ContaApuracaoDigitada(s, demo.ContaDoPlano("Resultado do exercício"), "");
        p.ContaInicial = ContaApuracaoDigitada(s, "3", "");
        p.ContaFinal = ContaApuracaoDigitada(s, demo.ContaDoPlano(""), "");
        p.PeriodosApurados = PeriodosApurados(s);
        demo.mensagens.Limpa();
        ASSERT_TRUE(ExecutaApuracao(s, p)) << ::testing::PrintToString(demo.mensagens.Numeros());
    }
}

}  // namespace ledra::teste
