// Directives and restrictions on the demo root: the digit boxes swap or bring the old digit back,
// the line limit takes 8,000 to 16,000 only and shows the Brazilian thousands point, Ok stores
// the folders with their final separator, the limit and the group digits, and a failed write is
// reported with the session left as it was.
#include "registry/Diretivas.h"

#include "data/CamposTabelas.h"
#include "data/Preferencias.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/SessaoDemoTeste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

namespace fs = std::filesystem;

// ValidaGrupo gets the four boxes with the new text already in place, plus the digit that stood
// there before. That old digit is what it puts back on a refusal, or hands to the box that already
// held the typed one.
TEST(Diretivas, CaixasDeGrupo) {
    struct Caso {
        std::array<std::string, 4> antes;
        int indice;
        std::string digitado, antigo;
        std::array<std::string, 4> depois;
    };
    const std::vector<Caso> casos{
        {{"1", "2", "3", "9"}, 0, "9", "1", {"9", "2", "3", "1"}},  // the two digits swap
        {{"1", "2", "3", "4"}, 0, "5", "1", {"5", "2", "3", "4"}},
        {{"1", "2", "3", "4"}, 1, "0", "2", {"1", "2", "3", "4"}},
        {{"1", "2", "3", "4"}, 1, "a", "2", {"1", "2", "3", "4"}},
        {{"1", "2", "3", "4"}, 2, " ", "3", {"1", "2", "3", "4"}},
        {{"1", "2", "3", "4"}, 3, "", "4", {"1", "2", "3", "4"}},
    };
    for (const Caso& k : casos) {
        auto caixas = k.antes;
        // In the first case the boxes become 9, 2, 3, 9 here; the duplicate in the last box then
        // takes the old 1, giving 9, 2, 3, 1.
        caixas[static_cast<size_t>(k.indice)] = k.digitado;
        Diretivas::ValidaGrupo(caixas, k.indice, k.antigo);
        EXPECT_EQ(caixas, k.depois) << k.digitado;
    }
    EXPECT_TRUE(Diretivas::GruposValidos("5234"));
    // One case per rule: a repeated digit, a zero, too short, a letter, too long.
    for (const char* g : {"1134", "0234", "123", "12a4", "12345"}) EXPECT_FALSE(Diretivas::GruposValidos(g)) << g;
}

TEST(Diretivas, LimiteDeLinhas) {
    // The second argument is the limit that comes back on refusal. 7999 and 16001 sit just outside
    // the range, and the last text is too long for a 32-bit integer.
    for (const char* t : {"7999", "16001", "99999", "abc", "", "99999999999999"})
        EXPECT_EQ(Diretivas::ValidaLinhas(t, 9000), 9000) << t;
    // The point is accepted on input, so text made by FormataLinhas can be validated again.
    EXPECT_EQ(Diretivas::ValidaLinhas("8.000", 9000), 8000);
    EXPECT_EQ(Diretivas::ValidaLinhas("8000", 9000), 8000);
    EXPECT_EQ(Diretivas::ValidaLinhas("12.000", 9000), 12000);
    EXPECT_EQ(Diretivas::ValidaLinhas("16.000", 9000), 16000);
    EXPECT_EQ(Diretivas::FormataLinhas(8000), "8.000");
    EXPECT_EQ(Diretivas::FormataLinhas(12000), "12.000");
    EXPECT_EQ(Diretivas::FormataLinhas(16000), "16.000");
}

class DiretivasTeste : public ::testing::Test {
protected:
    // Declaration order matters: s refers to the session inside demo, and d is built from s.
    teste::SessaoDemo demo;
    Sessao& s = demo.S();
    Diretivas d{s};

    // The paths carry no final separator, so the stored values show whether Grava added it.
    std::array<std::string, Diretivas::kPastas> Pastas(const std::string& base) {
        std::array<std::string, Diretivas::kPastas> p;
        for (int i = 0; i < Diretivas::kPastas; ++i) p[static_cast<size_t>(i)] = base + std::to_string(i);
        return p;
    }
    // Reads the groups from the current source's row, choosing the index before the Seek that
    // depends on it.
    std::string Campo19() {
        s.TabFontes->Index("PrimaryKey");
        s.TabFontes->Seek("=", {db::Valor(s.FonteAtual)});
        return s.TabFontes->Campo(campos::Fontes::Grupos).ComoTexto();
    }
};

