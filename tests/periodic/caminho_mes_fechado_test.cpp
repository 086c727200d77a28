// The way back into a month before the year's last closing, followed as a bookkeeper follows it:
// a year closed by quarters, an entry of February to correct, later one of May. Every step is
// what the person does next, the message it meets (the whole text read) and whether it works;
// every refusal names the next step the program accepts, by date and in that order (the entries made
// after a closing taken out first, the closings undone made again, the earliest first), and
// following the texts word by word ends with the entry changed and the four closings made again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/MesFechado.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "entries/ComandosGrade.h"
#include "entries/GradeLancamentos.h"
#include "maintenance/Eliminacao.h"
#include "periodic/Apuracao.h"
#include "periodic/Periodicos.h"
#include "platform/text/Formato.h"
#include "shell/SelecaoPeriodo.h"
#include "periodic/ApuracaoTeste.h"
#include "support/RelatorioErrosTeste.h"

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
        s.DireitosUsuario[kComandoEliminar - 1] = 'L';
        s.PeriodoAtual = "03/2024";
        s.DiasMesAtual = 31;
        visor.teste = this;
        s.VisorErros = &visor;
    }
    void TearDown() override {
        sessao->VisorErros = nullptr;
        ApuracaoTeste::TearDown();
    }

    // The error report's viewer: what it showed, and after how many boxes of the step.
    struct Visor : VisorRelatorioErros {
        CaminhoMesFechadoTeste* teste = nullptr;
        std::vector<std::vector<std::string>> vistos;
        std::vector<size_t> depoisDe;
        void MostraVerErros(Sessao& s) override {
            EXPECT_EQ(s.RetornoSelecao, CaminhoRelatorioErros(s).string());
            vistos.push_back(LinhasRelatorioErros(s));
            depoisDe.push_back(teste->mensagens.chamadas.size());
        }
    } visor;

    // The period chosen in Seleção > Período de lançamento.
    void Periodo(int mes) {
        Sessao& s = *sessao;
        s.MesAtual = mes;
        s.PeriodoAtual = MesAnoApuracao(s, mes);
        s.DiasMesAtual = UltimoDiaMes(s.PeriodoAtual);
    }
    // An entry of batch 995 typed and posted in month `mes`, with its history.
    long PostaAposApuracao(int mes, int dia, long deb, long cred, double valor, const std::string& historico) {
        Sessao& s = *sessao;
        const long r = IncluiLancamento(mes, dia, kLoteAposApuracao, deb, cred, valor);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(r)});
        t.Edit();
        t.Define(L::HstDebi1, db::Valor(historico));
        t.Define(L::HstCred1, db::Valor(historico));
        t.Update();
        t.Seek("=", {db::Valor(r)});
        FalhaSaldos falha;
        EXPECT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
        return r;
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
    bool ContabilizaNaGrade(int mes, long registro, int lote = 1) {
        sessao->MesAtual = mes;
        GradeLancamentos g(TipoGrade::Lote);
        if (!g.CarregaLote(*sessao, lote)) return false;
        const long linha = Linha(g, registro);
        return ContabilizaLinhas(*sessao, g, 1, {{linha, linha}}, linha, lote, false) == 1;
    }
    // The marking tool on the entry's row of the batch window of month `mes`.
    bool MarcaNaGrade(int mes, long registro, int lote) {
        sessao->MesAtual = mes;
        GradeLancamentos g(TipoGrade::Lote);
        if (!g.CarregaLote(*sessao, lote)) return false;
        const long linha = Linha(g, registro);
        return MarcaLinhasDelecao(*sessao, g, 1, {{linha, linha}}, linha, lote) == 1;
    }
    // Ferramentas > Eliminar registros, tab Lançamentos, "Mês ativo", "Executar".
    bool EliminaMesAtivo() {
        Eliminacao e(*sessao);
        EscopoEliminacao escopo;
        escopo.Opcao = OpcaoMesAtivo;
        return e.Executa(EliminarLancamentos, escopo) == ResultadoManutencao::Concluido && e.QuantidadeEliminada > 0;
    }
    bool Existe(long registro) { return LocalizaLancamento(*sessao, 1, registro, 0, 0, -1, true); }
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
        static const std::vector<int> recusas{204, 1459, 1460, 1461, 1463, 1472, 5620, 5621, kMsgApuracaoAntesDoFimDoMes};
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
const std::string kCadeado = " pelo cadeado do período (Seleção > Período de lançamento)";
const std::string kQuatro = "31/12/2024, 30/09/2024, 30/06/2024 e 31/03/2024";
const std::string kRefazerQuatro =
    " e, feita a alteração, faça de novo, nesta ordem, as apurações de 31/03/2024, 30/06/2024, 30/09/2024 e "
    "31/12/2024 (Processo > Apuração de resultado)";
