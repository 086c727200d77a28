// The grids' loads of a large month and of a large batch read the journal in parts, letting go of
// the books between two parts, so that another station's save waits a part at most: the lines
// loaded are the month's or the batch's as one walk reads them, and an entry another station moves
// further along the walk between two parts is shown once, as it now stands.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/CamposTabelas.h"
#include "entries/GradeLancamentos.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/EscritaOutraEstacao.h"
#include "support/LancamentoMudadoNaEspera.h"
#include "support/LeituraMedida.h"
#include "support/ProgressoComGancho.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::Valor;
using namespace ledra::grade;

namespace lan = campos::Lancamentos;

constexpr int kMes = 6;
constexpr long kLinhasMes = 12000;   // June: batches 0 to 3, 3,000 lines each
constexpr long kLinhasLote = 3000;
constexpr long kParticipante = 7;  // the participant of every line

class CargaEmPartesTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        IncluiConta(10, "00010", "1.1", "Caixa", "A");
        IncluiConta(11, "00011", "1.2", "Banco", "A");
        sessao->MesAtual = kMes;
        {
            db::Transacao t(*sessao->Conexao);
            for (long i = 0; i < kLinhasMes; ++i)
                Insere(*sessao->Fonte.TabLancamentos, {{lan::Mes, Valor(kMes)},
                                                       {lan::Dia, Valor(1 + static_cast<int>(i % 28))},
                                                       {lan::Lote, Valor(static_cast<int>(i / kLinhasLote))},
                                                       {lan::DebCred, Valor("A")},
                                                       {lan::Debite, Valor(10)},
                                                       {lan::Credite, Valor(11)},
                                                       {lan::Valor, Valor(1.0 + static_cast<double>(i))},
                                                       {lan::Contabilizado, Valor("N")},
                                                       {lan::Deletado, Valor("N")},
                                                       {lan::Participante, Valor(kParticipante)}});
            t.Confirma();
        }
        sessao->BarraProgresso = &progresso;
        sessao->Conexao->LiberaLeituras();
    }
    void TearDown() override {
        sessao->BarraProgresso = nullptr;
        EmpresaAbertaTeste::TearDown();
    }

    // The entries of the participant as one walk of its index reads them.
    std::vector<long> DoParticipante() {
        std::vector<long> r;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("Participa");
        for (t.Seek("=", {Valor(kParticipante)}); !t.NoMatch() && !t.Eof(); t.MoveNext()) {
            if (t.Campo(lan::Participante).ComoLong() != kParticipante) break;
            r.push_back(static_cast<long>(t.Campo(lan::Registro).ComoLong()));
        }
        sessao->Conexao->LiberaLeituras();
        return r;
    }
    // The entries of June (of batch `lote` when not negative) as one walk of the index reads them.
    std::vector<long> UmaLeitura(const char* indice, int lote) {
        std::vector<long> r;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index(indice);
        if (lote < 0) t.Seek("=", {Valor(kMes)});
        else t.Seek("=", {Valor(lote), Valor(kMes)});
        for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
            if (t.Campo(lan::Mes).ComoLong() != kMes || (lote >= 0 && t.Campo(lan::Lote).ComoLong() != lote)) break;
            r.push_back(static_cast<long>(t.Campo(lan::Registro).ComoLong()));
        }
        sessao->Conexao->LiberaLeituras();
        return r;
    }
    static std::vector<long> Registros(const GradeLancamentos& g) { return g.RegistrosEmOrdem(); }
    // The pages a load asks for, and in `retida` the most it asked for between two let-gos.
    unsigned Paginas(const std::function<void()>& carga) { return PaginasDaLeitura(*sessao->Conexao, carga, retida); }

    ProgressoComGancho progresso;
    unsigned retida = 0;
};

// The month window's load, the batch window's and the participant window's: every line, in the
// index's order, and no part of the walk longer than a small share of it. Each load ends holding no
// read (the window goes on filling its grid): another station's write goes in at once.
TEST_F(CargaEmPartesTeste, OMesEOLoteSaoLidosEmPartes) {
    GradeLancamentos mes(TipoGrade::Mes);
    const unsigned todasMes = Paginas([&] { ASSERT_TRUE(mes.CarregaMes(*sessao)); });
    EXPECT_EQ(OutraEstacaoEscreveODiario(*sessao), 0);
    EXPECT_EQ(Registros(mes), UmaLeitura("MêsLoteDia", -1));
    EXPECT_LT(retida, todasMes / 8) << todasMes;

    GradeLancamentos lote(TipoGrade::Lote);
    const unsigned todasLote = Paginas([&] { ASSERT_TRUE(lote.CarregaLote(*sessao, 2)); });
    EXPECT_EQ(OutraEstacaoEscreveODiario(*sessao), 0);
    EXPECT_EQ(Registros(lote), UmaLeitura("LoteMêsDia", 2));
    EXPECT_LT(retida, todasLote / 2) << todasLote;

    GradeLancamentos participante(TipoGrade::Participante);
    const unsigned todasParticipante = Paginas([&] { ASSERT_TRUE(participante.CarregaParticipante(*sessao, kParticipante)); });
    EXPECT_EQ(OutraEstacaoEscreveODiario(*sessao), 0);
    EXPECT_EQ(Registros(participante), DoParticipante());
    EXPECT_EQ(Registros(participante).size(), static_cast<size_t>(kLinhasMes));
    EXPECT_LT(retida, todasParticipante / 2) << todasParticipante;
}

// Another station moves an entry the load has read (batch 0, day 1) to the month's last batch and
// day while the load goes on: its save waits for the load's next let-go, and the load then meets
// the entry again at its new place. It is shown once, as it now stands.
TEST_F(CargaEmPartesTeste, UmLancamentoMovidoEntreDuasPartesApareceUmaVez) {
    const long movido = UmaLeitura("MêsLoteDia", -1).front();
    std::optional<LancamentoMudadoNaEspera> outra;
    int vez = 0;
    progresso.aoAtualizar = [&](std::string_view) {
        // the load's progress at its 1,001st line, past its first part: it holds the books read now
        if (++vez != 11) return;
        outra.emplace(raiz, kEmpresa, kAno, movido, [](db::Tabela& l) {
            l.Define(lan::Lote, Valor(3));
            l.Define(lan::Dia, Valor(28));
        });
    };
    GradeLancamentos mes(TipoGrade::Mes);
    ASSERT_TRUE(mes.CarregaMes(*sessao));
    sessao->Conexao->LiberaLeituras();  // idle, as the window leaves the session
    ASSERT_TRUE(outra);
    outra->Termina();
    EXPECT_EQ(outra->Falha(), "");
    EXPECT_TRUE(outra->Esperou());
    const std::vector<long> registros = Registros(mes);
    EXPECT_EQ(registros.size(), static_cast<size_t>(kLinhasMes));
    EXPECT_EQ(std::set<long>(registros.begin(), registros.end()).size(), registros.size());
    EXPECT_EQ(registros, UmaLeitura("MêsLoteDia", -1));
    int vezes = 0;
    for (int p = 1; p <= mes.Paginas(); ++p)
        for (long l = 1; l <= mes.LinhasPagina(p); ++l)
            if (mes.Linha(p, l).Registro == movido) {
                ++vezes;
                EXPECT_EQ(mes.Linha(p, l).Lote, 3);
                EXPECT_EQ(mes.Linha(p, l).Dia, 28);
            }
    EXPECT_EQ(vezes, 1);
}

}  // namespace
}  // namespace ledra::teste
