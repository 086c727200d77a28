// A report's reads that another station's save keeps out, with the other stations as processes of
// their own holding one file: the balance sheet's groups (the company's row), the defaults of a
// report's parameters (the month's batches), and the parameters dialog's groups and typed account
// (the chart). None is answered as a company without groups, a report of nothing, a default or a
// group or account not found: the read's failure reaches the caller, which tells it (5820).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "models/Parametros.h"
#include "platform/RegistroErros.h"
#include "platform/db/Db.h"
#include "reports/Livros.h"
#include "reports/Opcionais.h"
#include "shell/TiposModelo.h"
#include "support/ArquivosRetidos.h"
#include "support/LivrosTeste.h"

namespace ledra::teste {
namespace {

namespace fnt = db::campos::Fontes;

class LeituraRecusadaParametrosTeste : public LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        PosicionaFonte(*sessao);
        db::Tabela& f = *sessao->TabFontes;
        f.Edit();
        f.Define(fnt::Grupos, db::Valor("12"));
        f.Update();
        // another company's row, with other groups
        Insere(f, {{fnt::Empresa, db::Valor(3)}, {fnt::Grupos, db::Valor("34")}});
        Conta(1, "00001", "1", "ATIVO", "S", "D", 1000);
        Conta(2, "00002", "1.01", "Caixa", "A", "D", 1000);
        Conta(3, "00003", "2", "PASSIVO", "S", "C", 1000);
        Conta(4, "00004", "2.01", "Fornecedores", "A", "C", 1000);
        Conta(5, "00005", "3", "RECEITAS", "S", "C", 50);
        Conta(6, "00006", "4", "DESPESAS", "S", "D", 50);
    }
    // Nothing of this process open across the forks of the other stations, then this station
    // opened again as the start-up opens it, its failures told as the program's error reporter
    // tells them.
    void FechaSessao() {
        FechaFonte(*sessao);
        FechaGeral(*sessao);
        sessao->Conexao.reset();
    }
    void ReabreSessao() {
        relator = std::make_unique<RegistroErrosArquivo>(raiz.Base() / "Relatorio.Log", &mensagens);
        sessao->Erros = relator.get();
        ASSERT_TRUE(AbreGeral(*sessao, false) && AbreFonte(*sessao, false));
        LeEmpresa(*sessao);
        sessao->Conexao->LiberaLeituras();
        mensagens.Limpa();
    }
    void RodaBalanco() {
        Roda(117, ModeloInternoBalanco(), MontaBalanco, [](ParametrosRelatorio& p) {
            Periodo(p, "01/03/2024", "31/03/2024");
            p.OpcoesRelatorio[9] = 1;
            p.OpcoesRelatorio[2] = 1;
        });
        sessao->Conexao->LiberaLeituras();
    }
    std::vector<std::string> Textos() const {
        std::vector<std::string> r;
        for (const auto& c : mensagens.chamadas) r.push_back(std::to_string(c.numero) + " " + c.texto);
        return r;
    }
    void TearDown() override {
        LivrosTeste::TearDown();
        sessao->Erros = &erros;
    }
    std::unique_ptr<RegistroErrosArquivo> relator;
};

// The balance sheet run while another station's save holds the basic database, from the moment
// its parameters are confirmed, the company's recordset left on another company's row (as a walk
// of the table leaves it): told, and nothing built; never "Nenhum dado selecionado" nor a balance
// sheet of another company's groups.
TEST_F(LeituraRecusadaParametrosTeste, TheBalanceSheetsGroupsKeptOutStopTheRun) {
    FechaSessao();
    ArquivosRetidos retidos(*sessao, ArquivosRetidos::Arquivo::Basico);
    ASSERT_TRUE(retidos.Prontas());
    ReabreSessao();
    bool retidosNoRelatorio = false;
    acoes.aoRodar = [&] {
        db::Tabela& f = *sessao->TabFontes;
        f.Index("PrimaryKey");
        f.Seek("=", {db::Valor(3)});
        sessao->Conexao->LiberaLeituras();
        retidosNoRelatorio = retidos.Retem();
    };
    RodaBalanco();
    acoes.aoRodar = nullptr;
    ASSERT_TRUE(retidosNoRelatorio);
    EXPECT_TRUE(retidos.Solta()) << "the save did not go in after the read";

    EXPECT_EQ(Textos(), std::vector<std::string>{kTextoLeituraRecusada});
    EXPECT_EQ(linhas, 0) << "a balance sheet was built";

    // the save in, the company's own groups
    RodaBalanco();
    EXPECT_TRUE(Textos().empty());
    EXPECT_EQ(T(2, 3), "1");
    EXPECT_EQ(T(4, 3), "2");
}

