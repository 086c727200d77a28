// The parameters dialog headless: set-up by report, field rules, the option tree and execution.
#include <gtest/gtest.h>

#include "core/Datas.h"
#include "data/CamposTabelas.h"
#include "models/Parametros.h"
#include "reports/Opcionais.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra {
namespace {

// Drives the parameters dialog without a window. A test opens it for a report number, and
// sometimes a mode, then sets its public fields or calls the handlers a window would call. It
// checks the texts handed back, the recorded messages, the field named by a refusal, and what
// GravaParametros leaves in the session's record. The company is small and fixed, with March 2024
// as its period and three accounts in its chart, and the expected dates and account limits follow
// from that. One dialog lives at a time, so a reference from Abre is good only until the next
// Abre.
class OpcionaisTeste : public teste::EmpresaAbertaTeste {
protected:
    // The base set-up has to run first, since the session used here comes from it. The chart is
    // emptied before the three accounts go in, so "1" is the first account and "3" the last, which
    // the tests on account limits count on.
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Sessao& s = *sessao;
        s.PreferenciasUsuario[1] = "03/2024-007";
        s.PrimeiroDiaPeriodo = "01/03/2024";
        s.UltimoDiaPeriodo = "31/03/2024";
        Esvazia(Plano());
        IncluiConta(1, "00001", "1", "Ativo", "S");
        // The second argument is the reduced code: typing 11 finds 00011 and so account 1.1.
        IncluiConta(2, "00011", "1.1", "Circulante", "A");
        IncluiConta(3, "00021", "3", "Receitas", "A");
    }
    // The defaults for the report go into the session's record first, then the mode, and only then
    // is the dialog built and configured, so that it sees both. Defaults are written on each call,
    // so what an earlier dialog saved there does not carry over as a starting point.
    DialogoOpcionais& Abre(int id, int modo = 0) {
        DefineParametrosPadrao(*sessao, id);
        sessao->ParametrosRelatorio.Modo = modo;
        // Replacing the pointer destroys the previous dialog, and references to it held by the
        // test dangle from here on.
        d = std::make_unique<DialogoOpcionais>(*sessao);
        d->Configura();
        // Drops whatever the set-up recorded, so a test sees only the messages its own steps
        // caused.
        mensagens.Limpa();
        return *d;
    }
    std::unique_ptr<DialogoOpcionais> d;
};

TEST_F(OpcionaisTeste, ArvoreDeOpcoes) {
    DialogoOpcionais& r = Abre(112);
    ASSERT_EQ(r.Opcoes.size(), 4u);
    // The position in the tree and the option's number differ: position 2 holds option 36, while
    // its text is numbered from the position, "03. ".
    EXPECT_EQ(r.Opcoes[2].opcao, 36);
    EXPECT_EQ(r.Opcoes[2].chave, "Opcao36");
    EXPECT_EQ(r.Opcoes[2].texto.substr(0, 4), "03. ");
    EXPECT_TRUE(r.Opcoes[1].ligada);  // 7 on by default

    EXPECT_FALSE(Abre(113).AbaOpcoes);
    EXPECT_FALSE(Abre(152, 9).AbaOpcoes);

    DialogoOpcionais& imp = Abre(100, 3);
    // 29, 46, 47 are the third, sixth and seventh nodes
    imp.AlternaOpcao(2);
    ASSERT_TRUE(imp.Opcoes[2].ligada);
    imp.AlternaOpcao(5);  // 46 on while 29 is on
    EXPECT_TRUE(imp.Opcoes[5].ligada);
    EXPECT_FALSE(imp.Opcoes[2].ligada);
    EXPECT_FALSE(imp.Opcoes[6].ligada);
    // Red marks the options that 46 shuts out. Option 47, at position 6, turns red too although it
    // was never on.
    EXPECT_TRUE(imp.Opcoes[2].vermelha);
    EXPECT_TRUE(imp.Opcoes[6].vermelha);
    imp.AlternaOpcao(5);  // off: the others black again, still off
    EXPECT_FALSE(imp.Opcoes[2].vermelha);
    EXPECT_FALSE(imp.Opcoes[2].ligada);
}

