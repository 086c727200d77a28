// The renumbering of reduced codes and of entries: the codes and numbers they give, the work
// tables taking the old tables' places, and failures at every step (rolled back whole), a
// station killed in the middle included.
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "maintenance/Eliminacao.h"
#include "maintenance/ManutencaoTeste.h"
#include "platform/text/Formato.h"
#include "maintenance/Reorganizacao.h"
#include "platform/db/Transacao.h"
#include "platform/db_Apoio.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
using db::Valor;

// Renumbers small charts and journals and checks what stands afterwards, in the tables and in the
// messages. Tests fill the tables through helpers such as Plano and DiarioExemplo, call org, and
// open the company again with Reabre before reading, since a direct run replaces tables that the
// session had open. Reduzidos, Divisoes and the inherited Diario turn the result into text lists,
// while Foto is compared where a run must change nothing. The Etapa hook of org lets a test break
// a run in the middle of the copy or at the swap.
class ReorganizacaoTest : public ManutencaoTeste {
protected:
    void SetUp() override {
        ManutencaoTeste::SetUp();
        org = std::make_unique<Reorganizacao>(*sessao);
    }
    static EscopoEliminacao Escopo(int opcao) {
        EscopoEliminacao e;
        e.Opcao = opcao;
        return e;
    }
    // The chart bare but for the given account numbers (codes 1, 2, … in the order given).
    void Plano(const std::vector<std::string>& contas) {
        db::Transacao t(*sessao->Conexao);
        Esvazia(*sessao->Fonte.TabPlano);
        long codigo = 0;
        for (const std::string& c : contas) {
            ++codigo;
            // The reduced codes start with 9, so none can pass for a new one, which in these tests
            // starts with 1 or 2. Accounts shorter than five characters are synthetic: "2.1" is S,
            // "1.1.01" is A.
            IncluiConta(codigo, "9" + Format(codigo, "0000"), c, "CONTA " + c, c.size() < 5 ? "S" : "A");
        }
        // Without this the transaction would be undone when t goes out of scope.
        t.Confirma();
    }
    std::vector<std::string> Reduzidos() {
        std::vector<std::string> r;
        for (const auto& l : sessao->Conexao->Executa("SELECT Reduzido FROM " +
                                                      sessao->Fonte.BancoPlano->NomeQualificado("Plano") +
                                                      " ORDER BY Conta"))
            r.push_back(l[0].ComoTexto());
        return r;
    }
    std::vector<std::string> Divisoes() {
        std::vector<std::string> r;
        for (const auto& l : sessao->Conexao->Executa(
                 "SELECT Lançamento, Lado, Valor FROM " +
                 sessao->Fonte.BancoLancamentos->NomeQualificado("Centros") + " ORDER BY Lançamento, Lado"))
            r.push_back(l[0].ComoTexto() + l[1].ComoTexto() + "=" + Format(l[2].ComoDouble(), "0"));
        // Entry 12, side D, value 12.0 reads "12D=12"; the query's order puts C before D.
        return r;
    }
    bool SemTrabalho() {
        return !sessao->Fonte.BancoPlano->ExisteTabela("XPlano") &&
               !sessao->Fonte.BancoLancamentos->ExisteTabela("XLances") &&
               !sessao->Fonte.BancoLancamentos->ExisteTabela("XCentros");
    }
    // The journal of the example: entries 3 (month 1, batch 5), 7 (month 2, batch 1) and 12
    // (month 1, batch 2), the others of 1 to 12 gone; a split row of a gone entry.
    void DiarioExemplo() {
        ContasBasicas();
        // Entry i has day i and value i, so its old number can still be told after it gets a new
        // one.
        for (int i = 1; i <= 12; ++i) LancamentoCompleto(6, i, 9, 3, 4, i);
        const std::pair<long, std::pair<int, int>> vivos[] = {{3, {1, 5}}, {7, {2, 1}}, {12, {1, 2}}};
        for (const auto& [r, mesLote] : vivos) {
            DefineLancamento(r, C::Lancamentos::Mes, Valor(mesLote.first));
            DefineLancamento(r, C::Lancamentos::Lote, Valor(mesLote.second));
        }
        for (long r = 1; r <= 12; ++r)
            if (r != 3 && r != 7 && r != 12) {
                ASSERT_TRUE(LocalizaLancamento(*sessao, 1, r, 0, 0, -1, true));
                sessao->Fonte.TabLancamentos->Delete();
            }
        IncluiDivisao(12, "D", "00.000", 12);
        IncluiDivisao(12, "C", "00.000", 12);
        IncluiDivisao(7, "D", "00.000", 7);
        // Entry 5 was deleted above, so this row has no entry to follow and must be gone after the
        // run.
        IncluiDivisao(5, "D", "00.000", 5);
    }
    // The company opened again as the window leaves it.
    void Reabre() { ASSERT_TRUE(ReabreFonte(*sessao)); }

