// The cost-centre rows of an account: values typed into the viewer, insertion with its refusals
// and row limit, copying from another account, and deletion with its use check.
#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <functional>
#include <sstream>

#include "chart/CentrosConta.h"
#include "chart/VisorSaldos.h"
#include "data/CamposTabelas.h"
#include "data/SomatoriasAno.h"
#include "data/RelatorioErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Codificacao.h"
#include "support/CaixasNaTransacao.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/GravacaoNaEspera.h"
#include "support/LeituraMedida.h"
#include "support/MesFechadoTeste.h"
#include "support/OutraEstacao.h"
#include "support/SaldosTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using namespace visor;

constexpr int PrevPlano(int m) { return db::PosicaoMesPlano(m, db::ColunaMes::Previsto); }
constexpr int PrevCentro(int m) { return db::PosicaoMesSaldoCentros(m, db::ColunaMes::Previsto); }

class CentrosContaTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Esvazia(*sessao->Fonte.TabSaldosCentro);
        IncluiConta(2, "11000", "1.1", "Circulante", "S");
        IncluiConta(3, "11001", "1.1.01.0001", "Caixa geral", "A");
        IncluiConta(4, "11002", "1.1.01.0002", "Bancos", "A");
        for (const char* c : {"01", "01.001", "01.002", "01.003"}) IncluiCentro(c);
        sessao->SomatoriaPendente = false;
    }
    db::Tabela& Sc() { return *sessao->Fonte.TabSaldosCentro; }
    void Posiciona(long conta) {
        Plano().Index("PrimaryKey");
        Plano().Seek("=", {db::Valor(conta)});
        ASSERT_FALSE(Plano().NoMatch());
    }
    void DefinePlano(long conta, int campo, const db::Valor& v) {
        Posiciona(conta);
        Plano().Edit();
        Plano().Define(campo, v);
        Plano().Update();
    }
    db::Valor LePlano(long conta, int campo) {
        Plano().Index("PrimaryKey");
        Plano().Seek("=", {db::Valor(conta)});
        return Plano().Campo(campo);
    }
    void LinhaCentro(long conta, const std::string& centro, double saldoInicial = 0) {
        std::vector<std::pair<int, db::Valor>> linha = LinhaSaldoCentros(conta, centro);
        linha[campos::SaldoCentros::SaldoInicial].second = db::Valor(saldoInicial);
        Insere(Sc(), linha);
    }
    std::vector<std::string> Centros(long conta) {
        std::vector<std::string> r;
        Sc().Index("PrimaryKey");
        Sc().Seek("=", {db::Valor(conta)});
        if (Sc().NoMatch()) return r;
        for (; !Sc().Eof() && Sc().Campo(campos::SaldoCentros::Codigo).ComoLong() == conta; Sc().MoveNext())
            r.push_back(Sc().Campo(campos::SaldoCentros::Centro).ComoTexto());
        return r;
    }
    double CampoCentro(long conta, const std::string& centro, int campo) {
        Sc().Index("PrimaryKey");
        Sc().Seek("=", {db::Valor(conta), db::Valor(centro)});
        EXPECT_FALSE(Sc().NoMatch()) << centro;
        return Sc().NoMatch() ? -1 : Sc().Campo(campo).ComoDouble();
    }
    void Padrao(long registro, long debite, long credite) {
        Insere(*sessao->Fonte.TabLancaPad, {{campos::LancaPad::Registro, db::Valor(registro)},
                                            {campos::LancaPad::Debite, db::Valor(debite)},
                                            {campos::LancaPad::Credite, db::Valor(credite)}});
    }
    std::vector<std::string> Relatorio() {
        auto l = texto::LeArquivoTexto(CaminhoRelatorioErros(*sessao));
        return l.linhas;
    }
};

