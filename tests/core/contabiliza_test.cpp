#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/Contabiliza.h"
#include "core/Numeros.h"
#include "data/CamposTabelas.h"
#include "support/ContabilTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using db::Valor;
using teste::CredCentro;
using teste::CredPlano;
using teste::DebCentro;
using teste::DebPlano;
using teste::Divisao;
using teste::FotoSaldos;

const std::string kGeral = "00.000";

// Every row of `antes` is in `depois` with the same values (amounts at 2 decimals); rows that only
// `depois` has must hold zero amounts.
void ComparaFotos(const FotoSaldos& antes, const FotoSaldos& depois) {
    for (const auto& [chave, linha] : antes) {
        auto it = depois.find(chave);
        if (it == depois.end()) {
            ADD_FAILURE() << "row gone: " << chave.first << " " << chave.second;
            continue;
        }
        for (size_t i = 0; i < linha.size(); ++i) {
            const Valor& a = linha[i];
            const Valor& b = it->second[i];
            if (a.Tipo() == db::TipoValor::Real || b.Tipo() == db::TipoValor::Real)
                EXPECT_NEAR(a.ComoDouble(), b.ComoDouble(), 0.005) << chave.first << " " << chave.second << " field " << i;
            else
                EXPECT_EQ(a, b) << chave.first << " " << chave.second << " field " << i;
        }
    }
    for (const auto& [chave, linha] : depois)
        if (!antes.count(chave)) {
            for (size_t i = 2; i < linha.size(); ++i)
                EXPECT_EQ(linha[i].ComoDouble(), 0) << "new row " << chave.first << " " << chave.second << " field " << i;
        }
}

class ContabilizaTest : public teste::ContabilTeste {
protected:
    // A chart of five levels in two groups.
    long g1 = 0, c11 = 0, c111 = 0, c11101 = 0, a1 = 0, a1c = 0;
    long g2 = 0, c21 = 0, c211 = 0, c21101 = 0, a2 = 0;

    void PlanoCinco() {
        s.Conexao->BeginTrans();
        g1 = Conta("1", "S");
        c11 = Conta("1.1", "S");
        c111 = Conta("1.1.1", "S");
        c11101 = Conta("1.1.1.01", "S");
        a1 = Conta("1.1.1.01.0001", "A");
        a1c = Conta("1.1.1.01.0002", "A", "D", "S");
        for (const char* c : {"00.000", "01.001", "01.002"}) Centro(a1c, c);
        g2 = Conta("2", "S", "C");
        c21 = Conta("2.1", "S", "C");
        c211 = Conta("2.1.1", "S", "C");
        c21101 = Conta("2.1.1.01", "S", "C");
        a2 = Conta("2.1.1.01.0001", "A", "C");
        s.Conexao->CommitTrans();
    }

    bool Contabiliza(long registro, bool contabilizar = true, ModoSaldos modo = ModoSaldos::Interativo,
                     FalhaSaldos* falha = nullptr) {
        Posiciona(registro);
        return ContabilizaLancamento(s, contabilizar, modo, falha);
    }

    void ApagaCentro(long conta, const std::string& centro) {
        db::Tabela& t = *s.Fonte.TabSaldosCentro;
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(conta), Valor(centro)});
        ASSERT_FALSE(t.NoMatch());
        t.Delete();
    }

    // Every amount field of every row gets a value of its own, so that a column written by
    // mistake shows.
    void PreencheTudo() {
        s.Conexao->BeginTrans();
        double v = 1;
        for (db::Tabela* t : {s.Fonte.TabPlano.get(), s.Fonte.TabSaldosCentro.get()}) {
            const bool centros = t == s.Fonte.TabSaldosCentro.get();
            t->Index("PrimaryKey");
            for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
                t->Edit();
                for (int i = centros ? 2 : 10; i <= (centros ? 50 : 58); ++i) t->Define(i, Valor(v += 1.25));
                t->Update();
            }
        }
        s.Conexao->CommitTrans();
    }
};

TEST_F(ContabilizaTest, PostsTheAccountAndEveryParentAndUnpostingTakesItOut) {
    PlanoCinco();
    const long e = Lancamento(3, "A", a1, a2, 123.456);
    const FotoSaldos antes = Fotografa();
    ASSERT_TRUE(Contabiliza(e));
    EXPECT_EQ(Flag(e), "S");
    for (long c : {a1, c11101, c111, c11, g1}) {
        EXPECT_DOUBLE_EQ(Plano(c, DebPlano(3)), 123.46) << c;
        EXPECT_DOUBLE_EQ(Plano(c, CredPlano(3)), 0) << c;
    }
    for (long c : {a2, c21101, c211, c21, g2}) {
        EXPECT_DOUBLE_EQ(Plano(c, CredPlano(3)), 123.46) << c;
        EXPECT_DOUBLE_EQ(Plano(c, DebPlano(3)), 0) << c;
    }
    EXPECT_TRUE(mensagens.chamadas.empty());

    // The same entry again changes nothing: it is posted already.
    ASSERT_TRUE(Contabiliza(e));
    EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(3)), 123.46);

    ASSERT_TRUE(Contabiliza(e, false));
    EXPECT_EQ(Flag(e), "N");
    ComparaFotos(antes, Fotografa());
    // Unposting an entry that is not posted takes nothing out.
    ASSERT_TRUE(Contabiliza(e, false));
    ComparaFotos(antes, Fotografa());
}

