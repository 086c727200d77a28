// The reads of the year's journal that a person starts from the posting window (the daily
// debit-equals-credit indicator, the count of entries, the open batches), over the demo's year of
// tens of thousands of lines: they read in parts, letting go of the books between two parts, give
// what they gave when each was one read, and end holding no read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/LeituraEmPartes.h"
#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/DatasSerial.h"
#include "posting/Contagem.h"
#include "posting/IndicadorDC.h"
#include "posting/Processamento.h"
#include "support/EscritaOutraEstacao.h"
#include "support/LeituraMedida.h"
#include "support/ProgressoComGancho.h"
#include "support/SessaoDemoTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

namespace lan = campos::Lancamentos;

// The demo's year (tens of thousands of posted lines), with days that do not balance: lines of one
// side on some days, in one batch or two, beside a marked line and a line not posted, which count
// on no side.
class LeiturasDoAno : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        demo_ = new SessaoDemo(12, 30000);
        Sessao& s = demo_->S();
        s.Conexao->BeginTrans();
        for (int k = 0; k < 40; ++k) {
            const int mes = 1 + k % 12, dia = 1 + k % 27;
            Linha(s, mes, dia, 900 + k % 3, 1, 0, 0.01 * (k + 1), "S", "N");
            if (k % 4 == 0) Linha(s, mes, dia, 950, 0, 1, 1000.0 + k, "S", "N");  // a second batch
            if (k % 5 == 0) Linha(s, mes, dia, 960, 1, 0, 7777, "S", "S");       // marked: not counted
            if (k % 6 == 0) Linha(s, mes, dia, 970, 0, 1, 8888, "N", "N");       // not posted
        }
        s.Conexao->CommitTrans();
    }
    // A line of the journal; its entry number.
    static long Linha(Sessao& s, int mes, int dia, int lote, long debite, long credite, double valor,
                      const char* contabilizado, const char* deletado) {
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.AddNew();
        t.Define(lan::Mes, db::Valor(mes));
        t.Define(lan::Dia, db::Valor(dia));
        t.Define(lan::Lote, db::Valor(lote));
        t.Define(lan::DebCred, db::Valor(debite && credite ? "A" : (debite ? "D" : "C")));
        t.Define(lan::Debite, db::Valor(debite));
        t.Define(lan::Credite, db::Valor(credite));
        t.Define(lan::Valor, db::Valor(valor));
        t.Define(lan::Contabilizado, db::Valor(contabilizado));
        t.Define(lan::Deletado, db::Valor(deletado));
        t.Update();
        return static_cast<long>(t.UltimoContador());
    }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    static SessaoDemo* demo_;
    Sessao& s = demo_->S();

    void SetUp() override {
        s.MaxLinhasRelatorio = 32000;
        s.Conexao->LiberaLeituras();
    }

    std::string Data(int dia, int mes) {
        char t[16];
        std::snprintf(t, sizeof t, "%02d/%02d/%04d", dia, mes, demo_->Ano());
        return t;
    }

    // The days of the period whose posted, unmarked lines do not balance, summed in the journal's
    // order (month, day, batch), as the indicator has always summed them: its days read in one walk.
    // In `contados`, the lines summed.
    std::vector<DiaDiferenca> Esperado(const std::string& de, const std::string& ate, long* contados = nullptr) {
        const long inicio = DataSerial(de), fim = DataSerial(ate);
        if (contados) *contados = 0;
        std::vector<DiaDiferenca> dias;
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("MêsDiaLote");
        DiaDiferenca dia{-1, -1, 0, false, 0, 0, 0};
        const auto fecha = [&] {
            if (dia.Mes < 0) return;
            dia.Debitos = Arredondado(dia.Debitos, 2);
            dia.Creditos = Arredondado(dia.Creditos, 2);
            dia.Diferenca = std::fabs(dia.Creditos - dia.Debitos);
            if (dia.Debitos != dia.Creditos) dias.push_back(dia);
        };
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            const int mes = static_cast<int>(t.Campo(lan::Mes).ComoLong()), d = static_cast<int>(t.Campo(lan::Dia).ComoLong());
            const long serial = DataSerial(Data(d, mes));
            if (serial < inicio || serial > fim) continue;
            if (t.Campo(lan::Contabilizado).ComoTexto() != "S" || t.Campo(lan::Deletado).ComoTexto() == "S") continue;
            if (contados) ++*contados;
            const int lote = static_cast<int>(t.Campo(lan::Lote).ComoLong());
            if (mes != dia.Mes || d != dia.Dia) {
                fecha();
                dia = DiaDiferenca{mes, d, lote, false, 0, 0, 0};
            }
            if (lote != dia.Lote) dia.VariosLotes = true;
            const double v = t.Campo(lan::Valor).ComoDouble();
            if (t.Campo(lan::Debite).ComoLong() > 0) dia.Debitos += v;
            if (t.Campo(lan::Credite).ComoLong() > 0) dia.Creditos += v;
        }
        fecha();
        s.Conexao->LiberaLeituras();
        return dias;
    }

    // The pages `f` asks for, and in `retida` the most it asked for between two let-gos.
    unsigned Paginas(const std::function<void()>& f) { return PaginasDaLeitura(*s.Conexao, f, retida); }
    unsigned retida = 0;

    // The journal's lines dated within the year.
    long LinhasDoAno() {
        const auto r = s.Conexao->Executa("SELECT COUNT(*) FROM " + s.Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                                          " WHERE \"Mês\" BETWEEN 1 AND 12");
        return r.empty() ? -1 : static_cast<long>(r[0][0].ComoLong());
    }

    // The indicator over `de` to `ate` gives the days, sums and count of one walk of the journal as
    // it now stands.
    void ComoNumaLeitura(const ResultadoIndicador& r, const std::string& de, const std::string& ate) {
        long contados = 0;
        const std::vector<DiaDiferenca> esperado = Esperado(de, ate, &contados);
        EXPECT_EQ(r.Mensagem, 1309) << de;
        EXPECT_EQ(r.Contados, contados) << de;
        EXPECT_EQ(Texto(r.Dias), Texto(esperado)) << de;
        ASSERT_EQ(r.Dias.size(), esperado.size()) << de;
        for (size_t i = 0; i < r.Dias.size(); ++i) {
            EXPECT_EQ(r.Dias[i].Lote, esperado[i].Lote) << i;
            EXPECT_EQ(r.Dias[i].VariosLotes, esperado[i].VariosLotes) << i;
            EXPECT_EQ(r.Dias[i].Debitos, esperado[i].Debitos) << i;
            EXPECT_EQ(r.Dias[i].Creditos, esperado[i].Creditos) << i;
        }
    }

    static std::string Texto(const std::vector<DiaDiferenca>& dias) {
        std::string t;
        for (const DiaDiferenca& d : dias) t += LinhaIndicadorDC(d) + "\n";
        return t;
    }
};
SessaoDemo* LeiturasDoAno::demo_ = nullptr;

