// The batch picker's rules on an opened company: the month's covers (batches 0 to 990, the
// default cover created for a month without one), the code box, sorting, picks and their
// refusal, the printing role.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/db/Db.h"
#include "shell/SelecaoLote.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using Resultado = SelecaoLote::Resultado;
using Col = SelecaoLote::Coluna;

// The helpers work on the company the base fixture opens, whose month 3 already has a cover for
// batch 0. That cover takes row 1 in number order, so a test's first added batch normally sits in
// row 2.
class SelecaoLoteTeste : public teste::EmpresaAbertaTeste {
protected:
    std::unique_ptr<SelecaoLote> Abre() {
        auto sel = std::make_unique<SelecaoLote>(*sessao);
        sel->Carrega();
        return sel;
    }
    // Edits the record that LocalizaCapaLote leaves current in TabCapaLote, so the lookup must
    // come first and succeed. A failed ASSERT leaves only this helper, but the test is still
    // marked as failed.
    void DefineCapa(int mes, int lote, int campo, const db::Valor& v) {
        ASSERT_TRUE(LocalizaCapaLote(*sessao, 1, mes, lote, true));
        db::Tabela& t = *sessao->Fonte.TabCapaLote;
        t.Edit();
        t.Define(campo, v);
        t.Update();
    }
    static std::vector<int> Lotes(SelecaoLote& s) {
        std::vector<int> v;
        for (int r = 1; r <= s.Linhas(); ++r) v.push_back(int(s.Grade().NumberRC(r, Col::ColLote)));
        return v;
    }
    // The active cell moves first and AcompanhaCursor lets the picker follow it; the block over
    // columns 1 to 7 is selected last. Cursor row and selected rows are separate things, and
    // Escolhe works from the selection.
    static void Seleciona(SelecaoLote& s, int r1, int r2) {
        s.Grade().SetActiveCell(r1, 2);
        s.AcompanhaCursor();
        s.Grade().SetSelection(r1, 1, r2, 7);
    }
};

TEST_F(SelecaoLoteTeste, ListaOsLotesDoMesAte990) {
    IncluiCapa(3, 5);
    IncluiCapa(3, 995);
    IncluiCapa(3, 990);
    IncluiCapa(4, 2);  // another month
    sessao->RetornoSelecao = "lixo";
    auto s = Abre();
    EXPECT_FALSE(s->FechaAoAtivar());
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    // Batch 990 is the last one listed and 995 falls outside. The covers were added as 5, 995,
    // 990, yet the rows come out by number.
    EXPECT_EQ(Lotes(*s), (std::vector<int>{0, 5, 990}));
    EXPECT_EQ(s->Grade().MaxRow(), 3);
    EXPECT_EQ(s->IdJanela(), SelecaoLote::kIdSelecao);
    EXPECT_EQ(s->Grade().TextRC(2, Col::ColLote), "005");
    EXPECT_EQ(s->Grade().TextRC(2, Col::ColDescricao), "Lote 5");
    EXPECT_EQ(s->Grade().TextRC(2, Col::ColDia), "01");
    EXPECT_EQ(s->Grade().TextRC(2, Col::ColStatus), "Aberto");
}

TEST_F(SelecaoLoteTeste, ColunasDeValoresEStatus) {
    IncluiCapa(3, 7);
    DefineCapa(3, 7, campos::CapaLote::Valor, db::Valor(1234.5));
    DefineCapa(3, 7, campos::CapaLote::TotalDebito, db::Valor(-20.0));
    DefineCapa(3, 7, campos::CapaLote::TotalCredito, db::Valor(0.0));
    // Situation "F" is shown as "Ok"; the untouched cover in the previous test shows "Aberto".
    DefineCapa(3, 7, campos::CapaLote::Situacao, db::Valor("F"));
    auto s = Abre();
    EXPECT_EQ(s->Grade().TextRC(2, Col::ColValor), "1.234,50");
    EXPECT_EQ(s->Grade().TextRC(2, Col::ColDebito), "-20,00");
    EXPECT_EQ(s->Grade().TextRC(2, Col::ColCredito), "0,00");
    EXPECT_EQ(s->Grade().TextRC(2, Col::ColStatus), "Ok");
}

