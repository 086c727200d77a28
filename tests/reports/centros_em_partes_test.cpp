// The books that walk an account's lines or a centre's split rows, on an account of a few thousand
// lines and one of tens of thousands, every line split between two centres: they read in parts,
// letting go of the books between two parts, so that the most they read before they let go (what
// another station's save may wait for) is a part, whatever the account's or the centre's size;
// they read no further than the rows they print, and print what they printed when each account or
// centre was one read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Arredondamento.h"
#include "platform/workbook/Pasta.h"
#include "reports/Livros.h"
#include "support/EscritaOutraEstacao.h"
#include "support/EstacaoEmProcesso.h"
#include "support/LivrosTeste.h"
#include "support/LeituraMedida.h"
#include "support/OutraEstacao.h"
#include "support/ProgressoComGancho.h"
#include "support/SaldosTeste.h"

namespace ledra {
namespace {

namespace lan = db::campos::Lancamentos;
namespace cl = db::campos::CentrosLan;
namespace sc = db::campos::SaldoCentros;

using std::chrono::milliseconds;

constexpr long kPequena = 3000;   // lines of account 10, "3.01", split to 01.001 and 01.002
constexpr long kGrande = 30000;   // lines of account 20, "3.02", split to 02.001 and 02.002

// A book as the tests run it.
struct Livro {
    int id;
    std::shared_ptr<planilha::Pasta> (*modelo)();
    void (*construtor)(ShellRelatorio&, long&);
    const char* nome;
};
const Livro kRazaoCentros{128, ModeloInternoCcuRazao, MontaCcuRazao, "razão por centro"};
const Livro kLancamentosCentros{132, ModeloInternoCcuLancamento, MontaCcuLancamento, "lançamentos por centro"};
const Livro kResultadoCentros{119, ModeloInternoCcuResultado, MontaCcuResultado, "resultado por centro"};
const Livro kDirfCentros{127, ModeloInternoCcuDirf, MontaCcuDirf, "informe por centro"};
const Livro kRazao{112, ModeloInternoRazao, MontaRazao, "razão"};
const Livro kLalur{115, ModeloInternoLalur, MontaLalur, "lalur"};

class CentrosEmPartesTeste : public teste::LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        Sessao& s = *sessao;
        Esvazia(*s.Fonte.TabCentros);
        Esvazia(*s.Fonte.TabCentrosLancamento);
        Esvazia(*s.Fonte.TabCentrosCta);
        Esvazia(*s.Fonte.TabSaldosCentro);
        Conta(10, "00010", "3.01", "Comissões", "A", "D", 500);
        Conta(20, "00020", "3.02", "Fretes", "A", "D", 1200);
        Conta(30, "00030", "2.01", "Fornecedores", "A", "C", 3000);
        for (long conta : {10L, 20L}) DefinePlano(conta, db::campos::Plano::FlagCentro, db::Valor("S"));
        for (const char* centro : {"01", "01.001", "01.002", "02", "02.001", "02.002"}) IncluiCentro(centro);
        const struct {
            long conta;
            const char* centro;
            double abertura;
        } saldos[] = {{10, "01.001", 300}, {10, "01.002", 200}, {20, "02.001", 700}, {20, "02.002", 500}};
        for (const auto& c : saldos) {
            auto linha = teste::LinhaSaldoCentros(c.conta, c.centro);
            linha[sc::SaldoInicial].second = db::Valor(c.abertura);
            Insere(*s.Fonte.TabSaldosCentro, linha);
            // the withholding report walks the accounts related to a centre
            Insere(*s.Fonte.TabCentrosCta,
                   {{db::campos::CentrosCta::Centro, db::Valor(c.centro)}, {db::campos::CentrosCta::Codigo, db::Valor(c.conta)}});
        }
        {
            db::Transacao t(*s.Conexao);
            Linhas(10, kPequena, "01.001", "01.002");
            Linhas(20, kGrande, "02.001", "02.002");
            t.Confirma();
        }
        s.Conexao->LiberaLeituras();
        s.MaxLinhasRelatorio = 16384;
        gancho.passos.clear();
        s.BarraProgresso = &gancho;
    }
    void TearDown() override {
        sessao->BarraProgresso = nullptr;
        LivrosTeste::TearDown();
    }

