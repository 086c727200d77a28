// Start-up and shutdown driven headless: the hand-off file, the splash, the background colour,
// the preferences and the company release, the databases, the status bar, the tools, the notes
// after a conversion, the pending sums, and the close question with the shutdown.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "shell/EmUso.h"
#include "shell/Ferramentas.h"
#include "shell/Inicializacao.h"
#include "shell/InicioTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {
namespace fs = std::filesystem;

using InicializacaoTest = InicioTeste;

int Posicao(const std::vector<std::string>& v, const std::string& x) {
    auto it = std::find(v.begin(), v.end(), x);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

TEST_F(InicializacaoTest, StartsTheSessionFromTheHandOffFile) {
    ASSERT_TRUE(Inicia());
    Sessao& s = *sessao;
    EXPECT_EQ(s.CodigoUsuario, "TEST");
    EXPECT_EQ(s.NomeUsuario, "Usuário Teste");
    EXPECT_EQ(s.PastaDados, raiz.Raiz() / "Ledra" / "");
    EXPECT_EQ(s.FonteAtual, 7);
    EXPECT_EQ(s.PeriodoAtual, "03/2024");
    EXPECT_EQ(s.DiasMesAtual, 31);
    EXPECT_EQ(s.NomesMeses[3], servicos.mensagens.TextoMensagem(903));
    EXPECT_EQ(janela->paineis, (std::array<std::string, 5>{"Fonte007", "Empresa Sete Ltda", "Usuário Teste",
                                                             "Moeda 0 : R$", "03/2024"}));
    EXPECT_TRUE(s.Fonte.TabLancamentos);
    EXPECT_TRUE(fs::exists(raiz.Dados() / "Fonte007" / "L_0_2024.Mdb"));
    EXPECT_EQ(s.ArquivoAjuda, (raiz.Programa() / "Ledra.Chm").string());
    // The splash first, the focus to its OK button last; black without "CorFundo.Txt".
    const auto& c = janela->chamadas;
    EXPECT_EQ(Posicao(c, "MostraSobre"), 0);
    EXPECT_EQ(c.back(), "FocaSobre");
    EXPECT_EQ(janela->cor, 0);
    EXPECT_LT(Posicao(c, "DefineBarraStatus"), Posicao(c, "MostraJanela"));
    // Nothing to say on a sound company; the hand-off file stays until the end.
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
    EXPECT_TRUE(servicos.erros.registros.empty());
    EXPECT_TRUE(fs::exists(EmUso()));
    EXPECT_TRUE(s.ApagaEmUso);
    ASSERT_TRUE(s.FerramentasPrincipal);
    EXPECT_TRUE(s.FerramentasPrincipal->Habilitada("ID_033"));
    EXPECT_FALSE(s.FerramentasPrincipal->Habilitada("ID_056"));  // no result closing in March
    EXPECT_FALSE(s.FerramentasPrincipal->Visivel("ID_178"));     // no participants
}

TEST_F(InicializacaoTest, BackgroundColourComesFromCorFundo) {
    ASSERT_TRUE(texto::GravaArquivoTexto(raiz.Programa() / "CorFundo.Txt", {"16777215"}));
    ASSERT_TRUE(Inicia());
    EXPECT_EQ(janela->cor, 16777215);
    EXPECT_EQ(VermelhoDe(janela->cor), 255);
    EXPECT_EQ(AzulDe(janela->cor), 255);
}

TEST(CorFundo, EncodesRedGreenBlueBothWays) {
    EXPECT_EQ(CorRGB(0, 0, 0), 0);
    EXPECT_EQ(CorRGB(255, 255, 255), 16777215);
    EXPECT_EQ(CorRGB(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
    const long c = CorRGB(12, 200, 7);
    EXPECT_EQ(VermelhoDe(c), 12);
    EXPECT_EQ(VerdeDe(c), 200);
    EXPECT_EQ(AzulDe(c), 7);
    RaizTemporaria raiz;
    GravaCorFundo(raiz.Programa(), c);
    EXPECT_EQ(RaizTemporaria::LeBytes(raiz.Programa() / "CorFundo.Txt"), std::to_string(c) + "\r\n");
    EXPECT_EQ(LeCorFundo(raiz.Programa()), c);
    for (const char* lixo : {"abc", "", "16777216", "-5"}) {
        RaizTemporaria::GravaBytes(raiz.Programa() / "CorFundo.Txt", lixo);
        EXPECT_EQ(LeCorFundo(raiz.Programa()), 0) << lixo;
    }
}

// Every way the hand-off file can fail ends the start with message 26 (a missing file adds how to
// start through the launcher) and exit code 1; the file is deleted only when it was the user's own.
TEST_F(InicializacaoTest, HandOffFileFailuresEndWithMessage26) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        bool fica;  // the file is left where it was
    };
    const std::string bytes = RaizTemporaria::LeBytes(EmUso());
    std::string treze;  // the first 13 lines
    {
        size_t pos = 0;
        for (int i = 0; i < 13; ++i) pos = bytes.find('\n', pos) + 1;
        treze = bytes.substr(0, pos);
    }
    std::vector<Caso> casos = {
        {"ausente", [&] { fs::remove(EmUso()); }, false},
        {"13 linhas", [&] { RaizTemporaria::GravaBytes(EmUso(), treze); chmod(EmUso().c_str(), 0600); }, false},
        {"gravável por outros", [&] { chmod(EmUso().c_str(), 0606); }, true},
        {"gravável pelo grupo", [&] { chmod(EmUso().c_str(), 0620); }, true},
        {"link",
         [&] {
             fs::rename(EmUso(), raiz.Base() / "alvo.txt");
             fs::create_symlink(raiz.Base() / "alvo.txt", EmUso());
         },
         true},
        {"pasta", [&] { fs::remove(EmUso()); fs::create_directory(EmUso()); }, true},
    };
    if (geteuid() == 0)
        casos.push_back({"de outro usuário", [&] { ASSERT_EQ(chown(EmUso().c_str(), 65534, 65534), 0); }, true});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        fs::remove_all(EmUso());
        fs::remove(raiz.Base() / "alvo.txt");
        GravaEmUso(Direitos({7, 9}));
        c.prepara();
        const bool existia = fs::exists(fs::symlink_status(EmUso()));
        servicos.mensagens.Limpa();
        EXPECT_FALSE(Inicia());
        const bool ausente = std::string(c.nome) == "ausente";
        const std::vector<int> esperadas = ausente ? std::vector<int>{26, kMsgIniciePeloLancador} : std::vector<int>{26};
        EXPECT_EQ(servicos.mensagens.Numeros(), esperadas);
        if (ausente) {
            const std::string texto = servicos.mensagens.chamadas.back().texto;
            EXPECT_NE(texto.find("ledra-launcher"), std::string::npos) << texto;
            EXPECT_NE(texto.find("README"), std::string::npos) << texto;
        }
        EXPECT_EQ(codigoSaida, 1);
        EXPECT_FALSE(janela->Chamou("MostraSobre"));
        EXPECT_EQ(fs::exists(fs::symlink_status(EmUso())), existia && c.fica);
        if (std::string(c.nome) == "link") { EXPECT_TRUE(fs::exists(raiz.Base() / "alvo.txt")); }
        sessao.reset();
    }
}

