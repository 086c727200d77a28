// The diagnosis checks on a company with planted inconsistencies.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chart/Somatoria.h"
#include "core/Contabiliza.h"
#include "core/Retencao.h"
#include "core/TextosCaminho.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "maintenance/DiagnosticoTeste.h"
#include "maintenance/ManutencaoTeste.h"
#include "support/DiscoRecusado.h"
#include "support/RelatorioErrosTeste.h"
#include "platform/text/Formato.h"
#include "support/RetencaoTeste.h"
#include "support/SaldosTeste.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
using db::Valor;

class DiagnosticoTest : public DiagnosticoTeste {};

std::string Seis(long n) {
    std::string t = std::to_string(n);
    return std::string(6 - t.size(), '0') + t;
}

// ---- the batch covers ----------------------------------------------------------------------------

TEST_F(DiagnosticoTest, CoversAreRepairedInRuleOrderAndAKeyTakenIsLeftAsItWas) {
    db::Tabela& c = *sessao->Fonte.TabCapaLote;
    auto capa = [&](int mes, int lote, int dia, const Valor& partida = Valor("M")) {
        Insere(c, {{0, Valor(mes)}, {1, Valor(lote)}, {2, Valor("x")}, {3, Valor(dia)}, {4, Valor(0.0)},
                   {5, Valor(0.0)}, {6, Valor(0.0)}, {7, Valor("A")}, {8, Valor("N")}, {9, partida}});
    };
    capa(0, 11, 31);    // 18.01 only
    capa(13, 12, 31);   // 18.02 only
    capa(6, 13, 31);    // 18.04 -> 30
    capa(2, 14, 30);    // 18.04 -> 29 (2024 is a leap year)
    capa(4, 15, 120);   // 18.04 -> 30
    capa(5, 0, 1, Valor("X"));   // batch 0: "S", counted, a line
    capa(5, 7, 1, Valor("X"));   // "M"
    capa(7, 0, 1, Valor());      // Null on batch 0: "S" silently
    capa(1, 16, 5);
    capa(0, 16, 5);     // 18.01, but (1, 16) exists: not moved, 5233
    Checa(1);

    auto dia = [&](int mes, int lote) {
        return LocalizaCapaLote(*sessao, 1, mes, lote, true) ? c.Campo(C::CapaLote::Dia).ComoLong() : -1;
    };
    auto partida = [&](int mes, int lote) {
        return LocalizaCapaLote(*sessao, 1, mes, lote, true) ? c.Campo(C::CapaLote::Partida).ComoTexto() : "?";
    };
    EXPECT_EQ(dia(1, 11), 31);
    EXPECT_EQ(dia(12, 12), 31);
    EXPECT_EQ(dia(6, 13), 30);
    EXPECT_EQ(dia(2, 14), 29);
    EXPECT_EQ(dia(4, 15), 30);
    EXPECT_EQ(partida(5, 0), "S");
    EXPECT_EQ(partida(5, 7), "M");
    EXPECT_EQ(partida(7, 0), "S");
    EXPECT_EQ(dia(0, 16), 5);  // the repair that would repeat a key was not made

    const std::vector<std::string> b = Bloco("CAPAS DE LOTE");
    // In key order (month, batch).
    const std::vector<int> esperado{11042, 10901, 11042, 10901, 5233,  11045, 10901, 11045, 10901,
                                    5236,  10901, 5236,  10901, 11045, 10901, 11043, 10901};
    EXPECT_EQ(Numeros(b), esperado);
    ASSERT_FALSE(b.empty());
    // The line describes the cover as it was found.
    EXPECT_EQ(b[1], "10901|     Capa de lote: Mês 00 - Dia 31 - Descrição: x||");
    EXPECT_EQ(diag->Inconsistencias, 8);
}

// ---- the chart of accounts ----------------------------------------------------------------------

TEST_F(DiagnosticoTest, ChartFindingsAndRepairs) {
    ContasBasicas();
    IncluiConta(5, "10005", "1.1.3", "MARCADA", "A");
    DefinePlano(5, C::Plano::Deletado, Valor("S"));
    const long e1 = IncluiLancamento(3, 10, 0, 5, 3);
    const long e2 = IncluiLancamento(3, 11, 0, 4, 5);
    IncluiConta(6, "10006", "1.1.4", "NATUREZA", "A");
    DefinePlano(6, C::Plano::Natureza, Valor("X"));
    IncluiConta(7, "10007", "1.1.5", "TIPO", "s");         // becomes "A" silently
    IncluiConta(8, "10008", "1.2.1", "SEM PAI", "A");      // 1.2 missing: 14.13
    IncluiConta(9, "10009", "1.1.1.1", "PAI ANALITICO", "A");  // 1.1.1 analytic: 14.14
    IncluiConta(10, "10010", "1.1.6", "CENTROS", "A");
    DefinePlano(10, C::Plano::FlagCentro, Valor("S"));
    IncluiSaldoCentro(10, "01.001");                      // 14.11: "00.000" added
    IncluiConta(11, "10011", "1.1.7", "SEM CENTROS", "A");
    DefinePlano(11, C::Plano::FlagCentro, Valor("S"));     // 14.10: flag "N"
    IncluiConta(12, "20012", "1.1.8", "REDUZIDO", "A");    // 14.12, unchanged
    Insere(*sessao->Fonte.TabLalur, {{0, Valor(1)}, {2, Valor("Prejuízo")}, {6, Valor("D")}, {7, Valor("L")}});
    sessao->Conexao->Executa("UPDATE " + sessao->BancoBasico->NomeQualificado("Fontes") +
                             " SET \"Mascara3\" = NULL, \"NumeroLivro\" = NULL");
    Checa(0);

    EXPECT_EQ(CampoPlano(6, C::Plano::Natureza).ComoTexto(), "D");
    EXPECT_EQ(CampoPlano(7, C::Plano::Tipo).ComoTexto(), "A");
    EXPECT_EQ(CampoPlano(11, C::Plano::FlagCentro).ComoTexto(), "N");
    EXPECT_TRUE(LocalizaSaldoCentro(*sessao, 1, 10, "00.000", true));
    EXPECT_EQ(CampoPlano(12, C::Plano::Reduzido).ComoTexto(), "20012");
    EXPECT_TRUE(sessao->SomatoriaPendente);
    ASSERT_TRUE(LocalizaLalur(*sessao, 1, 1, "", 0, true));
    EXPECT_EQ(sessao->Fonte.TabLalur->Campo(C::Lalur::Data).ComoLong(), 45366);
    ASSERT_TRUE(LocalizaEmpresa(*sessao, 1, kEmpresa, "", true));
    sessao->TabFontes->Index("PrimaryKey");
    sessao->TabFontes->Seek("=", {Valor(kEmpresa)});
    EXPECT_EQ(sessao->TabFontes->Campo(C::Fontes::Mascara3).ComoTexto(), "#.#.#.##.####");
    EXPECT_EQ(sessao->TabFontes->Campo(C::Fontes::NumeroLivro).ComoLong(), 1);

    const std::vector<std::string> b = Bloco("PLANO DE CONTAS");
    // Highest account number first; each account's findings in rule order.
    const std::vector<int> esperado{11028, 11027, 11025, 11026, 11024, 11022, 11022, 11029};
    EXPECT_EQ(Numeros(b), esperado);
    ASSERT_EQ(b.size(), esperado.size());
    EXPECT_NE(b[0].find("Conta 1.2.1 - "), std::string::npos);   // 14.13 describes the account
    EXPECT_EQ(b[3], "11026|1.1.6||");
    EXPECT_EQ(b[5], "11022|1.1.3||Registro " + Seis(e1) + " - em 10 de março de 2024 - Lote 000 - Valor 100,00");
    EXPECT_EQ(b[6], "11022|1.1.3||Registro " + Seis(e2) + " - em 11 de março de 2024 - Lote 000 - Valor 100,00");
    EXPECT_NE(b[7].find("Conta 1.1.1 - "), std::string::npos);   // 14.14 describes the parent
}