TEST_F(SelecaoLoteTeste, MesSemCapasGanhaACapaDoLoteZero) {
    sessao->MesAtual = 5;
    // Proves that month 5 starts without a cover, so the batch 0 found after opening must have
    // been created by the load.
    ASSERT_FALSE(LocalizaCapaLote(*sessao, 1, 5, -1, true));
    auto s = Abre();
    ASSERT_EQ(Lotes(*s), std::vector<int>{0});
    EXPECT_EQ(s->Grade().TextRC(1, Col::ColDescricao), "Lançamentos do mês de " + sessao->NomesMeses[5] + "/2024");
    EXPECT_TRUE(LocalizaCapaLote(*sessao, 1, 5, 0, true));
    EXPECT_TRUE(erros.registros.empty());
}

TEST_F(SelecaoLoteTeste, EscolhaDeUmLoteEDeVarios) {
    IncluiCapa(3, 5);
    IncluiCapa(3, 7);
    IncluiCapa(3, 9);
    auto s = Abre();
    // The rows hold batches 0, 5, 7 and 9, so row 3 is batch 7. The pick text is "L", the number
    // in three digits and the description, with no separator.
    Seleciona(*s, 3, 3);
    ASSERT_EQ(s->Escolhe(), Resultado::Fecha);
    EXPECT_EQ(sessao->RetornoSelecao, "L007Lote 7");
    EXPECT_EQ(sessao->IndiceSelecao, 7);
    EXPECT_EQ(sessao->ItensSelecionados, std::vector<std::string>{"L007Lote 7"});

    s->Grade().SetSelection(4, 1, 4, 7);
    // The picks follow the order in which the blocks were selected, not the row order: row 4
    // first, then rows 2 and 3, giving 9, 5, 7. IndiceSelecao takes the first of them.
    s->Grade().AddSelection(2, 1, 3, 7);
    ASSERT_EQ(s->Escolhe(), Resultado::Fecha);
    EXPECT_EQ(sessao->ItensSelecionados, (std::vector<std::string>{"L009Lote 9", "L005Lote 5", "L007Lote 7"}));
    EXPECT_EQ(sessao->IndiceSelecao, 9);
}