// Two sessions of one program folder: the launcher writes the second session's hand-off file
// (a new file) while the first still runs; the first one's end leaves it, the second starts from
// it, and only the second one's end deletes it.
TEST_F(InicializacaoTest, AnEndLeavesTheHandOffFileOfTheNextSession) {
    ASSERT_TRUE(Inicia());
    auto primeira = std::move(sessao);
    auto janelaPrimeira = std::move(janela);
    EXPECT_NE(primeira->EmUsoInode, 0u);
    GravaEmUso(Direitos({7, 9}));
    EXPECT_THROW(EncerraSistema(*primeira), SistemaEncerrado);
    EXPECT_TRUE(fs::exists(EmUso()));
    ASSERT_TRUE(Inicia());
    EXPECT_THROW(EncerraSistema(*sessao), SistemaEncerrado);
    EXPECT_FALSE(fs::exists(EmUso()));
    FechaFonte(*primeira);
    FechaGeral(*primeira);
}

// A root that is not a data root ends the start with one message naming it: nothing looked for
// under it (no currency file promised in a folder that does not exist, no 21 after it).
TEST_F(InicializacaoTest, RootThatIsNotADataRootEndsWithOneMessage) {
    fs::create_directories(raiz.Base() / "vazia");
    RaizTemporaria::GravaBytes(raiz.Base() / "arquivo", "x");
    const std::string raizes[] = {
        (raiz.Base() / "nao-existe" / "").string(), "/", "dados/", (raiz.Base() / "vazia" / "").string(),
        (raiz.Base() / "arquivo" / "").string(),
    };
    for (const std::string& r : raizes) {
        SCOPED_TRACE(r);
        DadosEmUso dados;
        dados.pastaRaiz = r;
        dados.codigoUsuario = "TEST";
        dados.nomeUsuario = "Usuário Teste";
        dados.direitos = Direitos({7, 9});
        dados.bitUsuario = "1";
        GravaArquivoEmUso(EmUso(), dados);
        servicos.mensagens.Limpa();
        EXPECT_FALSE(Inicia());
        EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{5297});
        ASSERT_FALSE(servicos.mensagens.chamadas.empty());
        EXPECT_EQ(servicos.mensagens.chamadas[0].textos.at(0), r);
        EXPECT_FALSE(fs::exists(EmUso()));
        EXPECT_FALSE(fs::exists(raiz.Base() / "nao-existe"));
        EXPECT_FALSE(janela->Chamou("MostraJanela"));
        sessao.reset();
    }
}

