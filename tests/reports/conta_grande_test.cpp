// The books that list an account day by day (ledger, account statement, cash book) on an account of
// a hundred thousand lines: a run that stops at the row limit reads no further than the day it
// stopped on, and another station's saves go in between two accounts of a run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "reports/Livros.h"
#include "reports/QuadroLivro.h"
#include "support/LivrosTeste.h"
#include "support/OutraEstacao.h"
#include "support/ProgressoComGancho.h"
#include "support/SaldosTeste.h"

namespace ledra {
namespace {

namespace lan = db::campos::Lancamentos;

constexpr long kLinhasBanco = 100000;

struct Livro {
    int id;
    std::shared_ptr<planilha::Pasta> (*modelo)();
    void (*construtor)(ShellRelatorio&, long&);
    const char* nome;
};
const Livro kLivros[] = {{112, ModeloInternoRazao, MontaRazao, "razão"},
                         {114, ModeloInternoExtrato, MontaExtrato, "extrato"},
                         {113, ModeloInternoLivroCaixa, MontaLivroCaixa, "livro caixa"}};

class ContaGrandeTeste : public teste::LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        Conta(10, "00010", "1.01", "Banco", "A", "D");
        Conta(20, "00020", "1.02", "Caixa", "A", "D", 500);
        Conta(30, "00030", "3.01", "Receitas", "A", "C");
        IncluiCapa(3, 1);
        Lanc(3, 10, 1, 10, 30, 250);  // the bank's one line of batch 1
        Lanc(3, 12, 1, 20, 30, 40);   // the cash's line
        // the bank: a year of posted lines of batch 0, every day of every month, in one write
        LinhasPostadas(
            kLinhasBanco, 10, 30, [](long i) { return 1 + static_cast<int>(i * 12 / kLinhasBanco); },
            [](long i) { return static_cast<double>(1 + i % 100); });
    }

    // The pages the session asks for while `f` runs.
    unsigned PaginasLidas(const std::function<void()>& f) {
        sessao->Conexao->LiberaLeituras();
        const unsigned antes = sessao->Conexao->PaginasLidas();
        f();
        return sessao->Conexao->PaginasLidas() - antes;
    }

    // Runs `roda` while the other station saves a posted line of 20/03 (batch 1, 5 into the cash)
    // at every pass of the run's event pump between the bank's read and the cash's, each in a write
    // of its own; what each save ended with ("" stored, else its failure).
    std::vector<std::string> GravaEntreAsContas(const std::function<void()>& roda) {
        std::vector<std::string> falhas;
        teste::OutraEstacao b(raiz, kEmpresa, kAno);
        if (!b.Aberta() || !AbreFonte(b.s, false)) return {"the other station did not open"};
        b.s.Conexao->LiberaLeituras();
        teste::ProgressoComGancho gancho;
        const auto lida = [&gancho](const std::string& conta) {
            for (const auto& p : gancho.passos)
                if (p.tipo == 'U' && p.texto.find(" " + conta) != std::string::npos) return true;
            return false;
        };
        gancho.aoBombear = [&] {
            // the run's pump passes come between accounts: an account whose progress was shown
            // has been read
            if (!lida("1.01") || lida("1.02")) return;
            try {
                db::Transacao t(*b.s.Conexao);
                const long r = IncluiLancamento(b.s, 3, 20, 1, 20, 30, 5);
                db::Tabela& l = *b.s.Fonte.TabLancamentos;
                l.Index("PrimaryKey");
                l.Seek("=", {db::Valor(r)});
                l.Edit();
                l.Define(lan::Contabilizado, db::Valor("S"));
                l.Update();
                t.Confirma();
                falhas.push_back("");
            } catch (const std::exception& e) {
                falhas.push_back(e.what());
            }
            b.s.Conexao->LiberaLeituras();
        };
        sessao->BarraProgresso = &gancho;
        roda();
        sessao->BarraProgresso = &progresso;
        return falhas;
    }