// The defaults of a report's parameters read while another station's save holds the journal (the
// month's batches): the run stops there and says so; the dialog never opens on a batch range that
// is no default.
TEST_F(LeituraRecusadaParametrosTeste, TheParametersDefaultsKeptOutAreNoDefaults) {
    IncluiCapa(3, 5);
    FechaSessao();
    ArquivosRetidos retidos(*sessao, ArquivosRetidos::Arquivo::Diario);
    ASSERT_TRUE(retidos.Prontas());
    ReabreSessao();
    bool dialogo = false;
    acoes.aoRodar = [&] { dialogo = true; };

    ASSERT_TRUE(retidos.Retem());
    // the window's handler: a failure that leaves it reaches the error reporter
    try {
        RodaBalanco();
    } catch (const db::ErroBanco& e) {
        relator->RegistraErro(e.numero, e.what());
    }
    sessao->Conexao->LiberaLeituras();
    EXPECT_TRUE(retidos.Solta()) << "the save did not go in after the read";

    EXPECT_FALSE(dialogo) << "the parameters were asked for on defaults not read";
    EXPECT_EQ(Textos(), std::vector<std::string>{kTextoLeituraRecusada});
    acoes.aoRodar = nullptr;
}

// The parameters dialog set up while another station's save holds the chart: the balance sheet's
// groups (117), the groups of the balances before the closing (118) and an account typed in the
// accounts' range. Each read's failure reaches the dialog's window, which tells it: no group is
// shown missing or unticked, and the account typed is not taken away.
TEST_F(LeituraRecusadaParametrosTeste, TheParametersDialogsGroupsAndAccountKeptOutReachTheWindow) {
    FechaSessao();
    ArquivosRetidos retidos(*sessao, ArquivosRetidos::Arquivo::Plano);
    ASSERT_TRUE(retidos.Prontas());
    ReabreSessao();
    struct Caso {
        const char* nome;
        int relatorio;  // 0: the account typed
    };
    const Caso casos[] = {{"balance sheet's groups", 117}, {"balances before the closing", 118}, {"account typed", 0}};
    std::vector<std::unique_ptr<EstacaoDoProcesso>> estacoes;
    std::vector<std::unique_ptr<DialogoOpcionais>> dialogos;
    for (const Caso& c : casos) {
        estacoes.push_back(std::make_unique<EstacaoDoProcesso>(*sessao, raiz.Base() / (std::string(c.nome) + ".Log")));
        Sessao& s = estacoes.back()->s;
        ASSERT_TRUE(estacoes.back()->Abre());
        if (c.relatorio) {
            DefineParametrosPadrao(s, c.relatorio);
            s.ParametrosRelatorio.SelecaoContas = 5;
        }
        dialogos.push_back(std::make_unique<DialogoOpcionais>(s));
        s.Conexao->LiberaLeituras();
    }

    ASSERT_TRUE(retidos.Retem());
    std::vector<int> falhas(std::size(casos), 0);
    std::vector<std::string> contas(std::size(casos));
    std::vector<std::thread> leituras;
    for (size_t k = 0; k < std::size(casos); ++k)
        leituras.emplace_back([&, k] {
            Sessao& s = estacoes[k]->s;
            try {
                if (casos[k].relatorio) dialogos[k]->Configura();
                else contas[k] = ContaDigitada(s, "2");  // reduced code 00002
            } catch (const db::ErroBanco& e) {
                falhas[k] = e.numero;
            }
            s.Conexao->LiberaLeituras();
        });
    for (std::thread& t : leituras) t.join();
    EXPECT_TRUE(retidos.Solta()) << "the save did not go in after the read";

    for (size_t k = 0; k < std::size(casos); ++k) {
        EXPECT_EQ(falhas[k], db::ERRO_LEITURA_RECUSADA) << casos[k].nome;
        EXPECT_TRUE(estacoes[k]->Textos().empty()) << casos[k].nome;
    }
    // the save in: the groups as the chart has them, the account found
    dialogos[0]->Configura();
    EXPECT_TRUE(dialogos[0]->GrupoMarcado[1] && dialogos[0]->GrupoMarcado[2]);
    dialogos[1]->Configura();
    EXPECT_TRUE(dialogos[1]->SaldoAntesHabilitado[3]);
    EXPECT_EQ(ContaDigitada(estacoes[2]->s, "2"), "1.01");
}