// ---- the entries ---------------------------------------------------------------------------------

TEST_F(DiagnosticoTest, EntryDatesValuesCoversAndClosedMonths) {
    ContasBasicas();
    auto lanc = [&](int mes, int dia, int lote, double valor = 100.0) {
        return LancamentoCompleto(mes, dia, lote, 3, 4, valor);
    };
    IncluiCapa(12, 0);
    IncluiCapa(3, 992);
    IncluiCapa(6, 992);
    const long semData = lanc(0, 0, 5);
    const long mes0 = lanc(0, 15, 0);
    const long fev = lanc(2, 30, 0);
    const long abr = lanc(4, 120, 0);
    const long maximo = lanc(3, 1, 0, 999999999999.0);
    const long acima = lanc(3, 1, 0, 1000000000000.0);
    const long capa1 = lanc(3, 2, 7);
    const long capa2 = lanc(3, 3, 7);
    lanc(3, 5, 992);
    lanc(6, 5, 992);
    const long lado = lanc(3, 4, 0);
    DefineLancamento(lado, C::Lancamentos::DebCred, Valor(""));
    // A gap in the numbering.
    const long apagado = lanc(3, 6, 0);
    lanc(3, 6, 0);
    ASSERT_TRUE(LocalizaLancamento(*sessao, 1, apagado, 0, 0, -1, true));
    sessao->Fonte.TabLancamentos->Delete();
    sessao->MesesFechados = {};
    sessao->MesesFechados[1] = sessao->MesesFechados[2] = true;
    Checa(3);

    EXPECT_EQ(CampoLancamento(semData, C::Lancamentos::Mes).ComoLong(), 12);
    EXPECT_EQ(CampoLancamento(semData, C::Lancamentos::Dia).ComoLong(), 31);
    EXPECT_EQ(CampoLancamento(semData, C::Lancamentos::Lote).ComoLong(), 0);
    EXPECT_EQ(CampoLancamento(semData, C::Lancamentos::Deletado).ComoTexto(), "S");
    EXPECT_EQ(CampoLancamento(mes0, C::Lancamentos::Mes).ComoLong(), 1);
    EXPECT_EQ(CampoLancamento(mes0, C::Lancamentos::Dia).ComoLong(), 15);
    EXPECT_EQ(CampoLancamento(fev, C::Lancamentos::Dia).ComoLong(), 29);
    EXPECT_EQ(CampoLancamento(abr, C::Lancamentos::Dia).ComoLong(), 30);
    EXPECT_EQ(CampoLancamento(lado, C::Lancamentos::Deletado).ComoTexto(), "N");
    ASSERT_TRUE(LocalizaCapaLote(*sessao, 1, 3, 7, true));
    EXPECT_EQ(sessao->Fonte.TabCapaLote->Campo(C::CapaLote::Descricao).ComoTexto(),
              "DIAGNÓSTICO de dados em 15/03/2024");
    EXPECT_EQ(sessao->Fonte.TabCapaLote->Campo(C::CapaLote::Dia).ComoLong(), 2);
    ASSERT_TRUE(LocalizaCapaLote(*sessao, 1, 1, 0, true));  // batch 0's default cover, no finding
    sessao->TabFechamento->Seek("=", {Valor(kEmpresa), Valor(kAno), Valor(0)});
    EXPECT_EQ(sessao->TabFechamento->Campo(C::Fechamento::Meses).ComoTexto(), "SSSSSSNNNNNN");
    EXPECT_TRUE(sessao->MesesFechados[6]);
    EXPECT_FALSE(sessao->MesesFechados[7]);

    const std::vector<std::string> b = Bloco("LANÇAMENTOS DO ANO");
    const std::vector<int> esperado{11040, 11053, 11042, 10901, 11045, 10901, 11045, 10901, 11049, 10901,
                                    11046, 10901, 5230,  10901, 11047, 10901};
    EXPECT_EQ(Numeros(b), esperado);
    (void)maximo, (void)acima, (void)capa1, (void)capa2;
}

// The catch-all row takes the rest of an entry of 100,00; where the named centres add up to the
// value or more there is no rest: the catch-all row goes, an excess comes off the largest named
// rows, and a row of 0,00 goes, so that each split equals its side with no row of 0,00 or below.
TEST_F(DiagnosticoTest, ReconciliationOfAnUnpostedSplit) {
    ContasBasicas();
    DefinePlano(3, C::Plano::FlagCentro, Valor("S"));
    IncluiSaldoCentro(3, "00.000");
    using Linhas = std::vector<std::pair<std::string, double>>;
    struct Caso {
        Linhas linhas, esperado;
    };
    const std::vector<Caso> casos{
        {{{"01.001", 30}, {"01.002", 50}, {"00.000", 5}}, {{"00.000", 20}, {"01.001", 30}, {"01.002", 50}}},
        {{{"00.000", 40}}, {{"00.000", 100}}},
        {{{"01.001", 60}, {"01.002", 40}, {"00.000", 7}}, {{"01.001", 60}, {"01.002", 40}}},
        {{{"01.001", 120}}, {{"01.001", 100}}},
        {{{"01.001", 80}, {"01.002", 40}, {"00.000", 3}}, {{"01.001", 70}, {"01.002", 30}}},
        {{{"01.001", 0}, {"01.002", 60}}, {{"00.000", 40}, {"01.002", 60}}},
    };
    std::vector<long> registros;
    for (const Caso& c : casos) {
        const long r = LancamentoCompleto(3, 1, 0, 3, 4, 100.0);
        DefineLancamento(r, C::Lancamentos::CentroDebi, Valor("S"));
        for (const auto& [centro, valor] : c.linhas) IncluiDivisao(r, "D", centro, valor);
        registros.push_back(r);
    }
    Checa(3);
    db::Tabela& split = *sessao->Fonte.TabCentrosLancamento;
    for (size_t i = 0; i < casos.size(); ++i) {
        Linhas linhas;
        if (LocalizaCentroLancamento(*sessao, 1, registros[i], "D", "", true))
            for (; !split.Eof() && split.Campo(C::CentrosLan::Lancamento).ComoLong() == registros[i]; split.MoveNext())
                linhas.emplace_back(split.Campo(C::CentrosLan::Centro).ComoTexto(),
                                    split.Campo(C::CentrosLan::Valor).ComoDouble());
        EXPECT_EQ(linhas, casos[i].esperado) << i;
    }
    EXPECT_EQ(Numeros(Bloco("LANÇAMENTOS DO ANO")), std::vector<int>{11010});
}

