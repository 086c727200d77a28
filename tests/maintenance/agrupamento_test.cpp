// The grouping of companies: two sources summed into a destination (accounts, centre rows that
// add up to their account, entries with their splits, covers, the management rows remapped), a
// source without anything, the stops before anything is written (an untranslatable entry, a held
// destination, a source of the older layout), a failure and a killed station in the last stage
// (the destination byte for byte as it was), the window's rules and the check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "chart/Somatoria.h"
#include "chart/SomatoriaPendente.h"
#include "core/CaminhoDeVolta.h"
#include "data/SomatoriasAno.h"
#include "data/Abertura.h"
#include "data/Empresa.h"
#include "data/CamposTabelas.h"
#include "data/RelatorioErros.h"
#include "data/TravaEscrita.h"
#include "maintenance/Agrupamento.h"
#include "maintenance/ManutencaoTeste.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "support/DireitosTeste.h"
#include "support/OutraEstacao.h"
#include "support/RaizTemporaria.h"
#include "support/RelatorioErrosTeste.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
namespace C = db::campos;
using db::Valor;

constexpr int kFonteA = 11, kFonteB = 12, kVazia = 13, kDestino = 20;

class AgrupamentoTest : public ManutencaoTeste {
protected:
    void SetUp() override {
        ManutencaoTeste::SetUp();
        for (int e : {kFonteA, kFonteB, kVazia, kDestino})
            Insere(*sessao->TabEmpresas, {{C::Empresas::Codigo, Valor(e)},
                                          {C::Empresas::Nome, Valor("Empresa " + std::to_string(e))},
                                          {C::Empresas::Sistemas, Valor("1")},
                                          {C::Empresas::Deletado, Valor("N")}});
        // Source A: "1.1" with centres (100 opening, 40 debit in January on "01.001"), "1.2".
        Em(kFonteA, [&] {
            IncluiConta(2, "10001", "1.1", "Caixa", "A");
            IncluiConta(3, "10002", "1.2", "Bancos", "A");
            DefinePlano(2, C::Plano::FlagCentro, Valor("S"));
            DefinePlano(2, C::Plano::SaldoInicial, Valor(100.0));
            DefinePlano(2, db::PosicaoMesPlano(1, db::ColunaMes::Debito), Valor(40.0));
            DefinePlano(2, C::Plano::NaturezaSped, Valor(1.0));
            DefinePlano(3, C::Plano::SaldoInicial, Valor(10.0));
            DefinePlano(3, db::PosicaoMesPlano(1, db::ColunaMes::Credito), Valor(40.0));
            IncluiCentro("01.001");
            IncluiSaldoCentro(2, "01.001");
            db::Tabela& c = *sessao->Fonte.TabSaldosCentro;
            c.Seek("=", {Valor(2L), Valor("01.001")});
            c.Edit();
            c.Define(C::SaldoCentros::SaldoInicial, Valor(100.0));
            c.Define(db::PosicaoMesSaldoCentros(1, db::ColunaMes::Debito), Valor(40.0));
            c.Update();
            const long l = IncluiLancamento(1, 5, 0, 2, 3, 40.0);
            DefineLancamento(l, C::Lancamentos::Contabilizado, Valor("S"));
            DefineLancamento(l, C::Lancamentos::CentroDebi, Valor("S"));
            IncluiDivisao(l, "D", "01.001", 40.0);
        });
        // Source B: "1.1" under another code and without centres (50 opening), "1.3" whose
        // reduced code A's "1.2" already uses.
        Em(kFonteB, [&] {
            IncluiConta(5, "10001", "1.1", "Caixa B", "A");
            IncluiConta(6, "10002", "1.3", "Aplicações", "A");
            DefinePlano(5, C::Plano::SaldoInicial, Valor(50.0));
            DefinePlano(5, C::Plano::NaturezaSped, Valor(7.0));
            IncluiLancamento(1, 6, 0, 5, 6, 7.0);
        });
        // The destination's former chart: "1.3" (code 9) and "9.9" (code 8), which no source has;
        // a standard entry on each, a centre related to "1.3".
        Em(kDestino, [&] {
            IncluiConta(9, "10009", "1.3", "Antiga", "A");
            IncluiConta(8, "10008", "9.9", "Sem par", "A");
            Insere(*sessao->Fonte.TabLancaPad, {{C::LancaPad::Registro, Valor(1)}, {C::LancaPad::Debite, Valor(9L)},
                                                {C::LancaPad::Credite, Valor(0L)}});
            Insere(*sessao->Fonte.TabLancaPad, {{C::LancaPad::Registro, Valor(2)}, {C::LancaPad::Debite, Valor(9L)},
                                                {C::LancaPad::Credite, Valor(8L)}});
            Insere(*sessao->Fonte.TabCentrosPad, {{C::CentrosPad::Padrao, Valor(2)}, {C::CentrosPad::Lado, Valor("D")},
                                                  {C::CentrosPad::Centro, Valor("00.000")}, {C::CentrosPad::Valor, Valor(1.0)}});
            Insere(*sessao->Fonte.TabCentrosCta, {{C::CentrosCta::Centro, Valor("00.000")}, {C::CentrosCta::Codigo, Valor(9L)}});
            IncluiLancamento(2, 1, 0, 9, 8, 3.0);
        });
        pasta = PastaEmpresa(*sessao, kDestino);
        pedido.Destino = kDestino;
        pedido.Fontes[0] = kFonteA;
        pedido.Fontes[1] = kFonteB;
        pedido.Lancamentos = true;
        agrupa = std::make_unique<Agrupamento>(*sessao);
        catalogo.Limpa();
    }

