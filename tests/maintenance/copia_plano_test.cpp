// The copy of the chart into another company: the amounts the options keep, the classification
// fields that always travel, the centre rows, the questions before an existing destination is
// replaced, a copy that fails after its hundredth account (the destination byte for byte as it
// was), and the copy of the referential accounts alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "chart/Somatoria.h"
#include "chart/SomatoriaPendente.h"
#include "core/CaminhoDeVolta.h"
#include "core/OrigemNoCaminho.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/RelatorioErros.h"
#include "maintenance/CopiaPlano.h"
#include "maintenance/ManutencaoTeste.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "support/OutraEstacao.h"
#include "support/RaizTemporaria.h"
#include "support/RelatorioErrosTeste.h"
#include "support/RetencaoTeste.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
using db::Valor;

class CopiaPlanoTest : public ManutencaoTeste {
protected:
    void SetUp() override {
        ManutencaoTeste::SetUp();
        copia = std::make_unique<CopiaPlano>(*sessao);
        destino = {8, kAno, 0};
        arquivo = ArquivoDestino(*sessao, destino, "P_");
        ContasBasicas();
        DefinePlano(3, C::Plano::SaldoInicial, Valor(100.0));
        DefinePlano(3, db::PosicaoMesPlano(3, db::ColunaMes::Debito), Valor(50.0));
        DefinePlano(3, db::PosicaoMesPlano(4, db::ColunaMes::Previsto), Valor(9.0));
        DefinePlano(3, C::Plano::NaturezaSRP, Valor(1.0));
        DefinePlano(3, C::Plano::Valor60, Valor(5.0));
        DefinePlano(3, C::Plano::NaturezaSped, Valor(2.0));
        DefinePlano(3, C::Plano::ReferenciaPLC, Valor("1.01.01"));
        DefinePlano(3, C::Plano::FlagCentro, Valor("S"));
        IncluiSaldoCentro(3, "00.000");
        db::Tabela& c = *sessao->Fonte.TabSaldosCentro;
        c.Index("PrimaryKey");
        c.Seek("=", {Valor(3L), Valor("00.000")});
        c.Edit();
        c.Define(C::SaldoCentros::SaldoInicial, Valor(100.0));
        c.Define(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito), Valor(50.0));
        c.Update();
        catalogo.Limpa();
    }
    // The destination chart from another station: code -> the fields the test looks at.
    std::map<std::string, std::string> Destino() {
        std::map<std::string, std::string> r;
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(arquivo, false);
        for (const auto& l : outra.Executa("SELECT * FROM " + banco->NomeQualificado("Plano"))) {
            std::string t;
            for (int i : {int(C::Plano::Conta), int(C::Plano::FlagCentro), int(C::Plano::SaldoInicial),
                          db::PosicaoMesPlano(3, db::ColunaMes::Debito), db::PosicaoMesPlano(4, db::ColunaMes::Previsto),
                          int(C::Plano::NaturezaSRP), int(C::Plano::Valor60), int(C::Plano::NaturezaSped),
                          int(C::Plano::ReferenciaPLC)})
                t += l[static_cast<size_t>(i)].Nulo() ? std::string("<nulo> ") : l[static_cast<size_t>(i)].ComoTexto() + " ";
            r[l[C::Plano::Codigo].ComoTexto()] = t;
        }
        if (banco->ExisteTabela("Centros"))
            for (const auto& l : outra.Executa("SELECT * FROM " + banco->NomeQualificado("Centros"))) {
                std::string t;
                for (size_t i = C::SaldoCentros::SaldoInicial; i < l.size(); ++i)
                    t += l[i].Nulo() ? std::string("<nulo>") : Format(l[i].ComoDouble(), "0") + ",";
                r[l[0].ComoTexto() + "/" + l[1].ComoTexto()] = t;
            }
        return r;
    }

    std::unique_ptr<CopiaPlano> copia;
    DestinoCopia destino;
    std::filesystem::path arquivo;
};

