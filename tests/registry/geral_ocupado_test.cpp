// The system's own data (the general set: the company's masks and account groups) written while
// another station holds its write, with no waiting window (nothing the person could give up): the
// write waits as long as the engine waits and fails; the person reads that the company is in use
// by another station and nothing was saved, through the program's error reporter, and nothing is
// stored.
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "registry/Diretivas.h"
#include "registry/Mascaras.h"
#include "support/EscritaOutraEstacao.h"
#include "support/RaizTemporaria.h"
#include "support/SessaoDemoTeste.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

std::string CampoDaFonte(Sessao& s, const db::CampoTabela& campo) {
    db::Tabela& f = *s.TabFontes;
    f.Index("PrimaryKey");
    f.Seek("=", {db::Valor(s.FonteAtual)});
    return f.NoMatch() ? std::string("(nenhuma)") : f.Campo(campo).ComoTexto();
}

TEST(GeralOcupado, AOutraEstacaoGravandoEDitaComoTal) {
    struct Caso {
        const char* qual;
        // the window's write, answering whether it stored
        std::function<bool(Sessao&)> grava;
        // what it writes, as stored
        std::function<std::string(Sessao&)> gravado;
    };
    const std::vector<Caso> casos = {
        {"masks of the groups",
         [](Sessao& s) {
             MascarasGrupos m(s);
             m.Carrega();
             std::string texto = "9.99";
             EXPECT_TRUE(m.TerminaEdicao(9, texto));
             return m.Grava();
         },
         [](Sessao& s) { return CampoDaFonte(s, campos::Fontes::Mascara9); }},
        {"directives: the account groups",
         [](Sessao& s) {
             Diretivas d(s);
             return d.Grava(12000, d.Pastas(), "5234");
         },
         [](Sessao& s) { return CampoDaFonte(s, campos::Fontes::Grupos) + " " + std::to_string(s.MaxLinhasRelatorio); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qual);
        teste::SessaoDemo demo;
        Sessao& s = demo.S();
        // the program's own error reporter, telling the person through the scripted boxes
        const teste::RaizTemporaria pasta;
        RegistroErrosArquivo erros(pasta.Base() / "erros.log", &demo.mensagens);
        s.Erros = &erros;
        const std::string antes = c.gravado(s);
        bool gravou = true;
        {
            teste::EscritaOutraEstacao outra(s, true);
            ASSERT_TRUE(outra.Segura());
            demo.mensagens.Limpa();
            gravou = c.grava(s);
        }
        EXPECT_FALSE(gravou);
        ASSERT_EQ(demo.mensagens.chamadas.size(), 1u);
        EXPECT_EQ(demo.mensagens.chamadas[0].texto,
                  "A empresa está em uso por outra estação e não pôde ser gravada agora. Nada foi salvo; "
                  "tente novamente em instantes.");
        EXPECT_EQ(c.gravado(s), antes);
        s.Erros = &demo.erros;
    }
}

}  // namespace
}  // namespace ledra