// A byte of value 0 in a text line of the hand-off file (the root's would cut the path at it) is
// a damaged file; the rights line may hold such bytes.
TEST_F(InicializacaoTest, NulByteInTheRootLineIsADamagedHandOffFile) {
    std::string bytes = RaizTemporaria::LeBytes(EmUso());
    const size_t raizLinha = bytes.find('\n') + 1;
    const size_t corte = bytes.find("Raiz", raizLinha);
    ASSERT_NE(corte, std::string::npos);
    bytes.insert(corte, 1, '\0');
    RaizTemporaria::GravaBytes(EmUso(), bytes);
    chmod(EmUso().c_str(), 0600);
    EXPECT_FALSE(Inicia());
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{26});
    EXPECT_FALSE(fs::exists(EmUso()));
}

TEST_F(InicializacaoTest, ForeignFileKeepsItsBytes) {
    chmod(EmUso().c_str(), 0666);
    const std::string antes = RaizTemporaria::LeBytes(EmUso());
    EXPECT_FALSE(Inicia());
    EXPECT_EQ(RaizTemporaria::LeBytes(EmUso()), antes);
}

TEST_F(InicializacaoTest, KeyOfACompanyNotReleasedStartsWithTheFirstReleased) {
    GravaEmUso(Direitos({9}));
    ASSERT_TRUE(Inicia());
    EXPECT_EQ(sessao->FonteAtual, 9);
    EXPECT_EQ(janela->paineis[0], "Fonte009");
    EXPECT_EQ(janela->paineis[1], "Empresa Nove Ltda");
    const auto pref = texto::LeArquivoTexto(Preferencias());
    ASSERT_TRUE(pref.ok());
    EXPECT_EQ(pref.linhas.at(0), "\"03/2024-009\"");
}

TEST_F(InicializacaoTest, NoCompanyReleasedEnds) {
    GravaEmUso(Direitos({}));
    EXPECT_FALSE(Inicia());
    ASSERT_EQ(servicos.mensagens.chamadas.size(), 1u);
    EXPECT_EQ(servicos.mensagens.chamadas[0].texto, "Não há empresas disponíveis liberadas para este usuário!!!");
    EXPECT_FALSE(fs::exists(EmUso()));
    EXPECT_FALSE(janela->Chamou("MostraJanela"));
}

TEST_F(InicializacaoTest, GeneralDatabaseMissingEndsWithItsMessageWithout26) {
    fs::remove_all(raiz.Raiz() / "Geral");
    EXPECT_FALSE(Inicia());
    const auto n = servicos.mensagens.Numeros();
    EXPECT_NE(std::find(n.begin(), n.end(), 21), n.end());
    EXPECT_EQ(std::find(n.begin(), n.end(), 26), n.end());
    EXPECT_FALSE(fs::exists(EmUso()));
}