TEST_F(ContabilizaTest, PostThenUnpostGivesEveryColumnBackAndTouchesOnlyTheMonthsSides) {
    PlanoCinco();
    for (long p : {c11101, c111, c11, g1}) {
        for (const char* c : {"00.000", "01.001", "01.002"}) Centro(p, c);
        DefinePlano(p, campos::Plano::FlagCentro, Valor("S"));
    }
    PreencheTudo();
    const FotoSaldos antes = Fotografa();
    const long e = Lancamento(7, "A", a1c, a2, 1000.1, {{"01.001", 600.05}, {"01.002", 400.05}});
    ASSERT_TRUE(Contabiliza(e));
    const FotoSaldos postado = Fotografa();
    // Only the debit and credit columns of July moved, and only by the entry.
    for (const auto& [chave, linha] : antes) {
        const bool centro = !chave.second.empty();
        const std::vector<Valor>& depois = postado.at(chave);
        for (size_t i = 0; i < linha.size(); ++i) {
            const int campo = static_cast<int>(i);
            const bool mes = campo == (centro ? DebCentro(7) : DebPlano(7)) || campo == (centro ? CredCentro(7) : CredPlano(7));
            if (!mes) {
                EXPECT_EQ(linha[i], depois[i]) << chave.first << " " << chave.second << " " << i;
            }
        }
    }
    EXPECT_NEAR(postado.at({a1c, ""})[DebPlano(7)].ComoDouble() - antes.at({a1c, ""})[DebPlano(7)].ComoDouble(),
                1000.1, 1e-6);
    EXPECT_NEAR(postado.at({c11101, "01.002"})[DebCentro(7)].ComoDouble() -
                    antes.at({c11101, "01.002"})[DebCentro(7)].ComoDouble(),
                400.05, 1e-6);
    // The catch-all row of a parent takes nothing of a split that names other centres.
    EXPECT_EQ(postado.at({c11101, kGeral}), antes.at({c11101, kGeral}));
    ASSERT_TRUE(Contabiliza(e, false));
    ComparaFotos(antes, Fotografa());
}

TEST_F(ContabilizaTest, SideCodeChoosesTheSidesAndMissingAccountsPostNothing) {
    PlanoCinco();
    struct Caso {
        const char* nome;
        const char* lado;
        long debite, credite;
        bool debito, credito;  // which side reaches its group
    };
    const std::vector<Caso> casos = {
        {"D leaves the credit account named", "D", a1, a2, true, false},
        {"C leaves the debit account named", "C", a1, a2, false, true},
        {"another code posts nothing", "X", a1, a2, false, false},
        {"an empty code posts nothing", "", a1, a2, false, false},
        {"A with debit code 0 posts the credit", "A", 0, a2, false, true},
        {"A with an unknown credit code posts the debit", "A", a1, 999, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const FotoSaldos antes = Fotografa();
        const long e = Lancamento(2, c.lado, c.debite, c.credite, 10);
        ASSERT_TRUE(Contabiliza(e));
        EXPECT_EQ(Flag(e), "S");
        EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(2)), c.debito ? 10 : 0);
        EXPECT_DOUBLE_EQ(Plano(g2, CredPlano(2)), c.credito ? 10 : 0);
        EXPECT_DOUBLE_EQ(Plano(g2, DebPlano(2)) + Plano(g1, CredPlano(2)), 0);
        EXPECT_TRUE(mensagens.chamadas.empty());
        EXPECT_TRUE(erros.registros.empty());
        ASSERT_TRUE(Contabiliza(e, false));
        ComparaFotos(antes, Fotografa());
    }
}

