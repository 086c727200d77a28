/*
 * Tests the company register from loading to saving. CarregaEmpresa fills a ValoresEmpresa indexed
 * by window line, TrataFimEdicaoEmpresa normalises or refuses the text typed on one line, and
 * GravaEmpresa writes the lines to two tables, TabEmpresas and TabFontes, as one unit. The fixture
 * loads the values before each of its tests, and the tests then change lines and read the stored
 * fields back through the session's own tables. The session also carries state that edits and
 * saves change, such as the company name. The last two tests check rules that need no open
 * company.
 */
#include <gtest/gtest.h>

#include "core/Datas.h"
#include "data/CatalogoTabelas.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "registry/CadastroEmpresa.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra::teste {
namespace {

using namespace cadastro;

// Opens the company and loads its lines into valores, so a test that saves changes just the lines
// it names and sends the rest back as they were read.
class CadastroEmpresaTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        sessao->PreferenciasUsuario[1] = "03/2024-007";
        ASSERT_TRUE(CarregaEmpresa(*sessao, valores));
    }
    // Reads the stored field and not the loaded copy, which is how the tests tell a real write
    // from a changed line. It moves the session's shared TabEmpresas cursor and its index, and
    // expects the record of kEmpresa to exist.
    db::Valor CampoEmpresa(const char* nome) {
        db::Tabela& t = *sessao->TabEmpresas;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(kEmpresa)});
        return t.Campo(nome);
    }
    db::Valor CampoFonte(const char* nome) {
        db::Tabela& t = *sessao->TabFontes;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(kEmpresa)});
        return t.Campo(nome);
    }
    // TrataFimEdicaoEmpresa rewrites its text argument in place, so the text is taken by value and
    // the rewritten copy returned. The accept or refuse result is dropped here; a refused text
    // would show up as "antes".
    std::string Fim(int linha, std::string digitado, const std::string& anterior = "antes") {
        TrataFimEdicaoEmpresa(*sessao, linha, digitado, anterior);
        return digitado;
    }
    ValoresEmpresa valores;
};

TEST_F(CadastroEmpresaTeste, CarregaOsValoresComoAJanelaMostra) {
    EXPECT_EQ(valores[1], "7");
    EXPECT_EQ(valores[LINHA_NOME], "Empresa Sete Comércio Ltda");
    EXPECT_EQ(valores[LINHA_DATA_REGISTRO], "");
    // The expected text is built from the stored number, so the test does not depend on the sample
    // data. The "00000" format pads to five digits: 12 shows as 00012.
    EXPECT_EQ(valores[LINHA_LIVRO], Format(static_cast<double>(CampoFonte("NumeroLivro").ComoLong()), "00000"));
    EXPECT_EQ(valores[LINHA_FOLHA], Format(static_cast<double>(CampoFonte("NumeroFolha").ComoLong()), "00000"));
    EXPECT_EQ(valores[LINHA_LIVRO].size(), 5u);
    EXPECT_EQ(valores[LINHA_PARTICIPANTE], "Não");
    EXPECT_EQ(LegendaLinhaEmpresa(4), "Razão Social (F3=Nome80)");
    EXPECT_EQ(LegendaLinhaEmpresa(38), "Escrituração Auxiliar");
}

TEST_F(CadastroEmpresaTeste, EmpresaAusenteMostra202) {
    sessao->FonteAtual = 99;
    ValoresEmpresa v;
    EXPECT_FALSE(CarregaEmpresa(*sessao, v));
    EXPECT_TRUE(mensagens.Mostrou(202));
}

TEST_F(CadastroEmpresaTeste, FimDeEdicaoPorLinha) {
    struct Caso {
        int linha;
        std::string digitado, esperado;
    } casos[] = {
        {2, "abcdefg", "ABCDE"},
        {5, "   ", " "},
        {5, "'Rua A  ", "Rua A"},
        {LINHA_UF, "ba - Bahia", "BA"},
        {LINHA_PARTICIPANTE, "n", "Não"},
        {LINHA_PARTICIPANTE, "sim", "Sim"},
        {LINHA_AUXILIAR, "x", "Não"},
        {LINHA_AUXILIAR, "S", "Sim"},
        {LINHA_LIVRO, "12", "12"},
        {LINHA_DATA_REGISTRO, "", ""},
        {LINHA_DATA_REGISTRO, "15/03/24", "15/03/2024"},
        {LINHA_DATA_REGISTRO, "1503", "15/03/2024"},
        // a CEP keeps its eight digits
        {LINHA_CEP, "36010-010", "36010010"},
        {LINHA_CEP, "  ", " "},
    };
    for (const Caso& c : casos) EXPECT_EQ(Fim(c.linha, c.digitado), c.esperado) << c.linha << " " << c.digitado;
}

