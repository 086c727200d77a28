// The summing of the synthetic accounts on small charts of an open company: the sums, the repair
// of the centre rows, the nature rule, the rounding, and the run's all-or-nothing behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "chart/Somatoria.h"
#include "chart/SomatoriaPendente.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/SomatoriasAno.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/SaldosTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::Valor;

// Month columns (chart / centre row) of the amounts the tests use.
constexpr int DebP(int m) { return db::PosicaoMesPlano(m, db::ColunaMes::Debito); }
constexpr int CredP(int m) { return db::PosicaoMesPlano(m, db::ColunaMes::Credito); }
constexpr int ApurP(int m) { return db::PosicaoMesPlano(m, db::ColunaMes::Apuracao); }
constexpr int PrevP(int m) { return db::PosicaoMesPlano(m, db::ColunaMes::Previsto); }
constexpr int DebC(int m) { return db::PosicaoMesSaldoCentros(m, db::ColunaMes::Debito); }
constexpr int PrevC(int m) { return db::PosicaoMesSaldoCentros(m, db::ColunaMes::Previsto); }

using Foto = FotoSaldos;

class SomatoriaTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Esvazia(Plano());
        Esvazia(Centros());
        Esvazia(*sessao->Fonte.TabCentros);
        for (const char* c : {"00", "00.000", "01", "01.001", "01.002", "01.003"}) IncluiCentro(c);
        sessao->SomatoriaPendente = true;
        db::Tabela& fontes = *sessao->TabFontes;
        fontes.Index("PrimaryKey");
        fontes.Seek("=", {Valor(kEmpresa)});
        ASSERT_FALSE(fontes.NoMatch());
        fontes.Edit();
        fontes.Define(campos::Fontes::SomaPendente, Valor("S"));
        fontes.Update();
    }

    db::Tabela& Centros() { return *sessao->Fonte.TabSaldosCentro; }

    long Conta(const std::string& numero, const std::string& tipo, const std::string& natureza = "D",
               const std::string& flag = "N") {
        const long codigo = proximo++;
        IncluiConta(codigo, std::to_string(10000 + codigo), numero, "Conta " + numero, tipo);
        Define(codigo, campos::Plano::Natureza, Valor(natureza));
        Define(codigo, campos::Plano::FlagCentro, Valor(flag));
        Define(codigo, campos::Plano::Valor60, Valor(0.0));
        return codigo;
    }
    void Centro(long conta, const std::string& centro, const std::vector<std::pair<int, double>>& valores = {}) {
        std::vector<std::pair<int, Valor>> linha = LinhaSaldoCentros(conta, centro);
        for (const auto& [campo, v] : valores) linha[static_cast<size_t>(campo)].second = Valor(v);
        Insere(Centros(), linha);
    }
    void Define(long conta, int campo, const Valor& valor) {
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(conta)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(campo, valor);
        t.Update();
    }
    Valor Campo(long conta, int campo) {
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(conta)});
        if (t.NoMatch()) throw std::runtime_error("conta inexistente");
        return t.Campo(campo);
    }
    double P(long conta, int campo) { return Campo(conta, campo).ComoDouble(); }
    std::string Flag(long conta) { return Campo(conta, campos::Plano::FlagCentro).ComoTexto(); }
    bool TemCentro(long conta, const std::string& centro) {
        db::Tabela& t = Centros();
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(conta), Valor(centro)});
        return !t.NoMatch();
    }
    double C(long conta, const std::string& centro, int campo) {
        if (!TemCentro(conta, centro)) throw std::runtime_error("linha inexistente: " + centro);
        return Centros().Campo(campo).ComoDouble();
    }

    Foto Fotografa() { return FotografaSaldos(*sessao); }

    ResultadoSomatoria Soma() { return SomaSinteticas(*sessao); }

    long proximo = 1;
};

