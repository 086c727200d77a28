// The reassignment of sides left on "00.000" alone: which sides are proposed, the normalising of
// a typed centre, the refusals (1363 answered No, 1338 for a centre without balance row) that
// write nothing, and a posted entry's amount moved from "00.000" to the new centre with the
// account's own balances unchanged and the entry posted again.
#include "registry/RedefinicaoCentro00.h"

#include "core/Contabiliza.h"
#include "data/CamposTabelas.h"
#include "support/CaixasNaTransacao.h"
#include "support/ContabilTeste.h"
#include "support/MesFechadoTeste.h"
#include "support/OutraEstacao.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/db/Db.h"
#include "support/OutraEstacao.h"

namespace ledra {
namespace {

using teste::CredCentro;
using teste::DebCentro;
using teste::DebPlano;

TEST(NormalizaCentro00, CodigoDigitado) {
    const std::pair<const char*, const char*> casos[] = {
        {"01001", "01.001"}, {"1.1", "11.000"}, {"", "00.000"}, {"01.001", "01.001"}, {"2", "02.000"},
        {"05.7", "05.007"}, {"abc", "00.000"},
    };
    for (const auto& [digitado, esperado] : casos) EXPECT_EQ(NormalizaCentro00(digitado), esperado) << digitado;
}

class RedefinicaoTeste : public teste::ContabilTeste {
protected:
    long g1 = 0, a11 = 0, g2 = 0, a21 = 0;
    void SetUp() override {
        ContabilTeste::SetUp();
        s.DireitosUsuario.assign(1199, 'L');
        g1 = Conta("1", "S");
        a11 = Conta("1.1", "A", "D", "S");
        Centro(a11, "00.000");
        Centro(a11, "01.001");
        g2 = Conta("2", "S");
        a21 = Conta("2.1", "A", "C", "S");
        Centro(a21, "00.000");
        Centro(a21, "01.002");
    }
    bool Posta(long registro) {
        Posiciona(registro);
        return ContabilizaLancamento(s, true);
    }
};

TEST_F(RedefinicaoTeste, ClassificaSoLadosComUmaLinha00000) {
    const long soDebito = Lancamento(3, "A", a11, a21, 100, {{"00.000", 100}}, {{"01.002", 100}});
    const long ambos = Lancamento(3, "A", a11, a21, 100, {{"00.000", 100}}, {{"00.000", 100}});
    const long dividido = Lancamento(3, "A", a11, a21, 100, {{"00.000", 40}, {"01.001", 60}}, {{"00.000", 100}});
    const long nenhum = Lancamento(3, "A", a11, a21, 100, {{"01.001", 100}}, {{"01.002", 100}});
    EXPECT_EQ(ClassificaLadosCentro00(s, soDebito), 1);
    EXPECT_EQ(ClassificaLadosCentro00(s, ambos), 3);
    EXPECT_EQ(ClassificaLadosCentro00(s, dividido), 2);
    EXPECT_EQ(ClassificaLadosCentro00(s, nenhum), 0);
    // Visited in the window's order, each once; a number that finds nothing is passed over.
    RedefinicaoCentro00 r(s, {nenhum, 9999, ambos, soDebito});
    EXPECT_EQ(r.Proximo(), 3);
    EXPECT_EQ(r.Atual().registro, ambos);
    EXPECT_EQ(r.Indice(), 2u);
    EXPECT_EQ(r.Proximo(), 1);
    EXPECT_EQ(r.Atual().registro, soDebito);
    EXPECT_EQ(r.Atual().lados[0].numero, "1.1");
    EXPECT_EQ(r.Proximo(), 0);
}

TEST_F(RedefinicaoTeste, MesSemLancamentosAvisa) {
    RedefinicaoCentro00 r(s, {});
    EXPECT_EQ(r.Proximo(), 0);
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas.back().numero, 204);
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "Não existe lançamentos no mês.");
}

