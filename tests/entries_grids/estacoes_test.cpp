// The entry grids' commands while other stations share the company: a month closed by another
// station while the command's question or dialog is open, or while the command's transaction
// waits for another station's write, refuses the command with nothing written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "entries/ComandosGrade.h"
#include "entries/GradeLancamentos.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/MesFechadoTeste.h"
#include "support/OutraEstacao.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::Valor;
using namespace ledra::grade;

namespace lan = campos::Lancamentos;

class EstacoesGradeTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        IncluiConta(10, "00010", "1.1", "Caixa", "A");
        IncluiConta(11, "00011", "1.2", "Banco", "A");
        IncluiCapa(3, 5);
        IncluiCapa(3, 7);
        registro = IncluiLancamento(3, 10, 5, 10, 11, 250.0);
        Define(registro, lan::Participante, Valor(7));
        perguntas.respostaPadrao = RespostaSim;
        sessao->Mensagens = &perguntas;
    }

    void Define(long r, int campo, const Valor& v) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(r)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(campo, v);
        t.Update();
    }
    Valor Le(int campo) {
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(registro)});
        return t.Campo(campo);
    }
    // March's debit of the cash account: what a posting would move.
    double DebitoMarco() {
        db::Tabela& p = Plano();
        p.Index("PrimaryKey");
        p.Seek("=", {Valor(10L)});
        return p.Campo(db::PosicaoMesPlano(3, db::ColunaMes::Debito)).ComoDouble();
    }
    // Another station closes March, as its period picker does, this session's reads let go first
    // as the window lets them go while it waits for a person.
    void OutraFechaMarco() {
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNSNNNNNNNNN");
    }
    GradeLancamentos Lote5() {
        GradeLancamentos g(TipoGrade::Lote);
        EXPECT_TRUE(g.CarregaLote(*sessao, 5));
        return g;
    }
    // The entry as each command leaves it when it is refused.
    void ComoEstava() {
        EXPECT_EQ(Le(lan::Contabilizado).ComoTexto(), "N");
        EXPECT_EQ(Le(lan::Deletado).ComoTexto(), "N");
        EXPECT_EQ(Le(lan::Lote).ComoLong(), 5);
        EXPECT_EQ(Le(lan::Mes).ComoLong(), 3);
        EXPECT_EQ(Le(lan::Valor).ComoDouble(), 250.0);
        EXPECT_EQ(Le(lan::Participante).ComoLong(), 7);
        EXPECT_EQ(DebitoMarco(), 0.0);
    }
    // The last message shown: the closed month's refusal, as a person reads it.
    void RecusouMarco(int mensagem, int fechado = 3) {
        ASSERT_FALSE(perguntas.chamadas.empty());
        EXPECT_EQ(perguntas.chamadas.back().numero, mensagem);
        EXPECT_EQ(perguntas.chamadas.back().texto, TextoRecusaMesFechado(mensagem, 3, fechado));
    }

    struct Comando {
        const char* nome;
        int pergunta;                     // the question or dialog the command opens (0: none)
        std::function<bool()> executa;    // true: the command went through
    };
    // Every command of the grids that changes entries of the month, with the questions on.
    std::vector<Comando> Comandos() {
        sessao->Opcionais[3] = sessao->Opcionais[4] = true;
        return {
            {"contabilizar", 1145,
             [this] {
                 GradeLancamentos g = Lote5();
                 return ContabilizaLinhas(*sessao, g, 1, {{1, 1}}, 1, 5, false) > 0;
             }},
            {"marcar para exclusão", 88,
             [this] {
                 GradeLancamentos g = Lote5();
                 return MarcaLinhasDelecao(*sessao, g, 1, {{1, 1}}, 1, 5) > 0;
             }},
            {"transferir para outro lote", 1397,
             [this] { return TransfereLote(*sessao, {registro}, [] { return 7; }).Executada; }},
            {"transferir para outro mês", 0,
             [this] { return TransferePeriodo(*sessao, {registro}, [] { return 4; }).Executada; }},
            {"editar o valor na grade", 0,
             [this] {
                 GradeLancamentos g = Lote5();
                 return GravaEdicao(*sessao, g, 1, 9, "300,00", 5);
             }},
        };
    }

    MensagensComAcao<> perguntas;
    long registro = 0;
};

// The question (or the month's choice of a transfer) open, another station closes March, and the
// person answers Sim: the command is refused and nothing of it is written.
TEST_F(EstacoesGradeTeste, AMonthClosedWhileTheQuestionIsOpenRefusesTheCommand) {
    for (const Comando& c : Comandos()) {
        SCOPED_TRACE(c.nome);
        if (c.pergunta == 0) continue;
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNNNNNNNNNNN");
        sessao->MesesFechados = {};
        perguntas.Limpa();
        bool fechou = false;
        perguntas.aoMostrar = [&](int numero) {
            if (numero != c.pergunta || fechou) return;
            fechou = true;
            OutraFechaMarco();
        };
        EXPECT_FALSE(c.executa());
        perguntas.aoMostrar = nullptr;
        EXPECT_TRUE(fechou);
        RecusouMarco(1461);
        ComoEstava();
    }
    // the month's choice of a transfer is the dialog of that command
    sessao->Conexao->LiberaLeituras();
    GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNNNNNNNNNNN");
    sessao->MesesFechados = {};
    perguntas.Limpa();
    EXPECT_FALSE(TransferePeriodo(*sessao, {registro}, [this] {
                     OutraFechaMarco();
                     return 4;
                 }).Executada);
    RecusouMarco(1461);
    ComoEstava();
}