    std::unique_ptr<Reorganizacao> org;
};

TEST_F(ReorganizacaoTest, ReducedCodesByAccountOrderAndStep) {
    struct Caso {
        std::vector<std::string> contas;
        int passo;
        std::vector<std::string> reduzidos;
    };
    // A code is the account's first digit and a four-digit count that grows by the step and
    // returns to 0 at a one-digit account. In the first list "1.1.02" is 10030 and "2" starts
    // again at 20000. The second has no "2", so the count runs on and "2.1" gets 20040. The third
    // has no "1", so its first account already gets 10010.
    const std::vector<Caso> casos{
        {{"1", "1.1", "1.1.01", "1.1.02", "2", "2.1"}, 10, {"10000", "10010", "10020", "10030", "20000", "20010"}},
        {{"1", "1.1", "1.1.01", "1.1.02", "2.1"}, 10, {"10000", "10010", "10020", "10030", "20040"}},
        {{"1.1", "1.1.01"}, 10, {"10010", "10020"}},
        {{"1", "1.1", "2", "2.1"}, 5, {"10000", "10005", "20000", "20005"}},
    };
    for (const Caso& c : casos) {
        Plano(c.contas);
        catalogo.Limpa();
        EXPECT_TRUE(org->RedefineReduzidos(c.passo));
        EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1190});
        Reabre();
        EXPECT_EQ(Reduzidos(), c.reduzidos);
        EXPECT_TRUE(SemTrabalho());
    }
    // The table that took the old one's place answers every lookup.
    EXPECT_TRUE(LocalizaConta(*sessao, Valor("2.1"), 1, true));
    EXPECT_TRUE(LocalizaConta(*sessao, Valor("20005"), 2, true));
    // Only the reduced code changes: "2.1" was the fourth account put in and keeps code 4.
    EXPECT_EQ(sessao->Fonte.TabPlano->Campo(C::Plano::Codigo).ComoLong(), 4);
    // An account that starts with a letter gets 0 as the leading digit.
    EXPECT_EQ(CodigoReduzido("X.1", 30), "00030");
}

TEST_F(ReorganizacaoTest, AStepThatRunsOutOfCodesChangesNothing) {
    std::vector<std::string> contas{"1"};
    // With "1" at 0 and a step of 50, "1.199" gets 9950 and "1.200" would need 10000, five digits
    // where the count has room for four.
    for (int i = 1; i <= 200; ++i) contas.push_back("1." + Format(i, "000"));
    Plano(contas);
    const auto antes = Foto();
    EXPECT_FALSE(org->RedefineReduzidos(50));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1202});
    Reabre();
    EXPECT_EQ(Foto(), antes);
    // One account fewer fits: the last gets 9950.
    ASSERT_TRUE(LocalizaConta(*sessao, Valor("1.200"), 1, true));
    sessao->Fonte.TabPlano->Delete();
    catalogo.Limpa();
    EXPECT_TRUE(org->RedefineReduzidos(50));
    Reabre();
    EXPECT_EQ(Reduzidos().back(), "19950");
}