TEST_F(ContabilizaTest, MissingLevelIsPassedOver) {
    Conta("1", "S");
    const long l11 = Conta("1.1", "S");
    const long l111 = Conta("1.1.1", "S");
    const long folha = Conta("1.1.1.01.0001", "A");
    const long cred = Conta("2", "S");
    const long e = Lancamento(1, "A", folha, cred, 5.5);
    ASSERT_TRUE(Contabiliza(e));
    for (long c : {folha, l111, l11, 1L}) EXPECT_DOUBLE_EQ(Plano(c, DebPlano(1)), 5.5) << c;
    // An account without "." has no parents; posting into a synthetic account is the caller's
    // choice.
    EXPECT_DOUBLE_EQ(Plano(cred, CredPlano(1)), 5.5);
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// The errors of the unit leave the flag and every balance as they were, for a post and for an
// unpost, whatever was planned before the error (the debit side before a credit side that
// fails, the lower parents before an upper one, rows that parents were to get).
class ErroUnidadeTest : public ContabilizaTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(ErroUnidadeTest, LeavesFlagAndBalancesAsTheyWere) {
    const auto [caso, desfaz] = GetParam();
    const std::string sintetica = "DEVERIA ser do TIPO sintética.";
    const std::string centro = "Centro de custo relacionado incorretamente.";
    PlanoCinco();
    for (const char* c : {"00.000", "01.001", "01.002"}) Centro(g1, c);
    DefinePlano(g1, campos::Plano::FlagCentro, Valor("S"));
    // Cases 2 and 3 split the debit side (the lower parents then take centre rows they lack).
    const long e = caso == 2 || caso == 3 ? Lancamento(4, "A", a1c, a2, 90, {{"01.001", 50}, {"01.002", 40}})
                                          : Lancamento(4, "A", a1, a2, 90);
    int mensagem = 0;
    std::string t1, t2;
    auto quebra = [&]() {
        switch (caso) {
            case 0:  // a parent of the credit account is of type "A"
                DefinePlano(c211, campos::Plano::Tipo, Valor("A"));
                mensagem = 1390, t1 = "2.1.1", t2 = sintetica;
                break;
            case 1:  // the credit side's split flag is "S" but it has no split rows
                Posiciona(e);
                s.Fonte.TabLancamentos->Edit();
                s.Fonte.TabLancamentos->Define(campos::Lancamentos::CentroCred, Valor("S"));
                s.Fonte.TabLancamentos->Update();
                mensagem = 1391, t1 = std::to_string(e), t2 = centro;
                break;
            case 2:  // the account lacks the row of a centre of its split
                ApagaCentro(a1c, "01.002");
                mensagem = 1391, t1 = std::to_string(e), t2 = centro;
                break;
            case 3:  // the top parent has centres but no catch-all row
                ApagaCentro(g1, kGeral);
                mensagem = 1391, t1 = std::to_string(e), t2 = centro;
                break;
            case 4:  // the top parent of the debit account is not synthetic
                DefinePlano(g1, campos::Plano::Tipo, Valor("A"));
                mensagem = 1390, t1 = "1", t2 = sintetica;
                break;
        }
    };
    if (desfaz) {
        ASSERT_TRUE(Contabiliza(e));
    }
    quebra();
    const FotoSaldos antes = Fotografa();
    const std::string flagAntes = Flag(e);
    mensagens.Limpa();
    mensagens.respostas = {RespostaOk};
    EXPECT_FALSE(Contabiliza(e, !desfaz));
    // The entry's recordset stays on the entry, as it is stored.
    EXPECT_EQ(s.Fonte.TabLancamentos->Campo(campos::Lancamentos::Registro).ComoLong(), e);
    EXPECT_EQ(s.Fonte.TabLancamentos->Campo(campos::Lancamentos::Contabilizado).ComoTexto(), flagAntes);
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_EQ(mensagens.chamadas[0].numero, mensagem);
    EXPECT_EQ(mensagens.chamadas[0].textos, (std::vector<std::string>{t1, t2, ""}));
    EXPECT_EQ(Flag(e), flagAntes);
    const FotoSaldos depois = Fotografa();
    ComparaFotos(antes, depois);
    EXPECT_EQ(depois.size(), antes.size());

    // The quiet mode gives the same error with its text, and shows nothing.
    mensagens.Limpa();
    s.NivelErroSaldos = 5;
    FalhaSaldos falha;
    EXPECT_FALSE(Contabiliza(e, !desfaz, ModoSaldos::Silencioso, &falha));
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_EQ(falha.numero, mensagem == 1390 ? 998 : 997);
    EXPECT_EQ(falha.texto, mensagens.TextoMensagem(mensagem, t1, t2, ""));
    EXPECT_EQ(s.NivelErroSaldos, 5);
    ComparaFotos(antes, Fotografa());
    EXPECT_TRUE(erros.registros.empty());
}

INSTANTIATE_TEST_SUITE_P(Erros, ErroUnidadeTest, ::testing::Combine(::testing::Range(0, 5), ::testing::Bool()));

TEST_F(ContabilizaTest, ParentWithCentresWithoutCatchAllFailsOnlyForASplitSide) {
    PlanoCinco();
    Centro(c11101, "01.001");
    DefinePlano(c11101, campos::Plano::FlagCentro, Valor("S"));
    const long semDivisao = Lancamento(5, "D", a1, 0, 10);
    EXPECT_TRUE(Contabiliza(semDivisao));
    const long comDivisao = Lancamento(5, "D", a1c, 0, 10, {{"01.001", 10}});
    EXPECT_FALSE(Contabiliza(comDivisao));
    EXPECT_TRUE(mensagens.Mostrou(1391));
}

TEST_F(ContabilizaTest, SplitPairAParentLacksAddsTheRowThere) {
    PlanoCinco();
    Centro(c11101, kGeral);
    Centro(c11101, "01.001");
    DefinePlano(c11101, campos::Plano::FlagCentro, Valor("S"));
    const long e = Lancamento(6, "D", a1c, 0, 100, {{"01.001", 70}, {"01.002", 30}});
    ASSERT_TRUE(Contabiliza(e));
    EXPECT_DOUBLE_EQ(CentroValor(a1c, "01.001", DebCentro(6)), 70);
    EXPECT_DOUBLE_EQ(CentroValor(a1c, "01.002", DebCentro(6)), 30);
    EXPECT_DOUBLE_EQ(CentroValor(c11101, "01.001", DebCentro(6)), 70);
    EXPECT_DOUBLE_EQ(CentroValor(c11101, "01.002", DebCentro(6)), 30);
    EXPECT_DOUBLE_EQ(CentroValor(c11101, kGeral, DebCentro(6)), 0);
    // Parents found without centres start them: the catch-all row with zero amounts, the pairs'
    // rows, and the flag.
    for (long p : {c111, c11, g1}) {
        EXPECT_EQ(FlagCentro(p), "S") << p;
        EXPECT_DOUBLE_EQ(CentroValor(p, kGeral, DebCentro(6)), 0) << p;
        EXPECT_DOUBLE_EQ(CentroValor(p, "01.001", DebCentro(6)), 70) << p;
        EXPECT_DOUBLE_EQ(CentroValor(p, "01.002", DebCentro(6)), 30) << p;
    }
    // Unposting leaves the added rows, at zero.
    ASSERT_TRUE(Contabiliza(e, false));
    for (long p : {c11101, c111, g1}) EXPECT_DOUBLE_EQ(CentroValor(p, "01.002", DebCentro(6)), 0) << p;
}

TEST_F(ContabilizaTest, SideWithoutSplitOnAnAccountWithoutCentresGoesIntoTheParentsCatchAllRows) {
    PlanoCinco();
    Centro(c11101, kGeral);
    Centro(c11101, "01.001");
    DefinePlano(c11101, campos::Plano::FlagCentro, Valor("S"));
    Centro(g1, kGeral);
    DefinePlano(g1, campos::Plano::FlagCentro, Valor("S"));
    const long e = Lancamento(8, "A", a1, a2, 25);
    ASSERT_TRUE(Contabiliza(e));
    EXPECT_DOUBLE_EQ(CentroValor(c11101, kGeral, DebCentro(8)), 25);
    EXPECT_DOUBLE_EQ(CentroValor(g1, kGeral, DebCentro(8)), 25);
    EXPECT_DOUBLE_EQ(CentroValor(c11101, "01.001", DebCentro(8)), 0);
    EXPECT_FALSE(TemCentro(c111, kGeral));
    EXPECT_FALSE(TemCentro(c11, kGeral));

    // An account with centres whose side has no split changes no centre row.
    const FotoSaldos antes = Fotografa();
    const long f = Lancamento(8, "D", a1c, 0, 5);
    ASSERT_TRUE(Contabiliza(f));
    const FotoSaldos depois = Fotografa();
    for (const auto& [chave, linha] : antes)
        if (!chave.second.empty()) {
            EXPECT_EQ(linha, depois.at(chave)) << chave.first << " " << chave.second;
        }
}

TEST_F(ContabilizaTest, InteractiveRunShowsEveryErrorAndCancelStopsIt) {
    PlanoCinco();
    ApagaCentro(a1c, "01.002");
    const long bom1 = Lancamento(1, "A", a1, a2, 1);
    const long mau1 = Lancamento(1, "D", a1c, 0, 2, {{"01.002", 2}});
    const long bom2 = Lancamento(1, "A", a1, a2, 4);
    const long mau2 = Lancamento(1, "D", a1c, 0, 8, {{"01.002", 8}});
    const long bom3 = Lancamento(1, "A", a1, a2, 16);
    mensagens.respostas = {RespostaOk, RespostaCancelar};
    s.NivelErroSaldos = 9;
    std::vector<long> tentados;
    {
        ExecucaoSaldos run(s, 2);
        EXPECT_EQ(s.NivelErroSaldos, 0);
        for (long e : {bom1, mau1, bom2, mau2, bom3}) {
            Posiciona(e);
            tentados.push_back(e);
            run.Contabiliza(true);
            if (e == mau1) {
                EXPECT_EQ(s.NivelErroSaldos, RespostaOk);
            }
            if (run.Cancelada()) break;
        }
        run.Conclui();
    }
    EXPECT_EQ(tentados, (std::vector<long>{bom1, mau1, bom2, mau2}));
    EXPECT_EQ(s.NivelErroSaldos, RespostaCancelar);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1391, 1391}));
    EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(1)), 5);
    for (long e : {bom1, bom2}) EXPECT_EQ(Flag(e), "S");
    for (long e : {mau1, mau2, bom3}) EXPECT_EQ(Flag(e), "N");
}