TEST_F(CopiaPlanoTest, TheOptionsDecideTheAmountsAndTheNaturesAlwaysTravel) {
    ASSERT_FALSE(std::filesystem::exists(arquivo.parent_path()));
    EXPECT_TRUE(copia->CopiaPlanoContas(destino, OpcoesCopiaPlano{}));
    EXPECT_TRUE(catalogo.Numeros().empty());
    // Every amount zero but the two natures; the flag "N" without the centre rows.
    EXPECT_EQ(Destino().at("3"), "1.1.1 N 0 0 0 1 0 2 1.01.01 ");
    EXPECT_EQ(Destino().size(), 4u);

    // The existing file is replaced only after Yes to 1205.
    catalogo.respostas = {RespostaNao};
    OpcoesCopiaPlano tudo{false, false, false, true};
    EXPECT_FALSE(copia->CopiaPlanoContas(destino, tudo));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1205});
    EXPECT_EQ(Destino().at("3"), "1.1.1 N 0 0 0 1 0 2 1.01.01 ");

    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    EXPECT_TRUE(copia->CopiaPlanoContas(destino, tudo));
    const auto d = Destino();
    EXPECT_EQ(d.at("3"), "1.1.1 S 100 50 9 1 0 2 1.01.01 ");
    // Month 3's debit is the row's fourth amount after the opening balance's position.
    std::string centro = "100,";
    for (int i = 3; i <= db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto); ++i)
        centro += i == db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito) ? "50," : "0,";
    EXPECT_EQ(d.at("3/00.000"), centro);

    // Only the opening balance kept: the row's other amounts are zeros, never empty.
    catalogo.respostas = {RespostaSim};
    EXPECT_TRUE(copia->CopiaPlanoContas(destino, {true, true, false, true}));
    centro = "100,";
    for (int i = 3; i <= db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto); ++i) centro += "0,";
    EXPECT_EQ(Destino().at("3/00.000"), centro);
}

TEST_F(CopiaPlanoTest, PostedEntriesInTheDestinationJournalAskFirst) {
    ASSERT_TRUE(copia->CopiaPlanoContas(destino, OpcoesCopiaPlano{}));
    {
        db::Conexao outra(raiz.Base());
        auto l = outra.AbreBanco(ArquivoDestino(*sessao, destino, "L_"), false)->AbreTabela(C::Lancamentos::kCatalogo, "Lançamentos");
        for (const char* contabilizado : {"S", "S", "N"}) {
            l->AddNew();
            l->Define(C::Lancamentos::Mes, Valor(1));
            l->Define(C::Lancamentos::Dia, Valor(1));
            l->Define(C::Lancamentos::Lote, Valor(1));
            l->Define(C::Lancamentos::Valor, Valor(1.0));
            l->Define(C::Lancamentos::Contabilizado, Valor(contabilizado));
            l->Update();
        }
    }
    const std::string antes = RaizTemporaria::LeBytes(arquivo);
    catalogo.respostas = {RespostaSim, RespostaNao};
    EXPECT_FALSE(copia->CopiaPlanoContas(destino, {false, false, false, false}));
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{1205, 5251}));
    EXPECT_EQ(catalogo.chamadas[1].textos[0], "2");
    EXPECT_EQ(RaizTemporaria::LeBytes(arquivo), antes);
}

TEST_F(CopiaPlanoTest, ACopyThatFailsAfterItsHundredthAccountLeavesTheDestinationByteForByte) {
    {
        db::Transacao t(*sessao->Conexao);
        for (long c = 10; c < 130; ++c) IncluiConta(c, "1" + Format(c, "0000"), "1.1." + Format(c, "000"), "C", "A");
        t.Confirma();
    }
    ASSERT_TRUE(copia->CopiaPlanoContas(destino, OpcoesCopiaPlano{}));
    const std::string antes = RaizTemporaria::LeBytes(arquivo);
    DefinePlano(3, C::Plano::ReferenciaPLC, Valor("9.99"));
    copia->AposConta = [](long k) {
        if (k == 100) throw db::ErroBanco(db::ERRO_DISCO, "falha");
    };
    catalogo.respostas = {RespostaSim};
    EXPECT_FALSE(copia->CopiaPlanoContas(destino, {false, false, false, true}));
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{1205, 5256}));
    EXPECT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(RaizTemporaria::LeBytes(arquivo), antes);

    // Another station holds the destination: 216, nothing written.
    copia->AposConta = nullptr;
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    {
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(arquivo, true);
        EXPECT_FALSE(copia->CopiaPlanoContas(destino, OpcoesCopiaPlano{}));
    }
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{1205, 216}));
    EXPECT_EQ(RaizTemporaria::LeBytes(arquivo), antes);
}

