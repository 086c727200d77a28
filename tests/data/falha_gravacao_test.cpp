// A save that the disk refuses says what was being saved in the words of the windows that save it
// (the batch covers, an account's centres, the periods of the LALUR, the drafts ...), never the
// table's internal name, then the cause and what to do, the engine's own words last; and every
// table of the catalogue has those words.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <set>
#include <string>

#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "platform/RegistroErros.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "support/DiscoRecusado.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra::teste {
namespace {

namespace campos = db::campos;

// Every structure of the catalogue says what a person keeps in it, each in words of its own, so a
// table added without them is found here.
TEST(PalavrasDoCatalogo, CadaTabelaDizOQueGuarda) {
    std::set<std::string> vistas;
    int tabelas = 0;
    for (int n = 1; n <= db::CAT_MAIOR; ++n) {
        const db::DefTabela* t = db::CatalogoTabelas(n);
        if (!t) continue;
        SCOPED_TRACE(t->nome);
        ++tabelas;
        ASSERT_FALSE(t->descricao.empty());
        // an object of "Não foi possível gravar ...": an article first
        const std::string& d = t->descricao;
        EXPECT_TRUE(d.rfind("o ", 0) == 0 || d.rfind("a ", 0) == 0 || d.rfind("os ", 0) == 0 ||
                    d.rfind("as ", 0) == 0)
            << d;
        EXPECT_TRUE(vistas.insert(d).second) << d;
    }
    EXPECT_EQ(tabelas, 27);
}

class FalhaDaGravacao : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        disco::Instala();
        EmpresaAbertaTeste::SetUp();
    }
    void TearDown() override {
        disco::Conserta();
        EmpresaAbertaTeste::TearDown();
    }
};

constexpr const char* kCheio =
    "o disco onde ficam os arquivos da empresa está cheio: libere espaço nele e confirme de novo "
    "(database or disk is full)";
constexpr const char* kFalhou =
    "o disco falhou ao ler ou gravar o arquivo da empresa: verifique o disco (ou a rede, se a pasta da "
    "empresa fica em outro computador) e confirme de novo (disk I/O error)";