// The days listed are the days that do not balance, each with its first batch or "+ de 1" and its
// sums, as the whole year read in one walk gives them, over the year and over a period that starts
// and ends within months.
TEST_F(LeiturasDoAno, OIndicadorListaOsDiasDeSempre) {
    for (const auto& [de, ate] : {std::pair{Data(1, 1), Data(31, 12)}, std::pair{Data(8, 3), Data(15, 10)}}) {
        demo_->mensagens.Limpa();
        const ResultadoIndicador r = IndicadorDC(s, DataSerial(de), DataSerial(ate), 30000);
        ComoNumaLeitura(r, de, ate);
        EXPECT_GT(r.Dias.size(), 10u) << de;
    }
}

// The indicator lets go of its reads between two days, each day read whole: the most it reads
// before it lets go (so the most another station's save waits for it) is a day of the journal, a
// small part of the year's walk. It ends holding no read: another station's write goes in at once.
TEST_F(LeiturasDoAno, OIndicadorLeUmDiaDeCadaVez) {
    ResultadoIndicador r;
    const unsigned ano = Paginas([&] { r = IndicadorDC(s, DataSerial(Data(1, 1)), DataSerial(Data(31, 12)), 30000); });
    EXPECT_EQ(r.Mensagem, 1309);
    EXPECT_GT(r.Contados, 25000);
    EXPECT_LT(retida, ano / 50) << ano;
    EXPECT_EQ(OutraEstacaoEscreveODiario(s), 0);
}

// The count of the year's entries by state counts each entry by itself, letting go of its reads
// every so many entries; it visits every entry of the year, and ends holding no read.
TEST_F(LeiturasDoAno, AContagemLeEmPartes) {
    ParametrosProcesso p;
    p.DataInicial = DataSerial(Data(1, 1));
    p.DataFinal = DataSerial(Data(31, 12));
    ContagemLancamentos c;
    const unsigned ano = Paginas([&] { ASSERT_EQ(ContaLancamentos(s, p, c), 0); });
    EXPECT_EQ(OutraEstacaoEscreveODiario(s), 0);
    EXPECT_LT(retida, ano / 20) << ano;
    EXPECT_EQ(c.Visitados, LinhasDoAno());
}

