// The user's preference file and the settings files of the runs are Windows-1252: a text holding
// a character that code page lacks would be written as "?" and read back as one. Every writer of
// them refuses such a text before anything is written, naming the box (or the file) and the
// character, and leaves the file as it was; any other text, a long one included, is kept whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "data/Preferencias.h"
#include "periodic/Apuracao.h"
#include "periodic/Periodicos.h"
#include "periodic/correction/Correcao.h"
#include "platform/Sessao.h"
#include "platform/TextosConfiguracao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "registry/Diretivas.h"
#include "shell/StatusModelos.h"
#include "support/SessaoDemoTeste.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;

const std::string kSep(1, static_cast<char>(fs::path::preferred_separator));

// 300 characters the code page holds, accents, "€" and "º" among them.
std::string Trezentos() {
    const std::string pedaco = "Apuração nº 1 € ";  // 16 characters
    std::string t;
    while (texto::Comprimento(t) + 16 <= 300) t += pedaco;
    while (texto::Comprimento(t) < 300) t += "x";
    return t;
}

// The status board's files: a text as a path below `base`, in pieces of at most 60 characters (a
// name on disk holds 255 bytes), its last piece the file name with the kind's extension.
struct CaminhoModelo {
    std::string pasta, arquivo;
};
CaminhoModelo ComoCaminho(const std::string& base, const std::string& t) {
    std::string pasta = base;
    std::string resto = t;
    while (texto::Comprimento(resto) > 60) {
        pasta += "/" + texto::Esquerda(resto, 60);
        resto = texto::Meio(resto, 61);
    }
    return {pasta, resto + ".Blt"};
}

class TextosForaDoWindows1252 : public ::testing::Test {
protected:
    SessaoDemo demo;
    Sessao& s = demo.S();

    std::string Preferencias() { return RaizTemporaria::LeBytes(ArquivoPreferencias(s)); }
};

