// The parameters kept with a model, the defaults of a report, the parameter step and the stamp.
#include <gtest/gtest.h>

#include "core/Datas.h"
#include "data/CamposTabelas.h"
#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/workbook/Pasta.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra {
namespace {

using planilha::Pasta;
namespace campos = db::campos;

// The parameters go to column 2 of sheet 3, so the workbook needs three sheets. With a single
// sheet, as a later case shows, reading leaves the record untouched.
Pasta ModeloVazio() {
    Pasta p;
    p.SetNumSheets(3);
    return p;
}

// Rows are checked by literal number and not just by a round trip, because a writer and a reader
// that were both off by one row would still agree with each other.
TEST(ParametrosModelo, CadaCampoEmSuaLinha) {
    ParametrosRelatorio p;
    p.CentroFinal = "09.999";
    p.CentroInicial = "01.000";
    p.ContaFinal = "9.9";
    p.ContaInicial = "1.1";
    p.ListaContas = "/l/contas.txt";
    p.SelecaoContas = 3;
    p.ContaResultado = "2.3.1";
    p.DataFinal = "31/03/2024";
    p.DataInicial = "01/03/2024";
    p.DataAcumulado = "01/01/2024";
    // Array elements land on a fixed base plus their index, counted from 1: SaldoAntesApuracao[3]
    // goes to row 11 + 3 = 14 and GrupoMarcado[9] to 38 + 9 = 47, right before Modo on 48.
    p.SaldoAntesApuracao[3] = 1;
    p.GrauFinal[4] = 5;
    p.GrauInicial[5] = 2;
    p.GrupoMarcado[9] = 1;
    p.Modo = 9;
    p.Relatorio = 116;
    p.TextoExtra = "x";
    p.LoteFinal = 12;
    p.LoteInicial = 3;
    p.PaginaInicial = 10;
    p.PaginaOficial = 77;
    p.SelecaoLotes = 2;
    p.ListaLotes = "/l/lotes.txt";
    p.SelecaoCentros = 3;
    p.ListaCentros = "/l/centros.txt";
    p.Textos[1] = "01/01/2024";
    p.Textos[2] = "texto livre";
    // Options sit on row 70 + n, so the two ends of the range, 1 and 50, must come out on rows 71
    // and 120.
    p.OpcoesRelatorio[1] = 1;
    p.OpcoesRelatorio[50] = 1;

    Pasta m = ModeloVazio();
    GravaParametrosModelo(p, m);
    auto texto = [&](int linha) { return m.TextSRC(3, linha, 2); };
    auto numero = [&](int linha) { return m.NumberSRC(3, linha, 2); };
    EXPECT_EQ(texto(1), "09.999");
    EXPECT_EQ(texto(2), "01.000");
    EXPECT_EQ(texto(4), "9.9");
    EXPECT_EQ(texto(5), "1.1");
    EXPECT_EQ(texto(6), "/l/contas.txt");
    EXPECT_EQ(numero(7), 3);
    EXPECT_EQ(texto(8), "2.3.1");
    EXPECT_EQ(texto(9), "31/03/2024");
    EXPECT_EQ(texto(10), "01/03/2024");
    EXPECT_EQ(texto(11), "01/01/2024");
    EXPECT_EQ(numero(11 + 3), 1);
    EXPECT_EQ(numero(20 + 4), 5);
    EXPECT_EQ(numero(29 + 5), 2);
    EXPECT_EQ(numero(38 + 9), 1);
    EXPECT_EQ(numero(48), 9);
    EXPECT_EQ(numero(49), 116);
    EXPECT_EQ(texto(50), "x");
    EXPECT_EQ(numero(51), 12);
    EXPECT_EQ(numero(52), 3);
    EXPECT_EQ(numero(54), 10);
    EXPECT_EQ(numero(55), 77);
    EXPECT_EQ(numero(56), 2);
    EXPECT_EQ(texto(57), "/l/lotes.txt");
    EXPECT_EQ(numero(58), 3);
    EXPECT_EQ(texto(59), "/l/centros.txt");
    EXPECT_EQ(texto(62), "texto livre");
    EXPECT_EQ(numero(71), 1);
    EXPECT_EQ(numero(120), 1);
    // Texts sit on row 60 + n, as Textos[2] on 62 shows, so row 60 would belong to index 0 and has
    // to stay empty.
    EXPECT_EQ(m.TipoSRC(3, 60, 2), planilha::TipoCelula::Vazia);

    ParametrosRelatorio lido;
    // Differs from the 9 stored on row 48, so a reader that took the mode from the model would
    // show here.
    lido.Modo = 2;
    LeParametrosModelo(m, lido);
    EXPECT_EQ(lido.Modo, 2);  // never read back
    EXPECT_EQ(lido.CentroInicial, "01.000");
    EXPECT_EQ(lido.ContaResultado, "2.3.1");
    // The serials were never set in p; reading works them out from the date texts on rows 9 to 11.
    EXPECT_EQ(lido.SerialInicial, DataSerial("01/03/2024"));
    EXPECT_EQ(lido.SerialFinal, DataSerial("31/03/2024"));
    EXPECT_EQ(lido.SerialAcumulado, DataSerial("01/01/2024"));
    EXPECT_EQ(lido.GrauFinal[4], 5);
    EXPECT_EQ(lido.GrupoMarcado[9], 1);
    EXPECT_EQ(lido.PaginaInicial, 10);
    EXPECT_EQ(lido.Textos[1], "01/01/2024");
    EXPECT_EQ(lido.Textos[2], "texto livre");
    EXPECT_EQ(lido.OpcoesRelatorio[50], 1);
    EXPECT_EQ(lido.SelecaoLotes, 2);
    EXPECT_EQ(lido.ListaCentros, "/l/centros.txt");
}

TEST(ParametrosModelo, ModosForaDaFaixaENumerosHostisVoltamSaos) {
    Pasta m = ModeloVazio();
    ParametrosRelatorio lido;
    // 0 and 6 lie below and above the accepted account selections, and both fall back to 1. For
    // batches and centres 4 is already out of range.
    for (double contas : {0.0, 6.0}) {
        m.SetNumberSRC(3, 7, 2, contas);
        m.SetNumberSRC(3, 56, 2, 4);
        m.SetNumberSRC(3, 58, 2, 4);
        LeParametrosModelo(m, lido);
        EXPECT_EQ(lido.SelecaoContas, 1) << contas;
        EXPECT_EQ(lido.SelecaoLotes, 1);
        EXPECT_EQ(lido.SelecaoCentros, 1);
    }
    // a hand-edited model: numbers beyond the fields' range are clamped, never overflow
    m.SetNumberSRC(3, 54, 2, 1e12);
    m.SetNumberSRC(3, 52, 2, -1e12);
    // A text that is no date must give serial 0 and not stop the reading of the other rows.
    m.SetTextSRC(3, 10, 2, "não é data");
    LeParametrosModelo(m, lido);
    // The limit follows the field: 1e12 stops at the largest 32-bit value, -1e12 at the smallest
    // 16-bit one. Converting a double that does not fit the integer type is undefined in C++, so
    // the clamp has to come before the cast.
    EXPECT_EQ(lido.PaginaInicial, 2147483647L);
    EXPECT_EQ(lido.LoteInicial, -32768);
    EXPECT_EQ(lido.SerialInicial, 0);

    // a workbook of one sheet leaves the record as it was
    Pasta curta;
    ParametrosRelatorio intacto;
    // 33 is neither zero nor the default first page of 1, so a reset of the record would show as
    // well as a read.
    intacto.PaginaInicial = 33;
    LeParametrosModelo(curta, intacto);
    EXPECT_EQ(intacto.PaginaInicial, 33);
}

// The preference set here drives both halves of these tests: the defaults take their dates from
// its month and year, and the stamp stores it whole as its key.
class ParametrosEmpresa : public teste::EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        sessao->PreferenciasUsuario[1] = "03/2024-007";
    }
};

