// The currency picker's rules: the ten slots read once from the currency file, their look, the
// pick of a registered slot, and the session's currency left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Moedas.h"
#include "platform/Sessao.h"
#include "platform/text/Codificacao.h"
#include "shell/SelecaoMoeda.h"
#include "support/EmpresaTeste.h"

namespace ledra::teste {
namespace {

// Runs the currency picker on a currency file that each test writes, leaves out or cuts short.
// Carrega reads the slots into a grid where slot n is on row n + 1, and a failed read shows up in
// FechaAoAtivar. Digito moves the cursor, and Seleciona or a click hands the slot over through
// RetornoSelecao and IndiceSelecao. The session's own MoedaAtual and TextosMoeda must come out
// unchanged, so tests give them recognisable values first.
class SelecaoMoedaTeste : public EmpresaTeste {
protected:
    void SetUp() override {
        EmpresaTeste::SetUp();
        sessao->DireitosUsuario = std::string(1199, ' ');
        // The right is one letter at the form's number less one: L allows picking, and
        // SoConsultaNaoEscolhe puts C there to allow only looking.
        sessao->DireitosUsuario[ID_SELECT_MOEDA - 1] = 'L';
    }
    // Slots given as symbol and description; the others blank.
    void GravaMoedas(const std::vector<std::pair<int, std::pair<std::string, std::string>>>& moedas) {
        std::vector<std::string> linhas(60, " ");
        for (const auto& [slot, t] : moedas) {
            linhas[static_cast<size_t>(slot * 6)] = t.first;
            linhas[static_cast<size_t>(slot * 6 + 1)] = "unidade";
            linhas[static_cast<size_t>(slot * 6 + 5)] = t.second;
        }
        ASSERT_TRUE(texto::GravaArquivoTexto(ArquivoMoedas(*sessao), linhas, nullptr));
    }
};

TEST_F(SelecaoMoedaTeste, ArquivoPadraoCriadoQuandoFaltaESessaoIntacta) {
    sessao->MoedaAtual = 4;
    // Six distinct texts, so a loader that went through the session's fields and did not restore
    // them would be noticed.
    sessao->TextosMoeda = {"a", "b", "c", "d", "e", "f"};
    SelecaoMoeda sel(*sessao);
    sel.Carrega();
    ASSERT_FALSE(sel.FechaAoAtivar());
    EXPECT_TRUE(servicos.mensagens.Mostrou(224));
    EXPECT_TRUE(std::filesystem::exists(ArquivoMoedas(*sessao)));
    EXPECT_EQ(sessao->MoedaAtual, 4);
    EXPECT_EQ(sessao->TextosMoeda[0], "a");
    EXPECT_EQ(sessao->TextosMoeda[5], "f");

    planilha::Pasta& g = sel.Grade();
    EXPECT_EQ(g.MaxRow(), 10);
    EXPECT_EQ(g.TextRC(1, 2), "R$");
    for (int r = 2; r <= 10; ++r) {
        EXPECT_EQ(g.TextRC(r, 2), "???");
        EXPECT_EQ(g.TextRC(r, 3), "Não cadastrada no Tarvelon.");
    }
    // slot 4 is the active one even though it is not registered
    EXPECT_EQ(g.EstiloSRC(1, 5, 2).corFundo, COR_MOEDA_ATIVA);
    EXPECT_EQ(g.EstiloSRC(1, 3, 2).corFonte, COR_MOEDA_AUSENTE);
    EXPECT_EQ(g.EstiloSRC(1, 1, 2).corFonte, COR_MOEDA_CADASTRADA);
    EXPECT_TRUE(g.EstiloSRC(1, 1, 2).negrito);
    EXPECT_EQ(sel.LinhaCursor(), 5);
}

TEST_F(SelecaoMoedaTeste, PadraoComReal) {
    sessao->MoedaAtual = 0;
    SelecaoMoeda sel(*sessao);
    sel.Carrega();
    // Drops what loading reported, so the count below holds only the nine refusals.
    servicos.mensagens.Limpa();
    const planilha::Estilo& e = sel.Grade().EstiloSRC(1, 1, 2);
    EXPECT_EQ(e.corFundo, COR_MOEDA_ATIVA);
    EXPECT_TRUE(e.negrito);
    EXPECT_TRUE(e.italico);
    for (int slot = 1; slot <= 9; ++slot) {
        // The file has only slot 0 registered, so each of these picks is refused with message 152
        // and the window stays.
        sel.Digito(slot);
        EXPECT_EQ(sel.Seleciona(), SelecaoMoeda::Resultado::Fica);
    }
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>(9, 152));
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    sel.Digito(0);
    EXPECT_EQ(sel.Seleciona(), SelecaoMoeda::Resultado::Fecha);
    // Symbol and description are joined by the character ¯. The default description is a single
    // space, which is why the text ends in one.
    EXPECT_EQ(sessao->RetornoSelecao, "R$¯ ");
    // 0 is a real slot here, so the index alone cannot tell a pick from no pick; RetornoSelecao
    // can.
    EXPECT_EQ(sessao->IndiceSelecao, 0);
}

TEST_F(SelecaoMoedaTeste, TeclaQuatroEscolheOSlotQuatro) {
    GravaMoedas({{0, {"R$", "Real brasileiro"}}, {4, {"US$", "Dólar americano"}}});
    sessao->MoedaAtual = 0;
    sessao->TextosMoeda = {"R$", "Real", "Reais", "Centavo", "Centavos", " "};
    SelecaoMoeda sel(*sessao);
    sel.Carrega();
    sel.Digito(4);
    EXPECT_EQ(sel.LinhaCursor(), 5);
    EXPECT_EQ(sel.Seleciona(), SelecaoMoeda::Resultado::Fecha);
    EXPECT_EQ(sessao->IndiceSelecao, 4);
    EXPECT_EQ(sessao->RetornoSelecao, "US$¯Dólar americano");
    // the picker does not switch: the caller does
    EXPECT_EQ(sessao->MoedaAtual, 0);
    EXPECT_EQ(sessao->TextosMoeda[0], "R$");
    sel.Descarrega();
    // The stored value is the grid row, one more than slot 4.
    EXPECT_EQ(sessao->LinhaPorFormulario[ID_SELECT_MOEDA], 5);
}

TEST_F(SelecaoMoedaTeste, CliquesDuploEDireito) {
    GravaMoedas({{0, {"R$", "Real"}}, {2, {"€", "Euro"}}});
    SelecaoMoeda sel(*sessao);
    sel.Carrega();
    EXPECT_EQ(sel.DuploClique(0, 2), SelecaoMoeda::Resultado::Fica);  // a heading
    EXPECT_EQ(sel.DuploClique(3, 4), SelecaoMoeda::Resultado::Fica);  // outside the columns
    // Row 3 is slot 2, and column 1 counts as part of the row.
    EXPECT_EQ(sel.DuploClique(3, 1), SelecaoMoeda::Resultado::Fecha);
    EXPECT_EQ(sessao->RetornoSelecao, "€¯Euro");
    // Unlike the double click, which ignores rows outside the list, the right click clips them: -3
    // becomes row 1, slot 0.
    EXPECT_EQ(sel.CliqueDireito(-3, 2), SelecaoMoeda::Resultado::Fecha);  // clipped to row 1
    EXPECT_EQ(sessao->IndiceSelecao, 0);
    sessao->RetornoSelecao.clear();
    EXPECT_EQ(sel.CliqueDireito(20000, 2), SelecaoMoeda::Resultado::Fica);  // last row: slot 9, not registered
    EXPECT_TRUE(servicos.mensagens.Mostrou(152));
}

TEST_F(SelecaoMoedaTeste, SoConsultaNaoEscolhe) {
    sessao->DireitosUsuario[ID_SELECT_MOEDA - 1] = 'C';
    SelecaoMoeda sel(*sessao);
    sel.Carrega();
    EXPECT_FALSE(sel.PodeSelecionar());
    // Set after Carrega, so the value shows that the three refused picks do not touch the index.
    sessao->IndiceSelecao = 7;
    EXPECT_EQ(sel.Seleciona(), SelecaoMoeda::Resultado::Fica);
    EXPECT_EQ(sel.DuploClique(1, 2), SelecaoMoeda::Resultado::Fica);
    EXPECT_EQ(sel.CliqueDireito(1, 2), SelecaoMoeda::Resultado::Fica);
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    EXPECT_EQ(sessao->IndiceSelecao, 7);
}

TEST_F(SelecaoMoedaTeste, ArquivoCurtoFechaAJanelaComASessaoIntacta) {
    // Two lines instead of sixty: the read fails, the error is recorded and the window asks to
    // close instead of showing a partial list.
    ASSERT_TRUE(texto::GravaArquivoTexto(ArquivoMoedas(*sessao), {"R$", "Real"}, nullptr));
    sessao->MoedaAtual = 2;
    sessao->TextosMoeda = {"x", "", "", "", "", ""};
    SelecaoMoeda sel(*sessao);
    sel.Carrega();
    EXPECT_TRUE(sel.FechaAoAtivar());
    EXPECT_FALSE(servicos.erros.registros.empty());
    EXPECT_EQ(sessao->MoedaAtual, 2);
    EXPECT_EQ(sessao->TextosMoeda[0], "x");
}

}  // namespace
}  // namespace ledra::teste