TEST_F(CadastroEmpresaTeste, TextosCortadosAoTamanhoDoCampo) {
    const db::DefTabela* emp = db::CatalogoTabelas(db::CAT_EMPRESAS);
    // The limit comes from the table catalogue, so the test follows the field if its size changes.
    // The text typed is ten characters too long.
    int tamanhoNome = emp->campos[3].tamanho;
    std::string longo(static_cast<size_t>(tamanhoNome + 10), 'a');
    EXPECT_EQ(texto::Comprimento(Fim(LINHA_NOME, longo)), static_cast<size_t>(tamanhoNome));
    // The session's name follows the edit at once, already cut, before anything is saved.
    EXPECT_EQ(sessao->NomeEmpresa, std::string(static_cast<size_t>(tamanhoNome), 'a'));
    std::string acentos(300, 'x');
    // In UTF-8 the "é" takes two bytes, so it replaces two of the x's and the text has 300 bytes
    // but 299 characters. The result is therefore measured with Comprimento and not with size().
    acentos.replace(0, 2, "é");
    EXPECT_EQ(texto::Comprimento(Fim(29, acentos)), 255u);
}

TEST_F(CadastroEmpresaTeste, CnpjFormatadoEAvisadoSemSerRecusado) {
    // The check digits are wrong: the weights 5, 4, 3, 2, 9 down to 2 over twelve ones add up to
    // 58, 58 mod 11 is 3, and the first digit would have to be 8. The number is still formatted
    // and kept, with message 94 as a warning.
    EXPECT_EQ(Fim(LINHA_CNPJ, "11111111111111"), "11.111.111/1111-11");
    EXPECT_TRUE(mensagens.Mostrou(94));
}

TEST_F(CadastroEmpresaTeste, DataInvalidaENumerosNaoNumericosMantemOValorAnterior) {
    // a date no calendar has: a day February lacks, and a month or a day typed that no date has
    // (which the completion of a partial date would take for the session's month or the 1st)
    // and a date with a letter in it, which would have become another date without a word
    for (const char* digitado : {"31/02/2024", "15/13/2025", "15/3/2024", "00/05/2024", "1o/05/2025", "abc"}) {
        mensagens.Limpa();
        std::string d = digitado;
        // A refusal has three parts: the result is false, the previous value is put back into the
        // argument, and exactly one message is shown.
        EXPECT_FALSE(TrataFimEdicaoEmpresa(*sessao, LINHA_DATA_REGISTRO, d, "01/01/2020")) << digitado;
        EXPECT_EQ(d, "01/01/2020");
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{215}) << digitado;
    }
    // a CEP that is none, as the participants' register refuses it; the company's address is in
    // Brazil, so a code with a letter (an O for a zero, a code from abroad) is none
    for (const char* digitado : {"3013", "36010-0100", "K1A 0B1 CANADA", "013101O0", "SW1A 1AA"}) {
        mensagens.Limpa();
        std::string c = digitado;
        EXPECT_FALSE(TrataFimEdicaoEmpresa(*sessao, LINHA_CEP, c, "36010010")) << digitado;
        EXPECT_EQ(c, "36010010");
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{5595}) << digitado;
        // The message must quote what the user typed, not the previous value that has already
        // replaced it in the argument.
        EXPECT_EQ(mensagens.chamadas[0].textos.at(0), digitado);
    }
    // 40000 has five digits and so would fit the display format; it is refused because the
    // accepted range ends below it. The single space shows that a blank is no number here,
    // although other lines accept it.
    for (std::string n : {"12a", "-3", "40000", " ", "1.5"}) {
        std::string t = n;
        EXPECT_FALSE(TrataFimEdicaoEmpresa(*sessao, LINHA_FOLHA, t, "00007")) << n;
        EXPECT_EQ(t, "00007");
    }
}