TEST_F(ContabilizaTest, MonthOutsideTheYearIsRefusedAsAnErrorOfTheUnit) {
    PlanoCinco();
    for (int mes : {0, 13, -1}) {
        SCOPED_TRACE(mes);
        erros.registros.clear();
        const long e = Lancamento(mes, "A", a1, a2, 10);
        const FotoSaldos antes = Fotografa();
        EXPECT_FALSE(Contabiliza(e));
        ASSERT_EQ(erros.registros.size(), 1u);
        EXPECT_EQ(erros.registros[0].numero, ERRO_MES_LANCAMENTO);
        EXPECT_EQ(Flag(e), "N");
        ComparaFotos(antes, Fotografa());
        FalhaSaldos falha;
        EXPECT_FALSE(Contabiliza(e, true, ModoSaldos::Silencioso, &falha));
        EXPECT_EQ(falha.numero, ERRO_MES_LANCAMENTO);
        EXPECT_EQ(erros.registros.size(), 1u);
    }
}

TEST_F(ContabilizaTest, SplitSideIsNotLimitedTo999Rows) {
    PlanoCinco();
    Centro(g1, kGeral);
    DefinePlano(g1, campos::Plano::FlagCentro, Valor("S"));
    Divisao divisao;
    s.Conexao->BeginTrans();
    double total = 0;
    for (int i = 1; i <= 1200; ++i) {
        char c[8];
        std::snprintf(c, sizeof c, "%02d.%03d", 10 + i / 1000, i % 1000);
        Centro(a1c, c);
        divisao.push_back({c, 0.01 * i});
        total += 0.01 * i;
    }
    const long e = Lancamento(9, "D", a1c, 0, Arredondado(total, 2), divisao);
    s.Conexao->CommitTrans();
    ASSERT_TRUE(Contabiliza(e));
    EXPECT_DOUBLE_EQ(CentroValor(a1c, "11.200", DebCentro(9)), 12);
    EXPECT_DOUBLE_EQ(CentroValor(g1, "11.200", DebCentro(9)), 12);
    EXPECT_DOUBLE_EQ(CentroValor(c11, "10.999", DebCentro(9)), 9.99);
    EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(9)), Arredondado(total, 2));
}

