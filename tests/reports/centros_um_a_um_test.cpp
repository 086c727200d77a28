// The statements by centre that read balance rows (the twelve-month statement, the management
// report by centre, budget against actual) on eighty centres of fifteen accounts each: they hold the
// books only while they read one centre's figures (budget against actual: one account's with its
// centre rows), never while the sheet fills, so another station's save goes in between two parts
// of the run, and each part shows one state of the books, its sums agreeing with its rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Arredondamento.h"
#include "platform/workbook/Pasta.h"
#include "reports/Livros.h"
#include "support/EscritaOutraEstacao.h"
#include "support/EstacaoEmProcesso.h"
#include "support/LivrosTeste.h"
#include "support/ProgressoComGancho.h"
#include "support/SaldosTeste.h"

namespace ledra {
namespace {

namespace pl = db::campos::Plano;
namespace sc = db::campos::SaldoCentros;

using std::chrono::milliseconds;

constexpr int kCentros = 80;
constexpr int kContas = 120;          // accounts 100 to 219, "3.100" to "3.219"
constexpr int kCentrosPorConta = 10;  // account 100 + i in centres i, i + 1, ... i + 9 (modulo 80)
constexpr long kGrupo = 1;            // "3", the group's own account
// The save of the other station: 1,000 of March moved from 3.179 to 3.178 within centre 01.002
// (both accounts have a row there and come late in the chart), the group's row and the chart's
// rows moved with them, as a posting leaves them.
constexpr long kA = 178, kB = 179;
constexpr double kMovido = 1000;
const char* const kCentroMovido = "01.002";

std::string Centro(int c) {
    char t[16];
    std::snprintf(t, sizeof t, "01.%03d", c + 1);
    return t;
}
double Debito(int i, int j) { return 10 + i + j; }
double Credito(int i, int j) { return (i * j) % 7; }

// A statement as the tests run it, with the progress text that shows its first part written.
struct Relatorio {
    int id;
    std::shared_ptr<planilha::Pasta> (*modelo)();
    void (*construtor)(ShellRelatorio&, long&);
    const char* nome;
    const char* primeiraParte;
};
const Relatorio kDemonstra{129, ModeloInternoCcuDemonstra, MontaCcuDemonstra, "demonstrativo por centro",
                           "Enviando centros: 01.001"};
const Relatorio kGerencial{131, ModeloInternoCcuGerencial, MontaCcuGerencial, "gerencial por centro",
                           "Lendo centro de custo: 01.001"};
const Relatorio kPrevisto{141, ModeloInternoCcuPrevisao, MontaCcuPrevisao, "previsto e realizado",
                          "Enviando centros: Conta: 3.100"};

class CentrosUmAUmTeste : public teste::LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        Sessao& s = *sessao;
        db::Transacao t(*s.Conexao);
        Esvazia(*s.Fonte.TabCentros);
        Esvazia(*s.Fonte.TabSaldosCentro);
        for (int c = 0; c < kCentros; ++c) IncluiCentro(Centro(c));
        Conta(kGrupo, "00001", "3", "Despesas", "S", "D");
        DefinePlano(kGrupo, pl::FlagCentro, db::Valor("S"));
        std::map<int, std::pair<double, double>> grupo;  // by centre: debits, credits
        double grupoD = 0, grupoC = 0;
        for (int i = 0; i < kContas; ++i) {
            const long codigo = 100 + i;
            const std::string n = std::to_string(codigo);
            Conta(codigo, "00" + n, "3." + n, "Despesa " + n, "A", "D");
            DefinePlano(codigo, pl::FlagCentro, db::Valor("S"));
            double d = 0, c = 0;
            for (int j = 0; j < kCentrosPorConta; ++j) {
                const int centro = (i + j) % kCentros;
                Linha(codigo, Centro(centro), Debito(i, j), Credito(i, j));
                d += Debito(i, j);
                c += Credito(i, j);
                grupo[centro].first += Debito(i, j);
                grupo[centro].second += Credito(i, j);
            }
            Mes(codigo, 3, d, c);
            grupoD += d;
            grupoC += c;
        }
        for (const auto& [centro, dc] : grupo) Linha(kGrupo, Centro(centro), dc.first, dc.second);
        Mes(kGrupo, 3, grupoD, grupoC);
        t.Confirma();
        s.Conexao->LiberaLeituras();
        gancho.passos.clear();
        s.BarraProgresso = &gancho;
    }
    void TearDown() override {
        if (sessao) sessao->BarraProgresso = nullptr;
        LivrosTeste::TearDown();
    }

