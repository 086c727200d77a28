// The journal's sums accumulated before its period, on the demo company (a year of posted
// entries): they equal what the posted entries themselves give, counted as the journal counts them
// (each posted entry on a day that exists, from the accumulation date to the day before the
// period; its debit when its debit code is above 0, its credit when its credit code is), also
// when earlier months hold unposted and deleted entries and when the chart's month columns no
// longer hold what the journal counts.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>

#include "core/Contabiliza.h"
#include "data/CamposTabelas.h"
#include "models/JanelaModelo.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/DatasSerial.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "shell/TiposModelo.h"
#include "support/LivrosTeste.h"
#include "support/SessaoDemoTeste.h"

namespace ledra {
namespace {

namespace pl = db::campos::Plano;
namespace lan = db::campos::Lancamentos;

std::string Data(int dia, int mes, int ano) {
    char t[40];
    std::snprintf(t, sizeof t, "%02d/%02d/%04d", dia, mes, ano);
    return t;
}

class DiarioAcumuladoDemo : public ::testing::Test {
protected:
    teste::SessaoDemo demo{12, 600};
    Sessao& s = demo.S();
    ProgressoRoteiro progresso;
    int ano = demo.Ano();

    void SetUp() override {
        s.BarraProgresso = &progresso;
        ASSERT_TRUE(demo.ContabilizaMesAtual());  // December's own batches
    }

    // The accumulated sums as the journal counts them, in cents, walking every entry.
    std::pair<long long, long long> Esperado(const std::string& acumulado, const std::string& inicio) {
        const long de = DataSerial(acumulado), ate = DataSerial(inicio);
        long long debito = 0, credito = 0;
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            if (t.Campo(lan::Contabilizado).ComoTexto() != "S") continue;
            const int mes = static_cast<int>(t.Campo(lan::Mes).ComoLong());
            const int dia = static_cast<int>(t.Campo(lan::Dia).ComoLong());
            if (mes < 1 || mes > 12 || dia < 1 || dia > DiasNoMes(ano, mes)) continue;
            const long data = DataSerial(Data(dia, mes, ano));
            if (data < de || data >= ate) continue;
            const long long v = std::llround(Arredondado(t.Campo(lan::Valor).ComoDouble(), 2) * 100.0);
            if (t.Campo(lan::Debite).ComoLong() > 0) debito += v;
            if (t.Campo(lan::Credite).ComoLong() > 0) credito += v;
        }
        return {debito, credito};
    }

    // A day of the month with a posted entry, from the 10th on.
    int DiaDoMes(int mes) {
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("MêsDiaLote");
        t.Seek(">=", {db::Valor(mes), db::Valor(10)});
        for (; !t.NoMatch() && !t.Eof() && t.Campo(lan::Mes).ComoLong() == mes; t.MoveNext())
            if (t.Campo(lan::Contabilizado).ComoTexto() == "S") return static_cast<int>(t.Campo(lan::Dia).ComoLong());
        return 0;
    }
    int DiaDeDezembro() { return DiaDoMes(12); }

    // The journal of one day with its sums accumulated from `acumulado`: the accumulated line's
    // debit and credit.
    std::pair<double, double> Diario(int dia, int mes, const std::string& acumulado) {
        JanelaModelo janela(111, TituloJanelaModelo(111), ModeloInternoDiario());
        teste::AcoesParametros acoes;
        ShellRelatorio shell(s, janela, *TipoJanelaRelatorioDe(111), acoes);
        const std::string data = Data(dia, mes, ano);
        acoes.parametros = [this, &data, &acumulado] {
            ParametrosRelatorio& p = s.ParametrosRelatorio;
            p.OpcoesRelatorio.fill(0);
            p.SelecaoContas = 1;
            p.SelecaoLotes = 1;
            p.DataInicial = p.DataFinal = data;
            p.DataAcumulado = acumulado;
            p.SerialInicial = p.SerialFinal = DataSerial(data);
            s.Confirmado = true;
        };
        EXPECT_TRUE(shell.Carrega());
        shell.Ativa();
        shell.MontaRelatorio = MontaDiario;
        s.MaxLinhasRelatorio = 16000;
        shell.ExecutaRelatorio();
        planilha::Pasta& g = janela.Grade();
        EXPECT_EQ(g.TextSRC(3, 2, 1), "Sim");
        EXPECT_EQ(g.TextSRC(2, 2, 5), "Acumulados à partir de " + acumulado.substr(0, 5) + " ======>");
        return {g.NumberSRC(2, 2, 9), g.NumberSRC(2, 2, 10)};
    }