    // Works on company `empresa` opened as usual, then the active company again.
    template <class F>
    void Em(int empresa, F&& corpo) {
        sessao->FonteAtual = empresa;
        ASSERT_TRUE(AbreFonte(*sessao, false));
        {
            db::Transacao t(*sessao->Conexao);
            if (!iniciadas.count(empresa)) Esvazia(Plano());
            iniciadas.insert(empresa);
            corpo();
            t.Confirma();
        }
        sessao->FonteAtual = kEmpresa;
        ASSERT_TRUE(AbreFonte(*sessao, false));
    }

    // The engine as the window's frame runs it, the active company open again afterwards.
    bool Agrupa() {
        const bool ok = agrupa->AgrupaEmpresas(pedido);
        EXPECT_TRUE(AbreFonte(*sessao, false));
        return ok;
    }

    // The destination's three files, byte for byte.
    std::map<std::string, std::string> Bytes() {
        std::map<std::string, std::string> r;
        for (const char* f : {"P_0_2024.Mdb", "L_0_2024.Mdb", "LedraGer.Mdb"}) r[f] = RaizTemporaria::LeBytes(pasta / f);
        return r;
    }
    // The destination's closed months of the year in its own currency ('S' closed), its row
    // written when it has none.
    void FechaMesesDoDestino(const std::string& meses) {
        db::Tabela& f = *sessao->TabFechamento;
        f.Index("PrimaryKey");
        f.Seek("=", {Valor(kDestino), Valor(kAno), Valor(0)});
        if (f.NoMatch()) {
            Insere(f, {{C::Fechamento::Empresa, Valor(kDestino)},
                       {C::Fechamento::Ano, Valor(kAno)},
                       {C::Fechamento::Moeda, Valor(0)},
                       {C::Fechamento::Meses, Valor(meses)}});
        } else {
            f.Edit();
            f.Define(C::Fechamento::Meses, Valor(meses));
            f.Update();
        }
    }
    bool SobrouTrabalho() {
        for (const auto& e : fs::directory_iterator(pasta))
            if (e.path().filename().string().rfind("Agrupamento", 0) == 0) return true;
        return false;
    }

    // A grouping run by another process of this station, killed when it is about to commit: whether
    // it got there, and whether the two files named were left with their journals. The session's
    // files are closed by the caller first.
    std::pair<bool, bool> MortaAntesDeConfirmar(const char* arquivo1, const char* arquivo2) {
        int canal[2];
        if (::pipe(canal) != 0) {
            ADD_FAILURE() << "pipe";
            return {false, false};
        }
        const pid_t filho = ::fork();
        if (filho == 0) {
            ::close(canal[0]);
            Sessao s;
            ServicoMensagensRoteiro m;
            if (!AbreSessaoOutroProcesso(s, m)) ::_exit(1);
            Agrupamento a(s);
            a.AntesDeConfirmar = [&] {
                s.Conexao->DescarregaCache();
                const char c = 'P';
                if (::write(canal[1], &c, 1) != 1) ::_exit(2);
                for (;;) ::pause();
            };
            a.AgrupaEmpresas(pedido);
            ::_exit(3);
        }
        ::close(canal[1]);
        char c = 0;
        const bool chegou = ::read(canal[0], &c, 1) == 1 && c == 'P';
        const bool sujo = fs::exists(pasta / (std::string(arquivo1) + "-journal")) &&
                          fs::exists(pasta / (std::string(arquivo2) + "-journal"));
        ::kill(filho, SIGKILL);
        int estado = 0;
        ::waitpid(filho, &estado, 0);
        ::close(canal[0]);
        return {chegou, sujo};
    }

    // Rows of a destination table through another station, each as "field|field|...".
    std::vector<std::string> Linhas(const char* arquivo, const char* tabela, const std::vector<int>& campos,
                                    const char* ordem = "1") {
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(pasta / arquivo, false);
        std::vector<std::string> r;
        for (const auto& l : outra.Executa("SELECT * FROM " + banco->NomeQualificado(tabela) + " ORDER BY " + ordem)) {
            std::string t;
            for (int i : campos) {
                const Valor& v = l[static_cast<size_t>(i)];
                t += (v.Nulo() ? std::string("<nulo>") : v.ComoTexto()) + "|";
            }
            r.push_back(t);
        }
        return r;
    }

    std::set<int> iniciadas;
    fs::path pasta;
    PedidoAgrupamento pedido;
    std::unique_ptr<Agrupamento> agrupa;
};

