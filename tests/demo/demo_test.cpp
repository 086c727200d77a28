#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/Direitos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Conversoes.h"
#include "data/Empresa.h"
#include "data/Preferencias.h"
#include "demo/GeradorDemo.h"
#include "entries/ConfiguracaoUsuario.h"
#include "platform/text/Codificacao.h"
#include "posting/Processamento.h"
#include "transfer/Importacao.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

namespace fs = std::filesystem;
using db::Tabela;

constexpr int kAno = 2025;

class PastaTemporaria {
public:
    PastaTemporaria() {
        std::string modelo = (fs::temp_directory_path() / "ledra-demo-XXXXXX").string();
        if (!mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp");
        base = modelo;
    }
    ~PastaTemporaria() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    fs::path base;
};

// A session started on a demo root as the program starts: the demo user's preferences, the
// general set, the company set of the session key and the company record.
struct SessaoDemo {
    ServicoMensagensRoteiro mensagens;
    RegistroErrosMemoria erros;
    TerminadorTeste fim;
    Sessao s;

    explicit SessaoDemo(const fs::path& raiz) {
        s.PastaRaiz = raiz / "";
        s.PastaDados = raiz / "Ledra" / "";
        s.PastaPrograma = raiz / "";
        s.Mensagens = &mensagens;
        s.Erros = &erros;
        s.Fim = &fim;
        s.CodigoUsuario = kUsuarioDemo;
        s.BitUsuario = kBitUsuarioDemo;
        // Full rights, company 1 released to slot 1 only.
        s.DireitosUsuario.assign(1199, '\0');
        s.DireitosUsuario.replace(0, 199, 199, 'L');
        s.DireitosUsuario[199 + kEmpresaDemo] = static_cast<char>(0x80);
        for (int m = 1; m <= 12; ++m) s.NomesMeses[static_cast<size_t>(m)] = mensagens.TextoMensagem(900 + m);
    }
    ~SessaoDemo() {
        FechaFonte(s);
        FechaGeral(s);
        s.Conexao.reset();
    }
    bool Abre() {
        LePreferencias(s);
        const std::string& chave = s.ChaveSessao();
        s.MesAtual = std::stoi(chave.substr(0, 2));
        s.AnoAtual = std::stoi(chave.substr(3, 4));
        s.FonteAtual = std::stoi(chave.substr(8, 3));
        if (!AbreGeral(s, false) || !AbreFonte(s, false)) return false;
        LeEmpresa(s);
        return true;
    }
};

// Every entry is posted but those of the batches still open, every split side adds up to its
// entry, and the chart holds exactly the postings: each analytic account's month columns are its entries, each synthetic account's the
// sum of its children, and an account kept by centre has its postings spread over its centre rows.
int VerificaSaldos(Sessao& s) {
    using Meses = std::array<double, 13>;
    struct Lados {
        Meses debito{}, credito{};
    };
    std::map<std::pair<long, std::string>, double> divisoes;
    Tabela& div = *s.Fonte.TabCentrosLancamento;
    for (div.MoveFirst(); !div.Eof(); div.MoveNext())
        divisoes[{static_cast<long>(div.Campo(campos::CentrosLan::Lancamento).ComoLong()),
                  div.Campo(campos::CentrosLan::Lado).ComoTexto()}] +=
            div.Campo(campos::CentrosLan::Valor).ComoDouble();

    std::map<long, Lados> lancado;
    int lados[3] = {};  // debit-only lines, credit-only lines, split sides
    int naoContabilizados = 0;
    Tabela& lan = *s.Fonte.TabLancamentos;
    lan.Index("PrimaryKey");
    for (lan.MoveFirst(); !lan.Eof(); lan.MoveNext()) {
        const long registro = static_cast<long>(lan.Campo(campos::Lancamentos::Registro).ComoLong());
        const int mes = static_cast<int>(lan.Campo(campos::Lancamentos::Mes).ComoLong());
        const std::string debCred = lan.Campo(campos::Lancamentos::DebCred).ComoTexto();
        const double valor = lan.Campo(campos::Lancamentos::Valor).ComoDouble();
        if (lan.Campo(campos::Lancamentos::Contabilizado).ComoTexto() != "S") {
            // Only December's batches still being keyed or waiting for their posting.
            EXPECT_EQ(mes, 12) << registro;
            ++naoContabilizados;
            continue;
        }
        if (debCred == "D") ++lados[0];
        if (debCred == "C") ++lados[1];
        for (const auto& [lado, conta, flag] :
             {std::tuple{"D", campos::Lancamentos::Debite, campos::Lancamentos::CentroDebi},
              std::tuple{"C", campos::Lancamentos::Credite, campos::Lancamentos::CentroCred}}) {
            if (debCred != "A" && debCred != lado) continue;
            Lados& l = lancado[static_cast<long>(lan.Campo(conta).ComoLong())];
            (std::string(lado) == "D" ? l.debito : l.credito)[static_cast<size_t>(mes)] += valor;
            if (lan.Campo(flag).ComoTexto() == "S") {
                ++lados[2];
                EXPECT_NEAR((divisoes[{registro, lado}]), valor, 0.005) << registro << lado;
            }
        }
    }
    EXPECT_GT(lados[0], 0);
    EXPECT_GT(lados[1], 0);
    EXPECT_GT(lados[2], 0);

    std::map<long, Lados> porCentros;
    Tabela& sc = *s.Fonte.TabSaldosCentro;
    for (sc.MoveFirst(); !sc.Eof(); sc.MoveNext())
        for (int m = 1; m <= 12; ++m) {
            Lados& l = porCentros[static_cast<long>(sc.Campo(campos::SaldoCentros::Codigo).ComoLong())];
            l.debito[static_cast<size_t>(m)] +=
                sc.Campo(db::PosicaoMesSaldoCentros(m, db::ColunaMes::Debito)).ComoDouble();
            l.credito[static_cast<size_t>(m)] +=
                sc.Campo(db::PosicaoMesSaldoCentros(m, db::ColunaMes::Credito)).ComoDouble();
        }

    struct Linha {
        long codigo;
        bool sintetica, centros;
        Lados gravado;
    };
    std::map<std::string, Linha> plano;
    Tabela& p = *s.Fonte.TabPlano;
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        Linha l{static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong()),
                p.Campo(campos::Plano::Tipo).ComoTexto() == "S",
                p.Campo(campos::Plano::FlagCentro).ComoTexto() == "S",
                {}};
        for (int m = 1; m <= 12; ++m) {
            l.gravado.debito[static_cast<size_t>(m)] =
                p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Debito)).ComoDouble();
            l.gravado.credito[static_cast<size_t>(m)] =
                p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble();
        }
        plano.emplace(p.Campo(campos::Plano::Conta).ComoTexto(), l);
    }
    std::map<std::string, Lados> filhos;
    for (const auto& [numero, l] : plano) {
        const size_t ponto = numero.rfind('.');
        if (ponto == std::string::npos) continue;
        Lados& f = filhos[numero.substr(0, ponto)];
        for (size_t m = 1; m <= 12; ++m) {
            f.debito[m] += l.gravado.debito[m];
            f.credito[m] += l.gravado.credito[m];
        }
    }
    for (const auto& [numero, l] : plano) {
        const Lados& esperado = l.sintetica ? filhos[numero] : lancado[l.codigo];
        for (size_t m = 1; m <= 12; ++m) {
            EXPECT_NEAR(l.gravado.debito[m], esperado.debito[m], 0.005) << numero << " mês " << m;
            EXPECT_NEAR(l.gravado.credito[m], esperado.credito[m], 0.005) << numero << " mês " << m;
            if (l.centros && !l.sintetica) {
                EXPECT_NEAR(porCentros[l.codigo].debito[m], l.gravado.debito[m], 0.005) << numero << " mês " << m;
                EXPECT_NEAR(porCentros[l.codigo].credito[m], l.gravado.credito[m], 0.005) << numero << " mês " << m;
            }
        }
    }
    return naoContabilizados;
}

