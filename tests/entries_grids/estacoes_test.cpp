// The entry grids' commands while other stations share the company: a month closed by another
// station while the command's question or dialog is open, or while the command's transaction
// waits for another station's write, refuses the command with nothing written; what the command
// read before its transaction (the participant, the target cover) is found again inside it; a
// commit another station's read keeps out past the wait leaves no transaction open; and no box is
// up while the command's transaction holds the company.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "entries/ComandosGrade.h"
#include "entries/GradeLancamentos.h"
#include "platform/RegistroErros.h"
#include "support/CaixasNaTransacao.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/GravacaoNaEspera.h"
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
        Insere(*sessao->Fonte.TabParticipa, {{campos::Participa::Codigo, Valor(9)}, {campos::Participa::Reduzido, Valor("Nove")}});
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

// ---- a commit kept out, and the boxes of a command

// Another station reads the company (a run reading one state of the books) for longer than a
// commit waits: each command's commit fails. The command's transaction is undone, not left open
// (every later write of this station would go into it and never be committed, and every other
// station's write would wait for it); the failure is told once it is undone (5295, through the
// error reporter, as the program shows a write another station kept out); nothing is stored, and
// the other station writes as soon as its read is over.
TEST_F(EstacoesGradeTeste, ACommitKeptOutByAnotherStationsReadLeavesNoTransactionOpen) {
    CaixasNaTransacao caixas(sessao.get());
    caixas.respostaPadrao = RespostaSim;
    RegistroErrosArquivo relator(raiz.Base() / "Ledra.Log", &caixas);
    sessao->Mensagens = &caixas;
    sessao->Erros = &relator;
    std::vector<Comando> comandos = Comandos();
    comandos.push_back({"relacionar a um participante", 1481, [this, &caixas] {
                            caixas.textosDigitados = {"9"};
                            GradeLancamentos g = Lote5();
                            return RelacionaParticipante(*sessao, g, 1, {{1, 1}}) > 0;
                        }});
    comandos.push_back({"tirar o participante", 1484, [this] {
                            GradeLancamentos g = Lote5();
                            return RemoveParticipante(*sessao, g, 1, {{1, 1}}) > 0;
                        }});
    for (const Comando& c : comandos) {
        SCOPED_TRACE(c.nome);
        caixas.Limpa();
        sessao->Conexao->LiberaLeituras();
        OutraEstacao outra(raiz, kEmpresa, kAno);
        ASSERT_TRUE(outra.Aberta() && AbreFonte(outra.s, false));
        outra.s.Conexao->BeginLeitura();
        EXPECT_FALSE(c.executa());
        outra.s.Conexao->CommitTrans();
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        ASSERT_FALSE(caixas.chamadas.empty());
        EXPECT_EQ(caixas.chamadas.back().numero, MsgEmpresaOcupada);
        EXPECT_EQ(caixas.chamadas.back().texto,
                  "A empresa está em uso por outra estação e não pôde ser gravada agora. Nada foi salvo; tente "
                  "novamente em instantes.");
        EXPECT_TRUE(caixas.ForaDeTransacao());
        sessao->Conexao->LiberaLeituras();
        EXPECT_NO_THROW(IncluiLancamento(outra.s, 4, 1, 5, 10, 11, 1.0)) << "the other station could not write";
        ComoEstava();
    }
}

// A failure inside a command's transaction (the database refuses the entry's write) is reported
// once the transaction is over: the marking commits the entries before it and reports it then;
// the participant's relation is undone whole, then reported. The reporter's box never shows while
// the command holds the company.
TEST_F(EstacoesGradeTeste, AFailureInsideACommandIsReportedOnceItsTransactionIsOver) {
    const std::string tabela = sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos");
    sessao->Conexao->Executa("CREATE TEMP TRIGGER recusa_lancamento BEFORE UPDATE ON " + tabela +
                             " BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END");
    ErrosNaTransacao relator(sessao.get());
    sessao->Erros = &relator;
    perguntas.textosDigitados = {"9"};
    GradeLancamentos g = Lote5();
    EXPECT_EQ(MarcaLinhasDelecao(*sessao, g, 1, {{1, 1}}, 1, 5), 0);
    EXPECT_EQ(RelacionaParticipante(*sessao, g, 1, {{1, 1}}), -1);
    sessao->Conexao->Executa("DROP TRIGGER recusa_lancamento");
    sessao->Erros = &erros;
    ASSERT_EQ(relator.registros.size(), 2u);
    EXPECT_EQ(relator.niveis, (std::vector<int>{0, 0}));
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    ComoEstava();
}