    void Linha(long conta, const std::string& centro, double debito, double credito) {
        auto linha = teste::LinhaSaldoCentros(conta, centro);
        for (auto& [campo, valor] : linha) {
            if (campo == db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito)) valor = db::Valor(debito);
            if (campo == db::PosicaoMesSaldoCentros(3, db::ColunaMes::Credito)) valor = db::Valor(credito);
        }
        Insere(*sessao->Fonte.TabSaldosCentro, linha);
    }

    void RodaRelatorio(const Relatorio& r) {
        Roda(r.id, r.modelo(), r.construtor, [](ParametrosRelatorio& p) { Periodo(p, "01/03/2024", "31/03/2024"); });
    }

    // The rows of the report's part that begins with a row whose column `coluna` holds `chave`, up
    // to the next such heading (a row with column 1 empty), headings included first.
    std::vector<int> Parte(int coluna, const std::string& chave) {
        std::vector<int> r;
        for (int l = 2; l <= linhas; ++l) {
            if (r.empty()) {
                if (T(l, coluna) == chave) r.push_back(l);
            } else if (T(l, 1).empty() == (T(r.front(), 1).empty())) {
                break;
            } else {
                r.push_back(l);
            }
        }
        return r;
    }
    // The row of account `conta` ("3.178") within `parte`, column `coluna`; 0 when absent.
    int LinhaDe(const std::vector<int>& parte, int coluna, const std::string& conta) {
        for (int l : parte)
            if (T(l, coluna) == conta) return l;
        return 0;
    }
    // Every cell of a part, columns 1 to 19, as text.
    std::vector<std::string> Celulas(const std::vector<int>& parte) {
        std::vector<std::string> r;
        for (int l : parte)
            for (int c = 1; c <= 19; ++c) {
                char n[64];
                std::snprintf(n, sizeof n, "%.4f", N(l, c));
                r.push_back(T(l, c) + "|" + n);
            }
        return r;
    }

    teste::ProgressoComGancho gancho;
};

// The save another station makes: the move of kMovido in one write.
teste::EstacaoEmProcesso::Acao MoveEntreContas() {
    return [](Sessao& s, ServicoMensagensRoteiro&) -> std::string {
        db::Transacao t(*s.Conexao, IniciaEscrita);
        db::Tabela& c = *s.Fonte.TabSaldosCentro;
        db::Tabela& p = *s.Fonte.TabPlano;
        c.Index("PrimaryKey");
        p.Index("PrimaryKey");
        const int debito = db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito);
        const int credito = db::PosicaoMesSaldoCentros(3, db::ColunaMes::Credito);
        const int debitoPlano = db::PosicaoMesPlano(3, db::ColunaMes::Debito);
        const int creditoPlano = db::PosicaoMesPlano(3, db::ColunaMes::Credito);
        const auto soma = [](db::Tabela& tab, int campo) {
            tab.Edit();
            tab.Define(campo, db::Valor(tab.Campo(campo).ComoDouble() + kMovido));
            tab.Update();
        };
        for (const auto& [conta, campos] : std::vector<std::pair<long, std::vector<int>>>{
                 {kA, {debito}}, {kB, {credito}}, {kGrupo, {debito, credito}}}) {
            c.Seek("=", {db::Valor(conta), db::Valor(kCentroMovido)});
            if (c.NoMatch()) return "0 sem a linha de " + std::to_string(conta);
            for (int campo : campos) soma(c, campo);
            p.Seek("=", {db::Valor(conta)});
            if (p.NoMatch()) return "0 sem a conta " + std::to_string(conta);
            for (int campo : campos) soma(p, campo == debito ? debitoPlano : creditoPlano);
        }
        t.Confirma();
        return "1";
    };
}

