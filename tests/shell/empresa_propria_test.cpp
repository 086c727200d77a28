// A company of one's own: `ledra-empresa` run as the person runs it (exit status, what the register
// holds before and after, a refused or killed call changing nothing), and the start of the program
// through `ledra-launcher` on the root it made.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "demo/GeradorDemo.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "shell/EmUso.h"
#include "shell/Inicializacao.h"
#include "shell/JanelaPrincipalFalsa.h"
#include "support/EmpresaTeste.h"
#include "support/RaizTemporaria.h"

extern char** environ;

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
namespace emp = db::campos::Empresas;

// Starts `programa` with `argumentos`, its standard error into `erro`; the process id.
pid_t Inicia(const std::string& programa, const std::vector<std::string>& argumentos, const fs::path& erro) {
    std::vector<std::string> todos{programa};
    todos.insert(todos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (std::string& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 2, erro.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    return r == 0 ? pid : -1;
}

struct Resultado {
    int saida = -1;
    std::string erro;
};

Resultado Executa(const std::string& programa, const std::vector<std::string>& argumentos, const fs::path& pasta) {
    const fs::path arquivoErro = pasta / "stderr.txt";
    Resultado r;
    const pid_t pid = Inicia(programa, argumentos, arquivoErro);
    if (pid < 0) return r;
    int estado = 0;
    waitpid(pid, &estado, 0);
    r.saida = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    r.erro = RaizTemporaria::LeBytes(arquivoErro);
    return r;
}

// Every file of a tree with its bytes (the lock files beside the databases aside: opening a
// database makes them, and they hold nothing).
std::map<std::string, std::string> Retrato(const fs::path& pasta) {
    std::map<std::string, std::string> r;
    if (!fs::exists(pasta)) return r;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(pasta)) {
        const std::string nome = fs::relative(e.path(), pasta).string();
        if (e.is_directory()) r[nome + "/"] = "";
        else if (e.path().extension() != ".lock") r[nome] = RaizTemporaria::LeBytes(e.path());
    }
    return r;
}

// The register's rows by number: every field as text ("<nulo>" without value).
std::map<long, std::vector<std::string>> Registro(const fs::path& raiz) {
    std::map<long, std::vector<std::string>> r;
    db::Conexao conexao(raiz.parent_path());
    auto banco = conexao.AbreBanco(ResolveCaminho(raiz, "Geral\\GeralDbe.Mdb"), false);
    auto t = banco->AbreTabela(db::CAT_EMPRESAS, "Empresas");
    for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
        std::vector<std::string> campos;
        for (int i = 0; i < t->Campos(); ++i) campos.push_back(t->Campo(i).Nulo() ? "<nulo>" : t->Campo(i).ComoTexto());
        r[t->Campo(emp::Codigo).ComoLong()] = campos;
    }
    return r;
}

class EmpresaPropriaTeste : public ::testing::Test {
protected:
    fs::path Raiz() const { return base.Base() / "Propria"; }
    Resultado Empresa(const std::vector<std::string>& argumentos) {
        return Executa(LEDRA_PROGRAMA_EMPRESA, argumentos, base.Base());
    }
    Resultado Cadastra(int codigo, const std::string& nome = "Padaria Pão Quente Ltda",
                       const std::string& cnpj = "11222333000181", const std::string& uf = "sp") {
        return Empresa({"--raiz", Raiz().string(), "--codigo", std::to_string(codigo), "--nome", nome, "--cnpj", cnpj,
                        "--uf", uf});
    }
    // Runs `passo` on a session with the root's general set open.
    template <class F>
    void ComGeral(F passo) {
        ServicosTeste servicos;
        Sessao s;
        s.PastaRaiz = Raiz() / "";
        s.PastaDados = Raiz() / "Ledra" / "";
        s.PastaPrograma = base.Programa() / "";
        s.Mensagens = &servicos.mensagens;
        s.Erros = &servicos.erros;
        s.Fim = &servicos.fim;
        ASSERT_TRUE(AbreGeral(s, false));
        passo(s);
        FechaGeral(s);
    }
    // The launcher for the root with full rights; the program it starts is a stand-in that ends at
    // once, so the hand-off file stays in the program folder for the start-up below.
    Resultado Lanca(const std::string& usuario, int bit, const fs::path& raiz) {
        const fs::path programa = base.Programa() / "ledra";
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(programa))) fs::create_symlink("/bin/true", programa, ec);
        return Executa(LEDRA_PROGRAMA_LAUNCHER,
                       {"--raiz", raiz.string(), "--usuario", usuario, "--nome", "Pessoa Nova", "--direitos-completos",
                        "--bit", std::to_string(bit), "--programa", programa.string()},
                       base.Base());
    }
    DadosEmUso EmUsoEscrito() {
        DadosEmUso dados;
        EXPECT_EQ(LeArquivoEmUso(base.Programa() / kArquivoEmUso, dados), ResultadoEmUso::Aceito);
        return dados;
    }

    RaizTemporaria base;
};

