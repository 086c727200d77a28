// The walks of the journal by day that print or count as they go (the journal, the D=C indicator's
// count) while another station moves an entry they met further along their walk: its save waits
// for the walk's reads and goes in at the walk's next let-go, between two days, and the walk meets
// the entry again at its new day. A printed line cannot be taken back: the entry is printed and
// counted once, where the walk first met it, and the totals hold it once.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "platform/text/DatasSerial.h"
#include "posting/IndicadorDC.h"
#include "reports/Livros.h"
#include "support/LancamentoMudadoNaEspera.h"
#include "support/LivrosTeste.h"
#include "support/ProgressoComGancho.h"

namespace ledra {
namespace {

namespace lan = db::campos::Lancamentos;

class EntradaMovidaTeste : public teste::LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        Conta(10, "00010", "1.01", "Caixa", "A", "D");
        Conta(20, "00020", "2.01", "Fornecedores", "A", "C");
        IncluiCapa(3, 1);
        // March 1 to 6: three entries a day, the first of the 1st the one moved
        for (int dia = 1; dia <= 6; ++dia)
            for (int k = 1; k <= 3; ++k) {
                const long r = Lanc(3, dia, 1, 10, 20, dia * 100 + k);
                if (movido == 0) movido = r;
                total += dia * 100 + k;
            }
        sessao->Conexao->LiberaLeituras();
        sessao->BarraProgresso = &gancho;
    }
    void TearDown() override {
        sessao->BarraProgresso = nullptr;
        LivrosTeste::TearDown();
    }

    // Runs `leitura` while another station moves the entry `movido` to March 5: its save starts at
    // the first pass of the run's event pump (or at its progress) after the progress showed
    // `momento`, waits for the run's reads, and the run goes on once it waits.
    void MoveDurante(const std::string& momento, bool noProgresso, const std::function<void()>& leitura) {
        std::optional<teste::LancamentoMudadoNaEspera> outra;
        bool visto = false;
        const auto age = [&] {
            if (!outra) outra.emplace(raiz, kEmpresa, kAno, movido, [](db::Tabela& l) { l.Define(lan::Dia, db::Valor(5)); });
        };
        gancho.aoAtualizar = [&](std::string_view texto) {
            visto = visto || texto == momento;
            if (visto && noProgresso) age();
        };
        gancho.aoBombear = [&] {
            if (visto && !noProgresso) age();
        };
        leitura();
        gancho.aoAtualizar = {};
        gancho.aoBombear = {};
        sessao->Conexao->LiberaLeituras();
        ASSERT_TRUE(outra) << "the run never came to " << momento;
        outra->Termina();
        EXPECT_TRUE(outra->Esperou()) << "the save did not wait for the run's reads";
        EXPECT_EQ(outra->Falha(), "");
    }

    // The journal of March `de` to 31, the sums accumulated from March 1.
    void Diario(const std::string& de) {
        Roda(111, ModeloInternoDiario(), MontaDiario, [&](ParametrosRelatorio& p) {
            Periodo(p, de, "31/03/2024");
            p.DataAcumulado = "01/03/2024";
            p.OpcoesRelatorio[36] = 1;
        });
    }
    // The journal's rows of entry `r` (its number in column 2), and its closing line's debits.
    int Vezes(long r) {
        char numero[16];
        std::snprintf(numero, sizeof numero, "%07ld", r);
        int n = 0;
        for (int l = 2; l <= linhas; ++l) n += T(l, 2) == numero;
        return n;
    }
    double TotalAcumulado() {
        for (int l = linhas; l >= 2; --l)
            if (T(l, 5) == "Totais Acumulados ======>") return N(l, 9);
        return -1;
    }

    teste::ProgressoComGancho gancho;
    long movido = 0;
    double total = 0;
};

// The entry printed on the 1st is moved to the 5th while the journal prints the 2nd: it is not
// printed again on the 5th, and the closing line holds it once.
TEST_F(EntradaMovidaTeste, ODiarioImprimeUmaVezOLancamentoMovidoAFrente) {
    MoveDurante("Lançamentos de: 02/03/2024", false, [&] { Diario("01/03/2024"); });
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(Vezes(movido), 2) << "its debit and credit lines, once";
    EXPECT_EQ(T(2, 2), T(3, 2)) << "on the 1st";
    EXPECT_DOUBLE_EQ(TotalAcumulado(), total);
}

// The entry summed into the sums accumulated before the period (walked from the 1st) is moved
// into the period while those days are walked: it is not printed in the period, and the closing
// line holds it once.
TEST_F(EntradaMovidaTeste, ODiarioNaoImprimeNoPeriodoOLancamentoJaAcumulado) {
    MoveDurante("Acumulado de: 01/03/2024", false, [&] { Diario("04/03/2024"); });
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(Vezes(movido), 0);
    EXPECT_DOUBLE_EQ(TotalAcumulado(), total);
}

// The D=C indicator counts the entry on the 1st, where it meets it first, and not again on the 5th.
TEST_F(EntradaMovidaTeste, OIndicadorContaUmaVezOLancamentoMovidoAFrente) {
    ResultadoIndicador r;
    MoveDurante("Lançamentos em: 01/03/2024", true, [&] {
        r = IndicadorDC(*sessao, DataSerial("01/03/2024"), DataSerial("31/03/2024"), 18, nullptr);
    });
    EXPECT_EQ(r.Mensagem, 1309);
    EXPECT_EQ(r.Contados, 18);
    EXPECT_TRUE(r.Dias.empty());
}

}  // namespace
}  // namespace ledra
