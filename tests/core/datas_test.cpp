/*
 * Checks how typed dates are completed or refused, and how dates turn into serial numbers, month
 * lengths and words. What the user leaves out is filled in from the month and year of the session
 * key, passed directly or read from the session. The lenient completion replaces an impossible
 * month or a zero day, while the strict form for typed fields refuses them. Both hand the result
 * back through their argument, where ten blanks stand for no date. Serials run from 1, with 0 for
 * text that is no accepted date.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/Datas.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

using namespace ledra;

namespace {
const char* const kChave = "06/2012-001";  // session in June 2012
// As wide as DD/MM/YYYY, so a field without a date keeps its length.
const std::string kBrancos(10, ' ');
}  // namespace

TEST(ValidaData, CompletesWhatTheUserTyped) {
    // Two-digit years up to 30 fall in the 2000s and those from 31 on in the 1900s: 150330 is
    // 2030, 150331 is 1931. A month of 00 or 13 becomes the session's June and a day of 00 becomes
    // the 1st, so "abc", with no digits at all, ends as 01/06/2012.
    struct Caso {
        const char* digitado;
        std::string esperado;
    } casos[] = {
        {"15032024", "15/03/2024"},  {"150324", "15/03/2024"},   {"15/03/24", "15/03/2024"},
        {" 15.03.2024 ", "15/03/2024"}, {"1503", "15/03/2012"},  {"150330", "15/03/2030"},
        {"150331", "15/03/1931"},    {"150399", "15/03/1999"},   {"1503995", "15/03/1995"},
        {"00032024", "01/03/2024"},  {"15002024", "15/06/2024"}, {"15132024", "15/06/2024"},
        {"31122499", "31/12/2499"},  {"abc", "01/06/2012"},      {"29022024", "29/02/2024"},
        {"01011900", "01/01/1900"},  {"31121899", "31/12/1899"},
    };
    ServicoMensagensRoteiro mensagens;
    for (const auto& c : casos) {
        std::string t = c.digitado;
        ValidaData(t, true, kChave, &mensagens);
        EXPECT_EQ(t, c.esperado) << c.digitado;
    }
    // One service serves all rows, so this proves that no completion showed a message.
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST(ValidaData, RefusedDateBecomesBlanksWithMessage215OnRequest) {
    // Two of these are days missing from the calendar; the other two lie just outside the accepted
    // range, one day after 31/12/2499 and one day before 31/12/1899.
    for (const char* digitado : {"31022024", "01012500", "29022023", "30121899"}) {
        ServicoMensagensRoteiro mensagens;
        std::string t = digitado;
        ValidaData(t, true, kChave, &mensagens);
        EXPECT_EQ(t, kBrancos) << digitado;
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{215}) << digitado;
        EXPECT_EQ(mensagens.chamadas[0].textos, (std::vector<std::string>{"", "", ""}));

        // A second service, because the first still holds the 215 from the call before.
        ServicoMensagensRoteiro calado;
        t = digitado;
        ValidaData(t, false, kChave, &calado);
        EXPECT_EQ(t, kBrancos);
        EXPECT_TRUE(calado.chamadas.empty());
    }
    std::string t = "31022024";
    ValidaData(t, true, kChave, nullptr);  // no service: the blank text alone tells
    EXPECT_EQ(t, kBrancos);
}

TEST(ValidaData, EmptyTextGivesBlanksWithoutMessage) {
    // Separators alone count as nothing typed. Letters do not: "abc" is completed to the first of
    // the session's month.
    for (const char* digitado : {"", "   ", "//", " - "}) {
        ServicoMensagensRoteiro mensagens;
        std::string t = digitado;
        ValidaData(t, true, kChave, &mensagens);
        EXPECT_EQ(t, kBrancos);
        EXPECT_TRUE(mensagens.chamadas.empty());
    }
}

TEST(ValidaData, TakesKeyAndMessagesFromTheSession) {
    Sessao sessao;
    ServicoMensagensRoteiro mensagens;
    sessao.Mensagens = &mensagens;
    // The key gives November 2023. "0501" lacks only the year, and month 13 in "05132023" is
    // replaced by 11. A day of 32 has no such replacement and is refused.
    sessao.PreferenciasUsuario[1] = "11/2023-004";
    std::string t = "0501";
    ValidaData(t, true, sessao);
    EXPECT_EQ(t, "05/01/2023");
    t = "05132023";
    ValidaData(t, true, sessao);
    EXPECT_EQ(t, "05/11/2023");
    t = "32012023";
    ValidaData(t, true, sessao);
    EXPECT_EQ(t, kBrancos);
    EXPECT_TRUE(mensagens.Mostrou(215));
}

// A register's date row: a day or a month typed that no date has is refused with 215 (the plain
// completion would put the session's month, or the 1st, in its place), and so is a day, a month or
// a year holding anything but digits (the leading numbers of its parts would make another date of
// it: "1o/05/2025" the 1st of May, "abc" the session's month); a partial date typed in digits is
// still completed from the session, and a date the calendar lacks is refused as before.
TEST(ValidaDataDigitada, RefusesADayOrMonthNoDateHasAndCompletesPartialDates) {
    Sessao sessao;
    ServicoMensagensRoteiro mensagens;
    sessao.Mensagens = &mensagens;
    sessao.PreferenciasUsuario[1] = "11/2023-004";
    // Missing parts are still filled in: "15" takes month and year from the session and "151"
    // reads as January. A part that was typed must be valid as it stands, so "1513" is refused for
    // its month 13, where ValidaData would put the session's month.
    struct Caso {
        const char* digitado;
        std::string esperado;  // blanks: refused with 215
    } casos[] = {
        {"15/13/2025", kBrancos}, {"15132025", kBrancos},   {"15/00/2025", kBrancos}, {"00/05/2025", kBrancos},
        {"1513", kBrancos},       {"15/5/2025", kBrancos},  {"abcd", kBrancos},       {"31/02/2025", kBrancos},
        {"32/01/2025", kBrancos}, {"15/12/2025", "15/12/2025"}, {"1505", "15/05/2023"}, {"15", "15/11/2023"},
        {"151", "15/01/2023"},    {"150525", "15/05/2025"}, {" 01.01.2024 ", "01/01/2024"},
        {"1o/05/2025", kBrancos}, {"abc", kBrancos},        {"a", kBrancos},          {"15/O5/2025", kBrancos},
        {"15/05/2o25", kBrancos}, {"15/05/2025x", kBrancos}, {"15 05", kBrancos},     {"1º/05/2025", kBrancos},
        // a year of more than four digits or of zeros, a day of zero in a date of one to three
        // digits: no date, where the completion would make another one of them
        {"15/05/20255", kBrancos}, {"150520255", kBrancos}, {"15/05/0000", kBrancos}, {"15/05/000", kBrancos},
        {"0", kBrancos},           {"00", kBrancos},        {"000", kBrancos},        {"001", kBrancos},
        // still completed: a short year of zeros, a day typed alone
        {"15/05/00", "15/05/2000"}, {"150500", "15/05/2000"}, {"5", "05/11/2023"}, {"01", "01/11/2023"},
        {"15/05/0025", "15/05/2025"},
    };
    for (const auto& c : casos) {
        // The service is shared by the rows, so a 215 from an earlier row would otherwise be
        // counted again.
        mensagens.Limpa();
        std::string t = c.digitado;
        ValidaDataDigitada(t, sessao);
        EXPECT_EQ(t, c.esperado) << c.digitado;
        if (c.esperado == kBrancos) EXPECT_EQ(mensagens.Numeros(), std::vector<int>{215}) << c.digitado;
        else EXPECT_TRUE(mensagens.chamadas.empty()) << c.digitado;
    }
    // nothing typed: no date, without a word
    mensagens.Limpa();
    std::string t = "  ";
    ValidaDataDigitada(t, sessao);
    // The text is the same as after a refusal; only the absence of a message tells the two apart.
    EXPECT_EQ(t, kBrancos);
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// Day and month may have one digit, but the year needs four and the separators must be slashes. 0
// means refused, so 30/12/1899, the day before serial 1, cannot be told from a bad text.
// 29/02/1900 is refused because 1900 was no leap year.
TEST(DataSerial, AcceptsDayMonthYearOnly) {
    struct Caso {
        const char* texto;
        long serial;
    } casos[] = {
        {"31/12/1899", 1},     {"15/03/2024", 45366},  {"31/12/2499", 219147}, {"01/01/2500", 0},
        {"", 0},               {"30/12/1899", 0},      {"01/01/1800", 0},      {" 15/03/2024 ", 45366},
        {"5/3/2024", 45356},   {"29/02/2024", 45351},  {"29/02/2023", 0},      {"29/02/1900", 0},
        {"29/02/2000", 36585}, {"03/15/2024", 0},      {"15-03-2024", 0},      {"15/03/24", 0},
        {"2024/03/15", 0},     {"15/03/2024x", 0},     {"1a/03/2024", 0},      {"15/mar/2024", 0},
        {"00/03/2024", 0},     {"15/00/2024", 0},      {"32/01/2024", 0},      {"//", 0},
        {"          ", 0},     {"15/03/-024", 0},      {"015/03/2024", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(DataSerial(c.texto), c.serial) << '"' << c.texto << '"';
}

TEST(DataDeSerial, WritesDDMMYYYY) {
    EXPECT_EQ(DataDeSerial(1), "31/12/1899");
    EXPECT_EQ(DataDeSerial(45366), "15/03/2024");
    EXPECT_EQ(DataDeSerial(219147), "31/12/2499");
    EXPECT_EQ(DataDeSerial(0), "");
    EXPECT_EQ(DataDeSerial(-5), "");
    // Writing goes up to the year 9999, far past the last date that DataSerial accepts.
    EXPECT_EQ(DataDeSerial(2958465), "31/12/9999");
    EXPECT_EQ(DataDeSerial(2958466), "");
    // The round trip stops at the last accepted serial, since DataSerial would answer 0 beyond it.
    // ASSERT ends the loop at the first mismatch instead of reporting every later one.
    for (long s = 1; s <= kUltimoSerialAceito; ++s) ASSERT_EQ(DataSerial(DataDeSerial(s)), s) << s;
}

TEST(UltimoDiaMes, ReadsMonthAndYearByLength) {
    // The length decides the layout: 6 is MMYYYY, 7 is MM/YYYY, 8 is YYYYMMDD and 10 is
    // DD/MM/YYYY. The day is not looked at, so "20241131" gives 30 and "xx/02/2024" gives 29. A
    // bad month in a known layout gives 0, while any other length throws.
    struct Caso {
        const char* texto;
        int dia;
    } casos[] = {
        {"022024", 29},     {"022023", 28},      {"02/2023", 28},    {"02/2024", 29},      {"20240415", 30},
        {"15/02/2000", 29}, {"15/02/1900", 28},  {"13/2024", 0},     {"00/2024", 0},       {"012024", 31},
        {"04/2024", 30},    {"12/2024", 31},     {"20241131", 30},   {"xx/02/2024", 29},   {"ab2024", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(UltimoDiaMes(c.texto), c.dia) << c.texto;
    EXPECT_THROW(UltimoDiaMes("2024"), std::invalid_argument);
    EXPECT_THROW(UltimoDiaMes(""), std::invalid_argument);
    EXPECT_THROW(UltimoDiaMes("15/02/20244"), std::invalid_argument);
}

TEST(AnoBissexto, GregorianRule) {
    EXPECT_TRUE(AnoBissexto(2000));
    EXPECT_TRUE(AnoBissexto(2024));
    // 1900 and 2100 divide by 100 but not by 400; 2000 divides by both and stays a leap year.
    EXPECT_FALSE(AnoBissexto(1900));
    EXPECT_FALSE(AnoBissexto(2100));
    EXPECT_FALSE(AnoBissexto(2023));
}

TEST(NomeMes, PaddedAndCut) {
    // Width 3 gives capitals, and width 9 keeps the name's own case and pads it with blanks. Month
    // 0 is allowed and gives only blanks; numbers outside 0 to 12 throw.
    EXPECT_EQ(NomeMes(3, 3), "MAR");
    EXPECT_EQ(NomeMes(3, 9), "Março    ");
    EXPECT_EQ(NomeMes(9, 9), "Setembro ");
    EXPECT_EQ(NomeMes(2, 9), "Fevereiro");
    EXPECT_EQ(NomeMes(0, 9), std::string(9, ' '));
    EXPECT_THROW(NomeMes(13, 3), std::out_of_range);
    EXPECT_THROW(NomeMes(-1, 3), std::out_of_range);
    // Thirteen places let the month number serve as the index, with place 0 for no month.
    std::array<std::string, 13> nomes{};
    nomes[4] = "abril";
    EXPECT_EQ(NomeMes(4, 3), "ABR");
    EXPECT_EQ(NomeMes(4, 9, &nomes), "abril    ");
    EXPECT_EQ(NomeMes(4, 3, &nomes), "ABR");
}

TEST(DataExtenso, DayMonthNameAndYear) {
    EXPECT_EQ(DataExtenso("05/03/2024"), "5 de março de 2024");
    EXPECT_EQ(DataExtenso("31/12/2499"), "31 de dezembro de 2499");
    // The L suffix selects the overload that takes a serial instead of a text.
    EXPECT_EQ(DataExtenso(45366L), "15 de março de 2024");
    // Text that is no date comes back as it is, only trimmed.
    EXPECT_EQ(DataExtenso("  sem data "), "sem data");
    EXPECT_EQ(DataExtenso(0L), "");
}

TEST(DiaSemana, ProperCaseCutAtTheHyphen) {
    // The seven dates cover each weekday once. The short form ends at the hyphen, so Saturday and
    // Sunday, which have none, read the same both ways.
    struct Caso {
        const char* data;
        const char* curto;
        const char* inteiro;
    } casos[] = {
        {"17/03/2024", "Domingo", "Domingo"}, {"18/03/2024", "Segunda", "Segunda-feira"},
        {"19/03/2024", "Terça", "Terça-feira"}, {"20/03/2024", "Quarta", "Quarta-feira"},
        {"21/03/2024", "Quinta", "Quinta-feira"}, {"15/03/2024", "Sexta", "Sexta-feira"},
        {"16/03/2024", "Sábado", "Sábado"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(DiaSemana(c.data, false), c.curto);
        EXPECT_EQ(DiaSemana(c.data, true), c.inteiro);
    }
    EXPECT_EQ(DiaSemana("31/02/2024", true), "");
}