TEST_F(ParametrosEmpresa, PadroesDoBalanceteEmMarco) {
    // The last batch is looked up within March. April's batch 1 is added last, so taking the final
    // header whatever its month would give 1 and not 9.
    IncluiCapa(3, 5);
    IncluiCapa(3, 9);
    IncluiCapa(4, 1);
    Sessao& s = *sessao;
    // Starts at 2 so that the reset to 0 is visible; report 152, tested below, keeps the mode
    // instead.
    s.ParametrosRelatorio.Modo = 2;
    DefineParametrosPadrao(s, 116);
    const ParametrosRelatorio& p = s.ParametrosRelatorio;
    EXPECT_EQ(p.DataInicial, "01/03/2024");
    EXPECT_EQ(p.DataFinal, "31/03/2024");
    EXPECT_EQ(p.DataAcumulado, "01/01/2024");
    EXPECT_EQ(p.Relatorio, 116);
    EXPECT_EQ(p.Modo, 0);
    // Checks the whole range and not just 2 and 6, so that an option switched on by mistake fails
    // too.
    for (int n = 1; n <= 50; ++n) EXPECT_EQ(p.OpcoesRelatorio[static_cast<size_t>(n)], n == 2 || n == 6 ? 1 : 0) << n;
    EXPECT_EQ(p.LoteInicial, 0);
    EXPECT_EQ(p.LoteFinal, 9);
    EXPECT_EQ(p.ListaLotes, "Não existe");
    EXPECT_EQ(p.CentroInicial, "00.000");
    EXPECT_EQ(p.SelecaoContas, 1);
    EXPECT_EQ(p.SaldoAntesApuracao[1], 0);
    EXPECT_EQ(p.SaldoAntesApuracao[2], 0);
    EXPECT_EQ(p.SaldoAntesApuracao[3], 1);
    EXPECT_EQ(p.GrauFinal[9], 9);
    EXPECT_EQ(p.PaginaInicial, 1);
    EXPECT_EQ(p.ContaInicial, "1");  // the default chart's only account
}

