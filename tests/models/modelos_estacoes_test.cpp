// The column model over each kind of record it lists (accounts, entries, batch covers, centres),
// and the list model, beside two other stations as processes: one saving into the chart and the
// journal, one opening the company and reading an account, both told as the rows are written. A
// model reads its records' figures and lets go before it writes their rows, so every save goes in
// without its waiting window, every opening goes through, and a station's write of the journal at
// those moments goes in at once: told by what the run does, not by a clock, so that a busy machine
// does not decide it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "models/JanelaModelo.h"
#include "models/ModeloColuna.h"
#include "models/ModeloLista.h"
#include "models/Parametros.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "support/EscritaOutraEstacao.h"
#include "support/EstacaoEmProcesso.h"
#include "support/LivrosTeste.h"
#include "support/ProgressoComGancho.h"
#include "support/SaldosTeste.h"

namespace ledra {
namespace {

using std::chrono::milliseconds;

constexpr int kAnaliticas = 600;          // accounts "1.01.0001" to "1.01.0600", codes 3 to 602
constexpr long kLancamentos = 2000;       // posted entries of March: two parts of the entries' walk
constexpr int kLotesPorMes = 50;          // batch covers 1 to 50 of every month
constexpr int kCentros = 200;             // centres "02.001" to "02.200"
constexpr int kContasPorCentro = 5;       // each with balance rows of accounts 3 to 7
constexpr int kTextosEntreEstacoes = 250;  // the stations are told again every so many rows

std::string Numero(int i, int digitos) {
    char t[16];
    std::snprintf(t, sizeof t, "%0*d", digitos, i);
    return t;
}

// How long a station's answer is awaited while the run stands at its moment: only a bound for a
// slow machine. A save that has to wait says so as its waiting window shows ("W"), and an opening
// or a save that the run's read blocks fails by itself after the engine's wait, well within it.
constexpr milliseconds kRespostaDaEstacao{15000};

// The next line a station tells within `espera`, past its waiting window's "W" (told in `esperou`).
std::optional<std::string> Resposta(teste::EstacaoEmProcesso& e, milliseconds espera, bool& esperou) {
    const auto fim = std::chrono::steady_clock::now() + espera;
    for (;;) {
        const auto resta = std::chrono::duration_cast<milliseconds>(fim - std::chrono::steady_clock::now());
        if (resta.count() <= 0) return std::nullopt;
        std::optional<std::string> l = e.Linha(resta);
        if (!l || *l != "W") return l;
        esperou = true;
    }
}

class ModelosEstacoesTeste : public teste::LivrosEstacoesTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        Sessao& s = *sessao;
        db::Transacao t(*s.Conexao);
        Conta(1, "10000", "1", "ATIVO", "S", "D", kAnaliticas * 100.0);
        Conta(2, "10001", "1.01", "Contas 1.01", "S", "D", kAnaliticas * 100.0);
        for (int i = 1; i <= kAnaliticas; ++i) {
            const std::string conta = "1.01." + Numero(i, 4);
            Conta(2 + i, std::to_string(10001 + i), conta, "Conta " + conta, "A", "D", 100.0);
        }
        for (int mes = 1; mes <= 12; ++mes)
            for (int lote = 1; lote <= kLotesPorMes; ++lote) IncluiCapa(mes, lote);
        Esvazia(*s.Fonte.TabSaldosCentro);
        for (int c = 1; c <= kCentros; ++c) {
            const std::string centro = "02." + Numero(c, 3);
            IncluiCentro(centro);
            for (long conta = 3; conta < 3 + kContasPorCentro; ++conta)
                Insere(*s.Fonte.TabSaldosCentro, teste::LinhaSaldoCentros(conta, centro));
        }
        t.Confirma();
        LinhasPostadas(kLancamentos, 3, 4, [](long) { return 3; }, [](long i) { return 1.0 + static_cast<double>(i); });
        s.BarraProgresso = &gancho;
        s.Conexao->LiberaLeituras();
    }


    // The column model of `modo` with the structure `codigos` over the whole year; the report's
    // last row.
    long RodaColuna(JanelaModelo& modelo, int modo, const std::vector<std::string>& codigos) {
        Sessao& s = *sessao;
        planilha::Pasta& g = modelo.Grade();
        int c = 0;
        for (const std::string& codigo : codigos) g.SetTextSRC(1, 2, ++c, codigo);
        ParametrosRelatorio& p = s.ParametrosRelatorio;
        p.Relatorio = kComandoColuna;
        DefineParametrosPadrao(s, kComandoColuna);
        p.Modo = modo;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoContas = p.SelecaoLotes = p.SelecaoCentros = 1;
        Periodo(p, "01/01/2024", "31/12/2024");
        p.SerialInicial = DataSerial(p.DataInicial);
        p.SerialFinal = DataSerial(p.DataFinal);
        GravaParametrosModelo(p, g);
        long ultima = -1;
        MontaRelatorioColuna(s, modelo, [] { return true; }, ultima);
        return ultima;
    }
    // The list model of accounts, every place of its structure an account's reduced code; the
    // rows it listed.
    long RodaListaDeContas(JanelaModelo& modelo) {
        planilha::Pasta& g = modelo.Grade();
        g.SetNumSheets(3);
        g.SetSheet(1);
        for (int i = 0; i < kLinhasLista * kColunasLista && i < kAnaliticas; ++i)
            g.SetEntrySRC(1, 1 + i / kColunasLista, 1 + i % kColunasLista,
                          TextoFimEdicaoLista(std::to_string(10002 + i)));
        long n = -1;
        MontaLista(*sessao, modelo, 1, n);
        return n;
    }

};

