// The journal's sums accumulated before its period, on the demo company (a year of posted
// entries): they equal what the posted entries themselves give, counted as the journal counts them
// (each posted entry on a day that exists, from the accumulation date to the day before the
// period; its debit when its debit code is above 0, its credit when its credit code is), also
// when earlier months hold unposted and deleted entries and when the chart's month columns no
// longer hold what the journal counts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
