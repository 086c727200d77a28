// Books that read much of the journal, on the demo's books with hundreds of centres (every analytic
// account kept by centre has a balance row for each) and December's closing: they read in parts,
// letting go of the books between two parts, and print what they printed when each was one read.
// The ledger by account and centre reads each line's split rows once whatever the number of
// centres, an account's read the most it reads before it lets go; the journal reads a day at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/CamposTabelas.h"
#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "shell/TiposModelo.h"
#include "support/EscritaOutraEstacao.h"
#include "support/LeituraMedida.h"
#include "support/LivrosTeste.h"
#include "support/ProgressoComGancho.h"
#include "support/SessaoDemoTeste.h"

namespace ledra {
namespace {

namespace lan = db::campos::Lancamentos;
namespace pl = db::campos::Plano;
namespace sc = db::campos::SaldoCentros;

constexpr const char* kComissoes = "4.2.3.01.0001";

class LivrosEmPartes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        demo_ = new teste::SessaoDemo(12, 30000, 300);
        // December's closing: the result accounts' credits, split by centre as their debits were
        ASSERT_TRUE(demo_->ApuraExercicio());
    }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    static teste::SessaoDemo* demo_;

    Sessao& s = demo_->S();
    // The run's event pump, with another window's handler acting at its passes.
    teste::ProgressoComGancho progresso;
    std::unique_ptr<JanelaModelo> janela;
    long linhas = -1;

    void SetUp() override {
        s.BarraProgresso = &progresso;
        s.MaxLinhasRelatorio = 32000;
        demo_->mensagens.Limpa();
    }
    void TearDown() override {
        s.BarraProgresso = nullptr;
        s.Conexao->LiberaLeituras();
    }

    // The centre ledger of the demo year with `ajusta` on its parameters (every account and
    // centre, the whole year, every option off by default).
    void Roda(const std::function<void(ParametrosRelatorio&)>& ajusta) {
        Roda(128, ModeloInternoCcuRazao(), MontaCcuRazao, ajusta);
    }
    // Report `id` with its built-in model and builder, the same way.
    void Roda(int id, std::shared_ptr<planilha::Pasta> modelo, void (*construtor)(ShellRelatorio&, long&),
              const std::function<void(ParametrosRelatorio&)>& ajusta) {
        janela = std::make_unique<JanelaModelo>(id, TituloJanelaModelo(id), std::move(modelo));
        teste::AcoesParametros acoes;
        ShellRelatorio shell(s, *janela, *TipoJanelaRelatorioDe(id), acoes);
        const std::string ano = std::to_string(demo_->Ano());
        acoes.parametros = [&] {
            ParametrosRelatorio& p = s.ParametrosRelatorio;
            p.OpcoesRelatorio.fill(0);
            p.SelecaoContas = 1;
            p.SelecaoLotes = 1;
            p.SelecaoCentros = 1;
            p.DataInicial = "01/01/" + ano;
            p.DataFinal = "31/12/" + ano;
            p.DataAcumulado = "01/01/" + ano;
            ajusta(p);
            p.SerialInicial = DataSerial(p.DataInicial);
            p.SerialFinal = DataSerial(p.DataFinal);
            s.Confirmado = true;
        };
        ASSERT_TRUE(shell.Carrega());
        shell.Ativa();
        shell.MontaRelatorio = [this, construtor](ShellRelatorio& sh, long& l) {
            construtor(sh, l);
            linhas = l;
        };
        s.Conexao->LiberaLeituras();
        shell.ExecutaRelatorio();
    }

    // Every cell of the report's rows, as text and number, folded into one number; and the sums
    // of the debit, credit and balance columns.
    struct Resumo {
        std::uint64_t impressao = 1469598103934665603ull;
        double debitos = 0, creditos = 0, saldos = 0;
    };
    Resumo Resume() {
        Resumo r;
        planilha::Pasta& g = janela->Grade();
        for (int l = 1; l <= linhas; ++l)
            for (int c = 1; c <= 11; ++c) {
                char numero[64];
                std::snprintf(numero, sizeof numero, "%.6f", g.NumberSRC(2, l, c));
                const std::string celula = std::to_string(l) + ":" + std::to_string(c) + ":" + g.TextSRC(2, l, c) + "|" + numero;
                for (unsigned char ch : celula) {
                    r.impressao ^= ch;
                    r.impressao *= 1099511628211ull;
                }
            }
        for (int l = 2; l <= linhas; ++l) {
            r.debitos += g.NumberSRC(2, l, 9);
            r.creditos += g.NumberSRC(2, l, 10);
            r.saldos += g.NumberSRC(2, l, 11);
        }
        return r;
    }