// The selection of accounts of the trial balance, the ledger and the income statement while
// another station's save holds the chart, from the moment their parameters are confirmed (each run
// on a station of its own, side by side): the run tells the refusal and nothing else, and builds
// nothing; never "Nenhum dado selecionado para o relatório." (2069) after it, as if the read had
// selected no account.
TEST_F(LeituraRecusadaParametrosTeste, ASelectionKeptOutIsNoEmptySelection) {
    struct Livro {
        int id;
        std::shared_ptr<planilha::Pasta> (*modelo)();
        void (*construtor)(ShellRelatorio&, long&);
        const char* nome;
    };
    const Livro livros[] = {{116, ModeloInternoBalancete, MontaBalancete, "the trial balance"},
                            {112, ModeloInternoRazao, MontaRazao, "the ledger"},
                            {118, ModeloInternoLucroPrejuizo, MontaLucroPrejuizo, "the income statement"}};
    constexpr size_t kLivros = std::size(livros);
    FechaSessao();
    ArquivosRetidos retidos(*sessao, ArquivosRetidos::Arquivo::Plano);
    ASSERT_TRUE(retidos.Prontas());
    struct Execucao {
        std::unique_ptr<EstacaoDoProcesso> estacao;
        std::unique_ptr<JanelaModelo> janela;
        std::unique_ptr<ShellRelatorio> shell;
        AcoesParametros acoes;
        long linhas = -1;
    };
    std::vector<std::unique_ptr<Execucao>> execucoes;
    std::mutex m;
    std::condition_variable cv;
    size_t confirmados = 0;
    bool retido = false;
    for (size_t k = 0; k < kLivros; ++k) {
        const Livro& l = livros[k];
        Execucao& e = *execucoes.emplace_back(std::make_unique<Execucao>());
        e.estacao = std::make_unique<EstacaoDoProcesso>(*sessao, raiz.Base() / (std::to_string(l.id) + ".Log"));
        ASSERT_TRUE(e.estacao->Abre());
        Sessao& s = e.estacao->s;
        e.janela = std::make_unique<JanelaModelo>(l.id, TituloJanelaModelo(l.id), l.modelo());
        e.shell = std::make_unique<ShellRelatorio>(s, *e.janela, *TipoJanelaRelatorioDe(l.id), e.acoes);
        e.acoes.parametros = [&s] {
            ParametrosRelatorio& p = s.ParametrosRelatorio;
            p.OpcoesRelatorio.fill(0);
            p.SelecaoContas = 1;
            p.SelecaoLotes = 1;
            Periodo(p, "01/03/2024", "31/03/2024");
            s.Confirmado = true;
        };
        // confirmed, the station waits (holding no read) until the chart is held
        e.acoes.aoRodar = [&s, &m, &cv, &confirmados, &retido] {
            s.Conexao->LiberaLeituras();
            std::unique_lock<std::mutex> trava(m);
            ++confirmados;
            cv.notify_all();
            cv.wait(trava, [&retido] { return retido; });
        };
        ASSERT_TRUE(e.shell->Carrega());
        e.shell->Ativa();
        e.shell->MontaRelatorio = [&e, &l](ShellRelatorio& sh, long& n) {
            l.construtor(sh, n);
            e.linhas = n;
        };
        s.Conexao->LiberaLeituras();
        e.estacao->mensagens.Limpa();
    }
    std::vector<std::thread> execucoesLadoALado;
    for (auto& e : execucoes)
        execucoesLadoALado.emplace_back([&e] {
            e->shell->ExecutaRelatorio();
            e->estacao->s.Conexao->LiberaLeituras();
        });
    bool segura = false;
    {
        std::unique_lock<std::mutex> trava(m);
        cv.wait(trava, [&] { return confirmados == kLivros; });
        segura = retidos.Retem();
        retido = true;
        cv.notify_all();
    }
    for (std::thread& t : execucoesLadoALado) t.join();
    ASSERT_TRUE(segura);
    EXPECT_TRUE(retidos.Solta()) << "the save did not go in after the read";
    for (size_t k = 0; k < kLivros; ++k) {
        EXPECT_EQ(execucoes[k]->estacao->Textos(), std::vector<std::string>{kTextoLeituraRecusada}) << livros[k].nome;
        EXPECT_EQ(execucoes[k]->linhas, 0) << livros[k].nome << " was built on a selection not read";
        execucoes[k]->shell.reset();
    }
}

}  // namespace
}  // namespace ledra::teste
