#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "platform/JanelaEsperaGravacao.h"
#include "platform/Sessao.h"
#include "platform/db/BancoSeguro.h"
#include "platform/db/Db.h"
#include "platform/db/DiarioPendente.h"
#include "platform/db/Transacao.h"
#include "platform/db_Apoio.h"
#include "support/ArquivosRetidos.h"
#include "support/DiscoRecusado.h"
#include "support/EmpresaTeste.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

namespace fs = std::filesystem;
using db::Valor;
using teste::EmpresaTeste;

fs::path Normal(const fs::path& p) { return p.lexically_normal(); }

// The engine's schema name of an attached database, taken from its qualified table names.
std::string Esquema(const db::Banco& b) {
    const std::string q = b.NomeQualificado("x");
    return q.substr(1, q.find('"', 1) - 1);
}

struct IndiceArquivo {
    std::vector<std::string> campos;
    bool unico;
};

std::vector<IndiceArquivo> IndicesNoArquivo(db::Conexao& con, const db::Banco& b, const std::string& tabela) {
    std::vector<IndiceArquivo> r;
    const std::string esquema = Esquema(b);
    for (auto& l : con.Executa("SELECT name, \"unique\" FROM pragma_index_list(?1, ?2)", {tabela, esquema})) {
        IndiceArquivo ix{{}, l[1].ComoLong() != 0};
        for (auto& c : con.Executa("SELECT name FROM pragma_index_info(?1, ?2) ORDER BY seqno",
                                   {l[0].ComoTexto(), esquema}))
            ix.campos.push_back(c[0].ComoTexto());
        r.push_back(std::move(ix));
    }
    return r;
}

// The sixteen company recordsets in the order of their opening.
std::vector<TabelaPtr> RecordsetsFonte(const ConjuntoFonte& f) {
    return {f.TabCentros,  f.TabDescricoes,        f.TabHistoricos, f.TabLancaPad,  f.TabCentrosPad, f.TabCentrosCta,
            f.TabLalur,    f.TabPeriodos,          f.TabParticipa,  f.TabPlano,     f.TabSaldosCentro,
            f.TabLancamentos, f.TabCentrosLancamento, f.TabCapaLote, f.TabRascunho, f.TabCentroRas};
}

int RecordsetsAbertos(const ConjuntoFonte& f) {
    int n = 0;
    for (const TabelaPtr& t : RecordsetsFonte(f)) {
        if (!t || !t->Aberta()) break;
        ++n;
    }
    return n;
}

// `corpo` in a child process, on a session of its own on company `empresa` and year `ano` (the
// general set open, and the company's files too with `abreFonte`) with no byte allowed to be
// written: the child's exit status.
int NoFilhoSemEscrita(const teste::RaizTemporaria& raiz, int empresa, int ano, bool abreFonte,
                      const std::function<int(Sessao&)>& corpo) {
    Sessao s;
    teste::ServicosTeste sv;
    return teste::EmFilhoSemEscrita(
        [&] {
            teste::PreparaSessao(s, raiz, sv);
            s.FonteAtual = empresa;
            s.AnoAtual = ano;
            return AbreGeral(s, false) && (!abreFonte || AbreFonte(s, true));
        },
        [&] { return corpo(s); });
}

TEST(NomesBancos, CompanyFolderAndYearFiles) {
    struct Caso {
        int empresa, moeda, ano;
        const char *pasta, *plano, *lancamentos;
    } casos[] = {
        {7, 0, 2012, "Fonte007", "P_0_2012.Mdb", "L_0_2012.Mdb"},
        {123, 9, 2013, "Fonte123", "P_9_2013.Mdb", "L_9_2013.Mdb"},
    };
    Sessao s;
    s.PastaDados = "/nao/existe/Ledra/";
    for (const Caso& c : casos) {
        EXPECT_EQ(PastaEmpresa(s, c.empresa), fs::path("/nao/existe/Ledra/") / c.pasta);
        EXPECT_EQ(NomeBancoAno("P_", c.moeda, c.ano), c.plano);
        EXPECT_EQ(NomeBancoAno("L_", c.moeda, c.ano), c.lancamentos);
    }
}

TEST_F(EmpresaTeste, NewCompanyGetsItsFolderEveryTableAndIndexAndTheDefaultRecords) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
    EXPECT_TRUE(servicos.erros.registros.empty());
    EXPECT_EQ(RecordsetsAbertos(sessao->Fonte), 16);
    const fs::path pasta = raiz.Dados() / "Fonte007";

    // The default records: the root account, the two centres, the cover of batch 0 of March.
    db::Tabela& plano = *sessao->Fonte.TabPlano;
    plano.MoveFirst();
    EXPECT_EQ(plano.Campo(campos::Plano::Codigo), Valor(1));
    EXPECT_EQ(plano.Campo(campos::Plano::Reduzido).ComoTexto(), "10000");
    EXPECT_EQ(plano.Campo(campos::Plano::Conta).ComoTexto(), "1");
    EXPECT_EQ(plano.Campo(campos::Plano::Descricao).ComoTexto(), "ATIVO");
    plano.MoveNext();
    EXPECT_TRUE(plano.Eof());

    db::Tabela& centros = *sessao->Fonte.TabCentros;
    centros.Seek("=", {"00"});
    ASSERT_FALSE(centros.NoMatch());
    EXPECT_EQ(centros.Campo(campos::Centros::Descricao).ComoTexto(), teste::kNomeEmpresaTeste);
    centros.Seek("=", {"00.000"});
    ASSERT_FALSE(centros.NoMatch());
    EXPECT_EQ(centros.Campo(campos::Centros::Descricao).ComoTexto(), "Ajuste na distribuição de contas.");

    db::Tabela& capas = *sessao->Fonte.TabCapaLote;
    capas.Seek("=", {3, 0});
    ASSERT_FALSE(capas.NoMatch());
    EXPECT_EQ(capas.Campo(campos::CapaLote::Descricao).ComoTexto(), "Lançamentos do mês de Março/2012");

    // Every table and index in its own file, checked from outside the session.
    FechaTudo();
    struct Arquivo {
        fs::path caminho;
        std::vector<int> catalogos;
    } arquivos[] = {
        {raiz.Raiz() / "Geral" / "GeralDbe.Mdb", {1, 4, 5}},
        {raiz.Dados() / "Basico" / "LedraDbe.Mdb", {6, 7, 8, 23, 27}},
        {pasta / "LedraGer.Mdb", {9, 10, 11, 12, 13, 20, 22, 25, 26}},
        {pasta / "P_0_2012.Mdb", {14, 15}},
        {pasta / "L_0_2012.Mdb", {16, 17, 18, 19, 21}},
    };
    db::Conexao con(raiz.Base());
    for (const Arquivo& a : arquivos) {
        SCOPED_TRACE(a.caminho.string());
        ASSERT_TRUE(fs::is_regular_file(a.caminho));
        auto banco = con.AbreBanco(a.caminho, false);
        EXPECT_EQ(banco->ContaTabelas(), static_cast<int>(a.catalogos.size()));
        for (int cat : a.catalogos) {
            const db::DefTabela& def = *db::CatalogoTabelas(cat);
            SCOPED_TRACE(def.nome);
            ASSERT_TRUE(banco->ExisteTabela(def.nome));
            EXPECT_EQ(banco->ContaColunas(def.nome), static_cast<int>(def.campos.size()));
            const auto existentes = IndicesNoArquivo(con, *banco, def.nome);
            for (const db::DefIndice& di : def.indices) {
                const bool contador = di.campos.size() == 1 && def.campos[static_cast<size_t>(
                                                                    db::PosicaoCampo(def, di.campos[0]))].contador;
                if (contador) continue;  // the counter is the table's own key
                bool achou = false;
                for (const IndiceArquivo& e : existentes)
                    achou = achou || (e.campos == di.campos && e.unico == (di.unico || di.primario));
                EXPECT_TRUE(achou) << di.nome;
            }
        }
    }
}

TEST_F(EmpresaTeste, CompanyFolderIsFoundWhateverItsCase) {
    fs::create_directories(raiz.Dados() / "FONTE007");
    ASSERT_TRUE(AbreFonte(*sessao, false));
    EXPECT_TRUE(fs::exists(raiz.Dados() / "FONTE007" / "LedraGer.Mdb"));
    EXPECT_FALSE(fs::exists(raiz.Dados() / "Fonte007"));
}