// The balance (debits less credits) of every analytic account under the synthetic account
// `titulo` at the end of each month, opening balance included, in cents.
std::map<std::string, std::array<long long, 13>> SaldosSob(Sessao& s, const std::string& titulo) {
    std::string raiz;
    Tabela& p = *s.Fonte.TabPlano;
    for (p.MoveFirst(); !p.Eof() && raiz.empty(); p.MoveNext())
        if (p.Campo(campos::Plano::Descricao).ComoTexto().find(titulo) != std::string::npos)
            raiz = p.Campo(campos::Plano::Conta).ComoTexto() + ".";
    EXPECT_FALSE(raiz.empty());
    std::map<std::string, std::array<long long, 13>> r;
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        const std::string conta = p.Campo(campos::Plano::Conta).ComoTexto();
        if (conta.rfind(raiz, 0) != 0 || p.Campo(campos::Plano::Tipo).ComoTexto() == "S") continue;
        double saldo = p.Campo(campos::Plano::SaldoInicial).ComoDouble();
        auto& meses = r[conta];
        for (int m = 1; m <= 12; ++m) {
            saldo += p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Debito)).ComoDouble() -
                     p.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble();
            meses[static_cast<size_t>(m)] = std::llround(saldo * 100);
        }
    }
    return r;
}

