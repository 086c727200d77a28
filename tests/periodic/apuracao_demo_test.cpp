// The result closing on the demo data (a chart with cost centres and a year of entries, every
// entry posted): closings of parts of the chart one after the other.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "core/Saldos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "periodic/Apuracao.h"
#include "periodic/Periodicos.h"
#include "platform/db/Db.h"
#include "posting/Processamento.h"
#include "support/SessaoDemoTeste.h"

namespace ledra::teste {
namespace {

namespace P = db::campos::Plano;
namespace SC = db::campos::SaldoCentros;
namespace L = db::campos::Lancamentos;
namespace CL = db::campos::CentrosLan;

// March closed over the revenues only, then December over the whole result: the expenses, left
// out in March, are closed from the start of the year, and every account of the range ends at 0.
TEST(ApuracaoDemo, MarcoSoDasReceitasDepoisDezembroDeTudo) {
    SessaoDemo demo(12, 2400);
    Sessao& s = demo.S();
    demo.ContabilizaAno();
    const std::string resultado = demo.ContaDoPlano("Resultado do exercício");
    const std::string ultima = demo.ContaDoPlano("");
    ASSERT_FALSE(resultado.empty());
    ASSERT_TRUE(LocalizaConta(s, db::Valor(std::string("3.2.2.01.0004")), 1, true));
    s.SomatoriaPendente = false;
    demo.mensagens.Limpa();
    ASSERT_TRUE(ApuraResultado(s, demo.ParametrosApuracaoMes(3, resultado, "3", "3.2.2.01.0004")))
        << ::testing::PrintToString(demo.mensagens.Numeros());
    demo.mensagens.Limpa();
    ASSERT_TRUE(ApuraResultado(s, demo.ParametrosApuracaoMes(12, resultado, "3", ultima)))
        << ::testing::PrintToString(demo.mensagens.Numeros());
    EXPECT_FALSE(s.SomatoriaPendente);
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("Conta");
    t.Seek(">=", {db::Valor(std::string("3"))});
    long analiticas = 0;
    for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
        if (t.Campo(P::Tipo).ComoTexto() != "A") continue;
        ++analiticas;
        const std::string conta = t.Campo(P::Conta).ComoTexto();
        CarregaMesesConta(s, 12);
        EXPECT_NEAR(s.SaldoAcumuladoMes[12], 0, 0.001) << conta;
    }
    EXPECT_GT(analiticas, 20);
    EXPECT_TRUE(demo.erros.registros.empty());
}

// The balance at the end of month `mes` of every centre row of the analytic accounts with centres
// from `de` on: "account centre" -> balance, those not at zero.
std::map<std::string, double> CentrosComSaldo(Sessao& s, const std::string& de, int mes) {
    std::map<std::string, double> r;
    std::vector<std::pair<long, std::string>> contas;
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("Conta");
    t.Seek(">=", {db::Valor(de)});
    for (; !t.NoMatch() && !t.Eof(); t.MoveNext())
        if (t.Campo(P::Tipo).ComoTexto() == "A" && t.Campo(P::FlagCentro).ComoTexto() == "S")
            contas.emplace_back(static_cast<long>(t.Campo(P::Codigo).ComoLong()), t.Campo(P::Conta).ComoTexto());
    db::Tabela& c = *s.Fonte.TabSaldosCentro;
    for (const auto& [codigo, conta] : contas) {
        EXPECT_TRUE(LocalizaConta(s, db::Valor(codigo), 3, true));
        c.Index("PrimaryKey");
        c.Seek("=", {db::Valor(codigo)});
        for (; !c.NoMatch() && !c.Eof() && c.Campo(SC::Codigo).ComoLong() == codigo; c.MoveNext()) {
            ValoresCentro(s, mes);
            const double v = std::round(s.SaldoAcumuladoMes[static_cast<size_t>(mes)] * 100) / 100;
            if (v != 0) r[conta + " " + c.Campo(SC::Centro).ComoTexto()] = v;
        }
    }
    return r;
}

// Brings `despesa` to 0 in total at the end of `mes`: its balance credited against `estoque`, the
// whole of it on the catch-all centre, posted. Answers the amount.
double ZeraContaNoCentroGeral(Sessao& s, long despesa, long estoque, int mes) {
    EXPECT_TRUE(LocalizaConta(s, db::Valor(despesa), 3, true));
    CarregaMesesConta(s, mes);
    const double saldo = std::round(s.SaldoAcumuladoMes[static_cast<size_t>(mes)] * 100) / 100;
    EXPECT_GT(saldo, 0);
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.AddNew();
    const std::vector<std::pair<int, db::Valor>> campos{
        {L::Mes, db::Valor(mes)},          {L::Dia, db::Valor(20)},          {L::Lote, db::Valor(0)},
        {L::Documento, db::Valor("")},     {L::DebCred, db::Valor("A")},     {L::Debite, db::Valor(estoque)},
        {L::HstDebi1, db::Valor("Custo")}, {L::HstDebi2, db::Valor("")},     {L::CentroDebi, db::Valor("N")},
        {L::Credite, db::Valor(despesa)},  {L::HstCred1, db::Valor("Custo")}, {L::HstCred2, db::Valor("")},
        {L::CentroCred, db::Valor("S")},   {L::Valor, db::Valor(saldo)},     {L::Contabilizado, db::Valor("N")},
        {L::Deletado, db::Valor("N")},     {L::Participante, db::Valor(0)},  {L::Texto19, db::Valor("")}};
    for (const auto& [campo, v] : campos) t.Define(campo, v);
    t.Update();
    const long registro = static_cast<long>(t.UltimoContador());
    db::Tabela& c = *s.Fonte.TabCentrosLancamento;
    c.AddNew();
    c.Define(CL::Lancamento, db::Valor(registro));
    c.Define(CL::Lado, db::Valor("C"));
    c.Define(CL::Centro, db::Valor("00.000"));
    c.Define(CL::Valor, db::Valor(saldo));
    c.Update();
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(registro)});
    FalhaSaldos falha;
    EXPECT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
    return saldo;
}