// Entries the posting refuses (a split flag with no split: 1391) are told once the run's
// transaction is over, so that another station writes while the box is up; the entries before
// the refused one stay posted, and the answer says whether the next ones are posted (Ok) or the
// command ends there (Cancel), as it did when the box was shown inside the run.
class PostagemRecusadaTeste : public EstacoesGradeTeste {
protected:
    void Posta(int resposta) {
        const long semDivisao = IncluiLancamento(3, 11, 5, 10, 11, 40.0);
        Define(semDivisao, lan::CentroDebi, Valor("S"));
        const long depois = IncluiLancamento(3, 12, 5, 10, 11, 60.0);
        CaixasNaTransacao caixas(sessao.get());
        caixas.respostas = {resposta};
        bool outraGravou = false;
        std::string falha;
        caixas.aoMostrar = [&](int numero) {
            if (numero != 1391) return;
            try {
                OutraEstacao outra(raiz, kEmpresa, kAno);
                if (outra.Aberta() && AbreFonte(outra.s, false)) {
                    IncluiLancamento(outra.s, 4, 1, 5, 10, 11, 1.0);
                    outraGravou = true;
                }
            } catch (const std::exception& e) {
                falha = e.what();
            }
        };
        sessao->Mensagens = &caixas;
        GradeLancamentos g = Lote5();
        ASSERT_EQ(g.LinhasPagina(1), 3);
        const long alterados = ContabilizaLinhas(*sessao, g, 1, {{1, 3}}, 1, 5, false);
        sessao->Mensagens = &perguntas;
        EXPECT_EQ(caixas.Numeros(), std::vector<int>{1391});
        EXPECT_EQ(caixas.chamadas.at(0).texto,
                  "Lançamento " + std::to_string(semDivisao) + ": Centro de custo relacionado incorretamente.");
        EXPECT_TRUE(caixas.ForaDeTransacao());
        EXPECT_TRUE(outraGravou) << falha;
        EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
        EXPECT_EQ(sessao->NivelErroSaldos, static_cast<float>(resposta));
        auto contabilizado = [&](long r) {
            db::Tabela& t = *sessao->Fonte.TabLancamentos;
            t.Index("PrimaryKey");
            t.Seek("=", {Valor(r)});
            return t.Campo(lan::Contabilizado).ComoTexto();
        };
        EXPECT_EQ(contabilizado(registro), "S");
        EXPECT_EQ(contabilizado(semDivisao), "N");
        EXPECT_EQ(contabilizado(depois), resposta == RespostaOk ? "S" : "N");
        EXPECT_EQ(alterados, resposta == RespostaOk ? 2 : 1);
        EXPECT_EQ(DebitoMarco(), resposta == RespostaOk ? 310.0 : 250.0);
    }
};

TEST_F(PostagemRecusadaTeste, OkPostsTheNextEntries) { Posta(RespostaOk); }
TEST_F(PostagemRecusadaTeste, CancelEndsTheCommandAtTheRefusedEntry) { Posta(RespostaCancelar); }

// Relating entries to a participant passes over the entries of months closed meanwhile, as taking
// the participant off does: another station closes March while question 1481 is open; nothing is
// related, and the person is told which entries kept theirs.
TEST_F(EstacoesGradeTeste, RelatingAParticipantPassesOverTheMonthsClosedMeanwhile) {
    const long outro = IncluiLancamento(3, 11, 5, 10, 11, 40.0);
    perguntas.textosDigitados = {"9"};
    perguntas.aoMostrar = [&](int numero) {
        if (numero == 1481) OutraFechaMarco();
    };
    GradeLancamentos g = Lote5();
    EXPECT_EQ(RelacionaParticipante(*sessao, g, 1, {{1, 2}}), 0);
    perguntas.aoMostrar = nullptr;
    EXPECT_EQ(perguntas.Numeros(), (std::vector<int>{1480, 1481, MSG_MES_FECHADO_PARTICIPANTE}));
    EXPECT_EQ(perguntas.chamadas.back().texto,
              "2 lançamento(s) de meses fechados (03/2024) não foram alterados.\n\nPara alterá-los, abra esse mês "
              "pelo cadeado do período (Seleção > Período de lançamento).");
    EXPECT_EQ(Le(lan::Participante).ComoLong(), 7);
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(outro)});
    EXPECT_EQ(t.Campo(lan::Participante).ComoLong(), 0);
}

// The entries after the closing (batch 995) are typed and changed in a closed month: relating them
// to a participant from their batch's grid, and taking it off from the participant's, pass no
// entry over for March closed.
TEST_F(EstacoesGradeTeste, AnEntryAfterTheClosingTakesAndLosesItsParticipantInAClosedMonth) {
    IncluiCapa(3, 995);
    const long apos = IncluiLancamento(3, 31, 995, 10, 11, 15.0);
    OutraFechaMarco();
    perguntas.textosDigitados = {"9"};
    GradeLancamentos g(TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(*sessao, 995));
    ASSERT_EQ(g.LinhasPagina(1), 1);
    EXPECT_EQ(RelacionaParticipante(*sessao, g, 1, {{1, 1}}), 1);
    EXPECT_EQ(perguntas.Numeros(), (std::vector<int>{1480, 1481, 1482}));
    EXPECT_EQ(perguntas.chamadas.back().texto, "Lançamentos relacionados: 1");
    db::Tabela& t = *sessao->Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(apos)});
    EXPECT_EQ(t.Campo(lan::Participante).ComoLong(), 9);
    perguntas.Limpa();
    GradeLancamentos par(TipoGrade::Participante);
    ASSERT_TRUE(par.CarregaParticipante(*sessao, 9));
    ASSERT_EQ(par.LinhasPagina(1), 1);
    EXPECT_EQ(RemoveParticipante(*sessao, par, 1, {{1, 1}}), 1);
    EXPECT_EQ(perguntas.Numeros(), (std::vector<int>{1484, 1485}));
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(apos)});
    EXPECT_EQ(t.Campo(lan::Participante).ComoLong(), 0);
}

