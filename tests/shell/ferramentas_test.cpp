// Tools by rights, option 15, the participants flag and the month's result closing.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Sessao.h"
#include "shell/Comandos.h"
#include "shell/Ferramentas.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra {
namespace {

// Stores the rights text and option 15 in the session, gives it a brand new tool set and runs
// HabilitaMenus on it. The new set keeps states from an earlier call out of the next check. The
// pointer returned is shared with the session, so a later HabilitaMenus on the same session shows
// through it.
std::shared_ptr<Ferramentas> Aplica(Sessao& s, const std::string& direitos, bool opcao15 = false) {
    s.DireitosUsuario = direitos;
    s.Opcionais[15] = opcao15;
    s.FerramentasPrincipal = std::make_shared<Ferramentas>();
    HabilitaMenus(s);
    return s.FerramentasPrincipal;
}

// Builds a rights text of 199 characters, all `resto` except the positions given. Positions count
// from 1, as the command numbers do, so {33, 'C'} is written at index 32. A position must lie
// between 1 and 199, because the index is not checked.
std::string Com(std::initializer_list<std::pair<int, char>> posicoes, char resto = ' ') {
    std::string d(199, resto);
    for (auto [n, c] : posicoes) d[static_cast<size_t>(n - 1)] = c;
    return d;
}

TEST(Ferramentas, RightsDecideEachCommand) {
    Sessao s;
    auto f = Aplica(s, Com({{33, 'C'}, {31, 'L'}, {39, 'l'}, {38, 'L'}, {37, 'L'}}));
    EXPECT_TRUE(f->Habilitada("ID_033"));   // consultation is access
    EXPECT_TRUE(f->Habilitada("ID_031"));
    EXPECT_FALSE(f->Habilitada("ID_039"));  // lower case is no access
    EXPECT_FALSE(f->Habilitada("ID_040"));  // blank
    EXPECT_TRUE(f->Habilitada("ID_037"));
    EXPECT_TRUE(f->Habilitada("ID_028"));   // always
    EXPECT_TRUE(f->Habilitada("ID_172"));
    EXPECT_TRUE(f->Habilitada("ID_191"));
    EXPECT_TRUE(f->Habilitada("ID_201"));   // menu headers are not touched

    // No right to 38: 37 goes with it, even with "L".
    f = Aplica(s, Com({{37, 'L'}}));
    EXPECT_FALSE(f->Habilitada("ID_037"));
    // A rights text that gives nothing at all: only 28, 172 and 191.
    f = Aplica(s, "");
    // Goes through the whole command table, so a command that wrongly stays enabled is named by
    // its id in the failure.
    for (const Comando& c : Comandos()) {
        const bool esperado = c.numero == 28 || c.numero == 172 || c.numero == 191;
        EXPECT_EQ(f->Habilitada(c.id), esperado) << c.id;
    }
}

TEST(Ferramentas, OptionFifteenSwitchesTheCostCentreReports) {
    struct Caso {
        bool opcao15;
        std::string direitos;
        bool t132, t129, t119;
    } casos[] = {
        {true, Com({}, 'L'), true, false, false},
        {false, Com({}, 'L'), false, true, true},
        {true, Com({{132, ' '}}, 'L'), false, false, false},
        {false, Com({{129, ' '}}, 'L'), false, false, true},
    };
    // The third row has option 15 on but no right to 132: all three reports are off, since losing
    // 132 does not bring 129 and 119 back. The fourth has the option off and no right to 129,
    // which leaves 119 alone.
    for (const Caso& c : casos) {
        Sessao s;
        auto f = Aplica(s, c.direitos, c.opcao15);
        EXPECT_EQ(f->Habilitada("ID_132"), c.t132);
        EXPECT_EQ(f->Habilitada("ID_129"), c.t129);
        EXPECT_EQ(f->Habilitada("ID_119"), c.t119);
        // Called again after the option changed: steps 4 and 5 follow it.
        s.Opcionais[15] = !c.opcao15;
        HabilitaMenus(s);
        // Index 131 is position 132. In the second row the option goes from off to on and the
        // right is "L", so 132 becomes enabled; in the third it goes off, so 132 stays disabled.
        EXPECT_EQ(f->Habilitada("ID_132"), !c.opcao15 && c.direitos[131] != ' ');
    }
}

TEST(Ferramentas, StateChangesAreToldOncePerTool) {
    Ferramentas f;
    std::vector<std::string> mudou;
    f.AoMudar = [&](const std::string& id) { mudou.push_back(id); };
    f.Habilita("ID_033", false);
    f.Habilita("ID_033", false);
    f.Mostra("ID_178", false);
    f.Marca("ID_533", true);  // not registered
    EXPECT_TRUE(f.Inclui("ID_533"));
    EXPECT_FALSE(f.Inclui("ID_533"));
    f.Marca("ID_533", true);
    // Four notices from seven calls: the repeated Habilita, the Marca before registration and the
    // second Inclui add none. ID_533 appears twice, once for its registration and once for its
    // mark.
    EXPECT_EQ(mudou, (std::vector<std::string>{"ID_033", "ID_178", "ID_533", "ID_533"}));
    EXPECT_FALSE(f.Estado("ID_999").visivel);
}

TEST(Ferramentas, ParticipantsToolFollowsTheCompany) {
    Sessao s;
    s.FerramentasPrincipal = std::make_shared<Ferramentas>();
    s.PossuiParticipante = false;
    AtualizaMenuParticipantes(s);
    EXPECT_FALSE(s.FerramentasPrincipal->Visivel("ID_178"));
    s.PossuiParticipante = true;
    AtualizaMenuParticipantes(s);
    EXPECT_TRUE(s.FerramentasPrincipal->Visivel("ID_178"));
}

class AposApuracaoTest : public teste::EmpresaAbertaTeste {};

TEST_F(AposApuracaoTest, ToolFollowsBatch992OfTheMonthAndTheRight) {
    sessao->FerramentasPrincipal = std::make_shared<Ferramentas>();
    Ferramentas& f = *sessao->FerramentasPrincipal;
    sessao->DireitosUsuario = Com({}, 'L');
    IncluiLancamento(2, 28, 992, 1, 1);  // February's closing
    // March now has an entry, but in batch 991, so neither another month's 992 nor another batch
    // of this month is enough.
    IncluiLancamento(3, 10, 991, 1, 1);
    AtualizaMenuAposApuracao(*sessao);
    EXPECT_FALSE(f.Habilitada("ID_056"));
    IncluiLancamento(3, 31, 992, 1, 1);
    AtualizaMenuAposApuracao(*sessao);
    EXPECT_TRUE(f.Habilitada("ID_056"));
    // Without the right the closing batch does not enable it.
    sessao->DireitosUsuario = Com({{56, ' '}}, 'L');
    AtualizaMenuAposApuracao(*sessao);
    EXPECT_FALSE(f.Habilitada("ID_056"));
    // The full rights come back first, so that from here on only the month decides.
    sessao->DireitosUsuario = Com({}, 'L');
    sessao->MesAtual = 2;
    AtualizaMenuAposApuracao(*sessao);
    EXPECT_TRUE(f.Habilitada("ID_056"));
    sessao->MesAtual = 4;
    AtualizaMenuAposApuracao(*sessao);
    EXPECT_FALSE(f.Habilitada("ID_056"));
    EXPECT_TRUE(mensagens.chamadas.empty());  // the lookup is quiet
}

}  // namespace
}  // namespace ledra