TEST_F(EmpresaTeste, MissingDataFoldersGiveMessage21AndAreNotMade) {
    struct Caso {
        fs::path pasta;
        fs::path arquivo;
        bool geralAberto;
    } casos[] = {
        {raiz.Raiz() / "Geral", raiz.Raiz() / "Geral" / "GeralDbe.Mdb", false},
        {raiz.Dados() / "Basico", raiz.Dados() / "Basico" / "LedraDbe.Mdb", true},
        {raiz.Dados(), raiz.Dados() / "Basico" / "LedraDbe.Mdb", true},
    };
    FechaTudo();
    const fs::path guarda = raiz.Base() / "guarda";
    fs::copy(raiz.Raiz(), guarda, fs::copy_options::recursive);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta.string());
        fs::remove_all(raiz.Raiz());
        fs::copy(guarda, raiz.Raiz(), fs::copy_options::recursive);
        fs::remove_all(c.pasta);
        servicos.mensagens.Limpa();

        EXPECT_FALSE(AbreGeral(*sessao, false));
        ASSERT_EQ(servicos.mensagens.Numeros(), std::vector<int>{21});
        EXPECT_EQ(Normal(servicos.mensagens.chamadas[0].textos.at(0)), Normal(c.arquivo));
        EXPECT_FALSE(fs::exists(c.pasta));
        EXPECT_EQ(sessao->BancoGeral && sessao->BancoGeral->Aberto(), c.geralAberto);
        EXPECT_EQ(sessao->TabMoedas != nullptr, c.geralAberto);
        FechaTudo();
    }
}

TEST_F(EmpresaTeste, MissingProductFolderStopsTheCompanyWithMessage21) {
    FechaFonte(*sessao);
    fs::remove_all(raiz.Dados());
    EXPECT_FALSE(AbreFonte(*sessao, false));
    ASSERT_EQ(servicos.mensagens.Numeros(), std::vector<int>{21});
    EXPECT_EQ(Normal(servicos.mensagens.chamadas[0].textos.at(0)),
              Normal(raiz.Dados() / "Fonte007" / "LedraGer.Mdb"));
    EXPECT_FALSE(fs::exists(raiz.Dados()));
}

// A company file that is not a database, or a table with fewer fields than its structure, stops
// the opening at that file or table; what was opened before stays open, and the file is left
// as it was.
TEST_F(EmpresaTeste, FailedOpeningLeavesOpenWhatItOpenedAndTheFileUntouched) {
    struct Caso {
        const char* arquivo;
        const char* tabelaCurta;  // nullptr: the file is not a database
        int mensagem;
        const char* texto;        // the table's name; nullptr: the file's path
        int abertos;              // of the sixteen recordsets, in opening order
    } casos[] = {
        {"LedraGer.Mdb", nullptr, 21, nullptr, 0},
        {"P_0_2012.Mdb", nullptr, 21, nullptr, 9},
        {"L_0_2012.Mdb", nullptr, 21, nullptr, 11},
        {"LedraGer.Mdb", "Lalur", 22, "Lalur", 6},
        {"L_0_2012.Mdb", "CapaLote", 22, "CapaLote", 13},
    };
    const fs::path pasta = raiz.Dados() / "Fonte007";
    const std::string estranho = "Isto não é um banco de dados.\r\n";
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.arquivo) + " " + (c.tabelaCurta ? c.tabelaCurta : ""));
        FechaFonte(*sessao);
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        const fs::path arquivo = pasta / c.arquivo;
        if (c.tabelaCurta) {
            db::Conexao outra(raiz.Base());
            db::DefTabela curta;
            curta.nome = c.tabelaCurta;
            curta.campos = {{"A", db::TipoCampo::Long}, {"B", db::TipoCampo::Text, 10}};
            outra.AbreBanco(arquivo, false)->AbreTabela(curta);
        } else {
            teste::RaizTemporaria::GravaBytes(arquivo, estranho);
        }
        servicos.mensagens.Limpa();

        EXPECT_FALSE(AbreFonte(*sessao, false));
        ASSERT_EQ(servicos.mensagens.Numeros(), std::vector<int>{c.mensagem});
        const std::string& texto = servicos.mensagens.chamadas[0].textos.at(0);
        if (c.texto)
            EXPECT_EQ(texto, c.texto);
        else
            EXPECT_EQ(Normal(texto), Normal(arquivo));
        EXPECT_EQ(RecordsetsAbertos(sessao->Fonte), c.abertos);
        const auto todos = RecordsetsFonte(sessao->Fonte);
        for (size_t i = static_cast<size_t>(c.abertos); i < todos.size(); ++i) EXPECT_FALSE(todos[i]) << i;
        if (c.tabelaCurta) {
            const BancoPtr& banco = c.abertos < 9 ? sessao->Fonte.BancoFonte : sessao->Fonte.BancoLancamentos;
            EXPECT_EQ(banco->ContaColunas(c.tabelaCurta), 2);
        } else {
            EXPECT_EQ(teste::RaizTemporaria::LeBytes(arquivo), estranho);
        }
        EXPECT_TRUE(servicos.erros.registros.empty());
    }
}

// An existing file of 0 bytes, or one holding none of the tables of its kind, is a damaged file,
// not a new one: message 21 with its path, and the file is left as it was (no fresh tables in it).
// A file holding one table of its kind gets the missing ones.
TEST_F(EmpresaTeste, EmptyOrForeignFileIsRefusedNotTakenForANewOne) {
    const fs::path fonte = raiz.Dados() / "Fonte007";
    struct Caso {
        fs::path arquivo;
        bool geralAberto;  // the general database's tables stay open (the failure came after them)
    } casos[] = {
        {raiz.Raiz() / "Geral" / "GeralDbe.Mdb", false},
        {raiz.Dados() / "Basico" / "LedraDbe.Mdb", true},
        {fonte / "LedraGer.Mdb", true},
        {fonte / "P_0_2012.Mdb", true},
        {fonte / "L_0_2012.Mdb", true},
    };
    ASSERT_TRUE(AbreFonte(*sessao, false));
    FechaTudo();
    const fs::path guarda = raiz.Base() / "guarda";
    fs::copy(raiz.Raiz(), guarda, fs::copy_options::recursive);
    for (const Caso& c : casos) {
        for (const bool estranha : {false, true}) {
            SCOPED_TRACE(c.arquivo.filename().string() + (estranha ? " foreign table" : " 0 bytes"));
            fs::remove_all(raiz.Raiz());
            fs::copy(guarda, raiz.Raiz(), fs::copy_options::recursive);
            db::ApagaBanco(c.arquivo);
            if (estranha) {
                db::Conexao outra(raiz.Base());
                outra.AbreBanco(c.arquivo, false)->AbreTabela(db::DefTabela{0, "Outra", {{"A", db::TipoCampo::Long}}, {}, "as linhas de outra tabela"});
            } else {
                teste::RaizTemporaria::GravaBytes(c.arquivo, "");
            }
            const std::string antes = teste::RaizTemporaria::LeBytes(c.arquivo);
            servicos.mensagens.Limpa();

            const bool aberta = AbreGeral(*sessao, false) && AbreFonte(*sessao, false);
            EXPECT_FALSE(aberta);
            ASSERT_EQ(servicos.mensagens.Numeros(), std::vector<int>{21});
            EXPECT_EQ(Normal(servicos.mensagens.chamadas[0].textos.at(0)), Normal(c.arquivo));
            EXPECT_EQ(teste::RaizTemporaria::LeBytes(c.arquivo), antes);
            EXPECT_EQ(sessao->TabMoedas != nullptr, c.geralAberto);
            EXPECT_TRUE(servicos.erros.registros.empty());
            FechaTudo();
        }
    }

    // One table of its kind is enough: the others are made beside it.
    fs::remove_all(raiz.Raiz());
    fs::copy(guarda, raiz.Raiz(), fs::copy_options::recursive);
    db::ApagaBanco(fonte / "P_0_2012.Mdb");
    {
        db::Conexao outra(raiz.Base());
        outra.AbreBanco(fonte / "P_0_2012.Mdb", false)->AbreTabela(db::CAT_PLANO, "Plano");
    }
    ReabreGeral();
    EXPECT_TRUE(AbreFonte(*sessao, false));
    EXPECT_TRUE(sessao->Fonte.BancoPlano->ExisteTabela("Centros"));
}

