// The change of company, period and currency slot on a started session, with scripted pickers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/JanelaEsperaGravacao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "shell/Ferramentas.h"
#include "shell/InicioTeste.h"
#include "shell/TrocaSessao.h"
#include "support/ArquivosRetidos.h"
#include "support/EstacaoEmProcesso.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {
namespace fs = std::filesystem;

class TrocaSessaoTest : public InicioTeste {
protected:
    // Starts the session and makes the picker answer `retorno` (and `indice` for the slot).
    void Comeca(const std::string& direitos = "") {
        if (!direitos.empty()) GravaEmUso(direitos);
        ASSERT_TRUE(Inicia());
        servicos.mensagens.Limpa();
        janela->chamadas.clear();
    }
    void Responde(const std::string& retorno, long indice = 0) {
        janela->seletor = [this, retorno, indice](Seletor) {
            sessao->RetornoSelecao = retorno;
            sessao->IndiceSelecao = indice;
        };
    }
    std::string ChaveSalva() const {
        const auto pref = texto::LeArquivoTexto(Preferencias());
        return pref.ok() && !pref.linhas.empty() ? pref.linhas[0] : "";
    }
    // Closes (or opens) a month in the stored Fechamento row of company 7, slot 0.
    void MarcaMes(int ano, int mes, bool fechado) {
        LeFechamento(*sessao, 7, ano);
        db::Tabela& t = *sessao->TabFechamento;
        std::string meses = t.Campo("Meses").ComoTexto();
        meses[static_cast<size_t>(mes - 1)] = fechado ? 'S' : 'N';
        t.Edit();
        t.Define("Meses", db::Valor(meses));
        t.Update();
        LeFechamento(*sessao, 7, ano);
    }
    // Two other stations as processes on the company, year and slot of `como` that hold `arquivo`
    // (nothing of this process open across their forks), this session opened again after; null
    // when they were not made ready.
    std::unique_ptr<ArquivosRetidos> Retidos(const Sessao& como, ArquivosRetidos::Arquivo arquivo) {
        FechaFonte(*sessao);
        FechaGeral(*sessao);
        sessao->Conexao.reset();
        auto retidos = std::make_unique<ArquivosRetidos>(como, arquivo);
        if (!retidos->Prontas() || !AbreGeral(*sessao, false) || !AbreFonte(*sessao, false)) return nullptr;
        sessao->Conexao->LiberaLeituras();
        servicos.mensagens.Limpa();
        janela->chamadas.clear();
        return retidos;
    }
    // The change `troca` while `retidos` hold their file (a read held, a save waiting behind it),
    // the file let go after: whether the program ended, and what the person read.
    struct Troca {
        bool encerrou = false;
        std::vector<std::string> textos;
    };
    Troca TrocaRetida(ArquivosRetidos& retidos, const std::function<void()>& troca) {
        Troca r;
        EXPECT_TRUE(retidos.Retem());
        try {
            troca();
        } catch (const SistemaEncerrado&) {
            r.encerrou = true;
        }
        if (sessao->Conexao) sessao->Conexao->LiberaLeituras();
        EXPECT_TRUE(retidos.Solta()) << "the save did not go in after the read";
        for (const auto& m : servicos.mensagens.chamadas) r.textos.push_back(std::to_string(m.numero) + " " + m.texto);
        return r;
    }
    // A session of its own on the data root, at company `empresa`, year `ano` and slot `moeda`
    // (the station's place, for another station as a process).
    void Em(Sessao& como, int empresa, int ano, int moeda = 0) const {
        como.PastaRaiz = raiz.Raiz();
        como.PastaDados = raiz.Dados();
        como.PastaPrograma = raiz.Programa();
        como.FonteAtual = empresa;
        como.AnoAtual = ano;
        como.MoedaAtual = moeda;
        como.MesAtual = 3;
    }
    // Another station as a process at `como` that, told 'X', holds files alone as its process
    // does (`toma`), and told 'L' lets them go (`solta`); this session, when started, is closed
    // across the fork and opened again after. Null when the station is not holding them.
    std::unique_ptr<EstacaoEmProcesso> Exclusiva(const Sessao& como, EstacaoEmProcesso::Acao toma,
                                                 EstacaoEmProcesso::Acao solta) {
        if (sessao) {
            FechaFonte(*sessao);
            FechaGeral(*sessao);
            sessao->Conexao.reset();
        }
        auto outra = std::make_unique<EstacaoEmProcesso>(
            como, true, std::map<char, EstacaoEmProcesso::Acao>{{'X', std::move(toma)}, {'L', std::move(solta)}});
        if (!outra->Pronta()) return nullptr;
        if (sessao && (!AbreGeral(*sessao, false) || !AbreFonte(*sessao, false))) return nullptr;
        if (sessao) sessao->Conexao->LiberaLeituras();
        outra->Manda('X');
        const std::optional<std::string> r = outra->Linha(std::chrono::seconds(30));
        if (!r || *r != "1") return nullptr;
        servicos.mensagens.Limpa();
        if (janela) janela->chamadas.clear();
        return outra;
    }
    static bool LetGo(EstacaoEmProcesso& outra) {
        outra.Manda('L');
        const std::optional<std::string> r = outra.Linha(std::chrono::seconds(30));
        return r && *r == "1";
    }
    // The change `troca`: whether the program ended, and what the person read.
    Troca Tenta(const std::function<void()>& troca) {
        Troca r;
        try {
            troca();
        } catch (const SistemaEncerrado&) {
            r.encerrou = true;
        }
        for (const auto& m : servicos.mensagens.chamadas) r.textos.push_back(std::to_string(m.numero) + " " + m.texto);
        return r;
    }
    // The session on company 7, 03/2024, slot 0, its files open and readable, its key as it was.
    void NoQueTinha() {
        EXPECT_EQ(sessao->FonteAtual, 7);
        EXPECT_EQ(sessao->ChaveSessao(), "03/2024-007");
        EXPECT_EQ(sessao->AnoAtual, 2024);
        EXPECT_EQ(sessao->MoedaAtual, 0);
        EXPECT_EQ(ChaveSalva(), "\"03/2024-007\"");
        EXPECT_TRUE(fs::exists(EmUso()));
        ASSERT_TRUE(sessao->Fonte.TabPlano && sessao->Fonte.TabCentros && sessao->Fonte.TabLancamentos);
        EXPECT_FALSE(sessao->Fonte.TabPlano->Vazia()) << "company 7's chart not open";
        EXPECT_FALSE(sessao->Fonte.TabCentros->Vazia());
        sessao->Fonte.TabLancamentos->Vazia();
        sessao->Conexao->LiberaLeituras();
    }
    static std::string Com(int posicao, char c) {
        std::string d = Direitos({7, 9});
        d[static_cast<size_t>(posicao - 1)] = c;
        return d;
    }
};