TEST_F(DiagnosticoTest, PostedEntriesAreReportedNotChangedAndSplitsRepostedWithTheirBalances) {
    ContasBasicas();
    DefinePlano(3, C::Plano::FlagCentro, Valor("S"));
    IncluiSaldoCentro(3, "00.000");
    IncluiSaldoCentro(3, "01.001");
    IncluiConta(5, "10005", "1.1.3", "OUTRA", "A");
    DefinePlano(5, C::Plano::FlagCentro, Valor("S"));
    IncluiSaldoCentro(5, "00.000");
    auto lanc = [&](int mes, int dia, long debite) { return LancamentoCompleto(mes, dia, 0, debite, 4, 100.0); };
    // A split to reconcile: 30 named, catch-all 5 -> 70, posted again.
    const long reconcilia = lanc(3, 1, 3);
    DefineLancamento(reconcilia, C::Lancamentos::CentroDebi, Valor("S"));
    IncluiDivisao(reconcilia, "D", "01.001", 30);
    IncluiDivisao(reconcilia, "D", "00.000", 5);
    // Marked for deletion and posted; a day past the month's end.
    const long marcado = lanc(3, 2, 4);
    const long dia = lanc(4, 31, 4);
    // A split the posting unit cannot take out: its account lost its centre rows.
    const long recusado = lanc(3, 3, 5);
    DefineLancamento(recusado, C::Lancamentos::CentroDebi, Valor("S"));
    IncluiDivisao(recusado, "D", "00.000", 100);
    // The same refusal met by a reconciliation, which has no finding of its own to follow: the
    // entry is named first.
    IncluiConta(6, "10006", "1.1.4", "TERCEIRA", "A");
    DefinePlano(6, C::Plano::FlagCentro, Valor("S"));
    IncluiSaldoCentro(6, "00.000");
    IncluiSaldoCentro(6, "01.001");
    const long semConciliar = lanc(3, 4, 6);
    DefineLancamento(semConciliar, C::Lancamentos::CentroDebi, Valor("S"));
    IncluiDivisao(semConciliar, "D", "01.001", 30);
    IncluiDivisao(semConciliar, "D", "00.000", 5);
    for (long r : {reconcilia, marcado, dia, recusado, semConciliar}) ASSERT_TRUE(Contabiliza(r)) << r;
    DefineLancamento(marcado, C::Lancamentos::Deletado, Valor("S"));
    DefinePlano(5, C::Plano::FlagCentro, Valor("N"));
    sessao->Conexao->Executa("DELETE FROM " + sessao->Fonte.BancoPlano->NomeQualificado("Centros") +
                             " WHERE \"Código\" IN (5, 6)");
    Checa(3);

    EXPECT_EQ(CampoLancamento(marcado, C::Lancamentos::Contabilizado).ComoTexto(), "S");
    EXPECT_EQ(CampoLancamento(dia, C::Lancamentos::Dia).ComoLong(), 31);
    EXPECT_EQ(CampoLancamento(recusado, C::Lancamentos::CentroDebi).ComoTexto(), "S");
    EXPECT_EQ(CampoLancamento(recusado, C::Lancamentos::Contabilizado).ComoTexto(), "S");
    EXPECT_TRUE(LocalizaCentroLancamento(*sessao, 1, recusado, "D", "00.000", true));
    ASSERT_TRUE(LocalizaCentroLancamento(*sessao, 1, reconcilia, "D", "00.000", true));
    EXPECT_DOUBLE_EQ(sessao->Fonte.TabCentrosLancamento->Campo(C::CentrosLan::Valor).ComoDouble(), 70);
    EXPECT_EQ(CampoLancamento(reconcilia, C::Lancamentos::Contabilizado).ComoTexto(), "S");

    // The day past the month's end of a posted entry is not said to be corrected.
    const std::vector<int> esperado{11041, 10901, 5344, 10901, 5231, 11052, 10901, 5232, 5391, 10901, 5232};
    const std::vector<std::string> bloco = Bloco("LANÇAMENTOS DO ANO");
    EXPECT_EQ(Numeros(bloco), esperado);
    ASSERT_EQ(bloco.size(), esperado.size());
    EXPECT_EQ(bloco[2], "5344|dia maior que o último dia do mês||");
    EXPECT_EQ(bloco[9].rfind("10901|     Registro " + Seis(semConciliar) + " - em ", 0), 0u) << bloco[9];
    EXPECT_EQ(CampoLancamento(semConciliar, C::Lancamentos::Contabilizado).ComoTexto(), "S");

    // The balances hold the posted entries as they now are: taking out every posted entry that
    // the unit can take out leaves the centre rows of account 3 empty.
    for (long r : {reconcilia, marcado, dia}) ASSERT_TRUE(Contabiliza(r, false)) << r;
    for (const char* centro : {"00.000", "01.001"}) {
        ASSERT_TRUE(LocalizaSaldoCentro(*sessao, 1, 3, centro, true));
        for (int m = 1; m <= 12; ++m)
            EXPECT_DOUBLE_EQ(sessao->Fonte.TabSaldosCentro->Campo(db::PosicaoMesSaldoCentros(m, db::ColunaMes::Debito))
                                 .ComoDouble(),
                             0)
                << centro << " " << m;
    }
    EXPECT_DOUBLE_EQ(CampoPlano(3, db::PosicaoMesPlano(3, db::ColunaMes::Debito)).ComoDouble(), 0);
}

// The disk failing as the reconciliation of a posted split takes the entry out of the balances:
// no fault of the entry, so no entry is named as refused; the check stops and the failure is
// reported with its number, nothing of the check stored: the entry, its split rows and the
// balances as they were.
class DiagnosticoDisco : public DiagnosticoTeste {
protected:
    void SetUp() override {
        disco::Instala();
        DiagnosticoTeste::SetUp();
    }
    void TearDown() override {
        disco::Conserta();
        DiagnosticoTeste::TearDown();
    }
};

TEST_F(DiagnosticoDisco, ASplitRepairTheDiskRefusesStopsTheCheckAndNamesNoEntry) {
    ContasBasicas();
    DefinePlano(3, C::Plano::FlagCentro, Valor("S"));
    IncluiSaldoCentro(3, "00.000");
    IncluiSaldoCentro(3, "01.001");
    // A split to reconcile: 30 named, catch-all 5 -> 70, posted again.
    const long reconcilia = LancamentoCompleto(3, 1, 0, 3, 4, 100.0);
    DefineLancamento(reconcilia, C::Lancamentos::CentroDebi, Valor("S"));
    IncluiDivisao(reconcilia, "D", "01.001", 30);
    IncluiDivisao(reconcilia, "D", "00.000", 5);
    ASSERT_TRUE(Contabiliza(reconcilia));
    const FotoSaldos saldos = FotografaSaldos(*sessao);
    erros.registros.clear();
    // the chart's file, which the unposting writes first
    disco::alvo = "P_0_2024.Mdb";
    disco::falha = SQLITE_IOERR_WRITE;
    Checa(3);
    disco::falha = SQLITE_OK;
    const std::vector<std::string> bloco = Bloco("LANÇAMENTOS DO ANO");
    for (const std::string& linha : bloco) EXPECT_EQ(linha.rfind("5232|", 0), std::string::npos) << linha;
    EXPECT_TRUE(erros.Registrou(db::ERRO_DISCO)) << ::testing::PrintToString(bloco);
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    EXPECT_EQ(CampoLancamento(reconcilia, C::Lancamentos::Contabilizado).ComoTexto(), "S");
    ASSERT_TRUE(LocalizaCentroLancamento(*sessao, 1, reconcilia, "D", "00.000", true));
    EXPECT_DOUBLE_EQ(sessao->Fonte.TabCentrosLancamento->Campo(C::CentrosLan::Valor).ComoDouble(), 5);
    EXPECT_TRUE(FotografaSaldos(*sessao) == saldos);
}