TEST_F(AgrupamentoTest, TwoSourcesAreSummedAndTheManagementRowsFollowTheirAccounts) {
    pedido.Fontes[2] = kVazia;
    ASSERT_TRUE(Agrupa());
    // summed sources of one nature leave the group summed
    EXPECT_FALSE(SomatoriaPendenteAno(*sessao, kDestino, kAno, 0));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{});
    EXPECT_TRUE(erros.registros.empty());

    // Each number once, amounts summed; the first source's description and natures stay;
    // "1.3" gets the lowest free code of its group.
    const int janDeb = db::PosicaoMesPlano(1, db::ColunaMes::Debito);
    EXPECT_EQ(Linhas("P_0_2024.Mdb", "Plano",
                     {C::Plano::Codigo, C::Plano::Reduzido, C::Plano::Conta, C::Plano::Descricao, C::Plano::FlagCentro,
                      C::Plano::SaldoInicial, janDeb, C::Plano::NaturezaSped}),
              (std::vector<std::string>{"1|10001|1.1| Caixa|S|150|40|1|", "2|10002|1.2| Bancos|N|10|0|<nulo>|",
                                        "3|10003|1.3| Aplicações|N|0|0|<nulo>|"}));
    // The centre rows of "1.1" add up to it: what B brought without rows sits on "00.000".
    EXPECT_EQ(Linhas("P_0_2024.Mdb", "Centros",
                     {C::SaldoCentros::Codigo, C::SaldoCentros::Centro, C::SaldoCentros::SaldoInicial,
                      db::PosicaoMesSaldoCentros(1, db::ColunaMes::Debito)},
                     "1, 2"),
              (std::vector<std::string>{"1|00.000|50|0|", "1|01.001|100|40|"}));
    // Entries translated by number, posted flags kept; B's debit on "1.1" gets its "00.000" split.
    EXPECT_EQ(Linhas("L_0_2024.Mdb", "Lançamentos",
                     {C::Lancamentos::Registro, C::Lancamentos::Debite, C::Lancamentos::Credite, C::Lancamentos::Valor,
                      C::Lancamentos::Contabilizado, C::Lancamentos::CentroDebi, C::Lancamentos::Participante}),
              (std::vector<std::string>{"1|1|2|40|S|S|0|", "2|1|3|7|N|S|0|"}));
    EXPECT_EQ(Linhas("L_0_2024.Mdb", "Centros",
                     {C::CentrosLan::Lancamento, C::CentrosLan::Lado, C::CentrosLan::Centro, C::CentrosLan::Valor}, "1, 2"),
              (std::vector<std::string>{"1|D|01.001|40|", "2|D|00.000|7|"}));
    // The covers of batch 0 of March merge into one.
    EXPECT_EQ(Linhas("L_0_2024.Mdb", "CapaLote", {C::CapaLote::Mes, C::CapaLote::Lote}),
              std::vector<std::string>{"3|0|"});
    // Standard entry 1 follows "1.3" to its new code; 2 names "9.9" and goes with its split;
    // the relation of "00.000" follows "1.3"; the register gets "01.001".
    EXPECT_EQ(Linhas("LedraGer.Mdb", "LancaPad", {C::LancaPad::Registro, C::LancaPad::Debite, C::LancaPad::Credite}),
              std::vector<std::string>{"1|3|0|"});
    EXPECT_TRUE(Linhas("LedraGer.Mdb", "CentrosPad", {C::CentrosPad::Padrao}).empty());
    EXPECT_EQ(Linhas("LedraGer.Mdb", "CentrosCta", {C::CentrosCta::Centro, C::CentrosCta::Codigo}),
              std::vector<std::string>{"00.000|3|"});
    EXPECT_EQ(Linhas("LedraGer.Mdb", "Centros", {C::Centros::Centro}),
              (std::vector<std::string>{"00|", "00.000|", "01.001|"}));

    // The report: the empty source, the new reduced code, the deleted standard entry, totals.
    const std::vector<std::string> r = Relatorio();
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[1], "          AGRUPAMENTO DE EMPRESAS");
    EXPECT_EQ(r[3], "Conta Número 1.3 com novo Reduzido = 10003");
    EXPECT_EQ(r[4], "A Fonte 013 NÃO possui Plano de Contas.");
    EXPECT_EQ(r[5], "5253|Lançamento padrão 2|9.9|");
    EXPECT_EQ(r[7], "Total de Contas processadas: 4");
    EXPECT_EQ(r[8], "Total de Lançamentos processados: 2");
    EXPECT_EQ(r[9], "Total de Capas de Lote processadas: 2");
    EXPECT_EQ(agrupa->Ocorrencias, 3);
    // Nothing was made for the empty source, nor left of the work files; the active company is back.
    EXPECT_FALSE(fs::exists(PastaEmpresa(*sessao, kVazia) / "P_0_2024.Mdb"));
    EXPECT_FALSE(SobrouTrabalho());
    EXPECT_EQ(sessao->FonteAtual, kEmpresa);
}

TEST_F(AgrupamentoTest, CentreRowsAddUpAlsoWhenTheFirstSourceHadTheAccountWithoutThem) {
    pedido.Fontes[0] = kFonteB;
    pedido.Fontes[1] = kFonteA;
    ASSERT_TRUE(Agrupa());
    EXPECT_EQ(Linhas("P_0_2024.Mdb", "Plano", {C::Plano::Codigo, C::Plano::Conta, C::Plano::FlagCentro, C::Plano::SaldoInicial,
                                               C::Plano::NaturezaSped}),
              (std::vector<std::string>{"1|1.1|S|150|7|", "2|1.3|N|0|<nulo>|", "3|1.2|N|10|<nulo>|"}));
    EXPECT_EQ(Linhas("P_0_2024.Mdb", "Centros",
                     {C::SaldoCentros::Codigo, C::SaldoCentros::Centro, C::SaldoCentros::SaldoInicial,
                      db::PosicaoMesSaldoCentros(1, db::ColunaMes::Debito)},
                     "1, 2"),
              (std::vector<std::string>{"1|00.000|50|0|", "1|01.001|100|40|"}));
    // B's entry, first now, gets its "00.000" split; A's keeps its own.
    EXPECT_EQ(Linhas("L_0_2024.Mdb", "Centros",
                     {C::CentrosLan::Lancamento, C::CentrosLan::Lado, C::CentrosLan::Centro, C::CentrosLan::Valor}, "1, 2"),
              (std::vector<std::string>{"1|D|00.000|7|", "2|D|01.001|40|"}));
}

