// The choice of a report's entries over the demo's year reads the journal a part at a time, letting
// go of the books between two parts; an entry another station moves further along the journal's
// order between two parts is chosen once, where it now stands.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/SelecaoRelatorio.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "support/SessaoDemoTeste.h"

namespace ledra {
namespace {

namespace lan = db::campos::Lancamentos;

class SelecaoEmPartes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { demo_ = new teste::SessaoDemo(12, 30000); }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    static teste::SessaoDemo* demo_;
    Sessao& s = demo_->S();

    std::vector<long> Seleciona() {
        ParametrosRelatorio& p = s.ParametrosRelatorio;
        p.DataInicial = "01/01/" + std::to_string(demo_->Ano());
        p.DataFinal = "31/12/" + std::to_string(demo_->Ano());
        std::vector<long> r;
        SelecionaLancamentosRelatorio(s, false, false, r, true);
        return r;
    }
    // The year's entries in the journal's order, in one walk.
    std::vector<long> UmaLeitura() {
        std::vector<long> r;
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("MêsDiaLote");
        t.Seek(">=", {db::Valor(1), db::Valor(1)});
        for (; !t.NoMatch() && !t.Eof() && t.Campo(lan::Mes).ComoLong() <= 12; t.MoveNext())
            r.push_back(static_cast<long>(t.Campo(lan::Registro).ComoLong()));
        return r;
    }
};
teste::SessaoDemo* SelecaoEmPartes::demo_ = nullptr;

TEST_F(SelecaoEmPartes, LeOAnoEmPartes) {
    s.Conexao->LiberaLeituras();
    const unsigned antes = s.Conexao->PaginasLidas();
    s.Conexao->ZeraLeituraRetida();
    const std::vector<long> r = Seleciona();
    const unsigned lidas = s.Conexao->PaginasLidas() - antes, retida = s.Conexao->MaiorLeituraRetida();
    EXPECT_EQ(r, UmaLeitura());
    EXPECT_LT(retida, lidas / 10) << lidas;
}

// Another station moves the year's first entry to the 31st of December, its commit waiting for this
// station's reads when the choice begins: it goes in at the choice's first let-go, and the walk then
// meets the entry again among the last.
TEST_F(SelecaoEmPartes, UmLancamentoMovidoEntreDuasPartesEEscolhidoUmaVez) {
    const long movido = UmaLeitura().front();  // this station now holds the journal read
    std::atomic<bool> naEspera{false};
    std::string falha = "the other station did not save";
    std::thread outra([&] {
        Sessao b;
        ServicoMensagensRoteiro m;
        b.PastaRaiz = s.PastaRaiz;
        b.PastaDados = s.PastaDados;
        b.PastaPrograma = s.PastaPrograma;
        b.Mensagens = &m;
        b.FonteAtual = s.FonteAtual;
        b.AnoAtual = s.AnoAtual;
        b.MoedaAtual = s.MoedaAtual;
        if (AbreGeral(b, false) && AbreFonte(b, false)) {
            b.Conexao->DefineEsperaLeitores([&](int tentativa) {
                if (tentativa > 0) naEspera = true;
                return tentativa < 100;
            });
            try {
                db::Transacao t(*b.Conexao);
                db::Tabela& l = *b.Fonte.TabLancamentos;
                l.Index("PrimaryKey");
                l.Seek("=", {db::Valor(movido)});
                l.Edit();
                l.Define(lan::Mes, db::Valor(12));
                l.Define(lan::Dia, db::Valor(31));
                l.Define(lan::Lote, db::Valor(999));
                l.Update();
                t.Confirma();
                falha.clear();
            } catch (const std::exception& e) {
                falha = e.what();
            }
            b.Conexao->DefineEsperaLeitores({});
        }
        FechaFonte(b);
        FechaGeral(b);
        b.Conexao.reset();
    });
    for (int i = 0; i < 2000 && !naEspera; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::vector<long> r = Seleciona();
    s.Conexao->LiberaLeituras();
    outra.join();
    EXPECT_EQ(falha, "");
    ASSERT_TRUE(naEspera);
    EXPECT_EQ(std::set<long>(r.begin(), r.end()).size(), r.size());
    EXPECT_EQ(r, UmaLeitura());
    EXPECT_EQ(r.back(), movido);
}

}  // namespace
}  // namespace ledra
