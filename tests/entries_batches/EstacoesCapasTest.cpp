// The covers' and the copy's writes while other stations share the company: a month closed by
// another station while the question or the dialog is open, or while the write's transaction waits
// for another station's write, refuses the write with nothing of it stored.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LotesTeste.h"
#include "data/CamposTabelas.h"
#include "entries/CapasLote.h"
#include "entries/CopiaLotes.h"
#include "platform/db/Db.h"
#include "support/CaixasNaTransacao.h"
#include "support/GravacaoNaEspera.h"
#include "support/MesFechadoTeste.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

class EstacoesCapasTest : public LotesTeste {
protected:
    void SetUp() override {
        LotesTeste::SetUp();
        if (HasFatalFailure()) return;
        Capa(3, 5);
        Lanca(3, 2, 5, "A", 120.0);
        perguntas.respostaPadrao = RespostaSim;
        sessao->Mensagens = &perguntas;
        sessao->Opcionais[3] = true;
    }
    void Padlocks(const std::string& meses) {
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, meses);
    }
    // Nothing of any of the writes below: the cover as it was, no cover 5 in April, no cover 9.
    void ComoEstava() {
        EXPECT_EQ(CampoCapa(3, 5, campos::CapaLote::Deletado).ComoTexto(), "N");
        EXPECT_EQ(CampoCapa(3, 5, campos::CapaLote::TotalDebito).ComoDouble(), 0.0);
        EXPECT_FALSE(ExisteCapa(4, 5));
        EXPECT_FALSE(ExisteCapa(3, 9));
    }
    void Recusou(int mensagem, int mes, int fechado) {
        ASSERT_FALSE(perguntas.chamadas.empty());
        EXPECT_EQ(perguntas.chamadas.back().numero, mensagem);
        EXPECT_EQ(perguntas.chamadas.back().texto, TextoRecusaMesFechado(mensagem, mes, fechado));
    }

    struct Escrita {
        const char* nome;
        int pergunta;                  // the question the write asks (0: none)
        int mes;                       // the month it writes into
        std::function<bool()> grava;   // true: it went through
    };
    std::vector<Escrita> Escritas() {
        return {
            {"marca de exclusão das capas", 88, 3,
             [this] { return MarcaCapasDelecao(*sessao, {5}, "N").has_value(); }},
            {"somatória das capas", 0, 3, [this] { return SomatoriaCapas(*sessao, {5}, true).has_value(); }},
            {"cópia de lotes para abril", 1381, 4,
             [this] {
                 std::vector<LinhaCopia> linhas = LinhasCopia({{5, "N"}});
                 return ExecutaCopia(*sessao, 4, false, linhas).Copiou;
             }},
            {"inserção de capa", 0, 3,
             [this] {
                 InsercaoCapa ins(*sessao, {0, 5});
                 if (!ins.Prepara()) return false;
                 ins.Numero = 9;
                 return ins.GravaNovaCapa("Múltipla", 10.0, "Nova");
             }},
        };
    }

    MensagensComAcao<> perguntas;
};

// The question open, another station closes the month written into, and the person answers Sim.
TEST_F(EstacoesCapasTest, AMonthClosedWhileTheQuestionIsOpenRefusesTheWrite) {
    for (const Escrita& e : Escritas()) {
        if (e.pergunta == 0) continue;
        SCOPED_TRACE(e.nome);
        Padlocks("NNNNNNNNNNNN");
        sessao->MesesFechados = {};
        perguntas.Limpa();
        bool fechou = false;
        perguntas.aoMostrar = [&](int numero) {
            if (numero != e.pergunta || fechou) return;
            fechou = true;
            Padlocks(e.mes == 3 ? "NNSNNNNNNNNN" : "NNNSNNNNNNNN");
        };
        EXPECT_FALSE(e.grava());
        perguntas.aoMostrar = nullptr;
        EXPECT_TRUE(fechou);
        Recusou(1461, e.mes, e.mes);
        ComoEstava();
    }
}

// The insertion dialog open (its proposal made), another station closes March and June; the person
// then inserts: refused, no cover. A cover is March's alone: the text asks to open March only.
TEST_F(EstacoesCapasTest, AMonthClosedWhileTheInsertionDialogIsOpenRefusesTheCover) {
    InsercaoCapa ins(*sessao, {0, 5});
    ASSERT_TRUE(ins.Prepara());
    ins.Numero = 9;
    Padlocks("NNSNNSNNNNNN");
    EXPECT_FALSE(ins.GravaNovaCapa("Múltipla", 10.0, "Nova"));
    Recusou(1461, 3, 3);
    EXPECT_EQ(ins.UltimoInserido, 0);
    ComoEstava();
}

