// The import run: the field table, the amount readers, the file refusals, every rejection of a
// line, the copy as one transaction, and what the imported rows hold.
#include <chrono>
#include <random>
#include <thread>

#include "TransferenciaTeste.h"
#include "data/Abertura.h"
#include "data/TravaEscrita.h"
#include "data/Localiza.h"
#include "data/SomatoriasAno.h"
#include "platform/db/Conexao.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

// ---------------------------------------------------------------- model and readers

TEST(ModeloImportacaoTeste, CamposPosicoesConstantesEFaltantes) {
    // "010-019" cuts from character 10; a constant is padded to its length; a second column with
    // the same code is not used; a code in column 16 is never seen.
    std::vector<ColunaModeloImportacao> colunas(16);
    // The number in the code picks the slot: C001 lands in Campos[1]. The text "'010-019" gives
    // both the start, 10, and the width, 19 - 10 + 1 = 10, and its leading apostrophe is not part
    // of the number.
    colunas[0] = {"'010-019", "{C001}", 10, "", ""};
    // With a constant the position range counts for nothing: Inicio stays 0 and the two characters
    // of "AB" are filled with blanks to the column's width of 5.
    colunas[1] = {"'001-005", "{C002}", 5, "AB", ""};
    colunas[2] = {"'030-039", "{C001}", 10, "", ""};
    // Index 15 is the sixteenth column, so Campos[3] keeps a width of zero. The same model still
    // reports nothing missing, which shows that C003 is not among the fields a centre import
    // demands.
    colunas[15] = {"'001-005", "{C003}", 5, "", ""};
    ModeloImportacao m = MontaModeloImportacao(kImportaCentros, colunas);
    EXPECT_EQ(m.Campos[1].Inicio, 10);
    EXPECT_EQ(m.Campos[1].Tamanho, 10);
    EXPECT_EQ(m.Campos[2].Inicio, 0);
    EXPECT_EQ(m.Campos[2].Constante, "AB   ");
    EXPECT_EQ(m.Campos[3].Tamanho, 0);
    EXPECT_TRUE(m.Faltantes.empty());

    // P model without P005; T without T001 and T004; L with the debit account as a constant.
    EXPECT_EQ(Modelo(kImportaPlano, {{"{P002}", 1, 5}, {"{P003}", 6, 5}, {"{P006}", 11, 1}}).Faltantes,
              std::vector<std::string>{"P005 = Tipo da Conta (A/S)"});
    // T002 is given, so two of the three codes involved are left, and they are listed in the order
    // of their numbers. The texts are what the user reads in the refusal, so a change to a field's
    // wording has to be made here too.
    EXPECT_EQ(Modelo(kImportaCapas, {{"{T002}", 1, 5}}).Faltantes,
              (std::vector<std::string>{"T001 = Número do Lote", "T004 = Mês de incidência"}));
    ModeloImportacao l = Modelo(kImportaLancamentos, {{"{L016}", 1, 5, "1.1"}, {"{L019}", 6, 5}, {"{L022}", 11, 5},
                                                     {"{L025}", 16, 5}, {"{L028}", 21, 5}});
    EXPECT_EQ(l.Faltantes, std::vector<std::string>{"L019 = Histórico a Débito"});
    // The missing fields stand one per line between a fixed heading and a fixed closing sentence,
    // with blank lines around them. The search is for a part of the text, so words before the
    // heading do not matter here.
    EXPECT_NE(TextoCamposFaltantes(l).find("Campos obrigatórios para Importação:\n\nL019 = Histórico a Débito\n\nImportação cancelada."),
              std::string::npos);
    // G080 alone meets both history requirements and fills both fields.
    ModeloImportacao g = Modelo(kImportaLancamentos, {{"{L016}", 1, 5}, {"{G080}", 6, 5}, {"{L023}", 11, 5}, {"{L028}", 21, 5}});
    EXPECT_TRUE(g.Faltantes.empty());
    // Both history fields, 6 on the debit side and 9 on the credit side, start at the same
    // character, so one piece of the line is copied into both sides of the entry.
    EXPECT_EQ(g.Campos[6].Inicio, 6);
    EXPECT_EQ(g.Campos[9].Inicio, 6);
    // The code chosen for the credit account also says how the account is to be looked up. L023
    // gives 2, and the numbering test further down uses the same code to find the credit account
    // by its reduced code.
    EXPECT_EQ(g.IdentificadorCredito, 2);
}

// Reads amounts that carry exactly two decimals. A separator in the text must leave two digits
// after it, and without one the last two digits are the cents: "123456" is 1234,56 and "5" is
// 0,05. The rows pair each spelling with either its value or the message that refuses it.
TEST(ValoresImportacaoTeste, DuasCasasComLimite) {
    constexpr long long kValor = kCentavosMaiorValorLancamento, kSaldo = kCentavosMaiorSaldo;
    struct Caso {
        const char* texto;
        bool sinal;
        long long limite;
        int mensagem;  // 0: read
        double valor;
    };
    // 5182 is given for text that is not an amount and 5371 for an amount above the limit. Zeros
    // before a minus sign are padding, so "000000000-1230" is -12,30, while "1-230" has a digit
    // other than zero there and is refused. Leading zeros do not count towards the size either,
    // which is why the long "00000000000000000012,34" is read as 12,34.
    for (const Caso& c : std::vector<Caso>{{"1.234,56", false, kValor, 0, 1234.56},
                                           {"1234.56", false, kValor, 0, 1234.56},
                                           {"123456", false, kValor, 0, 1234.56},
                                           {"", false, kValor, 0, 0},
                                           {"5", false, kValor, 0, 0.05},
                                           {"  12345  ", false, kValor, 0, 123.45},
                                           {"12,5", false, kValor, 5182, 0},
                                           {"1.234", false, kValor, 5182, 0},
                                           {"12a4", false, kValor, 5182, 0},
                                           {"-1230", false, kValor, 5182, 0},
                                           {"000000000-1230", true, kSaldo, 0, -12.30},
                                           {"00000000-12.30", true, kSaldo, 0, -12.30},
                                           {"1-230", true, kSaldo, 5182, 0},
                                           {"12 34", false, kValor, 5182, 0},
                                           {"00000000000000000012,34", false, kValor, 0, 12.34},
                                           // an entry's value: at most 999.999.999.999,00
                                           {"999999999999,00", false, kValor, 0, 999999999999.0},
                                           {"999.999.999.999,01", false, kValor, 5371, 0},
                                           {"123456789012345,67", false, kValor, 5371, 0},
                                           {"1234567890123456,00", false, kValor, 5371, 0},
                                           {"1000000000000000000000100.00", false, kValor, 5371, 0},
                                           // an opening balance: 13 whole digits, either sign
                                           {"9999999999999,99", true, kSaldo, 0, 9999999999999.99},
                                           {"-9999999999999,99", true, kSaldo, 0, -9999999999999.99},
                                           {"10000000000000,00", true, kSaldo, 5371, 0},
                                           {"-10000000000000,00", true, kSaldo, 5371, 0},
                                           {"987654321098765,43", true, kSaldo, 5371, 0}}) {
        // The start value is one that no row expects. For the empty text the result must be 0, so
        // a reader that returned without writing the output would be caught here.
        double v = -1;
        const LeituraValor r = LeValor2Decimais(c.texto, c.sinal, c.limite, v);
        EXPECT_EQ(r.Mensagem, c.mensagem) << c.texto;
        if (c.mensagem == 0) { EXPECT_DOUBLE_EQ(v, c.valor) << c.texto; }
    }
    double v = 0;
    // A refused amount also brings back the limit, written out for the message. The digits
    // 1000000000000000 mean 10.000.000.000.000,00, which is above the entry limit and exactly one
    // cent above the balance limit, so the same text gives a different Texto for each limit.
    EXPECT_EQ(LeValor2Decimais("1000000000000000", false, kValor, v).Texto, "999.999.999.999,00");
    EXPECT_EQ(LeValor2Decimais("1000000000000000", true, kSaldo, v).Texto, "9.999.999.999.999,99");
    // Here the last five digits are decimals whatever the length: 1234567 / 100000 is 12,34567,
    // and the shorter "123" is filled up with zeros on the left to 0,00123.
    EXPECT_DOUBLE_EQ(ValorTexto5Decimais("1234567"), 12.34567);
    EXPECT_DOUBLE_EQ(ValorTexto5Decimais("123"), 0.00123);
    EXPECT_DOUBLE_EQ(ValorTexto5Decimais(""), 0);
}

// A centre amount is read whole or refused, never from part of its digits: with separators the
// last one marks the decimals and earlier ones group thousands; without, five implied decimals.
TEST(ValoresImportacaoTeste, CentroComMilharesLidoInteiroOuRecusado) {
    // One row runs the reader in one of its two modes. With opcao46 off the text is an amount with
    // free separators, and with it on a percentage, so the same "12,5" is 12,5 in one mode and
    // message 5370 in the other.
    struct Caso {
        const char* texto;
        bool opcao46;
        int mensagem;  // 0: read
        double valor;
    };
    for (const Caso& c : std::vector<Caso>{{"12,5", false, 0, 12.5},
                                           {"12.50", false, 0, 12.5},
                                           {"1250000", false, 0, 12.5},
                                           {"123", false, 0, 0.00123},
                                           {"1.000,00", false, 0, 1000},
                                           {"1.234,56", false, 0, 1234.56},
                                           {"12.345.678,90", false, 0, 12345678.9},
                                           {"1,234.56", false, 0, 1234.56},
                                           {" 1.234 , 5 ", false, 0, 1234.5},
                                           {"1.000", false, 0, 1},  // the last mark is the decimal one
                                           {"1.234,56789", false, 0, 1234.56789},
                                           {",5", false, 0, 0.5},
                                           {"0000000000000000000000012,5", false, 0, 12.5},
                                           {"", false, 0, 0},
                                           // separators that do not say which digits are decimals
                                           {"1,2,3", false, 5370, 0},
                                           {"1.234.567", false, 5370, 0},
                                           {"1.23,45", false, 5370, 0},
                                           {"1.2345,00", false, 5370, 0},
                                           {"1234.567,00", false, 5370, 0},
                                           {"1.234,567.00", false, 5370, 0},
                                           {"1,234.567,89", false, 5370, 0},
                                           {"1.,00", false, 5370, 0},
                                           {".1,00", false, 5370, 0},
                                           {"1.234,567891", false, 5370, 0},
                                           {",", false, 5370, 0},
                                           {"1x", false, 5182, 0},
                                           {"-5,00", false, 5182, 0},
                                           // at most an entry's largest value
                                           {"999.999.999.999,00", false, 0, 999999999999.0},
                                           {"99999999999900000", false, 0, 999999999999.0},
                                           {"999999999999,00001", false, 5371, 0},
                                           {"999999999999999.99", false, 5371, 0},
                                           {"1000000000000000,5", false, 5371, 0},
                                           {"1000000000000000000000100.00", false, 5371, 0},
                                           // option 46: per cent with "." as the only decimal mark
                                           {"33.5", true, 0, 33.5},
                                           {"40", true, 0, 40},
                                           {"33.12345", true, 0, 33.12345},
                                           {"12,5", true, 5370, 0},
                                           {"1.000.5", true, 5370, 0},
                                           {"33.123456", true, 5370, 0},
                                           {"1000000000000000", true, 5371, 0}}) {
        double v = -1;
        const LeituraValor r = LeValorCentroLancamento(c.texto, c.opcao46, v);
        EXPECT_EQ(r.Mensagem, c.mensagem) << c.texto;
        if (c.mensagem == 0) { EXPECT_DOUBLE_EQ(v, c.valor) << c.texto; }
        // Message 5370 needs a second text, because the number of the message does not tell which
        // of the separator rules the amount broke.
        if (c.mensagem == 5370) { EXPECT_FALSE(r.Texto2.empty()) << c.texto; }  // says what is wrong
    }
}