TEST_F(ReorganizacaoTest, EmptyTablesAreRefusedWithoutWorkTables) {
    Esvazia(*sessao->Fonte.TabPlano);
    EXPECT_FALSE(org->RedefineReduzidos(10));
    EXPECT_FALSE(org->ReorganizaLancamentos());
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{202, 202}));
    EXPECT_TRUE(SemTrabalho());
}

TEST_F(ReorganizacaoTest, EntriesRenumberedInMonthBatchDayOrderWithTheirSplits) {
    DiarioExemplo();
    EXPECT_TRUE(org->ReorganizaLancamentos());
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1190});
    Reabre();
    // Sorted by month then batch, old 12 (1/2) comes first, 3 (1/5) second and 7 (2/1) third,
    // although their old numbers run 3, 7, 12.
    EXPECT_EQ(Diario(), (std::vector<std::string>{"1:1/2", "2:1/5", "3:2/1"}));
    EXPECT_EQ(CampoLancamento(1, C::Lancamentos::Valor).ComoDouble(), 12.0);
    EXPECT_EQ(CampoLancamento(2, C::Lancamentos::Valor).ComoDouble(), 3.0);
    EXPECT_EQ(CampoLancamento(3, C::Lancamentos::Dia).ComoLong(), 7);
    // The splits of 12 and 7 follow to 1 and 3, and the row of deleted entry 5 is dropped.
    EXPECT_EQ(Divisoes(), (std::vector<std::string>{"1C=12", "1D=12", "3D=7"}));
    EXPECT_TRUE(SemTrabalho());
    // The indexes came along and the counter goes on from the highest new number.
    EXPECT_TRUE(LocalizaLancamento(*sessao, 4, 0, 2, 0, 1, true));
    EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(C::Lancamentos::Registro).ComoLong(), 3);
    // 4 follows the new highest number, 3; counting on from the old highest, 12, would give 13.
    EXPECT_EQ(IncluiLancamento(3, 1, 1, 3, 4), 4);
}

// A marked posted entry, a marked batch-995 entry of a closed month, a marked account with a
// negative opening balance, a synthetic account with its marked child and a marked cover whose
// batch has a posted entry: purged and renumbered, the books still add up.
TEST_F(ReorganizacaoTest, PurgeThenRenumberKeepsTheBooksInBalance) {
    ContasBasicas();
    IncluiConta(5, "10005", "1.1.3", "NEGATIVA", "A");
    IncluiConta(6, "10006", "1.2", "GRUPO", "S");
    IncluiConta(7, "10007", "1.2.1", "FILHA", "A");
    DefinePlano(5, C::Plano::SaldoInicial, Valor(-150.0));
    IncluiCapa(3, 1);
    const long postado = LancamentoCompleto(3, 2, 1, 3, 4, 100.0);
    const long outro = LancamentoCompleto(3, 3, 1, 4, 3, 40.0);
    const long solto = LancamentoCompleto(3, 1, 2, 3, 4, 5.0);
    const long apuracao = LancamentoCompleto(2, 28, 995, 3, 4, 7.0);
    ASSERT_TRUE(Contabiliza(postado));
    ASSERT_TRUE(Contabiliza(outro));
    for (long r : {postado, apuracao, solto}) DefineLancamento(r, C::Lancamentos::Deletado, Valor("S"));
    for (long c : {5, 6, 7}) DefinePlano(c, C::Plano::Deletado, Valor("S"));
    ASSERT_TRUE(LocalizaCapaLote(*sessao, 1, 3, 1, true));
    sessao->Fonte.TabCapaLote->Edit();
    sessao->Fonte.TabCapaLote->Define(C::CapaLote::Deletado, Valor("S"));
    sessao->Fonte.TabCapaLote->Update();
    sessao->MesesFechados[2] = true;

    Eliminacao elim(*sessao);
    EXPECT_TRUE(elim.EliminaLancamentos(Escopo(OpcaoAnoAtivo)));
    // The two are solto, which was not posted, and apuracao, which goes although month 2 is
    // closed; postado is posted and stays.
    EXPECT_EQ(elim.QuantidadeEliminada, 2);
    EXPECT_EQ(Numeros(Relatorio()), (std::vector<int>{5240, 10999, 5241}));
    EXPECT_TRUE(elim.EliminaCapasLote(Escopo(OpcaoTodosLotes)));
    // The cover is marked but stays, as batch 1 of month 3 still holds posted entries.
    EXPECT_TRUE(LocalizaCapaLote(*sessao, 1, 3, 1, true));
    sessao->MesesFechados[2] = false;
    EXPECT_TRUE(elim.EliminaContas(Escopo(OpcaoTodasContas)));
    // Only account 7 goes. Account 5 stays with its opening balance of -150, and 6 stays although
    // its one child is removed in this same run.
    EXPECT_EQ(elim.QuantidadeEliminada, 1);
    EXPECT_FALSE(LocalizaConta(*sessao, Valor(7L), 3, true));
    EXPECT_TRUE(LocalizaConta(*sessao, Valor(5L), 3, true));
    EXPECT_TRUE(LocalizaConta(*sessao, Valor(6L), 3, true));

    EXPECT_TRUE(org->ReorganizaLancamentos());
    EXPECT_TRUE(org->RedefineReduzidos(10));
    Reabre();
    EXPECT_EQ(Diario(), (std::vector<std::string>{"1:3/1", "2:3/1"}));
    SaldosConferem();
    // Entries 3 and 4 were purged, so the next number is 3 again.
    EXPECT_EQ(IncluiLancamento(3, 9, 1, 3, 4), 3);
}