    // The other station's lines of 20/03 in the cash, taken away again; how many there were.
    int ApagaGravadas() {
        sessao->Conexao->LiberaLeituras();
        db::Tabela& l = *sessao->Fonte.TabLancamentos;
        l.Index("DebiMêsDia");
        int n = 0;
        l.Seek("=", {db::Valor(20L), db::Valor(3), db::Valor(20)});
        if (l.NoMatch()) return 0;
        while (!l.Eof() && l.Campo(lan::Debite).ComoLong() == 20) {
            ++n;
            l.Delete();
            l.MoveNext();
        }
        return n;
    }

    // The cells of rows r1 to r2 of the report sheet, one text per row.
    std::vector<std::string> Linhas(int r1, int r2) {
        std::vector<std::string> l;
        for (int r = r1; r <= r2; ++r) {
            std::string t;
            for (int c = 1; c <= 11; ++c) t += T(r, c) + "|";
            l.push_back(t);
        }
        return l;
    }
};

// With a row limit of 1,000 a run over the bank's year stops within January: it reads the days it
// listed, not the account's year, which is what every line of the account read whole costs.
TEST_F(ContaGrandeTeste, NoLimiteDeLinhasLeSoOsDiasListados) {
    // every line of the bank's year read, as the books read an account before
    const unsigned contaInteira = PaginasLidas([&] {
        apoio::CursorProprio c(sessao->Fonte.BancoLancamentos, lan::kCatalogo, "Lançamentos");
        EXPECT_EQ(LinhasDaConta(*c, 10, 1, 1, 1, 12, 31).size(), static_cast<size_t>(kLinhasBanco + 1));
    });
    sessao->MaxLinhasRelatorio = 1000;
    for (const Livro& livro : kLivros) {
        SCOPED_TRACE(livro.nome);
        const unsigned lidas = PaginasLidas([&] {
            Roda(livro.id, livro.modelo(), livro.construtor, [](ParametrosRelatorio& p) {
                Periodo(p, "01/01/2024", "31/12/2024");
                p.SelecaoContas = 3;
                p.ContaInicial = p.ContaFinal = "1.01";
            });
        });
        EXPECT_EQ(Mensagens(), std::vector<int>{65});
        EXPECT_EQ(mensagens.chamadas.back().texto,
                  "O relatório atingiu o limite de 1000 linhas: ele traz as linhas até esse limite.");
        EXPECT_EQ(linhas, 1000);
        EXPECT_LT(lidas * 20, contaInteira) << lidas << " pages against " << contaInteira;
    }
    // the LALUR of the bank, marked
    DefinePlano(10, db::campos::Plano::Selecionado, db::Valor("+"));
    const unsigned lidas = PaginasLidas([&] {
        Roda(115, ModeloInternoLalur(), MontaLalur, [](ParametrosRelatorio& p) { Periodo(p, "01/01/2024", "31/12/2024"); });
    });
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_LT(lidas * 20, contaInteira) << lidas << " pages against " << contaInteira;
}

// The withholding report by centres lists an account's lines split to a centre as far as the row
// limit too: every line of the bank split to 01.001.
TEST_F(ContaGrandeTeste, DirfNoLimiteLeSoAsLinhasListadas) {
    Sessao& s = *sessao;
    Esvazia(*s.Fonte.TabCentros);
    Esvazia(*s.Fonte.TabCentrosLancamento);
    Esvazia(*s.Fonte.TabCentrosCta);
    Esvazia(*s.Fonte.TabSaldosCentro);
    IncluiCentro("01.001");
    Insere(*s.Fonte.TabCentrosCta,
           {{db::campos::CentrosCta::Centro, db::Valor("01.001")}, {db::campos::CentrosCta::Codigo, db::Valor(10L)}});
    Insere(*s.Fonte.TabSaldosCentro, teste::LinhaSaldoCentros(10, "01.001"));
    {
        apoio::CursorProprio c(s.Fonte.BancoLancamentos, lan::kCatalogo, "Lançamentos");
        std::vector<long> registros;
        for (const LinhaDiario& l : LinhasDaConta(*c, 10, 1, 1, 1, 12, 31)) registros.push_back(l.registro);
        db::Transacao t(*s.Conexao);
        for (long r : registros)
            Insere(*s.Fonte.TabCentrosLancamento, {{db::campos::CentrosLan::Lancamento, db::Valor(r)},
                                                   {db::campos::CentrosLan::Lado, db::Valor("D")},
                                                   {db::campos::CentrosLan::Centro, db::Valor("01.001")},
                                                   {db::campos::CentrosLan::Valor, db::Valor(1.0)}});
        t.Confirma();
    }
    const unsigned contaInteira = PaginasLidas([&] {
        apoio::CursorProprio c(s.Fonte.BancoLancamentos, lan::kCatalogo, "Lançamentos");
        EXPECT_EQ(LinhasDaConta(*c, 10, 1, 1, 1, 12, 31).size(), static_cast<size_t>(kLinhasBanco + 1));
    });
    s.MaxLinhasRelatorio = 1000;
    const unsigned lidas = PaginasLidas([&] {
        Roda(127, ModeloInternoCcuDirf(), MontaCcuDirf, [](ParametrosRelatorio& p) { Periodo(p, "01/01/2024", "31/12/2024"); });
    });
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_GT(linhas, 900);
    EXPECT_LT(lidas * 20, contaInteira) << lidas << " pages against " << contaInteira;
}