// The save of each table in a write as a window begins it, on a disk full or failing: the box the
// error reporter shows reads what was being saved, then why and what to do; nothing is stored.
TEST_F(FalhaDaGravacao, NomeiaOQueSeGravavaComAsPalavrasDasJanelas) {
    Sessao& s = *sessao;
    struct Caso {
        const char* arquivo;  // the file whose disk refuses
        int falha;
        std::function<db::Tabela&()> tabela;
        std::function<void(db::Tabela&)> grava;
        const char* texto;  // what the person reads
        bool soNaConfirmacao;  // the disk takes the writes and refuses the commit
    };
    const auto insere = [](std::vector<std::pair<int, db::Valor>> campos) {
        return [campos](db::Tabela& t) { Insere(t, campos); };
    };
    const Caso casos[] = {
        {"L_0_2024.Mdb", SQLITE_FULL, [&]() -> db::Tabela& { return *s.Fonte.TabCapaLote; },
         insere({{campos::CapaLote::Mes, db::Valor(3)}, {campos::CapaLote::Lote, db::Valor(7)}}),
         "Erro 3026: Não foi possível gravar as capas de lote: ", false},
        {"LedraGer.Mdb", SQLITE_IOERR_WRITE, [&]() -> db::Tabela& { return *s.Fonte.TabCentrosCta; },
         insere({{campos::CentrosCta::Centro, db::Valor("01.001")}, {campos::CentrosCta::Codigo, db::Valor(1)}}),
         "Erro 3043: Não foi possível gravar os centros de custo relacionados às contas: ", false},
        {"LedraGer.Mdb", SQLITE_FULL, [&]() -> db::Tabela& { return *s.Fonte.TabPeriodos; },
         insere({{campos::Periodos::Registro, db::Valor(1)}, {campos::Periodos::Data, db::Valor(45366)}}),
         "Erro 3026: Não foi possível gravar os valores por período das contas do Lalur - Parte B e da CSLL: ", false},
        {"LedraDbe.Mdb", SQLITE_FULL, [&]() -> db::Tabela& { return *s.TabSomatorias; },
         insere({{campos::Somatorias::Empresa, db::Valor(kEmpresa)},
                 {campos::Somatorias::Ano, db::Valor(1999)},
                 {campos::Somatorias::Moeda, db::Valor(0)},
                 {campos::Somatorias::Pendente, db::Valor("S")}}),
         "Erro 3026: Não foi possível gravar a marca de somatória pendente do plano de contas: ", false},
        {"L_0_2024.Mdb", SQLITE_IOERR_WRITE, [&]() -> db::Tabela& { return *s.Fonte.TabRascunho; },
         insere({{campos::Rascunho::Registro, db::Valor(1)}, {campos::Rascunho::Mes, db::Valor(3)}}),
         "Erro 3043: Não foi possível gravar os lançamentos rascunho: ", false},
        // an amount added to an account's month, as a posting adds it
        {"P_0_2024.Mdb", SQLITE_FULL, [&]() -> db::Tabela& { return *s.Fonte.TabPlano; },
         [](db::Tabela& t) {
             t.MoveFirst();
             const std::pair<int, double> parcela{db::PosicaoMesPlano(3, db::ColunaMes::Debito), 10.0};
             t.SomaCampos(t.Bookmark(), &parcela, 1, 2);
         },
         "Erro 3026: Não foi possível gravar o plano de contas: ", false},
        // a statement of a run that writes a table whole, as the posting run unmarks a month
        {"L_0_2024.Mdb", SQLITE_FULL, [&]() -> db::Tabela& { return *s.Fonte.TabCapaLote; },
         [&](db::Tabela&) {
             s.Conexao->Executa("UPDATE " + s.Fonte.BancoLancamentos->NomeQualificado("CapaLote") +
                                " SET \"Dia\" = ?1", {db::Valor(2)});
         },
         "Erro 3026: Não foi possível gravar as capas de lote: ", false},
        // a disk with a few kilobytes left: the writes go into the journal, the commit is refused
        {"L_0_2024.Mdb", SQLITE_FULL, [&]() -> db::Tabela& { return *s.Fonte.TabCapaLote; },
         insere({{campos::CapaLote::Mes, db::Valor(4)}, {campos::CapaLote::Lote, db::Valor(8)}}),
         "Erro 3026: Não foi possível gravar as capas de lote: ", true},
    };
    for (const Caso& c : casos) {
        db::Tabela& t = c.tabela();
        SCOPED_TRACE(t.Nome());
        const long long antes = t.RecordCount();
        s.Conexao->LiberaLeituras();
        std::string caixa;
        disco::alvo = c.arquivo;
        disco::falha = c.falha;
        disco::soNaConfirmacao = c.soNaConfirmacao;
        try {
            db::Transacao escrita(*s.Conexao);
            c.grava(t);
            escrita.Confirma();
        } catch (const db::ErroBanco& e) {
            caixa = TextoErro(e.numero, e.what());
        }
        disco::falha = SQLITE_OK;
        disco::soNaConfirmacao = false;
        EXPECT_EQ(caixa, c.texto + std::string(c.falha == SQLITE_FULL ? kCheio : kFalhou));
        EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
        EXPECT_EQ(t.RecordCount(), antes);
        s.Conexao->LiberaLeituras();
    }
}