TEST_F(SomatoriaTeste, SinteticasRecebemAsSomasPelaRegraDaNatureza) {
    const long g = Conta("1", "S");
    const long s1 = Conta("1.1", "S");
    const long s2 = Conta("1.1.01", "S");
    const long d = Conta("1.1.01.0001", "A", "D");
    const long c = Conta("1.1.01.0002", "A", "C");
    Define(d, campos::Plano::SaldoInicial, Valor(100.0));
    Define(c, campos::Plano::SaldoInicial, Valor(30.0));
    Define(d, DebP(3), Valor(50.0));
    Define(c, DebP(3), Valor(5.0));
    Define(c, CredP(12), Valor(7.5));
    Define(d, PrevP(1), Valor(11.0));
    Define(c, PrevP(1), Valor(4.0));
    // Wrong sums, and result-closing amounts the summing must leave alone.
    Define(s2, campos::Plano::SaldoInicial, Valor(999.0));
    Define(s2, DebP(5), Valor(1.0));
    Define(s2, ApurP(3), Valor(42.0));
    Define(g, campos::Plano::Valor60, Valor(3.0));

    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);

    for (long s : {g, s1, s2}) {
        SCOPED_TRACE(s);
        EXPECT_DOUBLE_EQ(P(s, campos::Plano::SaldoInicial), 70.0);  // 100 (same nature) - 30 (credit nature)
        EXPECT_DOUBLE_EQ(P(s, DebP(3)), 55.0);      // debits, credits and budgets always add
        EXPECT_DOUBLE_EQ(P(s, CredP(12)), 7.5);
        EXPECT_DOUBLE_EQ(P(s, PrevP(1)), 15.0);
        EXPECT_DOUBLE_EQ(P(s, DebP(5)), 0.0);
        EXPECT_DOUBLE_EQ(P(s, campos::Plano::Valor60), 130.0);
        EXPECT_EQ(Flag(s), "N");
    }
    EXPECT_DOUBLE_EQ(P(s2, ApurP(3)), 42.0);
    EXPECT_DOUBLE_EQ(P(d, campos::Plano::Valor60), 100.0);
    EXPECT_DOUBLE_EQ(P(c, campos::Plano::Valor60), 30.0);
    EXPECT_TRUE(sessao->Confirmado);
    EXPECT_FALSE(sessao->SomatoriaPendente);
    db::Tabela& fontes = *sessao->TabFontes;
    fontes.Index("PrimaryKey");
    fontes.Seek("=", {Valor(kEmpresa)});
    ASSERT_FALSE(fontes.NoMatch());
    EXPECT_EQ(fontes.Campo(campos::Fontes::SomaPendente).ComoTexto(), "N");
    EXPECT_TRUE(erros.registros.empty());
}

TEST_F(SomatoriaTeste, NivelAusenteEPulado_ContaSemPontoNaoTemPais) {
    const long g = Conta("1", "S");
    const long s1 = Conta("1.1", "S");
    const long a = Conta("1.1.01.0001", "A");  // no 1.1.01
    const long solta = Conta("5", "A");
    const long g2 = Conta("2", "S");
    Define(a, DebP(1), Valor(10.0));
    Define(solta, DebP(1), Valor(20.0));

    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);
    EXPECT_DOUBLE_EQ(P(s1, DebP(1)), 10.0);
    EXPECT_DOUBLE_EQ(P(g, DebP(1)), 10.0);
    EXPECT_DOUBLE_EQ(P(solta, DebP(1)), 20.0);
    EXPECT_DOUBLE_EQ(P(g2, DebP(1)), 0.0);
}

TEST_F(SomatoriaTeste, CadaValorArredondadoAntesDeSomar) {
    const long s = Conta("1", "S");
    const long a = Conta("1.1", "A");
    const long b = Conta("1.2", "A");
    Define(a, DebP(2), Valor(0.125));
    Define(b, DebP(2), Valor(0.125));
    Define(a, campos::Plano::SaldoInicial, Valor(-0.125));

    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);
    EXPECT_DOUBLE_EQ(P(s, DebP(2)), 0.26);  // 0.13 + 0.13, not 0.25 rounded
    EXPECT_DOUBLE_EQ(P(s, campos::Plano::SaldoInicial), -0.12);
    EXPECT_DOUBLE_EQ(P(a, DebP(2)), 0.125);  // the analytic account keeps its own amounts
    EXPECT_DOUBLE_EQ(P(a, campos::Plano::Valor60), 0.13);  // its opening balance without sign, rounded
}

