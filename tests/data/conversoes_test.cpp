#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Conversoes.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "support/EmpresaTeste.h"
#include "support/ProcessoEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

namespace fs = std::filesystem;
using db::Valor;
using teste::EmpresaTeste;

struct LinhaLalur {
    Valor data, descricao, valor3, valor4, saldo, dc, flag;
};

void IncluiLalur(Sessao& s, const LinhaLalur& l) {
    db::Tabela& t = *s.Fonte.TabLalur;
    t.AddNew();
    const Valor* valores[] = {&l.data, &l.descricao, &l.valor3, &l.valor4, &l.saldo, &l.dc, &l.flag};
    for (int i = 0; i < 7; ++i) t.Define(i + 1, *valores[i]);
    t.Update();
}

std::string Brancos(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The older LALUR layout (no book letter in the first row) moves every row into "Lalur.Txt",
// whatever later rows hold; the current layout moves nothing.
TEST_F(EmpresaTeste, OlderLalurRowsMoveIntoTheTextFile) {
    const std::string linha1 = "15/06/2001" "Prejuízo" + Brancos(42) + Brancos(14) + "0,00" + Brancos(14) + "0,00" +
                               Brancos(10) + "1.234,50" + "D";
    const std::string linha2 = Brancos(10) + "Ajuste" + Brancos(44) + Brancos(6) + "1.000.000,00" + Brancos(13) +
                               "-2,50" + Brancos(18) + "C";
    ASSERT_EQ(texto::Comprimento(linha1), 115u);
    const LinhaLalur prejuizo{Valor(DataSerial("15/06/2001")), Valor("Prejuízo"), Valor(0.0), Valor(0.0),
                              Valor(1234.5), Valor("D"), Valor()};
    const LinhaLalur ajuste{Valor(), Valor("  Ajuste "), Valor(1e6), Valor(-2.5), Valor(), Valor("C"), Valor("L")};
    struct Caso {
        const char* nome;
        std::vector<LinhaLalur> linhas;
        bool arquivo;
    } casos[] = {
        {"older layout", {prejuizo, ajuste}, true},
        {"current layout", {ajuste, prejuizo}, false},
    };
    const fs::path txt = raiz.Dados() / "Fonte007" / "Lalur.Txt";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FechaFonte(*sessao);
        fs::remove_all(raiz.Dados() / "Fonte007");
        ASSERT_TRUE(AbreFonte(*sessao, false));
        for (const LinhaLalur& l : c.linhas) IncluiLalur(*sessao, l);
        ASSERT_TRUE(AbreFonte(*sessao, false));
        EXPECT_EQ(fs::exists(txt), c.arquivo);
        if (c.arquivo) {
            EXPECT_EQ(teste::RaizTemporaria::LeBytes(txt), texto::ParaWindows1252(linha1 + "\r\n" + linha2 + "\r\n"));
            EXPECT_TRUE(sessao->Fonte.TabLalur->Vazia());
        } else {
            EXPECT_EQ(sessao->Fonte.TabLalur->RecordCount(), 2);
        }
    }
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
    EXPECT_TRUE(servicos.erros.registros.empty());
}

TEST_F(EmpresaTeste, LalurRowsStayWhenTheTextFileCannotBeWritten) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    IncluiLalur(*sessao, {Valor(1000), Valor("x"), Valor(1.0), Valor(2.0), Valor(3.0), Valor("D"), Valor()});
    fs::create_directory(raiz.Dados() / "Fonte007" / "Lalur.Txt");  // a folder where the file goes
    ASSERT_TRUE(AbreFonte(*sessao, false));
    EXPECT_EQ(sessao->Fonte.TabLalur->RecordCount(), 1);
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
}