// A shared opening refused because another station holds the company for itself says the company
// is in use (216), not that a file could not be opened (21).
// A currency slot opened as a destination for the first time and cut short in its first write
// (here no byte may be written, as a full disk or a kill there would leave it) leaves a slot the
// opening takes, never files it refuses (21).
TEST_F(EmpresaTeste, ADestinationSlotCutShortInItsFirstWriteStillOpens) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    FechaTudo();
    ASSERT_EQ(NoFilhoSemEscrita(raiz, 7, 2012, true,
                                [](Sessao& s) {
                                    AbreDestinoMoeda(s, 1, true);
                                    return 0;
                                }),
              0);
    ReabreGeral();
    servicos.mensagens.Limpa();
    sessao->MoedaAtual = 1;
    EXPECT_TRUE(AbreFonte(*sessao, false));
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{});
}

// A company's or a year's first opening cut short in its first write (here no byte may be
// written, as a full disk or a kill there would leave it): the chart's write of a year without
// files, the journal file's of a year whose chart is there, the management file's of a new
// company. Afterwards each opens as a new one does, with nothing left under another name.
TEST_F(EmpresaTeste, AFirstOpeningCutShortInItsFirstWriteLeavesACompanyAndYearThatOpen) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    struct Caso {
        const char* nome;
        int empresa, ano;
        std::function<void()> prepara;
    } casos[] = {
        {"ano sem arquivos", 7, 2013, [] {}},
        {"diário do ano", 7, 2014,
         [&] {
             sessao->AnoAtual = 2014;
             ASSERT_TRUE(AbreFonte(*sessao, false));
             FechaFonte(*sessao);
             db::ApagaBanco(raiz.Dados() / "Fonte007" / "L_0_2014.Mdb");
         }},
        {"empresa nova", 9, 2012, [] {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        FechaTudo();
        ASSERT_EQ(NoFilhoSemEscrita(raiz, c.empresa, c.ano, false, [](Sessao& s) { return AbreFonte(s, false) ? 2 : 0; }),
                  0)
            << "the child's opening wrote nothing";
        ReabreGeral();
        servicos.mensagens.Limpa();
        sessao->FonteAtual = c.empresa;
        sessao->AnoAtual = c.ano;
        EXPECT_TRUE(AbreFonte(*sessao, false));
        EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{});
        EXPECT_EQ(RecordsetsAbertos(sessao->Fonte), 16);
        for (const auto& e : fs::directory_iterator(PastaEmpresa(*sessao, c.empresa)))
            EXPECT_EQ(e.path().filename().string().find(".novo"), std::string::npos) << e.path();
        FechaFonte(*sessao);
    }
}

// What an earlier first write cut short left. Beside a whole file, a file under another name
// (the name earlier versions used, or one of a station's own) goes at the next opening, with its
// journal and lock, unless a station holds it (it is making it now); a file of another name
// stays. A file of 0 bytes beside the journal of its own first write is taken for a missing one;
// beside a journal of a file that had pages it is a damaged file (21), not made anew.
TEST_F(EmpresaTeste, WhatAFirstWriteCutShortLeftIsTakenAwayOrRefused) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    FechaTudo();
    const fs::path pasta = raiz.Dados() / "Fonte007";
    using teste::RaizTemporaria;
    const std::vector<std::string> sobras{"P_0_2012.Mdb.novo", "P_0_2012.Mdb.novo-journal",
                                          "LedraGer.Mdb.novo-ESTACAO_2-99999-3", "LedraGer.Mdb.novo-ESTACAO_2-99999-3.lock",
                                          "L_0_2012.Mdb.novo-ESTACAO_2-99999-4-journal"};
    const std::vector<std::string> ficam{"L_0_2012.Mdb.novo-ESTACAO_3-12345-1", "P_0_2012.Mdb.novo-copia"};
    for (const auto& nome : sobras) RaizTemporaria::GravaBytes(pasta / nome, "restos");
    for (const auto& nome : ficam) RaizTemporaria::GravaBytes(pasta / nome, "restos");
    {
        db::Conexao outra(raiz.Base());
        db::SeguraBanco(outra, pasta / ficam[0]);
        ReabreGeral();
        servicos.mensagens.Limpa();
        EXPECT_TRUE(AbreFonte(*sessao, false));
        EXPECT_TRUE(servicos.mensagens.chamadas.empty());
        for (const auto& nome : sobras) EXPECT_FALSE(fs::exists(pasta / nome)) << nome;
        for (const auto& nome : ficam) EXPECT_TRUE(fs::exists(pasta / nome)) << nome;
        db::SoltaBanco(outra, pasta / ficam[0]);
    }

    // A journal's header: the magic number, the record count, the checksum's seed and the pages
    // the database had when the write began, then the sector and page sizes.
    auto cabecalho = [](unsigned paginas) {
        std::string h("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
        for (unsigned v : {0u, 7u, paginas, 512u, 4096u})
            for (int b = 3; b >= 0; --b) h += static_cast<char>((v >> (8 * b)) & 0xff);
        return h + std::string(512 - h.size(), '\0');
    };
    struct Caso {
        const char* nome;
        std::string diario;
        bool abre;
    } casos[] = {
        {"diário sem cabeçalho", "", true},
        {"diário da primeira escrita", cabecalho(0), true},
        {"diário de um arquivo com páginas", cabecalho(3), false},
    };
    int ano = 2015;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FechaFonte(*sessao);
        sessao->AnoAtual = ++ano;
        const fs::path plano = pasta / ("P_0_" + std::to_string(ano) + ".Mdb");
        RaizTemporaria::GravaBytes(plano, "");
        RaizTemporaria::GravaBytes(fs::path(plano.string() + "-journal"), c.diario);
        servicos.mensagens.Limpa();
        EXPECT_EQ(AbreFonte(*sessao, false), c.abre);
        if (c.abre) {
            EXPECT_TRUE(servicos.mensagens.chamadas.empty());
            EXPECT_EQ(RecordsetsAbertos(sessao->Fonte), 16);
        } else {
            EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{21});
            EXPECT_EQ(fs::file_size(plano), 0u);
        }
    }
}

// The rename that gives a made file its own name never replaces one that is there: the file found
// under the name stays byte for byte, and the made one keeps its other name.
TEST(NomeSemSubstituir, AFileUnderTheNameStaysAsItWas) {
    teste::RaizTemporaria raiz;
    const fs::path feito = raiz.Base() / "P_0_2013.Mdb.novo-X-1-1", nome = raiz.Base() / "P_0_2013.Mdb";
    teste::RaizTemporaria::GravaBytes(feito, "feito aqui");
    teste::RaizTemporaria::GravaBytes(nome, "feito pela outra estação");
    EXPECT_FALSE(DaNomeSemSubstituir(feito, nome));
    EXPECT_EQ(teste::RaizTemporaria::LeBytes(nome), "feito pela outra estação");
    EXPECT_EQ(teste::RaizTemporaria::LeBytes(feito), "feito aqui");
    // with the name free, the file takes it
    fs::remove(nome);
    EXPECT_TRUE(DaNomeSemSubstituir(feito, nome));
    EXPECT_EQ(teste::RaizTemporaria::LeBytes(nome), "feito aqui");
    EXPECT_FALSE(fs::exists(feito));
}