// A second station holds a write on the company when the command starts: the command's transaction
// waits for it, and meanwhile a third station closes March. Once the second lets go, the command
// judges the padlocks inside its own transaction and is refused, nothing of it written.
TEST_F(EstacoesGradeTeste, AMonthClosedWhileTheCommandWaitsForTheCompanyRefusesIt) {
    for (const Comando& c : Comandos()) {
        SCOPED_TRACE(c.nome);
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNNNNNNNNNNN");
        sessao->MesesFechados = {};
        perguntas.Limpa();
        bool esperava = false;
        EXPECT_FALSE(MudancaEnquantoOutraEstacaoGrava(raiz, kEmpresa, kAno, 0, "NNSNNNNNNNNN", c.executa, &esperava));
        EXPECT_TRUE(esperava);
        RecusouMarco(1461);
        ComoEstava();
    }
}

// A change of the month alone (the deletion mark in the month's grid, the move to another batch)
// refused for March, closed at the question with June: the text asks to open March only, not the
// later month the change never reaches.
TEST_F(EstacoesGradeTeste, AChangeOfTheMonthAloneNamesOnlyThatMonth) {
    const std::vector<Comando> comandos = {
        {"marcar para exclusão no mês", 88,
         [this] {
             GradeLancamentos g(TipoGrade::Mes);
             EXPECT_TRUE(g.CarregaMes(*sessao));
             return MarcaLinhasDelecao(*sessao, g, 1, {{1, 1}}, 1, -1) > 0;
         }},
        {"transferir para outro lote", 1397,
         [this] { return TransfereLote(*sessao, {registro}, [] { return 7; }).Executada; }},
    };
    sessao->Opcionais[3] = true;
    for (const Comando& c : comandos) {
        SCOPED_TRACE(c.nome);
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNNNNNNNNNNN");
        sessao->MesesFechados = {};
        perguntas.Limpa();
        perguntas.aoMostrar = [&](int numero) {
            if (numero != c.pergunta) return;
            sessao->Conexao->LiberaLeituras();
            GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNSNNSNNNNNN");
        };
        EXPECT_FALSE(c.executa());
        perguntas.aoMostrar = nullptr;
        RecusouMarco(1461);
        ComoEstava();
    }
}

// A later month closed while the question is open: the posting carries into it, 1460.
TEST_F(EstacoesGradeTeste, ALaterMonthClosedWhileThePostingAsksRefusesItWith1460) {
    sessao->Opcionais[4] = true;
    perguntas.aoMostrar = [&](int numero) {
        if (numero != 1145) return;
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "NNNNNSNNNNNN");
    };
    GradeLancamentos g = Lote5();
    EXPECT_EQ(ContabilizaLinhas(*sessao, g, 1, {{1, 1}}, 1, 5, false), -1);
    RecusouMarco(1460, 6);
    ComoEstava();
}

// The removal of a participant from the entries reads the padlocks as stored: an entry of a month
// another station closed since this session loaded its padlocks keeps its participant, and is
// counted apart; one of an open month loses it.
TEST_F(EstacoesGradeTeste, TheParticipantsRemovalReadsTheStoredPadlocks) {
    const long abril = IncluiLancamento(4, 2, 5, 10, 11, 80.0);
    Define(abril, lan::Participante, Valor(7));
    GradeLancamentos par(TipoGrade::Participante);
    ASSERT_TRUE(par.CarregaParticipante(*sessao, 7));
    ASSERT_EQ(par.LinhasPagina(1), 2);
    OutraFechaMarco();
    ASSERT_FALSE(sessao->MesesFechados[3]);
    EXPECT_EQ(RemoveParticipante(*sessao, par, 1, {{1, 2}}), 1);
    EXPECT_EQ(perguntas.Numeros(), (std::vector<int>{1484, 1485, MSG_MES_FECHADO_PARTICIPANTE}));
    EXPECT_EQ(perguntas.chamadas.back().texto,
              "1 lançamento(s) de meses fechados (03/2024) não foram alterados.\n\nPara alterá-los, abra esse mês "
              "pelo cadeado do período (Seleção > Período de lançamento).");
    EXPECT_EQ(Le(lan::Participante).ComoLong(), 7);
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(abril)});
    EXPECT_EQ(t.Campo(lan::Participante).ComoLong(), 0);
}

// The same removal while it waits for the company: March closed meanwhile keeps its entry's
// participant.
TEST_F(EstacoesGradeTeste, TheParticipantsRemovalWaitingForTheCompanyTakesAMonthClosedMeanwhile) {
    GradeLancamentos par(TipoGrade::Participante);
    ASSERT_TRUE(par.CarregaParticipante(*sessao, 7));
    bool esperava = false;
    EXPECT_FALSE(MudancaEnquantoOutraEstacaoGrava(
        raiz, kEmpresa, kAno, 0, "NNSNNNNNNNNN", [&] { return RemoveParticipante(*sessao, par, 1, {{1, 1}}) > 0; },
        &esperava));
    EXPECT_TRUE(esperava);
    EXPECT_EQ(perguntas.Numeros(), (std::vector<int>{1484, MSG_MES_FECHADO_PARTICIPANTE}));
    ComoEstava();
}

}  // namespace
}  // namespace ledra::teste