    void Confere(int dia, int mes, const std::string& acumulado, const char* caso) {
        const auto [debito, credito] = Esperado(acumulado, Data(dia, mes, ano));
        ASSERT_GT(debito, 0) << caso;
        const auto [d, c] = Diario(dia, mes, acumulado);
        EXPECT_EQ(std::llround(d * 100), debito) << caso;
        EXPECT_EQ(std::llround(c * 100), credito) << caso;
        EXPECT_DOUBLE_EQ(d, static_cast<double>(debito) / 100.0) << caso;
        EXPECT_DOUBLE_EQ(c, static_cast<double>(credito) / 100.0) << caso;
    }

    // The posted entries of month `mes`, by number.
    std::vector<long> Postados(int mes) {
        std::vector<long> r;
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("MêsDiaLote");
        t.Seek(">=", {db::Valor(mes)});
        for (; !t.NoMatch() && !t.Eof() && t.Campo(lan::Mes).ComoLong() == mes; t.MoveNext())
            if (t.Campo(lan::Contabilizado).ComoTexto() == "S") r.push_back(static_cast<long>(t.Campo(lan::Registro).ComoLong()));
        return r;
    }
    void Posiciona(long registro) {
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(registro)});
        ASSERT_FALSE(t.NoMatch());
    }
    void Define(long registro, int campo, const db::Valor& v) {
        Posiciona(registro);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Edit();
        t.Define(campo, v);
        t.Update();
    }

    // The rows of the journal, posted or not, of month `mes` from day `de` to day `ate`.
    long Linhas(int mes, int de, int ate) {
        long n = 0;
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("MêsDiaLote");
        t.Seek(">=", {db::Valor(mes), db::Valor(de)});
        for (; !t.NoMatch() && !t.Eof() && t.Campo(lan::Mes).ComoLong() == mes && t.Campo(lan::Dia).ComoLong() <= ate;
             t.MoveNext())
            ++n;
        return n;
    }

    // The chart's analytic codes, and the codes named by a side of a posted entry before December.
    std::set<long> Analiticas() {
        std::set<long> r;
        db::Tabela& p = *s.Fonte.TabPlano;
        p.Index("PrimaryKey");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext())
            if (p.Campo(pl::Tipo).ComoTexto() == "A") r.insert(static_cast<long>(p.Campo(pl::Codigo).ComoLong()));
        return r;
    }
    std::set<long> Lados(int campo) {
        std::set<long> r;
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            if (t.Campo(lan::Contabilizado).ComoTexto() == "S" && t.Campo(lan::Mes).ComoLong() < 12)
                r.insert(static_cast<long>(t.Campo(campo).ComoLong()));
        return r;
    }
    void TipoConta(long codigo, const char* tipo) {
        db::Tabela& plano = *s.Fonte.TabPlano;
        plano.Index("PrimaryKey");
        plano.Seek("=", {db::Valor(codigo)});
        ASSERT_FALSE(plano.NoMatch()) << codigo;
        plano.Edit();
        plano.Define(pl::Tipo, db::Valor(tipo));
        plano.Update();
    }
};

TEST_F(DiarioAcumuladoDemo, UmDiaDeDezembroComoOsLancamentosDao) {
    const int dia = DiaDeDezembro();
    ASSERT_GT(dia, 0);
    Confere(dia, 12, Data(1, 1, ano), "from January");
    // From the middle of a month: its remaining days walked, the whole months after it stored.
    Confere(dia, 12, Data(17, 3, ano), "from 17 March");
    // A day of June, the accumulation on the first of February.
    const int junho = DiaDoMes(6);
    ASSERT_GT(junho, 0);
    Confere(junho, 6, Data(1, 2, ano), "June");
}

TEST_F(DiarioAcumuladoDemo, MesesAnterioresComLancamentosNaoContabilizadosEExcluidos) {
    // Entries of February to May taken out by the posting, half of them then marked for deletion.
    for (int mes = 2; mes <= 5; ++mes) {
        const std::vector<long> postados = Postados(mes);
        ASSERT_GE(postados.size(), 6u) << mes;
        for (size_t i = 0; i < postados.size(); i += 3) {
            Posiciona(postados[i]);
            ASSERT_TRUE(ContabilizaLancamento(s, false, ModoSaldos::Silencioso));
            if (i % 2 == 0) Define(postados[i], lan::Deletado, db::Valor("S"));
        }
    }
    const int dia = DiaDeDezembro();
    ASSERT_GT(dia, 0);
    Confere(dia, 12, Data(1, 1, ano), "unposted and deleted");
}