TEST_F(SelecaoLoteTeste, TodasAsLinhasDeUmaListaMaiorQueUmaSaoRecusadas) {
    IncluiCapa(3, 1);
    IncluiCapa(3, 2);
    auto s = Abre();
    ASSERT_EQ(s->Linhas(), 3);
    // Selecting all three rows is refused with message 1350, and nothing is handed back.
    Seleciona(*s, 1, 3);
    EXPECT_EQ(s->Escolhe(), Resultado::Fica);
    EXPECT_EQ(Mensagens(), std::vector<int>{1350});
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    // Cleared so that the final check sees only messages from the second pick, where two rows out
    // of three are accepted.
    mensagens.Limpa();
    Seleciona(*s, 1, 2);
    EXPECT_EQ(s->Escolhe(), Resultado::Fecha);
    EXPECT_EQ(sessao->ItensSelecionados.size(), 2u);
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(SelecaoLoteTeste, ListaDeUmaLinhaPodeSerEscolhida) {
    auto s = Abre();  // only batch 0
    ASSERT_EQ(s->Linhas(), 1);
    // The only row is also every row, yet the refusal must not apply to it. No selection is made
    // here either: the state after loading is enough for a pick.
    EXPECT_EQ(s->Escolhe(), Resultado::Fecha);
    EXPECT_EQ(sessao->RetornoSelecao, "L000" + s->Grade().TextRC(1, Col::ColDescricao));
    EXPECT_EQ(sessao->IndiceSelecao, 0);
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(SelecaoLoteTeste, OrdenarAlternaEAEscolhaVoltaAOrdemDosNumeros) {
    IncluiCapa(3, 5);
    IncluiCapa(3, 7);
    DefineCapa(3, 5, campos::CapaLote::Descricao, db::Valor("Zeta"));
    DefineCapa(3, 7, campos::CapaLote::Descricao, db::Valor("Alfa"));
    DefineCapa(3, 0, campos::CapaLote::Descricao, db::Valor("Meio"));
    auto s = Abre();
    Seleciona(*s, 2, 2);  // batch 5
    // Sorting by description gives Alfa, Meio, Zeta, which is batches 7, 0, 5. The cursor belongs
    // to the batch and not to the row number, so it moves from row 2 to row 3 with batch 5.
    s->Ordena();
    EXPECT_EQ(s->OrdemAtual(), 2);
    EXPECT_EQ(Lotes(*s), (std::vector<int>{7, 0, 5}));
    EXPECT_EQ(s->LinhaCursor(), 3);  // the cursor stays on batch 5
    EXPECT_EQ(s->Grade().TextRC(1, Col::ColStatus), "Aberto");
    s->Ordena();
    EXPECT_EQ(s->OrdemAtual(), 1);
    EXPECT_EQ(Lotes(*s), (std::vector<int>{0, 5, 7}));

    s->Ordena();
    Seleciona(*s, 1, 1);  // batch 7 in description order
    // Escolhe puts the list back in number order, where row 1 is batch 0. The result must still be
    // batch 7, so the selected rows have to be read before the order is restored.
    ASSERT_EQ(s->Escolhe(), Resultado::Fecha);
    EXPECT_EQ(Lotes(*s), (std::vector<int>{0, 5, 7}));
    EXPECT_EQ(sessao->RetornoSelecao, "L007Alfa");
}

TEST_F(SelecaoLoteTeste, CaixaDeCodigo) {
    IncluiCapa(3, 12);
    IncluiCapa(3, 15);
    auto s = Abre();
    EXPECT_EQ(s->TextoRegistro(), "000");
    EXPECT_TRUE(s->DigitaLote("12"));
    EXPECT_EQ(s->LinhaCursor(), 2);
    EXPECT_EQ(s->TextoRegistro(), "012");
    int r = 0, c = 0;
    s->Grade().GetActiveCell(r, c);
    EXPECT_EQ(r, 2);
    // An unknown number is refused and both the text and the cursor go back to the last valid
    // batch. The typed text is compared as a number, so "12" and "015" both match.
    EXPECT_FALSE(s->DigitaLote("13"));
    EXPECT_EQ(s->TextoRegistro(), "012");
    EXPECT_EQ(s->LinhaCursor(), 2);
    EXPECT_TRUE(s->DigitaLote("015"));
    EXPECT_EQ(s->LinhaCursor(), 3);
}

TEST_F(SelecaoLoteTeste, LinhaLembrada) {
    IncluiCapa(3, 1);
    IncluiCapa(3, 2);
    struct Caso {
        long lembrada;
        int esperada;
    };
    // The list has three rows. Values below 1 go to the first row and 500 is cut to the last, but
    // 1001 goes to row 1 instead of being cut like 500.
    for (const Caso& c : std::vector<Caso>{{1001, 1}, {0, 1}, {-4, 1}, {2, 2}, {3, 3}, {500, 3}}) {
        SCOPED_TRACE(c.lembrada);
        sessao->LinhaPorFormulario[SelecaoLote::kIdSelecao] = c.lembrada;
        auto s = Abre();
        EXPECT_EQ(s->LinhaCursor(), c.esperada);
        // Batches 0, 1 and 2 fill rows 1 to 3, so the current batch is the row less one.
        EXPECT_EQ(s->LoteAtual(), c.esperada - 1);
    }
    auto s = Abre();
    Seleciona(*s, 2, 2);
    s->Descarrega();
    EXPECT_EQ(sessao->LinhaPorFormulario[SelecaoLote::kIdSelecao], 2);
}

TEST_F(SelecaoLoteTeste, FecharEBotaoDireito) {
    IncluiCapa(3, 4);
    auto s = Abre();
    // The 8 is a marker that shows which way of closing touches the index: Fecha resets it to 0,
    // while FechaSemEscolha leaves it alone.
    sessao->IndiceSelecao = 8;
    s->Fecha();
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    EXPECT_EQ(sessao->IndiceSelecao, 0);
    sessao->IndiceSelecao = 8;
    s->FechaSemEscolha();
    EXPECT_EQ(sessao->IndiceSelecao, 8);
    s->PreparaLocalizar();
    // Before a search the index carries the window's id instead of a batch number.
    EXPECT_EQ(sessao->IndiceSelecao, SelecaoLote::kIdSelecao);

    // right button below the list: the last row; left of column 2: column 2
    EXPECT_EQ(s->EscolheNaCelula(20000, 1), Resultado::Fecha);
    EXPECT_EQ(sessao->RetornoSelecao, "L004Lote 4");
    EXPECT_EQ(s->ColunaCursor(), Col::ColDescricao);
}

TEST_F(SelecaoLoteTeste, PapelDeImpressao) {
    IncluiCapa(3, 3);
    IncluiCapa(3, 4);
    DefineCapa(3, 3, campos::CapaLote::Descricao, db::Valor("  "));
    // A description made only of blanks counts as none. Both conditions are needed to leave a row
    // out: batch 4 has no description either, but its day 1 keeps it.
    DefineCapa(3, 3, campos::CapaLote::Dia, db::Valor(0));         // no description, day 0: not printed
    DefineCapa(3, 4, campos::CapaLote::Descricao, db::Valor(""));  // day 1: printed
    sessao->AbertoParaImpressao = true;
    sessao->AbertoParaEdicao = true;
    sessao->LinhaPorFormulario[SelecaoLote::kIdImpressao] = 2;
    auto s = Abre();
    EXPECT_TRUE(s->Impressao());
    EXPECT_EQ(s->IdJanela(), SelecaoLote::kIdImpressao);
    // Both flags are set in the session, and the printing role wins: no edit copy and no picking.
    EXPECT_FALSE(s->CopiaEdicao());
    EXPECT_FALSE(s->PodeEscolher());
    EXPECT_EQ(s->LinhaCursor(), 2);
    // The right button on a valid cell must stay in the window and hand nothing back in this role.
    EXPECT_EQ(s->EscolheNaCelula(1, 2), Resultado::Fica);
    EXPECT_TRUE(sessao->RetornoSelecao.empty());

    const int altura = s->Grade().RowHeight(1);
    ASSERT_TRUE(s->PreparaImpressao());
    // Batch 3, in row 2, is left out by giving its row height 0. The print area still runs over
    // rows 1 to 3, so the row is hidden within it and not removed.
    EXPECT_EQ(s->Grade().RowHeight(2), 0);
    EXPECT_EQ(s->Grade().RowHeight(1), altura);
    EXPECT_EQ(s->Grade().RowHeight(3), altura);
    const auto& area = s->Grade().Impressao().area;
    EXPECT_EQ(area, (planilha::Faixa{1, 1, 3, 7}));
    // Must follow the printing, since it gives the hidden row its height back.
    s->TerminaImpressao();
    EXPECT_EQ(s->Grade().RowHeight(2), altura);
    s->Descarrega();
    EXPECT_EQ(sessao->LinhaPorFormulario[SelecaoLote::kIdImpressao], 2);
    // Each role remembers its cursor row under its own id, so unloading the printing window leaves
    // the picking window's row untouched.
    EXPECT_EQ(sessao->LinhaPorFormulario[SelecaoLote::kIdSelecao], 0);
}

TEST_F(SelecaoLoteTeste, NadaParaImprimir) {
    DefineCapa(3, 0, campos::CapaLote::Descricao, db::Valor(""));
    DefineCapa(3, 0, campos::CapaLote::Dia, db::Valor(0));
    sessao->AbertoParaImpressao = true;
    auto s = Abre();
    // The only cover has neither description nor day, so there is nothing to print. That is told
    // by the return value alone, without a message, and ending the printing afterwards must still
    // leave the row visible.
    EXPECT_FALSE(s->PreparaImpressao());
    s->TerminaImpressao();
    EXPECT_GT(s->Grade().RowHeight(1), 0);
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(SelecaoLoteTeste, FalhaNaCargaFechaNaAtivacao) {
    // With the table closed the load cannot read the covers. The failure is logged once and
    // Carrega returns normally; FechaAoAtivar then tells the window to close.
    sessao->Fonte.TabCapaLote->Fecha();
    auto s = Abre();
    EXPECT_TRUE(s->FechaAoAtivar());
    EXPECT_EQ(erros.registros.size(), 1u);
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
}

}  // namespace
}  // namespace ledra
