// The tools of the batch window: which are enabled by access level, edit mode, closed later
// months and empty batch, and the edit mode's switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/FerramentasLote.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::grade {
namespace {

// One character per tool in table order: '1' enabled, '0' not.
std::string Habilitadas(const EstadoFerramentasLote& e) {
    std::string r;
    for (const DefFerramentaLote& d : TabelaFerramentasLote()) r += e.Habilitada(d.ferramenta) ? '1' : '0';
    return r;
}

class FerramentasLoteTeste : public ::testing::Test {
protected:
    void SetUp() override {
        s.Mensagens = &mensagens;
        s.MesAtual = 5;
    }
    void FechaMes(int mes) { s.MesesFechados[static_cast<size_t>(mes)] = true; }

    Sessao s;
    ServicoMensagensRoteiro mensagens;
};

TEST(TabelaFerramentasLote, EveryToolOnceInToolBarOrder) {
    const auto t = TabelaFerramentasLote();
    ASSERT_EQ(t.size(), static_cast<size_t>(kFerramentasLote));
    for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(static_cast<size_t>(t[i].ferramenta), i) << t[i].id;
    EXPECT_STREQ(t[0].id, "ID_04");
    EXPECT_STREQ(t[1].id, "ID_01");
    EXPECT_STREQ(t[14].id, "ID_20");
    EXPECT_STREQ(t[15].id, "ID_09");
    for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].naBarra, i < 15) << t[i].id;
}

TEST_F(FerramentasLoteTeste, StatesByAccessEditModeClosedMonthAndEmptyBatch) {
    //                       tools: Editar Inserir Ficha Marca Participante Contabiliza Localizar Busca
    //                              Atualizar Somatoria Ordenar Complemento Zoom- Zoom+ Fechar Grade
    struct Caso {
        int nivel;
        bool edicao, fechado, vazio;
        const char* habilitadas;
        bool edicaoDepois;
        bool mensagem1460;
    } casos[] = {
        // an empty batch: "Editar" and "Fechar"; full access opens it for changes with "Inserir"
        {1, false, false, true, "1100000000000010", true, false},
        {1, true, false, true, "1100000000000010", true, false},
        {2, false, false, true, "1000000000000010", false, false},
        {2, true, false, true, "1000000000000010", false, false},
        // ... unless a later month is closed: the edit mode stays as it was, 1460 shown
        {1, false, true, true, "1000000000000010", false, true},
        {1, true, true, true, "1000000000000010", true, true},
        {2, false, true, true, "1000000000000010", false, true},
        {2, true, true, true, "1000000000000010", true, true},
        // a batch with lines: the reading tools; full access adds the writing ones in edit mode
        {1, false, false, false, "1010001111111111", false, false},
        {1, true, false, false, "1111111111111111", true, false},
        {2, false, false, false, "0010001111111111", false, false},
        {2, true, false, false, "0010001111111111", true, false},
        // the closed months do not matter to a batch with lines (and nothing is shown)
        {1, false, true, false, "1010001111111111", false, false},
        {1, true, true, false, "1111111111111111", true, false},
        {2, false, true, false, "0010001111111111", false, false},
        {2, true, true, false, "0010001111111111", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "level " << c.nivel << " edit " << c.edicao << " closed " << c.fechado
                                        << " empty " << c.vazio);
        s.MesesFechados.fill(false);
        if (c.fechado) FechaMes(9);
        mensagens.Limpa();
        EstadoFerramentasLote e = FerramentasIniciais(true);
        e.emEdicao = c.edicao;
        HabilitaFerramentasLote(s, e, {7, c.nivel, c.vazio, false, true});
        EXPECT_EQ(Habilitadas(e), c.habilitadas);
        EXPECT_EQ(e.emEdicao, c.edicaoDepois);
        EXPECT_EQ(mensagens.Numeros(), c.mensagem1460 ? std::vector<int>{1460} : std::vector<int>{});
    }
}

TEST_F(FerramentasLoteTeste, OpeningStateCardBatch995AndParticipants) {
    EstadoFerramentasLote e = FerramentasIniciais(false);
    EXPECT_EQ(Habilitadas(e), "1010001111111111");
    EXPECT_FALSE(e.emEdicao);
    EXPECT_FALSE(e.participanteVisivel);

    // the batch's card open: no insertion from the window
    e.emEdicao = true;
    HabilitaFerramentasLote(s, e, {7, 1, false, true, true});
    EXPECT_FALSE(e.Habilitada(FerramentaLote::Inserir));
    EXPECT_TRUE(e.Habilitada(FerramentaLote::Marca));
    EXPECT_TRUE(e.participanteVisivel);

    // batch 995 is never held by the closed months
    FechaMes(12);
    e = FerramentasIniciais(true);
    HabilitaFerramentasLote(s, e, {995, 1, true, false, true});
    EXPECT_TRUE(e.emEdicao);
    EXPECT_TRUE(e.Habilitada(FerramentaLote::Inserir));
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(FerramentasLoteTeste, EditModeSwitch) {
    EstadoFerramentasLote e = FerramentasIniciais(true);
    const LoteFerramentas lote{7, 1, false, false, true};
    ASSERT_TRUE(AlternaEdicaoLote(s, e, lote, true));
    EXPECT_TRUE(e.emEdicao);
    EXPECT_EQ(Habilitadas(e), "1111111111111111");
    ASSERT_TRUE(AlternaEdicaoLote(s, e, lote, false));
    EXPECT_EQ(Habilitadas(e), "1010001111111111");

    // a later month closed: switching on is refused with 1460, switching off is not
    FechaMes(6);
    EXPECT_FALSE(AlternaEdicaoLote(s, e, lote, true));
    EXPECT_FALSE(e.emEdicao);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1460});
    e.emEdicao = true;
    mensagens.Limpa();
    EXPECT_TRUE(AlternaEdicaoLote(s, e, lote, false));
    EXPECT_FALSE(e.emEdicao);
    EXPECT_TRUE(mensagens.chamadas.empty());
    // batch 995 switches on all the same
    EXPECT_TRUE(AlternaEdicaoLote(s, e, {995, 1, false, false, true}, true));
    EXPECT_TRUE(e.emEdicao);
}

}  // namespace
}  // namespace ledra::grade