// ---------------------------------------------------------------- the file

TEST_F(TransferenciaTeste, ArquivoQueNaoEWindows1252ERecusadoSemNadaGravar) {
    // The row counts of the company's tables are taken before and after a run. Two equal results
    // are how the tests of this suite show that a refused run stored nothing, so the first count
    // must come before the import.
    const auto antes = Contagens();
    const std::string boa = Linha({{7, "01.004"}, {20, "Novo"}});
    // Three kinds of bytes give the file away: the UTF-8 byte order mark, a zero byte, and accents
    // written as two-byte UTF-8 sequences. The zero byte is built with the count constructor,
    // since a string made from a plain literal would end at it.
    for (const std::string& bytes : {std::string("\xEF\xBB\xBF") + boa + "\r\n", boa + std::string(1, '\0') + "\r\n",
                                     Linha({{7, "01.004"}, {20, "Ação"}}).substr(0, 7) + "A\xC3\xA7\xC3\xA3o\r\n"}) {
        mensagens.Limpa();
        ResultadoImportacao r = ImportaBytes(ModeloCentros(), bytes);
        EXPECT_EQ(r.Fim, FimImportacao::Recusado);
        ASSERT_FALSE(mensagens.chamadas.empty());
        // The file's refusal has to be the first message shown, and its first text names the file:
        // the runs write their files as importa1.txt, importa2.txt and so on, hence the search for
        // "importa".
        EXPECT_EQ(mensagens.chamadas.front().numero, 5180);
        EXPECT_NE(mensagens.chamadas.front().textos.at(0).find("importa"), std::string::npos);
    }
    EXPECT_EQ(Contagens(), antes);
    // A Windows-1252 accent, CR line ends and a final Ctrl-Z are read.
    ResultadoImportacao r = ImportaBytes(ModeloCentros(), Linha({{7, "01.004"}, {20, "Ação"}}) + "\r" +
                                                              Linha({{7, "01.005"}, {20, "B"}}) + "\r\x1A");
    EXPECT_EQ(r.Fim, FimImportacao::Importado);
    ASSERT_TRUE(LocalizaCentro(*sessao, "01.004", true));
    EXPECT_EQ(sessao->Fonte.TabCentros->Campo(CC::Descricao).ComoTexto(), "Ação");
    // A lone CR closes a line, and the Ctrl-Z after the last one is not counted as a third line.
    EXPECT_EQ(r.LinhasLidas, 2);
}

// The lines of a file read in blocks of every small size are those of the file read whole, the
// final Ctrl-Z dropped; line ends and UTF-8 sequences cut between two blocks included.
TEST_F(TransferenciaTeste, LeituraEmBlocosIgualALeituraInteira) {
    // Works out the expected lines from the whole content. Line ends at the tail are stepped over
    // only to find the Ctrl-Z, and they stay in the text. For "ab\x1A\r\n\r\n", fim goes from 7 to
    // 3, the byte at index 2 is taken out, and "ab\r\n\r\n" is what gets divided into lines. A
    // Ctrl-Z in the middle of the text is left alone.
    auto inteira = [](std::string bytes) {
        size_t fim = bytes.size();
        while (fim > 0 && (bytes[fim - 1] == '\r' || bytes[fim - 1] == '\n')) --fim;
        if (fim > 0 && bytes[fim - 1] == '\x1A') bytes.erase(fim - 1, 1);
        return texto::DivideLinhas(bytes);
    };
    // The contents cover the three kinds of line end, mixed and doubled, empty lines at the start
    // and at the end, a last line without an end, and a Ctrl-Z before, between and after line
    // ends.
    const std::vector<std::string> arquivos = {"",          "a",          "a\r\nb\r\n",     "a\rb\nc\r\n\r\nd",
                                               "\r\n\r\n",  "\n\r",        "abc\x1A",         "abc\r\n\x1A",
                                               "abc\r\x1A\n", "ab\x1A\r\n\r\n", "a\x1A b\r\n\x1A\r\n", "\x1A"};
    // A block of 1 puts a boundary between every two bytes, so a CR and its LF always arrive
    // apart. A block of 64 is longer than each of these files and reads it in one go.
    for (size_t bloco : {1, 2, 3, 5, 64}) {
        for (const std::string& bytes : arquivos) {
            const auto caminho = raiz.Base() / "blocos.txt";
            RaizTemporaria::GravaBytes(caminho, bytes);
            LeitorImportacao leitor(caminho, bloco);
            ASSERT_TRUE(leitor.Aberto());
            std::vector<std::string> linhas;
            // Proxima fills l and returns false at the end of the file, so the loop also shows
            // that reading comes to an end for the empty file.
            for (std::string l; leitor.Proxima(l);) linhas.push_back(l);
            EXPECT_EQ(linhas, inteira(bytes)) << ::testing::PrintToString(bytes) << " bloco " << bloco;
        }
    }
    // Encoding: valid UTF-8 with accents is refused however its sequences fall between blocks;
    // a Windows-1252 accent (not UTF-8) is read.
    for (size_t bloco : {1, 2, 3, 4, 7}) {
        const auto caminho = raiz.Base() / "codificacao.txt";
        // The lone 0xE7 would begin a three-byte sequence in UTF-8, but 0xC3 cannot continue it.
        // One such place means the file as a whole is not UTF-8, and the correct sequences after
        // it no longer count against it.
        RaizTemporaria::GravaBytes(caminho, "A\xE7\xC3\xA3o \xE2\x82\xAC \xF0\x9F\x98\x80 fim\r\n");
        EXPECT_EQ(VerificaArquivoImportacao(caminho, bloco), SituacaoArquivoImportacao::Lido) << bloco;  // 0xE7 is "ç" in 1252
        RaizTemporaria::GravaBytes(caminho, "A\xC3\xA7\xC3\xA3o \xE2\x82\xAC \xF0\x9F\x98\x80 fim\r\n");
        EXPECT_EQ(VerificaArquivoImportacao(caminho, bloco), SituacaoArquivoImportacao::Recusado) << bloco;
        // The file ends in the middle of a sequence. An unfinished sequence at the very end is not
        // valid UTF-8, so the file is read as Windows-1252, and this must hold also when the end
        // of the file falls exactly on a block boundary.
        RaizTemporaria::GravaBytes(caminho, "A\xC3\xA7\xC3");
        EXPECT_EQ(VerificaArquivoImportacao(caminho, bloco), SituacaoArquivoImportacao::Lido) << bloco;
    }
}

// A file rewritten while it is read: while it is checked, or while it is copied. Nothing is
// imported either way.
TEST_F(TransferenciaTeste, ArquivoAlteradoDuranteAImportacaoNadaImporta) {
    const auto antes = Contagens();
    // The path is fixed before the run because the callbacks rewrite the file from inside it. It
    // is the name Importa gives to its first file, and for this reason the file counter is set
    // back to 0 in each round.
    const std::string caminho = (raiz.Base() / "importa1.txt").string();
    const std::vector<std::string> linhas = {Linha({{7, "01.004"}, {20, "A"}}), Linha({{7, "01.005"}, {20, "B"}}),
                                             Linha({{7, "01.006"}, {20, "C"}})};
    const std::string encurtado = Linha({{7, "01.004"}, {20, "A"}}) + "\r\n";
    // Round 0 rewrites the file during the check, at the second call of Continua. Round 1 does it
    // during the copy, after the first record is written, so the rows already written have to be
    // taken back as well.
    for (int quando : {0, 1}) {
        arquivos = 0;
        mensagens.Limpa();
        ControleImportacao controle;
        long perguntas = 0;
        if (quando == 0)
            controle.Continua = [&] {
                if (++perguntas == 2) RaizTemporaria::GravaBytes(caminho, encurtado);
                return true;
            };
        else
            controle.AposGravacao = [&](long n) {
                if (n == 1) RaizTemporaria::GravaBytes(caminho, encurtado);
            };
        ResultadoImportacao r = Importa(ModeloCentros(), linhas, {}, &controle);
        EXPECT_EQ(r.Fim, FimImportacao::Alterado) << quando;
        EXPECT_TRUE(mensagens.Mostrou(5320)) << quando;
        // The question 1247 comes between the check and the copy. It must not appear when the
        // change is noticed in the check, and it must have been answered when the change happens
        // later.
        EXPECT_EQ(mensagens.Mostrou(1247), quando == 1) << quando;
        EXPECT_EQ(Contagens(), antes) << quando;
        // Gravados is 0 also in round 1, where a record had been written before the run stopped:
        // it tells what stayed in the company, not what was tried.
        EXPECT_EQ(r.Gravados, 0) << quando;
    }
}

// A rewrite that keeps the size and puts the modification time back, in place or as another file
// renamed over it: the entry would be stored with another account. The mark sees it.
TEST_F(TransferenciaTeste, ArquivoReescritoComMesmoTamanhoEHoraNadaImporta) {
    const std::vector<std::string> linhas = {LinhaLancamento("04", "10", "005", "1.1.1.01", "2.1.1.01", "10000"),
                                             LinhaLancamento("04", "11", "005", "1.1.1.01", "2.1.1.01", "20000")};
    const std::string outro = LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "10000") + "\r\n" + linhas[1] + "\r\n";
    for (bool renomeado : {false, true}) {
        SCOPED_TRACE(renomeado ? "outro arquivo renomeado" : "no lugar");
        const auto antes = Contagens();
        mensagens.Limpa();
        // Importa raises the counter and then names its file after it, so the next name has to be
        // worked out from arquivos + 1 before the call.
        const auto caminho = raiz.Base() / ("importa" + std::to_string(arquivos + 1) + ".txt");
        ControleImportacao controle;
        bool feito = false;
        controle.Continua = [&] {
            // Continua is called again and again during a run. The flag makes the exchange happen
            // at the first call, and the later ones just let the run go on.
            if (feito) return true;
            feito = true;
            // The time has to be read before the rewrite, since writing changes it. It is put back
            // afterwards with last_write_time, which sets the modification time and not the moment
            // of the last status change.
            const auto hora = std::filesystem::last_write_time(caminho);
            // the status-change clock moves in ticks of a few milliseconds
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (renomeado) {
                const auto novo = raiz.Base() / "novo.txt";
                RaizTemporaria::GravaBytes(novo, outro);
                std::filesystem::last_write_time(novo, hora);
                // The rename replaces the old file in one step. The path stays the same but now
                // leads to another file, while a reader that already has the old one open may go
                // on seeing the old content.
                std::filesystem::rename(novo, caminho);
            } else {
                RaizTemporaria::GravaBytes(caminho, outro);
                std::filesystem::last_write_time(caminho, hora);
            }
            return true;
        };
        ResultadoImportacao r = Importa(ModeloLancamentos(), linhas, {}, &controle);
        // Makes sure the exchange took place. Without it, a run that never called Continua would
        // leave the test without a changed file to judge.
        EXPECT_TRUE(feito);
        EXPECT_EQ(r.Fim, FimImportacao::Alterado);
        EXPECT_TRUE(mensagens.Mostrou(5320));
        EXPECT_EQ(Contagens(), antes);
    }
}