TEST_F(SomatoriaTeste, ValorNuloContaComoZero) {
    const long s = Conta("1", "S");
    const long a = Conta("1.1", "A");
    const long b = Conta("1.2", "A");
    Define(a, campos::Plano::SaldoInicial, Valor());
    Define(a, DebP(4), Valor());
    Define(b, DebP(4), Valor(3.0));
    Define(s, PrevP(4), Valor());

    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);
    EXPECT_DOUBLE_EQ(P(s, DebP(4)), 3.0);
    EXPECT_DOUBLE_EQ(P(s, campos::Plano::SaldoInicial), 0.0);
    EXPECT_FALSE(Campo(s, PrevP(4)).Nulo());  // a computed amount is stored
    EXPECT_TRUE(Campo(a, DebP(4)).Nulo());    // the analytic account's own amounts stay as they are
    EXPECT_DOUBLE_EQ(P(a, campos::Plano::Valor60), 0.0);
}

TEST_F(SomatoriaTeste, ContaComCentros_TotaisSobemParaOsPaisEPorCentro) {
    const long g = Conta("1", "S", "D", "S");
    const long s = Conta("1.1", "S", "D");
    const long a = Conta("1.1.01", "A", "D", "S");
    const long c = Conta("1.1.02", "A", "C", "S");
    const long semCentro = Conta("1.1.03", "A", "D");
    Centro(a, "00.000", {{campos::SaldoCentros::SaldoInicial, 10.0}});
    Centro(a, "01.001", {{campos::SaldoCentros::SaldoInicial, 100.0}, {DebC(3), 40.0}, {PrevC(2), 5.0}});
    Centro(c, "00.000");
    Centro(c, "01.001", {{campos::SaldoCentros::SaldoInicial, 30.0}, {DebC(3), 1.0}});
    Define(a, campos::Plano::SaldoInicial, Valor(1.0));  // differs from its rows: replaced by their total
    Define(a, DebP(3), Valor(77.0));      // debits and credits are the posting's: kept
    Define(a, PrevP(2), Valor(9.0));
    Define(semCentro, campos::Plano::SaldoInicial, Valor(8.0));
    Define(semCentro, DebP(3), Valor(2.0));
    Centro(g, "00.000", {{campos::SaldoCentros::SaldoInicial, 555.0}});  // the group's wrong rows are summed again

    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);

    EXPECT_DOUBLE_EQ(P(a, campos::Plano::SaldoInicial), 110.0);
    EXPECT_DOUBLE_EQ(P(a, campos::Plano::Valor60), 110.0);
    EXPECT_DOUBLE_EQ(P(a, PrevP(2)), 5.0);
    EXPECT_DOUBLE_EQ(P(a, DebP(3)), 77.0);
    EXPECT_DOUBLE_EQ(P(c, campos::Plano::SaldoInicial), 30.0);
    for (long pai : {g, s}) {
        SCOPED_TRACE(pai);
        EXPECT_EQ(Flag(pai), "S");  // a parent that lacked centre rows gets them
        EXPECT_DOUBLE_EQ(C(pai, "01.001", campos::SaldoCentros::SaldoInicial), 70.0);  // 100 - 30 (credit nature)
        EXPECT_DOUBLE_EQ(C(pai, "01.001", DebC(3)), 41.0);
        EXPECT_DOUBLE_EQ(C(pai, "00.000", campos::SaldoCentros::SaldoInicial),
                         18.0);  // 10 + the account without centres
        EXPECT_DOUBLE_EQ(C(pai, "00.000", DebC(3)), 2.0);
        // The parents' own amounts: the accounts' own, the opening balances of those with centres
        // being their rows' totals by now, but their debits as the chart holds them (posted), not
        // their rows' (77 + 0 + 2, where the rows say 40 + 1 + 2).
        EXPECT_DOUBLE_EQ(P(pai, campos::Plano::SaldoInicial), 110.0 - 30.0 + 8.0);
        EXPECT_DOUBLE_EQ(P(pai, DebP(3)), 77.0 + 0.0 + 2.0);
        // Valor60 adds only the accounts without centres.
        EXPECT_DOUBLE_EQ(P(pai, campos::Plano::Valor60), 8.0);
    }
}