// A failure that made the engine undo the whole transaction (the disk failed for a moment in the
// middle of a save): every later write of that transaction, by a recordset, a statement or a nested
// transaction, is refused with that failure, and so is its commit; nothing of it is stored once it
// ends, not even what was written after the failure, which the engine would have committed by
// itself. Reads go on.
TEST_F(FalhaDaGravacao, OQueSeGravaDepoisDaTransacaoDesfeitaERecusadoComACausa) {
    Sessao& s = *sessao;
    db::Tabela& capas = *s.Fonte.TabCapaLote;
    db::Tabela& rascunhos = *s.Fonte.TabRascunho;
    const long long capasAntes = capas.RecordCount(), rascunhosAntes = rascunhos.RecordCount();
    s.Conexao->LiberaLeituras();
    const std::string causa = "Não foi possível gravar os lançamentos rascunho: " + std::string(kFalhou);
    const auto capa = [&](int mes) {
        Insere(capas, {{campos::CapaLote::Mes, db::Valor(mes)}, {campos::CapaLote::Lote, db::Valor(7)}});
    };
    const auto recusa = [&](const std::function<void()>& escrita) {
        try {
            escrita();
        } catch (const db::ErroBanco& e) {
            return std::to_string(e.numero) + ": " + e.what();
        }
        return std::string("gravado");
    };
    const std::string esperado = "3043: " + causa;
    std::string naConfirmacao;
    {
        db::Transacao escrita(*s.Conexao);
        capa(3);
        // The drafts' pages are written for the first time: the disk fails that write, once.
        disco::falha = SQLITE_IOERR_WRITE;
        disco::umaSoVez = true;
        EXPECT_EQ(recusa([&] {
                      Insere(rascunhos, {{campos::Rascunho::Registro, db::Valor(1)}, {campos::Rascunho::Mes, db::Valor(3)}});
                  }),
                  esperado);
        ASSERT_EQ(disco::falha, SQLITE_OK);  // the disk works again
        EXPECT_TRUE(s.Conexao->DesfeitaPeloBanco());
        EXPECT_EQ(recusa([&] { capa(4); }), esperado);
        EXPECT_EQ(recusa([&] {
                      s.Conexao->Executa("UPDATE " + s.Fonte.BancoLancamentos->NomeQualificado("CapaLote") +
                                         " SET \"Dia\" = ?1", {db::Valor(2)});
                  }),
                  esperado);
        EXPECT_EQ(recusa([&] {
                      db::Transacao interna(*s.Conexao);
                      capa(5);
                      interna.Confirma();
                  }),
                  esperado);
        // what is stored is read as it stands
        EXPECT_EQ(capas.RecordCount(), capasAntes);
        EXPECT_EQ(s.Conexao->NivelTransacao(), 1);
        naConfirmacao = recusa([&] { escrita.Confirma(); });
    }
    EXPECT_EQ(naConfirmacao, esperado);
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
    EXPECT_FALSE(s.Conexao->DesfeitaPeloBanco());
    EXPECT_EQ(capas.RecordCount(), capasAntes);
    EXPECT_EQ(rascunhos.RecordCount(), rascunhosAntes);
    // The next transaction writes as any other.
    {
        db::Transacao escrita(*s.Conexao);
        capa(6);
        escrita.Confirma();
    }
    EXPECT_EQ(capas.RecordCount(), capasAntes + 1);
    s.Conexao->LiberaLeituras();
}

// A lookup of batch 0 of a month that has no cover yet makes the month's default cover; the disk
// failing as it is made, or full at its commit, for a moment: the person reads the failure's own text (what was being saved,
// why and what to do), not that a file could not be opened; nothing is stored, no write is left
// open, and the lookup misses, so the work that looked (a closing, a window) goes on without it.
TEST_F(FalhaDaGravacao, ACapaPadraoDoMesQueODiscoRecusaDizACausa) {
    Sessao& s = *sessao;
    s.Erros = &erros;
    const struct {
        int mes;
        int falha;
        bool soNaConfirmacao;
        const char* texto;
    } casos[] = {
        {5, SQLITE_IOERR_WRITE, false, "Erro 3043: Não foi possível gravar as capas de lote: "},
        {6, SQLITE_FULL, true, "Erro 3026: Não foi possível gravar as capas de lote: "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        mensagens.Limpa();
        erros.registros.clear();
        disco::alvo = "L_0_2024.Mdb";
        disco::falha = c.falha;
        disco::soNaConfirmacao = c.soNaConfirmacao;
        disco::umaSoVez = true;  // the engine's undo of the commit then finds the disk working
        EXPECT_FALSE(LocalizaCapaLote(s, 1, c.mes, 0, true));
        EXPECT_EQ(disco::falha, SQLITE_OK) << "the disk never failed";
        disco::Conserta();
        EXPECT_EQ(Mensagens(), std::vector<int>{});
        ASSERT_EQ(erros.registros.size(), 1u);
        EXPECT_EQ(TextoErro(erros.registros[0].numero, erros.registros[0].descricao),
                  c.texto + std::string(c.falha == SQLITE_FULL ? kCheio : kFalhou));
        EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
        EXPECT_EQ(s.Conexao->Executa("SELECT COUNT(*) FROM " + s.Fonte.BancoLancamentos->NomeQualificado("CapaLote") +
                                     " WHERE \"Mês\" = ?1",
                                     {db::Valor(c.mes)})[0][0]
                      .ComoLong(),
                  0);
        // the disk mended, the same lookup makes the cover
        EXPECT_TRUE(LocalizaCapaLote(s, 1, c.mes, 0, true));
        s.Conexao->LiberaLeituras();
    }
}

}  // namespace
}  // namespace ledra::teste