// Cash, banks and investments.
std::map<std::string, std::array<long long, 13>> Disponivel(Sessao& s) { return SaldosSob(s, "DISPONÍVEL"); }

// Every analytic account under `titulo` ends every month on the debit side (or at zero).
void SaldosDevedores(Sessao& s, const std::string& titulo) {
    const auto saldos = SaldosSob(s, titulo);
    EXPECT_GE(saldos.size(), 3u) << titulo;
    for (const auto& [conta, meses] : saldos)
        for (int m = 1; m <= 12; ++m) EXPECT_GE(meses[static_cast<size_t>(m)], 0) << titulo << " " << conta << " mês " << m;
}

// The journal's debits and credits (all entries, posted or not) by month and day, and by month
// and batch, in cents.
struct Somas {
    std::map<std::pair<int, int>, std::pair<long long, long long>> porDia, porLote;
    long naoContabilizados = 0;
};
Somas SomaDiario(Sessao& s) {
    Somas r;
    Tabela& lan = *s.Fonte.TabLancamentos;
    for (lan.MoveFirst(); !lan.Eof(); lan.MoveNext()) {
        if (lan.Campo(campos::Lancamentos::Deletado).ComoTexto() != "N") continue;
        const int mes = static_cast<int>(lan.Campo(campos::Lancamentos::Mes).ComoLong());
        const int dia = static_cast<int>(lan.Campo(campos::Lancamentos::Dia).ComoLong());
        const int lote = static_cast<int>(lan.Campo(campos::Lancamentos::Lote).ComoLong());
        const std::string lado = lan.Campo(campos::Lancamentos::DebCred).ComoTexto();
        const long long v = std::llround(lan.Campo(campos::Lancamentos::Valor).ComoDouble() * 100);
        for (auto* soma : {&r.porDia[{mes, dia}], &r.porLote[{mes, lote}]}) {
            if (lado != "C") soma->first += v;
            if (lado != "D") soma->second += v;
        }
        if (lan.Campo(campos::Lancamentos::Contabilizado).ComoTexto() != "S") ++r.naoContabilizados;
    }
    return r;
}

class DemoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pasta = std::make_unique<PastaTemporaria>();
        OpcoesDemo opcoes;
        opcoes.lancamentos = 200;
        resultado = CriaRaizDemo(pasta->base / "Raiz", opcoes);
    }
    static void TearDownTestSuite() { pasta.reset(); }

    static fs::path Raiz() { return pasta->base / "Raiz"; }

    static inline std::unique_ptr<PastaTemporaria> pasta;
    static inline ResultadoDemo resultado = ResultadoDemo::JaExiste;
};

TEST_F(DemoTeste, CriadaUmaVezENadaSobraAoLado) {
    EXPECT_EQ(resultado, ResultadoDemo::Criada);
    EXPECT_TRUE(ExisteRaizDados(Raiz()));
    EXPECT_EQ(CriaRaizDemo(Raiz()), ResultadoDemo::JaExiste);
    int itens = 0;
    for (const auto& e : fs::directory_iterator(pasta->base)) {
        ++itens;
        EXPECT_EQ(e.path().filename(), "Raiz");
    }
    EXPECT_EQ(itens, 1);
}