// A balance is kept on the side of its account's nature: B's "1.1" of nature "C" (a credit
// balance of 50, a budget of 5 in March, no centre rows) adds to A's "1.1" of nature "D" as the
// same balances on that side, and is listed.
TEST_F(AgrupamentoTest, AnAccountOfTheOtherNatureAddsItsBalanceOnTheGroupedAccountsSide) {
    const int marco = db::PosicaoMesPlano(3, db::ColunaMes::Previsto);
    Em(kFonteB, [&] {
        DefinePlano(5, C::Plano::Natureza, Valor("C"));
        DefinePlano(5, marco, Valor(5.0));
        DefinePlano(5, db::PosicaoMesPlano(1, db::ColunaMes::Debito), Valor(7.0));
    });
    Em(kFonteA, [&] { DefinePlano(2, marco, Valor(20.0)); });
    ASSERT_TRUE(Agrupa());
    const int janDeb = db::PosicaoMesPlano(1, db::ColunaMes::Debito);
    EXPECT_EQ(Linhas("P_0_2024.Mdb", "Plano", {C::Plano::Conta, C::Plano::Natureza, C::Plano::SaldoInicial, janDeb, marco},
                     "3"),
              (std::vector<std::string>{"1.1|D|50|47|15|", "1.2|D|10|0|0|", "1.3|D|0|0|0|"}));
    // What B brought without rows sits on "00.000", on the grouped account's side.
    EXPECT_EQ(Linhas("P_0_2024.Mdb", "Centros",
                     {C::SaldoCentros::Centro, C::SaldoCentros::SaldoInicial,
                      db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto)},
                     "1, 2"),
              (std::vector<std::string>{"00.000|-50|15|", "01.001|100|0|"}));
    const std::vector<std::string> r = Relatorio();
    EXPECT_NE(std::find(r.begin(), r.end(), "5495|1.1 da Fonte 012|C|D"), r.end());
    // B's parents added its budget of 5 as it stood, the group's 1.1 holds it as -5: the group's
    // year is left to the summing
    EXPECT_TRUE(SomatoriaPendenteAno(*sessao, kDestino, kAno, 0));
}

// The same with centre rows on B's account of nature "C": each row brings its opening and budgets
// negated onto the grouped account's side, so that the rows still add up to the account.
TEST_F(AgrupamentoTest, AnAccountOfTheOtherNatureBringsItsCentreRowsOnTheGroupedAccountsSide) {
    const int marco = db::PosicaoMesPlano(3, db::ColunaMes::Previsto);
    Em(kFonteB, [&] {
        DefinePlano(5, C::Plano::Natureza, Valor("C"));
        DefinePlano(5, C::Plano::FlagCentro, Valor("S"));
        DefinePlano(5, marco, Valor(5.0));
        // 01.001, which A has too, and 01.002, which only B has: 20 + 30 is B's opening of 50.
        for (const auto& [centro, saldo, previsto] :
             std::vector<std::tuple<std::string, double, double>>{{"01.001", 20.0, 5.0}, {"01.002", 30.0, 0.0}}) {
            IncluiCentro(centro);
            IncluiSaldoCentro(5, centro);
            db::Tabela& c = *sessao->Fonte.TabSaldosCentro;
            c.Seek("=", {Valor(5L), Valor(centro)});
            c.Edit();
            c.Define(C::SaldoCentros::SaldoInicial, Valor(saldo));
            c.Define(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto), Valor(previsto));
            c.Update();
        }
    });
    Em(kFonteA, [&] { DefinePlano(2, marco, Valor(20.0)); });
    ASSERT_TRUE(Agrupa());
    EXPECT_EQ(Linhas("P_0_2024.Mdb", "Plano", {C::Plano::Conta, C::Plano::Natureza, C::Plano::SaldoInicial, marco}, "3"),
              (std::vector<std::string>{"1.1|D|50|15|", "1.2|D|10|0|", "1.3|D|0|0|"}));
    // 01.001: A's 100 less B's 20, and B's budget of 5 as -5; 01.002 added as -30; "00.000"
    // takes what no row holds (A's budget of 20, which its account had without rows).
    EXPECT_EQ(Linhas("P_0_2024.Mdb", "Centros",
                     {C::SaldoCentros::Centro, C::SaldoCentros::SaldoInicial,
                      db::PosicaoMesSaldoCentros(1, db::ColunaMes::Debito),
                      db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto)},
                     "1, 2"),
              (std::vector<std::string>{"00.000|0|0|20|", "01.001|80|40|-5|", "01.002|-30|0|0|"}));
}

TEST_F(AgrupamentoTest, AnUntranslatableEntryIsListedAndNothingIsWritten) {
    Em(kFonteB, [&] { IncluiLancamento(2, 1, 0, 99, 6, 1.0); });
    const auto antes = Bytes();
    EXPECT_FALSE(Agrupa());
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5255});
    EXPECT_EQ(catalogo.chamadas[0].textos[0], "1");
    const std::vector<std::string> r = Relatorio();
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r[3], "5252|012|0000002|99");
    EXPECT_TRUE(Bytes() == antes);
    EXPECT_FALSE(SobrouTrabalho());
}