TEST_F(RedefinicaoTeste, LancamentoContabilizadoMudaDeCentroComAContaIntacta) {
    const long e = Lancamento(3, "A", a11, a21, 250, {{"00.000", 250}}, {{"00.000", 250}});
    ASSERT_TRUE(Posta(e));
    const double contaAntes = Plano(a11, DebPlano(3)), paiAntes = Plano(g1, DebPlano(3));
    ASSERT_DOUBLE_EQ(CentroValor(a11, "00.000", DebCentro(3)), 250);
    RedefinicaoCentro00 r(s, {e});
    ASSERT_EQ(r.Proximo(), 3);
    // 1363 answered No for the credit side: nothing written for either side.
    mensagens.respostas = {RespostaNao};
    EXPECT_EQ(r.Grava({"01.001", "00.000"}), RedefinicaoCentro00::Resultado::Recusado2);
    EXPECT_DOUBLE_EQ(CentroValor(a11, "01.001", DebCentro(3)), 0);
    // A centre the account has no balance row for: 1338, nothing written.
    EXPECT_EQ(r.Grava({"01.009", "01.002"}), RedefinicaoCentro00::Resultado::Recusado1);
    EXPECT_EQ(mensagens.chamadas.back().numero, 1338);
    EXPECT_EQ(ClassificaLadosCentro00(s, e), 3);

    EXPECT_EQ(r.Grava({"01.001", "01.002"}), RedefinicaoCentro00::Resultado::Gravado);
    EXPECT_EQ(ClassificaLadosCentro00(s, e), 0);
    EXPECT_DOUBLE_EQ(CentroValor(a11, "00.000", DebCentro(3)), 0);
    EXPECT_DOUBLE_EQ(CentroValor(a11, "01.001", DebCentro(3)), 250);
    EXPECT_DOUBLE_EQ(CentroValor(a21, "00.000", CredCentro(3)), 0);
    EXPECT_DOUBLE_EQ(CentroValor(a21, "01.002", CredCentro(3)), 250);
    EXPECT_DOUBLE_EQ(Plano(a11, DebPlano(3)), contaAntes);
    EXPECT_DOUBLE_EQ(Plano(g1, DebPlano(3)), paiAntes);
    EXPECT_EQ(Flag(e), "S");
}

// The month (or a later one) closed while the dialog is open: the save judges the padlocks at its
// write and is refused (1461, 1460), the entry, its split and every balance as they were, and the
// dialog has nothing more to do.
TEST_F(RedefinicaoTeste, MesFechadoComODialogoAbertoRecusaAGravacao) {
    const long e = Lancamento(3, "A", a11, a21, 250, {{"00.000", 250}}, {{"00.000", 250}});
    ASSERT_TRUE(Posta(e));
    const auto antes = Fotografa();
    for (const auto& [fechado, mensagem] : {std::pair{3, 1461}, std::pair{5, 1460}}) {
        SCOPED_TRACE(fechado);
        s.MesesFechados = {};
        RedefinicaoCentro00 r(s, {e});
        ASSERT_TRUE(r.PodeAbrir());
        ASSERT_EQ(r.Proximo(), 3);
        s.MesesFechados[static_cast<size_t>(fechado)] = true;
        mensagens.Limpa();
        EXPECT_EQ(r.Grava({"01.001", "01.002"}), RedefinicaoCentro00::Resultado::MesFechado);
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{mensagem});
        EXPECT_EQ(mensagens.chamadas.back().texto, teste::TextoRecusaMesFechado(mensagem, 3, fechado));
        EXPECT_EQ(ClassificaLadosCentro00(s, e), 3);
        EXPECT_EQ(Fotografa(), antes);
        EXPECT_EQ(Flag(e), "S");
        EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
    }
}

// The repost onto the new centre fails (its balance row refuses the write): the entry stays posted
// on "00.000", its split and every balance as they were, and the failure is reported. Once it
// can, the moved split carries the entry's whole value.
TEST_F(RedefinicaoTeste, RepostagemQueFalhaNaoMudaNada) {
    const long e = Lancamento(3, "D", a11, 0, 120.35, {{"00.000", 120.35}});
    ASSERT_TRUE(Posta(e));
    const auto antes = Fotografa();
    const std::string tabela = s.Fonte.BancoPlano->NomeQualificado("Centros");
    s.Conexao->Executa("CREATE TEMP TRIGGER recusa_centro BEFORE UPDATE ON " + tabela +
                       " WHEN NEW.\"Centro\" = '01.001' BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    RedefinicaoCentro00 r(s, {e});
    ASSERT_EQ(r.Proximo(), 1);
    EXPECT_EQ(r.Grava({"01.001", ""}), RedefinicaoCentro00::Resultado::Falhou);
    s.Conexao->Executa("DROP TRIGGER recusa_centro");
    EXPECT_EQ(Flag(e), "S");
    EXPECT_EQ(ClassificaLadosCentro00(s, e), 1);
    EXPECT_EQ(Fotografa(), antes);
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);

    EXPECT_EQ(r.Grava({"01.001", ""}), RedefinicaoCentro00::Resultado::Gravado);
    db::Tabela& c = *s.Fonte.TabCentrosLancamento;
    c.Index("PrimaryKey");
    c.Seek("=", {db::Valor(e), db::Valor("D"), db::Valor("01.001")});
    ASSERT_FALSE(c.NoMatch());
    EXPECT_DOUBLE_EQ(c.Campo(db::campos::CentrosLan::Valor).ComoDouble(), 120.35);
    EXPECT_DOUBLE_EQ(CentroValor(a11, "01.001", DebCentro(3)), 120.35);
}