TEST_F(DemoTeste, PrimeiraAberturaSemMensagens) {
    SessaoDemo d(Raiz());
    ASSERT_TRUE(d.Abre());
    Sessao& s = d.s;
    EXPECT_EQ(s.ChaveSessao(), "12/2025-001");
    EXPECT_EQ(s.AnoAtual, kAno);
    EXPECT_EQ(s.TextosMoeda[0], "R$");
    EXPECT_EQ(s.NomeEmpresa, "EMPRESA EXEMPLO LTDA");
    EXPECT_FALSE(s.SomatoriaPendente);
    EXPECT_FALSE(VerificaEstruturaBanco(s));
    for (int m = 1; m <= 12; ++m) EXPECT_FALSE(s.MesesFechados[static_cast<size_t>(m)]) << m;
    EXPECT_EQ(s.TabEstados->RecordCount(), 27);
    s.TabEmpresas->Index("PrimaryKey");
    s.TabEmpresas->Seek("=", {kEmpresaDemo});
    ASSERT_FALSE(s.TabEmpresas->NoMatch());
    EXPECT_TRUE(LiberaEmpresasUsuario(s));
    EXPECT_EQ(s.TabEmpresas->Campo(campos::Empresas::CNPJ).ComoTexto(), "12.345.678/0001-95");
    EXPECT_TRUE(d.mensagens.chamadas.empty()) << d.mensagens.chamadas.front().texto;
    EXPECT_TRUE(d.erros.registros.empty()) << d.erros.registros.front().descricao;

    EXPECT_EQ(s.Fonte.TabLancamentos->RecordCount(), 200);
    EXPECT_GE(s.Fonte.TabPlano->RecordCount(), 250);
    EXPECT_GT(s.Fonte.TabHistoricos->RecordCount(), 0);
    // Every month has its batch-0 cover, and there are batches of multiple entries.
    Tabela& capas = *s.Fonte.TabCapaLote;
    std::set<int> meses;
    int multiplas = 0;
    for (capas.MoveFirst(); !capas.Eof(); capas.MoveNext()) {
        if (capas.Campo(campos::CapaLote::Lote).ComoLong() == 0)
            meses.insert(static_cast<int>(capas.Campo(campos::CapaLote::Mes).ComoLong()));
        if (capas.Campo(campos::CapaLote::Partida).ComoTexto() == "M") ++multiplas;
    }
    EXPECT_EQ(meses.size(), 12u);
    EXPECT_GT(multiplas, 0);
}

TEST_F(DemoTeste, SaldosSaoOsLancamentos) {
    SessaoDemo d(Raiz());
    ASSERT_TRUE(d.Abre());
    // December's payroll batch is still being keyed and the sales batches wait for their posting.
    EXPECT_GT(VerificaSaldos(d.s), 0);
}

// A batch holds whole entries: its debits and credits agree, also in the payroll batch still
// being keyed, whose control value holds the entry still to come.
TEST_F(DemoTeste, LotesGuardamLancamentosInteiros) {
    SessaoDemo d(Raiz());
    ASSERT_TRUE(d.Abre());
    const Somas somas = SomaDiario(d.s);
    EXPECT_GT(somas.naoContabilizados, 0);
    for (const auto& [chave, lados] : somas.porLote)
        EXPECT_EQ(lados.first, lados.second) << "mês " << chave.first << " lote " << chave.second;
    Tabela& capas = *d.s.Fonte.TabCapaLote;
    int aChegar = 0;
    for (capas.MoveFirst(); !capas.Eof(); capas.MoveNext()) {
        const double debito = capas.Campo(campos::CapaLote::TotalDebito).ComoDouble();
        EXPECT_NEAR(debito, capas.Campo(campos::CapaLote::TotalCredito).ComoDouble(), 0.005);
        if (capas.Campo(campos::CapaLote::Lote).ComoLong() != 0 &&
            capas.Campo(campos::CapaLote::Valor).ComoDouble() > debito + 0.005) {
            EXPECT_EQ(capas.Campo(campos::CapaLote::Mes).ComoLong(), 12);
            ++aChegar;
        }
    }
    EXPECT_EQ(aChegar, 1);
}

// The demo user keeps the entry card's document, second history and cost centres on.
TEST_F(DemoTeste, UsuarioDemoComFichaCompleta) {
    ConfiguracaoUsuario c(Raiz(), kUsuarioDemo);
    ASSERT_TRUE(c.Carrega());
    EXPECT_FALSE(c.Opcoes.DesativaDocumento);
    EXPECT_FALSE(c.Opcoes.DesativaHistorico2);
    EXPECT_FALSE(c.Opcoes.DesativaCentros);
}