// Another station, a process of its own, saves the move as soon as the first part of the run was
// written: its save goes in at the pass of the event pump before the next part is read (it never
// waits a second, its waiting window never opens), and the part read after it shows the move
// whole, its sums agreeing with its rows: the twelve-month statement's centre 01.002 shows both
// accounts moved and the centre's result as before; the management report's group row, its
// accounts and their shares agree; budget against actual's accounts agree with their centre rows.
// The part read before it is as the run alone printed it.
TEST_F(CentrosUmAUmTeste, AGravacaoDeOutraEstacaoEntraEntreDuasPartes) {
    const Relatorio* relatorios[] = {&kDemonstra, &kGerencial, &kPrevisto};
    // each report alone first, as the parts to compare with
    std::map<int, std::vector<std::string>> antes, movidaAntes;
    const auto parteLida = [&](const Relatorio& r) {
        return r.id == kPrevisto.id ? Parte(2, "3.100") : Parte(4, "01.001");
    };
    const auto parteMovida = [&](const Relatorio& r) {
        return r.id == kPrevisto.id ? Parte(2, "3.178") : Parte(4, kCentroMovido);
    };
    for (const Relatorio* r : relatorios) {
        RodaRelatorio(*r);
        ASSERT_TRUE(Mensagens().empty()) << r->nome;
        antes[r->id] = Celulas(parteLida(*r));
        movidaAntes[r->id] = Celulas(parteMovida(*r));
        ASSERT_GT(antes[r->id].size(), 19u * 5) << r->nome;
    }

    Sessao como;
    como.PastaRaiz = sessao->PastaRaiz;
    como.PastaDados = sessao->PastaDados;
    como.PastaPrograma = sessao->PastaPrograma;
    como.FonteAtual = kEmpresa;
    como.AnoAtual = kAno;
    como.MesAtual = 3;
    como.DiasMesAtual = 31;
    como.MoedaAtual = 0;
    // nothing of this process open while the other station is forked
    FechaFonte(*sessao);
    FechaGeral(*sessao);
    sessao->Conexao.reset();
    teste::EstacaoEmProcesso outra(como, true, {{'M', MoveEntreContas()}});
    ASSERT_TRUE(outra.Pronta());
    ASSERT_TRUE(AbreGeral(*sessao, false) && AbreFonte(*sessao, false));
    LeEmpresa(*sessao);
    sessao->Conexao->LiberaLeituras();

    double movido = 0;  // what the saves moved so far
    for (const Relatorio* r : relatorios) {
        SCOPED_TRACE(r->nome);
        bool escrita = false, mandou = false, esperou = false, naExecucao = false;
        std::optional<std::string> gravacao;
        const auto ouve = [&](milliseconds espera) {
            const std::optional<std::string> l = outra.Linha(espera);
            if (l && *l == "W") esperou = true;
            else if (l) gravacao = l;
        };
        gancho.aoAtualizar = [&](std::string_view texto) { escrita = escrita || texto == r->primeiraParte; };
        gancho.aoBombear = [&] {
            if (!escrita || mandou) return;
            mandou = true;
            outra.Manda('M');
            // the save, waited for at this pass: it goes in now, or waits for this station's read
            for (int i = 0; i < 30 && !gravacao; ++i) ouve(milliseconds(100));
            naExecucao = gravacao.has_value();
        };
        RodaRelatorio(*r);
        gancho.aoAtualizar = {};
        gancho.aoBombear = {};
        sessao->Conexao->LiberaLeituras();
        ASSERT_TRUE(mandou);
        for (int i = 0; i < 20 && !gravacao; ++i) ouve(milliseconds(1000));
        EXPECT_EQ(gravacao.value_or("(nada)"), "1");
        movido += kMovido;
        EXPECT_TRUE(naExecucao) << "the save went in only once the run was over";
        EXPECT_FALSE(esperou) << "the save waited for this station's read";
        EXPECT_TRUE(Mensagens().empty());
        // the part read before the save, as alone
        EXPECT_EQ(Celulas(parteLida(*r)), antes[r->id]);
        const std::vector<int> parte = parteMovida(*r);
        ASSERT_FALSE(parte.empty());
        const std::vector<std::string>& sozinha = movidaAntes[r->id];
        ASSERT_EQ(Celulas(parte).size(), sozinha.size());
        // a cell of the part as the run alone printed it
        const auto antesDoMovido = [&](int linha, int coluna) {
            const std::string& celula = sozinha[static_cast<size_t>((linha - parte.front()) * 19 + coluna - 1)];
            return std::stod(celula.substr(celula.find('|') + 1));
        };
        if (r->id == kDemonstra.id) {
            // March is column 9: both accounts moved, the centre's result on its heading row as
            // before (both accounts are debit-natured), every other cell as alone
            const int a = LinhaDe(parte, 4, "3.178"), b = LinhaDe(parte, 4, "3.179");
            ASSERT_TRUE(a && b);
            EXPECT_NEAR(N(a, 9), antesDoMovido(a, 9) + movido, 0.005);
            EXPECT_NEAR(N(b, 9), antesDoMovido(b, 9) - movido, 0.005);
            double resultado = 0;
            for (int l : parte)
                if (l != parte.front()) resultado -= N(l, 9);
            EXPECT_NEAR(N(parte.front(), 9), resultado, 0.005);
            EXPECT_NEAR(N(parte.front(), 9), antesDoMovido(parte.front(), 9), 0.005);
            EXPECT_NEAR(N(parte.front(), 19), antesDoMovido(parte.front(), 19), 0.005);
        }
        if (r->id == kGerencial.id) {
            // the group's row and its accounts moved together; each share divides by the group's
            // closing as printed
            const int grupo = LinhaDe(parte, 4, "3"), a = LinhaDe(parte, 4, "3.178"), b = LinhaDe(parte, 4, "3.179");
            ASSERT_TRUE(grupo && a && b);
            EXPECT_NEAR(N(a, 7), antesDoMovido(a, 7) + movido, 0.005);
            EXPECT_NEAR(N(b, 9), antesDoMovido(b, 9) + movido, 0.005);
            double debitos = 0, creditos = 0;
            for (int l : parte) {
                if (T(l, 2) != "A") continue;
                debitos += N(l, 7);
                creditos += N(l, 9);
                EXPECT_NEAR(N(l, 8), N(l, 7) / N(grupo, 12) * 100, 1e-6) << T(l, 4);
                EXPECT_NEAR(N(l, 10), N(l, 9) / N(grupo, 12) * 100, 1e-6) << T(l, 4);
            }
            EXPECT_NEAR(debitos, N(grupo, 7), 0.005);
            EXPECT_NEAR(creditos, N(grupo, 9), 0.005);
        }
        if (r->id == kPrevisto.id) {
            // each account's row agrees with its centre rows, the move shown in both
            EXPECT_NEAR(N(parte.front(), 5), antesDoMovido(parte.front(), 5) + movido, 0.005);
            for (const char* conta : {"3.178", "3.179"}) {
                const std::vector<int> p = Parte(2, conta);
                ASSERT_FALSE(p.empty());
                double debitos = 0, creditos = 0;
                for (int l : p)
                    if (l != p.front()) debitos += N(l, 5), creditos += N(l, 6);
                EXPECT_NEAR(debitos, N(p.front(), 5), 0.005) << conta;
                EXPECT_NEAR(creditos, N(p.front(), 6), 0.005) << conta;
            }
        }
    }
}