// The copy stores exactly what the summary counted: a file that gives the copy fewer records than
// the check, though its mark did not change, leaves the company as it was.
TEST_F(TransferenciaTeste, CopiaComOutraContagemQueAConferenciaNadaImporta) {
    const auto antes = Contagens();
    const std::vector<std::string> linhas = {Linha({{7, "01.004"}, {20, "A"}}), Linha({{7, "01.005"}, {20, "B"}}),
                                             Linha({{7, "01.006"}, {20, "C"}})};
    // The name of the file the coming run will write, so the callback can shorten that same file.
    const auto caminho = raiz.Base() / ("importa" + std::to_string(arquivos + 1) + ".txt");
    ControleImportacao controle;
    // a mark that never changes: only the copy's own count can tell
    controle.Marca = [](const std::filesystem::path&, MarcaArquivoImportacao& m) {
        m = MarcaArquivoImportacao{};
        return true;
    };
    bool feito = false;
    controle.Continua = [&] {
        // the check has the whole small file in its buffer: only the copy reads the shorter one
        if (!feito) RaizTemporaria::GravaBytes(caminho, linhas[0] + "\r\n" + linhas[1] + "\r\n");
        feito = true;
        return true;
    };
    ResultadoImportacao r = Importa(ModeloCentros(), linhas, {}, &controle);
    EXPECT_TRUE(feito);
    EXPECT_EQ(r.Fim, FimImportacao::Alterado);
    // The question was shown, so the check had ended normally and the difference was found after
    // the user's answer. The two records that could be copied are not kept as a partial import.
    EXPECT_TRUE(mensagens.Mostrou(1247));  // the summary counted three
    EXPECT_TRUE(mensagens.Mostrou(5320));
    EXPECT_EQ(r.Gravados, 0);
    EXPECT_EQ(Contagens(), antes);
}

// ---------------------------------------------------------------- rejected lines, one table

struct Recusa {
    // The import type decides three things for the row: the model the line is cut with, the valid
    // lines put around it, and the table whose rows are counted.
    int tipo;
    std::string linha;
    int mensagem;
    // The column of the result listing that holds the refused value. It belongs to the listing and
    // not to the position in the text line: a bad debit account is in column 5 and a bad credit
    // account in column 8.
    int coluna;
};

// Joins the database fixture with the parameter, so each row of the table runs as a test of its
// own, on a freshly prepared company. A line accepted in one row therefore cannot turn into a
// duplicate in the next.
class LinhasRecusadas : public TransferenciaTeste, public ::testing::WithParamInterface<Recusa> {};

// Import types other than the three named here fall to the entries model. The two functions that
// follow divide the types in the same way, and a new type has to be added to all three or it will
// be handled as entries.
ModeloImportacao ModeloDoTipo(int tipo) {
    switch (tipo) {
        case kImportaCentros: return ModeloCentros();
        case kImportaCapas: return ModeloCapas();
        case kImportaPlano: return ModeloPlano();
        default: return ModeloLancamentos();
    }
}
// Two lines of the type that are accepted by themselves and do not clash with each other. They
// must also stay clear of the rejected lines in the table: if a good line used the same batch or
// account as a bad one, the bad one would be refused as a repetition and not for its own reason.
std::pair<std::string, std::string> BoasDoTipo(int tipo) {
    switch (tipo) {
        case kImportaCentros: return {Linha({{7, "01.004"}, {20, "A"}}), Linha({{7, "01.005"}, {20, "B"}})};
        case kImportaCapas: return {LinhaCapa("005", "04", "10", "M", "Cinco"), LinhaCapa("006", "04", "10", "M", "Seis")};
        case kImportaPlano:
            return {LinhaConta("11140", "1.1.1.04", "Aplicações", "A", "D", "100000"),
                    LinhaConta("11150", "1.1.1.05", "Cofre", "A", "D", "")};
        default:
            return {LinhaLancamento("04", "10", "005", "1.1.1.01", "2.1.1.01", "10000"),
                    LinhaLancamento("04", "11", "005", "1.1.1.01", "2.1.1.01", "20000")};
    }
}
// The position of the type's table in the list returned by Contagens. The positions do not follow
// the order of the types without a gap, since entries are at 4, so the index has to be looked up
// and not computed.
size_t TabelaDoTipo(int tipo) {
    switch (tipo) {
        case kImportaCentros: return 0;
        case kImportaCapas: return 1;
        case kImportaPlano: return 2;
        default: return 4;
    }
}

// Each line is tried in two settings. Alone it must leave the tables untouched, and between two
// good lines it must neither stop the run nor take a neighbour with it.
TEST_P(LinhasRecusadas, SozinhaNadaGravaEntreBoasSoAsBoasEntram) {
    const Recusa& c = GetParam();
    const auto antes = Contagens();
    ResultadoImportacao r = Importa(ModeloDoTipo(c.tipo), {c.linha}, {29});
    EXPECT_EQ(r.Fim, FimImportacao::SemAceitos);
    ASSERT_FALSE(r.Linhas.empty());
    // The last row is looked at because a line can be listed more than once. A cover for month 13,
    // for example, gives 1222 first and 83 after it.
    EXPECT_EQ(r.Linhas.back().Mensagem, c.mensagem);
    EXPECT_EQ(r.Linhas.back().Coluna, c.coluna);
    EXPECT_EQ(r.Linhas.back().Linha, "Linha 1 do arquivo .TXT");
    EXPECT_EQ(Contagens(), antes);

    const auto [boa1, boa2] = BoasDoTipo(c.tipo);
    // The second run works on the same company, which the first one must have left as it was. The
    // bad line is now the second of three, so its listed number must change from 1 to 2, and the
    // table of its type must grow by exactly two.
    r = Importa(ModeloDoTipo(c.tipo), {boa1, c.linha, boa2}, {29});
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    EXPECT_EQ(r.Linhas.back().Mensagem, c.mensagem);
    EXPECT_EQ(r.Linhas.back().Linha, "Linha 2 do arquivo .TXT");
    const auto depois = Contagens();
    EXPECT_EQ(depois[TabelaDoTipo(c.tipo)], antes[TabelaDoTipo(c.tipo)] + 2);
}

const std::vector<Recusa> kRecusas = {
    // cost centres
    {kImportaCentros, Linha({{7, "01.0a1"}, {20, "X"}}), 5183, 1},
    {kImportaCentros, Linha({{7, "1"}, {20, "X"}}), 5183, 1},
    {kImportaCentros, Linha({{7, " 01.001"}, {20, "X"}}), 1115, 1},
    {kImportaCentros, Linha({{7, "00"}, {20, "X"}}), 1115, 1},
    // batch covers
    {kImportaCapas, LinhaCapa("005", "M", "01", "M", "x"), 83, 1},
    {kImportaCapas, LinhaCapa("005", "", "01", "M", "x"), 83, 1},
    {kImportaCapas, LinhaCapa("991", "04", "01", "M", "x"), 1370, 1},
    {kImportaCapas, LinhaCapa("-1", "04", "01", "M", "x"), 1370, 1},
    {kImportaCapas, LinhaCapa("0x1", "04", "01", "M", "x"), 5181, 1},
    {kImportaCapas, LinhaCapa("007", "04", "31", "M", "x"), 84, 4},
    {kImportaCapas, LinhaCapa("007", "04", "0", "M", "x"), 84, 4},
    {kImportaCapas, LinhaCapa("007", "04", "3O", "M", "x"), 5181, 4},
    {kImportaCapas, LinhaCapa("000", "03", "01", "S", "x"), 1379, 1},
    // accounts
    {kImportaPlano, LinhaConta("11160", "1.1.1.06", "X", "X", "D", ""), 1424, 4},
    {kImportaPlano, LinhaConta("11160", "1.1.1.06", "X", "A", "", ""), 1425, 5},
    {kImportaPlano, LinhaConta("11110", "1.1.1.06", "X", "A", "D", ""), 1081, 1},
    {kImportaPlano, LinhaConta("11160", "1.1.1.01", "X", "A", "D", ""), 1082, 2},
    {kImportaPlano, LinhaConta("11160", "1.9.9", "X", "A", "D", ""), 5186, 2},
    {kImportaPlano, LinhaConta("11160", "1.1.1.01.0001", "X", "A", "D", ""), 5186, 2},
    {kImportaPlano, LinhaConta("ABCDE", "1.1.1.06", "X", "A", "D", ""), 1702, 1},
    {kImportaPlano, LinhaConta("1116", "1.1.1.06", "X", "A", "D", ""), 85, 1},
    {kImportaPlano, LinhaConta("11160", "1.01", "X", "A", "D", ""), 5012, 2},
    {kImportaPlano, LinhaConta("11160", "1.1.1.06", "X", "A", "D", "12,5"), 5182, 6},
    {kImportaPlano, LinhaConta("11160", "1.1.1.06", "X", "A", "D", "1-00"), 5182, 6},
    // entries
    {kImportaLancamentos, LinhaLancamento("13", "10", "005", "1.1.1.01", "2.1.1.01", "100"), 1222, 2},
    {kImportaLancamentos, LinhaLancamento("3O", "10", "005", "1.1.1.01", "2.1.1.01", "100"), 5181, 2},
    {kImportaLancamentos, LinhaLancamento("02", "31", "005", "1.1.1.01", "2.1.1.01", "100"), 84, 1},
    {kImportaLancamentos, LinhaLancamento("02", "x1", "005", "1.1.1.01", "2.1.1.01", "100"), 5181, 1},
    {kImportaLancamentos, LinhaLancamento("04", "10", "991", "1.1.1.01", "2.1.1.01", "100"), 1375, 3},
    {kImportaLancamentos, LinhaLancamento("04", "10", "1a", "1.1.1.01", "2.1.1.01", "100"), 5181, 3},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "9.9.9.99", "2.1.1.01", "100"), 1153, 5},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "1.1.1.01", "2.9.9.99", "100"), 1154, 8},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "1.1", "2.1.1.01", "100"), 1155, 5},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "1.1.1.01", "2.1", "100"), 1156, 8},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "1.1.1.01", "2.1.1.01", "100", ""), 1134, 9},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "1.1.1.01", "2.1.1.01", "12,5"), 5182, 11},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "1.1.1.01", "2.1.1.01", "-100"), 5182, 11},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "1.1.1.01", "2.1.1.01", "000"), 85, 11},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "1.1.1.01", "2.1.1.01", "99999999999901"), 5371, 11},
    {kImportaLancamentos, LinhaLancamento("04", "10", "000", "1.1.1.01", "", "100"), 10960, 3},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "", "", "100"), 1127, 5},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "1.1.1.03", "2.1.1.01", "100"), 10955, 5},
    {kImportaLancamentos, LinhaLancamento("04", "10", "005", "2.1.1.01", "1.1.1.03", "100"), 10956, 8},
};

// Makes one test out of each row of the table, so a new kind of refusal needs only a new row.
INSTANTIATE_TEST_SUITE_P(Importacao, LinhasRecusadas, ::testing::ValuesIn(kRecusas));

// ---------------------------------------------------------------- cost centres