    // `n` lines of account `conta` through the year (line i on month 1 + i*12/n, a day of its own
    // turn, batch i % 3), most of them posted, every tenth on the account's credit side; each line's
    // side on the account split 60/40 between the two centres.
    void Linhas(long conta, long n, const char* centroA, const char* centroB) {
        db::Tabela& l = *sessao->Fonte.TabLancamentos;
        for (long i = 0; i < n; ++i) {
            const bool credito = i % 10 == 9;
            const double valor = Arredondado(10 + static_cast<double>(i % 97) * 1.37, 2);
            Insere(l, {{lan::Mes, db::Valor(1 + static_cast<int>(i * 12 / n))},
                       {lan::Dia, db::Valor(1 + static_cast<int>(i * 7 % 28))},
                       {lan::Lote, db::Valor(static_cast<int>(i % 3))},
                       {lan::Documento, db::Valor("D" + std::to_string(i))},
                       {lan::DebCred, db::Valor("A")},
                       {lan::Debite, db::Valor(credito ? 30L : conta)},
                       {lan::CentroDebi, db::Valor(credito ? "N" : "S")},
                       {lan::HstDebi1, db::Valor("Linha " + std::to_string(i))},
                       {lan::Credite, db::Valor(credito ? conta : 30L)},
                       {lan::CentroCred, db::Valor(credito ? "S" : "N")},
                       {lan::HstCred1, db::Valor("Estorno " + std::to_string(i))},
                       {lan::Valor, db::Valor(valor)},
                       {lan::Contabilizado, db::Valor(i % 50 == 7 ? "N" : "S")},
                       {lan::Deletado, db::Valor("N")},
                       {lan::Participante, db::Valor(0)}});
            const long registro = static_cast<long>(l.UltimoContador());
            const double a = Arredondado(valor * 0.6, 2);
            for (const auto& [centro, parte] : {std::pair{centroA, a}, std::pair{centroB, Arredondado(valor - a, 2)}})
                Insere(*sessao->Fonte.TabCentrosLancamento, {{cl::Lancamento, db::Valor(registro)},
                                                             {cl::Lado, db::Valor(credito ? "C" : "D")},
                                                             {cl::Centro, db::Valor(centro)},
                                                             {cl::Valor, db::Valor(parte)}});
        }
    }

    // Runs `livro` from `inicio` to the end of the year, on account `conta` and centre `centro`
    // (every one when empty), after `ajusta`.
    void RodaLivro(const Livro& livro, const std::string& conta, const std::string& centro,
                   const std::string& inicio = "01/01/2024",
                   const std::function<void(ParametrosRelatorio&)>& ajusta = {}) {
        Roda(livro.id, livro.modelo(), livro.construtor, [&](ParametrosRelatorio& p) {
            Periodo(p, inicio, "31/12/2024");
            p.DataAcumulado = "01/01/2024";
            p.SelecaoCentros = 1;
            p.GrupoMarcado.fill(1);
            teste::EscolheContaECentro(p, conta, centro);
            if (ajusta) ajusta(p);
        });
    }

    // The LALUR's accounts are the marked ones: only the account numbered `conta`.
    void Marca(const std::string& conta) {
        DefinePlano(10, db::campos::Plano::Selecionado, db::Valor(conta == "3.01" ? "+" : ""));
        DefinePlano(20, db::campos::Plano::Selecionado, db::Valor(conta == "3.02" ? "+" : ""));
        sessao->Conexao->LiberaLeituras();
    }

    // The pages a run asks for; `retida` takes the most it asked for between two let-gos.
    unsigned Paginas(const std::function<void()>& roda) { return teste::PaginasDaLeitura(*sessao->Conexao, roda, retida); }

    // Every cell of the report's rows (columns 1 to 12), as text and number, folded into one number.
    std::uint64_t Impressao() {
        std::uint64_t r = 1469598103934665603ull;
        for (int l = 1; l <= linhas; ++l)
            for (int c = 1; c <= 12; ++c) {
                char numero[64];
                std::snprintf(numero, sizeof numero, "%.6f", N(l, c));
                const std::string celula = std::to_string(l) + ":" + std::to_string(c) + ":" + T(l, c) + "|" + numero;
                for (unsigned char ch : celula) {
                    r ^= ch;
                    r *= 1099511628211ull;
                }
            }
        return r;
    }
    // The sum of column `c` over the report's rows.
    double Soma(int c) {
        double t = 0;
        for (int l = 2; l <= linhas; ++l) t += N(l, c);
        return t;
    }

    teste::ProgressoComGancho gancho;
    bool lendo = false;
    unsigned retida = 0;
};