TEST_F(EmpresaPropriaTeste, CriaARaizECadastraAEmpresaComoADemonstracao) {
    ASSERT_FALSE(fs::exists(Raiz()));
    const std::string nome = "Padaria e Confeitaria Pão Quente do Bairro de Vila Mariana Ltda";
    const Resultado r = Cadastra(7, nome, "11222333000181", "sp");
    ASSERT_EQ(r.saida, 0) << r.erro;

    for (const char* p : {"Geral", "Ledra/Basico", "Ledra/Textos", "Ledra/Modelos", "Usuarios"})
        EXPECT_TRUE(fs::is_directory(Raiz() / p)) << p;
    EXPECT_TRUE(fs::is_regular_file(Raiz() / "Ledra" / "Basico" / "LedraDbe.Mdb"));
    EXPECT_FALSE(fs::exists(Raiz() / "Ledra" / "Fonte007"));  // the program's first opening makes it
    const texto::LeituraTexto leitura = texto::LeArquivoTexto(Raiz() / "Geral" / "Moedas.Txt");
    ASSERT_TRUE(leitura.ok());
    const std::vector<std::string>& moedas = leitura.linhas;
    ASSERT_EQ(moedas.size(), 60u);
    EXPECT_EQ(moedas[0], "R$");
    EXPECT_EQ(moedas[1], "Real");
    EXPECT_EQ(moedas[6], " ");
    ComGeral([](Sessao& s) { EXPECT_EQ(s.TabEstados->RecordCount(), 27); });

    const auto registro = Registro(Raiz());
    ASSERT_EQ(registro.size(), 1u);
    const std::vector<std::string>& row = registro.at(7);
    EXPECT_EQ(row[emp::CodigoLivre], "007");
    // each name field takes the name cut to its size ("Nome" 40, "Nome80" 80, the reduced name 255)
    auto cortado = [&](int campo) {
        const int tamanho = db::CatalogoTabelas(db::CAT_EMPRESAS)->campos[static_cast<size_t>(campo)].tamanho;
        return texto::Esquerda(nome, tamanho > 0 ? tamanho : 255);
    };
    EXPECT_EQ(row[emp::Nome], texto::Esquerda(nome, 40));
    EXPECT_EQ(row[emp::Nome], cortado(emp::Nome));
    EXPECT_EQ(row[emp::Nome80], nome);
    EXPECT_EQ(row[emp::NomeReduzido], cortado(emp::NomeReduzido));
    EXPECT_EQ(row[emp::CNPJ], "11.222.333/0001-81");
    EXPECT_EQ(row[emp::UF], "SP");
    EXPECT_EQ(row[emp::Sistemas], "11111111");
    EXPECT_EQ(row[emp::Deletado], "N");
    for (int i = emp::Logradouro; i <= emp::CampoLivre4; ++i)
        if (i != emp::UF && i != emp::CNPJ) { EXPECT_EQ(row[static_cast<size_t>(i)], "") << i; }

    // a second company joins the same root
    ASSERT_EQ(Cadastra(12, "Oficina Dois", "12.345.678/0001-95", "MG").saida, 0);
    EXPECT_EQ(Registro(Raiz()).size(), 2u);
}