TEST_F(TransferenciaTeste, CentrosTresLinhasUmaExistenteEResumo) {
    // Two of the four lines are refused, for different reasons: 01.001 is already in the company,
    // and the second 01.004 repeats a line accepted earlier in the same file. The second kind
    // cannot be found in the stored table, because nothing is copied until the check is over.
    ResultadoImportacao r = Importa(ModeloCentros(), {Linha({{7, "01.004"}, {20, "  Vendas  "}}), Linha({{7, "01.001"}, {20, "X"}}),
                                                      Linha({{7, "02"}, {20, "Grupo dois"}}), Linha({{7, "01.004"}, {20, "De novo"}})});
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    // The summary counts the lines read, refused ones included, so it says 4 although two centres
    // are stored.
    EXPECT_NE(r.Resumo.find("Total de centros lidos: \t: 4"), std::string::npos);
    ASSERT_EQ(r.Linhas.size(), 2u);
    EXPECT_EQ(r.Linhas[1].Mensagem, 1115);  // repeated within the file
    EXPECT_EQ(r.Linhas[1].Erro.substr(0, 4), "<-- ");
    ASSERT_TRUE(LocalizaCentro(*sessao, "01.004", true));
    // The blanks around the text are cut off, and the first of the two lines for 01.004 is the one
    // that stays.
    EXPECT_EQ(sessao->Fonte.TabCentros->Campo(CC::Descricao).ComoTexto(), "Vendas");
    EXPECT_TRUE(LocalizaCentro(*sessao, "02", true));
}

// ---------------------------------------------------------------- batch covers

TEST_F(TransferenciaTeste, CapasLetrasDoMesPartidaEValoresIniciais) {
    // The arguments are batch, month, day, kind and description. Months come as a letter in either
    // case or as a number, so "C" and "c" are both March. A missing day becomes 1, a kind in small
    // letters is stored as a capital, and an "X" is accepted and stored as "M", except for batch
    // 0.
    ResultadoImportacao r = Importa(ModeloCapas(), {LinhaCapa("007", "C", "05", "s", "Sete"), LinhaCapa("008", "c", "", "X", "Oito"),
                                                    LinhaCapa("009", "03", "05", "", "Nove"), LinhaCapa("000", "06", "", "X", "Zero de junho")});
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    EXPECT_TRUE(r.Linhas.empty());
    // Places the table on the cover and returns that same table. The pointer is shared and so is
    // the current row: after a call for another batch, an earlier pointer reads the new row, and
    // the checks on one cover have to be done before the next is fetched.
    auto capa = [&](int mes, int lote) {
        EXPECT_TRUE(LocalizaCapaLote(*sessao, 1, mes, lote, true)) << mes << "/" << lote;
        return sessao->Fonte.TabCapaLote.get();
    };
    EXPECT_EQ(capa(3, 7)->Campo(CP::Partida).ComoTexto(), "S");
    db::Tabela* t = capa(3, 8);
    EXPECT_EQ(t->Campo(CP::Partida).ComoTexto(), "M");
    EXPECT_EQ(t->Campo(CP::Dia).ComoLong(), 1);
    EXPECT_EQ(t->Campo(CP::Situacao).ComoTexto(), "A");
    EXPECT_EQ(t->Campo(CP::Deletado).ComoTexto(), "N");
    EXPECT_DOUBLE_EQ(t->Campo(CP::TotalDebito).ComoDouble(), 0);
    EXPECT_DOUBLE_EQ(t->Campo(CP::Valor).ComoDouble(), 0);
    EXPECT_EQ(capa(3, 9)->Campo(CP::Descricao).ComoTexto(), "Nove");
    // batch 0 of a month without covers is accepted and keeps what the line gave
    t = capa(6, 0);
    EXPECT_EQ(t->Campo(CP::Descricao).ComoTexto(), "Zero de junho");
    // Batch 0 is stored as "S" although the line had the same "X" that became "M" for batch 8.
    EXPECT_EQ(t->Campo(CP::Partida).ComoTexto(), "S");

    // A month letter given twice in the file; a date outside the period with option 27.
    parametros.DataInicial = "01/04/2024";
    // The period's first day is kept twice, as text and as a serial number. Both have to be
    // changed together, or the parts of the import that use one of them would work with another
    // period.
    parametros.SerialInicial = DataSerial(parametros.DataInicial);
    // "D" and "04" are the same month, so the second line for batch 010 is a repetition even
    // though the texts differ. The third line is from 01/03/2024, before the period begins on
    // 01/04/2024, and with option 27 that is a reason to refuse it.
    r = Importa(ModeloCapas(), {LinhaCapa("010", "D", "01", "M", "a"), LinhaCapa("010", "04", "02", "M", "b"),
                                LinhaCapa("011", "03", "01", "M", "c")},
                {27});
    ASSERT_EQ(r.Linhas.size(), 2u);
    EXPECT_EQ(r.Linhas[0].Mensagem, 1379);
    EXPECT_EQ(r.Linhas[1].Mensagem, 1122);
    EXPECT_EQ(r.Linhas[1].Coluna, 2);
}

TEST_F(TransferenciaTeste, CapaComMesInvalidoEListadaDuasVezes) {
    // One bad line gives two rows: 1222 for the month itself and then 83 for the cover as a whole.
    // Code that takes the number of rows for the number of refused lines would count this line
    // twice.
    ResultadoImportacao r = Importa(ModeloCapas(), {LinhaCapa("005", "13", "01", "M", "x")});
    ASSERT_EQ(r.Linhas.size(), 2u);
    EXPECT_EQ(r.Linhas[0].Mensagem, 1222);
    EXPECT_EQ(r.Linhas[0].Coluna, 3);
    EXPECT_EQ(r.Linhas[1].Mensagem, 83);
}

// ---------------------------------------------------------------- accounts

TEST_F(TransferenciaTeste, ContasComCentrosRestoNoGeralEFuncoesSPED) {
    // Centre lines belong to the account line before them, and what they leave of the account's
    // balance goes to centre "00.000". For the first account 500,00 less 123,45 leaves 376,55. The
    // mark "[centro]" and the letters for type and nature are accepted in either case.
    ResultadoImportacao r =
        Importa(ModeloPlano(), {LinhaConta("11140", "1.1.1.04", "Aplicações", "a", "d", "50000"), "[centro]01.001000000012345",
                                LinhaConta("11150", "1.1.1.05", "Cofre", "A", "C", "100000"), "[CENTRO]01.001000000030000",
                                "[CENTRO]00.000000000010000", LinhaConta("11200", "1.1.2", "Estoques", "S", "D", ""),
                                LinhaConta("11210", "1.1.2.01", "Mercadorias", "A", "D", "000000000-1230")},
                {29});
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    EXPECT_TRUE(r.Linhas.empty());
    // Centre lines have a total of their own and are not counted as accounts: seven lines in the
    // file, four accounts and three centres.
    EXPECT_NE(r.Resumo.find("Total de contas lidas: \t: 4\nTotal de centros lidos: \t: 3"), std::string::npos);
    EXPECT_NE(r.Resumo.find("( inclusive Centros )"), std::string::npos);
    // New accounts with opening balances make the year's stored sums out of date, so the session
    // is told that they have to be worked out again.
    EXPECT_TRUE(sessao->SomatoriaPendente);

    Sessao& s = *sessao;
    ASSERT_TRUE(LocalizaConta(s, db::Valor("1.1.1.04"), 1, true));
    db::Tabela& t = Plano();
    const long codigo = static_cast<long>(t.Campo(P::Codigo).ComoLong());
    EXPECT_EQ(codigo, kFornecedores + 1);  // the codes follow the chart's last
    EXPECT_EQ(t.Campo(P::Tipo).ComoTexto(), "A");
    EXPECT_EQ(t.Campo(P::Natureza).ComoTexto(), "D");
    EXPECT_EQ(t.Campo(P::FlagCentro).ComoTexto(), "S");
    // The stored description begins with three blanks that were not in the line. A search for the
    // plain text in the table would not find it.
    EXPECT_EQ(t.Campo(P::Descricao).ComoTexto(), "   Aplicações");
    // The parent is stored with its closing point, "1.1.1.", and not in the form used for the
    // account's own number.
    EXPECT_EQ(t.Campo(P::ContaPai).ComoTexto(), "1.1.1.");
    // These fields must hold a stored zero. Null is tested apart from the value, because the
    // number read from a field does not have to tell the two cases apart.
    for (int f : {int(P::NaturezaSRP), int(P::Valor60), int(P::NaturezaSped)}) {
        EXPECT_FALSE(t.Campo(f).Nulo());
        EXPECT_EQ(t.Campo(f).ComoLong(), 0);
    }
    // The text columns are checked by type: an empty text has to be stored in them and not a null.
    EXPECT_EQ(t.Campo(P::Aglutinacao).Tipo(), db::TipoValor::Texto);
    EXPECT_EQ(t.Campo(P::ReferenciaPLC).Tipo(), db::TipoValor::Texto);
    // Finds the row for the account and centre and reads its balance from the table's current row.
    // Each call moves that row, so the values are compared one call at a time.
    auto saldo = [&](long conta, const std::string& centro) {
        EXPECT_TRUE(LocalizaSaldoCentro(s, 1, conta, centro, true)) << conta << centro;
        return s.Fonte.TabSaldosCentro->Campo(SC::SaldoInicial).ComoDouble();
    };
    EXPECT_DOUBLE_EQ(saldo(codigo, "01.001"), 123.45);
    EXPECT_DOUBLE_EQ(saldo(codigo, "00.000"), 376.55);
    // its own "00.000" line takes the rest: 1000 - (300 + 100) + 100
    EXPECT_DOUBLE_EQ(saldo(codigo + 1, "00.000"), 700.00);
    ASSERT_TRUE(LocalizaConta(s, db::Valor("1.1.2.01"), 1, true));
    // The balance came as "000000000-1230", zeros before the sign and cents without a separator.
    // No centre line follows this account, so its centre flag is "N".
    EXPECT_DOUBLE_EQ(t.Campo(P::SaldoInicial).ComoDouble(), -12.30);
    EXPECT_EQ(t.Campo(P::FlagCentro).ComoTexto(), "N");
}

TEST_F(TransferenciaTeste, LinhaSemContasListadaComTextoDeImportacao) {
    // When neither account exists the line is refused once as a whole, with 1127. If only one of
    // them is unknown the message names the side: 1153 for debit or 1154 for credit, as in the
    // table of rejected lines.
    ResultadoImportacao r = Importa(ModeloLancamentos(), {LinhaLancamento("04", "10", "005", "9.9.9.98", "9.9.9.99", "100")});
    ASSERT_EQ(r.Linhas.size(), 1u);
    EXPECT_EQ(r.Linhas[0].Mensagem, 1127);
    EXPECT_EQ(r.Linhas[0].Erro, "<-- Nenhuma conta foi encontrada.");
}