// Another station (a child process) that opens the same new year at once: it holds the name of the
// year's chart file (an exclusive lock on the name's lock file, as a making holds it), and after
// `ms` milliseconds makes the file there (made under another name with a connection of its own, a
// table "Marca" beside the chart's, then renamed) or not; then it lets the name go, or, with
// `mantemAberto`, turns its hold into a shared lock, as its own opening of the file keeps it. It
// ends when killed.
struct OutraFazAno {
    pid_t filho = -1;
    OutraFazAno(const fs::path& base, const fs::path& arquivo, int ms, bool faz, bool mantemAberto) {
        int canal[2];
        if (::pipe(canal) != 0) throw std::runtime_error("pipe");
        filho = ::fork();
        if (filho == 0) {
            ::close(canal[0]);
            try {
                const int trava = ::open((arquivo.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
                if (trava < 0 || ::flock(trava, LOCK_EX | LOCK_NB) != 0) ::_exit(4);
                const char c = 'P';
                if (::write(canal[1], &c, 1) != 1) ::_exit(2);
                ::usleep(static_cast<useconds_t>(ms) * 1000);
                if (faz) {
                    const fs::path outroNome = arquivo.string() + ".outra";
                    {
                        db::Conexao outra(base);
                        auto banco = outra.AbreBanco(outroNome, true);
                        banco->AbreTabela(db::CAT_PLANO, "Plano")->Fecha();
                        banco->AbreTabela(db::CAT_SALDOCENTROS, "Centros")->Fecha();
                        outra.Executa("CREATE TABLE " + banco->NomeQualificado("Marca") + " (x)");
                        banco->Fecha();
                    }
                    fs::rename(outroNome, arquivo);
                    fs::remove(outroNome.string() + ".lock");
                }
                if (mantemAberto) {
                    if (::flock(trava, LOCK_SH | LOCK_NB) != 0) ::_exit(5);
                } else {
                    ::close(trava);
                }
                for (;;) ::pause();
            } catch (...) {
            }
            ::_exit(3);
        }
        ::close(canal[1]);
        char c = 0;
        if (::read(canal[0], &c, 1) != 1 || c != 'P') ADD_FAILURE() << "the other station did not hold the name";
        ::close(canal[0]);
    }
    ~OutraFazAno() {
        ::kill(filho, SIGKILL);
        int estado = 0;
        ::waitpid(filho, &estado, 0);
    }
};

// What a making of this station would have left under another name.
bool SobrouNovo(const fs::path& pasta) {
    for (const auto& e : fs::directory_iterator(pasta))
        if (e.path().filename().string().find(".novo") != std::string::npos) return true;
    return false;
}

// Two stations opening one new year at once: while the other holds the name of the year's chart
// file (it is making it), this station waits, and then opens the file the other made, whether the
// other let its name go or keeps the file open as its opening does: no 216, nothing made here.
TEST_F(EmpresaTeste, ANewYearTheOtherStationIsMakingIsWaitedForAndTaken) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    const fs::path pasta = raiz.Dados() / "Fonte007";
    for (const bool mantemAberto : {false, true}) {
        SCOPED_TRACE(mantemAberto ? "mantém aberto" : "solta");
        const int ano = mantemAberto ? 2014 : 2013;
        FechaTudo();
        OutraFazAno outra(raiz.Base(), pasta / ("P_0_" + std::to_string(ano) + ".Mdb"), 400, true, mantemAberto);
        ReabreGeral();
        servicos.mensagens.Limpa();
        sessao->AnoAtual = ano;
        EXPECT_TRUE(AbreFonte(*sessao, false));
        EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{});
        ASSERT_TRUE(sessao->Fonte.BancoPlano);
        EXPECT_TRUE(sessao->Fonte.BancoPlano->ExisteTabela("Marca")) << "the other station's file";
        EXPECT_FALSE(SobrouNovo(pasta));
        FechaFonte(*sessao);
    }
}

// What the hook at this station's rename does in the table below (one row at a time).
struct AoDarNome {
    static inline std::atomic<bool> armado{false};
    static inline std::function<void(const fs::path&)> acao;
    static void Gancho(const fs::path& arquivo) {
        if (armado.exchange(false) && acao) acao(arquivo);
    }
};

// Two stations opening one new year at once, at the moments where one station's hold or reads
// could refuse or hold up the other's opening:
// - another station takes the name of the chart file this station has just made exclusively for
//   100 ms, right after this station's rename (as a station waiting for the name took it before it
//   looked for the file): this station's opening of the file it made waits for the name and
//   opens, no message;
// - another station opens the same new year from that moment on, reading the chart file this
//   station has just made while this station makes the journal and seeds: both open, no message,
//   neither waiting out the engine's wait for the other's reads;
// - this station waits for the name while the other makes the file, renames it, lets the name go
//   and opens it shared without waiting, as its own opening does: this station takes the file
//   without ever holding the name (which would refuse the other's opening), no message.
TEST_F(EmpresaTeste, TwoStationsOpeningOneNewYearAtOnceNeitherRefusesNorHoldsUpTheOther) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    const fs::path pasta = raiz.Dados() / "Fonte007";
    DefineAposDarNome(&AoDarNome::Gancho);
    enum class Outra { TomaNome, AbreAno, FazEOlha };
    struct Caso {
        const char* nome;
        int ano;
        Outra outra;
    };
    for (const Caso& c : {Caso{"o nome tomado por 100 ms", 2015, Outra::TomaNome},
                          Caso{"a outra abre o ano", 2016, Outra::AbreAno},
                          Caso{"a outra faz o arquivo e o olha", 2017, Outra::FazEOlha}}) {
        SCOPED_TRACE(c.nome);
        Sessao outra;
        teste::ServicosTeste servicosOutra;
        teste::PreparaSessao(outra, raiz, servicosOutra);
        ASSERT_TRUE(AbreGeral(outra, false));
        outra.AnoAtual = c.ano;
        const std::string nomePlano = "P_0_" + std::to_string(c.ano) + ".Mdb";
        const fs::path plano = pasta / nomePlano;
        std::thread estacao;
        bool abriuOutra = false;
        int recusas = 0;
        AoDarNome::acao = [&](const fs::path& arquivo) {
            if (arquivo.filename() != nomePlano) {
                AoDarNome::armado = true;
                return;
            }
            if (c.outra == Outra::AbreAno) {
                estacao = std::thread([&] { abriuOutra = AbreFonte(outra, false); });
                return;
            }
            const int trava = ::open((arquivo.string() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
            if (trava < 0 || ::flock(trava, LOCK_EX | LOCK_NB) != 0) {
                ADD_FAILURE() << "the other station could not take the name";
                return;
            }
            estacao = std::thread([trava] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                ::close(trava);
            });
        };
        AoDarNome::armado = c.outra != Outra::FazEOlha;
        if (c.outra == Outra::FazEOlha) {
            // Many other files in the company's folder, so that each look for the file (which goes
            // through the folder for leftovers) lasts long enough to be seen from outside.
            for (int i = 0; i < 5000; ++i) std::ofstream(pasta / ("outro-" + std::to_string(i) + ".txt"));
            std::atomic<bool> segura{false};
            estacao = std::thread([&] {
                const int trava = ::open((plano.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
                if (trava < 0 || ::flock(trava, LOCK_EX | LOCK_NB) != 0) {
                    segura = true;
                    return;
                }
                segura = true;
                // Long enough for this station to be waiting for the name, however loaded the machine.
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                const fs::path outroNome = plano.string() + ".outra";
                {
                    db::Conexao con(raiz.Base());
                    auto banco = con.AbreBanco(outroNome, true);
                    banco->AbreTabela(db::CAT_PLANO, "Plano")->Fecha();
                    banco->AbreTabela(db::CAT_SALDOCENTROS, "Centros")->Fecha();
                    con.Executa("CREATE TABLE " + banco->NomeQualificado("Marca") + " (x)");
                    banco->Fecha();
                }
                fs::rename(outroNome, plano);
                fs::remove(outroNome.string() + ".lock");
                struct stat st {};
                ::fstat(trava, &st);
                ::close(trava);
                // While this station takes the file, the other watches the name: a hold of it would
                // refuse the other's own opening, which never waits. It watches through the
                // system's list of locks, so that its watch takes no lock that would refuse the
                // hold it looks for.
                char arquivoTrava[64];
                std::snprintf(arquivoTrava, sizeof arquivoTrava, " %02x:%02x:%lu ", major(st.st_dev), minor(st.st_dev),
                              static_cast<unsigned long>(st.st_ino));
                const std::string inode = arquivoTrava;
                const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
                while (std::chrono::steady_clock::now() < fim) {
                    std::ifstream locks("/proc/locks");
                    for (std::string linha; std::getline(locks, linha);)
                        if (linha.find("FLOCK") != std::string::npos && linha.find(" WRITE ") != std::string::npos &&
                            linha.find(inode) != std::string::npos)
                            ++recusas;
                }
            });
            while (!segura) std::this_thread::yield();
        }
        servicos.mensagens.Limpa();
        sessao->AnoAtual = c.ano;
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_TRUE(AbreFonte(*sessao, false));
        if (estacao.joinable()) estacao.join();
        const auto esperou = std::chrono::steady_clock::now() - inicio;
        AoDarNome::armado = false;
        if (c.outra == Outra::AbreAno) {
            // Neither opening left a read behind (neither session goes idle here): each station's
            // write into the three new files goes in at once.
            for (Sessao* x : {sessao.get(), &outra}) {
                SCOPED_TRACE(x == &outra ? "a outra grava" : "esta grava");
                const auto antes = std::chrono::steady_clock::now();
                EXPECT_EQ(db::teste::NumeroErro([&] {
                              db::Transacao t(*x->Conexao);
                              const std::pair<TabelaPtr, int> alvos[] = {
                                  {x->Fonte.TabPlano, campos::Plano::Descricao},
                                  {x->Fonte.TabCentros, campos::Centros::Descricao},
                                  {x->Fonte.TabCapaLote, campos::CapaLote::Descricao}};
                              for (const auto& [tabela, campo] : alvos) {
                                  tabela->MoveFirst();
                                  tabela->Edit();
                                  tabela->Define(campo, Valor(std::string(x == &outra ? "outra" : "esta")));
                                  tabela->Update();
                              }
                              t.Confirma();
                          }),
                          0);
                EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::milliseconds(2000));
            }
        }
        EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{});
        EXPECT_LT(esperou, std::chrono::milliseconds(db::kEsperaOutraEstacao - 1000));
        ASSERT_TRUE(sessao->Fonte.BancoPlano);
        EXPECT_FALSE(sessao->Fonte.TabPlano->Vazia()) << "seeded";
        if (c.outra == Outra::AbreAno) {
            EXPECT_TRUE(abriuOutra);
            EXPECT_EQ(servicosOutra.mensagens.Numeros(), std::vector<int>{});
            ASSERT_TRUE(outra.Fonte.TabPlano);
            EXPECT_EQ(outra.Fonte.TabPlano->RecordCount(), 1) << "seeded once";
        }
        if (c.outra == Outra::FazEOlha) {
            EXPECT_TRUE(sessao->Fonte.BancoPlano->ExisteTabela("Marca")) << "the other station's file";
            // A look for the file and a hold of its name cannot be one step: a look made just
            // before the other's rename is followed by a hold, let go as soon as the file is seen,
            // an instant the watch may catch once or twice. What must never be seen is the hold
            // kept through a look for leftovers, a walk of the whole folder (hundreds of sightings).
            EXPECT_LT(recusas, 20) << "this station held the name after the file was there";
        }
        EXPECT_FALSE(SobrouNovo(pasta));
        if (c.outra == Outra::FazEOlha)
            for (int i = 0; i < 5000; ++i) fs::remove(pasta / ("outro-" + std::to_string(i) + ".txt"));
        FechaFonte(outra);
        FechaGeral(outra);
        FechaFonte(*sessao);
    }
    DefineAposDarNome(nullptr);
}