TEST_F(DiagnosticoTest, SideSplitFlagsOfEntries) {
    ContasBasicas();
    DefinePlano(3, C::Plano::FlagCentro, Valor("S"));
    auto lanc = [&](long debite) { return LancamentoCompleto(3, 1, 0, debite, 4, 12.346); };
    const long semDivisao = lanc(3);  // 16.12: flag "S", a catch-all row with the whole value
    const long indevida = lanc(4);    // 16.13: flag "N", rows deleted
    DefineLancamento(indevida, C::Lancamentos::CentroDebi, Valor("S"));
    for (const char* c : {"01.001", "01.002", "00.000"}) IncluiDivisao(indevida, "D", c, 1);
    Checa(3);
    EXPECT_EQ(CampoLancamento(semDivisao, C::Lancamentos::CentroDebi).ComoTexto(), "S");
    ASSERT_TRUE(LocalizaCentroLancamento(*sessao, 1, semDivisao, "D", "00.000", true));
    EXPECT_DOUBLE_EQ(sessao->Fonte.TabCentrosLancamento->Campo(C::CentrosLan::Valor).ComoDouble(), 12.35);
    EXPECT_TRUE(LocalizaSaldoCentro(*sessao, 1, 3, "00.000", true));
    EXPECT_EQ(CampoLancamento(indevida, C::Lancamentos::CentroDebi).ComoTexto(), "N");
    EXPECT_FALSE(LocalizaCentroLancamento(*sessao, 1, indevida, "D", "", true));
    EXPECT_EQ(Numeros(Bloco("LANÇAMENTOS DO ANO")), (std::vector<int>{11051, 10901, 11052, 10901}));
    EXPECT_TRUE(sessao->SomatoriaPendente);
}

// ---- drafts and standard entries ----------------------------------------------------------------

TEST_F(DiagnosticoTest, DraftsAndStandardEntries) {
    ContasBasicas();
    DefinePlano(3, C::Plano::FlagCentro, Valor("S"));
    db::Tabela& r = *sessao->Fonte.TabRascunho;
    long n = 0;
    auto rascunho = [&](int mes, int dia, int lote, double valor, const std::string& hist = "h", long debite = 4) {
        Insere(r, {{0, Valor(++n)}, {1, Valor(mes)}, {2, Valor(dia)}, {3, Valor(lote)}, {4, Valor("")},
                   {5, Valor(debite)}, {6, Valor(hist)}, {7, Valor("")}, {8, Valor(4)}, {9, Valor("h")},
                   {10, Valor("")}, {11, Valor(valor)}, {12, Valor("N")}, {13, Valor("N")}});
        return n;
    };
    const long r1 = rascunho(0, 31, 1, 10);
    const long r2 = rascunho(2, 30, 1, 10);
    const long r3 = rascunho(14, 31, 1, 10);
    rascunho(3, 1, 995, 10);
    rascunho(3, 1, 1, 0);
    rascunho(3, 1, 1, 10, "  ");
    const long r7 = rascunho(3, 1, 1, 12.346, "h", 3);
    // A Null value becomes 0: 19.07 and nothing else.
    Insere(r, {{0, Valor(++n)}, {1, Valor(3)}, {2, Valor(1)}, {3, Valor(1)}, {5, Valor(4)}, {6, Valor("h")},
               {8, Valor(4)}, {9, Valor("h")}, {12, Valor("N")}, {13, Valor("N")}});
    Checa(4);
    auto campo = [&](long reg, int pos) {
        r.Index("PrimaryKey");
        r.Seek("=", {Valor(reg)});
        return r.Campo(pos);
    };
    EXPECT_EQ(campo(r1, C::Rascunho::Mes).ComoLong(), 1);
    EXPECT_EQ(campo(r1, C::Rascunho::Dia).ComoLong(), 31);
    EXPECT_EQ(campo(r2, C::Rascunho::Dia).ComoLong(), 29);
    EXPECT_EQ(campo(r3, C::Rascunho::Mes).ComoLong(), 12);
    EXPECT_EQ(campo(r7, C::Rascunho::CentroDebi).ComoTexto(), "S");
    ASSERT_TRUE(LocalizaCentroRascunho(*sessao, 1, r7, "D", "00.000", true));
    EXPECT_DOUBLE_EQ(sessao->Fonte.TabCentroRas->Campo(C::CentroRas::Valor).ComoDouble(), 12.35);
    const std::vector<int> esperado{11042, 10901, 11045, 10901, 11043, 10901, 11060, 10901,
                                    11048, 10901, 11047, 10901, 11051, 10901, 11048, 10901};
    EXPECT_EQ(Numeros(Bloco("RASCUNHO")), esperado);

    db::Tabela& p = *sessao->Fonte.TabLancaPad;
    Insere(p, {{0, Valor(1)}, {1, Valor("")}, {2, Valor("C")}, {3, Valor(0)}, {6, Valor("S")}, {7, Valor(4)},
               {10, Valor("N")}, {11, Valor(0.0)}});
    Checa(5);
    EXPECT_EQ(Numeros(Bloco("LANÇAMENTOS PADRÃO")), (std::vector<int>{11051, 10901}));
    ASSERT_TRUE(LocalizaCentroPadrao(*sessao, 1, 1, "D", "00.000", true));
    // A standard entry's split is in per cent: the whole of whatever value it is given, never 0,00.
    EXPECT_DOUBLE_EQ(sessao->Fonte.TabCentrosPad->Campo(C::CentrosPad::Valor).ComoDouble(), 100);
    EXPECT_EQ(Bloco("LANÇAMENTOS PADRÃO")[1], "10901|     Registro 000001 - Valor 0,00||");
}

TEST_F(DiagnosticoTest, BlankDraftsOfTheEditorAreNoInconsistency) {
    ContasBasicas();
    db::Tabela& r = *sessao->Fonte.TabRascunho;
    auto rascunho = [&](long registro, long debite, const std::string& historico, double valor) {
        Insere(r, {{0, Valor(registro)}, {1, Valor(3)}, {2, Valor(1)}, {3, Valor(0)}, {4, Valor("")},
                   {5, Valor(debite)}, {6, Valor(historico)}, {7, Valor("")}, {8, Valor(0)}, {9, Valor("")},
                   {10, Valor("")}, {11, Valor(valor)}, {12, Valor("N")}, {13, Valor("N")}});
    };
    // The ten the editor adds for a person who may write drafts.
    for (long n = 1; n <= 10; ++n) rascunho(n, 0, "", 0.0);
    // Not blank: an account and a value without history; a history alone.
    rascunho(11, 3, "", 10.0);
    rascunho(12, 0, "Aluguel", 0.0);
    Checa(4);
    EXPECT_EQ(Numeros(Bloco("RASCUNHO")), (std::vector<int>{11047, 10901, 11047, 10901}));
}

