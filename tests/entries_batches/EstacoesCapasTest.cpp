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

}  // namespace
}  // namespace ledra::teste
