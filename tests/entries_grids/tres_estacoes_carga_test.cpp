// Three stations as processes on one company: this one loads a large month into the month window
// (its progress window slow, as a window's painting is), a second one saves into the chart and the
// journal meanwhile, its save waiting behind the load's reads, and a third one opens the company and
// reads an account while that save waits. The save holds the company's files it has taken while it
// waits for the ones the load reads, so the third station waits for the save, and the save for the
// load: both go in, since the load lets go of its reads every part.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "entries/GradeLancamentos.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/EstacaoEmProcesso.h"
#include "support/ProgressoComGancho.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::Valor;
using std::chrono::milliseconds;
using namespace ledra::grade;

namespace lan = campos::Lancamentos;

constexpr int kMes = 6;
constexpr long kLinhas = 30000;

class TresEstacoesCarga : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        IncluiConta(10, "00010", "1.1", "Caixa", "A");
        IncluiConta(11, "00011", "1.2", "Banco", "A");
        {
            db::Transacao t(*sessao->Conexao);
            for (long i = 0; i < kLinhas; ++i)
                Insere(*sessao->Fonte.TabLancamentos, {{lan::Mes, Valor(kMes)},
                                                       {lan::Dia, Valor(1 + static_cast<int>(i % 28))},
                                                       {lan::Lote, Valor(static_cast<int>(i % 5))},
                                                       {lan::DebCred, Valor("A")},
                                                       {lan::Debite, Valor(10)},
                                                       {lan::Credite, Valor(11)},
                                                       {lan::Valor, Valor(1.0)},
                                                       {lan::Contabilizado, Valor("N")},
                                                       {lan::Deletado, Valor("N")}});
            t.Confirma();
        }
        // nothing of this process open while the other stations are forked
        EmpresaAbertaTeste::TearDown();
        Sessao como;
        raiz.Prepara(como);
        como.FonteAtual = kEmpresa;
        como.AnoAtual = kAno;
        como.MesAtual = kMes;
        como.DiasMesAtual = 30;
        como.MoedaAtual = 0;
        segunda = std::make_unique<EstacaoEmProcesso>(como, true,
                                                      std::map<char, EstacaoEmProcesso::Acao>{{'G', SalvaNoDiarioENoPlano("1.1")}});
        terceira = std::make_unique<EstacaoEmProcesso>(como, false,
                                                       std::map<char, EstacaoEmProcesso::Acao>{{'A', AbreEmpresaELeConta("1.2")}});
        ASSERT_TRUE(segunda->Pronta());
        ASSERT_TRUE(terceira->Pronta());
        Reabre();
    }
    void TearDown() override {
        sessao->BarraProgresso = nullptr;
        EmpresaAbertaTeste::TearDown();
        segunda.reset();
        terceira.reset();
    }
    void Reabre() {
        sessao = std::make_unique<Sessao>();
        Sessao& s = *sessao;
        raiz.Prepara(s);
        s.Mensagens = &mensagens;
        s.Erros = &erros;
        s.Fim = &fim;
        for (int m = 1; m <= 12; ++m) s.NomesMeses[static_cast<size_t>(m)] = mensagens.TextoMensagem(900 + m);
        s.FonteAtual = kEmpresa;
        s.AnoAtual = kAno;
        s.MesAtual = kMes;
        s.MoedaAtual = 0;
        ASSERT_TRUE(AbreGeral(s, false));
        ASSERT_TRUE(AbreFonte(s, false));
        LeEmpresa(s);
        s.Conexao->LiberaLeituras();
        s.BarraProgresso = &progresso;
    }
    long LinhasDoMes() {
        const auto r = sessao->Conexao->Executa("SELECT COUNT(*) FROM " +
                                                sessao->Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                                                " WHERE \"Mês\" = ?", {Valor(kMes)});
        return r.empty() ? -1 : static_cast<long>(r[0][0].ComoLong());
    }

    ProgressoComGancho progresso;
    std::unique_ptr<EstacaoEmProcesso> segunda, terceira;
};

TEST_F(TresEstacoesCarga, ASegundaGravaEATerceiraLeEnquantoOMesCarrega) {
    bool mandou = false, esperou = false;
    std::optional<std::string> gravacao, leitura;
    progresso.aoAtualizar = [&](std::string_view) {
        if (!mandou) {
            // the load has read its first line and holds the books read: the second station saves
            // and waits for it (its waiting window opens), then the third one opens the company
            mandou = true;
            segunda->Manda('G');
            if (std::optional<std::string> l = segunda->Linha(milliseconds(8000)); l && *l == "W") esperou = true;
            else gravacao = l;
            terceira->Manda('A');
            std::this_thread::sleep_for(milliseconds(200));
            return;
        }
        // a slow progress window while the third station is not through: a load that held its
        // reads to the end would keep it out past the engine's wait
        if (!leitura) leitura = terceira->Linha(milliseconds(20));
    };
    GradeLancamentos mes(TipoGrade::Mes);
    ASSERT_TRUE(mes.CarregaMes(*sessao));
    progresso.aoAtualizar = {};
    ASSERT_TRUE(mandou);
    if (!leitura) leitura = terceira->Linha(milliseconds(15000));
    for (int i = 0; i < 3 && (!gravacao || *gravacao == "W"); ++i) gravacao = segunda->Linha(milliseconds(15000));
    EXPECT_TRUE(esperou) << "the second station's save did not wait behind the load";
    EXPECT_EQ(gravacao.value_or("(nada)"), "1");
    EXPECT_EQ(leitura.value_or("(nada)"), "1");
    EXPECT_EQ(LinhasDoMes(), kLinhas + 1);
}

}  // namespace
}  // namespace ledra::teste