TEST_F(CopiaPlanoTest, ReferentialAccountsOnlyGoToTheSameNumbers) {
    EXPECT_FALSE(copia->CopiaContasReferenciais(destino));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{24});
    EXPECT_FALSE(std::filesystem::exists(arquivo));

    ASSERT_TRUE(copia->CopiaPlanoContas(destino, OpcoesCopiaPlano{}));
    DefinePlano(3, C::Plano::ReferenciaPLC, Valor("2.02"));
    DefinePlano(4, C::Plano::ReferenciaPLC, Valor("3.03"));
    DefinePlano(4, C::Plano::Conta, Valor("1.1.7"));
    catalogo.Limpa();
    EXPECT_TRUE(copia->CopiaContasReferenciais(destino));
    const auto d = Destino();
    EXPECT_EQ(d.at("3"), "1.1.1 N 0 0 0 1 0 2 2.02 ");
    EXPECT_EQ(d.at("4").substr(0, 6), "1.1.2 ");
    EXPECT_EQ(d.at("4").find("3.03"), std::string::npos);
    EXPECT_EQ(d.size(), 4u);
}

TEST_F(CopiaPlanoTest, TheRunAsksAndEndsWithDone) {
    catalogo.respostas = {RespostaSim};
    EXPECT_EQ(copia->Executa(destino, OpcoesCopiaPlano{}, false), ResultadoManutencao::Concluido);
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{1210, 1190}));
    sessao->DireitosUsuario[kComandoCopiaPlano - 1] = 'C';
    EXPECT_EQ(copia->Executa(destino, OpcoesCopiaPlano{}, false), ResultadoManutencao::Recusado);
}

// The year holds a closing undone by a way back and not made again, and an entry of batch 995
// held with it: a copy that carries amounts carries them as they stand and ends with what is held,
// the way, and to copy again once it ends; a copy of the structure alone ends with 1190 alone.
TEST_F(CopiaPlanoTest, AYearMidWayOnAWayBackEndsACopyOfItsAmountsWithTheWay) {
    const long retido = IncluiLancamento(3, 31, 995, 3, 3, 12.5);
    Retem(*sessao, {{3, 31, "1.1.1", "Apuração", false, "3", "4"}}, {{retido, 3, 31, 3, 3, 12.5, false, 0, 0}});
    // The texts as the person reads them.
    ServicoMensagensRoteiro caixas;
    sessao->Mensagens = &caixas;
    OpcoesCopiaPlano comSaldos;
    comSaldos.ZerarSaldos = false;
    caixas.respostas = {RespostaSim};
    EXPECT_EQ(copia->Executa(destino, comSaldos, false), ResultadoManutencao::Concluido);
    EXPECT_EQ(caixas.Numeros(), (std::vector<int>{1210, kMsgFimComOrigemNoCaminho}));
    const std::string ano = std::to_string(kAno);
    ASSERT_FALSE(caixas.chamadas.empty());
    EXPECT_EQ(caixas.chamadas.back().texto,
              "Processo concluído.\n\nO ano copiado está no meio de um caminho de volta por um mês fechado, com a "
              "apuração de 31/03/" + ano + " desfeita e ainda não feita de novo e, retido no lote 995 (após "
              "apuração) até a apuração do seu mês ser feita de novo, o lançamento " + Format(retido, "000000") +
                  " de 31/03/" + ano + " no valor de 12,50 (sem contabilizar), e a cópia levou os valores do plano "
                  "como estão agora: termine o caminho (faça de novo a apuração de 31/03/" + ano + " (Processo > "
                  "Apuração de resultado): o lançamento retido volta com ela) e execute de novo a cópia.");
    EXPECT_EQ(Destino().at("3"), "1.1.1 N 100 0 0 1 0 2 1.01.01 ");

    caixas.Limpa();
    caixas.respostas = {RespostaSim, RespostaSim};
    EXPECT_EQ(copia->Executa(destino, OpcoesCopiaPlano{}, false), ResultadoManutencao::Concluido);
    EXPECT_EQ(caixas.Numeros(), (std::vector<int>{1210, 1205, 1190}));
    sessao->Mensagens = &catalogo;
}