TEST_F(DiagnosticoTest, ACheckThatFailsAfterARepairLeavesTheSumsAsTheyWere) {
    ContasBasicas();
    DefinePlano(3, C::Plano::Natureza, Valor("X"));  // a repair the sums depend on
    // A LALUR row with a Null date, repaired after the accounts, by a write that fails.
    Insere(*sessao->Fonte.TabLalur, {{0, Valor(1)}, {2, Valor("Prejuízo")}, {6, Valor("D")}, {7, Valor("L")}});
    const std::string lalur = sessao->Fonte.BancoFonte->NomeQualificado("Lalur");
    sessao->Conexao->Executa("CREATE TRIGGER " + lalur.substr(0, lalur.find('.')) +
                             ".\"recusa\" BEFORE UPDATE ON \"Lalur\" BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    Checa(0);
    EXPECT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(CampoPlano(3, C::Plano::Natureza).ComoTexto(), "X");
    EXPECT_FALSE(sessao->SomatoriaPendente);
}

// ---- rows hanging on an owner -------------------------------------------------------------------

TEST_F(DiagnosticoTest, OrphanRowsAreReportedAndDeletedAndAnAccountWithRowsGetsItsFlag) {
    ContasBasicas();
    const long e = IncluiLancamento(3, 1, 0, 3, 4);
    IncluiDivisao(e, "D", "00.000", 100);
    IncluiDivisao(999, "D", "00.000", 100);
    IncluiDivisao(999, "C", "00.000", 100);
    Checa(7);
    EXPECT_EQ(Numeros(Bloco("CENTROS DE CUSTO DOS LANÇAMENTOS DO PERÍODO")), (std::vector<int>{11061, 11061}));
    EXPECT_FALSE(LocalizaCentroLancamento(*sessao, 1, 999, "", "", true));
    EXPECT_TRUE(LocalizaCentroLancamento(*sessao, 1, e, "", "", true));

    // Account 3 keeps 500 as opening balance and 40 as March budget, with a centre row of 200 /
    // 10 and its flag "N"; a balance row without account is an orphan.
    DefinePlano(3, C::Plano::SaldoInicial, Valor(500.0));
    DefinePlano(3, db::PosicaoMesPlano(3, db::ColunaMes::Previsto), Valor(40.0));
    IncluiSaldoCentro(3, "01.001");
    db::Tabela& c = *sessao->Fonte.TabSaldosCentro;
    ASSERT_TRUE(LocalizaSaldoCentro(*sessao, 1, 3, "01.001", true));
    c.Edit();
    c.Define(C::SaldoCentros::SaldoInicial, Valor(200.0));
    c.Define(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto), Valor(10.0));
    c.Update();
    IncluiSaldoCentro(77, "01.001");  // no account 77
    Checa(6);
    const std::vector<std::string> b = Bloco("CENTROS DE CUSTO DO PLANO DE CONTAS");
    EXPECT_EQ(Numeros(b), (std::vector<int>{11061, 5237, 5340}));
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[2], "5340|saldo inicial 300,00; débitos 0,00; créditos 0,00; apuração 0,00; previsões 30,00||");
    EXPECT_EQ(CampoPlano(3, C::Plano::FlagCentro).ComoTexto(), "S");
    ASSERT_TRUE(LocalizaSaldoCentro(*sessao, 1, 3, "00.000", true));
    EXPECT_DOUBLE_EQ(c.Campo(C::SaldoCentros::SaldoInicial).ComoDouble(), 300);
    EXPECT_DOUBLE_EQ(c.Campo(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto)).ComoDouble(), 30);
    EXPECT_FALSE(LocalizaSaldoCentro(*sessao, 1, 77, "", true));
    EXPECT_TRUE(sessao->SomatoriaPendente);
}

TEST_F(DiagnosticoTest, AnEmptyTableIsOneFindingAndNullsOfTheRegisterBecomeEmptyTexts) {
    Checa(8);
    EXPECT_EQ(Numeros(Bloco("CENTROS DE CUSTO DOS LANÇAMENTOS EM RASCUNHO")), std::vector<int>{11020});
    EXPECT_EQ(diag->Inconsistencias, 1);
    // A Null address field becomes the empty text silently.
    Insere(*sessao->Fonte.TabCentros, {{0, Valor("01")}, {1, Valor("Grupo")}});
    Checa(2);
    EXPECT_EQ(Numeros(Bloco("CENTROS DE CUSTO")), std::vector<int>{11010});
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM " + sessao->Fonte.BancoFonte->NomeQualificado("Centros") +
                    " WHERE \"Cidade\" = '' AND \"Centro\" = '01'"),
              1);
}

// ---- repairs that keep every amount ------------------------------------------------------------

class ReparoSaldosTest : public ManutencaoTeste {
protected:
    // A draft of March with both histories, and a standard entry, from `debite` to `credite`.
    long Rascunho(long debite, long credite, double valor, const std::string& centroDebi = "N") {
        Insere(*sessao->Fonte.TabRascunho,
               {{C::Rascunho::Registro, Valor(++rascunhos)}, {C::Rascunho::Mes, Valor(3)}, {C::Rascunho::Dia, Valor(1)},
                {C::Rascunho::Lote, Valor(1)}, {C::Rascunho::Documento, Valor("")},
                {C::Rascunho::Debite, Valor(debite)},
                {C::Rascunho::HstDebi1, Valor("h")}, {C::Rascunho::HstDebi2, Valor("")},
                {C::Rascunho::Credite, Valor(credite)}, {C::Rascunho::HstCred1, Valor("h")},
                {C::Rascunho::HstCred2, Valor("")}, {C::Rascunho::Valor, Valor(valor)},
                {C::Rascunho::CentroDebi, Valor(centroDebi)}, {C::Rascunho::CentroCred, Valor("N")}});
        return rascunhos;
    }
    long Padrao(long debite, long credite, double valor, const std::string& centroDebi = "N") {
        Insere(*sessao->Fonte.TabLancaPad,
               {{C::LancaPad::Registro, Valor(++padroes)}, {C::LancaPad::Documento, Valor("")},
                {C::LancaPad::DebCred, Valor("A")}, {C::LancaPad::Debite, Valor(debite)},
                {C::LancaPad::HstDebi1, Valor("h")}, {C::LancaPad::HstDebi2, Valor("")},
                {C::LancaPad::CentroDebi, Valor(centroDebi)}, {C::LancaPad::Credite, Valor(credite)},
                {C::LancaPad::HstCred1, Valor("h")}, {C::LancaPad::HstCred2, Valor("")},
                {C::LancaPad::CentroCred, Valor("N")}, {C::LancaPad::Valor, Valor(valor)}});
        return padroes;
    }
    // Every split row of the journal, the drafts and the standard entries.
    std::vector<std::string> Divisoes() {
        std::vector<std::string> r;
        for (const auto& [banco, tabela] : {std::pair{sessao->Fonte.BancoLancamentos, "Centros"},
                                            std::pair{sessao->Fonte.BancoLancamentos, "CentroRas"},
                                            std::pair{sessao->Fonte.BancoFonte, "CentrosPad"}})
            for (const auto& l : sessao->Conexao->Executa("SELECT * FROM " + banco->NomeQualificado(tabela) +
                                                          " ORDER BY 1, 2, 3"))
                r.push_back(std::string(tabela) + " " + l[0].ComoTexto() + " " + l[1].ComoTexto() + " " +
                            l[2].ComoTexto() + " " + l[3].ComoTexto());
        return r;
    }
    long rascunhos = 0, padroes = 0;
};