TEST_F(DiretivasTeste, OkGravaPreferenciasEGrupos) {
    EXPECT_EQ(d.GruposArmazenados(), "1234");
    ASSERT_TRUE(d.Grava(12000, Pastas("/tmp/modelos"), "5234"));
    EXPECT_EQ(Campo19(), "5234");
    EXPECT_EQ(s.MaxLinhasRelatorio, 12000);
    const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
    EXPECT_EQ(s.PreferenciasUsuario[2], "/tmp/modelos0" + sep);
    // Folder i is stored at position i + 2, so folder 7 lands at 9.
    EXPECT_EQ(s.PreferenciasUsuario[9], "/tmp/modelos7" + sep);
    // The file holds them: read back into a fresh state.
    s.MaxLinhasRelatorio = 8000;
    s.PreferenciasUsuario[2].clear();
    LePreferencias(s);
    EXPECT_EQ(s.MaxLinhasRelatorio, 12000);
    EXPECT_EQ(s.PreferenciasUsuario[2], "/tmp/modelos0" + sep);
    // A folder that already ends in its separator is kept as it is.
    EXPECT_EQ(Diretivas::ComSeparador("/a/b/"), "/a/b/");
    EXPECT_EQ(Diretivas::ComSeparador(""), "");

    // Repeated or non-digit groups: 5091, nothing stored.
    demo.mensagens.Limpa();
    // The limit of 9000 is valid by itself, so only the repeated digit can cause the refusal.
    EXPECT_FALSE(d.Grava(9000, Pastas("/x"), "1134"));
    EXPECT_TRUE(demo.mensagens.Mostrou(5091));
    EXPECT_EQ(Campo19(), "5234");
    EXPECT_EQ(s.MaxLinhasRelatorio, 12000);
}

TEST_F(DiretivasTeste, FalhaAoGravarPreferenciasDeixaTudoComoEstava) {
    const fs::path arquivo = ArquivoPreferencias(s);
    const fs::path pasta = arquivo.parent_path();
    fs::remove_all(pasta);
    // A plain file now stands where the preferences folder was, so nothing can be created beneath
    // it. The directory has to go first, and the temporary stream closes at the end of this
    // statement, before Grava runs.
    std::ofstream(pasta.string()) << "não é uma pasta";
    const auto antes = s.PreferenciasUsuario;
    const int linhasAntes = s.MaxLinhasRelatorio;
    EXPECT_FALSE(d.Grava(12000, Pastas("/tmp/m"), "4321"));
    EXPECT_EQ(demo.erros.registros.size(), 1u);
    EXPECT_EQ(s.MaxLinhasRelatorio, linhasAntes);
    EXPECT_EQ(s.PreferenciasUsuario, antes);
    // The groups live in the database, not in the preferences file, yet a failure of the file must
    // leave them unchanged too.
    EXPECT_EQ(Campo19(), "1234");
    fs::remove(pasta);
}

TEST_F(DiretivasTeste, FalhaAoGravarGruposReporta) {
    const std::string tabela = s.BancoBasico->NomeQualificado("Fontes");
    // The trigger aborts only an update that sets the groups to 4321, so other writes to the table
    // still work.
    s.Conexao->Executa("CREATE TEMP TRIGGER recusa_grupos BEFORE UPDATE ON " + tabela +
                       " WHEN NEW.\"Grupos\" = '4321' BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    EXPECT_FALSE(d.Grava(8000, d.Pastas(), "4321"));
    EXPECT_EQ(demo.erros.registros.size(), 1u);
    EXPECT_EQ(Campo19(), "1234");
    s.Conexao->Executa("DROP TRIGGER recusa_grupos");
}

TEST_F(DiretivasTeste, GrupoExpandidoSalvoNaPastaDeModelosDoPrograma) {
    // The empty last component makes the path end in a separator, the form in which Grava stores
    // folders.
    EXPECT_FALSE(d.Expandido((s.PastaPrograma / "Modelos" / "").string()));
    EXPECT_TRUE(d.Expandido(s.PreferenciasUsuario[3]));
}

}  // namespace
}  // namespace ledra