// A copy into April while a later month is closed meanwhile: 1460.
TEST_F(EstacoesCapasTest, ALaterMonthClosedWhileTheCopyAsksRefusesItWith1460) {
    perguntas.aoMostrar = [&](int numero) {
        if (numero == 1381) Padlocks("NNNNNNNSNNNN");
    };
    std::vector<LinhaCopia> linhas = LinhasCopia({{5, "N"}});
    EXPECT_FALSE(ExecutaCopia(*sessao, 4, false, linhas).Copiou);
    Recusou(1460, 4, 8);
    ComoEstava();
}

// A second station holds a write on the company when the write starts; meanwhile a third closes
// the month written into. Once the second lets go, the write judges the padlocks inside its own
// transaction and is refused.
TEST_F(EstacoesCapasTest, AMonthClosedWhileTheWriteWaitsForTheCompanyRefusesIt) {
    for (const Escrita& e : Escritas()) {
        SCOPED_TRACE(e.nome);
        Padlocks("NNNNNNNNNNNN");
        sessao->MesesFechados = {};
        perguntas.Limpa();
        bool esperava = false;
        EXPECT_FALSE(MudancaEnquantoOutraEstacaoGrava(raiz, kEmpresa, kAno, 0,
                                                      e.mes == 3 ? "NNSNNNNNNNNN" : "NNNSNNNNNNNN", e.grava,
                                                      &esperava));
        EXPECT_TRUE(esperava);
        Recusou(1461, e.mes, e.mes);
        ComoEstava();
    }
}

// The totals a write stores are summed inside its transaction: another station saves an entry of
// batch 5 inside its write while the Somatória of several covers, or the status window, waits for
// the company, and the totals stored hold it.
TEST_F(EstacoesCapasTest, TheTotalsStoredHoldAnEntrySavedWhileTheWriteWaited) {
    Capa(3, 6);
    const std::vector<std::pair<const char*, std::function<bool()>>> escritas = {
        {"somatória de várias capas", [this] { return SomatoriaCapas(*sessao, {5, 6}, true).has_value(); }},
        {"situação do lote", [this] { return CalculaSituacaoLote(*sessao, 5, true).CapaEncontrada; }},
    };
    double esperado = 120.0;
    for (const auto& [nome, grava] : escritas) {
        SCOPED_TRACE(nome);
        sessao->Conexao->LiberaLeituras();
        perguntas.Limpa();
        bool naEspera = false;
        EXPECT_TRUE(OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0,
            [](Sessao& b) {
                IncluiLancamento(b, 3, 4, 5, 11, 12, 30.0);
                return true;
            },
            grava, &naEspera));
        EXPECT_TRUE(naEspera);
        esperado += 30.0;
        EXPECT_TRUE(perguntas.chamadas.empty());
        EXPECT_EQ(CampoCapa(3, 5, campos::CapaLote::TotalDebito).ComoDouble(), esperado);
        EXPECT_EQ(CampoCapa(3, 5, campos::CapaLote::TotalCredito).ComoDouble(), esperado);
    }
}

// A cover's cell edit or standard description while another station, inside its write, deletes
// the cover and commits as the edit waits for the company: the cover is found again inside the
// edit's write, and the edit is refused with the cover's own message once the write is over, no
// box up while it held the company, nothing written (no cover made again) and no error.
TEST_F(EstacoesCapasTest, ACoverDeletedWhileItsEditWaitsIsRefusedAsMissing) {
    struct Caso {
        const char* nome;
        std::function<bool()> edita;
        int mensagem;
        const char* texto;
    };
    const std::vector<Caso> casos = {
        {"descrição na célula", [this] { return GravaCelulaCapa(*sessao, 5, 2, "Nova", false).has_value(); }, 1377,
         "A capa de lote não foi encontrada; a alteração não foi gravada."},
        {"valor na célula", [this] { return GravaCelulaCapa(*sessao, 5, 4, "10,00", false).has_value(); }, 1377,
         "A capa de lote não foi encontrada; a alteração não foi gravada."},
        {"descritivo", [this] { return AplicaDescritivoCapa(*sessao, 5, "D001 Descritivo padrão").has_value(); },
         1118, "Capa de lote não encontrada."},
    };
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (!ExisteCapa(3, 5)) Capa(3, 5);
        caixas.Limpa();
        erros.registros.clear();
        sessao->Conexao->LiberaLeituras();
        bool naEspera = false;
        EXPECT_FALSE(OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0,
            [](Sessao& b) {
                db::Tabela& t = *b.Fonte.TabCapaLote;
                t.Index("PrimaryKey");
                t.Seek("=", {db::Valor(3), db::Valor(5)});
                if (t.NoMatch()) return false;
                t.Delete();
                return true;
            },
            c.edita, &naEspera));
        EXPECT_TRUE(naEspera);
        EXPECT_EQ(caixas.Numeros(), std::vector<int>{c.mensagem});
        if (!caixas.chamadas.empty()) { EXPECT_EQ(caixas.chamadas[0].texto, c.texto); }
        EXPECT_TRUE(caixas.ForaDeTransacao());
        EXPECT_TRUE(erros.registros.empty());
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        EXPECT_FALSE(ExisteCapa(3, 5));
    }
    sessao->Mensagens = &perguntas;
}