TEST_F(ReparoSaldosTest, AStrayCentreRowKeepsTheWholeYearOfItsAccountInTheParents) {
    ContasBasicas();
    DefinePlano(3, C::Plano::SaldoInicial, Valor(500.0));
    DefinePlano(3, db::PosicaoMesPlano(3, db::ColunaMes::Previsto), Valor(40.0));
    DefinePlano(3, db::PosicaoMesPlano(12, db::ColunaMes::Apuracao), Valor(25.0));
    const long debito = LancamentoCompleto(3, 10, 0, 3, 4, 1000.0);
    const long credito = LancamentoCompleto(5, 10, 0, 4, 3, 300.0);
    for (long r : {debito, credito}) ASSERT_TRUE(Contabiliza(r));
    // A draft and a standard entry on the account, without splits like the entries.
    const long rascunho = Rascunho(3, 4, 70.0);
    const long padrao = Padrao(4, 3, 80.0);
    const long vazio = Rascunho(3, 4, 0.0);  // a blank row of the drafts' editor: no row of 0,00
    IncluiSaldoCentro(3, "01.001");  // a row left on an account whose flag is "N"
    ASSERT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Concluido);
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_EQ(CampoPlano(3, C::Plano::FlagCentro).ComoTexto(), "S");
    SomasConferem();
    const std::vector<std::string> b = Bloco("CENTROS DE CUSTO DO PLANO DE CONTAS");
    EXPECT_EQ(Numeros(b), (std::vector<int>{5237, 5340, 5341, 5392}));
    if (b.size() == 4) {
        EXPECT_EQ(b[1], "5340|saldo inicial 500,00; débitos 1.000,00; créditos 300,00; apuração 25,00; previsões 40,00||");
        EXPECT_EQ(b[2], "5341|2||");
        EXPECT_EQ(b[3], "5392|2||");
    }
    EXPECT_TRUE(LocalizaCentroRascunho(*sessao, 1, rascunho, "D", "00.000", true) &&
                sessao->Fonte.TabCentroRas->Campo(C::CentroRas::Valor).ComoDouble() == 70);
    EXPECT_FALSE(LocalizaCentroRascunho(*sessao, 1, vazio, "D", "", true));
    {
        db::Tabela& ras = *sessao->Fonte.TabRascunho;  // reported for its value, and gone
        ras.Index("PrimaryKey");
        ras.Seek("=", {Valor(vazio)});
        ASSERT_FALSE(ras.NoMatch());
        ras.Delete();
    }
    // A standard entry's split is in per cent: "00.000" takes the whole, 100, whatever its value.
    EXPECT_TRUE(LocalizaCentroPadrao(*sessao, 1, padrao, "C", "00.000", true) &&
                sessao->Fonte.TabCentrosPad->Campo(C::CentrosPad::Valor).ComoDouble() == 100);
    // The entries on the account now split into "00.000" as the balances hold them: a second run
    // finds nothing to repair and changes no figure.
    EXPECT_EQ(CampoLancamento(debito, C::Lancamentos::CentroDebi).ComoTexto(), "S");
    EXPECT_TRUE(LocalizaCentroLancamento(*sessao, 1, credito, "C", "00.000", true) &&
                sessao->Fonte.TabCentrosLancamento->Campo(C::CentrosLan::Valor).ComoDouble() == 300);
    const FotoSaldos antes = FotografaSaldos(*sessao);
    ASSERT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Concluido);
    for (const char* bloco :
         {"LANÇAMENTOS DO ANO", "RASCUNHO", "LANÇAMENTOS PADRÃO", "CENTROS DE CUSTO DO PLANO DE CONTAS"})
        EXPECT_EQ(Numeros(Bloco(bloco)), (std::vector<int>{11010})) << bloco;
    EXPECT_TRUE(FotografaSaldos(*sessao) == antes);
    SomasConferem();
}