// The synthetic accounts' amounts are this year's sums: while the year's stored mark says they are
// pending (set by another station after this one loaded the year), a copy that keeps any amount is
// refused naming the company and year, and writes nothing; a copy of the structure alone goes.
TEST_F(CopiaPlanoTest, PendingSumsRefuseACopyThatKeepsAmounts) {
    ASSERT_TRUE(copia->CopiaPlanoContas(destino, OpcoesCopiaPlano{}));
    const std::string antes = RaizTemporaria::LeBytes(arquivo);
    MarcaSomatoriaPendente(*sessao);
    sessao->SomatoriaPendente = false;  // the copy this station loaded earlier
    for (const OpcoesCopiaPlano& o : {OpcoesCopiaPlano{false, true, true, false}, OpcoesCopiaPlano{true, false, true, true},
                                      OpcoesCopiaPlano{true, true, false, false}}) {
        catalogo.Limpa();
        catalogo.respostas = {RespostaSim};
        EXPECT_FALSE(copia->CopiaPlanoContas(destino, o));
        EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5536});
        EXPECT_EQ(catalogo.chamadas.at(0).textos.at(0), "007");
        EXPECT_EQ(catalogo.chamadas.at(0).textos.at(1), "2024");
        EXPECT_TRUE(RaizTemporaria::LeBytes(arquivo) == antes);
    }
    // The run refuses before its question.
    catalogo.Limpa();
    EXPECT_EQ(copia->Executa(destino, {true, true, false, false}, false), ResultadoManutencao::Recusado);
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5536});
    EXPECT_NE(MontaTextoMensagem(5536, "007", "2024")
                  .find("(Edição > Plano de contas, ferramenta Soma sintética, com o plano aberto em Editar)"),
              std::string::npos);

    // No amount travels: the copy goes.
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    EXPECT_TRUE(copia->CopiaPlanoContas(destino, OpcoesCopiaPlano{}));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1205});

    // Summed: the amounts go too.
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    EXPECT_TRUE(copia->CopiaPlanoContas(destino, {false, false, false, true}));
    EXPECT_EQ(Destino().at("1"), "1 N 100 50 9 0 0 0  ");
}

// The destination's January is closed by a closing of 31/01 whose month holds an entry of batch
// 995: 5534 tells to undo that closing as it stands, and no list of entries to type again is
// written or shown (the way's run holds such entries itself).
TEST_F(CopiaPlanoTest, AClosedMonthWhoseClosingHasAnAfterClosingEntryNamesIt) {
    ASSERT_TRUE(copia->CopiaPlanoContas(destino, {false, false, false, true}));
    sessao->FonteAtual = 8;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    IncluiLancamento(1, 31, 992, 0, 0, 5.0);
    IncluiLancamento(1, 31, 995, 0, 0, 9.0);
    sessao->FonteAtual = kEmpresa;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    Insere(*sessao->TabFechamento, {{C::Fechamento::Empresa, Valor(8)},
                                    {C::Fechamento::Ano, Valor(kAno)},
                                    {C::Fechamento::Moeda, Valor(0)},
                                    {C::Fechamento::Meses, Valor("SNNNNNNNNNNN")}});
    VisorRelatorioGuardado visor;
    sessao->VisorErros = &visor;
    sessao->RelogioSistema = RelogioParado();
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim, RespostaSim};
    EXPECT_FALSE(copia->CopiaPlanoContas(destino, OpcoesCopiaPlano{}));
    sessao->VisorErros = nullptr;
    sessao->RelogioSistema = nullptr;
    ASSERT_EQ(catalogo.Numeros(), std::vector<int>{5534});
    EXPECT_EQ(MontaTextoMensagem(5534, catalogo.chamadas[0].textos[0], catalogo.chamadas[0].textos[1],
                                 catalogo.chamadas[0].textos[2]),
              MontaTextoMensagem(5534, "008", "2024", "mês 01"));
    // No list of entries to type again is written or shown.
    EXPECT_TRUE(visor.vistos.empty());
}