TEST_F(AgrupamentoTest, StopsAndFailuresLeaveTheDestinationByteForByte) {
    // A refused remapping of a standard entry, after the chart and the journal were refilled.
    {
        db::Conexao outra(raiz.Base());
        auto g = outra.AbreBanco(pasta / "LedraGer.Mdb", false);
        const std::string q = g->NomeQualificado("LancaPad");
        outra.Executa("CREATE TRIGGER " + q.substr(0, q.find('.')) +
                      ".\"recusa\" BEFORE UPDATE ON \"LancaPad\" BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    }
    const auto comGatilho = Bytes();
    EXPECT_FALSE(Agrupa());
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5256});
    EXPECT_EQ(erros.registros.size(), 1u);
    EXPECT_TRUE(Bytes() == comGatilho);
    EXPECT_FALSE(SobrouTrabalho());
    {
        db::Conexao outra(raiz.Base());
        auto g = outra.AbreBanco(pasta / "LedraGer.Mdb", false);
        const std::string q = g->NomeQualificado("LancaPad");
        outra.Executa("DROP TRIGGER " + q.substr(0, q.find('.')) + ".\"recusa\"");
    }
    const auto antes = Bytes();

    // The destination held by another station: 216, nothing read or written.
    catalogo.Limpa();
    {
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(pasta / "L_0_2024.Mdb", false);
        EXPECT_FALSE(Agrupa());
    }
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{216});
    EXPECT_TRUE(Bytes() == antes);

    // Another station holds the destination company's writer lock: 5293, nothing written.
    catalogo.Limpa();
    {
        Sessao outra;
        raiz.Prepara(outra);
        outra.FonteAtual = kDestino;
        outra.AnoAtual = kAno;
        ASSERT_TRUE(AbreGeral(outra, false));
        {
            const TravaEscrita trava = TomaTravaEscrita(outra);
            ASSERT_TRUE(trava);
            EXPECT_FALSE(Agrupa());
        }
        FechaGeral(outra);
        outra.Conexao.reset();
    }
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5293});
    EXPECT_TRUE(Bytes() == antes);

    // A source whose journal still has the older layout: 5254 naming it.
    catalogo.Limpa();
    Em(kFonteB, [&] { sessao->Fonte.BancoLancamentos->RenomeiaCampo("Centros", C::CentrosLan::Valor, "Rateio"); });
    EXPECT_FALSE(Agrupa());
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5254});
    EXPECT_EQ(catalogo.chamadas[0].textos[0], "012");
    EXPECT_TRUE(Bytes() == antes);
    EXPECT_FALSE(SobrouTrabalho());
}

TEST_F(AgrupamentoTest, AStationKilledBeforeTheCommitLeavesTheDestinationAsItWas) {
    const auto antes = Bytes();
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    const auto [chegou, sujo] = MortaAntesDeConfirmar("P_0_2024.Mdb", "LedraGer.Mdb");
    ASSERT_TRUE(chegou);
    EXPECT_TRUE(sujo);

    // The next opening plays the journals back.
    ASSERT_TRUE(AbreGeral(*sessao, false));
    ASSERT_TRUE(AbreFonte(*sessao, false));
    EXPECT_EQ(Linhas("LedraGer.Mdb", "LancaPad", {C::LancaPad::Debite}).size(), 2u);
    EXPECT_EQ(Linhas("P_0_2024.Mdb", "Plano", {C::Plano::Conta}).size(), 2u);
    EXPECT_EQ(Linhas("L_0_2024.Mdb", "Lançamentos", {C::Lancamentos::Debite}).size(), 1u);
    for (const char* f : {"P_0_2024.Mdb", "L_0_2024.Mdb", "LedraGer.Mdb"}) {
        EXPECT_FALSE(fs::exists(pasta / (std::string(f) + "-journal"))) << f;
        EXPECT_TRUE(RaizTemporaria::LeBytes(pasta / f) == antes.at(f)) << f;
    }
    // The next run deletes the work files left behind and goes through.
    ASSERT_TRUE(SobrouTrabalho());
    EXPECT_TRUE(Agrupa());
    EXPECT_FALSE(SobrouTrabalho());
}