    // The balance rows of the account numbered `conta` (its centres).
    long CentrosDaConta(const std::string& conta) {
        db::Tabela& t = *s.Fonte.TabPlano;
        t.Index("Conta");
        t.Seek("=", {db::Valor(conta)});
        EXPECT_FALSE(t.NoMatch()) << conta;
        if (t.NoMatch()) return 0;
        const long long codigo = t.Campo(pl::Codigo).ComoLong();
        db::Tabela& c = *s.Fonte.TabSaldosCentro;
        c.Index("PrimaryKey");
        c.Seek(">=", {db::Valor(codigo)});
        long n = 0;
        for (; !c.NoMatch() && !c.Eof() && c.Campo(sc::Codigo).ComoLong() == codigo; c.MoveNext()) ++n;
        s.Conexao->LiberaLeituras();
        return n;
    }

    // The pages the ledger of the whole year asks for, on account `conta` (every account when
    // empty) and centre `centro` (every centre when empty); `retida` takes the most it asked for
    // between two let-gos of its reads.
    unsigned Paginas(const std::string& conta, const std::string& centro) {
        return teste::PaginasDaLeitura(
            *s.Conexao, [&] { Roda([&](ParametrosRelatorio& p) { teste::EscolheContaECentro(p, conta, centro); }); }, retida);
    }
    unsigned retida = 0;
};
teste::SessaoDemo* LivrosEmPartes::demo_ = nullptr;

// What the ledger printed on these books before each line's split rows were read once per account
// (they were looked up once per centre): the rows, the fold of every cell and the sums of the
// debit, credit and balance columns, for the whole year, a period from a day after the 1st with
// the centre totals and the blank row before each centre, one account from mid-December, and the
// whole year stopped at a row limit.
TEST_F(LivrosEmPartes, LinhasETotaisComoAntes) {
    struct Caso {
        const char* nome;
        const char* inicio;
        const char* fim;
        bool umaConta;
        long limite;
        std::function<void(ParametrosRelatorio&)> opcoes;
        long linhas;
        unsigned long long impressao;
        double debitos, creditos, saldos;
    };
    const std::string ano = std::to_string(demo_->Ano());
    const Caso casos[] = {
        {"ano", "01/01/", "31/12/", false, 32000, [](ParametrosRelatorio&) {}, 9297, 16892160866304955066ull,
         8966891.46, 8966891.46, 98688668.95},
        {"desde 10/03", "10/03/", "31/12/", false, 32000,
         [](ParametrosRelatorio& p) { p.OpcoesRelatorio[37] = p.OpcoesRelatorio[17] = p.OpcoesRelatorio[5] = 1; }, 12287,
         14306746273976290202ull, 10897756.44, 13450337.19, 96546320.73},
        {"comissões desde 15/12", "15/12/", "31/12/", true, 32000,
         [](ParametrosRelatorio& p) { p.OpcoesRelatorio[37] = 1; }, 735, 14753165850620797786ull, 45311.46, 1149360.39,
         771542.04},
        {"ano até o limite", "01/01/", "31/12/", false, 500, [](ParametrosRelatorio&) {}, 500, 13007850007971231299ull,
         817937.22, 816688.98, 21525196.08},
    };
    for (const Caso& c : casos) {
        s.MaxLinhasRelatorio = c.limite;
        Roda([&](ParametrosRelatorio& p) {
            p.DataInicial = c.inicio + ano;
            p.DataFinal = c.fim + ano;
            if (c.umaConta) {
                p.SelecaoContas = 3;
                p.ContaInicial = p.ContaFinal = kComissoes;
            }
            c.opcoes(p);
        });
        const Resumo r = Resume();
        EXPECT_EQ(linhas, c.linhas) << c.nome;
        EXPECT_EQ(r.impressao, c.impressao) << c.nome;
        EXPECT_NEAR(r.debitos, c.debitos, 0.005) << c.nome;
        EXPECT_NEAR(r.creditos, c.creditos, 0.005) << c.nome;
        EXPECT_NEAR(r.saldos, c.saldos, 0.005) << c.nome;
    }
}

