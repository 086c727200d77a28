// The daily debit-equals-credit indicator and its file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/Codificacao.h"
#include "platform/text/DatasSerial.h"
#include "posting/IndicadorDC.h"
#include "posting/PostingTeste.h"
#include "support/SessaoDemoTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

class IndicadorTeste : public PostingTeste {
protected:
    long Postado(int mes, int dia, int lote, long deb, long cred, double valor) {
        const long r = Entrada(mes, dia, lote, deb && cred ? "A" : (deb ? "D" : "C"), deb, cred, valor);
        DefineLancamento(r, campos::Lancamentos::Contabilizado, db::Valor("S"));
        return r;
    }
    ResultadoIndicador Roda(const std::string& de, const std::string& ate) {
        mensagens.Limpa();
        return IndicadorDC(*sessao, DataSerial(de), DataSerial(ate), 10);
    }
};

TEST_F(IndicadorTeste, DiasEquilibradosNaoSaoListados) {
    Postado(3, 2, 1, kCaixa, kFornecedor, 10);
    Postado(3, 3, 1, kCaixa, 0, 0.1);
    Postado(3, 3, 1, kCaixa, 0, 0.2);
    Postado(3, 3, 1, 0, kFornecedor, 0.3);
    const ResultadoIndicador r = Roda("01/03/2024", "31/03/2024");
    EXPECT_TRUE(r.Dias.empty());
    EXPECT_EQ(r.Contados, 4);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1309});
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), mensagens.TextoMensagem(1216, "4"));
}

TEST_F(IndicadorTeste, DiaDesequilibradoComLoteOuVarios) {
    Entrada(3, 5, 3, "D", kCaixa, 0, 99);  // not posted: ignored, even first in the index
    Postado(3, 5, 7, kCaixa, 0, 10);
    Postado(3, 6, 3, kCaixa, 0, 10);
    Postado(3, 6, 7, 0, kFornecedor, 4);
    const long marcado = Postado(3, 7, 1, kCaixa, 0, 5);
    DefineLancamento(marcado, campos::Lancamentos::Deletado, db::Valor("S"));
    Postado(4, 1, 1, kCaixa, 0, 5);  // outside the period
    const ResultadoIndicador r = Roda("01/03/2024", "31/03/2024");
    ASSERT_EQ(r.Dias.size(), 2u);
    EXPECT_EQ(r.Dias[0].Dia, 5);
    EXPECT_EQ(r.Dias[0].Lote, 7);
    EXPECT_FALSE(r.Dias[0].VariosLotes);
    EXPECT_DOUBLE_EQ(r.Dias[0].Diferenca, 10);
    EXPECT_TRUE(r.Dias[1].VariosLotes);
    EXPECT_DOUBLE_EQ(r.Dias[1].Debitos, 10);
    EXPECT_DOUBLE_EQ(r.Dias[1].Creditos, 4);
    EXPECT_DOUBLE_EQ(r.Dias[1].Diferenca, 6);
    EXPECT_EQ(r.Contados, 3);
}

TEST_F(IndicadorTeste, LimiteDeLinhasEInterrupcao) {
    for (int d = 1; d <= 5; ++d) Postado(3, d, 1, kCaixa, 0, 1);
    sessao->MaxLinhasRelatorio = 3;
    ResultadoIndicador r = Roda("01/03/2024", "31/03/2024");
    EXPECT_EQ(r.Mensagem, 65);
    EXPECT_EQ(mensagens.chamadas.back().textos.at(0), "3");
    EXPECT_EQ(r.Dias.size(), 3u);

    ControleExecucao parar{true};
    mensagens.Limpa();
    r = IndicadorDC(*sessao, DataSerial("01/03/2024"), DataSerial("31/03/2024"), 10, &parar);
    EXPECT_EQ(r.Mensagem, 1213);
}

TEST_F(IndicadorTeste, MesSemLancamentosNadaConta) {
    Postado(5, 1, 1, kCaixa, 0, 1);
    const ResultadoIndicador r = Roda("01/03/2024", "31/03/2024");
    EXPECT_TRUE(r.Dias.empty());
    EXPECT_EQ(r.Contados, 0);
    EXPECT_EQ(r.Mensagem, 1309);
}

TEST_F(IndicadorTeste, ArquivoDeLarguraFixa) {
    EXPECT_EQ(texto::ParaWindows1252(CabecalhoIndicadorDC()).size(), 66u);
    DiaDiferenca d{3, 7, 5, false, 1234.5, 0, 1234.5};
    const std::string l = LinhaIndicadorDC(d);
    EXPECT_EQ(l.substr(0, 12), " 03  005  07");
    EXPECT_EQ(l.substr(12, 18), std::string(10, ' ') + "1.234,50");
    EXPECT_EQ(l.size(), 66u);
    DiaDiferenca varios{3, 7, 5, true, 1e15, 0, 1e15};
    const std::string v = LinhaIndicadorDC(varios);
    EXPECT_EQ(v.substr(4, 5), "+ de ");
    EXPECT_EQ(v.size(), 66u);
    EXPECT_EQ(v.substr(12, 18), "000.000.000.000,00");  // the rightmost 18 characters

    Sessao& s = *sessao;
    s.PastaPrograma = raiz.Base() / "programa";
    std::filesystem::create_directories(s.PastaPrograma);
    ASSERT_TRUE(GravaIndicadorDC(s, {d}));
    std::ifstream in(ArquivoIndicadorDC(s), std::ios::binary);
    const std::string tudo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(tudo, texto::ParaWindows1252(CabecalhoIndicadorDC()) + "\r\n" + l + "\r\n");
    // A folder that cannot be written: reported, false.
    s.PastaPrograma = "/proc/nao-existe";
    mensagens.Limpa();
    EXPECT_FALSE(GravaIndicadorDC(s, {d}));
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{23});
}

}  // namespace
}  // namespace ledra::teste

namespace ledra::teste {
namespace {

namespace lan = campos::Lancamentos;

// The indicator over the demo's year (tens of thousands of posted lines), with days that do not
// balance: lines of one side on some days, in one batch or two, beside a marked line and a line
// not posted, which count on no side.
class IndicadorDemo : public ::testing::Test {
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

    static std::string Texto(const std::vector<DiaDiferenca>& dias) {
        std::string t;
        for (const DiaDiferenca& d : dias) t += LinhaIndicadorDC(d) + "\n";
        return t;
    }
};
SessaoDemo* IndicadorDemo::demo_ = nullptr;

// The days listed are the days that do not balance, each with its first batch or "+ de 1" and its
// sums, as the whole year read in one walk gives them, over the year and over a period that starts
// and ends within months.
TEST_F(IndicadorDemo, OsDiasSaoOsDeSempre) {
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
// small part of the year's walk.
TEST_F(IndicadorDemo, LeUmDiaDeCadaVez) {
    s.Conexao->LiberaLeituras();
    const unsigned antes = s.Conexao->PaginasLidas();
    s.Conexao->ZeraLeituraRetida();
    const ResultadoIndicador r = IndicadorDC(s, DataSerial(Data(1, 1)), DataSerial(Data(31, 12)), 30000);
    const unsigned retida = s.Conexao->MaiorLeituraRetida(), ano = s.Conexao->PaginasLidas() - antes;
    EXPECT_EQ(r.Mensagem, 1309);
    EXPECT_GT(r.Contados, 25000);
    EXPECT_LT(retida, ano / 50) << ano;
}

}  // namespace
}  // namespace ledra::teste