TEST_F(TransferenciaTeste, ContaRepetidaNoMesmoArquivo) {
    const auto antes = Contagens();
    // The reduced codes differ and only the account number is repeated. The second line therefore
    // has to be compared with the lines accepted before it, since the first account is not yet in
    // the chart during the check.
    ResultadoImportacao r = Importa(ModeloPlano(), {LinhaConta("11160", "1.1.1.06", "Primeira", "A", "D", ""),
                                                    LinhaConta("11170", "1.1.1.06", "Segunda", "A", "D", "")});
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    ASSERT_EQ(r.Linhas.size(), 1u);
    EXPECT_EQ(r.Linhas[0].Mensagem, 1082);
    EXPECT_EQ(r.Linhas[0].Coluna, 2);
    EXPECT_EQ(r.Linhas[0].Linha, "Linha 2 do arquivo .TXT");
    EXPECT_EQ(Contagens()[2], antes[2] + 1);
    ASSERT_TRUE(LocalizaConta(*sessao, db::Valor("1.1.1.06"), 1, true));
    // The reduced code tells the two lines apart, so this shows that the first one was stored.
    EXPECT_EQ(Plano().Campo(P::Reduzido).ComoTexto(), "11160");
}

TEST_F(TransferenciaTeste, ContasCentroRepetidoContaRecusadaERaiz) {
    ResultadoImportacao r = Importa(ModeloPlano(), {"[CENTRO]01.001000000000100", LinhaConta("10000", "1", "Ativo", "S", "D", ""),
                                                    LinhaConta("11140", "1.1.1.04", "A", "A", "D", "100"),
                                                    "[CENTRO]01.001000000000100", "[CENTRO]01.001000000000100",
                                                    LinhaConta("11150", "1.1.1.05", "B", "A", "D", "100"), "[CENTRO]09.999000000000100"},
                                    {29});
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    std::vector<std::pair<int, std::string>> listadas;
    for (const LinhaResultado& l : r.Linhas) listadas.emplace_back(l.Mensagem, l.Linha);
    const std::vector<std::pair<int, std::string>> esperadas = {
        {1218, "Linha 1 do arquivo .TXT"}, {1218, "Linha 5 do arquivo .TXT"}, {1343, "Linha 5 do arquivo .TXT"},
        {1218, "Linha 7 do arquivo .TXT"}, {1101, "Linha 7 do arquivo .TXT"}};
    EXPECT_EQ(listadas, esperadas);
    EXPECT_NE(r.Linhas[0].Erro.find("Conta inconsistente e/ou Centro de Custo já relacionado"), std::string::npos);
    EXPECT_NE(r.Linhas[1].Erro.find("Conta com Centro de Custo inconsistente"), std::string::npos);
    EXPECT_NE(r.Linhas[3].Erro.find("Conta com Centro de Custo inconsistente"), std::string::npos);
    // An unknown centre has no description to show, so the listing puts this word in its place.
    EXPECT_EQ(r.Linhas[4].Valores.at(2).Texto, "Indefinido");
    // Nothing accepted but the root, which is never copied.
    EXPECT_EQ(r.Aceitos, 1);
    EXPECT_FALSE(LocalizaConta(*sessao, db::Valor("1.1.1.04"), 1, true));
}

// ---------------------------------------------------------------- entries

// The accounts and the year's sums-pending mark are committed together: the mark's write refused
// takes the whole import back, and nothing says the sums are pending.
TEST_F(TransferenciaTeste, PlanoCujaMarcaNaoSeGravaNadaImporta) {
    // The triggers make SQLite refuse the write of the mark while the accounts themselves can
    // still be written. Both INSERT and UPDATE are covered, because the mark may need a new row or
    // change an existing one, and the event is part of the trigger's name since two triggers
    // cannot share one. Being temporary, they exist only on this connection.
    const std::string tabela = sessao->BancoBasico->NomeQualificado("Somatorias");
    for (const char* quando : {"INSERT", "UPDATE"})
        sessao->Conexao->Executa(std::string("CREATE TEMP TRIGGER recusa_marca_") + quando + " BEFORE " + quando +
                                 " ON " + tabela + " BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    const auto contagens = Contagens();
    const auto somas = Somas();
    ResultadoImportacao r = Importa(ModeloPlano(), {LinhaConta("11150", "1.1.1.05", "Cofre", "A", "C", "100000")});
    EXPECT_EQ(r.Fim, FimImportacao::Falha);
    EXPECT_EQ(Contagens(), contagens);
    EXPECT_EQ(Somas(), somas);
    EXPECT_FALSE(LocalizaConta(*sessao, db::Valor("1.1.1.05"), 1, true));
    // Two places must agree after the failure: the copy of the mark in the session and the one
    // stored for the year. If the session's copy were set before the commit, it would stay true
    // here.
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_FALSE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno, 0));
}

// Entries imported while the year's stored mark says the sums are pending (set by another station
// after this one loaded the year) end with the warning; a year that is not pending gets none.
TEST_F(TransferenciaTeste, LancamentosAvisamPelaMarcaGravadaDoAno) {
    // Runs the same entry with the stored mark on and then off. Entries have no rule against
    // repetition like the one for accounts or covers, so the second round is accepted as well.
    for (const bool pendente : {true, false}) {
        SCOPED_TRACE(pendente);
        GravaMarcaSomatoria(*sessao, pendente);
        // The session's copy is given the opposite value of the stored mark. A warning decided by
        // the copy would then be wrong in both rounds, and the stored mark has to be read again
        // for the test to pass.
        sessao->SomatoriaPendente = !pendente;  // the copy loaded before
        mensagens.Limpa();
        ResultadoImportacao r = Importa(ModeloLancamentos(), {LinhaLancamento("04", "12", "008", "1.1.1.01", "2.1.1.01", "100")});
        ASSERT_EQ(r.Fim, FimImportacao::Importado);
        EXPECT_EQ(mensagens.Mostrou(1426), pendente);
        // The run also brings the session's copy in line with what is stored, so later work in
        // this session starts from the right value.
        EXPECT_EQ(sessao->SomatoriaPendente, pendente);
    }
}

TEST_F(TransferenciaTeste, LancamentosCamposGravadosCapaNovaEUmLado) {
    Sessao& s = *sessao;
    // The clock is replaced by a fixed day because the date goes into the description of a cover
    // the import creates. With the real clock the text compared further down would change from day
    // to day.
    s.RelogioSistema = [] { return static_cast<double>(DataSerial("15/05/2024")); };
    // Batch 7 has its cover beforehand and batch 8 has none, so the entries for 008 make the
    // import create one.
    IncluiCapa(4, 7);  // "M"
    ResultadoImportacao r = Importa(ModeloLancamentos(), {LinhaLancamento("04", "10", "007", "1.1.1.01", "", "12345", "Só débito"),
                                                          LinhaLancamento("04", "11", "008", "", "2.1.1.01", "100", "Só crédito"),
                                                          LinhaLancamento("", "", "", "1.1.1.01", "2.1.1.01", "100"),
                                                          LinhaLancamento("04", "12", "008", "1.1.1.01", "2.1.1.01", "100")});
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    EXPECT_TRUE(r.Linhas.empty());
    // The summary writes the word "Zero" when there are no centre lines, in place of a digit.
    EXPECT_NE(r.Resumo.find("Lançamentos lidos \t: 4\nCentros de Custo  \t: Zero"), std::string::npos);
    db::Tabela& t = *s.Fonte.TabLancamentos;
    // In the order of the primary key the entries come out in the order of the file's lines, which
    // is what the checks by index in the loop depend on.
    t.Index("PrimaryKey");
    t.MoveFirst();
    // With the debit account alone the entry is stored as "D" and the empty side gets account 0.
    // The second line is the mirror case and gives "C".
    EXPECT_EQ(t.Campo(L::DebCred).ComoTexto(), "D");
    EXPECT_DOUBLE_EQ(t.Campo(L::Valor).ComoDouble(), 123.45);
    EXPECT_EQ(t.Campo(L::HstDebi1).ComoTexto(), "Só débito");
    EXPECT_EQ(t.Campo(L::Credite).ComoLong(), 0);
    for (int i = 0; i < 4; ++i, t.MoveNext()) {
        ASSERT_FALSE(t.Eof());
        EXPECT_EQ(t.Campo(L::Usuario).ComoLong(), 42);
        EXPECT_EQ(t.Campo(L::Participante).ComoLong(), 0);
        EXPECT_EQ(t.Campo(L::Texto19).Tipo(), db::TipoValor::Texto);
        EXPECT_EQ(t.Campo(L::Texto19).ComoTexto(), "");
        EXPECT_EQ(t.Campo(L::Contabilizado).ComoTexto(), "N");
        EXPECT_EQ(t.Campo(L::Deletado).ComoTexto(), "N");
        if (i == 1) { EXPECT_EQ(t.Campo(L::DebCred).ComoTexto(), "C"); }
        if (i == 2) {
            EXPECT_EQ(t.Campo(L::Mes).ComoLong(), 3);  // MesAtual, day 1, batch 0
            EXPECT_EQ(t.Campo(L::Dia).ComoLong(), 1);
            EXPECT_EQ(t.Campo(L::Lote).ComoLong(), 0);
        }
    }
    // Two lines use batch 008 and the cover is created for the first of them. The second has to
    // find it, or the same month and batch would get two covers.
    ASSERT_TRUE(LocalizaCapaLote(s, 1, 4, 8, true));
    db::Tabela& c = *s.Fonte.TabCapaLote;
    EXPECT_EQ(c.Campo(CP::Descricao).ComoTexto(), "Importação de dados em 15/05/2024");
    EXPECT_EQ(c.Campo(CP::Partida).ComoTexto(), "M");
    EXPECT_EQ(c.Campo(CP::Situacao).ComoTexto(), "A");
    // The totals of a cover made by the import start at zero and are not raised by the entries put
    // into the batch: two credits of 1,00 went into it here.
    EXPECT_DOUBLE_EQ(c.Campo(CP::TotalCredito).ComoDouble(), 0);
}

TEST_F(TransferenciaTeste, LancamentosNumeracaoAutomaticaMascaraEReduzido) {
    // Option 28 numbers every entry line from the constant; option 33 lays the debit number out;
    // the credit side is given by its reduced code.
    ResultadoImportacao r = Importa(ModeloLancamentos("L016", "L023", "100"),
                                    {LinhaLancamento("04", "10", "005", "11101", "21110", "100"),
                                     LinhaLancamento("04", "10", "005", "11101", "99999", "100"), "DCENTRO01.001100",
                                     LinhaLancamento("04", "10", "005", "11101", "21110", "100")},
                                    {28, 33});
    // The second line is refused for its unknown credit account, and the centre line after it
    // belongs to that refused entry, so it gets no row of its own in the listing.
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    ASSERT_EQ(r.Linhas.size(), 1u);
    EXPECT_EQ(r.Linhas[0].Mensagem, 1154);
    EXPECT_EQ(r.Linhas[0].Valores.at(4).Texto, "1.1.1.01");
    // Numbers are handed out as the lines are read, so the refused entry uses up 101. The stored
    // entries are 0000100 and 0000102, with a gap between them, and the centre line takes no
    // number.
    EXPECT_EQ(r.Linhas[0].Valores.at(3).Texto, "0000101");
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.MoveFirst();
    EXPECT_EQ(t.Campo(L::Documento).ComoTexto(), "0000100");
    EXPECT_EQ(t.Campo(L::Debite).ComoLong(), kCaixa);
    EXPECT_EQ(t.Campo(L::Credite).ComoLong(), kFornecedores);
    t.MoveNext();
    EXPECT_EQ(t.Campo(L::Documento).ComoTexto(), "0000102");
}