// The save made while a run of this station lets events through inside its own transaction: it
// starts as every window's write, refused as when the company is busy but told as a run of this
// station (5822, nothing logged), and nothing of it goes into the run's transaction.
TEST_F(RedefinicaoTeste, GravacaoDuranteOutraExecucaoRecusadaComoExecucaoDaEstacao) {
    const long e = Lancamento(3, "D", a11, 0, 120.35, {{"00.000", 120.35}});
    ASSERT_TRUE(Posta(e));
    const auto antes = Fotografa();
    RedefinicaoCentro00 r(s, {e});
    ASSERT_EQ(r.Proximo(), 1);
    mensagens.Limpa();
    erros.registros.clear();
    s.Conexao->BeginTrans();
    const bool antesMarca = s.Conexao->MarcaEventosDaExecucao(true);
    EXPECT_EQ(r.Grava({"01.001", ""}), RedefinicaoCentro00::Resultado::Falhou);
    s.Conexao->MarcaEventosDaExecucao(antesMarca);
    EXPECT_EQ(s.Conexao->NivelTransacao(), 1);
    s.Conexao->Rollback();
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5822});
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(Fotografa(), antes);
}

// Another station (a connection of its own on the same files) deletes the new centre's balance row
// inside its write, begun before the save checks the rows; it commits while the save waits for the
// files. The save judges the rows again inside its transaction and refuses with 1338 once it is
// undone: the entry stays posted on "00.000", nothing moves.
TEST_F(RedefinicaoTeste, LinhaDeSaldoExcluidaNaEsperaRecusada) {
    const long e = Lancamento(3, "D", a11, 0, 120.35, {{"00.000", 120.35}});
    ASSERT_TRUE(Posta(e));
    RedefinicaoCentro00 r(s, {e});
    ASSERT_EQ(r.Proximo(), 1);
    teste::CaixasNaTransacao caixas(&s);
    s.Mensagens = &caixas;
    s.Conexao->LiberaLeituras();

    std::promise<bool> pronta;
    std::atomic<bool> comecou{false}, terminou{false};
    bool esperava = false;
    std::thread outra([&] {
        db::Conexao b(raiz.Base());
        bool ok = false;
        try {
            auto banco = b.AbreBanco(raiz.Base() / "Fonte001" / "P_0_2024.Mdb", false);
            auto centros = banco->AbreTabela(db::CAT_SALDOCENTROS, db::CatalogoTabelas(db::CAT_SALDOCENTROS)->nome);
            b.BeginTrans();
            centros->Index("PrimaryKey");
            centros->Seek("=", {db::Valor(a11), db::Valor("01.001")});
            ok = !centros->NoMatch();
            if (ok) centros->Delete();
            b.LiberaLeituras();
        } catch (...) {
            ok = false;
        }
        pronta.set_value(ok);
        if (!ok) return;
        while (!comecou) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // By now the save has checked the rows and waits for the files.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        esperava = !terminou;
        try {
            b.CommitTrans();
        } catch (...) {
            esperava = false;
        }
    });
    ASSERT_TRUE(pronta.get_future().get());
    comecou = true;
    const RedefinicaoCentro00::Resultado resultado = r.Grava({"01.001", ""});
    terminou = true;
    outra.join();
    s.Mensagens = &mensagens;
    EXPECT_TRUE(esperava);
    EXPECT_EQ(resultado, RedefinicaoCentro00::Resultado::Recusado1);
    ASSERT_EQ(caixas.Numeros(), std::vector<int>{1338});
    EXPECT_EQ(caixas.chamadas[0].texto, "A conta 1.1 (DEBITE) não tem saldo para este centro de custo.");
    EXPECT_EQ(caixas.niveis, std::vector<int>{0});
    EXPECT_EQ(Flag(e), "S");
    EXPECT_EQ(ClassificaLadosCentro00(s, e), 1);
    EXPECT_DOUBLE_EQ(CentroValor(a11, "00.000", DebCentro(3)), 120.35);
    EXPECT_FALSE(TemCentro(a11, "01.001"));
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
}

