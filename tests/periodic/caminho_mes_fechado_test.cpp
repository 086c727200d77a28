// The way back into a month before the year's last closing, followed as a bookkeeper follows it:
// a year closed by quarters, an entry of February to correct, later one of May. Every step is
// what the person does next, the message it meets (the whole text read) and whether it works;
// every refusal names the next step the program accepts, by date and in that order, and following
// the texts word by word ends with the entry changed and the four closings made again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "entries/ComandosGrade.h"
#include "entries/GradeLancamentos.h"
#include "periodic/Apuracao.h"
#include "shell/SelecaoPeriodo.h"
#include "periodic/ApuracaoTeste.h"

namespace ledra::teste {
namespace {

using namespace ledra::grade;

class CaminhoMesFechadoTeste : public ApuracaoTeste {
protected:
    void SetUp() override {
        ApuracaoTeste::SetUp();
        Sessao& s = *sessao;
        s.DireitosUsuario = std::string(1199, ' ');
        s.DireitosUsuario[ID_SELECT_PERIODO - 1] = 'L';
        s.PeriodoAtual = "03/2024";
        s.DiasMesAtual = 31;
    }

    // The closing of month `mes` on its last day, or its undo, through the window's "Executar".
    bool Executa(int mes, int modo) {
        ParametrosApuracao p = Parametros(mes);
        p.Modo = modo;
        p.Dia = std::to_string(UltimoDiaMes(MesAnoApuracao(*sessao, mes)));
        return ExecutaApuracao(*sessao, p);
    }
    // The padlock pressed on months `de` to `ate` of the year.
    bool Cadeado(int de, int ate) {
        sessao->RetornoSelecao.clear();
        SelecaoPeriodo p(*sessao);
        p.Carrega();
        p.PrimeiraAtivacao();
        p.Meses().SetSelection(de, 2, ate, 2);
        return p.AlternaCadeados() == SelecaoPeriodo::ResultadoCadeado::Alterado;
    }
    // The batch window of month `mes` on entry `registro`: the posting tool on its row (unposts a
    // posted entry, posts an unposted one).
    bool ContabilizaNaGrade(int mes, long registro) {
        sessao->MesAtual = mes;
        GradeLancamentos g(TipoGrade::Lote);
        if (!g.CarregaLote(*sessao, 1)) return false;
        const long linha = Linha(g, registro);
        return ContabilizaLinhas(*sessao, g, 1, {{linha, linha}}, linha, 1, false) == 1;
    }
    // The value typed into the entry's row of the batch window of month `mes`.
    bool EditaValor(int mes, long registro, const std::string& valor) {
        sessao->MesAtual = mes;
        GradeLancamentos g(TipoGrade::Lote);
        if (!g.CarregaLote(*sessao, 1)) return false;
        return GravaEdicao(*sessao, g, Linha(g, registro), 9, valor, 1);
    }
    static long Linha(const GradeLancamentos& g, long registro) {
        for (long l = 1; l <= g.LinhasPagina(1); ++l)
            if (g.Linha(1, l).Registro == registro) return l;
        return 0;
    }
    double ValorDe(long registro) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        return t.Campo(L::Valor).ComoDouble();
    }
    std::string ContabilizadoDe(long registro) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        return t.Campo(L::Contabilizado).ComoTexto();
    }

    struct Passo {
        std::string nome;
        std::function<bool()> faz;
        int mensagem;       // the refusal met (0: none, and the step works)
        std::string texto;  // its whole text
    };
    // Runs the steps in order: a refusal shows its text once and the step does nothing; a step
    // without one works and meets no refusal on the way into a closed month.
    void Percorre(const std::vector<Passo>& passos) {
        static const std::vector<int> recusas{1459, 1460, 1461, 1463, 1472, 5620, 5621, kMsgApuracaoAntesDoFimDoMes};
        for (const Passo& p : passos) {
            SCOPED_TRACE(p.nome);
            mensagens.Limpa();
            const bool funcionou = p.faz();
            std::vector<const ServicoMensagensRoteiro::Chamada*> vistas;
            for (const auto& c : mensagens.chamadas)
                if (std::find(recusas.begin(), recusas.end(), c.numero) != recusas.end()) vistas.push_back(&c);
            if (p.mensagem == 0) {
                EXPECT_TRUE(funcionou);
                EXPECT_TRUE(vistas.empty()) << vistas.front()->texto;
                continue;
            }
            EXPECT_FALSE(funcionou);
            ASSERT_EQ(vistas.size(), 1u) << ::testing::PrintToString(mensagens.Numeros());
            EXPECT_EQ(vistas[0]->numero, p.mensagem);
            EXPECT_EQ(vistas[0]->texto, p.texto);
        }
    }
};