TEST_F(TransferenciaTeste, LancamentoEmMesFechado) {
    // The index is the month number itself, so 2 is February. The period starts in May, and this
    // keeps February from stopping the whole run: the guard at the start looks from the period's
    // first month on, while each line is judged by its own month.
    sessao->MesesFechados[2] = true;
    parametros.DataInicial = "01/05/2024";
    parametros.SerialInicial = DataSerial(parametros.DataInicial);
    // A line of the closed month itself is refused as such (1461); one of an earlier month for the
    // later month that is closed (1460).
    ResultadoImportacao r = Importa(ModeloLancamentos(), {LinhaLancamento("02", "10", "005", "1.1.1.01", "2.1.1.01", "100"),
                                                          LinhaLancamento("01", "10", "005", "1.1.1.01", "2.1.1.01", "100"),
                                                          LinhaLancamento("06", "10", "005", "1.1.1.01", "2.1.1.01", "100")});
    // The June line is accepted, as the months after it are open. A closed month refuses lines
    // dated in it or before it and leaves later ones alone.
    ASSERT_EQ(r.Linhas.size(), 2u);
    EXPECT_EQ(r.Linhas[0].Mensagem, 1461);
    EXPECT_EQ(r.Linhas[0].Coluna, 2);
    EXPECT_EQ(r.Linhas[1].Mensagem, 1460);
    // Each row names the closed month and the way into it, as the guard's box does.
    const std::string cadeado = " pelo cadeado do período (Seleção > Período de lançamento).";
    EXPECT_EQ(r.Linhas[0].Erro,
              "<-- Mês fechado (02/2024): a alteração não é permitida.\n\nPara alterar 02/2024, abra o mês" + cadeado);
    EXPECT_EQ(r.Linhas[1].Erro, "<-- Existe mês posterior fechado (02/2024): a alteração não é permitida.\n\nPara "
                                "alterar 01/2024, abra esse mês" + cadeado);
    // The run's own guard: a closed month from the period's first month on stops everything, and
    // says which: the first month itself (1461) or a later one (1460).
    sessao->MesesFechados[7] = true;
    mensagens.Limpa();
    r = Importa(ModeloLancamentos(), {LinhaLancamento("06", "10", "005", "1.1.1.01", "2.1.1.01", "100")});
    EXPECT_EQ(r.Fim, FimImportacao::MesFechado);
    // The guard's message is the only one shown: the question 1247 is never reached.
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1460});
    EXPECT_EQ(mensagens.chamadas[0].texto, "Existe mês posterior fechado (07/2024): a alteração não é permitida.\n\nPara "
                                           "alterar 05/2024, abra esse mês" + cadeado);
    // With May and July both closed, the first month's own state is reported before that of a
    // later month, so the number changes to 1461.
    sessao->MesesFechados[5] = true;
    mensagens.Limpa();
    r = Importa(ModeloLancamentos(), {LinhaLancamento("06", "10", "005", "1.1.1.01", "2.1.1.01", "100")});
    EXPECT_EQ(r.Fim, FimImportacao::MesFechado);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1461});
}

// A month closed by another station while the question 1247 is open stops the run once it holds
// the company, said as a closed month (1460), and nothing is imported.
TEST_F(TransferenciaTeste, LancamentoEmMesFechadoEnquantoAPerguntaEstaAberta) {
    parametros.DataInicial = "01/05/2024";
    parametros.SerialInicial = DataSerial(parametros.DataInicial);
    // This message service runs a callback when a box is shown, which lets something happen at the
    // exact moment the user is being asked.
    MensagensComAcao<> perguntas;
    perguntas.respostaPadrao = RespostaSim;
    perguntas.aoMostrar = [&](int numero) {
        if (numero != 1247) return;
        // Read locks still held by this session could block the other station's write, so they are
        // given up before it. The twelve letters stand for the months in order, and the "S" in
        // seventh place closes July.
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNNNNNSNNNNN");
    };
    sessao->Mensagens = &perguntas;
    const auto contagens = Contagens();
    const ResultadoImportacao r =
        Importa(ModeloLancamentos(), {LinhaLancamento("06", "10", "005", "1.1.1.01", "2.1.1.01", "100")});
    // The service in use until now is a local variable. The fixture's own service is put back
    // before it goes out of scope, so the session is not left pointing at an object that no longer
    // exists.
    sessao->Mensagens = &mensagens;
    EXPECT_EQ(r.Fim, FimImportacao::MesFechado);
    // The order matters: the question first and the refusal after it. The closed month was not
    // there in the check before the question, so the months have to be read again after the
    // answer.
    EXPECT_EQ(perguntas.Numeros(), (std::vector<int>{1247, 1460}));
    EXPECT_EQ(Contagens(), contagens);
}

// ---------------------------------------------------------------- cost-centre lines of entries

struct Divisao {
    // One stored share of an entry: the side, "D" or "C", the centre and the amount.
    std::string lado, centro;
    double valor;
    // The comparison is exact, amounts included. It works because the expected literals and the
    // stored amounts are both the nearest double to a value of two decimals; a stored 33,333 would
    // not equal 33,33.
    bool operator==(const Divisao&) const = default;
};

// Empty texts for side and centre place the table on the entry's first share, and the loop then
// walks on until the entry number changes. The shares come out ordered by side and centre, so the
// expected lists have to be written in that order. An entry without shares gives an empty list.
std::vector<Divisao> DivisaoDe(Sessao& s, long registro) {
    std::vector<Divisao> v;
    if (!LocalizaCentroLancamento(s, 1, registro, "", "", true)) return v;
    db::Tabela& t = *s.Fonte.TabCentrosLancamento;
    for (; !t.Eof() && t.Campo(CL::Lancamento).ComoLong() == registro; t.MoveNext())
        v.push_back({t.Campo(CL::Lado).ComoTexto(), t.Campo(CL::Centro).ComoTexto(), t.Campo(CL::Valor).ComoDouble()});
    return v;
}

// An entry of `valor` on 10/04, batch 005, 1.1.1.02 against 2.1.1.01, followed by a debit
// centre line per (centre, amount).
std::vector<std::string> LancamentoComCentros(const std::string& valor,
                                              const std::vector<std::pair<std::string, std::string>>& centros) {
    std::vector<std::string> linhas = {LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", valor)};
    for (const auto& [centro, v] : centros) linhas.push_back("DCENTRO" + centro + v);
    return linhas;
}

// The centre lines of the journal's last entry.
std::vector<Divisao> DivisaoDoUltimo(Sessao& s) {
    // Gives the entry stored last, whichever run it came from. After a refused import it would
    // return the shares of an earlier entry, so it is of use only once the run is known to have
    // stored its entry last.
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.MoveLast();
    return DivisaoDe(s, static_cast<long>(t.Campo(L::Registro).ComoLong()));
}

TEST_F(TransferenciaTeste, CentrosPorPercentualRestoNoGeralEAcimaDeCem) {
    // With option 47 the amounts are percentages with five implied decimals: 6000000 is 60 per
    // cent. Of 1000,00 the first entry gives 600,00 and 300,00, and the missing 10 per cent,
    // 100,00, goes to "00.000". The second entry asks for 60 + 50 = 110 per cent and is refused.
    ResultadoImportacao r = Importa(ModeloLancamentos(), {LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "100000"),
                                                          "DCENTRO01.0016000000", "dcentro01.0023000000", "",
                                                          LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "100000"),
                                                          "DCENTRO01.0016000000", "DCENTRO01.0025000000"},
                                    {47});
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    ASSERT_EQ(r.Linhas.size(), 1u);
    EXPECT_EQ(r.Linhas[0].Mensagem, 5185);
    EXPECT_EQ(r.Linhas[0].Coluna, 11);
    EXPECT_EQ(r.Linhas[0].Linha, "Linha 5 do arquivo .TXT");
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.MoveFirst();
    const long registro = static_cast<long>(t.Campo(L::Registro).ComoLong());
    EXPECT_EQ(t.Campo(L::CentroDebi).ComoTexto(), "S");
    EXPECT_EQ(DivisaoDe(*sessao, registro),
              (std::vector<Divisao>{{"D", "00.000", 100}, {"D", "01.001", 600}, {"D", "01.002", 300}}));
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(TransferenciaTeste, CentrosPorValorSomaDiferenteCentroDesconhecidoESemRelacao) {
    // Without options 46 and 47 the centre lines are amounts, and on each side they must add up to
    // the entry's value. The fourth entry shows that one bad side is enough: 12,50 + 87,50 is
    // right for the debit, but the credit account has no relation to the centre given, so the
    // whole entry falls.
    ResultadoImportacao r = Importa(ModeloLancamentos(),
                                    {LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "10000"), "DCENTRO01.0016000000",
                                     "DCENTRO01.0023000000",
                                     LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "10000"), "DCENTRO09.9991000000",
                                     "DCENTRO01.0011000000",
                                     LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "10000"), "DCENTRO01.0031000000",
                                     LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "10000"), "DCENTRO01.00112,5",
                                     "DCENTRO01.00287.50", "CCENTRO01.0011000000",
                                     LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "10000")},
                                    {29});
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    std::vector<std::tuple<int, int, std::string>> listadas;
    for (const LinhaResultado& l : r.Linhas) listadas.emplace_back(l.Mensagem, l.Coluna, l.Linha);
    const std::vector<std::tuple<int, int, std::string>> esperadas = {
        {5184, 11, "Linha 1 do arquivo .TXT"},  // 60 + 30 on an entry of 100
        {1218, 11, "Linha 5 do arquivo .TXT"},  {1101, 5, "Linha 5 do arquivo .TXT"},
        {1218, 5, "Linha 6 do arquivo .TXT"},   {1218, 11, "Linha 8 do arquivo .TXT"},
        {1338, 5, "Linha 8 do arquivo .TXT"},   {1218, 11, "Linha 12 do arquivo .TXT"},
        {1338, 8, "Linha 12 do arquivo .TXT"}};
    EXPECT_EQ(listadas, esperadas);
    EXPECT_NE(r.Linhas[1].Erro.find("Lançamento com Centro de Custo inconsistente"), std::string::npos);
    EXPECT_NE(r.Linhas[3].Erro.find("Lançamento inconsistente"), std::string::npos);
    EXPECT_EQ(r.Linhas[2].Valores.at(5).Texto, "Indefinido");
    EXPECT_NE(r.Linhas[5].Erro.find("A conta 1.1.1.02 (01.003)"), std::string::npos) << r.Linhas[5].Erro;
    EXPECT_NE(r.Linhas[7].Erro.find("A conta 2.1.1.01 (01.001)"), std::string::npos) << r.Linhas[7].Erro;
    // Refused centre lines are counted as well: the file has eight of them and none was stored.
    EXPECT_NE(r.Resumo.find("Centros de Custo  \t: 8"), std::string::npos);
    // The last entry had no centre lines on an account with centres: one "00.000" row.
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    ASSERT_EQ(t.RecordCount(), 1);
    t.Index("PrimaryKey");
    t.MoveFirst();
    EXPECT_EQ(DivisaoDe(*sessao, static_cast<long>(t.Campo(L::Registro).ComoLong())),
              (std::vector<Divisao>{{"D", "00.000", 100}}));
    EXPECT_EQ(t.Campo(L::CentroDebi).ComoTexto(), "S");
    EXPECT_EQ(t.Campo(L::CentroCred).ComoTexto(), "N");
}