// The sums pending as a former program kept them (one company flag): the year opened takes the
// mark at the first opening, and the warning names it.
TEST_F(InicializacaoTest, PendingSumsShowMessage157) {
    SomaPendenteAntiga(7);
    ASSERT_TRUE(Inicia());
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{157});
    EXPECT_NE(servicos.mensagens.chamadas.at(0).texto.find("sintéticas de 2024 está pendente"), std::string::npos);
}

TEST_F(InicializacaoTest, OptionFifteenOfTheCompanyDecidesTheCostCentreTools) {
    for (const char* opcao : {"S", "N"}) {
        SCOPED_TRACE(opcao);
        DefineFontes(7, campos::Fontes::Opcao15, opcao);
        ASSERT_TRUE(Inicia());
        const Ferramentas& f = *sessao->FerramentasPrincipal;
        const bool on = std::string(opcao) == "S";
        EXPECT_EQ(f.Habilitada("ID_132"), on);
        EXPECT_EQ(f.Habilitada("ID_129"), !on);
        EXPECT_EQ(f.Habilitada("ID_119"), !on);
        TearDown();
        GravaEmUso(Direitos({7, 9}));
    }
}

TEST_F(InicializacaoTest, AfterAConversionTheNotesAndTheDiagnosisShowNot157) {
    SomaPendenteAntiga(7);
    const fs::path pasta = raiz.Dados() / "Fonte007";
    fs::create_directories(pasta);
    {
        db::DefTabela antiga = *db::CatalogoTabelas(db::CAT_CENTROSLAN);
        antiga.campos[3].nome = "Rateio";
        db::Conexao outra(raiz.Base());
        outra.AbreBanco(pasta / "L_0_2024.Mdb", false)->AbreTabela(antiga, "Centros");
    }
    servicos.mensagens.respostas = {RespostaSim};  // 1003: convert
    ASSERT_TRUE(Inicia());
    EXPECT_TRUE(sessao->BancoConvertido);
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{1003});
    const auto& c = janela->chamadas;
    ASSERT_GE(Posicao(c, "MostraNotasConversao"), 0);
    EXPECT_EQ(Posicao(c, "AbreDiagnostico"), Posicao(c, "MostraNotasConversao") + 1);
}

TEST_F(InicializacaoTest, CloseQuestionNoKeepsEverythingYesShutsDown) {
    ASSERT_TRUE(Inicia());
    servicos.mensagens.Limpa();
    servicos.mensagens.respostas = {RespostaNao};
    EXPECT_FALSE(ConfirmaEncerramento(*sessao));
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{1002});
    EXPECT_TRUE(sessao->Fonte.BancoFonte);
    EXPECT_TRUE(fs::exists(EmUso()));
    EXPECT_FALSE(janela->Chamou("UnloadTudo"));

    // a window that stays open (its own question answered "Cancelar") keeps the program as after
    // "Não": nothing saved, closed or deleted
    servicos.mensagens.respostas = {RespostaSim};
    ASSERT_TRUE(ConfirmaEncerramento(*sessao));
    fs::remove(Preferencias());
    sessao->PreferenciasUsuario[1] = "05/2024-007";
    janela->fechaJanelas = false;
    EXPECT_NO_THROW(EncerraPrincipal(*sessao));
    EXPECT_TRUE(janela->Chamou("UnloadTudo"));
    EXPECT_FALSE(janela->Chamou("FechaAjuda"));
    EXPECT_TRUE(sessao->Fonte.BancoFonte);
    EXPECT_TRUE(sessao->BancoGeral);
    EXPECT_TRUE(fs::exists(EmUso()));
    EXPECT_FALSE(fs::exists(Preferencias()));

    janela->chamadas.clear();
    janela->fechaJanelas = true;
    EXPECT_THROW(EncerraPrincipal(*sessao), SistemaEncerrado);
    EXPECT_TRUE(janela->Chamou("UnloadTudo"));
    EXPECT_TRUE(janela->Chamou("FechaAjuda"));
    EXPECT_FALSE(sessao->Fonte.BancoFonte);
    EXPECT_FALSE(sessao->BancoGeral);
    EXPECT_FALSE(fs::exists(EmUso()));
    const auto pref = texto::LeArquivoTexto(Preferencias());
    ASSERT_TRUE(pref.ok());
    EXPECT_EQ(pref.linhas.at(0), "\"05/2024-007\"");
}

}  // namespace
}  // namespace ledra::teste