TEST_F(CentrosContaTeste, FirstInsertionBringsTheCatchAllWithTheAccountsAmounts) {
    DefinePlano(3, campos::Plano::SaldoInicial, db::Valor(500.0));
    DefinePlano(3, PrevPlano(4), db::Valor(80.0));
    const auto r = InsereCentrosConta(*sessao, 3, {"01.001 - Centro 01.001", "01.002 - Centro 01.002"});
    EXPECT_FALSE(r.Recusado);
    EXPECT_EQ(r.Incluidas, 3);
    EXPECT_TRUE(r.FlagMudou);
    EXPECT_TRUE(r.PossuiCentros);
    EXPECT_EQ(Centros(3), (std::vector<std::string>{"00.000", "01.001", "01.002"}));
    EXPECT_EQ(LePlano(3, campos::Plano::FlagCentro).ComoTexto(), "S");
    // the next summing makes the account the sum of its rows: nothing of its own is lost
    EXPECT_DOUBLE_EQ(CampoCentro(3, "00.000", 2), 500.0);
    EXPECT_DOUBLE_EQ(CampoCentro(3, "00.000", PrevCentro(4)), 80.0);
    EXPECT_DOUBLE_EQ(CampoCentro(3, "01.001", 2), 0.0);
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_TRUE(mensagens.Numeros().empty());
}

TEST_F(CentrosContaTeste, CentresAlreadyThereAddNothingButTheSumsArePending) {
    ASSERT_EQ(InsereCentrosConta(*sessao, 3, {"01.001"}).Incluidas, 2);
    sessao->SomatoriaPendente = false;
    const auto r = InsereCentrosConta(*sessao, 3, {"01.001"});
    EXPECT_EQ(r.Incluidas, 0);
    EXPECT_FALSE(r.FlagMudou);
    EXPECT_TRUE(r.PossuiCentros);
    EXPECT_TRUE(sessao->SomatoriaPendente);
}

TEST_F(CentrosContaTeste, RowCounterStopsAt999) {
    std::vector<std::string> muitos;
    for (int i = 1; i <= 1100; ++i) {
        char c[8];
        std::snprintf(c, sizeof c, "%02d.%03d", 10 + i / 1000, i % 1000);
        muitos.emplace_back(c);
    }
    // without centres: at most 996 rows, the catch-all included
    auto r = InsereCentrosConta(*sessao, 3, muitos);
    EXPECT_EQ(r.Incluidas, 996);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{92});
    EXPECT_EQ(Centros(3).size(), 996u);
    // with its catch-all: at most 997 rows in all
    mensagens.Limpa();
    r = InsereCentrosConta(*sessao, 3, muitos);
    EXPECT_EQ(r.Incluidas, 1);
    EXPECT_EQ(Centros(3).size(), 997u);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{92});
}

TEST_F(CentrosContaTeste, AnAccountInUseCannotGetItsFirstCentres) {
    const long n = IncluiLancamento(5, 3, 12, 4, 3);  // credit side
    auto r = InsereCentrosConta(*sessao, 3, {"01.001"});
    EXPECT_TRUE(r.Recusado);
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_EQ(mensagens.chamadas[0].numero, 1232);
    char numero[8];
    std::snprintf(numero, sizeof numero, "%06ld", n);
    EXPECT_EQ(mensagens.chamadas[0].textos, (std::vector<std::string>{numero, "03/05/2024", "012"}));
    EXPECT_TRUE(Centros(3).empty());
    // a copy is refused the same way
    mensagens.Limpa();
    LinhaCentro(4, "00.000");
    EXPECT_TRUE(CopiaCentrosConta(*sessao, 3, 4).Recusado);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1232});
    // once the account has centres, later insertions are not checked
    DefinePlano(3, campos::Plano::FlagCentro, db::Valor("S"));
    mensagens.Limpa();
    r = InsereCentrosConta(*sessao, 3, {"01.001"});
    EXPECT_FALSE(r.Recusado);
    EXPECT_EQ(r.Incluidas, 2);
}

TEST_F(CentrosContaTeste, AStandardEntryRefusesInsertionAndCopy) {
    Padrao(7, 3, 0);
    EXPECT_TRUE(InsereCentrosConta(*sessao, 3, {"01.001"}).Recusado);
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_EQ(mensagens.chamadas[0].numero, 1237);
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "7");
    LinhaCentro(4, "00.000");
    EXPECT_TRUE(CopiaCentrosConta(*sessao, 3, 4).Recusado);
    EXPECT_EQ(mensagens.Numeros().back(), 1237);
    EXPECT_TRUE(Centros(3).empty());
}

