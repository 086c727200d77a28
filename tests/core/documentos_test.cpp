/*
 * Checks what the CNPJ and CPF field routines make of a typed text, and the plain yes or no given
 * on a number. A table of cases drives one parameterised body: the case picks the routine, the
 * routine rewrites a copy of the typed text in place, and the text and the recorded messages are
 * compared with the expected ones. The yes-or-no table at the end uses no message service and is
 * stricter than the fields: 111.111.111-11 passes in a field and is refused there, as is an empty
 * text.
 */
#include "core/Documentos.h"
#include "platform/messages/ServicoMensagens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ledra {
namespace {

// The texts are compared as a whole vector, so the ones a message leaves unused must still be
// listed as empty strings.
struct MensagemEsperada {
    int numero;
    std::vector<std::string> textos;
};

struct CasoDocumento {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores, as gtest demands.
    const char* nome;
    bool campoCNPJ;  // which routine the field calls
    std::string digitado;
    std::string depois;  // the field's text after the routine
    // Compared in order and in number; an empty list means the routine must stay silent.
    std::vector<MensagemEsperada> mensagens;
};

// gtest finds this by the argument's namespace, so it has to stay beside the struct; without it a
// failing case would be printed as raw bytes.
void PrintTo(const CasoDocumento& c, std::ostream* os) { *os << c.nome; }

class DocumentosTest : public ::testing::TestWithParam<CasoDocumento> {};

TEST_P(DocumentosTest, FormaDoCampoEMensagens) {
    const CasoDocumento& c = GetParam();
    ServicoMensagensRoteiro mensagens;
    // The routine writes into its argument while the case is const, hence the copy.
    std::string texto = c.digitado;
    if (c.campoCNPJ)
        ValidaCNPJ(mensagens, texto);
    else
        ValidaCPF(mensagens, texto);

    EXPECT_EQ(texto, c.depois);
    // An ASSERT, because the loop below indexes the recorded messages by the expected count and
    // would read past the end of a shorter list.
    ASSERT_EQ(mensagens.chamadas.size(), c.mensagens.size());
    for (std::size_t i = 0; i < c.mensagens.size(); ++i) {
        EXPECT_EQ(mensagens.chamadas[i].numero, c.mensagens[i].numero);
        EXPECT_EQ(mensagens.chamadas[i].textos, c.mensagens[i].textos);
    }
}

// The first text names the kind of document the number was judged as. A CNPJ field gives this one
// for 13 or 15 digits, but with exactly eleven digits its messages speak of a CPF.
const MensagemEsperada CNPJInvalido{86, {"CNPJ", "", ""}};
const MensagemEsperada CPFInvalido{86, {"CPF", "", ""}};

// Expected digits follow the public modulo 11 rule. For 100.000.001-08 the weights 10 to 2 give 10
// + 2 = 12, remainder 1, and 11 - 1 = 10 is written as 0; the weights 11 to 2 then give 11 + 3 =
// 14, remainder 3, so the second digit is 8.
INSTANTIATE_TEST_SUITE_P(
    Casos, DocumentosTest,
    ::testing::Values(
        // Empty fields are accepted silently and left as they are.
        CasoDocumento{"CnpjVazio", true, "", "", {}},
        CasoDocumento{"CnpjSoBrancosEPontuacao", true, "  ./- ", "  ./- ", {}},
        CasoDocumento{"CpfVazio", false, "   ", "   ", {}},

        // Display form, typed with or without punctuation and blanks around.
        CasoDocumento{"CnpjZeros", true, "00000000000000", "00.000.000/0000-00", {}},
        CasoDocumento{"CnpjCertoSemPontuacao", true, " 11222333000181 ", "11.222.333/0001-81", {}},
        CasoDocumento{"CnpjCertoComPontuacao", true, "  12.345.678/0001-95", "12.345.678/0001-95", {}},
        CasoDocumento{"CnpjPontuacaoFora", true, "1.2345678000-195", "12.345.678/0001-95", {}},

        // Wrong check digits: the field keeps the typed digits, the message names the right ones.
        CasoDocumento{"CnpjUns", true, "11111111111111", "11.111.111/1111-11",
                      {{94, {"CNPJ", "11.111.111/1111-11", "11.111.111/1111-80"}}}},
        CasoDocumento{"CnpjSoSegundoErrado", true, "11.222.333/0001-82", "11.222.333/0001-82",
                      {{94, {"CNPJ", "11.222.333/0001-82", "11.222.333/0001-81"}}}},
        CasoDocumento{"CnpjSoPrimeiroErrado", true, "12345678000105", "12.345.678/0001-05",
                      {{94, {"CNPJ", "12.345.678/0001-05", "12.345.678/0001-95"}}}},

        // Wrong length or a character that is not a digit: message 86, text as typed.
        CasoDocumento{"Cnpj13Digitos", true, "1122233300018", "1122233300018", {CNPJInvalido}},
        CasoDocumento{"Cnpj15Digitos", true, "112223330001810", "112223330001810", {CNPJInvalido}},
        CasoDocumento{"CnpjComLetra", true, "11.222.333/000A-81", "11.222.333/000A-81", {CNPJInvalido}},
        CasoDocumento{"CnpjBrancoInterno", true, "12 345", "12 345", {CNPJInvalido}},
        CasoDocumento{"CnpjAcentuado", true, "1122233300018é", "1122233300018é", {CNPJInvalido}},

        // Eleven digits in a CNPJ field are a CPF.
        CasoDocumento{"CnpjComCpfFormatado", true, "111.111.111-11", "111.111.111-11", {}},
        CasoDocumento{"CnpjComCpf", true, "11111111111", "111.111.111-11", {}},
        CasoDocumento{"CnpjComCpfErrado", true, "11111111112", "111.111.111-12",
                      {{94, {"CPF", "111.111.111-12", "111.111.111-11"}}}},

        // CPF.
        CasoDocumento{"CpfCerto", false, " 52998224725", "529.982.247-25", {}},
        CasoDocumento{"CpfRestoDezDaZero", false, "100.000.001-08", "100.000.001-08", {}},
        CasoDocumento{"CpfUnsErrado", false, "11111111112", "111.111.111-12",
                      {{94, {"CPF", "111.111.111-12", "111.111.111-11"}}}},
        CasoDocumento{"CpfPrimeiroErrado", false, "529.982.247-35", "529.982.247-35",
                      {{94, {"CPF", "529.982.247-35", "529.982.247-25"}}}},
        CasoDocumento{"Cpf10Digitos", false, "1111111111", "1111111111", {CPFInvalido}},
        CasoDocumento{"CpfCom14Digitos", false, "11222333000181", "11222333000181", {CPFInvalido}},
        CasoDocumento{"CpfComLetra", false, "111.111.111-1X", "111.111.111-1X", {CPFInvalido}}),
    [](const ::testing::TestParamInfo<CasoDocumento>& info) { return std::string(info.param.nome); });

// The tax files' and the company registration's refusal: what the authority accepts as a number.
TEST(DocumentoFederalValido, SoNumerosQueAReceitaAceita) {
    // The repeated-digit rows are refused although their check digits work out: nine ones weigh
    // 54, remainder 10, digit 1, and the second digit comes to 1 the same way.
    const struct {
        const char* texto;
        bool valido;
    } casos[] = {
        {"529.982.247-25", true},       {"52998224725", true},       {" 11.222.333/0001-81 ", true},
        {"100.000.001-08", true},       {"", false},                 {"529.982.247-251", false},
        {"529.982.247-35", false},      {"11.222.333/0001-82", false}, {"111111111111111111111111", false},
        {"111.111.111-11", false},      {"00.000.000/0000-00", false}, {"000.000.000-00", false},
        {"11.222.333/000A-81", false},  {"1122233300018", false},
    };
    for (const auto& c : casos) EXPECT_EQ(DocumentoFederalValido(c.texto), c.valido) << c.texto;
}

}  // namespace
}  // namespace ledra
