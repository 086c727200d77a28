// The trial balances and the statements on a chart of a few thousand accounts, with other stations
// as processes: they read their figures in one short read and fill the sheet holding none, so a
// save of another station goes in while the sheet fills and a third station opens the company
// meanwhile; a save that moves an amount between two accounts during the run never splits the
// sheet (the balance sheet's sides, its closing total and the trial balance's check line agree
// with its rows); and a write of another station at the rows they fill goes in at once. The
// statement model likewise, its build of the structure from the accounts and its generation.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "models/JanelaModelo.h"
#include "models/ModeloColuna.h"
#include "models/ModeloDemonstra.h"
#include "models/Parametros.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "reports/Livros.h"
#include "support/EscritaOutraEstacao.h"
#include "support/EstacaoEmProcesso.h"
#include "support/LivrosTeste.h"
#include "support/ProgressoComGancho.h"

namespace ledra {
namespace {

namespace pl = db::campos::Plano;
namespace sc = db::campos::SaldoCentros;
namespace lan = db::campos::Lancamentos;

using std::chrono::milliseconds;

constexpr int kAnaliticas = 1500;  // analytic accounts of each of the two groups
constexpr double kAbertura = 100;  // each analytic account's opening balance
constexpr double kMovido = 50;     // what one transfer moves from "2.01.0001" to "1.01.0001"

struct Livro {
    int id;
    std::shared_ptr<planilha::Pasta> (*modelo)();
    void (*construtor)(ShellRelatorio&, long&);
    const char* nome;
    const char* primeiraConta;  // the progress as the sheet's first account is written
};
const Livro kBalancete{116, ModeloInternoBalancete, MontaBalancete, "balancete", "Lendo a conta: 1"};
const Livro kBalanceteCentros{130, ModeloInternoCcuBalancete, MontaCcuBalancete, "balancete por centro",
                              "Lendo a conta: 1"};
const Livro kLucroPrejuizo{118, ModeloInternoLucroPrejuizo, MontaLucroPrejuizo, "lucros e prejuízos",
                           "Montando relatório: Conta: 1"};
const Livro kBalanco{117, ModeloInternoBalanco, MontaBalanco, "balanço", "Lendo a conta: 1"};

std::string Numero4(int i) {
    std::string n = std::to_string(i);
    return std::string(4 - n.size(), '0') + n;
}

// Another station's save of a transfer, as a card posts it: in one write, a posted line of the
// session's month debiting "1.01.0001" and crediting "2.01.0001", and the amount added to the month
// debit of the first and its parents and to the month credit of the second and its parents.
teste::EstacaoEmProcesso::Acao SalvaTransferencia() {
    return [](Sessao& s, ServicoMensagensRoteiro&) -> std::string {
        db::Transacao t(*s.Conexao, IniciaEscrita);
        db::Tabela& p = *s.Fonte.TabPlano;
        p.Index("Conta");
        long codigos[2] = {0, 0};
        const struct {
            const char* conta;
            db::ColunaMes coluna;
        } lados[] = {{"1.01.0001", db::ColunaMes::Debito}, {"1.01", db::ColunaMes::Debito},
                     {"1", db::ColunaMes::Debito},         {"2.01.0001", db::ColunaMes::Credito},
                     {"2.01", db::ColunaMes::Credito},     {"2", db::ColunaMes::Credito}};
        for (const auto& l : lados) {
            p.Seek("=", {db::Valor(l.conta)});
            if (p.NoMatch()) return std::string("0 sem a conta ") + l.conta;
            if (std::string_view(l.conta).size() == 9)
                codigos[l.coluna == db::ColunaMes::Debito ? 0 : 1] = static_cast<long>(p.Campo(pl::Codigo).ComoLong());
            const int campo = db::PosicaoMesPlano(s.MesAtual, l.coluna);
            p.Edit();
            p.Define(campo, db::Valor(p.Campo(campo).ComoDouble() + kMovido));
            p.Update();
        }
        db::Tabela& l = *s.Fonte.TabLancamentos;
        l.AddNew();
        l.Define(lan::Mes, db::Valor(s.MesAtual));
        l.Define(lan::Dia, db::Valor(1));
        l.Define(lan::Lote, db::Valor(1));
        l.Define(lan::DebCred, db::Valor("A"));
        l.Define(lan::Debite, db::Valor(codigos[0]));
        l.Define(lan::Credite, db::Valor(codigos[1]));
        l.Define(lan::CentroDebi, db::Valor("N"));
        l.Define(lan::CentroCred, db::Valor("N"));
        l.Define(lan::Valor, db::Valor(kMovido));
        l.Define(lan::HstDebi1, db::Valor("TRANSFERIDO PELA OUTRA ESTACAO"));
        l.Define(lan::Contabilizado, db::Valor("S"));
        l.Define(lan::Deletado, db::Valor("N"));
        l.Update();
        t.Confirma();
        return "1";
    };
}

// Assets "1" (debit) and liabilities "2" (credit), each a synthetic "x.01" over 1,500 analytic
// accounts of opening balance 100,00: both sides 150.000,00. Every tenth asset account carries
// three centres.
class BalancetesEstacoesTeste : public teste::LivrosEstacoesTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        Sessao& s = *sessao;
        PosicionaFonte(s);
        db::Tabela& f = *s.TabFontes;
        f.Edit();
        f.Define(db::campos::Fontes::Grupos, db::Valor("12"));
        f.Update();
        Esvazia(*s.Fonte.TabSaldosCentro);
        db::Transacao t(*s.Conexao);
        long codigo = 0;
        for (const char* grupo : {"1", "2"}) {
            const std::string natureza = grupo[0] == '1' ? "D" : "C";
            const std::string sintetica = std::string(grupo) + ".01";
            Conta(++codigo, std::string(grupo) + "0000", grupo, grupo[0] == '1' ? "ATIVO" : "PASSIVO", "S",
                  natureza, kAnaliticas * kAbertura);
            Conta(++codigo, std::string(grupo) + "0001", sintetica, "Contas " + sintetica, "S", natureza,
                  kAnaliticas * kAbertura);
            for (int i = 1; i <= kAnaliticas; ++i) {
                const std::string conta = sintetica + "." + Numero4(i);
                ++codigo;
                Conta(codigo, std::to_string(10000 + codigo), conta, "Conta " + conta, "A", natureza, kAbertura);
                if (grupo[0] != '1' || i % 10 != 1) continue;
                DefinePlano(codigo, pl::FlagCentro, db::Valor("S"));
                for (const char* centro : {"00.000", "01.001", "01.002"})
                    Insere(*s.Fonte.TabSaldosCentro, {{sc::Codigo, db::Valor(codigo)},
                                                      {sc::Centro, db::Valor(centro)},
                                                      {sc::SaldoInicial, db::Valor(centro[1] == '0' ? 0.0 : 50.0)}});
            }
        }
        t.Confirma();
        s.BarraProgresso = &gancho;
        s.Conexao->LiberaLeituras();
    }