// The first centres of an account, inserted or copied, while another station stores an entry on
// the account inside its write: the write waits for the company after the check passed, finds the
// entry inside its transaction and refuses as the check does (1232, once the transaction is
// undone); the account keeps no centre.
TEST_F(CentrosContaTeste, AnEntryStoredWhileTheFirstCentresWaitRefusesThem) {
    LinhaCentro(4, "00.000");
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    struct Caso {
        const char* nome;
        std::function<ResultadoCentros()> escreve;
    };
    const std::vector<Caso> casos = {
        {"insertion", [&] { return InsereCentrosConta(*sessao, 3, {"01.001"}); }},
        {"copy", [&] { return CopiaCentrosConta(*sessao, 3, 4); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.Limpa();
        sessao->Conexao->LiberaLeituras();
        long registro = 0;
        ResultadoCentros r;
        bool naEspera = false;
        OutraGravaNaEspera(
            raiz, kEmpresa, kAno, 0,
            [&](Sessao& b) {
                registro = IncluiLancamento(b, 5, 3, 12, 4, 3);  // the account on the credit side
                return true;
            },
            [&] {
                r = c.escreve();
                return !r.Recusado;
            },
            &naEspera);
        EXPECT_TRUE(naEspera);
        EXPECT_TRUE(r.Recusado);
        char numero[8];
        std::snprintf(numero, sizeof numero, "%06ld", registro);
        ASSERT_EQ(caixas.Numeros(), std::vector<int>{1232});
        EXPECT_EQ(caixas.chamadas[0].texto, "A conta já tem lançamento no ano e não pode receber centros de custo.\n"
                                            "Lançamento " + std::string(numero) + " de 03/05/2024, lote 012.");
        EXPECT_EQ(caixas.niveis, std::vector<int>{0});
        EXPECT_TRUE(Centros(3).empty());
        EXPECT_EQ(LePlano(3, campos::Plano::FlagCentro).ComoTexto(), "N");
        // The entry goes, for the next case.
        db::Tabela& l = *sessao->Fonte.TabLancamentos;
        l.Index("PrimaryKey");
        l.Seek("=", {db::Valor(registro)});
        ASSERT_FALSE(l.NoMatch());
        l.Delete();
    }
    sessao->Mensagens = &mensagens;
}

TEST_F(CentrosContaTeste, CopyKeepsTheTargetsOpeningBalanceOnItsCatchAll) {
    for (const char* c : {"00.000", "01.001", "01.002", "01.003"}) LinhaCentro(4, c, 11.0);
    DefinePlano(4, campos::Plano::FlagCentro, db::Valor("S"));
    DefinePlano(3, campos::Plano::SaldoInicial, db::Valor(500.0));
    const auto r = CopiaCentrosConta(*sessao, 3, 4);
    EXPECT_FALSE(r.Recusado);
    EXPECT_EQ(r.Incluidas, 4);
    EXPECT_TRUE(r.FlagMudou);
    EXPECT_EQ(Centros(3), (std::vector<std::string>{"00.000", "01.001", "01.002", "01.003"}));
    EXPECT_DOUBLE_EQ(CampoCentro(3, "00.000", 2), 500.0);
    EXPECT_DOUBLE_EQ(CampoCentro(3, "01.003", 2), 0.0);  // the source's amounts are not copied
    EXPECT_EQ(LePlano(3, campos::Plano::FlagCentro).ComoTexto(), "S");
    EXPECT_TRUE(sessao->SomatoriaPendente);
}

TEST_F(CentrosContaTeste, CopyFromASourceWithoutCatchAllStillMakesTheTargetsOne) {
    LinhaCentro(4, "01.002");
    DefinePlano(3, campos::Plano::SaldoInicial, db::Valor(-75.0));
    CopiaCentrosConta(*sessao, 3, 4);
    EXPECT_EQ(Centros(3), (std::vector<std::string>{"00.000", "01.002"}));
    EXPECT_DOUBLE_EQ(CampoCentro(3, "00.000", 2), -75.0);
}

TEST_F(CentrosContaTeste, UsedCentreIsReportedAndNothingIsDeleted) {
    DefinePlano(3, campos::Plano::FlagCentro, db::Valor("S"));
    LinhaCentro(3, "00.000");
    LinhaCentro(3, "01.001");
    LinhaCentro(3, "01.002");
    const long lan = IncluiLancamento(3, 9, 4, 3, 4);  // the account on the debit side
    Insere(*sessao->Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, db::Valor(lan)},
                                                 {campos::CentrosLan::Lado, db::Valor("D")},
                                                 {campos::CentrosLan::Centro, db::Valor("01.001")},
                                                 {campos::CentrosLan::Valor, db::Valor(100.0)}});
    Insere(*sessao->Fonte.TabRascunho, {{campos::Rascunho::Registro, db::Valor(15)},
                                        {campos::Rascunho::Mes, db::Valor(6)},
                                        {campos::Rascunho::Dia, db::Valor(20)},
                                        {campos::Rascunho::Lote, db::Valor(2)},
                                        {campos::Rascunho::Debite, db::Valor(4)},
                                        {campos::Rascunho::Credite, db::Valor(3)}});  // the account as credit
    Insere(*sessao->Fonte.TabCentroRas, {{campos::CentroRas::Rascunho, db::Valor(15)},
                                         {campos::CentroRas::Lado, db::Valor("C")},
                                         {campos::CentroRas::Centro, db::Valor("01.001")}});
    // splits of another account on the same centre give no line
    const long outro = IncluiLancamento(3, 9, 4, 4, 2);
    Insere(*sessao->Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, db::Valor(outro)},
                                                 {campos::CentrosLan::Lado, db::Valor("D")},
                                                 {campos::CentrosLan::Centro, db::Valor("01.001")}});
    mensagens.respostas = {RespostaSim};
    const auto r = ExcluiCentrosConta(*sessao, 3, {"01.002", "01.001"});
    EXPECT_TRUE(r.Recusado);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1332, 1309}));
    EXPECT_EQ(mensagens.chamadas[1].textos[0], "Foram encontradas 2 inconsistência(s).");
    EXPECT_EQ(Centros(3).size(), 3u);
    const auto linhas = Relatorio();
    ASSERT_EQ(linhas.size(), 5u);
    EXPECT_EQ(linhas[1], "Centro de custo: 01.001");
    EXPECT_EQ(linhas[2], "£");
    char esperado[80];
    std::snprintf(esperado, sizeof esperado, "Lançamento %06ld do lote 004 em 09/03/2024 - a Débito", lan);
    EXPECT_EQ(linhas[3], esperado);
    EXPECT_EQ(linhas[4], "Rascunho 000015 do lote 002 em 20/06/2024 - a Crédito");
}

