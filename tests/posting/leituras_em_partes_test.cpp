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

#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/DatasSerial.h"
#include "posting/Contagem.h"
#include "posting/IndicadorDC.h"
#include "posting/Processamento.h"
#include "support/EscritaOutraEstacao.h"
#include "support/LeituraMedida.h"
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
        db::Tabela& t = *s.Fonte.TabLancamentos;
        const auto linha = [&t](int mes, int dia, int lote, long debite, long credite, double valor, const char* contabilizado,
                                const char* deletado) {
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
        };
        s.Conexao->BeginTrans();
        for (int k = 0; k < 40; ++k) {
            const int mes = 1 + k % 12, dia = 1 + k % 27;
            linha(mes, dia, 900 + k % 3, 1, 0, 0.01 * (k + 1), "S", "N");
            if (k % 4 == 0) linha(mes, dia, 950, 0, 1, 1000.0 + k, "S", "N");  // a second batch
            if (k % 5 == 0) linha(mes, dia, 960, 1, 0, 7777, "S", "S");       // marked: not counted
            if (k % 6 == 0) linha(mes, dia, 970, 0, 1, 8888, "N", "N");       // not posted
        }
        s.Conexao->CommitTrans();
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
    std::vector<DiaDiferenca> Esperado(const std::string& de, const std::string& ate) {
        const long inicio = DataSerial(de), fim = DataSerial(ate);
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
        const std::vector<DiaDiferenca> esperado = Esperado(de, ate);
        ASSERT_GT(esperado.size(), 10u) << de;
        demo_->mensagens.Limpa();
        const ResultadoIndicador r = IndicadorDC(s, DataSerial(de), DataSerial(ate), 30000);
        EXPECT_EQ(r.Mensagem, 1309) << de;
        EXPECT_EQ(Texto(r.Dias), Texto(esperado)) << de;
        ASSERT_EQ(r.Dias.size(), esperado.size()) << de;
        for (size_t i = 0; i < r.Dias.size(); ++i) {
            EXPECT_EQ(r.Dias[i].Lote, esperado[i].Lote) << i;
            EXPECT_EQ(r.Dias[i].Debitos, esperado[i].Debitos) << i;
            EXPECT_EQ(r.Dias[i].Creditos, esperado[i].Creditos) << i;
        }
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

}  // namespace
}  // namespace ledra::teste