// Each line's split rows are read once, whatever the number of centres: the ledger of the
// commissions account (hundreds of lines, a balance row for each of its hundreds of centres) asks
// for as many pages with every centre as with one, but for the centres' balance rows (a page or
// two each). Looked up once per centre, the lines' split rows were read as many times as the
// account has centres.
TEST_F(LivrosEmPartes, AsDivisoesDeCadaLinhaSaoLidasUmaVez) {
    const long centros = CentrosDaConta(kComissoes);
    ASSERT_GT(centros, 200);
    const unsigned umCentro = Paginas(kComissoes, "01.001");
    ASSERT_GT(linhas, 2);
    const unsigned todos = Paginas(kComissoes, "");
    ASSERT_GT(linhas, centros);
    EXPECT_LT(todos, umCentro + 2 * static_cast<unsigned>(centros)) << umCentro;
}

// An account is read whole from one state of the books, and its centres are written from what was
// read: the most the run reads before it lets go of the books (so the most another station's save
// waits for it) is that account's lines and their split rows once, not their lines times its
// centres.
TEST_F(LivrosEmPartes, NaoRetemALeituraMaisQueAContaComUmCentro) {
    const long centros = CentrosDaConta(kComissoes);
    const unsigned umCentro = Paginas(kComissoes, "01.001");
    Paginas(kComissoes, "");
    EXPECT_LT(retida, umCentro + 2 * static_cast<unsigned>(centros)) << umCentro;
    // the whole year, every account: many such parts, none a quarter of the run
    const unsigned ano = Paginas("", "");
    EXPECT_LT(retida, ano / 4) << ano;
}

// The centres of an account are written one by one with the event pump's pass between two of them,
// and what a pass read (another window's handler reading the books) is let go before the next
// centre: at the pass after one that read, another station's write goes in at once.
TEST_F(LivrosEmPartes, ORazaoPorCentroCedeEntreDoisCentros) {
    int passe = 0, depoisDaLeitura = -2;
    progresso.aoBombear = [&] {
        const bool enviando = std::any_of(progresso.passos.begin(), progresso.passos.end(), [](const auto& p) {
            return p.tipo == 'U' && p.texto.rfind("Enviando centros", 0) == 0;
        });
        if (!enviando) return;
        ++passe;
        if (passe == 2) {
            s.Fonte.TabLancamentos->Vazia();  // a handler's read of the journal
        } else if (passe == 3) {
            depoisDaLeitura = teste::OutraEstacaoEscreveODiario(s);
        }
    };
    Roda([&](ParametrosRelatorio& p) {
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = kComissoes;
    });
    progresso.aoBombear = {};
    EXPECT_GT(linhas, 300);
    EXPECT_GE(passe, 3);
    EXPECT_EQ(depoisDaLeitura, 0);
}

// What the journal printed on these books when it read its period in one walk: the year up to a
// row limit with the day totals, ten days of March with the sums accumulated from January, and the
// second half of December (after the closing) with the sums accumulated from a day of February.
// The year stops at an entry's end, the entry whose two lines would reach the limit row not begun:
// its closing line's debits equal its credits.
TEST_F(LivrosEmPartes, ODiarioComoAntes) {
    struct Caso {
        const char* nome;
        const char* acumulado;
        const char* inicio;
        const char* fim;
        std::function<void(ParametrosRelatorio&)> opcoes;
        long linhas;
        unsigned long long impressao;
        double debitos, creditos;
    };
    const std::string ano = std::to_string(demo_->Ano());
    const Caso casos[] = {
        {"ano", "01/01/", "01/01/", "31/12/", [](ParametrosRelatorio& p) { p.OpcoesRelatorio[36] = 1; }, 16383,
         18324315398448345227ull, 335616272.37, 335616272.37},
        {"março", "01/01/", "10/03/", "20/03/", [](ParametrosRelatorio&) {}, 1751, 4163833471417737913ull, 178227509.92,
         178227509.92},
        {"dezembro", "05/02/", "15/12/", "31/12/", [](ParametrosRelatorio& p) { p.OpcoesRelatorio[36] = 1; }, 2080,
         17642490705223583313ull, 1224421177.61, 1224421177.61},
    };
    s.MaxLinhasRelatorio = 32000;
    for (const Caso& c : casos) {
        Roda(111, ModeloInternoDiario(), MontaDiario, [&](ParametrosRelatorio& p) {
            p.DataAcumulado = c.acumulado + ano;
            p.DataInicial = c.inicio + ano;
            p.DataFinal = c.fim + ano;
            c.opcoes(p);
        });
        const Resumo r = Resume();
        EXPECT_EQ(linhas, c.linhas) << c.nome;
        EXPECT_EQ(r.impressao, c.impressao) << c.nome;
        EXPECT_NEAR(r.debitos, c.debitos, 0.005) << c.nome;
        EXPECT_NEAR(r.creditos, c.creditos, 0.005) << c.nome;
    }
}