// The use check a person waits for reads the account's lines in parts: on an account of a few
// thousand lines it lets go of the books many times, so another station's save waiting for them
// goes in within a part; the uses found are those of the read whole.
TEST_F(CentrosContaTeste, TheUseCheckReadsTheAccountsLinesInParts) {
    DefinePlano(3, campos::Plano::FlagCentro, db::Valor("S"));
    LinhaCentro(3, "00.000");
    LinhaCentro(3, "01.001");
    {
        db::Transacao t(*sessao->Conexao);
        for (int i = 0; i < 6000; ++i) {
            const long lan = IncluiLancamento(1 + i % 12, 1 + i % 28, 4, i % 2 ? 3 : 4, i % 2 ? 4 : 3);
            if (i % 1000 == 0)
                Insere(*sessao->Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, db::Valor(lan)},
                                                             {campos::CentrosLan::Lado, db::Valor(i % 2 ? "D" : "C")},
                                                             {campos::CentrosLan::Centro, db::Valor("01.001")},
                                                             {campos::CentrosLan::Valor, db::Valor(100.0)}});
        }
        t.Confirma();
    }
    unsigned retida = 0;
    int usos = 0;
    const unsigned lidas = PaginasDaLeitura(*sessao->Conexao, [&] { usos = VerificaUsoCentros(*sessao, 3, {"01.001"}); }, retida);
    EXPECT_EQ(usos, 6);
    EXPECT_LT(retida, lidas / 4) << lidas;
}