// A grouping into a company without files for the year, killed inside its install's transaction:
// the files it made were whole before the transaction, so the journals play back to empty files
// that the year opens with; the next grouping fills them. A file of 0 bytes with its journal, and
// a file left under the other name, are what earlier kills left: the next grouping removes them.
TEST_F(AgrupamentoTest, AFirstGroupingKilledInItsInstallLeavesAYearThatOpens) {
    auto apagaAno = [&] {
        for (const char* f : {"P_0_2024.Mdb", "L_0_2024.Mdb"})
            for (const char* sufixo : {"", "-journal", ".novo", ".novo-journal"})
                fs::remove(pasta / (std::string(f) + sufixo));
    };
    auto abreDestino = [&] {
        sessao->FonteAtual = kDestino;
        const bool aberta = AbreFonte(*sessao, false);
        sessao->FonteAtual = kEmpresa;
        EXPECT_TRUE(AbreFonte(*sessao, false));
        return aberta;
    };
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    apagaAno();
    const auto [chegou, sujo] = MortaAntesDeConfirmar("P_0_2024.Mdb", "L_0_2024.Mdb");
    ASSERT_TRUE(chegou);
    EXPECT_TRUE(sujo);

    ASSERT_TRUE(AbreGeral(*sessao, false));
    ASSERT_TRUE(AbreFonte(*sessao, false));
    catalogo.Limpa();
    EXPECT_TRUE(abreDestino()) << ::testing::PrintToString(catalogo.Numeros());
    EXPECT_TRUE(catalogo.Numeros().empty());
    EXPECT_TRUE(Agrupa());
    const std::vector<std::string> contas{"1.1|", "1.2|", "1.3|"};
    EXPECT_EQ(Linhas("P_0_2024.Mdb", "Plano", {C::Plano::Conta}, "3"), contas);

    struct Caso {
        const char* nome;
        std::function<void()> deixa;
    } casos[] = {
        {"0 bytes com diário",
         [&] {
             std::ofstream(pasta / "P_0_2024.Mdb", std::ios::binary);
             std::ofstream(pasta / "P_0_2024.Mdb-journal", std::ios::binary) << std::string(512, '\x01');
         }},
        {"temporário", [&] { std::ofstream(pasta / "L_0_2024.Mdb.novo", std::ios::binary) << "restos"; }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        apagaAno();
        k.deixa();
        catalogo.Limpa();
        EXPECT_TRUE(Agrupa());
        EXPECT_EQ(Linhas("P_0_2024.Mdb", "Plano", {C::Plano::Conta}, "3"), contas);
        for (const char* f : {"P_0_2024.Mdb", "L_0_2024.Mdb"})
            for (const char* sufixo : {"-journal", ".novo", ".novo-journal", ".novo.lock"})
                EXPECT_FALSE(fs::exists(pasta / (std::string(f) + sufixo))) << f << sufixo;
        EXPECT_TRUE(abreDestino());
    }
}

// The run rebuilds the destination's chart and journal of the year: a closed month there refuses
// it, in the check and in the engine, and nothing is written.
TEST_F(AgrupamentoTest, AClosedMonthOfTheDestinationsYearRefusesTheGrouping) {
    auto fecha = [&](const std::string& meses) { FechaMesesDoDestino(meses); };
    fecha("NNNSNNNNNNNN");
    const auto antes = Bytes();
    EXPECT_FALSE(agrupa->Valida(pedido));
    ASSERT_EQ(catalogo.Numeros(), std::vector<int>{5533});
    EXPECT_EQ(catalogo.chamadas[0].textos, (std::vector<std::string>{"020", "2024", "mês 04"}));
    catalogo.Limpa();
    EXPECT_FALSE(Agrupa());
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5533});
    EXPECT_TRUE(Bytes() == antes);
    EXPECT_FALSE(SobrouTrabalho());

    // A month closed by another station after the run's check, while it reads its sources: the
    // install reads the months again inside its transaction and refuses, nothing installed.
    fecha("NNNNNNNNNNNN");
    bool fechou = false;
    agrupa->DesenhaProgresso = [&](int, const std::string& texto) {
        if (fechou || texto.rfind("Fonte 012", 0) != 0) return;
        fechou = true;
        GravaMesesOutraEstacao(raiz, kDestino, kAno, 0, "NNNNSNNNNNNN");
    };
    catalogo.Limpa();
    EXPECT_FALSE(Agrupa());
    EXPECT_TRUE(fechou);
    ASSERT_EQ(catalogo.Numeros(), std::vector<int>{5533});
    EXPECT_EQ(catalogo.chamadas[0].textos, (std::vector<std::string>{"020", "2024", "mês 05"}));
    EXPECT_TRUE(Bytes() == antes);
    EXPECT_FALSE(SobrouTrabalho());
    agrupa->DesenhaProgresso = nullptr;
    // The active company's own closed months, and another year's of the destination, do not
    // matter.
    fecha("NNNNNNNNNNNN");
    sessao->MesesFechados.fill(true);
    Insere(*sessao->TabFechamento, {{C::Fechamento::Empresa, Valor(kDestino)},
                                    {C::Fechamento::Ano, Valor(kAno + 1)},
                                    {C::Fechamento::Moeda, Valor(0)},
                                    {C::Fechamento::Meses, Valor(std::string(12, 'S'))}});
    catalogo.Limpa();
    EXPECT_TRUE(agrupa->Valida(pedido));
    EXPECT_TRUE(Agrupa());
}