// Where the chart's columns no longer hold what the journal counts, the month is walked: a posted
// entry moved to a day that does not exist (the journal passes it over), an analytic account
// turned synthetic (its entries still count in the journal, its columns are no longer an
// analytic account's), and movement typed into a month that has no posted entry.
TEST_F(DiarioAcumuladoDemo, ColunasQueNaoSaoDoDiarioNaoEntram) {
    const std::vector<long> abril = Postados(4);
    ASSERT_FALSE(abril.empty());
    Define(abril.front(), lan::Dia, db::Valor(31));
    const std::vector<long> fevereiro = Postados(2);
    ASSERT_FALSE(fevereiro.empty());
    Define(fevereiro.back(), lan::Dia, db::Valor(0));

    // The debit account of a posted entry of July becomes synthetic.
    const std::vector<long> julho = Postados(7);
    ASSERT_FALSE(julho.empty());
    Posiciona(julho.front());
    const long conta = static_cast<long>(s.Fonte.TabLancamentos->Campo(lan::Debite).ComoLong());
    db::Tabela& plano = *s.Fonte.TabPlano;
    plano.Index("PrimaryKey");
    plano.Seek("=", {db::Valor(conta)});
    ASSERT_FALSE(plano.NoMatch());
    plano.Edit();
    plano.Define(pl::Tipo, db::Valor("S"));
    plano.Update();

    // Every posted entry of September taken out, and movement left in its columns.
    for (long r : Postados(9)) {
        Posiciona(r);
        ASSERT_TRUE(ContabilizaLancamento(s, false, ModoSaldos::Silencioso));
    }
    plano.Index("PrimaryKey");
    for (plano.MoveFirst(); !plano.Eof(); plano.MoveNext())
        if (plano.Campo(pl::Tipo).ComoTexto() == "A") {
            plano.Edit();
            plano.Define(db::PosicaoMesPlano(9, db::ColunaMes::Debito), db::Valor(1234.56));
            plano.Update();
            break;
        }

    const int dia = DiaDeDezembro();
    ASSERT_GT(dia, 0);
    Confere(dia, 12, Data(1, 1, ano), "columns that are not the journal's");
}

}  // namespace
}  // namespace ledra

namespace ledra {
namespace {

// The journal of a day in December reads December's days before it, the day itself and one
// stored figure per whole month before: never the entries of January to November. The run pumps
// the events once per row it reads (its stop is looked at there), so the pump's passes count them:
// accumulated from 1 January, the run reads one more row per month before December than when
// accumulated from 1 December.
TEST_F(DiarioAcumuladoDemo, UmDiaDeDezembroNaoPercorreOsMesesAnteriores) {
    const int dia = DiaDeDezembro();
    ASSERT_GT(dia, 1);
    long antes = 0;
    for (int mes = 1; mes <= 11; ++mes) antes += Linhas(mes, 0, 31);
    ASSERT_GT(antes, 11 * 4);  // the walk of those months would read several rows per month
    auto lidas = [&](const std::string& acumulado) {
        progresso.passos.clear();
        Confere(dia, 12, acumulado, acumulado.c_str());
        long n = 0;
        for (const auto& p : progresso.passos) n += p.tipo == 'E';
        return n;
    };
    const long deDezembro = lidas(Data(1, 12, ano));
    EXPECT_GE(deDezembro, Linhas(12, 1, dia));
    EXPECT_LE(lidas(Data(1, 1, ano)) - deDezembro, 11);
}

// A side naming a code that is no longer an analytic account's keeps its months from the stored
// columns, wherever the code lies among the analytic codes: at the start, the end or the middle of
// a run of consecutive analytic codes, two such codes one after the other, the highest code with
// entries, a code named only on the credit side, or a code gone from the chart. Each case is undone
// before the next.
TEST_F(DiarioAcumuladoDemo, CodigoQueDeixouDeSerAnaliticoEmQualquerPontoDasSequencias) {
    const std::set<long> analiticas = Analiticas();
    const std::set<long> debitos = Lados(lan::Debite), creditos = Lados(lan::Credite);
    auto analitica = [&](long c) { return analiticas.count(c) > 0; };
    auto acha = [&](const std::function<bool(long)>& condicao) {
        for (long c : analiticas)
            if (condicao(c)) return c;
        return 0L;
    };
    auto debitada = [&](long c) { return debitos.count(c) > 0; };
    struct Caso {
        const char* nome;
        std::vector<long> codigos;
        bool remove;
    };
    const long seguidas = acha([&](long c) { return debitada(c) && debitada(c + 1) && analitica(c + 2); });
    const Caso casos[] = {
        {"primeira de uma sequência", {acha([&](long c) { return debitada(c) && !analitica(c - 1) && analitica(c + 1); })}, false},
        {"última de uma sequência", {acha([&](long c) { return debitada(c) && analitica(c - 1) && !analitica(c + 1); })}, false},
        {"no meio de uma sequência", {acha([&](long c) { return debitada(c) && analitica(c - 1) && analitica(c + 1); })}, false},
        // the code after them left alone in its run
        {"duas seguidas", {seguidas, seguidas + 1}, false},
        {"só a crédito", {acha([&](long c) { return creditos.count(c) && !debitada(c) && analitica(c - 1); })}, false},
        {"a maior com lançamentos", {*std::find_if(analiticas.rbegin(), analiticas.rend(), debitada)}, false},
        // last: the row is not put back
        {"excluída do plano", {acha([&](long c) { return debitada(c) && analitica(c - 1) && analitica(c + 1); })}, true},
    };
    const int dia = DiaDeDezembro();
    ASSERT_GT(dia, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (long codigo : c.codigos) {
            ASSERT_NE(codigo, 0) << "the demo chart has no such account";
            ASSERT_TRUE(debitos.count(codigo) || creditos.count(codigo));
            if (c.remove) {
                db::Tabela& plano = *s.Fonte.TabPlano;
                plano.Index("PrimaryKey");
                plano.Seek("=", {db::Valor(codigo)});
                ASSERT_FALSE(plano.NoMatch());
                plano.Delete();
            } else {
                TipoConta(codigo, "S");
            }
        }
        Confere(dia, 12, Data(1, 1, ano), c.nome);
        if (!c.remove)
            for (long codigo : c.codigos) TipoConta(codigo, "A");
    }
}

}  // namespace
}  // namespace ledra