TEST_F(ModelosEstacoesTeste, OutrasEstacoesGravamEAbremEnquantoAsLinhasSaoEscritas) {
    struct Caso {
        const char* nome;
        int comando;
        std::function<long(JanelaModelo&)> roda;
        long linhas;  // the rows it lists at least
    };
    const auto coluna = [this](int modo, std::vector<std::string> codigos) {
        return [this, modo, codigos](JanelaModelo& j) { return RodaColuna(j, modo, codigos); };
    };
    const Caso casos[] = {
        {"coluna: contas", kComandoColuna, coluna(2, {"{P003}", "{P011}", "{P017}"}), kAnaliticas + 2},
        {"coluna: lançamentos", kComandoColuna, coluna(3, {"{L001}", "{L002}", "{L003}", "{L007}"}), kLancamentos},
        {"coluna: capas de lote", kComandoColuna, coluna(8, {"{T001}", "{T002}", "{T014}", "{T015}"}),
         12 * kLotesPorMes},
        {"coluna: centros", kComandoColuna, coluna(9, {"{C001}", "{C002}", "{C014}", "{C022}"}), kCentros},
        {"lista de contas", kComandoLista, [this](JanelaModelo& j) { return RodaListaDeContas(j); }, kAnaliticas - 1},
    };
    Sessao como;
    Como(como);
    FechaParaEstacoes();
    teste::EstacaoEmProcesso segunda(como, true, {{'G', teste::SalvaNoDiarioENoPlano("1.01.0002")}});
    teste::EstacaoEmProcesso terceira(como, false, {{'A', teste::AbreEmpresaELeConta("1.01.0003")}});
    ASSERT_TRUE(segunda.Pronta());
    ASSERT_TRUE(terceira.Pronta());
    ASSERT_TRUE(ReabreDepoisDasEstacoes());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        JanelaModelo modelo = c.comando == kComandoColuna
                                  ? JanelaModelo{kComandoColuna, "Modelo Coluna - [", ModeloInternoColuna()}
                                  : JanelaModelo{kComandoLista, "Modelo Lista - ["};
        modelo.NivelAcesso = 1;
        int textos = 0, mandadas = 0;
        bool falhou = false, esperou = false;
        std::optional<std::string> gravacao, abertura;
        std::vector<std::string> esperadas;  // the texts at which a write of the journal waited
        gancho.aoAtualizar = [&](std::string_view texto) {
            if (falhou || textos++ % kTextosEntreEstacoes != 0) return;
            ++mandadas;
            segunda.Manda('G');
            terceira.Manda('A');
            gravacao = Resposta(segunda, kRespostaDaEstacao, esperou);
            abertura = terceira.Linha(kRespostaDaEstacao);
            // both stations idle again: a write that finds the files read waits for this run
            // alone (-1: given up)
            if (const int tentativas = teste::OutraEstacaoEscreveODiario(*sessao); tentativas != 0)
                esperadas.push_back(std::string(texto) + ": " + std::to_string(tentativas));
            falhou = esperou || gravacao != "1" || abertura != "1" || !esperadas.empty();
        };
        sessao->Conexao->LiberaLeituras();
        const long linhas = c.roda(modelo);
        gancho.aoAtualizar = {};
        sessao->Conexao->LiberaLeituras();
        EXPECT_GT(linhas, c.linhas);
        EXPECT_GE(mandadas, 1);
        EXPECT_FALSE(esperou) << "a save waited for this station's read at the " << mandadas << "th time";
        EXPECT_EQ(gravacao.value_or("(nada durante a execução)"), "1") << "at the " << mandadas << "th time";
        EXPECT_EQ(abertura.value_or("(nada durante a execução)"), "1") << "at the " << mandadas << "th time";
        EXPECT_EQ(esperadas, std::vector<std::string>{}) << "a write waited for the run's read";
        // what came only after the run, so that the next model starts with both stations idle
        bool depois = false;
        if (!gravacao) Resposta(segunda, milliseconds(15000), depois);
        if (!abertura) terceira.Linha(milliseconds(15000));
    }
}

}  // namespace
}  // namespace ledra