TEST_F(ContabilizaTest, UnitJoinsTheCallersTransaction) {
    PlanoCinco();
    const FotoSaldos antes = Fotografa();
    const long e1 = Lancamento(3, "A", a1, a2, 10);
    const long e2 = Lancamento(3, "A", a1, a2, 20);
    s.Conexao->BeginTrans();
    ASSERT_TRUE(Contabiliza(e1));
    ASSERT_TRUE(Contabiliza(e2));
    s.Conexao->Rollback();
    EXPECT_EQ(Flag(e1), "N");
    EXPECT_EQ(Flag(e2), "N");
    ComparaFotos(antes, Fotografa());

    // A failing unit takes back only itself.
    const long e3 = Lancamento(3, "A", a1, a2, 40);
    s.Conexao->BeginTrans();
    ASSERT_TRUE(Contabiliza(e1));
    DefinePlano(c21, campos::Plano::Tipo, Valor("A"));
    EXPECT_FALSE(Contabiliza(e3));
    s.Conexao->CommitTrans();
    EXPECT_EQ(Flag(e1), "S");
    EXPECT_EQ(Flag(e3), "N");
    EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(3)), 10);
    EXPECT_DOUBLE_EQ(Plano(g2, CredPlano(3)), 10);
}

TEST_F(ContabilizaTest, PostingStepAloneTakesTheDirectionFromTheStoredFlag) {
    PlanoCinco();
    const long e = Lancamento(2, "A", a1, a2, 7);
    Posiciona(e);
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Edit();
    t.Define(campos::Lancamentos::Contabilizado, Valor("S"));
    t.Update();
    ASSERT_TRUE(AtualizaSaldos(s));
    EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(2)), 7);
    t.Edit();
    t.Define(campos::Lancamentos::Contabilizado, Valor(""));  // anything but "S" takes out
    t.Update();
    ASSERT_TRUE(AtualizaSaldos(s));
    EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(2)), 0);
    // On error the balances stay; the flag is the caller's.
    DefinePlano(c11, campos::Plano::Tipo, Valor("A"));
    const FotoSaldos antes = Fotografa();
    Posiciona(e);
    EXPECT_FALSE(AtualizaSaldos(s));
    ComparaFotos(antes, Fotografa());
}

TEST_F(ContabilizaTest, RunCommitsInChunksAndDropsItsLookupsWhenTheChartChanges) {
    PlanoCinco();
    std::vector<long> e;
    for (int i = 0; i < 4; ++i) e.push_back(Lancamento(10, "A", a1, a2, 1));
    {
        ExecucaoSaldos run(s, 2);
        for (int i = 0; i < 3; ++i) {
            Posiciona(e[static_cast<size_t>(i)]);
            ASSERT_TRUE(run.Contabiliza(true));
        }
        // Not concluded: the open chunk (the third entry) goes back, the first chunk stays.
    }
    EXPECT_EQ(Flag(e[0]), "S");
    EXPECT_EQ(Flag(e[1]), "S");
    EXPECT_EQ(Flag(e[2]), "N");
    EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(10)), 2);

    ExecucaoSaldos run(s, 100);
    Posiciona(e[2]);
    ASSERT_TRUE(run.Contabiliza(true));
    // The chart changes in the middle of the run: the run sees it.
    DefinePlano(c111, campos::Plano::Tipo, Valor("A"));
    Posiciona(e[3]);
    EXPECT_FALSE(run.Contabiliza(true));
    EXPECT_TRUE(mensagens.Mostrou(1390));
    DefinePlano(c111, campos::Plano::Tipo, Valor("S"));
    // A level that was missing and appears is posted into from then on.
    const long nova = Conta("1.3.1.01.0001", "A");
    const long f1 = Lancamento(10, "D", nova, 0, 100);
    Posiciona(f1);
    ASSERT_TRUE(run.Contabiliza(true));
    const long c13 = Conta("1.3", "S");
    const long f2 = Lancamento(10, "D", nova, 0, 1000);
    Posiciona(f2);
    ASSERT_TRUE(run.Contabiliza(true));
    run.Conclui();
    EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(10)), 1103);
    EXPECT_DOUBLE_EQ(Plano(c13, DebPlano(10)), 1000);
    EXPECT_EQ(Flag(e[3]), "N");
}

// A write that fails in the middle of an entry (here a trigger refuses the last row the entry
// writes) takes back everything the unit wrote before it, the flag included.
TEST_F(ContabilizaTest, DatabaseFailureInTheMiddleOfAnEntryTakesItBack) {
    PlanoCinco();
    ASSERT_EQ(g1, 1);
    Centro(g1, kGeral);
    DefinePlano(g1, campos::Plano::FlagCentro, Valor("S"));
    const long e = Lancamento(11, "D", a1c, 0, 20, {{"01.001", 20}});
    const std::string tabela = s.Fonte.BancoPlano->NomeQualificado("Centros");
    const std::string esquema = tabela.substr(0, tabela.find('.'));
    s.Conexao->Executa("CREATE TRIGGER " + esquema +
                       ".\"recusa\" BEFORE INSERT ON \"Centros\" WHEN NEW.\"Código\" = 1 AND NEW.\"Centro\" = '01.001' "
                       "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    const FotoSaldos antes = Fotografa();
    EXPECT_FALSE(Contabiliza(e));
    ASSERT_EQ(erros.registros.size(), 1u);
    EXPECT_NE(erros.registros[0].numero, 0);
    EXPECT_EQ(Flag(e), "N");
    const FotoSaldos depois = Fotografa();
    ComparaFotos(antes, depois);
    EXPECT_EQ(depois.size(), antes.size());

    s.Conexao->Executa("DROP TRIGGER " + esquema + ".\"recusa\"");
    ASSERT_TRUE(Contabiliza(e));
    EXPECT_DOUBLE_EQ(CentroValor(g1, "01.001", DebCentro(11)), 20);
    EXPECT_DOUBLE_EQ(CentroValor(c11, "01.001", DebCentro(11)), 20);
}

TEST_F(ContabilizaTest, RunWritesItsAmountsAtTheChunksEndOrWhenAsked) {
    PlanoCinco();
    const long e = Lancamento(6, "A", a1, a2, 30);
    {
        ExecucaoSaldos run(s, 100);
        Posiciona(e);
        ASSERT_TRUE(run.Contabiliza(true));
        EXPECT_EQ(s.Fonte.TabLancamentos->Campo(campos::Lancamentos::Contabilizado).ComoTexto(), "S");
        EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(6)), 0);  // held by the run
        run.Descarrega();
        EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(6)), 30);
        EXPECT_DOUBLE_EQ(Plano(g2, CredPlano(6)), 30);
        // Not concluded: the whole chunk goes back, flag and amounts.
    }
    EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(6)), 0);
    EXPECT_EQ(Flag(e), "N");
}