// The use check of a centre whose splits are nearly all another account's: the walk of those
// splits lets go of the books every part, as the walk of the account's own does, so what it reads
// before it lets go does not grow with the centre: a centre of 16,000 splits of another account is
// held no longer than one of 1,000. Read whole, it held three times as much.
TEST_F(CentrosContaTeste, TheUseCheckOfACentreOfOtherAccountsReadsInParts) {
    IncluiConta(5, "21001", "2.1.01.0001", "Fornecedores", "A");
    DefinePlano(3, campos::Plano::FlagCentro, db::Valor("S"));
    LinhaCentro(3, "00.000");
    const auto divide = [&](long lan, const char* centro) {
        Insere(*sessao->Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, db::Valor(lan)},
                                                     {campos::CentrosLan::Lado, db::Valor("D")},
                                                     {campos::CentrosLan::Centro, db::Valor(centro)},
                                                     {campos::CentrosLan::Valor, db::Valor(100.0)}});
    };
    struct Caso {
        const char* centro;
        int alheias;  // splits of the other account's entries
    } casos[] = {{"01.002", 1000}, {"01.003", 16000}};
    {
        db::Transacao t(*sessao->Conexao);
        for (const Caso& c : casos) {
            LinhaCentro(3, c.centro);
            divide(IncluiLancamento(3, 10, 4, 3, 5), c.centro);
            for (int i = 0; i < c.alheias; ++i) divide(IncluiLancamento(1 + i % 12, 1 + i % 28, 4, 4, 5), c.centro);
        }
        t.Confirma();
    }
    unsigned retidas[2] = {0, 0}, lidas[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        int usos = 0;
        lidas[k] = PaginasDaLeitura(
            *sessao->Conexao, [&] { usos = VerificaUsoCentros(*sessao, 3, {casos[k].centro}); }, retidas[k]);
        EXPECT_EQ(usos, 1) << casos[k].centro;
    }
    EXPECT_LT(retidas[1], 2 * retidas[0]) << "1,000 splits: " << retidas[0];
    EXPECT_LT(retidas[1] * 3, lidas[1]) << lidas[1];
}

// The deletion of a centre of the account while another station, inside its write, splits an entry
// of the account to it: the deletion passed its check and its questions, waits for the company,
// finds the use inside its transaction and lists it as the check does, once the transaction is
// undone (1309 and the report); the centre row stays.
TEST_F(CentrosContaTeste, AUseStoredWhileTheDeletionWaitsKeepsTheCentre) {
    DefinePlano(3, campos::Plano::FlagCentro, db::Valor("S"));
    LinhaCentro(3, "00.000");
    LinhaCentro(3, "01.001");
    CaixasNaTransacao caixas(sessao.get());
    caixas.respostaPadrao = RespostaSim;
    sessao->Mensagens = &caixas;
    sessao->Conexao->LiberaLeituras();
    long registro = 0;
    ResultadoCentros r;
    bool naEspera = false;
    OutraGravaNaEspera(
        raiz, kEmpresa, kAno, 0,
        [&](Sessao& b) {
            registro = IncluiLancamento(b, 3, 9, 4, 3, 4);  // the account on the debit side
            Insere(*b.Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, db::Valor(registro)},
                                                   {campos::CentrosLan::Lado, db::Valor("D")},
                                                   {campos::CentrosLan::Centro, db::Valor("01.001")},
                                                   {campos::CentrosLan::Valor, db::Valor(100.0)}});
            return true;
        },
        [&] {
            r = ExcluiCentrosConta(*sessao, 3, {"01.001"});
            return !r.Recusado;
        },
        &naEspera);
    EXPECT_TRUE(naEspera);
    EXPECT_TRUE(r.Recusado);
    ASSERT_EQ(caixas.Numeros(), (std::vector<int>{1332, 1333, 1309}));
    EXPECT_EQ(caixas.chamadas[2].texto, "Foram encontradas 1 inconsistência(s).");
    EXPECT_EQ(caixas.niveis, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Centros(3), (std::vector<std::string>{"00.000", "01.001"}));
    const auto linhas = Relatorio();
    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_EQ(linhas[1], "Centro de custo: 01.001");
    char esperado[80];
    std::snprintf(esperado, sizeof esperado, "Lançamento %06ld do lote 004 em 09/03/2024 - a Débito", registro);
    EXPECT_EQ(linhas[3], esperado);
    sessao->Mensagens = &mensagens;
}

