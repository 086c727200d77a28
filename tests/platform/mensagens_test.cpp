#include <gtest/gtest.h>

#include <string>

#include "platform/messages/CatalogoMensagens.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {
namespace {

TEST(CatalogoMensagens, OrdenadoSemRepeticaoEEncontraCadaEntrada) {
    auto lista = ListaMensagens();
    ASSERT_FALSE(lista.empty());
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const DefMensagem& d = lista[i];
        if (i > 0) {
            EXPECT_LT(lista[i - 1].numero, d.numero) << "at " << d.numero;
        }
        ASSERT_NE(d.texto, nullptr) << d.numero;
        EXPECT_EQ(ProcuraMensagem(d.numero), &d) << d.numero;
        // Only %1, %2 and %3 may follow a percent sign.
        for (const char* p = d.texto; *p; ++p) {
            if (*p == '%') {
                EXPECT_TRUE(p[1] >= '1' && p[1] <= '3') << d.numero;
            }
        }
        // A question must offer Yes and No, since callers test 6 and 7.
        if (d.tipo == TipoMensagem::Pergunta) {
            EXPECT_TRUE(d.botoes == BotoesMensagem::SimNao || d.botoes == BotoesMensagem::SimNaoCancelar) << d.numero;
        }
    }
}

// The questions whose safe answer is No (or Cancelar) have it as their default button; every other message
// keeps its first button. A default is always one of the message's own buttons.
TEST(CatalogoMensagens, BotaoPadraoNaoDasPerguntasQueAvisam) {
    for (const DefMensagem& d : ListaMensagens()) {
        const int padrao = BotaoPadraoMensagem(d.numero);
        if (d.numero == 1205 || d.numero == 5450 || d.numero == 5990 || d.numero == 5997 || d.numero == 6008 ||
            d.numero == 6040) {
            EXPECT_EQ(padrao, RespostaNao) << d.numero;
            EXPECT_EQ(d.botoes, BotoesMensagem::SimNao) << d.numero;
        } else if (d.numero == 6041) {
            // A closing made again into another result account than held: Ok goes on.
            EXPECT_EQ(padrao, RespostaCancelar) << d.numero;
            EXPECT_EQ(d.botoes, BotoesMensagem::OkCancelar) << d.numero;
        } else {
            EXPECT_EQ(padrao, 0) << d.numero;
        }
    }
    ServicoMensagensRoteiro s;
    s.MostraMensagem(1205, "C:/Dados/Plano.Pln");
    s.MostraMensagem(1002);
    ASSERT_EQ(s.chamadas.size(), 2u);
    EXPECT_EQ(s.chamadas[0].padrao, RespostaNao);
    EXPECT_EQ(s.chamadas[1].padrao, 0);
}

TEST(CatalogoMensagens, NumerosForaDoCatalogo) {
    for (int n : {0, -1, 1, 4999, 99999}) EXPECT_EQ(ProcuraMensagem(n), nullptr) << n;
}

TEST(CatalogoMensagens, MesesExatos) {
    const char* meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(MontaTextoMensagem(901 + i), meses[i]);
}

TEST(CatalogoMensagens, PalavrasDosNumerosPorExtenso) {
    struct Caso {
        int numero;
        const char* texto;
    };
    const Caso casos[] = {{913, "Cento"},     {921, "Novecentos"}, {924, "Vinte"},   {931, "Noventa"},
                          {933, "Um"},        {941, "Nove"},       {942, "Dez"},     {946, "Quatorze"},
                          {951, "Dezenove"}};
    for (const auto& c : casos) EXPECT_EQ(MontaTextoMensagem(c.numero), c.texto) << c.numero;
    // Every slot the amounts-in-words routine reads has a text.
    for (int n = 913; n <= 951; ++n) EXPECT_NE(ProcuraMensagem(n), nullptr) << n;
}

TEST(MontaTextoMensagem, ColocaOsTextosEmSeusLugares) {
    EXPECT_EQ(MontaTextoMensagem(21, "C:/dados/P_0_2024.Mdb"),
              "Não foi possível abrir o arquivo C:/dados/P_0_2024.Mdb.");
    EXPECT_EQ(MontaTextoMensagem(1704, "Código = 00042"), "Conta não encontrada: Código = 00042");
    EXPECT_EQ(MontaTextoMensagem(94, "CPF", "111.111.111-12", "111.111.111-11"),
              "CPF com dígito verificador incorreto: 111.111.111-12\nO número correto seria 111.111.111-11.");
    // A text that itself holds "%2" is put in as it is, not expanded again.
    EXPECT_EQ(MontaTextoMensagem(24, "a%2b", "X"), "Arquivo não encontrado: a%2b");
}

TEST(MontaTextoMensagem, NumeroDesconhecidoGuardaOsTextos) {
    EXPECT_EQ(MontaTextoMensagem(4999, "um", "", "três"), "Mensagem 4999 um três");
    EXPECT_EQ(MontaTextoMensagem(7), "Mensagem 0007");
}

TEST(ServicoMensagensRoteiro, RegistraChamadasERespondeDaFila) {
    ServicoMensagensRoteiro s;
    s.respostas = {RespostaNao, RespostaCancelar};
    s.textosDigitados = {"12", ""};

    EXPECT_EQ(s.MostraMensagem(1002), RespostaNao);
    EXPECT_EQ(s.MostraMensagem(49, "Balancete"), RespostaCancelar);
    EXPECT_EQ(s.MostraMensagem(1213), RespostaOk);  // queue empty: the default answer
    EXPECT_EQ(s.PedeTexto(1112, "10"), "12");
    EXPECT_EQ(s.PedeTexto(1218, "10", "Informe a quantidade"), "");  // cancelled
    EXPECT_EQ(s.PedeTexto(1480, "7"), "7");                          // queue empty: the default text
    s.respostaPadrao = RespostaSim;
    EXPECT_EQ(s.MostraTextoFixo("Texto fixo", TipoMensagem::Aviso), RespostaSim);

    EXPECT_EQ(s.Numeros(), (std::vector<int>{1002, 49, 1213, 1112, 1218, 1480, 0}));
    EXPECT_TRUE(s.Mostrou(49));
    EXPECT_FALSE(s.Mostrou(216));
    ASSERT_EQ(s.chamadas.size(), 7u);
    EXPECT_EQ(s.chamadas[0].tipo, TipoMensagem::Pergunta);
    EXPECT_EQ(s.chamadas[1].textos[0], "Balancete");
    EXPECT_EQ(s.chamadas[1].texto, MontaTextoMensagem(49, "Balancete"));
    EXPECT_EQ(s.chamadas[4].tipo, TipoMensagem::Entrada);
    EXPECT_EQ(s.chamadas[6].texto, "Texto fixo");
    EXPECT_EQ(s.chamadas[6].tipo, TipoMensagem::Aviso);

    s.Limpa();
    EXPECT_TRUE(s.chamadas.empty());
}

}  // namespace
}  // namespace ledra