const std::string kDesapuracao = " (Processo > Apuração de resultado > Desapuração)";
const std::string kCadeado = " pelo cadeado do período (Seleção > Período de lançamento).";
const std::string kQuatro = "31/12/2024, 30/09/2024, 30/06/2024 e 31/03/2024";

TEST_F(CaminhoMesFechadoTeste, CorrecaoDeFevereiroEDepoisDeMaio) {
    Sessao& s = *sessao;
    for (int m = 1; m <= 12; ++m) Posta(m, kCaixa, kVendas, 1000 + m);
    const long aluguelFevereiro = Posta(2, kSalarios, kCaixa, 300);
    const long aluguelMaio = Posta(5, kSalarios, kCaixa, 300);
    for (int m : {3, 6, 9, 12}) ASSERT_TRUE(Executa(m, ModoApurar)) << m;
    ASSERT_EQ(Meses(), "SSSSSSSSSSSS");

    auto desfaz = [&](int mes) { return [this, mes] { return Executa(mes, ModoDesapurar); }; };
    auto apura = [&](int mes) { return [this, mes] { return Executa(mes, ModoApurar); }; };
    auto cadeado = [&](int de, int ate) { return [this, de, ate] { return Cadeado(de, ate); }; };
    auto contabiliza = [&](int mes, long registro) { return [this, mes, registro] { return ContabilizaNaGrade(mes, registro); }; };

    Percorre({
        // The rent of February, posted: the batch window's posting tool takes it out first.
        {"descontabilizar fevereiro", contabiliza(2, aluguelFevereiro), 1461,
         "Mês fechado (02/2024): a alteração não é permitida.\n\nPara alterar 02/2024, desfaça antes, nesta ordem, as "
         "apurações de " + kQuatro + kDesapuracao +
             "; depois abra os meses 02, 03, 04, 05, 06, 07, 08, 09, 10, 11 e 12/2024" + kCadeado},
        // The closing window proposes the session's month: February has no closing of its own.
        {"desfazer fevereiro", desfaz(2), kMsgSemApuracaoADesfazer,
         "Não há apuração do resultado em 02/2024 para desfazer.\n\nPara alterar 02/2024, desfaça antes, nesta ordem, "
         "as apurações de " + kQuatro + kDesapuracao +
             "; depois abra os meses 02, 03, 04, 05, 06, 07, 08, 09, 10, 11 e 12/2024" + kCadeado},
        // The padlock opens February (no closing in it or before it)...
        {"cadeado de fevereiro", cadeado(2, 2), 0, ""},
        // ... but the entry's change carries into the later months, closed by the closings.
        {"descontabilizar fevereiro aberto", contabiliza(2, aluguelFevereiro), 1460,
         "Existe mês posterior fechado (03, 04, 05, 06, 07, 08, 09, 10, 11 e 12/2024): a alteração não é permitida."
         "\n\nPara alterar 02/2024, desfaça antes, nesta ordem, as apurações de " + kQuatro + kDesapuracao +
             "; depois abra esses meses" + kCadeado},
        {"cadeado de março", cadeado(3, 3), 1459,
         "Existe apuração do resultado (lote 992) em mês fechado: a alteração não é permitida.\n\nO cadeado não abre um "
         "mês fechado que tenha apuração do resultado nele ou antes dele. Para abrir 03/2024, desfaça, nesta ordem, as "
         "apurações de " + kQuatro + kDesapuracao + "; depois abra o mês pelo cadeado."},
        {"desfazer 31/03", desfaz(3), 1472,
         "Existe apuração do resultado em mês posterior a 03/2024: desfaça antes, nesta ordem, as apurações de "
         "31/12/2024, 30/09/2024 e 30/06/2024 (Processo > Apuração de resultado > Desapuração, escolhendo o mês de "
         "cada uma)."},
        {"desfazer 30/09", desfaz(9), 1472,
         "Existe apuração do resultado em mês posterior a 09/2024: desfaça antes a apuração de 31/12/2024 (Processo > "
         "Apuração de resultado > Desapuração, escolhendo o mês de cada uma)."},
        // The texts followed word by word.
        {"desfazer 31/12", desfaz(12), 0, ""},
        {"desfazer 30/09 depois", desfaz(9), 0, ""},
        {"desfazer 30/06", desfaz(6), 0, ""},
        {"desfazer 31/03 por último", desfaz(3), 0, ""},
        {"cadeado de março a dezembro", cadeado(3, 12), 0, ""},
        {"descontabilizar fevereiro liberado", contabiliza(2, aluguelFevereiro), 0, ""},
        {"corrigir o valor", [&] { return EditaValor(2, aluguelFevereiro, "350,00"); }, 0, ""},
        {"contabilizar de novo", contabiliza(2, aluguelFevereiro), 0, ""},
        {"apurar 31/03", apura(3), 0, ""},
        {"apurar 30/06", apura(6), 0, ""},
        {"apurar 30/09", apura(9), 0, ""},
        {"apurar 31/12", apura(12), 0, ""},
    });
    EXPECT_EQ(ValorDe(aluguelFevereiro), 350);
    EXPECT_EQ(ContabilizadoDe(aluguelFevereiro), "S");
    EXPECT_EQ(PeriodosApurados(s), "001001001001");
    EXPECT_EQ(Meses(), "SSSSSSSSSSSS");

    // May: closed by June's closing, and the padlock holds it for March's.
    Percorre({
        {"descontabilizar maio", contabiliza(5, aluguelMaio), 1461,
         "Mês fechado (05/2024): a alteração não é permitida.\n\nPara alterar 05/2024, desfaça antes, nesta ordem, as "
         "apurações de " + kQuatro + kDesapuracao + "; depois abra os meses 05, 06, 07, 08, 09, 10, 11 e 12/2024" +
             kCadeado},
        {"cadeado de maio", cadeado(5, 5), 1459,
         "Existe apuração do resultado (lote 992) em mês fechado: a alteração não é permitida.\n\nO cadeado não abre um "
         "mês fechado que tenha apuração do resultado nele ou antes dele. Para abrir 05/2024, desfaça, nesta ordem, as "
         "apurações de " + kQuatro + kDesapuracao + "; depois abra o mês pelo cadeado."},
        {"desfazer maio", desfaz(5), kMsgSemApuracaoADesfazer,
         "Não há apuração do resultado em 05/2024 para desfazer.\n\nPara alterar 05/2024, desfaça antes, nesta ordem, "
         "as apurações de " + kQuatro + kDesapuracao + "; depois abra os meses 05, 06, 07, 08, 09, 10, 11 e 12/2024" +
             kCadeado},
        {"desfazer 30/06", desfaz(6), 1472,
         "Existe apuração do resultado em mês posterior a 06/2024: desfaça antes, nesta ordem, as apurações de "
         "31/12/2024 e 30/09/2024 (Processo > Apuração de resultado > Desapuração, escolhendo o mês de cada uma)."},
        {"desfazer 31/12", desfaz(12), 0, ""},
        {"desfazer 30/09", desfaz(9), 0, ""},
        {"desfazer 30/06 depois", desfaz(6), 0, ""},
        {"desfazer 31/03", desfaz(3), 0, ""},
        {"cadeado de maio a dezembro", cadeado(5, 12), 0, ""},
        {"descontabilizar maio liberado", contabiliza(5, aluguelMaio), 0, ""},
        {"corrigir o valor de maio", [&] { return EditaValor(5, aluguelMaio, "410,00"); }, 0, ""},
        {"contabilizar maio de novo", contabiliza(5, aluguelMaio), 0, ""},
        // March and April stayed closed (the undo changes no padlock): the closing names them.
        {"apurar 31/03 com abril fechado", apura(3), kMsgMesesFechadosApuracao,
         "A apuração do resultado de 03/2024 não pode ser feita: os meses 03 e 04 estão fechados.\n\nA apuração pede "
         "aberto o seu mês e cada mês seguinte do ano. Para fazê-la, abra esses meses" + kCadeado},
        {"cadeado de março e abril", cadeado(3, 4), 0, ""},
        {"apurar 31/03", apura(3), 0, ""},
        {"apurar 30/06", apura(6), 0, ""},
        {"apurar 30/09", apura(9), 0, ""},
        {"apurar 31/12", apura(12), 0, ""},
    });
    EXPECT_EQ(ValorDe(aluguelMaio), 410);
    EXPECT_EQ(ContabilizadoDe(aluguelMaio), "S");
    EXPECT_EQ(PeriodosApurados(s), "001001001001");
    EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
    // Every closing took out its quarter: the result accounts stand at zero at each quarter's end.
    for (int m : {3, 6, 9, 12})
        for (long conta : {kVendas, kSalarios}) EXPECT_NEAR(Saldo(conta, m), 0, 1e-9) << conta << " " << m;
    EXPECT_TRUE(erros.registros.empty());
}

}  // namespace
}  // namespace ledra::teste