TEST_F(ReorganizacaoTest, AFailureAtAnyStepLeavesTheTableAsItWasWithoutWorkTables) {
    DiarioExemplo();
    for (int modo : {OrganizarLancamentos, OrganizarPlano})
        for (EtapaReorganizacao etapa : {EtapaReorganizacao::Copia, EtapaReorganizacao::Troca}) {
            const auto antes = Foto();
            org->Etapa = [&](EtapaReorganizacao e, long k) {
                // The copy is broken at k == 2, when it is already under way; the swap at its
                // first call.
                if (e == etapa && (e == EtapaReorganizacao::Troca || k == 2)) throw std::runtime_error("falha");
            };
            catalogo.Limpa();
            erros.registros.clear();
            EXPECT_FALSE(modo == OrganizarLancamentos ? org->ReorganizaLancamentos() : org->RedefineReduzidos(10));
            EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5242});
            EXPECT_EQ(erros.registros.size(), 1u);
            Reabre();
            EXPECT_EQ(Foto(), antes) << modo;
            EXPECT_TRUE(SemTrabalho());
        }
    // A leftover work table is dropped by the next run.
    sessao->Fonte.BancoLancamentos->AbreTabela(C::Lancamentos::kCatalogo, "XLances")->Fecha();
    // The last hook still throws at the swap and refers to variables of the finished loops, so it
    // has to go before another run.
    org->Etapa = nullptr;
    EXPECT_TRUE(org->ReorganizaLancamentos());
    Reabre();
    EXPECT_EQ(Diario(), (std::vector<std::string>{"1:1/2", "2:1/5", "3:2/1"}));
    EXPECT_TRUE(SemTrabalho());
}

