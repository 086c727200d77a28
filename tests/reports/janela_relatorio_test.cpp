// The report-window shell headless: the run and its stamp, the tools, the grid events.
#include <gtest/gtest.h>

#include "core/SelecaoRelatorio.h"
#include "core/Textos.h"
#include "models/ExecucaoRelatorio.h"
#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "support/DireitosTeste.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra {
namespace {

// Scripted answers for the actions the shell asks of its window. The overrides record the call or
// reply from a field the test sets, so nothing is shown on screen. An empty `parametros` is
// skipped, since calling an empty std::function would throw.
class AcoesRoteiro : public AcoesJanelaRelatorio {
public:
    std::vector<std::string> dialogos;
    int limpezas = 0;
    std::string codigo;
    std::function<void()> parametros;
    void DialogoGrade(const std::string& id) override { dialogos.push_back(id); }
    void LimpaAreaTransferencia() override { ++limpezas; }
    std::string SelecionaCodigo(const std::string& mascara) override {
        ultimaMascara = mascara;
        return codigo;
    }
    void MostraParametros() override {
        if (parametros) parametros();
    }
    std::string ultimaMascara;
};

class ShellTeste : public teste::EmpresaAbertaTeste {
protected:
    // Builds a fresh window and shell, so a test may call it again for a new start, as the loop
    // over the three endings does. `MontaRelatorio` belongs to the shell built here, so a test
    // sets it after this call.
    void Abre(int id) {
        Sessao& s = *sessao;
        s.PreferenciasUsuario[1] = "03/2024-007";
        // The rights must be in place before `Carrega`, which is asserted below: the same length
        // filled with spaces makes it return false, as `NivelZeroNaoCriaJanela` shows.
        s.DireitosUsuario = std::string(1199, 'L');
        s.BarraProgresso = &progresso;
        janela = std::make_unique<JanelaModelo>(id, "Janela - [");
        janela->Grade().SetTitle("Teste.Tst");
        // Row 2 of these is the model row that `Construtor` copies for its report lines.
        for (int r = 1; r <= 4; ++r) janela->Grade().SetTextSRC(1, r, 1, "modelo " + std::to_string(r));
        shell = std::make_unique<ShellRelatorio>(s, *janela, *TipoJanelaRelatorioDe(id), acoes);
        acoes.parametros = [&s] { s.Confirmado = true; };
        ASSERT_TRUE(shell->Carrega());
        shell->Ativa();
    }
    // A builder that writes `linhas` rows and then does what `fim` says.
    enum class Fim { Finaliza, Para, Falha, SemFinalizar };
    // Installs the builder; it runs only when the shell starts a report. With 6 lines it fills
    // rows 2 to 7 and hands back 7 through `ultima`, which is set on the finished path alone.
    void Construtor(int linhas, Fim fim) {
        shell->MontaRelatorio = [this, linhas, fim](ShellRelatorio& sh, long& ultima) {
            Sessao& s = sh.S();
            planilha::Pasta& g = sh.Janela().Grade();
            // The flag goes up before any line is written because Esc is ignored while no run is
            // marked, and the `Para` case needs it taken.
            sh.Janela().EmExecucao = true;
            IniciaRelatorio(s, g, 4, 3);
            long linha = 1;
            for (int i = 0; i < linhas; ++i) {
                // With 6 lines the key comes at i == 3, after rows 2 to 4 are written. The Yes is
                // queued first because the question is asked inside `TeclaJanela`.
                if (fim == Fim::Para && i == linhas / 2) {
                    mensagens.respostas.push_back(RespostaSim);
                    sh.TeclaJanela(27, 0);
                }
                // A stopped builder closes the progress and lowers its own flag, and returns
                // without `FinalizaRelatorio` or a last row.
                if (!sh.ContinuaExecucao()) {
                    FechaProgresso(s);
                    sh.Janela().EmExecucao = false;
                    return;
                }
                ++linha;
                CopiaLinhaModelo(s, g, 2, linha);
                g.SetTextRC(static_cast<int>(linha), 1, "linha " + std::to_string(i));
                s.ModeloExecucao.RelatorioComLinhas = true;
            }
            // Both of these endings leave `EmExecucao` true and `ultima` untouched. One leaves by
            // exception, the other returns normally with its rows written, so a plain return must
            // not pass for a finished report.
            if (fim == Fim::Falha) throw std::runtime_error("falha no meio");
            if (fim == Fim::SemFinalizar) return;
            FinalizaRelatorio(s, g, linha);
            ultima = linha;
            sh.Janela().EmExecucao = false;
        };
    }
    ProgressoRoteiro progresso;
    AcoesRoteiro acoes;
    // Declared before the shell, so it is destroyed after it: the shell works on this window.
    std::unique_ptr<JanelaModelo> janela;
    std::unique_ptr<ShellRelatorio> shell;
};

TEST_F(ShellTeste, RelatorioTerminadoCarimbaSim) {
    Abre(116);
    Construtor(6, Fim::Finaliza);
    shell->CliqueFerramenta("ID_03");
    const CarimboModelo c = LeCarimbo(janela->Grade());
    EXPECT_EQ(c.Gerado, "Sim");
    // Row 1 plus the six lines written.
    EXPECT_EQ(c.Linhas, 7);
    EXPECT_EQ(janela->PlanilhaAtual, 2);
    EXPECT_TRUE(janela->RelatorioGerado);
    EXPECT_TRUE(janela->RelatorioHabilitado());
    // a run changes nothing the person made: closing asks nothing
    EXPECT_FALSE(janela->ModeloAlterado);
    // The mode listed for window 116 in `ModosDasJanelas`.
    EXPECT_EQ(sessao->ParametrosRelatorio.Modo, 2);
    EXPECT_EQ(janela->Grade().NumberSRC(3, 49, 2), 116);
}

TEST_F(ShellTeste, ParadoOuFalhoCarimbaNao) {
    for (Fim fim : {Fim::Para, Fim::Falha, Fim::SemFinalizar}) {
        Abre(116);
        Construtor(6, fim);
        // Clears what earlier steps told, so the exact list compared below holds this run's
        // messages only.
        mensagens.Limpa();
        shell->CliqueFerramenta("ID_03");
        const CarimboModelo c = LeCarimbo(janela->Grade());
        EXPECT_EQ(c.Gerado, "Não") << static_cast<int>(fim);
        EXPECT_EQ(janela->PlanilhaAtual, 1);
        EXPECT_FALSE(janela->RelatorioGerado);
        EXPECT_FALSE(janela->RelatorioHabilitado());
        // The thrown and the unfinished builder never lower this flag, so for those two the shell
        // has to do it.
        EXPECT_FALSE(janela->EmExecucao);
        EXPECT_TRUE(janela->Grade().Repaint());
        if (fim == Fim::Para) {
            EXPECT_EQ(Mensagens(), (std::vector<int>{2059, 1213}));
        }
    }
}

TEST_F(ShellTeste, DialogoCanceladoNadaMuda) {
    Abre(116);
    bool rodou = false;
    shell->MontaRelatorio = [&](ShellRelatorio&, long&) { rodou = true; };
    // The dialog returns without setting `Confirmado`, which is how a cancel looks to the shell.
    acoes.parametros = [] {};
    shell->CliqueFerramenta("ID_03");
    EXPECT_FALSE(rodou);
    EXPECT_EQ(janela->Grade().TextSRC(3, 2, 1), "");
    EXPECT_FALSE(janela->ModeloAlterado);
}

TEST_F(ShellTeste, DuranteAExecucaoSoZoomEBarras) {
    Abre(116);
    int execucoes = 0;
    shell->MontaRelatorio = [&](ShellRelatorio& sh, long&) {
        ++execucoes;
        sh.Janela().EmExecucao = true;
        // what still reaches the window while the builder pumps
        sh.CliqueFerramenta("ID_03");
        sh.CliqueFerramenta("ID_01");
        sh.CliqueFerramenta("ID_25");
        sh.CliqueFerramenta("ID_04");
        // True means the edit is refused. Likewise the false from `PedeFechamento` below keeps the
        // window open while the builder runs.
        EXPECT_TRUE(sh.InicioEdicao());
        EXPECT_FALSE(sh.PedeFechamento());
        const int zoom = sh.Janela().Grade().ViewScale();
        sh.CliqueFerramenta("ID_21");
        EXPECT_EQ(sh.Janela().Grade().ViewScale(), zoom + 10);
        sh.Janela().EmExecucao = false;
    };
    shell->CliqueFerramenta("ID_03");
    // The nested ID_03 click would have made this 2.
    EXPECT_EQ(execucoes, 1);
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_FALSE(janela->ModeloAlterado);
}

TEST_F(ShellTeste, ModosDasJanelas) {
    const std::pair<int, int> casos[] = {{111, 2}, {112, 2}, {113, 2}, {114, 2}, {115, 2}, {116, 2}, {117, 2},
                                         {118, 2}, {130, 2}, {141, 2}, {121, 3}, {119, 9}, {127, 9}, {128, 9},
                                         {129, 9}, {131, 9}, {132, 9}};
    for (const auto& [id, modo] : casos) {
        // Stops here for an unknown id, as the next line dereferences the pointer.
        ASSERT_NE(TipoJanelaRelatorioDe(id), nullptr) << id;
        EXPECT_EQ(TipoJanelaRelatorioDe(id)->modo, modo) << id;
    }
    EXPECT_EQ(std::string(TipoJanelaRelatorioDe(115)->mascaraCodigos), "-XXX---XX");
    for (int id : {117, 118, 127}) EXPECT_EQ(std::string(TipoJanelaRelatorioDe(id)->mascaraCodigos), "--XX---XX");
    EXPECT_EQ(std::string(TipoJanelaRelatorioDe(116)->mascaraCodigos), "");
}

TEST_F(ShellTeste, FerramentasQueMarcamAlteracao) {
    Abre(116);
    for (const char* id : {"ID_04", "ID_05", "ID_06", "ID_07", "ID_08", "ID_09", "ID_11"}) {
        // Lowered before each tool, or the mark left by one would hide another that fails to set
        // it.
        janela->ModeloAlterado = false;
        shell->CliqueFerramenta(id);
        EXPECT_TRUE(janela->ModeloAlterado) << id;
    }
    // the printer's setup changes nothing in the model
    for (const char* id : {"ID_10", "ID_20", "ID_21", "ID_22", "ID_Seleção", "ID_BarradeFerramenta"}) {
        janela->ModeloAlterado = false;
        shell->CliqueFerramenta(id);
        EXPECT_FALSE(janela->ModeloAlterado) << id;
    }
    // ID_04 marked a change in the first loop; with the tools suspended the same click must leave
    // the flag down.
    janela->SuspendeFerramentas = true;
    shell->CliqueFerramenta("ID_04");
    EXPECT_FALSE(janela->ModeloAlterado);
}

TEST_F(ShellTeste, CodigosNaCelula) {
    Abre(115);
    planilha::Pasta& g = janela->Grade();
    g.SetSheet(1);
    g.SetActiveCell(3, 2);
    g.SetTextRC(3, 2, "Empresa");
    acoes.codigo = "E004Nome da empresa";
    shell->CliqueFerramenta("ID_02");
    EXPECT_EQ(acoes.ultimaMascara, "-XXX---XX");
    // Only the leading code, E004, is taken from the chosen text; it goes in braces after what the
    // cell already holds.
    EXPECT_EQ(g.TextRC(3, 2), "Empresa{E004}");
    EXPECT_TRUE(janela->ModeloAlterado);
    g.SetActiveCell(4, 2);
    shell->CliqueFerramenta("ID_02");
    EXPECT_EQ(g.TextRC(4, 2), "{E004}");
    // An empty answer means no code was chosen: the cell keeps one {E004}, with no second code and
    // no empty braces.
    acoes.codigo.clear();
    shell->CliqueFerramenta("ID_02");
    EXPECT_EQ(g.TextRC(4, 2), "{E004}");
}

TEST_F(ShellTeste, TeclasEEdicao) {
    Abre(116);
    planilha::Pasta& g = janela->Grade();
    g.SetTextRC(2, 1, "a");
    g.SetTextRC(2, 2, "b");
    g.SetSelection(2, 1, 2, 2);  // the active cell is the range's first
    shell->TeclaGrade(46, 0);
    EXPECT_EQ(g.TextRC(2, 1), "");
    // Delete clears the active cell alone, even with a wider range selected.
    EXPECT_EQ(g.TextRC(2, 2), "b");
    EXPECT_TRUE(janela->ModeloAlterado);

    shell->TeclaGrade('C', 2);  // Ctrl alone
    // Ctrl+C refuses just the next edit: the first call returns true and uses the refusal up, so
    // the second is allowed.
    EXPECT_TRUE(shell->InicioEdicao());
    EXPECT_FALSE(shell->InicioEdicao());
    shell->FimEdicao();
    shell->TeclaGrade('C', 3);  // Ctrl+Shift refuses nothing
    EXPECT_FALSE(shell->InicioEdicao());
    shell->CancelamentoEdicao();

    // consultation: no edit, Delete clears nothing
    janela->NivelAcesso = 2;
    g.SetTextRC(2, 2, "b");
    g.SetActiveCell(2, 2);
    janela->ModeloAlterado = false;
    shell->TeclaGrade(46, 0);
    EXPECT_EQ(g.TextRC(2, 2), "b");
    EXPECT_TRUE(shell->InicioEdicao());
}

TEST_F(ShellTeste, TrocaDePlanilha) {
    Abre(116);
    acoes.limpezas = 0;
    janela->PressionaPlanilha(1);  // the sheet on show: nothing
    EXPECT_EQ(acoes.limpezas, 0);
    janela->PressionaPlanilha(2);
    EXPECT_EQ(acoes.limpezas, 1);
    EXPECT_EQ(janela->Grade().Sheet(), 2);
    EXPECT_EQ(janela->PlanilhaAtual, 2);
}

TEST_F(ShellTeste, EscSemExecucaoNadaFaz) {
    Abre(116);
    EXPECT_FALSE(shell->TeclaJanela(27, 0));
    janela->EmExecucao = true;
    // Esc with a modifier is not the run's key, so no question is asked.
    EXPECT_FALSE(shell->TeclaJanela(27, 1));
    EXPECT_TRUE(mensagens.chamadas.empty());
    mensagens.respostas = {RespostaNao};
    EXPECT_TRUE(shell->TeclaJanela(27, 0));  // the run's key: it goes no further
    // Answering No consumes the key but lets the run go on.
    EXPECT_TRUE(janela->EmExecucao);
    janela->EmExecucao = false;
}

TEST_F(ShellTeste, NivelZeroNaoCriaJanela) {
    Sessao& s = *sessao;
    s.DireitosUsuario = std::string(1199, ' ');
    // Built by hand because `Abre` asserts that `Carrega` succeeds.
    JanelaModelo j(116, "Balancete Periódico - [");
    ShellRelatorio sh(s, j, *TipoJanelaRelatorioDe(116), acoes);
    EXPECT_FALSE(sh.Carrega());
}

TEST_F(ShellTeste, SelecaoMaiorQueOLimitePercorridaInteira) {
    Sessao& s = *sessao;
    // Empties the chart so the 15 accounts added next are the only ones to select.
    Esvazia(Plano());
    for (long c = 1; c <= 15; ++c) IncluiConta(c, ComZeros(c, 5), "1.1." + ComZeros(c, 2), "Conta", "A");
    IncluiLancamento(3, 10, 1, 15, 15);
    // Below the 15 accounts on purpose: the limit must not cut the selection, so all 15 codes are
    // expected.
    s.MaxLinhasRelatorio = 10;
    Abre(116);
    std::vector<long> vistas;
    shell->MontaRelatorio = [&](ShellRelatorio& sh, long&) {
        ContasRelatorio contas;
        SelecionaContasRelatorio(sh.S(), contas);
        vistas = contas.Codigos;
    };
    shell->CliqueFerramenta("ID_03");
    // Checked first because `back()` on an empty vector is undefined.
    ASSERT_EQ(vistas.size(), 15u);
    EXPECT_EQ(vistas.back(), 15);
}

}  // namespace
}  // namespace ledra