// The amounts are added to the stored figures by the program's own rounding, never another one:
// stored figures that are not whole cents (left by older versions or typed in the balance viewer)
// come out as the read, add and round of the card would leave them, to the last bit. Negative
// halves show it: the rounding takes -0.375 to -0.37, where rounding away from zero gives -0.38.
TEST_F(ContabilizaTest, AmountsAreAddedToStoredFiguresByTheProgramsOwnRounding) {
    PlanoCinco();
    const std::vector<double> guardados = {-1.375, -1.625, 0.125, -2.005, 1.015, -0.5};
    const long debitos[] = {a1, c11101, c111, c11, g1};
    const long creditos[] = {a2, c21101, c211, c21, g2};
    auto prepara = [&](int mes) {
        s.Conexao->BeginTrans();
        for (size_t i = 0; i < 5; ++i) {
            DefinePlano(debitos[i], DebPlano(mes), Valor(guardados[i]));
            DefinePlano(creditos[i], CredPlano(mes), Valor(guardados[i + 1]));
        }
        s.Conexao->CommitTrans();
    };
    auto confere = [&](int mes, double parcela, const char* onde) {
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(Plano(debitos[i], DebPlano(mes)), Arredondado(guardados[i] + parcela, 2)) << onde << " " << i;
            EXPECT_EQ(Plano(creditos[i], CredPlano(mes)), Arredondado(guardados[i + 1] + parcela, 2)) << onde << " " << i;
        }
    };
    // One entry posted by the unit.
    prepara(3);
    const long e = Lancamento(3, "A", a1, a2, 1.0);
    ASSERT_TRUE(Contabiliza(e));
    confere(3, 1.0, "unit");
    // A run, whose chunk adds up its entries per row first: two entries, 1.00 and 0.25.
    prepara(4);
    const long f = Lancamento(4, "A", a1, a2, 1.0);
    const long g = Lancamento(4, "A", a1, a2, 0.25);
    {
        ExecucaoSaldos run(s, 100);
        for (long r : {f, g}) {
            Posiciona(r);
            ASSERT_TRUE(run.Contabiliza(true));
        }
        run.Conclui();
    }
    confere(4, 1.25, "run");
    // Unposting takes the same rule the other way.
    prepara(3);
    ASSERT_TRUE(Contabiliza(e, false));
    confere(3, -1.0, "unposting");
}

// Runs that keep the session's lookups (the grids' commands) see what changed between them: a
// catch-all row given to a parent by this session or by another station.
class ConsultasGuardadasTest : public ContabilizaTest, public ::testing::WithParamInterface<bool> {
protected:
    // Another station (a connection of its own) gives the account its catch-all row.
    void CentroPorOutraEstacao(long conta) {
        s.Conexao->LiberaLeituras();
        auto outra = std::make_shared<db::Conexao>(raiz.Base());
        auto banco = outra->AbreBanco(s.Fonte.BancoPlano->Caminho(), false);
        auto centros = banco->AbreTabela(db::CAT_SALDOCENTROS, db::CatalogoTabelas(db::CAT_SALDOCENTROS)->nome);
        centros->AddNew();
        for (const auto& [posicao, valor] : teste::LinhaSaldoCentros(conta, kGeral)) centros->Define(posicao, valor);
        centros->Update();
        centros->Fecha();
        banco->Fecha();
    }
};

TEST_P(ConsultasGuardadasTest, KeptLookupsFollowARowAddedBetweenRuns) {
    const bool outraEstacao = GetParam();
    PlanoCinco();
    const long e1 = Lancamento(4, "D", a1, 0, 10);
    const long e2 = Lancamento(4, "D", a1, 0, 25);
    {
        ExecucaoSaldos run(s, 1000, true);
        Posiciona(e1);
        ASSERT_TRUE(run.Contabiliza(true));
        run.Conclui();
    }
    ASSERT_TRUE(s.ConsultasContabilizacao);
    // The parent gets its catch-all row after the first run looked up that it had none.
    if (outraEstacao) CentroPorOutraEstacao(c11101);
    else Centro(c11101, kGeral);
    {
        ExecucaoSaldos run(s, 1000, true);
        Posiciona(e2);
        ASSERT_TRUE(run.Contabiliza(true));
        run.Conclui();
    }
    EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(4)), 35);
    // Only the second entry reached the row, which did not exist for the first.
    EXPECT_DOUBLE_EQ(CentroValor(c11101, kGeral, DebCentro(4)), 25);
}