// Each book on the account (or the centre) of a few thousand lines, then on the one of tens of
// thousands (printed up to the report sheet's rows): the most it reads before it lets go of the
// books is a part of the walk, as large on the one as on the other, and a small share of what it
// reads. Read whole, the larger account held ten times as much.
TEST_F(CentrosEmPartesTeste, OQueSeLeEntreDuasCessoesNaoCresceComAConta) {
    struct Caso {
        const Livro& livro;
        const char* contaPequena;
        const char* centroPequeno;
        const char* contaGrande;
        const char* centroGrande;
    };
    const Caso casos[] = {
        {kRazaoCentros, "3.01", "", "3.02", ""},
        {kLancamentosCentros, "", "01.001", "", "02.001"},
        {kResultadoCentros, "", "01.001", "", "02.001"},
        {kDirfCentros, "", "01.001", "", "02.001"},
        {kRazao, "3.01", "", "3.02", ""},
        {kLalur, "3.01", "", "3.02", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.livro.nome);
        Marca(c.contaPequena);
        Paginas([&] { RodaLivro(c.livro, c.contaPequena, c.centroPequeno); });
        EXPECT_TRUE(Mensagens().empty());
        EXPECT_GT(linhas, kPequena / 2);
        const unsigned pequena = retida;
        Marca(c.contaGrande);
        const unsigned lidas = Paginas([&] { RodaLivro(c.livro, c.contaGrande, c.centroGrande); });
        EXPECT_EQ(Mensagens(), std::vector<int>{65});
        EXPECT_GT(linhas, 16000);
        EXPECT_LT(retida, 2 * pequena) << "a few thousand lines: " << pequena;
        EXPECT_LT(retida * 8, lidas) << lidas;
    }
}

// The ledger by account and centre with a row limit reads no further than the rows it prints: the
// larger account's first centre fills 300 rows within its first days.
TEST_F(CentrosEmPartesTeste, ORazaoPorCentroNoLimiteLeSoOQueImprime) {
    const unsigned inteira = Paginas([&] { RodaLivro(kRazaoCentros, "3.02", ""); });
    sessao->MaxLinhasRelatorio = 300;
    const unsigned lidas = Paginas([&] { RodaLivro(kRazaoCentros, "3.02", ""); });
    EXPECT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(linhas, 300);
    EXPECT_LT(lidas * 10, inteira) << lidas;
}

// What the books printed on these books when each account or centre was one read: the rows, the
// fold of every cell and the sums of the amount columns; the ledger by centre for the year, from a
// day after the 1st with the centre totals and the blank row before each centre, and stopped at a
// row limit within the first account and within the second.
TEST_F(CentrosEmPartesTeste, ImprimemOQueImprimiamNumaLeitura) {
    struct Caso {
        const char* nome;
        const Livro& livro;
        const char* conta;
        const char* centro;
        const char* inicio;
        long limite;
        std::function<void(ParametrosRelatorio&)> opcoes;
        long linhas;
        std::uint64_t impressao;
        double coluna9, coluna10, coluna11;
    };
    const auto totais = [](ParametrosRelatorio& p) { p.OpcoesRelatorio[37] = p.OpcoesRelatorio[17] = 1; };
    const auto totaisDoDia = [](ParametrosRelatorio& p) { p.OpcoesRelatorio[36] = 1; };
    const Caso casos[] = {
        {"razão por centro, a conta menor, o ano", kRazaoCentros, "3.01", "", "01/01/2024", 16384,
         [](ParametrosRelatorio&) {}, 5885, 11611599074188473574ull, 398856.52, 45480.66, 261378692.59},
        {"razão por centro, desde 10/03, limite na segunda conta", kRazaoCentros, "", "", "10/03/2024", 16384, totais,
         16384, 9594761205178852060ull, 956347.54, 106134.83, 3231616924.60},
        {"razão por centro, limite na primeira conta", kRazaoCentros, "", "", "01/01/2024", 2000, totais, 2000,
         7147954915513885522ull, 80825.15, 9022.16, 72328447.83},
        {"lançamentos por centro", kLancamentosCentros, "", "01.001", "10/03/2024", 16384, totaisDoDia, 2367,
         16045942655735363802ull, 0, 285274.53, 32568.36},
        {"razão", kRazao, "3.01", "", "10/03/2024", 16384, totaisDoDia, 2367, 16756996950983171304ull, 475457.85,
         54280.47, 185279911.02},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sessao->MaxLinhasRelatorio = c.limite;
        RodaLivro(c.livro, c.conta, c.centro, c.inicio, c.opcoes);
        EXPECT_EQ(linhas, c.linhas);
        EXPECT_EQ(Impressao(), c.impressao);
        EXPECT_NEAR(Soma(9), c.coluna9, 0.005);
        EXPECT_NEAR(Soma(10), c.coluna10, 0.005);
        EXPECT_NEAR(Soma(11), c.coluna11, 0.005);
    }
}

