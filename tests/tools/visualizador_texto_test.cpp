// The text viewer's files: read and written back byte for byte in their own code page and line
// end, the save question, Open and Save As through a scripted dialog, and the rights that allow
// writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/Arquivos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/Aguarde.h"
#include "support/DireitosTeste.h"
#include "support/RaizTemporaria.h"
#include "tools/VisualizadorTexto.h"

using namespace ledra;
using namespace ledra::teste;
namespace fs = std::filesystem;

namespace {

class DialogoRoteiro : public DialogoArquivo {
public:
    std::vector<PedidoArquivo> pedidos;
    std::string resposta;  // empty: cancelled (the proposed name comes back)
    std::string Mostra(const PedidoArquivo& pedido) override {
        pedidos.push_back(pedido);
        return resposta.empty() ? pedido.nomeArquivo : resposta;
    }
};

class AguardeRoteiro : public JanelaAguarde {
public:
    std::vector<std::string> textos;
    int abertos = 0;
    void Abre(const TextosAguarde& t) override {
        ++abertos;
        textos.push_back(t.subtitulo);
    }
    void Fecha() override { abertos = 0; }
};

class VisualizadorTextoTest : public ::testing::Test {
protected:
    void SetUp() override {
        raiz.Prepara(s);
        s.Mensagens = &mensagens;
        s.Dialogo = &dialogo;
        s.Aguarde = &aguarde;
        s.DireitosUsuario = TodosOsDireitos({1});
        s.PreferenciasUsuario[2] = (raiz.Dados() / "Textos" / "").string();
        fs::create_directories(Textos());
    }
    fs::path Textos() const { return raiz.Dados() / "Textos"; }
    fs::path Novo() const { return Textos() / "NovoArq.Txt"; }

    // Opens `arquivo` through the dialog and returns the text shown.
    std::string Abre(VisualizadorTexto& v, const fs::path& arquivo) {
        dialogo.resposta = arquivo.string();
        auto t = v.Abre([] { return std::string(); });
        EXPECT_TRUE(t.has_value());
        return t.value_or("");
    }

    RaizTemporaria raiz;
    Sessao s;
    ServicoMensagensRoteiro mensagens;
    DialogoRoteiro dialogo;
    AguardeRoteiro aguarde;
};

}  // namespace