// The destination's April is closed by a closing of 30/04, with or without an entry of batch 995
// (made after the closing): 5533 stands as it is, and no list of entries to type again is written
// or shown (the way's run holds such entries itself).
TEST_F(AgrupamentoTest, AClosedMonthWhoseClosingHasAnAfterClosingEntryNamesIt) {
    VisorRelatorioGuardado visor;
    sessao->VisorErros = &visor;
    sessao->RelogioSistema = RelogioParado();
    auto fecha = [&](const std::string& meses) { FechaMesesDoDestino(meses); };
    Em(kDestino, [&] { IncluiLancamento(4, 30, 992, 9, 8, 5.0); });
    const std::string recusa = MontaTextoMensagem(5533, "020", "2024", "mês 04");
    struct Caso {
        const char* nome;
        bool aposApuracao;
    };
    for (const Caso& k : {Caso{"sem lote 995", false}, Caso{"com lote 995 em abril", true}}) {
        SCOPED_TRACE(k.nome);
        if (k.aposApuracao) Em(kDestino, [&] { IncluiLancamento(4, 30, 995, 8, 9, 2.0); });
        for (const bool naEscrita : {false, true}) {
            SCOPED_TRACE(naEscrita ? "na escrita" : "na verificação");
            catalogo.Limpa();
            const size_t vistos = visor.vistos.size();
            const auto antes = Bytes();
            if (naEscrita) {
                // The check passes; the write's own reading, inside its transaction, refuses.
                fecha("NNNNNNNNNNNN");
                bool fechou = false;
                agrupa->DesenhaProgresso = [&](int, const std::string& texto) {
                    if (fechou || texto.rfind("Fonte 012", 0) != 0) return;
                    fechou = true;
                    GravaMesesOutraEstacao(raiz, kDestino, kAno, 0, "NNNSNNNNNNNN");
                };
                EXPECT_FALSE(Agrupa());
                agrupa->DesenhaProgresso = nullptr;
            } else {
                fecha("NNNSNNNNNNNN");
                EXPECT_FALSE(agrupa->Valida(pedido));
            }
            EXPECT_TRUE(Bytes() == antes);
            ASSERT_EQ(catalogo.Numeros(), std::vector<int>{5533});
            EXPECT_EQ(MontaTextoMensagem(5533, catalogo.chamadas[0].textos[0], catalogo.chamadas[0].textos[1],
                                         catalogo.chamadas[0].textos[2]),
                      recusa);
            // No list of entries to type again is written or shown.
            EXPECT_EQ(visor.vistos.size(), vistos);
        }
    }
    sessao->VisorErros = nullptr;
    sessao->RelogioSistema = nullptr;
}

TEST(NovoReduzido, TheLowestFreeCodeOfTheGroup) {
    const std::vector<std::string> usados{"10001", "10002", "10004"};
    auto em = [](const std::vector<std::string>& v) {
        return [v](const std::string& c) { return std::find(v.begin(), v.end(), c) != v.end(); };
    };
    EXPECT_EQ(NovoReduzido("10002", em(usados)), "10003");
    EXPECT_EQ(NovoReduzido("2", em(usados)), "20001");
    int chamadas = 0;
    EXPECT_EQ(NovoReduzido("3", [&](const std::string&) { return ++chamadas <= 9999 + 999; }), "3B001");
    chamadas = 0;
    EXPECT_EQ(NovoReduzido("3", [&](const std::string&) { return ++chamadas <= 9999 + 26 * 999 + 26 * 26 * 99; }), "3AAA1");
    EXPECT_EQ(NovoReduzido("3", [](const std::string&) { return true; }), "");
}

TEST(GradeAgrupamento, PickedCompaniesFillColumnsAndCellsKeepNumbers) {
    GradeAgrupamento g{};
    ColocaFontes(g, {1, 2, 3, 4, 5});
    // Cell (r, c) is entry 8 (r - 1) + c - 1.
    EXPECT_EQ(g[0], 1);
    EXPECT_EQ(g[8], 2);
    EXPECT_EQ(g[16], 3);
    EXPECT_EQ(g[1], 4);
    EXPECT_EQ(g[9], 5);
    EXPECT_EQ(g[2], 0);
    // Taken cells stay; what does not fit is dropped.
    std::vector<int> muitas(30, 9);
    ColocaFontes(g, muitas);
    EXPECT_EQ(g[0], 1);
    EXPECT_EQ(std::count(g.begin(), g.end(), 9), 19);
    for (const auto& [texto, numero] : std::vector<std::pair<std::string, int>>{{"7", 7}, {"1500", 0}, {"-3", 0}, {"abc", 0}, {"999", 999}})
        EXPECT_EQ(NumeroCelulaAgrupamento(texto), numero) << texto;
    EXPECT_EQ(SaiDoDestinoAgrupamento("5", "020"), "005");
    for (const char* t : {"0", "1000", "", "x"}) EXPECT_EQ(SaiDoDestinoAgrupamento(t, "020"), "020") << t;
}

TEST_F(AgrupamentoTest, TheCheckAndTheRun) {
    struct Caso {
        int destino;
        std::vector<int> fontes;
        int mensagem;
    };
    Insere(*sessao->TabEmpresas, {{C::Empresas::Codigo, Valor(30)}, {C::Empresas::Sistemas, Valor("0")}});
    Insere(*sessao->TabEmpresas, {{C::Empresas::Codigo, Valor(31)}, {C::Empresas::Sistemas, Valor("1")},
                                  {C::Empresas::Deletado, Valor("S")}});
    for (const Caso& k : std::vector<Caso>{{0, {11, 12}, 1206},
                                           {kEmpresa, {11, 12}, 1215},
                                           {40, {11, 12}, 114},
                                           {30, {11, 12}, 263},
                                           {31, {11, 12}, 1408},
                                           {20, {11, 20, 11, 77}, 1245},
                                           {20, {11, 77}, 114},
                                           {20, {11, 30}, 263},
                                           {20, {11}, 1208},
                                           {20, {11, 0, 11}, 1207},
                                           {20, {11, 0, 12}, 0}}) {
        PedidoAgrupamento p;
        p.Destino = k.destino;
        for (size_t i = 0; i < k.fontes.size(); ++i) p.Fontes[i] = k.fontes[i];
        catalogo.Limpa();
        EXPECT_EQ(agrupa->Valida(p), k.mensagem == 0) << k.destino;
        EXPECT_EQ(catalogo.Numeros(), k.mensagem ? std::vector<int>{k.mensagem} : std::vector<int>{}) << k.destino;
    }

    // No to 1204 changes nothing; Yes runs and ends with 1406 (the report has notes).
    const auto antes = Bytes();
    catalogo.Limpa();
    catalogo.respostas = {RespostaNao};
    EXPECT_EQ(agrupa->Executa(pedido), ResultadoManutencao::Recusado);
    EXPECT_TRUE(Bytes() == antes);
    catalogo.respostas = {RespostaSim};
    EXPECT_EQ(agrupa->Executa(pedido), ResultadoManutencao::Concluido);
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{1204, 1204, 1406}));
    EXPECT_EQ(catalogo.chamadas[2].textos, (std::vector<std::string>{"4", "2", ""}));
    // Consultation rights for command 094: nothing runs.
    sessao->DireitosUsuario[kComandoAgrupamento - 1] = 'C';
    EXPECT_FALSE(agrupa->PodeExecutar());
    EXPECT_EQ(agrupa->Executa(pedido), ResultadoManutencao::Recusado);
}