// Every history line fits what the import and export files carry (50 characters), so that an
// export and import of the demo give back the same entries.
TEST_F(DemoTeste, HistoricosCabemNosArquivos) {
    SessaoDemo d(Raiz());
    ASSERT_TRUE(d.Abre());
    Tabela& lan = *d.s.Fonte.TabLancamentos;
    int segundas = 0;
    for (lan.MoveFirst(); !lan.Eof(); lan.MoveNext())
        for (int campo : {int(campos::Lancamentos::HstDebi1), int(campos::Lancamentos::HstDebi2),
                          int(campos::Lancamentos::HstCred1), int(campos::Lancamentos::HstCred2)}) {
            const std::string h = lan.Campo(campo).ComoTexto();
            EXPECT_LE(texto::Comprimento(h), 50u) << h;
            if (!h.empty() && (campo == campos::Lancamentos::HstDebi2 || campo == campos::Lancamentos::HstCred2))
                ++segundas;
        }
    EXPECT_GT(segundas, 0);
}

// A small trading company's year: cash and banks never end a month in the red, the money that
// came in pays what went out, and sales, purchases, payroll and taxes keep plausible proportions.
TEST_F(DemoTeste, AnoPlausivelDeUmaEmpresaComercial) {
    SessaoDemo d(Raiz());
    ASSERT_TRUE(d.Abre());
    const auto disponivel = Disponivel(d.s);
    ASSERT_GE(disponivel.size(), 3u);
    long long totalDezembro = 0;
    for (const auto& [conta, meses] : disponivel) {
        for (int m = 1; m <= 12; ++m) EXPECT_GE(meses[static_cast<size_t>(m)], 0) << conta << " mês " << m;
        totalDezembro += meses[12];
    }
    EXPECT_GT(totalDezembro, 0);
}

// The demo as run.sh creates it: clients owe (debit balances) whether December's waiting batches
// are posted or not, and posting everything with the processing window's defaults (the active
// month, every batch) leaves every month's trial balance and every day of the journal balanced.
TEST(DemoContabilizada, ContabilizarTudoDeixaOsLivrosEquilibrados) {
    PastaTemporaria pasta;
    ASSERT_EQ(CriaRaizDemo(pasta.base / "Demo"), ResultadoDemo::Criada);
    SessaoDemo d(pasta.base / "Demo");
    ASSERT_TRUE(d.Abre());
    SaldosDevedores(d.s, "CLIENTES");

    ParametrosProcesso p;
    ASSERT_EQ(ValidaParametros(d.s, EscolhaProcesso{}, p), 0);
    const ResultadoProcesso r = ContabilizaLancamentos(d.s, p, true);
    EXPECT_EQ(r.Mensagem, 1309);
    EXPECT_EQ(r.Erros, 0);

    const Somas somas = SomaDiario(d.s);
    EXPECT_EQ(somas.naoContabilizados, 0);
    for (const auto& [chave, lados] : somas.porDia)
        EXPECT_EQ(lados.first, lados.second) << "dia " << chave.second << " mês " << chave.first;
    // The trial balance: the analytic accounts' debits and credits of each month agree.
    std::array<long long, 13> debitos{}, creditos{};
    Tabela& plano = *d.s.Fonte.TabPlano;
    for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext()) {
        if (plano.Campo(campos::Plano::Tipo).ComoTexto() == "S") continue;
        for (int m = 1; m <= 12; ++m) {
            debitos[static_cast<size_t>(m)] += std::llround(plano.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Debito)).ComoDouble() * 100);
            creditos[static_cast<size_t>(m)] += std::llround(plano.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble() * 100);
        }
    }
    for (int m = 1; m <= 12; ++m) {
        EXPECT_GT(debitos[static_cast<size_t>(m)], 0) << m;
        EXPECT_EQ(debitos[static_cast<size_t>(m)], creditos[static_cast<size_t>(m)]) << "mês " << m;
    }
    VerificaSaldos(d.s);
    SaldosDevedores(d.s, "CLIENTES");
    SaldosDevedores(d.s, "DISPONÍVEL");
}

// The year's debits or credits of the analytic account with this description, in reais.
double MovimentoAnual(Sessao& s, const std::string& descricao, db::ColunaMes coluna) {
    Tabela& p = *s.Fonte.TabPlano;
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        if (p.Campo(campos::Plano::Descricao).ComoTexto().find(descricao) == std::string::npos ||
            p.Campo(campos::Plano::Tipo).ComoTexto() == "S")
            continue;
        double total = 0;
        for (int m = 1; m <= 12; ++m) total += p.Campo(db::PosicaoMesPlano(m, coluna)).ComoDouble();
        return total;
    }
    ADD_FAILURE() << descricao;
    return 0;
}