namespace ledra {
namespace {

// A chart whose 600 analytic accounts hold consecutive codes, each named by one entry of January
// to November on each side. The check that the stored month columns hold what the journal counts
// looks for codes that are no analytic account's: it leaps over a run of consecutive analytic
// codes at once, so what it reads does not grow with the codes the entries name.
class DiarioSequenciaDeCodigos : public teste::LivrosTeste {
protected:
    static constexpr long kContas = 600;
    void SetUp() override {
        LivrosTeste::SetUp();
        sessao->Conexao->BeginTrans();
        Conta(1, "00001", "1", "Ativo", "S", "D");
        std::array<double, 13> meses{};
        for (long i = 0; i < kContas; ++i) {
            char numero[16];
            std::snprintf(numero, sizeof numero, "1.%03ld", i + 1);
            Conta(2 + i, std::to_string(2 + i), numero, std::string("Conta ") + numero, "A", "D");
        }
        for (long i = 0; i < kContas; ++i) {
            const int mes = 1 + static_cast<int>(i % 11);
            const double valor = 10.0 + static_cast<double>(i);
            Lanc(mes, 5, 1, 2 + i, 2 + (i + kContas / 2) % kContas, valor);
            meses[static_cast<size_t>(mes)] += valor;
            acumulado += valor;
        }
        for (int mes = 1; mes <= 11; ++mes) Mes(2, mes, meses[static_cast<size_t>(mes)], meses[static_cast<size_t>(mes)]);
        Lanc(12, 3, 1, 2, 3, 7.5);
        Mes(2, 12, 7.5 + 2.5, 7.5 + 2.5);
        Lanc(12, 15, 1, 2, 3, 2.5);
        acumulado += 7.5;
        sessao->Conexao->CommitTrans();
    }
    // The pages the journal of 15 December reads, accumulated from `inicio`.
    unsigned Paginas(const std::string& inicio) {
        const unsigned antes = sessao->Conexao->PaginasLidas();
        Roda(111, ModeloInternoDiario(), MontaDiario, [&inicio](ParametrosRelatorio& p) {
            Periodo(p, "15/12/2024", "15/12/2024");
            p.DataAcumulado = inicio;
        });
        return sessao->Conexao->PaginasLidas() - antes;
    }
    double acumulado = 0;
};

TEST_F(DiarioSequenciaDeCodigos, VerificacaoDosMesesNaoLeCodigoACodigo) {
    const unsigned doMes = Paginas("01/12/2024");
    EXPECT_DOUBLE_EQ(N(2, 9), 7.5);
    const unsigned doAno = Paginas("01/01/2024");
    EXPECT_EQ(T(2, 5), "Acumulados à partir de 01/01 ======>");
    EXPECT_DOUBLE_EQ(N(2, 9), acumulado);
    EXPECT_DOUBLE_EQ(N(2, 10), acumulado);
    // the months of January to November add the chart's columns and the check; a seek per code
    // would read a page or more per code of each side
    EXPECT_LT(doAno - doMes, static_cast<unsigned>(kContas));
}

}  // namespace
}  // namespace ledra