// Each refusal: exit status 2, a Portuguese reason on standard error, the root as it was.
TEST_F(EmpresaPropriaTeste, RecusaSemGravarNada) {
    ASSERT_EQ(Cadastra(7).saida, 0);
    ASSERT_EQ(Cadastra(8).saida, 0);
    ComGeral([](Sessao& s) {
        s.TabEmpresas->Index("PrimaryKey");
        s.TabEmpresas->Seek("=", {8});
        ASSERT_FALSE(s.TabEmpresas->NoMatch());
        s.TabEmpresas->Edit();
        s.TabEmpresas->Define(emp::Deletado, db::Valor("S"));
        s.TabEmpresas->Update();
    });
    fs::create_directories(Raiz() / "Ledra" / "Fonte009");
    const std::string raiz = Raiz().string();
    struct Caso {
        const char* qual;
        std::vector<std::string> argumentos;
        const char* motivo;
    };
    const std::vector<Caso> casos = {
        {"código em uso", {"--raiz", raiz, "--codigo", "7", "--nome", "X", "--cnpj", "11222333000181", "--uf", "SP"}, "já está cadastrado"},
        {"código excluído", {"--raiz", raiz, "--codigo", "8", "--nome", "X", "--cnpj", "11222333000181", "--uf", "SP"}, "excluída"},
        {"pasta existente", {"--raiz", raiz, "--codigo", "9", "--nome", "X", "--cnpj", "11222333000181", "--uf", "SP"}, "Fonte009"},
        {"código 0", {"--raiz", raiz, "--codigo", "0", "--nome", "X", "--cnpj", "11222333000181", "--uf", "SP"}, "de 1 a 999"},
        {"código 1000", {"--raiz", raiz, "--codigo", "1000", "--nome", "X", "--cnpj", "11222333000181", "--uf", "SP"}, "de 1 a 999"},
        {"código não numérico", {"--raiz", raiz, "--codigo", "7a", "--nome", "X", "--cnpj", "11222333000181", "--uf", "SP"}, "de 1 a 999"},
        {"dígito errado", {"--raiz", raiz, "--codigo", "10", "--nome", "X", "--cnpj", "11222333000182", "--uf", "SP"}, "CNPJ"},
        {"CNPJ curto", {"--raiz", raiz, "--codigo", "10", "--nome", "X", "--cnpj", "1122233300018", "--uf", "SP"}, "CNPJ"},
        // right check digits, but no one's number
        {"CNPJ de zeros", {"--raiz", raiz, "--codigo", "10", "--nome", "X", "--cnpj", "00.000.000/0000-00", "--uf", "SP"}, "dígitos iguais"},
        {"CPF de noves", {"--raiz", raiz, "--codigo", "10", "--nome", "X", "--cnpj", "99999999999", "--uf", "SP"}, "dígitos iguais"},
        {"CPF de uns", {"--raiz", raiz, "--codigo", "10", "--nome", "X", "--cnpj", "111.111.111-11", "--uf", "SP"}, "dígitos iguais"},
        {"UF desconhecida", {"--raiz", raiz, "--codigo", "10", "--nome", "X", "--cnpj", "11222333000181", "--uf", "XX"}, "UF"},
        {"nome vazio", {"--raiz", raiz, "--codigo", "10", "--nome", "  ", "--cnpj", "11222333000181", "--uf", "SP"}, "nome"},
        {"falta a UF", {"--raiz", raiz, "--codigo", "10", "--nome", "X", "--cnpj", "11222333000181"}, "--uf"},
        {"falta o valor", {"--raiz", raiz, "--codigo", "10", "--nome", "X", "--cnpj", "11222333000181", "--uf"}, "--uf"},
        {"opção desconhecida", {"--raiz", raiz, "--codigo", "10", "--nome", "X", "--cnpj", "11222333000181", "--uf", "SP", "--x", "1"}, "--x"},
    };
    const auto antes = Retrato(Raiz());
    const auto registroAntes = Registro(Raiz());
    for (const Caso& c : casos) {
        const Resultado r = Empresa(c.argumentos);
        EXPECT_EQ(r.saida, 2) << c.qual;
        EXPECT_NE(r.erro.find(c.motivo), std::string::npos) << c.qual << ": " << r.erro;
        EXPECT_NE(r.erro.find("nada foi gravado"), std::string::npos) << c.qual << ": " << r.erro;
        EXPECT_EQ(Retrato(Raiz()), antes) << c.qual;
    }
    EXPECT_EQ(Registro(Raiz()), registroAntes);

    // refused on a folder without a data root: no root is left behind
    const fs::path vazia = base.Base() / "Vazia";
    const Resultado r = Empresa({"--raiz", vazia.string(), "--codigo", "1", "--nome", "X", "--cnpj", "11222333000182", "--uf", "SP"});
    EXPECT_EQ(r.saida, 2) << r.erro;
    EXPECT_FALSE(fs::exists(vazia));
    for (const fs::directory_entry& e : fs::directory_iterator(base.Base()))
        EXPECT_EQ(e.path().filename().string().find(".Vazia"), std::string::npos) << e.path();
}