// A value typed into a centre row that another station deletes while the write waits: 1129, as
// the lookup before the write says it, once the transaction is undone; nothing is written.
TEST_F(CentrosContaTeste, ARowDeletedWhileTheValueWaitsIsNotFound) {
    DefinePlano(3, campos::Plano::FlagCentro, db::Valor("S"));
    LinhaCentro(3, "00.000");
    LinhaCentro(3, "01.001");
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;
    sessao->Conexao->LiberaLeituras();
    std::string exibido;
    bool naEspera = false;
    EXPECT_FALSE(OutraGravaNaEspera(
        raiz, kEmpresa, kAno, 0,
        [&](Sessao& b) {
            db::Tabela& sc = *b.Fonte.TabSaldosCentro;
            sc.Index("PrimaryKey");
            sc.Seek("=", {db::Valor(3L), db::Valor("01.001")});
            if (sc.NoMatch()) return false;
            sc.Delete();
            return true;
        },
        [&] { return GravaValorCentro(*sessao, 3, "01.001", FolhaCcuPrevisao, "7", exibido); }, &naEspera));
    EXPECT_TRUE(naEspera);
    ASSERT_EQ(caixas.Numeros(), std::vector<int>{1129});
    EXPECT_EQ(caixas.chamadas[0].texto, "Registro não encontrado.");
    EXPECT_EQ(caixas.niveis, std::vector<int>{0});
    EXPECT_EQ(exibido, "0");
    EXPECT_EQ(Centros(3), std::vector<std::string>{"00.000"});
    EXPECT_FALSE(sessao->SomatoriaPendente);
    sessao->Mensagens = &mensagens;
}

TEST_F(CentrosContaTeste, StandardEntryAndRelationAreUsesToo) {
    DefinePlano(3, campos::Plano::FlagCentro, db::Valor("S"));
    LinhaCentro(3, "00.000");
    LinhaCentro(3, "01.003");
    Padrao(5, 0, 3);
    Insere(*sessao->Fonte.TabCentrosPad, {{campos::CentrosPad::Padrao, db::Valor(5)},
                                          {campos::CentrosPad::Lado, db::Valor("C")},
                                          {campos::CentrosPad::Centro, db::Valor("01.003")}});
    Insere(*sessao->Fonte.TabCentrosCta,
           {{campos::CentrosCta::Centro, db::Valor("01.003")}, {campos::CentrosCta::Codigo, db::Valor(3)}});
    EXPECT_EQ(VerificaUsoCentros(*sessao, 3, {"01.003"}), 2);
    const auto linhas = Relatorio();
    ASSERT_EQ(linhas.size(), 5u);
    EXPECT_EQ(linhas[3], "Lançamento padrão 005 - a Crédito");
    EXPECT_EQ(linhas[4], "Relacionamento da conta 1.1.01.0001 (reduzido 11001) com o centro de custo 01.003");
}

TEST_F(CentrosContaTeste, DeletionMovesAmountsToCatchAllAndFallsBackToNoCentres) {
    DefinePlano(3, campos::Plano::FlagCentro, db::Valor("S"));
    LinhaCentro(3, "00.000", 10.0);
    LinhaCentro(3, "01.001", 20.0);
    LinhaCentro(3, "01.002", 30.0);
    // the catch-all selected too: kept while other rows remain
    mensagens.respostas = {RespostaSim, RespostaSim};
    auto r = ExcluiCentrosConta(*sessao, 3, {"01.002", "00.000"});
    EXPECT_FALSE(r.Recusado);
    EXPECT_EQ(r.Excluidas, 1);
    EXPECT_EQ(Centros(3), (std::vector<std::string>{"00.000", "01.001"}));
    EXPECT_DOUBLE_EQ(CampoCentro(3, "00.000", 2), 40.0);
    EXPECT_EQ(LePlano(3, campos::Plano::FlagCentro).ComoTexto(), "S");
    EXPECT_TRUE(sessao->SomatoriaPendente);
    // the last centre goes: the account takes the catch-all's amounts as its own
    mensagens.respostas = {RespostaSim, RespostaSim};
    r = ExcluiCentrosConta(*sessao, 3, {"01.001"});
    EXPECT_EQ(r.Excluidas, 1);
    EXPECT_TRUE(r.FlagMudou);
    EXPECT_FALSE(r.PossuiCentros);
    EXPECT_EQ(LePlano(3, campos::Plano::FlagCentro).ComoTexto(), "N");
    EXPECT_DOUBLE_EQ(LePlano(3, campos::Plano::SaldoInicial).ComoDouble(), 60.0);
    EXPECT_EQ(Centros(3), std::vector<std::string>{"00.000"});  // left for the summing
}