TEST_F(TransferenciaTeste, CentrosArredondadosSomamOValorOuOLancamentoERecusado) {
    // The rounding to cents comes first and the sum is taken from the rounded amounts. In the
    // accepted case at the end, 33,334 becomes 33,33 and 66,666 becomes 66,67, together 100,00.
    // The refused one gives three times 33,33, which is 99,99.
    const auto antes = Contagens();
    const auto somas = Somas();
    // 33,333 + 33,333 + 33,334 add up to 100 but are stored as 33,33 each: refused.
    ResultadoImportacao r = Importa(ModeloLancamentos(), {LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "10000"),
                                                          "DCENTRO01.00133,333", "DCENTRO01.00233,333", "DCENTRO00.00033,334"},
                                    {29});
    // The difference of one cent is not moved to the "00.000" line. For amounts, unlike
    // percentages, the file itself has to be right.
    EXPECT_EQ(r.Fim, FimImportacao::SemAceitos);
    ASSERT_EQ(r.Linhas.size(), 1u);
    EXPECT_EQ(r.Linhas[0].Mensagem, 5184);
    // An amount beyond what is stored to the cent is refused, not read from its last digits.
    r = Importa(ModeloLancamentos(), {LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "10000"),
                                      "DCENTRO01.0011000000000000000000000100.00"},
                {29});
    EXPECT_EQ(r.Fim, FimImportacao::SemAceitos);
    ASSERT_EQ(r.Linhas.size(), 2u);
    // The reason stands in the last row, after the row for the entry. The long number ends in
    // "100.00", the exact value of the entry, so reading only its last digits would have made the
    // split look correct.
    EXPECT_EQ(r.Linhas[1].Mensagem, 5371);
    EXPECT_EQ(r.Linhas[1].Coluna, 11);
    EXPECT_EQ(Contagens(), antes);
    EXPECT_EQ(Somas(), somas);
    // Amounts whose rounded values add up to the value are taken as rounded.
    r = Importa(ModeloLancamentos(), {LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "10000"),
                                      "DCENTRO01.00133,334", "DCENTRO01.00266,666"},
                {29});
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.MoveLast();
    EXPECT_EQ(DivisaoDe(*sessao, static_cast<long>(t.Campo(L::Registro).ComoLong())),
              (std::vector<Divisao>{{"D", "01.001", 33.33}, {"D", "01.002", 66.67}}));
}

// Centre amounts with thousands marks are the amounts they say: a split that adds up is stored, one
// that does not is refused for its sum; marks that do not say where the decimals are, amounts that
// round to nothing and amounts beyond the largest value are refused on their line.
TEST_F(TransferenciaTeste, CentrosComMilharesSomamOuSaoRecusados) {
    struct Caso {
        std::string valor;  // the entry's value
        std::vector<std::pair<std::string, std::string>> centros;
        int mensagem;  // the last listed line's message; 0 none, the entry stored
        std::vector<Divisao> divisao;
    };
    // "40000000" has no separator and so five implied decimals, 400,00, which completes 600,00 to
    // 1.000,00: both ways of writing can be mixed in one entry. In the first refused case each
    // amount is valid and the sum of 1.099,90 is what fails. An amount of 0,001 is valid text too,
    // but it becomes 0,00 in cents.
    const std::vector<Caso> casos = {
        {"1.234,56", {{"01.001", "1.234,56"}}, 0, {{"D", "01.001", 1234.56}}},
        {"12.345.678,90", {{"01.001", "12.345.678,90"}}, 0, {{"D", "01.001", 12345678.9}}},
        {"1.000,00", {{"01.001", "600,00"}, {"01.002", "40000000"}}, 0, {{"D", "01.001", 600}, {"D", "01.002", 400}}},
        {"100,00", {{"01.001", "1.000,00"}, {"01.002", "99,90"}}, 5184, {}},
        {"100,00", {{"01.001", "1,2,3"}}, 5370, {}},
        {"100,00", {{"01.001", "1.23,45"}}, 5370, {}},
        {"100,00", {{"01.001", "12,345678"}}, 5370, {}},
        {"100,00", {{"01.002", "100,00"}, {"01.001", "0,001"}}, 1126, {}},
        {"100,00", {{"01.001", "999999999999999,99"}}, 5371, {}},
        {"100,00", {{"01.001", "1.000.000.000.000,00"}}, 5371, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.centros.back().second);
        // Counted anew for each case, because the accepted ones before it have added rows.
        const auto antes = Contagens();
        const std::vector<std::string> linhas = LancamentoComCentros(c.valor, c.centros);
        mensagens.Limpa();
        ResultadoImportacao r = Importa(ModeloLancamentos(), linhas, {29});
        if (c.mensagem == 0) {
            ASSERT_EQ(r.Fim, FimImportacao::Importado);
            EXPECT_TRUE(r.Linhas.empty());
            EXPECT_EQ(DivisaoDoUltimo(*sessao), c.divisao);
            continue;
        }
        EXPECT_EQ(r.Fim, FimImportacao::SemAceitos);
        ASSERT_FALSE(r.Linhas.empty());
        EXPECT_EQ(r.Linhas.back().Mensagem, c.mensagem);
        EXPECT_EQ(r.Linhas.back().Coluna, 11);
        // The message quotes the amount as it stands in the file, so the user can search for it
        // there. For an amount that is too large the limit is named.
        if (c.mensagem == 5370) { EXPECT_NE(r.Linhas.back().Erro.find("\"" + c.centros.back().second + "\""), std::string::npos); }
        if (c.mensagem == 5371) { EXPECT_NE(r.Linhas.back().Erro.find("999.999.999.999,00"), std::string::npos); }
        EXPECT_EQ(Contagens(), antes);
    }
}

// An opening balance, of the account or of one of its centres, holds at most 13 whole digits.
TEST_F(TransferenciaTeste, SaldoInicialDeMaisDeTrezeDigitosRecusado) {
    const auto antes = Contagens();
    // The two accounts differ by one cent in the centre's balance: -9.999.999.999.999,99 is the
    // largest allowed and -10.000.000.000.000,00 is over it. The account's own balance is empty in
    // both, so the refusal can only come from the centre line, and it removes the second account
    // with it.
    ResultadoImportacao r = Importa(ModeloPlano(), {LinhaConta("11160", "1.1.1.06", "X", "A", "D", ""),
                                                    "[CENTRO]01.001-9999999999999,99",
                                                    LinhaConta("11170", "1.1.1.07", "Y", "A", "D", ""),
                                                    "[CENTRO]01.001-10000000000000,00"},
                                    {29});
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    ASSERT_FALSE(r.Linhas.empty());
    EXPECT_EQ(r.Linhas.back().Mensagem, 5371);
    EXPECT_EQ(r.Linhas.back().Coluna, 6);
    EXPECT_NE(r.Linhas.back().Erro.find("9.999.999.999.999,99"), std::string::npos) << r.Linhas.back().Erro;
    EXPECT_EQ(Contagens()[2], antes[2] + 1);  // the account within the limit
}

// With percentages a share that rounds to nothing is refused as an amount of nothing would be.
TEST_F(TransferenciaTeste, CentroPorPercentualQueArredondaAZeroERecusado) {
    const auto antes = Contagens();
    // The entry is of 1,00. The share of 0.1 per cent is 0,001 and becomes 0,00, while 99.9 per
    // cent becomes 1,00. The percentages add up to 100 and the rounded shares to the entry's
    // value, so neither of the two sum checks would stop it; the share of nothing has to be
    // refused by itself.
    ResultadoImportacao r = Importa(ModeloLancamentos(), {LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "100"),
                                                          "DCENTRO01.0010.1", "DCENTRO01.00299.9"},
                                    {46});
    EXPECT_EQ(r.Fim, FimImportacao::SemAceitos);
    ASSERT_EQ(r.Linhas.size(), 1u);
    EXPECT_EQ(r.Linhas[0].Mensagem, 1126);
    EXPECT_EQ(Contagens(), antes);
}

// Per-cent shares rounded up can add up to more than the entry: the excess comes off "00.000"
// while that row stays above zero, otherwise a cent at a time off the largest rows, a row brought
// to 0,00 dropped, so that every row is above zero and the rows add up to the entry.
TEST_F(TransferenciaTeste, RestoDosPercentuaisNaoDeixaLinhaDeZeroOuMenos) {
    // Relates centre 01.003 to the account, which it is not by default. Without this row the lines
    // for 01.003 would be refused with 1338 before any rounding takes place.
    Insere(*sessao->Fonte.TabSaldosCentro,
           {{SC::Codigo, db::Valor(kBanco)}, {SC::Centro, db::Valor("01.003")}, {SC::SaldoInicial, db::Valor(0.0)}});
    struct Caso {
        std::string valor;
        std::vector<std::pair<std::string, std::string>> centros;
        std::vector<Divisao> divisao;
    };
    // Half per cent of 1,00 is 0,005 and is rounded up to 0,01, so the first split adds up to
    // 1,01. In the entries of 0,02 each 33.3 per cent is 0,00666 and also becomes 0,01, so three
    // shares make 0,03. One cent too much has to go, and with equal shares it is the first one
    // that loses it and disappears.
    const std::vector<Caso> casos = {
        // 0,01 + 0,01 + 0,99 of 1,00: the cent off the largest row, no "00.000" row below zero.
        {"100", {{"01.001", "0.5"}, {"01.002", "0.5"}, {"01.003", "99"}},
         {{"D", "01.001", 0.01}, {"D", "01.002", 0.01}, {"D", "01.003", 0.98}}},
        // "00.000" that stays above zero takes it.
        {"100", {{"01.001", "0.5"}, {"01.002", "0.5"}, {"00.000", "99"}},
         {{"D", "00.000", 0.98}, {"D", "01.001", 0.01}, {"D", "01.002", 0.01}}},
        // 0,01 three times of 0,02: "00.000" would be 0,00, the first of the largest rows goes.
        {"2", {{"00.000", "33.3"}, {"01.001", "33.3"}, {"01.002", "33.3"}}, {{"D", "01.001", 0.01}, {"D", "01.002", 0.01}}},
        {"2", {{"01.001", "33.3"}, {"01.002", "33.3"}, {"01.003", "33.3"}}, {{"D", "01.002", 0.01}, {"D", "01.003", 0.01}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor + " " + c.centros.back().first);
        const std::vector<std::string> linhas = LancamentoComCentros(c.valor, c.centros);
        ResultadoImportacao r = Importa(ModeloLancamentos(), linhas, {46});
        ASSERT_EQ(r.Fim, FimImportacao::Importado);
        EXPECT_TRUE(r.Linhas.empty());
        EXPECT_EQ(DivisaoDoUltimo(*sessao), c.divisao);
    }
}

TEST_F(TransferenciaTeste, CentrosOpcao46EContaSemCentroGeral) {
    // Option 46: "33.5" and "40" are per cent, "12,5" is refused.
    ResultadoImportacao r = Importa(ModeloLancamentos(), {LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "20000"),
                                                          "DCENTRO01.00133.5", "DCENTRO01.00240",
                                                          LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "20000"),
                                                          "DCENTRO01.00112,5"},
                                    {46});
    // The first entry alone is stored: 33.5 per cent of 200,00 is 67,00, 40 per cent is 80,00, and
    // the remaining 53,00 goes to "00.000".
    ASSERT_EQ(r.Fim, FimImportacao::Importado);
    ASSERT_EQ(r.Linhas.size(), 2u);
    EXPECT_EQ(r.Linhas[1].Mensagem, 5370);  // the comma is not option 46's decimal mark
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.MoveFirst();
    EXPECT_EQ(DivisaoDe(*sessao, static_cast<long>(t.Campo(L::Registro).ComoLong())),
              (std::vector<Divisao>{{"D", "00.000", 53}, {"D", "01.001", 67}, {"D", "01.002", 80}}));

    // An account whose centres lack "00.000": a rest, or a side without lines, is refused.
    Sessao& s = *sessao;
    // The search is needed for its effect: it places the table on the account's "00.000" row, and
    // Delete removes the current row.
    ASSERT_TRUE(LocalizaSaldoCentro(s, 1, kBanco, "00.000", true));
    s.Fonte.TabSaldosCentro->Delete();
    r = Importa(ModeloLancamentos(), {LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "20000"), "DCENTRO01.00150.00",
                                      LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "20000")},
                {46});
    // Both entries need the missing row. The first leaves 50 per cent without a centre and the
    // second has no centre lines, which would put its full value on "00.000". The text names the
    // account and the centre it lacks.
    ASSERT_EQ(r.Linhas.size(), 2u);
    for (const LinhaResultado& l : r.Linhas) {
        EXPECT_EQ(l.Mensagem, 1338);
        EXPECT_NE(l.Erro.find("A conta 1.1.1.02 (00.000)"), std::string::npos) << l.Erro;
    }
}