TEST(ArquivoTexto, EncodingAndLineEndComeFromTheFile) {
    using C = CodificacaoTexto;
    struct Caso {
        const char* nome;
        std::string bytes;
        C codificacao;
        const char* fim;
        std::string texto;
    } casos[] = {
        {"Windows-1252 CR LF", "a\xE7\xE3o\r\nfim\r\n", C::Windows1252, "\r\n", "ação\nfim\n"},
        {"UTF-8 LF with its mark", "\xEF\xBB\xBF" "a\xC3\xA7\xC3\xA3o\nfim", C::Utf8ComMarca, "\n", "ação\nfim"},
        {"UTF-8 without mark", "a\xC3\xA7\xC3\xA3o\r\n", C::Utf8, "\r\n", "ação\n"},
        {"pure ASCII LF", "abc\ndef\n", C::Windows1252, "\n", "abc\ndef\n"},
        {"no line end at all", "abc", C::Windows1252, "\r\n", "abc"},
        {"empty", "", C::Windows1252, "\r\n", ""},
        {"a broken UTF-8 byte", "caf\xC3" "\n", C::Windows1252, "\n", "caf\xC3\x83\n"},
        {"the undefined 1252 bytes", std::string("\x81\x8D\x8F\x90\x9D\r\n", 7), C::Windows1252, "\r\n",
         "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\n"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        const TextoDecodificado d = DecodificaArquivoTexto(k.bytes);
        EXPECT_EQ(d.formato.codificacao, k.codificacao);
        EXPECT_EQ(d.formato.fimLinha, k.fim);
        EXPECT_EQ(d.texto, k.texto);
        // and back, byte for byte
        EXPECT_EQ(CodificaArquivoTexto(d.texto, d.formato), k.bytes);
    }
}

TEST(ArquivoTexto, ACharacterTheCodePageCannotHoldStopsTheSave) {
    const FormatoArquivoTexto w1252;
    EXPECT_EQ(CodificaArquivoTexto("ç", w1252), std::string("\xE7"));
    EXPECT_EQ(CodificaArquivoTexto("€", w1252), std::string("\x80"));
    EXPECT_FALSE(CodificaArquivoTexto("a → b", w1252).has_value());
    EXPECT_EQ(CodificaArquivoTexto("a → b", {CodificacaoTexto::Utf8, "\n"}), std::string("a \xE2\x86\x92 b"));
}

TEST(ArquivoTexto, StatusBarPlaceAndKeysThatChangeTheText) {
    const PosicaoTexto inicio = PosicaoNoTexto(0, 0);
    EXPECT_EQ(inicio.pagina, 1);
    EXPECT_EQ(inicio.linha, 1);
    EXPECT_EQ(inicio.coluna, 1);
    const PosicaoTexto p = PosicaoNoTexto(66, 4);
    EXPECT_EQ(p.pagina, 2);
    EXPECT_EQ(p.linha, 1);
    EXPECT_EQ(p.coluna, 5);
    EXPECT_EQ(PosicaoNoTexto(131, 0).linha, 66);

    EXPECT_TRUE(TeclaAlteraTexto('A', 0));
    EXPECT_TRUE(TeclaAlteraTexto(46, 0));   // Delete
    EXPECT_TRUE(TeclaAlteraTexto(13, 0));   // Enter
    EXPECT_FALSE(TeclaAlteraTexto('A', 1)); // with Shift
    EXPECT_FALSE(TeclaAlteraTexto('V', 2)); // Ctrl+V
    for (int k : {16, 33, 34, 35, 36, 37, 38, 39, 40, 45}) EXPECT_FALSE(TeclaAlteraTexto(k, 0)) << k;
    EXPECT_TRUE(TeclaTrocaSobrescrita(45, 0));
    EXPECT_FALSE(TeclaTrocaSobrescrita(45, 1));
}

TEST_F(VisualizadorTextoTest, StartsOnTheNewFileAndMakesItsFolder) {
    fs::remove_all(Textos());
    VisualizadorTexto v(s);
    EXPECT_TRUE(fs::is_directory(Textos()));
    EXPECT_FALSE(fs::exists(Novo()));
    EXPECT_EQ(v.ArquivoTexto(), Novo().string());
    EXPECT_EQ(v.Titulo(), "Arquivo Texto - [NovoArq.Txt]");
    EXPECT_EQ(v.NivelAcesso(), 1);
    EXPECT_FALSE(v.TextoAlterado());
}

TEST_F(VisualizadorTextoTest, FilesRoundTripByteForByte) {
    const std::string arquivos[] = {"Latino.Txt", "Unicode.Txt", "Ascii.Txt"};
    const std::string bytes[] = {"Relat\xF3rio\r\nLinha 2\r\n", "\xEF\xBB\xBF" "Relat\xC3\xB3rio\nLinha 2\n",
                                 "abc\r\ndef"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(arquivos[i]);
        const fs::path caminho = Textos() / arquivos[i];
        RaizTemporaria::GravaBytes(caminho, bytes[i]);
        VisualizadorTexto v(s);
        const std::string texto = Abre(v, caminho);
        EXPECT_EQ(v.Titulo(), "Arquivo Texto - [" + arquivos[i] + "]");
        fs::remove(caminho);
        ASSERT_TRUE(v.Grava(texto));
        EXPECT_EQ(RaizTemporaria::LeBytes(caminho), bytes[i]);
    }
    EXPECT_EQ(aguarde.textos.back(), "=> Lendo Arquivo Texto...");
    EXPECT_EQ(aguarde.abertos, 0);
}

TEST_F(VisualizadorTextoTest, TypedCharactersFollowTheFilesCodePage) {
    const fs::path ascii = Textos() / "Ascii.Txt";
    RaizTemporaria::GravaBytes(ascii, "abc\r\n");
    VisualizadorTexto v(s);
    std::string texto = Abre(v, ascii);
    texto += "ç";
    ASSERT_TRUE(v.Grava(texto));
    EXPECT_EQ(RaizTemporaria::LeBytes(ascii), "abc\r\n\xE7");

    // an arrow does not fit in Windows-1252: the closing's save stops with 23 and nothing is written
    v.MarcaAlterado();
    mensagens.respostas = {RespostaSim};
    EXPECT_FALSE(v.PerguntaSalvar([] { return std::string("abc\n→"); }));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{5660, 23}));
    // the question names the text file, not a model
    EXPECT_EQ(mensagens.chamadas[0].texto, "O arquivo Ascii.Txt foi alterado. Deseja salvar as alterações?");
    EXPECT_TRUE(v.TextoAlterado());
    EXPECT_EQ(RaizTemporaria::LeBytes(ascii), "abc\r\n\xE7");
}