// A closed month in the destination's year refuses the full copy whatever the options (the
// replaced chart holds that month's figures), before its question and in the engine; the
// referential accounts, which carry no figure, still go.
TEST_F(CopiaPlanoTest, AClosedMonthOfTheDestinationRefusesTheCopy) {
    ASSERT_TRUE(copia->CopiaPlanoContas(destino, {false, false, false, true}));
    const std::string antes = RaizTemporaria::LeBytes(arquivo);
    Insere(*sessao->TabFechamento, {{C::Fechamento::Empresa, Valor(8)},
                                    {C::Fechamento::Ano, Valor(kAno)},
                                    {C::Fechamento::Moeda, Valor(0)},
                                    {C::Fechamento::Meses, Valor("SNNNNNNNNNNN")}});
    for (const OpcoesCopiaPlano& o : {OpcoesCopiaPlano{}, OpcoesCopiaPlano{false, false, false, true}}) {
        catalogo.Limpa();
        catalogo.respostas = {RespostaSim, RespostaSim};
        EXPECT_FALSE(copia->CopiaPlanoContas(destino, o));
        EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5534});
        EXPECT_EQ(catalogo.chamadas.at(0).textos, (std::vector<std::string>{"008", "2024", "mês 01"}));
        catalogo.Limpa();
        EXPECT_EQ(copia->Executa(destino, o, false), ResultadoManutencao::Recusado);
        EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5534});
        EXPECT_TRUE(RaizTemporaria::LeBytes(arquivo) == antes);
    }
    // Another slot of that year has no closed month: the copy goes there.
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    EXPECT_TRUE(copia->CopiaPlanoContas({8, kAno, 1}, OpcoesCopiaPlano{}));
    catalogo.Limpa();
    EXPECT_TRUE(copia->CopiaContasReferenciais(destino));
}

// The destination's months are read again inside the copy's transaction: a month that another
// station closes while the copy's question is open (before the destination is held) refuses the copy there, and the destination's chart stays
// byte for byte.
TEST_F(CopiaPlanoTest, AMonthClosedWhileTheQuestionIsOpenRefusesTheCopy) {
    ASSERT_TRUE(copia->CopiaPlanoContas(destino, {false, false, false, true}));
    const std::string antes = RaizTemporaria::LeBytes(arquivo);
    MensagensComAcao<CatalogoFalso> perguntas;
    perguntas.respostaPadrao = RespostaSim;
    perguntas.aoMostrar = [&](int numero) {
        if (numero != 1205) return;
        // The open question lets the session's reads go, as the window's wait does.
        sessao->Conexao->LiberaLeituras();
        GravaMesesOutraEstacao(raiz, destino.Empresa, kAno, 0, "NNSNNNNNNNNN");
    };
    sessao->Mensagens = &perguntas;
    const bool copiou = copia->CopiaPlanoContas(destino, OpcoesCopiaPlano{});
    sessao->Mensagens = &catalogo;
    EXPECT_FALSE(copiou);
    ASSERT_EQ(perguntas.Numeros(), (std::vector<int>{1205, 5534}));
    EXPECT_EQ(perguntas.chamadas[1].textos, (std::vector<std::string>{"008", "2024", "mês 03"}));
    EXPECT_TRUE(RaizTemporaria::LeBytes(arquivo) == antes);
}

// A copy into a year without a chart that fails inside its first write (here no byte may be
// written, as a full disk or a kill there would leave it) leaves that year without a chart or
// with one the opening takes, never one it refuses (21); the next copy goes through.
TEST_F(CopiaPlanoTest, ACopyCutShortInItsFirstWriteLeavesAYearThatOpens) {
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    ASSERT_EQ(SemEscritaEmOutroProcesso([](Sessao& s) {
                  CopiaPlano(s).CopiaPlanoContas({8, kAno, 0}, OpcoesCopiaPlano{});
                  return 0;
              }),
              0);
    ASSERT_TRUE(AbreGeral(*sessao, false));
    catalogo.Limpa();
    sessao->FonteAtual = 8;
    EXPECT_TRUE(AbreFonte(*sessao, false)) << ::testing::PrintToString(catalogo.Numeros());
    EXPECT_TRUE(catalogo.Numeros().empty());
    sessao->FonteAtual = kEmpresa;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    EXPECT_TRUE(copia->CopiaPlanoContas(destino, {false, false, false, true}));
    EXPECT_EQ(Destino().at("3"), "1.1.1 S 100 50 9 1 0 2 1.01.01 ");
}

}  // namespace
}  // namespace ledra::teste