// The name held by the other station: this station waits as a write waits for another station's,
// and says 216 only when the wait runs out, nothing of its own left anywhere. When the other lets
// the name go without a file, this station makes it.
TEST_F(EmpresaTeste, ANewYearsNameHeldPastTheWaitSays216AndOneLetGoEmptyIsMadeHere) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    const fs::path pasta = raiz.Dados() / "Fonte007", plano = pasta / "P_0_2013.Mdb";
    {
        FechaTudo();
        OutraFazAno outra(raiz.Base(), plano, 60000, false, false);
        ReabreGeral();
        servicos.mensagens.Limpa();
        sessao->AnoAtual = 2013;
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_FALSE(AbreFonte(*sessao, false));
        const auto esperou = std::chrono::steady_clock::now() - inicio;
        EXPECT_GE(esperou, std::chrono::milliseconds(db::kEsperaOutraEstacao - 200));
        EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{216});
        EXPECT_FALSE(fs::exists(plano));
        EXPECT_FALSE(SobrouNovo(pasta));
    }
    FechaTudo();
    {
        OutraFazAno outra(raiz.Base(), plano, 400, false, false);
        ReabreGeral();
        servicos.mensagens.Limpa();
        sessao->AnoAtual = 2013;
        EXPECT_TRUE(AbreFonte(*sessao, false));
        EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{});
        ASSERT_TRUE(sessao->Fonte.BancoPlano);
        EXPECT_FALSE(sessao->Fonte.BancoPlano->ExisteTabela("Marca"));
        EXPECT_FALSE(SobrouNovo(pasta));
    }
}

TEST_F(EmpresaTeste, SharedOpeningWhileAnotherHoldsTheCompanyAloneSays216) {
    Sessao outra;
    teste::ServicosTeste servicosOutra;
    teste::PreparaSessao(outra, raiz, servicosOutra);
    ASSERT_TRUE(AbreGeral(outra, false));
    ASSERT_TRUE(AbreFonte(outra, true));

    EXPECT_FALSE(AbreFonte(*sessao, false));
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{216});

    FechaFonte(outra);
    servicos.mensagens.Limpa();
    EXPECT_TRUE(AbreFonte(*sessao, false));
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
    FechaGeral(outra);
}

// Held alone, the company's padlocks can no longer change: the months another station closed
// after this session loaded its padlocks join them, so that a run checking them afterwards
// refuses. A month the other station opened stays closed here until they are loaded again.
TEST_F(EmpresaTeste, HeldAloneTheCompanyTakesThePadlocksClosedElsewhere) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    LeFechamento(*sessao, 7, 2012);
    sessao->MesesFechados[9] = true;
    sessao->Conexao->LiberaLeituras();
    teste::GravaMesesOutraEstacao(raiz, 7, 2012, 0, "NNNSNNNNNNNN");
    EXPECT_FALSE(sessao->MesesFechados[4]);
    ASSERT_TRUE(AbreFonteExclusiva(*sessao));
    EXPECT_TRUE(sessao->MesesFechados[4]);
    EXPECT_TRUE(sessao->MesesFechados[9]);
    for (int m : {1, 2, 3, 5, 6, 7, 8, 10, 11, 12}) EXPECT_FALSE(sessao->MesesFechados[static_cast<size_t>(m)]) << m;
    EXPECT_TRUE(ReabreFonte(*sessao));
}

TEST_F(EmpresaTeste, ClosingWhatIsNotOpenDoesNothing) {
    FechaFonte(*sessao);
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    FechaGeral(*sessao);
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
    EXPECT_TRUE(servicos.erros.registros.empty());
}

TEST_F(EmpresaTeste, ClosingAlsoClosesRecordsetsOthersOpenedOnTheDatabase) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    TabelaPtr trabalho = sessao->Fonte.BancoPlano->AbreTabela(db::CAT_PLANO, "PlanoTrabalho");
    FechaFonte(*sessao);
    EXPECT_FALSE(trabalho->Aberta());
    EXPECT_FALSE(sessao->Fonte.TabPlano);
}

