// The DIRF account list of a cost centre on the demo company: picked accounts with a balance row
// for the centre are added (one without it is refused with 1345, listed ones are passed over),
// rows come in internal-code order, removal takes every given account once, and without full
// rights nothing is written.
#include "registry/ContasDirf.h"

#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "shell/SelecaoConta.h"
#include "support/OutraEstacao.h"
#include "support/SessaoDemoTeste.h"

#include <gtest/gtest.h>

namespace ledra {
namespace {

class ContasDirfTeste : public ::testing::Test {
protected:
    teste::SessaoDemo demo;
    Sessao& s = demo.S();

    void SetUp() override {
        db::Tabela& t = *s.Fonte.TabCentrosCta;
        t.Index("Centro");
        while (!t.Vazia()) {
            t.MoveFirst();
            t.Delete();
        }
    }
    // Accounts with (or without) a balance row for `centro`, in internal-code order.
    std::vector<long> Contas(const std::string& centro, bool comSaldo, size_t quantas) {
        std::vector<long> r;
        db::Tabela& plano = *s.Fonte.TabPlano;
        db::Tabela& saldos = *s.Fonte.TabSaldosCentro;
        std::vector<long> codigos;
        plano.Index("PrimaryKey");
        for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext())
            if (plano.Campo("Tipo").ComoTexto() == "A") codigos.push_back(plano.Campo("Código").ComoLong());
        saldos.Index("PrimaryKey");
        for (long c : codigos) {
            saldos.Seek("=", {db::Valor(c), db::Valor(centro)});
            if (saldos.NoMatch() != comSaldo) r.push_back(c);
            if (r.size() == quantas) break;
        }
        return r;
    }
    std::string Item(long codigo) {
        db::Tabela& plano = *s.Fonte.TabPlano;
        plano.Index("PrimaryKey");
        plano.Seek("=", {db::Valor(codigo)});
        ContaEscolhida c;
        c.tipo = "A";
        c.natureza = "D";
        c.codigo = codigo;
        c.reduzido = plano.Campo("Reduzido").ComoTexto();
        c.conta = plano.Campo("Conta").ComoTexto();
        return TextoEscolhaConta(c);
    }
    std::string Numero(long codigo) {
        db::Tabela& plano = *s.Fonte.TabPlano;
        plano.Index("PrimaryKey");
        plano.Seek("=", {db::Valor(codigo)});
        return plano.Campo("Conta").ComoTexto();
    }
    std::string centro = "01.001";
};

TEST_F(ContasDirfTeste, IncluiSoContasComSaldoNoCentroERemove) {
    const auto com = Contas(centro, true, 2);
    const auto sem = Contas(centro, false, 1);
    ASSERT_EQ(com.size(), 2u);
    ASSERT_EQ(sem.size(), 1u);
    ContasDirf d(s, centro);
    EXPECT_EQ(d.Legenda(), "DIRF: Relação de Contas - [Centro 01.001]");
    EXPECT_TRUE(d.Carrega().empty());
    // Picked in reverse order; listed by internal code.
    EXPECT_EQ(d.Inclui({Item(com[1]), Item(sem[0]), Item(com[0])}), 2);
    int recusas = 0;
    for (const auto& c : demo.mensagens.chamadas)
        if (c.numero == 1345) {
            ++recusas;
            EXPECT_EQ(c.textos.at(0), centro);
        }
    EXPECT_EQ(recusas, 1);
    auto linhas = d.Carrega();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].codigo, com[0]);
    EXPECT_EQ(linhas[1].codigo, com[1]);
    EXPECT_FALSE(linhas[0].conta.empty());
    // Already listed: nothing, no message.
    const size_t mensagens = demo.mensagens.chamadas.size();
    EXPECT_EQ(d.Inclui({Item(com[0])}), 0);
    EXPECT_EQ(demo.mensagens.chamadas.size(), mensagens);
    // A row selected twice (overlapping ranges) is removed once.
    EXPECT_EQ(d.Remove({com[0], com[0], com[1]}), 2);
    EXPECT_TRUE(d.Carrega().empty());
}