// The balance sheet's dialog shows the groups its builder lists, ticked and not to be changed:
// the company's asset and liability groups, and a group whose root is declared SPED 01, 02 or 03.
TEST_F(OpcionaisTeste, BalancoMostraOsGruposDoBalanco) {
    // Opens a new dialog on each call, so the ticks reflect the chart as it stands at that moment.
    // Groups are numbered from 1 and index their slot directly.
    auto marcados = [&] {
        std::vector<int> r;
        const DialogoOpcionais& d = Abre(117);
        EXPECT_TRUE(d.GruposSoExibe);
        for (int g = 1; g <= 9; ++g)
            if (d.GrupoMarcado[static_cast<size_t>(g)]) r.push_back(g);
        return r;
    };
    // Group 2 is listed although the chart holds no account in it, so the list does not depend on
    // the accounts present.
    EXPECT_EQ(marcados(), (std::vector<int>{1, 2}));
    db::Tabela& t = Plano();
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(3)});
    ASSERT_FALSE(t.NoMatch());
    // The two sides of the limit: 3 brings the group in and 4 takes it out again. The Seek is done
    // once, so the loop needs the record of account 3 to be still the current one after marcados
    // has opened its dialog.
    for (double natureza : {3.0, 4.0}) {
        t.Edit();
        t.Define(db::campos::Plano::NaturezaSped, db::Valor(natureza));
        t.Update();
        EXPECT_EQ(marcados(), natureza == 3 ? (std::vector<int>{1, 2, 3}) : (std::vector<int>{1, 2})) << natureza;
    }
}

TEST_F(OpcionaisTeste, NormalizacaoDosCampos) {
    EXPECT_EQ(NormalizaCentroDigitado("01005"), "01.005");
    EXPECT_EQ(NormalizaCentroDigitado("01.005"), "01.005");
    // The first two digits are the part before the point and the rest is filled with zeros on the
    // left to three: 1005 splits into 10 and 05, giving 10.005 and not 01.005.
    EXPECT_EQ(NormalizaCentroDigitado("1005"), "10.005");
    EXPECT_EQ(NormalizaCentroDigitado("7"), "07.000");
    EXPECT_EQ(ContaDigitada(*sessao, "11"), "1.1");  // reduced code 00011
    EXPECT_EQ(ContaDigitada(*sessao, "99"), "");

    DialogoOpcionais& r = Abre(116);
    EXPECT_TRUE(r.PeriodoEmMeses);
    // SaiCampo takes the field, the typed text and the previous text, and returns what the field
    // is to show. In a report by months the field shows a name while DatasPeriodo keeps the date:
    // the first day of the month for the start, the last day for the end.
    EXPECT_EQ(r.SaiCampo(CampoDataInicial, "fev", "Março"), sessao->NomesMeses[2]);
    EXPECT_EQ(r.DatasPeriodo[1], "01/02/2024");
    r.SaiCampo(CampoDataFinal, "FEV", "Março");
    EXPECT_EQ(r.DatasPeriodo[2], "29/02/2024");  // leap year
    EXPECT_EQ(r.SaiCampo(CampoDataFinal, "xyz", "Março"), "Março");
    EXPECT_EQ(r.SaiCampo(CampoPagina, "12", "00001"), "00012");
    EXPECT_EQ(r.SaiGrau(3, "12", "4"), "4");
    EXPECT_EQ(r.SaiGrau(3, "7", "4"), "7");
}

