// The page setup of the chart models: the unit labels, the controls loaded from the record, the
// margin boxes' checks and what OK and Cancel leave in the record.
#include <gtest/gtest.h>

#include <string>

#include "platform/Sessao.h"
#include "shell/ConfiguraPagina.h"

namespace ledra {
namespace {

TEST(ConfiguraPagina, UnidadePelaMedidaDoSistema) {
    EXPECT_EQ(UnidadeMedida(MedidaMetrica), "cm");
    EXPECT_EQ(UnidadeMedida(MedidaPolegadas), "pol");
    EXPECT_EQ(UnidadeMedida(MedidaDesconhecida), "?");
    EXPECT_EQ(UnidadeMedida(-1), "?");
}

TEST(ConfiguraPagina, GraficoNovoAbreComOsPadroes) {
    Sessao s;
    PadraoNovoGrafico(s.ConfiguracaoPagina);
    s.ParametroForm = 9;
    const TelaConfiguraPagina t = CarregaConfiguraPagina(s, MedidaMetrica);
    EXPECT_EQ(t.escala, 0);       // "Atual"
    EXPECT_EQ(t.orientacao, 0);   // "Retrato"
    EXPECT_FALSE(t.leiauteImpressao);  // "de Vídeo"
    EXPECT_TRUE(t.centrarHorizontal);
    EXPECT_TRUE(t.centrarVertical);
    EXPECT_EQ(t.margens[0], "02,00");
    EXPECT_EQ(t.margens[1], "02,00");
    EXPECT_EQ(t.margens[2], "01,50");
    EXPECT_EQ(t.margens[3], "01,50");
    EXPECT_EQ(t.unidade, "cm");
    EXPECT_EQ(s.ParametroForm, 0);
    EXPECT_EQ(s.ConfiguracaoPagina.RotacaoGrafico, 60);
    EXPECT_EQ(s.ConfiguracaoPagina.ElevacaoGrafico, 30);
    EXPECT_EQ(s.ConfiguracaoPagina.TipoGrafico, 3);
}

TEST(ConfiguraPagina, SaidaDaCaixaDeMargem) {
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    const Caso casos[] = {
        {"15", "15,00"},       // 15 itself is accepted
        {"15,01", "02,00"},    // above 15: the text it had back
        {"16", "02,00"},
        {"abc", "02,00"},      // not a number: back too, never a silent 0
        {"1,5x", "02,00"},
        {"", "02,00"},
        {"1,5", "1,50"},
        {" 3.25 ", "3,25"},
        {"0", "0,00"},
        {"-1", "-1,00"},       // no lower bound
    };
    for (const auto& c : casos) EXPECT_EQ(SaidaMargem(c.texto, "02,00"), c.esperado) << c.texto;
}

TEST(ConfiguraPagina, OkGravaORegistroECancelarNao) {
    Sessao s;
    PadraoNovoGrafico(s.ConfiguracaoPagina);
    TelaConfiguraPagina t = CarregaConfiguraPagina(s, MedidaMetrica);
    t.escala = 2;
    t.orientacao = 1;
    t.leiauteImpressao = true;
    t.centrarVertical = false;
    t.margens = {"1,25", "15", "0,5", "3"};

    CancelaConfiguraPagina(s);
    EXPECT_EQ(s.ParametroForm, 0);
    EXPECT_EQ(s.ConfiguracaoPagina.Escala, 0);
    EXPECT_DOUBLE_EQ(s.ConfiguracaoPagina.MargemSuperior, 2.0);

    ConfirmaConfiguraPagina(s, t);
    EXPECT_EQ(s.ParametroForm, 1);
    const TipoConfiguracaoPagina& c = s.ConfiguracaoPagina;
    EXPECT_EQ(c.Escala, 2);
    EXPECT_EQ(c.Orientacao, 1);
    EXPECT_TRUE(c.LeiauteImpressao);
    EXPECT_TRUE(c.CentrarHorizontal);
    EXPECT_FALSE(c.CentrarVertical);
    EXPECT_DOUBLE_EQ(c.MargemSuperior, 1.25);
    EXPECT_DOUBLE_EQ(c.MargemInferior, 15.0);
    EXPECT_DOUBLE_EQ(c.MargemEsquerda, 0.5);
    EXPECT_DOUBLE_EQ(c.MargemDireita, 3.0);
    EXPECT_EQ(c.RotacaoGrafico, 60);  // the chart side is not the dialog's
}

TEST(ConfiguraPagina, OkSemMudancasConfirmaEMargemRecusadaMantemORegistro) {
    Sessao s;
    PadraoNovoGrafico(s.ConfiguracaoPagina);
    TelaConfiguraPagina t = CarregaConfiguraPagina(s, MedidaPolegadas);
    EXPECT_EQ(t.unidade, "pol");
    ConfirmaConfiguraPagina(s, t);
    EXPECT_EQ(s.ParametroForm, 1);
    EXPECT_DOUBLE_EQ(s.ConfiguracaoPagina.MargemEsquerda, 1.5);

    // a box left with a refused text when OK is pressed (Alt+K keeps the focus in it)
    t.margens[0] = "dois";
    t.margens[1] = "20";
    ConfirmaConfiguraPagina(s, t);
    EXPECT_DOUBLE_EQ(s.ConfiguracaoPagina.MargemSuperior, 2.0);
    EXPECT_DOUBLE_EQ(s.ConfiguracaoPagina.MargemInferior, 2.0);
}

}  // namespace
}  // namespace ledra
