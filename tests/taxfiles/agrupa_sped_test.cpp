// The merge of SPED files refuses, before writing anything and naming the file, an origin that is
// cut, empty or lacks its opening and closing records, a book that is not an ECD, text that is not
// Latin-1, origins whose periods are out of date order, overlap (one file given twice too), leave a
// gap or reach into another calendar year, and a destination that is one of the origins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "data/RelatorioErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "support/MoedaFuncionalTeste.h"
#include "support/RaizTemporaria.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/AgrupaSped.h"
#include "taxfiles/ArquivosSped.h"
#include "taxfiles/Ecf.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/ValidadorSped.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

// The box of a failed process: its number with its words, or the words alone for a failure without
// a number of its own.
TEST(ErroProcessoSped, ONumeroSoQuandoDizAlgo) {
    struct Caso {
        int numero;
        const char* descricao;
        const char* texto;
    };
    const Caso casos[] = {
        {62, "O arquivo mudou durante o agrupamento: a.txt", "ERRO 62 = O arquivo mudou durante o agrupamento: a.txt"},
        {0, "Não foi possível ler o arquivo a.txt", "Não foi possível ler o arquivo a.txt"},
        {53, "", "ERRO 53 = arquivo não encontrado"},
    };
    for (const Caso& c : casos) {
        Sessao s;
        ServicoMensagensRoteiro mensagens;
        s.Mensagens = &mensagens;
        sped::MostraErroProcessoSped(s, c.numero, c.descricao);
        ASSERT_EQ(mensagens.chamadas.size(), 1u);
        EXPECT_EQ(mensagens.chamadas[0].texto, c.texto);
    }
}

class AgrupaOrigens : public EcdTeste {
protected:
    void SetUp() override { MontaEmpresa(2018); }

    // The small company's ECD of a range of months of 2018 in a book form (S: the SCP's own book),
    // kept under a name of its own.
    fs::path Ecd(int mesInicial, int mesFinal, char livro = 'G') {
        ConfiguracaoEcd c = Configuracao(livro);
        if (livro == 'S') {
            c.SE[5] = 2;
            c.CSCP = "98765432000198";
        }
        c.MesInicial = mesInicial;
        c.MesFinal = mesFinal;
        c.Apuracao = mesFinal == 12;  // the result is closed in December only
        ResultadoEcd r;
        Gera(c, &r);
        EXPECT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
        const fs::path p = sessao->PastaDados / ("Ecd_" + std::string(1, livro) + std::to_string(mesInicial) + "_" +
                                                 std::to_string(mesFinal) + ".Txt");
        fs::copy_file(r.Arquivo, p, fs::copy_options::overwrite_existing);
        mensagens.Limpa();
        return p;
    }
    fs::path Grava(const std::string& nome, const std::string& bytes) {
        const fs::path p = sessao->PastaDados / nome;
        RaizTemporaria::GravaBytes(p, bytes);
        return p;
    }
    fs::path Destino() const { return sessao->PastaDados / "Agrupado.Txt"; }

    // Runs the merge of two origins over an earlier destination file and checks the refusal:
    // its message, shown once, naming the file; the destination as it was.
    void Recusa(const fs::path& um, const fs::path& dois, int mensagem, const fs::path& nomeado) {
        RaizTemporaria::GravaBytes(Destino(), "anterior");
        mensagens.Limpa();
        const ResultadoSped r = AgrupaSped(*sessao, {fs::path(), um, dois, fs::path(), fs::path()}, Destino());
        EXPECT_FALSE(r.Gerado);
        EXPECT_EQ(r.Mensagem, mensagem);
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{mensagem});
        EXPECT_EQ(mensagens.chamadas[0].textos.at(0), nomeado.string());
        EXPECT_EQ(LeArquivo(Destino()), "anterior");
    }
};

// Replaces the first occurrence of `de` by `para` (which must be there).
std::string Troca(std::string bytes, const std::string& de, const std::string& para) {
    const std::size_t p = bytes.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    return p == std::string::npos ? bytes : bytes.replace(p, de.size(), para);
}