// Another station keeps the company open shared: the exclusive opening is refused with 216 and
// the session goes on with the shared set; once the station has gone it succeeds.
TEST_F(EmpresaTeste, ExclusiveOpeningWhileAnotherStationHoldsTheCompany) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    FechaTudo();  // nothing of this process open across the fork
    {
        db::teste::Estacao outra([&] {
            auto* s = new Sessao();
            auto* sv = new teste::ServicosTeste();
            teste::PreparaSessao(*s, raiz, *sv);
            if (!AbreGeral(*s, false) || !AbreFonte(*s, false)) throw std::runtime_error("não abriu");
        });
        ASSERT_TRUE(outra.Pronto());
        ReabreGeral();
        ASSERT_TRUE(AbreFonte(*sessao, false));
        servicos.mensagens.Limpa();

        EXPECT_FALSE(AbreFonteExclusiva(*sessao));
        // Only the refusal: the company is in use, which is not a damaged database (no 21).
        EXPECT_EQ(servicos.mensagens.Numeros(), (std::vector<int>{216}));
        EXPECT_EQ(RecordsetsAbertos(sessao->Fonte), 16);
        EXPECT_FALSE(sessao->Fonte.BancoFonte->Exclusivo());

        outra.Termina();
        servicos.mensagens.Limpa();
        EXPECT_TRUE(AbreFonteExclusiva(*sessao));
        EXPECT_TRUE(servicos.mensagens.chamadas.empty());
        EXPECT_EQ(RecordsetsAbertos(sessao->Fonte), 16);
        for (const BancoPtr& b : {sessao->Fonte.BancoFonte, sessao->Fonte.BancoPlano, sessao->Fonte.BancoLancamentos})
            EXPECT_TRUE(b->Exclusivo());

        EXPECT_TRUE(ReabreFonte(*sessao));
        EXPECT_FALSE(sessao->Fonte.BancoPlano->Exclusivo());
    }
}

// "number text" of each message the session showed.
std::vector<std::string> Textos(const ServicoMensagensRoteiro& m) {
    std::vector<std::string> r;
    for (const auto& c : m.chamadas) r.push_back(std::to_string(c.numero) + " " + c.texto);
    return r;
}

// An exclusive process tried while two other stations hold the books (one reads the journal and
// keeps the read, the other's save waits at its commit behind it, keeping new reads out): refused
// with 216 alone, and the session stays on the company as it was, its files open shared and
// readable, never ended. Closing its files before it knew the company was not its alone, it could
// not open them again while the save waited, and the program ended. Once the others have gone, the
// session's own shared opening still keeps a station's exclusive opening out.
TEST_F(EmpresaTeste, AnExclusiveProcessRefusedWhileAnotherStationsSaveHoldsTheBooksLeavesTheSessionOnTheCompany) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    FechaTudo();  // nothing of this process open across the forks
    {
        teste::ArquivosRetidos retidos(*sessao, teste::ArquivosRetidos::Arquivo::Diario);
        ASSERT_TRUE(retidos.Prontas());
        ReabreGeral();
        ASSERT_TRUE(AbreFonte(*sessao, false));
        sessao->Conexao->LiberaLeituras();
        servicos.mensagens.Limpa();
        const BancoPtr plano = sessao->Fonte.BancoPlano, diario = sessao->Fonte.BancoLancamentos;

        ASSERT_TRUE(retidos.Retem());
        bool encerrou = false, aberta = true;
        try {
            aberta = AbreFonteExclusiva(*sessao);
        } catch (const SistemaEncerrado&) {
            encerrou = true;
        }
        if (sessao->Conexao) sessao->Conexao->LiberaLeituras();
        EXPECT_TRUE(retidos.Solta()) << "the save did not go in after the read";

        EXPECT_FALSE(encerrou) << "the program ended";
        EXPECT_FALSE(aberta);
        EXPECT_EQ(Textos(servicos.mensagens),
                  std::vector<std::string>{"216 A empresa está em uso por outra estação. Este processo precisa usá-la "
                                           "com exclusividade; tente novamente quando os outros usuários saírem."});
        EXPECT_TRUE(servicos.erros.registros.empty());
        // the same files, open shared, every recordset readable
        EXPECT_EQ(sessao->Fonte.BancoPlano, plano);
        EXPECT_EQ(sessao->Fonte.BancoLancamentos, diario);
        ASSERT_EQ(RecordsetsAbertos(sessao->Fonte), 16);
        for (const BancoPtr& b : {sessao->Fonte.BancoFonte, sessao->Fonte.BancoPlano, sessao->Fonte.BancoLancamentos})
            EXPECT_FALSE(b->Exclusivo());
        EXPECT_FALSE(sessao->Fonte.TabPlano->Vazia());
        EXPECT_FALSE(sessao->Fonte.TabCentros->Vazia());
        sessao->Fonte.TabLancamentos->Vazia();
        sessao->Conexao->LiberaLeituras();
    }
    // The other stations gone, each of this session's files, still open shared, keeps another
    // station's exclusive opening out (its lock was not lost to the refused turn to exclusive) ...
    for (const BancoPtr& b : {sessao->Fonte.BancoFonte, sessao->Fonte.BancoPlano, sessao->Fonte.BancoLancamentos}) {
        db::Conexao outraConexao(raiz.Raiz());
        try {
            outraConexao.AbreBanco(b->Caminho(), true);
            ADD_FAILURE() << b->Caminho() << " opened alone by another station";
        } catch (const db::ErroBanco& e) {
            EXPECT_EQ(e.numero, db::ERRO_EM_USO) << b->Caminho();
        }
    }
    // ... and so another's process
    teste::OutraEstacao outra(raiz, teste::kEmpresaTeste, 2012);
    ASSERT_TRUE(outra.Aberta());
    EXPECT_FALSE(AbreFonteExclusiva(outra.s));
    EXPECT_EQ(outra.mensagens.Numeros(), std::vector<int>{216});
    // and once this session lets the company go, the process has it
    FechaFonte(*sessao);
    outra.mensagens.Limpa();
    EXPECT_TRUE(AbreFonteExclusiva(outra.s));
    EXPECT_TRUE(outra.mensagens.chamadas.empty());
}

// The waiting window of the reopening: what it showed, and Cancelar pressed (or not) at its first
// look, after `aoOlhar`.
class JanelaDaReabertura : public JanelaEsperaGravacao {
public:
    void Abre(std::string_view texto) override { textos.emplace_back(texto); }
    bool Cancelada() override {
        if (aoOlhar) {
            auto f = std::move(aoOlhar);
            aoOlhar = nullptr;
            f();
        }
        return desiste;
    }
    void Fecha() override { ++fechada; }

    std::vector<std::string> textos;
    std::function<void()> aoOlhar;
    bool desiste = false;
    int fechada = 0;
};

// The company's files opened again after a process while another station's save keeps them out
// (waiting for a third station's read of the journal): the reopening waits as a save waits, the
// waiting window saying so, and opens once the read ends and the save goes in, without a message.
// Given up in that window, the program ends, told why. Before, the reopening was told 5820 and
// the program ended at once.
TEST_F(EmpresaTeste, TheReopeningAfterAProcessWaitsForAReadAnotherStationHolds) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    FechaTudo();
    for (const bool desiste : {false, true}) {
        SCOPED_TRACE(desiste ? "desistiu" : "esperou");
        teste::ArquivosRetidos retidos(*sessao, teste::ArquivosRetidos::Arquivo::Diario);
        ASSERT_TRUE(retidos.Prontas());
        ReabreGeral();
        JanelaDaReabertura janela;
        janela.desiste = desiste;
        bool solta = false;
        if (!desiste) janela.aoOlhar = [&] { solta = retidos.Solta(); };
        sessao->EsperaGravacao = &janela;
        servicos.mensagens.Limpa();

        ASSERT_TRUE(retidos.Retem());
        bool encerrou = false, aberta = false;
        try {
            aberta = ReabreFonte(*sessao);
        } catch (const SistemaEncerrado&) {
            encerrou = true;
        }
        sessao->EsperaGravacao = nullptr;
        EXPECT_EQ(janela.textos,
                  std::vector<std::string>{"Aguardando para abrir de novo os arquivos da empresa: a gravação de outra "
                                           "estação os retém. A abertura continua assim que ela terminar. Cancelar "
                                           "desiste dela e encerra o sistema."});
        EXPECT_GE(janela.fechada, 1);
        if (!desiste) {
            EXPECT_TRUE(solta) << "the save did not go in after the read";
            EXPECT_FALSE(encerrou) << "the program ended";
            EXPECT_TRUE(aberta);
            EXPECT_TRUE(servicos.mensagens.chamadas.empty());
            ASSERT_EQ(RecordsetsAbertos(sessao->Fonte), 16);
            EXPECT_FALSE(sessao->Fonte.TabPlano->Vazia());
            sessao->Fonte.TabLancamentos->Vazia();
            sessao->Conexao->LiberaLeituras();
        } else {
            EXPECT_TRUE(encerrou);
            EXPECT_EQ(Textos(servicos.mensagens),
                      std::vector<std::string>{"5897 Os arquivos da empresa não puderam ser abertos de novo: a "
                                               "gravação de outra estação os retinha. O sistema será encerrado; "
                                               "entre nele de novo em instantes."});
            EXPECT_TRUE(retidos.Solta());
        }
        FechaTudo();
    }
}