// Check 6 moves a stray row's account amounts into "00.000": the parents' centre rows are stale
// from that very commit. The flag is written in the check's own transaction, so that no commit
// leaves the move without the sums pending: with the company's Fontes row refusing every update,
// the check is undone whole (or, were the flag written, it would say "S").
TEST_F(ReparoSaldosTest, CheckSixCommitsItsMoveOnlyWithTheSumsPending) {
    ContasBasicas();
    DefinePlano(3, C::Plano::SaldoInicial, Valor(500.0));
    IncluiSaldoCentro(3, "01.001");  // a row left on an account whose flag is "N"
    const std::string fontes = sessao->BancoBasico->NomeQualificado("Fontes");
    auto gravada = [&] {
        return sessao->Conexao->Executa("SELECT \"SomaPendente\" FROM " + fontes + " WHERE \"Empresa\" = ?1",
                                        {Valor(kEmpresa)})[0][0]
            .ComoTexto();
    };
    auto movida = [&] {
        return CampoPlano(3, C::Plano::FlagCentro).ComoTexto() == "S" ||
               LocalizaSaldoCentro(*sessao, 1, 3, "00.000", true);
    };
    ASSERT_EQ(gravada(), "N");
    sessao->Conexao->Executa("CREATE TRIGGER " + Esquema(sessao->BancoBasico) +
                             ".\"recusa\" BEFORE UPDATE ON \"Fontes\" BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    Checa(6);
    EXPECT_TRUE(!movida() || gravada() == "S");
    EXPECT_FALSE(movida());
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_EQ(erros.registros.size(), 1u);
    // The lines that say what was moved are followed by the word that it was undone.
    EXPECT_EQ(Numeros(Bloco("CENTROS DE CUSTO DO PLANO DE CONTAS")), (std::vector<int>{5237, 5340, 5494}));

    // Without the trigger the move and the flag go together: a run that ends before its summing
    // (here the summing does nothing) leaves "S" for the next start-up and the next diagnosis.
    sessao->Conexao->Executa("DROP TRIGGER " + Esquema(sessao->BancoBasico) + ".\"recusa\"");
    std::string naSomatoria;
    diag->SomaSintetica = [&] { naSomatoria = gravada(); };
    ASSERT_EQ(diag->ExecutaDiagnostico(6), ResultadoDiagnostico::Concluido);
    EXPECT_TRUE(movida());
    EXPECT_EQ(naSomatoria, "S");
    EXPECT_EQ(gravada(), "S");
}

// A flagged account whose centre rows no longer add up to it: the next summing would take the
// rows' figures without a word. Each differing column is reported with both figures; nothing is
// repaired, and an account whose rows agree is not listed.
TEST_F(ReparoSaldosTest, CheckSixReportsAFlaggedAccountWhoseRowsNoLongerAddUpAndRepairsNothing) {
    ContasBasicas();
    for (long conta : {3L, 4L}) {
        DefinePlano(conta, C::Plano::FlagCentro, Valor("S"));
        DefinePlano(conta, C::Plano::SaldoInicial, Valor(100.0));
        for (const char* centro : {"00.000", "01.001"}) IncluiSaldoCentro(conta, centro);
        for (const char* centro : {"00.000", "01.001"}) {
            ASSERT_TRUE(LocalizaSaldoCentro(*sessao, 1, conta, centro, true));
            sessao->Fonte.TabSaldosCentro->Edit();
            sessao->Fonte.TabSaldosCentro->Define(C::SaldoCentros::SaldoInicial, Valor(50.0));
            sessao->Fonte.TabSaldosCentro->Update();
        }
    }
    // Account 3: its opening typed over, and a March debit on one row alone.
    DefinePlano(3, C::Plano::SaldoInicial, Valor(120.0));
    ASSERT_TRUE(LocalizaSaldoCentro(*sessao, 1, 3, "01.001", true));
    sessao->Fonte.TabSaldosCentro->Edit();
    sessao->Fonte.TabSaldosCentro->Define(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito), Valor(5.0));
    sessao->Fonte.TabSaldosCentro->Update();
    const FotoSaldos antes = FotografaSaldos(*sessao);
    Checa(6);
    EXPECT_EQ(Bloco("CENTROS DE CUSTO DO PLANO DE CONTAS"),
              (std::vector<std::string>{"5493|1.1.1|saldo inicial|conta 120,00; centros 100,00",
                                        "5529|1.1.1|débitos de março|conta 0,00; centros 5,00"}));
    // An opening or a budget the summing takes from the rows; a month's movement it leaves as it
    // is, which recovering the balances and posting the year mends, once the closed months are open.
    const std::string abertura = MontaTextoMensagem(5493, "1.1.1", "saldo inicial", "");
    EXPECT_NE(abertura.find("Soma sintética, com o plano aberto em Editar"), std::string::npos) << abertura;
    const std::string movimento = MontaTextoMensagem(5529, "1.1.1", "débitos de março", "");
    for (const char* parte : {"Processo > Processar lançamentos", "\"Recuperar saldos\"", "Seleção > Período de lançamento"})
        EXPECT_NE(movimento.find(parte), std::string::npos) << parte;
    EXPECT_TRUE(FotografaSaldos(*sessao) == antes);
    EXPECT_FALSE(sessao->SomatoriaPendente);

    // March closed by a closing of 31/03 whose month holds an entry of batch 995: the report names
    // no entry to take out and writes no list.
    IncluiLancamento(3, 31, 992, 3, 4, 5.0);
    IncluiLancamento(3, 31, 995, 4, 3, 2.0);
    for (int m = 1; m <= 3; ++m) sessao->MesesFechados[static_cast<size_t>(m)] = true;
    sessao->RelogioSistema = RelogioParado();
    VisorRelatorioGuardado visor;
    sessao->VisorErros = &visor;
    ASSERT_EQ(diag->ExecutaDiagnostico(6), ResultadoDiagnostico::Concluido);
    sessao->VisorErros = nullptr;
    sessao->RelogioSistema = nullptr;
    // No list of entries to type again is written or shown: the way's run holds them itself.
    EXPECT_TRUE(visor.arquivos.empty());
    EXPECT_EQ(Bloco("CENTROS DE CUSTO DO PLANO DE CONTAS"),
              (std::vector<std::string>{"5493|1.1.1|saldo inicial|conta 120,00; centros 100,00",
                                        "5529|1.1.1|débitos de março|conta 0,00; centros 5,00"}));
}

// The centre flag of an account reset behind the program while it keeps its centre rows and its
// entries their splits: the account keeps its centres. No split is deleted (journal, drafts,
// standard entries), no amount moves between its rows, and it only gets its flag back.
TEST_F(ReparoSaldosTest, AFlagResetOnASplitAccountKeepsItsSplitsAndRowsAndGetsItsFlagBack) {
    ContasBasicas();
    DefinePlano(3, C::Plano::FlagCentro, Valor("S"));
    DefinePlano(3, C::Plano::SaldoInicial, Valor(250.0));
    for (const char* centro : {"00.000", "01.001", "01.002"}) IncluiSaldoCentro(3, centro);
    ASSERT_TRUE(LocalizaSaldoCentro(*sessao, 1, 3, "01.001", true));
    sessao->Fonte.TabSaldosCentro->Edit();
    sessao->Fonte.TabSaldosCentro->Define(C::SaldoCentros::SaldoInicial, Valor(250.0));
    sessao->Fonte.TabSaldosCentro->Update();
    const long dividido = LancamentoCompleto(3, 10, 0, 3, 4, 100.0);
    DefineLancamento(dividido, C::Lancamentos::CentroDebi, Valor("S"));
    IncluiDivisao(dividido, "D", "01.001", 60);
    IncluiDivisao(dividido, "D", "01.002", 40);
    const long geral = LancamentoCompleto(4, 10, 0, 4, 3, 30.0);
    DefineLancamento(geral, C::Lancamentos::CentroCred, Valor("S"));
    IncluiDivisao(geral, "C", "01.002", 12.5);
    IncluiDivisao(geral, "C", "00.000", 17.5);
    const long naoContabilizado = LancamentoCompleto(5, 10, 0, 3, 4, 20.0);
    DefineLancamento(naoContabilizado, C::Lancamentos::CentroDebi, Valor("S"));
    IncluiDivisao(naoContabilizado, "D", "01.002", 20);
    for (long r : {dividido, geral}) ASSERT_TRUE(Contabiliza(r));
    const long rascunho = Rascunho(3, 4, 10.0, "S");
    Insere(*sessao->Fonte.TabCentroRas,
           {{0, Valor(rascunho)}, {1, Valor("D")}, {2, Valor("01.001")}, {3, Valor(10.0)}});
    const long padrao = Padrao(3, 4, 5.0, "S");
    Insere(*sessao->Fonte.TabCentrosPad, {{0, Valor(padrao)}, {1, Valor("D")}, {2, Valor("01.002")}, {3, Valor(5.0)}});
    // A first run finds the company as it should be (it only fills what was left empty).
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    ASSERT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Concluido);
    ASSERT_EQ(Numeros(Bloco("CENTROS DE CUSTO DO PLANO DE CONTAS")), (std::vector<int>{11010}));
    const FotoSaldos saldos = FotografaSaldos(*sessao);
    const std::vector<std::string> divisoes = Divisoes();
    ASSERT_EQ(divisoes.size(), 7u);

    DefinePlano(3, C::Plano::FlagCentro, Valor("N"));
    ASSERT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Concluido);

    EXPECT_EQ(Divisoes(), divisoes);
    EXPECT_TRUE(FotografaSaldos(*sessao) == saldos);
    EXPECT_EQ(CampoPlano(3, C::Plano::FlagCentro).ComoTexto(), "S");
    for (long r : {dividido, naoContabilizado})
        EXPECT_EQ(CampoLancamento(r, C::Lancamentos::CentroDebi).ComoTexto(), "S");
    EXPECT_EQ(CampoLancamento(geral, C::Lancamentos::CentroCred).ComoTexto(), "S");
    for (const char* bloco : {"LANÇAMENTOS DO ANO", "RASCUNHO", "LANÇAMENTOS PADRÃO"})
        EXPECT_EQ(Numeros(Bloco(bloco)), (std::vector<int>{11010})) << bloco;
    // The flag comes back; nothing was moved, and the heading says so (not that amounts went to
    // "00.000", as it does for the account whose amounts moved).
    EXPECT_EQ(Numeros(Bloco("CENTROS DE CUSTO DO PLANO DE CONTAS")), (std::vector<int>{5432}));
    SomasConferem();
    SaldosConferem();
}