// The unposting refused by the chart (the account's group made analytic since the entry was
// posted): message 1390 comes once the transaction is undone, and while it is up another station
// writes the company at once. Nothing of the entry changes.
TEST_F(RedefinicaoTeste, FalhaDaContabilizacaoEMostradaDepoisDaTransacao) {
    const long e = Lancamento(3, "A", a11, a21, 250, {{"00.000", 250}}, {{"00.000", 250}});
    ASSERT_TRUE(Posta(e));
    DefinePlano(g1, db::campos::Plano::Tipo, db::Valor("A"));
    const auto antes = Fotografa();
    db::Conexao outra(raiz.Base());
    const auto banco = outra.AbreBanco(s.Fonte.BancoLancamentos->Caminho(), false);
    const std::string tabela = banco->NomeQualificado(s.Fonte.TabLancamentos->Nome());
    bool gravou = false;
    std::string falha;
    teste::MensagensComAcao<> caixa;
    caixa.aoMostrar = [&](int numero) {
        if (numero != 1390) return;
        try {
            outra.Executa("UPDATE " + tabela + " SET \"Documento\" = ?1 WHERE \"Registro\" = ?2",
                          {db::Valor("DA OUTRA"), db::Valor(e)});
            gravou = true;
        } catch (const std::exception& x) {
            falha = x.what();
        }
    };
    s.Mensagens = &caixa;
    RedefinicaoCentro00 r(s, {e});
    ASSERT_EQ(r.Proximo(), 3);
    const auto resultado = r.Grava({"01.001", "01.002"});
    s.Mensagens = &mensagens;
    EXPECT_EQ(resultado, RedefinicaoCentro00::Resultado::Falhou);
    ASSERT_EQ(caixa.Numeros(), std::vector<int>{1390});
    EXPECT_EQ(caixa.chamadas[0].textos.at(1), "DEVERIA ser do TIPO sintética.");
    EXPECT_TRUE(gravou) << falha;
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
    EXPECT_EQ(Flag(e), "S");
    EXPECT_EQ(ClassificaLadosCentro00(s, e), 3);
    EXPECT_EQ(Fotografa(), antes);
}

TEST_F(RedefinicaoTeste, LancamentoNaoContabilizadoMudaSoADivisao) {
    const long e = Lancamento(3, "D", a11, 0, 80, {{"00.000", 80}});
    const auto antes = Fotografa();
    RedefinicaoCentro00 r(s, {e});
    ASSERT_EQ(r.Proximo(), 1);
    EXPECT_EQ(r.Grava({"01.001", ""}), RedefinicaoCentro00::Resultado::Gravado);
    EXPECT_EQ(Fotografa(), antes);
    EXPECT_EQ(Flag(e), "N");
    EXPECT_EQ(ClassificaLadosCentro00(s, e), 0);
}

TEST_F(RedefinicaoTeste, AberturaPedeDireitoCompletoEMesAberto) {
    RedefinicaoCentro00 r(s, {});
    EXPECT_TRUE(r.PodeAbrir());
    s.DireitosUsuario[40 - 1] = 'C';
    EXPECT_FALSE(r.PodeAbrir());
    s.DireitosUsuario[40 - 1] = 'L';
    s.MesesFechados[5] = true;  // a later month closed
    EXPECT_FALSE(r.PodeAbrir());
    EXPECT_EQ(mensagens.chamadas.back().numero, 1460);
    s.MesesFechados[5] = false;
    s.MesesFechados[static_cast<size_t>(s.MesAtual)] = true;  // the active month closed
    EXPECT_FALSE(r.PodeAbrir());
    EXPECT_EQ(mensagens.chamadas.back().numero, 1461);
}

}  // namespace
}  // namespace ledra