// The journal lets go of its reads between two days, each day read whole: the most it reads before
// it lets go (so the most another station's save waits for it) is a small share of what it reads,
// over the year's period as over the days it sums before its period (the walked days of February
// and of December before the 15th; the months between them taken from the chart's columns).
TEST_F(LivrosEmPartes, ODiarioLeUmDiaDeCadaVez) {
    const std::string ano = std::to_string(demo_->Ano());
    s.MaxLinhasRelatorio = 32000;
    for (const auto& [acumulado, inicio] : {std::pair{"01/01/", "01/01/"}, std::pair{"05/02/", "15/12/"}}) {
        const unsigned lidas = teste::PaginasDaLeitura(*s.Conexao, [&] {
            Roda(111, ModeloInternoDiario(), MontaDiario, [&](ParametrosRelatorio& p) {
                p.DataAcumulado = acumulado + ano;
                p.DataInicial = inicio + ano;
            });
        }, retida);
        EXPECT_GT(linhas, 1000) << inicio;
        EXPECT_LT(retida, lidas / 20) << inicio << " " << lidas;
    }
}

// The analytic listing chooses the year's entries and lists them a part at a time, each entry
// standing alone; like every book it ends holding no read: another station's write goes in at once.
TEST_F(LivrosEmPartes, OAnaliticoLeEmPartesETerminaSemLeitura) {
    s.MaxLinhasRelatorio = 32000;
    const unsigned lidas = teste::PaginasDaLeitura(
        *s.Conexao, [&] { Roda(121, ModeloInternoAnalitico(), MontaAnalitico, [](ParametrosRelatorio&) {}); }, retida);
    EXPECT_GT(linhas, 10000);
    EXPECT_LT(retida, lidas / 10) << lidas;
    EXPECT_EQ(teste::OutraEstacaoEscreveODiario(s), 0);
}

// The analytic listing writes a part's lines holding no read: at entries told in the middle of a
// part and at its ends, another station's write of the journal goes in at once.
TEST_F(LivrosEmPartes, OAnaliticoEscreveAsLinhasSemLeitura) {
    s.MaxLinhasRelatorio = 32000;
    int textos = 0, vezes = 0;
    std::vector<std::string> esperadas;
    progresso.aoAtualizar = [&](std::string_view texto) {
        if (++textos % 250 != 1) return;
        ++vezes;
        if (const int tentativas = teste::OutraEstacaoEscreveODiario(s); tentativas != 0)
            esperadas.push_back(std::string(texto) + ": " + std::to_string(tentativas));
    };
    Roda(121, ModeloInternoAnalitico(), MontaAnalitico, [](ParametrosRelatorio&) {});
    progresso.aoAtualizar = {};
    EXPECT_GT(linhas, 10000);
    EXPECT_GT(vezes, 20);
    EXPECT_EQ(esperadas, std::vector<std::string>{});
}

// A view of the report sheet told of each new row the run writes. A run writes with screen
// updating off, which tells a view nothing: the test turns it on once the run has begun.
class LinhasEscritas : public planilha::ObservadorPasta {
public:
    std::function<void(int)> aoEscrever;
    void CelulasAlteradas(int folha, const planilha::Faixa& f) override {
        if (folha != kFolhaRelatorio || f.r2 <= ultima_) return;
        ultima_ = f.r2;
        if (aoEscrever) aoEscrever(ultima_);
    }

private:
    int ultima_ = 1;
};