// A call killed while it waits for the general database's write lock (another station is writing)
// leaves the register and the folders as they were.
TEST_F(EmpresaPropriaTeste, ChamadaInterrompidaNaoMudaNada) {
    ASSERT_EQ(Cadastra(7).saida, 0);
    const auto antes = Retrato(Raiz());
    {
        db::Conexao outra(Raiz());
        auto geral = outra.AbreBanco(ResolveCaminho(Raiz(), "Geral\\GeralDbe.Mdb"), false);
        outra.BeginTrans();
        const pid_t pid = Inicia(LEDRA_PROGRAMA_EMPRESA,
                                 {"--raiz", Raiz().string(), "--codigo", "12", "--nome", "Doze", "--cnpj", "11222333000181",
                                  "--uf", "RJ"},
                                 base.Base() / "stderr.txt");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        int estado = 0;
        ASSERT_EQ(waitpid(pid, &estado, WNOHANG), 0) << "ended without waiting for the lock";
        kill(pid, SIGKILL);
        waitpid(pid, &estado, 0);
        outra.Rollback();
    }
    auto depois = Retrato(Raiz());
    // the killed run's own connection file is left behind, as after any crash of the program
    for (auto it = depois.begin(); it != depois.end();)
        it = it->first.rfind(".Sessao-", 0) == 0 ? depois.erase(it) : std::next(it);
    EXPECT_EQ(depois, antes);
    EXPECT_EQ(Registro(Raiz()).count(12), 0u);
}

// The demo root as `run.sh` makes it is a company open for work in the middle of its December: no
// month closed, no closing of the result (batch 992), December's batches still to be posted.
TEST_F(EmpresaPropriaTeste, DemoAbertaParaTrabalhar) {
    const fs::path raiz = base.Base() / "Demo";
    const Resultado r = Executa(LEDRA_PROGRAMA_DEMO, {raiz.string()}, base.Base());
    ASSERT_EQ(r.saida, 0) << r.erro;
    db::Conexao conexao(raiz.parent_path());
    auto basico = conexao.AbreBanco(ResolveCaminho(raiz, "Ledra\\Basico\\LedraDbe.Mdb"), false);
    auto fechamento = basico->AbreTabela(db::CAT_FECHAMENTO, "Fechamento");
    int linhas = 0;
    for (fechamento->MoveFirst(); !fechamento->Eof(); fechamento->MoveNext(), ++linhas)
        EXPECT_EQ(fechamento->Campo(db::campos::Fechamento::Meses).ComoTexto(), std::string(12, 'N'));
    EXPECT_GT(linhas, 0);
    fs::path diario;
    for (const auto& f : fs::directory_iterator(raiz / "Ledra" / "Fonte001"))
        if (f.path().filename().string().rfind("L_0_", 0) == 0) diario = f.path();
    ASSERT_FALSE(diario.empty());
    auto banco = conexao.AbreBanco(diario, false);
    auto lan = banco->AbreTabela(db::CAT_LANCAMENTOS, "Lançamentos");
    namespace L = db::campos::Lancamentos;
    int apuracao = 0, dezembroAberto = 0;
    for (lan->MoveFirst(); !lan->Eof(); lan->MoveNext()) {
        if (lan->Campo(L::Lote).ComoLong() == 992) ++apuracao;
        if (lan->Campo(L::Mes).ComoLong() == 12 && lan->Campo(L::Contabilizado).ComoTexto() != "S") ++dezembroAberto;
    }
    EXPECT_EQ(apuracao, 0);
    EXPECT_GT(dezembroAberto, 0);
}

