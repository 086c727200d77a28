// A result closing dated before its month's last day, checked against the digital book it feeds:
// the balance its I355 declares on that day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "data/RelatorioErros.h"
#include "periodic/Apuracao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "posting/Processamento.h"
#include "support/MoedaFuncionalTeste.h"
#include "support/OutraEstacao.h"
#include "support/SessaoDemoTeste.h"
#include "taxfiles/ConfiguracaoEcd.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/EcdTeste.h"

namespace ledra::teste {
namespace {

namespace P = db::campos::Plano;
namespace L = db::campos::Lancamentos;

// The demo closed on 15/03 while it holds posted entries of 16/03 to 31/03 on its result
// accounts: the closing would take out the balance at the month's end and declare it on the 15th.
// Refused, by the window's checks and again by the run at the write, naming how many and the first
// batch, with nothing written; once the later entries are moved to the 15th, the closing runs and
// the digital book's I355 of 15/03 carries the balance each result account had up to that day.
TEST(ApuracaoDiaDemo, ApuracaoAntesDoFimDoMesComLancamentosDepoisRecusada) {
    SessaoDemo demo(12, 2400);
    Sessao& s = demo.S();
    demo.ContabilizaAno();
    const std::string resultado = demo.ContaDoPlano("Resultado do exercício");
    const std::string ultima = demo.ContaDoPlano("");
    const std::string ano = std::to_string(s.AnoAtual);
    s.SomatoriaPendente = false;

    // The result accounts (the range "3" to the last account) and what moves them, from the
    // posted entries: the later ones of March, and every account's balance up to 15/03.
    std::set<long> faixa;
    std::map<long, std::string> numeros, naturezas;
    db::Tabela& pl = *s.Fonte.TabPlano;
    pl.Index("Conta");
    for (pl.MoveFirst(); !pl.Eof(); pl.MoveNext()) {
        const long codigo = static_cast<long>(pl.Campo(P::Codigo).ComoLong());
        numeros[codigo] = pl.Campo(P::Conta).ComoTexto();
        naturezas[codigo] = pl.Campo(P::Natureza).ComoTexto();
        if (numeros[codigo] >= "3" && numeros[codigo] <= ultima && pl.Campo(P::Tipo).ComoTexto() == "A") faixa.insert(codigo);
    }
    struct Depois {
        int dia, lote;
        long registro;
    };
    std::vector<Depois> depois;
    std::vector<long> aMover;
    std::map<std::string, long long> ate15;  // account number -> debits less credits in cents
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("MêsDiaLote");
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        const int mes = static_cast<int>(t.Campo(L::Mes).ComoLong()), dia = static_cast<int>(t.Campo(L::Dia).ComoLong());
        const int lote = static_cast<int>(t.Campo(L::Lote).ComoLong());
        if (mes > 3 || t.Campo(L::Contabilizado).ComoTexto() != "S" || lote == 992) continue;
        const long deb = static_cast<long>(t.Campo(L::Debite).ComoLong()), cred = static_cast<long>(t.Campo(L::Credite).ComoLong());
        const long long v = std::llround(t.Campo(L::Valor).ComoDouble() * 100);
        if (mes == 3 && dia > 15) {
            aMover.push_back(static_cast<long>(t.Campo(L::Registro).ComoLong()));
            if (faixa.count(deb) || faixa.count(cred))
                depois.push_back({dia, lote, static_cast<long>(t.Campo(L::Registro).ComoLong())});
        }
        if (deb) ate15[numeros[deb]] += v;
        if (cred) ate15[numeros[cred]] -= v;
    }
    ASSERT_GT(depois.size(), 1u);

    ParametrosApuracao p = demo.ParametrosApuracaoMes(3, resultado, "3", ultima);
    p.Dia = "15";
    auto foto = [&] {
        std::vector<std::vector<db::Valor>> r;
        for (db::Tabela* tab : {s.Fonte.TabPlano.get(), s.Fonte.TabSaldosCentro.get(), s.Fonte.TabLancamentos.get(),
                                s.Fonte.TabCapaLote.get(), s.TabFechamento.get()}) {
            tab->Index("PrimaryKey");
            for (tab->MoveFirst(); !tab->Eof(); tab->MoveNext()) {
                std::vector<db::Valor> linha;
                for (int i = 0; i < tab->Campos(); ++i) linha.push_back(tab->Campo(i));
                r.push_back(std::move(linha));
            }
        }
        return r;
    };
    const auto antes = foto();
    const std::string esperado =
        "A apuração do resultado em 15/03/" + ano + " não pode ser feita: " + std::to_string(depois.size()) +
        " lançamentos contabilizados depois desse dia, no mesmo mês, movem contas da faixa (o primeiro no lote " +
        Format(depois.front().lote, "000") + ", de " + Format(depois.front().dia, "00") + "/03/" + ano +
        ").\n\nA apuração leva o saldo que as contas têm no fim do mês. Faça-a no último dia do mês, ou mova esses "
        "lançamentos para uma data até 15/03/" + ano + " ou para outro mês.";
    demo.mensagens.respostaPadrao = RespostaSim;
    demo.mensagens.Limpa();
    EXPECT_FALSE(ValidaApuracao(s, p));
    ASSERT_EQ(demo.mensagens.Numeros(), std::vector<int>{kMsgApuracaoAntesDoFimDoMes});
    EXPECT_EQ(demo.mensagens.chamadas[0].texto, esperado);
    EXPECT_TRUE(foto() == antes);