// The books that walk the journal write what they read holding no read of the books: another
// station saving the journal at the run's texts and at every so many rows it writes goes in at
// once, and the most the run reads before it lets go is a small share of what it reads over the
// year. Both told by what the run does, not by a clock, so that a busy machine does not decide them.
TEST_F(LivrosEmPartes, OsLivrosEscrevemAsLinhasSemLeitura) {
    struct Livro {
        const char* nome;
        int id;
        std::shared_ptr<planilha::Pasta> (*modelo)();
        void (*construtor)(ShellRelatorio&, long&);
        int cada;  // a save at every so many texts
    };
    const Livro livros[] = {
        {"diário", 111, ModeloInternoDiario, MontaDiario, 10},
        {"razão", 112, ModeloInternoRazao, MontaRazao, 1},
        {"livro caixa", 113, ModeloInternoLivroCaixa, MontaLivroCaixa, 1},
        {"extrato", 114, ModeloInternoExtrato, MontaExtrato, 1},
        {"razão por centro", 128, ModeloInternoCcuRazao, MontaCcuRazao, 2},
    };
    constexpr int kLinhasEntreGravacoes = 500;
    s.MaxLinhasRelatorio = 32000;
    for (const Livro& l : livros) {
        SCOPED_TRACE(l.nome);
        int textos = 0, vezes = 0, linhasGravadas = 0;
        std::string ultimo;
        std::vector<std::string> esperadas;
        const auto grava = [&](const std::string& onde) {
            ++vezes;
            if (const int tentativas = teste::OutraEstacaoEscreveODiario(s); tentativas != 0)
                esperadas.push_back(onde + ": " + std::to_string(tentativas));
        };
        LinhasEscritas vista;
        vista.aoEscrever = [&](int linha) {
            if (linha % kLinhasEntreGravacoes != 0) return;
            ++linhasGravadas;
            grava("linha " + std::to_string(linha));
        };
        progresso.aoAtualizar = [&](std::string_view texto) {
            planilha::Pasta& g = janela->Grade();
            g.AdicionaObservador(&vista);
            g.SetRepaint(true);
            if (texto == ultimo) return;
            ultimo = texto;
            if (textos++ % l.cada == 0) grava(std::string(texto));
        };
        const unsigned lidas =
            teste::PaginasDaLeitura(*s.Conexao, [&] { Roda(l.id, l.modelo(), l.construtor, [](ParametrosRelatorio&) {}); }, retida);
        progresso.aoAtualizar = {};
        janela->Grade().RemoveObservador(&vista);
        EXPECT_GT(linhas, 9000);
        EXPECT_GE(vezes, 3);
        EXPECT_GE(linhasGravadas, linhas / kLinhasEntreGravacoes - 1);
        EXPECT_EQ(esperadas, std::vector<std::string>{});
        EXPECT_LT(retida * 10, lidas) << "held " << retida << " pages of the " << lidas << " read";
    }
}

// A company that dates a month's movement on its last day: the demo year with every entry of
// December dated 31/12 (about two thousand entries on one day).
class DiaGrande : public LivrosEmPartes {
protected:
    static void SetUpTestSuite() {
        demo_ = new teste::SessaoDemo(12, 48000);
        Sessao& s = demo_->S();
        db::Tabela& t = *s.Fonte.TabLancamentos;
        db::Transacao escrita(*s.Conexao);
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            if (t.Campo(lan::Mes).ComoLong() == 12 && t.Campo(lan::Dia).ComoLong() != 31) {
                t.Edit();
                t.Define(lan::Dia, db::Valor(31));
                t.Update();
            }
        escrita.Confirma();
        s.Conexao->LiberaLeituras();
    }

    // The journal of 30/11 and 31/12 with the day totals, stopped at `limite` rows: the most pages
    // it read between two let-gos.
    unsigned Diario(long limite) {
        const std::string ano = std::to_string(demo_->Ano());
        s.MaxLinhasRelatorio = limite;
        teste::PaginasDaLeitura(*s.Conexao, [&] {
            Roda(111, ModeloInternoDiario(), MontaDiario, [&](ParametrosRelatorio& p) {
                p.DataAcumulado = p.DataInicial = "30/11/" + ano;
                p.OpcoesRelatorio[36] = 1;
            });
        }, retida);
        return retida;
    }

    // The account with the most lines on 31/12.
    std::string ContaMaisMovimentada() {
        std::map<long long, long> linhas;
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("MêsDiaLote");
        t.Seek(">=", {db::Valor(12), db::Valor(31)});
        for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
            ++linhas[t.Campo(lan::Debite).ComoLong()];
            ++linhas[t.Campo(lan::Credite).ComoLong()];
        }
        const auto maior = std::max_element(linhas.begin(), linhas.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
        db::Tabela& plano = *s.Fonte.TabPlano;
        plano.Index("PrimaryKey");
        plano.Seek("=", {db::Valor(maior->first)});
        const std::string conta = plano.NoMatch() ? "" : plano.Campo(pl::Conta).ComoTexto();
        s.Conexao->LiberaLeituras();
        return conta;
    }
};