// The year holds a closing undone by a way back and an entry of batch 995 held with it: the
// diagnosis, which reads the books as they stand, names them right after its heading, with the way
// that brings them back, and leaves the hold as it was. Nothing held, no such line.
TEST_F(ReparoSaldosTest, AHoldOfAWayBackIsNamedAfterTheHeading) {
    ContasBasicas();
    const long retido = LancamentoCompleto(3, 31, 995, 3, 4, 40.0);
    ServicoMensagensRoteiro caixas;  // the texts as the person reads them
    sessao->Mensagens = &caixas;
    const std::string cabecalho(77, '=');
    const std::string inicio = "O ano está no meio de um caminho de volta";
    auto depoisDoCabecalho = [&] {
        const std::vector<std::string> l = Relatorio();
        int cabecalhos = 0;
        for (size_t i = 0; i + 1 < l.size(); ++i)
            if (l[i] == cabecalho && ++cabecalhos == 2) return l[i + 1];
        return std::string("<sem cabeçalho>");
    };
    ASSERT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Concluido);
    EXPECT_NE(depoisDoCabecalho().rfind(inicio, 0), 0u) << depoisDoCabecalho();

    Retem(*sessao, {{3, 31, "1.1.2", "Apuração", false, "1", "1.1.2"}}, {{retido, 3, 31, 3, 4, 40.0, true, 0, 0}});
    ASSERT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Concluido);
    sessao->Mensagens = &catalogo;
    EXPECT_EQ(depoisDoCabecalho(),
              inicio + " por um mês fechado, com a apuração de 31/03/2024 desfeita e ainda não feita de novo e, retido "
                       "no lote 995 (após apuração) até a apuração do seu mês ser feita de novo, o lançamento " +
                  Seis(retido) + " de 31/03/2024 no valor de 40,00. Para terminar o caminho, faça de novo a apuração "
                                 "de 31/03/2024 (Processo > Apuração de resultado): o lançamento retido volta com ela.");
    const Retencao r = LeRetencao(*sessao);
    EXPECT_EQ(r.Apuracoes.size(), 1u);
    ASSERT_EQ(r.Lancamentos.size(), 1u);
    EXPECT_EQ(r.Lancamentos[0].Registro, retido);
}

// A row left on a synthetic account whose flag is not "S" is removed: the summing builds a
// synthetic account's rows, and its amounts are sums, not something to move into "00.000".
TEST_F(ReparoSaldosTest, AStrayCentreRowOfASyntheticAccountIsRemovedNotMadeIntoItsCentres) {
    ContasBasicas();
    DefinePlano(3, C::Plano::SaldoInicial, Valor(1500000.0));
    const long r = LancamentoCompleto(3, 10, 0, 3, 4, 2000000.0);
    ASSERT_TRUE(Contabiliza(r));
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    ASSERT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Concluido);
    const FotoSaldos saldos = FotografaSaldos(*sessao);
    IncluiSaldoCentro(2, "01.001");
    IncluiSaldoCentro(2, "00.000");
    ASSERT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Concluido);
    const std::vector<std::string> b = Bloco("CENTROS DE CUSTO DO PLANO DE CONTAS");
    EXPECT_EQ(Numeros(b), (std::vector<int>{5390}));
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b[0], "5390|Reduzido 10002 - Conta 1.1 - " + CampoPlano(2, C::Plano::Descricao).ComoTexto() + "||");
    EXPECT_FALSE(LocalizaSaldoCentro(*sessao, 1, 2, "", true));
    EXPECT_EQ(CampoPlano(2, C::Plano::FlagCentro).ComoTexto(), "N");
    EXPECT_TRUE(FotografaSaldos(*sessao) == saldos);
    SomasConferem();
}

TEST_F(ReparoSaldosTest, APostedSplitChangedBehindThePostingIsNotRepairedIntoWrongBalances) {
    ContasBasicas();
    // Account 5 is account 3 again, with its centre flag reset behind the program: it still keeps
    // centres, and its entries are guarded the same way.
    IncluiConta(5, "10005", "1.1.3", "OUTRA", "A");
    for (long conta : {3L, 5L}) {
        DefinePlano(conta, C::Plano::FlagCentro, Valor("S"));
        IncluiSaldoCentro(conta, "00.000");
        IncluiSaldoCentro(conta, "01.001");
    }
    // An entry with a finding of its own before them, whose lines the refusals must not seem to
    // follow.
    const long anterior = LancamentoCompleto(2, 30, 0, 4, 4, 10.0);
    std::vector<long> lancamentos;
    for (long conta : {3L, 5L}) {
        const long r = LancamentoCompleto(3, 1, 0, conta, 4, 500.0);
        DefineLancamento(r, C::Lancamentos::CentroDebi, Valor("S"));
        IncluiDivisao(r, "D", "01.001", 86.42);
        IncluiDivisao(r, "D", "00.000", 413.58);
        ASSERT_TRUE(Contabiliza(r));
        // The catch-all row changed after the posting, not through the posting unit.
        sessao->Conexao->Executa("UPDATE " + sessao->Fonte.BancoLancamentos->NomeQualificado("Centros") +
                                     " SET Valor = 500 WHERE Lançamento = ?1 AND Centro = '00.000'",
                                 {Valor(r)});
        lancamentos.push_back(r);
    }
    DefinePlano(5, C::Plano::FlagCentro, Valor("N"));
    const FotoSaldos saldos = FotografaSaldos(*sessao);
    Checa(3);
    const std::vector<std::string> bloco = Bloco("LANÇAMENTOS DO ANO");
    EXPECT_EQ(Numeros(bloco), (std::vector<int>{11045, 10901, 5391, 10901, 5343, 5391, 10901, 5343}));
    ASSERT_EQ(bloco.size(), 8u);
    for (size_t i = 0; i < 2; ++i) {
        const std::string& nome = bloco[3 + 3 * i];
        EXPECT_EQ(nome.rfind("10901|     Registro " + Seis(lancamentos[i]) + " - em ", 0), 0u) << nome;
        EXPECT_NE(nome.find(" - Lote 000 - Valor 500,00"), std::string::npos) << nome;
        EXPECT_EQ(CampoLancamento(lancamentos[i], C::Lancamentos::Contabilizado).ComoTexto(), "S");
    }
    EXPECT_EQ(CampoLancamento(anterior, C::Lancamentos::Dia).ComoLong(), 29);
    EXPECT_TRUE(FotografaSaldos(*sessao) == saldos);
    SomasConferem();
}

}  // namespace
}  // namespace ledra::teste