// The participant found again inside the command's transaction: deleted by another station while
// question 1481 is open, the entries are not related to a code the register no longer has.
TEST_F(EstacoesGradeTeste, AParticipantDeletedWhileTheQuestionIsOpenIsNotRelated) {
    CaixasNaTransacao caixas(sessao.get());
    caixas.respostaPadrao = RespostaSim;
    caixas.textosDigitados = {"9"};
    caixas.aoMostrar = [&](int numero) {
        if (numero != 1481) return;
        sessao->Conexao->LiberaLeituras();
        OutraEstacao outra(raiz, kEmpresa, kAno);
        ASSERT_TRUE(outra.Aberta() && AbreFonte(outra.s, false));
        db::Tabela& p = *outra.s.Fonte.TabParticipa;
        p.Index("PrimaryKey");
        p.Seek("=", {Valor(9)});
        ASSERT_FALSE(p.NoMatch());
        p.Delete();
    };
    sessao->Mensagens = &caixas;
    GradeLancamentos g = Lote5();
    EXPECT_EQ(RelacionaParticipante(*sessao, g, 1, {{1, 1}}), 0);
    sessao->Mensagens = &perguntas;
    EXPECT_EQ(caixas.Numeros(), (std::vector<int>{1480, 1481, 106}));
    EXPECT_EQ(caixas.chamadas.back().texto, "Registro não encontrado: Participante 9");
    EXPECT_TRUE(caixas.ForaDeTransacao());
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    ComoEstava();
}

// The target batch's cover found again inside the transfer's transaction: deleted by another
// station while question 1397 is open, nothing moves into a batch without a cover.
TEST_F(EstacoesGradeTeste, ATargetCoverDeletedWhileTheQuestionIsOpenRefusesTheTransfer) {
    CaixasNaTransacao caixas(sessao.get());
    caixas.respostaPadrao = RespostaSim;
    caixas.aoMostrar = [&](int numero) {
        if (numero != 1397) return;
        sessao->Conexao->LiberaLeituras();
        OutraEstacao outra(raiz, kEmpresa, kAno);
        ASSERT_TRUE(outra.Aberta() && AbreFonte(outra.s, false));
        db::Tabela& c = *outra.s.Fonte.TabCapaLote;
        c.Index("PrimaryKey");
        c.Seek("=", {Valor(3), Valor(7)});
        ASSERT_FALSE(c.NoMatch());
        c.Delete();
    };
    sessao->Mensagens = &caixas;
    EXPECT_FALSE(TransfereLote(*sessao, {registro}, [] { return 7; }).Executada);
    sessao->Mensagens = &perguntas;
    EXPECT_EQ(caixas.Numeros(), (std::vector<int>{1397, 1118}));
    EXPECT_EQ(caixas.chamadas.back().texto, "Capa de lote não encontrada.");
    EXPECT_TRUE(caixas.ForaDeTransacao());
    ComoEstava();
}

// Another station moves the entry to June inside its write, and commits while the transfer waits
// for the company: the transfer judges the entry's month as stored then, and leaves it where the
// other station put it, in its month and its batch.
TEST_F(EstacoesGradeTeste, ATransferLeavesAnEntryAnotherStationMovedToAnotherMonthMeanwhile) {
    struct Caso {
        const char* nome;
        std::function<grade::ResultadoTransferencia()> transfere;
    };
    const std::vector<Caso> casos = {
        {"to another month", [this] { return TransferePeriodo(*sessao, {registro}, [] { return 4; }); }},
        {"to another batch", [this] { return TransfereLote(*sessao, {registro}, [] { return 7; }); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Define(registro, lan::Mes, Valor(3));
        sessao->Conexao->LiberaLeituras();
        grade::ResultadoTransferencia r;
        bool naEspera = false;
        OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0,
            [this](Sessao& b) {
                db::Tabela& t = *b.Fonte.TabLancamentos;
                t.Index("PrimaryKey");
                t.Seek("=", {Valor(registro)});
                if (t.NoMatch()) return false;
                t.Edit();
                t.Define(lan::Mes, Valor(6));
                t.Update();
                return true;
            },
            [&] {
                r = c.transfere();
                return r.Executada;
            },
            &naEspera);
        EXPECT_TRUE(naEspera);
        EXPECT_EQ(r.Transferidos, 0);
        EXPECT_EQ(Le(lan::Mes).ComoLong(), 6);
        EXPECT_EQ(Le(lan::Lote).ComoLong(), 5);
    }
}

}  // namespace
}  // namespace ledra::teste