    void RodaLivro(const Livro& l) {
        Roda(l.id, l.modelo(), l.construtor, [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    }


    // The report row whose account (column `coluna`) is `conta`; 0 when none.
    long LinhaDaConta(const std::string& conta, int coluna) {
        for (long r = 2; r <= linhas; ++r)
            if (T(static_cast<int>(r), coluna) == conta) return r;
        return 0;
    }
    // Whether a message shown reads the text of the groups that differ.
    bool AvisouGruposDiferentes() const {
        for (const auto& c : mensagens.chamadas)
            if (c.texto.find("Os totais dos grupos não conferem") != std::string::npos) return true;
        return false;
    }

    // The statement model over every account of the chart, March: the structure built from the
    // accounts when it is the pre-structure, else the report generated from it. The rows of the
    // sheet it wrote (the structure's when it built).
    long RodaDemonstra(JanelaModelo& j, EstadoDemonstra& e) {
        Sessao& s = *sessao;
        GeraRelatorioDemonstra(
            s, j, e,
            [&s] {
                ParametrosRelatorio& p = s.ParametrosRelatorio;
                p.OpcoesRelatorio.fill(0);
                p.SelecaoContas = 1;
                p.SelecaoLotes = 1;
                Periodo(p, "01/03/2024", "31/03/2024");
                p.SerialFinal = DataSerial(p.DataFinal);
                p.SerialInicial = DataSerial(p.DataInicial);
                s.Confirmado = true;
            },
            [] { return true; });
        return j.Grade().MaxRowS(e.Montagem ? 1 : 2);
    }
    // Each account row of a built structure shows its opening and its current balance.
    static void PoeCodigos(JanelaModelo& j) {
        planilha::Pasta& g = j.Grade();
        g.SetSheet(1);
        for (int r = 2; r <= g.MaxRow(); ++r)
            if (!g.TextRC(r, 5).empty() && g.TextRC(r, 5)[0] != '{') {
                g.SetTextRC(r, 8, "{P011}");
                g.SetTextRC(r, 9, "{P017}");
            }
    }

};

// How long a station's answer is awaited while the run stands at its moment: only a bound for a
// slow machine. A save that has to wait says so as its waiting window shows ("W"), and an opening
// or a save that the run's read blocks fails by itself after the engine's wait, well within it.
constexpr milliseconds kRespostaDaEstacao{15000};

// The next line a station tells within `espera`, past its waiting window's "W" (told in `esperou`).
std::optional<std::string> Resposta(teste::EstacaoEmProcesso& e, milliseconds espera, bool& esperou) {
    const auto fim = std::chrono::steady_clock::now() + espera;
    for (;;) {
        const auto resta = std::chrono::duration_cast<milliseconds>(fim - std::chrono::steady_clock::now());
        if (resta.count() <= 0) return std::nullopt;
        std::optional<std::string> l = e.Linha(resta);
        if (!l || *l != "W") return l;
        esperou = true;
    }
}

// As the sheet's first account is written, a second station saves into the chart and the journal
// and a third opens the company and reads an account: both go through before the run ends (the
// save without its waiting window), for the trial balance, the trial balance by centre and the
// income statement.
TEST_F(BalancetesEstacoesTeste, OutrasEstacoesGravamEAbremEnquantoAFolhaSePreenche) {
    Sessao como;
    Como(como);
    FechaParaEstacoes();
    teste::EstacaoEmProcesso segunda(como, true, {{'G', teste::SalvaNoDiarioENoPlano("1.01.0002")}});
    teste::EstacaoEmProcesso terceira(como, false, {{'A', teste::AbreEmpresaELeConta("2.01.0002")}});
    ASSERT_TRUE(segunda.Pronta());
    ASSERT_TRUE(terceira.Pronta());
    ASSERT_TRUE(ReabreDepoisDasEstacoes());
    for (const Livro* l : {&kBalancete, &kBalanceteCentros, &kLucroPrejuizo}) {
        SCOPED_TRACE(l->nome);
        bool mandou = false, esperou = false;
        std::optional<std::string> gravacao, abertura;
        gancho.aoAtualizar = [&](std::string_view texto) {
            if (mandou || texto != l->primeiraConta) return;
            mandou = true;
            segunda.Manda('G');
            terceira.Manda('A');
            gravacao = Resposta(segunda, kRespostaDaEstacao, esperou);
            abertura = terceira.Linha(kRespostaDaEstacao);
        };
        RodaLivro(*l);
        gancho.aoAtualizar = {};
        sessao->Conexao->LiberaLeituras();
        ASSERT_TRUE(mandou);
        EXPECT_GT(linhas, 2 * kAnaliticas);
        EXPECT_EQ(gravacao.value_or("(nada durante a execução)"), "1");
        EXPECT_FALSE(esperou) << "the save waited for this station's read";
        EXPECT_EQ(abertura.value_or("(nada durante a execução)"), "1");
        // what came only after the run, so that the next report starts with both stations idle
        bool depois = false;
        if (!gravacao) Resposta(segunda, milliseconds(15000), depois);
        if (!abertura) terceira.Linha(milliseconds(15000));
    }
}

// A transfer from a liability to an asset saved by another station as the sheet's first account is
// written: the balance sheet shows both sides before it (150.000,00), its closing block the same
// total, and no warning of groups that differ; the trial balance's check line is the balances of
// its group rows, "Ok". Run again, both show the transfer (two of them: 150.100,00).
TEST_F(BalancetesEstacoesTeste, TransferenciaDuranteOBalancoEOBalanceteNaoOsDivide) {
    Sessao como;
    Como(como);
    FechaParaEstacoes();
    teste::EstacaoEmProcesso segunda(como, true, {{'T', SalvaTransferencia()}});
    ASSERT_TRUE(segunda.Pronta());
    ASSERT_TRUE(ReabreDepoisDasEstacoes());
    const auto transfereNaPrimeiraConta = [&](const Livro& l) {
        bool mandou = false, esperou = false;
        std::optional<std::string> gravacao;
        gancho.aoAtualizar = [&](std::string_view texto) {
            if (mandou || texto != l.primeiraConta) return;
            mandou = true;
            segunda.Manda('T');
            gravacao = Resposta(segunda, kRespostaDaEstacao, esperou);
        };
        RodaLivro(l);
        gancho.aoAtualizar = {};
        sessao->Conexao->LiberaLeituras();
        EXPECT_TRUE(mandou);
        EXPECT_EQ(gravacao.value_or("(nada durante a execução)"), "1");
        bool depois = false;
        if (!gravacao) Resposta(segunda, milliseconds(15000), depois);
    };

    {
        SCOPED_TRACE("balanço");
        transfereNaPrimeiraConta(kBalanco);
        const long ativo = LinhaDaConta("1", 3), passivo = LinhaDaConta("2", 3);
        ASSERT_GT(ativo, 0);
        ASSERT_GT(passivo, 0);
        EXPECT_EQ(N(static_cast<int>(ativo), 5), 150000.0);
        EXPECT_EQ(N(static_cast<int>(passivo), 5), 150000.0);
        EXPECT_EQ(N(static_cast<int>(LinhaDaConta("1.01.0001", 3)), 5), kAbertura);
        EXPECT_EQ(N(static_cast<int>(LinhaDaConta("2.01.0001", 3)), 5), kAbertura);
        EXPECT_FALSE(AvisouGruposDiferentes());
        bool total = false;
        for (long r = passivo; r <= linhas; ++r) total = total || T(static_cast<int>(r), 3) == "o valor de R$ 150.000,00";
        EXPECT_TRUE(total) << "the closing block's total is not the sides' 150.000,00";
    }
    {
        SCOPED_TRACE("balancete");
        transfereNaPrimeiraConta(kBalancete);
        const long ativo = LinhaDaConta("1", 4), passivo = LinhaDaConta("2", 4);
        ASSERT_GT(ativo, 0);
        ASSERT_GT(passivo, 0);
        EXPECT_EQ(N(static_cast<int>(ativo), 12), 150050.0);
        EXPECT_EQ(N(static_cast<int>(LinhaDaConta("1.01.0001", 4)), 12), kAbertura + kMovido);
        EXPECT_EQ(T(static_cast<int>(linhas), 5), "Saldo das Contas (Devedoras / Credoras)");
        EXPECT_EQ(N(static_cast<int>(linhas), 7), N(static_cast<int>(ativo), 12));
        EXPECT_EQ(N(static_cast<int>(linhas), 9), N(static_cast<int>(passivo), 12));
        EXPECT_EQ(T(static_cast<int>(linhas), 12), "Ok");
    }
    {
        SCOPED_TRACE("balanço depois");
        RodaLivro(kBalanco);
        EXPECT_EQ(N(static_cast<int>(LinhaDaConta("1", 3)), 5), 150100.0);
        EXPECT_EQ(N(static_cast<int>(LinhaDaConta("2", 3)), 5), 150100.0);
        EXPECT_FALSE(AvisouGruposDiferentes());
    }
}

// The same transfer saved while the trial balance and the balance sheet read their figures, as the
// read reaches the accounts of the liabilities (the assets read already): the save waits for the
// read and goes in after it, so the sheet shows no part of it: the two accounts it moves, their
// groups and the trial balance's check line agree.
TEST_F(BalancetesEstacoesTeste, TransferenciaNoMeioDaLeituraFicaParaDepoisDela) {
    Sessao como;
    Como(como);
    FechaParaEstacoes();
    teste::EstacaoEmProcesso segunda(como, true, {{'T', SalvaTransferencia()}});
    ASSERT_TRUE(segunda.Pronta());
    ASSERT_TRUE(ReabreDepoisDasEstacoes());
    double saldo = 150000.0;
    for (const Livro* l : {&kBalancete, &kBalanco}) {
        SCOPED_TRACE(l->nome);
        bool mandou = false;
        std::optional<std::string> primeira;
        gancho.aoAtualizar = [&](std::string_view texto) {
            if (mandou || texto != "Lendo as contas do grupo 2") return;
            mandou = true;
            segunda.Manda('T');
            // the station tells it waits ("W", its waiting window) or that it saved
            primeira = segunda.Linha(kRespostaDaEstacao);
        };
        RodaLivro(*l);
        gancho.aoAtualizar = {};
        sessao->Conexao->LiberaLeituras();
        ASSERT_TRUE(mandou);
        EXPECT_EQ(primeira.value_or("(nada)"), "W") << "the save went in during the read";
        bool depois = false;
        std::optional<std::string> gravacao = primeira == "W" ? Resposta(segunda, milliseconds(15000), depois) : primeira;
        EXPECT_EQ(gravacao.value_or("(nada)"), "1");
        const bool balancete = l == &kBalancete;
        const int conta = balancete ? 4 : 3, valor = balancete ? 12 : 5;
        const long ativo = LinhaDaConta("1", conta), passivo = LinhaDaConta("2", conta);
        ASSERT_GT(ativo, 0);
        ASSERT_GT(passivo, 0);
        EXPECT_EQ(N(static_cast<int>(ativo), valor), saldo);
        EXPECT_EQ(N(static_cast<int>(passivo), valor), saldo);
        for (const char* c : {"1.01.0001", "2.01.0001"})
            EXPECT_EQ(N(static_cast<int>(LinhaDaConta(c, conta)), valor), kAbertura + saldo - 150000.0) << c;
        if (balancete) {
            EXPECT_EQ(N(static_cast<int>(linhas), 7), saldo);
            EXPECT_EQ(N(static_cast<int>(linhas), 9), saldo);
            EXPECT_EQ(T(static_cast<int>(linhas), 12), "Ok");
        } else {
            EXPECT_FALSE(AvisouGruposDiferentes());
        }
        saldo += kMovido;
    }
}

// Each report reads its figures in one read and lets go before it fills the sheet: at the sheet's
// first account and at every few hundred accounts after it, another station's write of the journal
// goes in at once. Asked at the run's own moments (its accounts' progress texts), never against the
// run's time, whose share of a read the machine's load decides.
TEST_F(BalancetesEstacoesTeste, OLivroPreencheAFolhaSemLeitura) {
    for (const Livro* l : {&kBalancete, &kBalanceteCentros, &kLucroPrejuizo, &kBalanco}) {
        SCOPED_TRACE(l->nome);
        long contas = 0;  // the accounts' texts from the first account written on
        std::vector<std::string> esperadas;  // the texts at which the write waited (-1: given up)
        gancho.aoAtualizar = [&](std::string_view texto) {
            if (contas == 0 && texto != l->primeiraConta) return;
            if (contas++ % 500 != 0) return;
            if (const int tentativas = teste::OutraEstacaoEscreveODiario(*sessao); tentativas != 0)
                esperadas.push_back(std::string(texto) + ": " + std::to_string(tentativas));
        };
        sessao->Conexao->LiberaLeituras();
        RodaLivro(*l);
        gancho.aoAtualizar = {};
        EXPECT_GT(linhas, 2 * kAnaliticas);
        EXPECT_GT(contas, 2 * kAnaliticas);
        EXPECT_EQ(esperadas, std::vector<std::string>{}) << "a write waited for the run's read";
    }
}

// The statement model built from the accounts and then generated beside a station that saves and
// a third that opens the company, both told at the first row and every few hundred rows written:
// each save goes in without its waiting window and each opening goes through while the rows are
// written.
TEST_F(BalancetesEstacoesTeste, OModeloDemonstrativoDeixaGravarEAbrirEnquantoEscreve) {
    Sessao como;
    Como(como);
    FechaParaEstacoes();
    teste::EstacaoEmProcesso segunda(como, true, {{'G', teste::SalvaNoDiarioENoPlano("1.01.0002")}});
    teste::EstacaoEmProcesso terceira(como, false, {{'A', teste::AbreEmpresaELeConta("2.01.0002")}});
    ASSERT_TRUE(segunda.Pronta());
    ASSERT_TRUE(terceira.Pronta());
    ASSERT_TRUE(ReabreDepoisDasEstacoes());
    JanelaModelo modelo{120, "Modelo Demonstrativo - [", ModeloInternoDemonstra()};
    modelo.NivelAcesso = 1;
    modelo.PlanilhaAtual = 1;
    EstadoDemonstra estado;
    for (const char* passo : {"montagem", "geração"}) {
        SCOPED_TRACE(passo);
        int textos = 0, mandadas = 0;
        bool falhou = false, esperou = false;
        std::optional<std::string> gravacao, abertura;
        gancho.aoAtualizar = [&](std::string_view) {
            if (falhou || textos++ % 500 != 0) return;
            ++mandadas;
            segunda.Manda('G');
            terceira.Manda('A');
            gravacao = Resposta(segunda, kRespostaDaEstacao, esperou);
            abertura = terceira.Linha(kRespostaDaEstacao);
            falhou = esperou || gravacao != "1" || abertura != "1";
        };
        const long escritas = RodaDemonstra(modelo, estado);
        gancho.aoAtualizar = {};
        EXPECT_GT(escritas, 2 * kAnaliticas);
        EXPECT_GE(mandadas, 6);
        EXPECT_FALSE(esperou) << "a save waited for this station's read at the " << mandadas << "th time";
        EXPECT_EQ(gravacao.value_or("(nada durante a execução)"), "1") << "at the " << mandadas << "th time";
        EXPECT_EQ(abertura.value_or("(nada durante a execução)"), "1") << "at the " << mandadas << "th time";
        bool depois = false;
        if (!gravacao) Resposta(segunda, milliseconds(15000), depois);
        if (!abertura) terceira.Linha(milliseconds(15000));
        if (estado.Montagem) PoeCodigos(modelo);
    }
    EXPECT_EQ(modelo.Grade().NumberSRC(2, 4, 9), kAbertura) << modelo.Grade().TextSRC(2, 4, 5);
}

// The statement model's build and its generation read their figures in one read and let it go
// before they write the sheet: at the first row written, and at every thousandth, another station's
// save of the journal goes in at once. Asked at the run's own moments (its rows' progress texts),
// never against the run's time, whose share of a read the machine's load decides.
TEST_F(BalancetesEstacoesTeste, OModeloDemonstrativoEscreveAsLinhasSemLeitura) {
    JanelaModelo modelo{120, "Modelo Demonstrativo - [", ModeloInternoDemonstra()};
    modelo.NivelAcesso = 1;
    modelo.PlanilhaAtual = 1;
    EstadoDemonstra estado;
    for (const char* passo : {"montagem", "geração"}) {
        SCOPED_TRACE(passo);
        long linhas = 0;
        std::vector<int> esperas;  // the other station's, at each row asked
        gancho.aoAtualizar = [&](std::string_view texto) {
            if (!texto.starts_with("Enviando conta: ") && !texto.starts_with("Alterando linha número ")) return;
            if (linhas++ % 1000 == 0) esperas.push_back(teste::OutraEstacaoEscreveODiario(*sessao));
        };
        sessao->Conexao->LiberaLeituras();
        const long escritas = RodaDemonstra(modelo, estado);
        gancho.aoAtualizar = {};
        EXPECT_GT(escritas, 2 * kAnaliticas);
        EXPECT_GT(linhas, 2 * kAnaliticas);
        EXPECT_EQ(esperas, std::vector<int>(esperas.size(), 0)) << "a save waited for the read (-1: given up)";
        EXPECT_GE(esperas.size(), 3u);
        if (estado.Montagem) PoeCodigos(modelo);
    }
}

// The column model over the accounts (each row an account's figures, a synthetic account's beside
// those of the accounts below it) reads them in one read and lets go before it writes the rows: at
// the first row and at every few hundred rows after it, another station's write of the journal goes
// in at once (asked at the rows' progress texts, never against the run's time).
TEST_F(BalancetesEstacoesTeste, OModeloColunaDasContasEscreveAsLinhasSemLeitura) {
    Sessao& s = *sessao;
    JanelaModelo modelo{152, "Modelo Coluna - [", ModeloInternoColuna()};
    modelo.NivelAcesso = 1;
    planilha::Pasta& g = modelo.Grade();
    int c = 0;
    for (const char* codigo : {"{P003}", "{P011}", "{P017}"}) g.SetTextSRC(1, 2, ++c, codigo);
    ParametrosRelatorio& p = s.ParametrosRelatorio;
    p.Relatorio = 152;
    DefineParametrosPadrao(s, 152);
    p.Modo = 2;
    p.OpcoesRelatorio.fill(0);
    p.SelecaoContas = p.SelecaoLotes = p.SelecaoCentros = 1;
    Periodo(p, "01/03/2024", "31/03/2024");
    GravaParametrosModelo(p, g);
    long textos = 0;
    std::vector<std::string> esperadas;  // the texts at which the write waited (-1: given up)
    gancho.aoAtualizar = [&](std::string_view texto) {
        if (textos++ % 500 != 0) return;
        if (const int tentativas = teste::OutraEstacaoEscreveODiario(s); tentativas != 0)
            esperadas.push_back(std::string(texto) + ": " + std::to_string(tentativas));
    };
    s.Conexao->LiberaLeituras();
    long ultima = -1;
    MontaRelatorioColuna(s, modelo, [] { return true; }, ultima);
    gancho.aoAtualizar = {};
    EXPECT_GT(ultima, 2 * kAnaliticas);
    EXPECT_GT(textos, 2 * kAnaliticas);
    EXPECT_EQ(esperadas, std::vector<std::string>{}) << "a write waited for the run's read";
    EXPECT_EQ(g.TextSRC(2, 2, 1), "1");
    EXPECT_EQ(g.NumberSRC(2, 2, 3), 150000.0);
}

}  // namespace
}  // namespace ledra