TEST_F(SomatoriaTeste, SinteticaSemNadaAbaixoEZerada_ContasMarcadasSaoSomadas) {
    const long vazia = Conta("2", "S", "D", "S");
    Define(vazia, campos::Plano::SaldoInicial, Valor(12.0));
    Define(vazia, PrevP(7), Valor(12.0));
    Centro(vazia, "00.000", {{campos::SaldoCentros::SaldoInicial, 3.0}});
    Centro(vazia, "01.001", {{campos::SaldoCentros::SaldoInicial, 3.0}});
    const long s = Conta("1", "S");
    const long marcada = Conta("1.1", "A");
    Define(marcada, campos::Plano::Deletado, Valor("S"));
    Define(marcada, DebP(6), Valor(6.0));

    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);
    EXPECT_DOUBLE_EQ(P(vazia, campos::Plano::SaldoInicial), 0.0);
    EXPECT_DOUBLE_EQ(P(vazia, PrevP(7)), 0.0);
    EXPECT_EQ(Flag(vazia), "N");
    EXPECT_FALSE(TemCentro(vazia, "00.000"));  // register centres no analytic account carries
    EXPECT_FALSE(TemCentro(vazia, "01.001"));
    EXPECT_DOUBLE_EQ(P(s, DebP(6)), 6.0);
}

// The relation of an analytic account's flag and its centre rows, and what reaches the parent.
struct CasoRelacao {
    const char* nome;
    const char* flag;
    std::vector<std::string> centros;  // rows of the analytic account (01.001 holds 5 of debit)
    const char* flagDepois;
    std::vector<std::string> centrosDepois;
    double debitoPai;     // month 1 debit of the synthetic parent
    bool paiTemGeral;     // the parent has a "00.000" row afterwards
};

class RelacaoPlanoCentros : public SomatoriaTeste, public ::testing::WithParamInterface<CasoRelacao> {};

TEST_P(RelacaoPlanoCentros, Caso) {
    const CasoRelacao& caso = GetParam();
    const long pai = Conta("1", "S");
    const long a = Conta("1.1", "A", "D", caso.flag);
    Define(a, DebP(1), Valor(2.0));  // its own chart amount
    for (const std::string& c : caso.centros) Centro(a, c, c == "01.001" ? std::vector<std::pair<int, double>>{{DebC(1), 5.0}} : std::vector<std::pair<int, double>>{});
    // A second account that gives the parent a catch-all row to receive from accounts without centres.
    const long outra = Conta("1.2", "A", "D", "S");
    Centro(outra, "00.000");
    Centro(outra, "01.002");

    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);
    EXPECT_EQ(Flag(a), caso.flagDepois);
    for (const char* c : {"00.000", "01.001"}) {
        const bool espera = std::find(caso.centrosDepois.begin(), caso.centrosDepois.end(), c) != caso.centrosDepois.end();
        EXPECT_EQ(TemCentro(a, c), espera) << c;
    }
    EXPECT_DOUBLE_EQ(P(pai, DebP(1)), caso.debitoPai);
    EXPECT_EQ(TemCentro(pai, "00.000"), caso.paiTemGeral);
    if (caso.paiTemGeral) {
        EXPECT_DOUBLE_EQ(C(pai, "00.000", DebC(1)), std::string(caso.flagDepois) == "N" ? 2.0 : 0.0);
    }
    EXPECT_FALSE(TemCentro(pai, "01.001") && std::string(caso.flagDepois) == "N");
}

INSTANTIATE_TEST_SUITE_P(
    Somatoria, RelacaoPlanoCentros,
    ::testing::Values(
        // Only "00.000": the row goes, the account is summed without centres.
        CasoRelacao{"SoGeral", "S", {"00.000"}, "N", {}, 2.0, true},
        // Rows without "00.000": a zero catch-all row is added; the parent takes the account's own
        // debit, not its row's.
        CasoRelacao{"SemGeral", "S", {"01.001"}, "S", {"00.000", "01.001"}, 2.0, true},
        // "S" without rows becomes "N".
        CasoRelacao{"FlagSemLinhas", "S", {}, "N", {}, 2.0, true},
        // Rows with "N": its chart amounts go up, into the parent's catch-all row too; its rows do not.
        CasoRelacao{"LinhasComFlagN", "N", {"00.000", "01.001"}, "N", {"00.000", "01.001"}, 2.0, true}),
    [](const ::testing::TestParamInfo<CasoRelacao>& i) { return std::string(i.param.nome); });

TEST_F(SomatoriaTeste, Valor60DaSinteticaSoSomaContasSemCentros) {
    const long s = Conta("1", "S");
    const long a = Conta("1.1", "A", "D", "S");
    Centro(a, "00.000", {{campos::SaldoCentros::SaldoInicial, -40.0}});
    Centro(a, "01.001");
    Define(s, campos::Plano::Valor60, Valor(99.0));
    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);
    EXPECT_DOUBLE_EQ(P(s, campos::Plano::Valor60), 0.0);
    EXPECT_DOUBLE_EQ(P(s, campos::Plano::SaldoInicial), -40.0);
    EXPECT_DOUBLE_EQ(P(a, campos::Plano::Valor60), 40.0);
}