// The launcher's full rights release the companies the register holds, and only to the user's
// slot: not a deleted one, not one whose slot of `Sistemas` is "0".
TEST_F(EmpresaPropriaTeste, DireitosCompletosLiberamAsEmpresasDoRegistro) {
    for (int n : {3, 4, 5, 7}) ASSERT_EQ(Cadastra(n).saida, 0);
    ComGeral([](Sessao& s) {
        db::Tabela& t = *s.TabEmpresas;
        t.Index("PrimaryKey");
        auto muda = [&](int n, int campo, const db::Valor& v) {
            t.Seek("=", {n});
            ASSERT_FALSE(t.NoMatch());
            t.Edit();
            t.Define(campo, v);
            t.Update();
        };
        muda(3, emp::Deletado, db::Valor("S"));
        muda(4, emp::Deletado, db::Valor());
        muda(5, emp::Sistemas, db::Valor("10111111"));
    });
    struct Caso {
        int bit;
        std::vector<int> liberadas;
    };
    for (const Caso& c : {Caso{1, {5, 7}}, Caso{2, {7}}, Caso{8, {5, 7}}}) {
        const Resultado r = Lanca("0002", c.bit, Raiz());
        ASSERT_EQ(r.saida, 0) << r.erro;
        const DadosEmUso dados = EmUsoEscrito();
        ASSERT_EQ(dados.direitos.size(), kTamanhoDireitos);
        EXPECT_EQ(dados.direitos.substr(0, 199), std::string(199, 'L'));
        for (int n = 1; n <= 999; ++n) {
            const bool liberada = std::find(c.liberadas.begin(), c.liberadas.end(), n) != c.liberadas.end();
            const char esperado = liberada ? static_cast<char>(1u << (8 - c.bit)) : '\0';
            EXPECT_EQ(dados.direitos[static_cast<size_t>(199 + n)], esperado) << "bit " << c.bit << " empresa " << n;
        }
    }
    // a folder without a data root has no register to release from
    const Resultado r = Lanca("0002", 1, base.Base() / "Nenhuma");
    EXPECT_EQ(r.saida, 2);
    EXPECT_NE(r.erro.find("raiz de dados"), std::string::npos) << r.erro;
}

// The start of the program through the launcher, by a user without a preference file.
class InicioPeloLancador : public EmpresaPropriaTeste {
protected:
    void TearDown() override {
        if (sessao) {
            FechaFonte(*sessao);
            FechaGeral(*sessao);
        }
        sessao.reset();
    }
    void IniciaPrograma() {
        sessao = std::make_unique<Sessao>();
        sessao->Mensagens = &servicos.mensagens;
        sessao->Erros = &servicos.erros;
        sessao->Fim = &servicos.fim;
        janela = std::make_unique<JanelaPrincipalFalsa>(*sessao);
        sessao->Principal = janela.get();
        try {
            IniciaSistema(*sessao, base.Programa());
        } catch (const SistemaEncerrado& e) {
            FAIL() << "o início terminou com " << e.codigo << "; mensagens: " << ::testing::PrintToString(servicos.mensagens.Numeros());
        }
    }
    ServicosTeste servicos;
    std::unique_ptr<Sessao> sessao;
    std::unique_ptr<JanelaPrincipalFalsa> janela;
};