// Writes a second account, changes the root account, and adds a journal line and its split.
void EscreveRazaoEDiario(Sessao& s) {
    db::Tabela& plano = *s.Fonte.TabPlano;
    plano.AddNew();
    plano.Define(campos::Plano::Codigo, Valor(2));
    plano.Define(campos::Plano::Conta, Valor("1.1"));
    plano.Update();
    plano.MoveFirst();
    plano.Edit();
    plano.Define(campos::Plano::Descricao, Valor("MUDADO"));
    plano.Update();
    db::Tabela& lanc = *s.Fonte.TabLancamentos;
    lanc.AddNew();
    lanc.Define(campos::Lancamentos::Mes, Valor(3));
    lanc.Define(campos::Lancamentos::Valor, Valor(100.0));
    lanc.Update();
    db::Tabela& rateio = *s.Fonte.TabCentrosLancamento;
    rateio.AddNew();
    rateio.Define(campos::CentrosLan::Lancamento, Valor(lanc.UltimoContador()));
    rateio.Define(campos::CentrosLan::Lado, Valor("D"));
    rateio.Define(campos::CentrosLan::Centro, Valor("00.000"));
    rateio.Update();
}

void EsperaRazaoEDiarioIntactos(Sessao& s) {
    db::Tabela& plano = *s.Fonte.TabPlano;
    plano.MoveFirst();
    EXPECT_EQ(plano.Campo(campos::Plano::Descricao).ComoTexto(), "ATIVO");
    plano.MoveNext();
    EXPECT_TRUE(plano.Eof());
    EXPECT_TRUE(s.Fonte.TabLancamentos->Vazia());
    EXPECT_TRUE(s.Fonte.TabCentrosLancamento->Vazia());
}

TEST_F(EmpresaTeste, RolledBackChartAndJournalAreLeftAsTheyWere) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    const fs::path pasta = raiz.Dados() / "Fonte007";
    const std::string plano = teste::RaizTemporaria::LeBytes(pasta / "P_0_2012.Mdb");
    const std::string diario = teste::RaizTemporaria::LeBytes(pasta / "L_0_2012.Mdb");
    sessao->Conexao->BeginTrans();
    EscreveRazaoEDiario(*sessao);
    sessao->Conexao->DescarregaCache();
    sessao->Conexao->Rollback();
    EsperaRazaoEDiarioIntactos(*sessao);
    EXPECT_EQ(teste::RaizTemporaria::LeBytes(pasta / "P_0_2012.Mdb"), plano);
    EXPECT_EQ(teste::RaizTemporaria::LeBytes(pasta / "L_0_2012.Mdb"), diario);
}

TEST_F(EmpresaTeste, StationKilledBeforeCommitLeavesChartAndJournalAsTheyWere) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    FechaTudo();
    {
        db::teste::Estacao outra([&] {
            auto* s = new Sessao();
            auto* sv = new teste::ServicosTeste();
            teste::PreparaSessao(*s, raiz, *sv);
            if (!AbreGeral(*s, false) || !AbreFonte(*s, false)) throw std::runtime_error("não abriu");
            s->Conexao->BeginTrans();
            EscreveRazaoEDiario(*s);
            s->Conexao->DescarregaCache();
        });
        ASSERT_TRUE(outra.Pronto());
        outra.Mata();
    }
    ReabreGeral();
    ASSERT_TRUE(AbreFonte(*sessao, false));
    EsperaRazaoEDiarioIntactos(*sessao);
}

void EsperaRazaoEDiarioEscritos(Sessao& s) {
    db::Tabela& plano = *s.Fonte.TabPlano;
    plano.Index("PrimaryKey");
    plano.MoveFirst();
    EXPECT_EQ(plano.Campo(campos::Plano::Descricao).ComoTexto(), "MUDADO");
    EXPECT_EQ(plano.RecordCount(), 2);
    EXPECT_EQ(s.Fonte.TabLancamentos->RecordCount(), 1);
    EXPECT_EQ(s.Fonte.TabCentrosLancamento->RecordCount(), 1);
}

// The super-journals in the data root.
std::vector<fs::path> SuperDiarios(const fs::path& raiz) {
    std::vector<fs::path> v;
    for (const auto& e : fs::directory_iterator(raiz))
        if (e.path().filename().string().find("-mj") != std::string::npos) v.push_back(e.path());
    return v;
}

// A station killed right after the engine deleted the super-journal of its commit over the chart
// and the journal: the commit is complete, and the journals it left behind must not keep the
// company closed.
TEST_F(EmpresaTeste, StationKilledRightAfterTheCommitReopensWithTheWholeWrite) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    FechaTudo();
    {
        db::teste::Estacao outra([&] {
            auto* s = new Sessao();
            auto* sv = new teste::ServicosTeste();
            teste::PreparaSessao(*s, raiz, *sv);
            if (!AbreGeral(*s, false) || !AbreFonte(*s, false)) throw std::runtime_error("não abriu");
            s->Conexao->BeginTrans();
            EscreveRazaoEDiario(*s);
            db::DefineAposApagarSuperDiario([] { ::_exit(0); });
            s->Conexao->CommitTrans();
        });
        EXPECT_FALSE(outra.Pronto());  // ended inside the commit
        outra.Mata();
    }
    const fs::path pasta = raiz.Dados() / "Fonte007";
    ASSERT_TRUE(fs::exists(pasta / "P_0_2012.Mdb-journal"));
    ASSERT_TRUE(fs::exists(pasta / "L_0_2012.Mdb-journal"));
    ASSERT_TRUE(SuperDiarios(raiz.Raiz()).empty());
    ReabreGeral();
    servicos.mensagens.Limpa();
    ASSERT_TRUE(AbreFonte(*sessao, false));
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
    EsperaRazaoEDiarioEscritos(*sessao);
    EXPECT_FALSE(fs::exists(pasta / "P_0_2012.Mdb-journal"));
    EXPECT_FALSE(fs::exists(pasta / "L_0_2012.Mdb-journal"));
    // And every later opening too.
    FechaTudo();
    ReabreGeral();
    ASSERT_TRUE(AbreFonte(*sessao, false));
    EsperaRazaoEDiarioEscritos(*sessao);
}

// A commit over the chart and the journal cut between the two files, then the data root moved,
// and the super-journal the journals name:
enum class SuperDiario {
    Apagado,       // gone: taken for a complete write, as the engine takes it; the company opens
    NaNovaRaiz,    // moved along with the root: used where it is, the write undone whole
    NaRaizAntiga,  // still at its path under the old root: that root's write is unfinished;
                   // refused with 5296 naming the old root, nothing written
};
// The route by which the files are first opened afterwards: the company's own opening, or the
// opening of a destination set (copies, conversions), which must follow the same rule.
enum class Rota { Abertura, Destino };
struct CasoCorte {
    const char* nome;
    SuperDiario onde;
    Rota rota;
};
class CorteNoCommit : public EmpresaTeste, public ::testing::WithParamInterface<CasoCorte> {};