// The open batches of the year are found a month at a time, each month's batches summed and its
// covers read in one state of the books, the reads let go between two months.
TEST_F(LeiturasDoAno, OsLotesAbertosUmMesDeCadaVez) {
    ParametrosProcesso p;
    p.DataInicial = DataSerial(Data(1, 1));
    p.DataFinal = DataSerial(Data(31, 12));
    SituacaoLotesAbertos r;
    const unsigned ano = Paginas([&] { r = VerificaLotesAbertos(s, p, false); });
    for (int m = 1; m <= 12; ++m) EXPECT_FALSE(r.Meses[static_cast<size_t>(m)].empty()) << m;
    EXPECT_LT(retida, ano / 6) << ano;
    EXPECT_EQ(OutraEstacaoEscreveODiario(s), 0);
}

// A company that dates a month's movement on one day: the demo's year with June's entries on 30/06
// (a few thousand lines in their batches), those of September to December on 31/12 (near four times
// as many, in their batches), and March's on 31/03 in batch 1 (every line of the same keys), each
// large day kept from balancing by lines of one side: on 31/12 a debit in batch 0 and a credit last
// in the day (batch 999).
class DiaGrandeDoIndicador : public LeiturasDoAno {
protected:
    static void SetUpTestSuite() {
        demo_ = new SessaoDemo(12, 36000);
        Sessao& s = demo_->S();
        db::Tabela& t = *s.Fonte.TabLancamentos;
        s.Conexao->BeginTrans();
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            const long long mes = t.Campo(lan::Mes).ComoLong();
            if (mes != 3 && mes != 6 && mes < 9) continue;
            t.Edit();
            if (mes == 3) {
                t.Define(lan::Dia, db::Valor(31));
                t.Define(lan::Lote, db::Valor(1));
            } else if (mes == 6) {
                t.Define(lan::Dia, db::Valor(30));
            } else {
                t.Define(lan::Mes, db::Valor(12));
                t.Define(lan::Dia, db::Valor(31));
            }
            t.Update();
        }
        Linha(s, 3, 31, 2, 0, 1, 5.55, "S", "N");
        Linha(s, 6, 30, 998, 1, 0, 12.34, "S", "N");
        primeiraDoDia_ = Linha(s, 12, 31, 0, 1, 0, 0.37, "S", "N");
        ultimaDoDia_ = Linha(s, 12, 31, 999, 0, 1, 1000.05, "S", "N");
        s.Conexao->CommitTrans();
        s.Conexao->LiberaLeituras();
    }
    void TearDown() override { s.BarraProgresso = nullptr; }

    struct Leitura {
        ResultadoIndicador r;
        unsigned lidas = 0, retida = 0;
    };
    // The indicator over `de` to `ate`: what it gave, the pages it read and the most it read between
    // two let-gos.
    Leitura Indicador(const std::string& de, const std::string& ate) {
        Leitura l;
        l.lidas = Paginas([&] { l.r = IndicadorDC(s, DataSerial(de), DataSerial(ate), 1000); });
        l.retida = retida;
        return l;
    }
    // The run's event pump, with another station acting at its passes.
    ProgressoComGancho progresso;
    static long primeiraDoDia_, ultimaDoDia_;
};
long DiaGrandeDoIndicador::primeiraDoDia_ = 0;
long DiaGrandeDoIndicador::ultimaDoDia_ = 0;

// The most the indicator reads before it lets go (what another station's save waits for) grows with
// the part, not with the day: on 31/12, near four times the lines of 30/06, it holds about what it holds
// on 30/06, a small share of what it reads of the day. It ends holding no read.
TEST_F(DiaGrandeDoIndicador, OsDiasGrandesSaoLidosEmPartes) {
    const Leitura junho = Indicador(Data(30, 6), Data(30, 6));
    const Leitura dezembro = Indicador(Data(31, 12), Data(31, 12));
    ASSERT_GT(junho.r.Contados, 2500);
    ASSERT_GT(dezembro.r.Contados * 2, junho.r.Contados * 7);  // three and a half times at least
    EXPECT_LT(dezembro.retida * 4, dezembro.lidas) << dezembro.lidas;
    EXPECT_LT(dezembro.retida * 2, junho.retida * 3) << junho.retida << " " << dezembro.retida;
    EXPECT_EQ(OutraEstacaoEscreveODiario(s), 0);
}