TEST_F(TrocaSessaoTest, CompanyPicksThatChangeNothing) {
    struct Caso {
        const char* nome;
        std::string retorno;
        std::string direitos;
        std::vector<int> mensagens;
        int textosFixos;
    } casos[] = {
        {"cancelado", "", "", {}, 0},
        {"lista vazia", "000", "", {}, 0},
        {"a mesma", "007Empresa Sete Ltda", "", {}, 0},
        {"não liberada", "008Empresa Oito", "", {0}, 1},
        {"consulta", "009Empresa Nove Ltda", Com(1, 'C'), {153}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Comeca(c.direitos.empty() ? Direitos({7, 9}) : c.direitos);
        Responde(c.retorno);
        auto banco = sessao->Fonte.BancoFonte;
        SelecionaEmpresa(*sessao, 1);
        EXPECT_EQ(servicos.mensagens.Numeros(), c.mensagens);
        if (c.textosFixos) {
            EXPECT_EQ(servicos.mensagens.chamadas[0].texto,
                      "Esta empresa não está liberada para você!!!\n\nPara liberá-la, solicite acesso ao Usuário Mestre.");
        }
        EXPECT_FALSE(janela->Chamou("UnloadTudo"));
        EXPECT_EQ(sessao->FonteAtual, 7);
        EXPECT_EQ(sessao->ChaveSessao(), "03/2024-007");
        EXPECT_EQ(sessao->Fonte.BancoFonte, banco);
        TearDown();
    }
}

// A window that stays open when every window is asked to close (its question answered
// "Cancelar"): the session stays on what it was, nothing reopened, the key saved unchanged.
TEST_F(TrocaSessaoTest, AWindowThatStaysOpenKeepsTheSession) {
    struct Caso {
        const char* nome;
        void (*seleciona)(Sessao&, int);
        int comando;
        std::string retorno;
        long indice;
    } casos[] = {
        {"empresa", SelecionaEmpresa, 1, "009Empresa Nove Ltda", 0},
        {"outro mês", SelecionaPeriodo, 2, "05/2024-007", 0},
        {"outro ano", SelecionaPeriodo, 2, "05/2025-007", 0},
        {"moeda", SelecionaMoeda, 3, "US$", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Comeca();
        Responde(c.retorno, c.indice);
        janela->fechaJanelas = false;
        auto diario = sessao->Fonte.BancoLancamentos;
        c.seleciona(*sessao, c.comando);
        EXPECT_TRUE(janela->Chamou("UnloadTudo"));
        EXPECT_EQ(sessao->ChaveSessao(), "03/2024-007");
        EXPECT_EQ(sessao->FonteAtual, 7);
        EXPECT_EQ(sessao->AnoAtual, 2024);
        EXPECT_EQ(sessao->MesAtual, 3);
        EXPECT_EQ(sessao->MoedaAtual, 0);
        EXPECT_EQ(sessao->UltimoDiaPeriodo, "31/03/2024");
        EXPECT_EQ(sessao->Fonte.BancoLancamentos, diario);
        EXPECT_FALSE(janela->Chamou("DefineBarraStatus"));
        EXPECT_EQ(ChaveSalva(), "\"03/2024-007\"");
        EXPECT_TRUE(servicos.mensagens.chamadas.empty());
        TearDown();
    }
}

TEST_F(TrocaSessaoTest, AnotherCompanyIsOpenedAndSaved) {
    DefineFontes(9, campos::Fontes::PossuiParticipante, "S");  // keeps participants
    SomaPendenteAntiga(9);                                     // pending sums
    Comeca();
    Responde("009Empresa Nove Ltda");
    SelecionaEmpresa(*sessao, 1);
    EXPECT_EQ(janela->chamadas.front(), "MostraSeletor 0");
    EXPECT_TRUE(janela->Chamou("UnloadTudo"));
    EXPECT_EQ(sessao->FonteAtual, 9);
    EXPECT_EQ(sessao->ChaveSessao(), "03/2024-009");
    EXPECT_EQ(janela->paineis[0], "Fonte009");
    EXPECT_EQ(janela->paineis[1], "Empresa Nove Ltda");
    EXPECT_EQ(ChaveSalva(), "\"03/2024-009\"");
    EXPECT_TRUE(fs::exists(raiz.Dados() / "Fonte009" / "L_0_2024.Mdb"));
    EXPECT_TRUE(sessao->FerramentasPrincipal->Visivel("ID_178"));
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{157});
}

// What a person reads when a process of another station holds the company picked alone.
constexpr const char* kTextoEmUsoExclusivo =
    "5920 A empresa 009 - Empresa Nove Ltda está em uso com exclusividade por um processo de outra estação (por "
    "exemplo, as somatórias do plano, uma apuração, o diagnóstico, o transporte ou uma importação), e os seus "
    "arquivos não puderam ser abertos. O sistema continua como estava; escolha de novo quando esse processo terminar.";

// The other company's files that cannot be opened (damaged, or where its folder goes a file): the
// opener tells it, and the program stays on the company it had, its files opened again; once the
// files are sound, the same pick goes through.
TEST_F(TrocaSessaoTest, ACompanyWhoseFilesCannotOpenLeavesTheProgramOnItsCompany) {
    struct Caso {
        const char* nome;
        fs::path estraga;
    };
    const Caso casos[] = {
        {"uma pasta que é um arquivo", "Fonte009"},
        {"um diário danificado", "Fonte009/L_0_2024.Mdb"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        GravaPreferencias("03/2024-007");  // an earlier case saved another
        fs::remove_all(raiz.Dados() / "Fonte009");
        Comeca();
        const fs::path estragado = raiz.Dados() / c.estraga;
        fs::create_directories(estragado.parent_path());
        RaizTemporaria::GravaBytes(estragado, "não é banco de dados nem pasta");
        Responde("009Empresa Nove Ltda");
        const Troca t = Tenta([&] { SelecionaEmpresa(*sessao, 1); });
        EXPECT_FALSE(t.encerrou) << "the program ended";
        EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{21});
        NoQueTinha();

        fs::remove_all(raiz.Dados() / "Fonte009");
        servicos.mensagens.Limpa();
        SelecionaEmpresa(*sessao, 1);
        EXPECT_EQ(sessao->FonteAtual, 9);
        EXPECT_EQ(ChaveSalva(), "\"03/2024-009\"");
        EXPECT_TRUE(servicos.mensagens.chamadas.empty());
        TearDown();
    }
}

// Company 9 held alone by a process of another station (a process as the chart's sums, a closing
// or the diagnosis run it: the station opened it alone, a process of its own): the pick of company
// 9 says so and what to do, and the program stays on company 7, open and readable, never ended;
// once that process lets company 9 go, the same pick goes through. It showed 216 (a process the
// person never started) and the program ended.
TEST_F(TrocaSessaoTest, ACompanyAProcessOfAnotherStationHoldsAloneLeavesTheProgramOnItsCompany) {
    Comeca();
    Sessao nove;
    Em(nove, 9, 2024);
    const std::unique_ptr<EstacaoEmProcesso> outra = Exclusiva(
        nove, [](Sessao& s, ServicoMensagensRoteiro&) { return AbreFonteExclusiva(s) ? "1" : "0"; },
        [](Sessao& s, ServicoMensagensRoteiro&) {
            FechaFonte(s);
            return std::string("1");
        });
    ASSERT_TRUE(outra);
    Responde("009Empresa Nove Ltda");
    const Troca t = Tenta([&] { SelecionaEmpresa(*sessao, 1); });
    EXPECT_FALSE(t.encerrou) << "the program ended";
    EXPECT_EQ(t.textos, std::vector<std::string>{kTextoEmUsoExclusivo});
    NoQueTinha();
    EXPECT_EQ(janela->paineis[0], "Fonte007");

    ASSERT_TRUE(LetGo(*outra));
    servicos.mensagens.Limpa();
    SelecionaEmpresa(*sessao, 1);
    EXPECT_EQ(sessao->FonteAtual, 9);
    EXPECT_EQ(ChaveSalva(), "\"03/2024-009\"");
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
}

// A year, and a currency slot, whose files a process of another station holds alone (the transport
// into the next year, a conversion into another slot, hold their destination's files so): the
// change says so, and the session stays on its year and slot, open and readable; once that
// process lets them go, the same change goes through.
TEST_F(TrocaSessaoTest, AYearOrSlotAProcessOfAnotherStationHoldsAloneLeavesTheSessionWhereItWas) {
    struct Caso {
        const char* nome;
        void (*seleciona)(Sessao&, int);
        int comando;
        std::string retorno;
        long indice;
        EstacaoEmProcesso::Acao toma;
        std::string texto;
    };
    const auto doAno = [](Sessao& s, ServicoMensagensRoteiro&) {
        const fs::path pasta = PastaEmpresa(s, 7);
        AbreConjuntoDestino(s, pasta / NomeBancoAno("P_", 0, 2025), pasta / NomeBancoAno("L_", 0, 2025), true, true);
        return std::string("1");
    };
    const auto daMoeda = [](Sessao& s, ServicoMensagensRoteiro&) {
        return std::string(AbreDestinoMoeda(s, 1, true) ? "1" : "0");
    };
    const std::string fim = " está em uso com exclusividade por um processo de outra estação (por exemplo, as "
                            "somatórias do plano, uma apuração, o diagnóstico, o transporte ou uma importação), e "
                            "os seus arquivos não puderam ser abertos. O sistema continua como estava; escolha de "
                            "novo quando esse processo terminar.";
    const Caso casos[] = {
        {"outro ano", SelecionaPeriodo, 2, "05/2025-007", 0, doAno, "5920 O ano 2025" + fim},
        {"outra moeda", SelecionaMoeda, 3, "US$\xC2\xAF" "Dólar", 1, daMoeda, "5920 A moeda US$ do ano 2024" + fim},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        GravaPreferencias("03/2024-007");
        Comeca();
        // the other year's or slot's files made once
        Responde(c.retorno, c.indice);
        c.seleciona(*sessao, c.comando);
        if (c.comando == 2) Responde("03/2024-007");
        else Responde("R$\xC2\xAF" "Real", 0);
        c.seleciona(*sessao, c.comando);
        ASSERT_EQ(sessao->ChaveSessao(), "03/2024-007");
        ASSERT_EQ(sessao->MoedaAtual, 0);
        Sessao sete;
        Em(sete, 7, 2024);
        const std::unique_ptr<EstacaoEmProcesso> outra =
            Exclusiva(sete, c.toma, [](Sessao& s, ServicoMensagensRoteiro&) {
                FechaDestino(s);
                return std::string("1");
            });
        ASSERT_TRUE(outra);
        auto diario = sessao->Fonte.BancoLancamentos;
        Responde(c.retorno, c.indice);
        const Troca t = Tenta([&] { c.seleciona(*sessao, c.comando); });
        EXPECT_FALSE(t.encerrou) << "the program ended";
        EXPECT_EQ(t.textos, std::vector<std::string>{c.texto});
        EXPECT_EQ(sessao->MesAtual, 3);
        EXPECT_EQ(sessao->TextosMoeda[0], "R$");
        EXPECT_EQ(sessao->Fonte.BancoLancamentos, diario) << "the old year's journal was let go";
        EXPECT_FALSE(janela->Chamou("DefineBarraStatus"));
        NoQueTinha();

        ASSERT_TRUE(LetGo(*outra));
        servicos.mensagens.Limpa();
        Responde(c.retorno, c.indice);
        c.seleciona(*sessao, c.comando);
        EXPECT_TRUE(servicos.mensagens.chamadas.empty());
        EXPECT_EQ(sessao->AnoAtual, c.comando == 2 ? 2025 : 2024);
        EXPECT_EQ(sessao->MoedaAtual, c.comando == 3 ? 1 : 0);
        TearDown();
    }
}

// The start-up on a company a process of another station holds alone: with no company to stay
// on, it says so and when to start again, then ends. It showed 216.
TEST_F(TrocaSessaoTest, TheStartUpOnACompanyAProcessOfAnotherStationHoldsAloneSaysSoAndEnds) {
    Sessao sete;
    Em(sete, 7, 2024);
    const std::unique_ptr<EstacaoEmProcesso> outra = Exclusiva(
        sete, [](Sessao& s, ServicoMensagensRoteiro&) { return AbreFonteExclusiva(s) ? "1" : "0"; },
        [](Sessao& s, ServicoMensagensRoteiro&) {
            FechaFonte(s);
            return std::string("1");
        });
    ASSERT_TRUE(outra);
    EXPECT_FALSE(Inicia()) << "the start-up went on";
    std::vector<std::string> textos;
    for (const auto& m : servicos.mensagens.chamadas) textos.push_back(std::to_string(m.numero) + " " + m.texto);
    EXPECT_EQ(textos,
              std::vector<std::string>{
                  "5920 A empresa 007 - Empresa Sete Ltda está em uso com exclusividade por um processo de outra "
                  "estação (por exemplo, as somatórias do plano, uma apuração, o diagnóstico, o transporte ou uma "
                  "importação), e os seus arquivos não puderam ser abertos. O sistema será encerrado; entre nele de "
                  "novo quando esse processo terminar."});
    EXPECT_FALSE(fs::exists(EmUso()));
}

// The other company's chart held by another station's save (two other stations as processes: one
// reading it, the other's save waiting at its commit behind the read): the switch tells it in the
// program's words and the program stays on the company it had, its files open and its key as it
// was; picked again once the save is in, the other company opens.
TEST_F(TrocaSessaoTest, ACompanyKeptOutByAnotherStationsSaveLeavesTheProgramOnItsCompany) {
    Comeca();
    Responde("009Empresa Nove Ltda");  // company 9's files made once
    SelecionaEmpresa(*sessao, 1);
    Responde("007Empresa Sete Ltda");
    SelecionaEmpresa(*sessao, 1);
    ASSERT_EQ(sessao->FonteAtual, 7);
    Sessao nove;
    nove.PastaRaiz = sessao->PastaRaiz;
    nove.PastaDados = sessao->PastaDados;
    nove.PastaPrograma = sessao->PastaPrograma;
    nove.FonteAtual = 9;
    nove.AnoAtual = sessao->AnoAtual;
    nove.MoedaAtual = sessao->MoedaAtual;
    nove.MesAtual = sessao->MesAtual;
    const std::unique_ptr<ArquivosRetidos> retidos = Retidos(nove, ArquivosRetidos::Arquivo::Plano);
    ASSERT_TRUE(retidos);
    Responde("009Empresa Nove Ltda");
    const Troca t = TrocaRetida(*retidos, [&] { SelecionaEmpresa(*sessao, 1); });
    EXPECT_FALSE(t.encerrou) << "the program ended";
    EXPECT_EQ(t.textos, std::vector<std::string>{kTextoLeituraRecusada});
    EXPECT_EQ(sessao->FonteAtual, 7);
    EXPECT_EQ(sessao->ChaveSessao(), "03/2024-007");
    EXPECT_EQ(ChaveSalva(), "\"03/2024-007\"");
    EXPECT_EQ(janela->paineis[0], "Fonte007");
    ASSERT_TRUE(sessao->Fonte.TabPlano);
    EXPECT_FALSE(sessao->Fonte.TabPlano->Vazia()) << "company 7's chart not open";
    EXPECT_TRUE(fs::exists(EmUso()));

    // Picked again, the other company opens.
    servicos.mensagens.Limpa();
    SelecionaEmpresa(*sessao, 1);
    EXPECT_EQ(sessao->FonteAtual, 9);
    EXPECT_EQ(ChaveSalva(), "\"03/2024-009\"");
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
}

// The switch to another company kept out by another station's save (company 9's chart), while
// company 7's, which the program stays on, is kept out too by a save of its own: the program waits
// to open company 7's files again, its waiting window saying so, and opens them once that save is
// in, never ending. Before, that reopening was told 5820 a second time and the program ended.
TEST_F(TrocaSessaoTest, TheCompanyItStaysOnKeptOutTooIsWaitedForAndOpened) {
    Comeca();
    Responde("009Empresa Nove Ltda");  // company 9's files made once
    SelecionaEmpresa(*sessao, 1);
    Responde("007Empresa Sete Ltda");
    SelecionaEmpresa(*sessao, 1);
    ASSERT_EQ(sessao->FonteAtual, 7);
    Sessao nove;
    nove.PastaRaiz = sessao->PastaRaiz;
    nove.PastaDados = sessao->PastaDados;
    nove.PastaPrograma = sessao->PastaPrograma;
    nove.FonteAtual = 9;
    nove.AnoAtual = sessao->AnoAtual;
    nove.MoedaAtual = sessao->MoedaAtual;
    nove.MesAtual = sessao->MesAtual;
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    ArquivosRetidos retidos9(nove, ArquivosRetidos::Arquivo::Plano);
    ArquivosRetidos retidos7(*sessao, ArquivosRetidos::Arquivo::Plano);
    ASSERT_TRUE(retidos9.Prontas() && retidos7.Prontas());
    ASSERT_TRUE(AbreGeral(*sessao, false) && AbreFonte(*sessao, false));
    sessao->Conexao->LiberaLeituras();
    servicos.mensagens.Limpa();
    // the waiting window: at its first look, company 7's read lets go and its save goes in
    struct Janela : JanelaEsperaGravacao {
        std::vector<std::string> textos;
        std::function<void()> aoOlhar;
        void Abre(std::string_view t) override { textos.emplace_back(t); }
        bool Cancelada() override {
            if (aoOlhar) std::exchange(aoOlhar, nullptr)();
            return false;
        }
        void Fecha() override {}
    } espera;
    bool solto7 = false;
    espera.aoOlhar = [&] { solto7 = retidos7.Solta(); };
    sessao->EsperaGravacao = &espera;

    ASSERT_TRUE(retidos9.Retem());
    ASSERT_TRUE(retidos7.Retem());
    Responde("009Empresa Nove Ltda");
    bool encerrou = false;
    try {
        SelecionaEmpresa(*sessao, 1);
    } catch (const SistemaEncerrado&) {
        encerrou = true;
    }
    sessao->EsperaGravacao = nullptr;
    if (sessao->Conexao) sessao->Conexao->LiberaLeituras();
    EXPECT_TRUE(retidos9.Solta());
    EXPECT_TRUE(solto7) << "company 7's save did not go in after the read";
    EXPECT_FALSE(encerrou) << "the program ended";
    std::vector<std::string> textos;
    for (const auto& m : servicos.mensagens.chamadas) textos.push_back(std::to_string(m.numero) + " " + m.texto);
    EXPECT_EQ(textos, std::vector<std::string>{kTextoLeituraRecusada});
    EXPECT_EQ(espera.textos,
              std::vector<std::string>{"Aguardando para abrir de novo os arquivos da empresa: a gravação de outra "
                                       "estação os retém. A abertura continua assim que ela terminar. Cancelar desiste "
                                       "dela e encerra o sistema."});
    EXPECT_EQ(sessao->FonteAtual, 7);
    EXPECT_EQ(ChaveSalva(), "\"03/2024-007\"");
    ASSERT_TRUE(sessao->Fonte.TabPlano);
    EXPECT_FALSE(sessao->Fonte.TabPlano->Vazia()) << "company 7's chart not open";
    EXPECT_TRUE(fs::exists(EmUso()));
}

// The waiting window of an opening that waits: what it said, and `aoOlhar` run at its first look.
struct JanelaQueOlha : JanelaEsperaGravacao {
    std::vector<std::string> textos;
    std::function<void()> aoOlhar;
    bool desiste = false;
    void Abre(std::string_view t) override { textos.emplace_back(t); }
    bool Cancelada() override {
        if (aoOlhar) std::exchange(aoOlhar, nullptr)();
        return desiste;
    }
    void Fecha() override {}
};

// The change to company 9 refused (another station's save keeps company 9's chart out) while a
// process of a third station takes company 7, which the session had let go for the change, alone:
// the session waits to open company 7 again, its waiting window naming that process, and is back on
// company 7, open and readable, once the process lets go, never ended. It showed 216 and the program
// ended.
TEST_F(TrocaSessaoTest, TheCompanyItStaysOnTakenAloneMeanwhileIsWaitedForAndOpened) {
    Comeca();
    Responde("009Empresa Nove Ltda");  // company 9's files made once
    SelecionaEmpresa(*sessao, 1);
    Responde("007Empresa Sete Ltda");
    SelecionaEmpresa(*sessao, 1);
    ASSERT_EQ(sessao->FonteAtual, 7);
    Sessao nove, sete;
    Em(nove, 9, 2024);
    Em(sete, 7, 2024);
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    ArquivosRetidos retidos9(nove, ArquivosRetidos::Arquivo::Plano);
    // The process takes company 7 alone as soon as it can: once this session let it go for the change.
    EstacaoEmProcesso processo(
        sete, true,
        {{'X', [](Sessao& s, ServicoMensagensRoteiro&) {
              const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
              while (!AbreFonteExclusiva(s)) {
                  if (std::chrono::steady_clock::now() > limite) return std::string("0");
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
              return std::string("1");
          }},
         {'L', [](Sessao& s, ServicoMensagensRoteiro&) {
              FechaFonte(s);
              return std::string("1");
          }}});
    ASSERT_TRUE(retidos9.Prontas() && processo.Pronta());
    ASSERT_TRUE(AbreGeral(*sessao, false) && AbreFonte(*sessao, false));
    sessao->Conexao->LiberaLeituras();
    servicos.mensagens.Limpa();
    // At the waiting window's first look: the process has company 7, and lets it go.
    JanelaQueOlha espera;
    bool tomou = false, soltou = false;
    espera.aoOlhar = [&] {
        const std::optional<std::string> r = processo.Linha(std::chrono::seconds(30));
        tomou = r && *r == "1";
        soltou = LetGo(processo);
    };
    sessao->EsperaGravacao = &espera;

    ASSERT_TRUE(retidos9.Retem());
    processo.Manda('X');
    Responde("009Empresa Nove Ltda");
    const Troca t = Tenta([&] { SelecionaEmpresa(*sessao, 1); });
    sessao->EsperaGravacao = nullptr;
    if (sessao->Conexao) sessao->Conexao->LiberaLeituras();
    EXPECT_TRUE(retidos9.Solta());
    EXPECT_TRUE(tomou) << "the process did not take company 7";
    EXPECT_TRUE(soltou) << "the process did not let company 7 go";
    EXPECT_FALSE(t.encerrou) << "the program ended";
    EXPECT_EQ(t.textos, std::vector<std::string>{kTextoLeituraRecusada});
    EXPECT_EQ(espera.textos,
              std::vector<std::string>{
                  "Aguardando para abrir de novo os arquivos da empresa: um processo de outra estação (por exemplo, "
                  "as somatórias do plano, uma apuração, o diagnóstico, o transporte ou uma importação) os usa com "
                  "exclusividade. A abertura continua assim que ele terminar. Cancelar desiste dela e encerra o "
                  "sistema."});
    NoQueTinha();
    EXPECT_EQ(janela->paineis[0], "Fonte007");
}

// The reopening of the session's company held alone by a process of another station, given up in
// its waiting window: the person is told who held it and when to come back, and the program ends.
TEST_F(TrocaSessaoTest, TheReopeningGivenUpWhileAProcessHoldsTheCompanySaysWhoAndEnds) {
    Comeca();
    Sessao sete;
    Em(sete, 7, 2024);
    // this session lets company 7 go (as a change does), then the process takes it
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    EstacaoEmProcesso processo(
        sete, false,
        {{'X', [](Sessao& s, ServicoMensagensRoteiro&) {
              return std::string(AbreFonte(s, false) && AbreFonteExclusiva(s) ? "1" : "0");
          }}});
    ASSERT_TRUE(processo.Pronta());
    processo.Manda('X');
    const std::optional<std::string> tomou = processo.Linha(std::chrono::seconds(30));
    ASSERT_TRUE(tomou && *tomou == "1");
    ASSERT_TRUE(AbreGeral(*sessao, false));
    servicos.mensagens.Limpa();
    JanelaQueOlha espera;
    espera.desiste = true;
    sessao->EsperaGravacao = &espera;
    const Troca t = Tenta([&] { ReabreFonte(*sessao); });
    sessao->EsperaGravacao = nullptr;
    EXPECT_TRUE(t.encerrou);
    EXPECT_EQ(t.textos,
              std::vector<std::string>{
                  "5946 Os arquivos da empresa não puderam ser abertos de novo: um processo de outra estação (por "
                  "exemplo, as somatórias do plano, uma apuração, o diagnóstico, o transporte ou uma importação) os "
                  "usava com exclusividade. O sistema será encerrado; entre nele de novo quando esse processo "
                  "terminar."});
    EXPECT_EQ(espera.textos.size(), 1u);
}

// The start-up on a company another station's save keeps out for a moment (its chart read by one
// station, the save of another waiting behind the read): the start-up waits as the reopening does,
// its waiting window saying so, and opens the company once the save is in; given up in that window,
// the person is told the program will close, and it ends. It said 5820 and ended.
TEST_F(TrocaSessaoTest, TheStartUpBehindAMomentsSaveWaitsAndOpens) {
    Sessao sete;
    Em(sete, 7, 2024);
    for (const bool desiste : {false, true}) {
        SCOPED_TRACE(desiste ? "desistiu" : "esperou");
        ArquivosRetidos retidos(sete, ArquivosRetidos::Arquivo::Plano);
        ASSERT_TRUE(retidos.Prontas());
        ASSERT_TRUE(retidos.Retem());
        JanelaQueOlha espera;
        espera.desiste = desiste;
        bool soltou = false;
        if (!desiste) espera.aoOlhar = [&] { soltou = retidos.Solta(); };
        esperaGravacao = &espera;
        servicos.mensagens.Limpa();
        const bool iniciou = Inicia();
        esperaGravacao = nullptr;
        if (sessao->Conexao) sessao->Conexao->LiberaLeituras();
        EXPECT_EQ(espera.textos,
                  std::vector<std::string>{"Aguardando para abrir os arquivos da empresa: a gravação de outra estação "
                                           "os retém. A abertura continua assim que ela terminar. Cancelar desiste "
                                           "dela e encerra o sistema."});
        std::vector<std::string> textos;
        for (const auto& m : servicos.mensagens.chamadas) textos.push_back(std::to_string(m.numero) + " " + m.texto);
        if (!desiste) {
            EXPECT_TRUE(soltou) << "the save did not go in after the read";
            EXPECT_TRUE(iniciou) << "the start-up ended";
            EXPECT_TRUE(textos.empty()) << textos.front();
            NoQueTinha();
        } else {
            EXPECT_FALSE(iniciou);
            EXPECT_EQ(textos, std::vector<std::string>{"5948 Os arquivos da empresa não puderam ser abertos: a "
                                                       "gravação de outra estação os retinha. O sistema será "
                                                       "encerrado; entre nele de novo em instantes."});
            EXPECT_TRUE(retidos.Solta());
        }
        TearDown();
        GravaEmUso(Direitos({7, 9}));
    }
}

// A change of year, and one of currency slot, whose files another station's save keeps out (two
// other stations as processes: one reading the held file, the other's save waiting at its commit
// behind the read): the management file, which every year and slot of the company share, and the
// other slot's own chart. The change is told in the program's words and the program stays on the
// year and slot it had, its files open and readable, its key as it was; tried again once the save
// is in, the change goes through. Closing the old year's files before the new ones opened, the
// program could not open them again while the save waited, and ended.
TEST_F(TrocaSessaoTest, AYearOrSlotKeptOutByAnotherStationsSaveLeavesTheProgramWhereItWas) {
    struct Caso {
        const char* nome;
        void (*seleciona)(Sessao&, int);
        int comando;
        std::string retorno;
        long indice;
        ArquivosRetidos::Arquivo arquivo;
        int moedaRetida;  // the slot of the station's files that hold it
    };
    const Caso casos[] = {
        {"outro ano, o arquivo gerencial", SelecionaPeriodo, 2, "05/2025-007", 0, ArquivosRetidos::Arquivo::Gerencial, 0},
        {"outra moeda, o seu plano", SelecionaMoeda, 3, "US$\xC2\xAF" "Dólar", 1, ArquivosRetidos::Arquivo::Plano, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        GravaPreferencias("03/2024-007");  // an earlier case saved another
        Comeca();
        // the other year's or slot's files made once
        Responde(c.retorno, c.indice);
        c.seleciona(*sessao, c.comando);
        ASSERT_TRUE(servicos.mensagens.chamadas.empty());
        if (c.comando == 2) Responde("03/2024-007");
        else Responde("R$\xC2\xAF" "Real", 0);
        c.seleciona(*sessao, c.comando);
        ASSERT_EQ(sessao->ChaveSessao(), "03/2024-007");
        ASSERT_EQ(sessao->MoedaAtual, 0);
        Sessao como;
        como.PastaRaiz = sessao->PastaRaiz;
        como.PastaDados = sessao->PastaDados;
        como.PastaPrograma = sessao->PastaPrograma;
        como.FonteAtual = 7;
        como.AnoAtual = 2024;
        como.MoedaAtual = c.moedaRetida;
        como.MesAtual = 3;
        const std::unique_ptr<ArquivosRetidos> retidos = Retidos(como, c.arquivo);
        ASSERT_TRUE(retidos);
        auto diario = sessao->Fonte.BancoLancamentos;
        Responde(c.retorno, c.indice);
        const Troca t = TrocaRetida(*retidos, [&] { c.seleciona(*sessao, c.comando); });
        EXPECT_FALSE(t.encerrou) << "the program ended";
        EXPECT_EQ(t.textos, std::vector<std::string>{kTextoLeituraRecusada});
        EXPECT_EQ(sessao->ChaveSessao(), "03/2024-007");
        EXPECT_EQ(sessao->AnoAtual, 2024);
        EXPECT_EQ(sessao->MesAtual, 3);
        EXPECT_EQ(sessao->UltimoDiaPeriodo, "31/03/2024");
        EXPECT_EQ(sessao->MoedaAtual, 0);
        EXPECT_EQ(sessao->TextosMoeda[0], "R$");
        EXPECT_EQ(ChaveSalva(), "\"03/2024-007\"");
        EXPECT_FALSE(janela->Chamou("DefineBarraStatus"));
        EXPECT_TRUE(fs::exists(EmUso()));
        EXPECT_EQ(sessao->Fonte.BancoLancamentos, diario) << "the old year's journal was let go";
        // the year and slot it had, open and readable
        ASSERT_TRUE(sessao->Fonte.TabPlano && sessao->Fonte.TabCentros && sessao->Fonte.TabLancamentos);
        EXPECT_FALSE(sessao->Fonte.TabPlano->Vazia());
        EXPECT_FALSE(sessao->Fonte.TabCentros->Vazia());
        sessao->Fonte.TabLancamentos->Vazia();
        sessao->Conexao->LiberaLeituras();

        // Tried again, the change goes through.
        servicos.mensagens.Limpa();
        Responde(c.retorno, c.indice);
        c.seleciona(*sessao, c.comando);
        EXPECT_TRUE(servicos.mensagens.chamadas.empty());
        EXPECT_EQ(sessao->AnoAtual, c.comando == 2 ? 2025 : 2024);
        EXPECT_EQ(sessao->MoedaAtual, c.comando == 3 ? 1 : 0);
        EXPECT_NE(sessao->Fonte.BancoLancamentos, diario);
        EXPECT_EQ(ChaveSalva(), c.comando == 2 ? "\"05/2025-007\"" : "\"03/2024-007\"");
        TearDown();
    }
}

TEST_F(TrocaSessaoTest, AnotherMonthOfTheSameYearKeepsTheDatabases) {
    Comeca();
    auto diario = sessao->Fonte.BancoLancamentos;
    Responde("05/2024-007");
    SelecionaPeriodo(*sessao, 2);
    EXPECT_TRUE(janela->Chamou("UnloadTudo"));
    EXPECT_EQ(sessao->Fonte.BancoLancamentos, diario);
    EXPECT_EQ(sessao->MesAtual, 5);
    EXPECT_EQ(sessao->UltimoDiaPeriodo, "31/05/2024");
    EXPECT_EQ(janela->paineis[4], "05/2024");
    EXPECT_EQ(ChaveSalva(), "\"05/2024-007\"");
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
}

TEST_F(TrocaSessaoTest, AnotherYearOpensItsDatabases) {
    Comeca();
    Responde("02/2023-007");
    SelecionaPeriodo(*sessao, 2);
    EXPECT_EQ(sessao->AnoAtual, 2023);
    EXPECT_EQ(sessao->DiasMesAtual, 28);
    EXPECT_TRUE(fs::exists(raiz.Dados() / "Fonte007" / "L_0_2023.Mdb"));
    EXPECT_EQ(ChaveSalva(), "\"02/2023-007\"");
}

// Each year keeps its own sums-pending mark: a year switched to reads its own, and a year left
// pending warns (naming it) as it opens again.
TEST_F(TrocaSessaoTest, EachYearReadsItsOwnSumsPendingMark) {
    SomaPendenteAntiga(7);
    Comeca();
    ASSERT_TRUE(sessao->SomatoriaPendente);
    Responde("02/2023-007");
    SelecionaPeriodo(*sessao, 2);
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
    Responde("03/2024-007");
    SelecionaPeriodo(*sessao, 2);
    EXPECT_TRUE(sessao->SomatoriaPendente);
    ASSERT_EQ(servicos.mensagens.Numeros(), std::vector<int>{157});
    EXPECT_NE(servicos.mensagens.chamadas[0].texto.find("sintéticas de 2024 está"), std::string::npos);
}

// A year whose journal cannot be opened (a folder where the file goes): the opener tells it, and the
// session stays on its year, open and readable, its key as it was.
TEST_F(TrocaSessaoTest, AYearThatCannotOpenLeavesTheSessionOnItsYear) {
    Comeca();
    fs::create_directories(raiz.Dados() / "Fonte007" / "L_0_2023.Mdb");  // a folder where the file goes
    Responde("02/2023-007");
    const Troca t = Tenta([&] { SelecionaPeriodo(*sessao, 2); });
    EXPECT_FALSE(t.encerrou) << "the program ended";
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{21});
    EXPECT_EQ(sessao->MesAtual, 3);
    NoQueTinha();
}

TEST_F(TrocaSessaoTest, ConsultationRightKeepsThePeriod) {
    Comeca(Com(2, 'C'));
    Responde("05/2024-007");
    SelecionaPeriodo(*sessao, 2);
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{153});
    EXPECT_EQ(sessao->PeriodoAtual, "03/2024");
    EXPECT_FALSE(janela->Chamou("UnloadTudo"));
}

TEST_F(TrocaSessaoTest, PadlocksOfTheActiveMonthCloseTheWindows) {
    struct Caso {
        const char* nome;
        int ano;
        const char* retorno;
        bool fecha;
    } casos[] = {
        {"mês ativo fechado no seletor", 2024, "", true},
        {"o mesmo período", 2024, "03/2024-007", true},
        {"mês de outro ano", 2023, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Comeca();
        MarcaMes(2024, 3, false);  // an earlier case may have closed it
        janela->seletor = [&](Seletor) {
            MarcaMes(c.ano, 3, true);  // leaves the flags of that year in the session
            sessao->RetornoSelecao = c.retorno;
        };
        SelecionaPeriodo(*sessao, 2);
        EXPECT_EQ(janela->Chamou("UnloadTudo"), c.fecha);
        EXPECT_EQ(sessao->MesesFechados[3], c.ano == 2024);  // the session year's flags again
        EXPECT_EQ(sessao->PeriodoAtual, "03/2024");
        TearDown();
    }
}

TEST_F(TrocaSessaoTest, AfterClosingToolFollowsTheNewMonth) {
    Comeca();
    janela->seletor = [&](Seletor) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.AddNew();
        t.Define("Mês", db::Valor(5));
        t.Define("Dia", db::Valor(31));
        t.Define("Lote", db::Valor(992));
        t.Update();
        sessao->RetornoSelecao = "05/2024-007";
    };
    EXPECT_FALSE(sessao->FerramentasPrincipal->Habilitada("ID_056"));
    SelecionaPeriodo(*sessao, 2);
    EXPECT_TRUE(sessao->FerramentasPrincipal->Habilitada("ID_056"));
}

TEST_F(TrocaSessaoTest, CurrencySlot) {
    Comeca();
    Responde("R$\xC2\xAF" "Real", 0);
    SelecionaMoeda(*sessao, 3);
    EXPECT_FALSE(janela->Chamou("UnloadTudo"));

    // The windows unloaded may clear the hand-over values: the pick survives.
    janela->aoUnload = [&] {
        sessao->RetornoSelecao.clear();
        sessao->IndiceSelecao = 0;
    };
    Responde("US$\xC2\xAF" "Dólar", 1);
    SelecionaMoeda(*sessao, 3);
    EXPECT_TRUE(janela->Chamou("UnloadTudo"));
    EXPECT_EQ(sessao->MoedaAtual, 1);
    EXPECT_EQ(sessao->IndiceSelecao, 1);
    EXPECT_EQ(janela->paineis[3], "Moeda 1 : US$");
    EXPECT_TRUE(fs::exists(raiz.Dados() / "Fonte007" / "L_1_2024.Mdb"));
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
}

TEST_F(TrocaSessaoTest, ConsultationRightKeepsTheSlot) {
    Comeca(Com(3, 'C'));
    Responde("US$\xC2\xAF" "Dólar", 1);
    SelecionaMoeda(*sessao, 3);
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{153});
    EXPECT_EQ(sessao->MoedaAtual, 0);
}

}  // namespace
}  // namespace ledra::teste
