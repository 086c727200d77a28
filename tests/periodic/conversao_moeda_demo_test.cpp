// The conversion into another currency slot on the demo data: the month's batches keep in the
// other slot what they were in the source, complete or still waiting for an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>

#include "chart/CentrosConta.h"
#include "chart/Somatoria.h"
#include "core/Numeros.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "entries/TotaisLote.h"
#include "periodic/AberturasConvertidasTeste.h"
#include "periodic/Periodicos.h"
#include "periodic/correction/ConversaoMoeda.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "support/RelatorioErrosTeste.h"
#include "support/SessaoDemoTeste.h"

namespace ledra::teste {
namespace {

namespace L = db::campos::Lancamentos;
namespace CP = db::campos::CapaLote;
namespace M = db::campos::Moedas;

struct Lote {
    double controle = 0;
    TotaisLote totais;
};

// The covers of the month (user batches) with the totals of their entries, by the batch rule.
std::map<int, Lote> Lotes(Sessao& s, db::Tabela& capas, db::Tabela& lancamentos, int mes) {
    std::map<int, Lote> r;
    capas.Index("PrimaryKey");
    capas.Seek(">=", {db::Valor(mes)});
    for (; !capas.NoMatch() && !capas.Eof() && capas.Campo(CP::Mes).ComoLong() == mes; capas.MoveNext())
        if (capas.Campo(CP::Lote).ComoLong() <= kUltimoLoteComum && capas.Campo(CP::Deletado).ComoTexto() == "N")
            r[static_cast<int>(capas.Campo(CP::Lote).ComoLong())].controle = capas.Campo(CP::Valor).ComoDouble();
    std::map<int, std::array<double, 3>> somas;
    lancamentos.Index("PrimaryKey");
    if (!lancamentos.Vazia()) {
        for (lancamentos.MoveFirst(); !lancamentos.Eof(); lancamentos.MoveNext()) {
            if (lancamentos.Campo(L::Mes).ComoLong() != mes || lancamentos.Campo(L::Deletado).ComoTexto() != "N") continue;
            const std::string lado = lancamentos.Campo(L::DebCred).ComoTexto();
            const size_t i = lado == "D" ? 0 : lado == "C" ? 1 : 2;
            somas[static_cast<int>(lancamentos.Campo(L::Lote).ComoLong())][i] += lancamentos.Campo(L::Valor).ComoDouble();
        }
    }
    for (auto& [lote, l] : r) {
        const auto& v = somas[lote];
        l.totais.Debito = Arredondado(v[0] + v[2], 2);
        l.totais.Credito = Arredondado(v[1] + v[2], 2);
    }
    (void)s;
    return r;
}

class ConversaoMoedaDemo : public ::testing::TestWithParam<int> {};

// March (the payroll of debit-only and credit-only lines) and December (batches still waiting), at
// 5,4321 every day.
TEST_P(ConversaoMoedaDemo, LotesCompletosEAEsperarComoNaOrigem) {
    const int mes = GetParam();
    SessaoDemo demo(mes, 2400);
    Sessao& s = demo.S();
    for (int d = 1; d <= s.DiasMesAtual; ++d) {
        db::Tabela& t = *s.TabMoedas;
        t.AddNew();
        t.Define(M::Data, db::Valor(SerialDeDia(demo.Ano(), mes, d)));
        t.Define(M::Moeda, db::Valor("1"));
        t.Define(M::Cotacao, db::Valor(5.4321));
        t.Update();
    }
    const std::map<int, Lote> origem = Lotes(s, *s.Fonte.TabCapaLote, *s.Fonte.TabLancamentos, mes);
    demo.mensagens.respostaPadrao = RespostaSim;
    ParametrosConversaoMoeda p;
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(demo.mensagens.Numeros());
    ASSERT_EQ(r.inconsistencias, 0);
    ASSERT_TRUE(AbreDestinoMoeda(s, 1, false));
    const std::map<int, Lote> destino = Lotes(s, *s.Destino.TabCapaLote, *s.Destino.TabLancamentos, mes);
    // No split row below a cent: the entries check and the import refuse one.
    long divisoes = 0;
    {
        db::Tabela& c = *s.Destino.TabCentrosLancamento;
        c.Index("PrimaryKey");
        if (!c.Vazia()) {
            for (c.MoveFirst(); !c.Eof(); c.MoveNext(), ++divisoes) {
                EXPECT_GT(c.Campo(db::campos::CentrosLan::Valor).ComoDouble(), 0)
                    << "lançamento " << c.Campo(db::campos::CentrosLan::Lancamento).ComoLong();
            }
        }
    }
    EXPECT_GT(divisoes, 0);
    FechaDestino(s);
    ASSERT_EQ(destino.size(), origem.size());
    long completos = 0, aEsperar = 0;
    double debitos = 0, creditos = 0;
    for (const auto& [lote, o] : origem) {
        SCOPED_TRACE("lote " + std::to_string(lote));
        const Lote& d = destino.at(lote);
        // A batch whose sides agree in the source agrees in the destination, to the cent: each
        // side its source total converted as a whole.
        if (o.totais.Debito == o.totais.Credito) {
            EXPECT_DOUBLE_EQ(d.totais.Debito, d.totais.Credito);
            EXPECT_DOUBLE_EQ(d.totais.Debito, Arredondado(o.totais.Debito / 5.4321, 2));
            debitos += d.totais.Debito;
            creditos += d.totais.Credito;
        }
        if (o.controle == 0) {
            EXPECT_EQ(d.controle, 0);
        } else if (Arredondado(o.controle, 2) == o.totais.Debito) {
            ++completos;
            EXPECT_DOUBLE_EQ(d.controle, d.totais.Debito);
        } else {
            ++aEsperar;
            EXPECT_NE(Arredondado(d.controle, 2), d.totais.Debito);
            EXPECT_EQ(d.controle > d.totais.Debito, o.controle > o.totais.Debito);
        }
    }
    EXPECT_GT(completos, 0);
    EXPECT_DOUBLE_EQ(Arredondado(debitos, 2), Arredondado(creditos, 2));
    if (mes == 12) {
        EXPECT_GT(aEsperar, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Meses, ConversaoMoedaDemo, ::testing::Values(3, 12));

// The bookmarks of the centre rows of account `codigo` in the table of centre balances.
std::vector<long long> LinhasDosCentros(db::Tabela& saldos, long codigo) {
    namespace SC = db::campos::SaldoCentros;
    std::vector<long long> linhas;
    saldos.Index("PrimaryKey");
    saldos.Seek("=", {db::Valor(codigo)});
    for (; !saldos.NoMatch() && !saldos.Eof() && saldos.Campo(SC::Codigo).ComoLong() == codigo; saldos.MoveNext())
        linhas.push_back(saldos.Bookmark());
    return linhas;
}

// The demo with balanced openings of odd cents (an account with centres spread over its centre
// rows), converted with the opening balances at 5,4321: the slot's opening trial balance is zero,
// every synthetic opening and centre row is the sum of the accounts below it, and the centres of
// an account add up to its opening.
TEST(ConversaoMoedaDemoAberturas, AberturasEquilibradasNoOutroSlot) {
    SessaoDemo demo(3, 600);
    Sessao& s = demo.S();
    namespace P = db::campos::Plano;
    namespace SC = db::campos::SaldoCentros;
    std::mt19937 rng(5);
    long long balancete = 0;  // the debit side less the credit side, in cents
    db::Tabela& plano = *s.Fonte.TabPlano;
    db::Tabela& saldos = *s.Fonte.TabSaldosCentro;
    std::vector<long long> marcadores;
    plano.Index("Conta");
    long long ultimaSemCentros = 0;
    for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext()) {
        if (plano.Campo(P::Tipo).ComoTexto() != "A") continue;
        if (plano.Campo(P::FlagCentro).ComoTexto() != "S") ultimaSemCentros = plano.Bookmark();
        marcadores.push_back(plano.Bookmark());
    }
    ASSERT_GT(marcadores.size(), 50u);
    // The last account without centres goes last: it balances them all.
    marcadores.erase(std::find(marcadores.begin(), marcadores.end(), ultimaSemCentros));
    marcadores.push_back(ultimaSemCentros);
    for (size_t i = 0; i < marcadores.size(); ++i) {
        plano.IrPara(marcadores[i]);
        const bool devedora = plano.Campo(P::Natureza).ComoTexto() == "D";
        const long codigo = static_cast<long>(plano.Campo(P::Codigo).ComoLong());
        long long v = 1 + static_cast<long long>(rng() % 3000000);
        if (rng() % 6 == 0) v = -v;
        const std::vector<long long> linhas =
            plano.Campo(P::FlagCentro).ComoTexto() == "S" ? LinhasDosCentros(saldos, codigo) : std::vector<long long>{};
        if (i + 1 == marcadores.size()) {
            ASSERT_TRUE(linhas.empty());
            v = devedora ? -balancete : balancete;
        }
        balancete += devedora ? v : -v;
        plano.IrPara(marcadores[i]);
        plano.Edit();
        plano.Define(P::SaldoInicial, db::Valor(static_cast<double>(v) / 100.0));
        plano.Update();
        long long resto = v;
        for (size_t j = 0; j < linhas.size(); ++j) {
            const long long parte = j + 1 == linhas.size() ? resto : v / static_cast<long long>(linhas.size());
            resto -= parte;
            saldos.IrPara(linhas[j]);
            saldos.Edit();
            saldos.Define(SC::SaldoInicial, db::Valor(static_cast<double>(parte) / 100.0));
            saldos.Update();
        }
    }
    ASSERT_EQ(balancete, 0);
    db::Tabela& t = *s.TabMoedas;
    auto cotacao = [&](int mes, int dia) {
        t.AddNew();
        t.Define(M::Data, db::Valor(SerialDeDia(demo.Ano(), mes, dia)));
        t.Define(M::Moeda, db::Valor("1"));
        t.Define(M::Cotacao, db::Valor(5.4321));
        t.Update();
    };
    for (int d = 1; d <= s.DiasMesAtual; ++d) cotacao(3, d);
    cotacao(1, 1);
    const auto origem = LeAberturas(plano, saldos);
    demo.mensagens.respostaPadrao = RespostaSim;
    ParametrosConversaoMoeda p;
    p.SaldosIniciais = true;
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(demo.mensagens.Numeros());
    ASSERT_TRUE(AbreDestinoMoeda(s, 1, false));
    const auto destino = LeAberturas(*s.Destino.TabPlano, *s.Destino.TabSaldosCentro);
    FechaDestino(s);
    EXPECT_EQ(ProblemasAberturas(origem, destino, 5.4321), std::vector<std::string>{});
}

// The demo with June budgets of odd cents on every result account, spread over the centre rows of
// those with centres (each account's budget the sum of its rows), summed, converted at 5,4321: every
// analytic budget is its source budget converted by itself, the centre budgets of an account add
// up to its converted budget, and every synthetic budget and centre row is the sum of the
// accounts below it.
TEST(ConversaoMoedaDemoPrevisoes, PrevisoesSomamNoOutroSlot) {
    constexpr int kMes = 6;
    SessaoDemo demo(kMes, 600);
    Sessao& s = demo.S();
    namespace P = db::campos::Plano;
    namespace SC = db::campos::SaldoCentros;
    const int previsto = db::PosicaoMesPlano(kMes, db::ColunaMes::Previsto);
    const int previstoCentro = db::PosicaoMesSaldoCentros(kMes, db::ColunaMes::Previsto);
    std::mt19937 rng(7);
    db::Tabela& plano = *s.Fonte.TabPlano;
    db::Tabela& saldos = *s.Fonte.TabSaldosCentro;
    std::vector<long long> marcadores;
    plano.Index("Conta");
    for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext())
        if (plano.Campo(P::Tipo).ComoTexto() == "A" && std::stoi(plano.Campo(P::Conta).ComoTexto()) >= 3)
            marcadores.push_back(plano.Bookmark());
    ASSERT_GT(marcadores.size(), 20u);
    long comCentros = 0;
    for (long long marcador : marcadores) {
        plano.IrPara(marcador);
        const long codigo = static_cast<long>(plano.Campo(P::Codigo).ComoLong());
        const std::vector<long long> linhas =
            plano.Campo(P::FlagCentro).ComoTexto() == "S" ? LinhasDosCentros(saldos, codigo) : std::vector<long long>{};
        long long v = 0;
        for (long long linha : linhas) {
            const long long parte = 1 + 2 * static_cast<long long>(rng() % 500000);  // odd cents
            v += parte;
            saldos.IrPara(linha);
            saldos.Edit();
            saldos.Define(previstoCentro, db::Valor(static_cast<double>(parte) / 100.0));
            saldos.Update();
        }
        if (linhas.empty()) v = 1 + 2 * static_cast<long long>(rng() % 1000000);
        comCentros += linhas.size() > 1;
        plano.IrPara(marcador);
        plano.Edit();
        plano.Define(previsto, db::Valor(static_cast<double>(v) / 100.0));
        plano.Update();
    }
    ASSERT_GT(comCentros, 3);
    ASSERT_EQ(SomaSinteticas(s), ResultadoSomatoria::Concluida);
    db::Tabela& t = *s.TabMoedas;
    for (int d = 1; d <= s.DiasMesAtual; ++d) {
        t.AddNew();
        t.Define(M::Data, db::Valor(SerialDeDia(demo.Ano(), kMes, d)));
        t.Define(M::Moeda, db::Valor("1"));
        t.Define(M::Cotacao, db::Valor(5.4321));
        t.Update();
    }
    const auto origem = LeAberturas(*s.Fonte.TabPlano, *s.Fonte.TabSaldosCentro, previsto, previstoCentro);
    ASSERT_EQ(ProblemasSomas(origem, origem, false), std::vector<std::string>{});
    demo.mensagens.respostaPadrao = RespostaSim;
    ParametrosConversaoMoeda p;
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(demo.mensagens.Numeros());
    ASSERT_TRUE(AbreDestinoMoeda(s, 1, false));
    const auto destino = LeAberturas(*s.Destino.TabPlano, *s.Destino.TabSaldosCentro, previsto, previstoCentro);
    FechaDestino(s);
    EXPECT_EQ(ProblemasSomas(origem, destino, false), std::vector<std::string>{});
    for (const auto& [numero, c] : destino) {
        if (c.tipo == "S") continue;
        const long long sozinha =
            std::llround(Arredondado(static_cast<double>(origem.at(numero).abertura) / 100.0 / 5.4321, 2) * 100.0);
        EXPECT_EQ(c.abertura, sozinha) << numero;
    }
}

// The demo converted into slot 1 with its openings, at 5 every day; then in the source centre
// 01.001 given to 4.1.2.01.0001 through the centre viewer, its opening 123,45 and its June budget
// 10,00 typed, summed, and a June entry of 50,00 split to it; June converted again into slot 1:
// the centre reaches the slot as a first conversion into a fresh slot brings it (opening 24,69,
// budget 2,00), the run lists it, and the entry is copied with its split.
TEST(ConversaoMoedaDemoCentros, CentroDadoAContaChegaAoSlot) {
    constexpr int kMes = 6;
    SessaoDemo demo(kMes, 600);
    Sessao& s = demo.S();
    namespace P = db::campos::Plano;
    namespace SC = db::campos::SaldoCentros;
    namespace CL = db::campos::CentrosLan;
    db::Tabela& t = *s.TabMoedas;
    for (int moeda = 1; moeda <= 2; ++moeda) {
        auto cotacao = [&](int mes, int dia) {
            t.AddNew();
            t.Define(M::Data, db::Valor(SerialDeDia(demo.Ano(), mes, dia)));
            t.Define(M::Moeda, db::Valor(std::to_string(moeda)));
            t.Define(M::Cotacao, db::Valor(5.0));
            t.Update();
        };
        for (int d = 1; d <= s.DiasMesAtual; ++d) cotacao(kMes, d);
        cotacao(1, 1);
    }
    demo.mensagens.respostaPadrao = RespostaSim;
    ParametrosConversaoMoeda p;
    p.SaldosIniciais = true;
    const ResultadoConversaoMoeda primeira = ConverteMoeda(s, p);
    ASSERT_TRUE(primeira.concluida) << ::testing::PrintToString(demo.mensagens.Numeros());

    const std::string numero = "4.1.2.01.0001";
    ASSERT_TRUE(LocalizaConta(s, db::Valor(numero), 1, true));
    const long conta = static_cast<long>(s.Fonte.TabPlano->Campo(P::Codigo).ComoLong());
    ASSERT_EQ(s.Fonte.TabPlano->Campo(P::FlagCentro).ComoTexto(), "S");
    ASSERT_EQ(visor::InsereCentrosConta(s, conta, {"01.001"}).Incluidas, 1);
    std::string exibido;
    ASSERT_TRUE(visor::GravaValorCentro(s, conta, "01.001", 6, "123,45", exibido));
    ASSERT_TRUE(visor::GravaValorCentro(s, conta, "01.001", 5, "10,00", exibido));
    ASSERT_EQ(SomaSinteticas(s), ResultadoSomatoria::Concluida);
    // A June entry of a batch of its own: debit the account on 01.001, credit an account without
    // centres.
    long semCentros = 0;
    {
        db::Tabela& plano = *s.Fonte.TabPlano;
        plano.Index("Conta");
        for (plano.MoveFirst(); !plano.Eof() && semCentros == 0; plano.MoveNext())
            if (plano.Campo(P::Tipo).ComoTexto() == "A" && plano.Campo(P::FlagCentro).ComoTexto() != "S" &&
                plano.Campo(P::Deletado).ComoTexto() == "N")
                semCentros = static_cast<long>(plano.Campo(P::Codigo).ComoLong());
    }
    ASSERT_NE(semCentros, 0);
    db::Tabela& l = *s.Fonte.TabLancamentos;
    l.AddNew();
    const std::pair<db::CampoTabela, db::Valor> campos[] = {
        {L::Mes, db::Valor(kMes)},         {L::Dia, db::Valor(10)},          {L::Lote, db::Valor(777)},
        {L::DebCred, db::Valor("A")},      {L::Debite, db::Valor(conta)},    {L::CentroDebi, db::Valor("S")},
        {L::Credite, db::Valor(semCentros)}, {L::CentroCred, db::Valor("N")}, {L::Valor, db::Valor(50.0)},
        {L::HstDebi1, db::Valor("")},      {L::HstDebi2, db::Valor("")},     {L::HstCred1, db::Valor("")},
        {L::HstCred2, db::Valor("")},      {L::Contabilizado, db::Valor("N")}, {L::Deletado, db::Valor("N")},
        {L::Participante, db::Valor(0)}};
    for (const auto& [c, v] : campos) l.Define(c, v);
    l.Update();
    const long registro = static_cast<long>(l.UltimoContador());
    db::Tabela& cl = *s.Fonte.TabCentrosLancamento;
    cl.AddNew();
    cl.Define(CL::Lancamento, db::Valor(registro));
    cl.Define(CL::Lado, db::Valor("D"));
    cl.Define(CL::Centro, db::Valor("01.001"));
    cl.Define(CL::Valor, db::Valor(50.0));
    cl.Update();

    demo.mensagens.Limpa();
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(demo.mensagens.Numeros());
    EXPECT_EQ(r.inconsistencias, primeira.inconsistencias);
    EXPECT_TRUE(r.mostraErros);
    const std::vector<std::string> relatorio = LinhasRelatorioErros(s);
    const std::string listada = "Moeda 1 Conta " + numero + ", centro de custo 01.001: não existia nessa conta no "
                                "destino; foi incluído nela e convertido.";
    EXPECT_EQ(std::count(relatorio.begin(), relatorio.end(), listada), 1) << ::testing::PrintToString(relatorio);
    for (const std::string& linha : relatorio) EXPECT_EQ(linha.find("Lançamento não convertido"), std::string::npos) << linha;

    // The account's centre rows and the entry's split, in a slot.
    const int previstoCentro = db::PosicaoMesSaldoCentros(kMes, db::ColunaMes::Previsto);
    auto slot = [&](int moeda) {
        std::vector<std::string> r;
        EXPECT_TRUE(AbreDestinoMoeda(s, moeda, false));
        db::Tabela& plano = *s.Destino.TabPlano;
        plano.Index("Conta");
        plano.Seek("=", {db::Valor(numero)});
        EXPECT_FALSE(plano.NoMatch());
        const long long codigo = plano.Campo(P::Codigo).ComoLong();
        r.push_back(Format(plano.Campo(P::SaldoInicial).ComoDouble(), "#,##0.00"));
        db::Tabela& c = *s.Destino.TabSaldosCentro;
        c.Index("PrimaryKey");
        for (c.Seek("=", {db::Valor(codigo)}); !c.NoMatch() && !c.Eof() && c.Campo(SC::Codigo).ComoLong() == codigo;
             c.MoveNext())
            r.push_back(c.Campo(SC::Centro).ComoTexto() + " " + Format(c.Campo(SC::SaldoInicial).ComoDouble(), "#,##0.00") +
                        " " + Format(c.Campo(previstoCentro).ComoDouble(), "#,##0.00"));
        db::Tabela& dl = *s.Destino.TabLancamentos;
        db::Tabela& dc = *s.Destino.TabCentrosLancamento;
        dl.Index("PrimaryKey");
        for (dl.MoveFirst(); !dl.Eof(); dl.MoveNext()) {
            if (dl.Campo(L::Lote).ComoLong() != 777) continue;
            const long long lancamento = dl.Campo(L::Registro).ComoLong();
            std::string linha = "lote 777 " + Format(dl.Campo(L::Valor).ComoDouble(), "#,##0.00");
            dc.Index("PrimaryKey");
            for (dc.Seek("=", {db::Valor(lancamento)});
                 !dc.NoMatch() && !dc.Eof() && dc.Campo(CL::Lancamento).ComoLong() == lancamento; dc.MoveNext())
                linha += " " + dc.Campo(CL::Lado).ComoTexto() + " " + dc.Campo(CL::Centro).ComoTexto() + " " +
                         Format(dc.Campo(CL::Valor).ComoDouble(), "#,##0.00");
            r.push_back(linha);
        }
        FechaDestino(s);
        return r;
    };
    const std::vector<std::string> segunda = slot(1);
    EXPECT_NE(std::find(segunda.begin(), segunda.end(), "01.001 24,69 2,00"), segunda.end())
        << ::testing::PrintToString(segunda);
    EXPECT_NE(std::find(segunda.begin(), segunda.end(), "lote 777 10,00 D 01.001 10,00"), segunda.end())
        << ::testing::PrintToString(segunda);
    p.MoedaDestino = 2;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida) << ::testing::PrintToString(demo.mensagens.Numeros());
    EXPECT_EQ(segunda, slot(2));
}

}  // namespace
}  // namespace ledra::teste