// An expense account with centres brought to 0 in total in March and again in December, its
// centres still holding the year's costs against its catch-all centre: the closing without
// centres (option 12 off) closes each centre, and after each closing every centre of the range
// stands at zero.
TEST(ApuracaoDemo, ContaZeradaNoTotalTemOsCentrosEncerrados) {
    SessaoDemo demo(12, 2400);
    Sessao& s = demo.S();
    demo.ContabilizaAno();
    const std::string resultado = demo.ContaDoPlano("Resultado do exercício");
    const std::string ultima = demo.ContaDoPlano("");
    const std::string mercadorias = demo.ContaDoPlano("Mercadorias para revenda");
    ASSERT_FALSE(mercadorias.empty());
    ASSERT_TRUE(LocalizaConta(s, db::Valor(mercadorias), 1, true));
    const long estoque = static_cast<long>(s.Fonte.TabPlano->Campo(P::Codigo).ComoLong());
    const std::string custo = "4.1.2.01.0001";
    ASSERT_TRUE(LocalizaConta(s, db::Valor(custo), 1, true));
    ASSERT_EQ(s.Fonte.TabPlano->Campo(P::FlagCentro).ComoTexto(), "S");
    const long despesa = static_cast<long>(s.Fonte.TabPlano->Campo(P::Codigo).ComoLong());
    ASSERT_TRUE(LocalizaSaldoCentro(s, 1, despesa, "00.000", true));
    s.SomatoriaPendente = false;

    auto deCusto = [&](const std::map<std::string, double>& centros) {
        long n = 0;
        for (const auto& [chave, v] : centros) n += chave.rfind(custo + " ", 0) == 0;
        return n;
    };
    for (int mes : {3, 12}) {
        SCOPED_TRACE("mês " + std::to_string(mes));
        ZeraContaNoCentroGeral(s, despesa, estoque, mes);
        ASSERT_TRUE(LocalizaConta(s, db::Valor(despesa), 3, true));
        CarregaMesesConta(s, mes);
        ASSERT_NEAR(s.SaldoAcumuladoMes[static_cast<size_t>(mes)], 0, 0.001);
        // The account is at 0 in total, its centres are not.
        EXPECT_GE(deCusto(CentrosComSaldo(s, custo, mes)), 2);
        demo.mensagens.Limpa();
        ASSERT_TRUE(ApuraResultado(s, demo.ParametrosApuracaoMes(mes, resultado, "3", ultima)))
            << ::testing::PrintToString(demo.mensagens.Numeros());
        EXPECT_EQ(CentrosComSaldo(s, "3", mes), (std::map<std::string, double>{}));
    }
    EXPECT_FALSE(s.SomatoriaPendente);
    EXPECT_TRUE(demo.erros.registros.empty());
}