// Once an account is read, its centres are written holding no read of the books: at the first
// progress of the writing, another station's write goes in at once.
TEST_F(CentrosEmPartesTeste, ORazaoPorCentroEscreveOsCentrosSemLeitura) {
    int depois = -2;
    gancho.aoAtualizar = [&](std::string_view texto) {
        if (depois == -2 && texto == "Enviando centros: Conta: 3.01") depois = teste::OutraEstacaoEscreveODiario(*sessao);
    };
    RodaLivro(kRazaoCentros, "3.01", "");
    gancho.aoAtualizar = {};
    EXPECT_GT(linhas, kPequena);
    EXPECT_EQ(depois, 0);
}

// Another station moves an entry the read has met (the smaller account's first line of the period,
// in January) to the 28th of December while the read goes on, its split rows written again (as a card's save
// writes them): its save goes in at a pass between two parts, and the read meets the entry again
// further along. The books print it once, where they first met it: under each of its two centres
// in the ledger by centre, once in its centre's entries.
TEST_F(CentrosEmPartesTeste, UmLancamentoMovidoDuranteALeituraSaiUmaVez) {
    struct Caso {
        const Livro& livro;
        const char* conta;
        const char* centro;
        int colunaRegistro;
        int vezes;
    };
    const Caso casos[] = {{kRazaoCentros, "3.01", "", 5, 2}, {kLancamentosCentros, "", "01.001", 6, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.livro.nome);
        // the first line of the period, the one of the case before being gone to December
        long movido = 0;
        {
            db::Tabela& t = *sessao->Fonte.TabLancamentos;
            t.Index("DebiMêsDia");
            t.Seek(">=", {db::Valor(10L), db::Valor(1), db::Valor(2)});
            ASSERT_FALSE(t.NoMatch());
            movido = static_cast<long>(t.Campo(lan::Registro).ComoLong());
            ASSERT_EQ(t.Campo(lan::Mes).ComoLong(), 1);
            ASSERT_EQ(t.Campo(lan::Contabilizado).ComoTexto(), "S");
            sessao->Conexao->LiberaLeituras();
        }
        std::string falha = "the other station did not save";
        teste::OutraEstacao b(raiz, kEmpresa, kAno);
        ASSERT_TRUE(b.Aberta() && AbreFonte(b.s, false));
        b.s.Conexao->LiberaLeituras();
        bool moveu = false;
        gancho.aoBombear = [&] {
            if (moveu || !lendo) return;
            moveu = true;
            try {
                db::Transacao t(*b.s.Conexao);
                db::Tabela& l = *b.s.Fonte.TabLancamentos;
                l.Index("PrimaryKey");
                l.Seek("=", {db::Valor(movido)});
                l.Edit();
                l.Define(lan::Mes, db::Valor(12));
                l.Define(lan::Dia, db::Valor(28));
                l.Update();
                db::Tabela& d = *b.s.Fonte.TabCentrosLancamento;
                d.Index("PrimaryKey");
                std::vector<std::vector<db::Valor>> linhas;
                for (d.Seek(">=", {db::Valor(movido)}); !d.NoMatch() && !d.Eof() && d.Campo(cl::Lancamento).ComoLong() == movido;) {
                    linhas.push_back({d.Campo(cl::Lado), d.Campo(cl::Centro), d.Campo(cl::Valor)});
                    d.Delete();
                    d.Seek(">=", {db::Valor(movido)});
                }
                for (const auto& v : linhas)
                    Insere(d, {{cl::Lancamento, db::Valor(movido)}, {cl::Lado, v[0]}, {cl::Centro, v[1]}, {cl::Valor, v[2]}});
                t.Confirma();
                falha.clear();
            } catch (const std::exception& e) {
                falha = e.what();
            }
            b.s.Conexao->LiberaLeituras();
        };
        // the read begins with the account's or the centre's progress
        lendo = false;
        gancho.aoAtualizar = [&](std::string_view texto) {
            lendo = lendo || texto.rfind("Enviando lançamentos para o relatório", 0) == 0 ||
                    texto.rfind("Definindo saldo: Conta", 0) == 0;
        };
        RodaLivro(c.livro, c.conta, c.centro, "02/01/2024");
        gancho.aoAtualizar = {};
        gancho.aoBombear = {};
        EXPECT_TRUE(moveu);
        EXPECT_EQ(falha, "");
        EXPECT_TRUE(Mensagens().empty());
        int vezes = 0;
        for (int l = 2; l <= linhas; ++l) vezes += N(l, c.colunaRegistro) == static_cast<double>(movido);
        EXPECT_EQ(vezes, c.vezes);
    }
}