// A pair refused part-way through a drop or a removal takes back the pairs already written, and
// the failure is reported.
TEST_F(ContasDirfTeste, FalhaNoMeioNaoGravaNenhumPar) {
    const auto com = Contas(centro, true, 2);
    ASSERT_EQ(com.size(), 2u);
    const std::string tabela = s.Fonte.BancoFonte->NomeQualificado("CentrosCta");
    const std::string segundo = std::to_string(com[1]);
    ContasDirf d(s, centro);
    s.Conexao->Executa("CREATE TEMP TRIGGER recusa_inclusao BEFORE INSERT ON " + tabela +
                       " WHEN NEW.\"Código\" = " + segundo + " BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    EXPECT_EQ(d.Inclui({Item(com[0]), Item(com[1])}), 0);
    EXPECT_TRUE(d.Carrega().empty());
    EXPECT_EQ(demo.erros.registros.size(), 1u);
    s.Conexao->Executa("DROP TRIGGER recusa_inclusao");

    ASSERT_EQ(d.Inclui({Item(com[0]), Item(com[1])}), 2);
    s.Conexao->Executa("CREATE TEMP TRIGGER recusa_remocao BEFORE DELETE ON " + tabela +
                       " WHEN OLD.\"Código\" = " + segundo + " BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    EXPECT_EQ(d.Remove({com[0], com[1]}), 0);
    EXPECT_EQ(d.Carrega().size(), 2u);
    EXPECT_EQ(demo.erros.registros.size(), 2u);
    s.Conexao->Executa("DROP TRIGGER recusa_remocao");
}

// Message 1345 comes once the drop's transaction has ended, one box per account without a balance
// row, in the order picked: while each box is up another station writes the company at once. The
// pairs added are stored; a drop that adds nothing tells the same.
TEST_F(ContasDirfTeste, ABoxOfAnAccountWithoutBalanceLetsAnotherStationWrite) {
    const auto com = Contas(centro, true, 2);
    const auto sem = Contas(centro, false, 2);
    ASSERT_EQ(com.size(), 2u);
    ASSERT_EQ(sem.size(), 2u);
    // The other station: a connection of its own to the company's file of the pairs.
    db::Conexao outra(demo.raiz);
    const auto banco = outra.AbreBanco(s.Fonte.BancoFonte->Caminho(), false);
    const std::string tabela = banco->NomeQualificado(s.Fonte.TabCentrosCta->Nome());
    int gravadas = 0;
    std::string falha;
    teste::MensagensComAcao<> caixa;
    caixa.aoMostrar = [&](int numero) {
        if (numero != 1345) return;
        // The window lets its reads go while a box waits for the person.
        s.Conexao->LiberaLeituras();
        try {
            outra.Executa("INSERT INTO " + tabela + " (\"Centro\", \"Código\") VALUES (?1, ?2)",
                          {db::Valor("01.002"), db::Valor(900001 + gravadas)});
            ++gravadas;
        } catch (const std::exception& e) {
            falha = e.what();
        }
    };
    s.Mensagens = &caixa;
    ContasDirf d(s, centro);
    const int incluidas = d.Inclui({Item(com[1]), Item(sem[1]), Item(com[0]), Item(sem[0])});
    const auto boxes = caixa.chamadas;
    caixa.Limpa();
    const int nenhuma = d.Inclui({Item(sem[0]), Item(com[0])});
    s.Mensagens = &demo.mensagens;

    EXPECT_EQ(incluidas, 2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].texto, "A conta " + Numero(sem[1]) + " não tem saldo no centro de custo 01.001.");
    EXPECT_EQ(boxes[1].texto, "A conta " + Numero(sem[0]) + " não tem saldo no centro de custo 01.001.");
    EXPECT_EQ(nenhuma, 0);
    ASSERT_EQ(caixa.chamadas.size(), 1u);
    EXPECT_EQ(caixa.chamadas[0].texto, "A conta " + Numero(sem[0]) + " não tem saldo no centro de custo 01.001.");
    EXPECT_EQ(gravadas, 3) << falha;
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
    EXPECT_TRUE(demo.erros.registros.empty());
    auto linhas = d.Carrega();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].codigo, com[0]);
    EXPECT_EQ(linhas[1].codigo, com[1]);
    const auto daOutra = outra.Executa("SELECT count(*) FROM " + tabela + " WHERE \"Centro\" = ?1", {db::Valor("01.002")});
    EXPECT_EQ(daOutra.at(0).at(0).ComoLong(), 3);
}

TEST_F(ContasDirfTeste, SemDireitoCompletoNadaEGravado) {
    const auto com = Contas(centro, true, 1);
    ASSERT_EQ(com.size(), 1u);
    s.DireitosUsuario[47 - 1] = 'C';
    ContasDirf d(s, centro);
    EXPECT_FALSE(d.PodeGravar());
    EXPECT_EQ(d.Inclui({Item(com[0])}), 0);
    EXPECT_TRUE(d.Carrega().empty());
}

}  // namespace
}  // namespace ledra