TEST_F(ParametrosEmpresa, OpcoesPadraoPorRelatorio) {
    Sessao& s = *sessao;
    const std::pair<int, std::vector<int>> casos[] = {
        {111, {36}}, {112, {7}}, {114, {7}}, {117, {9}}, {127, {17, 37}}, {130, {2, 6, 20}},
        {131, {6, 8, 17}}, {141, {6, 18}}, {113, {}}};
    // The session is not reset between reports, so each call must also clear what the one before
    // switched on: 114 leaves option 7 set, and 117 must end with 9 alone.
    for (const auto& [comando, ligadas] : casos) {
        DefineParametrosPadrao(s, comando);
        std::vector<int> achadas;
        // Collected in ascending order, so the expected lists above have to be ascending as well.
        for (int n = 1; n <= 50; ++n)
            if (s.ParametrosRelatorio.OpcoesRelatorio[static_cast<size_t>(n)]) achadas.push_back(n);
        EXPECT_EQ(achadas, ligadas) << comando;
    }
    s.ParametrosRelatorio.Modo = 2;
    DefineParametrosPadrao(s, 152);
    EXPECT_EQ(s.ParametrosRelatorio.Modo, 2);
    EXPECT_EQ(s.ParametrosRelatorio.OpcoesRelatorio[45], 1);
    EXPECT_EQ(s.ParametrosRelatorio.OpcoesRelatorio[10], 1);
}

TEST_F(ParametrosEmpresa, PreparaUsaOsGuardadosSoComCarimboSimEVersaoSeis) {
    Sessao& s = *sessao;
    JanelaModelo janela(116, "Balancete Periódico - [");
    Pasta& g = janela.Grade();
    ParametrosRelatorio guardados;
    guardados.DataInicial = "01/02/2024";
    guardados.DataFinal = "29/02/2024";
    guardados.Relatorio = 116;
    GravaParametrosModelo(guardados, g);
    g.SetTextSRC(3, 1, 1, "02/2023-002");  // another company and period: still taken
    g.SetTextSRC(3, 2, 1, "Sim");

    int dialogos = 0;
    // Stands in for the dialog: it counts its calls and confirms, which is what lets the
    // preparation store the parameters and return true.
    auto confirma = [&] {
        ++dialogos;
        s.Confirmado = true;
    };
    // 0 and 5.9 are both below version 6, so the stored February dates are ignored and the
    // defaults of March apply.
    for (double versao : {0.0, 5.9}) {
        g.SetNumberSRC(3, 4, 1, versao);
        // The defaults of report 116 set the mode to 0, so the preparation has to put the caller's
        // 3 back after taking them.
        s.ParametrosRelatorio.Modo = 3;
        ASSERT_TRUE(PreparaOpcoesRelatorio(s, janela, confirma));
        EXPECT_EQ(s.ParametrosRelatorio.DataInicial, "01/03/2024") << versao;
        EXPECT_EQ(s.ParametrosRelatorio.Modo, 3);  // the caller's mode kept
    }
    // Written again because the confirmed runs above stored the defaults over these parameters.
    // The stamp is in column 1 and keeps its "Sim".
    GravaParametrosModelo(guardados, g);
    g.SetNumberSRC(3, 4, 1, 6.13);
    ASSERT_TRUE(PreparaOpcoesRelatorio(s, janela, confirma));
    EXPECT_EQ(s.ParametrosRelatorio.DataInicial, "01/02/2024");
    EXPECT_EQ(dialogos, 3);

    // a stored id of another report does not replace the window's (156 would skip the dialog)
    g.SetNumberSRC(3, 49, 2, 156);
    s.ParametrosRelatorio.Relatorio = 116;
    ASSERT_TRUE(PreparaOpcoesRelatorio(s, janela, confirma));
    EXPECT_EQ(dialogos, 4);
    EXPECT_EQ(g.NumberSRC(3, 49, 2), 116);

    // cancelled: nothing stored
    s.ParametrosRelatorio.DataInicial = "01/01/2024";
    // This callback never confirms, while the run before left Confirmado true; that old answer
    // must not count for this call.
    EXPECT_FALSE(PreparaOpcoesRelatorio(s, janela, [] {}));
    EXPECT_EQ(g.TextSRC(3, 10, 2), "01/02/2024");
}