TEST_F(AgrupaOrigens, OrigemCortadaVaziaOuSemSeusRegistrosERecusada) {
    const fs::path primeiro = Ecd(1, 6);
    const std::string x = LeArquivo(Ecd(7, 12));
    const std::string total = Registros(x, "9999").at(0);
    struct Caso {
        const char* nome;
        std::string bytes;
    };
    const Caso casos[] = {
        {"cortado no meio de um I250", x.substr(0, x.find("|I250|") + 12)},
        {"cortado antes do bloco J", x.substr(0, x.find("|J001|"))},
        {"vazio", ""},
        // each record below renamed, so that the line count still agrees with 9999
        {"sem o 0000", Troca(x, "|0000|", "|000X|")},
        {"sem o 0990", Troca(x, "|0990|", "|099X|")},
        {"sem o I990", Troca(x, "|I990|", "|I99X|")},
        {"sem o J990", Troca(x, "|J990|", "|J99X|")},
        {"sem o 9990", Troca(x, "\n|9990|", "\n|999X|")},
        {"9999 com outro total", Troca(x, total, "|9999|" + std::to_string(Linhas(x).size() + 1) + "|")},
        {"sem o 9999 na última linha", x + "|9999|" + std::to_string(Linhas(x).size() + 1) + "|\r\n|I990|0|\r\n"},
        {"período sem datas", Troca(x, "|0000|LECD|01072018|", "|0000|LECD|01132018|")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const fs::path danificado = Grava("Danificado.Txt", c.bytes);
        Recusa(primeiro, danificado, 5316, danificado);
    }
    // also as the first origin
    const fs::path cortado = Grava("Cortado.Txt", LeArquivo(primeiro).substr(0, 4000));
    Recusa(cortado, primeiro, 5316, cortado);
}

TEST_F(AgrupaOrigens, PeriodosForaDeOrdemOuComIntervaloSaoRecusados) {
    const fs::path jan = Ecd(1, 6), jul = Ecd(7, 12), ago = Ecd(8, 12), ano = Ecd(1, 12);
    struct Caso {
        const char* nome;
        fs::path um, dois;
        const char *inicio, *esperado;
    };
    for (const Caso& c : {Caso{"ordem inversa", jul, jan, "01/01/2018", "01/01/2019"},
                          Caso{"intervalo", jan, ago, "01/08/2018", "01/07/2018"},
                          Caso{"sobreposição", jan, ano, "01/01/2018", "01/07/2018"},
                          // every period record would be there twice: the authority refuses the file
                          Caso{"o mesmo arquivo duas vezes", jan, jan, "01/01/2018", "01/07/2018"}}) {
        SCOPED_TRACE(c.nome);
        Recusa(c.um, c.dois, 5318, c.dois);
        ASSERT_EQ(mensagens.chamadas.size(), 1u);
        EXPECT_EQ(mensagens.chamadas[0].textos.at(1), c.inicio);
        EXPECT_EQ(mensagens.chamadas[0].textos.at(2), c.esperado);
    }
    // In date order they merge; one file given twice, with an empty box between them, does not.
    EXPECT_TRUE(AgrupaSped(*sessao, {fs::path(), jan, jul, fs::path(), fs::path()}, Destino()).Gerado);
    mensagens.Limpa();
    EXPECT_FALSE(AgrupaSped(*sessao, {fs::path(), jan, fs::path(), jan, fs::path()}, Destino()).Gerado);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5318});
    // A copy of a file with one record changed is another file of the same period, not the same file given twice.
    const fs::path outro = Grava("Outro.Txt", Troca(LeArquivo(jan), "|I030|", "|I030|X"));
    Recusa(jan, outro, 5318, outro);
}

