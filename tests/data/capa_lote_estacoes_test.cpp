// The cover of batch 0 of a month is made by whichever station first needs it: the opening of a new
// year (its seeding) and the first showing of a month. Two stations doing so at once both find it
// missing; the second judges it again inside its write's transaction, which waits for the first's
// write, and takes the cover the first made, without a message, instead of writing it again and
// being told that it could not ("'Capa de Lotes'").
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/Padroes.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/EmpresaTeste.h"
#include "support/OutraEstacao.h"
#include "support/SinalEscritaEmEspera.h"

namespace ledra {
namespace {

using teste::EmpresaTeste;
using teste::kEmpresaTeste;
namespace capa = db::campos::CapaLote;

// Another station, on company 7 and 2012 with the company's files open, writes the cover of batch 0
// of month `mes` in a transaction of its own (first emptying the covers of the year, with
// `esvazia`: a year it is opening and seeding), and holds it uncommitted while `acao` starts here;
// it commits 400 ms later. Answers what `acao` answered; `aindaEsperava` tells whether `acao` had
// not returned yet when the other station committed.
bool EnquantoOutraFazACapa(const teste::RaizTemporaria& raiz, int mes, bool esvazia, const std::function<bool()>& acao,
                           bool& aindaEsperava) {
    std::promise<bool> pronta;
    std::atomic<bool> comecou{false}, terminou{false}, fim{false};
    bool esperava = false;
    std::thread outra([&] {
        teste::OutraEstacao b(raiz, kEmpresaTeste, 2012);
        b.s.MesAtual = mes;
        bool ok = b.Aberta() && AbreFonte(b.s, false);
        bool emTransacao = false;
        try {
            if (ok && esvazia)
                b.s.Conexao->Executa("DELETE FROM " + b.s.Fonte.BancoLancamentos->NomeQualificado("CapaLote"));
            if (ok) {
                b.s.Conexao->BeginTrans();
                emTransacao = true;
                ok = CriaCapasLote(b.s, mes);
            }
        } catch (...) {
            ok = false;
        }
        if (!ok && emTransacao) b.s.Conexao->Rollback();
        pronta.set_value(ok);
        if (!ok) return;
        while (!comecou) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // this station's write waits for the company (its signal held), or ended without a write
        teste::EsperaEscritaEsperando(PastaEmpresa(b.s, b.s.FonteAtual), std::chrono::seconds(5),
                                      [&] { return terminou.load(); });
        esperava = !terminou;
        try {
            b.s.Conexao->CommitTrans();
            b.s.Conexao->LiberaLeituras();  // the other station goes idle
        } catch (...) {
            ADD_FAILURE() << "the other station's cover was not committed";
        }
        while (!fim) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    const bool feita = pronta.get_future().get();
    EXPECT_TRUE(feita) << "the other station did not write its cover";
    bool r = false;
    if (feita) {
        comecou = true;
        r = acao();
        terminou = true;
    }
    fim = true;
    outra.join();
    aindaEsperava = esperava;
    return r;
}

// The covers of the year as stored: month, batch and description of each.
std::vector<std::string> Capas(Sessao& s) {
    std::vector<std::string> r;
    auto campo = [](const db::CampoTabela& c) { return "\"" + std::string(c.nome) + "\""; };
    const std::string mes = campo(capa::Mes), lote = campo(capa::Lote);
    for (const auto& l : s.Conexao->Executa("SELECT " + mes + ", " + lote + ", " + campo(capa::Descricao) + " FROM " +
                                            s.Fonte.BancoLancamentos->NomeQualificado("CapaLote") + " ORDER BY " +
                                            mes + ", " + lote))
        r.push_back(l[0].ComoTexto() + "/" + l[1].ComoTexto() + " " + l[2].ComoTexto());
    return r;
}

// The other station's session has no month names: its cover says so, and tells whose it is.
constexpr const char* kCapaDaOutra = "Lançamentos do mês de /2012";

// Opening a year whose covers are empty while the other station is seeding it: this station's
// seeding waits, finds the other's cover and writes none.
TEST_F(EmpresaTeste, TheOpeningOfAYearTheOtherStationIsSeedingTakesItsCover) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    FechaFonte(*sessao);
    sessao->Conexao->LiberaLeituras();
    servicos.mensagens.Limpa();
    bool aindaEsperava = false;
    EXPECT_TRUE(EnquantoOutraFazACapa(raiz, 3, true, [&] { return AbreFonte(*sessao, false); }, aindaEsperava));
    EXPECT_TRUE(aindaEsperava) << "the opening was over before the other station's seeding";
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{});
    EXPECT_EQ(Capas(*sessao), std::vector<std::string>{std::string("3/0 ") + kCapaDaOutra});
}

// The first showing of a month (its batch-0 cover looked up) while the other station makes the same
// cover: the lookup's creation waits, finds the other's cover and takes it, no message.
TEST_F(EmpresaTeste, AMonthShownFirstAtTwoStationsAtOnceHasOneCover) {
    ASSERT_TRUE(AbreFonte(*sessao, false));
    sessao->Conexao->LiberaLeituras();
    servicos.mensagens.Limpa();
    bool aindaEsperava = false;
    EXPECT_TRUE(EnquantoOutraFazACapa(
        raiz, 5, false, [&] { return LocalizaCapaLote(*sessao, 1, 5, 0, true); }, aindaEsperava));
    EXPECT_TRUE(aindaEsperava) << "the lookup was over before the other station's cover";
    EXPECT_EQ(servicos.mensagens.Numeros(), std::vector<int>{});
    EXPECT_EQ(sessao->Fonte.TabCapaLote->Campo(capa::Descricao).ComoTexto(), kCapaDaOutra);
    EXPECT_EQ(Capas(*sessao), (std::vector<std::string>{"3/0 Lançamentos do mês de Março/2012",
                                                        std::string("5/0 ") + kCapaDaOutra}));
}

// A cover that cannot be written (a month name longer than the description field) is told as
// before (21 with "'Capa de Lotes'"), once its transaction is undone: no box stays open while the
// company's files are held. Nothing of the cover is written; the opening goes on, the lookup misses.
TEST_F(EmpresaTeste, ACoverThatCannotBeWrittenIsToldOnceItsTransactionIsOver) {
    struct Caso {
        const char* nome;
        int mes;
        std::function<bool()> faz;
        bool resposta;
    };
    const Caso casos[] = {
        {"abertura do ano", 3, [&] { return AbreFonte(*sessao, false); }, true},
        {"mês mostrado", 7, [&] { return LocalizaCapaLote(*sessao, 1, 7, 0, true); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::MensagensComAcao<> mensagens;
        int nivelAoMostrar = -1;
        mensagens.aoMostrar = [&](int) { nivelAoMostrar = sessao->Conexao ? sessao->Conexao->NivelTransacao() : -1; };
        sessao->Mensagens = &mensagens;
        const std::string nome = sessao->NomesMeses[static_cast<size_t>(c.mes)];
        sessao->NomesMeses[static_cast<size_t>(c.mes)] = std::string(60, 'x');
        EXPECT_EQ(c.faz(), c.resposta);
        sessao->NomesMeses[static_cast<size_t>(c.mes)] = nome;
        sessao->Mensagens = &servicos.mensagens;
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{21});
        EXPECT_EQ(mensagens.chamadas.at(0).texto, "Não foi possível abrir o arquivo 'Capa de Lotes'.");
        EXPECT_EQ(nivelAoMostrar, 0);
        EXPECT_EQ(Capas(*sessao), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace ledra