// Report 156 has no dialog, so the answer is true although nobody confirms, and the parameters are
// stored all the same.
TEST_F(ParametrosEmpresa, ListaSemDialogoGuardaEResponde) {
    Sessao& s = *sessao;
    JanelaModelo janela(156, "Modelo Lista - [");
    bool mostrou = false;
    EXPECT_TRUE(PreparaOpcoesRelatorio(s, janela, [&] { mostrou = true; }));
    EXPECT_FALSE(mostrou);
    EXPECT_EQ(janela.Grade().NumberSRC(3, 49, 2), 156);
}

TEST_F(ParametrosEmpresa, CarimboComESemLinhas) {
    Sessao& s = *sessao;
    JanelaModelo janela(116, "Balancete Periódico - [");
    int pressionada = 0;
    // Records which sheet button the stamping presses: 2 when the report has lines, 1 when it has
    // none.
    janela.AoPressionarPlanilha = [&](int n) { pressionada = n; };
    janela.NivelAcesso = 1;
    MarcaRelatorioGerado(s, true, janela, 57);
    CarimboModelo c = LeCarimbo(janela.Grade());
    EXPECT_EQ(c.Chave, "03/2024-007");
    EXPECT_EQ(c.Gerado, "Sim");
    EXPECT_EQ(c.Linhas, 57);
    EXPECT_DOUBLE_EQ(c.Versao, 6.13);
    EXPECT_EQ(pressionada, 2);
    EXPECT_EQ(janela.Grade().Sheet(), 2);
    // a run is no change of the person's: the flag stays as it was, with lines or without
    EXPECT_FALSE(janela.ModeloAlterado);
    EXPECT_TRUE(janela.RelatorioGerado);

    // Repeated from the opposite flag value and then with the other access level, to show that
    // stamping neither sets nor clears the flag.
    janela.ModeloAlterado = true;
    MarcaRelatorioGerado(s, true, janela, 57);
    EXPECT_TRUE(janela.ModeloAlterado);
    janela.NivelAcesso = 2;
    janela.ModeloAlterado = false;
    MarcaRelatorioGerado(s, true, janela, 57);
    EXPECT_FALSE(janela.ModeloAlterado);

    janela.ModeloAlterado = true;
    // The count of 57 is still passed but must be ignored. The emptied stamp, with "Não" and
    // version 0, makes a later preparation fall back to the defaults.
    MarcaRelatorioGerado(s, false, janela, 57);
    c = LeCarimbo(janela.Grade());
    EXPECT_EQ(c.Chave, "");
    EXPECT_EQ(c.Gerado, "Não");
    EXPECT_EQ(c.Linhas, 0);
    EXPECT_EQ(c.Versao, 0);
    EXPECT_EQ(pressionada, 1);
    EXPECT_TRUE(janela.ModeloAlterado);  // unchanged without lines
    EXPECT_FALSE(janela.RelatorioGerado);
}

TEST_F(ParametrosEmpresa, TipoDosCodigos) {
    Pasta m = ModeloVazio();
    // The scan has to reach column 3, where the second code of the row stands.
    m.SetMaxColS(1, 3);
    m.SetTextSRC(1, 2, 1, "{P101}");
    m.SetTextSRC(1, 2, 3, "Empresa {E010}");
    // {P101} and {E010} on the same rows exclude each other: the type is 0 and message 48 is shown
    // once. The code is found inside a longer text too.
    EXPECT_EQ(TipoCodigosModelo(*sessao, m, 2, 2), 0);
    EXPECT_EQ(Mensagens(), std::vector<int>{48});
    mensagens.Limpa();
    m.SetTextSRC(1, 2, 3, "{e004}");
    // Lower case is accepted, and {e004} goes along with {P101}, which alone decides the type 2.
    // Without {P101} the same row gives 0, with no message.
    EXPECT_EQ(TipoCodigosModelo(*sessao, m, 2, 2), 2);
    m.SetTextSRC(1, 2, 1, "só texto");
    EXPECT_EQ(TipoCodigosModelo(*sessao, m, 2, 2), 0);
    m.SetTextSRC(1, 3, 2, "{C001}");
    // Row 3 counts now because the last row passed is 3; its {C001} gives type 9 even with {e004}
    // still on row 2.
    EXPECT_EQ(TipoCodigosModelo(*sessao, m, 2, 3), 9);
    EXPECT_TRUE(Mensagens().empty());
}

}  // namespace
}  // namespace ledra