TEST_F(TextosForaDoWindows1252, CadaEscritorRecusaOQueGravariaComoInterrogacaoEGuardaOResto) {
    const std::string emoji = "Resultado do mês 😀 fim";
    const std::string letra = "Apuração de Łódź";  // "ó" the code page holds, "Ł" it lacks
    const std::string longo = Trezentos();
    ASSERT_EQ(texto::Comprimento(longo), 300u);
    ASSERT_EQ(texto::ForaDoWindows1252(longo), "");
    EXPECT_EQ(texto::ForaDoWindows1252(emoji), "😀");
    EXPECT_EQ(texto::ForaDoWindows1252(letra), "Ł");
    EXPECT_EQ(MontaTextoMensagem(5695, "Histórico", "😀"),
              "O texto de \"Histórico\" não foi aceito: tem o caractere \"😀\", que o arquivo de configurações não "
              "guarda (ele o gravaria como \"?\"). Nada foi gravado; digite-o sem esse caractere.");

    const std::string modelos = (demo.raiz / "ModelosStatus").string();
    struct Escritor {
        const char* nome;
        std::function<fs::path()> arquivo;
        // What is to be there before the text is given (none: nothing).
        std::function<void(const std::string&)> prepara;
        // The text given as the person gives it; true when it was taken.
        std::function<bool(const std::string&)> grava;
        // What the file gives back, read afresh.
        std::function<std::string()> lido;
        // What it should give back for a text kept.
        std::function<std::string(const std::string&)> esperado;
        // The refusal's text for `t` and its character.
        std::function<std::string(const std::string&, const std::string&)> recusa;
    };
    Diretivas diretivas(s);
    const std::vector<Escritor> escritores{
        {"Configuração > Diretivas: a pasta do Modelo Texto",
         [&] { return ArquivoPreferencias(s); },
         {},
         [&](const std::string& t) {
             std::array<std::string, Diretivas::kPastas> pastas = diretivas.Pastas();
             pastas[0] = "/tmp/" + t;
             const bool ok = diretivas.Grava(8000, pastas, "1234");
             EXPECT_EQ(diretivas.PastaRecusada(), ok ? -1 : 0);
             return ok;
         },
         [&] {
             s.PreferenciasUsuario[2].clear();
             LePreferencias(s);
             return s.PreferenciasUsuario[2];
         },
         [](const std::string& t) { return "/tmp/" + t + kSep; },
         [](const std::string&, const std::string& c) { return MontaTextoMensagem(5695, "Modelo Texto", c); }},
        {"o quadro de status: outro modelo feito o padrão",
         [&] { return ArquivoPreferencias(s); },
         [&](const std::string& t) {
             // the kind's default in a folder that also holds the file named by the text
             const CaminhoModelo c = ComoCaminho(modelos, t);
             fs::create_directories(c.pasta);
             RaizTemporaria::GravaBytes(fs::path(c.pasta) / "Atual.Blt", "{}");
             RaizTemporaria::GravaBytes(fs::path(c.pasta) / c.arquivo, "{}");
             s.ModeloPadraoUsuario[116] = c.pasta + "/Atual.Blt";
             GravaPreferencias(s);
         },
         [&](const std::string& t) {
             const CaminhoModelo c = ComoCaminho(modelos, t);
             QuadroStatus quadro(s);
             quadro.Constroi();
             int no = -1;
             for (size_t i = 0; i < quadro.Nos().size(); ++i)
                 if (quadro.Nos()[i].texto == c.arquivo) no = static_cast<int>(i);
             EXPECT_GE(no, 0);
             quadro.DuploClique(no);
             const bool ok = s.ModeloPadraoUsuario[116] == c.pasta + "/" + c.arquivo;
             if (!ok) {
                 EXPECT_EQ(s.ModeloPadraoUsuario[116], c.pasta + "/Atual.Blt");
             }
             // the status line's next refresh writes the preferences
             GravaPreferencias(s);
             return ok;
         },
         [&] {
             s.ModeloPadraoUsuario[116].clear();
             LePreferencias(s);
             return s.ModeloPadraoUsuario[116];
         },
         [&](const std::string& t) {
             const CaminhoModelo c = ComoCaminho(modelos, t);
             return c.pasta + "/" + c.arquivo;
         },
         [&](const std::string& t, const std::string& c) {
             const CaminhoModelo m = ComoCaminho(modelos, t);
             return MontaTextoMensagem(5697, m.pasta + "/" + m.arquivo, c);
         }},
        {"as preferências gravadas com um texto que escapou às caixas",
         [&] { return ArquivoPreferencias(s); },
         {},
         [&](const std::string& t) {
             s.ModeloPadraoUsuario[130] = "/tmp/" + t;
             try {
                 GravaPreferencias(s);
                 return true;
             } catch (const std::system_error& e) {
                 EXPECT_EQ(e.code(), std::errc::illegal_byte_sequence);
                 if (s.Mensagens) s.Mensagens->MostraTextoFixo(e.what());
                 s.ModeloPadraoUsuario[130].clear();
                 return false;
             }
         },
         [&] {
             s.ModeloPadraoUsuario[130].clear();
             LePreferencias(s);
             return s.ModeloPadraoUsuario[130];
         },
         [](const std::string& t) { return "/tmp/" + t; },
         [&](const std::string& t, const std::string& c) {
             return "Não foi possível gravar o arquivo " + ArquivoPreferencias(s).string() + ": \"/tmp/" + t +
                    "\" tem \"" + c + "\", que o arquivo não pode guardar";
         }},
        {"o histórico da apuração",
         [&] { return CaminhoConfiguracaoProcesso(s, "Apuracao"); },
         {},
         [&](const std::string& t) { return GravaConfiguracaoProcesso(s, "Apuracao", {"2.1", "3", "4.2", t}); },
         [&] { return LeConfiguracaoApuracao(s).Historico; },
         [](const std::string& t) { return t; },
         [&](const std::string& t, const std::string& c) {
             return MontaTextoMensagem(5696, CaminhoConfiguracaoProcesso(s, "Apuracao").string(), t, c);
         }},
        {"o histórico da correção do patrimônio",
         [&] { return CaminhoConfiguracaoProcesso(s, "Patrimonio"); },
         {},
         [&](const std::string& t) {
             ParametrosCorrecao p;
             p.Historico = t;
             return GravaConfiguracaoCorrecao(s, p);
         },
         [&] { return LeConfiguracaoCorrecao(s).Historico; },
         [](const std::string& t) { return t; },
         [&](const std::string& t, const std::string& c) {
             return MontaTextoMensagem(5696, CaminhoConfiguracaoProcesso(s, "Patrimonio").string(), t, c);
         }},
        {"o histórico da conversão pelo divisor",
         [&] { return CaminhoConfiguracaoProcesso(s, "MoedaFator"); },
         {},
         [&](const std::string& t) {
             ParametrosDivisor p;
             p.Historico = t;
             return GravaConfiguracaoDivisor(s, p);
         },
         [&] { return LeConfiguracaoDivisor(s).Historico; },
         [](const std::string& t) { return t; },
         [&](const std::string& t, const std::string& c) {
             return MontaTextoMensagem(5696, CaminhoConfiguracaoProcesso(s, "MoedaFator").string(), t, c);
         }},
    };
    struct Caso {
        const char* nome;
        std::string texto;
        std::string caractere;  // empty: kept
    };
    const Caso casos[] = {{"um emoji", emoji, "😀"}, {"uma letra fora do Windows-1252", letra, "Ł"}, {"300 caracteres", longo, ""}};

    // Every file exists before, so that a refusal can be seen to leave it as it was.
    GravaPreferencias(s);
    ASSERT_TRUE(GravaConfiguracaoProcesso(s, "Apuracao", {"2.1", "3", "4.2", "Apuração do resultado"}));
    ASSERT_TRUE(GravaConfiguracaoCorrecao(s, ParametrosCorrecao{}));
    ASSERT_TRUE(GravaConfiguracaoDivisor(s, ParametrosDivisor{}));
    for (const Escritor& e : escritores)
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(e.nome) + ", " + k.nome);
            if (e.prepara) e.prepara(k.texto);
            const std::string antes = RaizTemporaria::LeBytes(e.arquivo());
            ASSERT_FALSE(antes.empty());
            demo.mensagens.Limpa();
            const bool gravou = e.grava(k.texto);
            const std::string depois = RaizTemporaria::LeBytes(e.arquivo());
            if (k.caractere.empty()) {
                EXPECT_TRUE(gravou);
                EXPECT_TRUE(demo.mensagens.chamadas.empty());
                EXPECT_EQ(e.lido(), e.esperado(k.texto));
                // the file keeps its code page: the text's accents as single bytes
                EXPECT_FALSE(texto::Utf8Valido(depois));
            } else {
                EXPECT_FALSE(gravou);
                EXPECT_EQ(depois, antes);
                ASSERT_EQ(demo.mensagens.chamadas.size(), 1u);
                EXPECT_EQ(demo.mensagens.chamadas[0].texto, e.recusa(k.texto, k.caractere));
            }
        }
}

}  // namespace
}  // namespace ledra::teste