INSTANTIATE_TEST_SUITE_P(Estacoes, ConsultasGuardadasTest, ::testing::Bool());

// The chunk is the run's unit: when its rows cannot be written, its flags go back with them and
// the run is over.
TEST_F(ContabilizaTest, RunWhoseChunkCannotBeWrittenTakesTheChunkBack) {
    PlanoCinco();
    ASSERT_EQ(g1, 1);
    Centro(g1, kGeral);
    DefinePlano(g1, campos::Plano::FlagCentro, Valor("S"));
    const long bom = Lancamento(11, "A", a1, a2, 5);
    {
        ExecucaoSaldos run(s, 1);
        Posiciona(bom);
        ASSERT_TRUE(run.Contabiliza(true));
        run.Conclui();
    }
    const long e1 = Lancamento(11, "D", a1c, 0, 20, {{"01.001", 20}});
    const long e2 = Lancamento(11, "A", a1, a2, 7);
    const std::string tabela = s.Fonte.BancoPlano->NomeQualificado("Centros");
    const std::string esquema = tabela.substr(0, tabela.find('.'));
    s.Conexao->Executa("CREATE TRIGGER " + esquema +
                       ".\"recusa\" BEFORE INSERT ON \"Centros\" WHEN NEW.\"Código\" = 1 AND NEW.\"Centro\" = '01.001' "
                       "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    const FotoSaldos antes = Fotografa();
    ExecucaoSaldos run(s, 100);
    for (long e : {e1, e2}) {
        Posiciona(e);
        ASSERT_TRUE(run.Contabiliza(true));
    }
    EXPECT_THROW(run.Conclui(), db::ErroBanco);
    EXPECT_EQ(Flag(e1), "N");
    EXPECT_EQ(Flag(e2), "N");
    EXPECT_EQ(Flag(bom), "S");
    const FotoSaldos depois = Fotografa();
    ComparaFotos(antes, depois);
    EXPECT_EQ(depois.size(), antes.size());
    Posiciona(e2);
    try {
        run.Contabiliza(true);
        ADD_FAILURE() << "the run is over";
    } catch (const db::ErroBanco& erro) {
        EXPECT_EQ(erro.numero, db::ERRO_SEM_TRANSACAO);
    }
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
}

// ---------------------------------------------------------------- the oracle of the summing

// A year of random entries; afterwards every synthetic account's amounts and centre rows equal
// what the summing of synthetic accounts computes from the accounts below it:
// - its debits and credits: those of the accounts below it that are not synthetic, taken from
//   their centre rows for accounts with centres and from their own amounts for the others;
// - its row for centre X: the sum of the rows for X of the accounts below it with centres; its
//   "00.000" row also the amounts of the accounts below without centres, when it has that row.
// Compared at 2 decimals; a missing row reads as zeros.
TEST_F(ContabilizaTest, AYearOfPostingsAgreesWithTheSummingOfSyntheticAccounts) {
    std::mt19937 rng(20240601);
    const std::vector<std::string> centros = {"01.001", "01.002", "02.001", "02.002", "03.005"};
    struct Info {
        long codigo;
        std::string numero;
        bool sintetica;
        bool comCentros;
        std::vector<std::string> centros;  // analytic accounts with centres
    };
    std::vector<Info> contas;
    s.Conexao->BeginTrans();
    auto nova = [&](const std::string& numero, bool sintetica, bool comCentros = false) {
        Info i{Conta(numero, sintetica ? "S" : "A", numero[0] == '1' ? "D" : "C", comCentros ? "S" : "N"), numero,
               sintetica, comCentros, {}};
        if (comCentros) {
            Centro(i.codigo, kGeral);
            i.centros.push_back(kGeral);
            for (const auto& c : centros)
                if (rng() % 2) {
                    Centro(i.codigo, c);
                    i.centros.push_back(c);
                }
            if (i.centros.size() == 1) {
                Centro(i.codigo, centros[0]);
                i.centros.push_back(centros[0]);
            }
        }
        contas.push_back(i);
        return i.codigo;
    };
    // Group 1: branches of accounts with centres only, without centres only, and mixed; group 2
    // without centres; group 3 with a missing level.
    nova("1", true);
    nova("1.1", true);
    nova("1.1.1", true);            // only accounts with centres below: starts without rows
    nova("1.1.1.01", true);
    for (int i = 1; i <= 4; ++i) nova("1.1.1.01.000" + std::to_string(i), false, true);
    nova("1.1.2", true);            // mixed
    nova("1.1.2.01", true);         // only without centres: must never get a "00.000" row
    for (int i = 1; i <= 3; ++i) nova("1.1.2.01.000" + std::to_string(i), false);
    nova("1.1.2.02", true);         // mixed
    for (int i = 1; i <= 4; ++i) nova("1.1.2.02.000" + std::to_string(i), false, i % 2 == 0);
    nova("1.2", true);
    nova("1.2.1", true);
    nova("1.2.1.01", true);
    for (int i = 1; i <= 3; ++i) nova("1.2.1.01.000" + std::to_string(i), false);
    nova("2", true);
    nova("2.1", true);
    nova("2.1.1", true);
    nova("2.1.1.01", true);
    for (int i = 1; i <= 3; ++i) nova("2.1.1.01.000" + std::to_string(i), false);
    nova("3", true);
    nova("3.1", true);
    for (int i = 1; i <= 3; ++i) nova("3.1.1.01.000" + std::to_string(i), false, i == 2);
    // Parents with accounts of both kinds below them hold their catch-all row from the start, as
    // the summing leaves them; the others start bare or with part of their rows.
    for (const char* n : {"1", "1.1", "1.1.2", "1.1.2.02", "3", "3.1"})
        for (auto& i : contas)
            if (i.numero == n) {
                Centro(i.codigo, kGeral);
                DefinePlano(i.codigo, campos::Plano::FlagCentro, Valor("S"));
            }
    s.Conexao->CommitTrans();

    auto descendentes = [&](const Info& pai) {
        std::vector<const Info*> r;
        for (const auto& i : contas)
            if (!i.sintetica && i.numero.rfind(pai.numero + ".", 0) == 0) r.push_back(&i);
        return r;
    };
    std::vector<const Info*> analiticas;
    for (const auto& i : contas)
        if (!i.sintetica) analiticas.push_back(&i);

    // The entries: a side on an account with centres always carries a split that adds up to the
    // value.
    std::uniform_int_distribution<int> centavos(1, 500000);
    auto divide = [&](const Info& c, double valor) {
        Divisao d;
        if (!c.comCentros) return d;
        const int partes = 1 + static_cast<int>(rng() % c.centros.size());
        std::vector<std::string> escolha = c.centros;
        std::shuffle(escolha.begin(), escolha.end(), rng);
        long resto = std::lround(valor * 100);
        for (int p = 0; p < partes; ++p) {
            const long parte = p == partes - 1 ? resto : static_cast<long>(rng() % static_cast<unsigned>(resto + 1));
            resto -= parte;
            d.push_back({escolha[static_cast<size_t>(p)], parte / 100.0});
        }
        return d;
    };
    s.Conexao->BeginTrans();
    std::vector<long> entradas;
    for (int n = 0; n < 400; ++n) {
        const Info& deb = *analiticas[rng() % analiticas.size()];
        const Info& cred = *analiticas[rng() % analiticas.size()];
        const double valor = centavos(rng) / 100.0;
        const int lado = static_cast<int>(rng() % 6);
        const std::string codigo = lado == 0 ? "D" : lado == 1 ? "C" : "A";
        entradas.push_back(Lancamento(1 + static_cast<int>(rng() % 12), codigo, deb.codigo, cred.codigo, valor,
                                      divide(deb, valor), divide(cred, valor)));
    }
    s.Conexao->CommitTrans();
    {
        ExecucaoSaldos run(s, 64);
        for (long e : entradas) {
            Posiciona(e);
            ASSERT_TRUE(run.Contabiliza(true));
        }
        // Some entries go out again, and some of those back in.
        for (size_t k = 0; k < entradas.size(); k += 7) {
            Posiciona(entradas[k]);
            ASSERT_TRUE(run.Contabiliza(false));
            if (k % 2 == 0) {
                Posiciona(entradas[k]);
                ASSERT_TRUE(run.Contabiliza(true));
            }
        }
        run.Conclui();
    }
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_TRUE(erros.registros.empty());

    const FotoSaldos foto = Fotografa();
    auto campo = [&](long codigo, const std::string& centro, int i) {
        auto it = foto.find({codigo, centro});
        return it == foto.end() ? 0.0 : it->second[static_cast<size_t>(i)].ComoDouble();
    };
    auto tem = [&](long codigo, const std::string& centro) { return foto.count({codigo, centro}) > 0; };
    int comparados = 0;
    for (const auto& sint : contas) {
        if (!sint.sintetica) continue;
        const auto abaixo = descendentes(sint);
        std::set<std::string> linhas;
        for (const auto& [chave, _] : foto)
            if (chave.first == sint.codigo && !chave.second.empty()) linhas.insert(chave.second);
        for (const Info* a : abaixo) linhas.insert(a->centros.begin(), a->centros.end());
        bool temComCentros = false;
        for (const Info* a : abaixo) temComCentros |= a->comCentros;
        // Where the summing would keep no catch-all row, posting must have made none.
        if (!temComCentros) {
            EXPECT_FALSE(tem(sint.codigo, kGeral)) << sint.numero;
        }
        for (int m = 1; m <= 12; ++m) {
            for (int lado = 0; lado < 2; ++lado) {
                const int colPlano = lado == 0 ? DebPlano(m) : CredPlano(m);
                const int colCentro = lado == 0 ? DebCentro(m) : CredCentro(m);
                double somaPlano = 0;
                for (const Info* a : abaixo) {
                    if (a->comCentros)
                        for (const auto& c : a->centros) somaPlano += Arredondado(campo(a->codigo, c, colCentro), 2);
                    else
                        somaPlano += Arredondado(campo(a->codigo, "", colPlano), 2);
                }
                EXPECT_NEAR(campo(sint.codigo, "", colPlano), somaPlano, 0.005) << sint.numero << " month " << m;
                for (const auto& x : linhas) {
                    double soma = 0;
                    for (const Info* a : abaixo) {
                        if (a->comCentros) soma += Arredondado(campo(a->codigo, x, colCentro), 2);
                        else if (x == kGeral && tem(sint.codigo, kGeral))
                            soma += Arredondado(campo(a->codigo, "", colPlano), 2);
                    }
                    EXPECT_NEAR(campo(sint.codigo, x, colCentro), soma, 0.005) << sint.numero << " " << x << " month " << m;
                    ++comparados;
                }
            }
        }
    }
    EXPECT_GT(comparados, 500);
}

}  // namespace
}  // namespace ledra