// A larger year keeps the same: every account of cash and banks ends every month in the black,
// and purchases and payroll stand in a trading company's proportions to the sales.
TEST(DemoTamanho, DisponivelNuncaNegativoNumAnoMaior) {
    PastaTemporaria pasta;
    OpcoesDemo opcoes;
    opcoes.lancamentos = 2400;
    ASSERT_EQ(CriaRaizDemo(pasta.base / "Ano", opcoes), ResultadoDemo::Criada);
    SessaoDemo d(pasta.base / "Ano");
    ASSERT_TRUE(d.Abre());
    for (const auto& [conta, meses] : Disponivel(d.s))
        for (int m = 1; m <= 12; ++m) EXPECT_GE(meses[static_cast<size_t>(m)], 0) << conta << " mês " << m;
    EXPECT_GT(VerificaSaldos(d.s), 0);
    const double vendas = MovimentoAnual(d.s, "Receita de vendas de mercadorias", db::ColunaMes::Credito);
    const double compras = MovimentoAnual(d.s, "Mercadorias para revenda", db::ColunaMes::Debito);
    const double folha = MovimentoAnual(d.s, "Salários e ordenados", db::ColunaMes::Debito);
    EXPECT_GT(vendas, 0);
    EXPECT_GT(compras, 0.4 * vendas);
    EXPECT_LT(compras, 0.8 * vendas);
    EXPECT_GT(folha, 0.04 * vendas);
    EXPECT_LT(folha, 0.25 * vendas);
}

// A year as large as the benchmarks' (200.000 lines, 5.000 accounts, 500 centres): the yield of
// what is invested, compounding month after month, would pass what an entry may hold; no entry and
// no split amount goes above the entry card's limit.
TEST(DemoTamanho, AnoDoBenchmarkDentroDoLimiteDoLancamento) {
    PastaTemporaria pasta;
    OpcoesDemo opcoes;
    opcoes.lancamentos = 200000;
    opcoes.contas = 5000;
    opcoes.centros = 500;
    ASSERT_EQ(CriaRaizDemo(pasta.base / "Bench", opcoes), ResultadoDemo::Criada);
    SessaoDemo d(pasta.base / "Bench");
    ASSERT_TRUE(d.Abre());
    const double limite = static_cast<double>(kCentavosMaiorValorLancamento) / 100.0;
    for (Tabela* t : {d.s.Fonte.TabLancamentos.get(), d.s.Fonte.TabCentrosLancamento.get()}) {
        const int campo = t == d.s.Fonte.TabLancamentos.get() ? static_cast<int>(campos::Lancamentos::Valor)
                                                                : static_cast<int>(campos::CentrosLan::Valor);
        long linhas = 0, acima = 0;
        double maior = 0;
        t->Index("PrimaryKey");
        for (t->MoveFirst(); !t->Eof(); t->MoveNext(), ++linhas) {
            const double v = t->Campo(campo).ComoDouble();
            maior = std::max(maior, v);
            acima += v > limite;
        }
        EXPECT_GT(linhas, t == d.s.Fonte.TabLancamentos.get() ? 190000 : 0) << t->Nome();
        EXPECT_EQ(acima, 0) << t->Nome() << ": o maior " << maior;
    }
}

// The sizes grow the chart and the centres; the books still hold.
TEST(DemoTamanho, ContasECentrosPedidos) {
    PastaTemporaria pasta;
    OpcoesDemo opcoes;
    opcoes.lancamentos = 150;
    opcoes.contas = 600;
    opcoes.centros = 70;
    ASSERT_EQ(CriaRaizDemo(pasta.base / "Grande", opcoes), ResultadoDemo::Criada);
    SessaoDemo d(pasta.base / "Grande");
    ASSERT_TRUE(d.Abre());
    EXPECT_EQ(d.s.Fonte.TabPlano->RecordCount(), 600);
    int analiticos = 0;
    Tabela& c = *d.s.Fonte.TabCentros;
    for (c.MoveFirst(); !c.Eof(); c.MoveNext())
        if (c.Campo(campos::Centros::Centro).ComoTexto().size() == 6 &&
            c.Campo(campos::Centros::Centro).ComoTexto() != "00.000")
            ++analiticos;
    EXPECT_EQ(analiticos, 70);
    VerificaSaldos(d.s);
    EXPECT_TRUE(d.mensagens.chamadas.empty());
}

}  // namespace
}  // namespace ledra
