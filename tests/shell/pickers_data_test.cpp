// The date picker's rules: the modes and their limits, ranges by dragging, the month grid and its
// hit test, the label, and the result text.
#include <gtest/gtest.h>

#include <string>

#include "core/Datas.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"
#include "shell/SelecaoData.h"

namespace ledra {
namespace {

// Drives SelecaoData against a bare Sessao, with no window. The mode goes to the constructor, the
// start day is taken from s.IndiceSelecao, and Carrega runs before the calendar is used. Presses
// and drags then go to Calendario(), and Seleciona turns the marked days into text that is also
// left in s.RetornoSelecao. Days travel as serial numbers, with 0 for no day. The active month
// (May) and the clock's month (July) differ, so a test can tell which of the two a rule reads.
class SelecaoDataTeste : public ::testing::Test {
protected:
    void SetUp() override {
        s.AnoAtual = 2024;
        s.MesAtual = 5;
        s.DiasMesAtual = 31;
        // The added half is noon. IndiceZeroAbreHoje expects the plain day back, so the fraction
        // has to be dropped on the way.
        s.RelogioSistema = [] { return static_cast<double>(SerialDeDia(2024, 7, 19)) + 0.5; };
    }
    static long D(const char* t) { return DataSerial(t); }
    Sessao s;
};

TEST(TextoDataCalendario, EscreveODiaPorExtenso) {
    EXPECT_EQ(TextoDataCalendario(DataSerial("05/03/2010")), "05 de Março de 2010");
    EXPECT_EQ(TextoDataCalendario(DataSerial("31/12/2024")), "31 de Dezembro de 2024");
    EXPECT_EQ(TextoDataCalendario(0), "");
}

TEST_F(SelecaoDataTeste, Modo365ArrastoDeTresASeteDeMarco) {
    s.IndiceSelecao = D("03/03/2024");
    s.ParametroForm = 365;
    // Carrega has to clear this leftover, or closing without a pick could hand the previous result
    // to the caller.
    s.RetornoSelecao = "sobra";
    SelecaoData sel(s, s.ParametroForm);
    sel.Carrega();
    EXPECT_TRUE(s.RetornoSelecao.empty());
    sel.Calendario().Pressiona(D("07/03/2024"), false);
    sel.Calendario().Arrasta(D("03/03/2024"));  // dragged backwards: the earlier comes first
    // The two dates are joined with no separator, ten characters each, so a caller splits the 20
    // characters in the middle.
    EXPECT_EQ(sel.Seleciona(), "03/03/202407/03/2024");
    EXPECT_EQ(s.RetornoSelecao.size(), 20u);
    EXPECT_EQ(s.ParametroForm, 365);
}

TEST_F(SelecaoDataTeste, LimitesDosModos) {
    struct Caso {
        int modo;
        const char* minimo;
        const char* maximo;
        bool multipla;
        int maxDias;
    };
    // Mode 30 starts in January like mode 365 but ends with the active month: MesAtual 5 and
    // DiasMesAtual 31 give 31/05/2024.
    const Caso casos[] = {
        {365, "01/01/2024", "31/12/2024", true, 360},
        {30, "01/01/2024", "31/05/2024", true, 31},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        SelecaoData sel(s, c.modo);
        sel.Carrega();
        const CalendarioMes& cal = sel.Calendario();
        EXPECT_EQ(cal.Minimo(), D(c.minimo));
        EXPECT_EQ(cal.Maximo(), D(c.maximo));
        EXPECT_EQ(cal.Multipla(), c.multipla);
        EXPECT_EQ(cal.MaxDias(), c.maxDias);
    }
}

TEST_F(SelecaoDataTeste, FaixaCortadaNoMaximoDeDiasENoAno) {
    SelecaoData ano(s, 365);
    ano.Carrega();
    CalendarioMes& c = ano.Calendario();
    c.Pressiona(D("01/01/2024"), false);
    c.Arrasta(D("31/12/2024"));
    // 2024 has 366 days, so the cut falls on 25/12/2024, its 360th day. The pressed end is kept
    // and the dragged end gives way.
    EXPECT_EQ(c.UltimoSelecionado() - c.PrimeiroSelecionado() + 1, 360);
    EXPECT_EQ(c.PrimeiroSelecionado(), D("01/01/2024"));
    c.Pressiona(D("20/12/2024"), false);
    c.Arrasta(D("10/01/2025"));  // past the year
    EXPECT_EQ(c.UltimoSelecionado(), D("31/12/2024"));
    c.Pressiona(D("02/01/2025"), false);  // outside: nothing
    // Data() is the pressed day, not the end of the drag, and a press outside the limits leaves it
    // alone.
    EXPECT_EQ(c.Data(), D("20/12/2024"));

    SelecaoData mes(s, 30);
    mes.Carrega();
    CalendarioMes& m = mes.Calendario();
    m.Pressiona(D("01/03/2024"), false);
    // Two limits apply here. The mode's maximum alone would allow up to 31/05, but the day cap is
    // tighter and stops at 31/03.
    m.Arrasta(D("30/06/2024"));
    EXPECT_EQ(m.UltimoSelecionado(), D("31/03/2024"));  // 31 days at most
    m.Pressiona(D("20/05/2024"), false);
    m.Arrasta(D("05/06/2024"));
    EXPECT_EQ(m.UltimoSelecionado(), D("31/05/2024"));  // the last day of the active month
    // Shift extends from the anchor
    m.Pressiona(D("10/05/2024"), false);
    m.Pressiona(D("14/05/2024"), true);
    EXPECT_EQ(mes.Seleciona(), "10/05/202414/05/2024");
}

// Dates of 2016 are accepted although the session's year is 2024, so the year limits of modes 365
// and 30 do not hold here. Neither the drag nor Shift builds a range: the last press, 16/02,
// replaces what was marked before.
TEST_F(SelecaoDataTeste, OutrosModosUmDiaSo) {
    for (int modo : {0, 1, 31, 364, -1}) {
        SCOPED_TRACE(modo);
        s.IndiceSelecao = D("10/02/2016");
        SelecaoData sel(s, modo);
        sel.Carrega();
        CalendarioMes& c = sel.Calendario();
        EXPECT_FALSE(c.Multipla());
        c.Pressiona(D("11/02/2016"), false);
        c.Arrasta(D("15/02/2016"));
        c.Pressiona(D("16/02/2016"), true);
        EXPECT_EQ(c.PrimeiroSelecionado(), c.UltimoSelecionado());
        EXPECT_EQ(sel.Seleciona().size(), 10u);
        EXPECT_EQ(s.RetornoSelecao, "16/02/2016");
    }
}

TEST_F(SelecaoDataTeste, IndiceZeroAbreHoje) {
    s.IndiceSelecao = 0;
    SelecaoData sel(s, 0);
    sel.Carrega();
    EXPECT_EQ(sel.Calendario().Data(), D("19/07/2024"));
    EXPECT_EQ(sel.Rotulo(), "19 de Julho de 2024");
    EXPECT_EQ(sel.Calendario().MesVisivel(), 7);
    EXPECT_EQ(sel.Seleciona(), "19/07/2024");
    // a start outside the mode's limits is brought inside them
    s.IndiceSelecao = D("15/08/2023");
    // 15/08/2023 lies before the minimum, so the calendar opens on that minimum and not on the
    // clock's day.
    SelecaoData ano(s, 365);
    ano.Carrega();
    EXPECT_EQ(ano.Calendario().Data(), D("01/01/2024"));
}

TEST_F(SelecaoDataTeste, CliqueDireitoEFechar) {
    s.IndiceSelecao = D("03/03/2024");
    SelecaoData sel(s, 365);
    sel.Carrega();
    EXPECT_FALSE(sel.CliqueDireito(D("09/03/2024"), true));  // Shift: nothing
    EXPECT_TRUE(s.RetornoSelecao.empty());
    EXPECT_FALSE(sel.CliqueDireito(0, false));  // outside the days
    sel.Calendario().Pressiona(D("04/03/2024"), false);
    sel.Calendario().Arrasta(D("08/03/2024"));
    // The click drops the marked range of 4 to 8 March, so the result is one date of ten
    // characters. The true answer tells that a day was picked.
    EXPECT_TRUE(sel.CliqueDireito(D("09/03/2024"), false));  // that day alone
    EXPECT_EQ(s.RetornoSelecao, "09/03/2024");
    // Closing withdraws even a pick that was already made.
    sel.Fecha();
    EXPECT_TRUE(s.RetornoSelecao.empty());
}

TEST(CalendarioMes, GradeDoMesEHitTest) {
    CalendarioMes c;
    c.DefineData(DataSerial("15/03/2024"));  // March 2024 begins on a Friday
    // Weeks start on Sunday and cells count from 0. The 1st, a Friday, sits in column 5, so cell
    // (0, 0) is five days earlier, and cell (5, 6) is 41 days after that one.
    EXPECT_EQ(c.DiaDaCelula(0, 0), DataSerial("25/02/2024"));
    EXPECT_EQ(c.DiaDaCelula(0, 5), DataSerial("01/03/2024"));
    EXPECT_EQ(c.DiaDaCelula(5, 6), DataSerial("06/04/2024"));
    // 700 over 7 columns gives 100, and 340 less the heading of 40, over 6 rows, gives 50. The
    // point (550, 60) is then column 5, row (60 - 40) / 50 = 0.
    const GeometriaCalendario g{700, 340, 40};  // cells 100 x 50
    EXPECT_EQ(c.DataNaPosicao(550, 60, g), DataSerial("01/03/2024"));
    EXPECT_EQ(c.DataNaPosicao(0, 40, g), DataSerial("25/02/2024"));
    EXPECT_EQ(c.DataNaPosicao(699, 339, g), DataSerial("06/04/2024"));
    EXPECT_EQ(c.DataNaPosicao(350, 20, g), 0);   // heading
    EXPECT_EQ(c.DataNaPosicao(700, 100, g), 0);  // right of the days
    // In C++ -1 / 100 is 0, so division alone would put this point in column 0; a negative x has
    // to be turned away.
    EXPECT_EQ(c.DataNaPosicao(-1, 100, g), 0);
    c.ProximoMes();
    EXPECT_EQ(c.MesVisivel(), 4);
    c.MesAnterior();
    c.MesAnterior();
    c.MesAnterior();
    EXPECT_EQ(c.MesVisivel(), 1);
    c.MesAnterior();
    EXPECT_EQ(c.MesVisivel(), 12);
    EXPECT_EQ(c.AnoVisivel(), 2023);
}

}  // namespace
}  // namespace ledra