// The sources' synthetic accounts are added as they stand: each source summed first, every parent
// of the group is the sum of the accounts below it, also with an account of the other nature in
// one source.
TEST_F(AgrupamentoTest, SummedSourcesGiveParentsThatAreTheSumsOfTheirChildren) {
    for (int fonte : {kFonteA, kFonteB}) {
        Em(fonte, [&] { IncluiConta(fonte == kFonteA ? 1 : 4, "10000", "1", "Ativo", "S"); });
        sessao->FonteAtual = fonte;
        ASSERT_TRUE(AbreFonte(*sessao, false));
        if (fonte == kFonteB) DefinePlano(5, C::Plano::Natureza, Valor("C"));
        ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
        sessao->FonteAtual = kEmpresa;
        ASSERT_TRUE(AbreFonte(*sessao, false));
    }
    catalogo.Limpa();
    ASSERT_TRUE(Agrupa()) << ::testing::PrintToString(catalogo.Numeros());
    sessao->FonteAtual = kDestino;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    SomasConferem();
    // 100 + 10 from A, B's credit balance of 50 on the debit side.
    EXPECT_EQ(Linhas("P_0_2024.Mdb", "Plano", {C::Plano::Conta, C::Plano::SaldoInicial}, "3"),
              (std::vector<std::string>{"1|60|", "1.1|50|", "1.2|10|", "1.3|0|"}));
}

// A source whose year's sums are pending (its stored mark, whatever this station loaded) stops the
// run before anything is written, naming the source and the year.
TEST_F(AgrupamentoTest, ASourceWithPendingSumsIsRefusedAndNothingIsWritten) {
    Em(kFonteB, [&] { GravaSomatoriaPendenteNaTransacao(*sessao); });
    LeEmpresa(*sessao);
    ASSERT_FALSE(sessao->SomatoriaPendente);
    const auto antes = Bytes();
    EXPECT_FALSE(Agrupa());
    ASSERT_EQ(catalogo.Numeros(), std::vector<int>{5535});
    EXPECT_EQ(catalogo.chamadas.at(0).textos.at(0), "012");
    EXPECT_EQ(catalogo.chamadas.at(0).textos.at(1), "2024");
    EXPECT_TRUE(Bytes() == antes);
    EXPECT_FALSE(SobrouTrabalho());
    EXPECT_NE(MontaTextoMensagem(5535, "012", "2024")
                  .find("(Edição > Plano de contas, ferramenta Soma sintética, com o plano aberto em Editar)"),
              std::string::npos);

    // Another year of the source pending does not stop this year's grouping.
    catalogo.Limpa();
    sessao->FonteAtual = kFonteB;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    sessao->AnoAtual = kAno + 1;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    MarcaSomatoriaPendente(*sessao);
    sessao->FonteAtual = kEmpresa;
    sessao->AnoAtual = kAno;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    EXPECT_TRUE(Agrupa()) << ::testing::PrintToString(catalogo.Numeros());
}

// The run holds each source for its check and again for its reading, and lets it go in between:
// another station that types an opening in a source after the check (here while the run reads
// the first source) leaves that source's sums pending, and the run refuses it once it holds it
// again (5535), installing nothing.
TEST_F(AgrupamentoTest, AnOpeningTypedInASourceAfterItsCheckStopsTheRun) {
    const auto antes = Bytes();
    bool digitou = false;
    agrupa->DesenhaProgresso = [&](int, const std::string& texto) {
        if (digitou || texto.rfind("Fonte 011", 0) != 0) return;
        digitou = true;
        OutraEstacao b(raiz, kFonteB, kAno);
        ASSERT_TRUE(b.Aberta());
        ASSERT_TRUE(AbreFonte(b.s, false));
        db::Transacao t(*b.s.Conexao);
        db::Tabela& p = *b.s.Fonte.TabPlano;
        p.Index("PrimaryKey");
        p.Seek("=", {Valor(5L)});
        ASSERT_FALSE(p.NoMatch());
        p.Edit();
        p.Define(C::Plano::SaldoInicial, Valor(550.0));
        p.Update();
        GravaSomatoriaPendenteNaTransacao(b.s);
        t.Confirma();
    };
    EXPECT_FALSE(Agrupa());
    EXPECT_TRUE(digitou);
    ASSERT_EQ(catalogo.Numeros(), std::vector<int>{5535});
    EXPECT_EQ(catalogo.chamadas[0].textos, (std::vector<std::string>{"012", "2024", ""}));
    EXPECT_TRUE(Bytes() == antes);
    EXPECT_FALSE(SobrouTrabalho());
}

}  // namespace
}  // namespace ledra::teste