// Three stations as processes: this one prints the larger account's ledger by centre, and its
// larger centre's entries, its event pump slow between two parts (as a window's painting is); as
// the read begins, a second station saves into the chart and the journal and a third opens the
// company and reads an account. Both go through while the read goes on: the save never waits a
// second (its waiting window never opens), the opening is never refused.
TEST_F(CentrosEmPartesTeste, OutrasEstacoesGravamEAbremDuranteALeitura) {
    Sessao como;
    como.PastaRaiz = sessao->PastaRaiz;
    como.PastaDados = sessao->PastaDados;
    como.PastaPrograma = sessao->PastaPrograma;
    como.FonteAtual = kEmpresa;
    como.AnoAtual = kAno;
    como.MesAtual = 3;
    como.DiasMesAtual = 31;
    como.MoedaAtual = 0;
    // nothing of this process open while the other stations are forked
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    teste::EstacaoEmProcesso segunda(como, true, {{'G', teste::SalvaNoDiarioENoPlano("2.01")}});
    teste::EstacaoEmProcesso terceira(como, false, {{'A', teste::AbreEmpresaELeConta("3.02")}});
    ASSERT_TRUE(segunda.Pronta());
    ASSERT_TRUE(terceira.Pronta());
    ASSERT_TRUE(AbreGeral(*sessao, false) && AbreFonte(*sessao, false));
    LeEmpresa(*sessao);
    sessao->Conexao->LiberaLeituras();

    struct Caso {
        const Livro& livro;
        const char* conta;
        const char* centro;
        const char* inicio;  // the progress as the read begins
    };
    const Caso casos[] = {{kRazaoCentros, "3.02", "", "Definindo saldo: Conta: 3.02"},
                          {kLancamentosCentros, "", "02.001", "Enviando lançamentos para o relatório: Centro: 02.001"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.livro.nome);
        bool mandou = false, esperou = false, naLeitura = false;
        std::optional<std::string> gravacao, leitura;
        const auto ouve = [&](milliseconds espera) {
            if (!gravacao) {
                const std::optional<std::string> l = segunda.Linha(espera);
                if (l && *l == "W") esperou = true;
                else gravacao = l;
            }
            if (!leitura) leitura = terceira.Linha(espera);
        };
        bool lida = false;  // the read is over: the centres written, or the run ended
        gancho.aoAtualizar = [&](std::string_view texto) {
            lida = lida || texto.rfind("Enviando centros", 0) == 0;
            if (mandou || texto != c.inicio) return;
            mandou = true;
            segunda.Manda('G');
            terceira.Manda('A');
        };
        gancho.aoFechar = [&] { lida = true; };
        gancho.aoBombear = [&] {
            if (!mandou || lida || naLeitura) return;
            ouve(milliseconds(1));
            naLeitura = gravacao && leitura;
            if (!naLeitura) std::this_thread::sleep_for(milliseconds(30));
        };
        RodaLivro(c.livro, c.conta, c.centro, "10/03/2024");
        gancho.aoAtualizar = {};
        gancho.aoBombear = {};
        gancho.aoFechar = {};
        sessao->Conexao->LiberaLeituras();
        ASSERT_TRUE(mandou);
        EXPECT_GT(linhas, 16000);
        for (int i = 0; i < 4 && (!gravacao || !leitura); ++i) ouve(milliseconds(5000));
        EXPECT_TRUE(naLeitura) << "the other stations went through only once the read was over";
        EXPECT_FALSE(esperou) << "the save waited for this station's read";
        EXPECT_EQ(gravacao.value_or("(nada)"), "1");
        EXPECT_EQ(leitura.value_or("(nada)"), "1");
    }
}

}  // namespace
}  // namespace ledra