TEST_F(CadastroEmpresaTeste, GravaAsDuasTabelasERelêOMesmo) {
    valores[2] = "ABC";
    valores[5] = " ";
    // This goes straight to GravaEmpresa without the end-of-edit step, so the save itself has to
    // reduce the text to BA.
    valores[LINHA_UF] = "BA - Bahia";
    valores[29] = "Titular";
    valores[LINHA_DATA_REGISTRO] = "15/03/2024";
    valores[LINHA_LIVRO] = "12";
    valores[LINHA_FOLHA] = "00034";
    valores[LINHA_PARTICIPANTE] = "Sim";
    std::string erro;
    ASSERT_EQ(GravaEmpresa(*sessao, valores, erro), ResultadoGravacao::Gravado) << erro;
    EXPECT_EQ(CampoEmpresa("CódigoLivre").ComoTexto(), "ABC");
    EXPECT_EQ(CampoEmpresa("Logradouro").ComoTexto(), " ");
    EXPECT_EQ(CampoEmpresa("UF").ComoTexto(), "BA");
    EXPECT_EQ(CampoFonte("NomeTitular").ComoTexto(), "Titular");
    // The date is stored as a day serial, and Sim and Não as S and N; the window texts never reach
    // the fields.
    EXPECT_EQ(CampoFonte("DataRegistro").ComoLong(), DataSerial("15/03/2024"));
    EXPECT_EQ(CampoFonte("NumeroLivro").ComoLong(), 12);
    EXPECT_EQ(CampoFonte("NumeroFolha").ComoLong(), 34);
    EXPECT_EQ(CampoFonte("PossuiParticipante").ComoTexto(), "S");
    EXPECT_EQ(CampoFonte("EscrituracaoAuxiliar").ComoTexto(), "N");
    EXPECT_TRUE(sessao->PossuiParticipante);

    // A fresh set of lines is loaded, so the values compared come from the tables and not from
    // what was typed. The book number typed as 12 returns as 00012.
    ValoresEmpresa relidos;
    ASSERT_TRUE(CarregaEmpresa(*sessao, relidos));
    EXPECT_EQ(relidos[LINHA_UF], "BA");
    EXPECT_EQ(relidos[LINHA_DATA_REGISTRO], "15/03/2024");
    EXPECT_EQ(relidos[LINHA_LIVRO], "00012");
    EXPECT_EQ(relidos[LINHA_PARTICIPANTE], "Sim");

    // An empty date is stored as serial 0, and loading shows no date as an empty text.
    relidos[LINHA_DATA_REGISTRO] = "";
    ASSERT_EQ(GravaEmpresa(*sessao, relidos, erro), ResultadoGravacao::Gravado);
    EXPECT_EQ(CampoFonte("DataRegistro").ComoLong(), 0);
}

TEST_F(CadastroEmpresaTeste, FalhaNosParametrosNaoGravaNemAEmpresa) {
    valores[2] = "NOVO";
    // With the parameters table closed, half of the save cannot be done. The company code must
    // then keep its old value and the transaction level must be back at 0, or the two tables would
    // disagree.
    sessao->TabFontes->Fecha();
    std::string erro;
    EXPECT_EQ(GravaEmpresa(*sessao, valores, erro), ResultadoGravacao::Falhou);
    EXPECT_FALSE(erro.empty());
    EXPECT_NE(CampoEmpresa("CódigoLivre").ComoTexto(), "NOVO");
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
}

TEST_F(CadastroEmpresaTeste, ParametrosAusentesMostram112ENadaGravam) {
    valores[2] = "NOVO";
    // An open but empty table is a different outcome from a closed one: SemRegistro with message
    // 112 instead of Falhou with an error text. The company record is left alone in both.
    Esvazia(*sessao->TabFontes);
    std::string erro;
    EXPECT_EQ(GravaEmpresa(*sessao, valores, erro), ResultadoGravacao::SemRegistro);
    EXPECT_TRUE(mensagens.Mostrou(112));
    EXPECT_NE(CampoEmpresa("CódigoLivre").ComoTexto(), "NOVO");
}