// The copy of batch 5 to April checks the covers and the batch, asks, and waits for the company
// while another station, inside its write, makes the destination cover, marks the batch's entry or
// adds an entry to the batch. The copy judges them inside its transaction and reads the batch
// there: it refuses as its check does (1379, 1380) once the transaction is undone, or copies the
// batch as stored.
TEST_F(EstacoesCapasTest, TheCopyJudgesAndReadsTheBatchesInsideItsWrite) {
    struct Caso {
        const char* nome;
        std::function<void(Sessao&)> acao;
        int mensagem;  // 0: copied
        const char* texto;
        long lancamentos;  // April's entries of batch 5 afterwards
    };
    const std::vector<Caso> casos = {
        {"destination cover made", [](Sessao& b) {
             Insere(*b.Fonte.TabCapaLote, {{campos::CapaLote::Mes, db::Valor(4)},
                                           {campos::CapaLote::Lote, db::Valor(5)},
                                           {campos::CapaLote::Descricao, db::Valor("Outra")},
                                           {campos::CapaLote::Dia, db::Valor(1)},
                                           {campos::CapaLote::Situacao, db::Valor("A")},
                                           {campos::CapaLote::Deletado, db::Valor("N")},
                                           {campos::CapaLote::Partida, db::Valor("M")}});
         },
         1379, "A capa de lote já existe no mês.", 0},
        {"origin entry marked", [](Sessao& b) {
             db::Tabela& t = *b.Fonte.TabLancamentos;
             t.Index("LoteMêsDia");
             t.Seek("=", {db::Valor(5), db::Valor(3)});
             t.Edit();
             t.Define(campos::Lancamentos::Deletado, db::Valor("S"));
             t.Update();
         },
         1380, "Lote de origem sem lançamentos ou com lançamento marcado para exclusão.", 0},
        {"origin entry added", [](Sessao& b) { IncluiLancamento(b, 3, 4, 5, 11, 12, 30.0); }, 0, "", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sessao->Conexao->LiberaLeituras();
        perguntas.Limpa();
        std::vector<LinhaCopia> linhas = LinhasCopia({{5, "N"}});
        ResultadoCopia r;
        bool naEspera = false;
        OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0,
            [&](Sessao& b) {
                c.acao(b);
                return true;
            },
            [&] {
                r = ExecutaCopia(*sessao, 4, false, linhas);
                return r.Copiou;
            },
            &naEspera);
        EXPECT_TRUE(naEspera);
        EXPECT_EQ(r.Copiou, c.mensagem == 0);
        ASSERT_FALSE(perguntas.chamadas.empty());
        EXPECT_EQ(perguntas.chamadas.front().numero, 1381);
        EXPECT_EQ(perguntas.chamadas.back().numero, c.mensagem ? c.mensagem : 1382);
        EXPECT_EQ(perguntas.chamadas.back().texto, c.mensagem ? std::string(c.texto)
                                                              : "Cópia concluída. Lotes copiados: 1; lançamentos: 2.");
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        long abril = 0;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("LoteMêsDia");
        t.Seek("=", {db::Valor(5), db::Valor(4)});
        for (; !t.NoMatch() && !t.Eof() && t.Campo(campos::Lancamentos::Mes).ComoLong() == 4; t.MoveNext()) ++abril;
        EXPECT_EQ(abril, c.lancamentos);
        // Back as it was for the next case: no April cover or entries, the entry unmarked.
        sessao->Conexao->Executa("DELETE FROM " + sessao->Fonte.BancoLancamentos->NomeQualificado("CapaLote") +
                                 " WHERE \"Mês\" = 4");
        sessao->Conexao->Executa("DELETE FROM " + sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                                 " WHERE \"Mês\" = 4 OR \"Dia\" = 4");
        sessao->Conexao->Executa("UPDATE " + sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                                 " SET \"Deletado\" = 'N'");
    }
}

}  // namespace
}  // namespace ledra::teste