// A month, a date or a first page typed wrong is answered, and the field gets its previous text
// back and keeps the focus; an emptied field just gets its text back.
TEST_F(OpcionaisTeste, DigitadoErradoEhRespondido) {
    struct Caso {
        int id;
        int campo;
        const char* digitado;
        const char* anterior;
        const char* mostrado;  // what the field shows afterwards
        int mensagem;          // 0: taken, or put back without a word
    };
    // Named strings, because the table below keeps only their c_str pointers and they must live as
    // long as it does.
    const std::string dezembro = sessao->NomesMeses[12], marco = sessao->NomesMeses[3];
    // Three letters are enough for a month and two are not, even where only one month begins with
    // them, as with "De". Case and the cedilla do not matter, so "MARCO" is taken. 31/02/2024 is
    // refused although 31 is a possible day: the date has to exist.
    const Caso casos[] = {
        {116, CampoDataFinal, "Dezembrx", "Março", "Março", 215},
        {116, CampoDataFinal, "Dezembro", "Março", dezembro.c_str(), 0},
        {116, CampoDataFinal, "dez", "Março", dezembro.c_str(), 0},
        {116, CampoDataFinal, "MARCO", "Fevereiro", marco.c_str(), 0},
        {116, CampoDataFinal, "De", "Março", "Março", 215},
        {116, CampoDataFinal, "  ", "Março", "Março", 0},
        {116, CampoPagina, "abc", "00001", "00001", 85},
        {116, CampoPagina, "0", "00001", "00001", 85},
        {116, CampoPagina, "", "00001", "00001", 0},
        {116, CampoPagina, "7", "00001", "00007", 0},
        {111, CampoDataInicial, "31/02/2024", "01/03/2024", "01/03/2024", 215},
        {111, CampoDataInicial, "32/01/2024", "01/03/2024", "01/03/2024", 215},
        {111, CampoDataInicial, "15/03/2024", "01/03/2024", "15/03/2024", 0},
    };
    for (const Caso& c : casos) {
        // A new dialog for each row, so neither a message nor a refused field is left from the row
        // before.
        DialogoOpcionais& r = Abre(c.id);
        EXPECT_EQ(r.SaiCampo(c.campo, c.digitado, c.anterior), c.mostrado) << c.digitado;
        EXPECT_EQ(r.CampoRecusado, c.mensagem ? c.campo : 0) << c.digitado;
        EXPECT_EQ(Mensagens(), c.mensagem ? std::vector<int>{c.mensagem} : std::vector<int>{}) << c.digitado;
    }
}

// An import without a text file named asks for it before anything runs.
TEST_F(OpcionaisTeste, ImportacaoSemArquivoPedeOArquivo) {
    DialogoOpcionais& r = Abre(100, 2);
    ASSERT_TRUE(r.Arquivo);
    // Blanks alone count as no file.
    r.Campos[CampoArquivo] = "  ";
    EXPECT_FALSE(r.GravaParametros());
    EXPECT_EQ(Mensagens(), std::vector<int>{5355});
    EXPECT_EQ(r.CampoRecusado, CampoArquivo);
    mensagens.Limpa();
    r.Campos[CampoArquivo] = "/tmp/lancamentos.txt";
    // The same dialog accepts once the field is filled: a refusal leaves nothing behind, and
    // CampoRecusado goes back to 0.
    EXPECT_TRUE(r.GravaParametros());
    EXPECT_EQ(r.CampoRecusado, 0);
    EXPECT_EQ(sessao->ParametrosRelatorio.Textos[1], "/tmp/lancamentos.txt");
}