TEST_F(SomatoriaTeste, PaiSemGeralNaoRecebeEmCentrosDasContasSemCentros) {
    const long pai = Conta("1", "S");
    const long a = Conta("1.1", "A");
    Define(a, DebP(1), Valor(4.0));
    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);
    EXPECT_FALSE(TemCentro(pai, "00.000"));
    EXPECT_EQ(Flag(pai), "N");
    EXPECT_DOUBLE_EQ(P(pai, DebP(1)), 4.0);
}

TEST_F(SomatoriaTeste, Etapa1ApagaLinhasSinteticasSemAnaliticaAbaixo) {
    const long g = Conta("1", "S", "D", "S");
    const long s = Conta("1.1", "S", "D", "S");
    const long a = Conta("1.1.01", "A", "D", "S");
    Centro(a, "00.000");
    Centro(a, "01.002", {{DebC(2), 9.0}});
    Centro(a, "09.999", {{DebC(2), 4.0}});
    Define(a, DebP(2), Valor(13.0));  // the account's debits, as its rows'
    for (long sint : {g, s}) {
        Centro(sint, "00.000");
        Centro(sint, "01.001", {{DebC(2), 50.0}});  // no analytic account below carries 01.001
        Centro(sint, "01.002");
        Centro(sint, "09.999", {{DebC(2), 50.0}});  // not in the register: never removed
        Centro(sint, "01", {{DebC(2), 50.0}});      // a group code: not examined
    }
    ProgressoRoteiro progresso;
    sessao->BarraProgresso = &progresso;

    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);
    sessao->BarraProgresso = nullptr;
    for (long sint : {g, s}) {
        SCOPED_TRACE(sint);
        EXPECT_FALSE(TemCentro(sint, "01.001"));
        EXPECT_DOUBLE_EQ(C(sint, "01.002", DebC(2)), 9.0);
        EXPECT_DOUBLE_EQ(C(sint, "09.999", DebC(2)), 4.0);  // the sum of the rows below
        EXPECT_DOUBLE_EQ(C(sint, "01", DebC(2)), 0.0);
        EXPECT_TRUE(TemCentro(sint, "00.000"));
        EXPECT_DOUBLE_EQ(P(sint, DebP(2)), 13.0);
    }
    std::vector<std::string> textos;
    std::vector<double> barras;
    for (const auto& p : progresso.passos)
        if (p.tipo == 'U') {
            textos.push_back(p.texto);
            barras.push_back(p.percentual);
        }
    auto tem = [&](const std::string& t) { return std::find(textos.begin(), textos.end(), t) != textos.end(); };
    EXPECT_TRUE(tem("Verificando Centros nas sintéticas."));
    EXPECT_TRUE(tem("Verificando Centros nas sintéticas - 01.001"));
    EXPECT_TRUE(tem("Verificando Centros nas sintéticas - 01"));
    EXPECT_TRUE(tem("Zerando saldo das contas sintéticas..."));
    EXPECT_TRUE(tem("Verificando relação PLANO x CENTROS"));
    EXPECT_TRUE(tem("Somatória das Contas com centros... 1.1.01"));
    EXPECT_TRUE(tem("Somatória das Contas Analíticas..."));
    EXPECT_EQ(textos.back(), "Encerramento do Processo...");
    EXPECT_DOUBLE_EQ(barras.back(), 100.0);
}

TEST_F(SomatoriaTeste, RegistroOuLinhasVaziasPulamEtapa1) {
    const long s = Conta("1", "S", "D", "S");
    const long a = Conta("1.1", "A", "D", "S");
    Centro(a, "00.000");
    Centro(a, "01.001", {{DebC(1), 3.0}});
    Centro(s, "01.003", {{DebC(1), 3.0}});
    // The run itself seeds an empty register with "00" and "00.000"; the summing proper skips
    // stage 1 when the register is empty.
    Esvazia(*sessao->Fonte.TabCentros);
    ProgressoRoteiro progresso;
    sessao->BarraProgresso = &progresso;
    sessao->Conexao->BeginTrans();
    SomaTabelas(*sessao);
    sessao->BarraProgresso = nullptr;
    for (const auto& p : progresso.passos) EXPECT_EQ(p.texto.find(" - "), std::string::npos) << p.texto;
    EXPECT_TRUE(TemCentro(s, "01.003"));  // stage 1 would have removed it
    EXPECT_DOUBLE_EQ(C(s, "01.003", DebC(1)), 0.0);
    EXPECT_DOUBLE_EQ(C(s, "01.001", DebC(1)), 3.0);
    sessao->Conexao->Rollback();
}