TEST_P(CorteNoCommit, RootMovedOpensOrRefusesByWhereTheSuperJournalIs) {
    const SuperDiario onde = GetParam().onde;
    const Rota rota = GetParam().rota;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    FechaTudo();
    {
        db::teste::Estacao outra([&] {
            teste::disco::Instala();
            auto* s = new Sessao();
            auto* sv = new teste::ServicosTeste();
            teste::PreparaSessao(*s, raiz, *sv);
            if (!AbreGeral(*s, false) || !AbreFonte(*s, false)) throw std::runtime_error("não abriu");
            s->Conexao->BeginTrans();
            EscreveRazaoEDiario(*s);
            teste::disco::morreNaSincronia = true;
            s->Conexao->CommitTrans();
        });
        EXPECT_FALSE(outra.Pronto());  // ended inside the commit
        outra.Mata();
    }
    ASSERT_TRUE(fs::exists(raiz.Dados() / "Fonte007" / "P_0_2012.Mdb-journal"));
    const std::vector<fs::path> achados = SuperDiarios(raiz.Raiz());
    ASSERT_EQ(achados.size(), 1u);
    const fs::path nome = achados[0].filename();

    const fs::path movida = raiz.Base() / "Movida";
    fs::rename(raiz.Raiz(), movida);
    if (onde == SuperDiario::Apagado) fs::remove(movida / nome);
    if (onde == SuperDiario::NaRaizAntiga) {
        fs::create_directories(raiz.Raiz());
        fs::rename(movida / nome, raiz.Raiz() / nome);
    }
    const fs::path pasta = movida / "Ledra" / "Fonte007";
    auto bytes = [&] {
        std::vector<std::string> v;
        for (const char* n : {"P_0_2012.Mdb", "P_0_2012.Mdb-journal", "L_0_2012.Mdb", "L_0_2012.Mdb-journal"})
            v.push_back(fs::exists(pasta / n) ? teste::RaizTemporaria::LeBytes(pasta / n) : std::string("<ausente>"));
        return v;
    };
    if (onde == SuperDiario::NaNovaRaiz) {
        // A new connection does not take it for an orphan.
        db::Conexao(movida).Executa("SELECT 1");
        EXPECT_TRUE(fs::exists(movida / nome));
    }
    const auto antes = bytes();
    sessao->PastaRaiz = movida / "";
    sessao->PastaDados = movida / "Ledra" / "";
    ReabreGeral();
    servicos.mensagens.Limpa();
    // A destination set is opened first, closed, and the company opened after it to read what
    // that first opening made of the files.
    fs::path recusada;
    auto abre = [&]() -> bool {
        if (rota == Rota::Abertura) return AbreFonte(*sessao, false);
        try {
            AbreConjuntoDestino(*sessao, pasta / "P_0_2012.Mdb", pasta / "L_0_2012.Mdb", false, true);
        } catch (const db::ErroGravacaoInterrompida& e) {
            EXPECT_EQ(e.numero, 5296);
            recusada = e.pastaDados;
            return false;
        }
        FechaDestino(*sessao);
        return AbreFonte(*sessao, false);
    };
    const bool abriu = abre();
    switch (onde) {
        case SuperDiario::NaRaizAntiga:
            EXPECT_FALSE(abriu);
            if (rota == Rota::Abertura) {
                ASSERT_EQ(servicos.mensagens.Numeros(), std::vector<int>{5296});
                EXPECT_EQ(Normal(servicos.mensagens.chamadas[0].textos.at(0)), Normal(raiz.Raiz()));
            } else {
                EXPECT_TRUE(servicos.mensagens.chamadas.empty());
                EXPECT_EQ(Normal(recusada), Normal(raiz.Raiz()));
            }
            EXPECT_EQ(bytes(), antes);
            EXPECT_TRUE(fs::exists(raiz.Raiz() / nome));
            break;
        case SuperDiario::NaNovaRaiz:
            ASSERT_TRUE(abriu);
            EXPECT_TRUE(servicos.mensagens.chamadas.empty());
            EsperaRazaoEDiarioIntactos(*sessao);
            EXPECT_FALSE(fs::exists(movida / nome));
            break;
        case SuperDiario::Apagado:
            ASSERT_TRUE(abriu);
            EXPECT_TRUE(servicos.mensagens.chamadas.empty());
            // The journal that named the super-journal is gone (the journal file's own was cut
            // before it named it, and the engine deals with it as with any other).
            EXPECT_FALSE(fs::exists(pasta / "P_0_2012.Mdb-journal"));
            break;
    }
    FechaTudo();
    fs::remove_all(raiz.Raiz());
    fs::rename(movida, raiz.Raiz());
}

INSTANTIATE_TEST_SUITE_P(Casos, CorteNoCommit,
                         ::testing::Values(CasoCorte{"Apagado", SuperDiario::Apagado, Rota::Abertura},
                                           CasoCorte{"NaNovaRaiz", SuperDiario::NaNovaRaiz, Rota::Abertura},
                                           CasoCorte{"NaRaizAntiga", SuperDiario::NaRaizAntiga, Rota::Abertura},
                                           CasoCorte{"DestinoApagado", SuperDiario::Apagado, Rota::Destino},
                                           CasoCorte{"DestinoNaNovaRaiz", SuperDiario::NaNovaRaiz, Rota::Destino},
                                           CasoCorte{"DestinoNaRaizAntiga", SuperDiario::NaRaizAntiga,
                                                     Rota::Destino}),
                         [](const auto& i) { return std::string(i.param.nome); });

// A super-journal of a session that died is removed by the next connection once no journal
// names it; one that a journal still names stays.
TEST(SuperDiarios, OrphansOfDeadSessionsGoUsedOnesStay) {
    teste::RaizTemporaria raiz;
    const pid_t morto = ::fork();
    if (morto == 0) ::_exit(0);
    int st = 0;
    ::waitpid(morto, &st, 0);
    const fs::path pasta = raiz.Raiz();
    const std::string prefixo = ".Sessao-" + std::to_string(morto) + "-1.db-mj";
    const fs::path orfao = pasta / (prefixo + "0A"), usado = pasta / (prefixo + "0B");
    const fs::path banco = pasta / "Geral" / "X.Mdb";
    teste::RaizTemporaria::GravaBytes(orfao, (pasta / "Geral" / "Y.Mdb-journal").string() + std::string(1, '\0'));
    teste::RaizTemporaria::GravaBytes(usado, banco.string() + "-journal" + std::string(1, '\0'));
    // The journal that names `usado`: header, then the super-journal record at its end.
    {
        const unsigned char magica[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
        std::string j(reinterpret_cast<const char*>(magica), 8);
        j += std::string(512 - 8, '\0');
        const std::string nome = usado.string();
        unsigned soma = 0;
        for (unsigned char c : nome) soma += c;
        auto b32 = [](unsigned v) {
            return std::string{char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
        };
        j += b32(0) + nome + b32(static_cast<unsigned>(nome.size())) + b32(soma) +
             std::string(reinterpret_cast<const char*>(magica), 8);
        teste::RaizTemporaria::GravaBytes(fs::path(banco.string() + "-journal"), j);
    }
    db::Conexao con(pasta);
    EXPECT_FALSE(fs::exists(orfao));
    EXPECT_TRUE(fs::exists(usado));
}

TEST_F(EmpresaTeste, FailedSharedReopeningEndsTheProgram) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    FechaFonte(*sessao);
    teste::RaizTemporaria::GravaBytes(raiz.Dados() / "Fonte007" / "P_0_2012.Mdb", "nada");
    servicos.mensagens.Limpa();
    EXPECT_THROW(ReabreFonte(*sessao), SistemaEncerrado);
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{21});
}

// A session that ends normally takes its small main file in the data root along.
TEST_F(EmpresaTeste, EndingRemovesTheSessionsOwnMainFile) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    const fs::path arquivo = sessao->Conexao->ArquivoSessao();
    ASSERT_TRUE(fs::exists(arquivo));
    EXPECT_THROW(EncerraSistema(*sessao), SistemaEncerrado);
    EXPECT_FALSE(fs::exists(arquivo));
}

TEST_F(EmpresaTeste, EndingDeletesTheHandOffFileOnlyWhenAcceptedAsOwn) {
    struct Caso {
        bool aceito, existe, restaDepois;
    } casos[] = {{true, true, false}, {false, true, true}, {true, false, false}};
    const fs::path emUso = raiz.Programa() / "EmUso.Txt";
    for (const Caso& c : casos) {
        fs::remove(emUso);
        if (c.existe) teste::RaizTemporaria::GravaBytes(emUso, "x\r\n");
        sessao->ApagaEmUso = c.aceito;
        int ponteiro = 0;
        sessao->PonteiroPadrao = [&] { ++ponteiro; };
        EXPECT_THROW(EncerraSistema(*sessao), SistemaEncerrado);
        EXPECT_EQ(fs::exists(emUso), c.restaDepois);
        EXPECT_EQ(ponteiro, 1);
    }
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
}

}  // namespace
}  // namespace ledra