// A row limit kept above the sheet's rows: the rejected rows stop where the result sheet ends, as
// at the limit, and the result is listed without passing the sheet's last row.
TEST_F(TransferenciaTeste, RecusasAlemDaUltimaLinhaDaPlanilhaCancelam) {
    // The configured limit is larger than the 16384 rows the listing can take, so the smaller of
    // the two has to decide.
    sessao->MaxLinhasRelatorio = 32767;
    const std::vector<std::string> linhas(16400, Linha({{7, "01.006"}, {20, "B"}}));
    const ResultadoImportacao r = Importa(ModeloCentros(), linhas);
    EXPECT_EQ(r.Fim, FimImportacao::Excesso);
    ASSERT_EQ(r.Linhas.size(), 16384u);
    ASSERT_TRUE(mensagens.Mostrou(75));
    for (const auto& c : mensagens.chamadas)
        if (c.numero == 75) { EXPECT_EQ(c.texto, "Excesso de registros inconsistentes.\nImportação cancelada."); }
    planilha::Pasta pasta;
    // The listing is written to the second sheet, so the workbook needs its sheets before the
    // result is passed to it.
    pasta.SetNumSheets(3);
    EXPECT_EQ(EscreveResultadoImportacao(pasta, kImportaCentros, r), 16384);
    // the file's first line went in; the next 16,384 are the rows listed
    EXPECT_EQ(pasta.TextSRC(2, 16384, 15), "Linha 16385 do arquivo .TXT");
}

// ---------------------------------------------------------------- the copy

TEST_F(TransferenciaTeste, NaoAoResumoNadaImportadoSemNotaDeArquivoCorreto) {
    const auto antes = Contagens();
    // One prepared answer, No, for the question 1247. The later runs in this test find the list
    // used up and go on with the default answer.
    mensagens.respostas = {RespostaNao};
    ResultadoImportacao r = Importa(ModeloCentros(), {Linha({{7, "01.004"}, {20, "A"}})});
    EXPECT_EQ(r.Fim, FimImportacao::NadaImportado);
    // Confirmado is true even though the summary was answered with No. It cannot decide alone
    // whether the note about a correct file is written; the way the run ended has to be looked at
    // too, and the listing stays empty here.
    EXPECT_TRUE(r.Confirmado);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1247, 5187}));
    EXPECT_EQ(Contagens(), antes);
    planilha::Pasta pasta;
    pasta.SetNumSheets(3);
    EXPECT_EQ(EscreveResultadoImportacao(pasta, kImportaCentros, r), 0);
    EXPECT_EQ(pasta.TextSRC(2, 1, 1), "");

    // A confirmed run without rejections gets the note.
    r = Importa(ModeloCentros(), {Linha({{7, "01.004"}, {20, "A"}})});
    // The return value is the number of rows written, and the note counts as one.
    EXPECT_EQ(EscreveResultadoImportacao(pasta, kImportaCentros, r), 1);
    EXPECT_EQ(pasta.TextSRC(2, 1, 1), "Arquivo TXT está 100% correto");
    // Rejected rows: message, line, strike-through in red on the rejected cell.
    r = Importa(ModeloCentros(), {Linha({{7, "01.004"}, {20, "A"}}), Linha({{7, "01.006"}, {20, "B"}})});
    // Centre 01.004 was stored by the run just before, so here it is refused as existing, and the
    // new 01.006 keeps the run from ending without an accepted line.
    EXPECT_EQ(EscreveResultadoImportacao(pasta, kImportaCentros, r), 1);
    // The message and the line number stand after the columns of the data, in 14 and 15, and the
    // data keep their own columns from 1 on.
    EXPECT_EQ(pasta.TextSRC(2, 1, 14), "<-- " + mensagens.TextoMensagem(1115));
    EXPECT_EQ(pasta.TextSRC(2, 1, 15), "Linha 1 do arquivo .TXT");
    EXPECT_TRUE(pasta.EstiloSRC(2, 1, 1).riscado);
    EXPECT_EQ(pasta.EstiloSRC(2, 1, 1).corFonte, 255);
    EXPECT_EQ(pasta.EstiloSRC(2, 1, 2).fonte, "Courier New");
}

TEST_F(TransferenciaTeste, FalhaNaCopiaDesfazTudoEReabreCompartilhado) {
    const auto antes = Contagens();
    const auto somas = Somas();
    ControleImportacao controle;
    // The error is thrown after the second record is written, when the transaction already holds
    // rows. It has the type of a real database error, so it takes the same way out as one.
    controle.AposGravacao = [](long n) {
        if (n == 2) throw db::ErroBanco(db::ERRO_GERAL, "falha simulada");
    };
    ResultadoImportacao r = Importa(ModeloLancamentos(), {LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "100"),
                                                          LinhaLancamento("04", "10", "006", "1.1.1.01", "2.1.1.01", "100")},
                                    {}, &controle);
    EXPECT_EQ(r.Fim, FimImportacao::Falha);
    EXPECT_EQ(Contagens(), antes);
    // The sums are compared as well as the counts, because a balance changed by the first record
    // would not show in the number of rows.
    EXPECT_EQ(Somas(), somas);
    EXPECT_FALSE(erros.registros.empty());
    EXPECT_TRUE(mensagens.Mostrou(5187));
    // The import must not leave a database opened for exclusive use after a failure, or other
    // stations would be kept out until this one closed it.
    for (const auto& b : sessao->Conexao->Bancos()) EXPECT_FALSE(b->Exclusivo()) << b->Caminho();
}

TEST_F(TransferenciaTeste, OutraEstacaoComATravaDeGravacaoRecusaAImportacao) {
    // another station, a session of its own on the same data root, runs a long process
    ServicoMensagensRoteiro mensagensOutra;
    RegistroErrosMemoria errosOutra;
    // A second session with its own connection, message service and error log, on the same data
    // files. The pointers are set before the databases are opened, so that opening can already
    // report through them.
    Sessao outra;
    raiz.Prepara(outra);
    outra.Mensagens = &mensagensOutra;
    outra.Erros = &errosOutra;
    outra.Fim = &fim;
    outra.FonteAtual = kEmpresa;
    outra.AnoAtual = kAno;
    outra.MesAtual = 3;
    outra.CodigoUsuario = "0002";
    ASSERT_TRUE(AbreGeral(outra, false));
    ASSERT_TRUE(AbreFonte(outra, false));
    // The other session gives up its read locks before it asks for the write lock. From here on
    // the write lock is what this session's import runs into.
    outra.Conexao->LiberaLeituras();
    TravaEscrita trava = TomaTravaEscrita(outra, nullptr, false);
    ASSERT_TRUE(trava);
    const auto antes = Contagens();
    ResultadoImportacao r = Importa(ModeloCentros(), {Linha({{7, "01.004"}, {20, "A"}})});
    EXPECT_EQ(r.Fim, FimImportacao::Ocupada);
    EXPECT_TRUE(mensagens.Mostrou(5293));
    // The refusal comes before the question, so the user is not asked to confirm an import that
    // cannot start.
    EXPECT_FALSE(mensagens.Mostrou(1247));
    EXPECT_EQ(Contagens(), antes);
    // the other station ends its process and leaves the company
    trava.Libera();
    FechaFonte(outra);
    FechaGeral(outra);
    // The same file is accepted once the lock is gone, which shows that the refused attempt left
    // nothing behind that would block a later one.
    EXPECT_EQ(Importa(ModeloCentros(), {Linha({{7, "01.004"}, {20, "A"}})}).Fim, FimImportacao::Importado);
}

TEST_F(TransferenciaTeste, ArquivosAleatoriosNaoDerrubamNemGravam) {
    // The answer No is what keeps the counts equal even if a damaged file still holds a line that
    // is accepted: its check may succeed, but the copy is not carried out.
    mensagens.respostaPadrao = RespostaNao;
    const auto antes = Contagens();
    // The seed is fixed, and the standard defines the sequence of this generator, so a file that
    // causes a failure comes up again in the next run.
    std::mt19937 gerador(20240313);
    // The text has a line of each import type, including both kinds of centre line. Each type is
    // run over it, so most runs also meet lines that belong to another model.
    const std::string base = LinhaLancamento("04", "10", "005", "1.1.1.02", "2.1.1.01", "100") + "\r\nDCENTRO01.0015000000\r\n" +
                             LinhaConta("11140", "1.1.1.04", "X", "A", "D", "100") + "\r\n[CENTRO]01.001000000000100\r\n" +
                             LinhaCapa("005", "04", "10", "M", "x") + "\r\n";
    const std::string alfabeto = "0123456789.,- DCENTROdcentro[]\r\n\x1A\xE7\xE3\x80\xFF";
    for (int i = 0; i < 60; ++i) {
        // The length is taken from 0 up to and including the full size, so the base can be cut in
        // the middle of a field, left out or kept whole.
        std::string bytes = base.substr(0, gerador() % (base.size() + 1));
        const size_t extra = gerador() % 200;
        for (size_t k = 0; k < extra; ++k) {
            // One added byte in four can have any value, zero included. The others come from
            // characters that have a meaning for the reader: digits, separators, the centre marks,
            // line ends, Ctrl-Z and some bytes above 0x7F. This makes nearly valid lines far more
            // likely than plain noise would.
            const unsigned sorte = gerador() % 4;
            bytes += sorte == 0 ? static_cast<char>(gerador() % 256) : alfabeto[gerador() % alfabeto.size()];
        }
        // Each of the 60 files goes through the four types, 240 runs in all. The two percentage
        // options take turns, 46 for even and 47 for odd files.
        for (int tipo : {kImportaCentros, kImportaCapas, kImportaPlano, kImportaLancamentos})
            ImportaBytes(ModeloDoTipo(tipo), bytes, {29, i % 2 ? 47 : 46});
    }
    EXPECT_EQ(Contagens(), antes);
}

}  // namespace
}  // namespace ledra::teste