// The run holds the books only while it reads one centre's figures (budget against actual: one
// account's with its centre rows), never while the sheet fills. Told by what the run does, so that
// the machine's load does not decide it: the most pages read between two let-gos against the pages
// the run read, and, as each part of the sheet begins (its first new progress text) and at every
// tenth part, another station's write of the journal goes in at once.
TEST_F(CentrosUmAUmTeste, ALeituraRetidaEUmaPequenaParteDaExecucao) {
    for (const Relatorio* r : {&kDemonstra, &kGerencial, &kPrevisto}) {
        SCOPED_TRACE(r->nome);
        std::string ultimo;
        int partes = 0;
        std::vector<std::string> esperadas;  // the texts at which the write waited (-1: given up)
        gancho.aoAtualizar = [&](std::string_view texto) {
            if (texto == ultimo) return;
            ultimo = texto;
            if (partes++ % 10 != 0) return;
            if (const int tentativas = teste::OutraEstacaoEscreveODiario(*sessao); tentativas != 0)
                esperadas.push_back(std::string(texto) + ": " + std::to_string(tentativas));
        };
        sessao->Conexao->LiberaLeituras();
        sessao->Conexao->ZeraLeituraRetida();
        const unsigned antes = sessao->Conexao->PaginasLidas();
        RodaRelatorio(*r);
        const unsigned retidas = sessao->Conexao->MaiorLeituraRetida();
        const unsigned lidas = sessao->Conexao->PaginasLidas() - antes;
        gancho.aoAtualizar = {};
        ASSERT_TRUE(Mensagens().empty());
        ASSERT_GT(linhas, 400);
        EXPECT_LT(retidas * 10, lidas) << "held " << retidas << " pages of the " << lidas << " read";
        EXPECT_GE(partes, kCentros / 2);
        EXPECT_EQ(esperadas, std::vector<std::string>{}) << "a write waited for the run's read";
    }
}

}  // namespace
}  // namespace ledra