// The demo closed with the range typed from its first analytic result account: the groups above
// it ("3", "3.1", …) lie before the range's first number, and still every synthetic account's
// closing amount, and each of its centre rows', is the signed sum (by its nature) of what its
// analytic accounts hold in that column, and every group's equals its direct children's.
TEST(ApuracaoDemo, GruposAcimaDaFaixaTemASomaDosFilhos) {
    SessaoDemo demo(12, 2400);
    Sessao& s = demo.S();
    demo.ContabilizaAno();
    const std::string resultado = demo.ContaDoPlano("Resultado do exercício");
    const std::string ultima = demo.ContaDoPlano("");
    struct Conta {
        long codigo;
        std::string numero, tipo, natureza, flag;
        double apuracao;
    };
    const int colPlano = db::PosicaoMesPlano(12, db::ColunaMes::Apuracao);
    const int colCentro = db::PosicaoMesSaldoCentros(12, db::ColunaMes::Apuracao);
    auto plano = [&] {
        std::map<std::string, Conta> r;
        db::Tabela& t = *s.Fonte.TabPlano;
        t.Index("Conta");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            r[t.Campo(P::Conta).ComoTexto()] = {static_cast<long>(t.Campo(P::Codigo).ComoLong()), t.Campo(P::Conta).ComoTexto(),
                                                t.Campo(P::Tipo).ComoTexto(), t.Campo(P::Natureza).ComoTexto(),
                                                t.Campo(P::FlagCentro).ComoTexto(), t.Campo(colPlano).ComoDouble()};
        return r;
    };
    std::string primeira;
    for (const auto& [numero, c] : plano())
        if (numero.rfind("3", 0) == 0 && c.tipo == "A") {
            primeira = numero;
            break;
        }
    ASSERT_FALSE(primeira.empty());
    s.SomatoriaPendente = false;
    demo.mensagens.Limpa();
    ASSERT_TRUE(ApuraResultado(s, demo.ParametrosApuracaoMes(12, resultado, primeira, ultima)))
        << ::testing::PrintToString(demo.mensagens.Numeros());

    const std::map<std::string, Conta> contas = plano();
    // centre rows: account code -> centre -> closing amount
    std::map<long, std::map<std::string, double>> linhas;
    db::Tabela& c = *s.Fonte.TabSaldosCentro;
    c.Index("PrimaryKey");
    for (c.MoveFirst(); !c.Eof(); c.MoveNext())
        linhas[static_cast<long>(c.Campo(SC::Codigo).ComoLong())][c.Campo(SC::Centro).ComoTexto()] = c.Campo(colCentro).ComoDouble();
    auto pais = [&](const std::string& numero) {
        std::vector<const Conta*> r;
        for (std::string pai = numero; pai.rfind('.') != std::string::npos;) {
            pai.erase(pai.rfind('.'));
            auto it = contas.find(pai);
            if (it != contas.end()) r.push_back(&it->second);
        }
        return r;
    };
    auto centavos = [](double v) { return std::llround(v * 100); };
    std::map<std::string, long long> somaAnaliticas, somaFilhos;
    std::map<std::pair<std::string, std::string>, long long> somaCentros;
    for (const auto& [numero, conta] : contas) {
        const std::vector<const Conta*> acima = pais(numero);
        if (!acima.empty()) {
            const Conta& pai = *acima.front();
            somaFilhos[pai.numero] += (pai.natureza == conta.natureza ? 1 : -1) * centavos(conta.apuracao);
        }
        if (conta.tipo != "A") continue;
        for (const Conta* p : acima) {
            const int sinal = p->natureza == conta.natureza ? 1 : -1;
            somaAnaliticas[p->numero] += sinal * centavos(conta.apuracao);
            if (conta.flag == "S") {
                for (const auto& [centro, v] : linhas[conta.codigo]) somaCentros[{p->numero, centro}] += sinal * centavos(v);
            } else {
                somaCentros[{p->numero, "00.000"}] += sinal * centavos(conta.apuracao);
            }
        }
    }
    long sinteticas = 0, comCentros = 0;
    for (const auto& [numero, conta] : contas) {
        if (conta.tipo == "A" || numero.compare(0, 1, "3") < 0 || numero.compare(0, 1, "4") > 0) continue;
        ++sinteticas;
        EXPECT_EQ(centavos(conta.apuracao), somaAnaliticas[numero]) << numero;
        EXPECT_EQ(centavos(conta.apuracao), somaFilhos[numero]) << numero;
        for (const auto& [centro, v] : linhas[conta.codigo]) {
            ++comCentros;
            EXPECT_EQ(centavos(v), (somaCentros[{numero, centro}])) << numero << " " << centro;
        }
    }
    EXPECT_GT(sinteticas, 5);
    EXPECT_GT(comCentros, 0);
    for (const char* grupo : {"3", "3.1", "4"}) EXPECT_NE(centavos(contas.at(grupo).apuracao), 0) << grupo;
    EXPECT_TRUE(demo.erros.registros.empty());
}

}  // namespace
}  // namespace ledra::teste