TEST_F(ReorganizacaoTest, AStationKilledBetweenDropAndRenameLeavesTheJournalAsItWas) {
    DiarioExemplo();
    const std::vector<std::string> antes = Diario();
    const std::vector<std::string> divisoes = Divisoes();
    // The test lets go of its own files and connection first, since the other station has to open
    // the company by itself.
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    bool quente = false;
    {
        db::teste::Estacao outra([this] {
            // Neither this session nor the Reorganizacao below is deleted: the process dies inside
            // the run, so no destructor gets to roll anything back.
            auto* s = new Sessao();
            raiz.Prepara(*s);
            s->FonteAtual = kEmpresa;
            s->AnoAtual = kAno;
            s->MesAtual = 3;
            if (!AbreGeral(*s, false) || !AbreFonte(*s, true)) throw std::runtime_error("abertura");
            auto* r = new Reorganizacao(*s);
            r->Etapa = [s](EtapaReorganizacao e, long) {
                if (e != EtapaReorganizacao::Troca) return;
                // Pushes the changed pages out to the database file before the kill. Without it
                // they could still be only in memory, and the next opening would have nothing to
                // undo.
                s->Conexao->DescarregaCache();
                ::kill(::getpid(), SIGKILL);
            };
            r->ReorganizaLancamentos();
        });
        EXPECT_FALSE(outra.Pronto());
        outra.Mata();
    }
    // Has to be looked at before the company is opened: SQLite rolls back a leftover journal at
    // the next access and removes it.
    quente = std::filesystem::exists(PastaEmpresa(*sessao, kEmpresa) / (NomeBancoAno("L_", 0, kAno) + "-journal"));
    EXPECT_TRUE(quente);
    ASSERT_TRUE(AbreGeral(*sessao, false));
    ASSERT_TRUE(AbreFonte(*sessao, false));
    EXPECT_EQ(Diario(), antes);
    EXPECT_EQ(Divisoes(), divisoes);
    EXPECT_TRUE(SemTrabalho());
}

TEST_F(ReorganizacaoTest, TheRunRefusesTheChartWithAClosedMonthAndAsksFirst) {
    DiarioExemplo();
    sessao->MesesFechados[3] = true;
    EXPECT_EQ(org->Executa(OrganizarPlano, 10), ResultadoManutencao::Recusado);
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1463});
    EXPECT_EQ(catalogo.chamadas[0].texto,
              "Existe mês fechado no ano (03/" + std::to_string(sessao->AnoAtual) +
                  "): o processo não pode ser executado.\n\nPara executá-lo, abra esse mês pelo cadeado do período "
                  "(Seleção > Período de lançamento).");
    catalogo.Limpa();
    catalogo.respostas = {RespostaNao};
    // Month 3 is still closed, yet this run gets as far as its question: the closed month does not
    // stop it as it stops the chart's.
    EXPECT_EQ(org->Executa(OrganizarLancamentos, 10), ResultadoManutencao::Recusado);
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1200});
    EXPECT_EQ(Diario().front(), "3:1/5");
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    EXPECT_EQ(org->Executa(OrganizarLancamentos, 10), ResultadoManutencao::Concluido);
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{1200, 1190}));
    // The run must not leave the journal held exclusively, or other stations could not open it.
    EXPECT_FALSE(sessao->Fonte.BancoLancamentos->Exclusivo());
    EXPECT_EQ(Diario().front(), "1:1/2");
    // Executa leaves the tables open and usable, so no Reabre is needed here.
    EXPECT_TRUE(LocalizaLancamento(*sessao, 1, 3, 0, 0, -1, true));

    sessao->DireitosUsuario[kComandoOrganizar - 1] = 'C';
    catalogo.Limpa();
    EXPECT_EQ(org->Executa(OrganizarLancamentos, 10), ResultadoManutencao::Recusado);
    // Without the right the run is refused with no message, unlike with a closed month.
    EXPECT_TRUE(catalogo.Numeros().empty());
}

TEST_F(ReorganizacaoTest, StepBox) {
    struct Caso {
        const char* texto;
        const char* resultado;
    };
    // 5 and 50 are kept, padded to two digits, while 0, 51, 99999 and text without a number bring
    // back the former "10". Halves go to the even neighbour, 2.5 to 02 and 3.5 to 04, and " 7x" is
    // read up to the letter.
    for (const Caso& c : {Caso{"5", "05"}, Caso{"0", "10"}, Caso{"51", "10"}, Caso{"99999", "10"}, Caso{"ab", "10"},
                          Caso{"2.5", "02"}, Caso{"3.5", "04"}, Caso{"50", "50"}, Caso{" 7x", "07"}})
        EXPECT_EQ(SaiDoPasso(c.texto, "10"), c.resultado) << c.texto;
}

}  // namespace
}  // namespace ledra::teste