TEST_F(VisualizadorTextoTest, TheSaveQuestion) {
    VisualizadorTexto v(s);
    // nothing changed: no question
    EXPECT_TRUE(v.PerguntaSalvar([] { return std::string("x"); }));
    EXPECT_TRUE(mensagens.chamadas.empty());

    // Cancel (a click or Esc): nothing is written and the caller stops, the text still changed;
    // an Open asked for stops before its dialog
    v.MarcaAlterado();
    mensagens.respostas = {RespostaCancelar};
    EXPECT_FALSE(v.PerguntaSalvar([] { return std::string("x"); }));
    EXPECT_TRUE(v.TextoAlterado());
    mensagens.respostas = {RespostaCancelar};
    EXPECT_EQ(v.Abre([] { return std::string("x"); }), std::nullopt);
    EXPECT_TRUE(dialogo.pedidos.empty());
    EXPECT_TRUE(v.TextoAlterado());
    EXPECT_FALSE(fs::exists(Novo()));

    // No: nothing is written, the caller goes on
    mensagens.respostas = {RespostaNao};
    EXPECT_TRUE(v.PerguntaSalvar([] { return std::string("x"); }));
    EXPECT_FALSE(fs::exists(Novo()));

    // Yes: the new file is written, its folder made when missing
    fs::remove_all(Textos());
    mensagens.respostas = {RespostaSim};
    EXPECT_TRUE(v.PerguntaSalvar([] { return std::string("x\ny"); }));
    EXPECT_EQ(RaizTemporaria::LeBytes(Novo()), "x\r\ny");
    EXPECT_FALSE(v.TextoAlterado());
}

TEST_F(VisualizadorTextoTest, AConsultationUserIsNeverAskedAndCannotSave) {
    s.DireitosUsuario[kIdVisualizadorTexto - 1] = 'C';
    VisualizadorTexto v(s);
    EXPECT_EQ(v.NivelAcesso(), 2);
    EXPECT_FALSE(v.PodeSalvar());
    v.MarcaAlterado();
    EXPECT_TRUE(v.PerguntaSalvar([] { return std::string("x"); }));
    dialogo.resposta = (Textos() / "Outro.Txt").string();
    EXPECT_FALSE(v.SalvaComo([] { return std::string("x"); }));
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_TRUE(dialogo.pedidos.empty());
    EXPECT_FALSE(fs::exists(Novo()));
    EXPECT_FALSE(fs::exists(Textos() / "Outro.Txt"));
}

TEST_F(VisualizadorTextoTest, OpenCancelledMissingOrUnreadable) {
    VisualizadorTexto v(s);
    // cancelled: nothing changes
    dialogo.resposta.clear();
    EXPECT_FALSE(v.Abre({}).has_value());
    EXPECT_TRUE(dialogo.pedidos.at(0).abrir);
    EXPECT_EQ(dialogo.pedidos.at(0).pastaInicial, s.PreferenciasUsuario[2]);
    EXPECT_EQ(v.Titulo(), "Arquivo Texto - [NovoArq.Txt]");

    // a file that is not there: message 24, nothing changes
    dialogo.resposta = (Textos() / "Falta.Txt").string();
    EXPECT_FALSE(v.Abre({}).has_value());
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{24});
    EXPECT_EQ(v.Titulo(), "Arquivo Texto - [NovoArq.Txt]");

    // a file that cannot be read: message 21 with its path, an empty text under the new name
    const fs::path fechado = Textos() / "Fechado.Txt";
    RaizTemporaria::GravaBytes(fechado, "segredo");
    fs::permissions(fechado, fs::perms::none);
    if (std::ifstream(fechado).is_open()) {
        fs::permissions(fechado, fs::perms::owner_all);
        GTEST_SKIP() << "quem roda o teste lê qualquer arquivo";
    }
    mensagens.Limpa();
    dialogo.resposta = fechado.string();
    const auto t = v.Abre({});
    fs::permissions(fechado, fs::perms::owner_all);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, "");
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{21});
    EXPECT_EQ(mensagens.chamadas[0].textos[0], fechado.string());
    EXPECT_EQ(v.Titulo(), "Arquivo Texto - [Fechado.Txt]");
}