TEST_F(SomatoriaTeste, SemLinhasDeCentroAsOutrasEtapasCorrem) {
    const long s = Conta("1", "S");
    const long a = Conta("1.1", "A");
    Define(a, DebP(1), Valor(4.0));
    ProgressoRoteiro progresso;
    sessao->BarraProgresso = &progresso;
    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);
    sessao->BarraProgresso = nullptr;
    for (const auto& p : progresso.passos) EXPECT_EQ(p.texto.find(" - "), std::string::npos) << p.texto;
    EXPECT_DOUBLE_EQ(P(s, DebP(1)), 4.0);
}

TEST_F(SomatoriaTeste, RegistroSemGrupo00RecebeCentrosPadrao) {
    Esvazia(*sessao->Fonte.TabCentros);
    IncluiCentro("01.001");
    Conta("1", "A");
    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);
    db::Tabela& r = *sessao->Fonte.TabCentros;
    r.Index("PrimaryKey");
    r.Seek("=", {Valor("00")});
    EXPECT_FALSE(r.NoMatch());
    r.Seek("=", {Valor("00.000")});
    EXPECT_FALSE(r.NoMatch());
}

TEST_F(SomatoriaTeste, SegundaSomatoriaNaoGravaNada) {
    const long s = Conta("1", "S", "D", "S");
    const long a = Conta("1.1", "A", "D", "S");
    const long b = Conta("1.2", "A", "C");
    Centro(a, "01.001", {{campos::SaldoCentros::SaldoInicial, 0.1}, {DebC(1), 0.2}});
    Centro(a, "01.002", {{campos::SaldoCentros::SaldoInicial, 0.2}, {DebC(1), 0.1}});
    Define(b, campos::Plano::SaldoInicial, Valor(0.7));
    Define(s, ApurP(9), Valor(1.0));
    ASSERT_EQ(Soma(), ResultadoSomatoria::Concluida);

    sessao->Conexao->BeginTrans();
    const EstatisticaSomatoria e = SomaTabelas(*sessao);
    sessao->Conexao->Rollback();
    EXPECT_TRUE(e.NadaMudou()) << e.contasAlteradas << " " << e.centrosAlterados << " " << e.centrosIncluidos
                               << " " << e.centrosExcluidos;
}

// A progress that fails at the n-th pass of the event pump once the writing has begun.
class ProgressoQueFalha : public ProgressoRoteiro {
public:
    int falhaNaPassagem = 2;
    bool gravando = false;
    void Atualiza(double percentual, std::string_view texto) override {
        ProgressoRoteiro::Atualiza(percentual, texto);
        if (texto == kTextoEncerramento) gravando = true;
    }
    void ProcessaEventos() override {
        if (gravando && --falhaNaPassagem == 0) throw db::ErroBanco(db::ERRO_DISCO, "falha simulada");
    }
};

TEST_F(SomatoriaTeste, FalhaNoMeioDaGravacaoDeixaTudoComoEstava) {
    const long s = Conta("1", "S", "D", "N");
    const long a = Conta("1.1", "A", "D", "S");
    Centro(a, "01.001", {{DebC(1), 3.0}});
    Define(a, DebP(1), Valor(3.0));
    Centro(s, "01.003", {{DebC(1), 3.0}});  // deleted by stage 1, then the failure
    Define(s, DebP(1), Valor(99.0));
    const Foto antes = Fotografa();

    ProgressoQueFalha progresso;
    sessao->BarraProgresso = &progresso;
    EXPECT_EQ(Soma(), ResultadoSomatoria::Falhou);
    sessao->BarraProgresso = nullptr;
    ASSERT_LE(progresso.falhaNaPassagem, 0);  // it failed after the writing had begun
    EXPECT_EQ(Fotografa(), antes);
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_FALSE(sessao->Confirmado);
    ASSERT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(erros.registros[0].numero, db::ERRO_DISCO);
    // The databases are open shared again and a new run succeeds.
    EXPECT_EQ(Soma(), ResultadoSomatoria::Concluida);
    EXPECT_DOUBLE_EQ(P(s, DebP(1)), 3.0);
}

