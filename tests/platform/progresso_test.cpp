/*
 * Pins the progress bar's text, percentage and cadence, then the rules that show or hide companion
 * windows and cell markers. The bar's routines work through a session: they take the bar and the
 * message service from it, and the test puts recording versions there so that the calls can be
 * inspected afterwards. The companion tests pass plain values or a state whose flags carry over
 * from call to call, so their steps depend on the order in which they stand.
 */
#include "platform/Companheiras.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ledra;

TEST(Progresso, BarTextAndPercent) {
    struct Caso {
        double percentual;
        const char* texto;
        int barra;
        const char* mostrado;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are cut, not rounded (37.9 gives 37), and the result is held within 0 to 100: 250
    // gives 100, while -4 and not-a-number give 0. At zero the text is a bare "%" with no digit,
    // and a text of the caller's own replaces the percentage.
    for (const Caso& c : {Caso{250, "", 100, "100%"}, Caso{0, "", 0, "%"}, Caso{37, "", 37, "37%"},
                          Caso{37.9, "", 37, "37%"}, Caso{5, "Linha 3 : Coluna 10", 5, "Linha 3 : Coluna 10"},
                          Caso{-4, "", 0, "%"}, Caso{nan, "", 0, "%"}, Caso{100, "", 100, "100%"}}) {
        EXPECT_EQ(PercentualProgresso(c.percentual), c.barra) << c.percentual;
        EXPECT_EQ(TextoProgresso(c.percentual, c.texto), c.mostrado) << c.percentual;
    }
}

TEST(Progresso, CadenceSaysYesAtMostOncePerInterval) {
    using namespace std::chrono;
    Cadencia cad(milliseconds(50));
    // The instants are handed to the cadence, so the test waits for nothing and does not depend on
    // the machine's speed.
    auto t0 = Cadencia::Relogio::time_point{} + seconds(100);
    EXPECT_TRUE(cad.Vez(t0));
    EXPECT_FALSE(cad.Vez(t0 + milliseconds(10)));
    EXPECT_FALSE(cad.Vez(t0 + milliseconds(49)));
    EXPECT_TRUE(cad.Vez(t0 + milliseconds(50)));
    // The interval runs from the last yes, at 50, not from t0: only 10 ms have gone by.
    EXPECT_FALSE(cad.Vez(t0 + milliseconds(60)));
    cad.Reinicia();
    EXPECT_TRUE(cad.Vez(t0 + milliseconds(61)));
    // a clock that went back does not stop the cadence for good
    EXPECT_TRUE(cad.Vez(t0));
}

TEST(Progresso, SessionRoutinesUseTheMessageTextWhenNoTextIsGivenAndDoNothingWithoutABar) {
    Sessao s;
    AbreProgresso(s, 901, "");
    AtualizaProgresso(s, 10, "");
    FechaProgresso(s);
    ProcessaEventos(s);
    EXPECT_FALSE(ProgressoAberto(s));

    ProgressoRoteiro barra;
    ServicoMensagensRoteiro mensagens;
    s.BarraProgresso = &barra;
    s.Mensagens = &mensagens;
    AbreProgresso(s, 901, "");
    EXPECT_TRUE(ProgressoAberto(s));
    AbreProgresso(s, 901, "Registro Número: 000001");
    AtualizaProgresso(s, 50, "x");
    ProcessaEventos(s);
    FechaProgresso(s);
    FechaProgresso(s);  // harmless
    EXPECT_FALSE(ProgressoAberto(s));
    // Two openings, one update, one event pass and two closings: the second closing reaches the
    // bar as well.
    ASSERT_EQ(barra.passos.size(), 6u);
    EXPECT_EQ(barra.passos[0].texto, mensagens.TextoMensagem(901));
    EXPECT_FALSE(barra.passos[0].texto.empty());
    EXPECT_EQ(barra.passos[1].texto, "Registro Número: 000001");
    EXPECT_EQ(barra.passos[2].tipo, 'U');
    EXPECT_EQ(barra.passos[3].tipo, 'E');
    EXPECT_TRUE(mensagens.chamadas.empty());  // the text is read, nothing is shown
}

TEST(Companheiras, WhetherTheCompanionIsSeen) {
    struct Caso {
        bool minimizada;
        int id;
        const char* donos;
        bool flag;
        bool aparece;
    };
    // An id written in three digits in the owners' text, as 7 in "007040", is seen without the
    // flag; 34, which "033_" does not hold, needs it. A minimised window overrides both.
    for (const Caso& c : {Caso{false, 33, "033_", false, true}, Caso{false, 34, "033_", false, false},
                          Caso{false, 34, "033_", true, true}, Caso{true, 33, "033_", true, false},
                          Caso{false, 7, "007040", false, true}, Caso{false, 40, "", true, true}})
        EXPECT_EQ(CompanheiraAparece(c.minimizada, c.id, c.donos, c.flag), c.aparece) << c.id << " " << c.donos;
}

TEST(Companheiras, OnlyALoadedCompanionIsShownOrHidden) {
    EstadoJanela e;
    EXPECT_EQ(AplicaVisibilidade(e, true), AcaoJanela::Nenhuma);  // never loaded here
    EXPECT_FALSE(e.Visivel);
    e.Aberta = true;
    EXPECT_EQ(AplicaVisibilidade(e, true), AcaoJanela::Mostra);
    EXPECT_TRUE(e.Visivel);
    EXPECT_EQ(AplicaVisibilidade(e, true), AcaoJanela::Nenhuma);
    EXPECT_EQ(AplicaVisibilidade(e, false), AcaoJanela::Oculta);
    EXPECT_FALSE(e.Visivel);
    EXPECT_EQ(AplicaVisibilidade(e, false), AcaoJanela::Nenhuma);
}

TEST(Companheiras, KindTwoWorksOnTheCardOfTheCurrentBatch) {
    EstadoCompanheiras estado;
    estado.LoteAtual = 12;
    estado.FichasVisiveis[12].Aberta = true;
    estado.FichasVisiveis[15].Aberta = true;
    // Card 15 is open too, so the answer has to come from LoteAtual and not from whichever card is
    // open.
    EXPECT_EQ(EstadoDaCompanheira(estado, CompanheiraFicha), &estado.FichasVisiveis[12]);
    EXPECT_EQ(EstadoDaCompanheira(estado, CompanheiraVisorSaldo), &estado.JanelasAuxiliares[1]);
    EXPECT_EQ(EstadoDaCompanheira(estado, 6), nullptr);
    EXPECT_EQ(EstadoDaCompanheira(estado, -1), nullptr);
}

TEST(Companheiras, MarkerGlyphs) {
    MarcaCelula m;
    EXPECT_EQ(GlifoDe(m), GlifoMarca::Apagado);
    m.Exibida = true;
    EXPECT_EQ(GlifoDe(m), GlifoMarca::Inativo);
    m.Ativa = true;
    EXPECT_EQ(GlifoDe(m), GlifoMarca::Desmarcado);
    m.Marcada = true;
    EXPECT_EQ(GlifoDe(m), GlifoMarca::Marcado);
    // Exibida outranks the other two flags: the marker goes dark although Ativa and Marcada are
    // still set.
    m.Exibida = false;
    EXPECT_EQ(GlifoDe(m), GlifoMarca::Apagado);
}