// A journal whose split table still calls its amount "Rateio": Yes renames it and the company
// opens; No leaves it and the company does not open (message 21 names the journal).
TEST_F(EmpresaTeste, SplitAmountFieldRateioIsRenamedOnlyWhenTheUserAgrees) {
    struct Caso {
        int resposta;
        bool abre;
        const char* nomeCampo;
        std::vector<int> mensagens;
    } casos[] = {
        {RespostaSim, true, "Valor", {1003}},
        {RespostaNao, false, "Rateio", {1003, 21}},
    };
    const fs::path pasta = raiz.Dados() / "Fonte007";
    const fs::path diario = pasta / "L_0_2012.Mdb";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        FechaFonte(*sessao);
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        {
            db::DefTabela antiga = *db::CatalogoTabelas(db::CAT_CENTROSLAN);
            antiga.campos[campos::CentrosLan::Valor].nome = "Rateio";
            db::Conexao outra(raiz.Base());
            auto t = outra.AbreBanco(diario, false)->AbreTabela(antiga, "Centros");
            t->AddNew();
            t->Define(campos::CentrosLan::Lancamento, Valor(1));
            t->Define(campos::CentrosLan::Lado, Valor("D"));
            t->Define(campos::CentrosLan::Centro, Valor("00.000"));
            t->Define(campos::CentrosLan::Valor, Valor(12.5));
            t->Update();
        }
        servicos.mensagens.Limpa();
        servicos.mensagens.respostas = {c.resposta};
        sessao->BancoConvertido = false;
        int notas = 0;
        sessao->MostraNotasConversao = [&] { ++notas; };

        EXPECT_EQ(AbreFonte(*sessao, false), c.abre);
        EXPECT_EQ(servicos.mensagens.Numeros(), c.mensagens);
        EXPECT_EQ(sessao->BancoConvertido, c.abre);
        EXPECT_EQ(notas, c.abre ? 1 : 0);
        ASSERT_TRUE(sessao->Fonte.BancoLancamentos);
        EXPECT_EQ(sessao->Fonte.BancoLancamentos->NomeCampo("Centros", campos::CentrosLan::Valor), c.nomeCampo);
        if (c.abre) {
            db::Tabela& rateio = *sessao->Fonte.TabCentrosLancamento;
            rateio.MoveFirst();
            EXPECT_EQ(rateio.Campo("Valor"), Valor(12.5));
        } else {
            EXPECT_EQ(fs::path(servicos.mensagens.chamadas.back().textos.at(0)).lexically_normal(),
                      diario.lexically_normal());
            EXPECT_FALSE(sessao->Fonte.TabLancamentos);
        }
    }
    EXPECT_TRUE(servicos.erros.registros.empty());
}

// The look at the journal's layout as the company opens, kept out by another station's save that
// waits at its commit for a third station's read of the journal: the look's failure reaches the
// opening (which says the files are held, 5820), never reported as a failure of the conversion
// and answered as a journal that may not be used (21). Two other stations as processes.
TEST_F(EmpresaTeste, TheJournalsLayoutLookKeptOutByAnotherStationsSaveReachesTheOpening) {
    using std::chrono::milliseconds;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    const fs::path diario = raiz.Dados() / "Fonte007" / "L_0_2012.Mdb";
    FechaTudo();  // nothing of this process open across the forks
    teste::ProcessoEstacao leitora([&](teste::ProcessoEstacao::Canal& c) {
        db::Conexao con(raiz.Base());
        auto t = con.AbreBanco(diario, false)->AbreTabela(db::CAT_LANCAMENTOS, "Lançamentos");
        con.LiberaLeituras();
        c.Escreve('P');
        if (c.Le() != 'L') return;
        t->Vazia();  // the journal read, the read kept
        c.Escreve('L');
        c.Le();
        con.LiberaLeituras();
        c.Escreve('F');
        c.Le();
    });
    teste::ProcessoEstacao gravadora([&](teste::ProcessoEstacao::Canal& c) {
        db::Conexao con(raiz.Base());
        auto t = con.AbreBanco(diario, false)->AbreTabela(db::CAT_LANCAMENTOS, "Lançamentos");
        con.DefineEsperaGravacao([](int) { return true; });  // a window's save, never given up
        con.LiberaLeituras();
        c.Escreve('P');
        if (c.Le() != 'G') return;
        con.BeginTrans();
        t->AddNew();
        t->Define(campos::Lancamentos::Mes, Valor(1));
        t->Update();
        c.Escreve('W');
        con.CommitTrans();
        c.Escreve('1');
        c.Le();
    });
    ASSERT_EQ(leitora.Resposta(milliseconds(30000)), 'P');
    ASSERT_EQ(gravadora.Resposta(milliseconds(30000)), 'P');
    ReabreGeral();
    ASSERT_TRUE(AbreFonte(*sessao, false));
    sessao->Conexao->LiberaLeituras();
    servicos.mensagens.Limpa();
    ASSERT_TRUE(leitora.Manda('L'));
    ASSERT_EQ(leitora.Resposta(milliseconds(30000)), 'L');
    ASSERT_TRUE(gravadora.Manda('G'));
    ASSERT_EQ(gravadora.Resposta(milliseconds(30000)), 'W');
    std::this_thread::sleep_for(milliseconds(300));  // the save's commit holds the journal's pending lock

    int falha = 0;
    bool usavel = true;
    try {
        usavel = ConverteVersao6(*sessao);
    } catch (const db::ErroBanco& e) {
        falha = e.numero;
    }
    ASSERT_TRUE(leitora.Manda('F'));
    EXPECT_EQ(leitora.Resposta(milliseconds(30000)), 'F');
    EXPECT_EQ(gravadora.Resposta(milliseconds(30000)), '1');
    EXPECT_EQ(falha, db::ERRO_LEITURA_RECUSADA);
    EXPECT_TRUE(usavel);
    EXPECT_TRUE(servicos.erros.registros.empty());
    EXPECT_TRUE(servicos.mensagens.chamadas.empty());
    // the save in, the same look finds a journal of the current layout
    EXPECT_TRUE(ConverteVersao6(*sessao));
}