TEST_F(CadastroEmpresaTeste, NomeDaSessaoVoltaAoGravado) {
    std::string nome = "Outro Nome";
    TrataFimEdicaoEmpresa(*sessao, LINHA_NOME, nome, valores[LINHA_NOME]);
    EXPECT_EQ(sessao->NomeEmpresa, "Outro Nome");
    // The edit changed the session's name and nothing was saved, so the stored name is still the
    // old one and can be brought back.
    RestauraNomeEmpresa(*sessao);
    EXPECT_EQ(sessao->NomeEmpresa, "Empresa Sete Comércio Ltda");
}

TEST_F(CadastroEmpresaTeste, Nome80GravadoSoQuandoMuda) {
    sessao->RazaoSocial80 = "Empresa Sete Comércio Ltda";
    // One answer for each call below: the current name with trailing spaces, which counts as
    // unchanged, then an empty text, then a new name. Only the third is written.
    mensagens.textosDigitados = {"Empresa Sete Comércio Ltda  ", "", "Empresa Sete Comércio e Serviços Ltda"};
    EXPECT_FALSE(EditaNome80(*sessao));
    EXPECT_FALSE(EditaNome80(*sessao));
    // The field may be Null or hold an earlier name at this point; what matters is that the new
    // name has not arrived yet.
    EXPECT_TRUE(CampoEmpresa("Nome80").Nulo() || CampoEmpresa("Nome80").ComoTexto() != "Empresa Sete Comércio e Serviços Ltda");
    EXPECT_TRUE(EditaNome80(*sessao));
    EXPECT_EQ(CampoEmpresa("Nome80").ComoTexto(), "Empresa Sete Comércio e Serviços Ltda");
    EXPECT_EQ(sessao->RazaoSocial80, "Empresa Sete Comércio e Serviços Ltda");
}

TEST(CadastroEmpresaRegras, EnderecosAbertos) {
    struct Caso {
        int linha;
        const char* valor;
        const char* esperado;
    } casos[] = {
        {LINHA_INTERNET, " www.ledra.com.br ", "http://www.ledra.com.br"},
        {LINHA_INTERNET, "https://ledra.com.br/a", "https://ledra.com.br/a"},
        {LINHA_INTERNET, "HTTP://ledra.com.br", "HTTP://ledra.com.br"},
        {LINHA_INTERNET, "ledra.com.br:8080/x", "http://ledra.com.br:8080/x"},
        {LINHA_INTERNET, "", ""},
        {LINHA_INTERNET, "file:///etc/passwd", ""},
        {LINHA_INTERNET, "javascript:alert(1)", ""},
        {LINHA_INTERNET, "a.com\" & calc", ""},
        {LINHA_INTERNET, "http://", ""},
        {LINHA_EMAIL, "contato@ledra.com.br", "mailto:contato@ledra.com.br"},
        {LINHA_EMAIL, "mailto:contato@ledra.com.br", "mailto:contato@ledra.com.br"},
        {LINHA_EMAIL, "sem arroba", ""},
        {LINHA_EMAIL, "a@b.com?attach=x:y", ""},
        {5, "www.ledra.com.br", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(EnderecoParaAbrir(c.linha, c.valor), c.esperado) << c.valor;
}

TEST(CadastroEmpresaRegras, LinhasEInicio) {
    EXPECT_EQ(LinhaInicialEmpresa(0), 2);
    EXPECT_EQ(LinhaInicialEmpresa(1), 2);
    EXPECT_EQ(LinhaInicialEmpresa(17), 17);
    EXPECT_EQ(LinhaInicialEmpresa(50), 38);
    for (int l : {1, 11, 28, 39}) EXPECT_FALSE(LinhaDigitavel(l)) << l;
    for (int l : {2, 4, 27, 29, 34, 38}) EXPECT_TRUE(LinhaDigitavel(l)) << l;
    EXPECT_TRUE(LinhaConverteCaixa(33));
    EXPECT_FALSE(LinhaConverteCaixa(28));
    EXPECT_FALSE(LinhaConverteCaixa(34));
    EXPECT_EQ(AlternaSimNao("Sim"), "Não");
    EXPECT_EQ(AlternaSimNao("Não"), "Sim");
}

}  // namespace
}  // namespace ledra::teste