// The other station saves a posted line into the cash, as it would every 300 ms, at the pass of the
// run's event pump between the bank and the cash (the moment is driven by the run, not by a
// clock). The bank is read for its year (in parts, with no pass of the pump between them; its
// batch-1 line is the one listed), then the run lets go of its reads: the save is stored, the bank
// is listed as it was, and the cash, read after the save, lists it.
TEST_F(ContaGrandeTeste, OutraEstacaoGravaEntreAsContas) {
    for (const Livro& livro : {kLivros[0], kLivros[2]}) {
        SCOPED_TRACE(livro.nome);
        const auto roda = [&] {
            Roda(livro.id, livro.modelo(), livro.construtor, [](ParametrosRelatorio& p) {
                Periodo(p, "01/01/2024", "31/12/2024");
                p.SelecaoContas = 3;
                p.ContaInicial = "1.01";
                p.ContaFinal = "1.02";
                p.SelecaoLotes = 3;
                p.LoteInicial = p.LoteFinal = 1;
            });
        };
        roda();
        ASSERT_TRUE(Mensagens().empty());
        // the bank's block: its heading(s), its batch-1 line and its closing rows, before the cash's
        int fimBanco = 2;
        while (T(fimBanco + 1, 4).find("1.02") == std::string::npos && T(fimBanco + 1, 6).find("1.02") == std::string::npos)
            ++fimBanco;
        ASSERT_LT(fimBanco, 12);
        const std::vector<std::string> banco = Linhas(2, fimBanco);

        const std::vector<std::string> falhas = GravaEntreAsContas(roda);
        EXPECT_EQ(falhas, std::vector<std::string>{""});
        EXPECT_TRUE(Mensagens().empty());
        EXPECT_EQ(Linhas(2, fimBanco), banco);
        // the cash lists the line saved before its read, with its amount of 5
        int salvas = 0;
        for (int r = fimBanco + 1; r <= linhas; ++r) salvas += N(r, livro.id == 112 ? 9 : 5) == 5 && T(r, 4).empty();
        EXPECT_EQ(salvas, 1);
        // every save stored
        EXPECT_EQ(ApagaGravadas(), static_cast<int>(falhas.size()));
    }
}

// The LALUR's marked accounts stand alone too: the other station's saves go in between them.
TEST_F(ContaGrandeTeste, LalurDeixaGravarEntreAsContas) {
    DefinePlano(10, db::campos::Plano::Selecionado, db::Valor("+"));
    DefinePlano(20, db::campos::Plano::Selecionado, db::Valor("+"));
    const std::vector<std::string> falhas = GravaEntreAsContas([&] {
        // the bank's days within the row limit
        Roda(115, ModeloInternoLalur(), MontaLalur, [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "10/03/2024"); });
    });
    EXPECT_EQ(falhas, std::vector<std::string>{""});
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_EQ(ApagaGravadas(), 1);
}

}  // namespace
}  // namespace ledra