TEST_F(CentrosContaTeste, ALoneCatchAllGoesOnlyWhenNothingUsesIt) {
    DefinePlano(3, campos::Plano::FlagCentro, db::Valor("S"));
    LinhaCentro(3, "00.000", 15.0);
    const long lan = IncluiLancamento(2, 1, 1, 3, 4);
    Insere(*sessao->Fonte.TabCentrosLancamento, {{campos::CentrosLan::Lancamento, db::Valor(lan)},
                                                 {campos::CentrosLan::Lado, db::Valor("D")},
                                                 {campos::CentrosLan::Centro, db::Valor("00.000")}});
    mensagens.respostas = {RespostaSim, RespostaSim};
    auto r = ExcluiCentrosConta(*sessao, 3, {"00.000"});
    EXPECT_EQ(r.Excluidas, 0);  // an entry splits onto it: the row stays
    EXPECT_EQ(Centros(3), std::vector<std::string>{"00.000"});
    EXPECT_EQ(LePlano(3, campos::Plano::FlagCentro).ComoTexto(), "N");
    EXPECT_DOUBLE_EQ(LePlano(3, campos::Plano::SaldoInicial).ComoDouble(), 15.0);
    // without the split it goes
    Esvazia(*sessao->Fonte.TabCentrosLancamento);
    DefinePlano(3, campos::Plano::FlagCentro, db::Valor("S"));
    mensagens.respostas = {RespostaSim, RespostaSim};
    r = ExcluiCentrosConta(*sessao, 3, {"00.000"});
    EXPECT_EQ(r.Excluidas, 1);
    EXPECT_TRUE(Centros(3).empty());
    EXPECT_DOUBLE_EQ(LePlano(3, campos::Plano::SaldoInicial).ComoDouble(), 15.0);
}

TEST_F(CentrosContaTeste, AnswerOtherThanYesDeletesNothing) {
    DefinePlano(3, campos::Plano::FlagCentro, db::Valor("S"));
    LinhaCentro(3, "00.000");
    LinhaCentro(3, "01.001");
    for (auto respostas : {std::deque<int>{RespostaNao}, std::deque<int>{RespostaSim, RespostaNao}}) {
        mensagens.respostas = respostas;
        EXPECT_TRUE(ExcluiCentrosConta(*sessao, 3, {"01.001"}).Recusado);
        EXPECT_EQ(Centros(3).size(), 2u);
    }
}

TEST_F(CentrosContaTeste, TypedValuesGoToOpeningBalanceOrBudget) {
    LinhaCentro(3, "01.001");
    std::string exibido;
    ASSERT_TRUE(GravaValorCentro(*sessao, 3, "01.001", FolhaCcuInicial, "1.234,56", exibido));
    EXPECT_EQ(exibido, "1.234,56");
    EXPECT_DOUBLE_EQ(CampoCentro(3, "01.001", 2), 1234.56);
    EXPECT_TRUE(sessao->SomatoriaPendente);
    ASSERT_TRUE(GravaValorCentro(*sessao, 3, "01.001", FolhaCcuPrevisao, "-7,5", exibido));
    EXPECT_DOUBLE_EQ(CampoCentro(3, "01.001", PrevCentro(3)), -7.5);
    // the row is gone: 1129, the cell shows 0
    EXPECT_FALSE(GravaValorCentro(*sessao, 3, "01.009", FolhaCcuInicial, "5", exibido));
    EXPECT_EQ(exibido, "0");
    EXPECT_TRUE(mensagens.Mostrou(1129));
    // a closed month refuses opening balances, not budgets
    sessao->MesesFechados[11] = true;
    mensagens.Limpa();
    EXPECT_FALSE(GravaValorCentro(*sessao, 3, "01.001", FolhaCcuInicial, "9", exibido));
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1460});
    EXPECT_DOUBLE_EQ(CampoCentro(3, "01.001", 2), 1234.56);
    EXPECT_TRUE(GravaValorCentro(*sessao, 3, "01.001", FolhaCcuPrevisao, "9", exibido));
    // letters among the digits: "Valor inválido." and nothing written
    mensagens.Limpa();
    EXPECT_FALSE(GravaValorCentro(*sessao, 3, "01.001", FolhaCcuPrevisao, "1.5OO,00", exibido));
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{85});
    EXPECT_DOUBLE_EQ(CampoCentro(3, "01.001", PrevCentro(3)), 9);
}