// The newest fields of the journal and of the company parameters, in the first row of each.
TEST_F(EmpresaTeste, StructureCheckLooksAtTheNewestFieldsOfTheFirstRows) {
    auto lancamento = [](bool novos) {
        return [novos](Sessao& s) {
            db::Tabela& t = *s.Fonte.TabLancamentos;
            t.AddNew();
            t.Define(campos::Lancamentos::Mes, Valor(3));
            if (novos) {
                t.Define(campos::Lancamentos::Participante, Valor(0));
                t.Define(campos::Lancamentos::Texto19, Valor(""));
            }
            t.Update();
        };
    };
    auto fonteSemEscrituracao = [](Sessao& s) {  // company 3 comes first in key order
        db::Tabela& t = *s.TabFontes;
        t.AddNew();
        t.Define(campos::Fontes::Empresa, Valor(3));
        t.Define(campos::Fontes::PossuiParticipante, Valor("N"));
        t.Update();
    };
    auto semFontes = [](Sessao& s) {
        db::Tabela& t = *s.TabFontes;
        while (!t.Vazia()) {
            t.MoveFirst();
            t.Delete();
        }
    };
    struct Caso {
        const char* nome;
        std::vector<std::function<void(Sessao&)>> prepara;
        bool resposta;
        std::vector<int> mensagens;
    } casos[] = {
        {"empty journal, no parameters", {semFontes}, false, {}},
        {"journal row without participant", {lancamento(false)}, true, {1004}},
        {"parameters without auxiliary bookkeeping", {lancamento(true), fonteSemEscrituracao}, true, {1004}},
        {"all in order", {lancamento(true)}, false, {}},
        {"journal not open", {[](Sessao& s) { FechaFonte(s); }}, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FechaFonte(*sessao);
        fs::remove_all(raiz.Dados() / "Fonte007");
        semFontes(*sessao);
        ASSERT_TRUE(AbreFonte(*sessao, false));
        for (const auto& p : c.prepara) p(*sessao);
        servicos.mensagens.Limpa();

        EXPECT_EQ(VerificaEstruturaBanco(*sessao), c.resposta);
        EXPECT_EQ(servicos.mensagens.Numeros(), c.mensagens);
        // Whatever the answer, the parameters are those of the active company.
        EXPECT_EQ(sessao->TabFontes->Campo(campos::Fontes::Empresa), Valor(teste::kEmpresaTeste));
    }
}

}  // namespace
}  // namespace ledra