TEST_F(OpcionaisTeste, GravaParametrosRecusas) {
    struct Caso {
        int id;
        std::function<void(DialogoOpcionais&)> prepara;
        int mensagem;  // 0: refused silently
        int campo;     // the field the refusal names, where the window leaves the focus (0: none)
    };
    // Which end of an inverted range gets named depends on the kind: dates and batches name the
    // final field, accounts and centres the initial one.
    const Caso casos[] = {
        {112, [](DialogoOpcionais& r) { r.Campos[CampoDataInicial] = "01/03/2023"; }, 221, CampoDataInicial},
        {112, [](DialogoOpcionais& r) { r.Campos[CampoDataInicial] = "20/03/2024"; r.Campos[CampoDataFinal] = "10/03/2024"; }, 1167, CampoDataFinal},
        {112, [](DialogoOpcionais& r) { r.Campos[CampoDataInicial] = ""; }, 0, CampoDataInicial},
        {112, [](DialogoOpcionais& r) { r.Campos[CampoDataFinal] = "31/12/2025"; }, 221, CampoDataFinal},
        {112, [](DialogoOpcionais& r) { r.EscolheModoSelecao(3); r.Campos[CampoSelecaoInicial] = "009"; r.Campos[CampoSelecaoFinal] = "002"; }, 1168, CampoSelecaoFinal},
        {112, [](DialogoOpcionais& r) { r.EscolheModoContas(3); r.Campos[CampoContaInicial] = "3"; r.Campos[CampoContaFinal] = "1"; }, 1174, CampoContaInicial},
        {112, [](DialogoOpcionais& r) { r.EscolheModoContas(3); r.Campos[CampoContaFinal] = ""; }, 1304, CampoContaFinal},
        {112, [](DialogoOpcionais& r) { r.EscolheModoContas(2); r.Campos[CampoLista] = "/nao/existe.txt"; }, 24, CampoLista},
        {112, [](DialogoOpcionais& r) {
             r.EscolheModoContas(5);
             // Selection by groups with all nine unticked selects nothing; it is refused with a
             // message but names no field.
             for (int g = 1; g <= 9; ++g) r.MarcaGrupo(g, false);
         }, 2069, 0},
        {127, [](DialogoOpcionais& r) { r.EscolheModoSelecao(3); r.Campos[CampoSelecaoInicial] = "02.000"; r.Campos[CampoSelecaoFinal] = "01.000"; }, 1231, CampoSelecaoInicial},
        {127, [](DialogoOpcionais& r) { r.EscolheModoSelecao(3); r.Campos[CampoSelecaoFinal] = " "; }, 1303, CampoSelecaoFinal},
        {111, [](DialogoOpcionais& r) { r.Campos[CampoAcumulado] = "15/03/2024"; }, 1164, CampoAcumulado},
    };
    for (const Caso& c : casos) {
        DialogoOpcionais& r = Abre(c.id);
        // A copy, not a reference, and taken after Abre, which itself writes the defaults into the
        // record.
        ParametrosRelatorio antes = sessao->ParametrosRelatorio;
        c.prepara(r);
        EXPECT_FALSE(r.GravaParametros()) << c.id << " " << c.mensagem;
        EXPECT_EQ(r.CampoRecusado, c.campo) << c.id << " " << c.mensagem;
        if (c.mensagem) {
            EXPECT_EQ(Mensagens(), std::vector<int>{c.mensagem}) << c.id;
        } else {
            EXPECT_TRUE(Mensagens().empty());
        }
        // nothing of the record was written
        EXPECT_EQ(sessao->ParametrosRelatorio.DataInicial, antes.DataInicial);
        EXPECT_EQ(sessao->ParametrosRelatorio.SelecaoContas, antes.SelecaoContas);
        EXPECT_EQ(sessao->ParametrosRelatorio.LoteInicial, antes.LoteInicial);
    }
}