// The year's mark is cleared inside the summing's own transaction: a mark that cannot be written
// takes the sums back with it, the mark still set, and the failure is reported; once it can be
// written the summing commits with the mark cleared.
TEST_F(SomatoriaTeste, MarcaQueNaoPodeSerLimpaDesfazASomatoria) {
    const long s = Conta("1", "S");
    const long a = Conta("1.1", "A");
    Define(a, DebP(1), Valor(5.0));
    MarcaSomatoriaPendente(*sessao);
    ASSERT_TRUE(SomatoriaPendenteAno(*sessao, sessao->FonteAtual, sessao->AnoAtual, sessao->MoedaAtual));
    const Foto antes = Fotografa();
    const std::string tabela = sessao->BancoBasico->NomeQualificado("Somatorias");
    for (const char* quando : {"INSERT", "UPDATE"})
        sessao->Conexao->Executa(std::string("CREATE TEMP TRIGGER recusa_marca_") + quando + " BEFORE " + quando +
                                 " ON " + tabela + " BEGIN SELECT RAISE(ABORT, 'recusada'); END");
    EXPECT_EQ(Soma(), ResultadoSomatoria::Falhou);
    EXPECT_EQ(Fotografa(), antes);
    EXPECT_DOUBLE_EQ(P(s, DebP(1)), 0.0);
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_TRUE(SomatoriaPendenteAno(*sessao, sessao->FonteAtual, sessao->AnoAtual, sessao->MoedaAtual));
    EXPECT_EQ(erros.registros.size(), 1u);

    for (const char* quando : {"INSERT", "UPDATE"})
        sessao->Conexao->Executa(std::string("DROP TRIGGER recusa_marca_") + quando);
    EXPECT_EQ(Soma(), ResultadoSomatoria::Concluida);
    EXPECT_DOUBLE_EQ(P(s, DebP(1)), 5.0);
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_FALSE(SomatoriaPendenteAno(*sessao, sessao->FonteAtual, sessao->AnoAtual, sessao->MoedaAtual));
}

TEST_F(SomatoriaTeste, EstouroDeValorNaoMudaNada) {
    Conta("1", "S");
    const long a = Conta("1.1", "A");
    const long b = Conta("1.2", "A");
    Define(a, DebP(1), Valor(1e300));
    Define(b, DebP(1), Valor(1.0));
    const Foto antes = Fotografa();
    EXPECT_EQ(Soma(), ResultadoSomatoria::Falhou);
    EXPECT_EQ(Fotografa(), antes);
    EXPECT_TRUE(sessao->SomatoriaPendente);
    ASSERT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(erros.registros[0].numero, db::ERRO_ESTOURO);
}

TEST_F(SomatoriaTeste, PlanoVazioNaoSomaNada) {
    // The opening seeds an empty chart with its root account, so the summing proper is what meets
    // an empty chart.
    Centro(99, "01.001", {{DebC(1), 1.0}});  // a row whose account is not in the chart stays as it is
    const Foto antes = Fotografa();
    sessao->Conexao->BeginTrans();
    EXPECT_TRUE(SomaTabelas(*sessao).NadaMudou());
    EXPECT_EQ(Fotografa(), antes);
    sessao->Conexao->Rollback();
}

TEST_F(SomatoriaTeste, AberturaExclusivaRecusadaMostra216ENaoMudaNada) {
    const long s = Conta("1", "S");
    const long a = Conta("1.1", "A");
    Define(a, DebP(1), Valor(5.0));
    const Foto antes = Fotografa();
    // Another station has the chart open.
    auto outra = std::make_shared<db::Conexao>(raiz.Base());
    auto banco = outra->AbreBanco(sessao->Fonte.BancoPlano->Caminho(), false);

    EXPECT_EQ(Soma(), ResultadoSomatoria::Bloqueada);
    EXPECT_TRUE(mensagens.Mostrou(216));
    EXPECT_TRUE(sessao->SomatoriaPendente);
    ASSERT_TRUE(sessao->Fonte.TabPlano && sessao->Fonte.TabPlano->Aberta());
    EXPECT_EQ(Fotografa(), antes);
    EXPECT_DOUBLE_EQ(P(s, DebP(1)), 0.0);
    banco->Fecha();
}

}  // namespace
}  // namespace ledra::teste