TEST_F(VisualizadorTextoTest, OpenAsksToSaveFirstAndAFailedSaveKeepsTheEdits) {
    VisualizadorTexto v(s);
    const fs::path outro = Textos() / "Outro.Txt";
    RaizTemporaria::GravaBytes(outro, "outro");
    v.MarcaAlterado();
    mensagens.respostas = {RespostaSim};
    dialogo.resposta = outro.string();
    // the new file holds a character its code page lacks: the save fails and the Open stops
    EXPECT_FALSE(v.Abre([] { return std::string("→"); }).has_value());
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{5660, 23}));
    EXPECT_TRUE(dialogo.pedidos.empty());
    EXPECT_TRUE(v.TextoAlterado());
    EXPECT_EQ(v.Titulo(), "Arquivo Texto - [NovoArq.Txt]");

    // answered Yes with a text that fits: written, then the other file opens
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim};
    EXPECT_EQ(v.Abre([] { return std::string("meu"); }), std::optional<std::string>("outro"));
    EXPECT_EQ(RaizTemporaria::LeBytes(Novo()), "meu");
    EXPECT_FALSE(v.TextoAlterado());
}

TEST_F(VisualizadorTextoTest, SaveAs) {
    VisualizadorTexto v(s);
    // cancelled: nothing written
    dialogo.resposta.clear();
    EXPECT_FALSE(v.SalvaComo([] { return std::string("x"); }));
    EXPECT_FALSE(dialogo.pedidos.at(0).abrir);
    EXPECT_EQ(dialogo.pedidos.at(0).nomeArquivo, "NovoArq.Txt");
    EXPECT_FALSE(fs::exists(Novo()));

    // confirming the current name saves to it
    RaizTemporaria::GravaBytes(Novo(), "velho");
    dialogo.resposta = Novo().string();
    EXPECT_TRUE(v.SalvaComo([] { return std::string("atual"); }));
    EXPECT_EQ(RaizTemporaria::LeBytes(Novo()), "atual");

    // another name: it becomes the current file
    v.MarcaAlterado();
    dialogo.resposta = (Textos() / "Copia").string();
    EXPECT_TRUE(v.SalvaComo([] { return std::string("a\nb"); }));
    EXPECT_EQ(RaizTemporaria::LeBytes(Textos() / "Copia.Txt"), "a\r\nb");
    EXPECT_EQ(v.Titulo(), "Arquivo Texto - [Copia.Txt]");
    EXPECT_FALSE(v.TextoAlterado());

    // a failed save: message 23, the new name stays and so do the edits
    dialogo.resposta = (Textos() / "Seta").string();
    EXPECT_FALSE(v.SalvaComo([] { return std::string("→"); }));
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{23});
    EXPECT_EQ(v.Titulo(), "Arquivo Texto - [Seta.Txt]");
    EXPECT_TRUE(v.TextoAlterado());
    EXPECT_FALSE(fs::exists(Textos() / "Seta.Txt"));

    // a "/" in the name typed: refused naming the character, nothing written, the edits kept
    mensagens.Limpa();
    dialogo.resposta = (Textos() / "Notas 1/2").string();
    EXPECT_FALSE(v.SalvaComo([] { return std::string("x"); }));
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{5925});
    EXPECT_EQ(mensagens.chamadas.at(0).texto,
              "O nome \"Notas 1/2.Txt\" tem o caractere \"/\", que um nome de arquivo não pode ter. Nada foi gravado: "
              "escolha outro nome.");
    EXPECT_EQ(v.Titulo(), "Arquivo Texto - [Seta.Txt]");
    EXPECT_TRUE(v.TextoAlterado());
    EXPECT_FALSE(fs::exists(Textos() / "Notas 1"));
}