// Read in parts, the days give the sums and counts of one walk, over each large day alone and over
// a period that holds them among days of a few lines; on 31/03 the parts end between lines of the
// same keys (month, day and batch), the walk going on by its row.
TEST_F(DiaGrandeDoIndicador, OsDiasGrandesSomamComoNumaLeitura) {
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("MêsDiaLote");
    t.Seek(">=", {db::Valor(3), db::Valor(31)});
    for (long k = 1; k < 2 * kLinhasPorParte; ++k) t.MoveNext();
    EXPECT_EQ(t.Campo(lan::Dia).ComoLong(), 31);
    EXPECT_EQ(t.Campo(lan::Lote).ComoLong(), 1);
    t.MoveNext();
    EXPECT_EQ(t.Campo(lan::Dia).ComoLong(), 31);
    EXPECT_EQ(t.Campo(lan::Lote).ComoLong(), 1);
    s.Conexao->LiberaLeituras();
    for (const auto& [de, ate] : {std::pair{Data(31, 3), Data(31, 3)}, std::pair{Data(30, 6), Data(30, 6)},
                                  std::pair{Data(31, 12), Data(31, 12)}, std::pair{Data(1, 3), Data(31, 12)}}) {
        SCOPED_TRACE(de + " " + ate);
        const Leitura l = Indicador(de, ate);
        ComoNumaLeitura(l.r, de, ate);
        EXPECT_GT(l.r.Contados, 2500);
        if (de == ate) {
            ASSERT_EQ(l.r.Dias.size(), 1u);
            EXPECT_TRUE(l.r.Dias[0].VariosLotes);
        }
    }
}

// Another station's save goes in between two parts of 31/12, changing in one write the debit of
// batch 0 (read already) and the credit last in the day (not read yet), the day's difference as
// before: the save goes in at once, and the day is summed from one state of the books (read
// again), never from the debit before the save and the credit after it.
TEST_F(DiaGrandeDoIndicador, UmaGravacaoEntreAsPartesDoDia) {
    const std::vector<DiaDiferenca> antes = Esperado(Data(31, 12), Data(31, 12));
    ASSERT_EQ(antes.size(), 1u);
    // The place of the debit in the day (from 0): the save goes in at the first let-go after it.
    long lugar = 0;
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("MêsDiaLote");
    for (t.Seek(">=", {db::Valor(12), db::Valor(31)}); t.Campo(lan::Registro).ComoLong() != primeiraDoDia_; t.MoveNext())
        ++lugar;
    s.Conexao->LiberaLeituras();
    ASSERT_LT(lugar, 8 * kLinhasPorParte);  // of the day's eleven thousand lines
    s.BarraProgresso = &progresso;
    int passagens = 0, tentativas = -2;
    progresso.aoBombear = [&] {
        if (++passagens != lugar / kLinhasPorParte + 1) return;
        tentativas = OutraEstacaoMudaODiario(s, [](db::Tabela& l) {
            l.Index("PrimaryKey");
            for (long registro : {primeiraDoDia_, ultimaDoDia_}) {
                l.Seek("=", {db::Valor(registro)});
                l.Edit();
                l.Define(lan::Valor, db::Valor(l.Campo(lan::Valor).ComoDouble() + 250));
                l.Update();
            }
        });
    };
    const Leitura l = Indicador(Data(31, 12), Data(31, 12));
    progresso.aoBombear = {};
    EXPECT_EQ(tentativas, 0);
    ComoNumaLeitura(l.r, Data(31, 12), Data(31, 12));
    ASSERT_EQ(l.r.Dias.size(), 1u);
    EXPECT_EQ(l.r.Dias[0].Debitos, Arredondado(antes[0].Debitos + 250, 2));
    EXPECT_NEAR(l.r.Dias[0].Diferenca, antes[0].Diferenca, 0.005);
    EXPECT_LT(l.retida * 4, l.lidas) << l.lidas;
}

// Another station saves at every pass of the run's event pump, at every let-go: each save goes in
// at once, and the run ends by itself (the day read whole once it was read again in parts, twice),
// the day summed from one state of the books.
TEST_F(DiaGrandeDoIndicador, GravacoesEmCadaPassagem) {
    constexpr size_t kMaximo = 30;  // the station stops saving there: a run that never ends
    s.BarraProgresso = &progresso;
    std::vector<int> tentativas;
    progresso.aoBombear = [&] {
        if (tentativas.size() < kMaximo) tentativas.push_back(OutraEstacaoEscreveODiario(s));
    };
    const Leitura l = Indicador(Data(31, 12), Data(31, 12));
    progresso.aoBombear = {};
    EXPECT_GE(tentativas.size(), 4u);
    EXPECT_LT(tentativas.size(), kMaximo);
    EXPECT_EQ(tentativas, std::vector<int>(tentativas.size(), 0));
    ComoNumaLeitura(l.r, Data(31, 12), Data(31, 12));
}

}  // namespace
}  // namespace ledra::teste