    // The later entries moved to the closing's day: the month's balances stay as they were.
    auto data = [&](long registro, int dia) {
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        t.Edit();
        t.Define(L::Dia, db::Valor(dia));
        t.Update();
    };
    for (long registro : aMover) data(registro, 15);
    // The checks pass; while the question is open, one of them is dated the 20th again (as another
    // station would post it): the run judges it at the write, refuses, and writes nothing.
    const auto movidos = foto();
    MensagensComAcao<> pergunta;
    pergunta.respostaPadrao = RespostaSim;
    pergunta.aoMostrar = [&](int numero) {
        if (numero == 1177) data(depois.front().registro, 20);
    };
    s.Mensagens = &pergunta;
    ASSERT_TRUE(ValidaApuracao(s, p)) << ::testing::PrintToString(pergunta.Numeros());
    EXPECT_FALSE(ApuraResultado(s, p));
    s.Mensagens = &demo.mensagens;
    ASSERT_EQ(pergunta.Numeros(), (std::vector<int>{1177, kMsgApuracaoAntesDoFimDoMes}));
    EXPECT_EQ(pergunta.chamadas.back().texto,
              "A apuração do resultado em 15/03/" + ano +
                  " não pode ser feita: 1 lançamento contabilizado depois desse dia, no mesmo mês, move uma conta da "
                  "faixa (no lote " + Format(depois.front().lote, "000") + ", de 20/03/" + ano +
                  ").\n\nA apuração leva o saldo que as contas têm no fim do mês. Faça-a no último dia do mês, ou "
                  "mova esses lançamentos para uma data até 15/03/" + ano + " ou para outro mês.");
    EXPECT_FALSE(s.MesesFechados[3]);
    data(depois.front().registro, 15);
    EXPECT_TRUE(foto() == movidos);
    demo.mensagens.Limpa();
    ASSERT_TRUE(ValidaApuracao(s, p) && ApuraResultado(s, p)) << ::testing::PrintToString(demo.mensagens.Numeros());

    const MoedaFuncionalTeste moeda(demo.mensagens, s);
    ConfiguracaoEcd c;
    LeConfiguracoes(s, c);
    c.Livro = 'G';
    c.MesInicial = 1;
    c.MesFinal = 3;
    const ResultadoEcd r = GeraEcd(s, c);
    ASSERT_TRUE(r.Gerado) << r.Mensagem << "\n" << LeArquivo(CaminhoRelatorioErros(s));
    std::map<std::string, long long> i355;
    bool doDia = false;
    long datas = 0;
    for (const std::string& linha : Linhas(LeArquivo(r.Arquivo))) {
        const std::vector<std::string> f = Campos(linha);
        if (f.size() < 2) continue;
        if (f[0] == "I350") {
            doDia = f[1] == "1503" + ano;
            datas += doDia;
            continue;
        }
        if (f[0] != "I355" || !doDia) continue;
        std::string v = f[3];
        v.erase(std::remove(v.begin(), v.end(), '.'), v.end());
        v[v.find(',')] = '.';
        i355[f[1]] += (f[4] == "D" ? 1 : -1) * std::llround(std::stod(v) * 100);
    }
    EXPECT_EQ(datas, 1);
    ASSERT_GT(i355.size(), 10u);
    for (const auto& [conta, valor] : i355) EXPECT_EQ(valor, ate15[conta]) << conta;
    for (long codigo : faixa)
        if (ate15[numeros[codigo]] != 0 && numeros[codigo].rfind("3", 0) == 0) { EXPECT_TRUE(i355.count(numeros[codigo])) << numeros[codigo]; }
    EXPECT_TRUE(demo.erros.registros.empty());
}

}  // namespace
}  // namespace ledra::teste