// The journal of a large day stopped by its row limit reads of the day no more than the sheet
// takes, with the entry that meets the limit: the most it reads before it lets go (what another
// station's save waits for) grows with the limit, not with the day, and it prints what it printed
// when it read the day whole (the day before with its total, then the large day up to the entry
// whose lines would reach the limit row, the closing line on the last row).
TEST_F(DiaGrande, ODiarioNoLimiteLeDoDiaSoOQueCabe) {
    const unsigned dia = Diario(32000);
    ASSERT_GT(linhas, 4000);
    struct Caso {
        long limite;
        long linhas;
        unsigned long long impressao;
        double debitos, creditos;
    };
    const Caso casos[] = {
        {200, 200, 4767823609717973342ull, 17691668.74, 17691668.74},
        {1000, 999, 9324406619971925691ull, 36579764.21, 36579764.21},
    };
    unsigned retidas[2] = {};
    for (size_t i = 0; i < 2; ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.limite);
        retidas[i] = Diario(c.limite);
        const Resumo r = Resume();
        EXPECT_EQ(linhas, c.linhas);
        EXPECT_EQ(r.impressao, c.impressao);
        EXPECT_NEAR(r.debitos, c.debitos, 0.005);
        EXPECT_NEAR(r.creditos, c.creditos, 0.005);
    }
    // a sixth of the day's rows at most (with what every run reads: the chart, the day before)
    EXPECT_LT(retidas[1] * 4, dia) << retidas[1];
    EXPECT_LT(retidas[0], retidas[1]);
}

// The books of an account stopped by the row limit on its large day read the day only as far as
// they print it, with the line that meets the limit, when they list its lines as the walk meets
// them (the cash book, the ledger and the statement by index); over the year, each part they read
// ends with that line (listed by batch, with that line's day); and they print what they printed
// when they read whole days up to a part of lines.
TEST_F(DiaGrande, OsLivrosDaContaNoLimiteLeemDoDiaSoOQueImprimem) {
    const std::string conta = ContaMaisMovimentada();
    ASSERT_FALSE(conta.empty());
    struct Livro {
        const char* nome;
        int id;
        std::shared_ptr<planilha::Pasta> (*modelo)();
        void (*construtor)(ShellRelatorio&, long&);
        bool porIndice;
        bool cortaODia;  // listed by batch, a day's order is known only once it is read whole
        long linhas;
        unsigned long long impressao, impressaoDoAno;
    };
    const Livro livros[] = {
        {"livro caixa", 113, ModeloInternoLivroCaixa, MontaLivroCaixa, false, true, 60, 13948262396975647757ull, 3019360974386671347ull},
        {"razão por índice", 112, ModeloInternoRazao, MontaRazao, true, true, 60, 2773535164515333690ull, 14584977948283987183ull},
        {"razão por lote", 112, ModeloInternoRazao, MontaRazao, false, false, 60, 2773535164515333690ull, 1041517419356490532ull},
        {"extrato por índice", 114, ModeloInternoExtrato, MontaExtrato, true, true, 60, 14440792509871199946ull, 4335869693669131141ull},
    };
    const std::string ano = std::to_string(demo_->Ano());
    for (const Livro& l : livros) {
        SCOPED_TRACE(l.nome);
        const auto lidas = [&](long limite, const char* inicio = "01/12/") {
            s.MaxLinhasRelatorio = limite;
            return teste::PaginasDaLeitura(*s.Conexao, [&] {
                Roda(l.id, l.modelo(), l.construtor, [&](ParametrosRelatorio& p) {
                    teste::EscolheContaECentro(p, conta, "");
                    p.DataInicial = inicio + ano;
                    p.OpcoesRelatorio[49] = l.porIndice ? 1 : 0;
                });
            }, retida);
        };
        const unsigned dia = lidas(32000);
        ASSERT_GT(linhas, 300) << conta;
        const unsigned noLimite = lidas(60);
        EXPECT_EQ(linhas, l.linhas);
        EXPECT_EQ(Resume().impressao, l.impressao);
        // sixty of the day's three hundred lines, with what every run reads (the chart, the balances)
        if (l.cortaODia) {
            EXPECT_LT(noLimite * 2, dia) << noLimite;
        }
        // the year from January, days of a few lines each: the part read ends with the line that
        // meets the limit too
        const unsigned noAno = lidas(60, "01/01/");
        EXPECT_EQ(linhas, l.linhas);
        EXPECT_EQ(Resume().impressao, l.impressaoDoAno);
        EXPECT_LT(noAno * 2, dia) << noAno;
    }
}

}  // namespace
}  // namespace ledra