TEST_F(InicioPeloLancador, AbreAEmpresaPropriaEFazSeusBancosERegistrosPadrao) {
    ASSERT_EQ(Cadastra(7, "Padaria Pão Quente Ltda").saida, 0);
    ASSERT_FALSE(fs::exists(Raiz() / "Usuarios" / "LedraN.OVA"));
    const Resultado r = Lanca("NOVA", 1, Raiz());
    ASSERT_EQ(r.saida, 0) << r.erro;
    IniciaPrograma();
    ASSERT_FALSE(HasFatalFailure());
    Sessao& s = *sessao;
    EXPECT_EQ(s.FonteAtual, 7);
    EXPECT_EQ(s.ChaveSessao().substr(8, 3), "007");
    EXPECT_EQ(s.NomeEmpresa, "Padaria Pão Quente Ltda");
    EXPECT_TRUE(servicos.mensagens.Numeros().empty()) << ::testing::PrintToString(servicos.mensagens.Numeros());
    EXPECT_TRUE(servicos.erros.registros.empty());

    // the company's folder and databases, made by its first opening
    const fs::path pasta = Raiz() / "Ledra" / "Fonte007";
    EXPECT_TRUE(fs::is_regular_file(pasta / "LedraGer.Mdb"));
    EXPECT_TRUE(fs::is_regular_file(pasta / NomeBancoAno("P_", 0, s.AnoAtual)));
    EXPECT_TRUE(fs::is_regular_file(pasta / NomeBancoAno("L_", 0, s.AnoAtual)));
    EXPECT_FALSE(fs::exists(Raiz() / "Ledra" / "Fonte001"));
    // its default records: the asset group's root account, the title and catch-all centres, the
    // cover of batch 0 of the active month, its parameters and the year's closing row
    db::Tabela& plano = *s.Fonte.TabPlano;
    plano.MoveFirst();
    ASSERT_FALSE(plano.Eof());
    EXPECT_EQ(plano.Campo(db::campos::Plano::Conta).ComoTexto(), "1");
    EXPECT_EQ(plano.Campo(db::campos::Plano::Tipo).ComoTexto(), "S");
    EXPECT_EQ(plano.RecordCount(), 1);
    db::Tabela& centros = *s.Fonte.TabCentros;
    std::vector<std::string> codigos;
    for (centros.MoveFirst(); !centros.Eof(); centros.MoveNext())
        codigos.push_back(centros.Campo(db::campos::Centros::Centro).ComoTexto());
    EXPECT_EQ(codigos, (std::vector<std::string>{"00", "00.000"}));
    db::Tabela& capas = *s.Fonte.TabCapaLote;
    capas.Index("PrimaryKey");
    capas.Seek("=", {s.MesAtual, 0});
    EXPECT_FALSE(capas.NoMatch());
    db::Tabela& fontes = *s.TabFontes;
    std::vector<long long> empresas;
    for (fontes.MoveFirst(); !fontes.Eof(); fontes.MoveNext())
        empresas.push_back(fontes.Campo(db::campos::Fontes::Empresa).ComoLong());
    EXPECT_EQ(empresas, (std::vector<long long>{7}));
    EXPECT_EQ(s.TabFechamento->RecordCount(), 1);
}

// The demo root as run.sh starts it: its register holds company 1, which opens.
TEST_F(InicioPeloLancador, ARaizDeDemonstracaoAbreAEmpresaDemo) {
    OpcoesDemo opcoes;
    opcoes.lancamentos = 24;
    ASSERT_EQ(CriaRaizDemo(Raiz(), opcoes), ResultadoDemo::Criada);
    const Resultado r = Lanca(kUsuarioDemo, 1, Raiz());
    ASSERT_EQ(r.saida, 0) << r.erro;
    IniciaPrograma();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sessao->FonteAtual, kEmpresaDemo);
    EXPECT_EQ(sessao->NomeEmpresa, "EMPRESA EXEMPLO LTDA");
}

}  // namespace
}  // namespace ledra::teste