// The layout's character set is ISO-8859-1: an origin in UTF-8 or with control bytes would carry
// bytes the authority refuses into the merged file.
TEST_F(AgrupaOrigens, OrigemQueNaoEhTextoLatin1ERecusada) {
    const fs::path primeiro = Ecd(1, 6);
    const std::string x = LeArquivo(Ecd(7, 12));
    const std::string nome = "COMERCIO EXEMPLO LTDA";
    struct Caso {
        const char* nome;
        std::string bytes;
        const char* motivo;
    };
    // The file saved again in UTF-8: its accents become two bytes each.
    const std::string utf8 = texto::DeIso88591(Troca(x, nome, "COM\xe9RCIO \xe7\xe3O"));
    const Caso casos[] = {
        // lower-case accents only: none of their bytes is a control of the Latin-1 set
        {"UTF-8 sem byte de 0x80 a 0x9F", utf8, "UTF-8"},
        // "É" is 0xC3 0x89
        {"UTF-8 com byte de 0x80 a 0x9F", Troca(utf8, "COM\xc3\xa9RCIO", "COM\xc3\x89RCIO"), "UTF-8"},
        {"byte 0x81", Troca(x, nome, "COM\x81RCIO EXEMPLO LTDA"), "Linha 1: caractere de controle (código 129)."},
        {"byte 0x9F entre letras Latin-1", Troca(x, nome, "COM\xc9\x9f\xc7\xc3O EXEMPLO LTDA"),
         "Linha 1: caractere de controle (código 159)."},
        {"tabulação", Troca(x, "|I030|", "|I030|\t"), "caractere de controle (código 9)."},
        {"byte nulo", Troca(x, "|I030|", std::string("|I030|\0", 7)), "caractere de controle (código 0)."},
        {"DEL", Troca(x, "|I030|", "|I030|\x7f"), "caractere de controle (código 127)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const fs::path outro = Grava("Outro.Txt", c.bytes);
        Recusa(primeiro, outro, 5365, outro);
        ASSERT_EQ(mensagens.chamadas.size(), 1u);
        EXPECT_NE(mensagens.chamadas[0].textos.at(1).find(c.motivo), std::string::npos) << mensagens.chamadas[0].textos.at(1);
    }
    // also as the first origin
    const fs::path emUtf8 = Grava("Utf8.Txt", texto::DeIso88591(Troca(LeArquivo(primeiro), nome, "COM\xc9RCIO")));
    Recusa(emUtf8, Grava("Segundo.Txt", x), 5365, emUtf8);

    // Latin-1 accents (one byte each, not a UTF-8 sequence) and a CR inside a line are text of the set.
    const std::string latin1 = Troca(Troca(x, nome, "COM\xc9RCIO \xc7\xc3O \xe0 \xff"), "|I030|", "|I030|\r");
    mensagens.Limpa();
    const ResultadoSped r =
        AgrupaSped(*sessao, {fs::path(), primeiro, Grava("Latin1.Txt", latin1), fs::path(), fs::path()}, Destino());
    EXPECT_TRUE(r.Gerado) << r.Mensagem;
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// An ECD covers one calendar year at most: origins that reach into another year are refused,
// naming the first one that does.
TEST_F(AgrupaOrigens, OrigensDeDoisAnosCivisSaoRecusadas) {
    const fs::path ano = Ecd(1, 12), jan = Ecd(1, 6), jul = Ecd(7, 12);
    // The 0000 of the small company's files, moved to another period.
    auto periodo = [&](const fs::path& de, const std::string& inicio, const std::string& fim, const std::string& nome) {
        const std::string x = LeArquivo(de);
        const std::string antes = "|0000|LECD|" + Campos(Registros(x, "0000").at(0))[2] + "|" +
                                  Campos(Registros(x, "0000").at(0))[3] + "|";
        return Grava(nome, Troca(x, antes, "|0000|LECD|" + inicio + "|" + fim + "|"));
    };
    const fs::path seguinte = periodo(jan, "01012019", "30062019", "Ano2019.Txt");
    const fs::path atravessa = periodo(jul, "01072018", "30062019", "Atravessa.Txt");
    struct Caso {
        const char* nome;
        fs::path um, dois, nomeado;
        const char *periodo, *ano;
    };
    for (const Caso& c : {Caso{"o ano seguinte, consecutivo", ano, seguinte, seguinte, "01/01/2019 a 30/06/2019", "2018"},
                          Caso{"o segundo atravessa o ano", jan, atravessa, atravessa, "01/07/2018 a 30/06/2019", "2018"},
                          Caso{"o primeiro atravessa o ano", atravessa, seguinte, atravessa, "01/07/2018 a 30/06/2019",
                               "2018"}}) {
        SCOPED_TRACE(c.nome);
        Recusa(c.um, c.dois, 5366, c.nomeado);
        ASSERT_EQ(mensagens.chamadas.size(), 1u);
        EXPECT_EQ(mensagens.chamadas[0].textos.at(1), c.periodo);
        EXPECT_EQ(mensagens.chamadas[0].textos.at(2), c.ano);
    }
}

// The destination is refused when it is one of the origins, under any name, before any origin is
// read (here the first origin is damaged and is not the one named), and the origin stays whole.
TEST_F(AgrupaOrigens, DestinoQueEhUmaOrigemERecusadoAntesDeLer) {
    const fs::path jan = Ecd(1, 6), jul = Ecd(7, 12);
    const std::string bytes = LeArquivo(jul);
    const fs::path cortado = Grava("Cortado.Txt", LeArquivo(jan).substr(0, 4000));
    const fs::path atalho = sessao->PastaDados / "Atalho.Txt";
    fs::create_symlink(jul, atalho);
    const fs::path desvio = sessao->PastaDados / "x" / ".." / jul.filename();
    // with whole origins the merge would otherwise replace the second one by the merged file
    for (const fs::path& primeiro : {cortado, jan}) {
        for (const fs::path& destino : {jul, desvio, atalho}) {
            SCOPED_TRACE(primeiro.filename().string() + " " + destino.string());
            mensagens.Limpa();
            const ResultadoSped r = AgrupaSped(*sessao, {fs::path(), primeiro, fs::path(), jul, fs::path()}, destino);
            EXPECT_FALSE(r.Gerado);
            EXPECT_EQ(r.Mensagem, 5367);
            ASSERT_EQ(mensagens.Numeros(), std::vector<int>{5367});
            EXPECT_EQ(mensagens.chamadas[0].textos.at(0), destino.string());
            EXPECT_EQ(mensagens.chamadas[0].textos.at(1), "3");
            EXPECT_EQ(LeArquivo(jul), bytes);
        }
    }
}

// An origin changed after it was judged, while the merged file is written, at the same length (a
// digit of an amount changed in place, two records joined into one line): the copy stops with
// error 62 naming it, and nothing of the merge is left; the earlier destination stays.
TEST_F(AgrupaOrigens, OrigemMudadaNoMesmoTamanhoDuranteOAgrupamento) {
    const fs::path jan = Ecd(1, 6), jul = Ecd(7, 12);
    const std::string bytes = LeArquivo(jan);
    const std::size_t i155 = bytes.find("\r\n|I155|");
    ASSERT_NE(i155, std::string::npos);
    const std::size_t virgula = bytes.find(',', i155 + 2);
    const std::string i200 = "\r\n|I200|";
    const std::size_t juntos = bytes.find(i200, bytes.find(i200) + 1);
    ASSERT_NE(juntos, std::string::npos);
    struct Caso {
        const char* nome;
        std::string mudado;
    };
    std::string digito = bytes, junta = bytes;
    digito[virgula - 1] = digito[virgula - 1] == '9' ? '8' : static_cast<char>(digito[virgula - 1] + 1);
    junta.replace(juntos, 2, "  ");  // the I200 line and the line before it are one line now
    for (const Caso& c : {Caso{"um dígito trocado", digito}, Caso{"dois registros juntados", junta}}) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(c.mudado.size(), bytes.size());
        RaizTemporaria::GravaBytes(jan, bytes);
        RaizTemporaria::GravaBytes(Destino(), "anterior");
        mensagens.Limpa();
        bool mudou = false;
        sped::AcompanhamentoSped acompanha;
        acompanha.Contador = [&](int contador, long long) {
            // the first line written: every origin was read and judged
            if (contador != 5 || mudou) return;
            mudou = true;
            RaizTemporaria::GravaBytes(jan, c.mudado);
        };
        const ResultadoSped r = AgrupaSped(*sessao, {fs::path(), jan, jul, fs::path(), fs::path()}, Destino(), acompanha);
        ASSERT_TRUE(mudou);
        EXPECT_FALSE(r.Gerado);
        ASSERT_EQ(mensagens.chamadas.size(), 1u);
        EXPECT_EQ(mensagens.chamadas[0].texto, "ERRO 62 = O arquivo mudou durante o agrupamento: " + jan.string());
        EXPECT_EQ(LeArquivo(Destino()), "anterior");
    }
    // unchanged, the same origins merge
    RaizTemporaria::GravaBytes(jan, bytes);
    EXPECT_TRUE(AgrupaSped(*sessao, {fs::path(), jan, jul, fs::path(), fs::path()}, Destino()).Gerado);
}

// The merged file keeps the first origin's 0000 and I010: a book of another form, or an SCP's own
// book, is refused, naming it and what differs.
TEST_F(AgrupaOrigens, OrigemDeOutraEscrituracaoERecusada) {
    const fs::path geral = Ecd(1, 6);
    struct Caso {
        char livro;
        const char* diferenca;
    };
    for (const Caso& c : {Caso{'B', "Forma de escrituração (I010, IND_ESC): \"G\" no primeiro arquivo, \"B\" neste."},
                          Caso{'A', "Forma de escrituração (I010, IND_ESC): \"G\" no primeiro arquivo, \"A\" neste."},
                          Caso{'S', "Tipo de ECD (0000, TIP_ECD): \"0\" no primeiro arquivo, \"2\" neste."}}) {
        SCOPED_TRACE(std::string(1, c.livro));
        const fs::path outro = Ecd(7, 12, c.livro);
        Recusa(geral, outro, 5417, outro);
        ASSERT_EQ(mensagens.chamadas.size(), 1u);
        EXPECT_EQ(mensagens.chamadas[0].textos.at(1), c.diferenca);
    }
    // two books of one SCP merge; another SCP's book does not
    const fs::path scp = Ecd(1, 6, 'S');
    EXPECT_TRUE(AgrupaSped(*sessao, {fs::path(), scp, Ecd(7, 12, 'S'), fs::path(), fs::path()}, Destino()).Gerado);
    const fs::path outraScp = Grava("OutraScp.Txt", Troca(LeArquivo(Ecd(7, 12, 'S')), "|98765432000198|", "|11222333000181|"));
    Recusa(scp, outraScp, 5417, outraScp);
    EXPECT_EQ(mensagens.chamadas.at(0).textos.at(1),
              "Identificação da SCP (0000, COD_SCP): \"98765432000198\" no primeiro arquivo, \"11222333000181\" neste.");
}

// The lines of a file whose kind is one of `tipos`, in file order.
std::vector<std::string> RegistrosDe(const std::string& arquivo, std::initializer_list<const char*> tipos) {
    std::vector<std::string> r;
    for (const std::string& l : Linhas(arquivo))
        for (const char* t : tipos)
            if (l.rfind("|" + std::string(t) + "|", 0) == 0) r.push_back(l);
    return r;
}

// The lists of participants (0150 with its 0180) and of auxiliary books (I012, I015): each
// origin's entries stay, and those every origin repeats appear once. Both participants here have
// the same relationship from the same day, so their 0180 lines are alike: each stays under its
// own 0150.
TEST_F(AgrupaOrigens, ListasDeParticipantesELivrosFicamInteiras) {
    db::Tabela& p = *sessao->Fonte.TabParticipa;
    p.Index("PrimaryKey");
    p.Seek("=", {db::Valor(13L)});
    ASSERT_FALSE(p.NoMatch());
    p.Edit();
    p.Define(db::campos::Participa::Relacionamento, db::Valor("7"));
    p.Update();
    struct Caso {
        char livro;
        std::initializer_list<const char*> tipos;
        std::size_t linhas;
    };
    for (const Caso& k : {Caso{'G', {"0150", "0180"}, 4}, Caso{'R', {"I012", "I015"}, 4}}) {
        SCOPED_TRACE(std::string(1, k.livro));
        ConfiguracaoEcd c = Configuracao(k.livro);
        c.LivrosI012 = {c.I012, {"3", "DIARIO AUXILIAR DE COMPRAS", "0", ""}};
        c.Contas = {"1.1.01.0001", "1.1.01.0002"};
        fs::path origens[2];
        for (int i = 0; i < 2; ++i) {
            c.MesInicial = i == 0 ? 1 : 7;
            c.MesFinal = i == 0 ? 6 : 12;
            c.Apuracao = i == 1;
            ResultadoEcd r;
            Gera(c, &r);
            ASSERT_TRUE(r.Gerado) << r.Mensagem << Relatorio();
            origens[i] = sessao->PastaDados / ("Lista" + std::to_string(i) + ".Txt");
            fs::copy_file(r.Arquivo, origens[i], fs::copy_options::overwrite_existing);
        }
        const std::vector<std::string> lista = RegistrosDe(LeArquivo(origens[0]), k.tipos);
        ASSERT_EQ(lista.size(), k.linhas) << Juntos(lista);
        ASSERT_EQ(RegistrosDe(LeArquivo(origens[1]), k.tipos), lista);
        mensagens.Limpa();
        const ResultadoSped r = AgrupaSped(*sessao, {fs::path(), origens[0], origens[1], fs::path(), fs::path()}, Destino());
        ASSERT_TRUE(r.Gerado) << r.Mensagem;
        const std::string a = LeArquivo(Destino());
        EXPECT_EQ(RegistrosDe(a, k.tipos), lista);
        const auto e = ValidaEcd(a, RamoEcd::Desde2015);
        EXPECT_TRUE(e.empty()) << Juntos(e);
    }
}

// The demo's book of form B of January to November merged with its book of December has the daily
// balances (I300 with its I310 lines) of the book of the whole year and, after them, the balances
// of its quarterly closings (I350 with its I355 lines), and passes the checker.
TEST(AgrupaDemo, LivroBEmDuasPartesTemOsBalancetesDiariosDoAno) {
    SessaoDemo demo(12, 300);
    Sessao& s = demo.S();
    demo.mensagens.respostaPadrao = RespostaSim;
    const MoedaFuncionalTeste moeda(demo.mensagens, s);
    ASSERT_TRUE(demo.ContabilizaMesAtual()) << LeArquivo(CaminhoRelatorioErros(s));
    for (int mes : {3, 6, 9, 12})
        ASSERT_TRUE(demo.ApuraMes(mes)) << mes << ::testing::PrintToString(demo.mensagens.Numeros());
    ConfiguracaoEcd c;
    LeConfiguracoes(s, c);
    c.Livro = 'B';
    auto livro = [&](int de, int ate) {
        c.MesInicial = de;
        c.MesFinal = ate;
        c.Apuracao = ate == 12;
        const ResultadoEcd r = GeraEcd(s, c);
        EXPECT_TRUE(r.Gerado) << r.Mensagem << "\n" << LeArquivo(CaminhoRelatorioErros(s));
        const fs::path p = s.PastaDados / ("LivroB_" + std::to_string(de) + "_" + std::to_string(ate) + ".Txt");
        if (r.Gerado) fs::copy_file(r.Arquivo, p, fs::copy_options::overwrite_existing);
        return p;
    };
    const fs::path ano = livro(1, 12), ateNovembro = livro(1, 11), dezembro = livro(12, 12);
    const std::string inteiro = LeArquivo(ano);
    const std::vector<std::string> diarios = RegistrosDe(inteiro, {"I300", "I310", "I350", "I355"});
    ASSERT_GT(Registros(inteiro, "I300").size(), 12u);
    ASSERT_EQ(Registros(inteiro, "I350").size(), 4u);
    ASSERT_FALSE(Registros(LeArquivo(dezembro), "I300").empty());

    const fs::path destino = s.PastaDados / "Agrupado.Txt";
    demo.mensagens.Limpa();
    const ResultadoSped r = AgrupaSped(s, {fs::path(), ateNovembro, dezembro, fs::path(), fs::path()}, destino);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << ::testing::PrintToString(demo.mensagens.Numeros());
    const std::string a = LeArquivo(destino);
    EXPECT_TRUE(RegistrosDe(a, {"I300", "I310", "I350", "I355"}) == diarios)
        << RegistrosDe(a, {"I300"}).size() << " I300 e " << RegistrosDe(a, {"I310"}).size() << " I310 de "
        << Registros(inteiro, "I300").size() << " e " << Registros(inteiro, "I310").size();
    const auto e = ValidaEcd(a, RamoEcd::Desde2015);
    EXPECT_TRUE(e.empty()) << e.size() << " problemas; o primeiro: " << (e.empty() ? "" : e.front());
}

TEST_F(AgrupaOrigens, EcfDaMesmaEmpresaNaoEhUmaEcd) {
    const fs::path ecd = Ecd(1, 12);
    ConfiguracaoEcf c;
    c.J930 = {"JOSE DA SILVA", "123.456.789-09", "DIRETOR", "205", "", "MARIA", "98765432100", "CONTADOR", "900",
              "SP123456", "jose@x.com", "(11) 5555-1234", "SP", "", "", "maria@x.com", "1155551235", "SP", "", ""};
    c.CodigoMunicipio = {"3550308", "2062", "4712100"};
    c.Cmb10[1] = 1;  // a yearly period: the company closes its result in December only
    const ResultadoEcf r = GeraEcf(*sessao, c);
    ASSERT_TRUE(r.Gerado) << r.Mensagem;
    Recusa(ecd, r.Arquivo, 5317, r.Arquivo);
    Recusa(r.Arquivo, ecd, 5317, r.Arquivo);
}

}  // namespace
}  // namespace ledra::teste