TEST_F(OpcionaisTeste, GravaParametrosAceita) {
    DialogoOpcionais& r = Abre(112);
    // Written straight into the field without SaiCampo, so it is GravaParametros itself that
    // completes 0503 with the year.
    r.Campos[CampoDataInicial] = "0503";
    r.Campos[CampoDataFinal] = "31/03/2024";
    r.Campos[CampoPagina] = "00010";
    r.EscolheModoContas(5);
    for (int g = 1; g <= 9; ++g) r.MarcaGrupo(g, g == 1);
    // For group 1, slot 1 holds the first level and slot 11 the last, which end up as
    // GrauInicial[1] = 2 and GrauFinal[1] = 4.
    r.CamposGrau[1] = "2";
    r.CamposGrau[11] = "4";
    // The argument is a position: the first node of report 112 is option 4, hence slot 4 of the
    // record checked below.
    r.AlternaOpcao(0);
    ASSERT_TRUE(r.GravaParametros());
    // Refers to the session's own record, which the next Abre overwrites, so the later checks read
    // the session again.
    const ParametrosRelatorio& p = sessao->ParametrosRelatorio;
    EXPECT_EQ(p.DataInicial, "05/03/2024");  // completed
    EXPECT_EQ(p.SerialInicial, DataSerial("05/03/2024"));
    EXPECT_EQ(p.PaginaInicial, 10);
    EXPECT_EQ(p.SelecaoContas, 5);
    EXPECT_EQ(p.GrupoMarcado[1], 1);
    EXPECT_EQ(p.GrauInicial[1], 2);
    EXPECT_EQ(p.GrauFinal[1], 4);
    EXPECT_EQ(p.GrupoMarcado[3], 0);
    EXPECT_EQ(p.GrauInicial[3], 1);  // unticked groups: levels 1 to 9
    EXPECT_EQ(p.GrauFinal[3], 9);
    EXPECT_EQ(p.OpcoesRelatorio[4], 1);

    // accounts frame not offered: first to last account of the chart
    DialogoOpcionais& j = Abre(127);
    ASSERT_TRUE(j.GravaParametros());
    EXPECT_EQ(sessao->ParametrosRelatorio.SelecaoContas, 1);
    EXPECT_EQ(sessao->ParametrosRelatorio.ContaInicial, "1");
    EXPECT_EQ(sessao->ParametrosRelatorio.ContaFinal, "3");

    // 141: the period frame disabled, the run covers the active month
    DialogoOpcionais& prev = Abre(141);
    EXPECT_FALSE(prev.Periodo);
    ASSERT_TRUE(prev.GravaParametros());
    EXPECT_EQ(sessao->ParametrosRelatorio.DataInicial, "01/03/2024");
    EXPECT_EQ(sessao->ParametrosRelatorio.DataFinal, "31/03/2024");

    // 111: the accumulation date starts at 01/01 of the year and is kept in Textos(1)
    DialogoOpcionais& diario = Abre(111);
    EXPECT_EQ(diario.Campos[CampoAcumulado], "01/01/2024");
    ASSERT_TRUE(diario.GravaParametros());
    EXPECT_EQ(sessao->ParametrosRelatorio.Textos[1], "01/01/2024");
}

TEST_F(OpcionaisTeste, ResultadoDoLalurVemDaApuracao) {
    const auto pasta = raiz.Programa() / "Fonte007";
    std::filesystem::create_directories(pasta);
    // Has to exist before Abre, since the set-up fills the result field from it. Only the first
    // value of the line is used, without its quotes.
    teste::RaizTemporaria::GravaBytes(pasta / "Apuracao.Txt", "\"2.3.01\",1,2\r\n");
    DialogoOpcionais& r = Abre(115);
    EXPECT_EQ(r.Campos[CampoResultado], "2.3.01");
    EXPECT_EQ(r.ModoContas, 4);
}

TEST_F(OpcionaisTeste, PickersPreenchemOsCampos) {
    DialogoOpcionais& r = Abre(112);
    // Of several picked rows the first gives the initial field and the last the final one, with
    // L007 passed over. The code is what stands between the leading letter and the space, so "L003
    // Lote três" gives 003. The return value is the final field.
    EXPECT_EQ(r.RespostaSelecao(CampoSelecaoInicial, {"L003 Lote três", "L007 x", "L012 Lote doze"}), CampoSelecaoFinal);
    EXPECT_EQ(r.Campos[CampoSelecaoInicial], "003");
    EXPECT_EQ(r.Campos[CampoSelecaoFinal], "012");
    // The calendar's answer is two dates of ten characters run together with no separator: the
    // first ten go to the start, the rest to the end.
    r.RespostaData(CampoDataInicial, "01/03/202415/03/2024");
    EXPECT_EQ(r.Campos[CampoDataInicial], "01/03/2024");
    EXPECT_EQ(r.Campos[CampoDataFinal], "15/03/2024");
    EXPECT_EQ(r.SerialInicialData(r.Campos[CampoDataInicial]), DataSerial("01/03/2024"));
}

TEST_F(OpcionaisTeste, PaginasPorRelatorio) {
    EXPECT_FALSE(Abre(112).AbaInformacoes);
    DialogoOpcionais& imp = Abre(100, 9);
    EXPECT_FALSE(imp.AbaBase);
    EXPECT_FALSE(imp.AbaOpcoes);
    // With the base and options pages both off, the dialog opens on page 3.
    EXPECT_EQ(imp.AbaSelecionada, 3);
    EXPECT_EQ(Abre(159, 2).Titulo, "Parâmetros para exportação");
    EXPECT_TRUE(Abre(116).Contas);
}

}  // namespace
}  // namespace ledra