const std::string kDeMarco = "03, 04, 05, 06, 07, 08, 09, 10, 11 e 12/2024";
const std::string kPorMes = "Processo > Apuração de resultado > Desapuração, escolhendo o mês de cada uma";
// The undo of 30/06 while the closings of 30/09 and 31/12 stand.
const std::string kPosterioresAJunho =
    "Existe apuração do resultado em mês posterior a 06/2024: desfaça antes, nesta ordem, as apurações de "
    "31/12/2024 e 30/09/2024 (" + kPorMes + "); quando a apuração de 06/2024 estiver feita de novo, faça de novo, "
    "nesta ordem, as apurações de 30/09/2024 e 31/12/2024 (Processo > Apuração de resultado).";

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
         "apurações de " + kQuatro + kDesapuracao + "; depois abra os meses 02, " + kDeMarco + kCadeado +
             kRefazerQuatro + "."},
        // The closing window proposes the session's month: February has no closing of its own.
        {"desfazer fevereiro", desfaz(2), kMsgSemApuracaoADesfazer,
         "Não há apuração do resultado em 02/2024 para desfazer.\n\nPara alterar 02/2024, desfaça antes, nesta ordem, "
         "as apurações de " + kQuatro + kDesapuracao + "; depois abra os meses 02, " + kDeMarco + kCadeado +
             kRefazerQuatro + "."},
        // The padlock opens February (no closing in it or before it)...
        {"cadeado de fevereiro", cadeado(2, 2), 0, ""},
        // ... but the entry's change carries into the later months, closed by the closings.
        {"descontabilizar fevereiro aberto", contabiliza(2, aluguelFevereiro), 1460,
         "Existe mês posterior fechado (" + kDeMarco + "): a alteração não é permitida.\n\nPara alterar 02/2024, "
         "desfaça antes, nesta ordem, as apurações de " + kQuatro + kDesapuracao + "; depois abra esses meses" +
             kCadeado + kRefazerQuatro + "."},
        {"cadeado de março", cadeado(3, 3), 1459,
         "Existe apuração do resultado (lote 992) em mês fechado: a alteração não é permitida.\n\nO cadeado não abre um "
         "mês fechado que tenha apuração do resultado nele ou antes dele. Para abrir 03/2024, desfaça antes, nesta "
         "ordem, as apurações de " + kQuatro + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado +
             kRefazerQuatro + "."},
        {"desfazer 31/03", desfaz(3), 1472,
         "Existe apuração do resultado em mês posterior a 03/2024: desfaça antes, nesta ordem, as apurações de "
         "31/12/2024, 30/09/2024 e 30/06/2024 (" + kPorMes + "); quando a apuração de 03/2024 estiver feita de novo, "
         "faça de novo, nesta ordem, as apurações de 30/06/2024, 30/09/2024 e 31/12/2024 (Processo > Apuração de "
         "resultado)."},
        {"desfazer 30/09", desfaz(9), 1472,
         "Existe apuração do resultado em mês posterior a 09/2024: desfaça antes a apuração de 31/12/2024 (" + kPorMes +
             "); quando a apuração de 09/2024 estiver feita de novo, faça de novo a apuração de 31/12/2024 (Processo > "
             "Apuração de resultado)."},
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

    // May: closed by June's closing, and the padlock holds it for March's. Making March's closing
    // again needs March and April open too: the texts name them.
    Percorre({
        {"descontabilizar maio", contabiliza(5, aluguelMaio), 1461,
         "Mês fechado (05/2024): a alteração não é permitida.\n\nPara alterar 05/2024, desfaça antes, nesta ordem, as "
         "apurações de " + kQuatro + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado + kRefazerQuatro +
             "."},
        {"cadeado de maio", cadeado(5, 5), 1459,
         "Existe apuração do resultado (lote 992) em mês fechado: a alteração não é permitida.\n\nO cadeado não abre um "
         "mês fechado que tenha apuração do resultado nele ou antes dele. Para abrir 05/2024, desfaça antes, nesta "
         "ordem, as apurações de " + kQuatro + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado +
             kRefazerQuatro + "."},
        {"desfazer maio", desfaz(5), kMsgSemApuracaoADesfazer,
         "Não há apuração do resultado em 05/2024 para desfazer.\n\nPara alterar 05/2024, desfaça antes, nesta ordem, "
         "as apurações de " + kQuatro + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado +
             kRefazerQuatro + "."},
        {"desfazer 30/06", desfaz(6), 1472, kPosterioresAJunho},
        {"desfazer 31/12", desfaz(12), 0, ""},
        {"desfazer 30/09", desfaz(9), 0, ""},
        {"desfazer 30/06 depois", desfaz(6), 0, ""},
        {"desfazer 31/03", desfaz(3), 0, ""},
        {"cadeado de março a dezembro", cadeado(3, 12), 0, ""},
        {"descontabilizar maio liberado", contabiliza(5, aluguelMaio), 0, ""},
        {"corrigir o valor de maio", [&] { return EditaValor(5, aluguelMaio, "410,00"); }, 0, ""},
        {"contabilizar maio de novo", contabiliza(5, aluguelMaio), 0, ""},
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
    EXPECT_TRUE(visor.vistos.empty());
    EXPECT_TRUE(erros.registros.empty());
}

// A company that moved the year's result after the closing of 31/12 (batch 995, posted) corrects
// an entry of February. The undo of 31/12 refuses while December holds any entry of batch 995,
// posted or not: every text that names that closing to undo says first how to take the entry out
// (unpost, mark, eliminate), lists it in the error report shown after the box, and ends with it
// typed again after the closings are made again.
TEST_F(CaminhoMesFechadoTeste, CorrecaoDeFevereiroComLancamentoAposApuracaoEmDezembro) {
    Sessao& s = *sessao;
    for (int m = 1; m <= 12; ++m) Posta(m, kCaixa, kVendas, 1000 + m);
    const long aluguelFevereiro = Posta(2, kSalarios, kCaixa, 300);
    for (int m : {3, 6, 9, 12}) ASSERT_TRUE(Executa(m, ModoApurar)) << m;
    long dividendos = PostaAposApuracao(12, 31, kResultado, kCaixa, 1500, "Dividendos distribuídos");
    ASSERT_EQ(Meses(), "SSSSSSSSSSSS");

    auto desfaz = [&](int mes) { return [this, mes] { return Executa(mes, ModoDesapurar); }; };
    auto apura = [&](int mes) { return [this, mes] { return Executa(mes, ModoApurar); }; };
    auto cadeado = [&](int de, int ate) { return [this, de, ate] { return Cadeado(de, ate); }; };
    auto contabiliza = [&](int mes, long registro, int lote) {
        return [this, mes, registro, lote] { return ContabilizaNaGrade(mes, registro, lote); };
    };

    const std::string tirar =
        "tire antes o lançamento do lote 995 (após apuração) de 12/2024, listado no relatório de erros: escolha "
        "12/2024 em Seleção > Período de lançamento, abra o lote 995 (Processo > Lançamentos após apuração, linha do lote 995, Abrir lote), descontabilize-o e "
        "marque-o para exclusão (ferramentas Contabilizar/Descontabilizar e Marca/Desmarca para Deleção) e elimine-o "
        "em Ferramentas > Eliminar registros (aba Lançamentos, Mês ativo)";
    const std::string redigitar = "; por fim, digite de novo no lote 995 o lançamento listado.";
    const std::string ate204 =
        "Necessário remover lançamentos APÓS APURAÇÃO do mês de Dezembro: " + tirar +
        "; depois desfaça a apuração de 31/12/2024 (Processo > Apuração de resultado > Desapuração); quando a fizer "
        "de novo, digite de novo no lote 995 o lançamento listado.";
    const std::vector<std::string> relatorio{
        "Lançamentos do lote 995 (após apuração) a tirar antes de desfazer as apurações do resultado; digite-os de "
        "novo no lote 995 depois de feitas de novo as apurações:",
        "31/12/2024, lançamento " + Format(dividendos, "000000") +
            ": valor 1.500,00; débito 2.1 Conta 2.1, crédito 1.1 Conta 1.1; histórico: Dividendos distribuídos."};

    size_t vistos = 0;
    auto relatorioDepoisDaCaixa = [&] {
        ASSERT_EQ(visor.vistos.size(), vistos + 1) << "o relatório de erros não foi mostrado";
        EXPECT_EQ(visor.vistos[vistos], relatorio);
        EXPECT_EQ(visor.depoisDe[vistos], mensagens.chamadas.size()) << "mostrado antes da caixa";
        vistos = visor.vistos.size();
    };
    auto semRelatorio = [&] { EXPECT_EQ(visor.vistos.size(), vistos); };

    // The first text the person meets names the whole way.
    Percorre({{"descontabilizar fevereiro", contabiliza(2, aluguelFevereiro, 1), 1461,
               "Mês fechado (02/2024): a alteração não é permitida.\n\nPara alterar 02/2024, " + tirar +
                   "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao +
                   "; depois abra os meses 02, " + kDeMarco + kCadeado + kRefazerQuatro + redigitar}});
    relatorioDepoisDaCaixa();
    // The undo of 31/12 met first says the same, and unposting the entry is not enough.
    Percorre({{"desfazer 31/12", desfaz(12), 204, ate204}});
    relatorioDepoisDaCaixa();
    Percorre({
        {"escolher dezembro", [&] { Periodo(12); return true; }, 0, ""},
        {"descontabilizar o lote 995", contabiliza(12, dividendos, kLoteAposApuracao), 0, ""},
        {"desfazer 31/12 com o lançamento descontabilizado", desfaz(12), 204, ate204},
    });
    relatorioDepoisDaCaixa();
    // The rest of the way, as the texts name it.
    Percorre({
        {"marcar para exclusão", [&] { return MarcaNaGrade(12, dividendos, kLoteAposApuracao); }, 0, ""},
        {"eliminar registros do mês ativo", [&] { return EliminaMesAtivo(); }, 0, ""},
        {"desfazer 31/12", desfaz(12), 0, ""},
        {"desfazer 30/09", desfaz(9), 0, ""},
        {"desfazer 30/06", desfaz(6), 0, ""},
        {"desfazer 31/03", desfaz(3), 0, ""},
        {"cadeado de fevereiro a dezembro", cadeado(2, 12), 0, ""},
        {"descontabilizar fevereiro liberado", contabiliza(2, aluguelFevereiro, 1), 0, ""},
        {"corrigir o valor", [&] { return EditaValor(2, aluguelFevereiro, "350,00"); }, 0, ""},
        {"contabilizar de novo", contabiliza(2, aluguelFevereiro, 1), 0, ""},
        {"apurar 31/03", apura(3), 0, ""},
        {"apurar 30/06", apura(6), 0, ""},
        {"apurar 30/09", apura(9), 0, ""},
        {"apurar 31/12", apura(12), 0, ""},
    });
    semRelatorio();
    EXPECT_FALSE(Existe(dividendos));
    // Typed again from the listed line, in December's batch 995 (never held by a closed month).
    Periodo(12);
    dividendos = IncluiLancamento(12, 31, kLoteAposApuracao, kResultado, kCaixa, 1500);
    Percorre({{"contabilizar o lançamento digitado de novo", contabiliza(12, dividendos, kLoteAposApuracao), 0, ""}});

    EXPECT_EQ(ValorDe(aluguelFevereiro), 350);
    EXPECT_EQ(ContabilizadoDe(aluguelFevereiro), "S");
    EXPECT_EQ(ContabilizadoDe(dividendos), "S");
    EXPECT_EQ(PeriodosApurados(s), "001001001001");
    EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
    const std::vector<ApuracaoLote992> datas = ApuracoesLote992(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    EXPECT_EQ(DatasApuracoesADesfazer(datas, s.AnoAtual), kQuatro);
    for (int m : {3, 6, 9, 12})
        for (long conta : {kVendas, kSalarios}) EXPECT_NEAR(Saldo(conta, m), 0, 1e-9) << conta << " " << m;
    EXPECT_TRUE(erros.registros.empty());
}

// Every text that names the closing of 31/12 to undo, while December holds an entry of batch 995,
// names it first the same way, and the error report that lists it is shown after its box.
TEST_F(CaminhoMesFechadoTeste, CadaTextoQueDesfazADeDezembroNomeiaOLote995) {
    for (int m = 1; m <= 12; ++m) Posta(m, kCaixa, kVendas, 1000 + m);
    const long aluguelFevereiro = Posta(2, kSalarios, kCaixa, 300);
    for (int m : {3, 6, 9, 12}) ASSERT_TRUE(Executa(m, ModoApurar)) << m;
    PostaAposApuracao(12, 31, kResultado, kCaixa, 1500, "Dividendos distribuídos");
    const std::string tirar =
        "tire antes o lançamento do lote 995 (após apuração) de 12/2024, listado no relatório de erros: escolha "
        "12/2024 em Seleção > Período de lançamento, abra o lote 995 (Processo > Lançamentos após apuração, linha do "
        "lote 995, Abrir lote), descontabilize-o e marque-o para exclusão (ferramentas Contabilizar/Descontabilizar e "
        "Marca/Desmarca para Deleção) e elimine-o em Ferramentas > Eliminar registros (aba Lançamentos, Mês ativo)";
    const std::string quatro = tirar + "; depois desfaça, nesta ordem, as apurações de " + kQuatro + kDesapuracao;
    const std::string redigitar = "; por fim, digite de novo no lote 995 o lançamento listado.";
    const std::vector<Passo> passos{
        {"cadeado de março", [&] { return Cadeado(3, 3); }, 1459,
         "Existe apuração do resultado (lote 992) em mês fechado: a alteração não é permitida.\n\nO cadeado não abre um "
         "mês fechado que tenha apuração do resultado nele ou antes dele. Para abrir 03/2024, " + quatro +
             "; depois abra os meses " + kDeMarco + kCadeado + kRefazerQuatro + redigitar},
        {"desfazer 30/09", [&] { return Executa(9, ModoDesapurar); }, 1472,
         "Existe apuração do resultado em mês posterior a 09/2024: " + tirar + "; depois desfaça a apuração de "
         "31/12/2024 (" + kPorMes + "); quando a apuração de 09/2024 estiver feita de novo, faça de novo a apuração de "
         "31/12/2024 (Processo > Apuração de resultado)" + redigitar},
        {"desfazer fevereiro", [&] { return Executa(2, ModoDesapurar); }, kMsgSemApuracaoADesfazer,
         "Não há apuração do resultado em 02/2024 para desfazer.\n\nPara alterar 02/2024, " + quatro +
             "; depois abra os meses 02, " + kDeMarco + kCadeado + kRefazerQuatro + redigitar},
        {"apurar 30/06", [&] { return Executa(6, ModoApurar); }, kMsgMesesFechadosApuracao,
         "A apuração do resultado de 06/2024 não pode ser feita: os meses 06, 07, 08, 09, 10, 11 e 12 estão "
         "fechados.\n\nA apuração pede aberto o seu mês e cada mês seguinte do ano. Para fazê-la, " + quatro +
             "; depois abra os meses " + kDeMarco + kCadeado +
             " e faça de novo, nesta ordem, as apurações de 31/03/2024, 30/06/2024, 30/09/2024 e 31/12/2024 (Processo "
             "> Apuração de resultado)" + redigitar},
        {"cadeado de fevereiro, depois o lançamento", [&] {
             EXPECT_TRUE(Cadeado(2, 2));
             mensagens.Limpa();
             return ContabilizaNaGrade(2, aluguelFevereiro);
         },
         1460,
         "Existe mês posterior fechado (" + kDeMarco + "): a alteração não é permitida.\n\nPara alterar 02/2024, " +
             quatro + "; depois abra esses meses" + kCadeado + kRefazerQuatro + redigitar},
    };
    for (const Passo& p : passos) {
        const size_t antes = visor.vistos.size();
        Percorre({p});
        SCOPED_TRACE(p.nome);
        ASSERT_EQ(visor.vistos.size(), antes + 1);
        EXPECT_EQ(visor.depoisDe.back(), mensagens.chamadas.size());
        ASSERT_EQ(visor.vistos.back().size(), 2u);
        EXPECT_EQ(visor.vistos.back()[1].rfind("31/12/2024, lançamento ", 0), 0u) << visor.vistos.back()[1];
    }
    EXPECT_EQ(PeriodosApurados(*sessao), "001001001001");
    EXPECT_TRUE(erros.registros.empty());
}

// The bookkeeper makes the closing of 30/06 again from the closing window. The later closings go
// first (1472), and its own; the closing then needs March's undone to open its months (5620), and
// every text names making again what it had undone, the earliest first: followed word by word,
// the year ends with its four closings on their dates, each over its own quarter.
TEST_F(CaminhoMesFechadoTeste, ApuracaoDeJunhoFeitaDeNovo) {
    Sessao& s = *sessao;
    for (int m = 1; m <= 12; ++m) {
        Posta(m, kCaixa, kVendas, 1000 + m);
        Posta(m, kSalarios, kCaixa, 200 + m);
    }
    for (int m : {3, 6, 9, 12}) ASSERT_TRUE(Executa(m, ModoApurar)) << m;
    auto desfaz = [&](int mes) { return [this, mes] { return Executa(mes, ModoDesapurar); }; };
    auto apura = [&](int mes) { return [this, mes] { return Executa(mes, ModoApurar); }; };
    auto cadeado = [&](int de, int ate) { return [this, de, ate] { return Cadeado(de, ate); }; };
    Percorre({
        {"desfazer 30/06", desfaz(6), 1472, kPosterioresAJunho},
        {"desfazer 31/12", desfaz(12), 0, ""},
        {"desfazer 30/09", desfaz(9), 0, ""},
        {"desfazer 30/06 depois", desfaz(6), 0, ""},
        {"apurar 30/06", apura(6), kMsgMesesFechadosApuracao,
         "A apuração do resultado de 06/2024 não pode ser feita: os meses 06, 07, 08, 09, 10, 11 e 12 estão "
         "fechados.\n\nA apuração pede aberto o seu mês e cada mês seguinte do ano. Para fazê-la, desfaça antes a "
         "apuração de 31/03/2024" + kDesapuracao + "; depois abra os meses " + kDeMarco + kCadeado +
             " e faça de novo, nesta ordem, as apurações de 31/03/2024 e 30/06/2024 (Processo > Apuração de "
             "resultado)."},
        {"desfazer 31/03", desfaz(3), 0, ""},
        {"cadeado de março a dezembro", cadeado(3, 12), 0, ""},
        {"apurar 31/03", apura(3), 0, ""},
        {"apurar 30/06", apura(6), 0, ""},
        {"apurar 30/09", apura(9), 0, ""},
        {"apurar 31/12", apura(12), 0, ""},
    });
    EXPECT_EQ(PeriodosApurados(s), "001001001001");
    EXPECT_EQ(Meses(), "SSSSSSSSSSSS");
    const std::vector<ApuracaoLote992> datas = ApuracoesLote992(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    EXPECT_EQ(DatasApuracoesADesfazer(datas, s.AnoAtual), kQuatro);
    // Each closing took out its own quarter: the revenue of the quarter's three months.
    for (int m : {3, 6, 9, 12}) {
        double vendas = 0;
        for (int k = m - 2; k <= m; ++k) vendas += 1000 + k;
        double fechado = 0;
        for (const auto& l : Lote(m, kLoteApuracao))
            if (l.debite == kVendas) fechado += l.valor;
        EXPECT_DOUBLE_EQ(fechado, vendas) << m;
        for (long conta : {kVendas, kSalarios}) EXPECT_NEAR(Saldo(conta, m), 0, 1e-9) << conta << " " << m;
    }
    EXPECT_TRUE(erros.registros.empty());
}

// A closing refused because a centre row's June debits drifted from its account's tells to recover
// the year's balances, which wants the closed months open and the closing of 31/03 undone: with an
// entry of batch 995 in March, that undo stops at it, so the text names it with its way and the
// closings made again in order, and the report that lists it is shown after the box; without one,
// the text is as it always was.
TEST_F(CaminhoMesFechadoTeste, RecuperacaoDosSaldosNomeiaOLote995DaApuracaoADesfazer) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 1000);
    ASSERT_TRUE(Executa(3, ModoApurar));
    Periodo(6);
    Posta(6, kAluguel, kCaixa, 100, {{"01.001", 100}});
    ASSERT_NO_FATAL_FAILURE(AumentaDebitoDoCentro(kAluguel, "01.001", 6, 50));
    for (const bool comAposApuracao : {false, true}) {
        SCOPED_TRACE(comAposApuracao ? "com lote 995 em março" : "sem lote 995");
        if (comAposApuracao) PostaAposApuracao(3, 31, kResultado, kCaixa, 200, "Dividendos distribuídos");
        Periodo(6);
        mensagens.Limpa();
        const size_t vistos = visor.vistos.size();
        EXPECT_FALSE(ApuraResultado(s, Parametros(6, "4.2", "4.2")));
        ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemCentrosNaoSomam}));
        const std::string figura = MontaTextoMensagem(kFiguraDebitosMes, "junho", "100,00", "150,00");
        if (!comAposApuracao) {
            EXPECT_EQ(mensagens.chamadas[0].texto, MontaTextoMensagem(kMensagemCentrosNaoSomam, "4.2", figura));
            EXPECT_EQ(visor.vistos.size(), vistos);
            continue;
        }
        EXPECT_EQ(mensagens.chamadas[0].texto,
                  MontaTextoMensagem(
                      kMensagemCentrosNaoSomam, "4.2",
                      figura +
                          "\n\nHá lançamentos do lote 995 (após apuração) no mês de apuração a desfazer, e a desapuração "
                          "não se faz enquanto o mês tiver lançamento desse lote, contabilizado ou não: tire antes o "
                          "lançamento do lote 995 (após apuração) de 03/2024, listado no relatório de erros: escolha "
                          "03/2024 em Seleção > Período de lançamento, abra o lote 995 (Processo > Lançamentos após "
                          "apuração, linha do lote 995, Abrir lote), descontabilize-o e marque-o para exclusão "
                          "(ferramentas Contabilizar/Descontabilizar e Marca/Desmarca para Deleção) e elimine-o em "
                          "Ferramentas > Eliminar registros (aba Lançamentos, Mês ativo); depois desfaça a apuração de "
                          "31/03/2024" + kDesapuracao + "; depois abra os meses fechados" + kCadeado +
                          " e, feitas a recuperação e a contabilização, faça de novo a apuração de 31/03/2024 (Processo "
                          "> Apuração de resultado); por fim, digite de novo no lote 995 o lançamento listado."));
        ASSERT_EQ(visor.vistos.size(), vistos + 1);
        EXPECT_EQ(visor.depoisDe.back(), mensagens.chamadas.size());
        ASSERT_EQ(visor.vistos.back().size(), 2u);
        EXPECT_EQ(visor.vistos.back()[1].rfind("31/03/2024, lançamento ", 0), 0u) << visor.vistos.back()[1];
    }
}

}  // namespace
}  // namespace ledra::teste