// A centre's opening typed while a second station holds a write on the company, and a third closes
// January meanwhile: the write waits for the company, then judges the padlocks inside its
// transaction and is refused; the amount and the session's sums flag stay as they were.
TEST_F(CentrosContaTeste, AnOpeningRefusedWhenJanuaryClosesWhileItWaits) {
    LinhaCentro(3, "01.001", 10.0);
    std::string exibido;
    bool esperava = false;
    EXPECT_FALSE(MudancaEnquantoOutraEstacaoGrava(
        raiz, kEmpresa, kAno, 0, "SNNNNNNNNNNN",
        [&] { return GravaValorCentro(*sessao, 3, "01.001", FolhaCcuInicial, "1.234,56", exibido); }, &esperava));
    EXPECT_TRUE(esperava);
    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{1461});
    EXPECT_EQ(mensagens.chamadas.back().texto, TextoRecusaMesFechado(1461, 1, 1));
    EXPECT_DOUBLE_EQ(CampoCentro(3, "01.001", 2), 10.0);
    EXPECT_FALSE(sessao->SomatoriaPendente);
}

// The rows and the year's sums-pending mark are written in one transaction: the mark's write
// refused takes the typed amount (or the rows added, copied or deleted) back, the flag and the
// stored mark as they were.
TEST_F(CentrosContaTeste, AMarkThatCannotBeWrittenTakesTheRowsBack) {
    DefinePlano(4, campos::Plano::FlagCentro, db::Valor("S"));
    LinhaCentro(4, "00.000", 10.0);
    LinhaCentro(4, "01.001", 20.0);
    const std::string tabela = sessao->BancoBasico->NomeQualificado("Somatorias");
    for (const char* quando : {"INSERT", "UPDATE"})
        sessao->Conexao->Executa(std::string("CREATE TEMP TRIGGER recusa_marca_") + quando + " BEFORE " + quando +
                                 " ON " + tabela + " BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    auto estado = [&] {
        std::string r;
        for (long conta : {3L, 4L}) {
            r += LePlano(conta, campos::Plano::FlagCentro).ComoTexto() + ":";
            for (const std::string& c : Centros(conta))
                r += c + "=" + std::to_string(CampoCentro(conta, c, campos::SaldoCentros::SaldoInicial)) + "/" +
                     std::to_string(CampoCentro(conta, c, PrevCentro(3))) + " ";
        }
        return r;
    };
    struct Caso {
        const char* nome;
        std::function<bool()> comando;  // true when the operation answered a failure
    };
    std::string exibido;
    const std::vector<Caso> casos{
        {"saldo inicial digitado",
         // told by the write's own failure report; the cell keeps what was typed
         [&] { return !GravaValorCentro(*sessao, 4, "01.001", FolhaCcuInicial, "1.234,56", exibido); }},
        {"previsto digitado",
         // told by the write's own failure report; the cell keeps what was typed
         [&] { return !GravaValorCentro(*sessao, 4, "01.001", FolhaCcuPrevisao, "7", exibido); }},
        {"inclusão", [&] { return InsereCentrosConta(*sessao, 3, {"01.001"}).Falhou; }},
        {"cópia", [&] { return CopiaCentrosConta(*sessao, 3, 4).Falhou; }},
        {"exclusão",
         [&] {
             mensagens.respostas = {RespostaSim, RespostaSim};
             return ExcluiCentrosConta(*sessao, 4, {"01.001"}).Falhou;
         }},
    };
    for (const Caso& c : casos) {
        const std::string antes = estado();
        EXPECT_TRUE(c.comando()) << c.nome;
        EXPECT_EQ(estado(), antes) << c.nome;
        EXPECT_FALSE(sessao->SomatoriaPendente) << c.nome;
        EXPECT_FALSE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno, 0)) << c.nome;
    }
}

}  // namespace
}  // namespace ledra::teste
